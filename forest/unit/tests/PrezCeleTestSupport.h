#pragma once
// What the tests of the named-property view share: a unit with its owner
// (code-list sets, register) and division 7, compartment "A", stand "1".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlanTestSupport.h"
#include "codelists/CiselNerion.h"
#include "codelists/Owners.h"
#include "forest/RegisterRows.h"
#include "rtl/TestSupport.h"
#include "unit/LHCPrezCele.h"

// The recognised-stand list of the statistics, as far as these tests need it:
// the view holds it and the installed reader gives its species.
class TUznanePorostyMN {
 public:
  std::string Dreviny;
};

// The forest-unit object as the view's unit sees it: the owner of the plan
// tree, of the code-list sets and of the unit's register.
class TPcUnitDouble : public TObecnyLesniPrvek, public TUnitRegisterSource {
 public:
  TPcUnitDouble() {
    registr = new TRadekLHEvidenceMN;
    SetNextElement(registr);
  }
  TRadekLHEvidenceMN* UnitRegister() override { return registr; }
  TRadekLHEvidenceMN* registr;
};

// Division 7, compartment "A" and stand "1" of a unit with code-list sets.
struct PrezCele : ::testing::Test {
  TCodeListDouble lists;
  std::unique_ptr<TPcUnitDouble> celek{new TPcUnitDouble};
  TLHC* lhc = nullptr;
  TCiselNerion* ciselNerion = nullptr;
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  char separator = rtl::DecimalSeparator();

  void SetUp() override {
    rtl::SetDecimalSeparator(',');
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
    InitPrezCeleSwitches();
    lhc = new TLHC;
    lhc->SetName("TLHC");
    celek->SetNextElement(lhc);
    ciselNerion = new TCiselNerion;
    ciselNerion->SetName("CiselNerion");
    celek->SetNextElement(ciselNerion);
    lists.members_[TCiselNerionMember::Majetky] = ciselNerion->GetMajetkyMN();
    odd = Add<TOddeleni>(lhc->GetOddeleniMN(), "7");
    odd->ODD = 7;
    dil = Add<TDilec>(odd->GetDilecMN(), "A");
    dil->DIL = "A";
    por = Add<TPorost>(dil->GetPorostMN(), "1");
    por->POR = "1";
  }
  void TearDown() override {
    InitPrezCeleSwitches();
    ResetModelSwitches();
    SetUznanePorostyDreviny(nullptr);
    rtl::SetDecimalSeparator(separator);
  }

  std::string Read(const std::string& name) { return CreatePrezCele(lhc)->GetPropValue(name); }
  void Write(const std::string& name, const std::string& value) { CreatePrezCele(lhc)->SetPropValue(name, value); }

  TPorostniSkupina* AddGroup(const std::string& psk) {
    auto* group = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), psk);
    group->PSK = psk;
    return group;
  }
  TEtaz* AddStorey(TPorostniSkupina* group, const std::string& etaz) {
    auto* storey = Add<TEtaz>(group->GetEtazMN(), etaz);
    storey->ETAZ = etaz;
    return storey;
  }
  TDrevina* AddSpecies(TEtaz* storey, const std::string& zkr, int32_t zast) {
    auto* species = Add<TDrevina>(storey->GetDrevinaMN(), std::to_string(storey->GetDrevinaMN()->GetPocetPrvku() + 1));
    species->DR_ZKR = zkr;
    species->ZAST = zast;
    return species;
  }
  TPoskozeni* AddDamage(TDrevina* species, int32_t kind, int32_t extent) {
    auto* damage = Add<TPoskozeni>(species->GetPoskozeniMN(), "P" + std::to_string(species->GetPoskozeniMN()->GetPocetPrvku() + 1));
    damage->POSKOZ_D = kind;
    damage->POSKOZ_R = extent;
    return damage;
  }
  Tmajetky* AddOwner(const std::string& druh, const std::string& kod, const std::string& name) {
    auto* owner = new Tmajetky;
    owner->MAJ_DRUH_C = druh;
    owner->MAJ_KOD_C = kod;
    owner->MAJ_NAZ_C = name;
    ciselNerion->GetMajetkyMN()->SetNextElement(owner);
    return owner;
  }
};


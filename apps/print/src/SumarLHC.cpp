/*
 * Adds up the land areas of divisions into one TSumarLHC: by cadastre, by ownership category
 * within the cadastre, and by kind of use. The two Build functions create the summary and pass it
 * the divisions one at a time; PripoctiOddeleni sums a division's totals and has
 * PripoctiDoKatastru walk its tree down to the pieces of land. Several values are reached through
 * a current index or pointer (potIndex_, PoradiAktualnihoVyuziti, katastr_), which must be set
 * before the area is read or written.
 */
#include "folimark/SumarLHC.h"

#include <cmath>
#include <exception>

#include "db/DataSet.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98Division.h"

namespace {

constexpr int64_t kLargestSixDigitTerritory = 10000000;  // larger codes are cadastres
constexpr int64_t kOrpOffset = 200000;                   // tb_ORP keys ORP codes with this added

std::string LookupInProgramLists(const char* table, int64_t key) {
  std::string name;
  LookupTableValue(CodeListTable(ProgramCiselnik(), table), "Kod", std::to_string(key), name, false, "POPIS");
  return name;
}

}  // namespace

// ---------------------------------------------------------------- TKatastr

const TClassInfo& TKatastr::StaticClass() {
  using T = TKatastr;
  // AktualniPot_Vlast can only be written and chooses the slot that PlochaPot_Vlast then reads or
  // writes, so users of these names must set the first before the second.
  static const TClassInfo info = rtl::ClassBuilder<T>("TKatastr", &TOwnerEntity::StaticClass(), "SumarLHC")
      .field("Okres", &T::Okres)
      .field("OznKatastr", &T::OznKatastr)
      .field("porostniPuda", &T::porostniPuda)
      .field("Bezlesi", &T::Bezlesi)
      .field("jinePozemky", &T::jinePozemky)
      .field("OstatniPozemky", &T::OstatniPozemky)
      .write("AktualniPot_Vlast", &T::SetAktualniPot_Vlast)
      .prop("PlochaPot_Vlast", &T::GetPlochaPot_Vlast, &T::SetPlochaPot_Vlast)
      .read("NazevKatastru", &T::GetNazevKatastru)
      .read("NazevOkresu", &T::GetNazevOkresu);
  return info;
}

// Turns 11 to 14 into slots 0 to 3, so 13 gives 2. Any other category goes to slot 0, together
// with 11, which keeps the index in range.
void TKatastr::SetAktualniPot_Vlast(int32_t category) {
  potIndex_ = category >= 11 && category <= 14 ? category - 11 : 0;
}

std::string TKatastr::GetNazevKatastru() {
  return LookupInProgramLists(OznKatastr <= kLargestSixDigitTerritory ? "tb_KU6a" : "tb_Katastry", OznKatastr);
}

// The size of the cadastre code decides what Okres means. For a six-digit territory it is an ORP
// code, so 1234 is looked up as 201234; otherwise it is a key of tb_LDU.
std::string TKatastr::GetNazevOkresu() {
  if (OznKatastr <= kLargestSixDigitTerritory) return LookupInProgramLists("tb_ORP", Okres + kOrpOffset);
  return LookupInProgramLists("tb_LDU", Okres);
}

// ---------------------------------------------------------------- TSumarLHC

const TClassInfo& TSumarLHC::StaticClass() {
  using T = TSumarLHC;
  static const TClassInfo info = rtl::ClassBuilder<T>("TSumarLHC", &TOwnerEntity::StaticClass(), "SumarLHC")
      .field("PoradiAktualnihoVyuziti", &T::PoradiAktualnihoVyuziti)
      .prop("PlochaVyuziti", &T::GetPlochaVyuziti, &T::SetPlochaVyuziti)
      .field("PocetKatastru", &T::PocetKatastru)
      .field("AktualniPoradiKatastru", &T::AktualniPoradiKatastru)
      .read("Katastr", &T::GetKatastr)
      .write("AktualniKatastr", &T::SetAktualniKatastr)
      .write("AktualniOkres", &T::SetAktualniOkres)
      .read("KatastrZaOkres", &T::GetKatastrZaOkres)
      .field("PorostniPuda", &T::PorostniPuda)
      .field("PlochaPUPFL", &T::PlochaPUPFL)
      .field("Plochaostatni", &T::Plochaostatni)
      .field("MajitelLHC", &T::MajitelLHC);
  return info;
}

// Kinds count from 1. An index outside 1 to kKinds reads as 0, and the setter ignores it.
double TSumarLHC::GetPlochaVyuziti() const {
  const int k = PoradiAktualnihoVyuziti;
  return k >= 1 && k <= kKinds ? vyuziti_[k - 1] : 0;
}

void TSumarLHC::SetPlochaVyuziti(double area) {
  const int k = PoradiAktualnihoVyuziti;
  if (k >= 1 && k <= kKinds) vyuziti_[k - 1] = area;
}

// Leaves katastr_ null when no cadastre with this code exists yet; NajdiNeboVytvorKatastr relies
// on that.
void TSumarLHC::SetAktualniKatastr(int64_t code) {
  katastr_ = dynamic_cast<TKatastr*>(FindByName("KATA " + std::to_string(code)));
}

// Replaces zaOkres_ with a fresh total over the cadastres of one district, or over all of them for
// -1. As a side effect each cadastre counted is left with category 14 as its current one.
void TSumarLHC::SetAktualniOkres(int32_t orp) {
  auto total = std::make_unique<TKatastr>();
  total->Okres = orp;
  for (TElement* child : Items()) {
    auto* k = dynamic_cast<TKatastr*>(child);
    if (!k || (orp != -1 && k->Okres != orp)) continue;
    AccumulateArea(total->porostniPuda, k->porostniPuda);
    AccumulateArea(total->Bezlesi, k->Bezlesi);
    AccumulateArea(total->jinePozemky, k->jinePozemky);
    AccumulateArea(total->OstatniPozemky, k->OstatniPozemky);
    for (int32_t category = 11; category <= 14; ++category) {
      // Both objects must point at the same category before the area is carried over.
      k->SetAktualniPot_Vlast(category);
      total->SetAktualniPot_Vlast(category);
      double sum = total->GetPlochaPot_Vlast();
      AccumulateArea(sum, k->GetPlochaPot_Vlast());
      total->SetPlochaPot_Vlast(sum);
    }
  }
  zaOkres_ = std::move(total);
}

// Leaves katastr_ set in either case. The district is stored only when the cadastre is created;
// later land with the same code does not change it.
void TSumarLHC::NajdiNeboVytvorKatastr(int64_t code, int64_t orp) {
  SetAktualniKatastr(code);
  if (katastr_) return;
  auto* k = new TKatastr;
  k->SetName("KATA " + std::to_string(code));
  k->OznKatastr = code;
  k->Okres = orp;
  SetNextElement(k);
  katastr_ = k;
}

// Adds each piece of land below the element to its cadastre and descends into the other
// composites. Null is accepted and adds nothing.
void TSumarLHC::PripoctiDoKatastru(TLesniSlozenyPrvek* element) {
  if (!element) return;
  auto visit = [this](TElement* x) {
    // Overwritten at each stand, so the owner of the last one visited remains.
    if (auto* stand = dynamic_cast<TPorost*>(x)) MajitelLHC = stand->MAJ_KOD + "-" + stand->GetMAJ_NAZ();
    const bool group = x->Is<TPorostniSkupina>(), bare = x->Is<TBezlesi>(), other = x->Is<TJinyPozemek>(),
               outside = x->Is<TOstatni>();
    if (group || bare || other || outside) {
      auto* land = static_cast<TLesniPlosnyPrvek*>(x);
      const double area = land->GetPlocha();
      const double rounded = std::round(area * 100) / 100;
      // Reports areas that are not given to two decimals: 1.234 differs from 1.23 by 0.004 and is
      // shown, 1.23004 passes. The message changes nothing; the unrounded area is what gets added.
      if (std::fabs(area - rounded) > 0.0001) {
        std::string text = land->GetPropValue("CeleOznaceni");
        if (outside) text += " plocha=" + rtl::FloatToStr(area) + "==" + rtl::FloatToStr(rounded);
        rtl::ShowMessage(text);
      }
      // Must come before the lines below, which write through katastr_.
      NajdiNeboVytvorKatastr(land->KU_KOD, land->GetLES_URAD());
      double& kind = group ? katastr_->porostniPuda
                     : bare ? katastr_->Bezlesi
                     : other ? katastr_->jinePozemky
                             : katastr_->OstatniPozemky;
      AccumulateArea(kind, area);
      katastr_->SetAktualniPot_Vlast(land->KAT_PAR_KOD);
      // TOstatni land counts in OstatniPozemky but stays out of the ownership split.
      if (!outside) {
        double sum = katastr_->GetPlochaPot_Vlast();
        AccumulateArea(sum, area);
        katastr_->SetPlochaPot_Vlast(sum);
      }
    } else if (auto* composite = dynamic_cast<TLesniSlozenyPrvek*>(x)) {
      PripoctiDoKatastru(composite);
    }
  };
  ForEachLandElementOf(element, visit);
}

// An exception is reported with the division's number and goes no further, so the remaining
// divisions are still counted. Amounts added before it stay in the totals.
void TSumarLHC::PripoctiOddeleni(TOddeleni* division) {
  if (!division) return;
  try {
    PripoctiDoKatastru(division);
    AccumulateArea(PorostniPuda, GetPOR_P(division));
    AccumulateArea(PlochaPUPFL, division->GetPlochaPUPFL());
    AccumulateArea(Plochaostatni, division->GetPlochaOstatnich());
    division->NaplnPlochyDleVyuziti();
    TFPole* kinds = division->GetFPole();
    for (int k = 1; k <= kKinds; ++k) {
      // Summary and division are set to the same kind, so that the sum read, increased and written
      // back belongs to row k.
      PoradiAktualnihoVyuziti = k;
      division->PoradiAktualnihoKatastruZeSkupin = k;
      double sum = GetPlochaVyuziti();
      AccumulateArea(sum, kinds->GetRow(k)->ProPlocha);
      SetPlochaVyuziti(sum);
    }
  } catch (const std::exception&) {
    TellRefused("Chyba v oddělění " + std::to_string(division->ODD));
  }
}

// ---------------------------------------------------------------- building

namespace {

void PointCodeListsAtModule(TOvr98* ovr98) {
  if (ovr98 && ProgramCiselnik()) NastavTabulkyCiselniku_DB98(*ProgramCiselnik(), *ovr98);
}

}  // namespace

// The result is a new object that the caller owns, never null; without divisions it is simply
// empty. The previous value of the pointer is overwritten, so it should own nothing.
void BuildSumarLHCFromSet(TSumarLHC*& summary, TLesniMnozina* divisions, TOvr98* ovr98) {
  summary = new TSumarLHC;
  PointCodeListsAtModule(ovr98);
  if (!divisions) return;
  TRefusedRows refused;  // the divisions that fail, told once after the last
  for (TElement* element : divisions->Prvky())
    if (auto* division = dynamic_cast<TOddeleni*>(element)) summary->PripoctiOddeleni(division);
}

// Reads from the current row of the list to its end without rewinding, so the caller positions it
// first.
void BuildSumarLHCFromList(TSumarLHC*& summary, db::TDataSet* divisionList, TOvr98* ovr98) {
  summary = new TSumarLHC;
  PointCodeListsAtModule(ovr98);
  if (!divisionList || !ovr98) return;
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  for (; !divisionList->Eof(); divisionList->Next()) {
    TOddeleni* loaded = nullptr;
    NajdiANactiOddeleni_DB98(divisionList->FieldByName("ODD").AsString(), loaded, *ovr98, true);
    // Frees each loaded division at the end of its turn; the summary holds only sums and text, no
    // pointer into it. A division that was not loaded is null, which PripoctiOddeleni accepts.
    std::unique_ptr<TOddeleni> division(loaded);
    summary->PripoctiOddeleni(division.get());
  }
}

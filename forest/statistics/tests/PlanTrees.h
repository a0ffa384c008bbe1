#pragma once
// What the tests of single sets compute on: small plan trees (each call adds
// one element under its owner, named by its designation, and gives it back),
// the divisions computed in turn, and the set's table written and read back.
#include <string>
#include <vector>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "rtl/TestSupport.h"
#include "statistics/SummarySet.h"
#include "StatisticsFixture.h"

namespace stats::test::tree {

template <class E, class S>
E* Add(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

inline TOddeleni* Division(int odd) {
  auto* d = new TOddeleni;
  d->ODD = odd;
  d->SetName(std::to_string(odd));
  return d;
}

inline TDilec* Compartment(TOddeleni* odd, const std::string& dil) {
  auto* c = Add<TDilec>(odd->GetDilecMN(), dil);
  c->DIL = dil;
  return c;
}

inline TPorost* Stand(TDilec* dil, const std::string& por) {
  auto* s = Add<TPorost>(dil->GetPorostMN(), por);
  s->POR = por;
  return s;
}

inline TPorostniSkupina* Group(TPorost* por, const std::string& psk, double area) {
  auto* g = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), psk);
  g->PSK = psk;
  g->Plocha = area;
  return g;
}

inline TEtaz* Storey(TPorostniSkupina* psk, const std::string& etaz, int vek, double area) {
  auto* e = Add<TEtaz>(psk->GetEtazMN(), etaz);
  e->ETAZ = etaz;
  e->VEK = vek;
  e->ETAZ_PP = area;
  e->ETAZ_PS = area;
  e->ZAKM = 10;
  return e;
}

inline TDrevina* Species(TEtaz* et, const std::string& zkr, int zast) {
  auto* d = Add<TDrevina>(et->GetDrevinaMN(), zkr + std::to_string(et->GetDrevinaMN()->GetCount()));
  d->DR_ZKR = zkr;
  d->ZAST = zast;
  return d;
}

// The divisions computed in turn into the set, its run flag set.
inline void Compute(TSouhrnnaMnozina& set, const std::vector<TOddeleni*>& divisions) {
  set.ProvadetVypocet = true;
  for (TOddeleni* d : divisions) {
    set.SetOddeleni(d);
    set.ComputeDivision(nullptr);
  }
}

// The set written into a Paradox table of the folder, as read back.
inline TSummaryTableContents Written(TSouhrnnaMnozina& set, const rtl::test::TempDir& dir, const std::string& file,
                                     TRecordingBox& box) {
  db::TTable table;
  table.SetTableName(dir.File(file));
  table.TableType = db::ttParadox;
  set.WriteTable(table, &box);
  return ReadSummaryTable(dir.File(file));
}

// A division with one storey of four species rows in compartment 1, stand
// a, group 2: SM (class A), BK (class B), JD (class C with selected trees)
// and DB (class C).
inline TOddeleni* RecognisedDivision(int odd) {
  TOddeleni* d = Division(odd);
  TPorost* por = Stand(Compartment(d, "1"), "a");
  por->LES_OBL = "26";
  TPorostniSkupina* psk = Group(por, "2", 2.5);
  psk->LVS = 5;
  psk->StareOzn = "1a2";
  // Above the age limit of the species: the empty class reads "C".
  TEtaz* et = Storey(psk, "1", 80, 2.0);
  struct Row {
    const char* zkr;
    const char* kind;
    int vyb, zast, bon;
  } rows[] = {{"SM", "A", 0, 40, 28}, {"BK", "B", 0, 30, 26}, {"JD", "C", 1, 20, 24}, {"DB", "C", 0, 10, 22}};
  for (const Row& r : rows) {
    TDrevina* dr = Species(et, r.zkr, r.zast);
    dr->GEN_KLAS = r.kind;
    dr->SetVYB_STRInt(r.vyb);
    dr->BON_A = r.bon;
  }
  return d;
}

}  // namespace stats::test::tree

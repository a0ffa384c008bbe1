// The named-range list workbooks. Zacatek(d, c) is the cell d rows below and
// c columns right of the cell named "Zacatek"; every cell of a row is
// written there. A thick line is a continuous weight-4 bottom border under
// the 14 cells of a row beginning one column before "Zacatek". The header
// names are filled once, after the rows (SKubTezDr: before them).
//
// EtKtgHS and OddOrgUr begin from the group of their first row: with an
// empty set they write the header names only.
#include "statistics/NamedRangeWorkbooks.h"

#include <cstdint>
#include <string>
#include <vector>

#include "codelists/CiselNerion.h"
#include "codelists/ManagementSets.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "statistics/ExcelHelper.h"
#include "statistics/KubikyTezbyDleDrevinMN.h"
#include "statistics/OddeleniPoOrgUrovnichMN.h"
#include "statistics/PorostyPoKategoriichMN.h"
#include "statistics/PrirustyPoHS_ZvlSt_KtgMN.h"
#include "statistics/ProbirkyVEtazichMN.h"
#include "statistics/SeznEtazi.h"
#include "statistics/SummaryWorkbooks.h"
#include "statistics/TezbyMN.h"
#include "unit/LesniCelek.h"

// Within a namespace of their own: the library is built as one unit.
namespace at_name {
namespace {

const char* const kStart = "Zacatek";

void Text(int d, int c, const std::string& text) { ExcelWriteAtName(kStart, d, c, text); }
// An integer as its decimal text.
void Int(int d, int c, int64_t value) { Text(d, c, std::to_string(value)); }
void Num(int d, int c, double value) { ExcelWriteNumberAtName(kStart, d, c, value); }
void InsertRow() { ExcelInsertRowAtName("konec"); }
void ThickLine(int d) { ExcelSolidBottomBorderAtName(kStart, d, -1, ExcelBorderWeight{4}, 14); }
void HeaderNames(TSummaryWorkbookRun& run) { ExcelFillNamesFromView(run.Unit.GetLHC(), nullptr); }

template <class R>
std::vector<R*> Rows(TSouhrnnaMnozina& set) {
  return ElementsOf<R>(&set);
}

// c0-c4: division, compartment, stand, stand group and storey.
void Designation(int d, const TSeznEtazi& row) {
  Int(d, 0, row.NOdd);
  Text(d, 1, row.NDil);
  Text(d, 2, row.NPor);
  Text(d, 3, row.NPSK);
  Text(d, 4, row.NEtaz);
}

// Row i of the set filled by `fill` (i from 0), then the header names.
template <class R, class Fill>
void EachRow(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set, Fill fill) {
  int i = 0;
  for (R* row : Rows<R>(set)) fill(i++, *row);
  HeaderNames(run);
}

// Entry 1: stands by category, each on an inserted row from Zacatek(1).
void WritePorPoKtg(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  int i = 0;
  for (TPorostyPoKategoriich* row : Rows<TPorostyPoKategoriich>(set)) {
    InsertRow();
    const int d = i + 1;
    Text(d, 0, row->NKategorie);
    Int(d, 1, row->NOdd);
    Text(d, 2, row->NDil);
    Text(d, 3, row->NPor);
    Num(d, 4, row->NPlocha);
    Num(d, 5, row->NPrekryv);
    ++i;
  }
  HeaderNames(run);
}

// Entry 4: one line per management set within a category, from Zacatek(7).
void WriteSoubPoKtg(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  const std::vector<TEtazeDleKtgHS*> rows = Rows<TEtazeDleKtgHS>(set);
  double sum = 0;
  int g = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TEtazeDleKtgHS& row = *rows[i];
    AccumulateArea(sum, row.NEtaz_PP1);
    const TEtazeDleKtgHS* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
    if (next && next->NKtg == row.NKtg && next->NHS == row.NHS) continue;
    InsertRow();
    const int d = g + 7;
    Int(d, 0, g);
    Text(d, 1, "Za kategorii");
    Text(d, 2, row.NKtg);
    Text(d, 3, "Hosp.soubor");
    Int(d, 4, row.NHS);
    Num(d, 6, sum);
    ++g;
    sum = 0;
  }
  HeaderNames(run);
}

// Entry 5: the storeys with a total line per category and management set
// between thick lines.
void WriteEtKtgHS(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  const std::vector<TEtazeDleKtgHS*> rows = Rows<TEtazeDleKtgHS>(set);
  if (!rows.empty()) {
    int32_t hs = rows.front()->NHS;
    std::string ktg = rows.front()->NKtg;
    double sum = 0;
    int r = 0;
    auto total = [&] {
      ThickLine(r);
      InsertRow();
      Text(r + 1, 0, "Za kategorii:");
      Text(r + 1, 1, ktg);
      Text(r + 1, 2, "Hosp.soub.:");
      Int(r + 1, 3, hs);
      Num(r + 1, 9, sum);
      sum = 0;
      ++r;
      ThickLine(r);
    };
    for (TEtazeDleKtgHS* row : rows) {
      if (row->NHS != hs || row->NKtg != ktg) {
        total();
        hs = row->NHS;
        ktg = row->NKtg;
      }
      InsertRow();
      const int d = r + 1;
      Text(d, 1, row->NKtg);
      Int(d, 3, row->NHS);
      Int(d, 4, row->NOdd);
      Text(d, 5, row->NDil);
      Text(d, 6, row->NPor);
      Text(d, 7, row->NPSK);
      Text(d, 8, row->NEtaz);
      Num(d, 9, row->NEtaz_PP1);
      AccumulateArea(sum, row->NEtaz_PP1);
      ++r;
    }
    total();
  }
  HeaderNames(run);
}

// Entry 7: divisions with totals per district, administration and unit.
void WriteOddOrgUr(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  const std::vector<TOddeleniPoOrgUrovnich*> rows = Rows<TOddeleniPoOrgUrovnich>(set);
  if (!rows.empty()) {
    int32_t administration = rows.front()->NORG_UROVEN1;
    int32_t district = rows.front()->NORG_UROVEN2;
    double districtSum = 0, administrationSum = 0, unitSum = 0;
    int r = 0;
    auto total = [&](const char* caption, bool withDistrict, double& sum) {
      ThickLine(r);
      InsertRow();
      ++r;
      Text(r, -1, caption);
      Int(r, 0, administration);
      if (withDistrict) Int(r, 1, district);
      Num(r, 3, sum);
      sum = 0;
      ThickLine(r);
    };
    for (TOddeleniPoOrgUrovnich* row : rows) {
      if (row->NORG_UROVEN1 != administration) {
        total("Celkem za revír:", true, districtSum);
        district = row->NORG_UROVEN2;
        total("Celkem za správu:", false, administrationSum);
        administration = row->NORG_UROVEN1;
      } else if (row->NORG_UROVEN2 != district) {
        total("Celkem za revír:", true, districtSum);
        district = row->NORG_UROVEN2;
      }
      InsertRow();
      ++r;
      Int(r, 0, row->NORG_UROVEN1);
      Int(r, 1, row->NORG_UROVEN2);
      Int(r, 2, row->NOdd);
      Num(r, 3, row->NPlocha);
      AccumulateArea(districtSum, row->NPlocha);
      AccumulateArea(administrationSum, row->NPlocha);
      AccumulateArea(unitSum, row->NPlocha);
    }
    total("Celkem za revír:", true, districtSum);
    total("Celkem za správu:", false, administrationSum);
    total("Celkem za LHC:", false, unitSum);
  }
  HeaderNames(run);
}

// Entries 8 to 13: the planned cleanings and thinnings from Zacatek's own
// row, then the total.
void WriteThinnings(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  double area = 0, groupArea = 0;
  int n = 0;
  for (TProbirkyVEtazich* row : Rows<TProbirkyVEtazich>(set)) {
    InsertRow();
    Designation(n, *row);
    Num(n, 5, row->NPlochaProb);
    Num(n, 6, row->NPSK_P);
    AccumulateArea(area, row->NPlochaProb);
    AccumulateArea(groupArea, row->NPSK_P);
    ++n;
  }
  ThickLine(n);
  InsertRow();
  Text(n + 1, -1, "Celkem :");
  Num(n + 1, 5, area);
  Num(n + 1, 6, groupArea);
  HeaderNames(run);
}

// Entry 14: large fellings.
void WriteVelTezb(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  EachRow<TVelkeTezby>(run, set, [](int i, const TVelkeTezby& row) {
    Designation(i, row);
    Int(i, 5, row.NVEK);
    Int(i, 6, row.NProcentoTezby);
    Num(i, 7, row.NPlochaDleProcenta);
    Num(i, 8, row.NPlochaTezby);
    Int(i, 9, row.NObjemTezby);
  });
}

// Entries 15 to 17: fellings with their reason on a second row, then the
// management sets left out of the summaries.
void WriteDuvodyTezby(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  int i = 0;
  for (TDuvodyTezby* row : Rows<TDuvodyTezby>(set)) {
    Designation(2 * i, *row);
    Int(2 * i, 5, row->NVEK);
    Int(2 * i, 6, row->NHS);
    Text(2 * i, 7, row->NDUVOD);
    Num(2 * i, 8, row->NPlochaTezby);
    Int(2 * i, 9, row->NObjemTezby);
    Text(2 * i + 1, 0, "Důvod:" + row->NDuvTxt);
    ++i;
  }
  HeaderNames(run);
  ExcelWriteAtName("neuvedene_HS", 0, 0,
                   "Neuvedené HS: " + run.Unit.GetCiselNerion()->GetCisHsMN()->GetHScoNejdouDoSestavDTO());
}

// Entry 18: final fellings of stands with stocking 6 and less.
void WriteMytZakm6(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  EachRow<TMytEtZakm6>(run, set, [](int i, const TMytEtZakm6& row) {
    Int(i, -1, row.NHS);
    Designation(i, row);
    Int(i, 5, row.NZAKM);
    Num(i, 6, row.NPSK_P);
    Int(i, 7, row.NZas_Celk);
    Num(i, 8, row.NPlochaTezby);
    Int(i, 9, row.NObjemTezby);
  });
}

// Entry 19: clearings.
void WriteHolVxyz(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  EachRow<THoliny_vxyz>(run, set, [](int i, const THoliny_vxyz& row) {
    Designation(i, row);
    Num(i, 5, row.NEtaz_PP1);
  });
}

// Entry 20: storeys by method of stock determination, a sum line per
// method and one empty row before the next method.
void WriteZpZZasob(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  const std::vector<TZpusobZjZasob*> rows = Rows<TZpusobZjZasob>(set);
  double sum = 0;
  int r = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TZpusobZjZasob& row = *rows[i];
    Int(r, 0, row.NM_Z_ZASOBY);
    Int(r, 1, row.NOdd);
    Text(r, 2, row.NDil);
    Text(r, 3, row.NPor);
    Text(r, 4, row.NPSK);
    Text(r, 5, row.NEtaz);
    Num(r, 6, row.NPSK_P);
    AccumulateArea(sum, row.NPSK_P);
    ++r;
    const bool last = i + 1 == rows.size();
    if (!last && rows[i + 1]->NM_Z_ZASOBY == row.NM_Z_ZASOBY) continue;
    ThickLine(r - 1);
    ThickLine(r);
    Text(r, -1, "Součet za způsob zj.zás. " + std::to_string(row.NM_Z_ZASOBY));
    Num(r, 6, sum);
    sum = 0;
    if (!last) r += 2;
  }
  HeaderNames(run);
}

// Entries 21 to 24: multi-storey stands of one age stage, one template.
void WriteViceEtazStup(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  static const char* const kHeadings[] = {"První věkový stupeň v etáži", "Druhý věkový stupeň v etáži",
                                          "Třetí věkový stupeň v etáži", "Čvrtý věkový stupeň v etáži"};
  const int stage = run.Entry.Number - 21;
  if (stage >= 0 && stage < 4) ExcelSetText(3, 5, kHeadings[stage]);
  double groupArea = 0, storeyArea = 0;
  int n = 0;
  for (TViceEtazStup1* row : Rows<TViceEtazStup1>(set)) {
    Designation(n, *row);
    Text(n, 5, row->NStareOzn);
    Num(n, 6, row->NPSK_P);
    Num(n, 7, row->NEtaz_PS1);
    AccumulateArea(groupArea, row->NPSK_P);
    AccumulateArea(storeyArea, row->NEtaz_PS1);
    ++n;
  }
  ThickLine(n - 1);
  ThickLine(n);
  Text(n, 0, "Celkem : ");
  Num(n, 6, groupArea);
  Num(n, 7, storeyArea);
  HeaderNames(run);
}

// Entry 25: mean stem volumes by species.
void WriteDrevHmot(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  EachRow<TSeznDrevinHmotn>(run, set, [](int i, const TSeznDrevinHmotn& row) {
    Int(i, 0, row.NOdd);
    Text(i, 1, row.NDil);
    Text(i, 2, row.NPor);
    Text(i, 3, row.NPSK);
    Text(i, 4, row.NEtaz);
    Text(i, 5, row.NDR_ZKR);
    Int(i, 6, row.NZAST);
    Num(i, 7, row.NHmotnatost);
  });
}

// Entry 26: increments rounded, summed per run of category and special
// status and for the unit.
void WritePrirusty(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  const std::vector<TPrirustyPoHS_ZvlSt_Ktg*> rows = Rows<TPrirustyPoHS_ZvlSt_Ktg>(set);
  struct Sums {
    int64_t cbp = 0, pmp = 0, cpp = 0;
  } group, unit;
  int r = 0;
  auto line = [&](const std::string& caption, Sums& sums) {
    ThickLine(r - 1);
    ThickLine(r);
    Text(r, 0, caption);
    Int(r, 3, sums.cbp);
    Int(r, 4, sums.pmp);
    Int(r, 5, sums.cpp);
    ++r;
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const TPrirustyPoHS_ZvlSt_Ktg& row = *rows[i];
    const int64_t cbp = rtl::RoundHalfEven(row.NCBP);
    const int64_t pmp = rtl::RoundHalfEven(row.NPMP);
    const int64_t cpp = rtl::RoundHalfEven(row.NCPP);
    Text(r, 0, row.NKtg);
    Text(r, 1, row.NZvlSt);
    Int(r, 2, row.NHS);
    Int(r, 3, cbp);
    Int(r, 4, pmp);
    Int(r, 5, cpp);
    Int(r, 6, rtl::RoundHalfEven(row.GetNPrumVek()));
    for (Sums* s : {&group, &unit}) {
      s->cbp += cbp;
      s->pmp += pmp;
      s->cpp += cpp;
    }
    ++r;
    const TPrirustyPoHS_ZvlSt_Ktg* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
    if (!next || next->NKtg != row.NKtg || next->NZvlSt != row.NZvlSt) {
      line("celkem za kategorii: " + row.NKtg, group);
      group = Sums{};
    }
    if (!next) line("celkem za LHC: ", unit);
  }
  HeaderNames(run);
}

// Entry 27: felled volumes by species and age stage.
void WriteSKubTezDr(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  HeaderNames(run);
  ExcelSetFormula(3, 4, "Těžby dle dřevin a věkových stupňů");
  int i = 0;
  for (TKubikyTezbyDleDrevin* row : Rows<TKubikyTezbyDleDrevin>(set)) {
    const int d = i + 1;
    Text(d, 0, row->Drev);
    Int(d, 1, row->Vek_st);
    Int(d, 2, row->Objem_TezSkut);
    Int(d, 3, rtl::RoundHalfEven(row->PrumTloustka));
    Int(d, 4, row->ObjemTezDleProc);
    Int(d, 5, rtl::RoundHalfEven(row->PrumTloustkaSpoc));
    ++i;
  }
}

}  // namespace
}  // namespace at_name

void RegisterNamedRangeWorkbooks() {
  using namespace at_name;
  RegisterSummaryWorkbookLayout(1, WritePorPoKtg);
  RegisterSummaryWorkbookLayout(4, WriteSoubPoKtg);
  RegisterSummaryWorkbookLayout(5, WriteEtKtgHS);
  RegisterSummaryWorkbookLayout(7, WriteOddOrgUr);
  for (int n = 8; n <= 13; ++n) RegisterSummaryWorkbookLayout(n, WriteThinnings);
  RegisterSummaryWorkbookLayout(14, WriteVelTezb);
  for (int n = 15; n <= 17; ++n) RegisterSummaryWorkbookLayout(n, WriteDuvodyTezby);
  RegisterSummaryWorkbookLayout(18, WriteMytZakm6);
  RegisterSummaryWorkbookLayout(19, WriteHolVxyz);
  RegisterSummaryWorkbookLayout(20, WriteZpZZasob);
  for (int n = 21; n <= 24; ++n) RegisterSummaryWorkbookLayout(n, WriteViceEtazStup);
  RegisterSummaryWorkbookLayout(25, WriteDrevHmot);
  RegisterSummaryWorkbookLayout(26, WritePrirusty);
  RegisterSummaryWorkbookLayout(27, WriteSKubTezDr);
}

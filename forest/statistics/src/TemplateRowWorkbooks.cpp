// The template-row workbooks: area summaries by site, age, tending, land,
// municipality, imission zone and bark peeling, the plan-selection listing
// and the unit counts. Each copies the template row that fits onto the next
// free row r, writes its cells and finally deletes the template rows.
//
// A share or mean whose divisor is 0 (an empty set, a unit without such
// units) leaves its cell empty: the sheet never shows INF or NaN.
#include "statistics/TemplateRowWorkbooks.h"

#include <memory>
#include <string>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "statistics/ExcelHelper.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyCilHSpMN.h"
#include "statistics/PlochyDR_LoupaniMN.h"
#include "statistics/PlochyLesnichTypuMN.h"
#include "statistics/PlochyORPMN.h"
#include "statistics/PlochyVEK_STMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/PlochyZAl_DRUHMN.h"
#include "statistics/SummaryWorkbooks.h"
#include "statistics/VybLHPPazdurMN.h"
#include "unit/LesniCelek.h"

namespace {

constexpr ExcelBorderWeight kLine{3};

void Text(int row, int col, const std::string& text) { ExcelSetText(row, col, text); }
// An integer goes in as its decimal text, which the sheet takes as that
// number: written as the number at once.
void Int(int row, int col, int32_t value) { ExcelSetNumber(row, col, false, value); }
void Num(int row, int col, double value) { ExcelSetNumber(row, col, false, value); }
void NumSkipZero(int row, int col, double value) { ExcelSetNumber(row, col, true, value); }
// value / divisor (× 100 for a share); the cell stays empty when the divisor is 0.
void Ratio(int row, int col, double value, double divisor, double factor, bool skipZero = false) {
  if (divisor == 0) return;
  ExcelSetNumber(row, col, skipZero, value / divisor * factor);
}
void Share(int row, int col, double value, double total, bool skipZero = false) {
  Ratio(row, col, value, total, 100, skipZero);
}
void LineUnder(int row, int cells) { ExcelSolidBottomBorder(row, 1, kLine, cells); }
// The sum of a set's areas, as they hold it with two decimals.
double SetTotal(TSouhrnnaMnozina& set) { return RoundTo2Decimals(set.SumProperty("nPlocha")); }

// Cell (2, 1): the unit's code and name; cell (2, 8): its plan period.
void UnitHeader(TSummaryWorkbookRun& run) {
  TLHC* lhc = run.Unit.GetLHC();
  Text(2, 1, std::to_string(lhc->LHC_KOD) + " - " + lhc->LHC_NAZ);
  Text(2, 8, "Platnost: " + lhc->LHP_OD + "-" + lhc->LHP_DO);
}

template <class R>
std::vector<R*> Rows(TSouhrnnaMnozina& set) {
  return ElementsOf<R>(&set);
}

// The rows of the set that `take` accepts, each on a copy of template row 6
// from row 7 on, then the total on a copy of row 5; rows 5-6 deleted.
template <class R, class Take, class Fill, class Total>
void RowsAndTotal(TSouhrnnaMnozina& set, Take take, Fill fill, Total total) {
  int r = 7;
  for (R* row : Rows<R>(set)) {
    if (!take(*row)) continue;
    ExcelCopyRowCells(6, r);
    fill(r, *row);
    ++r;
  }
  ExcelCopyRowCells(5, r);
  total(r);
  ExcelDeleteRows(5, 6, r);
}

template <class R>
bool Every(const R&) {
  return true;
}

}  // namespace

// Forest types within site series within management-set groups; the
// subtotals of a series and of a group stand on the row of its last type.
void WriteHS_LT(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  const double s = SetTotal(set);
  for (int col : {2, 5, 8}) NumSkipZero(4, col, s);
  for (int col : {3, 6, 9}) NumSkipZero(4, col, 100);
  double u = 0, v = 0;
  const std::vector<TPlochyLesnichTypu*> rows = Rows<TPlochyLesnichTypu>(set);
  const int n = static_cast<int>(rows.size());
  for (int i = 0; i < n; ++i) {
    const TPlochyLesnichTypu& row = *rows[static_cast<size_t>(i)];
    const int r = i + 7;
    ExcelCopyRowCells(5, r);
    if (v < 0.0001) LineUnder(r - 1, 9);
    const std::string chs = std::to_string(row.nCHS);
    Text(r, 1, chs + "-" + row.nLT);
    NumSkipZero(r, 2, row.nPlocha);
    Share(r, 3, row.nPlocha, s, true);
    AccumulateArea(u, row.nPlocha);
    AccumulateArea(v, row.nPlocha);
    const TPlochyLesnichTypu* next = i + 1 < n ? rows[static_cast<size_t>(i) + 1] : nullptr;
    if (!next || row.GetnSLT() != next->GetnSLT()) {
      Text(r, 4, chs + "-" + row.GetnSLT());
      NumSkipZero(r, 5, u);
      Share(r, 6, u, s, true);
      u = 0;
    }
    if (!next || row.nCHS != next->nCHS) {
      Text(r, 7, chs);
      NumSkipZero(r, 8, v);
      Share(r, 9, v, s, true);
      v = 0;
    }
  }
  LineUnder(n + 6, 9);
  int r = n + 7;
  ExcelDeleteRows(5, 6, r);
  LineUnder(4, 9);
  ExcelFillNamesFromView(run.Unit.GetLHC(), nullptr);
}


// Natural forest regions.
void WritePLO(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  UnitHeader(run);
  RowsAndTotal<TPlochyPLO>(
      set, Every<TPlochyPLO>,
      [](int r, const TPlochyPLO& row) {
        Text(r, 1, row.nPLO_nazev);
        Text(r, 6, row.nPLO);
        Num(r, 7, row.nPlocha);
      },
      [&](int r) { Num(r, 7, SetTotal(set)); });
}

// Vegetation zones.
void WriteLVS(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  UnitHeader(run);
  const double s = SetTotal(set);
  RowsAndTotal<TPlochyLvs>(
      set, Every<TPlochyLvs>,
      [s](int r, const TPlochyLvs& row) {
        Text(r, 1, row.nLvs);
        Num(r, 6, row.nPlocha);
        Share(r, 7, row.nPlocha, s);
      },
      [s](int r) { Num(r, 6, s); });
}

// Trophic series.
void WriteTrof(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  UnitHeader(run);
  const double s = SetTotal(set);
  RowsAndTotal<TPlochyTrofickychRad>(
      set, Every<TPlochyTrofickychRad>,
      [s](int r, const TPlochyTrofickychRad& row) {
        Text(r, 1, row.nTrofickaRada);
        Num(r, 8, row.nPlocha);
        Share(r, 9, row.nPlocha, s);
      },
      [s](int r) {
        Text(r, 1, "Celkem:");
        Num(r, 8, s);
        LineUnder(r, 9);
      });
}

// Forest types under the heading of their ecological series.
void WriteLT_LT(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  UnitHeader(run);
  auto& lt = static_cast<TPlochyLesnichTypuHolvekMN&>(set);
  const double total = lt.SumaPlochy;
  std::string series = "xxx";
  int r = 7;
  for (TPlochyLesnichTypuHolvek* row : Rows<TPlochyLesnichTypuHolvek>(set)) {
    if (row->nPlocha <= 0.0001) continue;
    if (row->nEkologickaRada != series) {
      ExcelCopyRowCells(5, r);
      series = row->nEkologickaRada;
      const double seriesArea = lt.SumaPlochyRady(series);
      Text(r, 1, "ekologická řada " + series);
      Num(r, 8, seriesArea);
      Share(r, 9, seriesArea, total);
      ++r;
    }
    ExcelCopyRowCells(6, r);
    Text(r, 1, row->nLT);
    Text(r, 2, row->nNazevLT);
    Num(r, 8, row->nPlocha);
    Share(r, 9, row->nPlocha, total);
    ++r;
  }
  ExcelDeleteRows(5, 6, r);
}

// Target management sets (of the groups or of the storeys); the total
// counts the rows left out for their small area too.
void WriteCilHS(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  RowsAndTotal<TPlochyCilHS>(
      set, [](const TPlochyCilHS& row) { return row.nPlocha > 0.001; },
      [](int r, const TPlochyCilHS& row) {
        Text(r, 1, row.nCilHS);
        Text(r, 2, row.nNazevCilHS);
        Num(r, 8, row.nPlocha);
      },
      [&](int r) { Num(r, 8, SetTotal(set)); });
}

// Age classes with their normal areas.
void WritePlVek(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  int r = 7;
  for (TPlochyVEK_ST* row : Rows<TPlochyVEK_ST>(set)) {
    ExcelCopyRowCells(6, r);
    Text(r, 1, std::to_string(row->nVEK_ST) + ".");
    Num(r, 2, row->nPlocha);
    Num(r, 3, row->NormalniPlocha);
    Num(r, 4, row->PodilKNormalite * 100);
    ++r;
  }
  ExcelDeleteRows(5, 6, r);
}

// The numbers of the units of the spatial division and their mean areas.
void WritePocJPRL(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  struct Cell {
    const char* key;
    int col;
  };
  // Each mean area is the area of its row divided by the row's count.
  for (const Cell& c : {Cell{"ODDELENI", 2}, Cell{"DILEC", 3}, Cell{"POROST", 4}, Cell{"SKUPINA", 5}, Cell{"ETAZ", 6}}) {
    const auto& row = set.Row<TPlochyAPocetJPRL>(c.key);
    Int(5, c.col, row.nPocet);
    Ratio(6, c.col, row.nPlocha, row.nPocet, 1);
  }
  const int32_t storeys = set.Row<TPlochyAPocetJPRL>("ETAZ").nPocet;
  const int32_t species = set.Row<TPlochyAPocetJPRL>("DREVINA").nPocet;
  Int(8, 3, species);
  Ratio(8, 6, species, storeys, 1);
}

// Afforestation by kind, with its total.
void WritePlZAL_DR(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  int r = 7;
  double sum = 0;
  for (TPlochyZAl_DRUH* row : Rows<TPlochyZAl_DRUH>(set)) {
    ExcelCopyRowCells(5, r);
    Text(r, 1, row->nZAl_DRUH);
    Text(r, 2, row->nZAl_DRUH_nazev);
    Num(r, 4, row->nPlocha);
    AccumulateArea(sum, row->nPlocha);
    ++r;
  }
  ExcelCopyRowCells(5, r);
  Text(r, 2, "ZALESNĚNÍ CELKEM");
  Num(r, 4, sum);
  LineUnder(r - 1, 4);
  LineUnder(r, 4);
  ExcelDeleteRows(4, 6, r);
  LineUnder(3, 4);
}

// Tending areas, all and urgent.
void WritePlVychZAs(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  int col = 2;
  for (const char* key : {"PROREZAVKA", "PROBIRKAdo40", "PROBIRKANad40", "CELKEM"}) {
    const auto& row = set.Row<TPlochyVychZasah>(key);
    Num(5, col, row.nPlocha);
    Num(6, col, row.nPlochaNaleh);
    ++col;
  }
}

// The kinds of land by municipality.
void WriteSkBzlJpOst(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  int r = 7;
  for (TPlochyORP_SK_BzlJpOst* row : Rows<TPlochyORP_SK_BzlJpOst>(set)) {
    ExcelCopyRowCells(6, r);
    Text(r, 1, row->nORP_Nazev);
    Num(r, 2, row->nPlochaSkup);
    Num(r, 3, row->nPlochaBzl);
    Num(r, 4, row->nPlochaJP);
    Num(r, 5, RoundTo2Decimals(row->nPlochaSkup + row->nPlochaBzl + row->nPlochaJP));
    Num(r, 6, row->nPlochaOst);
    ++r;
  }
  ExcelDeleteRows(5, 6, r);
}

// The kinds of parcel by municipality, with the total.
void WriteKatParKod(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  // The sums are a row of the set's class of their own, in no set.
  auto sums = std::make_unique<TPlochyORP_KatParKod>();
  auto fill = [](int r, const TPlochyORP_KatParKod& row) {
    Num(r, 2, row.nPlocha11);
    Num(r, 3, row.nPlocha12);
    Num(r, 4, row.nPlocha13);
    Num(r, 5, row.nPlocha14);
    Num(r, 6, row.nPlochaJC);
  };
  int r = 7;
  for (TPlochyORP_KatParKod* row : Rows<TPlochyORP_KatParKod>(set)) {
    ExcelCopyRowCells(6, r);
    Text(r, 1, row->nORP_Nazev);
    fill(r, *row);
    AccumulateArea(sums->nPlocha11, row->nPlocha11);
    AccumulateArea(sums->nPlocha12, row->nPlocha12);
    AccumulateArea(sums->nPlocha13, row->nPlocha13);
    AccumulateArea(sums->nPlocha14, row->nPlocha14);
    AccumulateArea(sums->nPlochaJC, row->nPlochaJC);
    ++r;
  }
  ExcelCopyRowCells(6, r);
  Text(r, 1, "CELKEM");
  fill(r, *sums);
  ++r;
  for (int line : {3, 4, r - 2, r - 1}) LineUnder(line, 6);
  ExcelDeleteRows(5, 6, r);
}

// Species by imission class, one workbook per threat zone.
void WritePlDrImise(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  for (const char* zone : {"A", "B", "C", "D", ""}) {
    // The selection only refers to the unit's rows: freeing it leaves them
    // to the unit's set.
    auto selection = std::make_unique<TPlochyDR_ImiseMN>();
    set.CopyMatchingTo("nPAS_OHR", zone, selection.get());
    const std::vector<TPlochyDR_IMISE*> rows = Rows<TPlochyDR_IMISE>(*selection);
    if (rows.empty()) continue;
    run.OpenTemplate();
    const std::string z = zone;
    Text(3, 1, z.empty() ? std::string("Pásmo ohrožení nevyplněno") : "Pásmo ohrožení: " + z);
    Text(3, 5, "Plocha(ha):");
    Num(3, 7, selection->SumPlochaZaPasmo());
    int r = 9;
    for (TPlochyDR_IMISE* row : rows) {
      const double areas[] = {row->nPlocha01, row->nPlocha1,  row->nPlocha2, row->nPlocha3a,
                              row->nPlocha3b, row->nPlocha4a, row->nPlocha4b};
      const int32_t stocks[] = {row->nZasoba01, row->nZasoba1,  row->nZasoba2, row->nZasoba3a,
                                row->nZasoba3b, row->nZasoba4a, row->nZasoba4b};
      bool shown = false;
      for (double a : areas) shown = shown || a > 0.0001;
      if (!shown) continue;
      ExcelCopyRowCells(7, r);
      Text(r, 1, row->nDR_ZKR);
      for (int k = 0; k < 7; ++k) {
        Num(r, 2 * k + 2, areas[k]);
        Int(r, 2 * k + 3, stocks[k]);
      }
      ++r;
    }
    ExcelDeleteRows(7, 8, r);
    run.SaveAs(run.Entry.Output + z);
  }
}

// Bark peeling by species and age class, seven species to a page of 27 rows.
void WriteLoupani(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  constexpr int kPageRows = 27, kSpeciesPerPage = 7;
  int page = 0, base = 0, i = 0;
  for (TPlochyDR_Loupani* row : Rows<TPlochyDR_Loupani>(set)) {
    const int slot = i++ % kSpeciesPerPage;
    if (slot == 0) {
      ExcelCopyCellBlock(4, 1, 6, 40, page * kPageRows + 9, 1);
      base = page * kPageRows;
      for (int k = 1; k <= TPlochyDR_Loupani::kCells; ++k) {
        ExcelCopyRowCells(8, base + k + 11);
        Text(base + k + 11, 1, std::to_string(k) + ".");
      }
      ++page;
    }
    const int col = 2 * slot + 2;
    Text(base + 10, col, row->nDR_ZKR);
    for (int k = 1; k <= TPlochyDR_Loupani::kCells; ++k) {
      Num(base + k + 11, col, row->Plocha[static_cast<size_t>(k - 1)]);
      Int(base + k + 11, col + 1, row->Zasoba[static_cast<size_t>(k - 1)]);
    }
  }
  int r = page * kPageRows + 9;
  ExcelDeleteRows(4, 8, r);
}

// The plan-selection listing: one sheet row per storey, 33 columns.
void WriteVybLHPPazdur(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  int r = 7;
  for (TVybLHPPazdur* row : Rows<TVybLHPPazdur>(set)) {
    ExcelCopyRowCells(5, r);
    Int(r, 1, row->nOddeleni);
    Text(r, 2, row->nDilec);
    Text(r, 3, row->nPorost);
    Text(r, 4, row->nPsk);
    Num(r, 5, row->nPSK_P);
    Text(r, 6, row->nEtaz);
    Num(r, 7, row->nEtaz_PP);
    Num(r, 8, row->nEtaz_PS);
    Text(r, 9, row->nKateg);
    Text(r, 10, row->nZvl_St);
    Text(r, 11, row->nLT);
    Int(r, 12, row->nKU_KOD);
    Text(r, 13, row->nKU_NAZ);
    Int(r, 14, row->nHS);
    Int(r, 15, row->nVek);
    Int(r, 16, row->nZakm);
    Int(r, 17, row->nZAS_HA);
    Int(r, 18, row->nZAS_CEL);
    Text(r, 19, row->nTV_NAL);
    Int(r, 20, row->nTV_POC);
    Int(r, 21, row->nTV_ZAS);
    Num(r, 22, row->nTV_P);
    Int(r, 23, row->nTEZ_PROC);
    Int(r, 24, row->nOBMYTI);
    Int(r, 25, row->nOBN_DOBA);
    NumSkipZero(r, 26, row->nTO_P);
    Int(r, 27, row->nTO_ZAS);
    Text(r, 28, row->nPRO_NAL);
    Int(r, 29, row->nPRO_POC);
    NumSkipZero(r, 30, row->nPRO_P);
    Text(r, 31, row->nZAL_DRUH);
    NumSkipZero(r, 32, row->nZAL_P);
    Text(r, 33, row->nMZD);
    ++r;
  }
  ExcelDeleteRows(5, 6, r);
}

// Species areas of phenotype classes A and B by municipality and natural
// forest region, with a subtotal per region.
void WriteOrpFenKl(TSummaryWorkbookRun&, TSouhrnnaMnozina& set) {
  const std::vector<TPlochyORP_FenKlas*> rows = Rows<TPlochyORP_FenKlas>(set);
  int r = 9;
  int32_t orp = -1;
  std::string region = "XXXX";
  double a = 0, b = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TPlochyORP_FenKlas& row = *rows[i];
    if (row.nORP != orp) {
      ExcelCopyRowCells(2, r);
      Text(r, 1, "ORP " + row.nORP_Nazev);
      ++r;
      ExcelCopyRowCells(4, r);
      ++r;
      region = "XXXX";
      orp = row.nORP;
    }
    if (row.nLES_OBL != region) {
      ExcelCopyRowCells(7, r);
      Text(r, 1, "Přírodní lesní oblast č. " + row.nLES_OBL_Nazev);
      ++r;
      region = row.nLES_OBL;
    }
    ExcelCopyRowCells(6, r);
    Text(r, 1, row.nDR_ZKR);
    Num(r, 6, row.nPlochaA);
    Num(r, 7, row.nPlochaB);
    AccumulateArea(a, row.nPlochaA);
    AccumulateArea(b, row.nPlochaB);
    ++r;
    const TPlochyORP_FenKlas* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
    if (!next || next->nLES_OBL != row.nLES_OBL || next->nORP != row.nORP) {
      ExcelCopyRowCells(5, r);
      Num(r, 6, a);
      Num(r, 7, b);
      a = b = 0;
      ++r;
    }
  }
  ExcelDeleteRows(2, 8, r);
}

void RegisterTemplateRowWorkbooks() {
  RegisterSummaryWorkbookLayout(6, WriteHS_LT);
  RegisterSummaryWorkbookLayout(33, WritePLO);
  RegisterSummaryWorkbookLayout(34, WriteLVS);
  RegisterSummaryWorkbookLayout(35, WriteTrof);
  RegisterSummaryWorkbookLayout(36, WriteLT_LT);
  RegisterSummaryWorkbookLayout(37, WriteCilHS);
  RegisterSummaryWorkbookLayout(38, WriteCilHS);
  RegisterSummaryWorkbookLayout(39, WritePlVek);
  RegisterSummaryWorkbookLayout(40, WritePocJPRL);
  RegisterSummaryWorkbookLayout(41, WritePlZAL_DR);
  RegisterSummaryWorkbookLayout(42, WritePlVychZAs);
  RegisterSummaryWorkbookLayout(43, WriteSkBzlJpOst);
  RegisterSummaryWorkbookLayout(44, WriteKatParKod);
  RegisterSummaryWorkbookLayout(45, WritePlDrImise);
  RegisterSummaryWorkbookLayout(46, WriteLoupani);
  RegisterSummaryWorkbookLayout(47, WriteVybLHPPazdur);
  RegisterSummaryWorkbookLayout(48, WriteOrpFenKl);
}

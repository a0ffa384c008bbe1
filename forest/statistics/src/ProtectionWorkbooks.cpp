/*
 * Fills two Excel sheets about protected areas: a detailed one with a line per stand group and
 * nested totals, and a short one by area and zone with shares of the unit's area.
 * RegisterProtectionWorkbooks has to run first, as it ties the two writers to their layout
 * numbers. Both writers go through the same table of kinds in its order, select the rows of a kind
 * and carry the four areas in TAreas for lines and totals alike. Totals are written where
 * neighbouring rows differ, so the rows of one area or zone must stand together.
 */
#include "statistics/ProtectionWorkbooks.h"

#include <memory>
#include <string>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "statistics/ExcelHelper.h"
#include "statistics/PlochyOchrPrirMN.h"
#include "statistics/SummaryWorkbooks.h"
#include "unit/LesniCelek.h"

// Within a namespace of their own: the library is built as one unit.
namespace protection {
namespace {

// The texts of a protection kind in both workbooks.
struct TKind {
  // Handed to SelectKind to pick the rows, and also printed in the area totals of the short sheet.
  const char* Code;
  // Decides whether zones are a level of their own, with zone headings and zone totals in the
  // detailed sheet and area totals in the short one.
  bool Zoned;
  const char* Heading;        // SkOchrPrir
  const char* AreaTotal;      // SkOchrPrir, the short name follows
  const char* KindTotal;      // SkOchrPrir
  const char* SumHeading;     // OchrPrSum
  const char* SumKindTotal;   // OchrPrSum
};

// clang-format off
const TKind kKinds[] = {
    {"CHKO", true,  "Chráněné krajinné oblasti (CHKO) ", "Celkem za CHKO ", "Celkem CHKO za LHC: ",
     "Chráněné krajinné oblasti (CHKO)", "Celkem  za CHKO:"},
    {"NP",   true,  "Národní parky   ", "Celkem za NP ", "Celkem NP za LHC: ", "Národní parky (NP)", "Celkem  za NP:"},
    {"NPR",  false, "Národní přírodní rezervace (NPR)", "Celkem za NPR ", "Celkem NPR za LHC: ",
     "Národní přírodní rezervace (NPR)", "Celkem  za NPR:"},
    {"PR",   false, "Přírodní rezervace (PR)", "Celkem za PR ", "Celkem PR za LHC: ", "Přírodní rezervace (PR)",
     "Celkem  za PR:"},
    {"PP",   false, "Přírodní památky (PP)", "Celkem za PP ", "Celkem PP za LHC: ", "Přírodní památky (PP)",
     "Celkem  za PP:"},
    {"NPP",  false, "Národní přírodní památky (NPP)", "Celkem za NPP ", "Celkem NPP za LHC: ",
     "Národní přírodní památky (NPP)", "Celkem  za NPP:"},
    {"SCHU", false, "Smluvně chráněná území (SCHU)", "Celkem za SCHU ", "Celkem SCHU za LHC: ",
     "Smluvně chráněná území (SCHU)", "Celkem  za SCHU:"},
    {"PO",   false, "NATURA 2000 - Ptačí oblasti (PO)", "Celkem za PO ", "Celkem PO za LHC: ",
     "NATURA 2000 - Ptačí oblasti (PO)", "Celkem  za PO:"},
    {"EVL",  false, "NATURA 2000 - evropsky významné lokality (EVL)", "Celkem za EVL ", "Celkem EVL za LHC: ",
     "NATURA 2000 - evropsky významné lokality (EVL)", "Celkem  za EVL:"},
};
// clang-format on

// The part of a protected area's name after the first "-" (all of it without one).
std::string ShortName(const std::string& name) {
  // The first dash alone counts: "7-A-B" gives "A-B".
  const size_t dash = name.find('-');
  return dash == std::string::npos ? name : name.substr(dash + 1);
}

// For "7-Les" and zone 2 the text is "Les  2.zóna", with two blanks before the number.
std::string ZoneText(const std::string& name, int32_t zone) {
  return ShortName(name) + "  " + std::to_string(zone) + ".zóna";
}

// The four area columns of a row or of a level's sums.
struct TAreas {
  // The zeros matter: a finished level is reset by assigning an empty TAreas.
  double PorPuda = 0, Bzl = 0, Jine = 0, Ost = 0;
  template <class R>
  static TAreas Of(const R& row) {
    // Works for the rows of both sets because their four area fields have the same names.
    return TAreas{row.porPuda, row.Bzl_Pl, row.Jine_Pl, row.Ost_PL};
  }
  void Add(const TAreas& a) {
    AccumulateArea(PorPuda, a.PorPuda);
    AccumulateArea(Bzl, a.Bzl);
    AccumulateArea(Jine, a.Jine);
    AccumulateArea(Ost, a.Ost);
  }
  // From column `first`: the three areas, their sum, the other area.
  void Write(int row, int first) const {
    ExcelSetFormulaNumber(row, first, PorPuda);
    ExcelSetFormulaNumber(row, first + 1, Bzl);
    ExcelSetFormulaNumber(row, first + 2, Jine);
    // The sum is written as a number, not as an Excel formula, and leaves out Ost. From column 5
    // it stands in column 8; from column 3 it stands in 6, with Ost in 7 and column 8 free for the
    // share.
    ExcelSetFormulaNumber(row, first + 3, RoundTo2Decimals(PorPuda + Bzl + Jine));
    ExcelSetFormulaNumber(row, first + 4, Ost);
  }
};

void ValidityCell(TLHC* lhc) { ExcelSetFormula(2, 5, "Platnost: " + lhc->LHP_OD + " - " + lhc->LHP_DO); }

}  // namespace
}  // namespace protection

// Copies of the template's sample rows from row 20; the samples (rows 6-19)
// deleted at the end.
void WriteSkOchrPrir(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  using namespace protection;
  // The cast is unchecked, so layout 2 must be given a set of this type; WriteOchrPrSum depends on
  // its own set type in the same way.
  auto& groups = static_cast<TSkupinyOchrPrirMN&>(set);
  TLHC* lhc = run.Unit.GetLHC();
  ExcelSetFormula(2, 1, "LHC: " + lhc->LHC_NAZ);
  ValidityCell(lhc);
  int r = 20;
  for (const TKind& kind : kKinds) {
    // The selection is kept for the whole pass, since the rows come from it and the level changes
    // are asked of it by index.
    std::unique_ptr<TSkupinyOchrPrirMN> selection = groups.SelectKind(kind.Code);
    const std::vector<TSkupinyOchrPrir*> rows = ElementsOf<TSkupinyOchrPrir>(selection.get());
    if (rows.empty()) continue;
    ExcelCopyRowCells(6, r);
    ExcelSetFormula(r, 2, kind.Heading);
    ++r;
    // Four sums run side by side. The first three are emptied when their total is written; total
    // lasts for the kind and starts anew with the next one.
    TAreas group, zone, area, total;
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
      const TSkupinyOchrPrir& row = *rows[static_cast<size_t>(i)];
      // In a zoned kind a new zone opens a heading, in the others a new area does.
      if (kind.Zoned ? selection->NewZone(i) : selection->NewArea(i)) {
        ExcelCopyRowCells(7, r);
        ExcelSetFormula(r, 1, kind.Zoned ? ZoneText(row.OchrJmeno, row.Zona) : row.OchrJmeno);
        ++r;
      }
      // The first row of an organisational group carries the group's name on sample 11; the
      // following ones use sample 12 and leave it out.
      if (selection->NewOrgGroup(i)) {
        ExcelCopyRowCells(11, r);
        ExcelSetFormula(r, 2, row.GetOrgUROchNazvy());
      } else {
        ExcelCopyRowCells(12, r);
      }
      ExcelSetFormula(r, 3, std::to_string(row.OddOch));
      ExcelSetFormula(r, 4, row.ZkrDilPorPSK);
      const TAreas areas = TAreas::Of(row);
      areas.Write(r, 5);
      for (TAreas* sums : {&group, &zone, &area, &total}) sums->Add(areas);
      ++r;
      // Writes a level's total and empties the sum, so the next group, zone or area starts from
      // zero. The sum is taken by reference for that reason.
      auto totalLine = [&](int sample, const std::string& text, TAreas& sums) {
        ExcelCopyRowCells(sample, r);
        ExcelSetFormula(r, 1, text);
        sums.Write(r, 5);
        sums = TAreas{};
        ++r;
      };
      // A level ends when row i + 1 begins a new one. For the last row that index is n, one past
      // the end, and the closing totals depend on a yes there. The order runs from the inner level
      // to the outer, so a group's total stands above those of its zone and area.
      if (selection->NewOrgGroup(i + 1)) totalLine(14, "Celkem " + row.GetOrgUROchNazvy(), group);
      if (kind.Zoned && selection->NewZone(i + 1)) totalLine(14, "Celkem " + ZoneText(row.OchrJmeno, row.Zona), zone);
      if (selection->NewArea(i + 1)) totalLine(17, kind.AreaTotal + ShortName(row.OchrJmeno), area);
    }
    ExcelCopyRowCells(18, r);
    ExcelSetFormula(r, 1, kind.KindTotal);
    total.Write(r, 5);
    ++r;
  }
  // The samples can go only now, because rows are copied from them up to the last kind total. What
  // began in row 20 then moves up to row 6.
  ExcelDeleteRows(6, 19, r);
}

// From row 5: a framed heading per kind, a line per area and zone with its
// share of the unit's area, area totals of the zoned kinds and kind totals.
void WriteOchrPrSum(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set) {
  using namespace protection;
  auto& areas = static_cast<TPlochyOchrPrirMN&>(set);
  TLHC* lhc = run.Unit.GetLHC();
  ExcelSetFormula(2, 2, lhc->LHC_NAZ);
  ValidityCell(lhc);
  const double unitArea = areas.plochaLHC;
  // The share includes Ost, unlike the sum column. It is rounded half to even at two decimals of a
  // percent: 25 of 800 gives 312.5, rounded to 312 and written as 3.12. With a unit area of 0.001
  // or less the cell is left alone.
  auto share = [unitArea](int row, const TAreas& a) {
    if (unitArea <= 0.001) return;
    const double all = a.PorPuda + a.Bzl + a.Jine + a.Ost;
    ExcelSetFormulaNumber(row, 8, static_cast<double>(rtl::RoundHalfEven(all / unitArea * 10000)) / 100);
  };
  constexpr ExcelBorderWeight kFrame{3};
  // The line above a framed row is drawn as the bottom border of the row before it.
  auto frame = [kFrame](int row) {
    ExcelSolidBottomBorder(row - 1, 1, kFrame, 8);
    ExcelSolidBottomBorder(row, 1, kFrame, 8);
  };
  int r = 5;
  for (const TKind& kind : kKinds) {
    std::unique_ptr<TPlochyOchrPrirMN> selection = areas.SelectKind(kind.Code);
    const std::vector<TPlochyOchrPrir*> rows = ElementsOf<TPlochyOchrPrir>(selection.get());
    if (rows.empty()) continue;
    frame(r);
    ExcelSetFormula(r, 2, kind.SumHeading);
    ExcelSetCellFont(r, 2, 1, 200, "Arial", 10, "Tučné");
    ++r;
    TAreas area, total;
    // Remembers whether this kind has had an area total yet, which decides about one after the
    // last row.
    bool areaTotalWritten = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      const TPlochyOchrPrir& row = *rows[i];
      ExcelSetFormula(r, 1, std::to_string(row.SpecOchr));
      ExcelSetFormula(r, 2, kind.Zoned ? ZoneText(row.OchrJmeno, row.Zona) : ShortName(row.OchrJmeno));
      const TAreas a = TAreas::Of(row);
      a.Write(r, 3);
      share(r, a);
      area.Add(a);
      total.Add(a);
      ++r;
      // Kinds without zones have a single level of lines, so their area sum is not written.
      if (!kind.Zoned) continue;
      const bool last = i + 1 == rows.size();
      // An area total follows when the next row has another SpecOchr. After the last row it is
      // written only if an earlier area had one: SpecOchr 1, 1, 2 gives totals after the second
      // and third rows, while 1, 1 gives none, as it would repeat the kind total. Testing last
      // first keeps i + 1 within the rows.
      if ((!last && rows[i + 1]->SpecOchr != row.SpecOchr) || (last && areaTotalWritten)) {
        frame(r);
        ExcelSetFormula(r, 2, std::string("Celkem ") + kind.Code + " " + ShortName(row.OchrJmeno) + ":");
        area.Write(r, 3);
        share(r, area);
        area = TAreas{};
        areaTotalWritten = true;
        ++r;
      }
    }
    frame(r);
    ExcelSetFormula(r, 2, kind.SumKindTotal);
    total.Write(r, 3);
    share(r, total);
    ++r;
  }
}

void RegisterProtectionWorkbooks() {
  RegisterSummaryWorkbookLayout(2, WriteSkOchrPrir);
  RegisterSummaryWorkbookLayout(3, WriteOchrPrSum);
}

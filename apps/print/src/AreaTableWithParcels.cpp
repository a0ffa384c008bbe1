/*
 * Writes an Excel workbook that sets the parcels of each stand beside its areas.
 * AreaTableWithParcels loads the chosen overlay table, sorts and merges its rows and hands them to
 * WriteAreaTableWithParcels, which compares each row with the one before to find where a stand or
 * division ends. TParcelSheet keeps the position in the sheet, the loaded division and the running
 * totals. A stand's own figures are written when its block ends, because only then is the number
 * of its lines known.
 */
#include "folimark/AreaTableWithParcels.h"

#include <algorithm>
#include <memory>

#include "db/Table.h"
#include "folimark/AreaTable.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/OutputFolders.h"
#include "rtl/Text.h"
#include "statistics/ExcelHelper.h"
#include "statistics/ParcelyDlePorSkupinMN.h"
#include "statistics/SummarySet.h"
#include "store/AreaTableMerge.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "unit/LesniCelek.h"

namespace {

// Rows 9 and 16 of the template are patterns: one line of a block, and a total that takes rows 16
// and 17. Output starts below row 30, and rows 8 to 30 are deleted at the end, which moves the
// first written row from 31 to 8.
constexpr int kBlockPattern = 9;
constexpr int kTotalPattern = 16;
constexpr int kLastPattern = 30;
constexpr int kColumns = 19;
constexpr double kLineHeight = 12.75;

// A register number, with "/" and its sub-number when that is not 0; empty
// for the number 0.
std::string ParcelNumber(const std::string& number, const std::string& sub) {
  // "12" with "3" gives "12/3", "12" with "0" gives "12", and "0" gives an empty text whatever the
  // sub-number is.
  if (rtl::Trim(number) == "0" || rtl::Trim(number).empty()) return {};
  std::string text = rtl::Trim(number);
  const std::string s = rtl::Trim(sub);
  if (!s.empty() && s != "0") text += "/" + s;
  return text;
}

std::string CodeAndCadastreName(int32_t code) {
  std::string name;
  LookupTableValue(CodeListTable(ProgramCiselnik(), "tb_KU6a"), "Kod", std::to_string(code), name, false, "POPIS");
  return std::to_string(code) + " " + name;
}

// Compares the texts exactly as stored, without trimming. A null division or a stand that is not
// found gives nullptr.
TPorost* FindStand(TOddeleni* division, const std::string& dil, const std::string& por) {
  if (!division) return nullptr;
  for (TDilec* compartment : ElementsOf<TDilec>(division->GetDilecMN())) {
    if (compartment->DIL != dil) continue;
    for (TPorost* stand : ElementsOf<TPorost>(compartment->GetPorostMN()))
      if (stand->POR == por) return stand;
  }
  return nullptr;
}

// The unstocked area of a stand or division: its stand and unstocked area
// less its stand area.
double UnstockedArea(TLesniSlozenyPrvek* element) {
  return RoundTo2Decimals(element->GetPlochaPorostuABezlesi() - GetPOR_P(element));
}

// The sheet being written: the last row written, the current stand block,
// the loaded division and the unit totals.
class TParcelSheet {
 public:
  explicit TParcelSheet(TOvr98& ovr) : ovr_(ovr) {}
  // The sheet owns the loaded division. Replacing it in SetDivision deletes the old one, so stands
  // taken from it must not be kept beyond that.
  ~TParcelSheet() { delete division_; }

  int LastRow = kLastPattern;
  // First row of the current stand block; its start value is the row that the very first appended
  // line gets.
  int BlockFirst = kLastPattern + 1;
  // Lines in the current block, raised by whoever appends one; FinishStandBlock relies on it to
  // see how many are lacking.
  int ParcelLines = 0;
  // Unit totals by their column number, gathered from the divisions as their total lines are
  // written.
  double Unit10 = 0, Unit12 = 0, Unit16 = 0, Unit18 = 0;

  // The division of that number, loaded; nullptr (with a message) when the
  // data lack it.
  TOddeleni* LoadDivision(int32_t odd) {
    // The result belongs to the caller until SetDivision takes it over.
    TOddeleni* division = nullptr;
    NajdiANactiOddeleni_DB98(std::to_string(odd), division, ovr_, true);
    if (!division) TellRefused("Oddělení " + std::to_string(odd) + " není v databázi.");
    return division;
  }
  void SetDivision(TOddeleni* division) {
    delete division_;
    division_ = division;
  }

  void AppendBlockLine() {
    double height = 0;
    ++LastRow;
    ExcelCopyRows(kBlockPattern, kBlockPattern, LastRow, true, height);
  }
  // A new block at a new line, with a continuous border under the line above.
  void StartBlock() {
    AppendBlockLine();
    // The border is set after the new line is appended, so the line above is LastRow - 1, which
    // after a division total is the second row of that total.
    ExcelSolidBottomBorder(LastRow - 1, 1, ExcelBorderWeight{3}, kColumns);
    BlockFirst = LastRow;
    ParcelLines = 1;
  }
  // Has to run while division_ is still the one the block belongs to. If the stand is not found
  // there, the block keeps its parcel lines without figures.
  void FinishStandBlock(const TParcelyDlePorSkupin& p) {
    TPorost* stand = FindStand(division_, p.NDil, p.NPor);
    if (!stand) return;
    // The block must be as long as the longest of the three land lists: with 2 parcels and 4
    // pieces of unstocked land, two more lines are appended.
    const int lines = stand->GetNejvyssiPocetzBzlJPOst();
    while (ParcelLines < lines) {
      AppendBlockLine();
      ++ParcelLines;
    }
    const int r = BlockFirst;
    const double porP = GetPOR_P(stand);
    ExcelSetNumber(r, 6, false, division_->ODD);
    ExcelSetText(r, 7, stand->OwnerDilec() ? stand->OwnerDilec()->DIL : p.NDil);
    ExcelSetText(r, 8, stand->POR);
    ExcelSetText(r, 9, AreaTableCategories(stand));
    ExcelSetNumber(r, 10, false, porP);
    ExcelSetNumber(r, 14, false, RoundTo2Decimals(porP + UnstockedArea(stand)));
    ExcelSetNumber(r, 18, false, stand->GetPlochaPUPFL());
    const auto bare = ElementsOf<TBezlesi>(stand->GetBezlesiMN());
    const auto other = ElementsOf<TJinyPozemek>(stand->GetJinyPozemekMN());
    const auto outside = ElementsOf<TOstatni>(stand->GetOstatniMN());
    // The three lists run side by side, the k-th piece of each in the same row; a shorter list
    // leaves its cells untouched. The rows exist because the block was extended above.
    for (int k = 0; k < lines; ++k) {
      const int row = r + k;
      double total = 0;
      if (k < static_cast<int>(bare.size())) {
        ExcelSetNumber(row, 11, false, bare[k]->BZL);
        ExcelSetNumber(row, 12, false, bare[k]->Plocha);
        ExcelSetText(row, 13, bare[k]->BZL_VYUZ);
        const int length = static_cast<int>(bare[k]->BZL_VYUZ.size());
        // Raises the row for a long text, taking 10 characters to a line: 25 characters give 25 /
        // 10 + 1 = 3 lines, or 38.25 in height. The wider column 17 below counts 16 to a line.
        if (length > 10) ExcelSetRowHeight(row, true, total, ExcelNewHeight{kLineHeight * (length / 10 + 1)},
                                           ExcelOldHeight{kLineHeight});
      }
      if (k < static_cast<int>(other.size())) {
        ExcelSetNumber(row, 15, false, other[k]->JP);
        ExcelSetNumber(row, 16, false, other[k]->Plocha);
        ExcelSetText(row, 17, other[k]->JP_VYUZ);
        const int length = static_cast<int>(other[k]->JP_VYUZ.size());
        if (length > 16) ExcelSetRowHeight(row, true, total, ExcelNewHeight{kLineHeight * (length / 16 + 1)},
                                           ExcelOldHeight{kLineHeight});
      }
      if (k < static_cast<int>(outside.size())) ExcelSetNumber(row, 19, false, outside[k]->OP);
    }
  }
  // A total line (two rows) with the loaded division's total, added to the
  // unit's totals.
  void AppendDivisionTotal() {
    double height = 0;
    const int r = LastRow + 1;
    ExcelCopyRows(kTotalPattern, kTotalPattern + 1, r, true, height);
    // The total takes two rows, so the next block begins below both. Without a division the copied
    // pattern stays unfilled.
    LastRow += 2;
    if (!division_) return;
    const double porP = GetPOR_P(division_);
    const double unstocked = UnstockedArea(division_);
    const double pupfl = division_->GetPlochaPUPFL();
    // Other land is what remains of the total: 100.00 less 90.00 wooded and 6.00 unstocked leaves
    // 4.00.
    const double other = RoundTo2Decimals(pupfl - porP - unstocked);
    ExcelSetNumber(r, 6, false, division_->ODD);
    ExcelSetNumber(r, 10, false, porP);
    ExcelSetNumber(r, 12, false, unstocked);
    ExcelSetNumber(r, 14, false, RoundTo2Decimals(porP + unstocked));
    ExcelSetNumber(r, 16, false, other);
    ExcelSetNumber(r, 18, false, pupfl);
    AccumulateArea(Unit10, porP);
    AccumulateArea(Unit12, unstocked);
    AccumulateArea(Unit16, other);
    AccumulateArea(Unit18, pupfl);
  }
  void AppendUnitTotal() {
    double height = 0;
    const int r = LastRow + 1;
    ExcelCopyRows(kTotalPattern, kTotalPattern + 1, r, true, height);
    LastRow += 2;
    ExcelSetText(r, 1, "Celkem za LHC");
    // The total line is copied from the same pattern as that of a division, so the division's cell
    // is emptied here.
    ExcelSetText(r, 6, "");
    ExcelSetNumber(r, 10, false, Unit10);
    ExcelSetNumber(r, 12, false, Unit12);
    ExcelSetNumber(r, 14, false, RoundTo2Decimals(Unit10 + Unit12));
    ExcelSetNumber(r, 16, false, Unit16);
    ExcelSetNumber(r, 18, false, Unit18);
  }

 private:
  TOvr98& ovr_;
  TOddeleni* division_ = nullptr;
};

// A stand is known by all three keys together, since its own number can occur again in another
// compartment.
bool SameStand(const TParcelyDlePorSkupin& a, const TParcelyDlePorSkupin& b) {
  return a.NOdd == b.NOdd && a.NDil == b.NDil && a.NPor == b.NPor;
}

}  // namespace

void WriteAreaTableWithParcels(TLesniCelek& unit, TParcelyDlePorSkupinMN& parcels) {
  // The rows of a stand, and of a division, have to stand together: blocks and totals are closed
  // as soon as the next row differs.
  const std::vector<TParcelyDlePorSkupin*> rows = ElementsOf<TParcelyDlePorSkupin>(&parcels);
  if (rows.empty()) return;
  TOvr98& ovr = *unit.GetOvr98();
  const std::string dataDir = ovr.DataDirectory();
  const std::string folder = rtl::OutputFolder(dataDir, "vypocty");
  if (folder.empty()) return;
  ExcelOpenWorkbook(ExcelTemplateName("sablonyKnih", "PlochTab"), true);
  ExcelSaveToVypocty(dataDir, "zzz");
  unit.LoadLHCFromOvr98();
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  TParcelSheet sheet(ovr);
  if (TLHC* lhc = unit.GetLHC()) {
    ExcelSetText(3, 1, std::to_string(lhc->LHC_KOD) + " " + lhc->LHC_NAZ);
    ExcelSetText(3, 12, "Platnost:" + lhc->LHP_OD + "  - " + lhc->LHP_DO);
  }
  // P is the row written before; the rows of a division the data lack are
  // skipped.
  const TParcelyDlePorSkupin* p = nullptr;
  int32_t missing = 0;
  for (TParcelyDlePorSkupin* row : rows) {
    const TParcelyDlePorSkupin& r = *row;
    // The remaining rows of a missing division are skipped without loading it again, so it is
    // reported once. The value 0 means that none is missing.
    if (missing != 0 && r.NOdd == missing) continue;
    if (!p || r.NOdd != p->NOdd) {
      // Loaded before the old block is closed but handed to the sheet only afterwards, because
      // FinishStandBlock and AppendDivisionTotal still need the old division. If loading fails, p
      // stays as it was and the open block is closed at the next division found or after the loop.
      TOddeleni* division = sheet.LoadDivision(r.NOdd);
      if (!division) {
        missing = r.NOdd;
        continue;
      }
      if (p) {
        sheet.FinishStandBlock(*p);
        sheet.AppendDivisionTotal();
        sheet.StartBlock();
      } else {
        // The very first line needs no border above and no finished block; BlockFirst already
        // points to it.
        sheet.AppendBlockLine();
        sheet.ParcelLines = 1;
      }
      sheet.SetDivision(division);
    } else if (p && !SameStand(r, *p)) {
      sheet.FinishStandBlock(*p);
      sheet.StartBlock();
    } else {
      sheet.AppendBlockLine();
      ++sheet.ParcelLines;
    }
    const int line = sheet.LastRow;
    // The cadastre is named only where it changes or a new stand begins.
    if (!p || r.NKU_KOD != p->NKU_KOD || !SameStand(r, *p)) ExcelSetText(line, 1, CodeAndCadastreName(r.NKU_KOD));
    ExcelSetText(line, 2, ParcelNumber(r.NPARCIS, r.NPARPOD));
    ExcelSetText(line, 3, ParcelNumber(r.NPKCIS, r.NPKPOD));
    ExcelSetNumber(line, 4, false, r.NPARVYM);
    ExcelSetText(line, 5, r.NDRUH_POZ);
    p = row;
  }
  // No row was written because no division could be loaded, so the workbook is closed and nothing
  // is saved as PlochTab.xls.
  if (!p) {
    ExcelCloseAllWorkbooks();
    return;
  }
  // The last block and division have no following row that would close them, so it is done here,
  // before the unit total that needs their sums.
  sheet.FinishStandBlock(*p);
  sheet.AppendDivisionTotal();
  sheet.AppendUnitTotal();
  int row = 0;
  // Must come after all writing: the patterns are copied from these rows, and the deletion shifts
  // the row numbers the sheet counts with.
  ExcelDeleteRows(8, kLastPattern, row);
  refused.Finish();  // the divisions the data lack, told before the workbook is shown
  ExcelSaveAs(folder + "\\PlochTab.xls");
  ExcelShowCurrentWorkbook();
}

void AreaTableWithParcels(TLesniCelek& unit, TStatusControl* progress) {
  // Checked before the user is asked for a table, so that no choice is made in vain when there is
  // no output folder.
  if (rtl::OutputFolder(unit.GetOvr98()->DataDirectory(), "vypocty").empty()) return;
  const std::string path = LocateParcelOverlayTable();
  if (path.empty()) return;
  if (!rtl::FileExists(path)) {
    rtl::ShowMessage("Vybraná tabulka \"" + rtl::ShownPath(path) + "\" neexistuje.");
    return;
  }
  auto parcels = std::make_unique<TParcelyDlePorSkupinMN>();
  {
    db::TTable table;
    table.SetTableName(path);
    table.Open();
    parcels->LoadFromTable(table, progress);
    table.Close();
  }
  // The writer only compares neighbouring rows, so the order is set here before the parcels are
  // merged.
  parcels->SortByProperty("OddDilPorPsKuParcMinus", true);
  std::unique_ptr<TParcelyDlePorSkupinMN> merged = parcels->MergeByParcel();
  // Tested on the merged list, since WriteAreaTableWithParcels returns without a message when it
  // gets no rows.
  if (merged->GetPocetPrvku() == 0) {
    rtl::ShowMessage("Vybraná tabulka \"" + rtl::ShownPath(path) + "\" neobsahuje žádné parcely.");
    return;
  }
  WriteAreaTableWithParcels(unit, *merged);
}

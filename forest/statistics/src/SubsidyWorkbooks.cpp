/*
 * Fills the subsidy workbooks with storeys from a Silvarex98 store: Zachov_HS, one MZD_Silvenka
 * workbook for each of four kinds, and one more with the four kinds below each other. For each of
 * these, Pass reads the divisions anew, cuts them down with a selection filter and writes the
 * storeys that are left. Parcel numbers come from a table loaded beforehand and looked up by
 * group. The column writers differ by workbook type, while the row counter belongs to the caller,
 * which lets several passes continue on one sheet.
 */
#include "statistics/SubsidyWorkbooks.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "statistics/ExcelHelper.h"
#include "statistics/ReportWorkbooks.h"
#include "statistics/SummarySet.h"
#include "store/StoreDialogs.h"
#include "steps/SelectionFilters.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"

// Replaces what was loaded before. The whole table is read into memory and closed, then sorted and
// grouped.
void TSubsidyParcels::Load(const std::string& path) {
  byGroup_.clear();
  db::TTable table;
  table.SetTableName(path);
  table.TableType = db::ttDBase;
  table.Open();
  struct TRow {
    TKey Key;
    std::string Parcis, Parpod;
  };
  std::vector<TRow> rows;
  for (table.First(); !table.Eof(); table.Next())
    rows.push_back({{table.FieldByName("ODDELENI").AsInteger(), table.FieldByName("DILEC").AsString(),
                     table.FieldByName("POROST").AsString(), table.FieldByName("SKUPINA").AsString()},
                    table.FieldByName("PARCIS").AsString(),
                    table.FieldByName("PARPOD").AsString()});
  table.Close();
  // Brings equal parcels of a group next to each other, which the comparison with the previous row
  // depends on: 12/1, 12/2, 12/1 becomes 12/1, 12/2. Parcel numbers are compared as text, so "10"
  // comes before "9".
  std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) {
    return std::tie(a.Key, a.Parcis, a.Parpod) < std::tie(b.Key, b.Parcis, b.Parpod);
  });
  const TRow* previous = nullptr;
  for (const TRow& r : rows) {
    // A parcel repeated within its group is listed once.
    if (!(previous && previous->Key == r.Key && previous->Parcis == r.Parcis && previous->Parpod == r.Parpod))
      byGroup_[r.Key].push_back(r.Parcis + "/" + r.Parpod);
    // Points into `rows`, which must not grow or be reordered during this loop.
    previous = &r;
  }
}

// Spaces are removed from the asked group code, so "4 a" finds the table's "4a". Returns null for
// a group without parcels; otherwise the pointer holds until the next Load.
const std::vector<std::string>* TSubsidyParcels::Find(int32_t division, const std::string& compartment,
                                                      const std::string& stand, const std::string& groupCode) const {
  auto it = byGroup_.find(TKey{division, compartment, stand, RemoveSpaces(groupCode)});
  return it == byGroup_.end() ? nullptr : &it->second;
}

namespace {

constexpr int kFirstRow = 5;
constexpr int kParcelColumn = 7;

// A storey with the elements above it.
struct TStoreyAt {
  TOddeleni& Odd;
  TDilec& Dil;
  TPorost& Por;
  TPorostniSkupina& Psk;
  TEtaz& Et;
};
using TWriteStorey = std::function<void(int row, const TStoreyAt&)>;

// Steps 2 and 3 of a pass: every division filtered and its storeys written
// from `row` on, each followed by its group's parcels on the first storey.
void Pass(TLesniCelek& unit, const TSubsidyParcels* parcels, const std::function<void(TOddeleni&)>& filter,
          const TWriteStorey& write, const std::function<std::string(int32_t)>& progress, int& row) {
  // `row` is a reference: on return it is the next free row, where a further pass can go on.
  ForEachDivision98(unit, [&](TOddeleni& odd) {
    // Must run before the walk, which then sees only what the filter has left in the division.
    filter(odd);
    for (TDilec* dil : ElementsOf<TDilec>(odd.GetDilecMN()))
      for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
        for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
          const std::vector<std::string>* list = parcels ? parcels->Find(odd.ODD, dil->DIL, por->POR, psk->PSK) : nullptr;
          for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
            write(row, TStoreyAt{odd, *dil, *por, *psk, *et});
            if (list) {
              // The first parcel shares the storey's row and each further one takes a new row.
              // Three parcels for a storey on row 5 fill rows 5 to 7, and the next storey starts
              // on row 8.
              for (size_t i = 0; i < list->size(); ++i) {
                if (i > 0) ++row;
                ExcelSetText(row, kParcelColumn, (*list)[i]);
              }
              list = nullptr;  // the later storeys of the group list none
            }
            ++row;
          }
        }
    ShowStatusText(progress(odd.ODD), unit.ProgressEdit);
  });
}

// Columns 1-4 and 6, which both kinds share.
void WriteGroup(int row, const TStoreyAt& at) {
  ExcelSetText(row, 1, std::to_string(at.Odd.ODD));
  ExcelSetText(row, 2, at.Dil.DIL);
  ExcelSetText(row, 3, at.Por.POR);
  ExcelSetText(row, 4, at.Psk.PSK);
  ExcelSetText(row, 6, std::to_string(at.Psk.KU_KOD) + " - " + at.Psk.GetNazevKatastru());
}

// `years` is captured by value, because the returned function is used after this one has ended.
TWriteStorey ZachovHsColumns(int32_t years) {
  return [years](int row, const TStoreyAt& at) {
    WriteGroup(row, at);
    TPorostniSkupina& psk = at.Psk;
    TEtaz& et = at.Et;
    ExcelSetNumber(row, 5, false, psk.GetPlocha());
    ExcelSetText(row, 8, et.ETAZ);
    ExcelSetNumber(row, 9, false, et.ETAZ_PP);
    ExcelSetText(row, 10, std::to_string(et.HS));
    ExcelSetText(row, 11, std::to_string(et.VEK + years));
    // The age is carried forward by the given years: 80 with 5 years is written as 85.
    ExcelSetText(row, 12, std::to_string(et.OBMYTI));
    ExcelSetText(row, 13, std::to_string(et.OBN_DOBA));
  };
}

TWriteStorey MzdColumns(int32_t years) {
  return [years](int row, const TStoreyAt& at) {
    WriteGroup(row, at);
    TPorostniSkupina& psk = at.Psk;
    TEtaz& et = at.Et;
    // Written as text with two decimals, whereas ZachovHsColumns writes the same area as a number.
    ExcelSetText(row, 5, rtl::FloatToStrF(psk.GetPlocha(), 15, 2, rtl::DecimalSeparator()));
    ExcelSetText(row, 8, et.ETAZ);
    ExcelSetNumber(row, 9, false, et.ETAZ_PP);
    ExcelSetText(row, 10, std::to_string(et.VEK + years));
    ExcelSetText(row, 11, std::to_string(et.ZAKM));
    ExcelSetText(row, 12, std::to_string(et.HS));
    TDrevinaMN* species = et.GetDrevinaMN();
    // A storey without species leaves columns 13 and 18 unwritten.
    if (species && species->GetCount() > 0) {
      const std::string largest = et.GetDrevinaSMaxZast();
      ExcelSetText(row, 13, largest);
      // Looks up the entry of the species named in column 13 to get its share. The search stops at
      // the first match, so a second entry with the same code does not overwrite it.
      for (TDrevina* dr : ElementsOf<TDrevina>(species))
        if (dr->GetDR_ZKR() == largest) {
          ExcelSetText(row, 18, std::to_string(dr->ZAST));
          break;
        }
    }
    ExcelSetText(row, 14, std::to_string(PrebytekMZD(et)));
    ExcelSetText(row, 15, psk.GetSLT());
    ExcelSetText(row, 16, psk.LT);
    ExcelSetText(row, 17, std::to_string(PozadovaneMZD(et)));
  };
}

void OpenSubsidyTemplate(TLesniCelek& unit, const char* templateName) {
  // Opens each subsidy workbook as a first one, so workbooks still open from the step before are
  // closed.
  OpenReportTemplate(unit.GetZdrojNazev(), templateName, true);
}

}  // namespace

// A cancelled choice becomes an empty path, which the other overload takes as working without
// parcels.
bool WriteSubsidyWorkbooks(TLesniCelek& unit, int32_t Years) {
  std::string path;
  SelectFile("C:\\", "Vyber tabulku P0333.dbf pro doplnění parcel", "*.*", path, false);
  if (path == NothingChosen) path.clear();
  return WriteSubsidyWorkbooks(unit, Years, path);
}

bool WriteSubsidyWorkbooks(TLesniCelek& unit, int32_t Years, const std::string& parcelTable) {
  // Stays null if no table was chosen or the file does not exist. The workbooks are still written,
  // with the parcel column left unfilled.
  std::unique_ptr<TSubsidyParcels> parcels;
  if (parcelTable.empty()) {
    rtl::ShowMessage("Tabulka parcel nebyla vybrána.  Čísla parcel nebudou doplněna");
  } else if (!rtl::FileExists(rtl::LocalPath(parcelTable))) {
    rtl::ShowMessage("Tabulka \"" + rtl::ShownPath(parcelTable) + "\" neexistuje.  Čísla parcel nebudou doplněna");
  } else {
    parcels = std::make_unique<TSubsidyParcels>();
    parcels->Load(parcelTable);
  }
  const std::string dataDir = unit.GetZdrojNazev();
  bool all = MakeReportWorkbook("Zachov_HS.xls", [&] {
    OpenSubsidyTemplate(unit, "Zachov_HS");
    int row = kFirstRow;
    Pass(
        unit, parcels.get(), [&](TOddeleni& odd) { VyberObnovu(odd, Years); }, ZachovHsColumns(Years),
        [](int32_t odd) { return "Zpracovávám oddělení " + std::to_string(odd) + " do vlad.nařízení - Zachov_HS "; },
        row);
    SaveReportWorkbook(dataDir, "Zachov_HS.xls");
  });
  // Each kind has its own workbook, so the row counter starts again at the first data row.
  for (int32_t kind = 1; kind <= 4; ++kind) {
    const std::string output = "MZD_Silvenka" + std::to_string(kind) + ".xls";
    OpenSubsidyTemplate(unit, "MZD_Silvenka");
    int row = kFirstRow;
    Pass(
        unit, parcels.get(), [&](TOddeleni& odd) { VyberDleMZD(odd, kind, Years); }, MzdColumns(Years),
        [&](int32_t odd) { return "Odděl." + std::to_string(odd) + " do vlad.naříz. - " + output; }, row);
    SaveReportWorkbook(dataDir, output);
  }
  OpenSubsidyTemplate(unit, "MZD_Silvenka");
  // Declared outside the loop so that each kind continues below the one before. The divisions are
  // read again for every kind, because the filter has already cut down those of the previous pass.
  int row = kFirstRow;
  for (int32_t kind = 1; kind <= 4; ++kind)
    Pass(
        unit, parcels.get(), [&](TOddeleni& odd) { VyberDleMZD(odd, kind, Years); }, MzdColumns(Years),
        [](int32_t odd) { return "Zpracovávám oddělení " + std::to_string(odd) + " do MZD_SilvenkaVse.xls"; }, row);
  SaveReportWorkbook(dataDir, "MZD_SilvenkaVse.xls");
  return all;
}

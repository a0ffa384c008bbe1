/*
 * Carries stand groups from an area table into the compartments of a division, and lets the user
 * find two tables on disk. The merge keeps one query object for the whole division, rebinds it for
 * each compartment and passes what it finds to MergeStandGroups. The two locating functions differ
 * only in settings file, texts and key; LocateTable stores the chosen path under that key, so the
 * next search starts in the same folder.
 */
#include "store/AreaTableMerge.h"

#include "db/Query.h"
#include "db/SqlNames.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/StoreDialogs.h"

namespace {

// Opens the rows of one division and compartment under the column `column`;
// the compartment designation is a parameter, whatever characters it holds.
void OpenAreaRows(db::TQuery& q, const std::string& file, int32_t odd, const std::string& dil,
                  const std::string& column) {
  // One query serves several openings, so the previous text and parameter must go first.
  q.Close();
  q.SQL.Clear();
  q.Params.Clear();
  q.SQL.Add("select * from " + db::SqlLiteral(file));
  q.SQL.Add("where ODDELENI=" + std::to_string(odd) + "and " + column + "=:DIL");
  q.SQL.Add("order by SKUPINA");
  q.ParamByName("DIL").SetAsString(dil);
  q.Open();
}

// The file-search window over a settings key; see the header.
std::string LocateTable(const std::string& settingsFile, const std::string& caption, const std::string& mask,
                        const std::string& key, const std::string& resultName) {
  rtl::TIniFile ini(settingsFile);
  std::string stored = ini.ReadString("DATABASE", key, "C:\\");
  std::string folder = rtl::ExtractFilePath(stored);
  // A missing key, or a folder removed since, starts the search at the drive root.
  if (folder.empty() || !rtl::DirectoryExists(folder)) folder = "C:\\";
  TFileSearchRequest request;
  request.Caption = caption;
  request.Mask = mask;
  request.Directory = folder;
  TFileSearchResult result = StoreDialogs().SearchFiles(request);
  // Cancelling leaves the stored path as it was and returns an empty string.
  if (!result.Confirmed) return {};
  std::string path = result.Directory + "\\" + resultName;
  ini.WriteString("DATABASE", key, path);
  return path;
}

}  // namespace

void SlucSkupinyDleTabulkyPloch(const std::string& areaTableFile, TOddeleni* oddeleni) {
  if (!oddeleni) return;
  db::TQuery q;
  for (TElement* e : oddeleni->GetDilecMN()->Prvky()) {
    auto* dilec = static_cast<TDilec*>(e);
    OpenAreaRows(q, areaTableFile, oddeleni->ODD, dilec->DIL, "POROST");
    // Rows are looked for by POROST first; DILEC is tried only when that finds none.
    if (q.IsEmpty()) OpenAreaRows(q, areaTableFile, oddeleni->ODD, dilec->DIL, "DILEC");
    for (q.First(); !q.Eof(); q.Next()) dilec->MergeStandGroups(q.FieldByName("SKUPINA").AsString(), false);
    q.Close();
  }
}

std::string LocateNavratTable() {
  std::string settings = rtl::FileExists("C:\\pqm\\rdz.ini") ? "C:\\pqm\\rdz.ini" : AppFolder() + "rdz.ini";
  return LocateTable(settings, "Vyhledej databázi návraty .", "Navrat.DBF", "NAVRAT", "navrat.DBF");
}

std::string LocateParcelOverlayTable() {
  return LocateTable(AppFolder() + "rdz.ini", "Vyhledej databázi prekryvu parcel .", "P0333.DBF", "PrekryvParcel",
                     "P0333.DBF");
}

// Finding and opening the GIS area tables of a division; see the header.
// Designations go into the statements as bound parameters, and the table's
// path between apostrophes with its own apostrophes doubled.
#include "unit/LuvenaNacti.h"

#include <cmath>
#include <functional>

#include "db/Query.h"
#include "db/SqlNames.h"
#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/StoreDialogs.h"
#include "ui/StdCtrls.h"
#include "unit/DotazF1.h"

namespace {

const char* const kLuvenaUnit = "LuvenaNacti";

std::string Quoted(const std::string& path) { return db::SqlLiteral(path); }

// The folder part of a remembered path: the text before its last separator,
// the whole text when it holds none.
std::string FolderOfRemembered(const std::string& value) {
  // Either separator counts, so "D:\Data\P0110.dbf" gives "D:\Data". Attempt stores the full path
  // of a table under LUVENA, which is why the file name has to come off here.
  const size_t at = value.find_last_of("\\/");
  return at == std::string::npos ? value : value.substr(0, at);
}

// The default of LUVENA for a search of `table`.
std::string LuvenaDefault(const std::string& table) { return table == "P0135" ? "C:\\Pqm" : "C:\\"; }

// The folder a search starts in: the one LUVENA remembers, "C:\" when it is not there.
std::string RememberedFolder(const std::string& table) {
  // The setting is read afresh on each call, so a path stored by one attempt guides the next. Both
  // tables share the one LUVENA entry: a search for P0110 also moves the folder where a search for
  // P0135 starts.
  std::string folder =
      FolderOfRemembered(rtl::TIniFile(LuvenaSettingsFile()).ReadString("DATABASE", "LUVENA", LuvenaDefault(table)));
  if (folder.empty() || !rtl::DirectoryExists(folder)) folder = "C:\\";
  return folder;
}

}  // namespace

// What differs between the two tables' searches.
struct tLuvenaNacti::TSearch {
  int32_t Odd = 0;
  std::string Table;         // "P0110" or "P0135"
  // Borrowed from the tLuvenaNacti object that runs the search; not owned here.
  db::TQuery* Query = nullptr;
  // VyhledejP0135 relies on this default; VyhledejP0110 sets it from its Scope.
  bool WholeDivision = true;  // the filter takes every row of the division
  // Writes the filter line and binds its values.
  std::function<void(db::TQuery&)> Filter;
};

// The name is appended directly, so AppFolder() has to end with a separator.
std::string LuvenaSettingsFile() { return AppFolder() + "Rdz.ini"; }

// Builds the same confirmed result, with a folder and no files, that Attempt uses when it shows no
// dialog. It therefore names the table a silent search would try first, without opening it.
std::string LuvenaTableTried(const std::string& table) {
  TFileSearchResult remembered;
  remembered.Confirmed = true;
  remembered.Directory = RememberedFolder(table);
  return SearchedTableFile(remembered, table + ".dbf");
}

// The queries are published through their getters, so reading one of these properties by name
// creates its query if it does not exist yet.
const TClassInfo& tLuvenaNacti::StaticClass() {
  using T = tLuvenaNacti;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("tLuvenaNacti", &TOwnerEntity::StaticClass(), kLuvenaUnit)
          .read("Q_P0110", &T::GetQ_P0110)
          .read("Q_P0110BzlJineOst", &T::GetQ_P0110BzlJineOst)
          .read("Q_P0110BzlJineOstPoKatastrech", &T::GetQ_P0110BzlJineOstPoKatastrech)
          .read("Q_P0135", &T::GetQ_P0135)
          .read("Q_P0110ODD", &T::GetQ_P0110ODD)
          .field("AdresarLuveny", &T::AdresarLuveny);
  return info;
}

tLuvenaNacti::tLuvenaNacti() = default;
tLuvenaNacti::~tLuvenaNacti() = default;

// Creates the query on first request and hands out the same object afterwards. The member keeps
// ownership, so callers must not delete the result.
db::TQuery* tLuvenaNacti::Lazy(std::unique_ptr<db::TQuery>& query) {
  if (!query) query = std::make_unique<db::TQuery>();
  return query.get();
}

db::TQuery* tLuvenaNacti::GetQ_P0110() { return Lazy(qP0110_); }
db::TQuery* tLuvenaNacti::GetQ_P0110BzlJineOst() { return Lazy(qBzlJineOst_); }
db::TQuery* tLuvenaNacti::GetQ_P0110BzlJineOstPoKatastrech() { return Lazy(qPoKatastrech_); }
db::TQuery* tLuvenaNacti::GetQ_P0135() { return Lazy(qP0135_); }
db::TQuery* tLuvenaNacti::GetQ_P0110ODD() { return Lazy(qP0110ODD_); }

// One try at a table. The outcome is left in errorCode_ (0 good, 1 cannot be opened, 2 no area
// column, 3 no rows, 4 no CISLO) and in cancelled_, which is set here but not cleared, so Search
// resets it before each call.
void tLuvenaNacti::Attempt(const TSearch& search, bool showDialog) {
  errorCode_ = 0;
  TFileSearchRequest request;
  request.Caption = "Vyhledej " + search.Table + ".DBF ve které je oddělení " + std::to_string(search.Odd) + " .";
  request.Mask = search.Table + ".DBF";
  const std::string folder = RememberedFolder(search.Table);
  request.Directory = folder;
  // The table in the remembered folder, or the one the user chooses: a file
  // chosen or typed whole is taken as it is, a folder names its table.
  TFileSearchResult chosen;
  chosen.Confirmed = true;
  chosen.Directory = folder;
  if (showDialog) chosen = StoreDialogs().SearchFiles(request);
  // Leaving here keeps triedPath_ and the LUVENA setting as they were.
  if (!chosen.Confirmed || (chosen.Files.empty() && chosen.Directory.empty())) {
    cancelled_ = true;
    return;
  }
  triedPath_ = SearchedTableFile(chosen, search.Table + ".dbf");
  db::TQuery& q = *search.Query;
  // The query object is reused from one attempt to the next, so the text and parameters of the
  // previous one must go before new lines are added.
  q.Close();
  q.SQL.Clear();
  q.Params.Clear();
  q.SQL.Add("Select * from ");
  q.SQL.Add(Quoted(triedPath_));
  // The filter adds its "where" line, so it has to run after the table's path and before the
  // ordering.
  search.Filter(q);
  q.SQL.Add("ORDER BY DILEC,POROST,SKUPINA ;");
  // A hook, when set, may supply the rows of a whole division; with no hook, a narrower filter or
  // a null answer, the query is opened instead. When the hook answers, q keeps its text but stays
  // closed.
  db::TDataSet* rows = search.WholeDivision && RadkyOddeleni ? RadkyOddeleni(triedPath_, search.Odd) : nullptr;
  if (!rows) {
    try {
      q.Open();
    } catch (const std::exception&) {
      errorCode_ = 1;
      return;
    }
    rows = &q;
  }
  // Either area column is enough. Each later check overwrites the code of an earlier one, so an
  // empty result is reported as 3 even when columns are missing too.
  if (!rows->FindField("PLOCHA") && !rows->FindField("VYMERA")) errorCode_ = 2;
  if (!rows->FindField("CISLO")) errorCode_ = 4;
  rows->First();
  if (rows->Eof()) errorCode_ = 3;
  // Reached with codes 2 to 4 as well: a table that opened but did not fit is still remembered,
  // and the next dialog starts in its folder.
  rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "LUVENA", triedPath_);
}

// Repeats Attempt until a table fits or the user gives up. A first silent try that ends with code
// 3, for example, leads to the question, and a yes brings the next try with the file dialog. True
// means AdresarLuveny names the table found; after a false it keeps its former value.
bool tLuvenaNacti::Search(const TSearch& search, bool showDialog) {
  do {
    cancelled_ = false;
    Attempt(search, showDialog);
    if (cancelled_) break;
    if (errorCode_ == 0) {
      // Holds the full path of the file, not just its folder; the queries further down select from
      // it.
      AdresarLuveny = triedPath_;
      break;
    }
    showDialog = true;
    const std::string table = "tabulce výměr z Luveny \"" + triedPath_ + "\"";
    TdotazF1 dotaz(nullptr);
    dotaz.SetWidth(static_cast<int>(std::lround(dotaz.Width() * 1.4)));
    switch (errorCode_) {
      case 1: dotaz.Label1->SetCaption("Z tabulku výměr z Luveny \"" + triedPath_ + "\" nelze otevřít."); break;
      case 2: dotaz.Label1->SetCaption("V " + table + " chybí plocha."); break;
      case 3: dotaz.Label1->SetCaption("V " + table + " není oddělení " + std::to_string(search.Odd) + " ."); break;
      default: dotaz.Label1->SetCaption("V " + table + " chybí kolonka číslo plochy. "); break;
    }
    dotaz.Label2->SetCaption("Vyhledat jinou tabulku výměr?");
    dotaz.SetActiveControl(dotaz.OKBtn);
    dotaz.ShowModal();
    if (!dotaz.Odpoved) cancelled_ = true;
  } while (!cancelled_);
  return !cancelled_;
}

// Scope says how deep the filter goes: 0 the division, 1 adds DILEC, 2 adds POROST, 3 and above
// add SKUPINA as well. With Scope 1, Por and Skupina are ignored.
bool tLuvenaNacti::VyhledejP0110(int32_t Odd, const std::string& Dil, const std::string& Por,
                                 const std::string& Skupina, bool ShowDialog, uint8_t Scope) {
  TSearch search;
  search.Odd = Odd;
  search.Table = "P0110";
  search.Query = GetQ_P0110();
  search.WholeDivision = Scope == 0;
  const std::string odd = std::to_string(Odd);
  const std::string psk = RemoveSpaces(Skupina);
  // The filter captures the locals by reference. That holds because Search calls it and finishes
  // before this method returns.
  search.Filter = [&](db::TQuery& q) {
    switch (Scope) {
      case 0: q.SQL.Add("where (ODDELENI=" + odd + ")"); break;
      case 1: q.SQL.Add("where ((ODDELENI=" + odd + ")and(DILEC=:DIL))"); break;
      case 2: q.SQL.Add("where ((ODDELENI=" + odd + ")and(DILEC=:DIL)and(POROST=:POR))"); break;
      default: q.SQL.Add("where ((ODDELENI=" + odd + ")and(DILEC=:DIL)and(POROST=:POR)and(SKUPINA=:PSK))"); break;
    }
    // These conditions mirror the switch above, so a value is bound just when its placeholder is
    // in the text. A new scope needs both places changed.
    if (Scope >= 1) q.ParamByName("DIL").SetAsString(Dil);
    if (Scope >= 2) q.ParamByName("POR").SetAsString(Por);
    if (Scope >= 3) q.ParamByName("PSK").SetAsString(psk);
  };
  return Search(search, ShowDialog);
}

bool tLuvenaNacti::VyhledejP0135(int32_t Odd, bool ShowDialog) {
  TSearch search;
  search.Odd = Odd;
  search.Table = "P0135";
  search.Query = GetQ_P0135();
  search.Filter = [&](db::TQuery& q) { q.SQL.Add("where (ODDELENI=" + std::to_string(Odd) + ")"); };
  return Search(search, ShowDialog);
}

// Lists the distinct divisions of the table in AdresarLuveny, so a search must have succeeded
// first. A failure to open is shown to the user and leaves the query closed; the caller gets no
// exception.
void tLuvenaNacti::vyhledejQ_P0110ODD() {
  db::TQuery& q = *GetQ_P0110ODD();
  q.Close();
  q.SQL.Clear();
  q.Params.Clear();
  q.SQL.Add("select distinct ODDELENI  from ");
  q.SQL.Add(Quoted(AdresarLuveny));
  try {
    q.Open();
  } catch (const std::exception&) {
    q.Close();
    rtl::ShowMessage("Nemohu otevřít tabulku P0110ODD");
  }
}

// Reads from the table an earlier search left in AdresarLuveny. The four designations are bound
// exactly as passed, while VyhledejP0110 first removes the blanks from its group.
void tLuvenaNacti::VyhledejQ_P0110BzlJineOstPoKatastrech(const std::string& Odd, const std::string& Dil,
                                                           const std::string& Por, const std::string& Skupina) {
  db::TQuery& q = *GetQ_P0110BzlJineOstPoKatastrech();
  q.Close();
  q.SQL.Clear();
  q.Params.Clear();
  q.SQL.Add("Select * from ");
  q.SQL.Add(Quoted(AdresarLuveny));
  q.SQL.Add("where ((ODDELENI=:ODD)and(DILEC=:DIL)and(POROST=:POR)and(SKUPINA=:PSK))");
  q.SQL.Add("ORDER BY DILEC,POROST,SKUPINA ;");
  q.ParamByName("ODD").SetAsString(Odd);
  q.ParamByName("DIL").SetAsString(Dil);
  q.ParamByName("POR").SetAsString(Por);
  q.ParamByName("PSK").SetAsString(Skupina);
  try {
    q.Open();
  } catch (const std::exception&) {
    q.Close();
    rtl::ShowMessage("Nemohu otevřít tabulku \"");
  }
}

void RegisterLuvenaClasses() { RegisterElementClass(tLuvenaNacti::StaticClass()); }

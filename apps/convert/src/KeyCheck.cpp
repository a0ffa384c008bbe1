/*
 * Compares the row keys of an outside source, either old LHP files or PP.FST, with the keys held
 * in the plan database, and shows in two windows the rows that one side lacks. CheckKeysAgainstIdc
 * runs the steps in order: a reader fills TBKonTab, the unit is found in the database,
 * BuildSpeciesRowTable fills TBKonIDC, and CompareKeyTables walks both tables together into two
 * difference tables. The tables, data sources and windows belong to one TKeyCheck, which has to
 * live as long as its windows are open. The walk works only if both tables deliver their rows in
 * the order CompareKeys uses.
 */
#include "moventa/KeyCheck.h"

#include "MoventaModules.h"
#include "exchange/ExchangeColumns.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "exchange/StandardCodeLists.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "moventa/Lhp160Import.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "store/UnivStareLHP.h"
#include "ui/DBGrids.h"
#include "unit/LesniCelek.h"

using moventa::Progress;

namespace {

// CopyKey copies these by name, so both of its tables need all of them. CompareKeys repeats the
// list without ID; a new key column has to go into both places and into AppendKey.
const char* const kKeyFields[] = {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ID"};

void AppendKey(db::TTable& table, int32_t odd, const std::string& dil, const std::string& por,
               const std::string& psk, const std::string& etaz, const std::string& species, double id) {
  table.Append();
  table.FieldByName("ODD").SetAsInteger(odd);
  table.FieldByName("DIL").SetAsString(dil);
  table.FieldByName("POR").SetAsString(por);
  table.FieldByName("PSK").SetAsString(psk);
  table.FieldByName("ETAZ").SetAsString(etaz);
  table.FieldByName("DR_ZKR").SetAsString(species);
  table.FieldByName("ID").SetAsFloat(id);
  table.Post();
}

// Leaves the cursor of the table it reads where it was; the caller moves on with Next.
void CopyKey(db::TTable& from, db::TTable& to) {
  to.Append();
  for (const char* field : kKeyFields) to.FieldByName(field).SetValue(from.FieldByName(field).Value());
  to.Post();
}

// ODD as whole numbers, then the other key texts in the index's order; the
// row number is left out, so that rows of one key meet.
int CompareKeys(db::TTable& a, db::TTable& b) {
  // Numbers and texts sort differently: 9 comes before 10 here, while the text "10" would come
  // before "9" and upset the walk in CompareKeyTables.
  const int64_t oa = a.FieldByName("ODD").AsInteger(), ob = b.FieldByName("ODD").AsInteger();
  if (oa != ob) return oa < ob ? -1 : 1;
  // The first field that differs decides. The match is exact, so a space or another letter case
  // makes a different key; this is why the readers strip spaces from several fields before storing
  // them.
  for (const char* field : {"DIL", "POR", "PSK", "ETAZ", "DR_ZKR"}) {
    const int c = a.FieldByName(field).AsString().compare(b.FieldByName(field).AsString());
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

// An empty Folder stands for the application's own folder.
std::string KeyTablePath(const TKeyCheck& check, const char* name) {
  return rtl::IncludeTrailingPathDelimiter(check.Folder.empty() ? AppFolder() : check.Folder) + name;
}

// Kind 96: the keys of the chosen old files; the unit code of the first.
bool ReadOldFileKeys(TLesniCelek& unit, db::TTable& keys, std::string& code) {
  // Nothing chosen, or a name that is no regular file: the check ends (told, failed).
  const std::vector<std::string> files = ChooseLhp160Files();
  if (files.empty()) return false;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i];
    Progress(unit, "Před vytvořením tabulky \"" + path + "\"");
    TUnivStareLHP reader;
    reader.FileName = path;
    // Only key fields are used here, so the descriptions are not asked for.
    reader.ReadDescriptions = false;
    Progress(unit, "Před otevřením tabulky \"" + path + "\"");
    reader.Open();
    if (!reader.IsOpen()) {
      moventa::RoutineFailed();
      return false;
    }
    reader.First();
    if (i == 0) code = reader.D(2) + reader.D(3) + reader.D(4) + reader.D(5);
    // Numbering starts again at 1 in each file, so with several files ID repeats and tells the row
    // only within its own file.
    int row = 1;
    for (; !reader.Eof(); reader.Next(), ++row) {
      Progress(unit, "Kontrola starého LHP \"" + path + "\" " + reader.D(7) + reader.D(8) + " " + reader.D(16));
      // The old record gives one storey value, which fills both PSK and ETAZ below, while POR is
      // the fixed "a". A storey of "4" thus gives PSK "4" and ETAZ "4".
      const std::string storey = RemoveSpaces(NormalizeEtazNoZero(reader.D(16)));
      double share = 0;
      // The species enters the key only when field 18 is a number above zero. With "35" there,
      // field 23 is taken; with "0" or a text that is no number, DR_ZKR stays empty.
      const bool withSpecies = rtl::TryStrToFloat(RemoveSpaces(reader.D(18)), share) && share > 0;
      AppendKey(keys, DigitsToInt(reader.D(7)), reader.D(8), "a", storey, storey,
                withSpecies ? RemoveSpaces(reader.D(23)) : std::string(), row);
    }
  }
  return true;
}

// Kind 197: the keys of PP.FST; the unit code and plan start of its last record.
bool ReadStandardKeys(TLesniCelek& unit, db::TTable& keys, std::string& code, std::string& from) {
  std::string directory;
  if (!ChooseStandardDirectory(directory) || !rtl::DirectoryExists(directory)) {
    keys.Close();
    return false;
  }
  TPrenasecZeStandarduData pp(rtl::IncludeTrailingPathDelimiter(directory) + "PP.FST");
  int row = 1;
  // The end shows only after a read has been tried, so GetKonec is asked again before the row is
  // stored; the read that meets the end adds no key.
  do {
    Progress(unit, "Kontroluji radek " + rtl::IntToStr(row));
    pp.ReadRecord();
    if (!pp.GetKonec()) {
      int32_t odd = 0;
      rtl::TryStrToInt(RemoveSpacesOrZero(pp.ColumnValue(kSloupecODD)), odd);
      AppendKey(keys, odd, pp.ColumnValue(kSloupecDIL), pp.ColumnValue(kSloupecPOR),
                RemoveSpaces(pp.ColumnValue(kSloupecPSK)), RemoveSpaces(pp.ColumnValue(kSloupecETAZ)),
                RemoveSpaces(pp.ColumnValue(kSloupecDR_ZKR)), row);
    }
    ++row;
  } while (!pp.GetKonec());
  Progress(unit, "Zkontrolovano radku " + rtl::IntToStr(row));
  code = pp.ColumnValue(CisloSloupceSlovniku("LHC_KOD"));
  from = pp.ColumnValue(CisloSloupceSlovniku("LHP_OD"));
  return true;
}

// The unit's row of the list, nearest to (code, 0); false after the message
// when it is another unit.
bool FindUnit(TFU_DTB_LES& form, int kind, const std::string& code, const std::string& from) {
  form.LocateUnit(DigitsToInt(code), 0);
  const bool found = !form.QuLHC.Eof();
  const std::string foundCode = found ? form.QuLHC.FieldByName("LHC_KOD").AsString() : std::string();
  // LocateUnit may stop on a neighbouring unit, so the code is compared again, as whole numbers
  // rather than as text.
  const bool same = found && form.QuLHC.FieldByName("LHC_KOD").AsInteger() == DigitsToInt(code);
  if (kind == kKeyCheckOldFiles) {
    if (same) return true;
    rtl::ShowMessage("hledam lhc :" + code + " ale nasel jsem lhc :" + foundCode);
    return false;
  }
  // PP.FST keys need the row with LHC_KOD_ID 0 as well, while old files accept any row with the
  // right code. The plan start is not compared; it only appears in the message.
  if (same && form.QuLHC.FieldByName("LHC_KOD_ID").AsInteger() == 0) return true;
  const std::string foundFrom = found ? form.QuLHC.FieldByName("LHP_OD").AsString() : std::string();
  rtl::ShowMessage("hledam lhc :" + code + ": OD :" + from + " ale nasel jsem lhc :" + foundCode + ": OD :" +
                   foundFrom);
  return false;
}

// The window is not modal, so this returns while it is still open. The caller must keep the
// returned pointer, since dropping it destroys the window, and must keep the table and the data
// source alive for as long.
std::unique_ptr<TF_Grid> ShowKeyGrid(db::TTable& table, db::TDataSource& source, const std::string& caption) {
  auto grid = std::make_unique<TF_Grid>();
  source.SetDataSet(&table);
  grid->DBGrid1->SetDataSource(&source);
  grid->SetCaption(caption);
  grid->SetLeft(170);
  grid->SetTop(170);
  grid->CloseDataSetOnClose = true;
  grid->Show();
  return grid;
}

}  // namespace

// The windows go first, while the tables and data sources they show still exist, whatever the
// order of the members.
TKeyCheck::~TKeyCheck() {
  Grid2.reset();
  Grid1.reset();
}

// Walks two sorted tables side by side. With source keys 1, 2, 4 and idc keys 2, 3, 4, key 1 goes
// to missingInIdc, 3 to missingInSource, and 2 and 4 pair off, in four steps. Equal keys pair one
// to one: two in source against one in idc leave one in missingInIdc.
void CompareKeyTables(db::TTable& source, db::TTable& idc, db::TTable& missingInIdc, db::TTable& missingInSource,
                      const std::function<void(int counter)>& step) {
  source.First();
  idc.First();
  int counter = 0;
  while (!source.Eof() || !idc.Eof()) {
    step(++counter);
    // A table at its end counts as the greater one, so the remaining rows of the other are copied
    // out as missing.
    const int order = source.Eof() ? 1 : idc.Eof() ? -1 : CompareKeys(source, idc);
    if (order > 0) {
      CopyKey(idc, missingInSource);
      idc.Next();
    } else if (order < 0) {
      CopyKey(source, missingInIdc);
      source.Next();
    } else {
      source.Next();
      idc.Next();
    }
  }
}

void CheckKeysAgainstIdc(TLesniCelek& unit, int kind, TKeyCheck& check) {
  // Windows of an earlier run on the same check must go before their tables are created again.
  check.Grid2.reset();
  check.Grid1.reset();
  CreateKeyTable(check.TBKonTab, KeyTablePath(check, "TBKonISH.DB"));
  std::string code, from;
  if (kind == kKeyCheckOldFiles) {
    if (!ReadOldFileKeys(unit, check.TBKonTab, code)) return;
  } else if (!ReadStandardKeys(unit, check.TBKonTab, code, from)) {
    return;
  }

  // The plan database is only read, and its connection goes with the check.
  struct TFree {
    // Declared before the form is fetched, so the early returns below release it too.
    TLesniCelek& unit;
    ~TFree() { unit.FreeFUDtbLes(); }
  } freeForm{unit};
  TFU_DTB_LES* form = unit.GetFUDtbLes();
  form->LHP_DATABASE.ReadOnly = true;
  form->SetProgressBox(unit.ProgressEdit);
  form->OpenLHCTable();
  if (!form->LHP_DATABASE.Connected()) return;
  if (!FindUnit(*form, kind, code, from)) return;
  // Only the folder of this path is used; the file name is cut off again.
  form->SpeciesRowTableFolder = rtl::ExtractFilePath(KeyTablePath(check, "TBKoIDC1.DB"));
  form->BuildSpeciesRowTable(check.TBKonIDC);

  Progress(unit, "Tvořím tbNeniVIdc");
  CreateKeyTable(check.TbNeniVIdc, KeyTablePath(check, "NeniVIdc.DB"));
  Progress(unit, "Tvořím TbNeniVIsh ");
  CreateKeyTable(check.tbNeniVIsh, KeyTablePath(check, "NeniVIsh.DB"));
  CompareKeyTables(check.TBKonTab, check.TBKonIDC, check.TbNeniVIdc, check.tbNeniVIsh,
                   [&](int counter) { Progress(unit, "Kontrola průniku " + rtl::IntToStr(counter)); });
  // The windows show only the two difference tables, so the compared ones can be closed.
  check.TBKonTab.Close();
  check.TBKonIDC.Close();

  const bool oldFiles = kind == kKeyCheckOldFiles;
  Progress(unit, "Připravuje se kontrolní okno 1.");
  check.Grid1 = ShowKeyGrid(check.TbNeniVIdc, check.SourceNeniVIdc,
                            oldFiles ? "Zobrazené řádky jsou ve starém LHP, ale nejsou v IDC"
                                     : "Zobrazené řádky jsou v IS KVR, ale nejsou v IDC");
  Progress(unit, "Připravuje se kontrolní okno 2.");
  check.Grid2 = ShowKeyGrid(check.tbNeniVIsh, check.SourceNeniVIsh,
                            oldFiles ? "Zobrazené řádky jsou v IDC, ale nejsou ve starém LHP"
                                     : "Zobrazené řádky jsou v IDC, ale nejsou v IS KVR");
  Progress(unit, "Připravuje se kontroly provedeny.");
}

void BindKeyCheckRoutines() {
  // The windows of the latest check stay open until the next one.
  static std::unique_ptr<TKeyCheck> latest;
  auto run = [](TFPrev_hl& w, int kind) {
    // The previous check is destroyed first, because the new one creates tables under the same
    // file names whenever the folder is the same.
    latest.reset();
    latest = std::make_unique<TKeyCheck>();
    CheckKeysAgainstIdc(*w.Unit(), kind, *latest);
  };
  BindMoventaRoutine("ButKont", [run](TFPrev_hl& w) { run(w, kKeyCheckStandard); });
  BindMoventaRoutine("Button5", [run](TFPrev_hl& w) { run(w, kKeyCheckOldFiles); });
}

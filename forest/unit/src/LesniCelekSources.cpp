// The exchange-standard source (kinds 3, 4 and 8: PP.FST, BZL.FST and JP.FST
// sorted by division, with LHC.FST, the code lists and Maj.FST of the 1998
// edition) and the old fixed-record source (kind 0: numbered files of
// 160-character records), and the item lists of the exchange files.
#include <algorithm>
#include <climits>
#include <memory>

#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "exchange/StandardCodeLists.h"
#include "forest/PlanHierarchy.h"
#include "forest/TableMapping.h"
#include "framework/FileElements.h"
#include "framework/RefusedRows.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/AreaTableMerge.h"
#include "store/ImportLHP.h"
#include "unit/F_gaugeForm.h"

#include "SourceReaders.h"

namespace {

// Columns of the exchange readers' dictionary quoted in progress lines.
constexpr int kODD = 7, kDIL = 8, kPOR = 9, kPSK = 22, kETAZ = 37, kDR_ZKR = 62, kBZL = 82, kJP = 87;
// The division number of a reader at its end, above every real one.
constexpr int32_t kPoKonci = 30000;

const char* const kNevimJak = "Nevím jak byl načten lesní celek.";

bool LoadedFromParadox(const TLesniCelek& unit) {
  return unit.JakBylNacten == "Silvarex97-Paradox" || unit.JakBylNacten == "Silvarex98-Paradox";
}

// The item list named after its property: made on first use from the section
// of the settings file while the unit comes from a Paradox layout; otherwise
// nil, with the message when `report`.
TLesniStringListElement* ItemList(TLesniCelek& unit, const char* name, const std::string& file, const char* section,
                                  bool report) {
  // A list already attached to the unit is returned whatever source it came from, so the Paradox
  // test below matters only for the first request. An element of another type under the name fails
  // the cast and counts as absent.
  if (auto* list = dynamic_cast<TLesniStringListElement*>(unit.FindByName(name))) return list;
  if (!LoadedFromParadox(unit)) {
    if (report) rtl::ShowMessage(kNevimJak);
    return nullptr;
  }
  TLesniStringListElement* list = nullptr;
  // The loader hands the list back through its first argument and must leave an object there,
  // because `list` starts as nullptr and is used straight away. The name has to match the one
  // searched for above, or the next request would load the section again.
  LoadLesniStringListFromIni(list, file, section);
  list->SetName(name);
  unit.SetNextElement(list);
  return list;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return rtl::IncludeTrailingPathDelimiter(folder) + name;
}

std::unique_ptr<TStringList> NewSortedList() {
  auto list = std::make_unique<TStringList>();
  list->Sorted = true;
  return list;
}

// A file that was never opened, or whose reader was dropped, counts as finished, so the merge
// loops need no separate null test.
bool AtEnd(const TLesniCelek::TSourceReaders::TRecordFile& file) {
  return !file.Reader || file.Reader->GetKonec();
}

// A finished file yields kPoKonci and so loses every comparison for the smallest division: with PP
// at 12, BZL finished and JP at 14, the minimum is 12.
int32_t DivisionOf(const TLesniCelek::TSourceReaders::TRecordFile& file) {
  return AtEnd(file) ? kPoKonci : file.Reader->GetCisloOddeleni();
}

// The importer works on the reader's current record and does not move it on, so the same record
// can be run twice with a different `Nastavuj`. Both reader and importer must exist; callers test
// the reader first.
void RunImport(TLesniCelek::TSourceReaders::TRecordFile& file, bool nastavuj) {
  file.Import->Nastavuj = nastavuj;
  file.Import->SetInput(file.Reader.get());
  file.Import->Execute();
}

std::string Values(TPrenasecZeStandarduData& reader, std::initializer_list<int> columns) {
  std::string text;
  for (int k : columns) {
    if (!text.empty()) text += ",";
    text += reader.ColumnValue(k);
  }
  return text;
}

// One record in both passes, each announced by its progress line.
void ImportRecord(TLesniCelek::TSourceReaders::TRecordFile& file, const std::string& setLine,
                  const std::string& loadLine, TStatusControl* progress) {
  ShowStatusText(setLine, progress);
  RunImport(file, true);
  ShowStatusText(loadLine, progress);
  RunImport(file, false);
  // Only now does the reader move, after both passes have used the record. The caller's loop
  // condition therefore already sees the division of the following record, and progress texts must
  // be built before the call.
  file.Reader->ReadRecord();
}

// The name of an old record file holds numbers: the part before the first
// point and the extension without its last character; -1 when it does not.
int32_t OldFileNumber(const std::string& fileName) {
  const std::string name = rtl::ExtractFileName(fileName);
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return -1;
  int32_t unit = 0, number = 0;
  const std::string ext = name.substr(dot + 1);
  // The number before the point is parsed only to prove that it is one; its value is dropped.
  // "123.07V" splits into "123" and "07V", and the extension without its last character gives 7.
  if (ext.empty() || !rtl::TryStrToInt(name.substr(0, dot), unit)) return -1;
  if (!rtl::TryStrToInt(ext.substr(0, ext.size() - 1), number)) return -1;
  return number;
}

std::string TwoDigits(int32_t number) { return PadLeft(std::to_string(number), 2, '0'); }

int32_t OldRecordDivision(TUnivStareLHP& reader) {
  // DigitsOnly drops whatever else the field holds, and the outcome of the conversion is not
  // tested; `number` starts at 0 for a field that does not convert.
  int32_t number = 0;
  rtl::TryStrToInt(DigitsOnly(reader.D(7)), number);
  return number;
}

}  // namespace

// Made on first use. The methods that merely ask about the source test `sources_` themselves
// instead of calling this, so a question does not create an empty set of readers.
TLesniCelek::TSourceReaders& TLesniCelek::Sources() {
  if (!sources_) sources_ = std::make_unique<TSourceReaders>();
  return *sources_;
}

// ---------------------------------------------------------------- item lists

TLesniStringListElement* TLesniCelek::GetSeznamExportStandard() {
  std::string file;
  // The settings file is looked for only when the list still has to be made. UnivExp.ini beside
  // the program comes first, then a DAZ.INI named by AdrStandardIniFile, and last PHS.INI in the
  // folder from GetPHSNazev.
  if (LoadedFromParadox(*this) && !FindByName("SeznamExportStandard")) {
    file = InFolder(rtl::ProgramFolder(), "UnivExp.ini");
    if (!rtl::FileExists(file)) {
      // Upper case lets the search below find "daz.ini" in any spelling. The result is stored back
      // in the member, so the other item lists then also get the path in upper case.
      AdrStandardIniFile = rtl::AnsiUpperCase(AdrStandardIniFile);
      if (AdrStandardIniFile.find("\\DAZ.INI") != std::string::npos ||
          AdrStandardIniFile.find("/DAZ.INI") != std::string::npos)
        file = AdrStandardIniFile;
      else
        file = InFolder(GetPHSNazev(), "PHS.INI");
    }
  }
  return ItemList(*this, "SeznamExportStandard", file, "PolozkyStandardu_ExportDoStandardu", true);
}
TLesniStringListElement* TLesniCelek::GetSeznamStandardPP_FST() {
  return ItemList(*this, "SeznamStandardPP_FST", AdrStandardIniFile, "PolozkyStandarduPP_FST", true);
}
// `report` is false here and for the CPJ, CPB and BZL lists: for a unit not loaded from Paradox
// the caller gets nullptr without a message and has to test for it.
TLesniStringListElement* TLesniCelek::GetSeznamStandardCPP_FST() {
  return ItemList(*this, "SeznamStandardCPP_FST", AdrStandardIniFile, "PolozkyStandarduCPP_FST", false);
}
TLesniStringListElement* TLesniCelek::GetSeznamStandardCPJ_FST() {
  return ItemList(*this, "SeznamStandardCPJ_FST", AdrStandardIniFile, "PolozkyStandarduCPJ_FST", false);
}
TLesniStringListElement* TLesniCelek::GetSeznamStandardCPB_FST() {
  return ItemList(*this, "SeznamStandardCPB_FST", AdrStandardIniFile, "PolozkyStandarduCPB_FST", false);
}
TLesniStringListElement* TLesniCelek::GetSeznamStandardBZL_FST() {
  return ItemList(*this, "SeznamStandardBZL_FST", AdrStandardIniFile, "PolozkyStandarduBZL_FST", false);
}
TLesniStringListElement* TLesniCelek::GetSeznamStandardJP_FST() {
  return ItemList(*this, "SeznamStandardJP_FST", AdrStandardIniFile, "PolozkyStandarduJP_FST", true);
}
TLesniStringListElement* TLesniCelek::GetSeznamStandardOST_FST() {
  return ItemList(*this, "SeznamStandardOST_FST", AdrStandardIniFile, "PolozkyStandarduOST_FST", true);
}
TLesniStringListElement* TLesniCelek::GetSeznamStandardLHC_FST() {
  return ItemList(*this, "SeznamStandardLHC_FST", AdrStandardIniFile, "PolozkyStandarduLHC_FST", true);
}

// ---------------------------------------------------------------- exchange standard: opening

namespace {

// Steps shared by both editions: the folder chosen when asked for, and its test.
bool StandardFolderReady(std::string& folder) {
  // A cancelled folder question reads nothing and tells nothing.
  if (folder == "Vyber si sam." && !ChooseStandardDirectory(folder)) return false;
  // `folder` refers to the caller's AdresarStandardu, so a folder picked above replaces the "Vyber
  // si sam." marker there and serves all the file names built afterwards.
  if (!rtl::DirectoryExists(folder)) {
    rtl::ShowMessage("Adresář ISKVR \"" + folder + "\" neexistuje.");
    return false;
  }
  return true;
}

// Replaces whatever reader and importer the slot held. The reader has to be built first, because
// the importer takes over its separator for multiple values; with a different separator the two
// would split such a column differently.
void OpenRecordFile(TLesniCelek::TSourceReaders::TRecordFile& file, TLHC* lhc, const std::string& folder,
                    const char* name, const char* origin) {
  file.Reader = std::make_unique<TPrenasecZeStandarduData>(InFolder(folder, name));
  file.Import = std::make_unique<TImportStandardPP_FST>();
  file.Import->SetLesniCelek(lhc);
  file.Import->Oddelovac = file.Reader->OddelovacMeziNasobnymiHodnotami;
  file.Import->JmenoTextFile = name;
  file.Import->PUVOD_DAT_PP = origin;
}

// Only an empty set is filled, so rows the unit already has are neither doubled nor replaced when
// the source is opened again.
void LoadCodeListWhenEmpty(const std::string& folder, const char* name, TLesniMnozina* set) {
  if (set && set->GetPocetPrvku() == 0) LoadStandardCodeList(InFolder(folder, name), *set);
}

// Runs `open`; a file of the folder that is a link or a special file is
// told, and no record file stays open (false).
template <class F>
bool OpenedWithoutRefusal(TLesniCelek::TSourceReaders& s, F open) {
  try {
    open();
    return true;
  } catch (const Exception& e) {
    // One refused file closes all of them: if JP.FST is refused, PP and BZL, already open, are
    // dropped too, and AtEnd then holds for each. The importers stay, which is harmless because
    // they run only beside a reader. LHC may be empty here, as the 1997 edition does not open it.
    for (auto* file : {&s.PP, &s.BZL, &s.JP, &s.LHC}) file->Reader.reset();
    rtl::ShowMessage(e.Message());
    return false;
  }
}

}  // namespace

bool TLesniCelek::OpenStandard97() {
  if (!StandardFolderReady(AdresarStandardu)) return false;
  TSourceReaders& s = Sources();
  return OpenedWithoutRefusal(s, [&] {
    OpenRecordFile(s.PP, GetLHC(), AdresarStandardu, "PP.FST", "IS 97");
    OpenRecordFile(s.BZL, GetLHC(), AdresarStandardu, "BZL.FST", "IS 97");
    OpenRecordFile(s.JP, GetLHC(), AdresarStandardu, "JP.FST", "IS 97");
  });
}

bool TLesniCelek::OpenStandard98() {
  if (!StandardFolderReady(AdresarStandardu)) return false;
  TSourceReaders& s = Sources();
  return OpenedWithoutRefusal(s, [&] {
    // The code lists are loaded inside the guarded call as well, so an exception from one of them
    // also ends in a message and false instead of leaving the method.
    TCiselNerion* sets = GetCiselNerion();
    LoadCodeListWhenEmpty(AdresarStandardu, "Cis_051.FST", sets->GetCisHsMN());
    LoadCodeListWhenEmpty(AdresarStandardu, "Cis_052.FST", sets->GetOrgUr1MN());
    LoadCodeListWhenEmpty(AdresarStandardu, "Cis_053.FST", sets->GetOrgUr2MN());
    LoadCodeListWhenEmpty(AdresarStandardu, "Cis_054.FST", sets->GetOLHMN());
    LoadCodeListWhenEmpty(AdresarStandardu, "Cis_055.FST", sets->GetKatastryMN());
    const std::string owners = InFolder(AdresarStandardu, "Maj.FST");
    TmajetkyMN* majetky = sets->GetMajetkyMN();
    if (rtl::FileExists(owners) && majetky && majetky->GetPocetPrvku() == 0) LoadStandardOwners(owners, *majetky);
    // All four importers carry the edition's label, the stand records' too.
    OpenRecordFile(s.PP, GetLHC(), AdresarStandardu, "PP.FST", "IS 98");
    OpenRecordFile(s.BZL, GetLHC(), AdresarStandardu, "BZL.FST", "IS 98");
    OpenRecordFile(s.JP, GetLHC(), AdresarStandardu, "JP.FST", "IS 98");
    OpenRecordFile(s.LHC, GetLHC(), AdresarStandardu, "LHC.FST", "IS 98");
  });
}

// ---------------------------------------------------------------- exchange standard: the index

TStringList* TLesniCelek::GetStandardIndex(const std::string& file) {
  // The lists belong to `sources_`, and BuildStandardIndex may replace them, so a pointer taken
  // here must not be kept across a rebuild. An unknown file name and an index not yet built both
  // give nullptr.
  if (!sources_) return nullptr;
  if (file == "PP") return sources_->PPIndex.get();
  if (file == "BZL") return sources_->BZLIndex.get();
  if (file == "JP") return sources_->JPIndex.get();
  return nullptr;
}

void TLesniCelek::LoadStandardIndexCaches() {
  // Without a list entry there is no folder to hold the caches; whatever indexes are in memory
  // stay as they are.
  if (!PolozkaSeznamuCelku) return;
  const std::string folder = rtl::IncludeTrailingPathDelimiter(EntryFolder());
  TSourceReaders& s = Sources();
  LoadDivisionListCache();
  LoadNameValueCache(s.PPIndex, folder + "PPFST.QAV", true);
  LoadNameValueCache(s.BZLIndex, folder + "BZLFST.QAV", true);
  LoadNameValueCache(s.JPIndex, folder + "JPFST.QAV", true);
}

void TLesniCelek::SaveStandardIndexCaches() {
  if (!PolozkaSeznamuCelku) return;
  SaveDivisionListCache();
  // The division list does not depend on the readers and has been saved by now; only the three
  // file indexes need them.
  if (!sources_) return;
  const std::string folder = rtl::IncludeTrailingPathDelimiter(EntryFolder());
  SaveStringListCache(sources_->BZLIndex.get(), folder + "BZLFST.QAV");
  SaveStringListCache(sources_->JPIndex.get(), folder + "JPFST.QAV");
  SaveStringListCache(sources_->PPIndex.get(), folder + "PPFST.QAV");
}

// Records for each of the three files where a division begins, so that PositionReaders can jump
// there. The files are walked side by side, one record of each per round, and the division list is
// then put together from the names in all three indexes. The readers must be open already.
void TLesniCelek::BuildStandardIndex() {
  LoadStandardIndexCaches();
  TSourceReaders& s = Sources();
  // The scan is skipped only when the division list and all three indexes are there, from the
  // caches or from an earlier call. If a single one is missing, all of them are built anew, so
  // they describe the same scan.
  if (seznamOddeleni_ && s.PPIndex && s.BZLIndex && s.JPIndex) return;
  s.PPIndex = NewSortedList();
  s.JPIndex = NewSortedList();
  s.BZLIndex = NewSortedList();
  struct Scan {
    TSourceReaders::TRecordFile& file;
    TStringList& index;
    int32_t last = -1;
  };
  Scan scans[] = {{s.PP, *s.PPIndex}, {s.BZL, *s.BZLIndex}, {s.JP, *s.JPIndex}};
  TF_gaugeForm gauge(nullptr);
  gauge.SetCaption("Načítám seznam oddělení v ISKVR");
  gauge.SetMaxValue(s.PP.Reader ? s.PP.Reader->PocetDatovychRadku : 0);
  gauge.Show();
  for (Scan& scan : scans) {
    if (!scan.file.Reader) continue;
    // Both switches are meant for this scan alone. They are set before the first ReadRecord and
    // cleared after the loop, because the same readers later deliver the records to be imported.
    scan.file.Reader->konecJenDleRadku = true;
    scan.file.Reader->cistJenPoODD = true;
    scan.file.Reader->ReadRecord();
  }
  for (;;) {
    bool any = false;
    for (Scan& scan : scans) {
      if (AtEnd(scan.file)) continue;
      any = true;
      TPrenasecZeStandarduData& reader = *scan.file.Reader;
      const int32_t division = reader.GetCisloOddeleni();
      if (division != scan.last) {
        // An entry is made only where the division changes: records of divisions 3, 3 and 5 give
        // two entries, each with the position of its first record. SeekRadku has to be taken
        // before the ReadRecord below moves the reader on.
        AddNameValueOnce(scan.index, DivisionListText(std::to_string(division)), std::to_string(reader.SeekRadku));
        scan.last = division;
      }
      reader.ReadRecord();
      // The gauge follows PP alone, since its maximum was set from the PP record count; BZL and JP
      // records do not move it.
      if (&scan.file == &s.PP && reader.CisloNactenehoRadku % 50 == 0) gauge.SetProgress(reader.CisloNactenehoRadku);
    }
    // A round in which no file had a record left ends the scan. The readers then stand at their
    // ends, so nothing can be imported until PositionReaders has placed them again.
    if (!any) break;
  }
  seznamOddeleni_ = NewSortedList();
  for (Scan& scan : scans) {
    if (!scan.file.Reader) continue;
    scan.file.Reader->konecJenDleRadku = false;
    scan.file.Reader->cistJenPoODD = false;
  }
  gauge.Close();
  // The list becomes the union of the indexes, so a division found only in BZL or JP is offered
  // too: PP with 1 and 2 and BZL with 2 and 4 give 1, 2 and 4.
  for (TStringList* index : {s.PPIndex.get(), s.JPIndex.get(), s.BZLIndex.get()})
    for (int i = 0; i < index->Count(); ++i) AddToListOnce(*seznamOddeleni_, index->Name(i));
  SaveStandardIndexCaches();
}

// ---------------------------------------------------------------- exchange standard: reading

void TLesniCelek::LoadFirstDivisionStandard97() {
  // The order is fixed: the index is built with the open readers, and reading a division needs the
  // index to place them.
  if (!OpenStandard97()) return;
  BuildStandardIndex();
  if (seznamOddeleni_ && seznamOddeleni_->Count() > 0)
    AddDivision(ReadDivisionStandard97(rtl::StrToInt(rtl::Trim((*seznamOddeleni_)[0]))));
}

void TLesniCelek::LoadFirstDivisionStandard98() {
  if (!OpenStandard98()) return;
  BuildStandardIndex();
  // LHC.FST is read once, here; ReadDivisionStandard98 then imports that current record without
  // moving on. The reader surely exists, because OpenStandard98 returned true only after opening
  // it.
  Sources().LHC.Reader->ReadRecord();
  if (seznamOddeleni_ && seznamOddeleni_->Count() > 0)
    AddDivision(ReadDivisionStandard98(rtl::StrToInt(rtl::Trim((*seznamOddeleni_)[0]))));
}

namespace {

// Each reader is placed on the first record of the division when its file
// holds it, else on the first record of its next division, so that the
// merge reads that follow walk on from there; at the end when there is none.
// False (every reader at its end) when no file holds the division.
bool PositionReaders(TLesniCelek::TSourceReaders& s, int32_t number) {
  struct Place {
    TLesniCelek::TSourceReaders::TRecordFile& file;
    TStringList* index;
    int32_t position = INT32_MAX;
  };
  Place places[] = {{s.PP, s.PPIndex.get()}, {s.BZL, s.BZLIndex.get()}, {s.JP, s.JPIndex.get()}};
  bool named = false;
  for (Place& place : places) {
    if (!place.index) continue;
    // Looks for the smallest division not below `number`. Asked for 7, an index with 5, 9 and 12
    // gives the position of 9 and leaves `named` untouched. The comparison is numeric, so the text
    // order of the sorted list does not matter.
    int32_t best = INT32_MAX;
    for (int i = 0; i < place.index->Count(); ++i) {
      int32_t division = 0, position = 0;
      if (!rtl::TryStrToInt(rtl::Trim(place.index->Name(i)), division) || division < number) continue;
      if (!rtl::TryStrToInt(place.index->Value(i), position)) continue;
      if (division == number) named = true;
      if (division < best) {
        best = division;
        place.position = position;
      }
    }
  }
  for (Place& place : places) {
    if (!place.file.Reader) continue;
    // When no file names the division, even the positions found for later divisions are ignored
    // and every reader is sent past its last record.
    place.file.Reader->SeekTo(named ? place.position : INT32_MAX);
    // The count starts again with the division, because MergeRead drives its gauge of 1000 steps
    // from it.
    place.file.Reader->CisloNactenehoRadku = 0;
    place.file.Reader->ReadRecord();
  }
  return named;
}

}  // namespace

TOddeleni* TLesniCelek::ReadDivisionStandard97(int32_t number) {
  if (!PositionReaders(Sources(), number)) return nullptr;
  return IsStandardSourceAtEnd() ? nullptr : MergeReadDivision97(true);
}

TOddeleni* TLesniCelek::ReadDivisionStandard98(int32_t number) {
  TSourceReaders& s = Sources();
  const bool named = PositionReaders(s, number);
  // Runs before the test of `named`, so the LHC record is imported even when the division is not
  // found. Only the setting pass is made, and the record stays current for the next call. The
  // reader is null when only the 1997 edition was opened.
  if (s.LHC.Reader) RunImport(s.LHC, true);
  if (!named) return nullptr;
  return IsStandardSourceAtEnd() ? nullptr : MergeReadDivision98(true);
}

int32_t TLesniCelek::GetNextStandardDivisionNumber() {
  if (!sources_) return kPoKonci;
  return std::min({DivisionOf(sources_->PP), DivisionOf(sources_->BZL), DivisionOf(sources_->JP)});
}

// Only the three files with division records decide; LHC.FST has no say in whether divisions
// remain.
bool TLesniCelek::IsStandardSourceAtEnd() {
  if (!sources_) return true;
  return AtEnd(sources_->PP) && AtEnd(sources_->BZL) && AtEnd(sources_->JP);
}

namespace {

// One division from the readers' current positions: the stand records, then
// unstocked land, then other land, each only while it belongs to the
// smallest division of the three files.
TOddeleni* MergeRead(TLesniCelek& unit, TLesniCelek::TSourceReaders& s, bool showGauge, bool edition98) {
  TRefusedRows refused;  // told together once the division is read
  TOddeleniMN* set = unit.GetLHC()->GetOddeleniMN();
  TElement* previous = set->GetAktualniPrvek();
  for (auto* file : {&s.PP, &s.JP, &s.BZL})
    if (file->Import) file->Import->NevytvaretNoveOddeleni = true;
  // The current division is set aside, not freed, so that the records go to a new one; it is put
  // back into the set at the end.
  if (previous) {
    set->SetElementToRemove(previous);
    set->SetAktualniPrvek(nullptr);
  }
  // Fixed before any record is taken. Every import moves a reader on, so asking again later could
  // already give the following division, and the loops below would run past their own.
  const int32_t n = unit.GetNextStandardDivisionNumber();
  set->SetNovyPrvekVzdy(std::to_string(n));
  auto* division = dynamic_cast<TOddeleni*>(set->GetAktualniPrvek());
  if (division) division->ODD = n;
  std::unique_ptr<TF_gaugeForm> gauge;
  if (showGauge) {
    gauge = std::make_unique<TF_gaugeForm>(nullptr);
    gauge->SetCaption("Načítám  z ISKVR98 oddělení " + std::to_string(n));
    gauge->SetMaxValue(1000);
    gauge->SetLeft(200);
    gauge->SetTop(200);
    gauge->Show();
  }
  TStatusControl* progress = unit.ProgressEdit;
  // These values serve the PP block only. The later conditions ask DivisionOf afresh, because PP
  // has by then moved to its next division.
  const int32_t pp = DivisionOf(s.PP), bzl = DivisionOf(s.BZL), jp = DivisionOf(s.JP);

  // On a tie PP goes first. With PP, BZL and JP all at 12, PP runs until it stands at 13; BZL is
  // then the smaller and runs to, say, 15; last comes JP, with 12 below both. Each loop stops on
  // the first record of a later division, which is kept for the next call.
  if (!AtEnd(s.PP) && bzl >= pp && jp >= pp) {
    ShowStatusText("Z IS KVR načítám oddělení " + std::to_string(pp), progress);
    do {
      const std::string values = "\"" + Values(*s.PP.Reader, {kODD, kDIL, kPOR, kPSK, kETAZ, kDR_ZKR}) + "\"";
      ImportRecord(s.PP, "Z IS KVR nastavuju PP " + values, "Z IS KVR načítám PP " + values, progress);
      if (gauge && s.PP.Reader->CisloNactenehoRadku % 10 == 0) {
        try {
          gauge->SetProgress(s.PP.Reader->CisloNactenehoRadku);
        } catch (const std::exception&) {
          // For the 1998 edition a failing gauge costs a message and the import goes on; for the
          // 1997 edition the exception leaves the method.
          if (!edition98) throw;
          rtl::ShowMessage(" bacha Bacha");
        }
      }
    } while (!AtEnd(s.PP) && s.PP.Reader->GetCisloOddeleni() == n);
  }

  // Records of unstocked and other land join only the division being read.
  auto belongs = [&](const TLesniCelek::TSourceReaders::TRecordFile& file) {
    return (division && division->Ulozeno) || n == DivisionOf(file);
  };
  if (!AtEnd(s.BZL) && DivisionOf(s.BZL) < DivisionOf(s.PP) && DivisionOf(s.JP) >= DivisionOf(s.BZL) && belongs(s.BZL)) {
    do {
      TPrenasecZeStandarduData& r = *s.BZL.Reader;
      const std::string values = "\"" + Values(r, {kODD, kDIL, kPOR}) + ",Bezlesi \"" + r.ColumnValue(kBZL) + "\"";
      ImportRecord(s.BZL, "Z IS KVR nastavuju BZL" + values, "Z IS KVR načítám BZL" + values, progress);
    } while (!AtEnd(s.BZL) && s.BZL.Reader->GetCisloOddeleni() == n);
  }
  if (!AtEnd(s.JP) && DivisionOf(s.JP) < DivisionOf(s.PP) && DivisionOf(s.JP) < DivisionOf(s.BZL) && belongs(s.JP)) {
    do {
      TPrenasecZeStandarduData& r = *s.JP.Reader;
      const std::string values = "\"" + Values(r, {kODD, kDIL, kPOR}) + ",JINY \"" + r.ColumnValue(kJP) + "\"";
      ImportRecord(s.JP, "Z IS KVR nastavuju JINY POZ " + values, "Z IS KVR načítám JINY POZ " + values, progress);
    } while (!AtEnd(s.JP) && s.JP.Reader->GetCisloOddeleni() == n);
  }

  // The finished division is taken out of the set before the previous one returns. The caller
  // therefore receives an element that is in no set and has to place it itself, as the
  // LoadFirstDivision methods do with AddDivision.
  TElement* read = set->GetAktualniPrvek();
  if (read) {
    set->SetElementToRemove(read);
    set->SetAktualniPrvek(nullptr);
  }
  if (previous) set->SetNextElement(previous);
  if (gauge) gauge->Close();
  auto* result = dynamic_cast<TOddeleni*>(read);
  if (result)
    for (TElement* child : result->Items())
      if (auto* childSet = dynamic_cast<TLesniMnozina*>(child)) childSet->SetAktualniPrvekFirstRecursive();
  return result;
}

}  // namespace

// Reads on from wherever the readers stand, without PositionReaders, so repeated calls deliver the
// divisions in ascending order. The edition flag changes nothing but the handling of a failing
// gauge.
TOddeleni* TLesniCelek::MergeReadDivision97(bool showGauge) {
  return MergeRead(*this, Sources(), showGauge, false);
}

TOddeleni* TLesniCelek::MergeReadDivision98(bool showGauge) {
  return MergeRead(*this, Sources(), showGauge, true);
}

// ---------------------------------------------------------------- old fixed records

TStringList* TLesniCelek::GetLhp160Index() { return sources_ ? sources_->Lhp160Index.get() : nullptr; }

namespace {

// The numbers of the unit's old record files that hold numbers, ascending.
std::vector<int32_t> OldFileNumbers(const std::string& folder, int32_t lhcKod) {
  std::vector<int32_t> numbers;
  for (const TSearchRec& rec : FindFiles(InFolder(folder, std::to_string(lhcKod) + ".*V"))) {
    if (rec.Attr & faDirectory) continue;
    const int32_t number = OldFileNumber(rec.Name);
    if (number >= 0) numbers.push_back(number);
  }
  // Numeric order, which puts 9 before 10, is what lets callers take the lowest from the front and
  // the highest from the back and search for the next one with upper_bound.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

// Notes for each division the number of the file that holds it, by walking every record of every
// matching file. Nothing is taken from a cache, and the reader is left on the last file scanned,
// so callers must open the file they want afterwards.
void TLesniCelek::BuildLhp160Index() {
  TSourceReaders& s = Sources();
  s.Lhp160Index = NewSortedList();
  if (!s.StareLHP) s.StareLHP = std::make_unique<TUnivStareLHP>();
  TUnivStareLHP& reader = *s.StareLHP;
  TStringList* divisions = GetSeznamOddeleni();
  const std::string lhcKod = std::to_string(GetLHC()->LHC_KOD);
  auto note = [&](const std::string& ddd, const std::string& nn) {
    if (divisions) AddToListOnce(*divisions, ddd);
    // The file number is kept as the text found in the name, "07" and not 7, so that
    // ReadDivisionLhp160 can rebuild the exact file name from it.
    AddNameValueOnce(*s.Lhp160Index, ddd, nn);
  };
  for (const TSearchRec& rec : FindFiles(InFolder(adresarObecnychDatLHP, lhcKod + ".*V"))) {
    if (rec.Attr & faDirectory) continue;
    const std::string ext = rtl::ExtractFileExt(rec.Name);  // ".nnV"
    // Drops the point and the last character: ".07V" gives "07". An extension shorter than two
    // characters gives an empty text, which the conversion below refuses.
    const std::string nn = ext.size() >= 2 ? ext.substr(1, ext.size() - 2) : std::string();
    rtl::StrToInt(nn);  // a name without numbers ends the scan
    reader.FileName = InFolder(adresarObecnychDatLHP, lhcKod + "." + nn + "V");
    reader.Open();
    reader.First();
    std::string last;
    while (!reader.Eof()) {
      const std::string ddd = DivisionListText(std::to_string(OldRecordDivision(reader)));
      if (ddd != last) note(ddd, nn);
      last = ddd;
      reader.Next();
    }
    // The last record stays current at the end: its division counts too.
    if (reader.RecordCount() > 0) note(DivisionListText(std::to_string(OldRecordDivision(reader))), nn);
  }
  TStringListElement* copy = StringListToElement(s.Lhp160Index.get());
  copy->SetName("SeznamLHP160_elem");
  SetNextElement(copy);
}

void TLesniCelek::LoadFirstDivisionLhp160() {
  MarkSourceLhp160();
  TSourceReaders& s = Sources();
  s.StareLHP = std::make_unique<TUnivStareLHP>();
  BuildLhp160Index();
  TStringList* divisions = GetSeznamOddeleni();
  // Without a division nothing is read: the reader stays at its end and the
  // source counts as exhausted.
  if (!divisions || divisions->Count() == 0) return;
  // The scan left the reader on another file, so the file with the lowest number is opened anew to
  // supply the LHC data. With unit code 123 and lowest number 1 its name ends in "123.01V".
  s.StareLHP->FileName = InFolder(adresarObecnychDatLHP, std::to_string(GetLHC()->LHC_KOD) + "." +
                                                             TwoDigits(GetLowestLhp160Number()) + "V");
  s.StareLHP->Open();
  s.StareLHP->First();
  NactiLHC_LHP(GetLHC(), s.StareLHP.get());
  AddDivision(ReadDivisionLhp160(rtl::StrToInt(rtl::Trim((*divisions)[0]))));
}

TOddeleni* TLesniCelek::ReadDivisionLhp160(int32_t number) {
  if (!sources_ || !sources_->Lhp160Index || !sources_->StareLHP) return nullptr;
  // The index was filled with names in DivisionListText form, so the number must pass through the
  // same function to be found.
  const int line = sources_->Lhp160Index->IndexOfName(DivisionListText(std::to_string(number)));
  if (line < 0) return nullptr;
  TRefusedRows refused;  // the records passed over and those of the division, told together
  TUnivStareLHP& reader = *sources_->StareLHP;
  reader.FileName = InFolder(adresarObecnychDatLHP,
                             std::to_string(GetLHC()->LHC_KOD) + "." + sources_->Lhp160Index->Value(line) + "V");
  // The file is opened and walked from its first record on every call, so divisions may be asked
  // for in any order, whatever was read before.
  reader.Open();
  reader.First();
  while (!reader.Eof() && OldRecordDivision(reader) != number) reader.Next();
  return ReadNextDivisionLhp160();
}

TOddeleni* TLesniCelek::ReadNextDivisionLhp160() {
  if (!sources_ || !sources_->StareLHP) return nullptr;
  TUnivStareLHP& reader = *sources_->StareLHP;
  if (reader.Eof()) {
    // The next name is derived from the reader's current FileName, so it has to be worked out
    // before that is overwritten.
    const std::string next = GetNextLhp160File();
    // Nothing follows the last file: no division instead of an empty one.
    if (next.empty()) return nullptr;
    reader.FileName = next;
    reader.Open();
    reader.First();
    if (reader.Eof()) return nullptr;
  }
  TOddeleni* division = nullptr;
  NactiOddeleni_LHP(division, &reader, ProgressEdit);
  // The reading function may leave `division` null. The area table is merged in only when the unit
  // has a list entry and a map folder is found; otherwise the division is returned as read.
  if (division && PolozkaSeznamuCelku) {
    // The map folder of the division: its block in the division-to-block list.
    const std::string folder = GetDivisionMapFolder(division->ODD);
    if (!folder.empty()) SlucSkupinyDleTabulkyPloch(InFolder(InFolder(folder, "DET.BLK"), "P0110.DBF"), division);
  }
  return division;
}

// With no numbered file this gives -1 and GetLowestLhp160Number gives 1000. IsLastLhp160File
// relies on the -1, which no real file number can equal.
int32_t TLesniCelek::GetHighestLhp160Number() {
  std::vector<int32_t> numbers = OldFileNumbers(adresarObecnychDatLHP, GetLHC()->LHC_KOD);
  return numbers.empty() ? -1 : numbers.back();
}

int32_t TLesniCelek::GetLowestLhp160Number() {
  std::vector<int32_t> numbers = OldFileNumbers(adresarObecnychDatLHP, GetLHC()->LHC_KOD);
  return numbers.empty() ? 1000 : numbers.front();
}

std::string TLesniCelek::GetNextLhp160File() {
  if (!sources_ || !sources_->StareLHP) return {};
  const std::string current = sources_->StareLHP->FileName;
  const int32_t number = OldFileNumber(current);
  if (number < 0) return {};
  const std::string name = rtl::ExtractFileName(current);
  const std::string stem = name.substr(0, name.find('.'));
  const std::string folder = rtl::ExtractFilePath(current);
  // The direct successor is tried first; the folder is listed only when there is a gap. After
  // "123.04V" with 4 and 7 present, 05 is missing and upper_bound finds 7, giving "123.07V".
  const std::string following = folder + stem + "." + TwoDigits(number + 1) + "V";
  if (rtl::FileExists(following)) return following;
  std::vector<int32_t> numbers = OldFileNumbers(folder, GetLHC()->LHC_KOD);
  // Guards the dereference below: past this test at least one number is greater than the current
  // one.
  if (numbers.empty() || number >= numbers.back()) return {};
  auto above = std::upper_bound(numbers.begin(), numbers.end(), number);
  return folder + stem + "." + TwoDigits(*above) + "V";
}

bool TLesniCelek::IsLastLhp160File() {
  if (!sources_ || !sources_->StareLHP) return false;
  const int32_t number = OldFileNumber(sources_->StareLHP->FileName);
  return number >= 0 && number == GetHighestLhp160Number();
}

bool TLesniCelek::IsLhp160SourceAtEnd() {
  if (!sources_ || !sources_->StareLHP) return true;
  // The end of one file is not the end of the source, since ReadNextDivisionLhp160 goes on with
  // the next. The second test also covers a current name that holds no number, for which no
  // following file can be worked out.
  return sources_->StareLHP->Eof() && (IsLastLhp160File() || GetNextLhp160File().empty());
}

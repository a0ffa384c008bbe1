// The forest unit read from exchange-standard files (PP.FST, BZL.FST, JP.FST
// and LHC.FST written as the standard's writers write them) and from old
// numbered files of 160-character records, and the item lists of the
// exchange files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "OldPlanRecords.h"
#include "Ovr98Fixture.h"
#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "codelists/Owners.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "rtl/TestSupport.h"
#include "store/StoreDialogs.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

namespace {

// Records each progress text in order. Reporting itself as not showing and ignoring Repaint lets
// it work without a window.
class TSourceProgressLines : public TStatusControl {
 public:
  std::vector<std::string> Lines;
  void SetText(const std::string& text) override { Lines.push_back(text); }
  bool Showing() override { return false; }
  void Repaint() override {}
  bool Has(const std::string& line) const { return std::find(Lines.begin(), Lines.end(), line) != Lines.end(); }
};

// A data file of the standard: "@" and "&" separators, the columns, the rows.
std::string DataFile(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
  // Each item stands on its own CRLF line: the separators, the column count, the names, the row
  // count, the rows. DataFile({"LHC_KOD"}, {{"209401"}}) gives the lines @, &, 1, LHC_KOD, 1,
  // 209401. Row lengths are not checked against the columns.
  std::string out = "@\r\n&\r\n" + std::to_string(columns.size()) + "\r\n";
  for (const std::string& c : columns) out += c + "\r\n";
  out += std::to_string(rows.size()) + "\r\n";
  for (const auto& row : rows) {
    std::string line;
    // The separator goes in front of each value but the first, so a row neither begins nor ends
    // with "@".
    for (size_t i = 0; i < row.size(); ++i) line += (i ? "@" : "") + row[i];
    out += line + "\r\n";
  }
  return out;
}

// Counts matching elements at any depth below the given one, which is itself not counted. A match
// is still descended into, descendants of cls count as well, and an element that is no entity has
// nothing below it and gives 0.
int CountBelow(TElement* element, const TClassInfo& cls) {
  int count = 0;
  if (auto* entity = dynamic_cast<TEntity*>(element))
    for (TElement* child : entity->Items()) count += (child->InheritsFrom(cls) ? 1 : 0) + CountBelow(child, cls);
  return count;
}

// What a division read holds: its number, species rows, unstocked and other land.
struct Read {
  // The tests fill this by position: {2, 1, 1, 0} is division 2 with one species row, one
  // unstocked area and no other land. Reordering the members would change the meaning of those
  // expectations.
  int32_t odd;
  int species, bezlesi, jine;
  bool operator==(const Read&) const = default;
};
Read Summary(TOddeleni* d) {
  return {d->ODD, CountBelow(d, TDrevina::StaticClass()), CountBelow(d, TBezlesi::StaticClass()),
          CountBelow(d, TJinyPozemek::StaticClass())};
}

// A unit-list entry as a test sets one: its auxiliary folder.
class TSourceTestEntry : public TElement {
  // The type is local to these tests, so the unit can reach the folder only through the class
  // description. The field name registered there has to stay as it is.
  SX_CLASS(TSourceTestEntry)
 public:
  std::string AdresarPomDat_SC;
};

}  // namespace

const TClassInfo& TSourceTestEntry::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSourceTestEntry>("TSourceTestEntry", &TElement::StaticClass(), "Test")
                                     .field("AdresarPomDat_SC", &TSourceTestEntry::AdresarPomDat_SC);
  return info;
}

namespace {

// PP.FST with divisions 1, 2 and 3, BZL.FST with 2 and 4, JP.FST with 5.
struct StandardSource : ::testing::Test {
  rtl::test::TempDir dir;
  TSourceProgressLines box;
  std::unique_ptr<TLesniCelek> unit;

  rtl::test::TempDir home;  // the program folder with the document types

  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    rtl::SetHomeFolder(home.Path());
    rtl::ForceDirectories(home.File("CISELNIK"));
    using store::test::F;
    store::test::Ovr98Fixture::Create(home.File("CISELNIK/CisDokum.DB"),
                                      {F("Typ_Dokum", db::FieldType::Alpha, 4), F("Kod", db::FieldType::Alpha, 10),
                                       F("Popis", db::FieldType::Alpha, 20)},
                                      0);
    // The first two rows agree in everything down to the storey and differ only in the species, so
    // division 1 ends up with two species rows. Divisions 2 and 3 have one each.
    dir.Write("PP.FST", DataFile({"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR"},
                                 {{"1", "1", "a", "1", "1", "SM"},
                                  {"1", "1", "a", "1", "1", "BK"},
                                  {"2", "1", "a", "1", "1", "SM"},
                                  {"3", "2", "b", "1", "1", "DB"}}));
    // Division 2 also occurs in PP.FST, so its content has to be merged from two files. Division 4
    // occurs here alone and can be found only through this file.
    dir.Write("BZL.FST", DataFile({"ODD", "DIL", "POR", "BZL"}, {{"2", "1", "a", "7"}, {"4", "2", "b", "8"}}));
    dir.Write("JP.FST", DataFile({"ODD", "DIL", "POR", "JP"}, {{"5", "3", "c", "9"}}));
    unit = NewUnit(3);
  }
  // The unit goes first, while the home folder is still set. The home folder is process-wide and
  // its temporary directory disappears with the fixture, so it must not stay set for the next
  // test.
  void TearDown() override {
    unit.reset();
    rtl::SetHomeFolder("");
  }
  // Kinds 3 and 4 both read the exchange files in dir. The unit gets the address of box, so it
  // must not outlive the fixture.
  std::unique_ptr<TLesniCelek> NewUnit(uint8_t kind) {
    auto u = std::make_unique<TLesniCelek>();
    u->DataSourceKind = kind;
    u->AdresarStandardu = dir.Path();
    u->ProgressEdit = &box;
    return u;
  }
  // Every division from the first until the source is exhausted.
  std::vector<Read> Walk(TLesniCelek& u) {
    // The first division may be missing, in which case nothing is added for it. Inside the loop
    // the division is used without a check, which relies on a source that is not at its end always
    // delivering one. Each summary is taken before the next load changes the current division.
    std::vector<Read> read;
    u.LoadFirstDivision();
    if (TOddeleni* d = u.GetLHC()->GetOddeleni()) read.push_back(Summary(d));
    while (!u.IsSourceAtEnd()) {
      u.LoadNextDivision(false);
      read.push_back(Summary(u.GetLHC()->GetOddeleni()));
    }
    return read;
  }
};

std::vector<std::string> Names(TStringList* list) {
  std::vector<std::string> names;
  // A null list gives an empty result, so a missing index shows up as a failed comparison rather
  // than a crash.
  for (int i = 0; list && i < list->Count(); ++i) names.push_back(list->Name(i));
  return names;
}

TEST_F(StandardSource, TheIndexListsEveryDivisionOfTheThreeFilesOnce) {
  ASSERT_TRUE(unit->OpenStandard97());
  unit->BuildStandardIndex();
  // Numbers are padded with spaces to three characters, which makes text order equal numeric
  // order: "  2" sorts before " 10", while "2" would sort after "10". The three files hold 3 + 2 +
  // 1 entries, and division 2 is in two of them, hence five lines.
  EXPECT_EQ(unit->GetSeznamOddeleni()->Lines, (std::vector<std::string>{"  1", "  2", "  3", "  4", "  5"}));
  EXPECT_EQ(Names(unit->GetStandardIndex("PP")), (std::vector<std::string>{"  1", "  2", "  3"}));
  EXPECT_EQ(Names(unit->GetStandardIndex("BZL")), (std::vector<std::string>{"  2", "  4"}));
  EXPECT_EQ(Names(unit->GetStandardIndex("JP")), (std::vector<std::string>{"  5"}));
  // All readers stand at their end after the scan.
  EXPECT_TRUE(unit->IsStandardSourceAtEnd());
  // 30000 is the answer when none of the three readers has a record left; it is not a division in
  // the files.
  EXPECT_EQ(unit->GetNextStandardDivisionNumber(), 30000);

  // A second build keeps what the first found: the files are not scanned again.
  const std::vector<std::string> pp = unit->GetStandardIndex("PP")->Lines;
  ASSERT_TRUE(unit->OpenStandard97());
  unit->BuildStandardIndex();
  EXPECT_EQ(unit->GetStandardIndex("PP")->Lines, pp);
  // Still five, so the second build did not add the divisions again.
  EXPECT_EQ(unit->GetSeznamOddeleni()->Count(), 5);
}

TEST_F(StandardSource, WalkingMergesTheThreeRecordStreamsInDivisionOrder) {
  for (uint8_t kind : {3, 4}) {
    SCOPED_TRACE(kind);
    // The box is shared by both rounds; without clearing it, texts from kind 3 could satisfy the
    // expectations for kind 4.
    box.Lines.clear();
    auto u = NewUnit(kind);
    // Division 1 comes from PP.FST alone. For division 2 the PP and BZL streams both stand on 2
    // and both contribute, giving {2, 1, 1, 0}. Division 3 is again PP alone, 4 comes from BZL and
    // 5 from JP.
    EXPECT_EQ(Walk(*u), (std::vector<Read>{{1, 2, 0, 0}, {2, 1, 1, 0}, {3, 1, 0, 0}, {4, 0, 1, 0}, {5, 0, 0, 1}}));
    EXPECT_EQ(u->GetNextStandardDivisionNumber(), 30000);
    // Has compares whole lines, so quotes, commas and spacing are part of each expected text.
    EXPECT_TRUE(box.Has("Z IS KVR načítám oddělení 1"));
    EXPECT_TRUE(box.Has("Z IS KVR nastavuju PP \"1,1,a,1,1,SM\""));
    EXPECT_TRUE(box.Has("Z IS KVR načítám PP \"3,2,b,1,1,DB\""));
    EXPECT_TRUE(box.Has("Z IS KVR nastavuju BZL\"4,2,b,Bezlesi \"8\""));
    EXPECT_TRUE(box.Has("Z IS KVR načítám JINY POZ \"5,3,c,JINY \"9\""));
  }
}

TEST_F(StandardSource, ADivisionByNumberAndTheWalkOnFromIt) {
  ASSERT_TRUE(unit->OpenStandard97());
  unit->BuildStandardIndex();
  // The caller owns the division returned by LoadOddeleni, unlike the one reached through
  // GetLHC()->GetOddeleni() in Walk.
  std::unique_ptr<TOddeleni> four(unit->LoadOddeleni(4));
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(Summary(four.get()), (Read{4, 0, 1, 0}));
  // The readers stand on what follows division 4 in each file.
  EXPECT_EQ(unit->GetNextStandardDivisionNumber(), 5);
  // Going back from 4 to 2 shows that the index positions the readers in either direction.
  // Afterwards PP stands on 3 and BZL on 4, and the lower of them is the next division.
  std::unique_ptr<TOddeleni> two(unit->LoadOddeleni(2));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(Summary(two.get()), (Read{2, 1, 1, 0}));
  EXPECT_EQ(unit->GetNextStandardDivisionNumber(), 3);
  // A number that no file holds reads nothing and leaves every reader at its end.
  EXPECT_EQ(unit->LoadOddeleni(9), nullptr);
  EXPECT_TRUE(unit->IsSourceAtEnd());
}

TEST_F(StandardSource, The1998EditionReadsTheUnitHeaderAndItsCodeLists) {
  dir.Write("LHC.FST", DataFile({"LHC_KOD"}, {{"209401"}}));
  // This layout differs from that of DataFile: the set's name comes first and the separator
  // follows the column names. That is why the text is written out by hand.
  dir.Write("Cis_052.FST", "ORG1\r\n2\r\nKOD\r\nPOPIS\r\n@\r\n1\r\n1@Polesi\r\n");
  dir.Write("Maj.FST", DataFile({"MAJ_KOD", "MAJ_DRUH"}, {{"17", "2"}}));
  // Replaces the kind 3 unit from SetUp; the header and code list files are in place before this
  // unit opens the folder.
  unit = NewUnit(4);
  unit->LoadFirstDivision();
  EXPECT_EQ(unit->GetLHC()->LHC_KOD, 209401);
  EXPECT_EQ(unit->GetLHC()->PUVOD_DAT, "IS 98");
  // Reading the header does not use up the first division: after the same call it is already
  // loaded.
  ASSERT_NE(unit->GetLHC()->GetOddeleni(), nullptr);
  EXPECT_EQ(unit->GetLHC()->GetOddeleni()->ODD, 1);
  TCiselNerion* sets = unit->GetCiselNerion();
  EXPECT_EQ(sets->GetOrgUr1MN()->GetPocetPrvku(), 1);
  EXPECT_EQ(sets->GetMajetkyMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(sets->GetOLHMN()->GetPocetPrvku(), 0);  // no Cis_054.FST
  // Sets that hold something are not read again.
  ASSERT_TRUE(unit->OpenStandard98());
  // The sets are reached through the pointer taken before the second opening, and a count of 1
  // rather than 2 shows that the rows were not appended again.
  EXPECT_EQ(sets->GetOrgUr1MN()->GetPocetPrvku(), 1);
  EXPECT_EQ(sets->GetMajetkyMN()->GetPocetPrvku(), 1);
}

// A record file or the owners' file that is a link: told, and no record file
// stays open.
TEST_F(StandardSource, AFileThatIsALinkIsToldAndNothingIsOpened) {
  namespace fs = std::filesystem;
  // The target has a valid layout, so a refusal is due to the link and not to unreadable content.
  dir.Write("users.txt", DataFile({"ODD", "MAJ"}, {{"1", "tajne"}}));
  // One record file and the owners' file are tried in turn. BZL.FST exists from SetUp and must
  // make room for the link, while removing the absent Maj.FST does nothing.
  for (const char* name : {"BZL.FST", "Maj.FST"}) {
    SCOPED_TRACE(name);
    fs::remove(dir.File(name));
    fs::create_symlink(dir.File("users.txt"), dir.File(name));
    // The answer has to be registered before the call, because the message appears while
    // OpenStandard98 is running.
    rtl::test::Responder().Expect(rtl::mrOk, rtl::NotRegularFileText(dir.File(name)));
    EXPECT_FALSE(unit->OpenStandard98());
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    EXPECT_TRUE(unit->IsSourceAtEnd());
    // Takes the link away so that the next round meets only its own. In the second round BZL.FST
    // is simply absent, and the one message expected is about Maj.FST.
    fs::remove(dir.File(name));
  }
}

TEST_F(StandardSource, AMissingFolderIsReported) {
  unit->AdresarStandardu = dir.File("nic");
  rtl::test::Responder().Expect(rtl::mrOk, "Adresář ISKVR \"" + dir.File("nic") + "\" neexistuje.");
  EXPECT_FALSE(unit->OpenStandard97());
  // After a failed opening the source counts as exhausted, so a loop such as Walk's ends instead
  // of waiting for records.
  EXPECT_TRUE(unit->IsSourceAtEnd());
}

// A cancelled folder question opens nothing and tells nothing (an unexpected
// message would fail the test).
TEST_F(StandardSource, ACancelledFolderQuestionTellsNothing) {
  struct TCancelledSearch : TStoreDialogs {
    // A default-constructed result stands for a search the user cancelled.
    TFileSearchResult SearchFiles(const TFileSearchRequest&) override { return {}; }
  } cancelled;
  // The dialogs are installed process-wide by address, and cancelled is a local object, so the
  // previous ones must be put back before this test returns. The check in between is an EXPECT,
  // which does not return early and cannot skip that step.
  TStoreDialogs& previous = StoreDialogs();
  SetStoreDialogs(&cancelled);
  unit->AdresarStandardu = "Vyber si sam.";
  EXPECT_FALSE(unit->OpenStandard98());
  SetStoreDialogs(&previous);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(rtl::test::Responder().Shown.empty()) << rtl::test::Responder().Shown.front();
}

TEST_F(StandardSource, AnEntryKeepsTheIndexesForTheNextOpening) {
  rtl::test::TempDir aux;
  TSourceTestEntry entry;
  entry.AdresarPomDat_SC = aux.Path();
  // The entry supplies the auxiliary folder, into which building the index writes its four files.
  unit->PolozkaSeznamuCelku = &entry;
  ASSERT_TRUE(unit->OpenStandard97());
  unit->BuildStandardIndex();
  for (const char* file : {"OddSezn.QAV", "PPFST.QAV", "BZLFST.QAV", "JPFST.QAV"})
    EXPECT_TRUE(rtl::FileExists(aux.File(file))) << file;

  // Without PP.FST the cached index still finds division 3 in it.
  auto again = NewUnit(3);
  again->PolozkaSeznamuCelku = &entry;
  // The opening must come before the deletion, since it needs the file. The index is built only
  // afterwards, so the PP lines can come only from the cached files.
  ASSERT_TRUE(again->OpenStandard97());
  rtl::DeleteFile(dir.File("PP.FST"));
  again->BuildStandardIndex();
  EXPECT_EQ(again->GetSeznamOddeleni()->Count(), 5);
  EXPECT_EQ(again->GetStandardIndex("PP")->Lines, unit->GetStandardIndex("PP")->Lines);
  // Division 3 occurs in PP.FST alone. Its record therefore comes through the reader opened before
  // the file was deleted, at the place given by the cached index.
  std::unique_ptr<TOddeleni> three(again->LoadOddeleni(3));
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(Summary(three.get()).species, 1);
}

TEST(StandardItemLists, ReadFromTheSettingsOfAParadoxUnitOnly) {
  RegisterForestUnitClasses();
  rtl::test::TempDir dir;
  rtl::TIniFile ini(dir.File("std.ini"));
  // Sections for PP and BZL are written and none for JP, which the last check of this test relies
  // on.
  ini.WriteString("PolozkyStandarduPP_FST", "ODD", "ANO");
  ini.WriteString("PolozkyStandarduBZL_FST", "BZL", "ANO");

  TLesniCelek old;
  old.JakBylNacten = "LHP160";
  old.AdrStandardIniFile = dir.File("std.ini");
  // No answer is registered yet, so a message at this point would fail the test. The PP list asked
  // for below does report the unknown way of loading; both give null.
  EXPECT_EQ(old.GetSeznamStandardBZL_FST(), nullptr);  // silently
  rtl::test::Responder().Expect(rtl::mrOk, "Nevím jak byl načten lesní celek.");
  EXPECT_EQ(old.GetSeznamStandardPP_FST(), nullptr);

  TLesniCelek paradox;
  paradox.JakBylNacten = "Silvarex98-Paradox";
  paradox.AdrStandardIniFile = dir.File("std.ini");
  TLesniStringListElement* pp = paradox.GetSeznamStandardPP_FST();
  ASSERT_NE(pp, nullptr);
  EXPECT_EQ(pp->GetName(), "SeznamStandardPP_FST");
  // The list becomes a named child of the unit, and the next call returns that same object instead
  // of reading the settings again.
  EXPECT_EQ(paradox.FindByName("SeznamStandardPP_FST"), static_cast<TElement*>(pp));
  EXPECT_EQ(paradox.GetSeznamStandardPP_FST(), pp);  // read once
  // A missing section is reported by the settings reader.
  rtl::test::Responder().Expect(rtl::mrOk, "PolozkyStandarduJP_FST");
  // A missing section is reported but still gives a list, unlike the unsuitable unit above, which
  // gives null.
  EXPECT_NE(paradox.GetSeznamStandardJP_FST(), nullptr);
}

TEST(StandardItemLists, TheExportListComesFromDazIniWhenTheUnitUsesIt) {
  RegisterForestUnitClasses();
  rtl::test::TempDir dir;
  rtl::TIniFile(dir.File("daz.ini")).WriteString("PolozkyStandardu_ExportDoStandardu", "ODD", "ANO");
  TLesniCelek unit;
  unit.JakBylNacten = "Silvarex97-Paradox";
  unit.AdrStandardIniFile = dir.File("daz.ini");
  TLesniStringListElement* list = unit.GetSeznamExportStandard();
  ASSERT_NE(list, nullptr);
  // The path was assigned as the directory gave it, and after the list has been read it is held in
  // upper case. Code that compares this field later has to expect that form.
  EXPECT_EQ(unit.AdrStandardIniFile, rtl::AnsiUpperCase(dir.File("daz.ini")));
  EXPECT_TRUE(unit.IsInSeznamExportStandard("ODD"));
  // DIL has no entry in the section, and an item that is not listed is not exported.
  EXPECT_FALSE(unit.IsInSeznamExportStandard("DIL"));
}

// ---------------------------------------------------------------- old fixed records

using oldplan::Fields;

// A species record of unit 209401 (fields 2 to 5), compartment A, 2.50 ha, SM.
const Fields kOldRecord = {{1, "ABCDE"}, {2, "2"},     {3, "09"},  {4, "40"},     {5, "1"},    {6, "04"},  {7, "001"},
                           {8, "A"},     {9, "10"},    {10, "205"}, {13, "2"},    {14, "b"},   {16, "  1"}, {17, "0250"},
                           {18, "050"},  {19, "045"},  {20, "10010"}, {21, "3K1"}, {22, "09"}, {23, "SM "}, {24, "060"},
                           {25, "0150"}, {26, "25"},   {27, "30"},  {28, "28"},   {30, "0300"}, {31, "  3"}, {32, "00750"},
                           {37, "4"},    {38, "21"},   {43, "10"},  {44, "00075"}, {45, "B"},  {46, "2"},  {59, "1"},
                           {60, "05"},   {61, "1"},    {62, "3"},   {64, "07"}};

// The record files lie in data under the unit code and a two-digit number: WriteFile("01", ...)
// writes data/209401.01V. Kind 0 selects this source.
struct OldFixedRecords : ::testing::Test {
  rtl::test::TempDir dir;
  TSourceProgressLines box;
  TLesniCelek unit;

  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    rtl::SetHomeFolder(dir.Path());
    rtl::ForceDirectories(dir.File("ciselnik"));
    using store::test::F;
    store::test::Ovr98Fixture::Create(dir.File("ciselnik/SEZLHC00.DB"),
                                      {F("LHC_KOD", db::FieldType::Alpha, 6), F("A", db::FieldType::Alpha, 1),
                                       F("LHC_NAZ", db::FieldType::Alpha, 40), F("LHP_OD", db::FieldType::Alpha, 10),
                                       F("LHP_DO", db::FieldType::Alpha, 10)},
                                      2);
    rtl::ForceDirectories(dir.File("data"));
    unit.DataSourceKind = 0;
    unit.adresarObecnychDatLHP = dir.File("data");
    // The code has to be known before anything is read, because the file names begin with it.
    unit.GetLHC()->LHC_KOD = 209401;
    unit.ProgressEdit = &box;
  }
  void TearDown() override { rtl::SetHomeFolder(""); }
  // A file of one record per division listed.
  void WriteFile(const std::string& nn, const std::vector<std::string>& divisions) {
    std::vector<std::string> lines;
    // Only field 7, the division number, differs from the sample record. Repeating a number in the
    // list gives several records of one division.
    for (const std::string& odd : divisions) lines.push_back(oldplan::Record(oldplan::With(kOldRecord, {{7, odd}})));
    dir.Write("data/209401." + nn + "V", oldplan::Lines(lines));
  }
  std::vector<int32_t> Walk() {
    std::vector<int32_t> read;
    unit.LoadFirstDivision();
    if (TOddeleni* d = unit.GetLHC()->GetOddeleni()) read.push_back(d->ODD);
    // The guard ends the loop after 20 divisions should the end never be reported; the test then
    // fails on the list instead of hanging.
    for (int guard = 0; !unit.IsSourceAtEnd() && guard < 20; ++guard) {
      unit.LoadNextDivision(false);
      read.push_back(unit.GetLHC()->GetOddeleni()->ODD);
    }
    return read;
  }
};

TEST_F(OldFixedRecords, TheIndexNamesTheFirstFileOfEachDivision) {
  // Division 2 is at the end of file 01 and at the start of file 02, so the index must keep the
  // first file it met: "  2=01". The repeated 001 must not give a second entry either.
  WriteFile("01", {"001", "001", "002"});
  WriteFile("02", {"002", "003"});  // division 3 only in the last record
  unit.BuildLhp160Index();
  EXPECT_EQ(unit.GetSeznamOddeleni()->Lines, (std::vector<std::string>{"  1", "  2", "  3"}));
  EXPECT_EQ(unit.GetLhp160Index()->Lines, (std::vector<std::string>{"  1=01", "  2=01", "  3=02"}));
  // The index is also present as an element under the unit, where it can be found by name with the
  // same three entries.
  auto* copy = dynamic_cast<TStringListElement*>(unit.FindByName("SeznamLHP160_elem"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetCount(), 3);
  EXPECT_EQ(unit.GetLowestLhp160Number(), 1);
  EXPECT_EQ(unit.GetHighestLhp160Number(), 2);
}

TEST_F(OldFixedRecords, ReadingGoesOnInTheNextExistingFile) {
  // The two records of 002 form one division, so the walk gives 1, 2, 4 and not 1, 2, 2, 4. There
  // is no file 02, and reading has to pass over the gap to 03.
  WriteFile("01", {"001", "002", "002"});
  WriteFile("03", {"004"});
  EXPECT_EQ(Walk(), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(unit.GetLHC()->LHC_KOD, 209401);
  EXPECT_TRUE(unit.IsLastLhp160File());
  // File 03 is the last one, so there is no next file and the name is empty.
  EXPECT_EQ(unit.GetNextLhp160File(), "");

  // A division by number repositions the reader; after file 01 comes 03.
  std::unique_ptr<TOddeleni> two(unit.LoadOddeleni(2));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->ODD, 2);
  // Loading division 2 went back to file 01, so the last-file state reached by the walk no longer
  // holds.
  EXPECT_FALSE(unit.IsLastLhp160File());
  EXPECT_EQ(rtl::ExtractFileName(unit.GetNextLhp160File()), "209401.03V");
  // Division 7 is in neither file; null is the answer for a number that is not found.
  EXPECT_EQ(unit.LoadOddeleni(7), nullptr);
}

TEST_F(OldFixedRecords, WithoutFilesNothingIsReadAndTheSourceIsExhausted) {
  // With no files the lowest number is 1000 and the highest -1. The lowest lies above the highest,
  // so a loop from one to the other does not run.
  EXPECT_EQ(unit.GetLowestLhp160Number(), 1000);
  EXPECT_EQ(unit.GetHighestLhp160Number(), -1);
  EXPECT_EQ(Walk(), std::vector<int32_t>{});
  EXPECT_TRUE(unit.IsSourceAtEnd());
  // The kind of loading is recorded even though no division was read.
  EXPECT_EQ(unit.JakBylNacten, "LHP160");
}

}  // namespace

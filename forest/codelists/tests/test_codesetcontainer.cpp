/*
 * Exercises the container of code sets and the preset texts as they are created, saved to a
 * folder, read back and looked up. Most tests write model files into a temporary folder, load them
 * through LoadSetsFromDir or Load, and then compare the members, the files left on disk and the
 * messages shown. A cache that failed to load is marked and stays unsaved until a new set replaces
 * it, a rule several tests rely on. Messages go to a scripted responder, so their number and
 * wording can be checked without a dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../../../framework/fuzz/FuzzModelFiles.h"
#include "CodeListFixture.h"
#include "rtl/Files.h"
#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "codelists/ParkDirective.h"
#include "forest/ElementSetFiles.h"
#include "forest/StoreyServices.h"
#include "rtl/Application.h"
#include "framework/IniFileTool.h"
#include "framework/NerionClasses.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"

using codelists::test::F;
using codelists::test::T;

namespace {

// Each test gets its own folder and responder. Classes are registered before the test body, since
// reading a model file looks them up by name.
class CodeSetContainer : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCodeListClasses();
    rtl::SetUserInteraction(&responder);
  }
  void TearDown() override {
    // The responder is a member and dies with the fixture, so the global pointer to it has to be
    // cleared first.
    rtl::SetUserInteraction(nullptr);
    Application().DiscardPending();
  }
  std::string InDir(const std::string& name) const { return dir.Path() + "\\" + name; }
  bool Exists(const std::string& name) const { return rtl::FileExists(InDir(name)); }
  // A settings row numbered `number` in the container's management-set matrix.
  static void AddMatrixRow(TCiselNerion& c, int32_t number) {
    // Adding a row makes it the current one, which is how the next line reaches it to set the
    // number.
    c.GetHospSoubPhsMN()->SetNovyPrvekVzdy(std::to_string(number));
    static_cast<THospSoubPhs*>(c.GetHospSoubPhsMN()->GetAktualniPrvek())->CisRad1 = number;
  }
  // Joins the row numbers without a separator, so the tests use single digits; "none" tells an
  // absent member from an empty one.
  static std::string MatrixNumbers(TCiselNerion& c) {
    std::string out;
    if (!c.GetHospSoubPhsMN()) return "none";
    for (TElement* e : c.GetHospSoubPhsMN()->Prvky()) out += std::to_string(static_cast<THospSoubPhs*>(e)->CisRad1);
    return out;
  }

  rtl::test::TempDir dir;
  rtl::TScriptedResponder responder;
};

}  // namespace

// Order matters because other code reaches members by position, as the check of item 12 does. A
// name is listed only where it differs from the class name, which separates the three TOrgUrMN
// members.
TEST_F(CodeSetContainer, ANewContainerHoldsItsSixteenEmptyMembersInOrder) {
  TCiselNerion c;
  std::vector<std::pair<std::string, std::string>> children;
  for (TElement* e : c.Items())
    children.emplace_back(e->ClassType().Name, e->GetName() == e->ClassType().Name ? "" : e->GetName());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"THospSoubPhsMN", ""}, {"TLesTypPhsMN", ""}, {"TDrKtgPhsMN", ""},   {"TSpecPodHSPhsMN", ""},
      {"TProbirkaPhsMN", ""}, {"TVornaRSHMN", ""},  {"TCisHsMN", ""},      {"TMZDHospSoubMN", ""},
      {"TOrgUrMN", "OrgUr1MN"}, {"TOrgUrMN", "OrgUr2MN"}, {"TOrgUrMN", "OrgUr3MN"}, {"TCisSCHUMN", "CisSCHUMN"},
      {"TOLHMN", ""},         {"TKodPopisMN", "katastryMN"}, {"TmajetkyMN", ""}, {"TTypRozhodnutiMN", ""}};
  EXPECT_EQ(children, expected);
  // The cast is unchecked and holds because all sixteen members are sets derived from
  // TLesniMnozina.
  for (TElement* e : c.Items()) EXPECT_EQ(static_cast<TLesniMnozina*>(e)->GetPocetPrvku(), 0);
  EXPECT_EQ(c.GetOLHMN(), c.Items()[12]);
  EXPECT_TRUE(c.GetDrKtgPhsMN()->GetKTGaZvlStDohromady());
  EXPECT_EQ(c.GetEnterpriseDatabase(), nullptr);
  // Prefixes of the members' rows.
  c.GetOrgUr2MN()->SetNovyPrvek("5");
  c.GetKatastryMN()->SetNovyPrvek("7");
  c.GetOLHMN()->SetNovyPrvek("1");
  EXPECT_EQ(c.GetOrgUr2MN()->GetAktualniPrvek()->GetName(), "OrgUr 5");
  EXPECT_EQ(c.GetKatastryMN()->GetAktualniPrvek()->GetName(), "KodPop 7");
  EXPECT_EQ(c.GetOLHMN()->GetAktualniPrvek()->GetName(), "CiOLH 1");
}

// Each save holds one row more than the last, so the row count tells which save a file came from.
// After four saves the main file has 4 rows, backup 1 has 3 and backup 2 has 2.
TEST_F(CodeSetContainer, TheFiveCachesRotateTwoBackupsAndReloadReplacesTheMembers) {
  TCiselNerion c;
  AddMatrixRow(c, 1);
  c.SavePhsCaches(dir.Path());
  AddMatrixRow(c, 2);
  c.SavePhsCaches(dir.Path());
  AddMatrixRow(c, 3);
  c.SavePhsCaches(dir.Path());
  AddMatrixRow(c, 4);
  c.SavePhsCaches(dir.Path());
  for (const char* stem : {"HsPhs", "LTPhs", "DrKtgPhs", "SpecPPhs", "CisHsPhs"}) {
    EXPECT_TRUE(Exists(std::string(stem) + ".QAV")) << stem;
    EXPECT_TRUE(Exists(std::string(stem) + "1.QAV")) << stem;
    EXPECT_TRUE(Exists(std::string(stem) + "2.QAV")) << stem;
    EXPECT_FALSE(Exists(std::string(stem) + "3.QAV")) << stem;
  }
  // The loaded set belongs to the caller, hence the smart pointer.
  std::unique_ptr<TOwnerEntity> oldest(LoadQavFile(InDir("HsPhs2.QAV"), true, {}));
  ASSERT_NE(dynamic_cast<THospSoubPhsMN*>(oldest.get()), nullptr);
  EXPECT_EQ(static_cast<THospSoubPhsMN*>(oldest.get())->GetPocetPrvku(), 2);  // the first save was dropped

  TCiselNerion other;
  other.LoadSetsFromDir(dir.Path(), true);
  EXPECT_EQ(MatrixNumbers(other), "1234");
  TLesniMnozina* first = other.GetHospSoubPhsMN();
  // Loading again into a filled container must swap the five cached sets and leave the other
  // eleven members alone, so the total stays at 16.
  other.LoadSetsFromDir(dir.Path(), true);
  EXPECT_NE(other.GetHospSoubPhsMN(), nullptr);
  EXPECT_EQ(MatrixNumbers(other), "1234");
  EXPECT_EQ(other.CountOfClass(THospSoubPhsMN::StaticClass()), 1);  // replaced, not added
  EXPECT_EQ(other.Items().size(), 16u);
  (void)first;
  EXPECT_TRUE(responder.Shown.empty());
}

// The five cached sets are removed even when their files are missing, leaving 16 - 5 = 11 members.
// The second argument decides whether a missing file is reported.
TEST_F(CodeSetContainer, MissingFilesLeaveMembersAbsentAndAreNoFailure) {
  TCiselNerion c;
  c.LoadSetsFromDir(dir.Path(), false);
  EXPECT_EQ(c.GetHospSoubPhsMN(), nullptr);
  EXPECT_EQ(c.GetCisHsMN(), nullptr);
  EXPECT_EQ(c.Items().size(), 11u);
  EXPECT_TRUE(responder.Shown.empty());
  c.LoadSetsFromDir(dir.Path(), true);
  EXPECT_EQ(responder.Shown.size(), 5u);  // each missing file reported
  // Absent members write nothing and nothing fails.
  responder.Shown.clear();
  // One member is put back, so the save writes its file and skips the four absent ones.
  c.SetPhsCache(TPhsCache::CisHs, new TCisHsMN());
  c.SavePhsCaches(dir.Path());
  EXPECT_TRUE(Exists("CisHsPhs.QAV"));
  EXPECT_FALSE(Exists("HsPhs.QAV"));
}

// Saving over an unreadable file would destroy data that might still be recovered. The failed
// cache is therefore left out with a message, while its neighbours go on rotating their backups.
TEST_F(CodeSetContainer, AFileThatFailedToLoadIsNotSavedOver) {
  {
    TCiselNerion c;
    AddMatrixRow(c, 7);
    c.SavePhsCaches(dir.Path());
  }
  const std::string good = dir.Read("HsPhs.QAV");
  dir.Write("LTPhs.QAV", "not a model file");
  TCiselNerion c;
  // The broken file makes only its own member absent; the matrix beside it loads normally.
  c.LoadSetsFromDir(dir.Path(), true);
  EXPECT_EQ(MatrixNumbers(c), "7");
  EXPECT_EQ(c.GetLesTypPhsMN(), nullptr);
  EXPECT_TRUE(c.PhsCacheLoadFailed(TPhsCache::LesTypPhs));
  EXPECT_FALSE(c.PhsCacheLoadFailed(TPhsCache::HospSoubPhs));
  responder.Shown.clear();
  c.SavePhsCaches(dir.Path());
  c.SavePhsCaches(dir.Path());
  // One message for each of the two saves.
  ASSERT_EQ(responder.Shown.size(), 2u);
  EXPECT_EQ(responder.Shown[0], "Soubor LTPhs.QAV nebyl uložen, protože se při načtení nepodařilo jej přečíst.");
  EXPECT_EQ(dir.Read("LTPhs.QAV"), "not a model file");
  EXPECT_FALSE(Exists("LTPhs1.QAV"));
  // Together with the save at the start of the test these are three saves, just enough to produce
  // the second backup.
  EXPECT_TRUE(Exists("HsPhs2.QAV"));  // the others are saved as usual

  // A file of another set class is a failure too.
  dir.Write("SpecPPhs.QAV", dir.Read("HsPhs.QAV"));
  responder.Shown.clear();
  c.LoadSetsFromDir(dir.Path(), true);
  EXPECT_EQ(c.GetSpecPodHSPhsMN(), nullptr);
  EXPECT_TRUE(c.PhsCacheLoadFailed(TPhsCache::SpecPodHSPhs));

  // A new set put into the member clears the mark; it is then saved.
  c.SetPhsCache(TPhsCache::LesTypPhs, new TLesTypPhsMN());
  EXPECT_FALSE(c.PhsCacheLoadFailed(TPhsCache::LesTypPhs));
  responder.Shown.clear();
  c.SavePhsCaches(dir.Path());
  EXPECT_EQ(responder.Shown.size(), 1u);  // only SpecPPhs is kept
  EXPECT_NE(dir.Read("LTPhs.QAV"), "not a model file");
  // The unreadable file is not lost even now: the normal rotation moves it to the first backup.
  EXPECT_EQ(dir.Read("LTPhs1.QAV"), "not a model file");
  (void)good;
}

// "neni soubor" is the answer when no set fits the number, whether the list is empty or holds only
// set 13.
TEST_F(CodeSetContainer, ProposedInterventionComesFromTheManagementSet) {
  TCiselNerion c;
  TManagementSetProposals* proposals = ManagementSetProposals(&c);
  ASSERT_NE(proposals, nullptr);
  EXPECT_EQ(proposals->GetZasahDlePHS(13, 40), "neni soubor");
  c.GetCisHsMN()->SetNovyPrvek("13");
  auto* set = static_cast<TCisHs*>(c.GetCisHsMN()->GetAktualniPrvek());
  set->CISLO_HS = 13;
  set->POC_PROB = 30;
  EXPECT_EQ(proposals->GetZasahDlePHS(13, 40), "v10");
  EXPECT_EQ(proposals->GetZasahDlePHS(12, 40), "neni soubor");
}

// The service functions must return the container's own objects, not copies, so the checks compare
// pointers. A new container has no enterprise database, and the enterprise lookup is null
// accordingly.
TEST_F(CodeSetContainer, TheModelServiceHandsOutTheMembers) {
  TCiselNerion c;
  EXPECT_EQ(CiselNerionMember(&c, TCiselNerionMember::OLH), c.GetOLHMN());
  EXPECT_EQ(CiselNerionMember(&c, TCiselNerionMember::HospSoubory), c.GetCisHsMN());
  EXPECT_EQ(CiselNerionMember(&c, TCiselNerionMember::Katastry), c.GetKatastryMN());
  EXPECT_EQ(CiselNerionMember(&c, TCiselNerionMember::OrgUr3), c.GetOrgUr3MN());
  EXPECT_EQ(LesTypPhsTable(&c), c.GetLesTypPhsMN());
  EXPECT_EQ(DrKtgPhsTable(&c), c.GetDrKtgPhsMN());
  EXPECT_EQ(HospSoubPhsTable(&c), c.GetHospSoubPhsMN());
  EXPECT_EQ(ParkDirectiveRows(&c), c.GetVornaRSHMN());
  EXPECT_EQ(EnterpriseLookups(&c), nullptr);
}

// Setting another owner set changes which one the getter returns without removing the earlier one,
// so the children grow from 16 to 17. Setting the same set again must not add it twice.
TEST_F(CodeSetContainer, OwnerSetOfThePrintingProgram) {
  TCiselNerion c;
  TmajetkyMN* first = c.GetMajetkyMN();
  auto* built = new TmajetkyMN();
  c.SetMajetkyMN(built);
  EXPECT_EQ(c.GetMajetkyMN(), built);
  EXPECT_GE(c.IndexOf(first), 0);  // the previous set stays a child
  EXPECT_EQ(c.Items().size(), 17u);
  c.SetMajetkyMN(built);
  EXPECT_EQ(c.Items().size(), 17u);
}

// The unique type joins the document type and the code with spaces removed: "R" and " 1 2 " give
// "R12". The unit code can be read as a property, with -1 for a unit standing alone, but it is not
// written to a file.
TEST_F(CodeSetContainer, RowsReadTheirUnitCodeAndTheUniqueType) {
  TTypRozhodnuti type;
  type.Typ_Dokum = "R";
  type.Kod = " 1 2 ";
  EXPECT_EQ(type.GetPropValue("JedinecnyTyp"), "R12");
  TOrgUr unit;
  EXPECT_EQ(unit.GetPropInteger("LHC_KOD"), -1);
  const TPropInfo* lhc = TOLH::StaticClass().FindProp("LHC_KOD");
  ASSERT_NE(lhc, nullptr);
  EXPECT_FALSE(lhc->IsStoredFor(unit));
}

TEST_F(CodeSetContainer, PresetTextsLoadOnlyWithTheRemarksFile) {
  {
    TPoznNmdDto texts;
    texts.GetVybNMDMN()->SetNovyPrvekVzdy("1");
    texts.GetVybDTOMN()->SetNovyPrvekVzdy("1");
    // Three saves in a row would reveal a second backup if one were kept.
    texts.SaveToDir(dir.Path());
    texts.SaveToDir(dir.Path());
    texts.SaveToDir(dir.Path());
  }
  EXPECT_TRUE(Exists("VybPozn1.QAV"));
  EXPECT_FALSE(Exists("VybPozn2.QAV"));  // one backup
  // Removes only the remarks file. The other two files and the remarks backup remain, and none of
  // them may be loaded.
  rtl::DeleteFile(InDir("VybPozn.QAV"));
  TPoznNmdDto texts;
  texts.Load(dir.Path());
  ASSERT_EQ(texts.Items().size(), 3u);
  EXPECT_EQ(texts.GetVybNMDMN()->GetPocetPrvku(), 0);
  EXPECT_EQ(texts.GetVybDTOMN()->GetPocetPrvku(), 0);
  EXPECT_EQ(texts.Items()[0], texts.GetVybPoznMN());
  EXPECT_TRUE(responder.Shown.empty());

  // Saving writes the remarks file again, even with no remarks in it, and that lets the one DTO
  // row load. The three members are replaced, not added to.
  TPoznNmdDto saved;
  saved.GetVybDTOMN()->SetNovyPrvekVzdy("x");
  saved.SaveToDir(dir.Path());
  texts.Load(dir.Path());
  EXPECT_EQ(texts.GetVybDTOMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(texts.Items().size(), 3u);
}

// Rows with a unique type already in the list are skipped and the first text wins. Later tables
// add to the same list instead of replacing it, so the count continues from one table to the next.
TEST_F(CodeSetContainer, DocumentTypesFromTheirTable) {
  const std::string withAll = dir.File("CisDokum.DB");
  // The table has no primary key, so it can hold the same type and code twice. The second "R12" is
  // dropped, which leaves 2 rows of 3.
  codelists::test::CreateTable(withAll, {F("Typ_Dokum", db::FieldType::Alpha, 4), F("Kod"), F("Popis", db::FieldType::Alpha, 20)},
                               0, {{T("R"), T(" 1 2 "), T("první")}, {T("R"), T(" 1 2 "), T("druhý")}, {T("S"), T("3"), T("")}});
  TCiselNerion c;
  LoadDocumentCodeTable(c, withAll);
  TTypRozhodnutiMN* types = c.GetTypRozhodnutiMN();
  ASSERT_EQ(types->GetPocetPrvku(), 2);
  auto* first = static_cast<TTypRozhodnuti*>(types->Prvky()[0]);
  EXPECT_EQ(first->Popis, "první");
  EXPECT_EQ(first->GetJedinecnyTyp(), "R12");
  EXPECT_TRUE(responder.Shown.empty());

  const std::string noText = dir.File("BezPopisu.DB");
  codelists::test::CreateTable(noText, {F("Typ_Dokum", db::FieldType::Alpha, 4), F("Kod")}, 0, {{T("T"), T("1")}});
  // A table without the text column is accepted and its row gets an empty text.
  LoadDocumentCodeTable(c, noText);
  EXPECT_EQ(types->GetPocetPrvku(), 3);
  EXPECT_EQ(static_cast<TTypRozhodnuti*>(types->Prvky()[2])->Popis, "");

  const std::string noCode = dir.File("BezKodu.DB");
  codelists::test::CreateTable(noCode, {F("Typ_Dokum", db::FieldType::Alpha, 4), F("Popis")}, 0, {{T("U"), T("x")}});
  // Without the code column nothing is added. The message names the table and the step reached,
  // and the count stays at 3.
  LoadDocumentCodeTable(c, noCode);
  ASSERT_EQ(responder.Shown.size(), 1u);
  EXPECT_EQ(responder.Shown[0], "Problémy v tabulce \"" + noCode + "\". Volejte horkou linku. Pkod= Krok=3");
  EXPECT_EQ(types->GetPocetPrvku(), 3);
}

// The first list can be found by name, the second cannot, so a file naming one of the latter has
// no class to create. Registration itself takes place in SetUp.
TEST_F(CodeSetContainer, ModelFileClassesAreRegisteredInOrder) {
  for (const char* name : {"Tmajetky", "TmajetkyMN", "TMajPoPorostech", "TMajPoPorostechMN", "TTransforDleMajiteleMN",
                           "TTransforDleMajitele", "TVornaRSHMN", "TVornaRSH", "TCisHsMN", "TCisHs", "TVybTextMN",
                           "TVybText", "TPoznNmdDto", "TOLH", "TOLHMN"})
    EXPECT_NE(FindElementClass(name), nullptr) << name;
  for (const char* name : {"TKodPopis", "TOrgUr", "TCisSCHU", "TTypRozhodnuti", "TMZDHospSoub", "TKodPlocha",
                           "TKodPlochaZAST", "TCiselNerion"})
    EXPECT_EQ(FindElementClass(name), nullptr) << name;
}

// ---------------------------------------------------------------- a received management-set folder

// Each model file of the folder holding elements that reach for the disk
// (with a valid set last) is refused with one message naming it: nothing
// beside the folder, in a sibling folder or in the home folder changes, and
// a refused cache is not saved over.
TEST_F(CodeSetContainer, AManagementSetFileHoldingOtherClassesIsRefusedAndTouchesNothing) {
  RegisterFrameworkClasses();
  const fuzz::ModelScratch& s = fuzz::ModelFilesScratch();
  const std::string hsPhs = s.data + "\\HsPhs.QAV";
  TCiselNerion c;
  TPoznNmdDto texts;
  EXPECT_TRUE(fuzz::TouchesOnlyTheDataFolder([&] {
    rtl::WriteFileBytes(hsPhs, fuzz::DiskTouchingFile("THospSoubPhsMN", "THospSoubPhs"));
    rtl::WriteFileBytes(s.data + "\\VybPozn.QAV", fuzz::DiskTouchingFile("TVybTextMN", "TVybText"));
    responder.Shown.clear();
    // Missing files are not to be reported here, so the messages counted below come from the
    // refusals and from the save.
    c.LoadSetsFromDir(s.data, false);
    texts.Load(s.data);
    c.SavePhsCaches(s.data);
  }));
  // Counts the messages containing a given part, which leaves the rest of their wording free.
  auto shown = [&](const std::string& part) {
    return std::count_if(responder.Shown.begin(), responder.Shown.end(),
                         [&](const std::string& text) { return text.find(part) != std::string::npos; });
  };
  EXPECT_EQ(shown("Soubor \"" + rtl::ShownPath(hsPhs) + "\" obsahuje třídu TTextFileDevice, která do něj nepatří; soubor nebyl načten."),
            1);
  EXPECT_EQ(shown("VybPozn.QAV\" obsahuje třídu TTextFileDevice"), 1);
  // The word occurs in each refusal, so the total of 2 rules out further refusals beside the two
  // checked above.
  EXPECT_EQ(shown("obsahuje"), 2);  // one message for each file
  EXPECT_EQ(shown("Soubor HsPhs.QAV nebyl uložen, protože se při načtení nepodařilo jej přečíst."), 1);
  EXPECT_EQ(c.GetHospSoubPhsMN(), nullptr);
  EXPECT_TRUE(c.PhsCacheLoadFailed(TPhsCache::HospSoubPhs));
  EXPECT_EQ(texts.GetVybPoznMN()->GetPocetPrvku(), 0);

  // Every file of the folder is held to its own list; what the list holds loads.
  for (const TDataFolderFile& f : PhsFolderFiles()) {
    SCOPED_TRACE(f.Name);
    const std::string path = s.data + "\\" + f.Name;
    rtl::WriteFileBytes(path, fuzz::DiskTouchingFile(f.Classes[0], f.Classes[1]));
    EXPECT_EQ(LoadQavFile(path, false, f.Classes), nullptr);
    rtl::WriteFileBytes(path, fuzz::WideFile(f.Classes[0], f.Classes[1], 3));
    std::unique_ptr<TOwnerEntity> set(LoadQavFile(path, false, f.Classes));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->ClassType().Name, f.Classes[0]);
    EXPECT_EQ(set->GetCount(), 3);
  }
}

// A file of the folder listing an element under two parents (a lattice of
// 60 levels, two to the power of 60 paths, in either format) is refused with
// one message naming it, and a refused cache is not saved over.
TEST_F(CodeSetContainer, AManagementSetFileListingAnElementUnderTwoParentsIsRefused) {
  const fuzz::ModelScratch& s = fuzz::ModelFilesScratch();
  // The same checks run for both ways of writing the structure. A reader following every path
  // would not finish, so the shared element has to be noticed while reading.
  for (const std::string& lattice : {fuzz::LatticeFile("TOwnerEntity", 60), fuzz::ElementWrittenLatticeFile(60)}) {
    TCiselNerion c;
    TPoznNmdDto texts;
    EXPECT_TRUE(fuzz::TouchesOnlyTheDataFolder([&] {
      rtl::WriteFileBytes(s.data + "\\HsPhs.QAV", lattice);
      rtl::WriteFileBytes(s.data + "\\VybPozn.QAV", lattice);
      responder.Shown.clear();
      c.LoadSetsFromDir(s.data, false);
      texts.Load(s.data);
      c.SavePhsCaches(s.data);
    }));
    for (const char* file : {"HsPhs.QAV", "VybPozn.QAV"})
      EXPECT_EQ(std::count(responder.Shown.begin(), responder.Shown.end(),
                           "Soubor \"" + rtl::ShownPath(s.data + "\\" + file) +
                               "\" je poškozený: prvek je v něm uveden pod dvěma rodiči; soubor nebyl načten."),
                1)
          << file << ::testing::PrintToString(responder.Shown);
    EXPECT_TRUE(c.PhsCacheLoadFailed(TPhsCache::HospSoubPhs));
    EXPECT_EQ(texts.GetVybPoznMN()->GetPocetPrvku(), 0);
    // Comparing the bytes shows that the save left the refused file exactly as it was.
    std::string kept;
    EXPECT_TRUE(rtl::ReadFileBytes(s.data + "\\HsPhs.QAV", kept));
    EXPECT_EQ(kept, lattice);
  }
}

// The sharing record of a set read from the folder lies beside its file,
// whatever the file stored, and sharing is checked only when the program
// asks for it (the management-set editor does).
TEST_F(CodeSetContainer, ASetReadFromTheFolderKeepsItsSharingRecordBesideItsFile) {
  const fuzz::ModelScratch& s = fuzz::ModelFilesScratch();
  TCiselNerion c;
  TPoznNmdDto texts;
  EXPECT_TRUE(fuzz::TouchesOnlyTheDataFolder([&] {
    rtl::WriteFileBytes(s.data + "\\HsPhs.QAV", fuzz::SharingFile("THospSoubPhsMN", s.sibling + "/dokument.QAV"));
    rtl::WriteFileBytes(s.data + "\\VybPozn.QAV", fuzz::SharingFile("TVybTextMN", s.sibling + "/sdileni.QAV"));
    c.LoadSetsFromDir(s.data, false);
    texts.Load(s.data);
    for (TLesniMnozina* set : {static_cast<TLesniMnozina*>(c.GetHospSoubPhsMN()),
                               static_cast<TLesniMnozina*>(texts.GetVybPoznMN())}) {
      ASSERT_NE(set, nullptr);
      // A loaded set starts with sharing checks off. The read-only state is therefore switched
      // once with the checks off and once with them on, which covers both ways.
      EXPECT_FALSE(set->KontrolovatSdileni);
      set->SetPouzeCteni(false);
      set->SetPouzeCteni(true);
      set->KontrolovatSdileni = true;
      set->SetPouzeCteni(false);
    }
  }));
  EXPECT_EQ(c.GetHospSoubPhsMN()->AdresaQavu(), s.data + "\\HsPhs.QAV");
  EXPECT_EQ(texts.GetVybPoznMN()->AdresaQavu(), s.data + "\\VybPozn.QAV");
  // The sharing record takes the name of the model file with the extension UZI.
  EXPECT_TRUE(rtl::FileExists(s.data + "\\HsPhs.UZI"));
  EXPECT_TRUE(rtl::FileExists(s.data + "\\VybPozn.UZI"));
}

// A row holding an INI-file tool (a script may put one there): the saved
// cache holds the tool's names, nothing of the file's contents, and the
// file stays as it was.
TEST_F(CodeSetContainer, ASavedCacheHoldsNothingOfTheFilesItsRowsName) {
  RegisterFrameworkClasses();
  dir.Write("tajne.ini", "[Tajne]\r\nHeslo=tajne-heslo\r\n");
  TCiselNerion c;
  AddMatrixRow(c, 1);
  auto* tool = new TIniFileTool;
  tool->SetFileName(dir.File("tajne.ini"));
  tool->Section = "Tajne";
  tool->Ident = "Heslo";
  // The tool hangs on the matrix row as a child, so saving the cache walks over it too.
  dynamic_cast<TEntity*>(c.GetHospSoubPhsMN()->GetAktualniPrvek())->SetNextElement(tool);
  c.SavePhsCaches(dir.Path());
  // The section and key names may be saved, but the value they lead to in the INI file may not.
  EXPECT_EQ(dir.Read("HsPhs.QAV").find("tajne-heslo"), std::string::npos);
  EXPECT_EQ(dir.Read("tajne.ini"), "[Tajne]\r\nHeslo=tajne-heslo\r\n");
}

// A code list of many rows is looked up by value through its index: the
// answers are those of a walk over the rows (the last row of the value wins,
// "*" for none, "*0" for an empty list, the value trimmed and case aside),
// and a value changed in place, by the program or as a property, is found
// under its new value only.
TEST_F(CodeSetContainer, CodeListsAreLookedUpByValueAsAWalkFindsThem) {
  TmajetkyMN owners;
  auto name = [&](const std::string& code) {
    return owners.HodnotaPropertyPodleHodnotyProperty("MAJ_KOD_C", code, "MAJ_NAZ_C");
  };
  // An empty list answers differently from a list without the value, which gives "*" below.
  EXPECT_EQ(name("7"), "*0");
  std::vector<Tmajetky*> rows;
  for (int i = 0; i < 100; ++i) {
    owners.SetNovyPrvekVzdy(std::to_string(i));
    rows.push_back(static_cast<Tmajetky*>(owners.GetAktualniPrvek()));
    // Codes repeat after 50 rows, so 7 belongs to rows 7 and 57 and the later one wins. Multiples
    // of three get a letter, so row 53 has "3a" and is found by "3A".
    rows.back()->MAJ_KOD_C = std::to_string(i % 50) + (i % 50 % 3 ? "" : "a");  // each code twice
    rows.back()->MAJ_NAZ_C = "vlastník " + std::to_string(i);
  }
  EXPECT_EQ(name(" 7 "), "vlastník 57");
  EXPECT_EQ(name("51"), "*");
  EXPECT_EQ(name("3A"), "vlastník 53");
  // Assigned directly to the field, without any call that could announce the change. Code 7 has to
  // fall back to row 7, and 51 now leads to row 57.
  rows[57]->MAJ_KOD_C = "51";
  EXPECT_EQ(name("7"), "vlastník 7");
  EXPECT_EQ(name("51"), "vlastník 57");
  // Changed through the property this time. Row 99 comes after row 57 and takes over 51, while its
  // former code 49 falls back to row 49.
  rows[99]->SetPropValue("MAJ_KOD_C", "51");
  EXPECT_EQ(name("51"), "vlastník 99");
  EXPECT_EQ(name("49"), "vlastník 49");
  // A freed row must vanish from the lookup as well, so 51 returns to row 57. The pointer in
  // rows[99] must not be used from here on.
  owners.FreeElement(rows[99]);
  EXPECT_EQ(name("51"), "vlastník 57");

  // Management sets by their number, organisational levels by a code of
  // another letter case than the field's.
  TCisHsMN sets;
  std::vector<TCisHs*> hs;
  for (int i = 0; i < 40; ++i) {
    sets.SetNovyPrvekVzdy(std::to_string(i));
    hs.push_back(static_cast<TCisHs*>(sets.GetAktualniPrvek()));
    // Forty rows share twenty numbers: 12 belongs to rows 2 and 22, and the later one is found.
    hs.back()->CISLO_HS = 10 + i % 20;
  }
  // Clears the current row left by the last addition, so the lookups below start without one.
  sets.SetAktualniPrvek(nullptr);
  EXPECT_EQ(sets.PrvekPodleHodnotyProperty("CISLO_HS", "12"), hs[22]);
  // The property name is matched without regard to letter case, and both rows with the number are
  // counted.
  EXPECT_EQ(sets.PocetPrvkuPodleHodnotyProperty("cislo_hs", "12"), 2);
  // With row 22 renumbered, 12 goes back to row 2 and 99 finds the changed row. A number nobody
  // has gives null.
  hs[22]->CISLO_HS = 99;
  EXPECT_EQ(sets.PrvekPodleHodnotyProperty("CISLO_HS", "12"), hs[2]);
  EXPECT_EQ(sets.PrvekPodleHodnotyProperty("CISLO_HS", "99"), hs[22]);
  EXPECT_EQ(sets.PrvekPodleHodnotyProperty("CISLO_HS", "98"), nullptr);

  TOrgUrMN levels;
  for (int i = 0; i < 40; ++i) {
    levels.SetNovyPrvekVzdy(std::to_string(i));
    auto* level = static_cast<TOrgUr*>(levels.GetAktualniPrvek());
    level->Kod = std::to_string(i);
    level->Popis = "úroveň " + std::to_string(i);
  }
  // The fields are declared as Kod and Popis; both the searched and the returned property are
  // found by their upper-case names.
  EXPECT_EQ(levels.HodnotaPropertyPodleHodnotyProperty("KOD", "33", "POPIS"), "úroveň 33");
  EXPECT_EQ(levels.HodnotaPropertyPodleHodnotyProperty("KOD", "40", "POPIS"), "*");
}

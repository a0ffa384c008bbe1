/*
 * Checks that rows of exchange files become elements of code sets, and that the choice of a
 * directory is kept in rdz.ini. The loading tests write a file into a temporary folder, load it
 * and read the elements back. The directory test sets the scripted answer, makes the choice, then
 * inspects both the recorded request and the ini file.
 */
#include <gtest/gtest.h>

#include "ExchangeFiles.h"
#include "codelists/CodeSetRows.h"
#include "codelists/Ciselnik.h"
#include "codelists/Owners.h"
#include "exchange/StandardCodeLists.h"
#include "framework/TextFunctions.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/StoreDialogs.h"

namespace {

// The file-search window answering as scripted.
class TScriptedSearch : public TStoreDialogs {
 public:
  TFileSearchResult SearchFiles(const TFileSearchRequest& request) override {
    // Keeps the latest request, so a test can check what the window was opened with after the call
    // has returned.
    asked = request;
    return answer;
  }
  TFileSearchRequest asked;
  TFileSearchResult answer;
};

struct StandardCodeLists : ::testing::Test {
  rtl::test::TempDir dir;
  TScriptedSearch search;
  void SetUp() override {
    RegisterCodeListClasses();
    rtl::SetHomeFolder(dir.Path());
    SetStoreDialogs(&search);
  }
  void TearDown() override {
    // The registered pointer refers to a member of the fixture, so it is withdrawn before that
    // member is destroyed.
    SetStoreDialogs(nullptr);
    rtl::SetHomeFolder("");
  }
};

// Ends each name with ";", so one string comparison covers names, order and count.
std::string StandardNames(TLesniMnozina& set) {
  std::string out;
  for (TElement* e : set.Prvky()) out += e->GetName() + ";";
  return out;
}

}  // namespace

TEST_F(StandardCodeLists, CodeListRowsAreAddedNamedByTheirNumber) {
  const std::string file = dir.File("Cis_052.FST");
  WriteExchangeFile(file, CodeListLines("ORG1", {"KOD", "POPIS", "NEZNAMY"},
                                        {{"1", "Lesní správa", "x"}, {"2", "Polesí", "y"}, {"3", "Úsek", "z"}}));
  TOrgUrMN units;
  units.SetNovyPrvek("stary");
  LoadStandardCodeList(file, units);
  EXPECT_EQ(StandardNames(units), "OrgUr stary;OrgUr 1;OrgUr 2;OrgUr 3;");
  // Index 1 is the first loaded row, because loading appends and "stary" keeps index 0.
  auto* first = static_cast<TOrgUr*>(units.Prvky()[1]);
  EXPECT_EQ(first->Kod, "1");
  EXPECT_EQ(first->Popis, "Lesní správa");  // translated to code page 1250
  LoadStandardCodeList(dir.File("chybi.FST"), units);  // nothing, no message
  EXPECT_EQ(units.GetPocetPrvku(), 4);
}

TEST_F(StandardCodeLists, OwnerColumnsGoToTheirCProperties) {
  const std::string file = dir.File("Maj.FST");
  WriteExchangeFile(file, DataFileLines({"MAJ_KOD", "MAJ_NAZ", "MAJ_DRUH", "JINE"}, {{"12", "Obec Číhošť", "3", "q"}}));
  TmajetkyMN owners;
  LoadStandardOwners(file, owners);
  ASSERT_EQ(owners.GetPocetPrvku(), 1);
  auto* owner = static_cast<Tmajetky*>(owners.Prvky()[0]);
  // The name comes from the row number, not the code: row 1 with MAJ_KOD "12" is "CiMaj 1".
  EXPECT_EQ(owner->GetName(), "CiMaj 1");
  EXPECT_EQ(owner->MAJ_KOD_C, "12");
  EXPECT_EQ(owner->MAJ_NAZ_C, "Obec Číhošť");
  EXPECT_EQ(owner->MAJ_DRUH_C, "3");
}

TEST_F(StandardCodeLists, DirectoryChoiceStartsFromTheSettingAndRemembersIt) {
  const std::string rdz = dir.File("rdz.ini");
  std::string chosen;
  search.answer.Confirmed = false;
  EXPECT_FALSE(ChooseStandardDirectory(chosen));
  EXPECT_EQ(chosen, "NicSeNevybralo");
  EXPECT_EQ(search.asked.Directory, "C:\\");
  EXPECT_EQ(search.asked.Caption, "Vyhledej adresář IS KVR .");
  EXPECT_EQ(search.asked.Mask, "*.FST");
  // Passes if the file is absent or the entry is empty; FileExists comes first, so a missing file
  // is not read.
  EXPECT_FALSE(rtl::FileExists(rdz) && !rtl::TIniFile(rdz).ReadString("DATABASE", "IS_KVR", "").empty());

  rtl::TIniFile(rdz).WriteString("DATABASE", "IS_KVR", "D:\\kvr");
  const std::string before = dir.Read("rdz.ini");
  // Confirmed is still false from the first call, so this is a second cancel, now with a stored
  // directory.
  ChooseStandardDirectory(chosen);
  EXPECT_EQ(search.asked.Directory, "D:\\kvr");
  EXPECT_EQ(dir.Read("rdz.ini"), before);  // a cancel writes nothing

  search.answer.Confirmed = true;
  search.answer.Directory = "E:\\data\\kvr";
  EXPECT_TRUE(ChooseStandardDirectory(chosen));
  EXPECT_EQ(chosen, "E:\\data\\kvr");
  EXPECT_EQ(rtl::TIniFile(rdz).ReadString("DATABASE", "IS_KVR", ""), "E:\\data\\kvr");
}

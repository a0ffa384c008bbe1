// The forest-unit object: its members and properties, the data-source kinds,
// the list of divisions, loading, saving and deleting divisions of the 1998
// layout (reader and writer doubles over a fixture directory), the unit
// header's edition flags, the caches of a unit-list entry, and the first
// division of a unit chosen from the SQL schema's unit list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "../../../framework/fuzz/FuzzModelFiles.h"
#include "codelists/CodeSetRows.h"
#include "codelists/Owners.h"
#include "db/Aliases.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "db/Value.h"
#include "exchange/FOraDAZ.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/SqlUnitWriter.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/Utilities.h"
#include "Ovr97Fixture.h"
#include "Ovr98Fixture.h"
#include "Ovr98StructureSupport.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"
#include "SqlPlanTestSupport.h"
#include "store/Ovr98.h"
#include "store/Ovr98Sample.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"
#include "unit/PripojeniMajitele.h"

using namespace store::test;

namespace {

// A progress box that keeps its lines.
class TLinesBox : public TStatusControl {
 public:
  std::vector<std::string> Lines;
  void SetText(const std::string& text) override { Lines.push_back(text); }
  bool Showing() override { return false; }
  void Repaint() override {}
};

// Stand-ins for the 1998 reader and writer: a division of ODDELENI's current
// row (number, link and ID), and a writer whose answer the test sets.
struct Paradox98Double {
  int reads = 0;
  bool writerAnswer = true;
  std::vector<int32_t> written;
  Paradox98Double() {
    TParadox98DivisionIO io;
    io.NactiOddeleni = [this](TOvr98& ovr, bool, TStatusControl*) {
      ++reads;
      auto* division = FromRow(ovr.TB_ODD);
      ovr.TB_ODD.Next();
      return division;
    };
    io.NajdiANactiOddeleni = [](TOvr98& ovr, int32_t odd, bool) -> TOddeleni* {
      for (ovr.TB_ODD.First(); !ovr.TB_ODD.Eof(); ovr.TB_ODD.Next())
        if (ovr.TB_ODD.FieldByName("ODD").AsInteger() == odd) return FromRow(ovr.TB_ODD);
      return nullptr;
    };
    // A writer that stores the division rewrites its row.
    io.UlozZmenyOddeleni = [this](TOvr98& ovr, TOddeleni& division, bool) {
      written.push_back(division.ODD);
      if (!writerAnswer) return false;
      if (ovr.GotoDivisionRow(division)) {
        ovr.TB_ODD.Edit();
        ovr.TB_ODD.Post();
      }
      division.ClearEditedDeep();
      return true;
    };
    SetParadox98DivisionIO(io);
  }
  ~Paradox98Double() { SetParadox98DivisionIO({}); }
  static TOddeleni* FromRow(db::TTable& odd) {
    auto* division = new TOddeleni;
    division->ODD = odd.FieldByName("ODD").AsInteger();
    division->Puvodni_oznaceni = odd.FieldByName("ODD").AsString();
    division->Vazba = static_cast<int32_t>(odd.FieldByName("VAZBA").AsFloat());
    division->RId = static_cast<int32_t>(odd.FieldByName("ID").AsFloat());
    return division;
  }
};

// A 1998 directory with the divisions 7, 12 and 123, opened by the unit.
struct Unit98 : ::testing::Test {
  Ovr98Fixture fx;
  Paradox98Double io;
  TLinesBox box;
  std::unique_ptr<TLesniCelek> unit;
  void SetUp() override {
    ui::test::EnsureApplication();
    fx.AddDivisionChain(7, 10);
    fx.AddDivisionChain(12, 20);
    fx.AddDivisionChain(123, 30);
    unit = std::make_unique<TLesniCelek>();
    unit->DataSourceKind = 2;
    unit->ProgressEdit = &box;
  }
};

TEST(LesniCelek, MembersAndPropertiesOfAnUnloadedUnit) {
  auto unit = std::make_unique<TLesniCelek>();
  EXPECT_EQ(unit->GetDataSourceKind(), 7);
  EXPECT_TRUE(unit->BezBarev);
  EXPECT_EQ(unit->GetName(), "TLesniCelek");
  TLHC* lhc = unit->GetLHC();
  EXPECT_EQ(unit->GetLHC(), lhc);
  EXPECT_GE(unit->IndexOf(lhc), 0);  // a child: freed with the unit
  EXPECT_EQ(unit->GetZdrojNazev(), "Pěkná blbost");
  EXPECT_EQ(unit->GetPHSNazev(), "");
  EXPECT_EQ(unit->GetAdresarTabulky_TBSepMaj(), "");
  EXPECT_EQ(unit->GetstareOddeleni(), -1);
  lhc->GetOddeleniMN()->JmenoStarehoPrvku = "12";
  EXPECT_EQ(unit->GetstareOddeleni(), 12);
  lhc->GetOddeleniMN()->JmenoStarehoPrvku = "ODD 12";
  EXPECT_EQ(unit->GetstareOddeleni(), -1);
  unit->SetAdresarMapy("/mapy");
  EXPECT_EQ(unit->GetAdresarMapy(), "/mapy");
  // A unit not read from a Paradox layout has no export list to read.
  rtl::test::Responder().Expect(rtl::mrOk, "Nevím jak byl načten lesní celek.");
  EXPECT_EQ(unit->GetSeznamExportStandard(), nullptr);
  EXPECT_EQ(unit->GetOddeleniABlokMapy()->Count(), 0);

  struct IskvrCase {
    const char* iniFile;
    const char* expected;
  };
  const IskvrCase cases[] = {{"C:\\LHP\\DAZ.INI", "/std\\ISKVRLCR"},
                             {"C:\\LHP\\silvarex.ini", "/std\\ISKVR"},
                             {"", "/std\\ISKVR"},
                             {"C:\\LHP\\daz.ini", "/std\\ISKVR"}};  // compared as written
  unit->AdresarStandardu = "/std";
  for (const IskvrCase& c : cases) {
    unit->AdrStandardIniFile = c.iniFile;
    EXPECT_EQ(unit->GetAdresarIskvru(), c.expected) << c.iniFile;
  }

  // The published properties in their declared order after the base's.
  const std::vector<std::string> expected = {
      "LHC", "Ciselnik", "JakBylNacten", "adresarObecnychDatLHP", "AdresarStandardu", "AdresarIskvru",
      "AdrStandardIniFile", "AdresarTabulky_TBSepMaj", "ZdrojNazev", "PHSNazev", "TransforDleMajiteleMN",
      "SeznamExportStandard", "SeznamStandardPP_FST", "SeznamStandardCPP_FST", "SeznamStandardCPJ_FST",
      "SeznamStandardCPB_FST", "SeznamStandardBZL_FST", "SeznamStandardJP_FST", "SeznamStandardOST_FST",
      "SeznamStandardLHC_FST", "AdresarMapy", "stareOddeleni", "OddeleniABlokMapy", "OddDilPorSkABlokMapy"};
  const auto& props = TLesniCelek::StaticClass().Props;
  const auto& base = TObecnyLesniPrvek::StaticClass().Props;
  std::vector<std::string> own;
  for (size_t i = base.size(); i < props.size(); ++i) own.push_back(props[i].Name);
  // Ciselnik and SeznamExportStandard keep the base's places (their getters are virtual).
  std::vector<std::string> expectedOwn;
  for (const std::string& n : expected)
    if (n != "SeznamExportStandard" && n != "Ciselnik") expectedOwn.push_back(n);
  EXPECT_EQ(own, expectedOwn);
}

TEST(LesniCelek, AnElementBelowAUnitKeepsTheKindItInherited) {
  auto unit = std::make_unique<TLesniCelek>();
  unit->DataSourceKind = 2;
  TLHC* lhc = unit->GetLHC();
  auto* division = new TOddeleni;
  lhc->GetOddeleniMN()->SetNextElement(division);
  EXPECT_EQ(division->GetDataSourceKind(), 2);
  unit->DataSourceKind = 5;
  EXPECT_EQ(division->GetDataSourceKind(), 2);
}

TEST(LesniCelek, KindsWithoutASourceReadAndWriteNothing) {
  auto& r = rtl::test::Responder();
  for (uint8_t kind : {6, 7}) {
    TLesniCelek unit;
    unit.DataSourceKind = kind;
    r.Expect(rtl::mrOk, "Neumím načíst seznam oddělení.");
    EXPECT_EQ(unit.GetSeznamOddeleni(), nullptr) << int(kind);
    EXPECT_EQ(unit.LoadOddeleni(7), nullptr);
    EXPECT_FALSE(unit.IsSourceAtEnd());
    TOddeleni division;
    EXPECT_FALSE(unit.SaveOddeleni(division));
    EXPECT_FALSE(unit.DeleteOddeleni(division));
  }
  for (uint8_t kind : {5, 9}) {
    TLesniCelek unit;
    unit.DataSourceKind = kind;
    EXPECT_FALSE(unit.IsSourceAtEnd()) << int(kind);
  }
}

TEST(LesniCelek, The1997LayoutIsReachedThroughItsModule) {
  // A 1997 module double: a unit remembered as loaded from it creates it on
  // the first read of ZdrojNazev.
  struct Ovr97Double : TOvr97Module {
    db::TTable table;
    db::TTable& OddeleniTable() override { return table; }
    std::string StandDataParam() override { return "PATH=/data/lhp97"; }
    std::string ManagementSetParam() override { return "PATH=/data/phs97"; }
    TOddeleni* NactiOddeleni(TStatusControl*) override { return nullptr; }
    TOddeleni* LoadDivision(int32_t) override { return nullptr; }
    void NactiLHC(TLHC&) override {}
    void NastavTabulkyCiselniku(tciselnik&) override {}
  };
  int created = 0;
  SetOvr97Factory([&] {
    ++created;
    return std::make_unique<Ovr97Double>();
  });
  TLesniCelek unit;
  unit.JakBylNacten = "Silvarex97-Paradox";
  EXPECT_EQ(unit.GetZdrojNazev(), "/data/lhp97");
  EXPECT_EQ(unit.GetPHSNazev(), "/data/phs97");
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(unit.HasOvr97());
  unit.DataSourceKind = 1;
  TOddeleni division;
  EXPECT_FALSE(unit.SaveOddeleni(division));  // only the 1998 layout is written
  SetOvr97Factory(nullptr);
}

TEST_F(Unit98, TheListOfDivisionsIsRightAlignedAndSorted) {
  TStringList* list = unit->GetSeznamOddeleni();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Lines, (std::vector<std::string>{"  7", " 12", "123"}));
  EXPECT_EQ(unit->JakBylNacten, "Silvarex98-Paradox");
  EXPECT_EQ(unit->GetZdrojNazev(), fx.DataDir);
  EXPECT_EQ(Application().Cursor(), crDefault);  // the progress window is gone
}

TEST_F(Unit98, FirstAndNextVisitEachDivisionOnce) {
  std::vector<int32_t> visited;
  unit->LoadFirstDivision();
  auto current = [&] { return dynamic_cast<TOddeleni*>(unit->GetLHC()->GetOddeleniMN()->GetAktualniPrvek()); };
  ASSERT_NE(current(), nullptr);
  visited.push_back(current()->ODD);
  while (!unit->IsSourceAtEnd()) {
    unit->LoadNextDivision(false);
    ASSERT_NE(current(), nullptr);
    visited.push_back(current()->ODD);
  }
  EXPECT_EQ(visited, (std::vector<int32_t>{7, 12, 123}));
  EXPECT_EQ(io.reads, 3);
  EXPECT_EQ(box.Lines, (std::vector<std::string>{"Z silvarexu 98 načteno oddělení 7", "Z silvarexu 98 načteno oddělení 12",
                                                 "Z silvarexu 98 načteno oddělení 123"}));
  // The division set keeps one division.
  EXPECT_EQ(unit->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 1);
  TOddeleni* found = unit->LoadAndAddOddeleni(12);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(current(), found);
  EXPECT_EQ(unit->LoadOddeleni(99), nullptr);
}

TEST_F(Unit98, SavingReportsAFailedWriterAndTheDivisionKeepsItsFlags) {
  unit->LoadFirstDivision();
  TOddeleni* division = unit->LoadAndAddOddeleni(12);
  ASSERT_NE(division, nullptr);
  division->SetBylEditovan(true);
  io.writerAnswer = false;
  EXPECT_FALSE(unit->SaveOddeleni(*division));
  EXPECT_TRUE(division->GetBylEditovan());
  // A save that failed leaves no record of a save in Sdileni.ini.
  auto record = [&] { return rtl::TIniFile(fx.Data("Sdileni.ini")).ReadString("UlozeniOddeleni", "12", ""); };
  EXPECT_EQ(record(), "");
  io.writerAnswer = true;
  EXPECT_TRUE(unit->SaveOddeleni(*division));
  EXPECT_EQ(record().substr(0, 2), "1;");
  EXPECT_FALSE(division->GetBylEditovan());
  EXPECT_EQ(io.written, (std::vector<int32_t>{12, 12}));
}

TEST_F(Unit98, DeletingADivisionRemovesItWithEverythingBelow) {
  unit->LoadFirstDivision();
  TOddeleni* division = unit->LoadAndAddOddeleni(12);
  ASSERT_NE(division, nullptr);
  EXPECT_TRUE(unit->DeleteOddeleni(*division));
  EXPECT_FALSE(unit->DeleteOddeleni(*division));
  unit->GetOvr98()->PostAndCloseDataTables();
  auto rows = [&](const char* table) {
    return db::TableFile::Open(fx.Data(table), db::OpenMode::ReadOnly)->RecordCount();
  };
  EXPECT_EQ(rows("ODDELENI.DB"), 2);
  EXPECT_EQ(rows("DILEC.DB"), 2);
  EXPECT_EQ(rows("ETAZ.DB"), 2);
}

namespace {

// The names of the files added, removed or changed between two snapshots.
std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != bytes) names.push_back(name);
  }
  for (const auto& entry : before)
    if (!after.count(entry.first)) names.push_back(entry.first);
  return names;
}

}  // namespace

// The 1997 layout through the data module the programs install: list, first
// and next division, a numbered one, and no saving.
TEST(LesniCelek, The1997LayoutThroughItsDataModule) {
  ui::test::EnsureApplication();
  Ovr97Fixture fx;
  fx.AddDivisionChain(7, 10);
  fx.AddDivisionChain(12, 20);
  const auto dataBefore = FolderBytes(fx.DataDir), phsBefore = FolderBytes(fx.PhsDir);
  SetOvr97Factory([] { return std::make_unique<TOvr97DataModule>(); });
  {
    TLinesBox box;
    TLesniCelek unit;
    unit.DataSourceKind = 1;
    unit.ProgressEdit = &box;
    TStringList* list = unit.GetSeznamOddeleni();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Lines, (std::vector<std::string>{"  7", " 12"}));
    EXPECT_EQ(unit.JakBylNacten, "Silvarex97-Paradox");
    EXPECT_EQ(unit.GetZdrojNazev(), fx.DataDir);

    std::vector<int32_t> visited;
    auto current = [&] { return dynamic_cast<TOddeleni*>(unit.GetLHC()->GetOddeleniMN()->GetAktualniPrvek()); };
    unit.LoadFirstDivision();
    ASSERT_NE(current(), nullptr);
    visited.push_back(current()->ODD);
    while (!unit.IsSourceAtEnd()) {
      unit.LoadNextDivision(false);
      ASSERT_NE(current(), nullptr);
      visited.push_back(current()->ODD);
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{7, 12}));
    EXPECT_NE(std::find(box.Lines.begin(), box.Lines.end(), "Z silvarexu 97 načteno oddělení 12"), box.Lines.end());

    TOddeleni* seven = unit.LoadAndAddOddeleni(7);
    ASSERT_NE(seven, nullptr);
    ASSERT_NE(seven->DilecJmenem("a"), nullptr);
    EXPECT_EQ(unit.LoadOddeleni(99), nullptr);
    // Only the 1998 layout is written.
    seven->SetBylEditovan(true);
    EXPECT_FALSE(unit.SaveOddeleni(*seven));
    EXPECT_FALSE(unit.DeleteOddeleni(*seven));
  }
  SetOvr97Factory(nullptr);
  // Every table of the layout is left as it was.
  EXPECT_EQ(ChangedFiles(dataBefore, FolderBytes(fx.DataDir)), std::vector<std::string>{});
  EXPECT_EQ(ChangedFiles(phsBefore, FolderBytes(fx.PhsDir)), std::vector<std::string>{});
}

TEST(LesniCelek, TheParkEditionFlagComesFromTheSettings) {
  Ovr98Fixture fx;
  CreateDataTables98(fx.DataDir);  // the header row with every column
  SetParadox98DivisionIO(DataStoreParadox98IO());
  fx.SetPhs("VerzeProNarodniPark", "ANO");
  fx.SetPhs("VerzeProSRZDolbeny", "NE");
  fx.SetPhs("VerzeProVORNA", "NE");
  fx.SetPhs("VerzeProLomavsko", "NE");
  TLesniCelek unit;
  unit.DataSourceKind = 2;
  unit.LoadLHCFromOvr98();
  TLHC* lhc = unit.GetLHC();
  EXPECT_TRUE(lhc->VerzeProDera1);
  EXPECT_FALSE(lhc->VerzeProSRZDolbeny);
  EXPECT_FALSE(lhc->VerzeProVorna);
  EXPECT_FALSE(lhc->VerzeProLomav);
  EXPECT_EQ(unit.JakBylNacten, "Silvarex98-Paradox");
  EXPECT_EQ(unit.AdresarStandardu, fx.DataDir);
  EXPECT_EQ(unit.GetAdresarTabulky_TBSepMaj(), fx.DataDir + "/TBSepMaj.DB");
  unit.MarkSourceLhp160();
  EXPECT_FALSE(lhc->VerzeProDera1);
  EXPECT_EQ(unit.JakBylNacten, "LHP160");
  SetParadox98DivisionIO({});
}

// A unit-list entry as a test sets one: its auxiliary folders.
class TTestUnitEntry : public TElement {
  SX_CLASS(TTestUnitEntry)
 public:
  std::string AdresarPomDat_SC;
  std::string AdresarSpolecnychPomDat_SC;
};

}  // namespace

const TClassInfo& TTestUnitEntry::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTestUnitEntry>("TTestUnitEntry", &TElement::StaticClass(), "Test")
                                     .field("AdresarPomDat_SC", &TTestUnitEntry::AdresarPomDat_SC)
                                     .field("AdresarSpolecnychPomDat_SC", &TTestUnitEntry::AdresarSpolecnychPomDat_SC);
  return info;
}

namespace {

TEST(LesniCelek, TheDivisionListCacheOfAnEntry) {
  rtl::test::TempDir dir;
  TTestUnitEntry entry;
  entry.AdresarPomDat_SC = dir.Path();
  {
    TLesniCelek unit;
    unit.DataSourceKind = 0;  // the list is built empty; the test fills it
    unit.PolozkaSeznamuCelku = &entry;
    unit.GetSeznamOddeleni()->Add("  7");
    unit.GetSeznamOddeleni()->Add("123");
    unit.SaveDivisionListCache();
  }
  EXPECT_TRUE(rtl::FileExists(rtl::IncludeTrailingPathDelimiter(dir.Path()) + "OddSezn.QAV"));
  TLesniCelek unit;
  unit.DataSourceKind = 7;  // no source: only the cache can give the list
  unit.PolozkaSeznamuCelku = &entry;
  TStringList* list = unit.GetSeznamOddeleni();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Lines, (std::vector<std::string>{"  7", "123"}));
}

TEST(LesniCelek, TheDivisionListCacheKeepsNamesAndPadsThem) {
  rtl::test::TempDir dir;
  TTestUnitEntry entry;
  entry.AdresarPomDat_SC = dir.Path();
  TLesniCelek unit;
  unit.PolozkaSeznamuCelku = &entry;
  auto lines = std::make_unique<TStringList>();
  for (const char* line : {"7=U1", " 12= mapa", "", "  x"}) lines->Add(line);
  const std::string file = dir.File("Bloky.QAV");
  unit.SaveStringListCache(lines.get(), file);
  std::unique_ptr<TStringList> back;
  unit.LoadStringListCache(back, file, false);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Lines, lines->Lines);  // blanks and empty lines as written
  unit.LoadNameValueCache(back, file, false);
  EXPECT_EQ(back->Lines, (std::vector<std::string>{"", "  7=U1", "  x", " 12= mapa"}));
}

// The model files of an entry's folders hold their own classes only: one
// holding anything else is refused with one message naming it, touches
// nothing, and the unit goes on without what it would have given.
TEST(LesniCelek, AnEntrysModelFilesHoldingOtherClassesAreRefused) {
  RegisterFrameworkClasses();
  const fuzz::ModelScratch& s = fuzz::ModelFilesScratch();
  TTestUnitEntry entry;
  entry.AdresarPomDat_SC = s.data;
  entry.AdresarSpolecnychPomDat_SC = s.data;
  TLesniCelek unit;
  unit.PolozkaSeznamuCelku = &entry;
  std::unique_ptr<TStringList> lines;
  rtl::TScriptedResponder shown;
  rtl::SetUserInteraction(&shown);
  EXPECT_TRUE(fuzz::TouchesOnlyTheDataFolder([&] {
    rtl::WriteFileBytes(s.data + "/TransMaj.QAV",
                        fuzz::DiskTouchingFile("TTransforDleMajiteleMN", "TTransforDleMajitele"));
    rtl::WriteFileBytes(s.data + "/OddSezn.QAV", fuzz::DiskTouchingFile("TStringListElement", "TStringElement"));
    unit.LoadOwnerTransformation();
    unit.LoadStringListCache(lines, s.data + "/OddSezn.QAV", false);
  }));
  ASSERT_EQ(shown.Shown.size(), 2u);
  EXPECT_EQ(shown.Shown[0], "Soubor \"" + s.data + "/TransMaj.QAV\" obsahuje třídu TTextFileDevice, která do něj "
                            "nepatří; soubor nebyl načten.");
  EXPECT_NE(shown.Shown[1].find("OddSezn.QAV\" obsahuje třídu TTextFileDevice"), std::string::npos);
  EXPECT_EQ(lines, nullptr);
  // Asked for, the set is tried again (one more message) and starts empty.
  EXPECT_EQ(unit.GetTransforDleMajiteleMN()->GetPocetPrvku(), 0);
  rtl::SetUserInteraction(&rtl::test::Responder());
}

// The code-list sets and text selections are children named as elements
// below look for them; the document types come from the program's folder.
TEST(LesniCelek, CodeSetsAndTextSelectionsAreMadeOnFirstUse) {
  Ovr98Fixture fx;
  Ovr98Fixture::Create(fx.Cis("CisDokum.DB"),
                       {F("Typ_Dokum", db::FieldType::Alpha, 4), F("Kod", db::FieldType::Alpha, 10),
                        F("Popis", db::FieldType::Alpha, 20)},
                       0, {{T("R"), T("1"), T("rozhodnutí")}, {T("S"), T("2"), T("souhlas")}});
  rtl::test::Responder().Clear();
  auto unit = std::make_unique<TLesniCelek>();
  TCiselNerion* sets = unit->GetCiselNerion();
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(unit->GetCiselNerion(), sets);
  EXPECT_EQ(unit->GetciselNerionOwnEnt(), sets);
  EXPECT_EQ(sets->GetName(), "CiselNerion");
  EXPECT_EQ(unit->FindByName("CiselNerion"), sets);
  EXPECT_EQ(sets->GetTypRozhodnutiMN()->GetPocetPrvku(), 2);
  TPoznNmdDto* texts = unit->GetPoznNmdDto();
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(unit->GetPoznNmdDto(), texts);
  EXPECT_EQ(unit->FindByName("PoznNmdDto"), texts);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());
  unit.reset();  // both go with the unit
}

TEST(LesniCelek, OwnedPartsGoWithTheUnit) {
  auto unit = std::make_unique<TLesniCelek>();
  auto* pripojeni = new TPripojeniMajitele;
  unit->SetPripojeniMajitele(pripojeni);
  EXPECT_EQ(unit->GetPripojeniMajitele(), pripojeni);
  auto* holder = new TOwnerEntity;
  unit->SetSummarySets(holder);
  EXPECT_EQ(unit->GetSummarySets(), holder);
  EXPECT_EQ(unit->GetCiselnik(), unit->GetCiselnik());
  unit.reset();  // the sanitizer reports what would be left behind
}

}  // namespace

namespace {

TEST(LesniCelek, EnterpriseDivisionsWithoutANumberAreNotListed) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  dir.Write("ALIASES.INI", "[DAZ]\r\nKind=SQLite\r\nFile=daz.sqlite\r\n");
  db::SetAliasFile(dir.File("ALIASES.INI"));
  {
    db::TDatabase setup;
    setup.SetDatabaseName("DAZ_SETUP");
    setup.AliasName = "DAZ";
    setup.Open();
    CreateDazSchema(setup);
    for (const char* row : {"(5, 7)", "(5, 12)", "(5, '000')", "(6, 40)"}) {
      db::TQuery insert;
      insert.SetDatabaseName("DAZ_SETUP");
      insert.SQL.Add(std::string("INSERT INTO T_ODD (LHC_ID, ODD) VALUES ") + row);
      insert.ExecSQL();
    }
    setup.Commit();
  }
  {
    TLesniCelek unit;
    unit.DataSourceKind = 9;
    unit.GetLHC()->LHC_KOD_ID = 5;
    TFOraDAZ* form = unit.GetOraDazForm();
    ASSERT_TRUE(ConnectEnterpriseDatabase(*form, form->DAZ_Database, "DAZ", "DAZ"));
    TStringList* list = unit.GetSeznamOddeleni();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Lines, (std::vector<std::string>{"  7", " 12"}));
  }
  db::SetAliasFile("");
}

}  // namespace

namespace {

// A unit of the SQL schema with one division holding one stand (a further
// division of a unit stored before without its header).
void StoreSqlUnit(TFU_DTB_LES& form, int32_t kod, int32_t kodId, const char* name, int32_t odd, const char* por,
                  bool header = true) {
  auto unit = std::make_unique<TLHC>();
  unit->LHC_KOD = kod;
  unit->LHC_KOD_ID = kodId;
  unit->LHC_NAZ = name;
  unit->LHP_OD = "1.1.2010";
  unit->LHP_DO = "31.12.2019";
  unit->GetOddeleniMN()->SetNovyPrvekVzdy("ODD " + std::to_string(odd));
  auto* division = static_cast<TOddeleni*>(unit->GetOddeleniMN()->GetAktualniPrvek());
  division->ODD = odd;
  division->GetDilecMN()->SetNovyPrvekVzdy("DIL a");
  TDilec* compartment = division->GetDilecMN()->At(0);
  compartment->DIL = "a";
  compartment->GetPorostMN()->SetNovyPrvekVzdy(std::string("POR ") + por);
  compartment->GetPorostMN()->At(0)->POR = por;
  if (header) {
    ASSERT_TRUE(StoreLHCToDatabase(unit.get(), form.Query1));
  }
  ASSERT_EQ(StoreOddeleniToDatabase(division, form), 0);
}

class SqlSourceUnit : public sqltest::SqlPlanTest {};

INSTANTIATE_TEST_SUITE_P(Engines, SqlSourceUnit, ::testing::Values(db::AliasKind::SQLite, db::AliasKind::PostgreSQL),
                         [](const auto& info) { return info.param == db::AliasKind::SQLite ? "SQLite" : "PostgreSQL"; });

// Kind 5: the unit-list window is shown, the user moves to a unit, and the
// first division of that unit (both codes of its key) is loaded.
TEST_P(SqlSourceUnit, TheFirstDivisionComesFromTheUnitChosenInTheList) {
  StoreSqlUnit(*form_, 100100, 0, "Prvni", 7, "1");
  StoreSqlUnit(*form_, 100100, 1, "Druhy", 12, "2");
  StoreSqlUnit(*form_, 200200, 1, "Treti", 30, "3");
  form_->CommitIfOpen();
  form_.reset();  // the unit's window connects under the same name

  TLinesBox box;
  TLesniCelek unit;
  unit.DataSourceKind = 5;
  unit.ProgressEdit = &box;
  ExpectLogin();  // the list shown to choose from
  ExpectLogin();  // the window made again for reading
  bool shown = false;
  ui::test::WhenModal([&](TForm* form) {
    auto* list = dynamic_cast<TFU_DTB_LES*>(form);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->QuLHC.Active());
    shown = true;
    list->QuLHC.First();
    list->QuLHC.Next();  // the second row of the list: 100100/1
    form->SetModalResult(rtl::mrOk);
  });
  unit.LoadFirstDivision();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  TLHC* lhc = unit.GetLHC();
  EXPECT_EQ(lhc->LHC_KOD, 100100);
  EXPECT_EQ(lhc->LHC_KOD_ID, 1);
  EXPECT_EQ(lhc->LHC_NAZ, "Druhy");
  auto* division = dynamic_cast<TOddeleni*>(lhc->GetOddeleniMN()->GetAktualniPrvek());
  ASSERT_NE(division, nullptr);
  EXPECT_EQ(division->ODD, 12);
  ASSERT_NE(division->GetDilecMN()->At(0), nullptr);
  ASSERT_NE(division->GetDilecMN()->At(0)->GetPorostMN()->At(0), nullptr);
  EXPECT_EQ(division->GetDilecMN()->At(0)->GetPorostMN()->At(0)->POR, "2");
  EXPECT_EQ(lhc->GetOddeleniMN()->GetPocetPrvku(), 1);

  // The unit's own progress lines, in their order among the window's.
  std::vector<std::string> own;
  for (const std::string& line : box.Lines)
    if (line == "Před nastavením vazeb" || line == "Z IDC načteny polozky LHC " ||
        line.rfind("Z silvarexu 98 načteno oddělení", 0) == 0)
      own.push_back(line);
  EXPECT_EQ(own, (std::vector<std::string>{"Před nastavením vazeb", "Z IDC načteny polozky LHC ",
                                           "Z silvarexu 98 načteno oddělení 12"}))
      << ::testing::PrintToString(box.Lines);
}

// Kind 5 has no end of source: the owners list walks the unit's list of
// divisions, each once.
TEST_P(SqlSourceUnit, TheOwnersListWalksTheListedDivisions) {
  StoreSqlUnit(*form_, 100100, 0, "Prvni", 7, "1");
  StoreSqlUnit(*form_, 100100, 1, "Druhy", 12, "2");
  StoreSqlUnit(*form_, 100100, 1, "Druhy", 30, "3", false);
  form_->CommitIfOpen();
  form_.reset();

  TLesniCelek unit;
  unit.DataSourceKind = 5;
  unit.GetLHC()->LHC_KOD = 100100;
  unit.GetLHC()->LHC_KOD_ID = 1;
  rtl::test::Responder().Expect(rtl::mrOk, "Problémy v tabulce");  // no document table here
  unit.GetCiselNerion();
  ExpectLogin();  // the unit's window connects, as its first division does
  unit.GetFUDtbLes()->OpenLHCTable();
  unit.BuildOwnersStandsList();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  TmajetkyMN* owners = unit.GetCiselNerion()->GetMajetkyMN();
  ASSERT_NE(owners, nullptr);
  ASSERT_EQ(owners->GetPocetPrvku(), 1);
  std::string stands;
  for (TElement* e : static_cast<Tmajetky*>(owners->Prvky()[0])->GetMajPoPorostech()->Prvky()) {
    auto* row = static_cast<TMajPoPorostech*>(e);
    stands += std::to_string(row->ODD) + row->DIL + row->POR + ";";
  }
  EXPECT_EQ(stands, "12a2;30a3;");
}

}  // namespace

namespace {

// A transformation row of one stand.
TTransforDleMajitele* TransformRow(TLesniMnozina& set, int32_t odd, const char* dil, const char* por, int32_t kind,
                                   const char* code) {
  auto* row = new TTransforDleMajitele;
  row->ODD = odd;
  row->DIL = dil;
  row->POR = por;
  row->MAJ_DRUH = kind;
  row->MAJ_KOD = code;
  set.SetNextElement(row);
  return row;
}

struct OwnerTransformation : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    ResetModelSwitches();
    rtl::test::Responder().Clear();
  }
  void TearDown() override { ResetModelSwitches(); }
};

TEST_F(OwnerTransformation, RowsGoToTheCompartmentsOfTheDivision) {
  TOddeleni division;
  division.ODD = 7;
  division.GetDilecMN()->SetNovyPrvek("1");
  division.GetDilecMN()->SetNovyPrvek("2");
  TDilec* first = division.DilecJmenem("1");
  TDilec* second = division.DilecJmenem("2");
  ASSERT_TRUE(first && second);
  TTransforDleMajiteleMN rows;
  TTransforDleMajitele* a = TransformRow(rows, 7, "1", "A", 1, "5");
  TransformRow(rows, 8, "1", "A", 1, "5");  // another division
  TTransforDleMajitele* c = TransformRow(rows, 7, "2", "B", 2, "6");

  TOddeleni::ApplyOwnerTransformation(&division, &rows);  // the switch is off
  EXPECT_TRUE(first->TransformaceDleMajitele().empty());

  ModelSwitches().TransformovatDleMajitele = true;
  TOddeleni::ApplyOwnerTransformation(&division, &rows);
  TOddeleni::ApplyOwnerTransformation(&division, &rows);  // a row is kept once
  EXPECT_EQ(first->TransformaceDleMajitele(), (std::vector<TElement*>{a}));
  EXPECT_EQ(second->TransformaceDleMajitele(), (std::vector<TElement*>{c}));
  rows.FreeElement(c);  // a freed row is not handed out any more
  EXPECT_TRUE(second->TransformaceDleMajitele().empty());
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());

  // A missing compartment is reported and ends the run.
  TTransforDleMajiteleMN bad;
  TransformRow(bad, 7, "9", "A", 1, "5");
  TTransforDleMajitele* after = TransformRow(bad, 7, "2", "C", 1, "5");
  rtl::test::Responder().Expect(rtl::mrOk, "V oddělení 7neexistuje dílec \"9\"");
  TOddeleni::ApplyOwnerTransformation(&division, &bad);
  EXPECT_EQ(rtl::test::Responder().Shown.size(), 1u);
  for (TElement* row : second->TransformaceDleMajitele()) EXPECT_NE(row, after);
}

TEST_F(OwnerTransformation, TheUnitReadsItsRowsOncePerStand) {
  rtl::test::TempDir dir;
  {
    TTransforDleMajiteleMN file;
    // Three rows of stand 7/1/A, none naming its recorded owner: the last stays.
    TransformRow(file, 7, "1", "A", 1, "1");
    TransformRow(file, 7, "1", "A", 1, "2");
    TransformRow(file, 7, "1", "A", 1, "3");
    // Stand 8/1/A belongs to kind 1, code 5: that row stays, wherever it is.
    TransformRow(file, 8, "1", "A", 1, "5");
    TransformRow(file, 8, "1", "A", 2, "6");
    TransformRow(file, 8, "1", "B", 2, "6");
    TSave save(dir.File("TransMaj.QAV"));
    save.SetInput(&file);
    save.Execute();
    Application().DiscardPending();
  }
  TTestUnitEntry entry;
  entry.AdresarSpolecnychPomDat_SC = dir.Path();

  TLesniCelek unit;
  // Without an entry the unit works with an empty set of its own.
  TTransforDleMajiteleMN* empty = unit.GetTransforDleMajiteleMN();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetPocetPrvku(), 0);
  EXPECT_EQ(unit.GetTransforDleMajiteleMN(), empty);
  const int32_t emptyNumber = empty->RefNumber();

  // The owners live in the code sets; this program folder has no document table.
  rtl::test::Responder().Expect(rtl::mrOk, "Problémy v tabulce");
  auto* owner = new Tmajetky;
  owner->MAJ_DRUH_C = "01";
  owner->MAJ_KOD_C = "5";
  unit.GetCiselNerion()->GetMajetkyMN()->SetNextElement(owner);
  auto* stand = new TMajPoPorostech;
  stand->ODD = 8;
  stand->DIL = "1";
  stand->POR = "A";
  owner->GetMajPoPorostech()->SetNextElement(stand);

  unit.PolozkaSeznamuCelku = &entry;
  unit.LoadOwnerTransformation();
  // The old set was freed (the new one may take its place in memory, so it
  // is told by its reference number, which is never given again).
  EXPECT_EQ(TObject::FromRefNumber(emptyNumber), nullptr);
  TTransforDleMajiteleMN* rows = unit.GetTransforDleMajiteleMN();
  ASSERT_NE(rows, nullptr);
  EXPECT_NE(unit.IndexOf(rows), -1);
  std::vector<std::string> kept;
  for (TElement* e : rows->Prvky()) {
    auto* row = static_cast<TTransforDleMajitele*>(e);
    kept.push_back(row->GetOddDilPor() + ":" + std::to_string(row->MAJ_DRUH) + "/" + row->MAJ_KOD);
  }
  // One row of 7/1/A is left (the last after sorting; equal keys may change places).
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].rfind("100071A:1/", 0), 0u) << kept[0];
  EXPECT_EQ(kept[1], "100081A:1/5");
  EXPECT_EQ(kept[2], "100081B:2/6");
}

TEST_F(OwnerTransformation, EveryLoadHandsTheRowsToTheDivision) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 20);
  Paradox98Double io;
  TLesniCelek unit;
  unit.DataSourceKind = 2;
  TransformRow(*unit.GetTransforDleMajiteleMN(), 12, "1", "A", 1, "5");
  ModelSwitches().TransformovatDleMajitele = true;
  // The reader's division has no compartments, so the row cannot be placed.
  rtl::test::Responder().Expect(rtl::mrOk, "V oddělení 12neexistuje dílec \"1\"");
  ASSERT_NE(unit.LoadAndAddOddeleni(12), nullptr);
  EXPECT_EQ(rtl::test::Responder().Shown.size(), 1u);
}

}  // namespace

namespace {

// The first storey of the first stand group of a stand.
TEtaz* FirstStorey(TPorost* stand) {
  TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->At(0);
  return group ? group->GetEtazMN()->At(0) : nullptr;
}

// Kind 2 with the data store's reader and writer: a generated unit saved
// division by division, one division edited (a species share changed, a
// stand deleted), saved and read again.
// A 1998 directory with the data store's reader and writer installed, and a
// generated unit (`seed`, `groups` stand groups) to save into it.
struct TStoredUnit {
  Ovr98Fixture fx;
  TGeneratedUnit generated;
  TStoredUnit(int seed, int groups) {
    ui::test::EnsureApplication();
    CreateDataTables98(fx.DataDir);
    RegisterForestUnitClasses();
    ResetModelSwitches();
    SetParadox98DivisionIO(DataStoreParadox98IO());
    generated = GenerateUnit(seed, groups);
  }
  ~TStoredUnit() {
    SetParadox98DivisionIO({});
    ResetModelSwitches();
  }
};

// The first division of the unit, loaded by `unit`, with a compartment of two
// stands or more whose first stand has a storey; null when there is none.
TDilec* CompartmentOfTwoStands(TLesniCelek& unit, TGeneratedUnit& generated, TOddeleni*& division) {
  for (auto& g : generated.Divisions) {
    division = unit.LoadAndAddOddeleni(g->ODD);
    if (!division) return nullptr;
    for (int i = 0; i < division->GetDilecMN()->GetPocetPrvku(); ++i) {
      TDilec* c = division->GetDilecMN()->At(i);
      if (c->GetPorostMN()->GetPocetPrvku() >= 2 && FirstStorey(c->GetPorostMN()->At(0))) return c;
    }
  }
  return nullptr;
}

TEST(LesniCelek, AKindTwoDivisionRoundTrip) {
  TStoredUnit stored(11, 40);
  TGeneratedUnit& generated = stored.generated;
  {
    TLesniCelek unit;
    unit.DataSourceKind = 2;
    for (auto& division : generated.Divisions) EXPECT_TRUE(unit.SaveOddeleni(*division));
    ASSERT_EQ(unit.GetSeznamOddeleni()->Count(), static_cast<int>(generated.Divisions.size()));

    TOddeleni* division = nullptr;
    TDilec* compartment = CompartmentOfTwoStands(unit, generated, division);
    ASSERT_NE(compartment, nullptr);
    const int32_t odd = division->ODD;
    const std::string dil = compartment->DIL;
    TPorost* kept = compartment->GetPorostMN()->At(0);
    TPorost* removed = compartment->GetPorostMN()->At(1);
    const std::string keptPor = kept->POR, removedPor = removed->POR;
    TDrevina* species = FirstStorey(kept)->GetDrevinaMN()->At(0);
    ASSERT_NE(species, nullptr);
    const std::string speciesName = species->GetName();
    const int32_t share = species->ZAST == 37 ? 38 : 37;
    species->SetPropValue("ZAST", std::to_string(share));
    species->SetBylEditovan(true);
    compartment->DeletePorost(removed);

    ASSERT_TRUE(unit.SaveOddeleni(*division));

    TOddeleni* again = unit.LoadAndAddOddeleni(odd);
    ASSERT_NE(again, nullptr);
    TDilec* c = again->DilecJmenem(dil);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->PorostJmenem(removedPor), nullptr);
    TPorost* stand = c->PorostJmenem(keptPor);
    ASSERT_NE(stand, nullptr);
    TDrevina* back = dynamic_cast<TDrevina*>(FirstStorey(stand)->GetDrevinaMN()->FindByName(speciesName));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ZAST, share);
    EXPECT_FALSE(again->GetBylEditovanNeboNoveVytvorenRekurz());
  }
}

// A save whose write fails after the rows of the removed elements were
// deleted is put back whole, and the division keeps what was removed from
// it: the next save deletes those rows with the rest of its changes.
TEST(LesniCelek, ASaveThatFailsKeepsItsDeletionsForTheNextSave) {
  TStoredUnit stored(11, 40);
  TLesniCelek unit;
  unit.DataSourceKind = 2;
  for (auto& division : stored.generated.Divisions) ASSERT_TRUE(unit.SaveOddeleni(*division));

  TOddeleni* division = nullptr;
  TDilec* compartment = CompartmentOfTwoStands(unit, stored.generated, division);
  ASSERT_NE(compartment, nullptr);
  const int32_t odd = division->ODD;
  const std::string dil = compartment->DIL;
  TPorost* kept = compartment->GetPorostMN()->At(0);
  const std::string keptPor = kept->POR, removedPor = compartment->GetPorostMN()->At(1)->POR;
  TEtaz* storey = FirstStorey(kept);
  ASSERT_GE(storey->GetDrevinaMN()->GetPocetPrvku(), 1);
  const std::string removedSpecies = storey->GetDrevinaMN()->At(0)->GetName();
  const int32_t age = storey->VEK + 3;
  storey->VEK = age;
  storey->SetBylEditovan(true);
  storey->DeleteDrevina(storey->GetDrevinaMN()->At(0));
  compartment->DeletePorost(compartment->GetPorostMN()->At(1));

  // What the tables hold of the division, read by a session of its own.
  struct TStored {
    bool stand = false, species = false;
    int32_t age = 0;
  };
  auto stored98 = [&] {
    unit.ReleaseOvr98();
    TLesniCelek reader;
    reader.DataSourceKind = 2;
    std::unique_ptr<TOddeleni> read(reader.LoadOddeleni(odd));
    TDilec* c = read ? read->DilecJmenem(dil) : nullptr;
    TPorost* stand = c ? c->PorostJmenem(keptPor) : nullptr;
    TEtaz* e = stand ? FirstStorey(stand) : nullptr;
    TStored out;
    if (!e) return out;
    out.stand = c->PorostJmenem(removedPor) != nullptr;
    out.species = e->GetDrevinaMN()->FindByName(removedSpecies) != nullptr;
    out.age = e->VEK;
    return out;
  };
  const TStored before = stored98();
  ASSERT_TRUE(before.stand && before.species);

  // The write of the stands' table fails: the deletions were made by then.
  auto& responder = rtl::test::Responder();
  responder.Expect(rtl::mrOk, "Uložení oddělení " + std::to_string(odd) +
                                  " se nezdařilo; data zůstala ve stavu před uložením.");
  db::FailFirstWriteOf("POROST.DB", db::WriteFailure::Once);
  EXPECT_FALSE(unit.SaveOddeleni(*division));
  EXPECT_TRUE(responder.AllAnswered());
  const TStored failed = stored98();
  EXPECT_TRUE(failed.stand && failed.species);
  EXPECT_EQ(failed.age, before.age);
  EXPECT_TRUE(division->GetMaSmazanyRekurz());

  // The next save deletes them.
  EXPECT_TRUE(unit.SaveOddeleni(*division));
  EXPECT_FALSE(division->GetMaSmazanyRekurz());
  const TStored saved = stored98();
  EXPECT_FALSE(saved.stand);
  EXPECT_FALSE(saved.species);
  EXPECT_EQ(saved.age, age);
  EXPECT_TRUE(responder.AllAnswered());
}

// The rows of a table whose VAZBA (and kind, when given) is the value: the
// named columns of each row joined with "|", in the table's order.
std::vector<std::string> RowsUnder(const std::string& path, double link, const std::vector<const char*>& columns,
                                   std::optional<int> kind = {}) {
  auto table = db::TableFile::Open(path, db::OpenMode::ReadOnly);
  std::vector<std::string> out;
  for (int64_t pos = 0; pos < table->RecordCount(); ++pos) {
    if (table->Get(pos, table->FindField("VAZBA")).AsFloat() != link) continue;
    if (kind && table->Get(pos, table->FindField("N_Druh_vykonu")).AsInteger() != *kind) continue;
    std::string row;
    for (const char* column : columns) row += (row.empty() ? "" : "|") + table->Get(pos, table->FindField(column)).AsText();
    out.push_back(row);
  }
  return out;
}

// A received folder's overlap categories, special statuses and
// afforestation rows may share an ID within their stand or storey (its
// tables keyed so that they may). A save finds each by what it held when it
// was read as well, so each is kept, edited or deleted as the planner left
// it, and the other of its ID stays as it was; a storey holding a species as
// living and as dead trees keeps its living row (and its thinning) when the
// dead one is deleted. One stand (with a storey) for each case, all saved
// at once through the unit object's save; the tables read back.
TEST(LesniCelek, RowsThatShareAnIdAreEachSavedAsThePlannerLeftThem) {
  enum TChange { Keep, Edit, Delete };
  struct TCase {
    const char* name;
    TChange first, second;
  };
  const TCase cases[] = {
      {"the second edited", Keep, Edit},
      {"the second deleted", Keep, Delete},
      {"the first edited, the second deleted", Edit, Delete},
      {"the first deleted, the second edited", Delete, Edit},
  };
  TStoredUnit stored(1, 1);
  const Ovr98Fixture& fx = stored.fx;
  Ovr98Fixture::Rekey(fx.Data("PREKRYV.DB"), {"VAZBA", "ID", "Ktg_Str"});
  Ovr98Fixture::Rekey(fx.Data("ZvlSt.DB"), {"VAZBA", "ID", "ZVL_STATUT"});
  Ovr98Fixture::Rekey(fx.Data("NAVRH.DB"), {"Vazba", "N_Druh_vykonu", "ID", "N_Zkratka_Dreviny"});
  auto row = [&](const char* table, const std::vector<std::pair<const char*, db::Value>>& values) {
    Ovr98Fixture::InsertByName(fx.Data(table), values);
  };
  row("ODDELENI.DB", {{"VAZBA", N(1)}, {"ODD", I(12)}, {"ID", N(11)}});
  row("DILEC.DB", {{"VAZBA", N(11)}, {"DIL", T("1")}, {"ID", N(21)}});
  // Stand "a", "b", ... of IDs 100, 200, ...; its group, storey and rows of
  // IDs from there.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const double base = 100.0 * double(i + 1), stand = base, storey = base + 2;
    row("POROST.DB", {{"VAZBA", N(21)}, {"POR", T(std::string(1, char('a' + i)))}, {"ID", N(stand)}});
    row("PS.DB", {{"VAZBA", N(stand)}, {"PSK", T("1a")}, {"ID", N(base + 1)}, {"PSK_P", N(2.5)}});
    row("ETAZ.DB", {{"VAZBA", N(base + 1)}, {"ETAZ", T("01")}, {"ID", N(storey)}, {"VEK", I(50)},
                    {"PODIL_ET", I(100)}, {"ETAZ_PP", N(2.5)}});
    // Two of each kind of one ID; in the tables' order "10", "29" and BK first.
    for (const char* code : {"10", "32a"}) row("PREKRYV.DB", {{"VAZBA", N(stand)}, {"ID", N(5)}, {"Ktg_Str", T(code)}});
    for (int code : {29, 5})
      row("ZvlSt.DB",
          {{"VAZBA", N(stand)}, {"ID", N(7)}, {"ZVL_STATUT", T(std::to_string(code))}, {"IZVL_STAT", I(code)}});
    for (const char* species : {"BK", "SM"})
      row("NAVRH.DB", {{"Vazba", N(storey)}, {"N_Druh_vykonu", I(1)}, {"ID", N(81)}, {"N_Zkratka_Dreviny", T(species)},
                       {"N_Plocha", N(0.5)}, {"N_Procento", I(50)}, {"N_Nalehavost", T(species[0] == 'B' ? "1" : "2")}});
    // Spruce as living trees with a thinning, and as dead trees.
    row("DREVINA.DB", {{"VAZBA", N(storey)}, {"ID", N(base + 61)}, {"DR_ZKR", T("SM")}, {"ZAST", I(60)}});
    row("DREVINA.DB", {{"VAZBA", N(storey)}, {"ID", N(base + 62)}, {"DR_ZKR", T("SM")}, {"ZAST", I(40)},
                       {"PROC_SOUS", I(100)}});
    row("NAVRH.DB", {{"Vazba", N(storey)}, {"N_Druh_vykonu", I(11)}, {"ID", N(91)}, {"N_Zkratka_Dreviny", T("SM")},
                     {"N_Objem", I(25)}});
  }
  {
    TLesniCelek unit;
    unit.DataSourceKind = 2;
    TOddeleni* division = unit.LoadAndAddOddeleni(12);
    ASSERT_NE(division, nullptr);
    ASSERT_EQ(division->GetDilecMN()->At(0)->GetPorostMN()->GetPocetPrvku(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].name);
      TPorost* stand = division->GetDilecMN()->At(0)->GetPorostMN()->At(int(i));
      TEtaz* storey = FirstStorey(stand);
      ASSERT_NE(storey, nullptr);
      ASSERT_EQ(stand->GetKategorie1MN()->GetPocetPrvku(), 2);
      ASSERT_EQ(stand->GetZvlStMN()->GetPocetPrvku(), 2);
      ASSERT_EQ(storey->GetZalesneniMN()->GetPocetPrvku(), 2);
      ASSERT_EQ(storey->GetDrevinaMN()->GetPocetPrvku(), 2);
      TKategorie1* k[] = {stand->GetKategorie1MN()->At(0), stand->GetKategorie1MN()->At(1)};
      TZvlSt* z[] = {stand->GetZvlStMN()->At(0), stand->GetZvlStMN()->At(1)};
      TZalesneni* a[] = {storey->GetZalesneniMN()->At(0), storey->GetZalesneniMN()->At(1)};
      ASSERT_EQ(k[0]->KATEGORIE, "10");
      ASSERT_EQ(z[0]->ZVL_STATUT, "29");
      ASSERT_EQ(a[0]->GetZAL_DR(), "BK");
      const TChange changes[] = {cases[i].first, cases[i].second};
      const char* newCategory[] = {"10b", "32b"};
      const char* newStatus[] = {"28", "6"};
      for (int j : {0, 1})
        if (changes[j] == Edit) {
          k[j]->SetPropValue("KATEGORIE", newCategory[j]);
          k[j]->SetBylEditovan(true);
          z[j]->SetPropValue("ZVL_STATUT", newStatus[j]);
          z[j]->SetBylEditovan(true);
          a[j]->ZAL_P = 0.75;
          a[j]->SetBylEditovan(true);
        }
      for (int j : {0, 1})
        if (changes[j] == Delete) {
          stand->DeleteKategorie1(k[j]);
          stand->DeleteZvlSt(z[j]);
          storey->DeleteZalesneni(a[j]);
        }
      TDrevina* dead = storey->GetDrevinaMN()->At(1);
      ASSERT_EQ(dead->PROC_SOUS, 100);
      storey->DeleteDrevina(dead);
    }
    ASSERT_TRUE(unit.SaveOddeleni(*division));
    unit.ReleaseOvr98();
  }
  TLesniCelek reader;
  reader.DataSourceKind = 2;
  std::unique_ptr<TOddeleni> again(reader.LoadOddeleni(12));
  ASSERT_NE(again, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const double base = 100.0 * double(i + 1), stand = base, storey = base + 2;
    // The planner's rows: each of the two as the case leaves it.
    std::vector<std::string> categories, statuses, afforestation;
    auto expect = [&](std::vector<std::string>& rows, TChange change, const std::string& kept,
                      const std::string& edited) {
      if (change != Delete) rows.push_back(change == Edit ? edited : kept);
      std::sort(rows.begin(), rows.end());
    };
    expect(categories, c.first, "10|5", "10b|5");
    expect(categories, c.second, "32a|5", "32b|5");
    expect(statuses, c.first, "29|7", "28|7");
    expect(statuses, c.second, "5|7", "6|7");
    expect(afforestation, c.first, "BK|0.5|1", "BK|0.75|1");
    expect(afforestation, c.second, "SM|0.5|2", "SM|0.75|2");
    auto sorted = [](std::vector<std::string> rows) {
      std::sort(rows.begin(), rows.end());
      return rows;
    };
    EXPECT_EQ(sorted(RowsUnder(fx.Data("PREKRYV.DB"), stand, {"Ktg_Str", "ID"})), categories);
    EXPECT_EQ(sorted(RowsUnder(fx.Data("ZvlSt.DB"), stand, {"ZVL_STATUT", "ID"})), statuses);
    EXPECT_EQ(sorted(RowsUnder(fx.Data("NAVRH.DB"), storey, {"N_Zkratka_Dreviny", "N_Plocha", "N_Nalehavost"}, 1)),
              afforestation);
    EXPECT_EQ(RowsUnder(fx.Data("DREVINA.DB"), storey, {"DR_ZKR", "ZAST"}), std::vector<std::string>{"SM|60"});
    EXPECT_EQ(RowsUnder(fx.Data("NAVRH.DB"), storey, {"N_Zkratka_Dreviny", "N_Objem"}, 11),
              std::vector<std::string>{"SM|25"});
    // Read back, the division holds the planner's elements.
    TPorost* read = again->GetDilecMN()->At(0)->GetPorostMN()->At(int(i));
    EXPECT_EQ(read->GetKategorie1MN()->GetPocetPrvku(), int(categories.size()));
    EXPECT_EQ(FirstStorey(read)->GetZalesneniMN()->GetPocetPrvku(), int(afforestation.size()));
    ASSERT_EQ(FirstStorey(read)->GetDrevinaMN()->GetPocetPrvku(), 1);
    EXPECT_EQ(FirstStorey(read)->GetDrevinaMN()->At(0)->DR_TV, 25);
  }
  reader.ReleaseOvr98();
}

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string bytes;
    rtl::ReadFileBytes(e.path().string(), bytes);
    files[e.path().filename().string()] = bytes;
  }
  return files;
}

// A data directory the user may not write (its mode gives nobody write
// access: the test runs as the superuser too) opens with one message that the
// unit is read only; a save and a deletion of a division are each refused
// with one message before anything is written, and no engine text reaches
// the user. Opened again in the same run, the directory is not told of again.
TEST(LesniCelek, AReadOnlyDataDirectoryIsToldOnceAndRefusesSavesAtTheirStart) {
  TStoredUnit stored(5, 12);
  const Ovr98Fixture& fx = stored.fx;
  TGeneratedUnit& generated = stored.generated;
  {
    TLesniCelek unit;
    unit.DataSourceKind = 2;
    for (auto& division : generated.Divisions) ASSERT_TRUE(unit.SaveOddeleni(*division));
  }
  const auto before = FilesOf(fx.DataDir);
  ASSERT_EQ(::chmod(fx.DataDir.c_str(), 0555), 0);
  struct Writable {
    std::string dir;
    ~Writable() { ::chmod(dir.c_str(), 0755); }
  } writableAgain{fx.DataDir};
  const int32_t odd = generated.Divisions.front()->ODD;
  auto& responder = rtl::test::Responder();
  {
    TLesniCelek unit;
    unit.DataSourceKind = 2;
    responder.Expect(rtl::mrOk, "Do adresáře dat \"" + fx.DataDir +
                                    "\" nelze zapisovat. Lesní celek je otevřen jen pro čtení, změny v něm nebude možné uložit.");
    TOddeleni* division = unit.LoadAndAddOddeleni(odd);
    ASSERT_NE(division, nullptr);
    EXPECT_TRUE(responder.AllAnswered());
    // A stand deleted and a species share changed: the save is refused whole.
    TDilec* compartment = division->GetDilecMN()->At(0);
    ASSERT_NE(compartment, nullptr);
    ASSERT_GE(compartment->GetPorostMN()->GetPocetPrvku(), 1);
    compartment->DeletePorost(compartment->GetPorostMN()->At(0));
    division->SetBylEditovan(true);
    const std::string refused = "Lesní celek je otevřen jen pro čtení (do adresáře dat \"" + fx.DataDir +
                                "\" nelze zapisovat), oddělení " + std::to_string(odd);
    responder.Expect(rtl::mrOk, refused + " nelze uložit.");
    EXPECT_FALSE(unit.SaveOddeleni(*division));
    EXPECT_TRUE(division->GetBylEditovan());
    responder.Expect(rtl::mrOk, refused + " nelze smazat.");
    EXPECT_FALSE(unit.DeleteOddeleni(*division));
    EXPECT_TRUE(responder.AllAnswered());
  }
  {
    // The same directory opened again: no second word of it.
    TLesniCelek unit;
    unit.DataSourceKind = 2;
    EXPECT_NE(unit.LoadAndAddOddeleni(odd), nullptr);
  }
  for (const std::string& text : responder.Shown) {
    EXPECT_EQ(text.find("Chyba při ukládání"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cannot"), std::string::npos) << text;
  }
  EXPECT_EQ(responder.Shown.size(), 3u);
  EXPECT_EQ(FilesOf(fx.DataDir), before);
}

}  // namespace

namespace {

// Two sessions of one data directory, each a forest-unit object, and the
// record of each division's last save in Sdileni.ini. The process holds one
// set of the 1998 tables at a time (their databases are named process-wide),
// so a session's tables are closed after each of its steps, as they would be
// for a session of another process.
struct TwoSessions : ::testing::Test {
  std::unique_ptr<TStoredUnit> stored;
  int32_t odd = 0;
  std::string dil, por, speciesName;
  std::string sdileni;
  rtl::TScriptedResponder& responder = rtl::test::Responder();

  void SetUp() override {
    stored = std::make_unique<TStoredUnit>(7, 16);
    // Saved once by a session of its own, as a unit in use would be.
    TLesniCelek first;
    first.DataSourceKind = 2;
    for (auto& division : stored->generated.Divisions) ASSERT_TRUE(first.SaveOddeleni(*division));
    // A division with a stand whose first storey has a species.
    for (auto& g : stored->generated.Divisions)
      for (int i = 0; i < g->GetDilecMN()->GetPocetPrvku() && dil.empty(); ++i) {
        TDilec* c = g->GetDilecMN()->At(i);
        TPorost* stand = c->GetPorostMN()->At(0);
        if (stand && FirstStorey(stand) && FirstStorey(stand)->GetDrevinaMN()->At(0)) {
          odd = g->ODD;
          dil = c->DIL;
          por = stand->POR;
          speciesName = FirstStorey(stand)->GetDrevinaMN()->At(0)->GetName();
        }
      }
    ASSERT_FALSE(dil.empty());
    sdileni = stored->fx.Data("Sdileni.ini");
    // 14 December 2026, 9:05:07.
    rtl::PinClock(db::EncodeDate(2026, 12, 14) + (9 * 3600 + 5 * 60 + 7) / 86400.0);
  }
  void TearDown() override {
    rtl::UnpinClock();
    EXPECT_TRUE(responder.AllAnswered());
    responder.Clear();
  }

  TOddeleni* Load(TLesniCelek& session) {
    TOddeleni* division = session.LoadAndAddOddeleni(odd);
    session.ReleaseOvr98();
    return division;
  }
  TDivisionSave Save(TLesniCelek& session, TOddeleni* division) {
    TDivisionSave saved = session.SaveOddeleni(*division);
    session.ReleaseOvr98();
    return saved;
  }
  std::unique_ptr<TLesniCelek> Session(const std::string& name) {
    auto unit = std::make_unique<TLesniCelek>();
    unit->DataSourceKind = 2;
    unit->JmenoProUlozeni = name;
    return unit;
  }
  TEtaz* Storey(TOddeleni* division) {
    TDilec* c = division ? division->DilecJmenem(dil) : nullptr;
    TPorost* stand = c ? c->PorostJmenem(por) : nullptr;
    return stand ? FirstStorey(stand) : nullptr;
  }
  TDrevina* Species(TOddeleni* division) {
    TEtaz* storey = Storey(division);
    return storey ? dynamic_cast<TDrevina*>(storey->GetDrevinaMN()->FindByName(speciesName)) : nullptr;
  }
  // The storey's age and the species' share as the tables hold them now.
  std::pair<int32_t, int32_t> Stored() {
    TLesniCelek reader;
    reader.DataSourceKind = 2;
    std::unique_ptr<TOddeleni> division(reader.LoadOddeleni(odd));
    EXPECT_NE(Species(division.get()), nullptr);
    if (!Species(division.get())) return {};
    return {Storey(division.get())->VEK, Species(division.get())->ZAST};
  }
  std::string Record() const {
    return rtl::TIniFile(sdileni).ReadString("UlozeniOddeleni", std::to_string(odd), "");
  }
  // Jan and Eva loaded the division and each changed its storey's age; Jan has saved.
  struct TBoth {
    std::unique_ptr<TLesniCelek> jan, eva;
    TOddeleni *his = nullptr, *hers = nullptr;
  };
  TBoth LoadedByBothSavedByJan() {
    TBoth both{Session("Jan"), Session("Eva")};
    both.his = Load(*both.jan);
    both.hers = Load(*both.eva);
    for (TOddeleni* division : {both.his, both.hers})
      if (TEtaz* storey = Storey(division)) {
        storey->VEK += division == both.his ? 2 : 5;
        storey->SetBylEditovan(true);
      }
    EXPECT_TRUE(Save(*both.jan, both.his));
    return both;
  }
  std::string Question(const std::string& who) const {
    return "Oddělení " + std::to_string(odd) + " mezitím uložil(a) " + who + " v 14.12.2026 9:05:07. Přepsat jeho změny?";
  }
};

// The second session's save of a division the first saved since asks; "Ne"
// writes nothing and keeps the edit in memory, "Ano" writes; after its own
// save a session is not asked again, and the marker of [Sdileno] stays.
TEST_F(TwoSessions, ASaveOfAnotherSessionIsOverwrittenOnlyWhenTheUserSaysSo) {
  rtl::TIniFile(sdileni).WriteString("Sdileno", "Prihlasen", "NENI");
  auto jan = Session("Jan"), eva = Session("Eva");
  TOddeleni* hisDivision = Load(*jan);
  TOddeleni* herDivision = Load(*eva);
  ASSERT_NE(Species(hisDivision), nullptr);
  ASSERT_NE(Species(herDivision), nullptr);
  const auto [age, share] = Stored();

  // Jan saves first: no question.
  Storey(hisDivision)->VEK = age + 2;
  Storey(hisDivision)->SetBylEditovan(true);
  EXPECT_TRUE(Save(*jan, hisDivision));
  EXPECT_EQ(Stored(), std::make_pair(age + 2, share));
  EXPECT_EQ(Record().substr(Record().find(';')), ";14.12.2026 9:05:07;Jan");

  // Eva's save asks; "Ne" is a declined save: nothing written, the edit kept.
  const int32_t herShare = share == 37 ? 38 : 37;
  Species(herDivision)->SetPropValue("ZAST", std::to_string(herShare));
  Species(herDivision)->SetBylEditovan(true);
  const std::string hisRecord = Record();
  responder.Expect(rtl::mrNo, Question("Jan"));
  TDivisionSave declined = Save(*eva, herDivision);
  EXPECT_FALSE(declined);
  EXPECT_TRUE(declined.WasDeclined());
  EXPECT_EQ(responder.Requests.back().kind, rtl::DialogRequest::Kind::YesNo);
  EXPECT_EQ(responder.Requests.back().DefaultResult, rtl::mrNo);
  EXPECT_EQ(Stored(), std::make_pair(age + 2, share));
  EXPECT_EQ(Record(), hisRecord);
  EXPECT_EQ(Species(herDivision)->ZAST, herShare);
  EXPECT_TRUE(herDivision->GetBylEditovanNeboNoveVytvorenRekurz());

  // Asked again at the next save; "Ano" writes, and the record is hers.
  responder.Expect(rtl::mrYes, Question("Jan"));
  EXPECT_TRUE(Save(*eva, herDivision));
  EXPECT_EQ(Stored().second, herShare);
  EXPECT_EQ(Record().substr(Record().find(';')), ";14.12.2026 9:05:07;Eva");
  EXPECT_NE(Record(), hisRecord);

  // Her own next save is not asked about; Jan's is.
  Species(herDivision)->SetPropValue("ZAST", std::to_string(share));
  Species(herDivision)->SetBylEditovan(true);
  EXPECT_TRUE(Save(*eva, herDivision));
  Storey(hisDivision)->VEK = age + 3;
  Storey(hisDivision)->SetBylEditovan(true);
  responder.Expect(rtl::mrYes, Question("Eva"));
  EXPECT_TRUE(Save(*jan, hisDivision));
  EXPECT_EQ(Stored().first, age + 3);

  // A session that loads the division after the last save is not asked.
  auto third = Session("Petr");
  TOddeleni* fresh = Load(*third);
  ASSERT_NE(Storey(fresh), nullptr);
  Storey(fresh)->VEK = age + 4;
  Storey(fresh)->SetBylEditovan(true);
  EXPECT_TRUE(Save(*third, fresh));
  EXPECT_EQ(Stored().first, age + 4);
  EXPECT_EQ(rtl::TIniFile(sdileni).ReadString("Sdileno", "Prihlasen", ""), "NENI");
}

// The division read again while this session holds it with changes (to be
// shown or compared) does not make another session's save its own.
TEST_F(TwoSessions, ADivisionReadAgainWhileEditedKeepsTheRecordItWasLoadedWith) {
  TBoth both = LoadedByBothSavedByJan();
  ASSERT_NE(Storey(both.hers), nullptr);
  delete both.eva->LoadOddeleni(odd);
  both.eva->ReleaseOvr98();
  responder.Expect(rtl::mrNo, Question("Jan"));
  EXPECT_TRUE(Save(*both.eva, both.hers).WasDeclined());
}

// Two processes: Jan's session holds its tables open while Eva's, in another
// process, loads, edits and saves the division. Jan's save then asks: "Ne"
// leaves Eva's values in the tables, "Ano" writes his division as he holds it.
TEST_F(TwoSessions, TwoProcessesOnOneDataDirectory) {
  auto jan = Session("Jan");
  TOddeleni* his = jan->LoadAndAddOddeleni(odd);
  ASSERT_NE(Species(his), nullptr);
  const int32_t age = Storey(his)->VEK, share = Species(his)->ZAST;
  const int32_t herShare = share == 37 ? 38 : 37;
  // Runs `body` in another process, whose only session is its own.
  auto elsewhere = [&](const std::function<bool()>& body) {
    return rtl::test::InChildProcess([&] {
      jan->ReleaseOvr98();
      return body() ? 0 : 1;
    });
  };
  // The storey's age and the species' share the tables hold, read by another process.
  const std::string storedFile = stored->fx.Home + "stored.txt";
  auto storedNow = [&] {
    EXPECT_EQ(elsewhere([&] {
                const auto [a, z] = Stored();
                return rtl::WriteFileBytes(storedFile, std::to_string(a) + " " + std::to_string(z));
              }),
              0);
    std::string text;
    rtl::ReadFileBytes(storedFile, text);
    return text;
  };
  auto pair = [](int32_t a, int32_t z) { return std::to_string(a) + " " + std::to_string(z); };
  ASSERT_EQ(elsewhere([&] {
              auto eva = Session("Eva");
              TOddeleni* hers = eva->LoadAndAddOddeleni(odd);
              if (!Species(hers)) return false;
              Species(hers)->SetPropValue("ZAST", std::to_string(herShare));
              Species(hers)->SetBylEditovan(true);
              return bool(eva->SaveOddeleni(*hers));
            }),
            0);
  EXPECT_EQ(storedNow(), pair(age, herShare));
  Storey(his)->VEK = age + 2;
  Storey(his)->SetBylEditovan(true);
  responder.Expect(rtl::mrNo, Question("Eva"));
  EXPECT_TRUE(jan->SaveOddeleni(*his).WasDeclined());
  EXPECT_EQ(storedNow(), pair(age, herShare));
  responder.Expect(rtl::mrYes, Question("Eva"));
  EXPECT_TRUE(jan->SaveOddeleni(*his));
  EXPECT_EQ(storedNow(), pair(age + 2, share));
  EXPECT_EQ(Record().substr(Record().find(';')), ";14.12.2026 9:05:07;Jan");
}

// The user agreed to overwrite one save, and before the save took the
// journal's lock a third session saved again: asked once more; "Ne" then
// writes nothing.
class TSaveComingBetween : public rtl::TUserInteraction {
 public:
  std::function<void()> between;
  std::vector<std::string> asked;
  int Ask(const rtl::DialogRequest& request) override {
    asked.push_back(request.Text);
    if (asked.size() > 1) return rtl::mrNo;
    between();
    return rtl::mrYes;
  }
};

TEST_F(TwoSessions, ASaveComingBetweenTheQuestionAndTheSaveIsAskedAbout) {
  TBoth both = LoadedByBothSavedByJan();
  ASSERT_NE(Storey(both.hers), nullptr);
  const auto before = Stored();
  TSaveComingBetween interaction;
  interaction.between = [&] {
    rtl::TIniFile(sdileni).WriteString("UlozeniOddeleni", std::to_string(odd), "77;14.12.2026 9:06:00;Petr");
  };
  rtl::SetUserInteraction(&interaction);
  TDivisionSave saved = Save(*both.eva, both.hers);
  rtl::SetUserInteraction(&responder);
  EXPECT_TRUE(saved.WasDeclined());
  ASSERT_EQ(interaction.asked.size(), 2u);
  EXPECT_NE(interaction.asked[0].find("uložil(a) Jan"), std::string::npos) << interaction.asked[0];
  EXPECT_NE(interaction.asked[1].find("uložil(a) Petr v 14.12.2026 9:06:00."), std::string::npos) << interaction.asked[1];
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(Record(), "77;14.12.2026 9:06:00;Petr");
}

// Sdileni.ini is anybody's to change: a value that is no record counts as
// none (the save goes on and leaves a record of its own); a record of
// another session asks, its texts shown on one line and cut to a length.
TEST_F(TwoSessions, ARecordThatIsNoneOfOursIsNeverTrusted) {
  struct Case {
    const char* what;
    std::string value;
    const char* asked;  // nullptr: not asked
  } cases[] = {
      {"empty", "", nullptr},
      {"no separators", "garbage", nullptr},
      {"generation only", "12", nullptr},
      {"one separator", "12;Jan", nullptr},
      {"generation zero", "0;14.12.2026 9:05:07;Jan", nullptr},
      {"negative generation", "-3;14.12.2026 9:05:07;Jan", nullptr},
      {"letters in the generation", "1a;14.12.2026 9:05:07;Jan", nullptr},
      {"ten digits", "1234567890;14.12.2026 9:05:07;Jan", nullptr},
      {"another session's", "4321;1.1.2027 8:00:00;Jan\tNov" + std::string(100, 'k'),
       "uložil(a) Jan Nov" /* the tab a blank, the name cut */},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto eva = Session("Eva");
    TOddeleni* division = Load(*eva);
    ASSERT_NE(Storey(division), nullptr);
    rtl::TIniFile(sdileni).WriteString("UlozeniOddeleni", std::to_string(odd), c.value);
    Storey(division)->VEK += 1;
    Storey(division)->SetBylEditovan(true);
    if (c.asked) responder.Expect(rtl::mrYes, c.asked);
    EXPECT_TRUE(Save(*eva, division));
    EXPECT_TRUE(responder.AllAnswered());
    if (c.asked) {
      const std::string& text = responder.Shown.back();
      EXPECT_EQ(text.find('\t'), std::string::npos);
      EXPECT_NE(text.find(" v 1.1.2027 8:00:00. Přepsat"), std::string::npos) << text;
      // "Jan Nov" and 53 of the k: 60 characters of the name.
      EXPECT_NE(text.find(std::string(53, 'k') + " v 1.1.2027"), std::string::npos) << text;
      EXPECT_EQ(text.find(std::string(54, 'k')), std::string::npos) << text;
    }
    // The record left is this save's, its generation past the one found.
    const std::string record = Record();
    EXPECT_EQ(record.substr(record.find(';')), ";14.12.2026 9:05:07;Eva") << record;
    if (c.asked) {
      EXPECT_EQ(record.substr(0, record.find(';')), "4322");
    }
  }
}

// A Sdileni.ini of more records than a unit has divisions: the records are
// refused (told once), the division loads and saves as without records,
// and the file stays as it was. One of 160,000 records is larger than a
// data folder's settings file may be: refused by its size, told at the write.
TEST_F(TwoSessions, TooManySaveRecordsAreRefusedAndTheSaveGoesOn) {
  struct Case { const char* what; int records; const char* told; };
  const Case cases[] = {{"20,000 records", 20000, "nebyly použity: je jich více než 10000"},
                        {"160,000 records", 160000, "je příliš velký"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "[Sdileno]\r\nPrihlasen=NENI\r\n[UlozeniOddeleni]\r\n";
    for (int i = 0; i < c.records; ++i) text += std::to_string(1000 + i) + "=5;14.12.2026 9:00:00;Jan\r\n";
    rtl::WriteFileBytes(sdileni, text);
    auto eva = Session("Eva");
    responder.Expect(rtl::mrOk, c.told);
    TOddeleni* division = Load(*eva);
    ASSERT_NE(Storey(division), nullptr);
    const int32_t age = Storey(division)->VEK + 1;
    Storey(division)->VEK = age;
    Storey(division)->SetBylEditovan(true);
    EXPECT_TRUE(Save(*eva, division));
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(Stored().first, age);
    std::string bytes;
    rtl::ReadFileBytes(sdileni, bytes);
    EXPECT_TRUE(bytes == text);
    responder.Clear();
  }
}

// A record that cannot be written (Sdileni.ini a link) is told, and the
// division is saved all the same; the link's target is not written.
TEST_F(TwoSessions, ARecordThatCannotBeWrittenIsToldAndTheSaveGoesOn) {
  const std::string target = stored->fx.Home + "elsewhere.ini";
  rtl::WriteFileBytes(target, "[Sdileno]\r\nPrihlasen=NENI\r\n");
  std::filesystem::remove(sdileni);
  ASSERT_EQ(::symlink(target.c_str(), sdileni.c_str()), 0);
  auto eva = Session("Eva");
  TOddeleni* division = Load(*eva);
  ASSERT_NE(Storey(division), nullptr);
  const int32_t age = Storey(division)->VEK + 1;
  Storey(division)->VEK = age;
  Storey(division)->SetBylEditovan(true);
  responder.Expect(rtl::mrOk, "Sdileni.ini");
  EXPECT_TRUE(Save(*eva, division));
  EXPECT_EQ(Stored().first, age);
  std::string bytes;
  rtl::ReadFileBytes(target, bytes);
  EXPECT_EQ(bytes, "[Sdileno]\r\nPrihlasen=NENI\r\n");
}

// A place in a division by the indexes of its compartment, stand, stand
// group, storey and species: the reader keeps the tables' order, so two
// sessions find the same element there.
struct TPlace {
  int c = 0, p = 0, g = 0, e = 0, s = 0;
  TPorost* Stand(TOddeleni* d) const { return d->GetDilecMN()->At(c)->GetPorostMN()->At(p); }
  TEtaz* Storey(TOddeleni* d) const { return Stand(d)->GetPorostniSkupinaMN()->At(g)->GetEtazMN()->At(e); }
  TDrevina* Species(TOddeleni* d) const { return Storey(d)->GetDrevinaMN()->At(s); }
};

// Both sessions delete the same element and Eva changes a storey's age; Jan
// saves first. Eva's save, told to overwrite his, finds the element's row
// gone: it counts as deleted and the save goes on with the other rows. A
// stand group is named to the user, a damage row passed over.
TEST_F(TwoSessions, ARowAnotherSessionDeletedFirstCountsAsDeleted) {
  // A stand of two stand groups, and a species with a damage row, as the
  // tables hold them.
  struct TCase {
    bool group;
    int32_t odd = 0;
    TPlace at;
  };
  TCase group{true, 0, {}}, damage{false, 0, {}};
  {
    TLesniCelek reader;
    reader.DataSourceKind = 2;
    for (auto& generated : stored->generated.Divisions) {
      std::unique_ptr<TOddeleni> d(reader.LoadOddeleni(generated->ODD));
      ASSERT_NE(d, nullptr);
      TPlace at;
      for (at.c = 0; at.c < d->GetDilecMN()->GetPocetPrvku(); ++at.c)
        for (at.p = 0; at.p < d->GetDilecMN()->At(at.c)->GetPorostMN()->GetPocetPrvku(); ++at.p) {
          TPorost* stand = at.Stand(d.get());
          at.g = at.e = at.s = 0;
          if (!group.odd && stand->GetPorostniSkupinaMN()->GetPocetPrvku() >= 2 && FirstStorey(stand))
            group = {true, d->ODD, at};
          for (at.g = 0; at.g < stand->GetPorostniSkupinaMN()->GetPocetPrvku(); ++at.g)
            for (at.e = 0; at.e < stand->GetPorostniSkupinaMN()->At(at.g)->GetEtazMN()->GetPocetPrvku(); ++at.e)
              for (at.s = 0; at.s < at.Storey(d.get())->GetDrevinaMN()->GetPocetPrvku(); ++at.s)
                if (!damage.odd && at.Species(d.get())->GetPoskozeniMN()->GetPocetPrvku() > 0)
                  damage = {false, d->ODD, at};
        }
    }
    reader.ReleaseOvr98();
  }
  ASSERT_NE(group.odd, 0);
  ASSERT_NE(damage.odd, 0);

  for (const TCase& c : {group, damage}) {
    SCOPED_TRACE(c.group ? "stand group" : "damage row");
    odd = c.odd;
    const bool isGroup = c.group;
    // The element removed, and what stays to be counted after.
    auto remove = [&](TOddeleni* d) {
      if (isGroup) {
        TPorost* stand = c.at.Stand(d);
        const std::string name = stand->GetPorostniSkupinaMN()->At(1)->GetCeleOznaceni();
        stand->DeletePorostniSkupina(stand->GetPorostniSkupinaMN()->At(1));
        return name;
      }
      TDrevina* species = c.at.Species(d);
      species->DeletePoskozeni(species->GetPoskozeniMN()->At(0));
      return std::string();
    };
    auto count = [&](TOddeleni* d) {
      return isGroup ? c.at.Stand(d)->GetPorostniSkupinaMN()->GetPocetPrvku()
                     : c.at.Species(d)->GetPoskozeniMN()->GetPocetPrvku();
    };
    auto jan = Session("Jan"), eva = Session("Eva");
    TOddeleni* his = Load(*jan);
    TOddeleni* hers = Load(*eva);
    const int before = count(hers);
    remove(his);
    const std::string named = remove(hers);
    TEtaz* storey = c.at.Storey(hers);
    const int32_t age = storey->VEK + 4;
    storey->VEK = age;
    storey->SetBylEditovan(true);
    ASSERT_TRUE(Save(*jan, his));

    responder.Expect(rtl::mrYes, Question("Jan"));
    if (isGroup)
      responder.Expect(rtl::mrOk, "V oddělení " + std::to_string(odd) +
                                      " už tabulky neobsahovaly řádky těchto smazaných prvků (smazalo je jiné "
                                      "uložení):\n" + named + "\nOddělení je uloženo bez nich.");
    EXPECT_TRUE(Save(*eva, hers));
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_FALSE(hers->GetMaSmazanyRekurz());

    TLesniCelek reader;
    reader.DataSourceKind = 2;
    std::unique_ptr<TOddeleni> back(reader.LoadOddeleni(odd));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(count(back.get()), before - 1);
    EXPECT_EQ(c.at.Storey(back.get())->VEK, age);
    reader.ReleaseOvr98();
  }
}

}  // namespace

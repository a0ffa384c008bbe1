// "Načtení ploch": the areas of division 7 from its GIS table P0110.DBF
// (written here with our own dBase code) loaded into the plan through the
// check window, the stops that leave the plan unchanged, the remembered
// dialog switch, and the check window's counts and picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Query.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"
#include "silvarex/GisAreaImport.h"
#include "silvarex/MainForm.h"
#include "store/StoreDialogs.h"
#include "ui/Grids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"
#include "unit/LuvenaNacti.h"
#include "unit/StringGridMuj.h"

namespace {

using FT = db::FieldType;

struct TAreaRow {
  int odd;
  std::string dil, por, psk;
  double area;
};

// Two rows of stand group 1 (1.5 and 2.25), unstocked land 105, a group 2
// the plan lacks, a number 99 below every lower limit, a row of division 8.
const std::vector<TAreaRow> kRows = {{7, "1", "a", "1", 1.5},   {7, "1", "a", "1", 2.25}, {7, "1", "a", "105", 0.5},
                                     {7, "1", "a", "2", 0.75},  {7, "1", "a", "99", 0.1}, {8, "1", "a", "1", 9}};

void WriteTable(const std::string& file, const std::vector<TAreaRow>& rows, bool withDivision = true,
                bool withNumber = true) {
  std::vector<db::FieldDef> fields;
  if (withDivision) fields.push_back({"ODDELENI", FT::Number, 4, 0});
  fields.push_back({"DILEC", FT::Alpha, 2, 0});
  fields.push_back({"POROST", FT::Alpha, 2, 0});
  fields.push_back({"SKUPINA", FT::Alpha, 12, 0});
  fields.push_back({"PLOCHA", FT::Number, 10, 2});
  if (withNumber) fields.push_back({"CISLO", FT::Number, 6, 0});
  auto table = db::TableFile::Create(file, fields);
  int number = 11;
  for (const TAreaRow& r : rows) {
    std::vector<db::Value> values;
    if (withDivision) values.push_back(db::Value::Float(r.odd));
    for (const std::string* t : {&r.dil, &r.por, &r.psk}) values.push_back(db::Value::Text(*t));
    values.push_back(db::Value::Float(r.area));
    if (withNumber) values.push_back(db::Value::Float(number++));
    table->Insert(values);
  }
}

const char* const kSettings =
    "[KopirovatSkupinyPodleTabulky]\r\nKopirovatSkupiny=NE\r\n"
    "[PolozkyVyberu_P0110_skupina]\r\n1=ODDELENI=ODD\r\n2=DILEC=DIL\r\n3=POROST=POR\r\n4=POROSTNISKUPINA=PSK\r\n"
    "5=BEZLESI=BZL\r\n"
    "[podminkypolozekVyberu_P0110_skupina]\r\n1=ODD=ODDELENI\r\n2=DIL=DILEC\r\n3=POR=POROST\r\n4=PSK=SKUPINA\r\n"
    "5=BZL=SKUPINA\r\n"
    "[plnenePolozkyVObjektech_P0110_skupina]\r\n1=POROSTNISKUPINA=PlochaDleP0110\r\n"
    "2=POROSTNISKUPINA=PridejCislo_TEL\r\n"
    "[naplneniPolozek_P0110_skupina]\r\n1=PlochaDleP0110=SUM:PLOCHA\r\n2=PridejCislo_TEL=SUM:CISLO\r\n";

// The folder search: a queue of answers (an empty folder cancels).
struct TSearchDouble : TStoreDialogs {
  TFileSearchResult SearchFiles(const TFileSearchRequest& request) override {
    Captions.push_back(request.Caption);
    TFileSearchResult r;
    if (!Folders.empty()) {
      r.Directory = Folders.front();
      Folders.erase(Folders.begin());
    }
    r.Confirmed = !r.Directory.empty();
    return r;
  }
  std::vector<std::string> Folders;
  std::vector<std::string> Captions;
};

// One entry of the check grid as shown.
struct TShownRow {
  std::string text;  // "odd dil por psk present count"
  bool operator==(const TShownRow&) const = default;
};

class GisAreaImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetHomeFolder(home.Path());
    RegisterGisAreaImportClasses();
    separator = rtl::DecimalSeparator();
    rtl::SetDecimalSeparator(',');
    previous = &StoreDialogs();
    SetStoreDialogs(&search);
    HledatP0110SDialogem = false;
    unit = std::make_unique<TLesniCelek>();
    lhc = unit->GetLHC();
    lhc->GetOddeleniMN()->SetNovyPrvekVzdy("ODD 7");
    odd = static_cast<TOddeleni*>(lhc->GetOddeleniMN()->GetAktualniPrvek());
    odd->ODD = 7;
    odd->GetDilecMN()->SetNovyPrvekVzdy("DIL 1");
    dil = static_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek());
    dil->DIL = "1";
    dil->GetPorostMN()->SetNovyPrvekVzdy("POR a");
    por = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
    por->POR = "a";
    por->GetPorostniSkupinaMN()->SetNovyPrvekVzdy("PSK 1");
    psk = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->GetAktualniPrvek());
    psk->PSK = "1";
    psk->PlochaDleP0110 = 40;
    psk->SetPridejCislo_TEL("3");
    gis = home.Path() + "GIS o'Brien";
    rtl::ForceDirectories(gis);
    WriteTable(gis + "/P0110.DBF", kRows);
    rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "LUVENA", gis + "\\P0110.DBF");
    home.Write("P0110NAC.INI", kSettings);
    rtl::test::Responder().Clear();
    unexpected = rtl::test::Responder().OnUnexpected;
    rtl::test::Responder().OnUnexpected = nullptr;
  }
  void TearDown() override {
    rtl::test::Responder().OnUnexpected = unexpected;
    unit.reset();
    SetStoreDialogs(previous);
    HledatP0110SDialogem = false;
    rtl::SetDecimalSeparator(separator);
    Application().ProcessMessages();
    rtl::SetHomeFolder("");
  }

  // The import; when it gets as far as the check window, the window's rows
  // are kept and it is closed at once.
  bool Import(uint8_t scope, bool checkWindow = true) {
    checkShown.clear();
    if (checkWindow)
      ui::test::WhenModal([this](TForm* form) {
        auto* check = dynamic_cast<TFSP_KonNactiPl*>(form);
        ASSERT_NE(check, nullptr);
        checkShown = Rows(*check);
        form->Close();
      });
    return ImportGisAreas(unit.get(), odd, scope);
  }
  static std::vector<std::string> Rows(TFSP_KonNactiPl& check) {
    std::vector<std::string> out;
    TStringGridMuj& g = *check.StGrmSumNact;
    for (int row = 1; row < g.RowCount(); ++row) {
      std::string line;
      for (int col = 0; col < g.ColCount(); ++col) line += (col ? " " : "") + g.Cells(col, row);
      out.push_back(line);
    }
    return out;
  }
  bool Shown(const std::string& text) {
    for (const std::string& s : rtl::test::Responder().Shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  size_t LandCount() { return por->GetBezlesiMN()->Prvky().size(); }

  rtl::test::TempDir home;
  char separator = '.';
  TStoreDialogs* previous = nullptr;
  TSearchDouble search;
  std::unique_ptr<TLesniCelek> unit;
  TLHC* lhc = nullptr;
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* psk = nullptr;
  std::string gis;
  std::vector<std::string> checkShown;
  std::function<void(const std::string&)> unexpected;
};

}  // namespace

TEST_F(GisAreaImport, LoadsTheDivisionThroughTheCheckWindow) {
  ASSERT_TRUE(Import(0));
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "3,75");
  // The owner list was emptied first: only the numbers of the two rows.
  EXPECT_EQ(psk->GetCisla_Tel(), "11, 12");
  ASSERT_EQ(LandCount(), 1u);
  EXPECT_EQ(static_cast<TBezlesi*>(por->GetBezlesiMN()->Prvky()[0])->BZL, 105);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->Prvky().size(), 1u);
  // The check window saw the plan before the creation and the table's rows.
  EXPECT_EQ(checkShown, (std::vector<std::string>{"7 1 a 1 ANO 2", "7 1 a 105 NENI!!! 1", "7 1 a 2 NENI!!! 1",
                                                  "7 1 a 99 NENI!!! 1"}));
  EXPECT_TRUE(psk->GetBylEditovan());
  EXPECT_EQ(dil->GetPorostMN()->GetAktualniPrvek(), por);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetAktualniPrvek(), psk);
  // The table was found without the folder dialog, and the next import too.
  EXPECT_TRUE(search.Captions.empty());
  EXPECT_FALSE(HledatP0110SDialogem);
  ASSERT_TRUE(Import(0));
  EXPECT_TRUE(search.Captions.empty());
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "3,75");
}

TEST_F(GisAreaImport, StandGroupScopeCreatesNothing) {
  psk->PSK = " 1";
  ASSERT_TRUE(Import(3));
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "3,75");
  EXPECT_EQ(LandCount(), 0u);
  EXPECT_EQ(checkShown, (std::vector<std::string>{"7 1 a  1 ANO 2"}));
}

// Every way the search ends without rows of the division leaves the plan as
// it was (only the storeys' entry modes are derived); the next import shows
// the folder dialog at once.
TEST_F(GisAreaImport, AGivenUpSearchChangesNothing) {
  struct Case {
    const char* name;
    std::vector<TAreaRow> rows;
    bool showDialog;
    std::vector<std::string> folders;
  } cases[] = {
      {"cancelled folder dialog", kRows, true, {}},
      {"no rows of the division", {{8, "1", "a", "1", 9}}, false, {}},
      {"no table in the folder", kRows, true, {"/nowhere"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTable(gis + "/P0110.DBF", c.rows);
    HledatP0110SDialogem = c.showDialog;
    search.Folders = c.folders;
    rtl::test::Responder().Clear();
    // A question about another table is answered "Ne".
    rtl::test::Responder().Expect(rtl::mrNo, "Vyhledat jinou tabulku");
    EXPECT_FALSE(Import(0, false));
    EXPECT_TRUE(Shown("Oddělení \"7\" neni v P0110."));
    EXPECT_TRUE(HledatP0110SDialogem);
    EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "40");
    EXPECT_EQ(psk->GetCisla_Tel(), "3");
    EXPECT_EQ(LandCount(), 0u);
    EXPECT_FALSE(psk->GetBylEditovan());
  }
  // The next import asks for the folder at once.
  WriteTable(gis + "/P0110.DBF", kRows);
  search.Captions.clear();
  search.Folders = {gis};
  EXPECT_TRUE(Import(0));
  EXPECT_EQ(search.Captions, std::vector<std::string>{"Vyhledej P0110.DBF ve které je oddělení 7 ."});
  EXPECT_FALSE(HledatP0110SDialogem);
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "3,75");
}

TEST_F(GisAreaImport, ATableWithoutNumbersIsLoadedWhenTheUserKeepsIt) {
  WriteTable(gis + "/P0110.DBF", kRows, true, false);
  std::string settings = kSettings;
  for (const std::string line : {"2=POROSTNISKUPINA=PridejCislo_TEL\r\n", "2=PridejCislo_TEL=SUM:CISLO\r\n"})
    settings.erase(settings.find(line), line.size());
  home.Write("P0110NAC.INI", settings);
  rtl::test::Responder().Expect(rtl::mrNo, "Vyhledat jinou tabulku");
  EXPECT_TRUE(Import(0));
  EXPECT_TRUE(Shown("chybí kolonka číslo plochy"));
  EXPECT_TRUE(Shown("Oddělení \"7\" neni v P0110."));
  EXPECT_TRUE(HledatP0110SDialogem);
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "3,75");
  EXPECT_EQ(psk->GetCisla_Tel(), "3");
}

TEST_F(GisAreaImport, StopsWithoutTheCurrentElements) {
  // The current stand has no stand group.
  dil->GetPorostMN()->SetNovyPrvekVzdy("POR b");
  static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek())->POR = "b";
  EXPECT_FALSE(Import(3, false));
  EXPECT_TRUE(Shown("Nelze načíst plochy: chybí aktuální dílec, porost nebo porostní skupina."));
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "40");
  EXPECT_EQ(psk->GetCisla_Tel(), "3");
}

TEST_F(GisAreaImport, WrongSettingsStopBeforeTheSearch) {
  home.Write("P0110NAC.INI", std::string(kSettings).replace(std::string(kSettings).find("SUM:PLOCHA"), 3, "NIC"));
  EXPECT_FALSE(Import(0, false));
  EXPECT_TRUE(Shown("V souboru " + AppFolder() + "P0110NAC.INI není v pořádku připojení na tabulku. "));
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "40");
  EXPECT_FALSE(HledatP0110SDialogem);
}

// The check window alone: counts by the keys a row has, and its picture.
TEST_F(GisAreaImport, CheckWindowCountsRowsByTheirKeys) {
  por->GetBezlesiMN()->SetNovyPrvekVzdy("BZL 105");
  static_cast<TBezlesi*>(por->GetBezlesiMN()->GetAktualniPrvek())->BZL = 105;
  WriteTable(gis + "/P0110.DBF", kRows, false);
  db::TQuery query;
  query.SQL.Add("Select * from '" + DoubleApostrophes(gis + "/P0110.DBF") + "'");
  query.Open();
  TFSP_KonNactiPl check(nullptr);
  EXPECT_EQ(check.Caption(), "Kontrola načítaných ploch");
  EXPECT_EQ(check.Width(), 570);
  EXPECT_EQ(check.Height(), 506);
  EXPECT_EQ(check.Panel1->Height(), 81);
  EXPECT_EQ(check.SumNact->PredponaName, "NactP0110");
  EXPECT_EQ(check.StGrmSumNact->Cells(3, 0), "Porostní@$&Skupina");
  check.Query = &query;
  check.Oddeleni = odd;
  check.Scope = 0;
  check.FillFromPlan();
  // Without ODDELENI the division-8 row counts into group 1 as well.
  EXPECT_EQ(Rows(check), (std::vector<std::string>{"7 1 a 1 ANO 3", "7 1 a 105 ANO 1", "-1 1 a 2 NENI!!! 1",
                                                   "-1 1 a 99 NENI!!! 1"}));
  EXPECT_FALSE(query.Eof());
  ui::test::WhenModal([&](TForm* form) {
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(form, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fsp_konnactipl"));
    form->Close();
  });
  check.ShowModal();
}

// The main window's button runs the import at the level of the settings.
TEST_F(GisAreaImport, TheMainWindowButtonLoadsAtTheSettingsLevel) {
  auto form = std::make_unique<TMainForm>();
  form->OnCreate(form.get());
  form->LesniCelek = unit.get();
  form->Settings.UrovenNacitaniPloch = 3;
  ui::test::WhenModal([](TForm* f) { f->Close(); });
  form->ButNacPlochy->Click();
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "3,75");
  EXPECT_EQ(LandCount(), 0u);
  form.reset();
}

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MoventaTestSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"
#include "moventa/ComparedProperties.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "exchange/SqlTransferDialogs.h"
#include "moventa/SourceComparison.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98.h"
#include "ui/StdCtrls.h"
#include "ui/Forms.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;
namespace fs = std::filesystem;

namespace {

// The fixture's unit (divisions 7, 12 and 123 in LHP/U1) and copies of it
// made through the conversion frame, changed on the way where a test says.
struct SourceComparison : TRoutineTest {
  std::unique_ptr<TLesniCelek> second = std::make_unique<TLesniCelek>();
  std::array<std::unique_ptr<TPorovnavanaPropertaMN>, clCount> owned;
  TComparedLists lists{};
  db::TTable table;

  void SetUp() override {
    // The fixture's management-set folder has no PHS.INI: reading a few
    // stored properties of a storey says so; that is not what is tested.
    Tolerated = {"PolozkyStandardu_ExportDoStandardu"};
    TRoutineTest::SetUp();
    second->ProgressEdit = &lines;
    const auto& levels = ComparedLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
      owned[i] = std::make_unique<TPorovnavanaPropertaMN>();
      owned[i]->NazevProIni = levels[i].Section;
      BuildPropertyList(RequireElementClass(levels[i].ClassName), *owned[i]);
      lists[i] = owned[i].get();
    }
  }
  void TearDown() override {
    table.Close();
    second.reset();
    TRoutineTest::TearDown();
  }
  // A copy of the fixture's unit: each division changed by `change`, left
  // out when `keep` says so.
  std::string Copy(const std::string& name, std::function<void(TOddeleni&)> change,
                   std::function<bool(TOddeleni&)> keep = {}) {
    const std::string dir = data.NewLayout(name);
    data.chooser.Directories = {data.fx.DataDir, dir};
    TLesniCelek copier;
    TConversionFrame frame(copier);
    frame.ProcessDivision = std::move(change);
    frame.StoreDivision = std::move(keep);
    EXPECT_TRUE(frame.Run());
    return dir;
  }
  // The rows of the differences table as "Odd|keys|Poznamka|Vlastnost|Hodnota1|Hodnota2".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      std::string row = table.FieldByName("Odd").AsString();
      for (const char* f : {"Dil", "Por", "Skup", "Etaz", "drev", "Poznamka", "Vlastnost", "Hodnota1", "Hodnota2"})
        row += "|" + table.FieldByName(f).AsString();
      rows.push_back(row);
    }
    table.Close();
    return rows;
  }
  std::vector<std::string> Compare(const std::string& a, const std::string& b) {
    CreateDifferencesTable(table, data.fx.Home + "Rozdily.DB");
    data.chooser.Directories = {a, b};
    std::string dirA, dirB;
    EXPECT_TRUE(CompareSources(*unit, *second, table, lists, dirB, dirA));
    EXPECT_EQ(dirA, a);
    EXPECT_EQ(dirB, b);
    EXPECT_FALSE(second->HasOvr98());
    EXPECT_FALSE(unit->HasOvr98());
    return Rows();
  }
  static TPorost* FirstStand(TOddeleni& d) { return d.GetDilecMN()->At(0)->GetPorostMN()->At(0); }
  static TPorostniSkupina* FirstGroup(TOddeleni& d) { return FirstStand(d)->GetPorostniSkupinaMN()->At(0); }
};

bool Contains(const std::vector<std::string>& rows, const std::string& part) {
  for (const std::string& r : rows)
    if (r.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

// A division only in the second source: one row naming the division and
// the first source, and nothing below it. Equal divisions give no row.
TEST_F(SourceComparison, ADivisionOnlyInTheSecondSource) {
  const int second = data.Divisions[1];
  const std::string a = Copy("A", [](TOddeleni&) {}, [&](TOddeleni& d) { return d.ODD != second; });
  const std::string b = Copy("B", [](TOddeleni&) {});
  const std::vector<std::string> rows = Compare(a, b);
  const std::string n = std::to_string(second);
  EXPECT_EQ(rows, (std::vector<std::string>{n + "||||||Oddělení " + n + " ve zdroji " + a + " zcela chybí.|||"}));
}

// A value differing only in letter case is a difference; with every box
// unticked only missing elements, tables and fields are written.
TEST_F(SourceComparison, ValuesMissingElementsAndUntickedBoxes) {
  const int first = data.Divisions[0];
  const std::string a = Copy("A", [&](TOddeleni& d) {
    if (d.ODD == first) FirstGroup(d)->PSK_TEXT = "Obnova";
  });
  const std::string b = Copy("B", [&](TOddeleni& d) {
    if (d.ODD != first) return;
    FirstGroup(d)->PSK_TEXT = "OBNOVA";
    d.GetDilecMN()->At(0)->GetPorostMN()->FreeElementAt(1);
  });
  std::vector<std::string> rows = Compare(a, b);
  EXPECT_TRUE(Contains(rows, "|PSK_TEXT|Obnova|OBNOVA")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(Contains(rows, " kkk1 ve zdroji " + b + " chybí.")) << ::testing::PrintToString(rows);

  for (TPorovnavanaPropertaMN* list : lists)
    for (TPorovnavanaProperta* p : list->Properties()) p->SetPorovnavat(false);
  rows = Compare(a, b);
  EXPECT_FALSE(rows.empty());
  for (const std::string& r : rows) EXPECT_TRUE(r.find("chybí") != std::string::npos) << r;
}

// A source without any division: every division of the other is missing.
TEST_F(SourceComparison, ASourceWithoutDivisions) {
  const std::string empty = data.NewLayout("E");
  const std::vector<std::string> rows = Compare(empty, data.fx.DataDir);
  std::vector<std::string> expected;
  for (int odd : data.Divisions)
    expected.push_back(std::to_string(odd) + "||||||Oddělení " + std::to_string(odd) + " ve zdroji " + empty +
                       " zcela chybí.|||");
  EXPECT_EQ(rows, expected);
}

// The fields and tables each directory lacks, named as the data set names
// its table.
TEST_F(SourceComparison, TablesAndFieldsThatOneDirectoryLacks) {
  const std::string a = data.fx.Home + "TA", b = data.fx.Home + "TB";
  rtl::ForceDirectories(a);
  rtl::ForceDirectories(b);
  auto make = [](const std::string& dir, const std::string& name, const std::vector<const char*>& fields) {
    db::TTable t;
    t.SetDatabaseName(dir);
    t.SetTableName(name);
    t.TableType = db::ttParadox;
    for (const char* f : fields) t.FieldDefs.Add(f, db::ftInteger);
    t.CreateTable();
  };
  make(a, "PS.DB", {"ODD", "X", "Y"});
  make(b, "PS.DB", {"ODD", "Y", "Z"});
  make(a, "JENA.DB", {"ODD"});
  make(b, "JENB.DB", {"ODD"});
  CreateDifferencesTable(table, data.fx.Home + "Rozdily.DB");
  CompareTableLists(a, b, &table);
  CompareTableLists(a, b, nullptr);  // without a table nothing is recorded
  table.Close();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0||||||Tabulka \"JENA.DB\" chybí v adresáři " + b + "|||",
                                              "0||||||V tabulce PS.DB chybí pole X|||",
                                              "0||||||V tabulce PS.DB chybí pole Z|||",
                                              "0||||||Tabulka \"JENB.DB\" chybí v adresáři " + a + "|||"}));
}

// The texts copy: C is A with B's stand texts; a division that B lacks is
// not written into C.
TEST_F(SourceComparison, StandTextsFromASecondSource) {
  const int first = data.Divisions[0], second = data.Divisions[1];
  const std::string b = Copy(
      "B", [&](TOddeleni& d) {
        if (d.ODD == first) FirstStand(d)->SetPOR_TEXT_Vse("Text ze zdroje B");
      },
      [&](TOddeleni& d) { return d.ODD != second; });
  const std::string c = data.NewLayout("C");
  data.chooser.Directories = {data.fx.DataDir, c, b};
  std::string dirA, dirB;
  const bool colours = unit->BezBarev;
  ASSERT_TRUE(CopyTextsFromSource(*unit, *this->second, dirA, dirB));
  EXPECT_EQ(unit->BezBarev, colours);
  EXPECT_EQ(dirB, b);
  std::vector<std::unique_ptr<TOddeleni>> copied = ReadDivisions(c);
  std::vector<std::unique_ptr<TOddeleni>> original = ReadDivisions(data.fx.DataDir);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[0]->ODD, first);
  EXPECT_EQ(copied[1]->ODD, data.Divisions[2]);
  EXPECT_EQ(FirstStand(*copied[0])->GetPOR_TEXT_Vse(), "Text ze zdroje B");
  EXPECT_EQ(FirstStand(*copied[1])->GetPOR_TEXT_Vse(), FirstStand(*original[2])->GetPOR_TEXT_Vse());
}

// Every refusal comes before C is emptied.
TEST_F(SourceComparison, TheTextsCopyRefusesEqualDirectoriesBeforeEmptying) {
  const std::string c = Copy("C", [](TOddeleni&) {});
  struct Case {
    const char* name;
    std::vector<std::string> directories;  // A, C, B
    const char* message;
  } cases[] = {
      {"C = A", {data.fx.DataDir, data.fx.DataDir}, "Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat."},
      {"B = A", {data.fx.DataDir, c, data.fx.DataDir}, "Zdrojový adresář musí být různý od adresáře se kterým se porovnává."},
      {"B = C", {data.fx.DataDir, c, c}, "Zdrojový adresář musí být různý od adresáře se kterým se porovnává."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    data.chooser.Directories = {k.directories.begin(), k.directories.end()};
    responder.Expect(rtl::mrOk, k.message);
    std::string dirA, dirB;
    EXPECT_FALSE(CopyTextsFromSource(*unit, *second, dirA, dirB));
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_FALSE(unit->HasOvr98());
    EXPECT_FALSE(second->HasOvr98());
    EXPECT_EQ(CountRows(c, "TB_ODD"), 3);
    EXPECT_EQ(CountRows(data.fx.DataDir, "TB_ODD"), 3);
  }
}

// The dialog: one run's ticks saved in Porovnavat.ini come back in the next;
// a property missing from the file is ticked; "Porovnej" gives true.
TEST_F(SourceComparison, TheDialogKeepsItsTicks) {
  std::array<std::unique_ptr<TPorovnavanaPropertaMN>, clCount> chosen;
  ui::test::WhenModal([](TForm* form) {
    auto* d = dynamic_cast<TFPorovnOdd*>(form);
    ASSERT_NE(d, nullptr);
    d->ButVypVse->Click();
    d->Boxes.front()->SetChecked(true);  // the first property of the unit
    d->Boxes.front()->CopyStateToProperty();
    d->Button1->Click();
  });
  EXPECT_FALSE(ChooseComparedProperties(chosen));
  rtl::TIniFile ini(ComparedPropertiesIniPath());
  ini.EraseSection("Etaz");
  std::vector<bool> ticks;
  TBitmap picture;
  ui::test::WhenModal([&](TForm* form) {
    auto* d = dynamic_cast<TFPorovnOdd*>(form);
    for (TCheckBoxPorovn* box : d->Boxes) ticks.push_back(box->Checked());
    // Never taller than the screen: the columns scroll.
    EXPECT_LE(d->Height(), ui::ScreenHeight());
    ui::test::GrabWindow(d, picture);
    d->ButPorovn->Click();
  });
  EXPECT_TRUE(ChooseComparedProperties(chosen));
  ASSERT_FALSE(ticks.empty());
  EXPECT_TRUE(ticks.front());
  const size_t etaz = chosen[clEtaz]->Properties().size();
  EXPECT_EQ(std::count(ticks.begin(), ticks.end(), true), static_cast<long>(1 + etaz));
  for (TPorovnavanaProperta* p : chosen[clEtaz]->Properties()) EXPECT_TRUE(p->GetPorovnavat());
  for (TPorovnavanaProperta* p : chosen[clDrevina]->Properties()) EXPECT_FALSE(p->GetPorovnavat());
  EXPECT_EQ(chosen[clLHC]->NazevProIni, "LHC");
  EXPECT_TRUE(ui::test::CheckImage(picture, "fporovnodd"));
}

// The window's button: the dialog, the comparison of the fixture's unit
// with a copy of it, the table of differences shown with both directories.
TEST_F(SourceComparison, TheButtonComparesAndShowsTheTable) {
  const std::string b = Copy("B", [](TOddeleni&) {});
  BindSourceComparisonRoutines();
  auto window = std::make_unique<TFPrev_hl>(nullptr);
  window->FormShow();
  window->Unit()->ProgressEdit = &lines;
  data.chooser.Directories = {data.fx.DataDir, b};
  ui::test::WhenModal([](TForm* form) { dynamic_cast<TFPorovnOdd*>(form)->ButPorovn->Click(); });
  std::vector<std::string> labels;
  SetSqlDialogRunner([&](TForm& shown) {
    auto& w = dynamic_cast<TFZobrTable&>(shown);
    labels = {w.LZdroj1->Caption(), w.LZdroj2->Caption()};
  });
  window->RunButton("ButSrovDat");
  SetSqlDialogRunner({});
  EXPECT_EQ(labels, (std::vector<std::string>{"Zdroj1 :\"" + data.fx.DataDir + "\"", "Zdroj2 :\"" + b + "\""}));
  EXPECT_EQ(LinesStartingWith("Kontrola rozdílů").back(), "Kontrola rozdílů provedena");
  EXPECT_TRUE(rtl::FileExists(DifferencesTablePath()));

  ui::test::WhenModal([](TForm* form) { dynamic_cast<TFPorovnOdd*>(form)->Button1->Click(); });
  window->RunButton("ButSrovDat");
  EXPECT_EQ(LinesStartingWith("Kontrola rozdílů").back(), "Kontrola rozdílů předčasně ukončena");
  window.reset();
  for (const char* button : {"ButSrovDat", "ButNactext"}) BindMoventaRoutine(button, {});
}

// The list of a level: stored values of the plan, without the element's
// own bookkeeping and the area properties every area element carries.
TEST_F(SourceComparison, ThePropertyListOfALevel) {
  std::vector<std::string> names;
  for (TPorovnavanaProperta* p : lists[clPorostniSkupina]->Properties()) names.push_back(p->GetPorProperta());
  for (const char* kept : {"PSK", "PSK_TEXT"})
    EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
  for (const char* left : {"ID", "Name", "Plocha", "Vymera", "Plocha0", "KontrolaP0110", "WholeSize", "Count",
                           "EtazMN"})
    EXPECT_EQ(std::find(names.begin(), names.end(), left), names.end()) << left;
  EXPECT_EQ(lists[clPorostniSkupina]->Properties().front()->GetName(), "pProp " + names.front());
  EXPECT_TRUE(lists[clPorostniSkupina]->Properties().front()->GetPorovnavat());
}

// The owners' association book dialog: its edits, the species of the plan
// page in PHS.ini, the rows of a selection table, what the renderers are
// given, the unit filter and the batch over the overlay of old and new
// designations, and its look.
#include <gtest/gtest.h>

#include <map>

#include "BookTestSupport.h"
#include "db/MemTable.h"
#include "db/Table.h"
#include "folimark/FVybSVOL.h"
#include "folimark/FVybTisk.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/StoreDialogs.h"
#include "ui/Grids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

namespace {

// Divisions made anew on every read: division n has compartment "1" with
// the stands "a" and "b".
struct TSvolDivisions : TBookDivisionSource {
  std::vector<int> numbers = {1, 2};
  size_t at = 0;
  static TOddeleni* Make(int odd) {
    auto* division = new TOddeleni;
    division->ODD = odd;
    auto* compartment = Add<TDilec>(division->GetDilecMN(), "1");
    compartment->DIL = "1";
    for (const char* por : {"a", "b"}) Add<TPorost>(compartment->GetPorostMN(), por)->POR = por;
    return division;
  }
  TOddeleni* FindDivision(const std::string& odd) override {
    const int n = std::atoi(odd.c_str());
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end() ? Make(n) : nullptr;
  }
  void First() override { at = 0; }
  bool Eof() override { return at >= numbers.size(); }
  TOddeleni* ReadNext() override { return Make(numbers[at++]); }
};

struct TSvolUnit : TLesniCelek {
  TOwnerEntity* GetciselNerionOwnEnt() override { return nullptr; }
};

// Every stand the renderers were given, as "ODD/DIL/POR".
struct TRendered {
  std::vector<std::string> pages, listed;
  std::vector<TSvolBookPagesArgs> pageArgs;
  std::vector<std::string> overlays;  // the overlay rows seen with each listed stand
};

std::string Designation(TPorost* stand) {
  TDilec* dil = stand->OwnerDilec();
  TOddeleni* odd = dil->OwnerOddeleni();
  return std::to_string(odd->ODD) + "/" + dil->DIL + "/" + stand->POR;
}

struct SvolTest : ::testing::Test {
  rtl::test::TempDir dir;
  TRecordingBookPrinter printer;
  std::unique_ptr<TLesniCelek> unit;
  std::unique_ptr<TFVybSVOL> form;
  db::TMemTable table;
  TRendered rendered;

  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    unit = std::make_unique<TSvolUnit>();
    form = std::make_unique<TFVybSVOL>();
    form->ForestUnit = unit.get();
    form->PrintSurface = &printer;
    form->OptionsFileName = dir.File("PHS.ini");
    form->DivisionSource = std::make_unique<TSvolDivisions>();
    SvolRenderers().BookPages = [this](TSvolBookPagesArgs& a) {
      rendered.pages.push_back(Designation(a.Stand));
      rendered.pageArgs.push_back(a);
      *a.Page += 2;
    };
    SvolRenderers().Listing = [this](TSvolListingArgs& a) {
      rendered.listed.push_back(Designation(a.Stand));
      std::string rows;
      if (a.Overlay)
        for (a.Overlay->First(); !a.Overlay->Eof(); a.Overlay->Next())
          rows += a.Overlay->FieldByName("Dilec").AsString() + a.Overlay->FieldByName("Porost").AsString() +
                  a.Overlay->FieldByName("Skupina").AsString() + ">" + a.Overlay->FieldByName("NOddeleni").AsString() +
                  a.Overlay->FieldByName("Ndilec").AsString() + a.Overlay->FieldByName("Nporost").AsString() + " ";
      rendered.overlays.push_back(rows);
      a.Printed = true;
    };
  }
  void TearDown() override {
    form.reset();
    unit.reset();
    SvolRenderers() = {};
  }

  void Table(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
    FillTextTable(table, columns, rows);
    form->SetSelection(&table);
  }
};

}  // namespace

TEST_F(SvolTest, PageAndRowEdits) {
  struct Case {
    TEdit* edit;
    const char* text;
    int32_t expected;
    const char* message;  // nullptr: none
    const char* shown;
  } cases[] = {
      {form->Edit4, "", 6, nullptr, ""},
      {form->Edit4, "  ", 6, nullptr, "  "},
      {form->Edit4, "8", 8, nullptr, "8"},
      {form->Edit4, "x", 6, "Stranu lze zadávat pouze arabskými číslicemi.", "6"},
      {form->Edit1, " ", 1, nullptr, " "},
      {form->Edit1, "12", 12, nullptr, "12"},
      {form->Edit1, "1a", 1, "Stranu lze zadavat pouze arabskými číslicemi.", "1"},
  };
  for (const Case& c : cases) {
    if (c.message) rtl::test::Responder().Expect(rtl::mrOk, c.message);
    c.edit->SetText(c.text);
    EXPECT_EQ(c.edit == form->Edit4 ? form->SvolMinRows : form->SvolStartPage, c.expected) << c.text;
    EXPECT_EQ(c.edit->Text(), c.shown) << c.text;
    EXPECT_TRUE(rtl::test::Responder().AllAnswered()) << c.text;
  }
  EXPECT_EQ(form->Edit4->MaxLength(), 2);
  form->ComboBox1->SetItemIndex(2);
  form->ComboBox1->OnChange(form->ComboBox1);
  EXPECT_EQ(form->SvolPageSide, 2);
}

TEST_F(SvolTest, SpeciesOfThePlanPageInPhsIni) {
  EXPECT_EQ(form->Species(), (std::array<std::string, 4>{"SM", "BO", "BK", "DB"}));
  rtl::TIniFile ini(dir.File("PHS.ini"));
  ini.WriteString("Hosp_Kniha_SVOL", "DrevEvid2", "M D ");
  form->ReadSpecies();
  EXPECT_EQ(form->StrGrDrev->Cells(0, 1), "M D");
  EXPECT_EQ(form->StrGrDrev->Cells(0, 0), "SM");  // missing keys give the defaults
  EXPECT_EQ(form->Species()[1], "MD");
  form->StrGrDrev->SetCells(0, 3, "JS");
  form->FormClose();
  EXPECT_EQ(ini.ReadString("Hosp_Kniha_SVOL", "DrevEvid4", ""), "JS");
  EXPECT_EQ(ini.ReadString("Hosp_Kniha_SVOL", "DrevEvid1", ""), "SM");
}

TEST_F(SvolTest, RowsOfTheSelectionTable) {
  struct Case {
    std::vector<std::string> columns;
    std::vector<std::string> row;
    int32_t result;
    const char* message;
    std::vector<std::string> printed;
  } cases[] = {
      {{"DIL"}, {"1"}, 1, "Z tabulky nelze tisknout, chybí sloupec ODD ", {}},
      {{"ODD"}, {"9"}, 2, "Oddělení 9 není v databázi.", {}},
      {{"ODD", "DIL"}, {"1", "2"}, 3, "Dílec 12 není v databázi.", {}},
      {{"ODD", "DIL", "POR"}, {"1", "1", "c"}, 4, "Porost  11c není v databázi.", {}},
      {{"ODD"}, {"2"}, 0, nullptr, {"2/1/a", "2/1/b"}},
      {{"ODD", "DIL"}, {"1", "1"}, 0, nullptr, {"1/1/a", "1/1/b"}},
      {{"ODD", "DIL", "POR"}, {"1", "1", "b"}, 0, nullptr, {"1/1/b"}},
  };
  for (const Case& c : cases) {
    Table(c.columns, {c.row});
    rendered = {};
    if (c.message) rtl::test::Responder().Expect(rtl::mrOk, c.message);
    int32_t result = -1;
    form->PrintRow(table, result, form->Edinfo);
    EXPECT_EQ(result, c.result) << c.row[0];
    EXPECT_EQ(rendered.pages, c.printed) << c.row[0];
    EXPECT_TRUE(rtl::test::Responder().AllAnswered()) << c.row[0];
  }
  // The page counter follows the pages drawn: two per stand here.
  EXPECT_EQ(form->SvolStartPage, 2 * 5);
  EXPECT_EQ(form->Edit1->Text(), "10");
  // The preview names its messages its own way and needs all three columns.
  Table({"ODD", "DIL"}, {{"1", "1"}});
  rtl::test::Responder().Expect(rtl::mrOk, "V tabulce \"Výběr\" chybí políčko \"POR\"");
  int32_t result = -1;
  form->PreviewRow(table, result, form->Edinfo);
  EXPECT_EQ(result, 1);
  Table({"ODD", "DIL", "POR"}, {{"7", "1", "a"}});
  rtl::test::Responder().Expect(rtl::mrOk, "Oddělní 7 není v databázi.");
  form->PreviewRow(table, result, form->Edinfo);
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

// "Od řádku dle SVOL" and "Od řádku výpis" after a run that read the
// selection to its end: no set-up dialog and no job, the user is told why;
// with a row chosen again they print.
TEST_F(SvolTest, PrintingFromTheRowAfterTheSelectionsEndSaysWhy) {
  Table({"ODD", "DIL", "POR"}, {{"1", "1", "a"}, {"1", "1", "b"}});
  form->Edit3->SetText("0");
  form->Button3->OnClick(form->Button3);
  EXPECT_EQ(rendered.pages, (std::vector<std::string>{"1/1/a", "1/1/b"}));
  form->PrintSurface = nullptr;  // the program's printer: a job would ask for its file
  for (TButton* command : {form->Button3, form->ButZapi}) {
    SCOPED_TRACE(command->Caption());
    rendered = {};
    rtl::test::Responder().Expect(rtl::mrOk, "Výběr je vytištěn do konce.");
    command->OnClick(command);
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    EXPECT_TRUE(rendered.pages.empty());
    EXPECT_TRUE(rendered.listed.empty());
    EXPECT_FALSE(BookPrinter().Printing());
  }
  form->PrintSurface = &printer;
  form->Selection()->First();
  form->ButZapi->OnClick(form->ButZapi);
  EXPECT_EQ(rendered.listed, (std::vector<std::string>{"1/1/a", "1/1/b"}));
}

TEST_F(SvolTest, WhatTheBookPagesAreGiven) {
  Table({"ODD", "DIL", "POR"}, {{"1", "1", "a"}});
  form->StrGrDrev->SetCells(0, 0, " S M");
  form->Edit4->SetText("7");
  form->CHKrenek->SetChecked(true);
  form->ButRadTisk->OnClick(form->ButRadTisk);
  ASSERT_EQ(rendered.pageArgs.size(), 1u);
  const TSvolBookPagesArgs& a = rendered.pageArgs[0];
  EXPECT_EQ(a.Species, (std::array<std::string, 4>{"SM", "BO", "BK", "DB"}));
  EXPECT_EQ(a.MinRows, 7);
  EXPECT_EQ(a.Side, 1);  // right pages only by default
  EXPECT_TRUE(a.WideMargin);
  EXPECT_TRUE(a.StandLine);
  EXPECT_FALSE(a.BothLines);
  EXPECT_EQ(a.DimY, 3795);  // the page width x 1.15
  EXPECT_EQ(a.DimX, 2550);
  EXPECT_TRUE(a.ToPrinter);
  // A counter of 0 reaches the renderer: the first stand after the dialog
  // was created starts with the title page.
  EXPECT_EQ(rendered.pages.size(), 1u);
  EXPECT_EQ(form->SvolStartPage, 2);
  // The listing of the same row goes to the other renderer, without an overlay.
  form->ButRadTiskVypis->OnClick(form->ButRadTiskVypis);
  EXPECT_EQ(rendered.listed, std::vector<std::string>{"1/1/a"});
  EXPECT_EQ(rendered.overlays[0], "");
  EXPECT_TRUE(form->SvolListingPrinted);
  EXPECT_FALSE(form->SvolListingFirst);
  // All data: every stand of every division.
  rendered = {};
  form->ButVse->OnClick(form->ButVse);
  EXPECT_EQ(rendered.pages, (std::vector<std::string>{"1/1/a", "1/1/b", "2/1/a", "2/1/b"}));
}

TEST_F(SvolTest, CommandButtonsComeBackAfterAnError) {
  Table({"ODD"}, {{"1"}});
  form->Edit3->SetText("x");
  EXPECT_THROW(form->Button3->OnClick(form->Button3), Exception);
  EXPECT_TRUE(form->Button3->Enabled());
  EXPECT_FALSE(form->CommandRunning());
}

TEST(SvolUnitFilter, UnitsFromTheGridCells) {
  struct Case {
    std::vector<std::string> cells;
    std::vector<int32_t> units;
  } cases[] = {
      {{"1", "12"}, {1, 12}},
      {{"", " ", "x", " 3a "}, {3}},
      {{}, {}},
      {{"", ""}, {}},
      {{"99999999999"}, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(P0444Units(c.cells), c.units);
}

TEST_F(SvolTest, BatchOverTheOverlay) {
  // The overlay: units 1 and 12 asked for; division 3 is not in the data.
  const std::string path = dir.File("P0444.DBF");
  {
    db::TTable overlay;
    overlay.SetTableName(path);
    for (const char* f : {"LHC", "NOddeleni", "Oddeleni", "Dilec", "Porost", "Skupina", "Ndilec", "Nporost"})
      overlay.FieldDefs.Add(f, db::ftString, 10);
    overlay.CreateTable();
    overlay.Open();
    const std::vector<std::vector<std::string>> rows = {
        {"1", "5", "1", "1", "b", "2", "c", "3"},  {"1", "5", "1", "1", "a", "1", "b", "3"},
        {"12", "5", "3", "1", "a", "1", "d", "1"}, {"12", "6", "2", "1", "a", "1", "e", "2"},
        {"7", "8", "1", "1", "a", "1", "f", "9"},  {"1", "0", "2", "1", "a", "1", "g", "9"},
    };
    for (const auto& r : rows) {
      overlay.Append();
      int i = 0;
      for (const char* f : {"LHC", "NOddeleni", "Oddeleni", "Dilec", "Porost", "Skupina", "Ndilec", "Nporost"})
        overlay.FieldByName(f).SetAsString(r[static_cast<size_t>(i++)]);
      overlay.Post();
    }
    overlay.Close();
  }
  Table({"ODD"}, {{"1"}, {"2"}});  // the division list
  std::vector<std::string> infos;
  form->Edinfo->OnChange = [&](TObject*) { infos.push_back(form->Edinfo->Text()); };
  rtl::test::Responder().Expect(rtl::mrOk, " hotovo ");
  form->ListOverlay(path, P0444Units({"1", "12"}));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // New division 5 from old 1 (3 is skipped), then new division 6 from old 2.
  EXPECT_EQ(rendered.listed, (std::vector<std::string>{"1/1/a", "1/1/b", "2/1/a", "2/1/b"}));
  EXPECT_EQ(rendered.overlays[0], "1a1>5b3 1b2>5c3 ");
  EXPECT_EQ(rendered.overlays[2], "1a1>6e2 ");
  EXPECT_EQ(infos, (std::vector<std::string>{"2 , 5 , 1", "3 , 6 , 2"}));
  // One further job for the second new division; none after the last.
  EXPECT_EQ(form->JobsBegun, 1);
  EXPECT_EQ(form->SvolOverlay, nullptr);
}

TEST_F(SvolTest, LooksAsDesigned) {
  form->OnShow = nullptr;  // the stand list needs the data folder
  form->Show();
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(form.get(), picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "fvybsvol"));
  form->CloseWithoutHandlers();
  TFSpsLhcP0444 units;
  EXPECT_EQ(units.Caption(), "FSpsLhcP0444");
  EXPECT_FALSE(units.Confirmed);
  units.Show();
  ui::test::ProcessEvents();
  ui::test::GrabWindow(&units, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "fspslhcp0444"));
  units.Button1->OnClick(units.Button1);
  EXPECT_TRUE(units.Confirmed);
}

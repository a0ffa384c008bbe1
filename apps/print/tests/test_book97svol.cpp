// The owners' association book over the 1997 data module and the selection
// dialogs of both 1997 books, over a small 1997 data directory, on the
// recording printer and the PDF printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "BookTestSupport.h"
#include "Ovr97Fixture.h"
#include "db/MemTable.h"
#include "db/Table.h"
#include "folimark/Book97Svol.h"
#include "folimark/BookPrinter.h"
#include "folimark/FCanv97.h"
#include "folimark/FVybBook97.h"
#include "print/Bitmap.h"
#include "print/RecordingCanvas.h"
#include "rtl/TestSupport.h"
#include "store/Ovr97.h"
#include "store/StoreDialogs.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

using namespace store::test;

namespace {

// A 1997 data directory: division 1, compartment "a", stand "1" (IDs 11 ..
// 15, group "1a" with storey "01"), to which the tests add groups.
struct Svol97Test : ::testing::Test {
  // Members are destroyed in reverse order, so the module goes before the data directory it was
  // opened on.
  Ovr97Fixture fx;
  std::unique_ptr<TOvr> module;
  TRecordingBookPrinter printer;
  int32_t page = 1;
  // Rows added by the helpers count up from 100, clear of the small fixed IDs that the chains and
  // the dialog tests write, so no row picks up another's children by accident.
  int nextId = 100;

  // Only writes rows. The module is left closed, so that a test or a derived fixture can add its
  // own rows first and then call Open.
  void SetUp() override {
    ui::test::EnsureApplication();
    fx.AddDivisionChain(1, 10);
  }
  // Builds a new module over the tables as they are now; call it after the last row is inserted. A
  // second call replaces the module, and pointers to the earlier one are then dead.
  void Open() {
    module = std::make_unique<TOvr>();
    module->FormCreate();
  }
  // A storey of the given age, MZD and species under the group of that ID.
  void Storey(double group, int age, int mzd, const std::vector<const char*>& species) {
    // The storey takes its ID before the species take theirs, because each species row refers to
    // it through VAZBA.
    const int id = nextId++;
    // The age doubles as the storey's name. ETAZ_PP is 1, which keeps species areas easy to work
    // out: a share of 50 gives 0,50.
    Ovr97Fixture::InsertNamed(fx.Data("ETAZ.DB"), {{"VAZBA", N(group)}, {"ID", N(id)}, {"ETAZ", T(std::to_string(age))},
                                                   {"VEK", I(age)}, {"MZD", I(mzd)}, {"ETAZ_PP", N(1)}});
    // The shares are whole numbers, 100 divided by the count: two species get 50 each, three would
    // get 33 and add up to 99 only. With an empty list the loop body never runs, so there is no
    // division by zero.
    for (const char* code : species)
      Ovr97Fixture::InsertNamed(fx.Data("DREVINA.DB"), {{"VAZBA", N(id)}, {"ID", N(nextId++)}, {"DR_ZKR", T(code)},
                                                        {"ZAST", I(100 / static_cast<int>(species.size()))}});
  }
  // A stand group of stand 13 with `storeys` storeys (ages from `age` on, no species).
  double Group(const std::string& psk, int storeys, int age) {
    // The ID is returned so that a caller can hang more storeys on the group.
    const int id = nextId++;
    Ovr97Fixture::InsertNamed(fx.Data("PS.DB"), {{"VAZBA", N(13)}, {"ID", N(id)}, {"PSK", T(psk)}});
    // Ages run on from the first one: four storeys from 61 are 61, 62, 63 and 64, so each can be
    // found by its text. The MZD is -1 for all of them.
    for (int i = 0; i < storeys; ++i) Storey(id, age + i, -1, {});
    return id;
  }
  // Page size and canvas are read from the surface at this call, so the surface must already be
  // set up and must outlive the result. The page number is passed by address: printing advances
  // the fixture's own counter.
  TBook97SvolArgs Args(TBookPrintSurface& surface, int mode, TBook97Options options = {}, bool krenek = false) {
    TBook97SvolArgs a;
    a.PageNumber = &page;
    a.Options = options;
    a.KrenekPrinter = krenek;
    a.PageHeight = surface.PageHeight();
    a.PageWidth = static_cast<int>(std::nearbyint(surface.PageWidth() * 1.15));
    a.Canvas = &surface.Canvas();
    a.PrintMode = mode;
    a.Printer = &surface;
    return a;
  }
  // The printing function takes no stand as an argument but prints the one the module stands on,
  // hence the positioning first. It is always stand 1a1 here; a test of another stand has to
  // position the module and call PrintStandSvol97 itself.
  void Print(int mode, TBook97Options options = {}, bool krenek = false) {
    module->LocateDivisionChain(1, "a", "1");
    PrintStandSvol97(*module, Args(printer, mode, options, krenek));
  }
  // The texts drawn on page k (from 0) of the recording.
  std::vector<const TCanvasCall*> OnPage(size_t k, const std::string& text) const {
    // An entry of breaks is the index in the call list at which a page ended. Page 0 therefore
    // runs from 0 to breaks[0], page 1 from breaks[0] to breaks[1], and what follows the last
    // break runs to the end of the list. A k greater than the number of breaks would read past the
    // vector.
    const auto& calls = printer.canvas.Calls();
    const size_t from = k == 0 ? 0 : printer.breaks[k - 1];
    const size_t to = k < printer.breaks.size() ? printer.breaks[k] : calls.size();
    std::vector<const TCanvasCall*> out;
    for (size_t i = from; i < to; ++i)
      if (calls[i].Kind == TCanvasCall::Op::TextOut && calls[i].Text == text) out.push_back(&calls[i]);
    // The pointers lead into the recording itself, so they must be used before the canvas is
    // cleared or drawn on again.
    return out;
  }
  // The size has to be the one Args works out for the recording printer, or row distances measured
  // on its pages would not be multiples of this height.
  int LineHeight() const { return Book97SvolStops(3795, 2550, false).h; }
};

// Three groups "1a" (the chain's), "2" and "3", one storey each (ages 41 ..
// 43, MZD 31 .. 33) of two species.
struct Svol97ThreeGroups : Svol97Test {
  void SetUp() override {
    Svol97Test::SetUp();
    Storey(14, 41, 31, {"SM", "BK"});
    // Group 2 gets age 42 and MZD 32, group 3 age 43 and MZD 33. The different numbers let a test
    // find each storey by its age on the left page and by its MZD on the right one.
    for (int k : {2, 3}) {
      const int id = nextId++;
      Ovr97Fixture::InsertNamed(fx.Data("PS.DB"), {{"VAZBA", N(13)}, {"ID", N(id)}, {"PSK", T(std::to_string(k))}});
      Storey(id, 40 + k, 30 + k, {"SM", "BK"});
    }
    // The chain's own storey has no age worth printing: drop it.
    db::TTable storeys;
    storeys.SetTableName(fx.Data("ETAZ.DB"));
    storeys.Open();
    // Deleting a row makes the following one current, so Next is called only when nothing was
    // deleted; advancing in both cases would skip a row.
    for (storeys.First(); !storeys.Eof();)
      if (storeys.FieldByName("ID").AsInteger() == 15) storeys.Delete();
      else storeys.Next();
    storeys.Close();
    // The module is opened last, when the groups are in and the chain's storey is gone.
    Open();
  }
};

}  // namespace

// Mode 0 prints the left side, mode 1 the right side and mode 2 both. From page 5 the counter must
// reach 6, 6 and 7.
TEST_F(Svol97ThreeGroups, EachPrintModeDrawsItsSidesAndCountsThePages) {
  struct Case {
    int mode;
    int pages;
    bool left, right;
  } cases[] = {{0, 1, true, false}, {1, 1, false, true}, {2, 2, true, true}};
  for (const Case& c : cases) {
    // The calls and the breaks are cleared together, because the breaks are indexes into the
    // calls; old ones would cut the new recording in the wrong places.
    printer.canvas.Clear();
    printer.breaks.clear();
    page = 5;
    Print(c.mode);
    EXPECT_EQ(page, 5 + c.pages) << c.mode;
    // An assertion that ends the test, since the page lookups below index breaks by the expected
    // number of pages.
    ASSERT_EQ(printer.breaks.size(), static_cast<size_t>(c.pages)) << c.mode;
    // Both sides on pages of their own, the left one first.
    EXPECT_EQ(OnPage(0, "Popis porostu a hosp.opatření:").size(), c.left ? 1u : 0u) << c.mode;
    EXPECT_EQ(OnPage(c.pages - 1, "Těžba(m3 b.k.)").size(), c.right ? 1u : 0u) << c.mode;
    EXPECT_EQ(printer.Texts("Oddělení:").size(), static_cast<size_t>(c.pages)) << c.mode;
    // No page number is printed.
    EXPECT_TRUE(printer.Texts("5").empty()) << c.mode;
  }
}

TEST_F(Svol97ThreeGroups, AStoreyOfTwoSpeciesTakesSevenRowsOnBothPages) {
  Print(2);
  const int h = LineHeight();
  // Left page: the storeys' ages, one storey row and six species rows apart.
  ASSERT_EQ(OnPage(0, "41").size(), 1u);
  ASSERT_EQ(OnPage(0, "42").size(), 1u);
  ASSERT_EQ(OnPage(0, "43").size(), 1u);
  // The distance is seven rows although the storey has two species, so the height of a storey does
  // not shrink with the number of species.
  EXPECT_EQ(OnPage(0, "42")[0]->R.Top - OnPage(0, "41")[0]->R.Top, 7 * h);
  EXPECT_EQ(OnPage(0, "43")[0]->R.Top - OnPage(0, "42")[0]->R.Top, 7 * h);
  // Right page: the storeys' MZDs, likewise.
  ASSERT_EQ(OnPage(1, "31").size(), 1u);
  ASSERT_EQ(OnPage(1, "32").size(), 1u);
  EXPECT_EQ(OnPage(1, "32")[0]->R.Top - OnPage(1, "31")[0]->R.Top, 7 * h);
  // The two species are printed on the left page only, with recomputed areas.
  EXPECT_EQ(OnPage(0, "SM").size(), 3u);
  EXPECT_EQ(OnPage(1, "SM").size(), 2u);  // the headings only
  // Each species holds 50 of 100 on a storey area of 1, which prints as 0,50; three storeys of two
  // species make six.
  EXPECT_EQ(printer.Texts("0,50").size(), 6u);
}

TEST_F(Svol97ThreeGroups, KrenekPrinterMovesEveryStopRight) {
  const TBook97SvolStops plain = Book97SvolStops(3795, 2550, false);
  const TBook97SvolStops krenek = Book97SvolStops(3795, 2550, true);
  auto X = [](double x) { return static_cast<int>(std::nearbyint(x / 28.6 * 3795)); };
  // With these numbers X(0.7) is 93 and X(0.1) is 13, a shift of 80 pixels. The comparisons are
  // exact, so all stops have to move by the same whole number; rounding each one afresh after the
  // move could give 79 for some.
  const int shift = X(0.7) - X(0.1);
  ASSERT_GT(shift, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(krenek.L[i] - plain.L[i], shift) << "L" << i;
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(krenek.T[i] - plain.T[i], shift) << "T" << i;
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(krenek.R[i] - plain.R[i], shift) << "R" << i;
  EXPECT_EQ(krenek.LEnd - plain.LEnd, shift);
  EXPECT_EQ(krenek.REnd - plain.REnd, shift);
  EXPECT_EQ(krenek.RHead - plain.RHead, shift);
  // And on the pages drawn.
  Print(2);
  // The positions are copied as numbers here because the calls they come from disappear with the
  // Clear below.
  const int left = OnPage(0, "Oddělení:")[0]->R.Left, right = OnPage(1, "Oddělení:")[0]->R.Left;
  printer.canvas.Clear();
  printer.breaks.clear();
  Print(2, {}, true);
  EXPECT_EQ(OnPage(0, "Oddělení:")[0]->R.Left - left, shift);
  EXPECT_EQ(OnPage(1, "Oddělení:")[0]->R.Left - right, shift);
}

// CompartmentAndStand wins over StandInsteadOfCompartment: with both set, both rows appear. A
// count of 2 means one row on each of the two pages.
TEST_F(Svol97ThreeGroups, HeaderRowsFollowTheCompartmentAndStandOptions) {
  struct Case {
    bool standInstead, both;
    size_t compartmentRows, standRows;
  } cases[] = {{false, false, 2, 0}, {true, false, 0, 2}, {false, true, 2, 2}, {true, true, 2, 2}};
  for (const Case& c : cases) {
    printer.canvas.Clear();
    printer.breaks.clear();
    TBook97Options o;
    o.StandInsteadOfCompartment = c.standInstead;
    o.CompartmentAndStand = c.both;
    Print(2, o);
    EXPECT_EQ(printer.Texts("Oddělení:").size(), 2u);
    EXPECT_EQ(printer.Texts("Dílec:").size(), c.compartmentRows) << c.standInstead << c.both;
    EXPECT_EQ(printer.Texts("Porost:").size(), c.standRows) << c.standInstead << c.both;
    // The area cell goes with the rows shown (and the table's heading).
    EXPECT_EQ(printer.Texts("Plocha").size(), 2 + (c.compartmentRows + c.standRows) / 2) << c.standInstead << c.both;
  }
}

TEST_F(Svol97Test, AGroupTallerThanAPageIsContinuedAndTheBookEnds) {
  // Group "1a": its own storey and five more (42 rows, more than a page);
  // group "2": four storeys (28 rows), too many for the rest of page 2.
  for (int i = 0; i < 5; ++i) Storey(14, 51 + i, -1, {});
  // Seven rows are counted for a storey even without species: (1 + 5) * 7 = 42 for the first group
  // and 4 * 7 = 28 for this one.
  Group("2", 4, 61);
  Open();
  Print(0);
  // The counter starts at 1 and three pages are printed, so it ends on the number of the next free
  // page.
  EXPECT_EQ(page, 4);
  ASSERT_EQ(printer.breaks.size(), 3u);
  EXPECT_EQ(printer.Texts("Oddělení:").size(), 3u);
  // Every storey is drawn once: the first group over pages 1 and 2, the second on page 3.
  for (int age : {50, 51, 52, 53, 54, 55}) EXPECT_EQ(printer.Texts(std::to_string(age)).size(), 1u) << age;
  EXPECT_EQ(OnPage(1, "55").size(), 1u);
  for (int age : {61, 62, 63, 64}) EXPECT_EQ(OnPage(2, std::to_string(age)).size(), 1u) << age;
  // No row starts below the paper.
  for (const TCanvasCall& c : printer.canvas.Calls())
    if (c.Kind == TCanvasCall::Op::TextOut) {
      // Only the top of each text is compared with the paper height, so this says nothing about a
      // text that starts just above the edge.
      EXPECT_LT(c.R.Top, 2550) << c.Text;
    }
}

TEST_F(Svol97Test, PrintsTheStandTheModuleStandsOn) {
  fx.AddDivisionChain(7, 20);
  Open();
  module->LocateDivisionChain(7, "a", "1");
  PrintStandSvol97(*module, Args(printer, 0));
  EXPECT_EQ(printer.Texts("7").size(), 1u);
  // The stand is also called "1", but with the default options the header shows the compartment
  // and not the stand, so its number does not disturb this check.
  EXPECT_TRUE(printer.Texts("1").empty());  // no division 1
  // Loading happens after printing and still finds division 7, so printing must leave the module
  // on the stand it was given.
  TSvolStand97 loaded = LoadStandSvol97(*module);
  ASSERT_NE(loaded.Stand, nullptr);
  EXPECT_EQ(loaded.Stand->OwnerDilec()->OwnerOddeleni()->ODD, 7);
}

TEST_F(Svol97ThreeGroups, PrintedPagesMatchTheReferences) {
  rtl::test::TempDir dir;
  TBookPrinter book;
  book.FileName = dir.File("svol97.pdf");
  book.Title = "Hospodářská kniha";
  // Orientation comes before Args is called below, because Args copies the page size at that
  // moment.
  book.SetOrientation(poPortrait);
  book.BeginDoc();
  TBook97Options options;
  options.CompartmentAndStand = true;
  module->LocateDivisionChain(1, "a", "1");
  PrintStandSvol97(*module, Args(book, 2, options));
  // The answer is queued before EndDoc, which is the call that shows the message.
  rtl::test::Responder().Expect(rtl::mrOk, PrintedText(dir.File("svol97.pdf")));
  book.EndDoc();
  ASSERT_EQ(PdfPageCount(dir.File("svol97.pdf")), 2);
  const char* names[] = {"svol97_left_page", "svol97_right_page"};
  for (int i = 0; i < 2; ++i) {
    TBitmap picture;
    ASSERT_TRUE(RenderPdfPageForTest(dir.File("svol97.pdf"), i + 1, 60, dir.File("strana" + std::to_string(i + 1)),
                                     picture));
    EXPECT_TRUE(ui::test::CheckImage(picture, names[i]));
  }
}

// ---------------------------------------------------------------- the dialogs

namespace {

// A file chooser that picks one file.
struct TChooseFile : TStoreDialogs {
  std::string path;
  // Confirms path whatever the request asks for, so path must be set before the button is clicked.
  TFileSearchResult SearchFiles(const TFileSearchRequest&) override {
    TFileSearchResult r;
    r.Confirmed = true;
    r.Files = {path};
    return r;
  }
};

// The dialogs over division 1 (stands "1" and "2" of compartment "a") and
// division 12 (compartment "b", stand "1"), on the recording printer.
struct Book97DialogTest : Svol97Test {
  db::TMemTable table;
  std::unique_ptr<TFVybSV97> svol;
  std::unique_ptr<TFVybTi97> book;

  // Adds rows only; Make opens the module, which leaves a test room to insert more rows in
  // between. Compartment "b" exists only in division 12 and "a" only in division 1, which the
  // lookups of missing compartments rely on.
  void SetUp() override {
    Svol97Test::SetUp();
    Ovr97Fixture::InsertNamed(fx.Data("POROST.DB"), {{"VAZBA", N(12)}, {"POR", T("2")}, {"ID", N(16)}});
    Ovr97Fixture::InsertNamed(fx.Data("PS.DB"), {{"VAZBA", N(16)}, {"ID", N(17)}, {"PSK", T("2a")}});
    Ovr97Fixture::InsertNamed(fx.Data("ETAZ.DB"), {{"VAZBA", N(17)}, {"ID", N(18)}, {"ETAZ", T("01")}, {"VEK", I(70)}});
    Ovr97Fixture::InsertNamed(fx.Data("ODDELENI.DB"), {{"VAZBA", N(1)}, {"ODD", I(12)}, {"ID", N(31)}});
    Ovr97Fixture::InsertNamed(fx.Data("DILEC.DB"), {{"VAZBA", N(31)}, {"DIL", T("b")}, {"ID", N(32)}});
    Ovr97Fixture::InsertNamed(fx.Data("POROST.DB"), {{"VAZBA", N(32)}, {"POR", T("1")}, {"ID", N(33)}});
    Ovr97Fixture::InsertNamed(fx.Data("PS.DB"), {{"VAZBA", N(33)}, {"ID", N(34)}, {"PSK", T("1a")}});
    Ovr97Fixture::InsertNamed(fx.Data("ETAZ.DB"), {{"VAZBA", N(34)}, {"ID", N(35)}, {"ETAZ", T("01")}, {"VEK", I(80)}});
  }
  void Make() {
    Open();
    svol = std::make_unique<TFVybSV97>();
    book = std::make_unique<TFVybTi97>();
    for (TFVybBook97* d : {static_cast<TFVybBook97*>(svol.get()), static_cast<TFVybBook97*>(book.get())}) {
      d->Module = module.get();
      d->PrintSurface = &printer;
    }
    // The book on one-sided pages: none is left out.
    book->ComboBox1->SetItemIndex(0);
    // Called by hand so that PrintMode takes over the index just set. The association dialog keeps
    // its starting mode 1, which prints right pages only, so one page is counted for a stand that
    // fits on a page.
    book->ComboBox1Change();
  }
  // The dialogs hold plain pointers to the module, the printer and the table, so they are
  // destroyed while all three still exist.
  void TearDown() override {
    svol.reset();
    book.reset();
  }
  void Table(TFVybBook97& d, const std::vector<std::string>& columns,
             const std::vector<std::vector<std::string>>& rows) {
    // Both dialogs share this one table. Filling it for one also changes what the other sees if it
    // was given the table earlier.
    FillTextTable(table, columns, rows);
    d.SetSelection(&table);
  }
};

}  // namespace

TEST_F(Book97DialogTest, BothDialogsStartWithTheirStateAndOptions) {
  TFVybTi97 fresh;
  TFVybSV97 freshSvol;
  struct Case {
    TFVybBook97* dialog;
    const char* caption;
    std::vector<std::string> modes;
    const char* reference;
  } cases[] = {
      {&fresh, "Výběr tisku hospodářské  knihy  pro  LČR",
       {"Jednostr-jako leve", "Jen levé stránky", "Jen pravé stránky", "Oboustranně", "Jednostr-jako prave"},
       "fvybti97"},
      {&freshSvol, "Výběr tisku hospodářské  knihy  pro SVOL",
       {"Jen levé stránky", "Jen pravé stránky", "Oboustranně"}, "fvybsv97"},
  };
  for (const Case& c : cases) {
    TFVybBook97& d = *c.dialog;
    EXPECT_EQ(d.Caption(), c.caption);
    EXPECT_EQ(d.Edit1->Text(), "1");
    EXPECT_EQ(d.Edit2->Text(), "0");
    EXPECT_EQ(d.PageCounter, 1);
    EXPECT_EQ(d.OnlyPage, 0);
    // The mode is the index in the dialog's own list, so 1 means left pages in the first dialog
    // but right pages in the association's.
    EXPECT_EQ(d.PrintMode, 1);
    ASSERT_EQ(d.ComboBox1->Items().Count(), static_cast<int>(c.modes.size()));
    for (size_t i = 0; i < c.modes.size(); ++i) EXPECT_EQ(d.ComboBox1->Items().Strings(static_cast<int>(i)), c.modes[i]);
    EXPECT_EQ(d.ComboBox1->ItemIndex(), 1);
    EXPECT_TRUE(d.RBlheNic->Checked());
    EXPECT_FALSE(d.RBLheDleDAZ->Checked() || d.RBLheDleObce->Checked());
    d.ComboBox1->SetItemIndex(2);
    d.ComboBox1Change();
    EXPECT_EQ(d.PrintMode, 2);
    // Back to the starting index before the window is grabbed, since the reference picture shows
    // the dialog as it opens.
    d.ComboBox1->SetItemIndex(1);
    d.ComboBox1Change();
    TBitmap picture;
    ui::test::GrabWindow(&d, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, c.reference, {40, 2000}));
  }
  EXPECT_EQ(fresh.Ch_Vymeru->Caption(), " Tisknout  výměru      :");
  EXPECT_EQ(freshSvol.CHKrenek->Caption(), "Krenekova tiskárna  :");
  EXPECT_EQ(freshSvol.FindComponent("Ch_Vymeru"), nullptr);
  EXPECT_EQ(fresh.FindComponent("CHKrenek"), nullptr);
}

TEST_F(Book97DialogTest, PageEditsTakeNumbersOnly) {
  Make();
  struct Case {
    bool first;  // Edit1, else Edit2
    const char* text;
    int32_t value;
    bool message;
    const char* shown;
  } cases[] = {
      {true, "7", 7, false, "7"}, {true, "", 1, false, ""},   {true, "  ", 1, false, "  "},
      {true, "x", 1, true, "1"},  {false, "3", 3, false, "3"}, {false, " ", 0, false, " "},
      {false, "2a", 0, true, "0"},
  };
  // The cases run in order on one dialog: "7" first moves the counter off its default, so the
  // empty text after it really has to bring back 1. Blank text falls back silently and stays in
  // the edit; text that is no number gives the message and is overwritten with the default, 1 for
  // Edit1 and 0 for Edit2.
  for (const Case& c : cases) {
    TEdit* edit = c.first ? svol->Edit1 : svol->Edit2;
    // Queued before SetText, because the edit's change handler runs within that call.
    if (c.message) rtl::test::Responder().Expect(rtl::mrOk, "Stranu lze zadavat pouze arabskými číslicemi.");
    edit->SetText(c.text);
    EXPECT_EQ(c.first ? svol->PageCounter : svol->OnlyPage, c.value) << c.text;
    EXPECT_EQ(edit->Text(), c.shown) << c.text;
    EXPECT_TRUE(rtl::test::Responder().AllAnswered()) << c.text;
  }
}

TEST_F(Book97DialogTest, RowsReportWhatTheModuleLacks) {
  Make();
  struct Case {
    std::vector<std::string> columns;
    std::vector<std::string> row;
    int32_t result;
    const char* message;  // nullptr: printed
  } cases[] = {
      {{"DIL"}, {"a"}, 1, "Z tabulky nelze tisknout, chybí sloupec ODD "},
      {{"ODD", "DIL", "POR"}, {"9", "a", "1"}, 2, "Oddělení 9 není v databázi."},
      {{"ODD", "DIL", "POR"}, {"12", "a", "1"}, 3, "Dílec 12a není v databázi."},
      {{"ODD", "DIL", "POR"}, {"1", "a", "7"}, 4, "Porost  1a7 není v databázi."},
      {{"ODD", "DIL", "POR"}, {"1", "a", "2"}, 0, nullptr},
      {{"ODD", "DIL"}, {"1", "a"}, 0, nullptr},
      {{"ODD"}, {"12"}, 0, nullptr},
  };
  // The result tells how far the lookup came: 1 no ODD column, 2 no such division, 3 no such
  // compartment in it, 4 no such stand, 0 printed. DIL and POR may be absent; the row then stands
  // for the whole compartment or division.
  for (const Case& c : cases) {
    for (TFVybBook97* d : {static_cast<TFVybBook97*>(svol.get()), static_cast<TFVybBook97*>(book.get())}) {
      printer.canvas.Clear();
      Table(*d, c.columns, {c.row});
      if (c.message) rtl::test::Responder().Expect(rtl::mrOk, c.message);
      // Starts at a value no case expects, so a call that leaves the result untouched fails.
      int32_t result = -1;
      if (d == svol.get()) svol->PrintSvolRow97(table, result);
      else book->PrintStandRow97(table, result);
      EXPECT_EQ(result, c.result) << c.row[0] << d->Name();
      EXPECT_EQ(printer.DrewAnything(), c.message == nullptr) << c.row[0] << d->Name();
      EXPECT_TRUE(rtl::test::Responder().AllAnswered()) << c.row[0] << d->Name();
    }
  }
}

// Division 12 with a second stand whose stand group has the ID of the first
// stand's group (each would take the other's storeys): a row of it is
// refused, told, nothing drawn; the whole book tells it once and prints
// division 1.
TEST_F(Book97DialogTest, ADivisionWhoseRowsShareAnIdIsRefusedByARowAndByTheWholeBook) {
  Ovr97Fixture::InsertNamed(fx.Data("POROST.DB"), {{"VAZBA", N(32)}, {"POR", T("2")}, {"ID", N(36)}});
  // This group belongs to stand 36 but repeats ID 34. Storeys refer to their group by ID alone, so
  // storey 35 would fit both groups.
  Ovr97Fixture::InsertNamed(fx.Data("PS.DB"), {{"VAZBA", N(36)}, {"ID", N(34)}, {"PSK", T("1a")}});
  Make();
  const std::string refusal = "Tabulka PS.DB obsahuje více řádků se stejným ID 34 (oddělení 12); data nelze převzít.";
  Table(*book, {"ODD", "DIL", "POR"}, {{"12", "b", "1"}});
  rtl::test::Responder().Expect(rtl::mrOk, refusal);
  int32_t result = -1;
  book->PrintStandRow97(table, result);
  EXPECT_EQ(result, 6);
  EXPECT_FALSE(printer.DrewAnything());
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Clears the list of shown messages too, so that the count at the end covers the whole-book run
  // only.
  rtl::test::Responder().Clear();
  rtl::test::Responder().Expect(rtl::mrOk, refusal);
  book->ButVse->Click();
  EXPECT_TRUE(printer.DrewAnything());
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Division 12 now has two stands, yet the refusal is shown once: it is made for the division,
  // not for each stand.
  EXPECT_EQ(rtl::test::Responder().Shown.size(), 1u);
}

TEST_F(Book97DialogTest, WholeTableStopsAtAMissingOddAndGoesOnAfterAMissingCompartment) {
  Make();
  // Two rows but one expected message: a missing column would fail every row alike, so the run
  // ends at the first.
  Table(*svol, {"DIL"}, {{"a"}, {"b"}});
  rtl::test::Responder().Expect(rtl::mrOk, "Z tabulky nelze tisknout, chybí sloupec ODD ");
  svol->ButCelTab->Click();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_FALSE(printer.DrewAnything());

  Table(*svol, {"ODD", "DIL", "POR"}, {{"12", "a", "1"}, {"1", "a", "2"}});
  rtl::test::Responder().Expect(rtl::mrOk, "Dílec 12a není v databázi.");
  svol->ButCelTab->Click();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // The first row prints nothing and leaves the counter alone; the second prints one page, which
  // moves it from 1 to 2.
  EXPECT_EQ(svol->Edit1->Text(), "2");

  // "Od řádku": from the current row, the number of rows in Edit3 (0: to the end).
  printer.canvas.Clear();
  Table(*book, {"ODD", "DIL", "POR"}, {{"1", "a", "1"}, {"1", "a", "2"}, {"12", "b", "1"}});
  table.Next();
  book->Edit3->SetText("1");
  book->Button3->Click();
  // One row from the second one on is one page, so the counter goes from 1 to 2. The run below
  // then takes all three rows from the first and ends at 2 + 3 = 5.
  EXPECT_EQ(book->PageCounter, 2);
  table.First();
  book->Edit3->SetText("0");
  book->Button3->Click();
  EXPECT_EQ(book->PageCounter, 5);
}

TEST_F(Book97DialogTest, PrintingARowMovesThePageCounterByThePagesOfTheStand) {
  // Stand 1a1: a group of six storeys and one of four, three pages.
  for (int i = 0; i < 5; ++i) Storey(14, 51 + i, -1, {});
  Group("3", 4, 61);
  Make();
  svol->Edit1->SetText("5");
  Table(*svol, {"ODD", "DIL", "POR"}, {{"1", "a", "1"}});
  svol->ButRadTisk->Click();
  // Three pages from number 5 on leave the next number, 8, in both the edit and the counter.
  EXPECT_EQ(svol->Edit1->Text(), "8");
  EXPECT_EQ(svol->PageCounter, 8);
  // "x": the message, and the edit shows 1 again.
  rtl::test::Responder().Expect(rtl::mrOk, "Stranu lze zadavat pouze arabskými číslicemi.");
  svol->Edit1->SetText("x");
  EXPECT_EQ(svol->Edit1->Text(), "1");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(Book97DialogTest, AllDataPrintsEveryStandAndLeavesTheCounter) {
  Make();
  svol->ButVse->Click();
  // Stands 1a1, 1a2 and 12b1: the association book's positions are kept
  // around each stand, so the walk reaches every stand once.
  EXPECT_EQ(printer.Texts("Oddělení:").size(), 3u);
  EXPECT_EQ(printer.Texts("12").size(), 1u);
  // Unlike printing rows of a table, printing all the data does not move the counter, although
  // three stands were printed.
  EXPECT_EQ(svol->PageCounter, 1);
  printer.canvas.Clear();
  book->ButVse->Click();
  EXPECT_EQ(printer.Texts("Oddělení:").size(), 3u);
  EXPECT_EQ(book->PageCounter, 1);
}

TEST_F(Book97DialogTest, PreviewNeedsTheThreeColumnsAndShowsTheStand) {
  Make();
  struct Case {
    std::vector<std::string> columns;
    std::vector<std::string> row;
    int32_t result;
    const char* message;
  } cases[] = {
      {{"DIL", "POR"}, {"a", "1"}, 1, "V tabulce \"Výběr\" chybí políčko \"ODD\""},
      {{"ODD", "POR"}, {"1", "1"}, 1, "V tabulce \"Výběr\" chybí políčko \"DIL\""},
      {{"ODD", "DIL"}, {"1", "a"}, 1, "V tabulce \"Výběr\" chybí políčko \"POR\""},
      {{"ODD", "DIL", "POR"}, {"9", "a", "1"}, 2, "Oddělní 9 není v databázi."},
      {{"ODD", "DIL", "POR"}, {"12", "a", "1"}, 3, "Dílec 12a není v databázi."},
      {{"ODD", "DIL", "POR"}, {"1", "a", "4"}, 4, "Porost  1a4 není v databázi."},
  };
  // Unlike printing, the preview shows a single stand, so DIL and POR are required as well as ODD,
  // and each missing column is named in the message.
  for (const Case& c : cases) {
    Table(*svol, c.columns, {c.row});
    rtl::test::Responder().Expect(rtl::mrOk, c.message);
    int32_t result = -1;
    svol->PreviewSvolRow97(table, result);
    EXPECT_EQ(result, c.result) << c.message;
    EXPECT_TRUE(rtl::test::Responder().AllAnswered()) << c.message;
  }
  for (TFVybBook97* d : {static_cast<TFVybBook97*>(svol.get()), static_cast<TFVybBook97*>(book.get())}) {
    Table(*d, {"ODD", "DIL", "POR"}, {{"1", "a", "2"}});
    d->Edit1->SetText("4");
    int shown = 0;
    // Registered before the click, because the click does not return until the modal form closes.
    // The handler closes it; without that the test would hang.
    ui::test::WhenModal([&](TForm* f) {
      EXPECT_EQ(f, &Canv97Form());
      ++shown;
      f->Close();
    });
    d->Button2->Click();
    EXPECT_EQ(shown, 1) << d->Name();
    // A preview uses up no page numbers: the counter stays at the 4 typed above.
    EXPECT_EQ(d->PageCounter, 4) << d->Name();
  }
}

TEST_F(Book97DialogTest, AChosenTableIsOpenedByItsPath) {
  Make();
  // A name with a blank and an apostrophe would break a statement.
  const std::string path = fx.Home + "vyber o'neill.DB";
  db::TTable chosen;
  chosen.SetTableName(path);
  chosen.FieldDefs.Add("ODD", db::ftInteger);
  chosen.FieldDefs.Add("DIL", db::ftString, 5);
  chosen.CreateTable();
  Ovr97Fixture::InsertNamed(path, {{"ODD", I(1)}, {"DIL", T("a")}});
  TChooseFile chooser;
  chooser.path = path;
  SetStoreDialogs(&chooser);
  book->Button1->Click();
  // Reset before the assertions, which may leave the test early; the global pointer would
  // otherwise outlive the local chooser.
  SetStoreDialogs(nullptr);
  ASSERT_NE(book->Selection(), nullptr);
  ASSERT_TRUE(book->Selection()->Active());
  EXPECT_EQ(book->Selection()->FieldByName("DIL").AsString(), "a");
  book->ButCelTab->Click();
  EXPECT_EQ(book->PageCounter, 3);  // the two stands of compartment 1a
  // The lists go back to the module's tables.
  book->ButPorClick();
  EXPECT_EQ(book->Selection(), &book->Query1());
  // The dialog's own query lists one row per stand: 1a1, 1a2 and 12b1.
  EXPECT_EQ(book->Query1().RecordCount(), 3);
}

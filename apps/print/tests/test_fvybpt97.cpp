// The area table dialog over the 1997 data module: divisions 1, 2 and 3 of
// a small 1997 data directory, each with one stand group in cadastral area
// 100, drawn on the recording printer and the preview.
#include <gtest/gtest.h>

#include <memory>

#include "BookTestSupport.h"
#include "Ovr97Fixture.h"
#include "codelists/Ciselnik.h"
#include "db/Query.h"
#include "db/Table.h"
#include "folimark/AreaTable.h"
#include "folimark/FPTCanvas.h"
#include "folimark/FVybPT97.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "print/Bitmap.h"
#include "rtl/TestSupport.h"
#include "store/Ovr97.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

using namespace store::test;

namespace {

// Runs the area table dialog against a small 1997 data directory and checks what it draws, shows
// and frees. SetUp writes three divisions with known areas, opens the module over them, then hands
// module and recording printer to the dialog before FormShow. A test moves the dialog's query to a
// row, clicks a button and reads the result from the printer's recorded calls or from the preview
// form. The picture forms at the end need none of this and are tested without the fixture.
struct PT97Test : ::testing::Test {
  Ovr97Fixture fx;
  std::unique_ptr<TOvr> module;
  std::unique_ptr<TFVybPT97> form;
  TRecordingBookPrinter printer;

  void SetUp() override {
    ui::test::EnsureApplication();
    // Indexed by division number less one. The areas differ so that a drawn figure tells which
    // division it came from, and they sum to 1.5 + 2.25 + 3.0 = 6.75, the total the summary test
    // looks for.
    const double areas[] = {1.5, 2.25, 3.0};
    for (int odd = 1; odd <= 3; ++odd) {
      const int base = 10 * odd;
      fx.AddDivisionChain(odd, base);
      db::TTable groups;
      groups.SetTableName(fx.Data("PS.DB"));
      groups.Open();
      // The chain made with this base has its stand group under ID base + 4, so division 2 is
      // patched at ID 24. The table is closed again before the module is created.
      for (groups.First(); !groups.Eof(); groups.Next())
        if (groups.FieldByName("ID").AsInteger() == base + 4) {
          groups.Edit();
          groups.FieldByName("PSK_P").SetAsFloat(areas[odd - 1]);
          groups.FieldByName("KU_KOD").SetAsInteger(100);
          groups.Post();
        }
      groups.Close();
    }
    module = std::make_unique<TOvr>();
    module->FormCreate();
    form = std::make_unique<TFVybPT97>();
    form->Module = module.get();
    form->PrintSurface = &printer;
    form->FormShow();
  }
  void TearDown() override {
    // The program's code lists belong to the dialog, so once it is gone the global pointer has to
    // be cleared or it would dangle into the next test.
    form.reset();
    SetProgramCiselnik(nullptr);
  }
  bool Drew(const std::string& text) const { return !printer.Texts(text).empty(); }
  // Moves the list to the row of that division.
  void Row(int odd) {
    db::TQuery& list = form->Query1();
    for (list.First(); !list.Eof() && list.FieldByName("ODD").AsInteger() != odd;) list.Next();
    // A fatal assertion leaves just this helper. The calling test runs on, with the list at its
    // end, and its later checks may fail as well.
    ASSERT_FALSE(list.Eof());
  }
};

}  // namespace

TEST_F(PT97Test, ListsTheDivisionsAndPrintsTheChosenOne) {
  EXPECT_EQ(form->Caption(), "Výběr tisku plochové tabulky");
  EXPECT_EQ(form->Query1().SQL.GetText(), "select odd from oddeleni\r\n");
  EXPECT_EQ(form->Query1().RecordCount(), 3);
  Row(2);
  form->BuTiskOdd->Click();
  EXPECT_EQ(printer.Texts("Celkem za oddělení : ").size(), 1u);
  // The area may be drawn with or without the extra argument 8, so either form counts. The check
  // after it rules out both forms for division 1.
  EXPECT_TRUE(Drew(AreaTableArea(2.25, 8)) || Drew(AreaTableArea(2.25)));
  EXPECT_FALSE(Drew(AreaTableArea(1.5)) || Drew(AreaTableArea(1.5, 8)));
  // The division is freed after drawing; the program's code lists are the module's.
  EXPECT_EQ(form->Division(), nullptr);
  ASSERT_NE(form->CodeLists(), nullptr);
  EXPECT_EQ(ProgramCiselnik(), form->CodeLists());
  EXPECT_EQ(form->CodeLists()->TableByName("Tb_HS"), &module->TB_HS);
}

TEST_F(PT97Test, ADivisionTheModuleLacksShowsTheMessageAndDrawsNothing) {
  Row(2);
  // The division goes from the module after the list was read.
  module->TB_ODD.FindNearest({db::Value::Float(1), db::Value::Int(2)});
  // The dialog's query has already read its rows, so the list still offers division 2 while the
  // module can no longer find it.
  module->TB_ODD.Delete();
  for (TButton* button : {form->BuTiskOdd, form->ButZobrOdd}) {
    rtl::test::Responder().Expect(rtl::mrOk, "Oddělní 2 není v databázi.");
    button->Click();
    EXPECT_TRUE(rtl::test::Responder().AllAnswered()) << button->Name();
  }
  EXPECT_FALSE(printer.DrewAnything());
}

TEST_F(PT97Test, PrintAllDrawsEveryDivisionFromPageOne) {
  form->ButTiskVse->Click();
  // One table per division, each on a sheet of its own and laid out as a
  // first page: each at the place of the first.
  const auto totals = printer.Texts("Celkem za oddělení : ");
  ASSERT_EQ(totals.size(), 3u);
  ASSERT_EQ(printer.breaks.size(), 2u);
  const auto& calls = printer.canvas.Calls();
  for (size_t k = 0; k < 3; ++k) {
    const TCanvasCall* total = totals[k];
    // The totals point into the recorded calls, so subtracting the start gives the position in
    // drawing order. A position before breaks[0] lies on sheet 0, one before breaks[1] on sheet 1,
    // later ones on sheet 2. Drawing anything in between could move the calls and spoil the
    // pointers.
    const size_t at = static_cast<size_t>(total - calls.data());
    EXPECT_EQ(at < printer.breaks[0] ? 0u : at < printer.breaks[1] ? 1u : 2u, k);
    EXPECT_EQ(total->R.Top, totals[0]->R.Top);
    EXPECT_EQ(total->R.Left, totals[0]->R.Left);
  }
}

TEST_F(PT97Test, SummaryAndCadastralTablesSumTheWholeUnit) {
  const std::string total = AreaTableArea(6.75, 8);
  struct Case {
    TButton* button;
    const char* label;
  } cases[] = {
      {form->ButTiskSouc, "Celkem za celek : "},
      {form->ButTiskKatas, "Celkem:"},
  };
  for (const Case& c : cases) {
    // Without clearing, the total drawn by the first button would also satisfy the check for the
    // second.
    printer.canvas.Clear();
    printer.breaks.clear();
    c.button->Click();
    EXPECT_TRUE(Drew(c.label)) << c.label;
    EXPECT_TRUE(Drew(total)) << c.label;
  }
  printer.canvas.Clear();
  form->ButTiskPotVlast->Click();
  // Here a text that merely begins with 6,75 is enough; rfind at position 0 is a prefix test.
  bool summed = false;
  for (const TCanvasCall& call : printer.canvas.Calls())
    summed |= call.Kind == TCanvasCall::Op::TextOut && call.Text.rfind("6,75", 0) == 0;
  EXPECT_TRUE(summed);
  // The list stands on its first row afterwards.
  EXPECT_EQ(form->Query1().FieldByName("ODD").AsInteger(), 1);
}

TEST_F(PT97Test, PreviewsDrawOnTheAreaTablePreview) {
  TFPTCanvas& preview = form->Preview();
  for (TButton* button : {form->ButZobrOdd, form->ButSouc, form->ButKatas, form->ButPotVlast}) {
    int shown = 0;
    // The handler must be in place before the click, because the click does not return until the
    // modal preview is closed.
    ui::test::WhenModal([&](TForm* f) {
      EXPECT_EQ(f, &preview);
      ++shown;
      f->Close();
    });
    Row(1);
    button->Click();
    EXPECT_EQ(shown, 1) << button->Name();
  }
  EXPECT_FALSE(printer.DrewAnything());
  TBitmap picture;
  // The four buttons share one preview, so its picture is now that of the last one clicked, the
  // table by parcel category.
  picture.Assign(*preview.Image1->Picture()->Bitmap());
  EXPECT_TRUE(ui::test::CheckImage(picture, "fvybpt97_parcel_preview"));
}

TEST_F(PT97Test, HiddenButtonsLoadFreeAndClearTheDivision) {
  form->ButNacti->Click();  // the module's current division
  ASSERT_NE(form->Division(), nullptr);
  EXPECT_EQ(form->Division()->ODD, 1);
  // Asking for the field object creates it, which gives ButRec something to remove: the count goes
  // from 1 to 0 while the division itself stays loaded.
  form->Division()->GetFPole();
  EXPECT_EQ(form->Division()->CountOfClass(TFPole::StaticClass()), 1);
  form->ButRec->Click();
  EXPECT_EQ(form->Division()->CountOfClass(TFPole::StaticClass()), 0);
  form->ButFR->Click();
  EXPECT_EQ(form->Division(), nullptr);
  form->ButRec->Click();  // nothing loaded: nothing to clear
  for (TButton* b : {form->ButFR, form->ButRec, form->ButNacti, form->ButZobr}) EXPECT_FALSE(b->Visible()) << b->Name();
}

TEST(PictureForms97, HoldOnePictureEach) {
  ui::test::EnsureApplication();
  TFPTCanv97 canvas;
  TFSeCanv97 protocol;
  struct Case {
    TForm* form;
    TImage* image;
    const char* caption;
    bool stretch;
  } cases[] = {{&canvas, canvas.Image1, "FPTCanv97", true}, {&protocol, protocol.Image1, "Protokol o předání", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.form->Caption(), c.caption);
    EXPECT_EQ(c.image->Picture()->Bitmap()->Width(), 1500);
    EXPECT_EQ(c.image->Picture()->Bitmap()->Height(), 4000);
    EXPECT_EQ(c.image->Stretch(), c.stretch) << c.caption;
  }
}

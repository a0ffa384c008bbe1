// Page controls with their sheets, header controls and spin edits.
#include <gtest/gtest.h>

#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "UiTestSupport.h"
#include "ui/ComCtrls.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

namespace {


// Drives page, header and spin controls from code, and in one place by a simulated click, and
// checks what they report and when their handlers run. Each test builds its controls on a fresh
// form that also owns them, so deleting the form in TearDown releases them. The page tests attach
// sheets through SetPageControl, then switch pages and compare page numbers, tab numbers and
// visible labels. Handlers differ: a page or section changed from code stays silent, while a spin
// edit reports its new value.
struct PagesTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 360, 240);
    form->SetCaption(W("Vlastnosti"));
  }
  void TearDown() override { delete form; }
  TForm* form = nullptr;
};

TEST_F(PagesTest, ThirdSheetMadeActiveFromCodeShowsItsControls) {
  auto* pc = new TPageControl(form);
  pc->SetParent(form);
  pc->SetBounds(8, 8, 336, 190);
  TTabSheet* sheets[3];
  TLabel* labels[3];
  for (int i = 0; i < 3; ++i) {
    sheets[i] = new TTabSheet(form);
    sheets[i]->SetPageControl(pc);
    sheets[i]->SetCaption("Sheet" + std::to_string(i));
    labels[i] = new TLabel(form);
    labels[i]->SetParent(sheets[i]);
    labels[i]->SetBounds(10, 10, 200, 13);
    labels[i]->SetCaption(W("Popisek na listu ") + std::to_string(i + 1));
  }
  EXPECT_EQ(pc->PageCount(), 3);
  EXPECT_EQ(pc->ActivePageIndex(), 0);
  // Captions changed at run time.
  sheets[0]->SetCaption(W("&Obecné"));
  sheets[1]->SetCaption(W("Údaje"));
  sheets[2]->SetCaption(W("Zobrazení"));
  sheets[1]->SetEnabled(false);
  // Activated before the form is first shown, so the choice has to survive the showing.
  pc->SetActivePage(sheets[2]);
  form->Show();
  ui::test::ProcessEvents();

  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  EXPECT_EQ(pc->ActivePageIndex(), 2);
  EXPECT_TRUE(labels[2]->Showing());
  EXPECT_FALSE(labels[0]->Showing());
  EXPECT_FALSE(labels[1]->Showing());
  EXPECT_FALSE(sheets[1]->Enabled());
  EXPECT_EQ(sheets[2]->PageIndex(), 2);

  // A hidden tab leaves the numbering of pages alone.
  sheets[0]->SetTabVisible(false);
  EXPECT_EQ(sheets[0]->TabIndex(), -1);
  // Tabs are numbered among the visible ones: with sheet 0 hidden, sheet 2 is tab 1 but remains
  // page 2.
  EXPECT_EQ(sheets[2]->TabIndex(), 1);
  EXPECT_EQ(sheets[2]->PageIndex(), 2);
  // The tab comes back before the window is grabbed, so the picture is taken with no tab hidden.
  sheets[0]->SetTabVisible(true);

  TBitmap shot;
  ui::test::GrabWindow(form, shot);
  ui::test::SaveScreenshot(form, "ui_pages");
  EXPECT_TRUE(ui::test::CheckImage(shot, "ui_pages"));
}

TEST_F(PagesTest, UserChangingThePageRunsOnChangeButCodeDoesNot) {
  auto* pc = new TPageControl(form);
  pc->SetParent(form);
  pc->SetBounds(8, 8, 336, 190);
  auto* a = new TTabSheet(form);
  a->SetPageControl(pc);
  a->SetCaption("A");
  auto* b = new TTabSheet(form);
  b->SetPageControl(pc);
  b->SetCaption("B");
  int changes = 0;
  pc->OnChange = [&](TObject*) { ++changes; };
  form->Show();
  pc->SetActivePageIndex(1);
  EXPECT_EQ(changes, 0);
  // The first tab sits at the left of the bar.
  ui::test::ClickAt(pc, 12, 8);
  EXPECT_EQ(pc->ActivePage(), a);
  EXPECT_EQ(changes, 1);
  delete b;  // a freed sheet leaves its control
  EXPECT_EQ(pc->PageCount(), 1);
}

TEST_F(PagesTest, HeaderSectionsAndSpinEdit) {
  auto* h = new THeaderControl(form);
  h->SetParent(form);
  h->SetBounds(0, 0, 300, 20);
  h->AddSection(W("Název"), 120);
  h->AddSection("Hodnota", 80);
  // No section has the number -1, so it still stands if the handler has not run.
  int resized = -1;
  h->OnSectionResize = [&](TObject*, int section) { resized = section; };
  h->SetSectionWidth(1, 90);
  EXPECT_EQ(resized, -1);  // set from code
  EXPECT_EQ(h->SectionCount(), 2);
  EXPECT_EQ(h->Sections(0).Text, W("Název"));
  EXPECT_EQ(h->Sections(1).Width, 90);

  auto* s = new TSpinEdit(form);
  s->SetParent(form);
  s->SetMinValue(1);
  s->SetMaxValue(10);
  int changes = 0;
  // Attached after the limits are set, so an adjustment they might cause is not counted.
  s->OnChange = [&](TObject*) { ++changes; };
  s->SetValue(20);
  EXPECT_EQ(s->Value(), 10);
  s->SetValue(0);
  EXPECT_EQ(s->Value(), 1);
  // 20 became 10 and 0 became 1: one change for each SetValue, though both came from code.
  EXPECT_EQ(changes, 2);
  s->SetHint(W("Počet"));
  EXPECT_EQ(s->Hint(), W("Počet"));
}

}  // namespace

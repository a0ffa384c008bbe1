/*
 * Drives the find-and-replace dialog through its public controls and checks its size limits, which
 * controls are enabled, the option set it reports and the order of its search list. Each test
 * works on a fresh dialog from the fixture. Input comes partly from direct calls and setters and
 * partly from the test driver, which acts as the user on the shown window. For modal runs the
 * driver's action is registered first, because ShowModal returns only once the dialog has closed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "silvarex/SyntaxFindDialog.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

class SyntaxFind : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    dialog = std::make_unique<TSyntaxFindDialog>();
  }
  std::unique_ptr<TSyntaxFindDialog> dialog;
};

// Sized by the program or by the user dragging the shown window's frame,
// each size sent more than once as in a drag.
TEST_F(SyntaxFind, KeepsItsHeightAndAMinimumWidth) {
  EXPECT_EQ(dialog->Caption(), "Find or replace text");
  EXPECT_EQ(dialog->BorderStyle(), TFormBorderStyle::bsSizeToolWin);
  // The widths lie on both sides of the minimum: 359 is raised to 360, while 361 stays. The height
  // ends at 400 whether 380, 401 or 500 was asked for.
  const struct {
    int width, height, acceptedWidth;
  } cases[] = {{300, 500, 360}, {520, 380, 520}, {359, 400, 360}, {361, 401, 361}};
  for (bool byUser : {false, true}) {
    if (byUser) {
      dialog->Show();
      ui::test::ProcessEvents();
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (byUser ? " by the user" : ""));
      // Dragged, the window system sends a size again and again.
      for (int repeat = 0; repeat < (byUser ? 3 : 1); ++repeat) {
        if (byUser) ui::test::ResizeByUser(dialog.get(), c.width, c.height);
        else dialog->SetBounds(0, 0, c.width, c.height);
        ui::test::ProcessEvents();
      }
      EXPECT_EQ(dialog->Width(), c.acceptedWidth);
      EXPECT_EQ(dialog->Height(), 400);
      // In the first pass the window has not been shown yet, so only the second pass can compare
      // the rectangle on the screen, which is the form's size less its frame.
      if (!byUser) continue;
      const TRect shown = ui::test::ScreenRect(dialog.get());
      EXPECT_EQ(shown.Width(), c.acceptedWidth - dialog->FrameWidth());
      EXPECT_EQ(shown.Height(), 400 - dialog->FrameHeight());
    }
  }
  dialog->CloseWithoutHandlers();
}

TEST_F(SyntaxFind, EnablesWhatTheOperationAndTheTextAllow) {
  TSyntaxFindDialog& d = *dialog;
  d.Activated();
  EXPECT_FALSE(d.b_OK->Enabled());
  EXPECT_FALSE(d.b_ReplaceAll->Enabled());
  EXPECT_FALSE(d.NewTextComboBox->Enabled());
  EXPECT_FALSE(d.cb_PromptOnReplace->Enabled());

  d.Show();
  ui::test::TypeText(d.FindTextComboBox, "x");
  EXPECT_TRUE(d.b_OK->Enabled());
  EXPECT_FALSE(d.b_ReplaceAll->Enabled());
  ui::test::Click(d.rb_SearchReplace);
  EXPECT_TRUE(d.b_ReplaceAll->Enabled());
  EXPECT_TRUE(d.NewTextComboBox->Enabled());
  EXPECT_TRUE(d.l_NewText->Enabled());
  EXPECT_TRUE(d.cb_PromptOnReplace->Enabled());

  ui::test::Click(d.cb_RegularExpression);
  // The casts give the list one element type; a braced list of different pointer types would not
  // compile in a range-for.
  for (TControl* c : {static_cast<TControl*>(d.cb_SpaceCompression), static_cast<TControl*>(d.cb_WholeWords),
                      static_cast<TControl*>(d.rb_Forward), static_cast<TControl*>(d.rb_Backward)})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_TRUE(d.cb_MatchCase->Enabled());
  ui::test::Click(d.cb_RegularExpression);
  EXPECT_TRUE(d.cb_WholeWords->Enabled());
  EXPECT_TRUE(d.rb_Backward->Enabled());
  d.CloseWithoutHandlers();
}

TEST_F(SyntaxFind, OptionsFollowTheBoxes) {
  TSyntaxFindDialog& d = *dialog;
  // Defaults: forward, global, from the home position.
  EXPECT_EQ(d.SearchOptions(), TSearchOptions(ssoEntireScope));
  const struct {
    TWinControl* box;
    TSearchOptions option;
  } cases[] = {
      {d.cb_MatchCase, ssoMatchCase},         {d.cb_WholeWords, ssoWholeWord},
      {d.cb_IgnoreNonSpacing, ssoIgnoreNonSpacing}, {d.cb_SpaceCompression, ssoSpaceCompress},
      {d.cb_RegularExpression, ssoRegExpr},   {d.cb_PromptOnReplace, ssoPrompt},
  };
  for (const auto& c : cases) {
    auto* box = dynamic_cast<TCheckBox*>(c.box);
    box->SetChecked(true);
    // The default ssoEntireScope stays in every expected value, and unchecking the box afterwards
    // keeps each option from leaking into the next case.
    EXPECT_EQ(d.SearchOptions(), c.option | ssoEntireScope) << box->Caption();
    box->SetChecked(false);
  }
  d.rb_Backward->SetChecked(true);
  d.rb_FromCursor->SetChecked(true);
  d.SetSelectedOnly(true);
  EXPECT_EQ(d.SearchOptions(), TSearchOptions(ssoBackwards | ssoSelectedOnly));
}

TEST_F(SyntaxFind, TheTextFoundMovesToTheTopOfItsList) {
  TSyntaxFindDialog& d = *dialog;
  // The list grows as beta, then alfa beta, then beta alfa: the repeated text moves up instead of
  // being added a second time.
  for (const char* text : {"beta", "alfa", "beta"}) {
    d.SetSearchText(text);
    ui::test::WhenModal([&](TForm*) { ui::test::Click(d.b_OK); });
    EXPECT_EQ(d.ShowModal(), rtl::mrOk);
  }
  ASSERT_EQ(d.FindTextComboBox->Items().Count(), 2);
  EXPECT_EQ(d.FindTextComboBox->Items().Strings(0), "beta");
  EXPECT_EQ(d.FindTextComboBox->Items().Strings(1), "alfa");
  EXPECT_EQ(d.FindTextComboBox->ItemIndex(), 0);
  ui::test::WhenModal([&](TForm*) { ui::test::KeyDown(d.FindTextComboBox, VK_ESCAPE); });
  EXPECT_EQ(d.ShowModal(), rtl::mrCancel);
}

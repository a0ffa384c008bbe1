// Actions: shortcuts whichever control has the focus, idle updates that the
// linked controls follow, and shortcuts of popup-menu items.
#include <gtest/gtest.h>

#include "ui/ActnList.h"
#include "ui/ComCtrls.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "ui/SyntaxEdit.h"
#include "ui/TestDriver.h"

namespace {

// Each component is created with the form as its owner, so TearDown deletes the form alone.
struct ActionsTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 500, 300);
    list = new TActionList(form);
    editor = new TSyntaxEdit(form);
    editor->SetParent(form);
    editor->SetBounds(0, 40, 480, 200);
  }
  void TearDown() override { delete form; }
  // `runs` is captured by reference, so the caller's counter must live as long as the action can
  // still execute.
  TAction* NewAction(const std::string& caption, TShortCut sc, int& runs) {
    auto* a = new TAction(form);
    a->SetActionList(list);
    a->SetCaption(caption);
    a->SetShortCut(sc);
    a->OnExecute = [&runs](TObject*) { ++runs; };
    return a;
  }
  TForm* form = nullptr;
  TActionList* list = nullptr;
  TSyntaxEdit* editor = nullptr;
};

// Both shortcuts are sent to the focused editor: F9 belongs to an action linked to a menu item,
// Ctrl+Alt+T to one that is only in the action list.
TEST_F(ActionsTest, ShortcutsRunActionsWhileTheEditorHasTheFocus) {
  int run = 0, hidden = 0, typed = 0;
  auto* menu = new TMainMenu(form);
  auto* file = new TMenuItem(form);
  file->SetCaption("&Soubor");
  menu->Items().Add(file);
  auto* runItem = new TMenuItem(form);
  file->Add(runItem);
  form->SetMenu(menu);
  runItem->SetAction(NewAction("Spustit", ShortCut(VK_F9, 0), run));
  EXPECT_EQ(runItem->Caption(), "Spustit");
  EXPECT_EQ(runItem->ShortCut(), ShortCut(VK_F9, 0));
  NewAction("Tajna", ShortCut('T', ssCtrl | ssAlt), hidden);  // no menu item shows it
  editor->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    if (key != VK_CONTROL && key != VK_MENU && key != VK_SHIFT) ++typed;
  };
  form->Show();
  editor->SetFocus();
  ui::test::ProcessEvents();

  ui::test::KeyDown(editor, VK_F9);
  EXPECT_EQ(run, 1);
  ui::test::KeyDown(editor, 'T', ssCtrl | ssAlt);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(typed, 0);  // the editor saw the modifier keys, never the shortcuts
  // A plain key does reach the handler, so the zero above is not that of a handler that never
  // runs.
  ui::test::KeyDown(editor, 'X');
  EXPECT_EQ(typed, 1);
}

TEST_F(ActionsTest, IdleUpdateDisablesCopyAndTheLinkedControlsFollow) {
  int copies = 0;
  bool selection = false;
  TAction* copy = NewAction("Kop&írovat", ShortCut('C', ssCtrl), copies);
  copy->SetHint("Zkopíruje výběr");
  // `selection` is read anew at each update, so the test switches the action by changing the local
  // and letting events run.
  copy->OnUpdate = [&](TObject* sender) { static_cast<TAction*>(sender)->SetEnabled(selection); };
  auto* bar = new TToolBar(form);
  bar->SetParent(form);
  bar->SetShowCaptions(true);
  auto* button = new TToolButton(form);
  button->SetParent(bar);
  button->SetAction(copy);
  auto* popup = new TPopupMenu(form);
  auto* item = new TMenuItem(form);
  popup->Items().Add(item);
  item->SetAction(copy);
  EXPECT_EQ(button->Caption(), copy->Caption());
  EXPECT_EQ(button->Hint(), copy->Hint());
  // No events have run yet, so the action is still enabled although `selection` is already false.
  EXPECT_TRUE(button->Enabled());

  form->Show();
  ui::test::ProcessEvents();
  EXPECT_FALSE(copy->Enabled());
  EXPECT_FALSE(button->Enabled());
  EXPECT_FALSE(item->Enabled());
  ui::test::Click(button);
  EXPECT_EQ(copies, 0);

  selection = true;
  // Changing the local alone enables nothing; the update that reads it comes with the processing
  // of events.
  ui::test::ProcessEvents();
  EXPECT_TRUE(button->Enabled());
  EXPECT_TRUE(item->Enabled());
  ui::test::Click(button);
  item->Click();
  // One run comes from the button and one from the menu item; the click on the disabled button
  // added none.
  EXPECT_EQ(copies, 2);

  // A hidden form's actions are not updated.
  form->Hide();
  selection = false;
  ui::test::ProcessEvents();
  // An update would have copied the false `selection` into the action, so the remaining true shows
  // that none ran.
  EXPECT_TRUE(copy->Enabled());
}

// The item sits one level down, under "Vlozit", in a popup menu that is never opened: its shortcut
// must be found through the submenu of the menu attached to the editor.
TEST_F(ActionsTest, PopupMenuItemShortcutRunsOnTheActiveForm) {
  auto* popup = new TPopupMenu(form);
  auto* sub = new TMenuItem(form);
  sub->SetCaption("Vlozit");
  popup->Items().Add(sub);
  auto* item = new TMenuItem(form);
  item->SetCaption("Radek");
  item->SetShortCut(ShortCut('L', ssCtrl | ssAlt));
  sub->Add(item);
  int clicks = 0;
  item->OnClick = [&](TObject*) { ++clicks; };
  editor->SetPopupMenu(popup);
  form->Show();
  editor->SetFocus();
  ui::test::KeyDown(editor, 'L', ssCtrl | ssAlt);
  EXPECT_EQ(clicks, 1);
  item->SetEnabled(false);
  ui::test::KeyDown(editor, 'L', ssCtrl | ssAlt);
  // The count stays at 1 from the first press, as a disabled item ignores its shortcut.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ActionsTest, CaptionButtonOpensItsDropdownMenu) {
  auto* bar = new TToolBar(form);
  bar->SetParent(form);
  bar->SetShowCaptions(true);
  auto* menu = new TPopupMenu(form);
  int popups = 0;
  menu->OnPopup = [&](TObject*) { ++popups; };
  auto* item = new TMenuItem(form);
  item->SetCaption("Otevrit");
  menu->Items().Add(item);
  auto* file = new TToolButton(form);
  file->SetParent(bar);
  file->SetCaption("&Soubor");
  file->SetDropdownMenu(menu);
  auto* sep = new TToolButton(form);
  sep->SetParent(bar);
  sep->SetStyle(TToolButtonStyle::tbsSeparator);
  auto* edit = new TToolButton(form);
  edit->SetParent(bar);
  edit->SetCaption("Edit");
  form->Show();
  // The separator counts as a button too, and the buttons stand edge to edge in the order in which
  // they were given their parent.
  EXPECT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(sep->Left(), file->Left() + file->Width());
  EXPECT_EQ(edit->Left(), sep->Left() + sep->Width());
  ui::test::Click(file);
  EXPECT_EQ(popups, 1);
  // The click left the menu open; it is closed here, before TearDown deletes the form that owns
  // it.
  menu->CloseMenu();
}

}  // namespace

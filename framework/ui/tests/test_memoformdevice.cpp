/*
 * Drives a text-output device and the editor window it writes to, each test starting from a new
 * pair made by the fixture. Text goes in through the device and is read back from the form's
 * editor; dialogs are answered by replies queued with Responder().Expect before the call that
 * asks. The two objects have separate lifetimes: deleting the device leaves the form standing,
 * while closing the form frees the device. A test that lets either go must therefore null the
 * fixture's pointer before TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "WindowTestSupport.h"
#include "framework/MemoFormDevice.h"
#include "framework/NerionClasses.h"
#include "framework/StdtxtForm.h"
#include "framework/Tools.h"
#include "rtl/Application.h"
#include "rtl/TestSupport.h"
#include "ui/StdCtrls.h"

namespace {

struct ProtocolWindow : ::testing::Test {
  TMemoFormDevice* device = nullptr;
  TStdtxtForm* form = nullptr;
  void SetUp() override {
    EnsureWindowApplication();
    device = new TMemoFormDevice;
    form = device->Form();
  }
  void TearDown() override {
    // Both need deleting, since the form outlives its device. A pointer the test has nulled makes
    // its delete do nothing.
    delete device;
    delete form;
  }
  // Copies the editor's lines. A cleared editor gives an empty vector, not one empty string.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    TMemoLines& lines = form->Editor().Lines();
    for (int i = 0; i < lines.Count(); ++i) out.push_back(lines.Strings(i));
    return out;
  }
  // Compares addresses only and never dereferences the pointer, so it may be asked about a form
  // already freed.
  bool FormAlive(TStdtxtForm* f) {
    const auto& all = ui::Forms();
    return std::find(all.begin(), all.end(), f) != all.end();
  }
  // Moves the caret as a side effect and needs some text: with none, the position would be -1.
  TColor ColorAtEnd() {
    form->Editor().SetSelStart(form->Editor().GetTextLen() - 1);
    return form->Editor().SelColor();
  }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(ProtocolWindow, TextIsWrittenIntoTheLastLine) {
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->FormStyle(), TFormStyle::fsStayOnTop);
  device->WriteText("a");
  device->WriteText("b");
  EXPECT_EQ(Lines(), (Strings{"ab"}));
  device->WriteLine("c");
  // WriteLine completes the open line "ab" to "abc" and leaves a line of one space as the new last
  // line. The next WriteText replaces that space, so the result is "d" and not " d".
  EXPECT_EQ(Lines(), (Strings{"abc", " "}));
  device->WriteText("d");
  EXPECT_EQ(Lines(), (Strings{"abc", "d"}));
  EXPECT_TRUE(form->Editor().Modified());
  device->Clear();
  EXPECT_EQ(Lines(), Strings{});
  device->WriteText("e");
  EXPECT_EQ(Lines(), (Strings{"e"}));
}

TEST_F(ProtocolWindow, TextColour) {
  device->SetTextColor(clRed);  // an empty window: only the colour for what follows
  EXPECT_EQ(device->GetTextColor(), clRed);
  EXPECT_EQ(Lines(), Strings{});
  device->WriteLine("červená");
  device->WriteText("x");
  device->SetTextColor(clBlue);  // the last line is written again in blue
  EXPECT_EQ(Lines(), (Strings{"červená", "x"}));
  EXPECT_EQ(ColorAtEnd(), clBlue);
  // Position 3 lies inside the first line, which the recolouring must leave red.
  form->Editor().SetSelStart(3);
  EXPECT_EQ(form->Editor().SelColor(), clRed);
}

TEST_F(ProtocolWindow, PublishedGeometryAndCaption) {
  RegisterFrameworkUiClasses();
  std::unique_ptr<TElement> made(CreateElementByName("TMemoFormDevice"));
  ASSERT_NE(made, nullptr);
  // The window is fetched before the device goes, because deleting the device does not free it.
  TStdtxtForm* other = static_cast<TMemoFormDevice*>(made.get())->Form();
  made.reset();
  delete other;
  device->SetPropValue("Left", "30");
  device->SetPropValue("Width", "500");
  EXPECT_EQ(form->Caption(), "Protokol");
  device->SetPropValue("Caption", "Výpis skriptu");
  EXPECT_EQ(device->GetPropValue("Left"), "30");
  EXPECT_EQ(form->Width(), 500);
  EXPECT_EQ(form->Caption(), "Výpis skriptu");
  // Called directly while the form still exists, so only the device's side of the link is cut. The
  // form's side is cleared at the end of the test, before TearDown deletes the device.
  device->FormGone();
  EXPECT_EQ(device->GetPropValue("Left"), "-1");
  EXPECT_EQ(device->GetPropValue("Height"), "-1");
  device->SetPropValue("Top", "5");  // no window: nothing happens
  form->SetDevice(nullptr);
}

// Shown the first time, the window opens beside the main window where the
// screen has room for it whole; where it has not, it keeps clear of the
// field being typed in; always within the screen. A place set by a script
// or a stream is kept.
TEST_F(ProtocolWindow, OpensWhereItCoversNoFieldBeingTypedIn) {
  TObject* savedMain = Application().MainForm;
  const int sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
  // Edges that merely touch do not overlap: a window starting at 150 is clear of one whose right
  // edge is 150.
  const auto overlap = [](const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
  };
  // The protocol window is 640 by 420. Beside the main window 150 wide it needs a screen about 790
  // wide, and below the one 120 high about 540 high. The third case leaves margins of only 40 and
  // 30, so covering part of the main window is expected.
  struct {
    const char* name;
    TRect main;     // the main window's bounds
    TRect field;    // the focused field in its client area
    bool placedByScript;
    bool besideMain;  // the whole window beside the main window
  } cases[] = {
      {"room at the right", {0, 0, 150, 100}, {10, 10, 110, 30}, false, true},
      {"room below", {0, 0, sw, 120}, {10, 10, 110, 30}, false, true},
      {"no room: the field kept clear", {40, 30, sw - 40, sh - 30}, {20, 300, 400, 340}, false, false},
      {"placed by a script", {0, 0, 150, 100}, {10, 10, 110, 30}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TForm main;
    main.SetBounds(c.main.Left, c.main.Top, c.main.Width(), c.main.Height());
    auto* field = new TEdit(&main);
    field->SetParent(&main);
    field->SetBounds(c.field.Left, c.field.Top, c.field.Width(), c.field.Height());
    Application().MainForm = &main;
    main.Show();
    // The field must have the focus before the protocol window is first shown, as the placement
    // has to avoid it.
    main.SetActiveControl(field);
    Application().ProcessMessages();
    auto* protocol = new TMemoFormDevice;
    TStdtxtForm* window = protocol->Form();
    if (c.placedByScript) {
      protocol->SetLeft(30);
      protocol->SetTop(40);
    }
    protocol->WriteLine("Nejsou známy koeficienty");
    protocol->SetVisible(true);
    Application().ProcessMessages();
    const TRect shown = window->BoundsRect();
    if (c.placedByScript) {
      EXPECT_EQ(shown.Left, 30);
      EXPECT_EQ(shown.Top, 40);
    } else {
      EXPECT_GE(shown.Left, 0);
      EXPECT_GE(shown.Top, 0);
      EXPECT_LE(shown.Right, sw);
      EXPECT_LE(shown.Bottom, sh);
      // The field's bounds are relative to the main window's client area, so they are converted to
      // screen coordinates before the comparison.
      const TPoint at = field->ClientToScreen({0, 0});
      EXPECT_FALSE(overlap(shown, {at.X, at.Y, at.X + field->Width(), at.Y + field->Height()}));
      EXPECT_EQ(overlap(shown, main.ScreenBounds()), !c.besideMain);
      if (c.besideMain) {
        // The area shows that the window was not shrunk to fit.
        EXPECT_EQ(shown.Width() * shown.Height(), 640 * 420) << "whole";
      }
    }
    // Shown again after the user moved it, it stays where the user put it.
    window->SetBounds(5, 6, window->Width(), window->Height());
    protocol->SetVisible(false);
    protocol->SetVisible(true);
    EXPECT_EQ(window->Left(), 5);
    EXPECT_EQ(window->Top(), 6);
    delete protocol;
    delete window;
    // Restored in each round, because this round's main window is destroyed at the end of the loop
    // body.
    Application().MainForm = savedMain;
  }
}

TEST_F(ProtocolWindow, BusyWindowRefusesToCloseAndOutlivesItsDevice) {
  form->Show();
  // Between Open and Close the device counts as busy, and the form refuses to close.
  device->Open();
  device->WriteLine("běží");
  form->Close();
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->Closing());
  EXPECT_EQ(form->FormStyle(), TFormStyle::fsNormal);  // no longer on top once asked to close
  device->Close();
  delete device;
  device = nullptr;
  EXPECT_EQ(form->Device(), nullptr);
  EXPECT_TRUE(FormAlive(form));
  EXPECT_EQ(Lines(), (Strings{"běží", " "}));
  // The editor still holds unsaved text, so closing asks about saving; the answer No lets the form
  // go without a file.
  rtl::test::Responder().Expect(rtl::mrNo, "Obsah souboru byl změněn ... uložit?");
  form->Close();
  // The form is freed only when the queue runs, not inside Close.
  Application().ProcessMessages();
  EXPECT_FALSE(FormAlive(form));
  form = nullptr;
}

TEST_F(ProtocolWindow, ClosingTheWindowFreesItsDevice) {
  auto* tool = new TTool;
  tool->SetNextElement(device);
  // Taken beforehand, so that the device can be looked up later without touching its freed memory.
  int32_t ref = device->RefNumber();
  // With nothing marked as modified, closing asks no question.
  form->Editor().SetModified(false);
  form->Close();
  // Checked before the queue runs: the device is freed within Close itself and has already left
  // the tool's list.
  EXPECT_EQ(TObject::FromRefNumber(ref), nullptr);
  EXPECT_EQ(tool->GetCount(), 0);
  Application().ProcessMessages();
  device = nullptr;
  form = nullptr;
  delete tool;
}

TEST_F(ProtocolWindow, BreakStopsTheOwningTool) {
  TTool tool;
  tool.SetNextElement(device);
  device->WriteLine("1");
  form->BreakOutput();
  EXPECT_TRUE(tool.GetBreakWork());
  // The notice replaces the space left after "1", then two more line ends leave the lines of two
  // spaces and one.
  EXPECT_EQ(Lines(), (Strings{"1", "***** Přerušeno uživatelem !!!!!! *****", "  ", " "}));
  tool.FreeElement(device);
  device = nullptr;
  EXPECT_TRUE(FormAlive(form));
}

TEST_F(ProtocolWindow, SaveOpenAndFind) {
  rtl::test::TempDir dir;
  device->WriteLine("první řádek");
  device->SetTextColor(clRed);
  device->WriteLine("druhý");
  rtl::DialogAnswer txt;
  // Named without an extension; the chosen filter supplies it.
  txt.Files = {dir.File("protokol")};
  txt.FilterIndex = 1;
  rtl::test::Responder().Expect(rtl::mrOk, "Uložení protokolu do souboru", txt);
  form->SaveFile();
  EXPECT_FALSE(form->Editor().Modified());
  EXPECT_EQ(dir.Read("protokol.TXT"), "první řádek\r\ndruhý\r\n \r\n");

  rtl::DialogAnswer rtf;
  rtf.Files = {dir.File("protokol")};
  rtf.FilterIndex = 2;  // the type sets the default extension
  rtl::test::Responder().Expect(rtl::mrOk, "Uložení protokolu do souboru", rtf);
  form->SaveFile();
  EXPECT_EQ(dir.Read("protokol.RTF").rfind("{\\rtf", 0), 0u);

  // Emptied first, so that the lines checked below can only come from the file.
  device->Clear();
  rtl::DialogAnswer open;
  open.Files = {dir.File("protokol.RTF")};
  rtl::test::Responder().Expect(rtl::mrOk, "Otevřít", open);
  form->OpenFile();
  EXPECT_EQ(Lines()[1], "druhý");
  form->Editor().SetSelStart(static_cast<int>(std::string("první řádek").size()) + 3);
  EXPECT_EQ(form->Editor().SelColor(), clRed);
  // The dialog keeps the folder without the trailing slash that dir.Path() has.
  EXPECT_EQ(form->SaveDialog().InitialDir + "/", dir.Path());

  rtl::DialogAnswer find;
  find.Text = "druh";
  rtl::test::Responder().Expect(rtl::mrOk, "", find);
  // The colour check left the caret further on, so it goes back to the start before the search.
  form->Editor().SetSelStart(0);
  form->FindText();
  EXPECT_EQ(form->Editor().SelText(), "druh");
  form->UpdateStatus();
  // The match is on the second line, counted from 0 as 1. Its position 12 is the 11 characters of
  // the first line plus one for the break.
  EXPECT_EQ(form->StatusBar().SimpleText(), "1/4 - 12/" + std::to_string(form->Editor().GetTextLen()));
  find.Text = "xyz";
  rtl::test::Responder().Expect(rtl::mrOk, "", find);
  // A failed search needs two answers, one for the search dialog and one for the message.
  rtl::test::Responder().Expect(rtl::mrOk, "Text xyz Nenalezen !");
  form->FindText();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

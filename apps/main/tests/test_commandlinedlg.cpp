/*
 * Drives the script editor window end to end: text is put into its editor, run, saved, loaded or
 * searched, and the outcome is read from the result memo, the caption, the options file and the
 * object model. The fixture opens windows on a shared world and remembers them, so that those
 * still open are deleted before that world is torn down. Message boxes and file dialogs are
 * answered from a queue, so answers must be queued before the action and in the order the dialogs
 * appear; what each dialog was shown with is then found in the recorded requests. The find dialog
 * is modal and is worked from a callback that has to be set before the key that opens it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SilvarexTestSupport.h"
#include "framework/IniFileTool.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "print/Bitmap.h"
#include "rtl/IniFiles.h"
#include "scripting/CommandLine.h"
#include "silvarex/CommandLineDlg.h"
#include "silvarex/SyntaxFindDialog.h"
#include "ui/ActnList.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

namespace {

// Serves as the third argument of Expect: the answer of a file dialog in which this single path
// was picked.
rtl::DialogAnswer ChosenFile(const std::string& path) {
  rtl::DialogAnswer answer;
  answer.Files = {path};
  return answer;
}

}  // namespace

// The list of windows keeps plain pointers and entries are not removed when a window closes, so an
// entry may point to freed memory. It must pass Alive before it is used. The check also covers an
// address listed twice, which can happen when a new window gets the memory of a closed one.
class Workbench : public SilvarexRun {
 protected:
  void TearDown() override {
    // Windows still open (a test closed the others) go before the world.
    for (TCommandLineDlg* w : windows)
      if (Alive(w)) delete w;
    SilvarexRun::TearDown();
  }

  // Only windows opened here are remembered by themselves; a test that makes the program open one
  // must add it to the list, or nothing deletes it at teardown.
  TCommandLineDlg* Open() {
    TCommandLineDlg* w = OpenCommandLineDlg(world);
    windows.push_back(w);
    return w;
  }

  // Compares addresses against the list of existing forms and never follows the pointer, so it may
  // be called with a window that has already been freed.
  static bool Alive(TForm* form) {
    const auto& forms = ui::Forms();
    return std::find(forms.begin(), forms.end(), form) != forms.end();
  }

  // Closes the window and lets it be freed; true when it went.
  bool CloseWindow(TCommandLineDlg* w) {
    // Close can be refused, for example when the save question ends in a cancelled dialog, and a
    // closed window is freed only while events are processed. Without the next call Alive would
    // still find it. After a true result w must not be used again.
    w->Close();
    ui::test::ProcessEvents();
    return !Alive(w);
  }

  static void SetText(TCommandLineDlg* w, const std::string& text) {
    w->SyntaxEdit->Lines().SetText(text);
  }

  // The memo's text ends every line with CR LF, the last one too, so expected strings end in
  // "\r\n" unless the memo is empty.
  static std::string Results(TCommandLineDlg* w) { return w->RMemo->Lines().Text(); }

  // A successful program run leaves an element named PROGRAM in the object model, which makes it
  // the sign of whether a compiled script is still held.
  bool HasProgram() { return world->GetObjectModel()->FindByName("PROGRAM") != nullptr; }

  std::vector<TCommandLineDlg*> windows;
};

TEST_F(Workbench, OpensEmptyWithTheDesignSettings) {
  TCommandLineDlg* w = Open();
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->FormStyle(), TFormStyle::fsStayOnTop);
  EXPECT_EQ(w->Caption(), "New OIL - Editor");
  EXPECT_EQ(w->SyntaxEdit->FileName, "New Document.oil");
  EXPECT_FALSE(w->SyntaxEdit->Modified());
  EXPECT_EQ(w->SyntaxEdit->Font().Name(), "Courier New");
  EXPECT_EQ(w->SyntaxEdit->GutterWidth(), 50);
  EXPECT_EQ(w->SyntaxEdit->RightEdge(), 120);
  EXPECT_EQ(w->SyntaxEdit->CharWidth(), 8);
  EXPECT_EQ(w->se_CharWidth->Value(), 8);
  EXPECT_NE(w->SyntaxEdit->Highlighter(), nullptr);
  EXPECT_EQ(w->b_Run->Caption(), "Spustit OIL [F9]");
  EXPECT_EQ(w->diode->Color(), clLime);
  EXPECT_EQ(w->cb_Vycet->Caption(), "Výčet");
  EXPECT_EQ(w->StatusBar->PanelText(0), "1 : 1");
  EXPECT_EQ(w->StatusBar->PanelText(2), "Insert");
  // Without a SetElement call the scripts of a new window work on the world it was opened for.
  EXPECT_EQ(w->Interpreter().GetActiveElement(), world);
  // Every option item shows the editor's option.
  for (const char* caption : {"&Auto indent mode", "&Group Undo", "Show line nu&mbers", "Use &Syntax highlighting"})
    EXPECT_TRUE(w->OptionItem(caption)->Checked()) << caption;
  for (const char* caption : {"Hide selection", "Undo after sa&ve", "Use tab cha&racters"})
    EXPECT_FALSE(w->OptionItem(caption)->Checked()) << caption;
  EXPECT_FALSE(w->ActionNamed("ControlCharsAction").Enabled());
  EXPECT_EQ(w->ActionNamed("FileRUNAction").ShortCut(), ShortCut(VK_F9, 0));
  EXPECT_EQ(w->ActionNamed("ClassOpenAction").ShortCut(), ShortCut('T', ssCtrl | ssAlt));
  EXPECT_EQ(w->ActionNamed("EditRedoAction").ShortCut(), ShortCut('Z', ssCtrl | ssShift));
}

TEST_F(Workbench, ReadsItsPlaceAndHistoryAndWritesThemOnClosing) {
  {
    // The inner block ends this object's life before the window opens and reads the same options
    // file.
    rtl::TIniFile ini(OptionsFileName());
    // Left is kept in the section OILForm while the other values are in OILFForm. The checks after
    // closing expect the same split, so reading and writing have to agree on it.
    ini.WriteInteger("OILForm", "Left", 30);
    ini.WriteInteger("OILFForm", "Top", 40);
    ini.WriteInteger("OILFForm", "Height", 350);
    ini.WriteInteger("OILFForm", "Width", 500);
    ini.WriteString("OILFForm", "OpenDir", home.Path());
    ini.WriteString("OILFForm", "0", "/s/a.oil");
    // Key "1" is left out on purpose. Reading the history stops at the first missing number, so of
    // "0" and "2" only "/s/a.oil" is taken.
    ini.WriteString("OILFForm", "2", "/s/c.oil");
    // A key the window does not know, planted to show that the old section is cleared before the
    // new values are written.
    ini.WriteString("OILFForm", "Stale", "x");
  }
  TCommandLineDlg* w = Open();
  EXPECT_EQ(w->Left(), 30);
  EXPECT_EQ(w->Top(), 40);
  EXPECT_EQ(w->Height(), 350);
  EXPECT_EQ(w->Width(), 500);
  EXPECT_EQ(w->OpenDialog->InitialDir, home.Path());
  EXPECT_EQ(w->History(), (std::vector<std::string>{"/s/a.oil"}));
  // Both dialogs are shown with the history.
  rtl::test::Responder().Expect(rtl::mrCancel, "Oteření scriptu NERIONu");
  // The dialog is cancelled because only the request it records is of interest.
  w->OpenFile();
  EXPECT_EQ(rtl::test::Responder().Requests.back().History, w->History());
  rtl::test::Responder().Expect(rtl::mrCancel, "Uložení scriptu NERIONu");
  w->SaveFile();
  EXPECT_EQ(rtl::test::Responder().Requests.back().History, w->History());

  // The options are written as the window goes, so the file is read again only after this.
  ASSERT_TRUE(CloseWindow(w));
  rtl::TIniFile ini(OptionsFileName());
  // The default "gone" comes back only if the key no longer exists; the same trick shows below
  // that the unread entry "2" was dropped.
  EXPECT_EQ(ini.ReadString("OILFForm", "Stale", "gone"), "gone");
  EXPECT_EQ(ini.ReadString("OILFForm", "0", ""), "/s/a.oil");
  EXPECT_EQ(ini.ReadString("OILFForm", "2", "gone"), "gone");
  EXPECT_EQ(ini.ReadInteger("OILForm", "Left", 0), 30);
  EXPECT_EQ(ini.ReadInteger("OILFForm", "Width", 0), 500);
  EXPECT_EQ(ini.ReadString("OILFForm", "OpenDir", ""), home.Path());
}

TEST_F(Workbench, RunsOilCommandScriptsOrNothing) {
  TEntity* holder = world->GetObjectModel();
  // The duplicate and the mixed case matter: a plain run gives b, A, b in insertion order, while
  // the listing gives A, b, sorted and without the repeat.
  for (const char* name : {"b", "A", "b"}) {
    auto* e = new TStringElement;
    e->SetName(name);
    holder->SetNextElement(e);
  }
  TCommandLineDlg* w = Open();
  w->SetElement(holder);
  // Set on the interpreter itself, so it holds for all the cases run in the loop.
  w->Interpreter().ByDDE = true;
  const struct {
    const char* text;
    bool listing;
    const char* results;
  } cases[] = {
      {"ELEMENT.Name", false, "b\r\nA\r\nb\r\n"},
      {"ELEMENT.Name", true, "A\r\nb\r\n"},
      {"program x;\r\nBEGIN\r\nEND.", false, "Compiling...\r\n    [OK]...\r\nRunning...\r\n    [OK]...Done\r\n"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // Leftover text shows that each run empties the memo first. The last case depends on it: an
    // empty script must leave "" and not "old".
    w->RMemo->SetText("old");
    SetText(w, c.text);
    w->cb_Vycet->SetChecked(c.listing);
    // F9 with the focus in the editor runs the text.
    ui::test::KeyDown(w->SyntaxEdit, VK_F9);
    EXPECT_EQ(Results(w), c.results) << c.text;
    // The button caption and the lamp colour must be back to their idle state after each kind of
    // run, the empty one included.
    EXPECT_EQ(w->b_Run->Caption(), "Spustit OIL [F9]");
    EXPECT_EQ(w->diode->Color(), clLime);
  }
}

TEST_F(Workbench, OneProgramForAllWindowsGoneWithEither) {
  TCommandLineDlg* a = Open();
  TCommandLineDlg* b = Open();
  SetText(a, "program a;\r\nBEGIN\r\nEND.");
  a->RunScript();
  TElement* first = world->GetObjectModel()->FindByName("PROGRAM");
  ASSERT_NE(first, nullptr);
  // The program of the second window replaces the one of the first, so the object model still
  // holds a single element after both runs.
  SetText(b, "program b;\r\nBEGIN\r\nEND.");
  b->RunScript();
  ASSERT_TRUE(HasProgram());
  EXPECT_EQ(world->GetObjectModel()->GetCount(), 1);
  // The program now held came from b, yet closing a removes it too: the windows share it and it
  // does not outlive the closing of either.
  ASSERT_TRUE(CloseWindow(a));
  EXPECT_FALSE(HasProgram());

  // The assignment has no right side, so compiling fails: the memo shows the error line and no
  // program is left in the object model.
  SetText(b, "program b;\r\nBEGIN\r\n  x := ;\r\nEND.");
  b->RunScript();
  EXPECT_NE(Results(b).find("    [Error]..."), std::string::npos) << Results(b);
  EXPECT_FALSE(HasProgram());
}

TEST_F(Workbench, SavingKeepsTenFilesAndAsksForEveryName) {
  TCommandLineDlg* w = Open();
  SetText(w, "x = \"čeština\"");
  // Eleven saves, f0 to f10, are one more than the history holds. The oldest, f0, falls out,
  // leaving f1 at the front and f10 at the back.
  for (int i = 0; i < 11; ++i) {
    // One answer is queued per round because saving asks for a name even when the text already has
    // one.
    rtl::test::Responder().Expect(rtl::mrOk, "Uložení scriptu NERIONu do souboru",
                                  ChosenFile(home.File("f" + std::to_string(i) + ".oil")));
    ASSERT_TRUE(w->SaveFile());
  }
  EXPECT_EQ(rtl::test::Responder().Requests.back().OverwritePrompt, true);
  // The file is written in the Windows-1250 code page, where \xE8 is č and \x9A is š. The literal
  // is split after \xE8 because the following letter e is a hex digit and would be taken into the
  // escape. The line end is added on saving.
  EXPECT_EQ(home.Read("f3.oil"), "x = \"\xE8" "e\x9Atina\"\r\n");
  ASSERT_EQ(w->History().size(), 10u);
  EXPECT_EQ(w->History().front(), home.File("f1.oil"));
  EXPECT_EQ(w->Caption(), "OIL: " + home.File("f10.oil"));
  EXPECT_FALSE(w->SyntaxEdit->Modified());

  // The eleventh save dialog was shown with the ten files before it.
  const auto& eleventh = rtl::test::Responder().Requests.back().History;
  // The reference points into the recorded requests, so it is read before the next dialog adds
  // another one.
  ASSERT_EQ(eleventh.size(), 10u);
  EXPECT_EQ(eleventh.front(), home.File("f0.oil"));
  EXPECT_EQ(eleventh.back(), home.File("f9.oil"));

  // Cancelling the dialog saves nothing; the dialogs have the new history.
  w->SyntaxEdit->SetModified(true);
  rtl::test::Responder().Expect(rtl::mrCancel, "Uložení scriptu");
  EXPECT_FALSE(w->SaveFile());
  EXPECT_EQ(rtl::test::Responder().Requests.back().History, w->History());
  EXPECT_EQ(w->OpenDialog->HistoryList, w->History());
  EXPECT_TRUE(w->SyntaxEdit->Modified());
  // A text still marked as modified would bring up the save question on closing, and no answer is
  // queued for it.
  w->SyntaxEdit->SetModified(false);

  ASSERT_TRUE(CloseWindow(w));
  rtl::TIniFile ini(OptionsFileName());
  EXPECT_EQ(ini.ReadString("OILFForm", "0", ""), home.File("f1.oil"));
  EXPECT_EQ(ini.ReadString("OILFForm", "9", ""), home.File("f10.oil"));
  // Ten entries use the keys "0" to "9", so "10" must not exist.
  EXPECT_EQ(ini.ReadString("OILFForm", "10", "none"), "none");
}

TEST_F(Workbench, ClosingAModifiedTextNeverLosesIt) {
  TCommandLineDlg* w = Open();
  SetText(w, "program x;\r\nBEGIN\r\nEND.");
  w->RunScript();
  ASSERT_TRUE(HasProgram());
  w->SyntaxEdit->SetModified(true);

  // Yes, then the save dialog cancelled: the window stays as it was.
  rtl::test::Responder().Expect(rtl::mrYes, "Text scriptu byl modifikován ... chcete jej uložit do souboru ?");
  // The two answers are used in turn: first the question, then the file dialog that a Yes leads
  // to.
  rtl::test::Responder().Expect(rtl::mrCancel, "Uložení scriptu");
  EXPECT_FALSE(CloseWindow(w));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(w->SyntaxEdit->Modified());
  EXPECT_EQ(w->SyntaxEdit->Lines().Count(), 3);
  EXPECT_TRUE(HasProgram());
  // No options file yet: a refused close must stop before the settings are written.
  EXPECT_FALSE(rtl::FileExists(OptionsFileName()));

  // Yes and a saved file: the window goes.
  rtl::test::Responder().Expect(rtl::mrYes, "Text scriptu byl modifikován");
  rtl::test::Responder().Expect(rtl::mrOk, "Uložení scriptu", ChosenFile(home.File("kept.oil")));
  EXPECT_TRUE(CloseWindow(w));
  EXPECT_TRUE(rtl::FileExists(home.File("kept.oil")));
  // The program made by this window's run goes with the window, though it survived the refused
  // close above.
  EXPECT_FALSE(HasProgram());

  // No: the window goes without saving.
  TCommandLineDlg* other = Open();
  SetText(other, "draft");
  other->SyntaxEdit->SetModified(true);
  rtl::test::Responder().Expect(rtl::mrNo, "Text scriptu byl modifikován");
  EXPECT_TRUE(CloseWindow(other));
  EXPECT_EQ(rtl::test::Responder().Requests.back().Caption, "Potvrzení");
}

TEST_F(Workbench, LoadsOnlyScriptFilesAndNamesOnlyWhatItLoaded) {
  home.Write("a.oil", "first\r\n");
  // The upper-case extension shows that the file type is matched without regard to case.
  home.Write("b.TXT", "second\r\n");
  TCommandLineDlg* w = Open();
  w->LoadScriptFile(home.File("a.oil"), false);
  EXPECT_EQ(w->SyntaxEdit->Lines().Text(), "first\r\n");
  EXPECT_EQ(w->Caption(), "a.oil - Editor");
  EXPECT_EQ(w->SyntaxEdit->FileName, home.File("a.oil"));
  EXPECT_EQ(w->OpenDialog->InitialDir, home.Path());
  // Marked as modified so that the failed loads below can be seen to leave the flag alone; a
  // successful load clears it.
  w->SyntaxEdit->SetModified(true);

  // The file plan.pdf does not exist, yet only the message about the type is expected, so the
  // extension is checked before any attempt to read.
  rtl::test::Responder().Expect(rtl::mrOk, "Neznámý typ souboru!");
  w->LoadScriptFile(home.File("plan.pdf"), false);

  // A file that cannot be read: a message, and the window stays as it was.
  const std::string missing = home.File("missing.oil");
  rtl::test::Responder().Expect(rtl::mrOk, "Soubor " + missing + " nelze načíst.");
  w->LoadScriptFile(missing, false);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(w->SyntaxEdit->Lines().Text(), "first\r\n");
  EXPECT_EQ(w->Caption(), "a.oil - Editor");
  EXPECT_EQ(w->SyntaxEdit->FileName, home.File("a.oil"));
  EXPECT_EQ(w->OpenDialog->FileName, home.File("a.oil"));
  EXPECT_TRUE(w->SyntaxEdit->Modified());
  EXPECT_FALSE(w->SyntaxEdit->ReadOnly());

  // Dropped files: the first one is loaded.
  ui::test::DropFiles(w, {home.File("b.TXT"), home.File("a.oil")});
  EXPECT_EQ(w->SyntaxEdit->Lines().Text(), "second\r\n");
  EXPECT_EQ(w->Caption(), "b.TXT - Editor");
  EXPECT_FALSE(w->SyntaxEdit->Modified());

  // Opening through the dialog: its folder becomes both dialogs' folder.
  rtl::test::Responder().Expect(rtl::mrOk, "Oteření scriptu NERIONu", ChosenFile(home.File("a.oil")));
  w->OpenFile();
  ASSERT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(rtl::test::Responder().Requests.back().Filter, "NERION script (*.OIL)|*.oil|Všechny soubory|*.*");
  EXPECT_EQ(w->SyntaxEdit->Lines().Text(), "first\r\n");
  // A file opened through the dialog gives a caption with its full path, while LoadScriptFile and
  // dropping show the bare name followed by "- Editor".
  EXPECT_EQ(w->Caption(), "OIL: " + home.File("a.oil"));
  EXPECT_EQ(w->SaveDialog->FileName, home.File("a.oil"));
  EXPECT_EQ(w->SaveDialog->InitialDir, home.Path());
  EXPECT_FALSE(w->SyntaxEdit->Modified());

  // A file chosen in the open dialog that cannot be read: a message, the
  // window as it was, and neither dialog proposes that file afterwards.
  rtl::test::TempDir other;
  // The file lies in a folder of its own, so a dialog that wrongly took over its folder would
  // differ from home.
  const std::string unread = other.File("unread.oil");
  w->SyntaxEdit->SetModified(true);
  // The file dialog comes first, then the message box about the unreadable file.
  rtl::test::Responder().Expect(rtl::mrOk, "Oteření scriptu NERIONu", ChosenFile(unread));
  rtl::test::Responder().Expect(rtl::mrOk, "Soubor " + unread + " nelze načíst.");
  w->OpenFile();
  ASSERT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(w->SyntaxEdit->Lines().Text(), "first\r\n");
  EXPECT_EQ(w->SyntaxEdit->FileName, home.File("a.oil"));
  EXPECT_EQ(w->Caption(), "OIL: " + home.File("a.oil"));
  EXPECT_TRUE(w->SyntaxEdit->Modified());
  // Both dialogs are opened again and cancelled just to record which file and folder they propose.
  rtl::test::Responder().Expect(rtl::mrCancel, "Oteření scriptu NERIONu");
  w->OpenFile();
  EXPECT_EQ(rtl::test::Responder().Requests.back().FileName, home.File("a.oil"));
  EXPECT_EQ(rtl::test::Responder().Requests.back().InitialDir, home.Path());
  rtl::test::Responder().Expect(rtl::mrCancel, "Uložení scriptu NERIONu");
  EXPECT_FALSE(w->SaveFile());
  EXPECT_EQ(rtl::test::Responder().Requests.back().FileName, home.File("a.oil"));
  EXPECT_EQ(rtl::test::Responder().Requests.back().InitialDir, home.Path());
}

TEST_F(Workbench, OpensLinkedFilesInANewWindow) {
  home.Write("linked.oil", "linked\r\n");
  TCommandLineDlg* w = Open();
  SetText(w, "missing.oil linked.oil");
  // The arguments are start and length: "missing.oil" takes the 11 characters from 0, and
  // "linked.oil" the 10 from 12, after the space.
  w->SyntaxEdit->SetSelection(0, 11);
  // A relative link is looked up under the path ExpandAppPath gives, and the message names that
  // full path.
  rtl::test::Responder().Expect(rtl::mrOk, "Soubor " + ExpandAppPath("missing.oil") + " neexistuje");
  ui::test::KeyDown(w->SyntaxEdit, 'L', ssCtrl | ssAlt);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  const size_t before = ui::Forms().size();
  w->SyntaxEdit->SetSelection(12, 10);
  w->OpenLink();
  // Asserted before back() is used: the newest form is last in the list, so it is the linked
  // window only if exactly one was added.
  ASSERT_EQ(ui::Forms().size(), before + 1);
  auto* other = dynamic_cast<TCommandLineDlg*>(ui::Forms().back());
  ASSERT_NE(other, nullptr);
  // Opened by the program and not by the fixture, so it is added by hand for teardown.
  windows.push_back(other);
  EXPECT_EQ(other->SyntaxEdit->Lines().Text(), "linked\r\n");
  EXPECT_EQ(other->Caption(), "linked.oil - Editor");
  EXPECT_EQ(other->Interpreter().GetActiveElement(), world);
}

TEST_F(Workbench, ListsTheSelectedClassProperties) {
  TCommandLineDlg* w = Open();
  SetText(w, "TStringElement TNoSuchClass");
  w->SyntaxEdit->SetSelection(0, 14);
  ui::test::KeyDown(w->SyntaxEdit, 'T', ssCtrl | ssAlt);
  const std::string shown = Results(w);
  // rfind with position 0 can match only at the very start, so this tests that the listing begins
  // with the class line.
  EXPECT_EQ(shown.rfind("   Class ... TStringElement\r\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("\r\nName : "), std::string::npos) << shown;

  w->SyntaxEdit->SetSelection(15, 12);
  rtl::test::Responder().Expect(rtl::mrOk, "Třída TNoSuchClass neexistuje");
  w->ShowClassProperties();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // An unknown class leaves the memo empty instead of keeping the previous listing.
  EXPECT_EQ(Results(w), "");
}

TEST_F(Workbench, FindsAndReplacesThroughTheFindDialog) {
  TCommandLineDlg* w = Open();
  SetText(w, "alfa beta alfa\r\nalfa");

  // Find next before any search opens the dialog; Cancel ends it.
  bool opened = false;
  // Set before the key is sent, because the dialog runs inside KeyDown and nothing after that call
  // happens until it closes.
  ui::test::WhenModal([&](TForm* f) {
    opened = dynamic_cast<TSyntaxFindDialog*>(f) != nullptr;
    ui::test::Click(dynamic_cast<TSyntaxFindDialog*>(f)->b_Cancel);
  });
  ui::test::KeyDown(w->SyntaxEdit, VK_F3);
  EXPECT_TRUE(opened);

  // Ctrl+F with a selection: the selection is the text and the scope.
  w->SyntaxEdit->SetSelection(5, 4);
  ui::test::WhenModal([&](TForm* f) {
    auto* d = dynamic_cast<TSyntaxFindDialog*>(f);
    EXPECT_EQ(d->SearchText(), "beta");
    EXPECT_TRUE(d->rb_SelectedText->Checked());
    EXPECT_TRUE(d->rb_SearchOnly->Checked());
    EXPECT_FALSE(d->NewTextComboBox->Enabled());
    EXPECT_FALSE(d->b_ReplaceAll->Enabled());
    // The selection had limited the search to itself; the whole text is searched instead.
    d->rb_Global->SetChecked(true);
    ui::test::Click(d->b_OK);
  });
  ui::test::KeyDown(w->SyntaxEdit, 'F', ssCtrl);
  EXPECT_EQ(w->SyntaxEdit->SelText(), "beta");
  EXPECT_EQ(w->FindDialog().FindTextComboBox->Items().Strings(0), "beta");

  // Nothing further: the message box.
  rtl::test::Responder().Expect(rtl::mrOk, "No further occurence of 'beta' found.");
  // F3 now repeats the last search without opening the dialog. The text has a single "beta", which
  // is already selected, so only the message appears.
  ui::test::KeyDown(w->SyntaxEdit, VK_F3);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  // Replace with a prompt: No for the first, All for the rest.
  w->SyntaxEdit->SetCaretXY({1, 1});
  ui::test::WhenModal([&](TForm* f) {
    auto* d = dynamic_cast<TSyntaxFindDialog*>(f);
    EXPECT_TRUE(d->rb_SearchReplace->Checked());
    d->SetSearchText("alfa");
    d->NewTextComboBox->SetText("gama");
    d->cb_PromptOnReplace->SetChecked(true);
    d->rb_FromHome->SetChecked(true);
    EXPECT_TRUE(d->b_ReplaceAll->Enabled());
    ui::test::Click(d->b_ReplaceAll);
  });
  // The word occurs three times: No keeps the first, and All replaces the second and the third
  // without a further question. The result is "alfa beta gama" and "gama".
  rtl::test::Responder().Expect(rtl::mrNo, "Replace this occurence of 'alfa'?");
  rtl::test::Responder().Expect(rtl::mrAll, "Replace this occurence of 'alfa'?");
  ui::test::KeyDown(w->SyntaxEdit, 'R', ssCtrl);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(w->SyntaxEdit->Lines().Text(), "alfa beta gama\r\ngama\r\n");
  // The list of searched texts has the newest first, so "alfa" pushes "beta" to the second place.
  EXPECT_EQ(w->FindDialog().FindTextComboBox->Items().Strings(0), "alfa");
  EXPECT_EQ(w->FindDialog().FindTextComboBox->Items().Strings(1), "beta");
  w->SyntaxEdit->SetModified(false);
}

TEST_F(Workbench, OptionItemsSwitchTheirOptionOnly) {
  TCommandLineDlg* w = Open();
  for (const char* caption : {"&Group Undo", "Sho&w control characters", "&Insert mode"}) {
    const TSyntaxEditOptions before = w->SyntaxEdit->Options();
    TMenuItem* item = w->OptionItem(caption);
    item->Click();
    // XOR leaves just the bits that differ: options 0110 turned into 0010 give 0100. A count of
    // one proves that the item switched its own option and no other, whichever way it went.
    const TSyntaxEditOptions changed = before ^ w->SyntaxEdit->Options();
    EXPECT_EQ(__builtin_popcount(changed), 1) << caption;
    // The check mark must follow the new value of that bit, whether it was set or cleared.
    EXPECT_EQ(item->Checked(), (w->SyntaxEdit->Options() & changed) != 0) << caption;
  }
  // Insert mode is on in a new window, so the single click in the loop turned it off.
  EXPECT_EQ(w->StatusBar->PanelText(2), "Overwrite");
  w->se_CharWidth->SetValue(12);
  EXPECT_EQ(w->SyntaxEdit->CharWidth(), 12);
  rtl::DialogAnswer font;
  font.FontName = "Arial";
  font.FontSize = 12;
  rtl::test::Responder().Expect(rtl::mrOk, "", font);
  w->PickFont();
  EXPECT_EQ(w->SyntaxEdit->Font().Name(), "Arial");
  // The width set by hand stays at 12; picking a font does not reset it.
  EXPECT_EQ(w->SyntaxEdit->CharWidth(), 12);
}

TEST_F(Workbench, ActionsFollowTheEditorWhenIdle) {
  TCommandLineDlg* w = Open();
  // The clipboard is shared, so it is emptied to make the paste action's state predictable.
  ui::SetClipboardText("");
  // Action states, hints and the status bar are refreshed when the program is idle, so events must
  // be processed before they are checked.
  ui::test::ProcessEvents();
  EXPECT_FALSE(w->ActionNamed("FileSaveAction").Enabled());
  EXPECT_FALSE(w->ActionNamed("EditUndoAction").Enabled());
  EXPECT_EQ(w->ActionNamed("EditUndoAction").Hint(), "");
  EXPECT_FALSE(w->ActionNamed("EditCopyAction").Enabled());
  EXPECT_FALSE(w->ActionNamed("EditPasteAction").Enabled());
  EXPECT_EQ(w->StatusBar->PanelText(1), "");

  // Typed rather than set, because the undo hint names the kind of change, here "Typing".
  ui::test::TypeText(w->SyntaxEdit, "abc");
  w->SyntaxEdit->SetSelection(0, 2);
  ui::SetClipboardText("x");
  ui::test::ProcessEvents();
  EXPECT_TRUE(w->ActionNamed("FileSaveAction").Enabled());
  EXPECT_TRUE(w->ActionNamed("EditUndoAction").Enabled());
  EXPECT_EQ(w->ActionNamed("EditUndoAction").Hint(), "Undo Typing");
  EXPECT_TRUE(w->ActionNamed("EditCopyAction").Enabled());
  EXPECT_TRUE(w->ActionNamed("EditCutAction").Enabled());
  EXPECT_TRUE(w->ActionNamed("EditPasteAction").Enabled());
  EXPECT_EQ(w->StatusBar->PanelText(1), "Modified");
  // The numbers are line and column, counted from 1. Selecting two characters from the start puts
  // the caret after them, in column 3.
  EXPECT_EQ(w->StatusBar->PanelText(0), "1 : 3");

  w->NewFile();
  EXPECT_EQ(w->SyntaxEdit->Lines().Count(), 0);
  EXPECT_EQ(w->Caption(), "New OIL - Editor");
}

TEST_F(Workbench, Code87OpensAWindowOnTheElement) {
  // Registers the window for the main tool, which opens it when a message with code 87 arrives.
  InstallCommandLineDlg();
  auto* element = new TStringElement;
  world->GetObjectModel()->SetNextElement(element);
  const size_t before = ui::Forms().size();
  TNerionMessage oil(87, nullptr, tool, element);
  Deliver(oil);
  // The factory is global to the main tool. It is removed before the assertions, since a failing
  // ASSERT leaves the test at once and would keep it set for later ones.
  TMainTool::SetOilDialogFactory(nullptr);
  ASSERT_EQ(ui::Forms().size(), before + 1);
  auto* w = dynamic_cast<TCommandLineDlg*>(ui::Forms().back());
  ASSERT_NE(w, nullptr);
  windows.push_back(w);
  // The window works on the element carried by the message, not on the world as a plainly opened
  // one does.
  EXPECT_EQ(w->Interpreter().GetActiveElement(), element);
}

TEST_F(Workbench, LooksAsDesigned) {
  TCommandLineDlg* w = Open();
  // A fixed size is needed because the window is compared with a stored picture.
  w->SetBounds(40, 40, 760, 480);
  SetText(w, "program Ukazka;  // a program\r\nBEGIN\r\n  i: INTEGER;\r\n  s: STRING;\r\n  i := 12 + 3;\r\n"
             "  IF i > 10 THEN s := 'hotovo';\r\nEND.");
  w->RunScript();
  // Caret and modified flag are put into a known state, as both show in the status bar; events are
  // then processed so that the tool buttons follow.
  w->SyntaxEdit->SetCaretXY({1, 1});
  w->SyntaxEdit->SetModified(false);
  ui::test::ProcessEvents();
  EXPECT_EQ(Results(w), "Compiling...\r\n    [OK]...\r\nRunning...\r\n    [OK]...Done\r\n");
  EXPECT_FALSE(w->ActionNamed("FileSaveAction").Enabled());
  EXPECT_FALSE(ControlByName<TToolButton>(*w, "tb_Save").Enabled());
  TBitmap picture;
  ui::test::GrabWindow(w, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "commandlinedlg"));

  TSyntaxFindDialog& find = w->FindDialog();
  find.SetSearchText("BEGIN");
  find.SetReplacing(true);
  // Shown without a modal loop, so the test can go on and take the picture itself.
  find.Show();
  find.Activated();
  ui::test::ProcessEvents();
  TBitmap findPicture;
  ui::test::GrabWindow(&find, findPicture);
  EXPECT_TRUE(ui::test::CheckImage(findPicture, "syntaxfinddialog"));
  // Ends the dialog without running its close handlers; the object is reached through w and is not
  // deleted here.
  find.CloseWithoutHandlers();
}

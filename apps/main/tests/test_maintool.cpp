/*
 * Drives the main tool of a world through its start, its plug-in, cursor and options files, and
 * the numbered messages it answers with windows, questions or calls to a handler. World, tool and
 * home directory come from the base fixture. A posted message or line takes effect once
 * Application().ProcessMessages() has run, whereas Deliver hands a message over at once and its
 * result can be checked directly. Several tests replace state shared by the whole process, such as
 * the running program's name, the process starter or the main form, and put it back before they
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SilvarexTestSupport.h"
#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/ProgressMonitor.h"
#include "framework/SystemRegister.h"
#include "framework/TypeElements.h"
#include "print/Bitmap.h"
#include "rtl/Process.h"
#include "silvarex/CommandLineDlg.h"
#include "silvarex/Explorer.h"
#include "silvarex/MainForm.h"
#include "silvarex/ObjectPropertyEditor.h"
#include "ui/TestDriver.h"

namespace {

using Lines = std::vector<std::string>;

class MainToolTest : public SilvarexRun {
 protected:
  // Writes the names through the program's own saver, so the tool reads a real model file. It has
  // to run before the call that loads the plug-ins, since the list is looked up in the home
  // directory at that moment.
  void WritePluginList(const Lines& items) {
    TStringListElement list;
    for (const std::string& item : items) list.SetNextValue(item);
    TSave save(home.File("Plugin.QAV"));
    save.SetInput(&list);
    save.Execute();
    // What the saver reports is no concern of these tests.
    Application().DiscardPending();
  }
};

}  // namespace

// The classes looked up by name are there once the start has run, and the main window exists after
// the posted messages are handled.
TEST_F(MainToolTest, StartMakesOneWorldWhoseMainToolItIs) {
  EXPECT_EQ(world->GetMainTool(), tool);
  EXPECT_TRUE(world->Is<TWCSWorld>());
  EXPECT_EQ(world->CountOfClass(TMainTool::StaticClass()), 1);
  tool->Execute();
  Application().ProcessMessages();
  EXPECT_TRUE(ui::MainForm() && ui::MainForm()->Is<TMainForm>());
  EXPECT_TRUE(FindElementClass("TDynamicProperties"));
  EXPECT_TRUE(FindElementClass("TObjectPropertyEditor"));
  EXPECT_TRUE(FindElementClass("TExplorer"));
  // No plug-in list: nothing loaded and nothing said.
  EXPECT_EQ(world->FindByName("PLUGIN"), nullptr);
  EXPECT_EQ(tool->GetProtocol(), nullptr);
}

TEST_F(MainToolTest, PluginsAreLoadedAndAMissingOneIsNamed) {
  // The missing name stands between two real libraries, so finding TPluginElementB shows that
  // loading goes on after a failure.
  WritePluginList({SX_PLUGIN_A, "missing", SX_PLUGIN_B});
  tool->LoadPlugins();
  Application().ProcessMessages();
  EXPECT_TRUE(FindElementClass("TPluginElementA"));
  EXPECT_TRUE(FindElementClass("TPluginElementB"));
  // A list read back from a model file carries empty items besides its own
  // (a matter of the model streams); of the named plug-ins, only the missing
  // one is reported.
  Lines plugins;
  // rfind with position 0 is a test for the beginning of the line. The excluded text has two
  // spaces because the file name between them is empty.
  for (const std::string& line : ProtocolLines())
    if (line.rfind("Plug-In", 0) == 0 && line != "Plug-In file:  not found!") plugins.push_back(line);
  EXPECT_EQ(plugins, (Lines{"Plug-In file: missing not found!"}));
}

// The file exists, so this is not the missing-file case: a plug-in that is present but cannot be
// loaded throws out of Execute, while a missing one is merely noted in the protocol.
TEST_F(MainToolTest, AFileThatIsNoLibraryEndsTheStart) {
  home.Write("notalib.so", "this is no library");
  WritePluginList({home.File("notalib.so")});
  try {
    tool->Execute();
    FAIL() << "the package error must reach the caller";
  } catch (const rtl::EPackageError& e) {
    // Only the beginning of the message is compared; the whole text is printed if it differs.
    EXPECT_EQ(std::string(e.what()).rfind("Can't load package ", 0), 0u) << e.what();
  }
}

// A damaged list is told in one message naming the file, LoadPlugins returns normally, and no
// PLUGIN element is left in the world.
TEST_F(MainToolTest, AnUnreadablePluginListIsReportedAndTheStartGoesOn) {
  home.Write("Plugin.QAV", "QAV0 damaged");
  rtl::test::Responder().Expect(rtl::mrOk, "Chyba inicializace Plug Ins: " + home.File("Plugin.QAV"));
  tool->LoadPlugins();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(world->FindByName("PLUGIN"), nullptr);
}

TEST_F(MainToolTest, CursorsAreInstalledInListOrder) {
  TBitmap picture;
  picture.SetSize(16, 16);
  picture.SaveToFile(home.File("tuzka.bmp"));
  TStringListElement* cursors = world->GetSystemRegister()->GetCursors();
  cursors->SetNextValue("ruka.cur");
  cursors->SetNextValue("tuzka.bmp");
  tool->LoadCursors();
  Application().ProcessMessages();
  EXPECT_EQ(ProtocolLines(), (Lines{"Cursor file: " + home.File("ruka.cur") + " not found"}));
  // tuzka.bmp is second in the list and gets cursor number 2 although ruka.cur was not found, so a
  // missing file does not shift the numbers of those after it.
  EXPECT_TRUE(ui::HasScreenCursor(2));
}

namespace {

// A main tool with an options element, as programs that keep options have.
class TOptionsSample : public TOwnerElement {
  SX_CLASS(TOptionsSample)
 public:
  int32_t LastIndex = 0;
  std::string Folder = "C:\\Les";
  int32_t Pages = 2;
};

class TOptionsMainTool : public TMainTool {
 public:
  // The options are a member of the tool, so the pointer GetOptions returns is valid for as long
  // as the tool lives.
  TOptionsSample options;
  TElement* GetOptions() override { return &options; }
};

}  // namespace

const TClassInfo& TOptionsSample::StaticClass() {
  // The order of registration matters: fields registered after LastIndex go to the options file,
  // LastIndex itself does not. Moving Pages before it would take Pages out of the file.
  static const TClassInfo info = rtl::ClassBuilder<TOptionsSample>("TOptionsSample", &TOwnerElement::StaticClass(), "Tests")
      .field("LastIndex", &TOptionsSample::LastIndex)
      .field("Folder", &TOptionsSample::Folder)
      .field("Pages", &TOptionsSample::Pages);
  return info;
}

TEST_F(MainToolTest, OptionsAfterLastIndexGoToTheOptionsFile) {
  // Silvarex itself has no options element: nothing is read or written.
  tool->WriteOptions();
  SetRunningProgram(home.Path() + "silvarex");
  // The options file takes the running program's path with .INI added, so the program name is set
  // before anything is written.
  EXPECT_EQ(tool->GetOptionsFileName(), home.Path() + "silvarex.INI");
  EXPECT_FALSE(rtl::FileExists(tool->GetOptionsFileName()));

  auto* other = new TOptionsMainTool;  // a second world of its own
  // Creating the second tool makes its world the current one. The pointer is taken now because it
  // is needed to delete that world at the end.
  TWorld* otherWorld = TWorld::Current();
  other->options.Pages = 5;
  other->options.LastIndex = 9;
  other->WriteOptions();
  std::string ini = home.Read("silvarex.INI");
  EXPECT_NE(ini.find("[Options]"), std::string::npos);
  EXPECT_NE(ini.find("Pages=5"), std::string::npos);
  EXPECT_EQ(ini.find("LastIndex"), std::string::npos);
  // Memory is set to 1 while the file holds 5, so the 5 found after reading can have come from
  // nowhere but the file.
  other->options.Pages = 1;
  other->ReadOptions();
  EXPECT_EQ(other->options.Pages, 5);
  // A parameter naming an existing .ini file is the options file.
  home.Write("jine.ini", "[Options]\r\nPages=8\r\n");
  // The file named as argument wins over the program's own: Pages becomes 8, although silvarex.INI
  // still holds 5.
  SetProgramArguments({home.File("jine.ini")});
  other->ReadOptions();
  EXPECT_EQ(other->options.Pages, 8);
  SetProgramArguments({});
  SetRunningProgram("");
  delete otherWorld;
  // The second world is gone by now, so the fixture's world installs its application hooks again
  // for the rest of the run.
  world->InstallApplicationHooks();
}

TEST_F(MainToolTest, ProtocolLinesShareOneWindow) {
  tool->PostTextMessage(8, "první", nullptr);
  tool->PostTextMessage(8, "druhá", nullptr);
  Application().ProcessMessages();
  ASSERT_NE(tool->GetProtocol(), nullptr);
  EXPECT_EQ(ProtocolLines(), (Lines{"první", "druhá"}));
  // A line arriving shows the window.
  ASSERT_NE(tool->GetProtocol()->Form(), nullptr);
  EXPECT_TRUE(tool->GetProtocol()->Form()->Visible());
  int windows = 0;
  // Counts protocol windows among all open forms; two lines posted before the messages were
  // handled still give one.
  for (TForm* f : ui::Forms()) windows += f->Is<TStdtxtForm>() ? 1 : 0;
  EXPECT_EQ(windows, 1);

  // The device reporting its end is forgotten (the window stays the user's).
  TMemoFormDevice* device = tool->GetProtocol();
  // Message 3 with the device as sender makes the tool drop its pointer without freeing anything,
  // which is why the test deletes device and form itself.
  TNerionMessage gone(3, device, tool, nullptr);
  Deliver(gone);
  EXPECT_EQ(tool->GetProtocol(), nullptr);
  // The form is fetched before the device is deleted, because afterwards there is no device left
  // to ask for it.
  TStdtxtForm* form = device->Form();
  delete device;
  delete form;
}

TEST_F(MainToolTest, NoProtocolDropsEvenErrorLines) {
  tool->NoProtocol = true;
  tool->PostTextMessage(8, "Chyba", nullptr);
  Application().ProcessMessages();
  EXPECT_EQ(tool->GetProtocol(), nullptr);
}

TEST_F(MainToolTest, ProgressGoesToTheHandlerWithItsArguments) {
  struct Call {
    TElement* sender;
    int32_t code, progress, max, min;
    std::string process, text;
    // The defaulted comparison covers every member, the sender's address included, so the two call
    // lists can be compared as a whole and in order.
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  // The handler receives progress, maximum and minimum in that order, so the message below arrives
  // as 5, 50, 1.
  tool->OnProgress = [&](TElement* s, int32_t c, int32_t p, int32_t mx, int32_t mn, const std::string& n,
                         const std::string& t) { calls.push_back({s, c, p, mx, mn, n, t}); };
  TTool sender;
  std::vector<Call> expected;
  for (int code : {10, 11, 12}) {
    TProgressMessage m(code, &sender, tool, nullptr);
    m.Progress = 5;
    m.MaxProgress = 50;
    m.MinProgress = 1;
    m.ProcessName = "Výpočet";
    EXPECT_TRUE(Deliver(m)) << code;
    expected.push_back({&sender, code, 5, 50, 1, "Výpočet", ""});
  }
  TProgressMessage end(13, &sender, tool, nullptr);
  // The 9 set here does not reach the handler: for code 13 it gets the sender and the code, with
  // zeros and empty texts for the rest.
  end.Progress = 9;
  EXPECT_TRUE(Deliver(end));
  expected.push_back({&sender, 13, 0, 0, 0, "", ""});
  TNerionTextMessage text(14, &sender, tool, nullptr);
  text.Text = "Oddělení 3";
  EXPECT_TRUE(Deliver(text));
  expected.push_back({&sender, 14, 0, 0, 0, "", "Oddělení 3"});
  EXPECT_EQ(calls, expected);
  // With a handler set, the tool creates no monitor of its own.
  EXPECT_EQ(tool->GetProgressMonitor(), nullptr);
}

TEST_F(MainToolTest, WithoutAHandlerOneProgressMonitorServes) {
  TTool a, b;
  for (TTool* sender : {&a, &b}) {
    TProgressMessage m(10, sender, tool, nullptr);
    m.ProcessName = "Načítání";
    Deliver(m);
  }
  TProgressMonitor* monitor = tool->GetProgressMonitor();
  ASSERT_NE(monitor, nullptr);
  // Two senders report, yet the tool holds a single monitor, which keeps a separate entry for each
  // of them.
  EXPECT_EQ(tool->ToolCount(), 1);
  EXPECT_EQ(tool->GetTool(0), monitor);
  EXPECT_NE(monitor->MonitorOf(&a), nullptr);
  EXPECT_NE(monitor->MonitorOf(&b), nullptr);
}

TEST_F(MainToolTest, TheQuitQuestionEndsTheProgramOnlyOnYes) {
  struct Case {
    int answer;
    bool terminated;
  };
  for (Case c : {Case{rtl::IDNO, false}, Case{rtl::IDCANCEL, false}, Case{rtl::IDYES, true}}) {
    // The flag is cleared before each answer, so what is read afterwards belongs to this round
    // alone.
    Application().ResetTerminated();
    rtl::test::Responder().Expect(c.answer, "Opravdu ukončit aplikaci ?");
    tool->PostMessageTo(2, tool, nullptr);
    Application().ProcessMessages();
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    EXPECT_EQ(Application().Terminated(), c.terminated) << c.answer;
    ASSERT_FALSE(rtl::test::Responder().Requests.empty());
    EXPECT_EQ(rtl::test::Responder().Requests.back().Buttons,
              (std::vector<int>{rtl::IDYES, rtl::IDNO, rtl::IDCANCEL}));
  }
}

TEST_F(MainToolTest, StatoraIsStartedBesideTheProgram) {
  std::string folder = home.Path() + "les";
  std::filesystem::create_directories(folder);
  SetRunningProgram(folder + "/silvarex");
  std::string program, commandLine, current;
  // The replacement starter launches nothing. It records the working directory at the moment of
  // the call, since that is part of what the launched program would see.
  rtl::SetProcessStarter([&](const std::string& p, const std::string& c) {
    program = p;
    commandLine = c;
    current = std::filesystem::current_path().string();
    return int64_t{0};  // the sibling is absent: nothing is shown
  });
  auto before = std::filesystem::current_path();
  tool->PostMessageTo(32, tool, nullptr);
  Application().ProcessMessages();
  // The launch moves the whole process into the program's folder, so the earlier directory is
  // restored before later tests use relative paths.
  std::filesystem::current_path(before);
  rtl::SetProcessStarter(nullptr);
  SetRunningProgram("");
  EXPECT_EQ(program, "Statora.exe");
  EXPECT_EQ(commandLine, "Statora.exe \"" + folder + "/silvarex\" \"1\"");
  // The canonical form is compared because the system reports the working directory with symbolic
  // links resolved, while the temporary path may contain one.
  EXPECT_EQ(std::filesystem::path(current), std::filesystem::canonical(folder));
  EXPECT_EQ(LaunchProgram("x.exe", ""), 0);  // no argument: an empty command line
}

TEST_F(MainToolTest, RequestsOpenTheDeveloperWindows) {
  auto* element = new TOwnerEntity;
  element->SetName("prvek");
  world->GetObjectModel()->SetNextElement(element);

  TNerionMessage properties(63, nullptr, tool, element);
  EXPECT_TRUE(Deliver(properties));
  ASSERT_EQ(tool->ToolCount(), 1);
  auto* editor = dynamic_cast<TObjectPropertyEditor*>(tool->GetTool(0));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->GetForm()->Visible());

  TNerionMessage explore(39, nullptr, tool, element);
  Deliver(explore);
  TNerionMessage owners(40, nullptr, tool, element);
  Deliver(owners);
  ASSERT_EQ(tool->ToolCount(), 3);
  auto* plain = dynamic_cast<TExplorer*>(tool->GetTool(1));
  auto* upward = dynamic_cast<TExplorer*>(tool->GetTool(2));
  ASSERT_TRUE(plain && upward);
  // Messages 39 and 40 both open an explorer; they differ in ShowOwners and in the caption.
  EXPECT_FALSE(plain->ShowOwners);
  EXPECT_EQ(plain->GetCaption(), "Prohlížeč modelu");
  EXPECT_TRUE(upward->ShowOwners);
  EXPECT_EQ(upward->GetCaption(), "Model vlastníků");

  // The workbench opens only once its window is installed.
  TNerionMessage oil(87, nullptr, tool, element);
  // Without a factory the message opens nothing. The same message is delivered again once one is
  // installed, and then the element reaches it.
  Deliver(oil);
  TElement* opened = nullptr;
  TMainTool::SetOilDialogFactory([&](TElement* data) { opened = data; });
  Deliver(oil);
  // The factory belongs to the class and holds a reference to the local variable, so it must be
  // removed before the test returns.
  TMainTool::SetOilDialogFactory(nullptr);
  EXPECT_EQ(opened, element);

  // Closing the explorer window ends its tool; the main tool frees it.
  plain->GetForm()->Close();
  Application().ProcessMessages();  // the finish request
  Application().ProcessMessages();  // the report to the main tool
  // Three tools less the closed explorer: the property editor and the explorer of owners remain.
  EXPECT_EQ(tool->ToolCount(), 2);
}

// The protocol, the model explorer and the script workbench stay above
// Silvarex's main window, also for the window system: each is a window of a
// kind it keeps above the window it is transient for (a plain window carries
// no such link), keeps its sizeable frame, and shown it is transient for the
// main window.
TEST_F(MainToolTest, TheWindowsThatStayOnTopAreTransientForTheMainWindow) {
  TObject* const savedMain = Application().MainForm;
  TMainForm main;
  main.OnShow = nullptr;  // the empty window, without the start-up
  // Set before the other windows are shown, because each of them takes the application's main form
  // as its transient parent when it appears.
  Application().MainForm = &main;
  main.Show();
  Application().ProcessMessages();

  tool->PostTextMessage(8, "řádek protokolu", nullptr);
  Application().ProcessMessages();
  ASSERT_NE(tool->GetProtocol(), nullptr);
  TNerionMessage explore(39, nullptr, tool, world);
  Deliver(explore);
  // The explorer was just added, so it is the last of the tool's tools.
  auto* explorer = dynamic_cast<TExplorer*>(tool->GetTool(tool->ToolCount() - 1));
  ASSERT_NE(explorer, nullptr);
  TCommandLineDlg* workbench = OpenCommandLineDlg(world);
  Application().ProcessMessages();

  const struct {
    const char* name;
    TForm* window;
  } windows[] = {{"protocol", tool->GetProtocol()->Form()}, {"explorer", explorer->GetForm()}, {"workbench", workbench}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(w.window->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_TRUE(ui::test::KeptAboveItsParent(w.window));
    EXPECT_EQ(w.window->BorderStyle(), TFormBorderStyle::bsSizeable);
    EXPECT_TRUE(ui::test::ResizableByUser(w.window));
    EXPECT_TRUE(w.window->Visible());
    EXPECT_EQ(ui::test::TransientParent(w.window), &main);
  }
  delete workbench;
  // The main window here is a local object; the saved pointer goes back before it is destroyed, so
  // the application is not left pointing at it.
  Application().MainForm = savedMain;
}

TEST(SilvarexProgram, StartsHeadlessAndKeepsRunning) {
  rtl::test::TempDir runtime;
  // timeout ends the program after five seconds and then returns 124. A program that stops
  // earlier, by a crash or a normal exit, gives its own code instead. The offscreen platform lets
  // it start without a display.
  std::string out = rtl::test::RunCapture("cd " + runtime.Path() + " && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" +
                                          runtime.Path() + " ASAN_OPTIONS=detect_leaks=0 timeout -s TERM 5 " +
                                          SX_SILVAREX + "; echo rc=$?");
  // Still running when the time was up: the start went through to the message loop.
  EXPECT_NE(out.find("rc=124"), std::string::npos) << out;
}

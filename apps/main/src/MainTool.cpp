/*
 * Runs the application's start and answers the numbered messages that reach its main tool. Execute
 * makes the main form, then loads plug-ins and cursors. HandleMessage in TMainTool passes a
 * message to TOldMainTool first, which in turn asks TTechnology, and a level acts only while the
 * message is still unhandled. The protocol window and progress monitor are made on first need and
 * remembered by reference number, not by pointer. Program path, arguments and the oil dialog
 * factory are kept in file-level variables that the setters fill.
 */
#include "silvarex/MainTool.h"

#include <filesystem>

#include "framework/MemoFormDevice.h"
#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/ProgressMonitor.h"
#include "framework/PropertyAccess.h"
#include "framework/SystemRegister.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Process.h"
#include "rtl/Text.h"
#include "silvarex/Explorer.h"
#include "silvarex/InstanceProperties.h"
#include "silvarex/MainForm.h"
#include "silvarex/NerionEvents.h"
#include "silvarex/ObjectPropertyEditor.h"
#include "silvarex/WatchForm.h"

namespace {

std::string g_runningProgram;
std::vector<std::string> g_arguments;
std::function<void(TElement*)> g_oilDialogFactory;

}  // namespace

// A path given through SetRunningProgram wins; while none is set, the path comes from rtl.
std::string RunningProgram() { return g_runningProgram.empty() ? rtl::RunningProgramPath() : g_runningProgram; }
void SetRunningProgram(std::string path) { g_runningProgram = std::move(path); }
void SetProgramArguments(std::vector<std::string> arguments) { g_arguments = std::move(arguments); }

// ---------------------------------------------------------------- TOldMainTool

const TClassInfo& TOldMainTool::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TOldMainTool>("TOldMainTool", &TTechnology::StaticClass(), "MainTool")
      .read("Protocol", &TOldMainTool::GetProtocol)
      .field("NoProtocol", &TOldMainTool::NoProtocol)
      .field("On_Progress_Event", &TOldMainTool::On_Progress_Event)
      .field("On_SelectDirectory_Event", &TOldMainTool::On_SelectDirectory_Event)
      .field("On_SelectFile_Event", &TOldMainTool::On_SelectFile_Event);
  return info;
}

// The new world learns its main tool before the application hooks are installed, so keep this
// order.
TOldMainTool::TOldMainTool() {
  auto* world = new TWCSWorld;
  world->SetMainTool(this);
  world->InstallApplicationHooks();
}

TOldMainTool::~TOldMainTool() = default;

// The number is looked up again on each call, and the cast gives null when it does not lead to a
// memo device. Callers must therefore test the result.
TMemoFormDevice* TOldMainTool::GetProtocol() {
  return dynamic_cast<TMemoFormDevice*>(TObject::FromRefNumber(protocol_));
}

TProgressMonitor* TOldMainTool::GetProgressMonitor() {
  return dynamic_cast<TProgressMonitor*>(TObject::FromRefNumber(monitor_));
}

// A relative name is put behind the home folder as plain text, with no separator added; an
// absolute name comes back unchanged.
std::string TOldMainTool::ResolveHomePath(const std::string& name) {
  if (IsRelativePath(name)) return GetHomeDir() + name;
  return name;
}

std::string TOldMainTool::GetHomeDir() { return AppFolder(); }

// The base class has the first say, and a message it marks as handled goes no further. Code 3
// drops a remembered child, 8 writes a protocol line, 10 to 14 report progress, and 32 starts the
// sibling program.
void TOldMainTool::HandleMessage(TNerionMessage& message, bool& handled) {
  TTechnology::HandleMessage(message, handled);
  if (handled) return;
  switch (message.Message) {
    case 3:
      ForgetChild(message);
      break;
    case 8:
      if (auto* text = dynamic_cast<TNerionTextMessage*>(&message)) {
        WriteProtocol(*text);
      } else {
        // A code 8 message that is not a text message is replaced by one without text.
        // WriteProtocol then still makes the device but writes no line.
        TNerionTextMessage empty(8, message.Sender, message.Receiver, nullptr);
        WriteProtocol(empty);
      }
      break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
      HandleProgress(message, handled);
      break;
    case 31:
      HandleCode31(message);
      break;
    case 32:
      StartStatora();
      break;
    default:
      break;
  }
}

// Progress goes to one of two places. With OnProgress set, the callback gets the message's parts
// and the message counts as handled; otherwise a monitor tool gets the whole message and the
// handled flag with it.
void TOldMainTool::HandleProgress(TNerionMessage& message, bool& handled) {
  if (!OnProgress) {
    TProgressMonitor* monitor = GetProgressMonitor();
    if (!monitor) {
      monitor = new TProgressMonitor;
      AddTool(monitor);
      // Storing the number lets the next progress message find this monitor instead of adding
      // another.
      monitor_ = monitor->RefNumber();
    }
    monitor->HandleMessage(message, handled);
    return;
  }
  int32_t code = message.Message;
  // Codes 10 to 12 carry the numbers and the process name, 13 just the sender and code, and 14 a
  // text. A message of an unexpected class still calls back, with zeros and empty strings.
  if (code <= 12) {
    auto* p = dynamic_cast<TProgressMessage*>(&message);
    OnProgress(message.Sender, code, p ? p->Progress : 0, p ? p->MaxProgress : 0, p ? p->MinProgress : 0,
               p ? p->ProcessName : std::string(), std::string());
  } else if (code == 13) {
    OnProgress(message.Sender, code, 0, 0, 0, std::string(), std::string());
  } else {
    auto* t = dynamic_cast<TNerionTextMessage*>(&message);
    OnProgress(message.Sender, code, 0, 0, 0, std::string(), t ? t->Text : std::string());
  }
  handled = true;
}

// Zero means "no such child". Clearing the number when the protocol window or monitor is the
// sender makes the next message that needs one create a new one.
void TOldMainTool::ForgetChild(TNerionMessage& message) {
  if (!message.Sender) return;
  if (protocol_ && message.Sender->RefNumber() == protocol_) protocol_ = 0;
  else if (monitor_ && message.Sender->RefNumber() == monitor_) monitor_ = 0;
}

void TOldMainTool::WriteProtocol(TNerionTextMessage& message) {
  // With NoProtocol set, not even the device is made.
  if (NoProtocol) return;
  TMemoFormDevice* device = GetProtocol();
  if (!device) {
    device = new TMemoFormDevice;
    SetNextElement(device);
    protocol_ = device->RefNumber();
  }
  // An empty text ends here, after the device exists but before it is shown.
  if (message.Text.empty()) return;
  device->WriteLine(message.Text);
  // A line nobody sees is no report: the window shows when a line arrives,
  // without taking the keyboard from the window the user works in.
  device->SetVisible(true);
}

// Anything but Yes, so No, Cancel or a closed box, leaves the application running.
void TOldMainTool::Finish(TNerionMessage&, bool&) {
  if (rtl::MessageBox("Opravdu ukončit aplikaci ?", Application().Title, rtl::MB_YESNOCANCEL | rtl::MB_ICONQUESTION) ==
      rtl::IDYES)
    Application().Terminate();
}

// The main form is made before plug-ins and cursors are loaded. The Before and After calls mark
// fixed points in that order, so moving a step changes what is ready when they run.
void TOldMainTool::Execute() {
  BeforeCreateMainForm();
  ui::CreateForm<TMainForm>();
  AfterCreateMainForm();
  BeforeLoadPlugins();
  LoadPlugins();
  LoadCursors();
}

// The plug-in list is loaded from Plugin.QAV, hung into the world under the name PLUGIN, and then
// found again by that name. The search runs even if the file is absent or failed to load, so a
// list of that name already in the world is used too.
void TOldMainTool::LoadPlugins() {
  PostTextMessage(47, "Inicializace Plug - Ins", nullptr);
  TWorld* world = TWorld::Current();
  if (!world) return;
  std::string file = ResolveHomePath("Plugin.QAV");
  if (rtl::FileExists(file)) {
    // A failure to read the list is shown to the user and the start goes on.
    try {
      TLoad load(file);
      load.Execute();
      if (TElement* list = load.GetOutput()) {
        list->SetName("PLUGIN");
        world->SetNextElement(list);
      }
    } catch (const std::exception&) {
      rtl::ShowMessage("Chyba inicializace Plug Ins: " + file);
    }
  }
  auto* list = dynamic_cast<TStringListElement*>(world->FindByName("PLUGIN"));
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    // The name is taken as it stands in the list, without ResolveHomePath, which cursor names do
    // go through.
    std::string name = list->GetStrings(i);
    // A library that exists but does not load ends the start: the error is not caught here.
    if (rtl::FileExists(name)) rtl::LoadPackage(name);
    else PostTextMessage(8, "Plug-In file: " + name + " not found!", nullptr);
  }
}

void TOldMainTool::LoadCursors() {
  TWorld* world = TWorld::Current();
  if (!world) return;
  TStringListElement* list = world->GetSystemRegister()->GetCursors();
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    // Cursor numbers follow the list position plus one: the first entry becomes cursor 1. An entry
    // that fails is reported and still uses up its number, so later cursors keep theirs.
    std::string name = ResolveHomePath(list->GetStrings(i));
    if (!rtl::FileExists(name) || !ui::LoadCursorFromFile(i + 1, name))
      PostTextMessage(8, "Cursor file: " + name + " not found", nullptr);
  }
}

// Quotes keep an argument with spaces in one piece: program P with argument "a b" gives P "a b".
// Without an argument the command line is left empty and the program name alone is passed on.
int64_t LaunchProgram(const std::string& programName, const std::string& argument) {
  std::string commandLine = argument.empty() ? std::string() : programName + " \"" + argument + "\"";
  return rtl::StartProcess(programName, commandLine);
}

// LaunchProgram puts one pair of quotes around its argument, so the quotes inside this one split
// it in two: for a running program P the command line is Statora.exe "P" "1".
void TOldMainTool::StartStatora() {
  std::string program = RunningProgram();
  std::error_code ec;
  // The whole process moves to the program's folder, because the sibling is started by its bare
  // name. The error code variant keeps a failed change from throwing.
  std::filesystem::current_path(rtl::LocalPath(rtl::ExtractFilePath(program)), ec);
  // The sibling may be absent: a failed start shows nothing.
  LaunchProgram("Statora.exe", program + "\" \"1");
}

// The first argument that ends in .INI, in any case, and names an existing file wins. Otherwise
// the name is built from the home folder and the program's own name, so App.exe leads to App.INI.
std::string TOldMainTool::GetOptionsFileName() {
  const auto& args = g_arguments;
  for (size_t i = 0; i < args.size(); ++i)
    if (rtl::UpperCase(rtl::ExtractFileExt(args[i])) == ".INI" && rtl::FileExists(args[i])) return args[i];
  return GetHomeDir() + rtl::ChangeFileExt(rtl::ExtractFileName(RunningProgram()), ".INI");
}

namespace {

// The options element's properties that follow "LastIndex" in its class's order.
template <class F>
void ForEachOption(TElement* options, F f) {
  const auto& props = options->ClassType().Props;
  // Declaration order decides what is stored: with LastIndex at position 4 the loop starts at 5,
  // and properties before it are passed over.
  int last = options->ClassType().IndexOfProp("LastIndex");
  for (size_t i = static_cast<size_t>(last + 1); i < props.size(); ++i) f(props[i]);
}

}  // namespace

void TOldMainTool::ReadOptions() {
  TElement* options = GetOptions();
  if (!options) return;
  rtl::TIniFile ini(GetOptionsFileName());
  ForEachOption(options, [&](const TPropInfo& prop) {
    // The present value serves as the default, so an option whose key is absent from the file is
    // set to what it already had.
    std::string current = GetPropValueText(options, &prop);
    SetPropFromString(options, &prop, ini.ReadString("Options", prop.Name, current));
  });
}

// Uses the same file name rule, section and property names as ReadOptions, so what is written here
// can be read back there.
void TOldMainTool::WriteOptions() {
  TElement* options = GetOptions();
  if (!options) return;
  rtl::TIniFile ini(GetOptionsFileName());
  ForEachOption(options, [&](const TPropInfo& prop) {
    ini.WriteString("Options", prop.Name, GetPropValueText(options, &prop));
  });
}

// ---------------------------------------------------------------- TMainTool

const TClassInfo& TMainTool::StaticClass() {
  // One main tool per run: it makes the world, so scripts do not create it.
  static const TClassInfo info =
      rtl::ClassBuilder<TMainTool>("TMainTool", &TOldMainTool::StaticClass(), "MainTool").noConstructor();
  return info;
}

// The new factory replaces the earlier one; an empty one turns message 87 into a no-op.
void TMainTool::SetOilDialogFactory(std::function<void(TElement* data)> factory) {
  g_oilDialogFactory = std::move(factory);
}

// Runs for messages the older tool left unhandled. Of these four commands, 63 alone sets the
// handled flag; the others leave it false.
void TMainTool::HandleMessage(TNerionMessage& message, bool& handled) {
  TOldMainTool::HandleMessage(message, handled);
  if (handled) return;
  switch (message.Message) {
    case 39: Explore(message); break;
    case 40: ExploreOwners(message); break;
    case 63: OpenPropertyEditor(message, handled); break;
    case 87: OpenOilDialog(message); break;
    default: break;
  }
}

// A new explorer is made for each message. It is added as a tool and given its input before
// Execute runs.
void TMainTool::Explore(TNerionMessage& message) {
  auto* explorer = new TExplorer;
  AddTool(explorer);
  explorer->SetInput(message.Data);
  explorer->Execute();
}

void TMainTool::ExploreOwners(TNerionMessage& message) {
  auto* explorer = new TExplorer;
  AddTool(explorer);
  // The owners view is the same explorer with this switch, set before the input and Execute.
  explorer->ShowOwners = true;
  explorer->SetCaption("Model vlastníků");
  explorer->SetInput(message.Data);
  explorer->Execute();
}

void TMainTool::OpenPropertyEditor(TNerionMessage& message, bool& handled) {
  auto* editor = new TObjectPropertyEditor;
  AddTool(editor);
  editor->SetInput(message.Data);
  editor->Execute();
  handled = true;
}

void TMainTool::OpenOilDialog(TNerionMessage& message) {
  if (g_oilDialogFactory) g_oilDialogFactory(message.Data);
}

// ---------------------------------------------------------------- registration

void RegisterSilvarexClasses() {
  // The flag is set before the work starts, so a repeated call, even one made during registration,
  // returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterFrameworkUiClasses();
  RegisterElementClass(TDynamicProperties::StaticClass());
  RegisterElementClass(TObjectPropertyEditor::StaticClass());
  RegisterElementClass(TExplorer::StaticClass());
}

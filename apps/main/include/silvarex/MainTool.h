#pragma once
// The main tool of the main data program: it creates the world, hooks it into
// the application's message and error handling, creates the main window, loads
// the plug-ins and cursors, and answers what the other elements post to it:
// protocol lines, progress, the quit question, the sibling program and the
// developer windows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/Tools.h"

class TMemoFormDevice;
class TProgressMonitor;
class TNerionTextMessage;

// Receiver of progress messages in place of the progress monitor: the sender,
// the code (10 .. 14), the position, maximum and minimum, the process name and
// the text of a code-14 message.
using TProgressEvent = std::function<void(TElement* sender, int32_t code, int32_t progress, int32_t maxProgress,
                                          int32_t minProgress, const std::string& processName,
                                          const std::string& text)>;

class TOldMainTool : public TTechnology {
  SX_CLASS(TOldMainTool)
 public:
  // Creates the world of the run, makes this tool its main tool and installs
  // the world's message hook and error display into the application.
  TOldMainTool();
  ~TOldMainTool() override;

  TMemoFormDevice* GetProtocol();
  bool NoProtocol = false;
  // Published as method references for scripts and streams; the C++ handler
  // below is what the progress messages reach.
  rtl::MethodRef On_Progress_Event;
  rtl::MethodRef On_SelectDirectory_Event;
  rtl::MethodRef On_SelectFile_Event;
  TProgressEvent OnProgress;
  TProgressMonitor* GetProgressMonitor();

  void HandleMessage(TNerionMessage& message, bool& handled) override;
  void Execute() override;
  void Finish(TNerionMessage& message, bool& handled) override;

  virtual void ReadOptions();
  virtual void WriteOptions();
  virtual void BeforeCreateMainForm() {}
  virtual std::string GetOptionsFileName();
  virtual std::string GetHomeDir();
  virtual TElement* GetOptions() = 0;
  virtual void LoadCursors();
  virtual void LoadPlugins();
  virtual void BeforeLoadPlugins() {}
  virtual void StartStatora();
  virtual void WriteProtocol(TNerionTextMessage& message);
  virtual void ForgetChild(TNerionMessage& message);
  virtual void HandleCode31(TNerionMessage& message) {}
  virtual void AfterCreateMainForm() {}

 protected:
  // A name without a drive colon that does not start with two backslashes
  // is taken relative to the home folder.
  std::string ResolveHomePath(const std::string& name);
  void HandleProgress(TNerionMessage& message, bool& handled);

 private:
  int32_t protocol_ = 0;  // reference numbers: the windows go away on their own
  int32_t monitor_ = 0;
};

// The running program's full path; a test may place the program elsewhere
// (an empty text goes back to the real one).
std::string RunningProgram();
void SetRunningProgram(std::string path);
// The parameters the program was started with (after the program's own name).
void SetProgramArguments(std::vector<std::string> arguments);

// Starts another program: the command line is ProgramName, a blank and the
// Argument in double quotes, or empty without an Argument. Returns the process
// id, 0 when the start failed.
int64_t LaunchProgram(const std::string& programName, const std::string& argument);

class TMainTool : public TOldMainTool {
  SX_CLASS(TMainTool)
 public:
  TElement* GetOptions() override { return nullptr; }
  void HandleMessage(TNerionMessage& message, bool& handled) override;

  virtual void ExploreOwners(TNerionMessage& message);
  virtual void OpenPropertyEditor(TNerionMessage& message, bool& handled);
  virtual void OpenOilDialog(TNerionMessage& message);
  void Explore(TNerionMessage& message);

  // The script workbench comes with its own window; until it is installed,
  // code 87 opens nothing.
  static void SetOilDialogFactory(std::function<void(TElement* data)> factory);
};

// The program's own classes, registered at start so that scripts and
// streams can create them by name.
void RegisterSilvarexClasses();

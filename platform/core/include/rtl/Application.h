#pragma once
// The application object: program identity, the window-message queue of the
// main thread with its hook, the handler of unhandled errors, and the screen
// cursor. In the programs the user-interface layer pumps the queue from Qt's
// event loop; tests pump it with ProcessMessages().
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>

#include "rtl/Object.h"

constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t WM_APP = 0x8000;

// One queued window message. `Object` is an object carried by the message;
// the queue frees it after dispatch unless the hook set `ObjectTaken`.
struct TMsg {
  uint32_t Message = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  TObject* Object = nullptr;
  bool ObjectTaken = false;
};

enum TCursor : int { crDefault = 0, crArrow = -2, crHourGlass = -11 };

class TApplication : public TObject {
  SX_CLASS(TApplication)
 public:
  TApplication();
  ~TApplication() override;

  // Full path of the running program (code page 1250, native separators).
  const std::string& ExeName() const { return exeName_; }
  void SetExeName(std::string path) { exeName_ = std::move(path); }

  std::string Title;
  std::string HelpFile;
  std::string Hint;
  bool ShowHint = true;
  int32_t HintColor = static_cast<int32_t>(0x80000018);  // the system's hint background
  int32_t HintPause = 500;
  TObject* MainForm = nullptr;

  // Called for every message taken from the queue, before it is dispatched.
  std::function<void(TMsg& msg, bool& handled)> OnMessage;
  // Handler of errors that nothing else caught; without one a message box shows them.
  std::function<void(TObject* sender, const std::exception& e)> OnException;
  // Called whenever the queue has run empty in the program's loop.
  std::function<void()> OnIdle;

  // Puts a message at the end of the queue and returns at once.
  void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, TObject* object = nullptr);
  // Runs the messages queued at the time of the call, in order, once; posted
  // during the run wait for the next call. Also lets the GUI toolkit run its
  // pending events when one is attached.
  void ProcessMessages();
  size_t PendingCount() const { return queue_.size(); }
  // Number of messages posted so far: the serial of the last one posted.
  uint64_t PostedCount() const { return removed_ + queue_.size(); }
  // Dispatches the queued messages whose serial is at most `serial`, in order.
  // The toolkit's pump calls it with the serial it was woken for, so that our
  // messages and the toolkit's own events run in the order they were posted.
  void DispatchThrough(uint64_t serial);
  // Frees every queued message without dispatching it.
  void DiscardPending();

  void HandleException(TObject* sender, const std::exception& e);
  void ShowException(const std::exception& e);

  void Terminate() { terminated_ = true; if (onTerminate_) onTerminate_(); }
  bool Terminated() const { return terminated_; }
  void ResetTerminated() { terminated_ = false; }

  // Runs the program's loop until Terminate: the GUI toolkit's when attached,
  // else the queue alone until it is empty.
  void Run();

  // Attachment points of the user-interface layer.
  struct Toolkit {
    std::function<void()> processEvents;  // let the toolkit run pending events once
    std::function<void()> wake;           // a message was posted: schedule the pump
    std::function<void()> run;            // run the toolkit's event loop
    std::function<void()> quit;           // leave it
    std::function<void(int)> setCursor;   // show a screen cursor
    std::function<void()> beep;           // the system beep
  };
  void AttachToolkit(Toolkit t) { toolkit_ = std::move(t); onTerminate_ = toolkit_.quit; }
  const Toolkit& GetToolkit() const { return toolkit_; }

  // How an object carried by a message is freed when nobody took it; without
  // a disposer (no program installs one) it is deleted.
  void SetObjectDisposer(std::function<void(TObject*)> f) { disposer_ = std::move(f); }
  void DisposeObject(TObject* o);

  // The screen cursor (crHourGlass during long work).
  void SetCursor(int cursor);
  int Cursor() const { return cursor_; }

 private:
  void Dispatch(TMsg& msg);

  std::string exeName_;
  std::deque<TMsg> queue_;
  uint64_t removed_ = 0;  // messages taken off the queue (dispatched or discarded)
  bool terminated_ = false;
  Toolkit toolkit_;
  std::function<void()> onTerminate_;
  std::function<void(TObject*)> disposer_;
  int cursor_ = crDefault;
};

// The process's one application object.
TApplication& Application();

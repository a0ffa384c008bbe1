/*
 * Queues posted messages and hands them in order to OnMessage; an exception goes on to
 * OnException, or to an error box when that is unset. PostMessage appends and wakes the toolkit,
 * and Run either gives control to the toolkit's loop or drains the queue itself. removed_ counts
 * the messages taken off, so a drain can stop at a serial fixed before it began.
 */
#include "rtl/Application.h"

#include <cstdio>

#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"

const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TApplication>("TApplication", &TObject::StaticClass(), "Forms").noConstructor();
  return info;
}

TApplication::TApplication() {
  exeName_ = rtl::RunningProgramPath();
  std::string name = rtl::ExtractFileName(exeName_);
  auto dot = name.rfind('.');
  Title = dot == std::string::npos ? name : name.substr(0, dot);
}

TApplication::~TApplication() { DiscardPending(); }

void TApplication::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, TObject* object) {
  queue_.push_back(TMsg{message, wParam, lParam, object, false});
  if (toolkit_.wake) toolkit_.wake();
}

void TApplication::ProcessMessages() {
  // The snapshot is taken before the toolkit runs: whatever its events post
  // waits for the next call, as do the messages our own handlers post.
  uint64_t last = PostedCount();
  if (toolkit_.processEvents) toolkit_.processEvents();
  DispatchThrough(last);
}

// With 5 messages removed and 3 queued, serial 8 dispatches those three; one that a handler posts
// meanwhile stays queued. A nested call from a handler advances removed_ too, so the outer loop
// then stops earlier.
void TApplication::DispatchThrough(uint64_t serial) {
  while (removed_ < serial && !queue_.empty()) {
    TMsg msg = queue_.front();
    queue_.pop_front();
    ++removed_;
    Dispatch(msg);
  }
}

void TApplication::Dispatch(TMsg& msg) {
  bool handled = false;
  try {
    if (OnMessage) OnMessage(msg, handled);
  } catch (const std::exception& e) {
    HandleException(this, e);
  }
  // Also reached after a std::exception from the handler. A handler that keeps the object must set
  // ObjectTaken, or it is disposed of here.
  if (msg.Object && !msg.ObjectTaken) DisposeObject(msg.Object);
}

void TApplication::DisposeObject(TObject* o) {
  if (!o) return;
  if (disposer_) disposer_(o);
  else delete o;
}

void TApplication::DiscardPending() {
  while (!queue_.empty()) {
    TMsg msg = queue_.front();
    queue_.pop_front();
    ++removed_;
    if (msg.Object) DisposeObject(msg.Object);
  }
}

void TApplication::HandleException(TObject* sender, const std::exception& e) {
  if (OnException) {
    try {
      OnException(sender, e);
    } catch (...) {
    }
  } else {
    ShowException(e);
  }
}

void TApplication::ShowException(const std::exception& e) {
  const std::string shown = rtl::ErrorMessage(e);
  // What the box leaves out (the engine's own words, an SQL statement) goes
  // to the program's protocol, its error output.
  const auto* own = dynamic_cast<const Exception*>(&e);
  const std::string full = own ? own->Message() : e.what();
  if (full != shown) std::fprintf(stderr, "%s\n", rtl::Cp1250ToUtf8(full).c_str());
  rtl::MessageBox(shown, Title, rtl::MB_OK | rtl::MB_ICONERROR);
}

void TApplication::Run() {
  if (toolkit_.run) {
    toolkit_.run();
    return;
  }
  while (!terminated_ && !queue_.empty()) {
    ProcessMessages();
    // OnIdle may post further messages and so keep the loop going; otherwise Run returns here.
    if (queue_.empty() && OnIdle) OnIdle();
  }
}

void TApplication::SetCursor(int cursor) {
  cursor_ = cursor;
  if (toolkit_.setCursor) toolkit_.setCursor(cursor);
}

TApplication& Application() {
  static TApplication* app = new TApplication;  // lives for the whole process
  return *app;
}

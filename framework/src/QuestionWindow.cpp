/*
 * Turns a question of three text lines into a dialog request and maps the chosen button back to an
 * answer. Callers get the window through a replaceable pointer, with a built-in object as
 * fallback.
 */
#include "framework/QuestionWindow.h"

#include "rtl/Dialogs.h"

namespace {
TQuestionWindow g_defaultQuestionWindow;
TQuestionWindow* g_questionWindow = nullptr;
}  // namespace

// The window is not owned and must stay alive while set; null brings back the default.
void SetQuestionWindow(TQuestionWindow* window) { g_questionWindow = window; }
TQuestionWindow& QuestionWindow() { return g_questionWindow ? *g_questionWindow : g_defaultQuestionWindow; }

TQuestionAnswer TQuestionWindow::Ask(const TQuestionRequest& q) {
  rtl::DialogRequest request;
  request.kind = rtl::DialogRequest::Kind::Question3;
  request.Caption = q.Caption;
  for (int i = 0; i < 3; ++i) request.Lines[i] = q.Lines[i];
  request.Text = q.Lines[0] + "\n" + q.Lines[1] + "\n" + q.Lines[2];
  request.Icon = rtl::DialogIcon::Question;
  // Buttons and ButtonCaptions match by index, so each addition must go to both.
  request.Buttons = {rtl::mrYes, rtl::mrNo};
  request.ButtonCaptions = {q.YesCaption, q.NoCaption};
  if (q.YesToAllVisible) {
    request.Buttons.push_back(rtl::mrYesToAll);
    request.ButtonCaptions.push_back(q.YesToAllCaption);
  }
  if (q.NoToAllVisible) {
    request.Buttons.push_back(rtl::mrNoToAll);
    request.ButtonCaptions.push_back(q.NoToAllCaption);
  }
  request.DefaultResult = q.YesFocused ? rtl::mrYes : rtl::mrNo;
  switch (rtl::UserInteraction().Ask(request)) {
    case rtl::mrYes: return TQuestionAnswer::Yes;
    case rtl::mrYesToAll: return TQuestionAnswer::YesToAll;
    case rtl::mrNoToAll: return TQuestionAnswer::NoToAll;
    // Every result not listed above counts as No.
    default: return TQuestionAnswer::No;
  }
}

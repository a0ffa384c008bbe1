/*
 * Builds a DialogRequest for each message or question and passes it to the installed responder, or
 * to a batch one that prints to the error output and answers at once. The message and question
 * functions all end in UserInteraction().Ask, so SetUserInteraction changes how every one of them
 * is answered. The scripted responder plays back a queue of expected answers, each checked against
 * the text of the request.
 */
#include "rtl/Dialogs.h"

#include <algorithm>
#include <cstdio>

#include "rtl/Application.h"
#include "rtl/CodePage.h"

namespace rtl {
namespace {

TBatchInteraction& Batch() {
  static TBatchInteraction batch;
  return batch;
}

TUserInteraction* g_service = nullptr;

bool Has(const std::vector<int>& v, int r) { return std::find(v.begin(), v.end(), r) != v.end(); }

}  // namespace

// Only the pointer is kept: the service must live as long as it is installed, and null brings the
// batch responder back.
void SetUserInteraction(TUserInteraction* service) { g_service = service; }

TUserInteraction& UserInteraction() { return g_service ? *g_service : Batch(); }

int TBatchInteraction::Ask(const DialogRequest& r) {
  std::string line = r.Caption.empty() ? r.Text : r.Caption + ": " + r.Text;
  std::fprintf(stderr, "%s\n", Cp1250ToUtf8(line).c_str());
  // A default that is not among the buttons gives way to the first button, and a request without
  // buttons is answered mrOk.
  if (Has(r.Buttons, r.DefaultResult)) return r.DefaultResult;
  return r.Buttons.empty() ? mrOk : r.Buttons.front();
}

// Nobody is there to fill in an answer, so the request counts as cancelled and the answer stays
// untouched.
int TBatchInteraction::AskFor(const DialogRequest& r, DialogAnswer&) {
  std::fprintf(stderr, "%s\n", Cp1250ToUtf8(r.Text).c_str());
  return mrCancel;
}

void TScriptedResponder::Expect(int result, std::string textPart) {
  expected_.push_back({result, std::move(textPart), {}});
}

void TScriptedResponder::Expect(int result, std::string textPart, DialogAnswer answer) {
  expected_.push_back({result, std::move(textPart), std::move(answer)});
}

// The match is worked out before Ask, because Ask pops the front expectation. On a mismatch the
// answer stays untouched and the result is mrCancel, whatever the request's default.
int TScriptedResponder::AskFor(const DialogRequest& r, DialogAnswer& answer) {
  bool matches = !expected_.empty() && r.Text.find(expected_.front().part) != std::string::npos;
  if (matches) answer = expected_.front().answer;
  int result = Ask(r);
  return matches ? result : mrCancel;
}

// A call uses up one expectation even when it does not match. With "Save" and "Quit" expected, a
// text holding neither returns its default, and the next request is held against "Quit".
int TScriptedResponder::Ask(const DialogRequest& r) {
  Shown.push_back(r.Text);
  Requests.push_back(r);
  if (expected_.empty() || r.Text.find(expected_.front().part) == std::string::npos) {
    if (OnUnexpected) OnUnexpected(r.Text);
    if (!expected_.empty()) expected_.pop_front();
    return r.DefaultResult;
  }
  int result = expected_.front().result;
  expected_.pop_front();
  return result;
}

namespace {

std::vector<int> ButtonsOfFlags(uint32_t flags) {
  // The low four bits form one number that selects a button set; they are not separate flags.
  // IconOfFlags reads the next four bits the same way.
  switch (flags & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

DialogIcon IconOfFlags(uint32_t flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR: return DialogIcon::Error;
    case MB_ICONQUESTION: return DialogIcon::Question;
    case MB_ICONWARNING: return DialogIcon::Warning;
    case MB_ICONINFORMATION: return DialogIcon::Information;
    default: return DialogIcon::None;
  }
}

}  // namespace

void ShowMessage(const std::string& text) {
  DialogRequest r;
  r.Caption = Application().Title;
  r.Text = text;
  r.Buttons = {mrOk};
  UserInteraction().Ask(r);
}

int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  DialogRequest r;
  r.Caption = caption;
  r.Text = text;
  r.Icon = IconOfFlags(flags);
  r.Buttons = ButtonsOfFlags(flags);
  // An index past the last button is cut back: MB_DEFBUTTON3 with MB_OKCANCEL gives min(2, 1) = 1,
  // so IDCANCEL is the default.
  size_t def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  r.DefaultResult = r.Buttons[std::min(def, r.Buttons.size() - 1)];
  return UserInteraction().Ask(r);
}

int MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons) {
  DialogRequest r;
  r.Text = text;
  switch (type) {
    case MsgDlgType::Warning: r.Caption = Utf8ToCp1250("Varování"); r.Icon = DialogIcon::Warning; break;
    case MsgDlgType::Error: r.Caption = "Chyba"; r.Icon = DialogIcon::Error; break;
    case MsgDlgType::Information: r.Caption = "Informace"; r.Icon = DialogIcon::Information; break;
    case MsgDlgType::Confirmation: r.Caption = Utf8ToCp1250("Potvrzení"); r.Icon = DialogIcon::Question; break;
    case MsgDlgType::Custom: r.Caption = Application().Title; break;
  }
  static const std::pair<MsgDlgButton, int> order[] = {
      {mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}, {mbAbort, mrAbort},
      {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll}, {mbNoToAll, mrNoToAll},
      {mbYesToAll, mrYesToAll}};
  // Buttons are listed in the table's order. When neither mrOk nor mrYes is present, the first one
  // becomes the default: mbNo with mbCancel defaults to mrNo.
  for (auto [b, res] : order)
    if (buttons & b) r.Buttons.push_back(res);
  if (r.Buttons.empty()) r.Buttons.push_back(mrOk);
  r.DefaultResult = Has(r.Buttons, mrOk) ? mrOk : Has(r.Buttons, mrYes) ? mrYes : r.Buttons.front();
  return UserInteraction().Ask(r);
}

DialogRequest YesNoRequest(const std::string& caption, const std::string& text) {
  DialogRequest r;
  r.kind = DialogRequest::Kind::YesNo;
  r.Caption = caption;
  r.Text = text;
  r.Icon = DialogIcon::Question;
  r.Buttons = {mrYes, mrNo};
  r.DefaultResult = mrYes;
  return r;
}

bool AskYesNo(const std::string& text) { return UserInteraction().Ask(YesNoRequest(Application().Title, text)) == mrYes; }

int AskQuestion3(const std::string& caption, const std::string& line1, const std::string& line2,
                 const std::string& line3, bool allButtons) {
  DialogRequest r;
  r.kind = DialogRequest::Kind::Question3;
  r.Caption = caption;
  r.Lines[0] = line1;
  r.Lines[1] = line2;
  r.Lines[2] = line3;
  r.Text = line1 + "\r\n" + line2 + "\r\n" + line3;
  r.Icon = DialogIcon::Question;
  r.Buttons = allButtons ? std::vector<int>{mrYes, mrNo, mrYesToAll, mrNoToAll} : std::vector<int>{mrYes, mrNo};
  r.DefaultResult = mrYes;
  int res = UserInteraction().Ask(r);
  // A result that was not offered counts as no: mrYesToAll is turned into mrNo when only two
  // buttons were shown.
  return Has(r.Buttons, res) ? res : mrNo;
}

}  // namespace rtl

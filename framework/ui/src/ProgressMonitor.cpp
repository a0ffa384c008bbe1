/*
 * Turns progress messages into gauge windows. TProgressMonitor::HandleMessage adds a
 * TProcessMonitor to its tools on code 10 and frees it on code 13; for codes 11 to 14 MonitorOf
 * looks up the monitor by the sender of the message. A TProcessMonitor owns one small window and
 * passes values straight into its labels and gauge. The tool list is the record of what is shown,
 * and Arrange derives the stacking from it, so a sender has to start with code 10 before its other
 * codes have any effect.
 */
#include "framework/ProgressMonitor.h"

#include <algorithm>

#include "rtl/Application.h"
#include "ui/FormTable.h"

namespace {
// The process windows are 88 high, which leaves 17 free in each slot: the third one starts at 210,
// and three need a client height of 315.
constexpr int kProcessSlot = 105;  // client height of the monitor window per process
}

// ---------------------------------------------------------------- windows

const TClassInfo& TProgressMonitorForm::StaticClass() {
  return rtl::PlainClassInfo<TProgressMonitorForm>("TProgressMonitorForm", TForm::StaticClass(), "Progress");
}

TProgressMonitorForm::TProgressMonitorForm(TComponent* owner) : TForm(owner) {
  SetCaption("Progress");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  // Without border icons the title bar has no close box; HandleMessage hides the window when the
  // last process ends.
  SetBorderIcons(0);
  SetFormStyle(TFormStyle::fsStayOnTop);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(386);
  SetClientHeight(kProcessSlot);
}

const TClassInfo& TProcessMonitorForm::StaticClass() {
  return rtl::PlainClassInfo<TProcessMonitorForm>("TProcessMonitorForm", TForm::StaticClass(), "Progress");
}

TProcessMonitorForm::TProcessMonitorForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetBorderIcons(0);
  // The height must stay below kProcessSlot, or the stacked windows would overlap.
  SetBounds(0, 0, 386, 88);
  BuildControls(*this, {
      {&TPanel::StaticClass, "pnlObrazek", "", 4, 4, 50, 50, ""},
      {&TLabel::StaticClass, "l_ProcessName", "", 60, 4, 322, 16, "Process"},
      {&TLabel::StaticClass, "l_Text", "", 60, 24, 322, 30, "..."},
      {&TGauge::StaticClass, "Gauge", "", 0, 74, 386, 14, nullptr, TAlign::alBottom},
  });
  // These lookups need BuildControls to have run and go by the names in its table, so a control is
  // renamed in both places.
  l_ProcessName = &ControlByName<TLabel>(*this, "l_ProcessName");
  l_Text = &ControlByName<TLabel>(*this, "l_Text");
  Gauge = &ControlByName<TGauge>(*this, "Gauge");
  l_ProcessName->Font().SetStyle(fsBold);
  l_ProcessName->SetWordWrap(true);
  l_Text->SetWordWrap(true);
  Gauge->ForeColor = clSkyBlue;
  // A close is refused until ~TProcessMonitor raises MayClose, because the monitor uses its window
  // without checking that it still exists.
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = MayClose; };
}

// ---------------------------------------------------------------- TProcessMonitor

const TClassInfo& TProcessMonitor::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TProcessMonitor>("TProcessMonitor", &TTool::StaticClass(), "Progress")
          .prop("Process", &TProcessMonitor::GetProcess, &TProcessMonitor::SetProcess)
          .prop("ProcessName", &TProcessMonitor::GetProcessName, &TProcessMonitor::SetProcessName)
          .prop("Text", &TProcessMonitor::GetText, &TProcessMonitor::SetText)
          .prop("MinProgress", &TProcessMonitor::GetMinProgress, &TProcessMonitor::SetMinProgress)
          .prop("MaxProgress", &TProcessMonitor::GetMaxProgress, &TProcessMonitor::SetMaxProgress)
          .prop("Progress", &TProcessMonitor::GetProgress, &TProcessMonitor::SetProgress);
  return info;
}

TProcessMonitor::TProcessMonitor() { form_ = new TProcessMonitorForm(nullptr); }

// MayClose goes up before the window is closed, as the close query answers no while it is down.
// The window was made without an owner, so the monitor deletes it itself.
TProcessMonitor::~TProcessMonitor() {
  form_->MayClose = true;
  form_->CloseWithoutHandlers();
  delete form_;
}

// The monitor keeps no copy of these values: the labels and the gauge are the store, and a read
// gives what the window shows.
std::string TProcessMonitor::GetProcessName() const { return form_->l_ProcessName->Caption(); }
void TProcessMonitor::SetProcessName(const std::string& text) { form_->l_ProcessName->SetCaption(text); }
std::string TProcessMonitor::GetText() const { return form_->l_Text->Caption(); }
void TProcessMonitor::SetText(const std::string& text) { form_->l_Text->SetCaption(text); }
int32_t TProcessMonitor::GetMinProgress() const { return form_->Gauge->MinValue(); }
void TProcessMonitor::SetMinProgress(int32_t v) { form_->Gauge->SetMinValue(v); }
int32_t TProcessMonitor::GetMaxProgress() const { return form_->Gauge->MaxValue(); }
void TProcessMonitor::SetMaxProgress(int32_t v) { form_->Gauge->SetMaxValue(v); }
int32_t TProcessMonitor::GetProgress() const { return form_->Gauge->Progress(); }
void TProcessMonitor::SetProgress(int32_t v) { form_->Gauge->SetProgress(v); }

// ---------------------------------------------------------------- TProgressMonitor

const TClassInfo& TProgressMonitor::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TProgressMonitor>("TProgressMonitor", &TTechnology::StaticClass(), "Progress");
  return info;
}

TProgressMonitor::TProgressMonitor() { form_ = new TProgressMonitorForm(nullptr); }

// The loop ends because FreeTool shortens the tool list each time. The monitor window has no owner
// either and is deleted by hand.
TProgressMonitor::~TProgressMonitor() {
  // The process windows sit in the monitor window: free them first.
  if (TTools* tools = ToolsIfAny())
    while (tools->GetCount() > 0) FreeTool(static_cast<TTool*>(tools->GetElement(tools->GetCount() - 1)));
  delete form_;
}

// Compares live elements, not reference numbers. The early return keeps a null sender from
// matching a monitor whose process reads as null. If two monitors had the same sender, the first
// in tool order would be found.
TProcessMonitor* TProgressMonitor::MonitorOf(TElement* sender) {
  if (!sender) return nullptr;
  for (int i = 0, n = ToolCount(); i < n; ++i)
    if (auto* pm = dynamic_cast<TProcessMonitor*>(GetTool(i)); pm && pm->GetProcess() == sender) return pm;
  return nullptr;
}

// The process windows stacked from the top of the monitor window, in order of arrival.
void TProgressMonitor::Arrange() {
  // The slot is the index in the tool list, so a gap closes by itself: when the first of three
  // processes ends, the second moves from 105 to 0 and the client height drops from 315 to 210.
  int n = ToolCount();
  form_->SetClientHeight(kProcessSlot * n);
  for (int i = 0; i < n; ++i)
    if (auto* pm = dynamic_cast<TProcessMonitor*>(GetTool(i)))
      pm->Form()->SetBounds(0, i * kProcessSlot, pm->Form()->Width(), pm->Form()->Height());
}

// The base class sees the message first and may claim it. The early returns leave handled false: a
// code 10 that is no TProgressMessage, a code 11 to 14 from an unknown sender, and codes not
// listed here.
void TProgressMonitor::HandleMessage(TNerionMessage& message, bool& handled) {
  TTechnology::HandleMessage(message, handled);
  if (handled) return;
  // Null for a message of another type, so the branches check it before they read its fields; code
  // 14 casts to TNerionTextMessage instead.
  auto* progress = dynamic_cast<TProgressMessage*>(&message);
  // Messages of a sender without a process window change nothing.
  if (message.Message >= 11 && message.Message <= 14 && !MonitorOf(message.Sender)) return;
  switch (message.Message) {
    case 10: {
      if (!progress) return;
      auto* pm = new TProcessMonitor;
      AddTool(pm);
      TProcessMonitorForm* window = pm->Form();
      // The parent is set before Arrange, whose positions count from the top of the monitor
      // window.
      window->SetParent(form_);
      Arrange();
      if (!form_->Visible()) form_->Show();
      Application().ProcessMessages();
      // A range of 0 to 0 means the length is unknown, so only the name and the text show; 0 to
      // 100 shows the gauge.
      window->Gauge->SetVisible(!(progress->MinProgress == 0 && progress->MaxProgress == 0));
      window->Show();
      Application().ProcessMessages();
      // Ties the monitor to its sender. Until here its reference number is 0, so MonitorOf does
      // not find it for messages that the ProcessMessages calls above let in.
      pm->SetProcess(message.Sender);
      pm->SetProcessName(progress->ProcessName);
      pm->SetMinProgress(progress->MinProgress);
      pm->SetMaxProgress(progress->MaxProgress);
      pm->SetProgress(progress->MinProgress);
      break;
    }
    case 11:
      if (TProcessMonitor* pm = MonitorOf(message.Sender); pm && progress) pm->SetProgress(progress->Progress);
      break;
    case 12:
      if (TProcessMonitor* pm = MonitorOf(message.Sender); pm && progress) {
        // A negative maximum counts as 0 and hides the gauge; a later positive one brings it back,
        // even if code 10 had hidden it.
        int32_t max = std::max(progress->MaxProgress, 0);
        pm->SetMaxProgress(max);
        pm->Form()->Gauge->SetVisible(max > 0);
      }
      break;
    case 13:
      if (TProcessMonitor* pm = MonitorOf(message.Sender)) {
        // Deletes pm and its window, so what follows goes by ToolCount alone.
        FreeTool(pm);
        if (ToolCount() > 0) {
          Arrange();
        } else {
          form_->Hide();
          // The owners are told with code 3 and pending messages run before the monitor posts code
          // 2 to itself.
          PostToOwners(3, nullptr);
          Application().ProcessMessages();
          PostMessageTo(2, this, nullptr);
        }
      }
      break;
    case 14:
      if (TProcessMonitor* pm = MonitorOf(message.Sender))
        if (auto* text = dynamic_cast<TNerionTextMessage*>(&message)) pm->SetText(text->Text);
      break;
    default:
      return;
  }
  handled = true;
}

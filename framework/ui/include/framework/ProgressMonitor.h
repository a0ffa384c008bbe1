#pragma once
// The progress monitor turns the progress messages of tools (codes 10 to 14)
// into windows: one small window per running process, stacked at the bottom
// of a stay-on-top window titled "Progress" in order of arrival.
#include <string>

#include "framework/Tools.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

class TProgressMonitorForm : public TForm {
  SX_CLASS(TProgressMonitorForm)
 public:
  explicit TProgressMonitorForm(TComponent* owner = nullptr);
};

// One process: a picture, its name, a text line and a gauge. It refuses to be
// closed except by its monitor.
class TProcessMonitorForm : public TForm {
  SX_CLASS(TProcessMonitorForm)
 public:
  explicit TProcessMonitorForm(TComponent* owner = nullptr);
  TLabel* l_ProcessName = nullptr;
  TLabel* l_Text = nullptr;
  TGauge* Gauge = nullptr;
  bool MayClose = false;
};

class TProcessMonitor : public TTool {
  SX_CLASS(TProcessMonitor)
 public:
  TProcessMonitor();
  ~TProcessMonitor() override;

  TProcessMonitorForm* Form() const { return form_; }
  // The element that reports (the Sender of its messages), by reference number.
  TElement* GetProcess() { return Live(process_); }
  void SetProcess(TElement* process) { process_ = process ? process->RefNumber() : 0; }
  std::string GetProcessName() const;
  void SetProcessName(const std::string& text);
  std::string GetText() const;
  void SetText(const std::string& text);
  int32_t GetMinProgress() const;
  void SetMinProgress(int32_t v);
  int32_t GetMaxProgress() const;
  void SetMaxProgress(int32_t v);
  int32_t GetProgress() const;
  void SetProgress(int32_t v);

 private:
  TProcessMonitorForm* form_ = nullptr;
  int32_t process_ = 0;
};

class TProgressMonitor : public TTechnology {
  SX_CLASS(TProgressMonitor)
 public:
  TProgressMonitor();
  ~TProgressMonitor() override;

  TProgressMonitorForm* Form() const { return form_; }
  // The process monitor of that sender; nullptr when it has none.
  TProcessMonitor* MonitorOf(TElement* sender);
  void HandleMessage(TNerionMessage& message, bool& handled) override;

 private:
  void Arrange();
  TProgressMonitorForm* form_ = nullptr;
};

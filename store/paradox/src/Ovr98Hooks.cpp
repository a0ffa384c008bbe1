#include "store/Ovr98Hooks.h"

namespace {
std::function<void(const TForestModelOptions&)>& Receiver() {
  static std::function<void(const TForestModelOptions&)> receiver;
  return receiver;
}
std::function<void()>& ReportReset() {
  static std::function<void()> reset;
  return reset;
}
}  // namespace

void SetForestModelOptionsReceiver(std::function<void(const TForestModelOptions&)> receiver) {
  Receiver() = std::move(receiver);
}

void ApplyForestModelOptions(const TForestModelOptions& options) {
  if (Receiver()) Receiver()(options);
}

void SetManagementSetReportReset(std::function<void()> reset) { ReportReset() = std::move(reset); }

void ResetManagementSetReport() {
  if (ReportReset()) ReportReset()();
}

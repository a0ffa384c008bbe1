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
std::function<TStatusControl*(TOddeleni&)>& ProgressLookup() {
  static std::function<TStatusControl*(TOddeleni&)> lookup;
  return lookup;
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

void SetDivisionProgressBox(std::function<TStatusControl*(TOddeleni&)> lookup) { ProgressLookup() = std::move(lookup); }

TStatusControl* DivisionProgressBox(TOddeleni& division) {
  return ProgressLookup() ? ProgressLookup()(division) : nullptr;
}

// Refused rows told once per load (see the header).
#include "framework/RefusedRows.h"

#include "framework/Utilities.h"
#include "rtl/Dialogs.h"

namespace {

// The gathering of the running load: only the first texts are kept, the
// others counted, so a file of any length holds no more than a screenful.
struct TGathering {
  int depth = 0;
  std::vector<std::string> shown;
  size_t total = 0;
  bool beep = false;
};

TGathering& Gathering() {
  static TGathering gathering;
  return gathering;
}

void Show(TGathering& g) {
  if (g.total == 0) return;
  std::vector<std::string> shown;
  shown.swap(g.shown);
  const size_t total = g.total;
  const bool beep = g.beep;
  g.total = 0;
  g.beep = false;
  if (beep) Beep32Times();
  rtl::ShowMessage(RefusedMessage(shown, total));
}

}  // namespace

std::string RefusedMessage(const std::vector<std::string>& shown, size_t total) {
  if (total == 1 && shown.size() == 1) return shown.front();
  std::string text;
  for (const std::string& line : shown) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  if (total > shown.size()) text += "\n… a dalších " + std::to_string(total - shown.size());
  return text;
}

TRefusedRows::TRefusedRows() : outermost_(Gathering().depth == 0) { ++Gathering().depth; }

TRefusedRows::~TRefusedRows() {
  TGathering& g = Gathering();
  --g.depth;
  if (!outermost_) return;
  try {
    Show(g);
  } catch (...) {
    // A message that cannot be shown ends nothing more than the message.
  }
}

void TRefusedRows::Finish() {
  if (outermost_) Show(Gathering());
}

void TellRefused(const std::string& text, bool beep) {
  TGathering& g = Gathering();
  if (g.depth == 0) {
    if (beep) BeepMessage(text);
    else rtl::ShowMessage(text);
    return;
  }
  if (g.shown.size() < kRefusedShown) g.shown.push_back(text);
  ++g.total;
  g.beep = g.beep || beep;
}

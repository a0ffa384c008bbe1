// Refused rows told once per load (see the header).
#include "framework/RefusedRows.h"

#include <unordered_set>

#include "framework/Message.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"

namespace {

// The gathering of the running load: only the first texts are kept, the
// others counted, so a file of any length holds no more than a screenful.
struct TGathering {
  std::vector<std::string> shown;
  size_t total = 0;
  bool beep = false;
  // The division each open scope reads (empty: none named), innermost last;
  // no scope open, nothing is gathered.
  std::vector<std::string> reading;
  // The divisions with refused rows, the first named ones in the order met.
  std::vector<std::string> divisions;
  std::unordered_set<std::string> divisionsMet;
  // The outermost scopes opened so far.
  uint64_t tasks = 0;
};

TGathering& Gathering() {
  static TGathering gathering;
  return gathering;
}

void Show(TGathering& g) {
  if (g.total == 0) return;
  std::vector<std::string> shown, divisions;
  shown.swap(g.shown);
  divisions.swap(g.divisions);
  const size_t total = g.total, divisionCount = g.divisionsMet.size();
  const bool beep = g.beep;
  g.total = 0;
  g.beep = false;
  g.divisionsMet.clear();
  if (beep) Beep32Times();
  rtl::ShowMessage(RefusedMessage(shown, total, divisions, divisionCount));
}

}  // namespace

std::string RefusedMessage(const std::vector<std::string>& shown, size_t total,
                           const std::vector<std::string>& divisions, size_t divisionCount) {
  if (total == 1 && shown.size() == 1) return shown.front();
  std::string text;
  for (const std::string& line : shown) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  if (total <= shown.size()) return text;
  text += "\n… a dalších " + std::to_string(total - shown.size());
  // The texts left out name their divisions no more: the divisions are named.
  if (divisions.empty()) return text;
  text += "\nOdmítnuté řádky jsou v odděleních: ";
  for (size_t i = 0; i < divisions.size(); ++i) text += (i ? ", " : "") + divisions[i];
  if (divisionCount > divisions.size()) text += " a dalších " + std::to_string(divisionCount - divisions.size());
  return text;
}

TRefusedRows::TRefusedRows() : TRefusedRows(std::string()) {}

TRefusedRows::TRefusedRows(const std::string& division) : outermost_(Gathering().reading.empty()) {
  TGathering& g = Gathering();
  if (outermost_) ++g.tasks;
  g.reading.push_back(division);
}

TRefusedRows::~TRefusedRows() {
  TGathering& g = Gathering();
  g.reading.pop_back();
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
  if (g.reading.empty()) {
    if (beep) BeepMessage(text);
    else rtl::ShowMessage(text);
    return;
  }
  if (g.shown.size() < kRefusedShown) g.shown.push_back(text);
  ++g.total;
  g.beep = g.beep || beep;
  for (auto it = g.reading.rbegin(); it != g.reading.rend(); ++it) {
    if (it->empty()) continue;
    if (g.divisionsMet.insert(*it).second && g.divisions.size() < kRefusedDivisionsNamed) g.divisions.push_back(*it);
    break;
  }
}

uint64_t CurrentTaskNumber() { return Gathering().tasks; }

void TellProtocolLine(const std::string& text) {
  if (!Application().OnMessage) return TellRefused(text);
  auto* m = new TNerionTextMessage(8, nullptr, nullptr, nullptr);
  m->Text = text;
  m->Post();
}

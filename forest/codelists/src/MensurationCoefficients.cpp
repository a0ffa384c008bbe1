/*
 * Turns a line-based text of coefficients into sets keyed by kind and species group, and hands
 * them out by pointer. Each line is checked against the form its group needs, so a set marked
 * known holds exactly the names and counts listed in FormOf, and the first bad line stops the
 * parse with an exception. The built-in text is parsed once, on first lookup, and the result is
 * shared by the later lookups. KnownCoefficientSet also tells the protocol about a gap, once per
 * task for a kind and group, while CoefficientSet and TableStockGap stay silent.
 */
#include "codelists/MensurationCoefficients.h"

#include <charconv>
#include <set>
#include <sstream>

#include "framework/RefusedRows.h"
#include "rtl/Exception.h"

namespace {

struct TCoefficientForm {
  const char* name;
  size_t count;  // numbers it holds; 0: a list of quadruples
};

// The coefficients each group's form reads.
std::vector<TCoefficientForm> FormOf(TCoefficientKind kind, int32_t group) {
  // The kind decides first; just TreeVolumes leaves this switch and goes on to the forms by group.
  // Changing a name or count here changes which lines ParseCoefficientText accepts.
  switch (kind) {
    case TCoefficientKind::HeightCurves: return {{"PA", 6}, {"Pk", 6}, {"Pc", 6}};
    case TCoefficientKind::StockPolynomial: return {{"c", 6}};
    case TCoefficientKind::TreeVolumes: break;
  }
  switch (group) {
    case 0:
    case 3:
    case 12: return {{"a", 1}, {"p", 1}, {"r", 1}, {"b", 1}, {"s", 1}, {"t", 1}};
    case 1: return {{"a", 1}, {"p", 1}, {"q", 1}, {"r", 1}, {"b", 1}, {"s", 1}, {"t", 1}};
    case 2: return {{"a", 1}, {"p", 1}, {"c", 1}, {"r", 1}, {"b", 1}, {"s", 1}, {"t", 1}};
    case 4:
    case 5: return {{"pi", 1}, {"fo", 0}, {"fu", 0}};
    case 6: return {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}};
    case 7: return {{"a", 1}, {"b", 1}, {"p", 1}, {"r", 1}, {"c", 1}, {"d", 1}, {"s", 1}, {"t", 1}};
    case 8:
    case 9: return {{"a", 1}, {"p", 1}, {"q", 1}, {"r", 1}, {"s", 1}, {"c", 1}, {"t", 1}};
    default: return {{"a", 1}, {"b", 1}, {"p", 1}, {"r", 1}, {"c", 1}, {"d", 1}, {"s", 1}};  // 10, 11
  }
}

// Being noreturn, it lets callers go on without an else: after the chain of kind names, for
// instance, kind is set on every path that continues.
[[noreturn]] void BadCoefficientLine(int line, const std::string& what) {
  throw Exception("Koeficienty.txt, řádek " + std::to_string(line) + ": " + what);
}

// The whole text must be one number: "1.5x" stops before the end and is refused, and so is an
// empty text. std::from_chars ignores the locale, so the decimal sign is a point.
double ParseCoefficientNumber(const std::string& text, int line) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || p != end) BadCoefficientLine(line, "chybné číslo \"" + text + "\"");
  return v;
}

std::vector<std::string> SplitCoefficientList(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) parts.push_back(part);
  // std::getline gives no last empty part after a closing comma. Adding it turns "1,2," into "1",
  // "2" and "", and the empty part is then refused as a number instead of passing unnoticed.
  if (!text.empty() && text.back() == ',') parts.push_back("");
  return parts;
}

// Parsed on the first call and kept until the program ends, so pointers into the map stay valid as
// long as nobody changes it. If parsing throws, the static stays uninitialized and the next call
// tries again.
std::map<std::pair<TCoefficientKind, int32_t>, TCoefficientSet>& LoadedCoefficients() {
  static auto sets = ParseCoefficientText(BuiltInCoefficientText());
  return sets;
}

// The gaps told in the running task over the unit: each task (a check run,
// a print, a conversion, the work on a division opened) tells its own.
struct TReportedGaps {
  uint64_t task = 0;
  std::set<std::pair<TCoefficientKind, int32_t>> told;
};

TReportedGaps& ReportedGaps() {
  static TReportedGaps reported;
  return reported;
}

// Reach the told set through here, not through ReportedGaps: this is where a new task number
// empties what the previous task had told.
std::set<std::pair<TCoefficientKind, int32_t>>& ReportedCoefficientGaps() {
  TReportedGaps& reported = ReportedGaps();
  if (reported.task != CurrentTaskNumber()) {
    reported.task = CurrentTaskNumber();
    reported.told.clear();
  }
  return reported.told;
}

const char* CoefficientKindText(TCoefficientKind kind) {
  switch (kind) {
    case TCoefficientKind::HeightCurves: return "výškových křivek";
    case TCoefficientKind::TreeVolumes: return "objemových rovnic";
    case TCoefficientKind::StockPolynomial: return "zásobového polynomu";
  }
  return "";
}

}  // namespace

// The index counts from 0 but the message counts from 1, so At("PA", 6) on six values complains
// about value 7.
double TCoefficientSet::At(const std::string& name, size_t i) const {
  const std::vector<double>& list = List(name);
  if (i >= list.size()) throw Exception("Koeficient " + name + " nemá " + std::to_string(i + 1) + ". hodnotu");
  return list[i];
}

// The reference points into the set itself and lives only as long as the set does.
const std::vector<double>& TCoefficientSet::List(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) throw Exception("Chybí koeficient " + name);
  return it->second;
}

std::map<std::pair<TCoefficientKind, int32_t>, TCoefficientSet> ParseCoefficientText(const std::string& text) {
  std::map<std::pair<TCoefficientKind, int32_t>, TCoefficientSet> sets;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::string kindText, groupsText;
    // A blank or comment-only line is skipped, yet it has been counted, so reported line numbers
    // match the text.
    if (!(words >> kindText)) continue;
    TCoefficientKind kind;
    if (kindText == "vyskove") kind = TCoefficientKind::HeightCurves;
    else if (kindText == "objemove") kind = TCoefficientKind::TreeVolumes;
    else if (kindText == "zasobove") kind = TCoefficientKind::StockPolynomial;
    else BadCoefficientLine(lineNo, "neznámá sada \"" + kindText + "\"");
    if (!(words >> groupsText)) BadCoefficientLine(lineNo, "chybí skupiny dřevin");
    std::vector<int32_t> groups;
    for (const std::string& g : SplitCoefficientList(groupsText)) {
      const double v = ParseCoefficientNumber(g, lineNo);
      // The cast drops the fraction, so "3.5" becomes 3, differs from 3.5 and is refused.
      if (v != static_cast<int32_t>(v) || v < 0 || v > 12) BadCoefficientLine(lineNo, "chybná skupina \"" + g + "\"");
      groups.push_back(static_cast<int32_t>(v));
    }
    TCoefficientSet set;
    std::string word;
    bool unknown = false;
    while (words >> word) {
      if (word == "unknown") {
        unknown = true;
        continue;
      }
      const auto eq = word.find('=');
      if (eq == std::string::npos || eq == 0) BadCoefficientLine(lineNo, "očekává se jméno=hodnota: \"" + word + "\"");
      // The entry is made even for "a=", which leaves an empty list that the form check below
      // refuses. A name written twice on a line appends to the same list.
      std::vector<double>& list = set.values[word.substr(0, eq)];
      for (const std::string& n : SplitCoefficientList(word.substr(eq + 1))) list.push_back(ParseCoefficientNumber(n, lineNo));
    }
    if (unknown && !set.values.empty()) BadCoefficientLine(lineNo, "unknown spolu s čísly");
    if (!unknown && set.values.empty()) BadCoefficientLine(lineNo, "chybí koeficienty nebo unknown");
    set.known = !unknown;
    for (int32_t g : groups) {
      if (set.known) {
        const auto form = FormOf(kind, g);
        for (const TCoefficientForm& f : form) {
          auto it = set.values.find(f.name);
          const size_t n = it == set.values.end() ? 0 : it->second.size();
          // With a fixed count the number must match exactly; with count 0 the list needs one or
          // more whole quadruples, so 8 values pass and 6 do not. A missing name counts as 0
          // values and fails both ways.
          if (f.count ? n != f.count : n == 0 || n % 4 != 0)
            BadCoefficientLine(lineNo, std::string("koeficient ") + f.name + " skupiny " + std::to_string(g) + " chybí nebo má špatný počet hodnot");
        }
        // The check also runs the other way, so a misspelt or surplus name is refused rather than
        // left unread.
        for (const auto& [name, list] : set.values) {
          bool used = false;
          for (const TCoefficientForm& f : form) used = used || name == f.name;
          if (!used) BadCoefficientLine(lineNo, "skupina " + std::to_string(g) + " nezná koeficient " + name);
        }
      }
      // emplace keeps the first entry and reports the second, which catches a repeat on another
      // line as well as "1,1" within one line.
      if (!sets.emplace(std::make_pair(kind, g), set).second)
        BadCoefficientLine(lineNo, "skupina " + std::to_string(g) + " je uvedena podruhé");
    }
  }
  return sets;
}

// Null means the text has no entry at all; an entry declared unknown is still returned, with known
// false.
const TCoefficientSet* CoefficientSet(TCoefficientKind kind, int32_t group) {
  auto& sets = LoadedCoefficients();
  auto it = sets.find({kind, group});
  return it == sets.end() ? nullptr : &it->second;
}

const TCoefficientSet* KnownCoefficientSet(TCoefficientKind kind, int32_t group) {
  const TCoefficientSet* set = CoefficientSet(kind, group);
  if (set && set->known) return set;
  // insert succeeds only the first time in a task, so a loop over many stands writes one protocol
  // line per gap.
  if (ReportedCoefficientGaps().insert({kind, group}).second) TellProtocolLine(CoefficientGapText(kind, group));
  return nullptr;
}

std::string CoefficientGapText(TCoefficientKind kind, int32_t group) {
  return std::string("Nejsou známy koeficienty ") + CoefficientKindText(kind) + " pro skupinu dřevin " +
         std::to_string(group) + "; hodnota se nepočítá, zůstává zadaná.";
}

// Gives the first gap found, tree volumes before the stock polynomial. An empty result means
// either that both sets are known or that the group lies outside 0 to 12.
std::optional<TCoefficientKind> TableStockGap(int32_t group) {
  if (group < 0 || group > 12) return std::nullopt;
  for (TCoefficientKind kind : {TCoefficientKind::TreeVolumes, TCoefficientKind::StockPolynomial}) {
    const TCoefficientSet* set = CoefficientSet(kind, group);
    if (!set || !set->known) return kind;
  }
  return std::nullopt;
}

void ResetCoefficientGapReports() { ReportedCoefficientGaps().clear(); }

// sx_phscaches [SOURCE] DIR: writes the five management-set caches
// (HsPhs.QAV, LTPhs.QAV, DrKtgPhs.QAV, SpecPPhs.QAV, CisHsPhs.QAV) of a
// management-set folder. Without a source they are empty, as the data-entry
// program leaves them for a new unit; a source gives the rules that decide
// a storey's management set, one statement a line ("#" starts a comment):
//
//   # Zdroj: where the rules come from (required)
//   typy 3K1 3S1 4S1                     the forest types of the columns 0, 1, 2, ...
//   soubory 1 23 25 45                   row 1 of the management sets, one a column
//                                        (a row shorter than the types: its last set
//                                        stands for the columns after it)
//   dreviny 1 10,32a SM,BK,JD            the row that species of the categories take
//
// Texts of the source are UTF-8 and stored in code page 1250.
#include <cstdio>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/ManagementSetSettings.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"

namespace {

[[noreturn]] void Fail(size_t line, const std::string& message) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + message);
}

// A new row of the set, numbered after the rows it holds.
TElement* NewRow(TLesniMnozina* set) {
  set->SetNovyPrvekVzdy(std::to_string(set->Prvky().size() + 1));
  return set->Prvky().back();
}

int32_t Number(const std::string& text, size_t line) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  Fail(line, "\"" + text + "\" is not a whole number");
}

void ReadRules(const std::vector<std::string>& lines, TCiselNerion& sets) {
  bool named = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    const size_t line = n + 1;
    const std::string& text = lines[n];
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    if (text[start] == '#') {
      const size_t body = text.find_first_not_of(" \t", start + 1);
      named = named || (body != std::string::npos && text.compare(body, 6, "Zdroj:") == 0);
      continue;
    }
    std::istringstream in(text);
    std::string word;
    in >> word;
    std::vector<std::string> values;
    for (std::string v; in >> v;) values.push_back(rtl::Utf8ToCp1250(v, '?'));
    if (word == "typy") {
      if (values.empty() || values.size() > kPhsColumnCount) Fail(line, "expected 1 to 36 forest types");
      auto* row = static_cast<TLesTypPhs*>(NewRow(sets.GetLesTypPhsMN()));
      for (size_t i = 0; i < values.size(); ++i) row->SlLesTyp[i] = values[i];
    } else if (word == "soubory") {
      if (values.size() < 2 || values.size() > kPhsColumnCount + 1) Fail(line, "expected: soubory ROW SET...");
      auto* row = static_cast<THospSoubPhs*>(NewRow(sets.GetHospSoubPhsMN()));
      row->CisRad1 = Number(values[0], line);
      for (size_t i = 1; i < values.size(); ++i) row->SlHospSoub[i - 1] = values[i];
    } else if (word == "dreviny") {
      if (values.size() != 3) Fail(line, "expected: dreviny ROW CATEGORIES SPECIES");
      auto* row = static_cast<TDrKtgPhs*>(NewRow(sets.GetDrKtgPhsMN()));
      row->CisRadku = Number(values[0], line);
      row->Ktg_ZvlSt = values[1];
      row->ZkrDrev = values[2];
    } else {
      Fail(line, "unknown statement \"" + word + "\"");
    }
  }
  if (!named) throw std::runtime_error("the source does not name where its content comes from (# Zdroj: ...)");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: sx_phscaches [SOURCE] DIR\n");
    return 2;
  }
  const char* dir = argv[argc - 1];
  try {
    RegisterCodeListClasses();
    TCiselNerion sets;
    if (argc == 3) {
      std::vector<std::string> lines;
      if (!rtl::ReadTextLines(argv[1], lines)) throw std::runtime_error(std::string(argv[1]) + ": cannot read the file");
      ReadRules(lines, sets);
    }
    sets.SavePhsCaches(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", dir, e.what());
    return 1;
  }
  return 0;
}

/*
 * Keeps an ordered list of text lines and converts it to and from line-broken text, comma text and
 * files. The conversions replace or read the whole of Lines, which all the methods share. Pair
 * access treats a line as name and value split at its first '=' and finds it through IndexOfName.
 * Text comparisons go through the rtl Ansi functions, so sorting and sorted insertion follow one
 * order.
 */
#include "rtl/StringList.h"

#include <algorithm>

#include "rtl/Files.h"
#include "rtl/Text.h"

const TClassInfo& TStringList::StaticClass() {
  // The table is built once, on the first call. The lambdas adapt setters taking a string_view to
  // the string reference the properties pass.
  static const TClassInfo info = rtl::ClassBuilder<TStringList>("TStringList", &TObject::StaticClass(), "Classes")
      .prop("Text", &TStringList::GetText, [](TStringList& s, const std::string& t) { s.SetText(t); })
      .prop("CommaText", &TStringList::GetCommaText, [](TStringList& s, const std::string& t) { s.SetCommaText(t); })
      .read("Count", &TStringList::Count);
  return info;
}

int TStringList::Add(const std::string& line) {
  if (!Sorted) {
    Lines.push_back(line);
    return Count() - 1;
  }
  // The binary search needs Lines to be in AnsiCompareText order already. A line equal to existing
  // ones goes after them: adding "b" to "a", "b", "c" returns 2.
  auto it = std::upper_bound(Lines.begin(), Lines.end(), line,
                             [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) < 0; });
  it = Lines.insert(it, line);
  return static_cast<int>(it - Lines.begin());
}

void TStringList::Insert(int index, const std::string& line) {
  // A negative index inserts at the front and one past the end appends, so the iterator below
  // stays within the list.
  index = std::clamp(index, 0, Count());
  Lines.insert(Lines.begin() + index, line);
}

void TStringList::Delete(int index) {
  if (index >= 0 && index < Count()) Lines.erase(Lines.begin() + index);
}

int TStringList::IndexOf(std::string_view line) const {
  for (int i = 0; i < Count(); ++i)
    if (rtl::AnsiSameText(Lines[i], line)) return i;
  return -1;
}

void TStringList::Sort() {
  // Stable, so lines that compare equal keep their relative order.
  std::stable_sort(Lines.begin(), Lines.end(),
                   [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) < 0; });
}

std::string TStringList::GetText() const {
  std::string out;
  for (const auto& l : Lines) {
    out += l;
    // The last line gets a terminator too, which lets SetText restore trailing empty lines: "a"
    // and "" become two terminated lines.
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  // Clearing comes before reading, so text must not refer to a string held in Lines.
  Lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find_first_of("\r\n", start);
    if (nl == std::string_view::npos) {
      Lines.emplace_back(text.substr(start));
      break;
    }
    Lines.emplace_back(text.substr(start, nl - start));
    // CR LF counts as one break, a lone CR or LF also as one. "a\r\n\nb" gives "a", "" and "b"; a
    // break at the very end adds no further line.
    if (text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ++nl;
    start = nl + 1;
  }
}

std::string TStringList::GetCommaText() const {
  std::string out;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i) out += ',';
    const std::string& s = Lines[i];
    bool quote = s.empty() ? false : s.find_first_of(" ,\"") != std::string::npos;
    // Unsigned, so that bytes above 127 don't pass for control characters.
    for (unsigned char c : s)
      if (c < ' ') quote = true;
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      // A quote inside a quoted item is doubled, and SetCommaText folds it back into one.
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

void TStringList::SetCommaText(std::string_view text) {
  Lines.clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
      // Whatever follows the closing quote up to the separator belongs to the item.
      while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ' && text[i] != ',') item += text[i++];
    } else {
      while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ' && text[i] != ',') item += text[i++];
    }
    Lines.push_back(item);
    skipBlanks();
    // The comma is optional: "a b" gives two items, just as "a,b" does. In "a,,b" the second comma
    // is met at once by the next round, which stores an empty item.
    if (i < text.size() && text[i] == ',') {
      ++i;
      skipBlanks();
      // A comma with nothing after it still announces an item, so "a," gives "a" and "".
      if (i >= text.size()) Lines.emplace_back();
    }
  }
}

std::string TStringList::Name(int index) const {
  if (index < 0 || index >= Count()) return {};
  auto p = Lines[index].find('=');
  return p == std::string::npos ? std::string() : Lines[index].substr(0, p);
}

std::string TStringList::Value(int index) const {
  if (index < 0 || index >= Count()) return {};
  auto p = Lines[index].find('=');
  return p == std::string::npos ? std::string() : Lines[index].substr(p + 1);
}

int TStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    auto p = Lines[i].find('=');
    // Lines without '=' are no pairs and never match, even for an empty name.
    if (p != std::string::npos && rtl::AnsiSameText(std::string_view(Lines[i]).substr(0, p), name)) return i;
  }
  return -1;
}

// A missing name passes -1 to Value, which answers with an empty string.
std::string TStringList::Values(std::string_view name) const { return Value(IndexOfName(name)); }

void TStringList::SetValues(std::string_view name, std::string_view value) {
  int i = IndexOfName(name);
  // An empty value removes the first matching pair; storing one is left to the other methods.
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(name) + "=" + std::string(value);
  if (i >= 0) Lines[i] = line;
  else Add(line);
}

bool TStringList::LoadFromFile(std::string_view path) { return rtl::ReadTextLines(path, Lines); }

bool TStringList::SaveToFile(std::string_view path) const { return rtl::WriteTextLines(path, Lines); }

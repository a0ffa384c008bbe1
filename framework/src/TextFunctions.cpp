#include "framework/TextFunctions.h"

#include <cstdio>

#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"

TCharSet::TCharSet(std::string_view chars) {
  for (char c : chars) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u <= 127) bits_[u >> 3] |= static_cast<unsigned char>(1u << (u & 7));
  }
}

bool TCharSet::Contains(char c) const {
  auto u = static_cast<unsigned char>(c);
  return u >= 32 && u <= 127 && (bits_[u >> 3] & (1u << (u & 7)));
}

// The program's own folder unless the home folder is set: tests and the run
// script give the system a folder of their own for rdz.ini, the code lists and
// the working copies of tables.
std::string AppFolder() { return rtl::IncludeTrailingPathDelimiter(rtl::HomeFolder()); }

bool IsRelativePath(std::string_view name) {
  // A Linux absolute path ("/...") is not relative either.
  if (name.find(':') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') return false;
  if (!name.empty() && name[0] == '/') return false;
  return true;
}

std::string ExpandAppPath(std::string_view fileName) {
  if (fileName.empty()) return AppFolder();
  if (IsRelativePath(fileName)) return AppFolder() + std::string(fileName);
  return std::string(fileName);
}

std::string WindowsFolderPath() {
  std::string f = rtl::WindowsFolder();
  if (f.size() > 100) f.resize(100);
  return f;
}

std::string AddTrailingBackslash(std::string& path) {
  if (path.empty()) return "\\";
  if (!rtl::IsPathSeparator(path.back())) path += '\\';
  return path;
}

bool ReadInteger(std::string_view text, int64_t& value) {
  rtl::IntegerScan scan = rtl::ScanInteger(text);
  int32_t v32 = 0;
  if (scan.valid && rtl::TryStrToInt(text, v32)) {
    value = v32;
    return true;
  }
  value = static_cast<int32_t>(scan.prefix);
  return false;
}

int32_t StrToIntVal(std::string_view text) {
  int64_t v = 0;
  ReadInteger(text, v);
  return static_cast<int32_t>(v);
}

double StrToFloatLenient(std::string_view text) {
  const std::string_view t = text.substr(0, 63);
  double v = 0;
  const char separator = rtl::DecimalSeparator();
  if (separator == '.' || separator == ',') {
    // A number holds one separator at most, the first point or comma: read
    // with it as the separator, the text is read as it is or as it is with
    // that character turned into the other one, whichever can be a number.
    const size_t first = t.find_first_of(".,");
    return rtl::TryStrToFloat(t, v, first == std::string_view::npos ? separator : t[first]) ? v : 0;
  }
  if (rtl::TryStrToFloat(t, v)) return v;
  // Again with the first point or comma turned into the other one.
  char swapped[63];
  t.copy(swapped, t.size());
  for (size_t i = 0; i < t.size(); ++i)
    if (swapped[i] == '.' || swapped[i] == ',') {
      swapped[i] = swapped[i] == '.' ? ',' : '.';
      break;
    }
  if (rtl::TryStrToFloat(std::string_view(swapped, t.size()), v)) return v;
  return 0;
}

bool IsFloatLenient(std::string_view text) {
  std::string t(text.substr(0, 63));
  double v = 0;
  if (rtl::TryStrToFloat(t, v)) return true;
  SwapDecimalSeparator(t, '.', ',');
  return rtl::TryStrToFloat(t, v);
}

void SwapDecimalSeparator(std::string& text, char a, char b) {
  for (auto& c : text) {
    if (c == a) { c = b; return; }
    if (c == b) { c = a; return; }
  }
}

std::string BoolToText(bool value) { return value ? "TRUE" : "FALSE"; }

bool TextToBool(std::string_view text) {
  return !text.empty() && (text[0] == 'T' || text[0] == 't');
}

std::string FormatFixed(int width, int decimals, double value) {
  std::string s = rtl::FloatToStrFixed(value, decimals);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

std::string EnsureTPrefix(std::string& className) {
  if (!className.empty() && (className[0] != 'T' && className[0] != 't')) className.insert(0, "T");
  return className;
}

std::string TrimBlanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\0')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\0')) --e;
  return std::string(text.substr(b, e - b));
}

bool SplitAtChar(std::string_view text, char ch, std::string& left, std::string& right) {
  // The full position is used: a separator far into a long text splits it too.
  size_t p = text.find(ch);
  if (p == std::string_view::npos) {
    left = TrimBlanks(text);
    right.clear();
    return false;
  }
  left = TrimBlanks(text.substr(0, p));
  right = TrimBlanks(text.substr(p + 1));
  return true;
}

bool SplitAtEquals(std::string_view text, std::string& left, std::string& right) {
  return SplitAtChar(text, '=', left, right);
}

void NextTokenRaw(std::string_view text, const TCharSet& delimiters, int from, std::string& token, int& next,
                  char& delimiter) {
  if (text.empty()) {
    token.clear();
    next = from;
    delimiter = '\0';
    return;
  }
  int len = static_cast<int>(text.size());
  int i = from < 1 ? 1 : from;
  while (i <= len && !delimiters.Contains(text[i - 1])) ++i;
  delimiter = i <= len ? text[i - 1] : '\0';
  int start = from < 1 ? 1 : from;
  token = start <= len ? std::string(text.substr(start - 1, i - start)) : std::string();
  next = i + 1;
}

void NextToken(std::string_view text, const TCharSet& delimiters, int from, std::string& token, int& next,
               char& delimiter) {
  NextTokenRaw(text, delimiters, from, token, next, delimiter);
  token = TrimBlanks(token);
}

void NextTokenQuoted(std::string_view text, const TCharSet& delimiters, const TCharSet& quotes, int from,
                     std::string& token, int& next, char& delimiter) {
  if (text.empty()) {
    token.clear();
    next = from;
    delimiter = '\0';
    return;
  }
  int len = static_cast<int>(text.size());
  int start = from < 1 ? 1 : from;
  int i = start;
  while (i <= len) {
    char c = text[i - 1];
    if (delimiters.Contains(c)) break;
    if (quotes.Contains(c)) {
      // Skip to the closing quote, then scan for the next delimiter only.
      int j = i + 1;
      while (j <= len && text[j - 1] != c) ++j;
      i = j + 1;
      while (i <= len && !delimiters.Contains(text[i - 1])) ++i;
      break;
    }
    ++i;
  }
  if (i > len + 1) i = len + 1;
  delimiter = i <= len ? text[i - 1] : '\0';
  token = TrimBlanks(start <= len ? text.substr(start - 1, i - start) : std::string_view());
  next = i + 1;
}

bool SplitNameValue(std::string_view text, std::string& name, std::string& value, const TCharSet& quotes) {
  int next = 0;
  char delim = 0;
  NextTokenQuoted(text, TCharSet("="), quotes, 1, name, next, delim);
  if (delim == '=') {
    value = TrimBlanks(next <= static_cast<int>(text.size()) ? text.substr(next - 1) : std::string_view());
    return true;
  }
  value.clear();
  return false;
}

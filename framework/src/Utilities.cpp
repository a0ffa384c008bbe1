#include "framework/Utilities.h"

#include <algorithm>
#include "framework/DesignationCodes.h"

#include <cmath>
#include <cstdio>

#include "framework/Element.h"
#include "framework/FileVersion.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"

namespace {

const std::string kMarker = "@$&";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The 38 Czech letters in code page 1250 and their parallel tables.
const std::string kLetters = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
const std::string kPlain = "AEILORUYaeiloruyCDELNORSTUZcdelnorstuz";
// Code page 852, except that Ö and ö take the codes of Ô and ô.
const unsigned char kCp852ByLetter[38] = {0xB5, 0x90, 0xD6, 0x91, 0xE0, 0xE8, 0xE9, 0xED, 0xA0, 0x82, 0xA1, 0x92, 0xA2,
                                  0xEA, 0xA3, 0xEC, 0xAC, 0xD2, 0xB7, 0x95, 0xD5, 0xE2, 0xFC, 0xE6, 0x9B, 0xDE,
                                  0xA6, 0x9F, 0xD4, 0xD8, 0x96, 0xE5, 0x93, 0xFD, 0xE7, 0x9C, 0x85, 0xA7};
// Every character of code page 1250 above 0x7F, in byte order from 0x80:
// its code in code page 852 (0: 852 has none), and what the exchange files
// get in its place (nullptr: its 852 code). A letter of the table above
// takes the table's code instead. A character that 852 lacks, or whose 852
// code the letter table gives to another letter (Ô, ô), is written as a
// neutral form: dashes as "-", quotes as '"' and "'", the no-break space as a
// blank, the ellipsis as "...", anything else as "?".
struct TCp1250In852 {
  unsigned char cp852;
  const char* written;
};
const TCp1250In852 kCp1250In852[128] = {
    {0, "?"},              // 80 euro sign
    {0, "?"},              // 81 not defined in code page 1250
    {0, "'"},              // 82 single low-9 quotation mark
    {0, "?"},              // 83 not defined in code page 1250
    {0, "\""},             // 84 double low-9 quotation mark
    {0, "..."},            // 85 horizontal ellipsis
    {0, "?"},              // 86 dagger
    {0, "?"},              // 87 double dagger
    {0, "?"},              // 88 not defined in code page 1250
    {0, "?"},              // 89 per mille sign
    {0xE6, nullptr},       // 8A latin capital letter s with caron (letter table)
    {0, "'"},              // 8B single left-pointing angle quotation mark
    {0x97, nullptr},       // 8C latin capital letter s with acute
    {0x9B, nullptr},       // 8D latin capital letter t with caron (letter table)
    {0xA6, nullptr},       // 8E latin capital letter z with caron (letter table)
    {0x8D, nullptr},       // 8F latin capital letter z with acute
    {0, "?"},              // 90 not defined in code page 1250
    {0, "'"},              // 91 left single quotation mark
    {0, "'"},              // 92 right single quotation mark
    {0, "\""},             // 93 left double quotation mark
    {0, "\""},             // 94 right double quotation mark
    {0, "?"},              // 95 bullet
    {0, "-"},              // 96 en dash
    {0, "-"},              // 97 em dash
    {0, "?"},              // 98 not defined in code page 1250
    {0, "?"},              // 99 trade mark sign
    {0xE7, nullptr},       // 9A latin small letter s with caron (letter table)
    {0, "'"},              // 9B single right-pointing angle quotation mark
    {0x98, nullptr},       // 9C latin small letter s with acute
    {0x9C, nullptr},       // 9D latin small letter t with caron (letter table)
    {0xA7, nullptr},       // 9E latin small letter z with caron (letter table)
    {0xAB, nullptr},       // 9F latin small letter z with acute
    {0xFF, " "},           // A0 no-break space
    {0xF3, nullptr},       // A1 caron
    {0xF4, nullptr},       // A2 breve
    {0x9D, nullptr},       // A3 latin capital letter l with stroke
    {0xCF, nullptr},       // A4 currency sign
    {0xA4, nullptr},       // A5 latin capital letter a with ogonek
    {0, "?"},              // A6 broken bar
    {0xF5, nullptr},       // A7 section sign
    {0xF9, nullptr},       // A8 diaeresis
    {0, "?"},              // A9 copyright sign
    {0xB8, nullptr},       // AA latin capital letter s with cedilla
    {0xAE, nullptr},       // AB left-pointing double angle quotation mark
    {0xAA, nullptr},       // AC not sign
    {0xF0, nullptr},       // AD soft hyphen
    {0, "?"},              // AE registered sign
    {0xBD, nullptr},       // AF latin capital letter z with dot above
    {0xF8, nullptr},       // B0 degree sign
    {0, "?"},              // B1 plus-minus sign
    {0xF2, nullptr},       // B2 ogonek
    {0x88, nullptr},       // B3 latin small letter l with stroke
    {0xEF, nullptr},       // B4 acute accent
    {0, "?"},              // B5 micro sign
    {0, "?"},              // B6 pilcrow sign
    {0, "?"},              // B7 middle dot
    {0xF7, nullptr},       // B8 cedilla
    {0xA5, nullptr},       // B9 latin small letter a with ogonek
    {0xAD, nullptr},       // BA latin small letter s with cedilla
    {0xAF, nullptr},       // BB right-pointing double angle quotation mark
    {0x95, nullptr},       // BC latin capital letter l with caron (letter table)
    {0xF1, nullptr},       // BD double acute accent
    {0x96, nullptr},       // BE latin small letter l with caron (letter table)
    {0xBE, nullptr},       // BF latin small letter z with dot above
    {0xE8, nullptr},       // C0 latin capital letter r with acute (letter table)
    {0xB5, nullptr},       // C1 latin capital letter a with acute (letter table)
    {0xB6, nullptr},       // C2 latin capital letter a with circumflex
    {0xC6, nullptr},       // C3 latin capital letter a with breve
    {0x8E, nullptr},       // C4 latin capital letter a with diaeresis
    {0x91, nullptr},       // C5 latin capital letter l with acute (letter table)
    {0x8F, nullptr},       // C6 latin capital letter c with acute
    {0x80, nullptr},       // C7 latin capital letter c with cedilla
    {0xAC, nullptr},       // C8 latin capital letter c with caron (letter table)
    {0x90, nullptr},       // C9 latin capital letter e with acute (letter table)
    {0xA8, nullptr},       // CA latin capital letter e with ogonek
    {0xD3, nullptr},       // CB latin capital letter e with diaeresis
    {0xB7, nullptr},       // CC latin capital letter e with caron (letter table)
    {0xD6, nullptr},       // CD latin capital letter i with acute (letter table)
    {0xD7, nullptr},       // CE latin capital letter i with circumflex
    {0xD2, nullptr},       // CF latin capital letter d with caron (letter table)
    {0xD1, nullptr},       // D0 latin capital letter d with stroke
    {0xE3, nullptr},       // D1 latin capital letter n with acute
    {0xD5, nullptr},       // D2 latin capital letter n with caron (letter table)
    {0xE0, nullptr},       // D3 latin capital letter o with acute (letter table)
    {0xE2, "?"},           // D4 latin capital letter o with circumflex
    {0x8A, nullptr},       // D5 latin capital letter o with double acute
    {0x99, nullptr},       // D6 latin capital letter o with diaeresis (letter table)
    {0x9E, nullptr},       // D7 multiplication sign
    {0xFC, nullptr},       // D8 latin capital letter r with caron (letter table)
    {0xDE, nullptr},       // D9 latin capital letter u with ring above (letter table)
    {0xE9, nullptr},       // DA latin capital letter u with acute (letter table)
    {0xEB, nullptr},       // DB latin capital letter u with double acute
    {0x9A, nullptr},       // DC latin capital letter u with diaeresis
    {0xED, nullptr},       // DD latin capital letter y with acute (letter table)
    {0xDD, nullptr},       // DE latin capital letter t with cedilla
    {0xE1, nullptr},       // DF latin small letter sharp s
    {0xEA, nullptr},       // E0 latin small letter r with acute (letter table)
    {0xA0, nullptr},       // E1 latin small letter a with acute (letter table)
    {0x83, nullptr},       // E2 latin small letter a with circumflex
    {0xC7, nullptr},       // E3 latin small letter a with breve
    {0x84, nullptr},       // E4 latin small letter a with diaeresis
    {0x92, nullptr},       // E5 latin small letter l with acute (letter table)
    {0x86, nullptr},       // E6 latin small letter c with acute
    {0x87, nullptr},       // E7 latin small letter c with cedilla
    {0x9F, nullptr},       // E8 latin small letter c with caron (letter table)
    {0x82, nullptr},       // E9 latin small letter e with acute (letter table)
    {0xA9, nullptr},       // EA latin small letter e with ogonek
    {0x89, nullptr},       // EB latin small letter e with diaeresis
    {0xD8, nullptr},       // EC latin small letter e with caron (letter table)
    {0xA1, nullptr},       // ED latin small letter i with acute (letter table)
    {0x8C, nullptr},       // EE latin small letter i with circumflex
    {0xD4, nullptr},       // EF latin small letter d with caron (letter table)
    {0xD0, nullptr},       // F0 latin small letter d with stroke
    {0xE4, nullptr},       // F1 latin small letter n with acute
    {0xE5, nullptr},       // F2 latin small letter n with caron (letter table)
    {0xA2, nullptr},       // F3 latin small letter o with acute (letter table)
    {0x93, "?"},           // F4 latin small letter o with circumflex
    {0x8B, nullptr},       // F5 latin small letter o with double acute
    {0x94, nullptr},       // F6 latin small letter o with diaeresis (letter table)
    {0xF6, nullptr},       // F7 division sign
    {0xFD, nullptr},       // F8 latin small letter r with caron (letter table)
    {0x85, nullptr},       // F9 latin small letter u with ring above (letter table)
    {0xA3, nullptr},       // FA latin small letter u with acute (letter table)
    {0xFB, nullptr},       // FB latin small letter u with double acute
    {0x81, nullptr},       // FC latin small letter u with diaeresis
    {0xEC, nullptr},       // FD latin small letter y with acute (letter table)
    {0xEE, nullptr},       // FE latin small letter t with cedilla
    {0xFA, nullptr},       // FF dot above
};
// The owner-name field of the GIS dBase tables.
const unsigned char kGisOwner[38] = {0xC5, 0xC9, 0xEF, 0xC5, 0xD3, 0xC0, 0xF9, 0xA5, 0xE1, 0xE9, 0xED, 0xE5, 0xF3,
                                     0xE0, 0xFA, 0xFF, 0xC7, 0xE0, 0xEB, 0xBC, 0xD1, 0xD6, 0xD8, 0xA2, 0xE5, 0xAA,
                                     0xC6, 0xE7, 0xE2, 0xEA, 0xBE, 0xF1, 0xF6, 0x80, 0xBF, 0x9D, 0xFB, 0xE6};

// Each byte found in `from` replaced by the byte at the first position where it occurs in `to`.
std::string Translate(const std::string& text, const unsigned char* from, const unsigned char* to) {
  std::string r = text;
  for (auto& c : r)
    for (int i = 0; i < 38; ++i)
      if (static_cast<unsigned char>(c) == from[i]) {
        c = static_cast<char>(to[i]);
        break;
      }
  return r;
}
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A map of every byte value: the texts read from exchange files pass it
// byte by byte.
struct TByteMap {
  unsigned char to[256];
};
std::string MapBytes(const std::string& text, const TByteMap& map) {
  std::string r = text;
  for (auto& c : r) c = static_cast<char>(map.to[static_cast<unsigned char>(c)]);
  return r;
}

// The text before the last separator of either kind (the whole text without one).
std::string BeforeLastSeparator(const std::string& path) {
  size_t i = path.find_last_of("\\/");
  return i == std::string::npos ? path : path.substr(0, i);
}

TDateTime g_stopwatchStart = 0;
std::string g_stopwatchText;
TStatusControl* g_stopwatchControl = nullptr;

}  // namespace

// ---- Messages, environment and files ----

void Beep32Times() {
  for (int i = 0; i < 32; ++i) rtl::Beep();
}

void BeepMessage(const std::string& text) {
  Beep32Times();
  rtl::ShowMessage(text);
}

std::string GetLocalComputerName() { return rtl::ComputerName(); }

void WriteIniString(const std::string& file, const std::string& section, const std::string& ident,
                    const std::string& value) {
  rtl::TIniFile(file).WriteString(section, ident, value);
}

void ReadIniString(const std::string& file, const std::string& section, const std::string& ident,
                   std::string& value, const std::string& def) {
  value = rtl::TIniFile(file).ReadString(section, ident, def);
}

bool IsFolderWritable(const std::string& folder) {
  try {
    // A folder given without its trailing separator is still the folder tested.
    std::string file = rtl::IncludeTrailingPathDelimiter(folder) + "testZapi.pok";
    rtl::TIniFile(file).WriteString("Test", "Zapis", "ANO");
    rtl::DeleteFile(file);
    return true;
  } catch (...) {
    return false;
  }
}

void DeleteParadoxLockFiles(const std::string& folder) {
  std::string phs = BeforeLastSeparator(folder) + "\\PHS";
  std::string ciselnik = AppFolder() + "ciselnik";
  for (const std::string& dir : {folder, phs, ciselnik}) {
    std::string d = rtl::IncludeTrailingPathDelimiter(dir);
    for (const char* lock : {"Pdoxusrs.lck", "Paradox.lck"})
      if (rtl::FileExists(d + lock)) rtl::DeleteFile(d + lock);
  }
}

void OpenParadoxReadOnly(TDatabaseLink& database) {
  database.SetReadOnly(true);
  database.SetDriverName("Standard");
  database.SetLoginPrompt(false);
  database.Reconnect();
  if (!IsFolderWritable(database.Directory())) {
    try {
      database.AcquirePersistentTableLock("PARADOX.DRO", "PARADOX");
    } catch (...) {
      // Without the lock the engine may try its lock files and fail later; the
      // connection itself is read-only already.
    }
  }
}

void ShowStatusText(const std::string& text, TStatusControl* edit) {
  if (edit) {
    edit->SetText(text);
    if (edit->Showing()) edit->Repaint();
  }
  Application().ProcessMessages();
}

bool IsDataSetEmpty(TDataSetLink* dataSet) { return !dataSet || !dataSet->Active() || !dataSet->HasRecords(); }

// ---- Text cutting ----

void SplitAtStr(const std::string& text, const std::string& sep, std::string& left, std::string& right) {
  size_t i = sep.empty() ? std::string::npos : text.find(sep);
  if (i == std::string::npos) {
    left = text;
    right.clear();
  } else {
    left = text.substr(0, i);
    right = text.substr(i + sep.size());
  }
}

std::string CopyAfterStr(const std::string& text, const std::string& sep) {
  std::string l, r;
  SplitAtStr(text, sep, l, r);
  return sep.empty() || text.find(sep) == std::string::npos ? text : r;
}

std::string CopyBefore(const std::string& text, char ch) {
  size_t i = text.find(ch);
  return i == std::string::npos ? text : text.substr(0, i);
}

std::string CopyAfter(const std::string& text, char ch) {
  size_t i = text.find(ch);
  return i == std::string::npos ? text : text.substr(i + 1);
}

std::string CopyBeforeLast(const std::string& text, char ch) {
  size_t i = text.rfind(ch);
  return i == std::string::npos ? text : text.substr(0, i);
}

std::string CopyAfterLast(const std::string& text, char ch) {
  size_t i = text.rfind(ch);
  return i == std::string::npos ? text : text.substr(i + 1);
}

std::string InsertBeforeLast(const std::string& text, char ch, const std::string& insert) {
  size_t i = text.rfind(ch);
  if (i == std::string::npos) return text + insert;
  return text.substr(0, i) + insert + text.substr(i);
}

std::string TrimOneTrailingChar(const std::string& text, char ch) {
  return !text.empty() && text.back() == ch ? text.substr(0, text.size() - 1) : text;
}

std::string TrimTrailingChar(const std::string& text, char ch) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ch) --n;
  return text.substr(0, n);
}

void WrapAtSeparator(const std::string& text, const std::string& sep, int width, std::string& rest,
                     std::string& line) {
  // The last separator that starts before position Width.
  size_t found = std::string::npos;
  if (!sep.empty() && width > 1)
    for (size_t i = text.find(sep); i != std::string::npos && i + 1 < static_cast<size_t>(width);
         i = text.find(sep, i + 1))
      found = i;
  if (found != std::string::npos) {
    line = text.substr(0, found);
    rest = text.substr(found + sep.size());
    return;
  }
  size_t cut = width > 1 ? static_cast<size_t>(width - 1) : 0;
  line = text.substr(0, std::min(cut, text.size()));
  rest = cut < text.size() ? text.substr(cut) : std::string();
}

std::string GetSemicolonItem(const std::string& text, int n) {
  if (n < 1) return "";
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    size_t semi = text.find(';', start);
    if (semi == std::string::npos) return "";
    start = semi + 1;
  }
  size_t end = text.find(';', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ReplaceChar(const std::string& text, char a, char b) {
  std::string r = text;
  for (auto& c : r)
    if (c == a) c = b;
  return r;
}

std::string RemoveChar(const std::string& text, char ch) {
  const size_t first = text.find(ch);
  if (first == std::string::npos) return text;
  std::string r(text.size() - 1, '\0');
  char* out = r.data();
  const char* in = text.data();
  for (size_t i = 0; i < first; ++i) *out++ = in[i];
  for (size_t i = first + 1; i < text.size(); ++i)
    if (in[i] != ch) *out++ = in[i];
  r.resize(static_cast<size_t>(out - r.data()));
  return r;
}

std::string ReplaceText(const std::string& text, const std::string& oldText, const std::string& newText) {
  if (oldText.empty()) return text;
  std::string r;
  size_t start = 0;
  for (size_t i = text.find(oldText); i != std::string::npos; i = text.find(oldText, start)) {
    r += text.substr(start, i - start) + newText;
    start = i + oldText.size();
  }
  return r + text.substr(start);
}

std::string RemoveSpaces(const std::string& text) { return RemoveChar(text, ' '); }

void UpCaseAsciiChar(char& ch) {
  if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
}

std::string UpperCaseAscii(const std::string& text) {
  std::string r = text;
  for (char& c : r) UpCaseAsciiChar(c);
  return r;
}

std::string RemoveSpacesOrZero(const std::string& text) {
  std::string r = RemoveSpaces(text);
  return r.empty() ? "0" : r;
}

std::string PadLeft(const std::string& text, int width, char ch) {
  return static_cast<int>(text.size()) >= width ? text : std::string(width - text.size(), ch) + text;
}

std::string PadRight(const std::string& text, int width, char ch) {
  return static_cast<int>(text.size()) >= width ? text : text + std::string(width - text.size(), ch);
}

std::string DoubleApostrophes(const std::string& text) { return ReplaceText(text, "'", "''"); }

std::string CommaToPoint(const std::string& text) { return ReplaceChar(text, ',', '.'); }

std::string ToSqlNumber(const std::string& text) { return text.empty() ? "null" : CommaToPoint(text); }

std::string NumberCharsDecimalComma(const std::string& text) {
  std::string r;
  for (char c : rtl::Trim(text)) {
    if (c == '.') r += ',';
    else if (IsDigit(c) || c == ',' || c == '-') r += c;
  }
  return r;
}

std::string FloatToStrFPoint(TFloatFormat format, int precision, int digits, double value) {
  std::string s = format == ffFixed ? rtl::FloatToStrF(value, precision, digits, rtl::DecimalSeparator())
                                    : rtl::FloatToStrGeneral(value, precision);
  size_t comma = s.find(',');
  if (comma != std::string::npos) s[comma] = '.';
  return s;
}

bool ItemInList(char ch, const std::string& item, const std::string& list) {
  return (ch + list + ch).find(ch + item + ch) != std::string::npos;
}

namespace {
void AddDistinct(std::vector<std::string>& items, const std::string& item) {
  for (const auto& i : items)
    if (i == item) return;
  items.push_back(item);
}
std::string Join(const std::vector<std::string>& items, const std::string& sep) {
  std::string r;
  for (size_t i = 0; i < items.size(); ++i) r += (i ? sep : "") + items[i];
  return r;
}
}  // namespace

void DistinctItems(const std::string& sep, const std::string& text, std::string& result) {
  std::string t = text;
  if (!sep.empty() && t.size() >= sep.size() && t.compare(t.size() - sep.size(), sep.size(), sep) == 0)
    t.resize(t.size() - sep.size());
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    size_t i = sep.empty() ? std::string::npos : t.find(sep, start);
    std::string piece = RemoveSpaces(t.substr(start, i == std::string::npos ? std::string::npos : i - start));
    if (!piece.empty()) AddDistinct(items, piece);
    if (i == std::string::npos) break;
    start = i + sep.size();
  }
  result = Join(items, sep);
}

void DistinctJoin(TEntity* entity, std::string& result) {
  std::vector<std::string> items;
  if (entity)
    for (TElement* e : entity->Items()) {
      if (!e) continue;
      auto* typed = e->As<TTypeElement>();
      AddDistinct(items, typed ? typed->GetAsString() : e->GetName());
    }
  result = Join(items, ",");
}

// ---- Multi-line texts ----

void SplitPackedFields(std::vector<std::string>& list, const std::string& text) {
  list.clear();
  size_t start = 0;
  for (size_t i = text.find(kMarker); i != std::string::npos; i = text.find(kMarker, start)) {
    list.push_back(text.substr(start, i - start));
    start = i + kMarker.size();
  }
  list.push_back(text.substr(start));
}

std::string PackedBreaksToBlanks(const std::string& text) { return ReplaceText(text, kMarker, "   "); }

std::string PackedBreaksToBlanks135(const std::string& text) {
  std::string t = text;
  if (t.size() > 135) {
    t.resize(135);
    if (t.find(kMarker) != std::string::npos) t = t.substr(0, t.rfind('@'));
  }
  return PackedBreaksToBlanks(t);
}

// ---- Checks ----

bool IsLettersOnly(const std::string& text) {
  for (char c : rtl::Trim(text))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '-')) return false;
  return true;
}

bool IsDigits(const std::string& text) {
  std::string t = rtl::Trim(text);
  if (t.empty()) return false;
  for (char c : t)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsDigitsOrSlash(const std::string& text) {
  std::string t = rtl::Trim(text);
  if (t.empty()) return false;
  for (char c : t)
    if (!IsDigit(c) && c != '/') return false;
  return true;
}

bool IsDigitLetterDigit(const std::string& text) {
  std::string t = RemoveSpaces(text);
  return t.size() == 3 && IsDigit(t[0]) && t[1] >= 'A' && t[1] <= 'Z' && IsDigit(t[2]);
}

bool IsThreeCharCode(const std::string& text) {
  return text.size() == 3 && (text[0] == ' ' || IsDigit(text[0])) && IsDigit(text[1]) &&
         (text[2] == ' ' || (text[2] >= 'a' && text[2] <= 'z'));
}

bool AreSlashCodesValid(const std::string& text) {
  size_t start = 0;
  while (true) {
    size_t i = text.find('/', start);
    if (!IsThreeCharCode(text.substr(start, i == std::string::npos ? std::string::npos : i - start))) return false;
    if (i == std::string::npos) return true;
    start = i + 1;
  }
}

bool TextIsYes(const std::string& text) { return !text.empty() && (text[0] == 'A' || text[0] == 'T'); }

// ---- Numbers ----

std::string NonZeroDigitsOnly(const std::string& text) {
  std::string r;
  for (char c : rtl::Trim(text))
    if (c >= '1' && c <= '9') r += c;
  return r;
}

std::string DigitsOnly(const std::string& text) {
  std::string r;
  for (char c : text)
    if (IsDigit(c)) r += c;
  return r.empty() ? "0" : r;
}

int32_t DigitsToInt(const std::string& text) {
  int32_t v;
  return rtl::TryStrToInt(DigitsOnly(text), v) ? v : 0;
}

double StrToFloatNoSpaces(const std::string& text) {
  if (text.find(' ') == std::string::npos) return text.empty() ? 0 : StrToFloatLenient(text);
  std::string t = RemoveSpaces(text);
  return t.empty() ? 0 : StrToFloatLenient(t);
}

double RealPower(double exponent, double base) {
  if (exponent == 2) return base * base;
  if (exponent == 3) return base * base * base;
  if (exponent == 4) return base * base * base * base;
  if (exponent == 5) return base * base * base * base * base;
  if (base > 1) return std::exp(exponent * std::log(base));
  // The logarithm of a base that is not positive is no number.
  if (base < 0 || (base == 0 && exponent <= 0)) throw Exception("Neplatná operace s reálným číslem.");
  if (base == 0) return 0;
  double x = exponent * std::log(1 / base);
  if (x > 80) return 0;
  if (x < -75) return 1e30;
  return 1 / std::exp(x);
}

double RoundToPower(int8_t exponent, double value) {
  double p = std::pow(10.0, exponent);
  double scaled = value / p;
  scaled = value >= 0 ? scaled + 0.50000001 : scaled - 0.500000001;
  // The multiple of P as near as a double holds it: hundredths divided by
  // 100 (95 / 100 is 0.95, where 95 times 0.01 gives 0.9500000000000001).
  if (exponent < 0) return std::trunc(scaled) / std::pow(10.0, -exponent);
  return std::trunc(scaled) * p;
}

// Halves to even, in floating point, so that large values do not overflow.
double RoundTo2Decimals(double value) { return std::nearbyint(value * 100) / 100; }
void AccumulateArea(double& sum, double area) { sum = RoundTo2Decimals(sum + area); }
double RoundTo6Decimals(double value) { return std::nearbyint(value * 1e6) / 1e6; }

bool SameFloat(int digits, double a, double b) {
  // The usual scales exactly, without pow; pow gives the same values.
  static constexpr double kScales[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  const int n = std::min(digits, 6);
  const double scale = n >= 0 ? kScales[n] : std::pow(10.0, n);
  return std::nearbyint(a * scale) == std::nearbyint(b * scale);
}

bool ImiseJeHorsi(const std::string& fresh, const std::string& current) {
  const std::string n = RemoveSpaces(fresh);
  const std::string old = RemoveSpaces(current);
  if (n.empty()) return false;
  if (old.empty()) return true;
  if (n == "0") return false;
  if (old == "0") return true;
  return n > old;
}

int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }

// ---- Plan codes ----

void NormalizeEtaz(std::string& text) {
  text = rtl::AnsiLowerCase(text);
  // One or two characters besides blanks are put in their places; any
  // other text stays as it is, lower-cased.
  char kept[2] = {0, 0};
  size_t n = 0;
  for (char c : text)
    if (c != ' ' && n++ < 2) kept[n - 1] = c;
  if (n == 1) text.assign({' ', kept[0], ' '});
  else if (n == 2 && IsDigit(kept[1])) text.assign({kept[0], kept[1], ' '});
  else if (n == 2) text.assign({' ', kept[0], kept[1]});
}

std::string NormalizedEtaz(const std::string& text) {
  std::string t = text;
  NormalizeEtaz(t);
  return t;
}

std::string NormalizeEtazNoZero(const std::string& text) {
  std::string t = NormalizedEtaz(text);
  if (!t.empty() && t[0] == '0') t[0] = ' ';
  return t.empty() ? " " : t;
}

std::string NormalizePsk(const std::string& text) {
  if (text.find_first_of("\\/") == std::string::npos) return NormalizedEtaz(text);  // one piece
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t i = text.find_first_of("\\/", start);
    pieces.push_back(NormalizedEtaz(text.substr(start, i == std::string::npos ? std::string::npos : i - start)));
    if (i == std::string::npos) break;
    start = i + 1;
  }
  return Join(pieces, "/");
}

void NormalizeShortCode(std::string& text) {
  std::string t = RemoveSpaces(text);
  if (t.size() == 1 || (t.size() == 2 && !IsDigit(t[1]))) text = " " + t;
  if (text != "XXX") text = rtl::AnsiLowerCase(text);
}

void NormalizeEtazXml(std::string& text) {
  NormalizeShortCode(text);
  text = PadRight(text, 3, ' ');
}

void NormalizeDrZkr(std::string& text) {
  text = rtl::AnsiUpperCase(text);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  if (text.size() < 3) text.append(3 - text.size(), ' ');
}

std::string NextDesignationLetter(const std::string& text) {
  std::string t = NormalizePsk(text);
  if (!t.empty() && t.back() == ' ') t.back() = 'a';
  else if (!t.empty() && t.back() >= 'a' && t.back() <= 'y') ++t.back();
  else t += 'a';
  return t;
}

std::string BlankIfZero(const std::string& text) { return DigitsToInt(text) != 0 ? text : std::string(); }

// ---- Dates for SQL ----

std::string DayMonthYear(const std::string& held) {
  const std::string t = rtl::Trim(held);
  int32_t y = 0, m = 0, d = 0;
  if (t.size() < 10 || t[4] != '-' || t[7] != '-' || !rtl::TryStrToInt(t.substr(0, 4), y) ||
      !rtl::TryStrToInt(t.substr(5, 2), m) || !rtl::TryStrToInt(t.substr(8, 2), d))
    return held;
  // A time after the day ("2021-01-01 00:00:00") is no part of the date.
  if (t.size() > 10 && t[10] != ' ' && t[10] != 'T') return held;
  return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

std::string DateToSqlLiteral(const std::string& held) {
  static const char* const kMonths[12] = {"LED", "ÚNO", "BŘE", "DUB", "KVĚ", "ČER",
                                          "ČVC", "SRP", "ZÁŘ", "ŘÍJ", "LIS", "PRO"};
  const std::string text = DayMonthYear(held);
  size_t d1 = text.find('.');
  size_t d2 = d1 == std::string::npos ? d1 : text.find('.', d1 + 1);
  if (d2 == std::string::npos) return "null";
  std::string day = PadLeft(RemoveSpaces(text.substr(0, d1)), 2, '0');
  int32_t month = rtl::StrToInt(RemoveSpaces(text.substr(d1 + 1, d2 - d1 - 1)));
  if (month < 1 || month > 12) return "null";
  return "'" + day + "-" + kMonths[month - 1] + "-" + text.substr(d2 + 1) + "'";
}

// ---- Czech letters ----

std::string RemoveDiacritics(const std::string& text) { return Translate(text, Bytes(kLetters), Bytes(kPlain)); }
namespace {

// What a code-page-1250 byte is written as in code page 852: a Czech letter
// by the letter table, any other byte above 0x7F by kCp1250In852, the bytes
// below as they are; "@" and "&" as blanks when `blankSeparators`.
struct TCp852Forms {
  std::string form[256];
};
TCp852Forms MakeCp852Forms(bool blankSeparators) {
  TCp852Forms forms;
  for (int c = 0; c < 256; ++c) {
    std::string& f = forms.form[c];
    if (c < 0x80) {
      f.assign(1, static_cast<char>(c));
      if (blankSeparators && (c == '@' || c == '&')) f = " ";
      continue;
    }
    const TCp1250In852& row = kCp1250In852[c - 0x80];
    const size_t letter = kLetters.find(static_cast<char>(c));
    if (letter != std::string::npos) f.assign(1, static_cast<char>(kCp852ByLetter[letter]));
    else if (row.written) f = row.written;
    else f.assign(1, static_cast<char>(row.cp852));
  }
  return forms;
}
std::string MapForms(const std::string& text, const TCp852Forms& forms) {
  std::string r;
  r.reserve(text.size());
  for (char c : text) r += forms.form[static_cast<unsigned char>(c)];
  return r;
}

}  // namespace

// A byte of code page 852 read: the letter table's codes first, then the
// character 852 gives the other bytes, "?" where code page 1250 lacks it.
std::string Cp852ToWin1250(const std::string& text) {
  static const TByteMap map = [] {
    TByteMap m;
    for (int c = 0; c < 256; ++c) m.to[c] = c < 0x80 ? static_cast<unsigned char>(c) : static_cast<unsigned char>('?');
    for (int b = 0; b < 128; ++b)
      if (kCp1250In852[b].cp852) m.to[kCp1250In852[b].cp852] = static_cast<unsigned char>(0x80 + b);
    for (int i = 0; i < 38; ++i) m.to[kCp852ByLetter[i]] = static_cast<unsigned char>(kLetters[i]);
    return m;
  }();
  return MapBytes(text, map);
}
std::string Win1250LettersToCp852(const std::string& text) {
  static const TCp852Forms forms = MakeCp852Forms(false);
  return MapForms(text, forms);
}
// The exchange files' separators "@" and "&" become blanks as well.
std::string Win1250ToCp852(const std::string& text) {
  static const TCp852Forms forms = MakeCp852Forms(true);
  return MapForms(text, forms);
}
std::string LetterTableToWin1250(const std::string& text) { return Translate(text, kGisOwner, Bytes(kLetters)); }

// ---- Program version ----

std::string GetExeVersion() {
  TFileVersion v;
  v.SetFileName(rtl::RunningProgramPath());
  return v.GetFileVersion();
}

std::string GetMajorVersion() { return PadLeft(CopyBefore(GetExeVersion(), '.'), 2, '0'); }

std::string GetReleaseName() {
  static const struct { const char* version; const char* name; } kReleases[16] = {
      {"5.0.1.0", "Smrk"},    {"6.0.1.0", "Jedle"},  {"7.0.1.0", "Borovice"}, {"8.0.1.0", "Modřín"},
      {"9.0.1.0", "Douglaska"}, {"10.0.1.0", "Dub"}, {"11.0.1.0", "Buk"},      {"12.0.1.0", "Habr"},
      {"13.0.1.0", "Jasan"},  {"14.0.1.0", "Javor"}, {"15.0.1.0", "Jilm"},     {"16.0.1.0", "Lípa"},
      {"17.0.1.0", "Bříza"},  {"18.0.1.0", "Olše"},  {"19.0.1.0", "Topol"},    {"20.0.1.0", "Vrba"}};
  std::string v = GetExeVersion();
  for (const auto& r : kReleases)
    if (v == r.version) return r.name;
  return "pracovni nepojmenovaná";
}

// ---- Stopwatch ----

void StopwatchStart() { g_stopwatchStart = rtl::TimeOfDay(); }

void StopwatchShow() {
  double elapsed = rtl::TimeOfDay() - g_stopwatchStart;
  if (elapsed < 0) elapsed += 1;  // the day turned meanwhile
  int64_t ms = rtl::RoundHalfAway(elapsed * 86400000.0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld,%03lld", static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms % 1000));
  g_stopwatchText = buf;
  if (g_stopwatchControl) {
    g_stopwatchControl->SetText(g_stopwatchText);
    g_stopwatchControl->Repaint();
  }
}

const std::string& StopwatchText() { return g_stopwatchText; }
void SetStopwatchControl(TStatusControl* control) { g_stopwatchControl = control; }

std::string NormalizePskTrimmed(const std::string& text) {
  std::string result;
  size_t start = 0;
  while (true) {
    size_t i = text.find_first_of("\\/", start);
    std::string piece = NormalizedEtaz(text.substr(start, i == std::string::npos ? std::string::npos : i - start));
    if (i == std::string::npos) {
      result += piece;
      break;
    }
    if (!piece.empty() && piece.back() == ' ') piece.pop_back();
    result += piece + "/";
    start = i + 1;
  }
  return result;
}

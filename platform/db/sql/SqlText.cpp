/*
 * Works on statement texts and type names without a full SQL parser. CodeMask marks the bytes
 * outside literals, quoted names and comments, and the functions that search or rewrite a
 * statement use that mask, some of them through Words. Rewriting copies the stretches between
 * found positions into a new string, so the offsets keep referring to the original text. Other
 * functions turn column types into table fields, and dates and times, held as days with a
 * fraction, into ISO text and back. Nothing is kept between calls.
 */
#include "SqlText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rtl/Text.h"

namespace db::detail {

namespace {

// Bytes from 0x80 up count as part of a word, so accented letters of code page 1250 do not split a
// name. The casts are needed because isalnum is undefined for negative values.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// For every byte: whether it is plain statement text (not inside a literal,
// a quoted name or a comment).
std::vector<bool> CodeMask(std::string_view s) {
  // All bytes start as masked and only plain text is set, so the quotes and comment signs are
  // masked too. In "a 'b'" the first two bytes are code and the last three are not.
  std::vector<bool> code(s.size(), false);
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\'' || c == '"') {
      size_t j = i + 1;
      while (j < s.size()) {
        if (s[j] == c) {
          // A doubled quote stays inside: 'it''s' is one literal, not two.
          if (j + 1 < s.size() && s[j + 1] == c) { j += 2; continue; }
          break;
        }
        ++j;
      }
      // Without a closing quote j is the text's size, so i passes the end and the rest stays
      // masked.
      i = j + 1;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      i = e == std::string_view::npos ? s.size() : e + 2;
    } else {
      code[i] = true;
      ++i;
    }
  }
  return code;
}

// Offsets are bytes of the original statement, with end one past the last byte; the upper-cased
// copy serves comparisons.
struct Word {
  size_t start, end;
  std::string upper;
};

// The plain words of the statement (names and keywords), in order.
std::vector<Word> Words(std::string_view s, const std::vector<bool>& code) {
  std::vector<Word> out;
  size_t i = 0;
  while (i < s.size()) {
    // A word begins only at a boundary: in "12and" the letter a follows a word character and
    // starts nothing. A masked byte before it does count as a boundary, so in "'x'and" the keyword
    // is found.
    if (code[i] && IsLetter(s[i]) && (i == 0 || !IsWordChar(s[i - 1]) || !code[i - 1])) {
      size_t j = i;
      while (j < s.size() && code[j] && IsWordChar(s[j])) ++j;
      out.push_back({i, j, rtl::UpperCase(s.substr(i, j - i))});
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

// Only these keywords are split from a number; other tails, as in "1E5" or "12abc", stay as
// written.
bool IsGlueKeyword(const std::string& w) {
  return w == "AND" || w == "OR" || w == "ORDER" || w == "GROUP" || w == "WHERE" || w == "HAVING";
}

}  // namespace

std::string NormalizeDialect(std::string_view sql) {
  std::vector<bool> code = CodeMask(sql);
  std::vector<size_t> blanks;  // insert a blank before these positions
  // A number directly followed by a keyword: "ODDELENI=12and POROST='1'".
  for (size_t i = 0; i < sql.size(); ++i) {
    // Digits inside a name are passed over: in "T12and" each digit follows a word character, so
    // the name stays whole.
    if (!code[i] || !IsDigit(sql[i]) || (i > 0 && code[i - 1] && IsWordChar(sql[i - 1]))) continue;
    // j ends the number and k the word glued to it. For "A=12and B=1" the number starts at 2, j is
    // 4, k is 7 and the tail is AND, so a blank goes in before byte 4: "A=12 and B=1".
    size_t j = i;
    while (j < sql.size() && code[j] && (IsDigit(sql[j]) || sql[j] == '.')) ++j;
    size_t k = j;
    while (k < sql.size() && code[k] && IsWordChar(sql[k])) ++k;
    if (k > j && IsGlueKeyword(rtl::UpperCase(sql.substr(j, k - j)))) blanks.push_back(j);
    // Goes on after the number and its tail; the loop's own step adds the last byte.
    i = k > i ? k - 1 : i;
  }
  // DELETE without FROM: "delete BEZLESI where ...", "delete 'x.db'".
  std::vector<Word> words = Words(sql, code);
  std::vector<std::pair<size_t, std::string>> inserts;
  if (!words.empty() && words[0].upper == "DELETE") {
    size_t after = words[0].end;
    while (after < sql.size() && std::isspace(static_cast<unsigned char>(sql[after]))) ++after;
    bool quoted = after < sql.size() && (sql[after] == '\'' || sql[after] == '"');
    // The second word must start right at the first byte that is not blank and must not be FROM.
    // In "delete BEZLESI" that is byte 7, which gives "delete FROM BEZLESI"; "DELETE FROM X" stays
    // as it is.
    bool named = words.size() >= 2 && words[1].start == after && words[1].upper != "FROM";
    if (quoted || named) inserts.emplace_back(after, "FROM ");
  }
  for (size_t b : blanks) inserts.emplace_back(b, " ");
  // The copying below needs rising positions: pos - at is unsigned and would wrap if a later
  // insert lay before an earlier one.
  std::sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  out.reserve(sql.size() + 16);
  size_t at = 0;
  for (const auto& [pos, text] : inserts) {
    out.append(sql.substr(at, pos - at));
    out += text;
    at = pos;
  }
  out.append(sql.substr(at));
  return out;
}

std::vector<ParamMarker> FindParamMarkers(std::string_view sql) {
  std::vector<bool> code = CodeMask(sql);
  std::vector<ParamMarker> out;
  for (size_t i = 0; i + 1 < sql.size(); ++i) {
    if (!code[i] || sql[i] != ':') continue;
    // Both tests keep "::" from being read as a marker: the pair is skipped together, and a colon
    // that follows another is ignored.
    if (i > 0 && sql[i - 1] == ':') continue;
    if (sql[i + 1] == ':') { ++i; continue; }
    // A name must begin with a letter or '_', so the colon in "12:30" is no marker. In "X=:ID" the
    // marker has start 2, end 5 and the name ID.
    if (!IsLetter(sql[i + 1])) continue;
    size_t j = i + 1;
    while (j < sql.size() && code[j] && IsWordChar(sql[j])) ++j;
    out.push_back({i, j, std::string(sql.substr(i + 1, j - i - 1))});
    i = j - 1;
  }
  return out;
}

std::string ReplaceParamMarkers(std::string_view sql, std::vector<std::string>& names,
                                const std::function<std::string(int)>& numbered) {
  std::string out;
  size_t at = 0;
  for (const ParamMarker& m : FindParamMarkers(sql)) {
    int k = 0;
    // Repeated names share one number, whatever their case: with "?k" as the replacement, ":a + :B
    // + :A" becomes "?1 + ?2 + ?1" and names holds a and B. RunSqlite binds its values by these
    // positions, so the order of names must not change afterwards.
    for (size_t n = 0; n < names.size(); ++n)
      if (rtl::AnsiSameText(names[n], m.name)) k = int(n) + 1;
    if (k == 0) {
      names.push_back(m.name);
      k = int(names.size());
    }
    out.append(sql.substr(at, m.start - at));
    out += numbered(k);
    at = m.end;
  }
  out.append(sql.substr(at));
  return out;
}

std::string ReplaceOwnerQualifier(std::string_view sql, std::string_view owner, std::string_view replacement) {
  if (owner.empty()) return std::string(sql);
  std::vector<bool> code = CodeMask(sql);
  std::string wanted = rtl::UpperCase(owner), out;
  size_t copied = 0;
  for (const Word& w : Words(sql, code)) {
    // The dot must follow the word directly and be plain text, so a column that merely has the
    // owner's name is left alone.
    if (w.upper != wanted || w.end >= sql.size() || sql[w.end] != '.' || !code[w.end]) continue;
    if (w.start > 0 && code[w.start - 1] && sql[w.start - 1] == '.') continue;  // a.DAZ.x: not an owner
    out.append(sql.substr(copied, w.start - copied));
    if (!replacement.empty()) out.append(replacement).append(".");
    // Skips the dot as well: for "DAZ.T_LHC" the word ends at 3 and copying resumes at 4. The
    // replacement brings its own dot.
    copied = w.end + 1;
  }
  out.append(sql.substr(copied));
  return out;
}

std::string FirstKeyword(std::string_view sql) {
  // Comments, brackets and quoted text in front are passed over; a text without a plain word gives
  // an empty string.
  std::vector<bool> code = CodeMask(sql);
  std::vector<Word> words = Words(sql, code);
  return words.empty() ? std::string() : words[0].upper;
}

std::string TrailingStatements(std::string_view sql) {
  std::vector<bool> code = CodeMask(sql);
  size_t i = 0;
  while (i < sql.size() && !(code[i] && sql[i] == ';')) ++i;
  std::string rest;
  // Blanks and semicolons are dropped only in plain text; masked bytes are kept, so a comment
  // after the semicolon also counts as rest. "SELECT 1;;" gives an empty string, and RunSqlite
  // refuses a statement when the result is not empty.
  for (; i < sql.size(); ++i)
    if (sql[i] != ';' && !std::isspace(static_cast<unsigned char>(sql[i])) && code[i]) rest += sql[i];
    else if (!code[i]) rest += sql[i];
  return rest;
}

namespace {

// "CHAR(25)" -> base "CHAR", size 25 (0 when no size is given).
bool SplitType(std::string_view type, std::string& base, int& size, int& decimals) {
  std::string t = rtl::UpperCase(rtl::Trim(type));
  size = 0;
  decimals = 0;
  size_t p = t.find('(');
  if (p == std::string::npos) {
    base = rtl::Trim(t);
    return !base.empty();
  }
  base = rtl::Trim(t.substr(0, p));
  size_t e = t.find(')', p);
  // Nothing may follow the closing bracket: "CHAR(25) X" is refused.
  if (e == std::string::npos || rtl::Trim(t.substr(e + 1)) != "") return false;
  std::string inner = t.substr(p + 1, e - p - 1);
  size_t comma = inner.find(',');
  // Without a comma the count is npos and the whole inner text is taken as the size.
  // "NUMERIC(10,2)" gives base NUMERIC, size 10 and decimals 2.
  std::string a = rtl::Trim(inner.substr(0, comma));
  std::string b = comma == std::string::npos ? "" : rtl::Trim(inner.substr(comma + 1));
  auto number = [](const std::string& s, int& v) {
    // At most six digits, so atoi cannot overflow an int. Empty brackets, signs and blanks within
    // the number are refused.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
      if (!IsDigit(c)) return false;
    v = std::atoi(s.c_str());
    return true;
  };
  if (!number(a, size)) return false;
  if (comma != std::string::npos && !number(b, decimals)) return false;
  return !base.empty();
}

}  // namespace

bool ParseColumnType(std::string_view type, FieldDef& def) {
  std::string base;
  int size, decimals;
  if (!SplitType(type, base, size, decimals)) return false;
  def.size = 0;
  def.decimals = 0;
  if (base == "CHAR" || base == "VARCHAR" || base == "CHARACTER") {
    // A missing size arrives as 0, so CHAR without a length is refused here.
    if (size < 1 || size > 255) return false;
    def.type = FieldType::Alpha;
    def.size = size;
    return true;
  }
  // A size is accepted only for these number types and is then dropped: NUMERIC(10,2) becomes a
  // Number field with size and decimals 0, while INTEGER(5) is refused.
  if (size != 0 && !(base == "FLOAT" || base == "NUMERIC" || base == "DECIMAL")) return false;
  if (base == "INTEGER" || base == "INT") def.type = FieldType::Long;
  else if (base == "SMALLINT") def.type = FieldType::Short;
  else if (base == "FLOAT" || base == "NUMERIC" || base == "DECIMAL" || base == "DOUBLE") def.type = FieldType::Number;
  else if (base == "MONEY" || base == "CURRENCY") def.type = FieldType::Currency;
  else if (base == "BOOLEAN") def.type = FieldType::Logical;
  else if (base == "DATE") def.type = FieldType::Date;
  else if (base == "TIME") def.type = FieldType::Time;
  else if (base == "TIMESTAMP" || base == "DATETIME") def.type = FieldType::Timestamp;
  else return false;
  return true;
}

// More lenient than ParseColumnType, since it reads types declared in a database: only the first
// word of the name counts, and a size on a type that needs none is ignored. "CHARACTER
// VARYING(50)" becomes Alpha of size 50. On false, RunSqlite leaves the column undeclared and
// FitColumns chooses its field by the values.
bool FieldFromDeclaredType(std::string_view declared, FieldDef& def) {
  std::string base;
  int size, decimals;
  if (!SplitType(declared, base, size, decimals)) return false;
  // Words after the type name ("VARCHAR(50) NOT NULL" never reaches here; "DOUBLE PRECISION" does).
  std::string first = base.substr(0, base.find(' '));
  def.size = 0;
  def.decimals = 0;
  if (first == "CHAR" || first == "VARCHAR" || first == "CHARACTER" || first == "NCHAR" || first == "NVARCHAR" ||
      first == "VARCHAR2") {
    if (size < 1) return false;
    // An Alpha field holds at most 255, so VARCHAR(300) becomes a memo, the same limit FitSize
    // applies.
    if (size > 255) {
      def.type = FieldType::Memo;
      def.size = 1;
    } else {
      def.type = FieldType::Alpha;
      def.size = size;
    }
    return true;
  }
  if (first == "CLOB") {
    def.type = FieldType::Memo;
    def.size = 1;
    return true;
  }
  if (first == "INTEGER" || first == "INT" || first == "BIGINT" || first == "INT4" || first == "INT8") def.type = FieldType::Long;
  else if (first == "SMALLINT" || first == "INT2") def.type = FieldType::Short;
  else if (first == "FLOAT" || first == "REAL" || first == "DOUBLE" || first == "NUMERIC" || first == "DECIMAL" ||
           first == "NUMBER")
    def.type = FieldType::Number;
  else if (first == "CURRENCY" || first == "MONEY") def.type = FieldType::Currency;
  else if (first == "BOOLEAN") def.type = FieldType::Logical;
  else if (first == "DATE") def.type = FieldType::Date;
  else if (first == "TIME") def.type = FieldType::Time;
  else if (first == "TIMESTAMP" || first == "DATETIME") def.type = FieldType::Timestamp;
  else if (first == "BLOB") def.type = FieldType::Blob;
  else return false;
  return true;
}

std::string IsoDate(double days) {
  int y, m, d;
  // Rounding down, not toward zero, keeps a negative value with a time part on its own day: -0.25
  // belongs to day -1.
  DecodeDate(std::floor(days), y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

std::string IsoTime(double fraction) {
  double f = fraction - std::floor(fraction);
  long secs = std::lround(f * 86400.0);
  // Rounding to whole seconds can reach a full day: 0.999999 gives 86400, which would print as
  // 24:00:00. It is held at 23:59:59, so IsoDateTime need not carry into the date. An ordinary
  // 0.75 gives 64800 and "18:00:00".
  if (secs >= 86400) secs = 86399;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", secs / 3600, (secs / 60) % 60, secs % 60);
  return buf;
}

std::string IsoDateTime(double days) { return IsoDate(days) + " " + IsoTime(days); }

bool ParseIsoDateTime(std::string_view text, double& days) {
  std::string t = rtl::Trim(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double s = 0;
  // n counts the stored numbers; the blank or T before the time is matched but not counted.
  // "2024-03-05" gives 3, "2024-03-05 06:00" gives 5 with the seconds left at 0.
  int n = std::sscanf(t.c_str(), "%4d-%2d-%2d%*[ T]%2d:%2d:%lf", &y, &mo, &d, &h, &mi, &s);
  if (n < 3) {
    // A time alone.
    if (std::sscanf(t.c_str(), "%2d:%2d:%lf", &h, &mi, &s) == 3 && t.size() >= 8 && t[2] == ':') {
      // A time alone needs a two-digit hour and seconds; "06:00:00" gives 0.25, without a date
      // part.
      days = (h * 3600 + mi * 60 + s) / 86400.0;
      return true;
    }
    return false;
  }
  // days is not written when the text is refused, and FitValue then keeps the value as text.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1) return false;
  days = EncodeDate(y, mo, d);
  // With an hour but no minutes n is 4, and only the date is used.
  if (n >= 5) days += (h * 3600 + mi * 60 + s) / 86400.0;
  return true;
}

std::string Quoted(std::string_view text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    // Doubling matches what CodeMask reads as staying inside, so the result is one quoted stretch
    // whatever quotes the text holds.
    if (c == quote) out += quote;
    out += c;
  }
  return out + quote;
}

std::string QuoteName(std::string_view name) { return Quoted(name, '"'); }

}  // namespace db::detail

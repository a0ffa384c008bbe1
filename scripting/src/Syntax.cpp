/*
 * Splits expression text into words, numbers, quoted strings, brackets and operators for a parser.
 * Positions count from 1, and a reader sets its position to 0 once the text is used up, so 0 means
 * "nothing left" throughout. FindOperator runs the Scan functions from the loosest binding level
 * to the tightest and splits at the first level that has an operator outside quotes and brackets.
 * The scanners rely on SkipRun to step over such runs, and an unclosed bracket leaves them as a
 * SyntaxExcept.
 */
#include "scripting/Syntax.h"

#include <array>

#include "rtl/Text.h"

namespace syntax {

bool IsLetter(char c) { return c == '@' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The dot belongs to a word, so "a.b" is read as one word.
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '.'; }

}  // namespace syntax

using namespace syntax;

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Does the text hold `word` (upper case) at pos, without regard to ASCII case?
bool MatchAt(const std::string& text, int pos, std::string_view word) {
  // A word may end exactly at the last character: "AND" at position 3 fits a text of length 5,
  // since 3 + 3 - 1 = 5.
  if (pos + static_cast<int>(word.size()) - 1 > Len(text)) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (Upper(text[pos - 1 + k]) != word[k]) return false;
  return true;
}

// Reads a run of characters of one class from pos on.
template <class Pred>
void ReadRun(const std::string& text, int& pos, std::string& run, Pred inClass) {
  SkipBlanks(text, pos);
  if (pos == 0) {
    run.clear();
    return;
  }
  // If the first character is outside the class, the run is empty and pos stays on that character,
  // so a calling loop must check for an empty run to make progress.
  int end = pos;
  while (end <= Len(text) && inClass(text[end - 1])) ++end;
  run = text.substr(pos - 1, end - pos);
  pos = end > Len(text) ? 0 : end;
}

// Steps over a quoted or bracketed run that starts at i. False when none starts there.
bool SkipRun(const std::string& text, int& i) {
  char c = text[i - 1];
  if (c == '\'') {
    int j = i + 1;
    while (j <= Len(text) && text[j - 1] != '\'') ++j;
    i = j + 1;  // past the closing quote; past the end when unclosed
    return true;
  }
  if (c == '(') {
    int p = i;
    std::string inner;
    ReadBracket(text, p, inner);
    // ReadBracket gives 0 when the bracket ends the text; the scan loops need a position past the
    // end instead, as 0 would keep them running.
    i = p == 0 ? Len(text) + 1 : p;
    return true;
  }
  return false;
}

// Each hit overwrites the last, so pos and len describe the rightmost operator. Splitting there
// makes a level group to the left: "a-b-c" becomes "a-b" and "c". A pos of 0 means no operator was
// found.
struct Found {
  int pos = 0;
  int len = 0;
  int count = 0;  // operators of the level at the top of the text
};

// "AND" and "OR".
Found ScanLogical(const std::string& text) {
  Found found;
  // True where a word may begin, so the AND in "BRAND" is no operator. A skipped bracket sets it
  // again, which lets "(a)AND(b)" match without blanks.
  bool wordStart = true;
  int i = 1;
  while (i <= Len(text) - 1) {
    if (SkipRun(text, i)) {
      wordStart = true;
      continue;
    }
    char c = text[i - 1];
    if (wordStart) {
      if ((c == 'A' || c == 'a') && MatchAt(text, i, "AND") && !IsLetter(At(text, i + 3))) {
        // AND and OR share one level: "a OR b AND c" ends with pos 8 and count 2, so it splits at
        // the AND.
        found = {i, 3, found.count + 1};
        i += 3;
        wordStart = false;
        continue;
      }
      if ((c == 'O' || c == 'o') && MatchAt(text, i, "OR") && !IsLetter(At(text, i + 2))) {
        found = {i, 2, found.count + 1};
        i += 2;
        wordStart = false;
        continue;
      }
    }
    wordStart = !IsLetter(c);
    ++i;
  }
  return found;
}

Found ScanComparison(const std::string& text) {
  Found found;
  int i = 1;
  while (i <= Len(text)) {
    if (SkipRun(text, i)) continue;
    char c = text[i - 1];
    char next = At(text, i + 1);
    int len = 0;
    if (c == '<') len = next == '=' || next == '>' ? 2 : 1;
    else if (c == '>') len = next == '=' ? 2 : 1;
    else if (c == '=') len = 1;
    if (len > 0) {
      found = {i, len, found.count + 1};
      // Steps over both characters of "<=", ">=" or "<>", so the second is not counted as another
      // operator.
      i += len;
    } else {
      ++i;
    }
  }
  return found;
}

// "CONTAINSTEXT", "STARTSTEXT", "ENDSTEXT", "MOD", "DIV" and "IS".
Found ScanWordOperators(const std::string& text) {
  static constexpr std::array<std::string_view, 6> words{"CONTAINSTEXT", "STARTSTEXT", "ENDSTEXT", "MOD", "DIV", "IS"};
  Found found;
  bool wordStart = true;
  int i = 1;
  while (i <= Len(text) - 1) {
    if (SkipRun(text, i)) {
      wordStart = true;
      continue;
    }
    char c = text[i - 1];
    if (wordStart) {
      bool matched = false;
      for (std::string_view w : words) {
        if (Upper(c) != w[0] || !MatchAt(text, i, w)) continue;
        char after = At(text, i + static_cast<int>(w.size()));
        // A digit may follow the other words directly, so "x MOD2" holds MOD, while "IS2" and
        // "IS_a" are taken as names.
        bool rejected = w == "IS" ? IsLetter(after) || IsDigit(after) || after == '_' : IsLetter(after);
        // The words differ in their first letters, so no other one can match here.
        if (rejected) break;
        found = {i, static_cast<int>(w.size()), found.count + 1};
        i += found.len;
        matched = true;
        break;
      }
      if (matched) {
        wordStart = false;
        continue;
      }
    }
    wordStart = !IsLetter(c);
    ++i;
  }
  return found;
}

// Infix "+" and "-"; a sign (no operand before it) is no operator.
Found ScanAdditive(const std::string& text) {
  Found found;
  bool operandSeen = false;
  int i = 1;
  while (i <= Len(text)) {
    if (SkipRun(text, i)) {
      operandSeen = true;
      continue;
    }
    char c = text[i - 1];
    if (c == '+' || c == '-') {
      if (operandSeen) {
        found = {i, 1, found.count + 1};
        // In "a--b" the first minus is infix and the second, with no operand since, is a sign: pos
        // 2, count 1.
        operandSeen = false;
      }
    } else if (c == '*' || c == '/') {
      // After "*" or "/" a new operand is due, so the minus in "a*-b" is a sign. Looser operators
      // need no such case, because FindOperator has already split at them.
      operandSeen = false;
    } else if (c != ' ') {
      operandSeen = true;
    }
    ++i;
  }
  return found;
}

Found ScanMultiplicative(const std::string& text) {
  Found found;
  int i = 1;
  while (i <= Len(text)) {
    if (SkipRun(text, i)) continue;
    char c = text[i - 1];
    if (c == '*' || c == '/') found = {i, 1, found.count + 1};
    ++i;
  }
  return found;
}

}  // namespace

// Skips spaces but not tabs. A position outside the text, or one with only spaces after it,
// becomes 0.
void SkipBlanks(const std::string& text, int& pos) {
  if (pos <= 0 || pos > Len(text)) {
    pos = 0;
    return;
  }
  while (pos <= Len(text) && text[pos - 1] == ' ') ++pos;
  if (pos > Len(text)) pos = 0;
}

bool AtEnd(const std::string& text, int pos) {
  SkipBlanks(text, pos);
  return pos == 0;
}

void ReadWord(const std::string& text, int& pos, std::string& word) { ReadRun(text, pos, word, IsWordChar); }

void ReadNumber(const std::string& text, int& pos, std::string& digits) { ReadRun(text, pos, digits, IsNumberChar); }

// Expects pos on the opening quote, which is stepped over unchecked. From position 1, "'ab' x"
// gives "ab" and pos 5. An unclosed string yields the rest of the text, pos 0 and closed false.
void ReadQuoted(const std::string& text, int& pos, std::string& value, bool* closed) {
  if (closed) *closed = false;
  SkipBlanks(text, pos);
  if (pos == 0) {
    value.clear();
    return;
  }
  int start = pos + 1;
  int end = start;
  while (end <= Len(text) && text[end - 1] != '\'') ++end;
  if (closed) *closed = end <= Len(text);
  value = start <= Len(text) ? text.substr(start - 1, end - start) : std::string();
  pos = end + 1 > Len(text) ? 0 : end + 1;
}

void ReadBracket(const std::string& text, int& pos, std::string& inner) {
  // Kept because SkipBlanks may set pos to 0, and the error still needs a place to point at.
  int start = pos == 0 ? Len(text) + 1 : pos;
  SkipBlanks(text, pos);
  if (pos == 0) throw SyntaxExcept(kExpectOpen, start);
  if (text[pos - 1] != '(') throw SyntaxExcept(kExpectOpen, pos);
  int depth = 1;
  int i = pos + 1;
  for (; i <= Len(text); ++i) {
    char c = text[i - 1];
    if (c == '(') ++depth;
    else if (c == ')' && --depth == 0) break;
  }
  if (depth != 0) throw SyntaxExcept(kExpectClose, Len(text) + 1);
  // For "(a+b)c" from position 1, i stops at 5, so inner is "a+b" and pos becomes 6.
  inner = text.substr(pos, i - pos - 1);
  pos = i + 1 > Len(text) ? 0 : i + 1;
}

// Returns the position of the first "(" nested deeper than bound, or 0. For "((a))" and bound 1
// that is 2. Brackets inside quotes do not count.
int BracketDeeperThan(const std::string& text, int bound) {
  int depth = 0;
  bool quoted = false;
  for (int i = 1; i <= Len(text); ++i) {
    char c = text[i - 1];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(' && ++depth > bound) return i;
    if (c == ')') --depth;
  }
  return 0;
}

// Counts the signs and NOTs in front of an operand: "NOT -a" gives 2, "- -5" gives 1 and "-5"
// gives 0.
int PrefixRun(const std::string& text, int pos) {
  int count = 0;
  int i = pos;
  while (true) {
    while (i <= Len(text) && text[i - 1] == ' ') ++i;
    char c = At(text, i);
    if (c == '+' || c == '-') {
      ++count;
      ++i;
      continue;
    }
    if (MatchAt(text, i, "NOT") && !IsWordChar(At(text, i + 3))) {
      ++count;
      i += 3;
      continue;
    }
    // A "-" right before a number is its sign, no level of its own.
    if (IsDigit(c) && count > 0) --count;
    return count;
  }
}

// The result is the 1-based place in the table, so "round" gives 8 and an unknown word 0.
// Reordering or inserting entries changes the numbers callers receive.
int KeywordIndex(const std::string& word) {
  static constexpr std::array<std::string_view, 42> keywords{
      "CONTAINSTEXT", "STARTSTEXT", "ENDSTEXT", "FINDTOLEVEL", "CLASS", "ANCESTOR", "EXISTSPROP",
      "ROUND", "TRUNC", "COS", "SIN", "ARCTAN", "EXP", "FRAC", "LN", "SQR", "SQRT", "ODD", "ABS",
      "NOT", "AND", "OR", "MOD", "DIV", "<", ">", "=", "<=", ">=", "<>", "+", "-", "*", "/",
      "TOBOOLEAN", "TOCHAR", "TOBYTE", "TOFLOAT", "TOSTRING", "TOINTEGER", "IS", "NIL"};
  std::string upper = rtl::AnsiUpperCase(word);
  for (size_t k = 0; k < keywords.size(); ++k)
    if (upper == keywords[k]) return static_cast<int>(k) + 1;
  return 0;
}

bool FindOperator(const std::string& text, int& pos, std::string& opText, int* levelCount) {
  // The order is the precedence. MOD and DIV come before "+" and thus bind looser: "7 + 5 MOD 3"
  // splits at MOD.
  for (Found (*scan)(const std::string&) : {ScanLogical, ScanComparison, ScanWordOperators, ScanAdditive,
                                            ScanMultiplicative}) {
    Found f = scan(text);
    if (f.pos == 0) continue;
    if (levelCount) *levelCount = f.count;
    opText = text.substr(f.pos - 1, f.len);
    // pos is where the right operand starts; 0 tells the caller that nothing follows the operator.
    pos = f.pos + f.len > Len(text) ? 0 : f.pos + f.len;
    return true;
  }
  ++pos;
  return false;
}

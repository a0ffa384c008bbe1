/*
 * Finds the cell, area, row and column references in A1 formula text, rewrites them when rows or
 * columns move or a formula is copied, and computes simple formulas. The Match functions try to
 * read one piece at a given position and return its length, or 0 when it is not there; MatchRef
 * joins them, and both the rewriting half and the evaluating half rest on it. RewriteRefs copies
 * the text and hands each reference to a callback, as OffsetFormula does. Evaluate runs a
 * recursive parser that computes values while it reads, following references into the formulas of
 * other cells. Whatever it cannot handle is thrown as Unsupported and leaves Evaluate as nullopt,
 * while errors such as #DIV/0! are ordinary results.
 */
#include "Formula.h"

#include <cmath>
#include <cstring>
#include <unordered_set>

#include "rtl/CodePage.h"

namespace office::detail {

namespace {

// Bytes from 0x80 up count as identifier characters, so accented letters in sheet and defined
// names do not split a word. The cast matters: isalnum is undefined for a negative char.
bool IsIdentChar(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  return std::isalnum(c) || c == '_' || c == '.' || c == '\\' || c >= 0x80;
}
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bijective base 26, where A is 1 and there is no zero digit: "AB" gives 1 * 26 + 2 = 28. Expects
// letters only, and few enough not to overflow; MatchColumn passes at most three.
int ColumnNumber(std::string_view letters) {
  int n = 0;
  for (char c : letters) n = n * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
  return n;
}

// Column part "$AB" at i; returns the length (0 when none).
size_t MatchColumn(std::string_view s, size_t i, int& col, bool& abs) {
  size_t j = i;
  abs = j < s.size() && s[j] == '$';
  if (abs) ++j;
  size_t k = j;
  while (k < s.size() && IsLetter(s[k])) ++k;
  // The length is checked before ColumnNumber runs, so a long word cannot overflow the int. It
  // also keeps words of four or more letters from reading as columns.
  if (k == j || k - j > 3) return 0;
  col = ColumnNumber(s.substr(j, k - j));
  if (col > MaxColumns) return 0;
  return k - i;
}

// Row part "$12" at i, returning the length or 0. The limit of seven digits keeps stoi within int,
// and the range check then refuses row 0 and rows past the sheet's end.
size_t MatchRow(std::string_view s, size_t i, int& row, bool& abs) {
  size_t j = i;
  abs = j < s.size() && s[j] == '$';
  if (abs) ++j;
  size_t k = j;
  while (k < s.size() && IsDigit(s[k])) ++k;
  if (k == j || k - j > 7) return 0;
  row = std::stoi(std::string(s.substr(j, k - j)));
  if (row < 1 || row > MaxRows) return 0;
  return k - i;
}

// Column and row must follow each other directly. The outputs may already be partly written when 0
// is returned, so callers must look at the length before using them.
size_t MatchCell(std::string_view s, size_t i, int& row, int& col, bool& absR, bool& absC) {
  size_t n = MatchColumn(s, i, col, absC);
  if (!n) return 0;
  size_t m = MatchRow(s, i + n, row, absR);
  if (!m) return 0;
  return n + m;
}

// The sheet prefix "List1!" or "'List 1'!" at i; returns its length.
size_t MatchSheet(std::string_view s, size_t i, std::string& name) {
  if (i >= s.size()) return 0;
  if (s[i] == '\'') {
    std::string out;
    size_t j = i + 1;
    while (j < s.size()) {
      // Inside quotes a doubled apostrophe stands for one, so 'It''s'! yields the name It's. A
      // single one ends the name, and the prefix counts only if "!" comes right after it.
      if (s[j] == '\'') {
        if (j + 1 < s.size() && s[j + 1] == '\'') {
          out += '\'';
          j += 2;
          continue;
        }
        break;
      }
      out += s[j++];
    }
    if (j + 1 < s.size() && s[j] == '\'' && s[j + 1] == '!') {
      name = out;
      return j + 2 - i;
    }
    return 0;
  }
  size_t j = i;
  while (j < s.size() && IsIdentChar(s[j])) ++j;
  if (j > i && j < s.size() && s[j] == '!') {
    name = std::string(s.substr(i, j - i));
    return j + 1 - i;
  }
  return 0;
}

// A reference body at i (after any sheet prefix); returns its length.
size_t MatchBody(std::string_view s, size_t i, Ref& ref) {
  // A reference must not run on into a longer word, a call or a sheet prefix. This is what keeps
  // "LOG10(" from being read as cell LOG10 and "A1!" from being read as cell A1.
  auto endsWell = [&](size_t k) { return k >= s.size() || (!IsIdentChar(s[k]) && s[k] != '(' && s[k] != '!'); };
  int r1, c1, r2, c2;
  bool ar1, ac1, ar2, ac2;
  if (size_t n = MatchCell(s, i, r1, c1, ar1, ac1)) {
    ref.r1 = ref.r2 = r1;
    ref.c1 = ref.c2 = c1;
    ref.absR1 = ref.absR2 = ar1;
    ref.absC1 = ref.absC2 = ac1;
    ref.kind = Ref::Kind::Cell;
    // When the part after the colon is not a cell, the match falls back to the first cell alone
    // and leaves the colon to the caller.
    if (i + n < s.size() && s[i + n] == ':') {
      if (size_t m = MatchCell(s, i + n + 1, r2, c2, ar2, ac2); m && endsWell(i + n + 1 + m)) {
        ref.kind = Ref::Kind::Area;
        ref.r2 = r2, ref.c2 = c2, ref.absR2 = ar2, ref.absC2 = ac2;
        return n + 1 + m;
      }
    }
    return endsWell(i + n) ? n : 0;
  }
  if (size_t n = MatchColumn(s, i, c1, ac1); n && i + n < s.size() && s[i + n] == ':') {
    if (size_t m = MatchColumn(s, i + n + 1, c2, ac2); m && endsWell(i + n + 1 + m)) {
      ref.kind = Ref::Kind::Columns;
      ref.c1 = c1, ref.c2 = c2, ref.absC1 = ac1, ref.absC2 = ac2;
      // The axis that is not written is filled with its full extent, so Rect() and the band tests
      // in MoveRef need no special case for whole columns. Whole rows do the same below with their
      // columns.
      ref.r1 = 1, ref.r2 = MaxRows;
      return n + 1 + m;
    }
  }
  if (size_t n = MatchRow(s, i, r1, ar1); n && i + n < s.size() && s[i + n] == ':') {
    if (size_t m = MatchRow(s, i + n + 1, r2, ar2); m && endsWell(i + n + 1 + m)) {
      ref.kind = Ref::Kind::Rows;
      ref.r1 = r1, ref.r2 = r2, ref.absR1 = ar1, ref.absR2 = ar2;
      ref.c1 = 1, ref.c2 = MaxColumns;
      return n + 1 + m;
    }
  }
  return 0;
}

// A whole reference at i, prefix included; 0 when none starts there.
size_t MatchRef(std::string_view s, size_t i, Ref& ref) {
  // Refuses to start in the middle of a word or just after a "$", so "B1" inside "AB1" is not a
  // match. The check looks back in s, so callers must pass the full text and an index, not a
  // cut-off tail.
  if (i > 0 && (IsIdentChar(s[i - 1]) || s[i - 1] == '$')) return 0;
  ref = Ref{};
  size_t p = MatchSheet(s, i, ref.sheet);
  ref.hasSheet = p > 0;
  size_t b = MatchBody(s, i + p, ref);
  return b ? p + b : 0;
}

// Puts the smaller coordinate first on each axis separately. The "$" flags travel with their
// coordinates: "B$5:A2" becomes "A2:B$5".
void Normalize(Ref& r) {
  if (r.r1 > r.r2) std::swap(r.r1, r.r2), std::swap(r.absR1, r.absR2);
  if (r.c1 > r.c2) std::swap(r.c1, r.c2), std::swap(r.absC1, r.absC2);
}

// Moves [lo, hi] of one axis; false when the span is deleted whole.
bool MoveSpan(int& lo, int& hi, bool single, const Move& m, int limit) {
  if (m.count > 0) {
    // An insertion at or before the start shifts the whole span, while one inside it stretches it:
    // 3..5 with two rows inserted at 4 becomes 3..7. False is also returned when the end is pushed
    // past the limit.
    if (lo >= m.at) lo += m.count;
    if (hi >= m.at) hi += m.count;
    return hi <= limit;
  }
  int n = -m.count, d1 = m.at, d2 = m.at + n - 1;
  if (single) {
    if (lo >= d1 && lo <= d2) return false;
    if (lo > d2) lo -= n;
    hi = lo;
    return true;
  }
  // An end inside the deleted range snaps to its edge, the start to d1 and the end to d1 - 1.
  // Deleting 4..6 turns 2..5 into 2..3 and 5..9 into 4..6. A span of 4..6 gives 4..3, and that
  // reversal is how a wholly deleted span is recognised.
  int nlo = lo > d2 ? lo - n : (lo >= d1 ? d1 : lo);
  int nhi = hi > d2 ? hi - n : (hi >= d1 ? d1 - 1 : hi);
  if (nhi < nlo) return false;
  lo = nlo, hi = nhi;
  return true;
}

}  // namespace

// Case-insensitive comparison of sheet, function and defined names in code page 1250. One byte is
// one character there, so different lengths settle the answer at once.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (rtl::UpperCp1250(static_cast<unsigned char>(a[i])) != rtl::UpperCp1250(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

CellRect Ref::Rect() const { return CellRect{r1, c1, r2, c2}; }

std::string QuoteSheetName(std::string_view name) {
  // An empty name or one that starts with a digit is always quoted. Otherwise letters, digits,
  // "_", "." and bytes from 0x80 up may stand bare.
  bool plain = !name.empty() && !IsDigit(name[0]);
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
          static_cast<unsigned char>(c) >= 0x80))
      plain = false;
  if (plain) {
    // A name that reads as a cell ("AB12") must be quoted as well.
    int r, c;
    bool a, b;
    if (MatchCell(name, 0, r, c, a, b) == name.size()) plain = false;
  }
  if (plain) return std::string(name);
  std::string out = "'";
  for (char c : name) {
    // Apostrophes are doubled, the reverse of what MatchSheet undoes when it reads the name back.
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

std::string FormatRef(const Ref& ref) {
  std::string out;
  if (ref.hasSheet) out = QuoteSheetName(ref.sheet) + "!";
  auto col = [](int c, bool a) { return (a ? "$" : "") + ColumnName(c); };
  auto row = [](int r, bool a) { return (a ? "$" : "") + std::to_string(r); };
  // Only the coordinates that belong to the kind are written. A Cell uses its first corner alone,
  // and the filled-in columns of whole rows never reach the text.
  switch (ref.kind) {
    case Ref::Kind::Cell: return out + col(ref.c1, ref.absC1) + row(ref.r1, ref.absR1);
    case Ref::Kind::Area:
      return out + col(ref.c1, ref.absC1) + row(ref.r1, ref.absR1) + ":" + col(ref.c2, ref.absC2) +
             row(ref.r2, ref.absR2);
    case Ref::Kind::Rows: return out + row(ref.r1, ref.absR1) + ":" + row(ref.r2, ref.absR2);
    case Ref::Kind::Columns: return out + col(ref.c1, ref.absC1) + ":" + col(ref.c2, ref.absC2);
  }
  return out;
}

std::string RewriteRefs(std::string_view s, const std::function<std::optional<Ref>(const Ref&)>& change) {
  std::string out;
  out.reserve(s.size() + 8);
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    // Literals are copied before any matching is tried, so "A1" in quotes stays text. A doubled
    // quote does not end the literal, and an unclosed one runs to the end of the formula.
    if (c == '"') {  // a text literal, "" inside
      size_t j = i + 1;
      while (j < s.size()) {
        if (s[j] == '"') {
          if (j + 1 < s.size() && s[j + 1] == '"') {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      j = std::min(j + 1, s.size());
      out.append(s.substr(i, j - i));
      i = j;
      continue;
    }
    Ref ref;
    if (size_t n = MatchRef(s, i, ref)) {
      // Every reference goes through FormatRef, even when the callback returns it unchanged, so
      // its spelling may differ afterwards: 'List1'!A1 comes back as List1!A1.
      if (auto moved = change(ref)) {
        out += FormatRef(*moved);
      } else {
        // The sheet prefix is kept in front of the error, giving "List1!#REF!". Primary recognises
        // this form when the formula is computed.
        if (ref.hasSheet) out += QuoteSheetName(ref.sheet) + "!";
        out += "#REF!";
      }
      i += n;
      continue;
    }
    // Skip a whole identifier so that nothing inside it reads as a reference.
    if (IsIdentChar(c)) {
      size_t j = i;
      while (j < s.size() && (IsIdentChar(s[j]) || s[j] == '$')) ++j;
      out.append(s.substr(i, j - i));
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// Leading spaces and one "=" are dropped, then the match has to cover the entire rest. "A1+1" or a
// trailing space therefore gives nullopt.
std::optional<Ref> ParseRef(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  Ref ref;
  size_t n = MatchRef(text, 0, ref);
  if (!n || n != text.size()) return std::nullopt;
  return ref;
}

std::optional<Ref> MoveRef(const Ref& ref, const std::string& host, const std::string& target, const Move& m) {
  // A reference without a prefix belongs to the sheet that holds the formula, so it moves only
  // when host and target are the same sheet.
  const std::string& sheet = ref.hasSheet ? ref.sheet : host;
  if (!SameName(sheet, target)) return ref;
  // Works on a normalized copy because MoveSpan needs the low end first. The early returns hand
  // back the original, so references that are not affected keep their corner order.
  Ref r = ref;
  Normalize(r);
  if (m.rows) {
    if (r.kind == Ref::Kind::Columns) return ref;
    // The reference must lie wholly inside the band; one that sticks out stays as it is. Whole
    // rows span 1 to MaxColumns, so they move only when the band covers every column.
    if (r.c1 < m.bandLo || r.c2 > m.bandHi) return ref;
    if (!MoveSpan(r.r1, r.r2, r.kind == Ref::Kind::Cell, m, MaxRows)) return std::nullopt;
  } else {
    if (r.kind == Ref::Kind::Rows) return ref;
    // For a column move the band is counted in rows, while the default bandHi of Move is
    // MaxColumns. The caller has to set it, or areas reaching below that row stay put.
    if (r.r1 < m.bandLo || r.r2 > m.bandHi) return ref;
    if (!MoveSpan(r.c1, r.c2, r.kind == Ref::Kind::Cell, m, MaxColumns)) return std::nullopt;
  }
  return r;
}

// Same band and span rules as MoveRef, but without a sheet test or normalizing: the caller picks
// rectangles of the right sheet, with row1 <= row2 and col1 <= col2.
std::optional<CellRect> MoveRect(const CellRect& rect, const Move& m) {
  CellRect r = rect;
  if (m.rows) {
    if (r.col1 < m.bandLo || r.col2 > m.bandHi) return r;
    if (!MoveSpan(r.row1, r.row2, false, m, MaxRows)) return std::nullopt;
  } else {
    if (r.row1 < m.bandLo || r.row2 > m.bandHi) return r;
    if (!MoveSpan(r.col1, r.col2, false, m, MaxColumns)) return std::nullopt;
  }
  return r;
}

// Shifts the coordinates without "$": "$A1+B2" copied one down and one right becomes "$A2+C3". A
// reference that leaves the sheet turns into #REF!. With no offset the text is returned untouched,
// not even respelled by FormatRef.
std::string OffsetFormula(std::string_view formula, int dRows, int dCols) {
  if (dRows == 0 && dCols == 0) return std::string(formula);
  return RewriteRefs(formula, [&](const Ref& ref) -> std::optional<Ref> {
    Ref r = ref;
    // Whole columns carry rows 1 to MaxRows with no "$" flags. Shifting those too would push them
    // off the sheet and turn the reference into #REF!. The column test below protects whole rows
    // in the same way.
    if (r.kind != Ref::Kind::Columns) {
      if (!r.absR1) r.r1 += dRows;
      if (!r.absR2) r.r2 += dRows;
    }
    if (r.kind != Ref::Kind::Rows) {
      if (!r.absC1) r.c1 += dCols;
      if (!r.absC2) r.c2 += dCols;
    }
    if (r.r1 < 1 || r.r2 < 1 || r.c1 < 1 || r.c2 < 1 || r.r1 > MaxRows || r.r2 > MaxRows ||
        r.c1 > MaxColumns || r.c2 > MaxColumns)
      return std::nullopt;
    return r;
  });
}

// A bare letter means the cell's own row or column, brackets an offset from it, and plain digits
// an absolute position. For a cell at row 5, column 3, "R[-1]C" becomes "C4" and "R2C[1]" becomes
// "D$2".
std::string R1C1ToA1(std::string_view s, int row, int col) {
  std::string out;
  size_t i = 0;
  // Reads one R or C part at j and advances j past it. The caller gives it a copy of the position,
  // so after a failure, as with "ROUND", the text is still handled from i as a plain identifier.
  auto part = [&](size_t& j, char letter, int base, int& value, bool& abs) {
    if (j >= s.size() || std::toupper(static_cast<unsigned char>(s[j])) != letter) return false;
    ++j;
    abs = false;
    value = base;
    if (j < s.size() && s[j] == '[') {
      size_t k = j + 1;
      bool neg = k < s.size() && s[k] == '-';
      if (neg) ++k;
      size_t d = k;
      while (k < s.size() && IsDigit(s[k])) ++k;
      if (k == d || k >= s.size() || s[k] != ']' || k - d > 7) return false;
      int off = std::stoi(std::string(s.substr(d, k - d)));
      value = base + (neg ? -off : off);
      j = k + 1;
    } else if (j < s.size() && IsDigit(s[j])) {
      size_t k = j;
      while (k < s.size() && IsDigit(s[k])) ++k;
      if (k - j > 7) return false;
      value = std::stoi(std::string(s.substr(j, k - j)));
      abs = true;
      j = k;
    }
    return true;
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      // Stopping at the next quote is enough even for doubled ones: "a""b" is copied as two
      // literals side by side, with the same result.
      size_t j = s.find('"', i + 1);
      j = j == std::string_view::npos ? s.size() : j + 1;
      out.append(s.substr(i, j - i));
      i = j;
      continue;
    }
    if ((c == 'R' || c == 'r') && (i == 0 || !IsIdentChar(s[i - 1]))) {
      size_t j = i;
      int r, cc;
      bool ar, ac;
      if (part(j, 'R', row, r, ar) && part(j, 'C', col, cc, ac) &&
          (j >= s.size() || (!IsIdentChar(s[j]) && s[j] != '(')) && r >= 1 && r <= MaxRows && cc >= 1 &&
          cc <= MaxColumns) {
        out += (ac ? "$" : "") + ColumnName(cc) + (ar ? "$" : "") + std::to_string(r);
        i = j;
        continue;
      }
    }
    if (IsIdentChar(c)) {
      size_t j = i;
      while (j < s.size() && IsIdentChar(s[j])) ++j;
      out.append(s.substr(i, j - i));
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Evaluation

namespace {

// Thrown from any depth of the parser to abandon the whole calculation; Evaluate turns it into
// nullopt. Formula errors such as #VALUE! do not use it, they travel as values of kind Err.
struct Unsupported {};

// k decides which fields count: n for Num and Bool, s for Str and Err, sheet and rect for Area. An
// Area is just a description; its cells are read later by Scalar or Each. The sheet pointer does
// not own the worksheet.
struct Val {
  enum class K { Num, Str, Bool, Err, Area } k = K::Num;
  double n = 0;
  std::string s;
  Worksheet* sheet = nullptr;
  CellRect rect;
  Val() = default;
  Val(K kind, double number = 0, std::string text = {}, Worksheet* sh = nullptr, CellRect r = {})
      : k(kind), n(number), s(std::move(text)), sheet(sh), rect(r) {}
};

Val Err(std::string e) { return Val{Val::K::Err, 0, std::move(e)}; }

// Recursive-descent parser over s with the cursor i. Precedence rises along the call chain
// Compare, Concat, Additive, Term, Power, Unary, Primary. The text is held as a view, so it must
// outlive the evaluator.
struct Evaluator {
  Worksheet& sheet;
  std::string_view s;
  size_t i = 0;
  int depth;
  // Cells whose formulas are being computed right now. The nested evaluators share one set, which
  // is how a circular reference is noticed.
  std::unordered_set<const Cell*>& active;
  const std::unordered_set<const Cell*>* fresh;

  void Blank() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  bool Eat(char c) {
    Blank();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }

  Val CellVal(Worksheet& sh, int r, int c) {
    const Cell* cell = sh.FindCell(r, c);
    if (!cell) return Val{Val::K::Num, 0};
    CellValue v = cell->value;
    // A formula cell is computed again on every read unless it is listed in fresh, in which case
    // its stored value is used. Results are not written back to the cell.
    if (!cell->formula.empty() && !(fresh && fresh->count(cell))) {
      if (active.count(cell) || depth > 200) throw Unsupported{};
      active.insert(cell);
      // The nested evaluator gets the cell's own sheet, so references without a prefix in that
      // formula resolve there and not on the sheet where the calculation began.
      Evaluator sub{sh, cell->formula, 0, depth + 1, active, fresh};
      Val got = sub.Top();
      // Without this, a cell used twice, as in "A1+A1", would look like a cycle the second time.
      // After a throw the entry stays, which does no harm because the whole evaluation ends and
      // the set with it.
      active.erase(cell);
      return Scalar(got);
    }
    switch (v.type) {
      case CellType::Empty: return Val{Val::K::Str, 0, ""};
      case CellType::Number: return Val{Val::K::Num, v.number};
      case CellType::Text: return Val{Val::K::Str, 0, v.text};
      case CellType::Boolean: return Val{Val::K::Bool, v.number};
      case CellType::Error: return Err(v.text);
    }
    return {};
  }

  // Reduces a value to a single one: a one-cell area is read, a larger one becomes #VALUE!, and
  // anything else passes through. Operators call it on their operands.
  Val Scalar(const Val& v) {
    if (v.k != Val::K::Area) return v;
    if (v.rect.Rows() == 1 && v.rect.Columns() == 1) {
      Val c = CellVal(*v.sheet, v.rect.row1, v.rect.col1);
      if (c.k == Val::K::Str && c.s.empty() && !v.sheet->FindCell(v.rect.row1, v.rect.col1)) return Val{};
      return c;
    }
    return Err("#VALUE!");
  }

  static std::optional<double> Number(const Val& v) {
    switch (v.k) {
      case Val::K::Num:
      case Val::K::Bool: return v.n;
      case Val::K::Str: {
        // Empty text counts as 0. Other text has to be a number to its last character, so "12abc"
        // gives nullopt, which callers mostly turn into #VALUE!.
        if (v.s.empty()) return 0.0;
        char* end = nullptr;
        double d = std::strtod(v.s.c_str(), &end);
        if (end && *end == 0) return d;
        return std::nullopt;
      }
      default: return std::nullopt;
    }
  }

  // The parser must use up the whole text. Anything left over, such as a stray bracket, makes the
  // formula unsupported.
  Val Top() {
    Val v = Compare();
    Blank();
    if (i != s.size()) throw Unsupported{};
    return v;
  }

  Val Compare() {
    Val a = Concat();
    for (;;) {
      Blank();
      std::string op;
      // Two-character operators are tried first, otherwise "<=" would be read as "<" with a stray
      // "=" behind it.
      if (s.substr(i, 2) == "<=" || s.substr(i, 2) == ">=" || s.substr(i, 2) == "<>") op = s.substr(i, 2);
      else if (i < s.size() && (s[i] == '<' || s[i] == '>' || s[i] == '=')) op = s.substr(i, 1);
      // Without an operator the value is returned as it is, even an Area. SUM(A1:B9) depends on
      // this, since its argument passes through here and must not be reduced to one value.
      if (op.empty()) return a;
      i += op.size();
      Val b = Scalar(Concat());
      Val x = Scalar(a);
      if (x.k == Val::K::Err) return x;
      if (b.k == Val::K::Err) return b;
      int cmp;
      if (x.k == Val::K::Str && b.k == Val::K::Str) cmp = x.s < b.s ? -1 : x.s > b.s;
      else if (x.k == Val::K::Str || b.k == Val::K::Str) cmp = x.k == Val::K::Str ? 1 : -1;
      else cmp = x.n < b.n ? -1 : x.n > b.n;
      bool r = op == "=" ? cmp == 0 : op == "<>" ? cmp != 0 : op == "<" ? cmp < 0 : op == ">" ? cmp > 0
               : op == "<=" ? cmp <= 0 : cmp >= 0;
      a = Val{Val::K::Bool, r ? 1.0 : 0.0};
    }
  }

  std::string Text(const Val& v) {
    switch (v.k) {
      case Val::K::Str: return v.s;
      case Val::K::Bool: return v.n ? "TRUE" : "FALSE";
      case Val::K::Num: {
        char buf[64];
        // Fifteen significant digits hide binary rounding noise: 0.1+0.2 joins to text as "0.3".
        std::snprintf(buf, sizeof buf, "%.15g", v.n);
        return buf;
      }
      default: return v.s;
    }
  }

  Val Concat() {
    Val a = Additive();
    while (Eat('&')) {
      Val x = Scalar(a), b = Scalar(Additive());
      if (x.k == Val::K::Err) return x;
      if (b.k == Val::K::Err) return b;
      a = Val{Val::K::Str, 0, Text(x) + Text(b)};
    }
    return a;
  }

  // The left operand's error wins over the right one's. Results that are not finite become #NUM!,
  // for instance (-8)^0.5, while division by zero is caught earlier with its own error.
  Val Arith(const Val& a0, const Val& b0, char op) {
    Val a = Scalar(a0), b = Scalar(b0);
    if (a.k == Val::K::Err) return a;
    if (b.k == Val::K::Err) return b;
    auto x = Number(a), y = Number(b);
    if (!x || !y) return Err("#VALUE!");
    double r = 0;
    switch (op) {
      case '+': r = *x + *y; break;
      case '-': r = *x - *y; break;
      case '*': r = *x * *y; break;
      case '/':
        if (*y == 0) return Err("#DIV/0!");
        r = *x / *y;
        break;
      case '^': r = std::pow(*x, *y); break;
    }
    if (!std::isfinite(r)) return Err("#NUM!");
    return Val{Val::K::Num, r};
  }

  Val Additive() {
    Val a = Term();
    for (;;) {
      if (Eat('+')) a = Arith(a, Term(), '+');
      else if (Eat('-')) a = Arith(a, Term(), '-');
      else return a;
    }
  }
  Val Term() {
    Val a = Power();
    for (;;) {
      if (Eat('*')) a = Arith(a, Power(), '*');
      else if (Eat('/')) a = Arith(a, Power(), '/');
      else return a;
    }
  }
  // Powers group from the left, so 2^3^2 is 8^2 = 64. The sign is handled one level deeper in
  // Unary and binds tighter, so -2^2 gives 4.
  Val Power() {
    Val a = Unary();
    while (Eat('^')) a = Arith(a, Unary(), '^');
    return a;
  }
  Val Unary() {
    if (Eat('-')) return Arith(Val{Val::K::Num, 0}, Unary(), '-');
    if (Eat('+')) return Unary();
    Val v = Primary();
    while (Eat('%')) v = Arith(v, Val{Val::K::Num, 100}, '/');
    return v;
  }

  // An unknown sheet makes the formula unsupported; it does not yield an error value.
  Worksheet& SheetOf(const Ref& ref) {
    if (!ref.hasSheet) return sheet;
    Worksheet* w = sheet.Parent().FindWorksheet(ref.sheet);
    if (!w) throw Unsupported{};
    return *w;
  }

  Val Primary() {
    Blank();
    if (i >= s.size()) throw Unsupported{};
    char c = s[i];
    if (c == '(') {
      ++i;
      Val v = Compare();
      if (!Eat(')')) throw Unsupported{};
      return v;
    }
    if (c == '"') {
      std::string t;
      ++i;
      for (;;) {
        if (i >= s.size()) throw Unsupported{};
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            t += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t += s[i++];
      }
      return Val{Val::K::Str, 0, t};
    }
    if (IsDigit(c) || c == '.') {
      Ref ref;
      // References are tried before numbers, or "3:5" would be read as 3 with ":5" left over.
      if (size_t n = MatchRef(s, i, ref)) {  // whole rows "3:5"
        i += n;
        return Val{Val::K::Area, 0, "", &SheetOf(ref), ref.Rect()};
      }
      char* end = nullptr;
      // strtod needs a terminated string, which a view does not promise, hence the copy. The
      // cursor then advances by the number of characters strtod consumed.
      std::string rest(s.substr(i));
      double d = std::strtod(rest.c_str(), &end);
      i += end - rest.c_str();
      return Val{Val::K::Num, d};
    }
    if (c == '#') {
      for (const char* e : {"#REF!", "#DIV/0!", "#VALUE!", "#NAME?", "#N/A", "#NUM!", "#NULL!"})
        if (s.substr(i, std::strlen(e)) == e) {
          i += std::strlen(e);
          return Err(e);
        }
      throw Unsupported{};
    }
    {
      std::string sheetName;
      // Must come before the identifier branch, where "List1" of "List1!#REF!" would be taken for
      // a defined name.
      if (size_t p = MatchSheet(s, i, sheetName); p && s.substr(i + p, 5) == "#REF!") {
        i += p + 5;
        return Err("#REF!");
      }
    }
    Ref ref;
    if (size_t n = MatchRef(s, i, ref)) {
      i += n;
      Normalize(ref);
      return Val{Val::K::Area, 0, "", &SheetOf(ref), ref.Rect()};
    }
    if (IsIdentChar(c)) {
      size_t j = i;
      while (j < s.size() && IsIdentChar(s[j])) ++j;
      std::string name(s.substr(i, j - i));
      i = j;
      Blank();
      if (i < s.size() && s[i] == '(') {
        ++i;
        return Function(name);
      }
      if (SameName(name, "TRUE")) return Val{Val::K::Bool, 1};
      if (SameName(name, "FALSE")) return Val{Val::K::Bool, 0};
      // A defined name standing for a reference.
      const DefinedName* dn = sheet.Parent().FindName(name, &sheet);
      // An unknown name is an error value, whereas a name that stands for anything but a single
      // reference makes the formula unsupported.
      if (!dn) return Err("#NAME?");
      auto r = ParseRef(dn->refersTo);
      if (!r) throw Unsupported{};
      Normalize(*r);
      return Val{Val::K::Area, 0, "", &SheetOf(*r), r->Rect()};
    }
    throw Unsupported{};
  }

  // Starts after the opening bracket and consumes the closing one. Both ";" and "," separate
  // arguments; an empty argument, as in "SUM(1,,2)", is unsupported because Primary finds no value
  // there.
  std::vector<Val> Args() {
    std::vector<Val> args;
    Blank();
    if (Eat(')')) return args;
    for (;;) {
      args.push_back(Compare());
      if (Eat(')')) return args;
      if (!Eat(';') && !Eat(',')) throw Unsupported{};
    }
  }

  // Calls f for every value of the arguments; areas give their cells' numbers
  // only (texts and empty cells are skipped, as Excel's SUM does).
  template <class F>
  std::optional<Val> Each(const std::vector<Val>& args, F&& f, bool countTexts = false) {
    // Returns the first error met, or nullopt when all values were visited. Single arguments are
    // treated more loosely than cells of an area: the text "5" or TRUE given directly counts as a
    // number, but in an area it does not.
    for (const Val& a : args) {
      if (a.k == Val::K::Area) {
        CellRect r = a.rect;
        const auto& rows = a.sheet->RowMap();
        // Walks only the rows and cells that are stored, so a whole-column argument costs no more
        // than the cells it really holds.
        for (auto it = rows.lower_bound(r.row1); it != rows.end() && it->first <= r.row2; ++it) {
          for (auto ct = it->second.cells.lower_bound(r.col1);
               ct != it->second.cells.end() && ct->first <= r.col2; ++ct) {
            Val v = CellVal(*a.sheet, it->first, ct->first);
            if (v.k == Val::K::Err) return v;
            if (v.k == Val::K::Num) f(v.n, true);
            else if (countTexts && !(v.k == Val::K::Str && v.s.empty())) f(0, false);
          }
        }
      } else {
        if (a.k == Val::K::Err) return a;
        auto n = Number(a);
        if (!n) {
          if (countTexts) {
            f(0, false);
            continue;
          }
          return Err("#VALUE!");
        }
        f(*n, true);
      }
    }
    return std::nullopt;
  }

  Val Function(const std::string& fname) {
    std::string name;
    for (char ch : fname) name += char(std::toupper(static_cast<unsigned char>(ch)));
    static const std::unordered_set<std::string> known = {
        "IF", "SUM", "MIN", "MAX", "AVERAGE", "COUNT", "COUNTA", "PRODUCT", "ROUND", "ROUNDUP",
        "ROUNDDOWN", "ABS", "INT", "AND", "OR", "NOT"};
    if (!known.count(name)) throw Unsupported{};
    if (name == "IF") {
      // All arguments are computed while parsing, including the branch not taken. An error there
      // is harmless, so IF(1;2;1/0) gives 2, but an unsupported function there makes the whole
      // formula unsupported.
      auto args = Args();
      if (args.size() < 2 || args.size() > 3) throw Unsupported{};
      Val cond = Scalar(args[0]);
      if (cond.k == Val::K::Err) return cond;
      auto n = Number(cond);
      if (!n) return Err("#VALUE!");
      if (*n != 0) return Scalar(args[1]);
      return args.size() == 3 ? Scalar(args[2]) : Val{Val::K::Bool, 0};
    }
    auto args = Args();
    if (name == "SUM" || name == "MIN" || name == "MAX" || name == "AVERAGE" || name == "COUNT" ||
        name == "COUNTA" || name == "PRODUCT") {
      // The infinities give way to the first number seen. When there is none, count is 0 and MIN,
      // MAX and PRODUCT return 0, while AVERAGE ends in #DIV/0!.
      double sum = 0, mn = INFINITY, mx = -INFINITY, prod = 1;
      int count = 0, all = 0;
      auto err = Each(
          args,
          [&](double v, bool num) {
            ++all;
            if (!num) return;
            sum += v, prod *= v, ++count;
            mn = std::min(mn, v), mx = std::max(mx, v);
          },
          name == "COUNTA");
      if (err) return name == "COUNT" ? Val{Val::K::Num, double(count)} : *err;
      if (name == "SUM") return Val{Val::K::Num, sum};
      if (name == "PRODUCT") return Val{Val::K::Num, count ? prod : 0};
      if (name == "MIN") return Val{Val::K::Num, count ? mn : 0};
      if (name == "MAX") return Val{Val::K::Num, count ? mx : 0};
      if (name == "COUNT") return Val{Val::K::Num, double(count)};
      if (name == "COUNTA") return Val{Val::K::Num, double(all)};
      if (count == 0) return Err("#DIV/0!");
      return Val{Val::K::Num, sum / count};
    }
    auto num = [&](size_t k) -> std::optional<double> {
      if (k >= args.size()) return std::nullopt;
      return Number(Scalar(args[k]));
    };
    for (const Val& a : args)
      if (Scalar(a).k == Val::K::Err) return Scalar(a);
    if (name == "ROUND" || name == "ROUNDUP" || name == "ROUNDDOWN") {
      if (args.size() != 2) throw Unsupported{};
      auto x = num(0), d = num(1);
      if (!x || !d) return Err("#VALUE!");
      // The digit count is cut to a whole number and may be negative: ROUND(1234;-2) has f = 0.01,
      // rounds 12.34 to 12 and divides back to 1200.
      double f = std::pow(10.0, std::trunc(*d));
      // The product can miss the decimal value by a hair. 1.005 * 100 comes out just under 100.5
      // and would round down without the correction, and 1.1 * 100 lands just above 110, which
      // ROUNDUP would otherwise lift to 111.
      double v = *x * f;
      // A hair over the float so that 2.675 rounds as written.
      double r = name == "ROUND"       ? std::round(v * (1 + 1e-15))
                 : name == "ROUNDUP"   ? (v < 0 ? -std::ceil(-v - 1e-9) : std::ceil(v - 1e-9))
                                       : std::trunc(v + (v < 0 ? -1e-9 : 1e-9));
      return Val{Val::K::Num, r / f};
    }
    if (name == "ABS" || name == "INT") {
      if (args.size() != 1) throw Unsupported{};
      auto x = num(0);
      if (!x) return Err("#VALUE!");
      // INT rounds toward minus infinity, so INT(-2.5) is -3, unlike ROUNDDOWN, which cuts toward
      // zero.
      return Val{Val::K::Num, name == "ABS" ? std::fabs(*x) : std::floor(*x)};
    }
    if (name == "AND" || name == "OR" || name == "NOT") {
      if (name == "NOT") {
        if (args.size() != 1) throw Unsupported{};
        auto x = num(0);
        if (!x) return Err("#VALUE!");
        return Val{Val::K::Bool, *x == 0 ? 1.0 : 0.0};
      }
      bool all = true, any = false;
      auto err = Each(args, [&](double v, bool) { all = all && v != 0, any = any || v != 0; });
      if (err) return *err;
      return Val{Val::K::Bool, (name == "AND" ? all : any) ? 1.0 : 0.0};
    }
    throw Unsupported{};
  }
};

}  // namespace

// Expects the formula without its leading "=", which the parser would not accept. An error value
// is a successful result of type Error; nullopt means that nothing could be computed.
std::optional<CellValue> Evaluate(Worksheet& sheet, std::string_view formula,
                                  const std::unordered_set<const Cell*>* fresh) {
  std::unordered_set<const Cell*> active;
  try {
    Evaluator e{sheet, formula, 0, 0, active, fresh};
    // The final Scalar reads a lone reference such as "B5" from its cell and turns a larger area
    // into #VALUE!, so the Area case below merely completes the switch.
    Val v = e.Scalar(e.Top());
    CellValue out;
    switch (v.k) {
      case Val::K::Num: out.type = CellType::Number, out.number = v.n; break;
      case Val::K::Bool: out.type = CellType::Boolean, out.number = v.n; break;
      case Val::K::Str: out.type = CellType::Text, out.text = v.s; break;
      case Val::K::Err: out.type = CellType::Error, out.text = v.s; break;
      case Val::K::Area: return std::nullopt;
    }
    return out;
  } catch (const Unsupported&) {
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace office::detail

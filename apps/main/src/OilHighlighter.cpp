/*
 * Splits script text into tokens, one line at a time, and gives each a kind and display
 * attributes. The constructor prepares two lookups: a scanning step for every character and
 * buckets of keywords keyed by a sum of letter values. StartLine scans the first token and
 * NextToken each further one, moving start_ and pos_ and setting kind_, which the token getters
 * then read. range_ outlives the line and carries open comments, assembler blocks and property
 * declarations into the next, so lines have to be scanned in order or the range set beforehand.
 */
#include "silvarex/OilHighlighter.h"


namespace {

// What a keyword does beyond being a reserved word.
enum OilKeyEffect : uint8_t { okPlain, okEnd, okAsm, okProperty, okRoutine, okAutomated, okPropertyOnly, okVisibility };

struct OilKeyword {
  const char* Text;
  OilKeyEffect Effect;
};

// The effects matter as much as the words: one marked okPropertyOnly stays a plain identifier
// outside a property declaration. Matching ignores case, so the spelling here is free.
constexpr OilKeyword kOilKeywords[] = {
    {"Absolute", okPlain}, {"Abstract", okPlain}, {"And", okPlain}, {"Array", okPlain}, {"As", okPlain},
    {"Asm", okAsm}, {"Assembler", okPlain}, {"Automated", okAutomated}, {"Begin", okPlain}, {"call", okPlain},
    {"Cdecl", okPlain}, {"Class", okPlain}, {"Const", okPlain}, {"Constructor", okPlain}, {"Create", okPlain},
    {"CreateElement", okPlain}, {"CreateTool", okPlain}, {"Default", okPlain}, {"Destructor", okPlain},
    {"Dispid", okPlain}, {"Dispinterface", okPlain}, {"Div", okPlain}, {"Do", okPlain}, {"DoIt", okPlain},
    {"Downto", okPlain}, {"Dynamic", okPlain}, {"Else", okPlain}, {"End", okEnd}, {"Except", okPlain},
    {"exit", okPlain}, {"Export", okPlain}, {"Exports", okPlain}, {"External", okPlain}, {"Far", okPlain},
    {"File", okPlain}, {"Finalization", okPlain}, {"Finally", okPlain}, {"For", okPlain}, {"Forward", okPlain},
    {"Free", okPlain}, {"FreeAll", okPlain}, {"Function", okRoutine}, {"Goto", okPlain}, {"If", okPlain},
    {"Implementation", okPlain}, {"In", okPlain}, {"Index", okPropertyOnly}, {"Inherited", okPlain},
    {"Initialization", okPlain}, {"Inline", okPlain}, {"Interface", okPlain}, {"Label", okPlain},
    {"Library", okPlain}, {"Message", okPlain}, {"Mod", okPlain}, {"Near", okPlain}, {"Nil", okPlain},
    {"Nodefault", okPropertyOnly}, {"Not", okPlain}, {"Object", okPlain}, {"Of", okPlain}, {"Or", okPlain},
    {"Out", okPlain}, {"overload", okPlain}, {"Override", okPlain}, {"Packed", okPlain},
    {"Private", okVisibility}, {"Procedure", okRoutine}, {"Program", okPlain}, {"Property", okProperty},
    {"Protected", okVisibility}, {"Public", okVisibility}, {"Published", okVisibility},
    {"Readonly", okPropertyOnly}, {"Record", okPlain}, {"Register", okPlain}, {"Reintroduce", okPlain},
    {"Repeat", okPlain}, {"Resourcestring", okPlain}, {"Set", okPlain}, {"Shl", okPlain}, {"Shr", okPlain},
    {"Stdcall", okPlain}, {"Stored", okPropertyOnly}, {"String", okPlain}, {"Stringresource", okPlain},
    {"Then", okPlain}, {"Threadvar", okPlain}, {"To", okPlain}, {"Try", okPlain}, {"Type", okPlain},
    {"Unit", okPlain}, {"Until", okPlain}, {"Uses", okPlain}, {"Var", okPlain}, {"Virtual", okPlain},
    {"While", okPlain}, {"With", okPlain}, {"Write", okPropertyOnly}, {"Writeonly", okPropertyOnly},
    {"Xor", okPlain},
};
// The buckets store table indexes as int8_t with -1 for an empty slot, so the table must not grow
// beyond 128 entries.
static_assert(sizeof(kOilKeywords) / sizeof(kOilKeywords[0]) == 101);

// The scanning steps a character leads to.
enum OilStep : uint8_t {
  osSymbol, osNull, osLF, osCR, osSpace, osIdent, osNumber, osApos, osQuote, osRoundOpen, osStar, osSemicolon,
  osSlash, osPoint, osColon, osLower, osGreater, osAt, osBrace, osUnknown
};

// The character tables shared by every highlighter.
struct OilCharTables {
  std::array<bool, 256> ident{};
  // Upper and lower case share a value, A or a being 1 and Z or z 26, while the underscore has 31
  // and other characters 0. This makes both the sums and the comparisons in ScanWord blind to
  // case.
  std::array<uint8_t, 256> letter{};
  OilCharTables() {
    for (int c = 0; c < 256; ++c) {
      const bool lower = c >= 'a' && c <= 'z';
      const bool upper = c >= 'A' && c <= 'Z';
      ident[static_cast<size_t>(c)] = lower || upper || c == '_' || (c >= '0' && c <= '9');
      if (upper || c == '_') letter[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 64);
      if (lower) letter[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 32 - 64);
    }
  }
};

const OilCharTables& OilChars() {
  static const OilCharTables tables;
  return tables;
}

bool OilIsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool OilIsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

const TClassInfo& TOILHighlighter::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TOILHighlighter>("TOILHighlighter", &TSyntaxHighlighter::StaticClass(), "OilHighlighter");
  return info;
}

TOILHighlighter::TOILHighlighter(TComponent* owner) : TSyntaxHighlighter(owner) {
  attrs_[aiAsm].Name = "assembler";
  attrs_[aiComment].Name = "comment";
  attrs_[aiComment].Style = fsItalic;
  attrs_[aiIdentifier].Name = "identifier";
  attrs_[aiNumber].Name = "number";
  attrs_[aiKey].Name = "reserved word";
  attrs_[aiKey].Style = fsBold;
  attrs_[aiSpace].Name = "space";
  attrs_[aiString].Name = "String";
  attrs_[aiSymbol].Name = "symbol";
  DefaultFilter = "NERION script files (*.oil)|*.oil";

  for (int c = 0; c < 256; ++c) {
    OilStep s = osSymbol;
    // Zero, line feed and carriage return are tested before the general blank range, which would
    // otherwise swallow them.
    if (c == 0) s = osNull;
    else if (c == 10) s = osLF;
    else if (c == 13) s = osCR;
    else if (c <= 32) s = osSpace;
    else if (OilIsLetter(static_cast<unsigned char>(c)) || c == '_') s = osIdent;
    else if (OilIsDigit(static_cast<unsigned char>(c))) s = osNumber;
    else if (c >= 127) s = osUnknown;
    else {
      switch (c) {
        case '\'': s = osApos; break;
        case '"': s = osQuote; break;
        case '(': s = osRoundOpen; break;
        case '*': s = osStar; break;
        case ';': s = osSemicolon; break;
        case '/': s = osSlash; break;
        case '.': s = osPoint; break;
        case ':': s = osColon; break;
        case '<': s = osLower; break;
        case '>': s = osGreater; break;
        case '@': s = osAt; break;
        case '{': case '}': s = osBrace; break;
        case '#': case '$': case '|': s = osUnknown; break;
        default: break;
      }
    }
    dispatch_[static_cast<size_t>(c)] = s;
  }

  for (auto& entry : keys_) entry.fill(-1);
  const OilCharTables& t = OilChars();
  for (size_t k = 0; k < std::size(kOilKeywords); ++k) {
    // The key is the sum of the letter values: "And" gives 1 + 14 + 4 = 19 and "Do" 4 + 15 = 19,
    // so both land in one bucket, in table order.
    int hash = 0;
    for (const char* p = kOilKeywords[k].Text; *p; ++p) hash += t.letter[static_cast<unsigned char>(*p)];
    // A sum beyond the table, or a bucket with no free slot, leaves the keyword out without any
    // error, so check both limits when adding words.
    if (hash >= kHashSize) continue;
    for (int8_t& slot : keys_[static_cast<size_t>(hash)])
      if (slot < 0) {
        slot = static_cast<int8_t>(k);
        break;
      }
  }
}

std::string TOILHighlighter::GetWordChars() const {
  std::string chars;
  for (int c = 0; c < 256; ++c)
    if (OilChars().ident[static_cast<size_t>(c)]) chars += static_cast<char>(c);
  return chars;
}

THighlightAttribute* TOILHighlighter::GetAttribute(int index) {
  return index >= 0 && index < aiCount ? &attrs_[static_cast<size_t>(index)] : nullptr;
}

// Copies colours and style but keeps the attribute's own name. An index out of range is ignored.
void TOILHighlighter::SetAttributes(int index, const THighlightAttribute& value) {
  if (index < 0 || index >= aiCount) return;
  THighlightAttribute& a = attrs_[static_cast<size_t>(index)];
  a.Background = value.Background;
  a.Foreground = value.Foreground;
  a.Style = value.Style;
  AttributesChanged();
}

void TOILHighlighter::ImportUserColours(int) {}

void TOILHighlighter::ListUserColourSchemes(std::string&) {}

std::string TOILHighlighter::GetTokenText() const {
  return start_ < line_.size() ? line_.substr(start_, pos_ - start_) : std::string();
}

// Inside an assembler block, tokens other than comments, blanks and the line end are reported as
// assembler. In "asm mov end" the first word is still a keyword because of asmStart_, "mov"
// becomes assembler, and "end" is a keyword again because ScanWord has already left the range.
int TOILHighlighter::ReportedKind() const {
  if (range_ == rsAsm && !asmStart_ && kind_ != tkComment && kind_ != tkNull && kind_ != tkSpace) return tkAsm;
  return kind_;
}

void TOILHighlighter::GetTokenDetails(TTokenDetails& details) {
  details.Start = static_cast<int>(start_);
  details.Length = static_cast<int>(pos_ - start_);
  details.Kind = ReportedKind();
  // At the end of the line there is nothing to paint, so colours and style stay as the caller set
  // them.
  if (details.Kind == tkNull) return;
  // Symbols and unknown characters both end up with the symbol attribute.
  int attr = aiSymbol;
  switch (details.Kind) {
    case tkAsm: attr = aiAsm; break;
    case tkComment: attr = aiComment; break;
    case tkIdentifier: attr = aiIdentifier; break;
    case tkKey: attr = aiKey; break;
    case tkNumber: attr = aiNumber; break;
    case tkSpace: attr = aiSpace; break;
    case tkString: attr = aiString; break;
    default: break;
  }
  const THighlightAttribute& a = attrs_[static_cast<size_t>(attr)];
  details.Background = a.Background;
  details.Foreground = a.Foreground;
  details.Style = a.Style;
}

void TOILHighlighter::StartLine(const std::string& line) {
  line_ = line;
  pos_ = 0;
  start_ = 0;
  lineStart_ = true;
  // The first token is ready on return, so the caller reads it before asking for the next. range_
  // is deliberately not reset here.
  NextToken();
}

// Runs to the closing "*)" and then returns to the assembler range if the comment began there,
// otherwise to rsUnknown. Without a closing mark the range stays, and the next line goes on as a
// comment.
void TOILHighlighter::ScanBorComment() {
  kind_ = tkComment;
  while (At(pos_) != 0) {
    if (At(pos_) == '*' && At(pos_ + 1) == ')') {
      pos_ += 2;
      range_ = range_ == rsAsmBor ? rsAsm : rsUnknown;
      return;
    }
    ++pos_;
  }
}

// Continues a comment that a star at the start of an earlier line opened. It ends at a star that
// is the first non-blank character of a line, and what follows that star is scanned as code; a
// star further along is plain comment text.
void TOILHighlighter::ScanStarComment() {
  kind_ = tkComment;
  for (unsigned char c = At(pos_); c != 0 && c != 10 && c != 13; c = At(pos_)) {
    ++pos_;
    if (c == '*' && lineStart_) {
      range_ = range_ == rsAsmStar ? rsAsm : rsUnknown;
      lineStart_ = false;
      return;
    }
    if (c > 32) lineStart_ = false;
  }
}

void TOILHighlighter::ScanWord() {
  const OilCharTables& t = OilChars();
  int hash = 0;
  size_t p = pos_;
  while (OilIsLetter(At(p))) hash += t.letter[At(p++)];
  wordLen_ = p - pos_;
  // A digit or underscore after the letters makes the length one too many for a keyword. "End1"
  // has the sum of "End", 23, but length 4 against 3, so it stays an identifier.
  if (OilIsDigit(At(p)) || At(p) == '_') ++wordLen_;

  kind_ = tkIdentifier;
  if (hash < kHashSize) {
    for (int8_t k : keys_[static_cast<size_t>(hash)]) {
      if (k < 0) break;
      const OilKeyword& kw = kOilKeywords[static_cast<size_t>(k)];
      size_t i = 0;
      while (kw.Text[i] && i < wordLen_ && t.letter[static_cast<unsigned char>(kw.Text[i])] == t.letter[At(pos_ + i)]) ++i;
      // Both texts have to end together; otherwise a keyword that merely begins the word, or the
      // reverse, would match.
      if (kw.Text[i] != 0 || i != wordLen_) continue;
      switch (kw.Effect) {
        case okPlain: kind_ = tkKey; break;
        case okEnd: kind_ = tkKey; range_ = rsUnknown; break;
        // asmStart_ marks this one token, so that the opening word is not itself reported as
        // assembler.
        case okAsm: kind_ = tkKey; range_ = rsAsm; asmStart_ = true; break;
        case okProperty: kind_ = tkKey; range_ = rsProperty; break;
        case okRoutine: kind_ = tkKey; range_ = rsUnknown; break;
        case okAutomated:
          // Outside a property declaration the word stays an identifier; inside one it is a
          // keyword and also ends the declaration.
          if (range_ == rsProperty) {
            kind_ = tkKey;
            range_ = rsUnknown;
          }
          break;
        case okPropertyOnly:
          if (range_ == rsProperty) kind_ = tkKey;
          break;
        case okVisibility: {
          kind_ = tkKey;
          bool blanksOnly = true;
          // pos_ still points at the start of the word here, so this looks just at the text before
          // it. The range ends only if the word is the first on its line.
          for (size_t b = 0; b < pos_; ++b)
            if (static_cast<unsigned char>(line_[b]) > 32) blanksOnly = false;
          if (blanksOnly) range_ = rsUnknown;
          break;
        }
      }
      break;
    }
  }
  while (t.ident[At(pos_)]) ++pos_;
}

void TOILHighlighter::NextToken() {
  // Cleared for every token, since it applies to the opening word of an assembler block alone.
  asmStart_ = false;
  start_ = pos_;
  // An open comment comes before the character lookup, because its text must not be read as code.
  if (range_ == rsBor || range_ == rsAsmBor || range_ == rsStar || range_ == rsAsmStar) {
    if (At(pos_) == 0) {
      kind_ = tkNull;
      return;
    }
    if (range_ == rsBor || range_ == rsAsmBor) ScanBorComment();
    else ScanStarComment();
    return;
  }
  const unsigned char c = At(pos_);
  const unsigned char n = At(pos_ + 1);
  const OilStep step = static_cast<OilStep>(dispatch_[c]);
  // Remembered before the flag is cleared, as the star and semicolon cases below depend on it.
  // Leading blanks leave the flag set, so an indented star or semicolon still counts as first.
  const bool atLineStart = lineStart_;
  if (step != osSpace && step != osStar && step != osNull) lineStart_ = false;
  switch (step) {
    case osNull: kind_ = tkNull; return;
    case osLF: kind_ = tkSpace; ++pos_; return;
    case osCR: kind_ = tkSpace; pos_ += n == 10 ? 2 : 1; return;
    case osSpace:
      kind_ = tkSpace;
      while (At(pos_) != 0 && dispatch_[At(pos_)] == osSpace) ++pos_;
      return;
    case osIdent: ScanWord(); return;
    case osNumber:
      kind_ = tkNumber;
      ++pos_;
      for (unsigned char d = At(pos_); OilIsDigit(d) || d == '.' || d == 'E' || d == 'e'; d = At(pos_)) {
        // Two points are a range sign, not a decimal point: "1..5" gives "1", ".." and "5", while
        // "1.5E3" is one number.
        if (d == '.' && At(pos_ + 1) == '.') break;
        ++pos_;
      }
      return;
    case osApos:
      kind_ = tkString;
      // Three quotes in a row are stepped over as one opening, so '''a' is a single token. A
      // doubled quote further in splits the text instead: 'it''s' gives 'it' and 's', both
      // strings.
      if (n == '\'' && At(pos_ + 2) == '\'') pos_ += 2;
      ++pos_;
      while (At(pos_) != 0 && At(pos_) != '\'') ++pos_;
      if (At(pos_) == '\'') ++pos_;
      return;
    case osQuote:
      kind_ = tkString;
      ++pos_;
      while (At(pos_) != 0 && At(pos_) != '"') ++pos_;
      if (At(pos_) == '"') ++pos_;
      return;
    case osRoundOpen:
      if (n == '*') {
        range_ = range_ == rsAsm ? rsAsmBor : rsBor;
        // Stepping past both characters keeps the star from also serving as the start of the
        // closing mark, so "(*)" leaves the comment open.
        pos_ += 2;
        ScanBorComment();
        return;
      }
      kind_ = tkSymbol;
      pos_ += n == '.' ? 2 : 1;
      return;
    case osStar:
      if (atLineStart) {
        // The rest of this line is comment, and the range carries it on until ScanStarComment
        // finds a later line that starts with a star.
        range_ = range_ == rsAsm ? rsAsmStar : rsStar;
        kind_ = tkComment;
        while (At(pos_) != 0) ++pos_;
        return;
      }
      lineStart_ = false;
      break;
    case osSemicolon:
      // A semicolon that comes first on its line makes the whole line a comment; elsewhere it is a
      // symbol, and no range is set.
      if (atLineStart) {
        kind_ = tkComment;
        while (At(pos_) != 0) ++pos_;
        return;
      }
      break;
    case osSlash:
      if (n == '/') {
        kind_ = tkComment;
        while (At(pos_) != 0) ++pos_;
        return;
      }
      break;
    case osPoint:
      kind_ = tkSymbol;
      pos_ += n == ')' || n == '.' ? 2 : 1;
      return;
    case osColon:
      kind_ = tkSymbol;
      pos_ += n == '=' ? 2 : 1;
      return;
    case osLower:
      kind_ = tkSymbol;
      pos_ += n == '=' || n == '>' ? 2 : 1;
      return;
    case osGreater:
      kind_ = tkSymbol;
      pos_ += n == '=' ? 2 : 1;
      return;
    case osAt:
      kind_ = tkSymbol;
      pos_ += n == '@' ? 2 : 1;
      return;
    case osBrace: kind_ = tkKey; ++pos_; return;
    case osUnknown: kind_ = tkUnknown; ++pos_; return;
    case osSymbol: break;
  }
  // Reached by plain symbols and by stars, semicolons and slashes that opened no comment; each is
  // a token of one character.
  kind_ = tkSymbol;
  ++pos_;
}

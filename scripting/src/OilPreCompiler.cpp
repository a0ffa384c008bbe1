#include "scripting/OilPreCompiler.h"

#include "framework/Utilities.h"

#include <cctype>

#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "rtl/Application.h"
#include "scripting/OilErrors.h"

namespace {

// The keyword and symbol table: keywords 0..31, then the symbols.
const char* const kTokenTable[58] = {
    "PROGRAM", "FUNCTION", "PROCEDURE", "BEGIN", "IF", "CASE", "WHILE", "REPEAT", "FOR", "TRY", "END",
    "THEN", "ELSE", "OF", "DO", "TO", "DOWNTO", "UNTIL", "OR", "VAR", "AND", "NOT", "MOD", "DIV", "NIL",
    "INTEGER", "FLOAT", "CHAR", "BOOLEAN", "TRUE", "FALSE", "STRING",
    ".", ",", ";", "=", "+", "-", "*", "/", "[", "]", "(", ")", ":", "<", ">", "'", "\"",
    "<=", ">=", "<>", ":=", "", "", "", "", ""};

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(unsigned char c) { return IsLetter(c) || IsDigit(c); }

// The characters a divider may be made of.
bool InDividerSet(unsigned char c) {
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '?': case '\\': case '^': case '|': case '~': case '@':
      return true;
    default:
      return false;
  }
}


}  // namespace

const TClassInfo& TPreCompiler::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPreCompiler>("TPreCompiler", &TTool::StaticClass(), "OilComp")
      .prop("Line", &TPreCompiler::GetLine, &TPreCompiler::SetLine)
      .field("Pos", &TPreCompiler::Pos)
      .field("RealLine", &TPreCompiler::RealLine)
      .field("RealPos", &TPreCompiler::RealPos);
  return info;
}

TPreCompiler::TPreCompiler() {
  for (const char* s : {".", ",", ";", "=", "+", "-", "*", "/", "[", "]", "(", ")", ":", "<", ">", "\"", "'"})
    special_[static_cast<unsigned char>(s[0])] = true;
  special_[static_cast<unsigned char>(elementDivider_[0])] = true;
  special_[static_cast<unsigned char>(ownerDivider_[0])] = true;
}

void TPreCompiler::Fail(int32_t code, int32_t pos, const std::string& text) const {
  throw TCompilerError(code, line_, pos, text);
}

void TPreCompiler::LoadLine() {
  current_ = source_[line_];
  length_ = static_cast<int32_t>(current_.size());
}

void TPreCompiler::SetSource(const TStringList& lines) {
  source_.Lines = lines.Lines;
  line_ = 0;
  Pos = 1;
  current_.clear();
  length_ = 0;
  pushedBack_ = false;
  reportedLine_ = -1;
  if (source_.Count() > 0) LoadLine();
}

void TPreCompiler::SetLine(int32_t n) {
  line_ = n;
  if (n >= 0 && n < source_.Count()) LoadLine();
}

void TPreCompiler::NextLine() {
  Pos = 1;
  SetLine(line_ + 1);
}

void TPreCompiler::SetOwnerDivider(const std::string& text) {
  if (text == elementDivider_) Fail(19, Pos - static_cast<int32_t>(text.size()));
  if (text.empty()) Fail(20, Pos);
  for (char c : text)
    if (!InDividerSet(static_cast<unsigned char>(c))) Fail(20, Pos, std::string(1, c));
  special_[static_cast<unsigned char>(ownerDivider_[0])] = false;
  ownerDivider_ = text;
  special_[static_cast<unsigned char>(ownerDivider_[0])] = true;
  special_[static_cast<unsigned char>(elementDivider_[0])] = true;
}

void TPreCompiler::SetElementDivider(const std::string& text) {
  if (text == ownerDivider_) Fail(19, Pos);
  if (text.empty()) Fail(20, Pos);
  for (char c : text)
    if (!InDividerSet(static_cast<unsigned char>(c))) Fail(20, Pos, std::string(1, c));
  special_[static_cast<unsigned char>(elementDivider_[0])] = false;
  elementDivider_ = text;
  special_[static_cast<unsigned char>(elementDivider_[0])] = true;
  special_[static_cast<unsigned char>(ownerDivider_[0])] = true;
}

char TPreCompiler::PeekChar() const {
  if (Exhausted() || Pos < 1 || Pos > length_) return '\0';
  return current_[Pos - 1];
}

bool TPreCompiler::At(int32_t pos, const std::string& s) const {
  return pos >= 1 && pos - 1 + static_cast<int32_t>(s.size()) <= length_ &&
         current_.compare(pos - 1, s.size(), s) == 0;
}

// "(*" was read: any "*" directly followed by ")" ends the comment, over line
// ends; the end of the source ends it too.
void TPreCompiler::SkipBlockComment() {
  Pos += 2;
  for (;;) {
    if (Exhausted()) return;
    if (Pos > length_) {
      NextLine();
      continue;
    }
    if (current_[Pos - 1] == '*' && Pos < length_ && current_[Pos] == ')') {
      Pos += 2;
      return;
    }
    ++Pos;
  }
}

void TPreCompiler::ReadDirective() {
  int32_t p = Pos + 2;  // the column after "$"
  int32_t q = 0;
  bool element = false;
  int32_t rest = length_ - (p - 1);
  if (rest >= 14 && UpperCaseAscii(current_.substr(p - 1, 14)) == "ELEMENTDIVIDER") {
    element = true;
    q = p + 14;
  } else if (rest >= 12 && UpperCaseAscii(current_.substr(p - 1, 12)) == "OWNERDIVIDER") {
    q = p + 12;
  } else {
    Fail(1, p, "identifikátor");
  }
  while (q <= length_ && current_[q - 1] == ' ') ++q;
  if (q > length_) Fail(1, q, "identifikátor");
  if (!InDividerSet(static_cast<unsigned char>(current_[q - 1]))) Fail(20, q, std::string(1, current_[q - 1]));
  int32_t end = q;
  while (end <= length_ && current_[end - 1] != ' ' && current_[end - 1] != '}') ++end;
  std::string value = current_.substr(q - 1, end - q);
  Pos = end;
  if (element) SetElementDivider(value);
  else SetOwnerDivider(value);
}

// "{" was read: a directive or a brace comment, up to and including the next "}".
void TPreCompiler::SkipBrace() {
  if (Pos < length_ && current_[Pos] == '$') ReadDirective();
  else ++Pos;
  for (;;) {
    if (Exhausted()) return;
    if (Pos > length_) {
      NextLine();
      continue;
    }
    if (current_[Pos - 1] == '}') {
      ++Pos;
      return;
    }
    ++Pos;
  }
}

bool TPreCompiler::SkipBlanks() {
  for (;;) {
    if (Exhausted()) return false;
    if (Pos > length_) {
      NextLine();
      continue;
    }
    char c = current_[Pos - 1];
    char next = Pos < length_ ? current_[Pos] : '\0';
    if (c == ' ') {
      ++Pos;
    } else if (c == '(' && next == '*') {
      SkipBlockComment();
    } else if (c == '/' && next == '/') {
      Pos = length_ + 1;
    } else if (c == '{') {
      SkipBrace();
    } else {
      return true;
    }
  }
}

// The display shows the line only: it is told again when the line changes.
void TPreCompiler::TokenFound() {
  RealPos = Pos;
  RealLine = line_;
  if (InProgress && RealLine != reportedLine_) {
    reportedLine_ = RealLine;
    ProgressText("Line no." + std::to_string(RealLine));
    Progress(RealLine);
  }
  Application().ProcessMessages();
}

uint8_t TPreCompiler::ReadNumber(std::string& text) {
  int32_t start = Pos;
  uint8_t code = otIntegerLiteral;
  while (Pos <= length_ && IsDigit(current_[Pos - 1])) ++Pos;
  if (Pos <= length_ && current_[Pos - 1] == '.') {
    ++Pos;
    if (Pos > length_ || !IsDigit(current_[Pos - 1])) Fail(1, Pos, "celé číslo");
    while (Pos <= length_ && IsDigit(current_[Pos - 1])) ++Pos;
    code = otFloatLiteral;
  }
  if (Pos <= length_ && (current_[Pos - 1] == 'e' || current_[Pos - 1] == 'E')) {
    ++Pos;
    if (Pos > length_) Fail(1, Pos, "celé číslo");
    if (current_[Pos - 1] == '+' || current_[Pos - 1] == '-') {
      ++Pos;
      if (Pos > length_) Fail(1, Pos, "celé číslo");
    }
    if (!IsDigit(current_[Pos - 1])) Fail(1, Pos, "celé číslo");
    while (Pos <= length_ && IsDigit(current_[Pos - 1])) ++Pos;
    code = otFloatLiteral;
  }
  text = current_.substr(start - 1, Pos - start);
  return code;
}

uint8_t TPreCompiler::ReadSymbol(std::string& text) {
  unsigned char c = static_cast<unsigned char>(current_[Pos - 1]);
  text.assign(1, static_cast<char>(c));
  if (!special_[c]) Fail(3, Pos);
  bool ownerFirst = c == static_cast<unsigned char>(ownerDivider_[0]);
  bool elementFirst = c == static_cast<unsigned char>(elementDivider_[0]);
  if (ownerFirst || elementFirst) {
    if (ownerFirst && At(Pos, ownerDivider_ + "[")) {
      Pos += static_cast<int32_t>(ownerDivider_.size()) + 1;
      return otOwnerBracket;
    }
    bool owner = ownerFirst && At(Pos, ownerDivider_);
    bool element = elementFirst && At(Pos, elementDivider_);
    if (owner && (!element || ownerDivider_.size() > elementDivider_.size())) {
      Pos += static_cast<int32_t>(ownerDivider_.size());
      return otOwnerDivider;
    }
    if (element) {
      Pos += static_cast<int32_t>(elementDivider_.size());
      return otElementDivider;
    }
    Fail(3, Pos);
  }
  char next = Pos < length_ ? current_[Pos] : '\0';
  auto two = [&](uint8_t code) {
    text.push_back(next);
    Pos += 2;
    return code;
  };
  switch (c) {
    case ':': if (next == '=') return two(otAssign); ++Pos; return otColon;
    case '>': if (next == '=') return two(otGreaterEqual); ++Pos; return otGreater;
    case '<':
      if (next == '=') return two(otLessEqual);
      if (next == '>') return two(otNotEqual);
      ++Pos;
      return otLess;
    default: break;
  }
  for (uint8_t code = otDot; code <= otRParen; ++code)
    if (kTokenTable[code][0] == static_cast<char>(c)) {
      ++Pos;
      return code;
    }
  Fail(3, Pos);
}

uint8_t TPreCompiler::NextToken(std::string& text) {
  if (pushedBack_) {
    pushedBack_ = false;
    text = lastText_;
    return lastCode_;
  }
  bool more = SkipBlanks();
  TokenFound();
  uint8_t code = otEndOfSource;
  if (more) {
    unsigned char c = static_cast<unsigned char>(current_[Pos - 1]);
    if (c == '\'' || c == '"') {
      int32_t start = Pos++;
      for (;;) {
        if (Pos > length_) Fail(16, Pos);
        if (static_cast<unsigned char>(current_[Pos++ - 1]) == c) break;
      }
      text = current_.substr(start - 1, Pos - start);
      code = otStringLiteral;
    } else if (IsDigit(c)) {
      code = ReadNumber(text);
    } else if (IsLetter(c)) {
      int32_t start = Pos;
      while (Pos <= length_ && IsIdentChar(current_[Pos - 1])) ++Pos;
      text = current_.substr(start - 1, Pos - start);
      code = otIdentifier;
      std::string upper = UpperCaseAscii(text);
      for (uint8_t k = otPROGRAM; k <= otSTRING; ++k)
        if (upper == kTokenTable[k]) {
          code = k;
          break;
        }
    } else {
      code = ReadSymbol(text);
    }
  }
  lastText_ = more ? text : std::string();
  if (!more) text = lastText_;
  lastCode_ = code;
  return code;
}

bool FindToolClass(const std::string& name, const TClassInfo*& cls) {
  std::string className = name;
  EnsureTPrefix(className);
  cls = FindElementClass(className);
  return cls && cls->InheritsFrom(TTool::StaticClass());
}

#pragma once
// The scanner of OIL programs: turns the source lines into tokens for the
// compilers. It skips blanks, "(* *)", "//" and brace comments, applies the
// {$ELEMENTDIVIDER x} and {$OWNERDIVIDER x} directives, and keeps where the
// last token began for error positions. One scanner serves all compilers of
// one compilation; it is a tool so that it can drive the progress display,
// and it lets the application run its queued messages after every token.
//
// Failures are TCompilerError: 1 ("celé číslo", "identifikátor"), 3, 16, 19, 20.
#include <array>
#include <cstdint>
#include <string>

#include "framework/Tools.h"
#include "rtl/StringList.h"

// Token codes. 0..31 are the keywords, 32.. the symbols, in the order of the
// scanner's keyword and symbol table.
enum TOilToken : uint8_t {
  otPROGRAM, otFUNCTION, otPROCEDURE, otBEGIN, otIF, otCASE, otWHILE, otREPEAT, otFOR, otTRY, otEND,
  otTHEN, otELSE, otOF, otDO, otTO, otDOWNTO, otUNTIL, otOR, otVAR, otAND, otNOT, otMOD, otDIV, otNIL,
  otINTEGER, otFLOAT, otCHAR, otBOOLEAN, otTRUE, otFALSE, otSTRING,
  otDot = 32, otComma, otSemicolon, otEqual, otPlus, otMinus, otStar, otSlash, otLBracket, otRBracket,
  otLParen, otRParen, otColon, otLess, otGreater,
  otLessEqual = 49, otGreaterEqual, otNotEqual, otAssign, otElementDivider, otOwnerDivider,
  otOwnerBracket = 56,
  otIdentifier = 58, otFloatLiteral, otIntegerLiteral, otStringLiteral, otEndOfSource
};

class TPreCompiler : public TTool {
  SX_CLASS(TPreCompiler)
 public:
  TPreCompiler();

  int32_t GetLine() { return line_; }
  int32_t Pos = 1;       // column of the next character to read, from 1
  int32_t RealLine = 0;  // where the last token began
  int32_t RealPos = 1;

  // Copies the lines and starts at the first one.
  virtual void SetSource(const TStringList& lines);
  virtual TStringList& GetSource() { return source_; }
  virtual void SetOwnerDivider(const std::string& text);
  virtual void SetElementDivider(const std::string& text);
  // Line := N, loading that line when there is one; Pos stays.
  virtual void SetLine(int32_t n);
  virtual void NextLine();
  // The next read returns the last token once more.
  virtual void PushBack() { pushedBack_ = true; }
  virtual void ClearPushBack() { pushedBack_ = false; }

  const std::string& GetElementDivider() const { return elementDivider_; }
  const std::string& GetOwnerDivider() const { return ownerDivider_; }
  bool IsSpecial(unsigned char c) const { return special_[c]; }

  // The next token's code and text (the text keeps the case and the quotes).
  uint8_t NextToken(std::string& text);
  // The raw character at Pos, #0 past the end of the line.
  char PeekChar() const;

  // How deep the constructs being compiled are nested; the compilers refuse
  // nesting that would exhaust the machine's stack.
  int32_t Depth = 0;

 private:
  [[noreturn]] void Fail(int32_t code, int32_t pos, const std::string& text = {}) const;
  void LoadLine();
  bool Exhausted() const { return line_ >= static_cast<int32_t>(source_.Count()); }
  // Skips blanks and comments; false when the source is exhausted.
  bool SkipBlanks();
  void SkipBlockComment();
  void SkipBrace();
  void ReadDirective();
  // After skipping: the token's position, the progress display and one pump.
  void TokenFound();
  uint8_t ReadNumber(std::string& text);
  uint8_t ReadSymbol(std::string& text);
  bool At(int32_t pos, const std::string& s) const;

  TStringList source_;
  int32_t line_ = 0;
  std::string current_;  // the text of the current line
  int32_t length_ = 0;
  std::string lastText_;
  uint8_t lastCode_ = otEndOfSource;
  bool pushedBack_ = false;
  std::array<bool, 256> special_{};
  std::string elementDivider_ = "\\";
  std::string ownerDivider_ = "\\\\";
  int32_t reportedLine_ = -1;  // the line the progress display shows
};

// Finds the tool class a program names: "T" is put before the name when it
// does not start with T; true when a registered class derived from TTool has
// that name.
bool FindToolClass(const std::string& name, const TClassInfo*& cls);

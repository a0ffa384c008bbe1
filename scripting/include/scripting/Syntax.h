#pragma once
// Lexical rules and the operator search of the expression language.
//
// Positions are 1-based character positions in the text; 0 means past the
// end of the text. Only the space character is a blank.
#include <cstdint>
#include <string>

#include "rtl/Exception.h"

// A syntax error of the expression language, with the position at which it
// was found.
class SyntaxExcept : public Exception {
 public:
  SyntaxExcept(std::string message, int32_t position) : Exception(std::move(message)), Position(position) {}
  int32_t Position = 0;
};

namespace syntax {

// Message texts, as the users know them.
inline constexpr const char* kExpectExpression = "Ocekavam vyraz";
inline constexpr const char* kSyntaxError = "Chyba v syntaxi";
inline constexpr const char* kSyntaxErrorNumber = "Chyba v sytaxi";
inline constexpr const char* kBadValue = "Chybna hodnota";
inline constexpr const char* kBadCharacter = "Nesmyslny znak";
inline constexpr const char* kNoSense = "Vyraz nema smysl";
inline constexpr const char* kExpectOpen = "Ocekavam: (";
inline constexpr const char* kExpectClose = "Ocekavam: )";
inline constexpr const char* kExpectQuote = "Ocekavam: '";
inline constexpr const char* kExpectIdentifier = "Ocekavam indentifikator";
inline constexpr const char* kTooDeep = "Vyraz je prilis vnoreny";
inline constexpr const char* kExpectViewName = "Ocekavam jmeno vlastnosti";

bool IsLetter(char c);
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c);
bool IsNumberChar(char c);

// Texts addressed by 1-based positions: the length, the character at a
// position ('\0' outside the text) and the rest from a position (empty for 0
// or past the end).
inline int Len(const std::string& text) { return static_cast<int>(text.size()); }
inline char At(const std::string& text, int pos) { return pos >= 1 && pos <= Len(text) ? text[pos - 1] : '\0'; }
inline std::string From(const std::string& text, int pos) {
  return pos >= 1 && pos <= Len(text) ? text.substr(pos - 1) : std::string();
}

}  // namespace syntax

void SkipBlanks(const std::string& text, int& pos);
bool AtEnd(const std::string& text, int pos);
void ReadWord(const std::string& text, int& pos, std::string& word);
void ReadNumber(const std::string& text, int& pos, std::string& digits);
// A quoted text from pos on, without its quotes; one left open runs to the
// end of the text (`closed`, when given, tells which).
void ReadQuoted(const std::string& text, int& pos, std::string& value, bool* closed = nullptr);
void ReadBracket(const std::string& text, int& pos, std::string& inner);

// Keyword indexes 1 to 42; 0 for a word that is no keyword.
enum Keyword : int {
  kwContainsText = 1, kwStartsText, kwEndsText, kwFindToLevel, kwClass, kwAncestor, kwExistsProp,
  kwRound, kwTrunc, kwCos, kwSin, kwArcTan, kwExp, kwFrac, kwLn, kwSqr, kwSqrt, kwOdd, kwAbs,
  kwNot, kwAnd, kwOr, kwMod, kwDiv, kwLess, kwGreater, kwEqual, kwLessEqual, kwGreaterEqual, kwNotEqual,
  kwPlus, kwMinus, kwTimes, kwSlash,
  kwToBoolean, kwToChar, kwToByte, kwToFloat, kwToString, kwToInteger, kwIs, kwNil
};
int KeywordIndex(const std::string& word);

// The position of the first bracket that opens deeper than `bound` brackets,
// quoted texts skipped; 0 when there is none. One pass over the text.
int BracketDeeperThan(const std::string& text, int bound);

// Looks for the infix operator that splits the text at its top level: the
// weakest binding level that has one, and on that level the last one (so
// every operator is left-associative). True and the operator as written in
// OpText, with Pos right after it (0 when that is past the end); false with
// Pos increased by one. `levelCount`, when given, receives how many operators
// of that level stand at the top of the text: each is a level of the parse.
bool FindOperator(const std::string& text, int& pos, std::string& opText, int* levelCount = nullptr);

// How many signs and NOTs follow one another from pos on (a sign right before
// a number not counted): each is a level of the parse.
int PrefixRun(const std::string& text, int pos);

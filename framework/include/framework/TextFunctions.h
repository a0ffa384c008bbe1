#pragma once
// Small text and path functions of the framework: tokenising with delimiter
// sets, lenient number reading, boolean texts and program-relative paths.
// Texts are code-page-1250 strings with 1-based character positions.
#include <string>
#include <string_view>

// A set of delimiter or quote characters; only characters 32 .. 127 count.
class TCharSet {
 public:
  TCharSet() = default;
  TCharSet(std::string_view chars);
  TCharSet(const char* chars) : TCharSet(std::string_view(chars)) {}
  bool Contains(char c) const;

 private:
  unsigned char bits_[16] = {};
};

// Paths and folders.
std::string AppFolder();  // the program's folder with a trailing separator
bool IsRelativePath(std::string_view name);
std::string ExpandAppPath(std::string_view fileName);
std::string WindowsFolderPath();
std::string AddTrailingBackslash(std::string& path);

// Numbers and booleans.
int32_t StrToIntVal(std::string_view text);
double StrToFloatLenient(std::string_view text);
bool IsFloatLenient(std::string_view text);
void SwapDecimalSeparator(std::string& text, char a, char b);
std::string BoolToText(bool value);
bool TextToBool(std::string_view text);
std::string FormatFixed(int width, int decimals, double value);

// Names.
std::string EnsureTPrefix(std::string& className);

// Trimming and splitting.
std::string TrimBlanks(std::string_view text);
bool SplitAtChar(std::string_view text, char ch, std::string& left, std::string& right);
bool SplitAtEquals(std::string_view text, std::string& left, std::string& right);
bool SplitNameValue(std::string_view text, std::string& name, std::string& value, const TCharSet& quotes);

// Tokenisers. `from` and `next` are 1-based; `delimiter` is character 0 at the end of the text.
void NextTokenRaw(std::string_view text, const TCharSet& delimiters, int from, std::string& token, int& next,
                  char& delimiter);
void NextToken(std::string_view text, const TCharSet& delimiters, int from, std::string& token, int& next,
               char& delimiter);
void NextTokenQuoted(std::string_view text, const TCharSet& delimiters, const TCharSet& quotes, int from,
                     std::string& token, int& next, char& delimiter);

// The integer reader: true and the value when the whole text is a valid
// integer; otherwise false and the value of the digits read before the first
// invalid character, without a sign.
bool ReadInteger(std::string_view text, int64_t& value);

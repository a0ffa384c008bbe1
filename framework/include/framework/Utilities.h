#pragma once
// General utility functions shared by every program: text cutting and padding,
// the multi-line marker "@$&", checks and normal forms of the plan's short
// codes, rounding, Czech letters between code pages, dates for SQL, INI access
// in one call, Paradox lock files, the program's version and release name, the
// status line and the stopwatch. Texts are code-page-1250 strings; positions
// count from 1; "blank" is the space character.
#include <cstdint>
#include <string>
#include <vector>

class TEntity;

// What the utilities need of a database connection of the dataset layer.
class TDatabaseLink {
 public:
  virtual ~TDatabaseLink() = default;
  virtual std::string Directory() = 0;  // the folder of its Paradox tables
  virtual void SetReadOnly(bool value) = 0;
  virtual void SetDriverName(const std::string& driver) = 0;
  virtual void SetLoginPrompt(bool value) = 0;
  virtual void Reconnect() = 0;  // closed and opened again with the settings above
  // The engine's persistent table lock: a folder holding it is read-only to the
  // engine, which then writes no lock files there.
  virtual void AcquirePersistentTableLock(const std::string& lockName, const std::string& driver) = 0;
};

// What the utilities need of a data set.
class TDataSetLink {
 public:
  virtual ~TDataSetLink() = default;
  virtual bool Active() = 0;
  virtual bool HasRecords() = 0;
};

// An edit box or label that shows a status line.
class TStatusControl {
 public:
  virtual ~TStatusControl() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual bool Showing() = 0;
  virtual void Repaint() = 0;
};

// Messages, environment and files.
void Beep32Times();
void BeepMessage(const std::string& text);
std::string GetLocalComputerName();
void WriteIniString(const std::string& file, const std::string& section, const std::string& ident,
                    const std::string& value);
void ReadIniString(const std::string& file, const std::string& section, const std::string& ident,
                   std::string& value, const std::string& def);
bool IsFolderWritable(const std::string& folder);
void DeleteParadoxLockFiles(const std::string& folder);
void OpenParadoxReadOnly(TDatabaseLink& database);
void ShowStatusText(const std::string& text, TStatusControl* edit);
bool IsDataSetEmpty(TDataSetLink* dataSet);

// Text cutting. A separator that is not found leaves the whole text in the first result.
void SplitAtStr(const std::string& text, const std::string& sep, std::string& left, std::string& right);
std::string CopyAfterStr(const std::string& text, const std::string& sep);
std::string CopyBefore(const std::string& text, char ch);
std::string CopyAfter(const std::string& text, char ch);
std::string CopyBeforeLast(const std::string& text, char ch);
std::string CopyAfterLast(const std::string& text, char ch);
std::string InsertBeforeLast(const std::string& text, char ch, const std::string& insert);
std::string TrimOneTrailingChar(const std::string& text, char ch);
std::string TrimTrailingChar(const std::string& text, char ch);
void WrapAtSeparator(const std::string& text, const std::string& sep, int width, std::string& rest,
                     std::string& line);
std::string GetSemicolonItem(const std::string& text, int n);
std::string ReplaceChar(const std::string& text, char a, char b);
std::string RemoveChar(const std::string& text, char ch);
std::string ReplaceText(const std::string& text, const std::string& oldText, const std::string& newText);
std::string RemoveSpaces(const std::string& text);
// The letters a to z made upper case; every other byte, accented letters
// included, unchanged (alias names are compared this way).
void UpCaseAsciiChar(char& ch);
std::string UpperCaseAscii(const std::string& text);
inline std::string AsciiUpperCase(const std::string& text) { return UpperCaseAscii(text); }
std::string RemoveSpacesOrZero(const std::string& text);
std::string PadLeft(const std::string& text, int width, char ch);
std::string PadRight(const std::string& text, int width, char ch);
std::string DoubleApostrophes(const std::string& text);
std::string CommaToPoint(const std::string& text);
std::string ToSqlNumber(const std::string& text);
std::string NumberCharsDecimalComma(const std::string& text);
enum TFloatFormat { ffGeneral, ffFixed };
std::string FloatToStrFPoint(TFloatFormat format, int precision, int digits, double value);
bool ItemInList(char ch, const std::string& item, const std::string& list);
void DistinctItems(const std::string& sep, const std::string& text, std::string& result);
void DistinctJoin(TEntity* entity, std::string& result);

// Multi-line texts: lines separated by "@$&" in one field.
void SplitPackedFields(std::vector<std::string>& list, const std::string& text);
std::string PackedBreaksToBlanks(const std::string& text);
std::string PackedBreaksToBlanks135(const std::string& text);

// Checks.
bool IsLettersOnly(const std::string& text);
bool IsDigits(const std::string& text);
bool IsDigitsOrSlash(const std::string& text);
bool IsDigitLetterDigit(const std::string& text);
bool IsThreeCharCode(const std::string& text);
bool AreSlashCodesValid(const std::string& text);
bool TextIsYes(const std::string& text);
// Whether the pollution-damage degree `fresh` is worse than `current`
// (blanks removed from both): never when `fresh` is empty or "0", always
// when `current` is empty or "0", else when `fresh` sorts after `current`
// ("0/1" < "1" < "2" < "3a" < "3b").
bool ImiseJeHorsi(const std::string& fresh, const std::string& current);

// Numbers.
std::string NonZeroDigitsOnly(const std::string& text);
std::string DigitsOnly(const std::string& text);
int32_t DigitsToInt(const std::string& text);
double StrToFloatNoSpaces(const std::string& text);
double RealPower(double exponent, double base);
double RoundToPower(int8_t exponent, double value);
double RoundTo2Decimals(double value);
// Adds an area (hectares, held with two decimals) to a running sum of areas
// and rounds the sum to two decimals again: the sum stays the areas' sum as
// they hold it (102.71, never 102.71000000000001), however many are added.
// Not for areas computed with more decimals (reduced or shared areas).
void AccumulateArea(double& sum, double area);
double RoundTo6Decimals(double value);
bool SameFloat(int digits, double a, double b);
int32_t IntMax(int32_t a, int32_t b);
int32_t IntMin(int32_t a, int32_t b);

// Plan codes: three-character designations of compartments and stand groups.
void NormalizeEtaz(std::string& text);
std::string NormalizedEtaz(const std::string& text);
std::string NormalizeEtazNoZero(const std::string& text);
std::string NormalizePsk(const std::string& text);
void NormalizeShortCode(std::string& text);
void NormalizeEtazXml(std::string& text);
void NormalizeDrZkr(std::string& text);
std::string NextDesignationLetter(const std::string& text);
std::string BlankIfZero(const std::string& text);

// A date held year first ("yyyy-mm-dd") as "d.m.yyyy"; any other text as it is.
std::string DayMonthYear(const std::string& text);
// "d.m.yyyy" (or "yyyy-mm-dd") as an SQL date text "'dd-MMM-yyyy'" with Czech
// month names; "null" when it is no date.
std::string DateToSqlLiteral(const std::string& text);

// Czech letters: plain letters, code page 852, and the owner names of the GIS dBase tables.
std::string RemoveDiacritics(const std::string& text);
// Texts of the exchange files in code page 852: the Czech letters by their
// table (Ö and ö as the 852 codes of Ô and ô), every other character above
// 0x7F in its 852 form or a neutral substitute ("-", quotes, a blank, "...",
// "?"); reading takes the letters' codes first, then code page 852.
std::string Cp852ToWin1250(const std::string& text);
std::string Win1250LettersToCp852(const std::string& text);
// As above, with the files' separators "@" and "&" as blanks.
std::string Win1250ToCp852(const std::string& text);
std::string LetterTableToWin1250(const std::string& text);

// The running program's version.
std::string GetExeVersion();
std::string GetMajorVersion();
std::string GetReleaseName();

// Stopwatch: the time since StopwatchStart as "h:mm:ss,zzz", kept in StopwatchText
// and shown in the assigned control.
void StopwatchStart();
void StopwatchShow();
const std::string& StopwatchText();
void SetStopwatchControl(TStatusControl* control);

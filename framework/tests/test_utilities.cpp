/*
 * Checks free helper functions for text, codes, numbers, dates, code pages, files and status
 * display. Many tests are tables of inputs with their expected results and share no state. Others
 * work in a temporary folder or through small fakes that log calls or give fixed answers. The
 * application's message handler and the stopwatch's control outlive a single test, so the tests
 * that replace them put them back before they end.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <filesystem>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/Element.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "framework/DesignationCodes.h"
#include "rtl/Application.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

using rtl::test::TempDir;

TEST(Utilities, TextCutting) {
  std::string l, r;
  // The cut is made at the first separator, which is dropped. Without one the whole text goes to
  // the left part and the right part is emptied.
  SplitAtStr("a::b::c", "::", l, r);
  EXPECT_EQ(l + "|" + r, "a|b::c");
  SplitAtStr("abc", "::", l, r);
  EXPECT_EQ(l + "|" + r, "abc|");
  EXPECT_EQ(CopyAfterStr("key: value", ": "), "value");
  EXPECT_EQ(CopyBefore("ODD 12", ' '), "ODD");
  EXPECT_EQ(CopyAfter("ODD 12", ' '), "12");
  // Without the separator the whole text comes back, not an empty one, so the result alone does
  // not tell whether it was found.
  EXPECT_EQ(CopyAfter("ODD", ' '), "ODD");
  EXPECT_EQ(CopyAfter("", ' '), "");
  EXPECT_EQ(CopyBeforeLast("C:\\pqm\\rdz.exe", '\\'), "C:\\pqm");
  EXPECT_EQ(CopyAfterLast("C:\\pqm\\rdz.exe", '\\'), "rdz.exe");
  EXPECT_EQ(CopyAfterLast("rdz.exe", '\\'), "rdz.exe");
  EXPECT_EQ(InsertBeforeLast("name.QAV", '.', "2"), "name2.QAV");
  // With no dot in the name the addition goes to the end.
  EXPECT_EQ(InsertBeforeLast("name", '.', "2"), "name2");
  // The first function takes off one trailing character at most, the second takes off the whole
  // run.
  EXPECT_EQ(TrimOneTrailingChar("a//", '/'), "a/");
  EXPECT_EQ(TrimTrailingChar("a//", '/'), "a");
  EXPECT_EQ(ReplaceText("a@$&b@$&", "@$&", "-"), "a-b-");
  // Text that is empty once its blanks are gone becomes 0, so it can still be read as a number.
  EXPECT_EQ(RemoveSpacesOrZero("   "), "0");
  EXPECT_EQ(RemoveSpaces(" 1 a  b "), "1ab");
  EXPECT_EQ(RemoveSpaces("abc"), "abc");
  EXPECT_EQ(RemoveChar("x--y-", '-'), "xy");
  EXPECT_EQ(RemoveChar("-", '-'), "");
  // Only a to z change: accented letters stay as they are.
  EXPECT_EQ(UpperCaseAscii("bp_txV čš1"), "BP_TXV čš1");
  EXPECT_EQ(AsciiUpperCase("db_tx98"), "DB_TX98");
  EXPECT_EQ(UpperCaseAscii("ovr98a_č"), "OVR98A_č");
  char ch = 'q';
  UpCaseAsciiChar(ch);
  EXPECT_EQ(ch, 'Q');
  ch = '\xE8';  // č
  UpCaseAsciiChar(ch);
  EXPECT_EQ(ch, '\xE8');
  EXPECT_EQ(PadLeft("7", 3, '0'), "007");
  // Padding only lengthens; text already wider than asked is not cut.
  EXPECT_EQ(PadRight("abcd", 3, ' '), "abcd");
  EXPECT_EQ(DoubleApostrophes("O'Neil's"), "O''Neil''s");
  EXPECT_EQ(ToSqlNumber("2,5"), "2.5");
  // Empty text becomes the word null without quotes, ready to stand in a statement.
  EXPECT_EQ(ToSqlNumber(""), "null");
  // The minus sign and digits stay, the point becomes a comma, and blanks and the unit are
  // dropped.
  EXPECT_EQ(NumberCharsDecimalComma(" -1.234 ha "), "-1,234");
  EXPECT_TRUE(ItemInList(';', "b", "a;b;c"));
  // Items are compared whole, so bb does not count as b.
  EXPECT_FALSE(ItemInList(';', "b", "a;bb;c"));
}

TEST(Utilities, SemicolonItemsAndWrapping) {
  // Items are counted from 1, and a number past the last one gives empty text.
  EXPECT_EQ(GetSemicolonItem("a;b;c", 1), "a");
  EXPECT_EQ(GetSemicolonItem("a;b;c", 2), "b");
  EXPECT_EQ(GetSemicolonItem("a;b;c", 3), "c");
  EXPECT_EQ(GetSemicolonItem("a;b;c", 4), "");

  // Positions count from 1. In aa,bb,cc the second comma is character 6: width 6 does not reach it
  // and cuts at the first comma, width 7 does. A longer separator counts by its first character,
  // here 8, so width 9 is needed.
  struct { const char* text; const char* sep; int width; const char* line; const char* rest; } cases[] = {
      {"aa,bb,cc", ",", 6, "aa", "bb,cc"},      // a separator at Width itself does not count
      {"aa,bb,cc", ",", 7, "aa,bb", "cc"},
      {"abcdefgh", ",", 4, "abc", "defgh"},     // none: Width - 1 characters
      {"ab", ",", 6, "ab", ""},
      {"aa - bb - cc", " - ", 8, "aa", "bb - cc"},
      {"aa - bb - cc", " - ", 9, "aa - bb", "cc"},
  };
  for (const auto& c : cases) {
    std::string rest, line;
    // The rest comes before the line in the arguments; swapping the two would still compile.
    WrapAtSeparator(c.text, c.sep, c.width, rest, line);
    EXPECT_EQ(line, c.line) << c.text << " " << c.width;
    EXPECT_EQ(rest, c.rest) << c.text << " " << c.width;
  }
}

TEST(Utilities, DistinctItems) {
  std::string r;
  // The pieces are trimmed, empty ones and repeats are dropped, and the first occurrence sets the
  // order.
  DistinctItems("/", "10/ 2a/10//2a/", r);
  EXPECT_EQ(r, "10/2a");
  // The result still holds the previous answer here, so empty input has to clear it.
  DistinctItems("/", "", r);
  EXPECT_EQ(r, "");

  TOwnerEntity list;
  for (int v : {3, 1, 3, 2}) list.SetNextElement(new TIntegerElement(v));
  // The values are joined by commas in the order first met, 3, 1, 2, and are not sorted.
  DistinctJoin(&list, r);
  EXPECT_EQ(r, "3,1,2");
}

TEST(Utilities, PackedLines) {
  std::vector<std::string> lines{"old"};
  // The old lines are replaced. A marker at the very end opens one more line, so two markers give
  // three lines, the last one empty.
  SplitPackedFields(lines, "one@$&two@$&");
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", ""}));
  // Empty text gives one empty line, not an empty list.
  SplitPackedFields(lines, "");
  EXPECT_EQ(lines, (std::vector<std::string>{""}));
  // The marker has three characters and becomes three blanks, so the length of the text does not
  // change.
  EXPECT_EQ(PackedBreaksToBlanks("a@$&b"), "a   b");

  std::string shortText = "a@$&b";
  EXPECT_EQ(PackedBreaksToBlanks135(shortText), "a   b");
  // Cut at 135; a marker left in the cut text cuts before its last "@"
  // (here the marker torn apart at the end).
  std::string longText = "x@$&" + std::string(129, 'y') + "@$&zzz";
  // The first marker and the y characters fill 4 + 129 = 133 places, so the cut at 135 leaves two
  // characters of the second marker. Cutting before its @ leaves 133 characters, in which the
  // first marker turns into blanks.
  EXPECT_EQ(PackedBreaksToBlanks135(longText), "x   " + std::string(129, 'y'));
  std::string noMarker(140, 'q');
  EXPECT_EQ(PackedBreaksToBlanks135(noMarker), std::string(135, 'q'));
}

TEST(Utilities, Checks) {
  // Blanks alone are no digits but do pass as letters, so a caller of the letter check has to test
  // for empty input separately.
  EXPECT_FALSE(IsDigits("   "));
  EXPECT_TRUE(IsLettersOnly("   "));
  EXPECT_TRUE(IsDigits(" 123 "));
  EXPECT_FALSE(IsDigits("12a"));
  EXPECT_TRUE(IsLettersOnly("Nove-Mesto"));
  EXPECT_FALSE(IsLettersOnly("Nové"));
  EXPECT_TRUE(IsDigitsOrSlash("1/2"));
  EXPECT_FALSE(IsDigitsOrSlash(""));
  EXPECT_TRUE(IsDigitLetterDigit(" 1 K 3"));
  // Blanks between the characters are accepted, but the letter has to be a capital.
  EXPECT_FALSE(IsDigitLetterDigit("1k3"));
  // A code has exactly three characters: a number in the first two places and a small letter or a
  // blank in the third. A blank before the letter, as in 1 a, is refused.
  struct { const char* code; bool ok; } codes[] = {
      {" 1 ", true}, {"12a", true}, {"1 a", false}, {"12A", false}, {"12", false}, {" 1a ", false}};
  for (const auto& c : codes) EXPECT_EQ(IsThreeCharCode(c.code), c.ok) << "[" << c.code << "]";
  EXPECT_TRUE(AreSlashCodesValid(" 1 /12a"));
  // An empty piece between two slashes makes the whole text invalid.
  EXPECT_FALSE(AreSlashCodesValid(" 1 //12a"));
  EXPECT_FALSE(AreSlashCodesValid(""));
  EXPECT_TRUE(TextIsYes("ANO"));
  EXPECT_TRUE(TextIsYes("TRUE"));
  // Only capitals count here, unlike the boolean reading of a string element, which takes ano as
  // true.
  EXPECT_FALSE(TextIsYes("ano"));
  EXPECT_FALSE(TextIsYes(""));
}

TEST(Utilities, Numbers) {
  // Zeros are dropped along with letters and blanks, so 1a0 2 gives 12.
  EXPECT_EQ(NonZeroDigitsOnly(" 1a0 2 "), "12");
  EXPECT_EQ(DigitsOnly("x"), "0");
  EXPECT_EQ(DigitsToInt("w=1024px"), 1024);
  EXPECT_EQ(DigitsToInt("99999999999"), 0);  // does not fit
  EXPECT_EQ(StrToFloatNoSpaces("   "), 0);
  EXPECT_DOUBLE_EQ(StrToFloatNoSpaces(" 1 234,5"), 1234.5);

  // The exponent comes first and the base second: (-3) squared is 9, the square root of 4 is 2,
  // and 0.5 squared is 0.25.
  EXPECT_DOUBLE_EQ(RealPower(2, -3), 9);
  EXPECT_DOUBLE_EQ(RealPower(0.5, 4), 2);
  EXPECT_DOUBLE_EQ(RealPower(2, 0.5), 0.25);
  // 0.01 to the power 100 is 1e-200, which is returned as 0. The opposite exponent gives 1e200,
  // which is held at 1e30.
  EXPECT_EQ(RealPower(100, 0.01), 0);     // far below: 0
  EXPECT_EQ(RealPower(-100, 0.01), 1e30);  // far above: capped
  // A fractional power of a negative base has no real result and throws.
  EXPECT_THROW(RealPower(0.5, -2), Exception);

  // The first argument is the power of ten to round to: -2 means hundredths and 1 means tens.
  // Halves go away from zero, so -2.345 becomes -2.35 and 15 becomes 20.
  EXPECT_NEAR(RoundToPower(-2, 2.345), 2.35, 1e-12);
  EXPECT_NEAR(RoundToPower(-2, -2.345), -2.35, 1e-12);
  EXPECT_NEAR(RoundToPower(1, 15), 20, 1e-12);
  // Hundredths exactly as the decimal numbers they are, no binary noise:
  // 0.95, not 0.9500000000000001 (95 times 0.01).
  for (const double area : {0.95, 0.7, 3.05, 1.4, 4.85, 102.71, 0.35})
    EXPECT_EQ(RoundToPower(-2, area), area) << area;
  EXPECT_EQ(RoundToPower(-2, 0.9499999999), 0.95);
  // A running sum of areas keeps their two decimals however long it runs.
  double sum = 0;
  // The sum is rounded after every addition, so errors too small to see cannot pile up over ten
  // thousand steps.
  for (int i = 0; i < 10000; ++i) AccumulateArea(sum, 0.01);
  EXPECT_EQ(sum, 100);  // summed plainly 100.00000000001425
  sum = 0.1;
  AccumulateArea(sum, 0.2);
  EXPECT_EQ(sum, 0.3);
  AccumulateArea(sum, -0.45);
  EXPECT_EQ(sum, -0.15);
  // Here a half goes to the even digit, unlike RoundToPower above, so the two are not
  // interchangeable.
  EXPECT_DOUBLE_EQ(RoundTo2Decimals(0.125), 0.12);  // half to even
  EXPECT_DOUBLE_EQ(RoundTo2Decimals(0.135), 0.14);
  EXPECT_DOUBLE_EQ(RoundTo2Decimals(1e300), 1e300);  // no overflow
  // The first argument is the number of decimals compared: 1.004 equals 1 at two decimals and
  // differs at three.
  EXPECT_TRUE(SameFloat(2, 1.004, 1.0));
  EXPECT_FALSE(SameFloat(3, 1.004, 1.0));
  EXPECT_TRUE(SameFloat(9, 1.0000001, 1.0));  // at most 6 digits count
  EXPECT_EQ(IntMax(-1, 2), 2);
  EXPECT_EQ(IntMin(-1, 2), -1);
}

TEST(Utilities, PlanCodes) {
  // The form is three characters wide: the number ends in the second place, the letter goes to the
  // third, and a single letter stands in the middle. Text longer than three characters and empty
  // text stay as they are.
  struct { const char* in; const char* out; } etaz[] = {
      {"2A", " 2a"}, {"12", "12 "}, {"a", " a "}, {" 1 ", " 1 "}, {"12b", "12b"}, {"1 2 3", "1 2 3"}, {"", ""}};
  for (const auto& c : etaz) {
    std::string t = c.in;
    NormalizeEtaz(t);
    // The first form changes its argument, the second returns the result; both have to agree.
    EXPECT_EQ(t, c.out) << c.in;
    EXPECT_EQ(NormalizedEtaz(c.in), c.out);
  }
  EXPECT_EQ(NormalizeEtazNoZero("01"), " 1 ");
  EXPECT_EQ(NormalizeEtazNoZero(""), " ");
  // The backslash counts as a separator too. Each piece is brought to three characters and joined
  // with a slash, so 12 becomes 12 and a blank, and B becomes b between two blanks.
  EXPECT_EQ(NormalizePsk("1a\\12/B"), " 1a/12 / b ");
  EXPECT_EQ(NormalizePsk("1B"), " 1b");  // one piece
  EXPECT_EQ(NormalizePsk("2"), " 2 ");
  // Here the middle piece 12 loses its trailing blank, while the last piece keeps its own.
  EXPECT_EQ(NormalizePskTrimmed("1a\\12/B"), " 1a/12/ b ");

  // A single letter takes two places in the short form and three in the XML form. XXX keeps its
  // capitals although Xy1 is lowered.
  struct { const char* in; const char* shortCode; const char* xml; } shorts[] = {
      {"a", " a", " a "}, {"1B", " 1b", " 1b"}, {"12", "12", "12 "}, {"XXX", "XXX", "XXX"}, {"Xy1", "xy1", "xy1"}};
  for (const auto& c : shorts) {
    std::string s = c.in, x = c.in;
    NormalizeShortCode(s);
    NormalizeEtazXml(x);
    EXPECT_EQ(s, c.shortCode) << c.in;
    EXPECT_EQ(x, c.xml) << c.in;
  }
  // Blanks are removed, letters raised to capitals and the result filled to three places, so empty
  // text becomes three blanks.
  std::string dr = " s m";
  NormalizeDrZkr(dr);
  EXPECT_EQ(dr, "SM ");
  dr = "";
  NormalizeDrZkr(dr);
  EXPECT_EQ(dr, "   ");

  // The code is normalized before its letter is advanced, so 1 gives a blank and 1a. After z there
  // is no next letter and an a is appended, which makes the code four characters long.
  struct { const char* in; const char* next; } letters[] = {{"1", " 1a"}, {"12a", "12b"}, {"12z", "12za"}, {"", "a"}};
  for (const auto& c : letters) EXPECT_EQ(NextDesignationLetter(c.in), c.next) << c.in;
  // Only text made entirely of zeros becomes empty; 012 keeps its leading zero.
  EXPECT_EQ(BlankIfZero("000"), "");
  EXPECT_EQ(BlankIfZero("012"), "012");
}

TEST(Utilities, SqlDates) {
  // The day is filled to two digits and the month is written as a Czech abbreviation in capitals,
  // inside quotes.
  EXPECT_EQ(DateToSqlLiteral("5.3.2004"), "'05-BŘE-2004'");
  // A date held year first is the same date.
  EXPECT_EQ(DateToSqlLiteral("2004-03-05"), "'05-BŘE-2004'");
  EXPECT_EQ(DayMonthYear("2021-01-01"), "1.1.2021");
  EXPECT_EQ(DayMonthYear("2021-12-31 00:00:00"), "31.12.2021");
  // The year-first form needs two digits for month and day; anything else is returned unchanged.
  EXPECT_EQ(DayMonthYear("2021-1-1"), "2021-1-1");
  EXPECT_EQ(DayMonthYear("1.1.2021"), "1.1.2021");
  EXPECT_EQ(DateToSqlLiteral(" 17. 12 .1999"), "'17-PRO-1999'");
  // A month outside 1 to 12 gives null without quotes.
  EXPECT_EQ(DateToSqlLiteral("5.13.2004"), "null");
  EXPECT_EQ(DateToSqlLiteral("5-3-2004"), "null");
  EXPECT_EQ(DateToSqlLiteral("5.0.2004"), "null");
  // A month that is not a number throws instead of giving null, so callers have to expect both
  // outcomes.
  EXPECT_THROW(DateToSqlLiteral("5.III.2004"), EConvertError);
}

TEST(Utilities, CzechLetters) {
  EXPECT_EQ(RemoveDiacritics("Žluťoučký kůň úpěl ďábelské ódy, ÖöĹĺŔŕĽľ"),
            "Zlutoucky kun upel dabelske ody, OoLlRrLl");
  // The offsets below need one byte per letter, so these literals have to be compiled as code page
  // 1250. In UTF-8 an accented letter would take two bytes and the positions would shift.
  const std::string all = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
  std::string dos = Win1250LettersToCp852(all);
  EXPECT_EQ(dos.substr(0, 2), "\xB5\x90");
  EXPECT_EQ(dos.substr(21, 1), "\xE2");  // Ö as Ô
  EXPECT_EQ(dos.substr(32, 1), "\x93");  // ö as ô
  EXPECT_EQ(Cp852ToWin1250(dos), all);
  EXPECT_EQ(Win1250ToCp852("a@b&č"), "a b \x9F");
  EXPECT_EQ(Cp852ToWin1250("abc\x94\x99"), "abcöÖ");  // the true 852 codes of ö and Ö
  // Below 0x80 every byte passes both ways unchanged; "@" and "&" become
  // blanks on the way to code page 852.
  for (int b = 0; b < 0x80; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Win1250LettersToCp852(one), one) << b;
    EXPECT_EQ(Win1250ToCp852(one), b == '@' || b == '&' ? " " : one) << b;
    EXPECT_EQ(Cp852ToWin1250(one), one) << b;
  }
  // A code listed twice gives the letter of its first place: C5 is Á (not Ĺ),
  // E0 is ŕ (not Ď).
  EXPECT_EQ(LetterTableToWin1250("\xC5\xE0\xE5\xC0x"), "ÁŕĺŔx");
}

// Every byte of code page 1250 above 0x7F written to code page 852 and read
// back: a letter comes back as itself, a character 852 holds (and the letter
// table does not take) as itself, the others as their neutral form; nothing
// comes back as a different letter.
TEST(Utilities, Cp852FormOfEveryUpperByte) {
  const std::string letters = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
  // The characters 852 has no place for, with what is written instead.
  const std::map<int, std::string> substituted = {
      {0x80, "?"},  {0x81, "?"},   {0x82, "'"},  {0x83, "?"},  {0x84, "\""}, {0x85, "..."}, {0x86, "?"},
      {0x87, "?"},  {0x88, "?"},   {0x89, "?"},  {0x8B, "'"},  {0x90, "?"},  {0x91, "'"},   {0x92, "'"},
      {0x93, "\""}, {0x94, "\""}, {0x95, "?"},  {0x96, "-"},  {0x97, "-"},  {0x98, "?"},   {0x99, "?"},
      {0x9B, "'"},  {0xA0, " "},   {0xA6, "?"},  {0xA9, "?"},  {0xAE, "?"},  {0xB1, "?"},   {0xB5, "?"},
      {0xB6, "?"},  {0xB7, "?"},   {0xD4, "?"},  {0xF4, "?"}};
  // Collects the codes already given out. Two characters sharing one code could not both be read
  // back as themselves.
  std::set<std::string> written;
  for (int b = 0x80; b < 0x100; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string out = Win1250ToCp852(one);
    EXPECT_EQ(Win1250LettersToCp852(one), out) << b;
    const std::string back = Cp852ToWin1250(out);
    if (auto s = substituted.find(b); s != substituted.end()) {
      EXPECT_EQ(out, s->second) << b;
      EXPECT_EQ(back, s->second) << b;
    } else {
      // Stops the test on a wrong length, so the first byte is not read from an empty result.
      ASSERT_EQ(out.size(), 1u) << b;
      EXPECT_GE(static_cast<unsigned char>(out[0]), 0x80) << b;
      EXPECT_EQ(back, one) << b;
      EXPECT_TRUE(written.insert(out).second) << b << ": an 852 code given twice";
    }
    // A character outside the letter list may come back as a sign or a replacement, but must not
    // turn into one of the letters.
    if (letters.find(one) == std::string::npos) {
      for (char c : back) EXPECT_EQ(letters.find(c), std::string::npos) << b << " came back as a letter";
    }
  }
  // Common characters of notes, as peers reading code page 852 see them.
  EXPECT_EQ(Win1250ToCp852("§ 33 – p. Müller, „les“ …"), "\xF5 33 - p. M\x81ller, \"les\" ...");
  EXPECT_EQ(Cp852ToWin1250("\xF5 33 - p. M\x81ller"), "§ 33 - p. Müller");
  // A byte no character of 1250 has in 852 (a frame line) is read as "?".
  EXPECT_EQ(Cp852ToWin1250("\xC4\xB3"), "??");
}

namespace {
// Logs each setting as one line of text, so a test can compare the whole order of calls at once.
struct FakeDatabase : TDatabaseLink {
  std::string dir;
  std::vector<std::string> calls;
  bool lockFails = false;
  std::string Directory() override { return dir; }
  void SetReadOnly(bool v) override { calls.push_back(v ? "ReadOnly" : "ReadWrite"); }
  void SetDriverName(const std::string& d) override { calls.push_back("Driver " + d); }
  void SetLoginPrompt(bool v) override { calls.push_back(v ? "Prompt" : "NoPrompt"); }
  void Reconnect() override { calls.push_back("Reconnect"); }
  void AcquirePersistentTableLock(const std::string& name, const std::string& driver) override {
    calls.push_back("Lock " + name + " " + driver);
    // The call is logged before it fails, so the attempt stays visible to the test.
    if (lockFails) throw Exception("lock refused");
  }
};

struct FakeEdit : TStatusControl {
  std::string text;
  bool showing = true;
  int repaints = 0;
  void SetText(const std::string& t) override { text = t; }
  bool Showing() override { return showing; }
  void Repaint() override { ++repaints; }
};

// Permission bits do not stop root from writing, so a check that relies on them would fail under
// that account.
bool IsRoot() { return ::geteuid() == 0; }
}  // namespace

TEST(Utilities, IniInOneCallAndWritableFolders) {
  TempDir dir;
  WriteIniString(dir.File("Rdz.ini"), "DATABASE", "Sdileni", "ANO");
  std::string v;
  // The file name, section and key all differ in case from what was written and still have to
  // match.
  ReadIniString(dir.File("RDZ.INI"), "database", "SDILENI", v, "NE");
  EXPECT_EQ(v, "ANO");
  ReadIniString(dir.File("Rdz.ini"), "DATABASE", "Chybi", v, "NE");
  EXPECT_EQ(v, "NE");

  EXPECT_TRUE(IsFolderWritable(dir.Path()));
  // Testing whether a folder is writable must leave no trial file behind.
  EXPECT_FALSE(rtl::FileExists(dir.File("testZapi.pok")));
  EXPECT_FALSE(IsFolderWritable(dir.File("missing/")));
  // Skipping leaves the test at once, so the checks that hold for every user come before it.
  if (IsRoot()) GTEST_SKIP() << "permissions do not bind root";
  std::filesystem::create_directory(dir.File("ro"));
  ::chmod(dir.File("ro").c_str(), 0555);
  // Mode 0555 allows listing and entering the folder but not creating files in it; the write right
  // is given back right after the check.
  EXPECT_FALSE(IsFolderWritable(dir.File("ro/")));
  ::chmod(dir.File("ro").c_str(), 0755);
}

TEST(Utilities, ParadoxLockFiles) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("lhc/PHS"));
  dir.Write("lhc/PDOXUSRS.LCK", "");
  dir.Write("lhc/Paradox.lck", "");
  dir.Write("lhc/PHS/paradox.lck", "");
  dir.Write("lhc/NAVRH.DB", "data");
  // Lock files are matched without regard to case and also removed from the subfolder, while the
  // table beside them has to stay.
  DeleteParadoxLockFiles(dir.File("lhc/"));
  EXPECT_FALSE(rtl::FileExists(dir.File("lhc/PDOXUSRS.LCK")));
  EXPECT_FALSE(rtl::FileExists(dir.File("lhc/Paradox.lck")));
  EXPECT_FALSE(rtl::FileExists(dir.File("lhc/PHS/paradox.lck")));
  EXPECT_TRUE(rtl::FileExists(dir.File("lhc/NAVRH.DB")));
}

TEST(Utilities, ParadoxReadOnly) {
  TempDir dir;
  FakeDatabase db;
  db.dir = dir.Path();
  OpenParadoxReadOnly(db);
  // The settings are made before the reconnect, and a writable folder asks for no lock.
  EXPECT_EQ(db.calls, (std::vector<std::string>{"ReadOnly", "Driver Standard", "NoPrompt", "Reconnect"}));

  db.calls.clear();
  db.dir = dir.File("gone/");  // cannot be written: the engine is told so, and its refusal is ignored
  db.lockFails = true;
  EXPECT_NO_THROW(OpenParadoxReadOnly(db));
  // The lock request is the last call in the log even though it threw; the exception does not
  // reach the caller.
  EXPECT_EQ(db.calls.back(), "Lock PARADOX.DRO PARADOX");
}

TEST(Utilities, StatusTextLetsMessagesRun) {
  int handled = 0;
  // The application object is shared by the whole test program, so the old handler is kept and put
  // back at the end.
  auto old = Application().OnMessage;
  Application().OnMessage = [&](TMsg&, bool& h) { ++handled; h = true; };
  Application().PostMessage(WM_APP + 1, 0, 0);
  FakeEdit edit;
  ShowStatusText("Otvírám ETAZ.DB ", &edit);
  EXPECT_EQ(edit.text, "Otvírám ETAZ.DB ");
  EXPECT_EQ(edit.repaints, 1);
  // The message was posted before the status call and is handled inside it. Code that shows a
  // status text therefore has to expect message handlers to run in the middle of its own work.
  EXPECT_EQ(handled, 1);
  edit.showing = false;
  ShowStatusText("x", &edit);
  // A hidden control is not repainted, so the count stays at 1.
  EXPECT_EQ(edit.repaints, 1);
  Application().PostMessage(WM_APP + 1, 0, 0);
  // A null control is allowed, and waiting messages are still handled.
  ShowStatusText("nobody", nullptr);
  EXPECT_EQ(handled, 2);
  Application().OnMessage = old;
}

TEST(Utilities, DataSetEmptiness) {
  struct DataSet : TDataSetLink {
    bool active, records;
    DataSet(bool a, bool r) : active(a), records(r) {}
    bool Active() override { return active; }
    bool HasRecords() override { return records; }
  };
  // The closed set claims to have records, which shows that being closed alone makes it count as
  // empty.
  DataSet closed(false, true), empty(true, false), full(true, true);
  EXPECT_TRUE(IsDataSetEmpty(&closed));
  EXPECT_TRUE(IsDataSetEmpty(&empty));
  EXPECT_FALSE(IsDataSetEmpty(&full));
}

TEST(Utilities, ProgramVersionFromItsRecord) {
  // The build writes the test program's record with version 14.0.1.0.
  EXPECT_EQ(GetExeVersion(), "14.0.1.0");
  // The major version is the part before the first point, so a new version in the record means
  // changing these expectations with it.
  EXPECT_EQ(GetMajorVersion(), "14");
  EXPECT_EQ(GetReleaseName(), "Javor");
}

TEST(Utilities, BeepsAndStopwatch) {
  // The counter runs for the whole process, so only its difference tells what this message added.
  uint64_t before = rtl::BeepCount();
  // The answer has to be registered before BeepMessage opens its box.
  rtl::test::Responder().Expect(rtl::mrOk, "Pozor");
  BeepMessage("Pozor");
  EXPECT_EQ(rtl::BeepCount() - before, 32u);

  FakeEdit label;
  SetStopwatchControl(&label);
  StopwatchStart();
  StopwatchShow();
  // The elapsed time differs from run to run, so only the form is checked: a decimal comma, three
  // decimals and less than ten seconds.
  EXPECT_TRUE(std::regex_match(StopwatchText(), std::regex("0:00:0\\d,\\d\\d\\d"))) << StopwatchText();
  EXPECT_EQ(label.text, StopwatchText());
  EXPECT_EQ(label.repaints, 1);
  // The stopwatch keeps a pointer to the local label, so it has to be cleared before the label
  // goes out of scope.
  SetStopwatchControl(nullptr);
  EXPECT_FALSE(GetLocalComputerName().empty());
}

TEST(UtilitiesPollution, WorseDegree) {
  struct Case {
    const char* fresh;
    const char* current;
    bool worse;
  };
  // The degrees rise from empty through 0, 0/1, 1, 2 and 3a to 3b. Only a strictly higher one is
  // worse, so equal degrees give false, and blanks around a degree are ignored.
  for (const Case& c : {Case{"", "", false}, Case{"0", "", true}, Case{"0", "0", false}, Case{"0/1", "0", true},
                        Case{"0/1", " 0 ", true}, Case{"0/1", "1", false}, Case{"1", "0/1", true},
                        Case{"3a", "2", true}, Case{"3b", "3a", true}, Case{"2", "3a", false},
                        Case{"1", "1", false}, Case{" 2", "1 ", true}, Case{"0", "1", false}}) {
    EXPECT_EQ(ImiseJeHorsi(c.fresh, c.current), c.worse) << "'" << c.fresh << "' '" << c.current << "'";
  }
}

#include <gtest/gtest.h>

#include "framework/TextFunctions.h"
#include "rtl/Files.h"
#include "rtl/System.h"

TEST(TextFunctions, LenientFloats) {
  for (char sep : {',', '.'}) {
    rtl::SetDecimalSeparator(sep);
    EXPECT_DOUBLE_EQ(StrToFloatLenient("2,5"), 2.5);
    EXPECT_DOUBLE_EQ(StrToFloatLenient("2.5"), 2.5);
    EXPECT_EQ(StrToFloatLenient("abc"), 0);
    EXPECT_EQ(StrToFloatLenient(""), 0);
    EXPECT_FALSE(IsFloatLenient("1.000,5"));
    EXPECT_TRUE(IsFloatLenient("-3"));
    // Either separator once; a second separator of either kind is no number.
    struct { const char* text; double value; } cases[] = {
        {"1,5e1", 15},   {"+2.5", 2.5}, {" 3,25 ", 3.25}, {"1.000,5", 0}, {"1,000.5", 0}, {"1.5.3", 0},
        {"1,5,3", 0},    {"12", 12},    {"-0,75", -0.75}, {"1e3", 1000},  {"x", 0},       {",", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToFloatLenient(c.text), c.value) << c.text << " " << sep;
  }
  rtl::SetDecimalSeparator(',');
  EXPECT_EQ(FormatFixed(8, 2, 3.14159), "    3,14");
}

TEST(TextFunctions, SplitAtChar) {
  struct { const char* text; const char* left; const char* right; bool found; } cases[] = {
      {"a, b", "a", "b", true}, {"a,", "a", "", true}, {"ab", "ab", "", false}, {" x = y ", " x = y ", "", false}};
  for (const auto& c : cases) {
    std::string l, r;
    EXPECT_EQ(SplitAtChar(c.text, ',', l, r), c.found) << c.text;
    EXPECT_EQ(l, TrimBlanks(c.left));
    EXPECT_EQ(r, c.right);
  }
  // A separator far into a long text still splits it.
  std::string longText(300, 'a');
  longText += "=value";
  std::string l, r;
  ASSERT_TRUE(SplitAtEquals(longText, l, r));
  EXPECT_EQ(l.size(), 300u);
  EXPECT_EQ(r, "value");
}

TEST(TextFunctions, Tokens) {
  std::string token;
  int next = 0;
  char delim = 0;
  NextToken("a.b", "().", 1, token, next, delim);
  EXPECT_EQ(token, "a");
  EXPECT_EQ(next, 3);
  EXPECT_EQ(delim, '.');
  NextToken("a.b", "().", 3, token, next, delim);
  EXPECT_EQ(token, "b");
  EXPECT_EQ(next, 5);
  EXPECT_EQ(delim, '\0');
  NextTokenRaw("", "().", 4, token, next, delim);
  EXPECT_EQ(next, 4);
  NextTokenRaw(" x (", "(", 1, token, next, delim);
  EXPECT_EQ(token, " x ");
  NextTokenQuoted("name = 'a=b' x = y", "=", "'\"", 8, token, next, delim);
  EXPECT_EQ(token, "'a=b' x");
  EXPECT_EQ(delim, '=');
  std::string n, v;
  EXPECT_TRUE(SplitNameValue("\"a=b\" = c d ", n, v, "\""));
  EXPECT_EQ(n, "\"a=b\"");
  EXPECT_EQ(v, "c d");
  EXPECT_FALSE(SplitNameValue("plain", n, v, "\""));
  EXPECT_EQ(n, "plain");
  EXPECT_EQ(v, "");
  // Characters outside 32 .. 127 are never delimiters.
  TCharSet set("\x01\xE8.");
  EXPECT_FALSE(set.Contains('\x01'));
  EXPECT_FALSE(set.Contains('\xE8'));
  EXPECT_TRUE(set.Contains('.'));
}

TEST(TextFunctions, NamesBooleansAndPaths) {
  std::string a = "Element", b = "tool", e;
  EXPECT_EQ(EnsureTPrefix(a), "TElement");
  EXPECT_EQ(EnsureTPrefix(b), "tool");
  EXPECT_EQ(EnsureTPrefix(e), "");
  EXPECT_TRUE(TextToBool("true"));
  EXPECT_FALSE(TextToBool("ANO"));
  EXPECT_FALSE(TextToBool(""));
  EXPECT_EQ(BoolToText(true), "TRUE");
  EXPECT_EQ(ExpandAppPath("D:\\data\\x.ini"), "D:\\data\\x.ini");
  EXPECT_EQ(ExpandAppPath("ciselnik\\a.db"), AppFolder() + "ciselnik\\a.db");
  EXPECT_EQ(ExpandAppPath(""), AppFolder());
  EXPECT_FALSE(IsRelativePath("\\\\server\\share"));
  EXPECT_FALSE(IsRelativePath("/home/x"));
  std::string p = "C:\\data\\";
  EXPECT_EQ(AddTrailingBackslash(p), "C:\\data\\");
  std::string q = "C:\\data";
  EXPECT_EQ(AddTrailingBackslash(q), "C:\\data\\");
  std::string empty;
  EXPECT_EQ(AddTrailingBackslash(empty), "\\");
  EXPECT_EQ(empty, "");
  EXPECT_EQ(StrToIntVal("-12x"), 12);
  EXPECT_EQ(StrToIntVal("-12"), -12);
  EXPECT_EQ(StrToIntVal("$ff"), 255);
}

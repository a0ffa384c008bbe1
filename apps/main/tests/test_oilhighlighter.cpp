/*
 * Runs the highlighter over short source lines and compares the tokens it reports, their kinds and
 * its display attributes with expected values. A scan helper walks the tokens of a list of lines
 * and a second helper flattens them into one string, so a whole case is a single text comparison.
 * The highlighter's range is the state that passes from line to line: it lets a comment, an asm
 * block or a property declaration go on below the line it began on. For that reason it is reset
 * before a new scan and left alone between the lines of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "silvarex/OilHighlighter.h"

namespace {

struct OilTok {
  std::string text;
  int kind;
};

// Scans the lines in order, carrying the range from line to line, and gives
// each line's tokens (blanks left out) with their reported kinds.
std::vector<std::vector<OilTok>> OilScan(TOILHighlighter& h, const std::vector<std::string>& lines) {
  std::vector<std::vector<OilTok>> result;
  // The range is reset once, before the first line. Resetting it inside the loop would lose an
  // open comment, and "a" after "* block" would come out as an identifier.
  h.ResetRange();
  for (const std::string& line : lines) {
    std::vector<OilTok> toks;
    for (h.StartLine(line); !h.AtLineEnd(); h.NextToken()) {
      TTokenDetails d;
      h.GetTokenDetails(d);
      // The details and the token accessors must describe the same stretch of the line; blanks are
      // checked here too, before they are left out.
      EXPECT_EQ(d.Start, h.GetTokenStart());
      EXPECT_EQ(static_cast<size_t>(d.Length), h.GetTokenText().size());
      if (d.Kind != TOILHighlighter::tkSpace) toks.push_back({h.GetTokenText(), d.Kind});
    }
    result.push_back(toks);
  }
  return result;
}

// Writes each token as text/kind and closes each line with "| ", so tokens that land on the wrong
// line also change the string.
std::string OilShow(const std::vector<std::vector<OilTok>>& lines) {
  // Indexed by kind minus 257, so the order must follow the kind numbers: 257 gives "asm" and 260
  // gives "key". The ten names cover kinds 257 to 266.
  static const char* names[] = {"asm", "comment", "ident", "key", "null", "number", "space", "string", "symbol", "unknown"};
  std::string s;
  for (const auto& line : lines) {
    for (const OilTok& t : line) s += t.text + "/" + names[t.kind - 257] + " ";
    s += "| ";
  }
  return s;
}

struct OilCase {
  std::vector<std::string> lines;
  std::string expected;
};

TEST(OilHighlighter, TokenStreams) {
  // Several cases turn on context. "Index" alone is an identifier, after "property" it is a key,
  // and it stays one on the next line until "End" or "public" closes the declaration. "1..2" must
  // give two numbers around "..", while "1.5e3" is one number.
  const OilCase cases[] = {
      {{"end END End"}, "end/key END/key End/key | "},
      {{"end1 end_ endx"}, "end1/ident end_/ident endx/ident | "},
      {{"Index", "property X: Integer Index 3 Write", "Index", "End Index"},
       "Index/ident | property/key X/ident :/symbol Integer/ident Index/key 3/number Write/key | Index/key | "
       "End/key Index/ident | "},
      {{"procedure Index"}, "procedure/key Index/ident | "},
      {{"   ; a note", "x := 1; note"}, "; a note/comment | x/ident :=/symbol 1/number ;/symbol note/ident | "},
      {{"  * block", "x y", "  * end x", "* again"},
       "* block/comment | x y/comment |   */comment end/key x/ident | * again/comment | "},
      {{"* block", "a", " *b"}, "* block/comment | a/comment |  */comment b/ident | "},
      {{"a (* open", "still", "here *) b"},
       "a/ident (* open/comment | still/comment | here *)/comment b/ident | "},
      {{"{ x }"}, "{/key x/ident }/key | "},
      {{"$FF #1 |"}, "$/unknown FF/ident #/unknown 1/number |/unknown | "},
      {{"1..2 1.5e3"}, "1/number ../symbol 2/number 1.5e3/number | "},
      {{"asm mov ax, 1 'x'", "end; x"},
       "asm/key mov/asm ax/asm ,/asm 1/asm 'x'/asm | end/key ;/symbol x/ident | "},
      {{"asm (* c *) mov", "end"}, "asm/key (* c *)/comment mov/asm | end/key | "},
      {{"a // note", "'it''s' \"q\" 'open"},
       "a/ident // note/comment | 'it'/string 's'/string \"q\"/string 'open/string | "},
      {{"(. .) @@ <> <= >= : ^"},
       "(./symbol .)/symbol @@/symbol <>/symbol <=/symbol >=/symbol :/symbol ^/symbol | "},
      {{"Automated", "property P Automated Index"},
       "Automated/ident | property/key P/ident Automated/key Index/ident | "},
      {{"property P", "  public", "index"}, "property/key P/ident | public/key | index/ident | "},
      {{"CreateElement DoIt FreeAll Stringresource Writeonly"},
       "CreateElement/key DoIt/key FreeAll/key Stringresource/key Writeonly/ident | "},
  };
  for (const OilCase& c : cases) {
    // A new highlighter for each case, so an unclosed comment or string in one case cannot colour
    // the next.
    TOILHighlighter h;
    EXPECT_EQ(OilShow(OilScan(h, c.lines)), c.expected) << c.lines[0];
  }
}

// These words must be keys right after a reset, without the property context that "Index" or
// "Automated" need.
TEST(OilHighlighter, EveryKeywordIsReserved) {
  const char* plain[] = {"Absolute", "Abstract", "And", "Array", "As", "Assembler", "Begin", "call", "Cdecl",
                         "Class", "Const", "Constructor", "Create", "CreateTool", "Default", "Destructor",
                         "Dispid", "Dispinterface", "Div", "Do", "Downto", "Dynamic", "Else", "Except", "exit",
                         "Export", "Exports", "External", "Far", "File", "Finalization", "Finally", "For",
                         "Forward", "Free", "Goto", "If", "Implementation", "In", "Inherited", "Initialization",
                         "Inline", "Interface", "Label", "Library", "Message", "Mod", "Near", "Nil", "Not",
                         "Object", "Of", "Or", "Out", "overload", "Override", "Packed", "Program", "Record",
                         "Register", "Reintroduce", "Repeat", "Resourcestring", "Set", "Shl", "Shr", "Stdcall",
                         "String", "Then", "Threadvar", "To", "Try", "Type", "Unit", "Until", "Uses", "Var",
                         "Virtual", "While", "With", "Xor", "Function", "Procedure", "Private", "Property"};
  TOILHighlighter h;
  for (const char* w : plain) {
    // One highlighter serves the whole list, so the reset drops what the previous word left in the
    // range.
    h.ResetRange();
    h.StartLine(w);
    TTokenDetails d;
    h.GetTokenDetails(d);
    EXPECT_EQ(d.Kind, TOILHighlighter::tkKey) << w;
    // The word must be one token: "Downto" split after "Do" would still report a key but fail
    // here.
    EXPECT_EQ(h.GetTokenText(), w);
  }
}

TEST(OilHighlighter, AttributesAndIdentity) {
  TOILHighlighter h;
  EXPECT_EQ(h.GetLanguageName(), "NERION");
  EXPECT_EQ(h.DefaultFilter, "NERION script files (*.oil)|*.oil");
  EXPECT_EQ(h.GetCapabilities(), uint32_t{hcRegistry | hcUserSettings});
  // Fatal on a wrong count, because the loop below dereferences all eight attributes.
  ASSERT_EQ(h.GetAttributeCount(), 8);
  const char* names[] = {"assembler", "comment", "identifier", "number", "reserved word", "space", "String", "symbol"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h.GetAttribute(i)->Name, names[i]);
  EXPECT_EQ(h.GetAttribute(8), nullptr);
  EXPECT_EQ(h.GetAttribute(-1), nullptr);
  EXPECT_EQ(h.GetCommentAttributes().Style, fsItalic);
  EXPECT_EQ(h.GetKeyAttributes().Style, fsBold);
  EXPECT_EQ(h.GetRange(), TOILHighlighter::rsUnknown);

  // The setter takes over colours and style but not the name: "other" is dropped and "String"
  // stays.
  h.SetStringAttributes({"other", clNone, clRed, fsBold});
  EXPECT_EQ(h.GetStringAttributes().Name, "String");
  EXPECT_EQ(h.GetStringAttributes().Foreground, clRed);
  // Scanned after the change, to show that the token details carry the new colour and style.
  h.StartLine("'s'");
  TTokenDetails d;
  h.GetTokenDetails(d);
  EXPECT_EQ(d.Foreground, clRed);
  EXPECT_EQ(d.Style, fsBold);

  const std::string wc = h.GetWordChars();
  EXPECT_EQ(wc.size(), 63u);
  EXPECT_NE(wc.find('_'), std::string::npos);
}

}  // namespace

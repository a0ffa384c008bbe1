// The script editor: files, editing keys of the options, undo kinds, search
// and replace, and the highlighter hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "UiTestSupport.h"
#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/SyntaxEdit.h"

namespace {


// Words are kind 1 (bold), "{" to "}" a comment (kind 2, italic) that runs
// over lines: range 1 inside it, 0 outside.
class BraceHighlighter : public TSyntaxHighlighter {
 public:
  BraceHighlighter() {
    attrs_[0] = {"word", clNone, clNavy, fsBold};
    attrs_[1] = {"comment", clNone, clGray, fsItalic};
  }
  std::string GetLanguageName() const override { return "Braces"; }
  int GetAttributeCount() const override { return 2; }
  THighlightAttribute* GetAttribute(int i) override { return i >= 0 && i < 2 ? &attrs_[i] : nullptr; }
  void StartLine(const std::string& line) override {
    line_ = line;
    pos_ = 0;
    NextToken();
  }
  void NextToken() override {
    start_ = pos_;
    size_t n = line_.size();
    if (pos_ >= n) {
      kind_ = 0;
      return;
    }
    if (range_ == 1 || line_[pos_] == '{') {
      range_ = 1;
      while (pos_ < n && line_[pos_] != '}') ++pos_;
      if (pos_ < n) {
        ++pos_;
        range_ = 0;
      }
      kind_ = 2;
    } else if (std::isalpha(static_cast<unsigned char>(line_[pos_]))) {
      while (pos_ < n && std::isalpha(static_cast<unsigned char>(line_[pos_]))) ++pos_;
      kind_ = 1;
    } else {
      ++pos_;
      kind_ = 3;
    }
  }
  bool AtLineEnd() const override { return kind_ == 0; }
  int GetTokenStart() const override { return static_cast<int>(start_); }
  std::string GetTokenText() const override { return line_.substr(start_, pos_ - start_); }
  void GetTokenDetails(TTokenDetails& d) override {
    d.Start = static_cast<int>(start_);
    d.Length = static_cast<int>(pos_ - start_);
    d.Kind = kind_;
    if (kind_ == 1 || kind_ == 2) {
      const THighlightAttribute& a = attrs_[kind_ - 1];
      d.Foreground = a.Foreground;
      d.Background = a.Background;
      d.Style = a.Style;
    }
  }
  int GetRange() const override { return range_; }
  void SetRange(int r) override { range_ = r; }
  void ResetRange() override { range_ = 0; }
  THighlightAttribute attrs_[2];

 private:
  std::string line_;
  size_t pos_ = 0, start_ = 0;
  int kind_ = 0;
  int range_ = 0;
};

struct SyntaxEditTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 600, 400);
    edit = new TSyntaxEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 560, 300);
    next = new TEdit(form);
    next->SetParent(form);
    next->SetBounds(8, 320, 100, 21);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    edit->SetFocus();
  }
  void TearDown() override {
    delete form;
    QApplication::processEvents();
  }
  QPlainTextEdit* Q() { return static_cast<QPlainTextEdit*>(edit->Widget()); }
  QWidget* Focus() { return QApplication::focusWidget(); }
  void Type(const QString& keys) {
    for (QChar c : keys) QTest::keyClicks(Focus(), QString(c));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Focus(), key, mods); }
  std::vector<std::string> AllLines() {
    std::vector<std::string> out;
    for (int i = 0; i < edit->Lines().Count(); ++i) out.push_back(edit->Lines().Strings(i));
    return out;
  }
  // The format ranges the highlighter gave a line: start, length, bold, italic.
  std::vector<std::tuple<int, int, bool, bool>> Formats(int line) {
    std::vector<std::tuple<int, int, bool, bool>> out;
    for (const QTextLayout::FormatRange& r : Q()->document()->findBlockByNumber(line).layout()->formats())
      out.emplace_back(r.start, r.length, r.format.fontWeight() == QFont::Bold, r.format.fontItalic());
    return out;
  }

  rtl::test::TempDir dir;
  TForm* form = nullptr;
  TSyntaxEdit* edit = nullptr;
  TEdit* next = nullptr;
};

TEST_F(SyntaxEditTest, FilesReadUtf16OrCodePageAndAreWrittenInTheCodePageWithCrLf) {
  // UTF-16 with a byte-order mark (little-endian), Czech text.
  std::u16string u = u"\xFEFFP\u0159\u00EDli\u0161\r\n\u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148\r\n";
  std::string bytes;
  for (char16_t c : u) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  ASSERT_TRUE(rtl::WriteFileBytes(dir.File("u16.oil"), bytes));
  edit->LoadFromFile(dir.File("u16.oil"));
  EXPECT_EQ(edit->FileName, dir.File("u16.oil"));
  EXPECT_EQ(AllLines(), (std::vector<std::string>{Cz(u"Příliš"), Cz(u"žluťoučký kůň")}));
  EXPECT_FALSE(edit->Modified());
  EXPECT_FALSE(edit->CanUndo());

  // Saved as code page 1250 with CR LF; the modified mark and the undo history go.
  Type(QStringLiteral("x"));
  EXPECT_TRUE(edit->Modified());
  edit->SaveToFile(dir.File("out.oil"));
  std::string written;
  ASSERT_TRUE(rtl::ReadFileBytes(dir.File("out.oil"), written));
  EXPECT_EQ(written, Cz(u"xPříliš\r\nžluťoučký kůň\r\n"));
  EXPECT_FALSE(edit->Modified());
  EXPECT_FALSE(edit->CanUndo());
  // "Undo after save" keeps the history.
  edit->SetOptions(edit->Options() | eoUndoAfterSave);
  Type(QStringLiteral("y"));
  edit->SaveToFile(dir.File("out.oil"));
  EXPECT_TRUE(edit->CanUndo());

  // 8-bit text in the code page, LF or CR LF line ends, the last line without one.
  ASSERT_TRUE(rtl::WriteFileBytes(dir.File("cp.txt"), Cz(u"první\nDRUHÁ\r\ntřetí")));
  edit->LoadFromFile(dir.File("cp.txt"));
  EXPECT_EQ(AllLines(), (std::vector<std::string>{Cz(u"první"), Cz(u"DRUHÁ"), Cz(u"třetí")}));
  // A file that cannot be read raises and leaves the text.
  EXPECT_THROW(edit->LoadFromFile(dir.File("missing.oil")), Exception);
  EXPECT_EQ(edit->Lines().Count(), 3);
  EXPECT_EQ(edit->FileName, dir.File("cp.txt"));
}

TEST_F(SyntaxEditTest, LinesAreEditedLikeAListOfStrings) {
  TSyntaxEditLines& l = edit->Lines();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Text(), "");
  l.Add("b");
  l.Insert(0, "a");
  l.Add("c");
  l.SetStrings(1, "B");
  EXPECT_EQ(l.Text(), "a\r\nB\r\nc\r\n");
  l.Delete(2);
  l.Delete(0);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"B"});
  EXPECT_THROW(l.Strings(1), EListError);
  l.SetText("one\r\ntwo\r\n");
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(edit->Text(), "one\r\ntwo\r\n");
}

TEST_F(SyntaxEditTest, EditingKeysFollowTheOptions) {
  edit->SetOptions((edit->Options() & ~eoSmartTab) | eoAutoIndent | eoBackspaceUnindents);
  int moves = 0, settings = 0;
  edit->OnCaretMove = [&](TObject*) { ++moves; };
  edit->OnSettingChange = [&](TObject*) { ++settings; };

  // Auto indent repeats the leading blanks; Backspace in them goes back to
  // the indentation of the line above that is indented less.
  Type(QStringLiteral("a"));
  Key(Qt::Key_Return);
  Type(QStringLiteral("    b"));
  Key(Qt::Key_Return);
  EXPECT_EQ(edit->CaretXY(), (TPoint{5, 3}));
  EXPECT_GT(moves, 0);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(edit->CaretXY(), (TPoint{1, 3}));
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"a", "    b", ""}));

  // Tab: blanks to the next tab stop, or a tab character; with smart tab the
  // next word start of the line above.
  Type(QStringLiteral("xy"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(edit->Lines().Strings(2), "xy" + std::string(6, ' '));
  edit->SetOptions(edit->Options() | eoTabCharacters);
  Key(Qt::Key_Tab);
  EXPECT_EQ(edit->Lines().Strings(2), "xy" + std::string(6, ' ') + "\t");
  edit->Lines().SetStrings(2, "");
  edit->SetCaretXY({1, 3});
  edit->SetOptions(edit->Options() | eoSmartTab);
  Key(Qt::Key_Tab);
  EXPECT_EQ(edit->Lines().Strings(2), "    ");

  // Insert toggles insert mode; overwrite replaces the character under the caret.
  settings = 0;
  edit->SetCaretXY({1, 1});
  Key(Qt::Key_Insert);
  EXPECT_FALSE(edit->InsertMode());
  EXPECT_EQ(settings, 1);
  Type(QStringLiteral("z"));
  EXPECT_EQ(edit->Lines().Strings(0), "z");
  Key(Qt::Key_Insert);
  EXPECT_TRUE(edit->InsertMode());

  // Read-only: typing changes nothing and the state is announced.
  edit->SetReadOnly(true);
  EXPECT_EQ(settings, 3);
  Type(QStringLiteral("q"));
  EXPECT_EQ(edit->Lines().Strings(0), "z");
  edit->SetReadOnly(false);

  // Without "tab keys taken" Tab moves the focus on.
  edit->SetOptions(edit->Options() & ~eoWantTabs);
  Key(Qt::Key_Tab);
  EXPECT_TRUE(next->Focused());
}

TEST_F(SyntaxEditTest, UndoAndRedoNameTheKindOfChange) {
  EXPECT_EQ(edit->UndoKind(), TUndoKind::ukNone);
  Type(QStringLiteral("abc abc"));
  EXPECT_EQ(edit->UndoKind(), TUndoKind::ukTyping);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(edit->UndoKind(), TUndoKind::ukDelete);
  Type(QStringLiteral("c"));
  EXPECT_EQ(edit->UndoKind(), TUndoKind::ukTyping);
  EXPECT_EQ(edit->SearchReplace("abc", "x", ssoReplace | ssoReplaceAll | ssoEntireScope), 2);
  EXPECT_EQ(edit->Lines().Strings(0), "x x");
  EXPECT_EQ(edit->UndoKind(), TUndoKind::ukReplace);
  EXPECT_EQ(UndoKindName(edit->UndoKind()), "Replace");
  // One undo takes back every replacement of the run.
  edit->Undo();
  EXPECT_EQ(edit->Lines().Strings(0), "abc abc");
  EXPECT_EQ(edit->RedoKind(), TUndoKind::ukReplace);
  EXPECT_EQ(edit->UndoKind(), TUndoKind::ukTyping);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->Lines().Strings(0), "abc ab");
  EXPECT_EQ(edit->RedoKind(), TUndoKind::ukTyping);
  EXPECT_EQ(edit->UndoKind(), TUndoKind::ukDelete);
  edit->Redo();
  EXPECT_EQ(edit->Lines().Strings(0), "abc abc");

  // Clipboard: Unicode text out and in.
  edit->SetText(Cz(u"kůň"));
  edit->SelectAll();
  edit->CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("kůň"));
  edit->SetCaretXY({4, 1});
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->Lines().Strings(0), Cz(u"kůňkůň"));
  EXPECT_EQ(edit->UndoKind(), TUndoKind::ukPaste);
}

TEST_F(SyntaxEditTest, SearchFollowsItsOptions) {
  const std::string text = Cz(u"Begin  end\r\nčesky BEGINNING\r\nbegin   end;\r\n");
  struct Case {
    const char* name;
    std::string search;
    TSearchOptions options;
    int caret;        // where the search starts (with no selection)
    int found;        // start of the occurrence selected, -1 when none
    int length;
  };
  const Case cases[] = {
      {"any case, from the caret", "begin", 0, 1, 17, 5},
      {"from home position", "begin", ssoEntireScope, 30, 0, 5},
      {"match case", "BEGIN", ssoMatchCase, 0, 17, 5},
      {"whole words", "begin", ssoWholeWord, 1, 27, 5},
      {"backward from the caret", "begin", ssoBackwards, 28, 17, 5},
      {"backward from the end", "end", ssoBackwards | ssoEntireScope, 0, 35, 3},
      {"regular expression", "b.g\\w+\\s+end", ssoRegExpr, 0, 0, 10},
      {"regular expression at line starts", "^\\w+ ", ssoRegExpr, 5, 11, 6},
      {"non-spacing marks ignored", "cesky", ssoIgnoreNonSpacing, 0, 11, 5},
      {"non-spacing marks count", "cesky", 0, 0, -1, 0},
      {"blanks compressed", "begin end", ssoSpaceCompress | ssoEntireScope, 0, 0, 10},
      {"blanks not compressed", "begin end", ssoEntireScope, 0, -1, 0},
      {"nothing after the caret", "Begin", ssoMatchCase, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetText(text);
    edit->SetSelection(c.caret, 0);
    int n = edit->SearchReplace(c.search, "", c.options);
    EXPECT_EQ(n, c.found >= 0 ? 1 : 0);
    if (c.found >= 0) {
      EXPECT_EQ(edit->SelStart(), c.found);
      EXPECT_EQ(edit->SelLength(), c.length);
    }
  }
  // Only in the selection.
  edit->SetText(text);
  edit->SetSelection(12, 15);
  EXPECT_EQ(edit->SearchReplace("begin", "", ssoSelectedOnly | ssoEntireScope), 1);
  EXPECT_EQ(edit->SelStart(), 17);
  edit->SetSelection(0, 11);
  EXPECT_EQ(edit->SearchReplace("beginning", "", ssoSelectedOnly | ssoEntireScope), 0);
  // A bad regular expression raises.
  EXPECT_THROW(edit->SearchReplace("(", "", ssoRegExpr), Exception);
}

TEST_F(SyntaxEditTest, ReplaceAsksForEachOccurrenceWhenPrompting) {
  const std::string text = "a1 a2 a3 a4 a5\r\n";
  // Regular-expression groups in the replacement.
  edit->SetText(text);
  EXPECT_EQ(edit->SearchReplace("a(\\d)", "<\\1$1>", ssoRegExpr | ssoReplace | ssoReplaceAll | ssoEntireScope), 5);
  EXPECT_EQ(edit->Lines().Strings(0), "<11> <22> <33> <44> <55>");
  // Without "all" only the first occurrence after the caret.
  edit->SetText(text);
  edit->SetSelection(2, 0);
  EXPECT_EQ(edit->SearchReplace("A", "b", ssoReplace), 1);
  EXPECT_EQ(edit->Lines().Strings(0), "a1 b2 a3 a4 a5");

  // Yes, No, All: the rest without asking; the handler sees each found text and place.
  edit->SetText(text);
  std::vector<TReplaceAction> answers{TReplaceAction::raReplace, TReplaceAction::raSkip, TReplaceAction::raReplaceAll};
  std::vector<std::string> asked;
  edit->OnReplaceText = [&](TObject*, const std::string& found, const std::string& with, int line, int col, TReplaceAction& a) {
    asked.push_back(found + ">" + with + "@" + std::to_string(line) + ":" + std::to_string(col));
    EXPECT_EQ(edit->SelText(), found);
    a = answers.at(asked.size() - 1);
  };
  EXPECT_EQ(edit->SearchReplace("a\\d", "X", ssoRegExpr | ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope), 5);
  EXPECT_EQ(asked, (std::vector<std::string>{"a1>X@1:1", "a2>X@1:3", "a3>X@1:6"}));
  EXPECT_EQ(edit->Lines().Strings(0), "X a2 X X X");
  // Cancel stops at once.
  edit->SetText(text);
  asked.clear();
  answers = {TReplaceAction::raReplace, TReplaceAction::raCancel};
  EXPECT_EQ(edit->SearchReplace("a", "X", ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope), 2);
  EXPECT_EQ(edit->Lines().Strings(0), "X1 a2 a3 a4 a5");
  // Backward, from the end: the occurrences are offered last first.
  edit->SetText(text);
  asked.clear();
  answers = {TReplaceAction::raReplace, TReplaceAction::raReplace, TReplaceAction::raCancel};
  edit->SearchReplace("a", "Y", ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope | ssoBackwards);
  EXPECT_EQ(edit->Lines().Strings(0), "a1 a2 a3 Y4 Y5");
}

TEST_F(SyntaxEditTest, HighlighterColoursEachLineFromTheRangeOfTheLineBefore) {
  auto* hl = new BraceHighlighter();
  edit->SetHighlighter(hl);
  edit->SetText("ab {c\r\nd} ef\r\ngh\r\n");
  using F = std::tuple<int, int, bool, bool>;
  EXPECT_EQ(Formats(0), (std::vector<F>{{0, 2, true, false}, {3, 2, false, true}}));
  EXPECT_EQ(Formats(1), (std::vector<F>{{0, 2, false, true}, {3, 2, true, false}}));
  // Closing the comment on the first line colours the second one again.
  edit->Lines().SetStrings(0, "ab {c}");
  EXPECT_EQ(Formats(1), (std::vector<F>{{0, 1, true, false}, {3, 2, true, false}}));
  // Attribute changes reach the editor.
  hl->attrs_[0].Style = 0;
  hl->AttributesChanged();
  EXPECT_EQ(Formats(2), (std::vector<F>{{0, 2, false, false}}));
  // Switched off: no colours.
  edit->SetOptions(edit->Options() & ~eoSyntaxHighlight);
  EXPECT_TRUE(Formats(0).empty());
  edit->SetOptions(edit->Options() | eoSyntaxHighlight);
  EXPECT_FALSE(Formats(0).empty());
  // Its word characters make the word at the caret.
  edit->SetText("foo_bar.baz");
  edit->SetCaretXY({5, 1});
  EXPECT_EQ(edit->WordAtCursor(), "foo_bar");
  // Freed before the editor: the editor goes on without it.
  delete hl;
  EXPECT_EQ(edit->Highlighter(), nullptr);
  edit->SetText("ab");
  EXPECT_TRUE(Formats(0).empty());
}

TEST_F(SyntaxEditTest, OptionsQtCarriesReachTheWidget) {
  QPlainTextEdit* q = Q();
  edit->SetOptions(edit->Options() & ~eoInsertMode);
  EXPECT_TRUE(q->overwriteMode());
  edit->SetOptions(edit->Options() | eoShowControlChars);
  EXPECT_TRUE(q->document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
  edit->SetReadOnly(true);
  EXPECT_TRUE(q->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  edit->SetOptions(edit->Options() & ~eoShowCursorWhileReadOnly);
  EXPECT_FALSE(q->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  // Kept-only options are kept.
  edit->SetOptions(edit->Options() | eoKeepTrailingBlanks);
  EXPECT_TRUE(edit->Options() & eoKeepTrailingBlanks);
  // Character width and gutter.
  edit->SetCharWidth(11);
  EXPECT_NEAR(QFontMetricsF(q->font()).horizontalAdvance(QStringLiteral("MMMMMMMMMM")), 110.0, 1.0);
  EXPECT_EQ(q->viewport()->geometry().left() - q->contentsRect().left(), 50);
  EXPECT_EQ(edit->Font().Name(), "Courier New");
}

TEST_F(SyntaxEditTest, Screenshot) {
  auto* hl = new BraceHighlighter();
  edit->SetHighlighter(hl);
  edit->SetRightEdge(40);
  edit->SetText(Cz(u"program Příliš;\r\n  {poznámka\r\n   přes řádky} begin\r\n    žluťoučký kůň\r\n  end.\r\n"));
  edit->SetCaretXY({5, 4});
  QApplication::processEvents();
  TBitmap picture;
  ui::test::GrabWindow(form, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "ui_syntaxedit"));
  delete hl;
}

}  // namespace

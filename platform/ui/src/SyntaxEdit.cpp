/*
 * Puts an editor component with a line-oriented text interface, undo labels and search on top of a
 * Qt plain text widget. The text lives solely in the widget's document: the line list, caret,
 * selection and search all read and change that document through cursors. Code that edits the text
 * first notes the kind of change in pendingKind_, and the document's undo signal then stores that
 * kind together with the undo step count. Highlighting runs through a bridge that is attached to
 * the document only while a highlighter is set and the option is on. The widget may live longer
 * than the editor, so its own handlers test their pointer back to it.
 */
#include "ui/SyntaxEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

#include "QtBridge.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "ui/Forms.h"

using namespace ui::detail;

namespace ui::detail {

// Drives a highlighter of the system over the blocks of the document; the
// block state holds the highlighter's range at the end of the line.
class HighlighterBridge : public QSyntaxHighlighter {
 public:
  explicit HighlighterBridge(QTextDocument* doc) : QSyntaxHighlighter(doc) {}
  TSyntaxHighlighter* highlighter = nullptr;
  using QSyntaxHighlighter::rehighlight;

 protected:
  void highlightBlock(const QString& text) override {
    TSyntaxHighlighter* h = highlighter;
    if (!h) return;
    // Qt reports -1 when there is no state from a line above, as on the first line. The
    // highlighter then starts from its reset range; otherwise it resumes where the line above
    // ended, which is how a construct spanning lines carries over.
    int previous = previousBlockState();
    if (previous < 0) h->ResetRange();
    else h->SetRange(previous);
    h->StartLine(FromQ(text));
    // A token is at least one character long: a highlighter that does not
    // move on cannot hang the editor.
    for (qsizetype guard = text.size() + 1; !h->AtLineEnd() && guard >= 0; --guard) {
      TTokenDetails d;
      h->GetTokenDetails(d);
      // Start and length are forced into the line, so a token running past the end is cut. In a
      // line of 10 characters, start 8 with length 5 becomes length 2.
      int start = std::clamp(d.Start, 0, static_cast<int>(text.size()));
      int length = std::clamp(d.Length, 0, static_cast<int>(text.size()) - start);
      // A token with no colours and no style gets no format and keeps the editor's own font and
      // text colour.
      bool plain = d.Foreground == clNone && d.Background == clNone && d.Style == 0;
      if (length > 0 && !plain) {
        QTextCharFormat f;
        if (d.Foreground != clNone) f.setForeground(ToQColor(d.Foreground));
        if (d.Background != clNone) f.setBackground(ToQColor(d.Background));
        if (d.Style & fsBold) f.setFontWeight(QFont::Bold);
        if (d.Style & fsItalic) f.setFontItalic(true);
        if (d.Style & fsUnderline) f.setFontUnderline(true);
        if (d.Style & fsStrikeOut) f.setFontStrikeOut(true);
        setFormat(start, length, f);
      }
      h->NextToken();
    }
    // Stored as at least 0, because a negative state would read as "no state" when the next line
    // is highlighted. When this value changes, Qt goes on to highlight the following line too.
    setCurrentBlockState(std::max(h->GetRange(), 0));
  }
};

// The editor's widget: the text with a gutter at its left and the right
// margin line, and the editing keys of the options.
class SyntaxEditWidget : public Host<QPlainTextEdit> {
 public:
  explicit SyntaxEditWidget(TSyntaxEdit* edit) : Host<QPlainTextEdit>(edit), edit_(edit) {
    gutter_ = new Gutter(this);
    // A non-zero dy means the text was scrolled, so the gutter's pixels move by the same amount.
    // Otherwise just the strip beside the changed rectangle is repainted.
    QObject::connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
      if (dy) gutter_->scroll(0, dy);
      else gutter_->update(0, r.y(), gutter_->width(), r.height());
    });
    // Line numbers below an inserted or deleted line shift, so the whole gutter is redrawn.
    QObject::connect(this, &QPlainTextEdit::blockCountChanged, this, [this](int) { gutter_->update(); });
  }

  // The left viewport margin keeps the text clear of the gutter, which is then laid over that
  // margin. Both use gutterWidth_, so this has to run after a change of that width as well as
  // after a resize.
  void PlaceGutter() {
    if (!edit_) return;
    setViewportMargins(edit_->gutterWidth_, 0, 0, 0);
    QRect cr = contentsRect();
    gutter_->setGeometry(cr.left(), cr.top(), edit_->gutterWidth_, cr.height());
    gutter_->update();
  }
  QWidget* GutterWidget() const { return gutter_; }
  // Cleared when the editor goes; the widget outlives it a little.
  TSyntaxEdit* edit_;
  void SetGutterFont(const QFont& f) {
    gutter_->setFont(f);
    gutter_->update();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QPlainTextEdit::resizeEvent(e);
    PlaceGutter();
  }

  void paintEvent(QPaintEvent* e) override {
    QPlainTextEdit::paintEvent(e);
    if (!edit_ || edit_->rightEdge_ <= 0) return;
    QPainter p(viewport());
    // contentOffset() moves with horizontal scrolling, so the line stays at its column. With
    // rightEdge_ 80 and charWidth_ 8 it stands 640 pixels right of where the text begins.
    int x = static_cast<int>(contentOffset().x() + document()->documentMargin()) + edit_->rightEdge_ * edit_->charWidth_;
    p.setPen(QColor(Qt::lightGray));
    p.drawLine(x, 0, x, viewport()->height());
  }

  // Tab stays in the editor while it takes the tab keys.
  bool focusNextPrevChild(bool next) override {
    // Returning false stops the focus change, and Qt then hands the key to keyPressEvent, where
    // InsertTab deals with it.
    if (edit_ && edit_->WantsTab()) return false;
    return Host<QPlainTextEdit>::focusNextPrevChild(next);
  }

  void keyPressEvent(QKeyEvent* e) override {
    if (!edit_) {
      QPlainTextEdit::keyPressEvent(e);
      return;
    }
    TSyntaxEditOptions o = edit_->options_;
    // The keypad flag is masked out, so Insert on the keypad counts as an unmodified key too.
    Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Handled before the read-only test, so the insert mode can be switched in a read-only editor
    // as well.
    if (e->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
      edit_->SetInsertMode(!edit_->InsertMode());
      return;
    }
    if (isReadOnly()) {
      QPlainTextEdit::keyPressEvent(e);
      return;
    }
    // The kind must be set before the key is processed, because the undo signal reads it while the
    // text is being changed. Keys that change nothing just leave a value that the next edit
    // overwrites.
    if (e == QKeySequence::Paste) edit_->pendingKind_ = TUndoKind::ukPaste;
    else if (e == QKeySequence::Cut) edit_->pendingKind_ = TUndoKind::ukCut;
    else if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) edit_->pendingKind_ = TUndoKind::ukDelete;
    else edit_->pendingKind_ = TUndoKind::ukTyping;

    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (o & eoAutoIndent) && !(mods & Qt::ControlModifier)) {
      QTextCursor c = textCursor();
      // Only the text left of the caret counts, so pressing Enter inside the indentation copies
      // just the blanks before it. With the caret at column 2 of a line indented by 4, the new
      // line gets 2 blanks.
      QString line = c.block().text().left(c.positionInBlock());
      qsizetype n = 0;
      while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
      c.insertText(QStringLiteral("\n") + line.left(n));
      setTextCursor(c);
      ensureCursorVisible();
      return;
    }
    if (e->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
      InsertTab();
      return;
    }
    // Unindent returns false when the caret is not behind pure leading blanks; the key then falls
    // through to Qt's ordinary backspace.
    if (e->key() == Qt::Key_Backspace && mods == Qt::NoModifier && (o & eoBackspaceUnindents) && Unindent()) return;
    QPlainTextEdit::keyPressEvent(e);
  }

 private:
  class Gutter : public QWidget {
   public:
    // The editor is also the Qt parent, so it deletes the gutter and the stored pointer stays
    // valid for the gutter's lifetime.
    explicit Gutter(SyntaxEditWidget* editor) : QWidget(editor), editor_(editor) {}

   protected:
    void paintEvent(QPaintEvent* e) override { editor_->PaintGutter(this, e); }

   private:
    SyntaxEditWidget* editor_;
  };

  void PaintGutter(QWidget* g, QPaintEvent* e) {
    QPainter p(g);
    // The background is filled even when there are no numbers to draw, so the strip does not show
    // old pixels.
    p.fillRect(e->rect(), ToQColor(clBtnFace));
    if (!edit_ || !(edit_->options_ & eoLineNumbers)) return;
    p.setFont(g->font());
    p.setPen(ToQColor(edit_->gutterFont_.Color()));
    QTextBlock block = firstVisibleBlock();
    // Block positions are in viewport coordinates. They can be used in the gutter unchanged
    // because PlaceGutter gives the gutter the same top edge as the viewport.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    // Walks down from the first visible line, adding up block heights, and stops below the area to
    // be repainted. Lines above that area are measured but not drawn.
    while (block.isValid() && top <= e->rect().bottom()) {
      if (block.isVisible() && bottom >= e->rect().top())
        p.drawText(0, top, g->width() - 4, bottom - top, Qt::AlignRight | Qt::AlignVCenter, QString::number(block.blockNumber() + 1));
      block = block.next();
      top = bottom;
      bottom = top + qRound(blockBoundingRect(block).height());
    }
  }

  // Tab: to the next word start of the line above (smart tab), else to the
  // next tab stop, with a tab character or with blanks.
  void InsertTab() {
    QTextCursor c = textCursor();
    int col = c.positionInBlock();
    if (edit_->options_ & eoSmartTab) {
      for (QTextBlock b = c.block().previous(); b.isValid(); b = b.previous()) {
        QString above = b.text();
        if (above.trimmed().isEmpty()) continue;
        // Looks for a non-blank that follows a blank, strictly right of the caret. With "int
        // count" above and the caret at column 2, the match is at 6 and 4 blanks are inserted.
        for (qsizetype i = col + 1; i < above.size(); ++i)
          if (!above[i].isSpace() && above[i - 1].isSpace()) {
            c.insertText(QString(i - col, QChar(' ')));
            setTextCursor(c);
            return;
          }
        // Only the nearest line above that is not blank is consulted. If it has no word start
        // further right, the ordinary tab stop below applies.
        break;
      }
    }
    if (edit_->options_ & eoTabCharacters) c.insertText(QStringLiteral("\t"));
    else c.insertText(QString(edit_->tabWidth_ - col % std::max(edit_->tabWidth_, 1), QChar(' ')));
    setTextCursor(c);
  }

  // Backspace in the blanks that start a line: back to the indentation of the
  // nearest line above that is indented less (to the line start when none).
  bool Unindent() {
    QTextCursor c = textCursor();
    if (c.hasSelection()) return false;
    int col = c.positionInBlock();
    QString before = c.block().text().left(col);
    // Refusing here, before anything is changed, lets the caller fall back to deleting a single
    // character.
    if (col == 0 || !before.trimmed().isEmpty()) return false;
    int target = 0;
    for (QTextBlock b = c.block().previous(); b.isValid(); b = b.previous()) {
      QString t = b.text();
      if (t.trimmed().isEmpty()) continue;
      int indent = 0;
      while (indent < t.size() && t[indent].isSpace()) ++indent;
      // Lines indented as far as the caret or further are passed over. With the caret at column 8
      // and lines above indented 8 and then 4, the target is 4.
      if (indent < col) {
        target = indent;
        break;
      }
    }
    // The anchor stays at the caret, so this selects just the blanks between the target column and
    // the caret. Text to the right of the caret moves left with it.
    c.setPosition(c.block().position() + target, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    setTextCursor(c);
    return true;
  }

  Gutter* gutter_ = nullptr;
};

}  // namespace ui::detail

namespace {

// The cast relies on the constructor having attached a SyntaxEditWidget. Before AttachWidget the
// result is null, so code that can run that early has to test for it.
SyntaxEditWidget* W(const TSyntaxEdit* e) { return static_cast<SyntaxEditWidget*>(e->Widget()); }

QString LinesToQ(const std::string& text) {
  QString q = ToQ(text);
  // The pairs must be replaced first; otherwise "\r\n" would turn into two line breaks.
  // "a\r\nb\rc" becomes three lines.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}

QString LinesToQ(const std::u16string& text) {
  QString q = QString::fromStdU16String(text);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}

// Indexed by the numeric value of TUndoKind, so the order here has to follow that of the enum.
const char* const kKindNames[] = {"", "Typing", "Delete", "Insert", "Paste", "Cut", "Replace", "Indent"};

// The text searched: with non-spacing marks ignored, each character is
// decomposed and its marks dropped; `at` gives each searched character's
// position in the document (and the document's length at the end).
struct Haystack {
  QString text;
  // One entry longer than the text, so the end of a match can be looked up like its start. The
  // values ascend, which the binary search in From needs.
  std::vector<int> at;

  Haystack(const QString& doc, bool foldMarks) {
    text.reserve(doc.size());
    at.reserve(static_cast<size_t>(doc.size()) + 1);
    for (qsizetype i = 0; i < doc.size(); ++i) {
      if (!foldMarks) {
        text += doc[i];
        at.push_back(static_cast<int>(i));
        continue;
      }
      // For "a", a combining accent and "b", the text becomes "ab" and the positions 0, 2, 3: the
      // accent at 1 has no entry of its own.
      for (QChar ch : QString(doc[i]).normalized(QString::NormalizationForm_D))
        if (ch.category() != QChar::Mark_NonSpacing) {
          text += ch;
          at.push_back(static_cast<int>(i));
        }
    }
    at.push_back(static_cast<int>(doc.size()));
  }
  // The searched position of a document position.
  int From(int docPos) const {
    // A position that has no entry goes to the next kept character. With the positions 0, 2, 3,
    // document position 1 gives 1, the "b".
    return static_cast<int>(std::lower_bound(at.begin(), at.end(), docPos) - at.begin());
  }
};

// Treats the search pattern the way Haystack treats the document, so the two can be compared
// without marks.
QString StripMarks(const QString& s) {
  QString out;
  for (QChar ch : s.normalized(QString::NormalizationForm_D))
    if (ch.category() != QChar::Mark_NonSpacing) out += ch;
  return out;
}

// A regular-expression replacement: groups by "\n" or "$n", "\n" and "\t" escapes.
QString Expand(const QString& templ, const std::vector<QString>& groups) {
  QString out;
  for (qsizetype i = 0; i < templ.size(); ++i) {
    QChar c = templ[i];
    if ((c == '\\' || c == '$') && i + 1 < templ.size()) {
      QChar n = templ[i + 1];
      // Just one digit is read, so "$12" is group 1 followed by "2". With the groups "ab", "a",
      // "b", the template "$2-$1" gives "b-a". A group number that does not exist adds nothing.
      if (n.isDigit()) {
        size_t g = static_cast<size_t>(n.digitValue());
        if (g < groups.size()) out += groups[g];
        ++i;
        continue;
      }
      // An escaped backslash or dollar sign comes out as the bare character. A dollar sign before
      // anything but a digit stays as it is, and so does a backslash at the very end.
      if (c == '\\') {
        if (n == 'n') out += QChar('\n');
        else if (n == 't') out += QChar('\t');
        else out += n;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// TSyntaxHighlighter

const TClassInfo& TSyntaxHighlighter::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TSyntaxHighlighter>("TSyntaxHighlighter", &TComponent::StaticClass(), "SyntaxEdit").noConstructor();
  return info;
}

TSyntaxHighlighter::TSyntaxHighlighter(TComponent* owner) : TComponent(owner) {}

TSyntaxHighlighter::~TSyntaxHighlighter() {
  // Works on a copy of the list, because HighlighterGone erases the editor from editors_ during
  // the loop.
  for (TSyntaxEdit* e : std::vector<TSyntaxEdit*>(editors_)) e->HighlighterGone();
}

// A plain list of characters, not a pattern: WordAtCursor looks single bytes up in it, and
// SearchReplace escapes it before building a character class.
std::string TSyntaxHighlighter::GetWordChars() const {
  std::string chars = "0123456789_";
  for (char c = 'A'; c <= 'Z'; ++c) chars += c;
  for (char c = 'a'; c <= 'z'; ++c) chars += c;
  return chars;
}

// Editors whose bridge has no document are skipped; they are highlighted afresh when ApplyOptions
// attaches the bridge.
void TSyntaxHighlighter::AttributesChanged() {
  for (TSyntaxEdit* e : editors_)
    if (e->bridge_->document()) e->bridge_->rehighlight();
}

// ---------------------------------------------------------------------------
// TSyntaxEditLines

int TSyntaxEditLines::Count() const {
  QTextDocument* d = W(&edit_)->document();
  // A Qt document has at least one block even when empty, so the empty case has to be turned into
  // 0 lines here.
  return d->isEmpty() ? 0 : d->blockCount();
}

std::string TSyntaxEditLines::Strings(int index) const {
  if (index < 0 || index >= Count()) throw EListError(rtl::ListIndexText(index));
  return FromQ(W(&edit_)->document()->findBlockByNumber(index).text());
}

void TSyntaxEditLines::SetStrings(int index, const std::string& line) {
  if (index < 0 || index >= Count()) throw EListError(rtl::ListIndexText(index));
  edit_.pendingKind_ = TUndoKind::ukInsert;
  QTextCursor c(W(&edit_)->document()->findBlockByNumber(index));
  // Selects the line's text without its line end, so the insertion replaces only the text. Line
  // breaks inside the new text split it into several lines.
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(LinesToQ(line));
}

void TSyntaxEditLines::Insert(int index, const std::string& line) {
  int n = Count();
  if (index < 0 || index > n) throw EListError(rtl::ListIndexText(index));
  edit_.pendingKind_ = TUndoKind::ukInsert;
  QTextDocument* d = W(&edit_)->document();
  QTextCursor c(d);
  // An empty document already has one empty block, which takes the text directly; adding a line
  // break would leave an extra empty line.
  if (n == 0) {
    c.insertText(LinesToQ(line));
  } else if (index == n) {
    // There is no line to insert before, so the break goes in front of the new text instead of
    // after it.
    c.movePosition(QTextCursor::End);
    c.insertText(QChar('\n') + LinesToQ(line));
  } else {
    c.setPosition(d->findBlockByNumber(index).position());
    c.insertText(LinesToQ(line) + QChar('\n'));
  }
}

void TSyntaxEditLines::Delete(int index) {
  int n = Count();
  if (index < 0 || index >= n) throw EListError(rtl::ListIndexText(index));
  edit_.pendingKind_ = TUndoKind::ukDelete;
  QTextBlock b = W(&edit_)->document()->findBlockByNumber(index);
  QTextCursor c(b);
  if (b.next().isValid()) {
    // Selecting up to the start of the next line takes this line's end along, so no empty line is
    // left behind.
    c.setPosition(b.next().position(), QTextCursor::KeepAnchor);
  } else if (b.previous().isValid()) {
    // The last line takes the line end before it along.
    c.setPosition(b.previous().position() + b.previous().length() - 1);
    // In "ab\ncd" the selection runs from position 2, the line break, to 5, and "ab" remains.
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  } else {
    // The sole line can only be emptied, after which Count returns 0.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  }
  c.removeSelectedText();
}

void TSyntaxEditLines::Clear() { edit_.ClearAll(); }

std::string TSyntaxEditLines::Text() const {
  std::string out;
  // The last line gets a line end too, while the Count test keeps an empty document an empty
  // string. ApplyText and LoadFromFile drop one final line end, so a text does not grow by a line
  // when it is read and set again.
  for (QTextBlock b = W(&edit_)->document()->begin(); Count() > 0 && b.isValid(); b = b.next()) out += FromQ(b.text()) + "\r\n";
  return out;
}

void TSyntaxEditLines::SetText(const std::string& text) { edit_.SetText(text); }

void TSyntaxEditLines::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  // Thrown before the document is touched, so a failed read leaves the current text in place.
  if (!rtl::ReadFileBytes(fileName, bytes)) throw Exception(rtl::FileNotReadText(fileName));
  QString text;
  auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // A byte order mark, FF FE or FE FF, selects UTF-16 and its byte order. Without one the bytes go
  // through the ordinary string conversion.
  if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
    bool little = b(0) == 0xFF;
    std::u16string u;
    // Starts behind the mark and takes bytes in pairs, leaving out a lone last byte. In little
    // order the bytes 41 00 give U+0041.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      u += static_cast<char16_t>(little ? b(i) | (b(i + 1) << 8) : (b(i) << 8) | b(i + 1));
    text = LinesToQ(u);
  } else {
    text = LinesToQ(bytes);
  }
  if (text.endsWith(QChar('\n'))) text.chop(1);
  SyntaxEditWidget* w = W(&edit_);
  w->setPlainText(text);
  // Loading is not an edit: the text counts as unmodified afterwards, and there is nothing to undo
  // back to the former content.
  w->document()->setModified(false);
  edit_.ClearUndo();
}

void TSyntaxEditLines::SaveToFile(const std::string& fileName) const {
  if (!rtl::WriteFileBytes(fileName, Text())) throw Exception(rtl::FileNotWrittenText(fileName));
}

// ---------------------------------------------------------------------------
// TSyntaxEdit

std::string UndoKindName(TUndoKind kind) { return kKindNames[static_cast<int>(kind)]; }

const TClassInfo& TSyntaxEdit::StaticClass() {
  return rtl::PlainClassInfo<TSyntaxEdit>("TSyntaxEdit", TWinControl::StaticClass(), "SyntaxEdit");
}

TSyntaxEdit::TSyntaxEdit(TComponent* owner) : TWinControl(owner) {
  gutterFont_.SetName("Terminal");
  gutterFont_.SetHeight(-8);
  auto* w = new SyntaxEditWidget(this);
  w->setLineWrapMode(QPlainTextEdit::NoWrap);
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Created without a document, so highlighting is off until ApplyOptions attaches it. It has no
  // Qt parent either, which is why the destructor deletes it.
  bridge_ = new HighlighterBridge(nullptr);
  QTextDocument* doc = w->document();
  // The widget is the context object of these connections, and the destructor uses it to cut them.
  QObject::connect(doc, &QTextDocument::undoCommandAdded, w, [this, doc] {
    // A new change drops the changes that could have been redone.
    int steps = doc->availableUndoSteps();
    while (!kinds_.empty() && kinds_.back().first >= steps) kinds_.pop_back();
    // Records the step count together with the kind. After undoing from 5 steps to 3, a new change
    // makes 4: the records for 5 and 4 are dropped and a new one for 4 is added, so the counts
    // keep ascending.
    kinds_.emplace_back(steps, pendingKind_);
  });
  QObject::connect(w, &QPlainTextEdit::cursorPositionChanged, w, [this] {
    if (OnCaretMove) ui::Guarded(this, [this] { OnCaretMove(this); });
  });
  QObject::connect(w, &QPlainTextEdit::textChanged, w, [this] {
    if (OnChange) ui::Guarded(this, [this] { OnChange(this); });
  });
  SetParentFont(false);
  Font().SetName("Courier New");
  Font().SetHeight(-13);
  AttachWidget(w);
  // Set only after AttachWidget, because the handler goes through W(this). The gutter font was
  // chosen earlier, so the next line passes it on once by hand.
  gutterFont_.OnChange = [this] { W(this)->SetGutterFont(ToQFont(gutterFont_)); };
  W(this)->SetGutterFont(ToQFont(gutterFont_));
  SetColor(clWindow);
  SetOptions(eoAutoIndent | eoBackspaceUnindents | eoCursorThroughTabs | eoGroupUndo | eoInsertMode | eoLineNumbers |
             eoCursorBeyondEOL | eoShowCursorWhileReadOnly | eoScrollHint | eoSmartTab | eoTripleClicks |
             eoSyntaxHighlight | eoWantTabs);
  ApplyGeometry();
  SetBounds(0, 0, 200, 150);
}

TSyntaxEdit::~TSyntaxEdit() {
  // Must come first, while widget and bridge are still whole. It takes this editor off the
  // highlighter's list, so the highlighter keeps no pointer to a destroyed editor.
  SetHighlighter(nullptr);
  SyntaxEditWidget* w = W(this);
  w->edit_ = nullptr;
  // The widget outlives the editor a little: its signals must not reach it.
  QObject::disconnect(w->document(), nullptr, w, nullptr);
  QObject::disconnect(w, &QPlainTextEdit::cursorPositionChanged, w, nullptr);
  QObject::disconnect(w, &QPlainTextEdit::textChanged, w, nullptr);
  delete bridge_;
  bridge_ = nullptr;
}

// Called both when the highlighter is destroyed and when another one is set; highlighter_ must not
// be null. Taking the document away from the bridge also removes the formats it had applied.
void TSyntaxEdit::HighlighterGone() {
  auto& list = highlighter_->editors_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  highlighter_ = nullptr;
  bridge_->highlighter = nullptr;
  bridge_->setDocument(nullptr);
}

void TSyntaxEdit::SetHighlighter(TSyntaxHighlighter* highlighter) {
  // Setting the same highlighter again must not enter the editor in its list a second time.
  if (highlighter == highlighter_) return;
  if (highlighter_) HighlighterGone();
  highlighter_ = highlighter;
  bridge_->highlighter = highlighter;
  if (highlighter_) highlighter_->editors_.push_back(this);
  // Passed as if the option had changed, so that the bridge is attached or left off according to
  // the new highlighter. After a swap its document is null, which makes ApplyOptions attach it and
  // highlight everything again.
  ApplyOptions(eoSyntaxHighlight);
}

std::string TSyntaxEdit::GetText() const { return Widget() ? lines_.Text() : std::string(); }

void TSyntaxEdit::ApplyText(const std::string& text) {
  QString q = LinesToQ(text);
  // A final line end closes the last line and does not open another: "a\r\nb\r\n" becomes two
  // lines, not three.
  if (q.endsWith(QChar('\n'))) q.chop(1);
  W(this)->setPlainText(q);
  ClearUndo();
}

void TSyntaxEdit::ApplyFont() {
  TWinControl::ApplyFont();
  // The constructor sets the font before the widget is attached, and ApplyGeometry cannot work
  // without the widget.
  if (Widget()) ApplyGeometry();
}

void TSyntaxEdit::ApplyColor() {
  QPalette pal = Widget()->palette();
  pal.setColor(QPalette::Base, ToQColor(Color()));
  Widget()->setPalette(pal);
  // With the selection hidden, its inactive colour is a copy of the background, so it has to be
  // taken again from the new one.
  ApplyOptions(eoHideSelection);
}

void TSyntaxEdit::ApplyGeometry() {
  SyntaxEditWidget* w = W(this);
  QFont f = ToQFont(Font());
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  f.setKerning(false);
  if (charWidth_ > 0) {
    qreal natural = QFontMetricsF(f).horizontalAdvance(QChar('M'));
    // The difference is added to each character to reach the wanted cell width: with 8 pixels
    // wanted and a natural width of 7.2, that is 0.8.
    f.setLetterSpacing(QFont::AbsoluteSpacing, charWidth_ - natural);
  }
  w->setFont(f);
  w->document()->setDefaultFont(f);
  int cw = charWidth_ > 0 ? charWidth_ : qRound(QFontMetricsF(f).horizontalAdvance(QChar('M')));
  // Makes a tab character as wide as tabWidth_ cells, for example 4 cells of 8 pixels give 32.
  // That is why a change of character width or tab width has to come through here.
  w->setTabStopDistance(static_cast<qreal>(cw) * tabWidth_);
  w->PlaceGutter();
  w->viewport()->update();
}

void TSyntaxEdit::SetCharWidth(int pixels) {
  // At least 1, and ApplyGeometry reads any positive value as a fixed width, so after this call
  // the font's natural width is no longer used.
  charWidth_ = std::max(pixels, 1);
  ApplyGeometry();
}

void TSyntaxEdit::SetRightEdge(int column) {
  // Zero or a negative column turns the line off, as the widget's paintEvent tests for it.
  rightEdge_ = column;
  W(this)->viewport()->update();
}

void TSyntaxEdit::SetGutterWidth(int pixels) {
  gutterWidth_ = std::max(pixels, 0);
  W(this)->PlaceGutter();
}

void TSyntaxEdit::SetTabWidth(int chars) {
  // InsertTab divides by this value, and the tab distance is a multiple of it, so it stays at 1 or
  // more.
  tabWidth_ = std::max(chars, 1);
  ApplyGeometry();
}

void TSyntaxEdit::SetOptions(TSyntaxEditOptions options) {
  // Exclusive or leaves just the bits that differ. The new set is stored before ApplyOptions runs,
  // because that method reads the current values from options_. Setting the same options again
  // raises no notification.
  TSyntaxEditOptions changed = options ^ options_;
  options_ = options;
  ApplyOptions(changed);
  if (changed) SettingChanged();
}

void TSyntaxEdit::ApplyOptions(TSyntaxEditOptions changed) {
  SyntaxEditWidget* w = W(this);
  // Options can be applied before there is a widget; they are then kept in options_ only.
  if (!w) return;
  if (changed & eoInsertMode) w->setOverwriteMode(!(options_ & eoInsertMode));
  if (changed & eoWantTabs) w->setTabChangesFocus(!(options_ & eoWantTabs));
  if (changed & eoLineNumbers) w->GutterWidget()->update();
  if (changed & eoShowControlChars) {
    QTextOption o = w->document()->defaultTextOption();
    QTextOption::Flags flags = o.flags();
    flags.setFlag(QTextOption::ShowTabsAndSpaces, options_ & eoShowControlChars);
    flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, options_ & eoShowControlChars);
    o.setFlags(flags);
    w->document()->setDefaultTextOption(o);
  }
  if (changed & eoHideSelection) {
    QPalette pal = w->palette();
    // Hiding gives the selection of an unfocused editor the colours of ordinary text and
    // background, so it is still there but cannot be seen. Both colours are taken from the active
    // palette.
    QPalette::ColorRole bg = options_ & eoHideSelection ? QPalette::Base : QPalette::Highlight;
    QPalette::ColorRole fg = options_ & eoHideSelection ? QPalette::Text : QPalette::HighlightedText;
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, bg));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, fg));
    w->setPalette(pal);
  }
  // Runs SetReadOnly again just to rebuild the interaction flags. The value stays the same, so no
  // second notification is raised.
  if (changed & eoShowCursorWhileReadOnly && readOnly_) SetReadOnly(true);
  if (changed & eoSyntaxHighlight) {
    bool on = highlighter_ && (options_ & eoSyntaxHighlight);
    // Comparing the documents avoids highlighting everything again when the bridge is already
    // attached.
    if (on && bridge_->document() != w->document()) {
      bridge_->setDocument(w->document());
      bridge_->rehighlight();
    }
    if (!on && bridge_->document()) bridge_->setDocument(nullptr);
  }
}

void TSyntaxEdit::SettingChanged() {
  if (OnSettingChange) ui::Guarded(this, [this] { OnSettingChange(this); });
}

void TSyntaxEdit::SetReadOnly(bool v) {
  bool changed = v != readOnly_;
  readOnly_ = v;
  SyntaxEditWidget* w = W(this);
  // Qt's setReadOnly sets interaction flags of its own, so the editor's choice has to follow it.
  // The keyboard flag is what makes the caret show in read-only text.
  w->setReadOnly(v);
  if (v) {
    Qt::TextInteractionFlags flags = Qt::TextSelectableByMouse;
    if (options_ & eoShowCursorWhileReadOnly) flags |= Qt::TextSelectableByKeyboard;
    w->setTextInteractionFlags(flags);
  }
  if (changed) SettingChanged();
}

bool TSyntaxEdit::Modified() const { return W(this)->document()->isModified(); }
void TSyntaxEdit::SetModified(bool v) { W(this)->document()->setModified(v); }

void TSyntaxEdit::LoadFromFile(const std::string& fileName) {
  lines_.LoadFromFile(fileName);
  // Reached only when loading succeeded, since a failure throws; the old name then stays.
  FileName = fileName;
}

void TSyntaxEdit::SaveToFile(const std::string& fileName) {
  lines_.SaveToFile(fileName);
  // A failed write throws before this line, so the text still counts as modified and its undo
  // steps remain.
  SetModified(false);
  if (!(options_ & eoUndoAfterSave)) ClearUndo();
}

TPoint TSyntaxEdit::CaretXY() const {
  QTextCursor c = W(this)->textCursor();
  // Both parts count from 1, and a tab character counts as one column.
  return {c.positionInBlock() + 1, c.blockNumber() + 1};
}

void TSyntaxEdit::SetCaretXY(TPoint p) {
  QTextDocument* d = W(this)->document();
  QTextBlock b = d->findBlockByNumber(std::clamp(p.Y - 1, 0, d->blockCount() - 1));
  QTextCursor c(b);
  // The block length includes the line end, so length - 1 is the place behind the last character.
  // In "abc" an X of 10 puts the caret at offset 3.
  c.setPosition(b.position() + std::clamp(p.X - 1, 0, b.length() - 1));
  W(this)->setTextCursor(c);
}

int TSyntaxEdit::SelStart() const { return W(this)->textCursor().selectionStart(); }

int TSyntaxEdit::SelLength() const {
  QTextCursor c = W(this)->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TSyntaxEdit::SetSelection(int start, int length) {
  // Qt counts the closing paragraph end as a character, so the last valid caret position is one
  // less.
  int end = W(this)->document()->characterCount() - 1;
  QTextCursor c = W(this)->textCursor();
  c.setPosition(std::clamp(start, 0, end));
  // The caret ends up at start + length with the anchor at start; a negative length therefore
  // selects backwards.
  c.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
  W(this)->setTextCursor(c);
}

std::string TSyntaxEdit::SelText() const {
  QString s = W(this)->textCursor().selectedText();
  // Qt returns line breaks in a selection as U+2029, which is turned into the same line end that
  // Text uses.
  s.replace(QChar(0x2029), QStringLiteral("\r\n"));
  return FromQ(s);
}

void TSyntaxEdit::SetSelText(const std::string& text) {
  pendingKind_ = TUndoKind::ukInsert;
  QTextCursor c = W(this)->textCursor();
  c.insertText(LinesToQ(text));
  W(this)->setTextCursor(c);
}

void TSyntaxEdit::SelectAll() { W(this)->selectAll(); }

void TSyntaxEdit::ClearAll() {
  W(this)->clear();
  ClearUndo();
}

std::string TSyntaxEdit::WordChars() const {
  // An empty string means there is no list; callers then use their own general rule for letters
  // and digits.
  return highlighter_ ? highlighter_->GetWordChars() : std::string();
}

std::string TSyntaxEdit::WordAtCursor() const {
  QTextCursor c = W(this)->textCursor();
  QString line = c.block().text();
  std::string chars = WordChars();
  auto isWord = [&](QChar ch) {
    if (chars.empty()) return ch.isLetterOrNumber() || ch == '_';
    // The list holds single bytes, so a character that converts to several bytes does not count as
    // part of a word.
    std::string b = FromQ(QString(ch));
    return b.size() == 1 && chars.find(b[0]) != std::string::npos;
  };
  // Grows from the caret in both directions, so a caret right behind a word still finds it: in
  // "foo bar" at offset 3 the result is "foo". With no word character on either side the result is
  // empty.
  qsizetype start = c.positionInBlock(), end = start;
  while (start > 0 && isWord(line[start - 1])) --start;
  while (end < line.size() && isWord(line[end])) ++end;
  return FromQ(line.mid(start, end - start));
}

void TSyntaxEdit::CutToClipboard() {
  pendingKind_ = TUndoKind::ukCut;
  W(this)->cut();
}

void TSyntaxEdit::CopyToClipboard() { W(this)->copy(); }

void TSyntaxEdit::PasteFromClipboard() {
  pendingKind_ = TUndoKind::ukPaste;
  W(this)->paste();
}

bool TSyntaxEdit::CanPaste() const { return W(this)->canPaste(); }

bool TSyntaxEdit::CanUndo() const { return W(this)->document()->isUndoAvailable(); }
bool TSyntaxEdit::CanRedo() const { return W(this)->document()->isRedoAvailable(); }
void TSyntaxEdit::Undo() { W(this)->undo(); }
void TSyntaxEdit::Redo() { W(this)->redo(); }

void TSyntaxEdit::ClearUndo() {
  // The records in kinds_ refer to counts in this stack, so the two have to be emptied together.
  W(this)->document()->clearUndoRedoStacks();
  kinds_.clear();
}

TUndoKind TSyntaxEdit::UndoKind() const {
  if (!CanUndo()) return TUndoKind::ukNone;
  int steps = W(this)->document()->availableUndoSteps();
  // The newest record not above the current count belongs to the step that Undo would take back.
  // With records for 1 (typing) and 4 (paste) and one step left after an undo, the answer is
  // typing.
  for (auto it = kinds_.rbegin(); it != kinds_.rend(); ++it)
    if (it->first <= steps) return it->second;
  return TUndoKind::ukTyping;
}

TUndoKind TSyntaxEdit::RedoKind() const {
  if (!CanRedo()) return TUndoKind::ukNone;
  int steps = W(this)->document()->availableUndoSteps();
  // The counterpart of UndoKind: the first record above the current count is the next to be
  // redone. With records for 1 and 4 and a count of 1, that is the one for 4.
  for (const auto& k : kinds_)
    if (k.first > steps) return k.second;
  return TUndoKind::ukTyping;
}

int TSyntaxEdit::SearchReplace(const std::string& search, const std::string& replacement, TSearchOptions options) {
  if (search.empty()) return 0;
  SyntaxEditWidget* w = W(this);
  QTextDocument* doc = w->document();
  bool fold = options & ssoIgnoreNonSpacing;
  bool regex = options & ssoRegExpr;

  QString what = LinesToQ(search);
  if (fold) what = StripMarks(what);
  QString pattern;
  if (regex) {
    pattern = what;
  } else if (options & ssoSpaceCompress) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // Splitting at runs of blanks and joining with a pattern for such runs lets "a  b" match "a b"
    // as well as "a", tab, "b". The parts are escaped so that their characters stand for
    // themselves.
    QStringList parts = what.split(blanks);
    for (QString& p : parts) p = QRegularExpression::escape(p);
    pattern = parts.join(QStringLiteral("[ \\t]+"));
  } else {
    pattern = QRegularExpression::escape(what);
  }
  if (options & ssoWholeWord) {
    std::string chars = WordChars();
    QString word = QStringLiteral("\\w");
    if (!chars.empty()) word = QStringLiteral("[") + QRegularExpression::escape(ToQ(chars)) + QStringLiteral("]");
    // The lookarounds demand that no word character touches the match, without making neighbours
    // part of it. The inner group holds an alternation such as "a|b" together, and as it does not
    // capture, the group numbers stay unchanged.
    pattern = QStringLiteral("(?<!") + word + QStringLiteral(")(?:") + pattern + QStringLiteral(")(?!") + word + QStringLiteral(")");
  }
  // The multiline option lets ^ and $ match at each line instead of just at the ends of the whole
  // text.
  QRegularExpression::PatternOptions po = QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
  if (!(options & ssoMatchCase)) po |= QRegularExpression::CaseInsensitiveOption;
  QRegularExpression re(pattern, po);
  if (!re.isValid())
    throw Exception(rtl::Utf8ToCp1250("Chybný regulární výraz (") + FromQ(re.errorString()) + ").");

  // A snapshot with one character per document position, line breaks included, so its indexes
  // serve as cursor positions until the first replacement.
  QString all = doc->toPlainText();
  Haystack hay(all, fold);

  // The scope and the place the search starts from.
  QTextCursor cur = w->textCursor();
  int scopeStart = 0, scopeEnd = static_cast<int>(all.size());
  // When nothing is selected, the option has no effect and the whole text is searched.
  if ((options & ssoSelectedOnly) && cur.hasSelection()) {
    scopeStart = cur.selectionStart();
    scopeEnd = cur.selectionEnd();
  }
  bool backward = options & ssoBackwards;
  int origin;
  if (options & ssoEntireScope) origin = backward ? scopeEnd : scopeStart;
  else origin = std::clamp(backward ? cur.selectionStart() : cur.selectionEnd(), scopeStart, scopeEnd);

  struct Found {
    int start, end;
    std::vector<QString> groups;
  };
  std::vector<Found> found;
  int hs = hay.From(scopeStart), he = hay.From(scopeEnd), ho = hay.From(origin);
  // The text is cut at the end of the scope, so no match can run beyond it. The part before the
  // scope stays in and the search merely starts at hs, so the whole-word test can still see the
  // character to the left.
  QString subject = hay.text.left(he);
  auto it = re.globalMatch(subject, hs);
  while (it.hasNext()) {
    QRegularExpressionMatch m = it.next();
    // An expression such as "x*" also matches nothing at all; such a match has nothing to select
    // or replace.
    if (m.capturedLength() == 0) continue;
    int s = static_cast<int>(m.capturedStart()), e = static_cast<int>(m.capturedEnd());
    // Going backwards, a match must end at or before the start place; going forwards, it must
    // begin at or after it.
    if (backward ? e > ho : s < ho) continue;
    // Turns the match back into document positions. The end is the position of the next kept
    // character, so marks dropped behind the last matched letter belong to the match.
    Found f{hay.at[static_cast<size_t>(s)], hay.at[static_cast<size_t>(e)], {}};
    if (regex && (options & ssoReplace))
      for (int g = 0; g <= re.captureCount(); ++g) {
        // A group that took no part still gets an empty entry, so that the indexes match the group
        // numbers Expand uses.
        if (m.capturedStart(g) < 0) {
          f.groups.emplace_back();
          continue;
        }
        int gs = hay.at[static_cast<size_t>(m.capturedStart(g))], ge = hay.at[static_cast<size_t>(m.capturedEnd(g))];
        // Taken from the original text and not from the searched one, so a group keeps its
        // accents.
        f.groups.push_back(all.mid(gs, ge - gs));
      }
    found.push_back(std::move(f));
  }
  // The matches were collected from top to bottom; reversed, the one nearest to the start place
  // comes first.
  if (backward) std::reverse(found.begin(), found.end());
  if (found.empty()) return 0;

  auto select = [&](int start, int end) {
    QTextCursor c(doc);
    c.setPosition(backward ? end : start);
    c.setPosition(backward ? start : end, QTextCursor::KeepAnchor);
    w->setTextCursor(c);
    w->ensureCursorVisible();
  };
  // A plain search selects the nearest match and leaves the text unchanged.
  if (!(options & ssoReplace)) {
    select(found.front().start, found.front().end);
    return 1;
  }

  QString plain = LinesToQ(replacement);
  bool all_ = options & ssoReplaceAll;
  bool prompt = (options & ssoPrompt) && OnReplaceText;
  bool firstEdit = true;
  int delta = 0, count = 0;
  for (const Found& f : found) {
    // The matches hold positions from before any edit; delta moves them to where they are now.
    int start = f.start + delta, end = f.end + delta;
    ++count;
    QString with = regex ? Expand(plain, f.groups) : plain;
    TReplaceAction action = TReplaceAction::raReplace;
    if (prompt) {
      select(start, end);
      QTextBlock b = doc->findBlock(start);
      // Read from the snapshot, so it takes the match's first positions and not the shifted ones.
      std::string text = FromQ(all.mid(f.start, f.end - f.start));
      std::string rep = FromQ(with);
      OnReplaceText(this, text, rep, b.blockNumber() + 1, start - b.position() + 1, action);
    }
    if (action == TReplaceAction::raCancel) break;
    if (action != TReplaceAction::raSkip) {
      if (action == TReplaceAction::raReplaceAll) {
        // This one and every further one, without asking again.
        prompt = false;
        all_ = true;
      }
      pendingKind_ = TUndoKind::ukReplace;
      QTextCursor c(doc);
      // Later replacements join the first one's edit block, so a whole run is undone in one go.
      // The flag follows the first edit and not the first match, because skipped matches open no
      // block.
      if (firstEdit) c.beginEditBlock();
      else c.joinPreviousEditBlock();
      firstEdit = false;
      c.setPosition(start);
      c.setPosition(end, QTextCursor::KeepAnchor);
      c.insertText(with);
      c.endEditBlock();
      // Replacing "ab" by "abcd" at position 0 makes delta 2, so a match found at 5 is handled at
      // 7. Backwards, the remaining matches lie before the edit and do not move.
      if (!backward) delta += static_cast<int>(with.size()) - (f.end - f.start);
      QTextCursor after(doc);
      // Leaves the caret on the far side of the new text in the search direction, so a following
      // search does not look inside the replacement.
      after.setPosition(backward ? start : start + static_cast<int>(with.size()));
      w->setTextCursor(after);
    } else {
      QTextCursor after(doc);
      after.setPosition(backward ? start : end);
      w->setTextCursor(after);
    }
    // Without replace-all, one match is dealt with per call, even when it was skipped.
    if (!all_) break;
  }
  w->ensureCursorVisible();
  return count;
}

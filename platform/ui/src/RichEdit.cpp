// The rich-text pane's paragraph and character attributes, and its files:
// .txt as plain text, everything else as RTF through the document form of
// ui/RichText.h.
#include <QFont>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "QtBridge.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "ui/RichText.h"
#include "ui/StdCtrls.h"

using ui::detail::FromQ;
using ui::detail::ToQ;
using ui::detail::ToQFont;

const TClassInfo& TRichEdit::StaticClass() {
  return rtl::PlainClassInfo<TRichEdit>("TRichEdit", TCustomMemo::StaticClass(), "ComCtrls");
}

namespace {

// The values the files hold, kept beside Qt's own so that they come back
// exactly: Qt lays paragraphs out in pixels.
constexpr int kRichFontName = QTextFormat::UserProperty + 1;
constexpr int kRichCharset = QTextFormat::UserProperty + 2;
constexpr int kRichFirstIndent = QTextFormat::UserProperty + 10;
constexpr int kRichLeftIndent = QTextFormat::UserProperty + 11;
constexpr int kRichTabs = QTextFormat::UserProperty + 12;

// The cast is unchecked: it holds only for a control whose widget really is a QTextEdit.
QTextEdit* RichOf(const TControl* c) { return static_cast<QTextEdit*>(c->Widget()); }

// Points to the pixels of the screen's 96 per inch.
qreal RichPixels(int points) { return points * 96.0 / 72.0; }

// The margin places the wrapped lines and the negative text indent pulls the first line back to
// firstIndent. With firstIndent 10 and leftIndent 18 points, the margin is 28 points (37.3 pixels)
// and the indent -24 pixels, so the first line starts at 13.3 pixels, which is 10 points.
QTextBlockFormat RichBlockFormat(const ui::rtf::ParaFormat& pf) {
  QTextBlockFormat f;
  f.setLeftMargin(RichPixels(pf.firstIndent + pf.leftIndent));
  f.setTextIndent(-RichPixels(pf.leftIndent));
  QList<QTextOption::Tab> tabs;
  QVariantList stored;
  for (int t : pf.tabs) {
    tabs.append(QTextOption::Tab(RichPixels(t), QTextOption::LeftTab));
    stored.append(t);
  }
  f.setTabPositions(tabs);
  f.setProperty(kRichFirstIndent, pf.firstIndent);
  f.setProperty(kRichLeftIndent, pf.leftIndent);
  f.setProperty(kRichTabs, stored);
  return f;
}

// Reads only the kept properties, never Qt's pixel values, so no rounding creeps in. A block that
// lacks them yields zero indents and no stops.
ui::rtf::ParaFormat RichParaFormat(const QTextBlockFormat& f) {
  ui::rtf::ParaFormat pf;
  pf.firstIndent = f.intProperty(kRichFirstIndent);
  pf.leftIndent = f.intProperty(kRichLeftIndent);
  for (const QVariant& v : f.property(kRichTabs).toList()) pf.tabs.push_back(v.toInt());
  return pf;
}

QTextCharFormat RichCharFormat(const ui::rtf::CharFormat& cf) {
  QTextCharFormat f;
  TFont font;
  font.SetName(cf.font);
  // Qt gets the family that ToQFont picks for the name, while the name as written is kept in
  // kRichFontName for saving.
  f.setFontFamilies(QStringList{ToQFont(font).family()});
  f.setFontPointSize(cf.halfPoints / 2.0);
  f.setFontWeight(cf.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(cf.italic);
  f.setFontUnderline(cf.underline);
  f.setForeground(ui::detail::ToQColor(cf.color));
  f.setProperty(kRichFontName, ToQ(cf.font));
  f.setProperty(kRichCharset, static_cast<int>(cf.charset));
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------
// Attributes

std::string TTextAttributes::Name() const { return name_.empty() ? owner_.Font().Name() : name_; }
// Each setter stores its value and then has the owner reapply the whole set of attributes. An
// empty name means unset, so the control's own font name applies again.
void TTextAttributes::SetName(const std::string& name) {
  name_ = name;
  owner_.ApplySelAttributes();
}
// A negative charset_ marks it as unset, which is why the field is wider than the byte returned;
// Style uses the same convention.
uint8_t TTextAttributes::Charset() const { return charset_ < 0 ? owner_.Font().Charset() : static_cast<uint8_t>(charset_); }
void TTextAttributes::SetCharset(uint8_t charset) {
  charset_ = charset;
  owner_.ApplySelAttributes();
}
int TTextAttributes::Size() const { return size_ > 0 ? size_ : owner_.Font().Size(); }
void TTextAttributes::SetSize(int points) {
  // The upper bound keeps the doubled size within 3276 half-points, the limit the RTF reader also
  // puts on \fs.
  size_ = std::clamp(points, 1, 1638);
  owner_.ApplySelAttributes();
}
TFontStyles TTextAttributes::Style() const { return style_ < 0 ? owner_.Font().Style() : static_cast<TFontStyles>(style_); }
void TTextAttributes::SetStyle(TFontStyles style) {
  style_ = style;
  owner_.ApplySelAttributes();
}

// Shrinking drops the last stops, growing adds stops at 0, and a count outside 0 to MaxTabStops is
// bounded without an error.
void TParaAttributes::SetTabCount(int count) { tabs_.resize(static_cast<size_t>(std::clamp(count, 0, MaxTabStops)), 0); }

int TParaAttributes::Tab(int index) const {
  if (index < 0 || index >= TabCount()) throw EListError(rtl::ListIndexText(index));
  return tabs_[static_cast<size_t>(index)];
}

// This only stores the stop: unlike the character setters, it does not touch text already in the
// pane.
void TParaAttributes::SetTab(int index, int points) {
  if (index < 0 || index >= TabCount()) throw EListError(rtl::ListIndexText(index));
  tabs_[static_cast<size_t>(index)] = points;
}

// ---------------------------------------------------------------------------
// The pane

TRichEdit::TRichEdit(TComponent* owner) : TCustomMemo(owner, true) {}
TRichEdit::~TRichEdit() = default;

namespace {

// The character format of the pane's attributes for text added next (the
// colour stays that of the selection).
QTextCharFormat RichSelFormat(TTextAttributes& a) {
  ui::rtf::CharFormat cf;
  cf.font = a.Name();
  cf.charset = a.Charset();
  cf.halfPoints = a.Size() * 2;
  cf.bold = (a.Style() & fsBold) != 0;
  cf.italic = (a.Style() & fsItalic) != 0;
  cf.underline = (a.Style() & fsUnderline) != 0;
  QTextCharFormat f = RichCharFormat(cf);
  // The CharFormat above never had its colour set from the attributes; without this, merging the
  // format would overwrite the text's colour.
  f.clearForeground();
  return f;
}

}  // namespace

// Merging changes the selected text as well as the format for typing, and leaves properties that
// RichSelFormat does not set as they were.
void TRichEdit::ApplySelAttributes() { RichOf(this)->mergeCurrentCharFormat(RichSelFormat(selAttributes_)); }

// Gives the line at a block number the pane's current attributes: the paragraph format is replaced
// outright, while the character format is merged over the whole line. A number without a block is
// ignored.
void TRichEdit::LineAdded(int index) {
  QTextBlock block = RichOf(this)->document()->findBlockByNumber(index);
  if (!block.isValid()) return;
  QTextCursor c(block);
  c.setBlockFormat(RichBlockFormat({paragraph_.FirstIndent(), paragraph_.LeftIndent(), paragraph_.Tabs()}));
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.mergeCharFormat(RichSelFormat(selAttributes_));
}

// Walks blocks and fragments and turns them into paragraphs and runs. A property the text does not
// carry falls back to the control's font, so plain typed text is still saved with a full format.
// An empty block becomes a paragraph without runs.
ui::rtf::Document TRichEdit::RichDocument() const {
  ui::rtf::Document doc;
  const TFont& font = Font();
  for (QTextBlock b = RichOf(this)->document()->begin(); b.isValid(); b = b.next()) {
    ui::rtf::Paragraph para;
    para.format = RichParaFormat(b.blockFormat());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      QTextFragment frag = it.fragment();
      QTextCharFormat f = frag.charFormat();
      ui::rtf::CharFormat cf;
      cf.font = f.hasProperty(kRichFontName) ? FromQ(f.stringProperty(kRichFontName)) : font.Name();
      cf.charset = static_cast<uint8_t>(f.hasProperty(kRichCharset) ? f.intProperty(kRichCharset) : font.Charset());
      // Rounding to half-points keeps sizes such as 10.5, which becomes 21.
      cf.halfPoints = f.fontPointSize() > 0 ? static_cast<int>(std::lround(f.fontPointSize() * 2)) : font.Size() * 2;
      cf.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : (font.Style() & fsBold) != 0;
      cf.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : (font.Style() & fsItalic) != 0;
      cf.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) ? f.fontUnderline() : (font.Style() & fsUnderline) != 0;
      QColor c = f.foreground().color();
      // Red goes in the low byte and blue in the third, so pure blue is 0xFF0000. A fragment
      // without a foreground gives Qt's default black, 0.
      cf.color = c.red() | (c.green() << 8) | (c.blue() << 16);
      std::string text = FromQ(frag.text());
      // Qt may split fragments over properties that CharFormat does not hold; neighbours that
      // compare equal here are joined into one run.
      if (!para.runs.empty() && para.runs.back().format == cf) para.runs.back().text += text;
      else para.runs.push_back({std::move(text), cf});
    }
    doc.paragraphs.push_back(std::move(para));
  }
  return doc;
}

namespace {

bool RichIsTxt(const std::string& fileName) { return rtl::SameText(rtl::ExtractFileExt(fileName), ".txt"); }

}  // namespace

void TRichEdit::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  std::string refusal;
  // Reading comes before any change to the pane, so a failed load throws and leaves the current
  // text in place.
  if (!rtl::ReadFileBytes(fileName, bytes, rtl::kChosenFileBound, &refusal))
    throw Exception(!refusal.empty() ? refusal : rtl::FileNotReadText(fileName));
  QTextEdit* e = RichOf(this);
  // The content must start with the RTF signature as well: a file with another extension but no
  // such start loads as plain text. Searching back from position 0 tests the prefix alone.
  if (PlainText || RichIsTxt(fileName) || bytes.rfind("{\\rtf", 0) != 0) {
    SetText(bytes);
  } else {
    ui::rtf::CharFormat defaults;
    defaults.font = Font().Name();
    defaults.charset = Font().Charset();
    defaults.halfPoints = Font().Size() * 2;
    ui::rtf::Document doc = ui::rtf::ReadRtf(bytes, defaults);
    e->clear();
    QTextCursor cursor(e->document());
    for (size_t i = 0; i < doc.paragraphs.size(); ++i) {
      const ui::rtf::Paragraph& para = doc.paragraphs[i];
      // A cleared document still has one empty block, so the first paragraph reformats it;
      // inserting a block there would leave a blank line on top.
      if (i == 0) cursor.setBlockFormat(RichBlockFormat(para.format));
      else cursor.insertBlock(RichBlockFormat(para.format));
      for (const ui::rtf::Run& run : para.runs) {
        cursor.insertText(ToQ(run.text), RichCharFormat(run.format));
      }
    }
  }
  // Filling the pane marks the document as modified, so the flag is cleared last.
  e->document()->setModified(false);
}

void TRichEdit::SaveToFile(const std::string& fileName) const {
  // The choice follows the pane's mode and the extension alone, so a .txt name drops all
  // formatting.
  std::string bytes = PlainText || RichIsTxt(fileName) ? GetText() : ui::rtf::WriteRtf(RichDocument());
  if (!rtl::WriteFileBytes(fileName, bytes)) throw Exception(rtl::FileNotWrittenText(fileName));
}

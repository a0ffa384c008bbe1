/*
 * Lays out a banded report on pages in memory and then draws those pages on a printer or hands
 * them to a preview handler. TQuickRep::Prepare runs a PageFiller over the data set. For each row
 * it closes and opens groups, makes room, lets the expressions count the row and prints the detail
 * bands. The finished bands hold plain texts and positions in screen-resolution units, so DrawPage
 * needs neither the data set nor the controls. Expression totals are state shared by the whole
 * run, so the order of resetting, counting and printing decides which rows a sum covers.
 */
#include "print/Report.h"

#include <algorithm>
#include <cmath>

#include "ReportExpression.h"
#include "db/DataSet.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/FontMap.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

using print::report::Row;

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Rounds to the nearest unit; 25.4 mm gives exactly kScreenPixelsPerInch units.
int MillimetresToUnits(double mm) {
  return static_cast<int>(std::lround(mm * rtl::kScreenPixelsPerInch / kMillimetresPerInch));
}

// Layout units of a length measured at the PDF's resolution, rounded up, so
// that what fits by the measure fits on the printed page.
int PdfToUnits(int pixels) {
  // Adding the divisor less one makes the integer division round up: 0 stays 0, while a single PDF
  // pixel already takes a whole unit. This holds for lengths that are not negative.
  return (pixels * rtl::kScreenPixelsPerInch + TPrinter::kPdfPixelsPerInch - 1) / TPrinter::kPdfPixelsPerInch;
}

// A number of the data set or an expression in the control's display format.
std::string FormatNumber(double v, const std::string& mask) {
  // NaN and infinity print as an empty text.
  if (!std::isfinite(v)) return {};
  return mask.empty() ? rtl::FloatToStr(v) : rtl::FormatFloat(mask, v);
}

}  // namespace

const std::vector<std::string>& rtl::EnumNames<TQRBandType>::Names() {
  static const std::vector<std::string> names{"rbTitle",       "rbPageHeader",  "rbColumnHeader", "rbDetail",
                                              "rbGroupHeader", "rbGroupFooter", "rbSummary",      "rbPageFooter"};
  return names;
}

const std::vector<std::string>& rtl::EnumNames<TAlignment>::Names() {
  static const std::vector<std::string> names{"taLeftJustify", "taRightJustify", "taCenter"};
  return names;
}

// ---------------------------------------------------------------------------
// Controls

const TClassInfo& TQRControl::StaticClass() {
  // Built on the first call and kept for the life of the program. Asking the parent class for its
  // StaticClass here also makes sure that the parent's information exists first.
  static const TClassInfo info = rtl::ClassBuilder<TQRControl>("TQRControl", &TObject::StaticClass(), "QuickRpt")
                                     .field("Name", &TQRControl::Name)
                                     .field("Left", &TQRControl::Left)
                                     .field("Top", &TQRControl::Top)
                                     .field("Width", &TQRControl::Width)
                                     .field("Height", &TQRControl::Height)
                                     .field("Alignment", &TQRControl::Alignment)
                                     .field("Enabled", &TQRControl::Enabled);
  return info;
}

TQRControl::TQRControl() {
  Font.SetName("Arial");
  Font.SetSize(10);
  Font.SetColor(clBlack);
}

TQRControl::~TQRControl() = default;

const TClassInfo& TQRLabel::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TQRLabel>("TQRLabel", &TQRControl::StaticClass(), "QRCtrls")
                                     .field("Caption", &TQRLabel::Caption);
  return info;
}

const TClassInfo& TQRDBText::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TQRDBText>("TQRDBText", &TQRControl::StaticClass(), "QRCtrls")
                                     .field("DataSet", &TQRDBText::DataSet)
                                     .field("DataField", &TQRDBText::DataField)
                                     .field("Mask", &TQRDBText::Mask)
                                     .field("WordWrap", &TQRDBText::WordWrap);
  return info;
}

// Gives the field's own display text, and formats the value itself only when it is a number and a
// mask is set. An unknown field, a null value and a closed foreign data set all print as blank.
std::string TQRDBText::PrintText(const Row& row) {
  // The row is the layout's data set's; a data text bound to another data
  // set reads that set's current row.
  Row own;
  const Row* from = &row;
  if (DataSet && DataSet != row.dataSet) {
    if (!DataSet->Active()) return {};
    // The copy has to live in `own`, outside this block, because `from` points at it until the end
    // of the method.
    own = Row::Current(*DataSet);
    from = &own;
  }
  int i = from->IndexOf(DataField);
  if (i < 0) return {};
  const db::Value& v = from->values[size_t(i)];
  if (v.IsNull()) return {};
  if (v.IsNumber() && !Mask.empty()) return FormatNumber(v.AsFloat(), Mask);
  return from->texts[size_t(i)];
}

const TClassInfo& TQRExpr::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TQRExpr>("TQRExpr", &TQRControl::StaticClass(), "QRCtrls")
                                     .field("Expression", &TQRExpr::Expression)
                                     .field("Mask", &TQRExpr::Mask)
                                     .field("ResetAfterPrint", &TQRExpr::ResetAfterPrint);
  return info;
}

TQRExpr::TQRExpr() = default;
TQRExpr::~TQRExpr() = default;

// Parses on first use and again whenever Expression has been changed since. A new parse starts
// with zero totals and invalidates references returned earlier. A wrong expression throws from
// here.
print::report::Expression& TQRExpr::Parsed() {
  if (!parsed_ || parsed_->Text() != Expression)
    parsed_ = std::make_unique<print::report::Expression>(Expression);
  return *parsed_;
}

void TQRExpr::Accumulate(const Row& row) { Parsed().Accumulate(row); }

void TQRExpr::Reset() { Parsed().Reset(); }

// Empty and undefined results both print as blank. With ResetAfterPrint the call changes the
// totals, so the layout must ask for the text once for each printed band.
std::string TQRExpr::PrintText(const Row& row) {
  print::report::Value v = Parsed().Evaluate(row);
  std::string text;
  if (v.kind == print::report::Value::Kind::Number) text = FormatNumber(v.number, Mask);
  else if (v.kind == print::report::Value::Kind::Text) text = v.text;
  // The reset comes after the text is taken. A sum over 2 and 5 prints 7 and then starts again
  // from 0 for the next group or page.
  if (ResetAfterPrint) Reset();
  return text;
}

// ---------------------------------------------------------------------------
// Bands

const TClassInfo& TQRBand::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TQRBand>("TQRBand", &TObject::StaticClass(), "QuickRpt")
                                     .field("Name", &TQRBand::Name)
                                     .field("BandType", &TQRBand::BandType)
                                     .field("Height", &TQRBand::Height)
                                     .field("Enabled", &TQRBand::Enabled);
  return info;
}

TQRBand::TQRBand() = default;
TQRBand::~TQRBand() = default;

void TQRBand::AddControl(std::unique_ptr<TQRControl> control) {
  // Set before the move, since `control` is null afterwards.
  control->band_ = this;
  controls_.push_back(std::move(control));
}

const TClassInfo& TQRGroup::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TQRGroup>("TQRGroup", &TQRBand::StaticClass(), "QRCtrls")
                                     .field("Expression", &TQRGroup::Expression)
                                     .field("FooterBand", &TQRGroup::FooterBand);
  return info;
}

// Matches what AddBand sets, so a group made on its own is also found among the group headers.
TQRGroup::TQRGroup() { BandType = rbGroupHeader; }
TQRGroup::~TQRGroup() = default;

// Works as TQRExpr::Parsed does: parsed on demand, parsed again after the text changes, and
// throwing on a wrong expression.
print::report::Expression& TQRGroup::Parsed() {
  if (!parsed_ || parsed_->Text() != Expression)
    parsed_ = std::make_unique<print::report::Expression>(Expression);
  return *parsed_;
}

// ---------------------------------------------------------------------------
// Prepared pages

std::string TQRPrintedBand::Text(std::string_view control) const {
  // The first control whose name matches without regard to case wins. No match gives an empty
  // text, which looks the same as a control that printed nothing.
  for (const auto& c : Controls)
    if (rtl::AnsiSameText(c.Name, control)) return c.Text;
  return {};
}

// Reads the band from left to right. The sort is stable, so controls with the same Left keep their
// order in the band: Lefts of 50, 10 and 50 give the second text, then the first, then the third.
std::vector<std::string> TQRPrintedBand::Texts() const {
  std::vector<const TQRPrintedControl*> order;
  for (const auto& c : Controls) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->Left < b->Left; });
  std::vector<std::string> texts;
  for (auto* c : order) texts.push_back(c->Text);
  return texts;
}

// The pointers lead into Bands and stop being valid when that list changes.
std::vector<const TQRPrintedBand*> TQRPage::BandsOf(TQRBandType type) const {
  std::vector<const TQRPrintedBand*> out;
  for (const auto& b : Bands)
    if (b.BandType == type) out.push_back(&b);
  return out;
}

// ---------------------------------------------------------------------------
// The layout

namespace {

// Lays the bands of one layout out on pages.
class PageFiller {
 public:
  // Collects groups in band order, which makes the first one the outermost. Expressions are taken
  // from every band, including disabled ones, because they count rows whether or not their band
  // prints.
  PageFiller(TQuickRep& report, std::vector<TQRPage>& pages) : report_(report), pages_(pages) {
    for (int i = 0; i < report.BandCount(); ++i) {
      TQRBand& b = report.Bands(i);
      if (auto* g = dynamic_cast<TQRGroup*>(&b)) groups_.push_back(g);
      for (int c = 0; c < b.ControlCount(); ++c)
        if (auto* e = dynamic_cast<TQRExpr*>(&b.Controls(c))) exprs_.push_back(e);
    }
    // The footer's height is fixed up front, so that Room can keep that strip free on each page.
    for (const TQRBand* f : Of(rbPageFooter))
      if (Prints(*f)) footerHeight_ += f->Height;
    top_ = MillimetresToUnits(report.TopMargin);
    left_ = MillimetresToUnits(report.LeftMargin);
    bottom_ = report.PageHeight() - MillimetresToUnits(report.BottomMargin);
    // Measuring at the PDF's resolution makes line breaks independent of the screen or the printer
    // in use.
    measure_.SetMetrics(0, 0, TPrinter::kPdfPixelsPerInch);
  }

  // Moves the data set through its rows and fills the pages. Groups that end are closed with the
  // previous row, before the new row is counted, so their footers sum their own rows only.
  void Run(db::TDataSet* data) {
    // Expressions are parsed before anything prints, so that a wrong one
    // stops the report at once.
    for (TQRExpr* e : exprs_) e->Reset();
    for (TQRGroup* g : groups_) g->Parsed();
    bool rows = data && !data->IsEmpty();
    // Leaving before StartPage keeps the page list empty, which is how Print recognises an empty
    // report.
    if (!rows && !report_.PrintIfEmpty) return;
    StartPage();
    Row last;
    if (rows) {
      std::vector<print::report::Value> current(groups_.size());
      bool first = true;
      for (data->First(); !data->Eof(); data->Next()) {
        Row row = Row::Current(*data);
        // The number of groups stands for "nothing changed"; otherwise this becomes the index of
        // the outermost group whose value differs.
        size_t changed = groups_.size();
        for (size_t g = 0; g < groups_.size(); ++g) {
          print::report::Value v = groups_[g]->Parsed().Evaluate(row);
          if ((first || !(v == current[g])) && changed == groups_.size()) changed = g;
          // Every group's value is stored, even after a change was found, because the next row is
          // compared with this one at all levels.
          current[g] = std::move(v);
        }
        if (first) changed = 0;
        // Closes from the innermost group outwards. With three groups and a change in the second,
        // `changed` is 1: the footers of groups 2 and 1 print here, then the headers of 1 and 2
        // below, and group 0 stays open.
        if (!first)
          for (size_t g = groups_.size(); g-- > changed;) Footer(*groups_[g], last);
        // Headers print before the row is counted, so a sum in a header does not include the row
        // that opens the group.
        for (size_t g = changed; g < groups_.size(); ++g) PrintBand(*groups_[g], row);
        // The page of the detail lines is settled before the row counts, so
        // that each page footer sums the rows of its own page.
        int detail = 0;
        for (TQRBand* b : Of(rbDetail))
          if (Prints(*b)) detail += b->Height + Growth(*b, row);
        // Asks for all detail bands of the row at once, so they stay together on one page whenever
        // they fit on it.
        if (detail > 0) Room(detail);
        // Counts the row exactly once, after the page is settled and before the detail prints, so
        // a running total in the detail includes its own row.
        for (TQRExpr* e : exprs_) e->Accumulate(row);
        for (TQRBand* b : Of(rbDetail)) PrintBand(*b, row);
        // The row may be moved only here, after its last use. It becomes the row that the next
        // footers print from.
        last = std::move(row);
        first = false;
      }
      // No further change of value will close the groups still open after the last row, so they
      // are closed here, innermost first.
      for (size_t g = groups_.size(); g-- > 0;) Footer(*groups_[g], last);
    }
    // Without rows `last` is an empty row, and fields in the summary's expressions evaluate as
    // empty.
    for (TQRBand* b : Of(rbSummary)) PrintBand(*b, last);
    EndPage(true, last);
  }

 private:
  // Keeps the order of the report's bands and includes disabled ones; callers filter with Prints.
  std::vector<TQRBand*> Of(TQRBandType type) const {
    std::vector<TQRBand*> out;
    for (int i = 0; i < report_.BandCount(); ++i)
      if (report_.Bands(i).BandType == type) out.push_back(&report_.Bands(i));
    return out;
  }
  static bool Prints(const TQRBand& b) { return b.Enabled && b.Height > 0; }

  // How much the band's wrapped data texts make it taller for the row (a data
  // text depends on the row only, so it may be read before the row counts).
  int Growth(TQRBand& band, const Row& row) {
    // Starts at 0, so a short text never shrinks the band. A text of three lines of 16 units in a
    // control 17 high gives 48 - 17 = 31. The result must agree with the growth in Printed, or
    // Room would be asked for the wrong height.
    int grown = 0;
    for (int i = 0; i < band.ControlCount(); ++i) {
      auto* t = dynamic_cast<TQRDBText*>(&band.Controls(i));
      if (!t || !t->Enabled || !t->WordWrap) continue;
      std::string text = t->PrintText(row);
      if (text.empty()) continue;
      int height = int(Wrap(text, t->Font, t->Width).size()) * LineHeight(t->Font);
      grown = std::max(grown, height - t->Height);
    }
    return grown;
  }

  void Footer(TQRGroup& group, const Row& row) {
    if (group.FooterBand) PrintBand(*group.FooterBand, row);
  }

  // Adds a page and prints its top bands: page header, title on the first page, then column
  // headers. They go through Place, which does not check for room.
  void StartPage() {
    TQRPage page;
    page.Number = int(pages_.size()) + 1;
    page.Width = report_.PageWidth();
    page.Height = report_.PageHeight();
    pages_.push_back(std::move(page));
    y_ = top_;
    Row none;
    // page_ still counts the pages before this one, so 0 means the first page. It must not be
    // raised until both tests are done.
    if (page_ > 0 || (report_.Options & FirstPageHeader))
      for (TQRBand* b : Of(rbPageHeader)) Place(*b, none, y_);
    if (page_ == 0)
      for (TQRBand* b : Of(rbTitle)) Place(*b, none, y_);
    for (TQRBand* b : Of(rbColumnHeader)) Place(*b, lastRow_, y_);
    ++page_;
    // Page bands do not count. Zero tells Room that the page has no band from PrintBand yet.
    bandsOnPage_ = 0;
  }

  // Sets the footer bands at the foot of the page however far the page was filled. The local y
  // leaves y_ untouched.
  void EndPage(bool last, const Row& row) {
    if (last && !(report_.Options & LastPageFooter)) return;
    int y = bottom_ - footerHeight_;
    for (TQRBand* b : Of(rbPageFooter)) Place(*b, row, y);
  }

  // Starts a new page when a band of the height does not fit above the page footer.
  void Room(int height) {
    // A band that ends exactly at the footer still fits. With bottom_ 1000 and a footer of 50, a
    // band of 50 at y 900 stays, and one of 51 goes to a new page.
    if (y_ + height <= bottom_ - footerHeight_) return;
    // A band taller than an empty page stays on the page it starts.
    if (bandsOnPage_ == 0) return;
    // The old page must be closed first, because Put adds to the last page in the list. Its footer
    // gets the last row printed there, not the row that is about to print.
    EndPage(false, lastRow_);
    StartPage();
  }

  // Takes the texts first, since only then is the band's final height known, and asks for room
  // before placing it.
  void PrintBand(TQRBand& band, const Row& row) {
    if (!Prints(band)) return;
    TQRPrintedBand printed = Printed(band, row);
    Room(printed.Height);
    Put(std::move(printed), y_);
    ++bandsOnPage_;
    // Kept as a copy for the footer of this page and the column headers of the next one.
    lastRow_ = row;
  }

  // Puts the band at y (moving y below it) on the current page.
  void Place(TQRBand& band, const Row& row, int& y) {
    // Must not call Room: StartPage and EndPage use this method while Room itself may be running.
    if (!Prints(band)) return;
    Put(Printed(band, row), y);
  }

  // The band's texts for the row, placed as if the band stood at the top of
  // the page; wrapped data texts make it taller.
  TQRPrintedBand Printed(TQRBand& band, const Row& row) {
    TQRPrintedBand printed;
    printed.Name = band.Name;
    printed.BandType = band.BandType;
    printed.Height = band.Height;
    int grown = 0;
    for (int i = 0; i < band.ControlCount(); ++i) {
      TQRControl& c = band.Controls(i);
      if (!c.Enabled) continue;
      TQRPrintedControl pc;
      pc.Name = c.Name;
      // The only place where an expression's text is taken for printing, because PrintText may
      // clear its totals.
      pc.Text = c.PrintText(row);
      // The left margin is added here. Top stays relative to the band until Put adds the band's
      // position.
      pc.Left = left_ + c.Left;
      pc.Top = c.Top;
      pc.Width = c.Width;
      pc.Height = c.Height;
      pc.Alignment = c.Alignment;
      pc.Font = c.Font;
      if (auto* t = dynamic_cast<TQRDBText*>(&c); t && t->WordWrap && !pc.Text.empty()) {
        pc.Lines = Wrap(pc.Text, pc.Font, pc.Width);
        pc.Height = std::max(c.Height, int(pc.Lines.size()) * LineHeight(pc.Font));
        // The band grows by its most grown control, not by the sum: growths of 16 and 32 make it
        // 32 taller. Other controls keep their place and height.
        grown = std::max(grown, pc.Height - c.Height);
      }
      printed.Controls.push_back(std::move(pc));
    }
    printed.Height += grown;
    return printed;
  }

  // Turns positions within the band into positions on the page, then moves y below the band for
  // the next one.
  void Put(TQRPrintedBand printed, int& y) {
    printed.Top = y;
    for (TQRPrintedControl& pc : printed.Controls) pc.Top += y;
    y += printed.Height;
    pages_.back().Bands.push_back(std::move(printed));
  }

  // Text widths and heights in layout units, as the PDF prints them.
  int TextUnits(const std::string& text, const TFont& font) {
    measure_.Font().Assign(font);
    return PdfToUnits(measure_.TextWidth(text));
  }
  int LineHeight(const TFont& font) {
    measure_.Font().Assign(font);
    // The sample text is fixed, so the height depends on the font and not on the letters of a
    // particular line.
    return PdfToUnits(measure_.TextHeight("Ay"));
  }

  // The lines of a text within `width`: broken at blanks, a word too wide for
  // a line of its own at its characters.
  std::vector<std::string> Wrap(const std::string& text, const TFont& font, int width) {
    // Fills each line with as many words as fit. If four equally wide characters fit, "ab cdefghij
    // k" becomes "ab", "cdef", "ghij" and "k".
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string& s) { return TextUnits(s, font) <= width; };
    auto addWord = [&](std::string word) {
      std::string joined = line.empty() ? word : line + " " + word;
      if (fits(joined)) {
        line = std::move(joined);
        return;
      }
      if (!line.empty()) lines.push_back(std::move(line));
      // A moved-from string has no promised content, so it is emptied explicitly before it is used
      // again.
      line.clear();
      // A word wider than the column goes on at its characters.
      while (!word.empty() && !fits(word)) {
        // At least one character is taken even if it is wider than the column; otherwise the loop
        // would never end.
        size_t n = 1;
        while (n < word.size() && fits(word.substr(0, n + 1))) ++n;
        lines.push_back(word.substr(0, n));
        word.erase(0, n);
      }
      // What remains of a long word opens the next line, and following words may still join it.
      line = std::move(word);
    };
    size_t at = 0;
    while (at < text.size()) {
      // Runs of blanks count as one break and leading blanks vanish. A text of blanks only gives
      // no lines.
      size_t begin = text.find_first_not_of(' ', at);
      if (begin == std::string::npos) break;
      size_t end = text.find(' ', begin);
      if (end == std::string::npos) end = text.size();
      addWord(text.substr(begin, end - begin));
      at = end;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
  }

  TQuickRep& report_;
  std::vector<TQRPage>& pages_;
  // The groups and expressions belong to the report; these pointers are valid only while its bands
  // stay as they are.
  std::vector<TQRGroup*> groups_;
  std::vector<TQRExpr*> exprs_;
  Row lastRow_;  // the row of the last band printed, for the page bands
  int footerHeight_ = 0;
  int top_ = 0, left_ = 0, bottom_ = 0;
  // Top of the next free place on the current page.
  int y_ = 0;
  int page_ = 0;
  int bandsOnPage_ = 0;
  TCanvas measure_;  // at the PDF's resolution, without a surface
};

TQRPreviewHandler& PreviewHandler() {
  // One handler is shared by all reports, created at its first use.
  static TQRPreviewHandler handler;
  return handler;
}

}  // namespace

const TClassInfo& TQuickRep::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TQuickRep>("TQuickRep", &TObject::StaticClass(), "QuickRpt")
                                     .field("Name", &TQuickRep::Name)
                                     .field("DataSet", &TQuickRep::DataSet)
                                     .field("ReportTitle", &TQuickRep::ReportTitle)
                                     .field("PrintIfEmpty", &TQuickRep::PrintIfEmpty);
  return info;
}

TQuickRep::TQuickRep() = default;
TQuickRep::~TQuickRep() = default;

// Group headers must be created as TQRGroup, as AddGroup casts on that promise. The returned
// reference stays valid when more bands are added, because each band has its own allocation.
TQRBand& TQuickRep::AddBand(TQRBandType type, const std::string& name) {
  auto band = type == rbGroupHeader ? std::make_unique<TQRGroup>() : std::make_unique<TQRBand>();
  band->BandType = type;
  band->Name = name;
  band->report_ = this;
  bands_.push_back(std::move(band));
  return *bands_.back();
}

TQRGroup& TQuickRep::AddGroup(const std::string& name) {
  return static_cast<TQRGroup&>(AddBand(rbGroupHeader, name));
}

TQRBand* TQuickRep::FindBand(std::string_view name) const {
  for (const auto& b : bands_)
    if (rtl::AnsiSameText(b->Name, name)) return b.get();
  return nullptr;
}

// Searches band by band. If two bands hold controls of the same name, the one in the earlier band
// is returned.
TQRControl* TQuickRep::FindControl(std::string_view name) const {
  for (const auto& b : bands_)
    for (int i = 0; i < b->ControlCount(); ++i)
      if (rtl::AnsiSameText(b->Controls(i).Name, name)) return &b->Controls(i);
  return nullptr;
}

std::vector<TQRControl*> TQuickRep::Controls() const {
  std::vector<TQRControl*> out;
  for (const auto& b : bands_)
    for (int i = 0; i < b->ControlCount(); ++i) out.push_back(&b->Controls(i));
  return out;
}

int TQuickRep::PageWidth() const {
  // Landscape swaps the two sides of the paper, so PaperWidth and PaperLength are always given for
  // the upright sheet.
  return MillimetresToUnits(Orientation == poLandscape ? PaperLength : PaperWidth);
}

int TQuickRep::PageHeight() const {
  return MillimetresToUnits(Orientation == poLandscape ? PaperWidth : PaperLength);
}

// Replaces the pages of any earlier preparation. A data set that was closed is opened for the run
// and closed again on both ways out; one already open stays open, but its current row moves.
void TQuickRep::Prepare() {
  pages_.clear();
  bool opened = false;
  if (DataSet && !DataSet->Active()) {
    DataSet->Open();
    opened = true;
  }
  try {
    PageFiller(*this, pages_).Run(DataSet);
  } catch (...) {
    if (opened) DataSet->Close();
    // A failed run leaves no half-filled pages behind.
    pages_.clear();
    throw;
  }
  if (opened) DataSet->Close();
}

bool TQuickRep::AskBeforePrint() {
  // Without a handler the answer is yes; a handler can turn it to false to cancel.
  bool print = true;
  if (BeforePrint) BeforePrint(*this, print);
  return print;
}

void TQuickRep::DrawPage(TCanvas& canvas, int page, int originX, int originY) const {
  // Pages are counted from 0 here, while TQRPage::Number starts at 1. An index out of range
  // throws.
  const TQRPage& p = pages_.at(size_t(page));
  // Converts layout units to canvas pixels. On a canvas with twice the screen's resolution the
  // scale is 2, and a Left of 30 becomes 60.
  double scale = double(canvas.PixelsPerInchX()) / rtl::kScreenPixelsPerInch;
  auto at = [scale](int units) { return static_cast<int>(std::lround(units * scale)); };
  // A clear brush keeps the background of a text from covering what is already drawn beneath it.
  canvas.Brush().SetStyle(bsClear);
  for (const TQRPrintedBand& b : p.Bands)
    for (const TQRPrintedControl& c : b.Controls) {
      if (c.Text.empty()) continue;
      canvas.Font().Assign(c.Font);
      const std::vector<std::string> one{c.Text};
      const std::vector<std::string>& lines = c.Lines.empty() ? one : c.Lines;
      int y = originY + at(c.Top);
      for (const std::string& line : lines) {
        int x = originX + at(c.Left);
        if (c.Alignment != TAlignment::taLeftJustify) {
          // The room left beside the line. In a width of 100 a line of 60 leaves 40: aligned right
          // it moves by 40, centred by 20. Each line is aligned separately.
          int room = at(c.Width) - canvas.TextWidth(line);
          x += c.Alignment == TAlignment::taRightJustify ? room : room / 2;
        }
        canvas.TextOut(x, y, line);
        y += canvas.TextHeight(line);
      }
    }
}

// Asks, prepares and prints. The printer is shared, so its settings and title are put back after
// both success and failure.
void TQuickRep::Print() {
  if (!AskBeforePrint()) return;
  Prepare();
  if (pages_.empty()) {
    rtl::ShowMessage(EmptyReportMessage(*this));
    return;
  }
  TPrinter& printer = Printer();
  TPrinterSettings saved = printer.Settings();
  std::string savedTitle = printer.Title;
  auto restore = [&] {
    printer.Title = savedTitle;
    printer.SetSettings(saved);
  };
  try {
    TPrinterSettings s = saved;
    s.Orientation = Orientation;
    s.Copies = PrinterSettings.Copies;
    s.Duplex = PrinterSettings.Duplex;
    int bins = int(printer.Bins().size());
    // A bin the current printer does not have falls back to 0. With three bins 0 to 2 are kept,
    // while -1 and 3 become 0.
    s.OutputBin = PrinterSettings.OutputBin >= 0 && PrinterSettings.OutputBin < bins ? PrinterSettings.OutputBin : 0;
    printer.SetSettings(s);
    printer.Title = ReportTitle;
    printer.BeginDoc();
    try {
      // The printer's page is the printable part of the sheet: the sheet's
      // corner lies outside it by the unprintable margin.
      double ppi = printer.PixelsPerInch();
      int sheetW = static_cast<int>(std::lround(PageWidth() * ppi / rtl::kScreenPixelsPerInch));
      int sheetH = static_cast<int>(std::lround(PageHeight() * ppi / rtl::kScreenPixelsPerInch));
      // Shifts the drawing left by half of what the printer cannot reach. A sheet of 4960 pixels
      // with 4760 printable gives -100, so a control 150 pixels from the sheet's edge is drawn at
      // 50. The maximum keeps the shift at zero when the printable area is not smaller.
      int ox = -std::max(0, (sheetW - printer.PageWidth()) / 2);
      int oy = -std::max(0, (sheetH - printer.PageHeight()) / 2);
      for (int i = 0; i < PageCount(); ++i) {
        // BeginDoc has already opened the first page.
        if (i > 0) printer.NewPage();
        DrawPage(printer.Canvas(), i, ox, oy);
      }
    } catch (...) {
      // Drops the started document. A failure in BeginDoc itself does not come here and only
      // restores the settings.
      printer.Abort();
      throw;
    }
    printer.EndDoc();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TQuickRep::Preview() {
  if (!AskBeforePrint()) return;
  Prepare();
  // The pages are prepared even when no handler is set. The handler is also called for a report
  // without pages, as no message is shown here.
  if (const TQRPreviewHandler& show = PreviewHandler()) show(*this);
}

// ---------------------------------------------------------------------------
// Preview

void SetReportPreview(TQRPreviewHandler handler) { PreviewHandler() = std::move(handler); }

const TQRPreviewHandler& ReportPreview() { return PreviewHandler(); }

std::string EmptyReportMessage(const TQuickRep& report) {
  // A title of blanks counts as none, and then the quotes are left out as well.
  const std::string title = rtl::Trim(report.ReportTitle);
  return rtl::Utf8ToCp1250("Sestava ") + (title.empty() ? std::string() : "\"" + title + "\" ") +
         rtl::Utf8ToCp1250("je prázdná: její tabulka nemá žádný řádek, není co zobrazit ani tisknout.");
}

// Remembers the handler in force and puts its own in its place. The handler holds `this`, so the
// recorder must stay at its address while installed, and nested recorders must end in reverse
// order.
TQRPreviewRecorder::TQRPreviewRecorder() : previous_(PreviewHandler()) {
  SetReportPreview([this](TQuickRep& report) {
    Previews.push_back(report.Pages());
    if (OnPreview) OnPreview(report);
  });
}

TQRPreviewRecorder::~TQRPreviewRecorder() { SetReportPreview(std::move(previous_)); }

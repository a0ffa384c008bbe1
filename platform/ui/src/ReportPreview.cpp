/*
 * Shows a finished report on screen one page at a time and lets the user leaf through it or print
 * it. The window builds its tool bar from a table, and its buttons change pages through one
 * method, which bounds the index, hands it to the sheet control, refreshes buttons and label, and
 * asks for a repaint. The sheet then redraws the page through the report's own drawing, scaled to
 * the control. Window and sheet both hold the report by reference, so it has to outlive them. The
 * last function registers the window as the preview, and reports without pages get a message
 * instead.
 */
#include "ui/ReportPreview.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "QtBridge.h"
#include "print/Printer.h"
#include "print/Report.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/FontMap.h"
#include "ui/StdCtrls.h"

using namespace ui::detail;

// The sheet of the current page, fitted into the control on a grey ground.
class TQRPreviewPage : public TWinControl {
 public:
  TQRPreviewPage(TQuickRep& report, TComponent* owner) : TWinControl(owner), report_(report) {
    auto* w = new Host<QWidget>(this);
    w->setAutoFillBackground(false);
    AttachWidget(w);
    SetTabStop(false);
  }
  int Index = 0;

 protected:
  bool WidgetEvent(QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    Paint();
    return true;
  }

 private:
  void Paint() {
    QWidget* w = Widget();
    QPainter painter(w);
    painter.fillRect(w->rect(), ToQColor(clGray));
    // An empty report leaves Index at 0 with a page count of 0, so only the grey ground is drawn
    // and Pages() is not indexed.
    if (Index < 0 || Index >= report_.PageCount()) return;
    const TQRPage& page = report_.Pages()[size_t(Index)];
    constexpr int kGap = 8;
    // At screen scale when the sheet fits, smaller when it does not.
    double fit = std::min({1.0, double(w->width() - 2 * kGap) / page.Width,
                           double(w->height() - 2 * kGap) / page.Height});
    // The scale is taken back from the whole ppi, not from fit, so the white sheet and the drawing
    // on it share one scale. At 96 pixels per inch a fit of 0.7 gives 67 ppi and a scale of 0.698.
    // The floor of 8 also covers a control smaller than its gaps, where fit is zero or negative.
    int ppi = std::max(8, static_cast<int>(rtl::kScreenPixelsPerInch * fit));
    double scale = double(ppi) / rtl::kScreenPixelsPerInch;
    int width = static_cast<int>(std::lround(page.Width * scale));
    int height = static_cast<int>(std::lround(page.Height * scale));
    // Centred while there is room; a sheet wider than the control starts at the gap and loses its
    // right side, not its left.
    int left = std::max(kGap, (w->width() - width) / 2);
    painter.fillRect(left, kGap, width, height, Qt::white);
    TCanvas canvas;
    canvas.SetDevice(w, w->width(), w->height(), ppi);
    canvas.SetPainter(&painter);
    report_.DrawPage(canvas, Index, left, kGap);
    // The painter and the device are only lent for this one paint, and both are taken back before
    // the painter goes out of scope.
    canvas.SetPainter(nullptr);
    canvas.SetDevice(nullptr, w->width(), w->height(), ppi);
  }

  TQuickRep& report_;
};

namespace {

// The tool bar: one line per button.
struct ToolLine {
  // A pointer to member lets the constructor's loop store each new button in its own field of the
  // form.
  TButton* TQRPreviewForm::*member;
  const char* name;
  const char* caption;  // UTF-8
  int left;
  int width;
};

const ToolLine kTools[] = {
    {&TQRPreviewForm::ButFirst, "ButFirst", "|<", 8, 32},
    {&TQRPreviewForm::ButPrior, "ButPrior", "<", 42, 32},
    {&TQRPreviewForm::ButNext, "ButNext", ">", 76, 32},
    {&TQRPreviewForm::ButLast, "ButLast", ">|", 110, 32},
    {&TQRPreviewForm::ButPrint, "ButPrint", "Tisk", 160, 75},
    {&TQRPreviewForm::ButClose, "ButClose", "Zavřít", 243, 75},
};

}  // namespace

TQRPreviewForm::TQRPreviewForm(TQuickRep& report, TComponent* owner) : TForm(owner), report_(report) {
  SetName("QRPreview");
  SetCaption(rtl::Utf8ToCp1250("Náhled tisku") + (report.ReportTitle.empty() ? "" : " - " + report.ReportTitle));
  SetBounds(0, 0, 860, 760);
  SetPosition(TPosition::poScreenCenter);

  PanTools = new TPanel(this);
  PanTools->SetName("PanTools");
  PanTools->SetParent(this);
  PanTools->SetCaption("");
  PanTools->SetHeight(36);
  PanTools->SetAlign(TAlign::alTop);
  for (const ToolLine& t : kTools) {
    auto* b = new TButton(this);
    b->SetName(t.name);
    b->SetParent(PanTools);
    b->SetBounds(t.left, 6, t.width, 25);
    b->SetCaption(rtl::Utf8ToCp1250(t.caption));
    this->*t.member = b;
  }
  LabPage = new TLabel(this);
  LabPage->SetName("LabPage");
  LabPage->SetParent(PanTools);
  LabPage->SetBounds(332, 11, 120, 13);

  sheet_ = new TQRPreviewPage(report, this);
  Page = sheet_;
  Page->SetName("Page");
  Page->SetParent(this);
  Page->SetAlign(TAlign::alClient);

  // The handlers pass plain page arithmetic, even -1 or one past the end, and rely on ShowPage to
  // bound it.
  ButFirst->OnClick = [this](TObject*) { ShowPage(0); };
  ButPrior->OnClick = [this](TObject*) { ShowPage(page_ - 1); };
  ButNext->OnClick = [this](TObject*) { ShowPage(page_ + 1); };
  ButLast->OnClick = [this](TObject*) { ShowPage(report_.PageCount() - 1); };
  ButPrint->OnClick = [this](TObject*) {
    // The file is asked for each time, proposing the summary's own name: a
    // file named for another printout (the book, an area table) is never
    // written over from here, and keeps its name for that printout.
    TPrinter& printer = Printer();
    struct TKeepName {
      TPrinter& Printer;
      std::string Name;
      // Restoring in the destructor brings the name back even when Print throws.
      ~TKeepName() { Printer.FileName = Name; }
    } keep{printer, printer.FileName};
    printer.FileName.clear();
    report_.Print();
    // The page count is read again after printing; if it came out as 0, the -1 passed here ends as
    // page 0 in ShowPage.
    ShowPage(std::min(page_, report_.PageCount() - 1));
  };
  ButClose->Cancel = true;
  ButClose->ModalResult = rtl::mrCancel;
  ButPrint->SetEnabled(report.PageCount() > 0);
  ShowPage(0);
}

void TQRPreviewForm::ShowPage(int index) {
  int count = report_.PageCount();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With no pages, page_ is 0, all four page buttons are disabled and the label is
  // blank; with 3 pages, index 5 becomes 2 and reads "Strana 3 z 3".
  page_ = std::clamp(index, 0, std::max(0, count - 1));
  sheet_->Index = page_;
  ButFirst->SetEnabled(page_ > 0);
  ButPrior->SetEnabled(page_ > 0);
  ButNext->SetEnabled(page_ + 1 < count);
  ButLast->SetEnabled(page_ + 1 < count);
  LabPage->SetCaption(count == 0 ? std::string()
                                 : "Strana " + std::to_string(page_ + 1) + " z " + std::to_string(count));
  Page->Invalidate();
}

void ui::UseReportPreviewWindow() {
  SetReportPreview([](TQuickRep& report) {
    // A preview without a page would say nothing: the user is told why.
    if (report.PageCount() == 0) {
      rtl::ShowMessage(EmptyReportMessage(report));
      return;
    }
    // The form lives on the stack, and ShowModal holds this call until it closes, so its reference
    // to the report stays good throughout.
    TQRPreviewForm form(report);
    form.ShowModal();
  });
}

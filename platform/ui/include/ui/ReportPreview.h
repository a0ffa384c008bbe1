#pragma once
// The preview window of report layouts (print/Report.h): the prepared pages
// fitted into the window, page turning, printing through the layout, and
// closing. Programs install it as the report preview at start-up; tests and
// batch runs keep their own preview handler.
#include "ui/Forms.h"

class TQuickRep;
class TButton;
class TLabel;
class TPanel;
class TQRPreviewPage;

class TQRPreviewForm : public TForm {
 public:
  // Shows the pages the layout has prepared.
  explicit TQRPreviewForm(TQuickRep& report, TComponent* owner = nullptr);

  TPanel* PanTools = nullptr;
  TButton* ButFirst = nullptr;
  TButton* ButPrior = nullptr;
  TButton* ButNext = nullptr;
  TButton* ButLast = nullptr;
  TButton* ButPrint = nullptr;
  TButton* ButClose = nullptr;
  TLabel* LabPage = nullptr;
  TWinControl* Page = nullptr;  // the sheet

  // 0-based; shows the page and its number ("Strana 1 z 3").
  int PageIndex() const { return page_; }
  void ShowPage(int index);

 private:
  TQuickRep& report_;
  TQRPreviewPage* sheet_ = nullptr;
  int page_ = 0;
};

namespace ui {
// Installs the preview window as the report preview: Preview() of a layout
// shows the window modally and returns when it is closed; a layout without a
// page shows no window, the user is told it is empty (EmptyReportMessage).
void UseReportPreviewWindow();
}  // namespace ui

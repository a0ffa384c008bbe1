/*
 * Shows a small window in which the user types expressions into the left column of a grid and sees
 * their values in the right one. The constructor builds the grid, points a command line of its own
 * at the current world and shows the window. Values are worked out in Refresh, on a double click
 * or when other code calls it.
 */
#include "silvarex/WatchForm.h"

#include "framework/World.h"
#include "scripting/CommandLine.h"
#include "silvarex/Explorer.h"
#include "ui/ComCtrls.h"
#include "ui/FormTable.h"
#include "ui/Grids.h"

namespace {
// Sets both the grid's row count and the range of Refresh, so every visible row is evaluated.
constexpr int kWatchRows = 10;
}

const TClassInfo& TWatchForm::StaticClass() {
  return rtl::PlainClassInfo<TWatchForm>("TWatchForm", TForm::StaticClass(), "Explorer");
}

TWatchForm::TWatchForm(TComponent* owner) : TForm(owner) {
  SetCaption("WatchForm");
  SetBounds(720, 100, 420, 260);
  BuildControls(*this, {
      {&THeaderControl::StaticClass, "HeaderControl1", "", 0, 0, 412, 17, "", TAlign::alTop},
      {&TStringGrid::StaticClass, "SG", "", 0, 17, 412, 210, "", TAlign::alClient},
  });
  HeaderControl1 = &ControlByName<THeaderControl>(*this, "HeaderControl1");
  SG = &ControlByName<TStringGrid>(*this, "SG");
  HeaderControl1->AddSection("Property", 200);
  HeaderControl1->AddSection("Value", 44);
  SG->SetColCount(2);
  SG->SetRowCount(kWatchRows);
  // Without fixed cells, row 0 and column 0 are ordinary editable cells; the headings are in
  // HeaderControl1.
  SG->SetFixedCols(0);
  SG->SetFixedRows(0);
  SG->SetDefaultColWidth(200);
  SG->SetTopRow(0);
  SG->SetOptions(SG->Options() | goEditing | goAlwaysShowEditor | goColSizing);
  HeaderControl1->OnSectionResize = [this](TObject*, int section) {
    if (HeaderControl1->Sections(section).Width != SG->ColWidths(0)) {
      SG->SetColWidths(0, HeaderControl1->Sections(section).Width);
      SG->SetColWidths(1, HeaderControl1->Sections(1).Width - 20);
    }
  };
  OnResize = [this](TObject*) { FitColumns(); };
  SG->OnDblClick = [this](TObject*) { Refresh(); };
  // Closed with its own close box, the window is gone: the explorer forgets it.
  OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };

  commandLine_ = new TCommandLine;
  commandLine_->SetActiveElement(TWorld::Current());
  Show();
}

// Tells the explorer, if there still is one, so that it does not keep a pointer to a freed window.
TWatchForm::~TWatchForm() {
  if (Explorer) Explorer->WatchGone();
  delete commandLine_;
}

void TWatchForm::FitColumns() {
  SG->SetColWidths(0, HeaderControl1->Sections(0).Width);
  SG->SetColWidths(1, HeaderControl1->Sections(1).Width - 20);
}

// Changes what later evaluations refer to; the values on display stay until the next Refresh.
void TWatchForm::SetActiveElement(TObject* element) { commandLine_->SetActiveElement(element); }

// Runs the rows from top to bottom on the same command line and shows the first line of each
// result. A row without an expression gets its old value cleared.
void TWatchForm::Refresh() {
  for (int row = 0; row < kWatchRows; ++row) {
    std::string expression = SG->Cells(0, row);
    if (expression.empty()) {
      SG->SetCells(1, row, "");
      continue;
    }
    commandLine_->Line = expression;
    commandLine_->Execute();
    SG->SetCells(1, row, commandLine_->GetFirstLine());
  }
}

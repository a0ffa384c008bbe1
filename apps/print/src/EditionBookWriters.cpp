// The book dialog's edition layouts: what each mode starts with, how it
// writes a stand from the dialog's settings and how it closes its book.
#include "folimark/EditionBooks.h"
#include "folimark/FVybTisk.h"
#include "framework/TextFunctions.h"
#include "ui/StdCtrls.h"

namespace {

// The park records' button as the run started: the closing steps depend on it.
bool parkRecords = false;

// Has to run before the first stand: it sets the row counters or calls the layout's own start, and
// notes the button for Finish. A missing button counts as not checked.
void Start(StandOutputMode mode, TFVybTisk& dialog) {
  parkRecords = dialog.RBLheTlv && dialog.RBLheTlv->Checked();
  switch (mode) {
    // The two park layouts begin at different rows, so this choice must agree with the writer that
    // WriteStand picks.
    case StandOutputMode::ExcelTelvava: TelvavaBookRow = parkRecords ? 39 : 69; break;
    case StandOutputMode::ExcelTelvava2: Telvava2008BookStart(); break;
    case StandOutputMode::ExcelVendovy: VendovyBookStart(dialog.PageSide); break;
    case StandOutputMode::ExcelDolbeny: DolbenyBookRow = 32; break;
    case StandOutputMode::ExcelMarsice: MarsiceBookRow = 32; break;
    default: break;
  }
}

// The page number is passed by reference to the layout's writer. The button is read again for each
// stand, so it must keep its state during a run: the start row and the closing steps follow the
// value noted in Start.
void WriteStand(StandOutputMode mode, TPorost* stand, int32_t& page, TFVybTisk& dialog) {
  const bool records = dialog.RBLheTlv && dialog.RBLheTlv->Checked();
  switch (mode) {
    case StandOutputMode::ExcelTelvava: {
      // The height is read from the dialog's text for each stand, and only in the modes that take
      // one.
      const double height = StrToFloatLenient(dialog.EdVyskaStrankyVmm->Text());
      if (records)
        TelvavaBookWriteStand(stand, page, height);
      else
        TelvavaSidedBookWriteStand(stand, page, dialog.OnlyPage, height, dialog.PageSide);
      break;
    }
    case StandOutputMode::ExcelTelvava2:
      Telvava2008BookWriteStand(stand, page, dialog.OnlyPage, records, dialog.EditInfo, dialog.PageSide);
      break;
    case StandOutputMode::ExcelVendovy: VendovyBookWriteStand(stand, page, dialog.PageSide, dialog.EditInfo); break;
    case StandOutputMode::ExcelDolbeny:
      DolbenyBookWriteStand(stand, page, StrToFloatLenient(dialog.EdVyskaStrankyDolbeny->Text()));
      break;
    // Marsice shares the page height field with Dolbeny.
    case StandOutputMode::ExcelMarsice:
      MarsiceBookWriteStand(stand, page, StrToFloatLenient(dialog.EdVyskaStrankyDolbeny->Text()));
      break;
    default: break;
  }
}

// Gets no dialog, so the park's two closings are told apart by the value Start noted. It must
// match the writer used for the stands.
void Finish(StandOutputMode mode) {
  switch (mode) {
    case StandOutputMode::ExcelTelvava:
      if (parkRecords)
        TelvavaBookFinish();
      else
        TelvavaSidedBookFinish();
      break;
    case StandOutputMode::ExcelTelvava2: Telvava2008BookClose(parkRecords); break;
    case StandOutputMode::ExcelVendovy: VendovyBookFinish(); break;
    case StandOutputMode::ExcelDolbeny: DolbenyBookFinish(); break;
    case StandOutputMode::ExcelMarsice: MarsiceBookFinish(); break;
    default: break;
  }
}

}  // namespace

// The three functions are local to this source and are reached through this set. They belong
// together: Start, then WriteStand per stand, then Finish, with the same mode.
TEditionStandWriters EditionBookWriters() {
  TEditionStandWriters writers;
  writers.Start = Start;
  writers.WriteStand = WriteStand;
  writers.Finish = Finish;
  return writers;
}

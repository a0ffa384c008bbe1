/*
 * Drives Excel workbooks through two shared references, the application and the current workbook:
 * a template or file is opened, its cells, rows and named cells are filled, and the result is
 * saved or shown. ExcelOpenWorkbook comes first, since it creates the application that the other
 * functions use without asking. Cell functions then address the sheet "List1" of whichever
 * workbook was opened last, so opening another one redirects all later writes. Callers may use the
 * old extensions .xls and .xlt; ExcelFileName turns them into the real ones at the moment of
 * opening and saving. Text goes through PutText, which decides between number and text, and the
 * fitting functions measure wrapped text with the cell's own font and merged width.
 */
#include "statistics/ExcelHelper.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>
#include <vector>

#include "framework/Element.h"
#include "office/TextWidths.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/OutputFolders.h"
#include "rtl/Process.h"
#include "rtl/System.h"
#include "rtl/Text.h"

TExcelRef ExcelApplication;
// Replaced by each successful opening and cleared when the wanted file is missing; cell functions
// do not check it, so it must be assigned before they run.
TExcelRef ExcelCurrentWorkbook;

namespace {

// A static inside a function is built at its first use, so a call made during the start-up of
// another module still finds it constructed. Empty means that the program's own folder applies.
std::string& ProgramFolderSetting() {
  static std::string folder;
  return folder;
}

TPrezCeleFactory& PrezCeleFactory() {
  static TPrezCeleFactory factory;
  return factory;
}

// The sheet every cell operation addresses, fetched anew each time.
office::Worksheet& List1() { return ExcelCurrentWorkbook.Sheet(std::string("List1")).Worksheet(); }

// The same sheet as a reference, for the helpers that take a TExcelRef instead of a worksheet.
TExcelRef List1Ref() { return ExcelCurrentWorkbook.Sheet(std::string("List1")); }

// A plain decimal number: an optional minus sign, digits without a leading
// zero before another digit, at most one decimal separator of the process
// followed by digits; nothing before or after.
bool IsPlainDecimal(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t first = i;
  while (i < text.size() && digit(text[i])) ++i;
  // Rejects a text without digits ("", "-") and a leading zero followed by more digits: "007"
  // stays a code, while "0" passes, and so does "0,5" where the comma is the process's separator.
  if (i == first || (text[first] == '0' && i - first > 1)) return false;
  if (i == text.size()) return true;
  // "1e1" fails here, at the "e": it would convert as the number 10, although it is a designation.
  if (text[i] != rtl::DecimalSeparator()) return false;
  const std::size_t fraction = ++i;
  while (i < text.size() && digit(text[i])) ++i;
  // At least one digit must follow the separator and nothing may follow the digits, so "5," and
  // "5,2 m" both remain text.
  return i > fraction && i == text.size();
}

// A text becomes a number only when it is a plain decimal number; any other
// text (a designation such as "1e1", a code with leading zeros, a date, a
// text beginning with "=") is stored as it stands. An empty text clears.
void PutText(office::Range cell, const std::string& text) {
  double number = 0;
  // The empty text is handled before the number test, so the cell ends up without content rather
  // than holding an empty string.
  if (text.empty()) cell.ClearContents();
  else if (IsPlainDecimal(text) && rtl::TryStrToFloat(text, number)) cell.SetValue(number);
  else cell.SetText(text);
}

void BottomBorder(int row, int firstCol, ExcelBorderWeight weight, int count, int lineStyle) {
  // A count of 0 would put the last column before the first, and the range would then cover cells
  // nobody asked for.
  if (count <= 0) return;
  office::Worksheet& ws = List1();
  // The count includes the first column: column 2 with a count of 13 underlines columns 2 to 14.
  office::Range cells = ws.GetRange(ws.Cells(row, firstCol), ws.Cells(row, firstCol + count - 1));
  cells.SetBorder(office::Range::Edge::Bottom,
                  {office::BorderLineFromExcel(lineStyle, weight.Value), office::Color::Automatic()});
}

// These two are Excel's own line style values; BottomBorder passes them on to BorderLineFromExcel,
// so they must keep Excel's numbering.
constexpr int kXlContinuous = 1;
constexpr int kXlDot = -4118;

void NameCell(const std::string& name, int& row, int& col) { ExcelNameRowCol(ExcelCurrentWorkbook, name, row, col); }

// A workbook or template missing from its folder ends the command with its
// file name (a home folder without its templates must not write nothing
// silently); no workbook is current then.
void RequireWorkbook(const std::string& file) {
  if (rtl::FileExists(file)) return;
  ExcelCurrentWorkbook.Clear();
  // The message depends on the extension .xltx, so the name must already have gone through
  // ExcelFileName.
  const bool isTemplate = rtl::SameText(rtl::ExtractFileExt(file), ".xltx");
  throw EWorkbookMissing((isTemplate ? "Chybí šablona sešitu " : "Chybí sešit ") + rtl::ShownPath(file));
}

}  // namespace

// ---------------------------------------------------------------- file names

std::string ExcelProgramFolder() {
  const std::string& set = ProgramFolderSetting();
  return set.empty() ? rtl::ProgramFolder() : set;
}

// The folder is kept with a trailing delimiter; an empty one brings back the program's own folder.
void SetExcelProgramFolder(std::string folder) {
  ProgramFolderSetting() = folder.empty() ? std::string() : rtl::IncludeTrailingPathDelimiter(folder);
}

// Returns the name with the old extension .xlt; the opening functions turn it into .xltx.
std::string ExcelTemplateName(const std::string& folder, const std::string& name) {
  return rtl::IncludeTrailingPathDelimiter(ExcelProgramFolder()) + folder + "\\" + name + ".xlt";
}

// "PlanPece.xls" becomes "PlanPece.xlsx" and a bare "zzz" becomes "zzz.xlsx". Any other extension
// is kept, which also makes a second pass over a converted name harmless.
std::string ExcelFileName(const std::string& fileName) {
  std::string ext = rtl::ExtractFileExt(fileName);
  if (rtl::SameText(ext, ".xlt")) return rtl::ChangeFileExt(fileName, ".xltx");
  if (rtl::SameText(ext, ".xls")) return rtl::ChangeFileExt(fileName, ".xlsx");
  if (ext.empty()) return fileName + ".xlsx";
  return fileName;
}

// ---------------------------------------------------------------- opening and saving

void ExcelOpenWorkbook(const std::string& FileName, bool Visible) {
  if (VarIsAssigned(ExcelApplication)) {
    office::Application& app = ExcelApplication.Application();
    if (app.WorkbookCount() == 0) {
      // The user has closed every workbook: start over with a new application.
      app.Visible = false;
      ExcelApplication.Clear();
      ExcelCreateApplication(ExcelApplication);
    }
  }
  // Reached on the first call, and also when the restart above did not yield an application.
  if (!VarIsAssigned(ExcelApplication)) ExcelCreateApplication(ExcelApplication);
  if (!VarIsAssigned(ExcelApplication)) {
    rtl::ShowMessage("chybí excel");
    return;
  }
  // A file that cannot be opened leaves no current workbook, so that nothing
  // meant for it lands in the workbook opened before.
  RequireWorkbook(ExcelFileName(FileName));
  ExcelWorkbooksOpen(ExcelApplication, ExcelFileName(FileName), ExcelCurrentWorkbook);
  // Only hiding is done here; with Visible true the application stays as it is.
  if (!Visible) ExcelApplication.Application().Visible = false;
}

// Opens a further workbook in the running application and makes it current. It neither creates the
// application nor touches its visibility, so ExcelOpenWorkbook must have succeeded before.
void ExcelOpenNextWorkbook(const std::string& FileName) {
  RequireWorkbook(ExcelFileName(FileName));
  ExcelWorkbooksOpen(ExcelApplication, ExcelFileName(FileName), ExcelCurrentWorkbook);
}

void ExcelSaveAs(const std::string& FileName) {
  ExcelCurrentWorkbook.Workbook().SaveAs(ExcelFileName(FileName));
}

// Returns false both when there is no output folder and when the save fails; only the failed save
// shows a message here.
bool ExcelSaveToVypocty(const std::string& DataDir, const std::string& Name) {
  const std::string folder = rtl::OutputFolder(DataDir, "vypocty");
  if (folder.empty()) return false;
  std::string fileName = folder + "\\" + Name + ".xls";
  // The converted name is needed for the deletion and the message, because ExcelSaveAs converts
  // fileName in the same way and writes to that file.
  std::string file = ExcelFileName(fileName);
  if (rtl::FileExists(file)) rtl::DeleteFile(file);  // a failure shows in the save
  try {
    ExcelSaveAs(fileName);
  } catch (const std::exception&) {
    rtl::ShowMessage("Nepodařilo se uložení do souboru " + rtl::ShownPath(file));
    return false;
  }
  return true;
}

bool ExcelShowWorkbook(const std::string& file) {
  if (rtl::OpenDocument(file)) return true;
  rtl::ShowMessage("chybí excel\n" + rtl::ShownPath(file));
  return false;
}

// Returns false without a message when there is no visible application, no current workbook or no
// file name for it. Otherwise the result is that of ExcelShowWorkbook, which does report a
// failure.
bool ExcelShowCurrentWorkbook() {
  if (!VarIsAssigned(ExcelApplication) || !ExcelApplication.Application().Visible) return false;
  if (!VarIsAssigned(ExcelCurrentWorkbook)) return false;
  const std::string file = ExcelCurrentWorkbook.Workbook().FullName();
  return !file.empty() && ExcelShowWorkbook(file);
}

void ExcelCloseAllWorkbooks() {
  office::Application& app = ExcelApplication.Application();
  // Counts down because closing a workbook renumbers those behind it; counting up would skip some.
  for (int i = app.WorkbookCount(); i >= 1; --i) {
    TExcelRef book(app.Workbooks(i));
    ExcelCloseWorkbook(ExcelApplication, book);
  }
}

// ---------------------------------------------------------------- cells

void ExcelSetText(int Row, int Col, const std::string& Text) { PutText(List1().Cells(Row, Col), Text); }

// With SkipZero a value within 0.00001 of zero leaves the cell untouched, so whatever the template
// or an earlier write put there remains.
void ExcelSetNumber(int Row, int Col, bool SkipZero, double Value) {
  if (SkipZero && std::fabs(Value) < 0.00001) return;
  List1().Cells(Row, Col).SetValue(Value);
}

// Follows the same rule as ExcelSetText: a text beginning with "=" is stored as text.
void ExcelSetFormula(int Row, int Col, const std::string& Text) { PutText(List1().Cells(Row, Col), Text); }

void ExcelSetFormulaNumber(int Row, int Col, double Value) { List1().Cells(Row, Col).SetFormulaR1C1(Value); }

void ExcelSetNumberFormat(int Row, int Col, const std::string& Format) {
  List1().Cells(Row, Col).SetNumberFormat(Format);
}

void ExcelSetCellFont(int Row, int Col, int Start, int Length, const std::string& FontName, int Size,
                      const std::string& FontStyle) {
  // Starts from a default font, so attributes not set here take their defaults instead of the
  // cell's present ones.
  office::Font font;
  font.name = FontName;
  font.size = Size;
  font.bold = FontStyle == "Tučné";
  font.color = office::Color::Automatic();
  // Checked before the cell is touched, so a bad size changes nothing; 409 points is Excel's own
  // upper limit.
  if (Size < 1 || Size > 409) throw office::EOfficeError("Font size must lie between 1 and 409 points");
  List1().Cells(Row, Col).Characters(Start, Length).SetFont(font);
}

void ExcelSetCellColour(int ColourIndex, int Row, int Col, uint8_t Red, uint8_t Green, uint8_t Blue) {
  office::Worksheet& ws = List1();
  // Changes the palette entry of the sheet's parent, not just this cell, so an index should stand
  // for one colour per workbook. Red takes the lowest byte: 255, 128, 0 gives 255 + 256 * 128 =
  // 33023.
  ws.Parent().SetColors(ColourIndex, int32_t(Red) + 256 * int32_t(Green) + 65536 * int32_t(Blue));
  ws.Cells(Row, Col).SetFill(office::Color::FromColorIndex(ColourIndex));
}

void ExcelMergeCells(int Row1, int Col1, int Row2, int Col2) { ExcelMergeRange(List1Ref(), Row1, Col1, Row2, Col2); }

void ExcelSetWrapText(int Row, int Col, bool Wrap) { List1().Cells(Row, Col).SetWrapText(Wrap); }

void ExcelDeleteCells(int Row1, int Col1, int Row2, int Col2) {
  ExcelDeleteRange(List1Ref(), Row1, Col1, Row2, Col2);
}

void ExcelAddPageBreak(int Row, int Col) {
  office::Worksheet& ws = List1();
  // Only the row of the cell matters; Col merely picks a cell in it.
  ws.AddHPageBreak(ws.Cells(Row, Col).Row());
}

void ExcelDottedBottomBorder(int Row, int FirstCol, ExcelBorderWeight Weight, int Count) {
  BottomBorder(Row, FirstCol, Weight, Count, kXlDot);
}

void ExcelSolidBottomBorder(int Row, int FirstCol, ExcelBorderWeight Weight, int Count) {
  BottomBorder(Row, FirstCol, Weight, Count, kXlContinuous);
}

// ---------------------------------------------------------------- rows

double ExcelRowsHeight(int First, int Last) {
  // Both ends count, and an empty span (Last before First) has the height 0.
  if (Last < First) return 0;
  office::Worksheet& ws = List1();
  double sum = 0;
  for (int r = First; r <= Last; ++r) sum += ws.RowHeight(r);
  return sum;
}

namespace {

// The cell Row, Col with the cells merged with it.
office::CellRect MergedArea(int Row, int Col) {
  // Starts as the single cell, so a cell outside all merged areas is its own area.
  office::CellRect area{Row, Col, Row, Col};
  for (const office::CellRect& m : List1().MergedAreas())
    if (m.Contains(Row, Col)) area = m;
  return area;
}

// The width of the cell Row, Col: its merged area's when it has one.
double CellWidth(int Row, int Col) {
  // The sum is in column width units, not points; ExcelWidenForWords has to convert before it
  // compares.
  office::Worksheet& ws = List1();
  const office::CellRect area = MergedArea(Row, Col);
  double width = 0;
  for (int c = area.col1; c <= area.col2; ++c) width += ws.ColumnWidth(c);
  return width;
}

}  // namespace

int ExcelTextLines(int Row, int Col, const std::string& Text) {
  // A merged cell wraps over the width of its whole area, so all of its columns are counted, even
  // when Col is not the first of them.
  const office::CellRect area = MergedArea(Row, Col);
  return ExcelTextLines(Row, area.col1, area.col2, Text);
}

// Here the caller gives the columns and merged areas are not looked up; the font is that of the
// cell in Col1.
int ExcelTextLines(int Row, int Col1, int Col2, const std::string& Text) {
  office::Worksheet& ws = List1();
  double width = 0;
  for (int c = Col1; c <= Col2; ++c) width += ws.ColumnWidth(c);
  return office::WrappedLineCount(Text, width, ws.Cells(Row, Col1).GetStyle().font);
}

int ExcelFitWordsFont(int Row, int Col, const std::string& Text, int Floor) {
  office::Range cell = List1().Cells(Row, Col);
  const office::Font font = cell.GetStyle().font;
  const double size = office::FittingWordFontSize(Text, CellWidth(Row, Col), font, Floor);
  // The font is only ever made smaller. The returned size is cut to a whole number and comes back
  // even when the cell was left alone.
  if (size < font.size) cell.SetFontSize(size);
  return static_cast<int>(size);
}

// Fits a text with one specially formatted run on a single line. Trial sizes are tested on copies
// of the fonts, and the cell is written only at the end. Height is satisfied first, by shrinking
// the run and then both together; width comes next, first at the expense of the rest, then of the
// run. Floor bounds the shrinking, and a rest that is already smaller than Floor is not reduced
// for the width.
int ExcelFitTextRun(int Row, int Col, const std::string& Text, int Start, int Length, const std::string& FontName,
                    int Size, const std::string& FontStyle, int Floor) {
  office::Worksheet& ws = List1();
  const office::CellRect area = MergedArea(Row, Col);
  const double width = CellWidth(Row, Col);
  const double height = ExcelRowsHeight(area.row1, area.row2);
  office::Range cell = ws.Cells(Row, Col);
  const office::Style style = cell.GetStyle();
  // The text's characters before the run, in it and after it.
  const size_t from = static_cast<size_t>(std::clamp(Start - 1, 0, static_cast<int>(Text.size())));
  // Start counts from 1, and positions outside the text are clamped. "abcdef" with Start 3 and
  // Length 2 gives from = 2 and to = 4, hence the parts "ab", "cd" and "ef"; a negative length
  // counts as 0.
  const size_t to = static_cast<size_t>(std::clamp(Start - 1 + std::max(Length, 0), 0, static_cast<int>(Text.size())));
  const std::string_view text(Text);
  office::FontRun runs[3] = {{text.substr(0, from), style.font},
                             {text.substr(from, to - from), style.font},
                             {text.substr(to), style.font}};
  // References into the array, so that each size set through them is seen at once by the tests on
  // runs.
  office::Font& rest = runs[0].font;
  office::Font& run = runs[1].font;
  run.name = FontName;
  run.bold = FontStyle == "Tučné";
  run.italic = run.underline = run.strikeout = false;
  run.color = office::Color::Automatic();
  const bool hasRest = !runs[0].text.empty() || !runs[2].text.empty();
  const auto sized = [&](double restSize, double runSize) {
    // The parts before and after the run share one size and must change together.
    rest.size = runs[2].font.size = restSize;
    run.size = runSize;
  };
  const auto shown = [&] { return office::RowShowsLineWhole(runs, height, style.vertical); };
  const auto fits = [&] { return shown() && office::FitsOnOneLine(runs, width); };
  // The largest sizes whose line the row's height shows whole: the run's from
  // Size, the rest's from the cell's and never above the run's.
  double runSize = Size, restSize = std::min<double>(style.font.size, Size);
  sized(restSize, runSize);
  // With the run at 14 and the rest at 11, the run drops alone through 13 and 12 to 11, and from
  // 10 on both drop together. The loop ends at Floor even if the line is still too high.
  while (!shown() && runSize > Floor) {
    runSize -= 1;
    restSize = std::min(restSize, runSize);
    sized(restSize, runSize);
  }
  // Then the width: the rest shrinks first, down to Floor, then the run.
  const double restFloor = std::min<double>(restSize, Floor);
  while (hasRest && !fits() && restSize > restFloor) sized(restSize -= 1, runSize);
  while (!fits() && runSize > Floor) sized(restSize, runSize -= 1);
  // The size of the whole cell is set before the run's font, so that the run's own size is the
  // last one written.
  if (hasRest && rest.size != style.font.size) cell.SetFontSize(rest.size);
  ExcelSetCellFont(Row, Col, Start, Length, FontName, static_cast<int>(run.size), FontStyle);
  // The last resort when the line is too wide even at the smallest sizes; the row height is not
  // adjusted here.
  if (!office::FitsOnOneLine(runs, width)) cell.SetWrapText(true);
  return static_cast<int>(run.size);
}

void ExcelWidenForWords(int Row, int Col, const std::string& Text) {
  office::Worksheet& ws = List1();
  const double needed = office::ColumnWidthForPoints(office::LongestWordWidth(Text, ws.Cells(Row, Col).GetStyle().font));
  // The column is only widened, never narrowed, and that affects all its rows. A need of 12.3 in a
  // column of width 10 sets 13.
  if (ws.ColumnWidth(Col) < needed) ws.SetColumnWidth(Col, std::ceil(needed));
}

double ExcelTextHeight(int Row, int Col, const std::string& Text) {
  return ExcelTextLines(Row, Col, Text) * office::LineHeight(List1().Cells(Row, Col).GetStyle().font);
}

// Grows the last row by the height the text lacks and returns that amount. Three lines of 15
// points over two rows of 15 lack 45 - 30 = 15, so the last row becomes 30 high. Merge the cells
// beforehand, since the text is measured over the merged width.
double ExcelFitTextRows(int First, int Last, int Col, const std::string& Text) {
  const double missing = ExcelTextHeight(First, Col, Text) - ExcelRowsHeight(First, Last);
  // The tolerance keeps rounding in the sums from causing a tiny growth; rows that are high enough
  // are never reduced.
  if (missing <= 0.001) return 0;
  List1().SetRowHeight(Last, List1().RowHeight(Last) + missing);
  return missing;
}

void ExcelSetRowHeight(int Row, bool Apply, double& Total, ExcelNewHeight NewHeight, ExcelOldHeight OldHeight) {
  if (Apply) List1().SetRowHeight(Row, NewHeight.Value);
  // The total changes even when Apply is false, so a caller can work out a page's height without
  // altering the sheet. The old height is the caller's figure, not read from the row.
  Total += NewHeight.Value - OldHeight.Value;
}

void ExcelCopyRows(int First, int Last, int Target, bool DoCopy, double& Height) {
  // Added to the caller's running height, not assigned, and also when DoCopy is false, which lets
  // a block be measured before it is placed.
  Height += ExcelRowsHeight(First, Last);
  if (!DoCopy) return;
  office::Worksheet& ws = List1();
  ws.GetRange(ws.Rows(First), ws.Rows(Last)).Copy(ws.Rows(Target));
}

void ExcelCopyRangeToCell(int Row1, int Col1, int Row2, int Col2, int DestRow, int DestCol, bool DoCopy,
                          double& Height) {
  Height += ExcelRowsHeight(Row1, Row2);
  if (!DoCopy) return;
  office::Worksheet& ws = List1();
  ws.GetRange(ws.Cells(Row1, Col1), ws.Cells(Row2, Col2)).Copy(ws.Cells(DestRow, DestCol));
}

// A failed copy is shown and then swallowed, so the caller carries on with the target cells as
// they were.
void ExcelCopyCellBlock(int SRow1, int SCol1, int SRow2, int SCol2, int DRow, int DCol) {
  try {
    TExcelRef sheet = List1Ref();
    ExcelCopyBlock(sheet, SRow1, SCol1, SRow2, SCol2, sheet, DRow, DCol);
  } catch (const std::exception&) {
    rtl::ShowMessage("chyba v kopirujVExceluZem");
  }
}

// Copies columns 1 to 40; anything further right in a model row does not come along.
void ExcelCopyRowCells(int Row, int DestRow) { ExcelCopyCellBlock(Row, 1, Row, 40, DestRow, 1); }

void ExcelDeleteRows(int First, int Last, int& Row) {
  // Moves the caller's row up by the number of deleted rows, wherever it stands, so it must lie
  // below them. A row of 30 becomes 25 after deleting 5 to 9, and 22 after then deleting 1 to 3.
  Row -= Last - First + 1;
  ExcelDeleteRowRange(List1Ref(), First, Last);
}

// ---------------------------------------------------------------- defined names

void ExcelSetNamedCell(const std::string& Name, const std::string& Text) {
  int row, col;
  NameCell(Name, row, col);
  office::Range cell = List1().Cells(row, col);
  const office::Style style = cell.GetStyle();
  // A cell that does not wrap takes the text unchanged, and its row height is left alone.
  if (!style.wrapText) {
    PutText(cell, Text);
    return;
  }
  const office::CellRect area = MergedArea(row, col);
  const std::string text = office::PartAtCommas(Text, CellWidth(row, col), style.font);
  PutText(cell, text);
  // Measures the parted text, not the original, because the parting can change the number of
  // lines.
  ExcelFitTextRows(area.row1, area.row2, col, text);
}

// dRow and dCol are offsets from the named cell, 0 and 0 being the cell itself. The name is looked
// up at each call, so callers need not track row numbers.
void ExcelWriteAtName(const std::string& Name, int dRow, int dCol, const std::string& Text) {
  int row, col;
  NameCell(Name, row, col);
  PutText(List1().Cells(row + dRow, col + dCol), Text);
}

// Writes the value directly, zero included, without the text rule of PutText.
void ExcelWriteNumberAtName(const std::string& Name, int dRow, int dCol, double Value) {
  int row, col;
  NameCell(Name, row, col);
  List1().Cells(row + dRow, col + dCol).SetValue(Value);
}

void ExcelInsertRowAtName(const std::string& Name) {
  int row, col;
  NameCell(Name, row, col);
  ExcelInsertRow(List1Ref(), row);
}

void ExcelDeleteRowAboveName(const std::string& Name) {
  int row, col;
  NameCell(Name, row, col);
  // A name in row 1 has no row above it, so nothing is deleted then.
  if (row > 1) ExcelDeleteRow(List1Ref(), row - 1);
}

void ExcelFitAtName(const std::string& Name, int dRow, int dCol, const std::string& Text) {
  int row, col;
  NameCell(Name, row, col);
  // The column is widened first: its width decides how many lines the text wraps into, and so the
  // height the row needs.
  ExcelWidenForWords(row + dRow, col + dCol, Text);
  ExcelFitTextRows(row + dRow, row + dRow, col + dCol, Text);
}

void ExcelDeleteRowAtName(const std::string& Name) {
  int row, col;
  NameCell(Name, row, col);
  ExcelDeleteRow(List1Ref(), row);
  // A name whose rows are all gone goes with them: the workbook keeps no name
  // pointing at #REF!.
  office::Workbook& book = ExcelCurrentWorkbook.Workbook();
  // Looked up after the deletion, so that refersTo shows what the name points at now.
  const office::DefinedName* name = book.FindName(Name);
  if (name && name->refersTo.find("#REF!") != std::string::npos) book.DeleteName(Name, name->sheet);
}

void ExcelSolidBottomBorderAtName(const std::string& Name, int dRow, int dCol, ExcelBorderWeight Weight, int Count) {
  int row, col;
  NameCell(Name, row, col);
  ExcelSolidBottomBorder(row + dRow, col + dCol, Weight, Count);
}

// Must be called before ExcelFillNamesFromView, which throws when there is no factory or when the
// factory returns no view.
void SetPrezCeleFactory(TPrezCeleFactory factory) { PrezCeleFactory() = std::move(factory); }

// Fills the workbook's defined names from the properties of a view that is created for this call
// and freed at its end. A name without a matching property keeps the text of the template.
void ExcelFillNamesFromView(TLHC* Unit, TUznanePorostyMN* RecognisedStands) {
  const TPrezCeleFactory& factory = PrezCeleFactory();
  std::unique_ptr<TElement> view = factory ? factory(Unit, RecognisedStands) : nullptr;
  if (!view) throw Exception("Pohled na lesní celek (TLHCPrezCele) není k dispozici");
  // The application lists its names sorted without regard to case, without
  // the print areas and titles it keeps as names of its own.
  std::vector<std::string> names;
  for (const office::DefinedName& n : ExcelCurrentWorkbook.Workbook().Names())
    if (!rtl::SameText(n.name.substr(0, std::min<size_t>(n.name.size(), 6)), "_xlnm.")) names.push_back(n.name);
  // The names are copied and sorted before any cell is written; names that differ only in case
  // keep their order in the workbook.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) < 0; });
  for (const std::string& name : names) {
    try {
      // The part before "__" names the property, so "X__1" and "X__2" both show the property "X"
      // in different cells; a name without "__" is used whole.
      std::string property = name.substr(0, name.find("__"));
      if (view->HasProperty(property)) ExcelSetNamedCell(name, view->GetPropValue(property));
    } catch (const std::exception&) {
      // One name that cannot be filled does not stop the others.
    }
  }
}

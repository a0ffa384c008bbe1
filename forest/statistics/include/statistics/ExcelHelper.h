#pragma once
// The one layer through which the printing program writes its workbooks (the
// summaries, care plans, recognised-stand and subsidy reports, the Excel
// forms of the management book): one application and one current workbook
// for the whole program, opening templates, saving, and cell, row and name
// operations. Every cell operation works on the sheet "List1" of
// ExcelCurrentWorkbook, fetched anew for each call; rows and columns are
// counted from 1. Operations without a handler of their own let a failure of
// the workbook layer reach the caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/ExcelAutomation.h"
#include "rtl/Exception.h"

class TElement;
class TLHC;
class TUznanePorostyMN;

// The program's application: empty until the first ExcelOpenWorkbook.
// Callers test it (VarIsAssigned) before ExcelCloseAllWorkbooks; its Visible
// is kept and has no further effect.
extern TExcelRef ExcelApplication;
// The workbook every cell operation addresses: replaced by each open, never
// cleared by closing.
extern TExcelRef ExcelCurrentWorkbook;

// ---------------------------------------------------------------- file names

// A workbook or template that is not in its folder; the message names the file.
class EWorkbookMissing : public Exception {
 public:
  using Exception::Exception;
};

// The folder holding the template folders "sablony" and "sablonyKnih": the
// program folder unless set (tests set the build's data folder).
std::string ExcelProgramFolder();
void SetExcelProgramFolder(std::string folder);
// <program folder>\<folder>\<name>.xlt, the system's name of a template.
std::string ExcelTemplateName(const std::string& folder, const std::string& name);
// The file a workbook name of the system is kept in: our templates are
// ".xltx" where the system says ".xlt", and workbooks are written and read as
// ".xlsx" where it says ".xls" (or gives no extension, as the application
// adds its own); never Office Open XML under an .xls name. The file itself is
// found in its folder without regard to letter case.
std::string ExcelFileName(const std::string& fileName);

// ---------------------------------------------------------------- opening and saving

// Makes sure the application exists (one with no open workbook is dropped and
// made anew), opens the file as the new current workbook and hides the
// application again unless Visible. Shows "chybí excel" when no application
// can be made. A missing file raises EWorkbookMissing, "Chybí šablona sešitu
// <file>" ("Chybí sešit <file>" for a workbook), leaving no current workbook.
void ExcelOpenWorkbook(const std::string& FileName, bool Visible);
// Opens a further workbook in the running application as the current one
// (EWorkbookMissing as above).
void ExcelOpenNextWorkbook(const std::string& FileName);
// Saves the current workbook under the name, creating missing folders; a
// failure raises.
void ExcelSaveAs(const std::string& FileName);
// Saves the current workbook as DataDir\vypocty\Name.xls (see ExcelFileName),
// deleting an old file of that name first; a failed save is shown, not raised.
// A vypocty that is not a real folder is refused (rtl::OutputFolder): told,
// nothing saved. Whether the workbook was saved.
bool ExcelSaveToVypocty(const std::string& DataDir, const std::string& Name);
// Hands a written workbook (its file) to the desktop's program for workbooks,
// to be shown to the user; when no program takes it, says "chybí excel" with
// the file's path. Returns whether the workbook was handed on.
bool ExcelShowWorkbook(const std::string& file);
// Hands on the workbook a command has written, as the application shown to
// the user would show it: the current workbook under the name it was last
// saved as, when the application is visible (every command that opens its
// template visibly). False when there is none, or as ExcelShowWorkbook.
bool ExcelShowCurrentWorkbook();
// Closes the application's workbooks from the last to the first without
// saving. Raises when there is no application.
void ExcelCloseAllWorkbooks();

// ---------------------------------------------------------------- cells

// Typed input: a text that reads wholly as a number (with the process's
// decimal separator) becomes a number, an empty text clears the cell, any
// other text, one beginning with "=" included, stays text.
void ExcelSetText(int Row, int Col, const std::string& Text);
// Nothing is written when SkipZero and |Value| < 0.00001.
void ExcelSetNumber(int Row, int Col, bool SkipZero, double Value);
// As ExcelSetText: a caller's text never becomes a formula.
void ExcelSetFormula(int Row, int Col, const std::string& Text);
void ExcelSetFormulaNumber(int Row, int Col, double Value);
void ExcelSetNumberFormat(int Row, int Col, const std::string& Format);
// The characters Start .. Start + Length - 1 of the cell's text get the font
// name and size, bold for FontStyle "Tučné" and regular for any other, no
// strike-out or underline, automatic colour.
void ExcelSetCellFont(int Row, int Col, int Start, int Length, const std::string& FontName, int Size,
                      const std::string& FontStyle);
// Palette entry ColourIndex := Red + 256 Green + 65536 Blue, and the cell
// filled solid with that entry.
void ExcelSetCellColour(int ColourIndex, int Row, int Col, uint8_t Red, uint8_t Green, uint8_t Blue);
void ExcelMergeCells(int Row1, int Col1, int Row2, int Col2);
// The cell's text wraps within its width (or not).
void ExcelSetWrapText(int Row, int Col, bool Wrap);
// The cells around move as the workbook layer chooses (as Excel does).
void ExcelDeleteCells(int Row1, int Col1, int Row2, int Col2);
// A page break before the row.
void ExcelAddPageBreak(int Row, int Col);

// A border weight of Excel (xlHairline 1, xlThin 2, xlMedium -4138, xlThick 4):
// a type of its own, so that a weight and a count cannot be swapped.
struct ExcelBorderWeight {
  int Value;
};
// The bottom edge of the Count cells Row, FirstCol .. FirstCol + Count - 1,
// dotted or continuous, in automatic colour; Count 0 draws nothing.
void ExcelDottedBottomBorder(int Row, int FirstCol, ExcelBorderWeight Weight, int Count);
void ExcelSolidBottomBorder(int Row, int FirstCol, ExcelBorderWeight Weight, int Count);

// ---------------------------------------------------------------- rows

// The sum of the heights (points) of rows First .. Last; 0 when Last < First.
double ExcelRowsHeight(int First, int Last);
// Row heights in points, as types of their own so that the new and the old
// height cannot be swapped.
struct ExcelNewHeight {
  double Value;
};
struct ExcelOldHeight {
  double Value;
};
// When Apply the row gets NewHeight; Total moves by NewHeight - OldHeight in any case.
void ExcelSetRowHeight(int Row, bool Apply, double& Total, ExcelNewHeight NewHeight, ExcelOldHeight OldHeight);
// The lines Text needs wrapped in the cell Row, Col: in the cell's font and
// the width of its column, or of its merged area when it has one.
int ExcelTextLines(int Row, int Col, const std::string& Text);
// The same in the width of the columns Col1 .. Col2.
int ExcelTextLines(int Row, int Col1, int Col2, const std::string& Text);
// The cell Row, Col gets Text with its characters Start .. Start + Length -
// 1 in the font FontName, Size and FontStyle (as ExcelSetCellFont), the
// others in the cell's font, on one line of its width (its merged area's
// when it has one) that its row shows whole (office::RowShowsLineWhole):
// where the row is too low for a size, neither font keeps it; where the line
// is too wide, the cell's font shrinks by whole points as far as needed, down
// to Floor, and only then the run's. When even both at Floor are too wide,
// the text wraps. Gives the run's size.
int ExcelFitTextRun(int Row, int Col, const std::string& Text, int Start, int Length, const std::string& FontName,
                    int Size, const std::string& FontStyle, int Floor);
// The same for Text's longest word, in a cell that wraps Text at its blanks.
int ExcelFitWordsFont(int Row, int Col, const std::string& Text, int Floor);
// The column of the cell Row, Col made at least as wide as the longest word
// of Text in the cell's font, so that a wrapped text breaks only at blanks.
void ExcelWidenForWords(int Row, int Col, const std::string& Text);
// The height of the lines Text needs in the cell Row, Col (points).
double ExcelTextHeight(int Row, int Col, const std::string& Text);
// Rows First .. Last, which the cell First, Col spans (merged when more than
// one), made high enough for Text wrapped in it: the last row grows by what
// is missing; rows high enough stay. Gives the points added.
double ExcelFitTextRows(int First, int Last, int Col, const std::string& Text);
// Height grows by the heights of First .. Last; when DoCopy the whole rows
// (heights, merges and formats) are copied to row Target.
void ExcelCopyRows(int First, int Last, int Target, bool DoCopy, double& Height);
// Height grows by the heights of Row1 .. Row2; when DoCopy the block is
// copied to the cell DestRow, DestCol.
void ExcelCopyRangeToCell(int Row1, int Col1, int Row2, int Col2, int DestRow, int DestCol, bool DoCopy,
                          double& Height);
// Copies the block to the one beginning at DRow, DCol. Failures are shown,
// never raised.
void ExcelCopyCellBlock(int SRow1, int SCol1, int SRow2, int SCol2, int DRow, int DCol);
// The cells of columns 1 .. 40 of Row onto DestRow.
void ExcelCopyRowCells(int Row, int DestRow);
// Row is lowered by the number of rows first; then rows First .. Last go.
void ExcelDeleteRows(int First, int Last, int& Row);

// ---------------------------------------------------------------- defined names
// Names are found without regard to case. A missing name stands for row 0 and
// column 0, so the cell operation that follows raises.

// The named cell gets Text; a cell that wraps shows it whole: a list wider
// than the cell (its merged area) parted after its commas, the last row grown
// to the lines.
void ExcelSetNamedCell(const std::string& Name, const std::string& Text);
void ExcelWriteAtName(const std::string& Name, int dRow, int dCol, const std::string& Text);
void ExcelWriteNumberAtName(const std::string& Name, int dRow, int dCol, double Value);
// A new sheet row at the name's row, formatted as the row above, or that row
// deleted (a name left without rows goes too); names, merges and breaks move.
void ExcelInsertRowAtName(const std::string& Name);
void ExcelDeleteRowAtName(const std::string& Name);
// The row just above the named cell's row goes: the spare formatted row of a
// list whose rows are inserted at the name.
void ExcelDeleteRowAboveName(const std::string& Name);
// The cell dRow rows below and dCol columns right of the named cell shows
// Text whole: its column at least as wide as Text's longest word, its row
// high enough for the lines Text wraps into.
void ExcelFitAtName(const std::string& Name, int dRow, int dCol, const std::string& Text);
void ExcelSolidBottomBorderAtName(const std::string& Name, int dRow, int dCol, ExcelBorderWeight Weight, int Count);

// The named-property view over a forest unit and its recognised-stand set
// (TLHCPrezCele): its published properties are read by name through the
// class registry. The subsystem that declares the view installs the factory
// at start-up; tests install doubles.
using TPrezCeleFactory = std::function<std::unique_ptr<TElement>(TLHC* Unit, TUznanePorostyMN* RecognisedStands)>;
void SetPrezCeleFactory(TPrezCeleFactory factory);

// Every defined name of the current workbook (in the application's order:
// sorted without regard to case, print areas and titles left out) whose part
// before the first "__" is a property of the view gets the property's text in
// its cell. A failure with one name is passed over.
void ExcelFillNamesFromView(TLHC* Unit, TUznanePorostyMN* RecognisedStands);

#pragma once
// The grid bound to a forest set: one data row per element of the set (row 0
// holds the column titles), one column per visible column descriptor, each
// cell the text of one published property of the row's element. It paints
// each cell in the colour stored for that value, flags the element edited and
// colours the cell aqua when the user changes a value, refuses what does not
// fit the column, writes the row back on Enter, on a change of cell and on
// leaving, and moves the cursor by the cursor-movement rules (PohybKurzoru.h).
// The after-Enter and after-exit actions run when the world delivers the
// messages the grid posts to its message element.
//
// The grid only refers to its set and the set's elements: when either is
// freed (a division switch frees the whole division) the grid shows its title
// row only until it is bound again.
//
//   grid->SetName("stGrmDrevina");   // the name is the key of the rules
//   grid->SetDefaultLook();
//   grid->SetObLesMN(etaz->GetDrevinaMN());
//   grid->CreateColumns();           // then hide, retitle, resize, SetupColumns()
//   grid->Reload();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forest/ForestElement.h"
#include "forest/PropertyDescriptors.h"
#include "print/Canvas.h"
#include "ui/Grids.h"

class TComboBoxMuj;
class TForm;
class TStringGridMuj;
class TWinControl;

// The grid's own receiver of the messages it posts (code 10: "PoEntruIExitu,",
// "PoExitu," or "PoEntru," followed by the key).
class TStringGridMujElement : public TOwnerElement {
  SX_CLASS(TStringGridMujElement)
 public:
  TStringGridMuj* Grid = nullptr;
  bool EnterActionsRan = false;
  bool ExitActionsRan = false;
  void HandleMessage(TNerionMessage& message, bool& handled) override;
};

// A column the grid shows: the property, its title, width and alignment.
struct TShownColumn {
  const char* Prop;
  const char* Caption;
  int32_t Width;
  TPoziceTisku Alignment;
};

class TStringGridMuj : public TStringGrid {
  SX_CLASS(TStringGridMuj)
 public:
  explicit TStringGridMuj(TComponent* owner = nullptr);
  ~TStringGridMuj() override;

  // Published.
  bool VybiraloSe = false;         // set by every key and mouse press in the grid
  int32_t PrvniRadaHeigth = -1;    // title row height; -1 leaves the title row alone
  TFont& TitleFont() { return titleFont_; }
  TColor TitleColor = clBtnFace;
  bool GetPouzeCteni();
  void SetPouzeCteni(bool value);
  bool GetKontrolovatSdileni();
  void SetKontrolovatSdileni(bool value);
  bool DrzetRowVOknePoMnozineDoGridu = false;  // the next mouse move scrolls the current row into view
  int32_t GetLRow() const { return Row(); }
  // Moves the row without storing values or running exit actions.
  void SetLRow(int32_t row);

  // The bound set (none: only the title row); the grid does not own it. A
  // freed set reads as none.
  TLesniMnozina* ObLesMN();
  void SetObLesMN(TLesniMnozina* set);
  TVlastnostiSloupcuMN* Sloupce = nullptr;  // the column descriptors; owned
  int32_t HighlightMode = 0;  // 0 none, 1 the current cell, 2 its row, 3 its column
  bool AutoRowHeight = false;
  bool CellChanged = false;
  bool StoreOnSelect = true;
  // A value 0 shows as an empty cell: the grid's rows hold a number, and 0 is
  // a row not filled in yet. What the user types is stored as before.
  bool ZeroShownEmpty = false;
  TStringGridMujElement* MessageElement = nullptr;  // owned
  int32_t MouseDownX = 0, MouseDownY = 0;

  void SetDefaultLook();
  void SetListLook();
  virtual void ColumnsCreated() {}
  virtual void CreateColumns();
  void SetupColumns();
  // After CreateColumns: every column hidden but these, with their titles,
  // widths and alignments; then SetupColumns.
  void ShowOnlyColumns(const std::vector<TShownColumn>& columns);
  void SetupColumnsScaled(int32_t base, int32_t actual);
  void Reload();
  void FillFromSet();
  // Writes the cells whose text the user changed since the grid showed them.
  void StoreToSet();
  void AddRow();
  void DeleteCurrentRow();
  void DuplicateCurrentRow();
  int32_t FindColumnIndex(const std::string& name);
  int32_t RowOfCurrentElement();
  int32_t GetColumnLeft(int32_t col);
  int32_t RowTop(int32_t row);
  void KeepCurrentRowVisible();
  bool IsHighlighted(int32_t col, int32_t row);

  // The element of a data row and the descriptor of a column; none when the
  // row has no element (or it was freed) or the column no descriptor.
  TObecnyLesniPrvek* RowElement(int32_t row);
  TVlastnostiSloupcu* ColumnDescriptor(int32_t col);
  // The key of the cursor rules for a column: grid name + "#" + property name.
  std::string ColumnKey(int32_t col);

  // Ignored while a set is bound: the window repaints itself.
  void Repaint() override;
  void DoExit() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  // The title row is never edited, even when it is the grid's only row.
  bool CanEditShow() const override;
  bool SelectCell(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void GridMouseDown(int x, int y, TShiftState shift, bool right) override;
  void GridMouseMove(int x, int y, TShiftState shift) override;
  void RestoreEditText(int col, int row, const std::string& text) override;

 private:
  // The colour and edited flag a cell's value had before the first key of
  // its edit changed them.
  struct TTyping {
    int32_t ElementRef = 0;  // none: nothing remembered
    std::string Prop;
    TColor Colour = 0;
    bool BylEditovan = false;
  };
  bool ShownText(int32_t col, int32_t row, std::string& text) const;
  bool CellChangedByUser(int32_t col, int32_t row);
  // The code-list box of the window that edits the column (none: a column
  // without a code list).
  TComboBoxMuj* CodeBoxOf(TVlastnostiSloupcu* column);
  // StoreToSet; the number of cells written. A text typed into a code column
  // that its box does not take is not written: the cell shows the value
  // again and the user is told (`refused` set).
  int StoreChangedCells(bool* refused = nullptr);
  // Puts back what typing in the cell being left changed, when its text
  // came back to the shown one.
  void UndoTyping();
  // Whether the set and every row element are still alive; when not, the
  // grid lets them go and keeps its title row only.
  bool BindingAlive();
  void DropBinding();
  bool Editable() const { return (Options() & goEditing) != 0; }
  bool Refuses(TVlastnostiSloupcu* column, const std::string& text);
  void AfterEnter();

  TFont titleFont_;
  int32_t setRef_ = 0;
  std::vector<int32_t> rowRefs_;  // reference numbers of the row elements, by row
  std::vector<std::vector<std::string>> shown_;  // the texts the grid filled in, by row and column
  TTyping typing_;
};

// The control left last: grid name + "#" + property for a grid, a
// single-field grid's name; empty at start.
std::string& LastExitedControl();
// False while a table combo box writes its row.
bool& TableComboIdle();

// The checks of a typed text shared by the data-entry grids: too long
// (`length` counted by the caller), not digits ('I'), not letters ('A'), not
// a number or with too many decimals ('F'); an empty text always fits.
bool RefusesTypedValue(const std::string& text, int32_t length, int32_t maxLength, char type, int32_t decimals);
// A refused text: 32 beeps, and the editor shows the cell's kept text again.
void RefuseEditedText(TCustomGrid& grid, const std::string& kept);
// '$': aqua becomes yellow, any other colour aqua; the element is flagged edited.
void ToggleEnteredColour(TObecnyLesniPrvek* element, const std::string& prop);
// "Arial CE" 10 bold black, the font of the data-entry grids.
void SetDataEntryFont(TFont& font);
// The red corner flag of a cell with a mark number, and the number on it.
void DrawCellMark(TCanvas& canvas, const TRect& rect, int32_t mark);

void RefreshGridIfVisible(TStringGridMuj* grid);
// Runs the control's exit handling, so that a value being typed is stored
// before the window saves or closes.
void CallControlDoExit(TWinControl* control);
void CallDoExit(TWinControl* control);
// Whether the control is a data field whose exit handling stores what is
// typed into it: a grid, a single field or a code-list box over one.
bool IsDataField(TWinControl* control);
// Runs the exit handling of the window's focused data field, so that what is
// being typed is stored, or refused and told, before the window saves or
// closes.
void ExitFocusedField(TForm* form);
int32_t ControlCenterX(TControl* control);
void CenterControlAtX(TControl* control, int32_t x);
void PlaceBelow(TControl* control, TControl* above);

void RegisterStringGridMujClasses();

/*
 * Shows the properties of an object in a window with three grids and writes edited values back.
 * Execute wraps the input object in a TInstanceProperties and FillGrids spreads its properties
 * over the grids. A double click or Enter in a grid sends message 76 to the editor, whose
 * HandleMessage takes the name and text of the selected row, sets the property and fills the grids
 * again. Window and editor point at each other, so whichever goes first has to clear the other's
 * pointer: the editor does it in its destructor, the window through FormClosed.
 */
#include "silvarex/ObjectPropertyEditor.h"
#include "rtl/Text.h"

#include "framework/World.h"
#include "silvarex/InstanceProperties.h"
#include "silvarex/NerionEvents.h"
#include "ui/ComCtrls.h"
#include "ui/FormTable.h"
#include "ui/Grids.h"
#include "ui/StdCtrls.h"

// Finds the framework class an element is built on, or null for a null object or one that is not
// an element. The first match wins, so a derived class has to stand before its bases in the list;
// with TElement first, every element would stop there.
const TClassInfo* FrameworkBaseClass(TObject* object) {
  if (!object || !object->Is<TElement>()) return nullptr;
  for (const TClassInfo* cls : {&TOwnerEntity::StaticClass(), &TNameEntity::StaticClass(), &TEntity::StaticClass(),
                                &TOwnerElement::StaticClass(), &TNameElement::StaticClass(), &TElement::StaticClass()})
    if (object->InheritsFrom(*cls)) return cls;
  return &TElement::StaticClass();
}

// ---------------------------------------------------------------- TFProp

const TClassInfo& TFProp::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFProp>("TFProp", &TForm::StaticClass(), "Prop")
      .field("SelRow", &TFProp::SelRow)
      .read("PropName", &TFProp::GetPropName)
      .read("PropString", &TFProp::GetPropString);
  return info;
}

TFProp::TFProp(TComponent* owner) : TForm(owner) {
  SetCaption("Properties");
  SetPosition(TPosition::poDefault);
  SetBounds(200, 120, 320, 420);
  BuildControls(*this, {
      {&TPanel::StaticClass, "Panel1", "", 0, 0, 312, 49, "", TAlign::alTop},
      {&TLabel::StaticClass, "lbClassName", "Panel1", 8, 4, 297, 13, "lbClassName"},
      {&TButton::StaticClass, "btZobraz", "Panel1", 8, 21, 75, 23, "Zobraz"},
      {&TButton::StaticClass, "btExplore", "Panel1", 88, 21, 75, 23, "Model"},
      {&TButton::StaticClass, "btOwners", "Panel1", 168, 21, 75, 23, "Vlastníci"},
      {&TPageControl::StaticClass, "PageControl", "", 0, 49, 312, 344, "", TAlign::alClient},
      {&TTabSheet::StaticClass, "tsElementProperties", "PageControl", 4, 24, 304, 316, "El.vlastnosti"},
      {&TStringGrid::StaticClass, "sgElementProperties", "tsElementProperties", 0, 0, 304, 316, "", TAlign::alClient},
      {&TTabSheet::StaticClass, "tsAscProperties", "PageControl", 4, 24, 304, 316, "Vlastnosti"},
      {&TStringGrid::StaticClass, "sgAscProperties", "tsAscProperties", 0, 0, 304, 316, "", TAlign::alClient},
      {&TTabSheet::StaticClass, "tsMethods", "PageControl", 4, 24, 304, 316, "Metody"},
      {&TStringGrid::StaticClass, "sgMethods", "tsMethods", 0, 0, 304, 316, "", TAlign::alClient},
  });
  lbClassName = &ControlByName<TLabel>(*this, "lbClassName");
  btZobraz = &ControlByName<TButton>(*this, "btZobraz");
  btExplore = &ControlByName<TButton>(*this, "btExplore");
  btOwners = &ControlByName<TButton>(*this, "btOwners");
  PageControl = &ControlByName<TPageControl>(*this, "PageControl");
  tsElementProperties = &ControlByName<TTabSheet>(*this, "tsElementProperties");
  tsAscProperties = &ControlByName<TTabSheet>(*this, "tsAscProperties");
  tsMethods = &ControlByName<TTabSheet>(*this, "tsMethods");
  sgElementProperties = &ControlByName<TStringGrid>(*this, "sgElementProperties");
  sgAscProperties = &ControlByName<TStringGrid>(*this, "sgAscProperties");
  sgMethods = &ControlByName<TStringGrid>(*this, "sgMethods");
  // The grids share one set of handlers, and with them SelRow and the stored mouse position.
  for (TStringGrid* grid : {sgElementProperties, sgAscProperties, sgMethods}) BindGrid(grid);
  PageControl->SetActivePage(tsAscProperties);

  btZobraz->OnClick = [this](TObject*) { PostRequest(33); };
  btExplore->OnClick = [this](TObject*) { PostRequest(39); };
  btOwners->OnClick = [this](TObject*) { PostRequest(40); };
  OnResize = [this](TObject*) { FitValueColumn(); };
  // Closing frees the window, and its destructor then tells the editor.
  OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TFProp::~TFProp() {
  // Editor is null when the editor itself is deleting the window, and then no call goes back.
  if (Editor) Editor->FormClosed();
}

void TFProp::BindGrid(TStringGrid* grid) {
  grid->SetColCount(2);
  grid->SetRowCount(1);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetDefaultRowHeight(20);
  grid->SetColWidths(0, 151);
  grid->SetColWidths(1, 145);
  grid->SetOptions(grid->Options() | goEditing);
  // The double-click and key handlers get no coordinates, so the last mouse position is kept for
  // EditCell.
  grid->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
  };
  grid->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    // Releasing the mouse may end the dragging of a column border, so the value column is fitted
    // again.
    FitValueColumn();
  };
  // Names are looked at, values edited.
  grid->OnSelectCell = [this](TObject*, int col, int row, bool& canSelect) {
    if (col == 0) {
      canSelect = false;
      return;
    }
    SelRow = row;
  };
  grid->OnDblClick = [this, grid](TObject*) { EditCell(grid); };
  grid->OnKeyDown = [this, grid](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_RETURN) EditCell(grid);
  };
}

// Any page other than the element and method sheets falls to the grid of general properties.
TStringGrid* TFProp::ActiveGrid() {
  TTabSheet* page = PageControl->ActivePage();
  if (page == tsElementProperties) return sgElementProperties;
  if (page == tsMethods) return sgMethods;
  return sgAscProperties;
}

// SelRow is one number for all the grids and is read against the active one. Row 0 counts as no
// selection, and a row past the end, possible after a change to a shorter grid, also gives an
// empty text.
std::string TFProp::GetPropName() {
  TStringGrid* grid = ActiveGrid();
  if (SelRow == 0 || SelRow >= grid->RowCount()) return {};
  return grid->Cells(0, SelRow);
}

std::string TFProp::GetPropString() {
  TStringGrid* grid = ActiveGrid();
  if (SelRow == 0 || SelRow >= grid->RowCount()) return {};
  return grid->Cells(1, SelRow);
}

// Sends the cell under the last stored mouse position, column as X and row as Y. HandleMessage
// tests the row only for zero and takes the property itself from SelRow.
void TFProp::EditCell(TStringGrid* grid) {
  if (!Editor) return;
  int col = 0, row = 0;
  grid->MouseToCell(mouseX_, mouseY_, col, row);
  (new TNerionMouseEvent(76, Editor, Editor, 0, 0, col, row, 1))->Post();
}

void TFProp::FitValueColumn() {
  TStringGrid* grid = ActiveGrid();
  // Gives the value column what the name column leaves, less one pixel: a client width of 300 and
  // names at 151 give 148.
  grid->SetColWidths(1, grid->ClientWidth() - grid->ColWidths(0) - 1);
}

// Passes a request from one of the buttons to the main tool of the current world, or to a null
// receiver when there is no world, together with the editor's input element. An object set through
// SetInputObject is not passed on.
void TFProp::PostRequest(int32_t code) {
  if (!Editor) return;
  TWorld* world = TWorld::Current();
  Editor->PostMessageTo(code, world ? world->GetMainTool() : nullptr, Editor->GetInput());
}

// ---------------------------------------------------------------- TObjectPropertyEditor

const TClassInfo& TObjectPropertyEditor::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TObjectPropertyEditor>("TObjectPropertyEditor", &TTool::StaticClass(), "Prop")
          .read("Form", &TObjectPropertyEditor::GetForm)
          .prop("Left", &TObjectPropertyEditor::GetLeft, &TObjectPropertyEditor::SetLeft)
          .prop("Top", &TObjectPropertyEditor::GetTop, &TObjectPropertyEditor::SetTop)
          .prop("Width", &TObjectPropertyEditor::GetWidth, &TObjectPropertyEditor::SetWidth)
          .prop("Height", &TObjectPropertyEditor::GetHeight, &TObjectPropertyEditor::SetHeight)
          .prop("Caption", &TObjectPropertyEditor::GetCaption, &TObjectPropertyEditor::SetCaption);
  return info;
}

TObjectPropertyEditor::~TObjectPropertyEditor() {
  if (form_) {
    // Cleared before the delete, because the window's destructor would otherwise call FormClosed
    // on an editor that is itself being destroyed.
    form_->Editor = nullptr;
    delete form_;
    form_ = nullptr;
  }
  delete properties_;
}

// Creates the window on first use. The position, size and caption accessors all go through here,
// so even reading Left brings a window into being, though Execute is what shows it.
TFProp* TObjectPropertyEditor::GetForm() {
  if (!form_) {
    form_ = new TFProp(nullptr);
    form_->Editor = this;
  }
  return form_;
}

// Called from the window's destructor, so the pointer is only dropped; deleting the form here
// would destroy it twice.
void TObjectPropertyEditor::FormClosed() {
  form_ = nullptr;
  // The editor ends with its window.
  PostMessageTo(1, this, nullptr);
}

int32_t TObjectPropertyEditor::GetLeft() { return GetForm()->Left(); }
int32_t TObjectPropertyEditor::GetTop() { return GetForm()->Top(); }
int32_t TObjectPropertyEditor::GetWidth() { return GetForm()->Width(); }
int32_t TObjectPropertyEditor::GetHeight() { return GetForm()->Height(); }
void TObjectPropertyEditor::SetLeft(int32_t v) { GetForm()->SetLeft(v); }
void TObjectPropertyEditor::SetTop(int32_t v) { GetForm()->SetTop(v); }
void TObjectPropertyEditor::SetWidth(int32_t v) { GetForm()->SetWidth(v); }
void TObjectPropertyEditor::SetHeight(int32_t v) { GetForm()->SetHeight(v); }
std::string TObjectPropertyEditor::GetCaption() { return GetForm()->Caption(); }
void TObjectPropertyEditor::SetCaption(const std::string& text) { GetForm()->SetCaption(text); }

// Keeps the reference number instead of a pointer, with 0 for no object; InputObject looks the
// object up again when it is needed.
void TObjectPropertyEditor::SetInputObject(TObject* object) { object_ = object ? object->RefNumber() : 0; }

// An input element takes precedence over an object set by number.
TObject* TObjectPropertyEditor::InputObject() {
  if (TElement* input = GetInput()) return input;
  return TObject::FromRefNumber(object_);
}

void TObjectPropertyEditor::Execute() {
  TObject* input = InputObject();
  if (!input) return;
  // A second Execute starts with a fresh property list, so nothing of the former instance is
  // carried over in it.
  delete properties_;
  properties_ = new TInstanceProperties;
  properties_->SetInstance(input);
  // The heading needs the NAME value now, since FillGrids moves the same list on to other
  // properties.
  properties_->SetPropName("NAME");
  TFProp* form = GetForm();
  form->lbClassName->SetCaption(properties_->GetPropString() + " : " + input->ClassName());

  form->tsElementProperties->SetEnabled(true);
  const TClassInfo* base = FrameworkBaseClass(input);
  isElement_ = base != nullptr;
  if (base) {
    form->tsElementProperties->SetCaption(base->Name);
    // FillGrids treats this many leading properties as those of the framework class: with 5,
    // indexes 0 to 4 go to the element grid. This relies on the list starting with them.
    elementPropCount_ = static_cast<int>(base->Props.size());
  } else {
    form->tsElementProperties->SetEnabled(false);
    elementPropCount_ = 0;
  }
  FillGrids();
  form->Show();
}

namespace {

// The text of a property in the grid: objects by their names.
std::string PropertyCellText(TObject* instance, TProperty* prop) {
  const TPropInfo* d = prop->Descriptor();
  if (d && d->Kind == rtl::tkClass) {
    TObject* held = d->Readable() ? rtl::AsObject(d->Get(*instance)) : nullptr;
    if (!held) return "nil";
    if (auto* c = dynamic_cast<TComponent*>(held)) return c->Name();
    if (auto* e = dynamic_cast<TElement*>(held)) return e->GetName();
    return held->ClassName();
  }
  return prop->GetPropString();
}

// Adds rows as they are needed and never removes any.
void PutRow(TStringGrid* grid, int row, const std::string& name, const std::string& value) {
  if (row >= grid->RowCount()) grid->SetRowCount(row + 1);
  grid->SetCells(0, row, name);
  grid->SetCells(1, row, value);
}

}  // namespace

void TObjectPropertyEditor::FillGrids() {
  if (!properties_ || !form_) return;
  TObject* instance = properties_->GetInstance();
  int ascRow = 0, methodRow = 0;
  // Declared outside the try block so that the error message can name the property being read when
  // it failed.
  std::string current;
  try {
    for (int i = 0; i < properties_->GetPropCount(); ++i) {
      properties_->SetPropIndex(i);
      TProperty* prop = properties_->GetActualProperty();
      current = prop->GetName();
      std::string value = PropertyCellText(instance, prop);
      // Leading framework properties keep their index as row number, whatever their kind. The
      // other two grids count their own rows, so these stay free of gaps.
      if (isElement_ && i < elementPropCount_) PutRow(form_->sgElementProperties, i, current, value);
      else if (prop->GetTypeKind() == rtl::tkMethod) PutRow(form_->sgMethods, methodRow++, current, value);
      else PutRow(form_->sgAscProperties, ascRow++, current, value);
    }
  } catch (const std::exception&) {
    rtl::ShowMessage("Error filling property form (" + current + ")");
  }
  filled_ = true;
}

void TObjectPropertyEditor::HandleMessage(TNerionMessage& message, bool& handled) {
  // The base tool goes first, and a message it has handled is left alone.
  TTool::HandleMessage(message, handled);
  if (handled || message.Message != 76) return;
  handled = true;
  auto* event = dynamic_cast<TNerionMouseEvent*>(&message);
  // The window may have closed between sending and handling, so form_ is checked here. The message
  // still counts as handled when there is nothing to edit.
  if (!event || event->Y == 0 || !form_ || form_->SelRow == 0 || !properties_) return;
  std::string name = form_->GetPropName();
  std::string text = form_->GetPropString();
  properties_->SetPropName(name);
  TProperty* prop = properties_->GetActualProperty();
  // Confirms that the lookup arrived at the wanted property, so that an unknown or empty name
  // cannot write the text into a different one.
  if (!prop || !rtl::SameText(prop->GetName(), name)) return;
  const TPropInfo* d = prop->Descriptor();
  if (d && d->Kind == rtl::tkClass) {
    // Objects are never written from a text: a held object gets its own editor.
    TObject* held = d->Readable() ? rtl::AsObject(d->Get(*properties_->GetInstance())) : nullptr;
    if (held) {
      // No pointer to the new editor is kept: it lives until its own HandleToolDone deletes it.
      auto* editor = new TObjectPropertyEditor;
      if (auto* e = dynamic_cast<TElement*>(held)) editor->SetInput(e);
      else editor->SetInputObject(held);
      editor->Execute();
    }
  } else {
    properties_->SetPropString(text);
  }
  // Reading everything back shows the value the object now holds, and puts the object's name back
  // over any text typed into its cell.
  FillGrids();
}

void TObjectPropertyEditor::HandleToolDone(TNerionMessage&, bool& handled) {
  handled = true;
  // The editor has to come from new, and nothing may touch its members after this line.
  delete this;
}

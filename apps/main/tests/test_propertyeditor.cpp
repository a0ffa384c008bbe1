/*
 * Opens the property editor on small sample objects, compares its grids with the samples'
 * registered fields, and edits cells to see the values arrive in the objects. The usual path is a
 * message delivered to the main tool, which adds an editor to its tools; the editor's form then
 * holds the grids that the tests read and change. Edits are posted as events, so the message queue
 * has to run before a result can be checked. Two tests add an editor by hand instead, to give it a
 * plain object or no input.
 */
#include <gtest/gtest.h>

#include "SilvarexTestSupport.h"
#include "print/Bitmap.h"
#include "silvarex/InstanceProperties.h"
#include "silvarex/NerionEvents.h"
#include "silvarex/ObjectPropertyEditor.h"
#include "ui/ComCtrls.h"
#include "ui/Grids.h"

namespace {

// An object with one field of each sort the editor treats differently: text, number, object
// reference and method. The first three appear on the properties tab and OnDone on the methods
// tab. The tests compare against the default values given here.
class TEditorSample : public TOwnerEntity {
  SX_CLASS(TEditorSample)
 public:
  std::string Label = "štítek";
  int32_t Pocet = 5;
  TElement* Target = nullptr;
  rtl::MethodRef OnDone;
};

// A persistent object that is no element.
class TPlainSample : public TObject {
  SX_CLASS(TPlainSample)
 public:
  int32_t Size = 3;
  double Ratio = 0.5;
};

// Reads from row 0, so a heading row would show up in the result; the grids have no fixed rows.
std::vector<std::string> Column(TStringGrid* grid, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < grid->RowCount(); ++r) out.push_back(grid->Cells(col, r));
  return out;
}

class PropertyEditorTest : public SilvarexRun {
 protected:
  void SetUp() override {
    SilvarexRun::SetUp();
    sample = new TEditorSample;
    sample->SetName("vzorek");
    world->GetObjectModel()->SetNextElement(sample);
  }

  // Relies on the delivery having added the editor before it returns, as the last of the tools.
  // The result is null when the last tool is of another class.
  TObjectPropertyEditor* Open(TElement* element) {
    TNerionMessage request(63, nullptr, tool, element);
    Deliver(request);
    return dynamic_cast<TObjectPropertyEditor*>(tool->GetTool(tool->ToolCount() - 1));
  }

  // Edits the value in a row of the "Vlastnosti" tab as the user does.
  void EditRow(TObjectPropertyEditor* editor, int row, const std::string& text) {
    TFProp* form = editor->GetForm();
    // The page, the selected row and the cell text are set before the event is posted, because the
    // editor handles the event from that state. Column 1 holds the values, column 0 the names.
    form->PageControl->SetActivePage(form->tsAscProperties);
    form->SelRow = row;
    form->sgAscProperties->SetCells(1, row, text);
    (new TNerionMouseEvent(76, editor, editor, 0, 0, 1, row, 1))->Post();
    // Post only queues the event. Handling it here lets the callers check the object right after
    // the call.
    Application().ProcessMessages();
  }

  TEditorSample* sample = nullptr;
};

}  // namespace

// The order of the field calls is the order of the grid rows, so row 1 is Pocet and row 2 is
// Target. The strings given here are the names shown in column 0.
const TClassInfo& TEditorSample::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TEditorSample>("TEditorSample", &TOwnerEntity::StaticClass(), "Tests")
      .field("Label", &TEditorSample::Label)
      .field("Pocet", &TEditorSample::Pocet)
      .field("Target", &TEditorSample::Target)
      .field("OnDone", &TEditorSample::OnDone);
  return info;
}

const TClassInfo& TPlainSample::StaticClass() {
  // The base is TObject and not TOwnerEntity, which is why the element tab is disabled for this
  // class.
  static const TClassInfo info = rtl::ClassBuilder<TPlainSample>("TPlainSample", &TObject::StaticClass(), "Tests")
      .field("Size", &TPlainSample::Size)
      .field("Ratio", &TPlainSample::Ratio);
  return info;
}

TEST_F(PropertyEditorTest, AnElementsPropertiesOnTheirTabs) {
  TObjectPropertyEditor* editor = Open(sample);
  ASSERT_NE(editor, nullptr);
  TFProp* form = editor->GetForm();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->Caption(), "Properties");
  EXPECT_EQ(form->lbClassName->Caption(), "vzorek : TEditorSample");
  EXPECT_EQ(form->tsElementProperties->Caption(), "TOwnerEntity");
  EXPECT_TRUE(form->tsElementProperties->Enabled());
  EXPECT_EQ(form->PageControl->ActivePage(), form->tsAscProperties);

  // The expected names come from the class information, so a property added to TOwnerEntity does
  // not break this test.
  std::vector<std::string> base;
  for (const TPropInfo& p : TOwnerEntity::StaticClass().Props) base.push_back(p.Name);
  EXPECT_EQ(Column(form->sgElementProperties, 0), base);
  EXPECT_EQ(Column(form->sgAscProperties, 0), (std::vector<std::string>{"Label", "Pocet", "Target"}));
  // An empty object reference is shown as "nil", and an unset method on its own tab as "0;0".
  EXPECT_EQ(Column(form->sgAscProperties, 1), (std::vector<std::string>{"štítek", "5", "nil"}));
  EXPECT_EQ(Column(form->sgMethods, 0), (std::vector<std::string>{"OnDone"}));
  EXPECT_EQ(Column(form->sgMethods, 1), (std::vector<std::string>{"0;0"}));
  EXPECT_EQ(form->sgAscProperties->ColWidths(0), 151);
  EXPECT_EQ(form->sgAscProperties->ColCount(), 2);
  EXPECT_EQ(form->sgAscProperties->FixedRows(), 0);

  // The window's caption and bounds through the tool.
  editor->SetCaption("Vzorek");
  EXPECT_EQ(form->Caption(), "Vzorek");
  editor->SetLeft(40);
  EXPECT_EQ(editor->GetLeft(), 40);
}

TEST_F(PropertyEditorTest, EditingWritesValuesBackAndRefills) {
  TObjectPropertyEditor* editor = Open(sample);
  TFProp* form = editor->GetForm();
  EditRow(editor, 1, "abc");  // Pocet: not a number
  EXPECT_EQ(sample->Pocet, 0);
  // The grid shows the value read back from the object, not the text typed: "abc" became 0 and the
  // cell follows.
  EXPECT_EQ(form->sgAscProperties->Cells(1, 1), "0");
  EXPECT_EQ(form->sgAscProperties->RowCount(), 3);  // filled again in place
  EditRow(editor, 1, "17");
  EXPECT_EQ(sample->Pocet, 17);

  // Row 0 is looked at, never edited.
  EditRow(editor, 0, "jiný");
  EXPECT_EQ(sample->Label, "štítek");

  // A class-typed property holding nothing: no further window, nothing written.
  size_t forms = ui::Forms().size();
  EditRow(editor, 2, "7");
  EXPECT_EQ(sample->Target, nullptr);
  EXPECT_EQ(form->sgAscProperties->Cells(1, 2), "nil");
  EXPECT_EQ(ui::Forms().size(), forms);
}

TEST_F(PropertyEditorTest, ADoubleClickOnAValueWritesIt) {
  TObjectPropertyEditor* editor = Open(sample);
  TStringGrid* grid = editor->GetForm()->sgAscProperties;
  ui::test::ProcessEvents();
  // Cells are addressed column first: (1, 1) is the value cell of Pocet. The clicks below land 5
  // pixels inside its corner.
  TRect cell = grid->CellRect(1, 1);
  ui::test::ClickAt(grid, cell.Left + 5, cell.Top + 5);
  EXPECT_EQ(editor->GetForm()->SelRow, 1);
  EXPECT_EQ(editor->GetForm()->GetPropName(), "Pocet");
  // This changes the text in the grid and nothing else; the double click then writes 33 into the
  // object.
  grid->SetCells(1, 1, "33");
  ui::test::DoubleClick(grid, cell.Left + 5, cell.Top + 5);
  Application().ProcessMessages();
  EXPECT_EQ(sample->Pocet, 33);
  // The name column is not selected.
  bool canSelect = true;
  // The handler answers through canSelect. Row 2 is offered in the name column, so a refusal must
  // also leave SelRow at 1.
  grid->OnSelectCell(grid, 0, 2, canSelect);
  EXPECT_FALSE(canSelect);
  EXPECT_EQ(editor->GetForm()->SelRow, 1);
}

TEST_F(PropertyEditorTest, AnObjectValuedPropertyOpensItsOwnEditor) {
  auto* target = new TOwnerEntity;
  target->SetName("cil");
  sample->SetNextElement(target);
  sample->Target = target;
  TObjectPropertyEditor* editor = Open(sample);
  EXPECT_EQ(editor->GetForm()->sgAscProperties->Cells(1, 2), "cil");
  size_t forms = ui::Forms().size();
  // The text is the one already shown. For a row that holds an object the edit opens a window on
  // that object and leaves the reference as it is.
  EditRow(editor, 2, "cil");
  ASSERT_EQ(ui::Forms().size(), forms + 1);
  // The new window is expected at the end of the list of forms.
  auto* further = dynamic_cast<TFProp*>(ui::Forms().back());
  ASSERT_NE(further, nullptr);
  EXPECT_EQ(further->lbClassName->Caption(), "cil : TOwnerEntity");
  EXPECT_EQ(sample->Target, target);
  // Closing its window ends the further editor.
  further->Close();
  Application().ProcessMessages();
  Application().ProcessMessages();
  EXPECT_EQ(ui::Forms().size(), forms);
  // So does the first one's, which leaves the main tool's tools.
  editor->GetForm()->Close();
  Application().ProcessMessages();
  Application().ProcessMessages();
  EXPECT_EQ(tool->ToolCount(), 0);
}

TEST_F(PropertyEditorTest, APlainObjectHasNoElementTab) {
  TPlainSample plain;
  auto* editor = new TObjectPropertyEditor;
  tool->AddTool(editor);
  editor->SetInputObject(&plain);
  editor->Execute();
  TFProp* form = editor->GetForm();
  EXPECT_FALSE(form->tsElementProperties->Enabled());
  // A plain object has no name, so the part before the colon is empty.
  EXPECT_EQ(form->lbClassName->Caption(), " : TPlainSample");
  EXPECT_EQ(Column(form->sgAscProperties, 0), (std::vector<std::string>{"Size", "Ratio"}));
  // Numbers are shown with a decimal comma, yet the edit below is typed with a point and is read
  // as 1.25.
  EXPECT_EQ(Column(form->sgAscProperties, 1), (std::vector<std::string>{"3", "0,5"}));
  EditRow(editor, 1, "1.25");
  EXPECT_DOUBLE_EQ(plain.Ratio, 1.25);
  // Deleted while the plain object, a local of this test, still exists, so the editor does not
  // outlive its input.
  delete editor;
}

// Execute without an input object must return without opening a window.
TEST_F(PropertyEditorTest, NoInputNoWindow) {
  auto* editor = new TObjectPropertyEditor;
  tool->AddTool(editor);
  size_t forms = ui::Forms().size();
  editor->Execute();
  EXPECT_EQ(ui::Forms().size(), forms);
}

TEST_F(PropertyEditorTest, Screenshot) {
  TObjectPropertyEditor* editor = Open(sample);
  TFProp* form = editor->GetForm();
  // Fixed bounds give the picture the same size on each run.
  form->SetBounds(100, 100, 320, 300);
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(form, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "propertyeditor"));
}

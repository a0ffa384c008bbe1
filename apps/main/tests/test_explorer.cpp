/*
 * Runs the model explorer against a small object model in memory and checks its tree, detail list,
 * status line, images, popup menu and watch window. The fixture registers the entity classes, and
 * its helpers add named elements and class models. Explore then sends the main tool a request and
 * hands back the explorer that it opened, whose form the tests inspect and click. Class models and
 * images go into the system register before the explorer is opened. Elements may also be added
 * later, which shows when the tree and the list are read again.
 */
#include <gtest/gtest.h>

#include "SilvarexTestSupport.h"
#include "framework/Models.h"
#include "framework/NerionClasses.h"
#include "framework/SystemRegister.h"
#include "framework/TypeElements.h"
#include "print/Bitmap.h"
#include "silvarex/Explorer.h"
#include "silvarex/WatchForm.h"
#include "ui/ComCtrls.h"
#include "ui/Grids.h"
#include "ui/ImgList.h"
#include "ui/StdCtrls.h"

namespace {

// Two registered entity classes whose class models show the same sub-class,
// a registered item class with a property, and one class nobody registered.
class TExplorerStandA : public TOwnerEntity {
  SX_CLASS(TExplorerStandA)
};
class TExplorerStandB : public TOwnerEntity {
  SX_CLASS(TExplorerStandB)
};
class TExplorerItem : public TOwnerEntity {
  SX_CLASS(TExplorerItem)
 public:
  // Read by name through the class information below, which is how the detail list gets its value
  // for a property model called Vyska.
  int32_t Vyska = 0;
};
class TExplorerStranger : public TOwnerEntity {
  SX_CLASS(TExplorerStranger)
};

// Builds on the run fixture for the world, the main tool and the home folder, and adds the helpers
// that fill the model and open the explorer.
class ExplorerTest : public SilvarexRun {
 protected:
  void SetUp() override {
    SilvarexRun::SetUp();
    // TExplorerStranger is not registered here; the R- mark in the status test depends on that.
    RegisterElementClass(TExplorerStandA::StaticClass());
    RegisterElementClass(TExplorerStandB::StaticClass());
    RegisterElementClass(TExplorerItem::StaticClass());
  }

  // The new element is handed to its owner and the tests never delete it. The typed pointer
  // returned lets a caller set fields such as Vyska directly.
  template <class T = TOwnerEntity>
  T* Add(TEntity* owner, const std::string& name) {
    auto* e = new T;
    e->SetName(name);
    owner->SetNextElement(e);
    return e;
  }

  // Message 40 asks for the owners view and 39 for the ordinary one. The explorer is taken to be
  // the last tool in the list, so the request must have been carried out when Deliver returns; if
  // the last tool is of another kind, the result is null.
  TExplorer* Explore(TElement* element, bool owners = false) {
    TNerionMessage request(owners ? 40 : 39, nullptr, tool, element);
    Deliver(request);
    return dynamic_cast<TExplorer*>(tool->GetTool(tool->ToolCount() - 1));
  }

  // The new class model becomes the actual one, which is then filled in. The selected picture is
  // the one after the normal picture, so image 2 gives 3 for a selected node. An empty subClass
  // names no class for the detail list.
  void ModelFor(const char* className, const char* subClass, int image) {
    TRegisterClassModels* models = world->GetSystemRegister()->GetClassModels();
    models->SetNewClassName(className);
    TRegisterClassModel* m = models->GetActualClassModel();
    m->SubClass = subClass;
    m->ImageIndex = image;
    m->ImageSelectedIndex = image + 1;
  }

  // ModelFor must have been called for className first. If the model is not found, the assertion
  // records a failure and leaves only this helper, not the calling test.
  void PropertyModel(const char* className, const char* property, const char* alias) {
    TRegisterClassModels* models = world->GetSystemRegister()->GetClassModels();
    auto* m = dynamic_cast<TRegisterClassModel*>(models->FindModelByName(className));
    ASSERT_NE(m, nullptr);
    auto* p = new TRegisterPropertyModel;
    p->SetName(property);
    p->Alias = alias;
    m->GetPropertyModels()->SetNextElement(p);
  }

  std::vector<std::string> Columns(TListView* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->ColumnCount(); ++i) out.push_back(list->Column(i).Caption);
    return out;
  }
};

}  // namespace

// These definitions stand outside the unnamed namespace, which C++ allows because the surrounding
// namespace encloses it.
const TClassInfo& TExplorerStandA::StaticClass() {
  return rtl::PlainClassInfo<TExplorerStandA>("TExplorerStandA", TOwnerEntity::StaticClass(), "Tests");
}
const TClassInfo& TExplorerStandB::StaticClass() {
  return rtl::PlainClassInfo<TExplorerStandB>("TExplorerStandB", TOwnerEntity::StaticClass(), "Tests");
}
const TClassInfo& TExplorerItem::StaticClass() {
  // The information is built once and the same object is returned on each call. Unlike the other
  // three classes, this one also describes a field, so that Vyska can be found by its name.
  static const TClassInfo info = rtl::ClassBuilder<TExplorerItem>("TExplorerItem", &TOwnerEntity::StaticClass(), "Tests")
      .field("Vyska", &TExplorerItem::Vyska);
  return info;
}
const TClassInfo& TExplorerStranger::StaticClass() {
  return rtl::PlainClassInfo<TExplorerStranger>("TExplorerStranger", TOwnerEntity::StaticClass(), "Tests");
}

TEST_F(ExplorerTest, NodesAreReadAsTheyOpen) {
  TObjectModel* model = world->GetObjectModel();
  auto* unit = Add(model, "celek");
  Add(unit, "oddeleni 1");
  // A named element that cannot hold others, used below as a root without children.
  auto* leaf = new TNameElement;
  leaf->SetName("list");
  model->SetNextElement(leaf);

  TExplorerForm* form = Explore(unit)->GetForm();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->Caption(), "Prohlížeč modelu");
  EXPECT_EQ(form->FormStyle(), TFormStyle::fsStayOnTop);
  EXPECT_EQ(form->TreeView->Width(), 233);
  EXPECT_EQ(form->TreeView->Indent(), 23);
  TTreeNode* root = form->TreeView->Items().GetFirstNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Text(), "celek");
  ASSERT_EQ(root->Count(), 1);  // one placeholder: expandable
  EXPECT_TRUE(root->HasChildren());
  // Opening the node swaps the placeholder for the real child. The count stays at 1, so the
  // child's text is what proves the swap.
  root->Expand();
  EXPECT_EQ(root->Count(), 1);  // nothing further
  EXPECT_EQ(root->Item(0)->Text(), "oddeleni 1");
  EXPECT_EQ(root->Item(0)->Count(), 0);  // an empty entity has no expand mark

  Add(unit, "oddeleni 2");
  EXPECT_EQ(root->Count(), 1);  // the tree shows what it read
  // Closing and reopening makes the node read its entity again, and only then does the second
  // division appear.
  root->Collapse();
  root->Expand();
  EXPECT_EQ(root->Count(), 2);
  EXPECT_EQ(root->Item(1)->Text(), "oddeleni 2");

  // An element that is no entity: no children.
  form->AddRoot(leaf);
  TTreeNode* second = root->GetNextSibling();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Count(), 0);
  EXPECT_FALSE(second->HasChildren());
}

// In this mode a node's children are the owners of its element, so the division is the root and
// the unit stands below it.
TEST_F(ExplorerTest, OwnersModeWalksUpward) {
  auto* unit = Add(world->GetObjectModel(), "celek");
  auto* division = Add(unit, "oddeleni");
  TExplorerForm* form = Explore(division, true)->GetForm();
  EXPECT_EQ(form->Caption(), "Model vlastníků");
  TTreeNode* root = form->TreeView->Items().GetFirstNode();
  ASSERT_EQ(root->Count(), 1);
  EXPECT_EQ(root->Item(0)->Text(), "celek");
  // The list shows the owners with their counts.
  ASSERT_EQ(form->ListView->Items().Count(), 1);
  TListItem* item = form->ListView->Items().Item(0);
  EXPECT_EQ(item->Caption(), "celek");
  EXPECT_EQ(item->SubItem(0), "1");
  EXPECT_EQ(item->SubItem(1), "1");

  // An element without owners: no child, and the list keeps what it showed.
  TOwnerEntity lonely;
  lonely.SetName("sam");
  form->AddRoot(&lonely);
  EXPECT_EQ(root->GetNextSibling()->Count(), 0);
  EXPECT_EQ(form->ListView->Items().Count(), 1);
  // The element is a local variable while the form lives on after this test body, so its node is
  // removed before the element is destroyed.
  form->TreeView->Items().Delete(root->GetNextSibling());
}

TEST_F(ExplorerTest, StatusSaysWhetherTheClassIsRegistered) {
  auto* known = Add(world->GetObjectModel(), "znamy");
  auto* stranger = Add<TExplorerStranger>(world->GetObjectModel(), "cizi");
  TExplorerForm* form = Explore(known)->GetForm();
  // The text is built from the name, the class and the registration mark. Adding a root is enough
  // to update it; no node has to be selected.
  EXPECT_EQ(form->StatusBar->PanelText(0), "znamy (TOwnerEntity) R+");
  form->AddRoot(stranger);
  EXPECT_EQ(form->StatusBar->PanelText(0), "cizi (TExplorerStranger) R-");
}

TEST_F(ExplorerTest, ColumnsFollowTheClassModels) {
  ModelFor("TExplorerStandA", "TExplorerItem", 2);
  ModelFor("TExplorerStandB", "TExplorerItem", 4);
  ModelFor("TExplorerItem", "", 6);
  PropertyModel("TExplorerItem", "Vyska", "Výška");
  TObjectModel* model = world->GetObjectModel();
  auto* a = Add<TExplorerStandA>(model, "A");
  auto* b = Add<TExplorerStandB>(model, "B");
  Add<TExplorerItem>(a, "a1")->Vyska = 21;
  Add<TExplorerItem>(b, "b1")->Vyska = 17;

  TExplorer* explorer = Explore(a);
  TExplorerForm* form = explorer->GetForm();
  TTreeNode* nodeA = form->TreeView->Items().GetFirstNode();
  // The node takes its pictures from the model of its own class, 2 and 3, while the list item
  // further down takes 6 from the model of TExplorerItem.
  EXPECT_EQ(nodeA->ImageIndex(), 2);
  EXPECT_EQ(nodeA->SelectedIndex(), 3);
  EXPECT_EQ(Columns(form->ListView), (std::vector<std::string>{"Name", "Výška"}));
  ASSERT_EQ(form->ListView->Items().Count(), 1);
  EXPECT_EQ(form->ListView->Items().Item(0)->Caption(), "a1");
  // The name is the item's caption, so sub-item 0 belongs to the second column, Výška.
  EXPECT_EQ(form->ListView->Items().Item(0)->SubItem(0), "21");
  EXPECT_EQ(form->ListView->Items().Item(0)->ImageIndex(), 6);

  // The same sub-class: the columns stay as they are.
  form->ListView->SetColumnWidth(1, 77);
  // Gives the open explorer a new element instead of opening a second one. The odd width of 77
  // would be lost if the columns were built again, while the value 17 shows that the rows were.
  explorer->SetInput(b);
  explorer->Execute();
  EXPECT_EQ(form->ListView->Column(1).Width, 77);
  EXPECT_EQ(form->ListView->Items().Item(0)->SubItem(0), "17");

  // No class model: only the name.
  auto* plain = Add(model, "bez modelu");
  Add(plain, "x");
  form->AddRoot(plain);
  EXPECT_EQ(Columns(form->ListView), (std::vector<std::string>{"Name"}));
  EXPECT_EQ(form->ListView->Items().Count(), 1);
}

TEST_F(ExplorerTest, ImagesKeepTheirPlaces) {
  TStringListElement* images = world->GetSystemRegister()->GetImages();
  TBitmap picture;
  picture.SetSize(20, 20);
  picture.SaveToFile(home.File("strom.bmp"));
  // No file of this name is written, yet the list must still count two pictures. If the missing
  // one were skipped, strom.bmp would move from place 1 to place 0 and the image indexes in the
  // class models would point to the wrong pictures.
  images->SetNextValue("chybi.bmp");
  images->SetNextValue("strom.bmp");
  TExplorerForm* form = Explore(world->GetObjectModel())->GetForm();
  EXPECT_EQ(form->ImageList->Count(), 2);
}

TEST_F(ExplorerTest, TheDetailListHidesAndShows) {
  auto* unit = Add(world->GetObjectModel(), "celek");
  Add(unit, "oddeleni");
  TExplorer* explorer = Explore(unit);
  TExplorerForm* form = explorer->GetForm();
  ui::test::Click(form->BitBtn1);
  EXPECT_TRUE(explorer->GetDontShowList());
  EXPECT_FALSE(form->ListView->Visible());
  // Emptied by hand so that a refill on the next click would be noticed.
  form->ListView->Items().Clear();
  ui::test::Click(form->BitBtn1);  // no node selected: the list is not refilled
  EXPECT_TRUE(form->ListView->Visible());
  EXPECT_EQ(form->ListView->Items().Count(), 0);
  // The tree must keep a usable width once the list takes its space back.
  EXPECT_GE(form->TreeView->Width(), 50);
}

TEST_F(ExplorerTest, WatchWindowEvaluatesItsRows) {
  auto* unit = Add(world->GetObjectModel(), "celek");
  Add(unit, "oddeleni");
  TExplorerForm* form = Explore(unit)->GetForm();
  ui::test::Click(form->b_W);  // no node selected: nothing
  EXPECT_EQ(form->Watch(), nullptr);
  TTreeNode* root = form->TreeView->Items().GetFirstNode();
  form->TreeView->SetSelected(root);
  ui::test::Click(form->b_W);
  TWatchForm* watch = form->Watch();
  ASSERT_NE(watch, nullptr);
  EXPECT_TRUE(watch->Visible());
  EXPECT_EQ(watch->Caption(), "WatchForm");
  EXPECT_EQ(watch->SG->RowCount(), 10);
  EXPECT_EQ(watch->HeaderControl1->Sections(0).Text, "Property");
  // Expressions stand in column 0 and their results in column 1. Row 0 has no expression, so the
  // leftover text put there must be cleared by the refresh, while row 2 receives the element's
  // name.
  watch->SG->SetCells(0, 2, "Name");
  watch->SG->SetCells(1, 0, "zbytek");
  watch->Refresh();
  EXPECT_EQ(watch->SG->Cells(1, 0), "");
  EXPECT_EQ(watch->SG->Cells(1, 1), "");
  EXPECT_EQ(watch->SG->Cells(1, 2), "celek");
  // Selecting another element evaluates from there.
  root->Expand();
  // The selection alone evaluates the rows again; Refresh is not called here.
  form->TreeView->SetSelected(root->Item(0));
  EXPECT_EQ(watch->SG->Cells(1, 2), "oddeleni");

  // Closed with its own close box, the window is gone for the explorer.
  watch->Close();
  // Events are run before the check, so that any clean-up queued by closing the window has taken
  // place.
  ui::test::ProcessEvents();
  EXPECT_EQ(form->Watch(), nullptr);
}

TEST_F(ExplorerTest, PopupRequestsCarryTheSelectedElement) {
  auto* unit = Add(world->GetObjectModel(), "celek");
  TExplorerForm* form = Explore(unit)->GetForm();
  // Counted with the explorer already open, so the later comparison sees only the tools that the
  // menu adds.
  int tools = tool->ToolCount();
  form->PopupMenu->Items().Find("Vlastnosti")->Click();  // nothing selected
  // Menu requests may wait in the queue, so messages are processed before the count is compared.
  Application().ProcessMessages();
  EXPECT_EQ(tool->ToolCount(), tools);
  form->TreeView->SetSelected(form->TreeView->Items().GetFirstNode());
  form->PopupMenu->Items().Find("Vlastnosti")->Click();
  form->PopupMenu->Items().Find("Prohlížej model odtud")->Click();
  TElement* opened = nullptr;
  // The factory is shared by the whole program and this one captures a local variable by
  // reference. It must stay set until the queued request has been processed, and be cleared before
  // the test ends.
  TMainTool::SetOilDialogFactory([&](TElement* data) { opened = data; });
  form->PopupMenu->Items().Find("OIL")->Click();
  Application().ProcessMessages();
  TMainTool::SetOilDialogFactory(nullptr);
  // Three menu items were clicked, but the OIL request goes to the factory, so only two tools are
  // added.
  EXPECT_EQ(tool->ToolCount(), tools + 2);
  EXPECT_EQ(opened, unit);
}

TEST_F(ExplorerTest, ScreenshotWithTheWatchWindow) {
  ModelFor("TExplorerStandA", "TExplorerItem", 0);
  ModelFor("TExplorerItem", "", 0);
  PropertyModel("TExplorerItem", "Vyska", "Výška");
  auto* a = Add<TExplorerStandA>(world->GetObjectModel(), "Porost 12a");
  Add<TExplorerItem>(a, "skupina 1")->Vyska = 24;
  Add<TExplorerItem>(a, "skupina 2")->Vyska = 31;
  TExplorerForm* form = Explore(a)->GetForm();
  // A fixed size keeps the picture the same from run to run.
  form->SetBounds(100, 100, 560, 300);
  ui::test::Click(form->SpeedButton3);
  TTreeNode* root = form->TreeView->Items().GetFirstNode();
  root->Expand();
  // The watch button does nothing without a selected node, so the root is selected before the
  // click.
  form->TreeView->SetSelected(root);
  ui::test::Click(form->b_W);
  TWatchForm* watch = form->Watch();
  ASSERT_NE(watch, nullptr);
  watch->SG->SetCells(0, 0, "Name");
  watch->SG->SetCells(0, 1, "Count");
  watch->Refresh();
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(form, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "explorer"));
  TBitmap watchPicture;
  ui::test::GrabWindow(watch, watchPicture);
  EXPECT_TRUE(ui::test::CheckImage(watchPicture, "watchform"));
}

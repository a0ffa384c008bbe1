// Trees: nodes with data and pictures, expanding on demand, deleting.
#include <gtest/gtest.h>

#include "rtl/CodePage.h"
#include "ui/ComCtrls.h"
#include "ui/Menus.h"
#include "ui/TestDriver.h"

namespace {

// Adds nothing to TObject: the tests only compare the addresses of its instances as node data.
struct Item : TObject {};

struct TreeTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 300);
    tree = new TTreeView(form);
    tree->SetParent(form);
    tree->SetBounds(0, 0, 280, 260);
  }
  // The tree is created with the form as its owner, so it is not deleted separately.
  void TearDown() override { delete form; }
  TForm* form = nullptr;
  TTreeView* tree = nullptr;
};

// The two handlers keep a cycle going: expanding swaps the placeholder for two real children,
// collapsing swaps them for a new placeholder. The root's count therefore goes 1, 2, 1, 2, and
// OnExpanding runs once for each expansion, whether it comes from code or from a key.
TEST_F(TreeTest, PlaceholderChildIsReplacedEachTimeTheNodeExpands) {
  Item model, real1, real2;
  TTreeNode* root = tree->Items().AddObject(nullptr, "Model", &model);
  tree->Items().AddChild(root, "...");  // placeholder: the node shows as expandable
  EXPECT_TRUE(root->HasChildren());
  int expanding = 0, expanded = 0, collapsed = 0;
  tree->OnExpanding = [&](TObject*, TTreeNode* node, bool& allow) {
    ++expanding;
    // The update bracket spans the moment when the node has no child at all, between dropping the
    // placeholder and adding the first real one.
    tree->BeginUpdate();
    node->DeleteChildren();
    tree->Items().AddChildObject(node, "Porost", &real1);
    tree->Items().AddChildObject(node, "Skupina", &real2);
    tree->EndUpdate();
    allow = true;
  };
  tree->OnExpanded = [&](TObject*, TTreeNode*) { ++expanded; };
  tree->OnCollapsed = [&](TObject*, TTreeNode* node) {
    ++collapsed;
    node->DeleteChildren();
    // Without this child the node would no longer show as expandable, and the next expansion would
    // have nothing to start from.
    tree->Items().AddChild(node, "...");
  };
  form->Show();
  root->Expand();
  EXPECT_EQ(expanding, 1);
  EXPECT_EQ(expanded, 1);
  ASSERT_EQ(root->Count(), 2);
  EXPECT_EQ(root->Item(0)->Text(), "Porost");
  EXPECT_EQ(root->Item(1)->Data, &real2);
  EXPECT_EQ(root->Item(1)->Parent(), root);
  EXPECT_EQ(root->Data, &model);

  root->Collapse();
  EXPECT_EQ(collapsed, 1);
  EXPECT_EQ(root->Count(), 1);
  root->SetExpanded(true);
  EXPECT_EQ(expanding, 2);
  EXPECT_EQ(root->Count(), 2);
  // Items counts the nodes of every level: the root and its two children.
  EXPECT_EQ(tree->Items().Count(), 3);

  // The user's collapse and expand (arrow keys) go through the same handlers.
  tree->SetSelected(root);
  ui::test::KeyDown(tree, VK_LEFT);
  EXPECT_FALSE(root->Expanded());
  EXPECT_EQ(collapsed, 2);
  ui::test::KeyDown(tree, VK_RIGHT);
  EXPECT_TRUE(root->Expanded());
  EXPECT_EQ(expanding, 3);
  EXPECT_EQ(root->Count(), 2);

  root->DeleteChildren();
  EXPECT_EQ(root->Count(), 0);
  EXPECT_FALSE(root->HasChildren());
}

// The root does have a child, so only the handler's refusal can keep it collapsed.
TEST_F(TreeTest, RefusedExpansionStaysCollapsed) {
  TTreeNode* root = tree->Items().Add(nullptr, "A");
  tree->Items().AddChild(root, "b");
  tree->OnExpanding = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
  root->Expand();
  EXPECT_FALSE(root->Expanded());
}

TEST_F(TreeTest, SelectionDeletionAndPopupMenu) {
  TTreeNode* a = tree->Items().Add(nullptr, "A");
  // Add puts the new node beside the one given, not under it: B becomes the sibling after A, with
  // index 1. AddChild is the call that goes a level down.
  TTreeNode* b = tree->Items().Add(a, "B");
  TTreeNode* b1 = tree->Items().AddChild(b, "B1");
  std::vector<std::string> changes;
  tree->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n ? n->Text() : "-"); };
  tree->SetSelected(b1);
  EXPECT_EQ(tree->Selected(), b1);
  EXPECT_TRUE(b1->Selected());
  EXPECT_EQ(b1->Level(), 1);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(a->GetNextSibling(), b);
  // Item numbers run through the tree from top to bottom, children right after their parent: A is
  // 0, B is 1, B1 is 2.
  EXPECT_EQ(tree->Items().Item(2), b1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], "B1");
  tree->Items().Delete(b);  // with its child, the selected node
  EXPECT_EQ(tree->Items().Count(), 1);
  // b1 is gone by now, so only its address is compared and it must not be dereferenced. Which node
  // is selected instead, if any, is left open.
  EXPECT_NE(tree->Selected(), b1);
  tree->SetIndent(19);
  EXPECT_EQ(tree->Indent(), 19);

  auto* menu = new TPopupMenu(form);
  tree->SetPopupMenu(menu);
  EXPECT_EQ(tree->PopupMenu(), menu);
  tree->Items().Clear();
  EXPECT_EQ(tree->Items().Count(), 0);
  EXPECT_EQ(tree->Selected(), nullptr);
}

}  // namespace

#pragma once
// The common controls: page controls with their sheets, header controls,
// trees, list views, tool bars and spin edits.
#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"

class TImageList;
class TPopupMenu;
class TPageControl;
class QTreeWidgetItem;
class QStandardItem;

// ---------------------------------------------------------------------------
// Pages. A sheet holds controls as a panel does; its tab shows its caption.
class TTabSheet : public TWinControl {
  SX_CLASS(TTabSheet)
 public:
  explicit TTabSheet(TComponent* owner = nullptr);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* pc);
  // Position among the pages of its control, -1 when it is on none.
  int PageIndex() const;
  int TabIndex() const;
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  void SetParent(TWinControl* parent) override;

 protected:
  void ApplyText(const std::string& text) override;

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
  SX_CLASS(TPageControl)
 public:
  explicit TPageControl(TComponent* owner = nullptr);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(index); }
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // OnChange (of TWinControl) runs when the user or code changes the page.

 protected:
  QWidget* ChildHost() const override;
  TRect AlignRect() const override;
  void ApplyBounds() override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void SyncTabs();
  void PlaceSheets();
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
  bool syncing_ = false;
};

// ---------------------------------------------------------------------------
// A header of column captions whose widths the user drags.
struct THeaderSection {
  std::string Text;
  int Width = 50;
};

class THeaderControl : public TWinControl {
  SX_CLASS(THeaderControl)
 public:
  explicit THeaderControl(TComponent* owner = nullptr);
  int SectionCount() const { return static_cast<int>(sections_.size()); }
  const THeaderSection& Sections(int index) const { return sections_.at(index); }
  void AddSection(const std::string& text, int width);
  void SetSectionText(int index, const std::string& text);
  void SetSectionWidth(int index, int width);
  void ClearSections();
  // Runs after the user changed the width of a section.
  std::function<void(TObject* sender, int section)> OnSectionResize;

 private:
  void Rebuild();
  std::vector<THeaderSection> sections_;
  bool rebuilding_ = false;
};

// ---------------------------------------------------------------------------
// Trees.
class TTreeView;

class TTreeNode {
 public:
  ~TTreeNode();
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeView* TreeView() const { return tree_; }
  TTreeNode* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int index) const { return children_.at(index).get(); }
  // Position among its parent's children (or the top nodes).
  int Index() const;
  int Level() const;
  TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TTreeNode* GetNextSibling() const;

  std::string Text() const { return text_; }
  void SetText(const std::string& text);
  // An object of the caller's, not owned by the node.
  TObject* Data = nullptr;
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  int SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int index);
  // Shows the expand button also without children (they come when it expands).
  bool HasChildren() const;
  void SetHasChildren(bool v);
  bool Expanded() const { return expanded_; }
  // Expanding runs OnExpanding, which may refuse, then OnExpanded.
  void SetExpanded(bool v);
  void Expand(bool recurse = false);
  void Collapse(bool recurse = false);
  bool Selected() const;
  void SetSelected(bool v);
  void MakeVisible();
  void Delete();
  void DeleteChildren();

  QTreeWidgetItem* Widget() const { return item_; }

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  TTreeNode(TTreeView* tree, TTreeNode* parent);
  void ApplyIcon();
  TTreeView* tree_;
  TTreeNode* parent_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  QTreeWidgetItem* item_ = nullptr;
  std::string text_;
  int imageIndex_ = -1;
  int selectedIndex_ = -1;
  bool hasChildren_ = false;
  bool expanded_ = false;
};

// The nodes of a tree.
class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* tree) : tree_(tree) {}
  // Every node, depth first.
  int Count() const;
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstNode() const;
  // A node added after the last sibling of `sibling` (at the top when nullptr).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, TObject* data);
  // A node added as the last child of `parent` (at the top when nullptr).
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, TObject* data);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TTreeView;
  friend class TTreeNode;
  TTreeNode* Insert(TTreeNode* parent, const std::string& text, TObject* data);
  TTreeView* tree_;
  std::vector<std::unique_ptr<TTreeNode>> top_;
};

using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVExpandingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowExpansion)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TTreeNode* node)>;

class TTreeView : public TWinControl {
  SX_CLASS(TTreeView)
 public:
  explicit TTreeView(TComponent* owner = nullptr);
  ~TTreeView() override;

  TTreeNodes& Items() { return items_; }
  TTreeNode* Selected() const;
  void SetSelected(TTreeNode* node);
  int Indent() const;
  void SetIndent(int v);
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  bool ReadOnly = true;
  void BeginUpdate() { items_.BeginUpdate(); }
  void EndUpdate() { items_.EndUpdate(); }
  // The node at a point of the tree's client area, nullptr for none.
  TTreeNode* GetNodeAt(int x, int y) const;

  TTVChangedEvent OnChange;  // the selected node changed
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVExpandingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVChangedEvent OnDeletion;

  // The node of a Qt item (for this layer).
  TTreeNode* NodeOf(QTreeWidgetItem* item) const;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  void NodeGone(TTreeNode* node);
  TTreeNodes items_;
  TImageList* images_ = nullptr;
  TTreeNode* selected_ = nullptr;
  int updating_ = 0;
  bool quiet_ = false;  // expanding or selecting from code: no echo of Qt's signals
};

// ---------------------------------------------------------------------------
// List views.
enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TListView;

struct TListColumn {
  std::string Caption;
  int Width = 50;  // -2 fits the width to the caption
};

class TListItem {
 public:
  TListView* Owner() const { return view_; }
  int Index() const;
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  TObject* Data = nullptr;
  bool Selected() const;
  void SetSelected(bool v);

  // The texts of the further columns (report style).
  int SubItemCount() const { return static_cast<int>(subItems_.size()); }
  const std::string& SubItem(int index) const { return subItems_.at(index); }
  void AddSubItem(const std::string& text);
  void SetSubItem(int index, const std::string& text);
  void ClearSubItems();

 private:
  friend class TListView;
  friend class TListItems;
  explicit TListItem(TListView* view) : view_(view) {}
  void Apply();
  TListView* view_;
  std::string caption_;
  int imageIndex_ = -1;
  std::vector<std::string> subItems_;
  QStandardItem* row_ = nullptr;
};

class TListItems {
 public:
  explicit TListItems(TListView* view) : view_(view) {}
  int Count() const { return static_cast<int>(items_.size()); }
  TListItem* Item(int index) const { return items_.at(index).get(); }
  TListItem* Add();
  void Delete(int index);
  void Clear();
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TListView;
  friend class TListItem;
  TListView* view_;
  std::vector<std::unique_ptr<TListItem>> items_;
};

class TListView : public TWinControl {
  SX_CLASS(TListView)
 public:
  explicit TListView(TComponent* owner = nullptr);
  ~TListView() override;

  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle style);
  TListItems& Items() { return items_; }

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const TListColumn& Column(int index) const { return columns_.at(index); }
  void AddColumn(const std::string& caption, int width);
  void SetColumnWidth(int index, int width);
  void ClearColumns();
  // The width a column gets when fitted to its caption.
  int HeaderTextWidth(int index) const;
  // The width of an icon's cell in the icon view: the view's own, or the
  // widest caption's when that is wider.
  int IconCellWidth() const;

  TListItem* Selected() const;
  void SetSelected(TListItem* item);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v);
  int SelCount() const;
  TImageList* LargeImages() const { return largeImages_; }
  void SetLargeImages(TImageList* images);
  TImageList* SmallImages() const { return smallImages_; }
  void SetSmallImages(TImageList* images);
  void BeginUpdate() { items_.BeginUpdate(); }
  void EndUpdate() { items_.EndUpdate(); }

  std::function<void(TObject* sender, TListItem* item, bool selected)> OnSelectItem;

 private:
  friend class TListItem;
  friend class TListItems;
  void ApplyStyle();
  void ApplyColumns();
  void ApplyIcons();
  TListItem* ItemOfRow(int row) const;
  TListItems items_;
  std::vector<TListColumn> columns_;
  TViewStyle viewStyle_ = TViewStyle::vsIcon;
  bool multiSelect_ = false;
  TImageList* largeImages_ = nullptr;
  TImageList* smallImages_ = nullptr;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Tool bars: buttons placed left to right in the order they were added.
enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolBar;

class TToolButton : public TGraphicControl {
  SX_CLASS(TToolButton)
 public:
  explicit TToolButton(TComponent* owner = nullptr);
  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle style);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  bool Down() const;
  void SetDown(bool v);
  // A menu that the button opens below itself when clicked.
  TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* menu);
  void SetParent(TWinControl* parent) override;
  void Click() override;
  void ActionChanged() override;

 protected:
  void ApplyText(const std::string& text) override;
  bool ClickOnMouseUp() const override { return false; }

 private:
  friend class TToolBar;
  void ApplyLook();
  TToolButtonStyle style_ = TToolButtonStyle::tbsButton;
  int imageIndex_ = -1;
  TPopupMenu* dropdownMenu_ = nullptr;
};

class TToolBar : public TWinControl {
  SX_CLASS(TToolBar)
 public:
  explicit TToolBar(TComponent* owner = nullptr);
  int ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(int v);
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(int v);
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool v);
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  bool Flat = true;
  int ButtonCount() const;
  TToolButton* Buttons(int index) const;
  // Places the buttons again (after one was added, shown or hidden).
  void ArrangeButtons();

 private:
  int buttonWidth_ = 23, buttonHeight_ = 22;
  bool showCaptions_ = false;
  TImageList* images_ = nullptr;
};

// ---------------------------------------------------------------------------
// An edit of whole numbers with up and down arrows.
class TSpinEdit : public TWinControl {
  SX_CLASS(TSpinEdit)
 public:
  explicit TSpinEdit(TComponent* owner = nullptr);
  int MinValue() const { return minValue_; }
  void SetMinValue(int v);
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int v);
  int Value() const;
  void SetValue(int v);
  int Increment = 1;

 protected:
  std::string GetText() const override;
  void ApplyText(const std::string& text) override;

 private:
  void ApplyRange();
  int minValue_ = 0, maxValue_ = 0;
};

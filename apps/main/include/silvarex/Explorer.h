#pragma once
// The model explorer: a tree of elements built lazily as nodes open, and a
// list of the selected element's children with the properties its class
// model names; and the watch window beside it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "framework/Tools.h"
#include "ui/Forms.h"

class TTreeView;
class TTreeNode;
class TListView;
class TSplitter;
class TStatusBar;
class TImageList;
class TMemo;
class TBitBtn;
class TSpeedButton;
class TPanel;
class TPopupMenu;
class TRegisterClassModel;
class TWatchForm;
class TExplorer;

class TExplorerForm : public TForm {
  SX_CLASS(TExplorerForm)
 public:
  explicit TExplorerForm(TComponent* owner = nullptr);
  ~TExplorerForm() override;

  TExplorer* Explorer = nullptr;
  TPanel* ToolPanel = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* b_W = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
  TSpeedButton* SpeedButton2 = nullptr;
  TSpeedButton* SpeedButton3 = nullptr;
  TTreeView* TreeView = nullptr;
  TSplitter* Splitter = nullptr;
  TListView* ListView = nullptr;
  TStatusBar* StatusBar = nullptr;
  TMemo* Memo = nullptr;
  TImageList* ImageList = nullptr;
  TPopupMenu* PopupMenu = nullptr;

  bool GetShowOwners() const { return showOwners_; }
  void SetShowOwners(bool v) { showOwners_ = v; }
  bool GetDontShowList() const { return dontShowList_; }
  void SetDontShowList(bool v);
  TWatchForm* Watch() const { return watch_; }

  void AddRoot(TElement* element);
  TElement* NodeElement(TTreeNode* node);
  TElement* SelectedElement();
  void ShowDetails(TElement* element);
  void ToggleWatch();
  void WatchGone() { watch_ = nullptr; }
  // Posts a request for the selected node's element (nothing without one).
  void PostRequest(int32_t code, bool toMainTool);

 private:
  TRegisterClassModel* ClassModelOf(TElement* element);
  void PrepareNode(TTreeNode* node);
  void NodeExpanded(TTreeNode* node);
  void NodeCollapsed(TTreeNode* node);
  void SelectionChanged(TTreeNode* node);
  void RebuildColumns(const TClassInfo* cls);
  void LoadImages();
  TTreeNode* AddNode(TTreeNode* parent, TElement* element);
  void ElementSelected(TElement* element);

  bool showOwners_ = false;
  bool dontShowList_ = false;
  TWatchForm* watch_ = nullptr;
  const TClassInfo* columnsClass_ = nullptr;
  // The element of each node, by reference number: an element freed since is none.
  std::unordered_map<const TTreeNode*, int32_t> nodeElements_;
};

class TExplorer : public TTool {
  SX_CLASS(TExplorer)
 public:
  ~TExplorer() override;

  TExplorerForm* GetForm();
  bool Modal = false;
  bool ShowOwners = false;
  bool GetDontShowList() const { return dontShowList_; }
  void SetDontShowList(bool v);

  virtual int32_t GetLeft();
  virtual int32_t GetTop();
  virtual int32_t GetWidth();
  virtual int32_t GetHeight();
  virtual void SetLeft(int32_t v);
  virtual void SetTop(int32_t v);
  virtual void SetWidth(int32_t v);
  virtual void SetHeight(int32_t v);
  virtual std::string GetCaption();
  virtual void SetCaption(const std::string& text);

  void Execute() override;
  void FormGone() { form_ = nullptr; }

 private:
  TExplorerForm* form_ = nullptr;
  bool dontShowList_ = false;
};

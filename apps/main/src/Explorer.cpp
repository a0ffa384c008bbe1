/*
 * A browser for the element model: the tool TExplorer holds one window, with a tree of elements on
 * the left and the details of the selected one on the right. Execute() hands the tool's settings
 * to the window and adds the input as a root. Tree levels are read when a node is opened and
 * thrown away when it is closed, and show either contents or owners. Class models from the world's
 * system register supply the icons and the list's columns. Menu commands leave as messages posted
 * by the tool. Tool and window point at each other, and the tool owns the window.
 */
#include "silvarex/Explorer.h"

#include <algorithm>

#include "framework/Models.h"
#include "framework/NerionClasses.h"
#include "framework/SystemRegister.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/World.h"
#include "print/Bitmap.h"
#include "silvarex/WatchForm.h"
#include "ui/ComCtrls.h"
#include "ui/FormTable.h"
#include "ui/ImgList.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace {

// The pop-up menu of tree and list: caption, request code, whether the
// request goes to the main tool by name (else the world hands it there).
struct ExplorerCommand {
  const char* caption;
  // Zero marks the separator, which gets no click handler.
  int32_t code;
  bool toMainTool;
};
const ExplorerCommand kExplorerCommands[] = {
    {"Zobraz", 33, true},
    {"Vlastnosti", 63, true},
    {"Prohlížej model odtud", 39, true},
    {"Prohlížej &vlastníky", 40, true},
    {"-", 0, false},
    {"OIL", 87, false},
    {"Load", 27, true},
    {"Save", 26, true},
};

constexpr TColor kImageTransparent = 8421504;  // the grey of the image files' background

}  // namespace

// ---------------------------------------------------------------- TExplorerForm

const TClassInfo& TExplorerForm::StaticClass() {
  return rtl::PlainClassInfo<TExplorerForm>("TExplorerForm", TForm::StaticClass(), "Explorer");
}

TExplorerForm::TExplorerForm(TComponent* owner) : TForm(owner) {
  SetCaption("Prohlížeč modelu");
  SetFormStyle(TFormStyle::fsStayOnTop);
  SetBounds(150, 100, 560, 400);
  // The hidden Memo is working storage: RebuildColumns() keeps in it the property names behind the
  // list's columns.
  BuildControls(*this, {
      {&TPanel::StaticClass, "ToolPanel", "", 0, 0, 552, 29, "", TAlign::alTop},
      {&TBitBtn::StaticClass, "BitBtn1", "ToolPanel", 2, 2, 25, 25, "D", TAlign::alNone,
       {{"Hint", "Zapne / Vypne zobrazení druhého okna (toho s detaily)"}}},
      {&TBitBtn::StaticClass, "b_W", "ToolPanel", 29, 2, 25, 25, "W", TAlign::alNone,
       {{"Hint", "Zobrazí separátní okénko pro sledování vlastností vybraného elementu"}}},
      {&TSpeedButton::StaticClass, "SpeedButton1", "ToolPanel", 62, 2, 25, 25, "I", TAlign::alNone,
       {{"Hint", "Obsah pravého okna zobrazí jako ikony"}}},
      {&TSpeedButton::StaticClass, "SpeedButton2", "ToolPanel", 87, 2, 25, 25, "L", TAlign::alNone,
       {{"Hint", "Obsah pravého okna zobrazí jako seznam"}}},
      {&TSpeedButton::StaticClass, "SpeedButton3", "ToolPanel", 112, 2, 25, 25, "R", TAlign::alNone,
       {{"Hint", "Obsah pravého okna zobrazí jako seznam s vlastnostmi"}}},
      {&TStatusBar::StaticClass, "StatusBar", "", 0, 348, 552, 19, "", TAlign::alBottom},
      {&TTreeView::StaticClass, "TreeView", "", 0, 29, 233, 319, "", TAlign::alLeft},
      {&TSplitter::StaticClass, "Splitter", "", 233, 29, 3, 319, "", TAlign::alLeft},
      {&TListView::StaticClass, "ListView", "", 236, 29, 316, 319, "", TAlign::alClient,
       {{"MultiSelect", "True"}}},
      {&TMemo::StaticClass, "Memo", "", 300, 100, 100, 60, "", TAlign::alNone, {{"Visible", "False"}}},
  });
  ToolPanel = &ControlByName<TPanel>(*this, "ToolPanel");
  BitBtn1 = &ControlByName<TBitBtn>(*this, "BitBtn1");
  b_W = &ControlByName<TBitBtn>(*this, "b_W");
  SpeedButton1 = &ControlByName<TSpeedButton>(*this, "SpeedButton1");
  SpeedButton2 = &ControlByName<TSpeedButton>(*this, "SpeedButton2");
  SpeedButton3 = &ControlByName<TSpeedButton>(*this, "SpeedButton3");
  TreeView = &ControlByName<TTreeView>(*this, "TreeView");
  Splitter = &ControlByName<TSplitter>(*this, "Splitter");
  ListView = &ControlByName<TListView>(*this, "ListView");
  StatusBar = &ControlByName<TStatusBar>(*this, "StatusBar");
  Memo = &ControlByName<TMemo>(*this, "Memo");
  StatusBar->AddPanel(552);
  TreeView->SetIndent(23);
  // One shared group, so that pressing one view button releases the other two.
  for (TSpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) b->SetGroupIndex(1);
  SpeedButton1->SetDown(true);
  ListView->AddColumn("Name", -2);
  ListView->AddColumn("Count", -2);
  ListView->AddColumn("Owners", -2);

  ImageList = new TImageList(this);
  ImageList->SetWidth(20);
  ImageList->SetHeight(20);
  // Runs after the size is set and before the image list is given to the views.
  LoadImages();
  TreeView->SetImages(ImageList);
  ListView->SetLargeImages(ImageList);
  ListView->SetSmallImages(ImageList);

  PopupMenu = new TPopupMenu(this);
  for (const ExplorerCommand& c : kExplorerCommands) {
    auto* item = new TMenuItem(PopupMenu);
    item->SetCaption(c.caption);
    if (c.code) item->OnClick = [this, c](TObject*) { PostRequest(c.code, c.toMainTool); };
    PopupMenu->Items().Add(item);
  }
  TreeView->SetPopupMenu(PopupMenu);
  ListView->SetPopupMenu(PopupMenu);

  TreeView->OnExpanded = [this](TObject*, TTreeNode* node) { NodeExpanded(node); };
  TreeView->OnCollapsed = [this](TObject*, TTreeNode* node) { NodeCollapsed(node); };
  TreeView->OnChange = [this](TObject*, TTreeNode* node) { SelectionChanged(node); };
  // A deleted node leaves the map too; otherwise a later node at the same address could be taken
  // for the old one.
  TreeView->OnDeletion = [this](TObject*, TTreeNode* node) { nodeElements_.erase(node); };
  BitBtn1->OnClick = [this](TObject*) { SetDontShowList(!dontShowList_); };
  b_W->OnClick = [this](TObject*) { ToggleWatch(); };
  SpeedButton1->OnClick = [this](TObject*) { ListView->SetViewStyle(TViewStyle::vsIcon); };
  SpeedButton2->OnClick = [this](TObject*) { ListView->SetViewStyle(TViewStyle::vsList); };
  SpeedButton3->OnClick = [this](TObject*) { ListView->SetViewStyle(TViewStyle::vsReport); };
  OnClose = [this](TObject*, TCloseAction& action) {
    // The tool finishes and its owner frees it; the window goes with the tool.
    if (Explorer) Explorer->PostMessageTo(2, Explorer, nullptr);
    action = TCloseAction::caHide;
    // The pointers are cut on both sides before the delete, so that the watch window cannot reach
    // back here while it is being destroyed.
    if (watch_) {
      TWatchForm* w = watch_;
      watch_ = nullptr;
      w->Explorer = nullptr;
      delete w;
    }
  };
}

TExplorerForm::~TExplorerForm() {
  // Members are destroyed before the base class. Nodes deleted after this body would otherwise
  // call into nodeElements_ when it is already gone.
  TreeView->OnDeletion = nullptr;
  TreeView->OnChange = nullptr;
  if (watch_) {
    watch_->Explorer = nullptr;
    delete watch_;
    watch_ = nullptr;
  }
}

// Class models name their icons by position in this list, so each file must take exactly one
// place: if the second of three cannot be read, the third still has index 2. Without a world or an
// image register the list stays empty.
void TExplorerForm::LoadImages() {
  TWorld* world = TWorld::Current();
  if (!world) return;
  TStringListElement* images = world->GetSystemRegister()->GetImages();
  if (!images) return;
  for (int i = 0; i < images->GetCount(); ++i) {
    TBitmap picture;
    bool loaded = true;
    try {
      picture.LoadFromFile(ExpandAppPath(images->GetStrings(i)));
    } catch (const std::exception&) {
      loaded = false;
    }
    // An unreadable file keeps its place as an empty image.
    if (loaded) ImageList->AddMasked(picture, kImageTransparent);
    else ImageList->AddMasked(TBitmap(), kImageTransparent);
  }
}

// Finds the model that describes the element's class. FindModel() may answer with the root of the
// models itself, which describes no particular class and is treated as no model. Callers must
// accept null: such an element is shown without an icon or property columns.
TRegisterClassModel* TExplorerForm::ClassModelOf(TElement* element) {
  TWorld* world = TWorld::Current();
  if (!element || !world) return nullptr;
  TRegisterClassModels* models = world->GetSystemRegister()->GetClassModels();
  if (!models) return nullptr;
  TInheritanceModel* found = models->FindModel(&element->ClassType());
  return found == models ? nullptr : dynamic_cast<TRegisterClassModel*>(found);
}

// Nodes are tied to reference numbers, not pointers, and the element is looked up anew at each
// use. The result may be null, and callers then do nothing.
TElement* TExplorerForm::NodeElement(TTreeNode* node) {
  if (!node) return nullptr;
  auto it = nodeElements_.find(node);
  if (it == nodeElements_.end()) return nullptr;
  return dynamic_cast<TElement*>(TObject::FromRefNumber(it->second));
}

TElement* TExplorerForm::SelectedElement() { return NodeElement(TreeView->Selected()); }

// A null parent makes a root. A null element is allowed: it gets an empty caption and number 0.
TTreeNode* TExplorerForm::AddNode(TTreeNode* parent, TElement* element) {
  std::string caption = element ? element->GetName() : std::string();
  TTreeNode* node = parent ? TreeView->Items().AddChildObject(parent, caption, element)
                           : TreeView->Items().AddObject(nullptr, caption, element);
  nodeElements_[node] = element ? element->RefNumber() : 0;
  return node;
}

// Gives a node its icon and at most one child, the first element or owner, so that the tree offers
// to open it without reading the whole level. It adds that child without looking for an existing
// one, so it must run just once on a node without children.
void TExplorerForm::PrepareNode(TTreeNode* node) {
  TElement* e = NodeElement(node);
  if (!e) return;
  if (TRegisterClassModel* model = ClassModelOf(e)) {
    node->SetImageIndex(model->ImageIndex);
    node->SetSelectedIndex(model->ImageSelectedIndex);
  }
  if (!showOwners_) {
    auto* entity = dynamic_cast<TEntity*>(e);
    if (entity && !entity->IsEmpty()) AddNode(node, entity->GetElement(0));
  } else if (auto* envelope = dynamic_cast<TEnvelopeEntity*>(e)) {
    if (envelope->Holder()) AddNode(node, envelope->Holder());
  } else if (e->GetOwnersCount() > 0) {
    AddNode(node, e->GetOwner(0));
  }
}

// Completes the level that PrepareNode() began. For an entity with 4 elements the node arrives
// with child 0; that child is prepared, then elements 1 to 3 are added and prepared. Each of them
// now has its own first child and can be opened in turn.
void TExplorerForm::NodeExpanded(TTreeNode* node) {
  TElement* e = NodeElement(node);
  if (!e) return;
  TreeView->BeginUpdate();
  if (!showOwners_) {
    auto* entity = dynamic_cast<TEntity*>(e);
    if (entity && !entity->IsEmpty() && node->Count() > 0) {
      PrepareNode(node->Item(0));
      // Starts at 1 because element 0 is already in the tree.
      for (int i = 1; i <= entity->GetLastIndex(); ++i) PrepareNode(AddNode(node, entity->GetElement(i)));
    }
  } else if (auto* envelope = dynamic_cast<TEnvelopeEntity*>(e)) {
    if (envelope->Holder() && node->Count() > 0) PrepareNode(node->Item(0));
  } else if (e->GetOwnersCount() > 0 && node->Count() > 0) {
    PrepareNode(node->Item(0));
    for (int i = 1; i < e->GetOwnersCount(); ++i) PrepareNode(AddNode(node, e->GetOwner(i)));
  }
  TreeView->EndUpdate();
}

void TExplorerForm::NodeCollapsed(TTreeNode* node) {
  // The next opening reads the model afresh.
  node->DeleteChildren();
  // Puts the first child back; without it the node could not be opened again.
  PrepareNode(node);
}

// Adds to the roots already there, so repeated runs collect their inputs in one tree. The element
// is shown directly, since the tree's selection is not moved here.
void TExplorerForm::AddRoot(TElement* element) {
  TTreeNode* node = AddNode(nullptr, element);
  PrepareNode(node);
  ElementSelected(element);
}

void TExplorerForm::SelectionChanged(TTreeNode* node) { ElementSelected(NodeElement(node)); }

// Passes the element on to the watch window, the status bar and the list. The status ends in R+
// when the class can be found by its name and in R- when it cannot. A hidden list is skipped;
// SetDontShowList() fills it when it comes back.
void TExplorerForm::ElementSelected(TElement* e) {
  if (!e) return;
  if (watch_) {
    watch_->SetActiveElement(e);
    watch_->Refresh();
  }
  StatusBar->SetPanelText(0, e->GetName() + " (" + e->ClassName() + ")" +
                                 (FindElementClass(e->ClassName()) ? " R+" : " R-"));
  if (!dontShowList_) ShowDetails(e);
}

void TExplorerForm::RebuildColumns(const TClassInfo* cls) {
  columnsClass_ = cls;
  Memo->Lines().Clear();
  ListView->ClearColumns();
  ListView->AddColumn("Name", -2);
  if (!cls) return;
  TWorld* world = TWorld::Current();
  TRegisterClassModels* models = world ? world->GetSystemRegister()->GetClassModels() : nullptr;
  TInheritanceModel* found = models ? models->FindModel(cls) : nullptr;
  auto* model = found == models ? nullptr : dynamic_cast<TRegisterClassModel*>(found);
  if (!model) return;
  for (TElement* p : model->GetPropertyModels()->Items()) {
    auto* pm = dynamic_cast<TRegisterPropertyModel*>(p);
    // Skipped in both places, so that lines and columns stay paired.
    if (!pm) continue;
    Memo->Lines().Add(pm->GetName());
    ListView->AddColumn(pm->Alias, -2);
  }
}

void TExplorerForm::ShowDetails(TElement* e) {
  if (!e) return;
  bool report = ListView->ViewStyle() == TViewStyle::vsReport;
  auto addItem = [this](TElement* el) {
    TListItem* item = ListView->Items().Add();
    item->Data = el;
    item->SetCaption(el ? el->GetName() : std::string());
    if (TRegisterClassModel* m = ClassModelOf(el)) item->SetImageIndex(m->ImageIndex);
    return item;
  };
  // Owner mode: the rows are the owners of the element, or the holder of an envelope.
  if (showOwners_) {
    auto* envelope = dynamic_cast<TEnvelopeEntity*>(e);
    std::vector<TElement*> owners;
    if (envelope) {
      if (envelope->Holder()) owners.push_back(envelope->Holder());
    } else {
      for (int i = 0; i < e->GetOwnersCount(); ++i) owners.push_back(e->GetOwner(i));
    }
    if (owners.empty()) return;  // the list keeps what it showed
    if (report) ListView->SetViewStyle(TViewStyle::vsList);
    ListView->BeginUpdate();
    ListView->Items().Clear();
    for (TElement* o : owners) {
      TListItem* item = addItem(o);
      auto* entity = dynamic_cast<TEntity*>(o);
      // The sub-items follow the order of the Count and Owners columns made in the constructor.
      item->AddSubItem(std::to_string(entity ? entity->GetCount() : 0));
      if (auto* env = dynamic_cast<TEnvelopeEntity*>(o)) item->AddSubItem(env->Holder() ? "1" : "0");
      else item->AddSubItem(std::to_string(o ? o->GetOwnersCount() : 0));
    }
    ListView->EndUpdate();
    if (report) ListView->SetViewStyle(TViewStyle::vsReport);
    return;
  }
  // Report view is left while the list is filled and restored at the end, so a new early return
  // below this point would have to restore it and close the update too.
  if (report) ListView->SetViewStyle(TViewStyle::vsList);
  ListView->BeginUpdate();
  ListView->Items().Clear();
  TRegisterClassModel* model = ClassModelOf(e);
  if (!model) {
    RebuildColumns(nullptr);
  } else {
    // The rows are the elements inside e, so the columns come from the class its model names as
    // SubClass, not from the class of e. They are rebuilt only when that class changes.
    const TClassInfo* sub = FindElementClass(model->SubClass);
    if (sub != columnsClass_) RebuildColumns(sub);
  }
  auto* entity = dynamic_cast<TEntity*>(e);
  if (entity && !entity->IsEmpty()) {
    for (int i = 0; i <= entity->GetLastIndex(); ++i) {
      TElement* child = entity->GetElement(i);
      TListItem* item = addItem(child);
      // One sub-item for each Memo line keeps the values under their columns; a missing child gets
      // empty ones.
      for (int l = 0; l < Memo->Lines().Count(); ++l)
        item->AddSubItem(child ? child->GetPropValue(Memo->Lines().Strings(l)) : std::string());
    }
  }
  ListView->EndUpdate();
  if (report) ListView->SetViewStyle(TViewStyle::vsReport);
}

void TExplorerForm::SetDontShowList(bool v) {
  // Ends the round between window and tool: a click stores the new value here, the tool stores it
  // and calls back, and that second call stops at this line.
  if (v == dontShowList_) return;
  dontShowList_ = v;
  if (Explorer) Explorer->SetDontShowList(v);
  if (v) {
    ListView->SetVisible(false);
    TreeView->SetAlign(TAlign::alClient);
    Splitter->SetAlign(TAlign::alRight);
  } else {
    TreeView->SetAlign(TAlign::alLeft);
    // The tree had the whole width while the list was hidden, so the list's width is taken off it,
    // down to 50 at the least: 552 and 316 give 236, while 300 and 316 give 50.
    TreeView->SetWidth(std::max(50, TreeView->Width() - ListView->Width()));
    Splitter->SetAlign(TAlign::alLeft);
    // Placed at the tree's right edge, so that left alignment keeps the splitter behind the tree.
    Splitter->SetLeft(TreeView->Left() + TreeView->Width());
    ListView->SetAlign(TAlign::alClient);
    ListView->SetVisible(true);
    // Selections made while the list was hidden did not reach it.
    if (TElement* e = SelectedElement()) ShowDetails(e);
  }
}

// Opens the watch window, or closes it if it is open. It is created without an owner, so this form
// must delete it. With nothing selected none is opened.
void TExplorerForm::ToggleWatch() {
  if (watch_) {
    TWatchForm* w = watch_;
    watch_ = nullptr;
    w->Explorer = nullptr;
    delete w;
    return;
  }
  TElement* e = SelectedElement();
  if (!e) return;
  watch_ = new TWatchForm(nullptr);
  watch_->Explorer = this;
  watch_->SetActiveElement(e);
}

// Sends the element selected in the tree, also when the menu was opened over the list. Without a
// selection or a tool nothing is posted.
void TExplorerForm::PostRequest(int32_t code, bool toMainTool) {
  TElement* e = SelectedElement();
  if (!e || !Explorer) return;
  TWorld* world = TWorld::Current();
  Explorer->PostMessageTo(code, toMainTool && world ? world->GetMainTool() : nullptr, e);
}

// ---------------------------------------------------------------- TExplorer

const TClassInfo& TExplorer::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TExplorer>("TExplorer", &TTool::StaticClass(), "Explorer")
      .read("Form", &TExplorer::GetForm)
      .field("Modal", &TExplorer::Modal)
      .field("ShowOwners", &TExplorer::ShowOwners)
      .prop("DontShowList", &TExplorer::GetDontShowList, &TExplorer::SetDontShowList)
      .prop("Left", &TExplorer::GetLeft, &TExplorer::SetLeft)
      .prop("Top", &TExplorer::GetTop, &TExplorer::SetTop)
      .prop("Width", &TExplorer::GetWidth, &TExplorer::SetWidth)
      .prop("Height", &TExplorer::GetHeight, &TExplorer::SetHeight)
      .prop("Caption", &TExplorer::GetCaption, &TExplorer::SetCaption);
  return info;
}

TExplorer::~TExplorer() {
  if (form_) {
    // Cut first, so that the window does not call into a tool that is being destroyed.
    form_->Explorer = nullptr;
    delete form_;
    form_ = nullptr;
  }
}

// Creates the window on first use. It has no owner, so the tool's destructor frees it.
TExplorerForm* TExplorer::GetForm() {
  if (!form_) {
    form_ = new TExplorerForm(nullptr);
    form_->Explorer = this;
  }
  return form_;
}

// Kept here even while there is no window; Execute() passes it on.
void TExplorer::SetDontShowList(bool v) {
  dontShowList_ = v;
  if (form_) form_->SetDontShowList(v);
}

// Position, size and caption live in the window alone, so reading or setting one creates it,
// hidden until Execute() shows it.
int32_t TExplorer::GetLeft() { return GetForm()->Left(); }
int32_t TExplorer::GetTop() { return GetForm()->Top(); }
int32_t TExplorer::GetWidth() { return GetForm()->Width(); }
int32_t TExplorer::GetHeight() { return GetForm()->Height(); }
void TExplorer::SetLeft(int32_t v) { GetForm()->SetLeft(v); }
void TExplorer::SetTop(int32_t v) { GetForm()->SetTop(v); }
void TExplorer::SetWidth(int32_t v) { GetForm()->SetWidth(v); }
void TExplorer::SetHeight(int32_t v) { GetForm()->SetHeight(v); }
std::string TExplorer::GetCaption() { return GetForm()->Caption(); }
void TExplorer::SetCaption(const std::string& text) { GetForm()->SetCaption(text); }

void TExplorer::Execute() {
  TElement* input = GetInput();
  if (!input) return;
  TExplorerForm* form = GetForm();
  // Both settings must be in place before AddRoot(): the first decides whether the root's child is
  // an element or an owner, the second whether the list is filled.
  form->SetShowOwners(ShowOwners);
  form->SetDontShowList(dontShowList_);
  form->AddRoot(input);
  // A modal window holds Execute() until it is closed; otherwise Execute() returns at once and the
  // window stays open.
  if (Modal) form->ShowModal();
  else form->Show();
}

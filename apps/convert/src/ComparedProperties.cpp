/*
 * Lets the user choose which published properties take part in a comparison of plans, and
 * remembers the choice in Porovnavat.ini. BuildLists makes a property list for the element classes
 * it finds and a check box for each listed property, with the two pointing at each other. A flag
 * set in code reaches its box through SetPorovnavat, and a click reaches the flag through
 * CopyStateToProperty. ChooseComparedProperties runs it in the order the dialog needs: build the
 * lists, show the window, then move the lists out to the caller before the window is destroyed.
 */
#include "moventa/ComparedProperties.h"

#include <algorithm>
#include <deque>

#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "rtl/Dialogs.h"
#include "rtl/DrawStyles.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

// ---------------------------------------------------------------- the elements

const TClassInfo& TPorovnavanaProperta::StaticClass() {
  using T = TPorovnavanaProperta;
  static const TClassInfo info = rtl::ClassBuilder<T>("TPorovnavanaProperta", &TNameElement::StaticClass(), "Porovn")
      .prop("PorProperta", &T::GetPorProperta, &T::SetPorProperta)
      .prop("Porovnavat", &T::GetPorovnavat, &T::SetPorovnavat);
  return info;
}

// Also brings the linked box into line, which is how loading the file updates a window already on
// screen. Called from the box's own CopyStateToProperty, it finds both values equal and leaves the
// box alone, so the two do not call each other in circles.
void TPorovnavanaProperta::SetPorovnavat(bool value) {
  porovnavat_ = value;
  if (CheckBox && CheckBox->Checked() != value) {
    CheckBox->SetChecked(value);
    CheckBox->Repaint();
  }
}

const TClassInfo& TPorovnavanaPropertaMN::StaticClass() {
  using T = TPorovnavanaPropertaMN;
  static const TClassInfo info = rtl::ClassBuilder<T>("TPorovnavanaPropertaMN", &TLesniMnozina::StaticClass(), "Porovn")
      .field("NazevProIni", &T::NazevProIni);
  return info;
}

TPorovnavanaPropertaMN::TPorovnavanaPropertaMN() {
  SetElementClass(TPorovnavanaProperta::StaticClass());
  PredponaName = "pProp";
}

// The unchecked cast relies on the list holding nothing but TPorovnavanaProperta, the class set in
// the constructor and the one BuildPropertyList adds.
std::vector<TPorovnavanaProperta*> TPorovnavanaPropertaMN::Properties() {
  std::vector<TPorovnavanaProperta*> out;
  for (TElement* e : Prvky()) out.push_back(static_cast<TPorovnavanaProperta*>(e));
  return out;
}

const TClassInfo& TCheckBoxPorovn::StaticClass() {
  return rtl::PlainClassInfo<TCheckBoxPorovn>("TCheckBoxPorovn", TCheckBox::StaticClass(), "Porovn");
}

// A click changes only the box; the property follows when the focus leaves it. Code that needs the
// flags while a box still has the focus must call CopyStateToProperty first, as the dialog's
// OnClose does.
TCheckBoxPorovn::TCheckBoxPorovn(TComponent* owner) : TCheckBox(owner) {
  OnExit = [this](TObject*) { CopyStateToProperty(); };
}

void TCheckBoxPorovn::CopyStateToProperty() {
  if (Properta) Properta->SetPorovnavat(Checked());
}

// ---------------------------------------------------------------- levels and lists

const std::array<TComparedLevelInfo, clCount>& ComparedLevels() {
  // A row's position must equal its TComparedLevel value, because BuildLists indexes this table
  // and Lists by that value. The last two numbers are the left edge and the box width; levels with
  // the same left edge share a column, as the five at 140 do.
  static const std::array<TComparedLevelInfo, clCount> levels = {{
      {"TLHCMoje", "LHC", "LHC", "LHC ", "Nenalezen typ TLHCMoje", 10, 125},
      {"TOddeleniMoje", "Oddeleni", "Oddělení", "ODD ", "Nenalezen typ TOddeleniMoje.", 140, 151},
      {"TDilecMoje", "Dilec", "Dílec", "DIL ", "Nenalezen typ TDilecMoje.", 140, 151},
      {"TPorostMoje", "Porost", "Porost", "POR ", "Nenalezen typ TPorostMoje.", 140, 151},
      {"TPorostniSkupinaMoje", "PorostniSkupina", "Por.skupina", "PSK ", "Nenalezen typ TPorostniSkupinaMoje.", 260,
       125},
      {"TEtaz", "Etaz", "Etáž", "ETAZ ", "Nenalezen typ TEtaz.", 370, 125},
      {"TDrevina", "Drevina", "Dřevina", "DR ", "Nenalezen typ TDrevina.", 500, 171},
      {"TPoskozeni", "Poskozeni", "Poškození", "POSK ", "Nenalezen typ TPoskozeni.", 680, 151},
      {"TZalesneni", "Zalesneni", "Zalesnění", "ZAL ", "Nenalezen typ  TZalesneni.", 680, 151},
      {"TKategorie1", "Kategorie", "Kategorie", "Ktg ", "Nenalezen typ  TKategorie1.", 140, 151},
      {"TZvlSt", "ZvlSt", "Zvl.stat.", "ZvlSt ", "Nenalezen typ  TZvlSt .", 140, 151},
      {"TJinyPozemek", "JinyPozemek", "Jiný pozemek", "JP ", "Nenalezen typ TJinyPozemek .", 810, 151},
      {"TBezlesi", "Bezlesi", "Bezlesí", "BZL ", "Nenalezen typ TBezlesi .", 680, 125},
      {"TOstatni", "Ostatni", "Ostatní", "OST ", "Nenalezen typ TOstatni .", 810, 151},
  }};
  return levels;
}

void BuildPropertyList(const TClassInfo& cls, TPorovnavanaPropertaMN& list) {
  // What every element and area element carries says nothing about the plan.
  static const char* const kSkipped[] = {"Name",  "RId", "Vazba", "KontrolaP0110", "PouzivatPlochuJakoVymeru",
                                         "PlochaDleP0110", "VymeraDleP0110", "Plocha0", "Vymera", "Plocha"};
  TNerionClass record(cls);
  for (int i = 1; i < record.GetPropCount(); ++i) {
    // References to other elements print as run-time numbers, and the
    // counts and sizes every element reports measure the tree in memory:
    // neither is a value of the plan.
    if (!record.IsPropStored(i) || record.GetPropertyKind(i) == rtl::tkClass) continue;
    const std::string name = record.GetPropName(i);
    // A property that is read-only or write-only is dropped only when TEntity publishes one of the
    // same name; one that the class itself adds stays in the list.
    if (record.IsReadOrWriteOnly(i) && TEntity::StaticClass().FindProp(name)) continue;
    if (std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* s) { return name == s; })) continue;
    auto* p = new TPorovnavanaProperta;
    p->SetPorProperta(name);
    list.SetNextElement(p);
  }
}

std::string ComparedPropertiesIniPath() { return AppFolder() + "Porovnavat.ini"; }

// A key absent from the file counts as ANO, so a property not yet saved starts out compared.
// Letter case does not matter, and any other text switches the property off. Null lists, left by
// classes that were not found, are passed over.
void LoadComparedProperties(const TComparedLists& lists) {
  rtl::TIniFile ini(ComparedPropertiesIniPath());
  for (TPorovnavanaPropertaMN* list : lists) {
    if (!list) continue;
    for (TPorovnavanaProperta* p : list->Properties())
      p->SetPorovnavat(rtl::UpperCase(ini.ReadString(list->NazevProIni, p->GetPorProperta(), "ANO")) == "ANO");
  }
}

// Writes the format LoadComparedProperties reads: a section named by NazevProIni, then one line
// per property with ANO or NE. A null list gives no section.
void SaveComparedProperties(const TComparedLists& lists) {
  std::vector<std::string> lines;
  for (TPorovnavanaPropertaMN* list : lists) {
    if (!list) continue;
    lines.push_back("[" + list->NazevProIni + "]");
    for (TPorovnavanaProperta* p : list->Properties())
      lines.push_back(p->GetPorProperta() + "=" + (p->GetPorovnavat() ? "ANO" : "NE"));
  }
  rtl::WriteTextLines(ComparedPropertiesIniPath(), lines);
}

// ---------------------------------------------------------------- the dialog

const TClassInfo& TFPorovnOdd::StaticClass() {
  return rtl::PlainClassInfo<TFPorovnOdd>("TFPorovnOdd", TForm::StaticClass(), "PorovnOdd");
}

const std::vector<TControlRow>& FPorovnOddControls() {
  static const std::vector<TControlRow> lines = {
      {&TButton::StaticClass, "ButUloz", "", 10, 8, 75, 25, "Ulož"},
      {&TButton::StaticClass, "ButNacti", "", 95, 8, 75, 25, "Načti"},
      {&TButton::StaticClass, "ButPorovn", "", 180, 8, 75, 25, "Porovnej"},
      {&TButton::StaticClass, "ButZapVse", "", 265, 8, 75, 25, "Zapni vše"},
      {&TButton::StaticClass, "ButVypVse", "", 350, 8, 75, 25, "Vypni vše"},
      {&TButton::StaticClass, "Button1", "", 435, 8, 170, 25, "Nic neprováděj a ukonči "},
      // The columns of properties, scrolled when the screen cannot hold them.
      {&TScrollBox::StaticClass, "ScrollBox1", "", 0, 40, 972, 620, nullptr},
  };
  return lines;
}

TFPorovnOdd::TFPorovnOdd(TComponent* owner) : TForm(owner) {
  SetCaption("Porovnání");
  SetBounds(20, 20, 980, 700);
  BuildControls(*this, FPorovnOddControls());
  ButUloz = &ControlByName<TButton>(*this, "ButUloz");
  ButNacti = &ControlByName<TButton>(*this, "ButNacti");
  Button1 = &ControlByName<TButton>(*this, "Button1");
  ButPorovn = &ControlByName<TButton>(*this, "ButPorovn");
  ButZapVse = &ControlByName<TButton>(*this, "ButZapVse");
  ButVypVse = &ControlByName<TButton>(*this, "ButVypVse");
  // Only this button sets Porovnat to true. OnShow clears it, so closing the window by its frame
  // counts as no comparison, just like Button1.
  ButPorovn->OnClick = [this](TObject*) {
    Porovnat = true;
    Close();
  };
  Button1->OnClick = [this](TObject*) {
    Porovnat = false;
    Close();
  };
  ButZapVse->OnClick = [this](TObject*) { SetAll(true); };
  ButVypVse->OnClick = [this](TObject*) { SetAll(false); };
  ButUloz->OnClick = [this](TObject*) { SaveComparedProperties(ListPointers()); };
  ButNacti->OnClick = [this](TObject*) { LoadComparedProperties(ListPointers()); };
  // Loading works on the lists and their boxes, so BuildLists has to run before the window is
  // shown.
  OnShow = [this](TObject*) {
    LoadComparedProperties(ListPointers());
    Porovnat = false;
  };
  // However it closes: the focused box first, then the file.
  OnClose = [this](TObject*, TCloseAction&) {
    if (auto* box = dynamic_cast<TCheckBoxPorovn*>(ActiveControl())) box->CopyStateToProperty();
    SaveComparedProperties(ListPointers());
  };
}

// The properties may outlive the window, since ChooseComparedProperties moves their lists to the
// caller. Their pointers to the boxes are therefore cleared before DestroyComponents frees the
// boxes.
TFPorovnOdd::~TFPorovnOdd() {
  for (TCheckBoxPorovn* box : Boxes)
    if (box->Properta) box->Properta->CheckBox = nullptr;
  DestroyComponents();
}

TComparedLists TFPorovnOdd::ListPointers() const {
  TComparedLists out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = Lists[i].get();
  return out;
}

// Copies the state explicitly, because setting a box from code does not make it lose the focus and
// so would not run OnExit.
void TFPorovnOdd::SetAll(bool value) {
  for (TCheckBoxPorovn* box : Boxes) {
    box->SetChecked(value);
    box->CopyStateToProperty();
  }
  Repaint();
}

void TFPorovnOdd::BuildLists() {
  const auto& levels = ComparedLevels();
  for (size_t i = 0; i < levels.size(); ++i) {
    // A class that is not found is reported and its entry in Lists stays null. Its label is still
    // placed below, without boxes, and the other levels are unaffected.
    const TClassInfo* cls = FindElementClass(levels[i].ClassName);
    if (!cls) {
      rtl::ShowMessage(levels[i].Missing);
      continue;
    }
    Lists[i] = std::make_unique<TPorovnavanaPropertaMN>();
    Lists[i]->NazevProIni = levels[i].Section;
    BuildPropertyList(*cls, *Lists[i]);
  }
  // The columns, levels stacked where they share one, in the scroll box below
  // the buttons.
  constexpr int kTop = 5, kLabelHeight = 20, kBoxHeight = 21, kStep = 16, kGap = 10;
  std::vector<std::pair<int, int>> columnBottoms;  // left, next top
  // Finds the running top of the column at `left`, or starts one at kTop. The reference holds only
  // until the next call, which may grow the vector; the loop below takes it once per level and is
  // done with it before asking again. A first level with 3 properties moves its column from 5 to 5
  // + 20 + 3 * 16 + 10 = 83.
  auto nextTop = [&](int left) -> int& {
    for (auto& [l, top] : columnBottoms)
      if (l == left) return top;
    columnBottoms.push_back({left, kTop});
    return columnBottoms.back().second;
  };
  // The order of the stacks: division, compartment, stand, category and
  // special status; damage, afforestation and unstocked land; other land
  // and other area.
  static const TComparedLevel kOrder[] = {clLHC,     clOddeleni, clDilec,     clPorost,    clKategorie,
                                          clZvlSt,   clPorostniSkupina, clEtaz, clDrevina,  clPoskozeni,
                                          clZalesneni, clBezlesi, clJinyPozemek, clOstatni};
  // The rows keep bare c_str() pointers into these strings until BuildControls has run. A deque
  // leaves its elements in place when it grows at the end; a vector would move them and leave the
  // pointers dangling.
  std::deque<std::string> captions;
  std::vector<TControlRow> rows;
  std::vector<std::pair<size_t, TPorovnavanaProperta*>> links;  // row index of each box
  for (TComparedLevel level : kOrder) {
    const TComparedLevelInfo& info = levels[size_t(level)];
    int& top = nextTop(info.Left);
    captions.push_back(info.Label);
    rows.push_back({&TLabel::StaticClass, "", "ScrollBox1", info.Left, top, info.BoxWidth, kLabelHeight,
                    captions.back().c_str()});
    top += kLabelHeight;
    if (Lists[size_t(level)]) {
      for (TPorovnavanaProperta* p : Lists[size_t(level)]->Properties()) {
        captions.push_back(p->GetPorProperta());
        links.push_back({rows.size(), p});
        rows.push_back({&TCheckBoxPorovn::StaticClass, "", "ScrollBox1", info.Left, top, info.BoxWidth, kBoxHeight,
                        captions.back().c_str()});
        top += kStep;
      }
    }
    top += kGap;
  }
  // The new controls are found by position: row r must have become component firstNew + r. The
  // boxes then meet their properties in the order `links` was filled, so rows and links must be
  // added together.
  const int firstNew = ComponentCount();
  BuildControls(*this, rows);
  size_t link = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    TComponent* c = Components(firstNew + int(r));
    if (auto* label = dynamic_cast<TLabel*>(c)) {
      label->Font().SetStyle(fsBold);
      label->Font().SetSize(10);
      Labels.push_back(label);
    } else if (auto* box = dynamic_cast<TCheckBoxPorovn*>(c)) {
      TPorovnavanaProperta* p = links[link++].second;
      box->Properta = p;
      p->CheckBox = box;
      box->SetChecked(p->GetPorovnavat());
      Boxes.push_back(box);
    }
  }
  int bottom = 0;
  for (const auto& column : columnBottoms) bottom = std::max(bottom, column.second);
  // The window holds every column when the screen allows, never more than
  // the screen; the scroll box shows the rest.
  const int boxHeight = std::min(bottom + 4, std::max(200, ui::ScreenHeight() - 40 - 80));
  ControlByName<TScrollBox>(*this, "ScrollBox1").SetBounds(0, 40, 972, boxHeight);
  SetBounds(Left(), Top(), 980, 40 + boxHeight + 8);
}

// Returns true only when the comparison was asked for, but hands over the lists in either case.
// They replace what the caller held, and an entry is null where the class was not found, so
// callers must test for that.
bool ChooseComparedProperties(std::array<std::unique_ptr<TPorovnavanaPropertaMN>, clCount>& lists) {
  auto dialog = std::make_unique<TFPorovnOdd>();
  dialog->BuildLists();
  dialog->ShowModal();
  const bool compare = dialog->Porovnat;
  for (size_t i = 0; i < lists.size(); ++i) {
    lists[i] = std::move(dialog->Lists[i]);
    if (lists[i])
      for (TPorovnavanaProperta* p : lists[i]->Properties()) p->CheckBox = nullptr;
  }
  return compare;
}

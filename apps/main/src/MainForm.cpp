/*
 * Builds the application's main window from tables of field, column and frame descriptions and
 * keeps its layout in proportion when the size changes. The constructor builds the frame and
 * attaches the handlers; FormCreate then applies the stored window size, creates the fields and
 * records the result as the design layout. From then on FormCanResize settles each proposed size
 * and hands the height to ScaleControls, which works from that design. Controls are mostly found
 * by name and placed by one another, so the order of the tables and of the building steps matters.
 */
#include "silvarex/MainForm.h"
#include "silvarex/MainFormTableCommands.h"

#include <algorithm>
#include <exception>

#include "forest/ForestElement.h"
#include "forest/PropertyDescriptors.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "silvarex/DetailGridRows.h"
#include "silvarex/ManagementSetMenu.h"
#include "ui/FormTable.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

// The size the window starts with. Scaling does not use these constants but DesignWidth and
// DesignHeight, which FormCreate takes after the settings have been applied.
constexpr int kDesignWidth = 734;
constexpr int kDesignHeight = 519;
constexpr int kLabelHeight = 11;
constexpr int kEasternEurope = 238;  // the labels' character set

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) { return static_cast<int>(rtl::RoundHalfEven(value)); }

void SmallFonts(TFont& font) {
  font.SetName("Small Fonts");
  font.SetSize(7);
}

// "MS Sans Serif" above 7 points, else "Small Fonts".
void FontBySize(TFont& font) { font.SetName(font.Size() > 7 ? "MS Sans Serif" : "Small Fonts"); }

// Whether the field's label starts where its field (or box) does rather
// than lying centred over it: the texts' labels and the stand group's.
bool LabelFromTheLeft(const TMainField& f) {
  // Combo is null for fields without a box, and a std::string must not be made from null, hence
  // the test before the comparison.
  return f.Kind == TMainFieldKind::Text || (f.Combo && std::string(f.Combo) == "CobMunPSK");
}

// A label takes the face of its size. A field's label, measured in "Small
// Fonts" and fixed, is then as wide as its caption in the wider face, so
// that the caption stays whole: from the same left or over the same middle,
// as it lies at its field, within its panel.
void FitLabelToFont(TLabel& label) {
  // The face is chosen first, because TextWidth below must measure the caption in the face it will
  // be shown in.
  FontBySize(label.Font());
  if (label.AutoSize() || label.Caption().empty() || label.Font().Name() == "Small Fonts") return;
  bool fromTheLeft = false;
  // A field's label is recognised by its name, "Lab" and the field's name. A label that belongs to
  // no field is treated as centred.
  for (const TMainField& f : MainFormFields())
    if (label.Name() == "Lab" + std::string(f.Name)) {
      fromTheLeft = LabelFromTheLeft(f);
      break;
    }
  const int width = label.TextWidth();
  // Widening about the middle moves the left edge by half the difference: a label at 100, 40 wide,
  // whose caption needs 50, goes to 100 + (40 - 50) / 2 = 95.
  int left = fromTheLeft ? label.Left() : label.Left() + (label.Width() - width) / 2;
  // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow. A
  // caption wider than its panel therefore starts at the left edge.
  if (const TControl* panel = label.Parent()) left = std::clamp(left, 0, std::max(0, panel->ClientWidth() - width));
  label.SetLaidOutBounds(left, label.Top(), width, label.Height());
}

}  // namespace

const TClassInfo& TMainForm::StaticClass() {
  return rtl::PlainClassInfo<TMainForm>("TMainForm", TForm::StaticClass(), "Main");
}

void RegisterMainFormClasses() {
  RegisterStringGridMujClasses();
  RegisterStringGridMujJednoPoleClasses();
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
  RegisterMainFormClasses();
  SetName("MainForm");
  Scaled = false;
  KeyPreview = true;
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetBounds(150, 64, kDesignWidth, kDesignHeight);
  BuildFrame();
  // Attached after the frame is built, so nothing done to the window above runs these handlers.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnCanResize = [this](TObject* sender, int& w, int& h, bool& resize) { FormCanResize(sender, w, h, resize); };
}

TMainForm::~TMainForm() = default;

// Creates the frame's controls from their table, then looks each one up by name and type to fill
// the members. The lookups yield references, so a name used here must be in the table with the
// type asked for.
void TMainForm::BuildFrame() {
  BuildControls(*this, MainFormFrameControls());
  auto button = [this](const char* name) { return &ControlByName<TButton>(*this, name); };
  auto label = [this](const char* name) { return &ControlByName<TLabel>(*this, name); };
  ButUlOdd = button("ButUlOdd");
  ButAkce = button("ButAkce");
  ButZaloh = button("ButZaloh");
  ButPror = button("ButPror");
  ButTV = button("ButTV");
  ButTO = button("ButTO");
  ButZales = button("ButZales");
  ButNacPlochy = button("ButNacPlochy");
  Button9 = button("Button9");
  Button8 = button("Button8");
  ButNerion = button("ButNerion");
  ButSvet = button("ButSvet");
  LFileVersion = label("LFileVersion");
  LPopisVerze = label("LPopisVerze");
  LTest = label("LTest");
  Panel1 = &ControlByName<TPanel>(*this, "Panel1");
  Panel1->SetBevelOuter(TBevelCut::bvNone);
  ButHlavLHC = button("ButHlavLHC");
  ButBezl = button("ButBezl");
  ButCisPHS = button("ButCisPHS");
  ButCoJeNov = button("ButCoJeNov");
  Memo1 = &ControlByName<TMemo>(*this, "Memo1");
  Edit1 = &ControlByName<TEdit>(*this, "Edit1");
  L_Odkor = label("L_Odkor");
  LZadnaSkupina = label("LZadnaSkupina");
  for (TButton* b : {Button9, ButNerion, ButHlavLHC, ButBezl, ButCisPHS, ButCoJeNov}) SmallFonts(b->Font());
  L_Odkor->Font().SetSize(10);
  L_Odkor->Font().SetStyle(fsBold);
  LZadnaSkupina->Font().SetStyle(fsBold);
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  PopupCisPHS = new TPopupMenu(this);
  PopupCisPHS->SetName("PopupCisPHS");
  for (TButton* b : {ButUlOdd, ButAkce, ButZaloh, ButPror, ButTV, ButTO, ButZales, ButNacPlochy, Button9, Button8,
                     ButNerion, ButSvet, ButHlavLHC, ButBezl, ButCisPHS, ButCoJeNov})
    b->OnClick = [this](TObject* sender) { FrameButtonClick(sender); };
  // Replaces the shared handler from the loop above for this one button, so it has to come after
  // the loop. The same holds for ButNacPlochy below.
  ButHlavLHC->OnClick = [this](TObject* sender) { SettingsCommand(sender); };
  BuildManagementSetMenu(*this);
  ButNacPlochy->OnClick = [this](TObject* sender) { ButNacPlochyClick(sender); };
}

// Does its work once; a second call would build the fields again. The order is fixed: window size,
// widescreen frame, fields, and last the design measures, which must describe the finished layout.
void TMainForm::FormCreate(TObject*) {
  if (created_) return;
  created_ = true;
  LFileVersion->SetCaption("Verze:" + GetExeVersion());
  LPopisVerze->SetCaption(GetReleaseName());
  ReadWindowSize();
  MenitVelikostPrvku = true;
  // The ratio is height over width, taken after the stored size has been applied: 519 by 734 gives
  // about 0.707. FormCanResize holds the window to it.
  PomerStran = static_cast<double>(Height()) / Width();
  PuvodniSirka = Width();
  // PSK_P, PSK_V and LT Left, LT width, LVS, SLT, Terenni_skupina, TypManag Left.
  AltPozice = {186, 229, 233, 30, 265, 278, 304, 125};
  if (Sirokouhly) ApplyWidescreenFrame();
  CreateFields();
  LesniCelek = nullptr;
  if (Sirokouhly) WidescreenFields();
  // LayoutHeight starts equal to DesignHeight, meaning a scale of 1. Until these are set,
  // FormCanResize lets any size through without scaling.
  DesignWidth = Width();
  DesignHeight = LayoutHeight = Height();
  for (const TMainField& f : MainFormFields()) {
    auto* field = f.Combo ? dynamic_cast<TControl*>(FindControl(f.Name)) : nullptr;
    auto* combo = f.Combo ? dynamic_cast<TControl*>(FindControl(f.Combo)) : nullptr;
    // Remembers how much narrower the field is than the box it belongs to, so that ScaleControls
    // can keep that difference: a box of 60 and a field of 45 give 15.
    if (field && combo) DesignBoxGaps[f.Name] = combo->Width() - field->Width();
  }
}

// Sirokouhly is set only by the text "ANO"; a missing entry counts as "NE". Width and height are
// independent, and 0, which is also the default, leaves that dimension as it is.
void TMainForm::ReadWindowSize() {
  rtl::TIniFile rdz(AppFolder() + "Rdz.ini");
  Sirokouhly = rdz.ReadString("Monitor", "Sirokouhly", "NE") == "ANO";
  int width = DigitsToInt(rdz.ReadString("monitor", "SirkaHlavnihoFormulare", "0"));
  int height = DigitsToInt(rdz.ReadString("monitor", "VyskaHlavnihoFormulare", "0"));
  if (width != 0) SetWidth(width);
  if (height != 0) SetHeight(height);
}

void TMainForm::ApplyWidescreenFrame() {
  // While this is false FormCanResize does not force the window's ratio on the bounds set here.
  MenitVelikostPrvku = false;
  SetBounds(Left(), Top(), 670, 565);
  Panel1->SetBounds(Panel1->Left(), Panel1->Top(), 637, 485);
  MenitVelikostPrvku = true;
  // Runs before the fields exist, so it reaches the frame's controls alone; the field labels get
  // their widescreen face in MakeLabel.
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (auto* label = dynamic_cast<TLabel*>(c)) label->Font().SetName("MS Sans Serif");
    if (auto* button = dynamic_cast<TButton*>(c)) {
      // Only the font and the horizontal lengths shrink, not the top or the height. A font of 8
      // becomes 6.56 and so 7, and a width of 100 becomes 82.
      button->Font().SetSize(Round(button->Font().Size() * 0.82));
      button->SetBounds(Round(button->Left() * 0.82), button->Top(), Round(button->Width() * 0.82), button->Height());
      button->Font().SetName("MS Sans Serif");
    }
  }
}

// ---- building the fields ----

TLabel* TMainForm::LabelOf(const std::string& fieldName) const {
  // Relies on the naming rule of MakeLabel and gives null for a field without a label.
  return dynamic_cast<TLabel*>(FindControl("Lab" + fieldName));
}

// Returns a label as wide as its caption, at left 0; the callers move it once the field or box it
// belongs to has its place.
TLabel* TMainForm::MakeLabel(const std::string& fieldName, const char* caption, int top) {
  auto* label = new TLabel(this);
  label->SetName("Lab" + fieldName);
  label->SetParent(Panel1);
  label->Font().SetName(Sirokouhly ? "MS Sans Serif" : "Small Fonts");
  label->Font().SetSize(7);
  label->Font().SetCharset(kEasternEurope);
  label->SetCaption(caption);
  // Read while the label still sizes itself to the caption, so the font and the caption must be
  // set before this, and automatic sizing turned off after it.
  int width = label->Width();
  label->SetAutoSize(false);
  label->SetBounds(0, top, width, kLabelHeight);
  return label;
}

// Sets up the single-cell grid that shows one property. It gets its left, width and height here
// but no top; the callers place it under a label or another control. The Step calls mark progress,
// so that a failure in the first part of CreateFields can name the step it reached.
TStringGridMujJednoPole* TMainForm::MakeFieldGrid(const TMainField& f, const std::string& name) {
  Step();
  auto* grid = new TStringGridMujJednoPole(this);
  grid->SetName(name);
  grid->SetParent(Panel1);
  Step();
  grid->SetLeft(f.Left);
  grid->SetMheight(f.Mheight);
  grid->SetMwidth(f.Width);
  Step();
  grid->JmenoProperty = f.Prop ? f.Prop : "";
  grid->PocetZnaku = f.Length;
  grid->TypPolozky = f.Type;
  grid->DesMista = f.Decimals;
  grid->NulaPrazdna = f.ZeroEmpty;
  // A Format of 0 keeps the grid's own width and precision for floating-point numbers.
  if (f.Format) {
    grid->DoubleWidth = f.Format;
    grid->DoublePrec = 2;
  }
  Step();
  return grid;
}

TComboBoxCiselnik* TMainForm::MakeCodeBox(const TMainField& f) {
  Step();
  auto* combo = new TComboBoxCiselnik(this);
  combo->SetName(f.Combo);
  combo->SetParent(Panel1);
  Step();
  combo->MaxWidth = f.MaxWidth;
  combo->SetZpPrevodu(static_cast<uint8_t>(f.Mode));
  combo->SetDropDownCount(f.DropDown);
  Step();
  return combo;
}

// Builds a label and a field, with a code-list box when the field has a code table or is marked
// StartUp. Without a box the label is centred over the field and the work ends there. A StartUp
// field without a code table gets its box attached but not filled here.
void TMainForm::CreateSingle(const TMainField& f) {
  TLabel* label = MakeLabel(f.Name, f.Caption, f.LabelTop);
  bool hasList = f.CodeTable || f.StartUp;
  TComboBoxCiselnik* combo = hasList ? MakeCodeBox(f) : nullptr;
  TStringGridMujJednoPole* grid = MakeFieldGrid(f, f.Name);
  // The field's messages name it by its label.
  label->FocusControl = grid;
  PlaceBelow(grid, label);
  Step();
  if (!combo) {
    CenterControlAtX(label, ControlCenterX(grid));
    return;
  }
  combo->AttachToGrid(grid);
  Step();
  if (f.CodeTable) {
    std::string path = AppFolder() + "ciselnik\\" + f.CodeTable;
    combo->NactiCiselnik(path, "POPIS", f.CodeColumn ? f.CodeColumn : "");
  }
  Step();
  // The box is attached to the field by now, so its position can serve for the label and for the
  // limit worked out next.
  CenterControlAtX(label, ControlCenterX(combo));
  if (!f.NoLimitLeft) LimitComboLeft(combo, Width());
  Step();
}

void TMainForm::CreateText(const TMainField& f) {
  TStringGridMujJednoPole* grid = MakeFieldGrid(f, f.Name);
  if (std::string(f.Name) == "StGrm1OCHR_PRIR") {
    // The nature-protection text has a single border.
    grid->SetBorderStyle(TBorderStyle::bsSingle);
    grid->SetMheight(f.Mheight);
    grid->SetMwidth(f.Width);
  }
  // A text with a caption starts level with its label. One without needs StGrm1POR_V to have been
  // built already; if it is not found, the top stays as it was.
  if (f.Caption) {
    TLabel* label = MakeLabel(f.Name, f.Caption, f.LabelTop);
    label->SetLeft(f.Left);
    PlaceBelow(grid, label);
  } else if (auto* above = dynamic_cast<TControl*>(FindControl("StGrm1POR_V"))) {
    // The stand's text has no label: it lies 3 pixels below the stand's area.
    grid->SetTop(above->Top() + above->Height() + 3);
  }
}

// Builds a label, a box for choosing the level and the field that goes with the box. Box and field
// are both placed below the label, so the label has to exist first.
void TMainForm::CreateLevel(const TMainField& f) {
  TLabel* label = MakeLabel(f.Name, f.Caption, f.LabelTop);
  Step();
  TComboBox* combo = nullptr;
  // The division gets its own kind of box, kept in CobODD; the other levels share TComboBoxMujName
  // and are sorted into their members at the end.
  if (f.Kind == TMainFieldKind::Division) combo = CobODD = new TComboBoxMujOdd(this);
  else combo = new TComboBoxMujName(this);
  combo->SetName(f.Combo);
  combo->SetParent(Panel1);
  Step();
  combo->SetBounds(f.Left, 0, f.ComboWidth, 21);
  combo->ItemHeight = 12;
  combo->SetDropDownCount(f.DropDown);
  PlaceBelow(combo, label);
  combo->SetTop(combo->Top() - 1);
  Step();
  TStringGridMujJednoPole* grid = MakeFieldGrid(f, f.Name);
  PlaceBelow(grid, label);
  Step();
  if (LabelFromTheLeft(f)) label->SetLeft(combo->Left() + 6);
  else CenterControlAtX(label, ControlCenterX(combo));
  Step();
  // PlaceButtons and BindEvents reach the boxes through these members and skip a level whose
  // member is still null.
  if (auto* name = dynamic_cast<TComboBoxMujName*>(combo)) {
    std::string n = f.Combo;
    if (n == "CobMunDIL") CobMunDIL = name;
    if (n == "CobMunPOR") CobMunPOR = name;
    if (n == "CobMunPSK") CobMunPSK = name;
    if (n == "CobMunETAZ") CobMunETAZ = name;
  }
}

// Builds a grid with many rows: places it, has it derive its columns from an empty set, then
// arranges them by the column table. A failure leaves by exception to CreateFields.
void TMainForm::CreateRowGrid(const TMainField& f) {
  auto* grid = new TStringGridMuj(this);
  grid->SetName(f.Name);
  grid->SetParent(Panel1);
  grid->SetDefaultLook();
  grid->HighlightMode = 1;
  if (f.RowHeight) grid->SetDefaultRowHeight(f.RowHeight);
  // A first row of height 0 means no title row; ScaleControls goes by the same sign.
  if (f.NoTitle) grid->PrvniRadaHeigth = 0;
  // A negative Left counts from the panel's right edge: in a panel 637 wide, -200 gives 437.
  int left = f.Left < 0 ? Panel1->Width() + f.Left : f.Left;
  std::string n = f.Name;
  // The species and afforestation grids are taller in the widescreen layout.
  int height = Sirokouhly && (n == "stGrmDrevina" || n == "stGrmZalesneni") ? 163 : f.Mheight;
  grid->SetBounds(left, 0, f.Width, height);
  if (f.Caption) {
    TLabel* label = MakeLabel(f.Name, f.Caption, f.LabelTop);
    PlaceBelow(grid, label);
    CenterControlAtX(label, ControlCenterX(grid));
  } else if (TControl* above = dynamic_cast<TControl*>(FindControl("StGrm1ETAZ_PP"))) {
    grid->SetTop(above->Top() + above->Height() + 2);
  }
  // The column descriptors come from an empty set of the grid's element class.
  emptySets_.emplace_back(f.NewSet());
  // The grid gets a bare pointer while emptySets_ owns the set. The set is taken away from the
  // grid again once the columns are ready.
  grid->SetObLesMN(emptySets_.back().get());
  grid->CreateColumns();
  TVlastnostiSloupcuMN* columns = grid->Sloupce;
  if (columns) {
    // All columns are hidden first, so one that the table does not list for this grid stays out of
    // sight.
    for (TElement* e : columns->Prvky()) static_cast<TVlastnostiSloupcu*>(e)->Visible = false;
    int position = 0;
    for (const TMainColumn& col : MainFormColumns()) {
      if (std::string(col.Grid) != f.Name) continue;
      TVlastnostiSloupcu* c = nullptr;
      for (TElement* e : columns->Prvky())
        if (rtl::SameText(static_cast<TVlastnostiSloupcu*>(e)->PropertyName, col.Prop)) c = static_cast<TVlastnostiSloupcu*>(e);
      // A listed property that the element class does not have stops the building of this grid
      // instead of leaving a column out silently.
      if (!c) throw Exception(std::string("Sloupec ") + col.Prop + " neexistuje.");
      c->Caption = col.Caption;
      c->Visible = col.Visible;
      c->Width = col.Width;
      c->Alignment = static_cast<TPoziceTisku>(col.Alignment);
      c->MaxZnaku = col.Length;
      c->TypPolozky = col.Type;
      c->PocetDesetin = col.Decimals;
      // The listed columns come first, in the listed order.
      int index = columns->IndexOf(c);
      if (index != position) {
        // Moves the column by inserting it at its new place and removing the old entry, which the
        // insertion has shifted by one: from index 3 to position 0, the old entry is then at 4.
        // This needs index to lie beyond position, which holds as long as the table lists a
        // property once per grid.
        columns->InsertElement(position, c);
        columns->DeleteElement(index + 1);
      }
      ++position;
    }
    grid->SetupColumns();
  }
  grid->SetObLesMN(nullptr);
  if (n == "stGrmKategorie1") stGrmKategorie1 = grid;
  if (n == "stGrmZvlSt") stGrmZvlSt = grid;
  if (n == "stGrmCISLO_TEL") stGrmCISLO_TEL = grid;
  if (n == "stGrmDrevina") {
    stGrmDrevina = grid;
    grid->AutoRowHeight = true;
  }
  if (n == "stGrmZalesneni") stGrmZalesneni = grid;
  if (n == "stGrmPoskozeni") {
    stGrmPoskozeni = grid;
    // Starts hidden, unlike the other row grids.
    grid->SetVisible(false);
  }
}

// Creates a code-list box for use inside a row grid. It starts hidden, and it finds its grid by
// name, so the grid must come earlier in the field table or the link is null.
void TMainForm::CreateInPlace(const TMainField& f) {
  auto* combo = new TComboBoxCiselnikProGrid(this);
  combo->SetName(f.Name);
  combo->SetParent(Panel1);
  combo->SetVisible(false);
  combo->SetHeight(19);
  combo->SetZpPrevodu(static_cast<uint8_t>(f.Mode));
  combo->JmenoHlProperty = f.Prop;
  combo->Grid = dynamic_cast<TStringGridMuj*>(FindControl(f.Grid));
  if (f.CodeTable)
    combo->NactiZTabulkyIJinySloupec(AppFolder() + "ciselnik\\" + f.CodeTable, "POPIS", f.CodeColumn);
}

void TMainForm::CreateField(const TMainField& f) {
  switch (f.Kind) {
    case TMainFieldKind::Single: CreateSingle(f); break;
    case TMainFieldKind::Text: CreateText(f); break;
    case TMainFieldKind::Level:
    case TMainFieldKind::Division: CreateLevel(f); break;
    case TMainFieldKind::RowGrid: CreateRowGrid(f); break;
    case TMainFieldKind::InPlace: CreateInPlace(f); break;
  }
}

// Builds the fields in table order in two parts, split at stGrm1KAT_SPEC. A failure in the first
// part gives up the rest of that part only; one in the second also skips the buttons, events and
// tab order still to come.
void TMainForm::CreateFields() {
  const std::vector<TMainField>& fields = MainFormFields();
  size_t i = 0;
  // The first fields are built step by step; a failure names its step and
  // the construction goes on with the special category.
  KrokVytvareni = 0;
  guarded_ = true;
  try {
    // The index is shared with the code below: after a failure it still points at the field that
    // failed, and the search for the special category goes on from there.
    for (; i < fields.size() && std::string(fields[i].Name) != "stGrm1KAT_SPEC"; ++i) {
      Step();
      CreateField(fields[i]);
    }
  } catch (const std::exception&) {
    rtl::ShowMessage("Pozor chyba toto číslo potřebuji=" + std::to_string(KrokVytvareni));
  }
  guarded_ = false;
  while (i < fields.size() && std::string(fields[i].Name) != "stGrm1KAT_SPEC") ++i;
  try {
    // Called before and after the second part: the first call creates the buttons whose controls
    // exist already, the later one those that needed further fields. Buttons made before are left
    // alone.
    PlaceButtons();
    for (; i < fields.size(); ++i) CreateField(fields[i]);
    PlaceButtons();
    // Handlers are attached to controls found by name or member, so this has to wait until fields
    // and buttons are there.
    BindEvents();
    TabThroughTheLayout();
  } catch (const std::exception& e) {
    Application().HandleException(this, e);
  }
}

// Tab goes through the window as it reads, top to bottom and left to right;
// where a box lies over a field the box takes the stop (typing into it puts
// the field under the cursor).
void TMainForm::TabThroughTheLayout() {
  TabInReadingOrder = true;
  for (const TMainField& f : MainFormFields())
    if (f.Combo)
      if (TStringGridMujJednoPole* field = Field(f.Name)) field->SetTabStop(false);
}

// The levels' "Pr" and "Kop" buttons, "Odkorněno", the empty-group label and "NMD,DTO".
void TMainForm::PlaceButtons() {
  // Creates a button unless its member is already filled, and returns true just when it did. The
  // conditions below use this to place each button once, however often PlaceButtons runs.
  auto make = [this](TButton*& button, const char* name, const char* caption, int width, int height) {
    if (button) return false;
    button = new TButton(this);
    button->SetName(name);
    button->SetParent(Panel1);
    button->SetCaption(caption);
    button->SetBounds(0, 0, width, height);
    SmallFonts(button->Font());
    return true;
  };
  auto below = [](TControl* button, TControl* combo, int left) {
    button->SetBounds(left, combo->Top() + combo->Height() + 2, button->Width(), button->Height());
  };
  if (CobODD && make(ButPrOdd, "ButPrOdd", "Pr", 22, 20)) below(ButPrOdd, CobODD, CobODD->Left());
  if (CobMunDIL && make(ButPrDil, "ButPrDil", "Pr", 22, 20)) below(ButPrDil, CobMunDIL, CobMunDIL->Left());
  if (CobMunPOR && make(ButPrPor, "ButPrPor", "Pr", 22, 20)) {
    // With the box at 100 and buttons 22 wide, "Pr" goes to 100 - 11 = 89 and "Kop" to 89 + 22 + 2
    // = 113, so the pair straddles the box's left edge.
    below(ButPrPor, CobMunPOR, CobMunPOR->Left() - ButPrPor->Width() / 2);
    make(ButKopPor, "ButKopPor", "Kop", 22, 20);
    below(ButKopPor, CobMunPOR, ButPrPor->Left() + ButPrPor->Width() + ButPrPor->Width() / 8);
  }
  if (CobMunPSK && make(ButPrPSK, "ButPrPSK", "Pr", 22, 20)) {
    below(ButPrPSK, CobMunPSK, CobMunPSK->Left());
    make(ButKopPSK, "ButKopPSK", "Kop", 22, 20);
    below(ButKopPSK, CobMunPSK, CobMunPSK->Left() + ButPrPSK->Width() + 7);
    // The label for an empty group lies at the same place as the group's field.
    if (TControl* psk = dynamic_cast<TControl*>(FindControl("StGrm1PSK")))
      LZadnaSkupina->SetBounds(psk->Left(), psk->Top(), LZadnaSkupina->Width(), LZadnaSkupina->Height());
    L_Odkor->SetBounds(ButKopPSK->Left() + ButKopPSK->Width() + 2, ButKopPSK->Top(), L_Odkor->Width(), L_Odkor->Height());
  }
  if (CobMunETAZ && make(ButPrEtaz, "ButPrEtaz", "Pr", 22, 20)) below(ButPrEtaz, CobMunETAZ, CobMunETAZ->Left());
  TControl* text = dynamic_cast<TControl*>(FindControl("StGrm1PSK_TEXT"));
  // Needs both the "Kop" button, for its height, and the text, for its position. The height is 1.3
  // times 20, so 26, and the button ends 1 pixel above the text and 2 pixels from the panel's
  // right edge.
  if (ButKopPSK && text && make(ButNMD_DTO, "ButNMD_DTO", "NMD,DTO", 44, Round(1.3 * ButKopPSK->Height())))
    ButNMD_DTO->SetBounds(Panel1->Width() - ButNMD_DTO->Width() - 2, text->Top() - ButNMD_DTO->Height() - 1,
                          ButNMD_DTO->Width(), ButNMD_DTO->Height());
}

// Raises low fields to 22 pixels and sets the rows of the grids to the same height. FormCreate
// calls it before recording the design size, so these heights belong to the design.
void TMainForm::WidescreenFields() {
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (auto* field = dynamic_cast<TStringGridMujJednoPole*>(c)) {
      if (field->GetMheight() < 22) field->SetMheight(22);
    } else if (auto* grid = dynamic_cast<TStringGridMuj*>(c)) {
      grid->SetDefaultRowHeight(22);
      grid->TitleFont().SetName("MS Sans Serif");
    }
  }
}

// Sets how far left the box must start for its full MaxWidth to end 10 pixels short of the
// window's right edge. In a window 734 wide, a box at 500 with MaxWidth 200 ends at 700, within
// 724, and gets -1111; at 600 it would end at 800, so MaxLeft becomes 734 - 200 - 10 = 524.
void TMainForm::LimitComboLeft(TComboBoxCiselnik* combo, int windowWidth) {
  if (!combo) return;
  combo->MaxLeft = windowWidth - 10 >= combo->Left() + combo->MaxWidth ? -1111 : windowWidth - combo->MaxWidth - 10;
}

// ---- events ----

void TMainForm::BindEvents() {
  // Gives null for a control that was not built, and each binding tests for that, so a failure in
  // the first part of CreateFields does not stop the rest from being bound.
  auto grid = [this](const char* name) { return dynamic_cast<TWinControl*>(FindControl(name)); };
  // One handler serves all four levels; the sender tells it which field the key came from.
  auto keyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { LevelKeyDown(s, k, sh); };
  for (const char* name : {"StGrm1ODD", "stGrm1DIL", "StGrm1POR", "StGrm1PSK"})
    if (TWinControl* c = grid(name)) c->OnKeyDown = keyDown;
  if (TWinControl* odd = grid("StGrm1ODD")) {
    odd->OnEnter = [this](TObject* s) { OddEnter(s); };
    odd->OnExit = [this](TObject* s) { OddExit(s); };
  }
  // The casts give the three boxes one type for the list. The division box and CobMunETAZ get no
  // change handler here.
  for (TComboBox* c : {static_cast<TComboBox*>(CobMunDIL), static_cast<TComboBox*>(CobMunPOR),
                       static_cast<TComboBox*>(CobMunPSK)})
    if (c) c->OnChange = [this](TObject* s) { LevelChange(s); };
  if (stGrmZvlSt) stGrmZvlSt->OnDblClick = [this](TObject* s) { ZvlStDblClick(s); };
  for (TButton* b : {ButPrOdd, ButPrDil, ButPrPor, ButPrPSK})
    if (b) b->OnClick = [this](TObject* s) { PrClick(s); };
  for (TButton* b : {ButKopPor, ButKopPSK})
    if (b) b->OnClick = [this](TObject* s) { KopClick(s); };
  if (ButNMD_DTO) ButNMD_DTO->OnClick = [this](TObject* s) { NmdDtoClick(s); };
  if (TWinControl* c = grid("StGrm1OCHR_PRIR")) c->OnEnter = [this](TObject* s) { OchrPrirEnter(s); };
  if (TWinControl* c = grid("StGrm1PSK_TEXT")) c->OnEnter = [this](TObject* s) { PskTextEnter(s); };
  if (TWinControl* c = grid("StGrm1TxtNepis")) c->OnEnter = [this](TObject* s) { TxtNepisEnter(s); };
  BindCommands();
  BindElementCommands();
  // After the calculation items: the table commands' further items follow them.
  BindTableCommands(*this);
}

void TMainForm::Repaint() {
  TForm::Repaint();
  RefreshDisplay();
}

// ---- scaling ----

void TMainForm::FormCanResize(TObject*, int& newWidth, int& newHeight, bool& resize) {
  resize = true;
  if (DesignWidth <= 0 || DesignHeight <= 0 || LayoutHeight <= 0) return;  // the fields are not built yet
  // Keeps the present scale and changes the design instead. With a design of 734 by 519 shown at
  // height 1038, twice its size, a new size of 1200 by 1000 makes the design 600 by 500, still at
  // scale 2.
  if (!MenitVelikostPrvku) {
    // The fields keep their layout, which now goes with the new size.
    DesignWidth = Round(static_cast<double>(newWidth) * DesignHeight / LayoutHeight);
    // Must follow the line for the width, which still needs the old DesignHeight.
    DesignHeight = Round(static_cast<double>(newHeight) * DesignHeight / LayoutHeight);
    LayoutHeight = newHeight;
    return;
  }
  // A change of width alone is accepted as proposed and scales nothing.
  if (newHeight == LayoutHeight) return;
  // Judged against the design size, so that the answer is the one step
  // from there gives, whatever sizes the window had on its way.
  // A size in the window's ratio already (one answered before, given back
  // by the window system as a restore does) is kept as it is: the ratio
  // rounded the other way could answer it a pixel apart.
  if (newHeight != Round(newWidth * PomerStran) && newWidth != Round(newHeight / PomerStran)) {
    // Compares the proposed shape with the design by cross products, in 64 bits so that they
    // cannot overflow. For a design of 734 by 519, a proposal of 1000 by 600 gives 519000 against
    // 440400: it is too wide, so the width follows the height and becomes 849. Otherwise the
    // height follows the width.
    if (static_cast<int64_t>(newWidth) * DesignHeight > static_cast<int64_t>(newHeight) * DesignWidth)
      newWidth = Round(newHeight / PomerStran);
    else
      newHeight = Round(newWidth * PomerStran);
  }
  // Uses the height as corrected above; the scale depends on the height alone.
  ScaleControls(newHeight);
}

// Every length is taken from the design layout (ScaleFromDesign and
// ScaleDesignLength), never from the last scaled and rounded one.
void TMainForm::ScaleControls(int height) {
  // A height of 0 would give a scale of 0, and a design height of 0 a division by zero.
  if (height <= 0 || DesignHeight <= 0) return;
  const int m = height, d = DesignHeight;
  const double factor = static_cast<double>(m) / d;
  // Noted as the height the layout now fits, so a further proposal of the same height returns
  // early in FormCanResize.
  LayoutHeight = height;
  ScaleFromDesign(m, d);
  for (size_t i = 0; i < AltPozice.size(); ++i)
    AltPozice[i] = ScaleDesignLength(i, AltPozice[i], m, d, TScaleRounding::HalfToEven);
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    // The widescreen layout keeps the faces it was given. Otherwise faces are chosen after
    // ScaleFromDesign, since they depend on the scaled font size.
    if (!Sirokouhly) {
      if (auto* label = dynamic_cast<TLabel*>(c)) FitLabelToFont(*label);
      if (auto* button = dynamic_cast<TButton*>(c)) FontBySize(button->Font());
    }
    if (auto* field = dynamic_cast<TStringGridMujJednoPole*>(c)) {
      // The field keeps its own height and width besides the control's bounds, so both are brought
      // in line with the scaled size.
      field->SetMheight(field->Height());
      field->SetMwidth(field->Width());
    }
  }
  // Fields over a code-list, name or division box take its width less its
  // arrow (less what they lack of that in the design).
  for (const TMainField& f : MainFormFields()) {
    if (!f.Combo) continue;
    auto* field = dynamic_cast<TStringGridMujJednoPole*>(FindControl(f.Name));
    auto* combo = dynamic_cast<TControl*>(FindControl(f.Combo));
    const auto gap = DesignBoxGaps.find(f.Name);
    // Comes after the loop above because it replaces the width set there. The gap is not scaled: a
    // box of 60 with a gap of 15, doubled to 120, gives a field of 105. 15 also serves where no
    // gap was recorded.
    if (field && combo) field->SetMwidth(combo->Width() - (gap != DesignBoxGaps.end() ? gap->second : 15));
  }
  // Worked out from the scale, because the window itself still has its old size while
  // FormCanResize is being asked.
  const int windowWidth = Round(DesignWidth * factor);
  constexpr auto kEven = TScaleRounding::HalfToEven;
  // The lengths a box or a grid keeps besides its geometry, by slot.
  enum : size_t { kMaxWidth = 0, kRowHeight = 0, kFirstRowHeight = 1, kColumns = 2 };
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (auto* combo = dynamic_cast<TComboBoxCiselnik*>(c)) {
      combo->MinWidth = combo->Width();
      combo->MaxWidth = combo->ScaleDesignLength(kMaxWidth, combo->MaxWidth, m, d, kEven);
      // Needs the scaled MaxWidth, so it comes after that has been set.
      LimitComboLeft(combo, windowWidth);
    } else if (auto* grid = dynamic_cast<TStringGridMuj*>(c)) {
      grid->SetDefaultRowHeight(grid->ScaleDesignLength(kRowHeight, grid->DefaultRowHeight(), m, d, kEven));
      grid->PrvniRadaHeigth = grid->ScaleDesignLength(kFirstRowHeight, grid->PrvniRadaHeigth, m, d, kEven);
      if (grid->RowCount() > 0 && grid->PrvniRadaHeigth >= 0) grid->SetRowHeights(0, grid->PrvniRadaHeigth);
      // A grid without a title row keeps its title font.
      if (grid->PrvniRadaHeigth > 0) {
        // A title row of 12 pixels gets a 7 point font; 18 pixels give 10.5, which rounds to the
        // even 10. The face is chosen after this because it depends on the size.
        grid->TitleFont().SetSize(Round(grid->PrvniRadaHeigth / 12.0 * 7));
        if (!Sirokouhly) FontBySize(grid->TitleFont());
      }
      // The slots for columns start after the two row heights, so no two lengths of one grid share
      // a slot: column 3 uses slot 5. kMaxWidth can share number 0 with kRowHeight because it
      // belongs to the boxes, not the grids.
      for (int col = 0; col < grid->ColCount(); ++col)
        grid->SetColWidths(col, grid->ScaleDesignLength(kColumns + col, grid->ColWidths(col), m, d, kEven));
    }
  }
}

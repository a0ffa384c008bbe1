/*
 * Shows the header of the forest unit together with the program settings and stores both. The
 * constructor builds the controls, a one-row grid and four single fields, which all work on the
 * same header object, and ties most check boxes to a setting that changes on click. ShowData
 * connects the grid and fields to the header and fills in the folders, both when the window is
 * shown and at each repaint. FormClose first lets the grid write its cells and then puts the
 * remaining choices into the ini files. The destructor releases the header from the grids, because
 * it belongs to the unit and outlives the window.
 */
#include "silvarex/Hla2000.h"

#include <cctype>

#include "AskDotaz.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "silvarex/MainSettings.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"
#include "store/StoreDialogs.h"

namespace {

// These are pointers to the StaticClass functions, short names that keep the control table below
// readable.
constexpr auto kLab = &TLabel::StaticClass;
constexpr auto kEd = &TEdit::StaticClass;
constexpr auto kPan = &TPanel::StaticClass;
constexpr auto kGrp = &TGroupBox::StaticClass;
constexpr auto kRad = &TRadioButton::StaticClass;
constexpr auto kChk = &TCheckBox::StaticClass;

// The header grid's columns with their widths, in the header's property order.
const std::vector<std::pair<const char*, int>>& HeaderColumns() {
  // The names must be properties of TLHC, or the constructor throws. The list only selects columns
  // and sets their widths; the order on screen comes from the grid's own columns.
  static const std::vector<std::pair<const char*, int>> columns = {
      {"LHC_KOD", 45},    {"LHC_KOD_ID", 60}, {"LHC_NAZ", 150},    {"LHP_OD", 70},     {"LHP_DO", 70},
      {"ETAT_TO", 60},    {"ETAT_TV", 60},    {"ETAT", 60},        {"ETAT_TVYB", 60},  {"LHP_Z_OD", 60},
      {"LHP_Z_DO", 60},   {"LHP_Z_TAX", 60},  {"LHP_TAX", 90},     {"LHP_LIC", 90},    {"LHP_Z_LIC", 60},
      {"MVYCH_DO40", 80}, {"TEZ_PROC", 60},   {"NOR_PAS", 60},     {"LHC_PN_PRO", 80}, {"LHC_IND", 60},
      {"LHC_MAX", 60},    {"LHP_NEZDAR", 80}, {"KU_DATUM", 60},    {"LHO", 20},
  };
  return columns;
}

// The single fields over the header: name, property, label, height, width.
struct THeaderField {
  // Label is the name of a TLabel in the control table. The field is placed under that label and
  // takes its left edge, so moving the label moves the field too.
  const char* Name;
  const char* Prop;
  const char* Label;
  int Height, Width;
};
const THeaderField kHeaderFields[] = {
    {"StGrmLHC_NAZ", "LHC_NAZ", "LLHC_NAZ", 30, 140},
    {"StGrmLHC_KOD", "LHC_KOD", "LLHC_KOD", 19, 60},
    {"StGrmLHP_OD", "LHP_OD", "LLHP_OD", 19, 70},
    {"StGrmLHP_DO", "LHP_DO", "LLHP_DO", 19, 70},
};

// The trailing delimiter is removed first so that exactly one backslash stands before the name,
// whether or not the folder ends with one.
std::string RdzIniPath() { return rtl::ExcludeTrailingPathDelimiter(AppFolder()) + "\\rdz.ini"; }

// The form in which FormClose writes the switches to PHS.ini.
const char* AnoNeText(bool value) { return value ? "ANO" : "NE"; }

// Paths are compared upper-cased (the letters a to z) and without blanks.
std::string ComparablePath(const std::string& text) { return UpperCaseAscii(RemoveSpaces(text)); }

}  // namespace

// The order counts: FormClose compares the chosen text with entries 0 and 1 and treats everything
// else as the last method. The texts themselves are not stored, only a keyword for each.
const char* const TFHla2000::kZpusobMZD[3] = {"původní", "exportovat MZD pod 80, je-li tez.proc před poč. obnovy",
                                             "dle DAZ 2011"};

const std::vector<TControlRow>& FHla2000Controls() {
  // The third item names the parent, and an empty one means the form itself; each container stands
  // before the rows that refer to it. Radio buttons exclude each other within one parent, so every
  // group of choices has its own group box. A new control needs a row here and a lookup in the
  // constructor.
  static const std::vector<TControlRow> rows = {
      {kLab, "LLHC_NAZ", "", 8, 8, 60, 13, "Název LHC"},
      {kLab, "LLHC_KOD", "", 160, 8, 50, 13, "Kód LHC"},
      {kLab, "LLHP_OD", "", 232, 8, 90, 13, "Počátek platnosti"},
      {kLab, "LLHP_DO", "", 328, 8, 80, 13, "Konec platnosti"},
      {kLab, "LAdresar", "", 424, 8, 120, 13, "Adresář  -  taxátor"},
      {kEd, "EdAdrSilvarex", "", 424, 24, 328, 21},
      {kLab, "LOstatni", "", 8, 60, 140, 13, "Ostatní údaje za LHC"},
      {kPan, "PanelLHC", "", 8, 76, 744, 96},
      {kLab, "LAdrP0110", "PanelLHC", 8, 66, 100, 13, "Adresář  -  P0110"},
      {kEd, "EdAdrP0110", "PanelLHC", 112, 62, 440, 21},
      {&TButton::StaticClass, "ButNajP0110", "PanelLHC", 560, 60, 110, 25, "Najdi adr. P0110"},
      {kPan, "PanelNast", "", 8, 180, 744, 352},
      {kGrp, "RadioGrUklDat", "PanelNast", 8, 4, 200, 112, "Data ukládat na disk"},
      {kRad, "RadButOdd", "RadioGrUklDat", 8, 20, 180, 17, "po ukončení oddělení"},
      {kRad, "RadButDil", "RadioGrUklDat", 8, 38, 180, 17, "po ukončení dílce"},
      {kRad, "RadButPor", "RadioGrUklDat", 8, 56, 180, 17, "po ukončení porostu"},
      {kRad, "RadButPSK", "RadioGrUklDat", 8, 74, 180, 17, "po ukončení skupiny"},
      {kRad, "RadButTlac", "RadioGrUklDat", 8, 92, 180, 17, "Jen tlačitkem ulož"},
      {kGrp, "RadioGrNacOdd", "PanelNast", 8, 120, 200, 48, "Načítat oddělění"},
      {kRad, "RadButOddNaraz", "RadioGrNacOdd", 8, 20, 180, 17, "Naráz celé odd."},
      {kRad, "RadButPostup", "RadioGrNacOdd", 8, 38, 180, 17, "Postupně - rychle", TAlign::alNone, {{"Visible", "False"}}},
      {kGrp, "RadioGrNactPloch", "PanelNast", 8, 172, 200, 94, "Načítat plochy najednou do :"},
      {kRad, "RadButNactOdd", "RadioGrNactPloch", 8, 20, 180, 17, "oddělení"},
      {kRad, "RadButNactDil", "RadioGrNactPloch", 8, 38, 180, 17, "dílce"},
      {kRad, "RadButNactPor", "RadioGrNactPloch", 8, 56, 180, 17, "porostu"},
      {kRad, "RadButNactPsk", "RadioGrNactPloch", 8, 74, 180, 17, "porostní skupiny"},
      {kGrp, "RadioGrKU6_9", "PanelNast", 8, 270, 200, 76, "Používat katastr"},
      {kRad, "RadButKU6", "RadioGrKU6_9", 8, 20, 180, 17, "6-ti místný"},
      {kRad, "RadButKU9", "RadioGrKU6_9", 8, 38, 180, 17, "9-ti místný"},
      {kRad, "RadButKUDleDat", "RadioGrKU6_9", 8, 56, 180, 17, "podle dat"},
      {kChk, "Ch_BezKury", "PanelNast", 220, 8, 500, 17, "Zobrazovat bez kůry"},
      {kChk, "Ch_PtatNaUkla", "PanelNast", 220, 28, 500, 17, "Ptát se na ukladaní"},
      {kChk, "Ch_MZD999", "PanelNast", 220, 48, 500, 17, "Při neznámém MZD navrhnout 999"},
      {kChk, "Ch_ZablokovatZmenyVPHS", "PanelNast", 220, 68, 500, 17, "Zablokovat změny v číselnících "},
      {kChk, "Ch_nesklepStOzn", "PanelNast", 220, 88, 500, 17, "Nesklepávat st. označení do nové skupiny"},
      {kChk, "Ch_nesklepOchrPrir", "PanelNast", 220, 108, 500, 17, "Nesklepávat ochr. přirody do nové skupiny"},
      {kChk, "Ch_doplnujTextyZKategPor", "PanelNast", 220, 128, 500, 17,
       "Doplńovat text u porostu z poznámky seznamu kategorií porostů"},
      {kChk, "Ch_PocitatHSdleRavlinPostaru", "PanelNast", 220, 148, 500, 17, "Počítat HSdleRavlin postaru"},
      {kChk, "Ch_triditKategoriePredHSdleRAVLIN", "PanelNast", 220, 168, 500, 17, "Setřídit kategorie pred HSdleRAVLIN"},
      {kChk, "Ch_DoplnovatKtgZvlOchrZeSamostTabulek", "PanelNast", 220, 188, 500, 17,
       "Doplňovat ktg. zvl.st a  ochranu přírody ze samostatných tabulek"},
      {kChk, "Ch_CiselnikZvlStBezOchrPrir", "PanelNast", 220, 208, 500, 17,
       "Čiselník zvl.st bez ochrany přirody (projeví se až po restartu Silvarexu )"},
      {kLab, "LabExpMZD", "PanelNast", 220, 240, 120, 13, "Exportovat povinné MZD:"},
      {&TComboBox::StaticClass, "ComboMZD", "PanelNast", 372, 236, 340, 21},
      {kGrp, "RadioGroup1", "PanelNast", 220, 270, 260, 58, "Úprava velikosti hlavního okna"},
      {kRad, "RadButDelatScaleBy", "RadioGroup1", 8, 20, 240, 17, "Měnit i velikosti prvků"},
      {kRad, "RadButNeDelatScaleby", "RadioGroup1", 8, 38, 240, 17, "Neměnit i velikosti prvků"},
  };
  return rows;
}

const TClassInfo& TFHla2000::StaticClass() {
  return rtl::PlainClassInfo<TFHla2000>("TFHla2000", TForm::StaticClass(), "FHla2000");
}

TFHla2000::TFHla2000(TComponent* owner) : TForm(owner) {
  // Both grid classes are registered before objects of them are created further down.
  RegisterStringGridMujClasses();
  RegisterStringGridMujJednoPoleClasses();
  SetName("FHla2000");
  SetCaption("Hlavička a nastavení");
  SetClientWidth(760);
  SetClientHeight(540);
  SetPosition(TPosition::poScreenCenter);
  // From here on the lookups by name can succeed; the members are only pointers to controls this
  // call has created.
  BuildControls(*this, FHla2000Controls());
  auto label = [this](const char* n) { return &ControlByName<TLabel>(*this, n); };
  auto radio = [this](const char* n) { return &ControlByName<TRadioButton>(*this, n); };
  auto check = [this](const char* n) { return &ControlByName<TCheckBox>(*this, n); };
  auto group = [this](const char* n) { return &ControlByName<TGroupBox>(*this, n); };
  LLHC_NAZ = label("LLHC_NAZ");
  LLHC_KOD = label("LLHC_KOD");
  LLHP_OD = label("LLHP_OD");
  LLHP_DO = label("LLHP_DO");
  EdAdrSilvarex = &ControlByName<TEdit>(*this, "EdAdrSilvarex");
  PanelLHC = &ControlByName<TPanel>(*this, "PanelLHC");
  EdAdrP0110 = &ControlByName<TEdit>(*this, "EdAdrP0110");
  ButNajP0110 = &ControlByName<TButton>(*this, "ButNajP0110");
  PanelNast = &ControlByName<TPanel>(*this, "PanelNast");
  RadioGrUklDat = group("RadioGrUklDat");
  RadioGrNacOdd = group("RadioGrNacOdd");
  RadioGrNactPloch = group("RadioGrNactPloch");
  RadioGrKU6_9 = group("RadioGrKU6_9");
  RadioGroup1 = group("RadioGroup1");
  RadButOdd = radio("RadButOdd");
  RadButDil = radio("RadButDil");
  RadButPor = radio("RadButPor");
  RadButPSK = radio("RadButPSK");
  RadButTlac = radio("RadButTlac");
  RadButOddNaraz = radio("RadButOddNaraz");
  RadButPostup = radio("RadButPostup");
  RadButNactOdd = radio("RadButNactOdd");
  RadButNactDil = radio("RadButNactDil");
  RadButNactPor = radio("RadButNactPor");
  RadButNactPsk = radio("RadButNactPsk");
  RadButKU6 = radio("RadButKU6");
  RadButKU9 = radio("RadButKU9");
  RadButKUDleDat = radio("RadButKUDleDat");
  RadButDelatScaleBy = radio("RadButDelatScaleBy");
  RadButNeDelatScaleby = radio("RadButNeDelatScaleby");
  Ch_BezKury = check("Ch_BezKury");
  Ch_PtatNaUkla = check("Ch_PtatNaUkla");
  Ch_MZD999 = check("Ch_MZD999");
  Ch_ZablokovatZmenyVPHS = check("Ch_ZablokovatZmenyVPHS");
  Ch_nesklepStOzn = check("Ch_nesklepStOzn");
  Ch_doplnujTextyZKategPor = check("Ch_doplnujTextyZKategPor");
  Ch_PocitatHSdleRavlinPostaru = check("Ch_PocitatHSdleRavlinPostaru");
  Ch_CiselnikZvlStBezOchrPrir = check("Ch_CiselnikZvlStBezOchrPrir");
  Ch_nesklepOchrPrir = check("Ch_nesklepOchrPrir");
  Ch_DoplnovatKtgZvlOchrZeSamostTabulek = check("Ch_DoplnovatKtgZvlOchrZeSamostTabulek");
  Ch_triditKategoriePredHSdleRAVLIN = check("Ch_triditKategoriePredHSdleRAVLIN");
  LabExpMZD = label("LabExpMZD");
  ComboMZD = &ControlByName<TComboBox>(*this, "ComboMZD");
  // The list is filled from the same constants FormClose compares with, so the chosen text can be
  // matched exactly.
  for (const char* text : kZpusobMZD) ComboMZD->Items().Add(text);
  // Both defaults are set before any OnClick is attached, so checking RadButDelatScaleBy here
  // cannot bring up the question about the window size.
  RadButOddNaraz->SetChecked(true);
  RadButDelatScaleBy->SetChecked(true);

  // The header grid: one row of the unit header, the listed columns only.
  stGrmLhc = new TStringGridMuj(this);
  stGrmLhc->SetName("stGrmLhc");
  stGrmLhc->SetParent(PanelLHC);
  stGrmLhc->SetDefaultLook();
  stGrmLhc->SetDefaultRowHeight(22);
  stGrmLhc->HighlightMode = 1;
  stGrmLhc->SetBounds(0, 0, PanelLHC->Width(), 52);
  stGrmLhc->SetAlign(TAlign::alTop);
  // The set is still empty here. Its element class is enough for the grid to create the columns,
  // so the window can be built before there is a header to show.
  lhcSet_ = std::make_unique<TLesniMnozina>();
  lhcSet_->SetElementClass(TLHC::StaticClass());
  lhcSet_->PredponaName = "LHC";
  stGrmLhc->SetObLesMN(lhcSet_.get());
  stGrmLhc->CreateColumns();
  // All columns are hidden first, and the loop below turns the listed ones back on. A property
  // later added to TLHC therefore stays out of the grid until it is listed in HeaderColumns.
  for (TElement* e : stGrmLhc->Sloupce->Prvky()) static_cast<TVlastnostiSloupcu*>(e)->Visible = false;
  for (const auto& [prop, width] : HeaderColumns()) {
    TVlastnostiSloupcu* column = nullptr;
    for (TElement* e : stGrmLhc->Sloupce->Prvky())
      if (static_cast<TVlastnostiSloupcu*>(e)->PropertyName == prop) column = static_cast<TVlastnostiSloupcu*>(e);
    // A name with no column stops the construction at once, so a typing error in the list shows up
    // the first time the window is opened.
    if (!column) throw Exception(std::string("Sloupec ") + prop + " neexistuje.");
    column->Caption = prop;
    column->Visible = true;
    column->Width = width;
    column->Alignment = uprostred;
  }
  stGrmLhc->SetupColumns();
  // The set served only to create the columns; the grid stays without data until ShowData attaches
  // it again.
  stGrmLhc->SetObLesMN(nullptr);

  // Height and width come from the table, while the position is taken from the label, so the label
  // must already exist.
  for (const THeaderField& f : kHeaderFields) {
    auto* field = new TStringGridMujJednoPole(this);
    field->SetName(f.Name);
    field->SetParent(this);
    field->JmenoProperty = f.Prop;
    field->SetMheight(f.Height);
    field->SetMwidth(f.Width);
    TLabel* over = label(f.Label);
    field->SetLeft(over->Left());
    PlaceBelow(field, over);
  }
  // The names repeat those in kHeaderFields, as the loop above does not keep the pointers it
  // creates.
  StGrmLHC_NAZ = &ControlByName<TStringGridMujJednoPole>(*this, "StGrmLHC_NAZ");
  StGrmLHC_KOD = &ControlByName<TStringGridMujJednoPole>(*this, "StGrmLHC_KOD");
  StGrmLHP_OD = &ControlByName<TStringGridMujJednoPole>(*this, "StGrmLHP_OD");
  StGrmLHP_DO = &ControlByName<TStringGridMujJednoPole>(*this, "StGrmLHP_DO");

  // Each check box switches its setting at once.
  auto bind = [](TCheckBox* box, auto apply) {
    // The box pointer and the action are captured by value, since the parameters of bind are gone
    // by the time of a click.
    box->OnClick = [box, apply](TObject*) { apply(box->Checked()); };
  };
  // Makes an action for one member of the settings. Settings is tested at the moment of the click,
  // so it may be assigned after the window has been built; without it the click changes nothing.
  // ApplyMainSettings follows each change, so the new value takes effect without closing the
  // window.
  auto settings = [this](auto member) {
    return [this, member](bool on) {
      if (!Settings) return;
      Settings->*member = on;
      ApplyMainSettings(*Settings);
    };
  };
  // The model switches are reached through ModelSwitches(), so these actions work without
  // Settings.
  auto model = [](auto member) { return [member](bool on) { ModelSwitches().*member = on; }; };
  // Five boxes change model switches and six change Settings. FormClose also writes four of the
  // model switches to PHS.ini, all but ObjemyBezKury.
  bind(Ch_BezKury, model(&TModelSwitches::ObjemyBezKury));
  bind(Ch_PtatNaUkla, settings(&TMainSettings::PtatSeNaUkladani));
  bind(Ch_MZD999, settings(&TMainSettings::UkladatMZD999));
  bind(Ch_ZablokovatZmenyVPHS, settings(&TMainSettings::ZablokovatZmenyVPHS));
  bind(Ch_nesklepStOzn, settings(&TMainSettings::nesklepStOzn));
  bind(Ch_doplnujTextyZKategPor, settings(&TMainSettings::DoplnujTextyZKategPor));
  bind(Ch_PocitatHSdleRavlinPostaru, model(&TModelSwitches::PocitatHSdleRavlinPostaru));
  bind(Ch_CiselnikZvlStBezOchrPrir, model(&TModelSwitches::CiselnikZvlStBezOchrPrir));
  bind(Ch_nesklepOchrPrir, settings(&TMainSettings::nesklepOchrPrir));
  bind(Ch_DoplnovatKtgZvlOchrZeSamostTabulek, model(&TModelSwitches::DoplnovatKtgZvlOchrZeSamostTabulek));
  bind(Ch_triditKategoriePredHSdleRAVLIN, model(&TModelSwitches::triditKategoriePredHSdleRAVLIN));
  ButNajP0110->OnClick = [this](TObject* s) { ButNajP0110Click(s); };
  RadButDelatScaleBy->OnClick = [this](TObject* s) { RadButDelatScaleByClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// The body runs before the members are destroyed, so lhcSet_ is still alive while the grid lets go
// of it.
TFHla2000::~TFHla2000() {
  // The grids let go of the header before its set goes.
  if (stGrmLhc) stGrmLhc->SetObLesMN(nullptr);
  for (TStringGridMujJednoPole* f : {StGrmLHC_NAZ, StGrmLHC_KOD, StGrmLHP_OD, StGrmLHP_DO})
    if (f) f->SetPrvek(nullptr);
}

// Follows LesniCelek without a test, so callers must check it first, as ShowData and FormClose do.
std::string TFHla2000::PhsIniPath() { return rtl::ExcludeTrailingPathDelimiter(LesniCelek->GetPHSNazev()) + "\\PHS.ini"; }

void TFHla2000::FormShow(TObject*) { ShowData(); }

// Loads the values again after painting, so a repaint also picks up header changes made elsewhere.
void TFHla2000::Repaint() {
  TForm::Repaint();
  ShowData();
}

// Does nothing without a unit. It may run many times for the same header, so each step has to be
// repeatable.
void TFHla2000::ShowData() {
  if (!LesniCelek) return;
  TLHC* lhc = LesniCelek->GetLHC();
  lhc->EnsureVlastnosti();
  lhc->ResetUklBarvy();
  EdAdrSilvarex->SetText(LesniCelek->adresarObecnychDatLHP);
  // The P0110 path is looked for in PHS.ini first, then in rdz.ini, and "C:\" is the last resort.
  // An entry that is present but empty counts as missing in the first file.
  std::string luvena = rtl::DataFolderIniFile(PhsIniPath()).ReadString("DATABASE", "LUVENA", "");
  if (luvena.empty()) luvena = rtl::TIniFile(RdzIniPath()).ReadString("DATABASE", "LUVENA", "C:\\");
  EdAdrP0110->SetText(luvena);
  for (TStringGridMujJednoPole* f : {StGrmLHC_NAZ, StGrmLHC_KOD, StGrmLHP_OD, StGrmLHP_DO}) {
    // The header is assigned before Reload, which needs it to have something to show, and
    // read-only mode is then switched off so that the field can be edited.
    f->SetPrvek(lhc);
    f->Reload();
    f->SetPouzeCteni(false);
  }
  // The header joins the grid's own set as a further member: it stays the
  // unit's and keeps its name.
  if (lhcSet_->IndexOf(lhc) < 0) {
    // Reached only when this header is not yet a member, so a repeated ShowData does not add it
    // twice. Emptying the set first keeps the grid at one row when the unit has a different header
    // than before.
    lhcSet_->FreeAll();
    // The qualified name calls the TEntity version directly and passes by any version of the
    // method in the derived classes.
    lhcSet_->TEntity::SetNextElement(lhc);
  }
  lhcSet_->SetAktualniPrvek(lhc);
  // Attached again because the constructor left the grid without a set.
  stGrmLhc->SetObLesMN(lhcSet_.get());
  stGrmLhc->Reload();
  stGrmLhc->SetPouzeCteni(false);
}

// Puts the found path into the edit box only; it reaches the ini files in FormClose.
void TFHla2000::ButNajP0110Click(TObject*) {
  std::string text = EdAdrP0110->Text();
  size_t slash = text.find_last_of('\\');
  // The search starts in the folder of the present path: "D:\Data\P0110.dbf" gives "D:\Data". A
  // text without a backslash, or with its only one at the very start, leaves no folder, and "C:\"
  // is used.
  std::string folder = slash == std::string::npos ? "C:\\" : text.substr(0, slash);
  if (folder.empty()) folder = "C:\\";
  std::string chosen;
  SelectFolder(folder, "Vyhledej P0110.DBF .", "P0110.DBF", chosen, true);
  // If nothing was chosen, the path already in the box stays.
  if (chosen.empty() || chosen == NothingChosen) return;
  EdAdrP0110->SetText(rtl::ExcludeTrailingPathDelimiter(chosen) + "\\P0110.dbf");
}

void TFHla2000::RadButDelatScaleByClick(TObject*) {
  // A click that leaves the button unchecked must not ask. Any answer other than yes sets
  // UlozitVelikostOkna to false.
  if (!RadButDelatScaleBy->Checked()) return;
  UlozitVelikostOkna =
      AskDotaz("Dotaz na uložení.", "Má se uložit velikost hlavního okna zápisníku?", "", "", nullptr) == rtl::mrYes;
}

// The header is written before the test of LesniCelek, and the ini files after it, because their
// path comes from there.
void TFHla2000::FormClose(TObject*, TCloseAction&) {
  // The grid's exit writes all its cells: unless it is being typed in, it
  // first shows the header again, so that a value entered in a single field
  // is not overwritten by the grid's older copy.
  if (ActiveControl() != stGrmLhc && stGrmLhc->ObLesMN()) stGrmLhc->Reload();
  CallDoExit(stGrmLhc);
  if (!LesniCelek) return;
  rtl::TIniFile phs = rtl::DataFolderIniFile(PhsIniPath());
  const char* section = "ObecneParametry";
  phs.WriteString(section, "DoplnovatKtgZvlOchrZeSamostTabulek", AnoNeText(Ch_DoplnovatKtgZvlOchrZeSamostTabulek->Checked()));
  phs.WriteString(section, "PocitatHSdleRavlinPostaru", AnoNeText(Ch_PocitatHSdleRavlinPostaru->Checked()));
  phs.WriteString(section, "triditKategoriePredHSdleRAVLIN", AnoNeText(Ch_triditKategoriePredHSdleRAVLIN->Checked()));
  phs.WriteString(section, "CiselnikZvlStBezOchrPrir", AnoNeText(Ch_CiselnikZvlStBezOchrPrir->Checked()));
  // The last method is the preset value, so any text that is not one of the first two entries, an
  // empty one included, is stored as "dleKremlaky2011". The first entry is stored as "normalne"
  // and the second as "dleBorvany".
  std::string mode = "dleKremlaky2011";
  std::string text = ComboMZD->Text();
  if (text == kZpusobMZD[0]) mode = "normalne";
  else if (text == kZpusobMZD[1]) mode = "dleBorvany";
  phs.WriteString(section, "ZpusobVyplneniPovinnehoMZD", mode);
  std::string path = EdAdrP0110->Text();
  // Case and blanks do not count as a change: "c:\data\p0110.dbf" and "C:\DATA\P0110.DBF" are
  // equal, and nothing is written. The comparison is with PHS.ini alone, so a path that ShowData
  // took from rdz.ini is also copied into PHS.ini on closing.
  if (ComparablePath(path) != ComparablePath(phs.ReadString("DATABASE", "LUVENA", ""))) {
    // The path goes into both files: PHS.ini keeps it for this folder, and rdz.ini supplies it
    // where a PHS.ini has none.
    rtl::TToldIniWrites(rtl::DataFolderIniFile(phs.FileName())).WriteString("DATABASE", "LUVENA", path);
    rtl::TToldIniWrites(RdzIniPath()).WriteString("DATABASE", "LUVENA", path);
  }
}

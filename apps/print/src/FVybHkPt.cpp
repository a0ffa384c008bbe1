/*
 * Builds the main window, opens the forest unit's data on the first show and starts the prints and
 * computations from the menu. FormShow creates the TOvr98 module, the code lists and the
 * TLesniCelek, and the commands then work on that one unit_. Menu clicks pass through
 * RunMenuCommand, which lets one command run at a time and loads the unit first if no show has
 * done so. Dialogs that need not be installed are reached through the functions in
 * FolimarkHandovers. The globals set here are cleared in the destructor only while they still
 * point to this window's objects.
 */
#include "folimark/FVybHkPt.h"
#include "folimark/FolimarkForms.h"

#include "codelists/Ciselnik.h"
#include "exchange/EditStatusBox.h"
#include "folimark/BookPrinter.h"
#include "folimark/FVybTisk.h"
#include "folimark/StatisticsMenus.h"
#include "forest/CodeListServices.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "ui/FormTable.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

// Does not own the module: the unit owns it once FormShow has passed it to SetOvr98, and the
// window's destructor resets this pointer.
TOvr98* FolimarkOvr98 = nullptr;

const TClassInfo& TFVybHkPt::StaticClass() {
  return rtl::PlainClassInfo<TFVybHkPt>("TFVybHkPt", TForm::StaticClass(), "FVybHkPt");
}

// The static is constructed on the first call, so a function may be installed at any time, even
// while other globals are still being initialised. An empty member means that the dialog is not
// installed.
TFolimarkHandovers& FolimarkHandovers() {
  static TFolimarkHandovers handovers;
  return handovers;
}

namespace {

// The constructor finds the controls by these names, so a name changed here must be changed there
// too. Edit1 starts hidden because it is the progress line, which the computations show and hide
// around their work.
std::vector<TControlRow> HkPtControls() {
  return {
      {&TLabel::StaticClass, "LFileVersion", "", 8, 8, 160, 13, "Verze:"},
      {&TLabel::StaticClass, "LPopisVerze", "", 176, 8, 300, 13, ""},
      {&TEdit::StaticClass, "Edit2", "", 8, 30, 884, 21, nullptr},
      {&TCheckBox::StaticClass, "Ch_Odkor", "", 8, 60, 200, 17, "Tisknout odkorněná data"},
      {&TCheckBox::StaticClass, "Ch_UkonTisk", "", 8, 82, 200, 17, "Ukončovat tisk"},
      {&TLabel::StaticClass, "Label1", "", 240, 62, 80, 13, "Font pro tisk"},
      {&TEdit::StaticClass, "Ed_Font", "", 330, 58, 160, 21, nullptr},
      {&TButton::StaticClass, "ButPok", "", 820, 82, 72, 25, "ButPok"},
      {&TEdit::StaticClass, "Edit1", "", 8, 116, 884, 21, nullptr, TAlign::alNone, {{"Visible", "False"}}},
  };
}

// The main menu: the eleven items of the bar ("Plán péče" opens its second
// line) and the items of this window's own commands; the statistics, the
// task lists, the recognised stands, the care plans and the subsidies add
// their items here.
const std::vector<TMenuRow>& HkPtMenu() {
  // Built once, on the first call. The second column names the parent item: MiProvedVypocty hangs
  // under MiSestavy, while an empty parent puts the item on the bar.
  static const std::vector<TMenuRow> rows = [] {
    std::vector<TMenuRow> own = {
      {"MiHKdleLCR", "", "HK dle LČR"},
      {"MiPlochovaTabulka", "", "Plochová tabulka dle LČR"},
      {"MiSestavy", "", "Sestavy dle LČR"},
      {"MiProvedVypocty", "MiSestavy", "Proveď výpočty"},
      {"MiSestavyXLS", "", "Sestavy dle LČR do XLS"},
      {"MiProvedVypoctyXLS", "MiSestavyXLS", "Proveď výpočty"},
      {"MiHKdleSVOL", "", "HK dle SVOL"},
      {"MiSepOr", "", "SepOr"},
      {"MiUkolyLHP", "", "Úkoly LHP"},
      {"MiUznanePorosty", "", "Uznané porosty"},
      {"MiPlochTabParcel", "", "Ploch.tab.vč. parcel"},
      {"MiPlanPece", "", "Plán péče", true},
      {"MiDotace", "", "Dotace"},
    };
    AppendStatisticsMenuRows(own);
    return own;
  }();
  return rows;
}

// Whether a bar item's command is available: the hand-overs to dialogs not
// installed leave their items disabled.
bool HandoverInstalled(const std::string& item) {
  // An item not named here counts as available, for instance MiHKdleLCR, whose dialog
  // HKdleLCRClick creates itself.
  const TFolimarkHandovers& h = FolimarkHandovers();
  if (item == "MiPlochovaTabulka") return static_cast<bool>(h.ShowAreaTableDialog);
  if (item == "MiHKdleSVOL") return static_cast<bool>(h.ShowAssociationBookDialog);
  if (item == "MiSepOr") return static_cast<bool>(h.ShowSeparationForm);
  if (item == "MiPlochTabParcel") return static_cast<bool>(h.AreaTableWithParcels);
  return true;
}

}  // namespace

// Marks a command as running and disables the menu until it ends, however
// it ends.
class TFVybHkPt::TRunningScope {
 public:
  // The flag must be set before UpdateMenu, which reads it to decide what to disable.
  explicit TRunningScope(TFVybHkPt& window) : window_(window) {
    window_.running_ = true;
    window_.UpdateMenu();
  }
  ~TRunningScope() {
    window_.running_ = false;
    window_.UpdateMenu();
  }
  TRunningScope(const TRunningScope&) = delete;
  TRunningScope& operator=(const TRunningScope&) = delete;

 private:
  TFVybHkPt& window_;
};

TFVybHkPt::TFVybHkPt(TComponent* owner) : TForm(owner), progress_(std::make_unique<TEditStatusBox>(Edit1)) {
  SetName("FVybHkPt");
  SetCaption("Tisky hospodářských knih a plochových tabulek");
  SetPosition(TPosition::poScreenCenter);
  // The controls must exist before the lookups by name below.
  BuildControls(*this, HkPtControls());
  LFileVersion = &ControlByName<TLabel>(*this, "LFileVersion");
  LPopisVerze = &ControlByName<TLabel>(*this, "LPopisVerze");
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Edit1 = &ControlByName<TEdit>(*this, "Edit1");
  Edit2 = &ControlByName<TEdit>(*this, "Edit2");
  Ed_Font = &ControlByName<TEdit>(*this, "Ed_Font");
  Ch_Odkor = &ControlByName<TCheckBox>(*this, "Ch_Odkor");
  Ch_UkonTisk = &ControlByName<TCheckBox>(*this, "Ch_UkonTisk");
  ButPok = &ControlByName<TButton>(*this, "ButPok");
  Edit2->SetBorderStyle(TBorderStyle::bsNone);
  Ch_Odkor->SetChecked(true);
  Ch_UkonTisk->SetChecked(true);

  MainMenu1 = new TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  BuildMenu(*this, *MainMenu1, HkPtMenu());
  SetMenu(MainMenu1);
  // Wide enough for the first line of the bar.
  SetClientWidth(900);
  SetClientHeight(146);

  Ed_Font->OnChange = [this](TObject*) { Ed_FontChange(); };
  Ch_Odkor->OnClick = [this](TObject*) { Ch_OdkorClick(); };
  ButPok->OnClick = [this](TObject*) { ButPokClick(); };
  // Menu item names paired with the methods they start; the loop below wraps each one in
  // RunMenuCommand.
  const std::pair<const char*, void (TFVybHkPt::*)()> commands[] = {
      {"MiHKdleLCR", &TFVybHkPt::HKdleLCRClick},
      {"MiPlochovaTabulka", &TFVybHkPt::PlochovaTabulkaClick},
      {"MiHKdleSVOL", &TFVybHkPt::HKdleSVOLClick},
      {"MiSepOr", &TFVybHkPt::SepOrClick},
      {"MiPlochTabParcel", &TFVybHkPt::PlochTabParcelClick},
      {"MiProvedVypocty", &TFVybHkPt::ProvedVypoctyClick},
      {"MiProvedVypoctyXLS", &TFVybHkPt::ProvedVypoctyXLSClick},
  };
  // The inner name is a copy of the member pointer: a structured binding cannot be captured
  // directly before C++20, and the array is gone once the constructor returns.
  for (const auto& [name, handler] : commands)
    Item(name).OnClick = [this, handler = handler](TObject*) { RunMenuCommand([this, handler] { (this->*handler)(); }); };
  // A row without a command gets no handler here.
  for (const TStatisticsItem& row : StatisticsMenuItems())
    if (TStatisticsCommand command = StatisticsCommand(row))
      Item(row.Name).OnClick = [this, command](TObject*) {
        RunMenuCommand([this, command] { command(*this, progress_.get()); });
      };
  OnCreate = [this](TObject*) { FormCreate(); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  UpdateMenu();
}

// Another window may have replaced the globals meanwhile, so each is cleared only if it still
// holds this window's object. The unit is asked for its module before the world is deleted, and
// the world is deleted only if FormCreate made it and it is still the current one.
TFVybHkPt::~TFVybHkPt() {
  if (FolimarkOvr98 && unit_ && unit_->HasOvr98() && unit_->GetOvr98() == FolimarkOvr98) FolimarkOvr98 = nullptr;
  if (ciselnik_ && ProgramCiselnik() == ciselnik_.get()) SetProgramCiselnik(nullptr);
  if (ownsWorld_ && TWorld::Current() == world_) delete world_;
}

TMenuItem& TFVybHkPt::Item(const std::string& name) { return MenuItemByName(*this, name); }

std::string TFVybHkPt::RdzFile() const { return AppFolder() + "Rdz.ini"; }

// Runs from OnCreate or from FormShow, whichever comes first; the test of world_ keeps a second
// call from making another world.
void TFVybHkPt::FormCreate() {
  if (!world_) {
    world_ = new TWorld;
    ownsWorld_ = true;
  }
  LFileVersion->SetCaption("Verze:" + GetExeVersion());
  LPopisVerze->SetCaption(GetReleaseName());
}

void TFVybHkPt::FormShow() {
  // The data are loaded once; a later show keeps the unit and everything set up with it.
  if (unit_) return;
  if (!world_) FormCreate();
  ModelSwitches().ObjemyBezKury = Ch_Odkor->Checked();
  VolbaNovehoAdresare = false;
  // Creating the module opens the databases of the data directory and
  // upgrades their structure; data whose storeys lack PODIL_ET are read in
  // the older layout.
  auto module = std::make_unique<TOvr98>();
  // Must be set before FormCreate, which opens the data.
  module->PovolitEtazBezPodilu = true;
  module->FormCreate();
  // Taken while module still holds the object. The move into the unit below changes the owner and
  // not the address, so the pointer stays valid.
  FolimarkOvr98 = module.get();
  ciselnik_ = std::make_unique<TCiselnik>();
  SetProgramCiselnik(ciselnik_.get());
  NastavTabulkyCiselniku_DB98(*ciselnik_, *module);

  auto* unit = new TLesniCelek;
  // The unit is handed to the world's object model; unit_ is only a plain pointer to it and this
  // window never deletes it.
  world_->GetObjectModel()->SetNextElement(unit);
  unit_ = unit;
  // The unit needs its module before LoadLHCFromOvr98 can read from it.
  unit_->SetOvr98(std::move(module));
  unit_->LoadLHCFromOvr98();
  unit_->DataSourceKind = 2;
  unit_->adresarObecnychDatLHP = unit_->GetZdrojNazev();
  Edit2->SetText(unit_->adresarObecnychDatLHP);

  // Arial CE applies when Rdz.ini or the key does not exist; FormClose writes the key.
  FontTisku = rtl::TIniFile(RdzFile()).ReadString("DATABASE", "FontHospKnihy", "Arial CE");
  Ed_Font->SetText(FontTisku);

  unit_->GetCiselNerion()->LoadSetsFromDir(unit_->GetPHSNazev(), true);
  NactiCiselnikyPHS_DB98(*unit_->GetCiselNerion(), *unit_->GetOvr98());
  SetCaption(CaptionOfUnit());
}

// The version is padded to two digits to complete the year: major version 3 gives "03" and so
// "Folimark 2003", 11 gives "Folimark 2011". An edition flag replaces this whole text, and the
// source name is appended in either case. Without a unit only the name with the year is returned.
std::string TFVybHkPt::CaptionOfUnit() const {
  std::string major = GetMajorVersion();
  while (major.size() < 2) major = "0" + major;
  std::string caption = "Folimark 20" + major;
  if (unit_) {
    // The edition flags of the header, the last one set wins.
    const TLHC& lhc = *unit_->GetLHC();
    if (lhc.VerzeProSRZDolbeny) caption = "Folimark 2003 Verze pro ŠRZ Dolbeny";
    if (lhc.VerzeProVorna) caption = "Folimark 2003 Verze pro VORNA";
    if (lhc.VerzeProDera1) caption = "Folimark Verze pro DEVLA";
    if (lhc.VerzeProLomav) caption = "Folimark Verze pro Lomavsko";
    caption += " " + unit_->GetZdrojNazev();
  }
  return caption;
}

void TFVybHkPt::FormClose() {
  rtl::TIniFile(RdzFile()).WriteString("DATABASE", "FontHospKnihy", FontTisku);
}

void TFVybHkPt::Ed_FontChange() { FontTisku = Ed_Font->Text(); }

// The switch is shared by the whole program. FormShow sets it from the same box before loading, so
// box and switch agree from the start.
void TFVybHkPt::Ch_OdkorClick() { ModelSwitches().ObjemyBezKury = Ch_Odkor->Checked(); }

// ---------------------------------------------------------------- menu

void TFVybHkPt::UpdateMenu() {
  TMenuItem& bar = MainMenu1->Items();
  // Only the bar itself is walked; an item of a submenu, such as MiProvedVypocty, is out of reach
  // while its parent is disabled.
  for (int i = 0; i < bar.Count(); ++i) {
    TMenuItem* item = bar.Items(i);
    item->SetEnabled(!running_ && HandoverInstalled(item->Name()));
  }
  // The statistics items whose command is not available stay disabled.
  for (const TStatisticsItem& row : StatisticsMenuItems()) Item(row.Name).SetEnabled(StatisticsItemAvailable(row.Name));
}

void TFVybHkPt::RunMenuCommand(const std::function<void()>& command) {
  // A click let through by a progress line while a command runs starts nothing.
  if (running_) return;
  // The commands use unit_ without testing it, so the data are loaded here if the window has not
  // been shown yet.
  if (!unit_) FormShow();
  // Lives until the command returns or throws, so the menu comes back in both cases.
  TRunningScope running(*this);
  command();
}

// Ends a job that a dialog left open; does nothing when no job is running.
void TFVybHkPt::EndOpenPrintJob() {
  if (BookPrinter().Printing()) BookPrinter().EndDoc();
}

void TFVybHkPt::HKdleLCRClick() {
  // A dialog the application already holds is used and left alone; otherwise own holds a temporary
  // one and frees it on return.
  TFVybTisk* dialog = ApplicationForm<TFVybTisk>();
  std::unique_ptr<TFVybTisk> own;
  if (!dialog) {
    own = std::make_unique<TFVybTisk>();
    dialog = own.get();
  }
  dialog->BookFontName = FontTisku;
  // With the box unticked, a job may stay open from one command of the dialog to the next;
  // EndOpenPrintJob then ends it after the dialog closes.
  dialog->EndJobAfterCommand = Ch_UkonTisk->Checked();
  dialog->ForestUnit = unit_;
  dialog->ShowModal();
  EndOpenPrintJob();
}

void TFVybHkPt::PlochovaTabulkaClick() {
  // Calling an empty std::function throws, so the method tests it itself and does not rely on the
  // item being disabled.
  if (!FolimarkHandovers().ShowAreaTableDialog) return;
  FolimarkHandovers().ShowAreaTableDialog(*this);
  EndOpenPrintJob();
}

void TFVybHkPt::HKdleSVOLClick() {
  if (!FolimarkHandovers().ShowAssociationBookDialog) return;
  // Makes the global agree with this window's unit before the dialog opens, whatever it pointed to
  // before.
  FolimarkOvr98 = unit_->GetOvr98();
  FolimarkHandovers().ShowAssociationBookDialog(*this);
  EndOpenPrintJob();
}

void TFVybHkPt::SepOrClick() {
  if (!FolimarkHandovers().ShowSeparationForm) return;
  FolimarkHandovers().ShowSeparationForm(*this);
  EndOpenPrintJob();
}

void TFVybHkPt::PlochTabParcelClick() {
  if (FolimarkHandovers().AreaTableWithParcels) FolimarkHandovers().AreaTableWithParcels(*this);
}

// Not in the constructor's command table, so it enters RunMenuCommand by itself.
void TFVybHkPt::VyberSeparatuClick() {
  if (FolimarkHandovers().ShowSeparatesDialog) RunMenuCommand([this] { FolimarkHandovers().ShowSeparatesDialog(*this); });
}

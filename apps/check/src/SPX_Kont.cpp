/*
 * Runs the main form, where the user picks checks, starts and stops a run, views the errors, and
 * saves or loads the choice of checks. Ticks on this form and on the LCR form, if there is one,
 * are gathered into one settings set, which goes to the settings file and to the run. The form
 * also looks after the world, the current forest unit and the data module, which passes between
 * the form and the unit. NastaveniZmeneno carries the need to save from the boxes to the closing
 * of the form.
 */
#include "probava/SPX_Kont.h"

#include "exchange/EditStatusBox.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/KontrolniBoxy.h"
#include "probava/KontrolyCiselniku.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SesKont.h"
#include "probava/Spx_Chyby.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"
#include "store/StoreDialogs.h"
#include "ui/StdCtrls.h"
#include "unit/DotazF1.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/LesniCelek.h"

const TClassInfo& TSPX_Kont::StaticClass() {
  return rtl::PlainClassInfo<TSPX_Kont>("TSPX_Kont", TForm::StaticClass(), "SPX_Kont");
}

std::string RdzProbavy() { return AppFolder() + "rdz.ini"; }
std::string VychoziSouborNastaveni() { return AppFolder() + "probava.vbk"; }

namespace {

// The checks that need the division's rows of P0110, looked up under 72.
constexpr int kPotrebujiP0110[] = {70, 71, 73, 74, 75, 76, 77, 78, 79, 80, 81, 115, 116, 119, 132, 134};

constexpr int kSirkaFormulare = 4 * 230 + 16;

const std::vector<TControlRow>& KontControls() {
  // The rows are put together once, on the first call; their names are the ones the constructor
  // looks the controls up by.
  static const std::vector<TControlRow> rows = [] {
    std::vector<TControlRow> r = {
        {&TLabel::StaticClass, "LFileVersion", "", 8, 4, 200, 16, "Verze:"},
        {&TLabel::StaticClass, "LPopisVerze", "", 220, 4, 300, 16, ""},
        {&TButton::StaticClass, "ButVse", "", 8, 24, 120, 25, "Kontrolovat"},
        {&TButton::StaticClass, "ButChyb", "", 136, 24, 120, 25, "Chyby - databáze"},
        {&TButton::StaticClass, "ButSest", "", 264, 24, 120, 25, "Chyby sestava"},
        {&TButton::StaticClass, "ButOdpojVse", "", 392, 24, 120, 25, "Odpoj vše"},
        {&TButton::StaticClass, "ButPripojVse", "", 520, 24, 120, 25, "Připoj vše"},
        {&TButton::StaticClass, "ButDAZ", "", 648, 24, 120, 25, "Kontroly LČR"},
        {&TButton::StaticClass, "ButPrer", "", 776, 24, 150, 25, "Přerušení kontrol"},
        {&TButton::StaticClass, "ButUlNast", "", 8, 52, 180, 25, "Ulož nastavení kontrol"},
        {&TButton::StaticClass, "ButNactKont", "", 196, 52, 180, 25, "Načti nastavení kontrol"},
        {&TLabel::StaticClass, "Label1", "", 384, 56, 90, 16, "Soubor kontrol :"},
        {&TEdit::StaticClass, "EdAdrKont", "", 478, 53, 448, 21, ""},
        {&TEdit::StaticClass, "Edit1", "", 8, 79, 918, 21, ""},
    };
    for (TControlRow& box : RadkyBoxu(TFormularKontroly::Hlavni)) r.push_back(std::move(box));
    return r;
  }();
  return rows;
}

// The file dialog of the check settings files: the chosen path, or
// NothingChosen.
std::string VyberSouborNastaveni(const std::string& initial, const std::string& caption) {
  std::string path;
  SelectFile(initial, caption, "*.VBK", path, true);
  return path;
}

}  // namespace

TSPX_Kont::TSPX_Kont(TComponent* owner) : TForm(owner), editBox_(std::make_unique<TEditStatusBox>(Edit1)) {
  RegistrujKontrolyProbavy();
  SetName("SPX_Kont");
  SetCaption("Kontroly");
  BuildControls(*this, KontControls());
  SetClientWidth(kSirkaFormulare);
  // (140 - 1) / 4 is integer division and gives 34, so 39 rows of 17 make 663, times 1.2 is 795.6,
  // rounded to 796, and the height is 821.
  SetClientHeight(static_cast<int>(rtl::RoundHalfEven(((140 - 1) / 4 + 5) * 17 * 1.2)) + 17 + 8);
  SetPosition(TPosition::poScreenCenter);
  // Works only after BuildControls has made the controls, and each name must match a row of
  // KontControls.
  auto button = [this](const char* name) { return &ControlByName<TButton>(*this, name); };
  ButVse = button("ButVse");
  ButChyb = button("ButChyb");
  ButSest = button("ButSest");
  ButOdpojVse = button("ButOdpojVse");
  ButPripojVse = button("ButPripojVse");
  ButDAZ = button("ButDAZ");
  ButUlNast = button("ButUlNast");
  ButNactKont = button("ButNactKont");
  ButPrer = button("ButPrer");
  Edit1 = &ControlByName<TEdit>(*this, "Edit1");
  EdAdrKont = &ControlByName<TEdit>(*this, "EdAdrKont");
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  LFileVersion = &ControlByName<TLabel>(*this, "LFileVersion");
  LPopisVerze = &ControlByName<TLabel>(*this, "LPopisVerze");
  Tb_Chyb.Name = "Tb_Chyb";
  Tb_Chyb.SetDatabaseName("DB_TX98");
  Tb_Chyb.SetTableName("TB_CHYBY.DBF");
  Tb_Chyb.TableType = db::ttDBase;
  DTZ_Chyb.SetDataSet(&Tb_Chyb);

  struct Handler {
    TButton* button;
    void (TSPX_Kont::*click)();
  };
  for (const Handler& h : {Handler{ButVse, &TSPX_Kont::ButVseClick}, Handler{ButChyb, &TSPX_Kont::ButChybClick},
                           Handler{ButSest, &TSPX_Kont::ButSestClick},
                           Handler{ButOdpojVse, &TSPX_Kont::ButOdpojVseClick},
                           Handler{ButPripojVse, &TSPX_Kont::ButPripojVseClick},
                           Handler{ButDAZ, &TSPX_Kont::ButDAZClick}, Handler{ButUlNast, &TSPX_Kont::ButUlNastClick},
                           Handler{ButNactKont, &TSPX_Kont::ButNactKontClick},
                           Handler{ButPrer, &TSPX_Kont::ButPrerClick}}) {
    // The handler outlives the loop variable h, so it captures its own copy of the member pointer.
    auto click = h.click;
    h.button->OnClick = [this, click](TObject*) {
      try {
        (this->*click)();
      } catch (const std::exception& e) {
        // An exception from a button, such as a settings file that cannot be written, is reported
        // here and does not leave the event handler.
        Application().HandleException(this, e);
      }
    };
  }
  OnCreate = [this](TObject*) { FormCreate(); };
  OnShow = [this](TObject*) {
    try {
      FormShow();
    } catch (const std::exception& e) {
      Application().HandleException(this, e);
    }
  };
  OnCloseQuery = [this](TObject*, bool& canClose) {
    // A run in progress is asked to stop; the form closes when it has.
    if (!running_) return;
    // PoBehu reads this flag after the run and calls Close again; running_ is false by then, so
    // the second query is not refused.
    zavritPoBehu_ = true;
    ButPrerClick();
    canClose = false;
  };
  OnClose = [this](TObject*, TCloseAction&) {
    try {
      FormClose();
    } catch (const std::exception& e) {
      Application().HandleException(this, e);
    }
  };
}

TSPX_Kont::~TSPX_Kont() {
  // The unit belongs to the world's object model, so it has to be freed before the world is
  // deleted.
  if (unit_ && world_) world_->GetObjectModel()->FreeElement(unit_);
  unit_ = nullptr;
  // The world is deleted only if this form made it and it is still the current one; a world that
  // was already there stays.
  if (ownsWorld_ && TWorld::Current() == world_) delete world_;
}

void TSPX_Kont::SetOvr98(std::unique_ptr<TOvr98> ovr98) {
  // A module held by the unit is destroyed first. Otherwise Modul, which looks at the unit before
  // ovr98_, would go on returning the old one.
  if (unit_ && unit_->HasOvr98()) unit_->ReleaseOvr98().reset();
  ovr98_ = std::move(ovr98);
}

// The module sits either in the unit or in ovr98_, depending on whether it has been handed over
// yet; with neither, this throws.
TOvr98& TSPX_Kont::Modul() {
  if (unit_ && unit_->HasOvr98()) return *unit_->GetOvr98();
  if (!ovr98_) throw Exception("Datový modul OVR98 není vytvořen.");
  return *ovr98_;
}

void TSPX_Kont::FormCreate() {
  LFileVersion->SetCaption("Verze:" + GetExeVersion());
  LPopisVerze->SetCaption(GetReleaseName());
  OcislujBoxy(*this, TFormularKontroly::Hlavni);
  // NovyLesniCelek also calls FormCreate when there is no world yet, so an existing world is kept
  // and not made twice.
  if (!world_) {
    world_ = new TWorld;
    ownsWorld_ = true;
  }
  NastaveniZmeneno = false;
  // Entering any box means the choice of checks may change.
  for (TCheckBox* box : BoxyFormulare(*this)) box->OnEnter = [this](TObject*) { NastaveniZmeneno = true; };
}

void TSPX_Kont::NovyLesniCelek() {
  if (!world_) FormCreate();
  if (unit_) {
    // The module is taken back before its unit is freed, so that the next unit can be given the
    // same one. The new unit starts without it, and FormShow or Beh hands it over.
    if (unit_->HasOvr98()) ovr98_ = unit_->ReleaseOvr98();
    world_->GetObjectModel()->FreeElement(unit_);
  }
  unit_ = new TLesniCelek;
  unit_->ProgressEdit = editBox_.get();
  world_->GetObjectModel()->SetNextElement(unit_);
}

void TSPX_Kont::FormShow() {
  // The table must be closed before its database name can be set.
  Tb_Chyb.Close();
  Tb_Chyb.SetDatabaseName("DB_TX98");
  NovyLesniCelek();
  std::string major = GetMajorVersion();
  while (major.size() < 2) major = "0" + major;
  // A one-digit major version is padded, so "7" gives "Probava 2007".
  SetCaption("Probava 20" + major);
  unit_->JakBylNacten = "Silvarex98-Paradox";
  // After the move ovr98_ is empty and the unit holds the module. SetOvr98 must have supplied one
  // before the form is shown, because the read below uses the unit's module directly.
  if (ovr98_) unit_->SetOvr98(std::move(ovr98_));
  NactiLHC_DB98(unit_->GetLHC(), *unit_->GetOvr98());
  SetCaption(Caption() + " " + unit_->GetZdrojNazev());
}

void TSPX_Kont::FormClose() {
  if (NastaveniZmeneno) UlozNastaveni(SestavNastaveni(), souborNastaveni_, true);
}

void TSPX_Kont::Progress(const std::string& text) { ShowStatusText(text, editBox_.get()); }

// ---------------------------------------------------------------- buttons

void TSPX_Kont::ButChybClick() {
  if (chyby_) chyby_->ShowModal();
}

void TSPX_Kont::ButSestClick() {
  if (!sestava_) return;
  Tb_Chyb.Open();
  sestava_->NastavData(Tb_Chyb);
  sestava_->Preview();
}

void TSPX_Kont::ButOdpojVseClick() {
  // The LCR form may not exist, so its entry can be null and is then passed over.
  for (TForm* f : {static_cast<TForm*>(this), static_cast<TForm*>(kodaz_)})
    if (f)
      for (TCheckBox* box : BoxyFormulare(*f)) box->SetChecked(false);
}

void TSPX_Kont::ButPripojVseClick() {
  for (TForm* f : {static_cast<TForm*>(this), static_cast<TForm*>(kodaz_)})
    if (f)
      for (TCheckBox* box : BoxyFormulare(*f)) box->SetChecked(true);
}

void TSPX_Kont::ButDAZClick() {
  if (kodaz_) kodaz_->Show();
}

void TSPX_Kont::ButPrerClick() {
  // Only raises a flag. Beh tests it before each division, and the caption is put back once the
  // run has stopped.
  StavKontrol().PrerusitKontroly = true;
  ButPrer->SetCaption("Čekejte.");
}

// ---------------------------------------------------------------- settings

std::vector<TCislovanyBox> TSPX_Kont::BoxyObouFormularu() {
  std::vector<TCislovanyBox> boxy = CislovaneBoxy(*this);
  if (kodaz_) {
    const std::vector<TCislovanyBox> dalsi = CislovaneBoxy(*kodaz_);
    boxy.insert(boxy.end(), dalsi.begin(), dalsi.end());
  }
  return boxy;
}

TNastaveniKontrol TSPX_Kont::SestavNastaveni() { return SestavNastaveni(BoxyObouFormularu()); }

// Taking the boxes as an argument lets Beh collect them once and still read the current ticks for
// each division.
TNastaveniKontrol TSPX_Kont::SestavNastaveni(const std::vector<TCislovanyBox>& boxy) {
  TNastaveniKontrol s;
  PridejZaskrtnute(boxy, s);
  // Ticking any of these checks brings in 72 as well: with only 75 ticked, the set holds 72 and
  // 75.
  for (int n : kPotrebujiP0110)
    if (s.Obsahuje(n)) s.Pridej(72);
  return s;
}

void TSPX_Kont::NactiNastaveni(const std::string& path) {
  // Starts from all checks, so a settings file that is missing, unreadable or too short leaves
  // every check chosen.
  TNastaveniKontrol s = TNastaveniKontrol::Vsechny();
  NactiZaznamNastaveni(path, s);
  RozmistiBoxy(*this, TFormularKontroly::Hlavni, s);
  if (kodaz_) RozmistiBoxy(*kodaz_, TFormularKontroly::LCR, s);
}

void TSPX_Kont::UlozNastaveni(const TNastaveniKontrol& nastaveni, const std::string& path, bool zeptat) {
  if (zeptat) {
    TdotazF1 dotaz;
    dotaz.Label1->SetCaption("Bylo měněno nastavení kontrol.");
    dotaz.Label2->SetCaption("Mám jej uložit?");
    dotaz.Label3->SetCaption("");
    dotaz.SetActiveControl(dotaz.OKBtn);
    dotaz.ShowModal();
    // A refusal writes nothing and leaves NastaveniZmeneno set, so a question refused before a run
    // comes up again when the form closes.
    if (!dotaz.Odpoved) return;
  }
  // The flag is cleared once the file is written, so that a failed save
  // still asks again.
  ZapisZaznamNastaveni(path, nastaveni);
  NastaveniZmeneno = false;
  // TSPXKoDAZ::FormCreate reads this same section and key, so the next start opens the file saved
  // last.
  rtl::TToldIniWrites(RdzProbavy()).WriteString("DATABASE", "Soubor_Nastaveni_Kontrol", path);
  EdAdrKont->SetText(rtl::ShownPath(path));
  rtl::ShowMessage("Uloženo do souboru \"" + rtl::ShownPath(path) + "\"");
}

// Only remembers and shows the path; reading or writing the file is left to the caller.
void TSPX_Kont::NastavSouborNastaveni(const std::string& path) {
  souborNastaveni_ = path;
  EdAdrKont->SetText(rtl::ShownPath(path));
  EdAdrKont->Repaint();
}

void TSPX_Kont::ButUlNastClick() {
  std::string path = VyberSouborNastaveni(souborNastaveni_, "Adresář a soubor kam chceš uložit nastavení kontrol");
  if (path == NothingChosen) return;
  const std::string upper = rtl::UpperCase(path);
  const size_t at = upper.find(".VBK");
  // A path without the .VBK ending, in either case of letters, is taken as a folder: "C:\Data\"
  // becomes "C:\Data\Probava.VBK".
  if (at == std::string::npos || at + 4 != upper.size()) path = rtl::ExcludeTrailingPathDelimiter(path) + "\\Probava.VBK";
  // Saving comes before the path is remembered: if the write throws, souborNastaveni_ still names
  // the earlier file.
  UlozNastaveni(SestavNastaveni(), path, false);
  NastavSouborNastaveni(path);
  NastaveniZmeneno = false;
}

void TSPX_Kont::ButNactKontClick() {
  const std::string path =
      VyberSouborNastaveni(souborNastaveni_, "Adresář a soubor ze kterého chceš načítat nastavení kontrol");
  if (path == NothingChosen) return;
  // Tested here because NactiNastaveni would answer a missing file by choosing every check, and
  // the path would already have been changed.
  if (!rtl::FileExists(path)) {
    rtl::ShowMessage("Soubor \"" + rtl::ShownPath(path) + "\" neexistuje.");
    return;
  }
  NastavSouborNastaveni(path);
  NactiNastaveni(path);
  rtl::TToldIniWrites(RdzProbavy()).WriteString("DATABASE", "Soubor_Nastaveni_Kontrol", path);
  NastaveniZmeneno = true;
}

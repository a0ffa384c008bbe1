// The main window's first showing (the data directory confirmed, the shared
// login guarded, the unit and its code lists loaded, the last position
// restored) and its close (settings, position and the division saved).
#include <functional>
#include <string>

#include "forest/ForestElement.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "scripting/CommandLine.h"
#include "AskDotaz.h"
#include "CurrentElement.h"
#include "silvarex/MainForm.h"
#include "silvarex/MainSettings.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98Division.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/DotazF1.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/PohybKurzoru.h"
#include "unit/StringGridMuj.h"

namespace {

std::string WithoutSlash(const std::string& folder) {
  std::string f = folder;
  while (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  return f;
}

std::string CiselnikFile(const char* name) { return AppFolder() + "ciselnik\\" + name; }

// A code-list box filled from a table (its code column too when given); a
// missing table leaves the list empty and the start-up goes on.
void FillBox(TComboBoxMuj* combo, const std::string& table, const char* column, const char* code) {
  if (!combo || !rtl::FileExists(table)) return;
  combo->NactiCiselnik(table, column, code ? code : "");
}

bool Is98(TLesniCelek* unit) { return unit->GetDataSourceKind() == 2; }

}  // namespace

std::string TMainForm::RdzPath() { return WithoutSlash(AppFolder()) + "\\rdz.ini"; }

std::string TMainForm::SdileniPath() { return WithoutSlash(LesniCelek->adresarObecnychDatLHP) + "\\Sdileni.ini"; }

std::string TMainForm::PhsIniPath() { return WithoutSlash(LesniCelek->GetPHSNazev()) + "\\PHS.INI"; }

// Ends the program without the close handling: nothing is saved or written.
void TMainForm::EndWithoutClose() {
  CloseWithoutHandlers();
  Application().Terminate();
}

void TMainForm::FormShow(TObject*) {
  Settings = ReadMainSettings(RdzPath());
  ApplyMainSettings(Settings);
  if (!LesniCelek) {
    if (!StartUnit()) return;
  }
  // The cells coloured from their entry modes, the start-up cursor actions.
  if (auto* odd = CurrentOf<TOddeleni>(LesniCelek->GetLHC()->GetOddeleniMN())) {
    bool conflict = false;
    odd->SetColoursFromZpZad(conflict);
    // Colouring the division just read is no change of the user's.
    odd->ClearEditedDeep();
  }
  bool ran = false;
  RunExitActions("ProvedAkceNaPocatku", ran);
  RestorePosition();
  RefreshDisplay();
  Edit1->SetText("První zobrazení");
}

bool TMainForm::StartUnit() {
  auto* unit = new TLesniCelek;
  TWorld* world = TWorld::Current();
  if (world && world->GetObjectModel()) world->GetObjectModel()->SetNextElement(unit);
  else ownedUnit_.reset(unit);
  LesniCelek = unit;
  unit->JmenoProUlozeni = Settings.JmenoProUlozeni;
  unit->ChooseDataSource(true, "", true, false);
  if (unit->GetDataSourceKind() == 7) {
    rtl::ShowMessage("V adresáři \"\" nejsou data LHP");
    EndWithoutClose();
    return false;
  }
  // The Paradox layouts keep the management set in the folder PHS beside the
  // unit's folder; a unit copied without it cannot be loaded, so the user
  // hears where the folder is looked for before the tables are opened.
  if (uint8_t kind = unit->GetDataSourceKind(); kind == 1 || kind == 2) {
    const std::string phs = ManagementSetFolderOf(unit->adresarObecnychDatLHP);
    if (!rtl::DirectoryExists(phs)) {
      rtl::ShowMessage("Nenalezen adresář PHS \"" + phs + "\". Musí ležet vedle adresáře dat LHP \"" +
                       unit->adresarObecnychDatLHP + "\".");
      EndWithoutClose();
      return false;
    }
  }
  if (Settings.kontrolovatSdileni) {
    rtl::TIniFile sdileni = rtl::DataFolderIniFile(SdileniPath());
    std::string marker = sdileni.ReadString("Sdileno", "Prihlasen", "NENI");
    if (marker != "NENI") {
      int answer = AskDotaz("Dotaz přihlášení", "Na datech už je přihlášen uživatel:", marker, "Chceš se přesto přihlásit?",
                       "ukončit");
      if (answer != rtl::mrYes && answer != rtl::mrYesToAll) {
        EndWithoutClose();
        return false;
      }
    }
    sdileni.WriteString("Sdileno", "Prihlasen", LoginMarkerText(rtl::Now(), Settings.JmenoProSdileni));
  }
  unit->BezBarev = false;
  if (uint8_t kind = unit->GetDataSourceKind(); kind == 1 || kind == 2) {
    // The 1998 tables brought up to date.
    TOvr98* ovr = unit->GetOvr98();
    ovr->UpgradeBrColumns();
    ovr->AddColumnsStareOzn();
    ovr->AddColumnsCilHS();
    ovr->UpgradePsTable();
    ovr->UpgradeEtazTable();
    if (ovr->VerzeProNarodniPark) {
      // The park edition has a taller main panel; the controls keep their size.
      bool scaling = MenitVelikostPrvku;
      MenitVelikostPrvku = false;
      SetHeight(Height() + 40);
      Panel1->SetHeight(Panel1->Height() + 40);
      MenitVelikostPrvku = scaling;
    }
  }
  unit->RefreshDivisionList();
  if (unit->GetDataSourceKind() == 2 && unit->GetSeznamOddeleni()->Count() == 0) {
    AddFirstDivision();
    unit->RefreshDivisionList();
  }
  // The cursor rules: the program folder's, or the management set's when it
  // brings its own and they pass the check.
  RunStartupScript(WithoutSlash(unit->GetPHSNazev()), TLHCPrezCele::StaticClass());
  // The management set's code lists: the model files, the pick lists, the tables.
  std::string phsDir = WithoutSlash(unit->GetPHSNazev());
  TCiselNerion* sets = unit->GetCiselNerion();
  if (!phsDir.empty()) {
    sets->LoadSetsFromDir(phsDir, true);
    unit->GetPoznNmdDto()->Load(phsDir);
  }
  if (Is98(unit)) NactiCiselnikyPHS_DB98(*sets, *unit->GetOvr98());
  unit->LoadUnitByKind();
  if (uint8_t kind = unit->GetDataSourceKind(); kind == 1 || kind == 2) {
    TOvr98* ovr = unit->GetOvr98();
    // The editions' own stand-group columns.
    if (unit->GetLHC()->VerzeProVorna) ovr->AddColumnsFace();
    if (ovr->VerzeProNarodniPark) ovr->AddColumnsPrirStan();
  }
  FillStartUpBoxes();
  rtl::TIniFile phs = rtl::DataFolderIniFile(PhsIniPath());
  std::string section = unit->adresarObecnychDatLHP;
  int32_t number = DigitsToInt(phs.ReadString(section, "Aktual_ODDELENI", "0"));
  if (!unit->LoadAndAddOddeleni(number)) unit->LoadFirstDivision();
  return true;
}

void TMainForm::AddFirstDivision() {
  TLesniMnozina* set = LesniCelek->GetLHC()->GetOddeleniMN();
  set->SetNovyPrvek("0");
  auto* odd = dynamic_cast<TOddeleni*>(set->GetAktualniPrvek());
  if (!odd) return;
  odd->ODD = 0;
  odd->Puvodni_oznaceni = kNovyPrvekMarker;
  odd->SetBylEditovan(true);
  LesniCelek->SaveOddeleni(*odd);
  // The position is then loaded from the tables as for any unit.
  set->VymazVse();
}

void TMainForm::FillStartUpBoxes() {
  auto box = [this](const char* name) { return dynamic_cast<TComboBoxMuj*>(FindControl(name)); };
  std::string phs = WithoutSlash(LesniCelek->GetPHSNazev());
  FillBox(box("CobZVL_STATUT"),
       CiselnikFile(ModelSwitches().CiselnikZvlStBezOchrPrir ? "ZVL_STBzOchr.DB" : "ZVL_STAT.DB"), "POPIS", "KOD");
  FillBox(box("CobMAJ_KOD"), phs + "\\MAJETKY.DB", "MAJ_NAZ", "MAJ_KOD");
  FillBox(box("CobOLH"), phs + "\\OLH.DB", "POPIS", "KOD");
  FillBox(box("CobHS"), phs + "\\Tab_HS.DB", "CISLO_HS", nullptr);
  if (LesniCelek->GetLHC()->VerzeProSRZDolbeny)
    if (TComboBoxMuj* ter = box("CobTER_TYP")) {
      ter->SetZpPrevodu(3);
      FillBox(ter, CiselnikFile("TechnTyp.DB"), "POPIS", "Kod");
    }
}

void TMainForm::RestorePosition() {
  TLHC* lhc = LesniCelek->GetLHC();
  rtl::TIniFile phs = rtl::DataFolderIniFile(PhsIniPath());
  std::string section = LesniCelek->adresarObecnychDatLHP;
  auto* odd = CurrentOf<TOddeleni>(lhc->GetOddeleniMN());
  if (!odd) return;
  auto select = [](TLesniMnozina* set, const std::string& name) {
    if (set && !name.empty() && set->GetJmenoAktualnihoPrvku() != name) set->SetJmenoAktualnihoPrvku(name);
  };
  // Levels read only in part are completed from the 1998 tables.
  TOvr98* ovr = Is98(LesniCelek) ? LesniCelek->GetOvr98() : nullptr;
  const bool bezBarev = LesniCelek->BezBarev;
  select(odd->GetDilecMN(), phs.ReadString(section, "Aktual_DILEC", ""));
  auto* dil = CurrentOf<TDilec>(odd->GetDilecMN());
  if (!dil) return;
  if (ovr && !dil->JeNactenCely) DoplnDilec_DB98(dil, *ovr, bezBarev);
  select(dil->GetPorostMN(), phs.ReadString(section, "Aktual_POROST", ""));
  auto* por = CurrentOf<TPorost>(dil->GetPorostMN());
  if (!por) return;
  if (ovr && !por->JeNactenCely) DoplnPorost_DB98(por, *ovr, bezBarev);
  std::string skupina = phs.ReadString(section, "Aktual_SKUPINA", "");
  if (!skupina.empty() && por->GetPorostniSkupinaMN()->GetJmenoAktualnihoPrvku() != skupina) {
    select(por->GetPorostniSkupinaMN(), skupina);
    auto* chosen = CurrentOf<TPorostniSkupina>(por->GetPorostniSkupinaMN());
    if (ovr && chosen && !chosen->JeNactenCely) DoplnPorostniSkupinu_DB98(chosen, *ovr, bezBarev);
  }
  if (auto* psk = CurrentOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) FillCadastreBoxes(psk->KU_KOD);
}

void TMainForm::FillCadastreBoxes(int32_t kuKod) {
  auto* ku = dynamic_cast<TComboBoxMuj*>(FindControl("CobKU_KOD"));
  auto* urad = dynamic_cast<TComboBoxMuj*>(FindControl("CobLES_URAD"));
  // The ORP list's codes stand 200000 above the numbers the field shows.
  if (urad) urad->PosunKodu = kuKod <= 1000000 ? 200000 : 0;
  if (kuKod <= 1000000) {
    FillBox(ku, CiselnikFile("KU6.DB"), "POPIS", "KOD");
    FillBox(urad, CiselnikFile("ORP.DB"), "POPIS", "KOD");
  } else {
    FillBox(ku, WithoutSlash(LesniCelek->GetPHSNazev()) + "\\KATASTRY.DB", "POPIS", "KOD");
    FillBox(urad, CiselnikFile("Cis_LDU.DB"), "POPIS", "KOD");
  }
}

void TMainForm::FormClose(TObject*, TCloseAction& action) {
  if (!LesniCelek) return;
  TLHC* lhc = LesniCelek->GetLHC();
  auto* odd = CurrentOf<TOddeleni>(lhc->GetOddeleniMN());
  // The division is settled first (asked about and saved): the management
  // set's files, the pick lists and the settings are stored after it, on
  // every way the window closes, and not when it stays open. A failure of
  // any of them is told and the others are still stored.
  struct TAfterDivision {
    std::function<void()> store;
    ~TAfterDivision() {
      try {
        store();
      } catch (...) {
      }
    }
  } afterDivision{[&] {
    if (action == TCloseAction::caNone) return;
    auto told = [](const std::function<void()>& write) {
      try {
        write();
      } catch (const std::exception& e) {
        rtl::ShowMessage(rtl::ErrorMessage(e));
      }
    };
    if (std::string phsDir = WithoutSlash(LesniCelek->GetPHSNazev()); !phsDir.empty()) {
      told([&] { LesniCelek->GetCiselNerion()->SavePhsCaches(phsDir); });
      told([&] { LesniCelek->GetPoznNmdDto()->SaveToDir(phsDir); });
    }
    told([this] { WriteMainSettings(RdzPath(), Settings); });
    if (Settings.kontrolovatSdileni)
      told([this] { rtl::DataFolderIniFile(SdileniPath()).WriteString("Sdileno", "Prihlasen", "NENI"); });
    auto* dil = odd ? CurrentOf<TDilec>(odd->GetDilecMN()) : nullptr;
    auto* por = dil ? CurrentOf<TPorost>(dil->GetPorostMN()) : nullptr;
    auto* psk = por ? CurrentOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()) : nullptr;
    if (!LesniCelek->GetPHSNazev().empty()) told([&] {
      rtl::TIniFile phs = rtl::DataFolderIniFile(PhsIniPath());
      std::string section = LesniCelek->adresarObecnychDatLHP;
      phs.WriteString(section, "Aktual_ODDELENI", odd ? std::to_string(odd->ODD) : "");
      phs.WriteString(section, "Aktual_DILEC", dil ? dil->DIL.str() : std::string());
      phs.WriteString(section, "Aktual_POROST", por ? por->POR.str() : std::string());
      phs.WriteString(section, "Aktual_SKUPINA", psk ? psk->PSK.str() : std::string());
      // The cadastre format was taken from this file when the 1998 tables opened.
      uint8_t kind = LesniCelek->GetDataSourceKind();
      if (kind == 1 || kind == 2)
        phs.WriteString("ObecneParametry", "Katastr6mist9Mist", ModelSwitches().Katastr6mist9Mist);
    });
  }};
  ExitFocusedField(this);
  if (!odd || !(odd->GetBylEditovanNeboNoveVytvorenRekurz() || odd->GetMaSmazanyRekurz())) return;
  // The program stays open with the changes, the data directory marked as
  // in use again.
  auto stayOpen = [&] {
    action = TCloseAction::caNone;
    if (Settings.kontrolovatSdileni)
      rtl::DataFolderIniFile(SdileniPath())
          .WriteString("Sdileno", "Prihlasen", LoginMarkerText(rtl::Now(), Settings.JmenoProSdileni));
  };
  std::string number = std::to_string(odd->ODD);
  if (Settings.PtatSeNaUkladani) {
    // Only "Ne" discards the changes: the window closed without a choice keeps them.
    const int answer = AskDotaz("Dotaz na uložení.", "V oddělení " + number + " byly provedeny změny.",
                                "Mají se změny uložit ?", "", nullptr, false, true);
    if (answer == rtl::mrCancel) {
      stayOpen();
      return;
    }
    if (answer != rtl::mrYes) return;
  }
  odd->SetZpZadFromColours();
  const TDivisionSave saved = LesniCelek->SaveOddeleni(*odd);
  if (saved) return;
  // The user kept another session's save of the division: the edit stays open.
  if (saved.WasDeclined()) return stayOpen();
  rtl::ShowMessage("Oddeleni " + number + " se neuložilo správně.");
  // The changes would be lost: closing anyway is the user's choice.
  int answer = AskDotaz("Dotaz na ukončení.", "Oddělení se neuložilo.", "Přesto program ukončit? Změny budou ztraceny.", "",
                   nullptr, true);
  if (answer == rtl::mrYes) return;
  stayOpen();
}

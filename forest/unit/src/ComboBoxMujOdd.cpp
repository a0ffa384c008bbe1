/*
 * Two drop-down lists, one for the elements of a set and one for the divisions of a forest unit,
 * and the switch of the current division. Both lists keep a reference number and look their object
 * up at each use. Picking a division runs SwitchDivision, which loads the new one beside the old,
 * lets AskSaveDivision save the old one if asked to, and only then makes the new one current and
 * frees the old. If the new one cannot be loaded or the save fails, the old division stays
 * current.
 */
#include "unit/ComboBoxMujOdd.h"

#include <exception>
#include <string>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "framework/QuestionWindow.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "ui/Forms.h"
#include "unit/LesniCelek.h"

// One object for the whole process, made on the first call and returned by reference, so a change
// is seen by all callers.
TUkladaniSettings& UkladaniSettings() {
  static TUkladaniSettings settings;
  return settings;
}

// ---------------------------------------------------------------------------
// TComboBoxMujName

const TClassInfo& TComboBoxMujName::StaticClass() {
  return rtl::PlainClassInfo<TComboBoxMujName>("TComboBoxMujName", TComboBox::StaticClass(), "ComboBoxMuj");
}

TComboBoxMujName::TComboBoxMujName(TComponent* owner) : TComboBox(owner) { SetStyle(TComboBoxStyle::csDropDownList); }

TLesniMnozina* TComboBoxMujName::ObLesMN() {
  return setRef_ ? dynamic_cast<TLesniMnozina*>(TObject::FromRefNumber(setRef_)) : nullptr;
}

void TComboBoxMujName::SetObLesMN(TLesniMnozina* set) {
  setRef_ = set ? set->RefNumber() : 0;
  Items().Clear();
  if (!set) return;
  // A name is the set's prefix, one character and the designation.
  const size_t cut = set->PredponaName.size() + 1;
  // With the prefix "Por" the cut is 4, so "Por 12" gives "12". A name no longer than the cut
  // gives an empty text, since substr past the end would throw.
  auto shortName = [cut](TElement* e) {
    std::string name = e->GetName();
    return name.size() > cut ? name.substr(cut) : std::string();
  };
  try {
    std::vector<std::string> names;
    for (TElement* e : set->Prvky()) names.push_back(shortName(e));
    Items().AddStrings(names);
    if (TElement* current = set->GetAktualniPrvek()) {
      std::string name = shortName(current);
      SetItemIndex(FindStringExact(name));
      SetText(name);
    }
  } catch (const std::exception&) {
    rtl::ShowMessage("bacha Bacha TComboBoxMujName.SetObLesMN.Name=\"" + set->GetName() + "\"");
  }
}

void TComboBoxMujName::DropDown() {
  // The list is rebuilt at each opening, so it shows elements added, renamed or removed since the
  // last one.
  SetObLesMN(ObLesMN());
  TComboBox::DropDown();
}

void TComboBoxMujName::Change() {
  TComboBox::Change();
  if (TLesniMnozina* set = ObLesMN()) {
    TElement* current = set->GetAktualniPrvek();
    std::string chosen = Text();
    // The set is told only of a real change: the full name is put together again as prefix, blank
    // and chosen text and compared with the current one.
    if (!current || current->GetName() != set->PredponaName + " " + chosen) set->SetJmenoAktualnihoPrvku(chosen);
  }
  if (TForm* form = GetParentForm(this)) form->Repaint();
}

void TComboBoxMujName::Repaint() {
  if (ObLesMN()) return;
  TComboBox::Repaint();
}

// ---------------------------------------------------------------------------
// TComboBoxMujOdd

const TClassInfo& TComboBoxMujOdd::StaticClass() {
  return rtl::PlainClassInfo<TComboBoxMujOdd>("TComboBoxMujOdd", TComboBox::StaticClass(), "ComboBoxMuj");
}

TComboBoxMujOdd::TComboBoxMujOdd(TComponent* owner) : TComboBox(owner) { SetStyle(TComboBoxStyle::csDropDownList); }

TLesniCelek* TComboBoxMujOdd::LesniCelek() {
  return unitRef_ ? dynamic_cast<TLesniCelek*>(TObject::FromRefNumber(unitRef_)) : nullptr;
}

void TComboBoxMujOdd::SetForestUnit(TLesniCelek* unit) {
  unitRef_ = unit ? unit->RefNumber() : 0;
  FillDivisions();
}

void TComboBoxMujOdd::FillDivisions() {
  Items().Clear();
  TLesniCelek* unit = LesniCelek();
  if (!unit) return;
  if (TStringList* list = unit->GetSeznamOddeleni())
    for (int i = 0; i < list->Count(); ++i) Items().Add((*list)[i]);
  if (Items().Count() > 0) SetItemIndex(0);
}

void TComboBoxMujOdd::Change() {
  TForm* window = GetParentForm(this);
  if (window) window->SetEnabled(false);
  TComboBox::Change();
  TLesniCelek* unit = LesniCelek();
  if (!unit) {
    // Needed only here: with a unit, SwitchDivision enables the window again.
    if (window) window->SetEnabled(true);
    return;
  }
  auto* old = dynamic_cast<TOddeleni*>(unit->GetLHC()->GetOddeleniMN()->GetAktualniPrvek());
  // Puts the box back on the old division after a failed switch. Reading old is valid only then,
  // because a successful switch has freed it.
  if (!SwitchDivision(window, unit, Text(), AskOnSwitch) && old)
    SetItemIndex(FindStringExact(DivisionListText(std::to_string(old->ODD))));
}

void TComboBoxMujOdd::Repaint() {
  if (LesniCelek()) return;
  TComboBox::Repaint();
}

// ---------------------------------------------------------------------------
// The division switch

bool AskSaveDivision(TLesniCelek* unit, bool* stay) {
  // The result is true if the division was saved or had nothing to save. stay becomes true only
  // when a save was tried and did not succeed; a user who answers no gets false for both, and the
  // switch goes on without the changes.
  if (stay) *stay = false;
  if (UkladaniSettings().UkladatNaDiskPo == "JenTlacit") return false;
  auto* division = dynamic_cast<TOddeleni*>(unit->GetLHC()->GetOddeleniMN()->GetAktualniPrvek());
  if (!division || (!division->GetBylEditovanNeboNoveVytvorenRekurz() && !division->GetMaSmazanyRekurz())) return true;
  if (UkladaniSettings().PtatSeNaUkladani) {
    TQuestionRequest question;
    question.Caption = "Dotaz na uložení.";
    question.Lines[0] = "V oddělení " + std::to_string(division->ODD) + " byly provedeny změny .";
    question.Lines[1] = "Mají se změny uložit ?";
    question.YesFocused = true;
    TQuestionAnswer answer = AskQuestionWindow(question);
    if (answer != TQuestionAnswer::Yes && answer != TQuestionAnswer::YesToAll) return false;
  }
  // Runs before the save, so that the state taken from the colours is saved too;
  // SetColoursFromZpZad is its counterpart after loading.
  division->SetZpZadFromColours();
  const TDivisionSave saved = unit->SaveOddeleni(*division);
  if (saved) return true;
  // A save the user declined needs no message.
  if (!saved.WasDeclined()) rtl::ShowMessage("Nepodařilo se uložit stávající oddělení.");
  if (stay) *stay = true;
  return false;
}

bool SwitchDivision(TWinControl* window, TLesniCelek* unit, const std::string& divisionText, bool ask) {
  // The window is enabled again on every way out, a failure included.
  struct EnableAgain {
    TWinControl* window;
    ~EnableAgain() {
      if (!window) return;
      window->SetEnabled(true);
      window->Repaint();
    }
  } enableAgain{window};
  if (window) window->SetEnabled(false);
  Application().ProcessMessages();
  TLesniMnozina* set = unit->GetLHC()->GetOddeleniMN();
  auto* old = dynamic_cast<TOddeleni*>(set->GetAktualniPrvek());
  const bool keepOne = set->NechavatJenJedenPrvek;
  // Switched off while the old and the new division are in the set together; every way out puts
  // the caller's setting back.
  set->NechavatJenJedenPrvek = false;
  TOddeleni* loaded = nullptr;
  try {
    loaded = unit->LoadAndAddOddeleni(DigitsToInt(divisionText));
  } catch (...) {
    set->NechavatJenJedenPrvek = keepOne;
    set->SetAktualniPrvek(old);
    throw;
  }
  // Loading may have moved the current element, and AskSaveDivision saves whichever is current, so
  // it must be the old one.
  set->SetAktualniPrvek(old);
  Application().ProcessMessages();
  if (!loaded) {
    // A division refused at reading has been told why; only one not in the
    // tables is said not to exist.
    if (!unit->LastDivisionRefused()) rtl::ShowMessage("Vybrané oddělení neexistuje.");
    set->NechavatJenJedenPrvek = keepOne;
    return false;
  }
  bool conflict = false;
  loaded->SetColoursFromZpZad(conflict);
  // Colouring a division just read is no change of the user's.
  loaded->ClearEditedDeep();
  if (conflict) rtl::ShowMessage("Konflikt v barvách");
  Application().ProcessMessages();
  if (ask) {
    bool stay = false;
    // The result is not needed: only stay can stop the switch.
    AskSaveDivision(unit, &stay);
    if (stay) {
      // The old division keeps its changes and stays; the loaded one goes.
      set->FreeElement(loaded);
      set->SetAktualniPrvek(old);
      set->NechavatJenJedenPrvek = keepOne;
      return false;
    }
  }
  set->SetAktualniPrvek(loaded);
  set->NechavatJenJedenPrvek = keepOne;
  // Freed last, once it is no longer current. If loading returned the same object, it must not be
  // freed.
  if (old && old != loaded) set->FreeElement(old);
  Application().ProcessMessages();
  return true;
}

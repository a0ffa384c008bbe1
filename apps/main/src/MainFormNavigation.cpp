// The main window's moves through the plan (the level combo boxes and
// PageUp/PageDown with Shift, Ctrl and Alt), the saves on the way by the
// save granularity, and the save button.
#include <string>
#include <vector>

#include "MainFormPosition.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/StringList.h"
#include "rtl/System.h"
#include "silvarex/MainForm.h"
#include "ui/Grids.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"

namespace {

// The window disabled for a move, refreshed and enabled again on every way out.
struct TMoveGuard {
  // Borrowed, so the form must outlive the guard. The guard belongs in a block of its own: what
  // follows the block runs with the display refreshed and the window enabled.
  TMainForm* form;
  explicit TMoveGuard(TMainForm* f) : form(f) { form->SetEnabled(false); }
  ~TMoveGuard() {
    // The refresh comes before enabling, so the user cannot type into fields still bound to the
    // position that was left.
    form->RefreshDisplay();
    form->SetEnabled(true);
  }
};

// Finds the element by pointer and returns the one `step` places away. The result is null for a
// missing set, an element not in it (also when there is no current one), a target past either end,
// or another type. With three elements, index 2 and step 1 give 3, hence null. Callers take null
// as the sign to go one level up.
template <class T>
T* Neighbour(TLesniMnozina* set, TElement* element, int step) {
  if (!set) return nullptr;
  std::vector<TElement*> v = set->Prvky();
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == element) {
      // Signed arithmetic lets index 0 with step -1 become -1, which the range check rejects;
      // size_t would wrap to a huge value.
      long j = static_cast<long>(i) + step;
      return j >= 0 && j < static_cast<long>(v.size()) ? dynamic_cast<T*>(v[j]) : nullptr;
    }
  return nullptr;
}

// A missing set and an empty one both give null, so callers need a single check.
template <class T>
T* FirstOf(TLesniMnozina* set) {
  std::vector<TElement*> v = set ? set->Prvky() : std::vector<TElement*>{};
  return v.empty() ? nullptr : dynamic_cast<T*>(v.front());
}

template <class T>
T* LastOf(TLesniMnozina* set) {
  std::vector<TElement*> v = set ? set->Prvky() : std::vector<TElement*>{};
  return v.empty() ? nullptr : dynamic_cast<T*>(v.back());
}

// Only the element's own set learns of the choice. The levels above keep their current elements,
// so the element counts as the current position only if its parents are current too.
void MakeCurrent(TElement* element) {
  auto* e = dynamic_cast<TObecnyLesniPrvek*>(element);
  if (TLesniMnozina* set = e ? e->OwnerMnozina() : nullptr) set->SetAktualniPrvek(e);
}

}  // namespace

int TMainForm::LevelOf(TObject* combo) const {
  // The null test keeps a missing sender from matching a combo box pointer that is itself null.
  // Level 0 means no level, for which LevelSet gives no set and ZmenaUrovne does nothing.
  if (combo && combo == CobMunDIL) return 1;
  if (combo && combo == CobMunPOR) return 2;
  if (combo && combo == CobMunPSK) return 3;
  return 0;
}

TComboBoxMujName* TMainForm::LevelCombo(int level) const {
  return level == 1 ? CobMunDIL : level == 2 ? CobMunPOR : level == 3 ? CobMunPSK : nullptr;
}

void TMainForm::LevelChange(TObject* sender) {
  if (auto* combo = dynamic_cast<TComboBox*>(sender)) ZmenaUrovne(LevelOf(sender), combo->Text());
}

// The set of a level under the current position.
static TLesniMnozina* LevelSet(const TPozice& p, int level) {
  if (level == 1) return p.odd ? p.odd->GetDilecMN() : nullptr;
  if (level == 2) return p.dil ? p.dil->GetPorostMN() : nullptr;
  if (level == 3) return p.por ? p.por->GetPorostniSkupinaMN() : nullptr;
  return nullptr;
}

// Completes the chosen element, then decides by the save granularity whether leaving the old one
// calls for a save. With granularity 2, a change at level 1 or 2 goes on to the save question,
// while one at level 3 ends here. Granularity 0 or above 3 never asks at these levels.
void TMainForm::ZmenaUrovne(int level, const std::string& designation) {
  TPozice p = CurrentPosition(LesniCelek);
  TLesniMnozina* set = LevelSet(p, level);
  if (!p.odd || !set) return;
  if (level == 3 && set->GetPocetPrvku() == 0) return;
  // A designation not found in the set gives null, which CompleteElement ignores.
  CompleteElement(LesniCelek, ElementByListedName(set, designation));
  const int granularity = Settings.Granularity();
  if (granularity < level || granularity > 3) return;
  bool stay = false;
  if (AskSaveDivision(LesniCelek, &stay)) {
    // The position is read anew after the save instead of trusting the pointers in p.
    if (TOddeleni* odd = CurrentPosition(LesniCelek).odd) odd->ClearEditedDeep();
    return;
  }
  // A save failed or declined keeps the division with its changes for the next save.
  if (stay) return;
  ReloadDivisionAt(level, designation);
}

// Loads the division again and walks down to the level that was changed. Levels above it are found
// by their old names, the changed level by `designation`: for level 2, the compartment by dilName
// and the stand by the new designation. The caller must have a current division, as p.odd is used
// unchecked.
void TMainForm::ReloadDivisionAt(int level, const std::string& designation) {
  TPozice p = CurrentPosition(LesniCelek);
  // Names are copied before the switch because the elements p points to may not survive the
  // reload.
  const std::string dilName = ListedName(p.dil), porName = ListedName(p.por);
  {
    TMoveGuard guard(this);
    if (!SwitchDivision(this, LesniCelek, std::to_string(p.odd->ODD), false)) return;
    p = CurrentPosition(LesniCelek);
    if (!p.odd) return;
    // Looks up, completes and makes current, in that order; a null result ends the descent, as
    // there is no parent to search further.
    auto select = [this](TLesniMnozina* set, const std::string& name) -> TElement* {
      TElement* e = ElementByListedName(set, name);
      if (!e) return nullptr;
      CompleteElement(LesniCelek, e);
      MakeCurrent(e);
      return e;
    };
    TElement* dil = select(p.odd->GetDilecMN(), level == 1 ? designation : dilName);
    if (level == 1 || !dil) return;
    TElement* por = select(static_cast<TDilec*>(dil)->GetPorostMN(), level == 2 ? designation : porName);
    if (level == 2 || !por) return;
    TLesniMnozina* groups = static_cast<TPorost*>(por)->GetPorostniSkupinaMN();
    // Group designations are compared without spaces on both sides, so a difference in padding
    // alone does not prevent a match.
    std::string wanted = NormalizePsk(designation);
    for (TElement* e : groups->Prvky())
      if (auto* g = dynamic_cast<TPorostniSkupina*>(e); g && RemoveSpaces(ListedName(g)) == RemoveSpaces(wanted)) {
        CompleteElement(LesniCelek, g);
        MakeCurrent(g);
      }
  }
  SyncDivisionCombo();
}

void TMainForm::SyncDivisionCombo() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!CobODD || !p.odd) return;
  // The unit is set only when it differs, so a plain change of division just moves the selection.
  if (CobODD->LesniCelek() != LesniCelek) CobODD->SetForestUnit(LesniCelek);
  CobODD->SetItemIndex(CobODD->FindStringExact(DivisionListText(std::to_string(p.odd->ODD))));
}

// Sets the level's combo box to the element and runs its change as the
// user's pick would (a save or a reload may happen there), then makes the
// element of that designation current in the position as it is afterwards
// and completes it; that element.
TElement* TMainForm::PickLevel(int level, TElement* element) {
  TComboBoxMujName* combo = LevelCombo(level);
  auto* e = dynamic_cast<TObecnyLesniPrvek*>(element);
  if (!combo || !e) return nullptr;
  // The name is kept as text because Change() may reload the division and leave `element` pointing
  // into the old tree. After it, only the name is used to find the element again.
  const std::string name = ListedName(e);
  // The combo box must list the element's own set before the name is looked up in it.
  combo->SetObLesMN(e->OwnerMnozina());
  combo->SetItemIndex(combo->FindStringExact(name));
  combo->Change();
  TElement* chosen = ElementByListedName(LevelSet(CurrentPosition(LesniCelek), level), name);
  if (chosen) {
    MakeCurrent(chosen);
    CompleteElement(LesniCelek, chosen);
  }
  return chosen;
}

// ---- key navigation

void TMainForm::KeyDown(uint16_t& key, TShiftState shift) {
  if ((key != VK_PRIOR && key != VK_NEXT) || !LesniCelek) {
    TForm::KeyDown(key, shift);
    return;
  }
  const bool down = key == VK_NEXT;
  // Zero marks the key as handled, so the direction has to be read beforehand.
  key = 0;
  Application().ProcessMessages();
  // The focused field's exit handling writes the typed value into the plan,
  // or refuses it and tells.
  if (TWinControl* focused = ActiveControl(); IsDataField(focused)) {
    // Taking the focus away runs the exit handling of a visible window; a window not showing needs
    // the direct call. Either way it happens before the guard disables the form and before the
    // position moves.
    if (Showing()) SetActiveControl(nullptr);
    else focused->DoExit();
  }
  {
    TMoveGuard guard(this);
    // With several modifiers held, Shift wins over Ctrl and Ctrl over Alt; no modifier moves by
    // storey.
    if (shift & ssShift) down ? DalsiPorost() : PredchoziPorost();
    else if (shift & ssCtrl) down ? DalsiDilec() : PredchoziDilec();
    else if (shift & ssAlt) down ? DalsiOddeleni() : PredchoziOddeleni();
    else down ? DalsiEtaz() : PredchoziEtaz();
  }
  SyncDivisionCombo();
}

// Tries the next storey of the group, then the first storey of the next group, then the next
// stand. A stand without a current group goes straight to the next stand. Groups within a stand
// are changed through PickLevel, so the save by granularity applies to them.
void TMainForm::DalsiEtaz() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.por) return;
  if (p.psk) {
    if (TEtaz* next = Neighbour<TEtaz>(p.psk->GetEtazMN(), p.etaz, 1)) {
      MakeCurrent(next);
      return;
    }
    if (auto* next = Neighbour<TPorostniSkupina>(p.por->GetPorostniSkupinaMN(), p.psk, 1)) {
      if (auto* group = dynamic_cast<TPorostniSkupina*>(PickLevel(3, next)))
        if (TEtaz* first = FirstOf<TEtaz>(group->GetEtazMN())) MakeCurrent(first);
      return;
    }
  }
  DalsiPorost();
  // DalsiPorost can cross into another compartment or division, so the earlier pointers are not
  // used again.
  p = CurrentPosition(LesniCelek);
  if (auto* group = p.por ? FirstOf<TPorostniSkupina>(p.por->GetPorostniSkupinaMN()) : nullptr) {
    MakeCurrent(group);
    if (TEtaz* first = FirstOf<TEtaz>(group->GetEtazMN())) MakeCurrent(first);
  }
}

// The last stand group of the current stand made current through its combo
// box, with its last storey.
void TMainForm::LastGroupOfStand() {
  TPozice p = CurrentPosition(LesniCelek);
  auto* last = p.por ? LastOf<TPorostniSkupina>(p.por->GetPorostniSkupinaMN()) : nullptr;
  if (!last) return;
  RefreshDisplay();
  if (auto* group = dynamic_cast<TPorostniSkupina*>(PickLevel(3, last)))
    if (TEtaz* storey = LastOf<TEtaz>(group->GetEtazMN())) MakeCurrent(storey);
}

// Mirror of DalsiEtaz: entering a group or stand backwards lands on its last storey, so paging
// down and up passes the same storeys in reverse.
void TMainForm::PredchoziEtaz() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.por) return;
  if (!p.psk) {
    PredchoziPorost();
    LastGroupOfStand();
    return;
  }
  if (TEtaz* previous = Neighbour<TEtaz>(p.psk->GetEtazMN(), p.etaz, -1)) {
    MakeCurrent(previous);
    return;
  }
  if (auto* previous = Neighbour<TPorostniSkupina>(p.por->GetPorostniSkupinaMN(), p.psk, -1)) {
    if (auto* group = dynamic_cast<TPorostniSkupina*>(PickLevel(3, previous)))
      if (TEtaz* storey = LastOf<TEtaz>(group->GetEtazMN())) MakeCurrent(storey);
    return;
  }
  PredchoziPorost();
  LastGroupOfStand();
}

// Inside the compartment the move goes through PickLevel. Past its last stand the next compartment
// is entered first, and its first stand is then made current directly, without another run of the
// combo box change.
void TMainForm::DalsiPorost() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.dil) return;
  auto* next = Neighbour<TPorost>(p.dil->GetPorostMN(), p.por, 1);
  if (!next) {
    DalsiDilec();
    p = CurrentPosition(LesniCelek);
    if (auto* first = p.dil ? FirstOf<TPorost>(p.dil->GetPorostMN()) : nullptr) {
      MakeCurrent(first);
      CompleteElement(LesniCelek, first);
    }
    return;
  }
  PickLevel(2, next);
}

void TMainForm::PredchoziPorost() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.dil) return;
  auto* previous = Neighbour<TPorost>(p.dil->GetPorostMN(), p.por, -1);
  // A missing predecessor moves to the previous compartment and continues from its last stand,
  // which also goes through PickLevel.
  if (!previous) {
    PredchoziDilec();
    RefreshDisplay();
    p = CurrentPosition(LesniCelek);
    auto* last = p.dil ? LastOf<TPorost>(p.dil->GetPorostMN()) : nullptr;
    if (!last) return;
    previous = last;
  }
  PickLevel(2, previous);
}

void TMainForm::DalsiDilec() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.odd) return;
  auto* next = Neighbour<TDilec>(p.odd->GetDilecMN(), p.dil, 1);
  if (!next) {
    DalsiOddeleni();
    p = CurrentPosition(LesniCelek);
    if (auto* first = p.odd ? FirstOf<TDilec>(p.odd->GetDilecMN()) : nullptr) {
      MakeCurrent(first);
      CompleteElement(LesniCelek, first);
    }
    return;
  }
  PickLevel(1, next);
}

void TMainForm::PredchoziDilec() {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.odd) return;
  auto* previous = Neighbour<TDilec>(p.odd->GetDilecMN(), p.dil, -1);
  if (!previous) {
    PredchoziOddeleni();
    RefreshDisplay();
    p = CurrentPosition(LesniCelek);
    auto* last = p.odd ? LastOf<TDilec>(p.odd->GetDilecMN()) : nullptr;
    if (!last) return;
    previous = last;
  }
  PickLevel(1, previous);
}

void TMainForm::DalsiOddeleni() { SousedniOddeleni(1); }
void TMainForm::PredchoziOddeleni() { SousedniOddeleni(-1); }

// Saves if wanted, then switches to the division `step` places away in the unit's list. A no to
// the question goes on without saving; a failed or declined save ends the move.
void TMainForm::SousedniOddeleni(int step) {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.odd) return;
  const std::string number = std::to_string(p.odd->ODD);
  if (HasChanges(p.odd) && AskSaveQuestion(number)) {
    // A division that could not be saved, or whose save the user declined,
    // stays shown with its changes.
    const TDivisionSave saved = SaveDivision(LesniCelek, p.odd);
    if (!saved) {
      if (!saved.WasDeclined()) rtl::ShowMessage("Přidané oddělení nelze uložit");
      return;
    }
    p.odd->ClearEditedDeep();
  }
  TStringList* list = LesniCelek->GetSeznamOddeleni();
  int index = list ? list->IndexOf(DivisionListText(number)) : -1;
  int target = index + step;
  // An index of -1 needs its own test: with step 1 it would give target 0 and jump to the first
  // division. At the last of five entries, 4 + 1 equals the count and the end is announced.
  if (!list || index < 0 || target < 0 || target >= list->Count()) {
    rtl::Beep();
    rtl::ShowMessage(step > 0 ? " Konec seznamu oddělení." : " Zacatek seznamu oddělení.");
    return;
  }
  SwitchDivision(this, LesniCelek, (*list)[target], false);
}

// ---- the save button

void TMainForm::UlozOddeleniClick(TObject*) {
  TPozice p = CurrentPosition(LesniCelek);
  if (!p.odd) return;
  // The button saves without asking and without checking for changes. A declined save gets no
  // message, as the user made that choice.
  const TDivisionSave saved = SaveDivision(LesniCelek, p.odd);
  if (saved) {
    p.odd->ClearEditedDeep();
    rtl::ShowMessage("Oddělení uloženo.");
  } else if (!saved.WasDeclined()) {
    rtl::ShowMessage("Chyba v uložení.");
  }
}

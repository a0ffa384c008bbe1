#pragma once
// Small pieces the main window's dialogs share: an event handler put aside
// while a rule runs, the shown position of the loaded division (no level is
// created by showing it), and the common question window.
#include <string>
#include <utility>

#include "CurrentElement.h"
#include "forest/PlanHierarchy.h"
#include "unit/DotazF1.h"
#include "unit/LesniCelek.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/StringGridMujJednoPole.h"

// Puts a handler aside for the life of the object, so that a rule that
// changes its control does not run the same rule again.
template <class Slot>
class TPausedEvent {
 public:
  explicit TPausedEvent(Slot& slot) : slot_(slot), kept_(std::move(slot)) { slot_ = nullptr; }
  ~TPausedEvent() { slot_ = std::move(kept_); }
  TPausedEvent(const TPausedEvent&) = delete;
  TPausedEvent& operator=(const TPausedEvent&) = delete;

 private:
  Slot& slot_;
  Slot kept_;
};

// The current division (the first when none is current), compartment and
// stand of the unit; levels without an element are none.
struct TShownPosition {
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
};

inline TShownPosition ShownPosition(TLesniCelek* unit) {
  TShownPosition p;
  TLHC* lhc = unit ? unit->GetLHC() : nullptr;
  if (!lhc) return p;
  TOddeleniMN* divisions = lhc->GetOddeleniMN();
  p.odd = CurrentOf<TOddeleni>(divisions);
  if (!p.odd && divisions->GetPocetPrvku() > 0) p.odd = dynamic_cast<TOddeleni*>(divisions->Prvky().front());
  p.dil = p.odd ? CurrentOf<TDilec>(p.odd->GetDilecMN()) : nullptr;
  p.por = p.dil ? CurrentOf<TPorost>(p.dil->GetPorostMN()) : nullptr;
  for (TObecnyLesniPrvek* e : std::initializer_list<TObecnyLesniPrvek*>{p.odd, p.dil, p.por})
    if (e) e->EnsureVlastnosti();
  return p;
}

// A header field of a dialog showing `prop`, 19 pixels high; its label
// ("Lab" + the property) moves to the field's left edge.
inline TStringGridMujJednoPole* HeaderField(TForm& form, const char* name, const char* prop) {
  auto* field = &ControlByName<TStringGridMujJednoPole>(form, name);
  field->JmenoProperty = prop;
  field->SetMheight(19);
  field->SetMwidth(field->Width());
  ControlByName<TLabel>(form, std::string("Lab") + prop).SetLeft(field->Left());
  return field;
}

// Binds a single field to an element and shows its value.
inline void ShowFieldOf(TStringGridMujJednoPole* field, TObecnyLesniPrvek* element) {
  field->SetPrvek(element);
  field->Reload();
  field->Repaint();
}

// A text without any character but blanks.
inline bool JenMezery(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The common question window with its caption and three lines: mrYes or mrNo.
inline int AskDotaz(const std::string& caption, const std::string& line1, const std::string& line2 = "",
                    const std::string& line3 = "") {
  TdotazF1 dialog;
  dialog.SetCaption(caption);
  dialog.Label1->SetCaption(line1);
  dialog.Label2->SetCaption(line2);
  dialog.Label3->SetCaption(line3);
  return dialog.ShowModal();
}

/*
 * Finds the current element of every level by walking down from the LHC header, each level looked
 * up only under the current element of the one above. The navigation reads this position, finds
 * elements by their listed names and has header-only ones completed before use. Nothing is cached
 * between calls, so a position must be taken again after a reload.
 */
#include "MainFormPosition.h"

#include "CurrentElement.h"
#include "framework/QuestionWindow.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "unit/LesniCelek.h"

TPozice CurrentPosition(TLesniCelek* unit) {
  TPozice p;
  if (!unit) return p;
  p.odd = CurrentOf<TOddeleni>(unit->GetLHC()->GetOddeleniMN());
  p.dil = p.odd ? CurrentOf<TDilec>(p.odd->GetDilecMN()) : nullptr;
  p.por = p.dil ? CurrentOf<TPorost>(p.dil->GetPorostMN()) : nullptr;
  p.psk = p.por ? CurrentOf<TPorostniSkupina>(p.por->GetPorostniSkupinaMN()) : nullptr;
  p.etaz = p.psk ? CurrentOf<TEtaz>(p.psk->GetEtazMN()) : nullptr;
  return p;
}

void CompleteElement(TLesniCelek* unit, TElement* element) {
  auto* e = dynamic_cast<TLesniPrvek*>(element);
  // An element already read in full is left alone, which makes repeated calls harmless; without
  // the 1998 tables there is nothing to read from.
  if (!unit || !e || e->JeNactenCely || !unit->HasOvr98()) return;
  TOvr98& ovr = *unit->GetOvr98();
  if (auto* dil = dynamic_cast<TDilec*>(e)) DoplnDilec_DB98(dil, ovr, unit->BezBarev);
  else if (auto* por = dynamic_cast<TPorost*>(e)) DoplnPorost_DB98(por, ovr, unit->BezBarev);
  else if (auto* psk = dynamic_cast<TPorostniSkupina*>(e)) DoplnPorostniSkupinu_DB98(psk, ovr, unit->BezBarev);
}

std::string ListedName(TElement* element) {
  if (!element) return {};
  auto* forest = dynamic_cast<TObecnyLesniPrvek*>(element);
  TLesniMnozina* set = forest ? forest->OwnerMnozina() : nullptr;
  // One character after the prefix is cut as well: a prefix of 3 and a name of 6 characters leave
  // the last 2. A name no longer than the cut gives an empty text.
  const size_t cut = (set ? set->PredponaName.size() : 0) + 1;
  std::string name = element->GetName();
  return name.size() > cut ? name.substr(cut) : std::string();
}

TElement* ElementByListedName(TLesniMnozina* set, const std::string& name) {
  if (!set) return nullptr;
  for (TElement* e : set->Prvky())
    if (ListedName(e) == name) return e;
  return nullptr;
}

bool HasChanges(TOddeleni* division) {
  return division && (division->GetBylEditovanNeboNoveVytvorenRekurz() || division->GetMaSmazanyRekurz());
}

bool AskSaveQuestion(const std::string& number) {
  TQuestionRequest question;
  question.Caption = "Dotaz na uložení.";
  question.Lines[0] = "V oddělení " + number + " byly provedeny změny .";
  question.Lines[1] = "Mají se změny uložit ?";
  question.YesFocused = true;
  TQuestionAnswer answer = AskQuestionWindow(question);
  return answer == TQuestionAnswer::Yes || answer == TQuestionAnswer::YesToAll;
}

TDivisionSave SaveDivision(TLesniCelek* unit, TOddeleni* division) {
  if (!unit || !division) return TDivisionSave::Failed;
  // Must precede the save, which would otherwise store the entry modes as they were before the
  // colours were read.
  division->SetZpZadFromColours();
  return unit->SaveOddeleni(*division);
}

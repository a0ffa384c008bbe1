#pragma once
// The current position of the main window in the loaded division, and the
// small steps the navigation and the element commands share: completing an
// element read only as a header, a set element's designation as its name
// combo box lists it, and the save of the current division.
#include <string>

#include "forest/PlanHierarchy.h"
#include "forest/PlanPosition.h"
#include "unit/LesniCelek.h"


// The current element of each level (none below a missing one).
TPozice CurrentPosition(TLesniCelek* unit);

// Reads the lower levels of an element the 1998 tables gave only as a header.
void CompleteElement(TLesniCelek* unit, TElement* element);

// The element's designation as its set's name combo box lists it (the name
// without the set's prefix).
std::string ListedName(TElement* element);

// The element of the set whose listed name is `name`; none when absent.
TElement* ElementByListedName(TLesniMnozina* set, const std::string& name);

// The division has edited, new or deleted elements.
bool HasChanges(TOddeleni* division);

// The question "V oddělení N byly provedeny změny ." / "Mají se změny uložit ?"
// (caption "Dotaz na uložení.", focus on "Ano"); true for yes.
bool AskSaveQuestion(const std::string& number);

// Entry modes from the cell colours, then the save: saved, failed (told) or
// declined by the user (another session's save of the division kept).
TDivisionSave SaveDivision(TLesniCelek* unit, TOddeleni* division);

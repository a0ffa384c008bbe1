#pragma once
// What Moventa's import and conversion routines share: progress lines into
// the forest-unit object's box and the data modules they put into it.
#include <string>

class TLesniCelek;
class TOvr;
class TOvr98;

namespace moventa {

// A progress line into the unit's box (painted, with the window's events
// taken, at most every 20 ms).
void Progress(TLesniCelek& unit, const std::string& text);
// The 1997 layout's data module of the unit (created on first use); raises
// when the program installed no data-store module.
TOvr& Ovr97Of(TLesniCelek& unit);
// A new 1998 module that asks for a new target directory (the source switch
// cleared unless `keepSource`), loading kind "Silvarex98-Paradox", made the
// unit's module.
TOvr98& NewTarget98(TLesniCelek& unit, bool keepSource = false);

// A table file chosen in the file-search window (caption, mask), starting in
// the folder of the file that Rdz.ini [DATABASE] `key` remembers; "" when
// cancelled. The mask "P0110.DBF" gives that file of the chosen folder.
std::string ChooseTableFile(const std::string& caption, const std::string& mask, const std::string& key);

// The management-set tables of the unit's management-set folder, when it
// holds them (HsPhs.QAV).
void LoadSetsWhenPresent(TLesniCelek& unit);

}  // namespace moventa

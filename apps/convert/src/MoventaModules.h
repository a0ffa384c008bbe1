#pragma once
// What Moventa's import and conversion routines share: progress lines into
// the forest-unit object's box and the data modules they put into it.
#include <string>
#include <vector>

#include "store/Ovr98.h"

namespace db {
class TTable;
}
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

// The result of the routine the window runs: a routine that was refused or
// whose save failed (the user told) says so, and the window shows no closing
// line. The window takes the result after each routine.
void RoutineFailed();
bool TakeRoutineFailed();

// A target that is kept (not emptied) and already holds a division the
// source brings is refused before anything is written, with one message
// naming those divisions: false then.
bool NoDivisionHeldTwice(const std::vector<int>& held, const std::vector<int>& incoming);

// The division numbers a table of divisions (ODDELENI) holds.
std::vector<int> DivisionNumbers(db::TTable& divisions);

// A 1998 target of a routine made ready before the routine's save starts:
// the emptying question when `emptying` (Keep without it), then the
// structure changes (UpgradeTables when it is to be emptied, the columns a
// division save writes). End: "ukončit" was answered, the routine ends.
TOvr98::TEmptyAnswer PrepareTarget98(TOvr98& target, bool emptying);

// The refusal of a target that is the source directory itself.
void RefuseOwnSource();

// A table file chosen in the file-search window (caption, mask), starting in
// the folder of the file that Rdz.ini [DATABASE] `key` remembers; "" when
// cancelled (the routine ends as not carried out). The mask "P0110.DBF"
// gives that file of the chosen folder.
std::string ChooseTableFile(const std::string& caption, const std::string& mask, const std::string& key);

// The management-set tables of the unit's management-set folder, when it
// holds them (HsPhs.QAV).
void LoadSetsWhenPresent(TLesniCelek& unit);

}  // namespace moventa

#pragma once
// Small lookups on the plan tree for the readers of tables and fixed
// records, the conversion and the checking programs: which hierarchy levels
// a table row feeds, the stand group another group's "take::" list names,
// the first area element of a stand, and the print choices of list items.
// The deep copies and the class-bound lookups are static members of the
// plan classes (PlanHierarchy.h).
#include <cstdint>
#include <string>

class TPorost;
class TPorostMN;
class TPorostniSkupina;
class TLesniPlosnyPrvek;

// Levels: 0 division, 1 compartment, 2 stand, 3 to 9 the levels below,
// 10 other land, 11 other area, 12 unstocked land. A table of level
// tableLevel carries data of the higher level `level`.
bool LevelContains(int32_t level, int32_t tableLevel);
// level equals tableLevel, or the table carries data of that level.
bool LevelIncludedIn(int32_t level, int32_t tableLevel);

// The stand group of the stands whose "take::" list names the designation;
// of several the last one found, and unique false; nullptr for none.
TPorostniSkupina* NajdiSkupinuDleTake(TPorostMN* stands, const std::string& designation, bool& unique, bool& error);

// The first stand group; else the first unstocked land, other land, other
// area; nullptr when the stand has none.
TLesniPlosnyPrvek* PrvniPlosnyPrvekPorostu(TPorost* stand);

// Print choices of list items: "tisknout" 0, "netisknout" 1, anything else
// 2 ("podle dat"). A code other than 0 to 2 leaves the text unchanged.
int32_t StrToTiskVolba(const std::string& text);
void TiskVolbaToStr(int32_t code, std::string& text);

#pragma once
// The correction passes of Moventa, the switches of the correction dialog
// that choose their steps, and the two area passes that fill a unit from the
// GIS area tables P0110.DBF and P0135.DBF.
#include <string>
#include <vector>

class TLesniCelek;
class TMemo;

// ---- The switches: one boolean per check box of the correction dialog,
// false when the program starts, kept for the whole run.

// The names in the order of the dialog's boxes (the 78 step switches, then
// Ch_UlOdkor).
const std::vector<std::string>& CorrectionSwitchNames();
// The switch of that name; false for a name that is no switch.
bool CorrectionSwitch(const std::string& name);
// Sets a switch; Ch_UlOdkor also sets the 1998 writer's switch that stores
// under-bark volumes, for every later store of the run.
void SetCorrectionSwitch(const std::string& name, bool value);
// Every switch false again (the state at program start).
void ResetCorrectionSwitches();

// ---- The two correction passes. The memo is cleared first and receives one
// stock-balance line per division.
void RunCorrectionPass(TLesniCelek& unit, TMemo& memo);
void RunCorrectionPassP0110(TLesniCelek& unit, TMemo& memo);

// ---- The area passes: areas from P0110.DBF, felling shares from P0135.DBF.
void LoadAreasP0110(TLesniCelek& unit);
void LoadAreasP0135(TLesniCelek& unit);

// Whether the next division's area table is searched for with the user's help.
extern bool SearchP0110Switch;
extern bool SearchP0135Switch;

#pragma once
// Import of a directory of exchange-standard files (PP.FST, BZL.FST, JP.FST
// and, from the 1998 edition on, LHC.FST) into one target: the 1997 layout
// (kind 97), the 1998 layout (kind 98), the SQL database of the plan (kind 1)
// or the enterprise schema (kind 2). The three record streams are merged by
// division number and each division is stored as soon as its records are
// read, so one division is held at a time.
#include <string>

class TFOraDAZ;
class TFU_DTB_LES;
class TLesniCelek;

// The directory text that lets the user choose the directory.
inline constexpr const char* kChooseStandardDirectory = "Vyber si sam.";

// Each gives true when at least one division was stored.
bool ImportStandard97(int kind, TFU_DTB_LES* sqlForm, std::string directory, TLesniCelek& unit);
bool ImportStandard98(int kind, TFU_DTB_LES* sqlForm, std::string directory, TLesniCelek& unit);
bool ImportStandard2000(int kind, TFU_DTB_LES* sqlForm, TFOraDAZ* enterpriseForm, std::string directory,
                        TLesniCelek& unit);

// Binds ButPrenasec, ButISdo98, ButImp2000, ButzISdoUkvr, Button9 and
// ButIsDoIIdcDaz of the main window.
void BindImportStandardRoutines();

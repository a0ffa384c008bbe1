#pragma once
// Import of old plan files of 160-character fixed records (or the same fields
// as dBase tables), chosen together in one file dialog, into the 1997 layout,
// the 1998 layout (optionally merging stand groups by the GIS area table
// P0110) or the SQL database. One per-file routine serves all four drivers.
#include <string>
#include <vector>

class TFU_DTB_LES;
class TLesniCelek;
class TOvr;
class TOvr98;
class TStatusControl;

// The area-table word that searches P0110 with the user's help.
inline constexpr const char* kSearchAreaTable = "hledej_si_ho";

// The chosen files (folder + "\" + name in the order of the list). Empty, and
// the routine failed, when the dialog was cancelled, no file was chosen, or a
// chosen name stands for no file or for anything but a regular file (told).
// The folder goes back to Rdz.ini Stara_Veta_LHP.
std::vector<std::string> ChooseLhp160Files();

// One file into exactly one target (the others nullptr). `areaTable` is "",
// a table path or kSearchAreaTable; after a search it holds the table found
// ("" when none), so that the file's later divisions use it. A 1998 target
// is emptied and brought up to date by the caller, before its save. False
// when the file cannot be read (nothing is stored) or a division could not
// be stored (the file's later ones are not read).
bool ImportLhp160File(const std::string& file, std::string& areaTable, TOvr* ovr97, TStatusControl* progress,
                      bool firstFile, TFU_DTB_LES* sqlForm, TOvr98* ovr98);

void ImportLhp160ToIdc(TLesniCelek& unit);
void ImportLhp160To97(TLesniCelek& unit);
void ImportLhp160To98(TLesniCelek& unit);
void ImportLhp160To98Groups(TLesniCelek& unit);

// Binds ButStaraSILVAREX, ButLHP160SILVAREX98, ButzLHP160aEtaze and ButStaraUKVR.
void BindLhp160Routines();

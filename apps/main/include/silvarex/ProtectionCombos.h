#pragma once
// The nine code-list boxes of protected areas shared by the stand-categories
// editor and the editor of the separate protection tables: EVL, NPR, NPP, PO,
// CHKO, NP, PP and PR filled from the POPIS column of the program's code
// tables C_OCHR_<kind>.DB, SCHU from the management set's table of contract
// protected areas (SCHU_NAZEV shown, SCHU_KOD stored). Each box stands right
// of its label, at the label's top.
#include <string>
#include <vector>

#include "ui/FormTable.h"

class TComboBoxCiselnikProTabulku;
class TForm;
class TLabel;
class tciselnik;

struct TProtectionComboSpec {
  const char* Combo;  // CobEVLKat ...
  const char* Label;  // LabEVL ...
  const char* Caption;
  const char* Kind;   // the mark: EVL ...
  const char* File;   // the code table in the folder "ciselnik"; none for SCHU
};
const std::vector<TProtectionComboSpec>& ProtectionComboSpecs();

// The nine labels in three columns of three rows from (8, 8) on `parent`,
// under them the sort buttons ButAbec and ButDleCisla and the label LabCis.
std::vector<TControlRow> ProtectionComboRows(const char* parent);

// After BuildControls: creates the boxes on the labels' parent (label left +
// width + 3, height 19, 40 rows dropped down), fills them (the names shown,
// the codes of the same rows stored) and makes the sort buttons sort them.
// Returned in the order of ProtectionComboSpecs.
std::vector<TComboBoxCiselnikProTabulku*> BuildProtectionCombos(TForm& form, const std::string& cisSchuPath);

// Red bold text: the labels saying which tables are not in use.
void ShowAsWarning(TLabel* label);

// "Setřídit číselníky abecedně" / "dle čísla": the eight boxes other than
// SCHU sorted, `labCis` saying how.
void SortProtectionCombos(const std::vector<TComboBoxCiselnikProTabulku*>& combos, bool alphabetic, TLabel* labCis);

// The name of protected area `code` of `kind` (upper case, no blanks): POPIS
// of the code table of the kind (the zone table for NP_Z and CHKO_Z) by Kod,
// or the lookup's marker for a missing table or row; empty for other kinds.
std::string ProtectedAreaName(tciselnik* ciselnik, const std::string& kind, const std::string& code);

/*
 * Builds the row of code-list boxes for protected areas that two editors share, and finds an
 * area's name from its kind and code. A form first adds ProtectionComboRows to its controls, then
 * BuildProtectionCombos finds those labels by name and puts a filled box beside each. The sort
 * buttons reorder the loaded lists in memory through SortProtectionCombos. Target columns and data
 * set are left for the form to set on the returned boxes.
 */
#include "silvarex/ProtectionCombos.h"

#include <algorithm>

#include "codelists/CodeListLookups.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Colors.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"

// The order of the rows fixes the layout on the form and the order of the returned boxes. A null
// file name marks the list whose path the caller supplies.
const std::vector<TProtectionComboSpec>& ProtectionComboSpecs() {
  static const std::vector<TProtectionComboSpec> specs = {
      {"CobEVLKat", "LabEVL", "EVL:", "EVL", "C_OCHR_EVL.DB"},
      {"CobNPRKat", "LabNPR", "NPR:", "NPR", "C_OCHR_NPR.DB"},
      {"CobNPPKat", "LabNPP", "NPP:", "NPP", "C_OCHR_NPP.DB"},
      {"CobPOKat", "LabPO", "PO:", "PO", "C_OCHR_PO.DB"},
      {"CobCHKOKat", "LabCHKO", "CHKO:", "CHKO", "C_OCHR_CHKO.DB"},
      {"CobNPKat", "LabNP", "NP:", "NP", "C_OCHR_NP.DB"},
      {"CobPPKat", "LabPP", "PP:", "PP", "C_OCHR_PP.DB"},
      {"CobPRKat", "LabPR", "PR:", "PR", "C_OCHR_PR.DB"},
      {"CobSCHUKat", "LabSCHU", "SCHU:", "SCHU", nullptr},
  };
  return specs;
}

std::vector<TControlRow> ProtectionComboRows(const char* parent) {
  std::vector<TControlRow> rows;
  int i = 0;
  for (const TProtectionComboSpec& s : ProtectionComboSpecs()) {
    // Three labels go into a column before the next one starts: index 4 (CHKO) gets left 8 + 1 *
    // 300 = 308 and top 8 + 1 * 24 = 32.
    rows.push_back({&TLabel::StaticClass, s.Label, parent, 8 + (i / 3) * 300, 8 + (i % 3) * 24, 40, 16, s.Caption});
    ++i;
  }
  rows.push_back({&TButton::StaticClass, "ButAbec", parent, 8, 84, 200, 22, "Setřídit číselníky abecedně"});
  rows.push_back({&TButton::StaticClass, "ButDleCisla", parent, 212, 84, 200, 22, "Setřídit číselníky dle čísla"});
  rows.push_back({&TLabel::StaticClass, "LabCis", parent, 420, 88, 200, 16, ""});
  return rows;
}

std::vector<TComboBoxCiselnikProTabulku*> BuildProtectionCombos(TForm& form, const std::string& cisSchuPath) {
  std::vector<TComboBoxCiselnikProTabulku*> combos;
  for (const TProtectionComboSpec& s : ProtectionComboSpecs()) {
    TLabel& label = ControlByName<TLabel>(form, s.Label);
    auto* box = new TComboBoxCiselnikProTabulku(&form);
    box->SetName(s.Combo);
    box->SetParent(label.Parent());
    box->SetBounds(label.Left() + label.Width() + 3, label.Top(), 240, 19);
    box->SetDropDownCount(40);
    box->Znacka = s.Kind;
    // The names are shown and the code of the same row stored.
    box->SetZpPrevodu(3);
    if (s.File) box->NactiZTabulkyIJinySloupec(AppFolder() + "ciselnik\\" + s.File, "POPIS", "KOD");
    else box->NactiZTabulkyIJinySloupec(cisSchuPath, "SCHU_NAZEV", "SCHU_KOD");
    combos.push_back(box);
  }
  TLabel* labCis = &ControlByName<TLabel>(form, "LabCis");
  // The handlers copy the vector of pointers, as the local one is gone once this function returns.
  // The boxes themselves have the form as owner.
  ControlByName<TButton>(form, "ButAbec").OnClick = [combos, labCis](TObject*) {
    SortProtectionCombos(combos, true, labCis);
  };
  ControlByName<TButton>(form, "ButDleCisla").OnClick = [combos, labCis](TObject*) {
    SortProtectionCombos(combos, false, labCis);
  };
  return combos;
}

void ShowAsWarning(TLabel* label) {
  label->Font().SetColor(clRed);
  label->Font().SetStyle(fsBold);
}

void SortProtectionCombos(const std::vector<TComboBoxCiselnikProTabulku*>& combos, bool alphabetic, TLabel* labCis) {
  for (TComboBoxCiselnikProTabulku* box : combos) {
    // This list keeps the order in which it was loaded, whichever button is pressed.
    if (box->Znacka == "SCHU") continue;
    // Names and codes move together, so that a chosen name still stores its own code.
    struct Item {
      std::string text, code;
    };
    std::vector<Item> items;
    TStringList& codes = *box->Hodnoty();
    // Both lists are copied out before either is cleared, because codes refers to the box's live
    // list. A name without a matching code gets an empty one.
    for (int i = 0; i < box->Items().Count(); ++i)
      items.push_back({box->Items().Strings(i), i < codes.Count() ? codes[i] : std::string()});
    // Names are compared without diacritics and outer spaces, codes as numbers, so 9 comes before
    // 10. Equal keys keep their previous order.
    std::stable_sort(items.begin(), items.end(), [alphabetic](const Item& a, const Item& b) {
      if (alphabetic) return RemoveDiacritics(rtl::Trim(a.text)) < RemoveDiacritics(rtl::Trim(b.text));
      return StrToIntVal(a.code) < StrToIntVal(b.code);
    });
    box->Items().Clear();
    codes.Clear();
    for (const Item& item : items) {
      box->Items().Add(item.text);
      codes.Add(item.code);
    }
  }
  labCis->SetCaption(alphabetic ? "Číselníky tříděné abecedně" : "Číselníky tříděné dle čísla");
}

std::string ProtectedAreaName(tciselnik* ciselnik, const std::string& kind, const std::string& code) {
  static const std::pair<const char*, const char*> tables[] = {
      {"NP_Z", "tb_ZONA"}, {"CHKO_Z", "tb_ZONA"}, {"NP", "tb_NP"},   {"CHKO", "tb_CHKO"}, {"NPR", "tb_NPR"},
      {"PR", "tb_PR"},     {"NPP", "tb_NPP"},     {"PP", "tb_PP"},   {"EVL", "tb_EVL"},   {"PO", "tb_PO"},
  };
  // The kind must match exactly, so CHKO_Z finds the zone table and not the one for CHKO. A kind
  // missing here, such as SCHU, gives an empty name.
  for (const auto& [k, table] : tables) {
    if (kind != k) continue;
    std::string name;
    LookupTableValue(CodeListTable(ciselnik, table), "Kod", code, name, false, "POPIS");
    return name;
  }
  return {};
}

#pragma once
// Writes the values of a table (as a rule the GIS area table of a division)
// into the elements of one division of the plan. A settings file (P0110NAC.INI
// beside the program) names which table columns identify which plan element
// and which columns or constants go into which properties: four parallel
// sections of key=NAME=VALUE lines (selection items, selection conditions,
// filled items, fill sources) and [KopirovatSkupinyPodleTabulky]
// KopirovatSkupiny. Fill kinds: TAB_FIELD (the row's value), CONST (written by
// the reset), SUM (added to the property). The class also creates the
// compartments, stands and non-forest rows the table has and the plan lacks,
// and copies stand groups that the table names and a "také::" list lists.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Element.h"

namespace db {
class TDataSet;
}
class TOddeleni;
class TLesniMnozina;
class TLesniStringListElement;
class TStringListElement;

class TTabulkuDoOdd : public TOwnerEntity {
  SX_CLASS(TTabulkuDoOdd)
 public:
  TTabulkuDoOdd();
  ~TTabulkuDoOdd() override;

  // Set by the caller before use.
  db::TDataSet* TabHodnot = nullptr;  // the current row is the row being loaded
  TOddeleni* LOdd = nullptr;          // the division that receives the values
  std::string cestaNaIniFile;         // full path of the settings file
  std::string cestaNaTabulku;         // full path of the table file
  std::string PolozkyVyberuSection;
  std::string podminkypolozekVyberuSection;
  std::string plnenePolozkyVObjektechSection;
  std::string naplneniPolozekSection;

  db::TDataSet* GetTabHodnot() const { return TabHodnot; }
  void SetTabHodnot(db::TDataSet* table) { TabHodnot = table; }
  TOddeleni* GetLOdd() const { return LOdd; }
  void SetLOdd(TOddeleni* division) { LOdd = division; }

  // KopirovatSkupiny, then the five item lists.
  void ReadSettings();
  // Splits the fill sources into kinds and sources and checks the kinds.
  bool CheckFillSection();
  // Levels, properties, the pairing of the sections and TabHodnot's columns.
  bool CheckSelectionItems();
  // Creates missing compartments, stands and non-forest rows (Scope 0..2;
  // nothing at 3). TabHodnot must be a query; its statement is replaced.
  void CreateElementsFromTable(uint8_t Scope);
  // Mode 0 loads the current row, Mode 1 resets CONST and SUM items. Scope:
  // 0 the division, 1 compartment Dilec, 2 stand Dilec/Porost, 3 stand group
  // Dilec/Porost/Skupina.
  void ImportRow(uint8_t Mode, uint8_t Scope, const std::string& Skupina, const std::string& Porost,
                 const std::string& Dilec);
  // Every row of TabHodnot (Mode 0, Scope 0), then the "také::" marks removed.
  void ImportAllRows();

  bool Matches(uint8_t Mode, TElement* Element, const std::string& LevelName);
  void FillItems(uint8_t Mode, TElement* Element, const std::string& LevelName);
  // FillItems over explicit lists; Mode 2 writes the key items of a new
  // element (the selection items and conditions given as items and sources).
  void FillItemsFromLists(uint8_t Mode, TElement* Element, const std::string& LevelName, TStringListElement* items,
                          TStringListElement* sources, TStringListElement* kinds);
  TElement* FindLastMatching(TLesniMnozina* Set, const std::string& LevelName);
  // Level 12 unstocked land, 10 other land, 11 other areas.
  void FindOrCreateRowElements(int32_t Level);
  std::string KeyColumnsOfLevel(const std::string& LevelName);
  void StripAlsoMarks();

  bool KopirovatSkupiny = false;
  TStringListElement* SelectionItems() const;
  TStringListElement* SelectionConditions() const;
  TStringListElement* FilledItems() const;
  TStringListElement* FillSources() const;
  TStringListElement* FillKinds() const;

 private:
  struct TLine {
    std::string Property;
    std::string Column;
    std::string Kind;
  };
  // The lines of each level, made once the lists are final.
  void Prepare();
  std::unique_ptr<TLesniStringListElement> selection_, conditions_, filled_, sources_, kinds_;
  bool prepared_ = false;
  std::array<std::vector<TLine>, 11> keysOfLevel_, fillsOfLevel_;
};

// Equal after upper-casing (a to z) and removing every blank.
bool SameTextNoBlanks(const std::string& A, const std::string& B);
// IsLevel: LevelName names one of the eleven levels; HasProperty: the level's
// class has the published property Value.
void ClassifyImportItem(const std::string& Value, const std::string& LevelName, bool& IsLevel, bool& HasProperty);

void RegisterTabulkuDoOddClasses();

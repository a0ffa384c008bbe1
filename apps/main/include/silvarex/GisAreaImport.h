#pragma once
// "Načtení ploch": the areas of the current division loaded from the GIS area
// table P0110.DBF into the plan. The table is found (tLuvenaNacti), shown
// beside the plan in the check window "Kontrola načítaných ploch", the
// elements the plan lacks are created, the mapped items reset and loaded as
// P0110NAC.INI of the program folder says (TTabulkuDoOdd), and the loaded part
// of the plan is marked edited so that it is saved with the division.
#include <cstdint>
#include <memory>
#include <string>

#include "forest/ForestElement.h"
#include "ui/Forms.h"

namespace db {
class TDataSet;
}
class TGroupBox;
class TLesniCelek;
class TOddeleni;
class TPanel;
class TPorost;
class TStringGridMuj;

// One row of the check grid: a plan element or a table row the plan lacks.
class TSumNactP0110 : public TObecnyLesniPrvek {
  SX_CLASS(TSumNactP0110)
 public:
  int32_t LOdd = 0;  // -1 for a table row without the column ODDELENI
  std::string LDIL;
  std::string LPOR;
  std::string LPSK;          // the stand group, or the number of the land element
  std::string JeVSilvarexu;  // "ANO", or "NENI!!!" for a table row that matches no element
  int32_t PocetVP0110 = 0;   // the table rows counted for the entry
};

class TSumNactP0110Mn : public TLesniMnozina {
  SX_CLASS(TSumNactP0110Mn)
 public:
  TSumNactP0110Mn();
  // A new row at the end of the set.
  TSumNactP0110* Add(int32_t odd, const std::string& dil, const std::string& por, const std::string& psk,
                     const char* present, int32_t count);
};

// "Kontrola načítaných ploch": the plan's elements within the import level
// and how many rows of the area table fall on each.
class TFSP_KonNactiPl : public TForm {
  SX_CLASS(TFSP_KonNactiPl)
 public:
  explicit TFSP_KonNactiPl(TComponent* owner = nullptr);
  ~TFSP_KonNactiPl() override;

  // Set by the opener before the window is shown.
  db::TDataSet* Query = nullptr;  // the table rows
  TLesniCelek* LesniCelek = nullptr;
  TOddeleni* Oddeleni = nullptr;
  uint8_t Scope = 0;  // 0 division, 1 compartment, 2 stand, 3 stand group

  TPanel* Panel1 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TStringGridMuj* StGrmSumNact = nullptr;
  TSumNactP0110Mn* SumNact = nullptr;  // owned

  // The plan's entries by the import level, the rows of Query counted into
  // them, and the grid filled.
  void FillFromPlan();
  // Adds 1 to every entry a row of the query matches; a row that matches
  // none becomes an entry "NENI!!!". The query ends on its first row.
  void CountMapAreas(db::TDataSet* query);
  // The set shown again, then the window repainted.
  void Repaint() override;

 private:
  void AddStand(const std::string& dil, TPorost& stand);
};

// The folder dialog of the table search shows at once: false when the
// program starts and after an import whose table was found, true after a
// search the user gave up.
extern bool HledatP0110SDialogem;

// The import of the division's areas at the level Scope (0 the division, 1
// the current compartment, 2 the current stand, 3 the current stand group).
// False when it stopped before loading anything (its message shown).
bool ImportGisAreas(TLesniCelek* Celek, TOddeleni* Oddeleni, uint8_t Scope);

void RegisterGisAreaImportClasses();

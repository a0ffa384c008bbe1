#pragma once
// The management-set tables of a unit's code-list container, as the storey
// rules read them, and the named-property view of a forest unit on which
// their special conditions are tested.
//
// - `TLesTypPhsTable` (the container's LesTypPhs member): the column of a
//   forest type.
// - `TDrKtgPhsTable` (DrKtgPhs): the species-and-category rows and the flag
//   that chooses how categories and special statuses are matched.
// - `THospSoubPhsTable` (HospSoubPhs): the management-set numbers by row
//   number and forest-type column.
// The code-list library's sets implement these; the accessors below cast the
// container's members (nullptr when a member is missing or is no such table).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TElement;
class TLHC;
class TLesniPrvek;
class TOwnerEntity;

// Whether `item` is one of the ","-separated parts of `list`, blanks removed
// from the list (not from the item); case counts.
bool IsInCommaList(const std::string& list, const std::string& item);

// A row of the species-and-category table.
struct TDrKtgPhsFields {
  int32_t CisRadku = 0;  // the row number of the management-set table
  std::string Ktg_ZvlSt;  // items "cat/cat:status/status" separated by ","
  std::string KtgPhs, ZvlStPHS;  // "/"-separated categories and statuses
  std::string EVLphs, NPPphs, NPRphs;  // "/"-separated codes, "V" for any
  std::string POphs, CHKOphs, NPphs, PPphs, PRphs, SCHUphs;  // one code, "V" for any, empty for none
  std::string SpecPodminka;  // a condition tested on the unit's named-property view
  std::string ZkrDrev, DrevPodpur;  // ","-separated species, main and supporting

  // The category text is an item of Ktg_ZvlSt.
  bool HasKtgZvlSt(const std::string& kategorie) const { return IsInCommaList(Ktg_ZvlSt, kategorie); }
  // The species is in DrevPodpur (podpurna) or ZkrDrev.
  bool HasDrevina(const std::string& abbreviation, bool podpurna) const {
    return IsInCommaList(podpurna ? DrevPodpur : ZkrDrev, abbreviation);
  }
};

class TLesTypPhsTable {
 public:
  virtual ~TLesTypPhsTable() = default;
  // The column 0..35 of the forest type (tried again with its first two
  // characters); -1 when none.
  virtual int32_t FindLesTypColumn(const std::string& lt) = 0;
};

class TDrKtgPhsTable {
 public:
  virtual ~TDrKtgPhsTable() = default;
  // Categories and special statuses matched together by Ktg_ZvlSt.
  virtual bool GetKTGaZvlStDohromady() = 0;
  virtual int32_t RowCount() = 0;
  // Row 0 .. RowCount() - 1, in the set's order.
  virtual const TDrKtgPhsFields& Row(int32_t index) = 0;
};

class THospSoubPhsTable {
 public:
  virtual ~THospSoubPhsTable() = default;
  // The index of the last row numbered `number` (CisRad1); -1 when none.
  virtual int32_t IndexOfCisRad1(int32_t number) = 0;
  // The cell of row `index` and column 0..35 (SlHospSoub0 ..
  // SlHospSoub35), or the nearest non-empty cell to its left; cell 0 even
  // when empty.
  virtual std::string LastNonEmptyText(int32_t index, int32_t column) = 0;
};

TLesTypPhsTable* LesTypPhsTable(TOwnerEntity* ciselNerion);
TDrKtgPhsTable* DrKtgPhsTable(TOwnerEntity* ciselNerion);
THospSoubPhsTable* HospSoubPhsTable(TOwnerEntity* ciselNerion);

// The named-property view of a forest unit: an element whose published
// properties read the unit's current elements (the forest-unit library
// installs the factory). Without a factory there is no view, and a special
// condition never holds.
using TUnitViewFactory = std::function<std::unique_ptr<TElement>(TLHC& unit)>;
void SetUnitViewFactory(TUnitViewFactory factory);
std::unique_ptr<TElement> CreateUnitView(TLHC& unit);

// The row number (CisRadku) of the last species-and-category row whose
// Ktg_ZvlSt holds the category, whose species list (DrevPodpur when
// podpurna, else ZkrDrev) holds the species, and whose special condition
// holds on the view of the element's unit; -1 when none.
int32_t FindDrKtgPhsRow(TDrKtgPhsTable* set, TLesniPrvek* element, const std::string& category, bool podpurna,
                        const std::string& species);
// The management-set number for a forest type, a species (or planting) code
// and a category text from the three tables of a code-list container; 0
// with an error text (9999 for a number out of range). A missing table is
// shown as a message and gives 0.
int32_t HospSoubZRavlinTabulek(TOwnerEntity* ciselNerion, TLesniPrvek* element, const std::string& lt,
                               std::string& errorText, bool podpurna, const std::string& species,
                               const std::string& category);
// Whether the code-list container holds all three tables, so that a search
// by category shows no message about a missing one.
bool RavlinTablesComplete(TOwnerEntity* ciselNerion);

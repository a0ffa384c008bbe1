#pragma once
// What the forest elements need of the code lists.
//
// - `tciselnik`: the code-list object, found among an element's children or
//   owners, else the program-wide one that the programs' windows set up
//   before their work.
// - `TCodeListServices`: the one installed service through which the model
//   reaches what the code-list library provides: the tables of a code-list
//   object by their property names ("tb_ZVL_Stat", "tb_Katastry", "tb_KU6a"
//   ...), the members of a unit's code-list container ("CiselNerion") and
//   the species functions. The code-list library installs its implementation
//   at start-up; tests install a double. Without one installed every source
//   is missing: no table, no member, no species group.
// - The lookups over a table (`LookupTableValue`, `TableHasValue`) and the
//   category number (`KategorieCodeToInt`); they never throw for a miss.
#include <string>

#include "framework/Element.h"

namespace db {
class TDataSet;
}

// The base through which the elements find the code-list object. The code-list
// library derives the object with its tables from it; the class name
// "tciselnik" of the registry stands for that full class, so this base is
// named "tciselnikZaklad" and is not registered.
class tciselnik : public TOwnerEntity {
  SX_CLASS(tciselnik)
};

// The program-wide code-list object (nullptr until a program sets one).
tciselnik* ProgramCiselnik();
void SetProgramCiselnik(tciselnik* ciselnik);

// The members of a unit's code-list container that the forest model reads.
enum class TCiselNerionMember {
  EnterpriseDatabase,  // the enterprise database module (none when not connected)
  Katastry,            // TKodPopisMN: Kod, Popis
  Majetky,             // TmajetkyMN: MAJ_KOD_C, MAJ_DRUH_C, MAJ_NAZ_C
  OLH,                 // TOLHMN: KOD, JMENO, CIS_LIC
  OrgUr1,              // TOrgUrMN of level 1: KOD, POPIS
  OrgUr2,
  OrgUr3,
  CisSCHU,             // TCisSCHUMN: SCHU_KOD, SCHU_NAZEV
  VornaRSH,            // TVornaRSHMN: the park directive rows
  HospSoubory,         // the management-set list: CISLO_HS, NAZEV_HS, JdeDoSestavDTO, ...
  LesTypPhs,           // TLesTypPhsMN
  DrKtgPhs,            // TDrKtgPhsMN
  HospSoubPhs,         // THospSoubPhsMN
};

class TCodeListServices {
 public:
  virtual ~TCodeListServices() = default;

  // The table that the code-list object's property `name` opens, opened;
  // nullptr when it cannot be opened (every lookup in it then misses).
  virtual db::TDataSet* Table(tciselnik& ciselnik, const std::string& name);
  // A member of the code-list container; nullptr when it has none.
  virtual TElement* CiselNerionMember(TOwnerEntity& ciselNerion, TCiselNerionMember member);
  // The species is a conifer (species group below 4 or 12).
  virtual bool IsJehlicnaty(const std::string& abbreviation);

  // The ORP code of a cadastral territory, already increased by 200000;
  // 0 without a source.
  virtual void GetOrpOfKu(tciselnik& ciselnik, int32_t kuKod, int32_t& orp);
  // Forest type of a stand group from the forest-type table (tb_PLT_LT):
  // its PLT code, the PLT reduced to its group code, the target management
  // set (column CIHO). Empty / 0 without a source.
  virtual void FindPLT(const std::string& lt, const std::string& plo, const std::string& plo2, std::string& plt,
                       db::TDataSet* table);
  virtual void FindPLTReduced(const std::string& lt, const std::string& plo, const std::string& plo2,
                              std::string& plt, db::TDataSet* table);
  virtual int32_t FindCIHO(const std::string& lt, const std::string& plo, const std::string& plo2,
                           db::TDataSet* table);
  // A stand's categories, category texts and special statuses from the
  // stand-category table (Tb_PorKtg1), overlaps of its compartment, division
  // and unit included. Empty without a source.
  virtual void FindKategorieVcetnePrekryvu(const std::string& odd, const std::string& dil, const std::string& por,
                                           std::string& result, db::TDataSet* table);
  virtual void FindTextyZKategPor(const std::string& odd, const std::string& dil, const std::string& por,
                                  std::string& result, db::TDataSet* table);
  virtual void FindZvlStVcetnePrekryvu(const std::string& odd, const std::string& dil, const std::string& por,
                                       std::string& result, db::TDataSet* table);
};

// Installs the service (not owned); nullptr restores "no source".
void SetCodeListServices(TCodeListServices* services);
TCodeListServices& CodeListServices();

// The table `name` of a code-list object; nullptr without the object or table.
db::TDataSet* CodeListTable(tciselnik* ciselnik, const std::string& name);
// A member of a code-list container; nullptr without the container or member.
TElement* CiselNerionMember(TOwnerEntity* ciselNerion, TCiselNerionMember member);
bool IsJehlicnaty(const std::string& abbreviation);

// The text of ResultField in the first row from the top whose KeyField equals
// Key (both upper-cased unless caseSensitive; no trimming). Result starts as
// "**" + Key; "*zz1*" + Key without a data set, "*zz2*" + Key when no row
// matches, the step marker ("i1" searching, "i2" reading) + "*zz3*" + Key
// when searching or reading fails. Only an error in opening the data set
// reaches the caller. The data set stays on the row found.
void LookupTableValue(db::TDataSet* dataSet, const std::string& keyField, const std::string& key,
                      std::string& result, bool caseSensitive, const std::string& resultField);
// Whether a row's KeyField equals Value (same search); defaultValue for an
// empty Value, without touching the table.
bool TableHasValue(db::TDataSet* table, const std::string& keyField, const std::string& value, bool defaultValue,
                   bool caseSensitive);
// The number of a forest-category code: its first two characters times 10,
// plus the letter's place in the alphabet (A = 1) of a third character.
int32_t KategorieCodeToInt(const std::string& code);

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
#include <cstdint>
#include <optional>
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

// What a mean-tree computation could compute. A value whose computation
// needs a coefficient set that the coefficient file writes `unknown` is
// unknown: it comes as 0, and nothing writes it over the value a row holds
// or judges that value by it.
struct TTreeVolumesKnown {
  bool volumes = true;  // the volumes of the mean tree over and under bark
  bool stocks = true;   // the yield-table stocks per hectare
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

  // The ORP code of a six-digit cadastral territory, already increased by
  // 200000; 0 when the territory is not found.
  virtual int32_t GetOrpOfKu(tciselnik& ciselnik, int32_t kuKod);
  // The PLT code of a forest type in a natural forest region and subregion,
  // from the PLT table; empty when none or without the table.
  virtual std::string FindPLT(const std::string& lt, const std::string& plo, const std::string& plo2,
                              db::TDataSet* table);
  // FindPLT merged into the group codes of PLT ("0Kd", "0Kb", "0Ks" give "0K-").
  virtual std::string FindPLTReduced(const std::string& lt, const std::string& plo, const std::string& plo2,
                                     db::TDataSet* table);
  // The CIHO column of the row FindPLT chooses; 0 when none.
  virtual int32_t FindCIHO(const std::string& lt, const std::string& plo, const std::string& plo2,
                           db::TDataSet* table);
  // The categories (joined by "/"), special-status codes and texts of a
  // stand in the stand-category table; empty without a source.
  virtual std::string FindKategorieVcetnePrekryvu(int32_t odd, const std::string& dil, const std::string& por,
                                                  db::TDataSet* table);
  virtual std::string FindZvlStVcetnePrekryvu(int32_t odd, const std::string& dil, const std::string& por,
                                              db::TDataSet* table);
  virtual std::string FindTextyZKategPor(int32_t odd, const std::string& dil, const std::string& por,
                                         db::TDataSet* table);

  // The mensuration of a species row (the code-list library's species groups,
  // site classes, height curves, volumes and planning tables). Without a
  // source: group 14, volumes converted unchanged, every other number 0, no
  // soil-improving species (list "" and percentage -1).
  virtual int32_t GetSpeciesGroup(const std::string& abbreviation);
  virtual int32_t ToUnderBark(int32_t value, const std::string& abbreviation);
  virtual double ToUnderBarkReal(const std::string& abbreviation, double value);
  virtual int32_t FromUnderBark(int32_t value, const std::string& abbreviation);
  virtual int32_t BonRFromBonA(const std::string& abbreviation, int32_t age, int32_t bonA);
  virtual double BonRVyhlFromBonA(int32_t group, double bonA);
  virtual double BonAFromBonRVyhl(int32_t group, double bonR);
  // The site class whose height curve passes closest to Height at Age; Diff
  // unchanged without a source; nullopt when the group's height curves are
  // unknown.
  virtual std::optional<int32_t> FindBonAForVekVyska(const std::string& abbreviation, int32_t age, int32_t height,
                                                     double& diff);
  virtual int32_t CalcCilHSzHS(int32_t hs);
  virtual int32_t CalcProcentoTODleObmObn(int32_t vek, int32_t obmyti, int32_t obnDoba);
  // Mean-tree volumes (m3) and yield-table stocks per hectare over and under
  // bark; the result tells which of them could be computed.
  virtual TTreeVolumesKnown CalcTreeVolumes(const std::string& abbreviation, double& volUnderBark,
                                            double& volOverBark, double diameter, double height,
                                            double& stockUnderBark, double& stockOverBark);
  // The table basal area per hectare; nullopt when it is unknown.
  virtual std::optional<double> CalcTableBasalArea(const std::string& abbreviation, double diameter, double height);
  // The current and the two mean increments from the growth table (nullptr: all 0).
  virtual void RustTabIncrements(db::TDataSet* table, const std::string& abbreviation, int32_t age, int32_t& cpp,
                                 int32_t& pmp, int32_t& beznyPrir, bool underBark, int32_t rotation, int32_t bonA);
  virtual void FindMZDDleHS(const std::string& lt, const std::string& mainSpecies, std::string& druhy,
                            int32_t& procento);
  virtual bool IsMelioracniDrevina(const std::string& abbreviation, const std::string& lt,
                                   const std::string& mainSpecies);
};

// The name lookups of the enterprise database that a unit may be connected
// to. The enterprise data module implements them and is the container's
// EnterpriseDatabase member; a key that is missing gives "-" + key + "-".
class TEnterpriseLookups {
 public:
  virtual ~TEnterpriseLookups() = default;
  // A cadastral territory by its code (as decimal text).
  virtual std::string FindNazevKatastru(const std::string& key) = 0;
  // An owner of the module's unit by owner code and owner kind (texts).
  virtual std::string FindMAJ_NAZ(const std::string& majKod, const std::string& majDruh) = 0;
  // A professional forest manager by code.
  virtual std::string FindOLH_nazev(const std::string& code) = 0;
  // An organisation unit of level "1" or "2" by code.
  virtual std::string FindORG_UROVEN_nazev(const std::string& level, const std::string& code) = 0;
};

// The enterprise lookups of a code-list container; nullptr when the unit is
// not connected (no member, or a member without the lookups).
TEnterpriseLookups* EnterpriseLookups(TOwnerEntity* ciselNerion);

// The park directive of a national park: for a zone, a forest type and a
// management type, up to four main species with their required shares and
// up to seven further admissible species. The code-list library's directive
// rows (TVornaRSH) and their set (TVornaRSHMN, the container's VornaRSH
// member) implement these.
class TParkDirectiveRow {
 public:
  virtual ~TParkDirectiveRow() = default;
  // Clears the three-quarter and half marks of the main species.
  virtual void ClearHlDrMarks() = 0;
  // Marks a main species equal to the abbreviation (blanks removed) whose
  // share reaches three quarters (above 0.749) or half (above 0.499) of
  // its required share.
  virtual void MarkHlDrShare(const std::string& abbreviation, double share) = 0;
  // Every main species carries its three-quarter mark, or its half mark.
  virtual bool AllHlDrPresent() = 0;
  virtual bool AllHlDrHalfPresent() = 0;
  // The abbreviation is one of the further admissible species.
  virtual bool HasVDr(const std::string& abbreviation) = 0;
};

class TParkDirectiveRows {
 public:
  virtual ~TParkDirectiveRows() = default;
  // The last row for a zone, a forest type and a management type; nullptr when none.
  virtual TParkDirectiveRow* FindRow(int32_t tvl, const std::string& lt, int32_t mng) = 0;
};

// The park directive rows of a code-list container; nullptr when it has none.
TParkDirectiveRows* ParkDirectiveRows(TOwnerEntity* ciselNerion);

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

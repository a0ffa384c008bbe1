#pragma once
// The code-list object of a running program, with its tables:
// - tables of the folder "ciselnik" in the program folder, opened on first
//   read (not tried, open, or failed for good: a missing, locked or damaged
//   table gives none for the rest of the run, without a message);
// - tables that a data module assigns (none until assigned);
// - table-backed classes over the tables (TDatabaseClass), created on first
//   read and kept as children of the object.
// Writing a table property replaces the reference in any state. The tables
// opened here live until the program ends (FreeCodeListTables); the object
// never frees them.
//
// The registry's class name "tciselnik" stands for this class: whatever
// creates the code-list object by name creates it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "forest/CodeListServices.h"

namespace db {
class TTable;
}
class TDatabaseClass;

// Lazily opened tables: property name, file in the folder "ciselnik".
#define SX_CISELNIK_LAZY_TABLES(X)                                                                                  \
  X(Tb_LT, "Cis_LT.db") X(Tb_SLT, "Cis_SLT.db") X(Tb_Ktg, "Kategori.db") X(tb_nal, "Cis_nale.db")                  \
  X(tb_tvar, "tvar.db") X(tb_HZ, "Zpusob.db") X(tb_ZJZ, "CIS_ZJZ.DB") X(tb_ZVL_Stat, "ZVL_STAT.DB")                \
  X(tb_ZVL_StatZkr, "ZVL_St_Zkr.DB") X(tb_Druh_vla, "DRUH_VLA.DB") X(Tb_PaOh, "CIS_PAOH.DB")                        \
  X(tb_LeOb98, "Cis_LeOb.db") X(tb_LeOb99, "CisLeOb99.db") X(tb_Podob, "Cis_Podob.db")                              \
  X(tb_sdr_por, "SDR_POR.DB") X(tb_Druh_poz, "DRUH_POZ.DB") X(tb_Biotop, "Biotop.DB") X(tb_Pot_vla, "POT_VLA.DB") \
  X(tb_TeTy1, "CIS_TETY.DB") X(tb_PLT, "CIS_PLT.DB") X(tb_EVL, "C_OCHR_EVL.DB") X(tb_PO, "C_OCHR_PO.DB")          \
  X(tb_CHKO, "C_OCHR_CHKO.DB") X(tb_NP, "C_OCHR_NP.DB") X(tb_NPP, "C_OCHR_NPP.DB") X(tb_NPR, "C_OCHR_NPR.DB")     \
  X(tb_PP, "C_OCHR_PP.DB") X(Tb_RustTab, "RustTab.DB") X(tb_PR, "C_OCHR_PR.DB") X(tb_ZONA, "C_OCHR_ZONY.DB")      \
  X(tb_LVS, "CIS_LVS.DB") X(tb_Gen_PUV, "CIS_Gen_PUV.DB") X(tb_TypManag, "CISManag.DB")                             \
  X(tb_TechTyp, "technTyp.DB") X(tb_LDU, "CIS_LDU.DB") X(tb_ORP, "ORP.DB") X(tb_KuOrpKraj, "KuOrpKraj.DB")        \
  X(tb_KU6a, "KU6.DB") X(tb_KU6b, "KU.DB") X(Tb9_6Win, "9_6_WIN.db") X(tbObce6, "Obce.db")                        \
  X(tb_Kval_P, "Kval_P.db") X(tb_Duv_tezb, "Duv_Tezb.db") X(tb_Druh_Zal, "Druh_Zal.db") X(tb_Dan, "Cis_Dan.db")   \
  X(tb_genKl, "Gen_Klas.db") X(tb_imise98, "Imise.db") X(tb_imise99, "Imise99.db") X(Tb_puvod, "PUVOD_DR.DB")     \
  X(tb_DrevCis, "CIS_DREV.DB") X(tb_posk, "Cis_Posk.DB") X(TB_Cis_Bezl, "Cis_Bezl.db")                              \
  X(TB_Cis_Jine, "Cis_Jine.db") X(TB_Cis_Ost, "Cis_ost.db") X(TB_Zp_TEZBY, "Zp_TEZBY.db")                           \
  X(TB_ODVOZ_TEZ, "ODV_TEZ.db")

// Tables a data module assigns.
#define SX_CISELNIK_ASSIGNED_TABLES(X)                                                                              \
  X(Tb_PorPO) X(Tb_PorPR) X(Tb_PorPP) X(Tb_PorNPP) X(Tb_PorNPR) X(Tb_PorEVL) X(Tb_PorSCHU) X(Tb_PorNP)            \
  X(Tb_PorCHKO) X(Tb_PorZvl) X(Tb_PorKtg) X(Tb_PorKtg1) X(Tb_PorZvlSt) X(tb_PLT_LT) X(tb_Majetky) X(tb_Katastry)  \
  X(tb_OLH) X(Tb_HS) X(Tb_OrgUr1) X(Tb_OrgUr2) X(Tb_OrgUr3) X(TB_Mel_Drev)

// Table-backed classes: property, table property, key (AdressField),
// NameField, element name ("" keeps the default name), class.
#define SX_CISELNIK_CLASSES(X)                                                                                   \
  X(Tb_LTClass, Tb_LT, "KOD", "KOD", "LT", TDatabaseClass)                                                      \
  X(Tb_SLTClass, Tb_SLT, "KOD", "KOD", "SLT", TDatabaseClass)                                                   \
  X(Tb_KTGClass, Tb_Ktg, "KOD", "KOD", "KATEGORIE", TDatabaseClass)                                             \
  X(Tb_NalClass, tb_nal, "KOD", "KOD", "NALEHAVOST", TDatabaseClass)                                            \
  X(Tb_TvarClass, tb_tvar, "KOD", "KOD", "HOSP_TV", TDatabaseClass)                                             \
  X(Tb_HZClass, tb_HZ, "KOD", "KOD", "HOSP_ZP", TDatabaseClass)                                                 \
  X(Tb_ZJZClass, tb_ZJZ, "KOD", "KOD", "ZJZ", TDatabaseClass)                                                   \
  X(Tb_ZVL_StatClass, tb_ZVL_Stat, "KOD", "KOD", "ZVL_STATUT", TDatabaseClass)                                  \
  X(Tb_ZVL_StatZkrClass, tb_ZVL_StatZkr, "KOD", "KOD", "ZVL_STATUT", TDatabaseClass)                            \
  X(Tb_Druh_vlaClass, tb_Druh_vla, "KOD", "KOD", "DRUH_VLAST", TDatabaseClass)                                  \
  X(Tb_RustTabClass, Tb_RustTab, "", "", "", TDatabaseClass)                                                    \
  X(Tb_PaOhClass, Tb_PaOh, "KOD", "KOD", "PASMA_OHR", TDatabaseClass)                                           \
  X(Tb_LeOb98Class, tb_LeOb98, "KOD", "KOD", "LES_OBL", TDatabaseClass)                                         \
  X(Tb_LeOb99Class, tb_LeOb99, "KOD", "KOD", "LES_OBL", TDatabaseClass)                                         \
  X(Tb_PodobClass, tb_Podob, "KOD", "KOD", "LES_OBL", TDatabaseClass)                                           \
  X(Tb_Sdr_porClass, tb_sdr_por, "KOD", "KOD", "Sdr_Por", TDatabaseClass)                                       \
  X(Tb_Druh_pozClass, tb_Druh_poz, "KOD", "KOD", "DRUH_POZ", TDatabaseClass)                                    \
  X(Tb_BiotopClass, tb_Biotop, "KOD", "KOD", "popis", TDatabaseClass)                                           \
  X(Tb_Pot_vlaClass, tb_Pot_vla, "KOD", "KOD", "Pot_Vla", TDatabaseClass)                                       \
  X(Tb_TetyClass, tb_TeTy1, "KOD", "KOD", "TER_TYPY", TDatabaseClass)                                           \
  X(Tb_TypManagClass, tb_TypManag, "KOD", "KOD", "TypManag", TDatabaseClass)                                    \
  X(Tb_LDUClass, tb_LDU, "KOD", "KOD", "LES_URADY", TDatabaseClass)                                             \
  X(Tb_Kval_PClass, tb_Kval_P, "KOD", "KOD", "KVAL_P", TDatabaseClass)                                          \
  X(Tb_Duv_tezbClass, tb_Duv_tezb, "KOD", "KOD", "DUV_TEZBY", TDatabaseClass)                                   \
  X(Tb_Druh_zalClass, tb_Druh_Zal, "KOD", "KOD", "DRUH_ZAL", TDatabaseClass)                                    \
  X(Tb_DanClass, tb_Dan, "KOD", "KOD", "Dan", TDatabaseClass)                                                   \
  X(Tb_KatastryClass, tb_Katastry, "KOD", "KOD", "Katastry", TDatabaseClass)                                    \
  X(Tb_OLHClass, tb_OLH, "KOD", "KOD", "OLH", TDatabaseClass)                                                   \
  X(Tb_GenKLClass, tb_genKl, "KOD", "KOD", "GEN_KLAS", TDatabaseClass)                                          \
  X(Tb_Imise98Class, tb_imise98, "KOD", "KOD", "IMISE", TDatabaseClass)                                         \
  X(Tb_Imise99Class, tb_imise99, "KOD", "KOD", "IMISE", TDatabaseClass)                                         \
  X(Tb_PuvodClass, Tb_puvod, "KOD", "KOD", "PUVOD_DR", TDatabaseClass)                                          \
  X(Tb_PoskClass, tb_posk, "KOD", "KOD", "SKODY", TDatabaseClass)                                               \
  X(Tb_OrgUr1Class, Tb_OrgUr1, "KOD", "KOD", "OrgUr1", TDatabaseClass)                                          \
  X(Tb_OrgUr2Class, Tb_OrgUr2, "KOD", "KOD", "OrgUr2", TDatabaseClass)                                          \
  X(Tb_OrgUr3Class, Tb_OrgUr3, "KOD", "KOD", "OrgUr3", TDatabaseClass)                                          \
  X(TB_Cis_JineClass, TB_Cis_Jine, "KOD", "KOD", "Cis_Jine", TDatabaseClass)                                    \
  X(TB_Cis_OstClass, TB_Cis_Ost, "KOD", "KOD", "Cis_ost", TDatabaseClass)                                       \
  X(TB_Cis_BezlClass, TB_Cis_Bezl, "KOD", "KOD", "Cis_bezl", TDatabaseClass)                                    \
  X(TB_Zp_TEZBYClass, TB_Zp_TEZBY, "KOD", "KOD", "Zp_TEZBY", TDatabaseClass)                                    \
  X(TB_ODVOZ_TEZClass, TB_ODVOZ_TEZ, "KOD", "KOD", "ODVOZ_TEZ", TDatabaseClass)                                 \
  X(Tb_HSClass, Tb_HS, "CISLO_HS", "CISLO_HS", "HS", TDatabaseClass)                                            \
  X(Tb_PorKtgClass, Tb_PorKtg1, "ID", "ID", "PorKtg", TDatabaseClass)                                           \
  X(Tb_MAjetkyClass, tb_Majetky, "MAJ_KOD", "MAJ_KOD", "Majetky", TDatabaseClass)                               \
  X(Tb_DrevCisClass, tb_DrevCis, "", "CKOD", "DREVINY", TDatabaseClass)                                         \
  X(Tb_Mel_DrevClass, TB_Mel_Drev, "Cislo_HS", "Cislo_HS", "Mel_Drev", TDatabaseMel_DrevClass)

class TCiselnik : public tciselnik {
  SX_CLASS(TCiselnik)
 public:
  enum TLazyTable : int {
#define SX_ENUM(name, file) name,
    SX_CISELNIK_LAZY_TABLES(SX_ENUM)
#undef SX_ENUM
        LazyTableCount
  };
  enum TAssignedTable : int {
#define SX_ENUM(name) name,
    SX_CISELNIK_ASSIGNED_TABLES(SX_ENUM)
#undef SX_ENUM
        AssignedTableCount
  };
  enum TTableClass : int {
#define SX_ENUM(name, table, key, nameField, elementName, cls) name,
    SX_CISELNIK_CLASSES(SX_ENUM)
#undef SX_ENUM
        TableClassCount
  };

  TCiselnik();
  ~TCiselnik() override;

  // A lazily opened table: opened on the first read only; nullptr when it
  // cannot be opened.
  db::TTable* Table(TLazyTable table);
  void SetTable(TLazyTable table, db::TTable* value);
  db::TTable* Table(TAssignedTable table) const { return assigned_[table]; }
  void SetTable(TAssignedTable table, db::TTable* value) { assigned_[table] = value; }
  // A table-backed class, created on the first read over the table its table
  // property holds then; nullptr (and nothing created) while that is none.
  TDatabaseClass* Class(TTableClass cls);

  // Every table by its property name (either group); nullptr for an unknown name.
  db::TTable* TableByName(const std::string& name);

  // The ORP code of a cadastral territory, increased by 200000: through the
  // combined table KuOrpKraj.DB, else through KU.DB and Obce.db.
  void GetOrpOfKu(int32_t kuKod, int32_t& orp);

  // The file of a lazily opened table, in the folder "ciselnik".
  static const char* FileOf(TLazyTable table);

 private:
  db::TTable* lazy_[LazyTableCount] = {};
  bool tried_[LazyTableCount] = {};
  db::TTable* assigned_[AssignedTableCount] = {};
  int32_t classes_[TableClassCount] = {};  // reference numbers of the children
  // The table property of each name asked for (nullptr for a name that is
  // none), found once: the class's properties do not change.
  std::unordered_map<std::string, const TPropInfo*> tableProps_;
};

// Frees the tables that the code-list objects opened: at the end of the
// program, or in tests once no code-list object is left.
void FreeCodeListTables();

// Registers the classes of the code-list library (the framework's and the
// forest model's first) and installs the library as the forest model's
// code-list service.
void RegisterCodeListClasses();
// The library's code-list service, the one RegisterCodeListClasses installs.
TCodeListServices& CodeListLibraryServices();

// Structure operations of the 1998 data module. Until the column additions
// and the creation of missing tables are in place, UpgradeTables only opens
// the data tables in their order, and a missing protection table stays closed.
#include "store/Ovr98.h"

#include "rtl/Files.h"

void TOvr98::UpgradeTables() {
  for (db::TTable* t : {&TB_SK, &TB_ETAZ, &TB_DR, &TB_Pror, &TB_TEZOB, &TB_NAVRH, &TB_ZAL, &Tb_navrh1, &Tb_Poskoz,
                        &TB_LHC, &TB_ODD, &TB_DL, &TB_Porost, &TB_POR_POZN, &TB_PS_POZN, &TB_PREKRYV1})
    t->Open();
  if (rtl::FileExists(Tb_ZvlSt.TablePath())) {
    try {
      Tb_ZvlSt.Open();
    } catch (const std::exception&) {
      // A special-status table that cannot be opened stays closed.
    }
  }
  for (db::TTable* t : {&Tb_BZL, &Tb_jine, &Tb_OST, &TB_ID}) t->Open();
}

void TOvr98::AddColumnsKatastry() {}
void TOvr98::AddColumnsTabHs() {}
void TOvr98::CreatePorPOTable() {}
void TOvr98::CreatePorPPTable() {}
void TOvr98::CreatePorPRTable() {}
void TOvr98::CreatePorNPRTable() {}
void TOvr98::CreatePorNPPTable() {}
void TOvr98::CreatePorEVLTable() {}
void TOvr98::CreatePorSCHUTable() {}
void TOvr98::CreatePorCHKOTable() {}
void TOvr98::CreatePorNPTable() {}
void TOvr98::CreatePorZvlTable() {}
void TOvr98::CreatePorKtgTable() {}
void TOvr98::CreateZvlStTable() {}
void TOvr98::CreateCisSchuTable() {}

// Saves of the 1998 data module that write several tables, all or nothing.
#include "store/Ovr98.h"
#include "store/SaveAllOrNothing.h"

std::vector<db::TTable*> TOvr98::DataTables() {
  return {&TB_LHC,   &TB_ODD,     &TB_DL,      &TB_Porost,  &TB_SK,       &TB_ETAZ,   &TB_DR,
          &TB_NAVRH, &Tb_navrh1,  &TB_TEZOB,   &TB_ZAL,     &TB_Pror,     &Tb_Poskoz, &TB_POR_POZN,
          &TB_PS_POZN, &TB_PREKRYV1, &Tb_ZvlSt, &Tb_BZL,   &Tb_jine,     &Tb_OST,    &TB_ID};
}

bool TOvr98::SaveAllOrNothing(const std::string& unit, const std::function<bool()>& save) {
  return ::SaveAllOrNothing(DataDirectory(), unit, DataTables(), save);
}

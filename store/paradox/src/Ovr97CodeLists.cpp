// The code-list object pointed at the tables of a 1997 data module.
#include "codelists/Ciselnik.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"

void NastavTabulkyCiselniku_db(TCiselnik* Ciselnik, TOvr& Ovr) {
  using L = TCiselnik;
  const std::pair<TCiselnik::TLazyTable, db::TTable*> lazy[] = {
      {L::Tb_LT, &Ovr.Tb_LT},           {L::Tb_SLT, &Ovr.Tb_SLT},           {L::Tb_Ktg, &Ovr.Tb_kategorie},
      {L::tb_nal, &Ovr.Tb_Nal},         {L::tb_tvar, &Ovr.Tb_tvar},         {L::tb_HZ, &Ovr.TB_HZ},
      {L::tb_ZJZ, &Ovr.TB_ZJZ},         {L::tb_ZVL_Stat, &Ovr.Tb_Zvl_Stat}, {L::tb_Druh_vla, &Ovr.Tb_DRUH_VLA},
      {L::Tb_PaOh, &Ovr.Tb_paoh},       {L::tb_LeOb98, &Ovr.Tb_leob},       {L::tb_LeOb99, &Ovr.Tb_leob},
      {L::tb_sdr_por, &Ovr.Tb_sdr_por}, {L::tb_Druh_poz, &Ovr.Tb_druh_poz}, {L::tb_Pot_vla, &Ovr.Tb_pot_vla},
      {L::tb_TeTy1, &Ovr.Tb_tety1},     {L::tb_LDU, &Ovr.TB_LDU},           {L::tb_Kval_P, &Ovr.Tb_kval_p},
      {L::tb_Duv_tezb, &Ovr.Tb_duv_tezb}, {L::tb_Druh_Zal, &Ovr.Tb_druh_zal}, {L::tb_Dan, &Ovr.Tb_dan},
      {L::tb_genKl, &Ovr.TB_GenKL},     {L::tb_imise98, &Ovr.Tb_imise},     {L::tb_imise99, &Ovr.Tb_imise},
      {L::Tb_puvod, &Ovr.Tb_Puvod},     {L::tb_posk, &Ovr.TB_POSK},         {L::tb_DrevCis, &Ovr.Tb_DrevCis},
      {L::TB_Cis_Jine, &Ovr.TB_Cis_Jine}, {L::TB_Cis_Bezl, &Ovr.Tb_CIS_BEZL}, {L::TB_Zp_TEZBY, &Ovr.Tb_ZP_TEZBY},
  };
  const std::pair<TCiselnik::TAssignedTable, db::TTable*> assigned[] = {
      {L::Tb_HS, &Ovr.TB_HS},           {L::Tb_PorKtg1, &Ovr.TB_porKTG},    {L::tb_Majetky, &Ovr.TB_Majetky},
      {L::tb_Katastry, &Ovr.Tb_katastry}, {L::tb_OLH, &Ovr.TB_OLH},         {L::Tb_OrgUr1, &Ovr.TB_OrgUr1},
      {L::Tb_OrgUr2, &Ovr.TB_OrgUr2},   {L::TB_Mel_Drev, &Ovr.TB_MEL_DREV},
  };
  for (const auto& [which, table] : lazy) Ciselnik->SetTable(which, table);
  for (const auto& [which, table] : assigned) Ciselnik->SetTable(which, table);
}

// The code-list object pointed at the tables of a 1997 data module, and the
// code sets of the code-set container read from and written into its
// management-set tables.
#include "PhsCodeListLoaders.h"
#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/CodeSetRows.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"

// Connects the 1997 module's tables with the code lists in memory, in three separate ways. One
// function hands the table components to a code-list object, one rewrites the management-set
// tables from a container, and one fills a container from them. Saving replaces a table's whole
// content: it is emptied under exclusive use and then gets one appended row per element, or per
// distinct code for owners. The helpers skip columns that a table does not have.
void NastavTabulkyCiselniku_db(TCiselnik* Ciselnik, TOvr& Ovr) {
  using L = TCiselnik;
  // Two slots may share one table: tb_LeOb98 and tb_LeOb99 both get Tb_leob, and tb_imise98 and
  // tb_imise99 both get Tb_imise, as the module has a single table for each.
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
  // Kept apart from the first list because the slots are of another enumeration, which selects a
  // different SetTable overload.
  const std::pair<TCiselnik::TAssignedTable, db::TTable*> assigned[] = {
      {L::Tb_HS, &Ovr.TB_HS},           {L::Tb_PorKtg1, &Ovr.TB_porKTG},    {L::tb_Majetky, &Ovr.TB_Majetky},
      {L::tb_Katastry, &Ovr.Tb_katastry}, {L::tb_OLH, &Ovr.TB_OLH},         {L::Tb_OrgUr1, &Ovr.TB_OrgUr1},
      {L::Tb_OrgUr2, &Ovr.TB_OrgUr2},   {L::TB_Mel_Drev, &Ovr.TB_MEL_DREV},
  };
  for (const auto& [which, table] : lazy) Ciselnik->SetTable(which, table);
  for (const auto& [which, table] : assigned) Ciselnik->SetTable(which, table);
}

namespace {

// Closes the table, opens it alone and removes its rows; it stays exclusive.
void Ovr97EmptyExclusively(db::TTable& table) {
  // The table must be closed before Exclusive can change, and Paradox empties a table only for a
  // user who holds it alone. If another user has it open, the opening fails and the rows remain.
  table.Close();
  table.Exclusive = true;
  table.Open();
  table.EmptyTable();
}

// Does nothing when the table lacks the column, so a misspelt column name goes unnoticed. The
// caller must have put the table into an inserting or editing state.
void Ovr97PutText(db::TTable& table, const char* column, const std::string& value) {
  if (db::TField* f = table.FindField(column)) f->SetAsString(value);
}

void Ovr97PutNumber(db::TTable& table, const char* column, int32_t value) {
  if (db::TField* f = table.FindField(column)) f->SetAsInteger(value);
}

template <class E, class F>
void Ovr97EachRow(TLesniMnozina* set, F&& body) {
  // A null set yields no rows. As the callers empty the table first, saving a container without
  // that set leaves the table empty.
  if (!set) return;
  // The cast is unchecked: E must be the real element type of the set. A return inside the body
  // ends only the current element and works like continue.
  for (TElement* e : set->Prvky()) body(*static_cast<E*>(e));
}

// Serves both organisation levels, whose tables have the same two columns. The code is passed as
// text, and the field converts it for the integer column KOD.
void Ovr97SaveOrgLevel(TOrgUrMN* level, db::TTable& table) {
  Ovr97EmptyExclusively(table);
  Ovr97EachRow<TOrgUr>(level, [&](TOrgUr& unit) {
    table.Append();
    Ovr97PutText(table, "KOD", unit.Kod);
    Ovr97PutText(table, "POPIS", unit.Popis);
    table.Post();
  });
}

}  // namespace

void UlozCiselniky_db(TCiselNerion& Container, TOvr& Ovr) {
  db::TTable& hs = Ovr.TB_HS;
  Ovr97EmptyExclusively(hs);
  Ovr97EachRow<TCisHs>(Container.GetCisHsMN(), [&](TCisHs& set) {
    hs.Append();
    Ovr97PutNumber(hs, "CISLO_HS", set.CISLO_HS);
    Ovr97PutText(hs, "NAZEV_HS", set.NAZEV_HS);
    Ovr97PutNumber(hs, "OBMYTI", set.OBMYTI);
    Ovr97PutNumber(hs, "OBN_DOBA", set.OBN_DOBA);
    // The set's MZD is stored under another name, POD_MEL_DR. Columns not named in this block,
    // such as POC_PROR, are left unset in the new row.
    Ovr97PutNumber(hs, "POD_MEL_DR", set.MZD);
    hs.Post();
  });
  Ovr97SaveOrgLevel(Container.GetOrgUr1MN(), Ovr.TB_OrgUr1);
  Ovr97SaveOrgLevel(Container.GetOrgUr2MN(), Ovr.TB_OrgUr2);

  db::TTable& ku = Ovr.Tb_katastry;
  Ovr97EmptyExclusively(ku);
  Ovr97EachRow<TKodPopis>(Container.GetKatastryMN(), [&](TKodPopis& area) {
    ku.Append();
    Ovr97PutText(ku, "KOD", area.Kod);
    Ovr97PutText(ku, "POPIS", area.Popis);
    ku.Post();
  });

  db::TTable& olh = Ovr.TB_OLH;
  Ovr97EmptyExclusively(olh);
  int position = 0;
  Ovr97EachRow<TOLH>(Container.GetOLHMN(), [&](TOLH& manager) {
    olh.Append();
    // Kod is the position in the list, counted from 0, so three managers get "0", "1" and "2". The
    // manager's own KOD goes to ICO_RC instead.
    Ovr97PutText(olh, "Kod", std::to_string(position++));
    Ovr97PutText(olh, "POPIS", manager.JMENO);
    Ovr97PutText(olh, "ICO_RC", manager.KOD);
    Ovr97PutText(olh, "OKR_URAD", manager.OKR_URAD);
    Ovr97PutText(olh, "CIS_LIC", manager.CIS_LIC);
    olh.Post();
  });

  // Owners: each code once, the first owner of it.
  db::TTable& owners = Ovr.TB_Majetky;
  Ovr97EmptyExclusively(owners);
  Ovr97EachRow<Tmajetky>(Container.GetMajetkyMN(), [&](Tmajetky& owner) {
    // Looks for the code among the rows already written. With codes 12, 12 and 30 the second owner
    // is found and skipped, leaving two rows. The search goes through the table's current index,
    // which must begin with MAJ_KOD.
    owners.SetKey();
    owners.FieldByName("MAJ_KOD").SetAsString(owner.MAJ_KOD_C);
    if (owners.GotoKey()) return;
    // Starts a new row after the failed search; the code typed in for the search is not part of it
    // and is written again.
    owners.Append();
    Ovr97PutText(owners, "MAJ_KOD", owner.MAJ_KOD_C);
    Ovr97PutText(owners, "MAJ_DRUH", owner.MAJ_DRUH_C);
    Ovr97PutText(owners, "MAJ_NAZ", owner.MAJ_NAZ_C);
    owners.Post();
  });
}

void LoadHospSouboryFromOvr97(TCiselNerion& CiselNerion, TOvr& Ovr) {
  // The module keeps OLH open for the code-list object's lookups.
  const bool managersOpen = Ovr.TB_OLH.Active();
  phsload::LoadManagers(CiselNerion, Ovr.TB_OLH);
  // The state was noted before the load, so a table that was closed on entry is not opened here.
  if (managersOpen) Ovr.TB_OLH.Open();
  // The 1997 TAB_HS has no SEST_DTO and is not altered: every set goes to
  // the DTO reports.
  phsload::LoadManagementSets(CiselNerion, Ovr.TB_HS, nullptr);
  phsload::LoadMzdRows(CiselNerion, Ovr.TB_MEL_DREV);
  phsload::LoadOrgLevel(CiselNerion.GetOrgUr1MN(), Ovr.TB_OrgUr1);
  phsload::LoadOrgLevel(CiselNerion.GetOrgUr2MN(), Ovr.TB_OrgUr2);
  phsload::LoadCadastralAreas(CiselNerion, Ovr.Tb_katastry);
}

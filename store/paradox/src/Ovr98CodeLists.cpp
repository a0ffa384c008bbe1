// The code lists between the 1998 data module and the code-list objects.
#include "store/Ovr98CodeLists.h"

#include <utility>

#include "PhsCodeListLoaders.h"
#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/CodeSetRows.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "codelists/ParkDirective.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/TableRoutines.h"

namespace {

// The text of a column, empty when the table has no such column.
std::string CodeListColumn(db::TDataSet& table, const char* name) {
  // FindField answers null for an unknown column, where FieldByName would raise, so one loader can
  // read tables of differing layouts.
  db::TField* field = table.FindField(name);
  return field ? field->AsString() : std::string();
}

// Gives 0 alike for a missing column, a null value and a stored zero, so callers cannot tell these
// three apart.
int32_t CodeListNumber(db::TDataSet& table, const char* name) {
  db::TField* field = table.FindField(name);
  return field && !field->IsNull() ? field->AsInteger() : 0;
}

// Sets a column the table has; a column it lacks is passed over.
void PutCodeListColumn(db::TDataSet& table, const char* name, const std::string& value) {
  if (db::TField* field = table.FindField(name)) field->SetAsString(value);
}

// Number counterpart of PutCodeListColumn, with the same silent skip, so a rewrite also works on a
// table that lacks newer columns.
void PutCodeListNumber(db::TDataSet& table, const char* name, int32_t value) {
  if (db::TField* field = table.FindField(name)) field->SetAsInteger(value);
}

void RunCodeListStatement(db::TQuery& query, const std::string& statement) {
  // The query object is shared, so the result and text of its last use go first; without Clear the
  // new statement would be added after the old lines.
  query.Close();
  query.SQL.Clear();
  query.SQL.Add(statement);
  query.ExecSQL();
}

// Turns a failed statement into false, so callers can chain several with && and stop at the first
// one that fails.
bool TryCodeListStatement(db::TQuery& query, const std::string& statement) {
  try {
    RunCodeListStatement(query, statement);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Walks every row of a table; a table that was closed is closed again.
template <class F>
void ForEachCodeListRow(db::TTable& table, F&& body) {
  // Remembers whether the caller already had the table open. Such a table stays open, but its
  // cursor has moved to the end.
  const bool wasOpen = table.Active();
  if (!wasOpen) table.Open();
  for (table.First(); !table.Eof(); table.Next()) body(table);
  if (!wasOpen) table.Close();
}

// Lets the loader skip an optional table before opening it; the name is looked up in the
// management-set folder.
bool PhsFileExists(TOvr98& ovr98, const char* file) {
  return rtl::FileExists(ovr98.ManagementSetFolder() + "\\" + file);
}

// Creates a row of the set named by `name` and returns it.
template <class Row>
Row* NewCodeListRow(TLesniMnozina& set, const std::string& name) {
  // Relies on the set making the new element its current one, so nothing may change the current
  // element between these two calls. The cast is unchecked: Row must be the element type that this
  // set creates.
  set.SetNovyPrvekVzdy(name);
  return static_cast<Row*>(set.GetAktualniPrvek());
}

// "Proc06_10" .. "Proc96_100": the five-year column of thinning step i (1..19).
std::string OldThinningColumn(int step) {
  const std::string from = std::to_string(5 * step + 1), to = std::to_string(5 * step + 5);
  return "Proc" + PadLeft(from, 2, '0') + "_" + PadLeft(to, 2, '0');
}

}  // namespace

namespace phsload {

// Creates the manager list on first use and fills it only while it is empty, so a repeated call
// neither rereads the table nor doubles the rows.
void LoadManagers(TCiselNerion& c, db::TTable& olh) {
  if (!c.GetOLHMN()) c.SetOLHMN(new TOLHMN());
  TOLHMN* managers = c.GetOLHMN();
  if (managers->GetPocetPrvku() > 0) return;
  olh.Open();
  // The licence number sits in one of two columns depending on the table's layout. The choice is
  // made once, before the loop, because it holds for every row.
  const char* licence = olh.FindField("CIS_LIC") ? "CIS_LIC" : "OLH_LIC";
  for (olh.First(); !olh.Eof(); olh.Next()) {
    const std::string kod = CodeListColumn(olh, "KOD");
    auto* row = NewCodeListRow<TOLH>(*managers, kod);
    row->KOD = kod;
    row->JMENO = CodeListColumn(olh, "POPIS");
    row->CIS_LIC = CodeListColumn(olh, licence);
  }
  olh.Close();
}

// Fills the management sets once, creating the list if needed. With a null addColumns the table's
// structure is left alone, and a missing SEST_DTO then reads as empty text.
void LoadManagementSets(TCiselNerion& c, db::TTable& hs, db::TQuery* addColumns) {
  if (!c.GetCisHsMN()) c.SetPhsCache(TPhsCache::CisHs, new TCisHsMN());
  TCisHsMN* sets = c.GetCisHsMN();
  if (sets->GetPocetPrvku() > 0) return;
  hs.Open();
  if (addColumns && !hs.FindField("SEST_DTO")) {
    // The table is closed around ALTER TABLE, since its structure cannot change while it is open
    // here. If the statement fails, the result is ignored and loading goes on without the column.
    hs.Close();
    TryCodeListStatement(*addColumns, "ALTER TABLE TAB_HS ADD SEST_DTO CHAR(2)");
    hs.Open();
  }
  for (hs.First(); !hs.Eof(); hs.Next()) {
    auto* row = NewCodeListRow<TCisHs>(*sets, CodeListColumn(hs, "Cislo_HS"));
    row->CISLO_HS = CodeListNumber(hs, "Cislo_HS");
    row->NAZEV_HS = CodeListColumn(hs, "NAZEV_HS");
    row->OBMYTI = CodeListNumber(hs, "OBMYTI");
    row->OBN_DOBA = CodeListNumber(hs, "OBN_DOBA");
    row->MZD = CodeListNumber(hs, "POD_MEL_DR");
    row->ODVOZ_TEZ = CodeListColumn(hs, "ODVOZ_TEZ");
    row->SetJdeDoSestavDTO(CodeListColumn(hs, "SEST_DTO"));
  }
}

void LoadMzdRows(TCiselNerion& c, db::TTable& melDrev) {
  TMZDHospSoubMN* rows = c.GetMZDHospSoubMN();
  if (!rows) return;
  ForEachCodeListRow(melDrev, [&](db::TTable& t) {
    // The row's name joins both numbers, for example "45 - 1", because one management set can have
    // several MZD rows.
    auto* row = NewCodeListRow<TMZDHospSoub>(
        *rows, CodeListColumn(t, "Cislo_HS") + " - " + CodeListColumn(t, "MZD"));
    row->CISLO_HS = CodeListNumber(t, "Cislo_HS");
    row->MZD = CodeListNumber(t, "MZD");
    // The first species is taken as it stands and the other nine only when not blank, so gaps
    // close up: BK, blank, JD gives "BK$JD".
    std::string species = CodeListColumn(t, "MEL_DR1");
    for (int i = 2; i <= 10; ++i) {
      const std::string name = "MEL_DR" + std::to_string(i);
      const std::string value = CodeListColumn(t, name.c_str());
      if (!RemoveSpaces(value).empty()) species += "$" + value;
    }
    row->DR_ZKR = species;
    std::string types, joined;
    // Blanks and commas both separate forest types here. "1K 2K,3K," becomes "1K$2K,3K,", then
    // "1K$2K$3K$", and the line after drops the last separator, giving "1K$2K$3K".
    NahradMezery(CodeListColumn(t, "LT"), "$", types);
    NahradZnak(',', types, "$", joined);
    if (joined.size() > 1 && joined.back() == '$') joined.pop_back();
    row->LT_SLT = joined;
  });
  // Runs once after the walk, when DR_ZKR and LT_SLT are filled in the rows just read.
  rows->ExpandLists();
}

// Serves all three organisational levels. A null level returns before the table is touched, so it
// need not even exist.
void LoadOrgLevel(TOrgUrMN* level, db::TTable& table) {
  if (!level) return;
  ForEachCodeListRow(table, [&](db::TTable& t) {
    auto* row = NewCodeListRow<TOrgUr>(*level, CodeListColumn(t, "KOD") + " - " + CodeListColumn(t, "Popis"));
    row->Kod = CodeListColumn(t, "KOD");
    row->Popis = CodeListColumn(t, "Popis");
  });
}

void LoadCadastralAreas(TCiselNerion& c, db::TTable& katastry) {
  // Areas already in memory are kept and the table is not read again.
  TKodPopisMN* areas = c.GetKatastryMN();
  if (!areas || areas->GetPocetPrvku() > 0) return;
  ForEachCodeListRow(katastry, [&](db::TTable& t) {
    auto* row = NewCodeListRow<TKodPopis>(*areas, CodeListColumn(t, "KOD") + " - " + CodeListColumn(t, "POPIS"));
    row->Kod = CodeListColumn(t, "KOD");
    row->Popis = CodeListColumn(t, "POPIS");
  });
}

}  // namespace phsload

namespace {

void LoadProtectedAreas(TCiselNerion& c, TOvr98& m) {
  TCisSCHUMN* areas = c.GetCisSCHUMN();
  if (!areas) return;
  ForEachCodeListRow(m.Tb_cisSchu, [&](db::TTable& t) {
    auto* row = NewCodeListRow<TCisSCHU>(
        *areas, CodeListColumn(t, "SCHU_KOD") + " - " + CodeListColumn(t, "SCHU_NAZEV"));
    row->SCHU_KOD = CodeListNumber(t, "SCHU_KOD");
    row->SCHU_NAZEV = CodeListColumn(t, "SCHU_NAZEV");
    row->SCHU_SML = CodeListColumn(t, "SCHU_SML");
    row->SCHU_POPIS = CodeListColumn(t, "SCHU_POPIS");
  });
  // The list must offer a choice for "no protected area". Code 0 is added by hand only when the
  // table did not bring its own row for it.
  if (areas->HasPrvekPodleHodnotyProperty("SCHU_KOD", "0")) return;
  auto* none = NewCodeListRow<TCisSCHU>(*areas, "0 - Není SCHU");
  none->SCHU_KOD = 0;
  none->SCHU_NAZEV = "Není SCHU";
  none->SCHU_SML = "Není";
  none->SCHU_POPIS = "Plocha není součástí žádného smluvně chráněného území";
}

void LoadThinningRows(TCiselNerion& c, TOvr98& m) {
  TProbirkaPhsMN* rows = c.GetProbirkaPhsMN();
  if (!rows) return;
  ForEachCodeListRow(m.Tb_probir, [&](db::TTable& t) {
    auto* row = NewCodeListRow<TProbirkaPhs>(*rows, CodeListColumn(t, "DREVINA"));
    row->Drevina = CodeListColumn(t, "DREVINA");
    row->Podminka = CodeListColumn(t, "Podminka");
    // The presence of ProcTV1 decides the layout for the whole table: numbered columns, or columns
    // named after five-year steps.
    if (t.FindField("ProcTV1")) {
      for (int i = 1; i <= kProcTVCount; ++i) {
        const std::string name = "ProcTV" + std::to_string(i);
        if (db::TField* f = t.FindField(name)) row->ProcTV[i - 1] = f->IsNull() ? 0 : f->AsInteger();
      }
    } else {
      // An older table: one column per five-year step.
      for (int i = 1; i <= kProcTVCount; ++i) {
        // Columns count from 1 and the array from 0: step 4 reads "Proc21_25" (5*4+1 to 5*4+5)
        // into ProcTV[3].
        const std::string name = OldThinningColumn(i);
        row->ProcTV[i - 1] = CodeListNumber(t, name.c_str());
      }
    }
  });
}

// For clean-up inside a catch block, where a second exception would otherwise escape and end the
// whole save.
template <class F>
void IgnoringCodeListError(F&& body) {
  try {
    body();
  } catch (const std::exception&) {
  }
}

// Closes the table, opens it exclusively and removes its rows.
void ReopenEmptied(db::TTable& table) {
  // Exclusive takes effect at opening, so the table is closed before the flag is set. After
  // EmptyTable the lists in memory are the only source of the rows, so they must be complete
  // before a save starts.
  table.Close();
  table.Exclusive = true;
  table.Open();
  table.EmptyTable();
}

// Back to shared use once the rows are on disk.
void FinishRewrite(db::TTable& table) {
  // Leaves the table open and shared, whatever its state was before the rewrite.
  table.FlushBuffers();
  table.Close();
  table.Exclusive = false;
  table.Open();
}

// Rewrites one level from memory. A null level still empties the table.
void SaveOrgLevel(TOrgUrMN* level, db::TTable& table) {
  ReopenEmptied(table);
  if (level)
    for (TElement* e : level->Prvky()) {
      auto* unit = static_cast<TOrgUr*>(e);
      // A blank description becomes "-" in the unit itself, not just in the table, so memory and
      // disk agree afterwards.
      if (RemoveSpaces(unit->Popis).empty()) unit->Popis = "-";
      table.Append();
      PutCodeListColumn(table, "KOD", unit->Kod);
      PutCodeListColumn(table, "POPIS", unit->Popis);
      table.Post();
    }
  FinishRewrite(table);
}

}  // namespace

// Trims the text and turns each run of spaces into a single separator: "  1K   2K " with "$" gives
// "1K$2K". Only the space character counts inside the text.
void NahradMezery(const std::string& text, const std::string& sep, std::string& result) {
  const std::string trimmed = rtl::Trim(text);
  std::string out;
  bool inBlanks = false;
  for (char ch : trimmed) {
    if (ch == ' ') {
      if (!inBlanks) out += sep;
      inBlanks = true;
    } else {
      out += ch;
      inBlanks = false;
    }
  }
  result = std::move(out);
}

// Replaces every occurrence on its own, without merging neighbours: "a,,b" with "$" gives "a$$b".
void NahradZnak(char ch, const std::string& text, const std::string& sep, std::string& result) {
  std::string out;  // the text may be the result itself
  for (char c : text) {
    if (c == ch) out += sep;
    else out += c;
  }
  result = std::move(out);
}

// Hands the module's tables to the code-list object through its published properties, found by
// name at run time. The names are therefore lookup keys, not labels. The object receives addresses
// of members of m, so m must outlive their use.
void NastavTabulkyCiselniku_DB98(tciselnik& ciselnik, TOvr98& m) {
  const std::pair<const char*, db::TTable*> bindings[] = {
      {"Tb_PorPO", &m.Tb_PorPO},         {"Tb_PorPP", &m.Tb_PorPP},         {"Tb_PorPR", &m.Tb_PorPR},
      {"Tb_PorNPP", &m.Tb_PorNPP},       {"Tb_PorNPR", &m.Tb_PorNPR},       {"Tb_PorSCHU", &m.Tb_PorSCHU},
      {"Tb_PorEVL", &m.Tb_PorEVL},       {"Tb_PorNP", &m.Tb_PorNP},         {"Tb_PorCHKO", &m.Tb_PorCHKO},
      {"Tb_PorKtg", &m.TB_PorKtg},       {"Tb_PorZvl", &m.Tb_PorZvl},       {"Tb_HS", &m.TB_HS},
      {"Tb_LT", &m.Tb_LT},               {"Tb_SLT", &m.Tb_SLT},             {"Tb_Ktg", &m.Tb_kategorie},
      {"Tb_PorKtg1", &m.TB_porKTG1},     {"tb_PLT_LT", &m.Tb_PLT_LT},       {"Tb_PorZvlSt", &m.Tb_porZvlSt},
      {"tb_nal", &m.Tb_Nal},             {"tb_tvar", &m.Tb_tvar},           {"tb_HZ", &m.TB_HZ},
      {"tb_ZJZ", &m.TB_ZJZ},             {"tb_ZVL_Stat", &m.Tb_Zvl_Stat},   {"tb_Druh_vla", &m.Tb_DRUH_VLA},
      {"Tb_PaOh", &m.Tb_paoh},           {"tb_sdr_por", &m.Tb_sdr_por},     {"tb_Druh_poz", &m.Tb_druh_poz},
      {"tb_Pot_vla", &m.Tb_pot_vla},     {"tb_TeTy1", &m.Tb_tety1},         {"tb_LDU", &m.TB_LDU},
      {"tb_Kval_P", &m.Tb_kval_p},       {"tb_Duv_tezb", &m.Tb_duv_tezb},   {"tb_Druh_Zal", &m.Tb_druh_zal},
      {"tb_Dan", &m.Tb_dan},             {"tb_Majetky", &m.TB_Majetky},     {"tb_Katastry", &m.TB_KATAStry},
      {"tb_OLH", &m.TB_OLH},             {"tb_genKl", &m.TB_GenKL},         {"tb_imise98", &m.tb_imise98},
      {"tb_imise99", &m.TB_Imise99},     {"Tb_puvod", &m.Tb_Puvod},         {"tb_DrevCis", &m.Tb_DrevCis},
      {"tb_posk", &m.TB_POSK},           {"Tb_OrgUr1", &m.TB_OrgUr1},       {"Tb_OrgUr2", &m.TB_OrgUr2},
      {"Tb_OrgUr3", &m.Tb_OrgUr3},       {"TB_Mel_Drev", &m.TB_MEL_DREV},   {"TB_Cis_Bezl", &m.Tb_CIS_BEZL},
      {"TB_Cis_Jine", &m.TB_Cis_Jine},   {"TB_Zp_TEZBY", &m.Tb_ZP_TEZBY},   {"TB_ODVOZ_TEZ", &m.Tb_ODVOZ_TEZ},
      {"Tb_RustTab", &m.Tb_RustTab},     {"tb_LeOb98", &m.Tb_leob98},       {"tb_LeOb99", &m.Tb_leob99},
  };
  // A name the class does not publish is passed over without notice, so a misspelt entry shows up
  // only as a table that was never set. The cast to TObject* gives the property setter the base
  // pointer it is handed for every entry.
  for (const auto& [name, table] : bindings)
    if (const TPropInfo* prop = ciselnik.ClassType().FindProp(name))
      prop->Set(ciselnik, rtl::PropValue(static_cast<TObject*>(table)));
}

// Loads the lists in turn. An error in a required table reaches the caller and stops the rest,
// while the third level and the thinning table may fail without effect on the others.
void NactiCiselnikyPHS_DB98(TCiselNerion& c, TOvr98& m) {
  phsload::LoadManagers(c, m.TB_OLH);
  phsload::LoadManagementSets(c, m.TB_HS, &m.Querydotaz);
  phsload::LoadMzdRows(c, m.TB_MEL_DREV);
  LoadProtectedAreas(c, m);
  phsload::LoadOrgLevel(c.GetOrgUr1MN(), m.TB_OrgUr1);
  phsload::LoadOrgLevel(c.GetOrgUr2MN(), m.TB_OrgUr2);
  if (PhsFileExists(m, "ORGUR3.DB")) {
    try {
      phsload::LoadOrgLevel(c.GetOrgUr3MN(), m.Tb_OrgUr3);
    } catch (const std::exception&) {
      // The third level is optional.
    }
  }
  if (PhsFileExists(m, "probir.DB")) {
    // Rows read before an error stay in the list; only the remainder is lost.
    try {
      LoadThinningRows(c, m);
    } catch (const std::exception&) {
      // The thinning table is optional.
    }
  }
  // The directive is read only when both its file and its list object exist. Unlike the two
  // optional tables above, a read error here goes to the caller.
  if (PhsFileExists(m, "VornaRSH.DB"))
    if (TVornaRSHMN* directive = c.GetVornaRSHMN()) directive->LoadFromDataSet(m.Tb_VornaRSH);
}

// Rewrites each table from memory, one after another. Apart from the guarded management-set rows,
// an exception ends the save, leaving the later tables as they were.
void UlozCiselnikyPHS_DB98(TCiselNerion& c, TOvr98& m) {
  // 1. Management sets; a row that cannot be written is passed over.
  ReopenEmptied(m.TB_HS);
  if (TCisHsMN* sets = c.GetCisHsMN())
    for (TElement* e : sets->Prvky()) {
      auto* set = static_cast<TCisHs*>(e);
      // The guard covers one row from Append to Post, so a rejected row costs only itself and the
      // loop goes on.
      try {
        m.TB_HS.Append();
        PutCodeListNumber(m.TB_HS, "CISLO_HS", set->CISLO_HS);
        PutCodeListColumn(m.TB_HS, "NAZEV_HS", set->NAZEV_HS);
        PutCodeListNumber(m.TB_HS, "OBMYTI", set->OBMYTI);
        PutCodeListNumber(m.TB_HS, "OBN_DOBA", set->OBN_DOBA);
        PutCodeListNumber(m.TB_HS, "POD_MEL_DR", set->MZD);
        PutCodeListColumn(m.TB_HS, "ODVOZ_TEZ", set->ODVOZ_TEZ);
        PutCodeListColumn(m.TB_HS, "SEST_DTO", set->JdeDoSestavDTO);
        m.TB_HS.Post();
      } catch (const std::exception&) {
        // Drops the half-filled row, so that the next Append does not try to post it again. Cancel
        // may itself raise, hence the wrapper.
        IgnoringCodeListError([&] { m.TB_HS.Cancel(); });
      }
    }
  FinishRewrite(m.TB_HS);

  // 2. Organisational units; the third level only when it holds units.
  SaveOrgLevel(c.GetOrgUr1MN(), m.TB_OrgUr1);
  SaveOrgLevel(c.GetOrgUr2MN(), m.TB_OrgUr2);
  // Skipping an absent or empty third level means its table is neither opened nor emptied.
  if (TOrgUrMN* third = c.GetOrgUr3MN(); third && third->GetPocetPrvku() > 0) SaveOrgLevel(third, m.Tb_OrgUr3);

  // 3. Cadastral areas with a code.
  ReopenEmptied(m.TB_KATAStry);
  if (TKodPopisMN* areas = c.GetKatastryMN())
    for (TElement* e : areas->Prvky()) {
      auto* area = static_cast<TKodPopis*>(e);
      // An area with a blank code stays in memory but gets no row.
      if (RemoveSpaces(area->Kod).empty()) continue;
      m.TB_KATAStry.Append();
      PutCodeListColumn(m.TB_KATAStry, "KOD", area->Kod);
      PutCodeListColumn(m.TB_KATAStry, "POPIS", area->Popis);
      m.TB_KATAStry.Post();
    }
  FinishRewrite(m.TB_KATAStry);

  // 4. Forest managers: older tables gain the columns first.
  ReopenEmptied(m.TB_OLH);
  // ICO_RC stands in for all three columns: when it is found, no ALTER TABLE is run.
  if (!m.TB_OLH.FindField("ICO_RC")) {
    // The exclusive hold is given up first, because the statements run through a separate query
    // that needs access to the table.
    m.TB_OLH.Close();
    m.TB_OLH.Exclusive = false;
    const bool added = TryCodeListStatement(m.Querydotaz, "ALTER TABLE OLH ADD ICO_RC CHAR(12)") &&
                       TryCodeListStatement(m.Querydotaz, "ALTER TABLE OLH ADD OKR_URAD CHAR(4)") &&
                       TryCodeListStatement(m.Querydotaz, "ALTER TABLE OLH ADD CIS_LIC CHAR(12)");
    rtl::ShowMessage(added ? "Do tabulky OLH se přidávají kolonky ICO_RC,OKR_URAD,CIS_LIC." : "Nelze rozšířit tabulku OLH");
    // The table was emptied before the columns were added, so appending still starts from no rows,
    // now in shared mode.
    m.TB_OLH.Open();
  }
  if (TOLHMN* managers = c.GetOLHMN()) {
    int position = 0;
    for (TElement* e : managers->Prvky()) {
      auto* manager = static_cast<TOLH*>(e);
      m.TB_OLH.Append();
      // Kod is the position in the list, counted from 0, so it differs in every row even if two
      // managers share a KOD.
      PutCodeListColumn(m.TB_OLH, "Kod", std::to_string(position++));
      PutCodeListColumn(m.TB_OLH, "POPIS", manager->JMENO);
      PutCodeListColumn(m.TB_OLH, "ICO_RC", manager->KOD);
      PutCodeListColumn(m.TB_OLH, "OKR_URAD", manager->OKR_URAD);
      PutCodeListColumn(m.TB_OLH, "CIS_LIC", manager->CIS_LIC);
      m.TB_OLH.Post();
    }
  }
  FinishRewrite(m.TB_OLH);

  // 5. Owners, each code once.
  ReopenEmptied(m.TB_Majetky);
  if (TmajetkyMN* owners = c.GetMajetkyMN())
    for (TElement* e : owners->Prvky()) {
      auto* owner = static_cast<Tmajetky*>(e);
      // After SetKey the assignment fills a search key, not a row, and GotoKey looks for an exact
      // match. As the table began empty, a match is an owner posted earlier in this loop, so the
      // first owner with a code wins.
      m.TB_Majetky.SetKey();
      // FieldByName is used here because the search cannot work without MAJ_KOD; a table lacking
      // it raises instead of being passed over.
      m.TB_Majetky.FieldByName("MAJ_KOD").SetAsString(owner->MAJ_KOD_C);
      if (m.TB_Majetky.GotoKey()) continue;
      m.TB_Majetky.Append();
      PutCodeListColumn(m.TB_Majetky, "MAJ_KOD", owner->MAJ_KOD_C);
      PutCodeListColumn(m.TB_Majetky, "MAJ_DRUH", owner->MAJ_DRUH_C);
      PutCodeListColumn(m.TB_Majetky, "MAJ_NAZ", owner->MAJ_NAZ_C);
      m.TB_Majetky.Post();
    }
  FinishRewrite(m.TB_Majetky);
}

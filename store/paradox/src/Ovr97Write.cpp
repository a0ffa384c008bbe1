// Writing the plan into the tables of the 1997 layout: the unit's header and
// whole divisions, every element appended as a new row linked to its
// parent's row.
#include "Ovr97Columns.h"
#include "Ovr98RowSupport.h"
#include "db/DeferredFlush.h"
#include "store/SaveAllOrNothing.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "store/Ovr98RowIO.h"
#include "store/TableRoutines.h"

namespace {

std::string Ovr97WriteLabel(TObecnyLesniPrvek& e) { return e.GetPropValue("CeleOznaceni"); }

template <class E>
std::vector<E*> Ovr97Items(TPlanMnozina<E>* set) {
  std::vector<E*> out;
  if (!set) return out;
  for (int i = 0; i < set->GetPocetPrvku(); ++i) out.push_back(set->At(i));
  return out;
}

// Detaches the handlers of DREVINA and of the thinning and final-cut views
// that would add or change proposal rows while the writer appends its own,
// and the storey hook that ranges the proposal views on every storey event;
// they are attached again however the writing ends, and the views are ranged
// on the current storey once.
//
// The tables below the division that the writer appends to (and the proposal
// views of a storey) are also taken off their masters while it writes: each
// new row sits where its key puts it whatever the view shows, the writer reads
// a parent's ID from the parent's current row (the row it posted last), and
// so no view has to follow every new master row. They are linked again, from
// the top, however the writing ends, each put back on the row it stood on when
// that row lies under its master's current row, as the linked writing leaves
// it. The tables whose rows may fail to post (other land and areas, bare
// land) and the damage rows, left in edit, stay linked.
class TOvr97WriterGuard {
 public:
  explicit TOvr97WriterGuard(TOvr& ovr) : ovr_(ovr), storeyHook_(std::move(ovr.StoreyHook)) {
    ovr.StoreyHook = nullptr;
    for (db::TTable* t : {&ovr.TB_DR, &ovr.TB_NAVRH, &ovr.TB_TEZOB}) {
      Saved s{t, std::move(t->AfterInsert), std::move(t->AfterOpen), std::move(t->AfterPost),
              std::move(t->BeforeInsert)};
      t->AfterInsert = t->AfterOpen = t->AfterPost = t->BeforeInsert = nullptr;
      saved_.push_back(std::move(s));
    }
    // Masters first; taken off from the bottom up, so that no view moves
    // below one already taken off.
    for (db::TTable* t : {&ovr.TB_DL, &ovr.TB_Porost, &ovr.TB_POR_POZN, &ovr.TB_PREKRYV, &ovr.TB_SK, &ovr.TB_PS_POZN,
                          &ovr.TB_ETAZ, &ovr.TB_DR, &ovr.Tb_navrh1, &ovr.TB_NAVRH, &ovr.TB_TEZOB, &ovr.TB_Pror,
                          &ovr.TB_ZAL})
      if (t->MasterSource()) links_.push_back({t, t->MasterSource()});
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) it->table->SetMasterSource(nullptr);
  }
  ~TOvr97WriterGuard() {
    for (const Link& l : links_) {
      try {
        Relink(l);
      } catch (const std::exception&) {
        // The table stays where the link puts it; the rows written are kept.
      }
    }
    for (Saved& s : saved_) {
      s.table->AfterInsert = std::move(s.afterInsert);
      s.table->AfterOpen = std::move(s.afterOpen);
      s.table->AfterPost = std::move(s.afterPost);
      s.table->BeforeInsert = std::move(s.beforeInsert);
    }
    ovr_.StoreyHook = std::move(storeyHook_);
    try {
      if (ovr_.StoreyHook) ovr_.StoreyHook();
    } catch (const std::exception&) {
      // The views stay as they are; the rows written are kept.
    }
  }
  TOvr97WriterGuard(const TOvr97WriterGuard&) = delete;
  TOvr97WriterGuard& operator=(const TOvr97WriterGuard&) = delete;

 private:
  struct Saved {
    db::TTable* table;
    db::TDataSet::TDataSetNotifyEvent afterInsert, afterOpen, afterPost, beforeInsert;
  };
  struct Link {
    db::TTable* table;
    db::TDataSource* master;
  };
  static void Relink(const Link& l) {
    db::TTable& t = *l.table;
    const bool onRow = t.Active() && t.State() == db::dsBrowse && !t.IsEmpty();
    const db::Value id = onRow ? t.FieldByName("ID").Value() : db::Value();
    const db::Value vazba = onRow ? t.FieldByName("VAZBA").Value() : db::Value();
    t.SetMasterSource(l.master);
    db::TDataSet* master = l.master->DataSet();
    if (!onRow || !master || !master->Active() || master->IsEmpty()) return;
    if (vazba.AsFloat() == master->FieldByName("ID").AsFloat()) t.Locate("ID", {id});
  }
  TOvr& ovr_;
  std::function<void()> storeyHook_;
  std::vector<Saved> saved_;
  std::vector<Link> links_;
};

// A written row is posted and its table marked for writing; the table stays
// in browse state, so that the next new row (here or in a table below it)
// has no pending edit to cancel first.
void PostAndFlush(db::TDataSet& table) {
  table.Post();
  rowio::FlushIfTable(table);
}

// The writer fills each new row before it posts it, once.
constexpr TOvr::TRowPost kOnePost = TOvr::TRowPost::Unposted;

// The storey's proposal rows of one kind carry its area only on the first.
struct TOvr97AreaCarrier {
  bool thinningWritten = false;
  bool finalCutWritten = false;
};

void PridejDrevinu_db(TDrevina& species, TEtaz& storey, TOvr& Ovr, TOvr97AreaCarrier& carrier) {
  Ovr.AppendDrevinaRow(kOnePost);
  Ovr.TB_DR.FieldByName("DR_ZKR").SetAsString(species.DR_ZKR);
  rowio::WriteValues(species, Ovr.TB_DR, ovr97::kSpeciesColumns);
  Ovr.TB_DR.FieldByName("IMISE").SetAsString(ImiseToStore(species));
  PostAndFlush(Ovr.TB_DR);

  db::TTable& n = Ovr.Tb_navrh1;
  if (!(SameFloat(3, storey.TV_P, 0) && storey.TV_NAL.empty() && storey.TV_POC == 0)) {
    Ovr.AppendNavrhRow(kOnePost);
    n.FieldByName("N_Zkratka_Dreviny").SetAsString(species.DR_ZKR);
    n.FieldByName("N_Druh_Vykonu").SetAsInteger(11);
    n.FieldByName("N_Plocha").SetAsFloat(carrier.thinningWritten ? 0 : storey.TV_P);
    rowio::TextToColumn(n.FieldByName("N_Nalehavost"), rtl::Trim(storey.TV_NAL));
    n.FieldByName("Pocet_Zasahu").SetAsInteger(storey.TV_POC);
    n.FieldByName("N_Objem").SetAsInteger(species.DR_TV);
    n.FieldByName("N_Procento").SetAsInteger(species.N_ProcentoTV);
    n.FieldByName("N_ObjemHa").SetAsInteger(species.N_ObjemHaTV);
    n.FieldByName("ZpZadTV").SetAsString(species.ZpZadTV);
    PostAndFlush(n);
    carrier.thinningWritten = true;
  }
  if (!(SameFloat(3, storey.TO_P, 0) && storey.TO_NAL.empty())) {
    Ovr.AppendNavrhRow(kOnePost);
    n.FieldByName("N_Zkratka_Dreviny").SetAsString(species.DR_ZKR);
    n.FieldByName("N_Druh_Vykonu").SetAsInteger(10);
    n.FieldByName("N_Plocha").SetAsFloat(carrier.finalCutWritten ? 0 : storey.TO_P);
    rowio::TextToColumn(n.FieldByName("N_Nalehavost"), rtl::Trim(storey.TO_NAL));
    n.FieldByName("N_Objem").SetAsInteger(species.DR_TO);
    n.FieldByName("ZpZadTV").SetAsString(species.ZpZadTO);
    rowio::TextToColumn(n.FieldByName("Duvod"), storey.TO_DUVOD);
    PostAndFlush(n);
    carrier.finalCutWritten = true;
  }

  TPoskozeniMN* damages = species.ExistingPoskozeniMN();
  if (damages) damages->RemoveDuplicatePOSKOZ_D();
  for (TPoskozeni* d : Ovr97Items(damages)) {
    Ovr.AppendPoskozRow();
    Ovr.Tb_Poskoz.FieldByName("Druh_poskozeni").SetAsInteger(d->POSKOZ_D);
    Ovr.Tb_Poskoz.FieldByName("Stupen_poskozeni").SetAsInteger(d->POSKOZ_R);
    Ovr.Tb_Poskoz.Post();
    if (Ovr.Tb_Poskoz.State() == db::dsBrowse && !Ovr.Tb_Poskoz.IsEmpty()) Ovr.Tb_Poskoz.Edit();
  }
}

void PridejEtaz_db(TEtaz& storey, TOvr& Ovr) {
  Ovr.AppendEtazRow(kOnePost);
  rowio::WriteValues(storey, Ovr.TB_ETAZ, ovr97::kStoreyColumns);
  PostAndFlush(Ovr.TB_ETAZ);
  db::TTable& n = Ovr.Tb_navrh1;
  if (!(SameFloat(3, storey.PRO_P, 0) && storey.PRO_NAL.empty() && storey.PRO_POC == 0)) {
    Ovr.AppendNavrhRow(kOnePost);
    n.FieldByName("N_Zkratka_Dreviny").SetAsString("000");
    n.FieldByName("N_Druh_Vykonu").SetAsInteger(12);
    n.FieldByName("N_Plocha").SetAsFloat(storey.PRO_P);
    rowio::TextToColumn(n.FieldByName("N_Nalehavost"), rtl::Trim(storey.PRO_NAL));
    n.FieldByName("Pocet_Zasahu").SetAsInteger(storey.PRO_POC);
    PostAndFlush(n);
  }
  TOvr97AreaCarrier carrier;
  for (TDrevina* species : Ovr97Items(storey.ExistingDrevinaMN())) PridejDrevinu_db(*species, storey, Ovr, carrier);
  for (TZalesneni* z : Ovr97Items(storey.ExistingZalesneniMN())) {
    Ovr.AppendNavrhRow(kOnePost);
    rowio::WriteValues(*z, n, ovr97::kAfforestationColumns);
    PostAndFlush(n);
  }
}

void PridejPorost_db(TPorost& stand, TOvr& Ovr) {
  db::TTable& t = Ovr.TB_Porost;
  Ovr.AppendPorostRow(kOnePost);
  rowio::WriteValues(stand, t, ovr97::kStandColumns);
  TKategorie1MN* categories = stand.ExistingKategorie1MN();
  t.FieldByName("KATEGORIE").SetAsInteger(categories ? categories->GetKATEGORIEint() : 0);
  if (TOrg_UrovenMN* levels = stand.ExistingOrg_UrovenMN()) {
    if (TOrg_Uroven* first = levels->At(0)) t.FieldByName("ORG_UROVEN1").SetAsInteger(first->ORG_UROVEN);
    if (TOrg_Uroven* second = levels->At(1)) t.FieldByName("ORG_UROVEN2").SetAsInteger(second->ORG_UROVEN);
  }
  PostAndFlush(t);

  // The text: one row per line (a longer line in pieces, as a note is cut),
  // one empty row without text.
  TStringList* text = stand.GetPOR_TEXT();
  std::vector<std::string> rows;
  for (int i = 0; text && i < text->Count(); ++i)
    for (std::string& piece : rowio::NotePieces((*text)[i])) rows.push_back(std::move(piece));
  if (rows.empty()) rows.emplace_back();
  for (const std::string& row : rows) {
    Ovr.AppendPorPoznRow(kOnePost);
    Ovr.TB_POR_POZN.FieldByName("POZNAMKA").SetAsString(row);
    PostAndFlush(Ovr.TB_POR_POZN);
  }

  for (TKategorie1* k : Ovr97Items(stand.ExistingKategorie1MN())) {
    Ovr.AppendPrekryvRow(kOnePost);
    Ovr.TB_PREKRYV.FieldByName("Ktg_str").SetAsString(k->KATEGORIE);
    PostAndFlush(Ovr.TB_PREKRYV);
  }

  for (TBezlesi* b : Ovr97Items(stand.ExistingBezlesiMN())) {
    Ovr.AppendBezlesiRow();
    try {
      rowio::WriteValues(*b, Ovr.Tb_BZL, ovr97::kBezlesiColumns);
      PostAndFlush(Ovr.Tb_BZL);
    } catch (const std::exception&) {
      rtl::ShowMessage("Chyba při ukládání bezlesí : " + Ovr97WriteLabel(*b));
    }
  }

  for (TPorostniSkupina* group : Ovr97Items(stand.ExistingPorostniSkupinaMN())) {
    Ovr.AppendPsRow(kOnePost);
    rowio::WriteValues(*group, Ovr.TB_SK, ovr97::kGroupColumns);
    PostAndFlush(Ovr.TB_SK);
    Ovr.AppendPsPoznRow(kOnePost);
    Ovr.TB_PS_POZN.FieldByName("Poznamka").SetAsString(group->PSK_TEXT);
    PostAndFlush(Ovr.TB_PS_POZN);
    for (TEtaz* storey : Ovr97Items(group->ExistingEtazMN())) PridejEtaz_db(*storey, Ovr);
  }

  // Other land and other areas hang under the division.
  for (TJinyPozemek* j : Ovr97Items(stand.ExistingJinyPozemekMN())) {
    Ovr.AppendJinePozRow();
    try {
      rowio::WriteValues(*j, Ovr.Tb_jine, ovr97::kJineColumns);
      Ovr.Tb_jine.FieldByName("Kategorie").SetAsString(j->GetKategorie1MN()->GetKategorieVcetnePrekryvu());
      PostAndFlush(Ovr.Tb_jine);
    } catch (const std::exception&) {
      rtl::ShowMessage("Chyba při ukládání jiného pozemku : " + Ovr97WriteLabel(*j));
    }
  }
  for (TOstatni* o : Ovr97Items(stand.ExistingOstatniMN())) {
    Ovr.AppendOstPozRow();
    try {
      rowio::WriteValues(*o, Ovr.Tb_ost, ovr97::kOstColumns);
      PostAndFlush(Ovr.Tb_ost);
    } catch (const std::exception&) {
      rtl::ShowMessage("Chyba při ukládání ostatní plochy : " + Ovr97WriteLabel(*o));
    }
  }
}

}  // namespace

const std::vector<std::string>& Ovr97PropertiesNotHeld() {
  static const std::vector<std::string> names = {"CIL_HS",    "LVS",       "PLT",     "TO_ZPUSOB",
                                                 "GEN_PUVOD", "GEN_PUVOD_OBLAST", "SLT_XML", "OCHR_PRIR",
                                                 "LT_BZL",    "SLT_BZL"};
  return names;
}

std::string Ovr97NotHeldProtocol() {
  std::string names;
  for (const std::string& name : Ovr97PropertiesNotHeld()) names += (names.empty() ? "" : ", ") + name;
  return "Silvarex 97 nemá místo pro " + names +
         " ani pro barvy zadání; podíly etáží se dopočítají z ploch etáží, jiné pozemky a ostatní plochy patří "
         "k oddělení, název LHC drží 30 znaků a kvalita dřeviva jen číslo.";
}

void UlozLHC_db(TLHC* LHC, TOvr& Ovr) {
  db::TTable& t = Ovr.Tb_LHC;
  if (t.State() != db::dsInsert) t.Edit();
  t.FieldByName("LHC_KOD").SetAsInteger(LHC->LHC_KOD);
  t.FieldByName("LHC_NAZ").SetAsString(LHC->LHC_NAZ);
  t.FieldByName("LHP_OD").SetAsString(LHC->LHP_OD);
  t.FieldByName("LHP_DO").SetAsString(LHC->LHP_DO);
  try {
    t.FieldByName("ETAT_TO").SetAsInteger(LHC->ETAT_TO);
    t.FieldByName("ETAT_TV").SetAsInteger(LHC->ETAT_TV);
    t.FieldByName("ETAT").SetAsInteger(LHC->ETAT);
  } catch (const std::exception&) {
    // A header without the felling limits keeps the rest.
  }
  std::string source = t.FieldByName("Puv_Dat").AsString();
  LHC->PUVOD_DAT = source.empty() || source == "0" ? "Silvarex 97" : source;
  t.Post();
}

// Each division is saved all or nothing: a failed save leaves the tables
// as before it (reported; an error the writer raises is passed on).
bool UlozOddeleni_db(TOddeleni* Oddeleni, TOvr& Ovr) {
  return SaveAllOrNothing(Ovr.DataDirectory(), "oddělení " + std::to_string(Oddeleni->ODD), Ovr.DataTables(), [&] {
    TOvr97WriterGuard guard(Ovr);
    // Each table the division touches is written once, at the end; so are
    // the ID counters.
    db::TDeferredFlushes flushes;
    THeldIds ids(Ovr.TB_ID);
    Ovr.AppendOddeleniRow(kOnePost);
    Ovr.TB_ODD.FieldByName("ODD").SetAsInteger(Oddeleni->ODD);
    PostAndFlush(Ovr.TB_ODD);
    for (TDilec* compartment : Ovr97Items(Oddeleni->GetDilecMN())) {
      Ovr.AppendDilecRow(kOnePost);
      Ovr.TB_DL.FieldByName("DIL").SetAsString(compartment->DIL);
      PostAndFlush(Ovr.TB_DL);
      for (TPorost* stand : Ovr97Items(compartment->ExistingPorostMN())) PridejPorost_db(*stand, Ovr);
    }
    ids.Finish();
    flushes.Finish();
    return true;
  });
}

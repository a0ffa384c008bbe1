// Rows of the 1997 data module: the handlers of its tables, new linked rows,
// the deletion of divisions with everything below them, and the sums and
// texts of the printing program's layouts.
#include <algorithm>
#include <cmath>

#include "Ovr98RowSupport.h"
#include "codelists/PlanningTables.h"
#include "codelists/SpeciesGroups.h"
#include "db/Errors.h"
#include "db/TableFile.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "store/Ovr97.h"
#include "store/TableRoutines.h"

namespace {

// Sets a field with its change notification detached.
void SetQuietly(db::TField& field, double value) {
  // The handler is cleared explicitly after the move, because a moved-from callable is not
  // guaranteed to be empty.
  auto handler = std::move(field.OnChange);
  field.OnChange = nullptr;
  try {
    field.SetAsFloat(value);
  } catch (...) {
    // A refused value must not cost the field its notification, so the handler goes back before
    // the exception travels on.
    field.OnChange = std::move(handler);
    throw;
  }
  field.OnChange = std::move(handler);
}

// A missing column or a null value is left as it is, so rounding never turns "not entered" into 0.
// With quietly set, the field's OnChange does not see the rounded value as a new entry.
void RoundOvr97Field(db::TDataSet& ds, const char* name, bool quietly = false) {
  db::TField* f = ds.FindField(name);
  if (!f || f->IsNull()) return;
  double v = RoundTo2Decimals(f->AsFloat());
  if (quietly)
    SetQuietly(*f, v);
  else
    f->SetAsFloat(v);
}

// A column the table does not have counts as not empty, so callers never act on it.
bool Ovr97EmptyText(db::TDataSet& ds, const char* name) {
  db::TField* f = ds.FindField(name);
  return f && f->AsString().empty();
}

// Walks the bookmarks of tables whose current rows are to be kept.
class TRowKeeper {
 public:
  // List masters before their details, since the rows are restored in this order. Closed and empty
  // tables have no row to mark and are skipped.
  explicit TRowKeeper(std::initializer_list<db::TTable*> tables) {
    for (db::TTable* t : tables)
      if (t->Active() && !t->IsEmpty()) marks_.push_back({t, t->GetBookmark()});
  }
  // Each table is restored in its own try block: one failure does not stop the others, and no
  // exception leaves the destructor, which would end the program.
  ~TRowKeeper() {
    for (auto& [t, mark] : marks_) {
      try {
        // A detail follows its restored master first, then goes back to its row.
        (void)t->IsEmpty();
        // The mark can have lost its row while the keeper was alive, so it is checked before the
        // jump.
        if (t->BookmarkValid(mark)) t->GotoBookmark(mark);
      } catch (const std::exception&) {
        // A row that went away stays unrestored.
      }
    }
  }
  // A copy would move the tables back a second time, at a moment nobody expects.
  TRowKeeper(const TRowKeeper&) = delete;
  TRowKeeper& operator=(const TRowKeeper&) = delete;

 private:
  std::vector<std::pair<db::TTable*, db::TBookmark>> marks_;
};

}  // namespace

// ---- Handlers ----

void TOvr::BindTableEvents() {
  // The handlers capture this, so the module must stay at its address as long as its tables can
  // raise events. TB_DR, TB_ETAZ and the proposal views are not in this first loop because their
  // AfterPost does more than flush.
  auto flush = [this](db::TDataSet& ds) { FlushAfterPost(ds); };
  for (db::TTable* t : {&TB_ODD, &TB_DL, &TB_Porost, &TB_ID, &TB_SK, &Tb_Poskoz}) t->AfterPost = flush;
  TB_SK.BeforePost = [this](db::TDataSet& ds) { PsBeforePost(ds); };
  auto storey = [this](db::TDataSet& ds) { EtazStoreyEvent(ds); };
  TB_ETAZ.BeforeEdit = storey;
  TB_ETAZ.AfterEdit = storey;
  TB_ETAZ.AfterPost = storey;
  TB_ETAZ.BeforePost = [this](db::TDataSet& ds) { EtazBeforePost(ds); };
  TB_ETAZ.FieldByName("HS").OnChange = [this](db::TField& f) { EtazHsChange(f); };
  auto ranges = [this](db::TDataSet& ds) { StoreyViewAfterOpen(ds); };
  // Reopening one of these views calls the storey hook again.
  for (db::TTable* t : {&TB_DR, &TB_NAVRH, &TB_TEZOB, &TB_ZAL}) t->AfterOpen = ranges;
  TB_DR.BeforeInsert = [this](db::TDataSet& ds) { DrevinaBeforeInsert(ds); };
  TB_DR.AfterPost = [this](db::TDataSet& ds) { DrevinaAfterPost(ds); };
  for (db::TTable* t : {&TB_NAVRH, &TB_TEZOB}) t->BeforeInsert = [this](db::TDataSet& ds) { ProposalBeforeInsert(ds); };
  TB_TEZOB.AfterInsert = [this](db::TDataSet& ds) { FinalCutAfterInsert(ds); };
  TB_NAVRH.AfterInsert = [this](db::TDataSet& ds) { ThinningAfterInsert(ds); };
  for (db::TTable* t : {&TB_NAVRH, &TB_TEZOB, &TB_ZAL}) t->AfterPost = [this](db::TDataSet& ds) { ViewAfterPost(ds); };
  TB_ZAL.BeforePost = [this](db::TDataSet& ds) { AfforestationBeforePost(ds); };
  // The entry mode of an afforestation row follows what was entered last.
  TB_ZAL.FieldByName("N_Procento").OnChange = [this](db::TField&) { TB_ZAL.FieldByName("ZpZadTV").SetAsString("1"); };
  // The last of the two fields to change decides the mode: entering a percentage and then an area
  // leaves "2". Code that merely tidies N_Plocha must therefore detach this handler, as
  // AfforestationBeforePost does.
  TB_ZAL.FieldByName("N_Plocha").OnChange = [this](db::TField&) { TB_ZAL.FieldByName("ZpZadTV").SetAsString("2"); };
  Tb_Poskoz.AfterInsert = [this](db::TDataSet& ds) { PoskozAfterInsert(ds); };
  Tb_Poskoz.BeforePost = [this](db::TDataSet& ds) { PoskozBeforePost(ds); };
}

void TOvr::FlushAfterPost(db::TDataSet& dataSet) {
  rowio::FlushIfTable(dataSet);
}

// A group is never posted with an empty PSK; it gets "vv" instead. The areas are rounded here,
// before the row is stored, so that later sums work on the stored two decimals.
void TOvr::PsBeforePost(db::TDataSet& dataSet) {
  if (Ovr97EmptyText(dataSet, "PSK")) dataSet.FieldByName("PSK").SetAsString("vv");
  RoundOvr97Field(dataSet, "PSK_P0");
  RoundOvr97Field(dataSet, "PSK_V");
  RoundOvr97Field(dataSet, "PSK_P", true);
}

// Serves BeforeEdit, AfterEdit and AfterPost alike, so the hook also runs before an edit begins.
// The hook is optional.
void TOvr::EtazStoreyEvent(db::TDataSet& dataSet) {
  if (StoreyHook) StoreyHook();
  FlushAfterPost(dataSet);
}

void TOvr::EtazBeforePost(db::TDataSet& dataSet) {
  RoundOvr97Field(dataSet, "ETAZ_PP");
  RoundOvr97Field(dataSet, "ETAZ_PS");
}

// A new HS overwrites the storey's rotation values with those of the row found in TB_HS, including
// ones typed in earlier. With TB_HS closed or empty the storey keeps what it has.
void TOvr::EtazHsChange(db::TField& field) {
  if (!TB_HS.Active() || TB_HS.IsEmpty()) return;
  TB_HS.FindNearest({db::Value::Int(field.AsInteger())});
  if (TB_HS.Eof() && TB_HS.Bof()) return;
  db::TDataSet& etaz = *field.DataSet();
  for (const char* c : {"OBMYTI", "OBN_DOBA", "POC_OBNOVY"})
    etaz.FieldByName(c).SetAsInteger(TB_HS.FieldByName(c).AsInteger());
  // The source column has another name than the target, which is why it is not part of the loop
  // above.
  etaz.FieldByName("MZD").SetAsInteger(TB_HS.FieldByName("POD_MEL_DR").AsInteger());
}

void TOvr::StoreyViewAfterOpen(db::TDataSet&) {
  if (StoreyHook) StoreyHook();
}

// A row left without a species is dropped when the next one is begun, so abandoned blank rows do
// not pile up. Only the current row is looked at.
void TOvr::DrevinaBeforeInsert(db::TDataSet& dataSet) {
  if (!dataSet.IsEmpty() && Ovr97EmptyText(dataSet, "DR_ZKR")) dataSet.Delete();
}

// Blank proposal rows would also count towards the limit of one row per species in
// SetProposalDefaults.
void TOvr::ProposalBeforeInsert(db::TDataSet& dataSet) {
  if (!dataSet.IsEmpty() && Ovr97EmptyText(dataSet, "N_Zkratka_dreviny")) dataSet.Delete();
}

// A species posted in a storey whose view has rows for some of its species,
// but fewer than the storey has species, starts a row of that view.
void TOvr::InsertProposalForNewSpecies(db::TTable& view) {
  if (!view.Active()) return;
  int64_t rows = view.RecordCount();
  // With 3 species, a view of 1 or 2 rows gets a new one. A view of 0 rows has no proposal to
  // extend and stays empty, and one of 3 is complete. Insert runs the view's own handlers, which
  // fill in the defaults.
  if (rows >= 1 && rows < TB_DR.RecordCount()) view.Insert();
}

void TOvr::DrevinaAfterPost(db::TDataSet& dataSet) {
  InsertProposalForNewSpecies(TB_NAVRH);
  InsertProposalForNewSpecies(TB_TEZOB);
  // The table new ids are drawn from is posted before the species table is flushed, so a pending
  // change of it is not left behind.
  PostIfEditing(TB_ID);
  FlushAfterPost(dataSet);
}

void TOvr::SetProposalDefaults(db::TDataSet& view, const char* kind, const char* urgency, bool finalCut) {
  // A view that counts 3 rows against 3 species is full and refuses the insert; with 2 rows it
  // goes on to the defaults.
  if (view.RecordCount() >= TB_DR.RecordCount()) {
    // One row per species: a further row has no species to name.
    rtl::ShowMessage("Nelze přidávat, chybí další dřevina.");
    view.Cancel();
    // After the cancelled insert, editing resumes on a remaining row; an empty view has none to
    // edit.
    if (!view.IsEmpty()) view.Edit();
    return;
  }
  rowio::SetNewProposalValues(view, TB_ETAZ, TB_DR, TB_ID, kind, urgency, finalCut);
}

void TOvr::FinalCutAfterInsert(db::TDataSet& dataSet) { SetProposalDefaults(dataSet, "10", "2", true); }

void TOvr::ThinningAfterInsert(db::TDataSet& dataSet) {
  // The limit is exclusive: age 40 gives urgency "1", age 41 gives "2". TB_ETAZ must stand on the
  // storey the row belongs to.
  bool young = TB_ETAZ.FieldByName("VEK").AsInteger() < 41;
  SetProposalDefaults(dataSet, "11", young ? "1" : "2", false);
}

void TOvr::ViewAfterPost(db::TDataSet& dataSet) {
  PostIfEditing(TB_ID);
  FlushAfterPost(dataSet);
}

void TOvr::AfforestationBeforePost(db::TDataSet& dataSet) {
  // The area is rounded quietly, as the OnChange of N_Plocha would otherwise switch a row entered
  // by percentage to mode "2" on posting. nearbyint in the default mode takes halves to the even
  // neighbour: 0.125 becomes 12.5, then 12, and is stored as 0.12.
  if (db::TField* area = dataSet.FindField("N_PLOCHA"); area && !area->IsNull())
    SetQuietly(*area, std::nearbyint(area->AsFloat() * 100) / 100);
  // The check comes last, so it sees the row with its rounded area, and the four parent tables
  // must stand on the row's own parents.
  rowio::RefuseUnknownAfforestation(dataSet, TB_ODD, TB_DL, TB_Porost, TB_ETAZ);
}

void TOvr::PoskozAfterInsert(db::TDataSet& dataSet) {
  // The link is taken from the current species row, so TB_DR must already stand on the right
  // species.
  dataSet.FieldByName("VAZBA").SetValue(TB_DR.FieldByName("ID").Value());
}

// Tries the post from inside the event so that a duplicate kind of damage can be answered with a
// message instead of an error. BeforePost is detached meanwhile, because the inner Post would call
// this handler again without end, and every way out puts it back.
void TOvr::PoskozBeforePost(db::TDataSet& dataSet) {
  auto handler = std::move(dataSet.BeforePost);
  dataSet.BeforePost = nullptr;
  try {
    dataSet.Post();
    // The post that raised this event is still to finish, so the row goes back to the edit state.
    dataSet.Edit();
  } catch (const db::EDatabaseError&) {
    rtl::ShowMessage("U jedné dřeviny se nemůže vyskytovat dvakrát stejny druh poškozeni. Ruším poslední řádek.");
    try {
      // The refused row is removed, and a remaining row is put in edit for the outer post to
      // complete.
      dataSet.Delete();
      if (!dataSet.IsEmpty()) dataSet.Edit();
    } catch (...) {
      dataSet.BeforePost = std::move(handler);
      throw;
    }
  } catch (...) {
    dataSet.BeforePost = std::move(handler);
    throw;
  }
  dataSet.BeforePost = std::move(handler);
}

// ---- New rows ----


void TOvr::AppendRow(db::TDataSet& table, db::TDataSet& parent, const char* idKey, TRowPost post) {
  // Inserts a row linked to the parent's current row. The parent must therefore stand on the
  // intended row and have its ID, which means rows are appended from the division downwards.
  // Insert also runs the table's insert handlers.
  table.Insert();
  // The table's own handlers may have posted the new row already.
  if (table.State() != db::dsInsert && table.State() != db::dsEdit) table.Edit();
  // VAZBA := the parent's ID as its text gives it: a whole number of
  // fewer than 15 digits above 0 between two number columns is that number.
  db::TField& vazba = table.FieldByName("VAZBA");
  // The direct copy is a shortcut that must give the same number as the text. A parent ID of 1234
  // is copied as a value, while 0, a fraction or 1e14, which has 15 digits, goes through the text.
  const db::TField& parentId = parent.FieldByName("ID");
  const db::Value id = parentId.Value();
  if (vazba.DataType == db::ftFloat && parentId.DataType == db::ftFloat && id.kind() == db::Value::Kind::Float &&
      id.AsFloat() > 0 && id.AsFloat() < 1e14 && id.AsFloat() == std::trunc(id.AsFloat()))
    vazba.SetValue(id);
  else
    vazba.SetAsString(parentId.AsString());
  // The caller gets a linked row with its id but not yet posted. When no id can be given this way,
  // the code falls through to the posting path.
  if (idKey && post == TRowPost::Unposted && GiveNextIDUnposted(TB_ID, table, idKey)) return;
  if (idKey)
    AssignNextID(TB_ID, table, idKey);
  else
    table.Post();
  // The posted row is reopened, so on both paths the caller can go on filling its fields.
  if (table.State() != db::dsInsert && table.State() != db::dsEdit) table.Edit();
}

void TOvr::AppendOddeleniRow(TRowPost post) { AppendRow(TB_ODD, Tb_LHC, "ODDELENI", post); }
void TOvr::AppendDilecRow(TRowPost post) { AppendRow(TB_DL, TB_ODD, "DILEC", post); }
void TOvr::AppendPorostRow(TRowPost post) { AppendRow(TB_Porost, TB_DL, "POROST", post); }
void TOvr::AppendPsRow(TRowPost post) { AppendRow(TB_SK, TB_Porost, "PS", post); }
void TOvr::AppendPorPoznRow(TRowPost post) { AppendRow(TB_POR_POZN, TB_Porost, "POR_POZN", post); }
void TOvr::AppendPsPoznRow(TRowPost post) { AppendRow(TB_PS_POZN, TB_SK, "PS_POZN", post); }
void TOvr::AppendEtazRow(TRowPost post) { AppendRow(TB_ETAZ, TB_SK, "ETAZ", post); }
void TOvr::AppendDrevinaRow(TRowPost post) { AppendRow(TB_DR, TB_ETAZ, "DREVINA", post); }
// Goes through Tb_navrh1, not TB_NAVRH, whose insert handlers would fill in defaults or refuse the
// row.
void TOvr::AppendNavrhRow(TRowPost post) { AppendRow(Tb_navrh1, TB_ETAZ, "NAVRH", post); }
void TOvr::AppendPrekryvRow(TRowPost post) { AppendRow(TB_PREKRYV, TB_Porost, "PREKRYV", post); }
// Without an id key the row is posted right after its link is set.
void TOvr::AppendPoskozRow() { AppendRow(Tb_Poskoz, TB_DR, nullptr); }
void TOvr::AppendJinePozRow() { AppendRow(Tb_jine, TB_ODD, "JINE_POZ"); }
void TOvr::AppendOstPozRow() { AppendRow(Tb_ost, TB_ODD, "OST_POZ"); }
void TOvr::AppendBezlesiRow() { AppendRow(Tb_BZL, TB_Porost, "BEZLESI"); }

// ---- Deleting ----

void ClearDataSet(db::TDataSet& DataSet) { DeleteAllRows(DataSet); }

void TOvr::DeleteAllDivisions() {
  if (!TB_ODD.Active()) TB_ODD.Open();
  PostIfEditing(TB_ODD);
  // The loop ends only when the table is empty, so DeleteDivisionRow has to remove the current row
  // or throw.
  while (!TB_ODD.IsEmpty()) {
    TB_ODD.Last();
    DeleteDivisionRow();
  }
}

// Deletes from the bottom up. The detail tables show the rows of the current master, so once the
// division row is gone its compartments could no longer be reached through it.
void TOvr::DeleteDivisionRow() {
  if (!TB_DL.Active()) TB_DL.Open();
  PostIfEditing(TB_DL);
  while (!TB_DL.IsEmpty()) {
    TB_DL.Last();
    DeleteCompartmentRow();
  }
  ClearDataSet(Tb_jine);
  ClearDataSet(Tb_ost);
  TB_ODD.Delete();
}

void TOvr::DeleteCompartmentRow() {
  if (!TB_Porost.Active()) TB_Porost.Open();
  PostIfEditing(TB_Porost);
  while (!TB_Porost.IsEmpty()) {
    TB_Porost.Last();
    DeleteStandRow();
  }
  TB_DL.Delete();
}

void TOvr::DeleteStandRow() {
  if (!TB_SK.Active()) TB_SK.Open();
  PostIfEditing(TB_SK);
  while (!TB_SK.IsEmpty()) {
    TB_SK.Last();
    DeleteStandGroupRow();
  }
  // These tables hang directly under the stand and are emptied while TB_Porost still stands on it.
  ClearDataSet(Tb_BZL);
  ClearDataSet(TB_POR_POZN);
  TB_Porost.Delete();
}

void TOvr::DeleteStandGroupRow() {
  if (!TB_ETAZ.Active()) TB_ETAZ.Open();
  PostIfEditing(TB_ETAZ);
  // Storeys are visited without being deleted and cleared together afterwards, so the walk does
  // not lose its place.
  for (TB_ETAZ.First(); !TB_ETAZ.Eof(); TB_ETAZ.Next()) {
    for (db::TTable* view : {&TB_NAVRH, &TB_TEZOB, &TB_Pror, &TB_ZAL}) {
      // The hook runs before each view is emptied, since ClearDataSet deletes whatever rows the
      // view shows at that moment.
      if (StoreyHook) StoreyHook();
      ClearDataSet(*view);
    }
    if (!TB_DR.Active()) TB_DR.Open();
    // Damage rows follow the current species, so each species is visited before the species rows
    // themselves go.
    for (TB_DR.First(); !TB_DR.Eof(); TB_DR.Next()) ClearDataSet(Tb_Poskoz);
    ClearDataSet(TB_DR);
  }
  ClearDataSet(TB_ETAZ);
  ClearDataSet(TB_PS_POZN);
  TB_SK.Delete();
}

// ---- The printing program's operations ----

void TOvr::LocateDivisionChain(int Odd, const std::string& Dil, const std::string& Por) {
  // Each search uses the ID of the row found by the one before, so the order is fixed. FindNearest
  // may stop on a neighbouring row; a caller that needs an exact match must compare afterwards, as
  // LoadDivisionFromOvr97 does.
  TB_ODD.FindNearest({Tb_LHC.FieldByName("ID").Value(), db::Value::Int(Odd)});
  TB_DL.FindNearest({TB_ODD.FieldByName("ID").Value(), db::Value::Text(Dil)});
  TB_Porost.FindNearest({TB_DL.FieldByName("ID").Value(), db::Value::Text(Por)});
}

void SumStandAreas97(TOvr& Ovr, double& Plocha, double& Vymera, bool WithBezlesi) {
  Plocha = 0;
  Vymera = 0;
  // Walking the groups also moves the tables below them, so those are kept too, masters first.
  TRowKeeper keep{&Ovr.TB_SK, &Ovr.TB_ETAZ, &Ovr.TB_DR, &Ovr.Tb_Poskoz, &Ovr.Tb_BZL};
  // A stand without groups yields 0 and 0, whatever WithBezlesi says.
  if (Ovr.TB_SK.IsEmpty()) return;
  for (Ovr.TB_SK.First(); !Ovr.TB_SK.Eof(); Ovr.TB_SK.Next()) {
    Plocha += Ovr.TB_SK.FieldByName("PSK_P").AsFloat();
    Vymera += Ovr.TB_SK.FieldByName("PSK_V").AsFloat();
  }
  if (!WithBezlesi) return;
  for (Ovr.Tb_BZL.First(); !Ovr.Tb_BZL.Eof(); Ovr.Tb_BZL.Next()) {
    Plocha += Ovr.Tb_BZL.FieldByName("BZL_P").AsFloat();
    Vymera += Ovr.Tb_BZL.FieldByName("BZL_V").AsFloat();
  }
}

void SumDivisionAreas97(TOvr& Ovr, double& Plocha, double& Vymera, bool WithBezlesi) {
  Plocha = 0;
  Vymera = 0;
  TRowKeeper keep{&Ovr.TB_DL, &Ovr.TB_Porost, &Ovr.TB_SK, &Ovr.TB_ETAZ, &Ovr.TB_DR, &Ovr.Tb_Poskoz};
  for (Ovr.TB_DL.First(); !Ovr.TB_DL.Eof(); Ovr.TB_DL.Next())
    for (Ovr.TB_Porost.First(); !Ovr.TB_Porost.Eof(); Ovr.TB_Porost.Next()) {
      // Each stand is summed into locals because SumStandAreas97 resets its outputs to 0, which
      // would wipe the running total.
      double p = 0, v = 0;
      SumStandAreas97(Ovr, p, v, WithBezlesi);
      Plocha += p;
      Vymera += v;
    }
}

void JoinStandCategories97(TOvr& Ovr, std::string& Text) {
  Text.clear();
  TRowKeeper keep{&Ovr.TB_PREKRYV};
  // The categories are joined in table order: "A" and "B" give "A/B", a single one has no slash,
  // and none leaves the text empty.
  for (Ovr.TB_PREKRYV.First(); !Ovr.TB_PREKRYV.Eof(); Ovr.TB_PREKRYV.Next()) {
    if (!Text.empty()) Text += "/";
    Text += Ovr.TB_PREKRYV.FieldByName("Ktg_str").AsString();
  }
}

int StoreyPrintLineCount97(TOvr& Ovr) {
  // The ranges come first, so that the afforestation rows counted at the end are those of the
  // current storey.
  Ovr.SetNavrhRanges();
  int lines = 0;
  {
    TRowKeeper keep{&Ovr.TB_DR, &Ovr.Tb_Poskoz};
    // A species takes one line per damage row but at least one: species with 0, 1 and 3 damages
    // need 1 + 1 + 3 = 5 lines. Afforestation is printed beside them, so 7 such rows raise the
    // result to 7.
    for (; !Ovr.TB_DR.Eof(); Ovr.TB_DR.Next()) lines += std::max<int>(1, int(Ovr.Tb_Poskoz.RecordCount()));
  }
  return std::max<int>(lines, int(Ovr.TB_ZAL.RecordCount()));
}

int RegenerationPercent97(TOvr& Ovr) {
  db::TTable& e = Ovr.TB_ETAZ;
  // Works on the current row of TB_ETAZ and moves nothing.
  return CalcProcentoTODleObmObn(e.FieldByName("VEK").AsInteger(), e.FieldByName("OBMYTI").AsInteger(),
                                 e.FieldByName("OBN_DOBA").AsInteger());
}

int BonRFromBonA84(TOvr& Ovr) {
  try {
    int bonA = Ovr.TB_DR.FieldByName("BON_A").AsInteger();
    std::string abbr = Ovr.TB_DR.FieldByName("DR_ZKR").AsString();
    // Values from 10 to 50 and abbreviations of up to four characters are converted; 9, 51 or a
    // longer abbreviation gives 0. Errors end in 0 as well, so callers can read 0 as "no value".
    if (bonA > 50 || bonA < 10 || abbr.size() >= 5) return 0;
    return int(std::lround(BonRVyhlFromBonA(GetSpeciesGroup(abbr), bonA)));
  } catch (const std::exception&) {
    return 0;
  }
}

// Table events of the 1998 data module: defaults and rounding before a row
// is posted, the proposal rows that follow a new species, and a flush after
// every post so that what was posted is on disk at once.
#include <cmath>

#include "Ovr98RowSupport.h"
#include "codelists/SpeciesGroups.h"
#include "db/Errors.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "store/TableRoutines.h"

namespace {

// The columns are found where they were found before (one place for each
// column a handler asks for).
void RoundFieldTo2Decimals(db::TDataSet& ds, rowio::TFieldPlace& place, const char* name) {
  // A missing column or a null value is left alone, so a null area stays null and does not become
  // 0.
  if (db::TField* f = rowio::FindKeptField(place, ds, name); f && !f->IsNull())
    f->SetAsFloat(RoundTo2Decimals(f->AsFloat()));
}

// A column the table lacks counts as not empty, so callers neither fill it nor delete a row
// because of it.
bool EmptyText(db::TDataSet& ds, rowio::TFieldPlace& place, const char* name) {
  db::TField* f = rowio::FindKeptField(place, ds, name);
  return f && f->AsString().empty();
}

}  // namespace

// Each event holds a single handler, so a later assignment replaces an earlier one and the order
// here matters. The handlers capture this module, so it must stay in place as long as they can
// fire.
void TOvr98::BindTableEvents() {
  auto flush = [this](db::TDataSet& ds) { FlushAfterPost(ds); };
  for (db::TTable* t : {&TB_ODD, &TB_DL, &TB_Porost, &TB_ID, &TB_SK, &Tb_Poskoz}) t->AfterPost = flush;
  TB_SK.BeforePost = [this](db::TDataSet& ds) { PsBeforePost(ds); };
  auto storey = [this](db::TDataSet& ds) { EtazStoreyEvent(ds); };
  TB_ETAZ.BeforeEdit = storey;
  TB_ETAZ.AfterEdit = storey;
  TB_ETAZ.AfterPost = storey;
  TB_ETAZ.BeforePost = [this](db::TDataSet& ds) { EtazBeforePost(ds); };
  TB_DR.AfterOpen = [this](db::TDataSet& ds) { DrevinaAfterOpen(ds); };
  TB_DR.BeforeInsert = [this](db::TDataSet& ds) { DrevinaBeforeInsert(ds); };
  TB_DR.AfterPost = [this](db::TDataSet& ds) { DrevinaAfterPost(ds); };
  for (db::TTable* t : {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL}) {
    t->AfterOpen = [this](db::TDataSet& ds) { ViewAfterOpen(ds); };
    t->AfterPost = [this](db::TDataSet& ds) { ViewAfterPost(ds); };
  }
  Tb_navrh1.AfterPost = flush;
  // Replaces the ViewAfterPost set in the loop above: a post in TB_Pror flushes that table without
  // posting TB_ID.
  TB_Pror.AfterPost = flush;
  TB_TEZOB.BeforeInsert = [this](db::TDataSet& ds) { FinalCutBeforeInsert(ds); };
  TB_NAVRH.BeforeInsert = [this](db::TDataSet& ds) { ThinningBeforeInsert(ds); };
  TB_NAVRH.AfterInsert = [this](db::TDataSet& ds) { ThinningAfterInsert(ds); };
  TB_ZAL.BeforePost = [this](db::TDataSet& ds) { AfforestationBeforePost(ds); };
  Tb_Poskoz.AfterInsert = [this](db::TDataSet& ds) { PoskozAfterInsert(ds); };
  Tb_Poskoz.BeforePost = [this](db::TDataSet& ds) { PoskozBeforePost(ds); };
}

void TOvr98::FlushAfterPost(db::TDataSet& dataSet) {
  rowio::FlushIfTable(dataSet);
}

void TOvr98::PsBeforePost(db::TDataSet& dataSet) {
  thread_local rowio::TFieldPlace psk, rounded[3];
  if (EmptyText(dataSet, psk, "PSK")) dataSet.FieldByName("PSK").SetAsString("vv");
  RoundFieldTo2Decimals(dataSet, rounded[0], "PSK_P0");
  RoundFieldTo2Decimals(dataSet, rounded[1], "PSK_V");
  RoundFieldTo2Decimals(dataSet, rounded[2], "PSK_P");
}

// Bound to BeforeEdit, AfterEdit and AfterPost of TB_ETAZ, so the hook and then the flush run at
// each of these, not just after a post.
void TOvr98::EtazStoreyEvent(db::TDataSet& dataSet) {
  if (StoreyHook) StoreyHook();
  FlushAfterPost(dataSet);
}

void TOvr98::EtazBeforePost(db::TDataSet& dataSet) {
  thread_local rowio::TFieldPlace rounded[2];
  RoundFieldTo2Decimals(dataSet, rounded[0], "ETAZ_PP");
  RoundFieldTo2Decimals(dataSet, rounded[1], "ETAZ_PS");
}

void TOvr98::DrevinaAfterOpen(db::TDataSet&) {
  if (StoreyHook) StoreyHook();
}

// If the current row still has no species, it is deleted before the new one is inserted, so blank
// rows do not pile up. The IsEmpty test comes first because an empty table has no current row to
// look at.
void TOvr98::DrevinaBeforeInsert(db::TDataSet& dataSet) {
  thread_local rowio::TFieldPlace species;
  if (!dataSet.IsEmpty() && EmptyText(dataSet, species, "DR_ZKR")) dataSet.Delete();
}

// A species posted in a storey whose view has rows for some of its species,
// but fewer than the storey has species, gets a row of that view.
void TOvr98::InsertProposalForNewSpecies(db::TTable& view) {
  if (!view.Active()) return;
  int64_t rows = view.RecordCount();
  // With 3 species in the storey, a view of 2 rows gets one more; a view of 0 rows is left without
  // any, and one of 3 is already full. The new row is not posted here. Insert also runs the view's
  // own insert handlers, which may first delete a blank current row.
  if (rows >= 1 && rows < TB_DR.RecordCount()) view.Insert();
}

// Runs after edits of existing species as well as after new ones; the row counts decide whether
// anything is inserted. TB_ID is posted after both inserts because ThinningAfterInsert works with
// it while filling its row.
void TOvr98::DrevinaAfterPost(db::TDataSet& dataSet) {
  InsertProposalForNewSpecies(TB_NAVRH);
  InsertProposalForNewSpecies(TB_TEZOB);
  PostIfEditing(TB_ID);
  FlushAfterPost(dataSet);
}

void TOvr98::ViewAfterOpen(db::TDataSet&) {
  if (StoreyHook) StoreyHook();
}

void TOvr98::FinalCutBeforeInsert(db::TDataSet& dataSet) {
  thread_local rowio::TFieldPlace species;
  if (!dataSet.IsEmpty() && EmptyText(dataSet, species, "N_Zkratka_Dreviny")) dataSet.Delete();
}

// Makes the same check as the final cut, but a failed delete must not stop the insert here,
// whereas FinalCutBeforeInsert lets the exception through.
void TOvr98::ThinningBeforeInsert(db::TDataSet& dataSet) {
  try {
    FinalCutBeforeInsert(dataSet);
  } catch (const std::exception&) {
    // The empty row stays; the new one is inserted all the same.
  }
}

void TOvr98::FinalCutAfterInsert(db::TDataSet& dataSet) {
  rowio::SetNewProposalValues(dataSet, TB_ETAZ, TB_DR, TB_ID, "10", "2", true);
}

void TOvr98::ThinningAfterInsert(db::TDataSet& dataSet) {
  // An age of 40 still gives "1", 41 gives "2".
  bool young = TB_ETAZ.FieldByName("VEK").AsInteger() < 41;
  rowio::SetNewProposalValues(dataSet, TB_ETAZ, TB_DR, TB_ID, "11", young ? "1" : "2", false);
}

void TOvr98::ViewAfterPost(db::TDataSet& dataSet) {
  PostIfEditing(TB_ID);
  FlushAfterPost(dataSet);
}

void TOvr98::AfforestationBeforePost(db::TDataSet& dataSet) {
  thread_local rowio::TFieldPlace areaPlace;
  if (db::TField* area = rowio::FindKeptField(areaPlace, dataSet, "N_PLOCHA"); area && !area->IsNull())
    area->SetAsFloat(std::round(area->AsFloat() * 100) / 100);
  // Comes after the rounding, so the check sees the area as it will be stored, for example 1.24
  // for an entered 1.237.
  rowio::RefuseUnknownAfforestation(dataSet, TB_ODD, TB_DL, TB_Porost, TB_ETAZ);
}

void TOvr98::PoskozAfterInsert(db::TDataSet& dataSet) {
  // The damage row is tied to the species row current in TB_DR, which must therefore stand on the
  // right species before the insert.
  dataSet.FieldByName("VAZBA").SetValue(TB_DR.FieldByName("ID").Value());
}

void TOvr98::PoskozBeforePost(db::TDataSet& dataSet) {
  // The handler is taken off for the trial post below, which would otherwise call it again without
  // end; it is put back at the end.
  auto handler = std::move(dataSet.BeforePost);
  dataSet.BeforePost = nullptr;
  try {
    dataSet.Post();
    // The post that raised this event is still to come, so the row goes back into edit mode for
    // it.
    dataSet.Edit();
  } catch (const db::EDatabaseError&) {
    rtl::ShowMessage("U jedné dřeviny se nemůže vyskytovat dvakrát stejny druh poškozeni. Ruším poslední řádek.");
    dataSet.Delete();
    // After the delete another row may be current; it is put in edit mode so that the pending post
    // has a row to work on.
    if (!dataSet.IsEmpty()) dataSet.Edit();
  }
  dataSet.BeforePost = std::move(handler);
}

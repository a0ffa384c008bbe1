/*
 * Moves a unit between the SQL database and the local table stores. ImportFromIdc reads the header
 * and then one division at a time from the database and writes them to a 98 target under a single
 * save, which is committed whole or rolled back. Transfer97ToIdc goes the other way, from a 97
 * source into the database, division by division. Both use the unit's database form for its
 * connection and queries.
 */
#include "moventa/IdcTransfers.h"

#include "MoventaModules.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/LHPDatabase.h"
#include "exchange/SqlUnitReader.h"
#include "exchange/SqlUnitWriter.h"
#include "forest/PlanHierarchy.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/SaveAllOrNothing.h"
#include "unit/LesniCelek.h"

using moventa::Progress;

void ImportFromIdc(TLesniCelek& unit, int32_t lhcKod, int32_t lhcKodId) {
  // Releases the form and the target on every return path. It is declared before the save, so the
  // save is destroyed while the target still exists.
  struct TFree {
    TLesniCelek& unit;
    ~TFree() {
      unit.FreeFUDtbLes();
      unit.SetOvr98(nullptr);
    }
  } freeModules{unit};
  Progress(unit, "Před nastavením vazeb");
  TFU_DTB_LES* form = unit.GetFUDtbLes();
  // The database is only read.
  form->LHP_DATABASE.ReadOnly = true;
  form->OpenLHCTable();
  if (!form->LHP_DATABASE.Connected()) return moventa::RoutineFailed();
  TLHC* lhc = unit.GetLHC();
  LoadLHCFromDatabase(lhc, form->QuNact, lhcKod, lhcKodId);
  Progress(unit, "Z IDC načteny polozky LHC ");
  Progress(unit, "Před vyprazdněním tabulek ");
  TOvr98& target = moventa::NewTarget98(unit);
  const TOvr98::TEmptyAnswer answer = moventa::PrepareTarget98(target, true);
  if (answer == TOvr98::TEmptyAnswer::End) return moventa::RoutineFailed();
  Progress(unit, "Před otevřením tabulek ");
  // Runs before the save begins, so the change of table structure is not part of what the save
  // covers.
  target.UpgradeTables();
  // The stand rows of one division must be consecutive: bound key, ordered.
  SelectStandsOfUnit(lhcKod, lhcKodId, *form);
  // A target that keeps its contents must not receive a division number it already holds. The
  // incoming numbers come from the stand rows, so a division with three stands is listed three
  // times.
  if (answer == TOvr98::TEmptyAnswer::Keep) {
    std::vector<int> incoming;
    if (db::TField* odd = form->QuPorost.FindField("ODD"))
      for (form->QuPorost.First(); !form->QuPorost.Eof(); form->QuPorost.Next())
        incoming.push_back(int(odd->AsInteger()));
    // The count above leaves the query at its end; without the return to the first row the import
    // loop would find nothing to read.
    form->QuPorost.First();
    if (!moventa::NoDivisionHeldTwice(moventa::DivisionNumbers(target.TB_ODD), incoming)) return moventa::RoutineFailed();
  }
  // Emptying, header and divisions are one save.
  TUnitSave save(target.DataDirectory(), target.DataTables());
  if (answer == TOvr98::TEmptyAnswer::Empty) target.EmptyDataTables();
  Progress(unit, "Před uložením položek LHC do silvarexu98");
  target.TB_LHC.Edit();
  UlozLHC_DB98(lhc, target);
  Progress(unit, "Hlavička LHC uložena do silvarexu 98");
  bool stored = true;
  // There is no Next here: LoadOddeleniFromDatabase itself moves the query past the stand rows of
  // the division it returns. The first division that fails to store ends the loop.
  while (stored && !form->QuPorost.Eof()) {
    Progress(unit, "Před načtením oddělení");
    TOddeleni* division = LoadOddeleniFromDatabase(*form, unit.ProgressEdit, lhcKodId, lhcKod);
    if (!division) break;
    Progress(unit, "Z IDC načteno oddělení " + rtl::IntToStr(division->ODD));
    lhc->GetOddeleniMN()->SetNextElement(division);
    stored = UlozOddeleni_DB98(division, target, unit.BezBarev);
  }
  // Commit is tried only if every store succeeded; a failed store or a failed commit both lead to
  // the rollback.
  if (!(stored && save.Commit())) {
    save.RollBack();
    moventa::RoutineFailed();
    return;
  }
  TellSqlReadBackProtocol();
}

void Transfer97ToIdc(TLesniCelek& unit) {
  struct TFree {
    TLesniCelek& unit;
    ~TFree() { unit.SetOvr97(nullptr); }
  } freeSource{unit};
  TOvr& source = moventa::Ovr97Of(unit);
  TLHC* lhc = unit.GetLHC();
  NactiLHC_db(lhc, source);
  TFU_DTB_LES* form = unit.GetFUDtbLes();
  if (!ConnectLHPDatabase(&form->LHP_DATABASE, "LHP", "LHP", unit.ProgressEdit)) {
    rtl::ShowMessage("V databázi LHC nebudou tabulky otevřeny.");
    return moventa::RoutineFailed();
  }
  StoreLHCToDatabase(lhc, form->Query1);
  // The division table drives the loop. A row that yields no division is passed over, and Next
  // runs in either case, so the loop still moves on.
  source.TB_ODD.First();
  while (!source.TB_ODD.Eof()) {
    TOddeleni* division = nullptr;
    NactiOddeleni_db(division, source, unit.ProgressEdit);
    if (division) {
      Progress(unit, "Z silvarexu 97 načteno oddělení " + rtl::IntToStr(division->ODD));
      lhc->GetOddeleniMN()->SetNextElement(division);
      StoreOddeleniToDatabase(division, *form);
    }
    source.TB_ODD.Next();
  }
  TellSqlTransferProtocol();
  Progress(unit, "Operace provedena");
}

void BindIdcTransferRoutines() {
  BindMoventaRoutine("Button3", [](TFPrev_hl& w) {
    TLesniCelek& unit = *w.Unit();
    TFU_DTB_LES* form = unit.GetFUDtbLes();
    form->ShowModal();
    // The key values are copied out before the form is freed, because its query goes with it;
    // ImportFromIdc then asks the unit for the form anew.
    const bool chosen = form->QuLHC.Active() && !form->QuLHC.Eof();
    const auto lhcKod = chosen ? static_cast<int32_t>(form->QuLHC.FieldByName("LHC_KOD").AsInteger()) : 0;
    const auto lhcKodId = chosen ? static_cast<int32_t>(form->QuLHC.FieldByName("LHC_KOD_ID").AsInteger()) : 0;
    unit.FreeFUDtbLes();
    // A list closed without a unit chosen imports nothing.
    if (chosen) ImportFromIdc(unit, lhcKod, lhcKodId);
    else moventa::RoutineFailed();
  });
  BindMoventaRoutine("Button1", [](TFPrev_hl& w) { Transfer97ToIdc(*w.Unit()); });
  BindMoventaRoutine("ButZobrUKVR", [](TFPrev_hl& w) {
    w.Unit()->GetFUDtbLes()->ShowModal();
    w.Unit()->FreeFUDtbLes();
  });
  BindMoventaRoutine("ButSmazVse", [](TFPrev_hl& w) { w.Unit()->GetFUDtbLes()->EmptyUnitTables(); });
}

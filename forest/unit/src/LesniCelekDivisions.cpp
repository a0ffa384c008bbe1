// The forest-unit object's division-level operations: the list of divisions,
// the unit header, loading the first, next or a numbered division, the end
// test, saving and deleting a division and saving the unit header, each by
// the data-source kind.
#include "unit/LesniCelek.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "codelists/Owners.h"
#include "db/Query.h"
#include "db/Table.h"
#include "exchange/DazUnitReader.h"
#include "exchange/FOraDAZ.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/SqlUnitReader.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/LinkedRowIds.h"
#include "store/Ovr98.h"
#include "store/ReadOnlyData.h"
#include "unit/DivisionSources.h"
#include "unit/F_gaugeForm.h"

#include "DivisionSaveRecords.h"

namespace {

std::unique_ptr<TStringList> NewSortedList() {
  auto list = std::make_unique<TStringList>();
  list->Sorted = true;
  return list;
}

// A missing reader or writer of the 1998 layout is reported, not guessed at.
const TParadox98DivisionIO& Paradox98Or(const char* operation) {
  const TParadox98DivisionIO& io = Paradox98DivisionIO();
  bool present = std::string(operation) == "read" ? bool(io.NactiOddeleni) : bool(io.UlozZmenyOddeleni);
  if (!present) throw Exception("Silvarex98: oddělení nelze načíst ani uložit.");
  return io;
}

// The unit's two codes as bound parameters of a query; the unit code only
// when the statement names it (the enterprise schema asks for the ID alone).
void BindUnit(db::TQuery& query, TLHC& lhc) {
  const std::string text = query.SQL.GetText();
  bool namesCode = false;
  for (size_t at = text.find(":LHC_KOD"); at != std::string::npos; at = text.find(":LHC_KOD", at + 1)) {
    const size_t next = at + 8;
    if (next >= text.size() || !(std::isalnum(static_cast<unsigned char>(text[next])) || text[next] == '_'))
      namesCode = true;
  }
  if (namesCode) query.ParamByName("LHC_KOD").Value = db::Value::Int(lhc.LHC_KOD);
  query.ParamByName("LHC_KOD_ID").Value = db::Value::Int(lhc.LHC_KOD_ID);
}

// The removed elements whose rows a save found deleted already (another
// session deleted them and saved first): the user is told which.
void TellRowsAlreadyGone(int32_t division, const std::vector<std::string>& gone) {
  std::string text = "V oddělení " + std::to_string(division) +
                     " už tabulky neobsahovaly řádky těchto smazaných prvků (smazalo je jiné uložení):";
  for (size_t i = 0; i < gone.size() && i < kRefusedShown; ++i) text += "\n" + gone[i];
  if (gone.size() > kRefusedShown) text += "\na dalších " + std::to_string(gone.size() - kRefusedShown);
  rtl::ShowMessage(text + "\nOddělení je uloženo bez nich.");
}

}  // namespace

std::string DivisionListText(const std::string& odd) { return PadLeft(rtl::Trim(odd), 3, ' '); }

void TLesniCelek::ProgressLine(const std::string& text) { ShowStatusText(text, ProgressEdit); }

TOddeleni* TLesniCelek::CurrentDivision() {
  return dynamic_cast<TOddeleni*>(GetLHC()->GetOddeleniMN()->GetAktualniPrvek());
}

void TLesniCelek::AddDivision(TOddeleni* division) {
  if (division) GetLHC()->GetOddeleniMN()->SetNextElement(division);
}

void TLesniCelek::TransformLoaded(TOddeleni* division) {
  if (division) TOddeleni::ApplyOwnerTransformation(division, GetTransforDleMajiteleMN());
}

// ---------------------------------------------------------------- the list

TStringList* TLesniCelek::GetSeznamOddeleni() {
  if (!seznamOddeleni_) LoadDivisionListCache();
  if (!seznamOddeleni_) {
    BuildDivisionList();
    SaveStandardIndexCaches();
  }
  return seznamOddeleni_.get();
}

void TLesniCelek::RefreshDivisionList() {
  seznamOddeleni_.reset();
  GetSeznamOddeleni();
}

void TLesniCelek::ReloadDivisions() {
  RefreshDivisionList();
  LoadFirstDivision();
}

void TLesniCelek::BuildParadoxDivisionList(db::TTable& table, const char* caption) {
  TF_gaugeForm gauge(nullptr);
  gauge.SetCaption(caption);
  if (!table.Active()) table.Open();
  gauge.SetMaxValue(static_cast<int32_t>(table.RecordCount()));
  gauge.Show();
  auto list = NewSortedList();
  int32_t rows = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    list->Add(DivisionListText(table.FieldByName("ODD").AsString()));
    if (++rows % 10 == 0) gauge.SetProgress(rows);
  }
  gauge.Close();
  seznamOddeleni_ = std::move(list);
}

void TLesniCelek::BuildDivisionList() {
  seznamOddeleni_.reset();
  switch (GetDataSourceKind()) {
    case 0:
    case 3:
    case 4:
    case 8:
      // Opening those sources fills the list as it builds their indexes.
      seznamOddeleni_ = NewSortedList();
      break;
    case 1:
      BuildParadoxDivisionList(GetOvr()->OddeleniTable(), "Načítám  seznam oddělení z silvarexu97");
      break;
    case 2:
      BuildParadoxDivisionList(GetOvr98()->TB_ODD, "Načítám  seznam oddělení z silvarexu98");
      break;
    case 5: {
      auto list = NewSortedList();
      db::TQuery& query = GetFUDtbLes()->Query1;
      query.Close();
      query.SQL.Clear();
      query.SQL.Add("select distinct ODD from POROST ");
      query.SQL.Add("where (LHC_KOD=:LHC_KOD)and(LHC_KOD_ID=:LHC_KOD_ID)");
      BindUnit(query, *GetLHC());
      query.Open();
      for (query.First(); !query.Eof(); query.Next()) list->Add(DivisionListText(query.FieldByName("ODD").AsString()));
      seznamOddeleni_ = std::move(list);
      break;
    }
    case 9: {
      auto list = NewSortedList();
      GetOraDazForm();
      db::TQuery& query = TFOraDAZ::UseDaz(GetFUDtbLes()->Query1);
      query.SQL.Add("select distinct ODD from T_ODD ");
      query.SQL.Add("where ((LHC_ID=:LHC_KOD_ID)and(ODD<>0))");
      BindUnit(query, *GetLHC());
      query.Open();
      for (query.First(); !query.Eof(); query.Next()) {
        std::string odd = query.FieldByName("ODD").AsString();
        int32_t number = 0;
        if (rtl::TryStrToInt(DigitsOnly(odd), number) && number != 0) list->Add(DivisionListText(odd));
      }
      query.Close();
      seznamOddeleni_ = std::move(list);
      break;
    }
    default:
      rtl::ShowMessage("Neumím načíst seznam oddělení.");
      break;
  }
}

// ---------------------------------------------------------------- loading

void TLesniCelek::LoadUnitByKind() {
  switch (GetDataSourceKind()) {
    case 0: MarkSourceLhp160(); break;
    case 1: LoadLHCFromOvr(); break;
    case 2: LoadLHCFromOvr98(); break;
    case 3: LoadFirstDivisionStandard97(); break;
    case 4:
    case 8: LoadFirstDivisionStandard98(); break;
    default: break;
  }
}

void TLesniCelek::LoadFirstDivision() {
  switch (GetDataSourceKind()) {
    case 0: LoadFirstDivisionLhp160(); break;
    case 1: {
      LoadLHCFromOvr();
      db::TTable& table = GetOvr()->OddeleniTable();
      if (!table.Active()) table.Open();
      table.First();
      TOddeleni* division = GetOvr()->NactiOddeleni(ProgressEdit);
      table.Next();
      if (division) ProgressLine("Z silvarexu 97 načteno oddělení " + std::to_string(division->ODD));
      AddDivision(division);
      break;
    }
    case 2: {
      LoadLHCFromOvr98();
      TOvr98* ovr = GetOvr98();
      if (!ovr->TB_ODD.Active()) ovr->TB_ODD.Open();
      ovr->TB_ODD.First();
      const auto saves = SaveRecordsNow();
      TOddeleni* division = Paradox98Or("read").NactiOddeleni(*ovr, BezBarev, ProgressEdit);
      NoteSaveRecord(saves, division);
      if (division) ProgressLine("Z silvarexu 98 načteno oddělení " + std::to_string(division->ODD));
      AddDivision(division);
      break;
    }
    case 3: LoadFirstDivisionStandard97(); break;
    case 4:
    case 8: LoadFirstDivisionStandard98(); break;
    case 5: {
      TFU_DTB_LES* form = GetFUDtbLes();
      form->ShowModal();
      int32_t lhcKod = static_cast<int32_t>(form->QuLHC.FieldByName("LHC_KOD").AsInteger());
      int32_t lhcKodId = static_cast<int32_t>(form->QuLHC.FieldByName("LHC_KOD_ID").AsInteger());
      fuDtbLes_.reset();
      ProgressLine("Před nastavením vazeb");
      form = GetFUDtbLes();
      // The division is only read from the database.
      form->LHP_DATABASE.ReadOnly = true;
      form->OpenLHCTable();
      if (!form->LHP_DATABASE.Connected()) return;
      LoadLHCFromDatabase(GetLHC(), form->QuNact, lhcKod, lhcKodId);
      ProgressLine("Z IDC načteny polozky LHC ");
      form->QuPorost.Close();
      form->QuPorost.SQL.Clear();
      form->QuPorost.SQL.Add("select * from POROST ");
      form->QuPorost.SQL.Add("where (LHC_KOD=:LHC_KOD)and(LHC_KOD_ID=:LHC_KOD_ID)");
      form->QuPorost.ParamByName("LHC_KOD").Value = db::Value::Int(lhcKod);
      form->QuPorost.ParamByName("LHC_KOD_ID").Value = db::Value::Int(lhcKodId);
      form->QuPorost.Open();
      TOddeleni* division = LoadOddeleniFromDatabase(*form, ProgressEdit, lhcKodId, lhcKod);
      if (division) ProgressLine("Z silvarexu 98 načteno oddělení " + std::to_string(division->ODD));
      AddDivision(division);
      break;
    }
    case 9: {
      TLHC* lhc = GetLHC();
      TFOraDAZ* form = GetOraDazForm();
      // The division is only read from the enterprise database.
      form->DAZ_Database.ReadOnly = true;
      std::string lhcKod = std::to_string(lhc->LHC_KOD), lhcId = std::to_string(lhc->LHC_KOD_ID);
      LoadLhcFromDaz(lhc, form->QuNact, lhcKod, lhcId);
      db::TQuery& query = TFOraDAZ::UseDaz(form->Qu_ODD);
      query.SQL.Add("select * from T_ODD ");
      query.SQL.Add("where ((LHC_ID=:LHC_ID)and(ODD<>0))");
      query.ParamByName("LHC_ID").Value = db::Value::Text(lhcId);
      query.Open();
      TOddeleni* division = LoadDivisionFromDaz(*form, lhcId);
      if (division) ProgressLine("Z silvarexu 98 načteno oddělení " + std::to_string(division->ODD));
      AddDivision(division);
      break;
    }
    default: break;
  }
  TransformLoaded(CurrentDivision());
}

void TLesniCelek::LoadNextDivision(bool showGauge) {
  TOddeleni* division = nullptr;
  switch (GetDataSourceKind()) {
    case 0: AddDivision(ReadNextDivisionLhp160()); break;
    case 1: {
      db::TTable& table = GetOvr()->OddeleniTable();
      division = GetOvr()->NactiOddeleni(ProgressEdit);
      if (division) ProgressLine("Z silvarexu 97 načteno oddělení " + std::to_string(division->ODD));
      AddDivision(division);
      table.Next();
      break;
    }
    case 2: {
      const auto saves = SaveRecordsNow();
      division = Paradox98Or("read").NactiOddeleni(*GetOvr98(), BezBarev, ProgressEdit);
      NoteSaveRecord(saves, division);
      if (division) ProgressLine("Z silvarexu 98 načteno oddělení " + std::to_string(division->ODD));
      AddDivision(division);
      break;
    }
    case 3: AddDivision(MergeReadDivision97(showGauge)); break;
    case 4:
    case 8: AddDivision(MergeReadDivision98(showGauge)); break;
    default: return;
  }
  TOddeleni* read = CurrentDivision();
  TransformLoaded(read);
  if (read)
    for (TElement* child : read->Items())
      if (auto* set = dynamic_cast<TLesniMnozina*>(child)) set->SetAktualniPrvekFirstRecursive();
}

bool TLesniCelek::IsSourceAtEnd() {
  switch (GetDataSourceKind()) {
    case 0: return IsLhp160SourceAtEnd();
    case 1: return GetOvr()->OddeleniTable().Eof();
    case 2: return GetOvr98()->TB_ODD.Eof();
    case 3:
    case 4:
    case 8: return IsStandardSourceAtEnd();
    default: return false;
  }
}

TOddeleni* TLesniCelek::LoadOddeleni(int32_t number) {
  lastDivisionRefused_ = false;
  const uint64_t refused = DivisionsRefused();
  TOddeleni* division = LoadOddeleniByKind(number);
  lastDivisionRefused_ = !division && DivisionsRefused() != refused;
  return division;
}

TOddeleni* TLesniCelek::LoadOddeleniByKind(int32_t number) {
  switch (GetDataSourceKind()) {
    case 0: return ReadDivisionLhp160(number);
    case 1: return GetOvr()->LoadDivision(number);
    case 2: {
      const TParadox98DivisionIO& io = Paradox98DivisionIO();
      if (!io.NajdiANactiOddeleni) throw Exception("Silvarex98: oddělení nelze načíst ani uložit.");
      const auto saves = SaveRecordsNow();
      TOddeleni* division = io.NajdiANactiOddeleni(*GetOvr98(), number, BezBarev);
      NoteSaveRecord(saves, division);
      return division;
    }
    case 3: return ReadDivisionStandard97(number);
    case 4:
    case 8: return ReadDivisionStandard98(number);
    case 5: {
      TLHC* lhc = GetLHC();
      return SelectStandsOfDivision(lhc->LHC_KOD, lhc->LHC_KOD_ID, number, ProgressEdit, *GetFUDtbLes());
    }
    case 9: {
      TLHC* lhc = GetLHC();
      return LoadOddeleniFromDaz(std::to_string(lhc->LHC_KOD), std::to_string(lhc->LHC_KOD_ID),
                                 std::to_string(number), *GetOraDazForm());
    }
    default: return nullptr;
  }
}

TOddeleni* TLesniCelek::LoadAndAddOddeleni(int32_t number) {
  TOddeleni* division = LoadOddeleni(number);
  if (division) {
    AddDivision(division);
    TransformLoaded(division);
  }
  return division;
}

// ---------------------------------------------------------------- saving

std::map<int32_t, uint32_t> TLesniCelek::SaveRecordsNow() {
  return ReadDivisionSaveGenerations(GetOvr98()->DataDirectory());
}

void TLesniCelek::NoteSaveRecord(const std::map<int32_t, uint32_t>& before, const TOddeleni* division) {
  if (!division) return;
  // A division of that number held with changes (read again to be shown or
  // compared) keeps the record it was loaded with: its save is checked
  // against that.
  for (TElement* e : GetLHC()->GetOddeleniMN()->Prvky())
    if (auto* held = dynamic_cast<TOddeleni*>(e);
        held && held != division && held->ODD == division->ODD &&
        (held->GetBylEditovanNeboNoveVytvorenRekurz() || held->GetMaSmazanyRekurz()))
      return;
  auto it = before.find(division->ODD);
  notedSaves_[division->ODD] = it == before.end() ? 0 : it->second;
}

TDivisionSave TLesniCelek::SaveOddeleni(TOddeleni& division) {
  if (GetDataSourceKind() != 2) return TDivisionSave::Failed;
  TOvr98* ovr = GetOvr98();
  // A unit opened for reading only says so once, before anything is written.
  if (!DataWritableFor(*ovr, division.ODD, false)) return TDivisionSave::Failed;
  const TParadox98DivisionIO& io = Paradox98Or("write");
  // Another session's save of the division since it was loaded here is
  // overwritten only when the user says so: asked before the save starts,
  // and checked again inside the save journal's lock, so that no other save
  // comes between the check and this save's record.
  const int32_t number = division.ODD;
  auto noted = notedSaves_.find(number);
  TDivisionSaveCheck record(ovr->DataDirectory(), number, noted == notedSaves_.end() ? 0 : noted->second,
                            JmenoProUlozeni);
  if (!record.MayOverwrite()) return TDivisionSave::Declined;
  // Columns older tables lack are added first: never inside the save.
  ovr->UpgradeBeforeSave();
  // The rows of removed elements go in the same save as the changes: all or
  // nothing. A writer that failed has told the user; the division keeps its
  // flags and its removed elements so that the save can be repeated.
  // Only a save that wrote or deleted rows is a save for other sessions:
  // one with nothing to write leaves the record as it was.
  bool declined = false;
  TRemovedRows removed;
  const bool saved = ovr->SaveAllOrNothing("oddělení " + std::to_string(number), [&] {
    if (!record.MayOverwrite()) {
      declined = true;
      return false;
    }
    const TOvr98::TRowChanges before = ovr->RowChanges();
    if (!ovr->DeleteRemovedRows(division, removed) || !io.UlozZmenyOddeleni(*ovr, division, BezBarev)) return false;
    if (ovr->RowsChangedSince(before)) record.Advance();
    return true;
  });
  if (declined) return TDivisionSave::Declined;
  if (!saved) {
    record.PutBack();
    return TDivisionSave::Failed;
  }
  notedSaves_[number] = record.Generation();
  removed.Forget();
  if (!removed.Gone.empty()) TellRowsAlreadyGone(number, removed.Gone);
  return TDivisionSave::Saved;
}

bool TLesniCelek::DeleteOddeleni(TOddeleni& division) {
  if (GetDataSourceKind() != 2) return false;
  TOvr98* ovr = GetOvr98();
  if (!DataWritableFor(*ovr, division.ODD, true)) return false;
  return ovr->SaveAllOrNothing("oddělení " + std::to_string(division.ODD),
                               [&] { return ovr->LocateAndDeleteDivision(division); });
}

void TLesniCelek::SaveLHCHeader() {
  if (GetDataSourceKind() != 2) return;
  const TParadox98DivisionIO& io = Paradox98DivisionIO();
  if (!io.UlozLHC) throw Exception("Silvarex98: oddělení nelze načíst ani uložit.");
  io.UlozLHC(*GetOvr98(), *GetLHC());
}

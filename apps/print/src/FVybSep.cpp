// The owners' separates dialog.
#include "folimark/FVybSep.h"

#include <cmath>

#include "codelists/CiselNerion.h"
#include "codelists/Owners.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "exchange/OwnerSelection.h"
#include "folimark/AreaTable.h"
#include "folimark/AreaTableByCadastre.h"
#include "folimark/BookPrinter.h"
#include "forest/CodeListServices.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "forest/TableMapping.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "ui/DBGrids.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/DivisionSources.h"
#include "unit/DotazF1.h"
#include "unit/LesniCelek.h"
#include "unit/PripojeniMajitele.h"

namespace {

using FT = db::FieldType;

db::FieldDef Def(const char* name, FT type, int size = 0) {
  db::FieldDef f;
  f.name = name;
  f.type = type;
  f.size = size;
  return f;
}

// TBSepMaj.DB in its field order.
std::vector<db::FieldDef> SepMajFields() {
  // CreateSepMaj declares a key of two fields, so MAJ_DRUH and MAJ_KOD must stay in front.
  // SelectOwner also walks this list to copy the row into the owner record.
  return {Def("MAJ_DRUH", FT::Long),      Def("MAJ_KOD", FT::Long),       Def("LV", FT::Long),
          Def("TEZB_VYP", FT::Long),      Def("TEZB_MAX", FT::Long),      Def("LesniPoz", FT::Number),
          Def("JinePoz", FT::Number),     Def("RodneCis", FT::Alpha, 14), Def("JmePrijm", FT::Alpha, 30),
          Def("ICO", FT::Alpha, 14),      Def("ObchodJm", FT::Alpha, 30), Def("Zastupce", FT::Alpha, 30),
          Def("PSC", FT::Long),           Def("AdrObec", FT::Alpha, 15),  Def("AdrUlice", FT::Alpha, 15),
          Def("AdrCDomu", FT::Alpha, 10), Def("Obec", FT::Alpha, 15),     Def("OSTATNI", FT::Alpha, 100),
          Def("KOD", FT::Long),           Def("DOPLKOD", FT::Long),       Def("CISJEDN", FT::Alpha, 15),
          Def("DATVYDANI", FT::Date),     Def("UZIVATEL", FT::Alpha, 30), Def("ZADATEL", FT::Alpha, 30),
          Def("CISORG", FT::Alpha, 12),   Def("ODB_SPR", FT::Alpha, 12),  Def("NAJDATE", FT::Date),
          Def("NAJPLAT", FT::Date),       Def("CJ_ROZHOD", FT::Alpha, 15), Def("NAHRADA", FT::Alpha, 15),
          Def("POZN", FT::Alpha, 80),     Def("UZIV", FT::Alpha, 15),     Def("DOHODA", FT::Alpha, 50)};
}

// The owner element's property and the TBSepMaj column kept in step.
struct TOwnerColumn {
  const char* property;
  const char* column;
};
// SelectOwner copies column to property with these pairs and WriteOwnerToRow copies back, so both
// names of a pair have to exist. They follow no single rule: bAdrPSC goes with PSC, bbKOD with
// KOD. The key, TEZB_VYP, LesniPoz, JinePoz and the date columns are left out, so writing an owner
// back does not touch them.
constexpr TOwnerColumn kOwnerColumns[] = {
    {"bLV", "LV"},           {"bTEZB_MAX", "TEZB_MAX"}, {"bRodneCis", "RodneCis"}, {"bJmePrijm", "JmePrijm"},
    {"bICO", "ICO"},         {"bObchodJm", "ObchodJm"}, {"bZastupce", "Zastupce"}, {"bAdrPSC", "PSC"},
    {"bAdrObec", "AdrObec"}, {"bAdrUlice", "AdrUlice"}, {"bAdrCDomu", "AdrCDomu"}, {"bObec", "Obec"},
    {"bOstatni", "OSTATNI"}, {"bbKOD", "KOD"},          {"bDOPLKOD", "DOPLKOD"},   {"bCISJEDN", "CISJEDN"},
    {"bUZIVATEL", "UZIVATEL"}, {"bZADATEL", "ZADATEL"}, {"bCISORG", "CISORG"},     {"bODB_SPR", "ODB_SPR"},
    {"bCJ_ROZHOD", "CJ_ROZHOD"}, {"bNAHRADA", "NAHRADA"}, {"bPOZN", "POZN"},       {"bUZIV", "UZIV"},
    {"bDOHODA", "DOHODA"}};

std::vector<TControlRow> SepControls() {
  return {
      {&TDBGrid::StaticClass, "DB_SEPMAj", "", 8, 8, 600, 220, ""},
      {&TDBGrid::StaticClass, "DB_MajPor", "", 8, 236, 360, 180, ""},
      {&TDBGrid::StaticClass, "DB_Q_SepMajODD", "", 376, 236, 232, 180, ""},
      {&TButton::StaticClass, "ButObnov", "", 620, 8, 200, 25, "Obnov seznam majitelů"},
      {&TButton::StaticClass, "ButTiskPT", "", 620, 37, 200, 25, "Tisk ploch.tab."},
      {&TButton::StaticClass, "ButTiskProt", "", 620, 66, 200, 25, "Tisk protokol o předání"},
      {&TButton::StaticClass, "ButZobrProt", "", 620, 95, 200, 25, "Zobraz protokol o předání"},
      {&TButton::StaticClass, "ButTiskObe", "", 620, 124, 200, 25, "Tisk protokol i ploch. tab."},
      {&TButton::StaticClass, "ButTiskVse", "", 620, 153, 200, 25, "Tiskni všechny separáty"},
      {&TButton::StaticClass, "ButZobrKat", "", 620, 182, 200, 25, "Zobraz po katastrech"},
      {&TButton::StaticClass, "ButTiskKat", "", 620, 211, 200, 25, "Tisk katastry a souč"},
      {&TButton::StaticClass, "ButVypVse", "", 620, 240, 200, 25, "Vypočti všechny separáty"},
      {&TButton::StaticClass, "ButCis", "", 620, 269, 200, 25, "Načti hodnoty z číselníku"},
      {&TButton::StaticClass, "ButNavrat", "", 620, 298, 200, 25, "Načti hodnoty z Navratu"},
      {&TButton::StaticClass, "ButMaxTez", "", 620, 327, 200, 25, "Vypočti max.těž dle %"},
      {&TCheckBox::StaticClass, "chTiskPor", "", 620, 360, 220, 17, "Tisknout porost"},
      {&TCheckBox::StaticClass, "ChZavazVychov", "", 620, 380, 220, 17, "Závazná vých. do 40 let u obcí"},
      {&TCheckBox::StaticClass, "ChRamcSmer", "", 620, 400, 220, 17, "Předání rámcových směrnic"},
      {&TLabel::StaticClass, "Label1", "", 620, 424, 160, 16, "% zvýšení maximální těžby"},
      {&TEdit::StaticClass, "EditProcMax", "", 784, 421, 36, 21, "0"},
      {&TButton::StaticClass, "ButZobrazuj", "", 8, 424, 90, 25, "ButZobrazuj"},
  };
}

}  // namespace

const TClassInfo& TFVybSep::StaticClass() {
  return rtl::PlainClassInfo<TFVybSep>("TFVybSep", TForm::StaticClass(), "FVybSep");
}

TFVybSep::TFVybSep(TComponent* owner)
    : TForm(owner),
      majPor_(std::make_unique<db::TTable>()),
      sepMaj_(std::make_unique<db::TTable>()),
      query_(std::make_unique<db::TQuery>()),
      majPorSource_(std::make_unique<db::TDataSource>()),
      sepMajSource_(std::make_unique<db::TDataSource>()),
      querySource_(std::make_unique<db::TDataSource>()) {
  SetName("FVybSep");
  SetCaption("Osnovy - sepáraty výběr");
  SetWidth(840);
  SetHeight(490);
  TbMajPor = majPor_.get();
  TbSepMaj = sepMaj_.get();
  Q_SepMajOdd = query_.get();
  TbMajPor->Name = "TbMajPor";
  TbSepMaj->Name = "TbSepMaj";
  Q_SepMajOdd->Name = "Q_SepMajOdd";
  TbMajPor->SetTableName("TBMajPor.DB");
  TbSepMaj->SetTableName("TBSepMaj.DB");
  // The empty third line is a placeholder: SelectOwner puts its where clause into Lines[2]. Until
  // then the query lists the divisions of all owners. A line added above it would shift the index.
  Q_SepMajOdd->SQL.Lines = {"select MAJ_DRUH,MAJ_KOD,ODD ", "from TBMajPor", "", "group by  MAJ_DRUH,MAJ_KOD,ODD "};
  DTZ_MajPor = majPorSource_.get();
  DTZ_SepMaj = sepMajSource_.get();
  DTZ_QSepMajOdd = querySource_.get();
  DTZ_MajPor->SetDataSet(TbMajPor);
  DTZ_SepMaj->SetDataSet(TbSepMaj);
  DTZ_QSepMajOdd->SetDataSet(Q_SepMajOdd);
  BuildControls(*this, SepControls());
  DB_SEPMAj = &ControlByName<TDBGrid>(*this, "DB_SEPMAj");
  DB_MajPor = &ControlByName<TDBGrid>(*this, "DB_MajPor");
  DB_Q_SepMajODD = &ControlByName<TDBGrid>(*this, "DB_Q_SepMajODD");
  DB_SEPMAj->Font().SetName("Small Fonts");
  chTiskPor = &ControlByName<TCheckBox>(*this, "chTiskPor");
  ChZavazVychov = &ControlByName<TCheckBox>(*this, "ChZavazVychov");
  ChRamcSmer = &ControlByName<TCheckBox>(*this, "ChRamcSmer");
  ChZavazVychov->SetChecked(true);
  ChRamcSmer->SetChecked(true);
  EditProcMax = &ControlByName<TEdit>(*this, "EditProcMax");
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  ButZobrazuj = &ControlByName<TButton>(*this, "ButZobrazuj");
  ButZobrazuj->SetVisible(false);
  auto wire = [this](const char* name, void (TFVybSep::*command)()) {
    ControlByName<TButton>(*this, name).OnClick = [this, command](TObject*) { (this->*command)(); };
  };
  wire("ButObnov", &TFVybSep::RefreshOwnerTables);
  wire("ButTiskPT", &TFVybSep::PrintAreaTables);
  wire("ButTiskProt", &TFVybSep::PrintProtocol);
  wire("ButZobrProt", &TFVybSep::ShowProtocol);
  wire("ButTiskObe", &TFVybSep::PrintProtocolAndTables);
  wire("ButTiskVse", &TFVybSep::PrintAllSeparates);
  wire("ButZobrKat", &TFVybSep::ShowByCadastre);
  wire("ButTiskKat", &TFVybSep::PrintCadastresAndSummary);
  wire("ButVypVse", &TFVybSep::ComputeAllSeparates);
  wire("ButCis", &TFVybSep::LoadFromCodeList);
  wire("ButNavrat", &TFVybSep::LoadFromReturns);
  wire("ButMaxTez", &TFVybSep::ComputeMaxFellings);
  OnShow = [this](TObject*) { Prepare(); };
  OnClose = [this](TObject*, TCloseAction&) { Release(); };
}

TFVybSep::~TFVybSep() {
  // Covers a form destroyed without being closed, so that the borrowed TOvr98 still goes back.
  // After a normal close unit_ is already empty.
  Release();
  for (TDBGrid* grid : {DB_SEPMAj, DB_MajPor, DB_Q_SepMajODD}) grid->SetDataSource(nullptr);
}

TMajitel* TFVybSep::CurrentOwner() {
  return unit_ ? unit_->GetLHC()->GetMajitelMN()->GetMajitel() : nullptr;
}

std::string TFVybSep::TableFolder() {
  return unit_ && unit_->HasOvr98() ? unit_->GetOvr98()->DataDirectory() : std::string();
}

void TFVybSep::BindAll() {
  DB_SEPMAj->SetDataSource(DTZ_SepMaj);
  DB_MajPor->SetDataSource(DTZ_MajPor);
  DB_Q_SepMajODD->SetDataSource(DTZ_QSepMajOdd);
}

void TFVybSep::UnbindAll() {
  for (TDBGrid* grid : {DB_SEPMAj, DB_MajPor, DB_Q_SepMajODD}) grid->SetDataSource(nullptr);
}

void TFVybSep::OpenTables() {
  for (db::TTable* t : {TbSepMaj, TbMajPor}) {
    t->SetDatabaseName(TableFolder());
    t->Exclusive = false;
    t->Open();
  }
  Q_SepMajOdd->SetDatabaseName(TableFolder());
  Q_SepMajOdd->Open();
}

void TFVybSep::SetPresentation() {
  DB_SEPMAj->SetColumns({{"MAJ_DRUH", "Druh majetku", 1 * 8},
                         {"MAJ_KOD", "Čís.majetku", 6 * 8},
                         {"JmePrijm", "Jméno,příjmení", 0},
                         {"LV", "Č.list.vl.", 6 * 8},
                         {"TEZB_VYP", "Těž.vypočtená", 0},
                         {"TEZB_MAX", "Těž.maximální", 0},
                         {"LesniPoz", "Lesní pozemky", 7 * 8},
                         {"JinePoz", "Jiné pozemky", 7 * 8},
                         {"OSTATNI", "Ostatní", 0}});
}

void TFVybSep::Prepare() {
  if (!unit_) {
    unit_ = std::make_unique<TLesniCelek>();
    if (ProgramUnit) {
      unit_->DataSourceKind = ProgramUnit->DataSourceKind;
      // The TOvr98 moves from ProgramUnit into this dialog's own unit and is not shared. Until
      // Release gives it back, ProgramUnit has none.
      if (ProgramUnit->HasOvr98()) unit_->SetOvr98(ProgramUnit->ReleaseOvr98());
    }
    unit_->LoadLHCFromOvr98();
  }
  try {
    BindAll();
    OpenTables();
    SetPresentation();
  } catch (const std::exception&) {
    // Tables that cannot be opened, for example because they do not exist yet, are made and filled
    // here. RefreshOwnerTables does its own binding and opening, so only the columns are left to
    // set.
    RefreshOwnerTables();
    SetPresentation();
  }
}

void TFVybSep::Release() {
  UnbindAll();
  Q_SepMajOdd->Close();
  TbMajPor->Close();
  TbSepMaj->Close();
  // Given back before unit_ is destroyed, because that unit holds it. A ProgramUnit that has got
  // another one in the meantime keeps its own.
  if (unit_ && ProgramUnit && unit_->HasOvr98() && !ProgramUnit->HasOvr98())
    ProgramUnit->SetOvr98(unit_->ReleaseOvr98());
  unit_.reset();
  record_.reset();
}

void TFVybSep::CreateMajPor() {
  db::CreateOptions options;
  // All seven columns form the key, so one combination of owner, division, stand, JP and KU_KOD is
  // stored once.
  options.keyFieldCount = 7;
  db::TableFile::Create(TbMajPor->TablePath(),
                        {Def("MAJ_DRUH", FT::Long), Def("MAJ_KOD", FT::Long), Def("ODD", FT::Long),
                         Def("DIL", FT::Alpha, 1), Def("POR", FT::Alpha, 1), Def("JP", FT::Long),
                         Def("KU_KOD", FT::Long)},
                        options)
      ->Flush();
}

void TFVybSep::CreateSepMaj() {
  db::CreateOptions options;
  options.keyFieldCount = 2;
  db::TableFile::Create(TbSepMaj->TablePath(), SepMajFields(), options)->Flush();
}

void TFVybSep::RefreshOwnerTables() {
  Q_SepMajOdd->Close();
  UnbindAll();
  TbSepMaj->Close();
  TbMajPor->Close();
  // OpenTables may have thrown on the first table, before it gave the second one its folder, so
  // both get it here.
  for (db::TTable* t : {TbSepMaj, TbMajPor}) t->SetDatabaseName(TableFolder());
  // The owner records typed by the office: the table is made only when it
  // does not exist, and it is opened before the stands table is rebuilt.
  if (!TbSepMaj->Exists()) CreateSepMaj();
  // Exclusive use is asked for before anything is rebuilt. If someone else holds the table, the
  // refresh stops while the stands table is still untouched.
  TbSepMaj->Exclusive = true;
  try {
    TbSepMaj->Open();
  } catch (const std::exception& e) {
    TbSepMaj->Exclusive = false;
    rtl::ShowMessage(std::string("Tabulku TBSepMaj.DB nelze otevřít výhradně: ") + e.what() +
                     ". Seznam majitelů nebyl obnoven.");
    // Goes back to shared use with the old data. If that fails too, the dialog stays without open
    // tables, and the commands that test Active() do nothing.
    BindAll();
    try {
      OpenTables();
    } catch (const std::exception&) {
    }
    return;
  }
  // The stands table is made anew on each refresh and filled by the loop below, while the owners
  // table keeps its records.
  CreateMajPor();
  TbMajPor->Exclusive = true;
  TbMajPor->Open();

  TPresunMajiteleZBezlesiDoPorostu move;
  TVyberMajitele select;
  select.OwnersTable = TbSepMaj;
  select.OwnerStands = TbMajPor;
  if (unit_ && unit_->HasOvr98() && Paradox98DivisionIO().NactiOddeleni) {
    TOvr98& ovr = *unit_->GetOvr98();
    TRefusedRows refused;  // what the divisions refuse, told once after the last
    ovr.TB_ODD.First();
    // The loop has no Next, because NactiOddeleni reads a division and moves TB_ODD on, for a
    // refused one as well. Each division is freed at the end of its turn, so they are not all held
    // in memory together.
    while (!ovr.TB_ODD.Eof()) {
      std::unique_ptr<TOddeleni> division(Paradox98DivisionIO().NactiOddeleni(ovr, unit_->BezBarev, nullptr));
      if (!division) continue;  // refused, and told
      // Both steps work on the same division object, so select sees what move changed in it.
      // Swapping them would record the owners as they were before the move.
      move.SetInput(division.get());
      move.Execute();
      select.SetInput(division.get());
      select.Execute();
    }
  }
  for (db::TTable* t : {TbSepMaj, TbMajPor}) {
    t->FlushBuffers();
    t->Close();
    t->Exclusive = false;
  }
  BindAll();
  OpenTables();
}

// Loads the owner of the current TbSepMaj row: the query is narrowed to the row's key, the unit
// gets that owner's divisions, and record_ is made anew. Commands for one owner call it first, so
// their result depends on where the grid's cursor stands.
void TFVybSep::SelectOwner() {
  if (!unit_ || !TbSepMaj->Active() || (TbSepMaj->Eof() && TbSepMaj->Bof())) return;
  const std::string druh = TbSepMaj->FieldByName("MAJ_DRUH").AsString();
  const std::string kod = TbSepMaj->FieldByName("MAJ_KOD").AsString();
  // The query is closed before its text changes. The key goes in as parameters, taken from the
  // fields as values and not as text.
  Q_SepMajOdd->Close();
  Q_SepMajOdd->SQL.Lines[2] = "where ((MAJ_DRUH=:MAJ_DRUH)and(MAJ_KOD=:MAJ_KOD))";
  Q_SepMajOdd->ParamByName("MAJ_DRUH").Value = TbSepMaj->FieldByName("MAJ_DRUH").Value();
  Q_SepMajOdd->ParamByName("MAJ_KOD").Value = TbSepMaj->FieldByName("MAJ_KOD").Value();
  Q_SepMajOdd->SetDatabaseName(TableFolder());
  Q_SepMajOdd->Open();
  // The previous owner and its divisions go.
  TMajitelMN* owners = unit_->GetLHC()->GetMajitelMN();
  // Without this the owner loaded before would stay in the unit, and CurrentOwner could return it.
  owners->VymazVse();
  unit_->LoadOwnerDivisions(*Q_SepMajOdd);
  TMajitel* owner = CurrentOwner();
  if (owner) {
    owner->MAJ_DRUH = TbSepMaj->FieldByName("MAJ_DRUH").AsInteger();
    owner->MAJ_KOD = kod;
  }
  // The owner record: the unit's code-list owner with the row over it.
  record_ = std::make_unique<Tmajetky>();
  if (TmajetkyMN* known = unit_->GetCiselNerion()->GetMajetkyMN())
    if (Tmajetky* found = known->FindMajetek(druh, kod))
      for (const TPropInfo& p : Tmajetky::StaticClass().Props)
        if (p.Writable()) record_->SetPropValue(p.Name, found->GetPropValue(p.Name));
  record_->MAJ_DRUH_C = druh;
  record_->MAJ_KOD_C = kod;
  for (const db::FieldDef& f : SepMajFields()) {
    db::TField* field = TbSepMaj->FindField(f.name);
    if (!field || field->IsNull()) continue;
    // The property is the column name with _C added, so LV goes to LV_C. Columns without such a
    // property are passed over.
    if (record_->HasProperty(f.name + "_C")) record_->SetPropValue(f.name + "_C", field->AsString());
  }
  if (owner)
    for (const TOwnerColumn& c : kOwnerColumns)
      if (db::TField* field = TbSepMaj->FindField(c.column); field && !field->IsNull())
        owner->SetPropValue(c.property, field->AsString());
}

// Writes into the row under the cursor, so the cursor must not have moved since SelectOwner read
// that row.
void TFVybSep::WriteOwnerToRow() {
  TMajitel* owner = CurrentOwner();
  if (!owner) return;
  TbSepMaj->Edit();
  for (const TOwnerColumn& c : kOwnerColumns) {
    const std::string value = owner->GetPropValue(c.property);
    db::TField& field = TbSepMaj->FieldByName(c.column);
    // An empty value leaves a null column null. Over a filled column it is still written and takes
    // the place of the old content.
    if (value.empty() && field.IsNull()) continue;
    field.SetAsString(value);
  }
  TbSepMaj->Post();
  TbSepMaj->FlushBuffers();
  if (record_) {
    // record_ was filled before the new maximum was set, so it is brought into line here; the
    // handover protocol receives both the owner and the record.
    record_->TEZB_MAX_C = owner->bTEZB_MAX;
  }
}

THandoverOwner TFVybSep::HandoverOwner() {
  // The three pointers are borrowed. The next SelectOwner replaces the owner and record_, so the
  // result is meant for immediate use.
  return {CurrentOwner(), record_.get(), unit_ ? unit_->GetLHC() : nullptr};
}

void TFVybSep::PrintAreaTables() {
  SelectOwner();
  TMajitel* owner = CurrentOwner();
  if (!owner) return;
  TSeparatePrintJobs& jobs = Jobs();
  // Landscape is set before a new job begins. A job that is already open is used as it is, and it
  // is ended below just like a new one.
  if (!jobs.Printing()) {
    jobs.SetLandscape(true);
    jobs.BeginDoc();
  }
  // One counter, starting at 1 for each owner, is passed along for all of the owner's divisions.
  int32_t page = 1;
  for (TElement* e : owner->GetOddeleniMN()->Prvky())
    PrintAreaTableOfOddeleni(static_cast<TOddeleni*>(e), page, 0, nullptr, 0, 1, 1, AreaTablePrintMode, false,
                             "Arial", false, true, chTiskPor->Checked(), &jobs.Surface());
  jobs.EndDoc();
  jobs.SetLandscape(false);
}

void TFVybSep::PrintProtocol() {
  SelectOwner();
  PrintHandoverProtocol(HandoverOwner(), ChZavazVychov->Checked(), ChRamcSmer->Checked(), TColor(0x00FFFF), Jobs());
}

void TFVybSep::ShowProtocol() {
  SelectOwner();
  ShowHandoverProtocol(HandoverOwner(), ChZavazVychov->Checked(), ChRamcSmer->Checked());
}

void TFVybSep::PrintProtocolAndTables() {
  PrintProtocol();
  PrintAreaTables();
}

void TFVybSep::PrintAllSeparates() {
  if (!TbSepMaj->Active()) return;
  // The loop moves the cursor of the table shown in the grid, and SelectOwner inside picks up the
  // row it stands on. Afterwards the cursor is at the end of the table.
  for (TbSepMaj->First(); !TbSepMaj->Eof(); TbSepMaj->Next()) PrintProtocolAndTables();
}

void TFVybSep::ShowByCadastre() {
  SelectOwner();
  TMajitel* owner = CurrentOwner();
  if (!owner) return;
  std::unique_ptr<TFSeCanvas> own;
  TFSeCanvas& form = ClearedSeCanvas(own);
  TBitmap& bitmap = *form.Image1->Picture()->Bitmap();
  // No print surface is passed, so the table is drawn on the form's bitmap. The page is one and a
  // half screens each way: 1920 by 1080 gives 2880 by 1620.
  OutputAreaTableByCadastre(owner->GetOddeleniMN(), &bitmap.Canvas(), nullptr, nullptr,
                            static_cast<int32_t>(std::lround(ui::ScreenHeight() * 1.5)),
                            static_cast<int32_t>(std::lround(ui::ScreenWidth() * 1.5)), false, clYellow, "Arial", 0,
                            nullptr, nullptr, unit_->GetOvr98());
  form.Image1->Invalidate();
  form.ShowModal();
}

void TFVybSep::PrintCadastresAndSummary() {
  SelectOwner();
  TMajitel* owner = CurrentOwner();
  if (!owner) return;
  TSeparatePrintJobs& jobs = Jobs();
  jobs.SetLandscape(true);
  if (!jobs.Printing()) jobs.BeginDoc();
  TBookPrintSurface& s = jobs.Surface();
  OutputAreaTableByCadastre(owner->GetOddeleniMN(), &s.Canvas(), nullptr, nullptr, s.PageWidth(), s.PageHeight(),
                            true, clYellow, "Arial", 0, nullptr, &s, unit_->GetOvr98());
  // One more table follows the cadastre tables in the same job. It takes the owner's whole set of
  // divisions in a single call, where PrintAreaTables makes a call for each division.
  TAreaTableArgs a;
  a.WholeUnit = true;
  a.Divisions = owner->GetOddeleniMN();
  a.Canvas = &s.Canvas();
  a.Printer = &s;
  a.OnPrinter = true;
  a.PageWidth = s.PageWidth();
  a.PageHeight = s.PageHeight();
  a.FontName = "Arial";
  a.OwnerLine = true;
  a.StandColumn = chTiskPor->Checked();
  a.Ovr98 = unit_->GetOvr98();
  OutputAreaTableOfOddeleni(a);
  jobs.EndDoc();
  jobs.SetLandscape(false);
}

void TFVybSep::ComputeAllSeparates() {
  if (!TbSepMaj->Active()) return;
  for (TbSepMaj->First(); !TbSepMaj->Eof(); TbSepMaj->Next()) SelectOwner();
}

void TFVybSep::FillFromConnection(bool codeList) {
  if (!unit_ || !TbSepMaj->Active()) return;
  unit_->AttachReturns();
  TPripojeniMajitele* connection = unit_->GetPripojeniMajitele();
  if (!connection || !connection->TabulkaNavratu) return;
  // The owner code list of the program, or the returns table.
  db::TTable* source = connection->TabulkaNavratu.get();
  TLesniStringListElement* columns = connection->SloupceNavratu;
  if (codeList) {
    // The cast gives null when the code list is not a TTable. The block below is then passed over,
    // and the connection is still dropped at the end.
    source = dynamic_cast<db::TTable*>(CodeListTable(ProgramCiselnik(), "tb_Majetky"));
    columns = connection->SloupceCiselniku;
  }
  TStringListElement* map = columns ? columns->GetStringListElement() : nullptr;
  if (source && map) {
    TDbMappedTable table(*source);
    // The code list still has to be opened with its index here, while the returns table is used as
    // the connection supplies it.
    if (!codeList || OpenTableWithIndex(table, map, "CisVlast")) {
      bool ask = true;
      for (TbSepMaj->First(); !TbSepMaj->Eof(); TbSepMaj->Next()) {
        SelectOwner();
        TMajitel* owner = CurrentOwner();
        if (!owner) continue;
        // The mapping is checked with the first owner that loads. If it does not fit, the user
        // decides once: a refusal ends the run before anything is written, and consent lets it go
        // on for the other owners without further questions.
        if (ask && !CheckMappingAgainstTable(table, owner, map)) {
          TdotazF1 question;
          question.Label1->SetCaption(codeList ? "V PHS.INI není přesně definováno připojení číselníku majitele."
                                               : "V PHS.INI není přesně definováno připojení Navratu.");
          question.Label2->SetCaption("Má se přesto načítat ?");
          question.ShowModal();
          if (!question.Odpoved) break;
        }
        ask = false;
        // A read that reports false leaves the row as it was, and the loop goes on with the next
        // owner.
        if (ReadElementFromTable(table, owner, map)) WriteOwnerToRow();
      }
    }
  }
  // The returns table belongs to the connection, so it is closed before the connection is dropped.
  // source may point at the same table and is not used after this.
  connection->TabulkaNavratu->Close();
  unit_->SetPripojeniMajitele(nullptr);
}

void TFVybSep::LoadFromCodeList() { FillFromConnection(true); }
void TFVybSep::LoadFromReturns() { FillFromConnection(false); }

void TFVybSep::ComputeMaxFellings() {
  int32_t p = 0;
  // Checked once before the loop, so text that is no whole number changes no row.
  if (!rtl::TryStrToInt(EditProcMax->Text(), p)) {
    rtl::ShowMessage("V kolonce \"% zvýšení maximální těžby\" není celé číslo.");
    return;
  }
  if (!TbSepMaj->Active()) return;
  for (TbSepMaj->First(); !TbSepMaj->Eof(); TbSepMaj->Next()) {
    SelectOwner();
    TMajitel* owner = CurrentOwner();
    if (!owner) continue;
    // The product is taken in 64 bits: a total of 30000000 raised by 10 percent gives 3300000000
    // before the division, which does not fit 32 bits. The division drops the fraction, so 1234
    // with 10 gives 135740 / 100 = 1357. A negative percentage lowers the maximum below the total.
    owner->bTEZB_MAX = static_cast<int32_t>(int64_t(owner->GetTezbyCelkem()) * (p + 100) / 100);
    WriteOwnerToRow();
  }
}

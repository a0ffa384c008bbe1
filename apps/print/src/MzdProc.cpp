/*
 * Works out, for each HS, two percentages averaged by felled area, and writes them to an Excel
 * workbook. ComputeMzdProc creates MZD_Proc.db in the unit's "vypocty" folder, adds up the storeys
 * of all divisions and lets FinishMzdTable turn the sums into averages. WriteMzdWorkbook reads
 * that file back, so the computation must have run before. Both work on the table Tb_MZD of one
 * TF_MZD module, which is found or created by MzdModule.
 */
#include "folimark/MzdProc.h"

#include <cmath>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Exception.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/OutputFolders.h"
#include "statistics/ExcelHelper.h"
#include "statistics/ReportWorkbooks.h"
#include "statistics/SummarySet.h"
#include "folimark/FolimarkForms.h"
#include "forest/KSekvenFind.h"
#include "store/Ovr98.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

TMzdStorey MzdStoreyOf(TEtaz& storey) {
  TMzdStorey s;
  s.HS = storey.HS;
  s.ETAZ_PP = storey.ETAZ_PP;
  s.VEK = storey.VEK;
  s.TO_P = storey.TO_P;
  s.PROC_HS = storey.GetPROC_HS();
  s.MZDDleHS = storey.GetMZDDleHS();
  s.MZDi = storey.GetMZDi();
  if (TPorostniSkupina* group = storey.OwnerPorostniSkupina()) s.GroupArea = group->GetPlocha();
  return s;
}

// Gives the part of the storey's area that counts as felled. PROC_HS is used when set; otherwise
// the percentage comes from the felling and the group's area. TO_P 0.5 in a group of 2 gives 25 %,
// and with ETAZ_PP 1.6 the share is 0.4. The percentage is rounded to a whole number.
double MzdFelledShare(const TMzdStorey& storey) {
  double p = storey.PROC_HS;
  if (storey.TO_P > 0.005 && storey.PROC_HS == 0)
    // A group without area cannot weigh its felling: the storey adds to the
    // set's area only.
    p = storey.GroupArea > 0 ? std::nearbyint(storey.TO_P / storey.GroupArea * 100) : 0;
  // Age 0 overrides both sources: the storey counts with its whole area.
  if (storey.VEK == 0) p = 100;
  return p / 100 * storey.ETAZ_PP;
}

// The table must be closed before its name changes. The folder is part of the table name, so the
// database name is emptied.
void PointMzdTable(db::TTable& table, const std::string& folder) {
  table.Close();
  table.SetDatabaseName("");
  table.SetTableName(folder + "\\MZD_Proc.db");
}

// Expects the table to be pointed at its file already. The definitions are cleared first, since a
// reused module may still hold those of an earlier run. Exclusive access is needed just for the
// creation and is dropped before the table is opened.
void CreateMzdTable(db::TTable& table) {
  table.Close();
  table.TableType = db::ttParadox;
  table.Exclusive = true;
  table.FieldDefs.Clear();
  table.IndexDefs.Clear();
  table.FieldDefs.Add("HS", db::ftInteger);
  for (const char* name : {"SumPrcVyhl", "PloTezProc", "SumPrcLHP", "SumPlocha", "PrcVyhl", "PrcLHP"})
    table.FieldDefs.Add(name, db::ftFloat);
  table.CreateTable();
  table.Exclusive = false;
  table.Open();
}

namespace {

// The row of the set, searched from the first row by the text of the number.
bool FindHS(db::TTable& table, int32_t hs) {
  db::TDataSource source(&table);
  TKSekvenFind finder;
  finder.DataSource = &source;
  finder.DataField = "HS";
  finder.FindStyle = 1;
  return finder.FindString(std::to_string(hs), true);
}


}  // namespace

// The sums hold percentage times share: 25 % on a share of 0.4 adds 10 to SumPrcVyhl.
// FinishMzdTable later divides by PloTezProc, the sum of the shares.
void AccumulateMzdStorey(db::TTable& table, const TMzdStorey& storey) {
  const double share = MzdFelledShare(storey);
  auto add = [&](const char* name, double value) {
    db::TField& f = table.FieldByName(name);
    f.SetAsFloat(f.AsFloat() + value);
  };
  // A successful search leaves the cursor on the row found, and Edit then works on that row.
  if (FindHS(table, storey.HS)) {
    table.Edit();
    add("SumPrcVyhl", storey.MZDDleHS * share);
    add("SumPrcLHP", storey.MZDi * share);
    add("PloTezProc", share);
    // The storeys' areas summed as they hold them, with two decimals.
    db::TField& area = table.FieldByName("SumPlocha");
    double sum = area.AsFloat();
    AccumulateArea(sum, storey.ETAZ_PP);
    area.SetAsFloat(sum);
  } else {
    // The first storey of a set assigns all the sums, so the later additions start from real
    // values and not from empty fields.
    table.Append();
    table.FieldByName("HS").SetAsInteger(storey.HS);
    table.FieldByName("SumPrcVyhl").SetAsFloat(storey.MZDDleHS * share);
    table.FieldByName("SumPrcLHP").SetAsFloat(storey.MZDi * share);
    table.FieldByName("PloTezProc").SetAsFloat(share);
    table.FieldByName("SumPlocha").SetAsFloat(storey.ETAZ_PP);
  }
  table.Post();
}

void AccumulateMzdDivision(db::TTable& table, TOddeleni& division) {
  for (TDilec* dil : ElementsOf<TDilec>(division.GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) AccumulateMzdStorey(table, MzdStoreyOf(*et));
}

void FinishMzdTable(db::TTable& table) {
  for (table.First(); !table.Eof(); table.Next()) {
    table.Edit();
    const double felled = table.FieldByName("PloTezProc").AsFloat();
    // Without felled area there is nothing to divide by. PrcVyhl and PrcLHP then stay null, and
    // WriteMzdWorkbook leaves their cells out.
    if (felled > 0.001) {
      db::TField& vyhl = table.FieldByName("SumPrcVyhl");
      db::TField& lhp = table.FieldByName("SumPrcLHP");
      table.FieldByName("PrcVyhl").SetAsFloat(vyhl.AsFloat() / felled);
      table.FieldByName("PrcLHP").SetAsFloat(lhp.AsFloat() / felled);
      // Has to follow the averages, which need the undivided sums: 10 / 0.4 gives 25 %, and only
      // then does 10 become 0.1, an area. A second run over the same table would divide again, so
      // the function may be called once per computation.
      lhp.SetAsFloat(lhp.AsFloat() / 100);
      vyhl.SetAsFloat(vyhl.AsFloat() / 100);
    }
    table.Post();
  }
}

void ComputeMzdProc(TLesniCelek& unit, TStatusControl* edit) {
  const std::string folder = rtl::OutputFolder(unit.GetZdrojNazev(), "vypocty");
  if (folder.empty()) return;
  std::unique_ptr<TF_MZD> own;
  TF_MZD& module = MzdModule(own);
  module.LesniCelek = &unit;
  db::TTable& table = module.Tb_MZD;
  table.Close();
  PointMzdTable(table, folder);
  CreateMzdTable(table);

  ForEachDivision98(unit, [&](TOddeleni& division) {
    ShowStatusText("MZDproc  " + std::to_string(division.ODD), edit);
    AccumulateMzdDivision(table, division);
  });
  FinishMzdTable(table);
  table.Close();
  ShowStatusText("MZDproc provedeno ", edit);
}

bool WriteMzdWorkbook(TLesniCelek& unit) {
  const std::string dataDir = unit.GetZdrojNazev();
  const std::string folder = rtl::OutputFolder(dataDir, "vypocty");
  if (folder.empty()) return false;
  try {
    // Workbooks left open in a running Excel are closed before the template is opened.
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
    ExcelOpenWorkbook(ExcelTemplateName("sablony", "ProcMZD"), true);
  } catch (const std::exception&) {
    rtl::ShowMessage("Sestava ProcMZD.xlt nebude vytvořena. Nepodařilo se navázat spojení sExcelem");
    return false;
  }
  // A template that cannot be opened has been named by the helper: nothing
  // is written.
  if (!VarIsAssigned(ExcelCurrentWorkbook)) return false;
  std::unique_ptr<TF_MZD> own;
  db::TTable& table = MzdModule(own).Tb_MZD;
  table.Close();
  PointMzdTable(table, folder);
  table.Open();
  ExcelOpenWorkbook(ExcelTemplateName("sablony", "ProcMZD"), true);

  double s1 = 0, s2 = 0, s3 = 0;
  int i = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    // A row is inserted at "konec" for each record, so the table grows with the data. The offset i
    // starts at 1, which puts the first record one row below "Zacatek".
    ExcelInsertRowAtName("konec");
    ++i;
    db::TField& prcVyhl = table.FieldByName("PrcVyhl");
    db::TField& prcLHP = table.FieldByName("PrcLHP");
    const double felled = table.FieldByName("PloTezProc").AsFloat();
    ExcelWriteAtName("Zacatek", i, 0, table.FieldByName("HS").AsString());
    if (!prcVyhl.IsNull()) ExcelWriteNumberAtName("Zacatek", i, 1, prcVyhl.AsFloat());
    ExcelWriteNumberAtName("Zacatek", i, 2, table.FieldByName("SumPrcVyhl").AsFloat());
    if (!prcLHP.IsNull()) ExcelWriteNumberAtName("Zacatek", i, 3, prcLHP.AsFloat());
    ExcelWriteNumberAtName("Zacatek", i, 4, table.FieldByName("SumPrcLHP").AsFloat());
    ExcelWriteNumberAtName("Zacatek", i, 6, felled);
    ExcelWriteNumberAtName("Zacatek", i, 8, table.FieldByName("SumPlocha").AsFloat());
    // The averages are weighted again by felled area for the total line: 25 % on 0.4 and 10 % on
    // 0.6 give (10 + 6) / 1 = 16 %.
    s1 += prcVyhl.AsFloat() * felled;
    s2 += prcLHP.AsFloat() * felled;
    s3 += felled;
  }
  table.Close();
  ExcelFillNamesFromView(unit.GetLHC(), nullptr);
  // When nothing was felled the total cells are not written, which avoids a division by zero.
  if (s3 != 0) {
    ExcelWriteNumberAtName("Suma1", 0, 0, s1 / s3);
    ExcelWriteNumberAtName("Suma2", 0, 0, s2 / s3);
  }
  return ExcelSaveToVypocty(dataDir, "ProcMZD");
}

const TClassInfo& TF_MZD::StaticClass() {
  return rtl::PlainClassInfo<TF_MZD>("TF_MZD", TForm::StaticClass(), "MzdProc");
}

TF_MZD::TF_MZD(TComponent* owner)
    : TForm(owner),
      DTZ_MZD(&Tb_MZD),
      DTZ_Mel_DREV(&TB_Mel_DREV),
      DTZ_TAB_HS(&TB_TAB_HS),
      DTZ_Kateg_POR(&Tb_Kateg_POR),
      FindHS(std::make_unique<TKSekvenFind>()) {
  SetName("F_MZD");
  SetCaption("F_MZD");
  FindHS->DataSource = &DTZ_MZD;
  FindHS->DataField = "HS";
  FindHS->FindStyle = 1;
  FindHS->ToBack = false;
}

TF_MZD::~TF_MZD() = default;

// Leaves the three tables closed and merely pointed at the unit's folder; the caller has to open
// them.
void TF_MZD::PointSetTables(TLesniCelek& unit) {
  const std::string folder = rtl::IncludeTrailingPathDelimiter(unit.GetPHSNazev());
  const std::pair<db::TTable*, const char*> tables[] = {
      {&TB_Mel_DREV, "MEL_DREV.DB"}, {&TB_TAB_HS, "TAB_HS.DB"}, {&Tb_Kateg_POR, "KATEGPOR.DB"}};
  for (const auto& [table, file] : tables) {
    table->Close();
    table->SetTableName(folder + file);
  }
}

// Prefers the module already living in the application, and then own stays empty. Otherwise own
// holds the new one and must outlive the returned reference.
TF_MZD& MzdModule(std::unique_ptr<TF_MZD>& own) {
  if (TF_MZD* living = ApplicationForm<TF_MZD>()) return *living;
  own = std::make_unique<TF_MZD>();
  return *own;
}

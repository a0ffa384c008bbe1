#pragma once
// The MZD percentage summary: per management set, the share of
// soil-improving and stabilising species the decree requires and the share
// the plan gives, both weighted by the area the planned regeneration felling
// touches, written into MZD_Proc.db of the vypocty folder.
#include <cstdint>
#include <memory>
#include <string>

#include "db/DataSource.h"
#include "db/Table.h"
#include "framework/Utilities.h"
#include "ui/Forms.h"

namespace db {
class TTable;
}
class TEtaz;
class TKSekvenFind;
class TLesniCelek;
class TOddeleni;

// What the summary takes from one storey.
struct TMzdStorey {
  int32_t HS = 0;
  double ETAZ_PP = 0;     // storey area, ha
  int32_t VEK = 0;
  double TO_P = 0;        // planned regeneration felling area, ha
  int32_t PROC_HS = 0;    // felling percentage of the management set
  int32_t MZDDleHS = 0;   // MZD % the decree requires for the set
  int32_t MZDi = 0;       // MZD % of the storey in the plan
  double GroupArea = 0;   // area of the storey's stand group
};

TMzdStorey MzdStoreyOf(TEtaz& storey);

// The felled share of a storey (ha): PROC_HS, or the felling area over the
// group's area when the set gives no percentage (0 for a group without
// area), 100 % for age 0.
double MzdFelledShare(const TMzdStorey& storey);

// Points the table at MZD_Proc.db of `folder` (a full path).
void PointMzdTable(db::TTable& table, const std::string& folder);
// Creates MZD_Proc.db anew (exclusively, an existing one replaced) and
// opens it.
void CreateMzdTable(db::TTable& table);
// Adds one storey to the row of its management set (a new row at the end
// when the set is met first).
void AccumulateMzdStorey(db::TTable& table, const TMzdStorey& storey);
// Adds every storey of the division, in the order of its compartments,
// stands and groups.
void AccumulateMzdDivision(db::TTable& table, TOddeleni& division);
// The percentages of every row whose felled area is above 0.001, and the
// sums of MZD areas scaled to ha.
void FinishMzdTable(db::TTable& table);

// "Průměrné % MZD Výpočet": the whole computation over the unit's 1998 data
// into MZD_Proc.db of its vypocty folder, with the progress lines in `edit`.
void ComputeMzdProc(TLesniCelek& unit, TStatusControl* edit);

// "Průměrné % MZD XLS": the workbook ProcMZD in the vypocty folder from the
// template ProcMZD, one inserted row per row of MZD_Proc.db, the unit's
// header names, and the weighted percentages Suma1 and Suma2 (left empty when
// nothing is felled). Whether the workbook was saved.
bool WriteMzdWorkbook(TLesniCelek& unit);

// The MZD data module (a form never shown): MZD_Proc.db and the three
// tables of the management-set folder that set the MZD rules, their data
// sources, and the finder over HS of MZD_Proc.db.
class TF_MZD : public TForm {
  SX_CLASS(TF_MZD)
 public:
  explicit TF_MZD(TComponent* owner = nullptr);
  ~TF_MZD() override;
  db::TTable Tb_MZD, TB_Mel_DREV, TB_TAB_HS, Tb_Kateg_POR;
  db::TDataSource DTZ_MZD, DTZ_Mel_DREV, DTZ_TAB_HS, DTZ_Kateg_POR;
  std::unique_ptr<TKSekvenFind> FindHS;
  TLesniCelek* LesniCelek = nullptr;
  // Points the three code-list tables at the unit's management-set folder.
  void PointSetTables(TLesniCelek& unit);
};
// The program's MZD data module, or one made in `own` for this use.
TF_MZD& MzdModule(std::unique_ptr<TF_MZD>& own);

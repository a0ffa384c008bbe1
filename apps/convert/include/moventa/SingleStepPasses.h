#pragma once
// Copies of a forest unit in the 1998 layout from one directory into another
// with at most one fixed step on each division on the way: missing MZD
// percentages, model thinning, aging by ten years, a plain copy for the next
// forest type, stand texts from a table.
namespace db {
class TDataSet;
}
class TLesniCelek;

void FillMissingMzd(TLesniCelek& unit);
void ProposeModelThinning(TLesniCelek& unit);
void AgePlan(TLesniCelek& unit);
void CopyForNextForestType(TLesniCelek& unit);
// Each stand's text from the table (ODD, DIL, POR, POR_TEXT_string).
void LoadStandTextsFromTable(TLesniCelek& unit, db::TDataSet& table);

// ButDopMZD, ButDoplnProbir, Button23, ButDalsiLT and Button16; the table of
// stand texts is chosen once and kept in Rdz.ini [DATABASE] TbBabk.
void BindSingleStepPasses();

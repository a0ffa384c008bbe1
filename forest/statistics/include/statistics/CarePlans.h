#pragma once
// The care plans of the printing program: the unit stand group by stand
// group with its storeys, species and planned interventions, in pages, in a
// workbook from a template of the folder sablony, read from every division
// of the 1998 layout.
//
// Each returns whether the plan was saved: false for data of the 1997
// layout ("Pro Silvarex97-Paradox nelze provést") and any other loading
// kind, and after a failure, which is shown as
// "Sešit "<output>" nebyl vytvořen: " + its text.
class TLesniCelek;

// "Jen probírky ": PlanPece -> PlanPece.xls, 31 rows a page.
bool WriteCarePlan(TLesniCelek& unit);
// "Probírky, těžby, zalesnění": PlanPece2 -> PlanPece.xls, 31 rows a page.
bool WriteCarePlan2(TLesniCelek& unit);
// "Důsledně dle vyhl. č.60/2008 sb.": PlanPeceVyhl -> PlanPeceVyhl.xls, 45 rows a page.
bool WriteCarePlanVyhl(TLesniCelek& unit);
// The decree layout with approach distance, volumes and non-forest land:
// PlanPeceVyh11 -> PlanPeceVyh11.xls, 45 rows a page.
bool WriteCarePlanVyh11(TLesniCelek& unit);

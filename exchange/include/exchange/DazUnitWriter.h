#pragma once
// Writing a forest unit into the enterprise schema (conversion program): the
// header row once, then each division with everything below it, one INSERT
// per plan element through the form's Query1, inside one transaction per
// division. Rows are only added. Three things change in the plan on the way:
// an empty SDR_POR becomes "N", damage degrees above 99 become 99, repeated
// damage kinds of a species row are freed.
//
// A refused statement goes to ChybyORA.TXT and the writing goes on; the
// writers count them (0: everything stored), so that the caller can tell
// the user once per unit (ReportFailedStatements, SqlUnitWriter.h).
#include <string>

class TLHC;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
class TKategorie1;
class TPoskozeni;
class TZalesneni;
class TBezlesi;
class TJinyPozemek;
class TFOraDAZ;

namespace db {
class TQuery;
}

// The header into "DAZ.T_LHC" (not committed here); 1 when refused.
int InsertDazLhcRow(TLHC* unit, db::TQuery& query);

// The division inside a transaction of the form's connection (the open one,
// or one started here), committed at the end. Returns the number of refused
// statements. An error of the engine that is no refused statement rolls the
// division back and goes on to the caller.
int StoreDivisionToDaz(TOddeleni* division, TFOraDAZ& form);
int StoreStandToDaz(TPorost* stand, TFOraDAZ& form);
int StoreStandGroupToDaz(TPorostniSkupina* group, TFOraDAZ& form);
int StoreStoreyToDaz(TEtaz* storey, TFOraDAZ& form);
int StoreSpeciesToDaz(TDrevina* row, TFOraDAZ& form);

// One row each; 1 when refused.
int InsertDazDivisionRow(TOddeleni* division, db::TQuery& query);
int InsertDazCompartmentRow(TDilec* compartment, db::TQuery& query);
int InsertDazStandRow(TPorost* stand, db::TQuery& query);
// `position`: the category's place in the stand's list, from 0.
int InsertDazCategoryRow(TKategorie1* category, int position, db::TQuery& query);
int InsertDazSpecialStatusRow(TPorost* stand, db::TQuery& query);
int InsertDazStandGroupRow(TPorostniSkupina* group, db::TQuery& query);
int InsertDazStoreyRow(TEtaz* storey, db::TQuery& query);
int InsertDazSpeciesRow(TDrevina* row, db::TQuery& query);
int InsertDazDamageRow(TPoskozeni* damage, db::TQuery& query);
int InsertDazAfforestationRow(TZalesneni* planting, db::TQuery& query);
int InsertDazUnstockedRow(TBezlesi* land, db::TQuery& query);
int InsertDazOtherLandRow(TJinyPozemek* land, db::TQuery& query);

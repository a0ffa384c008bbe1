#pragma once
// Reading a forest unit from the enterprise schema (main data program): the
// unit header from T_LHC, and one division at a time, top-down from T_ODD to
// T_POSKOZ, into a new plan subtree that the caller owns. Each level reads
// with a query of its own on the form, so that the loops nest; every query
// is left open on its last select. Rows with the same designation at one
// level fill one element: the later row's values stand, the children of
// both are read into it. Errors of the engine go on to the caller (the
// division built so far is freed).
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
class TDataSet;
}

// The header row of the key through `query` (a query of the form).
void LoadLhcFromDaz(TLHC* unit, db::TQuery& query, const std::string& lhcKod, const std::string& lhcId);
// Selects the division's T_ODD row on Qu_ODD and builds the division
// (LoadDivisionFromDaz). `lhcKod` is not needed: the identifier is the key.
TOddeleni* LoadOddeleniFromDaz(const std::string& lhcKod, const std::string& lhcId, const std::string& odd,
                               TFOraDAZ& form);
// A new division from the current row of Qu_ODD (ODD 0 and no compartments
// when Qu_ODD has no row).
TOddeleni* LoadDivisionFromDaz(TFOraDAZ& form, const std::string& lhcId);

// The levels: the element's own row is the current row of its level's query.
void LoadStandFromDaz(TPorost* stand, TFOraDAZ& form, const std::string& lhcId);
void LoadStandGroupFromDaz(TPorostniSkupina* group, TFOraDAZ& form, const std::string& lhcId);
void LoadStoreyFromDaz(TEtaz* storey, TFOraDAZ& form, const std::string& lhcId);
void LoadSpeciesFromDaz(TDrevina* row, TFOraDAZ& form, const std::string& lhcId);

// The row readers: the current row's columns into the element. A column
// without a number gives 0.
void ReadDazStandRow(TPorost* stand, db::TDataSet& row);
void ReadDazCategoryRow(TKategorie1* category, db::TDataSet& row);
void ReadDazStandGroupRow(TPorostniSkupina* group, db::TDataSet& row);
// Without ZAL_DRUH and ZAL_P (ReadDazStoreyAfforestation, after the rows below).
void ReadDazStoreyRow(TEtaz* storey, db::TDataSet& row);
void ReadDazStoreyAfforestation(TEtaz* storey, db::TDataSet& row);
void ReadDazSpeciesRow(TDrevina* species, db::TDataSet& row);
void ReadDazDamageRow(TPoskozeni* damage, db::TDataSet& row);
void ReadDazAfforestationRow(TZalesneni* planting, db::TDataSet& row);
void ReadDazUnstockedRow(TBezlesi* land, db::TDataSet& row);
void ReadDazOtherLandRow(TJinyPozemek* land, db::TDataSet& row);

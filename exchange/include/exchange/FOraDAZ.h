#pragma once
// The enterprise schema behind the alias DAZ (database name DAZ_ORAC): a
// forest enterprise's plan data of many units side by side, a header table
// T_LHC, one table per plan level (T_ODD ... T_JP) keyed by the unit
// identifier LHC_ID and the designations of the levels above, and the code
// tables C_054 (forest managers), C_MAJ (owners), C_ORG_UR (organisation
// units) and C_KU (cadastral areas).
//
// TFOraDAZ holds the one connection and the queries that the enterprise
// reader and writer use, and answers the name lookups of the plan classes
// when a unit's code-set container refers to it. Every value goes to the
// server as a bound parameter; the statements' text form with the values
// written in is kept for the error log only.
#include <functional>
#include <string>
#include <vector>

#include "db/Query.h"
#include "db/Session.h"
#include "forest/CodeListServices.h"
#include "framework/Element.h"

class TFOraDAZ : public TElement, public TEnterpriseLookups {
  SX_CLASS(TFOraDAZ)
 public:
  TFOraDAZ();
  ~TFOraDAZ() override;

  // Alias DAZ, database name DAZ_ORAC, no login prompt, session "Default",
  // the lines "SQLPASSTHRU MODE=SHARED NOAUTOCOMMIT", "USER NAME=LHP",
  // "PASSWORD=zuh".
  db::TDatabase DAZ_Database;
  // On DAZ_ORAC: divisions, compartments, code lookups.
  db::TQuery Qu_ODD, Qu_DIL, Qu_Cisel;
  // Designed on LHP_ORAC, switched to DAZ_ORAC before every use (UseDaz).
  db::TQuery QuNact, QuPorost, QuPrekryv, QuPorost_Skup, QuEtaz, QuDrevina, QuSkody, QuDrev_Zales, QuBezlesi,
      QuJine_Poz, Query1;
  // Without a database until switched to DAZ_ORAC: the special statuses.
  db::TQuery QuZvl_ST;
  // Not used with the enterprise schema.
  db::TQuery QuLHC, QU_DREVINA, QuDotHS, QuMojeMap, QuKtgZvlSt;

  // The unit identifier of the code lookups (published; set by name).
  std::string VLHC_ID;

  // The query on DAZ_ORAC, closed, its text cleared.
  static db::TQuery& UseDaz(db::TQuery& query);

  // Names from the code tables; "-" + code + "-" when there is no row (and
  // when the code or VLHC_ID is empty: nothing can match). A statement the
  // server refuses raises its error.
  std::string FindOLH_nazev(const std::string& code) override;
  std::string FindMAJ_NAZ(const std::string& majKod, const std::string& majDruh) override;
  std::string FindORG_UROVEN_nazev(const std::string& level, const std::string& code) override;
  std::string FindNazevKatastru(const std::string& code) override;
};

// The tables of the schema, one CREATE TABLE each, valid for SQLite and
// PostgreSQL; columns in the order the writer names them.
const std::vector<std::string>& DazSchemaStatements();
const std::vector<std::string>& DazSchemaTables();
// Creates the tables on the connected database and commits.
void CreateDazSchema(db::TDatabase& database);

// Connects the enterprise database with the fixed login "DAZ"/"DAZ"/"ZUH".
// True at once when connected; otherwise one attempt (every attempt would
// use the same login): the engine's error goes to the application's
// exception handler, then "Databázi nelze připojit. Zkuste to znovu." and
// false.
bool ConnectEnterpriseDatabase(TFOraDAZ& form, db::TDatabase& database, const std::string& userName,
                               const std::string& alias);

// Runs the query's statement; a failure goes to ChybyORA.TXT (as for the SQL
// schema of the plan) and is swallowed. Returns whether it succeeded.
bool ExecEnterpriseSQLWithLog(db::TQuery& query);

// The unit key of a new unit: `ask` gives code and identifier (false: the
// user gave up, and so does this). While T_LHC holds the pair, "Nelze
// zkopírovat. LHC_KOD "<code>", LHC_KOD_ID "<id>" již existuje. Zadej znovu."
// is shown and `ask` runs again.
using TDazUnitKeyAsker = std::function<bool(std::string& lhcKod, std::string& lhcId)>;
bool AskFreeDazUnitKey(TFOraDAZ& form, const TDazUnitKeyAsker& ask, std::string& lhcKod, std::string& lhcId);
std::string DazUnitExistsMessage(const std::string& lhcKod, const std::string& lhcId);

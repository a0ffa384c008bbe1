#pragma once
// TAB_HS of the management-set database rewritten from the management sets
// held in memory: one row per set, in set order. The columns SEST_DTO CHAR(2)
// and PovTezPod80 CHAR(1) are added first when missing. The new rows are built
// in a working copy, which replaces the table only once every row is stored:
// on any failure the table keeps all its old rows and " TAB_HS ponechána
// původní." is shown. Both tables are open again on every way out.
#include <string>
#include <vector>

namespace db {
class TTable;
}
class TOvr98;
class TCisHsMN;

// The TAB_HS columns in the order they are written (the management set's
// CISLO_HS, NAZEV_HS, OBMYTI, OBN_DOBA, POC_OBNOVY, POC_PROR, POC_MYTKLID,
// MZD, ODVOZ_TEZ, JdeDoSestavDTO, PovolenaTezbaPod80DleObmyti).
std::vector<std::string> TabHsColumns();

// `codeListHs`: the code-list object's handle of the same table (may be null
// or the module's own TB_HS). True when the table was replaced.
bool RewriteTabHs(TOvr98& module, TCisHsMN& sets, db::TTable* codeListHs);

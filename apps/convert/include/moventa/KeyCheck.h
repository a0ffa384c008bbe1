#pragma once
// The check of a source's record keys against the unit in the SQL database of
// the plan (IDC): the keys of old fixed-record files (kind 96) or of the
// exchange-standard file PP.FST (kind 197) go into TBKonISH.DB, the unit's
// keys into TBKoIDC1.DB, and a merge walk of both in key order writes the
// keys that one side lacks into NeniVIdc.DB and NeniVIsh.DB, shown in two
// grid windows that stay open after the check.
#include <functional>
#include <memory>
#include <string>

#include "db/DataSource.h"
#include "db/Table.h"
#include "exchange/SqlTransferDialogs.h"

class TLesniCelek;

inline constexpr int kKeyCheckOldFiles = 96;
inline constexpr int kKeyCheckStandard = 197;

// The four key tables of a check and its two grid windows; kept by the
// caller while the windows are open (the windows go first).
struct TKeyCheck {
  db::TTable TBKonTab;    // keys of the checked source
  db::TTable TBKonIDC;    // keys of the unit in the SQL database
  db::TTable TbNeniVIdc;  // keys of the source that the SQL database lacks
  db::TTable tbNeniVIsh;  // keys of the SQL database that the source lacks
  db::TDataSource SourceNeniVIdc, SourceNeniVIsh;
  std::unique_ptr<TF_Grid> Grid1, Grid2;
  // The folder of the key tables: the program's settings folder unless set.
  std::string Folder;
  ~TKeyCheck();
};

// The whole check of `kind` into `check`. Ends after its message when a file
// is missing, the directory does not exist, the login is given up or the
// unit is not in the database; the key tables stay as far as they were filled.
void CheckKeysAgainstIdc(TLesniCelek& unit, int kind, TKeyCheck& check);

// The walk of two key tables open in index order: rows of `idc` missing in
// `source` into `missingInSource`, rows of `source` missing in `idc` into
// `missingInIdc`; `step` is called with the counter before each step.
void CompareKeyTables(db::TTable& source, db::TTable& idc, db::TTable& missingInIdc, db::TTable& missingInSource,
                      const std::function<void(int counter)>& step);

// "Kontroluj IS KVR" (ButKont, kind 197) and "Kontroluj LHP 160" (Button5, kind 96).
void BindKeyCheckRoutines();

#pragma once
// Shared pieces of Moventa's tests: a forest unit of three divisions in the
// 1998 layout written with our own table code, the directory chooser and
// question double, and a progress box that keeps its lines.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Ovr98Fixture.h"
#include "exchange/TransferReport.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "store/StoreDialogs.h"
#include "unit/LesniCelek.h"

class TLesniCelek;
class TOddeleni;
class TOvr98;

namespace moventa::test {

// A progress box that keeps its lines.
class TKeptLines : public TStatusControl {
 public:
  void SetText(const std::string& text) override { Lines.push_back(text); }
  bool Showing() override { return false; }
  void Repaint() override {}
  std::vector<std::string> Lines;
};

// Answers the directory chooser from a queue and records every question.
class TChooserDouble : public TStoreDialogs {
 public:
  std::string SelectDbTable(bool newFolderButton, const std::string& initialFolder,
                            const std::string& title) override;
  TQuestionAnswer AskQuestion(const TQuestionRequest& request) override;
  // The file-search window: the queued answers, then cancelled.
  TFileSearchResult SearchFiles(const TFileSearchRequest& request) override;
  std::deque<TFileSearchResult> Searches;
  std::vector<TFileSearchRequest> SearchRequests;
  std::deque<std::string> Directories;
  std::vector<std::string> Titles;
  int Questions = 0;
  TQuestionAnswer Answer = TQuestionAnswer::Yes;  // the answer to every question
};

// The home folder of the fixture with the unit in LHP/U1 (divisions 7, 12
// and 123 of a generated unit), an empty layout in LHP/U2, the empty
// templates in PRAZDDATA/ZDROJ and MANAGER=ANO, so that every module asks
// the chooser for its directory.
struct TMoventaData {
  TMoventaData();
  ~TMoventaData();
  store::test::Ovr98Fixture fx;
  TChooserDouble chooser;
  std::string Target;  // Home + "LHP/U2"
  std::vector<int> Divisions;
  // The transfer reports the routines told (when no window shows them).
  std::vector<TTransferReport> Reports;
  TTransferReportSink PreviousSink;
  std::string Rdz(const std::string& key) const;
  // A copy of the empty layout of Target as Home + "LHP/" + name.
  std::string NewLayout(const std::string& name) const;
};

// A 1998 module opened on a data directory without asking.
std::unique_ptr<TOvr98> OpenModule98(const std::string& directory);
// The files of folder `from` that folder `to` lacks, copied there.
void CopyMissingFiles(const std::string& from, const std::string& to);
// The bytes of every file under a folder, by its path inside it ("a/b.txt").
std::map<std::string, std::string> TreeBytes(const std::string& folder);
// The divisions of a data directory read through the 1998 reader.
std::vector<std::unique_ptr<TOddeleni>> ReadDivisions(const std::string& directory);
// The rows of a table of the module (by component name) on a directory.
int CountRows(const std::string& directory, const std::string& table);
// The divisions of two data directories read through the 1998 reader and
// compared tree by tree: empty when they hold the same divisions.
std::vector<std::string> CompareDirectories(const std::string& first, const std::string& second);

// The alias LHP as an SQLite file of the plan's schema in `home` (the alias
// settings written there and used); the login answer of that database.
// TER_TYPY holds the terrain types of `codeListFolder` when one is given.
void UseSqlitePlanDatabase(const std::string& home, const std::string& codeListFolder = {});
rtl::DialogAnswer SqlitePlanLogin();
// The alias LHP on the throwaway PostgreSQL server that scripts/test.sh
// starts, in a schema of its own (made here, with the plan's tables);
// false without a server. The login answer of that server; the schema
// dropped.
bool UsePostgresPlanDatabase(const std::string& home, const std::string& schema,
                             const std::string& codeListFolder = {});
rtl::DialogAnswer PostgresPlanLogin();
void DropPostgresPlanSchema(const std::string& schema);
// Statements run on the alias LHP in one transaction.
void ExecPlanDatabase(const std::vector<std::string>& statements);

// A data file of the exchange standard: separators, columns, row count, rows.
void WriteDataFile(const std::string& path, const std::vector<std::string>& columns,
                   const std::vector<std::vector<std::string>>& rows);

// A routine's test: the fixture data, a scripted responder that fails on
// every dialog it does not expect unless its text holds one of `Tolerated`,
// and a forest-unit object whose progress lines are kept.
struct TRoutineTest : ::testing::Test {
  TRoutineTest();
  ~TRoutineTest() override;
  void SetUp() override;
  void TearDown() override;
  // The progress lines that begin with `prefix`.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const;

  TMoventaData data;
  rtl::TScriptedResponder responder;
  TKeptLines lines;
  std::unique_ptr<TLesniCelek> unit;
  std::vector<std::string> Tolerated;
};

// The start of the line that tells a value left uncomputed for want of
// coefficients (in the message that ends a routine over units that hold
// species other than spruce): tolerated by the tests about other things.
inline const std::string kCoefficientGap = "Nejsou známy koeficienty";

}  // namespace moventa::test

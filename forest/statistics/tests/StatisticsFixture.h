#pragma once
// What the statistics tests compute on: plan trees built in memory (unit
// 201001 "Zkušební LHC" with the divisions 7 and 12 and the cases the
// summaries must handle), a progress box that records its lines, and a small
// 1998 data directory: either its division rows are read as those trees
// through a reader double, or the trees are written into it with the data
// store's writer and read back with the data store's reader.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "Ovr98Fixture.h"

class TLesniCelek;
class TOddeleni;
class TLHC;
class TEtaz;

namespace stats::test {

// A progress box that keeps every line it was given.
class TRecordingBox : public TStatusControl {
 public:
  std::vector<std::string> Lines;
  std::function<void(const std::string&)> OnLine;
  void SetText(const std::string& text) override {
    Lines.push_back(text);
    if (OnLine) OnLine(text);
  }
  bool Showing() override { return false; }
  void Repaint() override {}
  bool Has(const std::string& line) const;
  // Position of the first line equal to `line`; -1 when none.
  int IndexOf(const std::string& line) const;
};

// The unit header of the fixture.
void FillUnitHeader(TLHC& lhc);

// Division 7: compartment 1, stand a (categories 10a, CHKO 7 zone 2, PO 3,
// two EVL codes, unstocked and other land) with a 2 ha group of three
// storeys (ages 40 and 41 with thinning and cleaning, and a clearing "0v"
// without species to be afforested) and a group without storeys;
// compartment 2 with stands b (ages 10, 79, 181, category list longer than
// 15 characters) and c (age 305), forest types 3K9, 3K1 and 5V,
// management sets 245, 248, 1521 and 1030, CIL_HS 0, 1 and 100.
TOddeleni* BuildDivision7();
// Division 12: two compartments, each with one stand of one group with one
// storey (ages 11 and 80) of three species.
TOddeleni* BuildDivision12();
TOddeleni* BuildDivision(int odd);

// How the unit's divisions reach the computation.
enum class TDivisionSource {
  // ODDELENI rows naming the divisions; a reader double hands out the built
  // trees, one per row in table order, and moves the table on.
  ReaderDouble,
  // The header and the built trees written with the data store's writer into
  // the directory's data tables; the data store's reader reads them back.
  DataStore,
};

// The unit of a 1998 data directory holding the divisions given.
class StatisticsUnit {
 public:
  explicit StatisticsUnit(std::vector<int> divisions = {7, 12},
                          std::function<TOddeleni*(int)> build = BuildDivision,
                          TDivisionSource source = TDivisionSource::ReaderDouble);
  explicit StatisticsUnit(TDivisionSource source, std::vector<int> divisions = {7, 12})
      : StatisticsUnit(std::move(divisions), BuildDivision, source) {}
  ~StatisticsUnit();
  StatisticsUnit(const StatisticsUnit&) = delete;
  StatisticsUnit& operator=(const StatisticsUnit&) = delete;
  // The unit made anew over the directory: its tables, the code lists
  // included, are opened again (after a test changed them).
  void OpenUnit();

  store::test::Ovr98Fixture fx;
  TRecordingBox box;
  // The message boxes shown meanwhile (none is expected by default).
  rtl::TScriptedResponder messages;
  std::unique_ptr<TLesniCelek> unit;
  // Divisions handed out by the reader double.
  int reads = 0;
  // The folder the tables go to.
  std::string Vypocty() const { return fx.DataDir + "/vypocty"; }
  std::string Table(const std::string& file) const { return Vypocty() + "/" + file; }
};

// The main window's full computation: reset, every registered set of the
// computation flagged (the tending, unit-count and trophic-series rows
// filled right after their flags), all divisions, the tables.
void ComputeEverything(TLesniCelek& unit);

}  // namespace stats::test

#include "db/TableFile.h"

namespace stats::test {

// A summary table as our table layer reads it back.
struct TSummaryTableContents {
  std::vector<db::FieldDef> Fields;
  int KeyFields = 0;
  std::vector<db::Record> Rows;
  // The text of a field of a row ("" for null), and its number.
  std::string Text(size_t row, const std::string& field) const;
  double Number(size_t row, const std::string& field) const;
  int FieldIndex(const std::string& field) const;
};
TSummaryTableContents ReadSummaryTable(const std::string& path);

}  // namespace stats::test

#pragma once
// A small data directory of the 1998 layout for tests, written through our own
// table code: the home folder holds rdz.ini and CISELNIK with the code tables;
// LHP/U1 holds the data tables and LHP/PHS the management-set tables. Tests
// of later libraries add their own columns and rows with Create and Insert.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/TableFile.h"
#include "rtl/TestSupport.h"

namespace store::test {

db::FieldDef F(const char* name, db::FieldType type, int size = 0);

class Ovr98Fixture {
 public:
  // Writes the whole layout and makes the temporary folder the home folder,
  // with rdz.ini DATA=PATH=<DataDir> and MANAGER=NE.
  Ovr98Fixture();
  ~Ovr98Fixture();
  Ovr98Fixture(const Ovr98Fixture&) = delete;
  Ovr98Fixture& operator=(const Ovr98Fixture&) = delete;

  std::string Home;     // the home (program) folder, ending with "/"
  std::string DataDir;  // Home + "LHP/U1"
  std::string PhsDir;   // Home + "LHP/PHS"
  std::string CisDir;   // Home + "CISELNIK"

  // rdz.ini [DATABASE] and PHS.INI [ObecneParametry] entries.
  void SetRdz(const std::string& key, const std::string& value) const;
  void SetPhs(const std::string& key, const std::string& value) const;

  // Creates a table (replacing one of that name) whose first `keyFields`
  // fields are the primary key, with rows.
  static void Create(const std::string& path, const std::vector<db::FieldDef>& fields, int keyFields,
                     const std::vector<db::Record>& rows = {});
  static void Insert(const std::string& path, const db::Record& row);
  // A table made anew, empty, keyed by the columns named (moved to the
  // front): a received folder may key a table otherwise than the layout does.
  static void Rekey(const std::string& path, const std::vector<std::string>& keyColumns);
  std::string Data(const std::string& file) const { return DataDir + "/" + file; }
  std::string Phs(const std::string& file) const { return PhsDir + "/" + file; }
  std::string Cis(const std::string& file) const { return CisDir + "/" + file; }

  // A division with one compartment, stand, stand group and storey under the
  // unit header (ID 1); the IDs are base+1 .. base+5 for the division down to
  // the storey.
  void AddDivisionChain(int odd, int base) const;

  // Into the data directory `dir` (any table of the layout: the columns are
  // set by name): division `odd` under the unit header, with compartment "x"
  // and stand "1", and `groups` stand groups "1a", "2a", ... whose rows all
  // have the ID base+4. Every storey row ("01", "02", ...: one to a group)
  // has VAZBA base+4 and the ID base+5; every species row (one to a group)
  // has VAZBA base+5 and an ID of its own. Every table key stays unique.
  static void AddSharedIdDivision(const std::string& dir, int odd, int groups, int base);
  // The values a received table may hold where a number is due (a NaN, an
  // infinity: the Number field's bytes), each replacing the values of one
  // column for every row of its table; none given: the rows link as usual.
  struct TReceivedNumbers {
    std::optional<double> storeyLink, speciesLink, storeyId;
  };
  // Into `dir`: division `odd` with compartment "x" and stand "1" (IDs
  // base+1 .. base+3) and `groups` stand groups "1a", "2a", ... (IDs
  // base+10+g), each with a storey "01" (ID base+1000+g, under its group)
  // and a species row (ID base+2000+g, VAZBA base+1000+g), except where
  // `numbers` gives the values.
  static void AddDivisionOfNumbers(const std::string& dir, int odd, int groups, int base,
                                   const TReceivedNumbers& numbers);
  // A row whose named columns take the values, the others empty.
  static void InsertByName(const std::string& path, const std::vector<std::pair<const char*, db::Value>>& values);

 private:
  rtl::test::TempDir dir_;
};

inline db::Value I(int64_t v) { return db::Value::Int(v); }
inline db::Value N(double v) { return db::Value::Float(v); }
inline db::Value T(const std::string& v) { return db::Value::Text(v); }

}  // namespace store::test

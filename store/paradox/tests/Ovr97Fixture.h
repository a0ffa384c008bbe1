#pragma once
// A small data directory of the 1997 layout for tests: the home folder holds
// rdz.ini and CISELNIK with the code tables; DATA/ZDROJ holds the plan tables
// with every column the module declares (IDs and VAZBA as floats), DATA/PHS
// the management-set tables. The unit header is the row of ID 1.
#include <string>
#include <utility>
#include <vector>

#include "Ovr98Fixture.h"

namespace store::test {

class Ovr97Fixture {
 public:
  // Writes the whole layout and makes the temporary folder the home folder,
  // with rdz.ini DATA=PATH=<DataDir> and MANAGER=NE.
  Ovr97Fixture();
  ~Ovr97Fixture();
  Ovr97Fixture(const Ovr97Fixture&) = delete;
  Ovr97Fixture& operator=(const Ovr97Fixture&) = delete;

  std::string Home;     // ends with "/"
  std::string DataDir;  // Home + "DATA/ZDROJ"
  std::string PhsDir;   // Home + "DATA/PHS"
  std::string CisDir;   // Home + "CISELNIK"

  void SetRdz(const std::string& key, const std::string& value) const;
  std::string Data(const std::string& file) const { return DataDir + "/" + file; }
  std::string Phs(const std::string& file) const { return PhsDir + "/" + file; }
  std::string Cis(const std::string& file) const { return CisDir + "/" + file; }

  // Replaces JINE_POZ.DB by the older table without Vyuziti and Kategorie.
  void UseOldJinePoz() const;
  // Appends a row of the named columns (the others empty).
  static void InsertNamed(const std::string& path, const std::vector<std::pair<std::string, db::Value>>& values);
  // A division with one compartment "a", stand "1", stand group "1a" and
  // storey "01" (age 50) under the unit row; IDs base+1 .. base+5.
  void AddDivisionChain(int odd, int base) const;

 private:
  rtl::test::TempDir dir_;
};

// Fields written "NAME TYPE|...": N number, S short, I long, An alpha of n.
std::vector<db::FieldDef> Ovr97FieldList(const std::string& list);

}  // namespace store::test

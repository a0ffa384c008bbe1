#pragma once
// Two data directories of the 1998 layout for Ordimar's tests: the target
// is the fixture's LHP/U1 (DATA), the source a copy of it in LHP/U2
// (DataNacist); both start without divisions.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/Table.h"
#include "Ovr98Fixture.h"
#include "ordimar/Moduly.h"
#include "ordimar/Nahraj.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "ui/TestDriver.h"

namespace ordimar::test {

using store::test::I;
using store::test::N;
using store::test::T;
using store::test::Ovr98Fixture;

class OrdimarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    Application().ResetTerminated();
    SrcDir = fx.Home + "LHP/U2";
    std::filesystem::copy(fx.DataDir, SrcDir, std::filesystem::copy_options::recursive);
    fx.SetRdz("DataNacist", "PATH=" + SrcDir);
    rtl::test::Responder().Clear();
    FNahraj = new TFNahraj();
  }
  void TearDown() override {
    Src.reset();
    Dst.reset();
    delete FNahraj;
    FNahraj = nullptr;
    CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
    Application().ResetTerminated();
  }
  std::string S(const std::string& file) const { return SrcDir + "/" + file; }
  void Open() {
    Src = CreateSourceModule();
    Dst = CreateTargetModule();
  }
  // Division `odd` with ID base+1 under the unit, compartment "1", stand "a",
  // stand group "1a", storey, species, damage, proposal, notes, unstocked
  // land "c", other land, other area, overlap and special status.
  static void AddFullDivision(const std::string& dir, int odd, int base) {
    auto p = [&](const char* f) { return dir + "/" + f; };
    Ovr98Fixture::Insert(p("ODDELENI.DB"), {N(1), I(odd), N(base + 1)});
    Ovr98Fixture::Insert(p("DILEC.DB"), {N(base + 1), T("1"), N(base + 2)});
    Ovr98Fixture::Insert(p("POROST.DB"), {N(base + 2), T("a"), N(base + 3)});
    Ovr98Fixture::Insert(p("PS.DB"), {N(base + 3), T("1a"), N(base + 4)});
    Ovr98Fixture::Insert(p("ETAZ.DB"), {N(base + 4), T("01"), N(base + 5), I(50), T("")});
    Ovr98Fixture::Insert(p("DREVINA.DB"), {N(base + 5), N(base + 6), T("SM")});
    Ovr98Fixture::Insert(p("POSKOZ.DB"), {N(base + 6), I(1), N(base + 7), T("x")});
    Ovr98Fixture::Insert(p("NAVRH.DB"), {N(base + 5), I(11), N(base + 8), T("SM")});
    Ovr98Fixture::Insert(p("PS_POZN.DB"), {N(base + 4), N(base + 9), T("skupina")});
    Ovr98Fixture::Insert(p("BEZLESI.DB"), {N(base + 3), T("c"), N(base + 10)});
    Ovr98Fixture::Insert(p("JINE_POZ.DB"), {N(base + 3), T("j"), N(base + 11)});
    Ovr98Fixture::Insert(p("OST_POZ.DB"), {N(base + 3), T("o"), N(base + 12)});
    Ovr98Fixture::Insert(p("PREKRYV.DB"), {N(base + 3), N(base + 13), T("K1")});
    Ovr98Fixture::Insert(p("ZvlSt.DB"), {N(base + 3), N(base + 14), T("Z1")});
    Ovr98Fixture::Insert(p("POR_POZN.DB"), {N(base + 3), N(base + 15), T("porost")});
  }
  // The rows of a table file as texts by column name.
  static std::vector<std::map<std::string, std::string>> Rows(const std::string& path) {
    db::TTable t;
    t.SetTableName(path);
    t.Open();
    std::vector<std::map<std::string, std::string>> rows;
    for (t.First(); !t.Eof(); t.Next()) {
      std::map<std::string, std::string> row;
      for (int i = 0; i < t.FieldCount(); ++i) row[t.Fields(i).FieldName] = t.Fields(i).AsString();
      rows.push_back(row);
    }
    return rows;
  }
  // The counter of a table name (the fixture's key column holds 8 characters).
  std::string Counter(const std::string& name) const {
    for (auto& r : Rows(fx.Data("ID.DB")))
      if (r.at("Tabulka") == name.substr(0, 8)) return r.at("ID");
    return "-";
  }

  Ovr98Fixture fx;
  std::string SrcDir;
  std::unique_ptr<TOvr98> Src, Dst;
};

}  // namespace ordimar::test

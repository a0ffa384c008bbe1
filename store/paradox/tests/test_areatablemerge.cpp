// Stand groups merged by a GIS area table, and the places of the returns
// and parcel-overlay tables.
#include <gtest/gtest.h>

#include "Ovr98Fixture.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/AreaTableMerge.h"

using rtl::test::Responder;
using store::test::F;
using store::test::N;
using store::test::T;

namespace {

// A stand group with one storey of the same code.
TPorostniSkupina* AddGroupWithStorey(TPorost* stand, const std::string& code) {
  TPorostniSkupinaMN* groups = stand->GetPorostniSkupinaMN();
  groups->SetNovyPrvek(code);
  TPorostniSkupina* g = groups->Current();
  g->PSK = NormalizePsk(code);
  g->GetEtazMN()->SetNovyPrvek(code);
  g->GetEtazMN()->Current()->ETAZ = g->GetEtazMN()->Current()->GetName().substr(5);
  return g;
}

std::string GroupNames(TPorost* stand) {
  std::string out;
  for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky()) {
    auto* g = static_cast<TPorostniSkupina*>(e);
    out += (out.empty() ? "" : ",") + g->GetName() + "(" + std::to_string(g->GetEtazMN()->GetPocetPrvku()) + ")";
  }
  return out;
}

}  // namespace

TEST(SlucSkupinyDleTabulkyPloch, GroupsNamedTogetherInTheAreaTableBecomeOne) {
  rtl::test::TempDir dir;
  // A folder whose name holds an apostrophe: the statement quotes the path doubled.
  rtl::ForceDirectories(dir.File("GIS'24"));
  const std::string table = dir.File("GIS'24/P0110.DBF");
  auto area = db::TableFile::Create(table, {F("ODDELENI", db::FieldType::Number, 4), F("DILEC", db::FieldType::Alpha, 1),
                                            F("POROST", db::FieldType::Alpha, 1), F("SKUPINA", db::FieldType::Alpha, 12)});
  // Compartment A is found under POROST; B only under DILEC; C has no row.
  for (auto [dil, por, skupina] : {std::tuple{"x", "A", "1a/1b"}, std::tuple{"x", "A", "2a/2c"}, std::tuple{"B", "9", "1a/1b"},
                                   std::tuple{"C", "C", "9/9"}})
    area->Insert({N(7), T(dil), T(por), T(skupina)});
  area->Insert({N(8), T("A"), T("A"), T("3a/3b")});
  area.reset();

  TOddeleni division;
  division.ODD = 7;
  TDilecMN* compartments = division.GetDilecMN();
  for (const char* dil : {"A", "B", "C"}) {
    compartments->SetNovyPrvek(dil);
    compartments->Current()->SetDIL(dil);
    TPorostMN* stands = compartments->Current()->GetPorostMN();
    stands->SetNovyPrvek("a");
    for (const char* code : {"1a", "1b", "2a", "3a", "3b"}) AddGroupWithStorey(stands->Current(), code);
  }
  // A stale code on 2a: the merge with a missing 2c renews it from the storeys.
  division.GetDilecAt(0)->GetPorostAt(0)->GetPorostniSkupinaAt(2)->PSK = "old";
  SlucSkupinyDleTabulkyPloch(table, &division);

  TPorost* a = division.GetDilecAt(0)->GetPorostAt(0);
  // 1b went into 1a; 2c does not exist, but 2a still gets its code and name.
  // The rows of division 8 and the row "9/9" of compartment C change nothing.
  EXPECT_EQ(GroupNames(a), "SKUP  1b/ 1a(2),SKUP  2a(1),SKUP  3a(1),SKUP  3b(1)");
  EXPECT_EQ(a->GetPorostniSkupinaAt(0)->PSK, " 1b/ 1a");
  EXPECT_EQ(a->GetPorostniSkupinaAt(1)->PSK, " 2a");
  EXPECT_EQ(GroupNames(division.GetDilecAt(1)->GetPorostAt(0)), "SKUP  1b/ 1a(2),SKUP  2a(1),SKUP  3a(1),SKUP  3b(1)");
  EXPECT_EQ(GroupNames(division.GetDilecAt(2)->GetPorostAt(0)), "SKUP  1a(1),SKUP  1b(1),SKUP  2a(1),SKUP  3a(1),SKUP  3b(1)");

  // A table that cannot be opened raises the database error.
  EXPECT_THROW(SlucSkupinyDleTabulkyPloch(dir.File("chybi.DBF"), &division), std::exception);
}

TEST(SlucSkupinyDleTabulkyPloch, ACompartmentDesignationWithAnApostropheMergesItsOwnGroupsOnly) {
  rtl::test::TempDir dir;
  // A folder whose name holds an apostrophe: the statement quotes the path doubled.
  rtl::ForceDirectories(dir.File("GIS'24"));
  const std::string table = dir.File("GIS'24/P0110.DBF");
  auto area = db::TableFile::Create(table, {F("ODDELENI", db::FieldType::Number, 4), F("DILEC", db::FieldType::Alpha, 20),
                                            F("POROST", db::FieldType::Alpha, 20), F("SKUPINA", db::FieldType::Alpha, 12)});
  area->Insert({N(7), T("A'"), T("A'"), T("1a/1b")});
  area->Insert({N(7), T("B"), T("B"), T("2a/3a")});
  area.reset();

  TOddeleni division;
  division.ODD = 7;
  TDilecMN* compartments = division.GetDilecMN();
  // The second designation, pasted into the query, would take in every row of the division.
  for (const char* dil : {"A'", "X' or POROST<>'"}) {
    compartments->SetNovyPrvek(dil);
    compartments->Current()->SetDIL(dil);
    TPorostMN* stands = compartments->Current()->GetPorostMN();
    stands->SetNovyPrvek("a");
    for (const char* code : {"1a", "1b", "2a", "3a"}) AddGroupWithStorey(stands->Current(), code);
  }
  SlucSkupinyDleTabulkyPloch(table, &division);
  EXPECT_EQ(GroupNames(division.GetDilecAt(0)->GetPorostAt(0)), "SKUP  1b/ 1a(2),SKUP  2a(1),SKUP  3a(1)");
  EXPECT_EQ(GroupNames(division.GetDilecAt(1)->GetPorostAt(0)), "SKUP  1a(1),SKUP  1b(1),SKUP  2a(1),SKUP  3a(1)");
}

TEST(LocateTables, TheChosenFolderIsRememberedAndCancelWritesNothing) {
  rtl::test::TempDir dir;
  rtl::SetHomeFolder(dir.Path());
  rtl::ForceDirectories(dir.File("navraty"));
  const std::string rdz = dir.File("rdz.ini");
  rtl::TIniFile(rdz).WriteString("DATABASE", "NAVRAT", dir.File("navraty/navrat.DBF"));
  const std::string before = dir.Read("rdz.ini");

  // Cancelled: "" and rdz.ini as it was.
  Responder().Expect(rtl::mrCancel, "Vyhledej databázi návraty .");
  EXPECT_EQ(LocateNavratTable(), "");
  EXPECT_EQ(Responder().Requests[0].InitialDir, dir.File("navraty/"));
  EXPECT_EQ(dir.Read("rdz.ini"), before);

  // Confirmed: the folder + "\navrat.DBF", written back.
  rtl::DialogAnswer answer;
  answer.Files = {dir.File("jinde/Navrat.DBF")};
  Responder().Expect(rtl::mrOk, "návraty", answer);
  const std::string chosen = dir.File("jinde") + "\\navrat.DBF";
  EXPECT_EQ(LocateNavratTable(), chosen);
  EXPECT_EQ(rtl::TIniFile(rdz).ReadString("DATABASE", "NAVRAT", ""), chosen);

  // "C:\pqm\rdz.ini" wins when it exists; a folder that is gone starts at "C:\".
  rtl::ForceDirectories(dir.File("pqm"));
  rtl::TIniFile pqm(dir.File("pqm/rdz.ini"));
  pqm.WriteString("DATABASE", "NAVRAT", dir.File("pryc/navrat.DBF"));
  Responder().Expect(rtl::mrOk, "návraty", answer);
  EXPECT_EQ(LocateNavratTable(), chosen);
  EXPECT_EQ(Responder().Requests[2].InitialDir, "C:\\");
  EXPECT_EQ(pqm.ReadString("DATABASE", "NAVRAT", ""), chosen);

  // The parcel overlay reads rdz.ini beside the program only.
  Responder().Expect(rtl::mrOk, "Vyhledej databázi prekryvu parcel .", answer);
  EXPECT_EQ(LocateParcelOverlayTable(), dir.File("jinde") + "\\P0333.DBF");
  EXPECT_EQ(Responder().Requests[3].InitialDir, "C:\\");
  EXPECT_NE(Responder().Requests[3].Filter.find("P0333.DBF"), std::string::npos);
  EXPECT_EQ(rtl::TIniFile(rdz).ReadString("DATABASE", "PrekryvParcel", ""), dir.File("jinde") + "\\P0333.DBF");
  rtl::SetHomeFolder("");
}

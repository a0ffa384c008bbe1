/*
 * Checks the translation between protection codes and numeric kinds, and the search for the ORP
 * number of a cadastral territory. That search goes either through KU.DB and Obce.db in two steps
 * or through the combined KuOrpKraj.DB in one, and the tests choose the way by the files they
 * create.
 */
#include <gtest/gtest.h>

#include "CodeListFixture.h"
#include "codelists/CodeListLookups.h"
#include "db/Table.h"

using namespace codelists::test;

// Spaces and letter case do not matter in a code. A zone is added to the kind of its area: NP is
// 1, so kind 4 reads back as NP with zone 3. Unknown text gives 999, blank text 0.
TEST(CodeListLookups, ProtectionCodesAndKinds) {
  struct Case { const char* code; int32_t kind; };
  for (const Case& c : {Case{"NP", 1}, Case{"np_z", 2}, Case{"CHKO", 5}, Case{" chko_z ", 6}, Case{"NPR", 10},
                        Case{"PR", 11}, Case{"N P P", 12}, Case{"PP", 13}, Case{"EVL", 55}, Case{"PO", 56},
                        Case{"SCHU", 57}, Case{"XY", 999}, Case{"", 0}, Case{"  ", 0}})
    EXPECT_EQ(ProtectionKindOfCode(c.code), c.kind) << c.code;

  struct Back { int32_t kind; const char* code; int32_t zone; };
  for (const Back& b : {Back{1, "NP", 0}, Back{2, "NP", 1}, Back{4, "NP", 3}, Back{5, "CHKO", 0}, Back{8, "CHKO", 3},
                        Back{10, "NPR", 0}, Back{13, "PP", 0}, Back{57, "SCHU", 0}, Back{9, "", 0}, Back{0, "", 0},
                        Back{999, "", 0}}) {
    // Starting values that no case expects show that both outputs are written, even for a kind
    // without a code.
    int32_t zone = -1;
    std::string code = "x";
    ProtectionCodeOfKind(b.kind, zone, code);
    EXPECT_EQ(code, b.code) << b.kind;
    EXPECT_EQ(zone, b.zone) << b.kind;
  }
}

TEST(CodeListLookups, OrpOfACadastralTerritory) {
  CodeListFolder folder;
  // KU.DB: territory -> municipality; Obce.db: municipality -> ORP.
  CreateTable(folder.Cis + "KU.DB", {F("KODKU6", db::FieldType::Long), F("KODOB", db::FieldType::Alpha, 6)}, 1,
              {{I(600010), T("500001")}, {I(600020), T("500002")}, {I(600030), T("500009")}});
  CreateTable(folder.Cis + "Obce.db", {F("KODOB", db::FieldType::Alpha, 6), F("CISORP", db::FieldType::Long)}, 1,
              {{T("500001"), I(1101)}, {T("500002"), I(1102)}});
  {
    TCiselnik c;
    int32_t orp = -1;
    c.GetOrpOfKu(600020, orp);
    // The result is the table's number plus 200000: 1102 becomes 201102.
    EXPECT_EQ(orp, 201102);
    // No row has 600015, so the search stops at 600020, the next one up.
    c.GetOrpOfKu(600015, orp);  // the nearest territory row decides
    EXPECT_EQ(orp, 201102);
    c.GetOrpOfKu(600030, orp);  // its municipality is not in the table
    EXPECT_EQ(orp, 0);
    EXPECT_EQ(CodeListServices().GetOrpOfKu(c, 600010), 201101);
  }
  FreeCodeListTables();  // the tables of the object share the files' handles
  // Above every row the table rests on its last row, whose municipality decides.
  db::TTable ku, obce;
  ku.SetTableName(folder.Cis + "KU.DB");
  obce.SetTableName(folder.Cis + "Obce.db");
  // Written anew without 600030, so that the last row leads to a municipality present in Obce.db.
  CreateTable(folder.Cis + "KU.DB", {F("KODKU6", db::FieldType::Long), F("KODOB", db::FieldType::Alpha, 6)}, 1,
              {{I(600010), T("500001")}, {I(600020), T("500002")}});
  int32_t orp = -1;
  OrpFromKuTables(999999, &ku, &obce, orp);
  EXPECT_EQ(orp, 201102);
  // Without the municipality table the answer is 0, which also overwrites the earlier result.
  OrpFromKuTables(1, &ku, nullptr, orp);
  EXPECT_EQ(orp, 0);
}

// Only the combined table exists here, with both codes stored as text. The same 200000 is added,
// so 3101 gives 203101.
TEST(CodeListLookups, OrpThroughTheCombinedTable) {
  CodeListFolder folder;
  CreateTable(folder.Cis + "KuOrpKraj.DB", {F("KU_KOD", db::FieldType::Alpha, 6), F("ORP", db::FieldType::Alpha, 6)},
              1, {{T("600010"), T("3101")}});
  TCiselnik c;
  int32_t orp = 0;
  c.GetOrpOfKu(600010, orp);
  EXPECT_EQ(orp, 203101);
  // A territory the table lacks gives 0, not the digits of its miss text.
  c.GetOrpOfKu(600020, orp);
  EXPECT_EQ(orp, 0);
}

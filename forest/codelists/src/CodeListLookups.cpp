/*
 * Finds the number of the municipality with extended powers for a cadastral territory from two
 * linked tables, and translates protected-area codes to numeric kinds and back. The table search
 * goes from territory to municipality code and from there to the number, moving the cursors of
 * both tables. The protection functions share one constant table and touch no database.
 */
#include "codelists/CodeListLookups.h"

#include "db/DataSet.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

void OrpFromKuTables(int32_t kuKod, db::TDataSet* kuTable, db::TDataSet* obceTable, int32_t& orp) {
  orp = 0;
  if (!kuTable || !obceTable) return;  // without either table no municipality can be found
  kuTable->Open();
  obceTable->Open();
  kuTable->EditKey();
  kuTable->FieldByName("KODKU6").SetAsInteger(kuKod);
  kuTable->GotoNearest();
  const std::string kodob = kuTable->FieldByName("KODOB").AsString();
  // The municipality table may already stand on the wanted row from an earlier call, which saves
  // the key search.
  if (obceTable->FieldByName("KODOB").AsString() == kodob) {
    orp = obceTable->FieldByName("CISORP").AsInteger() + 200000;
    return;
  }
  obceTable->EditKey();
  obceTable->FieldByName("KODOB").SetAsString(kodob);
  obceTable->GotoNearest();
  // GotoNearest may stop on a neighbouring row, so the code is compared again. Without a match orp
  // keeps its 0; a CISORP of 1234 gives 201234.
  if (obceTable->FieldByName("KODOB").AsString() == kodob) orp = obceTable->FieldByName("CISORP").AsInteger() + 200000;
}

namespace {
struct TProtectionKind {
  const char* code;
  int32_t kind;
};
const TProtectionKind kProtectionKinds[] = {
    {"NP", 1},   {"NP_Z", 2}, {"CHKO", 5}, {"CHKO_Z", 6}, {"NPR", 10}, {"PR", 11},
    {"NPP", 12}, {"PP", 13},  {"EVL", 55}, {"PO", 56},    {"SCHU", 57},
};
}  // namespace

int32_t ProtectionKindOfCode(const std::string& code) {
  const std::string c = RemoveSpaces(rtl::AnsiUpperCase(code));
  if (c.empty()) return 0;
  for (const auto& k : kProtectionKinds)
    if (c == k.code) return k.kind;
  // An unknown code gives 999, which keeps it apart from the 0 of an empty one.
  return 999;
}

// Splits a kind into base code and zone: 3 gives "NP" with zone 2, and 6 gives "CHKO" with zone 1.
// Kinds from 10 up have zone 0 and take their code from the table; a kind found nowhere, such as
// 9, leaves the code empty.
void ProtectionCodeOfKind(int32_t kind, int32_t& zone, std::string& code) {
  zone = 0;
  code.clear();
  if (kind >= 1 && kind <= 4) {
    code = "NP";
    zone = kind - 1;
  } else if (kind >= 5 && kind <= 8) {
    code = "CHKO";
    zone = kind - 5;
  } else {
    for (const auto& k : kProtectionKinds)
      if (k.kind == kind && k.kind >= 10) code = k.code;
  }
}

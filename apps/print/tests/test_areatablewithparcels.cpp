// The area table including parcels: the parcel-overlay rows loaded, sorted
// and merged, and the workbook PlochTab written over a small 1998 data
// directory of two divisions.
#include <gtest/gtest.h>

#include <cmath>

#include "StatisticsFixture.h"
#include "codelists/Ciselnik.h"
#include "db/Table.h"
#include "folimark/AreaTableWithParcels.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "office/Workbook.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Process.h"
#include "statistics/ExcelHelper.h"
#include "statistics/ParcelyDlePorSkupinMN.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
using store::test::F;
using store::test::N;
using store::test::T;

namespace {

// SetNovyPrvek makes the new element current, so it must run before GetAktualniPrvek. The cast is
// unchecked: E has to be the element type the set really creates.
template <class E, class S>
E* ParcelChild(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// Builds the chain from division down to one stand group "1" that carries the area. The division
// part is made or reused, because division 1 calls this twice with part "1" and both stands belong
// in it. The stand is returned so that the caller can hang unstocked and other land on it.
// Cadastral code 100 matches most overlay rows.
TPorost* ParcelStand(TOddeleni* odd, const std::string& dil, const std::string& por, double area) {
  odd->GetDilecMN()->SetNovyNeboAktualniPrvek(dil);
  auto* c = static_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek());
  c->DIL = dil;
  auto* s = ParcelChild<TPorost>(c->GetPorostMN(), por);
  s->POR = por;
  auto* g = ParcelChild<TPorostniSkupina>(s->GetPorostniSkupinaMN(), "1");
  g->PSK = "1";
  g->Plocha = area;
  g->KU_KOD = 100;
  return s;
}

// Division 1: stand 1a of 2 ha with five unstocked-land elements and one
// other land, stand 1b of 1 ha; division 2: stand 1a of 3 ha.
TOddeleni* BuildParcelDivision(int number) {
  auto* odd = new TOddeleni;
  odd->ODD = number;
  odd->SetName(std::to_string(number));
  if (number == 1) {
    TPorost* a = ParcelStand(odd, "1", "a", 2.0);
    // Areas 0.1 to 0.5 add up to 1.5 ha, the figure expected in the division total. Five elements
    // outnumber the three parcel lines left for this stand, so they decide that its block is five
    // rows high.
    for (int k = 1; k <= 5; ++k) {
      auto* bare = ParcelChild<TBezlesi>(a->GetBezlesiMN(), std::to_string(k));
      bare->BZL = k;
      bare->VYUZITI = "RP";
      bare->Plocha = 0.1 * k;
      bare->KU_KOD = 100;
    }
    auto* other = ParcelChild<TJinyPozemek>(a->GetJinyPozemekMN(), "1");
    other->JP = 1;
    other->VYUZITI = "ZC";
    other->Plocha = 0.4;
    other->KU_KOD = 100;
    ParcelStand(odd, "1", "b", 1.0);
  } else {
    ParcelStand(odd, "1", "a", 3.0);
  }
  return odd;
}

// Rows are written as brace lists, so the field order matters. plocha is the area of the overlay
// piece, which gets summed on merging; parvym goes to the PARVYM column, where 1.2 is later read
// back as "1,2".
struct Overlay {
  int odd;
  const char* dil;
  const char* por;
  int ku;
  const char* parcis;
  const char* parpod;
  double plocha;
  double parvym;
};

struct ParcelTableTest : ::testing::Test {
  std::unique_ptr<StatisticsUnit> data;
  std::unique_ptr<TCiselnik> lists;

  // The data must exist first, since the code lists are filled from its Ovr98 store.
  void SetUp() override {
    data = std::make_unique<StatisticsUnit>(std::vector<int>{1, 2}, BuildParcelDivision, TDivisionSource::DataStore);
    // A dialog that no test has announced becomes a test failure.
    data->messages.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    lists = std::make_unique<TCiselnik>();
    SetProgramCiselnik(lists.get());
    NastavTabulkyCiselniku_DB98(*lists, *data->unit->GetOvr98());
    SetExcelProgramFolder(SX_BUILD_DATA);
  }
  // The program-wide code list pointer is cleared before the lists are destroyed, so it never
  // points at a dead object. The data goes last, as the lists were set up from its store.
  void TearDown() override {
    SetExcelProgramFolder("");
    SetProgramCiselnik(nullptr);
    lists.reset();
    data.reset();
  }
  std::string OverlayFolder() { return data->fx.Home + "gis"; }
  // Each record holds 13 values in exactly the order of the field list below; a column added to
  // one must be added to the other at the same place.
  void WriteOverlay(const std::vector<Overlay>& rows) {
    rtl::ForceDirectories(OverlayFolder());
    std::vector<std::vector<db::Value>> records;
    for (const Overlay& r : rows)
      records.push_back({N(r.odd), T(r.dil), T(r.por), N(r.ku), T(""), T(r.parcis), T(r.parpod), T("5"), T("0"),
                         N(0), N(r.parvym), T("les"), N(r.plocha)});
    // PARVYM and Plocha get four decimals so that a 0.001 sliver reaches the file as more than
    // zero.
    auto number = [](const char* name, int decimals) {
      db::FieldDef f = F(name, db::FieldType::Number, 10);
      f.decimals = decimals;
      return f;
    };
    store::test::Ovr98Fixture::Create(
        OverlayFolder() + "/P0333.DBF",
        {number("ODDELENI", 0), F("DILEC", db::FieldType::Alpha, 4), F("POROST", db::FieldType::Alpha, 4),
         number("KU_KOD", 0), F("PAR_SKU_KN", db::FieldType::Alpha, 4), F("PARCIS", db::FieldType::Alpha, 8),
         F("PARPOD", db::FieldType::Alpha, 4), F("PKCIS", db::FieldType::Alpha, 8), F("PKPOD", db::FieldType::Alpha, 4),
         number("PARCAST", 0), number("PARVYM", 4), F("DRUH_POZ", db::FieldType::Alpha, 10), number("Plocha", 4)},
        0, records);
  }
  // The item with the overlay folder chosen in the file search.
  void Run(const std::vector<std::string>& messages = {}) {
    // Answers are queued before the call because the item asks while it runs: first the file
    // search, then the messages in the order given. The path is handed over whether or not the
    // file exists.
    rtl::DialogAnswer answer;
    answer.Files = {OverlayFolder() + "/P0333.DBF"};
    data->messages.Expect(rtl::mrOk, "", answer);
    for (const std::string& m : messages) data->messages.Expect(rtl::mrOk, m);
    AreaTableWithParcels(*data->unit, &data->box);
  }
  std::string Output() { return data->Vypocty() + "/PlochTab.xlsx"; }
};

// A cell as text: numbers in the general format.
std::string ParcelCell(office::Worksheet& sheet, int row, int col) {
  // Rounding to three decimals hides binary noise: 0.1 * 3 is stored as 0.30000000000000004 and
  // comes out as 0.3.
  office::CellValue v = sheet.Cells(row, col).Value();
  if (v.type == office::CellType::Number) {
    double rounded = std::round(v.number * 1000) / 1000;
    return rtl::FloatToStrGeneral(rounded);
  }
  return v.text;
}
double ParcelNumber(office::Worksheet& sheet, int row, int col) { return sheet.Cells(row, col).Value().number; }

// The two 123/0 rows are separated by a row of area 200, so they can merge only after sorting.
// Stand 1a keeps 123, 123/4 and the area 200 row, in that order.
TEST_F(ParcelTableTest, MergesParcelsAndWritesStandBlocksAndTotals) {
  WriteOverlay({
      {1, "1", "a", 100, "123", "0", 0.5, 1.2},
      {1, "1", "a", 200, "0", "0", 0.2, 0.9},
      {1, "1", "a", 100, "123", "0", 0.25, 1.2},  // the same parcel: added to the first
      {1, "1", "a", 100, "123", "4", 0.3, 0.7},
      {1, "1", "a", 100, "555", "0", 0.001, 3.0},  // a sliver: dropped
      {1, "1", "b", 100, "77", "0", 1.0, 5.0},
      {0, "1", "a", 100, "99", "0", 1.0, 5.0},  // no division: not loaded
      {9, "1", "a", 100, "98", "0", 1.0, 5.0},  // a division the data lack: skipped
      {2, "1", "a", 100, "88", "0", 3.0, 4.0},
  });
  // The workbook is handed on; no program takes it here, which is told.
  rtl::SetDocumentOpener([](const std::string&) { return false; });
  Run({"Oddělení 9 není v databázi.", "chybí excel\n" + rtl::ShownPath(Output())});
  // The opener is global, so it is put back before the ASSERT lines, which leave the test at once
  // on failure.
  rtl::SetDocumentOpener({});
  EXPECT_TRUE(data->messages.AllAnswered());
  ASSERT_TRUE(rtl::FileExists(data->Vypocty() + "/zzz.xlsx"));
  ASSERT_TRUE(rtl::FileExists(Output()));
  auto book = office::Workbook::Load(rtl::LocalPath(Output()));
  office::Worksheet& sheet = book->Worksheets("List1");
  EXPECT_EQ(ParcelCell(sheet, 3, 1), "201001 Zkušební LHC");
  // Stand 1a: three parcel lines, five unstocked-land lines.
  EXPECT_EQ(ParcelCell(sheet, 8, 1).rfind("100 ", 0), 0u);
  EXPECT_EQ(ParcelCell(sheet, 8, 2), "123");
  EXPECT_EQ(ParcelCell(sheet, 8, 4), "1,2");
  EXPECT_EQ(ParcelCell(sheet, 9, 1), "");  // the same cadastral area
  // A sub-number of "0" is left out, as in "123" above, while any other follows a slash.
  EXPECT_EQ(ParcelCell(sheet, 9, 2), "123/4");
  EXPECT_EQ(ParcelCell(sheet, 10, 1).rfind("200 ", 0), 0u);
  EXPECT_EQ(ParcelCell(sheet, 10, 2), "");  // parcel number 0
  EXPECT_EQ(ParcelCell(sheet, 10, 5), "les");
  EXPECT_EQ(ParcelCell(sheet, 8, 6), "1");
  EXPECT_EQ(ParcelCell(sheet, 8, 7), "1");
  EXPECT_EQ(ParcelCell(sheet, 8, 8), "a");
  EXPECT_EQ(ParcelCell(sheet, 8, 10), "2");
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(ParcelCell(sheet, 8 + k, 11), std::to_string(k + 1));
    EXPECT_NEAR(ParcelNumber(sheet, 8 + k, 12), 0.1 * (k + 1), 1e-9);
  }
  EXPECT_EQ(ParcelCell(sheet, 8, 15), "1");
  EXPECT_EQ(ParcelCell(sheet, 9, 15), "");
  // The block goes on to row 12 for the unstocked land, but the parcels ended in row 10.
  for (int row = 11; row <= 12; ++row) EXPECT_EQ(ParcelCell(sheet, row, 2), "") << row;
  // Stand 1b, then the total of division 1.
  EXPECT_EQ(ParcelCell(sheet, 13, 2), "77");
  EXPECT_EQ(ParcelCell(sheet, 13, 8), "b");
  EXPECT_EQ(ParcelCell(sheet, 14, 6), "1");
  EXPECT_EQ(ParcelCell(sheet, 14, 10), "3");
  EXPECT_NEAR(ParcelNumber(sheet, 14, 12), 1.5, 1e-9);
  // Stand area 2 + 1 plus unstocked land 1.5 gives 4.5; the 0.4 ha of other land is not part of
  // this column.
  EXPECT_NEAR(ParcelNumber(sheet, 14, 14), 4.5, 1e-9);
  // Division 2 (the overlay's 9 and 0 rows nowhere), its total and the unit's.
  EXPECT_EQ(ParcelCell(sheet, 16, 2), "88");
  EXPECT_EQ(ParcelCell(sheet, 16, 6), "2");
  EXPECT_EQ(ParcelCell(sheet, 17, 6), "2");
  EXPECT_EQ(ParcelCell(sheet, 17, 10), "3");
  EXPECT_EQ(ParcelCell(sheet, 19, 1), "Celkem za LHC");
  EXPECT_EQ(ParcelCell(sheet, 19, 6), "");
  // Both divisions hold 3 ha of stands, hence 6.
  EXPECT_NEAR(ParcelNumber(sheet, 19, 10), 6.0, 1e-9);
  EXPECT_NEAR(ParcelNumber(sheet, 19, 18), ParcelNumber(sheet, 14, 18) + ParcelNumber(sheet, 17, 18), 1e-9);
  EXPECT_NEAR(ParcelNumber(sheet, 19, 14), ParcelNumber(sheet, 19, 10) + ParcelNumber(sheet, 19, 12), 1e-9);
  // The dropped sliver must not turn up anywhere, so the search runs past the last total in row
  // 19.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 19; ++col) EXPECT_NE(ParcelCell(sheet, row, col), "555") << row << "," << col;
}

TEST_F(ParcelTableTest, AMissingOrEmptyOverlayWritesNothing) {
  // The folder chosen holds no P0333.DBF.
  rtl::ForceDirectories(OverlayFolder());
  Run({"\" neexistuje."});
  // An overlay whose rows name no division.
  WriteOverlay({{0, "1", "a", 100, "123", "0", 0.5, 1.2}});
  // The file exists this time, but its one row has division 0 and is not loaded, which leaves the
  // set empty.
  Run({"\" neobsahuje žádné parcely."});
  EXPECT_TRUE(data->messages.AllAnswered());
  EXPECT_FALSE(rtl::FileExists(Output()));
  EXPECT_FALSE(rtl::FileExists(data->Vypocty() + "/zzz.xlsx"));
  // Cancelling the search ends the item silently.
  data->messages.Expect(rtl::mrCancel, "");
  // Called directly, because Run would queue an OK answer for the search.
  AreaTableWithParcels(*data->unit, &data->box);
  EXPECT_TRUE(data->messages.AllAnswered());
}

// Sorting brings equal parcels together, as merging joins neighbours only. Division 3 then has 1a
// with 0.25 and 0.001 and 1b with 0.001; division 12 has 0.5 twice.
TEST(ParcelSet, LoadsSortsAndMergesConsecutiveRowsOfOneParcel) {
  TParcelyDlePorSkupinMN set;
  auto add = [&](int odd, const char* dil, const char* por, int ku, const char* cis, const char* pod, double area) {
    auto* r = new TParcelyDlePorSkupin;
    r->NOdd = odd;
    r->NDil = dil;
    r->NPor = por;
    r->NKU_KOD = ku;
    r->NPARCIS = cis;
    r->NPARPOD = pod;
    r->NPlocha = area;
    r->NPKCIS = "7";
    r->SetName("TParcelyDlePorSkupin");
    set.SetNextElement(r);
  };
  add(12, "1", "a", 100, "5", "0", 0.5);
  add(3, "1", "a", 100, "5", "0", 0.25);
  add(12, "1", "a", 100, "5", "0", 0.5);
  add(3, "1", "a", 100, "5", "0", 0.001);
  add(3, "1", "b", 100, "5", "0", 0.001);
  // The dashes pad the division number on the left, so 3 sorts before 12; as plain text "12" would
  // come first.
  EXPECT_EQ(static_cast<TParcelyDlePorSkupin*>(set.Prvky()[0])->GetOddDilPorPsKuParcMinus(), "--121a100500");
  set.SortByProperty("OddDilPorPsKuParcMinus", true);
  std::unique_ptr<TParcelyDlePorSkupinMN> merged = set.MergeByParcel();
  // Two rows remain of five: stand 1b of division 3 totals just 0.001 and is dropped as a sliver.
  ASSERT_EQ(merged->GetPocetPrvku(), 2);
  auto row = [&](int i) { return static_cast<TParcelyDlePorSkupin*>(merged->Prvky()[i]); };
  EXPECT_EQ(row(0)->NOdd, 3);
  // The 0.001 piece counts here, so slivers are judged on the merged sum and not row by row.
  EXPECT_NEAR(row(0)->NPlocha, 0.251, 1e-12);
  // NPKCIS is no part of the sort key, yet the merged row must still carry it.
  EXPECT_EQ(row(0)->NPKCIS, "7");
  EXPECT_EQ(row(1)->NOdd, 12);
  EXPECT_NEAR(row(1)->NPlocha, 1.0, 1e-12);
  EXPECT_EQ(set.GetPocetPrvku(), 5);  // the source stays
}

}  // namespace

/*
 * Checks two searches in table files: the forest type code for a type and an area, and the
 * categories, texts and special statuses that apply to a stand. The first scores the candidate
 * rows and takes the best; the second falls back from the stand to its compartment, division and
 * finally the whole unit. Each test writes its own small file and hands the table over closed, so
 * the lookups open it themselves and leave their range applied.
 */
#include <gtest/gtest.h>

#include "CodeListFixture.h"
#include "codelists/StandLookups.h"
#include "db/Table.h"

using namespace codelists::test;

namespace {

struct PltRow {
  const char* lt;
  const char* plo;
  const char* plt;
  const char* ciho;
};

// The forest-type table keyed on LT, PLO and a running number (rows of one
// LT and PLO follow in the order given).
class ForestTypes : public ::testing::Test {
 protected:
  db::TTable& Table(std::initializer_list<PltRow> rows) {
    std::vector<db::Record> records;
    int n = 0;
    // The running number completes the key: it keeps rows with the same LT and PLO apart and in
    // the order given, which decides between equal scores.
    for (const PltRow& r : rows) records.push_back({T(r.lt), T(r.plo), I(++n), T(r.plt), T(r.ciho)});
    // The table may still be open from the previous lookup, and the file under it is about to be
    // written anew.
    table.Close();
    CreateTable(folder.Cis + "PLT_LT.DB",
                {F("LT"), F("PLO"), F("N", db::FieldType::Short), F("PLT"), F("CIHO")}, 3, records);
    table.SetTableName(folder.Cis + "PLT_LT.DB");
    return table;
  }
  std::string Plt(const char* lt, const char* plo, const char* plo2) {
    // The starting text shows that the output is also set when nothing is found.
    std::string plt = "x";
    FindPLT(lt, plo, plo2, plt, &table);
    return plt;
  }

  CodeListFolder folder;
  db::TTable table;
};

}  // namespace

TEST_F(ForestTypes, TheLastRowOfTheHighestScoreGivesThePLT) {
  Table({{"3S", "16", "first", "21"}, {"3S", "16", "second", "22"}, {"3S", "16a", "sub", "23"}});
  // The row for 16a beats both rows for 16. With 16b no row fits the sub-area, so those for 16 are
  // left and the later one wins.
  EXPECT_EQ(Plt("3S", "16", "16a"), "sub");
  EXPECT_EQ(Plt(" 3s ", "16", "16b"), "second");  // of two rows (3S, 16) the later
  EXPECT_EQ(FindCIHO("3S", "16", "16a", &table), 23);
  // An empty type or area ends the search without a result, even when the sub-area would match.
  EXPECT_EQ(Plt("", "16", "16a"), "");
  EXPECT_EQ(Plt("3S", "", "16a"), "");
  EXPECT_EQ(FindCIHO("3S", "", "16a", &table), 0);
  EXPECT_EQ(table.FieldByName("LT").AsString(), "3S");  // the range is left applied
  EXPECT_EQ(table.RecordCount(), 3);

  // A longer type in the table, 3S1, is accepted for 3S if nothing better exists. Below, the exact
  // 3S wins over the later 3S1, so the score goes before the order; the area is found inside the
  // list 16,17. Sharing only the first character, as 3B does, is not enough.
  Table({{"3S1", "16", "three", "1"}});
  EXPECT_EQ(Plt("3S", "16", "16a"), "three");
  Table({{"3S", "16,17", "two", "1"}, {"3S1", "16,17", "one", "1"}});
  EXPECT_EQ(Plt("3S", "16", ""), "two");
  Table({{"3B", "16", "other", "1"}});
  EXPECT_EQ(Plt("3S", "16", ""), "");

  // A table file that does not exist gives empty results and no exception.
  db::TTable missing;
  missing.SetTableName(folder.Cis + "NENI.DB");
  std::string plt = "x";
  FindPLT("3S", "16", "", plt, &missing);
  EXPECT_EQ(plt, "");
  EXPECT_EQ(FindCIHO("3S", "16", "", &missing), 0);
}

TEST_F(ForestTypes, ReducedCodes) {
  Table({{"3S", "16", "3Sp", "1"}, {"0K", "16", "0Kd", "1"}, {"2D", "16", "2Dv", "1"}});
  struct Case { const char* lt; const char* expected; };
  // The type 3S1 finds the row of 3S, whose code 3Sp is then cut to two characters and a dash; 2Dv
  // is one of the codes left whole.
  for (const Case& c : {Case{"3S1", "3S-"}, Case{"3S", "3S-"}, Case{"0K", "0K-"}, Case{"2D", "2Dv"}}) {
    std::string plt;
    FindPLTReduced(c.lt, "16", "", plt, &table);
    EXPECT_EQ(plt, c.expected) << c.lt;
  }
  struct Code { const char* in; const char* out; };
  // The third character is compared with its case: 2DV is reduced but 2Dv is kept.
  for (const Code& c : {Code{"2DV", "2D-"}, Code{"2Dv", "2Dv"}, Code{"9Zg1", "9Z-"}, Code{"3Sx", "3Sx"},
                        Code{"", ""}}) {
    std::string r;
    ReducePLTCode(c.in, r);
    EXPECT_EQ(r, c.out) << c.in;
  }
}

namespace {

struct KtgRow {
  const char* odd;
  const char* dil;
  const char* por;
  int id;
  const char* kategorie;
  const char* zvl;
  const char* text;
};

// Builds the category table keyed on division, compartment, stand and a running ID. The three
// lookups share one table object, so each has to set its own range whatever the one before left
// applied.
class StandCategories : public ::testing::Test {
 protected:
  void Table(std::initializer_list<KtgRow> rows, bool withTexts = true) {
    std::vector<db::FieldDef> fields{F("ODD", db::FieldType::Short), F("DIL"), F("POR"), F("ID", db::FieldType::Long),
                                     F("Kategorie"), F("Org_Uroven2")};
    if (withTexts) fields.push_back(F("Poznamka", db::FieldType::Alpha, 20));
    std::vector<db::Record> records;
    for (const KtgRow& r : rows) {
      // Empty texts are stored as null, since a row for a whole division has no compartment or
      // stand. Division 0 holds the rows of the whole unit.
      db::Record rec{I(std::stoi(r.odd)), *r.dil ? T(r.dil) : Null(), *r.por ? T(r.por) : Null(), I(r.id),
                     T(r.kategorie), T(r.zvl)};
      if (withTexts) rec.push_back(*r.text ? T(r.text) : Null());
      records.push_back(rec);
    }
    table.Close();
    CreateTable(folder.Cis + "PORKTG.DB", fields, 4, records);
    table.SetTableName(folder.Cis + "PORKTG.DB");
  }
  std::vector<std::string> Find(const char* odd, const char* dil, const char* por) {
    std::vector<std::string> r(3);
    FindKategorieVcetnePrekryvu(odd, dil, por, r[0], &table);
    FindTextyZKategPor(odd, dil, por, r[1], &table);
    FindZvlStVcetnePrekryvu(odd, dil, por, r[2], &table);
    return r;
  }
  using V = std::vector<std::string>;

  CodeListFolder folder;
  db::TTable table;
};

}  // namespace

TEST_F(StandCategories, TheStandsRowsElseTheCompartmentsDivisionsOrUnits) {
  Table({{"0", "", "", 1, "32a", "NP", "unit"},
         {"5", "", "", 2, "21b", "PO", "division"},
         {"5", "a", "", 3, "31", "EVL", "compartment"},
         {"5", "a", "1", 4, "A", "CHKO", "x"},
         {"5", "a", "1", 5, "0", "0", ""},
         {"5", "a", "1", 6, "A", "CHKO_Z", "y"},
         {"7", "b", "2", 7, "10", "", ""}});
  // Three rows belong to this stand. The category A occurs twice but is returned once, values of 0
  // are skipped, and the row without a text adds no separator.
  EXPECT_EQ(Find("5", "a", "1"), (V{"A", "x;y;", "CHKO/CHKO_Z"}));
  // Stand 2 has no rows, so the compartment's apply; compartment b has none either and takes the
  // division's. Levels are not mixed.
  EXPECT_EQ(Find("5", "a", "2"), (V{"31", "compartment;", "EVL"}));
  EXPECT_EQ(Find("5", "b", "1"), (V{"21b", "division;", "PO"}));
  EXPECT_EQ(Find("6", "a", "1"), (V{"32a", "unit;", "NP"}));       // no rows of the division: the unit's
  EXPECT_EQ(Find("7", "a", "1"), (V{"32a", "unit;", "NP"}));       // division rows, none on levels 2 to 4
  EXPECT_EQ(table.RecordCount(), 1);  // the range stays applied
}

TEST_F(StandCategories, WithoutRowsTheCategoryIsTen) {
  // A row holding only 0 counts as having no category, so the default 10 is returned and the
  // special status stays empty.
  Table({{"7", "b", "2", 7, "0", "0", ""}}, false);
  EXPECT_EQ(Find("5", "a", "1"), (V{"10", "", ""}));
  EXPECT_EQ(Find("7", "b", "2"), (V{"10", "", ""}));  // no column Poznamka: no texts
  std::string r = "x";
  // Without a table the result is an empty text and not the default 10.
  FindKategorieVcetnePrekryvu("5", "a", "1", r, nullptr);
  EXPECT_EQ(r, "");
}

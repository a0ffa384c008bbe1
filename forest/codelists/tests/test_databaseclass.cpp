/*
 * Runs TDatabaseClass against a table file, a query and a comma-separated text file, and its
 * derived TDatabaseMel_DrevClass against a table of its own. Each test starts from a fresh folder
 * and a six-row table. The list works through one cursor on its data set, which element access,
 * searches and key reads move, so the order of calls inside a test is part of what it checks.
 * Returned elements may be reused by the next call unless something has taken them.
 */
#include <gtest/gtest.h>

#include "CodeListFixture.h"
#include "codelists/DatabaseClass.h"
#include "db/DataSet.h"
#include "rtl/System.h"

using namespace codelists::test;

namespace {

// Six rows A .. F of a table keyed on KOD, with POPIS "popis A" ...
class DatabaseClass : public ::testing::Test {
 protected:
  // Address and name both come from KOD, so row A is named "A" and has the address "A;", the
  // column value followed by a semicolon. Searches by address need that semicolon.
  void SetUp() override {
    std::vector<db::Record> rows;
    for (char k = 'A'; k <= 'F'; ++k) rows.push_back({T(std::string(1, k)), T(std::string("popis ") + k)});
    CreateTable(folder.Cis + "KODY.DB", {F("KOD"), F("POPIS", db::FieldType::Alpha, 20)}, 1, rows);
    cls.SetDataSource(folder.Cis + "KODY.DB");
    cls.AdressField = "KOD";
    cls.NameField = "KOD";
    cls.SetName("KODY");
  }
  // A missing row becomes a readable mismatch in the name lists instead of a call through null.
  std::string Name(TElement* e) { return e ? e->GetName() : "<none>"; }

  // Declared before cls and so destroyed after it: the folder outlives the data set that the list
  // may still hold open.
  CodeListFolder folder;
  TDatabaseClass cls;
};

}  // namespace

TEST_F(DatabaseClass, MovesToTheAskedRowAndReusesTheElementNobodyTook) {
  EXPECT_EQ(cls.GetCount(), 6);
  EXPECT_FALSE(cls.IsEmpty());
  std::vector<std::string> names;
  // Covers single steps forward, a jump from 2 to 5 and a return to the first row.
  for (int i : {0, 1, 2, 5, 0}) names.push_back(Name(cls.GetElement(i)));
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "F", "A"}));
  EXPECT_EQ(cls.DataSet()->Name, "KODY_DB");

  TElement* first = cls.GetElement(0);
  EXPECT_EQ(cls.GetElement(1), first);  // not taken: the same object, now row B
  EXPECT_EQ(dynamic_cast<TVirtualElement*>(first)->ElementAdress, "B;");
  TOwnerEntity holder;
  // Linking the element to an owner is what takes it, so the next GetElement has to deliver
  // another object.
  holder.SetNextElement(first);
  TElement* next = cls.GetElement(2);
  EXPECT_NE(next, first);
  EXPECT_EQ(first->GetName(), "B");  // a taken element stays as it was
  EXPECT_EQ(Name(next), "C");
}

TEST_F(DatabaseClass, FindsAndCountsFromTheCurrentRowWithoutRewinding) {
  TElement* first = cls.GetElement(0);
  // Positions count from 1 here, while GetElement counts from 0: row A gives 1, row C gives 3, and
  // null gives -1.
  EXPECT_EQ(cls.IndexOf(first), 1);
  TVirtualElement other;
  other.ElementAdress = "c;";
  EXPECT_EQ(cls.IndexOf(&other), 3);  // compared upper-cased
  EXPECT_EQ(cls.IndexOf(nullptr), -1);

  cls.GetElement(3);
  EXPECT_EQ(cls.FindByName("b"), nullptr);  // only rows 0 .. 2 hold it
  cls.GetElement(0);  // the search left the cursor at the end: back to the first row
  cls.GetElement(3);
  EXPECT_EQ(Name(cls.FindByName("e")), "E");
  // The search stopped on E, the row with index 4, yet the remembered index is still 3. Index and
  // cursor can therefore differ after a search, and GetElement(0) is what brings them together
  // again.
  EXPECT_EQ(cls.CurrentIndex(), 3);
}

TEST_F(DatabaseClass, ReadsFieldValuesByKeyOrByAWrappingScan) {
  // Starts non-empty; the unknown key Z below must likewise clear the text left by C.
  std::string v = "x";
  cls.GetFieldValue("POPIS", "C;", v);
  EXPECT_EQ(v, "popis C");
  cls.GetFieldValue("POPIS", "Z;", v);
  EXPECT_EQ(v, "");
  cls.GetElement(0);  // the key search moved the cursor
  auto* row = dynamic_cast<TVirtualElement*>(cls.GetElement(4));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetPropValue("popis"), "popis E");
  EXPECT_EQ(row->GetPropValue("ElementAdress"), "E;");  // not a column: the published property
  EXPECT_EQ(row->GetPropertyCount(), 2);
  EXPECT_EQ(cls.GetPropertyCount(), 2);
  EXPECT_GT(cls.GetRecordSize(), 0);
  EXPECT_EQ(row->GetSize(), cls.GetRecordSize());
  EXPECT_EQ(cls.GetWholeSize(), 6 * cls.GetRecordSize());
  EXPECT_TRUE(cls.HasField("popis"));
  EXPECT_EQ(cls.FieldIndex("POPIS"), 1);
  EXPECT_EQ(cls.FieldIndex("NIC"), -1);

  TDatabaseClass query;
  query.SetName("Q");
  query.DataSourceType = dstSQL;
  query.SetDataSourcePath(folder.Cis);
  query.SQL.Add("select KOD, POPIS from KODY order by KOD");
  query.AdressField = "KOD";
  query.NameField = "KOD";
  ASSERT_EQ(query.GetCount(), 6);
  // Places the cursor so that the search for B has to wrap: it passes E, F and A before it reaches
  // B.
  EXPECT_EQ(Name(query.GetElement(4)), "E");
  query.GetFieldValue("POPIS", "B;", v);  // from E on, past the last row back to the first
  EXPECT_EQ(v, "popis B");
  // The scan leaves the cursor on the row it found.
  EXPECT_EQ(query.DataSet()->FieldByName("KOD").AsString(), "B");
  query.GetFieldValue("POPIS", "b;", v);  // the scan compares exactly
  EXPECT_EQ(v, "");

  // Without an address column no key can match, and an element's address is empty, without even
  // the semicolon.
  query.AdressField = "";
  query.GetFieldValue("POPIS", "", v);
  EXPECT_EQ(v, "");
  EXPECT_EQ(dynamic_cast<TVirtualElement*>(query.GetElement(0))->ElementAdress, "");
}

TEST_F(DatabaseClass, AFailedOpeningBeepsOncePerAttempt) {
  TDatabaseClass missing;
  missing.SetDataSource(folder.Cis + "NENI.DB");
  missing.AdressField = "KOD";
  const uint64_t beeps = rtl::BeepCount();
  EXPECT_EQ(missing.GetCount(), 0);
  EXPECT_EQ(missing.GetElement(0), nullptr);
  EXPECT_EQ(missing.FieldIndex("KOD"), -1);
  std::string v = "x";
  missing.GetFieldValue("KOD", "A;", v);
  EXPECT_EQ(v, "");
  // GetCount, GetElement, FieldIndex and GetFieldValue each try to open the table again, which
  // makes four beeps. The difference is taken because the counter already runs before this test.
  EXPECT_EQ(rtl::BeepCount() - beeps, 4u);

  TDatabaseClass qbe;
  qbe.DataSourceType = dstQBE;
  qbe.SetDataSource(folder.Cis + "KODY.DB");
  EXPECT_EQ(qbe.GetCount(), 0);
  EXPECT_EQ(rtl::BeepCount() - beeps, 4u);  // not supported: no attempt
}

TEST_F(DatabaseClass, ReadsACommaSeparatedTextFile) {
  // The first line names the columns. Quotes keep the comma inside one value, and a doubled quote
  // inside them stands for a single one.
  std::string text = "KOD,POPIS\r\n1,\"první, druhý\"\r\n2,\"řekl \"\"ano\"\"\"\r\n";
  ASSERT_TRUE(rtl::WriteFileBytes(folder.Home + "kody.txt", text));
  TDatabaseClass cls2;
  cls2.SetName("TXT");
  cls2.DataSourceType = dstText;
  cls2.SetDataSourcePath(folder.Home);
  cls2.SetDataSource("kody.txt");
  cls2.AdressField = "KOD";
  cls2.NameField = "POPIS";
  ASSERT_EQ(cls2.GetCount(), 2);
  EXPECT_EQ(Name(cls2.GetElement(0)), "první, druhý");
  std::string v;
  cls2.GetFieldValue("POPIS", "2;", v);
  EXPECT_EQ(v, "řekl \"ano\"");
}

TEST_F(DatabaseClass, SoilImprovingSpeciesGiveTheirJoinedTexts) {
  std::vector<db::FieldDef> fields{F("Cislo_HS", db::FieldType::Short), F("LT", db::FieldType::Alpha, 30)};
  for (int i = 1; i <= 10; ++i) fields.push_back(F(("Mel_DR" + std::to_string(i)).c_str(), db::FieldType::Alpha, 3));
  // Only five of the twelve columns get a value; the resize below fills up the rest. The blank
  // second species is skipped, which gives BK&JD, and the run of spaces and the trailing comma in
  // the types add no empty parts, which gives 3S&3B.
  db::Record row{I(1), T("3S  3B,"), T("BK"), T(" "), T("JD")};
  row.resize(fields.size());
  CreateTable(folder.Cis + "MEL.DB", fields, 1, {row});
  TDatabaseMel_DrevClass mel;
  mel.SetDataSource(folder.Cis + "MEL.DB");
  mel.AdressField = "Cislo_HS";
  mel.NameField = "Cislo_HS";
  // The getters below take no row argument, so the list must first stand on the row they read.
  ASSERT_NE(mel.GetElement(0), nullptr);
  EXPECT_EQ(mel.GetDR_ZKR(), "BK&JD");
  EXPECT_EQ(mel.GetLT_SLT(), "3S&3B");
  EXPECT_EQ(mel.GetPropValue("DR_ZKR"), "BK&JD");
}

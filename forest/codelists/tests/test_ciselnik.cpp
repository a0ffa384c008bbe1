/*
 * Runs the code-list object against small tables written into a temporary program folder. The
 * tests follow one chain: a table property opens its file on first reading, a class property then
 * builds a child element over the table held at that moment, and the forest model reaches the same
 * tables by name through the service functions. CodeListFolder is declared before the objects
 * because its destructor frees the tables they opened.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CodeListFixture.h"
#include "codelists/DatabaseClass.h"
#include "db/Table.h"
#include "framework/NerionClasses.h"

using namespace codelists::test;

namespace {

// Counts direct children only and skips empty slots in the item list.
int ChildrenNamed(TEntity& entity, const std::string& name) {
  int n = 0;
  for (TElement* e : entity.Items())
    if (e && e->GetName() == name) ++n;
  return n;
}

}  // namespace

TEST(Ciselnik, PublishesItsTablesAndClassesInOrderAndStandsForTheRegistryName) {
  CodeListFolder folder;
  const TClassInfo& cls = TCiselnik::StaticClass();
  // The property list begins with the inherited ones, so positions are counted from the end of the
  // base class. Tables take 0 to 77 and classes 78 to 123, which makes 124.
  const int base = TOwnerEntity::StaticClass().Props.size();
  ASSERT_EQ(static_cast<int>(cls.Props.size()) - base, 124);
  EXPECT_EQ(cls.Props[base].Name, "Tb_LT");
  EXPECT_EQ(cls.Props[base + 27].Name, "Tb_RustTab");
  EXPECT_EQ(cls.Props[base + 28].Name, "tb_PR");
  EXPECT_EQ(cls.Props[base + 55].Name, "TB_ODVOZ_TEZ");
  EXPECT_EQ(cls.Props[base + 56].Name, "Tb_PorPO");
  EXPECT_EQ(cls.Props[base + 77].Name, "TB_Mel_Drev");
  EXPECT_EQ(cls.Props[base + 78].Name, "Tb_LTClass");
  EXPECT_EQ(cls.Props[base + 123].Name, "Tb_Mel_DrevClass");
  EXPECT_EQ(cls.Props[base + 123].PropClass(), &TDatabaseClass::StaticClass());

  // The class is registered under the lower-case name, yet the element created is the full
  // TCiselnik.
  TElement* created = CreateElementByName("tciselnik");
  ASSERT_NE(dynamic_cast<TCiselnik*>(created), nullptr);
  EXPECT_NE(dynamic_cast<tciselnik*>(created), nullptr);  // the elements find it through the base
  delete created;
  EXPECT_EQ(FindElementClass("tciselnikZaklad"), nullptr);
}

TEST(Ciselnik, OpensEachTableOnceAndAMissingOneStaysMissing) {
  CodeListFolder folder;
  folder.CodeTable("ZVL_STAT.DB", {{"53", "Zvláštní statut"}});
  folder.CodeTable("KU6.DB");
  folder.CodeTable("KU.DB");
  TCiselnik c;

  // This first reading fixes the outcome: the failure is remembered, so the file created next
  // changes nothing.
  EXPECT_EQ(c.Table(TCiselnik::tb_Biotop), nullptr);
  folder.CodeTable("Biotop.DB");  // copied in later: not opened in this run
  EXPECT_EQ(c.Table(TCiselnik::tb_Biotop), nullptr);

  // Two properties over one file get a table object each, so a reference obtained through one is
  // never the other's.
  db::TTable* zkr = c.Table(TCiselnik::tb_ZVL_StatZkr);
  db::TTable* stat = c.Table(TCiselnik::tb_ZVL_Stat);
  ASSERT_NE(zkr, nullptr);
  ASSERT_NE(stat, nullptr);
  EXPECT_NE(zkr, stat);
  EXPECT_TRUE(zkr->Active());
  EXPECT_EQ(rtl::ExtractFileName(zkr->GetTableName()), "ZVL_STAT.DB");
  EXPECT_EQ(c.Table(TCiselnik::tb_ZVL_Stat), stat);  // the same object on every read

  db::TTable* ku6 = c.Table(TCiselnik::tb_KU6a);
  db::TTable* ku = c.Table(TCiselnik::tb_KU6b);
  ASSERT_NE(ku6, nullptr);
  ASSERT_NE(ku, nullptr);
  EXPECT_EQ(rtl::ExtractFileName(ku6->GetTableName()), "KU6.DB");
  EXPECT_EQ(rtl::ExtractFileName(ku->GetTableName()), "KU.DB");
  // The stored name joins folder and file with a backslash, although the fixture writes its paths
  // with slashes.
  EXPECT_EQ(ku6->GetTableName(), folder.Home + "ciselnik\\KU6.DB");

  // Writing the property replaces the reference, also of a table that failed.
  db::TTable other;
  c.SetTable(TCiselnik::tb_Biotop, &other);
  EXPECT_EQ(c.Table(TCiselnik::tb_Biotop), &other);
  EXPECT_EQ(c.TableByName("tb_Biotop"), &other);
  EXPECT_EQ(c.TableByName("Tb_OrgUr1"), nullptr);  // assigned: none until a data module sets it
  EXPECT_EQ(c.TableByName("Tb_LTClass"), nullptr);  // not a table
  c.SetTable(TCiselnik::Tb_OrgUr1, &other);
  EXPECT_EQ(c.TableByName("Tb_OrgUr1"), &other);
}

// Class getters depend on an earlier reading or writing of the table property; they do not open
// the table themselves. Each class element is created once and kept as a child of the code list.
TEST(Ciselnik, ClassGettersBuildOneChildOverTheTableHeldNow) {
  CodeListFolder folder;
  folder.CodeTable("Cis_LT.db", {{"1A", "a"}});
  folder.CodeTable("CIS_TETY.DB");
  folder.CodeTable("CISManag.DB");
  CreateTable(folder.Cis + "RustTab.DB", {F("HS", db::FieldType::Short), F("VEK", db::FieldType::Short)}, 2,
              {{I(1), I(10)}, {I(1), I(20)}});
  TCiselnik c;

  // Nothing is created while the table property holds no table.
  EXPECT_EQ(c.Class(TCiselnik::Tb_LTClass), nullptr);
  EXPECT_EQ(c.GetCount(), 0);

  // Called for its effect alone: the reading opens the file, and only then can the class be built.
  c.Table(TCiselnik::Tb_LT);
  TDatabaseClass* lt = c.Class(TCiselnik::Tb_LTClass);
  ASSERT_NE(lt, nullptr);
  EXPECT_EQ(c.Class(TCiselnik::Tb_LTClass), lt);
  // Two readings of the class property have left a single child.
  EXPECT_EQ(ChildrenNamed(c, "LT"), 1);
  EXPECT_EQ(lt->DataSourceType, dstTable);
  // For a table opened from the folder the path stays empty and the data source carries the whole
  // file name. An assigned table, further down, splits the two.
  EXPECT_EQ(lt->GetDataSourcePath(), "");
  EXPECT_EQ(lt->GetDataSource(), c.Table(TCiselnik::Tb_LT)->GetTableName());
  EXPECT_EQ(lt->AdressField, "KOD");
  EXPECT_EQ(lt->GetCount(), 1);
  // Read through the property table as well.
  EXPECT_EQ(rtl::AsObject(TCiselnik::StaticClass().FindProp("Tb_LTClass")->Get(c)), lt);

  c.Table(TCiselnik::tb_TeTy1);
  c.Table(TCiselnik::tb_TypManag);
  TDatabaseClass* tety = c.Class(TCiselnik::Tb_TetyClass);
  TDatabaseClass* manag = c.Class(TCiselnik::Tb_TypManagClass);
  ASSERT_NE(tety, nullptr);
  ASSERT_NE(manag, nullptr);
  EXPECT_NE(tety, manag);
  EXPECT_EQ(rtl::ExtractFileName(tety->GetDataSource()), "CIS_TETY.DB");
  EXPECT_EQ(rtl::ExtractFileName(manag->GetDataSource()), "CISManag.DB");
  EXPECT_EQ(tety->GetName(), "TER_TYPY");
  EXPECT_EQ(manag->GetName(), "TypManag");

  c.Table(TCiselnik::Tb_RustTab);
  TDatabaseClass* rust = c.Class(TCiselnik::Tb_RustTabClass);
  ASSERT_NE(rust, nullptr);
  // The yield table has neither an address field nor a name field, so its rows come out with both
  // texts empty.
  EXPECT_EQ(rust->AdressField, "");
  EXPECT_EQ(rust->NameField, "");
  auto* row = dynamic_cast<TVirtualElement*>(rust->GetElement(1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetName(), "");
  EXPECT_EQ(row->ElementAdress, "");

  // An assigned table: the class opens the table's alias and name.
  db::TTable orgUr;
  orgUr.SetDatabaseName(folder.Home + "ciselnik");
  orgUr.SetTableName("CIS_TETY");
  c.SetTable(TCiselnik::Tb_OrgUr1, &orgUr);
  TDatabaseClass* org = c.Class(TCiselnik::Tb_OrgUr1Class);
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->GetDataSourcePath(), folder.Home + "ciselnik");
  EXPECT_EQ(org->GetDataSource(), "CIS_TETY");
  EXPECT_EQ(org->GetName(), "OrgUr1");
  // Taking the table away does not remove the class element already built over it.
  c.SetTable(TCiselnik::Tb_OrgUr1, nullptr);
  EXPECT_EQ(c.Class(TCiselnik::Tb_OrgUr1Class), org);  // kept once created
  // One child for each class read successfully: LT, TER_TYPY, TypManag, the yield table and
  // OrgUr1. The early failed reading added none.
  EXPECT_EQ(c.GetCount(), 5);
}

// The lookup by name must hand out the very object the property holds, and a missing file must
// give null rather than an error.
TEST(Ciselnik, IsTheForestModelsCodeListService) {
  CodeListFolder folder;
  folder.CodeTable("ZVL_STAT.DB", {{"53", "Zvláštní statut"}});
  TCiselnik c;
  db::TDataSet* table = CodeListTable(&c, "tb_ZVL_Stat");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table, c.Table(TCiselnik::tb_ZVL_Stat));
  std::string name;
  LookupTableValue(table, "Kod", "53", name, false, "POPIS");
  EXPECT_EQ(name, "Zvláštní statut");
  EXPECT_EQ(CodeListTable(&c, "tb_Biotop"), nullptr);
  tciselnik base;  // a bare base object has no tables
  EXPECT_EQ(CodeListTable(&base, "tb_ZVL_Stat"), nullptr);
  // Without any tables the service answers 0, the same value as for an unknown territory.
  EXPECT_EQ(CodeListServices().GetOrpOfKu(base, 600001), 0);
}

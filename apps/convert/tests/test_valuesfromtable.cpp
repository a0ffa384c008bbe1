/*
 * Drives the import of values from a table in three stages: key columns are turned into a table
 * level or a refusal, the remaining columns are matched to properties at some level, and the rows
 * are written into plan elements. The first two stages are called directly with column lists. The
 * last runs once as a whole pass, from a source folder to a target folder, and once on a division
 * held in memory. Expected dialogs and folder choices are queued before the call that consumes
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MoventaTestSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "moventa/ValuesFromTable.h"
#include "rtl/Dialogs.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

using Columns = std::vector<std::string>;

struct ValuesFromTable : TRoutineTest {};

}  // namespace

// The table level from the key columns, and the refusals.
TEST_F(ValuesFromTable, TheLevelOfATable) {
  const Columns base = {"ODDELENI", "DILEC", "POROST"};
  // Copies the three mandatory keys before appending, so no case sees another's columns. The two
  // cases missing a mandatory key spell out their list instead.
  auto with = [&](Columns more) {
    Columns c = base;
    c.insert(c.end(), more.begin(), more.end());
    return c;
  };
  struct Case {
    Columns columns;
    // The level follows from which keys are present, not from how many: SKUPINA with ETAZ gives 4,
    // SKUPINA with ZALESNENI gives 9. A refused list gives 0.
    int level;
    const char* refusal;
  } cases[] = {
      {base, 2, ""},
      {with({"SKUPINA"}), 3, ""},
      {with({"SKUPINA", "ETAZ"}), 4, ""},
      {with({"SKUPINA", "ETAZ", "DREVINA", "POSKOZENI"}), 8, ""},
      {with({"SKUPINA", "ZALESNENI"}), 9, ""},
      {with({"JINY_POZ"}), 10, ""},
      {with({"BEZLESI", "SKUPINA"}), 0, "Pokud je v tabulce sloupec BEZLESI, nesmí v ní být sloupec SKUPINA a nižší"},
      {with({"ETAZ"}), 0, "Pokud je v tabulce sloupec ETAZ a nižší musí být i sloupec SKUPINA"},
      {with({"SKUPINA", "POSKOZENI", "ETAZ"}), 0, "Pokud je v tabulce sloupec POSKOZENI musí být i sloupec DREVINA"},
      {with({"SKUPINA", "ETAZ", "ZALESNENI"}), 0,
       "Pokud je v tabulce sloupec ZALESNENI a nesmí v ní být sloupce ETAZ,DREVINA,POSKOZENI"},
      {{"ODDELENI", "DILEC"}, 0, "Sloupec POROST musí být v tabulce uveden vždy."},
      {{"POROST", "DILEC"}, 0, "Sloupec ODDELENI musí být v tabulce uveden vždy."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.columns));
    // Declared inside the loop so that a message from a refused case cannot carry over into a
    // later one that expects an empty text.
    std::string refusal;
    EXPECT_EQ(ValueTableLevel(c.columns, refusal), c.level);
    EXPECT_EQ(refusal, c.refusal);
  }
}

// VEK is no stand property; at storey level it is taken, and so is a
// property that both the storey and the group have; no limit on the count.
TEST_F(ValuesFromTable, ValueColumnsGoToTheDeepestClassThatHasThem) {
  responder.Expect(rtl::mrOk, "Sloupec VEK nebude načten.");
  EXPECT_TRUE(TakeValueColumns({"ODDELENI", "DILEC", "POROST", "VEK"}, 2).empty());
  EXPECT_TRUE(responder.AllAnswered());
  // The five key columns are not taken as values. The two left keep their column order but land on
  // different levels: VEK on the storey (4), PSK_TEXT on the group (3).
  std::vector<TPneni> taken = TakeValueColumns({"ODDELENI", "DILEC", "POROST", "SKUPINA", "ETAZ", "VEK", "PSK_TEXT"}, 4);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].Name, "VEK");
  EXPECT_EQ(taken[0].Level, 4);
  EXPECT_EQ(taken[1].Level, 3);
  EXPECT_NE(TEtaz::StaticClass().FindProp("KontrolaP0110"), nullptr);  // a property both have
  EXPECT_EQ(TakeValueColumns({"KontrolaP0110"}, 4).front().Level, 4);

  Columns many;
  for (const TPropInfo& p : TEtaz::StaticClass().Props)
    if (many.size() < 40) many.push_back(p.Name);
  // Guards the test itself: with fewer than 40 storey properties the next check would not show
  // what it claims.
  ASSERT_EQ(many.size(), 40u);
  EXPECT_EQ(TakeValueColumns(many, 4).size(), 40u);
}

// The whole pass: VEK of one storey set from its row; the table kept in Rdz.ini.
TEST_F(ValuesFromTable, ThePassSetsTheStoreyValue) {
  // These divisions stay untouched by the pass and own the elements pointed to below, so
  // storey->VEK still holds the old age when the results are compared.
  std::vector<std::unique_ptr<TOddeleni>> original = ReadDivisions(data.fx.DataDir);
  TDilec* compartment = original[0]->GetDilecMN()->At(0);
  TPorost* stand = compartment->GetPorostMN()->At(0);
  TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->At(0);
  TEtaz* storey = group->GetEtazMN()->At(0);
  const std::string path = data.fx.Home + "HODNOTY.DB";
  {
    db::TTable t;
    t.SetTableName(path);
    t.TableType = db::ttParadox;
    t.FieldDefs.Add("ODDELENI", db::ftInteger);
    for (const char* f : {"DILEC", "POROST", "SKUPINA", "ETAZ"}) t.FieldDefs.Add(f, db::ftString, 10);
    t.FieldDefs.Add("VEK", db::ftInteger);
    t.CreateTable();
    t.Open();
    t.Append();
    // The keys are copied from real elements, so the row addresses exactly the first storey of the
    // first stand group.
    t.FieldByName("ODDELENI").SetAsInteger(original[0]->ODD);
    t.FieldByName("DILEC").SetAsString(compartment->DIL);
    t.FieldByName("POROST").SetAsString(stand->POR);
    t.FieldByName("SKUPINA").SetAsString(group->PSK);
    t.FieldByName("ETAZ").SetAsString(storey->ETAZ);
    // The offset makes the new age differ from the stored one: an age of 50 would have to come
    // back as 57, so a pass that changes nothing fails.
    t.FieldByName("VEK").SetAsInteger(storey->VEK + 7);
    t.Post();
  }
  data.chooser.Searches.push_back({true, data.fx.Home, {path}});
  // Answered in order: the source folder first, then the target that is read back below.
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  LoadValuesFromTable(*unit);
  EXPECT_EQ(data.Rdz("SouborNacteniHodnot"), path);
  std::vector<std::unique_ptr<TOddeleni>> stored = ReadDivisions(data.Target);
  // All three divisions are expected in the target although the table has a row for only one.
  ASSERT_EQ(stored.size(), 3u);
  TEtaz* loaded = stored[0]->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
  EXPECT_EQ(loaded->VEK, storey->VEK + 7);
  EXPECT_EQ(LinesStartingWith("Srovnávám dřevin oddělení ").size(), 3u);
}

// A table of plantings names no storey: the planting is found in the group's
// only storey; a group of two storeys is reported.
TEST_F(ValuesFromTable, PlantingsInTheGroupsOnlyStorey) {
  std::vector<std::unique_ptr<TOddeleni>> divisions = ReadDivisions(data.fx.DataDir);
  TOddeleni& division = *divisions[0];
  TDilec* compartment = division.GetDilecMN()->At(0);
  TPorost* stand = compartment->GetPorostMN()->At(0);
  TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->At(0);
  // Surplus storeys are removed from the end, so index 0 survives as the only candidate for the
  // planting.
  TEtazMN* storeys = group->GetEtazMN();
  while (storeys->GetPocetPrvku() > 1) storeys->FreeElementAt(storeys->GetCount() - 1);
  TEtaz* storey = storeys->At(0);
  storey->GetZalesneniMN()->SetNovyPrvekVzdy("DB");
  storey->GetZalesneniMN()->Current()->SetZAL_DR("DB");
  const std::string path = data.fx.Home + "ZAL.DB";
  {
    db::TTable t;
    t.SetTableName(path);
    t.TableType = db::ttParadox;
    t.FieldDefs.Add("ODDELENI", db::ftInteger);
    // There is no ETAZ column, and ZAL_P is a text field, so loading "0.7" also covers the
    // conversion to a number.
    for (const char* f : {"DILEC", "POROST", "SKUPINA", "ZALESNENI", "ZAL_P"}) t.FieldDefs.Add(f, db::ftString, 10);
    t.CreateTable();
    t.Open();
    t.Append();
    t.FieldByName("ODDELENI").SetAsInteger(division.ODD);
    t.FieldByName("DILEC").SetAsString(compartment->DIL);
    t.FieldByName("POROST").SetAsString(stand->POR);
    t.FieldByName("SKUPINA").SetAsString(group->PSK);
    t.FieldByName("ZALESNENI").SetAsString("DB");
    t.FieldByName("ZAL_P").SetAsString("0.7");
    t.Post();
  }
  std::string refusal;
  const std::vector<TPneni> taken =
      TakeValueColumns({"ODDELENI", "DILEC", "POROST", "SKUPINA", "ZALESNENI", "ZAL_P"},
                       ValueTableLevel({"ODDELENI", "DILEC", "POROST", "SKUPINA", "ZALESNENI", "ZAL_P"}, refusal));
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].Level, 9);
  // Works on the division in memory, so the result is visible through the storey pointer without
  // saving or rereading.
  LoadDivisionValues(division, path, taken);
  EXPECT_DOUBLE_EQ(storey->FindZalesneni("DB")->ZAL_P, 0.7);

  // A second storey makes the same table row ambiguous, so this must follow the successful load.
  // The message counts table rows from 1.
  storeys->SetNovyPrvekVzdy("2");
  responder.Expect(rtl::mrOk, "V tabulce " + path + " na řádku č.1 nelze určit etáž pro zalesnění.");
  LoadDivisionValues(division, path, taken);
  EXPECT_TRUE(responder.AllAnswered());
}

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MoventaTestSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "moventa/EvidenceTables.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

// A row of an evidence table: DILEC, PorSkup, Etaz, LHE_Plocha,
// LHE_druh_tez, LHE_Drev, LHE_Mnoz, LHE_Podvyk.
struct TRow {
  std::string dil, psk, etaz, area, way, species, volume;
  int subActivity = 0;
};

// The first division of the fixture's unit with its planned interventions
// cleared, and the four evidence tables in their folder.
struct Evidence : TRoutineTest {
  std::string folder;
  std::unique_ptr<TOddeleni> division;
  TDilec* compartment = nullptr;
  TPorostniSkupina* group = nullptr;
  TEtaz* storey = nullptr;
  void SetUp() override {
    TRoutineTest::SetUp();
    folder = data.fx.Home + "LHE";
    rtl::ForceDirectories(folder);
    division = std::move(ReadDivisions(data.fx.DataDir)[0]);
    division->ClearPlannedInterventions();
    compartment = division->GetDilecMN()->At(0);
    group = compartment->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0);
    storey = group->GetEtazMN()->At(0);
    storey->ETAZ = "1";  // the storey code as the evidence writes it, without its leading zero
    for (const char* t : {"LHE_MYT_TEZ.DB", "LHE_Probir.DB", "LHE_Prorez.DB", "LHE_Zales.DB"}) Write(t, {});
  }
  TRow Row(const std::string& area, const std::string& species, const std::string& volume) const {
    return {compartment->DIL, group->PSK, "01", area, "", species, volume, 0};
  }
  void Write(const std::string& name, const std::vector<TRow>& rows) {
    db::TTable t;
    t.SetTableName(folder + "/" + name);
    t.TableType = db::ttParadox;
    for (const char* f : {"ODDELENI", "DILEC", "PorSkup", "Etaz", "LHE_Plocha", "LHE_druh_tez", "LHE_Drev", "LHE_Mnoz"})
      t.FieldDefs.Add(f, db::ftString, 20);
    t.FieldDefs.Add("LHE_Podvyk", db::ftInteger);
    t.CreateTable();
    t.Open();
    for (const TRow& r : rows) {
      t.Append();
      t.FieldByName("ODDELENI").SetAsString(std::to_string(division->ODD));
      t.FieldByName("DILEC").SetAsString(r.dil);
      t.FieldByName("PorSkup").SetAsString(r.psk);
      t.FieldByName("Etaz").SetAsString(r.etaz);
      t.FieldByName("LHE_Plocha").SetAsString(r.area);
      t.FieldByName("LHE_druh_tez").SetAsString(r.way);
      t.FieldByName("LHE_Drev").SetAsString(r.species);
      t.FieldByName("LHE_Mnoz").SetAsString(r.volume);
      t.FieldByName("LHE_Podvyk").SetAsInteger(r.subActivity);
      t.Post();
    }
  }
};

}  // namespace

// Volumes are rounded per row, halves to even, before they are added; a
// decimal comma is read; an empty kind of felling gives "1".
TEST_F(Evidence, VolumesRoundedPerRow) {
  struct Case {
    const char* first;
    const char* second;
    int32_t expected;
  } cases[] = {{"10,4", "5.6", 16}, {"2.5", "3,5", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    division->ClearPlannedInterventions();
    Write("LHE_Probir.DB", {Row("0,5", "BK", c.first), Row("0.25", "BK", c.second)});
    Write("LHE_MYT_TEZ.DB", {Row("1.5", "BK", c.first)});
    AddEvidenceToDivision(*division, folder);
    ASSERT_NE(storey->FindDrevina("BK"), nullptr);
    EXPECT_EQ(storey->FindDrevina("BK")->DR_TV, c.expected);
    EXPECT_DOUBLE_EQ(storey->TV_P, 0.75);
    EXPECT_EQ(storey->TV_NAL, "1");
    EXPECT_DOUBLE_EQ(storey->TO_P, 1.5);
    EXPECT_EQ(storey->TO_ZPUSOB, "1");
  }
}

// A later sub-activity adds nothing to a planting that has its area; a
// group of the compartment's second stand is not found.
TEST_F(Evidence, PlantingsAndUnmatchedRows) {
  TRow late = Row("0.2", "DB", ""), early = Row("0.2", "DB", "");
  late.subActivity = 650;
  early.subActivity = 500;
  Write("LHE_Zales.DB", {late});
  storey->GetZalesneniMN()->SetNovyPrvekVzdy("DB");
  storey->GetZalesneniMN()->Current()->SetZAL_DR("DB");
  storey->GetZalesneniMN()->Current()->ZAL_P = 0.3;
  AddEvidenceToDivision(*division, folder);
  EXPECT_DOUBLE_EQ(storey->FindZalesneni("DB")->ZAL_P, 0.3);
  Write("LHE_Zales.DB", {early});
  AddEvidenceToDivision(*division, folder);
  EXPECT_DOUBLE_EQ(storey->FindZalesneni("DB")->ZAL_P, 0.5);

  // A group of the compartment's second stand that the first stand lacks.
  TPorost* firstStand = compartment->GetPorostMN()->At(0);
  TPorost* secondStand = compartment->GetPorostMN()->At(1);
  ASSERT_NE(secondStand, nullptr);
  std::string otherGroup;
  for (int i = 0; TPorostniSkupina* g = secondStand->GetPorostniSkupinaMN()->At(i); ++i)
    if (!firstStand->FindPorostniSkupina(g->PSK)) otherGroup = g->PSK;
  ASSERT_FALSE(otherGroup.empty());
  TRow missing = Row("0.1", "BK", "1");
  missing.psk = otherGroup;
  Write("LHE_Zales.DB", {});
  Write("LHE_Prorez.DB", {missing});
  responder.Expect(rtl::mrOk, "V porostu " + compartment->GetPorostMN()->At(0)->GetCeleOznaceniKratce() +
                                  " není skupina \"" + otherGroup + "\"");
  AddEvidenceToDivision(*division, folder);
  EXPECT_TRUE(responder.AllAnswered());
}

// The whole pass: the folder chosen once and kept in Rdz.ini, every division
// copied through the four tables.
TEST_F(Evidence, ThePassKeepsItsFolder) {
  // The stored storeys keep their leading zero: the row is reported, not placed.
  Write("LHE_Probir.DB", {Row("0.5", "BK", "3")});
  Tolerated.push_back(" není etaz \"01\"");
  data.chooser.Directories = {folder, data.fx.DataDir, data.Target};
  LoadEvidenceTables(*unit);
  EXPECT_EQ(data.Rdz("SlozkaEvidenceLHE"), folder);
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
  EXPECT_EQ(LinesStartingWith("nacitám evidenci dřevin oddělení ").size(), 3u);
  std::vector<std::unique_ptr<TOddeleni>> stored = ReadDivisions(data.Target);
  EXPECT_DOUBLE_EQ(stored[0]->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0)->TV_P, 0.0);
}

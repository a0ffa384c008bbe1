/*
 * Runs the steps that fill in a division's site data and checks the fields they write: pollution
 * degrees, terrain types and groups, cadastral and ORP codes, and the values derived from forest
 * types. Each test sets fields on objects under the fixture's division, calls a step with *odd and
 * reads the same objects back, since the steps change them in place. Blocks within a test share
 * these objects, so later expectations rest on what earlier calls left behind. The last test
 * reaches the steps through FindSwitchStep and a shared argument structure instead of direct
 * calls.
 */
#include <gtest/gtest.h>

#include "StepTestSupport.h"
#include "db/MemTable.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "rtl/TestSupport.h"
#include "steps/DivisionSteps.h"
#include "steps/StepTable.h"

namespace {

struct SiteSteps : BasicStepTest<TCodeListDouble> {
  TEtaz* etaz = nullptr;
  void SetUp() override {
    // The base set-up comes first because NewStorey needs the grp it provides.
    BasicStepTest::SetUp();
    etaz = NewStorey(grp, "1");
  }
};

db::FieldDef SiteField(const char* name) {
  db::FieldDef f;
  f.name = name;
  f.type = db::FieldType::Long;
  return f;
}

// A cadastral table keyed by KATUZ, with N_KATUZ and IDENTCIS.
void WriteKatuzTable(const std::string& path, const std::vector<db::Record>& rows) {
  db::CreateOptions options;
  options.keyFieldCount = 1;
  auto file = db::TableFile::Create(path, {SiteField("KATUZ"), SiteField("N_KATUZ"), SiteField("IDENTCIS")}, options);
  for (const db::Record& r : rows) file->Insert(r);
  // The rows are flushed here because the callers open the same path again through a TTable.
  file->Flush();
}

db::Value SiteInt(int64_t v) { return db::Value::Int(v); }

}  // namespace

TEST_F(SiteSteps, PollutionDamageByRuleSet) {
  using Step = void (*)(TOddeleni&);
  struct Case {
    Step step;
    const char* zone;
    const char* species;
    int32_t vek;
    const char* before;
    const char* after;  // as stored: "01" is "0/1"
  };
  // The rows also fix the ranking of degrees: "0", "01", "1", "2", then "3a" or "3b". With zone A,
  // SM and age 30 the rule gives "01", which replaces "0" but leaves "1". DoplnImisVorna2 ranks
  // nothing: it keeps "2" at age 61 in zone C and empties "0" where it has no rule.
  const Case cases[] = {
      {DoplnImisVorna1, "A", "SM", 30, "1", "1"},       // "0/1" does not lower "1"
      {DoplnImisVorna1, "A", "SM", 30, "0", "01"},      // "0" is raised
      {DoplnImisVorna1, "A", "SM", 30, "01", "01"},     // the same degree
      {DoplnImisVorna, "C", "SM", 10, "", "0"},         // an empty degree is set, even to "0"
      {DoplnImisVorna, "C", " S M", 130, "3a", "3a"},   // "2" is below "3a"
      {DoplnImisVorna, "B", "DBZ", 95, "0", "1"},
      {DoplnImisVorna, "A", "SM", 130, "", ""},         // no rule in zone A
      {DoplnImisVorna1, "A", "DB", 101, "1", "2"},
      {DoplnImisVorna1, "A", "SM", 141, "2", "3b"},
      {DoplnImisVorna1, "C", "LP", 51, "", "01"},       // any species above 50 in zone C
      {DoplnImisVorna1, "D", "BK", 101, "", "01"},
      {DoplnImisVorna1, "D", "LP", 101, "", ""},
      {DoplnImisVorna1, "D", "KOS", 31, "", "1"},       // dwarf pine in any zone
      {DoplnImisVorna2, "C", "SM", 50, "0", "01"},
      {DoplnImisVorna2, "C", "DB", 121, "", "2"},
      {DoplnImisVorna2, "C", "SM", 61, "2", "2"},       // only rows without damage
      {DoplnImisVorna2, "A", "SM", 61, "0", ""},        // no rule: "0" becomes empty
      {DoplnImisVorna3, "C", "SM", 50, "", ""},
      {DoplnImisVorna3, "C", "BKS", 91, "", "1"},
      {DoplnImisVorna3, "D", "DBZ", 71, "0", "01"},
  };
  // One row and one storey serve all the cases. Each pass writes all four inputs before the step
  // runs, so no case depends on the result of the one before.
  TDrevina* row = NewRow(etaz, "SM", 100);
  for (const Case& c : cases) {
    por->PAS_OHR = c.zone;
    row->DR_ZKR = c.species;
    etaz->VEK = c.vek;
    row->IMISE = c.before;
    c.step(*odd);
    EXPECT_EQ(row->IMISE, c.after) << c.zone << " " << c.species << " " << c.vek << " " << c.before;
  }
}

TEST_F(SiteSteps, TerrainTypeAndGroup) {
  struct TypeCase {
    const char* lt;
    const char* after;
  };
  // The second character of LT decides: 3K1, 3A1 and 3N1 differ only there and give "11", "31" and
  // no change. An LT of one character empties the field, while an unmatched second character, the
  // lower-case v included, leaves it as it was.
  for (const TypeCase& c : {TypeCase{"3X4", "31"}, TypeCase{"3A1", "31"}, TypeCase{"3N1", "99"},
                            TypeCase{"3E1", "99"}, TypeCase{"3", ""}, TypeCase{"3K1", "11"}, TypeCase{"3G2", "21"},
                            TypeCase{"3v2", "99"}, TypeCase{"33", "99"}}) {
    grp->LT = c.lt;
    // A preset value tells "left alone" (still "99") from "emptied" ("").
    grp->TER_TYP = "99";
    DoplnTerTypDleLT(*odd);
    EXPECT_EQ(grp->TER_TYP, c.after) << c.lt;
  }

  struct GroupCase {
    const char* terTyp;
    bool edition;
    const char* after;
  };
  // The flag chooses between two mappings. "14" gives "B" without it and leaves the group
  // untouched with it. Without the flag, "41" empties the group, but an empty terrain type keeps
  // it.
  for (const GroupCase& c : {GroupCase{"14", false, "B"}, GroupCase{"14", true, "Q"}, GroupCase{"12", false, "A"},
                             GroupCase{"25", false, "D"}, GroupCase{"35", false, "E"}, GroupCase{"41", false, ""},
                             GroupCase{"", false, "Q"}, GroupCase{"11", true, "U"}, GroupCase{"33", true, "F"},
                             GroupCase{"46", true, "L"}, GroupCase{"69", true, "E"}, GroupCase{"42", true, "K"}}) {
    grp->TER_TYP = c.terTyp;
    grp->Terenni_skupina = "Q";
    DoplnTerenniSkupinu(*odd, c.edition);
    EXPECT_EQ(grp->Terenni_skupina, c.after) << c.terTyp << " " << c.edition;
  }
}

TEST_F(SiteSteps, CadastralCodesAndOrp) {
  rtl::test::TempDir dir;
  const std::string path = dir.File("KATUZ.DB");
  // The values follow the field order KATUZ, N_KATUZ, IDENTCIS. The second row therefore turns the
  // nine-digit 100654321 into 654321, and its N_KATUZ of 7 is used for the opposite conversion
  // further down.
  WriteKatuzTable(path, {{SiteInt(654321), SiteInt(5), SiteInt(654321)},
                         {SiteInt(100654321), SiteInt(7), SiteInt(654321)}});
  db::TMemTable orps;
  orps.FieldDefs.Add("CISORP", db::ftInteger, 0);
  orps.Open();
  orps.Append();
  orps.FieldByName("CISORP").SetAsInteger(1234);
  orps.Post();

  grp->KU_KOD = 100654321;  // nine digits: becomes the six-digit code
  TBezlesi* bare = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  bare->KU_KOD = 654321;  // six digits: only its ORP
  TJinyPozemek* land = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  land->KU_KOD = 555;  // not in the table
  land->LLES_URAD = 17;

  db::TTable table;
  table.SetTableName(path);
  table.AddIndex("N_KATUZ", "N_KATUZ");
  table.Open();
  // Starts as true so that the step itself has to clear it, which it does because of the unknown
  // code 555 on land. The other objects are still converted.
  bool allFound = true;
  DoplnKU6aORP(*odd, table, &orps, allFound);
  EXPECT_FALSE(allFound);
  EXPECT_EQ(grp->KU_KOD, 654321);
  // The field stores the ORP as 200000 + 1234, while GetLES_URAD on bare reads 1234.
  EXPECT_EQ(grp->LLES_URAD, 201234);
  EXPECT_EQ(bare->KU_KOD, 654321);
  EXPECT_EQ(bare->GetLES_URAD(), 1234);
  EXPECT_EQ(land->KU_KOD, 555);
  EXPECT_EQ(land->LLES_URAD, 17);
  EXPECT_EQ(ZpravaNevsechnyKatastry(12), "V oddělení 12 nebyly prevedneny všechny katastry.");

  // The 2001 codes by N_KATUZ; a code the table does not hold stays.
  table.Close();
  // The index is changed while the table is closed, as this step looks codes up by N_KATUZ: 7
  // finds the second row and becomes its KATUZ, 100654321. No row has 654321 or 555 as N_KATUZ, so
  // those two stay.
  table.SetIndexFieldNames("N_KATUZ");
  table.Open();
  grp->KU_KOD = 7;
  ZmenKU9MistDle2001(*odd, table);
  EXPECT_EQ(grp->KU_KOD, 100654321);
  EXPECT_EQ(bare->KU_KOD, 654321);
  EXPECT_EQ(land->KU_KOD, 555);
  table.Close();

  // ORP through the code lists: the cadastral table, and the six-digit lookup.
  lhc->SetNextElement(new tciselnik);
  lists.AddTable("tb_Katastry", {"Kod", "ORP"}, {{"654321", "202222"}});
  // Only the six-digit lookup knows 555. DoplnORPzKU, which reads tb_Katastry, thus overwrites the
  // 17 on land with 0, and DoplnORP then fills in 203333, read back as 3333.
  lists.orpOfKu[555] = 203333;
  DoplnORPzKU(*odd);
  EXPECT_EQ(bare->GetLES_URAD(), 2222);
  EXPECT_EQ(land->LLES_URAD, 0);  // missing: 0
  DoplnORP(*odd);
  EXPECT_EQ(land->GetLES_URAD(), 3333);
}

TEST_F(SiteSteps, SiteFieldsOfOpenLand) {
  grp->LT = "3K1";
  // A second group with another SLT makes the stand choose: the 2 ha of grp outweigh this 1.0, so
  // 3K prevails over 5S.
  TPorostniSkupina* small = NewGroup(por, "2", 1.0);
  small->LT = "5S1";
  TBezlesi* bare = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  TJinyPozemek* land = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  land->LT = "4B2";
  // A second stand without stand groups takes the division's values.
  auto* other = Add<TPorost>(dil->GetPorostMN(), "b");
  other->POR = "b";
  TBezlesi* far = Add<TBezlesi>(other->GetBezlesiMN(), "1");

  DoplnSLTDoBzlJp(*odd, false);
  EXPECT_EQ(land->SLT, "4B");  // LT's first two characters are stored
  EXPECT_EQ(bare->SLT, "3K");  // the stand's prevailing SLT
  EXPECT_EQ(far->SLT, "3K");   // the division's

  // Unstocked land keeps its cells under the field's name + "_BZL".
  TBezlesi* entered = Add<TBezlesi>(por->GetBezlesiMN(), "2");
  // LT disagrees with the SLT and LVS below on purpose, so a recomputed value (6A, 6) cannot be
  // mistaken for a kept one (7X, 9).
  entered->LT = "6A1";
  entered->SLT = "7X";
  entered->LVS = 9;
  entered->EnsureVlastnosti();
  entered->SetUklBarva("SLT_BZL", steps::kColourEntered);
  entered->SetUklBarva("LVS_BZL", steps::kColourEntered);
  DoplnSLTDoBzlJp(*odd, false);
  EXPECT_EQ(entered->SLT, "7X");
  DoplnSLTDoBzlJp(*odd, true);
  EXPECT_EQ(entered->SLT, "6A");

  DoplnLTDoBzlJp(*odd, false);
  EXPECT_EQ(bare->LT, "3K1");
  EXPECT_EQ(far->LT, "3K1");
  EXPECT_EQ(land->LT, "4B2");

  // Left in place, the 3K1 filled in above would itself give zone 3, and the fall-back to the
  // stand would go unchecked.
  bare->LT.clear();
  bare->SLT.clear();
  // The zone is the leading digit of the type: 3K1 gives 3, 5S1 gives 5 and 4B2 gives 4.
  DoplnLVS(*odd, false);
  EXPECT_EQ(grp->LVS, 3);
  EXPECT_EQ(small->LVS, 5);
  EXPECT_EQ(bare->LVS, 3);  // nothing of its own: the stand's prevailing zone
  EXPECT_EQ(land->LVS, 4);
  EXPECT_EQ(entered->LVS, 9);
  DoplnLVS(*odd, true);
  EXPECT_EQ(entered->LVS, 6);
}

TEST_F(SiteSteps, PltAndTargetSetFromForestType) {
  lhc->SetNextElement(new tciselnik);
  grp->LT = "3K1";
  TBezlesi* bare = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  TJinyPozemek* land = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  // The code lists answer with fixed values, so the test shows which lookup a step uses and who
  // receives the result. Neither bare nor land has an LT, yet only bare gets a code.
  lists.plt = "3Kd";
  lists.pltReduced = "3K-";
  lists.ciho = 23;
  DoplnPLTzLT(*odd);
  EXPECT_EQ(grp->PLT, "3Kd");
  EXPECT_EQ(bare->PLT, "3Kd");
  EXPECT_EQ(land->PLT, "");
  DoplnPLTzLTPolmar(*odd);
  EXPECT_EQ(grp->PLT, "3K-");
  EXPECT_EQ(bare->PLT, "3K-");
  DoplnCIL_HSzLT(*odd);
  EXPECT_EQ(grp->CIL_HS, 23);
}

TEST_F(SiteSteps, SwitchesPassTheirArguments) {
  TStepArguments arguments;
  // Arguments are captured by reference, so tables assigned later reach the next run. The name
  // must be in the switch table, because the result is dereferenced at once.
  auto run = [&](const char* name) { FindSwitchStep(name)->Run(*odd, arguments); };

  // The pairs of switches that keep or replace hand-entered values.
  grp->LT = "3K1";
  TBezlesi* entered = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  entered->LT = "6A1";
  entered->SLT = "7X";
  entered->LVS = 9;
  entered->EnsureVlastnosti();
  entered->SetUklBarva("SLT_BZL", steps::kColourEntered);
  entered->SetUklBarva("LVS_BZL", steps::kColourEntered);
  TBezlesi* empty = Add<TBezlesi>(por->GetBezlesiMN(), "2");
  empty->EnsureVlastnosti();
  // The cell is marked as entered although LT is blank: a blank typed in by hand is kept as well,
  // until Ch_LTsModr replaces it with 3K1.
  empty->SetUklBarva("LT_BZL", steps::kColourEntered);
  // The keeping switches run first; after the replacing ones, 7X and 9 would be gone.
  run("Ch_SLTBezModr");
  run("Ch_LVSBezModr");
  run("Ch_LTBezModr");
  EXPECT_EQ(entered->SLT, "7X");
  EXPECT_EQ(entered->LVS, 9);
  EXPECT_EQ(empty->LT, "");
  run("Ch_SLTsModr");
  run("Ch_LVSsModr");
  run("Ch_LTsModr");
  EXPECT_EQ(entered->SLT, "6A");
  EXPECT_EQ(entered->LVS, 6);
  EXPECT_EQ(empty->LT, "3K1");

  // The terrain groups by the unit's edition.
  grp->TER_TYP = "14";
  grp->Terenni_skupina = "Q";
  lhc->VerzeProSRZDolbeny = true;
  run("Ch_TskZTerTyp");
  EXPECT_EQ(grp->Terenni_skupina, "Q");
  lhc->VerzeProSRZDolbeny = false;
  run("Ch_TskZTerTyp");
  EXPECT_EQ(grp->Terenni_skupina, "B");

  // The cadastral switches need their tables; without them nothing changes.
  grp->KU_KOD = 100654321;
  run("Ch_zm9KUdle3q2002");
  run("Ch_KUaORP");
  EXPECT_EQ(grp->KU_KOD, 100654321);

  rtl::test::TempDir dir;
  const std::string path = dir.File("KATUZ.DB");
  WriteKatuzTable(path, {{SiteInt(100654321), SiteInt(7), SiteInt(654321)}});
  db::TTable table;
  table.SetTableName(path);
  table.AddIndex("N_KATUZ", "N_KATUZ");
  table.Open();
  // One table serves both arguments in turn: in key order here, and reopened by N_KATUZ for
  // Katastry2001.
  arguments.Katastry9_6 = &table;
  TJinyPozemek* land = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  land->KU_KOD = 555;  // not in the table: the pass's message
  // The answer is queued before the run, since the message appears during it; AllAnswered then
  // proves that it was shown.
  rtl::test::Responder().Expect(1, ZpravaNevsechnyKatastry(odd->ODD));
  run("Ch_KUaORP");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(grp->KU_KOD, 654321);
  table.Close();

  table.SetIndexFieldNames("N_KATUZ");
  table.Open();
  arguments.Katastry2001 = &table;
  grp->KU_KOD = 7;
  run("Ch_zm9KUdle3q2002");
  EXPECT_EQ(grp->KU_KOD, 100654321);
}

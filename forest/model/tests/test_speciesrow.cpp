/*
 * Checks one species row of a storey: tree volume, volumes shown under bark, site classes, and the
 * many properties that read or write a field in another form. Most tests build a storey, put
 * species rows in it and compare the raw field with what its getter or named property gives, since
 * the two often differ on purpose. The species list and the model switches change those answers at
 * the moment of reading, so the order of set-up and checks matters. One test sends a row through a
 * copy and a model file to show that the raw fields survive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MensurationDouble.h"
#include "forest/Mensuration.h"
#include "framework/ModelStreams.h"
#include "framework/World.h"
#include "rtl/Exception.h"

namespace {

struct SpeciesRowTest : ::testing::Test, TMensurationPlan {};

// The first species row under an element, depth first.
TDrevina* FirstSpeciesRowIn(TElement* e) {
  // The element itself may be the row. Empty child slots are skipped, and a null element fails
  // both casts and gives null.
  if (auto* row = dynamic_cast<TDrevina*>(e)) return row;
  if (auto* entity = dynamic_cast<TEntity*>(e))
    for (TElement* child : entity->Items())
      if (TDrevina* row = child ? FirstSpeciesRowIn(child) : nullptr) return row;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- volume equation

TEST_F(SpeciesRowTest, MeanTreeVolumeByVolumeGroup) {
  // The list must be there before the volumes are read, because the volume group follows from the
  // species number; species without a usable number fall to group 11.
  AddSpeciesList();
  TEtaz* e = Storey(grp);
  struct Case {
    const char* code;
    int32_t d, h;
    double hmot;
  };
  const Case cases[] = {
      {"SM", 6, 25, 0},      // below 7 cm
      {"SM", 30, 6, 0},      // below 7 m
      {"DB", 90, 28, 4.63},  // group 4 at exactly 90 cm and 28 m
      {"DB", 40, 30, 1.70},  // group 4 by its equation
      {"DB", 42, 8, 0},      // group 4, squat: the equation gives -0.45
      {"SM", 30, 25, 0.84},  // " 5": group 1
      {"BK", 30, 25, 1.25},  // not in the list: group 11
      {"XY", 30, 25, 1.25},  // a number that is no number: group 11
  };
  for (const Case& c : cases) {
    TDrevina* row = Species(e, c.code, 100, c.d, c.h);
    EXPECT_DOUBLE_EQ(row->GetHMOT(), c.hmot) << c.code << " " << c.d << "/" << c.h;
  }
  TDrevina* sm = Species(e, "SM", 100);
  EXPECT_EQ(sm->GetHMOT_XML(), "0.84");
  ModelSwitches().ObjemyBezKury = true;
  // The volume is not rounded again after the bark factor: 0.84 x 0.90909 stays about 0.7636. The
  // product is formed in long double and narrowed once.
  EXPECT_DOUBLE_EQ(sm->GetHMOT(), static_cast<double>(0.84 * 0.90909L));
}

TEST(TreeVolume, NeverBelowNothingOverEveryGroup) {
  // Sizes start at 7 because smaller trees count as 0. The loops try 11 x 94 x 44 = 45496
  // combinations, and the assertion stops at the first negative volume.
  for (int group = 1; group <= 11; ++group)
    for (int d = 7; d <= 100; ++d)
      for (int h = 7; h <= 50; ++h) ASSERT_GE(GroupTreeVolume(group, d, h), 0) << group << " " << d << "/" << h;
  EXPECT_EQ(GroupTreeVolume(4, 42, 8), 0);
  EXPECT_EQ(GroupTreeVolume(4, 50, 8), 0);
  // A slender tree of the same group keeps its volume.
  EXPECT_NEAR(GroupTreeVolume(4, 40, 30), 1.70, 0.005);
}

TEST_F(SpeciesRowTest, VolumeGroupsOfSpeciesNumbers) {
  // The pairs sit at the edges of the ranges: 18 is still group 2 but 19 falls to 11, 48 is group
  // 5 but 49 falls to 11. Zero and negative numbers also give 11.
  const std::pair<int32_t, int> cases[] = {{1, 1},  {9, 1},  {18, 2}, {19, 11}, {29, 3}, {39, 4},  {48, 5},
                                           {49, 11}, {50, 6}, {51, 7}, {59, 8},  {62, 5}, {63, 9},  {65, 10},
                                           {66, 11}, {72, 5}, {73, 11}, {74, 6}, {82, 6}, {83, 11}, {0, 11}, {-1, 11}};
  for (auto [number, group] : cases) EXPECT_EQ(VolumeGroupOfSpeciesNumber(number), group) << number;
}

// ---------------------------------------------------------------- under bark

TEST_F(SpeciesRowTest, VolumesReadAndWrittenUnderBarkWhileTheSwitchIsOn) {
  TEtaz* e = Storey(grp);
  TDrevina* sm = Species(e, "SM", 60);
  TDrevina* bk = Species(e, "BK", 40);
  sm->DR_ZAS_HA = 100;
  bk->DR_ZAS_HA = 100;
  ModelSwitches().ObjemyBezKury = true;
  // A stored 100 reads 91 for the conifer (100 x 0.90909 = 90.9) and 87 for the broadleaf. Writing
  // goes the other way, so 91 is stored as 100 again. The switch changes only reading and writing,
  // which is why 100 is back once it is off.
  EXPECT_EQ(sm->GetPropValue("DR_ZAS_HA"), "91");
  EXPECT_EQ(bk->GetPropValue("DR_ZAS_HA"), "87");
  sm->SetPropValue("DR_ZAS_HA", "91");
  EXPECT_EQ(sm->DR_ZAS_HA, 100);
  sm->SetPropValue("TL8_16", "91");
  EXPECT_EQ(sm->TL8_16, 100);
  ModelSwitches().ObjemyBezKury = false;
  EXPECT_EQ(sm->GetPropValue("DR_ZAS_HA"), "100");
}

TEST_F(SpeciesRowTest, ASpeciesGivenToARowWithoutOneConvertsItsStoredVolumesAgain) {
  TEtaz* e = Storey(grp);
  auto* row = Add<TDrevina>(e->GetDrevinaMN(), "x");
  ModelSwitches().ObjemyBezKury = true;
  // A row without a species uses the broadleaf factor. When the species arrives, the value as
  // entered is kept and the stored one changes: 87 under a conifer's bark needs 87 / 0.90909 =
  // 95.7, stored as 96.
  row->SetDR_ZAS_CEL(87);  // stored as a broadleaf: 100
  row->SetDR_ZAS_HA(44);   // 51
  ASSERT_EQ(row->DR_ZAS_CEL, 100);
  row->SetDR_ZKR("sm");
  EXPECT_EQ(row->DR_ZKR, "SM ");
  EXPECT_EQ(row->GetName(), "DREV SM");
  EXPECT_EQ(row->GetDR_ZAS_CEL(), 87);  // the value entered, now under a conifer's bark
  EXPECT_EQ(row->DR_ZAS_CEL, 96);
  EXPECT_EQ(row->GetDR_ZAS_HA(), 44);
  // A second species change keeps the stored values.
  row->SetDR_ZKR("BK");
  EXPECT_EQ(row->DR_ZAS_CEL, 96);
}

// ---------------------------------------------------------------- the stored species code

TEST_F(SpeciesRowTest, DeadStandingRowsReadSojOrSolButKeepTheirCodeInFilesAndCopies) {
  TEtaz* e = Storey(grp, 2.0, 10, 70);
  TDrevina* bk = Species(e, "BK", 40);
  TDrevina* sm = Species(e, "SM", 60);
  // A row that is wholly dead standing hides its species when read: the broadleaf gives SOL, the
  // conifer SOJ. The real code stays in the field.
  bk->PROC_SOUS = 100;
  sm->PROC_SOUS = 100;
  EXPECT_EQ(bk->GetPropValue("DR_ZKR"), "SOL");
  EXPECT_EQ(sm->GetPropValue("DR_ZKR"), "SOJ");

  std::unique_ptr<TObecnyLesniPrvek> copy(bk->CreateCopy());
  auto* copied = dynamic_cast<TDrevina*>(copy.get());
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->DR_ZKR_Ulozeny(), "BK");

  // A model file written while volumes are shown under bark keeps the stored values too.
  sm->DR_ZAS_HA = 101;
  // Written empty, IMISE reads as "0", and an empty GEN_KLAS of SM at age 70 reads as "C". Finding
  // both fields empty after loading therefore shows that the file holds the fields and not their
  // read forms.
  sm->IMISE = "";
  sm->GEN_KLAS = "";
  ModelSwitches().ObjemyBezKury = true;
  rtl::test::TempDir dir;
  TWorld world;
  TSave save(dir.File("drevina.qav"));
  save.SetInput(sm);
  save.Execute();
  Application().DiscardPending();
  TLoad load(dir.File("drevina.qav"));
  load.Execute();
  Application().DiscardPending();
  std::unique_ptr<TElement> back(load.GetOutput());
  TDrevina* read = FirstSpeciesRowIn(back.get());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->DR_ZKR, "SM ");
  EXPECT_EQ(read->DR_ZAS_HA, 101);
  EXPECT_EQ(read->IMISE, "");
  EXPECT_EQ(read->GEN_KLAS, "");
}

// ---------------------------------------------------------------- site classes

TEST_F(SpeciesRowTest, SiteClassWrites) {
  TEtaz* e = Storey(grp);
  TDrevina* sm = Species(e, "SM", 100);
  // Small numbers are taken as relative classes and turned into absolute ones: 3 becomes 34 and 9
  // becomes 22, two less for each class. From 10 upwards, and at zero or below, the number is
  // stored as it stands.
  const std::pair<int32_t, int32_t> cases[] = {{3, 34}, {28, 28}, {0, 0}, {9, 22}, {10, 10}, {-2, -2}};
  for (auto [written, stored] : cases) {
    sm->SetPropValue("BON_A", std::to_string(written));
    EXPECT_EQ(sm->BON_A, stored) << written;
  }
  sm->SetPropValue("BON_A_XML", " 3 ");
  EXPECT_EQ(sm->BON_A, 34);
  EXPECT_EQ(sm->GetBON_RVyhl(), 3);
  // Through this writer 10 is no valid relative class and clears BON_A, whereas the BON_A property
  // above keeps 10 as an absolute class.
  sm->SetBON_RVyhl(10);
  EXPECT_EQ(sm->BON_A, 0);
  EXPECT_EQ(sm->GetBON_A_XML(), "");
  // The written relative class is kept apart; reading computes it.
  sm->SetPropValue("BON_R_XML", "4");
  EXPECT_EQ(sm->BON_R, 4);
  EXPECT_EQ(sm->GetBON_R(), 0);
  EXPECT_EQ(sm->GetBON_R_XML(), "");
}

TEST_F(SpeciesRowTest, SiteClassInOrderByGroupBounds) {
  TEtaz* e = Storey(grp);
  struct Case {
    const char* code;
    int32_t bonA;
    bool ok;
  };
  // For SM the bounds 14 and 38 pass while 12 and 40 fail; 27 fails although it lies between them.
  // KOS accepts 0 but not 28, and the unknown QQ passes with 0.
  const Case cases[] = {{"SM", 27, false}, {"SM", 14, true}, {"SM", 12, false}, {"SM", 38, true}, {"SM", 40, false},
                        {"MD", 18, true},  {"MD", 16, false}, {"KOS", 0, true}, {"KOS", 28, false}, {"QQ", 0, true}};
  for (const Case& c : cases) {
    TDrevina* row = Species(e, c.code, 10);
    row->BON_A = c.bonA;
    EXPECT_EQ(row->GetBON_AvPoradku(), c.ok) << c.code << " " << c.bonA;
  }
  TDrevina* sm = Species(e, "SM", 10, 30, 20);
  EXPECT_EQ(sm->GetBON_AVypoctena(), 28);
  EXPECT_TRUE(sm->GetVyskaAVekVPoradku());
  sm->VYSKA = 25;
  EXPECT_FALSE(sm->GetVyskaAVekVPoradku());
}

// ---------------------------------------------------------------- codes and views

TEST_F(SpeciesRowTest, GeneticClassFromSpeciesAndAge) {
  struct Case {
    const char* code;
    const char* stored;
    int32_t age;
    const char* read;
  };
  // An empty class reads "C" only above an age limit of the species: 30 for BR, 40 for DG, 60 for
  // SM. A small "s" behaves like an empty class, while a capital "S" is kept and "b" is read as
  // "B".
  const Case cases[] = {{"BR", "", 31, "C"}, {"BR", "", 30, ""},  {"DG", "", 40, ""},  {"DG", "", 41, "C"},
                        {"SM", "", 60, ""},  {"SM", "", 61, "C"}, {"SM", "s", 61, "C"}, {"SM", "s", 20, ""},
                        {"SM", "S", 61, "S"}, {"SM", "b", 61, "B"}, {"SM", "x", 10, ""}};
  for (const Case& c : cases) {
    TEtaz* e = Storey(grp, 1.0, 10, c.age);
    TDrevina* row = Species(e, c.code, 100);
    row->GEN_KLAS = c.stored;
    EXPECT_EQ(row->GetPropValue("GEN_KLAS"), c.read) << c.code << " '" << c.stored << "' " << c.age;
  }
}

TEST_F(SpeciesRowTest, SmallViewsAndWriters) {
  TEtaz* e = Storey(grp);
  TDrevina* row = Species(e, "SM", 100, 0, 20);
  EXPECT_DOUBLE_EQ(row->GetStihlKoef(), 1.0);
  row->TLOUSTKA = 25;
  EXPECT_DOUBLE_EQ(row->GetStihlKoef(), 0.8);

  row->VYB_STR = "V";
  EXPECT_EQ(row->GetPropValue("VYB_STRInt"), "99");
  row->VYB_STR = "x";
  EXPECT_EQ(row->GetPropValue("VYB_STR_XML"), "0");
  row->SetPropValue("VYB_STR_XML", "7");
  EXPECT_EQ(row->VYB_STR, "7");

  // The written volume becomes a share of the stock. With no stock there is nothing to divide by
  // and the share is 0; with 200, a volume of 50 gives 25 percent.
  row->DR_ZAS_CEL = 0;
  row->PROC_SOUS = 30;
  row->SetPropValue("OBJ_SOUS", "50");
  EXPECT_EQ(row->PROC_SOUS, 0);
  row->DR_ZAS_CEL = 200;
  row->SetPropValue("OBJ_SOUS", "50");
  EXPECT_EQ(row->PROC_SOUS, 25);
  EXPECT_EQ(row->GetOBJ_SOUS(), 50);

  row->SetPropValue("IMISE", " 0/ 1");
  EXPECT_EQ(row->IMISE, "01");
  EXPECT_EQ(row->GetPropValue("IMISE"), "0/1");
  row->SetPropValue("IMISE", "");
  EXPECT_EQ(row->GetPropValue("IMISE"), "0");
  // Reading also cleans the field itself: after the getter has run, the blanks are gone from the
  // stored value too.
  row->IMISE = " 4 a";
  EXPECT_EQ(row->GetIMISE(), "4a");
  EXPECT_EQ(row->IMISE, "4a");

  row->ZpZadTV = " ";
  EXPECT_EQ(row->GetZpZadTVT(), TVDleProc);
  row->SetPropValue("ZpZadTVT", "TVDleCEL");
  EXPECT_EQ(row->ZpZadTV, "3");

  // 0.125 is exact in binary and lies halfway, so it goes to the even digit and reads "0.12".
  row->PLOCHA_DREVINY = 0.125;
  EXPECT_EQ(row->GetPLOCHA_DREVINY_XML(), "0.12");
  row->SetPropValue("PLOCHA_DREVINY_XML", " 1.5");
  EXPECT_DOUBLE_EQ(row->PLOCHA_DREVINY, 1.5);

  row->GEN_PUVOD_OBLAST = "12345";
  EXPECT_EQ(row->GetGEN_PUVOD_OBLAST_ZKR(), "123");
  EXPECT_EQ(row->GetCeleOznaceni(), e->GetCeleOznaceni() + " Drev: SM");
}

TEST_F(SpeciesRowTest, EditedOnlyWhenAValueChanges) {
  TEtaz* e = Storey(grp);
  TDrevina* row = Species(e, "SM", 100);
  row->DR_ZAS_HA = 100;
  row->BylEditovan = false;
  row->SetPropValue("DR_ZAS_HAed", "100");
  row->SetPropValue("POCET_KMENUed", "0");
  EXPECT_FALSE(row->BylEditovan);
  row->SetPropValue("DR_ZAS_CELed", "5");
  EXPECT_TRUE(row->BylEditovan);
  EXPECT_EQ(row->DR_ZAS_CEL, 5);
}

TEST_F(SpeciesRowTest, EntryGridWriterResetsTheOtherStockCells) {
  TEtaz* e = Storey(grp);
  TDrevina* row = Species(e, "SM", 100);
  row->CreateVlastnosti();
  // The cells are coloured first, since finding the default colour afterwards would otherwise
  // prove nothing.
  for (const char* cell : {"ZAST", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"}) row->SetUklBarva(cell, clAqua);
  row->SetPropValue("DR_ZAS_HA_TAX", "120");
  EXPECT_EQ(row->DR_ZAS_HA, 120);
  for (const char* cell : {"ZAST", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"})
    EXPECT_EQ(row->GetUklBarva(cell), kColourDefault) << cell;
}

TEST_F(SpeciesRowTest, NamesAndNumbersFromTheSpeciesList) {
  TEtaz* e = Storey(grp);
  TDrevina* db = Species(e, "DB", 50);
  EXPECT_EQ(db->GetDR_NAZ(), "DB");  // no code lists
  EXPECT_EQ(db->GetDR_KOD(), -1);
  EXPECT_TRUE(db->GetDR_ZKRvPoradku());
  // The row db was made before the list and still finds its number below, so the list is asked on
  // each read and not when a row is created.
  AddSpeciesList();
  TDrevina* sm = Species(e, "SM", 50);
  TDrevina* bk = Species(e, "BK", 50);
  TDrevina* xy = Species(e, "XY", 50);
  EXPECT_EQ(db->GetDR_KOD(), 30);
  EXPECT_EQ(sm->GetDR_KOD(), 5);
  EXPECT_EQ(bk->GetDR_KOD(), -1);
  EXPECT_EQ(xy->GetDR_KOD(), -1);
  EXPECT_EQ(db->GetPropValue("DR_ZKR_nazev"), "dub");
  EXPECT_EQ(db->GetZkratka_nebo_Nazev_nemecky(), "EI");
  EXPECT_EQ(sm->GetZkratka_nebo_Nazev_nemecky(), "Fichte");
  EXPECT_EQ(db->GetCislo_SLHP(), 7);
  // The same missing species that reads -1 through GetDR_KOD throws here, so callers need a listed
  // species.
  EXPECT_THROW(bk->GetCislo_SLHP(), EConvertError);
  EXPECT_TRUE(db->GetDR_ZKRvPoradku());
  EXPECT_FALSE(bk->GetDR_ZKRvPoradku());
}

TEST_F(SpeciesRowTest, IncrementsAndTheCappedEnteredIncrement) {
  AddSpeciesList();
  TEtaz* e = Storey(grp, 2.0, 8, 60);
  TDrevina* row = Species(e, "SM", 50);
  // Reduced area 0.8 x 2 x 0.5 = 0.8.
  EXPECT_DOUBLE_EQ(row->GetRedukovanaPlocha(), 0.8);
  EXPECT_EQ(row->GetBeznyPrirSkut(), 0);  // no stock
  row->DR_ZAS_CEL = 300;
  EXPECT_EQ(row->GetBeznyPrirSkut(), 8);
  EXPECT_EQ(row->GetCPPSkut(), 6);        // 8 x 0.8 = 6.4
  EXPECT_EQ(row->GetPropValue("DR_PMP"), "5");  // 6 x 0.8 = 4.8
  EXPECT_EQ(row->GetDR_CBP(), 8);
  // An entered increment above 999 is reported and read as 999, but the field keeps 1200. The
  // expected message has to be announced before the read that raises it.
  row->DR_CBP = 1200;
  rtl::test::Responder().Expect(rtl::mrOk, "Ve dřevině " + row->GetCeleOznaceni() + " příliš velký CBP.");
  EXPECT_EQ(row->GetDR_CBP(), 999);
  EXPECT_EQ(row->DR_CBP, 1200);
}

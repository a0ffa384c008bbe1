// The named-property view: its vocabulary (names, order, types, access,
// aliases), the resolution of the current elements, and the computed values
// of the field vocabulary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PrezCeleTestSupport.h"
#include "codelists/CiselNerion.h"
#include "codelists/Owners.h"
#include "forest/ManagementSetTables.h"
#include "forest/RegisterRows.h"
#include "framework/PropertyAccess.h"
#include "framework/Utilities.h"
#include "rtl/Colors.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "unit/LHCPrezCele.h"

namespace {

const TClassInfo& ViewClass() { return TLHCPrezCele::StaticClass(); }
// Props holds the inherited properties first. Counting from here makes the places below
// independent of how many properties the base class has.
size_t OwnStart() { return TObecnyLesniPrvek::StaticClass().Props.size(); }

}  // namespace

TEST(PrezCeleVocabulary, HoldsItsPropertiesInOrderWithTheirTypesAndAccess) {
  const std::vector<TPropInfo>& props = ViewClass().Props;
  // The type counts add up to the total, 242 + 187 + 177 + 38 + 1 = 645, and so do the access
  // counts, 408 + 129 + 108 = 645. No property is left without a type or an access kind, and a new
  // one must change the total and one number in each group.
  ASSERT_EQ(props.size() - OwnStart(), 645u);
  int integers = 0, strings = 0, booleans = 0, doubles = 0, enumerations = 0;
  int readOnly = 0, readWrite = 0, writeOnly = 0;
  for (size_t i = OwnStart(); i < props.size(); ++i) {
    const TPropInfo& p = props[i];
    const std::string type = p.TypeName;
    if (type == "Integer") ++integers;
    else if (type == "string") ++strings;
    else if (type == "Boolean") ++booleans;
    else if (type == "Double") ++doubles;
    else if (p.Kind == rtl::tkEnumeration && p.EnumValues == &rtl::EnumNames<TZpusobVyplneniPovinnehoMZD>::Names())
      ++enumerations;
    if (p.Readable() && p.Writable()) ++readWrite;
    else if (p.Readable()) ++readOnly;
    else if (p.Writable()) ++writeOnly;
    EXPECT_EQ(p.StoredFlag, rtl::Stored::Always) << p.Name;
    EXPECT_FALSE(p.Default.has_value()) << p.Name;
  }
  EXPECT_EQ(integers, 242);
  EXPECT_EQ(strings, 187);
  EXPECT_EQ(booleans, 177);
  EXPECT_EQ(doubles, 38);
  EXPECT_EQ(enumerations, 1);
  EXPECT_EQ(readOnly, 408);
  EXPECT_EQ(readWrite, 129);
  EXPECT_EQ(writeOnly, 108);
  // Place 38 is ZpusobVyplneniPovinnehoMZD, as the list of places below confirms. The order of the
  // names fixes their numbers: normalne is 0, dleBorvany 1.
  EXPECT_EQ(*props[OwnStart() + 38].EnumValues,
            (std::vector<std::string>{"normalne", "dleBorvany", "dleKremlaky2011"}));
  // The class description offers no way to construct a view; the tests obtain one through
  // CreatePrezCele or the installed factory.
  EXPECT_EQ(ViewClass().Construct, nullptr);

  struct Place {
    // Counted from OwnStart, not from the start of Props. The list mostly names where runs begin
    // and end, so an insertion shows up near its place. The flags from 79 to 140, for example, are
    // 140 - 79 + 1 = 62 properties.
    size_t index;
    const char* name;
  };
  const Place places[] = {
      {0, "LHC_KOD"},           {37, "ZkrUznDr"},
      {38, "ZpusobVyplneniPovinnehoMZD"},
      {39, "ODD"},              {42, "DIL"},
      {43, "POR"},              {71, "ZVL_STATUT_nazev"},
      {79, "ExistujeZVL_ST_1"}, {140, "ExistujeZVL_ST_62"},
      {141, "LV_C"},            {194, "PSC_txt_C"},
      {195, "PSK"},             {237, "PSK_CELEOZNACENI"},
      {238, "ETAZ"},            {308, "POSKOZ_R26_17ZaEtaz"},
      {309, "DR_ZKR"},          {356, "StihlKoef"},
      {359, "POSKOZ_R26"},      {360, "POSKOZ_D"},
      {364, "POSKOZ_RZaEtaz"},  {365, "Jehlicnaty_ZAL"},
      {370, "ZAL_P_st"},        {371, "JP"},
      {390, "LES_URAD_JP_Nazev"}, {391, "BZL"},
      {405, "SKUPPARC_BZL"},    {406, "OST"},
      {424, "OP_VYUZ"},         {425, "OddDilPorPskEtMinus"},
      {441, "JeMZD_EV"},        {442, "CisMAJ_KODvPoradku"},
      {498, "PredchZadZasob"},  {499, "OzviSeNaCiselnik"},
      {516, "OzviSeNaStejnouDR_ZKR"}, {517, "UpravDIL"},
      {571, "ObnovObrazovku"},  {572, "VypoctiBonA"},
      {593, "VypoctiHospSoub"}, {594, "NavrhniPror"},
      {604, "ZeptejZrusZasahy"}, {605, "ProvadetDrevinaExit"},
      {606, "ZobrazovatPoskozeni"}, {607, "KonStavKurovce0"},
      {623, "PrirustekKurovce6"}, {643, "KonStavKurovce12"},
      {644, "NastavNezobrazovatNMD_DTO"},
  };
  for (const Place& p : places) EXPECT_EQ(props[OwnStart() + p.index].Name, p.name) << p.index;
}

TEST_F(PrezCele, AliasesShowTheSameValueAsTheirProperty) {
  // The eight texts all differ, so an alias tied to the wrong field, such as LHP_TAX instead of
  // LHP_Z_TAX, gives a different value.
  lhc->LHP_OD = "01.01.2010";
  lhc->LHP_DO = "31.12.2019";
  lhc->LHP_Z_OD = "a";
  lhc->LHP_Z_DO = "b";
  lhc->LHP_Z_TAX = "c";
  lhc->LHP_TAX = "d";
  lhc->LHP_LIC = "e";
  lhc->LHP_Z_LIC = "f";
  const std::pair<const char*, const char*> aliases[] = {
      {"LHO_OD", "LHP_OD"},     {"LHO_DO", "LHP_DO"},   {"LHO_Z_OD", "LHP_Z_OD"}, {"LHO_Z_DO", "LHP_Z_DO"},
      {"LHO_Z_TAX", "LHP_Z_TAX"}, {"LHO_TAX", "LHP_TAX"}, {"LHO_LIC", "LHP_LIC"},   {"LHO_Z_LIC", "LHP_Z_LIC"},
      {"ODDEL", "ODD"},         {"OP", "OST"},          {"ProcentoTODleObmObn", "PROC_HS"},
  };
  auto view = CreatePrezCele(lhc);
  for (const auto& [alias, of] : aliases) {
    EXPECT_EQ(view->GetPropValue(alias), view->GetPropValue(of)) << alias;
    // Two empty values would also compare equal, so the property behind the alias must hold
    // something for the check above to mean anything.
    EXPECT_FALSE(view->GetPropValue(of).empty()) << of;
  }
  EXPECT_EQ(view->GetPropValue("LHO_Z_TAX"), "c");
  EXPECT_EQ(view->GetPropValue("ODDEL"), "7");
  // A second name of an action runs the same action (both write-only).
  EXPECT_TRUE(ViewClass().FindProp("DoplnSLT1")->Writable());
  EXPECT_FALSE(ViewClass().FindProp("DoplnSLT1")->Readable());

  // Writing through the alias must change the division itself, not a value kept in the view; the
  // main name then shows the same 12.
  view->SetPropValue("ODDEL", "12");
  EXPECT_EQ(odd->ODD, 12);
  EXPECT_EQ(view->GetPropValue("ODD"), "12");
}

TEST_F(PrezCele, NamesMatchWithoutRegardToCase) {
  AddGroup(" 1a");
  auto view = CreatePrezCele(lhc);
  EXPECT_TRUE(view->HasProperty("psk"));
  // The leading space belongs to the stored designation and is not trimmed on reading.
  EXPECT_EQ(view->GetPropValue("psk"), " 1a");
  EXPECT_EQ(view->GetPropValue("oddel"), "7");
  EXPECT_FALSE(view->HasProperty("NicTakovehoNeni"));
}

TEST_F(PrezCele, EveryPropertyReadsAndEveryReadWritePropertyTakesItsOwnValueBack) {
  // Fills the stand with a group, storey, species row, damage, afforestation and owner, so that
  // the getters work on real elements and not just on their values for missing ones.
  TPorostniSkupina* group = AddGroup(" 1a");
  TEtaz* storey = AddStorey(group, " 1 ");
  TDrevina* species = AddSpecies(storey, "SM ", 60);
  AddDamage(species, 26, 40);
  Add<TZalesneni>(storey->GetZalesneniMN(), "Z");
  por->MAJ_DRUH = 1;
  por->MAJ_KOD = "77";
  AddOwner("1", "77", "Obec");
  auto& responder = rtl::test::Responder();
  // Some properties may show messages when read or written. They are swallowed here, and the
  // handler and the collected messages are cleared at the end because the responder is shared with
  // other tests.
  responder.OnUnexpected = [](const std::string&) {};
  auto view = CreatePrezCele(lhc);
  const std::vector<TPropInfo>& props = ViewClass().Props;
  std::vector<std::string> failed;
  for (size_t i = OwnStart(); i < props.size(); ++i) {
    const TPropInfo& p = props[i];
    // Write-only properties are left out; assigning them would run their actions.
    if (!p.Readable()) continue;
    // Catching for each property separately lets the loop go on, so one run names all the failing
    // properties.
    try {
      rtl::PropValue value = p.Get(*view);
      if (p.Writable() && p.Name != "KategorieVcetnePrekryvu") p.Set(*view, value);
    } catch (const std::exception& e) {
      failed.push_back(p.Name + ": " + e.what());
    }
  }
  EXPECT_TRUE(failed.empty()) << ::testing::PrintToString(failed);
  responder.OnUnexpected = nullptr;
  responder.Clear();
}

TEST_F(PrezCele, AlwaysReadsCreateTheMissingStandGroupOnce) {
  // Reading is not free of side effects here: with no group present, the getter creates one and
  // makes it current. The second read must find that group again instead of adding another.
  EXPECT_EQ(Read("PSK"), "");
  TPorostniSkupinaMN* groups = por->GetPorostniSkupinaMN();
  ASSERT_EQ(groups->GetPocetPrvku(), 1);
  TElement* created = groups->GetAktualniPrvek();
  // The stand-group set keeps designations in its own form ("vzdy").
  EXPECT_TRUE(rtl::SameText(created->GetName(), groups->PredponaName + " Vzdy")) << created->GetName();
  EXPECT_EQ(Read("PSK"), "");
  EXPECT_EQ(groups->GetPocetPrvku(), 1);
  EXPECT_EQ(groups->GetAktualniPrvek(), created);
}

TEST_F(PrezCele, AlwaysReadsAddAVzdyGroupBesideGroupsOfWhichNoneIsCurrent) {
  AddGroup(" 1a");
  AddGroup(" 2a");
  TPorostniSkupinaMN* groups = por->GetPorostniSkupinaMN();
  // Groups exist but none is selected. The getter does not pick one of them; it adds its own, so
  // two groups become three.
  groups->SetAktualniPrvek(nullptr);
  EXPECT_EQ(Read("PSK"), "");
  ASSERT_EQ(groups->GetPocetPrvku(), 3);
  EXPECT_TRUE(rtl::SameText(groups->GetAktualniPrvek()->GetName(), groups->PredponaName + " Vzdy"));
}

TEST_F(PrezCele, SpeciesRowsAreReadWhenPresentAndWrittenAlways) {
  TEtaz* storey = AddStorey(AddGroup(" 1a"), " 1 ");
  TDrevinaMN* rows = storey->GetDrevinaMN();
  const std::pair<const char*, const char*> missing[] = {
      {"ZAST", "0"}, {"DR_ZKR", " "}, {"GEN_KLAS", ""}, {"HMOT", "0"}, {"Jehlicnaty", "True"},
      {"Jehlicnaty_ZAL", "True"}, {"POSKOZ_D", "0"}, {"ZAL_DR", ""}, {"KontrolniDR_ZAS_HA", "0"},
  };
  for (const auto& [name, value] : missing) EXPECT_EQ(Read(name), value) << name;
  // Unlike PSK above, reading species values creates no row. Code that lists such properties
  // therefore leaves the storey as it was.
  EXPECT_EQ(rows->GetPocetPrvku(), 0);
  EXPECT_EQ(storey->GetZalesneniMN()->GetPocetPrvku(), 0);

  // A write needs somewhere to put the value, so it creates the row, makes it current and names it
  // with the set's prefix and " Vzdy".
  Write("ZAST", "30");
  ASSERT_EQ(rows->GetPocetPrvku(), 1);
  auto* created = dynamic_cast<TDrevina*>(rows->GetAktualniPrvek());
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetName(), rows->PredponaName + " Vzdy");
  EXPECT_EQ(created->ZAST, 30);
  EXPECT_EQ(Read("ZAST"), "30");
}

TEST_F(PrezCele, ActionsRunOnAnyAssignment) {
  auto view = CreatePrezCele(lhc);
  // The assignment itself is the trigger and the value is ignored: false runs the action just as
  // true does. The Nastav... names decide the outcome, which is why "FALSE" given to
  // NastavZobrazovatPoskozeni still switches it on.
  view->SetPropBoolean("NastavNeProvadetExitDreviny", false);
  EXPECT_EQ(PrezCeleSwitches().ProvadetDrevinaExit, 0);
  EXPECT_EQ(view->GetPropValue("ProvadetDrevinaExit"), "0");
  view->SetPropValue("NastavProvadetExitDreviny", "TRUE");
  EXPECT_EQ(view->GetPropValue("ProvadetDrevinaExit"), "1");
  view->SetPropValue("NastavZobrazovatPoskozeni", "FALSE");
  EXPECT_EQ(view->GetPropValue("ZobrazovatPoskozeni"), "1");
  view->SetPropBoolean("NastavNeZobrazovatPoskozeni", true);
  EXPECT_EQ(PrezCeleSwitches().ZobrazovatPoskozeni, 0);
  view->SetPropBoolean("NastavNabizetZast100", false);
  EXPECT_TRUE(ModelSwitches().NabizetZast100);
  // Set to the opposite first, so that the true found afterwards must come from the action.
  PrezCeleSwitches().NezobrazovatNMD_DTO = false;
  view->SetPropBoolean("NastavNezobrazovatNMD_DTO", false);
  EXPECT_TRUE(PrezCeleSwitches().NezobrazovatNMD_DTO);

  const int32_t before = celek->GetWholeCount();
  view->SetPropBoolean("ObnovObrazovku", true);
  // The action adds and removes no elements; the count over the whole unit stays the same.
  EXPECT_EQ(celek->GetWholeCount(), before);
}

TEST_F(PrezCele, ProgramStartSetsTheSwitches) {
  // These four switches get the opposite of their start values, so the results below must come
  // from InitPrezCeleSwitches and not from what an earlier test left.
  PrezCeleSwitches().ProvadetDrevinaExit = 0;
  PrezCeleSwitches().ZobrazovatPoskozeni = 1;
  PrezCeleSwitches().NezobrazovatNMD_DTO = false;
  ModelSwitches().DoplnujTextyZKategPor = true;
  InitPrezCeleSwitches();
  EXPECT_EQ(PrezCeleSwitches().ProvadetDrevinaExit, 1);
  EXPECT_EQ(PrezCeleSwitches().ZobrazovatPoskozeni, 0);
  EXPECT_TRUE(PrezCeleSwitches().NezobrazovatNMD_DTO);
  EXPECT_EQ(PrezCeleSwitches().RokBilanceKurovce, 0);
  EXPECT_FALSE(ModelSwitches().NabizetZast100);
  EXPECT_FALSE(ModelSwitches().DoplnujTextyZKategPor);
}

TEST_F(PrezCele, RecognisedSpecies) {
  // A view without a list answers with the text nil, while a list that cannot name its species
  // gives an empty text.
  EXPECT_EQ(Read("ZkrUznDr"), "nil");
  TUznanePorostyMN list{"SM,BO"};
  // Without the statistics' reader the list names no species.
  EXPECT_EQ(CreatePrezCele(lhc, &list)->GetPropValue("ZkrUznDr"), "");
  // The function is installed process-wide, so the check without a reader has to come before this
  // line.
  SetUznanePorostyDreviny([](TUznanePorostyMN& l) { return l.Dreviny; });
  EXPECT_EQ(CreatePrezCele(lhc, &list)->GetPropValue("ZkrUznDr"), "SM,BO");
}

TEST_F(PrezCele, OwnerNameSlices) {
  por->MAJ_DRUH = 1;
  por->MAJ_KOD = "77";
  // Exactly 255 characters fill the first slice and leave the others empty, which checks the
  // boundary between slices.
  Tmajetky* owner = AddOwner("1", "77", std::string(255, 'a'));
  EXPECT_EQ(Read("MAJ_NAZ1"), std::string(255, 'a'));
  EXPECT_EQ(Read("MAJ_NAZ2"), "");
  EXPECT_EQ(Read("MAJ_NAZ3"), "");
  // 255 + 255 + 90 = 600 characters are split at fixed positions: the first slice takes 1 to 255,
  // the second 256 to 510 and the third the remaining 90.
  owner->MAJ_NAZ_C = std::string(255, 'a') + std::string(255, 'b') + std::string(90, 'c');
  EXPECT_EQ(Read("MAJ_NAZ1"), std::string(255, 'a'));
  EXPECT_EQ(Read("MAJ_NAZ2"), std::string(255, 'b'));
  EXPECT_EQ(Read("MAJ_NAZ3"), std::string(90, 'c'));
}

TEST_F(PrezCele, OwnerPropertiesComeFromTheLastMatchingOwner) {
  por->MAJ_DRUH = 1;
  por->MAJ_KOD = "77";
  AddOwner("1", "77", "První")->LV_C = "1";
  // The spaces around the kind and code are ignored in the comparison, so both owners match 1 and
  // 77. The later one supplies the values.
  Tmajetky* last = AddOwner(" 1 ", " 77", "Druhý");
  last->LV_C = "123";
  last->PSC_C = 46001;
  last->LES_URAD_nazev_C1 = "Úřad";
  last->JinePoz_C = 2.5;
  EXPECT_EQ(Read("LV_C"), "123");
  EXPECT_EQ(Read("PSC_C"), "46001");
  EXPECT_EQ(Read("LES_URAD_nazev_C"), "Úřad");

  // No owner has code 78. Every owner property then gives its empty value, "" for texts and 0 for
  // numbers, and the view does not fall back on another owner.
  por->MAJ_KOD = "78";
  int owners = 0;
  auto view = CreatePrezCele(lhc);
  for (size_t i = OwnStart(); i < ViewClass().Props.size(); ++i) {
    const TPropInfo& p = ViewClass().Props[i];
    if (p.Name.size() < 2 || p.Name.compare(p.Name.size() - 2, 2, "_C") != 0) continue;
    ++owners;
    const std::string text = GetPropValueText(view.get(), &p);
    EXPECT_EQ(text, p.Kind == rtl::tkLString ? "" : "0") << p.Name;
  }
  // Agrees with the run from LV_C at place 141 to PSC_txt_C at place 194 in the vocabulary: 194 -
  // 141 + 1 = 54.
  EXPECT_EQ(owners, 54);
}

TEST_F(PrezCele, SpecialStatusFlags) {
  auto* status = Add<TZvlSt>(por->GetZvlStMN(), "s");
  // The code is trimmed and compared as text, not as a number: " 7 " matches and "07" does not. 17
  // makes sure that a mere part of the code is not enough, as does 62 against 6 below.
  const std::pair<const char*, bool> cases[] = {{" 7 ", true}, {"07", false}, {"7", true}, {"17", false}};
  for (const auto& [code, expected] : cases) {
    status->ZVL_STATUT = code;
    EXPECT_EQ(Read("ExistujeZVL_ST_7"), expected ? "True" : "False") << code;
  }
  status->ZVL_STATUT = "62";
  EXPECT_EQ(Read("ExistujeZVL_ST_62"), "True");
  EXPECT_EQ(Read("ExistujeZVL_ST_6"), "False");
}

TEST_F(PrezCele, DamageSharesOfTheStorey) {
  TEtaz* storey = AddStorey(AddGroup(" 1a"), " 1 ");
  TDrevina* first = AddSpecies(storey, "SM ", 60);
  AddDamage(first, 26, 40);
  TDrevina* second = AddSpecies(storey, "BO ", 40);
  AddDamage(second, 26, 40);
  // Each row's damage is weighted by its share of the storey: 40 x 60 / 100 + 40 x 40 / 100 = 24 +
  // 16 = 40.
  EXPECT_EQ(Read("POSKOZ_R26ZaEtaz"), "40");
  EXPECT_EQ(Read("POSKOZ_RZaEtaz"), "0");  // the second row is current
  EXPECT_EQ(Read("POSKOZ_R26"), "40");
  // Only the selection changes, not the data, and the value goes from 0 to 40. Callers must
  // therefore select the species row before reading POSKOZ_RZaEtaz.
  storey->GetDrevinaMN()->SetAktualniPrvek(first);
  EXPECT_EQ(Read("POSKOZ_RZaEtaz"), "40");

  AddDamage(first, 17, 25);  // 25 x 60 / 100 = 15
  EXPECT_EQ(Read("POSKOZ_R26ZaEtaz"), "40");
  // Adds the two kinds for the storey: 40 for 26 and 15 for 17.
  EXPECT_EQ(Read("POSKOZ_R26_17ZaEtaz"), "55");
  EXPECT_EQ(Read("POSKOZ_RZaEtaz"), "15");
  // Halves go to the even neighbour: 5 x 50 / 100 = 2.5.
  first->ZAST = 50;
  // A share of 0 removes the second row's weight although its damage is still recorded, so the 2.5
  // comes from the first row alone.
  second->ZAST = 0;
  first->GetPoskozeniMN()->VymazVse();
  AddDamage(first, 26, 5);
  EXPECT_EQ(Read("POSKOZ_R26ZaEtaz"), "2");
}

// These getters do not create a group for a stand without one, in contrast to reading PSK, so
// damage can be shown without changing the stand.
TEST_F(PrezCele, DamageSharesWithoutAStandGroupCreateNothing) {
  EXPECT_EQ(Read("POSKOZ_R26ZaEtaz"), "0");
  EXPECT_EQ(Read("POSKOZ_RZaEtaz"), "0");
  EXPECT_EQ(Read("POSKOZ_R26"), "0");
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 0);
}

TEST_F(PrezCele, PositionKeyAndLastSpeciesRow) {
  EXPECT_EQ(Read("PosledniDrevina"), "0");
  TEtaz* storey = AddStorey(AddGroup(" 1a"), " 1 ");
  // The division number is filled with minus signs on the left to four characters, so 7 becomes
  // ---7. The other designations follow with their spaces kept.
  EXPECT_EQ(Read("OddDilPorPskEtMinus"), "---7A1 1a 1 ");
  EXPECT_EQ(Read("JeToHolina"), "1");
  AddSpecies(storey, "SM ", 100);
  EXPECT_EQ(Read("PosledniDrevina"), "1");
  EXPECT_EQ(Read("JeToHolina"), "0");
  TDrevina* first = dynamic_cast<TDrevina*>(storey->GetDrevinaMN()->GetAktualniPrvek());
  AddSpecies(storey, "BO ", 0);
  // A newly added row becomes current and counts as the last one even with a share of 0. Selecting
  // the first row again turns the answer to 0.
  EXPECT_EQ(Read("PosledniDrevina"), "1");
  storey->GetDrevinaMN()->SetAktualniPrvek(first);
  EXPECT_EQ(Read("PosledniDrevina"), "0");
  // A number longer than the padded width is not cut, so the parts after it move to the right.
  odd->ODD = 12345;
  EXPECT_EQ(Read("OddDilPorPskEtMinus").substr(0, 5), "12345");
}

TEST_F(PrezCele, StandValuesShownUnderOtherNames) {
  por->Vyb_Les = "A";
  EXPECT_EQ(Read("Vyberny_LES"), "1");
  por->Vyb_Les = "N";
  EXPECT_EQ(Read("Vyberny_LES"), "0");
  // The written value lands in OLH_98n of the stand, and reading takes it from there again.
  Write("OLH", "Hajný");
  EXPECT_EQ(por->OLH_98n, "Hajný");
  EXPECT_EQ(Read("OLH"), "Hajný");
  TPorostniSkupina* group = AddGroup(" 1a");
  group->Plocha = 2.5;
  // Numbers are shown as text with a decimal comma.
  EXPECT_EQ(Read("PSK_P"), "2,5");
  // The first four characters of the compartment's full designation are dropped, the group's is
  // appended, and all spaces are removed.
  EXPECT_EQ(Read("PSK_CELEOZNACENI"), RemoveSpaces((dil->GetCeleOznaceni() + " 1a").substr(4)));
}

TEST_F(PrezCele, WritesGoThroughTheElementsSettersAndLeaveMarksAlone) {
  dil->EnsureVlastnosti();
  // A colour is placed beforehand, so the checks can show that writing through the view neither
  // clears it nor marks the compartment as edited.
  dil->SetUklBarva("DIL", clAqua);
  Write("DIL", "b");
  EXPECT_EQ(dil->DIL, "b");
  // The element's name follows the new designation, so the write went through the setter;
  // assigning the field alone would leave the old name.
  EXPECT_EQ(dil->GetName(), odd->GetDilecMN()->PredponaName + " b");
  EXPECT_FALSE(dil->BylEditovan);
  EXPECT_EQ(dil->GetUklBarva("DIL"), clAqua);

  // The enumeration accepts either a name or a number as text. With the value back at 0, reading
  // gives an empty text and not normalne.
  Write("ZpusobVyplneniPovinnehoMZD", "dleBorvany");
  EXPECT_EQ(lhc->ZpusobVyplneniPovinnehoMZD, 1);
  Write("ZpusobVyplneniPovinnehoMZD", "0");
  EXPECT_EQ(lhc->ZpusobVyplneniPovinnehoMZD, 0);
  auto view = CreatePrezCele(lhc);
  EXPECT_EQ(view->GetPropValue("ZpusobVyplneniPovinnehoMZD"), "");
}

TEST_F(PrezCele, BarkBeetleBalanceOfTheChosenYear) {
  auto* row = new TRadekLHEvidence;
  row->SetName("1");
  row->Vykon = 700;
  row->Rok = 2024;
  row->Mesic = 3;
  row->Den = 1;
  row->Mnozstvi = 10;
  celek->registr->SetNextElement(row);
  // The chosen year is still 0, so the row from 2024 does not count, although its month matches.
  EXPECT_EQ(Read("PrirustekKurovce3"), "0");  // year 0
  PrezCeleSwitches().RokBilanceKurovce = 2024;
  EXPECT_EQ(Read("PrirustekKurovce3"), "10");
  // The 10 added in month 3 carries over to the closing state of month 12. The opening state,
  // number 0, is not affected.
  EXPECT_EQ(Read("KonStavKurovce12"), "10");
  EXPECT_EQ(Read("UbytekKurovce3"), "0");
  EXPECT_EQ(Read("KonStavKurovce0"), "0");
}

TEST_F(PrezCele, IsTheForestModelsViewOfAUnit) {
  InstallPrezCeleFactory();
  std::unique_ptr<TElement> view = CreateUnitView(*lhc);
  auto* prez = dynamic_cast<TLHCPrezCele*>(view.get());
  ASSERT_NE(prez, nullptr);
  EXPECT_EQ(prez->LHC, lhc);
  EXPECT_EQ(prez->UznanePorosty, nullptr);
  EXPECT_EQ(view->GetPropValue("ODD"), "7");
  // The factory is process-wide; an empty one is put back so that later tests do not create views
  // through it.
  SetUnitViewFactory({});
}

TEST_F(PrezCele, AThousandViewsChangeNothingButTheirVzdyElements) {
  TEtaz* storey = AddStorey(AddGroup(" 1a"), " 1 ");
  AddSpecies(storey, "SM ", 100);
  // These reads may create the missing elements behind them. Doing that before the count is taken
  // leaves the loop below to show that new views find those elements again and add nothing.
  CreatePrezCele(lhc)->GetPropValue("JP");
  CreatePrezCele(lhc)->GetPropValue("BZL");
  CreatePrezCele(lhc)->GetPropValue("OST");
  CreatePrezCele(lhc)->GetPropValue("Rok_EV");
  const int32_t whole = celek->GetWholeCount();
  for (int i = 0; i < 1000; ++i) {
    auto view = CreatePrezCele(lhc);
    // The row was added as "SM " with a trailing space, and the view gives the code without it.
    EXPECT_EQ(view->GetPropValue("DR_ZKR"), "SM");
    view->GetPropValue("PSK");
    view->GetPropValue("JP");
    view->GetPropValue("OddDilPorPskEtMinus");
    view->GetPropValue("Rok_EV");
  }
  EXPECT_EQ(celek->GetWholeCount(), whole);
  EXPECT_FALSE(storey->BylEditovan);
}

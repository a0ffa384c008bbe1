/*
 * Exercises a forest plan from its header down to the storeys: export views of properties,
 * lookups, placeholders, inserting and merging of parts, and counts for printing. Unit adds small
 * builders to the shared fixture, which supplies the plan lhc and its division odd; tests hang
 * compartments, stands, groups and storeys below it and check what the plan reports. A builder
 * adds to a set of the parent, so the parent has to exist first. Insert extends Unit with a ready
 * compartment for the tests that shift stand letters. Answers to dialogs are queued before the
 * call that asks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "PlanTestSupport.h"
#include "db/MemTable.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

namespace {


// Joins one property of the elements in set order, so a single comparison checks both the values
// and the order.
std::string Values(TLesniMnozina* set, const std::string& prop) {
  std::string out;
  for (TElement* e : set->Prvky()) out += (out.empty() ? "" : ",") + e->GetPropValue(prop);
  return out;
}

// Add receives the designation for the element, and each builder also sets the field such as DIL
// or POR, since the tests read that field.
struct Unit : PlanDivisionTest {
  TDilec* Dilec(const std::string& dil) {
    TDilec* d = Add<TDilec>(odd->GetDilecMN(), dil);
    d->DIL = dil;
    return d;
  }
  TPorost* Porost(TDilec* dil, const std::string& por) {
    TPorost* p = Add<TPorost>(dil->GetPorostMN(), por);
    p->POR = por;
    return p;
  }
  TPorostniSkupina* Skupina(TPorost* por, const std::string& psk, double area = 0, const std::string& slt = "") {
    TPorostniSkupina* g = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), psk);
    g->PSK = psk;
    g->Plocha = area;
    g->SLT = slt;
    return g;
  }
  // Goes through SetNextElement instead of Add, so the storey gets its code in ETAZ and no name
  // here.
  TEtaz* Etaz(TPorostniSkupina* g, const std::string& code, double pp = 0, int32_t zakm = 0) {
    auto* e = new TEtaz;
    g->GetEtazMN()->SetNextElement(e);
    e->ETAZ = code;
    e->ETAZ_PP = pp;
    e->ZAKM = zakm;
    return e;
  }
};

TEST_F(Unit, HeaderViewsForTheExport) {
  // Blanks and case are ignored for A; the unknown letter and the empty text are both stored as N.
  struct Case {
    const char* written;
    const char* stored;
  } cases[] = {{" a ", "A"}, {"A", "A"}, {"x", "N"}, {"", "N"}};
  for (const Case& c : cases) {
    lhc->SetPropValue("LHO", c.written);
    EXPECT_EQ(lhc->LHO, c.stored) << c.written;
  }
  EXPECT_EQ(lhc->GetPropValue("UKVR_KOD"), "0");
  lhc->UKVR_KOD = "17";
  EXPECT_EQ(lhc->GetPropValue("UKVR_KOD"), "17");

  // With a comma as the separator, the export view must still write a dot and two decimals.
  // Reading takes either sign, trims blanks and turns an empty text into 0.
  rtl::SetDecimalSeparator(',');
  lhc->MVYCH_DO40 = 12.5;
  EXPECT_EQ(lhc->GetPropValue("MVYCH_DO40_XML"), "12.50");
  lhc->SetPropValue("VYCH_DO40_XML", " 1,25 ");
  EXPECT_DOUBLE_EQ(lhc->VYCH_DO40, 1.25);
  lhc->SetPropValue("VYCH_DO40_XML", "2.5");
  EXPECT_EQ(lhc->GetPropValue("VYCH_DO40_XML"), "2.50");
  lhc->SetPropValue("VYCH_DO40_XML", "");
  EXPECT_DOUBLE_EQ(lhc->VYCH_DO40, 0);
  lhc->SetPropValue("ETAT_TO_XML", "300");
  // The ETAT fields are whole numbers in this view, so 40 is written without decimals.
  EXPECT_EQ(lhc->ETAT_TO, 300);
  lhc->ETAT_TV = 40;
  EXPECT_EQ(lhc->GetPropValue("ETAT_TV_XML"), "40");
}

// The enterprise-code tables in the code-list folder beside the program.
struct CodeTables {
  // Must stay declared before created, which uses it. Members are initialised in this order,
  // before the constructor body makes the folder, so created tells whether the folder was missing
  // at the start.
  std::string folder = AppFolder() + "ciselnik/";
  bool created = !std::filesystem::exists(folder);
  CodeTables() {
    std::filesystem::create_directories(folder);
    auto field = [](const char* name) {
      db::FieldDef f;
      f.name = name;
      f.type = db::FieldType::Long;
      return f;
    };
    auto table = db::TableFile::Create(folder + "LHC_DAZ.DB", {field("LHC_KOD"), field("LHC_KOD_DAZ")});
    table->Insert({db::Value::Int(123456), db::Value::Int(987)});
  }
  ~CodeTables() {
    std::filesystem::remove(folder + "LHC_DAZ.DB");
    // A folder that was there before keeps its other files; one made here is removed whole.
    if (created) std::filesystem::remove_all(folder);
  }
};

TEST_F(Unit, UnitCodeForTheExport) {
  // Has to live to the end of the test, as its destructor removes the table that the lookups below
  // read.
  CodeTables tables;
  const std::string message = "není uveden LHC_KOD A LHC_KOD_DAZ exportovaného LHC";
  lhc->ExportProDAZ = true;
  lhc->LHC_KOD = 12345;
  EXPECT_EQ(lhc->GetPropValue("LHC_KOD_XML"), "12345");  // no table, no message
  lhc->LHC_KOD = 123456;
  // The table pairs 123456 with 987, so the export gives the second code.
  EXPECT_EQ(lhc->GetLHC_KOD_XML(), 987);
  lhc->LHC_KOD = 654321;
  // Without a matching row the user is told and the plan's own code is exported unchanged.
  rtl::test::Responder().Expect(rtl::mrOk, message);
  EXPECT_EQ(lhc->GetLHC_KOD_XML(), 654321);
  lhc->ExportProDAZ = false;
  lhc->LHC_KOD = 987;  // LHC_SSL_DAZ.DB is missing
  rtl::test::Responder().Expect(rtl::mrOk, message);
  EXPECT_EQ(lhc->GetLHC_KOD_XML(), 987);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Writing does no lookup: the number goes straight into LHC_KOD.
  lhc->SetPropValue("LHC_KOD_XML", "55");
  EXPECT_EQ(lhc->LHC_KOD, 55);
}

TEST_F(Unit, LookupsByDesignationKeepTheCurrentElement) {
  TDilec* d1 = Dilec("1");
  TDilec* d2 = Dilec("2");
  odd->GetDilecMN()->SetAktualniPrvek(d1);
  // A lookup must not move the current element, whether it fails, succeeds or starts with no
  // current element at all.
  EXPECT_EQ(odd->DilecJmenem("9"), nullptr);
  EXPECT_EQ(odd->GetDilec(), d1);
  EXPECT_EQ(odd->DilecJmenem("2"), d2);
  EXPECT_EQ(odd->GetDilec(), d1);
  odd->GetDilecMN()->SetAktualniPrvek(nullptr);
  EXPECT_EQ(odd->DilecJmenem("2"), d2);
  EXPECT_EQ(odd->GetDilec(), nullptr);

  TPorost* a = Porost(d1, "a");
  TPorost* b = Porost(d1, "b");
  EXPECT_EQ(d1->PorostJmenem("a"), a);
  // Stand b was added last and stays current although a was just looked up.
  EXPECT_EQ(d1->GetPorostMN()->Current(), b);

  // The division part ends in 12 and the compartment adds its 1, giving 121. A compartment outside
  // a division has just its own designation.
  EXPECT_EQ(d1->GetPropValue("CeleOznaceni"), "ODD 121");
  EXPECT_EQ(d1->GetPropValue("CeleOznaceniKratce"), "121");
  TDilec alone;
  alone.DIL = "3";
  EXPECT_EQ(alone.GetCeleOznaceni(), "3");
  EXPECT_EQ(alone.GetCeleOznaceniKratce(), "3");
}

TEST_F(Unit, LoadedDivisionGetsCurrentElementsAndPlaceholders) {
  // An empty division gets a compartment "-" that itself holds a stand "-", so there is a current
  // element on both levels.
  odd->InitAktualniPrvky();
  TDilec* placeholder = odd->GetDilec();
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->DIL, "-");
  EXPECT_EQ(Values(placeholder->GetPorostMN(), "POR"), "-");

  // A separate plan gives a division without the placeholders made above.
  std::unique_ptr<TLHC> other{new TLHC};
  TOddeleni* loaded = Add<TOddeleni>(other->GetOddeleniMN(), "1");
  TDilec* d1 = Add<TDilec>(loaded->GetDilecMN(), "1");
  TDilec* d2 = Add<TDilec>(loaded->GetDilecMN(), "2");
  TPorost* a = Add<TPorost>(d1->GetPorostMN(), "a");
  Add<TPorost>(d1->GetPorostMN(), "b");
  TPorostniSkupina* g1 = Add<TPorostniSkupina>(a->GetPorostniSkupinaMN(), "1");
  Add<TPorostniSkupina>(a->GetPorostniSkupinaMN(), "2");
  // Sets the first element as current on each level, although others were added after it.
  // Compartment 2 has no stands and gets a placeholder.
  loaded->InitAktualniPrvky();
  EXPECT_EQ(loaded->GetDilec(), d1);
  EXPECT_EQ(d1->GetPorostMN()->Current(), a);
  EXPECT_EQ(a->GetPorostniSkupinaMN()->Current(), g1);
  EXPECT_EQ(Values(d2->GetPorostMN(), "POR"), "-");
}

TEST_F(Unit, DivisionIdentifierFromOrganisationLevels) {
  EXPECT_EQ(odd->Id_z_Orgur(), 0);
  TPorost* por = Porost(Dilec("1"), "a");
  EXPECT_EQ(odd->Id_z_Orgur(), 0);
  for (int32_t level : {12, 3, 45}) {
    // The new element becomes the current one, which is how the next line reaches it to set the
    // number.
    por->GetOrg_UrovenMN()->SetNovyPrvek(std::to_string(level));
    static_cast<TOrg_Uroven*>(por->GetOrg_UrovenMN()->GetAktualniPrvek())->ORG_UROVEN = level;
  }
  // Each level takes three digits: 12, 003 and 045 make 12003045. Before a stand has levels the
  // result is 0.
  EXPECT_EQ(odd->Id_z_Orgur(), 12003045);
  lhc->PUVOD_DAT = "LHP 160";
  // With this origin text the first level alone is used.
  EXPECT_EQ(odd->Id_z_Orgur(), 12);
}

TEST_F(Unit, LastStandAndStandGroup) {
  EXPECT_EQ(lhc->LastPorost(), nullptr);
  TDilec* d1 = Dilec("1");
  TPorost* a = Porost(d1, "a");
  TPorostniSkupina* g = Skupina(a, "1");
  Dilec("2");  // a last compartment without stands
  // The search goes back past the empty compartment 2 to the last one that has a stand.
  EXPECT_EQ(lhc->LastPorost(), a);
  EXPECT_EQ(lhc->LastPorostniSkupina(), g);
  std::unique_ptr<TLHC> empty{new TLHC};
  EXPECT_EQ(empty->LastPorostniSkupina(), nullptr);
}

struct Insert : Unit {
  TPorostMN* stands = nullptr;
  void SetUp() override {
    // The base SetUp comes first, because Dilec needs the division it prepares.
    Unit::SetUp();
    stands = Dilec("1")->GetPorostMN();
  }
  // The stands of the designations given, then the new one ("-") at the end.
  void Build(std::initializer_list<const char*> designations) {
    for (const char* d : designations) Porost(odd->GetDilec(), d);
    Porost(odd->GetDilec(), "-");
  }
};

TEST_F(Insert, FollowingStandsShiftToTheNextLetter) {
  Build({"a", "b", "c"});
  TPorost* b = stands->At(1);
  TPorost* fresh = stands->At(3);
  // The new stand moves from the end to the place of b and takes its letter, while b and c become
  // c and d.
  InsertStandIntoCompartment(stands, b);
  EXPECT_EQ(Values(stands, "POR"), "a,b,c,d");
  EXPECT_EQ(stands->At(1), fresh);
  EXPECT_EQ(stands->Current(), fresh);
  EXPECT_EQ(b->POR, "c");
  // The name is renewed together with the letter.
  EXPECT_EQ(b->GetName(), "POR c");
  // Stand a lies before the insertion point and is not marked as edited; the new and the shifted
  // stands are.
  EXPECT_FALSE(stands->At(0)->BylEditovan);
  EXPECT_TRUE(fresh->BylEditovan);
  EXPECT_TRUE(stands->At(3)->BylEditovan);
}

TEST_F(Insert, TheUserMaySkipTheLetterI) {
  struct Case {
    int answer;
    const char* last;
  } cases[] = {{rtl::mrYes, "j"}, {rtl::mrNo, "i"}};
  for (const Case& c : cases) {
    stands->VymazVse();
    Build({"g", "h"});
    rtl::test::Responder().Expect(c.answer, "Mám toto písmeno přeskočit?");
    // Inserting at g shifts g to h, and the old h would become i, which triggers the question. Yes
    // gives j, no keeps i.
    InsertStandIntoCompartment(stands, stands->At(0));
    EXPECT_EQ(Values(stands, "POR"), std::string("g,h,") + c.last);
    ASSERT_FALSE(rtl::test::Responder().Requests.empty());
    const rtl::DialogRequest& asked = rtl::test::Responder().Requests.back();
    EXPECT_EQ(asked.Caption, "Dotaz na označování porostu.");
    EXPECT_EQ(asked.Lines[0], "Označení posledního porostu vychází na \"i\".");
    EXPECT_EQ(asked.DefaultResult, rtl::mrYes);
  }
  // A last designation without a character starts again at "a".
  stands->VymazVse();
  Build({" "});
  InsertStandIntoCompartment(stands, stands->At(0));
  // The new stand takes over the blank designation and the old one moves on to a.
  EXPECT_EQ(Values(stands, "POR"), " ,a");
}

TEST_F(Unit, PredominantZoneAndForestType) {
  TPorost* por = Porost(Dilec("1"), "a");
  Skupina(por, "1", 2, "3S");
  Skupina(por, "2", 2, "4B");
  Skupina(por, "3", 1, "5A");
  Skupina(por, "4", 9, "0X");  // zone 0 is not counted
  Skupina(por, "5", 9, "");
  // Zones 3 and 4 both have area 2 and the result is 3. Zone 0 would win with its 9 if it were
  // counted, as it does for the forest type below.
  EXPECT_EQ(odd->PredominantLVS(), 3);
  EXPECT_EQ(odd->PredominantSLT(), "0X");

  TPorost* many = Porost(odd->GetDilec(), "b");
  // Adds 150 more types, with the largest area, 50, at number 120, so a tally that stopped after
  // the first hundred would miss it.
  for (int i = 0; i < 150; ++i) Skupina(many, std::to_string(100 + i), i == 120 ? 50 : 0.5, "S" + std::to_string(i));
  EXPECT_EQ(odd->PredominantSLT(), "S120");
  std::unique_ptr<TLHC> empty{new TLHC};
  TOddeleni* none = Add<TOddeleni>(empty->GetOddeleniMN(), "1");
  EXPECT_EQ(none->PredominantLVS(), 0);
  EXPECT_EQ(none->PredominantSLT(), "");
}

TEST_F(Unit, MergedStandGroupsTakeTheStoreys) {
  TDilec* dil = Dilec("1");
  TPorost* por = Porost(dil, "a");
  TPorostniSkupina* g1 = Skupina(por, "1", 1);
  TPorostniSkupina* g2 = Skupina(por, "2", 0.5);
  TEtaz* e1 = Etaz(g1, "1  ", 1, 10);
  TEtaz* e2 = Etaz(g2, "2  ", 0.5, 9);
  // The merge destroys g2, so its number is kept to ask afterwards whether the object still exists
  // without touching the pointer.
  const int32_t g2ref = g2->RefNumber();
  dil->MergeStandGroups("1/2", true);
  EXPECT_EQ(TObject::FromRefNumber(g2ref), nullptr);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(g1->GetEtazMN()->GetPocetPrvku(), 2);
  // The joined designation is built from the storey codes with their padding blanks, 2 before 1.
  EXPECT_EQ(g1->PSK, "2  /1  ");
  EXPECT_EQ(g1->GetName(), "SKUP 2  /1  ");
  EXPECT_DOUBLE_EQ(g1->GetPlocha(), 1.5);
  EXPECT_DOUBLE_EQ(g1->Vymera, 1.5);
  EXPECT_DOUBLE_EQ(e1->ETAZ_PS, 1.5);
  // Stocking is scaled to the merged area of 1.5: 10 * 1 / 1.5 rounds to 7, and 9 * 0.5 / 1.5 is
  // 3.
  EXPECT_EQ(e1->ZAKM, 7);
  EXPECT_EQ(e2->ZAKM, 3);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->Current(), g1);
}

TEST_F(Unit, PrintingCountsAndComparisons) {
  TDilec* dil = Dilec("1");
  TPorost* a = Porost(dil, "a");
  TPorost* b = Porost(dil, "b");
  TPorostniSkupina* g = Skupina(a, "1");
  Skupina(a, "2");
  auto* bzl = new TBezlesi;
  a->GetBezlesiMN()->SetNextElement(bzl);
  b->GetOstatniMN()->SetNextElement(new TOstatni);
  // Two groups and one TBezlesi make 3 in stand a; the TOstatni in b brings the compartment to 4.
  EXPECT_EQ(CountStandParts(a), 3);
  EXPECT_EQ(CountCompartmentParts(dil), 4);
  EXPECT_EQ(CountDivisionParts(odd), 4);

  std::string value;
  EXPECT_TRUE(TPorost::SameValueInParts(Porost(dil, "c"), "KU_KOD", value));
  // A stand without parts counts as uniform, and the text is then this fixed word instead of a
  // property value. Callers have to expect it.
  EXPECT_EQ(value, "prvni hodnPole");
  for (TElement* part : a->GetPorostniSkupinaMN()->Prvky()) static_cast<TLesniPlosnyPrvek*>(part)->KU_KOD = 5;
  bzl->KU_KOD = 5;
  EXPECT_TRUE(TPorost::SameValueInParts(a, "KU_KOD", value));
  EXPECT_EQ(value, "5");
  // The group changed is the first one, so 6 is read before the 5 that differs from it.
  g->KU_KOD = 6;
  EXPECT_FALSE(TPorost::SameValueInParts(a, "KU_KOD", value));
  EXPECT_EQ(value, "5");  // the last value read

  EXPECT_EQ(TPorostniSkupina::GetEtazForHS(g), nullptr);
  TEtaz* first = Etaz(g, " 1 ");
  EXPECT_EQ(TPorostniSkupina::GetEtazForHS(g), first);
  TEtaz* named = Etaz(g, "11 ");
  Etaz(g, " 2 ");
  // Among " 1 ", "11 " and " 2 " the middle one is chosen, so neither the first nor the last place
  // decides.
  EXPECT_EQ(TPorostniSkupina::GetEtazForHS(g), named);
}

TEST_F(Unit, PartsNotListedInTheTableAreLeftOut) {
  TPorost* por = Porost(Dilec("1"), "a");
  TPorostniSkupina* kept = Skupina(por, "1");
  Skupina(por, "2");
  auto* bzl = new TBezlesi;
  por->GetBezlesiMN()->SetNextElement(bzl);
  bzl->BZL = 5;
  auto* jp = new TJinyPozemek;
  por->GetJinyPozemekMN()->SetNextElement(jp);
  jp->JP = 7;
  db::TMemTable table;
  for (const char* name : {"DILEC", "POROST", "SKUPINA", "NODDELENI", "NDILEC", "NPOROST"})
    table.FieldDefs.Add(name, db::ftString, 10);
  table.Open();
  auto row = [&](std::initializer_list<const char*> values) {
    table.Append();
    int i = 0;
    // Values go in by position, so they must follow the order of the field definitions above.
    for (const char* v : values) table.Fields(i++).SetAsString(v);
    table.Post();
  };
  // Designations match despite the blanks around them. The last three columns hold the new
  // division, compartment and stand.
  row({" 1", "a ", "1", "13", "2", "b"});
  row({"1", "a", "7", "13", "2", "c"});
  // A second row for the same group: its designation is the one given.
  row({"1", "a", "1 ", "14", "3", "d"});
  TOddeleni::KeepPartsListedInTable(odd, &table);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  // Row three replaces row one for this group: 14, 3 and d are joined to 143d.
  EXPECT_EQ(kept->StareOzn, "143d");
  std::string nPor = "x", nDil = "x", nOdd = "x";
  // A failed search also clears the three results, so values from an earlier call cannot be taken
  // for a hit.
  EXPECT_FALSE(FindRenumberedStand(table, "1", "a", "9", nPor, nDil, nOdd));
  EXPECT_EQ(nPor + nDil + nOdd, "");
  // No row has group 5, so this part goes, while the row with 7 keeps the other one.
  EXPECT_EQ(por->GetBezlesiMN()->GetPocetPrvku(), 0);
  EXPECT_EQ(por->GetJinyPozemekMN()->GetPocetPrvku(), 1);
}

TEST_F(Unit, OwnersOfThePrintingProgram) {
  TMajitelMN* owners = lhc->GetMajitelMN();
  EXPECT_TRUE(owners->NechavatJenJedenPrvek);
  EXPECT_EQ(lhc->GetMajitelMN(), owners);
  owners->SetNovyPrvek("1");
  owners->SetNovyPrvek("2");
  // With NechavatJenJedenPrvek set, adding owner 2 replaces owner 1 instead of making a second
  // entry.
  EXPECT_EQ(owners->GetPocetPrvku(), 1);
  TMajitel* owner = lhc->GetMajitel();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->GetName(), "MAJ 2");
  // The postal code is given as text and stored as a number.
  owner->SetPropValue("bAdrPSC", "37001");
  EXPECT_EQ(owner->bAdrPSC, 37001);
  EXPECT_EQ(owner->GetOddeleniMN(), owner->GetOddeleniMN());
  for (const char* name : {"MAJ_DRUH", "MAJ_KOD", "bLV", "bTEZB_MAX", "bDOHODA"}) EXPECT_TRUE(owner->HasProperty(name));
  EXPECT_NE(FindElementClass("TMajitel"), nullptr);
  EXPECT_NE(FindElementClass("TSeznamStranek"), nullptr);
}

}  // namespace

/*
 * Runs the division steps that rewrite designations, codes and description texts, and compares the
 * strings and elements left in the tree. The tests build a few compartments, stands, groups or
 * storeys under the shared division, call a step on the division and look at the same objects
 * again. Several steps are run one after another on one tree, so the later checks rest on what the
 * earlier steps left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "StepTestSupport.h"
#include "db/MemTable.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"
#include "steps/DivisionSteps.h"

namespace {

struct DesignationSteps : BasicStepTest<TCodeListDouble> {
  TDilec* NewCompartment(const std::string& dil) {
    auto* d = Add<TDilec>(odd->GetDilecMN(), dil);
    d->SetDIL(dil);
    return d;
  }
  static TPorost* NewStand(TDilec* compartment, const std::string& por) {
    auto* p = Add<TPorost>(compartment->GetPorostMN(), por);
    p->SetPOR(por);
    return p;
  }
  std::string Compartments() { return odd->GetDilecMN()->JoinPropertyValues("DIL", ","); }
};

}  // namespace

TEST_F(DesignationSteps, OwnerAndOrganisationCodes) {
  struct Case {
    const char* majKod;
    const char* majAfter;
    const char* org3;
    const char* orgAfter;
  };
  // (an empty organisation code leaves the stand's code unchanged, so it comes first)
  for (const Case& c : {Case{"123456789", "123456789", "", "0"}, Case{"1234567890", "123456789", "12", "2"},
                        Case{"12", "12", "x7", "7"}}) {
    por->MAJ_KOD = c.majKod;
    por->SetORG_UROVEN3(c.org3);
    // The owner code keeps its first nine characters, so "1234567890" loses the 0. The
    // organisation code keeps its last one, so "12" becomes "2".
    MajitelNa9Mist(*odd);
    UpravORG_UROVEN3NaJednoMisto(*odd);
    EXPECT_EQ(por->MAJ_KOD, c.majAfter);
    EXPECT_EQ(por->GetORG_UROVEN3(), c.orgAfter) << c.org3;
  }
}

TEST_F(DesignationSteps, CompartmentsFromTheStandsOfTheFirst) {
  NewStand(dil, "b");
  TDilec* second = NewCompartment("2");
  NewStand(second, "c");
  DilceDlePorostu(*odd);
  // Compartment 1 gives way to one compartment for each of its stands, a and b, named in capitals.
  // They come after compartment 2, which is not split.
  EXPECT_EQ(Compartments(), "2,A,B");
  EXPECT_EQ(odd->GetDilecAt(1)->GetPorostMN()->JoinPropertyValues("POR", ","), "a");
  EXPECT_EQ(odd->GetDilecAt(2)->GetPorostMN()->JoinPropertyValues("POR", ","), "b");
  // The stand object itself moves, so pointers to it stay valid and only its owner changes.
  EXPECT_EQ(por->OwnerDilec(), odd->GetDilecAt(1));

  PorostyDleDilcu(*odd);
  // Names now go the other way: stand c takes the 2 of its compartment, while the stand under A
  // gets the small letter and reads as before.
  EXPECT_EQ(odd->GetDilecAt(0)->GetPorostMN()->JoinPropertyValues("POR", ","), "2");
  EXPECT_EQ(por->POR, "a");
}

TEST_F(DesignationSteps, PlaceholderGroupsAndStoreysAreFreed) {
  TPorostniSkupina* vv = NewGroup(por, "vv", 1);
  TPorostniSkupina* xxx = NewGroup(por, "xxx", 1);
  // If both calls gave the same group, the count below would say nothing about the second name.
  ASSERT_NE(vv, xxx);
  TEtaz* kept = NewStorey(grp, "1");
  NewStorey(grp, "xxx");
  NewStorey(grp, "XX");
  SmazXXXvv(*odd);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(grp->GetEtazMN()->GetPocetPrvku(), 1);
  // The survivor has to be the very object made above, not a new storey of the same name.
  EXPECT_EQ(grp->GetEtazAt(0), kept);
}

TEST_F(DesignationSteps, EqualSignsAndZerosLeaveTheDesignations) {
  por->SetPOR_TEXT_Vse("p=q");
  grp->PSK_TEXT = "x=y";
  TEtaz* storey = NewStorey(grp, "01");
  SmazRovnaSe(*odd);
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "pq");
  EXPECT_EQ(grp->PSK_TEXT, "xy");

  grp->SetPSK("01");
  UberNulyVOznaceniPSK(*odd);
  // The expected value goes through NormalizePsk as well, so the test does not fix how a
  // designation is padded.
  EXPECT_EQ(grp->PSK, NormalizePsk(" 1"));
  // The one call strips the zeros of the group's storeys too.
  EXPECT_EQ(storey->ETAZ, NormalizeEtazNoZero("01"));
  OznaceniPSKzEtazi(*odd);
  EXPECT_EQ(grp->PSK, NormalizePsk(grp->GetPSKzEtazi3()));
}

TEST_F(DesignationSteps, OldDesignationInTheGroupText) {
  grp->StareOzn = "7b";
  grp->PSK_TEXT = "abc  Pův.ozn:12a; def";
  DoplnStareOznDoPSK_TEXT(*odd);
  // The old entry goes from its marker through the ";". The two blanks before it and the one after
  // it stay, which makes three, and the new entry is put at the end.
  EXPECT_EQ(grp->PSK_TEXT, "abc   def Pův.ozn:7b;");
  DoplnStareOznDoPSK_TEXT(*odd);
  // A second run replaces its own entry, and the blank before it does not double.
  EXPECT_EQ(grp->PSK_TEXT, "abc   def Pův.ozn:7b;");
  // Without a closing ";" everything from the marker on goes; a blank old
  // designation adds nothing.
  grp->StareOzn = " ";
  grp->PSK_TEXT = "abc Pův.ozn:12a";
  DoplnStareOznDoPSK_TEXT(*odd);
  EXPECT_EQ(grp->PSK_TEXT, "abc ");
}

TEST_F(DesignationSteps, TextsReplacedAndReadFromATable) {
  por->SetPOR_TEXT_Vse("aXbXXc");
  grp->PSK_TEXT = "X";
  NahradTextVPopisech(*odd, "X", "YY");
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "aYYbYYYYc");
  EXPECT_EQ(grp->PSK_TEXT, "YY");
  // An empty search text must change nothing.
  NahradTextVPopisech(*odd, "", "Z");
  EXPECT_EQ(grp->PSK_TEXT, "YY");

  db::TMemTable table;
  table.FieldDefs.Add("ODD", db::ftInteger);
  table.FieldDefs.Add("DIL", db::ftString, 10);
  table.FieldDefs.Add("POR", db::ftString, 10);
  table.FieldDefs.Add("POR_TEXT_string", db::ftString, 80);
  table.IndexDefs.Add("", "ODD;DIL;POR", db::ixPrimary);
  table.Open();
  for (const auto& [p, text] : {std::pair<const char*, const char*>{"a", "text a"}, {"c", "text c"}}) {
    table.Append();
    table.FieldByName("ODD").SetAsInteger(12);
    table.FieldByName("DIL").SetAsString("1");
    table.FieldByName("POR").SetAsString(p);
    table.FieldByName("POR_TEXT_string").SetAsString(text);
    table.Post();
  }
  TPorost* b = NewStand(dil, "b");
  b->SetPOR_TEXT_Vse("stays");
  // The message joins the designation of stand b, which has no row, with the key 12, 1, c of the
  // row that has no stand.
  rtl::test::Responder().Expect(1, "nenašel jsem skupinu " + b->GetCeleOznaceni() + "\"12\"1\"c\"");
  NactiTextyPorostuZTabulky(*odd, table);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(por->GetPOR_TEXT_Vse(), "text a");
  EXPECT_EQ(b->GetPOR_TEXT_Vse(), "stays");
}

TEST_F(DesignationSteps, OneCustomersData) {
  // A capital to start with, so that the small letter checked below can only come from the step.
  por->SetPOR("B");
  TEtaz* storey = NewStorey(grp, "1");
  NewRow(storey, "BOR", 60);
  NewRow(storey, "000", 30);
  NewRow(storey, "???", 10);
  NewPlanting(storey, "BOR", 100);
  NewPlanting(storey, "BK", 0);
  UpravDendrix(*odd);
  EXPECT_EQ(dil->DIL, "A");
  EXPECT_EQ(por->POR, "b");
  ASSERT_EQ(storey->GetDrevinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(storey->GetDrevinaAt(0)->DR_ZKR_Ulozeny(), "BO");
  ASSERT_EQ(storey->GetZalesneniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(rtl::Trim(storey->GetZalesneniAt(0)->ZAL_DR), "BO");
}

// Import of old fixed records into the plan tree: stands by owner, stand
// groups and storeys by designation, the storey's proposals, bare areas,
// afforestation and damage, the header and repeated compartments.
#include <gtest/gtest.h>

#include <memory>

#include "OldPlanRecords.h"
#include "Ovr98Fixture.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Files.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
#include "store/ImportLHP.h"
#include "store/UnivStareLHP.h"

using rtl::test::Responder;
using namespace oldplan;

namespace {

// The unit header and the divisions read from a file.
struct Imported {
  // Filled before any division is read, from the record on which the reader stands after Open.
  TLHC lhc;
  // Plain pointers to the objects held in owned, in reading order, so they are good only while
  // this object lives.
  std::vector<TOddeleni*> divisions;
  std::vector<std::unique_ptr<TOddeleni>> owned;  // the unit keeps one division at a time
  // Reads the whole file: the unit header first, then one division per turn of the loop. Nothing
  // here moves the reader, so the loop relies on NactiOddeleni_LHP to go past the records it has
  // used; otherwise Eof would not be reached.
  explicit Imported(const std::string& file) {
    TUnivStareLHP r;
    r.FileName = file;
    r.Open();
    NactiLHC_LHP(&lhc, &r);
    while (!r.Eof()) {
      // Reset on every turn. A pointer kept from the turn before could enter owned a second time,
      // and the division would then be deleted twice.
      TOddeleni* o = nullptr;
      NactiOddeleni_LHP(o, &r, nullptr);
      owned.emplace_back(o);
      divisions.push_back(o);
    }
  }
  // Both numbers are positions from 0. A division that was not read makes at() throw, which fails
  // the test instead of reading past the vector.
  TDilec* Compartment(int division, int k) { return divisions.at(size_t(division))->GetDilecAt(k); }
  TPorost* Stand(int k) { return Compartment(0, 0)->GetPorostAt(k); }
  // Looks only into the first compartment of the first division and takes the group's first
  // storey. The arguments are positions, not designations: Storey(0, 1) is in the second group of
  // the first stand.
  TEtaz* Storey(int stand, int group) { return Stand(stand)->GetPorostniSkupinaAt(group)->GetEtazAt(0); }
};

// The stand groups' designations as stored, joined by ",".
std::string Groups(TPorost* stand) {
  // The blanks inside PSK are kept, so three groups come out as " 1 , 2 , 3 ", and a change in the
  // padding would be noticed too.
  std::string out;
  for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky()) out += (out.empty() ? "" : ",") + static_cast<TPorostniSkupina*>(e)->PSK;
  return out;
}

// The tree as text: designations and the values the import sets.
std::string Dump(TElement* e, int depth = 0) {
  // Writes an element's line before its children's, each level two blanks further in. Trees are
  // compared through this text, so a value left out here is not compared at all.
  std::string out;
  auto line = [&](const std::string& text) { out += std::string(size_t(depth) * 2, ' ') + text + "\n"; };
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  // An element of another class adds no line, but its children are still visited one level deeper.
  if (auto* o = dynamic_cast<TOddeleni*>(e)) line("ODD " + std::to_string(o->ODD));
  else if (auto* d = dynamic_cast<TDilec*>(e)) line("DIL " + d->DIL);
  else if (auto* p = dynamic_cast<TPorost*>(e))
    line("POR " + p->POR + " " + p->MAJ_KOD + "/" + std::to_string(p->MAJ_DRUH) + " " + p->GetPOR_TEXT()->GetText());
  else if (auto* s = dynamic_cast<TPorostniSkupina*>(e)) line("PSK " + s->PSK + " " + std::to_string(s->GetPlocha()) + " " + s->LT);
  else if (auto* t = dynamic_cast<TEtaz*>(e))
    line("ETAZ " + t->ETAZ + " " + std::to_string(t->VEK) + " " + std::to_string(t->HS) + " TV " + std::to_string(t->TV_P) +
         t->TV_NAL + " PRO " + std::to_string(t->PRO_P) + t->PRO_NAL + " TO " + std::to_string(t->TO_P) + t->TO_NAL);
  else if (auto* r = dynamic_cast<TDrevina*>(e))
    line("DR " + trimmed(r->DR_ZKR) + " " + std::to_string(r->ZAST) + " " + std::to_string(r->DR_ZAS_HA));
  else if (auto* z = dynamic_cast<TZalesneni*>(e)) line("ZAL " + z->ZAL_DR + " " + std::to_string(z->ZAL_P) + " " + std::to_string(z->ZAL_DR_P));
  else if (auto* k = dynamic_cast<TPoskozeni*>(e)) line("POSK " + std::to_string(k->POSKOZ_D) + " " + std::to_string(k->POSKOZ_R));
  // Goes down only into child sets of the TLesniMnozina kind. Organisation levels and categories
  // are passed over, so two trees that differ only in these give the same text.
  if (auto* entity = dynamic_cast<TEntity*>(e))
    for (TElement* child : entity->Items())
      if (dynamic_cast<TLesniMnozina*>(child) && !dynamic_cast<TOrg_UrovenMN*>(child) && !dynamic_cast<TKategorie1MN*>(child))
        for (TElement* x : static_cast<TLesniMnozina*>(child)->Prvky()) out += Dump(x, depth + 1);
  return out;
}

// Gives each test a temporary directory as its home folder, with a unit list in ciselnik below it.
// Tests that need another list write it over this one before they import.
class ImportLHP : public ::testing::Test {
 protected:
  rtl::test::TempDir dir;
  // An empty unit list: its absence would be reported at every import.
  void SetUp() override {
    rtl::SetHomeFolder(dir.Path());
    rtl::ForceDirectories(dir.File("ciselnik"));
    store::test::Ovr98Fixture::Create(dir.File("ciselnik/SEZLHC00.DB"), UnitListFields(), 2);
  }
  static std::vector<db::FieldDef> UnitListFields() {
    using store::test::F;
    return {F("LHC_KOD", db::FieldType::Alpha, 6), F("A", db::FieldType::Alpha, 1), F("LHC_NAZ", db::FieldType::Alpha, 40),
            F("LHP_OD", db::FieldType::Alpha, 10), F("LHP_DO", db::FieldType::Alpha, 10)};
  }
  // The home folder is a global setting; without the reset a later test would start with this
  // test's directory.
  void TearDown() override { rtl::SetHomeFolder(""); }
  // Turns each set of fields into one record and returns the full path, ready for Imported. Calls
  // without a name all write to the same file name, so a result must be imported before the next
  // such call.
  std::string Write(const std::vector<Fields>& records, const std::string& name = "LHP0123.160") {
    std::vector<std::string> lines;
    for (const Fields& f : records) lines.push_back(Record(f));
    dir.Write(name, Lines(lines));
    return dir.File(name);
  }
};

}  // namespace

// Owner 205 opens the first stand, 101 the second, and the fourth record returns to 205. It must
// become the third group of the first stand and not open a third stand. Field 10 also carries the
// kind of owner: 205 reads as kind 2, 101 as kind 1.
TEST_F(ImportLHP, StandsFollowTheOwnersAndReturnToAnEarlierStand) {
  Imported u(Write({With(kSpecies, {{10, "205"}, {31, "  3"}, {16, "  1"}}), With(kSpecies, {{10, "205"}, {31, "  3"}, {16, "  2"}}),
                    With(kSpecies, {{10, "101"}, {31, "  0"}, {16, "  1"}}), With(kSpecies, {{10, "205"}, {31, "  3"}, {16, "  3"}})}));
  ASSERT_EQ(u.divisions.size(), 1u);
  TDilec* dilec = u.Compartment(0, 0);
  EXPECT_EQ(dilec->DIL, "A");
  ASSERT_EQ(dilec->GetPorostMN()->GetPocetPrvku(), 2);
  TPorost* a = u.Stand(0);
  TPorost* b = u.Stand(1);
  EXPECT_EQ(a->POR, "a");
  EXPECT_EQ(a->MAJ_KOD, "5300");
  EXPECT_EQ(a->MAJ_DRUH, 2);
  EXPECT_EQ(a->DRUH_UZIV_ST, 2);
  // The record's "  1" is stored as " 1 ", with the digit in the middle; the comparison counts the
  // blanks.
  EXPECT_EQ(Groups(a), " 1 , 2 , 3 ");
  EXPECT_EQ(b->POR, "b");
  EXPECT_EQ(b->MAJ_KOD, "10");
  EXPECT_EQ(b->MAJ_DRUH, 1);
  EXPECT_EQ(Groups(b), " 1 ");
  // The stand's own values and its two organisation levels and category.
  EXPECT_EQ(a->PAS_OHR, "b");
  EXPECT_EQ(a->KATEG_ST, "10");
  EXPECT_EQ(a->TER_SK_POR_ST, "2");
  EXPECT_EQ(a->DRUH_POZ, "10");
  EXPECT_EQ(a->SDR_POR, "N");
  ASSERT_EQ(a->GetOrg_UrovenMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(a->GetOrg_UrovenMN()->At(0)->ORG_UROVEN, 4);
  EXPECT_EQ(a->GetOrg_UrovenMN()->At(1)->ORG_UROVEN, 7);
  EXPECT_EQ(a->GetKategorie1MN()->Current()->KATEGORIE, "10");
  // Group and storey values.
  TPorostniSkupina* g = a->GetPorostniSkupinaAt(0);
  EXPECT_EQ(g->LT, "3K1");
  EXPECT_EQ(g->GetSLT(), "3K");
  EXPECT_DOUBLE_EQ(g->GetPlocha(), 2.5);
  EXPECT_DOUBLE_EQ(g->Vymera, 2.5);
  EXPECT_EQ(g->PRIB_VZD, 5);
  EXPECT_EQ(g->TER_TYP, "21");
  TEtaz* e = u.Storey(0, 0);
  EXPECT_EQ(e->ETAZ, " 1 ");
  EXPECT_EQ(e->HS, 1045);
  EXPECT_EQ(e->OBMYTI, 100);
  EXPECT_EQ(e->OBN_DOBA, 10);
  EXPECT_EQ(e->ZAKM, 9);
  EXPECT_EQ(e->M_Z_ZASOBY, 3);
  EXPECT_EQ(e->HOSP_TV, "V");
  TDrevina* sm = e->GetDrevinaAt(0);
  EXPECT_EQ(sm->DR_ZKR, "SM ");
  EXPECT_EQ(sm->DR_ZAS_HA, 300);  // 750 m3 on 2.50 ha
  EXPECT_EQ(sm->N_ObjemHaTV, 30);
  // The species takes 1.5 of the group's 2.5 ha, which is 60 percent.
  EXPECT_DOUBLE_EQ(sm->PLOCHA_DREVINY, 1.5);
  EXPECT_EQ(sm->GEN_KLAS, "28");
  // The unit header without a unit list.
  EXPECT_EQ(u.lhc.LHC_KOD, 123456);
  EXPECT_EQ(u.lhc.PUVOD_DAT, "LHP 160");
  // The list made in SetUp has no row for this unit, so the name is put together from the record
  // itself.
  EXPECT_EQ(u.lhc.LHC_NAZ, "Ze staré věty :123456  ABCDE");
}

// The second record changes the owner but keeps the storey's designation, so its BK still goes
// into the first stand's storey. The new stand opens only with the third record, which has both
// the new owner and the designation 2.
TEST_F(ImportLHP, AChangeOfOwnerWithinOneStoreyDesignationKeepsTheStorey) {
  Imported u(Write({kSpecies, With(kSpecies, {{10, "101"}, {31, "  0"}, {23, "BK "}}), With(kSpecies, {{10, "101"}, {31, "  0"}, {16, "  2"}})}));
  ASSERT_EQ(u.Compartment(0, 0)->GetPorostMN()->GetPocetPrvku(), 2);
  // SM of the first record and BK of the second; had the new owner split the storey, one species
  // would be left here.
  EXPECT_EQ(u.Storey(0, 0)->GetDrevinaMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(u.Stand(1)->MAJ_KOD, "10");
  EXPECT_EQ(u.Stand(1)->GetPorostniSkupinaAt(0)->PSK, " 2 ");
}

// Each case is a file whose records all describe one storey. Areas are given in hundredths, so
// 0150 is 1.5, and the storey gets the sum over its records.
TEST_F(ImportLHP, StoreyProposalsSumOverTheSpeciesRecords) {
  struct Case {
    const char* name;
    std::vector<Fields> records;
    double tv, pro, to;
    const char *tvNal, *proNal, *toNal;
    int tvPoc, proPoc;
  };
  // In the first case 1.5 + 0 + 0.5 gives 2.0 with the last record's urgency 5 and a count of 1.
  // In the second, urgency 3 turns into 1 with a count of 2 for thinning and cleaning, while the
  // final cut keeps 3. In the third there is no area, so the urgency 2 is dropped.
  const Case cases[] = {
      {"thinning 150, 0, 50: the third urgency",
       {With(kSpecies, {{42, "0150"}, {46, "2"}}), With(kSpecies, {{42, "0000"}, {46, "4"}}), With(kSpecies, {{42, "0050"}, {46, "5"}})},
       2.0, 0, 0, "5", "", "", 1, 0},
      {"urgency 3 becomes 1 with 2",
       {With(kSpecies, {{42, "0100"}, {47, "0020"}, {39, "0030"}, {46, "3"}})},
       1.0, 0.2, 0.3, "1", "1", "3", 2, 2},
      {"no thinning leaves the urgency",
       {With(kSpecies, {{46, "2"}})},
       0, 0, 0, "", "", "", 0, 0},
  };
  for (const Case& c : cases) {
    Imported u(Write(c.records));
    TEtaz* e = u.Storey(0, 0);
    EXPECT_DOUBLE_EQ(e->TV_P, c.tv) << c.name;
    EXPECT_DOUBLE_EQ(e->PRO_P, c.pro) << c.name;
    EXPECT_DOUBLE_EQ(e->TO_P, c.to) << c.name;
    EXPECT_EQ(e->TV_NAL, c.tvNal) << c.name;
    EXPECT_EQ(e->PRO_NAL, c.proNal) << c.name;
    EXPECT_EQ(e->TO_NAL, c.toNal) << c.name;
    // The reason depends on the final-cut area alone: "1" where there is one, empty where it is 0.
    EXPECT_EQ(e->TO_DUVOD, c.to ? "1" : "") << c.name;
    EXPECT_EQ(e->TV_POC, c.tvPoc) << c.name;
    EXPECT_EQ(e->PRO_POC, c.proPoc) << c.name;
  }
}

// The first record is a species on no area with two damages and two plantings; the other two form
// one bare group. The last record does not blank field 23, yet its 000 in field 18 is enough to
// keep a species row from being made.
TEST_F(ImportLHP, BareAreasAfforestationAndDamage) {
  Imported u(Write({
      With(kSpecies, {{17, "0000"}, {33, "11"}, {34, "02"}, {35, "07"}, {36, "05"}, {48, "01"}, {49, "1"}, {50, "0030"},
                      {51, "19"}, {52, "2"}, {53, "0010"}}),
      // A bare area: two records of one group, afforestation and cleaning only.
      With(kSpecies, {{16, "  2"}, {18, "000"}, {23, "   "}, {47, "0040"}, {48, "40"}, {49, "1"}, {50, "0100"}}),
      With(kSpecies, {{16, "  2"}, {18, "000"}, {47, "0010"}, {48, "57"}, {49, "1"}, {50, "0100"}}),
  }));
  TEtaz* first = u.Storey(0, 0);
  TDrevina* sm = first->GetDrevinaAt(0);
  EXPECT_EQ(sm->DR_ZAS_HA, 0);  // no area
  ASSERT_EQ(sm->GetPoskozeniMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(sm->GetPoskozeniAt(0)->POSKOZ_D, 11);
  EXPECT_EQ(sm->GetPoskozeniAt(0)->POSKOZ_ST, 11);
  // The degree is stored ten times as large as in the record: 02 becomes 20, and the second
  // damage's 05 becomes 50.
  EXPECT_EQ(sm->GetPoskozeniAt(0)->POSKOZ_R, 20);
  EXPECT_EQ(sm->GetPoskozeniAt(1)->POSKOZ_R, 50);
  ASSERT_EQ(first->GetZalesneniMN()->GetPocetPrvku(), 2);
  TZalesneni* sm1 = first->GetZalesneniAt(0);
  TZalesneni* unknown = first->GetZalesneniAt(1);
  EXPECT_EQ(sm1->ZAL_DR, "SM ");
  EXPECT_EQ(sm1->ZAL_DRUH, "1");
  // 0030 is 0.30 and the second planting's 0010 is 0.10. Of their sum, 0.40, these are the 75 and
  // 25 percent checked below.
  EXPECT_DOUBLE_EQ(sm1->ZAL_P, 0.3);
  EXPECT_EQ(sm1->ZpZadZal, 2);
  EXPECT_EQ(unknown->ZAL_DR, "   ");  // code 19 is not in the table
  // The shares from the areas.
  EXPECT_EQ(sm1->ZAL_DR_P, 75);
  EXPECT_EQ(unknown->ZAL_DR_P, 25);

  TEtaz* bare = u.Storey(0, 1);
  EXPECT_EQ(bare->GetDrevinaMN()->GetPocetPrvku(), 0);
  // One planting comes from each of the group's two records, with the old codes 40 and 57 turned
  // into DB and JS.
  ASSERT_EQ(bare->GetZalesneniMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(bare->GetZalesneniAt(0)->ZAL_DR, "DB ");
  EXPECT_EQ(bare->GetZalesneniAt(1)->ZAL_DR, "JS ");
  // The cleaning areas 0040 and 0010 of both records add up to 0.5.
  EXPECT_DOUBLE_EQ(bare->PRO_P, 0.5);
  EXPECT_EQ(bare->PRO_NAL, "2");
  EXPECT_DOUBLE_EQ(bare->TV_P, 0);
}

// A code outside the table (0, 100, -1) and a gap inside it (19) both give three blanks, not an
// empty string, so the abbreviation keeps its width.
TEST_F(ImportLHP, OldSpeciesCodes) {
  const std::pair<int, const char*> cases[] = {{1, "SM "}, {2, "SMP"}, {18, "DG "}, {50, "BK "}, {99, "SOU"},
                                               {0, "   "}, {19, "   "}, {100, "   "}, {-1, "   "}};
  for (const auto& [code, abbr] : cases) EXPECT_EQ(StaryKodDrevinyNaZkratku(code), abbr) << code;
}

// Compartment A comes back after B within the same division. Its two records give one message and
// are both dropped, then reading goes on with C. The A of division 013 is no repeat, since the
// check holds within one division.
TEST_F(ImportLHP, ARepeatedCompartmentIsReportedOnceAndSkipped) {
  // Has to be set up before Imported is made, because its constructor does the whole reading.
  Responder().Expect(rtl::mrOk, "nelze přidat stejný dílec");
  Imported u(Write({kSpecies, With(kSpecies, {{8, "B"}}), With(kSpecies, {{8, "A"}}), With(kSpecies, {{8, "A"}, {16, "  2"}}),
                    With(kSpecies, {{8, "C"}}), With(kSpecies, {{7, "013"}, {8, "A"}})}));
  EXPECT_TRUE(Responder().AllAnswered());
  ASSERT_EQ(u.divisions.size(), 2u);
  EXPECT_EQ(u.divisions[0]->GetDilecMN()->JoinPropertyValues("DIL", ","), "A,B,C");
  // Group 2 stood only in the repeated A, so a count of 1 shows that it was not added to the first
  // A.
  EXPECT_EQ(u.Compartment(0, 0)->GetPorostAt(0)->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(u.divisions[1]->ODD, 13);
  // The number loses its leading zero, but the name keeps all three digits.
  EXPECT_EQ(u.divisions[1]->GetName(), "013");
}

// " 01" and "  1" differ as text but name the same group, so the third record is the duplicate.
// Only that record is left out; group 3 after it is still read.
TEST_F(ImportLHP, ADuplicateStandGroupIsReportedAndItsRecordSkipped) {
  Responder().Expect(rtl::mrOk, "Porost: 012Aa vyskytuje se duplicitní označení porostní skupiny. 01");
  Imported u(Write({kSpecies, With(kSpecies, {{16, "  2"}}), With(kSpecies, {{16, " 01"}}), With(kSpecies, {{16, "  3"}})}));
  EXPECT_TRUE(Responder().AllAnswered());
  EXPECT_EQ(Groups(u.Stand(0)), " 1 , 2 , 3 ");
}

TEST_F(ImportLHP, DescriptionsGoIntoTheStandText) {
  dir.Write("LHP012316.tlh", TlhRecord(12, 'A', "P1") + TlhRecord(12, 'B', "P2"));
  Imported u(Write({kSpecies, With(kSpecies, {{8, "B"}})}));
  TStringList* text = u.Stand(0)->GetPOR_TEXT();
  ASSERT_EQ(text->Count(), 8);
  // A line that continues a heading starts with 22 blanks in place of the heading.
  const std::string space(22, ' ');
  const std::string expected[8] = {"Popis porostu: P1 line 2", space + "P1 line 3", space + "P1 line 4",
                                   "Zdravotní stav: P1 line 5", "Plán hosp.opatření: P1 line 6", space + "P1 line 7",
                                   "Perspektivní záměr: P1 line 8", space + "P1 line 9"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(text->Lines[size_t(i)], expected[i]) << i;
  // Compartment B gets its own record's text, not that of A.
  EXPECT_EQ(u.Compartment(0, 1)->GetPorostAt(0)->GetPOR_TEXT()->Lines[0], "Popis porostu: P2 line 2");
}

// The same six records go through the fixed text file and through the DBF file. They cover a
// change of owner and the way back, damage, planting, a bare area, a second compartment and a
// second division.
TEST_F(ImportLHP, TheDBaseVariantGivesTheSameTree) {
  const std::vector<Fields> records = {
      With(kSpecies, {{10, "205"}, {16, "  1"}, {42, "0150"}, {33, "11"}, {34, "02"}}), With(kSpecies, {{10, "205"}, {16, "  2"}}),
      With(kSpecies, {{10, "101"}, {16, "  1"}, {48, "01"}, {50, "0030"}}), With(kSpecies, {{10, "205"}, {16, "  3"}, {18, "000"}, {47, "0010"}}),
      With(kSpecies, {{8, "B"}}), With(kSpecies, {{7, "013"}, {23, "BK "}})};
  Imported text(Write(records));
  WriteDbf(dir.File("LHP0123.DBF"), records);
  Imported dbf(dir.File("LHP0123.DBF"));
  ASSERT_EQ(text.divisions.size(), 2u);
  ASSERT_EQ(dbf.divisions.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Dump(dbf.divisions[i]), Dump(text.divisions[i]));
  // Makes sure that the dumps hold real content; two trees lacking the second stand would also be
  // equal to each other.
  EXPECT_NE(Dump(text.divisions[0]).find("POR b 1300/1"), std::string::npos) << Dump(text.divisions[0]);
}

// Two rows carry the unit's code. The first has B in column A and must be passed over; the second,
// with a null there, supplies the name and both dates.
TEST_F(ImportLHP, TheHeaderComesFromTheUnitList) {
  rtl::ForceDirectories(dir.File("ciselnik"));
  const std::string list = dir.File("ciselnik/SEZLHC00.DB");
  using store::test::F;
  store::test::Ovr98Fixture::Create(list, UnitListFields(), 2,
                                    {{store::test::T("123456"), store::test::T("B"), store::test::T("Jiný"), store::test::T("1.1.1990"), store::test::T("")},
                                     {store::test::T("123456"), db::Value(), store::test::T("Horní les"), store::test::T("1.1.1995"),
                                      store::test::T("31.12.2004")}});
  Imported u(Write({kSpecies}));
  EXPECT_EQ(u.lhc.LHC_NAZ, "Horní les");
  EXPECT_EQ(u.lhc.LHP_OD, "1.1.1995");
  EXPECT_EQ(u.lhc.LHP_DO, "31.12.2004");

  // A unit list without the columns: the message, and the values from the record.
  store::test::Ovr98Fixture::Create(list, {F("LHC_KOD", db::FieldType::Alpha, 6)}, 1);
  Responder().Expect(rtl::mrOk, "Nebudou načteny položky LHP_OD,LHP_DO,LHC_NAZ z číselníku LHC");
  Imported bad(Write({kSpecies}));
  EXPECT_TRUE(Responder().AllAnswered());
  EXPECT_EQ(bad.lhc.LHC_NAZ, "Ze staré věty :123456  ABCDE");
  // The record can supply a beginning but no end, so only LHP_DO stays empty.
  EXPECT_FALSE(bad.lhc.LHP_OD.empty());
  EXPECT_TRUE(bad.lhc.LHP_DO.empty());
  // No unit list at all: the same.
  rtl::DeleteFile(list);
  Responder().Expect(rtl::mrOk, "Nebudou načteny položky");
  Imported none(Write({kSpecies}));
  EXPECT_TRUE(Responder().AllAnswered());
  // The unit's code is taken from the record and needs no list.
  EXPECT_EQ(none.lhc.LHC_KOD, 123456);
}

/*
 * Checks the lookups that work on levels, print choices and plan elements, then the deep copy of a
 * stand. The tree tests hang stands and groups under one compartment kept by the fixture, and an
 * element just added is its set's current one, so the order of the calls that build a tree
 * matters. Several lookups report through flags besides their result, and the tests read both. For
 * the deep copy, a text description of the source is taken before copying and compared with one of
 * the copy and one of the source afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PlanTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanLookups.h"
#include "forest/RegisterRows.h"
#include "framework/PropertyAccess.h"
#include "framework/Utilities.h"
#include "rtl/TestSupport.h"

TEST(PlanLookups, LevelsATableCarries) {
  struct Case {
    int32_t level, table;
    bool included;
  };
  // The relation is not a comparison of numbers: level 3 is included in 4 and 9 but not in 10, and
  // 6 in 8 but not in 9. Equal numbers count as included, as with 12 in 12. Numbers outside the
  // known levels, such as 256 or -1, give false.
  for (const Case& c : {Case{12, 12, true}, Case{12, 2, false}, Case{0, 5, true}, Case{0, 0, true},
                        Case{0, 256, false}, Case{1, 0, false}, Case{1, 2, true}, Case{1, 12, true},
                        Case{2, 2, true}, Case{2, 3, true}, Case{3, 4, true}, Case{3, 9, true},
                        Case{3, 10, false}, Case{4, 5, false}, Case{4, 6, true}, Case{5, 9, true},
                        Case{5, 10, false}, Case{6, 8, true}, Case{6, 9, false}, Case{7, 8, false},
                        Case{10, 12, false}, Case{-1, 3, false}}) {
    EXPECT_EQ(LevelIncludedIn(c.level, c.table), c.included) << c.level << " in " << c.table;
  }
  // Containment is strict where inclusion is not: 2 is included in 2 above, yet it does not
  // contain itself.
  EXPECT_FALSE(LevelContains(2, 2));
}

TEST(PlanLookups, PrintChoices) {
  // Letter case is ignored, and a text that is neither of the first two choices, the empty one
  // included, falls back to 2.
  for (auto [text, code] : {std::pair{"tisknout", 0}, std::pair{"NeTisknout", 1}, std::pair{"podle dat", 2},
                            std::pair{"", 2}, std::pair{"ano", 2}})
    EXPECT_EQ(StrToTiskVolba(text), code) << text;
  // The text is an in-out argument: code 3 has no wording and leaves it as it was, so a caller has
  // to give it a sensible value first.
  std::string text = "beze změny";
  TiskVolbaToStr(3, text);
  EXPECT_EQ(text, "beze změny");
  for (auto [code, expected] : {std::pair{0, "tisknout"}, std::pair{1, "netisknout"}, std::pair{2, "podle dat"}}) {
    TiskVolbaToStr(code, text);
    EXPECT_EQ(text, expected);
  }
}

namespace {

struct LookupTree : ::testing::Test {
  TDilec compartment;

  // Runs before every test in the same process, so the registration has to bear being repeated.
  // The compartment is already constructed by then.
  void SetUp() override { RegisterForestBaseClasses(); }
  TPorost* Stand(const char* por) {
    TPorost* stand = Add<TPorost>(compartment.GetPorostMN(), por);
    stand->SetPOR(por);
    return stand;
  }
  // The note passed as text goes to PSK_TEXT, where the take lists are looked for. SetPSK stores a
  // normalized designation, so PSK has to be compared with NormalizePsk("2") and not with "2".
  static TPorostniSkupina* Group(TPorost* stand, const char* psk, const std::string& text = "") {
    auto* group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), psk);
    group->SetPSK(psk);
    group->PSK_TEXT = text;
    return group;
  }
};

}  // namespace

TEST_F(LookupTree, TakeListsNameOtherGroups) {
  // The list runs from the keyword to the semicolon, and text on either side of it is ignored.
  // Entries are compared whole and without surrounding blanks, so " 4" is found but "34" is not,
  // though both digits are in the list.
  TPorostniSkupina* g = Group(Stand("a"), "1", "Poznámka také:: 3, 4;dál");
  bool error = false;
  for (auto [designation, named] : {std::pair{"3", true}, std::pair{" 4", true}, std::pair{"5", false},
                                    std::pair{"34", false}})
    EXPECT_EQ(TPorostniSkupina::JeVSeznamuTake(g, designation, error), named) << designation;
  EXPECT_FALSE(error);
  EXPECT_FALSE(TPorostniSkupina::JeVSeznamuTake(nullptr, "3", error));
  // The keyword is recognised in capitals, with or without its accent, and blanks around an entry
  // or before the semicolon do no harm.
  for (const char* text : {"TAKE::3;", "TAKÉ:: 7, 3 ;"}) {
    g->PSK_TEXT = text;
    EXPECT_TRUE(TPorostniSkupina::JeVSeznamuTake(g, "3", error)) << text;
  }
  // A note without the keyword is normal input: no match and no error.
  g->PSK_TEXT = "bez seznamu";
  EXPECT_FALSE(TPorostniSkupina::JeVSeznamuTake(g, "3", error));
  EXPECT_FALSE(error);

  // A blank inside the keyword: the message, and the list is still read.
  g->PSK_TEXT = "ta ké::3;";
  // The expected message has to be registered before the call that shows it, together with the
  // answer it gets.
  rtl::test::Responder().Expect(rtl::mrOk, " ,nesmí být ve slově \"také::\" mezery.");
  // A match and an error can come from the same call, so the flag must not be read as "not found".
  EXPECT_TRUE(TPorostniSkupina::JeVSeznamuTake(g, "3", error));
  EXPECT_TRUE(error);

  // A list without its semicolon.
  error = false;
  // Without the closing semicolon nothing is matched, although 3 is written there. The flag was
  // cleared first, so that the true below can only come from this call.
  g->PSK_TEXT = "take::3";
  rtl::test::Responder().Expect(rtl::mrOk, "Chyba u " + g->GetCeleOznaceni() +
                                               ". Seznam porostních skupin za \"Take::\" musí být ukončen středníkem.");
  EXPECT_FALSE(TPorostniSkupina::JeVSeznamuTake(g, "3", error));
  EXPECT_TRUE(error);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(LookupTree, TheGroupATakeListNames) {
  TPorostniSkupina* first = Group(Stand("a"), "1", "také::5;");
  Group(Stand("b"), "1", "take::6;");
  bool unique = false, error = false;
  // One group names 5, so it is returned as unique. The flag starts as false, which shows that the
  // search sets it.
  EXPECT_EQ(NajdiSkupinuDleTake(compartment.GetPorostMN(), " 5", unique, error), first);
  EXPECT_TRUE(unique);
  // With two groups naming 5 the later one is returned and the flag drops to false.
  TPorostniSkupina* last = Group(Stand("c"), "2", "take::4,5;");
  EXPECT_EQ(NajdiSkupinuDleTake(compartment.GetPorostMN(), "5", unique, error), last);
  EXPECT_FALSE(unique);
  // No match leaves the flag true, so a caller has to test the pointer before relying on
  // uniqueness.
  EXPECT_EQ(NajdiSkupinuDleTake(compartment.GetPorostMN(), "9", unique, error), nullptr);
  EXPECT_TRUE(unique);
  EXPECT_FALSE(error);
}

TEST_F(LookupTree, FirstAreaElementOfAStand) {
  TPorost* stand = Stand("a");
  EXPECT_EQ(PrvniPlosnyPrvekPorostu(stand), nullptr);
  EXPECT_EQ(PrvniPlosnyPrvekPorostu(nullptr), nullptr);
  // The kinds are added from the lowest rank to the highest, and each addition takes over the
  // result: other areas, then other land, then unstocked areas, then stand groups.
  TOstatni* other = Add<TOstatni>(stand->GetOstatniMN(), "1");
  EXPECT_EQ(PrvniPlosnyPrvekPorostu(stand), other);
  TJinyPozemek* land = Add<TJinyPozemek>(stand->GetJinyPozemekMN(), "1");
  EXPECT_EQ(PrvniPlosnyPrvekPorostu(stand), land);
  TBezlesi* unstocked = Add<TBezlesi>(stand->GetBezlesiMN(), "1");
  // A second element makes itself current, which separates "first" from "current": the lookup must
  // still return number 1 while the stand's getter gives "BZL 2".
  Add<TBezlesi>(stand->GetBezlesiMN(), "2");
  EXPECT_EQ(PrvniPlosnyPrvekPorostu(stand), unstocked);
  EXPECT_EQ(stand->GetBezlesi()->GetName(), "BZL 2");
  TPorostniSkupina* group = Group(stand, "1");
  Group(stand, "2");
  EXPECT_EQ(PrvniPlosnyPrvekPorostu(stand), group);
  EXPECT_EQ(stand->GetPorostniSkupina()->PSK, NormalizePsk("2"));
}

TEST_F(LookupTree, AStandLookedUpKeepsTheCurrentOne) {
  TPorost* b = Stand("b");
  TPorost* c = Stand("c");
  EXPECT_EQ(compartment.GetPorost(), c);
  // The lookup finds b while c is current, and c has to remain current afterwards. The same holds
  // for a failed search and, further down, for a set that has no current element at all.
  EXPECT_EQ(TDilec::NajdiPorostBezZmenyAktualniho(&compartment, "b"), b);
  EXPECT_EQ(compartment.GetPorost(), c);
  EXPECT_EQ(TDilec::NajdiPorostBezZmenyAktualniho(&compartment, "x"), nullptr);
  EXPECT_EQ(compartment.GetPorost(), c);
  compartment.GetPorostMN()->SetAktualniPrvek(nullptr);
  EXPECT_EQ(TDilec::NajdiPorostBezZmenyAktualniho(&compartment, "b"), b);
  EXPECT_EQ(compartment.GetPorost(), nullptr);
  EXPECT_EQ(TDilec::NajdiPorostBezZmenyAktualniho(nullptr, "b"), nullptr);
}

TEST_F(LookupTree, CurrentElementGetters) {
  TPorostniSkupina* group = Group(Stand("a"), "1");
  EXPECT_EQ(group->GetEtaz(), nullptr);
  TEtaz* storey = Add<TEtaz>(group->GetEtazMN(), "1");
  EXPECT_EQ(group->GetEtaz(), storey);
  // A stand group always has one parcel part.
  TCastParcely* part = group->GetCastParcely();
  ASSERT_TRUE(part);
  // Asking again returns the same part; a getter that made a new one per call would fail here.
  EXPECT_EQ(group->GetCastParcely(), part);
}

// ---------------------------------------------------------------- deep copies

namespace {

// Stored published values of the element and the live parts below it, as
// lines; parcel parts, owner numbers, descriptors and removed rows left out.
void DescribeCopyable(TElement* e, const std::string& indent, std::vector<std::string>& out) {
  out.push_back(indent + e->ClassName() + " " + e->GetName());
  for (const TPropInfo& p : e->ClassType().Props) {
    // Only values that are both readable and writable and count as stored for this element are
    // compared. Properties of class kind are skipped here, since elements below are visited
    // through Items.
    if (!p.Readable() || !p.Writable() || !p.IsStoredFor(*e) || p.Kind == rtl::tkClass) continue;
    if (p.Name == "RId" || p.Name == "Vazba" || p.Name == "Puvodni_oznaceni") continue;
    if (p.Name.rfind("CISLO_TEL", 0) == 0) continue;  // the owner numbers stay behind
    // A set of the copy has its last added element current.
    if (p.Name == "JmenoAktualnihoPrvku" || p.Name == "JmenoStarehoPrvku") continue;
    out.push_back(indent + "  " + p.Name + "=" + GetPropValueText(e, &p));
  }
  auto* entity = dynamic_cast<TEntity*>(e);
  if (!entity) return;
  // Removed sets still stand among the items, so they are collected here and skipped by pointer
  // below.
  std::vector<TLesniMnozina*> removed;
  if (auto* plan = dynamic_cast<TLesniPrvek*>(e)) removed = plan->SmazaneMnoziny();
  // Sets by class (the copy may make them in another order), empty ones left out.
  std::vector<TElement*> children;
  for (TElement* child : entity->Items()) {
    if (!child || child->Is<TCastParcelyMN>() || child->Is<TNasobny_VlastnikMN>() || child->Is<TVlastnostiMN>())
      continue;
    if (std::find(removed.begin(), removed.end(), child) != removed.end()) continue;
    if (auto* set = dynamic_cast<TLesniMnozina*>(child); set && set->Prvky().empty()) continue;
    children.push_back(child);
  }
  // Sorting is limited to plan elements, whose children are sets. Rows inside a set keep their
  // order, so a copy that shuffled them would be noticed.
  if (e->Is<TLesniPrvek>())
    std::stable_sort(children.begin(), children.end(),
                     [](TElement* a, TElement* b) { return a->ClassName() < b->ClassName(); });
  for (TElement* child : children) DescribeCopyable(child, indent + "  ", out);
}

// Every plan element below (and with) e: new, with nothing left out of the copy.
void ExpectNewAndBare(TElement* e) {
  // The traces pile up through the recursion, so a failure deep in the tree prints the names of
  // all elements above it.
  SCOPED_TRACE(e->GetName());
  auto* fe = dynamic_cast<TObecnyLesniPrvek*>(e);
  // Sets and property holders are exempt from the checks for new numbers; the remaining plan
  // elements must have lost the source's RId and Vazba.
  if (fe && !e->Is<TLesniMnozina>() && !e->Is<TVlastnostiMN>() && !e->Is<TVlastnosti>()) {
    EXPECT_EQ(fe->RId, -1);
    EXPECT_EQ(fe->Vazba, -1);
    EXPECT_TRUE(fe->GetBylNoveVytvoren());
  }
  EXPECT_FALSE(e->Is<TCastParcelyMN>());
  // A set of owner numbers may exist in the copy but must be empty, whereas the set of parcel
  // parts must not exist at all.
  if (auto* numbers = dynamic_cast<TNasobny_VlastnikMN*>(e)) {
    EXPECT_EQ(numbers->GetPocetPrvku(), 0);
  }
  if (auto* plan = dynamic_cast<TLesniPrvek*>(e)) {
    EXPECT_TRUE(plan->SmazaneMnoziny().empty());
  }
  if (auto* entity = dynamic_cast<TEntity*>(e))
    for (TElement* child : entity->Items()) ExpectNewAndBare(child);
}

}  // namespace

TEST_F(LookupTree, ADeepCopyOfAStandIsNewAndLeavesOutWhatItMustNot) {
  TPorost* stand = Stand("a");
  // The source gets RId, Vazba, owner numbers and parcel data on purpose: without them, their
  // absence from the copy would prove nothing.
  stand->RId = 40;
  // One text carries two codes, and the copy is later expected to hold two elements in each of
  // these sets.
  stand->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu("53/12");
  stand->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("32a/10");
  for (const char* psk : {"1", "2"}) {
    TPorostniSkupina* group = Group(stand, psk, "skupina " + std::string(psk));
    group->RId = 41;
    group->Vazba = 3;
    group->Plocha = 2.5;
    group->SetCISLO_TEL_Lom("12/34");
    group->GetCastParcely()->PAR_CIS = "155";
    for (const char* etaz : {"1", "2"}) {
      auto* storey = Add<TEtaz>(group->GetEtazMN(), etaz);
      storey->SetPropValue("ETAZ", etaz);
      storey->RId = 42;
      storey->VEK = 40;
      storey->EnsureVlastnosti();
      storey->SetUklBarva("VEK", clAqua);
      for (const char* dr : {"SM", "BK", "JD"}) {
        auto* species = Add<TDrevina>(storey->GetDrevinaMN(), dr);
        species->SetPropValue("DR_ZKR", dr);
        species->SetPropValue("ZAST", "30");
        species->RId = 43;
        Add<TPoskozeni>(species->GetPoskozeniMN(), "1")->RId = 44;
      }
      // A removed species row of a stored storey, and a register row.
      storey->Puvodni_oznaceni.clear();
      // Index 2 is JD, the last of three species, so two are left for the copy.
      storey->DeleteDrevina(storey->GetDrevinaAt(2));
      // Makes sure the row was kept as a removed one; otherwise leaving it out of the copy would
      // not be tested.
      ASSERT_TRUE(storey->GetMaSmazany());
      storey->GetRadekLHEvidenceMN()->SetNovyPrvek("1");
      Add<TZalesneni>(storey->GetZalesneniMN(), "BK")->SetPropValue("ZAL_DR", "BK");
    }
  }
  TBezlesi* unstocked = Add<TBezlesi>(stand->GetBezlesiMN(), "1");
  unstocked->SetBZL(1);
  unstocked->GetCastParcely();
  Add<TJinyPozemek>(stand->GetJinyPozemekMN(), "1")->SetJP(1);
  Add<TOstatni>(stand->GetOstatniMN(), "1")->SetOP(1);

  std::vector<std::string> before;
  DescribeCopyable(stand, "", before);
  // CopyDeep hands back a raw pointer that the caller owns.
  std::unique_ptr<TPorost> copy(TPorost::CopyDeep(stand));
  ASSERT_TRUE(copy);
  std::vector<std::string> after;
  DescribeCopyable(copy.get(), "", after);
  // Sizes must agree before the loop indexes both lists; comparing line by line then shows where
  // they differ.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  ExpectNewAndBare(copy.get());

  // Colours come along; the copies' register rows are their own (none).
  TEtaz* storeyCopy = copy->GetPorostniSkupinaAt(1)->GetEtazAt(1);
  ASSERT_TRUE(storeyCopy);
  EXPECT_EQ(storeyCopy->GetUklBarva("VEK"), clAqua);
  EXPECT_EQ(storeyCopy->GetRadekLHEvidenceMN()->GetPocetPrvku(), 0);
  EXPECT_EQ(storeyCopy->GetDrevinaMN()->GetPocetPrvku(), 2);
  // The last added is current in every set of the copy.
  EXPECT_EQ(copy->GetPorostniSkupina(), copy->GetPorostniSkupinaAt(1));
  EXPECT_EQ(storeyCopy->GetDrevina(), storeyCopy->GetDrevinaAt(1));
  EXPECT_EQ(copy->GetZvlStMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(copy->GetKategorie1MN()->GetPocetPrvku(), 2);
  EXPECT_EQ(copy->GetPorostniSkupinaAt(0)->GetCISLO_TEL_Lom(), "");

  // The copied stand is unchanged.
  std::vector<std::string> again;
  DescribeCopyable(stand, "", again);
  // Copying must only read its source, so the description taken before is compared again.
  EXPECT_EQ(again, before);
  EXPECT_EQ(stand->RId, 40);
  EXPECT_EQ(TPorost::CopyDeep(nullptr), nullptr);
}

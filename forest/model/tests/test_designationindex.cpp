// A forest set finds its children through its index exactly as a walk over
// them finds them: random runs of every change a set meets (new elements,
// elements of one designation twice, renames, a group's PSK set or written,
// removals, inserts, sorts, elements shared with another set, children that
// cannot tell the set of a new name) with every answer compared to the walk.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"

namespace designation_index_test {

// The walks the sets made before they kept an index.
TElement* FirstNamed(TLesniMnozina& set, const std::string& designation) {
  const std::string want = rtl::AnsiUpperCase(set.PredponaName + " " + designation);
  for (TElement* e : set.Items())
    if (e && rtl::AnsiUpperCase(e->GetName()) == want) return e;
  return nullptr;
}
std::string Value(TElement* e) { return rtl::AnsiUpperCase(rtl::Trim(e->GetPropValue("PSK"))); }
TElement* ByValue(TLesniMnozina& set, const std::string& value) {
  const std::string want = rtl::AnsiUpperCase(rtl::Trim(value));
  if (TElement* a = set.GetAktualniPrvek(); a && set.CurrentIsMember() && Value(a) == want) return a;
  TElement* found = nullptr;
  for (TElement* e : set.Prvky())
    if (Value(e) == want) found = e;
  return found;
}
int32_t CountOfValue(TLesniMnozina& set, const std::string& value) {
  int32_t n = 0;
  for (TElement* e : set.Prvky()) n += Value(e) == rtl::AnsiUpperCase(rtl::Trim(value));
  return n;
}

// Designations that meet each other without regard to case and blanks,
// Czech letters among them, and numbered ones that make the sets grow.
const std::vector<std::string> kPool = {"1a", "1A", " 1a", "1a ", "2", "2b", "3", "a/b", "č1", "Č1", "x y", ""};

struct Run {
  std::mt19937 random;
  TPorostniSkupinaMN groups, other;
  int numbered = 0;
  int refusals = 0;
  std::vector<TElement*> unlinked;  // children that tell no set of a new name

  explicit Run(unsigned seed) : random(seed) {}
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  std::string Designation() {
    if (Pick(3) == 0) return "g" + std::to_string(Pick(numbered + 1));
    return kPool[Pick(static_cast<int>(kPool.size()))];
  }
  TPorostniSkupina* Member(TPorostniSkupinaMN& set) {
    std::vector<TElement*> all = set.Prvky();
    return all.empty() ? nullptr : static_cast<TPorostniSkupina*>(all[Pick(static_cast<int>(all.size()))]);
  }
  TPorostniSkupina* NewGroup(const std::string& designation) {
    auto* g = new TPorostniSkupina;
    g->SetName(groups.PredponaName + " " + designation);
    return g;
  }

  void Step() {
    TPorostniSkupina* g = Member(groups);
    switch (Pick(14)) {
      case 0:
      case 1: groups.SetNovyPrvek(Designation()); break;
      case 2: groups.SetNovyPrvekVzdy(groups.PredponaName + " " + Designation()); break;
      case 3:
        // Past the size from which a set keeps its index, and back.
        if (groups.GetCount() < 120)
          for (int i = 0; i < 40; ++i) groups.SetNovyPrvek("g" + std::to_string(++numbered));
        else
          for (int i = 0; i < 40 && Member(groups); ++i) groups.FreeElement(Member(groups));
        break;
      case 4:
        if (g) {
          const std::string psk = NormalizePsk(Designation());
          if (psk != g->PSK.str() && ByValue(groups, psk)) ++refusals;  // the group keeps its PSK
          g->SetPSK(psk);
        }
        break;
      case 5:
        if (g) g->PSK = Designation();
        break;
      case 6:
        if (g) g->SetName(groups.PredponaName + " " + Designation());
        break;
      case 7:
        if (g) groups.FreeElement(g);
        break;
      case 8: groups.InsertElement(Pick(groups.GetCount() + 1), NewGroup(Designation())); break;
      case 9: groups.SortByProperty("PSK", Pick(2) == 0); break;
      case 10: groups.SetAktualniPrvek(Pick(4) == 0 ? nullptr : g); break;
      case 11:
        if (g) other.TEntity::SetNextElement(g);  // held by both sets
        break;
      case 12:
        if (Pick(4) == 0 && unlinked.empty()) {
          // A child without owner links: its renames reach no set.
          auto* plain = new TNameElement;
          plain->SetName(groups.PredponaName + " " + Designation());
          groups.TEntity::SetNextElement(plain);
          unlinked.push_back(plain);
        } else if (!unlinked.empty()) {
          unlinked.back()->SetName(groups.PredponaName + " " + Designation());
          if (Pick(2) == 0) {
            groups.SetElementToRemove(unlinked.back());
            delete unlinked.back();
            unlinked.pop_back();
          }
        }
        break;
      case 13:
        if (Pick(10) == 0) {
          for (TElement* e : unlinked) {
            groups.SetElementToRemove(e);
            delete e;
          }
          unlinked.clear();
          groups.VymazVse();
        }
        break;
    }
  }

  void Check(TPorostniSkupinaMN& set) {
    TElement* current = set.GetAktualniPrvek();
    std::vector<std::string> asked;
    for (int i = 0; i < 6; ++i) asked.push_back(Designation());
    for (const std::string& d : asked) {
      SCOPED_TRACE("\"" + d + "\" of " + std::to_string(set.GetCount()));
      set.TLesniMnozina::SetJmenoAktualnihoPrvku(d);
      ASSERT_EQ(set.GetAktualniPrvek(), FirstNamed(set, d));
      set.SetAktualniPrvek(current);
      ASSERT_EQ(set.PrvekPodleHodnotyProperty("PSK", d), ByValue(set, d));
      ASSERT_EQ(set.PocetPrvkuPodleHodnotyProperty("PSK", d), CountOfValue(set, d));
    }
  }
};

}  // namespace designation_index_test

TEST(DesignationIndex, ASetFindsWhatAWalkOverItsChildrenFinds) {
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    designation_index_test::Run run(seed);
    TRefusedRows load;  // the groups' refused designations, told together
    for (int step = 0; step < 250; ++step) {
      run.Step();
      run.Check(run.groups);
      run.Check(run.other);
      if (::testing::Test::HasFatalFailure()) break;
    }
    for (TElement* e : run.unlinked) {
      run.groups.SetElementToRemove(e);
      delete e;
    }
    if (run.refusals > 0) rtl::test::Responder().Expect(rtl::mrOk, "už existuje. Stávající skupina nebude přejmenována.");
  }
}

// The stand group's designation check asks the set's index: a PSK that
// another group of many has (case and blanks aside) is refused, the group
// keeping its designation and name; its own PSK again is no refusal.
TEST(DesignationIndex, AGroupOfManyKeepsItsDesignationWhenAnotherHasIt) {
  TPorostniSkupinaMN groups;
  for (int i = 0; i < 100; ++i) {
    groups.SetNovyPrvek(std::to_string(i) + "a");
    static_cast<TPorostniSkupina*>(groups.GetAktualniPrvek())->SetPSK(std::to_string(i) + "a");
  }
  auto* last = static_cast<TPorostniSkupina*>(groups.GetAktualniPrvek());
  const std::string name = last->GetName();
  rtl::test::Responder().Expect(rtl::mrOk, "Porostní skupina \"" + NormalizePsk("7A") + "\" už existuje.");
  last->SetPSK("7A");
  EXPECT_EQ(last->PSK.str(), NormalizePsk("99a"));
  EXPECT_EQ(last->GetName(), name);
  last->SetPSK("99a");
  last->SetPSK("100b");
  EXPECT_EQ(groups.PrvekPodleHodnotyProperty("PSK", NormalizePsk("100b")), last);
  groups.SetAktualniPrvek(nullptr);
  groups.TLesniMnozina::SetJmenoAktualnihoPrvku(NormalizePsk("100b"));
  EXPECT_EQ(groups.GetAktualniPrvek(), last);
  EXPECT_EQ(groups.PrvekPodleHodnotyProperty("PSK", NormalizePsk("99a")), nullptr);
}

// The storey listings: multi-storey stands by age degree, stock method,
// clearings, categories, mean stem volume, the felling listings, the planned
// cleanings and thinnings, the task listings and the felled volumes by
// species, over small divisions built for each case, as their sets hold
// them and as their tables read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Text.h"
#include "statistics/KubikyTezbyDleDrevinMN.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/ProbirkyVEtazichMN.h"
#include "statistics/SeznEtazi.h"
#include "statistics/TezbyMN.h"
#include "statistics/UkolyMN.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
using S = TSummarySlot;

namespace {

// Adds an element and fetches it back as the set's current one, so nothing may move the current
// element between the two calls. The cast is unchecked: E has to be the element class that the set
// creates.
template <class E, class Set>
E* Child(Set* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// A division built for one case: compartment "1", stands and groups as the
// case adds them.
struct TDivisionBuilder {
  // The builder never deletes the division. Whoever receives the pointer takes it over: the unit
  // when a build function returns it, or the division list that the volume probe is put into.
  TOddeleni* odd;
  explicit TDivisionBuilder(int number) : odd(new TOddeleni) {
    odd->ODD = number;
    odd->SetName(std::to_string(number));
  }
  // Only the current compartment is compared with dil, so stands of one compartment must be added
  // one after another. Asking for "1", "2" and then "1" again would make a second compartment "1".
  TPorost* Stand(const std::string& por, const std::string& dil = "1") {
    TDilec* d = odd->GetDilecMN()->GetDilec();
    if (!d || d->DIL != dil) {
      d = Child<TDilec>(odd->GetDilecMN(), dil);
      d->DIL = dil;
    }
    auto* s = Child<TPorost>(d->GetPorostMN(), por);
    s->POR = por;
    return s;
  }
  static TPorostniSkupina* Group(TPorost* por, const std::string& psk, double area) {
    auto* g = Child<TPorostniSkupina>(por->GetPorostniSkupinaMN(), psk);
    g->PSK = psk;
    g->Plocha = area;
    g->LT = "3K9";
    return g;
  }
  // Gives a storey values that a case can then override: full shares of 1, stocking 10, rotation
  // 100 and regeneration period 20. A case sets only the fields its listing depends on.
  static TEtaz* Storey(TPorostniSkupina* psk, const std::string& etaz, int vek, int hs = 245) {
    // Named by their position: "1v" and "1V" are two storeys.
    auto* e = Child<TEtaz>(psk->GetEtazMN(), "E" + std::to_string(psk->GetEtazMN()->GetCount()));
    e->ETAZ = etaz;
    e->VEK = vek;
    e->ETAZ_PP = 1;
    e->ETAZ_PS = 1;
    e->HS = hs;
    e->ZAKM = 10;
    e->OBMYTI = 100;
    e->OBN_DOBA = 20;
    return e;
  }
  // The count goes into the designation so that a species can occur several times in a storey: two
  // spruces become "SM0" and "SM1", while DR_ZKR stays "SM" for both.
  static TDrevina* Species(TEtaz* et, const std::string& zkr, int zast = 100) {
    auto* d = Child<TDrevina>(et->GetDrevinaMN(), zkr + std::to_string(et->GetDrevinaMN()->GetCount()));
    d->DR_ZKR = zkr;
    d->ZAST = zast;
    return d;
  }
};

// A unit over the divisions the builder makes for the given numbers.
struct ListingUnit : StatisticsUnit {
  // By default the unit has one division numbered 5, which is where the 5 or "0005" in the
  // expected names and keys comes from.
  ListingUnit(std::function<TOddeleni*(int)> build, std::vector<int> divisions = {5})
      : StatisticsUnit(std::move(divisions), std::move(build)) {}
  // The main window's computation of only these sets.
  void Compute(std::initializer_list<TSummarySlot> slots) {
    // The order matters: old sets go first so that flags of an earlier run do not linger, the
    // wanted sets are flagged next, and only then are the divisions loaded and the tables
    // computed. Freeing after flagging would lose the flags.
    FreeSummarySets(*unit);
    for (TSummarySlot slot : slots) GetSummarySet(*unit, slot)->ProvadetVypocet = true;
    LoadAllDivisions(*unit);
    ComputeSummaryTables(*unit);
  }
  // Gives the rows in the order the set holds them, which can differ from the key order of the
  // table. In the category listing the set starts with "32a/10a", the table with an empty KTG. R
  // must fit the row class of the slot.
  template <class R>
  std::vector<R*> Rows(TSummarySlot slot) {
    return ElementsOf<R>(GetSummarySet(*unit, slot));
  }
};

// The storey codes of a set's rows, in order.
std::vector<std::string> Storeys(const std::vector<TSeznEtazi*>& rows) {
  // A code is group and storey only, such as "2/1". Compartment and stand are left out, so storeys
  // of two stands can give the same code.
  std::vector<std::string> out;
  for (TSeznEtazi* r : rows) out.push_back(r->NPSK + "/" + r->NEtaz);
  return out;
}

using Codes = std::vector<std::string>;

}  // namespace

// The ages sit on the edges of the degrees: 10 falls in degree 1, 11 in degree 2, 21 in degree 3
// and 40 in degree 4, while 0 and 41 fall in none of the four. Each storey is placed by its own
// age, so the two storeys of group 2 end up in different listings.
TEST(StoreyListings, MultiStoreyStandsByAgeDegree) {
  ListingUnit u([](int n) {
    TDivisionBuilder b(n);
    TPorost* a = b.Stand("a");
    b.Storey(b.Group(a, "1", 1.0), "1", 10);  // a single storey: in no listing
    TPorostniSkupina* two = b.Group(a, "2", 2.5);
    two->StareOzn = "12a3";
    b.Storey(two, "1", 10)->ETAZ_PS = 0.7;
    b.Storey(two, "2", 11);
    TPorostniSkupina* other = b.Group(a, "3", 1.0);
    b.Storey(other, "1", 0);
    b.Storey(other, "2", 41);
    TPorostniSkupina* older = b.Group(a, "4", 1.0);
    b.Storey(older, "1", 21);
    b.Storey(older, "2", 40);
    return b.odd;
  });
  u.Compute({S::ViceEtazStup1a, S::ViceEtazStup2a, S::ViceEtazStup3a, S::ViceEtazStup4a});
  EXPECT_EQ(Storeys(u.Rows<TSeznEtazi>(S::ViceEtazStup1a)), Codes({"2/1"}));
  EXPECT_EQ(Storeys(u.Rows<TSeznEtazi>(S::ViceEtazStup2a)), Codes({"2/2"}));
  EXPECT_EQ(Storeys(u.Rows<TSeznEtazi>(S::ViceEtazStup3a)), Codes({"4/1"}));
  EXPECT_EQ(Storeys(u.Rows<TSeznEtazi>(S::ViceEtazStup4a)), Codes({"4/2"}));
  auto* row = u.Rows<TViceEtazStup1>(S::ViceEtazStup1a)[0];
  // After the dashes the name strings together division 5, compartment 1, stand a, group 2 and
  // storey 1.
  EXPECT_EQ(row->GetName(), "VicEtSt1 --51a21");
  EXPECT_EQ(row->NOdd, 5);
  EXPECT_EQ(row->NStareOzn, "12a3");

  TSummaryTableContents t = ReadSummaryTable(u.Table("VicEtSt1a.db"));
  const char* names[] = {"ODD", "DIL", "POR", "PSK", "ETAZ", "ID", "PSK_P", "ETAZ_PS", "STARE_OZN"};
  ASSERT_EQ(t.Fields.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(t.Fields[i].name, names[i]);
  EXPECT_EQ(t.Fields[8].size, 12);
  // The key is the first six fields, ODD to ID; the area, the share and the old designation lie
  // outside it.
  EXPECT_EQ(t.KeyFields, 6);
  ASSERT_EQ(t.Rows.size(), 1u);
  EXPECT_EQ(t.Number(0, "ID"), 0);
  EXPECT_NEAR(t.Number(0, "PSK_P"), 2.5, 1e-9);
  EXPECT_NEAR(t.Number(0, "ETAZ_PS"), 0.7, 1e-9);
  EXPECT_EQ(t.Text(0, "STARE_OZN"), "12a3");
  EXPECT_EQ(ReadSummaryTable(u.Table("VicEtSt4a.db")).Rows.size(), 1u);
  // All four write under the one label.
  EXPECT_EQ(std::count(u.box.Lines.begin(), u.box.Lines.end(), "Tvořím VicEtSt1.db "), 4);
  EXPECT_TRUE(u.box.Has("Indexuju VicEtSt1.db "));
}

TEST(StoreyListings, StockMethodClearingsAndCategories) {
  ListingUnit u([](int n) {
    TDivisionBuilder b(n);
    TPorost* a = b.Stand("a");
    // The combined text is kept as one category: the rows below carry "32a/10a" whole, and the
    // storey is not listed once for each part.
    a->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("32a/10a");
    TPorostniSkupina* g = b.Group(a, "1", 3.0);
    // Of the methods 0, 4 and 1 given to the three storeys, only 1 brings a storey into the
    // listing.
    b.Storey(g, "1", 50)->M_Z_ZASOBY = 0;
    b.Storey(g, "2", 50)->M_Z_ZASOBY = 4;
    b.Storey(g, "3", 50)->M_Z_ZASOBY = 1;
    TPorost* c = b.Stand("c");  // no categories
    TPorostniSkupina* h = b.Group(c, "1", 1.0);
    // A clearing needs three things at once: no species, age 0 and a lower-case index letter. "1v"
    // and "4z" meet them; "2v" fails by its species, "3x" by its age and "1V" by its capital.
    b.Storey(h, "1v", 0)->ETAZ_PP = 0.4;  // a clearing
    b.Species(b.Storey(h, "2v", 0), "SM");  // stocked
    b.Storey(h, "3x", 5);  // aged
    b.Storey(h, "1V", 0);  // upper-case index
    b.Storey(h, "4z", 0)->HS = 1;
    return b.odd;
  });
  u.Compute({S::ZpusobZjZasob, S::Holiny_vxyz, S::EtazeDleKtgHS});
  auto methods = u.Rows<TZpusobZjZasob>(S::ZpusobZjZasob);
  ASSERT_EQ(methods.size(), 1u);
  EXPECT_EQ(methods[0]->NEtaz, "3");
  EXPECT_EQ(methods[0]->NM_Z_ZASOBY, 1);
  EXPECT_NEAR(methods[0]->NPSK_P, 3.0, 1e-9);
  // The key puts method 1 as "01" and division 5 as "0005", then compartment, stand, group and
  // storey. The zero padding lets text order follow number order.
  EXPECT_EQ(methods[0]->GetM_Z_ZASOBYOddDilPorPSK(), "010005" "1a13");

  auto clearings = u.Rows<TSeznEtazi>(S::Holiny_vxyz);
  EXPECT_EQ(Storeys(clearings), Codes({"1/1v", "1/4z"}));
  EXPECT_NEAR(clearings[0]->NEtaz_PP1, 0.4, 1e-9);
  // The clearing row takes the storey's share of 0.4 but leaves the group area at 0, although the
  // group has 1 ha.
  EXPECT_EQ(clearings[0]->NPSK_P, 0);
  TSummaryTableContents hol = ReadSummaryTable(u.Table("Hol_vxyz.db"));
  ASSERT_EQ(hol.Fields.size(), 6u);
  EXPECT_EQ(hol.Fields[5].name, "ETAZ_PP");
  EXPECT_EQ(hol.KeyFields, 5);

  auto ktg = u.Rows<TEtazeDleKtgHS>(S::EtazeDleKtgHS);
  // Three storeys of stand a and five of stand c, with no condition on age, species or stocking.
  ASSERT_EQ(ktg.size(), 8u);  // every storey
  EXPECT_EQ(ktg[0]->NKtg, "32a/10a");
  EXPECT_EQ(ktg[0]->NHS, 245);
  EXPECT_EQ(ktg[0]->GetNhsNktg(), "32a/10a 2450005" "1a11");
  EXPECT_EQ(ktg[3]->NKtg, "");
  // Row 3 is the first storey of stand c. With no category the key begins with blanks, which sort
  // before any digit, so such stands come ahead of the others.
  EXPECT_EQ(ktg[3]->GetNhsNktg(), "    2450005" "1c11v");
  TSummaryTableContents t = ReadSummaryTable(u.Table("EtKtgHS.db"));
  ASSERT_EQ(t.Rows.size(), 8u);
  EXPECT_EQ(t.KeyFields, 7);
  // In key order: the stand without categories first, management set 1 first.
  EXPECT_EQ(t.Text(0, "KTG"), "");
  // Storey "4z" was given management set 1. HS is a number in the key, so 1 sorts before 245
  // within the empty category.
  EXPECT_EQ(t.Number(0, "HS"), 1);
  EXPECT_EQ(t.Text(7, "KTG"), "32a/10a");
}

TEST(StoreyListings, SpeciesByMeanStemVolume) {
  // The smallest and a larger tree of the volume equations: a species row is
  // listed when its mean stem volume is above 0.05.
  ListingUnit u([](int n) {
    TDivisionBuilder b(n);
    TEtaz* et = b.Storey(b.Group(b.Stand("a"), "1", 1.0), "1", 60);
    // Makes 17 sizes, from 8 to 40 in steps of 2, with diameter and height set to the same number.
    // How many pass depends on the volume equations, so the test checks each listed row and not a
    // fixed count.
    for (int d = 8; d <= 40; d += 2) {
      TDrevina* dr = b.Species(et, "SM", 5);
      dr->TLOUSTKA = d;
      dr->VYSKA = d;
    }
    return b.odd;
  });
  u.Compute({S::SeznDrevinHmotn});
  auto rows = u.Rows<TSeznDrevinHmotn>(S::SeznDrevinHmotn);
  ASSERT_FALSE(rows.empty());
  for (TSeznDrevinHmotn* r : rows) EXPECT_GT(r->NHmotnatost, 0.05);
  EXPECT_EQ(rows[0]->NDR_ZKR, "SM");
  EXPECT_EQ(rows[0]->NZAST, 5);
  EXPECT_EQ(rows[0]->GetName(), "DrevHmotn --51a11SM");
  TSummaryTableContents t = ReadSummaryTable(u.Table("DrevHmot.db"));
  ASSERT_EQ(t.Rows.size(), rows.size());
  // ID counts the listed rows, not the species of the storey: sizes that are left out make no gap
  // in the numbering.
  for (size_t i = 0; i < t.Rows.size(); ++i) EXPECT_EQ(t.Number(i, "ID"), static_cast<double>(i));
  EXPECT_NEAR(t.Number(0, "Hmotnat"), rows[0]->NHmotnatost, 1e-9);
}

// Works in two passes: a probe division finds one size at exactly 0.05 and one at the smallest
// volume above it, then a real division with just these two species is listed. Only the second may
// appear, which fixes the limit as "above" and not "from".
TEST(StoreyListings, MeanStemVolumeBoundary) {
  // The volume equations give volumes in hundredths: sizes giving exactly
  // 0.05 and the next volume above it are looked up on a division held by
  // the unit, then listed.
  std::pair<int, int> at005{0, 0}, above{0, 0};
  // Starts higher than any volume expected here, so the first one above 0.05 replaces it and later
  // ones only if they are smaller.
  double aboveVolume = 1e9;
  // Captures by reference because the sizes are still {0, 0} at this point. The test relies on the
  // function running only in Compute, after the probe has filled them in.
  ListingUnit u([&](int n) {
    TDivisionBuilder b(n);
    TEtaz* et = b.Storey(b.Group(b.Stand("a"), "1", 1.0), "1", 60);
    for (auto [d, h] : {at005, above}) {
      TDrevina* dr = b.Species(et, "SM", 50);
      dr->TLOUSTKA = d;
      dr->VYSKA = h;
    }
    return b.odd;
  });
  {
    TDivisionBuilder probe(9);
    TEtaz* et = probe.Storey(probe.Group(probe.Stand("a"), "1", 1.0), "1", 60);
    // Tries 17 x 17 = 289 pairs of diameter and height, each as a species row of its own.
    for (int d = 4; d <= 20; ++d)
      for (int h = 4; h <= 20; ++h) {
        TDrevina* dr = probe.Species(et, "SM", 1);
        dr->TLOUSTKA = d;
        dr->VYSKA = h;
      }
    TOddeleniMN* divisions = u.unit->GetLHC()->GetOddeleniMN();
    // The probe has to hang in the unit's own list before GetHMOT is asked for a volume.
    divisions->SetNextElement(probe.odd);
    for (TDrevina* dr : ElementsOf<TDrevina>(et->GetDrevinaMN())) {
      const double v = dr->GetHMOT();
      // An exact comparison, with no tolerance: a volume even slightly over 0.05 belongs to the
      // next branch, because the listing draws the same sharp line.
      if (v == 0.05) at005 = {dr->TLOUSTKA, dr->VYSKA};
      if (v > 0.05 && v < aboveVolume) {
        aboveVolume = v;
        above = {dr->TLOUSTKA, dr->VYSKA};
      }
    }
    // The probe must be gone before Compute, or its species could be listed too. Its species
    // pointers end here, which is why the sizes were copied as plain numbers.
    divisions->FreeElement(probe.odd);
  }
  // Without a size on the limit the final count of one row would prove nothing about it, so the
  // test stops here.
  ASSERT_NE(at005.first, 0) << "no size gives a volume of 0.05";
  ASSERT_NE(above.first, 0);
  u.Compute({S::SeznDrevinHmotn});
  auto rows = u.Rows<TSeznDrevinHmotn>(S::SeznDrevinHmotn);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows[0]->NHmotnatost, aboveVolume);
}

// The first case is listed and each other case changes one value of it: stocking 7 for 6, age 20
// for 21, felled area 0 for 0.5. A failure therefore points to a single condition.
TEST(FellingListings, LowStocking) {
  struct Case {
    int zakm, vek;
    double to_p;
    bool listed;
  } cases[] = {{6, 21, 0.5, true}, {7, 21, 0.5, false}, {6, 20, 0.5, false}, {6, 21, 0.0, false}};
  ListingUnit u([&](int n) {
    TDivisionBuilder b(n);
    TPorostniSkupina* g = b.Group(b.Stand("a"), "1", 2.0);
    int i = 0;
    for (const Case& c : cases) {
      ++i;
      // The management set is 300 plus the case number, so the 301 read back below identifies the
      // first case.
      TEtaz* et = b.Storey(g, std::to_string(i), c.vek, 300 + i);
      et->ZAKM = c.zakm;
      et->TO_P = c.to_p;
      // The felled volume sits on the spruce and the total stock on the beech, so the 40 and 120
      // expected below show that the row adds up the species of the storey.
      b.Species(et, "SM")->DR_TO = 40;
      b.Species(et, "BK")->DR_ZAS_CEL = 120;
    }
    return b.odd;
  });
  u.Compute({S::MytEtZakm6});
  auto rows = u.Rows<TMytEtZakm6>(S::MytEtZakm6);
  // Storeys takes pointers to the base row class, so the vector is rebuilt from iterators to
  // convert each pointer.
  ASSERT_EQ(Storeys({rows.begin(), rows.end()}), Codes({"1/1"}));
  EXPECT_EQ(rows[0]->NHS, 301);
  EXPECT_EQ(rows[0]->NZAKM, 6);
  EXPECT_EQ(rows[0]->NObjemTezby, 40);
  EXPECT_EQ(rows[0]->NZas_Celk, 120);
  EXPECT_NEAR(rows[0]->NPlochaTezby, 0.5, 1e-9);
  // Management set 301 and division 5 are each padded to four digits, "0301" and "0005", before
  // compartment, stand, group and storey.
  EXPECT_EQ(rows[0]->GetHSODDDILPOR(), "03010005" "1a11");
  TSummaryTableContents t = ReadSummaryTable(u.Table("MytZakm6.db"));
  const char* names[] = {"HS", "ODD", "DIL", "POR", "PSK", "ETAZ", "ZAKM", "PSK_P", "PL_TEZBY", "OBJ_TEZBY"};
  ASSERT_EQ(t.Fields.size(), 10u);  // the total stock is not written
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(t.Fields[i].name, names[i]);
  EXPECT_EQ(t.KeyFields, 6);
  EXPECT_EQ(t.Number(0, "OBJ_TEZBY"), 40);
}

// A storey is listed for either of two reasons: the computed area reaches 2 ha or the planned area
// reaches 5 ha. Group 1 gives 50 % of 4.0 = 2.0 and is in; group 2 gives 50 % of 3.99 = 1.995 and
// is out. Group 3 plans 5.0 and is in; group 4 plans 4.9 and is out. Group 5 meets both and still
// makes one row.
TEST(FellingListings, LargeFellings) {
  // PROC_HS from the regeneration table: 50 when the age equals the rotation
  // with a regeneration period of 30 years, 22 at 15 years short of it with 60
  // years, 0 at 80 years short. The plan holds group areas in hundredths.
  struct Case {
    const char* psk;
    double area;
    int vek, obn_doba;
    double to_p;
  } cases[] = {{"1", 4.0, 100, 30, 0.0}, {"2", 3.99, 100, 30, 0.0}, {"3", 10.0, 20, 20, 5.0},
               {"4", 10.0, 20, 20, 4.9},  {"5", 10.0, 85, 60, 5.0},   {"6", 0.0, 100, 30, 3.0}};
  ListingUnit u([&](int n) {
    TDivisionBuilder b(n);
    TPorost* a = b.Stand("a");
    for (const Case& c : cases) {
      TPorostniSkupina* g = b.Group(a, c.psk, c.area);
      TEtaz* et = b.Storey(g, "1", c.vek);
      et->OBN_DOBA = c.obn_doba;
      et->TO_P = c.to_p;
    }
    // The current group is the one added last, group 6 with area 0, so it now has two storeys.
    b.Storey(a->GetPorostniSkupinaMN()->GetPorostniSkupina(), "2", 100);  // a second storey in the group of area 0
    return b.odd;
  });
  u.Compute({S::VelkeTezby});
  auto rows = u.Rows<TVelkeTezby>(S::VelkeTezby);
  ASSERT_EQ(Storeys({rows.begin(), rows.end()}), Codes({"1/1", "3/1", "5/1"}));
  EXPECT_EQ(rows[0]->NProcentoTezby, 50);
  EXPECT_EQ(rows[1]->NProcentoTezby, 0);
  EXPECT_EQ(rows[2]->NProcentoTezby, 22);
  // 22 % of the group's 10 ha.
  EXPECT_NEAR(rows[2]->NPlochaDleProcenta, 2.2, 1e-9);
  EXPECT_NEAR(rows[1]->NPlochaTezby, 5.0, 1e-9);
  // One message per storey of the group of area 0.
  ASSERT_EQ(u.messages.Shown.size(), 2u);
  // rfind with position 0 compares only the start of the text. What follows differs between the
  // two storeys, as the next check demands.
  EXPECT_EQ(u.messages.Shown[0].rfind("Pozor plocha PSK rovna nule.   ", 0), 0u);
  EXPECT_NE(u.messages.Shown[0], u.messages.Shown[1]);
  TSummaryTableContents t = ReadSummaryTable(u.Table("VEL_TEZB.db"));
  const char* names[] = {"ODD", "DIL", "POR", "PSK", "ETAZ", "ID", "VEK", "PROC_TEZ", "PL_PROC", "PL_TEZBY", "OBJ_TEZBY"};
  ASSERT_EQ(t.Fields.size(), 11u);
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(t.Fields[i].name, names[i]);
  EXPECT_EQ(t.Fields[5].type, db::FieldType::Number);
  EXPECT_NEAR(t.Number(2, "PL_PROC"), 2.2, 1e-9);
  // ID 2 belongs to group 5: it is the position among the listed rows, not among the groups.
  EXPECT_EQ(t.Number(2, "ID"), 2);
}

// The limits are met from both sides. A planned area of 0.001 is too small and 0.002 counts; age
// 79 is under 80 and 80 is not; 1.001 is not yet over 1 ha and 1.002 is. A filled-in reason brings
// a storey into the full listing by itself, as in the sixth case with 0.5 ha at age 100.
TEST(FellingListings, FellingsThatNeedAReason) {
  struct Case {
    int vek, hs;
    double to_p;
    const char* duvod;
    bool all, under80, over1ha;
  } cases[] = {
      {79, 245, 0.002, "", true, true, false},   {80, 245, 0.002, "", false, false, false},
      {79, 245, 0.001, "", false, false, false}, {100, 245, 1.001, "", false, false, false},
      {100, 245, 1.002, "", true, false, true},  {100, 245, 0.5, "2", true, false, false},
      {79, 1, 1.5, "3", false, false, false},  // a management set kept out of these listings
  };
  ListingUnit u([&](int n) {
    TDivisionBuilder b(n);
    TPorostniSkupina* g = b.Group(b.Stand("a"), "1", 5.0);
    int i = 0;
    for (const Case& c : cases) {
      TEtaz* et = b.Storey(g, std::to_string(++i), c.vek, c.hs);
      et->TO_P = c.to_p;
      et->TO_DUVOD = c.duvod;
    }
    return b.odd;
  });
  // Management set 1 is marked as not going into these listings.
  u.unit.reset();  // the unit holds its code lists open
  using namespace store::test;
  // The last case has the age, the area and a reason, so only this code-list row keeps it out. The
  // row must be written while the unit is closed and before OpenUnit reads the lists again.
  Ovr98Fixture::Insert(u.fx.Phs("TAB_HS.DB"), {I(1), T("mimořádně nepříznivá"), N(0), N(0), N(0), T(""), T("N")});
  u.OpenUnit();
  u.Compute({S::DuvodyTezbyVsechny, S::DuvodyTezbyPod80let, S::DuvodyTezbyVetsi1Ha});
  Codes all, under80, over1ha;
  int i = 0;
  for (const Case& c : cases) {
    // The storeys were named by the same running number, so a case's position gives its expected
    // code.
    const std::string code = "1/" + std::to_string(++i);
    if (c.all) all.push_back(code);
    if (c.under80) under80.push_back(code);
    if (c.over1ha) over1ha.push_back(code);
  }
  EXPECT_EQ(Storeys(u.Rows<TSeznEtazi>(S::DuvodyTezbyVsechny)), all);
  EXPECT_EQ(Storeys(u.Rows<TSeznEtazi>(S::DuvodyTezbyPod80let)), under80);
  EXPECT_EQ(Storeys(u.Rows<TSeznEtazi>(S::DuvodyTezbyVetsi1Ha)), over1ha);
  // The full listing holds cases 1, 5 and 6, so index 2 is the case with reason "2".
  auto* reason = static_cast<TDuvodyTezbyVsechny*>(u.Rows<TSeznEtazi>(S::DuvodyTezbyVsechny)[2]);
  EXPECT_EQ(reason->NDUVOD, "2");
  EXPECT_EQ(reason->NVEK, 100);
  EXPECT_EQ(reason->NHS, 245);

  // The under-80 table has no ID column, so it has 12 fields and a key of 6, against 13 and 7 in
  // the other two.
  struct Table {
    const char* file;
    bool id;
  } tables[] = {{"DUV_TEZBVse.db", true}, {"DUV_TEZBPod80.db", false}, {"DUV_TEZB1ha.db", true}};
  for (const Table& tb : tables) {
    TSummaryTableContents t = ReadSummaryTable(u.Table(tb.file));
    ASSERT_EQ(t.Fields.size(), tb.id ? 13u : 12u) << tb.file;
    EXPECT_EQ(t.Fields[0].name, "KRAJ");
    EXPECT_EQ(t.Fields[0].size, 15);
    EXPECT_EQ(t.Fields.back().name, "DUVTXT");
    EXPECT_EQ(t.Fields.back().size, 255);
    EXPECT_EQ(t.FieldIndex("ID") == 6, tb.id) << tb.file;
    EXPECT_EQ(t.KeyFields, tb.id ? 7 : 6) << tb.file;
  }
  // The progress line writes "pod80" in lower case, while the table file is named with "Pod80".
  EXPECT_TRUE(u.box.Has("Indexuju DUV_TEZBpod80.db "));
}

// Area and count are alternatives: an area above 0.005 or a count above 0 is enough. Cleanings
// have no age limit here, thinnings are split into ages up to 40 and over 40, and each of the
// three groups has a second listing with only its urgent storeys.
TEST(TendingListings, CleaningsAndThinningsByKind) {
  struct Case {
    int vek;
    double pro_p;
    int pro_poc;
    const char* pro_nal;
    double tv_p;
    int tv_poc;
    const char* tv_nal;
  } cases[] = {
      {30, 0.005, 0, "1", 0, 0, ""},     // 1: no cleaning
      {30, 0.006, 0, " 1 ", 0, 0, ""},   // 2: an urgent cleaning
      {30, 0.0, 1, "01", 0, 0, ""},      // 3: a cleaning by count, area 0
      {40, 0.0, 0, "", 0.5, 0, " 1 "},   // 4: an urgent thinning up to 40
      {40, 0.0, 0, "", 0.005, 0, "1"},   // 5: no thinning
      {41, 0.2, 0, "2", 0.4, 0, "01"},   // 6: a cleaning and a thinning over 40
      {41, 0.0, 0, "", 0.0, 2, "1"},     // 7: an urgent thinning over 40 by count
  };
  ListingUnit u([&](int n) {
    TDivisionBuilder b(n);
    TPorostniSkupina* g = b.Group(b.Stand("a"), "1", 1.5);
    int i = 0;
    for (const Case& c : cases) {
      TEtaz* et = b.Storey(g, std::to_string(++i), c.vek);
      et->PRO_P = c.pro_p;
      et->PRO_POC = c.pro_poc;
      et->PRO_NAL = c.pro_nal;
      et->TV_P = c.tv_p;
      et->TV_POC = c.tv_poc;
      et->TV_NAL = c.tv_nal;
    }
    return b.odd;
  });
  u.Compute({S::ProbirkyVEtazich0, S::ProbirkyVEtazich1, S::ProbirkyVEtazich2, S::ProbirkyVEtazich3,
             S::ProbirkyVEtazich4, S::ProbirkyVEtazich5});
  // The lists come in pairs, a listing and then its urgent part. Storey 6 has urgencies "2" and
  // "01", so it appears in both plain listings for cleanings and thinnings over 40 but in no
  // urgent one.
  const Codes expected[6] = {{"1/2", "1/3", "1/6"}, {"1/2"}, {"1/4"}, {"1/4"}, {"1/6", "1/7"}, {"1/7"}};
  const char* files[6] = {"Pror.db", "ProrNal.db", "Do40.db", "Do40Nal.db", "Nad40.db", "Nad40Nal.db"};
  for (int kind = 0; kind < 6; ++kind) {
    // The slot is reached by adding the kind to the first one, so the six slots must stay
    // consecutive in the enumeration and in the order of Kind.
    auto* set = static_cast<TProbirkyVEtazichMN*>(GetSummarySet(*u.unit, static_cast<S>(static_cast<int>(S::ProbirkyVEtazich0) + kind)));
    EXPECT_EQ(set->Kind, kind);
    EXPECT_EQ(Storeys(ElementsOf<TSeznEtazi>(set)), expected[kind]) << kind;
    TSummaryTableContents t = ReadSummaryTable(u.Table(files[kind]));
    EXPECT_EQ(t.Rows.size(), expected[kind].size()) << files[kind];
    EXPECT_TRUE(u.box.Has(std::string("Tvořím ") + files[kind] + " ")) << files[kind];
  }
  auto cleanings = u.Rows<TProbirkyVEtazich>(S::ProbirkyVEtazich0);
  EXPECT_NEAR(cleanings[0]->NPlochaProb, 0.006, 1e-12);
  // A cleaning planned only by count is listed with area 0.
  EXPECT_EQ(cleanings[1]->NPlochaProb, 0);
  EXPECT_NEAR(cleanings[2]->NPlochaProb, 0.2, 1e-12);  // the cleaning area, not the thinning's
  EXPECT_NEAR(cleanings[0]->NPSK_P, 1.5, 1e-12);
  EXPECT_NEAR(u.Rows<TProbirkyVEtazich>(S::ProbirkyVEtazich4)[0]->NPlochaProb, 0.4, 1e-12);
  TSummaryTableContents t = ReadSummaryTable(u.Table("Pror.db"));
  const char* names[] = {"ODD", "DIL", "POR", "PSK", "ETAZ", "PLOPROB", "PLOPSK"};
  ASSERT_EQ(t.Fields.size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(t.Fields[i].name, names[i]);
  EXPECT_EQ(t.KeyFields, 5);
}

// Blanks around the digit are ignored, but what remains is compared as text: "01" is not urgent
// although its number value is 1.
TEST(TendingListings, Urgency) {
  for (const char* urgent : {"1", " 1", "1 ", " 1 "}) EXPECT_TRUE(JeNalehave(urgent)) << urgent;
  for (const char* not_urgent : {"01", "2", "", "11", "1a"}) EXPECT_FALSE(JeNalehave(not_urgent)) << not_urgent;
}

// Each storey is turned into tasks by the kind of work planned in it, and the set for all tending
// gathers both cleanings and thinnings. Storey 4, with 0.001 ha once, is too small for a task,
// whereas storey 3 has no area at all and qualifies through its volume of 15.
TEST(TaskListings, TasksBySet) {
  struct Case {
    int vek;
    double tv_p;
    int tv_poc;
    int dr_tv;
    double pro_p;
    int pro_poc;
    double to_p;
  } cases[] = {
      {40, 0.5, 2, 0, 0, 0, 0},       // 1: a thinning up to 40, area 1.0, twice
      {41, 0.5, 2, 0, 0, 0, 0},       // 2: the same over 40
      {50, 0.0, 0, 15, 0, 0, 0},      // 3: a thinning by volume only
      {50, 0.001, 1, 0, 0, 0, 0},     // 4: no thinning task
      {30, 0.3, 1, 0, 0.2, 2, 0},     // 5: a cleaning and a thinning
      {0, 0, 0, 0, 0, 0, 0.5},        // 6: a felling in a storey aged 0: no task
      {90, 0, 0, 0, 0, 0, 0.8},       // 7: a felling
  };
  ListingUnit u([&](int n) {
    TDivisionBuilder b(n);
    TPorost* a = b.Stand("a");
    // Only the number is taken from this text: the blank before it and the letter after it drop
    // out, and NSprava becomes 12. The second level is never set, so NRevir is 0.
    a->SetORG_UROVEN1(" 12a");
    TPorostniSkupina* g = b.Group(a, "1", 3.0);
    int i = 0;
    for (const Case& c : cases) {
      TEtaz* et = b.Storey(g, std::to_string(++i), c.vek);
      et->TV_P = c.tv_p;
      et->TV_POC = c.tv_poc;
      et->TV_NAL = "1";
      et->PRO_P = c.pro_p;
      et->PRO_POC = c.pro_poc;
      et->PRO_NAL = " 2";
      et->TO_P = c.to_p;
      et->TO_NAL = "3";
      TDrevina* dr = b.Species(et, "SM");
      dr->DR_TV = c.dr_tv;
      dr->DR_TO = c.to_p > 0 ? 70 : 0;
      dr->DR_ZAS_CEL = 200;
    }
    return b.odd;
  });
  u.Compute({S::UkolyTezby, S::UkolyTV, S::UkolyTVDo40, S::UkolyTVNad40, S::UkolyProrez});
  auto codes = [&](S slot) { return Storeys(u.Rows<TSeznEtazi>(slot)); };
  EXPECT_EQ(codes(S::UkolyTVDo40), Codes({"1/1", "1/5"}));
  EXPECT_EQ(codes(S::UkolyTVNad40), Codes({"1/2", "1/3"}));
  EXPECT_EQ(codes(S::UkolyProrez), Codes({"1/5"}));
  // Storey 5 stands here twice, first as a cleaning and then as a thinning. The five rows are the
  // two, two and one of the separate listings above.
  EXPECT_EQ(codes(S::UkolyTV), Codes({"1/1", "1/2", "1/3", "1/5", "1/5"}));
  EXPECT_EQ(codes(S::UkolyTezby), Codes({"1/7"}));

  auto do40 = u.Rows<TUkoly>(S::UkolyTVDo40);
  // The area is multiplied by the number of repeats: 0.5 ha twice gives 1.0.
  EXPECT_NEAR(do40[0]->NPlochaTezby, 1.0, 1e-12);
  EXPECT_EQ(do40[0]->NNasobnost, 2);
  EXPECT_EQ(do40[0]->NNalehavost, 1);
  EXPECT_EQ(do40[0]->NSprava, 12);
  EXPECT_EQ(do40[0]->NRevir, 0);
  EXPECT_EQ(do40[0]->NZAS_CEL, 200);
  EXPECT_EQ(do40[0]->NVEK, 40);
  EXPECT_EQ(do40[0]->GetName(), "UkolyTVDo40 -12----" "-" "--51a11");
  // The key pads 12 to five digits and both 0 and the division to four, then adds compartment,
  // stand and group. The storey is not part of it.
  EXPECT_EQ(do40[0]->GetNSpravaRevir(), "00012" "0000" "0005" "1a1");
  auto nad40 = u.Rows<TUkoly>(S::UkolyTVNad40);
  EXPECT_EQ(nad40[1]->NPlochaTezby, 0);
  EXPECT_EQ(nad40[1]->NObjemTezby, 15);
  auto tv = u.Rows<TUkoly>(S::UkolyTV);
  EXPECT_EQ(tv[3]->NTypZasahu, "Prořezavka");
  // The cleaning's own figures, 0.2 ha twice; the thinning of the same storey has 0.3 ha once.
  EXPECT_NEAR(tv[3]->NPlochaTezby, 0.4, 1e-12);
  EXPECT_EQ(tv[3]->NNalehavost, 2);
  EXPECT_EQ(tv[3]->NObjemTezby, 0);
  EXPECT_EQ(tv[4]->NTypZasahu, "Těž.vych.");
  // The name does not tell the two tasks of a storey apart, so it cannot serve as a unique key. In
  // the table the rows differ by ID, the eighth key field.
  EXPECT_EQ(tv[3]->GetName(), tv[4]->GetName());
  auto felling = u.Rows<TUkoly>(S::UkolyTezby)[0];
  EXPECT_NEAR(felling->NPlochaTezby, 0.8, 1e-12);
  EXPECT_EQ(felling->NObjemTezby, 70);
  EXPECT_EQ(felling->NNalehavost, 3);
  EXPECT_EQ(felling->NNasobnost, 1);

  TSummaryTableContents t = ReadSummaryTable(u.Table("UkTV.db"));
  const char* names[] = {"SPRAVA",  "REVIR",      "ODD",       "DIL",        "POR",       "PSK",
                         "ETAZ",    "ID",         "VEK",       "PSK_P",      "ZAS_CEL",   "PROC_HS",
                         "PLOCHA_TEZ", "OBJEM_TEZ", "NALEHAVOST", "NASOBNOST", "ZASAH"};
  ASSERT_EQ(t.Fields.size(), 17u);
  for (size_t i = 0; i < 17; ++i) EXPECT_EQ(t.Fields[i].name, names[i]);
  EXPECT_EQ(t.KeyFields, 8);
  ASSERT_EQ(t.Rows.size(), 5u);
  EXPECT_EQ(t.Text(3, "ZASAH"), "Prořezavka");
  EXPECT_EQ(t.Number(4, "ID"), 4);
  // One field fewer than UkTV.db.
  EXPECT_EQ(ReadSummaryTable(u.Table("UkDo40.db")).Fields.size(), 16u);
  // All five sets report under the same label, whatever file they write.
  EXPECT_EQ(std::count(u.box.Lines.begin(), u.box.Lines.end(), "Tvořím ukolyTez.db "), 5);
}

// Volumes are gathered by species and age degree. Ages 95 and 100 both give degree 10, so the two
// spruces share a row with 100 + 300 = 400; the spruce aged 12 gives degree 2 and a row of its
// own.
TEST(TaskListings, FelledVolumesBySpeciesAndAgeDegree) {
  ListingUnit u([](int n) {
    TDivisionBuilder b(n);
    TPorostniSkupina* g = b.Group(b.Stand("a"), "1", 3.0);
    TEtaz* e1 = b.Storey(g, "1", 95);
    TDrevina* first = b.Species(e1, "SM", 50);
    first->DR_TO = 100;
    first->TLOUSTKA = 30;
    b.Species(e1, "BK", 50);  // no volumes: no row
    TEtaz* e2 = b.Storey(g, "2", 100);  // the same age degree
    TDrevina* second = b.Species(e2, "SM");
    second->DR_TO = 300;
    second->TLOUSTKA = 40;
    // Only a computed volume (PROC_HS 50 of the stock).
    TEtaz* e3 = b.Storey(g, "3", 100);
    // With a period of 30 at rotation age the felling percentage is 50, so the fir has a computed
    // volume although no planned one is entered.
    e3->OBN_DOBA = 30;
    TDrevina* computed = b.Species(e3, "JD");
    computed->DR_ZAS_CEL = 200;
    computed->TLOUSTKA = 36;
    // Another age degree of the first species.
    TDrevina* young = b.Species(b.Storey(g, "4", 12), "SM");
    young->DR_TO = 10;
    young->TLOUSTKA = 12;
    return b.odd;
  });
  u.Compute({S::KubikyTezbyDleDrevin});
  auto rows = u.Rows<TKubikyTezbyDleDrevin>(S::KubikyTezbyDleDrevin);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Drev, "SM");
  EXPECT_EQ(rows[0]->Vek_st, 10);
  EXPECT_EQ(rows[0]->Objem_TezSkut, 400);
  // The mean diameter is weighted by planned volume: (100 x 30 + 300 x 40) / 400 = 37.5. A plain
  // mean would be 35.
  EXPECT_DOUBLE_EQ(rows[0]->PrumTloustka, 37.5);
  EXPECT_EQ(rows[0]->GetName(), "KubTezDrev TKubikyTezbyDleDrevin");
  EXPECT_EQ(rows[1]->Drev, "JD");
  EXPECT_EQ(rows[1]->Objem_TezSkut, 0);
  // With no planned volume there is nothing to weight by, so this mean stays 0; the one weighted
  // by computed volume is kept in a separate field. The 0 brings no message, as the empty message
  // list below shows.
  EXPECT_EQ(rows[1]->PrumTloustka, 0);
  EXPECT_GT(rows[1]->ObjemTezDleProc, 0);
  EXPECT_GT(rows[1]->PrumTloustkaSpoc, 0);
  EXPECT_EQ(rows[2]->Vek_st, 2);
  EXPECT_TRUE(u.messages.Shown.empty());

  TSummaryTableContents t = ReadSummaryTable(u.Table("KubTezDr.db"));
  const char* names[] = {"DREV", "VEK_ST", "TezSkut", "TezProc", "PrumTlou", "PrumTlVyp"};
  ASSERT_EQ(t.Fields.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(t.Fields[i].name, names[i]);
  EXPECT_EQ(t.KeyFields, 2);
  ASSERT_EQ(t.Rows.size(), 3u);
  // In key order: JD 10, SM 2, SM 10; 37.5 is written as 38.
  EXPECT_EQ(t.Text(0, "DREV"), "JD");
  // The degree is a number in the key, so 2 comes before 10; as text it would come after.
  EXPECT_EQ(t.Number(1, "VEK_ST"), 2);
  EXPECT_EQ(t.Number(2, "TezSkut"), 400);
  EXPECT_EQ(t.Number(2, "PrumTlou"), 38);
  // The index is added after the table is created, without its line.
  EXPECT_TRUE(u.box.Has("Tvořím KubTezDr.db "));
  EXPECT_FALSE(u.box.Has("Indexuju KubTezDr.db "));
  EXPECT_TRUE(u.box.Has("Vkládám KubTezDrev TKubikyTezbyDleDrevin"));
}

// The second spruce lifts the mean to (10 x 90 + 30 x 250) / 40 = 210. The message is shown once,
// when that spruce is added, and names its volumes and diameter; the first spruce alone, with a
// mean of 90, causes none.
TEST(TaskListings, MeanDiameterOutOfRangeIsReportedAndKept) {
  ListingUnit u([](int n) {
    TDivisionBuilder b(n);
    TPorostniSkupina* g = b.Group(b.Stand("a"), "1", 3.0);
    TDrevina* first = b.Species(b.Storey(g, "1", 95), "SM");
    first->DR_TO = 10;
    first->TLOUSTKA = 90;
    TDrevina* second = b.Species(b.Storey(g, "2", 95), "SM");
    second->DR_TO = 30;
    second->TLOUSTKA = 250;
    return b.odd;
  });
  u.Compute({S::KubikyTezbyDleDrevin});
  ASSERT_EQ(u.messages.Shown.size(), 1u);
  EXPECT_EQ(u.messages.Shown[0], "SM   10 DR_TV=0 DR_TO=30 TLOUSTKA=250");
  // The message does not change the figure: 210 stays in the row.
  EXPECT_DOUBLE_EQ(u.Rows<TKubikyTezbyDleDrevin>(S::KubikyTezbyDleDrevin)[0]->PrumTloustka, 210);
}

// The full computation over the fixture's two divisions, read back by the
// data store: every listing table exists, numbers its rows from 0 across
// both divisions, and reads back in the order of its primary index.
TEST(StoreyListings, TwoDivisionsFromTheDataStore) {
  StatisticsUnit u(TDivisionSource::DataStore);
  ComputeEverything(*u.unit);
  TSummaryTableContents ktg = ReadSummaryTable(u.Table("EtKtgHS.db"));
  ASSERT_EQ(ktg.Rows.size(), 9u);
  // Set and table agree on nine storeys over the two divisions.
  EXPECT_EQ(GetEtazeDleKtgHS(*u.unit)->GetPocetPrvku(), 9);
  // The clearing of division 7 (no species, aged 0, index v).
  TSummaryTableContents hol = ReadSummaryTable(u.Table("Hol_vxyz.db"));
  ASSERT_EQ(hol.Rows.size(), 1u);
  EXPECT_EQ(hol.Text(0, "ETAZ"), " 0v");
  // Multi-storey, age degree 1: only the storey aged 10 of the three-storey group of stand b.
  TSummaryTableContents vic1 = ReadSummaryTable(u.Table("VicEtSt1a.db"));
  ASSERT_EQ(vic1.Rows.size(), 1u);
  EXPECT_EQ(vic1.Text(0, "DIL"), "2");
  // Positions run over both divisions: the thinning tasks of ages 40 and 11.
  TSummaryTableContents do40 = ReadSummaryTable(u.Table("UkDo40.db"));
  ASSERT_EQ(do40.Rows.size(), 2u);
  EXPECT_EQ(do40.Number(0, "ODD"), 7);
  EXPECT_EQ(do40.Number(0, "ID"), 0);
  EXPECT_EQ(do40.Number(1, "ODD"), 12);
  // The numbering goes on in the second division and does not start again from 0.
  EXPECT_EQ(do40.Number(1, "ID"), 1);

  for (const char* file : {"VicEtSt1a.db", "VicEtSt2a.db", "VicEtSt3a.db", "VicEtSt4a.db", "DrevHmot.db",
                           "ZpZZasob.db", "Hol_vxyz.db", "MytZakm6.db", "VEL_TEZB.db", "DUV_TEZBVse.db",
                           "DUV_TEZBPod80.db", "DUV_TEZB1ha.db", "EtKtgHS.db", "Pror.db", "ProrNal.db", "Do40.db",
                           "Do40Nal.db", "Nad40.db", "Nad40Nal.db", "UkolyTez.db", "UkTV.db", "UkDo40.db",
                           "UkNad40.db", "UkPror.db", "KubTezDr.db"}) {
    TSummaryTableContents t = ReadSummaryTable(u.Table(file));
    // With no key fields the comparison below would leave order at 0 for each pair of rows, so a
    // table without a primary index is stopped here with a clear message.
    ASSERT_GT(t.KeyFields, 0) << file;
    // Compares neighbouring rows; a table with no row or one row has no pair to compare.
    for (size_t r = 1; r < t.Rows.size(); ++r) {
      const db::Record& a = t.Rows[r - 1];
      const db::Record& b = t.Rows[r];
      int order = 0;
      // The first key field that differs decides. Text is compared as text and other types as
      // numbers, with a null counting as an empty text or as 0.
      for (int k = 0; k < t.KeyFields && order == 0; ++k) {
        const db::Value& x = a[static_cast<size_t>(k)];
        const db::Value& y = b[static_cast<size_t>(k)];
        if (t.Fields[static_cast<size_t>(k)].type == db::FieldType::Alpha)
          order = (x.IsNull() ? std::string() : x.AsText()).compare(y.IsNull() ? std::string() : y.AsText());
        else
          order = (x.IsNull() ? 0.0 : x.AsFloat()) < (y.IsNull() ? 0.0 : y.AsFloat()) ? -1
                  : (x.IsNull() ? 0.0 : x.AsFloat()) > (y.IsNull() ? 0.0 : y.AsFloat()) ? 1 : 0;
      }
      // Strictly less, so two rows with an equal key fail just as rows in the wrong order do.
      EXPECT_LT(order, 0) << file << " row " << r;
    }
  }
}

// A listing grows with the unit and nothing else: a unit of eight divisions
// built alike holds, for every division, the rows a unit of two divisions
// holds for each of its own, in the same order, and its table holds four
// times the rows.
TEST(StoreyListings, ALargerUnitListsEveryDivisionAsASmallerOne) {
  auto build = [](int n) {
    TDivisionBuilder b(n);
    for (int s = 0; s < 30; ++s) {
      // Thirty stands need more than 26 letters, so a number follows the letter: stand 26 is "a1"
      // after "z0". The compartment changes after every ten stands, which keeps those of one
      // compartment together as Stand requires.
      TPorost* stand = b.Stand(std::string(1, char('a' + s % 26)) + std::to_string(s / 26), std::to_string(1 + s / 10));
      for (int g = 1; g <= 2; ++g) {
        TPorostniSkupina* group = b.Group(stand, std::to_string(g), 1.0 + g);
        b.Storey(group, "1", 10);
        // Ages 11 to 13 all belong to degree 2, so each group gives one row to each of the two
        // listings.
        b.Storey(group, "2", 11 + s % 3);
      }
    }
    return b.odd;
  };
  using Rows = std::map<int, Codes>;
  // The unit ends with this call, so the rows are returned as copied texts by division and not as
  // pointers into its sets. Each division's list has its degree 1 rows first, then those of degree
  // 2.
  auto listed = [&](std::vector<int> divisions, size_t& tableRows) {
    ListingUnit u(build, divisions);
    u.Compute({S::ViceEtazStup1a, S::ViceEtazStup2a});
    Rows out;
    for (TSummarySlot slot : {S::ViceEtazStup1a, S::ViceEtazStup2a})
      for (TSeznEtazi* r : u.Rows<TSeznEtazi>(slot))
        out[r->NOdd].push_back(r->NDil + "/" + r->NPor + "/" + r->NPSK + "/" + r->NEtaz);
    tableRows = ReadSummaryTable(u.Table("VicEtSt1a.db")).Rows.size();
    return out;
  };
  size_t smallTable = 0, largeTable = 0;
  const Rows small = listed({1, 2}, smallTable);
  const Rows large = listed({1, 2, 3, 4, 5, 6, 7, 8}, largeTable);
  ASSERT_EQ(small.size(), 2u);
  ASSERT_EQ(large.size(), 8u);
  // 30 stands x 2 groups x 2 listings.
  ASSERT_EQ(small.at(1).size(), 120u);  // every group in both listings
  for (const auto& [division, rows] : large) {
    SCOPED_TRACE("division " + std::to_string(division));
    // Compares whole lists, so a changed order fails as well as a missing or extra row.
    EXPECT_EQ(rows, small.at(1));
  }
  EXPECT_EQ(small.at(2), small.at(1));
  ASSERT_GT(smallTable, 0u);
  // Only the degree 1 table is counted, with 60 rows for each division: 120 for two divisions and
  // 480 for eight.
  EXPECT_EQ(largeTable, 4 * smallTable);
}

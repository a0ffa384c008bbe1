/*
 * Builds a small plan tree and checks how its elements make, find, own, remove and add up their
 * children. The PlanTree fixture makes one path from a TLHC down to a species row, taking each set
 * from the element made just before, and each test then changes a part of it. Whether an element
 * counts as loaded or as created since loading decides if its removed rows are kept or freed. The
 * tests of entry modes start at the division and expect colours and mode codes to be carried down
 * to storeys, species rows and planting rows. The plain tests at the end need no tree: they cover
 * cell descriptors, the area table, the text record and the year in a date.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "PlanTestSupport.h"
#include "forest/PlanDates.h"
#include "forest/PlanHierarchy.h"
#include "rtl/TestSupport.h"

namespace {

// A loaded element: the data store gave it a designation.
template <class E>
E* Loaded(E* e) {
  // Elements made by Add alone, such as novy in RemovalKeepsRowsOfPersistedOwners, count as
  // created since loading, and rows removed from them are freed instead of kept.
  e->Puvodni_oznaceni = "1";
  return e;
}


// Asks by number, so a test never has to touch a pointer that may be dangling. The number must be
// taken from the object before the step that may free it.
bool Alive(int32_t ref) { return TObject::FromRefNumber(ref) != nullptr; }

// Only the root is owned here; the other pointers lead into its tree and dangle once their branch
// is freed. As each element is the last one added to its set, the whole path is also the chain of
// current elements.
struct PlanTree : ::testing::Test {
  std::unique_ptr<TLHC> lhc{new TLHC};
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* psk = nullptr;
  TEtaz* etaz = nullptr;
  TDrevina* drev = nullptr;

  void SetUp() override {
    RegisterForestBaseClasses();
    // The division is not marked as loaded because it never counts as new. The TLHC is not marked
    // either, and it does count as new, which EveryRemovalHasItsSet relies on.
    odd = Add<TOddeleni>(lhc->GetOddeleniMN(), "12");
    dil = Loaded(Add<TDilec>(odd->GetDilecMN(), "1"));
    por = Loaded(Add<TPorost>(dil->GetPorostMN(), "a"));
    psk = Loaded(Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1"));
    etaz = Loaded(Add<TEtaz>(psk->GetEtazMN(), "1"));
    drev = Loaded(Add<TDrevina>(etaz->GetDrevinaMN(), "SM"));
  }
};

}  // namespace

TEST_F(PlanTree, ConstructionAndPrefixes) {
  // The same initial designation means different things by class: this division has -1 and is not
  // new, while the fresh compartment below is.
  EXPECT_EQ(odd->Puvodni_oznaceni, "-1");
  EXPECT_FALSE(odd->GetBylNoveVytvoren());
  TDilec fresh;
  EXPECT_TRUE(fresh.GetBylNoveVytvoren());
  EXPECT_EQ(fresh.RId, -1);
  EXPECT_TRUE(fresh.JeNactenCely);
  // A new group starts with an area of 1 and not 0, so a test that adds up areas must set the
  // group's own first.
  EXPECT_EQ(TPorostniSkupina().GetPlocha(), 1.0);
  // The code 1 is padded to three characters, a blank on each side, and the prefix adds its own
  // blank, hence two before the digit and one after.
  EXPECT_EQ(etaz->GetName(), "ETAZ  1 ");  // normalised storey code
  EXPECT_EQ(drev->GetName(), "DREV SM");
  struct Case {
    TLesniMnozina* set;
    const char* prefix;
  } cases[] = {{lhc->GetOddeleniMN(), "ODD"},       {odd->GetDilecMN(), "DIL"},     {dil->GetPorostMN(), "POR"},
               {por->GetPorostniSkupinaMN(), "SKUP"}, {por->GetBezlesiMN(), "BZL"}, {por->GetJinyPozemekMN(), "JINE"},
               {por->GetOstatniMN(), "OST"},         {psk->GetEtazMN(), "ETAZ"},    {etaz->GetZalesneniMN(), "ZAL"},
               {drev->GetPoskozeniMN(), "POSK"},     {por->GetKategorie1MN(), "KTG"}, {por->GetZvlStMN(), "ZVLST"},
               {por->GetOrg_UrovenMN(), "ORGU"},     {psk->GetCastParcelyMN(), "CParc"},
               {psk->GetEVL_KODmn(), "NasLongInt"},  {psk->GetNasobny_VlastnikMN(), "NasVlast"}};
  for (const Case& c : cases) EXPECT_EQ(c.set->PredponaName, c.prefix);
  EXPECT_EQ(odd->GetDilecMN(), odd->GetDilecMN());  // made once
  // Both are lists of codes, so they cannot be told apart by what they hold; the group must keep
  // them separate by name.
  EXPECT_NE(psk->GetEVL_KODmn(), psk->GetNPP_KODmn());
  // This flag is what ASecondDivisionFreesTheFirst depends on.
  EXPECT_TRUE(lhc->GetOddeleniMN()->NechavatJenJedenPrvek);
}

// Every kind of child set an element keeps is a set of its own, given again
// while it is a child: on each level, the sets few elements hold (removed
// rows, categories, statuses, organisation levels, parcels, protection
// codes) beside those every element holds. A set freed or replaced is not
// given any more; the element finds or makes another.
TEST_F(PlanTree, EachKindOfChildSetIsKeptApart) {
  using TGetter = std::function<TLesniMnozina*()>;
  // The sets are given as calls and not as pointers, because each getter has to run twice: once to
  // make the set and once to show that the same one comes back.
  const struct {
    const char* level;
    TLesniPrvek* element;
    std::vector<TGetter> sets;
  } cases[] = {
      {"division", odd, {[&] { return odd->GetDilecMN(); }, [&] { return odd->GetSmazanyDilecMN(); },
                         [&] { return odd->GetKategorie1MN(); }, [&] { return odd->GetSmazanyKategorie1MN(); }}},
      {"compartment", dil, {[&] { return dil->GetPorostMN(); }, [&] { return dil->GetSmazanyPorostMN(); },
                            [&] { return dil->GetZvlStMN(); }}},
      {"stand", por, {[&] { return por->GetPorostniSkupinaMN(); }, [&] { return por->GetBezlesiMN(); },
                      [&] { return por->GetJinyPozemekMN(); }, [&] { return por->GetOstatniMN(); },
                      [&] { return por->GetSmazanyPorostniSkupinaMN(); }, [&] { return por->GetSmazanyBezlesiMN(); },
                      [&] { return por->GetSmazanyJinyPozemekMN(); }, [&] { return por->GetSmazanyOstatniMN(); },
                      [&] { return por->GetKategorie1MN(); }, [&] { return por->GetZvlStMN(); },
                      [&] { return por->GetOrg_UrovenMN(); }, [&] { return por->GetSmazanyKategorie1MN(); },
                      [&] { return por->GetSmazanyZvlStMN(); }}},
      {"stand group", psk, {[&] { return psk->GetEtazMN(); }, [&] { return psk->GetSmazanyEtazMN(); },
                            [&] { return psk->GetCastParcelyMN(); }, [&] { return psk->GetNasobny_VlastnikMN(); },
                            [&] { return psk->GetEVL_KODmn(); }, [&] { return psk->GetNPP_KODmn(); },
                            [&] { return psk->GetNPR_KODmn(); }, [&] { return psk->GetKategorie1MN(); },
                            [&] { return psk->GetZvlStMN(); }, [&] { return psk->GetOrg_UrovenMN(); },
                            [&] { return psk->GetSmazanyKategorie1MN(); }, [&] { return psk->GetSmazanyZvlStMN(); }}},
      {"storey", etaz, {[&] { return etaz->GetDrevinaMN(); }, [&] { return etaz->GetZalesneniMN(); },
                        [&] { return etaz->GetSmazanyDrevinaMN(); }, [&] { return etaz->GetSmazanyZalesneniMN(); },
                        [&] { return etaz->GetZvlStMN(); }}},
      {"species row", drev, {[&] { return drev->GetPoskozeniMN(); }, [&] { return drev->GetSmazanyPoskozeniMN(); },
                             [&] { return drev->GetKategorie1MN(); }, [&] { return drev->GetSmazanyZvlStMN(); }}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    std::vector<TLesniMnozina*> made;
    // All sets of a level are made before any is compared. A getter that took a sibling of the
    // same class for its own set would then show up as a repeated pointer.
    for (const TGetter& get : c.sets) made.push_back(get());
    for (size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(made[i], nullptr);
      EXPECT_GE(c.element->IndexOf(made[i]), 0);
      for (size_t j = 0; j < i; ++j) EXPECT_NE(made[i], made[j]);
    }
    // The second round runs when all the siblings exist, so a getter that merely took the first
    // set that fits would return the wrong one here.
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(c.sets[i](), made[i]) << i;
  }
  // Freed: the next set of its kind is made (and kept); the sets beside it stay.
  TLesniMnozina* removed = drev->GetSmazanyZvlStMN();
  TKategorie1MN* categories = drev->GetKategorie1MN();
  // Both sets exist since the loop above, so the number is settled. Freeing takes one child away
  // and the next getter adds one, which must bring it back to the same count.
  const int count = drev->GetCount();
  // From here categories dangles. The new set is not compared with it, since the freed address may
  // be handed out again.
  drev->FreeElement(categories);
  TKategorie1MN* again = drev->GetKategorie1MN();
  ASSERT_NE(again, nullptr);
  EXPECT_GE(drev->IndexOf(again), 0);
  EXPECT_EQ(drev->GetCount(), count);
  EXPECT_EQ(drev->GetKategorie1MN(), again);
  EXPECT_EQ(drev->GetSmazanyZvlStMN(), removed);
  // A list of codes read replaces the one the group held.
  auto* read = new TNasobny_LongIntMN;
  // The name is what ties this list to GetNPP_KODmn, so it is set before the group receives the
  // list.
  read->SetName("NPP_KODmn");
  psk->SetNextElement(read);
  EXPECT_EQ(psk->GetNPP_KODmn(), read);
  // Asking whether there is one makes none.
  TDrevina fresh;
  EXPECT_EQ(fresh.ExistingZvlStMN(), nullptr);
  EXPECT_EQ(fresh.GetCount(), 0);
  // The question about removed rows must look for the sets without the getters that make them, or
  // each check would leave empty sets behind.
  EXPECT_FALSE(fresh.GetMaSmazany());
  EXPECT_EQ(fresh.GetCount(), 0);
}

// The owners up the tree, in the usual places and where a row is held
// otherwise.
TEST_F(PlanTree, OwnersUpTheTree) {
  // The direct owner of a row is its set; these calls step over the set to the element that holds
  // it.
  EXPECT_EQ(drev->OwnerEtaz(), etaz);
  EXPECT_EQ(etaz->OwnerPorostniSkupina(), psk);
  EXPECT_EQ(psk->OwnerPorost(), por);
  EXPECT_EQ(por->OwnerDilec(), dil);
  EXPECT_EQ(Add<TZalesneni>(etaz->GetZalesneniMN(), "BK")->OwnerEtaz(), etaz);
  EXPECT_EQ(Add<TBezlesi>(por->GetBezlesiMN(), "1")->OwnerPorost(), por);
  // A row the storey holds itself, and one in a species set of the group.
  auto* held = new TDrevina;
  etaz->SetNextElement(held);
  EXPECT_EQ(held->OwnerEtaz(), etaz);
  auto* set = new TDrevinaMN;
  psk->SetNextElement(set);
  TDrevina* stray = Add<TDrevina>(set, "JD");
  // OwnerEtaz gives null when no storey stands above the row, and does not offer the group in its
  // place. The search by class goes further up and finds the group.
  EXPECT_EQ(stray->OwnerEtaz(), nullptr);
  EXPECT_EQ(stray->FindNearestOwnerOfClass(TPorostniSkupina::StaticClass()), psk);
  TEtaz alone;
  EXPECT_EQ(alone.OwnerPorostniSkupina(), nullptr);
}

TEST_F(PlanTree, ASecondDivisionFreesTheFirst) {
  // Taken before the second division is added, because odd may not be used afterwards.
  int32_t first = odd->RefNumber();
  Add<TOddeleni>(lhc->GetOddeleniMN(), "13");
  EXPECT_FALSE(Alive(first));
  EXPECT_EQ(lhc->GetOddeleniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(lhc->GetOddeleni()->GetName(), "ODD 13");
}

TEST_F(PlanTree, RemovalKeepsRowsOfPersistedOwners) {
  // A division never counts as new: its compartments always go to the removed set.
  EXPECT_FALSE(odd->GetMaSmazany());
  // The compartment is moved and not copied: the removed set must hold the same pointer.
  // Everything below dil stays alive with it, which is why etaz and drev can still be used at the
  // end of this test.
  odd->DeleteDilec(dil);
  EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 0);
  EXPECT_EQ(odd->GetSmazanyDilecMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(odd->GetSmazanyDilecMN()->Prvky()[0], dil);
  EXPECT_TRUE(odd->GetMaSmazany());
  EXPECT_EQ(odd->GetDilecMN()->GetAktualniPrvek(), nullptr);

  // A stand removed from a compartment created since loading is freed.
  auto* novy = Add<TDilec>(odd->GetDilecMN(), "2");
  auto* stand = Add<TPorost>(novy->GetPorostMN(), "b");
  int32_t ref = stand->RefNumber();
  // The owner was never loaded, so there is no stored row to delete later. The stand is freed at
  // once and no removed set is left to report.
  novy->DeletePorost(stand);
  EXPECT_FALSE(Alive(ref));
  EXPECT_FALSE(novy->GetMaSmazany());

  // Removing a species row from a loaded storey marks the storey edited.
  EXPECT_FALSE(etaz->BylEditovan);
  // Given a value before the removal so that the last line can show the move leaves it untouched.
  drev->RId = 77;
  etaz->DeleteDrevina(drev);
  EXPECT_TRUE(etaz->BylEditovan);
  EXPECT_TRUE(etaz->GetMaSmazany());
  EXPECT_EQ(etaz->GetSmazanyDrevinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(drev->RId, 77);  // the data store deletes its row by it
}

TEST_F(PlanTree, EveryRemovalHasItsSet) {
  auto* bzl = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  auto* jp = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  auto* ost = Add<TOstatni>(por->GetOstatniMN(), "1");
  auto* zal = Add<TZalesneni>(etaz->GetZalesneniMN(), "BK");
  auto* posk = Add<TPoskozeni>(drev->GetPoskozeniMN(), "3");
  auto* ktg = Add<TKategorie1>(por->GetKategorie1MN(), "10");
  auto* zvl = Add<TZvlSt>(por->GetZvlStMN(), "5");
  auto* psk2 = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "2");
  // Each kind goes through its own Delete method. All the owners here, por, etaz and drev, are
  // marked as loaded; on an unmarked owner the rows would be freed and the counts below would be
  // 0.
  por->DeleteBezlesi(bzl);
  por->DeleteJinyPozemek(jp);
  por->DeleteOstatni(ost);
  por->DeletePorostniSkupina(psk2);
  etaz->DeleteZalesneni(zal);
  drev->DeletePoskozeni(posk);
  por->DeleteKategorie1(ktg);
  por->DeleteZvlSt(zvl);
  // The getter makes an empty set if there is none, so the count of 1 is the proof here, not the
  // pointer.
  EXPECT_EQ(por->GetSmazanyBezlesiMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(por->GetSmazanyJinyPozemekMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(por->GetSmazanyOstatniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(por->GetSmazanyPorostniSkupinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(etaz->GetSmazanyZalesneniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(drev->GetSmazanyPoskozeniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(por->GetSmazanyKategorie1MN()->GetPocetPrvku(), 1);
  EXPECT_EQ(por->GetSmazanyZvlStMN()->GetPocetPrvku(), 1);
  // One of two groups was removed, so the other must still be in place.
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  EXPECT_TRUE(por->GetMaSmazany());
  EXPECT_TRUE(drev->GetMaSmazany());
  // The division has removed nothing itself; the answer comes from the stand and the species row
  // further down.
  EXPECT_TRUE(odd->GetMaSmazanyRekurz());
  EXPECT_FALSE(lhc->GetMaSmazanyRekurz());  // a unit created since loading has nothing to delete
  // A removed row is not current any more, so no chain reaches it.
  EXPECT_EQ(por->GetBezlesiMN()->GetAktualniPrvek(), nullptr);
}

TEST_F(PlanTree, ChainsOfCurrentElements) {
  EXPECT_EQ(lhc->AktualniDrevinaKdyzJe(), drev);
  EXPECT_EQ(lhc->GetAktualniDrevinaVzdy(), drev);
  EXPECT_EQ(lhc->AktualniPoskozeniKdyzJe(), nullptr);

  // The compartment just added becomes the current one. The chain now passes through it and ends
  // there, although the first compartment still has its stand, storey and species row.
  auto* empty = Add<TDilec>(odd->GetDilecMN(), "2");
  EXPECT_EQ(lhc->AktualniPorostKdyzJe(), nullptr);
  EXPECT_EQ(lhc->AktualniEtazKdyzJe(), nullptr);
  EXPECT_EQ(FirstChildSet<TPorostMN>(empty), nullptr);  // nothing was created

  // This call makes what is missing, so the checks that nothing was created must come before it.
  // The new stand becomes current, and the call that creates nothing then finds it too.
  TPorost* vzdy = lhc->GetAktualniPorostVzdy();
  ASSERT_NE(vzdy, nullptr);
  EXPECT_EQ(vzdy->GetName(), "POR Vzdy");
  EXPECT_EQ(empty->GetPorostMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(lhc->AktualniPorostKdyzJe(), vzdy);
}

TEST_F(PlanTree, DesignationsFollowTheKeyFields) {
  dil->SetDIL("5");
  EXPECT_EQ(dil->GetName(), "DIL 5");
  // A compartment outside any set has no set to take the prefix from, yet it must get the same
  // name.
  TDilec loose;
  loose.SetDIL("5");
  EXPECT_EQ(loose.GetName(), "DIL 5");
  // Writing the property as text has to go through the setter: both the number and the name must
  // change.
  odd->SetPropValue("ODD", "7");
  EXPECT_EQ(odd->GetName(), "ODD 7");
  EXPECT_EQ(odd->ODD, 7);
  auto* zvl = Add<TZvlSt>(por->GetZvlStMN(), "x");
  zvl->SetPropValue("ZVL_STATUT", "29");
  EXPECT_EQ(zvl->GetName(), "ZVLST 29");
  auto* tel = Add<TNasobny_Vlastnik>(psk->GetNasobny_VlastnikMN(), "x");
  tel->SetCISLO_TEL(123);
  EXPECT_EQ(tel->GetName(), "NasVlast 123");
  auto* org = por->GetOrg_UrovenMN();
  org->SetNovyPrvek("1");
  org->SetNovyPrvek("1");
  EXPECT_EQ(org->GetPocetPrvku(), 2);  // organisation levels always add
}

TEST_F(PlanTree, AreasOfCompositeElements) {
  // The land adds up to 1.25 + 0.5 + 0.25 = 2.0 on every level above. The 2 of the TOstatni row is
  // left out; with it the sum would be 4.
  psk->Plocha = 1.25;
  psk->Vymera = 1.3;
  auto* bzl = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  bzl->Plocha = 0.5;
  auto* jp = Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  jp->Plocha = 0.25;
  auto* ost = Add<TOstatni>(por->GetOstatniMN(), "1");
  ost->Plocha = 2;
  EXPECT_DOUBLE_EQ(dil->GetPlochaPUPFL(), 2.0);
  EXPECT_DOUBLE_EQ(odd->GetPlochaPUPFL(), 2.0);
  EXPECT_DOUBLE_EQ(lhc->GetPlochaPUPFL(), 2.0);
  EXPECT_DOUBLE_EQ(por->GetVymeraPUPFL(), 1.3);
  // Removed land is no longer the stand's.
  por->DeleteJinyPozemek(jp);
  EXPECT_DOUBLE_EQ(por->GetPlochaPUPFL(), 1.75);
  // With this flag on, GetPlocha answers with Vymera, 1.3, in place of the entered 1.25.
  psk->PouzivatPlochuJakoVymeru = true;
  EXPECT_DOUBLE_EQ(psk->GetPlocha(), 1.3);
}

TEST_F(PlanTree, TotalsOverTheStoreys) {
  drev->DR_TO = 10;
  drev->DR_TV = 4;
  drev->DR_ZAS_CEL = 300;
  auto* second = Add<TEtaz>(psk->GetEtazMN(), "2");
  auto* row = Add<TDrevina>(second->GetDrevinaMN(), "BK");
  row->DR_TV = 6;
  row->DR_ZAS_CEL = 50;
  // The fellings are 10 + 4 from the first storey and 6 from the second, 20 in all. TezbyVychovne
  // takes only the DR_TV part, 4 + 6 = 10, and the stock is 300 + 50 = 350.
  EXPECT_EQ(dil->GetTezbyCelkem(), 20);
  EXPECT_EQ(odd->GetTezbyVychovne(), 10);
  EXPECT_EQ(por->GetPropInteger("ZasobaCelkem"), 350);
}

TEST_F(PlanTree, MarkAllEditedReachesEveryRow) {
  auto* zal = Add<TZalesneni>(etaz->GetZalesneniMN(), "BK");
  auto* posk = Add<TPoskozeni>(drev->GetPoskozeniMN(), "3");
  auto* bzl = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  // One call on the division has to reach the side branches as well as the main path: planting,
  // damage and unstocked land.
  odd->MarkAllEdited();
  // The list type is written out because pointers to different classes give the compiler no common
  // type to deduce.
  for (TObecnyLesniPrvek* e : std::initializer_list<TObecnyLesniPrvek*>{odd, dil, por, psk, etaz, drev, zal, posk, bzl})
    EXPECT_TRUE(e->BylEditovan) << e->GetName();
}

// ---------------------------------------------------------------- entry modes and colours

TEST_F(PlanTree, ColoursBecomeEntryModesOnSave) {
  // Colours are kept in cell descriptors, so the descriptors must exist before a colour can be
  // set.
  drev->EnsureVlastnosti();
  drev->SetUklBarva("ZAST", clAqua);
  // Alone this cell would give mode 1, the pair that EntryModesBecomeColoursOnLoad checks the
  // other way round.
  drev->SetUklBarva("DR_ZAS_HA", clAqua);
  drev->SetUklBarva("N_ObjemHaTV", clAqua);
  auto* zal = Add<TZalesneni>(etaz->GetZalesneniMN(), "BK");
  zal->EnsureVlastnosti();
  zal->SetUklBarva("ZAL_DR_P", clAqua);
  // Both planting cells are coloured. ZAL_DR_P goes with mode 1 in the load test, so the expected
  // 2 shows that ZAL_P_st takes precedence.
  zal->SetUklBarva("ZAL_P_st", clAqua);
  etaz->EnsureVlastnosti();
  // This colour sits on the storey, while the mode ZpZadTO is kept on its species rows.
  etaz->SetUklBarva("TO_P_TAX", clAqua);
  odd->SetZpZadFromColours();
  EXPECT_EQ(drev->ZPZADZAS, "0");  // ZAST is asked last and wins
  EXPECT_EQ(drev->ZpZadTV, "2");
  EXPECT_EQ(zal->ZpZadZal, 2);
  EXPECT_EQ(drev->ZpZadTO, "2");
}

TEST_F(PlanTree, EntryModesBecomeColoursOnLoad) {
  psk->Plocha = 2;
  // The storey area and the final felling are both 1.5, so TO_P_TAX must keep the default colour
  // even though ZpZadTO is 2. The 0.4 of TV_P is only a part of the storey and is shown as
  // entered.
  etaz->ETAZ_PS = 1.5;
  etaz->TO_P = 1.5;  // the whole storey: the final felling is not an entered value
  etaz->TV_P = 0.4;
  drev->ZpZadTO = "2";
  drev->ZPZADZAS = "1";
  drev->ZpZadTV = "3";
  auto* zal = Add<TZalesneni>(etaz->GetZalesneniMN(), "BK");
  zal->ZpZadZal = 1;
  // Starts as true, so that false afterwards proves the call writes the result itself.
  bool conflict = true;
  odd->SetColoursFromZpZad(conflict);
  EXPECT_FALSE(conflict);
  EXPECT_EQ(etaz->GetUklBarva("TO_P_TAX"), kColourDefault);
  EXPECT_EQ(etaz->GetUklBarva("TV_P_TAX"), clAqua);
  EXPECT_EQ(etaz->GetUklBarva("PRO_P"), kColourDefault);
  EXPECT_EQ(etaz->GetUklBarva("ETAZ_PS"), clAqua);
  EXPECT_TRUE(etaz->BylEditovan);
  // Mode 1 colours DR_ZAS_HA alone; ZAST, the cell of mode 0, must stay at the default. In the
  // same way mode 3 of ZpZadTV leads to DR_TV.
  EXPECT_EQ(drev->GetUklBarva("DR_ZAS_HA"), clAqua);
  EXPECT_EQ(drev->GetUklBarva("ZAST"), kColourDefault);
  EXPECT_EQ(drev->GetUklBarva("DR_TV"), clAqua);
  EXPECT_EQ(zal->GetUklBarva("ZAL_DR_P"), clAqua);
  EXPECT_TRUE(drev->BylEditovan);

  // A second entered stock cell is a conflict the caller reports.
  drev->ResetUklBarvy();
  drev->SetUklBarva("DR_TV", clAqua);
  etaz->ResetUklBarvy();
  auto* second = Add<TDrevina>(etaz->GetDrevinaMN(), "BK");
  second->EnsureVlastnosti();
  second->ZPZADZAS = "2";
  odd->SetColoursFromZpZad(conflict);
  EXPECT_FALSE(conflict);
  // Stock mode 2 belongs to DR_ZAS_CEL, and the same code reads as dleVsCel through the
  // enumeration.
  EXPECT_EQ(second->GetUklBarva("DR_ZAS_CEL"), clAqua);
  EXPECT_EQ(second->GetZpZadZasT(), dleVsCel);

  // The flags run opposite to the colours: the coloured ETAZ_PS gives false, while TO_P_TAX and
  // PRO_P at the default colour give true.
  odd->SetStoreyFlagsFromColours();
  EXPECT_FALSE(etaz->ETAZ_PSMenit);
  EXPECT_TRUE(etaz->TO_PMenit);
  EXPECT_TRUE(etaz->PRO_PMenit);
}

TEST_F(PlanTree, StockModeFromTheStorey) {
  // A second row, so the loop below shows that the mode is given to each species of the storey and
  // not just to the current one.
  Add<TDrevina>(etaz->GetDrevinaMN(), "BK");
  struct Case {
    int32_t code;
    const char* stored;
  } cases[] = {{1, "2"}, {2, "1"}, {6, "1"}, {3, "4"}, {4, "0"}, {5, "3"}};
  for (const Case& c : cases) {
    etaz->M_Z_ZASOBY = c.code;
    etaz->ApplyMZZasobyToSpecies();
    for (TElement* e : etaz->GetDrevinaMN()->Prvky()) EXPECT_EQ(static_cast<TDrevina*>(e)->ZPZADZAS, c.stored) << c.code;
  }
  // Code 9 is not in the table. The last case was code 5, which left 3 in the rows, and 3 is still
  // expected after this call.
  etaz->M_Z_ZASOBY = 9;
  etaz->ApplyMZZasobyToSpecies();
  EXPECT_EQ(drev->ZPZADZAS, "3");
}

TEST(PlanDescriptors, OnlyTheCellsOfTheLevel) {
  TDilec d;
  d.CreateVlastnosti();
  EXPECT_EQ(d.GetVlastnosti()->GetPocetPrvku(), 1);
  EXPECT_EQ(ColorToBarvaCis(d.GetUklBarva("DIL")), 0);
  // A property without a cell gives a value of its own, different from the default colour, so a
  // caller can tell an unknown cell from an uncoloured one.
  EXPECT_EQ(d.GetUklBarva("CeleOznaceni"), kColourNoDescriptor);
  TBezlesi b;
  b.CreateVlastnosti();
  // The kind's own 17 cells are followed by 12 for the protection codes, 29 in all.
  EXPECT_EQ(b.GetVlastnosti()->GetPocetPrvku(), 17 + 12);
  EXPECT_EQ(ColorToBarvaCis(b.GetUklBarva("MNG_REZIM")), 0);
  // Land of each kind: the kind's cells, then those of the nature-protection
  // codes, the last one current.
  TJinyPozemek j;
  TOstatni o;
  const struct {
    TLesniPlosnyNeporostniPrvek* land;
    size_t kindCells;
    const char* first;
  } kinds[] = {{&b, 17, "VLAS BZL"}, {&j, 15, "VLAS JP"}, {&o, 14, "VLAS OST"}};
  for (const auto& k : kinds) {
    // The first element already has its descriptors from the lines above. Making them again would
    // raise the message that the end of this test expects.
    if (!k.land->GetVlastnosti()) k.land->CreateVlastnosti();
    TVlastnostiMN* list = k.land->GetVlastnosti();
    EXPECT_EQ(list->GetJmenoAktualnihoPrvku(), "MNG_REZIM") << k.first;
    const std::vector<TElement*> cells = list->Prvky();
    ASSERT_EQ(cells.size(), k.kindCells + 12) << k.first;
    EXPECT_EQ(cells[0]->GetName(), k.first);
    // The kind's cells take the indexes from 0 to kindCells - 1, so this is the first protection
    // code: index 17 for TBezlesi, with the last cell at 28.
    EXPECT_EQ(cells[k.kindCells]->GetName(), "VLAS EVL_KOD") << k.first;
    EXPECT_EQ(cells.back()->GetName(), "VLAS MNG_REZIM") << k.first;
  }
  // The answer has to be queued before the call that shows the message.
  rtl::test::Responder().Expect(rtl::mrOk, "Pozor, Vlastnosti už jsou vytvořené");
  d.CreateVlastnosti();
}

TEST(PlanRows, AreaTableAndTextRecord) {
  TFPole table;
  EXPECT_EQ(table.GetCount(), 40);
  // Rows are counted from 1: 0 gives null and 40 is the last valid number.
  EXPECT_EQ(table.GetRow(0), nullptr);
  ASSERT_NE(table.GetRow(40), nullptr);
  rtl::test::Responder().Expect(rtl::mrOk, "Pozor uřezávám Klasifikátor");
  // One character over the limit: 31 go in, the message appears, and 30 are kept.
  table.GetRow(1)->SetPropValue("Klasifikator", std::string(31, 'k'));
  EXPECT_EQ(table.GetRow(1)->Klasifikator, std::string(30, 'k'));
  TOwPopisText text;
  // The two values sit behind the first eight characters: 012 is read as the number 12, without
  // its leading zero, and the rest is a.
  text.Lines[0] = "12345678012a";
  EXPECT_EQ(text.GetODD(), 12);
  EXPECT_EQ(text.GetPORDIL(), "a");
}

TEST(PlanDates, TheYearIsTheFirstRunOfFourDigits) {
  struct Case { const char* date; const char* year; int32_t number; };
  // A run counts only when it is exactly four digits long. 20210101 is a single run of eight and
  // gives no year, and in 123.12345.2030 the runs of three and five are passed over before 2030 is
  // taken. Where there is no year, the text is empty and the number is 0.
  for (const Case& c : {Case{"1.1.2021", "2021", 2021}, Case{"01.01.2021", "2021", 2021},
                        Case{"2021-01-01", "2021", 2021}, Case{"2021", "2021", 2021}, Case{" 2021 ", "2021", 2021},
                        Case{"20210101", "", 0}, Case{"1.1.21", "", 0}, Case{"", "", 0}, Case{"rok", "", 0},
                        Case{"123.12345.2030", "2030", 2030}}) {
    EXPECT_EQ(YearOfDate(c.date), c.year) << c.date;
    EXPECT_EQ(YearNumberOfDate(c.date), c.number) << c.date;
  }
}

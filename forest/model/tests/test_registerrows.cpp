/*
 * Checks the rows of an activity register: keys and codes built from a row's fields, names looked
 * up in a table the register points to, a monthly bark-beetle balance, and saving and loading. The
 * second half hangs one register on a double of the forest unit and lets storeys below it pick
 * their rows by a place key. The picked rows are the unit's own objects, not copies. Each test
 * calls RegisterForestBaseClasses, directly or through SetUp, before it makes rows or storeys.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PlanTestSupport.h"
#include "db/MemTable.h"
#include "forest/ElementSetFiles.h"
#include "forest/PlanHierarchy.h"
#include "forest/RegisterRows.h"
#include "framework/NerionClasses.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/TestSupport.h"

namespace {

struct RegisterRowValues {
  int32_t vykon, podVykon, rok, mesic, den;
  double mnozstvi;
};

// A row is named by its running number, so the first one in an empty set is "1". The set receives
// the row and no test deletes it; the returned pointer serves for further changes and checks. The
// place fields stay at their defaults.
TRadekLHEvidence* AddRow(TRadekLHEvidenceMN* set, const RegisterRowValues& s) {
  auto* row = new TRadekLHEvidence;
  row->SetName(std::to_string(set->GetPocetPrvku() + 1));
  row->Vykon = s.vykon;
  row->PodVykon = s.podVykon;
  row->Rok = s.rok;
  row->Mesic = s.mesic;
  row->Den = s.den;
  row->Mnozstvi = s.mnozstvi;
  set->SetNextElement(row);
  return row;
}

// Activity, date and quantity are the same for each row made here, so such rows differ only in
// their place.
TRadekLHEvidence* PlaceRow(TRadekLHEvidenceMN* set, int32_t odd, const char* dil, const char* por, const char* psk,
                           const char* etaz) {
  auto* row = AddRow(set, {700, 0, 2024, 1, 1, 1});
  row->ODD = odd;
  row->DIL = dil;
  row->POR = por;
  row->PSK = psk;
  row->ETAZ = etaz;
  return row;
}

// A code is the activity in three digits followed by the sub-activity in three: 111 and 5 give
// "111005". The register gets only a plain pointer to the table, so the caller must keep the
// returned object alive while names are looked up.
std::unique_ptr<db::TMemTable> ActivityTable() {
  auto table = std::make_unique<db::TMemTable>();
  for (const char* column : {"Kod", "POPIS", "SRAFA"}) table->FieldDefs.Add(column, db::ftString, 40);
  table->Open();
  for (auto [kod, popis, srafa] : {std::tuple{"111005", "Těžba kůrovcového dříví", "3"},
                                   std::tuple{"700000", "Kůrovec zjištěn", "7"}}) {
    table->Append();
    table->FieldByName("Kod").SetAsString(kod);
    table->FieldByName("POPIS").SetAsString(popis);
    table->FieldByName("SRAFA").SetAsString(srafa);
    table->Post();
  }
  return table;
}

}  // namespace

TEST(RegisterRows, KeysAndCodes) {
  RegisterForestBaseClasses();
  TRadekLHEvidenceMN set;
  TRadekLHEvidence* row = AddRow(&set, {111, 5, 2024, 3, 20, 0});
  row->ODD = 7;
  row->DIL = "1";
  row->POR = "a";
  row->PSK = "2";
  row->RokZadani = 2024;
  row->MesicZadani = 4;
  row->DenZadani = 1;
  row->ZadaniHodina = 13;
  row->ZadaniMinuta = 5;
  row->ZadaniVterina = 9;
  // ETAZ is still empty, so the storey part of the key comes from PSK "2". ODD is filled on the
  // left to four characters, with blanks in one key and dashes in the other.
  const std::string place = "1a" + NormalizePsk("2") + NormalizedEtaz("2");
  EXPECT_EQ(row->GetPropValue("OddDilPorPskEt"), "   7" + place);
  EXPECT_EQ(row->GetPropValue("OddDilPorPskEtMinus"), "---7" + place);
  EXPECT_EQ(row->GetPropValue("Kod"), "111005");
  // Zeros pad each number to a fixed width: activity four digits, sub-activity three, year five,
  // month and day three. Text order then equals number order; unpadded, month 12 would sort before
  // month 3.
  EXPECT_EQ(row->GetVykPodvykDat(), "0111" "005" "02024" "003" "020");
  EXPECT_EQ(row->GetRokMesicVykon(), "02024" "003" "0111");
  EXPECT_EQ(row->GetCasZadani(), "02024" "004" "001" "013" "005" "009");
  // ETAZ given: it is read normalised; PSK "3/2" gives its part before "/".
  row->ETAZ = "1";
  EXPECT_EQ(row->GetPropValue("ETAZ"), NormalizedEtaz("1"));
  row->ETAZ.clear();
  row->PSK = "3/2";
  EXPECT_EQ(row->GetETAZ(), NormalizedEtaz("3"));
  // Four characters are the least width, not a limit: a five-digit ODD is kept whole.
  row->ODD = 12345;
  EXPECT_EQ(row->GetOddDilPorPskEtMinus().substr(0, 5), "12345");
}

TEST(RegisterRows, ActivityNamesFromTheOwningRegister) {
  RegisterForestBaseClasses();
  TRadekLHEvidence loose;
  loose.Vykon = 111;
  loose.PodVykon = 5;
  EXPECT_EQ(loose.GetNazevCinnosti(), "");
  EXPECT_EQ(loose.GetSrafa(), "");

  TRadekLHEvidenceMN set;
  TRadekLHEvidence* felled = AddRow(&set, {111, 5, 2024, 1, 1, 0});
  // A row in a register without a table reads "*", while the loose row above, in no register at
  // all, reads an empty text.
  EXPECT_EQ(felled->GetSrafa(), "*");
  auto table = ActivityTable();
  set.TabulkaCinnosti = table.get();
  EXPECT_EQ(felled->GetPropValue("NazevCinnosti"), "Těžba kůrovcového dříví");
  EXPECT_EQ(felled->GetPropValue("Srafa"), "3");
  TRadekLHEvidence* unknown = AddRow(&set, {5, 0, 2024, 1, 1, 0});
  EXPECT_EQ(unknown->GetNazevCinnosti().substr(0, 1), "*");
}

TEST(RegisterRows, BarkBeetleBalanceByMonth) {
  RegisterForestBaseClasses();
  TRadekLHEvidenceMN set;
  // Activity 700 adds to the balance and 111 with sub-code 5 takes from it. Quantities become
  // whole numbers, with halves going to the even neighbour.
  for (const RegisterRowValues& s : std::vector<RegisterRowValues>{
           {700, 0, 2024, 3, 20, 10},    // after the 15th: April
           {700, 1, 2024, 12, 20, 4},    // December stays December
           {111, 5, 2024, 6, 5, 3},      // decrease in June
           {111, 4, 2024, 6, 5, 50},     // another sub-code: nothing
           {700, 0, 2023, 5, 1, 7},      // earlier years: opening stock only
           {111, 5, 2022, 5, 1, 2.5},    // 2.5 rounds to 2
           {700, 0, 2025, 1, 1, 99},     // later years: nothing
           {700, 0, 2024, 0, 1, 8},      // month 0: element 0, not in the closing stocks
           {700, 0, 2024, 13, 1, 40},    // no such month: skipped
           {700, 0, 2024, 12, 31, 0.5},  // 0.5 rounds to 0
       })
    AddRow(&set, s);
  TMesicKurovceMN* balance = set.GetMesicKurovceMN(2024);
  ASSERT_EQ(balance->GetPocetPrvku(), 13);
  EXPECT_EQ(balance->Rok, 2024);
  // The opening stock is 7 from 2023 less 2 from 2022.
  EXPECT_EQ(balance->GetMesicKurovceAt(0)->KonecnyStav, 5);
  EXPECT_EQ(balance->GetMesicKurovceAt(0)->Prirustek, 8);
  EXPECT_EQ(balance->GetMesicKurovceAt(4)->Prirustek, 10);
  EXPECT_EQ(balance->GetMesicKurovceAt(3)->Prirustek, 0);
  EXPECT_EQ(balance->GetMesicKurovceAt(12)->Prirustek, 4);
  EXPECT_EQ(balance->GetMesicKurovceAt(6)->Ubytek, 3);
  EXPECT_EQ(balance->GetMesicKurovceAt(13), nullptr);
  // April raises 5 to 15, June takes 3 and leaves 12, December adds 4 and ends at 16. The 8 of
  // month 0 shows as an increase but enters no closing stock.
  const int32_t closing[13] = {5, 5, 5, 5, 15, 15, 12, 12, 12, 12, 12, 12, 16};
  for (int m = 0; m <= 12; ++m) EXPECT_EQ(balance->GetMesicKurovceAt(m)->KonecnyStav, closing[m]) << m;

  // The same year again is not recomputed; another year is.
  AddRow(&set, {700, 0, 2024, 1, 1, 100});
  // The January row of 100 is already in the set, yet 0 is read because the last computed year is
  // kept. Asking for 2025 replaces it, so the request for 2024 at the end computes again and finds
  // the 100.
  EXPECT_EQ(set.GetMesicKurovceMN(2024)->GetMesicKurovceAt(1)->Prirustek, 0);
  EXPECT_EQ(set.GetMesicKurovceMN(2025)->GetMesicKurovceAt(1)->Prirustek, 99);
  // Every row of 2024 now counts for the opening stock, whatever its month.
  EXPECT_EQ(set.GetMesicKurovceMN(2025)->GetMesicKurovceAt(0)->KonecnyStav, 5 + 10 + 4 - 3 + 8 + 40 + 0 + 100);
  EXPECT_EQ(set.GetMesicKurovceMN(2024)->GetMesicKurovceAt(1)->Prirustek, 100);
}

TEST(RegisterRows, RegisteredAndStoredWithoutTheKeys) {
  RegisterForestBaseClasses();
  EXPECT_NE(FindElementClass("TRadekLHEvidence"), nullptr);
  EXPECT_NE(FindElementClass("TRadekLHEvidenceMN"), nullptr);
  rtl::test::TempDir dir;
  TWorld world;
  TRadekLHEvidenceMN set;
  set.Druhtrideni = EvDleDatumu;
  TRadekLHEvidence* row = AddRow(&set, {111, 5, 2024, 3, 20, 12.5});
  row->PSK = "1";
  row->Poznamka = "kůrovec";
  ASSERT_TRUE(SaveQavFile(&set, dir.File("evidence.qav"), 0));
  std::unique_ptr<TOwnerEntity> back(LoadQavFile(dir.File("evidence.qav"), true, {}));
  Application().DiscardPending();
  auto* loaded = dynamic_cast<TRadekLHEvidenceMN*>(back.get());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetPropValue("Druhtrideni"), "EvDleDatumu");
  ASSERT_EQ(loaded->GetPocetPrvku(), 1);
  auto* r = static_cast<TRadekLHEvidence*>(loaded->Prvky().front());
  EXPECT_EQ(r->GetVykPodvykDat(), row->GetVykPodvykDat());
  EXPECT_EQ(r->Mnozstvi, 12.5);
  EXPECT_EQ(r->Poznamka, "kůrovec");
  EXPECT_EQ(r->GetPSK(), NormalizePsk("1"));
}

// ---------------------------------------------------------------- the storey's register

namespace {

// The forest-unit object: owns the unit and keeps the unit's register.
class TLesniCelekEvidenceDouble : public TObecnyLesniPrvek, public TUnitRegisterSource {
 public:
  TLesniCelekEvidenceDouble() {
    registr = new TRadekLHEvidenceMN;
    SetNextElement(registr);
  }
  TRadekLHEvidenceMN* UnitRegister() override { return registr; }
  TRadekLHEvidenceMN* registr;
};

// Builds the chain from the unit object down to stand "a"; the tests add only storeys and rows.
// The plan must hang below celek, because a storey with no unit above it gets an empty register.
struct StoreyRegister : ::testing::Test {
  TLesniCelekEvidenceDouble celek;
  TLHC* lhc = nullptr;
  TPorost* stand = nullptr;
  std::unique_ptr<db::TMemTable> activities = ActivityTable();

  void SetUp() override {
    RegisterForestBaseClasses();
    lhc = new TLHC;
    celek.SetNextElement(lhc);
    auto* odd = Add<TOddeleni>(lhc->GetOddeleniMN(), "7");
    odd->ODD = 7;
    auto* dil = Add<TDilec>(odd->GetDilecMN(), "1");
    dil->DIL = "1";
    stand = Add<TPorost>(dil->GetPorostMN(), "a");
    stand->POR = "a";
    celek.registr->TabulkaCinnosti = activities.get();
  }
  // A group is made only when the stand has none with this psk, so storeys "1" and "2" of psk "1"
  // share one group.
  TEtaz* Storey(const char* psk, const char* etaz) {
    TPorostniSkupina* group = stand->FindPorostniSkupina(psk);
    if (!group) {
      group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), psk);
      group->SetPSK(psk);
    }
    auto* storey = Add<TEtaz>(group->GetEtazMN(), etaz);
    storey->SetPropValue("ETAZ", etaz);
    return storey;
  }
};

}  // namespace

TEST_F(StoreyRegister, AStoreyPicksExactlyItsRows) {
  TEtaz* first = Storey("1", "1");
  TEtaz* second = Storey("1", "2");
  TEtaz* other = Storey("2", "1");
  TRadekLHEvidenceMN* unit = celek.registr;
  TRadekLHEvidence* a = PlaceRow(unit, 7, "1", "a", "1", "1");
  PlaceRow(unit, 7, "1", "a", "1", "2");
  PlaceRow(unit, 7, "1", "a", "2", "1");
  TRadekLHEvidence* b = PlaceRow(unit, 7, "1", "a", "1", "1");
  // This row differs only in the division: its key begins "--17" against the wanted "---7".
  PlaceRow(unit, 17, "1", "a", "1", "1");
  PlaceRow(unit, 7, "1", "b", "1", "1");
  unit->SortByProperty("OddDilPorPskEtMinus", true);
  unit->SetAktualniPrvek(b);

  EXPECT_EQ(first->GetRegisterKey(), "---7" "1" "a" + NormalizePsk("1") + NormalizedEtaz("1"));
  TRadekLHEvidenceMN* rows = first->GetRadekLHEvidenceMN();
  ASSERT_EQ(rows->GetPocetPrvku(), 2);
  for (TElement* e : rows->Prvky()) EXPECT_TRUE(e == a || e == b);
  // The unit's current row has the storey's key: it is current here too.
  EXPECT_EQ(rows->GetAktualniPrvek(), b);
  EXPECT_EQ(rows->TabulkaCinnosti, activities.get());
  EXPECT_EQ(rows, first->GetRadekLHEvidenceMN());
  // Not a child of the storey: never streamed or copied with it.
  EXPECT_LT(first->IndexOf(rows), 0);

  TRadekLHEvidenceMN* secondRows = second->GetRadekLHEvidenceMN();
  EXPECT_EQ(secondRows->GetPocetPrvku(), 1);
  // Row b is still the unit's current row but has another storey's key, so nothing is current
  // here.
  EXPECT_EQ(secondRows->GetAktualniPrvek(), nullptr);
  EXPECT_EQ(other->GetRadekLHEvidenceMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(static_cast<TRadekLHEvidence*>(secondRows->Prvky().front())->GetNazevCinnosti(), "Kůrovec zjištěn");

  // The rows are shared: the unit's register still has all of them.
  EXPECT_EQ(unit->GetPocetPrvku(), 6);
}

TEST_F(StoreyRegister, CurrentRowOfTheCurrentStoreyIsMadeWhenMissing) {
  Storey("1", "1");
  PlaceRow(celek.registr, 7, "1", "a", "2", "1");
  celek.registr->SortByProperty("OddDilPorPskEtMinus", true);
  // The only row lies in PSK "2", so the current storey has none and one is made. The second call
  // must return that same row, and the unit's register still counts 1, so the made row is not
  // added to it.
  TRadekLHEvidence* row = lhc->AktualniRadekLHEvidenceVzdy();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetName(), "R_LHEVID Vzdy");
  EXPECT_EQ(lhc->AktualniRadekLHEvidenceVzdy(), row);
  EXPECT_EQ(celek.registr->GetPocetPrvku(), 1);
}

TEST(StoreyRegisterAlone, AStoreyOutsideAUnitHasAnEmptyRegister) {
  RegisterForestBaseClasses();
  TEtaz storey;
  EXPECT_EQ(storey.GetRadekLHEvidenceMN()->GetPocetPrvku(), 0);
  // With nothing above the storey the division counts as 0 and the other parts of the key are
  // empty.
  EXPECT_EQ(storey.GetRegisterKey(), "---0");
}

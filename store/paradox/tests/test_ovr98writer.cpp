#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "Ovr98Fixture.h"
#include "Ovr98TreeCompare.h"
#include "codelists/Ciselnik.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"

using namespace store::test;

namespace {

struct WrData {
  Ovr98Fixture fx;
  WrData() {
    CreateDataTables98(fx.DataDir);
    RegisterCodeListClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
  }
  ~WrData() { ResetModelSwitches(); }
};

struct WrModule {
  std::unique_ptr<TOvr98> m = std::make_unique<TOvr98>();
  WrModule() { m->FormCreate(); }
  TOvr98* operator->() { return m.get(); }
  TOvr98& operator*() { return *m; }
};

// Every division of the module, read from the first.
std::vector<std::unique_ptr<TOddeleni>> WrReadAll(TOvr98& m) {
  std::vector<std::unique_ptr<TOddeleni>> out;
  m.TB_ODD.First();
  while (!m.TB_ODD.Eof()) {
    TOddeleni* d = nullptr;
    NactiOddeleni_DB98(d, m, false);
    out.emplace_back(d);
  }
  return out;
}

std::vector<std::string> WrDifferences(TOddeleni& a, TOddeleni& b) {
  std::vector<std::string> out;
  CompareTrees(a, b, "ODD " + std::to_string(a.ODD), out);
  return out;
}

std::string WrJoin(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size() && i < 30; ++i) s += lines[i] + "\n";
  return s;
}

}  // namespace

TEST(Ovr98Writer, AGeneratedUnitIsAppendedWholeAndReadsBackEqual) {
  WrData data;
  TGeneratedUnit unit = GenerateUnit(7, 200);
  WrModule m;
  std::vector<TOddeleni*> divisions;
  for (auto& d : unit.Divisions) divisions.push_back(d.get());
  ASSERT_GE(divisions.size(), 2u);
  for (TOddeleni* d : divisions) EXPECT_TRUE(UlozZmenyOddeleni_DB98(d, *m, false));
  EXPECT_EQ(m->RowWriteErrors, 0);

  std::vector<std::unique_ptr<TOddeleni>> back = WrReadAll(*m);
  ASSERT_EQ(back.size(), divisions.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(WrJoin(WrDifferences(*divisions[i], *back[i])), "");
}

namespace {

// A generated division with one element of every kind in its first stand,
// saved whole and read back.
struct WrStored {
  WrData data;
  TGeneratedUnit unit = GenerateUnit(11, 8);
  WrModule m;
  std::unique_ptr<TOddeleni> read;

  WrStored() {
    TOddeleni& d = *unit.Divisions.front();
    TPorost* stand = d.GetDilecMN()->At(0)->GetPorostMN()->At(0);
    stand->GetZvlStMN()->SetNovyPrvek("12");
    stand->GetZvlStMN()->Current()->ZVL_STATUT = "12";
    for (const char* set : {"BZL", "JP", "OST"}) {
      TLesniMnozina* s = std::string(set) == "BZL"  ? static_cast<TLesniMnozina*>(stand->GetBezlesiMN())
                         : std::string(set) == "JP" ? static_cast<TLesniMnozina*>(stand->GetJinyPozemekMN())
                                                    : static_cast<TLesniMnozina*>(stand->GetOstatniMN());
      if (s->GetPocetPrvku() > 0) continue;
      s->SetNovyPrvek("4");
      auto* land = static_cast<TLesniPlosnyNeporostniPrvek*>(s->GetAktualniPrvek());
      land->SetPropValue(set, "4");
      land->Plocha = land->Plocha0 = land->Vymera = 0.5;
    }
    TEtaz* storey = WrStorey(d);
    if (storey->GetZalesneniMN()->GetPocetPrvku() == 0) {
      storey->GetZalesneniMN()->SetNovyPrvek("BK");
      TZalesneni* z = storey->GetZalesneniMN()->Current();
      z->ZAL_DRUH = "1";
      z->SetZAL_DR("BK");
      z->ZAL_P = 0.25;
      z->ZAL_DR_P = 100;
    }
    TDrevina* species = storey->GetDrevinaMN()->At(0);
    if (species->GetPoskozeniMN()->GetPocetPrvku() == 0) {
      species->GetPoskozeniMN()->SetNovyPrvek("3");
      species->GetPoskozeniMN()->Current()->SetPOSKOZ_D(3);
      species->GetPoskozeniMN()->Current()->POSKOZ_R = 20;
    }
    EXPECT_TRUE(UlozZmenyOddeleni_DB98(&d, *m, false));
    read = Reread();
  }
  std::unique_ptr<TOddeleni> Reread() {
    m->TB_ODD.First();
    TOddeleni* d = nullptr;
    NactiOddeleni_DB98(d, *m, false);
    return std::unique_ptr<TOddeleni>(d);
  }
  static TEtaz* WrStorey(TOddeleni& d) {
    return d.GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
  }
  TPorost* Stand() { return read->GetDilecMN()->At(0)->GetPorostMN()->At(0); }
  TEtaz* Storey() { return WrStorey(*read); }
};

// The IDs of the rows posted on a table while it lives (VAZBA for tables
// whose IDs are not their own).
struct WrPosts {
  db::TTable& table;
  db::TDataSet::TDataSetNotifyEvent saved;
  std::set<int> ids;
  WrPosts(db::TTable& t, const char* key = "ID") : table(t), saved(t.BeforePost) {
    std::string column = key;
    t.BeforePost = [this, column](db::TDataSet& ds) {
      ids.insert(ds.FieldByName(column).AsInteger());
      if (saved) saved(ds);
    };
  }
  ~WrPosts() { table.BeforePost = saved; }
};

}  // namespace

TEST(Ovr98Writer, EveryKindEditedAndAddedIsStoredAndReadBackEqual) {
  WrStored s;
  TOddeleni& d = *s.read;
  TPorost* stand = s.Stand();
  TEtaz* storey = s.Storey();
  auto edit = [](TObecnyLesniPrvek* e, const char* property, const std::string& value) {
    e->SetPropValue(property, value);
    e->BylEditovan = true;
  };
  edit(&d, "ODD", "21");
  edit(d.GetDilecMN()->At(0), "DIL", "a");
  edit(stand, "LES_OBL", "42");
  edit(stand->GetKategorie1MN()->At(0), "KATEGORIE", "21");
  stand->GetKategorie1MN()->At(0)->SetName("KTG 21");
  edit(stand->GetZvlStMN()->At(0), "ZVL_STATUT", "13");
  edit(stand->GetBezlesiMN()->At(0), "KVAL_P", "2");
  edit(stand->GetJinyPozemekMN()->At(0), "KVAL_P", "2");
  edit(stand->GetOstatniMN()->At(0), "KVAL_P", "2");
  edit(stand->GetPorostniSkupinaMN()->At(0), "PRIB_VZD", "4");
  edit(storey, "VEK", "77");
  edit(storey->GetZalesneniMN()->At(0), "ZAL_DR_P", "60");
  edit(storey->GetDrevinaMN()->At(0), "VYSKA", "31");
  edit(storey->GetDrevinaMN()->At(0)->GetPoskozeniMN()->At(0), "POSKOZ_R", "40");
  // New elements of several kinds.
  stand->GetKategorie1MN()->SetNovyPrvek("21c");
  stand->GetKategorie1MN()->Current()->KATEGORIE = "21c";
  storey->GetDrevinaMN()->SetNovyPrvek("TR");
  TDrevina* added = storey->GetDrevinaMN()->Current();
  added->SetDR_ZKR("TR");
  added->ZAST = 1;
  added->GEN_KLAS = "B";
  added->DR_CBP = 5;
  added->GetPoskozeniMN()->SetNovyPrvek("5");
  added->GetPoskozeniMN()->Current()->SetPOSKOZ_D(5);
  added->GetPoskozeniMN()->Current()->POSKOZ_R = 10;

  EXPECT_TRUE(UlozZmenyOddeleni_DB98(&d, *s.m, false));
  EXPECT_GT(added->RId, 0);
  EXPECT_EQ(added->GetPoskozeniMN()->At(0)->Vazba, added->RId);
  std::unique_ptr<TOddeleni> again = s.Reread();
  EXPECT_EQ(again->ODD, 21);
  // The division is named by its number when read; in memory ODD leaves the name.
  d.SetName(again->GetName());
  std::vector<std::string> differences;
  CompareTrees(d, *again, "ODD", differences);
  EXPECT_EQ(WrJoin(differences), "");
}

TEST(Ovr98Writer, OnlyTheRowsOfEditedElementsArePosted) {
  WrStored s;
  TEtaz* storey = s.Storey();
  std::set<int> allSpecies;
  for (TElement* e : storey->GetDrevinaMN()->Prvky()) allSpecies.insert(static_cast<TDrevina*>(e)->RId);
  ASSERT_GE(allSpecies.size(), 2u);
  TDrevina* first = storey->GetDrevinaMN()->At(0);
  TPorostniSkupina* group = s.Stand()->GetPorostniSkupinaMN()->At(0);

  {
    // One species edited: its row alone; the stand group's rows follow its change.
    WrPosts species(s.m->TB_DR), groups(s.m->TB_SK), notes(s.m->TB_PS_POZN, "VAZBA"), stands(s.m->TB_Porost);
    first->ZAST += 1;
    first->BylEditovan = true;
    EXPECT_TRUE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));
    EXPECT_EQ(species.ids, std::set<int>{first->RId});
    EXPECT_EQ(groups.ids, std::set<int>{group->RId});
    EXPECT_EQ(notes.ids, std::set<int>{group->RId});
    EXPECT_TRUE(stands.ids.empty());
  }
  first->BylEditovan = false;
  {
    // A storey column: the storey row, every species row, and the rows of
    // the stand group above it (PS and its notes).
    WrPosts storeys(s.m->TB_ETAZ), species(s.m->TB_DR), groups(s.m->TB_SK), notes(s.m->TB_PS_POZN, "VAZBA"),
        stands(s.m->TB_Porost);
    storey->OBMYTI += 10;
    storey->BylEditovan = true;
    EXPECT_TRUE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));
    EXPECT_EQ(storeys.ids, std::set<int>{storey->RId});
    EXPECT_EQ(species.ids, allSpecies);
    EXPECT_EQ(groups.ids, std::set<int>{group->RId});
    EXPECT_EQ(notes.ids, std::set<int>{group->RId});
    EXPECT_TRUE(stands.ids.empty());
  }
  storey->BylEditovan = false;
  for (TElement* e : storey->GetDrevinaMN()->Prvky()) static_cast<TDrevina*>(e)->BylEditovan = false;
  {
    // A new special status of an unedited stand rewrites the stand's row.
    WrPosts stands(s.m->TB_Porost);
    TPorost* stand = s.Stand();
    stand->GetZvlStMN()->SetNovyPrvek("14");
    stand->GetZvlStMN()->Current()->ZVL_STATUT = "14";
    EXPECT_TRUE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));
    EXPECT_EQ(stands.ids, std::set<int>{stand->RId});
    EXPECT_GT(stand->GetZvlStMN()->Current()->RId, 0);
  }
}

namespace {
// Each element of the tree below `e`, `e` first, with its depth.
void WrEach(TElement& e, const std::function<void(TElement&, int)>& visit, int depth = 0) {
  visit(e, depth);
  if (auto* entity = dynamic_cast<TEntity*>(&e))
    for (TElement* child : entity->Items())
      if (child) WrEach(*child, visit, depth + 1);
}
// The tree below `e` as the classes of its elements, each indented by its depth.
std::vector<std::string> WrShape(TElement& e) {
  std::vector<std::string> out;
  WrEach(e, [&](TElement& x, int depth) { out.push_back(std::string(size_t(depth) * 2, ' ') + std::string(x.ClassName())); });
  return out;
}
}  // namespace

// A save writes the division's rows without adding to its tree: an element
// without damage, afforestation, bare land, other areas, categories,
// statuses or organisational levels has none made for it, whether the
// division is appended whole or only its changes are written.
TEST(Ovr98Writer, ASaveMakesNoSetTheDivisionLacks) {
  WrData data;
  TGeneratedUnit unit = GenerateUnit(5, 40);
  WrModule m;
  TOddeleni& d = *unit.Divisions.front();
  // Elements that lack the sets in question, found in the tree as made.
  TPorost* stand = d.GetDilecMN()->At(0)->GetPorostMN()->At(0);
  TEtaz* storey = stand->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
  TDrevina* species = storey->GetDrevinaMN()->At(0);
  auto lacks = [&] {
    return std::vector<bool>{stand->ExistingBezlesiMN() == nullptr,      stand->ExistingJinyPozemekMN() == nullptr,
                             stand->ExistingOstatniMN() == nullptr,      stand->ExistingOrg_UrovenMN() == nullptr,
                             stand->ExistingZvlStMN() == nullptr,        storey->ExistingZalesneniMN() == nullptr,
                             species->ExistingPoskozeniMN() == nullptr};
  };
  const std::vector<std::string> before = WrShape(d);
  const std::vector<bool> lacked = lacks();
  ASSERT_TRUE(std::count(lacked.begin(), lacked.end(), true) > 0);

  EXPECT_TRUE(UlozZmenyOddeleni_DB98(&d, *m, false));
  EXPECT_EQ(m->RowWriteErrors, 0);
  EXPECT_EQ(WrShape(d), before);
  EXPECT_EQ(lacks(), lacked);

  // Read back, every element edited and saved again.
  std::vector<std::unique_ptr<TOddeleni>> all = WrReadAll(*m);
  ASSERT_EQ(all.size(), 1u);
  TOddeleni* read = all.front().get();
  const std::vector<std::string> readShape = WrShape(*read);
  WrEach(*read, [](TElement& e, int) {
    if (auto* element = dynamic_cast<TObecnyLesniPrvek*>(&e)) element->BylEditovan = true;
  });
  EXPECT_TRUE(UlozZmenyOddeleni_DB98(read, *m, false));
  EXPECT_EQ(WrShape(*read), readShape);
  EXPECT_EQ(WrJoin(WrDifferences(d, *read)), "");
}

TEST(Ovr98Writer, AFellingReasonNeverStopsTheSaveOfTheSpeciesRows) {
  // The reason goes into a number column: a number is stored and read back;
  // a text the column cannot hold leaves it empty, and the species' final-cut
  // rows are stored all the same.
  struct Case {
    const char* reason;
    const char* back;
  };
  const Case cases[] = {{"4", "4"}, {" 77 ", "77"}, {"Z", ""}, {"1a", ""}, {"2.5", ""}, {"99999", ""}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("reason \"") + c.reason + "\"");
    WrStored s;
    TEtaz* storey = s.Storey();
    storey->TO_P = 0.5;
    storey->TO_NAL = "1";
    storey->TO_DUVOD = c.reason;
    storey->BylEditovan = true;
    std::vector<int32_t> volumes;
    for (TElement* e : storey->GetDrevinaMN()->Prvky()) {
      auto* species = static_cast<TDrevina*>(e);
      species->DR_TO = 10 + int32_t(volumes.size());
      volumes.push_back(species->DR_TO);
    }
    EXPECT_TRUE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));
    EXPECT_EQ(s.m->RowWriteErrors, 0);

    std::unique_ptr<TOddeleni> again = s.Reread();
    TEtaz* back = WrStored::WrStorey(*again);
    EXPECT_EQ(back->TO_DUVOD, c.back);
    EXPECT_EQ(back->TO_NAL, "1");
    EXPECT_DOUBLE_EQ(back->TO_P, 0.5);
    std::vector<int32_t> backVolumes;
    for (TElement* e : back->GetDrevinaMN()->Prvky()) backVolumes.push_back(static_cast<TDrevina*>(e)->DR_TO);
    EXPECT_EQ(backVolumes, volumes);
  }
}

TEST(Ovr98Writer, TheFinalCutsEntryColoursComeBackAfterASave) {
  WrStored s;
  TEtaz* storey = s.Storey();
  storey->TO_P = 0.5;
  storey->TO_NAL = "1";
  storey->TO_DUVOD = "4";
  storey->SetUklBarva("TO_NAL", clYellow);
  storey->SetUklBarva("TO_DUVOD", clAqua);
  storey->BylEditovan = true;
  EXPECT_TRUE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));

  std::unique_ptr<TOddeleni> again = s.Reread();
  TEtaz* back = WrStored::WrStorey(*again);
  EXPECT_EQ(back->TO_DUVOD, "4");
  EXPECT_EQ(back->GetUklBarva("TO_NAL"), clYellow);
  EXPECT_EQ(back->GetUklBarva("TO_DUVOD"), clAqua);
}

TEST(Ovr98Writer, AChangedDivisionNumberIsFoundUnderItsStoredOne) {
  WrStored s;
  s.read->SetPropValue("ODD", "35");
  s.read->BylEditovan = true;
  EXPECT_TRUE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));
  s.m->TB_ODD.First();
  EXPECT_EQ(s.m->TB_ODD.FieldByName("ODD").AsInteger(), 35);

  // A division whose row is gone is not stored.
  s.read->Puvodni_oznaceni = "99";
  rtl::test::Responder().Expect(rtl::mrOk, " Nepodařilo se mi nastavit oddělení 35 pravděpodobně není vyplněna vazba");
  EXPECT_FALSE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST(Ovr98Writer, AnElementWhoseRowVanishedIsReportedAndTheSaveFails) {
  WrStored s;
  TDilec* compartment = s.read->GetDilecMN()->At(0);
  // The compartment's row is deleted behind the writer's back.
  ASSERT_TRUE(s.m->GotoCompartmentRow(*compartment));
  s.m->TB_DL.Delete();
  compartment->GetPorostMN()->SetNovyPrvek("9");
  compartment->GetPorostMN()->Current()->POR = "9";
  rtl::test::Responder().Expect(rtl::mrOk, "Nemužu nastavit dilec ");
  EXPECT_FALSE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST(Ovr98Writer, TheRowHandlersAreBackAfterAFailedAppend) {
  WrData data;
  // A stand table without the stand's columns makes the append fail half-way.
  Ovr98Fixture::Create(data.fx.Data("POROST.DB"), {F("VAZBA", db::FieldType::Number), F("POR", db::FieldType::Alpha, 2),
                                                    F("ID", db::FieldType::Number)}, 3);
  TGeneratedUnit unit = GenerateUnit(5, 3);
  WrModule m;
  ASSERT_TRUE(m->TB_DR.AfterPost && m->TB_NAVRH.BeforeInsert && m->TB_TEZOB.BeforeInsert);
  EXPECT_ANY_THROW(UlozOddeleni_DB98(unit.Divisions.front().get(), *m, false));
  for (db::TTable* t : {&m->TB_DR, &m->TB_NAVRH, &m->TB_TEZOB}) {
    EXPECT_TRUE(t->AfterOpen);
    EXPECT_TRUE(t->AfterPost);
  }
  EXPECT_TRUE(m->TB_DR.BeforeInsert);
  EXPECT_TRUE(m->TB_NAVRH.AfterInsert);
}

// ---- Unit header

TEST(Ovr98Writer, TheUnitHeaderRow) {
  WrData data;
  {
    // An older table: no LHO, no LHP_NEZDAR; Puv_Dat "0".
    Ovr98Fixture::Create(data.fx.Data("LHC.DB"),
                         {F("ID", db::FieldType::Number), F("LHC_KOD", db::FieldType::Long),
                          F("LHC_NAZ", db::FieldType::Alpha, 40), F("LHP_OD", db::FieldType::Alpha, 10),
                          F("LHP_DO", db::FieldType::Alpha, 10), F("Puv_Dat", db::FieldType::Alpha, 20),
                          F("MVYCH_DO40", db::FieldType::Number), F("KU_DATUM", db::FieldType::Alpha, 10),
                          F("LHC_IND_TO", db::FieldType::Long), F("LHC_IND_TV", db::FieldType::Long),
                          F("LHC_KOD_ID", db::FieldType::Long)},
                         0, {{N(1), I(100), T("Celek"), T("2020"), T("2029"), T("0"), N(0.12345678)}});
  }
  WrModule m;
  m->TB_LHC.First();
  TLHC unit;
  NactiLHC_DB98(&unit, *m);
  EXPECT_EQ(unit.PUVOD_DAT, "Silvarex 98");
  EXPECT_EQ(unit.GetLHO(), "N");
  EXPECT_DOUBLE_EQ(unit.MVYCH_DO40, 0.123457);
  EXPECT_EQ(unit.LHC_NAZ, "Celek");

  // The first save adds LHO; without LHP_NEZDAR every other group-B column
  // is still written, and LHO reads back "N" while nobody set it.
  unit.MVYCH_DO40 = 2.5;
  unit.KU_DATUM = "1.1.2020";
  unit.LHC_IND_TO = 3;
  unit.LHC_IND_TV = 4;
  unit.LHC_KOD_ID = 7;
  UlozLHC_DB98(&unit, *m);
  ASSERT_TRUE(m->TB_LHC.FindField("LHO"));
  TLHC back;
  NactiLHC_DB98(&back, *m);
  EXPECT_EQ(back.GetLHO(), "N");
  EXPECT_DOUBLE_EQ(back.MVYCH_DO40, 2.5);
  EXPECT_EQ(back.KU_DATUM, "1.1.2020");
  EXPECT_EQ(back.LHC_IND_TO, 3);
  EXPECT_EQ(back.LHC_IND_TV, 4);
  EXPECT_EQ(m->TB_LHC.FieldByName("LHC_KOD_ID").AsInteger(), 7);
  EXPECT_EQ(back.PUVOD_DAT, "Silvarex 98");

  // Set, it is kept from the next save on.
  back.SetLHO("A");
  UlozLHC_DB98(&back, *m);
  TLHC set;
  NactiLHC_DB98(&set, *m);
  EXPECT_EQ(set.GetLHO(), "A");
  EXPECT_DOUBLE_EQ(set.MVYCH_DO40, 2.5);
}

TEST(Ovr98Writer, NewStandGroupsAreStoredAndReadBackUnderTheirDesignations) {
  // The 1998 PS table keeps the designation in three characters: a group of
  // parts ("1/2") goes in without its blanks, is found again after it is
  // appended and reads back with the designation it was given; designations
  // that fit keep their blanks.
  const std::pair<const char*, const char*> cases[] = {
      {"7", " 7"}, {"3c", " 3c"}, {"12", "12"}, {"1/2", "1/2"}, {"1\\2", "1/2"}};
  for (const auto& [designation, stored] : cases) {
    SCOPED_TRACE(designation);
    WrStored s;
    TPorostniSkupinaMN* groups = s.Stand()->GetPorostniSkupinaMN();
    const int before = groups->GetPocetPrvku();
    groups->SetNovyPrvek(designation);
    TPorostniSkupina* group = groups->Current();
    group->SetPSK(designation);
    group->SetPSK_P(0.5);
    group->GetEtazMN()->SetNovyPrvek("1");
    group->GetEtazMN()->Current()->SetETAZ("1");
    EXPECT_TRUE(UlozZmenyOddeleni_DB98(s.read.get(), *s.m, false));
    EXPECT_EQ(s.m->RowWriteErrors, 0);
    ASSERT_TRUE(s.m->GotoStandGroupRow(*group));
    EXPECT_EQ(rtl::TrimRight(s.m->TB_SK.FieldByName("PSK").AsString()), stored);

    std::unique_ptr<TOddeleni> again = s.Reread();
    TPorostniSkupinaMN* back = again->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN();
    ASSERT_EQ(back->GetPocetPrvku(), before + 1);
    TPorostniSkupina* found = nullptr;
    for (TElement* e : back->Prvky())
      if (static_cast<TPorostniSkupina*>(e)->RId == group->RId) found = static_cast<TPorostniSkupina*>(e);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->PSK, NormalizePsk(designation));
    EXPECT_EQ(found->GetEtazMN()->GetPocetPrvku(), 1);

    // Edited later, the row is found under the designation read.
    found->PRIB_VZD = 3;
    found->BylEditovan = true;
    EXPECT_TRUE(UlozZmenyOddeleni_DB98(again.get(), *s.m, false));
    EXPECT_EQ(s.Reread()->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->GetPocetPrvku(),
              before + 1);
  }
}

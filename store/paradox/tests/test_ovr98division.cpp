#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "Ovr98Fixture.h"
#include "codelists/Ciselnik.h"
#include "forest/CodeListServices.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "store/LinkedRowIds.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"
#include "../src/Ovr98RowSupport.h"

using namespace store::test;

namespace {

// A data directory with the full 1998 tables; rows are added by column name
// (columns not named stay empty).
struct DivData {
  Ovr98Fixture fx;
  explicit DivData(bool twins = true) {
    CreateDataTables98(fx.DataDir, twins);
    RegisterCodeListClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
  }
  ~DivData() {
    ResetModelSwitches();
    UlozitObjemyBezKury = false;
  }
  void Row(const char* file, const std::map<std::string, db::Value>& values) const {
    auto table = db::TableFile::Open(fx.Data(file));
    db::Record r(size_t(table->FieldCount()));
    for (const auto& [name, value] : values) {
      int i = table->FindField(name);
      if (i < 0) throw std::runtime_error(std::string(file) + " has no " + name);
      r[size_t(i)] = value;
    }
    table->Insert(r);
    table->Flush();
  }
  // Division 12 (ID 11) with compartment "1" (21), stand "a" (31), stand
  // group "1a" (41) and storey "01" (51) of age 50.
  void Chain() const {
    Row("ODDELENI.DB", {{"VAZBA", N(1)}, {"ODD", I(12)}, {"ID", N(11)}});
    Row("DILEC.DB", {{"VAZBA", N(11)}, {"DIL", T("1")}, {"ID", N(21)}});
    Row("POROST.DB", {{"VAZBA", N(21)}, {"POR", T("a")}, {"ID", N(31)}});
    Row("PS.DB", {{"VAZBA", N(31)}, {"PSK", T("1a")}, {"ID", N(41)}, {"PSK_P", N(2.5)}});
    Row("ETAZ.DB", {{"VAZBA", N(41)}, {"ETAZ", T("01")}, {"ID", N(51)}, {"VEK", I(50)}, {"PODIL_ET", I(100)},
                    {"ETAZ_PP", N(2.5)}});
  }
  void Species(int id, const char* code, int zast, int procSous = 0) const {
    Row("DREVINA.DB", {{"VAZBA", N(51)}, {"ID", N(id)}, {"DR_ZKR", T(code)}, {"ZAST", I(zast)},
                       {"PROC_SOUS", I(procSous)}});
  }
};

struct DivModule {
  std::unique_ptr<TOvr98> m = std::make_unique<TOvr98>();
  DivModule() { m->FormCreate(); }
  TOvr98* operator->() { return m.get(); }
  TOvr98& operator*() { return *m; }
};

std::unique_ptr<TOddeleni> DivRead(TOvr98& m, bool BezBarev = false) {
  TOddeleni* d = nullptr;
  m.TB_ODD.First();
  NactiOddeleni_DB98(d, m, BezBarev);
  return std::unique_ptr<TOddeleni>(d);
}

std::vector<std::string> DivNames(TLesniMnozina* set) {
  std::vector<std::string> out;
  for (TElement* e : set->Prvky()) out.push_back(e->GetName().substr(set->PredponaName.size() + 1));
  return out;
}

TEtaz* DivStorey(TOddeleni& d) {
  return d.GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
}

}  // namespace

TEST(Ovr98Division, AnEmptyDivisionGetsPlaceholdersAndAMissingOneIsNil) {
  DivData data;
  data.Row("ODDELENI.DB", {{"VAZBA", N(1)}, {"ODD", I(12)}, {"ID", N(11)}});
  DivModule m;
  TOddeleni* missing = reinterpret_cast<TOddeleni*>(1);
  NajdiANactiOddeleni_DB98("99", missing, *m, false);
  EXPECT_EQ(missing, nullptr);

  TOddeleni* raw = nullptr;
  NajdiANactiOddeleni_DB98("1 2", raw, *m, false);
  std::unique_ptr<TOddeleni> d(raw);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ODD, 12);
  EXPECT_EQ(d->RId, 11);
  ASSERT_EQ(d->GetDilecMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(d->GetDilecMN()->At(0)->DIL, "-");
  EXPECT_EQ(d->GetDilecMN()->At(0)->GetPorostMN()->At(0)->POR, "-");
  // The last division read: a caller walking the divisions stops.
  EXPECT_TRUE(m->TB_ODD.Eof());
}

// A stand-group row that cannot be read (here its notes table cannot be
// opened) is reported with the row's designation, link and ID; the division
// is read on.
TEST(Ovr98Division, AnUnreadableGroupRowIsReportedWithItsRow) {
  DivData data;
  data.Chain();
  DivModule m;
  m->TB_PS_POZN.Close();
  m->TB_PS_POZN.SetTableName("CHYBI.DB");
  rtl::test::Responder().Clear();
  rtl::test::Responder().Expect(rtl::mrOk, "Nemohu nacist polozky skupiny");
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  ASSERT_TRUE(d);
  ASSERT_EQ(rtl::test::Responder().Shown.size(), 1u);
  const std::string& shown = rtl::test::Responder().Shown[0];
  EXPECT_NE(shown.find(" \"1a\" VAZBA=31 id=41"), std::string::npos) << shown;
  ASSERT_NE(DivStorey(*d), nullptr);
  EXPECT_EQ(DivStorey(*d)->ETAZ.substr(0, 2), "01");
}

TEST(Ovr98Division, DuplicateCompartmentsAndStands) {
  DivData data;
  data.Row("ODDELENI.DB", {{"VAZBA", N(1)}, {"ODD", I(12)}, {"ID", N(11)}});
  data.Row("ODDELENI.DB", {{"VAZBA", N(1)}, {"ODD", I(13)}, {"ID", N(12)}});
  data.Row("DILEC.DB", {{"VAZBA", N(11)}, {"DIL", T("1")}, {"ID", N(21)}});
  data.Row("DILEC.DB", {{"VAZBA", N(11)}, {"DIL", T("1")}, {"ID", N(22)}});
  data.Row("POROST.DB", {{"VAZBA", N(21)}, {"POR", T("a")}, {"ID", N(31)}});
  data.Row("POROST.DB", {{"VAZBA", N(21)}, {"POR", T("a")}, {"ID", N(32)}});
  DivModule m;
  rtl::test::Responder().Expect(rtl::mrOk, "a vyskytuje se duplicitní označení porostu.vazba=21  id=32");
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  ASSERT_EQ(d->GetDilecMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(d->GetDilecMN()->At(0)->GetPorostMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(d->GetDilecMN()->At(0)->GetPorostMN()->At(0)->RId, 31);
  EXPECT_EQ(d->GetDilecMN()->At(1)->RId, 22);
  // The next division follows; after it the table is at its end.
  EXPECT_FALSE(m->TB_ODD.Eof());
  TOddeleni* next = nullptr;
  NactiOddeleni_DB98(next, *m, false);
  std::unique_ptr<TOddeleni> second(next);
  EXPECT_EQ(second->ODD, 13);
  EXPECT_TRUE(m->TB_ODD.Eof());
}

// A stand whose table rows repeat one stand group 300 times and number an
// unstocked land 0: the rows are refused as one at a time would be, and the
// division's reading tells them in one message, the first rows' texts and
// the count of the others.
TEST(Ovr98Division, TheRowsADivisionRefusesAreToldInOneMessage) {
  DivData data;
  data.Chain();
  data.Row("BEZLESI.DB", {{"VAZBA", N(31)}, {"BZL", T("0")}, {"ID", N(61)}});
  for (int k = 0; k < 300; ++k) data.Row("PS.DB", {{"VAZBA", N(31)}, {"PSK", T("1a")}, {"ID", N(1000 + k)}});
  DivModule m;
  rtl::test::Responder().Clear();
  rtl::test::Responder().Expect(rtl::mrOk);
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  ASSERT_EQ(rtl::test::Responder().Shown.size(), 1u);
  const std::string& shown = rtl::test::Responder().Shown[0];
  TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
  const std::string whole = stand->GetCeleOznaceni();
  EXPECT_EQ(shown.substr(0, shown.find('\n')), whole + " vyskytuje se chybné označení bezlesi.");
  EXPECT_NE(shown.find("\n" + whole + "1a vyskytuje se duplicitní označení porostní skupiny.vazba=31  id=1000\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 21);
  EXPECT_NE(shown.find("\n… a dalších 281\nOdmítnuté řádky jsou v odděleních: 12"), std::string::npos) << shown;
  ASSERT_EQ(stand->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(stand->GetPorostniSkupinaMN()->At(0)->RId, 41);
  EXPECT_EQ(stand->GetBezlesiMN()->GetPocetPrvku(), 0);
}

TEST(Ovr98Division, RepeatedUnstockedNumbersGetLettersAndZeroIsReported) {
  DivData data;
  data.Chain();
  for (auto [id, bzl] : {std::pair{61, "3"}, {62, "3"}, {63, "0"}, {64, "3"}})
    data.Row("BEZLESI.DB", {{"VAZBA", N(31)}, {"BZL", T(bzl)}, {"ID", N(id)}, {"BZL_P", N(0.1234567)}});
  data.Row("JINE_POZ.DB", {{"VAZBA", N(31)}, {"JP", T("2")}, {"ID", N(71)}});
  data.Row("JINE_POZ.DB", {{"VAZBA", N(31)}, {"JP", T("2")}, {"ID", N(72)}});
  DivModule m;
  rtl::test::Responder().Expect(rtl::mrOk, " vyskytuje se chybné označení bezlesi.");
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
  EXPECT_EQ(DivNames(stand->GetBezlesiMN()), (std::vector<std::string>{"3", "3a", "3b"}));
  for (TElement* e : stand->GetBezlesiMN()->Prvky()) {
    EXPECT_EQ(static_cast<TBezlesi*>(e)->GetPropValue("BZL"), "3");
    EXPECT_DOUBLE_EQ(static_cast<TBezlesi*>(e)->Plocha, 0.123457);
  }
  EXPECT_EQ(stand->GetJinyPozemekMN()->GetPocetPrvku(), 2);
}

TEST(Ovr98Division, SpeciesNamingOfLivingAndDeadWoodRows) {
  struct Case {
    const char* name;
    int firstSous, secondSous;
    std::vector<std::string> designations;
  } cases[] = {
      {"living then dead wood", 0, 100, {"SM", "SMs"}},
      {"two living rows", 0, 0, {"SM"}},
      {"dead wood then living", 100, 0, {"SMs DREV", "SM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DivData data;
    data.Chain();
    data.Species(81, "SM", 40, c.firstSous);
    data.Species(82, "SM", 60, c.secondSous);
    DivModule m;
    std::unique_ptr<TOddeleni> d = DivRead(*m);
    TDrevinaMN* species = DivStorey(*d)->GetDrevinaMN();
    EXPECT_EQ(DivNames(species), c.designations);
    if (c.designations.size() == 1) {
      EXPECT_EQ(species->At(0)->ZAST, 60);
    }
    EXPECT_EQ(species->Current(), species->At(0));
  }
}

TEST(Ovr98Division, DamageRowsOfKindAndDegreeZeroAreSkipped) {
  DivData data;
  data.Chain();
  data.Species(81, "SM", 100);
  data.Row("POSKOZ.DB", {{"VAZBA", N(81)}, {"Druh_poskozeni", I(0)}, {"ID", N(0)}, {"Stupen_poskozeni", I(0)}});
  data.Row("POSKOZ.DB", {{"VAZBA", N(81)}, {"Druh_poskozeni", I(3)}, {"ID", N(0)}, {"Stupen_poskozeni", I(20)}});
  DivModule m;
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  TPoskozeniMN* damage = DivStorey(*d)->GetDrevinaMN()->At(0)->GetPoskozeniMN();
  ASSERT_EQ(damage->GetPocetPrvku(), 1);
  EXPECT_EQ(damage->At(0)->POSKOZ_D, 3);
  EXPECT_EQ(damage->At(0)->POSKOZ_R, 20);
}

TEST(Ovr98Division, TwinlessTablesReadWithoutColoursAndTwinsReachColours) {
  {
    DivData data(false);
    data.Chain();
    data.Species(81, "SM", 100);
    DivModule m;
    std::unique_ptr<TOddeleni> d = DivRead(*m, true);
    EXPECT_EQ(DivStorey(*d)->GetDrevinaMN()->At(0)->ZAST, 100);
  }
  DivData data;
  data.Chain();
  data.Row("DREVINA.DB", {{"VAZBA", N(51)}, {"ID", N(81)}, {"DR_ZKR", T("SM")}, {"ZAST", I(100)}, {"ZAST_br", I(5)},
                          {"DR_ZAS_CELK_br", I(2)}});
  DivModule m;
  std::unique_ptr<TOddeleni> d = DivRead(*m, false);
  TDrevina* sm = DivStorey(*d)->GetDrevinaMN()->At(0);
  EXPECT_EQ(sm->GetUklBarva("ZAST"), clAqua);
  EXPECT_EQ(sm->GetUklBarva("DR_ZAS_CEL"), clYellow);
}

// Damage rows stored out of their species' order, and one whose species is
// missing: each species gets its own rows, the stray row none; a species or
// a storey without rows holds no damage or afforestation set, and one made
// later works as any.
TEST(Ovr98Division, DamageAndAfforestationRowsReachTheirOwnersInAnyOrder) {
  DivData data;
  data.Chain();
  data.Species(81, "SM", 50);
  data.Species(82, "BK", 30);
  data.Species(83, "JD", 20);
  const struct {
    int vazba, kind, degree;
  } damageRows[] = {{83, 4, 40}, {99, 5, 50}, {81, 3, 20}, {83, 2, 10}, {82, 0, 0}};
  for (const auto& r : damageRows)
    data.Row("POSKOZ.DB", {{"VAZBA", N(r.vazba)}, {"Druh_poskozeni", I(r.kind)}, {"ID", N(0)},
                           {"Stupen_poskozeni", I(r.degree)}});
  DivModule m;
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  TEtaz* storey = DivStorey(*d);
  EXPECT_EQ(FirstChildSet<TZalesneniMN>(storey), nullptr);
  const struct {
    const char* species;
    std::vector<std::string> damage;  // empty: no damage set
  } cases[] = {{"SM", {"3"}}, {"BK", {}}, {"JD", {"2", "4"}}};
  TDrevinaMN* species = storey->GetDrevinaMN();
  ASSERT_EQ(DivNames(species), (std::vector<std::string>{"SM", "BK", "JD"}));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].species);
    TDrevina* row = species->At(i);
    TPoskozeniMN* set = FirstChildSet<TPoskozeniMN>(row);
    if (cases[i].damage.empty()) {
      EXPECT_EQ(set, nullptr);
      continue;
    }
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(DivNames(set), cases[i].damage);
  }
  TPoskozeniMN* made = species->At(1)->GetPoskozeniMN();
  made->SetNovyPrvek("7");
  ASSERT_NE(made->Current(), nullptr);
  EXPECT_EQ(FirstChildSet<TPoskozeniMN>(species->At(1)), made);
}

// The colours of a species row as its twin stored them: an element holds
// its colours without a descriptor list (none at all while they are all the
// default), neither reading them nor saving makes the list, and every twin
// is written back as it was read (an empty twin as 0).
TEST(Ovr98Division, StoredColoursReadAndSaveBackAsTheyWere) {
  const struct {
    std::optional<int> stored;  // ZAST_br; none: the twin left empty
    TColor colour;
    bool coloursHeld;
    int saved;
  } cases[] = {{std::nullopt, clInfoBk, false, 0}, {0, clInfoBk, false, 0}, {-1, kColourNoDescriptor, true, -1},
               {5, clAqua, true, 5},               {2, clYellow, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? *c.stored : 99);
    DivData data;
    data.Chain();
    std::map<std::string, db::Value> row = {{"VAZBA", N(51)}, {"ID", N(81)}, {"DR_ZKR", T("SM")}, {"ZAST", I(100)}};
    if (c.stored) row["ZAST_br"] = I(*c.stored);
    data.Row("DREVINA.DB", row);
    {
      DivModule m;
      std::unique_ptr<TOddeleni> d = DivRead(*m);
      TDrevina* sm = DivStorey(*d)->GetDrevinaMN()->At(0);
      EXPECT_EQ(sm->HoldsColours(), c.coloursHeld);
      EXPECT_EQ(sm->GetUklBarva("ZAST"), c.colour);
      EXPECT_EQ(sm->GetUklBarva("VYSKA"), clInfoBk);
      sm->ZAST = 90;
      sm->BylEditovan = true;
      ASSERT_TRUE(UlozZmenyOddeleni_DB98(d.get(), *m, false));
      EXPECT_FALSE(sm->VlastnostiMade());
    }
    auto table = db::TableFile::Open(data.fx.Data("DREVINA.DB"));
    ASSERT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->Get(0, table->FindField("ZAST")).AsInteger(), 90);
    EXPECT_EQ(table->Get(0, table->FindField("ZAST_br")).AsInteger(), c.saved);
    EXPECT_EQ(table->Get(0, table->FindField("VYSKA_br")).AsInteger(), 0);
  }
}

// A division read, coloured from its entry modes and walked as a division
// change walks it makes no set it has no rows for (a stand's land, category
// and status sets, a group's owner numbers, a storey's afforestation) and no
// descriptor list: its elements hold their colours, which read and save as
// a list would hold them. A row of a kind makes its set.
TEST(Ovr98Division, AColouredDivisionMakesNoEmptySetsAndHoldsItsColoursWithoutLists) {
  for (bool unstocked : {false, true}) {
    SCOPED_TRACE(unstocked);
    DivData data;
    data.Chain();
    data.Row("DREVINA.DB", {{"VAZBA", N(51)}, {"ID", N(81)}, {"DR_ZKR", T("SM")}, {"ZAST", I(100)},
                            {"ZPZADZAS", T("1")}, {"ZAST_br", I(-1)}});
    if (unstocked) data.Row("BEZLESI.DB", {{"VAZBA", N(31)}, {"BZL", T("1")}, {"ID", N(61)}});
    {
      DivModule m;
      std::unique_ptr<TOddeleni> d = DivRead(*m);
      TEtaz* storey = DivStorey(*d);
      ASSERT_NE(storey, nullptr);
      TPorostniSkupina* group = storey->OwnerPorostniSkupina();
      TPorost* stand = group->OwnerPorost();
      bool conflict = false;
      d->SetColoursFromZpZad(conflict);
      EXPECT_TRUE(d->GetBylEditovanNeboNoveVytvorenRekurz());  // the colours mark their rows edited
      d->ClearEditedDeep();
      EXPECT_FALSE(d->GetBylEditovanNeboNoveVytvorenRekurz());
      EXPECT_FALSE(d->GetMaSmazanyRekurz());
      EXPECT_EQ(FirstChildSet<TBezlesiMN>(stand) != nullptr, unstocked);
      for (TEntity* set : {static_cast<TEntity*>(FirstChildSet<TJinyPozemekMN>(stand)),
                           static_cast<TEntity*>(FirstChildSet<TOstatniMN>(stand)),
                           static_cast<TEntity*>(FirstChildSet<TKategorie1MN>(stand)),
                           static_cast<TEntity*>(FirstChildSet<TZvlStMN>(stand)),
                           static_cast<TEntity*>(FirstChildSet<TNasobny_VlastnikMN>(group)),
                           static_cast<TEntity*>(FirstChildSet<TZalesneniMN>(storey))})
        EXPECT_EQ(set, nullptr);
      TDrevina* sm = storey->GetDrevinaMN()->At(0);
      for (TObecnyLesniPrvek* e : {static_cast<TObecnyLesniPrvek*>(sm), static_cast<TObecnyLesniPrvek*>(storey)}) {
        EXPECT_FALSE(e->VlastnostiMade());
        EXPECT_TRUE(e->HoldsColours());
      }
      EXPECT_EQ(sm->GetUklBarva("DR_ZAS_HA"), clAqua);
      EXPECT_EQ(sm->GetUklBarva("ZAST"), kColourNoDescriptor);
      EXPECT_EQ(sm->GetZpZadZasT(), dleVsHA);
      EXPECT_TRUE(sm->MaModrouBarvu());
      sm->BylEditovan = true;
      ASSERT_TRUE(UlozZmenyOddeleni_DB98(d.get(), *m, false));
      EXPECT_FALSE(sm->VlastnostiMade());
    }
    auto table = db::TableFile::Open(data.fx.Data("DREVINA.DB"));
    ASSERT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->Get(0, table->FindField("ZAST_br")).AsInteger(), -1);
    EXPECT_EQ(table->Get(0, table->FindField("DR_ZAS_HA_br")).AsInteger(), 5);
    EXPECT_EQ(table->Get(0, table->FindField("VYSKA_br")).AsInteger(), 0);
  }
}

// ---- Species rows

namespace {

// Tables on the storey of the chain, its views ranged, and the handlers that
// follow DREVINA and the views left out, as the division writer has them.
void DivOnStorey(TOvr98& m) {
  m.TB_DL.First();
  m.TB_Porost.First();
  m.TB_SK.First();
  m.TB_ETAZ.First();
  m.StoreyHook();
  for (db::TTable* t : {&m.TB_DR, &m.TB_NAVRH, &m.TB_TEZOB}) {
    t->AfterInsert = nullptr;
    t->AfterPost = nullptr;
    t->BeforeInsert = nullptr;
    t->AfterOpen = nullptr;
  }
}

void DivWriteSpecies(TOvr98& m, TEtaz& storey, bool BezBarev = false) {
  DivOnStorey(m);
  for (TElement* e : storey.GetDrevinaMN()->Prvky()) {
    auto* d = static_cast<TDrevina*>(e);
    ASSERT_TRUE(m.GotoSpeciesRow(*d)) << d->GetName();
    m.TB_DR.Edit();
    UlozRadekDreviny_DB98(d, m, BezBarev);
    m.TB_DR.Post();
  }
}

// The proposal rows of a kind as abbreviation -> N_Plocha.
std::map<std::string, double> DivProposals(const DivData& data, int kind) {
  std::map<std::string, double> out;
  auto table = db::TableFile::Open(data.fx.Data("NAVRH.DB"));
  const int k = table->FindField("N_Druh_vykonu"), z = table->FindField("N_Zkratka_Dreviny"),
            p = table->FindField("N_Plocha");
  for (int64_t i = 0; i < table->RecordCount(); ++i)
    if (table->Get(i, k).AsInteger() == kind) out[table->Get(i, z).AsText()] = table->Get(i, p).AsFloat();
  return out;
}

}  // namespace

TEST(Ovr98Division, TheStoreyAreaRidesOnOneSpeciesAndClearedInterventionsLoseTheirRows) {
  DivData data;
  data.Chain();
  data.Species(81, "SM", 50);
  data.Species(82, "BK", 30);
  data.Species(83, "JD", 20);
  DivModule m;
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  TEtaz* storey = DivStorey(*d);
  storey->TV_P = 2.5;
  storey->TV_NAL = "1";
  storey->TO_P = 1.25;
  storey->TO_NAL = "2";
  DivWriteSpecies(*m, *storey);
  EXPECT_EQ(DivProposals(data, 11), (std::map<std::string, double>{{"BK", 0}, {"JD", 0}, {"SM", 2.5}}));
  EXPECT_EQ(DivProposals(data, 10), (std::map<std::string, double>{{"BK", 0}, {"JD", 0}, {"SM", 1.25}}));

  std::unique_ptr<TOddeleni> again = DivRead(*m);
  TDrevinaMN* species = DivStorey(*again)->GetDrevinaMN();
  EXPECT_TRUE(species->At(0)->JedinaProTV_P);
  EXPECT_TRUE(species->At(0)->JedinaProTO_P);
  EXPECT_FALSE(species->At(1)->JedinaProTV_P);
  EXPECT_FALSE(species->At(2)->JedinaProTO_P);
  EXPECT_DOUBLE_EQ(DivStorey(*again)->TV_P, 2.5);

  // Cleared thinning and final cut: every species' row goes.
  TEtaz* read = DivStorey(*again);
  read->TV_P = 0;
  read->TV_NAL.clear();
  read->TV_POC = 0;
  read->TO_P = 0;
  read->TO_NAL.clear();
  read->TO_DUVOD.clear();
  read->TO_ZPUSOB.clear();
  DivWriteSpecies(*m, *read);
  EXPECT_TRUE(DivProposals(data, 11).empty());
  EXPECT_TRUE(DivProposals(data, 10).empty());
}

TEST(Ovr98Division, UnderBarkRowsReadOverBarkAndTheWriterSwitchRoundTrips) {
  DivData data;
  data.Chain();
  data.Row("DREVINA.DB", {{"VAZBA", N(51)}, {"ID", N(81)}, {"DR_ZKR", T("SM")}, {"ZAST", I(100)},
                          {"DR_ZAS_CELK", I(91)}, {"DR_ZAS_HA", I(91)}, {"STAV_ZPRAC", T("5")}});
  DivModule m;
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  TDrevina* sm = DivStorey(*d)->GetDrevinaMN()->At(0);
  const int32_t overBark = CodeListServices().FromUnderBark(91, "SM");
  ASSERT_NE(overBark, 91);
  EXPECT_EQ(sm->DR_ZAS_CEL, overBark);
  EXPECT_EQ(sm->DR_ZAS_HA, overBark);

  // Written under bark with the remainder, read back over bark again.
  UlozitObjemyBezKury = true;
  sm->DR_ZAS_CEL = 123;
  sm->DR_ZAS_HA = 49;
  sm->DR_TV = 37;
  sm->N_ObjemHaTV = 15;
  DivStorey(*d)->TV_P = 1;
  DivWriteSpecies(*m, *DivStorey(*d));
  UlozitObjemyBezKury = false;
  m->TB_DR.First();
  EXPECT_EQ(m->TB_DR.FieldByName("DR_ZAS_CELK").AsInteger(), CodeListServices().ToUnderBark(123, "SM"));
  std::unique_ptr<TOddeleni> again = DivRead(*m);
  TDrevina* back = DivStorey(*again)->GetDrevinaMN()->At(0);
  EXPECT_EQ(back->DR_ZAS_CEL, 123);
  EXPECT_EQ(back->DR_TV, 37);
  EXPECT_EQ(back->DR_ZAS_HA, CodeListServices().FromUnderBark(CodeListServices().ToUnderBark(49, "SM"), "SM"));
}

TEST(Ovr98Division, ASpeciesMissingInTheFinalCutIsReported) {
  DivData data;
  data.Chain();
  data.Species(81, "SM", 100);
  data.Row("NAVRH.DB", {{"Vazba", N(51)}, {"N_Druh_vykonu", I(10)}, {"ID", N(91)}, {"N_Zkratka_Dreviny", T("BK")},
                        {"N_Objem", I(40)}, {"N_Plocha", N(0.5)}});
  DivModule m;
  rtl::test::Responder().Expect(rtl::mrOk, " chybí v TO dřevina. Zruš TO a navrhni jej znovu.");
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(DivStorey(*d)->GetDrevinaMN()->At(0)->DR_TO, 0);
}

TEST(Ovr98Division, RepeatedSpeciesTakeTheirOwnThinningRow) {
  DivData data;
  data.Chain();
  data.Species(81, "SM", 50);
  data.Species(82, "SM", 50, 100);
  for (auto [id, volume] : {std::pair{91, 11}, {92, 22}})
    data.Row("NAVRH.DB", {{"Vazba", N(51)}, {"N_Druh_vykonu", I(11)}, {"ID", N(id)},
                          {"N_Zkratka_Dreviny", T("SM")}, {"N_Objem", I(volume)}});
  DivModule m;
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  TDrevinaMN* species = DivStorey(*d)->GetDrevinaMN();
  ASSERT_EQ(species->GetPocetPrvku(), 2);
  EXPECT_EQ(species->At(0)->DR_TV, 11);
  EXPECT_EQ(species->At(1)->DR_TV, 22);
}

// Two species rows of one abbreviation (a living and a dead SM) write their
// own thinning and final-cut rows, edited and appended anew, and read back
// each its own volume.
TEST(Ovr98Division, RepeatedSpeciesWriteTheirOwnProposalRows) {
  DivData data;
  data.Chain();
  data.Species(81, "SM", 50);
  data.Species(82, "SM", 50, 100);
  for (auto [id, kind, volume] : {std::tuple{91, 11, 11}, {92, 11, 22}, {93, 10, 40}, {94, 10, 60}})
    data.Row("NAVRH.DB", {{"Vazba", N(51)}, {"N_Druh_vykonu", I(kind)}, {"ID", N(id)},
                          {"N_Zkratka_Dreviny", T("SM")}, {"N_Objem", I(volume)}, {"N_Plocha", N(id == 91 || id == 93)}});
  // The stored volumes of a kind, in ID order.
  auto stored = [&](int kind) {
    std::vector<int> out;
    auto table = db::TableFile::Open(data.fx.Data("NAVRH.DB"));
    const int k = table->FindField("N_Druh_vykonu"), v = table->FindField("N_Objem");
    for (int64_t i = 0; i < table->RecordCount(); ++i)
      if (table->Get(i, k).AsInteger() == kind) out.push_back(int(table->Get(i, v).AsInteger()));
    return out;
  };
  auto volumes = [](TEtaz& storey) {
    std::vector<int> out;
    for (TElement* e : storey.GetDrevinaMN()->Prvky()) {
      auto* d = static_cast<TDrevina*>(e);
      out.insert(out.end(), {d->DR_TV, d->DR_TO});
    }
    return out;
  };
  auto setVolumes = [](TEtaz& storey, std::vector<int> values) {
    for (size_t i = 0; i < 2; ++i) {
      auto* d = static_cast<TDrevina*>(storey.GetDrevinaMN()->Prvky()[i]);
      d->DR_TV = values[2 * i];
      d->DR_TO = values[2 * i + 1];
    }
  };
  DivModule m;
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  TEtaz* storey = DivStorey(*d);
  ASSERT_EQ(storey->GetDrevinaMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(volumes(*storey), (std::vector<int>{11, 40, 22, 60}));

  // Edited: each row keeps its own volume.
  storey->TV_NAL = "1";
  storey->TO_NAL = "1";
  setVolumes(*storey, {15, 45, 25, 65});
  DivWriteSpecies(*m, *storey);
  EXPECT_EQ(stored(11), (std::vector<int>{15, 25}));
  EXPECT_EQ(stored(10), (std::vector<int>{45, 65}));
  std::unique_ptr<TOddeleni> again = DivRead(*m);
  EXPECT_EQ(volumes(*DivStorey(*again)), (std::vector<int>{15, 45, 25, 65}));

  // Cleared, then proposed again: each species appends a row of its own.
  TEtaz* read = DivStorey(*again);
  read->TV_P = 0;
  read->TV_NAL.clear();
  read->TO_P = 0;
  read->TO_NAL.clear();
  setVolumes(*read, {0, 0, 0, 0});
  DivWriteSpecies(*m, *read);
  EXPECT_TRUE(stored(11).empty());
  EXPECT_TRUE(stored(10).empty());
  read->TV_P = 1;
  read->TV_NAL = "1";
  read->TO_P = 1;
  read->TO_NAL = "1";
  setVolumes(*read, {16, 46, 26, 66});
  DivWriteSpecies(*m, *read);
  EXPECT_EQ(stored(11), (std::vector<int>{16, 26}));
  EXPECT_EQ(stored(10), (std::vector<int>{46, 66}));
  std::unique_ptr<TOddeleni> third = DivRead(*m);
  EXPECT_EQ(volumes(*DivStorey(*third)), (std::vector<int>{16, 46, 26, 66}));
}

TEST(Ovr98Division, ImissionAndFinalCutEntryModeAsWritten) {
  for (bool bezBarev : {true, false}) {
    SCOPED_TRACE(bezBarev);
    DivData data;
    data.Chain();
    data.Row("DREVINA.DB", {{"VAZBA", N(51)}, {"ID", N(81)}, {"DR_ZKR", T("SM")}, {"ZAST", I(100)}, {"IMISE", T("0/1")}});
    DivModule m;
    std::unique_ptr<TOddeleni> d = DivRead(*m, bezBarev);
    TEtaz* storey = DivStorey(*d);
    TDrevina* sm = storey->GetDrevinaMN()->At(0);
    sm->ZpZadTO = "3";
    storey->TO_P = 1;
    DivWriteSpecies(*m, *storey, bezBarev);
    m->TB_DR.First();
    EXPECT_EQ(m->TB_DR.FieldByName("IMISE").AsString(), "01");
    m->StoreyHook();
    m->TB_TEZOB.First();
    EXPECT_EQ(m->TB_TEZOB.FieldByName("ZpZadTV").AsString(), bezBarev ? "3" : "1");
  }
}

// ---- Completing elements read as headers

TEST(Ovr98Division, AStandGroupReadAsAHeaderIsCompletedWithItsStoreys) {
  DivData data;
  data.Chain();
  data.Row("PS.DB", {{"VAZBA", N(31)}, {"PSK", T("1b")}, {"ID", N(42)}});
  data.Row("ETAZ.DB", {{"VAZBA", N(42)}, {"ETAZ", T("02")}, {"ID", N(52)}, {"VEK", I(20)}, {"PODIL_ET", I(100)}});
  data.Row("DREVINA.DB", {{"VAZBA", N(52)}, {"ID", N(82)}, {"DR_ZKR", T("BK")}, {"ZAST", I(100)}});
  data.Row("DILEC.DB", {{"VAZBA", N(11)}, {"DIL", T("2")}, {"ID", N(22)}});
  DivModule m;
  m->TB_ODD.First();
  TOddeleni* raw = nullptr;
  NactiOddeleniPostupne_DB98(raw, *m, false);
  std::unique_ptr<TOddeleni> d(raw);
  ASSERT_EQ(d->GetDilecMN()->GetPocetPrvku(), 2);
  EXPECT_TRUE(d->GetDilecMN()->At(0)->JeNactenCely);
  EXPECT_FALSE(d->GetDilecMN()->At(1)->JeNactenCely);
  TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
  ASSERT_EQ(stand->GetPorostniSkupinaMN()->GetPocetPrvku(), 2);
  TPorostniSkupina* first = stand->GetPorostniSkupinaMN()->At(0);
  TPorostniSkupina* header = stand->GetPorostniSkupinaMN()->At(1);
  EXPECT_TRUE(first->JeNactenCely);
  EXPECT_EQ(first->GetEtazMN()->GetPocetPrvku(), 1);
  EXPECT_FALSE(header->JeNactenCely);
  EXPECT_EQ(header->GetEtazMN()->GetPocetPrvku(), 0);

  DoplnPorostniSkupinu_DB98(header, *m, false);
  EXPECT_TRUE(header->JeNactenCely);
  ASSERT_EQ(header->GetEtazMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(header->GetEtazMN()->At(0)->GetDrevinaMN()->At(0)->ZAST, 100);

  // A stand group without a row is reported.
  header->PSK = "9z";
  bool found = true;
  rtl::test::Responder().Expect(rtl::mrOk, " nelze nalézt.");
  NajdiPorostniSkupinu_DB98(header, *m, found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  // The second compartment completed: its stand list is read.
  DoplnDilec_DB98(d->GetDilecMN()->At(1), *m, false);
  EXPECT_TRUE(d->GetDilecMN()->At(1)->JeNactenCely);
}

// Two living rows of one species merge into one row; the species' thinning
// row goes to it, read and saved again.
TEST(Ovr98Division, MergedSpeciesRowsKeepTheirThinningVolume) {
  DivData data;
  data.Chain();
  data.Species(81, "SM", 30);
  data.Species(82, "SM", 40);
  data.Row("NAVRH.DB", {{"Vazba", N(51)}, {"N_Druh_vykonu", I(11)}, {"ID", N(91)}, {"N_Zkratka_Dreviny", T("SM")},
                        {"N_Objem", I(25)}, {"N_Plocha", N(1)}, {"N_Nalehavost", T("1")}});
  DivModule m;
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  TDrevinaMN* species = DivStorey(*d)->GetDrevinaMN();
  ASSERT_EQ(species->GetPocetPrvku(), 1);
  EXPECT_EQ(species->At(0)->ZAST, 40);
  EXPECT_EQ(species->At(0)->DR_TV, 25);
  DivWriteSpecies(*m, *DivStorey(*d));
  std::unique_ptr<TOddeleni> again = DivRead(*m);
  EXPECT_EQ(DivStorey(*again)->GetDrevinaMN()->At(0)->DR_TV, 25);
}

// Notes longer than a note row, cut inside words, on a blank and between two
// blanks, read back the same after every save; each piece fits a row and
// none but the last ends on a blank.
TEST(Ovr98Division, LongNotesReadBackTheSameAfterEverySave) {
  // 600 characters of words with the characters at the seams of 255-character
  // pieces (254/255 and 509/510) set as each case needs.
  auto note = [](bool blankBefore, bool blankAfter) {
    std::string text;
    for (int i = 0; text.size() < 600; ++i) text += "slovo" + std::to_string(i) + " ";
    text.resize(600, 'x');
    text.back() = 'z';
    for (size_t seam : {size_t(255), size_t(510)}) {
      text[seam - 1] = blankBefore ? ' ' : 'a';
      text[seam] = blankAfter ? ' ' : 'b';
      text[seam - 2] = text[seam + 1] = 'c';
    }
    return text;
  };
  const std::string notes[] = {note(false, false), note(true, false), note(false, true), note(true, true)};
  for (const std::string& text : notes) {
    SCOPED_TRACE(text.substr(250, 10));
    DivData data;
    data.Chain();
    for (int save = 1; save <= 5; ++save) {
      DivModule m;
      std::unique_ptr<TOddeleni> d = DivRead(*m);
      TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
      TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->At(0);
      if (save == 1) {
        stand->SetPOR_TEXT_Vse(text);
        group->PSK_TEXT = text;
      } else {
        ASSERT_EQ(stand->GetPOR_TEXT_Vse(), text) << "save " << save;
        ASSERT_EQ(group->PSK_TEXT, text) << "save " << save;
      }
      stand->BylEditovan = true;
      group->BylEditovan = true;
      ASSERT_TRUE(UlozZmenyOddeleni_DB98(d.get(), *m, false));
    }
    for (const char* table : {"POR_POZN.DB", "PS_POZN.DB"}) {
      auto rows = db::TableFile::Open(data.fx.Data(table));
      const int column = rows->FindField("POZNAMKA");
      ASSERT_EQ(rows->RecordCount(), 3) << table;
      for (int64_t i = 0; i < rows->RecordCount(); ++i) {
        const std::string piece = rows->Get(i, column).AsText();
        EXPECT_LE(piece.size(), 255u);
        if (i + 1 < rows->RecordCount()) {
          EXPECT_NE(piece.back(), ' ') << table << " " << i;
        }
      }
    }
  }
}

// Pieces as tables hold them: cut at 255 (a table may have dropped the
// blank a piece ended on), cut before blanks, or one line to a row.
TEST(Ovr98Division, NotePiecesJoinBackAsTheyWereCut) {
  const std::string a254(254, 'a'), a255(255, 'a');
  struct Case {
    std::vector<std::string> pieces;
    std::string text;
  };
  const Case cases[] = {
      {{"jen"}, "jen"},
      {{a255, "slovo"}, a255 + "slovo"},
      {{a254, " slovo"}, a254 + " slovo"},
      {{a254, "  slovo"}, a254 + "  slovo"},
      {{a254, "slovo"}, a254 + " slovo"},  // the trailing blank dropped
      {{"první řádek", "druhý"}, "první řádek druhý"},
      {{"", "druhý"}, " druhý"},
  };
  for (const Case& c : cases) EXPECT_EQ(rowio::JoinNotePieces(c.pieces), c.text) << c.text.substr(0, 20);
  for (const std::string& text : {std::string(), a255, a255 + "b", a254 + " b", a254 + "  b", std::string(600, ' ')})
    EXPECT_EQ(rowio::JoinNotePieces(rowio::NotePieces(text)), text) << text.size();
}

// A division is read only when every row whose children the reader follows
// (division, compartments, stands, stand groups, storeys, species rows) has
// an ID no other row of its table has: a row of a repeated ID would take the
// rows below each of the rows of that ID. Such a division is refused whole,
// told once naming the table and the ID, and the next division is read.
TEST(Ovr98Division, ADivisionWhoseFollowedRowsShareAnIdIsRefusedWhole) {
  struct Case {
    const char* name;
    const char* table;  // where the shared ID is
    std::map<std::string, db::Value> row;
    const char* shown;  // the ID as told
  };
  const Case cases[] = {
      {"a division of another number", "ODDELENI.DB", {{"VAZBA", N(1)}, {"ODD", I(14)}, {"ID", N(11)}}, "11"},
      {"a compartment", "DILEC.DB", {{"VAZBA", N(11)}, {"DIL", T("2")}, {"ID", N(21)}}, "21"},
      {"a stand", "POROST.DB", {{"VAZBA", N(21)}, {"POR", T("b")}, {"ID", N(31)}}, "31"},
      {"a stand group", "PS.DB", {{"VAZBA", N(31)}, {"PSK", T("2a")}, {"ID", N(41)}}, "41"},
      {"a storey", "ETAZ.DB", {{"VAZBA", N(41)}, {"ETAZ", T("02")}, {"ID", N(51)}}, "51"},
      // A species row of the ID under a storey no division has.
      {"a species row", "DREVINA.DB", {{"VAZBA", N(999)}, {"ID", N(61)}, {"DR_ZKR", T("BK")}}, "61"},
      // Another division's stand group of the same ID would take this one's storeys.
      {"a stand group of another division", "PS.DB", {{"VAZBA", N(131)}, {"PSK", T("1a")}, {"ID", N(41)}}, "41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DivData data;
    data.Chain();
    data.Species(61, "SM", 10);
    // Division 13 of IDs of its own.
    data.Row("ODDELENI.DB", {{"VAZBA", N(1)}, {"ODD", I(13)}, {"ID", N(111)}});
    data.Row("DILEC.DB", {{"VAZBA", N(111)}, {"DIL", T("1")}, {"ID", N(121)}});
    data.Row("POROST.DB", {{"VAZBA", N(121)}, {"POR", T("a")}, {"ID", N(131)}});
    data.Row(c.table, c.row);
    DivModule m;
    rtl::test::Responder().Clear();
    const std::string refusal = std::string("Tabulka ") + c.table + " obsahuje více řádků se stejným ID " + c.shown +
                                " (oddělení 12); data nelze převzít.";
    rtl::test::Responder().Expect(rtl::mrOk, refusal);
    TOddeleni* read = reinterpret_cast<TOddeleni*>(1);
    m->TB_ODD.First();
    NactiOddeleni_DB98(read, *m, false);
    EXPECT_EQ(read, nullptr);
    ASSERT_EQ(rtl::test::Responder().Shown, std::vector<std::string>{refusal});
    // The reader went on to the next division.
    ASSERT_FALSE(m->TB_ODD.Eof());
    EXPECT_EQ(m->TB_ODD.FieldByName("ODD").AsInteger(), 13);
    rtl::test::Responder().Clear();
    if (std::string(c.name) == "a stand group of another division") {
      rtl::test::Responder().Expect(rtl::mrOk, "Tabulka PS.DB obsahuje více řádků se stejným ID 41 (oddělení 13)");
      NactiOddeleni_DB98(read, *m, false);
      EXPECT_EQ(read, nullptr);
    } else if (std::string(c.name) != "a division of another number") {
      NactiOddeleni_DB98(read, *m, false);
      std::unique_ptr<TOddeleni> next(read);
      ASSERT_TRUE(next);
      EXPECT_EQ(next->ODD, 13);
    }
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  }
}

// The rows below the followed ones have no children: damage rows, notes,
// overlaps, statuses, land and proposals may share an ID (a copied damage row
// keeps its source's values; note rows are numbered by their text), and so may
// rows no division reaches. Such a division is read as before.
TEST(Ovr98Division, RowsWithoutChildrenMayShareAnId) {
  DivData data;
  data.Chain();
  data.Species(61, "SM", 60);
  data.Species(62, "BK", 40);
  data.Row("POROST.DB", {{"VAZBA", N(21)}, {"POR", T("b")}, {"ID", N(32)}});
  for (int kind : {1, 2}) data.Row("POSKOZ.DB", {{"VAZBA", N(61)}, {"Druh_poskozeni", I(kind)}, {"ID", N(71)}});
  data.Row("POSKOZ.DB", {{"VAZBA", N(62)}, {"Druh_poskozeni", I(1)}, {"ID", N(71)}});
  // The notes of each stand numbered from 1; overlaps and unstocked land of one ID.
  for (double stand : {31, 32}) {
    data.Row("POR_POZN.DB", {{"VAZBA", N(stand)}, {"ID", N(1)}, {"POZNAMKA", T("první")}});
    data.Row("PREKRYV.DB", {{"VAZBA", N(stand)}, {"ID", N(5)}, {"Ktg_Str", T("10a")}});
    data.Row("BEZLESI.DB", {{"VAZBA", N(stand)}, {"BZL", T("3")}, {"ID", N(41)}});
  }
  data.Row("PS_POZN.DB", {{"VAZBA", N(41)}, {"ID", N(1)}, {"Poznamka", T("skupina")}});
  data.Row("PS_POZN.DB", {{"VAZBA", N(999)}, {"ID", N(1)}, {"Poznamka", T("jiná")}});
  for (int kind : {11, 12})
    data.Row("NAVRH.DB", {{"Vazba", N(51)}, {"N_Druh_vykonu", I(kind)}, {"ID", N(81)}, {"N_Zkratka_Dreviny", T("SM")}});
  // Two stand groups under no stand of the directory.
  for (const char* psk : {"1a", "2a"}) data.Row("PS.DB", {{"VAZBA", N(999)}, {"PSK", T(psk)}, {"ID", N(77)}});
  DivModule m;
  rtl::test::Responder().Clear();
  std::unique_ptr<TOddeleni> d = DivRead(*m);
  ASSERT_TRUE(d);
  EXPECT_EQ(rtl::test::Responder().Shown, std::vector<std::string>{});
  TEtaz* storey = DivStorey(*d);
  ASSERT_NE(storey, nullptr);
  ASSERT_EQ(storey->GetDrevinaMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(storey->GetDrevinaMN()->At(0)->GetPoskozeniMN()->GetPocetPrvku(), 2);
  ASSERT_EQ(d->GetDilecMN()->At(0)->GetPorostMN()->GetPocetPrvku(), 2);
  for (TElement* stand : d->GetDilecMN()->At(0)->GetPorostMN()->Prvky()) {
    EXPECT_EQ(static_cast<TPorost*>(stand)->GetBezlesiMN()->GetPocetPrvku(), 1);
    EXPECT_EQ(static_cast<TPorost*>(stand)->GetKategorie1MN()->GetPocetPrvku(), 1);
  }
}

// The division of the copy's measurement: 40 stand groups of one ID, each
// with a storey of one shared ID and a species row under it. Followed, the
// links would give each group every storey and each storey every species
// row; the division is refused, and the IDs the check keeps follow the
// table's changes: a repaired ID lets it be read, a new repeat refuses it.
TEST(Ovr98Division, TheCheckFollowsTheTablesAsTheyChange) {
  DivData data;
  Ovr98Fixture::AddSharedIdDivision(data.fx.DataDir, 7, 40, 9000);
  DivModule m;
  rtl::test::Responder().Clear();
  auto read = [&] {
    TOddeleni* d = nullptr;
    NajdiANactiOddeleni_DB98("7", d, *m, false);
    return std::unique_ptr<TOddeleni>(d);
  };
  const std::string refusal = "Tabulka PS.DB obsahuje více řádků se stejným ID 9004 (oddělení 7); data nelze převzít.";
  rtl::test::Responder().Expect(rtl::mrOk, refusal);
  EXPECT_FALSE(read());
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Each row of `table` whose `column` holds `from` takes the next number
  // after `first`, through a table of the program's session.
  auto renumber = [&](const char* table, const char* column, double from, int first) {
    db::TTable t;
    t.SetTableName(data.fx.Data(table));
    t.Open();
    for (;;) {
      for (t.First(); !t.Eof() && t.FieldByName(column).AsFloat() != from;) t.Next();
      if (t.Eof()) break;
      t.Edit();
      t.FieldByName(column).SetAsInteger(++first);
      t.Post();
    }
  };
  // Each group an ID of its own and its storey under it; the storeys' IDs still shared.
  renumber("PS.DB", "ID", 9004, 9100);
  renumber("ETAZ.DB", "VAZBA", 9004, 9100);
  rtl::test::Responder().Clear();
  rtl::test::Responder().Expect(rtl::mrOk, "Tabulka ETAZ.DB obsahuje více řádků se stejným ID 9005 (oddělení 7)");
  EXPECT_FALSE(read());
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  renumber("ETAZ.DB", "ID", 9005, 9200);
  rtl::test::Responder().Clear();
  std::unique_ptr<TOddeleni> d = read();
  ASSERT_TRUE(d);
  EXPECT_EQ(rtl::test::Responder().Shown, std::vector<std::string>{});
  TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
  ASSERT_EQ(stand->GetPorostniSkupinaMN()->GetPocetPrvku(), 40);
  // Every storey under its own group; the species rows under the ID no storey has now.
  for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky())
    EXPECT_EQ(static_cast<TPorostniSkupina*>(g)->GetEtazMN()->GetPocetPrvku(), 1);
}

// A received division whose storeys or species rows hold a NaN or an
// infinity where a number is due (the Number field's bytes). Such a VAZBA
// links to no row: compared as the links compared it before, it equalled
// every ID, and every group took every storey. The division is refused,
// told naming the table and the row, by the whole-division reader and the
// level reader alike; a row whose VAZBA is no number may be any division's,
// so the other divisions are refused while the table holds it, while an ID
// that is no number refuses only the division whose row it is.
TEST(Ovr98Division, ALinkOrAnIdThatIsNoFiniteNumberRefusesTheDivision) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Ovr98Fixture::TReceivedNumbers numbers;
    const char* row;  // the refusal's words from the table on
    bool othersRefused;
  };
  const Case cases[] = {
      {"storeys linked by a NaN", {nan, {}, {}}, "ETAZ.DB obsahuje řádek 2 (ID 9001, VAZBA NAN), jehož VAZBA", true},
      {"storeys and species rows by -inf",
       {-inf, -inf, {}},
       "ETAZ.DB obsahuje řádek 1 (ID 9001, VAZBA -INF), jehož VAZBA",
       true},
      {"species rows by +inf", {{}, inf, {}}, "DREVINA.DB obsahuje řádek 1 (ID 10001, VAZBA INF), jehož VAZBA", true},
      {"storeys of a NaN ID", {{}, {}, nan}, "ETAZ.DB obsahuje řádek 2 (ID NAN, VAZBA 8011), jehož ID", false},
      {"storeys of ID +inf", {{}, {}, inf}, "ETAZ.DB obsahuje řádek 2 (ID INF, VAZBA 8011), jehož ID", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DivData data;
    data.Chain();
    Ovr98Fixture::AddDivisionOfNumbers(data.fx.DataDir, 50, 3, 8000, c.numbers);
    DivModule m;
    const auto refusal = [&](const char* division) {
      return std::string("Tabulka ") + c.row + " není konečné číslo (oddělení " + division + "); data nelze převzít.";
    };
    auto& responder = rtl::test::Responder();
    responder.Clear();
    responder.Expect(rtl::mrOk, refusal("50"));
    TOddeleni* read = reinterpret_cast<TOddeleni*>(1);
    NajdiANactiOddeleni_DB98("50", read, *m, false);
    EXPECT_EQ(read, nullptr);
    // The level reader, as Silvarex reads a division stand by stand.
    responder.Expect(rtl::mrOk, refusal("50"));
    ASSERT_TRUE(m->LocateDivisionRow("50"));
    read = reinterpret_cast<TOddeleni*>(1);
    NactiOddeleniPostupne_DB98(read, *m, false);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(responder.Shown, std::vector<std::string>(2, refusal("50")));
    responder.Clear();
    if (c.othersRefused) responder.Expect(rtl::mrOk, refusal("12"));
    NajdiANactiOddeleni_DB98("12", read, *m, false);
    std::unique_ptr<TOddeleni> other(read);
    EXPECT_EQ(other == nullptr, c.othersRefused);
    if (other) {
      EXPECT_EQ(DivStorey(*other)->RId, 51);
    }
    EXPECT_TRUE(responder.AllAnswered());
  }
}

// Two land rows of one stand with the same number and ID (a received table
// keyed so that it may hold them) would be one row to a save, which finds a
// land row by its VAZBA, number and ID: the first is read, the other is told
// and left in the table as it is.
TEST(Ovr98Division, ALandRowOfTheNumberAndIdOfAnotherIsToldAndLeftAsItIs) {
  struct Case {
    const char* table;
    const char* number;
    const char* fourth;  // a column the key takes here
    const char* what;
  };
  const Case cases[] = {{"BEZLESI.DB", "BZL", "MAJ_KOD", "bezlesí"},
                        {"JINE_POZ.DB", "JP", "JP_PUPFL", "jiného pozemku"},
                        {"OST_POZ.DB", "OST", "MAJ_KOD", "ostatní plochy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    DivData data;
    data.Chain();
    Ovr98Fixture::Rekey(data.fx.Data(c.table), {"VAZBA", c.number, "ID", c.fourth});
    for (const char* fourth : {"1", "2"})
      data.Row(c.table, {{"VAZBA", N(31)}, {c.number, T("3")}, {"ID", N(41)}, {c.fourth, T(fourth)}});
    DivModule m;
    auto& responder = rtl::test::Responder();
    responder.Clear();
    responder.Expect(rtl::mrOk, std::string("3 vyskytuje se duplicitní řádek ") + c.what + " se stejným ID.vazba=31  id=41");
    std::unique_ptr<TOddeleni> d = DivRead(*m);
    ASSERT_TRUE(d);
    EXPECT_TRUE(responder.AllAnswered());
    TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
    const int read = stand->ExistingBezlesiMN() ? stand->ExistingBezlesiMN()->GetPocetPrvku() : 0;
    const int other = stand->ExistingJinyPozemekMN() ? stand->ExistingJinyPozemekMN()->GetPocetPrvku() : 0;
    const int areas = stand->ExistingOstatniMN() ? stand->ExistingOstatniMN()->GetPocetPrvku() : 0;
    EXPECT_EQ(read + other + areas, 1);
  }
}

namespace {
// Six small linked tables as the division's followed tables, over files of
// the folder `dir` (ending with "/"): each a detail of the one above by its
// VAZBA index.
struct TLinkedSix {
  std::array<db::TTable, 6> tables;
  std::array<db::TDataSource, 6> sources;
  explicit TLinkedSix(const std::string& dir) {
    const char* names[] = {"ODDELENI.DB", "DILEC.DB", "POROST.DB", "PS.DB", "ETAZ.DB", "DREVINA.DB"};
    for (size_t i = 0; i < 6; ++i) {
      tables[i].SetTableName(dir + names[i]);
      sources[i].SetDataSet(&tables[i]);
      if (i == 0) continue;
      tables[i].SetIndexFieldNames("VAZBA");
      tables[i].SetMasterSource(&sources[i - 1]);
      tables[i].SetMasterFields("ID");
    }
    for (db::TTable& t : tables) t.Open();
  }
  TLinkedTables Linked() {
    TLinkedTables out;
    for (size_t i = 0; i < 6; ++i) out[i] = &tables[i];
    return out;
  }
};
}  // namespace

// Whatever a table's link compares, no row of a division is taken twice.
// Here the compartments' IDs are texts and the stands' table sorts its texts
// by the Czech collation, which passes over control characters (a received
// folder may bring such a table): compartments "k" and "k" with a control
// character after it are two rows of two IDs, and the stand linked to "k"
// is under both of them as the stand table's link finds its rows. The
// division is refused, naming the row met twice.
TEST(Ovr98Division, ARowTheLinksFindUnderTwoRowsRefusesTheDivision) {
  rtl::test::TempDir dir;
  using db::FieldType;
  Ovr98Fixture::Create(dir.File("ODDELENI.DB"), {F("VAZBA", FieldType::Number), F("ODD", FieldType::Short),
                                                 F("ID", FieldType::Number)}, 3, {{N(1), I(12), N(11)}});
  Ovr98Fixture::Create(dir.File("DILEC.DB"), {F("VAZBA", FieldType::Number), F("DIL", FieldType::Alpha, 2),
                                              F("ID", FieldType::Alpha, 4)}, 3,
                       {{N(11), T("1"), T("k")}, {N(11), T("2"), T("k\x01")}});
  {
    db::CreateOptions czech;
    czech.keyFieldCount = 3;
    czech.sortOrder = "czech";
    auto stands = db::TableFile::Create(dir.File("POROST.DB"), {F("VAZBA", FieldType::Alpha, 4),
                                                               F("POR", FieldType::Alpha, 2), F("ID", FieldType::Number)},
                                        czech);
    stands->Insert({T("k"), T("a"), N(31)});
    stands->Flush();
  }
  for (const char* table : {"PS.DB", "ETAZ.DB", "DREVINA.DB"})
    Ovr98Fixture::Create(dir.File(table), {F("VAZBA", FieldType::Number), F("ID", FieldType::Number)}, 2);
  TLinkedSix six(dir.Path());
  db::TTable& compartments = six.tables[1];
  db::TTable& stands = six.tables[2];
  int taken = 0;
  for (compartments.First(); !compartments.Eof(); compartments.Next()) taken += int(stands.RecordCount());
  ASSERT_EQ(taken, 2);  // the reader would take the stand under both
  six.tables[0].First();
  EXPECT_EQ(RepeatedIdRefusal(six.Linked()),
            "Tabulka POROST.DB obsahuje řádek 1 (ID 31, VAZBA k), který patří pod více řádků tabulky DILEC.DB "
            "(oddělení 12); data nelze převzít.");
}

#include <gtest/gtest.h>

#include <memory>

#include "Ovr98Fixture.h"
#include "Ovr98StructureSupport.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"

using namespace store::test;
using db::FieldType;

namespace {

const auto kA = FieldType::Alpha;
const auto kS = FieldType::Short;
const auto kL = FieldType::Long;
const auto kN = FieldType::Number;

// A column with its value in the test row; a twin follows when `twin` is given.
struct RioColumn {
  db::FieldDef def;
  db::Value value;
};

void RioCreate(const Ovr98Fixture& fx, const char* file, int keyFields, const std::vector<RioColumn>& columns,
               bool withRow = true) {
  std::vector<db::FieldDef> defs;
  db::Record row;
  for (const RioColumn& c : columns) {
    defs.push_back(c.def);
    row.push_back(c.value);
  }
  Ovr98Fixture::Create(fx.Data(file), defs, keyFields, withRow ? std::vector<db::Record>{row} : std::vector<db::Record>{});
}

// The key columns, then value columns each with its twin (when twin is not 99).
struct RioValue {
  const char* name;
  FieldType type;
  int size;
  db::Value value;
  int twin = 99;
  const char* twinName = nullptr;
};

std::vector<RioColumn> RioColumns(const std::vector<RioValue>& values, bool twins = true) {
  std::vector<RioColumn> keys;
  for (const RioValue& v : values) {
    keys.push_back({F(v.name, v.type, v.size), v.value});
    if (twins && v.twin != 99)
      keys.push_back({F(v.twinName ? v.twinName : (std::string(v.name) + "_br").c_str(), kS), I(v.twin)});
  }
  return keys;
}

// The stand row: every column set, twins of every kind.
std::vector<RioValue> RioStandValues() {
  return {
      {"MAJ_KOD", kL, 0, I(123), 5},     {"MAJ_DRUH", kS, 0, I(2), 1},        {"KATEGORIE", kS, 0, I(0), -1},
      {"PAS_OHR", kA, 1, T("A"), 2},     {"LES_OBL", kA, 3, T("41"), 0},     {"LES_PODOBL", kA, 4, T("41a"), 5},
      {"KAT_SPEC", kS, 0, I(3), 1},      {"ZVL_STATUS", kA, 10, T("12"), 5, "ZVL_STATUT_br"},
      {"ORG_UROVEN1", kL, 0, I(0), 2},   {"ORG_UROVEN2", kL, 0, I(7), 5},    {"ORG_UROVEN3", kL, 0, I(0), 0},
      {"SDR_POR", kA, 1, T("S"), 1},     {"DRUH_POZ", kA, 2, T("10"), 2},    {"OLH", kL, 0, I(456), -1},
      {"KTG_STR", kA, 4, T(""), -1},     {"Vyb_Les", kA, 2, T("V1")},        {"BezPrir", kS, 0, I(1)},
      {"ZONACE", kA, 3, T("Z1")},        {"CISLO_ZONY", kS, 0, I(4)},
  };
}

std::vector<RioValue> RioKeys(int vazba, const char* column, const db::Value& designation, int id) {
  return {{"VAZBA", kN, 0, N(vazba)}, {column, designation.kind() == db::Value::Kind::Text ? kA : kS, 3, designation, 5},
          {"ID", kN, 0, N(id)}};
}

std::vector<RioValue> RioStand(std::vector<RioValue> values = RioStandValues()) {
  std::vector<RioValue> all = RioKeys(12, "POR", T("1"), 13);
  all.insert(all.end(), values.begin(), values.end());
  return all;
}

// ETAZ as the fixture makes it, with the park's STR_VRS.
void RioParkStorey(const Ovr98Fixture& fx) {
  Ovr98Fixture::Create(fx.Data("ETAZ.DB"), {F("VAZBA", kN), F("ETAZ", kA, 2), F("ID", kN), F("VEK", kS), F("EKOL_HOD", kA, 3), F("STR_VRS", kA, 3)},
                       3, {{N(14), T("01"), N(15), I(50), T(""), T("")}});
}

void RioCreateNotes(const Ovr98Fixture& fx, const char* file, const char* column) {
  Ovr98Fixture::Create(fx.Data(file), {F("VAZBA", kN), F("ID", kN), F(column, kA, 255), F("Poznamka_br", kS)}, 2);
}

// The counter table with high values, so that appended rows never meet the fixture's.
void RioSeedIds(const Ovr98Fixture& fx) {
  Ovr98Fixture::Create(fx.Data("ID.DB"), {F("Tabulka", kA, 8), F("ID", kN)}, 1,
                       {{T("NAVRH"), N(1000)}, {T("ODDELENI"), N(1000)}, {T("POR_POZN"), N(1000)}, {T("PS_POZN"), N(1000)}});
}

struct RioModule {
  std::unique_ptr<TOvr98> m;
  explicit RioModule() : m(std::make_unique<TOvr98>()) { m->FormCreate(); }
  TOvr98* operator->() { return m.get(); }
  TOvr98& operator*() { return *m; }
};

// Rows of a table as text, without the columns the caller names.
TableRows RioRows(const std::string& path, const std::vector<std::string>& without = {}) {
  TableRows rows = ReadTableRows(path);
  for (auto& [id, row] : rows)
    for (const std::string& c : without) row.erase(c);
  return rows;
}

class RioMessages {
 public:
  RioMessages() { rtl::SetUserInteraction(&responder_); }
  ~RioMessages() { rtl::SetUserInteraction(nullptr); }
  void Expect(const std::string& part) { responder_.Expect(rtl::mrOk, part); }
  const std::vector<std::string>& Shown() const { return responder_.Shown; }
  bool AllAnswered() const { return responder_.AllAnswered(); }

 private:
  rtl::TScriptedResponder responder_;
};

}  // namespace

// ---- Colour twins

TEST(Ovr98RowIO, TwinNumbersReadAsTheirColoursAndOtherColoursAreWrittenAsMinusOne) {
  Ovr98Fixture fx;
  RioCreate(fx, "DILEC.DB", 3, {{F("VAZBA", kN), N(1)}, {F("DIL", kA, 1), T("a")}, {F("ID", kN), N(2)}, {F("DIL_br", kS), I(0)}});
  RioModule m;
  struct Case { db::Value stored; TColor read; int written; } cases[] = {
      {I(0), clInfoBk, 0}, {I(1), clWhite, 1}, {I(2), clYellow, 2}, {I(5), clAqua, 5},
      {I(-1), kColourNoDescriptor, -1}, {db::Value(), clInfoBk, 0},
  };
  for (const Case& c : cases) {
    m->TB_DL.Edit();
    m->TB_DL.FieldByName("DIL_br").SetValue(c.stored);
    m->TB_DL.Post();
    TDilec dilec;
    NactiRadekDilce_DB98(&dilec, *m, false);
    EXPECT_EQ(dilec.GetUklBarva("DIL"), c.read) << c.stored.AsText();
    m->TB_DL.Edit();
    UlozRadekDilce_DB98(&dilec, *m, false);
    EXPECT_EQ(m->TB_DL.FieldByName("DIL_br").AsInteger(), c.written) << c.stored.AsText();
    m->TB_DL.Post();
  }
  // A colour outside the four, and a property the element keeps no colour of.
  TDilec red;
  red.EnsureVlastnosti();
  red.SetUklBarva("DIL", clRed);
  red.DIL = "a";
  m->TB_DL.Edit();
  UlozRadekDilce_DB98(&red, *m, false);
  EXPECT_EQ(m->TB_DL.FieldByName("DIL_br").AsInteger(), -1);
  m->TB_DL.Post();
  TDilec without;
  without.DIL = "a";
  m->TB_DL.Edit();
  UlozRadekDilce_DB98(&without, *m, false);
  EXPECT_EQ(m->TB_DL.FieldByName("DIL_br").AsInteger(), -1);
}

// The compartment's twin is set after its row is posted: it reaches the file
// with the row's next post.
TEST(Ovr98RowIO, TheDivisionAndCompartmentTwinsFollowTheirPost) {
  Ovr98Fixture fx;
  RioCreate(fx, "ODDELENI.DB", 3, {{F("VAZBA", kN), N(1)}, {F("ODD", kS), I(12)}, {F("ID", kN), N(11)}, {F("ODD_br", kS), I(5)}});
  RioModule m;
  TOddeleni division;
  NactiRadekOddeleni_DB98(&division, *m, false);
  EXPECT_EQ(division.ODD, 12);
  EXPECT_EQ(division.RId, 11);
  EXPECT_EQ(division.Vazba, 1);
  EXPECT_EQ(division.Puvodni_oznaceni, "12");
  EXPECT_EQ(division.GetUklBarva("ODD"), clAqua);
  division.SetUklBarva("ODD", clYellow);
  division.SetODD(14);
  m->TB_ODD.Edit();
  UlozRadekOddeleni_DB98(&division, *m, false);
  EXPECT_EQ(division.Puvodni_oznaceni, "14");
  EXPECT_EQ(RioRows(fx.Data("ODDELENI.DB"))["11"]["ODD_br"], "5");
  m->TB_ODD.Post();
  EXPECT_EQ(RioRows(fx.Data("ODDELENI.DB"))["11"]["ODD"], "14");
  EXPECT_EQ(RioRows(fx.Data("ODDELENI.DB"))["11"]["ODD_br"], "2");
}

// ---- Stands

TEST(Ovr98RowIO, AStandWithEveryColumnIsWrittenBackUnchangedAndReadBackEqual) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);  // stand 13
  RioCreate(fx, "POROST.DB", 3, RioColumns(RioStand()));
  RioCreateNotes(fx, "POR_POZN.DB", "POZNAMKA");
  RioSeedIds(fx);
  fx.SetPhs("VerzeProSRZDolbeny", "ANO");
  fx.SetPhs("VerzeProNarodniPark", "ANO");
  RioParkStorey(fx);
  RioModule m;
  ASSERT_TRUE(m->VerzeProSRZDolbeny && m->VerzeProNarodniPark);
  const TableRows before = RioRows(fx.Data("POROST.DB"));

  TPorost stand;
  NactiRadekPorostu_DB98(&stand, *m, false);
  EXPECT_EQ(stand.RId, 13);
  EXPECT_EQ(stand.Vazba, 12);
  EXPECT_EQ(stand.Puvodni_oznaceni, "1");
  EXPECT_EQ(stand.MAJ_KOD, "123");
  EXPECT_EQ(stand.OLH_98n, "456");
  EXPECT_EQ(stand.GetZVL_STATUT(), "12");
  EXPECT_EQ(stand.Vyb_Les, "V1");
  EXPECT_EQ(stand.CISLO_ZONY, 4);
  // ORG_UROVEN1 = 0 and ORG_UROVEN2 = 7: two levels, 0 and 7.
  ASSERT_EQ(stand.GetOrg_UrovenMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(stand.GetOrg_UrovenMN()->At(0)->ORG_UROVEN, 0);
  EXPECT_EQ(stand.GetOrg_UrovenMN()->At(1)->ORG_UROVEN, 7);
  EXPECT_EQ(stand.GetOrg_UrovenMN()->At(1)->Puvodni_oznaceni, "7");
  EXPECT_EQ(stand.GetUklBarva("MAJ_KOD"), clAqua);
  EXPECT_EQ(stand.GetUklBarva("ORG_UROVEN2"), clAqua);
  EXPECT_EQ(stand.GetUklBarva("LES_OBL"), clInfoBk);

  m->TB_Porost.Edit();
  UlozRadekPorostu_DB98(&stand, *m, false);
  m->TB_Porost.Post();
  EXPECT_EQ(RioRows(fx.Data("POROST.DB")), before);

  TPorost again;
  NactiRadekPorostu_DB98(&again, *m, false);
  for (const char* p : {"MAJ_KOD", "MAJ_DRUH", "POR", "PAS_OHR", "LES_OBL", "LES_PODOBL", "KAT_SPEC", "ZVL_STATUT",
                        "ORG_UROVEN1", "ORG_UROVEN2", "ORG_UROVEN3", "SDR_POR", "DRUH_POZ", "OLH_98", "Vyb_Les", "BezPrir",
                        "ZONACE", "CISLO_ZONY"}) {
    EXPECT_EQ(again.GetPropValue(p), stand.GetPropValue(p)) << p;
    EXPECT_EQ(again.GetUklBarva(p), stand.GetUklBarva(p)) << p;
  }
}

TEST(Ovr98RowIO, StandNotesArePiecesOf255CharactersWithSurplusRowsDeleted) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  RioCreate(fx, "POROST.DB", 3, RioColumns(RioStand()));
  RioCreateNotes(fx, "POR_POZN.DB", "POZNAMKA");
  Ovr98Fixture::Insert(fx.Data("POR_POZN.DB"), {N(99), N(7), T("another stand"), I(1)});
  RioSeedIds(fx);
  RioModule m;
  TPorost stand;
  NactiRadekPorostu_DB98(&stand, *m, false);
  stand.SetUklBarva("POR_TEXT_Vse", clAqua);

  struct Case { size_t length; std::vector<size_t> pieces; } cases[] = {{600, {255, 255, 90}}, {300, {255, 45}}, {0, {0}}};
  for (const Case& c : cases) {
    std::string text(c.length, 'x');
    for (size_t i = 0; i < c.length; i += 255) text[i] = char('a' + i / 255);
    stand.SetPOR_TEXT_Vse(text);
    m->TB_Porost.Edit();
    UlozRadekPorostu_DB98(&stand, *m, false);
    TableRows notes = RioRows(fx.Data("POR_POZN.DB"));
    ASSERT_EQ(notes.size(), c.pieces.size() + 1) << c.length;
    EXPECT_EQ(notes["7"]["VAZBA"], "99");
    std::string joined;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      auto& row = notes[std::to_string(i)];
      EXPECT_EQ(row["VAZBA"], "13");
      const std::string piece = row["POZNAMKA"] == "<null>" ? std::string() : row["POZNAMKA"];
      EXPECT_EQ(piece.size(), c.pieces[i]) << c.length << " row " << i;
      EXPECT_EQ(row["Poznamka_br"], "5");
      joined += piece;
    }
    EXPECT_EQ(joined, text);
    m->TB_POR_POZN.Post();
  }
}

TEST(Ovr98RowIO, TheStandStatusAndTheTableRowOfTheSameCodeGiveOneStatus) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  RioCreate(fx, "POROST.DB", 3, RioColumns(RioStand()));
  Ovr98Fixture::Create(fx.Data("ZvlSt.DB"), {F("VAZBA", kN), F("ID", kN), F("ZVL_STATUT", kA, 4), F("ZVL_STATUT_BR", kS), F("IZVL_STAT", kL)},
                       2, {{N(13), N(40), T("12"), I(5), I(12)}});
  RioModule m;
  TPorost stand;
  NactiRadekPorostu_DB98(&stand, *m, false);
  TZvlStMN* statuses = stand.GetZvlStMN();
  ASSERT_EQ(statuses->GetPocetPrvku(), 1);
  EXPECT_TRUE(statuses->At(0)->Z_Porostu);
  // The division reader makes the status of that code current and reads the row into it.
  statuses->SetJmenoAktualnihoPrvku(m->Tb_ZvlSt.FieldByName("ZVL_STATUT").AsString());
  ASSERT_NE(statuses->GetZvlSt(), nullptr);
  NactiRadekZvlSt_DB98(statuses->GetZvlSt(), *m, false);
  ASSERT_EQ(statuses->GetPocetPrvku(), 1);
  EXPECT_EQ(statuses->At(0)->RId, 40);
  EXPECT_EQ(statuses->At(0)->Puvodni_oznaceni, "12");
  EXPECT_EQ(statuses->At(0)->GetUklBarva("ZVL_STATUT"), clAqua);

  // Written back: IZVL_STAT follows the code's digits.
  statuses->At(0)->SetZVL_STATUT("3a");
  UlozRadekZvlSt_DB98(statuses->At(0), *m, false);
  TableRows rows = RioRows(fx.Data("ZvlSt.DB"));
  EXPECT_EQ(rows["40"]["ZVL_STATUT"], "3a");
  EXPECT_EQ(rows["40"]["IZVL_STAT"], "3");
  EXPECT_EQ(rows["40"]["ZVL_STATUT_BR"], "5");
}

// With BezBarev no twin is touched, so tables without twins read and write.
TEST(Ovr98RowIO, WithoutColoursATableWithoutTwinsReadsAndWrites) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  RioCreate(fx, "POROST.DB", 3, RioColumns(RioStand(), false));
  Ovr98Fixture::Create(fx.Data("POR_POZN.DB"), {F("VAZBA", kN), F("ID", kN), F("POZNAMKA", kA, 255)}, 2);
  RioSeedIds(fx);
  RioModule m;
  const TableRows before = RioRows(fx.Data("POROST.DB"));
  TPorost stand;
  NactiRadekPorostu_DB98(&stand, *m, true);
  EXPECT_EQ(stand.GetVlastnosti(), nullptr);
  EXPECT_EQ(stand.LES_PODOBL, "41a");
  stand.SetPOR_TEXT_Vse("note");
  m->TB_Porost.Edit();
  UlozRadekPorostu_DB98(&stand, *m, true);
  m->TB_Porost.Post();
  EXPECT_EQ(RioRows(fx.Data("POROST.DB")), before);
  EXPECT_EQ(RioRows(fx.Data("POR_POZN.DB"))["0"]["POZNAMKA"], "note");

  // With colours the missing twin is the engine's error.
  TPorost coloured;
  EXPECT_THROW(NactiRadekPorostu_DB98(&coloured, *m, false), std::exception);
}

TEST(Ovr98RowIO, CategoryAndStatusErrorsAreReportedWithTheElement) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  Ovr98Fixture::Insert(fx.Data("PREKRYV.DB"), {N(13), N(30), T("10a")});
  Ovr98Fixture::Insert(fx.Data("ZvlSt.DB"), {N(13), N(41), T("7")});
  RioModule m;
  RioMessages messages;
  TKategorie1 category;
  NactiRadekKategorie_DB98(&category, *m, false);
  EXPECT_EQ(category.KATEGORIE, "10a");
  EXPECT_EQ(category.RId, 30);
  // PREKRYV without KTG_STR_br.
  messages.Expect("Chyba při ukládání kategorie : ");
  m->TB_PREKRYV1.Edit();
  UlozRadekKategorie_DB98(&category, *m, false);
  m->TB_PREKRYV1.Cancel();
  m->TB_PREKRYV1.Edit();
  UlozRadekKategorie_DB98(&category, *m, true);
  EXPECT_EQ(RioRows(fx.Data("PREKRYV.DB"))["30"]["Ktg_Str"], "10a");

  // ZvlSt without ZVL_STATUT_BR: the colour step is reported on its own.
  TZvlSt status;
  messages.Expect("Chyba při načítání barva ZvlSt : ");
  NactiRadekZvlSt_DB98(&status, *m, false);
  EXPECT_EQ(status.ZVL_STATUT, "7");
  messages.Expect("Chyba \"7\" při ukládání ZvlSt : ");
  UlozRadekZvlSt_DB98(&status, *m, false);
  EXPECT_TRUE(messages.AllAnswered());
}

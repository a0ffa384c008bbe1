/*
 * Checks how rows travel between Paradox tables and forest elements in both directions: the
 * values, the colour numbers kept beside them in twin columns, the notes, and the messages shown
 * when a step fails. The Rio helpers turn a list of columns into a table file, open a module on
 * the fixture's data and read tables back as text. A typical test writes its tables, constructs
 * the module, reads an element, writes it back and compares the file before and after. The tables
 * come first because the module runs FormCreate as soon as it is constructed. The later tests work
 * without a module and drive the column and twin lists directly on table and memory data sets,
 * mainly to show that remembered field places follow the table that is open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

#include "Ovr98Fixture.h"
#include "Ovr98StructureSupport.h"
#include "db/DataSource.h"
#include "db/MemTable.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"
#include "../src/Ovr98RowSupport.h"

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

// Splits the list into field definitions and one record in the same order, as values are matched
// to fields by position. keyFields counts leading columns, so the order of the list also decides
// what the key is. With withRow false the table is created empty.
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
  // 99 means that the column has no twin. It cannot be mistaken for a colour number, as the tests
  // store twins from -1 to 5.
  int twin = 99;
  // Set where the twin is not simply the column name with "_br" added, as with ZVL_STATUT_br
  // beside ZVL_STATUS.
  const char* twinName = nullptr;
};

// Expands a value into its column and, directly after it, a Short column with the colour number.
// For example {"MAJ_KOD", kL, 0, I(123), 5} gives MAJ_KOD = 123 followed by MAJ_KOD_br = 5. With
// twins false the same list yields the layout of a table without colours.
std::vector<RioColumn> RioColumns(const std::vector<RioValue>& values, bool twins = true) {
  std::vector<RioColumn> keys;
  for (const RioValue& v : values) {
    keys.push_back({F(v.name, v.type, v.size), v.value});
    // The string built for the twin's name lives only until the end of this statement, so the
    // definition made by F has to hold its own copy of the text.
    if (twins && v.twin != 99)
      keys.push_back({F(v.twinName ? v.twinName : (std::string(v.name) + "_br").c_str(), kS), I(v.twin)});
  }
  return keys;
}

// The stand row: every column set, twins of every kind.
std::vector<RioValue> RioStandValues() {
  // Zeros and an empty text stand among the set values, so a writer that skips them or loses a
  // colour shows in the comparison. ORG_UROVEN1 is 0 while ORG_UROVEN2 is 7, which covers a zero
  // in front of a level that is set. The last four columns have no twin.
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

// The identifying columns of an element row: the parent's id, the designation and the row's own
// id. The designation column is Alpha for a text value and Short otherwise. Its twin is 5, which
// is why the tests expect clAqua for it.
std::vector<RioValue> RioKeys(int vazba, const char* column, const db::Value& designation, int id) {
  return {{"VAZBA", kN, 0, N(vazba)}, {column, designation.kind() == db::Value::Kind::Text ? kA : kS, 3, designation, 5},
          {"ID", kN, 0, N(id)}};
}

// Ids 12 and 13 are those of the chain built by AddDivisionChain(12, 10), where stand 13 hangs
// below 12. A replaced POROST table thus still fits the fixture's other tables.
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

// The text column is 255 characters wide, which sets the length of the pieces a longer note is cut
// into. The key is VAZBA with ID, so the pieces of one owner are told apart by their ID.
void RioCreateNotes(const Ovr98Fixture& fx, const char* file, const char* column) {
  Ovr98Fixture::Create(fx.Data(file), {F("VAZBA", kN), F("ID", kN), F(column, kA, 255), F("Poznamka_br", kS)}, 2);
}

// The counter table with high values, so that appended rows never meet the fixture's.
void RioSeedIds(const Ovr98Fixture& fx) {
  Ovr98Fixture::Create(fx.Data("ID.DB"), {F("Tabulka", kA, 8), F("ID", kN)}, 1,
                       {{T("NAVRH"), N(1000)}, {T("ODDELENI"), N(1000)}, {T("POR_POZN"), N(1000)}, {T("PS_POZN"), N(1000)}});
}

// Owns a module on which FormCreate has already run. The tests use its data sets straight away, so
// the tables a test replaces have to be written before this object is constructed. The arrow
// reaches the module's members, the star gives the reference that the row functions take.
struct RioModule {
  std::unique_ptr<TOvr98> m;
  explicit RioModule() : m(std::make_unique<TOvr98>()) { m->FormCreate(); }
  TOvr98* operator->() { return m.get(); }
  TOvr98& operator*() { return *m; }
};

// Rows of a table as text, without the columns the caller names.
TableRows RioRows(const std::string& path, const std::vector<std::string>& without = {}) {
  // The outer key is the row's ID as text, the inner one the column name. Erasing a column that a
  // row lacks does nothing, so one list of names can serve tables of different layouts.
  TableRows rows = ReadTableRows(path);
  for (auto& [id, row] : rows)
    for (const std::string& c : without) row.erase(c);
  return rows;
}

// Every row and column equal; a difference is reported by row and column.
void RioExpectSameRows(const TableRows& after, const TableRows& before) {
  // The loop walks the rows and columns of `before`. An extra row in `after` shows through the
  // sizes, while an extra column does not count as a difference.
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [id, row] : before) {
    auto found = after.find(id);
    if (found == after.end()) {
      ADD_FAILURE() << "row " << id << " is missing";
      continue;
    }
    for (const auto& [column, value] : row) {
      auto it = found->second.find(column);
      EXPECT_TRUE(it != found->second.end() && it->second == value)
          << "row " << id << " " << column << ": " << value << " became "
          << (it == found->second.end() ? std::string("<missing>") : it->second);
    }
  }
}

// The messages expected from the row operations, through the test responder.
class RioMessages {
 public:
  // Has to be called before the step that raises the message, because the responder answers the
  // dialog while that step is still running. `part` is a piece of the text, so tests can leave out
  // what follows the fixed beginning.
  void Expect(const std::string& part) { rtl::test::Responder().Expect(rtl::mrOk, part); }
  // Checked at the end of a test: it is false while an expected message has not come, so a step
  // that stays silent where it should report also fails the test.
  bool AllAnswered() const { return rtl::test::Responder().AllAnswered(); }
};

}  // namespace

// ---- Colour twins

TEST(Ovr98RowIO, TwinNumbersReadAsTheirColoursAndOtherColoursAreWrittenAsMinusOne) {
  Ovr98Fixture fx;
  RioCreate(fx, "DILEC.DB", 3, {{F("VAZBA", kN), N(1)}, {F("DIL", kA, 1), T("a")}, {F("ID", kN), N(2)}, {F("DIL_br", kS), I(0)}});
  RioModule m;
  // Stored twin, colour read, number written back. An empty twin reads like 0 and is then written
  // as 0, so it does not stay empty. -1 reads as kColourNoDescriptor and remains -1.
  struct Case { db::Value stored; TColor read; int written; } cases[] = {
      {I(0), clInfoBk, 0}, {I(1), clWhite, 1}, {I(2), clYellow, 2}, {I(5), clAqua, 5},
      {I(-1), kColourNoDescriptor, -1}, {db::Value(), clInfoBk, 0},
  };
  for (const Case& c : cases) {
    m->TB_DL.Edit();
    m->TB_DL.FieldByName("DIL_br").SetValue(c.stored);
    m->TB_DL.Post();
    // A new element for each case, so no colour is carried over from the case before.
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
  // EnsureVlastnosti gives the element its descriptor list before the colour is set. The element
  // `without` below gets no list at all. Both end as -1, one for a colour that has no number and
  // one for having no colour to write.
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
  // Writing also moves Puvodni_oznaceni from the value read, "12", to the one just written.
  EXPECT_EQ(division.Puvodni_oznaceni, "14");
  // The file still holds 5, the number of clAqua. The yellow set above is number 2 and waits in
  // the edited row until the Post below.
  EXPECT_EQ(RioRows(fx.Data("ODDELENI.DB"))["11"]["ODD_br"], "5");
  m->TB_ODD.Post();
  EXPECT_EQ(RioRows(fx.Data("ODDELENI.DB"))["11"]["ODD"], "14");
  EXPECT_EQ(RioRows(fx.Data("ODDELENI.DB"))["11"]["ODD_br"], "2");
}

// ---- Stands

TEST(Ovr98RowIO, AStandWithEveryColumnIsWrittenBackUnchangedAndReadBackEqual) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);  // stand 13
  // Replaces the chain's POROST table by one with the full set of columns. The row keeps id 13, so
  // the groups below it still belong to it.
  RioCreate(fx, "POROST.DB", 3, RioColumns(RioStand()));
  RioCreateNotes(fx, "POR_POZN.DB", "POZNAMKA");
  RioSeedIds(fx);
  // Both settings are made before the module is constructed. The assertion after it stops the test
  // if the module did not take them over, since the comparison would then say nothing about these
  // two variants.
  fx.SetPhs("VerzeProSRZDolbeny", "ANO");
  fx.SetPhs("VerzeProNarodniPark", "ANO");
  RioParkStorey(fx);
  RioModule m;
  ASSERT_TRUE(m->VerzeProSRZDolbeny && m->VerzeProNarodniPark);
  // Taken before anything is read or written, so it shows the row exactly as the test created it.
  const TableRows before = RioRows(fx.Data("POROST.DB"));

  TPorost stand;
  NactiRadekPorostu_DB98(&stand, *m, false);
  EXPECT_EQ(stand.RId, 13);
  EXPECT_EQ(stand.Vazba, 12);
  EXPECT_EQ(stand.Puvodni_oznaceni, "1");
  // MAJ_KOD and OLH are Long columns, yet the element holds both as text: 123 becomes "123".
  EXPECT_EQ(stand.MAJ_KOD, "123");
  EXPECT_EQ(stand.OLH_98n, "456");
  // The value comes from the column ZVL_STATUS, although the element and the twin column spell the
  // name ZVL_STATUT.
  EXPECT_EQ(stand.GetZVL_STATUT(), "12");
  EXPECT_EQ(stand.Vyb_Les, "V1");
  EXPECT_EQ(stand.CISLO_ZONY, 4);
  // ORG_UROVEN1 = 0 and ORG_UROVEN2 = 7: two levels, 0 and 7.
  ASSERT_EQ(stand.GetOrg_UrovenMN()->GetPocetPrvku(), 2);
  // The zero in ORG_UROVEN3 follows the last level that is set and adds no third element.
  EXPECT_EQ(stand.GetOrg_UrovenMN()->At(0)->ORG_UROVEN, 0);
  EXPECT_EQ(stand.GetOrg_UrovenMN()->At(1)->ORG_UROVEN, 7);
  EXPECT_EQ(stand.GetOrg_UrovenMN()->At(1)->Puvodni_oznaceni, "7");
  EXPECT_EQ(stand.GetUklBarva("MAJ_KOD"), clAqua);
  EXPECT_EQ(stand.GetUklBarva("ORG_UROVEN2"), clAqua);
  EXPECT_EQ(stand.GetUklBarva("LES_OBL"), clInfoBk);

  // The writer sets the fields of a row that is already being edited and leaves the posting to the
  // caller. Without the Post the comparison would look at the old file.
  m->TB_Porost.Edit();
  UlozRadekPorostu_DB98(&stand, *m, false);
  m->TB_Porost.Post();
  RioExpectSameRows(RioRows(fx.Data("POROST.DB")), before);

  TPorost again;
  NactiRadekPorostu_DB98(&again, *m, false);
  // Here a second read is compared with the first, value and colour, through access by property
  // name. A mistake made alike in both reads would pass, which is why single values are checked
  // above.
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
  // A note of owner 99, whose ID 7 is above those the test's own pieces reach. It must survive
  // when surplus pieces are deleted, and it accounts for the extra row in the count below.
  Ovr98Fixture::Insert(fx.Data("POR_POZN.DB"), {N(99), N(7), T("another stand"), I(1)});
  RioSeedIds(fx);
  RioModule m;
  TPorost stand;
  NactiRadekPorostu_DB98(&stand, *m, false);
  stand.SetUklBarva("POR_TEXT_Vse", clAqua);

  // 600 characters make 255 + 255 + 90, and 300 make 255 + 45. An empty text still keeps one row
  // with an empty piece. The lengths fall from case to case, three rows to two to one, so the
  // second and third case have rows to delete.
  struct Case { size_t length; std::vector<size_t> pieces; } cases[] = {{600, {255, 255, 90}}, {300, {255, 45}}, {0, {0}}};
  for (const Case& c : cases) {
    std::string text(c.length, 'x');
    // Marks the start of each piece with its own letter: for 600 characters, positions 0, 255 and
    // 510 become a, b and c. Pieces that were swapped or repeated would then change the joined
    // text.
    for (size_t i = 0; i < c.length; i += 255) text[i] = char('a' + i / 255);
    stand.SetPOR_TEXT_Vse(text);
    m->TB_Porost.Edit();
    UlozRadekPorostu_DB98(&stand, *m, false);
    TableRows notes = RioRows(fx.Data("POR_POZN.DB"));
    ASSERT_EQ(notes.size(), c.pieces.size() + 1) << c.length;
    EXPECT_EQ(notes["7"]["VAZBA"], "99");
    std::string joined;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      // The ID of a piece is its index, counted from 0, so the text can be put together again in
      // order.
      auto& row = notes[std::to_string(i)];
      EXPECT_EQ(row["VAZBA"], "13");
      // An empty piece may come back from the file as null, and both forms count as an empty text
      // here.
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
  // The stand's own column ZVL_STATUS holds "12", the same code as row 40 in ZvlSt below, so two
  // sources describe one status.
  RioCreate(fx, "POROST.DB", 3, RioColumns(RioStand()));
  Ovr98Fixture::Create(fx.Data("ZvlSt.DB"), {F("VAZBA", kN), F("ID", kN), F("ZVL_STATUT", kA, 4), F("ZVL_STATUT_BR", kS), F("IZVL_STAT", kL)},
                       2, {{N(13), N(40), T("12"), I(5), I(12)}});
  RioModule m;
  TPorost stand;
  NactiRadekPorostu_DB98(&stand, *m, false);
  TZvlStMN* statuses = stand.GetZvlStMN();
  ASSERT_EQ(statuses->GetPocetPrvku(), 1);
  // Marks a status that was made from the stand's own row. At this point the row in ZvlSt has not
  // been read.
  EXPECT_TRUE(statuses->At(0)->Z_Porostu);
  // The division reader makes the status of that code current and reads the row into it.
  statuses->SetJmenoAktualnihoPrvku(m->Tb_ZvlSt.FieldByName("ZVL_STATUT").AsString());
  ASSERT_NE(statuses->GetZvlSt(), nullptr);
  NactiRadekZvlSt_DB98(statuses->GetZvlSt(), *m, false);
  // Still one element: the table row filled the status made from the stand instead of adding a
  // second. The id 40 now comes from that row.
  ASSERT_EQ(statuses->GetPocetPrvku(), 1);
  EXPECT_EQ(statuses->At(0)->RId, 40);
  EXPECT_EQ(statuses->At(0)->Puvodni_oznaceni, "12");
  EXPECT_EQ(statuses->At(0)->GetUklBarva("ZVL_STATUT"), clAqua);

  // Written back: IZVL_STAT follows the code's digits.
  statuses->At(0)->SetZVL_STATUT("3a");
  // Called without Edit before it or Post after it, unlike the stand's writer. The file is read
  // straight afterwards and already holds the new values.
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
  // The second argument leaves out the twin columns, so touching one of them would be an error and
  // not merely a wrong number.
  RioCreate(fx, "POROST.DB", 3, RioColumns(RioStand(), false));
  Ovr98Fixture::Create(fx.Data("POR_POZN.DB"), {F("VAZBA", kN), F("ID", kN), F("POZNAMKA", kA, 255)}, 2);
  RioSeedIds(fx);
  RioModule m;
  const TableRows before = RioRows(fx.Data("POROST.DB"));
  TPorost stand;
  NactiRadekPorostu_DB98(&stand, *m, true);
  // With colours off no descriptor list is made, so the element carries no colours that a later
  // write could look for.
  EXPECT_EQ(stand.GetVlastnosti(), nullptr);
  EXPECT_EQ(stand.LES_PODOBL, "41a");
  stand.SetPOR_TEXT_Vse("note");
  m->TB_Porost.Edit();
  UlozRadekPorostu_DB98(&stand, *m, true);
  m->TB_Porost.Post();
  RioExpectSameRows(RioRows(fx.Data("POROST.DB")), before);
  EXPECT_EQ(RioRows(fx.Data("POR_POZN.DB"))["0"]["POZNAMKA"], "note");

  // With colours the missing twin is the engine's error.
  TPorost coloured;
  EXPECT_THROW(NactiRadekPorostu_DB98(&coloured, *m, false), std::exception);
}

TEST(Ovr98RowIO, CategoryAndStatusErrorsAreReportedWithTheElement) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  // These rows are added to the tables as the fixture makes them, which have no twin columns. The
  // plain values can therefore be read and written while the colour steps fail.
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
  // Drops the row that the failed write left half set, so the second write starts from the stored
  // values.
  m->TB_PREKRYV1.Cancel();
  m->TB_PREKRYV1.Edit();
  // The same write succeeds once colours are off, which shows that the missing twin was the reason
  // for the message above.
  UlozRadekKategorie_DB98(&category, *m, true);
  EXPECT_EQ(RioRows(fx.Data("PREKRYV.DB"))["30"]["Ktg_Str"], "10a");

  // ZvlSt without ZVL_STATUT_BR: the colour step is reported on its own.
  TZvlSt status;
  messages.Expect("Chyba při načítání barva ZvlSt : ");
  NactiRadekZvlSt_DB98(&status, *m, false);
  // The code was read before the colour step failed, so the element keeps it and the message below
  // can name it.
  EXPECT_EQ(status.ZVL_STATUT, "7");
  messages.Expect("Chyba \"7\" při ukládání ZvlSt : ");
  UlozRadekZvlSt_DB98(&status, *m, false);
  EXPECT_TRUE(messages.AllAnswered());
}

// ---- Stand groups

namespace {

// Group 14 below stand 13, with the two values that the rule test varies taken as parameters.
// PSK_P, PSK_P0 and PSK_V are 2.5, 2.47 and 2.53, close but different, so a mix-up of the area
// columns is noticed. KU_KOD is the one area that RioOrpServices knows.
std::vector<RioValue> RioGroup(const db::Value& lesUrad, const db::Value& terTyp) {
  std::vector<RioValue> v = RioKeys(13, "PSK", T(" 1a"), 14);
  std::vector<RioValue> rest = {
      {"LES_URAD", kL, 0, lesUrad, 1},  {"KU_KOD", kL, 0, I(123456), 2},  {"PRIB_VZD", kS, 0, I(3), 0},
      {"CIL_HS", kS, 0, I(5), 5},       {"HOSP_TVAR", kA, 1, T("V"), -1},  {"TER_TYP", kA, 2, terTyp, 2},
      {"Terenni_skupina", kA, 3, T("A"), 1}, {"Uzivatel", kS, 0, I(2), 0}, {"HOSP_ZP", kS, 0, I(1), 5},
      {"PSK_P", kN, 0, N(2.5), 5},      {"PSK_P0", kN, 0, N(2.47), -1},    {"PSK_V", kN, 0, N(2.53), 2},
      {"KVAL_P", kS, 0, I(1), 0},       {"POT_VLAST", kS, 0, I(2), 5},    {"SKUPPARC", kA, 10, T("P1"), 1},
      {"DAN", kA, 1, T("A"), 2},        {"TXTNEPIS", kA, 255, T("nepis"), 5}, {"PocCasti", kL, 0, I(2)},
      {"StareOzn", kA, 25, T("old"), 1}, {"CISLO_TEL", kA, 80, T("5")},   {"LVS", kS, 0, I(4), 1},
      {"LT", kA, 5, T("3K"), 2},        {"SLT", kA, 3, T("3K"), 5},       {"PLT", kA, 3, T("3K1"), 1},
      {"EVL_KOD", kA, 40, T("1234"), 5}, {"NPP_KOD", kA, 40, T("11"), 1}, {"NPR_KOD", kA, 40, T("12"), 2},
      {"PO_KOD", kL, 0, I(1), 0},       {"CHKO_KOD", kL, 0, I(2), 1},     {"CHKO_Z_KOD", kL, 0, I(3), 2},
      {"NP_KOD", kL, 0, I(4), 5},       {"NP_Z_KOD", kL, 0, I(5), 0},     {"PP_KOD", kL, 0, I(6), 1},
      {"PR_KOD", kL, 0, I(7), 2},       {"SCHU_KOD", kL, 0, I(8), 5},
  };
  v.insert(v.end(), rest.begin(), rest.end());
  return v;
}

// Knows a single cadastral area: 123456 gives 200077, and any other number gives 0. This makes the
// result of the forest office rule predictable, whatever real code lists contain.
class RioOrpServices : public TCodeListServices {
 public:
  int32_t GetOrpOfKu(tciselnik&, int32_t kuKod) override { return kuKod == 123456 ? 200077 : 0; }
};

// Installs a code list and its services for as long as the object lives. The module's functions
// reach both through program-wide pointers, so the object has to outlive the reads and writes of
// its test.
struct RioCodeLists {
  tciselnik ciselnik;
  RioOrpServices services;
  // The services installed before, put back afterwards: later tests of the
  // program read through the code-list library's services.
  TCodeListServices* previous = &CodeListServices();
  // The initialiser of `previous` has run before this body replaces the services, so it holds the
  // ones to be restored.
  RioCodeLists() {
    SetProgramCiselnik(&ciselnik);
    SetCodeListServices(&services);
  }
  // This body runs before the members are destroyed, so the program-wide pointers are turned away
  // from them while they still exist.
  ~RioCodeLists() {
    SetCodeListServices(previous);
    SetProgramCiselnik(nullptr);
  }
};

}  // namespace

TEST(Ovr98RowIO, AStandGroupWithEveryColumnIsWrittenBackUnchangedAndReadBackEqual) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);  // group 14
  // 200123 is an office code that the reader leaves alone, so the row can come back unchanged.
  // Terrain type "2" is likewise not the "0" that reads as empty.
  RioCreate(fx, "PS.DB", 3, RioColumns(RioGroup(I(200123), T("2"))));
  RioCreateNotes(fx, "PS_POZN.DB", "Poznamka");
  RioSeedIds(fx);
  RioModule m;
  const TableRows before = RioRows(fx.Data("PS.DB"));

  TPorostniSkupina group;
  NactiRadekSkupiny_DB98(&group, *m, false);
  EXPECT_EQ(group.RId, 14);
  EXPECT_EQ(group.Puvodni_oznaceni, " 1a");
  EXPECT_EQ(group.LLES_URAD, 200123);
  EXPECT_EQ(group.GetEVL_KOD(), "1234");
  EXPECT_EQ(group.SCHU_KOD, 8);
  EXPECT_DOUBLE_EQ(group.Plocha0, 2.47);
  EXPECT_EQ(group.GetUklBarva("PSK_P"), clAqua);
  // PSK_P_TAX has no twin of its own in the table and takes the colour of PSK_P.
  EXPECT_EQ(group.GetUklBarva("PSK_P_TAX"), clAqua);
  EXPECT_EQ(group.GetUklBarva("PSK_TEXT"), clInfoBk);  // no note rows
  // 300 characters need two note rows, 255 and 45, with the IDs 0 and 1. Both carry the twin 2 for
  // yellow, and the second is checked below.
  group.PSK_TEXT = std::string(300, 'n');
  group.SetUklBarva("PSK_TEXT", clYellow);

  m->TB_SK.Edit();
  UlozRadekSkupiny_DB98(&group, *m, false);
  m->TB_SK.Post();
  // The note goes to PS_POZN, so the group's row in PS has to stay as it was although PSK_TEXT
  // changed.
  RioExpectSameRows(RioRows(fx.Data("PS.DB")), before);
  TableRows notes = RioRows(fx.Data("PS_POZN.DB"));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes["1"]["Poznamka_br"], "2");

  TPorostniSkupina again;
  NactiRadekSkupiny_DB98(&again, *m, false);
  for (const char* p : {"PSK", "LES_URAD", "KU_KOD", "PRIB_VZD", "CIL_HS", "HOSP_TVAR", "TER_TYP", "Terenni_skupina",
                        "Uzivatel", "HOSP_ZP", "PSK_P", "PSK_P_TAX", "PSK_P0", "PSK_V", "KVAL_P", "POT_VLAST", "SKUPPARC",
                        "DAN", "TxtNepis", "PocetCasti", "StareOzn", "CISLO_TEL_XML", "LVS", "LT", "SLT", "PLT", "EVL_KOD",
                        "NPP_KOD", "NPR_KOD", "PO_KOD", "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD", "NP_Z_KOD", "PP_KOD",
                        "PR_KOD", "SCHU_KOD", "PSK_TEXT"}) {
    EXPECT_EQ(again.GetPropValue(p), group.GetPropValue(p)) << p;
    EXPECT_EQ(again.GetUklBarva(p), group.GetUklBarva(p)) << p;
  }
}

TEST(Ovr98RowIO, TheForestOfficeRuleAndTheEmptyTerrainType) {
  // The stored office code and terrain type, then what the element should hold. 150000 is replaced
  // by the code found through KU_KOD = 123456, which is 200077, while 200000 is kept. "0" reads as
  // an empty terrain type, also with spaces around it.
  struct Case { int32_t stored; const char* terTyp; int32_t read; const char* readTerTyp; } cases[] = {
      {150000, "0", 200077, ""},   // an office code with a six-digit cadastral area
      {200000, " 0 ", 200000, ""}, // an ORP code stays
      {150000, "3", 200077, "3"},
  };
  for (const Case& c : cases) {
    Ovr98Fixture fx;
    fx.AddDivisionChain(12, 10);
    RioCreate(fx, "PS.DB", 3, RioColumns(RioGroup(I(c.stored), T(c.terTyp))));
    RioCreateNotes(fx, "PS_POZN.DB", "Poznamka");
    RioSeedIds(fx);
    RioModule m;
    // Has to be in place before the read, since that is when the office code is looked up. Being
    // declared last, it is also the first to be destroyed.
    RioCodeLists codeLists;
    TPorostniSkupina group;
    NactiRadekSkupiny_DB98(&group, *m, true);
    EXPECT_EQ(group.LLES_URAD, c.read) << c.stored;
    EXPECT_EQ(group.TER_TYP, c.readTerTyp) << c.terTyp;
    m->TB_SK.Edit();
    UlozRadekSkupiny_DB98(&group, *m, true);
    m->TB_SK.Post();
    // An empty terrain type is written as "0". The stored " 0 " therefore comes back without its
    // spaces, while "3" is written as it was read.
    EXPECT_EQ(RioRows(fx.Data("PS.DB"))["14"]["TER_TYP"], c.readTerTyp[0] ? c.readTerTyp : "0");
  }
}

// ---- Storeys

namespace {

// Storey 15 below group 14, in one of two layouts. The newer one has PODIL_ET and ZAKM_ET = 9, the
// older one ZAKM = 8, so the number read tells which column it came from. With procHs false the
// column PROC_HS is left out, as the test of the upgrade before a save needs.
std::vector<RioValue> RioStoreyValues(bool layout2010, bool procHs = true) {
  std::vector<RioValue> v = RioKeys(14, "ETAZ", T("01 "), 15);
  std::vector<RioValue> rest = {
      {"VEK", kS, 0, I(50), 1},          {"EKOL_HOD", kA, 3, T(""), -1},   {"HS", kS, 0, I(31), 1},
      {"ETAZ_PP", kN, 0, N(2.5), 2},     {"ETAZ_PS", kN, 0, N(2.4), 0},    {"OBMYTI", kS, 0, I(100), 1},
      {"OBN_DOBA", kS, 0, I(20), 2},     {"POC_OBNOVY", kS, 0, I(0), -1},
      {"Metoda_zjisteni_zasoby", kS, 0, I(1), 2}, {"KVAL_HS", kS, 0, I(2), 1}, {"Rok_zjisteni_zasoby", kS, 0, I(7), 5},
      {"MZD", kA, 3, T("80"), 1},        {"HOSP_TV", kA, 1, T("P"), 2},    {"EtVedle", kA, 1, T("A"), 5},
      {"TO_ZPUSOB", kA, 1, T("1"), 1},   {"TBH_P", kN, 0, N(0.5), 2},      {"ProcentoTBH", kL, 0, I(30), 5},
      {"ZAL_P_TAX_br", kS, 0, I(5)},
  };
  if (procHs) rest.push_back({"PROC_HS", kL, 0, I(0), -1});
  if (layout2010) {
    rest.push_back({"PODIL_ET", kS, 0, I(100), 5});
    rest.push_back({"ZAKM_ET", kS, 0, I(9), 5});
  } else {
    rest.push_back({"ZAKM", kS, 0, I(8), 2});
  }
  v.insert(v.end(), rest.begin(), rest.end());
  return v;
}

// One row of storey 15, in the column order of RioCreateNavrh. The arguments are what the tests
// tell rows apart by, and the other values are the same in each row. All six twin columns get the
// same number, so the colour read shows which row it came from.
db::Record RioNavrh(int id, int kind, const char* species, double area, const db::Value& urgency, int count, int duvod,
                    int twin) {
  return {N(15), I(kind), N(id), T(species), N(area), urgency, I(count), I(duvod), I(50), I(1), N(0),
          I(twin), I(twin), I(twin), I(twin), I(twin), I(twin)};
}

// The key is Vazba, N_Druh_vykonu and ID, so a storey's rows lie together by kind. The file holds
// several kinds side by side, and the module's data sets each pick out their own.
void RioCreateNavrh(const Ovr98Fixture& fx, const std::vector<db::Record>& rows) {
  Ovr98Fixture::Create(fx.Data("NAVRH.DB"),
                       {F("Vazba", kN), F("N_Druh_vykonu", kS), F("ID", kN), F("N_Zkratka_Dreviny", kA, 3),
                        F("N_Plocha", kN), F("N_Nalehavost", kA, 2), F("Pocet_Zasahu", kS), F("Duvod", kS),
                        F("N_Procento", kS), F("ZpZadTV", kS), F("N_OBJEM", kN), F("N_Plocha_br", kS),
                        F("N_Nalehavost_br", kS), F("Pocet_Zasahu_br", kS), F("N_Zkratka_dreviny_br", kS),
                        F("N_Procento_br", kS), F("N_Druh_Vykonu_br", kS)},
                       3, rows);
}

// The kind decides where a row ends up: 11 fills the storey's TV_ values, 10 its TO_ values, 12
// its PRO_ values, and 3 becomes an afforestation element. Without the proposal the storey has no
// kind-12 row, so saving one has to create it.
std::vector<db::Record> RioInterventions(bool withProposal) {
  std::vector<db::Record> rows = {RioNavrh(101, 11, "SM", 0.3, T("2"), 1, 0, 1), RioNavrh(102, 10, "SM", 0.2, T("3"), 0, 4, 2),
                                  RioNavrh(103, 3, "BK", 0.1, db::Value(), 0, 0, 5)};
  if (withProposal) rows.push_back(RioNavrh(100, 12, "000", 0.5, T("1"), 2, 0, 5));
  return rows;
}

// The constructor writes the tables, so an object of this type is declared before the RioModule
// that opens them.
struct RioStoreyData {
  Ovr98Fixture fx;
  explicit RioStoreyData(bool layout2010 = true, bool withProposal = true) {
    fx.AddDivisionChain(12, 10);
    RioCreate(fx, "ETAZ.DB", 3, RioColumns(RioStoreyValues(layout2010)));
    RioCreateNavrh(fx, RioInterventions(withProposal));
    RioSeedIds(fx);
  }
};

}  // namespace

TEST(Ovr98RowIO, AStoreyWithEveryColumnIsWrittenBackUnchangedAndReadBackEqual) {
  RioStoreyData data;
  RioModule m;
  // Called before a storey is read or written wherever the rows of NAVRH matter to the test. Tests
  // that look at the columns of ETAZ alone leave it out.
  m->StoreyHook();
  const TableRows etaz = RioRows(data.fx.Data("ETAZ.DB"));
  const TableRows navrh = RioRows(data.fx.Data("NAVRH.DB"));

  TEtaz storey;
  NactiRadekEtaze_DB98(&storey, *m, false);
  EXPECT_FALSE(m->EtazBezPodilu);
  EXPECT_EQ(storey.RId, 15);
  // 9 is the value of ZAKM_ET, which the newer layout uses. The older column ZAKM would have given
  // 8.
  EXPECT_EQ(storey.ZAKM, 9);
  EXPECT_EQ(storey.Rok_zjisteni_zasoby, 2007);
  EXPECT_EQ(storey.GetMZDs(), "80");
  EXPECT_EQ(storey.EtVedle, "A");
  // From here on the values come from NAVRH: 0.5, "1" and 2 from the kind-12 row, 0.3 and 1 from
  // kind 11, 0.2 and "4" from kind 10.
  EXPECT_DOUBLE_EQ(storey.PRO_P, 0.5);
  EXPECT_EQ(storey.PRO_NAL, "1");
  EXPECT_EQ(storey.PRO_POC, 2);
  EXPECT_DOUBLE_EQ(storey.TV_P, 0.3);
  EXPECT_EQ(storey.TV_POC, 1);
  EXPECT_DOUBLE_EQ(storey.TO_P, 0.2);
  EXPECT_EQ(storey.TO_DUVOD, "4");
  EXPECT_EQ(storey.GetUklBarva("ZAKM"), clAqua);
  // The twins tell the rows apart as well: the kind-11 row carries 1 for white and the kind-10 row
  // 2 for yellow.
  EXPECT_EQ(storey.GetUklBarva("TV_P_TAX"), clWhite);
  EXPECT_EQ(storey.GetUklBarva("TO_P_TAX"), clYellow);

  m->TB_ETAZ.Edit();
  UlozRadekEtaze_DB98(&storey, *m, false);
  m->TB_ETAZ.Post();
  RioExpectSameRows(RioRows(data.fx.Data("ETAZ.DB")), etaz);
  // Saving a storey writes its proposals too, so NAVRH is compared as a whole. The kind-3 row 103
  // is not part of the storey's own values and has to stay as it was.
  RioExpectSameRows(RioRows(data.fx.Data("NAVRH.DB")), navrh);

  m->StoreyHook();
  TEtaz again;
  NactiRadekEtaze_DB98(&again, *m, false);
  for (const char* p : {"ETAZ", "HS", "ETAZ_PP", "ETAZ_PS", "PODIL_ET", "OBMYTI", "OBN_DOBA", "POC_OBNOVY", "VEK", "ZAKM",
                        "M_Z_ZASOBY", "KVAL_HS", "Rok_zjisteni_zasoby", "MZDs", "HOSP_TV", "EtVedle", "TO_ZPUSOB", "TBH_P",
                        "ProcentoTBH", "ZAL_P_TAX", "PRO_P", "PRO_NAL", "PRO_POC", "TV_P", "TV_NAL", "TV_POC", "TO_P",
                        "TO_NAL", "TO_DUVOD"}) {
    EXPECT_EQ(again.GetPropValue(p), storey.GetPropValue(p)) << p;
    EXPECT_EQ(again.GetUklBarva(p), storey.GetUklBarva(p)) << p;
  }
}

// Two-digit stock years, an empty year and a stored 0: read, then the
// storey saved with another value changed writes the year as it was; a year
// the planner emptied empties the column.
TEST(Ovr98RowIO, TwoDigitStockYears) {
  constexpr int kEmpty = -1;
  // Stored numbers below 50 belong to the 2000s and those from 50 on to the 1900s: 49 reads as
  // 2049 and 50 as 1950. A stored 0 is the year 2000, whereas an empty column reads as 0. The two
  // must be kept apart, or an empty year would be written as 2000.
  struct Case { int stored; int read; } cases[] = {
      {7, 2007}, {95, 1995}, {49, 2049}, {50, 1950}, {0, 2000}, {kEmpty, 0}};
  RioStoreyData data;
  RioModule m;
  db::TField& year = m->TB_ETAZ.FieldByName("Rok_zjisteni_zasoby");
  // Tells an empty column from a stored 0, which AsInteger alone may not show.
  auto storedText = [&] { return year.IsNull() ? std::string("empty") : std::to_string(year.AsInteger()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    m->TB_ETAZ.Edit();
    if (c.stored == kEmpty) year.Clear();
    else year.SetAsInteger(c.stored);
    m->TB_ETAZ.Post();
    TEtaz storey;
    NactiRadekEtaze_DB98(&storey, *m, true);
    EXPECT_EQ(storey.Rok_zjisteni_zasoby, c.read);
    // Changes another value, so the save has something to write while the year stays as it was
    // read.
    storey.VEK += 1;
    UlozRadekEtaze_DB98(&storey, *m, true);
    m->TB_ETAZ.Post();
    EXPECT_EQ(storedText(), c.stored == kEmpty ? "empty" : std::to_string(c.stored));
    TEtaz again;
    NactiRadekEtaze_DB98(&again, *m, true);
    EXPECT_EQ(again.Rok_zjisteni_zasoby, c.read);
    EXPECT_EQ(again.VEK, storey.VEK);
  }
  // Emptied by the planner: the column is emptied.
  TEtaz storey;
  NactiRadekEtaze_DB98(&storey, *m, true);
  // 2012 goes into the table as 12, and the year 0 set afterwards clears the column again instead
  // of storing a 0.
  storey.Rok_zjisteni_zasoby = 2012;
  UlozRadekEtaze_DB98(&storey, *m, true);
  m->TB_ETAZ.Post();
  EXPECT_EQ(storedText(), "12");
  storey.Rok_zjisteni_zasoby = 0;
  UlozRadekEtaze_DB98(&storey, *m, true);
  m->TB_ETAZ.Post();
  EXPECT_EQ(storedText(), "empty");
  int32_t stored = -5;
  // False means that there is no year to store, and the output argument is left alone, here at -5.
  // With a year the result is true. 1000 is handed on whole, unlike 2012, which is shortened to
  // 12.
  EXPECT_FALSE(StockYearToTable(0, stored));
  EXPECT_EQ(stored, -5);
  EXPECT_TRUE(StockYearToTable(1000, stored));
  EXPECT_EQ(stored, 1000);
}

TEST(Ovr98RowIO, TheCleaningProposalRowFollowsTheStoreyValues) {
  struct Case { bool rowBefore; double area; bool rowAfter; } cases[] = {
      {true, 0.0004, false},  // empty at three decimals: the kind-12 row goes
      {false, 0.5, true},     // a new row "000"/12
      {false, 0.0, false},
  };
  for (const Case& c : cases) {
    RioStoreyData data(true, c.rowBefore);
    RioModule m;
    m->StoreyHook();
    TEtaz storey;
    NactiRadekEtaze_DB98(&storey, *m, false);
    storey.PRO_P = c.area;
    // With the urgency and the count emptied, the area alone decides whether a kind-12 row is
    // kept. 0.0004 is 0.000 at three decimals and counts as none.
    storey.PRO_NAL.clear();
    storey.PRO_POC = 0;
    storey.SetUklBarva("PRO_P", clAqua);
    m->TB_ETAZ.Edit();
    UlozRadekEtaze_DB98(&storey, *m, false);
    m->TB_ETAZ.Post();
    // Called again so that the counts below are those of the file after the save.
    m->StoreyHook();
    // The three data sets show different kinds of rows from the one file NAVRH.DB, which is why
    // none of them counts more than one row here.
    EXPECT_EQ(m->TB_Pror.RecordCount(), c.rowAfter ? 1 : 0) << c.area;
    EXPECT_EQ(m->TB_NAVRH.RecordCount(), 1) << c.area;  // the thinning and final cut stay
    EXPECT_EQ(m->TB_TEZOB.RecordCount(), 1) << c.area;
    if (!c.rowAfter) continue;
    EXPECT_EQ(rtl::Trim(m->TB_Pror.FieldByName("N_Zkratka_Dreviny").AsString()), "000");
    TEtaz again;
    NactiRadekEtaze_DB98(&again, *m, false);
    EXPECT_DOUBLE_EQ(again.PRO_P, 0.5);
    EXPECT_EQ(again.GetUklBarva("PRO_P"), clAqua);
  }
}

TEST(Ovr98RowIO, AStoreyTableWithoutPodilEtIsOldData) {
  {
    RioStoreyData data(false);
    RioModule m;
    TEtaz storey;
    // The element holds "A" before the read and the column is then cleared. In old data the empty
    // column does not overwrite what the element has, so "A" is expected afterwards.
    storey.EtVedle = "A";
    m->TB_ETAZ.Edit();
    m->TB_ETAZ.FieldByName("EtVedle").Clear();
    m->TB_ETAZ.Post();
    NactiRadekEtaze_DB98(&storey, *m, false);
    EXPECT_TRUE(m->EtazBezPodilu);
    // 8 and yellow come from ZAKM and its twin 2, the column that the older layout has in place of
    // ZAKM_ET. There is no PODIL_ET to read either, and the share stands at 100.
    EXPECT_EQ(storey.ZAKM, 8);
    EXPECT_EQ(storey.GetUklBarva("ZAKM"), clYellow);
    EXPECT_EQ(storey.EtVedle, "A");
    EXPECT_EQ(storey.PODIL_ET, 100);
  }
  // Not allowed: the user is told and nothing more is read.
  RioStoreyData data(false);
  RioModule m;
  // Switches off the reading of old data for this module, so the same table that was accepted
  // above now ends the program's work.
  m->PovolitEtazBezPodilu = false;
  RioMessages messages;
  messages.Expect("Data nejsou kompatibilní s silvarex2011. Je třeba provést konverzi.");
  TEtaz storey;
  EXPECT_THROW(NactiRadekEtaze_DB98(&storey, *m, false), EOvr98Terminated);
  EXPECT_TRUE(Application().Terminated());
  // The flag belongs to the application object shared by the whole test program, so it is cleared
  // for the tests that follow.
  Application().ResetTerminated();
  // The row holds 50 in VEK. The 0 shows that the reader stopped before taking over the storey's
  // values.
  EXPECT_EQ(storey.VEK, 0);
  EXPECT_TRUE(messages.AllAnswered());
}

TEST(Ovr98RowIO, MissingStoreysAndAfforestationAreReported) {
  RioStoreyData data;
  RioModule m;
  RioMessages messages;
  // A null element leads to a message and a normal return, not to an exception, so both calls can
  // follow one another. The module argument still has to be a real one, as the functions take it
  // by reference.
  messages.Expect("Pozor Etaz=nil");
  NactiRadekEtaze_DB98(nullptr, *m, false);
  messages.Expect("Pozor zalesnění=nil");
  UlozRadekZalesneni_DB98(nullptr, *m, false);
  EXPECT_TRUE(messages.AllAnswered());
}

// ---- Afforestation

TEST(Ovr98RowIO, AnAfforestationRowIsWrittenBackUnchanged) {
  RioStoreyData data;
  RioModule m;
  m->StoreyHook();
  const TableRows navrh = RioRows(data.fx.Data("NAVRH.DB"));
  TEtaz storey;
  // The read below also leaves a colour with the storey, under ZAL_DRUH, so the storey needs its
  // descriptor list before its row is read.
  storey.EnsureVlastnosti();
  TZalesneniMN* rows = storey.GetZalesneniMN();
  // Makes a new element named after the species and makes it the current one, which GetZalesneni
  // then returns.
  rows->SetNovyPrvek("BK");
  TZalesneni* row = rows->GetZalesneni();
  ASSERT_NE(row, nullptr);
  // Of the four rows in NAVRH only row 103 is of kind 3, so TB_ZAL stands on it without a search.
  ASSERT_EQ(m->TB_ZAL.RecordCount(), 1);
  NactiRadekZalesneni_DB98(row, *m, false);
  EXPECT_EQ(row->RId, 103);
  EXPECT_EQ(row->ZAL_DRUH, "3");
  EXPECT_EQ(row->Puvodni_oznaceni, "3");
  EXPECT_EQ(row->GetZAL_DR(), "BK");
  EXPECT_DOUBLE_EQ(row->ZAL_P, 0.1);
  EXPECT_EQ(row->ZAL_DR_P, 50);
  EXPECT_EQ(row->ZpZadZal, 1);
  EXPECT_EQ(row->GetUklBarva("ZAL_DR"), clAqua);
  EXPECT_EQ(storey.GetUklBarva("ZAL_DRUH"), clAqua);

  // The row was read through TB_ZAL but is written through Tb_navrh1, which therefore has to be
  // placed on the same ID first. Otherwise the values would go into whichever row is current
  // there.
  ASSERT_TRUE(m->Tb_navrh1.Locate("ID", {N(103)}));
  UlozRadekZalesneni_DB98(row, *m, false);
  m->Tb_navrh1.Post();
  TableRows after = RioRows(data.fx.Data("NAVRH.DB"));
  // ZAL_P has no descriptor: its twin is written as -1.
  EXPECT_EQ(after["103"]["N_Plocha_br"], "-1");
  // Puts the expected difference back to the stored 5, so the comparison below can cover the row's
  // other columns without an exception.
  after["103"]["N_Plocha_br"] = "5";
  RioExpectSameRows(after, navrh);
}

// An ETAZ without PROC_HS gets it before a save starts (never inside one),
// and the storey's own row is written.
TEST(Ovr98RowIO, AStoreyTableWithoutProcHsIsUpgradedBeforeTheSave) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  std::vector<RioColumn> columns = RioColumns(RioStoreyValues(true, false));
  std::vector<db::FieldDef> defs;
  db::Record first, second;
  for (const RioColumn& c : columns) {
    defs.push_back(c.def);
    first.push_back(c.value);
    // The second storey differs from the first in ID and ETAZ only. With two rows in the table it
    // can be seen whether the save after the upgrade meets the right one.
    second.push_back(c.def.name == "ID" ? N(16) : c.def.name == "ETAZ" ? T("02 ") : c.value);
  }
  Ovr98Fixture::Create(fx.Data("ETAZ.DB"), defs, 3, {first, second});
  RioCreateNavrh(fx, {});
  RioSeedIds(fx);
  RioModule m;
  ASSERT_EQ(m->TB_ETAZ.FindField("PROC_HS"), nullptr);
  // Adding a column rewrites the table and its fields, which must not happen while a row is being
  // edited. It therefore runs before Edit.
  m->UpgradeBeforeSave();
  ASSERT_NE(m->TB_ETAZ.FindField("PROC_HS"), nullptr);
  // Row 16 is looked up after the upgrade, not before it, so the save does not depend on where the
  // rewritten table leaves the data set. Row 15 has to keep its 50.
  ASSERT_TRUE(m->TB_ETAZ.Locate("ID", {N(16)}));
  TEtaz storey;
  NactiRadekEtaze_DB98(&storey, *m, true);
  storey.VEK = 77;
  m->TB_ETAZ.Edit();
  UlozRadekEtaze_DB98(&storey, *m, true);
  m->TB_ETAZ.Post();
  TableRows rows = RioRows(fx.Data("ETAZ.DB"));
  EXPECT_EQ(rows["16"]["VEK"], "77");
  EXPECT_EQ(rows["16"]["PROC_HS"], "0");
  EXPECT_EQ(rows["15"]["VEK"], "50");
}

TEST(Ovr98RowIO, AFailedStoreyWriteNamesTheStoreyAndTheStep) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  RioCreate(fx, "ETAZ.DB", 3, RioColumns(RioStoreyValues(true)));
  // NAVRH without the twins of the proposal row.
  Ovr98Fixture::Create(fx.Data("NAVRH.DB"),
                       {F("Vazba", kN), F("N_Druh_vykonu", kS), F("ID", kN), F("N_Zkratka_Dreviny", kA, 3),
                        F("N_Plocha", kN), F("N_Nalehavost", kA, 2), F("Pocet_Zasahu", kS)},
                       3);
  RioSeedIds(fx);
  RioModule m;
  m->StoreyHook();
  TEtaz storey;
  // The storey is read without colours and saved with them, so the twins that this NAVRH lacks
  // come into play only in the save.
  NactiRadekEtaze_DB98(&storey, *m, true);
  // The table has no proposal row, so an area of 0.5 makes the writer create one and then look for
  // its twin columns.
  storey.PRO_P = 0.5;
  RioMessages messages;
  // The number after ic names the step of the writer that failed. It depends on how the writer
  // counts its steps, so a change in their order also changes the text expected here.
  messages.Expect("Nemohu uložit etáž \"" + storey.GetCeleOznaceni() + "\" do tabulky DB ic=42");
  m->TB_ETAZ.Edit();
  UlozRadekEtaze_DB98(&storey, *m, false);
  EXPECT_TRUE(messages.AllAnswered());
}

TEST(Ovr98RowIO, AStoreyValueTheTableCannotHoldIsNamedUnderTheFailure) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  RioCreate(fx, "ETAZ.DB", 3, RioColumns(RioStoreyValues(true)));
  RioSeedIds(fx);
  RioModule m;
  m->StoreyHook();
  TEtaz storey;
  NactiRadekEtaze_DB98(&storey, *m, true);
  // HS is a short column: 40000 is beyond what it holds.
  storey.HS = 40000;
  RioMessages messages;
  // The first line names the storey and the step, the second the value and the column that refused
  // it.
  messages.Expect("Nemohu uložit etáž \"" + storey.GetCeleOznaceni() +
                  "\" do tabulky DB ic=2\nHodnotu \"40000\" nelze uložit do sloupce HS.");
  // The counter runs on for as long as the module lives, so the test compares with its value
  // before the save.
  const int errors = m->RowWriteErrors;
  m->TB_ETAZ.Edit();
  UlozRadekEtaze_DB98(&storey, *m, false);
  EXPECT_TRUE(messages.AllAnswered());
  EXPECT_EQ(m->RowWriteErrors, errors + 1);
}

// ---- Unstocked land, other land, other areas

namespace {

// A land row of the kind `x` (BZL, JP or OST) with every column and twin.
std::vector<RioValue> RioLand(const std::string& x, const char* kindColumn, bool cisloTel = true) {
  // x serves both as the designation column and as the prefix of the area and use columns: "BZL"
  // gives BZL_P0, BZL_P, BZL_V and BZL_VYUZ. The entry for x points into the caller's string, so
  // the result has to be used while that string exists. The tests do so within a single
  // expression.
  std::vector<RioValue> v = {{"VAZBA", kN, 0, N(13)}, {x.c_str(), kS, 0, I(3), 5}, {"ID", kN, 0, N(30)}};
  // Names the columns point at must outlive the vector: keep them static.
  static std::deque<std::string> names;
  // A deque does not move its elements when one is added at the end, so pointers handed out
  // earlier stay valid. In a growing vector a short text, stored inside the string object, would
  // move with it.
  auto keep = [](const std::string& s) {
    names.push_back(s);
    return names.back().c_str();
  };
  // The first area has seven decimals so that rounding can be seen: 0.1234567 is read as 0.123457.
  // The other two areas are unchanged by it.
  std::vector<RioValue> rest = {
      {"MAJ_KOD", kA, 10, T(""), 1},      {"MAJ_DRUH", kS, 0, I(0), 2},          {"KU_KOD", kL, 0, I(654321), 5},
      {"LES_URAD", kL, 0, I(200123), 1},  {keep(x + "_P0"), kN, 0, N(0.1234567), 0},
      {keep(x + "_P"), kN, 0, N(0.25), 2}, {keep(x + "_V"), kN, 0, N(0.5), 5},  {"KVAL_P", kS, 0, I(1), 1},
      {keep(x + "_VYUZ"), kA, 70, T("louka"), 2}, {"POT_VLAST", kS, 0, I(2), 5},  {"SKUPPARC", kA, 10, T("P1"), 1},
      {kindColumn, kA, 3, T("1"), 2},     {"INV_CIS", kA, 20, T("INV7"), 5, "INV_CIS_BR"},
  };
  // The protection columns each kind has (as the module's upgrade makes them).
  std::vector<RioValue> protection = {
      {"EVL_KOD", kA, 25, T("1234"), 5, "EVL_KOD_BR"}, {"NPP_KOD", kA, 25, T("11"), 1, "NPP_KOD_BR"},
      {"NPR_KOD", kA, 25, T("12"), 2, "NPR_KOD_BR"},   {"PO_KOD", kL, 0, I(1), 0, "PO_KOD_BR"},
      {"CHKO_KOD", kL, 0, I(2), 1, "CHKO_KOD_BR"},     {"CHKO_Z_KOD", kL, 0, I(3), 2, "CHKO_Z_KOD_BR"},
      {"NP_KOD", kL, 0, I(4), 5, "NP_KOD_BR"},         {"NP_Z_KOD", kL, 0, I(5), 0, "NP_Z_KOD_BR"},
      {"PP_KOD", kL, 0, I(6), 1, "PP_KOD_BR"},         {"PR_KOD", kL, 0, I(7), 2, "PR_KOD_BR"},
      {"SCHU_KOD", kL, 0, I(8), 5, "SCHU_KOD_BR"},
  };
  rest.insert(rest.end(), protection.begin(), protection.end());
  // The layout differs by kind, so the readers and writers must not expect a column that belongs
  // to another one. BZL alone has SLT and PLT, JP alone has JP_PUPFL, and DRUH_POZ is missing from
  // BZL.
  if (x != "OST") rest.push_back({"LVS", kS, 0, I(4), 1, "LVS_BR"});
  if (x != "OST") rest.push_back({"LT", kA, 5, T("3K"), 2, "LT_BR"});
  if (x == "BZL") rest.push_back({"SLT", kA, 3, T("3K"), 5, "SLT_BR"});
  if (x == "BZL") rest.push_back({"PLT", kA, 5, T("3K1"), 1, "PLT_BR"});
  if (x != "BZL") rest.push_back({"DRUH_POZ", kA, 2, T("1a"), 1});
  if (x == "JP") rest.push_back({"JP_PUPFL", kA, 1, T("A"), 2});
  // Left out on request, since the telephone number is an optional column that older tables may
  // lack.
  if (cisloTel) rest.push_back({"CISLO_TEL", kA, 80, T("5")});
  v.insert(v.end(), rest.begin(), rest.end());
  return v;
}

// One kind of land together with the functions that make, read and write its element. The
// functions take the common base class so that the tests can loop over the kinds. Inside they use
// static_cast, which checks nothing at run time, so `make` has to create the very class that
// `read` and `write` cast to.
struct RioLandCase {
  const char* x;
  const char* file;
  const char* kindColumn;
  const char* writtenDruhPoz;  // nullptr: no DRUH_POZ column
  std::function<std::unique_ptr<TLesniPlosnyNeporostniPrvek>()> make;
  std::function<void(TLesniPlosnyNeporostniPrvek&, TOvr98&, bool)> read, write;
  // Properties whose colour has to survive a write and a second read. Their names carry the kind
  // as part of the text, for example INV_CIS_BZL.
  std::vector<const char*> colouredProperties;
};

std::vector<RioLandCase> RioLandCases() {
  // Each row stores DRUH_POZ as "1a" where the column exists. JP writes it back as "1", OST as
  // "1a", which the fourth entry records.
  return {
      {"BZL", "BEZLESI.DB", "BZL_DRUH", nullptr, [] { return std::make_unique<TBezlesi>(); },
       [](auto& e, TOvr98& m, bool b) { NactiRadekBezlesi_DB98(static_cast<TBezlesi*>(&e), m, b); },
       [](auto& e, TOvr98& m, bool b) { UlozRadekBezlesi_DB98(static_cast<TBezlesi*>(&e), m, b); },
       {"BZL", "KU_KOD_BZL", "LES_URAD_BZL", "BZL_P_st", "BZL_V_st", "KVAL_P_BZL", "BZL_VYUZ", "BZL_DRUH",
        "POT_VLAST_BZL", "SKUPPARC_BZL", "INV_CIS_BZL", "LT_BZL"}},
      {"JP", "JINE_POZ.DB", "JP_DRUH", "1", [] { return std::make_unique<TJinyPozemek>(); },
       [](auto& e, TOvr98& m, bool b) { NactiRadekJinehoPozemku_DB98(static_cast<TJinyPozemek*>(&e), m, b); },
       [](auto& e, TOvr98& m, bool b) { UlozRadekJinehoPozemku_DB98(static_cast<TJinyPozemek*>(&e), m, b); },
       {"JP", "KU_KOD_JP", "LES_URAD_JP", "JP_P_st", "JP_V_st", "KVAL_P_JP", "JP_VYUZ", "JP_DRUH", "POT_VLAST_JP",
        "SKUPPARC_JP", "DRUH_POZ_JP", "INV_CIS_JP", "LVS_JP"}},
      {"OST", "OST_POZ.DB", "VYUZITI", "1a", [] { return std::make_unique<TOstatni>(); },
       [](auto& e, TOvr98& m, bool b) { NactiRadekOstatni_DB98(static_cast<TOstatni*>(&e), m, b); },
       [](auto& e, TOvr98& m, bool b) { UlozRadekOstatni_DB98(static_cast<TOstatni*>(&e), m, b); },
       {"OST", "KU_KOD_OST", "LES_URAD_OST", "OST_P_st", "OST_V_st", "KVAL_P_OST", "OST_VYUZ", "OP_DRUH",
        "POT_VLAST_OST", "SKUPPARC_OST", "DRUH_POZ_OST", "INV_CIS_OST"}},
  };
}

}  // namespace

TEST(Ovr98RowIO, LandRowsAreReadRoundedAndWrittenBackWithTheirTwins) {
  for (const RioLandCase& c : RioLandCases()) {
    SCOPED_TRACE(c.x);
    Ovr98Fixture fx;
    fx.AddDivisionChain(12, 10);  // stand 13
    RioCreate(fx, c.file, 3, RioColumns(RioLand(c.x, c.kindColumn)));
    RioModule m;
    // c.x is a character pointer. Wrapping one side in std::string compares the texts, whereas
    // comparing the pointers would compare addresses.
    db::TTable& t = c.x == std::string("BZL") ? m->Tb_BZL : c.x == std::string("JP") ? m->Tb_jine : m->Tb_OST;
    // Areas are read rounded and written as held; the twins of X_P0,
    // JP_PUPFL and other land's LT name properties without a stored colour,
    // so they are written as -1.
    std::vector<std::string> changed = {"DRUH_POZ", std::string(c.x) + "_P0", std::string(c.x) + "_P0_br",
                                        "JP_PUPFL_br"};
    if (c.x == std::string("JP")) changed.push_back("LT_BR");
    // The columns expected to change are left out both here and after the write. Those whose new
    // value matters are checked singly below.
    const TableRows before = RioRows(fx.Data(c.file), changed);

    auto e = c.make();
    c.read(*e, *m, false);
    EXPECT_EQ(e->RId, 30);
    EXPECT_EQ(e->Vazba, 13);
    EXPECT_EQ(e->Puvodni_oznaceni, "3");
    EXPECT_EQ(e->GetPropValue(c.x), "3");
    // 0.1234567 rounded to six decimals. The write then stores this rounded value, so X_P0 in the
    // file changes even though nobody edited it.
    EXPECT_DOUBLE_EQ(e->Plocha0, 0.123457);
    EXPECT_DOUBLE_EQ(e->GetPlocha(), 0.25);
    EXPECT_EQ(e->LLES_URAD, 200123);
    EXPECT_EQ(e->VYUZITI, "1");
    EXPECT_EQ(e->INV_CIS, "INV7");
    EXPECT_EQ(e->GetEVL_KOD(), "1234");
    EXPECT_EQ(e->GetUklBarva(c.x), clAqua);
    EXPECT_EQ(e->GetUklBarva(std::string("INV_CIS_") + c.x), clAqua);
    if (c.writtenDruhPoz) {
      EXPECT_EQ(e->GetPropValue("DRUH_POZ"), "1a");
    }

    t.Edit();
    c.write(*e, *m, false);
    t.Post();
    // Read without leaving anything out, because the next checks look at the very columns that the
    // comparison skips.
    TableRows after = RioRows(fx.Data(c.file));
    RioExpectSameRows(RioRows(fx.Data(c.file), changed), before);
    EXPECT_EQ(after["30"][std::string(c.x) + "_P0"], "0.123457");
    if (c.writtenDruhPoz) {
      EXPECT_EQ(after["30"]["DRUH_POZ"], c.writtenDruhPoz);
    }

    auto again = c.make();
    c.read(*again, *m, false);
    for (const char* p : c.colouredProperties) {
      // The write shortened this value from "1a" to "1", so the second read cannot equal the
      // first. Its colour is still compared.
      if (p != std::string("DRUH_POZ_JP")) {
        EXPECT_EQ(again->GetPropValue(p), e->GetPropValue(p)) << p;
      }
      EXPECT_EQ(again->GetUklBarva(p), e->GetUklBarva(p)) << p;
    }
  }
}

TEST(Ovr98RowIO, LandRowsWithoutTwinsOrTelephoneNumberReadAndWriteTheOtherColumns) {
  for (const RioLandCase& c : RioLandCases()) {
    SCOPED_TRACE(c.x);
    Ovr98Fixture fx;
    fx.AddDivisionChain(12, 10);
    // The first false leaves out CISLO_TEL and the second the twins, so the table has neither.
    // Reading and writing then have to run with colours off.
    RioCreate(fx, c.file, 3, RioColumns(RioLand(c.x, c.kindColumn, false), false));
    RioModule m;
    db::TTable& t = c.x == std::string("BZL") ? m->Tb_BZL : c.x == std::string("JP") ? m->Tb_jine : m->Tb_OST;
    // Shorter than in the test above, as there are no twins here that could change.
    const std::vector<std::string> changed = {"DRUH_POZ", std::string(c.x) + "_P0"};
    const TableRows before = RioRows(fx.Data(c.file), changed);
    auto e = c.make();
    c.read(*e, *m, true);
    EXPECT_EQ(e->KU_KOD, 654321);
    // Vymera is filled from the column X_V, which holds 0.5, not from X_P with its 0.25.
    EXPECT_DOUBLE_EQ(e->Vymera, 0.5);
    t.Edit();
    c.write(*e, *m, true);
    t.Post();
    RioExpectSameRows(RioRows(fx.Data(c.file), changed), before);
  }
}

TEST(Ovr98RowIO, LandRowErrorsNameTheElement) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  // BEZLESI without its areas: the reader stops with its message.
  Ovr98Fixture::Create(fx.Data("BEZLESI.DB"), {F("VAZBA", kN), F("BZL", kS), F("ID", kN)}, 3, {{N(13), I(2), N(30)}});
  RioModule m;
  RioMessages messages;
  TBezlesi land;
  messages.Expect("Chyba při načítání bezlesí : ");
  NactiRadekBezlesi_DB98(&land, *m, true);
  // The designation is read before the missing area columns stop the reader, so it remains in the
  // element after the message.
  EXPECT_EQ(land.BZL, 2);
  messages.Expect("Chyba při ukládání bezlesí : ");
  m->Tb_BZL.Edit();
  UlozRadekBezlesi_DB98(&land, *m, true);
  // The writer reported its failure and returned with the row still in editing. Cancel discards
  // what it had set up to then.
  m->Tb_BZL.Cancel();
  EXPECT_TRUE(messages.AllAnswered());
}

// ---- Damage

TEST(Ovr98RowIO, ADamageRowIsReadWithoutIdAndWrittenBackWithItsTwins) {
  {
    Ovr98Fixture fx;
    fx.AddDivisionChain(12, 10);
    // A species row 20 below storey 15 is the owner of the damage row, whose VAZBA is 20.
    Ovr98Fixture::Insert(fx.Data("DREVINA.DB"), {N(15), N(20), T("SM")});
    Ovr98Fixture::Create(fx.Data("POSKOZ.DB"),
                         {F("VAZBA", kN), F("DRUH_POSKOZENI", kS), F("ID", kN), F("Stupen_poskozeni", kS),
                          F("Druh_poskozeni_br", kS), F("Stupen_poskozeni_br", kS)},
                         2, {{N(20), I(3), N(0), I(20), I(5), I(2)}});
    RioModule m;
    const TableRows before = RioRows(fx.Data("POSKOZ.DB"));
    TPoskozeni damage;
    NactiRadekPoskozeni_DB98(&damage, *m, false);
    EXPECT_EQ(damage.RId, 0);
    EXPECT_EQ(damage.Vazba, 20);
    EXPECT_EQ(damage.POSKOZ_D, 3);
    EXPECT_EQ(damage.POSKOZ_R, 20);
    EXPECT_EQ(damage.Puvodni_oznaceni, "3");
    // The table calls the twins after its own columns, Druh_poskozeni_br and Stupen_poskozeni_br.
    // In the element the colours 5 and 2 belong to POSKOZ_D and POSKOZ_R.
    EXPECT_EQ(damage.GetUklBarva("POSKOZ_D"), clAqua);
    EXPECT_EQ(damage.GetUklBarva("POSKOZ_R"), clYellow);

    m->Tb_Poskoz.Edit();
    UlozRadekPoskozeni_DB98(&damage, *m, false);
    m->Tb_Poskoz.Post();
    RioExpectSameRows(RioRows(fx.Data("POSKOZ.DB")), before);
  }

  // A table without the degree column reports the damage.
  Ovr98Fixture fx2;
  fx2.AddDivisionChain(12, 10);
  Ovr98Fixture::Insert(fx2.Data("DREVINA.DB"), {N(15), N(20), T("SM")});
  Ovr98Fixture::Insert(fx2.Data("POSKOZ.DB"), {N(20), I(3), N(0), T("3")});
  RioModule m2;
  RioMessages messages;
  TPoskozeni broken;
  messages.Expect("Chyba při načítání poškození : ");
  // Read with colours off, so the message can come only from the values and not from a missing
  // twin.
  NactiRadekPoskozeni_DB98(&broken, *m2, true);
  EXPECT_TRUE(messages.AllAnswered());
}

// The remembered place of a column is taken only while the field there bears
// the name: the same data set opened on another table, where the column
// stands elsewhere or is missing, gives what FieldByName gives; names are
// found in either case.
TEST(Ovr98RowIO, ColumnsFoundByNameFollowTheTableTheDataSetHasOpen) {
  store::test::Ovr98Fixture fx;
  const std::string odd = "ODD", id = "id";  // one address for every search
  db::TTable t;
  t.SetTableName(fx.Data("ODDELENI.DB"));
  t.Open();
  EXPECT_EQ(t.FindField(odd), &t.FieldByName("ODD"));
  // Asked twice: the first search finds the place and the second can use the one remembered. The
  // lower-case name finds the column ID in both.
  EXPECT_EQ(&t.FieldByName(id), &t.Fields(2));
  EXPECT_EQ(&t.FieldByName(id), &t.Fields(2));
  t.Close();
  t.SetTableName(fx.Data("DREVINA.DB"));  // VAZBA, ID, DR_ZKR
  t.Open();
  EXPECT_EQ(t.FindField(odd), nullptr);
  EXPECT_THROW(t.FieldByName(odd), db::EDatabaseError);
  // ID has moved from place 2 to place 1. Place 2 now holds DR_ZKR, so a remembered place taken
  // without checking the name would give the wrong field.
  EXPECT_EQ(&t.FieldByName(id), &t.Fields(1));
  EXPECT_EQ(&t.FieldByName(id), &t.Fields(1));
}

namespace {

// The data set opened again on another table file.
void OpenOn(db::TTable& t, const std::string& path) {
  // Keeps the same data set object and changes only the file below it, so whatever was remembered
  // about the earlier table's fields is put to the test.
  t.Close();
  t.SetTableName(path);
  t.Open();
}

}  // namespace

TEST(Ovr98RowIO, ValuesFollowTheColumnsOfTheTableTheDataSetHasOpenNow) {
  // One list of columns read from one data set as it opens tables whose
  // columns stand in other places, lack an optional one or a required one.
  static const std::vector<rowio::TValueColumn> kColumns = {
      {"N_Zkratka_dreviny", "ZAL_DR"}, {"N_Plocha", "ZAL_P"}, {"N_Procento", "ZAL_DR_P", rowio::kOptional}};
  // Z2 has the columns of Z1 in reverse order, Z3 lacks the optional N_Procento, and Z4 lacks the
  // required N_Plocha.
  store::test::Ovr98Fixture fx;
  Ovr98Fixture::Create(fx.Data("Z1.DB"), {F("N_Zkratka_dreviny", kA, 5), F("N_Plocha", kN), F("N_Procento", kS)}, 0,
                       {{T("BK"), N(1.5), I(30)}});
  Ovr98Fixture::Create(fx.Data("Z2.DB"), {F("N_Procento", kS), F("N_Plocha", kN), F("N_Zkratka_dreviny", kA, 5)}, 0,
                       {{I(40), N(2.5), T("DB")}});
  Ovr98Fixture::Create(fx.Data("Z3.DB"), {F("N_Plocha", kN), F("N_Zkratka_dreviny", kA, 5)}, 0, {{N(3.5), T("SM")}});
  Ovr98Fixture::Create(fx.Data("Z4.DB"), {F("N_Zkratka_dreviny", kA, 5)}, 0, {{T("JD")}});
  db::TTable t;
  auto read = [&](const char* file) {
    OpenOn(t, fx.Data(file));
    // A new element for each read, so a value can only come from the table that is open now.
    auto z = std::make_unique<TZalesneni>();
    rowio::ReadValues(*z, t, kColumns);
    return z;
  };
  // In the second round Z1 is opened after Z4, so places remembered from the last table meet one
  // whose columns lie elsewhere.
  for (int round = 0; round < 2; ++round) {
    auto z1 = read("Z1.DB");
    EXPECT_EQ(z1->GetZAL_DR(), "BK");
    EXPECT_DOUBLE_EQ(z1->ZAL_P, 1.5);
    EXPECT_EQ(z1->ZAL_DR_P, 30);
    auto z2 = read("Z2.DB");
    EXPECT_EQ(z2->GetZAL_DR(), "DB");
    EXPECT_DOUBLE_EQ(z2->ZAL_P, 2.5);
    EXPECT_EQ(z2->ZAL_DR_P, 40);
    auto z3 = read("Z3.DB");
    EXPECT_EQ(z3->GetZAL_DR(), "SM");
    EXPECT_DOUBLE_EQ(z3->ZAL_P, 3.5);
    // The optional column is missing and its property is left as the new element had it, at 0. The
    // 40 read from Z2 just before must not show up here.
    EXPECT_EQ(z3->ZAL_DR_P, 0);
    EXPECT_THROW(read("Z4.DB"), db::EDatabaseError);
  }
}

TEST(Ovr98RowIO, ColourTwinsFollowTheColumnsOfTheTableTheDataSetHasOpenNow) {
  // One twin list read from one data set as it opens tables whose twin
  // columns stand in other places, lack an optional one or a required one.
  static const std::vector<TColourTwin> kTwins = {{"A_br", "ZAL_DR"}, {"B_br", "ZAL_DR_P", true}};
  store::test::Ovr98Fixture fx;
  // T2 has the twins of T1 in reverse order and with other numbers. T3 lacks B_br, which the list
  // marks optional, and T4 lacks the required A_br.
  Ovr98Fixture::Create(fx.Data("T1.DB"), {F("A_br", kS), F("B_br", kS)}, 0, {{I(1), I(2)}});
  Ovr98Fixture::Create(fx.Data("T2.DB"), {F("B_br", kS), F("A_br", kS)}, 0, {{I(5), I(2)}});
  Ovr98Fixture::Create(fx.Data("T3.DB"), {F("A_br", kS)}, 0, {{I(5)}});
  Ovr98Fixture::Create(fx.Data("T4.DB"), {F("B_br", kS)}, 0, {{I(1)}});
  db::TTable t;
  auto read = [&](const char* file) {
    OpenOn(t, fx.Data(file));
    auto z = std::make_unique<TZalesneni>();
    ReadColourTwins(*z, t, kTwins);
    return z;
  };
  for (int round = 0; round < 2; ++round) {
    auto z1 = read("T1.DB");
    EXPECT_EQ(z1->GetUklBarva("ZAL_DR"), clWhite);
    EXPECT_EQ(z1->GetUklBarva("ZAL_DR_P"), clYellow);
    auto z2 = read("T2.DB");
    EXPECT_EQ(z2->GetUklBarva("ZAL_DR"), clYellow);
    EXPECT_EQ(z2->GetUklBarva("ZAL_DR_P"), clAqua);
    auto z3 = read("T3.DB");
    EXPECT_EQ(z3->GetUklBarva("ZAL_DR"), clAqua);
    // Without its optional twin the property keeps the default colour, which is not the same as
    // reading a twin of 0.
    EXPECT_EQ(z3->GetUklBarva("ZAL_DR_P"), kColourDefault);
    EXPECT_THROW(read("T4.DB"), db::EDatabaseError);
  }
}

TEST(Ovr98RowIO, ColourTwinsReachTheFirstDescriptorOfTheirNameWhateverListTheyMeet) {
  // One twin list read in turn into elements whose descriptor lists differ:
  // made for another class (a compartment keeps no afforestation colours),
  // and renamed since it was made (two descriptors then bear one name: the
  // first takes the colour). Each list is left with the last twin's
  // descriptor current, as a search by name leaves it.
  static const std::vector<TColourTwin> kTwins = {{"A_br", "ZAL_DR"}, {"B_br", "ZAL_DR_P"}};
  store::test::Ovr98Fixture fx;
  Ovr98Fixture::Create(fx.Data("T1.DB"), {F("A_br", kS), F("B_br", kS)}, 0, {{I(1), I(2)}});
  db::TTable t;
  OpenOn(t, fx.Data("T1.DB"));
  for (int round = 0; round < 2; ++round) {
    TZalesneni fresh;
    ReadColourTwins(fresh, t, kTwins);
    EXPECT_EQ(fresh.GetUklBarva("ZAL_DR"), clWhite);
    EXPECT_EQ(fresh.GetUklBarva("ZAL_DR_P"), clYellow);
    TVlastnostiMN* list = fresh.GetVlastnosti();
    ReadColourTwins(fresh, t, kTwins);  // the list kept
    EXPECT_EQ(fresh.GetVlastnosti(), list);
    // The last twin in the list belongs to ZAL_DR_P, so its descriptor is the one left current.
    EXPECT_EQ(list->GetAktualniPrvek(), list->Lookup("ZAL_DR_P"));

    TDilec other;
    // A compartment has no descriptor for either property. The search finds nothing, so no
    // descriptor is current and the element's own DIL keeps its default colour.
    ReadColourTwins(other, t, kTwins);
    ASSERT_NE(other.GetVlastnosti(), nullptr);
    EXPECT_EQ(other.GetVlastnosti()->GetAktualniPrvek(), nullptr);
    EXPECT_EQ(other.GetUklBarva("DIL"), kColourDefault);

    TZalesneni renamed;
    renamed.EnsureVlastnosti();
    TVlastnostiMN* own = renamed.GetVlastnosti();
    TVlastnosti* first = own->Descriptor("ZAL_DR");
    TVlastnosti* second = own->Descriptor("ZAL_DR_P");
    // A descriptor bears the name of its property after "VLAS ". From here on nothing answers to
    // ZAL_DR, so A_br = 1 lands nowhere. Two descriptors answer to ZAL_DR_P, and B_br = 2 colours
    // the first of them yellow.
    first->SetName("VLAS ZAL_DR_P");
    ReadColourTwins(renamed, t, kTwins);
    EXPECT_EQ(first->UklBarva, clYellow);
    EXPECT_EQ(second->UklBarva, kColourDefault);
    EXPECT_EQ(own->GetAktualniPrvek(), first);
  }
}

// ---- A row's values and twins written in one pass

namespace {

// An afforestation row: whole numbers before and after texts (one cut to its
// column's width, one into a column of numbers) and numbers (one into a
// whole-number column), and an optional column the table lacks.
const std::vector<rowio::TValueColumn> kPassColumns = {
    {"ZP", "ZpZadZal"}, {"DRUH", "ZAL_DRUH"},   {"DR", "ZAL_DR"},           {"P", "ZAL_P"},
    {"P_CELE", "ZAL_P"}, {"DR_P", "ZAL_DR_P"}, {"DRUH_CISLO", "ZAL_DRUH"}, {"CHYBI", "ZAL_DR_P", rowio::kOptional},
};

void SetProp(TObject& element, const char* name, rtl::PropValue v) { rowio::Property(element, name).Set(element, v); }

// Records an event as its number and the field concerned, with "-" for an event that comes without
// a field.
std::string Listened(db::TDataEvent e, db::TField* f) {
  return "control " + std::to_string(int(e)) + " " + (f ? f->FieldName : std::string("-"));
}

}  // namespace

// WriteValues sets a row as PropertyToColumn sets it column by column,
// whoever watches: the values (texts cut, a text a number column cannot hold
// left empty, numbers rounded into whole-number columns), what handlers,
// controls and details hear, the errors, the row's state. Each case writes
// the row three times: with the columns found, after the data set's fields
// were made again, and with the places kept.
TEST(Ovr98RowIO, WriteValuesSetsARowAsEachColumnSetInTurnWhoeverWatches) {
  using db::TDataSource;
  using db::TField;
  using db::TMemTable;
  using Setup = std::function<void(TMemTable&, TDataSource&, TMemTable&, std::vector<std::string>&)>;
  struct Case {
    const char* name;
    const char* druh;
    double p;
    const char* dr;
    int drP;
    // Installs whatever watches the row. It gets the table, its data source, a detail table and
    // the log that the watchers write to.
    Setup setup;
  };
  const Setup none = [](TMemTable&, TDataSource&, TMemTable&, std::vector<std::string>&) {};
  // The checks at the end pick the first three cases by index for their expected values, so new
  // cases belong after them.
  const Case cases[] = {
      {"nobody watches", "12", 2.5, "ABC", 30, none},
      {"texts a column cannot hold, an empty text", "x", -3.5, "", 0, none},
      {"a whole number out of range", "7", 1, "SM", 40000, none},
      {"a handler of a whole number", "12", 2.5, "BK", 30,
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>& log) {
         m.FieldByName("DR_P").OnChange = [&log](TField& f) { log.push_back("change " + f.FieldName + " " + f.AsString()); };
       }},
      {"a control", "12", 2.5, "BK", 30,
       [](TMemTable&, TDataSource& ds, TMemTable&, std::vector<std::string>& log) {
         ds.Subscribe([&log](db::TDataEvent e, TField* f) { log.push_back(Listened(e, f)); });
       }},
      {"a detail linked on a whole number", "12", 2.5, "BK", 30,
       [](TMemTable&, TDataSource& ds, TMemTable& detail, std::vector<std::string>& log) {
         // Links the detail to ZP, so that each change of ZP moves the detail to other rows and is
         // logged with their number.
         detail.SetMasterSource(&ds);
         detail.SetMasterFields("ZP");
         detail.AfterScroll = [&log](db::TDataSet& d) { log.push_back("detail rows " + std::to_string(d.RecordCount())); };
       }},
      {"a handler of a text that adds a control", "12", 2.5, "BK", 30,
       [](TMemTable& m, TDataSource& ds, TMemTable&, std::vector<std::string>& log) {
         // The watcher appears in the middle of the row. DR is the third column in the list, so
         // the columns set after it have to be announced although nobody was listening when the
         // write began.
         m.FieldByName("DR").OnChange = [&ds, &log](TField&) {
           ds.Subscribe([&log](db::TDataEvent e, TField* f) { log.push_back(Listened(e, f)); });
         };
       }},
      {"a handler of a number that hands a whole number a handler", "12", 2.5, "BK", 30,
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>& log) {
         // ZP stands before P in the list and has been written by the time it gets its handler.
         // The handler is therefore first heard when the row is written again, which covers a
         // field that gains a watcher between two writes.
         TField& zp = m.FieldByName("ZP");
         m.FieldByName("P").OnChange = [&zp, &log](TField&) {
           zp.OnChange = [&log](TField& f) { log.push_back("change " + f.FieldName + " " + f.AsString()); };
         };
       }},
      {"a read-only whole number", "12", 2.5, "BK", 30,
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>&) { m.FieldByName("ZP").ReadOnly = true; }},
      {"controls disabled", "12", 2.5, "BK", 30,
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>&) { m.DisableControls(); }},
      {"not editing", "12", 2.5, "BK", 30,
       [](TMemTable& m, TDataSource&, TMemTable&, std::vector<std::string>&) { m.Cancel(); }},
  };
  // Writes the row three times, in one pass or column by column, and returns a log of all that
  // could be observed: events, errors, state and values. The test consists in both ways giving the
  // same log.
  auto run = [&](const Case& c, bool pass) {
    std::vector<std::string> log;
    TZalesneni z;
    SetProp(z, "ZAL_DRUH", std::string(c.druh));
    SetProp(z, "ZAL_P", c.p);
    SetProp(z, "ZAL_DR", std::string(c.dr));
    SetProp(z, "ZAL_DR_P", int64_t(c.drP));
    SetProp(z, "ZpZadZal", int64_t(1));
    TMemTable m;
    // The table has its columns in another order than the list, so position cannot replace the
    // search by name. The widths 3 and 2 are those at which texts are cut, and there is no column
    // CHYBI.
    m.FieldDefs.Add("ID", db::ftInteger);
    m.FieldDefs.Add("DRUH", db::ftString, 3);
    m.FieldDefs.Add("DR", db::ftString, 2);
    m.FieldDefs.Add("P", db::ftFloat);
    m.FieldDefs.Add("P_CELE", db::ftInteger);
    m.FieldDefs.Add("DR_P", db::ftSmallint);
    m.FieldDefs.Add("ZP", db::ftInteger);
    m.FieldDefs.Add("DRUH_CISLO", db::ftSmallint);
    m.IndexDefs.Add("", "ID", db::ixPrimary);
    m.Open();
    m.Append();
    m.FieldByName("ID").SetAsInteger(1);
    m.Post();
    TMemTable detail;
    detail.FieldDefs.Add("V", db::ftInteger);
    detail.IndexDefs.Add("", "V", db::ixPrimary);
    detail.Open();
    // These are the values that ZP takes in the three rounds, 1, then 5, then 2, so the linked
    // detail has a matching row each time.
    for (int v : {1, 2, 5}) {
      detail.Append();
      detail.FieldByName("V").SetAsInteger(v);
      detail.Post();
    }
    TDataSource ds(&m);
    for (int round = 0; round < 3; ++round) {
      if (round == 1) {
        // The fields made again.
        if (m.State() == db::dsEdit) m.Post();
        m.Close();
        m.Open();
      }
      // Rounds 0 and 1 start with new fields, so editing is begun and the watchers are installed
      // each time. Round 2 goes straight on with the same fields and watchers, which is where the
      // places remembered from round 1 are used.
      if (round < 2) {
        m.Edit();
        c.setup(m, ds, detail, log);
      }
      try {
        if (pass) {
          rowio::WriteValues(z, m, kPassColumns);
        } else {
          // Sets one column after the other as the reference to compare with. A column that the
          // table lacks is skipped here, which matches the optional mark on CHYBI.
          for (const rowio::TValueColumn& col : kPassColumns)
            if (TField* f = m.FindField(col.Column)) rowio::PropertyToColumn(z, col.Property, *f);
        }
      } catch (const std::exception& e) {
        // The message goes into the log instead of ending the run, so both ways have to fail with
        // the same text. The values logged below then show that they also stopped at the same
        // column.
        log.push_back(std::string("error ") + e.what());
      }
      log.push_back("state " + std::to_string(int(m.State())) + (m.Modified() ? " modified" : ""));
      for (int i = 0; i < m.FieldCount(); ++i)
        log.push_back(m.Fields(i).FieldName + (m.Fields(i).IsNull() ? " null" : " " + m.Fields(i).AsString()));
      // Changes two values for the next round, so each write has something new to announce. ZP
      // becomes 5 and then 2.
      SetProp(z, "ZpZadZal", int64_t(round == 0 ? 5 : 2));
      SetProp(z, "ZAL_DR_P", int64_t(c.drP + 1));
    }
    // Controls are switched on again before the final Post, for the case whose setup disabled
    // them.
    if (m.ControlsDisabled()) m.EnableControls();
    if (m.State() == db::dsEdit) m.Post();
    log.push_back("rows " + std::to_string(m.RecordCount()) + ", ZP " + m.FieldByName("ZP").AsString());
    return log;
  };
  for (const Case& c : cases) EXPECT_EQ(run(c, true), run(c, false)) << c.name;
  // What the values are, where nobody watches.
  const std::vector<std::string> plain = run(cases[0], true);
  // "ABC" is cut to the two characters of DR, and 2.5 becomes 3 in the whole-number column. DR_P
  // 30 and ZP 1 are the values of the first round, as later rounds write others.
  for (const char* v : {"DRUH 12", "DR AB", "P_CELE 3", "DR_P 30", "ZP 1", "DRUH_CISLO 12"})
    EXPECT_NE(std::find(plain.begin(), plain.end(), v), plain.end()) << v;
  const std::vector<std::string> unheld = run(cases[1], true);
  // The text "x" fits into DRUH but is no number, so DRUH_CISLO stays empty. An empty text gives
  // null. -3.5 becomes -4: together with 2.5 giving 3, this shows that halves are rounded away
  // from zero.
  for (const char* v : {"DRUH x", "DR null", "P_CELE -4", "DRUH_CISLO null"})
    EXPECT_NE(std::find(unheld.begin(), unheld.end(), v), unheld.end()) << v;
  // 40000 is beyond the Smallint column DR_P, and the message names both the value and the column.
  const std::vector<std::string> beyond = run(cases[2], true);
  EXPECT_NE(std::find(beyond.begin(), beyond.end(), "error Hodnotu \"40000\" nelze uložit do sloupce DR_P."),
            beyond.end());

  // A class without the properties names the first one missing, either way.
  TMemTable m;
  m.FieldDefs.Add("ZP", db::ftInteger);
  m.Open();
  m.Append();
  TDilec other;
  EXPECT_THROW(rowio::WriteValues(other, m, kPassColumns), Exception);
  try {
    // The call is repeated to see the text of the error, so it also shows that a lookup that
    // failed once fails again in the same way.
    rowio::WriteValues(other, m, kPassColumns);
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "TDilec nemá vlastnost ZpZadZal");
  }
}

// An optional column the table lacks is not looked for again while no data
// set's fields change; once they change, the column the table has by then is
// written and read. A field kept for one place of the code serves the data
// set it was found in, and one the data set lacks is found once it has it.
TEST(Ovr98RowIO, ColumnsLackedAreFoundOnceTheFieldsChange) {
  static const std::vector<rowio::TValueColumn> kColumns = {{"P", "ZAL_P"}, {"DR_P", "ZAL_DR_P", rowio::kOptional}};
  TZalesneni z;
  SetProp(z, "ZAL_P", 2.5);
  SetProp(z, "ZAL_DR_P", int64_t(30));
  db::TMemTable m;
  m.FieldDefs.Add("ID", db::ftInteger);
  m.FieldDefs.Add("P", db::ftFloat);
  m.IndexDefs.Add("", "ID", db::ixPrimary);
  // Appends a row, writes it and reads it back into a new element, each twice. The second turn
  // meets what the first one remembered, including that a column was missing. The result is the
  // value read for the optional column.
  auto rowWritten = [&](int id) {
    m.Open();
    m.Append();
    m.FieldByName("ID").SetAsInteger(id);
    for (int round = 0; round < 2; ++round) rowio::WriteValues(z, m, kColumns);
    m.Post();
    TZalesneni read;
    for (int round = 0; round < 2; ++round) rowio::ReadValues(read, m, kColumns);
    EXPECT_EQ(m.FieldByName("P").AsFloat(), 2.5);
    m.Close();
    return read.ZAL_DR_P;
  };
  // Without a column DR_P neither the write nor the read touches it, so the new element's 0 is
  // returned and not the 30 held in z.
  EXPECT_EQ(rowWritten(1), 0);
  m.FieldDefs.Add("DR_P", db::ftSmallint);
  // Makes the table again with the added column. This changes the fields, after which the earlier
  // finding that DR_P is missing must no longer count.
  m.CreateTable();
  EXPECT_EQ(rowWritten(2), 30);

  db::TMemTable a, b;
  for (db::TMemTable* t : {&a, &b}) {
    t->FieldDefs.Add("ID", db::ftInteger);
    // Only `a` has the column X, so the two data sets give different answers to the same question.
    if (t == &a) t->FieldDefs.Add("X", db::ftInteger);
    t->Open();
  }
  // One place is used for both data sets in turn. The field found in `a` must not be handed out
  // for `b`, nor may its absence in `b` hide it in `a`.
  rowio::TFieldPlace place;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(rowio::FindKeptField(place, a, "X"), &a.FieldByName("X"));
    EXPECT_EQ(rowio::FindKeptField(place, b, "X"), nullptr);
    EXPECT_THROW(rowio::KeptField(place, b, "X"), db::EDatabaseError);
    // The name is found in lower case as well, and the required form returns a reference where the
    // optional one returns a pointer.
    EXPECT_EQ(&rowio::KeptField(place, a, "x"), &a.FieldByName("X"));
  }
  b.Close();
  b.FieldDefs.Add("X", db::ftInteger);
  b.CreateTable();
  b.Open();
  // Once `b` has been made again with the column, the place gives the field of `b` and, in the
  // next line, that of `a` again.
  EXPECT_EQ(rowio::FindKeptField(place, b, "X"), &b.FieldByName("X"));
  EXPECT_EQ(rowio::FindKeptField(place, a, "X"), &a.FieldByName("X"));
}

// WriteColourTwins writes a row's twins as WriteColourTwin writes them one by
// one: the numbers, and the descriptor left current, for an element without
// colours, one holding its colours, one with its list made (with a colour
// outside the four), one whose list is due, one whose descriptor was renamed
// (found by name), and one of another class.
TEST(Ovr98RowIO, WriteColourTwinsWritesARowAsEachTwinInTurn) {
  // The table below has no D_br. The list marks it optional, so both ways of writing have to pass
  // over it.
  static const std::vector<TColourTwin> kTwins = {
      {"A_br", "ZAL_DR"}, {"B_br", "ZAL_DR_P"}, {"C_br", "ZAL_P"}, {"D_br", "ZAL_DRUH", true}};
  using Make = std::function<std::unique_ptr<TObecnyLesniPrvek>()>;
  const std::pair<const char*, Make> cases[] = {
      {"no colours", [] { return std::make_unique<TZalesneni>(); }},
      {"colours held",
       [] {
         auto z = std::make_unique<TZalesneni>();
         // Brings the element into the state where it holds colours although its descriptor list
         // has not been made, as the check below confirms.
         z->VlastnostiWhenAskedFor();
         z->EnsureColours();
         z->SetUklBarva("ZAL_DR_P", clYellow);
         EXPECT_TRUE(z->HoldsColours() && !z->VlastnostiMade());
         return z;
       }},
      {"a list made",
       [] {
         auto z = std::make_unique<TZalesneni>();
         z->EnsureVlastnosti();
         z->SetUklBarva("ZAL_DR", clAqua);
         z->SetUklBarva("ZAL_P", clRed);
         return z;
       }},
      {"a list due",
       [] {
         auto z = std::make_unique<TZalesneni>();
         z->VlastnostiWhenAskedFor();
         return z;
       }},
      {"a descriptor renamed",
       [] {
         auto z = std::make_unique<TZalesneni>();
         z->EnsureVlastnosti();
         // After this two descriptors bear the name for ZAL_DR_P and none the name for ZAL_DR, so
         // the search by name decides which colour is written.
         z->GetVlastnosti()->Descriptor("ZAL_DR")->SetName("VLAS ZAL_DR_P");
         z->SetUklBarva("ZAL_DR_P", clWhite);
         return z;
       }},
      {"another class",
       [] {
         auto d = std::make_unique<TDilec>();
         d->EnsureVlastnosti();
         d->SetUklBarva("DIL", clYellow);
         return std::unique_ptr<TObecnyLesniPrvek>(std::move(d));
       }},
  };
  db::TMemTable t;
  for (const char* n : {"A_br", "B_br", "C_br"}) t.FieldDefs.Add(n, db::ftSmallint);
  t.Open();
  t.Append();
  // Writes the twins twice into the same row and returns what can be compared: the numbers after
  // each turn, whether the list was made, and which descriptor is current.
  auto written = [&](const Make& make, bool pass) {
    std::unique_ptr<TObecnyLesniPrvek> e = make();
    std::vector<std::string> row;
    for (int round = 0; round < 2; ++round) {  // the places found, then kept
      if (pass) {
        WriteColourTwins(*e, t, kTwins);
      } else {
        for (const TColourTwin& twin : kTwins) WriteColourTwin(*e, t, twin);
      }
      for (const char* n : {"A_br", "B_br", "C_br"}) row.push_back(n + (" " + t.FieldByName(n).AsString()));
    }
    // Asked before GetVlastnosti, because that call may itself make a list that is still due and
    // would change the answer.
    row.push_back(std::string("made ") + (e->VlastnostiMade() ? "yes" : "no"));
    TVlastnostiMN* list = e->GetVlastnosti();
    TElement* current = list ? list->GetAktualniPrvek() : nullptr;
    row.push_back("current " + (current ? current->GetName() : std::string("-")));
    return row;
  };
  for (const auto& [name, make] : cases) EXPECT_EQ(written(make, true), written(make, false)) << name;
  // The third case sets aqua on ZAL_DR, number 5, and red on ZAL_P. Red is outside the four
  // colours that have a number and is written as -1.
  EXPECT_EQ(written(cases[2].second, true)[0], "A_br 5");
  EXPECT_EQ(written(cases[2].second, true)[2], "C_br -1");
}

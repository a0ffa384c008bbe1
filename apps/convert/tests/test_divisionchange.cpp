/*
 * Tests two passes that rebuild a unit's divisions from a change table, one moving stand groups
 * and area elements, the other whole stands. The fixture stores source divisions with known
 * contents, WriteTable puts the rows into a Paradox file, and Run queues the dialog answers before
 * it calls the pass. The tests then compare the messages kept by the responder with the divisions
 * read back from the target directory. WriteTable has to come before Run, which hands the pass the
 * path of that table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MoventaTestSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "moventa/DivisionChange.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

// A row of a change table.
struct TChangeRow {
  int cislo;
  int odd;
  // The first three name the old place and the last three the new one. In the pass by groups an
  // empty ndil and npor keep the old designations: the rows to 50 end in compartment Z, stand 9.
  std::string dil, por, skupina, nodd, ndil, npor;
  // Decides between rows that name the same old group: of 0.3 to division 60 and 0.7 to division
  // 50, the second is carried out.
  double plocha;
};

// Picks the elements whose dynamic type is E, in the set's order. The result holds the set's own
// pointers, not copies, so it must not outlive the set.
template <class E>
std::vector<E*> Members(TLesniMnozina* set) {
  std::vector<E*> members;
  for (TElement* e : set->Prvky())
    if (auto* m = dynamic_cast<E*>(e)) members.push_back(m);
  return members;
}

// The fixture's first two divisions each get a compartment "Z" with a stand
// "9" of the groups 1a and 1b (the first division also the area elements
// 101, 600 and 901), copied from the first stand group of the unit.
struct DivisionChange : TRoutineTest {
  std::string table;
  int first = 0, second = 0;
  // Designations exactly as loaded, so that a change row can address the unit's original first
  // stand.
  std::string firstDil, firstPor;
  size_t firstGroups = 0;

  void SetUp() override {
    TRoutineTest::SetUp();
    table = data.fx.Home + "ZMENA.DB";
    first = data.Divisions[0];
    second = data.Divisions[1];
    // Released when SetUp returns, so this module is gone before a test starts its pass.
    std::unique_ptr<TOvr98> m = OpenModule98(data.fx.DataDir);
    for (int odd : {first, second}) {
      TOddeleni* loaded = nullptr;
      NajdiANactiOddeleni_DB98(std::to_string(odd), loaded, *m, false);
      ASSERT_NE(loaded, nullptr);
      // The loaded division belongs to the caller; the assertion above leaves SetUp before a null
      // could be used.
      std::unique_ptr<TOddeleni> division(loaded);
      TDilec* c0 = division->GetDilecMN()->At(0);
      TPorost* s0 = c0->GetPorostMN()->At(0);
      if (odd == first) {
        firstDil = c0->DIL;
        firstPor = s0->POR;
        firstGroups = s0->GetPorostniSkupinaMN()->GetPocetPrvku();
      }
      auto* compartment = dynamic_cast<TDilec*>(c0->CreateCopy());
      // The copied stands are dropped so that "9" becomes the only stand of "Z". ByGroups needs
      // this, as it expects stand 8 to be reported as not found there.
      for (TElement* e : compartment->GetPorostMN()->Prvky()) compartment->GetPorostMN()->FreeElement(e);
      division->GetDilecMN()->SetNextElement(compartment);
      compartment->SetDIL("Z");
      // This copy must bring no groups of its own: ByStands expects exactly 1a and 1b in the stand
      // made from it.
      auto* stand = dynamic_cast<TPorost*>(TLesniPrvek::CopyWithKategorieAndZvlSt(s0));
      compartment->GetPorostMN()->SetNextElement(stand);
      stand->SetPOR("9");
      for (const char* psk : {"1a", "1b"}) {
        // Both groups come from the same source and differ only in PSK. The copy is deep because
        // ByGroups checks that the groups arrive with storeys.
        TPorostniSkupina* group = TPorostniSkupina::CopyDeep(s0->GetPorostniSkupinaMN()->At(0));
        group->SetPSK(psk);
        stand->GetPorostniSkupinaMN()->SetNextElement(group);
      }
      if (odd == first) {
        stand->GetBezlesiMN()->SetNovyPrvekVzdy("BZL 101");
        // The new element is taken as the last of its set, and only then gets the number by which
        // a change row finds it.
        Members<TBezlesi>(stand->GetBezlesiMN()).back()->BZL = 101;
        stand->GetJinyPozemekMN()->SetNovyPrvekVzdy("JP 600");
        Members<TJinyPozemek>(stand->GetJinyPozemekMN()).back()->JP = 600;
        stand->GetOstatniMN()->SetNovyPrvekVzdy("OP 901");
        Members<TOstatni>(stand->GetOstatniMN()).back()->OP = 901;
      }
      ASSERT_TRUE(UlozZmenyOddeleni_DB98(division.get(), *m, false));
    }
  }

  void WriteTable(const std::vector<TChangeRow>& rows) {
    db::TTable t;
    t.SetTableName(table);
    t.TableType = db::ttParadox;
    t.FieldDefs.Add("CISLO", db::ftInteger);
    t.FieldDefs.Add("ODDELENI", db::ftInteger);
    for (const char* f : {"DILEC", "POROST", "SKUPINA", "NOddeleni", "NDILEC", "NPOROST"})
      t.FieldDefs.Add(f, db::ftString, 10);
    t.FieldDefs.Add("PLOCHA", db::ftFloat);
    t.CreateTable();
    t.Open();
    for (const TChangeRow& r : rows) {
      t.Append();
      t.FieldByName("CISLO").SetAsInteger(r.cislo);
      t.FieldByName("ODDELENI").SetAsInteger(r.odd);
      t.FieldByName("DILEC").SetAsString(r.dil);
      t.FieldByName("POROST").SetAsString(r.por);
      t.FieldByName("SKUPINA").SetAsString(r.skupina);
      // The new division is a text column, unlike ODDELENI, so a row can leave it empty, as row 14
      // of ByGroups does.
      t.FieldByName("NOddeleni").SetAsString(r.nodd);
      t.FieldByName("NDILEC").SetAsString(r.ndil);
      t.FieldByName("NPOROST").SetAsString(r.npor);
      t.FieldByName("PLOCHA").SetAsFloat(r.plocha);
      t.Post();
    }
  }

  // The pass over the fixture's unit into the empty target.
  void Run(void (*pass)(TLesniCelek&)) {
    // The search answers with the change table; the two directories are the source and then the
    // target, in the order they are asked for.
    data.chooser.Searches.push_back({true, data.fx.Home, {table}});
    data.chooser.Directories = {data.fx.DataDir, data.Target};
    // Fragments of the reports the passes may show. They are let through here because the tests
    // check their exact texts afterwards in responder.Shown.
    Tolerated = {"V tabulce ", "Rozdělovat dle skupin", " je již vytvořen.", "Bez vyplněné skupiny"};
    pass(*unit);
    // The pass must also store the chosen table in Rdz.ini.
    EXPECT_EQ(data.Rdz("SouborRozdeleniNoveStare"), table);
  }

  // The common beginning of a row's report. The tables number their rows from 1 in order, so cislo
  // is both the CISLO value and the row's position.
  std::string Row(int cislo) const { return "V tabulce " + table + " na řádku č." + std::to_string(cislo) + " je "; }
};

std::vector<std::string> Designations(TLesniMnozina* set) {
  std::vector<std::string> out;
  for (TPorostniSkupina* g : Members<TPorostniSkupina>(set)) out.push_back(RemoveSpaces(g->PSK));
  return out;
}

}  // namespace

// Groups and area elements gather in one new division from two source
// divisions; a repeated old group takes its largest row; taken designations
// move the copies on; every row that cannot be placed is reported.
TEST_F(DivisionChange, ByGroups) {
  const std::string f = std::to_string(first);
  // Three groups reach division 50: 1a of the first division by row 2, and 1a and 1b of the second
  // by rows 16 and 17. They meet in the same stand, where 1a can be used once, so they end as 1a,
  // 1b and 1c. Rows 3 to 5 bring one area element of each kind.
  WriteTable({
      {1, first, "Z", "9", "1a", "60", "", "", 0.3},
      {2, first, "Z", "9", "1a", "50", "", "", 0.7},
      {3, first, "Z", "9", "101", "50", "", "", 1},
      {4, first, "Z", "9", "600", "50", "", "", 1},
      {5, first, "Z", "9", "901", "50", "", "", 1},
      {6, first, "Z", "9", "1/200", "50", "", "", 1},
      {7, first, "Z", "9", "555", "50", "", "", 1},
      {8, first, "Z", "9", "999", "50", "", "", 1},
      {9, first, "Z", "9", "x", "50", "", "", 1},
      {10, first, "Z", "9", "7", "50", "", "", 1},
      {11, first, "Q", "9", "1b", "50", "", "", 1},
      {12, first, "Z", "8", "1b", "50", "", "", 1},
      {13, first, "Z", "9", "1b", "70", "", "", 0.0005},
      {14, first, "Z", "9", "1b", "", "", "", 1},
      {15, first, "Z", "9", "", "50", "", "", 1},
      {16, second, "Z", "9", "1a", "50", "", "", 1},
      {17, second, "Z", "9", "1b", "50", "", "", 1},
  });
  Run(ChangeDivisionByGroups);

  std::vector<std::string> reported;
  for (const std::string& text : responder.Shown)
    if (text.rfind("V tabulce ", 0) == 0 || text.rfind("Bez vyplněné", 0) == 0) reported.push_back(text);
  std::sort(reported.begin(), reported.end());
  // The wording follows the kind a number is looked up as: 555 among BZL, 999 among OP, while 7, x
  // and 1/200 get the plain text. Rows 13 and 14 are absent because they place nothing and report
  // nothing.
  std::vector<std::string> expected = {
      Row(7) + "SKUPINA 555 která není ve zdroji ani jako bezlesi.",
      Row(8) + "SKUPINA 999 která není ve zdroji ani jako Ostatni.",
      Row(6) + "SKUPINA 1/200 která není ve zdroji.",  // a group, not area 1200
      Row(9) + "SKUPINA x která není ve zdroji.",
      Row(10) + "SKUPINA 7 která není ve zdroji.",
      Row(11) + "DILEC Q který není ve zdroji.",
      Row(12) + "POROST 8 který není ve zdroji .",
      "Bez vyplněné skupiny to zatím neumím.",
  };
  // Sorted as text, number 10 comes before number 6, so the list above cannot simply be written in
  // row order. Whole lists are compared, so an extra or repeated report fails too.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(reported, expected);

  std::vector<std::unique_ptr<TOddeleni>> stored = ReadDivisions(data.Target);
  ASSERT_EQ(stored.size(), 1u);  // nothing into 60 (the smaller row) nor 70 (too small)
  TOddeleni& division = *stored[0];
  EXPECT_EQ(division.ODD, 50);
  ASSERT_EQ(division.GetDilecMN()->GetPocetPrvku(), 1);
  TDilec* compartment = division.GetDilecMN()->At(0);
  EXPECT_EQ(RemoveSpaces(compartment->DIL), "Z");
  ASSERT_EQ(compartment->GetPorostMN()->GetPocetPrvku(), 1);
  TPorost* stand = compartment->GetPorostMN()->At(0);
  EXPECT_EQ(RemoveSpaces(stand->POR), "9");
  std::vector<std::string> groups = Designations(stand->GetPorostniSkupinaMN());
  // The order of the groups within the stand is left open here; only their designations count.
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, (std::vector<std::string>{"1a", "1b", "1c"}));
  ASSERT_EQ(Members<TBezlesi>(stand->GetBezlesiMN()).size(), 1u);
  EXPECT_EQ(Members<TBezlesi>(stand->GetBezlesiMN())[0]->BZL, 101);
  ASSERT_EQ(Members<TJinyPozemek>(stand->GetJinyPozemekMN()).size(), 1u);
  EXPECT_EQ(Members<TJinyPozemek>(stand->GetJinyPozemekMN())[0]->JP, 600);
  ASSERT_EQ(Members<TOstatni>(stand->GetOstatniMN()).size(), 1u);
  EXPECT_EQ(Members<TOstatni>(stand->GetOstatniMN())[0]->OP, 901);
  for (TPorostniSkupina* g : Members<TPorostniSkupina>(stand->GetPorostniSkupinaMN()))
    EXPECT_GT(g->GetEtazMN()->GetPocetPrvku(), 0) << g->PSK.str();
}

// Whole stands under a new compartment and stand; a new stand named twice is
// reported the second time; a row with a group is refused.
TEST_F(DivisionChange, ByStands) {
  // Row 2 asks for stand 5 of Y, which row 1 has already made. Row 3 is refused for its group and
  // must not occupy stand 6, otherwise row 4 would be reported as a repeat as well.
  WriteTable({
      {1, first, firstDil, firstPor, "", "51", "Y", "5", 1},
      {2, first, "Z", "9", "", "51", "Y", "5", 1},
      {3, first, "Z", "9", "1a", "51", "Y", "6", 1},
      {4, second, "Z", "9", "", "51", "Y", "6", 1},
  });
  Run(ChangeDivisionByStands);

  std::vector<std::string> reported;
  for (const std::string& text : responder.Shown)
    if (text.find(" je již vytvořen.") != std::string::npos || text.rfind("Rozdělovat", 0) == 0)
      reported.push_back(text);
  // Not sorted, so the order of the messages is checked too: first the repeat from row 2, then the
  // refusal of row 3.
  ASSERT_EQ(reported.size(), 2u);
  // Only the beginning and the end of the message are compared; the stand's designation between
  // them is left open.
  EXPECT_EQ(reported[0].rfind("Porost ", 0), 0u);
  EXPECT_NE(reported[0].find(" je již vytvořen. Pravděpodobně je v tabulce " + table + " uveden vícekrát v nových."),
            std::string::npos);
  EXPECT_EQ(reported[1], "Rozdělovat dle skupin zatím neumím.");

  std::vector<std::unique_ptr<TOddeleni>> stored = ReadDivisions(data.Target);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->ODD, 51);
  ASSERT_EQ(stored[0]->GetDilecMN()->GetPocetPrvku(), 1);
  TDilec* compartment = stored[0]->GetDilecMN()->At(0);
  EXPECT_EQ(RemoveSpaces(compartment->DIL), "Y");
  ASSERT_EQ(compartment->GetPorostMN()->GetPocetPrvku(), 2);
  TPorost* five = compartment->GetPorostMN()->At(0);
  TPorost* six = compartment->GetPorostMN()->At(1);
  EXPECT_EQ(RemoveSpaces(five->POR), "5");
  EXPECT_EQ(static_cast<size_t>(five->GetPorostniSkupinaMN()->GetPocetPrvku()), firstGroups);  // the first row's stand
  EXPECT_EQ(RemoveSpaces(six->POR), "6");
  // Stand 6 comes from row 4, with both groups in the order SetUp added them.
  EXPECT_EQ(Designations(six->GetPorostniSkupinaMN()), (std::vector<std::string>{"1a", "1b"}));
}

// A cancelled choice does nothing.
TEST_F(DivisionChange, CancelledChoiceDoesNothing) {
  // Called directly and not through Run, which would queue an answer; with none queued the search
  // counts as cancelled.
  ChangeDivisionByGroups(*unit);
  // No directory was asked for, so the pass stopped at the first question.
  EXPECT_EQ(data.chooser.Titles.size(), 0u);
  EXPECT_EQ(data.chooser.SearchRequests.at(0).Caption,
            "Vyhledej DBF nebo DB soubor podle kterého se má změnit rozdělení .");
  EXPECT_EQ(data.chooser.SearchRequests.at(0).Mask, "*.DBF;*.DB");
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 0);
}

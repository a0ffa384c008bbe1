/*
 * Checks owner records and the stands they hold: composed and split text properties, parsing of
 * stand names, lookups by key, and the three manager lists that take over stands from the owner's
 * main manager. Stand names written to a manager list are parsed, looked up among the owner's own
 * stands and then moved between the manager lists, while the own list keeps its rows. Merging of
 * owners and the cadastral lookups in a table file are covered at the end.
 */
#include <gtest/gtest.h>

#include "CodeListFixture.h"
#include "codelists/Owners.h"
#include "db/Table.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"

namespace {

class OwnerStands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The classes are registered before each test body, since the bodies create rows through the
    // lists and reach properties by name.
    RegisterCodeListClasses();
    rtl::SetUserInteraction(&responder);
  }
  void TearDown() override { rtl::SetUserInteraction(nullptr); }

  static TMajPoPorostech* AddStand(TMajPoPorostechMN* list, int32_t odd, const char* dil, const char* por,
                                   const char* psk) {
    // Creating a row also makes it the list's current element, which is how the helper gets hold
    // of it. AddOwner relies on the same.
    list->SetNovyPrvekVzdy(std::to_string(list->GetPocetPrvku() + 1));
    auto* row = static_cast<TMajPoPorostech*>(list->GetAktualniPrvek());
    row->ODD = odd;
    row->DIL = dil;
    row->POR = por;
    // The setter is used instead of the field because it trims: a group written as " 1" is stored
    // as "1" and can be found by that.
    row->SetPSK(psk);
    return row;
  }
  static Tmajetky* AddOwner(TmajetkyMN& owners, const char* druh, const char* kod, const char* olh = "") {
    owners.SetNovyPrvekVzdy(std::to_string(owners.GetPocetPrvku() + 1));
    auto* owner = static_cast<Tmajetky*>(owners.GetAktualniPrvek());
    owner->MAJ_DRUH_C = druh;
    owner->MAJ_KOD_C = kod;
    owner->ODB_SPR_C = olh;
    return owner;
  }

  rtl::TScriptedResponder responder;
};

}  // namespace

TEST_F(OwnerStands, NewOwnerNameHalvesPostcodeAndAreas) {
  Tmajetky owner;
  EXPECT_EQ(owner.GetPropValue("MAJ_DRUH_C"), "0");
  // The default code 99999 is shown padded with zeros to 15 characters; the padded form is
  // read-only.
  EXPECT_EQ(owner.GetPropValue("MAJ_KOD_C0"), "000000000099999");
  owner.SetPropValue("MAJ_KOD_C0", "1");
  EXPECT_EQ(owner.MAJ_KOD_C, "99999");  // writing is ignored

  // The 300 characters split into 254 and 46. Writing both parts back must give the same name
  // again, and a later short name must leave nothing behind in the second part.
  const std::string name = std::string(200, 'a') + std::string(100, 'b');
  owner.SetPropValue("MAJ_NAZ_C", name);
  const std::string c1 = owner.GetPropValue("MAJ_NAZ_C1"), c2 = owner.GetPropValue("MAJ_NAZ_C2");
  EXPECT_EQ(c1.size(), 254u);
  EXPECT_EQ(c2.size(), 46u);
  owner.SetPropValue("MAJ_NAZ_C1", c1);
  owner.SetPropValue("MAJ_NAZ_C2", c2);
  EXPECT_EQ(owner.MAJ_NAZ_C, name);
  owner.SetPropValue("MAJ_NAZ_C", "krátké");
  EXPECT_EQ(owner.GetPropValue("MAJ_NAZ_C1"), "krátké");
  EXPECT_EQ(owner.GetPropValue("MAJ_NAZ_C2"), "");

  EXPECT_EQ(owner.GetPropValue("PSC_txt_C"), "");  // postcode 0 and no text
  // The number is taken from the digits, while the text is kept exactly as typed and wins when
  // read. Without a text the getter falls back to the number, and a postcode of 0 then reads as
  // empty.
  owner.SetPropValue("PSC_txt_C", "123 45@x");
  EXPECT_EQ(owner.PSC_C, 12345);
  EXPECT_EQ(owner.GetPropValue("PSC_txt_C"), "123 45@x");
  Tmajetky numbered;
  numbered.PSC_C = 60200;
  EXPECT_EQ(numbered.GetPSC_txt_C(), "60200");

  // The getter rounds to four decimals.
  owner.LesniPoz_C = 1.23456;
  EXPECT_DOUBLE_EQ(owner.GetLesniPoz_C(), 1.2346);
  // OLH_C is another name for the value held in ODB_SPR_C.
  owner.SetPropValue("OLH_C", "7");
  EXPECT_EQ(owner.ODB_SPR_C, "7");
}

TEST_F(OwnerStands, StandRowTextsAndChangeRows) {
  TMajPoPorostech row;
  row.ODD = 12;
  row.DIL = "A";
  row.SetPropValue("PSK", " 1a");
  EXPECT_EQ(row.PSK, "1a");
  EXPECT_EQ(row.GetPropValue("ODD_DIL_POR"), "12A1a");
  // Here the division is padded to four digits and the stand and group are left out, unlike in
  // ODD_DIL_POR.
  EXPECT_EQ(row.GetPropValue("ODD_DIL_PORtr"), "0012A");
  // A JP of 3 is appended to the end of the composed name.
  row.JP = 3;
  EXPECT_EQ(row.GetODD_DIL_POR(), "12A1a3");

  TTransforDleMajitele change;
  change.ODD = 7;
  change.DIL = "B";
  change.POR = "2";
  change.MAJ_DRUH = 1;
  change.MAJ_KOD = "55";
  // The division appears as 10000 + 7, so the text has a fixed width there; celeOzn below uses the
  // plain 7.
  EXPECT_EQ(change.GetPropValue("OddDilPor"), "10007B2");
  // The value is recognised whatever its case and reads back in its own spelling.
  change.SetPropValue("Zmena_nazev", "BYLNOVEZAVEDEN");
  EXPECT_EQ(change.GetPropValue("Zmena_nazev"), "bylNoveZaveden");
  EXPECT_EQ(change.GetPropValue("celeOzn"), "MAJDR:1MAJKOD:55 por:\"7B2\" Zmena: bylNoveZaveden");
}

TEST_F(OwnerStands, StandNamesParseWithTheirChecks) {
  // A good name has the division's digits, a capital compartment letter and then either a
  // lower-case stand letter or a group beginning with a digit. Each bad case breaks one of these
  // parts. The messages are compared exactly, with their double and trailing spaces.
  struct Case {
    const char* name;
    const char* error;  // empty: good
  } cases[] = {
      {"12A1", ""},
      {"12A3b", ""},
      {"12Ab", ""},
      {"A1", "Jmeno porostu nebo porostni skupiny \"A1\" musí obsahovat císlo oddělení."},
      {"12", "Jmeno porostu nebo porostni skupiny \"12\" musí obsahovat označení dílce."},
      {"12a1", "Jmeno porostu nebo porostni skupiny \"12a1\" musí být označení dílce velkým písmenem."},
      {"12A", "V \"12A\" musí být jméno porostu nebo porostni skupiny."},
      {"12Ab1", "V \"12Ab1\" je jméno porostu \"b\" a zaroveň jméno por.skupiny \"\" Může být uvedeno buď jedno nebo druhé."},
      {"12A123", "V \"12A123\" je jméno porostní skupiny  \"123\" uvedeno chybně. "},
  };
  for (const Case& c : cases) {
    std::string odd, dil, por, psk, error;
    ParseStandName(c.name, odd, dil, por, psk, error);
    EXPECT_EQ(error, c.error) << c.name;
  }
  std::string odd, dil, por, psk, error;
  ParseStandName("12A3b", odd, dil, por, psk, error);
  // Spaces are removed from the group before comparing, because the parser may return it padded.
  EXPECT_EQ(odd + "|" + dil + "|" + por + "|" + RemoveSpaces(psk), "12|A||3b");
  // The variables still hold the results of 12A3b, so the empty group at the end shows that the
  // parser resets its outputs.
  ParseStandName("12Ab", odd, dil, por, psk, error);
  EXPECT_EQ(odd + "|" + dil + "|" + por + "|" + psk, "12|A|b|");
}

TEST_F(OwnerStands, LookupsOfOwnersAndStands) {
  TmajetkyMN owners;
  EXPECT_EQ(owners.FindMajetek("1", "5"), nullptr);
  Tmajetky* a = AddOwner(owners, " 1", "5 ");
  Tmajetky* b = AddOwner(owners, "1", "5");
  AddOwner(owners, "1", "6");
  EXPECT_EQ(owners.FindMajetek("1 ", " 5"), b);  // trimmed, the later wins
  AddStand(a->GetMajPoPorostech(), 3, "A", "", "1");
  TMajPoPorostech* bRow = AddStand(b->GetMajPoPorostech(), 3, "A", "", " 1");
  Tmajetky* found = nullptr;
  // Both owners hold stand 3A1; the row and the owner returned must belong together, here to the
  // later owner.
  EXPECT_EQ(FindOwnerStandRow(&owners, 3, "A", "", "1", found), bRow);
  EXPECT_EQ(found, b);
  // A miss also resets the owner, so the one found before cannot be taken for a result.
  EXPECT_EQ(FindOwnerStandRow(&owners, 4, "A", "", "1", found), nullptr);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(TMajPoPorostechMN::FindStandRow(3, "A", "", "1", nullptr), nullptr);

  bRow->MAJ_DRUH = 1;
  bRow->MAJ_KOD = "5";
  bRow->JP = 2;
  bRow->KU_KOD = 700;
  TMajPoPorostechMN* list = b->GetMajPoPorostech();
  // A -1 for the last two arguments leaves JP and KU_KOD out of the comparison; other values must
  // match, so JP 1 does not find the row with JP 2.
  EXPECT_EQ(list->FindByKeys(1, "5", 3, "A", "", -1, -1), bRow);
  EXPECT_EQ(list->FindByKeys(1, "5", 3, "A", "", 2, 700), bRow);
  EXPECT_EQ(list->FindByKeys(1, "5", 3, "A", "", 1, -1), nullptr);
}

TEST_F(OwnerStands, ManagerListsMoveStandsAndRefuseDeletion) {
  TmajetkyMN owners;
  Tmajetky* owner = AddOwner(owners, "1", "5", "10");
  owner->OLH1_C = "11";
  owner->OLH2_C = "12";
  TMajPoPorostechMN* own = owner->GetMajPoPorostech();
  TMajPoPorostech* stand = AddStand(own, 12, "A", "", "1");
  AddStand(own, 12, "B", "", "2");

  std::string olh;
  // A stand that is in none of the manager lists belongs to the main manager in ODB_SPR_C, here
  // 10.
  owners.OLHOfStand("1", "5", 12, "A", "", "1", olh);
  EXPECT_EQ(olh, "10");

  owner->SetPropValue("NamePorostuOLH1", "12A1 12B2");
  EXPECT_TRUE(responder.Shown.empty());
  EXPECT_EQ(owner->GetPropValue("NamePorostuOLH1"), " 12A1 12B2");
  owners.OLHOfStand("1", "5", 12, "A", "", "1", olh);
  EXPECT_EQ(olh, "11");

  // Naming a stand in another list takes it out of the one it was in. The own list still counts
  // two rows afterwards, as ownership does not change.
  owner->SetPropValue("NamePorostuOLH2", "12A1");
  EXPECT_EQ(owner->GetPropValue("NamePorostuOLH1"), " 12B2");
  EXPECT_EQ(owner->GetPropValue("NamePorostuOLH2"), " 12A1");
  EXPECT_EQ(owner->OLHList(2)->Prvky()[0], stand);  // the same row object
  owners.OLHOfStand("1", "5", 12, "A", "", "1", olh);
  EXPECT_EQ(olh, "12");
  EXPECT_EQ(own->GetPocetPrvku(), 2);

  // Deleting a name is refused; a bad name changes nothing; a foreign stand is reported.
  owner->SetPropValue("NamePorostuOLH2", "");
  ASSERT_EQ(responder.Shown.size(), 1u);
  EXPECT_EQ(responder.Shown[0],
            "V porostech OLH nelze mazat, pokud chcete ubrat porost, zapište jej k novému OLH. Oddělujte mezerou.");
  EXPECT_EQ(owner->GetPropValue("NamePorostuOLH2"), " 12A1");
  responder.Shown.clear();
  // One name that cannot be parsed stops the whole write: the valid 12B2 is not moved either, and
  // list 3 is not even created.
  owner->SetPropValue("NamePorostuOLH3", "12B2 12a1");
  ASSERT_EQ(responder.Shown.size(), 1u);
  EXPECT_EQ(responder.Shown[0].rfind("Chyba při vkládání porostu u OLH3:\"", 0), 0u) << responder.Shown[0];
  EXPECT_EQ(owner->OLHList(3), nullptr);
  responder.Shown.clear();
  // 99Z1 is well formed but not among the owner's stands, so it is only reported and skipped,
  // while 12B2 moves from list 1 to list 3.
  owner->SetPropValue("NamePorostuOLH3", "12B2 99Z1");
  ASSERT_EQ(responder.Shown.size(), 1u);
  EXPECT_EQ(responder.Shown[0], " Porost \"99Z1\" nepatří majiteli.");
  EXPECT_EQ(owner->GetPropValue("NamePorostuOLH3"), " 12B2");
  // A list that has lost its last stand reads as a single space, not as an empty text.
  EXPECT_EQ(owner->GetPropValue("NamePorostuOLH1"), " ");
}

TEST_F(OwnerStands, TooManyStandsAndMergedOwners) {
  Tmajetky owner;
  // The names are listed for up to 100 stands; 101 give the message instead, and removing one row
  // brings the list back.
  for (int i = 1; i <= 101; ++i) AddStand(owner.GetMajPoPorostech(), i, "A", "", "1");
  EXPECT_EQ(owner.GetPropValue("NamePorostu"), "příliš mnoho");
  owner.GetMajPoPorostech()->FreeElement(owner.GetMajPoPorostech()->Prvky().back());
  EXPECT_EQ(owner.GetPropValue("NamePorostu").substr(0, 10), " 1A1 2A1 3");

  TmajetkyMN owners;
  AddOwner(owners, "1", "5", "7");
  auto* same = new Tmajetky();
  same->MAJ_DRUH_C = "1";
  same->MAJ_KOD_C = "5";
  same->ODB_SPR_C = "8";
  // An owner with the same keys adds no row. Two different managers, 7 and 8, become the text for
  // several managers, whereas an empty manager takes over the other's. The argument is deleted by
  // the test where the keys were already present.
  owners.MergeOwner(same);
  delete same;
  EXPECT_EQ(owners.GetPocetPrvku(), 1);
  EXPECT_EQ(owners.FindMajetek("1", "5")->ODB_SPR_C, "Více OLH");
  auto* withoutManager = AddOwner(owners, "2", "9", "");
  auto* second = new Tmajetky();
  second->MAJ_DRUH_C = "2";
  second->MAJ_KOD_C = "9";
  second->ODB_SPR_C = "3";
  owners.MergeOwner(second);
  delete second;
  EXPECT_EQ(withoutManager->ODB_SPR_C, "3");
  auto* fresh = new Tmajetky();
  fresh->MAJ_KOD_C = "77";
  // New keys add a row, so the count rises to 3; the test does not delete this object.
  owners.MergeOwner(fresh);
  EXPECT_EQ(owners.GetPocetPrvku(), 3);
}

TEST_F(OwnerStands, CadastralLookups) {
  rtl::test::TempDir dir;
  using codelists::test::F;
  using codelists::test::I;
  const std::string path = dir.File("KATUZ.DB");
  codelists::test::CreateTable(path, {F("KATUZ", db::FieldType::Long), F("N_KATUZ", db::FieldType::Long),
                                      F("IDENTCIS", db::FieldType::Long)},
                               1, {{I(100), I(5), I(1)}, {I(200), I(3), I(2)}});
  db::TTable table;
  table.SetTableName(path);
  // The index is declared before the table is opened; the search by N_KATUZ further down selects
  // it.
  table.AddIndex("N_KATUZ", "N_KATUZ");
  table.Open();
  int32_t ident = 0, orp = -1;
  bool found = false;
  FindCadastralArea(200, table, nullptr, ident, orp, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(ident, 2);
  // Without a second table the -1 set before is replaced by 0.
  EXPECT_EQ(orp, 0);
  // 150 lies between the keys 100 and 200. The search stops at the next row and still fills in its
  // number, so callers have to look at the found flag.
  FindCadastralArea(150, table, nullptr, ident, orp, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(ident, 2);  // the next row's
  // The table is closed before the index is switched, and reopened so that searches go by N_KATUZ.
  table.Close();
  table.SetIndexFieldNames("N_KATUZ");
  table.Open();
  EXPECT_EQ(KatuzOfNKatuz(5, table), 100);
  // Here only an exact match counts: 4 does not fall through to the row with 5.
  EXPECT_EQ(KatuzOfNKatuz(4, table), -1);
  table.Close();
}

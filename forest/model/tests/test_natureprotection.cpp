/*
 * Checks the nature-protection codes of area elements: how they are written and read as texts,
 * named from code lists, tested in selections, printed in the stand book and filled from tables.
 * The fixture has two groups, a and b, in one stand, so that tests can compare what belongs to one
 * group with what the stand shares. Codes can enter one by one, through the combined text
 * OCHR_PRIR or from tables, and that text is the usual way to see them together. Filling depends
 * on ModelSwitches, which choose the source table and remember a "yes to all", and on whether a
 * TCodeListsUnchanged object is alive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CiselNerionDouble.h"
#include "CodeListDouble.h"
#include "PlanTestSupport.h"
#include "StandTableDouble.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/StandTables.h"
#include "rtl/TestSupport.h"

// A row of the unit's list of contractually protected areas.
class TTestSchuRow : public TObecnyLesniPrvek {
  SX_CLASS(TTestSchuRow)
 public:
  std::string SCHU_KOD, SCHU_NAZEV;
};
// The fields are registered by name, so that code which does not know this class can still read
// them as properties. The description is a function-local static, built once on the first call.
inline const TClassInfo& TTestSchuRow::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TTestSchuRow>("TTestSchuRow", &TObecnyLesniPrvek::StaticClass(), "Tests")
          .field("SCHU_KOD", &TTestSchuRow::SCHU_KOD)
          .field("SCHU_NAZEV", &TTestSchuRow::SCHU_NAZEV);
  return info;
}
class TTestSchuRowMN : public TLesniMnozina {
  SX_CLASS(TTestSchuRowMN)
 public:
  TTestSchuRowMN() {
    // SetNovyPrvek makes elements of this class, which the static_cast in the names test relies
    // on.
    SetElementClass(TTestSchuRow::StaticClass());
    PredponaName = "SCHU";
  }
};
inline const TClassInfo& TTestSchuRowMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TTestSchuRowMN>("TTestSchuRowMN", &TLesniMnozina::StaticClass(), "Tests");
  return info;
}

namespace {

struct NatureProtection : PlanTreeTest {
  TPorostniSkupina* a = nullptr;
  TPorostniSkupina* b = nullptr;

  void SetUp() override {
    PlanTreeTest::SetUp();
    a = Group("1");
    b = Group("2");
    lhc->SetNextElement(new tciselnik);
    lists.AddKodPopis("tb_CHKO", {{"3", "Beskydy"}, {"4", "Jeseníky"}});
    lists.AddKodPopis("tb_NP", {{"1", "Šumava"}});
    lists.AddKodPopis("tb_PO", {{"12", "Labské pískovce"}});
    lists.AddKodPopis("tb_PP", {{"8", "Skalka"}});
    // EVL and NPP use the same codes 12 and 34 with different names, so a lookup in the wrong list
    // shows up in the text.
    lists.AddKodPopis("tb_EVL", {{"12", "Údolí"}, {"34", "Hřbet"}});
    lists.AddKodPopis("tb_NPP", {{"12", "Jeskyně"}, {"34", "Prameny"}});
    // An empty list makes every NPR code an unknown one, which the error test uses.
    lists.AddKodPopis("tb_NPR", {});
    lists.AddKodPopis("tb_ZONA", {{"1", "první"}, {"2", "druhá"}});
  }

  TPorostniSkupina* Group(const std::string& name) {
    auto* g = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), name);
    g->PSK = name;
    return g;
  }
  // A row starts with the four key values of ElementTableKeys, followed by the values of the
  // columns in their order. An empty key value widens the row: without a group it holds for the
  // whole stand, and without a stand too for the whole compartment.
  void AddProtectionTable(const char* name, const std::vector<std::string>& columns,
                          const std::vector<std::vector<std::string>>& rows) {
    lists.AdoptTable(name, MakeStandTable(ElementTableKeys(), columns, rows));
  }
};

TEST_F(NatureProtection, CodeListsAndTheirTexts) {
  // An empty list reads as "0" in the XML form and as "" in the plain one, and writing "0" in the
  // XML form empties the list again.
  EXPECT_EQ(a->GetPropValue("EVL_KOD_XML"), "0");
  EXPECT_EQ(a->GetPropValue("EVL_KOD"), "");
  a->SetPropValue("EVL_KOD", "12$34");
  // The same codes are joined by "$" in one form and by "/" in the other.
  EXPECT_EQ(a->GetPropValue("EVL_KODLom"), "12/34");
  EXPECT_EQ(a->GetPropValue("EVL_KOD_XML"), "12$34");
  // The same numbers with blanks keep the list as it is.
  TElement* first = a->GetEVL_KODmn()->Prvky().front();
  a->SetPropValue("EVL_KODLom", " 12 / 34");
  EXPECT_EQ(a->GetEVL_KODmn()->Prvky().front(), first);
  a->SetPropValue("EVL_KOD_XML", "0");
  EXPECT_EQ(a->GetPropValue("EVL_KODLom"), "");
  EXPECT_EQ(a->GetPropValue("EVL_NazevMN_HEL"), "");

  a->SetPropValue("NPP_KOD_XML", "34$12");
  EXPECT_EQ(a->GetPropValue("NPP_KODLom"), "34/12");
  // Names come in the order in which the codes were entered, 34 before 12, not sorted.
  EXPECT_EQ(a->GetPropValue("NPP_NazevMN_HEL"), "Prameny@$&Jeskyně");
  a->SetPropValue("NPR_KODLom", "5");
  EXPECT_EQ(a->GetPropValue("NPR_KOD_XML"), "5");
  // Reading stops at the first character that is not a digit, so " 7x" gives 7.
  a->SetPropValue("SCHU_KOD_XML", " 7x");
  EXPECT_EQ(a->SCHU_KOD, 7);
  EXPECT_EQ(a->GetPropValue("SCHU_KOD_XML"), "7");

  // Reading does not create the lists.
  EXPECT_EQ(b->GetPropValue("NPR_KOD"), "");
  EXPECT_EQ(b->FindByName("NPR_KODmn"), nullptr);
}

TEST_F(NatureProtection, CombinedText) {
  a->PO_KOD = 12;
  a->CHKO_KOD = 3;
  a->CHKO_Z_KOD = 2;
  // Kinds without a code are left out, the order of kinds is fixed, and each entry ends with "; ",
  // the last one too.
  EXPECT_EQ(a->GetPropValue("OCHR_PRIR"), "PO:12; CHKO:3; CHKO-Z:2; ");

  const std::string all = "EVL:12/34; PO:1; CHKO:2; CHKO-Z:3; NP:4; NP-Z:5; NPP:6/7; NPR:8; PP:9; PR:10; SCHU:11; ";
  a->SetPropValue("OCHR_PRIR", all);
  EXPECT_EQ(a->GetPropValue("OCHR_PRIR"), all);
  EXPECT_EQ(a->GetPropValue("OCHR_PRIR_telvava"), "EVL PO NPP NPR PP PR SCHU ");
  // Lines are counted per code: two for EVL, one each for PO, CHKO, NP and the two zones, two for
  // NPP, one for NPR and one each for PP, PR and SCHU.
  EXPECT_EQ(a->GetOCHR_PRIR_pocet_RadkuProTisk(), 2 + 5 + 2 + 1 + 3);

  // Every kind is written: NP and PR are not found inside NPP and NPR.
  a->SetPropValue("OCHR_PRIR", "NPR:5; ");
  EXPECT_EQ(a->GetPropValue("OCHR_PRIR"), "NPR:5; ");
  EXPECT_EQ(a->NP_KOD, 0);
  EXPECT_EQ(a->PR_KOD, 0);
  EXPECT_EQ(a->GetPropValue("EVL_KOD"), "");
  a->SetPropValue("OCHR_PRIR", "nesmysl");
  EXPECT_EQ(a->GetPropValue("OCHR_PRIR"), "");
}

TEST_F(NatureProtection, NamesHelpViewsAndErrors) {
  a->CHKO_KOD = 3;
  a->SetEVL_KOD("12");
  // A zone that is not set prints as "0.zóna". In the HEL properties a zero code gives an empty
  // text instead.
  EXPECT_EQ(a->GetOCHR_PRIR_Nazvy(), "Evropsky významná lokalita: Údolí@$&Chráněná krajinná oblast: Beskydy  0.zóna @$&");
  a->NP_KOD = 1;
  a->NP_Z_KOD = 2;
  EXPECT_EQ(a->GetPropValue("NP_Z_Nazev"), "druhá");
  EXPECT_EQ(a->GetPropValue("NP_Z_KOD_HEL"), "2");
  EXPECT_EQ(a->GetPropValue("CHKO_Z_KOD_HEL"), "");
  EXPECT_EQ(a->GetPropValue("PO_Nazev_HEL"), "");
  EXPECT_EQ(a->GetPropValue("CHKO_Nazev_HEL"), "Beskydy");
  EXPECT_EQ(a->EvlName(0), "Údolí");
  // An index past the last code gives an empty name rather than a failure.
  EXPECT_EQ(a->EvlName(1), "");
  EXPECT_EQ(a->GetPropValue("ChybaVOchrPrir"), "");

  // The contractually protected areas come from the unit's list.
  a->SCHU_KOD = 7;
  // The star stands in for the name as long as no list of these areas can be reached.
  EXPECT_EQ(a->GetPropValue("SCHU_Nazev"), "*");
  auto* container = new TOwnerEntity;
  container->SetName("CiselNerion");
  lhc->SetNextElement(container);
  TTestSchuRowMN areas;
  areas.SetNovyPrvek("7");
  static_cast<TTestSchuRow*>(areas.GetAktualniPrvek())->SCHU_KOD = "7";
  static_cast<TTestSchuRow*>(areas.GetAktualniPrvek())->SCHU_NAZEV = "Louky pod Hájem";
  lists.members_[TCiselNerionMember::CisSCHU] = &areas;
  EXPECT_EQ(a->GetPropValue("SCHU_Nazev"), "Louky pod Hájem");
  EXPECT_EQ(a->GetPropValue("SCHU_Nazev_HEL"), "Louky pod Hájem");
  // The entry points to the local object areas and has to go before that object does.
  lists.members_.clear();

  a->SCHU_KOD = 0;
  // PO 5 is not in its list and the NPR list is empty, so both are reported. EVL 12, CHKO 3 and NP
  // 1 are known and stay out of the message.
  a->PO_KOD = 5;
  a->SetNPR_KOD("9");
  EXPECT_EQ(a->GetPropValue("ChybaVOchrPrir"), "  PO=5 ,kod není v poradku.  NPR=9 ,kod není v poradku.");
}

TEST_F(NatureProtection, SelectionTests) {
  a->SetEVL_KOD("12");
  a->SetNPP_KOD("12$34");
  a->CHKO_KOD = 3;
  a->CHKO_Z_KOD = 2;
  struct Case {
    // The kind is matched without regard to case or blanks, and "*" asks for any code at all. A
    // code must match whole: "1" does not find 12. An unknown kind passes with an empty code, as
    // no condition, but not with "*".
    const char *kind, *code;
    bool expected;
  } cases[] = {{"evl ", "*", true}, {"NPP", "12", true}, {"NPP", "1", false}, {"NPR", "*", false},
               {"PO", "*", false},  {"CHKO", "3", true}, {"XYZ", "", true},   {"XYZ", "*", false}};
  for (const Case& c : cases) EXPECT_EQ(a->HasProtection(c.kind, c.code), c.expected) << c.kind << c.code;
  EXPECT_TRUE(a->ZoneMatches("CHKO", "*"));
  EXPECT_TRUE(a->ZoneMatches("CHKO", ""));
  EXPECT_TRUE(a->ZoneMatches("CHKO", "2"));
  EXPECT_FALSE(a->ZoneMatches("CHKO", "1"));
  // A kind without a zone reads as zone 0, so PO matches "0"; the unset NP zone does not match
  // "2".
  EXPECT_TRUE(a->ZoneMatches("PO", "0"));
  EXPECT_FALSE(a->ZoneMatches("NP", "2"));
}

TEST_F(NatureProtection, NaturaClearingAndZeroCodes) {
  // Any one of three things is enough: a PO code, an EVL code or status 56 on the stand. They are
  // tried one at a time, with the previous one cleared first.
  EXPECT_FALSE(b->JeNatura());
  b->PO_KOD = 1;
  EXPECT_TRUE(b->JeNatura());
  b->PO_KOD = 0;
  b->SetEVL_KOD("3");
  EXPECT_TRUE(b->JeNatura());
  b->SetEVL_KOD("");
  por->SetZVL_STATUT("56");
  EXPECT_TRUE(b->JeNatura());
  EXPECT_TRUE(por->HasZVL_STATUT(" 56"));
  EXPECT_FALSE(por->HasZVL_STATUT("55"));

  // A 0 among the codes is an empty place. Clearing removes it and keeps the real code 12; a list
  // that held nothing else ends up empty.
  a->GetEVL_KODmn()->PridejCislo("0");
  a->GetEVL_KODmn()->PridejCislo("12");
  a->GetNPP_KODmn()->PridejCislo("0");
  por->VynulujNuloveKody_DoPorostu();
  EXPECT_EQ(a->GetEVL_KODLom(), "12");
  EXPECT_EQ(a->GetNPP_KODLom(), "");
  // Clearing must not create a list in a group that never had one.
  EXPECT_EQ(b->FindByName("NPP_KODmn"), nullptr);

  // The division frees them in every compartment's stands.
  TDilec* second = Add<TDilec>(odd->GetDilecMN(), "2");
  TPorost* other = Add<TPorost>(second->GetPorostMN(), "b");
  TPorostniSkupina* c = Add<TPorostniSkupina>(other->GetPorostniSkupinaMN(), "1");
  c->GetNPR_KODmn()->PridejCislo("0");
  c->GetNPR_KODmn()->PridejCislo("7");
  a->GetEVL_KODmn()->PridejCislo("0");
  odd->SmazNulovaCislaOchrany();
  EXPECT_EQ(c->GetNPR_KODLom(), "7");
  EXPECT_EQ(a->GetEVL_KODLom(), "12");

  a->SetOCHR_PRIR("EVL:12; PO:1; CHKO:2; CHKO-Z:3; NP:4; NP-Z:5; NPP:6; NPR:8; PP:9; PR:10; SCHU:11; ");
  a->VymazOchrPrir();
  EXPECT_EQ(a->GetOCHR_PRIR(), "");
}

TEST_F(NatureProtection, BookPrintsSharedKindsOnceForTheStand) {
  for (TPorostniSkupina* g : {a, b}) {
    g->CHKO_KOD = 3;
    g->CHKO_Z_KOD = 2;
  }
  // Both groups have the same area and zone, so the stand prints the text and the groups print
  // nothing. Printing it in both places would double the line in the book.
  EXPECT_EQ(ChkoTextOf(por), "Chráněná krajinná oblast: Beskydy  2.zóna @$&");
  EXPECT_EQ(a->ChkoText(), "");
  EXPECT_EQ(b->ChkoText(), "");
  EXPECT_EQ(ProtectionLineCountOf(por), 1);
  EXPECT_EQ(a->ProtectionLineCount(), 0);

  // A different zone is enough to end the sharing: the stand's text is empty and each group prints
  // its own.
  b->CHKO_Z_KOD = 1;
  EXPECT_EQ(ChkoTextOf(por), "");
  EXPECT_EQ(a->ChkoText(), "Chráněná krajinná oblast: Beskydy  2.zóna @$&");
  EXPECT_EQ(b->ChkoText(), "Chráněná krajinná oblast: Beskydy  1.zóna @$&");

  // A CHKO without zone has no line end; lists print a line per code.
  for (TPorostniSkupina* g : {a, b}) g->CHKO_Z_KOD = 0;
  EXPECT_EQ(ChkoTextOf(por), "Chráněná krajinná oblast: Beskydy  ");
  a->SetNPP_KOD("12$34");
  a->PP_KOD = 8;
  b->PP_KOD = 8;
  a->PO_KOD = 12;
  EXPECT_EQ(a->SmallReservesText(), "Národní přírodní památka: Jeskyně@$&Národní přírodní památka: Prameny@$&");
  // PP 8 is common to both groups and moves up to the stand, while the NPP codes belong to a alone
  // and stay in its text.
  EXPECT_EQ(SmallReservesTextOf(por), "Přírodní památka: Skalka@$&");
  EXPECT_EQ(a->NaturaText(), "Ptačí oblast: Labské pískovce@$&");
  EXPECT_EQ(NaturaTextOf(por), "");
  EXPECT_EQ(a->ProtectionLineCount(), 2);

  TPorost empty;
  EXPECT_EQ(ChkoTextOf(&empty), "");
  EXPECT_EQ(ProtectionLineCountOf(&empty), 0);
  EXPECT_EQ(FirstAreaElementOf(por), a);
}

TEST_F(NatureProtection, FillsCodesFromSeparateTables) {
  // The four rows of tables show how far a row reaches. PO names group 1, CHKO leaves the group
  // empty and holds for the stand, EVL leaves the stand empty too, and NPP names group 2.
  AddProtectionTable("Tb_PorPO", {"PO_KOD", "TEXT"}, {{"12", "1", "a", "1", "12", ""}});
  AddProtectionTable("Tb_PorCHKO", {"CHKO_KOD", "CHKO_Z_KOD", "TEXT"}, {{"12", "1", "a", "", "4", "2", ""}});
  AddProtectionTable("Tb_PorEVL", {"EVL_KOD", "TEXT"}, {{"12", "1", "", "", "12", ""}, {"12", "1", "", "", "34", ""}});
  // The slash after a code in the table is dropped; two rows with the same key give the list
  // 12/34.
  AddProtectionTable("Tb_PorNPP", {"NPP_KOD", "TEXT"}, {{"12", "1", "a", "2", "12/", ""}, {"12", "1", "a", "2", "34/", ""}});
  // The PR table exists but has no row for b, so its old code 5 is cleared. A table that is
  // missing altogether would leave the code.
  b->PR_KOD = 5;
  AddProtectionTable("Tb_PorPR", {"PR_KOD", "TEXT"}, {});

  por->DoplnOchrPrirDleKategPor_DoPorostu();
  EXPECT_EQ(a->GetOCHR_PRIR(), "EVL:12/34; PO:12; CHKO:4; CHKO-Z:2; ");
  EXPECT_EQ(b->GetOCHR_PRIR(), "EVL:12/34; CHKO:4; CHKO-Z:2; NPP:12/34; ");
  EXPECT_TRUE(a->BylEditovan);
  EXPECT_TRUE(b->BylEditovan);
  // Unchanged codes leave the element as it was.
  a->BylEditovan = false;
  a->DoplnOchrPrirDleKategPor(true);
  EXPECT_FALSE(a->BylEditovan);
}

// In a pass that keeps the tables found, every element of the stand reads
// them as outside one; a missing table, or one without the zone column,
// leaves its kind.
TEST_F(NatureProtection, FillsCodesFromSeparateTablesKeptForAPass) {
  AddProtectionTable("Tb_PorPO", {"PO_KOD", "TEXT"}, {{"12", "1", "a", "1", "12", ""}});
  AddProtectionTable("Tb_PorNP", {"NP_KOD", "TEXT"}, {{"12", "1", "a", "", "9", ""}});
  AddProtectionTable("Tb_PorEVL", {"EVL_KOD", "TEXT"}, {{"12", "1", "", "", "12", ""}, {"12", "1", "", "", "34", ""}});
  AddProtectionTable("Tb_PorNPP", {"NPP_KOD", "TEXT"}, {{"12", "1", "a", "2", "12/", ""}, {"12", "1", "a", "2", "34/", ""}});
  a->NP_KOD = 3;
  b->SCHU_KOD = 6;
  {
    // The pass lasts as long as this object. The fill runs twice inside it, so that the second run
    // works on tables already found by the first.
    TCodeListsUnchanged pass;
    por->DoplnOchrPrirDleKategPor_DoPorostu();
    por->DoplnOchrPrirDleKategPor_DoPorostu();
  }
  EXPECT_EQ(a->GetOCHR_PRIR(), "EVL:12/34; PO:12; NP:3; ");
  EXPECT_EQ(b->GetOCHR_PRIR(), "EVL:12/34; NPP:12/34; SCHU:6; ");  // no SCHU table
  EXPECT_TRUE(a->BylEditovan);
  EXPECT_TRUE(b->BylEditovan);
}

// In a pass, a table without rows for the element's division stands on its
// first row without a range after every fill, as outside one, however it was
// moved between them.
TEST_F(NatureProtection, FillInAPassLeavesATableWithoutTheDivisionOnItsFirstRow) {
  // The rows belong to division 13 and the elements to 12, so no row applies. The reference po
  // lets the test see where the fill leaves the table.
  db::TMemTable& po = lists.AdoptTable(
      "Tb_PorPO", MakeStandTable(ElementTableKeys(), {"PO_KOD", "TEXT"},
                                 {{"13", "1", "a", "1", "12", ""}, {"13", "1", "a", "2", "14", ""}}));
  // Codes other than 0 are set first, so that the 0 afterwards proves the table was consulted.
  a->PO_KOD = 5;
  b->PO_KOD = 6;
  TCodeListsUnchanged pass;
  a->DoplnOchrPrirDleKategPor(false);
  EXPECT_EQ(a->PO_KOD, 0);
  EXPECT_TRUE(po.Bof());
  po.Last();
  b->DoplnOchrPrirDleKategPor(false);
  EXPECT_EQ(b->PO_KOD, 0);
  EXPECT_TRUE(po.Bof());
  EXPECT_EQ(po.FieldByName("PO_KOD").AsString(), "12");
  // The range hides one of the two rows. Seeing both again after the fill shows that the range was
  // lifted, not merely that the position moved.
  po.SetRange({db::Value::Int(13), db::Value::Text("1"), db::Value::Text("a"), db::Value::Text("2")},
              {db::Value::Int(13), db::Value::Text("1"), db::Value::Text("a"), db::Value::Text("2")});
  a->DoplnOchrPrirDleKategPor(false);
  EXPECT_EQ(po.RecordCount(), 2);
  EXPECT_EQ(po.FieldByName("PO_KOD").AsString(), "12");
}

TEST_F(NatureProtection, DerivesCodesFromStandCategoryTableWithQuestion) {
  // With this switch off the codes come from the one category table instead of a table per kind.
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;
  lists.AdoptTable("Tb_PorKtg1", MakeStandTable(Ktg1TableKeys(), {"PskBzlJp", "SpecOchr", "ochrPrir", "ZONA", "Org_Uroven2", "Poznamka"},
                                                {{"12", "1", "a", "", "4", "", "2", "6", ""},
                                                 {"12", "1", "a", "", "12", "EVL", "", "", ""},
                                                 {"12", "1", "a", "", "", "PO", "", "", ""}}));
  // A new element takes the codes without a question.
  a->DoplnOchrPrirDleKategPor(true);
  // Level 6 makes the first row a CHKO with code 4 and zone 2, and the second row names EVL
  // itself. The third has a kind but no code in SpecOchr, so it adds no PO.
  EXPECT_EQ(a->GetOCHR_PRIR(), "EVL:12; CHKO:4; CHKO-Z:2; ");
  EXPECT_TRUE(a->BylEditovan);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());

  // "Ne" writes the old text back.
  b->SetOCHR_PRIR("PO:1; ");
  // A question comes up because b already has a text and the computed one differs from it.
  rtl::test::Responder().Expect(rtl::mrNo, "Vypočtená hodnota ochrany přírody je jiná");
  b->DoplnOchrPrirDleKategPor(true);
  EXPECT_EQ(b->GetOCHR_PRIR(), "PO:1; ");
  ASSERT_EQ(rtl::test::Responder().Requests.size(), 1u);
  const rtl::DialogRequest& r = rtl::test::Responder().Requests[0];
  EXPECT_EQ(r.Caption, "Dotaz na změnu .");
  EXPECT_EQ(r.Lines[1], "Původní hodnota  :PO:1; ");
  EXPECT_EQ(r.Lines[2], "Vypočtená hodnota:EVL:12; CHKO:4; CHKO-Z:2; ");
  EXPECT_EQ(r.Buttons, (std::vector<int>{rtl::mrYes, rtl::mrNo, rtl::mrYesToAll}));
  EXPECT_EQ(r.DefaultResult, rtl::mrYes);

  // Without asking the computed text stays.
  b->DoplnOchrPrirDleKategPor(false);
  EXPECT_EQ(b->GetOCHR_PRIR(), "EVL:12; CHKO:4; CHKO-Z:2; ");

  // "Ano všem" keeps this one and every later one without asking.
  b->SetOCHR_PRIR("PO:1; ");
  a->SetOCHR_PRIR("PO:2; ");
  // One answer serves both elements: it is kept in OchrPrirAnoVsem, and the second fill goes
  // through without a dialog.
  rtl::test::Responder().Expect(rtl::mrYesToAll);
  b->DoplnOchrPrirDleKategPor(true);
  a->DoplnOchrPrirDleKategPor(true);
  EXPECT_EQ(b->GetOCHR_PRIR(), "EVL:12; CHKO:4; CHKO-Z:2; ");
  EXPECT_EQ(a->GetOCHR_PRIR(), "EVL:12; CHKO:4; CHKO-Z:2; ");
  EXPECT_TRUE(ModelSwitches().OchrPrirAnoVsem);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(NatureProtection, OrganisationLevelNamesTheKind) {
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;
  struct Case {
    const char* level;
    const char* expected;
  } cases[] = {{"1", "NP:7; NP-Z:3; "}, {"5", "CHKO:7; CHKO-Z:3; "}, {"10", "NPR:7; "}, {"11", "PR:7; "},
               {"12", "NPP:7; "},       {"13", "PP:7; "},             {"55", "EVL:7; "}, {"56", "PO:7; "},
               {"57", "SCHU:7; "},      {"9", ""}};
  for (const Case& c : cases) {
    // The row gives no kind in ochrPrir, so the level has to supply it. Zone 3 is used for NP and
    // CHKO alone, level 9 stands for no kind here, and the blank in " 7" is ignored.
    lists.AdoptTable("Tb_PorKtg1", MakeStandTable(Ktg1TableKeys(), {"PskBzlJp", "SpecOchr", "ochrPrir", "ZONA", "Org_Uroven2"},
                                                  {{"12", "1", "a", "", " 7", "", "3", c.level}}));
    // Every fill starts from the codes of the previous case, so a single kind in the result also
    // shows that the old one was cleared.
    a->DoplnOchrPrirDleKategPor(false);
    EXPECT_EQ(a->GetOCHR_PRIR(), c.expected) << c.level;
  }
  // Without the column SpecOchr nothing is derived.
  lists.AdoptTable("Tb_PorKtg1", MakeStandTable(Ktg1TableKeys(), {"PskBzlJp", "ochrPrir"}, {{"12", "1", "a", "", "PO"}}));
  a->DoplnOchrPrirDleKategPor(false);
  EXPECT_EQ(a->GetOCHR_PRIR(), "");
}

}  // namespace

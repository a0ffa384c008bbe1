/*
 * Tests the rows that hang below a stand: categories, statuses, number lists, the area table,
 * species and planting rows, and imported texts. Values go in through named properties or fields
 * and come back through getters, joined texts or row names, so both ways of access are compared.
 * The Stand fixture adds a code-list object on request, because several lookups are checked
 * without it first. Rows extends it by one group with one storey, to which the species and
 * planting rows are attached. Expected messages are registered before the call that raises them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PlanTestSupport.h"
#include "CodeListDouble.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"

namespace {


// Joins one property of the elements in set order. The comma depends on the text so far, not on
// the position, so a leading empty value leaves no trace: "" and "5" give "5".
template <class E>
std::string Joined(TLesniMnozina* set, const std::string& prop) {
  std::string out;
  for (TElement* e : set->Prvky()) out += (out.empty() ? "" : ",") + e->GetPropValue(prop);
  return out;
}

// Works as Joined does, but on the element names, so it shows the name a row got from its code.
std::string Names(TLesniMnozina* set) {
  std::string out;
  for (TElement* e : set->Prvky()) out += (out.empty() ? "" : ",") + e->GetName();
  return out;
}

struct Stand : PlanTreeTest {
  tciselnik* ciselnik = nullptr;

  // Hangs the code list under lhc. Tests that call it late can check first what a lookup gives
  // without the object.
  void AddCiselnik() {
    ciselnik = new tciselnik;
    lhc->SetNextElement(ciselnik);
  }
  // The row joins the set before its code is written, so SetZVL_STATUT runs on a row that already
  // has a stand above it.
  TZvlSt* Status(const std::string& code) {
    auto* z = new TZvlSt;
    por->GetZvlStMN()->SetNextElement(z);
    z->SetZVL_STATUT(code);
    return z;
  }
};

TEST_F(Stand, CategoriesAreRebuiltFromJoinedTexts) {
  TKategorie1MN* set = por->GetKategorie1MN();
  EXPECT_EQ(set->GetKATEGORIEint(), 0);
  set->SetPropValue("NovaKategorieVcetnePrekryvu", "01/02a");
  EXPECT_EQ(Names(set), "KTG 01,KTG 02a");
  EXPECT_EQ(set->GetPropValue("KategorieVcetnePrekryvu"), "01/02a");
  EXPECT_EQ(set->GetPropValue("KategorieVcetnePrekryvuSMezerama"), "01 02a");
  set->SetPropValue("NovaKategorieVcetnePrekryvuSCarkama", "21b,03");
  EXPECT_EQ(Joined<TKategorie1>(set, "KATEGORIE"), "21b,03");
  // The number is that of the first row: 21b reads 212, with b as the digit 2, and 03 adds
  // nothing.
  EXPECT_EQ(set->GetPropValue("KATEGORIEint"), "212");
  // Joined without their blanks; an empty code leaves no separator.
  set->At(0)->KATEGORIE = " 2 1b";
  set->At(1)->KATEGORIE = "  ";
  EXPECT_EQ(set->GetKategorieVcetnePrekryvu(), set->JoinPropertyValues("KATEGORIE", "/"));
  EXPECT_EQ(set->GetKategorieVcetnePrekryvu(), "21b");
  set->At(1)->KATEGORIE = "03 ";
  EXPECT_EQ(set->GetKategorieVcetnePrekryvuSMezerama(), "21b 03");
  set->SetPropValue("NovaKategorieVcetnePrekryvuSCarkama", "21b,03");
  por->KAT_SPEC = 4;
  // Fetched only after the set was rewritten, because a rebuild may replace the row objects.
  TKategorie1* first = set->At(0);
  // The value was written to the stand; the row reads it from there.
  EXPECT_EQ(first->GetPropValue("KAT_SPEC"), "4");
  EXPECT_EQ(first->GetPropValue("CeleOznaceni"), "121a Ktg: 21b");
  // A row outside any stand has an empty stand part, hence the leading blank, and reads 0 for the
  // stand's value.
  TKategorie1 alone;
  alone.KATEGORIE = "10";
  EXPECT_EQ(alone.GetCeleOznaceni(), " Ktg: 10");
  EXPECT_EQ(alone.GetKAT_SPEC(), 0);
}

TEST_F(Stand, SpecialStatusesKeepOrderAndExportEachOnce) {
  TZvlStMN* set = por->GetZvlStMN();
  Status("5");
  // This property adds to the rows instead of replacing them: the 5 stays, and 29 comes before it.
  set->SetPropValue("ZvlStVcetnePrekryvuBezMazani", "29");
  EXPECT_EQ(Joined<TZvlSt>(set, "ZVL_STATUT"), "29,5");
  EXPECT_EQ(set->GetPropValue("ZvlStVcetnePrekryvu"), "29/5");
  // A second row with the same code. Code 29 is exported as 53, and only by the first row that
  // bears it; the repeated row gives an empty text.
  TZvlSt* second = Status("29");
  TZvlSt* first = set->At(0);
  EXPECT_EQ(first->GetPropValue("ZVL_STATUT_P"), "53");
  EXPECT_EQ(first->GetPropValue("ZVL_STATUT_XML"), "53");
  EXPECT_EQ(second->GetPropValue("ZVL_STATUT_XML"), "");
  // With this flag the code is exported unconverted, so 29 stays 29.
  lhc->ExportProDAZ = true;
  EXPECT_EQ(first->GetZVL_STATUT_P(), "29");
  EXPECT_EQ(set->At(1)->GetZVL_STATUT_XML(), "5");
  EXPECT_EQ(first->GetCeleOznaceni(), "121a zvl.st.: 29");

  struct Case {
    const char* code;
    // Codes 2, 06, 10 and 11 are lowered by 50, so 06 gives 6 - 50 = -44 and sorts before the
    // others; 07 and 12 keep their plain value.
    int32_t number;
  } cases[] = {{"06", -44}, {"07", 7}, {"2", -48}, {"10", -40}, {"11", -39}, {"12", 12}};
  TZvlSt z;
  for (const Case& c : cases) {
    z.ZVL_STATUT = c.code;
    EXPECT_EQ(z.GetCisloZvlStInduktDopredu(), c.number) << c.code;
  }
  // Unlike the property without deletion above, this one replaces the rows: the earlier 29, 5 and
  // 29 are gone.
  set->SetPropValue("NovaZvlStVcetnePrekryvuSCarkama", "1,2");
  EXPECT_EQ(Names(set), "ZVLST 1,ZVLST 2");
}

TEST_F(Stand, StatusNamesComeFromTheCodeTables) {
  TZvlSt* status = Status("77");
  EXPECT_EQ(status->GetZVL_STATUT_nazev(), "");  // no code-list object
  AddCiselnik();
  lists.AddKodPopis("tb_ZVL_Stat", {{"05", "les ochranný"}});
  // A code the table does not hold comes back behind a marker, so the unknown 77 stays visible in
  // the output.
  EXPECT_EQ(status->GetPropValue("ZVL_STATUT_nazev"), "*zz2*77");
  EXPECT_EQ(status->GetZVL_STATUT_nazevZkr(), "*zz1*77");
  status->SetZVL_STATUT("05");
  EXPECT_EQ(status->GetZVL_STATUT_nazev(), "les ochranný");
}

TEST_F(Stand, KeepEnteredOnlyAndUnprintedStatuses) {
  // Of these six codes, 14 and 60 survive the removal.
  for (const char* code : {"5", "14", "29", "44", "56", "60"}) Status(code);
  por->RemoveUnprintedZvlSt();
  EXPECT_EQ(Joined<TZvlSt>(por->GetZvlStMN(), "ZVL_STATUT"), "14,60");
  // The removed rows are not collected in the stand's set of deleted statuses.
  EXPECT_EQ(por->GetSmazanyZvlStMN()->GetPocetPrvku(), 0);
  TZvlSt* entered = por->GetZvlStMN()->At(1);
  entered->EnsureVlastnosti();
  // The colour stored for ZVL_STATUT is what marks this row as entered. Row 14 has none and is
  // dropped by KeepEnteredOnly.
  entered->SetUklBarva("ZVL_STATUT", clAqua);
  por->GetZvlStMN()->KeepEnteredOnly();
  EXPECT_EQ(Joined<TZvlSt>(por->GetZvlStMN(), "ZVL_STATUT"), "60");
}

TEST_F(Stand, OrganisationLevelDesignation) {
  por->GetOrg_UrovenMN()->SetNovyPrvek("3");
  auto* level = static_cast<TOrg_Uroven*>(por->GetOrg_UrovenMN()->GetAktualniPrvek());
  // The number is written to the field directly; the designation is then put together from the
  // stand and this field.
  level->ORG_UROVEN = 3;
  EXPECT_EQ(level->GetPropValue("CeleOznaceni"), "121a Org_U: 3");
  EXPECT_EQ(level->OwnerPorost(), por);
}

TEST(RepeatedNumbers, AddJoinAndRebuild) {
  // No fixture is used here, so the plan classes must be registered before the sets create their
  // rows.
  RegisterPlanClasses();
  TNasobny_LongIntMN codes;
  codes.PridejCislo("12");
  // A number already present is not added again.
  codes.PridejCislo("12");
  EXPECT_EQ(codes.GetPocetPrvku(), 1);
  EXPECT_EQ(codes.At(0)->GetName(), "NasLongInt 12");
  // This text is a command, not a number: it empties the set and adds no row.
  codes.PridejCislo("VymazVse");
  EXPECT_EQ(codes.GetPocetPrvku(), 0);
  codes.PridejCislo("1");
  codes.PridejCislo("2");
  // RefNumber identifies the row object, so an equal value later proves that the same row is still
  // there. "1 / 2" differs from the present list only in blanks.
  const int32_t kept = codes.At(0)->RefNumber();
  codes.SetJoined("1 / 2", "/");
  EXPECT_EQ(codes.At(0)->RefNumber(), kept);  // nothing rebuilt
  EXPECT_EQ(codes.GetJoined("$"), "1$2");
  // The trailing separator must not produce an empty row.
  codes.SetJoined("3/4/", "/");
  EXPECT_EQ(codes.GetJoined("/"), "3/4");

  TNasobny_VlastnikMN phones;
  // Blank and empty texts add nothing.
  phones.PridejCislo("  ");
  phones.PridejCislo("");
  EXPECT_EQ(phones.GetPocetPrvku(), 0);
  // Repeats within one joined text are dropped too, leaving two of the three numbers.
  phones.SetJoined("602111222$602111222$777", "$");
  EXPECT_EQ(phones.GetJoined("/"), "602111222/777");

  TSeznamStranek pages;
  EXPECT_TRUE(pages.InheritsFrom(TNasobny_LongIntMN::StaticClass()));
  // The last printed page is a field of its own and does not show among the joined numbers.
  pages.SetPropValue("NaposledTistenaStrana", "17");
  pages.PridejCislo("3");
  EXPECT_EQ(pages.NaposledTistenaStrana, 17);
  EXPECT_EQ(pages.GetJoined("/"), "3");
}

TEST_F(Stand, AreaTableByCadastralArea) {
  struct Group {
    const char* psk;
    int32_t ku;
    // Groups 1 and 3 share area 100, so three groups make two table rows, and row 1 holds 1.5 +
    // 0.5 = 2.0.
    double area;
  } groups[] = {{"1", 100, 1.5}, {"2", 10000002, 2}, {"3", 100, 0.5}};
  for (const Group& g : groups) {
    TPorostniSkupina* psk = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), g.psk);
    psk->KU_KOD = g.ku;
    psk->Plocha = g.area;
  }
  por->BuildKatastrTable();
  EXPECT_EQ(por->PocetKatastruVTabulce, 2);
  EXPECT_EQ(por->FindKatastrRow("10000002"), 2);
  // Rows count from 1, which leaves 0 free to mean not found.
  EXPECT_EQ(por->FindKatastrRow("999"), 0);
  // This position selects the row that the three getters without arguments read.
  por->PoradiAktualnihoKatastruZeSkupin = 1;
  EXPECT_EQ(por->GetKatastrZeSkupin(), "100");
  EXPECT_DOUBLE_EQ(por->GetPlochaKatastruZeSkupin(), 2.0);
  EXPECT_EQ(por->CadastralAreaName(), "");  // no code-list object
  AddCiselnik();
  // Each code stands in one table only, so both names can be found only if the lookup reaches both
  // tables.
  lists.AddKodPopis("tb_KU6a", {{"100", "Dolní Lhota"}});
  lists.AddKodPopis("tb_Katastry", {{"10000002", "Velký katastr"}});
  EXPECT_EQ(por->CadastralAreaName(), "Dolní Lhota");
  por->PoradiAktualnihoKatastruZeSkupin = 2;
  EXPECT_EQ(por->CadastralAreaName(), "Velký katastr");
  EXPECT_DOUBLE_EQ(por->GetPlochaKatastruZeSkupin(), 2.0);
  // Built again, the table starts from its first row.
  por->BuildKatastrTable();
  EXPECT_EQ(por->PocetKatastruVTabulce, 2);
  // The sum must still be 2.0; rows left over from the first build would double it to 4.0.
  EXPECT_DOUBLE_EQ(por->GetFPole()->GetRow(1)->ProPlocha, 2.0);
}

TEST(AreaTable, LongClassifierIsCutAndRowsGrowOnDemand) {
  TFPole table;
  EXPECT_EQ(table.GetCount(), TFPole::kRows);
  // The answer must be registered before the write, as cutting the 31 characters to 30 shows this
  // message.
  rtl::test::Responder().Expect(rtl::mrOk, "Pozor uřezávám Klasifikátor");
  table.GetRow(1)->SetPropValue("Klasifikator", std::string(31, 'k'));
  EXPECT_EQ(table.GetRow(1)->Klasifikator, std::string(30, 'k'));
  // Asking for a row past the end extends the table up to that row. Rows count from 1, so row 0 is
  // null and adds nothing.
  ASSERT_NE(table.GetRow(41), nullptr);
  EXPECT_EQ(table.GetCount(), 41);
  EXPECT_EQ(table.GetRow(0), nullptr);
}

TEST(ParcelPart, AreasAsSquareMetres) {
  TCastParcely part;
  // The fields are in hectares and the properties multiply by 10000: 0.12345 is 1234.5 and reads
  // 1234.
  part.CP_P0r = 0.12345;
  part.Plocha0 = 1.5;
  part.Vymera = 0.0001;
  EXPECT_EQ(part.GetPropValue("CP_P0"), "1234");
  EXPECT_EQ(part.GetPropValue("PAR_P0"), "15000");
  EXPECT_EQ(part.GetPropValue("PAR_V"), "1");
}

// Extends Stand by one group with one storey. The row helpers attach a row first and then fill its
// fields directly, so no setter alters the values a test starts from.
struct Rows : Stand {
  TEtaz* etaz = nullptr;
  void SetUp() override {
    // The base must run first, since it supplies the stand used on the next line.
    Stand::SetUp();
    TPorostniSkupina* psk = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
    etaz = Add<TEtaz>(psk->GetEtazMN(), "1");
  }
  TDrevina* Species(const std::string& zkr, int32_t zast, int32_t tv = 0, int32_t to = 0) {
    auto* d = new TDrevina;
    etaz->GetDrevinaMN()->SetNextElement(d);
    d->DR_ZKR = zkr;
    d->ZAST = zast;
    d->DR_TV = tv;
    d->DR_TO = to;
    return d;
  }
  TZalesneni* Planting(const std::string& dr, int32_t share, double area = 0) {
    auto* z = new TZalesneni;
    etaz->GetZalesneniMN()->SetNextElement(z);
    z->ZAL_DR = dr;
    z->ZAL_DR_P = share;
    z->ZAL_P = area;
    return z;
  }
};

TEST_F(Rows, SpeciesSumsAndAreas) {
  TDrevina* sm = Species("SM", 50, 10, 20);
  TDrevina* bk = Species("BK", 50, 5, 7);
  TDrevinaMN* set = etaz->GetDrevinaMN();
  EXPECT_EQ(set->GetPropValue("TV_jehlicnata"), "10");
  EXPECT_EQ(set->GetPropValue("TO_jehlicnata"), "20");
  EXPECT_EQ(set->GetPropValue("TV_listnata"), "5");
  EXPECT_EQ(set->GetPropValue("TO_listnata"), "7");
  EXPECT_TRUE(sm->GetJehlicnaty());
  // 0.05 ha by halves: each row rounds to 0.02, the first of the equal rows takes the rest.
  etaz->ETAZ_PP = 0.05;
  set->ComputePLOCHA_DREVINY();
  EXPECT_DOUBLE_EQ(sm->PLOCHA_DREVINY, 0.03);
  EXPECT_DOUBLE_EQ(bk->PLOCHA_DREVINY, 0.02);
}

TEST_F(Rows, NoZeroShares) {
  // Each zero share is raised to 1 at the cost of the largest: with 60, 40, 0, 0 the 60 gives
  // twice and ends at 58, so the sum stays 100.
  struct Case {
    std::vector<int32_t> before, after;
  } cases[] = {
      {{60, 40, 0, 0}, {58, 40, 1, 1}},
      {{50, 50, 0}, {50, 49, 1}},  // the last of equal maxima gives
      {{0, 0}, {0, 0}},            // nothing to give
  };
  for (const Case& c : cases) {
    // All cases use the same storey, so both sets are emptied to make the positions start from 0
    // again.
    etaz->GetDrevinaMN()->VymazVse();
    etaz->GetZalesneniMN()->VymazVse();
    for (int32_t share : c.before) {
      Species("SM", share);
      Planting("BK", share);
    }
    etaz->GetDrevinaMN()->NoZeroShares();
    etaz->GetZalesneniMN()->NoZeroShares();
    std::vector<int32_t> species, planting;
    for (int i = 0; i < static_cast<int>(c.before.size()); ++i) {
      species.push_back(etaz->GetDrevinaMN()->At(i)->ZAST);
      planting.push_back(etaz->GetZalesneniMN()->At(i)->ZAL_DR_P);
    }
    EXPECT_EQ(species, c.after);
    EXPECT_EQ(planting, c.after);
  }
}

TEST_F(Rows, PlantingAreasAndShares) {
  TZalesneni* a = Planting("BK", 33);
  TZalesneni* b = Planting("SM", 67);
  TZalesneniMN* set = etaz->GetZalesneniMN();
  // Distributes the area by the shares: 33 % of 10 is 3.3 and 67 % is 6.7. Each row touched is
  // marked as edited.
  set->SetPropValue("PlochaZalesneni", "10");
  EXPECT_DOUBLE_EQ(a->ZAL_P, 3.3);
  EXPECT_DOUBLE_EQ(b->ZAL_P, 6.7);
  EXPECT_TRUE(a->BylEditovan);
  EXPECT_EQ(set->GetPropValue("ProcentoZalesneni"), "100");
  EXPECT_DOUBLE_EQ(set->GetPl_Jehlicnata(), 6.7);
  EXPECT_DOUBLE_EQ(set->GetPl_Listnata(), 3.3);

  a->ZAL_P = 1;
  b->ZAL_P = 2;
  // The reverse way: areas 1 and 2 of a total of 3 give 33.3 and 66.7, rounded to 33 and 67.
  set->SharesFromAreas();
  EXPECT_EQ(a->ZAL_DR_P, 33);
  EXPECT_EQ(b->ZAL_DR_P, 67);

  // The shares are made up to 100 when the areas agree with the storey.
  a->ZAL_DR_P = 30;
  b->ZAL_DR_P = 60;
  // Cleared so that the later check proves the rounding itself set the mark.
  b->BylEditovan = false;
  // The areas 1 + 2 equal the storey's 3, so the 10 missing from 30 + 60 go to the larger share.
  etaz->PlochaZalesneniEtaze = 3;
  etaz->RoundZalesneniShares();
  EXPECT_EQ(b->ZAL_DR_P, 70);
  EXPECT_TRUE(b->BylEditovan);
  etaz->PlochaZalesneniEtaze = 3.5;
  etaz->RoundZalesneniShares();
  EXPECT_EQ(b->ZAL_DR_P, 70);  // areas disagree: nothing
  // The areas are made up to the storey's when the shares are 100.
  etaz->BalanceZalesneniAreas();
  // The shares are now 30 + 70, so the missing 3.5 - 3 = 0.5 goes to the second row alone.
  EXPECT_DOUBLE_EQ(b->ZAL_P, 2.5);
  EXPECT_DOUBLE_EQ(a->ZAL_P, 1);
}

TEST_F(Stand, ImportedTextsGoToTheStand) {
  TOwPopisTextMN texts;
  // Builds a record of nine lines: the header that decides the stand, then L2 to L9, numbered as
  // they stand in the record.
  auto record = [&](const std::string& header) {
    auto* t = new TOwPopisText;
    t->Lines[0] = header;
    for (int i = 1; i < 9; ++i) t->Lines[i] = "L" + std::to_string(i + 1);
    texts.SetNextElement(t);
  };
  record("        0121");
  record("        0121");  // a second text of the same stand
  record("        0131");  // another division
  // Two records match this stand, which raises the message; the eight lines checked below show
  // that the texts were not added up.
  rtl::test::Responder().Expect(rtl::mrOk, "Pro porost Porost: ODD 121a se vyskytuje více textů.");
  ImportPopisTexts(odd, &texts);
  const TStringList& lines = *por->GetPOR_TEXT();
  ASSERT_EQ(lines.Count(), 8);
  // Lines without a heading of their own are indented by this width. Record line n lands at index
  // n - 2, as L2 at 0 and L9 at 7.
  const std::string blank(22, ' ');
  EXPECT_EQ(lines[0], "Popis porostu: L2");
  EXPECT_EQ(lines[1], blank + "L3");
  EXPECT_EQ(lines[3], "Zdravotní stav: L5");
  EXPECT_EQ(lines[4], "Plán hosp.opatření: L6");
  EXPECT_EQ(lines[6], "Perspektivní záměr: L8");
  EXPECT_EQ(lines[7], blank + "L9");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

}  // namespace

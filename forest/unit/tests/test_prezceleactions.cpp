// The checks, colour numbers, message properties and the completion and
// correction actions of the named-property view, run by name as the cursor
// rules and the programs run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../src/PrezCeleParts.h"
#include "PrezCeleTestSupport.h"
#include "codelists/ManagementSets.h"
#include "db/Value.h"
#include "framework/Utilities.h"
#include "rtl/Colors.h"
#include "rtl/Dialogs.h"
#include "rtl/System.h"

namespace {

// The group and the storey stay null until WithStorey() is called, which lets a test first try an
// action that lacks its parent element.
struct PrezCeleActions : PrezCele {
  TPorostniSkupina* group = nullptr;
  TEtaz* storey = nullptr;

  // Runs an action as the programs call it directly: its errors reach the caller.
  void Run(const std::string& action) {
    // A new view is made for each run, so the tests read results from the model elements, not from
    // the view.
    auto view = CreatePrezCele(lhc);
    const TPropInfo* prop = TLHCPrezCele::StaticClass().FindProp(action);
    // An action is a property with a setter and no getter. On an unknown name the ASSERT leaves
    // only Run(), not the calling test, which goes on with its own checks.
    ASSERT_TRUE(prop && prop->Set && !prop->Get) << action;
    prop->Set(*view, rtl::PropValue(int64_t{1}));
  }
  // Reads a check through its property name, again on a new view, so successive checks share only
  // the model and the code lists.
  int32_t Check(const std::string& name) { return CreatePrezCele(lhc)->GetPropInteger(name); }
  void WithStorey() {
    group = AddGroup(" 1a");
    storey = AddStorey(group, " 1 ");
  }
};

}  // namespace

TEST_F(PrezCeleActions, DesignationCorrections) {
  // The letter is raised to upper case and the rest cut off: "ab" becomes "A". The second run
  // finds nothing to correct and must leave the edit flag clear.
  dil->DIL = "ab";
  Run("UpravDIL");
  EXPECT_EQ(dil->DIL, "A");
  EXPECT_TRUE(dil->BylEditovan);
  dil->BylEditovan = false;
  Run("UpravDIL");
  EXPECT_EQ(dil->DIL, "A");
  EXPECT_FALSE(dil->BylEditovan);

  // Blanks have to go before the text is cut to one letter, or the leading blank would be what
  // remains: " B c" gives "b", in lower case unlike DIL.
  por->POR = " B c";
  Run("UpravPOR");
  EXPECT_EQ(por->POR, "b");
  por->POR = "   ";
  por->BylEditovan = false;
  Run("UpravPOR");  // empty after removing blanks: left alone
  EXPECT_EQ(por->POR, "   ");
  EXPECT_FALSE(por->BylEditovan);

  WithStorey();
  // Here all characters are kept: the blank goes and the letter is raised, "3 k9" to "3K9".
  group->LT = "3 k9";
  Run("UpravLT");
  EXPECT_EQ(group->LT, "3K9");
  AddSpecies(storey, "sm", 100);
  Run("UpravDR_ZKR");
  // The species code is stored padded to three characters, so "sm" becomes "SM " and not "SM".
  EXPECT_EQ(storey->GetDrevinaMN()->At(0)->DR_ZKR, "SM ");
}

TEST_F(PrezCeleActions, DuplicateStandsAndCompartmentsAreRenamed) {
  auto& r = rtl::test::Responder();
  por->POR = "a";
  // With "a" and "b" both in use, "c" is the first free letter for the duplicate.
  Add<TPorost>(dil->GetPorostMN(), "b")->POR = "b";
  TPorost* second = Add<TPorost>(dil->GetPorostMN(), "a2");
  second->POR = "a";
  r.Expect(rtl::mrOk, "Porost \"a\" existuje. Přejmenuji stávající porost na \"c\"");
  Run("DuplicitaPOR");
  EXPECT_EQ(second->POR, "c");
  EXPECT_EQ(por->POR, "a");
  // Renaming a duplicate does not set the edit flag, unlike the corrections in the test above.
  EXPECT_FALSE(second->BylEditovan);
  Run("DuplicitaPOR");  // no duplicate any more: nothing shown
  EXPECT_TRUE(r.AllAnswered());

  // B to Z are filled in so that no letter is left for the twin, which then falls back to "-".
  for (char c = 'B'; c <= 'Z'; ++c) Add<TDilec>(odd->GetDilecMN(), std::string(1, c))->DIL = std::string(1, c);
  TDilec* twin = Add<TDilec>(odd->GetDilecMN(), "A2");
  twin->DIL = "A";
  r.Expect(rtl::mrOk, "Oddělení už obsahuje celou abecedu dílců. Přejmenovávám dílec na \"-\".");
  Run("DuplicitaDIL");
  EXPECT_EQ(twin->DIL, "-");
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(PrezCeleActions, DuplicateOutsideTheLettersEndsRoundTheAlphabet) {
  auto& r = rtl::test::Responder();
  // "9" is followed by ":" .. "@" and then by the letters, which go round
  // without coming back to "9".
  for (char c = ':'; c <= 'Z'; ++c)
    if (c != 'A') Add<TDilec>(odd->GetDilecMN(), std::string(1, c))->DIL = std::string(1, c);
  Add<TDilec>(odd->GetDilecMN(), "9")->DIL = "9";
  // Of two equal designations the one added later is renamed, so "9b" is the element to watch.
  TDilec* twin = Add<TDilec>(odd->GetDilecMN(), "9b");
  twin->DIL = "9";
  // Only a fragment of the message is given; its whole text is expected in the test above.
  r.Expect(rtl::mrOk, "celou abecedu");
  Run("DuplicitaDIL");
  EXPECT_EQ(twin->DIL, "-");
}

TEST_F(PrezCeleActions, TerrainGroupByEdition) {
  WithStorey();
  struct Case {
    const char* terTyp;
    bool dolbeny;
    const char* before;
    const char* after;
  };
  // The same type "24" gives "D" in one edition and leaves the old "x" alone in the other.
  // Clearing is a separate outcome: "99" without the Dolbeny switch and an empty type with it both
  // wipe the old "A". In "t42" the leading letter does not prevent the match.
  const Case cases[] = {
      {"24", false, "x", "D"}, {"24", true, "x", "x"}, {"14", false, "", "B"}, {"99", false, "A", ""},
      {"", true, "A", ""},     {"32", true, "", "S"},  {"45", true, "", "L"},  {"t42", true, "", "K"},
  };
  for (const Case& c : cases) {
    lhc->VerzeProSRZDolbeny = c.dolbeny;
    group->TER_TYP = c.terTyp;
    group->Terenni_skupina = c.before;
    group->BylEditovan = false;
    Run("DoplnTerenniSkupinu");
    EXPECT_EQ(group->Terenni_skupina, c.after) << c.terTyp;
    // The edit flag must follow a real change only; the second case, "x" to "x", is the one that
    // has to leave it clear.
    EXPECT_EQ(group->BylEditovan, std::string(c.before) != c.after) << c.terTyp;
  }
}

TEST_F(PrezCeleActions, AddingSpeciesRows) {
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Napřed přidej etáž");
  Run("PridejDrevinu");
  EXPECT_TRUE(r.AllAnswered());

  WithStorey();
  AddSpecies(storey, "SM ", 30);
  AddSpecies(storey, "BO ", 50);
  // After this action a new row is offered the share still missing to 100: with 30 and 50 present
  // it gets 100 - 30 - 50 = 20, coloured aqua.
  Run("NastavNabizetZast100");
  Run("PridejDrevinu");
  TDrevinaMN* rows = storey->GetDrevinaMN();
  ASSERT_EQ(rows->GetPocetPrvku(), 3);
  TDrevina* added = rows->Current();
  EXPECT_EQ(added->ZAST, 20);
  EXPECT_EQ(added->GetUklBarva("ZAST"), clAqua);
  r.Expect(rtl::mrOk, "Prázdný dřevinný řádek existuje. Zobrazuji existujicí dřevinný řádek.");
  // The current row is moved away first, so the check below proves that the action itself returned
  // to the empty row instead of adding a fourth.
  rows->SetAktualniPrvek(rows->At(0));
  Run("PridejDrevinu");
  EXPECT_EQ(rows->GetPocetPrvku(), 3);
  EXPECT_EQ(rows->Current(), added);
  EXPECT_TRUE(r.AllAnswered());

  // Answering No must leave the row count as it was.
  r.Expect(rtl::mrNo, "Mám přidat další dřevinu ?");
  Run("ZeptejSeAPridejDrevinu");
  EXPECT_EQ(rows->GetPocetPrvku(), 3);
}

TEST_F(PrezCeleActions, DamageRowsAddedAndZeroKindsRemoved) {
  auto& r = rtl::test::Responder();
  WithStorey();
  r.Expect(rtl::mrOk, "Napřed přidej dřevinu");
  Run("PridejPoskozeni");
  TDrevina* species = AddSpecies(storey, "SM ", 100);
  // The new damage row takes its Vazba from the species' RId, so a recognisable number is set
  // before the action runs.
  species->RId = 55;
  Run("PridejPoskozeni");
  TPoskozeniMN* rows = species->GetPoskozeniMN();
  ASSERT_EQ(rows->GetPocetPrvku(), 1);
  EXPECT_EQ(rows->At(0)->Vazba, 55);
  Run("PridejPoskozeni");  // the empty row exists: made current, no message
  EXPECT_EQ(rows->GetPocetPrvku(), 1);
  AddDamage(species, 26, 40);
  // Four rows stand before the removal: the empty one, 26, 0 and 17. The two of kind 0 go, and the
  // others keep their order.
  AddDamage(species, 0, 10);
  AddDamage(species, 17, 20);
  Run("SmazPoskozeni0");
  ASSERT_EQ(rows->GetPocetPrvku(), 2);
  EXPECT_EQ(rows->At(0)->POSKOZ_D, 26);
  EXPECT_EQ(rows->At(1)->POSKOZ_D, 17);
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(PrezCeleActions, PlantingRows) {
  auto& r = rtl::test::Responder();
  WithStorey();
  // Set before the action because the planting row copies it into Vazba.
  storey->RId = 8;
  Run("PridejZalesneni");
  TZalesneniMN* rows = storey->GetZalesneniMN();
  ASSERT_EQ(rows->GetPocetPrvku(), 1);
  TZalesneni* row = rows->Current();
  // The first planting row is offered the full 100, coloured aqua like the offered share of a
  // species row.
  EXPECT_EQ(row->ZAL_DR_P, 100);
  EXPECT_EQ(row->Vazba, 8);
  EXPECT_EQ(row->GetUklBarva("ZAL_DR_P"), clAqua);
  EXPECT_EQ(Check("ZAL_P_st_BAR"), 0);  // a new list: the hint background
  EXPECT_EQ(Check("AlesponJednoZAL_P_st_BAR"), 0);
  r.Expect(rtl::mrOk, "Prázdný řádek dřeviny zalesnění existuje. Zobrazuji existujicí dřevinný řádek.");
  // This variant recognises the empty row left by PridejZalesneni and shows it instead of adding a
  // second one.
  Run("PridejZalesneniPL");
  EXPECT_EQ(rows->GetPocetPrvku(), 1);
  EXPECT_TRUE(r.AllAnswered());
  row->SetUklBarva("ZAL_P_st", clAqua);
  // Aqua reads as 5 in the colour numbers and the hint background as 0; one aqua row is enough for
  // this check.
  EXPECT_EQ(Check("AlesponJednoZAL_P_st_BAR"), 5);
}

TEST_F(PrezCeleActions, CodeListAndFormChecks) {
  WithStorey();
  por->OLH_98n = "";
  EXPECT_EQ(Check("CisOLHvPoradku"), 0);
  // The management sets know no set 0: the storey's HS has no name.
  auto* set0 = new TCisHs;
  set0->CISLO_HS = 0;
  ciselNerion->GetCisHsMN()->SetNextElement(set0);
  lists.members_[TCiselNerionMember::HospSoubory] = ciselNerion->GetCisHsMN();
  EXPECT_EQ(Check("CisHSvPoradku"), 1);
  // A part starts with a blank, so "1a" fails while " 1 " passes without a letter. After a slash a
  // second part must follow, which is why " 1a/" fails.
  const std::pair<const char*, int32_t> psk[] = {{" 1a/ 2b", 1}, {" 1a/", 0}, {"", 0}, {"1a", 0}, {" 1 ", 1}};
  for (const auto& [text, expected] : psk) {
    group->PSK = text;
    EXPECT_EQ(Check("OznSkupinyvPoradku"), expected) << text;
  }
  // Blanks are ignored, but the letter must be upper case and a third character must be present
  // and not a letter.
  const std::pair<const char*, int32_t> lt[] = {{"3 K9", 1}, {"3k9", 0}, {"3K", 0}, {"3KK", 0}};
  for (const auto& [text, expected] : lt) {
    group->LT = text;
    EXPECT_EQ(Check("LTvPoradku"), expected) << text;
  }
  struct AgeCase {
    const char* etaz;
    int32_t vek, zakm, holina, zakmCheck;
  };
  // The first result holds when storey " 0 " and age 0 occur together or neither does. The second
  // holds when age and stocking are both zero or both non-zero: 40 with 7 passes, 0 with 3 and 5
  // with 0 fail.
  const AgeCase ages[] = {{" 0 ", 0, 0, 1, 1}, {" 0 ", 5, 0, 0, 0}, {" 1 ", 0, 3, 0, 0}, {" 1 ", 40, 7, 1, 1}};
  for (const AgeCase& a : ages) {
    storey->ETAZ = a.etaz;
    storey->VEK = a.vek;
    storey->ZAKM = a.zakm;
    EXPECT_EQ(Check("HolinaAVek0vPoradku"), a.holina) << a.etaz << a.vek;
    EXPECT_EQ(Check("Vek0aZakmvPoradku"), a.zakmCheck) << a.zakm << a.vek;
  }
  // With no rows or status to test, these checks answer that all is in order rather than failing.
  EXPECT_EQ(Check("DR_ZKRvPoradku"), 1);  // no species row
  EXPECT_EQ(Check("VyskaAVekVPoradku"), 1);
  EXPECT_EQ(Check("ZAL_DRvPoradku"), 1);
  EXPECT_EQ(Check("CisZVL_STATUTvPoradku"), 1);  // no special status
}

TEST_F(PrezCeleActions, StockEntryColours) {
  WithStorey();
  TDrevina* species = AddSpecies(storey, "SM ", 100);
  // The colours are kept in this property list; with it in place, a colour never set reads as the
  // hint background.
  species->CreateVlastnosti();
  species->ZPZADZAS = "2";
  species->SetUklBarva("VYCETNI_ZAKLADNA", clAqua);
  // This check also writes: it empties ZPZADZAS whether or not it finds a conflict, so the test
  // refills the field before the next call. One aqua entry is no conflict, a second one is.
  EXPECT_EQ(Check("KonfliktBarevVZasobach"), 0);
  EXPECT_EQ(species->ZPZADZAS, "");
  species->ZPZADZAS = "2";
  species->SetUklBarva("ZAST", clAqua);
  EXPECT_EQ(Check("KonfliktBarevVZasobach"), 1);
  EXPECT_EQ(species->ZPZADZAS, "");
  EXPECT_EQ(Check("ZAST_BAR"), 5);
  EXPECT_EQ(Check("BON_A_BAR"), 0);  // the hint background of a new list

  // Without any planting row the answer is -1, distinct from 0 for the hint background, and asking
  // must not create a row.
  EXPECT_EQ(Check("ZAL_P_st_BAR"), -1);
  EXPECT_EQ(Check("AlesponJednoZAL_P_st_BAR"), 0);
  EXPECT_EQ(storey->GetZalesneniMN()->GetPocetPrvku(), 0);

  // Judged against the aqua entries set above, 4 agrees with them and 1 does not.
  storey->M_Z_ZASOBY = 4;
  EXPECT_EQ(Check("SediBarvaZasob_a_M_Z_ZASOBY"), 1);
  storey->M_Z_ZASOBY = 1;
  EXPECT_EQ(Check("SediBarvaZasob_a_M_Z_ZASOBY"), 0);

  // The added row becomes the current one, and the check looks at the row before it.
  TDrevina* second = AddSpecies(storey, "BO ", 0);
  second->CreateVlastnosti();
  EXPECT_EQ(Check("PredchZadZasob"), 0);  // the first row's ZAST is aqua
  // Only VYCETNI_ZAKLADNA is still aqua in the first row now, so the answer turns to 4. While ZAST
  // was aqua too, ZAST decided and gave 0.
  species->SetUklBarva("ZAST", clInfoBk);
  EXPECT_EQ(Check("PredchZadZasob"), 4);
  storey->GetDrevinaMN()->SetAktualniPrvek(species);
  EXPECT_EQ(Check("PredchZadZasob"), 0);  // the first row has none before it
}

TEST_F(PrezCeleActions, MessageProperties) {
  auto& r = rtl::test::Responder();
  WithStorey();
  const std::pair<const char*, const char*> messages[] = {
      {"OzviSeNaCiselnik", "Hodnota není v číselníku!"},
      {"OzviSeZakmAVek0", "Pokud je věk je roven 0 a musí být zakmenění rovno 0, a naopak."},
      {"OzviSeNaMZDzeZales", "Navržené dřeviny k zalesnění nedosahují procenta MZD."},
  };
  for (const auto& [name, text] : messages) {
    r.Expect(rtl::mrOk, text);
    Run(name);
  }
  AddSpecies(storey, "SM ", 50);
  Run("OzviSeNaStejnouDR_ZKR");  // one SM: nothing
  AddSpecies(storey, "SM ", 50);
  // The code appears in the message with its padding blank, so the blank inside the quotes belongs
  // to the expected text.
  r.Expect(rtl::mrOk, "Etáž obsahuje dvakrát dřevinu \"SM \".");
  Run("OzviSeNaStejnouDR_ZKR");
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(PrezCeleActions, SpecialStatusesOfANewStandKeepTheRowJustAdded) {
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;
  // This marker makes the stand count as a new one for the action.
  por->Puvodni_oznaceni = kNovyPrvekMarker;
  TZvlStMN* statuses = por->GetZvlStMN();
  Add<TZvlSt>(statuses, "s1")->ZVL_STATUT = "7";
  TZvlSt* added = Add<TZvlSt>(statuses, "s2");
  added->ZVL_STATUT = " ";
  Run("DoplnZvlSt");
  // The number of rows is not fixed here, only that the row just added survives as the last and
  // current one. The ASSERT also keeps At(count - 1) from being called on an empty list.
  ASSERT_GE(statuses->GetPocetPrvku(), 1);
  EXPECT_EQ(statuses->Current(), added);
  EXPECT_EQ(statuses->At(statuses->GetPocetPrvku() - 1), added);
  EXPECT_EQ(RemoveSpaces(added->ZVL_STATUT), "");
}

TEST_F(PrezCeleActions, StoreyCompletions) {
  WithStorey();
  // The action takes the year from the clock, which is pinned so that the result does not depend
  // on the day of the run.
  rtl::PinClock(db::EncodeDate(2011, 6, 15));
  Run("DoplnRok_zjisteni_zasoby");
  rtl::UnpinClock();
  EXPECT_EQ(storey->Rok_zjisteni_zasoby, 2011);

  storey->CreateVlastnosti();
  storey->ETAZ_PS = 1.5;
  storey->SetUklBarva("ETAZ_PS", clAqua);
  // A group area of zero leaves nothing to divide by; the action throws before it writes, so the
  // 77 stays.
  group->Plocha = 0;
  storey->PODIL_ET = 77;
  EXPECT_THROW(Run("DoplnPODIL_ETdleETAZ_PS"), Exception);
  EXPECT_EQ(storey->PODIL_ET, 77);
  // By name the property access shows the error instead.
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Error filling property DoplnPODIL_ETdleETAZ_PS");
  CreatePrezCele(lhc)->SetPropBoolean("DoplnPODIL_ETdleETAZ_PS", true);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(storey->PODIL_ET, 77);
  group->Plocha = 3;
  // Writing "FALSE" still runs the action, as the value does not decide that. The share is 1.5 of
  // 3, hence 50.
  CreatePrezCele(lhc)->SetPropValue("DoplnPODIL_ETdleETAZ_PS", "FALSE");
  EXPECT_EQ(storey->PODIL_ET, 50);

  storey->M_Z_ZASOBY = 0;
  Run("M_Z_ZASOBYVypln4");
  EXPECT_EQ(storey->M_Z_ZASOBY, 4);
  storey->HOSP_TV = " ";
  Run("HOSP_TVnaV");
  EXPECT_EQ(storey->HOSP_TV, "V");
  // The storey still holds " 1 ", so copying " 2 " is a real change and sets the edit flag.
  group->PSK = " 2 ";
  storey->BylEditovan = false;
  Run("DoplnEtazZPSK");
  EXPECT_EQ(storey->ETAZ, " 2 ");
  EXPECT_TRUE(storey->BylEditovan);
  group->LT = "3K9";
  group->SLT = "";
  // The first two characters of LT are taken over, "3K" from "3K9".
  Run("DoplnSLT1");
  EXPECT_EQ(group->SLT, "3K");
}

TEST_F(PrezCeleActions, MovingTheCurrentSpeciesRow) {
  WithStorey();
  TDrevina* first = AddSpecies(storey, "SM ", 50);
  TDrevina* second = AddSpecies(storey, "BO ", 50);
  Run("NastavNaPrvniDrevinu");
  EXPECT_EQ(storey->GetDrevinaMN()->Current(), first);
  Run("NastavNaDalsiDrevinu");
  EXPECT_EQ(storey->GetDrevinaMN()->Current(), second);
  // On the last row the action stays where it is and does not wrap to the first.
  Run("NastavNaDalsiDrevinu");
  EXPECT_EQ(storey->GetDrevinaMN()->Current(), second);
}

// Scripts and cursor rules run an action by name through the property
// access; the programs call it directly. From equal starting values both
// leave the same fields, edit flags and current species row.
TEST_F(PrezCeleActions, ActionsRunByNameDoWhatTheDirectCallsDo) {
  WithStorey();
  TDrevina* first = AddSpecies(storey, "SM ", 50);
  TDrevina* second = AddSpecies(storey, "BO ", 50);
  // Restores every value that state() reads. The values are chosen so that each listed action has
  // something to change, such as PSK " 2 " against ETAZ " 1 ", or the second row being current for
  // NastavNaPrvniDrevinu. An action added to the table needs such a starting value too.
  auto prepare = [&] {
    lhc->VerzeProSRZDolbeny = false;
    dil->DIL = "ab";
    por->POR = " B c";
    group->PSK = " 2 ";
    group->LT = "3 k9";
    group->SLT = "";
    group->TER_TYP = "24";
    group->Terenni_skupina = "x";
    group->Plocha = 2.5;
    storey->ETAZ = " 1 ";
    storey->ETAZ_PS = 0;
    storey->M_Z_ZASOBY = 0;
    storey->HOSP_TV = " ";
    storey->GetDrevinaMN()->SetAktualniPrvek(second);
    // Cleared after the other writes, so a flag found later was set by the action under test.
    for (TObecnyLesniPrvek* e : std::vector<TObecnyLesniPrvek*>{dil, por, group, storey, first, second})
      e->BylEditovan = false;
  };
  // Flattens fields, current row and flags into one text, so a single comparison covers them all
  // and a failure shows both sides. The flags come last, one digit per element in the order of the
  // list.
  auto state = [&] {
    std::string flags;
    for (TObecnyLesniPrvek* e : std::vector<TObecnyLesniPrvek*>{dil, por, group, storey, first, second})
      flags += e->BylEditovan ? '1' : '0';
    return dil->DIL + "|" + por->POR + "|" + group->PSK + "|" + group->LT + "|" + group->SLT + "|" +
           group->Terenni_skupina + "|" + storey->ETAZ + "|" + std::to_string(storey->ETAZ_PS) + "|" +
           std::to_string(storey->M_Z_ZASOBY) + "|" + storey->HOSP_TV + "|" +
           (storey->GetDrevinaMN()->Current() == first ? "first" : "second") + "|" + flags;
  };
  struct Case {
    const char* name;
    void (*direct)(TLHCPrezCele&);
    bool asBoolean;  // by name through SetPropBoolean(false), else SetPropValue("TRUE")
  };
  // DoplnSLT and DoplnSLT1 are two property names with the same effect, so both are compared with
  // the one function.
  const Case cases[] = {
      {"UpravDIL", &prezcele::UpravDIL, false},
      {"UpravPOR", &prezcele::UpravPOR, true},
      {"UpravLT", &prezcele::UpravLT, false},
      {"DoplnSLT", &prezcele::DoplnSLT, true},
      {"DoplnSLT1", &prezcele::DoplnSLT, false},
      {"DoplnTerenniSkupinu", &prezcele::DoplnTerenniSkupinu, false},
      {"DoplnEtazZPSK", &prezcele::DoplnEtazZPSK, true},
      {"DoplnEtaz_PS", &prezcele::DoplnEtaz_PS, false},
      {"M_Z_ZASOBYVypln4", &prezcele::M_Z_ZASOBYVypln4, true},
      {"HOSP_TVnaV", &prezcele::HOSP_TVnaV, false},
      {"NastavNaPrvniDrevinu", &prezcele::NastavNaPrvniDrevinu, true},
  };
  prepare();
  const std::string untouched = state();
  for (const Case& c : cases) {
    prepare();
    // Even false has to run the action, just as "TRUE" does in the other branch.
    if (c.asBoolean)
      CreatePrezCele(lhc)->SetPropBoolean(c.name, false);
    else
      CreatePrezCele(lhc)->SetPropValue(c.name, "TRUE");
    const std::string byName = state();
    prepare();
    c.direct(*CreatePrezCele(lhc));
    const std::string direct = state();
    EXPECT_EQ(byName, direct) << c.name;
    // Guards the comparison above, which would also hold if both ways did nothing.
    EXPECT_NE(direct, untouched) << c.name << " changed nothing";
  }
}

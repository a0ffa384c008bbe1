/*
 * Compares the published property tables of the plan classes with literal lists, then checks a few
 * values that are computed from other fields. Split, OwnNames and StoredOwn turn both sides into
 * vectors of names, so a missing, extra or moved name fails the comparison. The helpers rest on
 * one layout: a class's Props starts with its parent's entries at the same indexes, and its own
 * additions follow. The later tests look classes up in the global registry, where the stream
 * classes must have consecutive numbers, and write and read through SetPropValue and GetPropValue
 * to show that property names and C++ members reach the same values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"

namespace {

// Splits at any run of whitespace and yields no empty entries. The joined string literals in the
// lists therefore need a blank at the end of each piece; without it the last name of one piece and
// the first of the next would become one word.
std::vector<std::string> Split(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The names a class adds to its base's list, in order.
std::vector<std::string> OwnNames(const TClassInfo& cls) {
  std::vector<std::string> out;
  // Starting at the size of the parent's list skips the inherited entries: with 18 properties in
  // the parent, the first own one is at index 18. Parent is dereferenced, so cls must be a class
  // that has one.
  for (size_t i = cls.Parent->Props.size(); i < cls.Props.size(); ++i) out.push_back(cls.Props[i].Name);
  return out;
}

// One row of the expected table. The class is given as a function, so its TClassInfo is asked for
// when a test calls cls() and not while the static table is set up.
struct ClassList {
  const TClassInfo& (*cls)();
  const char* names;  // the class's published names in order; inherited ones keep their base place
};

// Published property lists of the plan classes, in the order the classes declare them.
const ClassList kLists[] = {
    {&TLesniPrvek::StaticClass,
     "KontrolaP0110 TezbyCelkem TezbyVychovne ZasobaCelkem HektarovaZasobaCelkem SouseCelkem Cisla_Tel "
     "POCET_KMENUCelkem VYCETNI_ZAKLADNACelkem TVybCelkem TL8_16Celkem TL16_24Celkem TL24_36Celkem TL36_52Celkem "
     "TL52_72Celkem TL72_plusCelkem ciselNerion JeNactenCely"},
    {&TLesniSlozenyPrvek::StaticClass, "PlochaPUPFL VymeraPUPFL"},
    {&TLHC::StaticClass,
     "LHC_KOD LHC_KOD_XML LHC_KOD_ID LHC_NAZ LHP_OD LHP_DO LHO_OD LHO_DO UKVR_KOD PUVOD_DAT ETAT_TO ETAT_TV "
     "ETAT_TO_XML ETAT_TV_XML ETAT ETAT_TVYB LHP_Z_OD LHP_Z_DO LHP_Z_TAX LHP_TAX LHP_LIC LHP_Z_LIC LHO_Z_OD LHO_Z_DO "
     "LHO_Z_TAX LHO_TAX LHO_LIC LHO_Z_LIC MVYCH_DO40 VYCH_DO40 MVYCH_DO40_XML VYCH_DO40_XML TEZ_PROC NOR_PAS "
     "LHC_PN_PRO LHC_IND LHC_IND_TV LHC_IND_TO LHC_MAX LHP_NEZDAR LHO_NEZDAR KU_DATUM VerzeProDera1 "
     "VerzeProSRZDolbeny VerzeProVorna ExportProDAZ VerzeProLomav LHO"},
    {&TOddeleni::StaticClass, "ODD ODD_ID OwnerLHC_KOD OwnerLHC_NAZ DilecMN SmazanyDilecMN Dilec Ulozeno"},
    {&TDilec::StaticClass, "DIL CeleOznaceni CeleOznaceniKratce"},
    {&TPorost::StaticClass,
     "POR PAS_OHR PAS_OHR_XML LES_OBL LES_PODOBL LES_PODOBL_XML LES_OBL_XML KAT_SPEC ZVL_STATUT ZVL_STATUT_XML "
     "ZVL_STATUTLom ZVL_STATUT2 ZVL_STATUT3 ZVL_ST_Pridej MAJ_KOD MAJ_DRUH MAJ_NAZ MAJ_NAZ_xml MAJ_DR_NAZ SDR_POR "
     "DRUH_POZ OLH_98 OLH_98n OLH_LIC OLH_PRAV_TIT OLH_ID OLH_XML POR_TEXT POR_TEXT_1Radek POR_TEXT_Vse POR_TEXT_Xml "
     "POR_TEXT_Vse_BezZavin PRIDPOZN HIST_ROZD HIST_LHC HIST_LHPOD KATEG_ST HlavniKATEGORIE HlavniZVL_STATUT "
     "CisHlKATEG DRUH_UZIV_ST TER_SK_POR_ST ORG_UROVEN1 ORG_UROVEN2 ORG_UROVEN3 ORG_UROVEN1_nazev ORG_UROVEN2_nazev "
     "ORG_UROVEN3_nazev ORG_UROVEN OLH_nazev DRUH_POZ_nazev CeleOznaceni CeleOznaceniKratce "
     "PoradiAktualnihoKatastruZeSkupin PocetKatastruZeSkupin LES_OBL_nazev LES_PODOBL_nazev ZVL_STATUT_nazev "
     "PAS_OHR_nazev SDR_POR_nazev PocetSkupinBezlaJPaOst NejvyssiPocetzBzlJPOst OlH_DleTb_Majetky POR_V POR_P "
     "KategorieVcetnePrekryvu_zTabulkyPorostu ZvlStVcetnePrekryvu_zTabulkyPorostu Texty_Z_KategPor VLASTNIK ZONACE "
     "PODZONA CISLO_ZONY EVCISLO_ZONY Vyb_Les BezPrir CHKO_Z_POR"},
    {&TLesniPlosnyPrvek::StaticClass,
     "PouzivatPlochuJakoVymeru PlochaDleP0110 VymeraDleP0110 Plocha0 StaraPlocha Vymera Plocha KVAL_P POT_VLAST "
     "KAT_PAR_KOD SKUPPARC LES_URAD LLES_URAD LES_URAD_Z_KU_KOD NactiORPzKU NactiORPzKU6 KU_KOD KU_KOD_xml "
     "KATUZE_KOD ORP KRAJ NazevKatastru LES_URAD_Nazev LES_URAD_NazevBezCisla KU_NAZ KVAL_P_nazev Zona1 "
     "CISLO_TEL_XML CISLO_TEL_Lom PridejCislo_TEL LT SLT PLT PLT_XML PLT_nazev "
     "EVL_KOD EVL_KOD_XML EVL_KODLom EVL_KODmn PO_KOD CHKO_KOD CHKO_Z_KOD NP_KOD NP_Z_KOD NPP_KOD NPP_KOD_XML "
     "NPP_KODLom NPP_KODmn NPR_KOD NPR_KOD_XML NPR_KODLom NPR_KODmn PP_KOD PR_KOD SCHU_KOD SCHU_KOD_XML OCHR_PRIR "
     "OCHR_PRIR_telvava OCHR_PRIR_Nazvy OCHR_PRIR_pocet_RadkuProTisk MNG_REZIM NPS_KOD_1 PR_Nazev PP_Nazev PO_Nazev "
     "NP_Z_Nazev NP_Nazev CHKO_Z_Nazev CHKO_Nazev SCHU_Nazev PR_Nazev_HEL PP_Nazev_HEL PO_Nazev_HEL NP_Z_KOD_HEL "
     "NP_Nazev_HEL CHKO_Z_KOD_HEL CHKO_Nazev_HEL SCHU_Nazev_HEL EVL_NazevMN_HEL NPP_NazevMN_HEL NPR_NazevMN_HEL "
     "LVS LVS_XML LVS_Nazev ChybaVOchrPrir"},
    {&TPorostniSkupina::StaticClass,
     "PSKzEtazi3 PSKzEtaziProKont1 PSK_Nactene PSK PSK_XML SLT STAN_RADA PRIB_VZD CIL_HS HOSP_TVAR TER_TYP "
     "TER_TYP_Nazev Terenni_skupina Uzivatel HOSP_ZP HOSP_ZP_Nazev PSK_P PSK_P_TAX PSK_P_XML PSK_P0_XML PSK_P0 "
     "PSK_V_XML PSK_V DAN DAN_Nazev POT_VLAST_Nazev PSK_TEXT PRIDPOZN PocetRadkuProPlanPece MAJ_KOD MAJ_DRUH "
     "CelZakmZEtazi CeleOznaceni Ozn CeleOznaceniKratce PSK_KVAL_Vypocet PSK_KVAL_BezVypoctu PSK_PzEtaz_PP SRAFA "
     "Skup_TO_P Skup_TV_P Skup_PRO_P Skup_TV_PRO_P Skup_PomRek_DomVyst ZPUSOB_P0135 Pl_Zasahu_P0135 Proc_P0135 "
     "ProcTO_P0135 JePritomenNMD_DTO NMD_Text DTO_Text Poznamka_Text StareOzn Face BotanLok ZoolLok StupPrir "
     "TypManag TypManag_Nazev TO_P_P0135 PLT_PSK TxtNepis TypPrirStan TYP_STANOVISTE_Nazev KodPrirStan "
     "TYP_STANOVISTE Biotop RSO Revize BIOTOP_REVIZE Prioritni BIOTOP_PRIORITNI Rok_Sum BIOTOP_REVIZE_ROK "
     "StupPriroz KodLokDruh STUPEN_PRIROZENOSTI PocetCasti PocetCastiSlovne"},
    {&TCastParcely::StaticClass,
     "PAR_SKU_KN PAR_CIS PAR_POD PAR_DIL CP_P0r CP_CAST PAR_P0r PAR_Vr DRUH_POZ CP_P0 PAR_P0 PAR_V"},
    {&TLesniPlosnyNeporostniPrvek::StaticClass, "VYUZITI INV_CIS MAJ_KOD MAJ_DRUH MAJ_NAZ"},
    {&TKategorie1::StaticClass, "KAT_SPEC KATEGORIE CeleOznaceni"},
    {&TZvlSt::StaticClass,
     "ZVL_STATUT ZVL_STATUT_nazev ZVL_STATUT_nazevZkr ZVL_STATUT_XML ZVL_STATUT_P Z_Porostu CisloZvlStInduktDopredu "
     "CeleOznaceni"},
    {&TOrg_Uroven::StaticClass, "ORG_UROVEN CeleOznaceni"},
    {&TKategorie1MN::StaticClass,
     "KATEGORIEint Kategorie1 KategorieVcetnePrekryvu KategorieVcetnePrekryvuSMezerama NovaKategorieVcetnePrekryvu "
     "NovaKategorieVcetnePrekryvuSCarkama"},
    {&TZvlStMN::StaticClass,
     "ZvlSt ZvlStVcetnePrekryvu NovaZvlStVcetnePrekryvu NovaZvlStVcetnePrekryvuSCarkama ZvlStVcetnePrekryvuBezMazani"},
    {&TDrevinaMN::StaticClass, "TV_jehlicnata TO_jehlicnata TV_listnata TO_listnata"},
    {&TZalesneniMN::StaticClass, "Zalesneni PlochaZalesneni ProcentoZalesneni Pl_Listnata Pl_Jehlicnata"},
    {&TZalesneni::StaticClass,
     "ZAL_DRUH ZAL_P ZAL_DR ZAL_DR_P ZpZadZal ZAL_P_st Jehlicnaty Jehlicnaty_ZAL ZAL_DRvPoradku "
     "ZAL_DR_zkratka_nebo_nazev_nemecky CeleOznaceni ZAL_DRjeMelioracni"},
    {&TPoskozeni::StaticClass,
     "POSKOZ_D POSKOZ_R POSKOZ_ST POSKOZ_D_nazev POSKOZ_Slovne POSKOZ_ciselne POSKOZ_R10 POSKOZ_D_xml POSKOZ_R_xml "
     "CeleOznaceni"},
    {&TNasobny_LongInt::StaticClass, "CISLO_LongInt"},
    {&TNasobny_Vlastnik::StaticClass, "CISLO_TEL"},
    {&TRadekPole::StaticClass, "Klasifikator ProPlocha Soucet"},
    {&TOwPopisText::StaticClass, "ODD PORDIL"},
};

std::vector<std::string> StoredOwn(const TClassInfo& cls) {
  std::vector<std::string> out;
  // Walks the same range as OwnNames, so a property the class only declares again stays at its
  // parent's index and is left out, whatever its flag.
  for (size_t i = cls.Parent->Props.size(); i < cls.Props.size(); ++i)
    if (cls.Props[i].StoredFlag == rtl::Stored::Always) out.push_back(cls.Props[i].Name);
  return out;
}

}  // namespace

TEST(PlanClasses, PublishedNamesInTheirOrder) {
  for (const ClassList& entry : kLists) {
    const TClassInfo& cls = entry.cls();
    // All classes share one loop, so the trace is what tells which class a failed name belongs to.
    SCOPED_TRACE(cls.Name);
    std::vector<std::string> own;
    for (const std::string& name : Split(entry.names)) {
      EXPECT_NE(cls.FindProp(name), nullptr) << name;
      // A name the parent already has is not an addition; it must only be found. If the parent
      // publishes A B and the list says B C, own becomes C, and Props must read A B C for OwnNames
      // to give the same.
      if (cls.Parent->IndexOfProp(name) < 0) own.push_back(name);
    }
    EXPECT_EQ(OwnNames(cls), own);
  }
}

TEST(PlanClasses, StoredPropertiesAreTheDataModelsOwn) {
  // LES_OBL is expected here and LES_OBL_XML is not, because the second is computed from the
  // first; DerivedPropertyKindsAndAccess checks its flag directly.
  EXPECT_EQ(StoredOwn(TPorost::StaticClass()),
            Split("POR PAS_OHR LES_OBL LES_PODOBL KAT_SPEC MAJ_KOD MAJ_DRUH SDR_POR DRUH_POZ OLH_98 OLH_98n "
                  "POR_TEXT_Vse HIST_ROZD HIST_LHC HIST_LHPOD KATEG_ST DRUH_UZIV_ST TER_SK_POR_ST ORG_UROVEN1 "
                  "ORG_UROVEN2 ORG_UROVEN3 ZONACE PODZONA CISLO_ZONY EVCISLO_ZONY Vyb_Les BezPrir CHKO_Z_POR"));
  // The ending of a name does not decide its flag. EVL_KOD_XML and EVL_KODLom are expected beside
  // EVL_KOD, while PLT_XML is not expected beside PLT, so each new property has to be entered by
  // hand.
  EXPECT_EQ(StoredOwn(TLesniPlosnyPrvek::StaticClass()),
            Split("PouzivatPlochuJakoVymeru PlochaDleP0110 VymeraDleP0110 Plocha0 StaraPlocha Vymera KVAL_P "
                  "KAT_PAR_KOD SKUPPARC LLES_URAD KU_KOD Zona1 LT SLT PLT EVL_KOD EVL_KOD_XML EVL_KODLom PO_KOD "
                  "CHKO_KOD CHKO_Z_KOD NP_KOD NP_Z_KOD NPP_KOD NPP_KOD_XML NPP_KODLom NPR_KOD NPR_KOD_XML NPR_KODLom "
                  "PP_KOD PR_KOD SCHU_KOD SCHU_KOD_XML OCHR_PRIR MNG_REZIM NPS_KOD_1 LVS"));
  EXPECT_EQ(StoredOwn(TPorostniSkupina::StaticClass()),
            Split("PSK_Nactene PSK PRIB_VZD CIL_HS HOSP_TVAR TER_TYP Terenni_skupina Uzivatel HOSP_ZP PSK_P DAN "
                  "PSK_TEXT SRAFA ZPUSOB_P0135 Proc_P0135 ProcTO_P0135 StareOzn Face BotanLok ZoolLok StupPrir "
                  "TypManag TxtNepis KodPrirStan TYP_STANOVISTE Biotop RSO Revize BIOTOP_REVIZE Prioritni "
                  "BIOTOP_PRIORITNI Rok_Sum BIOTOP_REVIZE_ROK StupPriroz KodLokDruh STUPEN_PRIROZENOSTI PocetCasti "
                  "PocetCastiSlovne"));
  // Second names share the value of the first.
  TOstatni ost;
  // The value is written under one name, then looked for in the member and under the other name.
  // 2.5 has an exact binary form, so comparing doubles for equality is sound here.
  ost.SetPropValue("OP_P0", "2.5");
  EXPECT_EQ(ost.Plocha0, 2.5);
  EXPECT_EQ(ost.GetPropValue("OST_P0"), ost.GetPropValue("OP_P0"));
  for (const char* name : {"OST", "OST_P0", "OST_VYUZ", "DRUH_POZ_OST"})
    EXPECT_EQ(TOstatni::StaticClass().FindProp(name)->StoredFlag, rtl::Stored::Never) << name;
  // The flag belongs to the class as well as the name: DRUH_POZ is Never on TJinyPozemek and
  // Always on TOstatni. FindProp must return the entry of the class it is asked on.
  EXPECT_EQ(TJinyPozemek::StaticClass().FindProp("DRUH_POZ")->StoredFlag, rtl::Stored::Never);
  EXPECT_EQ(TOstatni::StaticClass().FindProp("DRUH_POZ")->StoredFlag, rtl::Stored::Always);
  EXPECT_EQ(TOddeleni::StaticClass().FindProp("ODD_ID")->StoredFlag, rtl::Stored::Never);
}

// The sixteen stream classes keep their registration order and numbers; the
// other plan classes and sets are registered after them.
TEST(PlanClasses, RegisteredForStreamsInOrder) {
  // The records looked up below exist only after registration. The hierarchy fixture calls this
  // before each of its tests, so repeated calls must do no harm.
  RegisterForestBaseClasses();
  TNerionClasses& registry = GlobalClassRegistry();
  // A negative value means that no record has been seen yet. The first number is left open and
  // only the steps are fixed: if TEtaz had 10, TDrevina must have 11 and TOstatni 25.
  int32_t previous = -1;
  for (const char* name : {"TEtaz", "TDrevina", "TDrevinaMN", "TPoskozeni", "TZalesneniMN", "TZalesneni",
                           "TPorostniSkupinaMoje", "TZvlSt", "TKategorie1", "TDilecMoje", "TPorostMoje",
                           "TOddeleniMoje", "TLHCMoje", "TBezlesi", "TJinyPozemek", "TOstatni"}) {
    TNerionClass* record = registry.FindClassRecord(name);
    // An assertion that ends the test, because the record is dereferenced next.
    ASSERT_NE(record, nullptr) << name;
    if (previous >= 0) {
      EXPECT_EQ(record->ID, previous + 1) << name;
    }
    previous = record->ID;
  }
  for (const char* name : {"TLHC", "TPorostniSkupina", "TEtazMN", "TOwPopisTextMN"}) {
    TNerionClass* record = registry.FindClassRecord(name);
    ASSERT_NE(record, nullptr) << name;
    // Here previous stays at the number of TOstatni. These classes must come after it, but gaps
    // and their order among themselves are free.
    EXPECT_GT(record->ID, previous) << name;
  }
}

// Derived properties are published with the kind and access of their values.
TEST(PlanClasses, DerivedPropertyKindsAndAccess) {
  struct Case { const TClassInfo& (*cls)(); const char* name; rtl::TypeKind kind; bool readable, writable; };
  // TO_P_ZAL is the one case that is written and not read; its effect shows in other members, as
  // the next test does with TO_P. The other rows are read-only views.
  const Case cases[] = {
      {&TEtaz::StaticClass, "TO_P_ZAL", rtl::tkFloat, false, true},
      {&TEtaz::StaticClass, "MZDDleHS", rtl::tkInteger, true, false},
      {&TEtaz::StaticClass, "MZDzeZales", rtl::tkInteger, true, false},
      {&TEtaz::StaticClass, "Etaz_VYCETNI_ZAKLADNA", rtl::tkInteger, true, false},
      {&TEtaz::StaticClass, "MZD_xml", rtl::tkLString, true, false},
      {&TEtaz::StaticClass, "ZAL_DRUH_ETAZ", rtl::tkLString, true, false},
      {&TPorost::StaticClass, "LES_OBL_XML", rtl::tkLString, true, false},
      {&TPorost::StaticClass, "LES_PODOBL_XML", rtl::tkLString, true, false},
  };
  for (const Case& c : cases) {
    const TPropInfo* p = c.cls().FindProp(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Kind, c.kind) << c.name;
    EXPECT_EQ(p->Readable(), c.readable) << c.name;
    EXPECT_EQ(p->Writable(), c.writable) << c.name;
    // Weaker than the checks for Never above: a derived property may carry another flag, as long
    // as it is not Always.
    EXPECT_NE(p->StoredFlag, rtl::Stored::Always) << c.name;
  }
}

TEST(PlanClasses, DerivedViewsOfStoreyAndStand) {
  TEtaz e;
  e.TO_P = 1.5;
  e.PlochaZalesneniEtaze = 1.5;
  // The number has a decimal comma, while the test of second names writes one with a point;
  // SetPropValue has to take both. The two areas are equal at 1.5 beforehand, which is the
  // condition for both to move to 2.25.
  e.SetPropValue("TO_P_ZAL", "2,25");
  EXPECT_EQ(e.TO_P, 2.25);
  EXPECT_EQ(e.GetZAL_P_TAX(), 2.25);  // the planting area followed the felling area
  // Now the areas differ, 0.5 against 2.25, so setting the felling area to 3 must leave the
  // planting area alone.
  e.PlochaZalesneniEtaze = 0.5;
  e.SetTO_P_ZAL(3);
  EXPECT_EQ(e.GetZAL_P_TAX(), 0.5);
  e.SetZAL_DRUH("1");
  EXPECT_EQ(e.GetPropValue("ZAL_DRUH_ETAZ"), "1");
  // MZD stays at 35 and TO_P at 0 for both of the next reads, so the change of VEK from 10 to 90
  // alone turns the empty text into 35.
  e.MZD = 35;
  e.VEK = 10;
  e.TO_P = 0;
  EXPECT_EQ(e.GetPropValue("MZD_xml"), "");  // no compulsory share
  e.VEK = 90;
  EXPECT_EQ(e.GetPropValue("MZD_xml"), "35");
  // At the same VEK of 90 an emptied share reads as 0. The empty text is kept for a storey that
  // has no share to report, as at VEK 10.
  e.SetMZDs("");
  EXPECT_EQ(e.GetPropValue("MZD_xml"), "0");

  TPorost p;
  // One value has a blank inside and the other has blanks at both ends, so the XML views must drop
  // blanks wherever they stand, not just trim.
  p.LES_OBL = "3 a";
  p.LES_PODOBL = " 1 ";
  EXPECT_EQ(p.GetPropValue("LES_OBL_XML"), "3a");
  EXPECT_EQ(p.GetPropValue("LES_PODOBL_XML"), "1");
  // With this kind of data source the getter pads the code to three characters, 41 and a blank.
  // The XML view must still come out without the padding.
  p.DataSourceKind = 6;
  p.LES_OBL = "41";
  EXPECT_EQ(p.GetLES_OBL(), "41 ");
  EXPECT_EQ(p.GetPropValue("LES_OBL_XML"), "41");
}

TEST(PlanClasses, EntryModeEnumerations) {
  TDrevina d;
  // The mode is published as the name of an enumeration value but kept as a short text code:
  // DleKrZak is stored as 4 and must read back as DleKrZak.
  d.SetPropValue("ZpZadZasT", "DleKrZak");
  EXPECT_EQ(d.ZPZADZAS, "4");
  d.SetPropValue("ZpZadTVT", "TVDleCEL");
  EXPECT_EQ(d.ZpZadTV, "3");
  EXPECT_EQ(d.GetPropValue("ZpZadZasT"), "DleKrZak");
  // A blank code, set past the setter, must read as TVDleProc and not fail.
  d.ZpZadTV = " ";
  EXPECT_EQ(d.GetZpZadTVT(), TVDleProc);
}

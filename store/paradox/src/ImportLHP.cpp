/*
 * Builds the tree of a division from the flat, numbered fields of old plan records. Each reader
 * creates an element, makes it current in its parent's collection and calls the reader of the
 * level below, which finds its parents through those current elements. The record reader r is
 * shared: the levels advance it together and stop when the division, compartment, owner or storey
 * changes. Exceptions are mostly caught at the level where they arise and told through
 * TellRefused, so that reading can go on. NactiLHC_LHP stands apart and fills the plan header.
 */
#include "store/ImportLHP.h"

#include <stdexcept>
#include <utility>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "forest/StandLetter.h"
#include "framework/FileElements.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "store/UnivStareLHP.h"

namespace {

// Old numeric species codes and their abbreviations, in the order of the table.
constexpr std::pair<int, const char*> kStareKodyDrevin[] = {
    {1, "SM "},  {2, "SMP"},  {3, "SMC"},  {4, "SMS"},  {5, "SMO"},  {6, "SME"},  {9, "SMX"},  {10, "JD "},
    {11, "JDO"}, {12, "JDJ"}, {13, "JDK"}, {14, "JDV"}, {16, "JDX"}, {18, "DG "}, {20, "BO "}, {21, "BOC"},
    {22, "BKS"}, {23, "VJ "}, {24, "LMB"}, {25, "BOP"}, {27, "BOX"}, {28, "KOS"}, {29, "BL "}, {30, "MD "},
    {31, "MDX"}, {33, "TS "}, {35, "JAL"}, {39, "JX "}, {40, "DB "}, {41, "DBS"}, {42, "DBZ"}, {43, "DBC"},
    {44, "DBP"}, {45, "DBB"}, {47, "DBX"}, {48, "CER"}, {50, "BK "}, {51, "HB "}, {52, "JV "}, {53, "KL "},
    {54, "BB "}, {55, "JVJ"}, {56, "JVX"}, {57, "JS "}, {58, "JSA"}, {59, "JSU"}, {60, "JL "}, {61, "JLH"},
    {62, "JLV"}, {63, "AK "}, {64, "BR "}, {65, "BRP"}, {66, "JR "}, {67, "BRK"}, {68, "MK "}, {70, "OR "},
    {71, "ORC"}, {72, "PL "}, {74, "TR "}, {75, "STR"}, {76, "HR "}, {77, "JB "}, {79, "LTX"}, {80, "LP "},
    {81, "LPV"}, {82, "LPS"}, {83, "OL "}, {84, "OLS"}, {85, "OLZ"}, {86, "OS "}, {87, "TP "}, {88, "TPC"},
    {89, "TPX"}, {90, "TPS"}, {91, "JIV"}, {92, "VR "}, {93, "KS "}, {94, "KJ "}, {95, "PJ "}, {97, "LMX"},
    {98, "KR "}, {99, "SOU"}};
// The count is checked at compile time, so a row lost or doubled in editing stops the build.
static_assert(std::size(kStareKodyDrevin) == 82);

// The full designation of an element for messages and progress lines.
std::string Oznaceni(TElement* e) { return e ? e->GetPropValue("CeleOznaceni") : std::string(); }

int Cislo(TUnivStareLHP* r, int n) { return DigitsToInt(r->D(n)); }
// Areas stand in the record as whole hundredths: 125 becomes 1.25.
double Plocha(TUnivStareLHP* r, int n) { return Cislo(r, n) / 100.0; }

// The storey designation of a record, normalised.
std::string OznaceniEtaze(TUnivStareLHP* r) { return NormalizeEtazNoZero(r->D(16)); }

// These four helpers follow the chain of current elements down from the division. A gap at one
// level gives null for the levels below it, so a caller needs to test only the element it asked
// for.
TDilec* AktualniDilec(TOddeleni* o) { return o ? o->GetDilecMN()->Current() : nullptr; }
TPorost* AktualniPorost(TOddeleni* o) {
  TDilec* d = AktualniDilec(o);
  return d ? d->GetPorostMN()->Current() : nullptr;
}
TPorostniSkupina* AktualniSkupina(TOddeleni* o) {
  TPorost* p = AktualniPorost(o);
  return p ? p->GetPorostniSkupinaMN()->Current() : nullptr;
}
TEtaz* AktualniEtaz(TOddeleni* o) {
  TPorostniSkupina* s = AktualniSkupina(o);
  return s ? s->GetEtazMN()->Current() : nullptr;
}

// The record still belongs to the compartment being read.
bool VeteDilce(TUnivStareLHP* r, TOddeleni* o, TDilec* d) {
  // The end of the file is tested before a field is read, and a null compartment ends the loop
  // that asks.
  return !r->Eof() && Cislo(r, 7) == o->ODD && d && r->D(8) == d->DIL;
}

// A step that moved no record (it failed before reading one) has the record
// skipped, so that no reading loop turns on one record for ever.
template <class F>
void KrokSPosunem(TUnivStareLHP* r, F step) {
  int64_t pred = r->RecordCount();
  step();
  if (!r->Eof() && r->RecordCount() == pred) r->Next();
}

// Cleaning: the area adds up; a non-zero sum takes the record's urgency.
void PravidloProreznaVychova(TEtaz* etaz, TUnivStareLHP* r) {
  // PRO_P grows over the records of a storey. Once the sum is non-zero, each later record
  // overwrites the urgency, even one that adds no area. An urgency of "3" is stored as "1" with
  // PRO_POC 2.
  etaz->PRO_P += Plocha(r, 47);
  if (!SameFloat(3, etaz->PRO_P, 0)) {
    etaz->PRO_NAL = r->D(46);
    etaz->PRO_POC = 1;
    if (RemoveSpaces(r->D(46)) == "3") {
      etaz->PRO_NAL = "1";
      etaz->PRO_POC = 2;
    }
  }
}

}  // namespace

std::string StaryKodDrevinyNaZkratku(int code) {
  // A code that is not in the table, such as 7, gives three blanks, the same width as the
  // abbreviations; 40 gives "DB ".
  for (const auto& [kod, zkratka] : kStareKodyDrevin)
    if (kod == code) return zkratka;
  return "   ";
}

std::string OwnerKeyOfRecord(TUnivStareLHP* r) {
  // Joins the last two digits of field 10 with field 31 times 100, as text: 312 and 45 give "12"
  // and "4500", so "124500".
  return std::to_string(Cislo(r, 10) % 100) + std::to_string(Cislo(r, 31) * 100);
}

// Takes the part of field 10 that OwnerKeyOfRecord leaves out: 312 gives 3. Kind and key must both
// match for a record to belong to a stand's owner.
int OwnerKindOfRecord(TUnivStareLHP* r) { return Cislo(r, 10) / 100; }

// ---------------------------------------------------------------- header

void NactiLHC_LHP(TLHC* lhc, TUnivStareLHP* r) {
  if (!lhc || !r) return;
  std::string kod = r->D(2) + r->D(3) + r->D(4) + r->D(5);
  lhc->LHC_KOD = DigitsToInt(kod);
  // These values from the record and today's date are set first; they stay when the code list has
  // no matching row or cannot be read.
  lhc->LHC_NAZ = "Ze staré věty :" + kod + "  " + r->D(1);
  lhc->LHP_OD = DateTimeToText(rtl::Date());
  lhc->LHP_DO.clear();
  lhc->PUVOD_DAT = "LHP 160";
  try {
    db::TTable seznam;
    seznam.TableType = db::ttParadox;
    seznam.Exclusive = true;
    seznam.SetTableName(AppFolder() + "ciselnik\\SEZLHC00.DB");
    seznam.Open();
    db::TField& kodPole = seznam.FieldByName("LHC_KOD");
    db::TField& a = seznam.FieldByName("A");
    for (seznam.First(); !seznam.Eof(); seznam.Next()) {
      std::string k = RemoveSpaces(kodPole.AsString());
      // Only a row with a blank A counts, and the first such row with the right code ends the
      // search.
      if (!k.empty() && DigitsToInt(k) == lhc->LHC_KOD && RemoveSpaces(a.AsString()).empty()) {
        // The three texts are read before the first is assigned, so a column that cannot be read
        // leaves the earlier values whole and not half replaced.
        std::string od = seznam.FieldByName("LHP_OD").AsString();
        std::string doKdy = seznam.FieldByName("LHP_DO").AsString();
        std::string nazev = seznam.FieldByName("LHC_NAZ").AsString();
        lhc->LHP_OD = od;
        lhc->LHP_DO = doKdy;
        lhc->LHC_NAZ = nazev;
        break;
      }
    }
  } catch (const std::exception&) {
    rtl::ShowMessage("Nebudou načteny položky LHP_OD,LHP_DO,LHC_NAZ z číselníku LHC");
  }
}

// ---------------------------------------------------------------- division and compartment

void NactiOddeleni_LHP(TOddeleni*& oddeleni, TUnivStareLHP* r, TStatusControl* progress) {
  TRefusedRows refused;  // told together once the division is read
  // The new division goes to the caller through the reference before its compartments are read;
  // nothing here deletes it.
  oddeleni = new TOddeleni;
  oddeleni->SetName(r->D(7));
  oddeleni->ODD = Cislo(r, 7);
  ShowStatusText("Z lhp načítám oddělení " + r->D(7), progress);
  // The first record with another number ends the division. If the same number came back later in
  // the file, the next call would start a separate division for it.
  while (!r->Eof() && Cislo(r, 7) == oddeleni->ODD)
    KrokSPosunem(r, [&] { NactiDilec_LHP(oddeleni, r, progress); });
}

void NactiDilec_LHP(TOddeleni* o, TUnivStareLHP* r, TStatusControl* progress) {
  std::string pismeno = r->D(8);
  TDilecMN* dilce = o->GetDilecMN();
  dilce->SetNovyPrvek(pismeno);
  TDilec* dilec = dilce->Current();
  if (!dilec) {
    // The letter appeared earlier in this division: its records are left out.
    TellRefused("nelze přidat stejný dílec");
    while (!r->Eof() && Cislo(r, 7) == o->ODD && r->D(8) == pismeno) r->Next();
    // The letter's records are already passed here, so KrokSPosunem sees the movement and skips
    // nothing more.
    return;
  }
  dilec->SetDIL(pismeno);
  // An exception that gets this far ends the compartment. Its remaining records go back to
  // NactiOddeleni_LHP, which tries the same letter again, finds it taken and has them left out.
  try {
    while (VeteDilce(r, o, dilec)) KrokSPosunem(r, [&] { NactiPorost_LHP(o, r, progress); });
  } catch (const std::exception&) {
    TellRefused(" Bacha Bacha");
  }
}

// ---------------------------------------------------------------- stand

void NactiPorost_LHP(TOddeleni* o, TUnivStareLHP* r, TStatusControl* progress) {
  TDilec* dilec = AktualniDilec(o);
  if (!dilec) return;
  TPorostMN* porosty = dilec->GetPorostMN();
  std::string pismeno;
  try {
    // The stand letter does not come from the record: stands are divided by owner, and each new
    // one gets a free letter within the compartment.
    NextFreeStandLetter(porosty, pismeno);
    porosty->SetNovyPrvekVzdy(pismeno);
  } catch (const std::exception&) {
    TellRefused(" bacha tvorba dilec NactiPorost_LHP");
  }
  TPorost* porost = porosty->Current();
  if (!porost) {
    TellRefused(" bacha porost je nil");
    return;
  }
  try {
    porost->SetPOR(pismeno);
    ShowStatusText("Z lhp načítám porost   " + porost->GetCeleOznaceni(), progress);
    porost->PAS_OHR = r->D(14);
    porost->KATEG_ST = r->D(9);
    porost->DRUH_UZIV_ST = Cislo(r, 10) / 100;
    porost->TER_SK_POR_ST = r->D(13);
    porost->DRUH_POZ = "10";
    porost->SDR_POR = "N";
    // Kind and key together identify the owner; the reading loop below compares the records with
    // them.
    porost->MAJ_DRUH = OwnerKindOfRecord(r);
    porost->MAJ_KOD = OwnerKeyOfRecord(r);

    TOrg_UrovenMN* urovne = porost->GetOrg_UrovenMN();
    // Two levels are wanted, from fields 6 and 64. An element that is already there is kept and
    // only its value is set.
    if (urovne->GetPocetPrvku() < 1) urovne->SetNovyPrvek(r->D(6));
    if (TOrg_Uroven* prvni = urovne->At(0)) prvni->ORG_UROVEN = Cislo(r, 6);
    if (urovne->GetPocetPrvku() < 2) urovne->SetNovyPrvek(r->D(64));
    if (TOrg_Uroven* druha = urovne->At(1)) druha->ORG_UROVEN = Cislo(r, 64);

    TKategorie1MN* kategorie = porost->GetKategorie1MN();
    kategorie->SetNovyPrvek(r->D(9));
    if (TKategorie1* k = kategorie->Current()) k->KATEGORIE = r->D(9);

    if (r->HasDescriptionFile()) {
      try {
        if (r->HasDescription()) {
          static const char* const kNavesti[8] = {"Popis porostu: ", nullptr, nullptr, "Zdravotní stav: ",
                                                  "Plán hosp.opatření: ", nullptr, "Perspektivní záměr: ", nullptr};
          const std::string mezery(22, ' ');
          // Description entries 1 to 8 are used, so entry i takes label i - 1; an entry without a
          // label of its own gets 22 blanks instead.
          for (int i = 1; i < 9; ++i)
            porost->GetPOR_TEXT()->Add((kNavesti[i - 1] ? std::string(kNavesti[i - 1]) : mezery) +
                                       r->Description()[i]);
        }
      } catch (const std::exception&) {
        TellRefused(" bacha plnění textu dle TLH.");
      }
    }
  } catch (const std::exception&) {
    TellRefused(" bacha plnění NactiPorost_LHP");
  }

  try {
    // Owners in the order A, B, A show the course. The first call makes a stand for A and returns
    // at B, which has no stand yet; NactiDilec_LHP calls again and a stand for B is made. When A
    // comes back, its earlier stand becomes current and reading goes on there, which is why the
    // current stand is fetched anew on each turn.
    while (!r->Eof()) {
      TPorost* aktualni = porosty->Current();
      if (!aktualni || OwnerKeyOfRecord(r) != aktualni->MAJ_KOD || OwnerKindOfRecord(r) != aktualni->MAJ_DRUH ||
          r->D(8) != dilec->DIL || Cislo(r, 7) != o->ODD)
        return;
      // The owner is compared only between groups, as NactiEtazSkupina takes records by
      // compartment and storey alone.
      KrokSPosunem(r, [&] { NactiEtazSkupina(o, r, progress); });
      if (r->Eof()) return;
      std::string klic = OwnerKeyOfRecord(r);
      int druh = OwnerKindOfRecord(r);
      if (klic == aktualni->MAJ_KOD && druh == aktualni->MAJ_DRUH) continue;
      // Back to an earlier stand of the record's owner (the last of several).
      TPorost* shoda = nullptr;
      for (TElement* e : porosty->Prvky()) {
        auto* p = static_cast<TPorost*>(e);
        if (p->MAJ_KOD == klic && p->MAJ_DRUH == druh) shoda = p;
      }
      // Without a match the current stand stays, and the test at the head of the loop returns with
      // the record still waiting.
      if (shoda) porosty->SetAktualniPrvek(shoda);
    }
  } catch (const std::exception&) {
    TellRefused(" bacha cyklus NactiPorost_LHP");
  }
}

// ---------------------------------------------------------------- stand group and storey

void NactiEtazSkupina(TOddeleni* o, TUnivStareLHP* r, TStatusControl* progress) {
  TPorost* porost = AktualniPorost(o);
  TDilec* dilec = AktualniDilec(o);
  if (!porost) return;
  try {
    std::string oznaceni = OznaceniEtaze(r);
    TPorostniSkupinaMN* skupiny = porost->GetPorostniSkupinaMN();
    skupiny->SetNovyPrvek(oznaceni);
    TPorostniSkupina* skupina = skupiny->Current();
    if (!skupina) {
      TellRefused(porost->GetCeleOznaceni() + " vyskytuje se duplicitní označení porostní skupiny." + r->D(16));
      // Only this record is passed over; further records with the same designation come back here
      // and are refused one by one.
      r->Next();
      return;
    }
    skupina->PSK = oznaceni;
    ShowStatusText("Z lhp načítám porSkup    " + Oznaceni(skupina), progress);
    skupina->SetLT(r->D(21));
    skupina->SLT = skupina->LT.substr(0, 2);
    skupina->PRIB_VZD = Cislo(r, 60);
    skupina->TER_TYP = r->D(38);
    skupina->Terenni_skupina = r->D(13);
    // The values of the group and its storey come from this first record alone. The record is not
    // passed yet: the loop below reads it again for its species and measures.
    skupina->SetPSK_P(Plocha(r, 17));
    skupina->Plocha0 = Plocha(r, 17);
    skupina->Vymera = Plocha(r, 17);

    TEtazMN* etaze = skupina->GetEtazMN();
    etaze->SetNovyPrvek(oznaceni);
    TEtaz* etaz = etaze->Current();
    if (!etaz) throw std::runtime_error("etaz");
    etaz->ETAZ = oznaceni;
    ShowStatusText("Z lhp načítám etáž      " + Oznaceni(etaz), progress);
    etaz->VEK = Cislo(r, 18);
    // Field 59 supplies the thousands: 451 in field 19 and 2 in field 59 give 2451.
    etaz->HS = Cislo(r, 19) + 1000 * Cislo(r, 59);
    etaz->ETAZ_PP = Plocha(r, 17);
    etaz->ETAZ_PS = Plocha(r, 17);
    // Field 20 packs two numbers, the last two digits being the second: 12030 gives OBMYTI 120 and
    // OBN_DOBA 30.
    etaz->OBMYTI = Cislo(r, 20) / 100;
    etaz->OBN_DOBA = Cislo(r, 20) % 100;
    etaz->ZAKM = Cislo(r, 22);
    etaz->ZP_TEZ_ST = Cislo(r, 37);
    etaz->TER_TYP_ST = Cislo(r, 38);
    etaz->NALEH_ST = Cislo(r, 46);
    etaz->M_Z_ZASOBY = Cislo(r, 62);
    etaz->HOSP_TV = "V";

    // Blanks are removed on both sides of the comparison, so that padding alone does not end the
    // storey.
    const std::string klic = RemoveSpaces(skupina->PSK);
    while (VeteDilce(r, o, dilec) && RemoveSpaces(OznaceniEtaze(r)) == klic)
      KrokSPosunem(r, [&] { NactiDrevinaZalesneni(o, r, progress); });
    // The shares depend on the areas of the whole storey, so they are worked out after its last
    // record; an exception before this point leaves them out.
    etaz->GetZalesneniMN()->SharesFromAreas();
  } catch (const std::exception&) {
    TellRefused(" bacha NactiEtazSkupina");
  }
}

void NactiDrevinaZalesneni(TOddeleni* o, TUnivStareLHP* r, TStatusControl* progress) {
  // Marks the stage reached, so that the message in the catch can tell where reading of the record
  // failed.
  int krok = 1;
  try {
    TEtaz* etaz = AktualniEtaz(o);
    TPorostniSkupina* skupina = AktualniSkupina(o);
    TDilec* dilec = AktualniDilec(o);
    if (!etaz || !skupina) return;
    if (etaz->VEK <= 0) {
      // A bare area: only afforestation and cleaning, record by record.
      krok = 2;
      const std::string klic = RemoveSpaces(skupina->PSK);
      // VEK was set from the storey's first record and holds for all of it, so this branch reads
      // the storey to its end and leaves the loop in NactiEtazSkupina nothing more to do.
      while (VeteDilce(r, o, dilec) && RemoveSpaces(OznaceniEtaze(r)) == klic) {
        NactiZalesneni_LHP(o, r, progress);
        PravidloProreznaVychova(etaz, r);
        r->Next();
      }
      return;
    }
    krok = 3;
    TDrevinaMN* dreviny = etaz->GetDrevinaMN();
    // The species made here stays current while the record is read, and NactiPoskozeni_LHP hangs
    // the damage on it.
    dreviny->SetNovyPrvekVzdy(rtl::Trim(r->D(23)));
    TDrevina* drevina = dreviny->Current();
    if (!drevina) throw std::runtime_error("drevina");
    drevina->DR_ZKR = r->D(23);
    ShowStatusText("Z lhp načítám drevinu  " + Oznaceni(drevina), progress);
    krok = 4;
    const int d17 = Cislo(r, 17);
    drevina->ZAST = Cislo(r, 24);
    drevina->TLOUSTKA = Cislo(r, 27);
    drevina->VYSKA = Cislo(r, 26);
    drevina->BON_A = Cislo(r, 28);
    drevina->ZAS_TAB_HA = Cislo(r, 30);
    drevina->DR_ZAS_CEL = Cislo(r, 32);
    // Field 17 is in hundredths, hence the factor of 100: 150 in field 32 over an area of 250
    // (2.50) gives 60. A zero area gives 0 and avoids the division.
    drevina->DR_ZAS_HA =
        d17 > 0 ? static_cast<int32_t>(rtl::RoundHalfEven(static_cast<double>(Cislo(r, 32)) / d17 * 100)) : 0;
    drevina->POCET_KMENU = 0;
    drevina->VYCETNI_ZAKLADNA = 0;
    drevina->GEN_KLAS = r->D(28);
    drevina->IMISE = r->D(61);
    drevina->DR_KVAL = r->D(45);
    drevina->PLOCHA_DREVINY = Plocha(r, 25);
    drevina->ZPZADZAS = "8";
    drevina->DR_TV = Cislo(r, 44);
    drevina->N_ProcentoTV = Cislo(r, 43);
    // Needs DR_ZAS_HA from above: 60 with 15 percent gives 9. Halves go to the even number, so 2.5
    // becomes 2.
    drevina->N_ObjemHaTV =
        static_cast<int32_t>(rtl::RoundHalfEven(static_cast<double>(drevina->DR_ZAS_HA) * drevina->N_ProcentoTV / 100));
    drevina->ZpZadTV = "3";
    drevina->DR_TO = Cislo(r, 40);
    drevina->ZpZadTO = "1";
    krok = 5;
    PravidloProreznaVychova(etaz, r);
    // TV_P is a running sum over the storey under the same rule as PRO_P: "3" turns into urgency
    // "1" with a count of 2.
    etaz->TV_P += Plocha(r, 42);
    if (!SameFloat(3, etaz->TV_P, 0)) {
      etaz->TV_NAL = r->D(46);
      etaz->TV_POC = 1;
      if (RemoveSpaces(r->D(46)) == "3") {
        etaz->TV_NAL = "1";
        etaz->TV_POC = 2;
      }
    }
    // Here an urgency of "3" is kept as it stands, and no count is set.
    etaz->TO_P += Plocha(r, 39);
    if (!SameFloat(3, etaz->TO_P, 0)) {
      etaz->TO_NAL = r->D(46);
      etaz->TO_DUVOD = "1";
    }
    krok = 6;
    NactiZalesneni_LHP(o, r, progress);
    krok = 7;
    NactiPoskozeni_LHP(o, r, progress);
    krok = 8;
    // The record is passed only after its planting and damage are read. When a step fails before
    // this, KrokSPosunem in the caller passes it instead.
    r->Next();
  } catch (const std::exception&) {
    TellRefused(" bacha NactiDrevinaZalesneni chyb=" + std::to_string(krok));
  }
}

void NactiZalesneni_LHP(TOddeleni* o, TUnivStareLHP* r, TStatusControl* progress) {
  TEtaz* etaz = AktualniEtaz(o);
  if (!etaz) return;
  // Each number starts a run of three fields: species code, kind and area, so 51 stands for 51, 52
  // and 53. A zero code means an empty run. A code that the table lacks still makes a row, with
  // blanks for its species.
  for (int pole : {48, 51, 54}) {
    int kod = Cislo(r, pole);
    if (kod == 0) continue;
    std::string zkratka = StaryKodDrevinyNaZkratku(kod);
    TZalesneniMN* zalesneni = etaz->GetZalesneniMN();
    zalesneni->SetNovyPrvekVzdy(zkratka);
    TZalesneni* radek = zalesneni->Current();
    if (!radek) continue;
    radek->ZAL_DR = zkratka;
    ShowStatusText("Z lhp načítám zalesnění  " + Oznaceni(radek), progress);
    radek->ZAL_DRUH = r->D(pole + 1);
    radek->ZAL_P = Plocha(r, pole + 2);
    radek->ZpZadZal = 2;
  }
}

void NactiPoskozeni_LHP(TOddeleni* o, TUnivStareLHP* r, TStatusControl* progress) {
  TEtaz* etaz = AktualniEtaz(o);
  TDrevina* drevina = etaz ? etaz->GetDrevinaMN()->Current() : nullptr;
  if (!drevina) return;
  // Each pair names the first of two neighbouring fields: 33 goes with 34, and 35 with 36. A zero
  // in the first leaves the pair out.
  const std::pair<int, const char*> pary[] = {{33, "Z lhp načítám 1.poskozeni  "}, {35, "Z lhp načítám 2.poskozeni  "}};
  for (const auto& [pole, text] : pary) {
    int druh = Cislo(r, pole);
    if (druh == 0) continue;
    TPoskozeniMN* poskozeni = drevina->GetPoskozeniMN();
    poskozeni->SetNovyPrvekVzdy(r->D(pole));
    TPoskozeni* radek = poskozeni->Current();
    if (!radek) continue;
    ShowStatusText(text + Oznaceni(radek), progress);
    radek->POSKOZ_D = druh;
    radek->POSKOZ_ST = druh;
    // The second field of the pair is stored tenfold: 3 becomes 30.
    radek->POSKOZ_R = Cislo(r, pole + 1) * 10;
  }
}

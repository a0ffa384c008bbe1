// A whole run of "Kontrolovat" over a generated unit with the sample's code
// lists and management sets (completed where the unit needs more): with
// every box ticked but those of kNezaskrtnute the unit gives no row; then
// one planted fault per check of the table Vysadby(),
// all in one unit, each in a stand of its own, must give exactly the rows of
// the table (a fault may give rows of further checks; the table names them).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "ConsistentUnit.h"
#include "UnitGenerator.h"
#include "codelists/CiselNerion.h"
#include "codelists/ManagementSetSettings.h"
#include "ProbavaTestSupport.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "probava/Katalog.h"
#include "probava/KontrolniBoxy.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "rtl/Numbers.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "store/Ovr98Sample.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

using namespace probava::test;

namespace {

using Rows = std::vector<std::string>;

// The unit's elements in the order of the walk, for picking the one a
// fault is planted on; each element takes at most one fault.
struct TPrvkyJednotky {
  std::vector<TPorost*> Porosty;
  std::vector<TPorostniSkupina*> Skupiny;
  std::vector<TEtaz*> Etaze;
  std::set<TElement*> Pouzite;

  explicit TPrvkyJednotky(TGeneratedUnit& unit) {
    for (auto& odd : unit.Divisions)
      for (TElement* d : odd->GetDilecMN()->Items())
        for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Items()) {
          auto* por = static_cast<TPorost*>(p);
          Porosty.push_back(por);
          for (int g = 0; TPorostniSkupina* s = por->GetPorostniSkupinaAt(g); ++g) {
            Skupiny.push_back(s);
            for (int i = 0; TEtaz* e = s->GetEtazAt(i); ++i) Etaze.push_back(e);
          }
        }
  }
  // The first stand (group, storey) the condition holds for whose stand has
  // no fault yet; the stand is taken.
  TPorost* Porost(const std::function<bool(TPorost&)>& f = {}) {
    for (TPorost* p : Porosty)
      if (!Pouzite.count(p) && (!f || f(*p))) return Vezmi(p, p);
    ADD_FAILURE() << "no stand left";
    return Porosty.front();
  }
  TPorostniSkupina* Skupina(const std::function<bool(TPorostniSkupina&)>& f = {}) {
    for (TPorostniSkupina* s : Skupiny)
      if (!Pouzite.count(s->OwnerPorost()) && (!f || f(*s))) return Vezmi(s->OwnerPorost(), s);
    ADD_FAILURE() << "no group left";
    return Skupiny.front();
  }
  TEtaz* Etaz(const std::function<bool(TEtaz&)>& f = {}) {
    for (TEtaz* e : Etaze)
      if (!Pouzite.count(e->OwnerPorostniSkupina()->OwnerPorost()) && (!f || f(*e)))
        return Vezmi(e->OwnerPorostniSkupina()->OwnerPorost(), e);
    ADD_FAILURE() << "no storey left";
    return Etaze.front();
  }
  template <class T>
  T* Vezmi(TPorost* p, T* e) {
    Pouzite.insert(p);
    return e;
  }
};

// The first five columns of a finding about the element.
std::string Misto(TPorost& p) {
  return rtl::IntToStr(p.OwnerDilec()->OwnerOddeleni()->ODD) + "|" + p.OwnerDilec()->DIL + "|" + p.POR + "|||";
}
std::string Misto(TPorostniSkupina& s) {
  std::string m = Misto(*s.OwnerPorost());
  return m.substr(0, m.size() - 2) + rtl::TrimRight(s.PSK) + "||";
}
std::string Misto(TEtaz& e) {
  std::string m = Misto(*e.OwnerPorostniSkupina());
  return m.substr(0, m.size() - 1) + rtl::TrimRight(e.ETAZ) + "|";
}

std::string Pl(double v) { return rtl::FloatToStrFixed(v, 3, rtl::DecimalSeparator()); }
std::string Zkratka(TDrevina& d) { return (d.DR_ZKR + "   ").substr(0, 3); }
Rows operator+(Rows a, const Rows& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::string V(TEtaz& e) { return "V etáži \"" + e.ETAZ + "\" "; }
// The rows of 10 for a storey whose set differs from the one its rules
// give: the standard text, or the rules' complaint about each species.
std::string R10(TEtaz& e, int32_t zadany, int32_t vypocteny) {
  return Misto(e) + "10|Hospodářský soubor zadaný \"" + rtl::IntToStr(zadany) + "\" je různý od souboru vypočteného \"" +
         rtl::IntToStr(vypocteny) + "\" dle PHS.";
}
std::string R10(TEtaz& e, const std::function<std::string(const std::string& drevina)>& stiznost) {
  std::string text;
  for (int i = 0; TDrevina* d = e.GetDrevinaAt(i); ++i) text += (text.empty() ? "" : " ") + stiznost(rtl::Trim(d->DR_ZKR));
  return Misto(e) + "10|" + text;
}
std::string BezRadku(const std::string& drevina, const std::string& kategorie) {
  return "Pro drevinu \"" + drevina + "\" a kategorii \"" + kategorie + "\" jsem v Ravlin nenašel odpovídající řádek.";
}
// The set the rules give to a group of the forest type.
int32_t SouborTypu(const std::string& lt) {
  for (const unitgen::TForestType& t : unitgen::ForestTypes())
    if (lt == t.LT) return t.HS;
  return 0;
}

// The row of 83 for a group of one storey named otherwise.
std::string R83(TEtaz& e) {
  TPorostniSkupina& g = *e.OwnerPorostniSkupina();
  return Misto(g) + "83| Označení PSK \"" + g.PSK + "\" neodpovídá označení etáží \"" + rtl::TrimRight(e.ETAZ) + "\".";
}

bool MaTezbu(TEtaz& e) { return e.TO_P > 0.001; }
bool MaProbirku(TEtaz& e) { return e.TV_P > 0.001; }
bool BezZasahu(TEtaz& e) { return !MaTezbu(e) && !MaProbirku(e) && e.PRO_P < 0.001 && e.GetZalesneniMN()->GetPocetPrvku() == 0; }
bool MaZalesneni(TEtaz& e) { return e.GetZalesneniMN()->GetPocetPrvku() > 0; }
TDrevina* PrvniDrevina(TEtaz& e) { return e.GetDrevinaAt(0); }
// A free storey with a species that has a damage row; `d` that species.
TEtaz* EtazSPoskozenim(TPrvkyJednotky& u, TDrevina*& d) {
  return u.Etaz([&d](TEtaz& e) {
    for (int i = 0; TDrevina* x = e.GetDrevinaAt(i); ++i)
      if (x->GetPoskozeniAt(0)) d = x;
    return d != nullptr;
  });
}

// The forest office that the run's lists name but give no ORP number.
constexpr int32_t kUradBezOrp = 7;
// The cadastres of the offices 7 and 8.
constexpr int32_t kKatastrUradu[] = {799001, 899001};

// A planted fault: the check, what is wrong, and the planting, which gives
// the rows it must produce. Faults the 1998 tables do not keep get none:
// a storey code with an index or not in its normal form (82, 122, 131, 137:
// the storey column holds two characters and is read back normalised) and
// one species twice in a storey (133: the rows are kept by species).
struct TVysadba {
  int Cislo;
  const char* Zavada;
  std::function<Rows(TPrvkyJednotky&)> Zasad;
};

std::string R(const std::string& misto, int cislo, const std::string& text) {
  return misto + rtl::IntToStr(cislo) + "|" + text;
}

const std::vector<TVysadba>& Vysadby() {
  static const std::vector<TVysadba> v = {
      {4, "a stand \"q\" without a stand \"p\" before it (also 84: no q)",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.OwnerDilec()->GetPorostMN()->GetPocetPrvku() == 1; });
         p->POR = "q";
         return Rows{R(Misto(*p), 4, "Chybí předcházející porost \"p\""),
                     R(Misto(*p), 84, "Chybné označení porostu - nesmí být použito i,ch,q.")};
       }},
      {11, "a danger zone that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         p->PAS_OHR = "Z";
         return Rows{R(Misto(*p), 11, "Označení pasmo ohrožení\"Z\" neni v číselníku.")};
       }},
      {12, "an urgency of cleaning that the code list lacks (also 63: no cleaning)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(BezZasahu);
         e->PRO_NAL = "9";
         return Rows{R(Misto(*e), 12, "Naléhavost prořezávky \"9\" neni v číselníku."),
                     R(Misto(*e), 63, "Naléhavost prořezávky je \"9\" a pocet zásahů je \"0\".")};
       }},
      {13, "an urgency of thinning that the code list lacks",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaProbirku(e) && e.TV_POC == 1; });
         e->TV_NAL = "Z";
         return Rows{R(Misto(*e), 13, "Naléhavost těžby výchovné \"Z\" neni v číselníku.")};
       }},
      {14, "an urgency of final felling that the code list lacks",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(MaTezbu);
         e->TO_NAL = "Z";
         return Rows{R(Misto(*e), 14, "Naléhavost těžby obnovní \"Z\" neni v číselníku.")};
       }},
      {17, "a way of finding the stock that the code list lacks",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz();
         e->M_Z_ZASOBY = 77;
         return Rows{R(Misto(*e), 17, "Metoda zjištení zásoby \"77\" neni v číselníku.")};
       }},
      {18, "an owner kind that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         p->MAJ_DRUH = 77;
         return Rows{R(Misto(*p), 18, "Označení druhu majitele\"77\" neni v číselníku.")};
       }},
      {22, "a land kind that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         p->DRUH_POZ = "ZZ";
         return Rows{R(Misto(*p), 22, "Označení druhu pozemku\"ZZ\" není v číselníku.")};
       }},
      {27, "a felling reason that the code list lacks, stored as the number it is",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaTezbu(e) && PrvniDrevina(e); });
         e->TO_DUVOD = "7";
         return Rows{R(Misto(*e), 27, "Důvod těžby \"7\" neni v číselníku.")};
       }},
      {35, "a species origin that the code list lacks",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz();
         PrvniDrevina(*e)->DR_PUVOD = "77";
         return Rows{R(Misto(*e), 35, "U dřeviny \"" + rtl::Trim(PrvniDrevina(*e)->DR_ZKR) + "\" není původ \"77\" v číselníku.")};
       }},
      {36, "a species that the code list lacks (also 10: nor the rules)",
       [](TPrvkyJednotky& u) {
         // The species outweighs the others: the rules decide no set.
         TEtaz* e = u.Etaz([](TEtaz& e) { return PrvniDrevina(e) && PrvniDrevina(e)->ZAST > 50; });
         PrvniDrevina(*e)->SetDR_ZKR("ZZ");
         return Rows{R(Misto(*e), 36, "Označení dřeviny \"ZZ\"není v číselníku."),
                     R(Misto(*e), 109, "U \"ZZ  je chybně bonita  \""), Misto(*e) + "10|" + BezRadku("ZZ", "10")};
       }},
      {38, "a planted species that the code list lacks",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(MaZalesneni);
         e->GetZalesneniAt(0)->SetZAL_DR("ZZ");
         return Rows{R(Misto(*e), 38, "Označení dřeviny zalesnění \"ZZ\" není v číselníku.")};
       }},
      {42, "age 0 on a storey with species rows, named as a storey of age (also 44, 46)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && e.VEK > 80; });
         e->VEK = 0;
         const std::string s = Misto(*e->OwnerPorostniSkupina()), v = "V etáži \"" + e->ETAZ + "\" ";
         return Rows{R(Misto(*e), 56, "Věk etáže 0 neodpovídá označení skupiny."),
                     R(Misto(*e), 59, "Není navrženo vylepšení. Věk etáže je 0, zakmenění je " + rtl::IntToStr(e->ZAKM) + "."),
                     R(Misto(*e), 92, "V etáži se vyskytuje MZD a nemá být."),
                     R(s, 42, v + "je věk roven 0 ale existují dřevinné řádky."),
                     R(s, 44, v + "je věk roven 0 ale označení neodpovídá holině."),
                     R(s, 46, v + "je plocha zalesnění různá od plochy holiny.")};
       }},
      {43, "a storey of age without species rows (also 10: no species to decide the set)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(BezZasahu);
         while (TDrevina* d = e->GetDrevinaAt(0)) e->GetDrevinaMN()->FreeElement(d);
         return Rows{R(Misto(*e->OwnerPorostniSkupina()), 43,
                       "V etáži \"" + e->ETAZ + "\" je věk různý od 0 ale neexistují dřevinné řádky."),
                     R10(*e, e->HS, 0)};
       }},
      {47, "planting shares that do not add up to 100",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaZalesneni(e) && !MaTezbu(e); });
         e->GetZalesneniAt(0)->ZAL_DR_P = 60;
         return Rows{R(Misto(*e->OwnerPorostniSkupina()), 47, V(*e) + "není součet procenta zalesnění roven 100.")};
       }},
      {50, "a final felling larger than its group (also 51: with thinning; 113, 121: the volumes of the smaller one)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(MaTezbu);
         TPorostniSkupina* g = e->OwnerPorostniSkupina();
         e->TO_P = g->Plocha + 1;
         Rows rows;
         for (int i = 0; TDrevina* d = e->GetDrevinaAt(i); ++i)
           rows.push_back(R(Misto(*e), 121,
                            "U dreviny " + Zkratka(*d) + " je těžená zásoba(" + rtl::IntToStr(d->DR_TO) +
                                ") různá od zásoby po hektaru krát plocha těžby(" +
                                rtl::IntToStr(rtl::RoundHalfEven(d->DR_ZAS_HA * e->TO_P)) + ")."));
         for (int i = 0; TDrevina* d = e->GetDrevinaAt(i); ++i)
           if (d->DR_ZAS_HA > 0)
             rows.push_back(R(Misto(*e), 113, "U dreviny " + Zkratka(*d) +
                                                  " je těžená zásoba po hektaru menší než 90% zasoby po hekteru ve skupině."));
         rows.push_back(R(Misto(*g), 49, V(*e) + "není plocha zalesnění rovna ploše těžby."));
         return rows + Rows{R(Misto(*g), 50, V(*e) + "je plocha těžby mýtní větší než plocha skupiny."),
                     R(Misto(*g), 51, V(*e) + "je plocha těžby předmýtní+obnovní " + Pl(e->TO_P + e->TV_P) +
                                          " větší než plocha skupiny " + Pl(g->Plocha) + ".")};
       }},
      {53, "a thinning smaller than its group",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaProbirku(e) && e.OwnerPorostniSkupina()->Plocha > 0.5; });
         TPorostniSkupina* g = e->OwnerPorostniSkupina();
         e->TV_P = 0.2;
         return Rows{R(Misto(*g), 53, V(*e) + "je plocha těžby předmýtní menší než plocha skupiny.")};
       }},
      {52, "a cleaning larger than its group of a young storey",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && e.VEK <= 30; });
         TPorostniSkupina* g = e->OwnerPorostniSkupina();
         e->PRO_P = g->Plocha + 1;
         e->PRO_POC = 1;
         e->PRO_NAL = "1";
         return Rows{R(Misto(*g), 52, V(*e) + "je plocha prořezávky větší než plocha skupiny."),
                     R(Misto(*g), 52, V(*e) + "je plocha prořezávky + plocha těžby předmýtní " + Pl(e->PRO_P) +
                                          " větší než plocha skupiny " + Pl(g->Plocha) + ".")};
       }},
      {54, "a cleaning smaller than its group of an old storey (also 57)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && e.VEK > 30 && e.OwnerPorostniSkupina()->Plocha > 0.5; });
         TPorostniSkupina* g = e->OwnerPorostniSkupina();
         e->PRO_P = 0.2;
         e->PRO_POC = 1;
         e->PRO_NAL = "1";
         return Rows{R(Misto(*g), 54, V(*e) + "je plocha prořezávky menší než plocha skupiny."),
                     R(Misto(*e), 57, "Věk etáže " + rtl::IntToStr(e->VEK) + " neodpovídá návrhu prořezávky.")};
       }},
      {58, "species shares that do not add up to 100",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return PrvniDrevina(e) && PrvniDrevina(e)->ZAST > 5; });
         PrvniDrevina(*e)->ZAST -= 5;
         return Rows{R(Misto(*e), 58, "V etáži \"" + e->ETAZ + "\" není součet zastoupení dřevin roven 100.")};
       }},
      {62, "an urgency of thinning without a thinning",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(BezZasahu);
         e->TV_NAL = "2";
         return Rows{R(Misto(*e), 62, "Naléhavost těžby výchovné je \"2\" a pocet zásahů je \"0\".")};
       }},
      {68, "quality 1 with an area other than the measured one",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina([](TPorostniSkupina& g) { return g.KVAL_P == 1; });
         g->Vymera = g->Plocha + 0.5;
         return Rows{R(Misto(*g), 68, " Kvalita plochy je 1 a plocha skupiny se nerovná výměře.")};
       }},
      {69, "quality 2 with an area other than its P0 (also 98: nor the measured one)",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina([](TPorostniSkupina& g) { return g.KVAL_P == 1; });
         g->KVAL_P = 2;
         g->Plocha0 = g->Plocha + 0.5;
         g->Vymera = g->Plocha + 0.5;
         return Rows{R(Misto(*g), 69, " Kvalita plochy je 2 a PSK_P=" + Pl(g->Plocha) + " se nerovná PSK_P0=" + Pl(g->Plocha0)),
                     R(Misto(*g), 98, " Plocha skupiny v LHP " + Pl(g->Plocha) + " se nerovná výměře " + Pl(g->Vymera) +
                                          " ani ploše " + rtl::FloatToStrFixed(g->Plocha0, 5, rtl::DecimalSeparator()) + ".")};
       }},
      {87, "a storey numbered above 17 (also 56, 83)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return e.OwnerPorostniSkupina()->GetEtazMN()->GetPocetPrvku() == 1; });
         e->SetETAZ("18");
         return Rows{R(Misto(*e), 87, "Označení etáže je větší než 17."), R83(*e),
                     R(Misto(*e), 56, "Věk etáže " + rtl::IntToStr(e->VEK) + " neodpovídá označení skupiny.")};
       }},
      {100, "one species planted twice",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaZalesneni(e) && !MaTezbu(e); });
         TZalesneni* z = e->GetZalesneniAt(0);
         z->ZAL_DR_P = 50;
         auto* druha = Novy<TZalesneni>(e->GetZalesneniMN(), z->ZAL_DR + "2");
         druha->ZAL_DRUH = z->ZAL_DRUH;
         druha->SetZAL_DR(z->ZAL_DR);
         druha->ZAL_P = z->ZAL_P;
         druha->ZAL_DR_P = 50;
         return Rows{R(Misto(*e->OwnerPorostniSkupina()), 100, "V zalesnění se opakuje dřevina.")};
       }},
      {104, "an urgency of final felling without a felling (also 140)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(BezZasahu);
         e->TO_NAL = "2";
         const std::string m = Misto(*e->OwnerPorostniSkupina());
         return Rows{R(m, 104, " " + V(*e) + "je TO_NAL=\"2\" a není tam DR_TO ani TO_P."),
                     R(m, 140, " " + V(*e) + "je TO_ZPUSOB=\"\", TO_DUVOD=\"\", TO_NAL=\"2\" a není tam DR_TO")};
       }},
      {107, "a site group other than the start of the forest type (also 10: the set of the new type)",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->LT = "3K1";
         g->PLT = "3K1";
         g->SLT = "4S";
         Rows rows{R(Misto(*g), 107, "Sopubor lesních typů \"4S\" se liší od lesního typu \"3K1\".")};
         for (int i = 0; TEtaz* e = g->GetEtazAt(i); ++i)
           if (e->HS != SouborTypu(g->LT)) rows.push_back(R10(*e, e->HS, SouborTypu(g->LT)));
         return rows;
       }},
      {117, "a forest type longer than three characters (also 10: no rules for it)",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->LT = "3K11";
         g->PLT = "";
         g->SLT = "3K";
         Rows rows{R(Misto(*g), 117, "LT \"3K11\" je delší než 3 znaky.")};
         for (int i = 0; TEtaz* e = g->GetEtazAt(i); ++i)
           rows.push_back(R10(*e, [](const std::string&) { return std::string("Lesni typ \"3K11\" neni v Ravlin."); }));
         return rows;
       }},
      {120, "category 10 with another category over it",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.GetKategorie1MN()->GetPocetPrvku() == 1; });
         p->GetKategorie1MN()->SetNovyPrvek("32c");
         static_cast<TKategorie1*>(p->GetKategorie1MN()->GetAktualniPrvek())->KATEGORIE = "32c";
         return Rows{R(Misto(*p), 120, "Kategorie 10 nesmí mít žádný překryv."),
                     R(Misto(*p), 8,
                       "Kategorie z tabulky PorKTG.DB (silvarex\\číselníky PHS\\ktg zvlst. a ochr prir\\kategorie):\"10\" se "
                       "liší od kategorie v porostu \"10/32c\"")};
       }},
      {130, "a stand without any area",
       [](TPrvkyJednotky& u) {
         // A stand after the last one of its compartment, with the codes of
         // that one.
         TPorost* p = u.Porost([](TPorost& p) { return p.OwnerDilec()->GetPorostMN()->GetPocetPrvku() == 1; });
         const std::string dalsi(1, static_cast<char>(p->POR[0] + 1));
         TPorost* prazdny = TPorost::CopyDeep(p);
         for (TLesniMnozina* plochy : {static_cast<TLesniMnozina*>(prazdny->GetPorostniSkupinaMN()),
                                       static_cast<TLesniMnozina*>(prazdny->GetBezlesiMN()),
                                       static_cast<TLesniMnozina*>(prazdny->GetJinyPozemekMN()),
                                       static_cast<TLesniMnozina*>(prazdny->GetOstatniMN())})
           while (plochy->GetPocetPrvku() > 0) plochy->FreeElement(plochy->Items().front());
         prazdny->POR = dalsi;
         p->OwnerDilec()->GetPorostMN()->SetNextElement(prazdny);
         return Rows{R(Misto(*prazdny), 130,
                       " Porost nemá žádný prvek, tj. ani skupinu, ani bezlesí, ani jiný, ani ostatní.")};
       }},
      {135, "further forest types in the group note without their end",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->PSK_TEXT = "Další LT: 3K1, 3S2";
         return Rows{R(Misto(*g), 135, " Další lesní typy nejsou v poznámce PSK_TEXT úplné.")};
       }},
      {7, "a category that the code list lacks (also 8: the stand table disagrees; 10: no rules for it)",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.GetKategorie1MN()->GetPocetPrvku() == 1; });
         p->GetKategorie1MN()->GetKategorie1()->KATEGORIE = "99";
         Rows rows{R(Misto(*p), 7, "Označení kategorie \"99\" neni v číselníku."),
                   R(Misto(*p), 8,
                     "Kategorie z tabulky PorKTG.DB (silvarex\\číselníky PHS\\ktg zvlst. a ochr prir\\kategorie):\"10\" se "
                     "liší od kategorie v porostu \"99\"")};
         for (int g = 0; TPorostniSkupina* s = p->GetPorostniSkupinaAt(g); ++g)
           for (int i = 0; TEtaz* e = s->GetEtazAt(i); ++i)
             rows.push_back(R10(*e, [](const std::string& d) { return BezRadku(d, "99"); }));
         return rows;
       }},
      {15, "a management form that the code list lacks",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz();
         e->HOSP_TV = "Z";
         return Rows{R(Misto(*e), 15, "Hospodářský tvar \"Z\" neni v číselníku.")};
       }},
      {16, "a management system that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina([](TPorostniSkupina& g) { return g.GetEtazMN()->GetPocetPrvku() == 1; });
         g->HOSP_ZP = 9;
         return Rows{R(Misto(*g->GetEtazAt(0)), 16, "Hospodářský způsob \"9\" neni v číselníku.")};
       }},
      {20, "a forest region that the code list lacks (also 125: no PLT of the region)",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.GetBezlesiAt(0) == nullptr; });
         p->LES_OBL = "99";
         Rows rows{R(Misto(*p), 20, "Označení lesní oblasti\"99\" neni v číselníku.")};
         for (int i = 0; TPorostniSkupina* g = p->GetPorostniSkupinaAt(i); ++i)
           rows.push_back(R(Misto(*p), 125, "U por.sk. " + g->PSK + "  je PLT= \"" + g->PLT + "\" různý od PLT dle tabulky= ."));
         return rows;
       }},
      {21, "a stand kind that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         p->SDR_POR = "Z";
         return Rows{R(Misto(*p), 21, "Označení v kolonce sdružený porost\"Z\" neni v číselníku.")};
       }},
      {26, "an area quality that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->KVAL_P = 9;
         return Rows{R(Misto(*g), 26, "Označení kvality plochy \"9\" není v číselníku.")};
       }},
      {29, "a tax class that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->DAN = "Z";
         return Rows{R(Misto(*g), 29, "Označení osvobození od daně \"Z\" není v číselníku.")};
       }},
      {30, "an owner that the owner table lacks (also 97)",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         p->MAJ_KOD = "99";
         // The owner's manager is then the text of a code the list lacks.
         return Rows{R(Misto(*p), 30, "Číslo majitele \"99\" neni v číselníku."),
                     R(Misto(*p), 97, "V porostu je  OLH=\"" + p->OLH_98n + "\" ,ale v tabulce majitelů je \"*zz2*99\".")};
       }},
      {31, "a cadastre that the unit's list lacks (also 106)",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->KU_KOD = 699099;
         return Rows{R(Misto(*g), 31, "Číslo katastru  \"699099\" není v číselníku."),
                     R(Misto(*g), 106, "Označení 6-ti místného katastru \"699099\" není v číselníku.")};
       }},
      {32, "a forest manager that the unit's list lacks (also 97)",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         const std::string majitele = p->OLH_98n;
         p->OLH_98n = "9";
         return Rows{R(Misto(*p), 32, "Číslo odb.les.hospodáře \"9\" neni v číselníku."),
                     R(Misto(*p), 97, "V porostu je  OLH=\"9\" ,ale v tabulce majitelů je \"" + majitele + "\".")};
       }},
      {34, "an immission grade that the code list lacks",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz();
         PrvniDrevina(*e)->IMISE = "9";
         return Rows{R(Misto(*e), 34, "U dřeviny \"" + rtl::Trim(PrvniDrevina(*e)->DR_ZKR) + "\" nejsou imise \"9\" v číselníku.")};
       }},
      {41, "a rotation other than the management set's",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz();
         e->OBMYTI = 120;
         return Rows{R(Misto(*e), 41,
                       "Hospodářský soubor \"" + rtl::IntToStr(e->HS) + "\" má v PHS obmýtí 110 ,ale v zápisníku je 120")};
       }},
      {9, "a management set that the table lacks (also 10)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz();
         const int32_t spravny = e->HS;
         e->HS = 99;
         return Rows{R(Misto(*e), 9, "Hospodářský soubor \"99\" neni v číselníku."), R10(*e, 99, spravny)};
       }},
      {110, "a species row with a stem far thicker than high",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz();
         PrvniDrevina(*e)->TLOUSTKA = PrvniDrevina(*e)->VYSKA * 3;
         return Rows{R(Misto(*e), 110, "U \"" + Zkratka(*PrvniDrevina(*e)) + "\" je podivný štíhlostní koeficient.")};
       }},
      {139, "a storey share other than its area's",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return e.OwnerPorostniSkupina()->GetEtazMN()->GetPocetPrvku() == 2 &&
                                                 e.OwnerPorostniSkupina()->Plocha > 1; });
         const int32_t podil = e->PODIL_ET;
         e->PODIL_ET = podil + 10;
         const int64_t spravny = rtl::RoundHalfEven(e->ETAZ_PS / e->OwnerPorostniSkupina()->Plocha * 100);
         return Rows{R(Misto(*e), 139,
                       "Nesoulad podílu etáže(PODIL_ET)" + rtl::IntToStr(e->PODIL_ET) + "<>" + rtl::IntToStr(spravny) +
                           ", plochy por.skupiny(PSK_P) a skutečné plochy etáže(ETAZ_PS)")};
       }},
      {128, "an unstocked land without its forest type",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.GetBezlesiAt(0) != nullptr; });
         TBezlesi* b = p->GetBezlesiAt(0);
         b->LT = "";
         b->PLT = "";
         return Rows{R(Misto(*p), 128, "U bezlesi " + b->GetPropValue("BZL") + "  je chybně nebo chybí LT.")};
       }},
      {1, "a compartment named by a small letter (its predecessor is found without regard to case)",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([&u](TPorost& p) {
           TDilec* d = p.OwnerDilec();
           if (d->GetPorostMN()->GetPocetPrvku() != 1) return false;
           for (TElement* e : d->OwnerOddeleni()->GetDilecMN()->Items())
             if (static_cast<TDilec*>(e)->DIL > d->DIL) return false;  // the last compartment
           return true;
         });
         TDilec* d = p->OwnerDilec();
         d->DIL = rtl::LowerCase(d->DIL);
         const std::string m = rtl::IntToStr(d->OwnerOddeleni()->ODD) + "|" + d->DIL + "||||";
         return Rows{R(m, 1, "Chybné označení dílce - Dílec musí být označen velkým písmenem.")};
       }},
      {3, "a stand named by a capital letter",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.OwnerDilec()->GetPorostMN()->GetPocetPrvku() == 1; });
         p->POR = rtl::UpperCase(p->POR);
         return Rows{R(Misto(*p), 3, "Chybné označení porostu - Porost musí být označen malým písmenem.")};
       }},
      {37, "a damage that the code list lacks (also 88)",
       [](TPrvkyJednotky& u) {
         TDrevina* d = nullptr;
         TEtaz* e = EtazSPoskozenim(u, d);
         d->GetPoskozeniAt(0)->SetPOSKOZ_D(77);
         return Rows{R(Misto(*e), 37, "U dřeviny \"" + rtl::Trim(d->DR_ZKR) + "\" není druh poškození \"77\" v číselníku."),
                     R(Misto(*e), 88, "U dřeviny \"" + Zkratka(*d) + "\" je poškození \"77\" různé od 26.")};
       }},
      {39, "a stand without organisational levels (also 40)",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         while (p->GetOrg_UrovenMN()->GetPocetPrvku() > 0) p->GetOrg_UrovenMN()->FreeElement(p->GetOrg_UrovenMN()->Items().front());
         return Rows{R(Misto(*p), 39, "Neexistuje 1.organizační úroveň."), R(Misto(*p), 40, "Neexistuje 2.organizační úroveň.")};
       }},
      {55, "a stocking of 5 where the stock gives more (also 129)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) {
           return e.OwnerPorostniSkupina()->GetEtazMN()->GetPocetPrvku() == 1 && e.ETAZ_PS > 1 && PrvniDrevina(e);
         });
         const int32_t pocitane = e->ZAKM;
         e->ZAKM = 5;
         const std::string t = " Zakmenění vypočtené ze zásoby je " + rtl::IntToStr(pocitane) + " a v zápisníku je 5.";
         return Rows{R(Misto(*e), 55, t), R(Misto(*e), 55, " Zakmenění 5 je neobvyklé."), R(Misto(*e), 129, t)};
       }},
      {65, "a thinning volume above the stock (also 90)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaProbirku(e) && PrvniDrevina(e); });
         TDrevina* d = PrvniDrevina(*e);
         d->DR_TV = d->DR_ZAS_CEL + 50;
         return Rows{R(Misto(*e), 65, "U \"" + Zkratka(*d) + " je objem TV  \"" + rtl::IntToStr(d->DR_TV) + "\" a zásoba je \"" +
                                          rtl::IntToStr(d->DR_ZAS_CEL) + "\"."),
                     R(Misto(*e), 90, "V probírce jsou zadány kubíky.")};
       }},
      {67, "a double thinning of urgency 2 (also 89)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(MaProbirku);
         e->TV_POC = 2;
         return Rows{R(Misto(*e), 67, "Násobná probírka musí mít naléhavost 1"),
                     R(Misto(*e), 89, "Nasobnost probírky \"2\" je různá od 1.")};
       }},
      {91, "an urgent final felling",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz(MaTezbu);
         e->TO_NAL = "1";
         return Rows{R(Misto(*e), 91, "V etáži se vyskytuje naléhavá mýtní těžba.")};
       }},
      {94, "a stock per hectare other than the stock over the area",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && PrvniDrevina(e); });
         TDrevina* d = PrvniDrevina(*e);
         const int32_t vypoctena = d->DR_ZAS_HA;
         d->DR_ZAS_HA += 50;
         return Rows{R(Misto(*e), 94, " Hektarová zásoba u dřeviny " + Zkratka(*d) + " je " + rtl::IntToStr(d->DR_ZAS_HA) +
                                          " ale vypočtená je " + rtl::IntToStr(vypoctena))};
       }},
      {101, "an unstocked land of a kind the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.GetBezlesiAt(0) != nullptr; });
         TBezlesi* b = p->GetBezlesiAt(0);
         b->VYUZITI = "9";
         return Rows{R(Misto(*p), 101, "V bezlesí " + b->GetPropValue("BZL") + " chybná zkratka.")};
       }},
      {138, "a dense storey without any intervention",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && e.ZAKM == 8 && e.VEK < 90 && e.VEK > 3; });
         e->ZAKM = 9;
         return Rows{R(Misto(*e->OwnerPorostniSkupina()), 138,
                       V(*e) + "je věk=" + rtl::IntToStr(e->VEK) + " zakmenění=9 a není naplánován žádný zásah.")};
       }},
      {86, "two storeys of one name in a stand (also 85, 56, 83)",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina([](TPorostniSkupina& g) {
           return g.GetEtazMN()->GetPocetPrvku() == 1 && g.OwnerPorost()->GetPorostniSkupinaAt(1) != nullptr &&
                  g.OwnerPorost()->GetPorostniSkupinaAt(1)->GetEtazMN()->GetPocetPrvku() == 1 &&
                  g.OwnerPorost()->GetPorostniSkupinaAt(0) == &g;
         });
         TEtaz* prvni = g->GetEtazAt(0);
         TEtaz* druha = g->OwnerPorost()->GetPorostniSkupinaAt(1)->GetEtazAt(0);
         druha->SetETAZ(prvni->ETAZ);
         Rows rows{R(Misto(*druha), 56, "Věk etáže " + rtl::IntToStr(druha->VEK) + " neodpovídá označení skupiny."), R83(*druha)};
         for (TEtaz* e : {prvni, druha}) {
           rows.push_back(R(Misto(*e), 86, "V porostu se vyskytují dvě etáže stejného názvu."));
           rows.push_back(R(Misto(*e), 85, "Etáž " + e->ETAZ + ": Problém s indexem."));
         }
         return rows;
       }},
      {19, "a special status that the code list lacks (also 126: the stand table has none)",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         p->SetZVL_STATUT("ZZ");
         return Rows{R(Misto(*p), 19, "Označení zvlaštního statusu \"ZZ\" neni v číselníku."),
                     R(Misto(*p), 126,
                       "Zvl.statut z tabulky PorZVLst.DB (silvarex\\číselníky PHS\\ktg zvlst. a ochr prir\\zvláštní "
                       "statut):\"\" se liší od zvl.statutu v porostu \"ZZ\"")};
       }},
      {23, "a potential owner that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->KAT_PAR_KOD = 77;
         return Rows{R(Misto(*g), 23, "Označení potencionálního vlastníka \"77\" neni v číselníku.")};
       }},
      {66, "a final felling volume above the stock (also 113, 121)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaTezbu(e) && PrvniDrevina(e); });
         TDrevina* d = PrvniDrevina(*e);
         d->DR_TO = d->DR_ZAS_CEL + 50;
         return Rows{R(Misto(*e), 66, "U \"" + Zkratka(*d) + " je objem TO  \"" + rtl::IntToStr(d->DR_TO) + "\" a zásoba je \"" +
                                          rtl::IntToStr(d->DR_ZAS_CEL) + "\"."),
                     R(Misto(*e), 121, "U dreviny " + Zkratka(*d) + " je těžená zásoba(" + rtl::IntToStr(d->DR_TO) +
                                           ") různá od zásoby po hektaru krát plocha těžby(" +
                                           rtl::IntToStr(rtl::RoundHalfEven(d->DR_ZAS_HA * e->TO_P)) + ")."),
                     R(Misto(*e), 113, "U dreviny " + Zkratka(*d) +
                                           " je těžená zásoba po hektaru větší než 125% zasoby po hektaru ve skupině.")};
       }},
      {96, "partial areas of the storeys above the group's area",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina([](TPorostniSkupina& g) { return g.GetEtazMN()->GetPocetPrvku() == 1; });
         TEtaz* e = g->GetEtazAt(0);
         const double spravna = e->ETAZ_PP;
         e->ETAZ_PP = spravna + 1;
         return Rows{R(Misto(*g), 96, "V porostní skupině " + g->PSK + " je součet parciálních ploch etáží(suma ETAZ_PP=" +
                                          Pl(e->ETAZ_PP) + ") různý od plochy skupiny(PSK_P=" + Pl(g->Plocha) + ")."),
                     R(Misto(*g), 96, "V etáž " + e->ETAZ + " má plochu parciání ETAZ_PP=" + Pl(e->ETAZ_PP) +
                                          " ruznou od vypočtené plochy parciální=" + Pl(spravna) + ").")};
       }},
      {102, "another land of a kind the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.GetJinyPozemekAt(0) != nullptr; });
         TJinyPozemek* j = p->GetJinyPozemekAt(0);
         j->VYUZITI = "9";
         return Rows{R(Misto(*p), 102, "V jinem pozemku " + j->GetPropValue("JP") + " chybná zkratka.")};
       }},
      {111, "the stockings of two storeys adding up to 12 (also 55, 129, 96)",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina([](TPorostniSkupina& g) { return g.GetEtazMN()->GetPocetPrvku() == 2; });
         TEtaz* e = g->GetEtazAt(1);
         const int32_t pocitane = e->ZAKM;
         e->ZAKM = 12 - g->GetEtazAt(0)->ZAKM;
         const std::string t = " Zakmenění vypočtené ze zásoby je " + rtl::IntToStr(pocitane) + " a v zápisníku je " +
                               rtl::IntToStr(e->ZAKM) + ".";
         // The partial areas follow the stockings (96).
         std::unique_ptr<TPorostniSkupina> kopie(TPorostniSkupina::CopyDeep(g));
         kopie->ComputeETAZ_PP();
         Rows rows{R(Misto(*g->GetEtazAt(0)), 111, "Suma zakmenění všech etáží ve skupině 12 je neobvyklé."),
                   R(Misto(*e), 55, t), R(Misto(*e), 129, t)};
         for (int i = 0; i < 2; ++i)
           rows.push_back(R(Misto(*g), 96, "V etáž " + g->GetEtazAt(i)->ETAZ + " má plochu parciání ETAZ_PP=" +
                                               Pl(g->GetEtazAt(i)->ETAZ_PP) + " ruznou od vypočtené plochy parciální=" +
                                               Pl(kopie->GetEtazAt(i)->ETAZ_PP) + ")."));
         return rows;
       }},
      {2, "a compartment after a gap in the letters",
       [](TPrvkyJednotky& u) {
         // The last compartment of a division with several, one letter on.
         TPorost* p = u.Porost([](TPorost& p) {
           TDilec* d = p.OwnerDilec();
           if (d->GetPorostMN()->GetPocetPrvku() != 1 || d->OwnerOddeleni()->GetDilecMN()->GetPocetPrvku() < 2) return false;
           for (TElement* e : d->OwnerOddeleni()->GetDilecMN()->Items())
             if (static_cast<TDilec*>(e)->DIL > d->DIL) return false;
           return true;
         });
         TDilec* d = p->OwnerDilec();
         char dalsi = static_cast<char>(d->DIL[0] + 2);
         if (dalsi == 'I' || dalsi == 'Q') ++dalsi;
         d->DIL = std::string(1, dalsi);
         const std::string m = rtl::IntToStr(d->OwnerOddeleni()->ODD) + "|" + d->DIL + "||||";
         return Rows{R(m, 2, "Chybí předcházející dílec \"" + std::string(1, static_cast<char>(dalsi - 1)) + "\"")};
       }},
      {24, "a terrain type that the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->TER_TYP = "9";
         return Rows{R(Misto(*g), 24, "Označení teréního typu \"9\" není v číselníku.")};
       }},
      {28, "a planting kind that the code list lacks (also 48: not the kind of a felling)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaTezbu(e) && MaZalesneni(e); });
         // The planting rows are read for the kinds 0 to 7.
         e->GetZalesneniAt(0)->ZAL_DRUH = "7";
         return Rows{R(Misto(*e), 28, "Druh zalesnění \"7\" neni v číselníku."),
                     R(Misto(*e->OwnerPorostniSkupina()), 48, V(*e) + "je těžba a druh zalesnění 7.")};
       }},
      {33, "a genetic class that the code list lacks",
       [](TPrvkyJednotky& u) {
         // The species row gives its class as stored only for A, B, D and S
         // (any other as the one its age gives); the sample's list lacks S.
         TEtaz* e = u.Etaz([](TEtaz& e) { return PrvniDrevina(e) != nullptr; });
         PrvniDrevina(*e)->GEN_KLAS = "S";
         return Rows{R(Misto(*e), 33, "U dřeviny \"" + rtl::Trim(PrvniDrevina(*e)->DR_ZKR) +
                                          "\" není genetická klasifikace \"S\" v číselníku.")};
       }},
      {45, "a storey of age named as a bare one (also 56, 83)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && e.OwnerPorostniSkupina()->GetEtazMN()->GetPocetPrvku() == 1; });
         e->SetETAZ("0");
         return Rows{R83(*e),R(Misto(*e->OwnerPorostniSkupina()), 45, V(*e) + "je věk různý od 0 ale označení odpovídá holině."),
                     R(Misto(*e), 56, "Věk etáže " + rtl::IntToStr(e->VEK) + " neodpovídá označení skupiny.")};
       }},
      {48, "a planting kind of a young storey on an old one",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaZalesneni(e) && !MaTezbu(e) && e.VEK > 60; });
         e->GetZalesneniAt(0)->ZAL_DRUH = "1";
         return Rows{R(Misto(*e->OwnerPorostniSkupina()), 48, V(*e) + "je podivný druh zalesnění 1.")};
       }},
      {60, "an improvement over the whole storey",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaZalesneni(e) && !MaTezbu(e) && e.VEK <= 24; });
         e->GetZalesneniAt(0)->ZAL_P = e->ETAZ_PS;
         // The error table keeps a text without its trailing blanks.
         return Rows{R(Misto(*e), 60, "Je navržena příliš velká plocha vylepšení.")};
       }},
      {64, "a cleaning on a storey of age 0 (also 42, 44, 46, 56, 59, 92)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && e.VEK > 80; });
         TPorostniSkupina* g = e->OwnerPorostniSkupina();
         e->VEK = 0;
         e->PRO_P = g->Plocha;
         e->PRO_POC = 1;
         e->PRO_NAL = "2";
         const std::string s = Misto(*g);
         return Rows{R(Misto(*e), 64, "Prořezávka na holině"),
                     R(Misto(*e), 56, "Věk etáže 0 neodpovídá označení skupiny."),
                     R(Misto(*e), 59, "Není navrženo vylepšení. Věk etáže je 0, zakmenění je " + rtl::IntToStr(e->ZAKM) + "."),
                     R(Misto(*e), 92, "V etáži se vyskytuje MZD a nemá být."),
                     R(s, 42, V(*e) + "je věk roven 0 ale existují dřevinné řádky."),
                     R(s, 44, V(*e) + "je věk roven 0 ale označení neodpovídá holině."),
                     R(s, 46, V(*e) + "je plocha zalesnění různá od plochy holiny.")};
       }},
      {93, "a cleaning beside a thinning (also 52, 54, 67)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaProbirku(e) && e.VEK <= 30 && e.OwnerPorostniSkupina()->Plocha > 0.5; });
         TPorostniSkupina* g = e->OwnerPorostniSkupina();
         e->PRO_P = 0.2;
         e->PRO_POC = 1;
         e->PRO_NAL = "2";
         return Rows{R(Misto(*e), 93, "V etáži se vyskytuje prořezávka i probírka."),
                     R(Misto(*e), 67, "Navržena proř. i TV. Proř. musí mít naléhavost 1"),
                     R(Misto(*g), 54, V(*e) + "je plocha prořezávky menší než plocha skupiny."),
                     R(Misto(*g), 52, V(*e) + "je plocha prořezávky + plocha těžby předmýtní " + Pl(e->PRO_P + e->TV_P) +
                                          " větší než plocha skupiny " + Pl(g->Plocha) + ".")};
       }},
      {95, "a total stock thrice the one from the stock per hectare (also 55, 129)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && PrvniDrevina(e) && PrvniDrevina(e)->DR_ZAS_CEL > 10; });
         TDrevina* d = PrvniDrevina(*e);
         d->ZPZADZAS = "1";
         const int32_t k = static_cast<int32_t>(rtl::RoundHalfEven(e->ETAZ_PS * d->DR_ZAS_HA));
         d->DR_ZAS_CEL = 3 * k;
         const std::string t = " Zakmenění vypočtené ze zásoby je " + rtl::IntToStr(e->GetPocitaneZakmeneniInt()) +
                               " a v zápisníku je " + rtl::IntToStr(e->ZAKM) + ".";
         return Rows{R(Misto(*e), 55, t), R(Misto(*e), 129, t),R(Misto(*e), 95, " Celková zásoba u dřeviny " + Zkratka(*d) + " je " + rtl::IntToStr(d->DR_ZAS_CEL) +
                                          " ale vypočtená je " + rtl::IntToStr(k) + "zp.z je 1  30000  3333")};
       }},
      {108, "a terrain group other than the terrain type gives",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         const std::string spravna = g->Terenni_skupina;
         g->Terenni_skupina = "X";
         return Rows{R(Misto(*g), 108, "V datech je terenni skupina \"X\" ale vypočtená je \"" + spravna + "\".")};
       }},
      {112, "a target-species share of 999 (also 118)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return BezZasahu(e) && e.VEK > 80; });
         e->MZD = 999;
         return Rows{R(Misto(*e), 112, "V etáži se vyskytuje MZD 999, nebo tam bylo vloženo dle Ravlin a přepsáno."),
                     R(Misto(*e), 118, "Dřeviny k zalesnění nesplňují požadované procento MZD.")};
       }},
      {114, "two urgent cleanings of young storeys in one group",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina([](TPorostniSkupina& g) {
           if (g.GetEtazMN()->GetPocetPrvku() != 2) return false;
           for (int i = 0; i < 2; ++i)
             if (!BezZasahu(*g.GetEtazAt(i)) || g.GetEtazAt(i)->VEK > 30) return false;
           return true;
         });
         for (int i = 0; i < 2; ++i) {
           TEtaz* e = g->GetEtazAt(i);
           e->PRO_P = g->Plocha;
           e->PRO_POC = 1;
           e->PRO_NAL = "1";
         }
         return Rows{R(Misto(*g), 114, "V por. skupině je naléhavý zásah do 40 let a zároveň další naléhavé zásahy")};
       }},
      {118, "a target-species share above the planting's",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaTezbu(e) && MaZalesneni(e); });
         e->MZD = 50;
         return Rows{R(Misto(*e), 118, "Dřeviny k zalesnění nesplňují požadované procento MZD.")};
       }},
      {123, "another area of a kind the code list lacks",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost([](TPorost& p) { return p.GetOstatniAt(0) == nullptr; });
         TOstatni* o = Novy<TOstatni>(p->GetOstatniMN(), "7");
         o->SetOP(7);
         o->Plocha = o->Plocha0 = o->Vymera = 0.3;
         o->KVAL_P = 1;
         TPorostniSkupina* g = p->GetPorostniSkupinaAt(0);
         o->KU_KOD = g->KU_KOD;
         o->SetLES_URAD_Z_KU_KOD(o->KU_KOD);
         o->LT = o->PLT = g->LT;
         o->SLT = g->SLT;
         o->VYUZITI = "9";
         return Rows{R(Misto(*p), 123, "V ostatním pozemku 7 chybná zkratka.")};
       }},
      {124, "a bird area that the code list lacks (also 127: the stand table has none)",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->PO_KOD = 999;
         return Rows{R(Misto(*g->OwnerPorost()), 124, "U por.sk. " + g->PSK + "   PO=999 ,kod není v poradku."),
                     R(Misto(*g->OwnerPorost()), 127, "U por.sk. " + g->PSK + " je ochrana prirody " + g->GetOCHR_PRIR() +
                                                         " je různý od ochrany prirody dle tabulky KategPor= .")};
       }},
      {127, "a bird area that the stand table does not give",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->PO_KOD = 501;
         return Rows{R(Misto(*g->OwnerPorost()), 127, "U por.sk. " + g->PSK + " je ochrana prirody " + g->GetOCHR_PRIR() +
                                                         " je různý od ochrany prirody dle tabulky KategPor= .")};
       }},
      {136, "a thinning where the rotation already calls for a final felling (also 41)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaProbirku(e) && e.VEK >= 40; });
         e->OBMYTI = e->VEK;
         return Rows{R(Misto(*e->OwnerPorostniSkupina()), 136, V(*e) + "je navržena TV a již tam nabíhá procento těžby."),
                     R(Misto(*e), 41, "Hospodářský soubor \"" + rtl::IntToStr(e->HS) + "\" má v PHS obmýtí 110 ,ale v zápisníku je " +
                                          rtl::IntToStr(e->VEK))};
       }},
      {25, "a forest office that the list lacks (also 105)",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->KU_KOD = kKatastrUradu[1];
         g->SetLES_URAD_Z_KU_KOD(g->KU_KOD);
         return Rows{R(Misto(*g), 25, "Označení okresního úřadu \"8\" není v číselníku."),
                     R(Misto(*g), 105, "Označení obce s rozšířenou působností \"8\" není v číselníku.")};
       }},
      {105, "a forest office without its ORP number",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->KU_KOD = kKatastrUradu[0];
         g->SetLES_URAD_Z_KU_KOD(g->KU_KOD);
         return Rows{R(Misto(*g), 105, "Označení obce s rozšířenou působností \"" + rtl::IntToStr(kUradBezOrp) +
                                           "\" není v číselníku.")};
       }},
      {106, "a cadastre of the unit's list that the list of six-digit cadastres lacks",
       [](TPrvkyJednotky& u) {
         TPorostniSkupina* g = u.Skupina();
         g->KU_KOD = 699005;
         return Rows{R(Misto(*g), 106, "Označení 6-ti místného katastru \"699005\" není v číselníku.")};
       }},
      {97, "a forest manager other than the owner's",
       [](TPrvkyJednotky& u) {
         TPorost* p = u.Porost();
         const std::string majitele = p->OLH_98n;
         p->OLH_98n = majitele == "1" ? "2" : "1";
         return Rows{R(Misto(*p), 97, "V porostu je  OLH=\"" + p->OLH_98n + "\" ,ale v tabulce majitelů je \"" + majitele + "\".")};
       }},
      {88, "a damage other than 26",
       [](TPrvkyJednotky& u) {
         TDrevina* d = nullptr;
         TEtaz* e = EtazSPoskozenim(u, d);
         d->GetPoskozeniAt(0)->SetPOSKOZ_D(3);
         return Rows{R(Misto(*e), 88, "U dřeviny \"" + Zkratka(*d) + "\" je poškození \"3\" různé od 26.")};
       }},
      {90, "a thinning given with its volumes",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaProbirku(e) && PrvniDrevina(e) && PrvniDrevina(e)->DR_ZAS_CEL > 20; });
         PrvniDrevina(*e)->DR_TV = 10;
         return Rows{R(Misto(*e), 90, "V probírce jsou zadány kubíky.")};
       }},
      {113, "a felled stock per hectare below nine tenths of the stock (also 121)",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return MaTezbu(e) && PrvniDrevina(e) && PrvniDrevina(e)->DR_TO > 20; });
         TDrevina* d = PrvniDrevina(*e);
         const int32_t b = d->DR_TO;
         d->DR_TO = b * 8 / 10;
         return Rows{R(Misto(*e), 113, "U dreviny " + Zkratka(*d) + " je těžená zásoba po hektaru menší než 90% zasoby po hekteru ve skupině."),
                     R(Misto(*e), 121, "U dreviny " + Zkratka(*d) + " je těžená zásoba(" + rtl::IntToStr(d->DR_TO) +
                                           ") různá od zásoby po hektaru krát plocha těžby(" + rtl::IntToStr(b) + ").")};
       }},
      {83, "a group of one storey named otherwise",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return e.OwnerPorostniSkupina()->GetEtazMN()->GetPocetPrvku() == 1; });
         e->OwnerPorostniSkupina()->SetPSK("99");
         return Rows{R83(*e)};
       }},
      {10, "a management set of the table other than the rules give",
       [](TPrvkyJednotky& u) {
         TEtaz* e = u.Etaz([](TEtaz& e) { return e.HS == 45 && PrvniDrevina(e); });
         e->HS = 23;
         return Rows{R10(*e, 23, 45)};
       }},
  };
  return v;
}

// The checks left unticked: what the unit cannot satisfy in the 1998 layout
// with the sample's lists, or what a plan keeps on purpose.
const std::set<int> kNezaskrtnute = {
    5, 6,  // one stand per compartment, named as it: a stand b in compartment B lacks the stand a before it (4)
};

// The check numbers ticked for both runs.
std::set<int> Cisla() {
  std::set<int> out;
  for (const TKontrolaKatalogu& k : KatalogKontrol())
    if (!kNezaskrtnute.count(k.Cislo)) out.insert(k.Cislo);
  return out;
}

// The rows one list has and the other lacks, counted with their repeats:
// "+" a row of the run not expected, "-" an expected row the run lacks.
std::string Rozdil(Rows actual, Rows expected) {
  std::sort(actual.begin(), actual.end());
  std::sort(expected.begin(), expected.end());
  Rows navic, chybi;
  std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(navic));
  std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter(chybi));
  std::string out;
  for (const std::string& r : navic) out += "+" + r + "\n";
  for (const std::string& r : chybi) out += "-" + r + "\n";
  return out;
}

// What the sample's lists lack for this unit, added to the run's copies:
// one forest office with a name but no ORP number, the cadastres of that
// office and of one the lists lack (the office of a cadastre is its first
// digit), a cadastre that the list of six-digit cadastres lacks, and the
// damage kind 26 of the enterprise's rule. The office 6 of the sample's
// cadastres and the forest managers of the owners are the sample's.
void DoplnCiselniky(const store::test::Ovr98Fixture& fx) {
  auto pridej = [](const std::string& path, const std::vector<db::Record>& rows) {
    auto t = db::TableFile::Open(path, db::OpenMode::Exclusive);
    for (const db::Record& r : rows) t->Insert(r);
    t->Flush();
  };
  using db::Value;
  pridej(fx.Cis("CIS_LDU.DB"), {{Value::Int(kUradBezOrp), Value::Text("Lesní úřad Skalka")}});
  pridej(fx.Cis("CISPOSK1.DB"), {{Value::Int(26), Value::Text("bez poškození")}});
  pridej(fx.Phs("KATASTRY.DB"), {{Value::Int(699005), Value::Text("Horní Lhota"), Value::Int(6)},
                                 {Value::Int(kKatastrUradu[0]), Value::Text("Skalka"), Value::Int(7)},
                                 {Value::Int(kKatastrUradu[1]), Value::Text("Dolní Skalka"), Value::Int(8)}});
  pridej(fx.Cis("KU6.DB"), {{Value::Int(kKatastrUradu[0]), Value::Text("Skalka")},
                            {Value::Int(kKatastrUradu[1]), Value::Text("Dolní Skalka")}});
  // The categories, special statuses and nature protection that the
  // sample's tables give its own stands are not this unit's.
  for (const char* tabulka : {"PorKtg.DB", "PorZvl.DB", "PorEVL.DB", "PorPO.DB", "PorPR.DB", "PorSCHU.DB", "KATEGPOR.DB",
                              "ZvlStPOR.DB"}) {
    auto t = db::TableFile::Open(fx.Phs(tabulka), db::OpenMode::Exclusive);
    t->Empty();
    t->Flush();
  }
}

// The management-set rules of the unit's forest types (the sample's are
// empty): every species of the unit under category 10 gives the set of
// the group's type.
void PravidlaSouboru(const store::test::Ovr98Fixture& fx, TGeneratedUnit& unit) {
  auto radek = [](TLesniMnozina* set) {
    set->SetNovyPrvekVzdy(rtl::IntToStr(static_cast<int64_t>(set->Prvky().size()) + 1));
    return set->Prvky().back();
  };
  TCiselNerion sets;
  auto& typy = *static_cast<TLesTypPhs*>(radek(sets.GetLesTypPhsMN()));
  auto& soubory = *static_cast<THospSoubPhs*>(radek(sets.GetHospSoubPhsMN()));
  auto& dreviny = *static_cast<TDrKtgPhs*>(radek(sets.GetDrKtgPhsMN()));
  soubory.CisRad1 = 1;
  dreviny.CisRadku = 1;
  dreviny.Ktg_ZvlSt = "10";
  for (size_t i = 0; i < unitgen::ForestTypes().size(); ++i) {
    typy.SlLesTyp[i] = unitgen::ForestTypes()[i].LT;
    soubory.SlHospSoub[i] = rtl::IntToStr(unitgen::ForestTypes()[i].HS);
  }
  std::set<std::string> zkratky;
  for (TEtaz* e : TPrvkyJednotky(unit).Etaze) {
    for (int i = 0; TDrevina* d = e->GetDrevinaAt(i); ++i) zkratky.insert(rtl::Trim(d->DR_ZKR));
    for (int i = 0; TZalesneni* z = e->GetZalesneniAt(i); ++i) zkratky.insert(rtl::Trim(z->ZAL_DR));
  }
  for (const std::string& z : zkratky) dreviny.ZkrDrev += (dreviny.ZkrDrev.empty() ? "" : ",") + z;
  sets.GetSpecPodHSPhsMN();
  sets.GetCisHsMN();
  sets.SavePhsCaches(fx.PhsDir);
}

// The enterprise's customs on top of the consistent unit: damage recorded
// as kind 26 and thinnings given by their area only.
void PodleZvyklostiPodniku(TGeneratedUnit& unit) {
  TPrvkyJednotky u(unit);
  for (TEtaz* e : u.Etaze)
    for (int i = 0; TDrevina* d = e->GetDrevinaAt(i); ++i) {
      for (int j = 0; TPoskozeni* p = d->GetPoskozeniAt(j); ++j) p->SetPOSKOZ_D(26);
      d->DR_TV = 0;
      d->N_ProcentoTV = 0;
      d->N_ObjemHaTV = 0;
      d->ZpZadTV = "";
    }
}

struct TCelyBeh {
  TProbava p{0};
  TGeneratedUnit unit = GenerateUnit(11, 400);
  rtl::test::TempDir gis;

  TCelyBeh() {
    p.Uvolni();
    VzorovaData(p.data.fx, SX_SAMPLE_DATA_DIR);
    NastavLuvenu(p.data.fx, gis.Path());
    DoplnCiselniky(p.data.fx);
    unitgen::MakeConsistent(unit);
    PodleZvyklostiPodniku(unit);
    PravidlaSouboru(p.data.fx, unit);
  }
  // The run; `p0110` may alter the rows of P0110 written from the unit.
  // `p0135` are rows added to those of P0135 (all columns but CISLO).
  Rows Spust(const std::function<void(TP0110Jednotky&)>& p0110 = {},
             const std::vector<std::vector<std::string>>& p0135 = {}) {
    UlozJednotku(unit);
    TP0110Jednotky t = P0110Jednotky(unit);
    if (p0110) p0110(t);
    ZapisP0110(gis.Path(), t.Sloupce, t.Radky);
    ZapisP0135Jednotky(gis.Path(), unit, p0135);
    p.Vytvor();
    const std::set<int> cisla = Cisla();
    for (TForm* f : {static_cast<TForm*>(p.kont.get()), static_cast<TForm*>(p.kodaz.get())})
      for (TCheckBox* b : BoxyFormulare(*f)) b->SetChecked(false);
    for (const TKontrolaKatalogu& k : KatalogKontrol()) {
      if (!cisla.count(k.Cislo)) continue;
      TForm& f = k.Formular == TFormularKontroly::Hlavni ? static_cast<TForm&>(*p.kont) : static_cast<TForm&>(*p.kodaz);
      ControlByName<TCheckBox>(f, k.Komponenta).SetChecked(true);
    }
    ui::test::Click(p.kont->ButVse);
    EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
    Rows rows = p.Chyby();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

}  // namespace

TEST(CelyBeh, TheUnitIsCleanUnderTheChecksOfTheTable) {
  TCelyBeh b;
  EXPECT_EQ(b.Spust(), Rows{});
}

TEST(CelyBeh, EachPlantedFaultGivesExactlyItsRows) {
  TCelyBeh b;
  TPrvkyJednotky u(b.unit);
  Rows expected;
  for (const TVysadba& v : Vysadby()) {
    SCOPED_TRACE(v.Zavada);
    for (const std::string& r : v.Zasad(u)) expected.push_back(r);
  }
  // 77: a group whose forest office is not the one of its cadastre (also
  // 105: that office has no ORP number); the rows name its row of P0110.
  TPorostniSkupina* jinyUrad = u.Skupina();
  jinyUrad->LLES_URAD = kUradBezOrp;
  expected.push_back(R(Misto(*jinyUrad), 105, "Označení obce s rozšířenou působností \"" + rtl::IntToStr(kUradBezOrp) +
                                                  "\" není v číselníku."));
  // 103: a final felling in P0135 of a group that the unit lacks.
  const std::string odd = rtl::IntToStr(b.unit.Divisions.front()->ODD);
  const std::vector<std::vector<std::string>> p0135{{odd, "Q", "1", "8z", "1.0", "1", "100"}};
  // Faults of P0110, on rows of stands without a fault of their own.
  std::set<std::string> pouzite;
  for (TElement* e : u.Pouzite)
    if (auto* p = dynamic_cast<TPorost*>(e)) pouzite.insert(Misto(*p).substr(0, Misto(*p).size() - 2));
  auto p0110 = [&](TP0110Jednotky& t) {
    auto porost = [&](size_t row) {
      const std::string& m = t.Prvky[row];
      return m.substr(0, m.find('|', m.find('|', m.find('|') + 1) + 1) + 1) + "||";
    };
    std::vector<size_t> volne;  // one row of each kind per free stand, groups first
    std::set<std::string> vzate;
    for (char druh : {'S', 'B'})
      for (size_t i = 0; i < t.Radky.size(); ++i)
        if (t.Druhy[i] == druh && !pouzite.count(porost(i).substr(0, porost(i).size() - 2)) &&
            vzate.insert(druh + porost(i)).second)
          volne.push_back(i);
    size_t b = t.Radky.size();
    for (size_t i : volne)
      if (t.Druhy[i] == 'B') b = i;
    ASSERT_GE(volne.size(), 12u);
    ASSERT_LT(b, t.Radky.size());
    const std::vector<size_t> S(volne.begin(), volne.begin() + 12);
    for (const std::string& r : VysadChybyP0110(t, S, b)) expected.push_back(r);
    for (size_t i = 0; i < t.Radky.size(); ++i)
      if (t.Prvky[i] == Misto(*jinyUrad))
        for (const char* sloupec : {"K.ú.", "KATUZE_KOD"})
          expected.push_back(R(Misto(*jinyUrad), 77,
                               std::string(" ") + sloupec + " v P0110 \"" + t.Radky[i][t.Sloupec("KU_KOD")] +
                                   "\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v Silvarexu \"" +
                                   rtl::IntToStr(kUradBezOrp) + ". Čís.pl. v P0110 je " + t.Radky[i][t.Sloupec("CISLO")]));
    // 116: a division that the unit lacks.
    std::vector<std::string> cizi = t.Radky.front();
    cizi[t.Sloupec("ODDELENI")] = "99";
    cizi[t.Sloupec("CISLO")] = rtl::IntToStr(t.Radky.size() + 1);
    t.Radky.push_back(cizi);
    expected.push_back("99|||||116|Oddeleni je v P0110 ale chybí v silvarexu");
  };
  expected.push_back(odd + "|||||103|Skupina \"" + odd + "Q18z\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je " +
                     rtl::IntToStr(1 + [&] {
                       size_t n = 0;  // the unit's own rows of P0135 come first
                       for (TPorostniSkupina* g : u.Skupiny) n += g->GetSkup_TO_P() >= 0.001;
                       return n;
                     }()));
  const Rows rows = b.Spust(p0110, p0135);  // adds the rows of P0110 to `expected`
  EXPECT_EQ(Rozdil(rows, expected), "");
}

// A unit as sx_unitgen writes it, its GIS tables beside its tables, every
// check ticked: Probava finds the tables where rdz.ini names them and asks
// nothing; the areas of P0110 and P0135 and the divisions match the unit's,
// and the management sets are computed for every species the unit holds.
TEST(CelyBeh, AGeneratedUnitAgreesWithItsGisTables) {
  TProbava p{0};
  p.Uvolni();
  VzorovaData(p.data.fx, SX_SAMPLE_DATA_DIR);
  unitgen::TGeneratorRequest request;
  request.Seed = 5;
  request.StandGroups = 200;
  request.DataHome = SX_SAMPLE_DATA_DIR;
  request.Target = p.data.fx.DataDir;
  ASSERT_GT(unitgen::WriteGeneratedUnit(request), 1);
  NastavLuvenu(p.data.fx, p.data.fx.DataDir);
  p.Vytvor();
  for (TForm* f : {static_cast<TForm*>(p.kont.get()), static_cast<TForm*>(p.kodaz.get())})
    for (TCheckBox* b : BoxyFormulare(*f)) b->SetChecked(true);
  ui::test::Click(p.kont->ButVse);
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  EXPECT_TRUE(p.responder.Requests.empty()) << p.responder.Requests.front().Text;
  std::map<std::string, Rows> byCheck;
  for (const std::string& row : p.Chyby()) {
    size_t at = 0;
    for (int field = 0; field < 5; ++field) at = row.find('|', at) + 1;
    byCheck[row.substr(at, row.find('|', at) - at)].push_back(row);
  }
  for (const char* check : {"70", "71", "72", "103", "116"}) EXPECT_EQ(byCheck[check], Rows{}) << check;
  for (const std::string& row : byCheck["10"]) EXPECT_EQ(row.find("Pro drevinu"), std::string::npos) << row;
}

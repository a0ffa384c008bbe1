// The checks of stand groups and of unstocked land, other land and other
// areas: areas against the area quality, the group's designation against
// its storeys, its storeys' areas against its own, its site codes, the
// stocking of its storeys, its urgent interventions, and the lengths of
// texts against the exchange standard.
#include "probava/KontrolySkupinAPloch.h"

#include <unordered_map>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "framework/PropertyAccess.h"
#include "framework/Utilities.h"
#include "AktualniPrvky.h"
#include "VlastnostTridy.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "unit/LHCPrezCele.h"

namespace {



// ---------------------------------------------------------------- 68, 69, 98

// How the messages name an element of a kind.
struct TDruhPlochy {
  // One row per kind of element other than a group. Cislo is looked up as a property through
  // GetPropValue, while the other texts are only pasted into messages. The rows below fill the
  // fields by position, so a new field or a changed order must be carried into all three.
  const char* Kvalita68;  // after " Kvalita plochy u "
  const char* Cislo;      // the number's property
  const char* PlochaP;    // "BZL_P" ...
  const char* PlochaP0;
  const char* Plocha98;   // " Plocha bezlesí " ...
};

constexpr TDruhPlochy kBezlesi{"bezlesí ", "BZL", "BZL_P", "BZL_P0", " Plocha bezlesí "};
constexpr TDruhPlochy kJiny{"jiného pozemku ", "JP", "JP_P", "JP_P0", " Plocha jineho pozemku  "};
// The property looked up is OP, but the messages print the areas as OST_P and OST_P0. The two
// spellings are separate texts here, so changing one does not change the other.
constexpr TDruhPlochy kOstatni{"ostatní ", "OP", "OST_P", "OST_P0", " Plocha ostatniho pozemku "};

// Compares the area with Vymera and Plocha0 for a group or for one of the three other kinds. Rules
// 68 and 69 exclude each other through KVAL_P, while 98 is independent and can be reported beside
// either. With KVAL_P 1, Vymera 1.25, Plocha 1.20 and Plocha0 1.20 only 68 is reported; with
// Plocha0 1.22 rule 98 is reported too.
void Kvalita(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s, TLesniPlosnyPrvek& e,
             const TDruhPlochy* druh) {
  // A null druh means the element is a group, so every use of druh below has to stay behind a test
  // of skupina.
  const bool skupina = druh == nullptr;
  const int uroven = skupina ? uSkupina : uPorost;
  // The texts of the messages, made only for a message.
  auto cislo = [&] { return skupina ? std::string() : e.GetPropValue(druh->Cislo); };
  // Gives "je 1" for a group and "u bezlesí 101 je 1" for an unstocked area numbered 101, both
  // with KVAL_P 1.
  auto kdoJe = [&] {
    return (skupina ? std::string() : std::string("u ") + druh->Kvalita68 + cislo() + " ") + "je " +
           rtl::IntToStr(e.KVAL_P);
  };
  // The second area rounded to hundredths, made only for a rule that
  // compares it.
  auto p0 = [&] { return RoundToPower(-2, e.Plocha0); };
  if (s.Obsahuje(68) && e.KVAL_P <= 1 && !SameFloat(2, e.Vymera, e.Plocha))
    ZapisChybu(&o, t, 68, " Kvalita plochy " + kdoJe() + " a plocha skupiny se nerovná výměře.", uroven);
  if (s.Obsahuje(69) && e.KVAL_P > 1 && !SameFloat(2, p0(), e.Plocha))
    ZapisChybu(&o, t, 69,
               " Kvalita plochy " + kdoJe() + " a " + (skupina ? "PSK_P" : druh->PlochaP) + "=" +
                   TextPlochy(e.Plocha) + " se nerovná " + (skupina ? "PSK_P0" : druh->PlochaP0) + "=" + TextPlochy(e.Plocha0),
               uroven);
  // Reported only when the area matches neither value; agreement with one of the two is enough to
  // pass, whatever KVAL_P says.
  if (s.Obsahuje(98) && !SameFloat(2, RoundToPower(-2, e.Vymera), e.Plocha) && !SameFloat(2, p0(), e.Plocha)) {
    if (skupina)
      ZapisChybu(&o, t, 98,
                 " Plocha skupiny v LHP " + TextPlochy(e.Plocha) + " se nerovná výměře " + TextPlochy(e.Vymera) + " ani ploše " +
                     TextPlochy(e.Plocha0, 5) + ".",
                 uroven);
    else
      ZapisChybu(&o, t, 98,
                 druh->Plocha98 + cislo() + " v LHP " + TextPlochy(e.Plocha) + " se nerovná výmeře " + TextPlochy(e.Vymera) +
                     " ani ploše " + TextPlochy(e.Plocha0) + ".",
                 uroven);
  }
}

// ---------------------------------------------------------------- group

void Kontrola83(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  // The rule tests its own number first, so a rule that is not selected costs no work on the
  // group.
  if (!s.Obsahuje(83)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  if (!g) return;
  const std::string zEtazi = g->GetPSKzEtaziProKont1();
  // Spaces are removed on both sides before comparing, so "12 a" and "12a" count as the same
  // designation. The message shows both texts as they were, with their spaces.
  if (RemoveSpaces(zEtazi) != RemoveSpaces(g->PSK))
    ZapisChybu(&o, t, 83, " Označení PSK \"" + g->PSK + "\" neodpovídá označení etáží \"" + zEtazi + "\".", uSkupina);
}

// Makes three separate tests under one number: the sum of the storeys' partial areas against the
// group, each storey's actual area against the group, and each partial area against a recomputed
// one. A group can therefore get several messages from one call.
void Kontrola96(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(96)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  if (!g) return;
  const double soucet = g->GetPSK_PzEtaz_PP();
  if (!SameFloat(3, soucet, g->Plocha))
    ZapisChybu(&o, t, 96,
               "V porostní skupině " + g->PSK + " je součet parciálních ploch etáží(suma ETAZ_PP=" + TextPlochy(soucet) +
                   ") různý od plochy skupiny(PSK_P=" + TextPlochy(g->Plocha) + ").",
               uSkupina);
  // The loop ends at the first null from GetEtazAt. The margin of 0.001 lets small rounding
  // differences through: for a group of 1.20 a storey of 1.2005 passes and one of 1.205 is
  // reported.
  for (int i = 0; TEtaz* e = g->GetEtazAt(i); ++i)
    if (e->ETAZ_PS > g->Plocha + 0.001)
      ZapisChybu(&o, t, 96,
                 "V etáž " + e->ETAZ + " má plochu skutečnou ETAZ_PS=" + TextPlochy(e->ETAZ_PS) +
                     " větší než plochu skupiny PSK_P=" + TextPlochy(g->Plocha) + ").",
                 uSkupina);
  // The partial areas recomputed without changing the plan.
  const std::vector<double> vypoctene = g->ComputedETAZ_PP();
  for (int i = 0; TEtaz* e = g->GetEtazAt(i); ++i) {
    // Storeys and computed areas are paired by position, so ComputedETAZ_PP must follow the order
    // of GetEtazAt. A storey past the end of the computed list is skipped rather than read out of
    // bounds.
    if (static_cast<size_t>(i) < vypoctene.size() && !SameFloat(2, e->ETAZ_PP, vypoctene[size_t(i)]))
      ZapisChybu(&o, t, 96,
                 "V etáž " + e->ETAZ + " má plochu parciání ETAZ_PP=" + TextPlochy(e->ETAZ_PP) +
                     " ruznou od vypočtené plochy parciální=" + TextPlochy(vypoctene[size_t(i)]) + ").",
                 uSkupina);
  }
}

// 108: the terrain group computed through the named-property view; the
// group keeps the stored one.
void Kontrola108(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(108)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  TLHCPrezCele view;
  if (!g || !PohledNaOddeleni(o, view)) return;
  // Read before the action is set, because afterwards the flag may already tell of the
  // recomputation instead of the user's own edit.
  const bool editovan = g->BylEditovan;
  // The view's Terenni_skupina is that of its current group, which is g
  // (the division's current elements): read and compared on g itself.
  const std::string ulozena = g->Terenni_skupina;
  // The action set as SetPropBoolean sets it, its descriptor found once
  // (the view's class does not change).
  static const TPropInfo* const doplnTerenniSkupinu = FindPropInfo(&view, "DoplnTerenniSkupinu");
  // Setting this property to true is what runs the computation, and its result lands in the
  // Terenni_skupina of g. The stored text must be copied before this call.
  SetPropFromBoolean(&view, doplnTerenniSkupinu, true);
  const std::string vypoctena = g->Terenni_skupina;
  if (vypoctena == ulozena) return;
  ZapisChybu(&o, t, 108,
             "V datech je terenni skupina \"" + ulozena + "\" ale vypočtená je \"" + vypoctena + "\".", uSkupina);
  // Once the difference is reported, the stored value and the edit flag are put back, so that
  // checking does not leave the computed value in the plan.
  g->Terenni_skupina = ulozena;
  g->BylEditovan = editovan;
}

void Kontrola107(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(107)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  // Compares SLT with the first two characters of LT, ignoring letter case: LT "4k1" gives "4K",
  // which matches SLT "4k". An LT shorter than two characters is taken whole, and an empty one is
  // no error for substr.
  if (g && rtl::UpperCase(g->SLT) != rtl::UpperCase(g->LT.substr(0, 2)))
    ZapisChybu(&o, t, 107, "Sopubor lesních typů \"" + g->SLT + "\" se liší od lesního typu \"" + g->LT + "\".",
               uSkupina);
}

void Kontrola111(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(111)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  // A group with one storey or none is not judged, since the sum matters only where storeys stand
  // together.
  if (!g || g->GetEtazMN()->GetPocetPrvku() <= 1) return;
  const int32_t z = g->GetCelZakmZEtazi();
  // Sums from 7 to 10 pass; 6 and 11 are both reported. The message goes out at storey level
  // although the rule is registered for the group.
  if (z > 10 || z <= 6)
    ZapisChybu(&o, t, 111, "Suma zakmenění všech etáží ve skupině " + rtl::IntToStr(z) + " je neobvyklé.", uEtaz);
}

void Kontrola114(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(114)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  if (!g) return;
  int n = 0;
  // Counts storeys, not interventions: a storey aged 40 with both TV_NAL and PRO_NAL set to "1"
  // adds one. The message needs at least two such storeys.
  for (int i = 0; TEtaz* e = g->GetEtazAt(i); ++i)
    if ((e->TV_NAL == "1" || e->PRO_NAL == "1" || e->TO_NAL == "1") && e->VEK <= 40) ++n;
  if (n > 1)
    ZapisChybu(&o, t, 114, "V por. skupině je naléhavý zásah do 40 let a zároveň další naléhavé zásahy ", uSkupina);
}

void Kontrola135(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(135)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  if (!g) return;
  std::string pred, po;
  SplitAtStr(g->PSK_TEXT, "Další LT:", pred, po);
  // Only the text after "Další LT:" is looked at, and a full stop anywhere in it marks the list as
  // complete. "Další LT: 3K1, 3S1." passes, the same text without the stop is reported, and an
  // empty rest passes.
  if (!po.empty() && po.find('.') == std::string::npos)
    ZapisChybu(&o, t, 135, " Další lesní typy nejsou v poznámce PSK_TEXT úplné.", uSkupina);
}

// ---------------------------------------------------------------- 117

struct TDelka {
  const char* Pole;
  size_t Limit;
  const char* Pred;  // before the value ({NUMBER} stands for the element's number)
  const char* Po;    // after it
  // The property Pole, found once for each class met.
  TVlastnostTridy Vlastnost = {};
};

// These tables are not const because Delky fills in Vlastnost as it goes. Each limit is also
// written out in the closing text of its message, so the two must be changed together.
TDelka kDelkyPorostu[] = {
    {"MAJ_NAZ", 80, "MAJ_NAZ \"", "\" je delší než 80 znaku."},
    {"OLH_LIC", 30, "OLH_LIC \"", "\" je delší než 30 znaku."},
    {"OLH_XML", 80, "OLH \"", "\" je delší než 80 znaku."},
    {"POR_TEXT_Vse", 255, "POR_TEXT \"", "\" je delší než 255 znaku."},
};
TDelka kDelkySkupiny[] = {
    {"PSK", 15, "PSK \"", "\" je delší než 15 znaků."},
    {"SLT", 2, "SLT \"", "\" je delší než 2 znaky."},
    {"LT", 3, "LT \"", "\" je delší než 3 znaky."},
    {"PSK_TEXT", 255, "PSK_TEXT \"", "\" je delší než 255 znaků."},
};
TDelka kDelkyBezlesi[] = {
    {"BZL_VYUZ", 30, "V bezlesí {NUMBER} je BZL_VYUZ \"", "\" delší než 30 znaků."},
    {"BZL_DRUH", 2, "V bezlesí {NUMBER} je BZL_DRUH \"", "\" delší než 2 znaky."},
};
TDelka kDelkyJinych[] = {
    {"JP_VYUZ", 30, "V jiném pozemku {NUMBER} je JP_VYUZ \"", "\" delší než 30 znaků."},
    {"JP_DRUH", 2, "V jiném pozemku {NUMBER} je JP_DRUH \"", "\" delší než 2 znaky."},
};
TDelka kDelkyOstatnich[] = {
    {"OP_VYUZ", 30, "V ostatním pozemku {NUMBER} je OP_VYUZ \"", "\" delší než 30 znaků."},
    {"OP_DRUH", 2, "V ostatním pozemku {NUMBER} je OP_DRUH \"", "\" delší než 2 znaky."},
};

// Taking the table by reference gives its size N and keeps the properties found for later calls. A
// null element, where the division has no current one of that kind, yields no messages.
template <size_t N>
void Delky(TOddeleni& o, db::TDataSet& t, TElement* e, TDelka (&delky)[N], const char* cisloPole, int uroven) {
  if (!e) return;
  for (TDelka& d : delky) {
    const std::string hodnota = HodnotaVlastnosti(d.Vlastnost, *e, d.Pole);
    // A value exactly at the limit passes: with a limit of 30, size 30 is accepted and 31
    // reported.
    if (hodnota.size() <= d.Limit) continue;
    std::string pred = d.Pred;
    // The 8 is the length of "{NUMBER}". For an area numbered 101 the text becomes "V bezlesí 101
    // je BZL_VYUZ". Tables without the mark pass an empty cisloPole, which is then never looked
    // up.
    if (const size_t at = pred.find("{NUMBER}"); at != std::string::npos)
      pred.replace(at, 8, e->GetPropValue(cisloPole));
    ZapisChybu(&o, t, 117, pred + hodnota + d.Po, uroven);
  }
}

}  // namespace

void RegistrujKontrolySkupinAPloch() {
  // Kvalita reports three numbers from one call, so it is registered once per level under 68 with
  // this list, and tests each number itself.
  const std::vector<int> kvalita = {68, 69, 98};
  RegistrujPravidlo(
      TUrovenPravidla::Skupina, 68,
      [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
        if (TPorostniSkupina* g = AktualniSkupina(o)) Kvalita(o, t, s, *g, nullptr);
      },
      kvalita);
  RegistrujPravidlo(
      TUrovenPravidla::Bezlesi, 68,
      [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
        if (TBezlesi* e = Aktualni(o, &TPorost::GetBezlesi)) Kvalita(o, t, s, *e, &kBezlesi);
      },
      kvalita);
  RegistrujPravidlo(
      TUrovenPravidla::JinyPozemek, 68,
      [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
        if (TJinyPozemek* e = Aktualni(o, &TPorost::GetJinyPozemek)) Kvalita(o, t, s, *e, &kJiny);
      },
      kvalita);
  RegistrujPravidlo(
      TUrovenPravidla::Ostatni, 68,
      [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
        if (TOstatni* e = Aktualni(o, &TPorost::GetOstatni)) Kvalita(o, t, s, *e, &kOstatni);
      },
      kvalita);
  RegistrujPravidlo(TUrovenPravidla::Skupina, 83, Kontrola83);
  RegistrujPravidlo(TUrovenPravidla::Skupina, 96, Kontrola96);
  RegistrujPravidlo(TUrovenPravidla::Skupina, 107, Kontrola107);
  RegistrujPravidlo(TUrovenPravidla::Skupina, 108, Kontrola108);
  RegistrujPravidlo(TUrovenPravidla::Skupina, 111, Kontrola111);
  RegistrujPravidlo(TUrovenPravidla::Skupina, 114, Kontrola114);
  RegistrujPravidlo(TUrovenPravidla::Skupina, 135, Kontrola135);
  // Rule 117 is registered once for each of five levels, each with its own table and current
  // element. Unstocked, other land and other areas report at uPorost, as they do in Kvalita.
  RegistrujPravidlo(TUrovenPravidla::Porost, 117, [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
    if (s.Obsahuje(117)) Delky(o, t, AktualniPorost(o), kDelkyPorostu, "", uPorost);
  });
  RegistrujPravidlo(TUrovenPravidla::Skupina, 117, [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
    if (s.Obsahuje(117)) Delky(o, t, AktualniSkupina(o), kDelkySkupiny, "", uSkupina);
  });
  RegistrujPravidlo(TUrovenPravidla::Bezlesi, 117, [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
    if (s.Obsahuje(117)) Delky(o, t, Aktualni(o, &TPorost::GetBezlesi), kDelkyBezlesi, "BZL", uPorost);
  });
  RegistrujPravidlo(TUrovenPravidla::JinyPozemek, 117, [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
    if (s.Obsahuje(117)) Delky(o, t, Aktualni(o, &TPorost::GetJinyPozemek), kDelkyJinych, "JP", uPorost);
  });
  RegistrujPravidlo(TUrovenPravidla::Ostatni, 117, [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
    if (s.Obsahuje(117)) Delky(o, t, Aktualni(o, &TPorost::GetOstatni), kDelkyOstatnich, "OP", uPorost);
  });
}

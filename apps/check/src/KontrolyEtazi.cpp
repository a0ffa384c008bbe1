// The checks of storeys: fellings and tending against the group's area, each
// other, the storey's age and stocking and the species' volumes; planting
// against the bare area, the felling and the age; target species against
// the management set.
#include "probava/KontrolyEtazi.h"

#include <cstdlib>
#include <string_view>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "AktualniPrvky.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"

namespace {

using TTelo = void (*)(TOddeleni&, db::TDataSet&, const TNastaveniKontrol&);



// Greater (smaller) and not equal to two decimals (the cheap comparison
// first).
bool Vetsi(double a, double b) { return a > b && !SameFloat(2, a, b); }
// The mirror of Vetsi: a shortfall that vanishes at two decimals does not count as smaller.
bool Mensi(double a, double b) { return a < b && !SameFloat(2, a, b); }
bool Nula(double a, int digits = 2) { return SameFloat(digits, a, 0); }
// A code counts when anything but blanks is left.
bool Zadan(const std::string& kod) { return !RemoveSpaces(kod).empty(); }

// ---------------------------------------------------------------- fellings and tending

void Plochy(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s, int cislo) {
  // One body serves checks 50 to 54; the number both selects the case and is looked up in the
  // settings. The comparisons need the group's area, so a missing group ends the check just as a
  // missing storey does.
  if (!s.Obsahuje(cislo)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  TEtaz* e = AktualniEtaz(o);
  if (!g || !e) return;
  const double pl = g->Plocha;
  // Puts the storey in front of the text, so the cases pass only the rest of the sentence.
  auto zapis = [&](const std::string& text) { ZapisChybu(&o, t, cislo, VEtazi(*e) + text, uSkupina); };
  switch (cislo) {
    case 50:
      if (Vetsi(e->TO_P, pl)) zapis("je plocha těžby mýtní větší než plocha skupiny.");
      break;
    case 51:
      if (Vetsi(e->TV_P, pl)) zapis("je plocha těžby předmýtní " + TextPlochy(e->TV_P) + " větší než plocha skupiny " + TextPlochy(pl) + ".");
      // Catches two areas that fit singly but not together: tending 0.70 and felling 0.50 in a
      // group of 1.00 make 1.20. If tending alone is already too large, both rows are written.
      if (Vetsi(e->TO_P + e->TV_P, pl))
        zapis("je plocha těžby předmýtní+obnovní " + TextPlochy(e->TO_P + e->TV_P) + " větší než plocha skupiny " + TextPlochy(pl) + ".");
      break;
    case 52:
      if (Vetsi(e->PRO_P, pl)) zapis("je plocha prořezávky větší než plocha skupiny.");
      // The same joint test for cleaning and tending; it runs whether or not the cleaning area
      // alone was too large.
      if (Vetsi(e->PRO_P + e->TV_P, pl))
        zapis("je plocha prořezávky + plocha těžby předmýtní " + TextPlochy(e->PRO_P + e->TV_P) + " větší než plocha skupiny " +
              TextPlochy(pl) + ".");
      break;
    case 53:
      // Zero means that no tending is planned and is not a finding; only a planned area that
      // leaves part of the group out is reported, such as 0.80 of 1.00.
      if (e->TV_P != 0 && Mensi(e->TV_P, pl)) zapis("je plocha těžby předmýtní menší než plocha skupiny.");
      break;
    case 54:
      if (e->PRO_P != 0 && Mensi(e->PRO_P, pl)) zapis("je plocha prořezávky menší než plocha skupiny.");
      break;
  }
}

// One body for the checks on urgency, number of interventions and their areas. The number selects
// the case, and one case may write several rows because its tests do not exclude each other.
void Naleh(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s, int cislo) {
  if (!s.Obsahuje(cislo)) return;
  TEtaz* e = AktualniEtaz(o);
  if (!e) return;
  auto zapis = [&](const std::string& text) { ZapisChybu(&o, t, cislo, text, uEtaz); };
  switch (cislo) {
    case 62:
      // An urgency without any intervention is reported here, and an intervention without an area
      // by the next test.
      if (!e->TV_NAL.empty() && e->TV_POC == 0)
        zapis("Naléhavost těžby výchovné je \"" + e->TV_NAL + "\" a pocet zásahů je \"" + rtl::IntToStr(e->TV_POC) + "\".");
      // Areas below 0.005 would round to 0.00 at two decimals and so count as missing.
      if (e->TV_POC != 0 && e->TV_P < 0.005) zapis("Naléhavost těžby výchovné je \"" + e->TV_NAL + "\" a plocha zásahu je 0.");
      break;
    case 63:
      if (!e->PRO_NAL.empty() && e->PRO_POC == 0)
        zapis("Naléhavost prořezávky je \"" + e->PRO_NAL + "\" a pocet zásahů je \"" + rtl::IntToStr(e->PRO_POC) + "\".");
      if (e->PRO_POC != 0 && e->PRO_P < 0.005) zapis("Naléhavost prořezávky je \"" + e->PRO_NAL + "\" a plocha zásahu je 0.");
      break;
    case 64:
      // An age of 0 stands for bare ground, where there is nothing to clean.
      if (e->PRO_POC != 0 && e->VEK == 0) zapis("Prořezávka na holině");
      break;
    case 67:
      // More than one intervention demands urgency "1". The three tests overlap: two cleanings
      // with urgency "2" beside one tending break both this rule and the third, and get two rows.
      if (e->PRO_POC > 1 && e->PRO_NAL != "1") zapis("Násobná prořezávka musí mít naléhavost 1");
      if (e->TV_POC > 1 && e->TV_NAL != "1") zapis("Násobná probírka musí mít naléhavost 1");
      if (e->TV_POC > 0 && e->PRO_POC > 0 && e->PRO_NAL != "1") zapis("Navržena proř. i TV. Proř. musí mít naléhavost 1");
      break;
    case 89:
      // Applies only where an area is planned, and then a count of 0 is reported as well as a
      // count of 2.
      if (e->PRO_POC != 1 && e->PRO_P > 0.004) zapis("Nasobnost prořezávky \"" + rtl::IntToStr(e->PRO_POC) + "\" je různá od 1.");
      if (e->TV_POC != 1 && e->TV_P > 0.004) zapis("Nasobnost probírky \"" + rtl::IntToStr(e->TV_POC) + "\" je různá od 1.");
      break;
    case 90:
      if (e->GetEtaz_TV() > 0) zapis("V probírce jsou zadány kubíky.");
      break;
    case 91:
      if (e->TO_NAL == "1") zapis("V etáži se vyskytuje naléhavá mýtní těžba.");
      break;
    case 93:
      if (e->PRO_P > 0.004 && e->TV_P > 0.004) zapis("V etáži se vyskytuje prořezávka i probírka.");
      break;
    case 57:
      // The limit is exclusive: a cleaning planned at age 30 passes, at 31 it is reported.
      if (e->VEK > 30 && !Nula(e->PRO_P)) zapis("Věk etáže " + rtl::IntToStr(e->VEK) + " neodpovídá návrhu prořezávky.");
      break;
  }
}

// Looks for fellings that are only half entered: codes with neither volume nor area, or a volume
// without an area.
void Kontrola104(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(104)) return;
  TEtaz* e = AktualniEtaz(o);
  // A TO_ZPUSOB of exactly "6" exempts the storey from the whole check, including the test of
  // volume without area at its end.
  if (!e || e->TO_ZPUSOB == "6") return;
  const int32_t objem = e->GetEtaz_TO();
  // Both must be missing; a felling with an area but no volume is not reported here but by check
  // 140.
  const bool bezTezby = e->TO_P < 0.001 && objem == 0;
  // Pairs each code with the name shown in the message, so every code given without a felling gets
  // its own row, up to three for a storey.
  for (auto [jmeno, kod] : {std::pair<const char*, const rtl::TShortText*>{"TO_NAL", &e->TO_NAL},
                            {"TO_DUVOD", &e->TO_DUVOD},
                            {"TO_ZPUSOB", &e->TO_ZPUSOB}})
    if (Zadan(*kod) && bezTezby)
      ZapisChybu(&o, t, 104, " " + VEtazi(*e) + "je " + jmeno + "=\"" + *kod + "\" a není tam DR_TO ani TO_P.", uSkupina);
  // Cannot coincide with rows from the loop, which require a volume of zero.
  if (e->TO_P < 0.001 && objem > 0) ZapisChybu(&o, t, 104, " " + VEtazi(*e) + "je DR_TO a není TO_P.", uSkupina);
}

void Kontrola140(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(140)) return;
  TEtaz* e = AktualniEtaz(o);
  if (!e) return;
  // Asks only about the volume, whatever the area, and writes one row quoting all three codes
  // however many of them are filled.
  if ((Zadan(e->TO_ZPUSOB) || !e->TO_NAL.empty() || Zadan(e->TO_DUVOD)) && e->GetEtaz_TO() == 0)
    ZapisChybu(&o, t, 140,
               " " + VEtazi(*e) + "je TO_ZPUSOB=\"" + e->TO_ZPUSOB + "\", TO_DUVOD=\"" + e->TO_DUVOD + "\", TO_NAL=\"" +
                   e->TO_NAL + "\" a není tam DR_TO",
               uSkupina);
}

void Kontrola136(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(136)) return;
  TEtaz* e = AktualniEtaz(o);
  // Tending counts as planned by its area or by its volume, so either one alone is enough when
  // GetPROC_HS is above zero.
  if (e && (!Nula(e->TV_P) || e->GetEtaz_TV() >= 1) && e->GetPROC_HS() > 0)
    ZapisChybu(&o, t, 136, VEtazi(*e) + "je navržena TV a již tam nabíhá procento těžby.", uSkupina);
}

void Kontrola138(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(138)) return;
  TEtaz* e = AktualniEtaz(o);
  if (!e) return;
  // Covers ages 4 to 89 with a stocking of 9 or more. A felling counts as planned only with both
  // area and volume: age 40, stocking 9, felling area 0.5 and volume 0 is still reported.
  if (e->VEK > 3 && e->VEK < 90 && e->ZAKM > 8 && Nula(e->TV_P) && Nula(e->PRO_P) &&
      (e->TO_P == 0 || e->GetEtaz_TO() == 0))
    ZapisChybu(&o, t, 138,
               VEtazi(*e) + "je věk=" + rtl::IntToStr(e->VEK) + " zakmenění=" + rtl::IntToStr(e->ZAKM) +
                   " a není naplánován žádný zásah.",
               uSkupina);
}

// ---------------------------------------------------------------- afforestation

template <class F>
void ProZalesneni(TEtaz& e, F&& f) {
  // Rows of any other type are skipped; f receives the planting rows themselves, so check 100 may
  // keep pointers into them.
  for (TElement* el : e.GetZalesneniMN()->Items())
    if (auto* z = ExactOrDynamicCast<TZalesneni>(el)) f(*z);
}

// The storey checks that need its planting, gathered in one body and selected by number. Unlike
// Plochy and Naleh, the cases choose the level of their row, so zapis takes it as an argument.
void Zalesneni(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s, int cislo) {
  if (!s.Obsahuje(cislo)) return;
  TEtaz* e = AktualniEtaz(o);
  if (!e) return;
  TZalesneniMN* zal = e->GetZalesneniMN();
  auto zapis = [&](const std::string& text, int uroven) { ZapisChybu(&o, t, cislo, text, uroven); };
  switch (cislo) {
    case 46:
      // Applies to bare storeys only, those of age 0, and compares the planted area with ETAZ_PP
      // to two decimals in both directions.
      if (e->VEK == 0 && !SameFloat(2, zal->GetPlochaZalesneni(), e->ETAZ_PP))
        zapis(VEtazi(*e) + "je plocha zalesnění různá od plochy holiny.", uSkupina);
      break;
    // Zero passes, as no planting was entered. The braces confine the local variable; without them
    // the later case labels would jump past its initialisation, which does not compile.
    case 47: {
      const int32_t procento = zal->GetProcentoZalesneni();
      if (procento != 0 && procento != 100) zapis(VEtazi(*e) + "není součet procenta zalesnění roven 100.", uSkupina);
      break;
    }
    case 49:
      // Storeys with no felled area, and those with TO_ZPUSOB "4" or "5", are not held to the
      // rule; for the rest the planted area must match the felled one to two decimals.
      if (e->TO_ZPUSOB != "4" && e->TO_ZPUSOB != "5" && !Nula(e->TO_P) &&
          !SameFloat(2, zal->GetPlochaZalesneni(), e->TO_P))
        zapis(VEtazi(*e) + "není plocha zalesnění rovna ploše těžby.", uSkupina);
      break;
    case 100: {
      std::vector<const rtl::TShortText*> druhy;
      bool opakuje = false;
      ProZalesneni(*e, [&](TZalesneni& z) {
        // Each planting species is compared with those before it and added afterwards, so it never
        // meets itself. Several repetitions still give one row.
        for (const rtl::TShortText* d : druhy) opakuje = opakuje || *d == z.ZAL_DR;
        druhy.push_back(&z.ZAL_DR);
      });
      if (opakuje) zapis("V zalesnění se opakuje dřevina.", uSkupina);
      break;
    }
    case 59:
      // Stocking under 10 and age under 10 call for planting; a storey of age 5 and stocking 8
      // without a planted area is reported.
      if (e->ZAKM < 10 && e->VEK < 10 && Nula(zal->GetPlochaZalesneni()))
        zapis("Není navrženo vylepšení. Věk etáže je " + rtl::IntToStr(e->VEK) + ", zakmenění je " + rtl::IntToStr(e->ZAKM) + ".", uEtaz);
      break;
    case 60:
      // The opposite of check 59: full stocking at ages 1 to 9 needs no planting, unless a felling
      // explains it.
      if (e->ZAKM == 10 && e->VEK > 0 && e->VEK < 10 && !Nula(zal->GetPlochaZalesneni()) && Nula(e->TO_P))
        zapis("Je navrženo vylepšení. Věk etáže je " + rtl::IntToStr(e->VEK) + ", zakmenění je " + rtl::IntToStr(e->ZAKM) + ".", uEtaz);
      // Independent of the test above. The planting must stay below ETAZ_PS by about 0.01: in a
      // storey of 1.00, 0.98 passes and 1.00 is reported.
      if (e->GetZAL_DRUH() == "2" && e->GetZAL_P() + 0.01 > e->ETAZ_PS)
        zapis("Je navržena příliš velká plocha vylepšení.  ", uEtaz);
      break;
    case 92: {
      const bool musi = MusiBytMZD(o, *e);
      // The value -1 marks that nothing was entered, so 0 counts as given. Required without a
      // value and a value without a requirement are both reported, each with its own text.
      const bool zadano = e->MZD != -1;  // an MZD given
      if (musi && !zadano) zapis("V etáži musí být MZD a není zadáno.", uEtaz);
      if (!musi && zadano) zapis("V etáži se vyskytuje MZD a nemá být.", uEtaz);
      break;
    }
    case 112:
      // The value 999 is looked for both in the storey and in what GetMZDDleHS returns, so
      // overwriting it in the storey alone does not silence the row.
      if (MusiBytMZD(o, *e) && (e->MZD == 999 || e->GetMZDDleHS() == 999))
        zapis("V etáži se vyskytuje MZD 999, nebo tam bylo vloženo dle Ravlin a přepsáno.", uEtaz);
      break;
    case 118:
      // A storey whose MZD is still -1 is not caught by this comparison when the planting gives 0
      // or more; check 92 reports the missing value.
      if (MusiBytMZD(o, *e) && e->GetMZDzeZales() < e->MZD)
        zapis("Dřeviny k zalesnění nesplňují požadované procento MZD.", uEtaz);
      break;
  }
}

// 48, for the current planting row.
void Kontrola48(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(48)) return;
  TEtaz* e = AktualniEtaz(o);
  // With no storey or no current planting row the pointer is null and the check ends; past this
  // point both exist.
  TZalesneni* z = e ? e->GetZalesneniMN()->GetZalesneni() : nullptr;
  if (!z) return;
  const std::string druh = z->GetPropValue("ZAL_DRUH");
  std::string zprava;
  // The order of the branches decides: bare ground first, even if a felling is entered, then
  // storeys with a felling, then the age. Each row is held to one rule and gets one message at
  // most.
  if (e->VEK == 0) {
    if (druh != "1" && druh != "4") zprava = "Na holině \"" + e->ETAZ + "\" nesmí být druh zalesnění " + druh + ".";
  } else if (!Nula(e->TO_P)) {
    if (druh != "3") zprava = VEtazi(*e) + "je těžba a druh zalesnění " + druh + ".";
  } else if (!((e->VEK <= 24 && druh == "2") || (e->VEK > 60 && druh == "5"))) {
    zprava = VEtazi(*e) + "je podivný druh zalesnění " + druh + ".";
  }
  if (!zprava.empty()) ZapisChybu(&o, t, 48, zprava, uSkupina);
}

// Fixes the check number at compile time, which turns a shared body with a fourth parameter into a
// plain function of the form the registry takes. Each number yields a function of its own.
template <int N, void (*F)(TOddeleni&, db::TDataSet&, const TNastaveniKontrol&, int)>
void S(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  F(o, t, s, N);
}

}  // namespace

// Registers the storey checks and, at its own level, the one that judges a single planting row.
void RegistrujKontrolyEtazi() {
  struct Pravidlo {
    TUrovenPravidla uroven;
    int cislo;
    TTelo telo;
  };
  constexpr TUrovenPravidla E = TUrovenPravidla::Etaz;
  // For shared bodies the number stands twice in a row, as the registered number and as the
  // argument of S. The two must agree, since the second selects the case and is the one looked up
  // in the settings. A number put with the wrong body would match no case and write nothing.
  for (const Pravidlo& p : {
           Pravidlo{E, 50, S<50, Plochy>}, {E, 51, S<51, Plochy>}, {E, 52, S<52, Plochy>}, {E, 53, S<53, Plochy>},
           {E, 54, S<54, Plochy>}, {E, 62, S<62, Naleh>}, {E, 63, S<63, Naleh>}, {E, 64, S<64, Naleh>},
           {E, 67, S<67, Naleh>}, {E, 89, S<89, Naleh>}, {E, 90, S<90, Naleh>}, {E, 91, S<91, Naleh>},
           {E, 93, S<93, Naleh>}, {E, 57, S<57, Naleh>}, {E, 104, Kontrola104}, {E, 140, Kontrola140},
           {E, 136, Kontrola136}, {E, 138, Kontrola138}, {E, 46, S<46, Zalesneni>}, {E, 47, S<47, Zalesneni>},
           {E, 49, S<49, Zalesneni>}, {E, 100, S<100, Zalesneni>}, {E, 59, S<59, Zalesneni>},
           {E, 60, S<60, Zalesneni>}, {E, 92, S<92, Zalesneni>}, {E, 112, S<112, Zalesneni>},
           {E, 118, S<118, Zalesneni>}, {TUrovenPravidla::Zalesneni, 48, Kontrola48}})
    RegistrujPravidlo(p.uroven, p.cislo, p.telo);
}

// The checks of species rows and damage rows: the shares of a storey's
// species, the volumes and stocks of each species against each other and
// against the values the forest data model computes from its tables, the
// site index and slenderness, and the damage codes.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "codelists/MensurationCoefficients.h"
#include "codelists/SpeciesGroups.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/KontrolyEtazi.h"
#include "AktualniPrvky.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

using TTelo = void (*)(TOddeleni&, db::TDataSet&, const TNastaveniKontrol&);


template <class F>
void ProDreviny(TEtaz& e, F&& f) {
  // Items of any other type are passed over, so f sees only species rows, in the order of the
  // collection.
  for (TElement* el : e.GetDrevinaMN()->Items())
    if (auto* d = dynamic_cast<TDrevina*>(el)) f(*d);
}

// ---------------------------------------------------------------- storey

void Kontrola58(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(58)) return;
  TEtaz* e = AktualniPrvky(o).Etaz;
  if (!e) return;
  const int32_t zast = e->GetZastoupeniDrevin();
  // A total of 0 is let through, so a storey without species rows gets no finding; a total of 90
  // or 110 is reported.
  if (zast != 0 && zast != 100)
    ZapisChybu(&o, t, 58, "V etáži \"" + e->ETAZ + "\" není součet zastoupení dřevin roven 100.", uEtaz);
  // Runs whatever the total was: shares of 100 and 0 add up correctly, yet the second species is
  // still reported.
  ProDreviny(*e, [&](TDrevina& d) {
    if (d.ZAST == 0)
      ZapisChybu(&o, t, 58, "V etáži \"" + e->ETAZ + "\" u dřeviny \"" + d.DR_ZKR + "\" je zastoupení rovno 0.", uEtaz);
  });
}

// Compares each species code with all those met before it. The flag stays set once raised, so the
// codes A, B, A, A give a single row for the storey, not one per repetition.
void Kontrola133(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(133)) return;
  TEtaz* e = AktualniPrvky(o).Etaz;
  if (!e) return;
  std::vector<const rtl::TShortText*> druhy;
  bool opakuje = false;
  ProDreviny(*e, [&](TDrevina& d) {
    for (const rtl::TShortText* x : druhy) opakuje = opakuje || *x == d.DR_ZKR;
    // Added after the comparison, otherwise each code would match itself. Only the address is
    // kept, which is enough because the rows outlive this function.
    druhy.push_back(&d.DR_ZKR);
  });
  if (opakuje) ZapisChybu(&o, t, 133, "V zastoupeni se opakuje dřevina.", uSkupina);
}

// ---------------------------------------------------------------- species

void Kontrola65(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(65)) return;
  TDrevina* d = AktualniPrvky(o).Drevina;
  if (!d) return;
  const int32_t tv = d->DR_TV, zasoba = d->GetDR_ZAS_CEL();
  // There is no tolerance: a tending volume of 30 against a stock of 29 is reported, and equal
  // volumes pass.
  if (zasoba < tv)
    ZapisChybu(&o, t, 65,
               "U \"" + d->DR_ZKR + " je objem TV  \"" + rtl::IntToStr(tv) + "\" a zásoba je \"" + rtl::IntToStr(zasoba) + "\".", uEtaz);
  // Tested apart from the stock, because a negative volume usually lies below the stock and would
  // pass the first test.
  if (tv < 0) ZapisChybu(&o, t, 65, "U \"" + d->DR_ZKR + " je objem TV  \"" + rtl::IntToStr(tv) + "\" záporný.", uEtaz);
}

// The same comparison as in check 65, with the felled volume in place of the tending volume: it
// may equal the stock but not exceed it.
void Kontrola66(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(66)) return;
  TDrevina* d = AktualniPrvky(o).Drevina;
  if (!d) return;
  const int32_t to = d->GetDR_TO(), zasoba = d->GetDR_ZAS_CEL();
  if (zasoba < to)
    ZapisChybu(&o, t, 66,
               "U \"" + d->DR_ZKR + " je objem TO  \"" + rtl::IntToStr(to) + "\" a zásoba je \"" + rtl::IntToStr(zasoba) + "\".", uEtaz);
}

// A control value that cannot be computed judges nothing: the run says so
// once per check and species group, at the first row of the group met, with
// the coefficient set that is unknown, so that a list without a finding of
// the check is not read as the group's rows checked.
void NelzeZkontrolovat(TOddeleni& o, db::TDataSet& t, int cislo, TDrevina& d, const char* hodnota) {
  // The group is found from the first three characters of the code; a shorter code is used whole.
  const int32_t skupina = GetSpeciesGroup(d.GetDR_ZKR().substr(0, 3));
  // The set lives in the shared state of the run, and insert tells whether the pair was new. The
  // key holds the check number too, so 94 and 95 each report the same group once.
  if (!StavKontrol().NeposouzeneSkupiny.insert({cislo, skupina}).second) return;
  // When no particular coefficient set can be named as missing, the message falls back to saying
  // that the computed value is not known.
  const std::optional<TCoefficientKind> chybi = TableStockGap(skupina);
  ZapisChybu(&o, t, cislo,
             std::string(" ") + hodnota + " dřevin skupiny " + rtl::IntToStr(skupina) + " (zde " +
                 rtl::Trim(d.DR_ZKR) + ") nelze zkontrolovat: " +
                 (chybi ? CoefficientGapText(*chybi, skupina) : std::string("vypočtená hodnota není známa.")),
             uEtaz);
}

// Makes two separate comparisons, stock per hectare and tending volume per hectare. A stock that
// cannot be computed is noted, and the tending volume is still compared.
void Kontrola94(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(94)) return;
  TDrevina* d = AktualniPrvky(o).Drevina;
  if (!d) return;
  const int32_t ha = d->GetDR_ZAS_HA();
  const std::optional<int32_t> kontrolni = d->ZnamaKontrolniDR_ZAS_HADleETAZ_PS();
  // The optional must be tested before its value is read. A difference of 1 is tolerated: 200
  // against a computed 201 passes, against 202 it is reported.
  if (!kontrolni) NelzeZkontrolovat(o, t, 94, *d, "Hektarovou zásobu");
  else if (std::abs(ha - *kontrolni) > 1)
    ZapisChybu(&o, t, 94,
               " Hektarová zásoba u dřeviny " + d->DR_ZKR + " je " + rtl::IntToStr(ha) + " ale vypočtená je " + rtl::IntToStr(*kontrolni),
               uEtaz);
  // Here the control value is a plain number, so there is no unknown case; the tolerance of 1 is
  // the same.
  const int32_t tv = d->N_ObjemHaTV, kontrolniTv = d->GetKontrolniN_ObjemHaTV();
  if (std::abs(tv - kontrolniTv) > 1)
    ZapisChybu(&o, t, 94,
               " Hektarová probírka u dřeviny " + d->DR_ZKR + " je " + rtl::IntToStr(tv) + " ale vypočtená je " +
                   rtl::IntToStr(kontrolniTv),
               uEtaz);
}

// A zero divisor ends the rule without a row.
void Kontrola95(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(95)) return;
  TDrevina* d = AktualniPrvky(o).Drevina;
  if (!d) return;
  const std::optional<int32_t> kontrolni = d->ZnamaKontrolniDR_ZAS_CEL();
  // Unlike check 94, this one ends here when the control value is unknown, since all that follows
  // needs it.
  if (!kontrolni) return NelzeZkontrolovat(o, t, 95, *d, "Celkovou zásobu");
  const int32_t k = *kontrolni, cel = d->GetDR_ZAS_CEL(), ha = d->GetDR_ZAS_HA();
  // Differences of one unit are accepted before any ratio is formed.
  if (std::abs(cel - k) <= 1) return;
  if (k == 0 || cel == 0) return;
  // The test of ha comes first so that 1.0 / ha is never worked out for zero: a species with no
  // stock per hectare is reported outright.
  const bool nahlasit = ha <= 0 || std::fabs(1.0 - double(cel) / k) - 0.003 > std::fabs(1.0 - 1.0 / ha);
  if (!nahlasit) return;
  // Both ratios in ten-thousandths, stored to computed and the reverse: a stock of 98 against 100
  // gives 9800 and 10204. The products are formed as double, so large stocks do not overflow an
  // int. Both divisors are known to be non-zero by now.
  const int64_t r1 = rtl::RoundHalfEven(double(cel) * 10000 / k), r2 = rtl::RoundHalfEven(double(k) * 10000 / cel);
  ZapisChybu(&o, t, 95,
             " Celková zásoba u dřeviny " + d->DR_ZKR + " je " + rtl::IntToStr(cel) + " ale vypočtená je " + rtl::IntToStr(k) +
                 "zp.z je " + d->ZPZADZAS + "  " + rtl::IntToStr(r1) + "  " + rtl::IntToStr(r2),
             uEtaz);
}

void Kontrola109(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(109)) return;
  TDrevina* d = AktualniPrvky(o).Drevina;
  // The judgement lies wholly in GetBON_AvPoradku; this check only turns a false answer into a
  // row.
  if (d && !d->GetBON_AvPoradku()) ZapisChybu(&o, t, 109, "U \"" + d->DR_ZKR + " je chybně bonita  \"", uEtaz);
}

void Kontrola110(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(110)) return;
  TDrevina* d = AktualniPrvky(o).Drevina;
  if (!d) return;
  const double k = d->GetStihlKoef();
  // The bounds themselves are reported: exactly 0.5 or 2 gets a row, while 0.51 and 1.99 pass.
  if (k <= 0.5 || k >= 2)
    ZapisChybu(&o, t, 110, "U \"" + d->DR_ZKR + "\" je podivný štíhlostní koeficient.", uEtaz);
}

// 113 and 121 share their first test: the whole group felled, yet the
// felled volume is not the whole stock.
bool CelaSkupina(TOddeleni& o, db::TDataSet& t, int cislo, const TAktualniPrvky& a) {
  // The areas are compared to three decimals. False means that part of the group stays unfelled
  // and nothing was written.
  if (!SameFloat(3, a.Etaz->TO_P, a.Skupina->Plocha)) return false;
  const int32_t to = a.Drevina->GetDR_TO(), cel = a.Drevina->GetDR_ZAS_CEL();
  if (to != cel)
    ZapisChybu(&o, t, cislo,
               "U dreviny " + a.Drevina->DR_ZKR + " jsou kubíky T0=" + rtl::IntToStr(to) + " různé od celé zásoby=" + rtl::IntToStr(cel) +
                   " i když je těžená celá plocha skupiny.",
               uEtaz);
  // The result tells that the whole area is felled, not that a row was written; it is true for
  // matching volumes as well.
  return true;
}

void Kontrola113(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(113)) return;
  const TAktualniPrvky a = AktualniPrvky(o);
  if (!a.Drevina) return;
  // The result is left unused on purpose of the flow: the comparison per hectare below runs for a
  // group felled whole as well, so one species can get two rows from this check.
  CelaSkupina(o, t, 113, a);
  const double to_p = a.Etaz->TO_P;
  // The felled area is a divisor further down, so an area that is zero to three decimals ends the
  // check here.
  if (SameFloat(3, to_p, 0)) return;
  const int32_t ha = a.Drevina->GetDR_ZAS_HA(), to = a.Drevina->GetDR_TO();
  const std::string kdo = "U dreviny " + a.Drevina->DR_ZKR;
  if (ha > 0) {
    // The felled volume per hectare of felled area, as a whole percentage of the stock per
    // hectare. With 90 felled on 0.5 and a stock of 200, 90 / 0.5 / 200 gives 90 and passes; 89
    // felled gives 89 and is reported. Rounding comes before the limits, so 125.4 counts as 125
    // and passes.
    const int64_t e = rtl::RoundHalfEven(to / to_p / ha * 100);
    if (e < 90)
      ZapisChybu(&o, t, 113, kdo + " je těžená zásoba po hektaru menší než 90% zasoby po hekteru ve skupině.", uEtaz);
    else if (e > 125)
      ZapisChybu(&o, t, 113, kdo + " je těžená zásoba po hektaru větší než 125% zasoby po hektaru ve skupině.", uEtaz);
  } else if (to > 0) {
    // With no stock per hectare the percentage cannot be formed, so any felled volume is itself
    // the finding.
    ZapisChybu(&o, t, 113, kdo + " jsou kubíky T0=" + rtl::IntToStr(to) + " různé ale zásoba na 1ha =" + rtl::IntToStr(ha), uEtaz);
  }
}

void Kontrola121(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(121)) return;
  const TAktualniPrvky a = AktualniPrvky(o);
  // A group felled whole has already been judged against its full stock, so the comparison by area
  // is left for partial fellings.
  if (!a.Drevina || CelaSkupina(o, t, 121, a)) return;
  // A DR_TO whose colour IsModraBarva accepts is exempt from the comparison by area. The exemption
  // stands after CelaSkupina and so does not reach the whole-group test.
  if (IsModraBarva(a.Drevina->GetUklBarva("DR_TO"))) return;
  const int32_t to = a.Drevina->GetDR_TO();
  // The expected volume is stock per hectare times felled area: 200 on 0.35 gives 70, so a stored
  // 71 passes and 72 is reported.
  const int64_t b = rtl::RoundHalfEven(a.Drevina->GetDR_ZAS_HA() * a.Etaz->TO_P);
  if (std::llabs(b - to) > 1)
    ZapisChybu(&o, t, 121,
               "U dreviny " + a.Drevina->DR_ZKR + " je těžená zásoba(" + rtl::IntToStr(to) +
                   ") různá od zásoby po hektaru krát plocha těžby(" + rtl::IntToStr(b) + ").",
               uEtaz);
}

// ---------------------------------------------------------------- damage

void Kontrola88(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(88)) return;
  TDrevina* d = AktualniPrvky(o).Drevina;
  if (!d) return;
  // A null result is a finding with its own message; it has to be told apart before the code in
  // POSKOZ_D can be read.
  TPoskozeni* p = d->GetPoskozeniMN()->GetPoskozeni();
  if (!p)
    ZapisChybu(&o, t, 88, "U dřeviny \"" + d->DR_ZKR + "\" je podivé poškození.", uEtaz);
  else if (p->POSKOZ_D != 26)
    ZapisChybu(&o, t, 88,
               "U dřeviny \"" + d->DR_ZKR + "\" je poškození \"" + rtl::IntToStr(p->POSKOZ_D) + "\" různé od 26.", uEtaz);
}

}  // namespace

// Ties each body to its level and number; the checks in this part are reached only through the
// registry.
void RegistrujKontrolyDrevin() {
  struct Pravidlo {
    TUrovenPravidla uroven;
    int cislo;
    TTelo telo;
  };
  using U = TUrovenPravidla;
  // The choice between Drevina and DrevinaChranena is made only here; the bodies fetch their
  // species in the same way and do not know which level they run under. Each number must agree
  // with the one its body looks up in the settings.
  for (const Pravidlo& p : {Pravidlo{U::Etaz, 58, Kontrola58}, {U::Etaz, 133, Kontrola133},
                            {U::DrevinaChranena, 65, Kontrola65}, {U::DrevinaChranena, 66, Kontrola66},
                            {U::DrevinaChranena, 94, Kontrola94}, {U::DrevinaChranena, 95, Kontrola95},
                            {U::Drevina, 109, Kontrola109}, {U::Drevina, 110, Kontrola110},
                            {U::Drevina, 113, Kontrola113}, {U::Drevina, 121, Kontrola121},
                            {U::Poskozeni, 88, Kontrola88}})
    RegistrujPravidlo(p.uroven, p.cislo, p.telo);
}

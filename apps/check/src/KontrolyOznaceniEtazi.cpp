// The checks of storeys: the code with its age class and index against the
// age, the species rows and the other storeys of the stand; the stocking
// against the growing stock; the share against the areas; the rotation and
// regeneration period against the management-set table.
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

#include "AktualniPrvky.h"
#include "db/DataSet.h"
#include "forest/CodeListServices.h"
#include "forest/CodeListsUnchanged.h"
#include "framework/PropertyAccess.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "probava/KontrolyEtazi.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "unit/LHCPrezCele.h"

namespace {

using TTelo = void (*)(TOddeleni&, db::TDataSet&, const TNastaveniKontrol&);

bool MaDreviny(TEtaz& e) {
  for (TElement* el : e.GetDrevinaMN()->Items())
    if (dynamic_cast<TDrevina*>(el)) return true;
  return false;
}
// Looks at the first two characters alone, so an index after them does not matter: " 0" and " 0a"
// are both bare. A code shorter than two characters compares as different and gives false, without
// an exception.
bool Holina(const std::string& etaz) { return etaz.compare(0, 2, " 0") == 0; }

// Four rules share this body, and the number picks the one condition tested per call. 42 and 43
// set the age against the species rows, 44 and 45 the age against the code. A storey of age 0 with
// species rows and the code " 5" therefore gets one row from 42 and another from 44.
void HolinaADreviny(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s, int cislo) {
  if (!s.Obsahuje(cislo)) return;
  TEtaz* e = AktualniEtaz(o);
  if (!e) return;
  std::string zprava;
  switch (cislo) {
    case 42:
      if (e->VEK == 0 && MaDreviny(*e)) zprava = "je věk roven 0 ale existují dřevinné řádky.";
      break;
    case 43:
      if (e->VEK != 0 && !MaDreviny(*e)) zprava = "je věk různý od 0 ale neexistují dřevinné řádky.";
      break;
    case 44:
      if (e->VEK == 0 && !Holina(e->ETAZ)) zprava = "je věk roven 0 ale označení neodpovídá holině.";
      break;
    case 45:
      if (e->VEK != 0 && Holina(e->ETAZ)) zprava = "je věk různý od 0 ale označení odpovídá holině.";
      break;
  }
  if (!zprava.empty()) ZapisChybu(&o, t, cislo, VEtazi(*e) + zprava, uSkupina);
}

void Kontrola82(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(82)) return;
  TEtaz* e = AktualniEtaz(o);
  if (!e) return;
  std::string normalni = e->ETAZ;
  NormalizeEtaz(normalni);
  if (normalni != e->ETAZ) ZapisChybu(&o, t, 82, " Označení etáže \"" + e->ETAZ + "\" není správné.", uSkupina);
}

void Kontrola87(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(87)) return;
  TEtaz* e = AktualniEtaz(o);
  if (e && CisloEtaze(e->ETAZ) > 17) ZapisChybu(&o, t, 87, "Označení etáže je větší než 17.", uEtaz);
}

void Kontrola56(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(56)) return;
  TEtaz* e = AktualniEtaz(o);
  if (e && CisloEtaze(e->ETAZ) != e->GetVekovyStupen())
    ZapisChybu(&o, t, 56, "Věk etáže " + rtl::IntToStr(e->VEK) + " neodpovídá označení skupiny.", uEtaz);
}

void Kontrola86(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(86)) return;
  TPorost* p = AktualniPorost(o);
  TEtaz* e = AktualniEtaz(o);
  if (!p || !e) return;
  // EtazePorostu takes this local by reference and its result is used by reference, so the local
  // has to stay in scope for as long as the counts are read. The same pattern recurs in the other
  // checks of the stand's storeys.
  std::optional<TEtazePorostu> mimo;
  // No storey of the code: the storey's code is shorter than three characters.
  if (EtazePorostu(o, *p, mimo).Pocty.NotUnique(e->ETAZ))
    ZapisChybu(&o, t, 86, "V porostu se vyskytují dvě etáže stejného názvu.", uEtaz);
}

// Exactly one storey without an index under this code passes at once. With none, the storey is
// accepted if its index is P, R, S or T, in upper or lower case: " 5p" passes and " 5a" is
// reported. With two or more, the storey is reported, special index or not.
void Kontrola85(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(85)) return;
  TPorost* p = AktualniPorost(o);
  TEtaz* e = AktualniEtaz(o);
  if (!p || !e) return;
  std::optional<TEtazePorostu> mimo;
  const int32_t n = EtazeBezIndexu(EtazePorostu(o, *p, mimo), e->ETAZ);
  if (n == 1) return;
  const char index = e->ETAZ.size() > 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(e->ETAZ[2]))) : ' ';
  const bool zvlastni = e->ETAZ.size() > 2 && (index == 'P' || index == 'R' || index == 'S' || index == 'T');
  if (!zvlastni || n > 0) ZapisChybu(&o, t, 85, "Etáž " + e->ETAZ + ": Problém s indexem.", uEtaz);
}

void Kontrola122(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(122)) return;
  TPorost* p = AktualniPorost(o);
  TEtaz* e = AktualniEtaz(o);
  if (!p || !e) return;
  std::optional<TEtazePorostu> mimo;
  TEtazePorostu& etaze = EtazePorostu(o, *p, mimo);
  if (e->ETAZ.size() < 3) {
    OznamKratkouEtaz(etaze, *e);
    return;
  }
  if (e->ETAZ[2] == ' ') {
    if (etaze.Pocty.WithIndex(e->ETAZ) > 0)
      ZapisChybu(&o, t, 122, "Etáž " + e->ETAZ + " je bez indexu ,ale porost obsahuje i etáž s indexem.", uEtaz);
    return;
  }
  // The two tests are independent, so one storey can get two rows. In a stand with just " 5 " and
  // " 5a", the storey " 5a" is reported once because of the storey without an index and once for
  // being the single one with an index.
  if (EtazeBezIndexu(etaze, e->ETAZ) > 0)
    ZapisChybu(&o, t, 122, "Etáž " + e->ETAZ + " je s indexem ,ale porost obsahuje i etáž bez indexu", uEtaz);
  if (etaze.Pocty.WithIndex(e->ETAZ) == 1)
    ZapisChybu(&o, t, 122, "Pokud je etáž " + e->ETAZ + " v porostu a věkovém stupni sama, nemá obsahovat index.",
               uEtaz);
}

void Kontrola137(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(137)) return;
  TPorost* p = AktualniPorost(o);
  TEtaz* e = AktualniEtaz(o);
  if (!p || !e || e->ETAZ.size() < 3 || e->ETAZ[2] == ' ') return;
  std::optional<TEtazePorostu> mimo;
  if (EtazePorostu(o, *p, mimo).Pocty.YoungerWithHigherIndex(e->ETAZ, e->VEK))
    ZapisChybu(&o, t, 137, "Etáž " + e->ETAZ + " má index, ale porost obsahuje i mladší etáž s vyšším indexem.", uEtaz);
}

// 131, for the stand: every index needs the one before it.
void Kontrola131(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(131)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  std::optional<TEtazePorostu> mimo;
  const TStandStoreyCounts& pocty = EtazePorostu(o, *p, mimo).Pocty;
  // The storeys of every group in order, read once.
  for (TEtaz* e : p->Etaze()) {
    if (e->ETAZ.size() <= 2) {
      ZapisChybu(&o, t, 131, " Chybné označení etáže " + e->GetCeleOznaceni(), uPorost);
      continue;
    }
    const char index = e->ETAZ[2];
    if (index == ' ') continue;
    // Builds the code that has to come before this one: " 5c" asks for " 5b", and " 5a" asks for "
    // 5 ". Exactly one such storey is wanted, so a gap (0) and a duplicate (2 or more) both break
    // the series.
    const std::string q = e->ETAZ.substr(0, 2) + (index == 'a' ? ' ' : static_cast<char>(index - 1));
    if (pocty.SameWithoutBlanks(q) != 1)
      ZapisChybu(&o, t, 131, "\"" + e->GetCeleOznaceni() + "\" Porušená řada indexů v etážích", uPorost);
  }
}

// 55 and 129: the stocking against the stock, a stocking of 0 outside a bare
// storey, and an unusual stocking (the limits differ).
void Zakmeneni(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s, int cislo) {
  if (!s.Obsahuje(cislo)) return;
  TPorostniSkupina* g = AktualniSkupina(o);
  TEtaz* e = AktualniEtaz(o);
  if (!g || !e) return;
  const int32_t zakm = e->ZAKM, pocitane = PocitaneZakmeneni(o, *e);
  // A difference of 1 is accepted: 8 entered against 9 computed passes, against 10 it is reported.
  // The comparison is made only when the smallest table stock is above 0 and the total stock above
  // 5, so storeys with little or no stock are left out.
  if (std::abs(zakm - pocitane) > 1 && e->GetNejmensiTabulkovaZasoba() > 0 && e->GetEtaz_ZAS_CELK() > 5)
    ZapisChybu(&o, t, cislo,
               " Zakmenění vypočtené ze zásoby je " + rtl::IntToStr(pocitane) + " a v zápisníku je " +
                   rtl::IntToStr(zakm) + ".",
               uEtaz);
  if (zakm == 0 && e->VEK > 0)
    ZapisChybu(&o, t, cislo,
               "Věk=" + rtl::IntToStr(e->VEK) + ".  Zakmenění " + rtl::IntToStr(zakm) + " jinde než na holině nesmí být.",
               uEtaz);
  // Check 55 objects to a stocking over 10, or under 7 where the group's storey set holds one
  // element; its last condition spares a storey with stocking 0 and no species rows. Check 129
  // objects only above 13, so 12 is unusual for 55 and accepted by 129.
  const bool neobvykle =
      cislo == 55 ? (zakm > 10 || (g->GetEtazMN()->GetPocetPrvku() == 1 && zakm < 7)) && (MaDreviny(*e) || zakm != 0)
                  : zakm > 13;
  if (neobvykle) ZapisChybu(&o, t, cislo, " Zakmenění " + rtl::IntToStr(zakm) + " je neobvyklé.", uEtaz);
}

// 139: a group whose area is (almost) 0 has no share to compare with.
void Kontrola139(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(139)) return;
  TEtaz* e = AktualniEtaz(o);
  TPorostniSkupina* g = e ? e->OwnerPorostniSkupina() : nullptr;
  if (!g || g->Plocha < 0.0001) return;
  const int64_t podil = rtl::RoundHalfEven(e->ETAZ_PS / g->Plocha * 100);
  // The tolerance grows as the group shrinks, since an area difference of 0.01 is then a larger
  // share. For an area of 2 it is 0.5 cut to 0, plus 1, so 1 percent; for 0.03 it is 33 plus 1, so
  // 34.
  const int64_t tolerance = static_cast<int64_t>(0.01 / g->Plocha * 100) + 1;
  if (std::llabs(e->PODIL_ET - podil) > tolerance)
    ZapisChybu(&o, t, 139,
               "Nesoulad podílu etáže(PODIL_ET)" + rtl::IntToStr(e->PODIL_ET) + "<>" + rtl::IntToStr(podil) +
                   ", plochy por.skupiny(PSK_P) a skutečné plochy etáže(ETAZ_PS)",
               uEtaz);
}

// 41: the storey's rotation, regeneration period and number of regeneration
// fellings against the row of its management set in the table. While the
// run's code lists stay unchanged (CodeListsUnchanged.h), the row of each
// set is read once.
struct TRadekHS {
  bool Nalezen = false;
  std::optional<int32_t> Hodnoty[3];  // by column; none for a missing column
};
constexpr const char* kSloupceHS[3] = {"OBMYTI", "OBN_DOBA", "POC_OBNOVY"};

TRadekHS NactiRadekHS(db::TDataSet* hs, const std::string& kod) {
  TRadekHS r;
  if (!hs || !hs->FindField("CISLO_HS") || !TableHasValue(hs, "CISLO_HS", kod, false, true)) return r;
  // The fields are read straight after TableHasValue and rely on it leaving the table on the
  // matching row; do not move the table in between.
  r.Nalezen = true;
  for (int i = 0; i < 3; ++i)
    if (db::TField* f = hs->FindField(kSloupceHS[i])) r.Hodnoty[i] = f->AsInteger();
  return r;
}

// Returns a reference either into the kept map or to bezBehu, which the caller supplies and must
// keep alive while using the result. The key holds the table as well as the code, so equal codes
// of two tables do not mix. A set that was not found is kept too and is not searched for again.
const TRadekHS& RadekHS(db::TDataSet* hs, const std::string& kod, TRadekHS& bezBehu) {
  static TKeptForPass<std::map<std::pair<db::TDataSet*, std::string>, TRadekHS>> behu;
  auto* znamy = behu.Get();
  if (!znamy) return bezBehu = NactiRadekHS(hs, kod);
  auto it = znamy->find({hs, kod});
  // The lookup comes first because the arguments of emplace are evaluated even when the key
  // exists, which would read the table every time. Inserting into a std::map leaves references to
  // its other entries valid.
  if (it == znamy->end()) it = znamy->emplace(std::pair{hs, kod}, NactiRadekHS(hs, kod)).first;
  return it->second;
}

void Kontrola41(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(41)) return;
  TEtaz* e = AktualniEtaz(o);
  tciselnik* ciselnik = o.GetCiselnik();
  if (!e || !ciselnik) return;
  db::TDataSet* hs = CodeListServices().Table(*ciselnik, "Tb_HS");
  const std::string kod = rtl::IntToStr(e->HS);
  TRadekHS bezBehu;
  const TRadekHS& radek = RadekHS(hs, kod, bezBehu);
  if (!radek.Nalezen) return;
  struct Sloupec {
    int32_t Hodnota;
    const char* Text;
  };
  const Sloupec sloupce[3] = {{e->OBMYTI, " má v PHS obmýtí "},
                              {e->OBN_DOBA, " má v PHS obnovní dobu "},
                              {e->POC_OBNOVY, " má v PHS počet obnovních těžeb "}};
  for (int i = 0; i < 3; ++i) {
    const Sloupec& c = sloupce[i];
    if (!radek.Hodnoty[i] || *radek.Hodnoty[i] == c.Hodnota) continue;
    ZapisChybu(&o, t, 41,
               "Hospodářský soubor \"" + kod + "\"" + c.Text + rtl::IntToStr(*radek.Hodnoty[i]) + " ,ale v zápisníku je " +
                   rtl::IntToStr(c.Hodnota),
               uEtaz);
  }
}

// 10: the management set computed through the named-property view; an
// explanation that the computation leaves is the message. The storey keeps
// the entered set.
void Kontrola10(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(10)) return;
  TEtaz* e = AktualniEtaz(o);
  TLHCPrezCele view;
  if (!e || !PohledNaOddeleni(o, view)) return;
  static const std::string kZapisChybu = "ZAPIS CHYBU";
  const int32_t zadany = e->HS;
  const bool editovan = e->BylEditovan;
  // The action's property of the view, found once; written as by name.
  static const TPropInfo* const kVypocti = FindPropInfo(&view, "VypoctiHospSoub");
  // The marker makes it possible to tell afterwards whether the computation left its own
  // explanation or did not touch the text.
  e->ChybaHSDlePhs = kZapisChybu;
  SetPropFromBoolean(&view, kVypocti, true);
  const int32_t vypocteny = e->HS;
  if (vypocteny == zadany) return;
  // A computation that cleared the marker without an explanation gets the
  // standard message, so that the row never goes without a text.
  const std::string zprava = e->ChybaHSDlePhs != kZapisChybu && !e->ChybaHSDlePhs.empty()
                                 ? e->ChybaHSDlePhs
                                 : "Hospodářský soubor zadaný \"" + rtl::IntToStr(zadany) + "\" je různý od souboru vypočteného \"" +
                                       rtl::IntToStr(vypocteny) + "\" dle PHS.";
  ZapisChybu(&o, t, 10, zprava, uEtaz);
  // HS still holds the computed set here; the two values saved before the computation are put
  // back, so that the entered set stays in the plan.
  e->HS = zadany;
  e->BylEditovan = editovan;
}

// Turns a body that takes a check number into a function of type TTelo. A plain function pointer
// cannot carry the number along, so it is fixed as a template argument.
template <int N, void (*F)(TOddeleni&, db::TDataSet&, const TNastaveniKontrol&, int)>
void Cislem(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  F(o, t, s, N);
}

}  // namespace

void RegistrujKontrolyOznaceniEtazi() {
  struct Pravidlo {
    TUrovenPravidla uroven;
    int cislo;
    TTelo telo;
  };
  constexpr TUrovenPravidla E = TUrovenPravidla::Etaz;
  // Each number here has to match the one the body passes to Obsahuje and ZapisChybu, as the
  // bodies without Cislem hold theirs in their own code. Only the first entry names Pravidlo; the
  // bare braces after it take their type from there.
  for (const Pravidlo& p :
       {Pravidlo{E, 42, Cislem<42, HolinaADreviny>}, {E, 43, Cislem<43, HolinaADreviny>},
        {E, 44, Cislem<44, HolinaADreviny>}, {E, 45, Cislem<45, HolinaADreviny>}, {E, 82, Kontrola82},
        {E, 87, Kontrola87}, {E, 56, Kontrola56}, {E, 86, Kontrola86}, {E, 85, Kontrola85}, {E, 122, Kontrola122},
        {E, 137, Kontrola137}, {E, 55, Cislem<55, Zakmeneni>}, {E, 129, Cislem<129, Zakmeneni>}, {E, 139, Kontrola139},
        {E, 41, Kontrola41}, {E, 10, Kontrola10}, {TUrovenPravidla::Porost, 131, Kontrola131}})
    RegistrujPravidlo(p.uroven, p.cislo, p.telo);
}

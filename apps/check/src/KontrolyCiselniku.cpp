// The checks of coded fields against the code lists: every coded value that
// its code list does not hold is a finding. The members differ only in the
// element, the field, the code list and its key column, the verdict on an
// empty value and the message; a few look a name up instead, or test the
// presence of the element first.
#include "probava/KontrolyCiselniku.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "db/DataSet.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "AktualniPrvky.h"
#include "VlastnostTridy.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/KontrolyDilcuAPorostu.h"
#include "probava/KontrolyEtazi.h"
#include "probava/KontrolySkupinAPloch.h"
#include "probava/KontrolyP0110.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Numbers.h"

namespace {

// The element whose field a member tests.
enum class TPrvek { Kategorie, Porost, Skupina, Etaz, Drevina, Poskozeni, Zalesneni };

struct TClen {
  int Cislo;
  TPrvek Prvek;
  const char* Pole;
  const char* Ciselnik;  // the code-list object's property
  const char* Klic;
  bool PrazdnePrijato;   // the verdict on an empty text (integer fields are never empty)
  const char* Zprava;    // {NAME}: the text of the element's property NAME
  int UrovenChyby;
};

constexpr TClen kClenove[] = {
    {7, TPrvek::Kategorie, "KATEGORIE", "Tb_Ktg", "Kod", false, "Označení kategorie \"{KATEGORIE}\" neni v číselníku.", 2},
    {9, TPrvek::Etaz, "HS", "Tb_HS", "CISLO_HS", false, "Hospodářský soubor \"{HS}\" neni v číselníku.", 4},
    {11, TPrvek::Porost, "PAS_OHR", "Tb_PaOh", "Kod", true, "Označení pasmo ohrožení\"{PAS_OHR}\" neni v číselníku.", 2},
    {12, TPrvek::Etaz, "PRO_NAL", "tb_nal", "Kod", true, "Naléhavost prořezávky \"{PRO_NAL}\" neni v číselníku.", 4},
    {13, TPrvek::Etaz, "TV_NAL", "tb_nal", "Kod", true, "Naléhavost těžby výchovné \"{TV_NAL}\" neni v číselníku.", 4},
    {14, TPrvek::Etaz, "TO_NAL", "tb_nal", "Kod", true, "Naléhavost těžby obnovní \"{TO_NAL}\" neni v číselníku.", 4},
    {15, TPrvek::Etaz, "HOSP_TV", "tb_tvar", "Kod", true, "Hospodářský tvar \"{HOSP_TV}\" neni v číselníku.", 4},
    {16, TPrvek::Skupina, "HOSP_ZP", "tb_HZ", "Kod", false, "Hospodářský způsob \"{HOSP_ZP}\" neni v číselníku.", 4},
    {17, TPrvek::Etaz, "M_Z_ZASOBY", "tb_ZJZ", "Kod", false,
     "Metoda zjištení zásoby \"{M_Z_ZASOBY}\" neni v číselníku.", 4},
    {18, TPrvek::Porost, "MAJ_DRUH", "tb_Druh_vla", "Kod", false,
     "Označení druhu majitele\"{MAJ_DRUH}\" neni v číselníku.", 2},
    {19, TPrvek::Porost, "ZVL_STATUT", "tb_ZVL_Stat", "Kod", true,
     "Označení zvlaštního statusu \"{ZVL_STATUT}\" neni v číselníku.", 2},
    {20, TPrvek::Porost, "LES_OBL", "tb_LeOb98", "Kod", false, "Označení lesní oblasti\"{LES_OBL}\" neni v číselníku.", 2},
    {21, TPrvek::Porost, "SDR_POR", "tb_sdr_por", "Kod", false,
     "Označení v kolonce sdružený porost\"{SDR_POR}\" neni v číselníku.", 2},
    {22, TPrvek::Porost, "DRUH_POZ", "tb_Druh_poz", "Kod", true,
     "Označení druhu pozemku\"{DRUH_POZ}\" není v číselníku.", 2},
    {23, TPrvek::Skupina, "POT_VLAST", "tb_Pot_vla", "Kod", false,
     "Označení potencionálního vlastníka \"{POT_VLAST}\" neni v číselníku.", 3},
    {24, TPrvek::Skupina, "TER_TYP", "tb_TeTy1", "Kod", true, "Označení teréního typu \"{TER_TYP}\" není v číselníku.", 3},
    {26, TPrvek::Skupina, "KVAL_P", "tb_Kval_P", "Kod", false, "Označení kvality plochy \"{KVAL_P}\" není v číselníku.", 3},
    {27, TPrvek::Etaz, "TO_DUVOD", "tb_Duv_tezb", "Kod", true, "Důvod těžby \"{TO_DUVOD}\" neni v číselníku.", 4},
    {28, TPrvek::Zalesneni, "ZAL_DRUH", "tb_Druh_Zal", "Kod", true, "Druh zalesnění \"{ZAL_DRUH}\" neni v číselníku.", 4},
    {29, TPrvek::Skupina, "DAN", "tb_Dan", "Kod", false, "Označení osvobození od daně \"{DAN}\" není v číselníku.", 3},
    {30, TPrvek::Porost, "MAJ_KOD", "tb_Majetky", "MAJ_KOD", false, "Číslo majitele \"{MAJ_KOD}\" neni v číselníku.", 2},
    {31, TPrvek::Skupina, "KU_KOD", "tb_Katastry", "Kod", false, "Číslo katastru  \"{KU_KOD}\" není v číselníku.", 3},
    {32, TPrvek::Porost, "OLH_98", "tb_OLH", "Kod", false, "Číslo odb.les.hospodáře \"{OLH_98}\" neni v číselníku.", 2},
    {33, TPrvek::Drevina, "GEN_KLAS", "tb_genKl", "Kod", true,
     "U dřeviny \"{DR_ZKR}\" není genetická klasifikace \"{GEN_KLAS}\" v číselníku.", 4},
    {34, TPrvek::Drevina, "IMISE", "tb_imise98", "Kod", true, "U dřeviny \"{DR_ZKR}\" nejsou imise \"{IMISE}\" v číselníku.",
     4},
    {35, TPrvek::Drevina, "DR_PUVOD", "Tb_puvod", "Kod", true, "U dřeviny \"{DR_ZKR}\" není původ \"{DR_PUVOD}\" v číselníku.",
     4},
    {36, TPrvek::Drevina, "DR_ZKR", "tb_DrevCis", "CKOD", false, "Označení dřeviny \"{DR_ZKR}\"není v číselníku.", 4},
    {37, TPrvek::Poskozeni, "POSKOZ_D", "tb_posk", "KOD", false,
     "U dřeviny \"{DR_ZKR}\" není druh poškození \"{POSKOZ_D}\" v číselníku.", 4},
    {38, TPrvek::Zalesneni, "ZAL_DR", "tb_DrevCis", "CKOD", false,
     "Označení dřeviny zalesnění \"{ZAL_DR}\" není v číselníku.", 4},
    {105, TPrvek::Skupina, "LES_URAD", "tb_ORP", "Kod", false,
     "Označení obce s rozšířenou působností \"{LES_URAD}\" není v číselníku.", 3},
    {106, TPrvek::Skupina, "KU_KOD", "tb_KU6a", "Kod", false,
     "Označení 6-ti místného katastru \"{KU_KOD}\" není v číselníku.", 3},
};

TUrovenPravidla UrovenPrvku(TPrvek p) {
  switch (p) {
    case TPrvek::Kategorie: return TUrovenPravidla::Kategorie;
    case TPrvek::Porost: return TUrovenPravidla::Porost;
    case TPrvek::Skupina: return TUrovenPravidla::Skupina;
    case TPrvek::Etaz: return TUrovenPravidla::Etaz;
    case TPrvek::Drevina: return TUrovenPravidla::Drevina;
    case TPrvek::Poskozeni: return TUrovenPravidla::Poskozeni;
    case TPrvek::Zalesneni: return TUrovenPravidla::Zalesneni;
  }
  return TUrovenPravidla::Porost;
}

// The element of a member among the current ones; the current species row
// is read only for the members of a species row and its damage row.
TElement* Prvek(TPrvek p, TOddeleni& o, TDrevina*& drevina) {
  drevina = nullptr;
  switch (p) {
    case TPrvek::Kategorie: {
      TPorost* porost = AktualniPorost(o);
      return porost ? porost->GetKategorie1MN()->GetKategorie1() : nullptr;
    }
    case TPrvek::Porost: return AktualniPorost(o);
    case TPrvek::Skupina: return AktualniSkupina(o);
    case TPrvek::Etaz: return AktualniEtaz(o);
    case TPrvek::Drevina: return drevina = AktualniPrvky(o).Drevina;
    case TPrvek::Poskozeni:
      drevina = AktualniPrvky(o).Drevina;
      return drevina ? drevina->GetPoskozeniMN()->GetPoskozeni() : nullptr;
    case TPrvek::Zalesneni: {
      TEtaz* etaz = AktualniEtaz(o);
      return etaz ? etaz->GetZalesneniMN()->GetZalesneni() : nullptr;
    }
  }
  return nullptr;
}

// Each member's property, found once for each class the member meets.
std::array<TVlastnostTridy, std::size(kClenove)>& VlastnostiClenu() {
  static std::array<TVlastnostTridy, std::size(kClenove)> v;
  return v;
}

// The message with each {NAME} replaced by the text of the property NAME of
// the element; the damage row names its species by the species' code. The
// properties of a member's message (two at most) are found once for each
// class they meet.
using TVlastnostiZpravy = std::array<TVlastnostTridy, 2>;
std::string Zprava(const char* vzor, TElement& prvek, TDrevina* drevina, TVlastnostiZpravy& znamo) {
  std::string out;
  std::string_view v(vzor);
  for (size_t i = 0; !v.empty(); ++i) {
    const size_t open = v.find('{');
    if (open == std::string_view::npos) break;
    const size_t close = v.find('}', open);
    out.append(v.substr(0, open));
    const std::string name(v.substr(open + 1, close - open - 1));
    TElement* zdroj = name == "DR_ZKR" && drevina ? static_cast<TElement*>(drevina) : &prvek;
    out += i < znamo.size() ? HodnotaVlastnosti(znamo[i], *zdroj, name.c_str()) : zdroj->GetPropValue(name);
    v.remove_prefix(close + 1);
  }
  out.append(v);
  return out;
}
std::array<TVlastnostiZpravy, std::size(kClenove)>& VlastnostiZprav() {
  static std::array<TVlastnostiZpravy, std::size(kClenove)> v;
  return v;
}

// The verdicts a member has had in this run on its values of one to seven
// bytes, each value packed into a word with its length: the same verdicts as
// the run keeps (TStavKontrol::KodyVCiselniku), found without hashing a text.
class TVerdiktyClena {
 public:
  static uint64_t Klic(std::string_view hodnota) {
    if (hodnota.empty() || hodnota.size() > 7) return 0;
    // Byte by byte in registers: a copy of a few bytes into a word read at
    // once would wait for the bytes stored.
    uint64_t k = uint64_t(hodnota.size()) << 56;
    for (size_t i = 0; i < hodnota.size(); ++i) k |= uint64_t(uint8_t(hodnota[i])) << (8 * i);
    return k;
  }
  // The verdict on the value of key `k` (not 0); -1 when none is known.
  int Najdi(uint64_t k) const {
    if (mista_.empty()) return -1;
    for (size_t i = Misto(k);; i = (i + 1) & (mista_.size() - 1)) {
      if ((mista_[i] & ~kPrijato) == k) return mista_[i] >> 63;
      if (mista_[i] == 0) return -1;
    }
  }
  void Pridej(uint64_t k, bool verdikt) {
    if (2 * (pocet_ + 1) > mista_.size()) Zvetsi();
    size_t i = Misto(k);
    while (mista_[i] != 0 && (mista_[i] & ~kPrijato) != k) i = (i + 1) & (mista_.size() - 1);
    pocet_ += mista_[i] == 0;
    mista_[i] = k | (verdikt ? kPrijato : 0);
  }
  void Vymaz() {
    mista_.clear();
    pocet_ = 0;
  }

 private:
  // A key leaves the top bit free (its length sits in the byte below): the
  // verdict goes there, so a look-up reads one word.
  static constexpr uint64_t kPrijato = uint64_t(1) << 63;
  size_t Misto(uint64_t k) const { return size_t((k * 0x9E3779B97F4A7C15ull) >> 32) & (mista_.size() - 1); }
  void Zvetsi() {
    std::vector<uint64_t> mista = std::move(mista_);
    mista_.assign(std::max<size_t>(16, mista.size() * 2), 0);
    pocet_ = 0;
    for (uint64_t m : mista)
      if (m != 0) Pridej(m & ~kPrijato, (m & kPrijato) != 0);
  }
  std::vector<uint64_t> mista_;  // key and verdict; 0: a free place
  size_t pocet_ = 0;
};
struct TVerdiktyClenu {
  std::array<TVerdiktyClena, std::size(kClenove)> Cleny;
  // The run's verdicts these copy (TStavKontrol::GeneraceKodu).
  uint64_t Generace = 0;
};
TVerdiktyClenu& VerdiktyClenu() {
  static TVerdiktyClenu v;
  return v;
}

// The code list of a member, open; a list that cannot be opened (or lacks
// the key column) is reported once per run under the check's number and the
// check is skipped from then on.
db::TDataSet* Ciselnik(TOddeleni& oddeleni, db::TDataSet& tabulka, const TClen& clen) {
  TStavKontrol& stav = StavKontrol();
  if (stav.BezCiselniku.Obsahuje(clen.Cislo)) return nullptr;
  tciselnik* ciselnik = oddeleni.GetCiselnik();
  db::TDataSet* table = ciselnik ? CodeListServices().Table(*ciselnik, clen.Ciselnik) : nullptr;
  // A list without its key column is no list for the check either.
  if (table) {
    try {
      table->Open();
      if (!table->FindField(clen.Klic)) table = nullptr;
    } catch (const std::exception&) {
      table = nullptr;
    }
  }
  if (!table) {
    stav.BezCiselniku.Pridej(clen.Cislo);
    ZapisChybu(&oddeleni, tabulka, clen.Cislo, std::string("Číselník \"") + clen.Ciselnik + "\" nelze otevřít.",
               clen.UrovenChyby);
  }
  return table;
}

// Whether the text without its spaces is `vzor` (a pattern without spaces).
bool BezMezerJe(std::string_view text, std::string_view vzor) {
  size_t n = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (n == vzor.size() || c != vzor[n]) return false;
    ++n;
  }
  return n == vzor.size();
}

void Clen(const TClen& clen, TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni) {
  if (!nastaveni.Obsahuje(clen.Cislo)) return;
  TDrevina* drevina = nullptr;
  TElement* prvek = Prvek(clen.Prvek, oddeleni, drevina);
  if (!prvek) {
    // A species without a current damage row.
    if (clen.Prvek == TPrvek::Poskozeni && drevina)
      ZapisChybu(&oddeleni, tabulka, clen.Cislo,
                 "U dřeviny \"" + drevina->GetPropValue("DR_ZKR") + "\" je podivé poškození.", clen.UrovenChyby);
    return;
  }
  // Every member runs from its place in kClenove.
  const size_t poradi = size_t(&clen - kClenove);
  std::string hodnota = HodnotaVlastnosti(VlastnostiClenu()[poradi], *prvek, clen.Pole);
  // 105 tests the office's number as the list codes it (the number read from
  // the text as GetPropInteger reads it).
  if (clen.Cislo == 105) hodnota = rtl::IntToStr(StrToIntVal(hodnota) + 200000);
  if (clen.Cislo == 34 && BezMezerJe(hodnota, "0/1")) hodnota = "01";
  if (hodnota.empty() && clen.PrazdnePrijato) return;
  // A value tested before in this run has its verdict.
  TStavKontrol& stav = StavKontrol();
  auto& kody = stav.KodyVCiselniku;
  TVerdiktyClenu& verdikty = VerdiktyClenu();
  if (verdikty.Generace != stav.GeneraceKodu) {
    for (TVerdiktyClena& v : verdikty.Cleny) v.Vymaz();
    verdikty.Generace = stav.GeneraceKodu;
  }
  TVerdiktyClena& verdiktyClena = verdikty.Cleny[poradi];
  const uint64_t klic = TVerdiktyClena::Klic(hodnota);
  int verdikt = klic ? verdiktyClena.Najdi(klic) : -1;
  if (verdikt < 0) {
    auto znamy = kody.find(std::pair<int, std::string_view>{clen.Cislo, hodnota});
    if (znamy == kody.end()) {
      db::TDataSet* table = hodnota.empty() ? nullptr : Ciselnik(oddeleni, tabulka, clen);
      if (!hodnota.empty() && !table) return;
      znamy = kody.emplace(std::pair{clen.Cislo, hodnota}, TableHasValue(table, clen.Klic, hodnota, clen.PrazdnePrijato, true)).first;
    }
    verdikt = znamy->second;
    if (klic) verdiktyClena.Pridej(klic, znamy->second);
  }
  if (verdikt) return;
  ZapisChybu(&oddeleni, tabulka, clen.Cislo, Zprava(clen.Zprava, *prvek, drevina, VlastnostiZprav()[poradi]),
             clen.UrovenChyby);
}

// 7 at the stand: a stand without any category row.
void KategoriePorostu(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni) {
  if (!nastaveni.Obsahuje(7)) return;
  TPorost* porost = AktualniPrvky(oddeleni).Porost;
  if (!porost) return;
  for (TElement* e : porost->GetKategorie1MN()->Items())
    if (dynamic_cast<TKategorie1*>(e)) return;
  ZapisChybu(&oddeleni, tabulka, 7, "Není vyplněna kategorie", uPorost);
}

// 39 and 40: the first and the second organisational unit of the stand.
void OrganizacniUroven(int cislo, TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni) {
  if (!nastaveni.Obsahuje(cislo)) return;
  TPorost* porost = AktualniPrvky(oddeleni).Porost;
  if (!porost) return;
  const int poradi = cislo == 39 ? 0 : 1;
  const std::string uroven = cislo == 39 ? "1" : "2";
  TOrg_Uroven* org = porost->GetOrg_UrovenMN()->At(poradi);
  if (!org) {
    ZapisChybu(&oddeleni, tabulka, cislo, "Neexistuje " + uroven + ".organizační úroveň.", uPorost);
    return;
  }
  const std::string hodnota = rtl::IntToStr(org->ORG_UROVEN);
  // A number tested before in this run has its verdict.
  auto& kody = StavKontrol().KodyVCiselniku;
  auto znamy = kody.find(std::pair<int, std::string_view>{cislo, hodnota});
  if (znamy == kody.end()) {
    const TClen clen{cislo, TPrvek::Porost, "ORG_UROVEN", cislo == 39 ? "Tb_OrgUr1" : "Tb_OrgUr2", "KOD", false, "", 2};
    db::TDataSet* table = Ciselnik(oddeleni, tabulka, clen);
    if (!table) return;
    znamy = kody.emplace(std::pair{cislo, hodnota}, TableHasValue(table, "KOD", hodnota, false, true)).first;
  }
  if (znamy->second) return;
  ZapisChybu(&oddeleni, tabulka, cislo,
             "Číslo " + uroven + ".organizační úrovně \"" + hodnota + "\" neni v číselníku.", uPorost);
}

bool ChybnyNazev(TVlastnostTridy& znama, TElement& prvek, const char* vlastnost) {
  const std::string nazev = HodnotaVlastnosti(znama, prvek, vlastnost);
  return !nazev.empty() && nazev[0] == '*';
}

// 25: the name of the group's district office (both properties found once
// for each class).
void OkresniUrad(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni) {
  if (!nastaveni.Obsahuje(25)) return;
  TPorostniSkupina* skupina = AktualniPrvky(oddeleni).Skupina;
  if (!skupina) return;
  static TVlastnostTridy nazev, urad;
  if (!ChybnyNazev(nazev, *skupina, "LES_URAD_Nazev")) return;
  ZapisChybu(&oddeleni, tabulka, 25,
             "Označení okresního úřadu \"" + HodnotaVlastnosti(urad, *skupina, "LES_URAD") + "\" není v číselníku.", uSkupina);
}

// 101, 102 and 123: the kind of each unstocked land, other land and other
// area of the stand (the name's property found once for each class).
template <class E>
void DruhyPlochPorostu(int cislo, E* (TPorost::*at)(int), const char* cisloPlochy, const char* nazev, const char* text,
                       TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni) {
  if (!nastaveni.Obsahuje(cislo)) return;
  TPorost* porost = AktualniPrvky(oddeleni).Porost;
  if (!porost) return;
  static TVlastnostTridy znamyNazev;
  for (int i = 0;; ++i) {
    E* e = (porost->*at)(i);
    if (!e) break;
    if (ChybnyNazev(znamyNazev, *e, nazev)) ZapisChybu(&oddeleni, tabulka, cislo, text + e->GetPropValue(cisloPlochy) + " chybná zkratka.", uPorost);
  }
}

}  // namespace

void RegistrujKontrolyCiselniku() {
  for (const TClen& clen : kClenove)
    RegistrujPravidlo(UrovenPrvku(clen.Prvek), clen.Cislo,
                      [&clen](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) { Clen(clen, o, t, s); });
  RegistrujPravidlo(TUrovenPravidla::Porost, 7, KategoriePorostu);
  RegistrujPravidlo(TUrovenPravidla::Porost, 39,
                    [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) { OrganizacniUroven(39, o, t, s); });
  RegistrujPravidlo(TUrovenPravidla::Porost, 40,
                    [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) { OrganizacniUroven(40, o, t, s); });
  RegistrujPravidlo(TUrovenPravidla::Skupina, 25, OkresniUrad);
  RegistrujPravidlo(TUrovenPravidla::Porost, 101, [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
    DruhyPlochPorostu<TBezlesi>(101, &TPorost::GetBezlesiAt, "BZL", "BZL_DRUH_nazev", "V bezlesí ", o, t, s);
  });
  RegistrujPravidlo(TUrovenPravidla::Porost, 102, [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
    DruhyPlochPorostu<TJinyPozemek>(102, &TPorost::GetJinyPozemekAt, "JP", "JP_DRUH_nazev", "V jinem pozemku ", o, t, s);
  });
  RegistrujPravidlo(TUrovenPravidla::Porost, 123, [](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
    DruhyPlochPorostu<TOstatni>(123, &TPorost::GetOstatniAt, "OP", "OP_DRUH_nazev", "V ostatním pozemku ", o, t, s);
  });
}

void RegistrujKontrolyProbavy() {
  RegistrujKontrolyCiselniku();
  RegistrujKontrolyDilcuAPorostu();
  RegistrujKontrolySkupinAPloch();
  RegistrujKontrolyEtazi();
  RegistrujKontrolyOznaceniEtazi();
  RegistrujKontrolyDrevin();
  RegistrujKontrolyP0110();
}

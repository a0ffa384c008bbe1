// The checks against the GIS area table P0110 (see KontrolyP0110.h).
#include "probava/KontrolyP0110.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AktualniPrvky.h"
#include "db/DataSet.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/LuvenaTabulky.h"
#include "probava/NastaveniKontrol.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Numbers.h"

namespace {

// The kinds of element a P0110 row describes.
enum class TDruh { Skupina, Bezlesi, Jiny, Ostatni };

std::string Q(const std::string& text) { return "\"" + text + "\""; }

// A cadastre code of a row: valid when its text without blanks (empty as 0)
// is an integer.
bool KodKatastru(const std::string& text, int32_t& kod) {
  // A code without blanks (most of them) is read as it stands.
  if (!text.empty() && text.find(' ') == std::string::npos) return rtl::TryStrToInt(text, kod);
  // Reached for an empty text or one with blanks: "7 001" is read as 7001 and an empty code as 0,
  // which counts as valid.
  return rtl::TryStrToInt(RemoveSpacesOrZero(text), kod);
}

// Whether a text is the number `n` written in decimals, as IntToStr writes it.
bool JeCislo(const std::string& text, int64_t n) { return rtl::IntDigits(n).View() == text; }

// The columns of the table, looked up once per division.
struct TSloupce {
  // DILEC, POROST and SKUPINA are bound to references, so the table must have them. The other
  // columns are optional: a missing one leaves a null pointer, and each use below tests the
  // pointer first, which is how one pass serves tables with different columns.
  explicit TSloupce(db::TDataSet& q)
      : Dilec(q.FieldByName("DILEC")),
        Porost(q.FieldByName("POROST")),
        Skupina(q.FieldByName("SKUPINA")),
        Cislo(q.FindField("CISLO")),
        Plocha(q.FindField("PLOCHA")),
        Vymera(q.FindField("VYMERA")),
        MajDruh(q.FindField("MAJ_DRUH")),
        MajKod(q.FindField("MAJ_KOD")),
        DrMaj(q.FindField("DR_MAJ")),
        Vlastnik(q.FindField("VLASTNIK")),
        KuKod(q.FindField("KU_KOD")),
        KatuzeKod(q.FindField("KATUZE_KOD")),
        Lvs(q.FindField("LVS")),
        Lv(q.FindField("LV")),
        SkParc(q.FindField("SK_PARC")),
        PotVlast(q.FindField("POT_VLAST")),
        KatParKod(q.FindField("KatPar_KOD")),
        Kvalita(q.FindField("KVALITA")),
        KvalP(q.FindField("KVAL_P")),
        Poznamka(q.FindField("POZNAMKA")),
        DruhBzl(q.FindField("DRUH_BZL")) {}
  db::TField &Dilec, &Porost, &Skupina;
  db::TField *Cislo, *Plocha, *Vymera, *MajDruh, *MajKod, *DrMaj, *Vlastnik, *KuKod, *KatuzeKod, *Lvs, *Lv, *SkParc,
      *PotVlast, *KatParKod, *Kvalita, *KvalP, *Poznamka, *DruhBzl;
};

// One pass over the table for one division. Each row is led by its names to a TDilec, a stand and
// an element, the element is compared with the row, and the row's areas are added to
// PlochaDleP0110 and VymeraDleP0110. KontrolyPrvku reads those sums and the KontrolaP0110 marks,
// so the pass has to run before it. The sums are added to whatever the element holds, so a second
// pass over the same plan would count the areas twice.
class TRadkyP0110 {
 public:
  TRadkyP0110(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s, db::TDataSet& q)
      : odd_(o), tab_(t), set_(s), q_(q), f_(q) {}

  void Proved() {
    for (q_.First(); !q_.Eof(); q_.Next()) Radek();
  }

 private:
  void Radek();
  void Porost(TPorost& p);
  template <class E, class MN>
  E* Vyber(MN* mn, E* nalezeny, int32_t E::*cislo);
  void Plocha(TLesniPlosnyPrvek& e, TDruh druh, const std::string& cislo);
  void Katastr(TLesniPlosnyPrvek& e, TDruh druh, const std::string& cislo, bool katuze);
  void CelaCisla(TLesniPlosnyPrvek& e, TDruh druh, const std::string& cislo);

  void Chyba(int kontrola, const std::string& text, int uroven) {
    ZapisChybu(&odd_, tab_, kontrola, text, uroven);
  }
  // Uses cislo_, which Radek sets at the start of every row; a call made before that would name
  // the previous row's area.
  std::string Konec() const { return " Čís.pl. v P0110 je " + cislo_; }
  static std::string Text(db::TField* f) { return f ? f->AsString() : std::string(); }
  // An integer column read as a whole: false after the finding row of the
  // check (the pass then goes on with the next comparison).
  bool CeleCislo(const std::string& sloupec, const std::string& text, int kontrola, int uroven,
                 const std::string& predpona, int32_t& v, const std::string& zobrazeno = {}) {
    // zobrazeno is the full field text for the message when only a part of it was parsed: for
    // VLASTNIK "X12345" the parsed text is "X", but the finding shows the whole. Left empty, the
    // parsed text itself is shown.
    if (rtl::TryStrToInt(text, v)) return true;
    Chyba(kontrola,
          predpona + "Pole " + sloupec + " v P0110 " + Q(zobrazeno.empty() ? text : zobrazeno) + " není celé číslo." +
              Konec(),
          uroven);
    return false;
  }

  // The elements of one kind and number of a stand, in the set's order, and
  // for each key a row is compared on (SKUPPARC, KU_KOD with and without the
  // forest office, and the pairs of them) the first element holding it: the
  // element a row fits best is found without a walk over them. Made when the
  // pass first asks in the set; the pass reads the plan and marks it, and
  // changes no set.
  struct TStejneCislo {
    // The maps hold positions in this vector, so a smaller value means an earlier element; Vyber
    // relies on that when it compares two of them.
    std::vector<TLesniPlosnyPrvek*> prvky;
    std::unordered_map<std::string, size_t> parc, parcKu, parcKuUrad;
    std::unordered_map<int64_t, size_t> ku, kuUrad;
  };
  template <class E, class MN>
  const TStejneCislo* SCislem(MN* mn, int32_t E::*cislo, int32_t c);

  TOddeleni& odd_;
  db::TDataSet& tab_;
  const TNastaveniKontrol& set_;
  db::TDataSet& q_;
  TSloupce f_;
  std::string cislo_;
  std::unordered_map<const TElement*, std::unordered_map<int32_t, TStejneCislo>> podleCisla_;
};

// Finds the element step by step: each name is set as the current one of its set, and the getter
// then gives the element or null. The kinds are tried in a fixed order, TJinyPozemek, TOstatni,
// TBezlesi, TPorostniSkupina, and the first that knows the name in SKUPINA takes the row, so a
// name held by two kinds goes to the earlier one.
void TRadkyP0110::Radek() {
  const std::string d = f_.Dilec.AsString(), p = f_.Porost.AsString(), s = f_.Skupina.AsString();
  cislo_ = Text(f_.Cislo);
  // The end of a finding's text (made only for a row written).
  auto konec = [this] { return " Číslo plochy v P0110 je " + cislo_; };
  TDilecMN* dilce = odd_.GetDilecMN();
  dilce->SetJmenoAktualnihoPrvku(d);
  TDilec* dilec = odd_.GetDilec();
  if (!dilec) return Chyba(72, "Dílec " + Q(d) + " je v P0110 ale není v zápisníku." + konec(), uOddeleni);
  dilec->KontrolaP0110 = 1;
  dilec->GetPorostMN()->SetJmenoAktualnihoPrvku(p);
  TPorost* porost = dilec->GetPorost();
  if (!porost) return Chyba(72, "Porost " + Q(p) + " je v P0110 ale není v zápisníku." + konec(), uDilec);
  porost->KontrolaP0110 = 1;
  // Done before the element is looked up, so the ownership is compared for every row of a known
  // stand, including one whose SKUPINA is not found.
  Porost(*porost);

  TJinyPozemekMN* jine = porost->GetJinyPozemekMN();
  jine->SetJmenoAktualnihoPrvku(s);
  if (TJinyPozemek* j = porost->GetJinyPozemek()) {
    // Several elements of the stand can share a number, so the one found by name only supplies the
    // number; Vyber then settles which of them the row means. TOstatni and TPorostniSkupina are
    // used as found.
    TJinyPozemek& e = *Vyber(jine, j, &TJinyPozemek::JP);
    return Plocha(e, TDruh::Jiny, rtl::IntToStr(e.JP));
  }
  TOstatniMN* ostatni = porost->GetOstatniMN();
  ostatni->SetJmenoAktualnihoPrvku(s);
  if (TOstatni* op = porost->GetOstatni()) {
    op->KontrolaP0110 = 1;
    return Plocha(*op, TDruh::Ostatni, rtl::IntToStr(op->OP));
  }
  TBezlesiMN* bezlesi = porost->GetBezlesiMN();
  bezlesi->SetJmenoAktualnihoPrvku(s);
  if (TBezlesi* b = porost->GetBezlesi()) {
    TBezlesi& e = *Vyber(bezlesi, b, &TBezlesi::BZL);
    return Plocha(e, TDruh::Bezlesi, rtl::IntToStr(e.BZL));
  }
  TPorostniSkupinaMN* skupiny = porost->GetPorostniSkupinaMN();
  skupiny->SetJmenoAktualnihoPrvku(s);
  if (TPorostniSkupina* g = porost->GetPorostniSkupina()) {
    // Plocha returns for a group before it reaches its own marking line, so the mark is set here.
    // Without it check 72 would report the group as missing from the table.
    g->KontrolaP0110 = 1;
    return Plocha(*g, TDruh::Skupina, g->PSK);
  }
  Chyba(72, "Skupina " + Q(s) + " je v P0110 ale není v zápisníku." + konec(), uPorost);
}

// MAJ_DRUH is compared whenever the table has it; the rest depends on the layout of the owner
// columns. With MAJ_KOD, that column is the owner code. Without it but with DR_MAJ, DR_MAJ holds
// the kind and VLASTNIK the whole code. With VLASTNIK alone, its first character is the kind and
// the rest the code: "312345" is kind 3 and code "12345".
void TRadkyP0110::Porost(TPorost& p) {
  auto druh = [&] { return rtl::IntToStr(p.MAJ_DRUH); };
  if (f_.MajDruh && set_.Obsahuje(73)) {
    const std::string v = f_.MajDruh->AsString();
    if (DigitsToInt(v) != p.MAJ_DRUH)
      Chyba(73, "Pole MAJ_DRUH v P0110 " + Q(v) + " je různá od druhu majetku v zápisníku " + Q(druh()) + "." + Konec(),
            uPorost);
  }
  if (!f_.MajKod) {
    if (f_.DrMaj) {
      const std::string v = f_.DrMaj->AsString();
      if (set_.Obsahuje(73) && DigitsToInt(v) != p.MAJ_DRUH)
        Chyba(73, "Druh majetku v P0110 " + Q(v) + " je různá od druhu majetku v zápisníku " + Q(druh()) + "." + Konec(),
              uPorost);
      if (f_.Vlastnik && set_.Obsahuje(74)) {
        const std::string w = f_.Vlastnik->AsString();
        if (w != p.MAJ_KOD)
          Chyba(74,
                "Číslo majitele v P0110 " + Q(w) + " je různé od čísla majitele v zápisníku " + Q(p.MAJ_KOD) + "." +
                    Konec(),
                uPorost);
      }
    } else if (f_.Vlastnik) {
      const std::string w = f_.Vlastnik->AsString();
      int32_t v = 0;
      // The division leaves 0 for numbers of up to five digits: 12345 is reported, 312345 gives 3
      // and passes. A text that is not an integer has already got its row from CeleCislo, and the
      // chain stops there.
      if (set_.Obsahuje(75) && CeleCislo("VLASTNIK", w, 75, uPorost, "", v) && v / 100000 == 0)
        Chyba(75, "Číslo majitele v P0110 " + Q(w) + " by mělo být šestimístné. ( na 1.pozici druh vlastnictví ",
              uPorost);
      if (w.size() > 1) {
        if (set_.Obsahuje(74) && w.substr(1) != p.MAJ_KOD)
          Chyba(74,
                "Číslo majitele v P0110 " + Q(w) + " neodpovídá číslu majitele v zápisníku " + Q(p.MAJ_KOD) + "." +
                    Konec(),
                uPorost);
        int32_t prvni = 0;
        if (set_.Obsahuje(73) && CeleCislo("VLASTNIK", w.substr(0, 1), 73, uPorost, "", prvni, w) &&
            prvni != p.MAJ_DRUH)
          Chyba(73, "Číslo vlastníka v P0110 " + Q(w) + " neodpovídá druhu majetku v zápisníku " + Q(druh()) + "." + Konec(),
                uPorost);
      }
    }
  }
  if (f_.MajKod && set_.Obsahuje(74)) {
    const std::string v = f_.MajKod->AsString();
    if (RemoveSpaces(v) != p.MAJ_KOD)
      Chyba(74, "Pole MAJ_KOD v P0110 " + Q(v) + " je různá od kódu majetku v zápisníku " + Q(p.MAJ_KOD) + "." + Konec(),
            uPorost);
  }
}

namespace {

// The code takes the upper 32 bits and the office the lower ones. The cast to uint32_t stops a
// negative office from being extended with ones, which would overwrite the code.
int64_t KuUrad(int32_t ku, int32_t urad) { return (int64_t(ku) << 32) | uint32_t(urad); }
// The separator keeps different pairs apart: without it, parcel "1" with code 23 and parcel "12"
// with code 3 would both give "123".
std::string ParcKu(const std::string& parc, int32_t ku) { return parc + '\x01' + std::to_string(ku); }
std::string ParcKuUrad(const std::string& parc, int32_t ku, int32_t urad) {
  return ParcKu(parc, ku) + '\x01' + std::to_string(urad);
}

}  // namespace

template <class E, class MN>
const TRadkyP0110::TStejneCislo* TRadkyP0110::SCislem(MN* mn, int32_t E::*cislo, int32_t c) {
  // The index of a set is built the first time it is asked for; later calls find the entry and
  // skip the walk. An element whose keys changed after that would still be found under the old
  // ones.
  auto [at, nove] = podleCisla_.try_emplace(mn);
  if (nove)
    for (TElement* item : mn->Items())
      if (E* e = dynamic_cast<E*>(item)) {
        TStejneCislo& s = at->second[e->*cislo];
        const size_t i = s.prvky.size();
        s.prvky.push_back(e);
        const int32_t urad = e->GetLES_URAD();
        // The first of each key stays.
        s.parc.try_emplace(e->SKUPPARC, i);
        s.parcKu.try_emplace(ParcKu(e->SKUPPARC, e->KU_KOD), i);
        s.parcKuUrad.try_emplace(ParcKuUrad(e->SKUPPARC, e->KU_KOD, urad), i);
        s.ku.try_emplace(e->KU_KOD, i);
        s.kuUrad.try_emplace(KuUrad(e->KU_KOD, urad), i);
      }
  // Adding entries to an unordered_map does not move the existing ones, so the returned pointer
  // stays valid while the pass fills the index for other sets.
  auto found = at->second.find(c);
  return found == at->second.end() ? nullptr : &found->second;
}

// Among the stand's elements with the number of the one found by name, the
// one that the row's SK_PARC and KU_KOD fit best (the first on a tie).
template <class E, class MN>
E* TRadkyP0110::Vyber(MN* mn, E* nalezeny, int32_t E::*cislo) {
  const bool sParc = f_.SkParc != nullptr, sKu = f_.KuKod != nullptr;
  const std::string parc = Text(f_.SkParc), ku = Text(f_.KuKod);
  int32_t kod = 0;
  const bool platny = sKu && KodKatastru(ku, kod);
  // An element's misfits: SK_PARC differing from its SKUPPARC, and KU_KOD
  // not an integer or differing from its KU_KOD, or of nine characters whose
  // first four digits differ from its forest office. The first element of
  // the fewest wins: the first that fits both, else the first that fits
  // either, else the first.
  E* nejlepsi = nalezeny;
  if (const TStejneCislo* s = SCislem(mn, cislo, nalezeny->*cislo); s && !s->prvky.empty()) {
    constexpr size_t kZadny = SIZE_MAX;
    auto prvni = [&](const auto& mapa, const auto& klic) {
      auto f = mapa.find(klic);
      return f == mapa.end() ? kZadny : f->second;
    };
    // A text of nine characters carries the office in front: 123456789 / 100000 = 1234, so the
    // element must have both that code and that office. A text of another length is matched on the
    // code alone.
    const bool ku9 = ku.size() == 9;
    // A column that the table lacks cannot disagree, so every element fits it and the first
    // position is taken.
    const size_t podleParc = !sParc ? 0 : prvni(s->parc, parc);
    const size_t podleKu = !sKu     ? 0
                           : !platny ? kZadny
                           : ku9     ? prvni(s->kuUrad, KuUrad(kod, kod / 100000))
                                     : prvni(s->ku, int64_t(kod));
    size_t oboje = kZadny;
    if (!sParc) oboje = podleKu;
    else if (!sKu) oboje = podleParc;
    else if (platny) oboje = ku9 ? prvni(s->parcKuUrad, ParcKuUrad(parc, kod, kod / 100000)) : prvni(s->parcKu, ParcKu(parc, kod));
    // An element fitting both comes first; otherwise the earlier of the two single fits, kZadny
    // being the largest value and so losing in std::min. With the parcel found at position 3, the
    // code at position 1 and none fitting both, position 1 is taken. When nothing fits, the first
    // element of that number is used.
    size_t i = oboje != kZadny ? oboje : std::min(podleParc, podleKu);
    nejlepsi = static_cast<E*>(s->prvky[i == kZadny ? 0 : i]);
  }
  // Replaces the element selected by name as the set's current one, so that later reads of the
  // current element agree with the comparisons.
  mn->SetAktualniPrvek(nejlepsi);
  return nejlepsi;
}

void TRadkyP0110::Katastr(TLesniPlosnyPrvek& e, TDruh druh, const std::string& cislo, bool katuze) {
  db::TField* f = katuze ? f_.KatuzeKod : f_.KuKod;
  if (!f) return;
  const int kontrola = katuze ? 115 : 76;
  const bool skupina = druh == TDruh::Skupina;
  // For a group, switching off 76 or 115 also ends the test of 77 for that column. For the other
  // kinds the method goes on, so KU_KOD can still get a finding of 77 while 76 is off.
  if (skupina && !set_.Obsahuje(kontrola)) return;
  const int uroven = skupina ? uSkupina : uPorost;
  const std::string c = f->AsString();
  int32_t kod = 0;
  if (!KodKatastru(c, kod)) {
    if (!set_.Obsahuje(kontrola)) return;
    std::string text = "Katastr " + Q(c);
    if (druh == TDruh::Bezlesi) text = "Bezlesi " + cislo + (katuze ? " KATUZE_KOD " : " Katastr ") + Q(c);
    if (druh == TDruh::Ostatni && katuze) text = "KATUZE_KOD " + Q(c);
    return Chyba(kontrola, text + " není celé číslo." + Konec(), uroven);
  }
  // The method returns on a differing code, so one column of a row gives one finding at most, and
  // 77 is judged only for a code equal to the element's.
  if (kod != e.KU_KOD) {
    if (!set_.Obsahuje(kontrola)) return;
    const std::string prvek = rtl::IntToStr(e.KU_KOD);
    if (skupina)
      return Chyba(kontrola,
                   (katuze ? "KATUZE_KOD" : "K.ú.") + std::string(" v P0110 ") + Q(c) + " různý od Silvarexu " + Q(prvek) +
                       ".Čís.pl. v P0110 je " + cislo_,
                   uroven);
    return Chyba(kontrola,
                 (katuze ? "KATUZE_KOD" : "Katastr") + std::string(" v P0110 ") + Q(c) + " je různý od katastru v zápisníku " +
                     Q(prvek) + "." + Konec(),
                 uroven);
  }
  // Equal: the first four digits against the forest office (77); KATUZE_KOD
  // of the kinds without stand is not tested.
  if (!set_.Obsahuje(77) || kod / 100000 == e.GetLES_URAD()) return;
  if (katuze && !skupina) return;
  const std::string lesUrad = rtl::IntToStr(e.GetLES_URAD());
  // The integer division gives the first four digits only for a nine-digit code: 123456789 gives
  // 1234, but 12345678 gives 123. A text of another length therefore gets the wording that names
  // both causes.
  if (c.size() == 9) {
    if (skupina)
      return Chyba(77, " První 4 číslice k.ú. v P0110 " + Q(c) + " jsou různé od les.úř. v Silvarexu \"" + lesUrad + "." + Konec(),
                   uroven);
    return Chyba(77,
                 " První 4 číslice katastru v P0110 " + Q(c) + " jsou různé od čísla lesního úřadu v zápisníku \"" + lesUrad +
                     "." + Konec(),
                 uroven);
  }
  if (druh == TDruh::Ostatni) return;
  const std::string b = " " + std::string(katuze ? "KATUZE_KOD v P0110 " : "K.ú. v P0110 ") + Q(c) +
                        " není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v Silvarexu \"" + lesUrad + "." + Konec();
  const std::string predpona = druh == TDruh::Bezlesi ? "Bezlesi " + cislo : druh == TDruh::Jiny ? "Jin.poz " + cislo : "";
  Chyba(77, predpona + b, uroven);
}

// POT_VLAST, KatPar_KOD (79), KVALITA and KVAL_P (80).
void TRadkyP0110::CelaCisla(TLesniPlosnyPrvek& e, TDruh druh, const std::string& cislo) {
  const bool skupina = druh == TDruh::Skupina;
  const int uroven = skupina ? uSkupina : uPorost;
  const std::string predpona = druh == TDruh::Bezlesi ? "Bezlesi " + cislo + ". " : "";
  auto porovnej = [&](db::TField* f, const char* sloupec, int kontrola, int32_t prvek, const char* zacatek,
                      const char* stred) {
    if (!f || !set_.Obsahuje(kontrola)) return;
    const std::string text = f->AsString();
    int32_t v = 0;
    // For TOstatni blanks are removed and an empty field counts as 0; for the other kinds the
    // field is parsed as it stands. The last argument keeps the original text in the message. A
    // text that is not an integer gets its row in CeleCislo and is not compared.
    if (!CeleCislo(sloupec, druh == TDruh::Ostatni ? RemoveSpacesOrZero(text) : text, kontrola, uroven, predpona, v,
                   text) ||
        v == prvek)
      return;
    Chyba(kontrola, predpona + zacatek + Q(text) + stred + Q(rtl::IntToStr(prvek)) + "." + Konec(), uroven);
  };
  const char* const pot = " je různý od pot.vlastníka v zápisníku ";
  if (skupina)
    porovnej(f_.PotVlast, "POT_VLAST", 79, e.KAT_PAR_KOD, "POT_VLAST v P0110 ", " je různý od SILVAREXU ");
  else
    porovnej(f_.PotVlast, "POT_VLAST", 79, e.KAT_PAR_KOD, "Pot. vlastník v P0110 ", pot);
  porovnej(f_.KatParKod, "KatPar_KOD", 79, e.KAT_PAR_KOD, "Pot. vlastník v P0110 ", pot);
  const char* const kval = " je různá od kvality plochy v zápisníku ";
  porovnej(f_.Kvalita, "KVALITA", 80, e.KVAL_P, "Kvalita plochy v P0110 ", kval);
  porovnej(f_.KvalP, "KVAL_P", 80, e.KVAL_P, "Kvalita plochy v P0110 ", kval);
}

// The comparisons of the element a row describes, in the order of its kind.
void TRadkyP0110::Plocha(TLesniPlosnyPrvek& e, TDruh druh, const std::string& cislo) {
  const bool skupina = druh == TDruh::Skupina;
  const int uroven = skupina ? uSkupina : uPorost;
  // Who the LVS and LV messages name, and how they end.
  auto kdo = [&] {
    std::string text = "Silvarexu ";
    if (druh == TDruh::Bezlesi) text += "bezlesí " + cislo + "  ";
    if (druh == TDruh::Jiny) text += "jiny pozemek " + cislo + " ";
    if (druh == TDruh::Ostatni) text += "ostatní " + cislo + " ";
    return text;
  };
  const char* const tecka =
      druh == TDruh::Bezlesi || druh == TDruh::Ostatni ? ". Čís.pl. v P0110 je " : ".Čís.pl. v P0110 je ";
  auto lvs = [&] {
    if (!f_.Lvs || !set_.Obsahuje(132)) return;
    const std::string v = f_.Lvs->AsString();
    // The comparison is of texts, so the field must be written just as the number prints: "05"
    // against 5 is a finding.
    if (!JeCislo(v, e.LVS))
      Chyba(132, "LVS v P0110 " + Q(v) + " různý od " + kdo() + Q(rtl::IntToStr(e.LVS)) + tecka + cislo_, uroven);
  };
  auto lv = [&] {
    if (!f_.Lv || !set_.Obsahuje(134)) return;
    const std::string v = f_.Lv->AsString(), prvek = e.GetCISLO_TEL_XML();
    if (v != prvek)
      Chyba(134, "LV v P0110 " + Q(v) + " různý od " + (skupina ? std::string("CISLO_TEL v Silvarexu ") : kdo()) + Q(prvek) +
                     tecka + cislo_,
            uroven);
  };
  auto parc = [&] {
    if (!f_.SkParc || !set_.Obsahuje(78)) return;
    const std::string v = f_.SkParc->AsString();
    if (v == e.SKUPPARC) return;
    Chyba(78,
          (druh == TDruh::Bezlesi ? "Bezlesi " + cislo + ". " : std::string()) + "Skupina parcel v P0110 " + Q(v) +
              (skupina ? " je různý" : " je různá") + " od skupiny parcel v zápisníku " + Q(e.SKUPPARC) + "." + Konec(),
          uroven);
  };
  if (skupina) {
    Katastr(e, druh, cislo, false);
    lvs();
    lv();
    Katastr(e, druh, cislo, true);
  } else {
    lvs();
    lv();
    Katastr(e, druh, cislo, true);
    Katastr(e, druh, cislo, false);
  }
  parc();
  CelaCisla(e, druh, cislo);
  // Several rows can describe one element, so the areas are summed: rows of 0.5 and 0.25 leave
  // 0.75 for check 70. This happens whatever the comparisons above found, as their early returns
  // leave only their own methods.
  if (f_.Plocha) e.PlochaDleP0110 += f_.Plocha->AsFloat();
  if (f_.Vymera) e.VymeraDleP0110 += f_.Vymera->AsFloat();
  // A group is not compared on its use, and its mark is set in Radek. The static_cast further down
  // depends on this return too, since it expects one of the other three kinds.
  if (skupina) return;
  e.KontrolaP0110 = 1;

  std::string vyuziti, predpona, druhPole;
  if (auto* b = dynamic_cast<TBezlesi*>(&e)) vyuziti = b->BZL_VYUZ, predpona = "Bezlesi " + cislo + ". ", druhPole = " BZL_DRUH";
  if (auto* j = dynamic_cast<TJinyPozemek*>(&e)) vyuziti = j->JP_VYUZ, predpona = "Jiný pozemek " + cislo + ". ", druhPole = "JP_DRUH";
  if (auto* o = dynamic_cast<TOstatni*>(&e)) vyuziti = o->OP_VYUZ, predpona = "Ostatní pozemek " + cislo + ". ", druhPole = "OP_DRUH";
  if (f_.Poznamka && set_.Obsahuje(81)) {
    const std::string v = f_.Poznamka->AsString();
    if (v != vyuziti)
      Chyba(81,
            (druh == TDruh::Bezlesi ? predpona : std::string()) + "Poznámka v P0110 " + Q(v) +
                " je různý od způsobu využití v zápisníku " + Q(vyuziti) + "." + Konec(),
            uPorost);
  }
  if (f_.DruhBzl && set_.Obsahuje(119)) {
    const std::string v = f_.DruhBzl->AsString();
    auto& n = static_cast<TLesniPlosnyNeporostniPrvek&>(e);
    if (v != n.VYUZITI)
      Chyba(119, predpona + "DRUH_BZL v P0110 " + Q(v) + " je různý od " + druhPole + " v zápisníku " + Q(n.VYUZITI) + "." +
                     Konec(),
            uPorost);
  }
}

// ---------------------------------------------------------------- element checks

// How the element checks name an element of a kind.
struct TPopisPrvku {
  // Chybi72 is a whole message, while Plocha70 and Vymera71 are openings that KontrolyPrvku
  // completes, and Konec71 closes the message of 71. Popis leaves the openings empty for a group,
  // whose rows are worded in KontrolyPrvku.
  std::string Chybi72, Plocha70, Vymera71, Konec71;
};

TPopisPrvku Popis(TLesniPlosnyPrvek& e) {
  const std::string ku = rtl::IntToStr(e.KU_KOD);
  if (auto* b = dynamic_cast<TBezlesi*>(&e)) {
    const std::string kde = rtl::IntToStr(b->BZL) + " katastr " + ku + " sk.parcel " + e.SKUPPARC;
    return {"Bezlesí " + kde + " není v P0110.", "U bezlesí " + rtl::IntToStr(b->BZL), "U bezlesí " + kde, " ."};
  }
  if (auto* j = dynamic_cast<TJinyPozemek*>(&e)) {
    const std::string n = rtl::IntToStr(j->JP);
    return {"Jiný pozemek " + n + " není v P0110.", "U jiného pozemku " + n,
            "U jiného pozemku " + n + " katastr " + ku + " sk.parcel " + e.SKUPPARC, "."};
  }
  if (auto* o = dynamic_cast<TOstatni*>(&e)) {
    const std::string n = rtl::IntToStr(o->OP);
    return {" Ostatní " + n + " není v P0110.", "U ostatní " + n, "U ostatní " + n, "."};
  }
  return {"Skupina není v P0110.", "", "", "."};
}

// Called with the current element of a level; a null one is passed over. It reads what the pass
// over the table left on the element: the mark for 72, the sums for 70 and 71.
void KontrolyPrvku(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s, TLesniPlosnyPrvek* e, int cislo) {
  if (!e || !s.Obsahuje(cislo)) return;
  const bool skupina = dynamic_cast<TPorostniSkupina*>(e) != nullptr;
  const int uroven = skupina ? uSkupina : uPorost;
  // The element's texts are made only for a row written (most elements give none).
  if (cislo == 72 && e->KontrolaP0110 != 1) ZapisChybu(&o, t, 72, Popis(*e).Chybi72, uroven);
  // Both areas are turned into whole units of 0.0001 before they are compared, and a difference of
  // up to 51 passes: 1.2000 against 1.2051 is accepted, against 1.2052 reported.
  if (cislo == 70 && std::llabs(rtl::RoundHalfEven(e->Plocha0 * 10000) - rtl::RoundHalfEven(e->PlochaDleP0110 * 10000)) > 51) {
    const std::string z = "Není chyba, pouze námět k zamyšlení. ";
    if (skupina)
      ZapisChybu(&o, t, 70,
                 z + "Načtená plocha P0 skup. " + TextPlochy(e->Plocha0, 4) + " neodpovídá ploše v P0110  " +
                     TextPlochy(e->PlochaDleP0110, 4) + ".",
                 uroven);
    else
      ZapisChybu(&o, t, 70,
                 z + Popis(*e).Plocha70 + " načtená plocha " + TextPlochy(e->Plocha0, 4) + " neodpovídá ploše v P0110 " +
                     TextPlochy(e->PlochaDleP0110, 4) + ".",
                 uroven);
  }
  // Compared at two decimals with no tolerance: 1.234 and 1.226 both give 123 and pass, while
  // 1.234 and 1.224 give 123 and 122 and are reported.
  if (cislo == 71 && rtl::RoundHalfEven(e->Vymera * 100) != rtl::RoundHalfEven(e->VymeraDleP0110 * 100)) {
    const std::string v = TextPlochy(e->Vymera, 3), p = TextPlochy(e->VymeraDleP0110, 3);
    if (skupina)
      ZapisChybu(&o, t, 71, "Výměra skupiny " + v + " neodpovídá výměře v P0110  " + p + ".", uroven);
    else {
      const TPopisPrvku popis = Popis(*e);
      const bool ostatni = dynamic_cast<TOstatni*>(e) != nullptr;
      ZapisChybu(&o, t, 71,
                 popis.Vymera71 + " výměra " + v + " neodpovídá výměře v P0110 " + (ostatni ? "" : " ") + p + popis.Konec71,
                 uroven);
    }
  }
}


}  // namespace

void KontrolaRadkuP0110(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni,
                        db::TDataSet& p0110) {
  // The object lives for this one call, so the indexes used by Vyber are built anew for each
  // division.
  TRadkyP0110(oddeleni, tabulka, nastaveni, p0110).Proved();
}

void RegistrujKontrolyP0110() {
  for (int cislo : {72, 70, 71}) {
    // The number is captured by value, since the registered rule can run after this loop has
    // ended.
    RegistrujPravidlo(TUrovenPravidla::Skupina, cislo, [cislo](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
      KontrolyPrvku(o, t, s, AktualniSkupina(o), cislo);
    });
    RegistrujPravidlo(TUrovenPravidla::Bezlesi, cislo, [cislo](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
      KontrolyPrvku(o, t, s, Aktualni(o, &TPorost::GetBezlesi), cislo);
    });
    RegistrujPravidlo(TUrovenPravidla::JinyPozemek, cislo,
                      [cislo](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
                        KontrolyPrvku(o, t, s, Aktualni(o, &TPorost::GetJinyPozemek), cislo);
                      });
    RegistrujPravidlo(TUrovenPravidla::Ostatni, cislo, [cislo](TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
      KontrolyPrvku(o, t, s, Aktualni(o, &TPorost::GetOstatni), cislo);
    });
  }
  // When GetQ_P0110 gives null the pass is skipped, so no row is compared, no mark set and no area
  // summed here.
  SetOvladacP0110([](TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni, TLuvenaTabulky& l) {
    if (db::TDataSet* q = l.GetQ_P0110()) KontrolaRadkuP0110(oddeleni, tabulka, nastaveni, *q);
  });
}

#pragma once
// The current elements of a division that the rules of the checks work on,
// and the text of an area in their messages.
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "forest/PlanHierarchy.h"
#include "forest/StandStoreyCounts.h"
#include "framework/RefusedRows.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "unit/LHCPrezCele.h"

// The current elements of the division from the stand down to the species row.
struct TAktualniPrvky {
  TPorost* Porost = nullptr;
  TPorostniSkupina* Skupina = nullptr;
  TEtaz* Etaz = nullptr;
  TDrevina* Drevina = nullptr;
};
inline TAktualniPrvky CtiAktualniPrvky(TOddeleni& o) {
  TAktualniPrvky a;
  TDilec* d = o.GetDilec();
  a.Porost = d ? d->GetPorost() : nullptr;
  a.Skupina = a.Porost ? a.Porost->GetPorostniSkupina() : nullptr;
  a.Etaz = a.Skupina ? a.Skupina->GetEtaz() : nullptr;
  a.Drevina = a.Etaz ? a.Etaz->GetDrevinaMN()->GetDrevina() : nullptr;
  return a;
}

// The storeys of a stand counted once for the rules of the stand and of its
// storeys, and the storeys of a short code told so far: each is told once.
struct TEtazePorostu {
  explicit TEtazePorostu(TPorost& p) : Pocty(p) {}
  TStandStoreyCounts Pocty;
  std::unordered_set<const TEtaz*> Oznamene;
};

// The current elements while the walk of a division runs the rules of one
// element (KontrolaOddeleni.cpp), read once for all of them down to the
// storey: the rules change none of these. (The current species row is read
// each time: computations of the storey's management set move it.)
struct TPrvkyUrovne {
  TOddeleni* Oddeleni = nullptr;  // none: no level's rules are running
  TDilec* Dilec = nullptr;
  TAktualniPrvky Prvky;  // without the species row
  // The storeys of the current stand, counted when the walk made it current.
  TEtazePorostu* Etaze = nullptr;
  // The storey's species set, for the rules of its species and damage rows
  // (the set the walk goes through); none above them.
  TDrevinaMN* Dreviny = nullptr;
  // The storey's stocking computed from its stock, once for the rules of
  // the level that compare it (55 and 129).
  std::optional<int32_t> PocitaneZakmeneni;
  // Whether the storey must have an MZD, once for the rules of the level
  // that ask (92, 112 and 118).
  std::optional<bool> MusiBytMZD;
};
inline TPrvkyUrovne& PrvkyUrovne() {
  static TPrvkyUrovne prvky;
  return prvky;
}
inline const TPrvkyUrovne* PrvkyUrovne(TOddeleni& o) {
  const TPrvkyUrovne& u = PrvkyUrovne();
  if (u.Oddeleni != &o) return nullptr;
#ifndef NDEBUG
  // The builds with checks prove that no rule changed them.
  const TAktualniPrvky a = CtiAktualniPrvky(o);
  assert(u.Dilec == o.GetDilec() && u.Prvky.Porost == a.Porost && u.Prvky.Skupina == a.Skupina &&
         u.Prvky.Etaz == a.Etaz);
  assert(!u.Dreviny || u.Dreviny == a.Etaz->GetDrevinaMN());
#endif
  return &u;
}

inline TDilec* AktualniDilec(TOddeleni& o) {
  if (const TPrvkyUrovne* u = PrvkyUrovne(o)) return u->Dilec;
  return o.GetDilec();
}
inline TPorost* AktualniPorost(TOddeleni& o) {
  if (const TPrvkyUrovne* u = PrvkyUrovne(o)) return u->Prvky.Porost;
  TDilec* d = o.GetDilec();
  return d ? d->GetPorost() : nullptr;
}
inline TPorostniSkupina* AktualniSkupina(TOddeleni& o) {
  if (const TPrvkyUrovne* u = PrvkyUrovne(o)) return u->Prvky.Skupina;
  TPorost* p = AktualniPorost(o);
  return p ? p->GetPorostniSkupina() : nullptr;
}
inline TEtaz* AktualniEtaz(TOddeleni& o) {
  if (const TPrvkyUrovne* u = PrvkyUrovne(o)) return u->Prvky.Etaz;
  TPorostniSkupina* g = AktualniSkupina(o);
  return g ? g->GetEtaz() : nullptr;
}
// A storey's value computed once for the rules of the storey's level, kept
// in `slot` of the level's elements; computed each time for another storey.
template <class T, class F>
T ProRuleUrovne(TOddeleni& o, TEtaz& e, std::optional<T> TPrvkyUrovne::*slot, F spocti) {
  TPrvkyUrovne& u = PrvkyUrovne();
  if (u.Oddeleni != &o || u.Prvky.Etaz != &e) return spocti();
  std::optional<T>& kept = u.*slot;
  if (!kept) kept = spocti();
  // The builds with checks prove that no rule between changed it.
  assert(*kept == spocti());
  return *kept;
}
// The stocking the storey's stock gives (TEtaz::GetPocitaneZakmeneniInt).
inline int32_t PocitaneZakmeneni(TOddeleni& o, TEtaz& e) {
  return ProRuleUrovne(o, e, &TPrvkyUrovne::PocitaneZakmeneni, [&e] { return e.GetPocitaneZakmeneniInt(); });
}
// Whether the storey must have an MZD (TEtaz::GetMusiBytMZD).
inline bool MusiBytMZD(TOddeleni& o, TEtaz& e) {
  return ProRuleUrovne(o, e, &TPrvkyUrovne::MusiBytMZD, [&e] { return e.GetMusiBytMZD(); });
}

// The storeys of the stand counted: by the walk when it made the stand
// current, otherwise now (kept in `mimoPruchod`).
inline TEtazePorostu& EtazePorostu(TOddeleni& o, TPorost& p, std::optional<TEtazePorostu>& mimoPruchod) {
  if (const TPrvkyUrovne* u = PrvkyUrovne(o); u && u->Etaze && &u->Etaze->Pocty.Stand() == &p) return *u->Etaze;
  return mimoPruchod.emplace(p);
}
// A storey of the stand whose code is shorter than three characters is
// told, once a stand.
inline void OznamKratkouEtaz(TEtazePorostu& etaze, TEtaz& kratka) {
  if (etaze.Oznamene.insert(&kratka).second) TellRefused(ShortStoreyCodeText(kratka));
}
// The storeys of the stand without an index of the number of the code; the
// storeys of that number with a short code are told, each once.
inline int32_t EtazeBezIndexu(TEtazePorostu& etaze, const std::string& code) {
  for (TEtaz* kratka : etaze.Pocty.ShortCoded(code)) OznamKratkouEtaz(etaze, *kratka);
  return etaze.Pocty.WithoutIndex(code);
}

// The current unstocked land, other land or other area of the current stand.
template <class E>
E* Aktualni(TOddeleni& o, E* (TPorost::*get)()) {
  TPorost* p = AktualniPorost(o);
  return p ? (p->*get)() : nullptr;
}
inline TAktualniPrvky AktualniPrvky(TOddeleni& o) {
  if (const TPrvkyUrovne* u = PrvkyUrovne(o)) {
    TAktualniPrvky a = u->Prvky;
    TDrevinaMN* dreviny = u->Dreviny ? u->Dreviny : a.Etaz ? a.Etaz->GetDrevinaMN() : nullptr;
    a.Drevina = dreviny ? dreviny->GetDrevina() : nullptr;
    return a;
  }
  return CtiAktualniPrvky(o);
}

// A named-property view over the division's unit, whose current division is
// made the one under check (the view acts on the current elements); false
// for a division without a unit.
inline bool PohledNaOddeleni(TOddeleni& o, TLHCPrezCele& view) {
  TLHC* lhc = o.OwnerLHC();
  if (!lhc) return false;
  lhc->GetOddeleniMN()->SetAktualniPrvek(&o);
  view.LHC = lhc;
  return true;
}

// How the messages about a storey begin.
inline std::string VEtazi(TEtaz& e) { return "V etáži \"" + e.ETAZ + "\" "; }

// An area in fixed notation with the process's decimal separator.
inline std::string TextPlochy(double v, int decimals = 3) {
  return rtl::FloatToStrFixed(v, decimals, rtl::DecimalSeparator());
}

#pragma once
// Small plan trees for the tests of single sets: each call adds one element
// under its owner (named by its designation) and gives it back.
#include <string>

#include "forest/PlanHierarchy.h"

namespace stats::test::tree {

template <class E, class S>
E* Add(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

inline TOddeleni* Division(int odd) {
  auto* d = new TOddeleni;
  d->ODD = odd;
  d->SetName(std::to_string(odd));
  return d;
}

inline TDilec* Compartment(TOddeleni* odd, const std::string& dil) {
  auto* c = Add<TDilec>(odd->GetDilecMN(), dil);
  c->DIL = dil;
  return c;
}

inline TPorost* Stand(TDilec* dil, const std::string& por) {
  auto* s = Add<TPorost>(dil->GetPorostMN(), por);
  s->POR = por;
  return s;
}

inline TPorostniSkupina* Group(TPorost* por, const std::string& psk, double area) {
  auto* g = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), psk);
  g->PSK = psk;
  g->Plocha = area;
  return g;
}

inline TEtaz* Storey(TPorostniSkupina* psk, const std::string& etaz, int vek, double area) {
  auto* e = Add<TEtaz>(psk->GetEtazMN(), etaz);
  e->ETAZ = etaz;
  e->VEK = vek;
  e->ETAZ_PP = area;
  e->ETAZ_PS = area;
  e->ZAKM = 10;
  return e;
}

inline TDrevina* Species(TEtaz* et, const std::string& zkr, int zast) {
  auto* d = Add<TDrevina>(et->GetDrevinaMN(), zkr + std::to_string(et->GetDrevinaMN()->GetCount()));
  d->DR_ZKR = zkr;
  d->ZAST = zast;
  return d;
}

}  // namespace stats::test::tree

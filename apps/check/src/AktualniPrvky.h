#pragma once
// The current elements of a division that the rules of the checks work on,
// and the text of an area in their messages.
#include <string>

#include "forest/PlanHierarchy.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "unit/LHCPrezCele.h"

inline TDilec* AktualniDilec(TOddeleni& o) { return o.GetDilec(); }
inline TPorost* AktualniPorost(TOddeleni& o) {
  TDilec* d = o.GetDilec();
  return d ? d->GetPorost() : nullptr;
}
inline TPorostniSkupina* AktualniSkupina(TOddeleni& o) {
  TPorost* p = AktualniPorost(o);
  return p ? p->GetPorostniSkupina() : nullptr;
}
inline TEtaz* AktualniEtaz(TOddeleni& o) {
  TPorostniSkupina* g = AktualniSkupina(o);
  return g ? g->GetEtaz() : nullptr;
}
// The current unstocked land, other land or other area of the current stand.
template <class E>
E* Aktualni(TOddeleni& o, E* (TPorost::*get)()) {
  TPorost* p = AktualniPorost(o);
  return p ? (p->*get)() : nullptr;
}

// The current elements of the division from the stand down to the species row.
struct TAktualniPrvky {
  TPorost* Porost = nullptr;
  TPorostniSkupina* Skupina = nullptr;
  TEtaz* Etaz = nullptr;
  TDrevina* Drevina = nullptr;
};
inline TAktualniPrvky AktualniPrvky(TOddeleni& o) {
  TAktualniPrvky a;
  a.Porost = AktualniPorost(o);
  a.Skupina = a.Porost ? a.Porost->GetPorostniSkupina() : nullptr;
  a.Etaz = a.Skupina ? a.Skupina->GetEtaz() : nullptr;
  a.Drevina = a.Etaz ? a.Etaz->GetDrevinaMN()->GetDrevina() : nullptr;
  return a;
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

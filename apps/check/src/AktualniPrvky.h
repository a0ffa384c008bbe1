#pragma once
// The current elements of a division that the rules of the checks work on,
// and the text of an area in their messages.
#include <string>

#include "forest/PlanHierarchy.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"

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

// How the messages about a storey begin.
inline std::string VEtazi(TEtaz& e) { return "V etáži \"" + e.ETAZ + "\" "; }

// An area in fixed notation with the process's decimal separator.
inline std::string TextPlochy(double v, int decimals = 3) {
  return rtl::FloatToStrFixed(v, decimals, rtl::DecimalSeparator());
}

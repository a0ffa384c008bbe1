#include "unit/DivisionSources.h"

#include "rtl/Exception.h"

namespace {
TParadox98DivisionIO g_paradox98;
TOvr97Factory g_ovr97Factory;
}  // namespace

void SetParadox98DivisionIO(const TParadox98DivisionIO& io) { g_paradox98 = io; }
const TParadox98DivisionIO& Paradox98DivisionIO() { return g_paradox98; }

void SetOvr97Factory(TOvr97Factory factory) { g_ovr97Factory = std::move(factory); }
std::unique_ptr<TOvr97Module> CreateOvr97Module() {
  if (!g_ovr97Factory) throw Exception("Silvarex97 nelze otevřít.");
  return g_ovr97Factory();
}

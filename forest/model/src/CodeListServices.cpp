#include "forest/CodeListServices.h"

namespace {
int32_t g_programCiselnik = 0;  // held by reference number: the windows own the object
}

const TClassInfo& tciselnik::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<tciselnik>("tciselnik", &TOwnerEntity::StaticClass(), "ciselnik");
  return info;
}

tciselnik* ProgramCiselnik() { return dynamic_cast<tciselnik*>(TObject::FromRefNumber(g_programCiselnik)); }

void SetProgramCiselnik(tciselnik* ciselnik) { g_programCiselnik = ciselnik ? ciselnik->RefNumber() : 0; }

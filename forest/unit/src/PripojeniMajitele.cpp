#include "unit/PripojeniMajitele.h"

#include "db/Table.h"
#include "forest/ForestRecursors.h"

const TClassInfo& TPripojeniMajitele::StaticClass() {
  return rtl::PlainClassInfo<TPripojeniMajitele>("TPripojeniMajitele", TObecnyLesniPrvek::StaticClass(), "LesniCelek");
}

TPripojeniMajitele::TPripojeniMajitele() {
  SloupceNavratu = new TLesniStringListElement;
  SetNextElement(SloupceNavratu);
  SloupceCiselniku = new TLesniStringListElement;
  SetNextElement(SloupceCiselniku);
}

TPripojeniMajitele::~TPripojeniMajitele() = default;

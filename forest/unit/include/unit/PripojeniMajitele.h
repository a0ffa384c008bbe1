#pragma once
// The returns attachment of a forest unit: the returns table and the column
// mappings of the returns and of the owners' code list.
#include <memory>

#include "forest/ForestElement.h"

namespace db {
class TTable;
}

class TPripojeniMajitele : public TObecnyLesniPrvek {
  SX_CLASS(TPripojeniMajitele)
 public:
  TPripojeniMajitele();
  ~TPripojeniMajitele() override;
  std::unique_ptr<db::TTable> TabulkaNavratu;
  TLesniStringListElement* SloupceNavratu = nullptr;    // child
  TLesniStringListElement* SloupceCiselniku = nullptr;  // child
};

#pragma once
// The management-set list of a unit's code-list container for the tests:
// rows with the published properties the storeys and the division steps
// read, held in a set that the code-list double answers as the container's
// HospSoubory member. Call Install once the unit exists.
#include <string>

#include "CodeListDouble.h"
#include "forest/ForestElement.h"

class TManagementSetListRow : public TObecnyLesniPrvek {
  SX_CLASS(TManagementSetListRow)
 public:
  int32_t CISLO_HS = 0, HOSP_ZP = 0, OBMYTI = 0, OBN_DOBA = 0, POC_OBNOVY = 0;
  std::string ODVOZ_TEZ, PovolenaTezbaPod80DleObmyti;
};

inline const TClassInfo& TManagementSetListRow::StaticClass() {
  using R = TManagementSetListRow;
  static const TClassInfo info = rtl::ClassBuilder<R>("TManagementSetListRow", &TObecnyLesniPrvek::StaticClass(), "Tests")
                                     .field("CISLO_HS", &R::CISLO_HS)
                                     .field("HOSP_ZP", &R::HOSP_ZP)
                                     .field("OBMYTI", &R::OBMYTI)
                                     .field("OBN_DOBA", &R::OBN_DOBA)
                                     .field("POC_OBNOVY", &R::POC_OBNOVY)
                                     .field("ODVOZ_TEZ", &R::ODVOZ_TEZ)
                                     .field("PovolenaTezbaPod80DleObmyti", &R::PovolenaTezbaPod80DleObmyti);
  return info;
}

class TManagementSetListDouble : public TLesniMnozina {
 public:
  TManagementSetListDouble() {
    SetElementClass(TManagementSetListRow::StaticClass());
    PredponaName = "HS";
  }
  // Makes a container named "CiselNerion" under the unit and answers this
  // list as its management-set member.
  void Install(TOwnerEntity* unit, TCodeListDouble& lists) {
    auto* container = new TOwnerEntity;
    container->SetName("CiselNerion");
    unit->SetNextElement(container);
    lists.members_[TCiselNerionMember::HospSoubory] = this;
  }
  TManagementSetListRow* AddRow(int32_t hs) {
    auto* row = new TManagementSetListRow;
    row->CISLO_HS = hs;
    SetNextElement(row);
    return row;
  }
};

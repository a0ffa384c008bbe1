// What a storey reads of its management set in the unit's management-set list.
#include "forest/PlanHierarchy.h"
#include "forest/StoreyServices.h"

#include "PlanElements.h"
#include "rtl/Text.h"

TElement* ManagementSetRowOfHS(TEtaz& storey) {
  TLesniMnozina* sets = plan::CiselNerionSet(&storey, TCiselNerionMember::HospSoubory);
  if (!sets) return nullptr;
  TElement* row = sets->PrvekPodleHodnotyProperty("CISLO_HS", std::to_string(storey.HS));
  sets->SetAktualniPrvek(row);
  return row;
}

// The felling kind of the storey's management set; "D" (deductive) without a row.
std::string TEtaz::GetODVOZ_TEZzHS() {
  if (const auto& hook = StoreyConversionHooks().ODVOZ_TEZzHS) return hook(*this);
  TElement* row = ManagementSetRowOfHS(*this);
  return row ? row->GetPropValue("ODVOZ_TEZ") : std::string("D");
}

// False only when the storey's management set forbids felling under 80 years.
bool TEtaz::CheckHSInCiselnik() {
  if (const auto& hook = StoreyConversionHooks().CheckHSInCiselnik) return hook(*this);
  TElement* row = ManagementSetRowOfHS(*this);
  return !(row && rtl::Trim(row->GetPropValue("PovolenaTezbaPod80DleObmyti")) == "N");
}

#pragma once
// Small helpers the plan classes' sources share: typed walks over a set and
// keeping an element's name in step with its designation.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

namespace plan {

// Renames an element of a set to the set's prefix, a blank and the designation.
inline void RenameInOwningSet(TObecnyLesniPrvek* e, const std::string& designation) {
  if (TLesniMnozina* set = e->OwnerMnozina()) e->SetName(set->PredponaName + " " + designation);
}

// The elements of a set (none for a missing set), in order.
template <class E>
std::vector<E*> Elements(TLesniMnozina* set) {
  std::vector<E*> out;
  if (!set) return out;
  set->ForEachPrvek([&](TElement* e) { out.push_back(static_cast<E*>(e)); });
  return out;
}

// Areas summed per key in the order the keys were first met; the first key
// of the largest total wins.
template <class K>
class TAreaByKey {
 public:
  void Add(const K& key, double area) {
    auto [it, added] = index_.try_emplace(key, totals_.size());
    if (added) totals_.push_back({key, 0.0});
    totals_[it->second].second += area;
  }
  K Largest(const K& none) const {
    const std::pair<K, double>* best = nullptr;
    for (const auto& entry : totals_)
      if (!best || entry.second > best->second) best = &entry;
    return best ? best->first : none;
  }

 private:
  std::unordered_map<K, size_t> index_;
  std::vector<std::pair<K, double>> totals_;
};

template <class F>
void ForEachStandGroup(TOddeleni* division, F visit) {
  for (TDilec* compartment : Elements<TDilec>(division->GetDilecMN()))
    for (TPorost* stand : Elements<TPorost>(compartment->GetPorostMN()))
      for (TPorostniSkupina* group : Elements<TPorostniSkupina>(stand->GetPorostniSkupinaMN())) visit(group);
}

// LookupTableValue's answer (case-insensitive); while a TCodeListsUnchanged
// lives (CodeListsUnchanged.h), each answer of a table is looked up once per
// pass (the table is then not moved to the row found again).
std::string LookupTableName(db::TDataSet* table, const char* keyField, const std::string& key,
                            const char* resultField);

// The name of a code in a code-list table (LookupTableValue: a text
// starting with "*" for a miss). Without code lists the marker of a missing
// table, or the empty text when `emptyWithoutLists`.
inline std::string LookupName(TObecnyLesniPrvek* e, const char* table, const std::string& key,
                              bool emptyWithoutLists = false, const char* keyField = "Kod",
                              const char* resultField = "POPIS") {
  tciselnik* ciselnik = e->GetCiselnik();
  if (!ciselnik && emptyWithoutLists) return {};
  return LookupTableName(CodeListTable(ciselnik, table), keyField, key, resultField);
}

// A number read from a code-list table; 0 for a failed lookup, whose marker
// text would otherwise give the digits of the key.
inline int32_t LookupNumber(const std::string& looked) {
  return !looked.empty() && looked[0] == '*' ? 0 : DigitsToInt(looked);
}

// A set member of the unit's code-list container; nullptr when it has none.
inline TLesniMnozina* CiselNerionSet(TObecnyLesniPrvek* e, TCiselNerionMember member) {
  return dynamic_cast<TLesniMnozina*>(CiselNerionMember(e->GetciselNerionOwnEnt(), member));
}
inline bool HasElements(TLesniMnozina* set) { return set && set->PrvekAt(0); }

}  // namespace plan

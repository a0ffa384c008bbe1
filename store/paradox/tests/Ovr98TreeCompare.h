#pragma once
// Differences between two plan trees: the non-empty child sets of each
// element, their elements in order with their names, and every stored
// published value and its entry colour.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"

namespace store::test {

inline std::vector<TLesniMnozina*> TreeChildSets(TElement& e, const std::set<std::string>& skippedSets = {}) {
  std::vector<TLesniMnozina*> out;
  auto* entity = dynamic_cast<TEntity*>(&e);
  if (!entity) return out;
  for (TElement* child : entity->Items()) {
    auto* set = dynamic_cast<TLesniMnozina*>(child);
    // The descriptor lists are no part of the stored tree; the owners' numbers
    // are compared through the published CISLO_TEL values.
    if (set && set->GetPocetPrvku() > 0 && !dynamic_cast<TVlastnostiMN*>(set) && !dynamic_cast<TNasobny_VlastnikMN*>(set) &&
        !skippedSets.count(set->ClassName()))
      out.push_back(set);
  }
  // Sets are made on first use, so their order says nothing.
  std::sort(out.begin(), out.end(), [](TLesniMnozina* x, TLesniMnozina* y) { return x->ClassName() < y->ClassName(); });
  return out;
}

// `skipped` names properties left out, `skippedSets` classes of child sets.
inline void CompareTrees(TElement& a, TElement& b, const std::string& path, std::vector<std::string>& out,
                         const std::set<std::string>& skipped = {}, const std::set<std::string>& skippedSets = {}) {
  if (a.ClassName() != b.ClassName() || a.GetName() != b.GetName()) {
    out.push_back(path + ": " + a.ClassName() + " " + a.GetName() + " / " + b.ClassName() + " " + b.GetName());
    return;
  }
  auto* fa = dynamic_cast<TObecnyLesniPrvek*>(&a);
  auto* fb = dynamic_cast<TObecnyLesniPrvek*>(&b);
  if (fa && fb && !dynamic_cast<TLesniMnozina*>(&a)) {
    for (const TPropInfo& p : a.ClassType().Props) {
      if (!p.Readable() || !p.Writable() || p.StoredFlag != rtl::Stored::Always || p.Kind == rtl::tkClass ||
          skipped.count(p.Name))
        continue;
      const std::string va = a.GetPropValue(p.Name), vb = b.GetPropValue(p.Name);
      if (va != vb) out.push_back(path + "." + p.Name + ": " + va + " / " + vb);
      // An element without descriptors has no colour (-1), one with them the
      // default colour (0): both mean no entry colour.
      auto colour = [&](TObecnyLesniPrvek* e) { return std::max(0, ColorToBarvaCis(e->GetUklBarva(p.Name))); };
      if (colour(fa) != colour(fb))
        out.push_back(path + "." + p.Name + " colour");
    }
  }
  std::vector<TLesniMnozina*> sa = TreeChildSets(a, skippedSets), sb = TreeChildSets(b, skippedSets);
  if (sa.size() != sb.size()) {
    std::string names;
    for (TLesniMnozina* x : sa) names += " " + x->ClassName();
    names += " /";
    for (TLesniMnozina* x : sb) names += " " + x->ClassName();
    out.push_back(path + ": child sets" + names);
    return;
  }
  for (size_t i = 0; i < sa.size(); ++i) {
    std::vector<TElement*> ea = sa[i]->Prvky(), eb = sb[i]->Prvky();
    const std::string setPath = path + "/" + sa[i]->ClassName();
    if (ea.size() != eb.size()) {
      out.push_back(setPath + ": " + std::to_string(ea.size()) + " / " + std::to_string(eb.size()) + " elements");
      continue;
    }
    for (size_t j = 0; j < ea.size(); ++j)
      CompareTrees(*ea[j], *eb[j], setPath + "/" + ea[j]->GetName(), out, skipped, skippedSets);
  }
}

}  // namespace store::test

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

// Whether `skipped` leaves out property `name` of `e`: by its name; with the
// property its exchange and joined views ("_XML", "Lom") go; a name ending
// in "_BZL" (the vocabulary's name of unstocked land's own column) leaves out
// that property of unstocked land only, and an "_BZL" alias goes with what
// its stem leaves out; "OCHR_PRIR", the joined nature
// protection, leaves out the codes it is made of.
inline bool LeftOut(const std::set<std::string>& skipped, TElement& e, const std::string& name) {
  if (skipped.count(name)) return true;
  for (const std::string view : {"_XML", "Lom"})
    if (name.size() > view.size() && name.compare(name.size() - view.size(), view.size(), view) == 0 &&
        LeftOut(skipped, e, name.substr(0, name.size() - view.size())))
      return true;
  if (dynamic_cast<TBezlesi*>(&e) && skipped.count(name + "_BZL")) return true;
  const std::string bzl = "_BZL";
  if (name.size() > bzl.size() && name.compare(name.size() - bzl.size(), bzl.size(), bzl) == 0)
    return LeftOut(skipped, e, name.substr(0, name.size() - bzl.size()));
  static const std::set<std::string> natureProtection = {"EVL_KOD", "PO_KOD",  "CHKO_KOD", "CHKO_Z_KOD",
                                                         "NP_KOD",  "NP_Z_KOD", "NPP_KOD", "NPR_KOD",
                                                         "PP_KOD",  "PR_KOD",  "SCHU_KOD"};
  return skipped.count("OCHR_PRIR") && natureProtection.count(name);
}

// `skipped` names properties left out (see LeftOut), `skippedSets` classes of
// child sets.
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
          LeftOut(skipped, a, p.Name))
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

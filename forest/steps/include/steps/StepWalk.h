#pragma once
// What the division steps share: the walk over a division's plan tree in
// index order, the three cell colours that carry meaning for the steps, and
// the rounding of reals stored into integer fields.
#include <cstdint>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "rtl/Colors.h"

namespace steps {

// A value entered by hand ("blue"); a step that keeps entered values skips it.
constexpr TColor kColourEntered = clAqua;
// A computed value.
constexpr TColor kColourComputed = clInfoBk;
// A hand-entered value that a step replaced.
constexpr TColor kColourReplaced = clYellow;

// Rounding to the nearest integer, halves to the even neighbour.
int32_t RoundInt(double value);

// The elements of a set in index order (none for a missing set). A step that
// only changes values walks such a snapshot.
template <class E>
std::vector<E*> Items(TLesniMnozina* set) {
  std::vector<E*> out;
  if (!set) return out;
  for (TElement* e : set->Prvky()) out.push_back(static_cast<E*>(e));
  return out;
}

// Compartments, then in each its stands.
template <class F>
void ForEachStand(TOddeleni& division, F&& visit) {
  for (TDilec* compartment : Items<TDilec>(division.GetDilecMN()))
    for (TPorost* stand : Items<TPorost>(compartment->GetPorostMN())) visit(*stand);
}

// The stand groups of every stand.
template <class F>
void ForEachGroup(TOddeleni& division, F&& visit) {
  ForEachStand(division, [&](TPorost& stand) {
    for (TPorostniSkupina* group : Items<TPorostniSkupina>(stand.GetPorostniSkupinaMN())) visit(stand, *group);
  });
}

// The storeys of every stand group.
template <class F>
void ForEachStorey(TOddeleni& division, F&& visit) {
  ForEachGroup(division, [&](TPorost&, TPorostniSkupina& group) {
    for (TEtaz* storey : Items<TEtaz>(group.GetEtazMN())) visit(group, *storey);
  });
}

// The species rows of every storey.
template <class F>
void ForEachSpeciesRow(TOddeleni& division, F&& visit) {
  ForEachStorey(division, [&](TPorostniSkupina&, TEtaz& storey) {
    for (TDrevina* row : Items<TDrevina>(storey.GetDrevinaMN())) visit(storey, *row);
  });
}

// The area elements of a stand: its stand groups, unstocked land, other land
// and, with `withOtherAreas`, other areas, in that order.
template <class F>
void ForEachAreaElement(TPorost& stand, bool withOtherAreas, F&& visit) {
  for (TPorostniSkupina* e : Items<TPorostniSkupina>(stand.GetPorostniSkupinaMN())) visit(static_cast<TLesniPlosnyPrvek&>(*e));
  for (TBezlesi* e : Items<TBezlesi>(stand.GetBezlesiMN())) visit(static_cast<TLesniPlosnyPrvek&>(*e));
  for (TJinyPozemek* e : Items<TJinyPozemek>(stand.GetJinyPozemekMN())) visit(static_cast<TLesniPlosnyPrvek&>(*e));
  if (withOtherAreas)
    for (TOstatni* e : Items<TOstatni>(stand.GetOstatniMN())) visit(static_cast<TLesniPlosnyPrvek&>(*e));
}

}  // namespace steps

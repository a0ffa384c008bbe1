#include "forest/PlantingArea.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"

double GetPlochaZalesneni(TZalesneniMN* set) {
  double sum = 0;
  if (!set) return sum;
  for (TElement* e : set->Prvky())
    if (auto* row = dynamic_cast<TZalesneni*>(e)) sum += row->ZAL_P;
  return sum;
}

void SetPlochaZalesneni(TZalesneniMN* set, double area) {
  if (!set) return;
  std::vector<TZalesneni*> rows;
  for (TElement* e : set->Prvky())
    if (auto* row = dynamic_cast<TZalesneni*>(e)) rows.push_back(row);
  if (rows.empty()) return;
  const double x = static_cast<double>(rtl::RoundHalfEven(area * 100)) / 100;
  TZalesneni* largest = rows.front();
  for (TZalesneni* row : rows) {
    const double value = static_cast<double>(rtl::RoundHalfEven(x * row->ZAL_DR_P)) / 100;
    if (!SameFloat(3, value, row->ZAL_P)) row->SetBylEditovan(true);
    row->ZAL_P = value;
    if (row->ZAL_DR_P > largest->ZAL_DR_P) largest = row;
  }
  largest->ZAL_P = x + largest->ZAL_P - GetPlochaZalesneni(set);
  set->PlochaZalesneni = GetPlochaZalesneni(set);
}

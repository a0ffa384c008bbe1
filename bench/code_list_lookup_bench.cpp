// The names the code lists of a unit give its stands, as a print or an
// export reads them stand by stand: the owner's name (TPorost::GetMAJ_NAZ,
// the unit's owner list looked up by the stand's owner code) over S stands
// with K = S / 10 owners, and the management set's name of each stand's
// storey (by its number in the unit's management sets, K of them). A ladder
// of S = 10,000, 20,000 and 40,000: each doubling should stay within about
// twice the time. The stands read their code-list container as a whole-unit
// task reads it, found once per element (TCodeListLookupScope), so that the
// lookups by value are what is measured.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "forest/CodeListLookupScope.h"
#include "forest/PlanHierarchy.h"

namespace {

constexpr int kStandsPerCompartment = 20;

template <class E, class S>
E* Add(S* set, const std::string& designation) {
  set->SetNovyPrvekVzdy(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

struct TUnit {
  std::unique_ptr<TLHC> lhc{new TLHC};
  std::vector<TPorost*> stands;
  std::vector<TEtaz*> storeys;

  TUnit(int standCount, int owners) {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    RegisterCodeListClasses();
    auto* lists = new TCiselNerion;
    lists->SetName("CiselNerion");
    lhc->SetNextElement(lists);
    for (int k = 0; k < owners; ++k) {
      auto* owner = Add<Tmajetky>(lists->GetMajetkyMN(), std::to_string(k));
      owner->MAJ_KOD_C = std::to_string(10000 + k);
      owner->MAJ_NAZ_C = "Vlastník " + std::to_string(k);
      auto* set = Add<TCisHs>(lists->GetCisHsMN(), std::to_string(k));
      set->CISLO_HS = 100 + k;
      set->NAZEV_HS = "Soubor " + std::to_string(k);
    }
    auto* division = Add<TOddeleni>(lhc->GetOddeleniMN(), "1");
    division->ODD = 1;
    TDilec* compartment = nullptr;
    for (int s = 0; s < standCount; ++s) {
      if (s % kStandsPerCompartment == 0) {
        compartment = Add<TDilec>(division->GetDilecMN(), std::to_string(s / kStandsPerCompartment));
        compartment->DIL = std::to_string(s / kStandsPerCompartment);
      }
      auto* stand = Add<TPorost>(compartment->GetPorostMN(), std::string(1, char('a' + s % kStandsPerCompartment)));
      stand->POR = std::string(1, char('a' + s % kStandsPerCompartment));
      stand->MAJ_KOD = std::to_string(10000 + int64_t(s) * 7919 % owners);
      stands.push_back(stand);
      auto* group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), "1");
      group->SetPSK("1");
      auto* storey = Add<TEtaz>(group->GetEtazMN(), " 5 ");
      storey->SetETAZ(" 5 ");
      storey->HS = 100 + int32_t(int64_t(s) * 104729 % owners);
      storeys.push_back(storey);
    }
  }
};

// Each of the elements names its code from a code list of S/10 entries
// (a name found is one not starting with '*').
template <class Element, class Name>
void NameLadder(benchmark::State& state, std::vector<Element*> TUnit::*elements, Name name, const char* counted,
                const char* entries) {
  const int standCount = int(state.range(0));
  TUnit unit(standCount, standCount / 10);
  size_t found = 0;
  for (auto _ : state) {
    TCodeListLookupScope scope;
    found = 0;
    for (Element* e : unit.*elements) found += name(*e).rfind('*', 0) != 0;
  }
  state.counters[counted] = standCount;
  state.counters[entries] = standCount / 10;
  state.counters["found"] = double(found);
}

void BM_OwnerNamesOfStands(benchmark::State& state) {
  NameLadder(state, &TUnit::stands, [](TPorost& stand) { return stand.GetMAJ_NAZ(); }, "stands", "owners");
}

void BM_ManagementSetNamesOfStoreys(benchmark::State& state) {
  NameLadder(state, &TUnit::storeys, [](TEtaz& storey) { return storey.GetHS_nazev(); }, "storeys", "sets");
}

}  // namespace

BENCHMARK(BM_OwnerNamesOfStands)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(20000)->Arg(40000);
BENCHMARK(BM_ManagementSetNamesOfStoreys)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(20000)->Arg(40000);

BENCHMARK_MAIN();

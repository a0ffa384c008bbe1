// Filling the nature-protection codes and the notes of a unit with 10,000
// stand groups from per-stand code-list tables of 50,000 rows each: every
// area element runs its ranged searches from its own position down to the
// division, so the searches must be answered through the tables' indexes.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/MemTable.h"
#include "forest/CodeListServices.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"

namespace {

constexpr int kCompartments = 100;
constexpr int kStandsPerCompartment = 20;
constexpr int kGroupsPerStand = 5;  // 10,000 stand groups
constexpr int kRowsPerTable = 50000;

// Same contract as the sets require: the element just created must be the current one, and E must
// match its class, since the cast is not checked.
template <class E, class S>
E* AddChild(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// A per-stand table: the key columns (primary index) with a running ID, and
// the code and text columns. Division 1 holds rows for every second stand
// group and for every stand; the other divisions fill the table up.
std::unique_ptr<db::TMemTable> ProtectionTable(bool elementKey, const std::vector<std::string>& columns,
                                               const std::string& oddColumn) {
  auto table = std::make_unique<db::TMemTable>();
  // The name of the first column picks the layout: "ODD" gives a text column followed by DIL and
  // POR, any other name an integer column followed by DILEC and POROST.
  const bool textOdd = oddColumn == "ODD";
  table->FieldDefs.Add(oddColumn, textOdd ? db::ftString : db::ftInteger, textOdd ? 10 : 0);
  table->FieldDefs.Add(textOdd ? "DIL" : "DILEC", db::ftString, 10);
  table->FieldDefs.Add(textOdd ? "POR" : "POROST", db::ftString, 10);
  std::string index = oddColumn + (textOdd ? ";DIL;POR;" : ";DILEC;POROST;");
  if (elementKey) {
    table->FieldDefs.Add("PSKBzlJp", db::ftString, 10);
    index += "PSKBzlJp;";
  }
  table->FieldDefs.Add("ID", db::ftInteger);
  for (const std::string& c : columns) table->FieldDefs.Add(c, db::ftString, 40);
  // ID closes the primary key because several rows may share the columns before it. With an
  // element key the index reads "ODDELENI;DILEC;POROST;PSKBzlJp;ID"; a search on the leading
  // columns still finds its rows as one range.
  table->IndexDefs.Add("", index + "ID", db::ixPrimary);
  table->Open();
  int id = 0;
  auto row = [&](int odd, const std::string& dil, const std::string& por, const std::string& key) {
    table->Append();
    // Set as text because this column is a string in one layout and an integer in the other.
    table->Fields(0).SetAsString(std::to_string(odd));
    table->Fields(1).SetAsString(dil);
    table->Fields(2).SetAsString(por);
    // Fields are addressed by position, in the order they were added above. next steps over the
    // optional element key, so ID lands in field 4 with it and in field 3 without.
    int next = 3;
    if (elementKey) table->Fields(next++).SetAsString(key);
    table->Fields(next++).SetAsInteger(++id);
    // id has already been raised for this row, so the first row gets code "2" (1 + 1 % 9) and
    // "text 1". Codes stay within 1 to 9, and texts repeat after 50 rows.
    for (size_t i = 0; i < columns.size(); ++i)
      table->Fields(next++).SetAsString(columns[i] == "TEXT" || columns[i] == "Poznamka"
                                            ? "text " + std::to_string(id % 50)
                                            : std::to_string(1 + id % 9));
    table->Post();
  };
  for (int c = 0; c < kCompartments; ++c)
    for (int s = 0; s < kStandsPerCompartment; ++s) {
      const std::string dil = std::to_string(c + 1), por(1, static_cast<char>('a' + s));
      // An empty element key marks the row that applies to the stand as a whole. With the groups
      // 1, 3 and 5 below, each stand has four rows, 8,000 for division 1. In tables without the
      // key column these four differ only by ID and their values.
      row(1, dil, por, "");
      for (int g = 0; g < kGroupsPerStand; g += 2) row(1, dil, por, std::to_string(g + 1));
    }
  // The remaining 42,000 rows go to divisions 2 to 421, 100 each. Both loops test id, so filling
  // stops at exactly 50,000 even if a division is cut short.
  for (int odd = 2; id < kRowsPerTable; ++odd)
    for (int c = 0; c < kCompartments && id < kRowsPerTable; ++c) row(odd, std::to_string(c + 1), "a", "1");
  return table;
}

// Builds all twelve tables once, 600,000 rows together, and answers Table() from them by name.
class TBenchCodeLists : public TCodeListServices {
 public:
  TBenchCodeLists() {
    // The kind forms both names: "PO" gives table Tb_PorPO with the code column PO_KOD.
    for (const char* kind : {"PO", "PP", "PR", "SCHU"})
      tables_[std::string("Tb_Por") + kind] = ProtectionTable(true, {std::string(kind) + "_KOD", "TEXT"}, "ODDELENI");
    for (const char* kind : {"NP", "CHKO"})
      tables_[std::string("Tb_Por") + kind] =
          ProtectionTable(true, {std::string(kind) + "_KOD", std::string(kind) + "_Z_KOD", "TEXT"}, "ODDELENI");
    for (const char* kind : {"EVL", "NPP", "NPR"})
      tables_[std::string("Tb_Por") + kind] = ProtectionTable(true, {std::string(kind) + "_KOD", "TEXT"}, "ODDELENI");
    // No element key from here on: the rows of a stand share one key and are told apart by ID.
    tables_["Tb_PorKtg"] = ProtectionTable(false, {"KTG", "TEXT"}, "ODDELENI");
    tables_["Tb_PorZvl"] = ProtectionTable(false, {"ZVL_KOD", "TEXT"}, "ODDELENI");
    // "ODD" selects the text-keyed layout. PskBzlJp is an ordinary column here, outside the index,
    // and gets a number from 1 to 9 like the codes.
    tables_["Tb_PorKtg1"] = ProtectionTable(false, {"PskBzlJp", "SpecOchr", "ochrPrir", "ZONA", "Org_Uroven2", "Poznamka"}, "ODD");
    SetCodeListServices(this);
  }
  // An unknown name gives null. The map keeps ownership, and each call for a name returns the same
  // data set, so its cursor position carries over from one caller to the next.
  db::TDataSet* Table(tciselnik&, const std::string& name) override {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
  }

 private:
  std::map<std::string, std::unique_ptr<db::TMemTable>> tables_;
};

struct ProtectedUnit {
  std::unique_ptr<TLHC> lhc{new TLHC};
  TOddeleni* division = nullptr;
  // As a member it is constructed before the constructor body runs, so the tables are filled and
  // the services installed before the first element is added.
  TBenchCodeLists lists;

  ProtectedUnit() {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    lhc->SetNextElement(new tciselnik);
    division = AddChild<TOddeleni>(lhc->GetOddeleniMN(), "1");
    // ODD, DIL, POR and PSK are set besides the designations and must equal the table keys: 1, "1"
    // to "100", "a" to "t", "1" to "5". Groups 2 and 4 have no row of their own in division 1.
    division->ODD = 1;
    for (int c = 0; c < kCompartments; ++c) {
      auto* compartment = AddChild<TDilec>(division->GetDilecMN(), std::to_string(c + 1));
      compartment->DIL = std::to_string(c + 1);
      for (int s = 0; s < kStandsPerCompartment; ++s) {
        auto* stand = AddChild<TPorost>(compartment->GetPorostMN(), std::string(1, static_cast<char>('a' + s)));
        stand->POR = std::string(1, static_cast<char>('a' + s));
        for (int g = 0; g < kGroupsPerStand; ++g)
          AddChild<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), std::to_string(g + 1))->PSK = std::to_string(g + 1);
      }
    }
  }
  // Calls visit for each of the 2,000 stands in tree order. The casts rely on the sets holding
  // only the classes the constructor added.
  template <class F>
  void EveryStand(F visit) {
    for (TElement* c : division->GetDilecMN()->Prvky())
      for (TElement* s : static_cast<TDilec*>(c)->GetPorostMN()->Prvky()) visit(static_cast<TPorost*>(s));
  }
};

ProtectedUnit& TheProtectedUnit() {
  static ProtectedUnit unit;
  return unit;
}

void BM_DoplnOchrPrir_SeparateTablesWithTexts(benchmark::State& state) {
  ProtectedUnit& unit = TheProtectedUnit();
  // The switches are global, so each benchmark resets them first; otherwise the result would
  // depend on which one ran before.
  ResetModelSwitches();
  ModelSwitches().DoplnujTextyZKategPor = true;
  // Every iteration fills the same stands again, so from the second one on the elements already
  // hold values.
  for (auto _ : state) unit.EveryStand([](TPorost* stand) { stand->DoplnOchrPrirDleKategPor_DoPorostu(); });
}
BENCHMARK(BM_DoplnOchrPrir_SeparateTablesWithTexts)->Unit(benchmark::kMillisecond);

void BM_DoplnOchrPrir_StandCategoryTable(benchmark::State& state) {
  ProtectedUnit& unit = TheProtectedUnit();
  ResetModelSwitches();
  // This switch is what sets the case apart from the separate tables; the rest of the loop is the
  // same.
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;
  ModelSwitches().OchrPrirAnoVsem = true;
  for (auto _ : state) unit.EveryStand([](TPorost* stand) { stand->DoplnOchrPrirDleKategPor_DoPorostu(); });
  ResetModelSwitches();
}
BENCHMARK(BM_DoplnOchrPrir_StandCategoryTable)->Unit(benchmark::kMillisecond);

void BM_DoplnPoznamky_SeparateTables(benchmark::State& state) {
  ProtectedUnit& unit = TheProtectedUnit();
  ResetModelSwitches();
  // Sets no switch after the reset, so the case counts on the default being the separate tables.
  for (auto _ : state) unit.EveryStand([](TPorost* stand) { stand->DoplnPoznamkyDleKategPor_DoPorostu(); });
}
BENCHMARK(BM_DoplnPoznamky_SeparateTables)->Unit(benchmark::kMillisecond);

void BM_DoplnPoznamky_StandCategoryTable(benchmark::State& state) {
  ProtectedUnit& unit = TheProtectedUnit();
  ResetModelSwitches();
  ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek = false;
  for (auto _ : state) unit.EveryStand([](TPorost* stand) { stand->DoplnPoznamkyDleKategPor_DoPorostu(); });
  ResetModelSwitches();
}
BENCHMARK(BM_DoplnPoznamky_StandCategoryTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

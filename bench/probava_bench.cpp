// Probava's check run over a generated unit of 10,000 stand groups with a
// P0110.DBF and a P0135.DBF written from that unit and the sample's code
// lists, every check ticked, beside the run's loop that only reads every
// division through the 1998 reader and frees it. SX_PROBAVA_BEZ_P0135 and
// SX_PROBAVA_BEZ_CISELNIKU leave out P0135 or the code lists (to compare);
// SX_PROBAVA_SUROVA_JEDNOTKA keeps the generated unit as it comes (without
// bringing it in line with the sample lists and with itself).
//
// BM_ProbavaOneStand is a ladder: the same run over a unit whose one stand
// holds N stand groups (10,000, 20,000, 40,000), half of their storeys with
// an index and half without, so that the checks that ask about every storey
// of the stand show how they grow (each doubling should stay within about
// twice the time).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "OffscreenBenchMain.h"
#include "db/TableFile.h"
#include "ConsistentUnit.h"
#include "OneStandUnit.h"
#include "ProbavaJednotka.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "probava/KontrolniBoxy.h"
#include "probava/LuvenaTabulky.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "probava/SesKont.h"
#include "probava/Spx_Chyby.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"
#include "unit/UnitServices.h"

namespace {

// The GIS finder over the table rdz.ini names, without its file dialog.
class TLuvenaBench : public TLuvenaNactiTabulky {
 public:
  bool VyhledejP0110(int32_t odd, bool) override { return TLuvenaNactiTabulky::VyhledejP0110(odd, false); }
  bool VyhledejP0135(int32_t odd, bool) override { return TLuvenaNactiTabulky::VyhledejP0135(odd, false); }
};

// Questions answered "Ne", messages acknowledged; counted.
struct TOdpovedi : rtl::TUserInteraction {
  int Pocet = 0;
  int Ask(const rtl::DialogRequest& r) override {
    ++Pocet;
    for (int b : r.Buttons)
      if (b == rtl::mrNo) return rtl::mrNo;
    return r.DefaultResult;
  }
};

// The data directory with the unit and its P0110, and the program's forms
// over it with every box of both forms ticked.
struct TProbavaBench : probava::test::TFormyProbavy {
  store::test::Ovr98Fixture fx;
  rtl::test::TempDir gis;
  TOdpovedi odpovedi;
  size_t radkyP0110 = 0;
  size_t radkyP0135 = 0;

  // The unit as `make` gives it (the generated one of bench::StandGroups()
  // stand groups when none).
  explicit TProbavaBench(const std::function<TGeneratedUnit()>& make = {}) {
    InstallForestUnitServices();
    ResetModelSwitches();
    CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
    probava::test::PripravAdresar(fx);
    // The sample's code lists and management sets, which the unit's codes are drawn from.
    if (!std::getenv("SX_PROBAVA_BEZ_CISELNIKU")) probava::test::VzorovaData(fx, SX_SAMPLE_DATA_DIR);
    {
      TGeneratedUnit unit = make ? make() : GenerateUnit(1, bench::StandGroups());
      if (!make && !std::getenv("SX_PROBAVA_SUROVA_JEDNOTKA")) unitgen::MakeConsistent(unit);
      probava::test::UlozJednotku(unit);
      radkyP0110 = probava::test::ZapisP0110Jednotky(gis.Path(), unit);
      if (!std::getenv("SX_PROBAVA_BEZ_P0135")) radkyP0135 = probava::test::ZapisP0135Jednotky(gis.Path(), unit);
    }
    fx.SetRdz("LUVENA", gis.Path() + "P0110.dbf");
    SetLuvenaFactory([] { return std::make_unique<TLuvenaBench>(); });
    rtl::SetUserInteraction(&odpovedi);
    Vytvor();
    for (TCheckBox* b : BoxyFormulare(*kont)) b->SetChecked(true);
    for (TCheckBox* b : BoxyFormulare(*kodaz)) b->SetChecked(true);
  }
  ~TProbavaBench() { Uvolni(); }
};

// Made on first use, freed before the program's end (while the forms'
// application still lives).
std::unique_ptr<TProbavaBench>& BenchPtr() {
  static std::unique_ptr<TProbavaBench> b;
  return b;
}
TProbavaBench& Bench() {
  if (!BenchPtr()) BenchPtr() = std::make_unique<TProbavaBench>();
  return *BenchPtr();
}

// SX_PROBAVA_CHYBY names a file that gets the error table's rows (one line
// a row, fields apart by "|", sorted), to compare two builds' findings.
void VypisChyby(db::TDataSet& chyby, const char* soubor) {
  std::vector<std::string> radky;
  for (chyby.First(); !chyby.Eof(); chyby.Next()) {
    std::string r;
    for (int i = 0; i < chyby.FieldCount(); ++i) r += (i ? "|" : "") + chyby.Fields(i).AsString();
    radky.push_back(std::move(r));
  }
  std::sort(radky.begin(), radky.end());
  std::ofstream out(soubor, std::ios::binary);
  for (const std::string& r : radky) out << r << '\n';
}

// The whole run of "Kontrolovat" (a run replaces the unit object, so each
// iteration is one run).
void BM_ProbavaRun(benchmark::State& state) {
  TProbavaBench& b = Bench();
  const int64_t syncs = db::SyncsMade();
  for (auto _ : state) b.kont->ButVseClick();
  // Syncs per run: the error table's, and rdz.ini's where LUVENA changes.
  state.counters["syncs"] = double(db::SyncsMade() - syncs) / double(state.iterations());
  state.counters["P0110_rows"] = double(b.radkyP0110);
  state.counters["P0135_rows"] = double(b.radkyP0135);
  state.counters["dialogs"] = double(b.odpovedi.Pocet);
  state.counters["error_rows"] = double(b.kont->Tb_Chyb.RecordCount());
  if (const char* soubor = std::getenv("SX_PROBAVA_CHYBY")) VypisChyby(b.kont->Tb_Chyb, soubor);
}

// The run's loop alone: each division read through the 1998 reader (the
// run's data module) into the run's unit object and freed.
void BM_ProbavaLoadOnly(benchmark::State& state) {
  TProbavaBench& b = Bench();
  TLesniCelek& unit = *b.kont->LesniCelek();
  TOddeleniMN* divisions = unit.GetLHC()->GetOddeleniMN();
  TOvr98& ovr = *unit.GetOvr98();
  size_t count = 0;
  for (auto _ : state) {
    count = 0;
    for (ovr.TB_ODD.First(); !ovr.TB_ODD.Eof();) {
      TOddeleni* division = nullptr;
      NactiOddeleni_DB98(division, ovr, true);
      if (!division) continue;
      divisions->SetNextElement(division);
      ++count;
      divisions->FreeElement(division);
    }
  }
  state.counters["divisions"] = double(count);
}

// A unit of one division whose first stand holds `groups` stand groups:
// copies of the generated stand's own groups, named by three characters,
// each storey of every other copy with an index (a, b or c) and the others
// without.
TGeneratedUnit OneStandUnit(int groups) {
  TGeneratedUnit unit = GenerateUnit(1, 40);
  unitgen::MakeConsistent(unit);
  unit.Divisions.resize(1);
  TOddeleni& division = *unit.Divisions.front();
  TDilec* compartment = unitgen::ElementsOf<TDilec>(division.GetDilecMN()).front();
  TPorost* stand = unitgen::ElementsOf<TPorost>(compartment->GetPorostMN()).front();
  TPorostniSkupinaMN* set = stand->GetPorostniSkupinaMN();
  const std::vector<TPorostniSkupina*> own = unitgen::ElementsOf<TPorostniSkupina>(set);
  std::set<std::string> names;
  for (TPorostniSkupina* g : own) names.insert(g->PSK.str());
  int number = 0;
  for (int k = 0; k + int(own.size()) < groups; ++k) {
    std::string name;
    do name = bench::GroupDesignation(number++);
    while (names.count(name));
    TPorostniSkupina* copy = TPorostniSkupina::CopyDeep(own[size_t(k) % own.size()]);
    set->SetNextElement(copy);
    copy->SetPSK(name);
    const char index = k % 2 ? char('a' + k / 2 % 3) : ' ';
    for (TEtaz* e : unitgen::ElementsOf<TEtaz>(copy->GetEtazMN())) e->SetETAZ(e->ETAZ.substr(0, 2) + index);
  }
  return unit;
}

// The whole run over the unit of one stand of N groups (each size its own
// data directory and forms, made before the run is timed).
void BM_ProbavaOneStand(benchmark::State& state) {
  BenchPtr().reset();
  const int groups = int(state.range(0));
  TProbavaBench& b = *(BenchPtr() = std::make_unique<TProbavaBench>([groups] { return OneStandUnit(groups); }));
  for (auto _ : state) b.kont->ButVseClick();
  state.counters["groups"] = groups;
  state.counters["error_rows"] = double(b.kont->Tb_Chyb.RecordCount());
  state.counters["dialogs"] = double(b.odpovedi.Pocet);
  BenchPtr().reset();
}

}  // namespace

// The run first: the load then works in the unit object the run prepared.
BENCHMARK(BM_ProbavaRun)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProbavaLoadOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProbavaOneStand)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(20000)->Arg(40000);

int main(int argc, char** argv) {
  return bench::RunOffscreenBenchmarks(argc, argv, "sx_probava_bench", [] {
    BenchPtr().reset();
    rtl::SetUserInteraction(nullptr);
  });
}

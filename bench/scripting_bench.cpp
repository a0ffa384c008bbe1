// Conditions are parsed once and tested on every element of a forest unit:
// how long one test and one parse take.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/World.h"
#include "rtl/StringList.h"
#include "scripting/OilProgram.h"
#include "scripting/OilStatementCompilers.h"
#include "scripting/Scripting.h"

namespace {

class TBenchStand : public TOwnerEntity {
  SX_CLASS(TBenchStand)
 public:
  // The names given to the class builder are the ones the condition text uses. Zakm and Druh keep
  // their defaults, which satisfy ZAKM >= 0.5 and DRUH = 'SM', so only Vek decides whether a stand
  // passes.
  int32_t Vek = 0;
  double Zakm = 0.7;
  std::string Druh = "SM";
};

const TClassInfo& TBenchStand::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TBenchStand>("TBenchStand", &TOwnerEntity::StaticClass(), "Bench")
      .field("VEK", &TBenchStand::Vek)
      .field("ZAKM", &TBenchStand::Zakm)
      .field("DRUH", &TBenchStand::Druh);
  return info;
}

const char* const kCondition = "(VEK > 40) AND (ZAKM >= 0.5) AND (DRUH = 'SM') AND CLASS(TBenchStand)";

void BM_TestCondition(benchmark::State& state) {
  std::vector<std::unique_ptr<TBenchStand>> stands;
  for (int i = 0; i < 1000; ++i) {
    stands.emplace_back(new TBenchStand);
    // Ages cycle through 0 to 119 and 41 to 119 pass VEK > 40. The 1000 stands make eight full
    // cycles of 79 passes, then end on ages 0 to 39, so 632 hold in each pass over the list.
    stands.back()->Vek = i % 120;
  }
  // Parsed before the timed loop, so that only the testing is measured.
  std::unique_ptr<TCondition> condition(CreateCondition(kCondition));
  int64_t held = 0;
  for (auto _ : state)
    for (auto& s : stands) held += TestCondition(s.get(), condition.get());
  benchmark::DoNotOptimize(held);
  // Counts one item per stand tested, which makes the reported rate one of single tests.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stands.size()));
}
BENCHMARK(BM_TestCondition);

void BM_CreateCondition(benchmark::State& state) {
  for (auto _ : state) {
    // The condition is freed at the end of each iteration, so the time covers the parse and the
    // release of its result.
    std::unique_ptr<TCondition> condition(CreateCondition(kCondition));
    benchmark::DoNotOptimize(condition.get());
  }
}
BENCHMARK(BM_CreateCondition);

// How long a text nested too deep takes to be refused: Arg brackets round
// one number, and (Arg 0) a 64 KB chain of additions.
void BM_DeepExpressionRefused(benchmark::State& state) {
  const auto brackets = static_cast<size_t>(state.range(0));
  std::string text;
  if (brackets == 0) {
    while (text.size() < 65536) text += "VEK+";
    // The loop stops at 65536 characters, 16384 copies of "VEK+"; the last plus still needs an
    // operand, and this 1 supplies it.
    text += "1";
  } else {
    // The brackets balance, so depth is what sets this text apart from a plain number.
    text = std::string(brackets, '(') + "1" + std::string(brackets, ')');
  }
  int64_t refused = 0;
  for (auto _ : state) {
    try {
      std::unique_ptr<TCondition> condition(CreateCondition(text));
    } catch (const SyntaxExcept&) {
      ++refused;
    }
  }
  benchmark::DoNotOptimize(refused);
  // One accepted text is enough to void the result, since the time would then not be that of a
  // refusal.
  if (refused != state.iterations()) state.SkipWithError("a deep text was not refused");
}
BENCHMARK(BM_DeepExpressionRefused)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(0)->Unit(benchmark::kMillisecond);

// An OIL program of Lines lines: declarations, assignments with arithmetic and
// calls, conditions, loops, property paths and comments.
void GenerateOilProgram(TStringList& source, int lines) {
  source.Add("PROGRAM Bench;");
  source.Add("FUNCTION Sq(x: INTEGER): INTEGER;");
  source.Add("BEGIN RESULT := x * x; END;");
  source.Add("BEGIN");
  for (int k = 0; k < 40; ++k) source.Add("  a" + std::to_string(k) + ": INTEGER;");
  source.Add("  i: INTEGER; s: STRING := '';");
  // Each turn adds one line and the last is left for END. With 5000 lines, 45 are declarations and
  // opening lines, and 4954 statements follow.
  for (int n = 0; source.Count() < lines - 1; ++n) {
    // The offset of 7 keeps the two variables different: n = 35 gives a35 and a2.
    std::string a = "a" + std::to_string(n % 40), b = "a" + std::to_string((n + 7) % 40);
    switch (n % 5) {
      case 0: source.Add("  " + a + " := " + b + " + " + std::to_string(n) + " * 2 - Sq(" + a + ");"); break;
      case 1: source.Add("  IF " + a + " > " + std::to_string(n) + " THEN " + a + " := 0 ELSE " + a + " := " + a + " + 1;"); break;
      case 2: source.Add("  s := s + 'x'; // " + std::to_string(n)); break;
      case 3: source.Add("  WORLD\\Sample.Count := " + a + " MOD 7;"); break;
      default: source.Add("  (* loop *) FOR i := 1 TO 10 DO " + a + " := " + a + " DIV 2;"); break;
    }
  }
  source.Add("END.");
}

void BM_CompileOilProgram(benchmark::State& state) {
  RegisterScriptingClasses();
  TStringList source;
  GenerateOilProgram(source, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TProgramCompiler compiler;
    compiler.SetSource(source);
    compiler.Execute();
    // TakeProgram hands the program over to the caller, so it is deleted here, within the timed
    // iteration.
    delete compiler.TakeProgram();
  }
  state.SetItemsProcessed(state.iterations() * source.Count());
}
BENCHMARK(BM_CompileOilProgram)->Arg(5000)->Unit(benchmark::kMillisecond);

// A loop of a million iterations, each with a comparison, arithmetic and an assignment.
void BM_RunOilLoop(benchmark::State& state) {
  RegisterScriptingClasses();
  TWorld world;
  TStringList source;
  source.SetText("PROGRAM Loop;\nBEGIN\n  i: INTEGER := 0;\n  WHILE i < 1000000 DO i := i + 1;\nEND.");
  TProgramCompiler compiler;
  compiler.SetSource(source);
  compiler.Execute();
  std::unique_ptr<TOilProgram> program(compiler.TakeProgram());
  for (auto _ : state) {
    program->Run();
    // Slot 3 is read as the final i, which is exactly 1000000 when the WHILE ends. The index is
    // fixed, so recheck it if the script's declarations change.
    if (program->GetSlot(3)->GetAsInteger() != 1000000) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_RunOilLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

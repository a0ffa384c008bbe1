/*
 * Compiles a script source and runs the result, adding a progress or error line to the results at
 * each stage. The new program goes into the current world's object model under the name PROGRAM,
 * replacing the one already there, and stays after the run; with no model it is freed on return.
 */
#include "scripting/OilRunner.h"

#include <memory>

#include "framework/World.h"
#include "scripting/OilErrors.h"
#include "scripting/OilProgram.h"
#include "scripting/OilStatementCompilers.h"

namespace {

void FreeProgram(TObjectModel* model) {
  if (!model) return;
  if (TElement* old = model->FindByName("PROGRAM")) model->FreeElement(old);
}

}  // namespace

void CompileAndRunOilProgram(const TStringList& source, TStringList& results) {
  results.Add("Compiling...");
  TWorld* world = TWorld::Current();
  TObjectModel* model = world ? world->GetObjectModel() : nullptr;
  FreeProgram(model);
  // Without an object model the program lives only for this run.
  std::unique_ptr<TOilProgram> unheld;
  bool compiled = false;
  {
    // The inner scope frees the compiler before the program runs.
    auto compiler = std::make_unique<TProgramCompiler>();
    compiler->SetSource(source);
    try {
      compiler->Execute();
      TOilProgram* program = compiler->TakeProgram();
      program->SetName("PROGRAM");
      if (model) model->SetNextElement(program);
      else unheld.reset(program);
      results.Add("    [OK]...");
      compiled = true;
    } catch (const TCompilerError& e) {
      results.Add("    [Error]..." + e.Message() + " " + std::to_string(e.Line) + " " + std::to_string(e.Pos));
      FreeProgram(model);
    }
  }
  if (!compiled) return;
  results.Add("Running...");
  // After a successful compile, unheld is empty only when a model exists, so the model is not null
  // here.
  TOilProgram* program = unheld ? unheld.get() : dynamic_cast<TOilProgram*>(model->FindByName("PROGRAM"));
  try {
    if (!program) throw TRunTimeError(12);
    program->Run();
    // A run-time error in a script line is shown by Run itself and still ends here.
    results.Add("    [OK]...Done");
  } catch (const std::exception&) {
    results.Add("    [Error]...!");
  }
}

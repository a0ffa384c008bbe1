#pragma once
// Compiling and running an OIL program as the workbench's OIL window does.
#include "rtl/StringList.h"

// Compiles Source afresh into the element "PROGRAM" of the world's object
// model (replacing the one there) and runs it, writing the progress lines into
// Results: "Compiling...", "    [OK]..." or "    [Error]..." with the compile
// error's message, line and position; then "Running..." and "    [OK]...Done"
// or "    [Error]...!". Failures other than compile errors while compiling
// pass on.
void CompileAndRunOilProgram(const TStringList& source, TStringList& results);

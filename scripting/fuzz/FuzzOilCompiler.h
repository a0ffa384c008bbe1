#pragma once
// The body of the OIL compiler's fuzz target: any text is compiled; a compile
// error is the expected way to fail, anything else (a crash, a leak, another
// exception) is a fault. The ordinary tests run it on fixed input too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtl/StringList.h"
#include "scripting/OilErrors.h"
#include "scripting/OilProgram.h"
#include "scripting/OilStatementCompilers.h"
#include "scripting/Scripting.h"

inline void FuzzOilCompilerOnce(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterScriptingClasses(), true);
  (void)registered;
  TStringList lines;
  lines.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
  TProgramCompiler compiler;
  compiler.SetSource(lines);
  try {
    compiler.Execute();
    delete compiler.TakeProgram();
  } catch (const TCompilerError&) {
  }
}

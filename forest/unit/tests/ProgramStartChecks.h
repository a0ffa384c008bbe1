#pragma once
// What the tests of each program check after the program's own start: the
// classes that scripts and model files create by name are in the class
// registry, those of every library the forest unit is built on and the
// program's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/NerionClasses.h"

namespace programstart::test {

// A class of each library every program registers at its start.
inline std::vector<std::string> ClassesOfEveryProgram() {
  return {
      // the selectors and the command scripts
      "TAllSelector", "TFirstSelector", "TLevelSelector", "TAbsFirstSelector", "TCommandLine",
      // the OIL run time and compiler
      "TOilProgram", "TProgramCompiler",
      // the exchange formats and the old plan files
      "TPrenasecZeStandarduData", "TPrenasecZeStandarduCiselnik", "TImportStandardPP_FST", "TExportStandardPP_FST",
      "TExportStandardCis_FST", "TUnivStareLHP",
      // the framework, the forest model, the code sets and the forest unit
      "TOwnerEntity", "TOddeleni", "TmajetkyMN", "TLesniCelek", "TPohybKurzoru",
  };
}

// Each of `classes`, then each of ClassesOfEveryProgram, is registered.
inline void ExpectRegistered(const std::vector<std::string>& classes) {
  std::vector<std::string> all = classes;
  for (std::string& name : ClassesOfEveryProgram()) all.push_back(std::move(name));
  for (const std::string& name : all) EXPECT_NE(FindElementClass(name), nullptr) << name;
}

}  // namespace programstart::test

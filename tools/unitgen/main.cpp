// sx_unitgen [--groups N] [--seed S] [--data HOME] [--exchange] [--all-species]
// TARGET: writes a generated forest unit as a data directory of the 1998
// layout, and asked, its exchange files. The same seed gives the same tables byte for byte.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "UnitGenerator.h"

namespace {

// Returns the exit code 2, so main can print the help and leave in one statement.
int Usage() {
  std::fprintf(stderr,
               "usage: sx_unitgen [--groups N] [--seed S] [--data HOME] [--exchange] [--all-species] TARGET\n"
               "  --groups N  stand groups of the unit (10000)\n"
               "  --seed S    seed of the generator (1)\n"
               "  --data HOME folder with ciselnik/, LHP/PHS/ and silvarex.ini (%s)\n"
               "  --exchange  also the exchange files of the 1999 standard, in TARGET/ISKVR\n"
               "  --all-species every species of the code list on the species rows in turn,\n"
               "              in place of the species of the management sets\n",
               SX_DEFAULT_DATA_HOME);
  return 2;
}

// The whole text must be a number: "12x" stops at the x and "" consumes nothing, so both fail. A
// sign is accepted, so "-5" passes here and is refused by the caller's lower bound.
bool Number(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && *end == 0 && end != text;
}

}  // namespace

int main(int argc, char** argv) {
  unitgen::TGeneratorRequest request;
  request.DataHome = SX_DEFAULT_DATA_HOME;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long n = 0;
    if (a == "--exchange") {
      request.Exchange = true;
    } else if (a == "--all-species") {
      request.AllSpecies = true;
    } else if ((a == "--groups" || a == "--seed" || a == "--data") && i + 1 < argc) {
      const char* v = argv[++i];
      if (a == "--data") {
        request.DataHome = v;
      } else if (!Number(v, n) || n < (a == "--groups" ? 1 : 0)) {
        std::fprintf(stderr, "%s: \"%s\" is not a valid number\n", a.c_str(), v);
        return 2;
      } else if (a == "--groups") {
        request.StandGroups = static_cast<int>(n);
      } else {
        request.Seed = static_cast<uint32_t>(n);
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else if (request.Target.empty()) {
      request.Target = a;
    } else {
      return Usage();
    }
  }
  if (request.Target.empty()) return Usage();
  // Failures while writing end with exit code 1, apart from the 2 of a wrong command line.
  try {
    const int divisions = unitgen::WriteGeneratedUnit(request);
    std::printf("%s: %d stand groups in %d divisions\n", request.Target.c_str(), request.StandGroups, divisions);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sx_unitgen: %s\n", e.what());
    return 1;
  }
  return 0;
}

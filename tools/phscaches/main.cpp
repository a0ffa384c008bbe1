// sx_phscaches DIR: writes the five management-set caches (HsPhs.QAV,
// LTPhs.QAV, DrKtgPhs.QAV, SpecPPhs.QAV, CisHsPhs.QAV) of a management-set
// folder, empty, as the data-entry program leaves them for a new unit.
#include <cstdio>
#include <exception>

#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sx_phscaches DIR\n");
    return 2;
  }
  try {
    RegisterCodeListClasses();
    TCiselNerion().SavePhsCaches(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}

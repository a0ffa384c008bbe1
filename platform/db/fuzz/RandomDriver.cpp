// A small stand-in for libFuzzer when the compiler has none: each seed file
// given on the command line is mutated at random and fed to the target.
//   fuzz_x [-runs=N] seed...
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  long runs = 10000;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "-runs=", 6) == 0) runs = std::atol(argv[i] + 6);
    else {
      std::ifstream f(argv[i], std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
  }
  if (seeds.empty()) seeds.emplace_back(64, '\0');
  std::mt19937 rng(12345);
  for (long r = 0; r < runs; ++r) {
    std::string in = seeds[size_t(r) % seeds.size()];
    int edits = 1 + int(rng() % 8);
    for (int e = 0; e < edits && !in.empty(); ++e) {
      size_t at = rng() % in.size();
      switch (rng() % 4) {
        case 0: in[at] = char(rng()); break;
        case 1: in[at] = char(in[at] ^ (1 << (rng() % 8))); break;
        case 2: in.resize(at + 1); break;
        default: in[at] = char(0xFF); break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(in.data()), in.size());
  }
  std::cout << "ran " << runs << " inputs\n";
  return 0;
}

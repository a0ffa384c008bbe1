// Writes its arguments, one a line, to the file named by SX_ARGS_OUT.
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  const char* out = std::getenv("SX_ARGS_OUT");
  if (!out) return 2;
  std::ofstream f(out);
  for (int i = 1; i < argc; ++i) f << argv[i] << '\n';
  return 0;
}

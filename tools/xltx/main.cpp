// sx_xltx SOURCE TARGET: builds the .xltx template that a text source describes.
#include <cstdio>

#include "TemplateSource.h"
#include "rtl/Files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sx_xltx SOURCE.xltx.txt TARGET.xltx\n");
    return 2;
  }
  std::vector<std::string> lines;
  if (!rtl::ReadTextLines(argv[1], lines)) {
    std::fprintf(stderr, "%s: cannot read the file\n", argv[1]);
    return 1;
  }
  try {
    xltx::BuildTemplate(lines)->SaveAs(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}

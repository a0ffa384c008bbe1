#include "rtl/FontMap.h"

#include "rtl/CodePage.h"
#include "rtl/Text.h"

namespace rtl {

std::string MapFontFamily(std::string_view fontName) {
  static const struct { const char* name; const char* family; } table[] = {
      {"Arial", "Liberation Sans"},        {"Arial CE", "Liberation Sans"},
      {"Helvetica", "Liberation Sans"},    {"Times New Roman", "Liberation Serif"},
      {"Times New Roman CE", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"Courier New CE", "Liberation Mono"}, {"Courier", "Liberation Mono"},      {"Terminal", "Liberation Mono"},
      {"MS Sans Serif", "DejaVu Sans"},    {"Small Fonts", "DejaVu Sans"},
      {"System", "DejaVu Sans"},           {"Tahoma", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"}};
  std::string name = Trim(fontName);
  for (const auto& e : table)
    if (SameText(name, e.name)) return e.family;
  return name.empty() ? "DejaVu Sans" : Cp1250ToUtf8(name);
}

}  // namespace rtl

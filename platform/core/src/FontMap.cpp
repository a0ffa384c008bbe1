#include "rtl/FontMap.h"

#include "rtl/CodePage.h"
#include "rtl/Text.h"

namespace rtl {

namespace {

// The system's font names with the family that stands for them in windows
// and on printed pages. The windows were laid out for the narrow screen
// fonts of the system: Liberation Sans, whose widths are Arial's, fits the
// captions of MS Sans Serif into the boxes drawn for them (DejaVu Sans, wider
// by a fifth, does not), and Roboto Condensed those of Small Fonts, the
// narrow face of the small buttons and labels. Printed pages keep the mapping
// their reference images were drawn with.
struct TFontRow {
  const char* Name;
  const char* Window;
  const char* Printed;
};
const TFontRow kFonts[] = {
    {"Arial", "Liberation Sans", "Liberation Sans"},
    {"Arial CE", "Liberation Sans", "Liberation Sans"},
    {"Helvetica", "Liberation Sans", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif", "Liberation Serif"},
    {"Times New Roman CE", "Liberation Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono", "Liberation Mono"},
    {"Courier New CE", "Liberation Mono", "Liberation Mono"},
    {"Courier", "Liberation Mono", "Liberation Mono"},
    {"Terminal", "Liberation Mono", "Liberation Mono"},
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"},
    {"Small Fonts", "Roboto Condensed", "DejaVu Sans"},
    {"System", "Liberation Sans", "DejaVu Sans"},
    {"Tahoma", "Liberation Sans", "DejaVu Sans"},
    {"Verdana", "Liberation Sans", "DejaVu Sans"},
};
constexpr const char* kDefaultWindow = "Liberation Sans";
constexpr const char* kDefaultPrinted = "DejaVu Sans";

std::string Map(std::string_view fontName, bool window) {
  std::string name = Trim(fontName);
  for (const TFontRow& row : kFonts)
    if (SameText(name, row.Name)) return window ? row.Window : row.Printed;
  if (name.empty()) return window ? kDefaultWindow : kDefaultPrinted;
  return Cp1250ToUtf8(name);
}

}  // namespace

std::string MapFontFamily(std::string_view fontName) { return Map(fontName, false); }

std::string MapWindowFontFamily(std::string_view fontName) { return Map(fontName, true); }

}  // namespace rtl

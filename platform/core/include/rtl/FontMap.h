#pragma once
// The fonts that forms and printouts name, mapped to installed families with
// stable metrics, sized at 96 logical pixels per inch.
#include <string>
#include <string_view>

namespace rtl {

constexpr int kScreenPixelsPerInch = 96;

// The installed family (UTF-8) that stands for a font name of the system on
// printed pages: Liberation Sans for "Arial" and "Arial CE", DejaVu Sans for
// "MS Sans Serif" and "Small Fonts", Liberation Mono for "Courier New";
// other names pass through.
std::string MapFontFamily(std::string_view fontName);
// The family that stands for it in windows: as on printed pages, except that
// the screen fonts ("MS Sans Serif", "System", "Tahoma", "Verdana", and no
// name) are Liberation Sans and "Small Fonts" is Roboto Condensed, narrow
// enough for the captions to fit the boxes the windows give them.
std::string MapWindowFontFamily(std::string_view fontName);

}  // namespace rtl

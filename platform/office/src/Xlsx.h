#pragma once
// Reading and writing the Office Open XML package of a workbook.
#include <cstdint>
#include <memory>
#include <string_view>

#include "office/Workbook.h"

namespace office::detail {

std::unique_ptr<Workbook> ReadXlsx(std::string_view fileName);
void WriteXlsx(Workbook& book, std::string_view fileName, bool asTemplate);

// Excel's built-in palette: 0xRRGGBB of index 0 .. 63 of a file.
uint32_t DefaultPalette(int index);
// Built-in number formats of the file format (ids below 164); "" when unknown.
const char* BuiltinNumberFormat(int id);

}  // namespace office::detail

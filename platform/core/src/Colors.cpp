/*
 * Turns a colour value into plain RGB: a top byte of 0x80 marks a system colour, looked up by
 * number in a fixed table, with black for numbers past its end.
 */
#include "rtl/Colors.h"

#include <iterator>

TColor ColorToRGB(TColor color) {
  uint32_t value = static_cast<uint32_t>(color);
  if ((value & 0xFF000000u) != 0x80000000u) return static_cast<TColor>(value & 0xFFFFFF);
  // Indexed by the number of the system colour; written as 0xRRGGBB.
  static constexpr uint32_t scheme[] = {
      0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
      0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
      0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
      0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
  uint32_t index = value & 0xFFFFFF;
  uint32_t rgb = index < std::size(scheme) ? scheme[index] : 0;
  // Red and blue trade places: 0x99B4D1 in the table becomes 0xD1B499.
  return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

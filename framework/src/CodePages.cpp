#include "framework/CodePages.h"

namespace {

// The same 38 letters in each table, in this order:
// Á É Í Ĺ Ó Ŕ Ú Ý á é í ĺ ó ŕ ú ý Č Ď Ě Ľ Ň Ö Ř Š Ť Ů Ž č ď ě ň ö ř š ť ů ž ľ
const unsigned char kWin1250[38] = {0xC1, 0xC9, 0xCD, 0xC5, 0xD3, 0xC0, 0xDA, 0xDD, 0xE1, 0xE9, 0xED, 0xE5, 0xF3,
                                    0xE0, 0xFA, 0xFD, 0xC8, 0xCF, 0xCC, 0xBC, 0xD2, 0xD6, 0xD8, 0x8A, 0x8D, 0xD9,
                                    0x8E, 0xE8, 0xEF, 0xEC, 0xF2, 0xF6, 0xF8, 0x9A, 0x9D, 0xF9, 0x9E, 0xBE};
// Ö takes the code of Ô.
const unsigned char kCp852[38] = {0xB5, 0x90, 0xD6, 0x91, 0xE0, 0xE8, 0xE9, 0xED, 0xA0, 0x82, 0xA1, 0x92, 0xA2,
                                  0xEA, 0xA3, 0xEC, 0xAC, 0xD2, 0xB7, 0x95, 0xD5, 0xE2, 0xFC, 0xE6, 0x9B, 0xDE,
                                  0xA6, 0x9F, 0xD4, 0xD8, 0xE5, 0x94, 0xFD, 0xE7, 0x9C, 0x85, 0xA7, 0x96};
// Ĺ takes the plain L and Ö the code of Ô.
const unsigned char kKamenicky[38] = {0x8F, 0x90, 0x8B, 0x4C, 0x95, 0xAB, 0x97, 0x9D, 0xA0, 0x82, 0xA1, 0x8D, 0xA2,
                                      0xAA, 0xA3, 0x98, 0x80, 0x85, 0x89, 0x9C, 0xA5, 0xA7, 0x9E, 0x9B, 0x86, 0xA6,
                                      0x92, 0x87, 0x83, 0x88, 0xA4, 0x94, 0xA9, 0xA8, 0x9F, 0x96, 0x91, 0x8C};

int IndexIn(const unsigned char (&table)[38], unsigned char c) {
  for (int i = 0; i < 38; ++i)
    if (table[i] == c) return i;
  return -1;
}

}  // namespace

int DetectCodePage(const std::string& text) {
  int result = cpPlainAscii;
  bool win = true, kam = true, latin2 = true;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 128) continue;
    win = win && IndexIn(kWin1250, c) >= 0;
    kam = kam && IndexIn(kKamenicky, c) >= 0;
    latin2 = latin2 && IndexIn(kCp852, c) >= 0;
    result = cpUndecided;
    if (win + kam + latin2 == 1) return win ? cpWin1250 : kam ? cpKamenicky : cpLatin2;
  }
  return result;
}

bool IsCp852Text(const std::string& text) {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c > 128 && IndexIn(kCp852, c) < 0) return false;
  }
  return true;
}

std::string StdTxtCp852ToWin1250(const std::string& text) {
  std::string r = text;
  for (auto& ch : r) {
    int i = IndexIn(kCp852, static_cast<unsigned char>(ch));
    if (i >= 0) ch = static_cast<char>(kWin1250[i]);
  }
  return r;
}

#pragma once
// The set of enabled checks and its settings file. The set holds the numbers
// 0 to 143; element n present means check n runs. A check settings file
// (*.VBK) is exactly the 18 bytes of the set, no header: byte k holds the
// elements 8k to 8k + 7, the lowest element in the lowest bit.
#include <array>
#include <cstdint>
#include <string>

class TNastaveniKontrol {
 public:
  static constexpr int Pocet = 144;
  static constexpr size_t Bajtu = 18;

  bool Obsahuje(int n) const {
    return n >= 0 && n < Pocet && (bajty_[static_cast<size_t>(n) >> 3] >> (n & 7) & 1u) != 0;
  }
  void Pridej(int n) {
    if (n >= 0 && n < Pocet) bajty_[static_cast<size_t>(n) >> 3] |= static_cast<uint8_t>(1u << (n & 7));
  }
  void Odeber(int n) {
    if (n >= 0 && n < Pocet) bajty_[static_cast<size_t>(n) >> 3] &= static_cast<uint8_t>(~(1u << (n & 7)));
  }
  bool Prazdna() const;

  // Every check the boxes can switch on, and 0, 61, 99, 141 besides: all of
  // 0..141 present, 142 and 143 absent (bytes FF .. FF 3F).
  static TNastaveniKontrol Vsechny();

  const std::array<uint8_t, Bajtu>& Bajty() const { return bajty_; }
  std::array<uint8_t, Bajtu>& Bajty() { return bajty_; }
  bool operator==(const TNastaveniKontrol&) const = default;

 private:
  std::array<uint8_t, Bajtu> bajty_{};
};

// The set element of a box number: n itself for 0 <= n <= 141, else 141.
int PrvekNastaveni(int n);

// The number of a check box from its caption: the part before the first ".",
// without blanks ("0" when nothing is left), as an integer; 0 for a caption
// without "." or a part that is no number.
int CisloKontroly(const std::string& caption);

// Reads one 18-byte record into `nastaveni`. A missing, short or unreadable
// file leaves it as it was and reports nothing.
void NactiZaznamNastaveni(const std::string& path, TNastaveniKontrol& nastaveni);
// Creates or overwrites the file with the one record; raises EInOutError
// ("Nelze vytvořit soubor ...") when it cannot be written.
void ZapisZaznamNastaveni(const std::string& path, const TNastaveniKontrol& nastaveni);

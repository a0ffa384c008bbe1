/*
 * Keeps the chosen checks as a fixed run of bytes, takes check numbers from captions, and copies
 * the bytes to and from a settings file unchanged. Reading leaves the caller's set as it was
 * unless the file can be read and is long enough, so the caller fills in the defaults first. A
 * failed write throws.
 */
#include "probava/NastaveniKontrol.h"

#include "framework/TextFileDevice.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"

bool TNastaveniKontrol::Prazdna() const {
  for (uint8_t b : bajty_)
    if (b) return false;
  return true;
}

TNastaveniKontrol TNastaveniKontrol::Vsechny() {
  TNastaveniKontrol s;
  s.bajty_.fill(0xFF);
  // 0x3F sets the low six bits of the last byte and leaves its top two clear.
  s.bajty_[Bajtu - 1] = 0x3F;
  return s;
}

// Numbers outside 0 to 141 all share element 141: both -1 and 142 give 141.
int PrvekNastaveni(int n) { return n >= 0 && n <= 141 ? n : 141; }

int CisloKontroly(const std::string& caption) {
  const size_t point = caption.find('.');
  if (point == std::string::npos) return 0;
  int n = 0;
  // A caption "12. Text" gives 12; text before the point that is no number gives 0, as a missing
  // point does.
  return rtl::TryStrToInt(RemoveSpacesOrZero(caption.substr(0, point)), n) ? n : 0;
}

void NactiZaznamNastaveni(const std::string& path, TNastaveniKontrol& nastaveni) {
  std::string bytes, refusal;
  if (!rtl::ReadFileBytes(path, bytes, rtl::kWholeFileBound, &refusal)) {
    // The checks keep their defaults.
    if (!refusal.empty()) rtl::ShowMessage(refusal);
    return;
  }
  if (bytes.size() < TNastaveniKontrol::Bajtu) return;
  for (size_t i = 0; i < TNastaveniKontrol::Bajtu; ++i) nastaveni.Bajty()[i] = static_cast<uint8_t>(bytes[i]);
}

void ZapisZaznamNastaveni(const std::string& path, const TNastaveniKontrol& nastaveni) {
  const auto& b = nastaveni.Bajty();
  if (!rtl::WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(b.data()), b.size())))
    throw EInOutError("Nelze vytvořit soubor " + path);
}

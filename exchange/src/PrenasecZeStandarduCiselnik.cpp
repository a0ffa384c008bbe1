#include "exchange/PrenasecZeStandarduCiselnik.h"

#include "framework/TypeElements.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

const TClassInfo& TPrenasecZeStandarduCiselnik::StaticClass() {
  using T = TPrenasecZeStandarduCiselnik;
  static const TClassInfo info = rtl::ClassBuilder<T>("TPrenasecZeStandarduCiselnik", &TOwnerEntity::StaticClass())
      .field("JmenoCiselniku", &T::JmenoCiselniku)
      .field("OddelovacPropert", &T::OddelovacPropert)
      .field("PocetHodnotHlavicky", &T::PocetHodnotHlavicky)
      .field("PocetDatovychRadku", &T::PocetDatovychRadku)
      .field("CisloNactenehoRadku", &T::CisloNactenehoRadku)
      .read("NosicHlavicka", &T::GetNosicHlavicka)
      .field("CtenyStr", &T::CtenyStr)
      .field("CtenyChar", &T::CtenyChar)
      .read("Konec", &T::GetKonec);
  return info;
}

TPrenasecZeStandarduCiselnik::TPrenasecZeStandarduCiselnik(const std::string& fileName) { Create(fileName); }

TStringListElement* TPrenasecZeStandarduCiselnik::GetNosicHlavicka() {
  if (nosic_ && IndexOf(nosic_) >= 0) return nosic_;
  nosic_ = new TStringListElement;
  nosic_->SetName("NosicHlavicka");
  SetNextElement(nosic_);
  return nosic_;
}

bool TPrenasecZeStandarduCiselnik::ReadChar() {
  if (pozice_ >= text_.size()) return false;
  CtenyChar = text_[pozice_++];
  return true;
}

// A line without its end (CR LF, LF or CR); false at the end of the file.
bool TPrenasecZeStandarduCiselnik::ReadLine(std::string& line) {
  line.clear();
  if (pozice_ >= text_.size()) return false;
  while (pozice_ < text_.size()) {
    char c = text_[pozice_++];
    if (c == '\n') break;
    if (c == '\r') {
      if (pozice_ < text_.size() && text_[pozice_] == '\n') ++pozice_;
      break;
    }
    line += c;
  }
  return true;
}

void TPrenasecZeStandarduCiselnik::Create(const std::string& fileName) {
  text_.clear();
  pozice_ = 0;
  konecSouboru_ = false;
  CisloNactenehoRadku = 0;
  PocetHodnotHlavicky = 0;
  PocetDatovychRadku = -1;
  std::string line, refusal;
  if (!rtl::ReadFileBytes(fileName, text_, rtl::kWholeFileBound, &refusal)) {
    // A code list too large to be one is told and read as empty.
    if (!refusal.empty()) rtl::ShowMessage(refusal);
    return;
  }
  if (!ReadLine(line)) return;
  JmenoCiselniku = line;
  ReadLine(line);
  int32_t n = rtl::StrToInt(line);
  if (n < 0) n = 0;
  PocetHodnotHlavicky = n;
  TStringListElement* nosic = GetNosicHlavicka();
  nosic->FreeAll();
  for (int i = 0; i < n; ++i) {
    if (!ReadLine(line)) break;  // a header cut short ends with the names it holds
    nosic->AddNameValue(rtl::AnsiUpperCase(line), "");
  }
  ReadLine(line);
  OddelovacPropert = line.substr(0, 1);
  oddelovac_ = line.empty() ? -1 : static_cast<unsigned char>(line[0]);
  ReadLine(line);
  PocetDatovychRadku = rtl::StrToInt(line);
}

bool TPrenasecZeStandarduCiselnik::GetKonec() {
  return konecSouboru_ || CisloNactenehoRadku > PocetDatovychRadku;
}

void TPrenasecZeStandarduCiselnik::ReadRecord() {
  ++CisloNactenehoRadku;
  if (GetKonec()) return;
  TStringListElement* nosic = GetNosicHlavicka();
  const int n = nosic->GetCount();
  const auto chybnaDelka = [this] { rtl::ShowMessage("Chybná délka řádku \"" + CtenyStr + "\""); };
  for (int i = 0; i < n; ++i) {
    CtenyStr.clear();
    bool precteno = false;  // a character of this value was read
    bool konecRadku = false;
    for (;;) {
      if (!ReadChar()) {
        // The file ends inside the row. A last row without its line end is
        // complete after its last value; anything else is a short row.
        if (precteno || i > 0) nosic->SetStrings(i, CtenyStr);
        if (i == n - 1 && precteno) return;
        konecSouboru_ = true;
        chybnaDelka();
        return;
      }
      precteno = true;
      const char c = CtenyChar;
      if (oddelovac_ >= 0 && static_cast<unsigned char>(c) == oddelovac_) break;
      if (c == '\r' || c == '\n') {
        konecRadku = true;
        if (c == '\r' && pozice_ < text_.size() && text_[pozice_] == '\n') ReadChar();
        break;
      }
      CtenyStr += c;
    }
    nosic->SetStrings(i, CtenyStr);
    if (konecRadku && i < n - 1) {
      // Too few values: the row ends at its line end, the other columns empty.
      for (int j = i + 1; j < n; ++j) nosic->SetStrings(j, "");
      chybnaDelka();
      return;
    }
    if (!konecRadku && i == n - 1) {
      // Too many values: the rest of the line is passed over.
      chybnaDelka();
      std::string rest;
      ReadLine(rest);
      return;
    }
  }
}

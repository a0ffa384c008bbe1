#include "exchange/PrenasecZeStandarduData.h"

#include <algorithm>
#include <string_view>

#include "exchange/ExchangeColumns.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Exception.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

// Whether an item already holds the value read (a column keeps its value from
// record to record more often than not); the short values are compared here
// byte by byte.
bool StejnyText(const std::string& held, std::string_view read) {
  const size_t n = read.size();
  if (held.size() != n) return false;
  const char* a = held.data();
  const char* b = read.data();
  for (size_t k = 0; k < n; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

}  // namespace

const TClassInfo& TPrenasecZeStandarduData::StaticClass() {
  using T = TPrenasecZeStandarduData;
  static const TClassInfo info = rtl::ClassBuilder<T>("TPrenasecZeStandarduData", &TOwnerEntity::StaticClass())
      .field("konecJenDleRadku", &T::konecJenDleRadku)
      .field("cistJenPoODD", &T::cistJenPoODD)
      .field("OddelovacPropert", &T::OddelovacPropert)
      .field("OddelovacMeziNasobnymiHodnotami", &T::OddelovacMeziNasobnymiHodnotami)
      .field("PocetHodnotHlavicky", &T::PocetHodnotHlavicky)
      .field("PocetDatovychRadku", &T::PocetDatovychRadku)
      .field("CisloNactenehoRadku", &T::CisloNactenehoRadku)
      .read("NosicHlavicka", &T::GetNosicHlavicka)
      .field("CtenyStr", &T::CtenyStr)
      .field("SeekRadku", &T::SeekRadku)
      .read("Konec", &T::GetKonec)
      .read("CisloOddeleni", &T::GetCisloOddeleni);
  return info;
}

std::string DlouhyRadekText(const std::string& fileName, int64_t bound) {
  return "Soubor \"" + rtl::ShownPath(fileName) + "\" není výměnný soubor standardu: řádek je delší než " +
         std::to_string(bound) + " bajtů.";
}

TPrenasecZeStandarduData::TPrenasecZeStandarduData() : buffer_(kVelikostBloku) {
  mapa_.fill(-1);
  konciHodnotu_[static_cast<unsigned char>(kCR)] = konciHodnotu_[static_cast<unsigned char>(kLF)] = true;
}

TPrenasecZeStandarduData::TPrenasecZeStandarduData(const std::string& fileName) : TPrenasecZeStandarduData() {
  Create(fileName);
}

TPrenasecZeStandarduData::~TPrenasecZeStandarduData() {
  if (soubor_) std::fclose(soubor_);
}

TStringListElement* TPrenasecZeStandarduData::GetNosicHlavicka() {
  if (nosic_ && IndexOf(nosic_) >= 0) return nosic_;
  nosic_ = new TStringListElement;
  nosic_->SetName("NosicHlavicka");
  SetNextElement(nosic_);
  return nosic_;
}

void TPrenasecZeStandarduData::Create(const std::string& fileName) {
  if (soubor_) std::fclose(soubor_);
  soubor_ = nullptr;
  blokStart_ = 0;
  index_ = 0;
  vBufferu_ = 0;
  velikostSouboru_ = 0;
  CisloNactenehoRadku = 0;
  SeekRadku = 0;
  mapa_.fill(-1);
  PocetHodnotHlavicky = 0;
  PocetDatovychRadku = -1;

  jmenoSouboru_ = fileName;
  bool refused = false;
  soubor_ = rtl::OpenRegularStream(rtl::LocalPath(fileName), &refused);
  if (refused) throw Exception(rtl::NotRegularFileText(fileName));
  if (!soubor_) return;
  if (std::fseek(soubor_, 0, SEEK_END) != 0) return;
  long size = std::ftell(soubor_);
  if (size < 0 || std::fseek(soubor_, 0, SEEK_SET) != 0) return;
  velikostSouboru_ = size;
  FillBuffer();
  if (std::ferror(soubor_)) return;

  std::string line;
  ReadLine(line);
  OddelovacPropert = line.substr(0, 1);
  oddelovac_ = line.empty() ? -1 : static_cast<unsigned char>(line[0]);
  konciHodnotu_.fill(false);
  konciHodnotu_[static_cast<unsigned char>(kCR)] = konciHodnotu_[static_cast<unsigned char>(kLF)] = true;
  if (oddelovac_ >= 0) konciHodnotu_[oddelovac_] = true;
  ReadLine(line);
  OddelovacMeziNasobnymiHodnotami = line.substr(0, 1);
  ReadLine(line);
  int32_t n = std::max(0, DigitsToInt(line));
  PocetHodnotHlavicky = n;

  TStringListElement* nosic = GetNosicHlavicka();
  nosic->FreeAll();
  std::vector<std::string> jmena;
  // A header cut short ends with the names it holds: a damaged count line
  // makes no columns out of nothing.
  for (int i = 0; i < n && !NaKonciSouboru(); ++i) {
    ReadLine(line);
    jmena.push_back(rtl::AnsiUpperCase(line));
    nosic->AddNameValue(jmena.back(), "");
  }
  ReadLine(line);
  PocetDatovychRadku = DigitsToInt(line);
  CtenyStr = line;

  const auto& slovnik = SlovnikSloupcu();
  for (int k = 0; k < kPocetSloupcuSlovniku; ++k) {
    auto it = std::find(jmena.begin(), jmena.end(), slovnik[k]);
    mapa_[k] = it == jmena.end() ? -1 : static_cast<int32_t>(it - jmena.begin());
  }
}

void TPrenasecZeStandarduData::FillBuffer() {
  blokStart_ = soubor_ ? std::ftell(soubor_) : velikostSouboru_;
  if (blokStart_ < 0) blokStart_ = velikostSouboru_;
  index_ = 0;
  vBufferu_ = soubor_ ? static_cast<int32_t>(std::fread(buffer_.data(), 1, kVelikostBloku, soubor_)) : 0;
}

void TPrenasecZeStandarduData::ReadChar() {
  if (index_ >= vBufferu_) {
    if (vBufferu_ == kVelikostBloku) FillBuffer();
    if (index_ >= vBufferu_) {
      // Past the last byte: a blank, and the position moves on so that the
      // reader counts as being at the end.
      ++index_;
      znak_ = ' ';
      return;
    }
  }
  znak_ = buffer_[index_++];
}

void TPrenasecZeStandarduData::ReadLine(std::string& line) {
  line.clear();
  ReadLineInto(&line);
}

void TPrenasecZeStandarduData::SkipLine() { ReadLineInto(nullptr); }

void TPrenasecZeStandarduData::ReadLineInto(std::string* line) {
  while (!NaKonciSouboru()) {
    ReadChar();
    if (znak_ == kCR) {
      if (NaKonciSouboru()) return;
      ReadChar();
      if (znak_ == kLF) return;
    } else if (znak_ == kLF) {
      return;  // a line ended by LF alone, as other tools write them
    } else if (line) {
      if (line->size() >= static_cast<size_t>(kMaxDelkaRadku))
        throw Exception(DlouhyRadekText(jmenoSouboru_, kMaxDelkaRadku));
      *line += znak_;
    }
  }
}

void TPrenasecZeStandarduData::SeekTo(int32_t offset) {
  if (!soubor_) return;
  if (offset < 0) offset = 0;
  if (offset >= velikostSouboru_) {
    // As if the blank past the last byte had been delivered: the end.
    std::fseek(soubor_, 0, SEEK_END);
    blokStart_ = velikostSouboru_;
    vBufferu_ = 0;
    index_ = 1;
    return;
  }
  std::fseek(soubor_, offset, SEEK_SET);
  FillBuffer();
}

bool TPrenasecZeStandarduData::GetKonec() {
  if (CisloNactenehoRadku > PocetDatovychRadku) return true;
  return !konecJenDleRadku && blokStart_ + index_ > velikostSouboru_;
}

void TPrenasecZeStandarduData::ReadRecord() {
  SeekRadku = static_cast<int32_t>(blokStart_ + index_);
  ++CisloNactenehoRadku;
  if (GetKonec()) return;
  TStringListElement* nosic = GetNosicHlavicka();
  const int n = nosic->GetCount();
  // The carrier is this reader's own plain list: its items are taken from
  // the list as it stands (reading changes no item, only values).
  const TElementList& polozky = nosic->Items();
  const char* data = buffer_.data();
  const int oddelovac = oddelovac_;
  // A value lying whole in the buffer is given to its item from there; the
  // text read is kept in CtenyStr only for the value read last. The position
  // is held here while values are taken from the buffer, and in index_ for
  // a value read byte by byte.
  int32_t pozice = index_;
  std::string_view zBufferu;
  bool posledniZBufferu = false;
  for (int i = 0; i < n; ++i) {
    const bool posledni = i == n - 1;
    bool konecRadku = false;  // the value ended at a line end
    bool vBufferu = false;
    const int32_t vBufferuBajtu = vBufferu_;
    if (pozice < vBufferuBajtu) {
      const int32_t zacatek = pozice;
      const int32_t mez = std::min(vBufferuBajtu, zacatek + kMaxDelkaHodnoty);
      int32_t j = zacatek;
      while (j < mez && !konciHodnotu_[static_cast<unsigned char>(data[j])]) ++j;
      zBufferu = std::string_view(data + zacatek, static_cast<size_t>(j - zacatek));
      if (j < vBufferuBajtu) {
        const auto c = static_cast<unsigned char>(data[j]);
        if (static_cast<int>(c) == oddelovac) {
          pozice = j + 1;
          vBufferu = true;
        } else if (c != kCR && c != kLF) {
          pozice = j;  // a full value: this character begins the next column
          vBufferu = true;
        } else if (posledni && c == kLF) {
          pozice = j + 1;
          vBufferu = konecRadku = true;
        } else if (posledni && j + 1 < vBufferuBajtu) {  // CR, then LF or the next record's first byte
          pozice = data[j + 1] == kLF ? j + 2 : j + 1;
          vBufferu = konecRadku = true;
        }
      }
      if (!vBufferu) {
        // The value goes on past the buffer or holds a line end: the bytes so
        // far are taken as read, and the rest is read byte by byte.
        CtenyStr.assign(zBufferu);
        pozice = j;
      }
    } else {
      CtenyStr.clear();
    }
    if (!vBufferu) {
      index_ = pozice;
      for (;;) {
        ReadChar();
        const char c = znak_;
        if (oddelovac >= 0 && static_cast<unsigned char>(c) == oddelovac) break;
        if (c == kCR || c == kLF) {
          if (posledni) {
            konecRadku = true;
            if (c == kCR && !NaKonciSouboru()) {
              ReadChar();  // the LF
              if (znak_ != kLF) UnreadChar();
            }
            break;
          }
          continue;  // a line end inside a record belongs to no value
        }
        if (static_cast<int>(CtenyStr.size()) >= kMaxDelkaHodnoty) {
          // A full value: this character begins the next column.
          UnreadChar();
          break;
        }
        CtenyStr += c;
      }
      pozice = index_;
    }
    posledniZBufferu = vBufferu;
    TElement* element = polozky[i];
    auto* item = ExactOrDynamicCast<TStringElement>(element);
    if (item) {
      if (!vBufferu) item->SetValue(CtenyStr);
      else if (!StejnyText(item->Value(), zBufferu)) item->SetValue(zBufferu);
    }
    if (cistJenPoODD && item && item->GetName() == "ODD") {
      index_ = pozice;
      if (vBufferu) CtenyStr.assign(zBufferu);
      if (!konecRadku) SkipLine();
      return;
    }
  }
  index_ = pozice;
  if (posledniZBufferu) CtenyStr.assign(zBufferu);
}

int32_t TPrenasecZeStandarduData::GetCisloOddeleni() {
  if (GetKonec()) return kOddeleniPoKonci;
  int32_t v = 0;
  return rtl::TryStrToInt(ColumnValue(kSloupecODD), v) ? v : 0;
}

void TPrenasecZeStandarduData::GetColumnValue(int k, std::string& value) {
  value.clear();
  if (k < 0 || k >= kVelikostMapy || mapa_[k] < 0) return;
  TStringListElement* nosic = GetNosicHlavicka();
  if (mapa_[k] < nosic->GetCount())
    if (auto* item = dynamic_cast<TStringElement*>(nosic->GetElement(mapa_[k]))) value = item->GetValue();
}

std::string TPrenasecZeStandarduData::ColumnValue(int k) {
  std::string v;
  GetColumnValue(k, v);
  return v;
}

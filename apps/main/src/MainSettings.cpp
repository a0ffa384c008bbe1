/*
 * Moves the program's main options between an INI file, a TMainSettings record and the running
 * program. ReadMainSettings fills the record from the DATABASE section with a default for each
 * absent key, WriteMainSettings stores it back, and ApplyMainSettings hands three of the options
 * to the shared saving settings and model switches. LoginMarkerText stands apart and formats a
 * login time and user name as one line of text.
 */
#include "silvarex/MainSettings.h"

#include <cmath>

#include "db/Value.h"
#include "forest/ModelSwitches.h"
#include "framework/Utilities.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "unit/ComboBoxMujOdd.h"

const char* const kUkladatNaDiskPo[5] = {"Oddeleni", "Dilci", "Porostu", "PorSkupine", "JenTlacit"};
const char* const kNacitatPlochyNajednouDo[4] = {"oddeleni", "dilec", "porost", "skupina"};

namespace {

constexpr const char* kSection = "DATABASE";

// Case does not matter, so "ano" counts as yes; any other text, an empty one included, counts as
// no.
bool Ano(const std::string& value) { return rtl::UpperCase(value) == "ANO"; }
const char* AnoNe(bool value) { return value ? "ANO" : "NE"; }

}  // namespace

// Gives the position of the stored word in kUkladatNaDiskPo, 0 to 4, or -1 for a word not in the
// table. The comparison is case-sensitive, and WriteMainSettings relies on the -1.
int TMainSettings::Granularity() const {
  for (int i = 0; i < 5; ++i)
    if (UkladatNaDiskPo == kUkladatNaDiskPo[i]) return i;
  return -1;
}

TMainSettings ReadMainSettings(const std::string& path) {
  rtl::TIniFile ini(path);
  TMainSettings s;
  s.UkladatNaDiskPo = ini.ReadString(kSection, "UkladatNaDiskPo", "Oddeleni");
  std::string level = ini.ReadString(kSection, "NacitatPlochyNajednouDo", "oddeleni");
  // Level 0 is both "oddeleni" and the fallback: the loop starts at 1, so an unknown word leaves 0
  // in place.
  s.UrovenNacitaniPloch = 0;
  for (int i = 1; i < 4; ++i)
    if (level == kNacitatPlochyNajednouDo[i]) s.UrovenNacitaniPloch = i;
  ini.ReadString(kSection, "NacitatOddeleni", "PostupneRychle");  // a division is always loaded whole
  s.PtatSeNaUkladani = Ano(ini.ReadString(kSection, "PtatSeNaUkladani", "ANO"));
  s.ZablokovatZmenyVPHS = Ano(ini.ReadString(kSection, "ZablokovatZmenyVPHS", "NE"));
  s.nesklepStOzn = Ano(ini.ReadString(kSection, "nesklepStOzn", "NE"));
  s.nesklepOchrPrir = Ano(ini.ReadString(kSection, "nesklepOchrPrir", "NE"));
  s.UkladatMZD999 = Ano(ini.ReadString(kSection, "UkladatMZD999", "NE"));
  s.DoplnujTextyZKategPor = Ano(ini.ReadString(kSection, "DoplnujTextyZKategPor", "NE"));
  s.kontrolovatSdileni = rtl::UpperCase(RemoveSpaces(ini.ReadString(kSection, "kontrolovatSdileni", "NE"))) == "ANO";
  if (s.kontrolovatSdileni) s.JmenoProSdileni = ini.ReadString(kSection, "JmenoProSdileni", "Neuvedeno");
  s.JmenoProUlozeni = ini.ReadString(kSection, "JmenoProSdileni", "");
  return s;
}

void WriteMainSettings(const std::string& path, const TMainSettings& s) {
  rtl::TIniFile ini(path);
  // The mask keeps the index inside the four-word table; a level of 5 would give 5 & 3 = 1,
  // "dilec".
  ini.WriteString(kSection, "NacitatPlochyNajednouDo", kNacitatPlochyNajednouDo[s.UrovenNacitaniPloch & 3]);
  // An unknown word in the record must not replace what the file holds, so the file's own value is
  // read first and written back in that case.
  std::string granularity = ini.ReadString(kSection, "UkladatNaDiskPo", "Oddeleni");
  if (s.Granularity() >= 0) granularity = s.UkladatNaDiskPo;
  ini.WriteString(kSection, "UkladatNaDiskPo", granularity);
  ini.WriteString(kSection, "NacitatOddeleni", "NarazCele");
  ini.WriteString(kSection, "PtatSeNaUkladani", AnoNe(s.PtatSeNaUkladani));
  ini.WriteString(kSection, "doplnujTextyZKategPor", AnoNe(s.DoplnujTextyZKategPor));
  ini.WriteString(kSection, "ZablokovatZmenyVPHS", AnoNe(s.ZablokovatZmenyVPHS));
  ini.WriteString(kSection, "nesklepStOzn", AnoNe(s.nesklepStOzn));
  ini.WriteString(kSection, "nesklepOchrPrir", AnoNe(s.nesklepOchrPrir));
  ini.WriteString(kSection, "UkladatMZD999", AnoNe(s.UkladatMZD999));
}

void ApplyMainSettings(const TMainSettings& s) {
  UkladaniSettings().UkladatNaDiskPo = s.UkladatNaDiskPo;
  UkladaniSettings().PtatSeNaUkladani = s.PtatSeNaUkladani;
  ModelSwitches().DoplnujTextyZKategPor = s.DoplnujTextyZKategPor;
}

std::string LoginMarkerText(TDateTime moment, const std::string& user) {
  int year = 0, month = 0, day = 0;
  db::DecodeDate(std::floor(moment), year, month, day);
  // The fraction of the day becomes whole seconds: 0.75 gives 64800, shown as 18:0:0 because the
  // parts are not padded with zeros.
  int64_t seconds = std::llround((moment - std::floor(moment)) * 86400.0);
  // Rounding in the last half second of a day can reach 86400, which would print as hour 24; it is
  // held at 23:59:59.
  if (seconds >= 86400) seconds = 86399;
  auto n = [](int64_t v) { return std::to_string(v); };
  return "Čas přihlášení: " + n(day) + "." + n(month) + "." + n(year) + "   " + n(seconds / 3600) + ":" +
         n(seconds / 60 % 60) + ":" + n(seconds % 60) + "    Uzivatel: " + user;
}

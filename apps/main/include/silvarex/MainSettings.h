#pragma once
// The program-wide settings of Rdz.ini [DATABASE] that the main window reads
// at start-up, the settings dialog changes and the close writes back, and the
// shared-login marker of Sdileni.ini.
#include <cstdint>
#include <string>

#include "rtl/System.h"

struct TMainSettings {
  // Save granularity: the text as read; Granularity() says which of the five it names.
  std::string UkladatNaDiskPo = "Oddeleni";
  int32_t UrovenNacitaniPloch = 0;  // 0 division, 1 compartment, 2 stand, 3 stand group
  bool PtatSeNaUkladani = true;
  bool ZablokovatZmenyVPHS = false;
  bool nesklepStOzn = false;
  bool nesklepOchrPrir = false;
  bool UkladatMZD999 = false;
  bool DoplnujTextyZKategPor = false;
  bool kontrolovatSdileni = false;
  std::string JmenoProSdileni = "Neuvedeno";
  // "JmenoProSdileni" as the file gives it, whatever the check says: the name
  // in the record of a division's save (empty: the system's user name).
  std::string JmenoProUlozeni;

  // 0 "Oddeleni", 1 "Dilci", 2 "Porostu", 3 "PorSkupine", 4 "JenTlacit"; -1 none of them.
  int Granularity() const;
};

// The save granularities' names, in the order of Granularity().
extern const char* const kUkladatNaDiskPo[5];
// The area-import levels' names ("oddeleni", "dilec", "porost", "skupina").
extern const char* const kNacitatPlochyNajednouDo[4];

// Reads the [DATABASE] keys of the Rdz.ini at `path` in their order.
TMainSettings ReadMainSettings(const std::string& path);
// Writes them back at close; a granularity that names none of the five
// leaves the key as it is in the file.
void WriteMainSettings(const std::string& path, const TMainSettings& settings);
// Hands the save settings over to the division switch of the division box
// and the model switches they govern.
void ApplyMainSettings(const TMainSettings& settings);

// "Čas přihlášení: D.M.YYYY   H:M:S    Uzivatel: <name>", numbers without leading zeros.
std::string LoginMarkerText(TDateTime moment, const std::string& user);

#pragma once
// The program-wide switches of the forest model. They are set from outside
// (the settings readers of the programs, the book options, the data module,
// the answers the user gives to the model's questions) and read by the plan
// classes; one object for the process, reset to the starting values by
// ResetModelSwitches (tests do so before each case).
#include <array>
#include <cstdint>
#include <string>

struct TModelSwitches {
  // Species volumes are read and written under bark.
  bool ObjemyBezKury = false;
  // Valuable admixtures are spared by the thinning-percentage model.
  bool ZasetrovatHodnotnePrimesy = false;
  // The management set by the older method.
  bool PocitatHSdleRavlinPostaru = true;
  // Categories sorted before the management set is determined.
  bool triditKategoriePredHSdleRAVLIN = false;
  // The extraction code from the management set.
  bool ODVOZ_TEZzHS = false;
  // MZD_xml without "0" even when an MZD is compulsory.
  bool VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt = false;
  // How the forest-office code is written from a cadastral code.
  std::string Katastr6mist9Mist = "dleDat";
  // Categories, statuses and protection codes taken from the separate per-stand tables.
  bool DoplnovatKtgZvlOchrZeSamostTabulek = true;
  // Texts merged from the stand-category table too.
  bool DoplnujTextyZKategPor = false;
  // Options the data module sets at its creation.
  bool probirky_Z_Tabulky = false;
  bool CiselnikZvlStBezOchrPrir = false;
  // Organisation units of level 2 numbered from 1 in every level-1 unit,
  // of level 3 in every level-2 unit.
  bool ReviryOd1VKazdeSprave = false;
  bool UsekyOd1VKazdemReviru = false;
  // A new species row is offered the share that is left up to 100.
  bool NabizetZast100 = false;
  // An unstocked or other land whose land use has no row in the area table
  // by land use is reported (the printing program turns it on).
  bool HlasitChybneVyuziti = false;
  // Loaded divisions take the owner-transformation rows of their compartments
  // (TOddeleni::ApplyOwnerTransformation).
  bool TransformovatDleMajitele = false;
  // A stand group of zero area is reported.
  bool OznamovatNulovouPlochu = true;
  // "Ano všem" given to the question whether a computed protection text replaces the shown one.
  bool OchrPrirAnoVsem = false;
  // The answer to the felling-area question, and whether it holds for all storeys.
  bool PlochaTezbyAno = false;
  bool PlochaTezbyProVsechny = false;
  // The question whether final-felling volumes are computed for the felling
  // methods "4", "5" and "6": 0 yes (ask again), 1 no (ask again),
  // 2 yes for all, 3 no for all. 0 and 2 allow the calculation.
  std::array<uint8_t, 3> KubikyTezbyOdpoved{0, 0, 0};
};

TModelSwitches& ModelSwitches();
void ResetModelSwitches();

// Turns ObjemyBezKury off for the calculation that holds it and gives back,
// on every way out, the value it had when the calculation started.
class TObjemyBezKuryOff {
 public:
  TObjemyBezKuryOff();
  ~TObjemyBezKuryOff();
  TObjemyBezKuryOff(const TObjemyBezKuryOff&) = delete;
  TObjemyBezKuryOff& operator=(const TObjemyBezKuryOff&) = delete;

 private:
  bool saved_;
};

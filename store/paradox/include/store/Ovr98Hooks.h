#pragma once
// What the 1998 data module hands to libraries that install themselves later:
// the general options of the forest model read from PHS.INI, and the reset of
// the management-set text report's work buffers.
#include <functional>
#include <string>

class TOddeleni;
class TStatusControl;

// The forest model's process-wide options as the module read them from
// [ObecneParametry]; the forest model keeps the values of the last module created.
struct TForestModelOptions {
  std::string Katastr6mist9Mist = "dleDat";
  bool ODVOZ_TEZzHS = false;
  bool VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt = false;
  bool probirky_Z_Tabulky = false;
  bool ZasetrovatHodnotnePrimesy = false;
  bool PocitatHSdleRavlinPostaru = true;
  bool triditKategoriePredHSdleRAVLIN = false;
  bool DoplnovatKtgZvlOchrZeSamostTabulek = true;
  bool CiselnikZvlStBezOchrPrir = true;
};

// Where the options go (the forest model's switches object installs it); without
// an installed receiver they are only kept by the module.
void SetForestModelOptionsReceiver(std::function<void(const TForestModelOptions&)> receiver);
void ApplyForestModelOptions(const TForestModelOptions& options);

// Resets the management-set text report and creates its work buffers (typ_vv,
// typ_vt, Tseznhs, typ_polsloup, typ_polCisHS, typ_polcisRad, typ_hstext);
// installed by the library that owns the report, nothing until then.
void SetManagementSetReportReset(std::function<void()> reset);
void ResetManagementSetReport();

// The progress box of the forest-unit object that owns a division (installed
// by the forest-unit library); nullptr without an owner or an installed lookup.
void SetDivisionProgressBox(std::function<TStatusControl*(TOddeleni&)> lookup);
TStatusControl* DivisionProgressBox(TOddeleni& division);

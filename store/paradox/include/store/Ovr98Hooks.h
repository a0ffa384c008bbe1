#pragma once
// What the 1998 data module hands to the forest model and to libraries that
// install themselves later: the general options of the forest model read from
// PHS.INI, the reset of the management-set text report's work buffers, and the
// progress box of a division's owner.
#include <functional>
#include <string>

class TLHC;
class TOddeleni;
class TOvr98;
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

// The one place where [ObecneParametry] reaches the forest model: the options
// become the model's switches of the same names. Every module does it as it is
// created, in every program, so the options of the last module created hold.
void ApplyForestModelOptions(const TForestModelOptions& options);
// The same for a unit header read from the module: the unit's compulsory-MZD
// rule becomes the module's (ZpusobVyplneniPovinnehoMZD).
void ApplyForestModelOptions(const TOvr98& module, TLHC& unit);

// Resets the management-set text report and creates its work buffers (typ_vv,
// typ_vt, Tseznhs, typ_polsloup, typ_polCisHS, typ_polcisRad, typ_hstext);
// installed by the library that owns the report, nothing until then.
void SetManagementSetReportReset(std::function<void()> reset);
void ResetManagementSetReport();

// The progress box of the forest-unit object that owns a division (installed
// by the forest-unit library); nullptr without an owner or an installed lookup.
void SetDivisionProgressBox(std::function<TStatusControl*(TOddeleni&)> lookup);
TStatusControl* DivisionProgressBox(TOddeleni& division);

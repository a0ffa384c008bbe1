#pragma once
// The settings of a list of forest units and the records kept beside it:
// - TpolozkaSeznamuCelku / MN: one forest unit of a list (where its data,
//   maps, rasters and auxiliary files lie, how its map is shown); the
//   forest-unit object reads its folders from such an entry.
// - TAdresarRastru / MN: a raster folder with its colour and layer.
// - TObdelniky / MN: a map folder with its rectangle.
// - TRadekRozhodnuti / MN: an administrative decision about a stand group.
// They live in model files and are edited through scripts and the model
// explorer; nothing else creates them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forest/ForestElement.h"
#include "forest/ForestRecursors.h"
#include "rtl/Colors.h"

class TRectEntity;

// Print, do not print, or decide by the data.
enum TAnoNeRozhodniSeSam : uint8_t { Ano, Ne, RozhodniSeSam };

namespace rtl {
template <>
struct EnumNames<TAnoNeRozhodniSeSam> {
  static const std::vector<std::string>& Names();
};
}  // namespace rtl

// "tisknout", "netisknout", "podle dat".
std::string AnoNeRozhodniSeSamToStr(TAnoNeRozhodniSeSam value);
// "netisknout" and "tisknout" in any letter case; any other text decides by the data.
TAnoNeRozhodniSeSam StrToAnoNeRozhodniSeSam(const std::string& text);

class TpolozkaSeznamuCelku : public TObecnyLesniPrvek {
  SX_CLASS(TpolozkaSeznamuCelku)
 public:
  int32_t LHC_KOD_Sc = 0;
  std::string LHC_NAZ_Sc;
  std::string TypDatLHP_St_SC;
  std::string TypMapyLHP_St_SC;  // "NERION" or "LUVENA"
  std::string adresarObecnychDat_Sc;
  std::string AdresarMapy_SC;
  std::string AdresarRastru_SC;
  std::string AdresarVrstevnic_SC;
  std::string AdresarPomDat_SC;            // the unit's caches
  std::string AdresarSpolecnychPomDat_SC;  // common: the owner transformation
  std::string LHP_OD_Sc;
  std::string LHP_DO_Sc;
  int32_t LHC_KOD_ID_Sc = 0;
  bool ZobrazovatRastry_SC = false;
  bool ZobrazovatRastryNahore_SC = false;
  bool ZobrazovatVrstevnice_SC = false;
  bool NacitatMapuCelLHC_SC = false;
  bool NacitatVrstevnice_SC = false;
  bool SouvisleZobrazeni_SC = false;
  int32_t VirtualScale_SC = 0;
  bool Viditelny = false;
  TAnoNeRozhodniSeSam VychDo40_SC = Ano;
  TAnoNeRozhodniSeSam RamcSmern_SC = Ano;
  TAnoNeRozhodniSeSam AdresaNeniSoucastiJmena_SC = Ano;
  bool Osnovy_SC = false;
  int32_t LHC_KOD_P0110_SC = 0;
  std::string Odkornene_SC1;
  bool LHEvidence_SC = false;
  bool NasobneRastry_SC = false;
  // The entry's colour (not published; ColorStr_SC names it).
  TColor Barva = clWhite;

  // "zelená", "žlutá", "šedá", "bílá", else "neznam"; writing an unknown
  // name gives white.
  std::string GetColorStr_SC() const;
  void SetColorStr_SC(const std::string& name);
  int32_t GetLHC_KOD_nebo_P0110_KOD_SC() const { return LHC_KOD_P0110_SC != 0 ? LHC_KOD_P0110_SC : LHC_KOD_Sc; }
};

class TpolozkaSeznamuCelkuMN : public TLesniMnozina {
  SX_CLASS(TpolozkaSeznamuCelkuMN)
 public:
  TpolozkaSeznamuCelkuMN();
  std::string AdresarPomDatu;
  bool MistoRozhodnutiDokumenty = false;
  std::string TriditLHC;
  std::string AdresaMojeMapSQL;
  // The sections of those names in Rdz.ini beside the program, read on first
  // use and kept by the set (not its elements).
  TLesniStringListElement* GetProhledavaneDisky() { return RdzSection(prohledavaneDisky_, "ProhledavaneDisky"); }
  TLesniStringListElement* GetNacitaneFormaty() { return RdzSection(nacitaneFormaty_, "NacitaneFormaty"); }

 private:
  TLesniStringListElement* RdzSection(std::unique_ptr<TLesniStringListElement>& held, const char* section);
  std::unique_ptr<TLesniStringListElement> prohledavaneDisky_, nacitaneFormaty_;
};

class TAdresarRastru : public TObecnyLesniPrvek {
  SX_CLASS(TAdresarRastru)
 public:
  std::string adresarRastru;
  std::string VrstvaRastru;
  // A colour in hexadecimal: reading a value without its leading "$" adds it
  // and keeps the result.
  std::string GetBarvaRastru();
  void SetBarvaRastru(const std::string& value) { barvaRastru_ = value; }

 private:
  std::string barvaRastru_;
};

class TAdresarRastruMN : public TLesniMnozina {
  SX_CLASS(TAdresarRastruMN)
 public:
  TAdresarRastruMN();
};

class TObdelniky : public TObecnyLesniPrvek {
  SX_CLASS(TObdelniky)
 public:
  std::string AdresarMapy1;
  // The rectangle held, else the first child rectangle, else a new child.
  TRectEntity* GetRecEnti();
  void SetRecEnti(TRectEntity* rect);

 private:
  int32_t recEnti_ = 0;  // reference number of the rectangle held
};

class TObdelnikyMN : public TLesniMnozina {
  SX_CLASS(TObdelnikyMN)
 public:
  TObdelnikyMN();
};

class TRadekRozhodnuti : public TObecnyLesniPrvek {
  SX_CLASS(TRadekRozhodnuti)
 public:
  int32_t ODD = 0;
  std::string DIL, POR, PSK;
  std::string MAJ_KOD;
  int32_t MAJ_DRUH = 0;
  std::string CisJedn;
  int32_t TypRozh = 0;
  std::string Vec, Zadatel;
  std::string Datum_Podani, Datum_vydani, Datum_Doruceni, Datum_Odvolani, Datum_Vyrizeni_Odvolani,
      Datum_Pravni_moc;
  std::string Platnost_OD, Platnost_DO;
  std::string Poznamka;

  // An empty kind reads "S".
  std::string GetDruhRozh() const { return druhRozh_.empty() ? std::string("S") : druhRozh_; }
  void SetDruhRozh(const std::string& value) { druhRozh_ = value; }
  // The POPIS of the decision type of this row's JedinecnyTyp in the
  // code-list sets reached through the owners; "nil" without them.
  std::string GetTypRozh_nazev();
  // ODD right-aligned to four characters, then DIL, POR and PSK.
  std::string GetOddDilPorPsk() const;
  std::string GetOddDilPorPskMinus() const;
  // DruhRozh followed by TypRozh, every blank removed.
  std::string GetJedinecnyTyp() const;

 private:
  std::string druhRozh_;
};

class TRadekRozhodnutiMN : public TLesniMnozina {
  SX_CLASS(TRadekRozhodnutiMN)
 public:
  TRadekRozhodnutiMN();
};

// Registers the classes above for model files.
void RegisterUnitListClasses();

#pragma once
// The options of the book print dialog as kept in [Hosp_Kniha] of PHS.ini,
// with the two numbering switches of [ObecneParametry]. The dialog's controls
// bind to these values; reading and writing follow the dialog's rules.
#include <cstdint>
#include <string>

namespace db {
class TDatabase;
}

struct TBookOptions {
  // Members in the order of the keys of [Hosp_Kniha]; number keys are texts,
  // as their edit boxes hold them.
  std::string Cislovat_od_strany = "0";
  std::string Tisknout_jen_stranu = "0";
  std::string TloustkaSilneCary = "0";
  bool Tisk_Majitele = false;
  bool Tisk_Nasobnost = false;
  bool Misto_Dilce_Porost = false;
  bool I_Dilec_I_Porost = false;
  bool Evidence_DAZ = false;
  bool Evidence_Obce = false;
  // The five page-side keys: 0 to 4, 5 and 6 the park edition's items, 99 none.
  int32_t PageSide = 99;
  bool Tisk_Druh_maj = false;
  bool Tisk_OLH = false;
  bool Tisk_Plocha_dreviny_k_zalesneni = false;
  bool Zhusteny_Tisk = false;
  bool Tisk_Vymera = false;
  bool Tisk_Nasobnost_Zasahu = false;
  bool Tisk_0_v_Imisich = false;
  bool Organizacni_ur_Dle_VLS = false;
  bool Tisk_VEvidenciDAZ_DilecPorost = true;
  bool DveMezery = false;
  bool Tisk_Obmyti_Obnovni_Dobu = true;
  bool Tisk_Kvality_Dreviny_Misto_Sousi = false;
  bool Tisk_Useku = false;
  bool mistoUsekuRevir = false;
  bool Tisk_Ter_Typu = false;
  bool BilePodFontem = true;
  bool barvaPozDleKategorie = false;
  std::string odsazeniRadkuOdHornihoOkraje = "2.0833";
  bool netiskODDPl = false;
  bool StareOznDoPozn = false;
  bool tisknoutLV = false;
  bool textMajitele = false;
  bool ProbirkuPoHA = false;
  bool GenPuvod = false;
  bool tisknoutPOT_VLAST = true;
  bool InterniPoznamka = false;
  bool CilovyHospSoub = false;
  bool EvidOploc = false;
  bool misto_Rev_polesi = false;
  bool mistoZalesneniObnovaLesa = false;
  bool mistoSousiRedPlDreviny = false;
  bool ridceAleEvidenciZhustene = false;
  bool tiskPribVzd = false;
  // [ObecneParametry]
  bool ReviryOd1VKazdeSprave = false;
  bool UsekyOd1VKazdemReviru = false;
};

// "PHS.ini" in the folder of the management-set database: the text after the
// first "=" of its first parameter line.
std::string BookOptionsFileName(const db::TDatabase& managementSet);

// Reads the options (defaults for what is missing) and sets the forest
// model's two numbering switches. A page-side conflict shows its message once
// for every surplus key; the last key that reads yes wins.
TBookOptions ReadBookOptions(const std::string& fileName);
// Writes every key of [Hosp_Kniha] in its order, then the two switches,
// keeping the file's other sections and keys. Raises Exception when the file
// cannot be written.
void WriteBookOptions(const std::string& fileName, const TBookOptions& options);
// Sets the forest model's numbering switches from the options.
void ApplyNumberingSwitches(const TBookOptions& options);

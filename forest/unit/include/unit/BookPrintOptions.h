#pragma once
// The options of the printed management book in PHS.INI: the keys of
// [Hosp_Kniha] with their defaults, the page-side rule shared by both readers,
// and the forest unit's print-options record.
#include <array>
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"

namespace rtl {
class TIniFile;
}

extern const char* const kHospKnihaSection;       // "Hosp_Kniha"
extern const char* const kObecneParametrySection;  // "ObecneParametry"

// How a key's value is read and written.
enum class THospKnihaValue : uint8_t {
  Number,    // a whole number, written as the text of its edit box
  Text,      // a text kept as it stands (the top margin, a decimal number)
  Check,     // a check box: "TRUE"/"FALSE"
  Radio,     // a radio button of the records layout: "TRUE"/"FALSE"
  PageSide,  // one of the five page-side keys: "ANO"/"NE"
};

struct THospKnihaKey {
  const char* Key;
  THospKnihaValue Kind;
  const char* DialogDefault;   // numbers and texts; booleans "ANO" or "NE"
  const char* RecordProperty;  // the print-options record's property, nullptr when it does not read the key
  const char* RecordDefault;
};

constexpr int kHospKnihaKeyCount = 47;
// In the order in which the book dialog writes them.
extern const std::array<THospKnihaKey, kHospKnihaKeyCount> kHospKnihaKeys;
// The five page-side keys, side 0 to 4.
extern const std::array<const char*, 5> kPageSideKeys;
constexpr int32_t kNoPageSide = 99;

// The index of a key in kHospKnihaKeys (case ignored); -1 when none.
int HospKnihaKeyIndex(const std::string& key);
// "A" or "T" as the first character.
bool HospKnihaYes(const std::string& value);
// Reads the page side from the five keys: the first key's default decides
// whether a missing "Jednostr_jako_leve" counts as yes. Every further key
// that reads yes while a side is already chosen shows the conflict message;
// the last one that reads yes wins. kNoPageSide when none reads yes.
int32_t ReadPageSide(const rtl::TIniFile& ini, bool leftPagesDefault);
extern const char* const kPageSideConflictMessage;

// The forest unit's print options, read once from PHS.INI
// (TLesniCelek::GetBookPrintOptions).
class TObsahPhsIni : public TObecnyLesniPrvek {
  SX_CLASS(TObsahPhsIni)
 public:
  int32_t Strana1 = 0;
  int32_t Strana_Pozadovana_k_tisku = 0;
  int32_t PenWidth3 = 0;
  bool TisknoutMajitele = true;
  bool TisknoutNasobnost = true;
  bool mistoDilcePorost = false;
  bool dilecIPorost = true;
  bool tiskniEvidenciDAZ = false;
  bool tiskniEvidenciObce = false;
  int32_t levaPrava = 0;
  bool tisknoutDruh_maj = true;
  bool tisknoutOdb_hosp = true;
  bool tisknoutPlDrZal = true;
  bool Zhustene = true;
  bool mistoRelSchw = true;
  bool vymeru = false;
  bool nasobneZasahy = true;
  bool t0vimisich = true;
  bool AniDilecAniPorost = true;
  // The book's language: 0 Czech, 1 German, 2 English (not published).
  uint8_t Jazyk = 0;

  // Reads the record from the file (a missing file gives the defaults); the
  // language through StrToJazyk.
  void Read(const std::string& phsIniFileName);
};

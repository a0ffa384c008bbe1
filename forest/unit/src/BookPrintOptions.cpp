/*
 * Reads the print options of the management book from the Hosp_Kniha section of an INI file into a
 * TObsahPhsIni record. A key table ties each INI key to a value kind, defaults and, where there is
 * one, a record property, which is then set by name through the class table. The page side is
 * spread over five exclusive keys and is folded into one index by ReadPageSide. The forest unit
 * creates the record on first request and keeps it.
 */
#include "unit/BookPrintOptions.h"

#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "unit/LesniCelek.h"

const char* const kHospKnihaSection = "Hosp_Kniha";
const char* const kObecneParametrySection = "ObecneParametry";

namespace {
using K = THospKnihaValue;
}  // namespace

// clang-format off
const std::array<THospKnihaKey, kHospKnihaKeyCount> kHospKnihaKeys = {{
    {"Cislovat_od_strany", K::Number, "0", "Strana1", "0"},
    {"Tisknout_jen_stranu", K::Number, "0", "Strana_Pozadovana_k_tisku", "0"},
    {"TloustkaSilneCary", K::Number, "0", "PenWidth3", "0"},
    {"Tisk_Majitele", K::Check, "NE", "TisknoutMajitele", "ANO"},
    {"Tisk_Nasobnost", K::Check, "NE", "TisknoutNasobnost", "ANO"},
    {"Misto_Dilce_Porost", K::Check, "NE", "mistoDilcePorost", "NE"},
    {"I_Dilec_I_Porost", K::Check, "NE", "dilecIPorost", "ANO"},
    {"Evidence_DAZ", K::Radio, "NE", nullptr, nullptr},
    {"Evidence_Obce", K::Radio, "NE", nullptr, nullptr},
    {"Jednostr_jako_leve", K::PageSide, "NE", nullptr, "ANO"},
    {"Jen_leve_stranky", K::PageSide, "NE", nullptr, "NE"},
    {"Jen_prave_stranky", K::PageSide, "NE", nullptr, "NE"},
    {"Oboustranne", K::PageSide, "NE", nullptr, "NE"},
    {"Jednostr_jako_prave", K::PageSide, "NE", nullptr, "NE"},
    {"Tisk_Druh_maj", K::Check, "NE", "tisknoutDruh_maj", "ANO"},
    {"Tisk_OLH", K::Check, "NE", "tisknoutOdb_hosp", "ANO"},
    {"Tisk_Plocha_dreviny_k_zalesneni", K::Check, "NE", "tisknoutPlDrZal", "ANO"},
    {"Zhusteny_Tisk", K::Check, "NE", "Zhustene", "ANO"},
    {"Tisk_Vymera", K::Check, "NE", "vymeru", "NE"},
    {"Tisk_Nasobnost_Zasahu", K::Check, "NE", "nasobneZasahy", "ANO"},
    {"Tisk_0_v_Imisich", K::Check, "NE", "t0vimisich", "AN0"},
    {"Organizacni_ur_Dle_VLS", K::Check, "NE", nullptr, nullptr},
    {"Tisk_VEvidenciDAZ_DilecPorost", K::Check, "ANO", "AniDilecAniPorost", "ANO"},
    {"DveMezery", K::Check, "NE", nullptr, nullptr},
    {"Tisk_Obmyti_Obnovni_Dobu", K::Check, "ANO", nullptr, nullptr},
    {"Tisk_Kvality_Dreviny_Misto_Sousi", K::Check, "NE", nullptr, nullptr},
    {"Tisk_Useku", K::Check, "NE", nullptr, nullptr},
    {"mistoUsekuRevir", K::Check, "NE", nullptr, nullptr},
    {"Tisk_Ter_Typu", K::Check, "NE", nullptr, nullptr},
    {"BilePodFontem", K::Check, "ANO", nullptr, nullptr},
    {"barvaPozDleKategorie", K::Check, "NE", nullptr, nullptr},
    {"odsazeniRadkuOdHornihoOkraje", K::Text, "2.0833", nullptr, nullptr},
    {"netiskODDPl", K::Check, "NE", nullptr, nullptr},
    {"StareOznDoPozn", K::Check, "NE", nullptr, nullptr},
    {"tisknoutLV", K::Check, "NE", nullptr, nullptr},
    {"textMajitele", K::Check, "NE", nullptr, nullptr},
    {"ProbirkuPoHA", K::Check, "NE", nullptr, nullptr},
    {"GenPuvod", K::Check, "NE", nullptr, nullptr},
    {"tisknoutPOT_VLAST", K::Check, "ANO", nullptr, nullptr},
    {"InterniPoznamka", K::Check, "NE", nullptr, nullptr},
    {"CilovyHospSoub", K::Check, "NE", nullptr, nullptr},
    {"EvidOploc", K::Check, "NE", nullptr, nullptr},
    {"misto_Rev_polesi", K::Check, "NE", nullptr, nullptr},
    {"mistoZalesneniObnovaLesa", K::Check, "NE", nullptr, nullptr},
    {"mistoSousiRedPlDreviny", K::Check, "NE", nullptr, nullptr},
    {"ridceAleEvidenciZhustene", K::Check, "NE", nullptr, nullptr},
    {"tiskPribVzd", K::Check, "NE", nullptr, nullptr},
}};
// clang-format on

const std::array<const char*, 5> kPageSideKeys = {"Jednostr_jako_leve", "Jen_leve_stranky", "Jen_prave_stranky",
                                                  "Oboustranne", "Jednostr_jako_prave"};

const char* const kPageSideConflictMessage =
    "Z parametrů \"Jednostr_jako_leve\",\"Jen_leve_stranky\",\"Jen_prave_stranky\",\"Oboustranne\","
    "\"Jednostr_jako_prave\"  může mít ANO jen jeden.";

// Finds the position of a key in kHospKnihaKeys by a linear search that ignores letter case; an
// unknown key gives -1, so test the result before indexing with it.
int HospKnihaKeyIndex(const std::string& key) {
  for (int i = 0; i < kHospKnihaKeyCount; ++i)
    if (rtl::SameText(key, kHospKnihaKeys[i].Key)) return i;
  return -1;
}

bool HospKnihaYes(const std::string& value) { return TextIsYes(value); }

// Folds the five page-side keys into the index of the one set to ANO, or kNoPageSide when none is.
// The result is a position in kPageSideKeys, so reordering that array changes the meaning of
// levaPrava.
int32_t ReadPageSide(const rtl::TIniFile& ini, bool leftPagesDefault) {
  int32_t side = kNoPageSide;
  // The first key is read apart from the others because its default depends on the caller: with
  // leftPagesDefault a missing key counts as ANO, while the other four count as NE when missing.
  if (HospKnihaYes(ini.ReadString(kHospKnihaSection, kPageSideKeys[0], leftPagesDefault ? "ANO" : "NE"))) side = 0;
  for (int32_t k = 1; k < 5; ++k) {
    if (!HospKnihaYes(ini.ReadString(kHospKnihaSection, kPageSideKeys[k], "NE"))) continue;
    // A conflict is reported but does not stop the reading, and the later key wins: with
    // Jednostr_jako_leve and Oboustranne both ANO, side goes from 0 to 3 after one message. Each
    // further ANO brings the message again.
    if (side != kNoPageSide) rtl::ShowMessage(kPageSideConflictMessage);
    side = k;
  }
  return side;
}

// The names registered here must match the RecordProperty texts of kHospKnihaKeys, since Read sets
// those properties by name. The static makes the table once, on the first call.
const TClassInfo& TObsahPhsIni::StaticClass() {
  using T = TObsahPhsIni;
  static const TClassInfo info = rtl::ClassBuilder<T>("TObsahPhsIni", &TObecnyLesniPrvek::StaticClass(), "unit")
                                     .field("Strana1", &T::Strana1)
                                     .field("Strana_Pozadovana_k_tisku", &T::Strana_Pozadovana_k_tisku)
                                     .field("PenWidth3", &T::PenWidth3)
                                     .field("TisknoutMajitele", &T::TisknoutMajitele)
                                     .field("TisknoutNasobnost", &T::TisknoutNasobnost)
                                     .field("mistoDilcePorost", &T::mistoDilcePorost)
                                     .field("dilecIPorost", &T::dilecIPorost)
                                     .field("tiskniEvidenciDAZ", &T::tiskniEvidenciDAZ)
                                     .field("tiskniEvidenciObce", &T::tiskniEvidenciObce)
                                     .field("levaPrava", &T::levaPrava)
                                     .field("tisknoutDruh_maj", &T::tisknoutDruh_maj)
                                     .field("tisknoutOdb_hosp", &T::tisknoutOdb_hosp)
                                     .field("tisknoutPlDrZal", &T::tisknoutPlDrZal)
                                     .field("Zhustene", &T::Zhustene)
                                     .field("mistoRelSchw", &T::mistoRelSchw)
                                     .field("vymeru", &T::vymeru)
                                     .field("nasobneZasahy", &T::nasobneZasahy)
                                     .field("t0vimisich", &T::t0vimisich)
                                     .field("AniDilecAniPorost", &T::AniDilecAniPorost);
  return info;
}

void TObsahPhsIni::Read(const std::string& phsIniFileName) {
  rtl::TIniFile ini = rtl::DataFolderIniFile(phsIniFileName);
  for (const THospKnihaKey& key : kHospKnihaKeys) {
    // Keys without a property are not part of the record; the page-side keys are among them and
    // are read by ReadPageSide further down.
    if (!key.RecordProperty) continue;
    // The default is the record's own, which can differ from the other default in the same row:
    // without Tisk_Majitele in the file the row's "NE" is passed over and "ANO" is read, so
    // TisknoutMajitele becomes true.
    const std::string value = ini.ReadString(kHospKnihaSection, key.Key, key.RecordDefault);
    // Properties are set by name, through the class table, so that the key
    // table is the one place that ties a key to its property.
    if (key.Kind == THospKnihaValue::Number)
      SetPropValue(key.RecordProperty, std::to_string(DigitsToInt(value)));
    else
      SetPropValue(key.RecordProperty, HospKnihaYes(value) ? "True" : "False");
  }
  mistoRelSchw = HospKnihaYes(ini.ReadString(kHospKnihaSection, "Rel_Bon_Dle_Schwappacha", "ANO"));
  // Evidence_DAZ and Evidence_Obce have no property in the key table, so both flags start false
  // whatever the file says.
  tiskniEvidenciDAZ = false;
  tiskniEvidenciObce = false;
  levaPrava = ReadPageSide(ini, true);
  // Reached when Jednostr_jako_leve is present without a yes and the other four are not ANO
  // either; the record then takes 4, the index of Jednostr_jako_prave, so levaPrava always holds 0
  // to 4 after Read.
  if (levaPrava == kNoPageSide) levaPrava = 4;
  Jazyk = static_cast<uint8_t>(StrToJazyk(ini.ReadString(kHospKnihaSection, "Jazyk", "CESKY")));
}

// The unit owns the record and reads PHS.ini just once, at the first call; later calls return the
// same object, so a change made to the file afterwards does not show in it.
TObsahPhsIni* TLesniCelek::GetBookPrintOptions() {
  if (!bookPrintOptions_) {
    bookPrintOptions_ = std::make_unique<TObsahPhsIni>();
    bookPrintOptions_->Read(rtl::IncludeTrailingPathDelimiter(GetPHSNazev()) + "PHS.ini");
  }
  return bookPrintOptions_.get();
}

/*
 * Loads and saves the book's print options in an INI file, pairing the shared key table with the
 * members of TBookOptions through kBindings. Both directions walk the same table, so they agree on
 * keys and sections. The page side, spread over several yes/no keys, and the two numbering
 * switches, kept in another section, are handled outside the member bindings. Reading also copies
 * the numbering switches into the shared model switches.
 */
#include "folimark/BookOptions.h"

#include <variant>

#include "db/Session.h"
#include "forest/ModelSwitches.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "unit/BookPrintOptions.h"

namespace {

using TextMember = std::string TBookOptions::*;
using FlagMember = bool TBookOptions::*;
// The member behind each key of the shared key table, in the same order; the
// page-side keys have none (they encode PageSide together).
using Binding = std::variant<std::monostate, TextMember, FlagMember>;

using O = TBookOptions;
// Entry i belongs to kHospKnihaKeys[i], so a key added to one table must be added at the same
// place in the other. A shift between two members of the same type still compiles and would swap
// their values silently. Entries left off the end become monostate, which WriteBookOptions treats
// as page-side keys.
const std::array<Binding, kHospKnihaKeyCount> kBindings = {{
    &O::Cislovat_od_strany, &O::Tisknout_jen_stranu, &O::TloustkaSilneCary, &O::Tisk_Majitele,
    &O::Tisk_Nasobnost, &O::Misto_Dilce_Porost, &O::I_Dilec_I_Porost, &O::Evidence_DAZ, &O::Evidence_Obce,
    std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{},
    &O::Tisk_Druh_maj, &O::Tisk_OLH, &O::Tisk_Plocha_dreviny_k_zalesneni, &O::Zhusteny_Tisk, &O::Tisk_Vymera,
    &O::Tisk_Nasobnost_Zasahu, &O::Tisk_0_v_Imisich, &O::Organizacni_ur_Dle_VLS,
    &O::Tisk_VEvidenciDAZ_DilecPorost, &O::DveMezery, &O::Tisk_Obmyti_Obnovni_Dobu,
    &O::Tisk_Kvality_Dreviny_Misto_Sousi, &O::Tisk_Useku, &O::mistoUsekuRevir, &O::Tisk_Ter_Typu,
    &O::BilePodFontem, &O::barvaPozDleKategorie, &O::odsazeniRadkuOdHornihoOkraje, &O::netiskODDPl,
    &O::StareOznDoPozn, &O::tisknoutLV, &O::textMajitele, &O::ProbirkuPoHA, &O::GenPuvod, &O::tisknoutPOT_VLAST,
    &O::InterniPoznamka, &O::CilovyHospSoub, &O::EvidOploc, &O::misto_Rev_polesi, &O::mistoZalesneniObnovaLesa,
    &O::mistoSousiRedPlDreviny, &O::ridceAleEvidenciZhustene, &O::tiskPribVzd,
}};

const char* const kReviryKey = "ReviryOd1VKazdeSprave";
const char* const kUsekyKey = "UsekyOd1VKazdemReviru";

}  // namespace

std::string BookOptionsFileName(const db::TDatabase& managementSet) {
  std::string folder;
  if (managementSet.Params.Count() > 0) {
    const std::string& line = managementSet.Params[0];
    size_t eq = line.find('=');
    if (eq != std::string::npos) folder = line.substr(eq + 1);
  }
  return folder.empty() ? std::string("PHS.ini") : rtl::IncludeTrailingPathDelimiter(folder) + "PHS.ini";
}

void ApplyNumberingSwitches(const TBookOptions& options) {
  ModelSwitches().ReviryOd1VKazdeSprave = options.ReviryOd1VKazdeSprave;
  ModelSwitches().UsekyOd1VKazdemReviru = options.UsekyOd1VKazdemReviru;
}

TBookOptions ReadBookOptions(const std::string& fileName) {
  const rtl::TIniFile ini = rtl::DataFolderIniFile(fileName);
  TBookOptions options;
  for (int i = 0; i < kHospKnihaKeyCount; ++i) {
    const THospKnihaKey& key = kHospKnihaKeys[i];
    const std::string value = ini.ReadString(kHospKnihaSection, key.Key, key.DialogDefault);
    if (auto* text = std::get_if<TextMember>(&kBindings[i])) {
      options.*(*text) = value;
    } else if (auto* flag = std::get_if<FlagMember>(&kBindings[i])) {
      const bool yes = HospKnihaYes(value);
      // The clearing must come before the assignment below, or a yes would wipe its own flag.
      // Should both records keys say yes, the later one in the table wins.
      if (key.Kind == THospKnihaValue::Radio) {
        // A yes checks its button and unchecks the others; a no unchecks only its own.
        if (yes) options.Evidence_DAZ = options.Evidence_Obce = false;
      }
      options.*(*flag) = yes;
    }
  }
  // The loop skipped these keys, since a monostate binding matches neither branch.
  options.PageSide = ReadPageSide(ini, false);
  options.ReviryOd1VKazdeSprave = HospKnihaYes(ini.ReadString(kObecneParametrySection, kReviryKey, "NE"));
  options.UsekyOd1VKazdemReviru = HospKnihaYes(ini.ReadString(kObecneParametrySection, kUsekyKey, "NE"));
  // A side effect of reading: the model's numbering follows the options loaded last.
  ApplyNumberingSwitches(options);
  return options;
}

void WriteBookOptions(const std::string& fileName, const TBookOptions& options) {
  rtl::TIniFile ini = rtl::DataFolderIniFile(fileName);
  auto flagText = [](bool yes) { return yes ? "TRUE" : "FALSE"; };
  for (int i = 0; i < kHospKnihaKeyCount; ++i) {
    const THospKnihaKey& key = kHospKnihaKeys[i];
    if (auto* text = std::get_if<TextMember>(&kBindings[i])) {
      ini.WriteString(kHospKnihaSection, key.Key, options.*(*text));
    } else if (auto* flag = std::get_if<FlagMember>(&kBindings[i])) {
      ini.WriteString(kHospKnihaSection, key.Key, flagText(options.*(*flag)));
    } else {
      // The page-side keys: all "NE" but the chosen side's (none for 5, 6 and 99).
      const int32_t side = static_cast<int32_t>(i) - HospKnihaKeyIndex(kPageSideKeys[0]);
      ini.WriteString(kHospKnihaSection, key.Key, side == options.PageSide ? "ANO" : "NE");
    }
  }
  ini.WriteString(kObecneParametrySection, kReviryKey, flagText(options.ReviryOd1VKazdeSprave));
  ini.WriteString(kObecneParametrySection, kUsekyKey, flagText(options.UsekyOd1VKazdemReviru));
}

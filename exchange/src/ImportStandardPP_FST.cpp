#include "exchange/ImportStandardPP_FST.h"

#include <unordered_map>

#include "forest/PlanHierarchy.h"
#include "forest/PlantingArea.h"
#include "framework/PropertyAccess.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

const TClassInfo& TImportStandardPP_FST::StaticClass() {
  using T = TImportStandardPP_FST;
  static const TClassInfo info = rtl::ClassBuilder<T>("TImportStandardPP_FST", &TRecursor::StaticClass())
      .field("Oddelovac", &T::Oddelovac)
      .prop("LesniCelek", &T::GetLesniCelek, &T::SetLesniCelek)
      .field("JmenoTextFile", &T::JmenoTextFile)
      .field("PUVOD_DAT_PP", &T::PUVOD_DAT_PP)
      .field("Nastavuj", &T::Nastavuj)
      .field("NevytvaretNoveOddeleni", &T::NevytvaretNoveOddeleni);
  return info;
}

TLHC* TImportStandardPP_FST::GetLesniCelek() {
  TObject* unit = TObject::FromRefNumber(lesniCelek_);
  return unit && unit->Is<TLHC>() ? static_cast<TLHC*>(unit) : dynamic_cast<TLHC*>(unit);
}
void TImportStandardPP_FST::SetLesniCelek(TLHC* lhc) { lesniCelek_ = lhc ? lhc->RefNumber() : 0; }

namespace {

// ---------------------------------------------------------------- conversions

enum class Prevod { JakPrecteno, Text, Cele, Cislice, CisliceNeboNula, Realne, BezMezer, BezMezerNeboNula };

// Blanks removed, an empty value taken as "0", then a whole number; a value
// that is none raises EConvertError.
int32_t Cele(const std::string& value) {
  std::string t = RemoveSpaces(value);
  return rtl::StrToInt(t.empty() ? "0" : t);
}

// Only the digits kept, none taken as "0"; a number too large raises EConvertError.
int32_t Cislice(const std::string& value) {
  std::string t = DigitsOnly(value);
  return rtl::StrToInt(t.empty() ? "0" : t);
}

void NastavText(TElement* e, const char* prop, const std::string& text) {
  if (e) e->SetPropValue(prop, text);
}

void NastavCele(TElement* e, const char* prop, int32_t value) {
  if (e) e->SetPropValue(prop, std::to_string(value));
}

void NastavRealne(TElement* e, const char* prop, double value) {
  if (!e) return;
  if (const TPropInfo* p = FindPropInfo(e, prop); p && p->Writable()) p->Set(*e, rtl::PropValue(value));
}

void NastavHodnotu(TElement* e, const char* prop, Prevod prevod, const std::string& value) {
  switch (prevod) {
    case Prevod::JakPrecteno: NastavText(e, prop, value); break;
    case Prevod::Text: NastavText(e, prop, Cp852ToWin1250(value)); break;
    case Prevod::Cele: NastavCele(e, prop, Cele(value)); break;
    case Prevod::Cislice: NastavCele(e, prop, Cislice(value)); break;
    case Prevod::CisliceNeboNula: NastavCele(e, prop, DigitsToInt(value)); break;
    case Prevod::Realne: NastavRealne(e, prop, StrToFloatNoSpaces(value)); break;
    case Prevod::BezMezer: NastavText(e, prop, RemoveSpaces(value)); break;
    case Prevod::BezMezerNeboNula: {
      std::string t = RemoveSpaces(value);
      NastavText(e, prop, t.empty() ? "0" : t);
      break;
    }
  }
}

// ---------------------------------------------------------------- rules

// The element a load-pass rule writes into.
enum class Uroven {
  Porost,         // the record's stand
  Skupina,        // its current stand group
  Etaz,           // its current storey
  Drevina,        // the storey's current species row; none: the column is passed over
  JinyPozemek,    // the stand's current other land
  Bezlesi,        // the stand's current unstocked land
  PlochaSouboru,  // the stand group, other land or unstocked land, by the file
};

struct Pravidlo {
  Uroven uroven;
  Prevod prevod;
  const char* property;  // nullptr: the column's own name
};

// The unit header columns of the setup pass.
const std::unordered_map<std::string, Prevod>& PravidlaHlavicky() {
  static const std::unordered_map<std::string, Prevod> rules = {
      {"LHC_NAZ", Prevod::Text},           {"LHP_OD", Prevod::JakPrecteno},
      {"LHP_DO", Prevod::JakPrecteno},     {"LHP_Z_OD", Prevod::JakPrecteno},
      {"LHP_Z_DO", Prevod::JakPrecteno},   {"LHP_LIC", Prevod::JakPrecteno},
      {"LHP_Z_LIC", Prevod::JakPrecteno},
      // The planners' names are written in code page 852 like every text.
      {"LHP_Z_TAX", Prevod::Text},         {"LHP_TAX", Prevod::Text},
      {"ETAT_TV", Prevod::CisliceNeboNula}, {"ETAT_TO", Prevod::CisliceNeboNula},
      {"ETAT_TVYB", Prevod::CisliceNeboNula},
      {"TEZ_PROC", Prevod::Cele},          {"NOR_PAS", Prevod::Cele},
      {"LHC_PN_PRO", Prevod::Cele},        {"LHC_IND", Prevod::Cele},
      {"LHC_MAX", Prevod::Cele},           {"MVYCH_DO40", Prevod::Realne},
  };
  return rules;
}

// The plain columns of the load pass; the columns with rules of their own are
// handled in Nacti.
const std::unordered_map<std::string, Pravidlo>& PravidlaNacteni() {
  using U = Uroven;
  using P = Prevod;
  static const std::unordered_map<std::string, Pravidlo> rules = {
      // stand
      {"SDR_POR", {U::Porost, P::JakPrecteno, nullptr}},
      {"PAS_OHR", {U::Porost, P::JakPrecteno, nullptr}},
      {"OLH", {U::Porost, P::JakPrecteno, "OLH_98n"}},
      {"LES_OBL", {U::Porost, P::JakPrecteno, nullptr}},
      {"ZVL_STATUT", {U::Porost, P::JakPrecteno, nullptr}},
      {"KAT_SPEC", {U::Porost, P::Cele, nullptr}},
      // stand group
      {"PSK_P0", {U::Skupina, P::Realne, nullptr}},
      {"PSK_V", {U::Skupina, P::Realne, nullptr}},
      {"PSK_P", {U::Skupina, P::Realne, nullptr}},
      {"SLT", {U::Skupina, P::JakPrecteno, nullptr}},
      {"TER_TYP", {U::Skupina, P::JakPrecteno, nullptr}},
      {"LT", {U::Skupina, P::JakPrecteno, nullptr}},
      {"DAN", {U::Skupina, P::JakPrecteno, nullptr}},
      {"PRIB_VZD", {U::Skupina, P::Cele, nullptr}},
      {"HOSP_ZP", {U::Skupina, P::Cele, nullptr}},
      {"PSK_TEXT", {U::Skupina, P::Text, nullptr}},
      // stand group, other land or unstocked land by the file
      {"KVAL_P", {U::PlochaSouboru, P::Cislice, nullptr}},
      {"KAT_PAR_KOD", {U::PlochaSouboru, P::Cele, nullptr}},
      {"KU_KOD", {U::PlochaSouboru, P::Cele, nullptr}},
      {"LES_URAD", {U::PlochaSouboru, P::Cele, nullptr}},
      // other land
      {"JP_PUPFL", {U::JinyPozemek, P::JakPrecteno, nullptr}},
      {"JP_P0", {U::JinyPozemek, P::Realne, nullptr}},
      {"JP_P", {U::JinyPozemek, P::Realne, nullptr}},
      {"JP_V", {U::JinyPozemek, P::Realne, nullptr}},
      {"JP_VYUZ", {U::JinyPozemek, P::Text, nullptr}},
      {"JP_DRUH", {U::JinyPozemek, P::Text, nullptr}},
      // unstocked land
      {"BZL_P0", {U::Bezlesi, P::Realne, nullptr}},
      {"BZL_P", {U::Bezlesi, P::Realne, nullptr}},
      {"BZL_V", {U::Bezlesi, P::Realne, nullptr}},
      {"BZL_VYUZ", {U::Bezlesi, P::Text, nullptr}},
      {"BZL_DRUH", {U::Bezlesi, P::Text, nullptr}},
      // storey
      {"ETAZ_PS", {U::Etaz, P::Realne, nullptr}},
      {"ETAZ_PP", {U::Etaz, P::Realne, nullptr}},
      {"PRO_P", {U::Etaz, P::Realne, nullptr}},
      {"TV_P", {U::Etaz, P::Realne, nullptr}},
      {"TO_P", {U::Etaz, P::Realne, nullptr}},
      {"TVYB_P", {U::Etaz, P::Realne, nullptr}},
      {"HS", {U::Etaz, P::Cele, nullptr}},
      {"OBMYTI", {U::Etaz, P::Cele, nullptr}},
      {"OBN_DOBA", {U::Etaz, P::Cele, nullptr}},
      {"POC_OBNOVY", {U::Etaz, P::Cele, nullptr}},
      {"VEK", {U::Etaz, P::Cele, nullptr}},
      {"ZAKM", {U::Etaz, P::Cele, nullptr}},
      {"M_Z_ZASOBY", {U::Etaz, P::Cele, nullptr}},
      {"M_TEZ_PROC", {U::Etaz, P::Cele, nullptr}},
      {"PRO_POC", {U::Etaz, P::Cislice, nullptr}},
      {"TV_POC", {U::Etaz, P::Cislice, nullptr}},
      {"ODVOZ_TEZ", {U::Etaz, P::JakPrecteno, nullptr}},
      {"HOSP_TV", {U::Etaz, P::JakPrecteno, nullptr}},
      {"PRO_NAL", {U::Etaz, P::JakPrecteno, nullptr}},
      {"TV_NAL", {U::Etaz, P::JakPrecteno, nullptr}},
      {"TO_NAL", {U::Etaz, P::JakPrecteno, nullptr}},
      {"TO_DUVOD", {U::Etaz, P::JakPrecteno, nullptr}},
      {"TO_ZPUSOB", {U::Etaz, P::JakPrecteno, nullptr}},
      {"TVYB_NAL", {U::Etaz, P::JakPrecteno, nullptr}},
      {"MZD", {U::Etaz, P::BezMezer, "MZDs"}},  // empty: no share given
      // species row
      {"DR_PUVOD", {U::Drevina, P::JakPrecteno, nullptr}},
      {"GEN_KLAS", {U::Drevina, P::JakPrecteno, nullptr}},
      {"VYB_STR", {U::Drevina, P::JakPrecteno, nullptr}},
      {"DR_KVAL", {U::Drevina, P::JakPrecteno, nullptr}},
      {"IMISE", {U::Drevina, P::JakPrecteno, nullptr}},
      {"ZAST", {U::Drevina, P::Cislice, nullptr}},
      {"VYSKA", {U::Drevina, P::Cislice, nullptr}},
      {"TLOUSTKA", {U::Drevina, P::Cislice, nullptr}},
      {"PROC_SOUS", {U::Drevina, P::Cislice, nullptr}},
      {"DR_TV", {U::Drevina, P::Cislice, nullptr}},
      {"DR_TO", {U::Drevina, P::Cislice, nullptr}},
      {"BON_A", {U::Drevina, P::Cele, nullptr}},
      {"DR_ZAS_HA", {U::Drevina, P::Cele, nullptr}},
      {"DR_ZAS_CEL", {U::Drevina, P::Cele, nullptr}},
      {"DR_ZAS_TAB", {U::Drevina, P::Cele, "ZAS_TAB_HA"}},
      {"BON_R", {U::Drevina, P::Cele, nullptr}},
      {"DR_TVYB", {U::Drevina, P::Cele, nullptr}},
  };
  return rules;
}

// The storey's current species row, without creating one.
TDrevina* AktualniDrevina(TLHC* lhc) { return lhc->GetAktualniEtazVzdy()->GetDrevinaMN()->GetDrevina(); }

// Splits a repeated value at the separator (no piece after a trailing one).
std::vector<std::string> Kusy(const std::string& value, const std::string& sep) {
  std::vector<std::string> pieces;
  if (sep.empty()) {
    if (!value.empty()) pieces.push_back(value);
    return pieces;
  }
  size_t start = 0;
  for (;;) {
    size_t p = value.find(sep, start);
    if (p == std::string::npos) {
      if (start < value.size()) pieces.push_back(value.substr(start));
      return pieces;
    }
    pieces.push_back(value.substr(start, p - start));
    start = p + sep.size();
  }
}

}  // namespace

void TImportStandardPP_FST::ProcessElement(TElement* element) {
  auto* item = element && element->Is<TTypeElement>() ? static_cast<TTypeElement*>(element) : dynamic_cast<TTypeElement*>(element);
  TLHC* lhc = GetLesniCelek();
  if (!item || !lhc) return;
  const std::string column = rtl::AnsiUpperCase(item->GetName());
  const std::string value = item->GetAsString();
  if (Nastavuj)
    Nastav(lhc, column, value);
  else
    Nacti(lhc, column, value);
}

// ---------------------------------------------------------------- setup pass

void TImportStandardPP_FST::Nastav(TLHC* lhc, const std::string& column, const std::string& value) {
  if (column == "LHC_KOD") {
    lhc->LHC_KOD = DigitsToInt(value);
    lhc->PUVOD_DAT = PUVOD_DAT_PP;
  } else if (auto it = PravidlaHlavicky().find(column); it != PravidlaHlavicky().end()) {
    NastavHodnotu(lhc, column.c_str(), it->second, value);
  } else if (column == "ODD") {
    const int32_t odd = Cele(value);
    TOddeleniMN* oddeleni = lhc->GetOddeleniMN();
    if (!NevytvaretNoveOddeleni) {
      const std::string n = std::to_string(odd);
      if (oddeleni->GetJmenoAktualnihoPrvku() != n) {
        // The set keeps one division: adding this one frees the previous
        // division, which the caller has stored.
        oddeleni->SetNovyPrvek(n);
        if (!oddeleni->GetAktualniPrvek()) oddeleni->SetJmenoAktualnihoPrvku(n);
      }
    }
    NastavCele(lhc->GetAktualniOddeleniVzdy(), "ODD", odd);
  } else if (column == "DIL") {
    TDilecMN* dilce = lhc->GetAktualniOddeleniVzdy()->GetDilecMN();
    dilce->SetNovyNeboAktualniPrvek(value);
    NastavText(dilce->GetAktualniPrvek(), "DIL", value);
  } else if (column == "POR") {
    TPorostMN* porosty = lhc->AktualniDilecVzdy()->GetPorostMN();
    porosty->SetNovyNeboAktualniPrvek(value);
    NastavText(porosty->GetAktualniPrvek(), "POR", value);
  } else if (column == "PSK") {
    const std::string psk = NormalizePsk(value);
    TPorostniSkupinaMN* skupiny = lhc->GetAktualniPorostVzdy()->GetPorostniSkupinaMN();
    skupiny->SetNovyNeboAktualniPrvek(psk);
    NastavText(skupiny->GetAktualniPrvek(), "PSK", psk);
  } else if (column == "ETAZ") {
    TEtazMN* etaze = lhc->GetAktualniPorostniSkupinaVzdy()->GetEtazMN();
    etaze->SetNovyNeboAktualniPrvek(value);
    NastavText(etaze->GetAktualniPrvek(), "ETAZ", value);
  } else if (column == "DR_ZKR") {
    TDrevinaMN* dreviny = lhc->GetAktualniEtazVzdy()->GetDrevinaMN();
    if (value.empty()) {
      // A storey without species: the record's species columns are passed over.
      dreviny->SetAktualniPrvek(nullptr);
    } else {
      dreviny->SetNovyPrvekVzdy(value);
      NastavText(dreviny->GetAktualniPrvek(), "DR_ZKR", value);
    }
  } else if (column == "BZL") {
    const int32_t bzl = Cele(value);
    TBezlesiMN* bezlesi = lhc->GetAktualniPorostVzdy()->GetBezlesiMN();
    bezlesi->SetNovyPrvekVzdy(value);
    NastavCele(bezlesi->GetAktualniPrvek(), "BZL", bzl);
  } else if (column == "JP") {
    const int32_t jp = Cele(value);
    TPorost* porost = lhc->GetAktualniPorostVzdy();
    if (porost->POR.empty()) NastavText(porost, "POR", "-");
    if (auto* dilec = dynamic_cast<TDilec*>(porost->FindNearestOwnerOfClass(TDilec::StaticClass())); dilec && dilec->DIL.empty())
      NastavText(dilec, "DIL", "-");
    TJinyPozemekMN* jine = porost->GetJinyPozemekMN();
    jine->SetNovyPrvekVzdy(value);
    NastavCele(jine->GetAktualniPrvek(), "JP", jp);
  }
}

// ---------------------------------------------------------------- load pass

void TImportStandardPP_FST::Nacti(TLHC* lhc, const std::string& column, const std::string& value) {
  if (auto it = PravidlaNacteni().find(column); it != PravidlaNacteni().end()) {
    const Pravidlo& rule = it->second;
    TElement* target = nullptr;
    switch (rule.uroven) {
      case Uroven::Porost: target = lhc->GetAktualniPorostVzdy(); break;
      case Uroven::Skupina: target = lhc->GetAktualniPorostniSkupinaVzdy(); break;
      case Uroven::Etaz: target = lhc->GetAktualniEtazVzdy(); break;
      case Uroven::Drevina: target = AktualniDrevina(lhc); break;
      case Uroven::JinyPozemek: target = lhc->GetAktualniJinyPozemekVzdy(); break;
      case Uroven::Bezlesi: target = lhc->GetAktualniBezlesiVzdy(); break;
      case Uroven::PlochaSouboru:
        if (JmenoTextFile == "PP.FST" || JmenoTextFile == "PSK.FST")
          target = lhc->GetAktualniPorostniSkupinaVzdy();
        else if (JmenoTextFile == "JP.FST")
          target = lhc->GetAktualniJinyPozemekVzdy();
        else if (JmenoTextFile == "BZL.FST")
          target = lhc->GetAktualniBezlesiVzdy();
        break;
    }
    if (target) NastavHodnotu(target, rule.property ? rule.property : column.c_str(), rule.prevod, value);
    return;
  }

  if (column == "MAJ_KOD" || column == "MAJ_DRUH") {
    // Other land takes its owner from the file only in an exchange directory
    // of its own data source.
    const bool soubor = JmenoTextFile == "PP.FST" || JmenoTextFile == "PSK.FST" || JmenoTextFile == "BZL.FST" ||
                        (JmenoTextFile == "JP.FST" && lhc->GetDataSourceKind() == 3);
    if (!soubor) return;
    TPorost* porost = lhc->GetAktualniPorostVzdy();
    if (column == "MAJ_KOD")
      NastavHodnotu(porost, "MAJ_KOD", Prevod::BezMezerNeboNula, value);
    else
      NastavHodnotu(porost, "MAJ_DRUH", Prevod::Cele, value);
  } else if (column == "KATEGORIE" || column == "ORG_UROVEN") {
    TPorost* porost = lhc->GetAktualniPorostVzdy();
    TLesniMnozina* set = column == "KATEGORIE" ? static_cast<TLesniMnozina*>(porost->GetKategorie1MN())
                                               : static_cast<TLesniMnozina*>(porost->GetOrg_UrovenMN());
    set->SetNamesFromList(value, Oddelovac);
    set->SetPropertyFromList(column, value, Oddelovac);
  } else if (column == "POR_TEXT") {
    TStringList* text = lhc->GetAktualniPorostVzdy()->GetPOR_TEXT();
    if (text && text->Count() == 0) text->Add(Cp852ToWin1250(value));
  } else if (column == "ETAZ_TEXT") {
    TPorostniSkupina* skupina = lhc->GetAktualniPorostniSkupinaVzdy();
    NastavText(skupina, "PSK_TEXT", skupina->GetPropValue("PSK_TEXT") + " ETÁŽ: " + Cp852ToWin1250(value));
  } else if (column == "DRUH_POZ") {
    if (JmenoTextFile == "JP.FST") NastavText(lhc->GetAktualniJinyPozemekVzdy(), "DRUH_POZ", value);
  } else if (column == "ZAL_DR" || column == "ZAL_DRUH" || column == "ZAL_P" || column == "ZAL_DR_P") {
    Zalesneni(lhc, column, value);
  } else if (column == "POSKOZ_D" || column == "POSKOZ_R") {
    Poskozeni(lhc, column, value);
  }
}

void TImportStandardPP_FST::Zalesneni(TLHC* lhc, const std::string& column, const std::string& value) {
  TEtaz* etaz = lhc->GetAktualniEtazVzdy();
  TZalesneniMN* rows = etaz->GetZalesneniMN();
  if (column == "ZAL_DR") {
    if (value.empty()) return;
    rows->SetNamesFromList(value, Oddelovac);
    rows->SetPropertyFromList("ZAL_DR", value, Oddelovac);
    if (rows->GetPocetPrvku() > 0) {
      std::string druh = rtl::Trim(rows->At(0)->ZAL_DRUH);
      rows->SetPropertyOfAll("ZAL_DRUH", druh.empty() ? etaz->GetPropValue("ZAL_DRUH") : druh);
    }
  } else if (column == "ZAL_DRUH") {
    if (value.empty()) return;
    if (rows->GetPocetPrvku() == 0)
      NastavText(etaz, "ZAL_DRUH", value);
    else
      rows->SetPropertyFromList("ZAL_DRUH", value, Oddelovac);
  } else if (column == "ZAL_P") {
    if (StrToFloatNoSpaces(value) > 0.001) rows->SetPropertyFromList("ZAL_P", value, Oddelovac);
    const bool jednaHodnota = Oddelovac.empty() || value.find(Oddelovac) == std::string::npos;
    if (jednaHodnota && !value.empty() && rows->GetPocetPrvku() > 1)
      SetPlochaZalesneni(rows, StrToFloatNoSpaces(value));
  } else {  // ZAL_DR_P
    std::string v = RemoveSpaces(value);
    if (v.empty()) v = "0";
    if (v == "0") return;
    rows->SetPropertyFromList("ZAL_DR_P", v, Oddelovac);
    // The area spread again by the new shares.
    SetPlochaZalesneni(rows, GetPlochaZalesneni(rows));
  }
}

void TImportStandardPP_FST::Poskozeni(TLHC* lhc, const std::string& column, const std::string& value) {
  TDrevina* drevina = AktualniDrevina(lhc);
  if (!drevina || value.empty()) return;
  TPoskozeniMN* rows = drevina->GetPoskozeniMN();
  if (column == "POSKOZ_D") {
    rows->SetNamesFromList(value, Oddelovac);
    rows->SetPropertyFromList("POSKOZ_D", value, Oddelovac);
    return;
  }
  // A degree the damage row does not take as a whole number is refused.
  bool platny = true;
  for (const std::string& piece : Kusy(value, Oddelovac)) {
    int32_t v = 0;
    if (!rtl::TryStrToInt(rtl::Trim(piece), v)) platny = false;
  }
  try {
    if (platny) rows->SetPropertyFromList("POSKOZ_R10", value, Oddelovac);
  } catch (const std::exception&) {
    platny = false;
  }
  if (!platny) rtl::ShowMessage("Chyba při načítání POSKOZ_R10.=\"" + value + "\"");
}

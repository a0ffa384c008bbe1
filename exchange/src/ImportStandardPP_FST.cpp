#include "exchange/ImportStandardPP_FST.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <typeinfo>

#include <unordered_map>

#include "codelists/SpeciesGroups.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlantingArea.h"
#include "framework/PropertyAccess.h"
#include "framework/RefusedRows.h"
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

// A value of one to nine digits and nothing else: its number, as the whole
// number readings below give it.
[[gnu::always_inline]] inline bool JenCislice(const std::string& value, int32_t& number) {
  const size_t n = value.size();
  if (n == 0 || n > 9) return false;
  int32_t r = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = value[i];
    if (c < '0' || c > '9') return false;
    r = r * 10 + (c - '0');
  }
  number = r;
  return true;
}

// Blanks removed, an empty value taken as "0", then a whole number; a value
// that is none raises EConvertError.
int32_t Cele(const std::string& value) {
  if (value.empty()) return 0;
  if (int32_t number = 0; JenCislice(value, number)) return number;
  if (value.find(' ') == std::string::npos) return rtl::StrToInt(value);
  std::string t = RemoveSpaces(value);
  return rtl::StrToInt(t.empty() ? "0" : t);
}

// Only the digits kept, none taken as "0"; a number too large raises EConvertError.
int32_t Cislice(const std::string& value) {
  if (int32_t number = 0; JenCislice(value, number)) return number;
  std::string t = DigitsOnly(value);
  return rtl::StrToInt(t.empty() ? "0" : t);
}

// A property looked up once per class: the class (told by the object's
// type, which gives one class) and the name it was found for, the answer,
// and whether the class is a forest element's.
struct TVlastnost {
  const std::type_info* typ = nullptr;
  const char* name = nullptr;
  const TPropInfo* prop = nullptr;
  bool lesni = false;
};

[[gnu::always_inline]] inline const TPropInfo* NajdiVlastnost(TElement* e, const char* prop, TVlastnost* v) {
  if (!v) return FindPropInfo(e, prop);
  const std::type_info* typ = &typeid(*e);
  if (v->typ != typ || v->name != prop) {
    const TClassInfo* cls = &e->ClassType();
    *v = {typ, prop, cls->FindProp(prop), cls->InheritsFrom(TObecnyLesniPrvek::StaticClass())};
  }
  return v->prop;
}

void NastavText(TElement* e, const char* prop, const std::string& text, TVlastnost* v = nullptr) {
  if (!e) return;
  // A forest element takes a property text as SetPropValue gives it (none of
  // them has a SetPropValue of its own), the property found once per class.
  if (v) {
    const TPropInfo* p = NajdiVlastnost(e, prop, v);
    if (v->lesni) {
      if (p) SetPropFromString(e, p, text);
      return;
    }
  }
  e->SetPropValue(prop, text);
}

void NastavCele(TElement* e, const char* prop, int32_t value, TVlastnost* v = nullptr) {
  if (e && v) {
    const TPropInfo* p = NajdiVlastnost(e, prop, v);
    if (v->lesni) {
      if (p) SetPropFromInteger(e, p, value);
      return;
    }
  }
  NastavText(e, prop, std::to_string(value), v);
}

void NastavRealne(TElement* e, const char* prop, double value, TVlastnost* v = nullptr) {
  if (!e) return;
  if (const TPropInfo* p = NajdiVlastnost(e, prop, v); p && p->Writable()) p->Set(*e, rtl::PropValue(value));
}

void NastavHodnotu(TElement* e, const char* prop, Prevod prevod, const std::string& value, TVlastnost* v = nullptr) {
  switch (prevod) {
    case Prevod::JakPrecteno: NastavText(e, prop, value, v); break;
    case Prevod::Text: NastavText(e, prop, Cp852ToWin1250(value), v); break;
    case Prevod::Cele: NastavCele(e, prop, Cele(value), v); break;
    case Prevod::Cislice: NastavCele(e, prop, Cislice(value), v); break;
    case Prevod::CisliceNeboNula: {
      int32_t number = 0;
      NastavCele(e, prop, JenCislice(value, number) ? number : DigitsToInt(value), v);
      break;
    }
    case Prevod::Realne: NastavRealne(e, prop, StrToFloatNoSpaces(value), v); break;
    case Prevod::BezMezer: NastavText(e, prop, RemoveSpaces(value), v); break;
    case Prevod::BezMezerNeboNula: {
      std::string t = RemoveSpaces(value);
      NastavText(e, prop, t.empty() ? "0" : t, v);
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
  Ostatni,        // the stand's current other area
  PlochaSouboru,  // the stand group, other land, unstocked land or other area, by the file
};

struct Pravidlo {
  Uroven uroven;
  Prevod prevod;
  const char* property;  // nullptr: the column's own name
  bool objem = false;    // a stock or volume, written under bark where the file's values are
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
      {"ETAT", Prevod::CisliceNeboNula},   {"ETAT_TVYB", Prevod::CisliceNeboNula},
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
      // other area
      {"OST_P0", {U::Ostatni, P::Realne, nullptr}},
      {"OST_P", {U::Ostatni, P::Realne, nullptr}},
      {"OST_V", {U::Ostatni, P::Realne, nullptr}},
      {"OST_VYUZ", {U::Ostatni, P::Text, nullptr}},
      // storey
      {"ETAZ_PS", {U::Etaz, P::Realne, nullptr}},
      {"PODIL_ET", {U::Etaz, P::Cele, nullptr}},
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
      {"DR_TV", {U::Drevina, P::Cislice, nullptr, true}},
      {"DR_TO", {U::Drevina, P::Cislice, nullptr, true}},
      {"BON_A", {U::Drevina, P::Cele, nullptr}},
      {"DR_ZAS_HA", {U::Drevina, P::Cele, nullptr, true}},
      {"DR_ZAS_CEL", {U::Drevina, P::Cele, nullptr, true}},
      {"DR_ZAS_TAB", {U::Drevina, P::Cele, "ZAS_TAB_HA", true}},
      {"BON_R", {U::Drevina, P::Cele, nullptr}},
      {"DR_TVYB", {U::Drevina, P::Cele, nullptr}},
  };
  return rules;
}

// The set's current element, made when there is none, as the plan tree's
// "always" lookups give it.
template <class E>
E* AktualniVzdy(TLesniMnozina* set) {
  if (!set) return nullptr;
  TElement* current = set->GetAktualniPrvekVzdy();
  if (current && current->Is<E>()) return static_cast<E*>(current);
  return dynamic_cast<E*>(current);
}

template <class E>
E* Jako(TElement* e) {
  if (e && e->Is<E>()) return static_cast<E*>(e);
  return dynamic_cast<E*>(e);
}

// Whether an item's name is still the one its plan was made for. A column
// name is short: one of up to 16 characters is compared as two overlapping
// eight- or four-byte words.
[[gnu::always_inline]] inline bool StejneJmeno(const std::string& name, const std::string& planned) {
  const size_t n = name.size();
  if (planned.size() != n) return false;
  const char* a = name.data();
  const char* b = planned.data();
  const auto slovo8 = [](const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  const auto slovo4 = [](const char* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  if (n >= 8 && n <= 16) return slovo8(a) == slovo8(b) && slovo8(a + n - 8) == slovo8(b + n - 8);
  if (n >= 4 && n < 8) return slovo4(a) == slovo4(b) && slovo4(a + n - 4) == slovo4(b + n - 4);
  if (n < 4) {
    for (size_t k = 0; k < n; ++k)
      if (a[k] != b[k]) return false;
    return true;
  }
  return std::memcmp(a, b, n) == 0;
}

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

// What the two passes do with a column, told once per column name.
struct TImportStandardPP_FST::TSloupec {
  enum class Nastaveni { Nic, LHC_KOD, Hlavicka, ODD, DIL, POR, PSK, ETAZ, DR_ZKR, BZL, JP, OST };
  enum class Nacteni { Nic, Pravidlo, Majitel, Mnozina, POR_TEXT, ETAZ_TEXT, DRUH_POZ, Zalesneni, Poskozeni };

  std::string column;  // the name in upper case
  Nastaveni nastaveni = Nastaveni::Nic;
  Prevod prevodHlavicky = Prevod::JakPrecteno;
  Nacteni nacteni = Nacteni::Nic;
  const Pravidlo* pravidlo = nullptr;
  TVlastnost vlastnost;  // the property the column writes, by the target's class
};

TImportStandardPP_FST::TSloupec& TImportStandardPP_FST::Sloupec(const std::string& name) {
  if (auto it = sloupce_.find(name); it != sloupce_.end()) return *it->second;
  using N = TSloupec::Nastaveni;
  using L = TSloupec::Nacteni;
  auto plan = std::make_unique<TSloupec>();
  const std::string& c = plan->column = rtl::AnsiUpperCase(name);
  static const std::unordered_map<std::string, N> nastaveni = {
      {"LHC_KOD", N::LHC_KOD}, {"ODD", N::ODD},       {"DIL", N::DIL}, {"POR", N::POR}, {"PSK", N::PSK},
      {"ETAZ", N::ETAZ},       {"DR_ZKR", N::DR_ZKR}, {"BZL", N::BZL}, {"JP", N::JP}, {"OST", N::OST}};
  static const std::unordered_map<std::string, L> nacteni = {
      {"MAJ_KOD", L::Majitel},     {"MAJ_DRUH", L::Majitel},    {"KATEGORIE", L::Mnozina},  {"ORG_UROVEN", L::Mnozina},
      {"POR_TEXT", L::POR_TEXT},   {"ETAZ_TEXT", L::ETAZ_TEXT}, {"DRUH_POZ", L::DRUH_POZ},  {"ZAL_DR", L::Zalesneni},
      {"ZAL_DRUH", L::Zalesneni},  {"ZAL_P", L::Zalesneni},     {"ZAL_DR_P", L::Zalesneni}, {"POSKOZ_D", L::Poskozeni},
      {"POSKOZ_R", L::Poskozeni}};
  if (auto it = nastaveni.find(c); it != nastaveni.end()) {
    plan->nastaveni = it->second;
  } else if (auto h = PravidlaHlavicky().find(c); h != PravidlaHlavicky().end()) {
    plan->nastaveni = N::Hlavicka;
    plan->prevodHlavicky = h->second;
  }
  if (auto it = PravidlaNacteni().find(c); it != PravidlaNacteni().end()) {
    plan->nacteni = L::Pravidlo;
    plan->pravidlo = &it->second;
  } else if (auto n = nacteni.find(c); n != nacteni.end()) {
    plan->nacteni = n->second;
  }
  if (plan->nastaveni == N::Nic && plan->nacteni == L::Nic && !c.empty()) NenactenaSloupce.push_back(c);
  return *sloupce_.emplace(name, std::move(plan)).first->second;
}

bool TImportStandardPP_FST::NeseSloupec(const std::string& column) const {
  for (const auto& [name, sloupec] : sloupce_)
    if (sloupec->column == column) return true;
  return false;
}

// The load pass's elements, each looked up on its first use in the pass.
struct TImportStandardPP_FST::TCile {
  TLHC* lhc = nullptr;
  TPorost* porost = nullptr;
  TPorostniSkupina* skupina = nullptr;
  TEtaz* etaz = nullptr;
  TDrevina* drevina = nullptr;
  TJinyPozemek* jinyPozemek = nullptr;
  TBezlesi* bezlesi = nullptr;
  TOstatni* ostatni = nullptr;
  bool porostZnam = false, skupinaZnam = false, etazZnam = false, drevinaZnam = false, jinyPozemekZnam = false,
       bezlesiZnam = false, ostatniZnam = false;

  template <class E>
  E* Najdi(E*& cil, bool& znam, E* (TLHC::*najdi)()) {
    if (!znam) {
      cil = (lhc->*najdi)();
      znam = true;
    }
    return cil;
  }
  TPorost* Porost() { return Najdi(porost, porostZnam, &TLHC::GetAktualniPorostVzdy); }
  // A level below the stand is the current element of the level above's set,
  // as the unit's lookups give it, without walking from the unit again.
  TPorostniSkupina* Skupina() {
    if (!skupinaZnam) {
      TPorost* p = Porost();
      skupina = p ? AktualniVzdy<TPorostniSkupina>(p->GetPorostniSkupinaMN()) : nullptr;
      skupinaZnam = true;
    }
    return skupina;
  }
  TEtaz* Etaz() {
    if (!etazZnam) {
      TPorostniSkupina* s = Skupina();
      etaz = s ? AktualniVzdy<TEtaz>(s->GetEtazMN()) : nullptr;
      etazZnam = true;
    }
    return etaz;
  }
  TJinyPozemek* JinyPozemek() { return Najdi(jinyPozemek, jinyPozemekZnam, &TLHC::GetAktualniJinyPozemekVzdy); }
  TBezlesi* Bezlesi() { return Najdi(bezlesi, bezlesiZnam, &TLHC::GetAktualniBezlesiVzdy); }
  TOstatni* Ostatni() { return Najdi(ostatni, ostatniZnam, &TLHC::AktualniOstatniVzdy); }
  // The storey's current species row, without creating one.
  TDrevina* Drevina() {
    if (!drevinaZnam) {
      drevina = Etaz()->GetDrevinaMN()->GetDrevina();
      drevinaZnam = true;
    }
    return drevina;
  }
};

TImportStandardPP_FST::TImportStandardPP_FST() = default;
TImportStandardPP_FST::~TImportStandardPP_FST() = default;

void TImportStandardPP_FST::Execute() {
  cile_.reset();
  pozice_ = {};
  krok_ = 0;
  // The unit is found once per record, not for every value; so is the file.
  lhc_ = GetLesniCelek();
  soubor_ = UrciSoubor();
  objemy_.clear();
  try {
    if (!ProjdiCtecku(GetInput())) TRecursor::Execute();
    if (!Nastavuj && !objemy_.empty() && lhc_) NactiObjemyPodKurou(Cile(lhc_).Drevina());
  } catch (...) {
    cile_.reset();
    lhc_ = nullptr;
    throw;
  }
  cile_.reset();
  lhc_ = nullptr;
}

// A data reader holding its carrier alone, whose items are all plain text
// items: the walk would visit the reader and the carrier (neither is a value
// item) and then every item in order, each met by its plan, most of which do
// nothing in the pass. The pass goes through the columns that act in it, in
// the same order, without the walk.
bool TImportStandardPP_FST::ProjdiCtecku(TElement* input) {
  if (!input || NotInside || typeid(*this) != typeid(TImportStandardPP_FST) ||
      typeid(*input) != typeid(TPrenasecZeStandarduData))
    return false;
  auto* ctecka = static_cast<TPrenasecZeStandarduData*>(input);
  const TElementList& deti = ctecka->Items();
  if (deti.size() != 1 || !deti[0] || typeid(*deti[0]) != typeid(TStringListElement)) return false;
  auto* nosic = static_cast<TStringListElement*>(deti[0]);
  const TElementList& polozky = nosic->Items();
  TPlanCtecky& plan = planCtecky_;
  // The plans hold while the carrier keeps its items and their names; the
  // names are compared in every pass, as something run between the passes
  // of a record may rename an item.
  bool plati = plan.nosic == nosic && std::ranges::equal(plan.polozky, polozky);
  for (size_t i = 0; plati && i < polozky.size(); ++i) {
    const auto* polozka = static_cast<TStringElement*>(polozky[i]);
    plati = polozka->HasStoredName() && StejneJmeno(polozka->StoredName(), plan.jmena[i]);
  }
  if (!plati) {
    plan = {};
    for (TElement* e : polozky) {
      if (!e || typeid(*e) != typeid(TStringElement) || !static_cast<TStringElement*>(e)->HasStoredName()) return false;
    }
    plan.nosic = nosic;
    plan.polozky.assign(polozky.begin(), polozky.end());
    for (size_t i = 0; i < polozky.size(); ++i) {
      const std::string& jmeno = static_cast<TStringElement*>(polozky[i])->StoredName();
      TSloupec& sloupec = Sloupec(jmeno);
      plan.jmena.push_back(jmeno);
      plan.sloupce.push_back(&sloupec);
      if (sloupec.nastaveni != TSloupec::Nastaveni::Nic) plan.nastaveni.push_back(static_cast<int32_t>(i));
      if (sloupec.nacteni != TSloupec::Nacteni::Nic) plan.nacteni.push_back(static_cast<int32_t>(i));
    }
  }
  Level = 1;
  TLHC* lhc = lhc_;
  if (!lhc) return true;
  if (Nastavuj) {
    for (int32_t i : plan.nastaveni)
      Nastav(lhc, *plan.sloupce[i], static_cast<TStringElement*>(polozky[i])->Value());
  } else {
    for (int32_t i : plan.nacteni)
      Nacti(lhc, *plan.sloupce[i], static_cast<TStringElement*>(polozky[i])->Value());
  }
  return true;
}

TImportStandardPP_FST::TCile& TImportStandardPP_FST::Cile(TLHC* lhc) {
  if (!cile_ || cile_->lhc != lhc) {
    cile_ = std::make_unique<TCile>();
    cile_->lhc = lhc;
  }
  return *cile_;
}

// A walk enters entities only (as the plain recursor does); a carrier's
// items, all of one or two classes, are told by their class at once.
bool TImportStandardPP_FST::GoInside(TElement* element) {
  if (!element) return false;
  if (polozkaTyp_ && typeid(*element) == *polozkaTyp_) return false;
  return element->Is<TEntity>();
}

// The plain recursor's walk with this class's hooks: every child is visited
// before its own children, none after. A child of the class known as an
// item's is told once, not once for the visit and again for going inside.
void TImportStandardPP_FST::WalkEntity(TElement* element) {
  if (NotInside || !element) return;
  TEntity* entity =
      element->Is<TEntity>() ? static_cast<TEntity*>(element) : dynamic_cast<TEntity*>(element);
  if (!entity) return;
  ++Level;
  const int count = entity->GetCount();
  for (int i = 0; i < count; ++i) {
    if (i >= entity->GetCount()) break;  // the walk's own hooks may shorten the list
    TElement* child = entity->GetElement(i);
    if (!child) continue;
    if (polozkaTyp_ && typeid(*child) == *polozkaTyp_) {
      ProcessItem(static_cast<TTypeElement*>(child));
      continue;
    }
    ProcessElement(child);
    if (GoInside(child)) WalkEntity(child);
  }
  --Level;
}

void TImportStandardPP_FST::ProcessElement(TElement* element) {
  if (!element) return;
  if (polozkaTyp_ && typeid(*element) == *polozkaTyp_) {
    ProcessItem(static_cast<TTypeElement*>(element));
    return;
  }
  // A class that is no value item is known by its class: the cast answers
  // alike for every object of a class.
  const std::type_info& typ = typeid(*element);
  for (const std::type_info* t : nepolozkyTypy_)
    if (t && *t == typ) return;
  TTypeElement* item =
      element->Is<TTypeElement>() ? static_cast<TTypeElement*>(element) : dynamic_cast<TTypeElement*>(element);
  if (item && item->Is<TTypeElement>() && !item->Is<TEntity>()) polozkaTyp_ = &typ;
  if (!item) {
    nepolozkyTypy_[dalsiNepolozka_++ % nepolozkyTypy_.size()] = &typ;
    return;
  }
  ProcessItem(item);
}

TImportStandardPP_FST::Soubor TImportStandardPP_FST::UrciSoubor() const {
  return JmenoTextFile == "PP.FST"    ? Soubor::PP
         : JmenoTextFile == "PSK.FST" ? Soubor::PSK
         : JmenoTextFile == "BZL.FST" ? Soubor::BZL
         : JmenoTextFile == "JP.FST"  ? Soubor::JP
         : JmenoTextFile == "OST.FST" ? Soubor::OST
                                      : Soubor::Jiny;
}

// The record's stocks and volumes, read under bark, written into its species
// row over bark once the whole record is in (the species code of the row,
// as the export took it, is known then).
void TImportStandardPP_FST::NactiObjemyPodKurou(TDrevina* drevina) {
  if (!drevina) return;
  const std::string druh = drevina->GetDR_ZKR();
  for (const auto& [property, value] : objemy_) NastavCele(drevina, property, FromUnderBark(value, druh));
  objemy_.clear();
}

void TImportStandardPP_FST::ProcessItem(TTypeElement* item) {
  TLHC* lhc = lhc_;
  if (!lhc) {
    // An item given outside Execute: the unit and the file as they are now.
    lhc = GetLesniCelek();
    soubor_ = UrciSoubor();
  }
  if (!lhc) return;
  // A plain text item (the reader's carriers are) gives its name and value
  // without copies; any other item as its class gives them.
  const bool plain = typeid(*item) == typeid(TStringElement) && item->HasStoredName();
  std::string name;
  if (!plain) name = item->GetName();
  const std::string& itemName = plain ? item->StoredName() : name;
  // The reader keeps its value carriers from record to record: a carrier's
  // plan is found by its reference number while its name stays the same;
  // the item met at the same step of the last walk is tried first.
  const int32_t ref = item->RefNumber();
  if (krok_ >= kroky_.size()) kroky_.resize(krok_ + 1);
  Krok& krok = kroky_[krok_++];
  if (krok.ref != ref || !krok.polozka) krok = {ref, &polozky_[ref]};
  Polozka& polozka = *krok.polozka;
  if (!polozka.sloupec || polozka.name != itemName) {
    polozka.sloupec = &Sloupec(itemName);
    polozka.name = itemName;
  }
  TSloupec& sloupec = *polozka.sloupec;
  if (Nastavuj) {
    cile_.reset();  // the setup pass moves the position
    if (sloupec.nastaveni == TSloupec::Nastaveni::Nic) return;
    if (plain) Nastav(lhc, sloupec, static_cast<TStringElement*>(item)->Value());
    else Nastav(lhc, sloupec, item->GetAsString());
  } else if (sloupec.nacteni != TSloupec::Nacteni::Nic) {
    if (plain) Nacti(lhc, sloupec, static_cast<TStringElement*>(item)->Value());
    else Nacti(lhc, sloupec, item->GetAsString());
  }
}

// ---------------------------------------------------------------- setup pass

void TImportStandardPP_FST::Nastav(TLHC* lhc, TSloupec& sloupec, const std::string& value) {
  using N = TSloupec::Nastaveni;
  const N co = sloupec.nastaveni;
  if (co == N::LHC_KOD) {
    lhc->LHC_KOD = DigitsToInt(value);
    lhc->PUVOD_DAT = PUVOD_DAT_PP;
  } else if (co == N::Hlavicka) {
    NastavHodnotu(lhc, sloupec.column.c_str(), sloupec.prevodHlavicky, value, &sloupec.vlastnost);
  } else if (co == N::ODD) {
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
    TOddeleni* oddeleni1 = lhc->GetAktualniOddeleniVzdy();
    pozice_.Pod(oddeleni1);
    NastavCele(oddeleni1, "ODD", odd, &sloupec.vlastnost);
  } else if (co == N::DIL) {
    TDilecMN* dilce = (pozice_.odd ? pozice_.odd : lhc->GetAktualniOddeleniVzdy())->GetDilecMN();
    dilce->SetNovyNeboAktualniPrvek(value);
    TElement* dilec = dilce->GetAktualniPrvek();
    pozice_.Pod(pozice_.odd);
    pozice_.dil = Jako<TDilec>(dilec);
    NastavText(dilec, "DIL", value, &sloupec.vlastnost);
  } else if (co == N::POR) {
    TPorostMN* porosty = (pozice_.dil ? pozice_.dil : lhc->AktualniDilecVzdy())->GetPorostMN();
    porosty->SetNovyNeboAktualniPrvek(value);
    TElement* porost = porosty->GetAktualniPrvek();
    pozice_.Pod(pozice_.odd, pozice_.dil);
    pozice_.por = Jako<TPorost>(porost);
    NastavText(porost, "POR", value, &sloupec.vlastnost);
  } else if (co == N::PSK) {
    const std::string psk = NormalizePsk(value);
    TPorostniSkupinaMN* skupiny = (pozice_.por ? pozice_.por : lhc->GetAktualniPorostVzdy())->GetPorostniSkupinaMN();
    skupiny->SetNovyNeboAktualniPrvek(psk);
    TElement* skupina = skupiny->GetAktualniPrvek();
    pozice_.Pod(pozice_.odd, pozice_.dil, pozice_.por);
    pozice_.psk = Jako<TPorostniSkupina>(skupina);
    NastavText(skupina, "PSK", psk, &sloupec.vlastnost);
  } else if (co == N::ETAZ) {
    TEtazMN* etaze = (pozice_.psk ? pozice_.psk : lhc->GetAktualniPorostniSkupinaVzdy())->GetEtazMN();
    etaze->SetNovyNeboAktualniPrvek(value);
    TElement* etaz = etaze->GetAktualniPrvek();
    pozice_.Pod(pozice_.odd, pozice_.dil, pozice_.por, pozice_.psk);
    pozice_.etaz = Jako<TEtaz>(etaz);
    NastavText(etaz, "ETAZ", value, &sloupec.vlastnost);
  } else if (co == N::DR_ZKR) {
    TDrevinaMN* dreviny = (pozice_.etaz ? pozice_.etaz : lhc->GetAktualniEtazVzdy())->GetDrevinaMN();
    if (value.empty()) {
      // A storey without species: the record's species columns are passed over.
      dreviny->SetAktualniPrvek(nullptr);
    } else {
      dreviny->SetNovyPrvekVzdy(value);
      NastavText(dreviny->GetAktualniPrvek(), "DR_ZKR", value, &sloupec.vlastnost);
    }
  } else if (co == N::BZL) {
    const int32_t bzl = Cele(value);
    TBezlesiMN* bezlesi = lhc->GetAktualniPorostVzdy()->GetBezlesiMN();
    bezlesi->SetNovyPrvekVzdy(value);
    NastavCele(bezlesi->GetAktualniPrvek(), "BZL", bzl, &sloupec.vlastnost);
  } else if (co == N::JP || co == N::OST) {
    const int32_t number = Cele(value);
    TPorost* porost = lhc->GetAktualniPorostVzdy();
    if (porost->POR.empty()) NastavText(porost, "POR", "-");
    if (auto* dilec = dynamic_cast<TDilec*>(porost->FindNearestOwnerOfClass(TDilec::StaticClass())); dilec && dilec->DIL.empty())
      NastavText(dilec, "DIL", "-");
    TLesniMnozina* rows = co == N::JP ? static_cast<TLesniMnozina*>(porost->GetJinyPozemekMN())
                                      : static_cast<TLesniMnozina*>(porost->GetOstatniMN());
    rows->SetNovyPrvekVzdy(value);
    NastavCele(rows->GetAktualniPrvek(), co == N::JP ? "JP" : "OST", number, &sloupec.vlastnost);
  }
}

// ---------------------------------------------------------------- load pass

// A plain column's rule, the most of the columns, kept apart from the
// columns with rules of their own.
void TImportStandardPP_FST::Nacti(TLHC* lhc, TSloupec& sloupec, const std::string& value) {
  if (sloupec.nacteni != TSloupec::Nacteni::Pravidlo) {
    NactiZvlast(lhc, sloupec, value);
    return;
  }
  TCile& cile = Cile(lhc);
  {
    const Pravidlo& rule = *sloupec.pravidlo;
    TElement* target = nullptr;
    switch (rule.uroven) {
      case Uroven::Porost: target = cile.Porost(); break;
      case Uroven::Skupina: target = cile.Skupina(); break;
      case Uroven::Etaz: target = cile.Etaz(); break;
      case Uroven::Drevina: target = cile.Drevina(); break;
      case Uroven::JinyPozemek: target = cile.JinyPozemek(); break;
      case Uroven::Bezlesi: target = cile.Bezlesi(); break;
      case Uroven::Ostatni: target = cile.Ostatni(); break;
      case Uroven::PlochaSouboru:
        if (soubor_ == Soubor::PP || soubor_ == Soubor::PSK)
          target = cile.Skupina();
        else if (soubor_ == Soubor::JP)
          target = cile.JinyPozemek();
        else if (soubor_ == Soubor::BZL)
          target = cile.Bezlesi();
        else if (soubor_ == Soubor::OST)
          target = cile.Ostatni();
        break;
    }
    const char* property = rule.property ? rule.property : sloupec.column.c_str();
    if (rule.objem && ObjemyPodKurou) {
      if (target) objemy_.emplace_back(property, rule.prevod == Prevod::Cislice ? Cislice(value) : Cele(value));
      return;
    }
    if (target) NastavHodnotu(target, property, rule.prevod, value, &sloupec.vlastnost);
  }
}

void TImportStandardPP_FST::NactiZvlast(TLHC* lhc, TSloupec& sloupec, const std::string& value) {
  using L = TSloupec::Nacteni;
  const std::string& column = sloupec.column;
  const L co = sloupec.nacteni;
  TCile& cile = Cile(lhc);
  if (co == L::Majitel) {
    // Other land takes its owner from the file only in an exchange directory
    // of its own data source.
    const bool soubor = soubor_ == Soubor::PP || soubor_ == Soubor::PSK || soubor_ == Soubor::BZL ||
                        soubor_ == Soubor::OST || (soubor_ == Soubor::JP && lhc->GetDataSourceKind() == 3);
    if (!soubor) return;
    TPorost* porost = cile.Porost();
    if (column == "MAJ_KOD")
      NastavHodnotu(porost, "MAJ_KOD", Prevod::BezMezerNeboNula, value, &sloupec.vlastnost);
    else
      NastavHodnotu(porost, "MAJ_DRUH", Prevod::Cele, value, &sloupec.vlastnost);
  } else if (co == L::Mnozina) {
    TPorost* porost = cile.Porost();
    TLesniMnozina* set = column == "KATEGORIE" ? static_cast<TLesniMnozina*>(porost->GetKategorie1MN())
                                               : static_cast<TLesniMnozina*>(porost->GetOrg_UrovenMN());
    set->SetNamesFromList(value, Oddelovac);
    set->SetPropertyFromList(column, value, Oddelovac);
  } else if (co == L::POR_TEXT) {
    TStringList* text = cile.Porost()->GetPOR_TEXT();
    if (text && text->Count() == 0) text->Add(Cp852ToWin1250(value));
  } else if (co == L::ETAZ_TEXT) {
    TPorostniSkupina* skupina = cile.Skupina();
    NastavText(skupina, "PSK_TEXT", skupina->GetPropValue("PSK_TEXT") + " ETÁŽ: " + Cp852ToWin1250(value));
  } else if (co == L::DRUH_POZ) {
    if (soubor_ == Soubor::JP) NastavText(cile.JinyPozemek(), "DRUH_POZ", value);
    else if (soubor_ == Soubor::OST) NastavText(cile.Ostatni(), "DRUH_POZ", value);
  } else if (co == L::Zalesneni) {
    Zalesneni(lhc, column, value);
  } else if (co == L::Poskozeni) {
    Poskozeni(lhc, column, value);
  }
}

void TImportStandardPP_FST::Zalesneni(TLHC* lhc, const std::string& column, const std::string& value) {
  TCile& cile = Cile(lhc);
  TEtaz* etaz = cile.Etaz();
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
  TCile& cile = Cile(lhc);
  TDrevina* drevina = cile.Drevina();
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
  if (!platny) TellRefused("Chyba při načítání POSKOZ_R10.=\"" + value + "\"");
}

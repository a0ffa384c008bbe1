// The value writers of the exchange records. Every value is read through the
// element's published property of the column (so the exchange views of the
// plan classes, such as LES_OBL in the 2000 layout, take part), and encoded
// as its column says.
#include "exchange/ExportValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <map>
#include <utility>

#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

// Turns plan elements into record text: a run of encoded values, each closed by '@', in the order
// of the column tables. A writer such as ExportValuesPSK hands its table to ExportColumns, which
// asks whether each column is selected, reads its property and appends the value encoded by its
// TVal. The selection in force is shared state, set through TExportSelectionScope; columns
// remember their last answer together with the generation number it was given under. Values
// computed from child rows are added by hand between or after the tables. ExportedColumns and
// ExportedText expose the same tables to callers without regard to the selection.
enum class TVal { Int, Real, Real8, Cp852, Held, HeldNoBlanks };

// What a column resolved last: the property for the class it was read from,
// and whether the running writer's selection holds it (for the selection
// generation it was asked under).
struct TColumnResolved {
  // The class that info was looked up for. Null until the first read, so that read always does the
  // lookup.
  const TClassInfo* cls = nullptr;
  // Null when the class has no readable property of that name; the column then yields an empty
  // value without another lookup.
  const TPropInfo* info = nullptr;
  // Generation under which selected was answered. Zero is never issued as a generation, so a fresh
  // column cannot be mistaken for an answered one.
  uint64_t selection = 0;
  bool selected = false;
};

// One row of a writer's table. The tables are const, yet resolved is mutable, so each row can
// carry its own cache between calls.
struct TExportColumn {
  const char* column;    // the column name the export list selects
  const char* property;  // the element's published property
  TVal kind;
  mutable TColumnResolved resolved{};
};

// The published property of a class by name, looked up once per class.
const TPropInfo* ExportProp(TElement* element, const char* name) {
  // The key holds the address of the name, not its characters. Names must therefore stay alive and
  // unchanged, as string literals do; a reused buffer would get the answer of its earlier
  // contents. Two equal names at different addresses merely take two entries.
  static std::map<std::pair<const TClassInfo*, const char*>, const TPropInfo*> cache;
  const TClassInfo& cls = element->ClassType();
  auto key = std::make_pair(&cls, name);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const TPropInfo* info = cls.FindProp(name);
  // An unreadable property counts as missing, and the null is cached too, so a failed search is
  // not repeated.
  if (info && !info->Readable()) info = nullptr;
  cache.emplace(key, info);
  return info;
}

// Gives a default value when the property is missing, so callers need no check of their own. This
// form goes through the map on each call; the overload for table columns avoids that.
rtl::PropValue ExportRead(TElement* element, const char* property) {
  const TPropInfo* info = ExportProp(element, property);
  if (!info) return {};
  return info->Get(*element);
}

// Fixed notation with two decimals; the precision argument is the number of significant digits
// asked for, 6 or 8 in this code.
std::string ExportReal(double value, int precision) { return FloatToStrFPoint(ffFixed, precision, 2, value); }

// The plain text of a value: strings pass unchanged, numbers are formatted, and a value that is
// none of the three gives an empty string.
std::string ExportText(const rtl::PropValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int64_t>(&v)) return rtl::IntToStr(*i);
  if (auto* d = std::get_if<double>(&v)) return rtl::FloatToStrGeneral(*d, 15);
  return {};
}

// Encodes a value without the closing '@'. ExportedText relies on it directly, while the record
// writers come here through ExportAppend for the kinds that need conversion.
std::string ExportEncode(const rtl::PropValue& v, TVal kind) {
  switch (kind) {
    case TVal::Int:
      // Rounds to the nearest whole number with halves away from zero: 2.5 gives "3" and -2.5
      // gives "-3". Strings and integers fall through to ExportText, so a text under Int is
      // written as it stands.
      if (auto* d = std::get_if<double>(&v)) return rtl::IntToStr(static_cast<int64_t>(std::llround(*d)));
      return ExportText(v);
    case TVal::Real:
    case TVal::Real8: {
      const int precision = kind == TVal::Real8 ? 8 : 6;
      // An empty text stays empty instead of turning into a zero amount, which keeps "not filled
      // in" distinguishable from 0.
      if (auto* s = std::get_if<std::string>(&v)) return s->empty() ? std::string() : ExportReal(StrToFloatLenient(*s), precision);
      return ExportReal(rtl::AsFloat(v), precision);
    }
    case TVal::Cp852:
      if (auto* s = std::get_if<std::string>(&v)) return Win1250ToCp852(*s);
      return Win1250ToCp852(ExportText(v));
    case TVal::HeldNoBlanks:
      if (auto* s = std::get_if<std::string>(&v)) return RemoveSpaces(*s);
      return RemoveSpaces(ExportText(v));
    // Held leaves the switch and takes the plain text below.
    case TVal::Held: break;
  }
  return ExportText(v);
}

// A short piece appended byte by byte (a record's values are mostly a few
// characters: cheaper than a general append).
inline void AppendShort(std::string& out, const char* text, size_t n) {
  if (n > 16) {
    out.append(text, n);
    return;
  }
  for (size_t i = 0; i < n; ++i) out.push_back(text[i]);
}

// The encoded value appended to the line: whole numbers and held values
// without a text of their own.
void ExportAppend(std::string& out, const rtl::PropValue& v, TVal kind) {
  // Int and Held skip the temporary string. The branches below must give the same text as
  // ExportEncode does for these two kinds, or the records and ExportedText would disagree.
  if (kind != TVal::Int && kind != TVal::Held) {
    const std::string text = ExportEncode(v, kind);
    AppendShort(out, text.data(), text.size());
    return;
  }
  int64_t number = 0;
  if (auto* s = std::get_if<std::string>(&v)) {
    AppendShort(out, s->data(), s->size());
    return;
  } else if (auto* i = std::get_if<int64_t>(&v)) {
    number = *i;
  } else if (auto* d = std::get_if<double>(&v)) {
    // Only Held keeps the fraction; under Int the same double goes on to be rounded.
    if (kind == TVal::Held) {
      out += rtl::FloatToStrGeneral(*d, 15);
      return;
    }
    number = static_cast<int64_t>(std::llround(*d));
  } else {
    return;
  }
  // The longest int64_t, -9223372036854775808, takes 20 characters, so 24 bytes always suffice and
  // the result of to_chars needs no error check. No terminating zero is written, hence the length
  // taken from written.ptr.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  AppendShort(out, digits, static_cast<size_t>(written.ptr - digits));
}

// The selection of the running file writer: upper-case names, sorted; and
// its generation, new whenever the selection in force may have changed.
const std::vector<std::string>* gExportSelection = nullptr;
// Starts at 1, above the 0 that TColumnResolved begins with, so the first question to a table
// column is really asked.
uint64_t gSelectionGeneration = 1;

bool Selected(TObecnyLesniPrvek* element, const TExportNamedColumn& column) { return ExportColumnSelected(element, column); }

// The columns the writers name one by one.
const TExportNamedColumn kODD{"ODD"}, kDIL{"DIL"}, kORG_UROVEN{"ORG_UROVEN"}, kKATEGORIE{"KATEGORIE"},
    kPOR_TEXT{"POR_TEXT"}, kPSK_TEXT{"PSK_TEXT"}, kZAL_DRUH{"ZAL_DRUH"}, kZAL_P{"ZAL_P"}, kZAL_DR{"ZAL_DR"},
    kZAL_DR_P{"ZAL_DR_P"}, kPOSKOZ_D{"POSKOZ_D"}, kPOSKOZ_R{"POSKOZ_R"}, kPROC_SOUS{"PROC_SOUS"};

// A table column selected: the answer is kept while the selection stays.
bool Selected(TObecnyLesniPrvek* element, const TExportColumn& column) {
  // With no selection in force the element itself decides, so the answer is not kept in the
  // column, where it would be applied to other elements as well.
  if (!gExportSelection) return ExportColumnSelected(element, column.column);
  TColumnResolved& r = column.resolved;
  if (r.selection != gSelectionGeneration) {
    r.selected = ExportColumnSelected(element, column.column);
    r.selection = gSelectionGeneration;
  }
  return r.selected;
}

// A table column's value: its property is looked up once per class (the
// element's class is told by the caller, once for all its columns).
rtl::PropValue ExportRead(TElement* element, const TClassInfo& cls, const TExportColumn& column) {
  // Holds just the last class seen. cls must be the element's own class, since ExportProp looks up
  // by the element while the result is filed under cls. A change of class costs one map lookup.
  TColumnResolved& r = column.resolved;
  if (r.cls != &cls) {
    r.info = ExportProp(element, column.property);
    r.cls = &cls;
  }
  if (!r.info) return {};
  return r.info->Get(*element);
}

// Each selected column is closed by '@' even when its value is empty, while an unselected one
// leaves no trace. Three selected columns holding 5, nothing and 7 give "5@@7@". The values carry
// no names, so a reader can tell them apart only by position.
void ExportColumns(TObecnyLesniPrvek* element, const TExportColumn* columns, size_t count, std::string& out) {
  const TClassInfo& cls = element->ClassType();
  for (size_t i = 0; i < count; ++i) {
    if (!Selected(element, columns[i])) continue;
    ExportAppend(out, ExportRead(element, cls, columns[i]), columns[i].kind);
    out += '@';
  }
}

// Takes the row count from the array type, so a table can grow without a count to keep in step.
template <size_t N>
void ExportColumns(TObecnyLesniPrvek* element, const TExportColumn (&columns)[N], std::string& out) {
  ExportColumns(element, columns, N, out);
}

// A selected column whose value the writer computed.
void ExportValue(TObecnyLesniPrvek* element, const TExportNamedColumn& column, const std::string& value, std::string& out) {
  // The value has been computed by the time this test runs. Writers with a costlier value, such as
  // a join over child rows, test Selected themselves first.
  if (!Selected(element, column)) return;
  out += value;
  out += '@';
}

// Row order is field order in the record, here as in the tables below; moving a row moves its
// value. MVYCH_DO40 is the one column written with precision 8.
const TExportColumn kLhcColumns[] = {
    {"LHC_KOD", "LHC_KOD", TVal::Int},       {"LHC_NAZ", "LHC_NAZ", TVal::Cp852},      {"LHP_OD", "LHP_OD", TVal::Held},
    {"LHP_DO", "LHP_DO", TVal::Held},        {"ETAT_TV", "ETAT_TV", TVal::Int},        {"ETAT_TO", "ETAT_TO", TVal::Int},
    {"ETAT", "ETAT", TVal::Int},             {"ETAT_TVYB", "ETAT_TVYB", TVal::Int},    {"LHP_Z_OD", "LHP_Z_OD", TVal::Held},
    {"LHP_Z_DO", "LHP_Z_DO", TVal::Held},    {"LHP_Z_TAX", "LHP_Z_TAX", TVal::Cp852},  {"LHP_TAX", "LHP_TAX", TVal::Cp852},
    {"TEZ_PROC", "TEZ_PROC", TVal::Int},     {"NOR_PAS", "NOR_PAS", TVal::Int},        {"LHC_PN_PRO", "LHC_PN_PRO", TVal::Int},
    {"LHC_IND", "LHC_IND", TVal::Int},       {"LHC_MAX", "LHC_MAX", TVal::Int},        {"LHP_LIC", "LHP_LIC", TVal::Held},
    {"LHP_Z_LIC", "LHP_Z_LIC", TVal::Held},  {"MVYCH_DO40", "MVYCH_DO40", TVal::Real8},
};

// The stand's columns are split in two because ExportValuesPOR writes ORG_UROVEN and KATEGORIE
// between the halves.
const TExportColumn kPorColumns[] = {
    {"POR", "POR", TVal::Held},        {"SDR_POR", "SDR_POR", TVal::Held},    {"MAJ_KOD", "MAJ_KOD", TVal::Held},
    {"MAJ_NAZ", "MAJ_NAZ", TVal::Cp852}, {"MAJ_DRUH", "MAJ_DRUH", TVal::Int},
};
// Continues after the two joined columns. OLH is read from the property OLH_XML, and LES_OBL loses
// its spaces on the way out.
const TExportColumn kPorColumns2[] = {
    {"KAT_SPEC", "KAT_SPEC", TVal::Int},           {"PAS_OHR", "PAS_OHR", TVal::Held}, {"LES_OBL", "LES_OBL", TVal::HeldNoBlanks},
    {"ZVL_STATUT", "ZVL_STATUT", TVal::Held},      {"OLH_LIC", "OLH_LIC", TVal::Held}, {"OLH", "OLH_XML", TVal::Held},
};

// Column and property names may differ: PSK_P is read from Plocha and KU_NAZ from NazevKatastru.
// The selection is matched against the first name, the element is asked for the second.
const TExportColumn kPskColumns[] = {
    {"PSK", "PSK", TVal::HeldNoBlanks}, {"PSK_P0", "PSK_P0", TVal::Real},           {"PSK_V", "PSK_V", TVal::Real},
    {"PSK_P", "Plocha", TVal::Real},    {"KVAL_P", "KVAL_P", TVal::Int},            {"KAT_PAR_KOD", "KAT_PAR_KOD", TVal::Int},
    {"KU_KOD", "KU_KOD", TVal::Int},    {"KU_NAZ", "NazevKatastru", TVal::Cp852},   {"LES_URAD", "LES_URAD", TVal::Int},
    {"SLT", "SLT", TVal::Held},         {"LT", "LT", TVal::Held},                   {"TER_TYP", "TER_TYP", TVal::Held},
    {"PRIB_VZD", "PRIB_VZD", TVal::Int}, {"HOSP_ZP", "HOSP_ZP", TVal::Int},         {"DAN", "DAN", TVal::Held},
};

// MZD is read from MZDs. The ZAL_ columns are absent because ExportValuesETAZ derives them from
// child rows and appends them after this table.
const TExportColumn kEtazColumns[] = {
    {"ETAZ", "ETAZ", TVal::Held},          {"ETAZ_PS", "ETAZ_PS", TVal::Real},     {"ETAZ_PP", "ETAZ_PP", TVal::Real},
    {"HS", "HS", TVal::Int},               {"OBMYTI", "OBMYTI", TVal::Int},        {"OBN_DOBA", "OBN_DOBA", TVal::Int},
    {"POC_OBNOVY", "POC_OBNOVY", TVal::Int}, {"PROC_HS", "PROC_HS", TVal::Int},    {"MZD", "MZDs", TVal::Held},
    {"VEK", "VEK", TVal::Int},             {"ZAKM", "ZAKM", TVal::Int},            {"M_TEZ_PROC", "M_TEZ_PROC", TVal::Int},
    {"ODVOZ_TEZ", "ODVOZ_TEZ", TVal::Held}, {"M_Z_ZASOBY", "M_Z_ZASOBY", TVal::Int}, {"HOSP_TV", "HOSP_TV", TVal::Held},
    {"PRO_P", "PRO_P", TVal::Real},        {"PRO_NAL", "PRO_NAL", TVal::Held},     {"PRO_POC", "PRO_POC", TVal::Int},
    {"TV_P", "TV_P", TVal::Real},          {"TV_NAL", "TV_NAL", TVal::Held},       {"TV_POC", "TV_POC", TVal::Int},
    {"TO_P", "TO_P", TVal::Real},          {"TO_NAL", "TO_NAL", TVal::Held},       {"TO_DUVOD", "TO_DUVOD", TVal::Held},
    {"TO_ZPUSOB", "TO_ZPUSOB", TVal::Held}, {"TVYB_P", "TVYB_P", TVal::Real},      {"TVYB_NAL", "TVYB_NAL", TVal::Held},
};

// DR_ZAS_TAB is read from ZAS_TAB_HA. The POSKOZ_ columns and PROC_SOUS follow this table in
// ExportValuesDREVINA.
const TExportColumn kDrevinaColumns[] = {
    {"DR_ZKR", "DR_ZKR", TVal::Held},        {"DR_KOD", "DR_KOD", TVal::Int},       {"DR_PUVOD", "DR_PUVOD", TVal::Held},
    {"ZAST", "ZAST", TVal::Int},             {"VYSKA", "VYSKA", TVal::Int},         {"TLOUSTKA", "TLOUSTKA", TVal::Int},
    {"BON_A", "BON_A", TVal::Int},           {"BON_R", "BON_R", TVal::Int},         {"GEN_KLAS", "GEN_KLAS", TVal::Held},
    {"VYB_STR", "VYB_STR", TVal::Held},      {"DR_ZAS_TAB", "ZAS_TAB_HA", TVal::Int}, {"DR_ZAS_HA", "DR_ZAS_HA", TVal::Int},
    {"DR_ZAS_CEL", "DR_ZAS_CEL", TVal::Int}, {"DR_KVAL", "DR_KVAL", TVal::Held},    {"IMISE", "IMISE", TVal::Held},
    {"HMOT", "HMOT", TVal::Real},            {"DR_TV", "DR_TV", TVal::Int},         {"DR_TO", "DR_TO", TVal::Int},
    {"DR_TVYB", "DR_TVYB", TVal::Int},
};

const TExportColumn kBzlColumns[] = {
    {"BZL", "BZL", TVal::Int},            {"KU_KOD", "KU_KOD", TVal::Int},          {"KU_NAZ", "NazevKatastru", TVal::Cp852},
    {"LES_URAD", "LES_URAD", TVal::Int},  {"BZL_P0", "BZL_P0", TVal::Real},         {"BZL_V", "BZL_V", TVal::Real},
    {"BZL_P", "Plocha", TVal::Real},      {"KVAL_P", "KVAL_P", TVal::Int},          {"KAT_PAR_KOD", "KAT_PAR_KOD", TVal::Int},
    {"BZL_VYUZ", "BZL_VYUZ", TVal::Cp852}, {"BZL_DRUH", "BZL_DRUH", TVal::Cp852},
};

// The columns common to both writers of this class; ExportValuesJP stops here.
const TExportColumn kJpColumns[] = {
    {"JP", "JP", TVal::Int},              {"JP_PUPFL", "JP_PUPFL", TVal::Held},     {"KU_KOD", "KU_KOD", TVal::Int},
    {"KU_NAZ", "NazevKatastru", TVal::Cp852}, {"LES_URAD", "LES_URAD", TVal::Int},  {"JP_P0", "JP_P0", TVal::Real},
    {"JP_V", "JP_V", TVal::Real},         {"JP_P", "Plocha", TVal::Real},           {"KVAL_P", "KVAL_P", TVal::Int},
    {"KAT_PAR_KOD", "KAT_PAR_KOD", TVal::Int},
};
// Written only by ExportValuesJPFull, after the common columns. ExportedColumns flags these rows
// otherLandFileOnly, so a column moved between the two tables changes both the records and that
// flag.
const TExportColumn kJpFullColumns[] = {
    {"DRUH_POZ", "DRUH_POZ", TVal::Held}, {"JP_VYUZ", "JP_VYUZ", TVal::Cp852}, {"JP_DRUH", "JP_DRUH", TVal::Cp852},
};

// Three columns take their values from differently named properties: OST_P0 from Plocha0, OST_V
// from Vymera and OST_P from Plocha.
const TExportColumn kOstColumns[] = {
    {"OST", "OST", TVal::Int},            {"KU_KOD", "KU_KOD", TVal::Int},         {"KU_NAZ", "NazevKatastru", TVal::Cp852},
    {"LES_URAD", "LES_URAD", TVal::Int},  {"OST_P0", "Plocha0", TVal::Real},       {"OST_V", "Vymera", TVal::Real},
    {"OST_P", "Plocha", TVal::Real},      {"KVAL_P", "KVAL_P", TVal::Int},         {"KAT_PAR_KOD", "KAT_PAR_KOD", TVal::Int},
    {"DRUH_POZ", "DRUH_POZ", TVal::Held}, {"OST_VYUZ", "OST_VYUZ", TVal::Cp852},
};

// The areas here are rounded to whole numbers, unlike the two-decimal areas of the other tables.
// DRUH_POZ is converted to code page 852 here, whereas the other tables write it as held.
const TExportColumn kCastParcelyColumns[] = {
    {"PAR_SKU_KN", "PAR_SKU_KN", TVal::Cp852}, {"PAR_CIS", "PAR_CIS", TVal::Cp852}, {"PAR_POD", "PAR_POD", TVal::Cp852},
    {"PAR_DIL", "PAR_DIL", TVal::Cp852},       {"CP_P0", "CP_P0", TVal::Int},       {"CP_CAST", "CP_CAST", TVal::Cp852},
    {"PAR_P0", "PAR_P0", TVal::Int},           {"PAR_V", "PAR_V", TVal::Int},       {"DRUH_POZ", "DRUH_POZ", TVal::Cp852},
};

}  // namespace

bool ExportColumnSelected(TObecnyLesniPrvek* element, const char* column) {
  // Binary search needs the names sorted and matches case exactly, so an unsorted list would
  // silently lose columns. An empty list in force selects nothing; only a null pointer hands the
  // question to the element.
  if (gExportSelection) return std::binary_search(gExportSelection->begin(), gExportSelection->end(), std::string_view(column));
  return element->IsInSeznamExportStandard(column);
}

namespace {

// The last selection put in force and its generation: a writer that runs
// once per division puts the same names in force each time, and its columns
// keep their answers.
uint64_t gGenerationsIssued = 1;
// A copy rather than a pointer, because the caller's list may be gone or changed by the time the
// next one is compared with it.
std::vector<std::string> gLastSelection;
// Zero means that no selection is remembered, which forces a new generation.
uint64_t gLastSelectionGeneration = 0;

// The generation follows the contents of the list, not its address. The first scope with list A
// gets 2, its end (back to null) gets 3, and a second scope with an equal list gets 2 again, so
// columns answered under 2 remain valid. A different list B would get a new number. A number is
// never handed out for two different lists, which is what makes the kept answers correct.
void PutSelectionInForce(const std::vector<std::string>* selected) {
  gExportSelection = selected;
  if (selected && gLastSelectionGeneration != 0 && *selected == gLastSelection) {
    gSelectionGeneration = gLastSelectionGeneration;
    return;
  }
  // Counts on from the highest number issued, not from the one in force, since that may have been
  // set back to an earlier generation.
  gSelectionGeneration = ++gGenerationsIssued;
  if (selected) {
    gLastSelection = *selected;
    gLastSelectionGeneration = gSelectionGeneration;
  }
}

}  // namespace

// Keeps only the pointer, so the list must outlive the scope. The former selection is saved before
// the new one takes over; nested scopes must therefore end in reverse order.
TExportSelectionScope::TExportSelectionScope(const std::vector<std::string>* selected) : previous_(gExportSelection) {
  PutSelectionInForce(selected);
}

// Restoring also goes through PutSelectionInForce, so the generation changes along with the
// pointer and answers of the inner selection are not used for the outer one.
TExportSelectionScope::~TExportSelectionScope() { PutSelectionInForce(previous_); }

// The counterpart of the table-column Selected for columns named singly: the answer is kept in the
// column itself and asked again once the generation differs.
bool ExportColumnSelected(TObecnyLesniPrvek* element, const TExportNamedColumn& column) {
  if (!gExportSelection) return element->IsInSeznamExportStandard(column.column);
  if (column.selection != gSelectionGeneration) {
    column.selected = std::binary_search(gExportSelection->begin(), gExportSelection->end(), std::string_view(column.column));
    column.selection = gSelectionGeneration;
  }
  return column.selected;
}

// To be called after the list in force has been edited in place. The pointer stays the same then,
// so without a new generation the columns would go on giving their old answers.
void ExportSelectionChanged() {
  gSelectionGeneration = ++gGenerationsIssued;
  // Forgets the remembered list first; it is taken again below only if a selection is in force.
  gLastSelectionGeneration = 0;
  if (gExportSelection) {
    gLastSelection = *gExportSelection;
    gLastSelectionGeneration = gSelectionGeneration;
  }
}

void ExportValuesLHC(TLHC* lhc, std::string& out) {
  if (lhc) ExportColumns(lhc, kLhcColumns, out);
}

// The owner's columns come first, then the number. A missing owner adds nothing, because
// ExportValuesLHC accepts null.
void ExportValuesODD(TOddeleni* odd, std::string& out) {
  if (!odd) return;
  ExportValuesLHC(odd->OwnerLHC(), out);
  ExportValue(odd, kODD, rtl::IntToStr(odd->ODD), out);
}

void ExportValuesDIL(TDilec* dil, std::string& out) {
  if (dil) ExportValue(dil, kDIL, dil->DIL, out);
}

void ExportValuesPOR(TPorost* por, std::string& out) {
  if (!por) return;
  ExportColumns(por, kPorColumns, out);
  // Several child values share one field, joined by '&', so the number of rows does not shift the
  // fields after it. Testing the selection first spares the join when the column is not wanted.
  if (Selected(por, kORG_UROVEN)) out += por->GetOrg_UrovenMN()->JoinPropertyValues("ORG_UROVEN", "&") + "@";
  if (Selected(por, kKATEGORIE)) out += por->GetKategorie1MN()->JoinPropertyValues("KATEGORIE", "&") + "@";
  ExportColumns(por, kPorColumns2, out);
}

std::string ExportedStandText(TPorost* por) { return por ? Win1250ToCp852(por->GetPOR_TEXT_Vse_BezZavin()) : std::string(); }

// Unlike the value writers, this appends no closing '@'; whoever assembles the record must end the
// text. ExportTextPSK does the same.
void ExportTextPOR(TPorost* por, std::string& out) {
  if (por && Selected(por, kPOR_TEXT)) out += ExportedStandText(por);
}

void ExportValuesPSK(TPorostniSkupina* psk, std::string& out) {
  if (psk) ExportColumns(psk, kPskColumns, out);
}

void ExportTextPSK(TPorostniSkupina* psk, std::string& out) {
  if (psk && Selected(psk, kPSK_TEXT)) out += Win1250ToCp852(ExportText(ExportRead(psk, "PSK_TEXT")));
}

void ExportValuesETAZ(TEtaz* etaz, std::string& out) {
  if (!etaz) return;
  ExportColumns(etaz, kEtazColumns, out);
  TZalesneniMN* rows = etaz->GetZalesneniMN();
  if (rows->GetPocetPrvku() == 0) {
    // Without child rows the selected ZAL_ columns still get their empty fields, "@@@@" if all
    // four are selected, so the record keeps the same number of fields as one with rows.
    for (const TExportNamedColumn* column : {&kZAL_DRUH, &kZAL_P, &kZAL_DR, &kZAL_DR_P}) ExportValue(etaz, *column, "", out);
    return;
  }
  // A set without a current row gives the kind of its first row.
  TElement* current = rows->GetAktualniPrvek();
  // front() needs at least one row, which the count test above has established.
  if (!current) current = rows->Prvky().front();
  // The kind comes from a single row, while the amount on the next line is summed over the set and
  // the last two columns list the values of the rows.
  if (Selected(etaz, kZAL_DRUH)) out += ExportText(ExportRead(current, "ZAL_DRUH")) + "@";
  ExportValue(etaz, kZAL_P, ExportReal(rows->SumProperty("ZAL_P"), 6), out);
  if (Selected(etaz, kZAL_DR)) out += rows->JoinPropertyValues("ZAL_DR", "&") + "@";
  if (Selected(etaz, kZAL_DR_P)) out += rows->JoinPropertyValues("ZAL_DR_P", "&") + "@";
}

void ExportValuesDREVINA(TDrevina* drevina, std::string& out) {
  if (!drevina) return;
  ExportColumns(drevina, kDrevinaColumns, out);
  TPoskozeniMN* damage = drevina->GetPoskozeniMN();
  if (damage->GetPocetPrvku() == 0) {
    // Empty fields again hold the places, as for the ZAL_ columns.
    ExportValue(drevina, kPOSKOZ_D, "", out);
    ExportValue(drevina, kPOSKOZ_R, "", out);
  } else {
    if (Selected(drevina, kPOSKOZ_D)) out += damage->JoinPropertyValues("POSKOZ_D", "&") + "@";
    // The column POSKOZ_R is filled from the property POSKOZ_R10, so the selection name and the
    // property name differ here.
    if (Selected(drevina, kPOSKOZ_R)) out += damage->JoinPropertyValues("POSKOZ_R10", "&") + "@";
  }
  if (Selected(drevina, kPROC_SOUS)) out += ExportEncode(ExportRead(drevina, "PROC_SOUS"), TVal::Int) + "@";
}

void ExportValuesBZL(TBezlesi* bzl, std::string& out) {
  if (bzl) ExportColumns(bzl, kBzlColumns, out);
}

void ExportValuesJP(TJinyPozemek* jp, std::string& out) {
  if (jp) ExportColumns(jp, kJpColumns, out);
}

void ExportValuesJPFull(TJinyPozemek* jp, std::string& out) {
  if (!jp) return;
  ExportValuesJP(jp, out);
  ExportColumns(jp, kJpFullColumns, out);
}

void ExportValuesOST(TOstatni* ost, std::string& out) {
  if (ost) ExportColumns(ost, kOstColumns, out);
}

void ExportValuesCastParcely(TCastParcely* cp, std::string& out) {
  if (cp) ExportColumns(cp, kCastParcelyColumns, out);
}

namespace {

// Coarser than TVal: both precisions become Real, and HeldNoBlanks becomes Held. Callers who need
// the exact text should use ExportedText, which works with the TVal itself.
TExportEncoding EncodingOf(TVal kind) {
  switch (kind) {
    case TVal::Int: return TExportEncoding::Int;
    case TVal::Real:
    case TVal::Real8: return TExportEncoding::Real;
    case TVal::Cp852: return TExportEncoding::Cp852;
    case TVal::Held:
    case TVal::HeldNoBlanks: break;
  }
  return TExportEncoding::Held;
}

// The writers' own entry of a column of a class.
const TExportColumn* WrittenColumn(const std::string& cls, const std::string& column) {
  auto find = [&](const TExportColumn* columns, size_t n) -> const TExportColumn* {
    for (size_t i = 0; i < n; ++i)
      if (column == columns[i].column) return &columns[i];
    return nullptr;
  };
  // A class whose columns are split has two entries, and a miss in the first goes on to the
  // second: DRUH_POZ of TJinyPozemek is found only in kJpFullColumns. A new table has to be added
  // here and in ExportedColumns.
  const std::pair<const char*, std::pair<const TExportColumn*, size_t>> tables[] = {
      {"TLHC", {kLhcColumns, std::size(kLhcColumns)}},
      {"TPorost", {kPorColumns, std::size(kPorColumns)}},
      {"TPorost", {kPorColumns2, std::size(kPorColumns2)}},
      {"TPorostniSkupina", {kPskColumns, std::size(kPskColumns)}},
      {"TEtaz", {kEtazColumns, std::size(kEtazColumns)}},
      {"TDrevina", {kDrevinaColumns, std::size(kDrevinaColumns)}},
      {"TBezlesi", {kBzlColumns, std::size(kBzlColumns)}},
      {"TJinyPozemek", {kJpColumns, std::size(kJpColumns)}},
      {"TJinyPozemek", {kJpFullColumns, std::size(kJpFullColumns)}},
      {"TOstatni", {kOstColumns, std::size(kOstColumns)}},
      {"TCastParcely", {kCastParcelyColumns, std::size(kCastParcelyColumns)}},
  };
  for (const auto& [name, columns] : tables)
    if (cls == name)
      if (const TExportColumn* found = find(columns.first, columns.second)) return found;
  return nullptr;
}

}  // namespace

// Lets other code format a number just as the Real columns do, with precision 6.
std::string ExportRealText(double value) { return ExportReal(value, 6); }

std::string ExportedText(TElement* element, const TExportedColumn& column) {
  if (!element) return {};
  // The table entry takes precedence over the property given in column, so the text is encoded as
  // the record writer would encode it. The selection is not consulted and no '@' is added.
  if (const TExportColumn* written = WrittenColumn(column.cls, column.column))
    return ExportEncode(ExportRead(element, written->property), written->kind);
  // The columns the writers compute from a property of the element itself.
  return ExportEncode(ExportRead(element, column.property),
                      std::string_view(column.column) == "PSK_TEXT" ? TVal::Cp852 : TVal::Held);
}

std::vector<TExportedColumn> ExportedColumns() {
  std::vector<TExportedColumn> list;
  auto add = [&list](const char* cls, const TExportColumn* columns, size_t n) {
    for (size_t i = 0; i < n; ++i)
      list.push_back({cls, columns[i].column, columns[i].property, false, EncodingOf(columns[i].kind)});
  };
  add("TLHC", kLhcColumns, std::size(kLhcColumns));
  add("TPorost", kPorColumns, std::size(kPorColumns));
  add("TPorost", kPorColumns2, std::size(kPorColumns2));
  add("TPorostniSkupina", kPskColumns, std::size(kPskColumns));
  add("TEtaz", kEtazColumns, std::size(kEtazColumns));
  add("TDrevina", kDrevinaColumns, std::size(kDrevinaColumns));
  add("TBezlesi", kBzlColumns, std::size(kBzlColumns));
  add("TJinyPozemek", kJpColumns, std::size(kJpColumns));
  // Remembers where the next table's rows begin, so the loop after it can flag exactly those rows.
  const size_t full = list.size();
  add("TJinyPozemek", kJpFullColumns, std::size(kJpFullColumns));
  for (size_t i = full; i < list.size(); ++i) list[i].otherLandFileOnly = true;
  add("TOstatni", kOstColumns, std::size(kOstColumns));
  add("TCastParcely", kCastParcelyColumns, std::size(kCastParcelyColumns));
  // The columns the writers compute from a property of the element itself.
  list.push_back({"TPorostniSkupina", "PSK_TEXT", "PSK_TEXT", false, TExportEncoding::Cp852});
  list.push_back({"TDrevina", "PROC_SOUS", "PROC_SOUS", false, TExportEncoding::Int});
  list.push_back({"TDilec", "DIL", "DIL", false, TExportEncoding::Held});
  // Columns joined or summed from child rows, such as ZAL_P or POSKOZ_D, are not in this list,
  // since no single property of the element holds their value.
  return list;
}

// The property table above names properties that the plan classes publish;
// the tests check every one of them (ExportedPropertiesExist).
std::vector<std::pair<std::string, std::string>> ExportedProperties() {
  std::vector<std::pair<std::string, std::string>> list;
  // Built from the column list, so a new table row is covered without a change here. A property
  // used by two columns of a class would appear twice.
  for (const TExportedColumn& c : ExportedColumns()) list.emplace_back(c.cls, c.property);
  return list;
}

/*
 * Describes one column of a query and the set that holds such columns, and publishes their fields
 * by name to the class system. The stored type is a small number, shown and set as text through
 * the name table; the export flag is likewise reduced to one of two texts when set.
 */
#include "unit/KolonkaDotazu.h"

#include "rtl/Text.h"

namespace {

// A name's position is the number kept in TypeKind, so the order must not change: "Integer" is 1
// and "DynArray" is 17.
constexpr const char* kTypeKindNames[] = {"Unknown", "Integer", "Char",    "Enumeration", "Float",     "String",
                                          "Set",     "Class",   "Method",  "WChar",       "LString",   "WString",
                                          "Variant", "Array",   "Record",  "Interface",   "Int64",     "DynArray"};
constexpr uint8_t kTypeKindCount = sizeof(kTypeKindNames) / sizeof(kTypeKindNames[0]);

}  // namespace

const TClassInfo& TKolonkaDotazu::StaticClass() {
  using T = TKolonkaDotazu;
  static const TClassInfo info = rtl::ClassBuilder<T>("TKolonkaDotazu", &TObecnyLesniPrvek::StaticClass(), "KolonkaDotazu")
                                     .field("Kolonka", &T::Kolonka)
                                     .field("Objekt", &T::Objekt)
                                     .field("Podminka", &T::Podminka)
                                     .prop("Exportovat", &T::Exportovat, &T::SetExportovat)
                                     .prop("TypeKind_nazev", &T::GetTypeKind_nazev, &T::SetTypeKind_nazev)
                                     .field("DelkaFtString", &T::DelkaFtString);
  return info;
}

void TKolonkaDotazu::SetExportovat(const std::string& value) {
  // The first letter decides: " ano" gives "ANO", while "yes" and an empty text give "NE".
  const std::string normal = rtl::AnsiUpperCase(rtl::Trim(value));
  Exportovat = !normal.empty() && normal[0] == 'A' ? "ANO" : "NE";
}

std::string TKolonkaDotazu::GetTypeKind_nazev() const {
  // A number of 18 or more has no name and reads as an empty text.
  return TypeKind < kTypeKindCount ? kTypeKindNames[TypeKind] : std::string();
}

void TKolonkaDotazu::SetTypeKind_nazev(const std::string& value) {
  // The match is exact, including case; an unknown name leaves TypeKind as it was.
  for (uint8_t kind = 0; kind < kTypeKindCount; ++kind)
    if (value == kTypeKindNames[kind]) {
      TypeKind = kind;
      return;
    }
}

const TClassInfo& TKolonkaDotazuMN::StaticClass() {
  using T = TKolonkaDotazuMN;
  static const TClassInfo info = rtl::ClassBuilder<T>("TKolonkaDotazuMN", &TLesniMnozina::StaticClass(), "KolonkaDotazu")
                                     .field("Nazev", &T::Nazev).stored(false)
                                     .field("OdkudPochazi", &T::OdkudPochazi).stored(false);
  return info;
}

TKolonkaDotazuMN::TKolonkaDotazuMN() {
  SetElementClass(TKolonkaDotazu::StaticClass());
  PredponaName = "KOL_DOT";
}

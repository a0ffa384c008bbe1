// The plain rows of a unit's code sets.
#include "codelists/CodeSetRows.h"

#include "framework/Utilities.h"

namespace {
// The unit name that the class descriptions below share; it differs from the name of this source
// file.
constexpr const char* kCodeSetUnit = "CiselNerion";
}  // namespace

// The description is built on the first call and then shared. Property names are plain strings
// apart from the C++ members, so renaming a member does not rename its property.
const TClassInfo& TKodPopis::StaticClass() {
  using T = TKodPopis;
  // Kod goes through a getter and a setter because the member has its own string type, which str()
  // turns into a std::string; Popis is bound to its member directly.
  static const TClassInfo info = rtl::ClassBuilder<T>("TKodPopis", &TObecnyLesniPrvek::StaticClass(), kCodeSetUnit)
                                     .propT<std::string>(
                                         "Kod", [](T& r) { return r.Kod.str(); },
                                         [](T& r, const std::string& v) { r.Kod = v; })
                                     .field("Popis", &T::Popis);
  return info;
}

// The set adds no properties of its own, so a plain description with the parent class is enough.
const TClassInfo& TKodPopisMN::StaticClass() {
  return rtl::PlainClassInfo<TKodPopisMN>("TKodPopisMN", TLesniMnozina::StaticClass(), kCodeSetUnit);
}

// Ties the set to its row class. The two classes form a pair, so a set given another row class
// would no longer hold the rows its users expect.
TKodPopisMN::TKodPopisMN() {
  SetElementClass(TKodPopis::StaticClass());
  PredponaName = "KodPop";
}

// Kod and Popis come from the parent description of TKodPopis, so only LHC_KOD is added. It is
// read through the inherited getter, has no setter, and is marked as not stored.
const TClassInfo& TOrgUr::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TOrgUr>("TOrgUr", &TKodPopis::StaticClass(), kCodeSetUnit)
                                     .read("LHC_KOD", &TObecnyLesniPrvek::GetLHC_KODOwnEnt)
                                     .stored(false);
  return info;
}

const TClassInfo& TOrgUrMN::StaticClass() {
  return rtl::PlainClassInfo<TOrgUrMN>("TOrgUrMN", TLesniMnozina::StaticClass(), kCodeSetUnit);
}

TOrgUrMN::TOrgUrMN() {
  SetElementClass(TOrgUr::StaticClass());
  PredponaName = "OrgUr";
}

const TClassInfo& TCisSCHU::StaticClass() {
  using T = TCisSCHU;
  // SCHU_KOD is exposed as a plain int32_t, so the getter converts the member explicitly and the
  // setter assigns the number back to it.
  static const TClassInfo info = rtl::ClassBuilder<T>("TCisSCHU", &TObecnyLesniPrvek::StaticClass(), kCodeSetUnit)
                                     .propT<int32_t>(
                                         "SCHU_KOD", [](T& r) { return int32_t(r.SCHU_KOD); },
                                         [](T& r, int32_t v) { r.SCHU_KOD = v; })
                                     .field("SCHU_NAZEV", &T::SCHU_NAZEV)
                                     .field("SCHU_SML", &T::SCHU_SML)
                                     .field("SCHU_POPIS", &T::SCHU_POPIS)
                                     .read("LHC_KOD", &TObecnyLesniPrvek::GetLHC_KODOwnEnt)
                                     .stored(false);
  return info;
}

const TClassInfo& TCisSCHUMN::StaticClass() {
  return rtl::PlainClassInfo<TCisSCHUMN>("TCisSCHUMN", TLesniMnozina::StaticClass(), kCodeSetUnit);
}

TCisSCHUMN::TCisSCHUMN() {
  SetElementClass(TCisSCHU::StaticClass());
  PredponaName = "SCHU";
}

const TClassInfo& TOLH::StaticClass() {
  using T = TOLH;
  // stored(false) directly follows LHC_KOD and concerns that property, not KOD or the fields after
  // it. Keep the two calls together when adding properties.
  static const TClassInfo info = rtl::ClassBuilder<T>("TOLH", &TObecnyLesniPrvek::StaticClass(), kCodeSetUnit)
                                     .read("LHC_KOD", &TObecnyLesniPrvek::GetLHC_KODOwnEnt)
                                     .stored(false)
                                     .propT<std::string>(
                                         "KOD", [](T& r) { return r.KOD.str(); },
                                         [](T& r, const std::string& v) { r.KOD = v; })
                                     .field("JMENO", &T::JMENO)
                                     .field("OKR_URAD", &T::OKR_URAD)
                                     .field("CIS_LIC", &T::CIS_LIC);
  return info;
}

// Both TOLH and this set are listed in RegisterCodeListClasses among the classes read from model
// files, so their class names have to stay as they are.
const TClassInfo& TOLHMN::StaticClass() {
  return rtl::PlainClassInfo<TOLHMN>("TOLHMN", TLesniMnozina::StaticClass(), kCodeSetUnit);
}

TOLHMN::TOLHMN() {
  SetElementClass(TOLH::StaticClass());
  PredponaName = "CiOLH";
}

// Joins the document type and the code and then removes the spaces, so padding in either part does
// not matter: "AB " and "1" give "AB1". The value is computed anew on each call.
std::string TTypRozhodnuti::GetJedinecnyTyp() const { return RemoveSpaces(Typ_Dokum + Kod); }

const TClassInfo& TTypRozhodnuti::StaticClass() {
  using T = TTypRozhodnuti;
  // JedinecnyTyp is derived from Typ_Dokum and Kod, so it has no setter and is not stored; storing
  // it would only duplicate those two fields.
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TTypRozhodnuti", &TObecnyLesniPrvek::StaticClass(), kCodeSetUnit)
          .field("Typ_Dokum", &T::Typ_Dokum)
          .field("Kod", &T::Kod)
          .field("Popis", &T::Popis)
          .readT<std::string>("JedinecnyTyp", [](T& row) { return row.GetJedinecnyTyp(); })
          .stored(false);
  return info;
}

const TClassInfo& TTypRozhodnutiMN::StaticClass() {
  return rtl::PlainClassInfo<TTypRozhodnutiMN>("TTypRozhodnutiMN", TLesniMnozina::StaticClass(), kCodeSetUnit);
}

TTypRozhodnutiMN::TTypRozhodnutiMN() {
  SetElementClass(TTypRozhodnuti::StaticClass());
  PredponaName = "TypRozh";
}

// The row consists of a single text, bound directly to its member.
const TClassInfo& TVybText::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TVybText>("TVybText", &TObecnyLesniPrvek::StaticClass(), kCodeSetUnit)
          .field("VybTxt", &TVybText::VybTxt);
  return info;
}

const TClassInfo& TVybTextMN::StaticClass() {
  return rtl::PlainClassInfo<TVybTextMN>("TVybTextMN", TLesniMnozina::StaticClass(), kCodeSetUnit);
}

TVybTextMN::TVybTextMN() {
  SetElementClass(TVybText::StaticClass());
  PredponaName = "VybTxt";
}

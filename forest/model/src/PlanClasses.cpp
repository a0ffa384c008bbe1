// The published properties of the plan classes, one line each, in the order
// the classes declare them. Model streams write the stored ones.
#include <string>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "rtl/StringList.h"

using B = std::string;

// The vector has no key other than position, so the order of the strings is the link between a
// TZpZadZas value and its text. Counting from 0, "dleZast" is 0, "DleKmenu" is 3 and "dleNevim" is
// 7, eight in all. A new enumerator needs its string at the same position as in the enum; one put
// in the middle shifts the text of those behind it.
const std::vector<std::string>& rtl::EnumNames<TZpZadZas>::Names() {
  // The spelling is kept exactly, with some names starting in lower case and others in upper case.
  // Text comparison in C++ is case-sensitive, so tidying the capitals would change what a plain
  // comparison with earlier text gives.
  static const std::vector<std::string> names{"dleZast",      "dleVsHA",           "dleVsCel", "DleKmenu",
                                              "DleKrZak",     "dleZastVolne",      "dleVyb_LesDolbeny", "dleNevim"};
  // The reference stays valid until the program ends, because the vector is a function-local
  // static built on the first call. Returning a local without static here would leave the caller
  // with a dangling reference.
  return names;
}

// Same contract as for TZpZadZas, with three values: position 0 gives "TVDleProc", 1 gives
// "TVDleHA" and 2 gives "TVDleCEL". A position of 3 or more lies past the end of the vector, and
// operator[] does not check for that.
const std::vector<std::string>& rtl::EnumNames<TZpZadTV>::Names() {
  // Being const after construction, the list can be read from several places at once without
  // locking; the language also makes simultaneous first callers wait until it is built.
  static const std::vector<std::string> names{"TVDleProc", "TVDleHA", "TVDleCEL"};
  return names;
}

namespace {
// Passed as the last argument to the class builders below, so these classes all carry the same
// unit string. It has to stand before the PLAN_SET lines, since the macro body mentions kUnit and
// is expanded where it is used. The unnamed namespace keeps the constant private to this
// translation unit.
constexpr const char* kUnit = "LesniPrvky";
}

// ---------------------------------------------------------------- sets

#define PLAN_SET(Set, Elem, Prefix)                                                                      \
  const TClassInfo& Set::StaticClass() {                                                                 \
    static const TClassInfo info = rtl::ClassBuilder<Set>(#Set, &TLesniMnozina::StaticClass(), kUnit); \
    return info;                                                                                         \
  }                                                                                                      \
  Set::Set() { Init(Elem::StaticClass(), Prefix); }

// One PLAN_SET line defines two functions. For TDilecMN, TDilec and "DIL" it yields a
// StaticClass() whose class name is "TDilecMN", because #Set turns the identifier into text, and a
// constructor calling Init(TDilec::StaticClass(), "DIL"). Constructing a set therefore builds the
// metadata of its element class if that has not happened yet. The macro leaves no room for
// properties, so sets that publish their own are written out by hand further down.
PLAN_SET(TOddeleniMN, TOddeleni, "ODD")
PLAN_SET(TDilecMN, TDilec, "DIL")
PLAN_SET(TPorostMN, TPorost, "POR")
PLAN_SET(TPorostniSkupinaMN, TPorostniSkupina, "SKUP")
PLAN_SET(TBezlesiMN, TBezlesi, "BZL")
PLAN_SET(TJinyPozemekMN, TJinyPozemek, "JINE")
PLAN_SET(TOstatniMN, TOstatni, "OST")
PLAN_SET(TEtazMN, TEtaz, "ETAZ")
PLAN_SET(TPoskozeniMN, TPoskozeni, "POSK")
PLAN_SET(TOrg_UrovenMN, TOrg_Uroven, "ORGU")
PLAN_SET(TCastParcelyMN, TCastParcely, "CParc")
PLAN_SET(TNasobny_LongIntMN, TNasobny_LongInt, "NasLongInt")
PLAN_SET(TNasobny_VlastnikMN, TNasobny_Vlastnik, "NasVlast")
PLAN_SET(TOwPopisTextMN, TOwPopisText, "PopTx")
PLAN_SET(TMajitelMN, TMajitel, "MAJ")

const TClassInfo& TSeznamStranek::StaticClass() {
  // The parent is TNasobny_LongIntMN and not TLesniMnozina as for the other sets, so the two
  // fields here come on top of whatever that class publishes. Taking the parent's address calls
  // its StaticClass() first, which means a parent is complete before its child starts. Naming the
  // class itself or a descendant as parent would re-enter a static still being initialised, which
  // C++ leaves undefined.
  static const TClassInfo info =
      rtl::ClassBuilder<TSeznamStranek>("TSeznamStranek", &TNasobny_LongIntMN::StaticClass(), kUnit)
          .field("NaposledTistenaStrana", &TSeznamStranek::NaposledTistenaStrana)
          .field("JenVytvoritSeznam", &TSeznamStranek::JenVytvoritSeznam);
  // The address of this object must not change, because children keep a pointer to their parent's
  // metadata, as the & in the builder calls shows. A function-local static gives one object for
  // the whole run.
  return info;
}

// Written out instead of using PLAN_SET because this set has properties of its own. The macro
// would define StaticClass() and the constructor a second time, so only one of the two forms can
// be used for a class.
const TClassInfo& TDrevinaMN::StaticClass() {
  // The four names are bound with read and have a getter only, so a value cannot be assigned to
  // the set through them. They pair TV and TO with jehlicnata and listnata; a further split needs
  // a getter for both TV and TO to keep the pairs even.
  static const TClassInfo info = rtl::ClassBuilder<TDrevinaMN>("TDrevinaMN", &TLesniMnozina::StaticClass(), kUnit)
      .read("TV_jehlicnata", &TDrevinaMN::GetTV_jehlicnata)
      .read("TO_jehlicnata", &TDrevinaMN::GetTO_jehlicnata)
      .read("TV_listnata", &TDrevinaMN::GetTV_listnata)
      .read("TO_listnata", &TDrevinaMN::GetTO_listnata);
  return info;
}
// Does by hand what the last line of PLAN_SET does: ties the set to TDrevina as element class and
// to the prefix "DREV". Without this call the set would not be told which class its elements have.
TDrevinaMN::TDrevinaMN() { Init(TDrevina::StaticClass(), "DREV"); }

// PlochaZalesneni is the one property of this set with a setter. The others are answers computed
// by getters, so code that changes the set through published names has to go through
// PlochaZalesneni or through the TZalesneni elements.
const TClassInfo& TZalesneniMN::StaticClass() {
  // The chain of calls ends in a conversion to TClassInfo, and the result is const. A property
  // therefore has to be added inside this one expression; nothing can be appended to info
  // afterwards.
  static const TClassInfo info = rtl::ClassBuilder<TZalesneniMN>("TZalesneniMN", &TLesniMnozina::StaticClass(), kUnit)
      .read("Zalesneni", &TZalesneniMN::GetZalesneni)
      .prop("PlochaZalesneni", &TZalesneniMN::GetPlochaZalesneni, &TZalesneniMN::SetPlochaZalesneni)
      .read("ProcentoZalesneni", &TZalesneniMN::GetProcentoZalesneni)
      .read("Pl_Listnata", &TZalesneniMN::GetPl_Listnata)
      .read("Pl_Jehlicnata", &TZalesneniMN::GetPl_Jehlicnata);
  return info;
}
// The prefix "ZAL" belongs to the set, while the names published by the element class TZalesneni,
// such as ZAL_P and ZAL_DR, are separate strings. Changing one does not change the other.
TZalesneniMN::TZalesneniMN() { Init(TZalesneni::StaticClass(), "ZAL"); }

// Reading and writing go by different names here. KategorieVcetnePrekryvu has only a getter, and
// the new value is given through NovaKategorieVcetnePrekryvu or
// NovaKategorieVcetnePrekryvuSCarkama, which have only setters. Code that writes a value and wants
// to check it must read it back under the other name.
const TClassInfo& TKategorie1MN::StaticClass() {
  // The builder takes pointers to members, so a renamed or removed getter is caught by the
  // compiler. The quoted names are plain text and are not: a typing error there compiles and shows
  // up only when somebody asks for the property.
  static const TClassInfo info = rtl::ClassBuilder<TKategorie1MN>("TKategorie1MN", &TLesniMnozina::StaticClass(), kUnit)
      .read("KATEGORIEint", &TKategorie1MN::GetKATEGORIEint)
      .read("Kategorie1", &TKategorie1MN::GetKategorie1)
      .read("KategorieVcetnePrekryvu", &TKategorie1MN::GetKategorieVcetnePrekryvu)
      .read("KategorieVcetnePrekryvuSMezerama", &TKategorie1MN::GetKategorieVcetnePrekryvuSMezerama)
      .write("NovaKategorieVcetnePrekryvu", &TKategorie1MN::SetNovaKategorieVcetnePrekryvu)
      .write("NovaKategorieVcetnePrekryvuSCarkama", &TKategorie1MN::SetNovaKategorieVcetnePrekryvuSCarkama);
  return info;
}
// Here the prefix "KTG" has no likeness to the names TKategorie1 publishes, KATEGORIE and
// KAT_SPEC, so it cannot be derived from them and has to be looked up in this line.
TKategorie1MN::TKategorie1MN() { Init(TKategorie1::StaticClass(), "KTG"); }

// Follows the same split as TKategorie1MN, with getters under the plain names and setters under
// separate ones. The exception to the naming is ZvlStVcetnePrekryvuBezMazani: it has no "Nova" in
// front, yet it is write-only too.
const TClassInfo& TZvlStMN::StaticClass() {
  // Three write-only names lead to three different setters, so they are not interchangeable
  // spellings of one operation. Which one a caller picks decides which method runs, even where the
  // text handed over is the same.
  static const TClassInfo info = rtl::ClassBuilder<TZvlStMN>("TZvlStMN", &TLesniMnozina::StaticClass(), kUnit)
      .read("ZvlSt", &TZvlStMN::GetZvlSt)
      .read("ZvlStVcetnePrekryvu", &TZvlStMN::GetZvlStVcetnePrekryvu)
      .write("NovaZvlStVcetnePrekryvu", &TZvlStMN::SetNovaZvlStVcetnePrekryvu)
      .write("NovaZvlStVcetnePrekryvuSCarkama", &TZvlStMN::SetNovaZvlStVcetnePrekryvuSCarkama)
      .write("ZvlStVcetnePrekryvuBezMazani", &TZvlStMN::SetZvlStVcetnePrekryvuBezMazani);
  return info;
}
// Element class and prefix are given together, as in the macro. If the element class were changed
// here alone, the getters declared for this set would meet elements of another class than TZvlSt.
TZvlStMN::TZvlStMN() { Init(TZvlSt::StaticClass(), "ZVLST"); }

// ---------------------------------------------------------------- small rows

const TClassInfo& TRadekPole::StaticClass() {
  // Klasifikator is changed through SetKlasifikator, while ProPlocha and Soucet are bound as
  // fields and are written straight into the object. An assignment to the latter two by name
  // therefore runs no code of this class, so a rule tying them to other values would need a setter
  // first.
  static const TClassInfo info = rtl::ClassBuilder<TRadekPole>("TRadekPole", &TElement::StaticClass(), kUnit)
      .prop("Klasifikator", &TRadekPole::Klasifikator, &TRadekPole::SetKlasifikator)
      .field("ProPlocha", &TRadekPole::ProPlocha)
      .field("Soucet", &TRadekPole::Soucet);
  return info;
}

// The class adds no properties but still needs its own metadata. Without this function a call on
// TFPole would fall back to the inherited StaticClass() and report the parent's name.
const TClassInfo& TFPole::StaticClass() {
  // With nothing chained on, what can be reached by name is what TOwnerEntity and its ancestors
  // publish. The parent pointer is what makes those reachable, so it has to follow the C++ base
  // class.
  static const TClassInfo info = rtl::ClassBuilder<TFPole>("TFPole", &TOwnerEntity::StaticClass(), kUnit);
  return info;
}

const TClassInfo& TOwPopisText::StaticClass() {
  // ODD and PORDIL are read-only and come from getters, so the row cannot be moved to another
  // place by assigning to these names. This is the element class given to the set TOwPopisTextMN,
  // with the prefix "PopTx".
  static const TClassInfo info = rtl::ClassBuilder<TOwPopisText>("TOwPopisText", &TOwnerEntity::StaticClass(), kUnit)
      .read("ODD", &TOwPopisText::GetODD)
      .read("PORDIL", &TOwPopisText::GetPORDIL);
  return info;
}

// Wraps a single number as an element so that it can live in a set. It is the element class of
// TNasobny_LongIntMN, and so also concerns TSeznamStranek, whose metadata names that set as
// parent.
const TClassInfo& TNasobny_LongInt::StaticClass() {
  // Assignment by name goes through SetCISLO_LongInt and not straight into the member, so anything
  // the setter does also happens for values that arrive by property name. Binding it with field
  // would bypass that.
  static const TClassInfo info = rtl::ClassBuilder<TNasobny_LongInt>("TNasobny_LongInt", &TObecnyLesniPrvek::StaticClass(), kUnit)
      .prop("CISLO_LongInt", &TNasobny_LongInt::CISLO_LongInt, &TNasobny_LongInt::SetCISLO_LongInt);
  return info;
}

// The counterpart of TNasobny_LongInt with CISLO_TEL as its one published value. The two stay
// separate classes with separate names, so a set of one kind is not taken for a set of the other
// by its class name.
const TClassInfo& TNasobny_Vlastnik::StaticClass() {
  // The parent here is TObecnyLesniPrvek directly and not TLesniPrvek, so totals such as
  // TezbyCelkem or ZasobaCelkem are not published for these rows.
  static const TClassInfo info = rtl::ClassBuilder<TNasobny_Vlastnik>("TNasobny_Vlastnik", &TObecnyLesniPrvek::StaticClass(), kUnit)
      .prop("CISLO_TEL", &TNasobny_Vlastnik::CISLO_TEL, &TNasobny_Vlastnik::SetCISLO_TEL);
  return info;
}

// ---------------------------------------------------------------- base levels

const TClassInfo& TLesniPrvek::StaticClass() {
  using T = TLesniPrvek;
  // What is listed here is reachable on the descendants too, from TLHC down to TDrevina, so a new
  // name must not collide with one of theirs. The TL totals have counterparts in TEtaz and
  // TDrevina: TL8_16Celkem here, Etaz_TL8_16 there and TL8_16 on the species row, so a changed
  // class boundary touches all three lists. The published name ciselNerion is served by
  // GetciselNerionOwnEnt. JeNactenCely is marked as not stored, which keeps this loading flag out
  // of the model stream.
  static const TClassInfo info = rtl::ClassBuilder<T>("TLesniPrvek", &TObecnyLesniPrvek::StaticClass(), kUnit)
      .field("KontrolaP0110", &T::KontrolaP0110)
      .read("TezbyCelkem", &T::GetTezbyCelkem)
      .read("TezbyVychovne", &T::GetTezbyVychovne)
      .read("ZasobaCelkem", &T::GetZasobaCelkem)
      .read("HektarovaZasobaCelkem", &T::GetHektarovaZasobaCelkem)
      .read("SouseCelkem", &T::GetSouseCelkem)
      .read("Cisla_Tel", &T::GetCisla_Tel)
      .read("POCET_KMENUCelkem", &T::GetPOCET_KMENUCelkem)
      .read("VYCETNI_ZAKLADNACelkem", &T::GetVYCETNI_ZAKLADNACelkem)
      .read("TVybCelkem", &T::GetTVybCelkem)
      .read("TL8_16Celkem", &T::GetTL8_16Celkem)
      .read("TL16_24Celkem", &T::GetTL16_24Celkem)
      .read("TL24_36Celkem", &T::GetTL24_36Celkem)
      .read("TL36_52Celkem", &T::GetTL36_52Celkem)
      .read("TL52_72Celkem", &T::GetTL52_72Celkem)
      .read("TL72_plusCelkem", &T::GetTL72_plusCelkem)
      .read("ciselNerion", &T::GetciselNerionOwnEnt)
      .field("JeNactenCely", &T::JeNactenCely).stored(false);
  return info;
}

// Gives the composite levels, among them TLHC, TOddeleni, TDilec, TPorost and TMajitel, two area
// totals under common names. Code working on a mixed list of these levels can ask for PlochaPUPFL
// without knowing the exact class.
const TClassInfo& TLesniSlozenyPrvek::StaticClass() {
  using T = TLesniSlozenyPrvek;
  // Both areas have getters only. To change them, the parts they are worked out from have to
  // change; there is no setter at this level.
  static const TClassInfo info = rtl::ClassBuilder<T>("TLesniSlozenyPrvek", &TLesniPrvek::StaticClass(), kUnit)
      .read("PlochaPUPFL", &T::GetPlochaPUPFL)
      .read("VymeraPUPFL", &T::GetVymeraPUPFL);
  return info;
}

// Many values are published under more than one name, but a second name does not mean a second
// value. The LHO_ names are aliases that point by text to the LHP_ property, so LHO_TAX and
// LHP_TAX reach the same member.
const TClassInfo& TLHC::StaticClass() {
  using T = TLHC;
  // A stored call qualifies the property directly in front of it, so moving a line without its
  // flag changes what the stream contains. The _XML variants are marked false because the plain
  // field, such as ETAT_TO, already carries the value. Six LHO_ aliases are marked false for the
  // same reason; LHO_OD, LHO_DO and LHO_NEZDAR carry no flag, so check the effect on streams
  // before making them alike. An alias target is not checked by the compiler: each one here was
  // declared earlier in the chain, and renaming LHP_OD means changing LHO_OD too.
  static const TClassInfo info = rtl::ClassBuilder<T>("TLHC", &TLesniSlozenyPrvek::StaticClass(), kUnit)
      .field("LHC_KOD", &T::LHC_KOD)
      .prop("LHC_KOD_XML", &T::GetLHC_KOD_XML, &T::SetLHC_KOD_XML).stored(false)
      .field("LHC_KOD_ID", &T::LHC_KOD_ID)
      .field("LHC_NAZ", &T::LHC_NAZ)
      .field("LHP_OD", &T::LHP_OD)
      .field("LHP_DO", &T::LHP_DO)
      .alias("LHO_OD", "LHP_OD")
      .alias("LHO_DO", "LHP_DO")
      .prop("UKVR_KOD", &T::GetUKVR_KOD, &T::SetUKVR_KOD)
      .field("PUVOD_DAT", &T::PUVOD_DAT)
      .field("ETAT_TO", &T::ETAT_TO)
      .field("ETAT_TV", &T::ETAT_TV)
      .prop("ETAT_TO_XML", &T::GetETAT_TO_XML, &T::SetETAT_TO_XML).stored(false)
      .prop("ETAT_TV_XML", &T::GetETAT_TV_XML, &T::SetETAT_TV_XML).stored(false)
      .field("ETAT", &T::ETAT)
      .field("ETAT_TVYB", &T::ETAT_TVYB)
      .field("LHP_Z_OD", &T::LHP_Z_OD)
      .field("LHP_Z_DO", &T::LHP_Z_DO)
      .field("LHP_Z_TAX", &T::LHP_Z_TAX)
      .field("LHP_TAX", &T::LHP_TAX)
      .field("LHP_LIC", &T::LHP_LIC)
      .field("LHP_Z_LIC", &T::LHP_Z_LIC)
      .alias("LHO_Z_OD", "LHP_Z_OD").stored(false)
      .alias("LHO_Z_DO", "LHP_Z_DO").stored(false)
      .alias("LHO_Z_TAX", "LHP_Z_TAX").stored(false)
      .alias("LHO_TAX", "LHP_TAX").stored(false)
      .alias("LHO_LIC", "LHP_LIC").stored(false)
      .alias("LHO_Z_LIC", "LHP_Z_LIC").stored(false)
      .field("MVYCH_DO40", &T::MVYCH_DO40)
      .field("VYCH_DO40", &T::VYCH_DO40)
      .prop("MVYCH_DO40_XML", &T::GetMVYCH_DO40_XML, &T::SetMVYCH_DO40_XML).stored(false)
      .prop("VYCH_DO40_XML", &T::GetVYCH_DO40_XML, &T::SetVYCH_DO40_XML).stored(false)
      .field("TEZ_PROC", &T::TEZ_PROC)
      .field("NOR_PAS", &T::NOR_PAS)
      .field("LHC_PN_PRO", &T::LHC_PN_PRO)
      .field("LHC_IND", &T::LHC_IND)
      .field("LHC_IND_TV", &T::LHC_IND_TV)
      .field("LHC_IND_TO", &T::LHC_IND_TO)
      .field("LHC_MAX", &T::LHC_MAX)
      .field("LHP_NEZDAR", &T::LHP_NEZDAR)
      .alias("LHO_NEZDAR", "LHP_NEZDAR")
      .field("KU_DATUM", &T::KU_DATUM)
      .field("VerzeProDera1", &T::VerzeProDera1)
      .field("VerzeProSRZDolbeny", &T::VerzeProSRZDolbeny)
      .field("VerzeProVorna", &T::VerzeProVorna)
      .field("ExportProDAZ", &T::ExportProDAZ)
      .field("VerzeProLomav", &T::VerzeProLomav)
      .prop("LHO", &T::GetLHO, &T::SetLHO);
  // The parent chain built on the way here is TLesniSlozenyPrvek, TLesniPrvek and
  // TObecnyLesniPrvek, outermost ancestor first. The first request for TLHC pays for all of them;
  // later requests only return the reference.
  return info;
}

// ODD is the number that TOddeleni::ApplyOwnerTransformation compares with the "ODD" value of a
// row to decide whether the row belongs to this division. A division whose ODD is 12 takes rows
// with 12 and passes over the others.
const TClassInfo& TOddeleni::StaticClass() {
  using T = TOddeleni;
  // ODD goes through SetODD, whereas ODD_ID shows the member RId directly. ODD_ID and Ulozeno are
  // marked as not stored, so neither travels with the model. The compartments are offered
  // read-only through DilecMN, SmazanyDilecMN and Dilec: a caller can get at the set but cannot
  // replace it by assigning to the property.
  static const TClassInfo info = rtl::ClassBuilder<T>("TOddeleni", &TLesniSlozenyPrvek::StaticClass(), kUnit)
      .prop("ODD", &T::ODD, &T::SetODD)
      .field("ODD_ID", &T::RId).stored(false)
      .read("OwnerLHC_KOD", &T::GetOwnerLHC_KOD)
      .read("OwnerLHC_NAZ", &T::GetOwnerLHC_NAZ)
      .read("DilecMN", &T::GetDilecMN)
      .read("SmazanyDilecMN", &T::GetSmazanyDilecMN)
      .read("Dilec", &T::GetDilec)
      .field("Ulozeno", &T::Ulozeno).stored(false);
  return info;
}

// DIL is the compartment's own text, and the "DIL" value of an owner transformation row is matched
// to a compartment by DilecJmenem. The list of those rows, transformace_, is not published here,
// so it cannot be reached by property name and needs TransformaceDleMajitele().
const TClassInfo& TDilec::StaticClass() {
  using T = TDilec;
  // DIL is written through SetDIL. The two CeleOznaceni names are getters, so a compartment is
  // renamed through DIL and not by assigning the full designation.
  static const TClassInfo info = rtl::ClassBuilder<T>("TDilec", &TLesniSlozenyPrvek::StaticClass(), kUnit)
      .prop("DIL", &T::DIL, &T::SetDIL)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("CeleOznaceniKratce", &T::GetCeleOznaceniKratce);
  return info;
}

// Several published names are views of one member. ZONACE and PODZONA share ZONACE, CISLO_ZONY and
// EVCISLO_ZONY share CISLO_ZONY, and OLH_98 and OLH_98n share OLH_98n. In each pair both are
// stored, so a stream holds the value twice and, on loading, the one assigned last stands.
const TClassInfo& TPorost::StaticClass() {
  using T = TPorost;
  // storedByDefault(false) turns the default round: a property reaches the stream only with
  // stored(true) behind it, so a new persistent value needs the flag. PAS_OHR reads through
  // GetPAS_OHR but writes straight to PAS_OHR, and PAS_OHR_XML writes to the same place with
  // another getter. POR_TEXT_Vse and POR_TEXT_Xml use the same two methods, and only the first is
  // stored. MAJ_NAZ is read-only, while MAJ_NAZ_xml adds a setter to the same getter. ORG_UROVEN
  // is left out of the stream; its numbered parts 1 to 3 are in it.
  static const TClassInfo info = rtl::ClassBuilder<T>("TPorost", &TLesniSlozenyPrvek::StaticClass(), kUnit)
      .storedByDefault(false)
      .prop("POR", &T::POR, &T::SetPOR).stored(true)
      .prop("PAS_OHR", &T::GetPAS_OHR, &T::PAS_OHR).stored(true)
      .prop("PAS_OHR_XML", &T::GetPAS_OHR_XML, &T::PAS_OHR)
      .prop("LES_OBL", &T::GetLES_OBL, &T::SetLES_OBL).stored(true)
      .prop("LES_PODOBL", &T::LES_PODOBL, &T::SetLES_PODOBL).stored(true)
      .read("LES_PODOBL_XML", &T::GetLES_PODOBL_XML)
      .read("LES_OBL_XML", &T::GetLES_OBL_XML)
      .field("KAT_SPEC", &T::KAT_SPEC).stored(true)
      .prop("ZVL_STATUT", &T::GetZVL_STATUT, &T::SetZVL_STATUT)
      .prop("ZVL_STATUT_XML", &T::GetZVL_STATUT_XML, &T::SetZVL_STATUT_XML)
      .read("ZVL_STATUTLom", &T::GetZVL_STATUTLom)
      .prop("ZVL_STATUT2", &T::GetZVL_STATUT2, &T::SetZVL_STATUT2)
      .prop("ZVL_STATUT3", &T::GetZVL_STATUT3, &T::SetZVL_STATUT3)
      .write("ZVL_ST_Pridej", &T::SetZVL_ST_Pridej)
      .field("MAJ_KOD", &T::MAJ_KOD).stored(true)
      .field("MAJ_DRUH", &T::MAJ_DRUH).stored(true)
      .read("MAJ_NAZ", &T::GetMAJ_NAZ)
      .prop("MAJ_NAZ_xml", &T::GetMAJ_NAZ, &T::SetMAJ_NAZ_xml)
      .read("MAJ_DR_NAZ", &T::GetMAJ_DR_NAZ)
      .field("SDR_POR", &T::SDR_POR).stored(true)
      .field("DRUH_POZ", &T::DRUH_POZ).stored(true)
      .field("OLH_98", &T::OLH_98n).stored(true)
      .field("OLH_98n", &T::OLH_98n).stored(true)
      .read("OLH_LIC", &T::GetOLH_LIC)
      .read("OLH_PRAV_TIT", &T::GetOLH_PRAV_TIT)
      .read("OLH_ID", &T::GetOLH_ID)
      .prop("OLH_XML", &T::GetOLH_XML, &T::SetOLH_XML)
      .read("POR_TEXT", &T::GetPOR_TEXT)
      .read("POR_TEXT_1Radek", &T::GetPOR_TEXT_1Radek)
      .prop("POR_TEXT_Vse", &T::GetPOR_TEXT_Vse, &T::SetPOR_TEXT_Vse).stored(true)
      .prop("POR_TEXT_Xml", &T::GetPOR_TEXT_Vse, &T::SetPOR_TEXT_Vse)
      .read("POR_TEXT_Vse_BezZavin", &T::GetPOR_TEXT_Vse_BezZavin)
      .write("PRIDPOZN", &T::SetPRIDPOZN)
      .field("HIST_ROZD", &T::HIST_ROZD).stored(true)
      .field("HIST_LHC", &T::HIST_LHC).stored(true)
      .field("HIST_LHPOD", &T::HIST_LHPOD).stored(true)
      .field("KATEG_ST", &T::KATEG_ST).stored(true)
      .read("HlavniKATEGORIE", &T::GetHlavniKATEGORIE)
      .read("HlavniZVL_STATUT", &T::GetHlavniZVL_STATUT)
      .read("CisHlKATEG", &T::GetCisHlKATEG)
      .field("DRUH_UZIV_ST", &T::DRUH_UZIV_ST).stored(true)
      .field("TER_SK_POR_ST", &T::TER_SK_POR_ST).stored(true)
      .prop("ORG_UROVEN1", &T::GetORG_UROVEN1, &T::SetORG_UROVEN1).stored(true)
      .prop("ORG_UROVEN2", &T::GetORG_UROVEN2, &T::SetORG_UROVEN2).stored(true)
      .prop("ORG_UROVEN3", &T::GetORG_UROVEN3, &T::SetORG_UROVEN3).stored(true)
      .read("ORG_UROVEN1_nazev", &T::GetORG_UROVEN1_nazev)
      .read("ORG_UROVEN2_nazev", &T::GetORG_UROVEN2_nazev)
      .read("ORG_UROVEN3_nazev", &T::GetORG_UROVEN3_nazev)
      .prop("ORG_UROVEN", &T::GetORG_UROVEN, &T::SetORG_UROVEN)
      .read("OLH_nazev", &T::GetOLH_nazev)
      .read("DRUH_POZ_nazev", &T::GetDRUH_POZ_nazev)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("CeleOznaceniKratce", &T::GetCeleOznaceniKratce)
      .field("PoradiAktualnihoKatastruZeSkupin", &T::PoradiAktualnihoKatastruZeSkupin)
      .read("PocetKatastruZeSkupin", &T::GetPocetKatastruZeSkupin)
      .read("LES_OBL_nazev", &T::GetLES_OBL_nazev)
      .read("LES_PODOBL_nazev", &T::GetLES_PODOBL_nazev)
      .read("ZVL_STATUT_nazev", &T::GetZVL_STATUT_nazev)
      .read("PAS_OHR_nazev", &T::GetPAS_OHR_nazev)
      .read("SDR_POR_nazev", &T::GetSDR_POR_nazev)
      .read("PocetSkupinBezlaJPaOst", &T::GetPocetSkupinBezlaJPaOst)
      .read("NejvyssiPocetzBzlJPOst", &T::GetNejvyssiPocetzBzlJPOst)
      .read("OlH_DleTb_Majetky", &T::GetOlH_DleTb_Majetky)
      .read("POR_V", &T::GetPOR_V)
      .read("POR_P", &T::GetPOR_P)
      .read("KategorieVcetnePrekryvu_zTabulkyPorostu", &T::GetKategorieVcetnePrekryvu_zTabulkyPorostu)
      .read("ZvlStVcetnePrekryvu_zTabulkyPorostu", &T::GetZvlStVcetnePrekryvu_zTabulkyPorostu)
      .read("Texty_Z_KategPor", &T::GetTexty_Z_KategPor)
      .prop("VLASTNIK", &T::GetVLASTNIK, &T::SetVLASTNIK)
      .field("ZONACE", &T::ZONACE).stored(true)
      .field("PODZONA", &T::ZONACE).stored(true)
      .field("CISLO_ZONY", &T::CISLO_ZONY).stored(true)
      .field("EVCISLO_ZONY", &T::CISLO_ZONY).stored(true)
      .field("Vyb_Les", &T::Vyb_Les).stored(true)
      .field("BezPrir", &T::BezPrir).stored(true)
      .prop("CHKO_Z_POR", &T::GetCHKO_Z_POR, &T::SetCHKO_Z_POR).stored(true);
  // The reference is to a const object shared by all TPorost instances. Per-object state does not
  // belong in it; where storing has to depend on the object, the builder accepts a member
  // function, as M_TEZ_PROC in TEtaz shows.
  return info;
}

// ---------------------------------------------------------------- area elements

const TClassInfo& TLesniPlosnyPrvek::StaticClass() {
  using T = TLesniPlosnyPrvek;
  // Plocha is worked out by accessors and is not stored, but Plocha0, StaraPlocha, Vymera and the
  // flag PouzivatPlochuJakoVymeru are. LES_URAD is likewise left out while LLES_URAD is stored.
  // KAT_PAR_KOD is also reachable as POT_VLAST, stored under the first name only; MNG_REZIM is
  // stored a second time as NPS_KOD_1. LES_URAD_Z_KU_KOD, NactiORPzKU and NactiORPzKU6 are
  // write-only, so assigning to them runs a method and there is nothing to read back. The three
  // kinds of land without stand refer to names in this chain by text, so a rename here has to be
  // followed there.
  static const TClassInfo info = rtl::ClassBuilder<T>("TLesniPlosnyPrvek", &TLesniPrvek::StaticClass(), kUnit)
      .storedByDefault(false)
      .field("PouzivatPlochuJakoVymeru", &T::PouzivatPlochuJakoVymeru).stored(true)
      .field("PlochaDleP0110", &T::PlochaDleP0110).stored(true)
      .field("VymeraDleP0110", &T::VymeraDleP0110).stored(true)
      .field("Plocha0", &T::Plocha0).stored(true)
      .field("StaraPlocha", &T::StaraPlocha).stored(true)
      .field("Vymera", &T::Vymera).stored(true)
      .prop("Plocha", &T::GetPlocha, &T::SetPlocha)
      .field("KVAL_P", &T::KVAL_P).stored(true)
      .field("POT_VLAST", &T::KAT_PAR_KOD)
      .field("KAT_PAR_KOD", &T::KAT_PAR_KOD).stored(true)
      .field("SKUPPARC", &T::SKUPPARC).stored(true)
      .prop("LES_URAD", &T::GetLES_URAD, &T::SetLES_URAD)
      .field("LLES_URAD", &T::LLES_URAD).stored(true)
      .write("LES_URAD_Z_KU_KOD", &T::SetLES_URAD_Z_KU_KOD)
      .write("NactiORPzKU", &T::SetNactiORPzKU)
      .write("NactiORPzKU6", &T::SetNactiORPzKU6)
      .field("KU_KOD", &T::KU_KOD).stored(true)
      .prop("KU_KOD_xml", &T::GetKU_KOD_xml, &T::SetKU_KOD_xml)
      .prop("KATUZE_KOD", &T::GetKU_KOD_xml, &T::SetKU_KOD_xml)
      .prop("ORP", &T::GetORP, &T::SetORP)
      .read("KRAJ", &T::GetKRAJ)
      .read("NazevKatastru", &T::GetNazevKatastru)
      .read("LES_URAD_Nazev", &T::GetLES_URAD_Nazev)
      .read("LES_URAD_NazevBezCisla", &T::GetLES_URAD_NazevBezCisla)
      .read("KU_NAZ", &T::GetNazevKatastru)
      .read("KVAL_P_nazev", &T::GetKVAL_P_nazev)
      .field("Zona1", &T::Zona1).stored(true)
      .prop("CISLO_TEL_XML", &T::GetCISLO_TEL_XML, &T::SetCISLO_TEL_XML)
      .prop("CISLO_TEL_Lom", &T::GetCISLO_TEL_Lom, &T::SetCISLO_TEL_Lom)
      .write("PridejCislo_TEL", &T::SetPridejCislo_TEL)
      .prop("LT", &T::LT, &T::SetLT).stored(true)
      .prop("SLT", &T::GetSLT, &T::SLT).stored(true)
      .field("PLT", &T::PLT).stored(true)
      .read("PLT_XML", &T::GetPLT_XML)
      .read("PLT_nazev", &T::GetPLT_nazev)
      .prop("EVL_KOD", &T::GetEVL_KOD, &T::SetEVL_KOD).stored(true)
      .prop("EVL_KOD_XML", &T::GetEVL_KOD_XML, &T::SetEVL_KOD_XML).stored(true)
      .prop("EVL_KODLom", &T::GetEVL_KODLom, &T::SetEVL_KODLom).stored(true)
      .read("EVL_KODmn", &T::GetEVL_KODmn)
      .field("PO_KOD", &T::PO_KOD).stored(true)
      .field("CHKO_KOD", &T::CHKO_KOD).stored(true)
      .field("CHKO_Z_KOD", &T::CHKO_Z_KOD).stored(true)
      .field("NP_KOD", &T::NP_KOD).stored(true)
      .field("NP_Z_KOD", &T::NP_Z_KOD).stored(true)
      .prop("NPP_KOD", &T::GetNPP_KOD, &T::SetNPP_KOD).stored(true)
      .prop("NPP_KOD_XML", &T::GetNPP_KOD_XML, &T::SetNPP_KOD_XML).stored(true)
      .prop("NPP_KODLom", &T::GetNPP_KODLom, &T::SetNPP_KODLom).stored(true)
      .read("NPP_KODmn", &T::GetNPP_KODmn)
      .prop("NPR_KOD", &T::GetNPR_KOD, &T::SetNPR_KOD).stored(true)
      .prop("NPR_KOD_XML", &T::GetNPR_KOD_XML, &T::SetNPR_KOD_XML).stored(true)
      .prop("NPR_KODLom", &T::GetNPR_KODLom, &T::SetNPR_KODLom).stored(true)
      .read("NPR_KODmn", &T::GetNPR_KODmn)
      .field("PP_KOD", &T::PP_KOD).stored(true)
      .field("PR_KOD", &T::PR_KOD).stored(true)
      .field("SCHU_KOD", &T::SCHU_KOD).stored(true)
      .prop("SCHU_KOD_XML", &T::GetSCHU_KOD_XML, &T::SetSCHU_KOD_XML).stored(true)
      .prop("OCHR_PRIR", &T::GetOCHR_PRIR, &T::SetOCHR_PRIR).stored(true)
      .read("OCHR_PRIR_telvava", &T::GetOCHR_PRIR_telvava)
      .read("OCHR_PRIR_Nazvy", &T::GetOCHR_PRIR_Nazvy)
      .read("OCHR_PRIR_pocet_RadkuProTisk", &T::GetOCHR_PRIR_pocet_RadkuProTisk)
      .field("MNG_REZIM", &T::MNG_REZIM).stored(true)
      .field("NPS_KOD_1", &T::MNG_REZIM).stored(true)
      .read("PR_Nazev", &T::GetPR_Nazev)
      .read("PP_Nazev", &T::GetPP_Nazev)
      .read("PO_Nazev", &T::GetPO_Nazev)
      .read("NP_Z_Nazev", &T::GetNP_Z_Nazev)
      .read("NP_Nazev", &T::GetNP_Nazev)
      .read("CHKO_Z_Nazev", &T::GetCHKO_Z_Nazev)
      .read("CHKO_Nazev", &T::GetCHKO_Nazev)
      .read("SCHU_Nazev", &T::GetSCHU_Nazev)
      .read("PR_Nazev_HEL", &T::GetPR_Nazev_HEL)
      .read("PP_Nazev_HEL", &T::GetPP_Nazev_HEL)
      .read("PO_Nazev_HEL", &T::GetPO_Nazev_HEL)
      .read("NP_Z_KOD_HEL", &T::GetNP_Z_KOD_HEL)
      .read("NP_Nazev_HEL", &T::GetNP_Nazev_HEL)
      .read("CHKO_Z_KOD_HEL", &T::GetCHKO_Z_KOD_HEL)
      .read("CHKO_Nazev_HEL", &T::GetCHKO_Nazev_HEL)
      .read("SCHU_Nazev_HEL", &T::GetSCHU_Nazev_HEL)
      .read("EVL_NazevMN_HEL", &T::GetEVL_NazevMN_HEL)
      .read("NPP_NazevMN_HEL", &T::GetNPP_NazevMN_HEL)
      .read("NPR_NazevMN_HEL", &T::GetNPR_NazevMN_HEL)
      .field("LVS", &T::LVS).stored(true)
      .read("LVS_XML", &T::GetLVS_XML)
      .read("LVS_Nazev", &T::GetLVS_Nazev)
      .read("ChybaVOchrPrir", &T::GetChybaVOchrPrir);
  // The codes with a plain, an _XML and a Lom form, as for EVL, NPP and NPR, have all three forms
  // stored. A loaded object therefore sees three setters for one code, and those setters have to
  // accept each other's results in the order of this chain.
  return info;
}

// The group's area is published under several names with one getter. PSK_P and PSK_P_TAX both read
// GetPlocha but write through SetPSK_P and SetPSK_P_TAX, so they show the same number and differ
// in what an assignment does. PSK_P0 and PSK_V are aliases of the inherited Plocha0 and Vymera.
const TClassInfo& TPorostniSkupina::StaticClass() {
  using T = TPorostniSkupina;
  // PSK is held as an object, so the lambda hands out its text from str(); PSK and PSK_XML share
  // SetPSK. TO_P_P0135 is element 0 of PlochyZasahu, and propT names the type because both
  // accessors are lambdas. PocetCastiSlovne is stored, yet its setter does nothing: the text is
  // written out for readers of the stream, and on loading it is dropped because
  // GetPocetCastiSlovne supplies it again. Pairs such as Revize and BIOTOP_REVIZE, or Rok_Sum and
  // BIOTOP_REVIZE_ROK, are one member stored under two names.
  static const TClassInfo info = rtl::ClassBuilder<T>("TPorostniSkupina", &TLesniPlosnyPrvek::StaticClass(), kUnit)
      .storedByDefault(false)
      .read("PSKzEtazi3", &T::GetPSKzEtazi3)
      .read("PSKzEtaziProKont1", &T::GetPSKzEtaziProKont1)
      .field("PSK_Nactene", &T::PSK_Nactene).stored(true)
      .prop("PSK", [](T& g) { return g.PSK.str(); }, &T::SetPSK).stored(true)
      .prop("PSK_XML", &T::GetPSK_XML, &T::SetPSK)
      .read("STAN_RADA", &T::GetSTAN_RADA)
      .field("PRIB_VZD", &T::PRIB_VZD).stored(true)
      .field("CIL_HS", &T::CIL_HS).stored(true)
      .field("HOSP_TVAR", &T::HOSP_TVAR).stored(true)
      .field("TER_TYP", &T::TER_TYP).stored(true)
      .read("TER_TYP_Nazev", &T::GetTER_TYP_Nazev)
      .field("Terenni_skupina", &T::Terenni_skupina).stored(true)
      .field("Uzivatel", &T::Uzivatel).stored(true)
      .field("HOSP_ZP", &T::HOSP_ZP).stored(true)
      .read("HOSP_ZP_Nazev", &T::GetHOSP_ZP_Nazev)
      .prop("PSK_P", &T::GetPlocha, &T::SetPSK_P).stored(true)
      .prop("PSK_P_TAX", &T::GetPlocha, &T::SetPSK_P_TAX)
      .prop("PSK_P_XML", &T::GetPSK_P_XML, &T::SetPSK_P_XML)
      .prop("PSK_P0_XML", &T::GetPSK_P0_XML, &T::SetPSK_P0_XML)
      .alias("PSK_P0", "Plocha0")
      .prop("PSK_V_XML", &T::GetPSK_V_XML, &T::SetPSK_V_XML)
      .alias("PSK_V", "Vymera")
      .prop("DAN", &T::DAN, &T::SetDAN).stored(true)
      .read("DAN_Nazev", &T::GetDAN_Nazev)
      .read("POT_VLAST_Nazev", &T::GetPOT_VLAST_Nazev)
      .field("PSK_TEXT", &T::PSK_TEXT).stored(true)
      .write("PRIDPOZN", &T::SetPRIDPOZN)
      .read("PocetRadkuProPlanPece", &T::GetPocetRadkuProPlanPece)
      .read("MAJ_KOD", &T::GetMAJ_KOD)
      .read("MAJ_DRUH", &T::GetMAJ_DRUH)
      .read("CelZakmZEtazi", &T::GetCelZakmZEtazi)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("Ozn", &T::GetOzn)
      .read("CeleOznaceniKratce", &T::GetCeleOznaceniKratce)
      .write("PSK_KVAL_Vypocet", &T::SetPSK_KVAL_Vypocet)
      .write("PSK_KVAL_BezVypoctu", &T::SetPSK_KVAL_BezVypoctu)
      .read("PSK_PzEtaz_PP", &T::GetPSK_PzEtaz_PP)
      .field("SRAFA", &T::SRAFA).stored(true)
      .prop("Skup_TO_P", &T::GetSkup_TO_P, &T::SetSkup_TO_P)
      .prop("Skup_TV_P", &T::GetSkup_TV_P, &T::SetSkup_TV_P)
      .prop("Skup_PRO_P", &T::GetSkup_PRO_P, &T::SetSkup_PRO_P)
      .prop("Skup_TV_PRO_P", &T::GetSkup_TV_PRO_P, &T::SetSkup_TV_PRO_P)
      .prop("Skup_PomRek_DomVyst", &T::GetSkup_PomRek_DomVyst, &T::SetSkup_PomRek_DomVyst)
      .field("ZPUSOB_P0135", &T::ZPUSOB_P0135).stored(true)
      .prop("Pl_Zasahu_P0135", &T::GetPl_Zasahu_P0135, &T::SetPl_Zasahu_P0135)
      .field("Proc_P0135", &T::Proc_P0135).stored(true)
      .field("ProcTO_P0135", &T::ProcTO_P0135).stored(true)
      .read("JePritomenNMD_DTO", &T::GetJePritomenNMD_DTO)
      .read("NMD_Text", &T::GetNMD_Text)
      .read("DTO_Text", &T::GetDTO_Text)
      .read("Poznamka_Text", &T::GetPoznamka_Text)
      .field("StareOzn", &T::StareOzn).stored(true)
      .field("Face", &T::Face).stored(true)
      .field("BotanLok", &T::BotanLok).stored(true)
      .field("ZoolLok", &T::ZoolLok).stored(true)
      .field("StupPrir", &T::StupPrir).stored(true)
      .field("TypManag", &T::TypManag).stored(true)
      .read("TypManag_Nazev", &T::GetTypManag_Nazev)
      .propT<double>("TO_P_P0135", [](T& g) { return g.PlochyZasahu[0]; }, [](T& g, double v) { g.PlochyZasahu[0] = v; })
      .alias("PLT_PSK", "PLT")
      .field("TxtNepis", &T::TxtNepis).stored(true)
      .read("TypPrirStan", &T::GetTYP_STANOVISTE_Nazev)
      .read("TYP_STANOVISTE_Nazev", &T::GetTYP_STANOVISTE_Nazev)
      .field("KodPrirStan", &T::KodPrirStan).stored(true)
      .field("TYP_STANOVISTE", &T::KodPrirStan).stored(true)
      .field("Biotop", &T::Biotop).stored(true)
      .field("RSO", &T::RSO).stored(true)
      .field("Revize", &T::Revize).stored(true)
      .field("BIOTOP_REVIZE", &T::Revize).stored(true)
      .field("Prioritni", &T::Prioritni).stored(true)
      .field("BIOTOP_PRIORITNI", &T::Prioritni).stored(true)
      .field("Rok_Sum", &T::Rok_Sum).stored(true)
      .field("BIOTOP_REVIZE_ROK", &T::Rok_Sum).stored(true)
      .field("StupPriroz", &T::StupPriroz).stored(true)
      .field("KodLokDruh", &T::KodLokDruh).stored(true)
      .field("STUPEN_PRIROZENOSTI", &T::StupPriroz).stored(true)
      .field("PocetCasti", &T::PocetCasti).stored(true)
      .propT<B>("PocetCastiSlovne", [](T& g) { return g.GetPocetCastiSlovne(); }, [](T&, const B&) {})
      .stored(true);
  // The closing stored(true) belongs to PocetCastiSlovne. A property appended to the chain has to
  // go behind that flag, not between the two, or it would take the flag over.
  return info;
}

// A parcel part shares the area members of its parent under its own names: PAR_P0r is Plocha0 and
// PAR_Vr is Vymera. The names without the final r, PAR_P0 and PAR_V, are separate getters and
// cannot be assigned.
const TClassInfo& TCastParcely::StaticClass() {
  using T = TCastParcely;
  // CP_P0r is a member of this class, whereas PAR_P0r is the inherited Plocha0, so the two similar
  // names reach different values. CP_P0 and CP_P0r differ as well: the first is a getter, the
  // second the field itself. No stored flags are given, so the builder's default decides for the
  // whole chain.
  static const TClassInfo info = rtl::ClassBuilder<T>("TCastParcely", &TLesniPlosnyPrvek::StaticClass(), kUnit)
      .field("PAR_SKU_KN", &T::PAR_SKU_KN)
      .field("PAR_CIS", &T::PAR_CIS)
      .field("PAR_POD", &T::PAR_POD)
      .field("PAR_DIL", &T::PAR_DIL)
      .field("CP_P0r", &T::CP_P0r)
      .field("CP_CAST", &T::CP_CAST)
      .alias("PAR_P0r", "Plocha0")
      .alias("PAR_Vr", "Vymera")
      .field("DRUH_POZ", &T::DRUH_POZ)
      .read("CP_P0", &T::GetCP_P0)
      .read("PAR_P0", &T::GetPAR_P0)
      .read("PAR_V", &T::GetPAR_V);
  return info;
}

// Collects what the three kinds of land without stand have in common. VYUZITI and INV_CIS are
// fields of this class, and TBezlesi, TJinyPozemek and TOstatni publish them again under their own
// names, for example BZL_DRUH, JP_DRUH and OP_DRUH for VYUZITI.
const TClassInfo& TLesniPlosnyNeporostniPrvek::StaticClass() {
  using T = TLesniPlosnyNeporostniPrvek;
  // The three MAJ_ values have getters only, so the aliases built on them below, such as
  // MAJ_KOD_BZL, give an answer but offer no setter for changing the owner from here.
  static const TClassInfo info = rtl::ClassBuilder<T>("TLesniPlosnyNeporostniPrvek", &TLesniPlosnyPrvek::StaticClass(), kUnit)
      .field("VYUZITI", &T::VYUZITI)
      .field("INV_CIS", &T::INV_CIS)
      .read("MAJ_KOD", &T::GetMAJ_KOD)
      .read("MAJ_DRUH", &T::GetMAJ_DRUH)
      .read("MAJ_NAZ", &T::GetMAJ_NAZ);
  return info;
}

// The second names of the area element's properties, as the three kinds of
// land without stand publish them; `st` marks the stored ones.
const TClassInfo& TBezlesi::StaticClass() {
  using T = TBezlesi;
  // The stored flag on an alias is separate from that of its target. Plocha is not stored in the
  // parent class, but BZL_P is, so the area reaches the stream as BZL_P; CISLO_TEL_BZL does the
  // same for CISLO_TEL_Lom. Where both are stored, as Plocha0 and BZL_P0, the value is written
  // twice. The _XML areas use the methods with PSK in their names. SLT_BZL and SLT_XML read
  // GetSLT_Prevazujici but write to SLT, so reading need not return what was assigned. BZL_VYUZ1
  // shows BZL_VYUZ and ignores writes.
  static const TClassInfo info = rtl::ClassBuilder<T>("TBezlesi", &TLesniPlosnyNeporostniPrvek::StaticClass(), kUnit)
      .storedByDefault(false)
      .prop("BZL", &T::BZL, &T::SetBZL).stored(true)
      .field("BZL_VYUZ", &T::BZL_VYUZ).stored(true)
      .alias("BZL_P0", "Plocha0").stored(true)
      .alias("BZL_P", "Plocha").stored(true)
      .alias("BZL_V", "Vymera").stored(true)
      .prop("BZL_P_XML", &T::GetPSK_P_XML, &T::SetPSK_P_XML)
      .prop("BZL_P0_XML", &T::GetPSK_P0_XML, &T::SetPSK_P0_XML)
      .prop("BZL_V_XML", &T::GetPSK_V_XML, &T::SetPSK_V_XML)
      .alias("BZL_MNG_REZIM", "MNG_REZIM").stored(true)
      .alias("BZL_DRUH", "VYUZITI").stored(true)
      .alias("KVAL_P_BZL", "KVAL_P")
      .alias("KVAL_P_BZL_nazev", "KVAL_P_nazev")
      .alias("POT_VLAST_BZL", "KAT_PAR_KOD")
      .alias("KAT_PAR_KOD_BZL", "KAT_PAR_KOD")
      .alias("SKUPPARC_BZL", "SKUPPARC")
      .alias("INV_CIS_BZL", "INV_CIS").stored(true)
      .alias("MAJ_KOD_BZL", "MAJ_KOD")
      .alias("MAJ_DRUH_BZL", "MAJ_DRUH")
      .alias("MAJ_NAZ_BZL", "MAJ_NAZ")
      .alias("KU_KOD_BZL", "KU_KOD")
      .alias("NazevKatastru_BZL", "NazevKatastru")
      .alias("KU_NAZ_BZL", "NazevKatastru")
      .alias("LES_URAD_BZL", "LES_URAD")
      .alias("LES_URAD_BZL_nazev", "LES_URAD_Nazev")
      .alias("CISLO_TEL_BZL", "CISLO_TEL_Lom").stored(true)
      .alias("OCHR_PRIR_BZL", "OCHR_PRIR").stored(true)
      .alias("LVS_BZL", "LVS").stored(true)
      .alias("LT_BZL", "LT").stored(true)
      .alias("PLT_BZL", "PLT").stored(true)
      .prop("SLT_BZL", &T::GetSLT_Prevazujici, &T::SLT).stored(true)
      .prop("SLT_XML", &T::GetSLT_Prevazujici, &T::SLT).stored(true)
      .prop("BZL_P_st", &T::GetP_st, &T::SetP_st)
      .prop("BZL_V_st", &T::GetV_st, &T::SetV_st)
      .write("BZL_KVAL_Vypocet", &T::SetKVAL_Vypocet)
      .read("Ozn", &T::GetOzn)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("CeleOznaceniKratce", &T::GetCeleOznaceniKratce)
      .read("BZL_DRUH_nazev", &T::GetDRUH_nazev)
      .read("BZL_DRUHVPoradku", &T::GetDRUHVPoradku)
      .propT<B>("BZL_VYUZ1", [](T& b) { return b.BZL_VYUZ; }, [](T&, const B&) {});
  // BZL_VYUZ1 accepts an assignment without effect, which lets code that sets each named property
  // run through without a special case. To change the value, BZL_VYUZ has to be assigned.
  return info;
}

// Built to the same pattern as TBezlesi with JP in the names, so a change to a shared property
// usually means a look at TBezlesi, here and TOstatni. The lists are not identical, though: LT and
// PLT have a second name for TBezlesi and none here.
const TClassInfo& TJinyPozemek::StaticClass() {
  using T = TJinyPozemek;
  // DRUH_POZ and DRUH_POZ_JP are one member under two names, so assigning either changes both. JP
  // is written through SetJP, but JP_PUPFL and JP_VYUZ go straight into the object. JP_P_st and
  // JP_V_st give the area and the extent through GetP_st and GetV_st with their own setters and
  // stay out of the stream; the stored forms are JP_P and JP_V. JP_KVAL_Vypocet is write-only and
  // serves to start SetKVAL_Vypocet by an assignment.
  static const TClassInfo info = rtl::ClassBuilder<T>("TJinyPozemek", &TLesniPlosnyNeporostniPrvek::StaticClass(), kUnit)
      .storedByDefault(false)
      .prop("JP", &T::JP, &T::SetJP).stored(true)
      .field("JP_PUPFL", &T::JP_PUPFL).stored(true)
      .field("DRUH_POZ", &T::DRUH_POZ)
      .field("DRUH_POZ_JP", &T::DRUH_POZ)
      .field("JP_VYUZ", &T::JP_VYUZ).stored(true)
      .alias("JP_P0", "Plocha0").stored(true)
      .alias("JP_P", "Plocha").stored(true)
      .alias("JP_V", "Vymera").stored(true)
      .prop("JP_P_XML", &T::GetPSK_P_XML, &T::SetPSK_P_XML)
      .prop("JP_P0_XML", &T::GetPSK_P0_XML, &T::SetPSK_P0_XML)
      .prop("JP_V_XML", &T::GetPSK_V_XML, &T::SetPSK_V_XML)
      .alias("JP_MNG_REZIM", "MNG_REZIM").stored(true)
      .alias("JP_DRUH", "VYUZITI").stored(true)
      .alias("KVAL_P_JP", "KVAL_P")
      .alias("KVAL_P_JP_nazev", "KVAL_P_nazev")
      .alias("POT_VLAST_JP", "KAT_PAR_KOD")
      .alias("KAT_PAR_KOD_JP", "KAT_PAR_KOD")
      .alias("SKUPPARC_JP", "SKUPPARC")
      .alias("INV_CIS_JP", "INV_CIS").stored(true)
      .alias("MAJ_KOD_JP", "MAJ_KOD")
      .alias("MAJ_DRUH_JP", "MAJ_DRUH")
      .alias("MAJ_NAZ_JP", "MAJ_NAZ")
      .alias("KU_KOD_JP", "KU_KOD")
      .alias("NazevKatastru_JP", "NazevKatastru")
      .alias("KU_NAZ_JP", "NazevKatastru")
      .alias("LES_URAD_JP", "LES_URAD")
      .alias("LES_URAD_JP_nazev", "LES_URAD_Nazev")
      .alias("CISLO_TEL_JP", "CISLO_TEL_Lom").stored(true)
      .alias("OCHR_PRIR_JP", "OCHR_PRIR").stored(true)
      .alias("LVS_JP", "LVS").stored(true)
      .prop("SLT_XML", &T::GetSLT_Prevazujici, &T::SLT).stored(true)
      .prop("JP_P_st", &T::GetP_st, &T::SetP_st)
      .prop("JP_V_st", &T::GetV_st, &T::SetV_st)
      .write("JP_KVAL_Vypocet", &T::SetKVAL_Vypocet)
      .read("Ozn", &T::GetOzn)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("CeleOznaceniKratce", &T::GetCeleOznaceniKratce)
      .read("JP_DRUH_nazev", &T::GetDRUH_nazev)
      .read("JP_DRUHVPoradku", &T::GetDRUHVPoradku)
      .read("DRUH_POZ_JP_nazev", &T::GetDRUH_POZ_JP_nazev);
  return info;
}

// This kind of land answers to two prefixes, OP_ and OST_. Where both exist for a value, the OP_
// name carries stored(true) and the OST_ name does not, so a stream gets OP_P and not OST_P as
// well. Reading and writing work under either.
const TClassInfo& TOstatni::StaticClass() {
  using T = TOstatni;
  // OST is an alias of OP, so an assignment to it reaches SetOP as well. INV_CIS_OST,
  // CISLO_TEL_OST and OCHR_PRIR_OST have no OP_ partner and are therefore stored under the OST
  // name. In the _XML rows each prefix is bound to the same pair of methods: OP_V_XML and
  // OST_V_XML both use GetPSK_V_XML and SetPSK_V_XML, so a new accessor has to be put into both
  // rows.
  static const TClassInfo info = rtl::ClassBuilder<T>("TOstatni", &TLesniPlosnyNeporostniPrvek::StaticClass(), kUnit)
      .storedByDefault(false)
      .prop("OP", &T::OP, &T::SetOP).stored(true)
      .alias("OST", "OP")
      .field("DRUH_POZ", &T::DRUH_POZ).stored(true)
      .field("DRUH_POZ_OST", &T::DRUH_POZ)
      .field("OP_VYUZ", &T::OP_VYUZ).stored(true)
      .field("OST_VYUZ", &T::OP_VYUZ)
      .alias("OP_P0", "Plocha0").stored(true)
      .alias("OST_P0", "Plocha0")
      .alias("OP_P", "Plocha").stored(true)
      .alias("OST_P", "Plocha")
      .alias("OP_V", "Vymera").stored(true)
      .alias("OST_V", "Vymera")
      .prop("OP_P_XML", &T::GetPSK_P_XML, &T::SetPSK_P_XML)
      .prop("OST_P_XML", &T::GetPSK_P_XML, &T::SetPSK_P_XML)
      .prop("OP_P0_XML", &T::GetPSK_P0_XML, &T::SetPSK_P0_XML)
      .prop("OST_P0_XML", &T::GetPSK_P0_XML, &T::SetPSK_P0_XML)
      .prop("OP_V_XML", &T::GetPSK_V_XML, &T::SetPSK_V_XML)
      .prop("OST_V_XML", &T::GetPSK_V_XML, &T::SetPSK_V_XML)
      .alias("OP_DRUH", "VYUZITI").stored(true)
      .alias("KVAL_P_OST", "KVAL_P")
      .alias("POT_VLAST_OST", "KAT_PAR_KOD")
      .alias("KAT_PAR_KOD_OST", "KAT_PAR_KOD")
      .alias("SKUPPARC_OST", "SKUPPARC")
      .alias("INV_CIS_OST", "INV_CIS").stored(true)
      .alias("MAJ_KOD_OST", "MAJ_KOD")
      .alias("MAJ_DRUH_OST", "MAJ_DRUH")
      .alias("MAJ_NAZ_OST", "MAJ_NAZ")
      .alias("KU_KOD_OST", "KU_KOD")
      .alias("LES_URAD_OST", "LES_URAD")
      .alias("CISLO_TEL_OST", "CISLO_TEL_Lom").stored(true)
      .alias("OCHR_PRIR_OST", "OCHR_PRIR").stored(true)
      .prop("OST_P_st", &T::GetP_st, &T::SetP_st)
      .prop("OST_V_st", &T::GetV_st, &T::SetV_st)
      .write("OST_KVAL_Vypocet", &T::SetKVAL_Vypocet)
      .read("Ozn", &T::GetOzn)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("CeleOznaceniKratce", &T::GetCeleOznaceniKratce)
      .read("OP_DRUH_nazev", &T::GetDRUH_nazev)
      .read("OP_DRUHVPoradku", &T::GetDRUHVPoradku);
  return info;
}

// ---------------------------------------------------------------- storey and rows

const TClassInfo& TEtaz::StaticClass() {
  using T = TEtaz;
  // The order in this chain decides about storing. Names up to Podil_TO_P are stored unless marked
  // otherwise; storedByDefault(false) then stands in the middle, and what follows is derived or an
  // alternative form. A new persistent field belongs above that line. M_TEZ_PROC asks
  // IsM_TEZ_PROCStored for each object, while ODVOZ_TEZ is kept out in all cases. STR_VRS and
  // STROMOVA_VRSTVA share a member, as do TBH_P and TBH_P_TAX. ZAL_P_ETAZ is an alias and takes
  // assignments like ZAL_P, but ZAL_DRUH_ETAZ is bound with read and does not.
  static const TClassInfo info = rtl::ClassBuilder<T>("TEtaz", &TLesniPrvek::StaticClass(), kUnit)
      .prop("ETAZ", &T::ETAZ, &T::SetETAZ)
      .field("ETAZ_nactene", &T::ETAZ_nactene)
      .field("HS", &T::HS)
      .field("ETAZ_PP", &T::ETAZ_PP)
      .field("ETAZ_PS", &T::ETAZ_PS)
      .field("ETAZ_PSMenit", &T::ETAZ_PSMenit)
      .field("PODIL_ET", &T::PODIL_ET)
      .field("OBMYTI", &T::OBMYTI)
      .field("OBN_DOBA", &T::OBN_DOBA)
      .field("POC_OBNOVY", &T::POC_OBNOVY)
      .field("VEK", &T::VEK)
      .field("ZAKM", &T::ZAKM)
      .field("KVAL_HS", &T::KVAL_HS)
      .field("M_Z_ZASOBY", &T::M_Z_ZASOBY)
      .prop("M_TEZ_PROC", &T::GetM_TEZ_PROC, &T::M_TEZ_PROC).stored(&T::IsM_TEZ_PROCStored)
      .prop("ODVOZ_TEZ", &T::GetODVOZ_TEZ, &T::ODVOZ_TEZ).stored(false)
      .field("Rok_zjisteni_zasoby", &T::Rok_zjisteni_zasoby)
      .prop("MZDi", &T::GetMZDi, &T::SetMZDi)
      .prop("MZDs", &T::GetMZDs, &T::SetMZDs)
      .read("MZD", &T::MZD)
      .field("HOSP_TV", &T::HOSP_TV)
      .prop("EtVedle", &T::EtVedle, &T::SetEtVedle)
      .field("EKOL_HOD", &T::EKOL_HOD)
      .field("STR_VRS", &T::STR_VRS)
      .field("STROMOVA_VRSTVA", &T::STR_VRS)
      .field("PRO_P", &T::PRO_P)
      .field("PRO_PMenit", &T::PRO_PMenit)
      .field("PRO_NAL", &T::PRO_NAL)
      .field("PRO_POC", &T::PRO_POC)
      .field("TV_P", &T::TV_P)
      .field("TV_PMenit", &T::TV_PMenit)
      .field("TV_NAL", &T::TV_NAL)
      .field("TV_POC", &T::TV_POC)
      .field("TO_P", &T::TO_P)
      .field("TO_PMenit", &T::TO_PMenit)
      .prop("TO_NAL", &T::GetTO_NAL, &T::TO_NAL)
      .prop("TO_DUVOD", &T::GetTO_DUVOD, &T::TO_DUVOD)
      .prop("TO_ZPUSOB", &T::GetTO_ZPUSOB, &T::TO_ZPUSOB)
      .field("TBH_P", &T::TBH_P)
      .field("TBH_P_TAX", &T::TBH_P)
      .field("ProcentoTBH", &T::ProcentoTBH)
      .field("TVYB_P", &T::TVYB_P)
      .field("TVYB_NAL", &T::TVYB_NAL)
      .field("ZP_TEZ_ST", &T::ZP_TEZ_ST)
      .field("TER_TYP_ST", &T::TER_TYP_ST)
      .field("NALEH_ST", &T::NALEH_ST)
      .field("ChybaHSDlePhs", &T::ChybaHSDlePhs).stored(false)
      .field("PlochaZalesneniMenit", &T::PlochaZalesneniMenit)
      .field("Podil_TO_P", &T::Podil_TO_P)
      .storedByDefault(false)
      .read("IEtaze", &T::GetIEtaze)
      .prop("ETAZ_XML", &T::GetETAZ_XML, &T::SetETAZ_XML)
      .prop("TV_P_TAX", &T::GetTV_P_TAX, &T::SetTV_P_TAX)
      .prop("TO_P_TAX", &T::GetTO_P_TAX, &T::SetTO_P_TAX)
      .write("TO_P_ZAL", &T::SetTO_P_ZAL)
      .prop("ZAL_DRUH", &T::GetZAL_DRUH, &T::SetZAL_DRUH)
      .read("ZAL_DRUH_ETAZ", &T::GetZAL_DRUH)
      .prop("ZAL_P", &T::GetZAL_P, &T::SetZAL_P)
      .alias("ZAL_P_ETAZ", "ZAL_P")
      .prop("ZAL_P_TAX", &T::GetZAL_P_TAX, &T::SetZAL_P_TAX)
      .prop("Etaz_ZAS_CELKRozpocit", &T::GetEtaz_ZAS_CELKRozpocit, &T::SetEtaz_ZAS_CELKRozpocit)
      .prop("Etaz_ZAS_HARozpocit", &T::GetEtaz_ZAS_HARozpocit, &T::SetEtaz_ZAS_HARozpocit)
      .prop("ETAZ_PP_XML", &T::GetETAZ_PP_XML, &T::SetETAZ_PP_XML)
      .prop("ETAZ_PS_XML", &T::GetETAZ_PS_XML, &T::SetETAZ_PS_XML)
      .prop("TVYB_P_XML", &T::GetTVYB_P_XML, &T::SetTVYB_P_XML)
      .prop("PRO_P_XML", &T::GetPRO_P_XML, &T::SetPRO_P_XML)
      .prop("TV_P_XML", &T::GetTV_P_XML, &T::SetTV_P_XML)
      .prop("TO_P_XML", &T::GetTO_P_XML, &T::SetTO_P_XML)
      .prop("ZAL_P_xml", &T::GetZAL_P_xml, &T::SetZAL_P_xml)
      .prop("ZAL_DRUH_xml", &T::GetZAL_DRUH_xml, &T::SetZAL_DRUH_xml)
      .prop("ZAKM_XML", &T::GetZAKM_XML, &T::SetZAKM_XML)
      .read("MZD_xml", &T::GetMZD_xml)
      .write("TO_NAL_P0135", &T::SetTO_NAL_P0135)
      .write("TO_ZPUSOB_P0135", &T::SetTO_ZPUSOB_P0135)
      .read("Etaz_ZAS_CELK", &T::GetEtaz_ZAS_CELK)
      .read("Etaz_ZAS_HA", &T::GetEtaz_ZAS_HA)
      .read("ZastoupeniDrevin", &T::GetZastoupeniDrevin)
      .read("Etaz_POCET_KMENU", &T::GetEtaz_POCET_KMENU)
      .read("Etaz_VYCETNI_ZAKLADNA", &T::GetEtaz_VYCETNI_ZAKLADNA)
      .read("Etaz_TVyb", &T::GetEtaz_TVyb)
      .read("Etaz_TL8_16", &T::GetEtaz_TL8_16)
      .read("Etaz_TL16_24", &T::GetEtaz_TL16_24)
      .read("Etaz_TL24_36", &T::GetEtaz_TL24_36)
      .read("Etaz_TL36_52", &T::GetEtaz_TL36_52)
      .read("Etaz_TL52_72", &T::GetEtaz_TL52_72)
      .read("Etaz_TL72_plus", &T::GetEtaz_TL72_plus)
      .read("Etaz_OBJ_SOUS", &T::GetEtaz_OBJ_SOUS)
      .read("EtazN_ObjemHaTV", &T::GetEtazN_ObjemHaTV)
      .read("Etaz_TV", &T::GetEtaz_TV)
      .read("Etaz_TO", &T::GetEtaz_TO)
      .read("EtazZAS_CELzeZASTaZAKM", &T::GetEtazZAS_CELzeZASTaZAKM)
      .read("RedukovanaPlochaT0", &T::GetRedukovanaPlochaT0)
      .read("RedukovanaPlochaEtDleZasoby", &T::GetRedukovanaPlochaEtDleZasoby)
      .read("ZastoupeniDrevinZal", &T::GetZastoupeniDrevinZal)
      .read("NejmensiTabulkovaZasoba", &T::GetNejmensiTabulkovaZasoba)
      .read("DrevinaSMaxZast", &T::GetDrevinaSMaxZast)
      .read("PocetRadkuDrevVcetnePoskozeni", &T::GetPocetRadkuDrevVcetnePoskozeni)
      .read("PocetPoskozeniVEtazi", &T::GetPocetPoskozeniVEtazi)
      .read("PrumernaVyskaProPlanPece", &T::GetPrumernaVyskaProPlanPece)
      .read("ExistujeJedinaProTO_P", &T::GetExistujeJedinaProTO_P)
      .read("ExistujeJedinaProTV_P", &T::GetExistujeJedinaProTV_P)
      .read("HOSP_TV_nazev", &T::GetHOSP_TV_nazev)
      .read("M_Z_ZASOBY_nazev", &T::GetM_Z_ZASOBY_nazev)
      .read("PRO_NAL_nazev", &T::GetPRO_NAL_nazev)
      .read("TV_NAL_nazev", &T::GetTV_NAL_nazev)
      .read("TO_NAL_nazev", &T::GetTO_NAL_nazev)
      .read("TVYB_NAL_nazev", &T::GetTVYB_NAL_nazev)
      .read("TO_DUVOD_nazev", &T::GetTO_DUVOD_nazev)
      .read("TO_ZPUSOB_nazev", &T::GetTO_ZPUSOB_nazev)
      .read("ZAL_DRUH_nazev", &T::GetZAL_DRUH_nazev)
      .read("TO_ZPUSOB_JenomNazev", &T::GetTO_ZPUSOB_JenomNazev)
      .read("ZAL_DRUH_JenomNazev", &T::GetZAL_DRUH_JenomNazev)
      .read("HS_nazev", &T::GetHS_nazev)
      .read("HS_JdeDoSestavDTO", &T::GetHS_JdeDoSestavDTO)
      .read("zasahDlePHS", &T::GetzasahDlePHS)
      .read("CIL_HSzHS", &T::GetCIL_HSzHS)
      .read("PRO_NALi", &T::GetPRO_NALi)
      .read("TV_NALi", &T::GetTV_NALi)
      .read("PRO_NAL_XML", &T::GetPRO_NAL_XML)
      .read("TV_NAL_XML", &T::GetTV_NAL_XML)
      .read("TO_NAL_XML", &T::GetTO_NAL_XML)
      .read("TVYB_NAL_XML", &T::GetTVYB_NAL_XML)
      .read("PRO_NAL_HOSP", &T::GetPRO_NAL_HOSP)
      .read("TV_NAL_HOSP", &T::GetTV_NAL_HOSP)
      .read("TO_NAL_HOSP", &T::GetTO_NAL_HOSP)
      .read("TVYB_NAL_HOSP", &T::GetTVYB_NAL_HOSP)
      .read("PopisZast", &T::GetPopisZast)
      .read("PopisBonVekZakmZast", &T::GetPopisBonVekZakmZast)
      .read("ETAZzkrPopis", &T::GetETAZzkrPopis)
      .read("PlanovanyZasah", &T::GetPlanovanyZasah)
      .read("ZalesneniDoPece", &T::GetZalesneniDoPece)
      .read("NalehavostProPlanPece", &T::GetNalehavostProPlanPece)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("VekovyStupen", &T::GetVekovyStupen)
      .read("DruhVykonu", &T::GetDruhVykonu)
      .read("JeHolina", &T::GetJeHolina)
      .read("JeIndex_vxyz", &T::GetJeIndex_vxyz)
      .read("MusiBytDTO", &T::GetMusiBytDTO)
      .read("MusiBytMZD", &T::GetMusiBytMZD)
      .read("PROC_HS", &T::GetPROC_HS)
      .alias("ProcentoTODleObmObn", "PROC_HS")
      .read("MZDDleHS", &T::GetMZDDleHS)
      .read("MZDzeZales", &T::GetMZDzeZales)
      .read("VsechnyMZDr", &T::GetVsechnyMZDr)
      .read("HSdleRavlinNas", &T::GetHSdleRavlinNas)
      .read("HSdleRavlinNasStary", &T::GetHSdleRavlinNasStary)
      .read("PocitaneZakmeneniFlo", &T::GetPocitaneZakmeneniFlo)
      .read("PocitaneZakmeneniInt", &T::GetPocitaneZakmeneniInt)
      .read("ZAL_DRUH_Telvava", &T::GetZAL_DRUH_Telvava);
  // TO_P, TV_P and ZAL_P each have a _TAX and an XML form with their own accessors. As these stand
  // below the change of default, the stream does not get the same area in several notations.
  return info;
}

// One quantity often has several names that differ only in the setter. DR_ZAS_HA, DR_ZAS_HAed and
// DR_ZAS_HA_TAX all read GetDR_ZAS_HA, but write through SetDR_ZAS_HA, SetDR_ZAS_HAed and
// SetDR_ZAS_HA_TAX. The caller chooses by name which of the three methods handles the new value.
const TClassInfo& TDrevina::StaticClass() {
  using T = TDrevina;
  // As in TEtaz, the names above storedByDefault(false) make up the persistent part, with BON_R as
  // the marked exception. Not each _TAX name has its own setter: DR_ZAS_CEL_TAX, POCET_KMENU_TAX
  // and VYCETNI_ZAKLADNA_TAX are plain aliases, unlike DR_ZAS_HA_TAX. POCET_KMENU is a bare field,
  // and POCET_KMENUed is the way to set the same member through a method. GEN_KLAS, BON_R and
  // DR_CBP read through a getter but are written directly. POC_JEHL and ROCNIKY_JEHLIC share one
  // member, and both lie in the stored part.
  static const TClassInfo info = rtl::ClassBuilder<T>("TDrevina", &TLesniPrvek::StaticClass(), kUnit)
      .prop("DR_ZKR", &T::GetDR_ZKR, &T::SetDR_ZKR)
      .field("ZAST", &T::ZAST)
      .field("TLOUSTKA", &T::TLOUSTKA)
      .field("VYSKA", &T::VYSKA)
      .prop("BON_A", &T::BON_A, &T::SetBON_A)
      .prop("ZAS_TAB_HA", &T::GetZAS_TAB_HA, &T::SetZAS_TAB_HA)
      .alias("DR_ZAS_TAB", "ZAS_TAB_HA")
      .prop("DR_ZAS_HA", &T::GetDR_ZAS_HA, &T::SetDR_ZAS_HA)
      .prop("DR_ZAS_CEL", &T::GetDR_ZAS_CEL, &T::SetDR_ZAS_CEL)
      .field("POCET_KMENU", &T::POCET_KMENU)
      .field("VYCETNI_ZAKLADNA", &T::VYCETNI_ZAKLADNA)
      .prop("GEN_KLAS", &T::GetGEN_KLAS, &T::GEN_KLAS)
      .field("VYB_STR", &T::VYB_STR)
      .field("DR_PUVOD", &T::DR_PUVOD)
      .prop("IMISE", &T::GetIMISE, &T::SetIMISE)
      .field("PROC_SOUS", &T::PROC_SOUS)
      .field("DR_KVAL", &T::DR_KVAL)
      .prop("BON_R", &T::GetBON_R, &T::BON_R).stored(false)
      .field("Vi", &T::Vi)
      .field("METODA_ZJISTENI_PRIRUSTU", &T::METODA_ZJISTENI_PRIRUSTU)
      .prop("DR_CBP", &T::GetDR_CBP, &T::DR_CBP)
      .field("PLOCHA_DREVINY", &T::PLOCHA_DREVINY)
      .field("POC_JEHL", &T::POC_JEHL)
      .field("ROCNIKY_JEHLIC", &T::POC_JEHL)
      .field("ZPZADZAS", &T::ZPZADZAS)
      .field("DR_STAV_ZPRAC", &T::DR_STAV_ZPRAC)
      .field("N_ProcentoTV", &T::N_ProcentoTV)
      .prop("N_ObjemHaTV", &T::GetN_ObjemHaTV, &T::SetN_ObjemHaTV)
      .prop("DR_TV", &T::GetDR_TV, &T::SetDR_TV)
      .field("ZpZadTV", &T::ZpZadTV)
      .field("TV_STAV_ZPRAC", &T::TV_STAV_ZPRAC)
      .prop("DR_TO", &T::GetDR_TO, &T::SetDR_TO)
      .field("ZpZadTO", &T::ZpZadTO)
      .field("TO_STAV_ZPRAC", &T::TO_STAV_ZPRAC)
      .field("DR_TVYB", &T::DR_TVYB)
      .field("ZDR_REP", &T::ZDR_REP)
      .prop("TVyb", &T::GetTVyb, &T::SetTVyb)
      .prop("TL8_16", &T::GetTL8_16, &T::SetTL8_16)
      .prop("TL16_24", &T::GetTL16_24, &T::SetTL16_24)
      .prop("TL24_36", &T::GetTL24_36, &T::SetTL24_36)
      .prop("TL36_52", &T::GetTL36_52, &T::SetTL36_52)
      .prop("TL52_72", &T::GetTL52_72, &T::SetTL52_72)
      .prop("TL72_plus", &T::GetTL72_plus, &T::SetTL72_plus)
      .field("GEN_PUVOD", &T::GEN_PUVOD)
      .field("GEN_PUVOD_OBLAST", &T::GEN_PUVOD_OBLAST)
      .field("RS_KLON", &T::RS_KLON)
      .field("HK", &T::HK)
      .field("Volny", &T::Volny)
      .field("JedinaProTO_P", &T::JedinaProTO_P)
      .field("JedinaProTV_P", &T::JedinaProTV_P)
      .storedByDefault(false)
      .prop("ZpZadZasT", &T::GetZpZadZasT, &T::SetZpZadZasT)
      .prop("ZpZadTVT", &T::GetZpZadTVT, &T::SetZpZadTVT)
      .read("Poskozeni", &T::GetPoskozeni)
      .prop("BON_RVyhl", &T::GetBON_RVyhl, &T::SetBON_RVyhl)
      .prop("BON_R_XML", &T::GetBON_R_XML, &T::SetBON_R_XML)
      .prop("BON_A_XML", &T::GetBON_A_XML, &T::SetBON_A_XML)
      .prop("OBJ_SOUS", &T::GetOBJ_SOUS, &T::SetOBJ_SOUS)
      .prop("VYB_STRInt", &T::GetVYB_STRInt, &T::SetVYB_STRInt)
      .alias("VYB_STR_XML", "VYB_STRInt")
      .prop("PLOCHA_DREVINY_XML", &T::GetPLOCHA_DREVINY_XML, &T::SetPLOCHA_DREVINY_XML)
      .read("HMOT_XML", &T::GetHMOT_XML)
      .prop("DR_ZAS_TABed", &T::GetZAS_TAB_HA, &T::SetDR_ZAS_TABed)
      .prop("DR_ZAS_HAed", &T::GetDR_ZAS_HA, &T::SetDR_ZAS_HAed)
      .prop("DR_ZAS_CELed", &T::GetDR_ZAS_CEL, &T::SetDR_ZAS_CELed)
      .prop("POCET_KMENUed", &T::POCET_KMENU, &T::SetPOCET_KMENUed)
      .prop("VYCETNI_ZAKLADNAed", &T::VYCETNI_ZAKLADNA, &T::SetVYCETNI_ZAKLADNAed)
      .prop("DR_ZAS_HA_TAX", &T::GetDR_ZAS_HA, &T::SetDR_ZAS_HA_TAX)
      .alias("DR_ZAS_CEL_TAX", "DR_ZAS_CEL")
      .alias("POCET_KMENU_TAX", "POCET_KMENU")
      .alias("VYCETNI_ZAKLADNA_TAX", "VYCETNI_ZAKLADNA")
      .read("DR_KOD", &T::GetDR_KOD)
      .read("DR_NAZ", &T::GetDR_NAZ)
      .read("DR_ZKR_nazev", &T::GetDR_NAZ)
      .read("Nazev_nemecky", &T::GetNazev_nemecky)
      .read("Zkratka_nebo_Nazev_nemecky", &T::GetZkratka_nebo_Nazev_nemecky)
      .read("Cislo_SLHP", &T::GetCislo_SLHP)
      .read("DR_ZKRvPoradku", &T::GetDR_ZKRvPoradku)
      .read("Jehlicnaty", &T::GetJehlicnaty)
      .read("DR_PUVOD_nazev", &T::GetDR_PUVOD_nazev)
      .read("GEN_KLAS_nazev", &T::GetGEN_KLAS_nazev)
      .read("IMISE_nazev", &T::GetIMISE_nazev)
      .read("GEN_PUVOD_NAZEV", &T::GetGEN_PUVOD_NAZEV)
      .read("GEN_PUVOD_OBLAST_ZKR", &T::GetGEN_PUVOD_OBLAST_ZKR)
      .read("StihlKoef", &T::GetStihlKoef)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("Poskozeni_Slovne_Prelamane", &T::GetPoskozeni_Slovne_Prelamane)
      .read("Poskozeni_Ciselne_Prelamane", &T::GetPoskozeni_Ciselne_Prelamane)
      .read("Poskozeni_Ciselne_sMezerou", &T::GetPoskozeni_Ciselne_sMezerou)
      .read("MamodrouBarvuVZasobach", &T::GetMamodrouBarvuVZasobach)
      .read("MamodrouBarvuVProbirkach", &T::GetMamodrouBarvuVProbirkach)
      .read("BON_AVypoctena", &T::GetBON_AVypoctena)
      .read("VyskaAVekVPoradku", &T::GetVyskaAVekVPoradku)
      .read("VypoctenaTabulkovaZasoba", &T::GetVypoctenaTabulkovaZasoba)
      .read("HMOT_vratTab1", &T::GetHMOT_vratTab1)
      .read("VYCETNI_ZAKLADNATabul", &T::GetVYCETNI_ZAKLADNATabul)
      .read("HMOT", &T::GetHMOT)
      .read("VypoctenaDR_ZAS_HAzTabulek", &T::GetVypoctenaDR_ZAS_HAzTabulek)
      .read("VypoctenaDR_ZAS_CELzTabulekDleETAZ_PS", &T::GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS)
      .read("KontrolniDR_ZAS_HADleETAZ_PS", &T::GetKontrolniDR_ZAS_HADleETAZ_PS)
      .read("KontrolniDR_ZAS_CEL", &T::GetKontrolniDR_ZAS_CEL)
      .read("POCET_KMENUVypocteny", &T::GetPOCET_KMENUVypocteny)
      .read("DR_ZAS_CELzeZASTaZAKM", &T::GetDR_ZAS_CELzeZASTaZAKM)
      .read("RedukovanaPlocha", &T::GetRedukovanaPlocha)
      .read("RedukovanaPlochaDrDleZasoby", &T::GetRedukovanaPlochaDrDleZasoby)
      .read("RedukovanaPlochaDrevT0", &T::GetRedukovanaPlochaDrevT0)
      .read("ZastoupenizRedukPl", &T::GetZastoupenizRedukPl)
      .read("SpocteneDR_TO", &T::GetSpocteneDR_TO)
      .read("SpocteneN_ProcentoTV", &T::GetSpocteneN_ProcentoTV)
      .read("SpocteneN_ObjemHaTV", &T::GetSpocteneN_ObjemHaTV)
      .read("SpocteneDR_TV", &T::GetSpocteneDR_TV)
      .read("KontrolniN_ObjemHaTV", &T::GetKontrolniN_ObjemHaTV)
      .read("PrumerTloustTV", &T::GetPrumerTloustTV)
      .read("PrumerTloustTVzeSpoctenehoProcentaTV", &T::GetPrumerTloustTVzeSpoctenehoProcentaTV)
      .read("BeznyPrirTab", &T::GetBeznyPrirTab)
      .read("PMPTab", &T::GetPMPTab)
      .read("CPPTab", &T::GetCPPTab)
      .read("BeznyPrirSkut", &T::GetBeznyPrirSkut)
      .read("CPPSkut", &T::GetCPPSkut)
      .alias("DR_CPP", "CPPSkut")
      .read("PMPSkut", &T::GetPMPSkut)
      .alias("DR_PMP", "PMPSkut");
  // The names with Tab and Skut at the end, such as CPPTab and CPPSkut, are separate getters. The
  // short names DR_CPP and DR_PMP are aliases of the Skut ones, so they do not give the Tab
  // values.
  return info;
}

// The element class of TZalesneniMN. Its first five properties are persistent; those after
// storedByDefault(false) are other views of them, or answers worked out when asked.
const TClassInfo& TZalesneni::StaticClass() {
  using T = TZalesneni;
  // ZAL_P and ZAL_DR are assigned through setters, but ZAL_DRUH, ZAL_DR_P and ZpZadZal go straight
  // into the row. ZAL_P_st is a second, unstored access to an area with its own pair of methods.
  // Jehlicnaty and Jehlicnaty_ZAL call the same getter, so their answers cannot differ.
  static const TClassInfo info = rtl::ClassBuilder<T>("TZalesneni", &TLesniPrvek::StaticClass(), kUnit)
      .field("ZAL_DRUH", &T::ZAL_DRUH)
      .prop("ZAL_P", &T::ZAL_P, &T::SetZAL_P)
      .prop("ZAL_DR", &T::GetZAL_DR, &T::SetZAL_DR)
      .field("ZAL_DR_P", &T::ZAL_DR_P)
      .field("ZpZadZal", &T::ZpZadZal)
      .storedByDefault(false)
      .prop("ZAL_P_st", &T::GetZAL_P_st, &T::SetZAL_P_st)
      .read("Jehlicnaty", &T::GetJehlicnaty)
      .read("Jehlicnaty_ZAL", &T::GetJehlicnaty)
      .read("ZAL_DRvPoradku", &T::GetZAL_DRvPoradku)
      .read("ZAL_DR_zkratka_nebo_nazev_nemecky", &T::GetZAL_DR_zkratka_nebo_nazev_nemecky)
      .read("CeleOznaceni", &T::GetCeleOznaceni)
      .read("ZAL_DRjeMelioracni", &T::GetZAL_DRjeMelioracni);
  return info;
}

// Only POSKOZ_D, POSKOZ_R and POSKOZ_ST reach the stream. The R10 and xml forms are conversions
// with their own setters, so they can be used for input without adding a second copy to the stored
// data.
const TClassInfo& TPoskozeni::StaticClass() {
  using T = TPoskozeni;
  // POSKOZ_D is bound with SetPOSKOZ_D while POSKOZ_R and POSKOZ_ST are plain fields, so a check
  // on the latter two would not run for values assigned by name. The same applies when a stream
  // sets them.
  static const TClassInfo info = rtl::ClassBuilder<T>("TPoskozeni", &TLesniPrvek::StaticClass(), kUnit)
      .prop("POSKOZ_D", &T::POSKOZ_D, &T::SetPOSKOZ_D)
      .field("POSKOZ_R", &T::POSKOZ_R)
      .field("POSKOZ_ST", &T::POSKOZ_ST)
      .storedByDefault(false)
      .read("POSKOZ_D_nazev", &T::GetPOSKOZ_D_nazev)
      .read("POSKOZ_Slovne", &T::GetPOSKOZ_Slovne)
      .read("POSKOZ_ciselne", &T::GetPOSKOZ_ciselne)
      .prop("POSKOZ_R10", &T::GetPOSKOZ_R10, &T::SetPOSKOZ_R10)
      .prop("POSKOZ_D_xml", &T::GetPOSKOZ_D_xml, &T::SetPOSKOZ_D_xml)
      .prop("POSKOZ_R_xml", &T::GetPOSKOZ_R_xml, &T::SetPOSKOZ_R_xml)
      .read("CeleOznaceni", &T::GetCeleOznaceni);
  return info;
}

// KATEGORIE is the value that can be changed; KAT_SPEC has only a getter on this class, although
// TPorost publishes a field of the same name that can be written. The same property name thus
// behaves differently depending on the object asked.
const TClassInfo& TKategorie1::StaticClass() {
  using T = TKategorie1;
  // There is no storedByDefault(false) in this chain, so a name added here starts out with the
  // builder's own default. A purely derived value that can also be assigned needs stored(false)
  // behind it.
  static const TClassInfo info = rtl::ClassBuilder<T>("TKategorie1", &TLesniPrvek::StaticClass(), kUnit)
      .read("KAT_SPEC", &T::GetKAT_SPEC)
      .field("KATEGORIE", &T::KATEGORIE)
      .read("CeleOznaceni", &T::GetCeleOznaceni);
  return info;
}

// The element class of TZvlStMN. TPorost also publishes ZVL_STATUT, with different accessors and
// unstored, so the name alone does not tell which object's value is meant.
const TClassInfo& TZvlSt::StaticClass() {
  using T = TZvlSt;
  // ZVL_STATUT is the value set through a method, and the names derived from it have getters only.
  // Z_Porostu is a plain field, so it can be assigned without SetZVL_STATUT running; code that
  // changes one and expects the other to follow has to set both.
  static const TClassInfo info = rtl::ClassBuilder<T>("TZvlSt", &TLesniPrvek::StaticClass(), kUnit)
      .prop("ZVL_STATUT", &T::ZVL_STATUT, &T::SetZVL_STATUT)
      .read("ZVL_STATUT_nazev", &T::GetZVL_STATUT_nazev)
      .read("ZVL_STATUT_nazevZkr", &T::GetZVL_STATUT_nazevZkr)
      .read("ZVL_STATUT_XML", &T::GetZVL_STATUT_XML)
      .read("ZVL_STATUT_P", &T::GetZVL_STATUT_P)
      .field("Z_Porostu", &T::Z_Porostu)
      .read("CisloZvlStInduktDopredu", &T::GetCisloZvlStInduktDopredu)
      .read("CeleOznaceni", &T::GetCeleOznaceni);
  return info;
}

// Holds one ORG_UROVEN value as an element for TOrg_UrovenMN. TPorost has a property with the same
// name plus numbered ones from 1 to 3, and those run through methods of TPorost and not through
// this class.
const TClassInfo& TOrg_Uroven::StaticClass() {
  using T = TOrg_Uroven;
  // ORG_UROVEN is a direct field here, whereas on TPorost it is served by GetORG_UROVEN and
  // SetORG_UROVEN. An assignment by name on this element thus changes the member and nothing else.
  static const TClassInfo info = rtl::ClassBuilder<T>("TOrg_Uroven", &TLesniPrvek::StaticClass(), kUnit)
      .field("ORG_UROVEN", &T::ORG_UROVEN)
      .read("CeleOznaceni", &T::GetCeleOznaceni);
  return info;
}

// The parent is TLesniSlozenyPrvek, the same as for TPorost, so an owner also publishes
// PlochaPUPFL, VymeraPUPFL and the totals of TLesniPrvek. That lets owner-based output use the
// same names as output by division or compartment.
const TClassInfo& TMajitel::StaticClass() {
  using T = TMajitel;
  // All properties added here are bound as fields, so values are taken over as given, without a
  // method that could check or convert them. Checks belong with the code that fills them in. The b
  // in front is part of the published name, and MAJ_DRUH and MAJ_KOD go without it, so a lookup
  // for "LV" does not find bLV.
  static const TClassInfo info = rtl::ClassBuilder<T>("TMajitel", &TLesniSlozenyPrvek::StaticClass(), kUnit)
      .field("MAJ_DRUH", &T::MAJ_DRUH)
      .field("MAJ_KOD", &T::MAJ_KOD)
      .field("bLV", &T::bLV)
      .field("bTEZB_MAX", &T::bTEZB_MAX)
      .field("bRodneCis", &T::bRodneCis)
      .field("bJmePrijm", &T::bJmePrijm)
      .field("bICO", &T::bICO)
      .field("bObchodJm", &T::bObchodJm)
      .field("bZastupce", &T::bZastupce)
      .field("bAdrPSC", &T::bAdrPSC)
      .field("bAdrObec", &T::bAdrObec)
      .field("bAdrUlice", &T::bAdrUlice)
      .field("bAdrCDomu", &T::bAdrCDomu)
      .field("bObec", &T::bObec)
      .field("bOstatni", &T::bOstatni)
      .field("bbKOD", &T::bbKOD)
      .field("bDOPLKOD", &T::bDOPLKOD)
      .field("bCISJEDN", &T::bCISJEDN)
      .field("bDATVYDANI", &T::bDATVYDANI)
      .field("bUZIVATEL", &T::bUZIVATEL)
      .field("bZADATEL", &T::bZADATEL)
      .field("bCISORG", &T::bCISORG)
      .field("bODB_SPR", &T::bODB_SPR)
      .field("bNAJDATE", &T::bNAJDATE)
      .field("bNAJPLAT", &T::bNAJPLAT)
      .field("bCJ_ROZHOD", &T::bCJ_ROZHOD)
      .field("bNAHRADA", &T::bNAHRADA)
      .field("bPOZN", &T::bPOZN)
      .field("bUZIV", &T::bUZIV)
      .field("bDOHODA", &T::bDOHODA);
  return info;
}

// ---------------------------------------------------------------- stream classes

const TClassInfo& TLHCMoje::StaticClass() {
  // The Moje classes add no properties. What they add is a class name of their own, "TLHCMoje"
  // here, with TLHC as parent, so the whole property list comes from there and a change to TLHC
  // applies to both. A property should be added to the parent unless it is meant for this class
  // alone.
  static const TClassInfo info = rtl::ClassBuilder<TLHCMoje>("TLHCMoje", &TLHC::StaticClass(), kUnit);
  return info;
}
const TClassInfo& TOddeleniMoje::StaticClass() {
  // The parent must be TOddeleni::StaticClass() and not the composite base, or ODD, DilecMN and
  // the other names of the division would no longer be reachable on this class.
  static const TClassInfo info = rtl::ClassBuilder<TOddeleniMoje>("TOddeleniMoje", &TOddeleni::StaticClass(), kUnit);
  return info;
}
const TClassInfo& TDilecMoje::StaticClass() {
  // The class name is typed by hand here, unlike in PLAN_SET, where it is made from the
  // identifier. If the class is renamed, the string has to be changed with it, and data holding
  // the earlier name has to be considered.
  static const TClassInfo info = rtl::ClassBuilder<TDilecMoje>("TDilecMoje", &TDilec::StaticClass(), kUnit);
  return info;
}
const TClassInfo& TPorostMoje::StaticClass() {
  // The stored flags set for TPorost stay attached to the properties in the parent's metadata, so
  // they need no repeating here. An empty chain does not mean that nothing of this class is
  // stored.
  static const TClassInfo info = rtl::ClassBuilder<TPorostMoje>("TPorostMoje", &TPorost::StaticClass(), kUnit);
  return info;
}
const TClassInfo& TPorostniSkupinaMoje::StaticClass() {
  // The longest chain among these five: a first call builds TLesniPrvek, then TLesniPlosnyPrvek,
  // then TPorostniSkupina and at last this entry. The order follows from the nested calls, so no
  // registration step has to be run beforehand and the position of the functions in the source
  // does not matter.
  static const TClassInfo info =
      rtl::ClassBuilder<TPorostniSkupinaMoje>("TPorostniSkupinaMoje", &TPorostniSkupina::StaticClass(), kUnit);
  return info;
}

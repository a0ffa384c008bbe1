/*
 * Describes unit-list entries, raster folders, rectangles and decision rows to a class registry,
 * and supplies the computed values those descriptions expose. Each StaticClass ties name strings
 * to members or accessor functions, and the collection constructors name the element class they
 * hold. Colours and three-way choices are also offered as text, converted in both directions.
 * RegisterUnitListClasses passes the eight descriptions on to the registry.
 */
#include "unit/UnitList.h"

#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "forest/ForestRecursors.h"
#include "forest/TableMapping.h"
#include "framework/NerionClasses.h"
#include "framework/RectEntity.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {
const char* const kUnitListUnit = "SeznamCelku";
const char* const kDecisionUnit = "Rozhodnuti";
}  // namespace

const std::vector<std::string>& rtl::EnumNames<TAnoNeRozhodniSeSam>::Names() {
  static const std::vector<std::string> names = {"Ano", "Ne", "RozhodniSeSam"};
  return names;
}

// These texts differ from the names in EnumNames: Ano reads "tisknout" here.
// StrToAnoNeRozhodniSeSam must accept the same words, so change both together.
std::string AnoNeRozhodniSeSamToStr(TAnoNeRozhodniSeSam value) {
  switch (value) {
    case Ano: return "tisknout";
    case Ne: return "netisknout";
    default: return "podle dat";
  }
}

// Letter case is ignored, so "Tisknout" gives Ano. Unknown or empty text is not rejected but
// becomes RozhodniSeSam, which is also how "podle dat" is read back.
TAnoNeRozhodniSeSam StrToAnoNeRozhodniSeSam(const std::string& text) {
  const std::string lower = rtl::AnsiLowerCase(text);
  if (lower == "netisknout") return Ne;
  if (lower == "tisknout") return Ano;
  return RozhodniSeSam;
}

// ---------------------------------------------------------------- unit list

namespace {
struct TNamedColour {
  TColor Colour;
  const char* Name;
};
// Both colour functions search this one table, which keeps reading and writing in step.
constexpr TNamedColour kEntryColours[] = {
    {clGreen, "zelená"}, {clYellow, "žlutá"}, {clSilver, "šedá"}, {clWhite, "bílá"}};

// A property of the decision kind, stored as its text form.
template <TAnoNeRozhodniSeSam TpolozkaSeznamuCelku::*Member>
std::string TextOf(TpolozkaSeznamuCelku& entry) {
  // The member is a template argument, so each instance is a plain function without captured state
  // and can be handed to propT directly.
  return AnoNeRozhodniSeSamToStr(entry.*Member);
}
template <TAnoNeRozhodniSeSam TpolozkaSeznamuCelku::*Member>
void SetText(TpolozkaSeznamuCelku& entry, const std::string& text) {
  entry.*Member = StrToAnoNeRozhodniSeSam(text);
}
}  // namespace

std::string TpolozkaSeznamuCelku::GetColorStr_SC() const {
  for (const TNamedColour& c : kEntryColours)
    if (c.Colour == Barva) return c.Name;
  // This word is not in the table, so passing it to SetColorStr_SC sets clWhite.
  return "neznam";
}

void TpolozkaSeznamuCelku::SetColorStr_SC(const std::string& name) {
  // White is set first so that an unknown name still leaves a defined colour. The comparison is
  // exact, including case and accents.
  Barva = clWhite;
  for (const TNamedColour& c : kEntryColours)
    if (name == c.Name) Barva = c.Colour;
}

const TClassInfo& TpolozkaSeznamuCelku::StaticClass() {
  using T = TpolozkaSeznamuCelku;
  // Built on the first call and shared afterwards. The names are strings, so renaming a C++ member
  // does not change them. VychDo40_SC, RamcSmern_SC and AdresaNeniSoucastiJmena_SC each appear
  // twice, as the raw value and as a text property; both work on the same member, so a write
  // through one shows in the other.
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TpolozkaSeznamuCelku", &TObecnyLesniPrvek::StaticClass(), kUnitListUnit)
          .field("LHC_KOD_Sc", &T::LHC_KOD_Sc)
          .field("LHC_NAZ_Sc", &T::LHC_NAZ_Sc)
          .field("TypDatLHP_St_SC", &T::TypDatLHP_St_SC)
          .field("TypMapyLHP_St_SC", &T::TypMapyLHP_St_SC)
          .field("adresarObecnychDat_Sc", &T::adresarObecnychDat_Sc)
          .field("AdresarMapy_SC", &T::AdresarMapy_SC)
          .field("AdresarRastru_SC", &T::AdresarRastru_SC)
          .field("AdresarVrstevnic_SC", &T::AdresarVrstevnic_SC)
          .field("AdresarPomDat_SC", &T::AdresarPomDat_SC)
          .field("AdresarSpolecnychPomDat_SC", &T::AdresarSpolecnychPomDat_SC)
          .field("LHP_OD_Sc", &T::LHP_OD_Sc)
          .field("LHP_DO_Sc", &T::LHP_DO_Sc)
          .field("LHC_KOD_ID_Sc", &T::LHC_KOD_ID_Sc)
          .field("ZobrazovatRastry_SC", &T::ZobrazovatRastry_SC)
          .field("ZobrazovatRastryNahore_SC", &T::ZobrazovatRastryNahore_SC)
          .field("ZobrazovatVrstevnice_SC", &T::ZobrazovatVrstevnice_SC)
          .field("NacitatMapuCelLHC_SC", &T::NacitatMapuCelLHC_SC)
          .field("NacitatVrstevnice_SC", &T::NacitatVrstevnice_SC)
          .field("SouvisleZobrazeni_SC", &T::SouvisleZobrazeni_SC)
          .field("VirtualScale_SC", &T::VirtualScale_SC)
          .field("Viditelny", &T::Viditelny)
          .field("VychDo40_SC", &T::VychDo40_SC)
          .field("RamcSmern_SC", &T::RamcSmern_SC)
          .field("AdresaNeniSoucastiJmena_SC", &T::AdresaNeniSoucastiJmena_SC)
          .propT<std::string>("VychDo40Str_SC", TextOf<&T::VychDo40_SC>, SetText<&T::VychDo40_SC>)
          .propT<std::string>("RamcSmerStr_SC", TextOf<&T::RamcSmern_SC>, SetText<&T::RamcSmern_SC>)
          .propT<std::string>("AdresaNeniSoucastiJmenaStr_SC", TextOf<&T::AdresaNeniSoucastiJmena_SC>,
                              SetText<&T::AdresaNeniSoucastiJmena_SC>)
          .prop("ColorStr_SC", &T::GetColorStr_SC, &T::SetColorStr_SC)
          .field("Osnovy_SC", &T::Osnovy_SC)
          .field("LHC_KOD_P0110_SC", &T::LHC_KOD_P0110_SC)
          .read("LHC_KOD_nebo_P0110_KOD_SC", &T::GetLHC_KOD_nebo_P0110_KOD_SC)
          .field("Odkornene_SC1", &T::Odkornene_SC1)
          .field("LHEvidence_SC", &T::LHEvidence_SC)
          .field("NasobneRastry_SC", &T::NasobneRastry_SC);
  return info;
}

TpolozkaSeznamuCelkuMN::TpolozkaSeznamuCelkuMN() {
  SetElementClass(TpolozkaSeznamuCelku::StaticClass());
  PredponaName = "POL_LHC";
}

// Loads a list on first use and keeps it in held, which owns it; callers get a borrowed pointer.
// The section matters only while held is empty, so each section needs a held pointer of its own.
TLesniStringListElement* TpolozkaSeznamuCelkuMN::RdzSection(std::unique_ptr<TLesniStringListElement>& held,
                                                            const char* section) {
  if (!held) {
    TLesniStringListElement* list = nullptr;
    LoadLesniStringListFromIni(list, AppFolder() + "Rdz.ini", section);
    // If the load leaves list null, held stays empty and the next call tries again.
    held.reset(list);
  }
  return held.get();
}

const TClassInfo& TpolozkaSeznamuCelkuMN::StaticClass() {
  using T = TpolozkaSeznamuCelkuMN;
  // Each stored(false) follows the read entry it belongs to, so keep the pairs together when
  // reordering.
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TpolozkaSeznamuCelkuMN", &TLesniMnozina::StaticClass(), kUnitListUnit)
          .read("ProhledavaneDisky", &T::GetProhledavaneDisky)
          .stored(false)
          .read("NacitaneFormaty", &T::GetNacitaneFormaty)
          .stored(false)
          .field("AdresarPomDatu", &T::AdresarPomDatu)
          .again("KontrolovatSdileni")
          .field("MistoRozhodnutiDokumenty", &T::MistoRozhodnutiDokumenty)
          .field("TriditLHC", &T::TriditLHC)
          .field("AdresaMojeMapSQL", &T::AdresaMojeMapSQL);
  return info;
}

// ---------------------------------------------------------------- rasters and rectangles

std::string TAdresarRastru::GetBarvaRastru() {
  // The prefix is written back into the member, so the getter may change the object: "00FF00"
  // becomes "$00FF00" once, and later calls leave it alone. An empty value stays empty.
  if (!barvaRastru_.empty() && barvaRastru_[0] != '$') barvaRastru_ = "$" + barvaRastru_;
  return barvaRastru_;
}

const TClassInfo& TAdresarRastru::StaticClass() {
  using T = TAdresarRastru;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TAdresarRastru", &TObecnyLesniPrvek::StaticClass(), kUnitListUnit)
          .field("adresarRastru", &T::adresarRastru)
          .prop("BarvaRastru", &T::GetBarvaRastru, &T::SetBarvaRastru)
          .field("VrstvaRastru", &T::VrstvaRastru);
  return info;
}

TAdresarRastruMN::TAdresarRastruMN() {
  SetElementClass(TAdresarRastru::StaticClass());
  PredponaName = "AdrRastr";
}

const TClassInfo& TAdresarRastruMN::StaticClass() {
  // This collection adds no fields of its own, so a plain description based on TLesniMnozina is
  // enough.
  return rtl::PlainClassInfo<TAdresarRastruMN>("TAdresarRastruMN", TLesniMnozina::StaticClass(), kUnitListUnit);
}

// Finds the rectangle in three steps: the remembered reference number, then the first child of the
// right class, then a newly created child. It therefore does not return null, but a read can add
// an element to this object.
TRectEntity* TObdelniky::GetRecEnti() {
  // A number is kept instead of a pointer, and the cast also turns down an object of another
  // class, in which case the search below runs.
  if (auto* held = dynamic_cast<TRectEntity*>(TObject::FromRefNumber(recEnti_))) return held;
  TRectEntity* rect = nullptr;
  for (TElement* child : Items())
    if (child && child->InheritsFrom(TRectEntity::StaticClass())) {
      rect = static_cast<TRectEntity*>(child);
      break;
    }
  if (!rect) {
    rect = new TRectEntity;
    SetNextElement(rect);
  }
  // Remembering the number lets the next call skip the search through the children.
  recEnti_ = rect->RefNumber();
  return rect;
}

// Only the remembered number changes. Passing null removes no child, and a rectangle given here is
// not added to the children.
void TObdelniky::SetRecEnti(TRectEntity* rect) { recEnti_ = rect ? rect->RefNumber() : 0; }

const TClassInfo& TObdelniky::StaticClass() {
  using T = TObdelniky;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TObdelniky", &TObecnyLesniPrvek::StaticClass(), kUnitListUnit)
          .field("AdresarMapy1", &T::AdresarMapy1)
          .prop("RecEnti", &T::GetRecEnti, &T::SetRecEnti);
  return info;
}

TObdelnikyMN::TObdelnikyMN() {
  SetElementClass(TObdelniky::StaticClass());
  PredponaName = "OBDEL";
}

const TClassInfo& TObdelnikyMN::StaticClass() {
  return rtl::PlainClassInfo<TObdelnikyMN>("TObdelnikyMN", TLesniMnozina::StaticClass(), kUnitListUnit);
}

// ---------------------------------------------------------------- decisions

std::string TRadekRozhodnuti::GetTypRozh_nazev() {
  // Three outcomes must be told apart: "nil" when the owner entity is not a TCiselNerion, empty
  // text when there is no type list or no match, and otherwise the Popis of the first matching
  // type.
  auto* sets = dynamic_cast<TCiselNerion*>(GetciselNerionOwnEnt());
  if (!sets) return "nil";
  TTypRozhodnutiMN* types = sets->GetTypRozhodnutiMN();
  // The key is built once before the loop and compared as text, so the code list's GetJedinecnyTyp
  // must produce the same form as the one below.
  const std::string key = GetJedinecnyTyp();
  if (types)
    for (TElement* e : types->Prvky())
      if (auto* type = dynamic_cast<TTypRozhodnuti*>(e); type && type->GetJedinecnyTyp() == key) return type->Popis;
  return {};
}

std::string TRadekRozhodnuti::GetOddDilPorPsk() const {
  std::string odd = std::to_string(ODD);
  // Pads on the left to four characters, so 12 becomes "  12" and the parts after it start in the
  // same column. A number of five digits is kept whole and shifts them. DIL, POR and PSK are
  // appended without padding.
  if (odd.size() < 4) odd.insert(0, 4 - odd.size(), ' ');
  return odd + DIL + POR + PSK;
}

std::string TRadekRozhodnuti::GetOddDilPorPskMinus() const {
  std::string text = GetOddDilPorPsk();
  // Replaces blanks from the padding and from the other parts alike, so ODD 12 starts as "--12".
  for (char& c : text)
    if (c == ' ') c = '-';
  return text;
}

std::string TRadekRozhodnuti::GetJedinecnyTyp() const {
  // DruhRozh "AB" with TypRozh 12 gives "AB12". GetTypRozh_nazev looks the type up by this key, so
  // a change of format here breaks that match.
  return RemoveSpaces(GetDruhRozh() + std::to_string(TypRozh));
}

const TClassInfo& TRadekRozhodnuti::StaticClass() {
  using T = TRadekRozhodnuti;
  // The entries added with read have a getter only: the type name, both location texts and the key
  // are worked out from the other fields on each access and cannot be set.
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TRadekRozhodnuti", &TObecnyLesniPrvek::StaticClass(), kDecisionUnit)
          .field("ODD", &T::ODD)
          .field("DIL", &T::DIL)
          .field("POR", &T::POR)
          .field("PSK", &T::PSK)
          .field("MAJ_KOD", &T::MAJ_KOD)
          .field("MAJ_DRUH", &T::MAJ_DRUH)
          .field("CisJedn", &T::CisJedn)
          .prop("DruhRozh", &T::GetDruhRozh, &T::SetDruhRozh)
          .field("TypRozh", &T::TypRozh)
          .read("TypRozh_nazev", &T::GetTypRozh_nazev)
          .field("Vec", &T::Vec)
          .field("Zadatel", &T::Zadatel)
          .field("Datum_Podani", &T::Datum_Podani)
          .field("Datum_vydani", &T::Datum_vydani)
          .field("Datum_Doruceni", &T::Datum_Doruceni)
          .field("Datum_Odvolani", &T::Datum_Odvolani)
          .field("Datum_Vyrizeni_Odvolani", &T::Datum_Vyrizeni_Odvolani)
          .field("Datum_Pravni_moc", &T::Datum_Pravni_moc)
          .field("Platnost_OD", &T::Platnost_OD)
          .field("Platnost_DO", &T::Platnost_DO)
          .field("Poznamka", &T::Poznamka)
          .read("OddDilPorPsk", &T::GetOddDilPorPsk)
          .read("OddDilPorPskMinus", &T::GetOddDilPorPskMinus)
          .read("JedinecnyTyp", &T::GetJedinecnyTyp);
  return info;
}

TRadekRozhodnutiMN::TRadekRozhodnutiMN() {
  SetElementClass(TRadekRozhodnuti::StaticClass());
  PredponaName = "R_ROZHOD";
}

const TClassInfo& TRadekRozhodnutiMN::StaticClass() {
  return rtl::PlainClassInfo<TRadekRozhodnutiMN>("TRadekRozhodnutiMN", TLesniMnozina::StaticClass(), kDecisionUnit);
}

void RegisterUnitListClasses() {
  // Taking the addresses calls each StaticClass, which builds descriptions that do not exist yet.
  // A new element class in this unit has to be added to this list to be registered here.
  for (const TClassInfo* c :
       {&TObdelniky::StaticClass(), &TObdelnikyMN::StaticClass(), &TpolozkaSeznamuCelkuMN::StaticClass(),
        &TpolozkaSeznamuCelku::StaticClass(), &TAdresarRastru::StaticClass(), &TAdresarRastruMN::StaticClass(),
        &TRadekRozhodnuti::StaticClass(), &TRadekRozhodnutiMN::StaticClass()})
    RegisterElementClass(*c);
}

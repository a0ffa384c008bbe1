// The computed values of the named-property view's field vocabulary: the
// recognised species, the owner of the stand and its name in slices, the
// special-status flags, the stand group's full designation, the storey's
// yes/no numbers, the damage shares, the position key and the bark-beetle
// balance.
#include "PrezCeleParts.h"

#include "codelists/CiselNerion.h"
#include "codelists/Owners.h"
#include "forest/PlanHierarchy.h"
#include "forest/RegisterRows.h"
#include "framework/PropertyAccess.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"

namespace {

// The static lives inside the function and is built on the first call, so a reader can be
// installed even while other static objects are still being initialised.
TUznanePorostyDreviny& UznanePorostyDrevinyReader() {
  static TUznanePorostyDreviny reader;
  return reader;
}

// Turns a view without a unit into an exception at the point of use. The functions below that need
// the unit go through here, so they can use the reference without a test of their own.
TLHC& VocabularyUnit(TLHCPrezCele& v) {
  if (!v.LHC) throw std::logic_error("TLHCPrezCele: the view has no unit (LHC)");
  return *v.LHC;
}

// The text of an element's published property as a view's copy shows it.
std::string PublishedText(TObject* element, const TPropInfo* prop) {
  // A missing element or an unknown property gives an empty text, so the callers can join the
  // parts without testing each one.
  return element && prop ? GetPropValueText(element, prop) : std::string();
}

// The storey whose species rows the damage shares add up: none when the
// current stand has no stand group or the storey has no species row.
TEtaz* StoreyWithSpecies(TLHC& unit) {
  TPorost* stand = unit.GetAktualniPorostVzdy();
  // Tested before the current storey is asked for.
  if (stand->GetPorostniSkupinaMN()->GetPocetPrvku() == 0) return nullptr;
  TEtaz* storey = unit.AktualniEtazKdyzJe();
  return storey && storey->GetDrevinaMN()->GetPocetPrvku() > 0 ? storey : nullptr;
}

std::vector<TDrevina*> SpeciesRows(TEtaz& storey) {
  std::vector<TDrevina*> rows;
  for (TElement* e : storey.GetDrevinaMN()->Prvky())
    if (auto* row = dynamic_cast<TDrevina*>(e)) rows.push_back(row);
  return rows;
}

std::vector<TPoskozeni*> DamageRows(TDrevina& species) {
  std::vector<TPoskozeni*> rows;
  for (TElement* e : species.GetPoskozeniMN()->Prvky())
    if (auto* row = dynamic_cast<TPoskozeni*>(e)) rows.push_back(row);
  return rows;
}

// Null has three causes: the unit has no register, the register has no balance for the year set in
// RokBilanceKurovce, or the balance lacks the month. The three readers at the end turn each of
// them into 0.
TMesicKurovce* BarkBeetleMonth(TLHCPrezCele& v, int32_t month) {
  TRadekLHEvidenceMN* reg = UnitRegisterOf(&VocabularyUnit(v));
  if (!reg) return nullptr;
  TMesicKurovceMN* balance = reg->GetMesicKurovceMN(PrezCeleSwitches().RokBilanceKurovce);
  return balance ? balance->GetMesicKurovceAt(month) : nullptr;
}

}  // namespace

// Replaces the reader for all views. After an empty reader is set, ZkrUznDr returns an empty text.
void SetUznanePorostyDreviny(TUznanePorostyDreviny reader) { UznanePorostyDrevinyReader() = std::move(reader); }

namespace prezcele {

// The owner is looked up by kind and code together; the kind is a number in the stand but text in
// the code list. Null comes back when the unit's code lists are not a TCiselNerion, so callers
// have to test the result.
Tmajetky* Majitel(TLHCPrezCele& v) {
  TLHC& unit = VocabularyUnit(v);
  TPorost* stand = unit.GetAktualniPorostVzdy();
  auto* ciselNerion = dynamic_cast<TCiselNerion*>(unit.GetciselNerionOwnEnt());
  if (!ciselNerion) return nullptr;
  return ciselNerion->GetMajetkyMN()->FindMajetek(rtl::IntToStr(stand->MAJ_DRUH), stand->MAJ_KOD);
}

// A view without UznanePorosty gives the literal text "nil", while a missing reader gives an empty
// text; the two cases stay distinguishable.
std::string ZkrUznDr(TLHCPrezCele& v) {
  if (!v.UznanePorosty) return "nil";
  const TUznanePorostyDreviny& reader = UznanePorostyDrevinyReader();
  return reader ? reader(*v.UznanePorosty) : std::string();
}

void SetZpusobVyplneniPovinnehoMZD(TLHCPrezCele& v, const TZpusobVyplneniPovinnehoMZD& value) {
  // The unit stores the value in one byte, so the enumeration's values have to stay within 0 to
  // 255.
  VocabularyUnit(v).ZpusobVyplneniPovinnehoMZD = static_cast<uint8_t>(value);
}

std::string KategorieVcetnePrekryvu(TLHCPrezCele& v) {
  return VocabularyUnit(v).GetAktualniPorostVzdy()->GetKategorie1MN()->GetKategorieVcetnePrekryvu();
}

void SetKategorieVcetnePrekryvu(TLHCPrezCele& v, const std::string& value) {
  // The stand's category rows are replaced only when they change, through
  // the stand, so that the save deletes those stored.
  TPorost* stand = VocabularyUnit(v).GetAktualniPorostVzdy();
  if (value != stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu()) stand->ReplaceKategorie1(value);
}

int32_t Vyberny_LES(TLHCPrezCele& v) { return VocabularyUnit(v).GetAktualniPorostVzdy()->Vyb_Les == "A" ? 1 : 0; }

// Slices count from 1 and are 255 bytes long. For a name of 300 bytes, arg 1 gives the first 255,
// arg 2 the remaining 45 and arg 3 an empty text. An arg of 0 wraps to a huge offset in the
// unsigned arithmetic and is empty too.
std::string MAJ_NAZ_Slice(TLHCPrezCele& v, int32_t arg) {
  constexpr size_t kSlice = 255;
  const std::string name = VocabularyUnit(v).GetAktualniPorostVzdy()->GetMAJ_NAZ();
  const size_t from = static_cast<size_t>(arg - 1) * kSlice;
  return from < name.size() ? name.substr(from, kSlice) : std::string();
}

bool ExistujeZVL_ST(TLHCPrezCele& v, int32_t arg) {
  return VocabularyUnit(v).GetAktualniPorostVzdy()->GetZvlStMN()->HasZVL_STATUT(rtl::IntToStr(arg));
}

// Joins the compartment's designation with the group's PSK and drops the first four characters.
// Without a TDilec among its owners, the group's PSK is all there is to cut.
std::string PSK_CELEOZNACENI(TLHCPrezCele& v) {
  TPorostniSkupina* group = VocabularyUnit(v).GetAktualniPorostniSkupinaVzdy();
  auto* compartment = dynamic_cast<TDilec*>(group->FindNearestOwnerOfClass(TDilec::StaticClass()));
  std::string text = (compartment ? compartment->GetCeleOznaceni() : std::string()) +
                     PublishedText(group, TPorostniSkupina::StaticClass().FindProp("PSK"));
  // The cut comes before the spaces are removed, so spaces count among the four: "  12A 3" becomes
  // "A 3" and then "A3". The minimum keeps shorter texts from being cut past their end.
  text.erase(0, std::min<size_t>(4, text.size()));
  return RemoveSpaces(text);
}

int32_t MusiBytMZDi(TLHCPrezCele& v) { return VocabularyUnit(v).GetAktualniEtazVzdy()->GetMusiBytMZD() ? 1 : 0; }

int32_t MusiBytDTOi(TLHCPrezCele& v) {
  TEtaz* storey = VocabularyUnit(v).GetAktualniEtazVzdy();
  return storey->GetMusiBytDTO() && storey->GetHS_JdeDoSestavDTO() ? 1 : 0;
}

// Both are needed for a 1: age 0 and not a single species row.
int32_t JeToHolina(TLHCPrezCele& v) {
  TEtaz* storey = VocabularyUnit(v).GetAktualniEtazVzdy();
  return storey->VEK == 0 && storey->GetDrevinaMN()->GetPocetPrvku() == 0 ? 1 : 0;
}

int32_t PosledniDrevina(TLHCPrezCele& v) {
  TEtaz* storey = VocabularyUnit(v).AktualniEtazKdyzJe();
  if (!storey) return 0;
  TDrevinaMN* rows = storey->GetDrevinaMN();
  // The position counts from 0, so in a set of three rows the last one has position 2.
  return rows->GetPoradiAktualnihoPrvku() + 1 == rows->GetPocetPrvku() ? 1 : 0;
}

// arg 26: damage 26; arg 2617: damages 26 and 17.
int32_t POSKOZ_ZaEtaz(TLHCPrezCele& v, int32_t arg) {
  TEtaz* storey = StoreyWithSpecies(VocabularyUnit(v));
  if (!storey) return 0;
  double sum = 0;
  for (TDrevina* species : SpeciesRows(*storey))
    for (TPoskozeni* damage : DamageRows(*species))
      if (damage->POSKOZ_D == 26 || (arg == 2617 && damage->POSKOZ_D == 17))
        sum += static_cast<double>(damage->POSKOZ_R) * species->ZAST / 100;
  return static_cast<int32_t>(rtl::RoundHalfEven(sum));
}

// Reads the current species only and does not weight by its share; the storey merely has to exist
// and have species. If several rows carry damage 26, the last one is returned.
int32_t POSKOZ_R26(TLHCPrezCele& v) {
  TLHC& unit = VocabularyUnit(v);
  if (!StoreyWithSpecies(unit)) return 0;
  TDrevina* species = unit.AktualniDrevinaKdyzJe();
  if (!species) return 0;
  int32_t value = 0;
  for (TPoskozeni* damage : DamageRows(*species))
    if (damage->POSKOZ_D == 26) value = damage->POSKOZ_R;
  return value;
}

// Sums the current damage's kind over the whole storey, weighted by species share, but returns it
// for one species only so that a listing by species does not repeat the total. Later species with
// the same damage get 0.
int32_t POSKOZ_RZaEtaz(TLHCPrezCele& v) {
  TLHC& unit = VocabularyUnit(v);
  TEtaz* storey = StoreyWithSpecies(unit);
  if (!storey) return 0;
  TDrevina* current = unit.AktualniDrevinaKdyzJe();
  TPoskozeni* damage = unit.AktualniPoskozeniKdyzJe();
  // The share is shown at the first species row that carries the damage.
  if (damage)
    for (TDrevina* species : SpeciesRows(*storey)) {
      // Only species ahead of the current one are searched; the damage found in one of them means
      // the total belongs there.
      if (species == current) break;
      for (TPoskozeni* earlier : DamageRows(*species))
        if (earlier->POSKOZ_D == damage->POSKOZ_D) return 0;
    }
  if (!damage) return 0;
  double sum = 0;
  for (TDrevina* species : SpeciesRows(*storey))
    for (TPoskozeni* row : DamageRows(*species))
      if (row->POSKOZ_D == damage->POSKOZ_D) sum += (row->POSKOZ_R / 100.0) * (species->ZAST / 100.0);
  // The terms are fractions: 0.4 times 0.5 plus 0.2 times 0.3 is 0.26, shown as 26.
  return static_cast<int32_t>(rtl::RoundHalfEven(sum * 100));
}

// Builds the key from the current element at each of the five levels. The property lookups are
// static, so they are done once and not for each key. Only ODD is padded: "12", "A", "b", "3" and
// "1" give "--12Ab31".
std::string OddDilPorPskEtMinus(TLHCPrezCele& v) {
  static const TPropInfo* const odd = TOddeleni::StaticClass().FindProp("ODD");
  static const TPropInfo* const dil = TDilec::StaticClass().FindProp("DIL");
  static const TPropInfo* const por = TPorost::StaticClass().FindProp("POR");
  static const TPropInfo* const psk = TPorostniSkupina::StaticClass().FindProp("PSK");
  static const TPropInfo* const etaz = TEtaz::StaticClass().FindProp("ETAZ");
  TLHC& unit = VocabularyUnit(v);
  return PadLeft(PublishedText(unit.GetAktualniOddeleniVzdy(), odd), 4, '-') +
         PublishedText(unit.AktualniDilecVzdy(), dil) + PublishedText(unit.GetAktualniPorostVzdy(), por) +
         PublishedText(unit.GetAktualniPorostniSkupinaVzdy(), psk) + PublishedText(unit.GetAktualniEtazVzdy(), etaz);
}

// This value and the next come from the shared switches, so the view plays no part in them.
int32_t ProvadetDrevinaExit(TLHCPrezCele& /*v*/) { return PrezCeleSwitches().ProvadetDrevinaExit; }
int32_t ZobrazovatPoskozeni(TLHCPrezCele& /*v*/) { return PrezCeleSwitches().ZobrazovatPoskozeni; }

// A 0 can mean a balance of zero as well as no balance for the month; the same holds for the next
// two functions.
int32_t KonStavKurovce(TLHCPrezCele& v, int32_t arg) {
  TMesicKurovce* month = BarkBeetleMonth(v, arg);
  return month ? month->KonecnyStav : 0;
}
int32_t PrirustekKurovce(TLHCPrezCele& v, int32_t arg) {
  TMesicKurovce* month = BarkBeetleMonth(v, arg);
  return month ? month->Prirustek : 0;
}
int32_t UbytekKurovce(TLHCPrezCele& v, int32_t arg) {
  TMesicKurovce* month = BarkBeetleMonth(v, arg);
  return month ? month->Ubytek : 0;
}

}  // namespace prezcele

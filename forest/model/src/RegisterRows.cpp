// Register rows, the register sets of the unit and of a storey, and the
// monthly balance of wood infested by bark beetle.
#include "forest/RegisterRows.h"

#include <unordered_set>

#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"

namespace {

constexpr const char* kRegisterUnit = "LesniPrvky";
// Activities of the balance: felling of infested wood (111/5) and infested wood found (700).
constexpr int32_t kVykonTezbaKurovce = 111;
constexpr int32_t kPodVykonTezbaKurovce = 5;
constexpr int32_t kVykonNalezKurovce = 700;

// For non-negative values that fit the width, the padded texts sort in the same order as the
// numbers, which the composed keys below rely on.
std::string ZeroPadded(int32_t value, int width) { return PadLeft(std::to_string(value), width, '0'); }

// Joins division, compartment, stand, group and storey into one text, the division padded to four
// characters: 12 gives "  12" with a blank and "--12" with a minus. The group and storey come
// through their getters, so they enter the key normalized.
std::string PlaceKey(TRadekLHEvidence& row, char pad) {
  return PadLeft(std::to_string(row.ODD), 4, pad) + row.DIL + row.POR + row.GetPSK() + row.GetETAZ();
}

// Climbs the owner graph depth first. An element can have several owners, so the seen set stops a
// second visit to one reached by another path and ends the recursion if ownership forms a cycle.
// The starting element is not itself tested as a source, only its owners.
TRadekLHEvidenceMN* FindUnitRegister(TElement* element, std::unordered_set<TElement*>& seen) {
  if (!element || !seen.insert(element).second) return nullptr;
  for (int i = 0; i < element->GetOwnersCount(); ++i) {
    TElement* owner = element->GetOwner(i);
    if (auto* source = dynamic_cast<TUnitRegisterSource*>(owner))
      if (TRadekLHEvidenceMN* reg = source->UnitRegister()) return reg;
  }
  // Runs only when no direct owner supplied a register, so a direct owner wins over a more distant
  // one.
  for (int i = 0; i < element->GetOwnersCount(); ++i)
    if (TRadekLHEvidenceMN* reg = FindUnitRegister(element->GetOwner(i), seen)) return reg;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& rtl::EnumNames<TtrideniEvidence>::Names() {
  static const std::vector<std::string> names{"EvDlePSK", "EvDleDatumu", "EvDleCasuZadani"};
  return names;
}

// ---------------------------------------------------------------- TRadekLHEvidence

const TClassInfo& TRadekLHEvidence::StaticClass() {
  using T = TRadekLHEvidence;
  // The entries from OddDilPorPskEt on are computed from the row's other data, hence read-only and
  // marked as not stored. OddDilPorPskEtMinus is also looked up by its text in
  // TEtaz::GetRadekLHEvidenceMN, so both places must change together.
  static const TClassInfo info = rtl::ClassBuilder<T>("TRadekLHEvidence", &TObecnyLesniPrvek::StaticClass(), kRegisterUnit)
      .field("ODD", &T::ODD)
      .field("DIL", &T::DIL)
      .field("POR", &T::POR)
      .prop("PSK", &T::GetPSK, &T::SetPSK)
      .prop("ETAZ", &T::GetETAZ, &T::SetETAZ)
      .field("MAJ_KOD", &T::MAJ_KOD)
      .field("MAJ_DRUH", &T::MAJ_DRUH)
      .field("CisloDokladu", &T::CisloDokladu)
      .field("DruhUkonu", &T::DruhUkonu)
      .field("DruhPohybu", &T::DruhPohybu)
      .field("Vykon", &T::Vykon)
      .field("PodVykon", &T::PodVykon)
      .field("Rok", &T::Rok)
      .field("Mesic", &T::Mesic)
      .field("Den", &T::Den)
      .field("Drevina", &T::Drevina)
      .field("JeMZD", &T::JeMZD)
      .field("RokZadani", &T::RokZadani)
      .field("MesicZadani", &T::MesicZadani)
      .field("DenZadani", &T::DenZadani)
      .field("ZadaniHodina", &T::ZadaniHodina)
      .field("ZadaniMinuta", &T::ZadaniMinuta)
      .field("ZadaniVterina", &T::ZadaniVterina)
      .field("Plocha", &T::Plocha)
      .field("Mnozstvi", &T::Mnozstvi)
      .field("Poznamka", &T::Poznamka)
      .field("PrirustekHoliny", &T::PrirustekHoliny)
      .read("OddDilPorPskEt", &T::GetOddDilPorPskEt).stored(false)
      .read("OddDilPorPskEtMinus", &T::GetOddDilPorPskEtMinus).stored(false)
      .read("VykPodvykDat", &T::GetVykPodvykDat).stored(false)
      .read("RokMesicVykon", &T::GetRokMesicVykon).stored(false)
      .read("CasZadani", &T::GetCasZadani).stored(false)
      .read("Kod", &T::GetKod).stored(false)
      .read("NazevCinnosti", &T::GetNazevCinnosti).stored(false)
      .read("Srafa", &T::GetSrafa).stored(false);
  return info;
}

std::string TRadekLHEvidence::GetPSK() { return NormalizePsk(PSK); }

// An empty storey falls back to what CopyBefore takes from the raw PSK field at the slash; a
// storey that is filled in takes precedence.
std::string TRadekLHEvidence::GetETAZ() {
  return NormalizedEtaz(ETAZ.empty() ? CopyBefore(PSK, '/') : ETAZ);
}

std::string TRadekLHEvidence::GetOddDilPorPskEt() { return PlaceKey(*this, ' '); }

// A standard exception while the key is built yields an empty text. That can't equal a storey's
// key, which has at least the padded division number.
std::string TRadekLHEvidence::GetOddDilPorPskEtMinus() {
  try {
    return PlaceKey(*this, '-');
  } catch (const std::exception&) {
    return {};
  }
}

// Activity 111/5 on 7 March 2020 gives "0111", "005", "02020", "003" and "007" joined, so rows
// sort by activity first and by date within it.
std::string TRadekLHEvidence::GetVykPodvykDat() {
  return ZeroPadded(Vykon, 4) + ZeroPadded(PodVykon, 3) + ZeroPadded(Rok, 5) + ZeroPadded(Mesic, 3) +
         ZeroPadded(Den, 3);
}

std::string TRadekLHEvidence::GetRokMesicVykon() {
  return ZeroPadded(Rok, 5) + ZeroPadded(Mesic, 3) + ZeroPadded(Vykon, 4);
}

std::string TRadekLHEvidence::GetCasZadani() {
  return ZeroPadded(RokZadani, 5) + ZeroPadded(MesicZadani, 3) + ZeroPadded(DenZadani, 3) +
         ZeroPadded(ZadaniHodina, 3) + ZeroPadded(ZadaniMinuta, 3) + ZeroPadded(ZadaniVterina, 3);
}

// Takes the first owner that is a register, since a row may have owners of other kinds too; null
// when none is.
TRadekLHEvidenceMN* TRadekLHEvidence::OwnerRegister() {
  for (int i = 0; i < GetOwnersCount(); ++i)
    if (auto* set = dynamic_cast<TRadekLHEvidenceMN*>(GetOwner(i))) return set;
  return nullptr;
}

std::string TRadekLHEvidence::GetNazevCinnosti() {
  TRadekLHEvidenceMN* set = OwnerRegister();
  if (!set) return {};
  std::string name;
  LookupTableValue(set->TabulkaCinnosti, "Kod", std::to_string(GetKod()), name, false, "POPIS");
  return name;
}

std::string TRadekLHEvidence::GetSrafa() {
  TRadekLHEvidenceMN* set = OwnerRegister();
  if (!set) return {};
  // A register without an activity table gives "*", while a row outside any register gives an
  // empty text above.
  if (!set->TabulkaCinnosti) return "*";
  std::string hatching;
  LookupTableValue(set->TabulkaCinnosti, "Kod", std::to_string(GetKod()), hatching, false, "SRAFA");
  return hatching;
}

// ---------------------------------------------------------------- balance

const TClassInfo& TMesicKurovce::StaticClass() {
  using T = TMesicKurovce;
  static const TClassInfo info = rtl::ClassBuilder<T>("TMesicKurovce", &TObecnyLesniPrvek::StaticClass(), kRegisterUnit)
      .field("Ubytek", &T::Ubytek)
      .field("Prirustek", &T::Prirustek)
      .field("KonecnyStav", &T::KonecnyStav);
  return info;
}

const TClassInfo& TMesicKurovceMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TMesicKurovceMN>("TMesicKurovceMN", &TLesniMnozina::StaticClass(), kRegisterUnit);
  return info;
}

TMesicKurovceMN::TMesicKurovceMN() {
  SetElementClass(TMesicKurovce::StaticClass());
  PredponaName = "Kurovec";
  // Thirteen elements are needed: 0 carries the state brought forward from earlier years, 1 to 12
  // are the months. ComputeBalance uses all of them without a null check.
  for (int i = 0; i <= 12; ++i) SetNovyPrvek(std::to_string(i));
}

TMesicKurovce* TMesicKurovceMN::GetMesicKurovceAt(int index) {
  std::vector<TElement*> months = Prvky();
  return index >= 0 && index < static_cast<int>(months.size()) ? static_cast<TMesicKurovce*>(months[index]) : nullptr;
}

// ---------------------------------------------------------------- TRadekLHEvidenceMN

const TClassInfo& TRadekLHEvidenceMN::StaticClass() {
  using T = TRadekLHEvidenceMN;
  static const TClassInfo info = rtl::ClassBuilder<T>("TRadekLHEvidenceMN", &TLesniMnozina::StaticClass(), kRegisterUnit)
      .field("Druhtrideni", &T::Druhtrideni);
  return info;
}

TRadekLHEvidenceMN::TRadekLHEvidenceMN() {
  SetElementClass(TRadekLHEvidence::StaticClass());
  PredponaName = "R_LHEVID";
}

TRadekLHEvidenceMN::~TRadekLHEvidenceMN() { delete balance_; }

// The balance is made on first request and stays owned by the register. One object serves every
// year, so asking for another year overwrites the figures behind a pointer returned earlier;
// asking again for the same year returns them without reading the rows.
TMesicKurovceMN* TRadekLHEvidenceMN::GetMesicKurovceMN(int32_t year) {
  if (!balance_) balance_ = new TMesicKurovceMN;
  if (balance_->Rok != year) ComputeBalance(balance_, year);
  return balance_;
}

void TRadekLHEvidenceMN::ComputeBalance(TMesicKurovceMN* balance, int32_t year) {
  std::vector<TMesicKurovce*> months;
  for (int i = 0; i <= 12; ++i) {
    TMesicKurovce* m = balance->GetMesicKurovceAt(i);
    m->Ubytek = m->Prirustek = m->KonecnyStav = 0;
    months.push_back(m);
  }
  balance->Rok = year;
  for (TElement* e : Prvky()) {
    auto* row = static_cast<TRadekLHEvidence*>(e);
    // Felling counts only with both codes matching, so 111/4 is skipped, whereas a find counts
    // whatever its sub-activity.
    const bool felled = row->Vykon == kVykonTezbaKurovce && row->PodVykon == kPodVykonTezbaKurovce;
    const bool found = row->Vykon == kVykonNalezKurovce;
    if (!felled && !found) continue;
    // Each row is rounded before it is summed, so the balance adds whole numbers: 2.5 counts as 2
    // and 3.5 as 4.
    const auto quantity = static_cast<int32_t>(rtl::RoundHalfEven(row->Mnozstvi));
    // Earlier years go straight into the opening state, fellings as a minus. Rows of later years
    // match neither branch and are left out.
    if (row->Rok < year) {
      months[0]->KonecnyStav += felled ? -quantity : quantity;
    } else if (row->Rok == year) {
      int32_t month = row->Mesic;
      // The second half of a month counts towards the next one: 16 March falls in month 4.
      // December has no successor within the year, so 20 December stays in 12.
      if (row->Den > 15 && month != 12) ++month;
      // A month outside the year has no place in the balance.
      if (month < 0 || month > 12) continue;
      if (felled) months[month]->Ubytek += quantity;
      else months[month]->Prirustek += quantity;
    }
  }
  // Must run upwards, as each month builds on the closing state before it. With 10 brought
  // forward, 5 found and 3 felled in January leave 12; 4 felled in February leave 8.
  for (int i = 1; i <= 12; ++i)
    months[i]->KonecnyStav = months[i - 1]->KonecnyStav + months[i]->Prirustek - months[i]->Ubytek;
}

// ---------------------------------------------------------------- the register of a storey

TRadekLHEvidenceMN* UnitRegisterOf(TElement* element) {
  std::unordered_set<TElement*> seen;
  return FindUnitRegister(element, seen);
}

TEtaz::~TEtaz() { delete radkyLHEvidence_; }

// Must be composed as PlaceKey does with a minus, because rows are matched to the storey by this
// text. Each missing link in the owner chain also empties those above it: a storey without a group
// gives "---0" followed by its ETAZ.
std::string TEtaz::GetRegisterKey() {
  TPorostniSkupina* group = OwnerPorostniSkupina();
  TPorost* stand = group ? group->OwnerPorost() : nullptr;
  TDilec* compartment = stand ? stand->OwnerDilec() : nullptr;
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  return PadLeft(std::to_string(division ? division->ODD : 0), 4, '-') + (compartment ? compartment->DIL.str() : std::string()) +
         (stand ? stand->POR.str() : std::string()) + (group ? group->PSK.str() : std::string()) + ETAZ;
}

TRadekLHEvidenceMN* TEtaz::GetRadekLHEvidenceMN() {
  if (radkyLHEvidence_) return radkyLHEvidence_;
  auto* rows = new TRadekLHEvidenceMN;
  // Kept before the unit's register is sought, so a storey that finds none keeps this empty
  // register and later calls return it without searching again.
  radkyLHEvidence_ = rows;
  TRadekLHEvidenceMN* unit = UnitRegisterOf(this);
  if (!unit) return rows;
  const std::string key = GetRegisterKey();
  unit->CopyMatchingSortedTo("OddDilPorPskEtMinus", key, rows);
  // The current row is cleared after the copying, so that one is set only if the unit's current
  // row belongs to this storey.
  rows->SetAktualniPrvek(nullptr);
  rows->TabulkaCinnosti = unit->TabulkaCinnosti;
  if (TRadekLHEvidence* current = unit->CurrentElement();
      current && unit->CurrentIsMember() && current->GetOddDilPorPskEtMinus() == key)
    rows->SetAktualniPrvek(current);
  return rows;
}

TRadekLHEvidence* TLHC::AktualniRadekLHEvidenceVzdy() {
  TEtaz* storey = GetAktualniEtazVzdy();
  // The storey's register is never null, so only the storey needs a check; the cast turns a
  // missing current element into null.
  return storey ? dynamic_cast<TRadekLHEvidence*>(storey->GetRadekLHEvidenceMN()->GetAktualniPrvekVzdy()) : nullptr;
}

void RegisterRegisterRowClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const TClassInfo* c : {&TRadekLHEvidence::StaticClass(), &TRadekLHEvidenceMN::StaticClass(),
                              &TMesicKurovce::StaticClass(), &TMesicKurovceMN::StaticClass()})
    RegisterElementClass(*c);
}

// The owner selection recursors of the printing program.
#include "exchange/OwnerSelection.h"

#include "codelists/Owners.h"
#include "db/Table.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {

constexpr const char* kOwnerSelectionUnit = "Folimark";

// A stand with no compartment, or whose compartment has no division, counts as division 0, so its
// owner rows are still written, with ODD 0.
int32_t DivisionOf(TPorost& stand) {
  TDilec* compartment = stand.OwnerDilec();
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  return division ? division->ODD : 0;
}

std::string CompartmentOf(TPorost& stand) {
  TDilec* compartment = stand.OwnerDilec();
  return compartment ? compartment->DIL : std::string();
}

// Positions the table on the key built from the values; true when found.
bool FindOwnerKey(db::TTable& table, const std::vector<std::pair<const char*, std::string>>& key) {
  // After SetKey the assignments fill the search key and not the current row, so nothing is stored
  // here. The fields must be ones the table's active key can search by.
  table.SetKey();
  for (const auto& [field, value] : key) table.FieldByName(field).SetAsString(value);
  return table.GotoKey();
}

// Sets just the fields named in the list. Callers look for the same key first, and that lookup is
// what keeps rows from being doubled.
void AppendOwnerRow(db::TTable& table, const std::vector<std::pair<const char*, std::string>>& values) {
  table.Append();
  for (const auto& [field, value] : values) table.FieldByName(field).SetAsString(value);
  table.Post();
}

// The new row is fetched back as the list's current element, so nothing may move that position
// between the first two lines. POR and PSK are left to the caller, because they depend on the
// selection mode.
TMajPoPorostech* NewStandRow(TMajPoPorostechMN& rows, const std::string& name, TPorost& stand, int32_t odd,
                             const std::string& dil) {
  rows.SetNovyPrvekVzdy(name);
  auto* row = static_cast<TMajPoPorostech*>(rows.GetAktualniPrvek());
  row->MAJ_DRUH = stand.MAJ_DRUH;
  row->MAJ_KOD = stand.MAJ_KOD;
  row->ODD = odd;
  row->DIL = dil;
  return row;
}

}  // namespace

const TClassInfo& TPresunMajiteleZBezlesiDoPorostu::StaticClass() {
  return rtl::PlainClassInfo<TPresunMajiteleZBezlesiDoPorostu>("TPresunMajiteleZBezlesiDoPorostu",
                                                               TRecursor::StaticClass(), kOwnerSelectionUnit);
}

// Gives a stand the owner of its unstocked land, but only where it has no stand group. The first
// unstocked element decides; differing owners on later ones are not looked at.
void TPresunMajiteleZBezlesiDoPorostu::ProcessElement(TElement* element) {
  auto* stand = dynamic_cast<TPorost*>(element);
  if (!stand || stand->GetPorostniSkupinaMN()->GetPocetPrvku() > 0) return;
  std::vector<TElement*> unstocked = stand->GetBezlesiMN()->Prvky();
  if (unstocked.empty()) return;
  // The owner as the unstocked land publishes it.
  const std::string kod = unstocked.front()->GetPropValue("MAJ_KOD");
  const int32_t druh = unstocked.front()->GetPropInteger("MAJ_DRUH");
  // Both code and kind must agree to skip the write; a stand with the same MAJ_KOD but another
  // MAJ_DRUH is still changed.
  if (kod == stand->MAJ_KOD && druh == stand->MAJ_DRUH) return;
  stand->MAJ_KOD = kod;
  stand->MAJ_DRUH = druh;
}

const TClassInfo& TVyberMajiteleOr::StaticClass() {
  return rtl::PlainClassInfo<TVyberMajiteleOr>("TVyberMajiteleOr", TRecursor::StaticClass(), kOwnerSelectionUnit);
}

// Finds or creates the owner for the stand's kind and code, then hangs the stand's rows under it.
// Without an Owners list the walk changes nothing.
void TVyberMajiteleOr::ProcessElement(TElement* element) {
  auto* stand = dynamic_cast<TPorost*>(element);
  if (!stand || !Owners) return;
  const std::string druh = std::to_string(stand->MAJ_DRUH);
  Tmajetky* owner = Owners->FindMajetek(druh, stand->MAJ_KOD);
  if (!owner) {
    // For kind 1 and code 123 the new owner is named "1-123". Its details are filled only here, so
    // they come from the first stand met with that owner.
    Owners->SetNovyPrvekVzdy(druh + "-" + stand->MAJ_KOD);
    owner = static_cast<Tmajetky*>(Owners->GetAktualniPrvek());
    owner->MAJ_DRUH_C = druh;
    owner->MAJ_KOD_C = stand->MAJ_KOD;
    owner->ODB_SPR_C = stand->GetOLH_XML();
    if (db::TDataSet* table = CodeListTable(stand->GetCiselnik(), "tb_Majetky")) {
      std::string name;
      LookupTableValue(table, "MAJ_KOD", stand->MAJ_KOD, name, false, "MAJ_NAZ");
      owner->MAJ_NAZ_C = name;
    }
  }
  const int32_t odd = DivisionOf(*stand);
  const std::string dil = CompartmentOf(*stand);
  TMajPoPorostechMN* rows = owner->GetMajPoPorostech();
  // Tested once before the loop below, not per group: the groups of one stand share a row name
  // such as "5-A-2" and must not shut each other out.
  if (rows->FindByKeys(stand->MAJ_DRUH, stand->MAJ_KOD, odd, dil, stand->POR, -1, -1)) return;
  const std::string name = std::to_string(odd) + "-" + dil + "-" + stand->POR;
  if (ByStandGroup) {
    // One row for each group. A stand without groups adds no row in this mode, although its owner
    // may just have been created.
    for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky()) {
      TMajPoPorostech* row = NewStandRow(*rows, name, *stand, odd, dil);
      row->SetPSK(rtl::Trim(static_cast<TPorostniSkupina*>(e)->PSK));
    }
  } else {
    NewStandRow(*rows, name, *stand, odd, dil)->POR = stand->POR;
  }
}

const TClassInfo& TVyberMajitele::StaticClass() {
  return rtl::PlainClassInfo<TVyberMajitele>("TVyberMajitele", TRecursor::StaticClass(), kOwnerSelectionUnit);
}

// Either table may be missing; each is then skipped on its own.
void TVyberMajitele::AddOwnerRows(int32_t majDruh, const std::string& majKod, int32_t odd, const std::string& dil,
                                  const std::string& por, int32_t jp, int32_t kuKod) {
  const std::string druh = std::to_string(majDruh);
  if (OwnersTable && !FindOwnerKey(*OwnersTable, {{"MAJ_DRUH", druh}, {"MAJ_KOD", majKod}}))
    AppendOwnerRow(*OwnersTable, {{"MAJ_DRUH", druh}, {"MAJ_KOD", majKod}});
  if (!OwnerStands) return;
  // One list serves as search key and as the new row's content, so a row added on one visit is
  // found on the next.
  const std::vector<std::pair<const char*, std::string>> key = {
      {"MAJ_DRUH", druh}, {"MAJ_KOD", majKod}, {"ODD", std::to_string(odd)}, {"DIL", dil}, {"POR", por},
      {"JP", std::to_string(jp)}, {"KU_KOD", std::to_string(kuKod)}};
  if (!FindOwnerKey(*OwnerStands, key)) AppendOwnerRow(*OwnerStands, key);
}

void TVyberMajitele::ProcessElement(TElement* element) {
  if (auto* stand = dynamic_cast<TPorost*>(element)) {
    // Stands carry -1 for JP and KU_KOD, while other land carries "~" for DIL and POR. This keeps
    // both kinds apart in one table: in division 5 a stand gives 5, A, 2, -1, -1 and a land 5, ~,
    // ~, JP, KU_KOD.
    AddOwnerRows(stand->MAJ_DRUH, stand->MAJ_KOD, DivisionOf(*stand), CompartmentOf(*stand), stand->POR, -1, -1);
  } else if (auto* land = dynamic_cast<TJinyPozemek*>(element)) {
    // Other land hangs under its stand, or under the division in older layouts.
    auto* division = static_cast<TOddeleni*>(land->FindNearestOwnerOfClass(TOddeleni::StaticClass()));
    AddOwnerRows(land->GetMAJ_DRUH(), land->GetMAJ_KOD(), division ? division->ODD : 0, "~", "~", land->JP,
                 land->KU_KOD);
  }
}

// Thins the division in place: stands of other owners are freed, so pointers to them must not be
// used afterwards. Codes are compared without spaces, so "12 3" matches "123".
void KeepStandsOfOwner(int32_t majDruh, const std::string& majKod, TOddeleni& division) {
  const std::string wanted = RemoveSpaces(majKod);
  TDilecMN* compartments = division.GetDilecMN();
  // The walk runs over a copy of the list, since freeing an element changes the list itself.
  std::vector<TElement*> all = compartments->Prvky();
  for (auto c = all.rbegin(); c != all.rend(); ++c) {
    auto* compartment = static_cast<TDilec*>(*c);
    TPorostMN* stands = compartment->GetPorostMN();
    std::vector<TElement*> standList = stands->Prvky();
    for (auto s = standList.rbegin(); s != standList.rend(); ++s) {
      auto* stand = static_cast<TPorost*>(*s);
      if (RemoveSpaces(stand->MAJ_KOD) != wanted || stand->MAJ_DRUH != majDruh) stands->FreeElement(stand);
    }
    // Checked after the stands are gone. A compartment that had no stands to begin with is removed
    // too.
    if (stands->GetPocetPrvku() == 0) compartments->FreeElement(compartment);
  }
}

// The storey row base, the listing walk and the storey listings by age
// degree, stock method, clearing index, category and mean stem volume.
#include "statistics/SeznEtazi.h"

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

// ---------------------------------------------------------------- the walk

std::string TStoreyVisit::Key() const {
  // Joins the parts without separators, the division filled up with dashes to three places.
  // Division 7, compartment "A", stand "a", group "4" and storey "4" give "--7Aa44".
  return PadLeft(std::to_string(Odd->ODD), 3, '-') + Dil->DIL + Por->POR + Psk->PSK + Et->ETAZ;
}

// Goes depth first, so the storeys of a group, and the groups of a stand, come one after another;
// TEtazeDleKtgHSMN relies on that. A null division visits nothing. The visit holds bare pointers
// into the division and must not be kept after it is freed.
void ForEachStorey(TOddeleni* division, const std::function<void(const TStoreyVisit&)>& visit) {
  if (!division) return;
  for (TDilec* dil : ElementsOf<TDilec>(division->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) visit(TStoreyVisit{division, dil, por, psk, et});
}

// Puts the five fields that identify a storey between the two given lists. `before` is a copy
// owned by this function, so it is extended and returned. For the stock method the result is
// M_Z_ZASOBY, ODD, DIL, POR, PSK, ETAZ, PSK_P. The last name in each entry is the row field as
// registered in StaticClass, and the two spellings must agree.
std::vector<TSummaryField> ListingFields(std::vector<TSummaryField> before, const std::vector<TSummaryField>& after) {
  for (TSummaryField f : {TSummaryField{"ODD", 'I', 0, "NOdd"}, TSummaryField{"DIL", 'A', 1, "NDil"},
                          TSummaryField{"POR", 'A', 1, "NPor"}, TSummaryField{"PSK", 'A', 15, "NPSK"},
                          TSummaryField{"ETAZ", 'A', 4, "NEtaz"}})
    before.push_back(f);
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

// Numbers the rows in set order from 0, so three rows get 0, 1 and 2. A table without an ID field
// gets the records alone.
void WriteRecordsWithPosition(TSouhrnnaMnozina& set, TSummaryRecordWriter& out) {
  db::TField* id = out.Table().FindField("ID");
  int32_t position = 0;
  for (TElement* row : set.Prvky()) {
    out.Record(*row);
    if (id) id->SetAsInteger(position);
    ++position;
  }
}

// ---------------------------------------------------------------- rows

const TClassInfo& TSeznEtazi::StaticClass() {
  // Built once on the first call; later calls return the same object, so its address can be kept
  // in the registry. The names given here are those the table cards use to find a row's values.
  static const TClassInfo info = rtl::ClassBuilder<TSeznEtazi>("TSeznEtazi", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("NOdd", &TSeznEtazi::NOdd)
                                     .field("NDil", &TSeznEtazi::NDil)
                                     .field("NPor", &TSeznEtazi::NPor)
                                     .field("NPSK", &TSeznEtazi::NPSK)
                                     .field("NEtaz", &TSeznEtazi::NEtaz)
                                     .field("NPSK_P", &TSeznEtazi::NPSK_P)
                                     .field("NEtaz_PS1", &TSeznEtazi::NEtaz_PS1)
                                     .field("NEtaz_PP1", &TSeznEtazi::NEtaz_PP1)
                                     .field("NStareOzn", &TSeznEtazi::NStareOzn);
  return info;
}

// Copies the values instead of keeping the pointers, so a row stays usable after its division has
// been freed.
void TSeznEtazi::SetIdentity(const TStoreyVisit& v) {
  NOdd = v.Odd->ODD;
  NDil = v.Dil->DIL;
  NPor = v.Por->POR;
  NPSK = v.Psk->PSK;
  NEtaz = v.Et->ETAZ;
}

// Registers no fields of its own; the listing fills the ones inherited from TSeznEtazi.
const TClassInfo& TViceEtazStup1::StaticClass() {
  return rtl::PlainClassInfo<TViceEtazStup1>("TViceEtazStup1", TSeznEtazi::StaticClass(), "Souhrny");
}

const TClassInfo& TZpusobZjZasob::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TZpusobZjZasob>("TZpusobZjZasob", &TSeznEtazi::StaticClass(), "Souhrny")
          .field("NM_Z_ZASOBY", &TZpusobZjZasob::NM_Z_ZASOBY)
          .read("M_Z_ZASOBYOddDilPorPSK", &TZpusobZjZasob::GetM_Z_ZASOBYOddDilPorPSK);
  return info;
}

// Sort text: method, then division, then the rest of the identity. The zeros make text order agree
// with number order: method 3 in division 12 begins "030012", which sorts before "030105" for
// division 105.
std::string TZpusobZjZasob::GetM_Z_ZASOBYOddDilPorPSK() {
  return PadLeft(std::to_string(NM_Z_ZASOBY), 2, '0') + PadLeft(std::to_string(NOdd), 4, '0') + NDil + NPor + NPSK +
         NEtaz;
}

const TClassInfo& THoliny_vxyz::StaticClass() {
  return rtl::PlainClassInfo<THoliny_vxyz>("THoliny_vxyz", TSeznEtazi::StaticClass(), "Souhrny");
}

const TClassInfo& TEtazeDleKtgHS::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TEtazeDleKtgHS>("TEtazeDleKtgHS", &TSeznEtazi::StaticClass(), "Souhrny")
          .field("NHS", &TEtazeDleKtgHS::NHS)
          .field("NKtg", &TEtazeDleKtgHS::NKtg)
          .read("NhsNktg", &TEtazeDleKtgHS::GetNhsNktg);
  return info;
}

// Sort text with fixed widths, so that the management set and the division start at the same place
// in each row as long as the category fits in three characters. Category "10", set 45 and division
// 12 give "10 ", "  45" and "0012" in a row.
std::string TEtazeDleKtgHS::GetNhsNktg() {
  return PadRight(NKtg, 3, ' ') + PadLeft(std::to_string(NHS), 4, ' ') + PadLeft(std::to_string(NOdd), 4, '0') + NDil +
         NPor + NPSK + NEtaz;
}

// Derives from TSouhrnnyRadek and not from TSeznEtazi, so the identity fields are registered here
// again, and ComputeDivision fills them one by one instead of calling SetIdentity.
const TClassInfo& TSeznDrevinHmotn::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TSeznDrevinHmotn>("TSeznDrevinHmotn", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("NOdd", &TSeznDrevinHmotn::NOdd)
          .field("NDil", &TSeznDrevinHmotn::NDil)
          .field("NPor", &TSeznDrevinHmotn::NPor)
          .field("NPSK", &TSeznDrevinHmotn::NPSK)
          .field("NEtaz", &TSeznDrevinHmotn::NEtaz)
          .field("NDR_ZKR", &TSeznDrevinHmotn::NDR_ZKR)
          .field("NZAST", &TSeznDrevinHmotn::NZAST)
          .field("NHmotnatost", &TSeznDrevinHmotn::NHmotnatost);
  return info;
}

// ---------------------------------------------------------------- multi-storey stands

const TClassInfo& TViceEtazStupMN::StaticClass() {
  return rtl::PlainClassInfo<TViceEtazStupMN>("TViceEtazStupMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}
const TClassInfo& TViceEtazStup1aMN::StaticClass() {
  return rtl::PlainClassInfo<TViceEtazStup1aMN>("TViceEtazStup1aMN", TViceEtazStupMN::StaticClass(), "Souhrny");
}
const TClassInfo& TViceEtazStup2aMN::StaticClass() {
  return rtl::PlainClassInfo<TViceEtazStup2aMN>("TViceEtazStup2aMN", TViceEtazStupMN::StaticClass(), "Souhrny");
}
const TClassInfo& TViceEtazStup3aMN::StaticClass() {
  return rtl::PlainClassInfo<TViceEtazStup3aMN>("TViceEtazStup3aMN", TViceEtazStupMN::StaticClass(), "Souhrny");
}
const TClassInfo& TViceEtazStup4aMN::StaticClass() {
  return rtl::PlainClassInfo<TViceEtazStup4aMN>("TViceEtazStup4aMN", TViceEtazStupMN::StaticClass(), "Souhrny");
}

// The element class must be the type that ComputeDegree appends, here TViceEtazStup1. The four
// degree sets have this class as their parent.
TViceEtazStupMN::TViceEtazStupMN() {
  SetElementClass(TViceEtazStup1::StaticClass());
  PredponaName = "VicEtSt1";
}

// Adds a row for each storey of the given age degree that shares its group with at least one other
// storey. In a group with storeys of degrees 3 and 9, a call with 9 adds one row, and a call with
// 5 adds none.
void TViceEtazStupMN::ComputeDegree(int32_t degree) {
  if (!ProvadetVypocet) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    // The count covers the whole group whatever the degrees, so a lone storey is left out even if
    // its degree matches.
    if (v.Psk->GetEtazMN()->GetPocetPrvku() <= 1 || v.Et->GetVekovyStupen() != degree) return;
    auto& row = AppendListingRow<TViceEtazStup1>(*this, v.Key());
    row.SetIdentity(v);
    // This is the area of the group, not of the storey. Two listed storeys of one group both carry
    // it, so a plain sum over the rows would count it twice.
    row.NPSK_P = v.Psk->GetPlocha();
    row.NEtaz_PS1 = v.Et->ETAZ_PS;
    row.NStareOzn = v.Psk->StareOzn;
  });
}

// The field list and the key string belong together: a field named in the key must also be in the
// list.
const TSummaryTableCard& TViceEtazStupMN::TableCard() const {
  static const TSummaryTableCard card{"VicEtSt1.db",
                                      ListingFields({}, {PositionField(),
                                                         {"PSK_P", 'N', 0, "NPSK_P"},
                                                         {"ETAZ_PS", 'N', 0, "NEtaz_PS1"},
                                                         {"STARE_OZN", 'A', 12, "NStareOzn"}}),
                                      "AAA", "ODD;DIL;POR;PSK;ETAZ;ID"};
  return card;
}

// ---------------------------------------------------------------- stock method

const TClassInfo& TZpusobZjZasobMN::StaticClass() {
  return rtl::PlainClassInfo<TZpusobZjZasobMN>("TZpusobZjZasobMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TZpusobZjZasobMN::TZpusobZjZasobMN() {
  SetElementClass(TZpusobZjZasob::StaticClass());
  PredponaName = "ZpZZasob";
}

// Rows are added to those already in the set, so calling this for one division after another
// builds up the listing of the unit.
void TZpusobZjZasobMN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    // Storeys with method 0 or 4 are not listed; any other value is.
    if (v.Et->M_Z_ZASOBY == 0 || v.Et->M_Z_ZASOBY == 4) return;
    auto& row = AppendListingRow<TZpusobZjZasob>(*this, v.Key());
    row.NM_Z_ZASOBY = v.Et->M_Z_ZASOBY;
    row.SetIdentity(v);
    row.NPSK_P = v.Psk->GetPlocha();
  });
}

const TSummaryTableCard& TZpusobZjZasobMN::TableCard() const {
  // The method stands first in both the fields and the key, so the table is ordered by method
  // before place.
  static const TSummaryTableCard card{
      "ZpZZasob.db", ListingFields({{"M_Z_ZASOBY", 'I', 0, "NM_Z_ZASOBY"}}, {{"PSK_P", 'N', 0, "NPSK_P"}}), "AAA",
      "M_Z_ZASOBY;ODD;DIL;POR;PSK;ETAZ"};
  return card;
}

// ---------------------------------------------------------------- clearings

const TClassInfo& THoliny_vxyzMN::StaticClass() {
  return rtl::PlainClassInfo<THoliny_vxyzMN>("THoliny_vxyzMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

THoliny_vxyzMN::THoliny_vxyzMN() {
  SetElementClass(THoliny_vxyz::StaticClass());
  PredponaName = "Hol_vxyz";
}

void THoliny_vxyzMN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    // All three must hold for a storey to be listed: it has no species, its index test is true and
    // its age is 0. A single species entry is enough to leave it out.
    if (v.Et->GetDrevinaMN()->GetPocetPrvku() != 0 || !v.Et->GetJeIndex_vxyz() || v.Et->VEK != 0) return;
    auto& row = AppendListingRow<THoliny_vxyz>(*this, v.Key());
    row.SetIdentity(v);
    row.NEtaz_PP1 = v.Et->ETAZ_PP;
  });
}

const TSummaryTableCard& THoliny_vxyzMN::TableCard() const {
  // Without extra leading fields, the table starts with the storey's identity and is keyed by it
  // alone.
  static const TSummaryTableCard card{"Hol_vxyz.db", ListingFields({}, {{"ETAZ_PP", 'N', 0, "NEtaz_PP1"}}), "AAA",
                                      "ODD;DIL;POR;PSK;ETAZ"};
  return card;
}

// ---------------------------------------------------------------- category and management set

const TClassInfo& TEtazeDleKtgHSMN::StaticClass() {
  return rtl::PlainClassInfo<TEtazeDleKtgHSMN>("TEtazeDleKtgHSMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TEtazeDleKtgHSMN::TEtazeDleKtgHSMN() {
  SetElementClass(TEtazeDleKtgHS::StaticClass());
  PredponaName = "EtKtgHS";
}

// Lists every storey of the division without a filter. The categories are fetched once per stand
// and reused for its other storeys.
void TEtazeDleKtgHSMN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet) return;
  // The categories of a stand serve all its storeys.
  TPorost* stand = nullptr;
  std::string categories;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    // Comparing with the previous stand is enough because ForEachStorey finishes one stand before
    // it starts the next. The pointer starts as null, so the first storey fetches its categories
    // too.
    if (v.Por != stand) {
      stand = v.Por;
      categories = stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu();
    }
    auto& row = AppendListingRow<TEtazeDleKtgHS>(*this, v.Key());
    row.NKtg = categories;
    row.NHS = v.Et->HS;
    row.SetIdentity(v);
    row.NEtaz_PP1 = v.Et->ETAZ_PP;
    row.NPSK_P = v.Psk->GetPlocha();
  });
}

const TSummaryTableCard& TEtazeDleKtgHSMN::TableCard() const {
  // Category and management set lead the key, so storeys that share both stand together, ordered
  // by place within them.
  static const TSummaryTableCard card{
      "EtKtgHS.db",
      ListingFields({{"KTG", 'A', 16, "NKtg"}, {"HS", 'I', 0, "NHS"}}, {{"ETAZ_PP", 'N', 0, "NEtaz_PP1"}}), "AAA",
      "KTG;HS;ODD;DIL;POR;PSK;ETAZ"};
  return card;
}

// ---------------------------------------------------------------- mean stem volume

const TClassInfo& TSeznDrevinHmotnMN::StaticClass() {
  return rtl::PlainClassInfo<TSeznDrevinHmotnMN>("TSeznDrevinHmotnMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TSeznDrevinHmotnMN::TSeznDrevinHmotnMN() {
  SetElementClass(TSeznDrevinHmotn::StaticClass());
  PredponaName = "DrevHmotn";
}

// Adds one row per species, not per storey, so a storey with three species above the limit gives
// three rows and a storey without species gives none.
void TSeznDrevinHmotnMN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    for (TDrevina* dr : ElementsOf<TDrevina>(v.Et->GetDrevinaMN())) {
      const double hmot = dr->GetHMOT();
      // The limit itself is left out: a volume of 0.05 is skipped and 0.06 is listed.
      if (hmot <= 0.05) continue;
      const std::string code = dr->GetDR_ZKR();
      // The species code is added to the storey key so that different species of one storey get
      // different keys. Division 7 with "Aa44" and species "SM" gives "--7Aa44SM".
      auto& row = AppendListingRow<TSeznDrevinHmotn>(*this, v.Key() + code);
      row.NOdd = v.Odd->ODD;
      row.NDil = v.Dil->DIL;
      row.NPor = v.Por->POR;
      row.NPSK = v.Psk->PSK;
      row.NEtaz = v.Et->ETAZ;
      row.NDR_ZKR = code;
      row.NHmotnatost = hmot;
      row.NZAST = dr->ZAST;
    }
  });
}

// The key holds the position before the species code, so within a storey the order of listing
// comes before the order of codes.
const TSummaryTableCard& TSeznDrevinHmotnMN::TableCard() const {
  static const TSummaryTableCard card{"DrevHmot.db",
                                      ListingFields({}, {PositionField(),
                                                         {"DR_ZKR", 'A', 4, "NDR_ZKR"},
                                                         {"ZAST", 'I', 0, "NZAST"},
                                                         {"Hmotnat", 'N', 0, "NHmotnatost"}}),
                                      "AAA", "ODD;DIL;POR;PSK;ETAZ;ID;DR_ZKR"};
  return card;
}

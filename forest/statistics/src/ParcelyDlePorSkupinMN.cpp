// The parcels of a parcel-overlay table by stand group.
#include "statistics/ParcelyDlePorSkupinMN.h"

#include "db/Table.h"
#include "framework/Utilities.h"
#include "statistics/SummarySet.h"

const TClassInfo& TParcelyDlePorSkupin::StaticClass() {
  using R = TParcelyDlePorSkupin;
  static const TClassInfo info = rtl::ClassBuilder<R>("TParcelyDlePorSkupin", &TOwnerEntity::StaticClass(), "Souhrny")
                                     .field("NOdd", &R::NOdd)
                                     .field("NDil", &R::NDil)
                                     .field("NPor", &R::NPor)
                                     .field("NPorSkup", &R::NPorSkup)
                                     .field("NPoznamka", &R::NPoznamka)
                                     .field("NPlocha", &R::NPlocha)
                                     .field("NKategorie", &R::NKategorie)
                                     .field("NKU_KOD", &R::NKU_KOD)
                                     .field("NKATPAR_KOD", &R::NKATPAR_KOD)
                                     .field("NPAR_SKU_KN", &R::NPAR_SKU_KN)
                                     .field("NPARCIS", &R::NPARCIS)
                                     .field("NPARPOD", &R::NPARPOD)
                                     .field("NPKCIS", &R::NPKCIS)
                                     .field("NPKPOD", &R::NPKPOD)
                                     .field("NPARCAST", &R::NPARCAST)
                                     .field("NPARVYM", &R::NPARVYM)
                                     .field("NDETVYM", &R::NDETVYM)
                                     .field("NPUPFL", &R::NPUPFL)
                                     .field("NPARZAR", &R::NPARZAR)
                                     .field("NKVALITA", &R::NKVALITA)
                                     .field("NDRUH_POZ", &R::NDRUH_POZ)
                                     .field("NMAJ_DRUH", &R::NMAJ_DRUH)
                                     .field("NMAJ_KOD", &R::NMAJ_KOD)
                                     .read("OddDilPorPsKuParcMinus", &R::GetOddDilPorPsKuParcMinus)
                                     .read("TrojmCisloZNPorSkup", &R::GetTrojmCisloZNPorSkup);
  return info;
}

std::string TParcelyDlePorSkupin::GetOddDilPorPsKuParcMinus() const {
  return PadLeft(std::to_string(NOdd), 4, '-') + NDil + NPor + std::to_string(NKU_KOD) + NPAR_SKU_KN + NPARCIS +
         NPARPOD + std::to_string(NPARCAST);
}

std::string TParcelyDlePorSkupin::GetTrojmCisloZNPorSkup() const {
  const int32_t number = DigitsToInt(NPorSkup.substr(0, NPorSkup.find('/')));
  return number > 99 ? std::to_string(number) : std::string(3, ' ');
}

std::unique_ptr<TParcelyDlePorSkupin> TParcelyDlePorSkupin::CopyForMerge() const {
  auto copy = std::make_unique<TParcelyDlePorSkupin>();
  copy->NKU_KOD = NKU_KOD;
  copy->NPAR_SKU_KN = NPAR_SKU_KN;
  copy->NPARCIS = NPARCIS;
  copy->NPARPOD = NPARPOD;
  copy->NPKCIS = NPKCIS;
  copy->NPKPOD = NPKPOD;
  copy->NPARVYM = NPARVYM;
  copy->NOdd = NOdd;
  copy->NDil = NDil;
  copy->NPor = NPor;
  copy->NPlocha = NPlocha;
  copy->NDRUH_POZ = NDRUH_POZ;
  copy->NPoznamka = NPoznamka;
  return copy;
}

const TClassInfo& TParcelyDlePorSkupinMN::StaticClass() {
  return rtl::PlainClassInfo<TParcelyDlePorSkupinMN>("TParcelyDlePorSkupinMN", TLesniMnozina::StaticClass(), "Souhrny");
}

TParcelyDlePorSkupinMN::TParcelyDlePorSkupinMN() {
  SetElementClass(TParcelyDlePorSkupin::StaticClass());
  PredponaName = "ParcPSK";
}

namespace {

using TParcelRow = TParcelyDlePorSkupin;

// A column of the overlay table and the row field it fills.
struct TParcelColumn {
  const char* Name;
  int32_t TParcelRow::*Integer;
  double TParcelRow::*Float;
  std::string TParcelRow::*Text;
};

// In the row's field order; the land kind comes from the last of DRUH_POZ,
// KULTURA and DRU_POZ_KOD that the table has.
const TParcelColumn kColumns[] = {
    {"ODDELENI", &TParcelRow::NOdd, nullptr, nullptr},       {"DILEC", nullptr, nullptr, &TParcelRow::NDil},
    {"POROST", nullptr, nullptr, &TParcelRow::NPor},         {"Skupina", nullptr, nullptr, &TParcelRow::NPorSkup},
    {"Poznamka", nullptr, nullptr, &TParcelRow::NPoznamka},  {"Plocha", nullptr, &TParcelRow::NPlocha, nullptr},
    {"KATEGORIE", nullptr, nullptr, &TParcelRow::NKategorie}, {"KU_KOD", &TParcelRow::NKU_KOD, nullptr, nullptr},
    {"PAR_SKU_KN", nullptr, nullptr, &TParcelRow::NPAR_SKU_KN}, {"PARCIS", nullptr, nullptr, &TParcelRow::NPARCIS},
    {"PARPOD", nullptr, nullptr, &TParcelRow::NPARPOD},      {"PKCIS", nullptr, nullptr, &TParcelRow::NPKCIS},
    {"PKPOD", nullptr, nullptr, &TParcelRow::NPKPOD},        {"PARCAST", &TParcelRow::NPARCAST, nullptr, nullptr},
    {"PARVYM", nullptr, &TParcelRow::NPARVYM, nullptr},      {"DETVYM", nullptr, &TParcelRow::NDETVYM, nullptr},
    {"PUPFL", nullptr, nullptr, &TParcelRow::NPUPFL},        {"PARZAR", nullptr, nullptr, &TParcelRow::NPARZAR},
    {"KVALITA", nullptr, nullptr, &TParcelRow::NKVALITA},    {"DRUH_POZ", nullptr, nullptr, &TParcelRow::NDRUH_POZ},
    {"KULTURA", nullptr, nullptr, &TParcelRow::NDRUH_POZ},   {"DRU_POZ_KOD", nullptr, nullptr, &TParcelRow::NDRUH_POZ},
    {"MAJ_DRUH", &TParcelRow::NMAJ_DRUH, nullptr, nullptr},  {"MAJ_KOD", &TParcelRow::NMAJ_KOD, nullptr, nullptr},
};

}  // namespace

void TParcelyDlePorSkupinMN::LoadFromTable(db::TTable& table, TStatusControl*) {
  if (!table.Active()) table.Open();
  table.First();
  // The columns the table has, looked up once.
  std::vector<std::pair<const TParcelColumn*, db::TField*>> present;
  for (const TParcelColumn& c : kColumns)
    if (db::TField* f = table.FindField(c.Name)) present.emplace_back(&c, f);
  while (!table.Eof()) {
    auto row = std::make_unique<TParcelyDlePorSkupin>();
    for (const auto& [column, field] : present) {
      if (column->Integer) row.get()->*column->Integer = field->AsInteger();
      else if (column->Float) row.get()->*column->Float = field->AsFloat();
      else row.get()->*column->Text = field->AsString();
    }
    if (row->NOdd != 0) SetNextElement(row.release());
    table.Next();
  }
}

std::unique_ptr<TParcelyDlePorSkupinMN> TParcelyDlePorSkupinMN::MergeByParcel() {
  auto result = std::make_unique<TParcelyDlePorSkupinMN>();
  TParcelyDlePorSkupin* merged = nullptr;
  for (TElement* e : Prvky()) {
    auto& source = *static_cast<TParcelyDlePorSkupin*>(e);
    const bool sameParcel = merged && source.NKU_KOD == merged->NKU_KOD && source.NPAR_SKU_KN == merged->NPAR_SKU_KN &&
                            source.NPARCIS == merged->NPARCIS && source.NPARPOD == merged->NPARPOD &&
                            source.NOdd == merged->NOdd && source.NDil == merged->NDil && source.NPor == merged->NPor;
    if (sameParcel) {
      merged->NPlocha += source.NPlocha;
      continue;
    }
    merged = source.CopyForMerge().release();
    result->SetNextElement(merged);
  }
  for (int i = result->GetCount() - 1; i >= 0; --i) {
    auto* row = dynamic_cast<TParcelyDlePorSkupin*>(result->Items()[static_cast<size_t>(i)]);
    if (row && row->NPlocha < 0.002) result->FreeElementAt(i);
  }
  return result;
}

/*
 * Loads parcel rows from a database table and condenses them into one row for each parcel within a
 * stand. A row object mirrors one table record, and the collection takes ownership of the rows it
 * is given. Merging builds a second collection from copies, so the loaded rows stay unchanged and
 * can be merged again. It compares each row with the last merged one alone, so rows that belong
 * together must follow one another in the collection, and hence in the table they are loaded from.
 */
#include "statistics/ParcelyDlePorSkupinMN.h"

#include "db/DataSet.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"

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
                                     .read("OddDilPorPsKuParcMinus", &R::GetOddDilPorPsKuParcMinus);
  return info;
}

const TClassInfo& TParcelyDlePorSkupinMN::StaticClass() {
  return rtl::PlainClassInfo<TParcelyDlePorSkupinMN>("TParcelyDlePorSkupinMN", TLesniMnozina::StaticClass(),
                                                     "Souhrny");
}

// Joins the identifying fields into one text. NOdd is padded to four characters, so 12 becomes
// "--12"; as '-' sorts before the digits in ASCII, "---9" comes before "--12" in a plain text
// comparison. The other numbers are not padded.
std::string TParcelyDlePorSkupin::GetOddDilPorPsKuParcMinus() const {
  return PadLeft(std::to_string(NOdd), 4, '-') + NDil + NPor + std::to_string(NKU_KOD) + NPAR_SKU_KN + NPARCIS +
         NPARPOD + std::to_string(NPARCAST);
}

// Builds the starting row of a merge; the caller takes over the new object. Fields left out, such
// as NPorSkup, NKategorie and NPARCAST, keep their defaults, as the rows joined later may differ
// in them. NPARVYM and NPoznamka are copied but not compared, so they show the values of the first
// row.
TParcelyDlePorSkupin* TParcelyDlePorSkupin::CopyForMerge() const {
  auto* copy = new TParcelyDlePorSkupin;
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

TParcelyDlePorSkupinMN::TParcelyDlePorSkupinMN() {
  SetElementClass(TParcelyDlePorSkupin::StaticClass());
  PredponaName = "ParcPSK";
}

namespace {

// A table without the column leaves the field at its current value, so tables with different sets
// of columns can be loaded by the same code.
void ReadInt(db::TDataSet& t, const char* column, int32_t& field) {
  if (db::TField* f = t.FindField(column)) field = f->AsInteger();
}
void ReadFloat(db::TDataSet& t, const char* column, double& field) {
  if (db::TField* f = t.FindField(column)) field = f->AsFloat();
}
void ReadText(db::TDataSet& t, const char* column, std::string& field) {
  if (db::TField* f = t.FindField(column)) field = f->AsString();
}

}  // namespace

// Appends to the rows already present, so loading twice without clearing doubles them. A closed
// table is opened here and left open, with its cursor at the end.
void TParcelyDlePorSkupinMN::LoadFromTable(db::TDataSet& table, TStatusControl*) {
  if (!table.Active()) table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    auto row = std::make_unique<TParcelyDlePorSkupin>();
    ReadInt(table, "ODDELENI", row->NOdd);
    ReadText(table, "DILEC", row->NDil);
    ReadText(table, "POROST", row->NPor);
    ReadText(table, "Skupina", row->NPorSkup);
    ReadText(table, "Poznamka", row->NPoznamka);
    ReadFloat(table, "Plocha", row->NPlocha);
    ReadInt(table, "KU_KOD", row->NKU_KOD);
    ReadText(table, "KATEGORIE", row->NKategorie);
    ReadText(table, "PAR_SKU_KN", row->NPAR_SKU_KN);
    ReadText(table, "PARCIS", row->NPARCIS);
    ReadText(table, "PARPOD", row->NPARPOD);
    ReadText(table, "PKCIS", row->NPKCIS);
    ReadText(table, "PKPOD", row->NPKPOD);
    ReadInt(table, "PARCAST", row->NPARCAST);
    ReadFloat(table, "PARVYM", row->NPARVYM);
    ReadFloat(table, "DETVYM", row->NDETVYM);
    ReadText(table, "PUPFL", row->NPUPFL);
    ReadText(table, "PARZAR", row->NPARZAR);
    ReadText(table, "KVALITA", row->NKVALITA);
    ReadInt(table, "MAJ_DRUH", row->NMAJ_DRUH);
    ReadInt(table, "MAJ_KOD", row->NMAJ_KOD);
    // The three column names feed the same field, and the last one present in the table wins: with
    // both DRUH_POZ and KULTURA, the value of KULTURA stays.
    for (const char* kind : {"DRUH_POZ", "KULTURA", "DRU_POZ_KOD"}) ReadText(table, kind, row->NDRUH_POZ);
    // A record without a division number is dropped; the unique_ptr frees the row, which has not
    // been handed over yet.
    if (row->NOdd == 0) continue;
    row->SetName("TParcelyDlePorSkupin");
    SetNextElement(row.release());
  }
}

// Returns a new collection owned by the caller. Rows of 0.5 and 0.3 that agree in the compared
// fields become one row of 0.8.
std::unique_ptr<TParcelyDlePorSkupinMN> TParcelyDlePorSkupinMN::MergeByParcel() {
  auto result = std::make_unique<TParcelyDlePorSkupinMN>();
  TParcelyDlePorSkupin* merged = nullptr;
  for (TElement* e : Prvky()) {
    auto* row = static_cast<TParcelyDlePorSkupin*>(e);
    // NPorSkup and NPARCAST are not compared, so parts of a parcel in different groups of the same
    // stand are joined.
    if (merged && row->NKU_KOD == merged->NKU_KOD && row->NPAR_SKU_KN == merged->NPAR_SKU_KN &&
        row->NPARCIS == merged->NPARCIS && row->NPARPOD == merged->NPARPOD && row->NOdd == merged->NOdd &&
        row->NDil == merged->NDil && row->NPor == merged->NPor) {
      merged->NPlocha += row->NPlocha;
      continue;
    }
    merged = row->CopyForMerge();
    merged->SetName("TParcelyDlePorSkupin");
    result->SetNextElement(merged);
  }
  // Works on a copy of the list, because FreeElement changes the collection while the loop runs.
  std::vector<TElement*> rows = result->Prvky();
  // The limit is applied after the summing, so parts of 0.0015 and 0.0010 survive together as
  // 0.0025, while either alone would be removed.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (static_cast<TParcelyDlePorSkupin*>(*it)->NPlocha < 0.002) result->FreeElement(*it);
  return result;
}

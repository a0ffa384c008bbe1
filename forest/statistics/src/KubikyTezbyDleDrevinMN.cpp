// The felled volumes by species and age degree.
#include "statistics/KubikyTezbyDleDrevinMN.h"

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "statistics/SeznEtazi.h"

// Sums felled volumes per species and age degree over the storeys of each division, and keeps a
// volume-weighted mean diameter beside each sum. ComputeDivision looks up a row with Najdi,
// creates it on first sight and otherwise merges the new volumes into it, so the rows grow from
// division to division. Each row carries two parallel pairs, one from GetDR_TV and GetDR_TO and
// one from the GetSpoctene values. TableCard and WriteRecords then turn the rows into KubTezDr.db,
// with the means rounded only on the way out.
const TClassInfo& TKubikyTezbyDleDrevin::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TKubikyTezbyDleDrevin>("TKubikyTezbyDleDrevin", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("Drev", &TKubikyTezbyDleDrevin::Drev)
          .field("Vek_st", &TKubikyTezbyDleDrevin::Vek_st)
          .field("Objem_TezSkut", &TKubikyTezbyDleDrevin::Objem_TezSkut)
          .field("ObjemTezDleProc", &TKubikyTezbyDleDrevin::ObjemTezDleProc)
          .field("PrumTloustka", &TKubikyTezbyDleDrevin::PrumTloustka)
          .field("PrumTloustkaSpoc", &TKubikyTezbyDleDrevin::PrumTloustkaSpoc);
  return info;
}

const TClassInfo& TKubikyTezbyDleDrevinMN::StaticClass() {
  return rtl::PlainClassInfo<TKubikyTezbyDleDrevinMN>("TKubikyTezbyDleDrevinMN", TSouhrnnaMnozina::StaticClass(),
                                                      "Souhrny");
}

TKubikyTezbyDleDrevinMN::TKubikyTezbyDleDrevinMN() {
  SetElementClass(TKubikyTezbyDleDrevin::StaticClass());
  PredponaName = "KubTezDrev";
}

// Null means that no such row exists yet. ComputeDivision then creates one, which keeps each pair
// of species and age degree unique in the set.
TKubikyTezbyDleDrevin* TKubikyTezbyDleDrevinMN::Najdi(const std::string& drev, int32_t vekSt) {
  // The set holds one row per species and age degree: it stays small.
  for (TElement* e : Prvky()) {
    auto* row = static_cast<TKubikyTezbyDleDrevin*>(e);
    if (row->Vek_st == vekSt && row->Drev == drev) return row;
  }
  return nullptr;
}

namespace {

// The weighted sum of a contribution: volumes times diameters, in whole
// numbers (wide enough for any volume of a plan).
int64_t Weighted(int32_t volume, int32_t diameter) { return int64_t{volume} * diameter; }

}  // namespace

// Adds the current division to the rows, so SetOddeleni must have been called first. Nothing is
// cleared here: running the same division twice counts its volumes twice.
void TKubikyTezbyDleDrevinMN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    const int32_t vekSt = v.Et->GetVekovyStupen();
    for (TDrevina* dr : ElementsOf<TDrevina>(v.Et->GetDrevinaMN())) {
      const int32_t to = dr->GetDR_TO(), tv = dr->GetDR_TV();
      const int32_t spocTV = dr->GetSpocteneDR_TV(), spocTO = dr->GetSpocteneDR_TO();
      if (to <= 0 && tv <= 0 && spocTV <= 0 && spocTO <= 0) continue;
      // The two pairs are judged apart, so a species with only computed volumes still gets a row
      // but leaves PrumTloustka alone.
      const bool planned = to > 0 || tv > 0, computed = spocTO > 0 || spocTV > 0;
      const std::string drev = dr->GetDR_ZKR();
      TKubikyTezbyDleDrevin* row = Najdi(drev, vekSt);
      if (!row) {
        // The first contribution sets the sums directly. With tv 30 at diameter 20 and to 10 at
        // diameter 28 the volume is 40 and the mean (600 + 280) / 40 = 22.
        row = static_cast<TKubikyTezbyDleDrevin*>(ElementClass().Create());
        row->SetName(TKubikyTezbyDleDrevin::StaticClass().Name);
        SetNextElement(row);
        row->Drev = drev;
        row->Vek_st = vekSt;
        row->Objem_TezSkut = tv + to;
        row->ObjemTezDleProc = spocTV + spocTO;
        // A sum that is not positive (negative volumes) leaves the mean.
        if (planned && tv + to > 0)
          row->PrumTloustka =
              static_cast<double>(Weighted(tv, dr->GetPrumerTloustTV()) + Weighted(to, dr->TLOUSTKA)) / (tv + to);
        if (computed && spocTV + spocTO > 0)
          row->PrumTloustkaSpoc = static_cast<double>(Weighted(spocTV, dr->GetPrumerTloustTVzeSpoctenehoProcentaTV()) +
                                                      Weighted(spocTO, dr->TLOUSTKA)) /
                                  (spocTV + spocTO);
        // The row already holds this contribution, so falling through to the merge would add it
        // again.
        continue;
      }
      // The old volume is the weight of the old mean, so it is read before Objem_TezSkut is
      // overwritten. Volume 40 with mean 22, joined by 40 at diameter 24, gives (880 + 960) / 80 =
      // 23.
      const int32_t V = row->Objem_TezSkut;
      if (planned && V + tv + to > 0) {
        const double mean = (V * row->PrumTloustka +
                             static_cast<double>(Weighted(tv, dr->GetPrumerTloustTV()) + Weighted(to, dr->TLOUSTKA))) /
                            (V + tv + to);
        // An implausible mean is only reported, with the values that led to it; it is stored all
        // the same.
        if (mean < -1 || mean > 100)
          rtl::ShowMessage(row->Drev + "   " + std::to_string(row->Vek_st) + " DR_TV=" + std::to_string(tv) +
                           " DR_TO=" + std::to_string(to) + " TLOUSTKA=" + std::to_string(dr->TLOUSTKA));
        row->PrumTloustka = mean;
      }
      row->Objem_TezSkut = V + tv + to;
      if (computed) {
        // The computed pair is merged in the same way, with its own old volume as the weight.
        const int32_t W = row->ObjemTezDleProc;
        if (W + spocTV + spocTO > 0)
          row->PrumTloustkaSpoc = (W * row->PrumTloustkaSpoc +
                                   static_cast<double>(Weighted(spocTV, dr->GetPrumerTloustTVzeSpoctenehoProcentaTV()) +
                                                       Weighted(spocTO, dr->TLOUSTKA))) /
                                  (W + spocTV + spocTO);
        row->ObjemTezDleProc = W + spocTV + spocTO;
      }
    }
  });
}

const TSummaryTableCard& TKubikyTezbyDleDrevinMN::TableCard() const {
  static const TSummaryTableCard card = [] {
    TSummaryTableCard c{"KubTezDr.db",
                        {{"DREV", 'A', 4, "Drev"},
                         {"VEK_ST", 'I', 0, "Vek_st"},
                         {"TezSkut", 'N', 0, "Objem_TezSkut"},
                         {"TezProc", 'N', 0, "ObjemTezDleProc"},
                         {"PrumTlou", 'N', 0, ""},
                         {"PrumTlVyp", 'N', 0, ""}},
                        "ccc",
                        "DREV;VEK_ST"};
    // The table is created and closed, then indexed without a line.
    c.IndexAfterCreate = true;
    return c;
  }();
  return card;
}

void TKubikyTezbyDleDrevinMN::WriteRecords(TSummaryRecordWriter& out) {
  db::TTable& table = out.Table();
  for (TElement* e : Prvky()) {
    auto* row = static_cast<TKubikyTezbyDleDrevin*>(e);
    out.Record(*row);
    // Only the table gets whole diameters. The row keeps its fraction, so writing does not disturb
    // a later accumulation.
    table.FieldByName("PrumTlou").SetAsFloat(static_cast<double>(rtl::RoundHalfEven(row->PrumTloustka)));
    table.FieldByName("PrumTlVyp").SetAsFloat(static_cast<double>(rtl::RoundHalfEven(row->PrumTloustkaSpoc)));
  }
}

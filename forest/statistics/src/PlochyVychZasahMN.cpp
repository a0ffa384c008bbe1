// The tending summary: cleaning and thinning areas by storey age, all and
// of urgency "1".
#include "statistics/PlochyVychZasahMN.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

const TClassInfo& TPlochyVychZasah::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPlochyVychZasah>("TPlochyVychZasah", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("nVychZasah", &TPlochyVychZasah::nVychZasah)
          .field("nPlocha", &TPlochyVychZasah::nPlocha)
          .field("nPlochaNaleh", &TPlochyVychZasah::nPlochaNaleh);
  return info;
}

const TClassInfo& TPlochyVychZasahMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyVychZasahMN>("TPlochyVychZasahMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TPlochyVychZasahMN::TPlochyVychZasahMN() {
  SetElementClass(TPlochyVychZasah::StaticClass());
  PredponaName = "VychZasah";
}

// Makes the four rows and sets their areas to zero. It has to come before ComputeDivision, as a
// later call would wipe the sums. AddTo does not set nVychZasah, so the row names come from here.
void TPlochyVychZasahMN::FillRows() {
  for (const char* key : {"PROREZAVKA", "PROBIRKAdo40", "PROBIRKAnad40", "CELKEM"})
    Row<TPlochyVychZasah>(key).nVychZasah = key;
  for (TPlochyVychZasah* row : ElementsOf<TPlochyVychZasah>(this)) {
    row->nPlocha = 0;
    row->nPlochaNaleh = 0;
  }
}

// The urgent area is a part of nPlocha, not an addition to it: an urgent area of 3 raises both
// fields by 3.
void TPlochyVychZasahMN::AddTo(const std::string& key, double area, bool urgent) {
  auto& row = Row<TPlochyVychZasah>(key);
  AccumulateArea(row.nPlocha, area);
  if (urgent) AccumulateArea(row.nPlochaNaleh, area);
}

void TPlochyVychZasahMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          Progress(*et, progressEdit);
          // Cleaning and thinning are tested separately, and a storey may have both. With PRO_P 2
          // and TV_P 3 it adds 5 to CELKEM, which is thus a sum of planned work and may exceed the
          // storey's own area.
          if (et->PRO_P > 0) {
            // The text is compared as it stands, with no blanks removed. Cleaning and thinning
            // have their own urgency, so one can count as urgent without the other.
            const bool urgent = et->PRO_NAL == "1";
            AddTo("PROREZAVKA", et->PRO_P, urgent);
            AddTo("CELKEM", et->PRO_P, urgent);
          }
          if (et->TV_P > 0) {
            const bool urgent = et->TV_NAL == "1";
            // Age 40 still belongs to PROBIRKAdo40; age 41 is the first of PROBIRKAnad40. The
            // total is added under the same condition, so CELKEM stays the sum of the three rows
            // above it.
            AddTo(et->VEK <= 40 ? "PROBIRKAdo40" : "PROBIRKAnad40", et->TV_P, urgent);
            AddTo("CELKEM", et->TV_P, urgent);
          }
        }
}

const TSummaryTableCard& TPlochyVychZasahMN::TableCard() const {
  static const TSummaryTableCard card{
      "VychZas.db",
      {{"VZasah", 'A', 30, "nVychZasah"}, {"PLOCHA", 'N', 0, "nPlocha"}, {"PLOCHANal", 'N', 0, "nPlochaNaleh"}},
      "", "", TIndexLine::Always};
  return card;
}

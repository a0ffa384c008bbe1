// The unit counts: every level of the spatial division counted with its
// area of forest land (storeys with their own area, species rows without).
#include "statistics/PlochyAPocetJPRLMN.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

const TClassInfo& TPlochyAPocetJPRL::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPlochyAPocetJPRL>("TPlochyAPocetJPRL", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("nJPRL", &TPlochyAPocetJPRL::nJPRL)
          .field("nPocet", &TPlochyAPocetJPRL::nPocet)
          .field("nPlocha", &TPlochyAPocetJPRL::nPlocha);
  return info;
}

const TClassInfo& TPlochyAPocetJPRLMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyAPocetJPRLMN>("TPlochyAPocetJPRLMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TPlochyAPocetJPRLMN::TPlochyAPocetJPRLMN() {
  SetElementClass(TPlochyAPocetJPRL::StaticClass());
  PredponaName = "PocetJPRL";
}

// Creates the rows from the largest unit to the smallest, so a level without units still appears
// with zeros. The second loop resets the figures, which lets a repeated fill start again from
// zero.
void TPlochyAPocetJPRLMN::FillRows() {
  for (const char* key : {"ODDELENI", "DILEC", "POROST", "SKUPINA", "ETAZ", "DREVINA"})
    Row<TPlochyAPocetJPRL>(key).nJPRL = key;
  for (TPlochyAPocetJPRL* row : ElementsOf<TPlochyAPocetJPRL>(this)) {
    row->nPocet = 0;
    row->nPlocha = 0;
  }
}

// The key must be one of those set up in FillRows, since nJPRL is given its text there and not
// here.
void TPlochyAPocetJPRLMN::Count(const std::string& key, double area) {
  auto& row = Row<TPlochyAPocetJPRL>(key);
  ++row.nPocet;
  AccumulateArea(row.nPlocha, area);
}

// Adds one division to the running totals and does nothing when the calculation is switched off or
// there is no division. Each level takes its area from its own source, so the areas of two levels
// need not agree.
void TPlochyAPocetJPRLMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  Count("ODDELENI", odd->GetPlochaPUPFL());
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN())) {
    Count("DILEC", dil->GetPlochaPUPFL());
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      Count("POROST", por->GetPlochaPUPFL());
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        Count("SKUPINA", psk->GetPlocha());
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          Count("ETAZ", et->ETAZ_PP);
          // A storey without species rows still counts once.
          const int species = et->GetDrevinaMN()->GetPocetPrvku();
          // Three species rows add 3 to the count and none adds 1; the area passed is 0, so this
          // level stays without area.
          for (int i = 0; i < (species > 0 ? species : 1); ++i) Count("DREVINA", 0);
        }
      }
    }
  }
}

// Each entry ties a table column to a field by the name registered in StaticClass, so renaming one
// side means renaming the other.
const TSummaryTableCard& TPlochyAPocetJPRLMN::TableCard() const {
  static const TSummaryTableCard card{
      "PocJPRL.db", {{"JPRL", 'A', 25, "nJPRL"}, {"POCET", 'I', 0, "nPocet"}, {"PLOCHA", 'N', 0, "nPlocha"}}, "", "",
      TIndexLine::WithIndex};
  return card;
}

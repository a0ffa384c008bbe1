// The afforestation summary: the planned afforestation area of the storeys
// by their kind of afforestation.
#include "statistics/PlochyZAl_DRUHMN.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

const TClassInfo& TPlochyZAl_DRUH::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPlochyZAl_DRUH>("TPlochyZAl_DRUH", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("nZAl_DRUH", &TPlochyZAl_DRUH::nZAl_DRUH)
          .field("nZAl_DRUH_nazev", &TPlochyZAl_DRUH::nZAl_DRUH_nazev)
          .field("nPlocha", &TPlochyZAl_DRUH::nPlocha);
  return info;
}

const TClassInfo& TPlochyZAl_DRUHMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyZAl_DRUHMN>("TPlochyZAl_DRUHMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

// The five kinds get their rows in advance, so a kind without any planned area is still present
// with its code and name. The names are set nowhere else: ComputeDivision fills in the code alone.
TPlochyZAl_DRUHMN::TPlochyZAl_DRUHMN() {
  SetElementClass(TPlochyZAl_DRUH::StaticClass());
  PredponaName = "ZAl_DRUH";
  struct Kind {
    const char* Key;
    const char* Name;
  };
  static const Kind kinds[] = {{"1", "Zalesnění na holině z těžby"},
                               {"2", "Opakované zalesnění (vylepšení)"},
                               {"3", "Zalesňovací úkol z umístěné těžby v LHP"},
                               {"4", "Zalesnění na holině z nesouladu kultur (0z)"},
                               {"5", "Zalesnění z podsadeb pod porostem"}};
  for (const Kind& k : kinds) {
    auto& row = Row<TPlochyZAl_DRUH>(k.Key);
    row.nZAl_DRUH = k.Key;
    row.nZAl_DRUH_nazev = k.Name;
  }
}

void TPlochyZAl_DRUHMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          const double area = et->GetZAL_P();
          // Storeys with an area of 0.001 or less are left before Progress, so they are not
          // reported and cannot create a row for their kind.
          if (area <= 0.001) continue;
          Progress(*et, progressEdit);
          // The kind serves both as the row's key and as its code. One outside "1" to "5" gets a
          // row of its own without a name, so its area is kept in the summary.
          const std::string kind = et->GetZAL_DRUH();
          auto& row = Row<TPlochyZAl_DRUH>(kind);
          row.nZAl_DRUH = kind;
          AccumulateArea(row.nPlocha, area);
        }
}

// The table takes the code and the area; nZAl_DRUH_nazev stays a property of the row and has no
// column here. The column entries end in names registered in StaticClass, so a rename concerns
// both places.
const TSummaryTableCard& TPlochyZAl_DRUHMN::TableCard() const {
  static const TSummaryTableCard card{
      "Zal_DR.db", {{"ZAl_DRUH", 'A', 3, "nZAl_DRUH"}, {"PLOCHA", 'N', 0, "nPlocha"}}, "AAA", "ZAl_DRUH",
      TIndexLine::WithIndex};
  return card;
}

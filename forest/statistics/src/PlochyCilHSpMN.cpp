// Stand-group areas by target management set, vegetation zone and natural
// forest region.
#include "statistics/PlochyCilHSpMN.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

// The registered names are the link to the table card, which refers to nCilHS and nPlocha as text.
// The row is described once, on the first call, and the same object is returned afterwards.
const TClassInfo& TPlochyCilHS::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPlochyCilHS>("TPlochyCilHS", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nCilHS", &TPlochyCilHS::nCilHS)
                                     .field("nNazevCilHS", &TPlochyCilHS::nNazevCilHS)
                                     .field("nPlocha", &TPlochyCilHS::nPlocha);
  return info;
}

const TClassInfo& TPlochyLvs::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPlochyLvs>("TPlochyLvs", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nLvs", &TPlochyLvs::nLvs)
                                     .field("nPlocha", &TPlochyLvs::nPlocha);
  return info;
}

const TClassInfo& TPlochyPLO::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPlochyPLO>("TPlochyPLO", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nPLO", &TPlochyPLO::nPLO)
                                     .field("nPLO_nazev", &TPlochyPLO::nPLO_nazev)
                                     .field("nPlocha", &TPlochyPLO::nPlocha);
  return info;
}

const TClassInfo& TPlochyCilHSpMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyCilHSpMN>("TPlochyCilHSpMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}
// Derives from TPlochyCilHSpMN, as does the class after it. Both therefore share its prepared
// rows, AddArea and table card, and differ only in where ComputeDivision finds the target set.
const TClassInfo& TPlochyCilHSzLTMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyCilHSzLTMN>("TPlochyCilHSzLTMN", TPlochyCilHSpMN::StaticClass(), "Souhrny");
}
const TClassInfo& TPlochyCilHSzHSMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyCilHSzHSMN>("TPlochyCilHSzHSMN", TPlochyCilHSpMN::StaticClass(), "Souhrny");
}
const TClassInfo& TPlochyLvsMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyLvsMN>("TPlochyLvsMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}
const TClassInfo& TPlochyPLOMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyPLOMN>("TPlochyPLOMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

// ---------------------------------------------------------------- target management sets

TPlochyCilHSpMN::TPlochyCilHSpMN() {
  SetElementClass(TPlochyCilHS::StaticClass());
  PredponaName = "CilHS";
  struct Set {
    const char* Code;
    const char* Name;
  };
  static const Set sets[] = {
      {"00", "cilový HS nevyplněn"},
      {"01", "mimořádně nepříznivá stanoviště"},
      {"02", "Vysokohorské lesy pod hranicí stromové vegetace"},
      {"03", "Lesy v klečovém vegetačním stupni"},
      {"13", "Přirozená borová stanoviště"},
      {"19", "Lužní stanoviště"},
      {"21", "Exponovaná stanoviště nižších poloh"},
      {"23", "Kyselá stanoviště nižších poloh"},
      {"25", "Živná stanoviště nižších poloh"},
      {"27", "Oglejená chudá stanoviště nižších a středních poloh"},
      {"29", "Olšová stanoviště na podmáčených půdách"},
      {"31", "Vysychavá a sušší acerozní a bazická stanoviště středních poloh"},
      {"35", "Živná bazická stanoviště středních poloh"},
      {"39", "Podmáčená chudá stanoviště"},
      {"41", "Exponovaná stanoviště středních poloh"},
      {"43", "Kyselá stanoviště středních poloh"},
      {"45", "Živná stanoviště středních poloh"},
      {"47", "Oglejená stanoviště středních poloh"},
      {"51", "Exponovaná stanoviště vyšších poloh"},
      {"53", "Kyselá stanoviště vyšších poloh"},
      {"55", "Živná stanoviště vyšších poloh"},
      {"57", "Oglejená stanoviště vyšších poloh"},
      {"59", "Podmáčená stanoviště vyšších a středních poloh"},
      {"71", "Exponovaná stanoviště horských poloh"},
      {"73", "Kyselá stanoviště horských poloh"},
      {"75", "Živná stanoviště horských poloh"},
      {"77", "Oglejená stanoviště horských poloh"},
      {"79", "Podmáčená stanoviště horských poloh"},
  };
  for (const Set& s : sets) {
    // The two-character code is the row key. AddArea pads its number to the same form, which is
    // how areas find these rows.
    auto& row = Row<TPlochyCilHS>(s.Code);
    row.nCilHS = s.Code;
    row.nNazevCilHS = s.Name;
  }
}

// Adds an area to the row of a target set given as a number. The key is padded to two characters,
// so 1 reaches the row "01" and 0 reaches "00", the row for sets not filled in.
void TPlochyCilHSpMN::AddArea(int32_t cilHS, double area) {
  const std::string code = std::to_string(cilHS);
  // A number outside the prepared list, such as 99, gets a row of its own; its nNazevCilHS is not
  // set here.
  auto& row = Row<TPlochyCilHS>(PadLeft(code, 2, '0'));
  // The visible code is the plain number, so it can be shorter than the key: for 1 the key is "01"
  // and the text "1".
  row.nCilHS = code;
  AccumulateArea(row.nPlocha, area);
}

// The name of the set is kept in the row but is not a column of this table. Both derived classes
// use this card and so the same table name.
const TSummaryTableCard& TPlochyCilHSpMN::TableCard() const {
  static const TSummaryTableCard card{
      "CilHS.db", {{"CilHS", 'A', 3, "nCilHS"}, {"PLOCHA", 'N', 0, "nPlocha"}}, "AAA", "CilHS", TIndexLine::WithIndex};
  return card;
}

// Takes the target set from the stand group itself, so each group adds its area exactly once,
// whether or not it has storeys.
void TPlochyCilHSzLTMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        Progress(*psk, progressEdit);
        AddArea(psk->CIL_HS, psk->GetPlocha());
      }
}

// Takes the target set from the storeys through GetCIL_HSzHS, not from the group's CIL_HS. A group
// without storeys therefore adds nothing here, although it does count in the variant above.
void TPlochyCilHSzHSMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          Progress(*et, progressEdit);
          AddArea(et->GetCIL_HSzHS(), psk->GetPlocha());
        }
}

// ---------------------------------------------------------------- vegetation zones

TPlochyLvsMN::TPlochyLvsMN() {
  SetElementClass(TPlochyLvs::StaticClass());
  PredponaName = "LVS";
}

// Sums the group areas by the zone number stored in the group. No rows are prepared in the
// constructor, so only zones that occur in the computed divisions have one. Totals grow with each
// division, because nothing is reset here.
void TPlochyLvsMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        Progress(*psk, progressEdit);
        const std::string zone = std::to_string(psk->LVS);
        // The number as text is both key and visible value, without padding: zone 3 has the key
        // "3".
        auto& row = Row<TPlochyLvs>(zone);
        row.nLvs = zone;
        AccumulateArea(row.nPlocha, psk->GetPlocha());
      }
}

// The zone column holds up to three characters, which is enough for the one or two digits of a
// zone number, and it is also the index field.
const TSummaryTableCard& TPlochyLvsMN::TableCard() const {
  static const TSummaryTableCard card{
      "LVS.db", {{"LVS", 'A', 3, "nLvs"}, {"PLOCHA", 'N', 0, "nPlocha"}}, "AAA", "LVS", TIndexLine::WithIndex};
  return card;
}

// ---------------------------------------------------------------- natural forest regions

TPlochyPLOMN::TPlochyPLOMN() {
  SetElementClass(TPlochyPLO::StaticClass());
  PredponaName = "PLO";
}

// The region belongs to the stand but the area to its groups, so region and name are read once for
// each stand and reused for all its groups.
void TPlochyPLOMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      const std::vector<TPorostniSkupina*> groups = ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN());
      // A stand without groups has no area to add; leaving here saves reading its region.
      if (groups.empty()) continue;
      const std::string region = por->GetLES_OBL();
      const std::string name = por->GetLES_OBL_nazev();
      for (TPorostniSkupina* psk : groups) {
        Progress(*psk, progressEdit);
        auto& row = Row<TPlochyPLO>(region);
        row.nPLO = region;
        // The name is written again with each group, so if stands of one region carried different
        // names, the last one computed would remain.
        row.nPLO_nazev = name;
        AccumulateArea(row.nPlocha, psk->GetPlocha());
      }
    }
}

// Region code and name are both written, the name in a column of 40 characters. The code alone is
// the index, as there is one row for each region.
const TSummaryTableCard& TPlochyPLOMN::TableCard() const {
  static const TSummaryTableCard card{"PLO.db",
                                      {{"PLO", 'A', 3, "nPLO"}, {"PLO_nazev", 'A', 40, "nPLO_nazev"}, {"PLOCHA", 'N', 0, "nPlocha"}},
                                      "AAA",
                                      "PLO",
                                      TIndexLine::WithIndex};
  return card;
}

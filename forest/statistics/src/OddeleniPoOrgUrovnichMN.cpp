// The division areas by organisation levels.
#include "statistics/OddeleniPoOrgUrovnichMN.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"

const TClassInfo& TOddeleniPoOrgUrovnich::StaticClass() {
  using R = TOddeleniPoOrgUrovnich;
  static const TClassInfo info =
      rtl::ClassBuilder<R>("TOddeleniPoOrgUrovnich", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("NOdd", &R::NOdd)
          .field("NORG_UROVEN1", &R::NORG_UROVEN1)
          .field("NORG_UROVEN2", &R::NORG_UROVEN2)
          .field("NPlocha", &R::NPlocha)
          .read("ORG1ORG2ODD", &R::GetORG1ORG2ODD);
  return info;
}

// Zero-padding to four digits makes text order agree with numeric order for values from 0 to 9999:
// levels 1 and 2 with division 15 give "000100020015".
std::string TOddeleniPoOrgUrovnich::GetORG1ORG2ODD() const {
  return PadLeft(std::to_string(NORG_UROVEN1), 4, '0') + PadLeft(std::to_string(NORG_UROVEN2), 4, '0') +
         PadLeft(std::to_string(NOdd), 4, '0');
}

const TClassInfo& TOddeleniPoOrgUrovnichMN::StaticClass() {
  return rtl::PlainClassInfo<TOddeleniPoOrgUrovnichMN>("TOddeleniPoOrgUrovnichMN", TSouhrnnaMnozina::StaticClass(),
                                                      "Souhrny");
}

TOddeleniPoOrgUrovnichMN::TOddeleniPoOrgUrovnichMN() {
  SetElementClass(TOddeleniPoOrgUrovnich::StaticClass());
  PredponaName = "OddOrgUr";
}

// A level that is empty or only spaces counts as 0, so stands without one still get a numbered
// row.
int32_t OrgLevelNumber(const std::string& level) {
  const std::string digits = RemoveSpaces(level);
  return rtl::StrToInt(digits.empty() ? std::string("0") : digits);
}

// Works stand by stand, because stands of one division may belong to different levels; such a
// division gets one row per pair of levels. Areas are added to what the row holds, so repeating a
// division on a filled set would count it twice.
void TOddeleniPoOrgUrovnichMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      const std::string level1 = por->GetORG_UROVEN1(), level2 = por->GetORG_UROVEN2();
      // The key uses the level texts as stored, padded with dashes: "12", "3" and division 45 give
      // "-12-3--45".
      auto& row = Row<TOddeleniPoOrgUrovnich>(PadLeft(level1, 3, '-') + PadLeft(level2, 2, '-') +
                                              PadLeft(std::to_string(odd->ODD), 4, '-'));
      // Repeated for each stand of the row, harmlessly, since the key already fixes these three
      // values.
      row.NOdd = odd->ODD;
      row.NORG_UROVEN1 = OrgLevelNumber(level1);
      row.NORG_UROVEN2 = OrgLevelNumber(level2);
      AccumulateArea(row.NPlocha, por->GetPlochaPorostuABezlesi());
    }
}

// The last item of each column is a field name registered in StaticClass, so a rename there must
// be repeated here. The index runs administration, district, division, the nesting WriteOddOrgUr
// uses for its totals.
const TSummaryTableCard& TOddeleniPoOrgUrovnichMN::TableCard() const {
  static const TSummaryTableCard card{"OddOrgUr.db",
                                      {{"ORG_UR1", 'I', 0, "NORG_UROVEN1"},
                                       {"ORG_UR2", 'I', 0, "NORG_UROVEN2"},
                                       {"ODD", 'I', 0, "NOdd"},
                                       {"PLOCHA", 'N', 0, "NPlocha"}},
                                      "AAA",
                                      "ORG_UR1;ORG_UR2;ODD",
                                      TIndexLine::WithIndex};
  return card;
}

void TOddeleniPoOrgUrovnichMN::WriteRecords(TSummaryRecordWriter& out) {
  for (TElement* e : Prvky()) {
    // The cast relies on the element class set in the constructor.
    auto& row = *static_cast<TOddeleniPoOrgUrovnich*>(e);
    out.Record(row, "Vkládám " + std::to_string(row.NORG_UROVEN1) + " " + std::to_string(row.NORG_UROVEN2) + " " +
                        std::to_string(row.NOdd));
  }
}

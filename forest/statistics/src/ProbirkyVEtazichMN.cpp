// The six kinds of planned cleanings and thinnings.
#include "statistics/ProbirkyVEtazichMN.h"

#include <array>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

const TClassInfo& TProbirkyVEtazich::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TProbirkyVEtazich>("TProbirkyVEtazich", &TSeznEtazi::StaticClass(), "Souhrny")
          .field("NPlochaProb", &TProbirkyVEtazich::NPlochaProb);
  return info;
}

const TClassInfo& TProbirkyVEtazichMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TProbirkyVEtazichMN>("TProbirkyVEtazichMN", &TSouhrnnaMnozina::StaticClass(), "Souhrny")
          .field("Kind", &TProbirkyVEtazichMN::Kind);
  return info;
}

TProbirkyVEtazichMN::TProbirkyVEtazichMN() {
  SetElementClass(TProbirkyVEtazich::StaticClass());
  PredponaName = "ProbVEt";
}

// Blanks are removed before the comparison, so " 1" is urgent as well; an empty text or another
// number is not.
bool JeNalehave(const std::string& urgency) { return RemoveSpaces(urgency) == "1"; }

// Kind has to be set beforehand, as it decides which storeys are listed. A value above 5 lists
// nothing.
void TProbirkyVEtazichMN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet || Kind > 5) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    TEtaz& et = *v.Et;
    // Work counts as planned by its area or by its count. A storey with a count but no area is
    // therefore listed too, with an area of zero.
    const bool cleaning = et.PRO_P > 0.005 || et.PRO_POC > 0;
    const bool thinning = et.TV_P > 0.005 || et.TV_POC > 0;
    bool listed = false;
    // The odd kinds are the urgent part of the even kind before them. An urgent thinning at age 35
    // is listed under both 2 and 3, at age 41 under 4 and 5.
    switch (Kind) {
      case 0:
        listed = cleaning;
        break;
      case 1:
        listed = cleaning && JeNalehave(et.PRO_NAL);
        break;
      case 2:
        listed = thinning && et.VEK <= 40;
        break;
      case 3:
        listed = thinning && et.VEK <= 40 && JeNalehave(et.TV_NAL);
        break;
      case 4:
        listed = thinning && et.VEK > 40;
        break;
      default:
        listed = thinning && et.VEK > 40 && JeNalehave(et.TV_NAL);
        break;
    }
    if (!listed) return;
    auto& row = AppendListingRow<TProbirkyVEtazich>(*this, v.Key());
    row.SetIdentity(v);
    // Kinds 0 and 1 are cleanings, the others thinnings; the split must agree with the switch
    // above, or the row would show the area of the other work.
    row.NPlochaProb = Kind <= 1 ? et.PRO_P : et.TV_P;
    row.NPSK_P = v.Psk->GetPlocha();
  });
}

const TSummaryTableCard& TProbirkyVEtazichMN::TableCard() const {
  static const std::array<TSummaryTableCard, 6> cards = [] {
    std::array<TSummaryTableCard, 6> out;
    // The position in this list is the Kind, so the order must follow the cases of
    // ComputeDivision.
    const char* names[] = {"Pror", "ProrNal", "Do40", "Do40Nal", "Nad40", "Nad40Nal"};
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = TSummaryTableCard{std::string(names[i]) + ".db",
                                 ListingFields({}, {{"PLOPROB", 'N', 0, "NPlochaProb"}, {"PLOPSK", 'N', 0, "NPSK_P"}}),
                                 "AAA", "ODD;DIL;POR;PSK;ETAZ"};
    return out;
  }();
  // A Kind above 5 gets the first card, which keeps the index within the array; ComputeDivision
  // makes no rows for such a kind.
  return cards[Kind <= 5 ? Kind : 0];
}

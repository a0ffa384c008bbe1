// The age classes with their normal areas, and the rotation and
// regeneration periods they are computed from.
#include "statistics/PlochyVEK_STMN.h"

#include <algorithm>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "statistics/NormalForest.h"

namespace {

// Class j is read at age 10 * j - 5 below, so class 1 stands at 5 years and class 30 at 295. The
// number also fixes how many rows the constructor makes and the size of the share array.
constexpr int kAgeClasses = 30;
constexpr int kFoldedClass = 17;  // stands for every age over 160 years

}  // namespace

const TClassInfo& TPlochyVEK_ST::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPlochyVEK_ST>("TPlochyVEK_ST", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nVEK_ST", &TPlochyVEK_ST::nVEK_ST)
                                     .field("nPlocha", &TPlochyVEK_ST::nPlocha)
                                     .field("NormalniPlocha", &TPlochyVEK_ST::NormalniPlocha)
                                     .field("PodilKNormalite", &TPlochyVEK_ST::PodilKNormalite);
  return info;
}

// ObmytObnDoba is registered for reading only, through its getter. BeforeRecords sorts by this
// very name, so the two texts must stay the same.
const TClassInfo& TPlochyObmytObnDoba::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPlochyObmytObnDoba>("TPlochyObmytObnDoba", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("nPlocha", &TPlochyObmytObnDoba::nPlocha)
          .field("nObmyti", &TPlochyObmytObnDoba::nObmyti)
          .field("nObnDoba", &TPlochyObmytObnDoba::nObnDoba)
          .read("ObmytObnDoba", &TPlochyObmytObnDoba::GetObmytObnDoba);
  return info;
}

const TClassInfo& TPlochyVEK_STMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyVEK_STMN>("TPlochyVEK_STMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

const TClassInfo& TPlochyObmytObnDobaMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyObmytObnDobaMN>("TPlochyObmytObnDobaMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

// ---------------------------------------------------------------- age classes

TPlochyVEK_STMN::TPlochyVEK_STMN() {
  SetElementClass(TPlochyVEK_ST::StaticClass());
  PredponaName = "VEK_ST";
  // The rows are made in the order 1 to 30 because ComputeNormalAreas pairs rows with classes by
  // position: index 0 is class 1, index 16 is class 17.
  for (int j = 1; j <= kAgeClasses; ++j) Row<TPlochyVEK_ST>(std::to_string(j)).nVEK_ST = j;
}

void TPlochyVEK_STMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          Progress(*et, progressEdit);
          // Older storeys gather in the last class: class 34 is counted as 30. A class of zero or
          // less is skipped on the next line, so such a storey reports progress but adds no area.
          const int32_t ageClass = std::min(et->GetVekovyStupen(), kAgeClasses);
          if (ageClass <= 0) continue;
          auto& row = Row<TPlochyVEK_ST>(std::to_string(ageClass));
          row.nVEK_ST = ageClass;
          AccumulateArea(row.nPlocha, et->ETAZ_PP);
        }
}

// Needs the areas of both sets to be complete first. It is meant for the unfolded thirty rows:
// once 18 to 30 are gone, another run would give class 17 its own share alone.
void TPlochyVEK_STMN::ComputeNormalAreas(TSouhrnnaMnozina* obmytObnDobaSet) {
  std::vector<TPlochyVEK_ST*> classes = ElementsOf<TPlochyVEK_ST>(this);
  const size_t n = std::min<size_t>(classes.size(), kAgeClasses);
  // The loop below adds to the normal areas, so they have to start from zero. Without a rotation
  // set they stay zero, and the ratios with them.
  for (size_t j = 0; j < n; ++j) classes[j]->NormalniPlocha = 0;

  // Each rotation row spreads its area over the classes as a normal forest
  // of that rotation and regeneration period stands, read at each class's
  // middle age.
  if (obmytObnDobaSet)
    for (TPlochyObmytObnDoba* r : ElementsOf<TPlochyObmytObnDoba>(obmytObnDobaSet)) {
      double share[kAgeClasses];
      double sum = 0;
      for (int j = 1; j <= kAgeClasses; ++j) {
        // The shares are taken for the full thirty classes even when fewer rows exist, so that the
        // percentages keep referring to the whole normal forest.
        share[j - 1] = NormalAgeClassShare(10 * j - 5, r->nObmyti, r->nObnDoba);
        sum += share[j - 1];
      }
      for (size_t j = 0; j < n; ++j) {
        // Dividing by the sum makes the percentages add up to 100, so a rotation row's area is
        // spread without loss. A share of 0.5 in a sum of 4 is 12.5 percent, and of an area of 80
        // it brings 10.
        const double percent = share[j] / sum * 100;
        classes[j]->NormalniPlocha += percent * r->nPlocha / 100;
      }
    }

  // Actual area over normal area, 12 over 10 giving 1.2. A normal area of 0.0001 or less gives 0
  // instead of a division by almost nothing.
  auto ratio = [](const TPlochyVEK_ST& row) {
    return row.NormalniPlocha > 0.0001 ? row.nPlocha / row.NormalniPlocha : 0.0;
  };
  for (TPlochyVEK_ST* row : classes) row->PodilKNormalite = ratio(*row);

  // Classes 18 to 30 join class 17. Its ratio is that of the folded areas:
  // a sum of the classes' ratios would be no ratio at all.
  if (classes.size() < kFoldedClass) return;
  TPlochyVEK_ST* folded = classes[kFoldedClass - 1];
  bool foldedAny = false;
  // Rows are taken from the back until 17 are left, which relies on FreeElement removing the row
  // from the set. The vector classes still holds the pointers of the removed rows, so nothing
  // behind folded may be read through it afterwards.
  while (GetPocetPrvku() > kFoldedClass) {
    auto* last = static_cast<TPlochyVEK_ST*>(Prvky().back());
    AccumulateArea(folded->nPlocha, last->nPlocha);
    folded->NormalniPlocha += last->NormalniPlocha;
    FreeElement(last);
    foldedAny = true;
  }
  // With 6 over 4 in class 17 and 2 over 4 in class 18 the folded ratio is 8 / 8 = 1, while adding
  // the ratios would give 2.
  if (foldedAny) folded->PodilKNormalite = ratio(*folded);
}

const TSummaryTableCard& TPlochyVEK_STMN::TableCard() const {
  static const TSummaryTableCard card{"PlVek.db",
                                      {{"VEK_ST", 'I', 0, "nVEK_ST"},
                                       {"PLOCHA", 'N', 0, "nPlocha"},
                                       {"NORPLOCH", 'N', 0, "NormalniPlocha"},
                                       {"PODKNOR", 'N', 0, "PodilKNormalite"}},
                                      "AAA",
                                      "VEK_ST",
                                      TIndexLine::WithIndex};
  return card;
}

// ---------------------------------------------------------------- rotation and regeneration period

TPlochyObmytObnDobaMN::TPlochyObmytObnDobaMN() {
  SetElementClass(TPlochyObmytObnDoba::StaticClass());
  PredponaName = "ObmytObnD";
}

// Unlike the age classes, this set has no rows prepared; they arise from the periods met. Storeys
// without an age class are counted here too, so the two sets' area sums may differ.
void TPlochyObmytObnDobaMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          Progress(*et, progressEdit);
          // The underscore keeps pairs apart that would otherwise run together: 110 with 20 gives
          // "110_20", and 1 with 11 cannot be taken for 11 with 1.
          auto& row = Row<TPlochyObmytObnDoba>(std::to_string(et->OBMYTI) + "_" + std::to_string(et->OBN_DOBA));
          row.nObmyti = et->OBMYTI;
          row.nObnDoba = et->OBN_DOBA;
          AccumulateArea(row.nPlocha, et->ETAZ_PP);
        }
}

void TPlochyObmytObnDobaMN::BeforeRecords() { SortByIntegerProperty("ObmytObnDoba", true); }

const TSummaryTableCard& TPlochyObmytObnDobaMN::TableCard() const {
  static const TSummaryTableCard card{
      "ObmObnD.db",
      {{"OBMYTI", 'I', 0, "nObmyti"}, {"OBN_DOBA", 'I', 0, "nObnDoba"}, {"PLOCHA", 'N', 0, "nPlocha"}},
      "",
      "",
      TIndexLine::Always};
  return card;
}

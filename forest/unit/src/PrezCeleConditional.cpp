// Conditional assignment over the current division of the view's unit.
#include <memory>

#include "forest/PlanHierarchy.h"
#include "rtl/Text.h"
#include "scripting/CondCreator.h"
#include "unit/LHCPrezCele.h"

namespace {

template <class E, class F>
void VisitEachCurrent(TLesniMnozina* set, F visit) {
  for (TElement* e : set->Prvky())
    if (auto* row = dynamic_cast<E*>(e)) {
      // The element is made current before the visit, because both the condition and SetPropValue
      // act through the view and would otherwise see another row. The last one visited stays
      // current.
      set->SetAktualniPrvek(row);
      visit(row);
    }
}

}  // namespace

void TLHCPrezCele::NastavDlePodminky(const std::string& podminka, const std::string& vlastnost,
                                     const std::string& hodnota) {
  if (!LHC) throw std::logic_error("TLHCPrezCele: the view has no unit (LHC)");
  // An empty condition holds everywhere.
  std::unique_ptr<TCondition> condition(rtl::Trim(podminka).empty() ? nullptr : CreateCondition(podminka));
  // Only an existing division is used; without one nothing is assigned.
  TOddeleni* division = LHC->AktualniOddeleniKdyzJe();
  if (!division) return;
  auto visit = [&] {
    if (TestCondition(this, condition.get())) SetPropValue(vlastnost, hodnota);
  };
  VisitEachCurrent<TDilec>(division->GetDilecMN(), [&](TDilec* compartment) {
    VisitEachCurrent<TPorost>(compartment->GetPorostMN(), [&](TPorost* stand) {
      // An element without children at the next level is visited itself, otherwise its children
      // are. A storey with two species, one with three damage rows and one with none, thus gets
      // four visits.
      if (stand->GetPorostniSkupinaMN()->GetPocetPrvku() == 0) visit();
      VisitEachCurrent<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), [&](TPorostniSkupina* group) {
        if (group->GetEtazMN()->GetPocetPrvku() == 0) visit();
        VisitEachCurrent<TEtaz>(group->GetEtazMN(), [&](TEtaz* storey) {
          if (storey->GetDrevinaMN()->GetPocetPrvku() == 0) visit();
          VisitEachCurrent<TDrevina>(storey->GetDrevinaMN(), [&](TDrevina* row) {
            if (row->GetPoskozeniMN()->GetPocetPrvku() == 0) visit();
            VisitEachCurrent<TPoskozeni>(row->GetPoskozeniMN(), [&](TPoskozeni*) { visit(); });
          });
        });
      });
      // These rows hang on the stand beside the groups, so they are visited in addition to
      // whatever the group branch did.
      VisitEachCurrent<TBezlesi>(stand->GetBezlesiMN(), [&](TBezlesi*) { visit(); });
      VisitEachCurrent<TJinyPozemek>(stand->GetJinyPozemekMN(), [&](TJinyPozemek*) { visit(); });
      VisitEachCurrent<TOstatni>(stand->GetOstatniMN(), [&](TOstatni*) { visit(); });
    });
  });
}

#include <gtest/gtest.h>

#include <memory>

#include "PlanTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "framework/ModelStreams.h"
#include "framework/PropertyAccess.h"
#include "framework/World.h"
#include "rtl/TestSupport.h"

namespace {


// Every stored value of the element and of everything below it, as lines of
// class, name, property and text, in tree order.
void Describe(TElement* e, const std::string& indent, std::vector<std::string>& out) {
  out.push_back(indent + e->ClassName() + " " + e->GetName());
  const auto& props = e->ClassType().Props;
  for (size_t i = 0; i < props.size(); ++i) {
    const TPropInfo& p = props[i];
    if (!p.Readable() || !p.Writable() || !p.IsStoredFor(*e) || p.Kind == rtl::tkClass) continue;
    out.push_back(indent + "  " + p.Name + "=" + GetPropValueText(e, &p));
  }
  if (auto* entity = dynamic_cast<TEntity*>(e))
    for (TElement* child : entity->Items())
      if (child) Describe(child, indent + "  ", out);
}

}  // namespace

TEST(PlanStreams, AWholeTreeReadsBackWithEveryStoredValue) {
  RegisterForestBaseClasses();
  rtl::test::TempDir dir;
  auto lhc = std::make_unique<TLHC>();
  lhc->SetName("TLHC");
  auto* odd = Add<TOddeleni>(lhc->GetOddeleniMN(), "12");
  for (const char* d : {"1", "2"}) {
    auto* dil = Add<TDilec>(odd->GetDilecMN(), d);
    auto* por = Add<TPorost>(dil->GetPorostMN(), "a");
    por->RId = 7;
    auto* psk = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
    // The lists of codes are children and stored texts at once: one list reads back.
    psk->SetPropValue("OCHR_PRIR", "EVL:12/34; PO:5; ");
    auto* etaz = Add<TEtaz>(psk->GetEtazMN(), "1");
    auto* drev = Add<TDrevina>(etaz->GetDrevinaMN(), "SM");
    drev->SetPropValue("ZAST", "70");
    drev->SetPropValue("Vazba", "31");
    Add<TPoskozeni>(drev->GetPoskozeniMN(), "1");
    Add<TZalesneni>(etaz->GetZalesneniMN(), "BK");
  }
  std::vector<std::string> before;
  Describe(lhc.get(), "", before);
  ASSERT_GT(before.size(), 100u);

  // Messages of the savers go to a main tool that is not there; the world drops them.
  TWorld world;
  TSave save(dir.File("plan.qav"));
  save.SetInput(lhc.get());
  save.Execute();
  Application().DiscardPending();

  TLoad load(dir.File("plan.qav"));
  load.Execute();
  Application().DiscardPending();
  std::unique_ptr<TElement> back(load.GetOutput());
  ASSERT_TRUE(back);
  std::vector<std::string> after;
  Describe(back.get(), "", after);
  EXPECT_EQ(after, before);
}

#pragma once
// What the tests of the division steps share: division "12" with
// compartment "1", stand "a" and stand group "1" of 2 ha, and small builders
// of storeys, species rows and afforestation rows.
#include <string>

#include "PlanTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "rtl/TestSupport.h"
#include "steps/StepWalk.h"

template <class Lists>
struct BasicStepTest : BasicPlanTreeTest<Lists> {
  TPorostniSkupina* grp = nullptr;

  void SetUp() override {
    BasicPlanTreeTest<Lists>::SetUp();
    grp = NewGroup(this->por, "1", 2.0);
  }

  static TPorostniSkupina* NewGroup(TPorost* stand, const std::string& psk, double area) {
    auto* g = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), psk);
    g->SetPSK(psk);
    g->Plocha = area;
    return g;
  }
  static TEtaz* NewStorey(TPorostniSkupina* group, const std::string& code) {
    auto* e = Add<TEtaz>(group->GetEtazMN(), code);
    e->SetETAZ(code);
    e->EnsureVlastnosti();
    return e;
  }
  static TDrevina* NewRow(TEtaz* storey, const std::string& species, int32_t zast) {
    auto* d = Add<TDrevina>(storey->GetDrevinaMN(), species);
    d->DR_ZKR = species;
    d->ZAST = zast;
    d->EnsureVlastnosti();
    return d;
  }
  static TZalesneni* NewPlanting(TEtaz* storey, const std::string& species, int32_t share) {
    auto* z = Add<TZalesneni>(storey->GetZalesneniMN(), species);
    z->ZAL_DR = species;
    z->ZAL_DR_P = share;
    z->EnsureVlastnosti();
    return z;
  }
};

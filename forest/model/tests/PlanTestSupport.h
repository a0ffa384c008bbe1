#pragma once
// What the tests of the plan levels share.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CodeListDouble.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/System.h"

// A new element of the set's class with the designation, made current.
template <class E, class S>
E* Add(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// A unit with division "12", the plan classes registered, the model switches
// at their defaults and the decimal comma in force (the program's own
// default); the switches and the decimal separator are given back after the
// test.
struct PlanDivisionTest : ::testing::Test {
  std::unique_ptr<TLHC> lhc{new TLHC};
  TOddeleni* odd = nullptr;
  char separator = rtl::DecimalSeparator();

  void SetUp() override {
    rtl::SetDecimalSeparator(',');
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
    odd = Add<TOddeleni>(lhc->GetOddeleniMN(), "12");
    odd->ODD = 12;
  }
  void TearDown() override {
    ResetModelSwitches();
    rtl::SetDecimalSeparator(separator);
  }
};

// The division with compartment "1" and its stand "a", and a code-list double
// of the given class installed for the test.
template <class Lists>
struct BasicPlanTreeTest : PlanDivisionTest {
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  Lists lists;

  void SetUp() override {
    PlanDivisionTest::SetUp();
    dil = Add<TDilec>(odd->GetDilecMN(), "1");
    dil->DIL = "1";
    por = Add<TPorost>(dil->GetPorostMN(), "a");
    por->POR = "a";
  }
};

using PlanTreeTest = BasicPlanTreeTest<TCodeListDouble>;

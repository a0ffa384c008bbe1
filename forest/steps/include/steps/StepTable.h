#pragma once
// The named division steps that the correction passes walk: name -> step.
#include <string>
#include <vector>

class TOddeleni;

using TDivisionStepFn = void (*)(TOddeleni&);

struct TDivisionStep {
  const char* Name;
  TDivisionStepFn Run;
};

// Every step without arguments, under its own name, in the order of the groups.
const std::vector<TDivisionStep>& DivisionSteps();
// The step of that name (exact spelling); nullptr when there is none.
const TDivisionStep* FindDivisionStep(const std::string& name);

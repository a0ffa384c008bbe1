#pragma once
// The named division steps: name -> step, and the switches of the correction
// passes: switch -> caption and step.
#include <string>
#include <vector>

class TOddeleni;

namespace db {
class TDataSet;
class TTable;
}

using TDivisionStepFn = void (*)(TOddeleni&);

struct TDivisionStep {
  const char* Name;
  TDivisionStepFn Run;
};

// Every step without arguments, under its own name, in the order of the groups.
const std::vector<TDivisionStep>& DivisionSteps();
// The step of that name (exact spelling); nullptr when there is none.
const TDivisionStep* FindDivisionStep(const std::string& name);

// What the steps of some switches need besides the division; the correction
// pass supplies it. The edition flag of the terrain groups is read from the
// division's unit.
struct TStepArguments {
  // 2001ku3q852.DB, the cadastral codes valid from 2001 (Ch_zm9KUdle3q2002);
  // without it that switch does nothing.
  db::TTable* Katastry2001 = nullptr;
  // 9_6_WIN.db and Obce.db (Ch_KUaORP); without the first that switch does
  // nothing.
  db::TTable* Katastry9_6 = nullptr;
  db::TDataSet* Obce = nullptr;
};

using TSwitchStepFn = void (*)(TOddeleni&, TStepArguments&);

// One check box of the correction dialog and the step it switches on.
struct TSwitchStep {
  const char* Switch;   // the check box's name
  const char* Caption;  // its caption
  // The dialog sets the box from its switch when it opens and stores it
  // into the switch when it closes; the others keep only what a click set.
  bool Restored;
  TSwitchStepFn Run;
};

// Every step switch in the order of the dialog's check boxes. A switch whose
// step the passes run at two places (Ch_barDleMZjZas, Ch_DopMZD1) is listed
// once; Ch_DopProb runs two steps. The pass writes the progress lines.
const std::vector<TSwitchStep>& SwitchSteps();
// The switch of that name (exact spelling); nullptr when there is none.
const TSwitchStep* FindSwitchStep(const std::string& name);

/*
 * Keeps one shared set of model switches, built at first use.
 */
#include "forest/ModelSwitches.h"

TModelSwitches& ModelSwitches() {
  static TModelSwitches switches;
  return switches;
}

void ResetModelSwitches() { ModelSwitches() = TModelSwitches{}; }

// Saved before clearing, so nested guards each restore what they found.
TObjemyBezKuryOff::TObjemyBezKuryOff() : saved_(ModelSwitches().ObjemyBezKury) { ModelSwitches().ObjemyBezKury = false; }

TObjemyBezKuryOff::~TObjemyBezKuryOff() { ModelSwitches().ObjemyBezKury = saved_; }

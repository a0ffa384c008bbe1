/*
 * Numbers the passes: the outermost guard object opens one and closes it when destroyed, nested
 * guards change nothing.
 */
#include "forest/CodeListsUnchanged.h"

namespace {
uint64_t gPasses = 0;
bool gActive = false;
}  // namespace

TCodeListsUnchanged::TCodeListsUnchanged() {
  if (gActive) return;
  gActive = outermost_ = true;
  ++gPasses;
}

TCodeListsUnchanged::~TCodeListsUnchanged() {
  if (outermost_) gActive = false;
}

uint64_t TCodeListsUnchanged::Pass() { return gActive ? gPasses : 0; }

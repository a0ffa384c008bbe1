#pragma once
// While one lives (a pass that reads the code lists and changes none of
// them), the searches of code-list tables may keep what they read of a table
// for the rest of the pass: the division numbers of the per-stand tables
// (StandTables.h) and the columns of the MZD rule table (MzdRuleTable.h).
// The tables must live, open and unchanged, as long as it does. Nested ones
// share the outermost's pass.
#include <cstdint>

class TCodeListsUnchanged {
 public:
  TCodeListsUnchanged();
  ~TCodeListsUnchanged();
  TCodeListsUnchanged(const TCodeListsUnchanged&) = delete;
  TCodeListsUnchanged& operator=(const TCodeListsUnchanged&) = delete;

  // The number of the pass while one lives, else 0; what a search kept
  // under another number is not to be used.
  static uint64_t Pass();

 private:
  bool outermost_ = false;
};

// What a search keeps for a pass: `Get` gives the map of the current pass
// (emptied when another pass began), null outside a pass.
template <class Map>
class TKeptForPass {
 public:
  Map* Get() {
    const uint64_t pass = TCodeListsUnchanged::Pass();
    if (!pass) return nullptr;
    if (pass != pass_) {
      Map().swap(map_);
      pass_ = pass;
    }
    return &map_;
  }

 private:
  Map map_;
  uint64_t pass_ = 0;
};

#pragma once
// A position in the plan tree: the current element of each level of one
// division, none below a level that has none.
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;

struct TPozice {
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* psk = nullptr;
  TEtaz* etaz = nullptr;

  // Sets the levels from the division down to the stand group; the levels
  // below the last one given are forgotten.
  void Pod(TOddeleni* o, TDilec* d = nullptr, TPorost* p = nullptr, TPorostniSkupina* s = nullptr) {
    *this = {o, d, p, s, nullptr};
  }
};

#pragma once
// The body shared by the libFuzzer target and the ordinary tests: the bytes
// as an old record file (its first half also as the description file beside
// it) imported division by division into a unit, and as a description file
// read into text records. Every input must end, whatever it holds.
#include <memory>
#include <string>

#include "forest/PlanHierarchy.h"
#include "rtl/Files.h"
#include "store/ImportLHP.h"
#include "store/UnivStareLHP.h"

// The number of divisions read; `limit` stops an import that would not end
// (the caller treats reaching it as a failure). `folder` ends with a separator.
inline int ReadOldPlanBytes(const std::string& folder, const std::string& bytes, int limit) {
  const std::string file = folder + "LHP0001.160";
  rtl::WriteFileBytes(file, bytes);
  rtl::WriteFileBytes(TlhFileNameOf(file), bytes.substr(0, bytes.size() / 2));
  int divisions = 0;
  {
    TLHC lhc;
    TUnivStareLHP reader;
    reader.FileName = file;
    reader.Open();
    NactiLHC_LHP(&lhc, &reader);
    while (!reader.Eof() && divisions < limit) {
      TOddeleni* division = nullptr;
      NactiOddeleni_LHP(division, &reader, nullptr);
      lhc.GetOddeleniMN()->SetNextElement(division);
      ++divisions;
    }
  }
  auto texts = std::make_unique<TOwPopisTextMN>();
  AppendTlhFile(TlhFileNameOf(file), texts.get(), nullptr);
  return divisions;
}

#pragma once
// What the forest-unit object keeps of its exchange-standard and old
// fixed-record sources: the open readers with their importers, and the seek
// indexes, which outlive a reopening.
#include <memory>

#include "exchange/ImportStandardPP_FST.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "rtl/StringList.h"
#include "store/UnivStareLHP.h"
#include "unit/LesniCelek.h"

struct TLesniCelek::TSourceReaders {
  // One record file of the exchange standard and its importer.
  struct TRecordFile {
    std::unique_ptr<TPrenasecZeStandarduData> Reader;
    std::unique_ptr<TImportStandardPP_FST> Import;
  };
  TRecordFile PP, BZL, JP, LHC;
  // Lines ddd=position of the first record of each division.
  std::unique_ptr<TStringList> PPIndex, BZLIndex, JPIndex;

  std::unique_ptr<TUnivStareLHP> StareLHP;
  std::unique_ptr<TStringList> Lhp160Index;  // lines ddd=nn
};

#pragma once
// The body shared by the libFuzzer target and the ordinary tests: the bytes
// as a data file and as a code-list file, each read to its end. Every input
// must end in records or in the conversion error of a count line.
#include <string>

#include "exchange/PrenasecZeStandarduCiselnik.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"

// The number of records both readers delivered; `limit` stops a reader that
// would not end (the caller treats reaching it as a failure).
inline int ReadExchangeBytes(const std::string& file, const std::string& bytes, int limit) {
  rtl::WriteFileBytes(file, bytes);
  int records = 0;
  {
    TPrenasecZeStandarduData data(file);
    for (data.ReadRecord(); !data.GetKonec() && records < limit; data.ReadRecord()) {
      data.GetCisloOddeleni();
      ++records;
    }
  }
  try {
    TPrenasecZeStandarduCiselnik codes(file);
    for (codes.ReadRecord(); !codes.GetKonec() && records < limit; codes.ReadRecord()) ++records;
  } catch (const EConvertError&) {
  }
  return records;
}

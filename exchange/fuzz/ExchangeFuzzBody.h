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
// would not end (the caller treats reaching it as a failure). With
// `unendedTail` the bytes are followed by a line longer than the data
// reader takes and without an end (a header line cut short, a hole): the
// data reader must end or refuse the file with its message, never hold the
// line whole.
inline int ReadExchangeBytes(const std::string& file, const std::string& bytes, int limit, bool unendedTail = false) {
  std::string written = bytes;
  if (unendedTail) written.append(size_t(TPrenasecZeStandarduData::kMaxDelkaRadku) + 1, 'x');
  rtl::WriteFileBytes(file, written);
  int records = 0;
  try {
    TPrenasecZeStandarduData data(file);
    for (data.ReadRecord(); !data.GetKonec() && records < limit; data.ReadRecord()) {
      data.GetCisloOddeleni();
      ++records;
    }
  } catch (const Exception& e) {
    if (e.Message() != DlouhyRadekText(file, TPrenasecZeStandarduData::kMaxDelkaRadku)) throw;
  }
  if (unendedTail) return records;
  try {
    TPrenasecZeStandarduCiselnik codes(file);
    for (codes.ReadRecord(); !codes.GetKonec() && records < limit; codes.ReadRecord()) ++records;
  } catch (const EConvertError&) {
  }
  return records;
}

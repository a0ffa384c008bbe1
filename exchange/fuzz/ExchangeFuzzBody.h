#pragma once
// The body shared by the libFuzzer target and the ordinary tests: the bytes
// as a data file and as a code-list file, each read to its end, and as a
// PP.FST imported into a unit. Every input must end in records or in the
// conversion error of a count line; an import ends in its records or in the
// error that abandons it.
#include <string>

#include "exchange/ImportStandardPP_FST.h"
#include "exchange/PrenasecZeStandarduCiselnik.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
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

// A PP.FST imported into a unit as the unit's exchange source loads a
// division (both passes of each record, what the records refuse told at the
// end): the stand, group and storey designations of the records meet in the
// sets of the plan, any number of them in one set. The number of records
// imported, at most `limit`; an error of the platform's conversion or of a
// value a property does not take abandons the load, as it does the callers'.
// The unit is the caller's (ImportExchangeFile: one of its own, freed).
inline int ImportExchangeFileInto(TLHC& unit, const std::string& file, int limit) {
  int records = 0;
  TRefusedRows load;
  try {
    TPrenasecZeStandarduData reader(file);
    TImportStandardPP_FST importer;
    importer.SetLesniCelek(&unit);
    importer.Oddelovac = reader.OddelovacMeziNasobnymiHodnotami;
    importer.JmenoTextFile = "PP.FST";
    importer.PUVOD_DAT_PP = "IS 98";
    for (reader.ReadRecord(); !reader.GetKonec() && records < limit; reader.ReadRecord(), ++records)
      for (bool setup : {true, false}) {
        importer.Nastavuj = setup;
        importer.SetInput(&reader);
        importer.Execute();
      }
  } catch (const Exception&) {
  }
  return records;
}

inline int ImportExchangeFile(const std::string& file, int limit) {
  TLHC unit;
  return ImportExchangeFileInto(unit, file, limit);
}

// The bytes as a PP.FST imported into a unit.
inline int ImportExchangeBytes(const std::string& file, const std::string& bytes, int limit) {
  rtl::WriteFileBytes(file, bytes);
  return ImportExchangeFile(file, limit);
}

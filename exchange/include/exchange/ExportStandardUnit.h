#pragma once
// Export of a whole forest unit into an exchange directory: the row counts
// of the record files, the owner/cadastre grouping behind MAJ.FST, and the
// four export drivers (1997 layout from the 1997 tables, 1999 layout from
// the 1998 or the 1997 tables, 2000 layout from the 1998 tables).
//
// The forest-unit object lives in a higher library; what the export needs of
// it is the interface TExportStandardUnit, which the unit implements (and
// tests fake). Only one division is in memory at a time: an export walks
// the source's divisions once, taking the row counts and the grouping while
// the record files' rows are held until their headers can be written.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/TransferReport.h"

class TEntity;
class TLHC;
class TOddeleni;
class TObecnyLesniPrvek;
class TLesniStringListElement;
class tciselnik;

// The record files of the exchange standard.
enum class TExportFile { PP, LHC, BZL, JP, OST, CPP, CPB, CPJ };

// The Paradox layout divisions are read from.
enum class TExportSource { Paradox97, Paradox98 };

// What a trip through the exchange files (the export, then the import of
// its files into an empty data directory) does to a column of the unit.
enum class TTripChange {
  // No file written carries the column: the rows that held a value in it.
  NotCarried,
  // The files carry it in another form (under bark in whole cubic metres,
  // two decimals, code page 852, tens of per cent): the rows whose value
  // does not come back as it was.
  Converted,
  // The import computes it again: the rows in which it comes out otherwise.
  Derived,
  // The export itself changes it before writing (a zero share becomes 1):
  // the rows it changed.
  Adjusted,
  // The cell colours of a table's rows (its colour twins), which no file
  // carries: the rows that hold a colour. Column names the table.
  Colours,
};

// A column of the unit that the trip changes, and the number of its rows
// that come back otherwise.
struct TExportOmission : TColumnLeft {
  TTripChange Change = TTripChange::NotCarried;
  // How the files carry it or what the import computes it from, in words.
  std::string How;
};
// Its line in the export's report, e.g. "Výměnné soubory nenesou sloupec
// <column> (<level>), řádků s hodnotou: <n>".
std::string ExportOmissionText(const TExportOmission& omission);

class TExportStandardUnit {
 public:
  virtual ~TExportStandardUnit() = default;

  // The forest-unit object in the element tree: the root of the plan tree's
  // owners, the holder of the export list and of the grouping "KatDleMaj".
  virtual TObecnyLesniPrvek* Element() = 0;
  virtual TLHC* LHC() = 0;
  virtual tciselnik* Ciselnik() = 0;
  virtual TLesniStringListElement* SeznamExportStandard() = 0;
  virtual TLesniStringListElement* SeznamStandard(TExportFile file) = 0;
  virtual std::string AdresarStandardu() = 0;
  virtual std::string AdrStandardIniFile() = 0;
  // A progress line into the unit's progress box, repainted; nothing without one.
  virtual bool HasProgressBox() = 0;
  virtual void ProgressLine(const std::string& text) = 0;

  // The 1997 source: the header read from the 1997 module (LoadLHCFromOvr).
  virtual void PrepareSource97() = 0;
  // The 1998 source: a new 1998 module in place of the one held, created
  // with its switches NeptatSeNaData (and CtiZdrojovaData when asked)
  // cleared; the header read from it (LoadLHCFromOvr98).
  virtual void PrepareSource98(bool clearCtiZdrojovaData) = 0;
  virtual bool HoldsSource98() = 0;

  // The division table of the source: to its first row; at its end; the
  // division of the current row, read with the unit's colour switch or
  // progress box, the table then moved to the next row. The caller owns it.
  virtual void FirstDivision(TExportSource source) = 0;
  virtual bool DivisionsAtEnd(TExportSource source) = 0;
  virtual TOddeleni* ReadDivision(TExportSource source) = 0;
  // The tables of the source whose rows hold cell colours (colour twins
  // other than the one an empty twin reads as), each with those rows; the
  // tables in the data module's order. None where the source keeps none.
  virtual std::vector<std::pair<std::string, int64_t>> ColouredRows(TExportSource) { return {}; }

  // The source the running export reads; the counts walk the same one.
  std::optional<TExportSource> ExportSource;
  // The source the counts and the grouping walk: the export's, else the 1998
  // tables when the unit holds them, else the 1997 ones.
  TExportSource CountSource();
  // The row counts the running export took before writing; a count held
  // here is answered without a walk.
  std::map<TExportFile, int32_t> HeldRowCounts;
  // What a trip through the files of the last export changes: the columns
  // no exchange file has, the stored columns of a level that none of the
  // files written for the level selects in its item list, the columns the
  // files carry in a form that does not give every value back, those the
  // import computes again, the shares the export changes and the tables'
  // cell colours; each told once, in the level's order, in the export's
  // transfer report.
  std::vector<TExportOmission> Omissions;
};

// Row counts of the record files (one pass over every division each, but
// for a count the running export holds).
int32_t CountPPRows(TExportStandardUnit& unit);
int32_t CountBZLRows(TExportStandardUnit& unit);
int32_t CountJPRows(TExportStandardUnit& unit);
int32_t CountOSTRows(TExportStandardUnit& unit);
int32_t CountCPPRows(TExportStandardUnit& unit);
int32_t CountCPBRows(TExportStandardUnit& unit);
int32_t CountCPJRows(TExportStandardUnit& unit);
// The owner/cadastre groups of MAJ.FST (named groups only).
int32_t CountMajRows(TExportStandardUnit& unit);
// The grouping "KatDleMaj" (owner code / kind of ownership / cadastral area),
// built on first use and kept as a child of the unit.
TEntity* GetKatDleMaj(TExportStandardUnit& unit);
void BuildKatDleMaj(TExportStandardUnit& unit);


// The export drivers: false when the export was refused (the user was told)
// and no exchange file was written.
bool ExportFstFrom97(TExportStandardUnit& unit);
bool ExportFst98(TExportStandardUnit& unit);
bool ExportFst2000(TExportStandardUnit& unit);
bool ExportFst98From97(TExportStandardUnit& unit);

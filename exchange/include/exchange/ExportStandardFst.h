#pragma once
// The writers of exchange-standard files: interpreters that write through a
// text-file device. A record writer runs first on the forest-unit object
// (the file header: its column names, the marks of the export list and the
// row count), then on every division in turn (that division's lines). The
// code-list writer runs on one table-backed code list.
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/ExportStandardUnit.h"
#include "framework/Interpret.h"

class TStringListElement;
class TDevice;

class TExportStandardPP_FST : public TInterpret {
  SX_CLASS(TExportStandardPP_FST)
 public:
  // The forest unit whose object the header run is given; not owned.
  TExportStandardUnit* Celek = nullptr;

  // False: the header ends before its last line, the row count, which the
  // caller writes itself once it has counted the rows.
  bool HeaderRowCount = true;

  // The pending values of each level, as the walk last passed it.
  std::string HodnotyODD, HodnotyDIL, HodnotyPOR, TextPOR, HodnotyPSK, TextPSK, HodnotyETAZ, HodnotyDREVINA;

  // Runs with the columns its header selected as the value writers' selection.
  void Execute() override;
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  bool VisitAfter(TElement*) override { return false; }
  void ProcessElement(TElement* element) override;

 protected:
  virtual TExportFile File() const { return TExportFile::PP; }
  virtual int32_t RowCount();
  // The levels above the file's own (division to stand group); true when
  // the element was one of them.
  bool StorePending(TElement* element);
  bool IsUnit(TElement* element) const;
  void WriteHeader();
  // The division, compartment and stand pieces (and the stand group's for
  // PP and CPP), then the own pieces, the last one without its separator.
  void WriteRecord(const std::string& own, const std::string& last);

 private:
  void ProcessStorey(TElement* element);
  std::vector<std::string> selection_;  // the export list's "ANO" items after the header, sorted
  bool hasSelection_ = false;
};

class TExportStandardLHC_FST : public TExportStandardPP_FST {
  SX_CLASS(TExportStandardLHC_FST)
 public:
  bool GoInside(TElement*) override { return false; }
  bool VisitBefore(TElement* element) override { return IsUnit(element); }
  void ProcessElement(TElement* element) override;

 protected:
  TExportFile File() const override { return TExportFile::LHC; }
  int32_t RowCount() override { return 1; }
};

class TExportStandardBZL_FST : public TExportStandardPP_FST {
  SX_CLASS(TExportStandardBZL_FST)
 public:
  std::string HodnotyBZL;
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  void ProcessElement(TElement* element) override;

 protected:
  TExportFile File() const override { return TExportFile::BZL; }
  int32_t RowCount() override;
};

class TExportStandardJP_FST : public TExportStandardPP_FST {
  SX_CLASS(TExportStandardJP_FST)
 public:
  std::string HodnotyJP;
  // Stand groups hold nothing of this file: the walk passes them by.
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  void ProcessElement(TElement* element) override;

 protected:
  TExportFile File() const override { return TExportFile::JP; }
  int32_t RowCount() override;
};

class TExportStandardOST_FST : public TExportStandardPP_FST {
  SX_CLASS(TExportStandardOST_FST)
 public:
  std::string HodnotyOST;
  // Stand groups hold nothing of this file: the walk passes them by.
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  void ProcessElement(TElement* element) override;

 protected:
  TExportFile File() const override { return TExportFile::OST; }
  int32_t RowCount() override;
};

class TExportStandardCPP_FST : public TExportStandardPP_FST {
  SX_CLASS(TExportStandardCPP_FST)
 public:
  std::string HodnotyCP;
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  void ProcessElement(TElement* element) override;

 protected:
  TExportFile File() const override { return TExportFile::CPP; }
  int32_t RowCount() override;
};

class TExportStandardCPB_FST : public TExportStandardPP_FST {
  SX_CLASS(TExportStandardCPB_FST)
 public:
  std::string HodnotyCP, HodnotyBZL;
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  void ProcessElement(TElement* element) override;

 protected:
  TExportFile File() const override { return TExportFile::CPB; }
  int32_t RowCount() override;
};

class TExportStandardCPJ_FST : public TExportStandardPP_FST {
  SX_CLASS(TExportStandardCPJ_FST)
 public:
  std::string HodnotyCP, HodnotyJP;
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  void ProcessElement(TElement* element) override;

 protected:
  TExportFile File() const override { return TExportFile::CPJ; }
  int32_t RowCount() override;
};

// A code-list file (or the owners file "Majetky", in the data-file layout)
// from a table-backed code list given as Input.
class TExportStandardCis_FST : public TInterpret {
  SX_CLASS(TExportStandardCis_FST)
 public:
  std::string Radek;           // the line being built
  std::string KodLHC;          // the unit code that starts every row; empty: none
  std::string NazevCiselniku;  // the list name, the file's first line
  // The columns: item name = the code table's column (or a property of the
  // code list), item value = the column name written into the header.
  TStringListElement* GetSloupceCiselniku();

  bool GoInside(TElement*) override { return true; }
  void ProcessElement(TElement* element) override;

 private:
  int32_t sloupce_ = 0;
};

void RegisterExportStandardClasses();

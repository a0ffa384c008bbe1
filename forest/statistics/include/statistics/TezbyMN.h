#pragma once
// The felling listings: storeys with planned final fellings that the plan
// must justify or that a reviewer wants to see: fellings at low stocking,
// large fellings, and the fellings that come with a felling reason (all that
// need one, those in storeys under 80 years, those over 1 ha). Each is a
// storey listing (SeznEtazi.h): one row per storey that passes, in walk
// order.
#include <cstdint>
#include <string>

#include "statistics/SeznEtazi.h"

class TMytEtZakm6 : public TSeznEtazi {
  SX_CLASS(TMytEtZakm6)
 public:
  int32_t NHS = 0, NZAKM = 0;
  int32_t NZas_Celk = 0;  // kept for the workbooks, not written into the table
  double NPlochaTezby = 0;
  int32_t NObjemTezby = 0;
  // Sort key: the management set (4 digits), the division (4 digits), DIL, POR, PSK, ETAZ.
  std::string GetHSODDDILPOR();
};

class TVelkeTezby : public TSeznEtazi {
  SX_CLASS(TVelkeTezby)
 public:
  int32_t NVEK = 0;
  double NPlochaTezby = 0;
  int32_t NObjemTezby = 0, NProcentoTezby = 0;
  double NPlochaDleProcenta = 0;  // group area x PROC_HS / 100, unrounded
};

// The fields of the three reason listings' rows.
class TDuvodyTezby : public TSeznEtazi {
 public:
  int32_t NVEK = 0, NHS = 0;
  double NPlochaTezby = 0;
  int32_t NObjemTezby = 0;
  std::string NDUVOD, NDuvTxt, NKraj;
};

class TDuvodyTezbyVsechny : public TDuvodyTezby {
  SX_CLASS(TDuvodyTezbyVsechny)
};
class TDuvodyTezbyPod80let : public TDuvodyTezby {
  SX_CLASS(TDuvodyTezbyPod80let)
};
class TDuvodyTezbyVetsi1Ha : public TDuvodyTezby {
  SX_CLASS(TDuvodyTezbyVetsi1Ha)
};

// Final fellings at stocking 6 or less in storeys older than 20 years that
// need an MZD share.
class TMytEtZakm6MN : public TSouhrnnaMnozina {
  SX_CLASS(TMytEtZakm6MN)
 public:
  TMytEtZakm6MN();
  void ComputeDivision(TStatusControl*) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

// Fellings in stand groups over 3.999 ha taking half the group or more; a
// group below 0.004 ha is reported once per storey and skipped.
class TVelkeTezbyMN : public TSouhrnnaMnozina {
  SX_CLASS(TVelkeTezbyMN)
 public:
  TVelkeTezbyMN();
  void ComputeDivision(TStatusControl*) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
  void WriteRecords(TSummaryRecordWriter& out) override { WriteRecordsWithPosition(*this, out); }
};

// The three reason listings: one walk, each with its own filter and table.
class TDuvodyTezbyMN : public TSouhrnnaMnozina {
 public:
  void ComputeDivision(TStatusControl*) override;

 protected:
  // Whether the storey belongs to the listing.
  virtual bool Listed(TEtaz& storey) = 0;
  // The table with or without the column ID, and its index.
  static TSummaryTableCard Card(const char* label, bool withId, const char* index);
  void WriteRecords(TSummaryRecordWriter& out) override { WriteRecordsWithPosition(*this, out); }
};

class TDuvodyTezbyVsechnyMN : public TDuvodyTezbyMN {
  SX_CLASS(TDuvodyTezbyVsechnyMN)
 public:
  TDuvodyTezbyVsechnyMN();

 protected:
  bool Listed(TEtaz& storey) override;
  const TSummaryTableCard& TableCard() const override;
};

class TDuvodyTezbyPod80letMN : public TDuvodyTezbyMN {
  SX_CLASS(TDuvodyTezbyPod80letMN)
 public:
  TDuvodyTezbyPod80letMN();

 protected:
  bool Listed(TEtaz& storey) override;
  const TSummaryTableCard& TableCard() const override;
};

class TDuvodyTezbyVetsi1HaMN : public TDuvodyTezbyMN {
  SX_CLASS(TDuvodyTezbyVetsi1HaMN)
 public:
  TDuvodyTezbyVetsi1HaMN();

 protected:
  bool Listed(TEtaz& storey) override;
  const TSummaryTableCard& TableCard() const override;
};

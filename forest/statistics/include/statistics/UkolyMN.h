#pragma once
// The task listings: the planned interventions turned into tasks for the
// forest administration (final fellings, all tending, thinnings up to and
// over 40 years, cleanings). Each row is one task in one storey and carries
// the administration and district of the stand, so that the tables (in the
// order of their primary index) list the tasks administration by
// administration and district by district.
#include <cstdint>
#include <string>

#include "statistics/SeznEtazi.h"

class TUkoly : public TSeznEtazi {
  SX_CLASS(TUkoly)
 public:
  int32_t NSprava = 0;  // the digits of the stand's ORG_UROVEN1
  int32_t NRevir = 0;   // the digits of the stand's ORG_UROVEN2
  int32_t NVEK = 0, NPROC_HS = 0, NZAS_CEL = 0;
  double NPlochaTezby = 0;
  int32_t NObjemTezby = 0;
  int32_t NNalehavost = 0;  // the digits of the urgency text
  int32_t NNasobnost = 0;   // number of repetitions
  std::string NTypZasahu;   // the kind of intervention, in the tending listing only
  // Sort key: administration (5 digits), district (4), division (4), DIL,
  // POR, ETAZ; the stand group is not part of it.
  std::string GetNSpravaRevir();
};

// The walk shared by the five task listings: the task key and the fields
// every task row gets; each listing adds its tasks of a storey.
class TUkolyMN : public TSouhrnnaMnozina {
 public:
  TUkolyMN();
  void ComputeDivision(TStatusControl*) override;

 protected:
  // One task, as a listing adds it.
  struct TTask {
    double Plocha;
    int32_t Objem;
    std::string_view Nalehavost;  // a storey member, which outlives the task
    int32_t Nasobnost;
    const char* TypZasahu;  // nil: none
  };
  virtual void AddTasks(const TStoreyVisit& v) = 0;
  // A new row of the storey with the common fields and the task's own.
  void AddTask(const TStoreyVisit& v, const TTask& task);
  // The tasks of a storey by its plan.
  static bool MaProbirku(TEtaz& storey);
  static bool MaProrezavku(TEtaz& storey);
  static TTask Probirka(TEtaz& storey, const char* kind = nullptr);
  static TTask Prorezavka(TEtaz& storey, const char* kind = nullptr);
  const TSummaryTableCard& TableCard() const override;
  void WriteRecords(TSummaryRecordWriter& out) override { WriteRecordsWithPosition(*this, out); }

 private:
  TPorost* stand_ = nullptr;  // the stand whose key part is held
  std::string standKey_;
  int32_t sprava_ = 0, revir_ = 0;
};

// Final fellings of storeys older than 0 that need an MZD share.
class TUkolyTezbyMN : public TUkolyMN {
  SX_CLASS(TUkolyTezbyMN)
 public:
  TUkolyTezbyMN();

 protected:
  void AddTasks(const TStoreyVisit& v) override;
};

// Cleanings and thinnings, a row each (the cleaning first), of any age.
class TUkolyTVMN : public TUkolyMN {
  SX_CLASS(TUkolyTVMN)
 public:
  TUkolyTVMN();

 protected:
  void AddTasks(const TStoreyVisit& v) override;
  const TSummaryTableCard& TableCard() const override;
};

class TUkolyTVDo40MN : public TUkolyMN {
  SX_CLASS(TUkolyTVDo40MN)
 public:
  TUkolyTVDo40MN();

 protected:
  void AddTasks(const TStoreyVisit& v) override;
};

class TUkolyTVNad40MN : public TUkolyMN {
  SX_CLASS(TUkolyTVNad40MN)
 public:
  TUkolyTVNad40MN();

 protected:
  void AddTasks(const TStoreyVisit& v) override;
};

class TUkolyProrezMN : public TUkolyMN {
  SX_CLASS(TUkolyProrezMN)
 public:
  TUkolyProrezMN();

 protected:
  void AddTasks(const TStoreyVisit& v) override;
};

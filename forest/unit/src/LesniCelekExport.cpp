// The forest-unit object's export into the exchange standard: the exchange
// library does the work over TExportStandardUnit, which the unit answers here
// from its members and the source modules.
#include <memory>

#include "db/Table.h"
#include "exchange/ExportStandardUnit.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Exception.h"
#include "store/Ovr98.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace {

// Answers the exchange library's calls for one forest unit through the TExportStandardUnit
// interface. Each TLesniCelek method further down builds this adapter on the stack and hands it to
// the free function of the same name. The adapter keeps nothing but a reference to the unit, so
// what the Prepare methods load stays in the unit after the adapter is gone. Divisions are read
// through a table cursor: FirstDivision sets it, DivisionsAtEnd tests it and ReadDivision takes
// the division, each for the source passed in.
class TLesniCelekExportUnit : public TExportStandardUnit {
 public:
  explicit TLesniCelekExportUnit(TLesniCelek& unit) : unit_(unit) {}

  TObecnyLesniPrvek* Element() override { return &unit_; }
  TLHC* LHC() override { return unit_.GetLHC(); }
  tciselnik* Ciselnik() override { return unit_.GetCiselnik(); }
  TLesniStringListElement* SeznamExportStandard() override { return unit_.GetSeznamExportStandard(); }
  TLesniStringListElement* SeznamStandard(TExportFile file) override {
    switch (file) {
      case TExportFile::PP: return unit_.GetSeznamStandardPP_FST();
      case TExportFile::LHC: return unit_.GetSeznamStandardLHC_FST();
      case TExportFile::BZL: return unit_.GetSeznamStandardBZL_FST();
      case TExportFile::JP: return unit_.GetSeznamStandardJP_FST();
      case TExportFile::OST: return unit_.GetSeznamStandardOST_FST();
      case TExportFile::CPP: return unit_.GetSeznamStandardCPP_FST();
      case TExportFile::CPB: return unit_.GetSeznamStandardCPB_FST();
      case TExportFile::CPJ: return unit_.GetSeznamStandardCPJ_FST();
    }
    // Reached just for a value outside the cases above; the caller then gets a null list.
    return nullptr;
  }
  std::string AdresarStandardu() override { return unit_.AdresarStandardu; }
  std::string AdrStandardIniFile() override { return unit_.AdrStandardIniFile; }
  bool HasProgressBox() override { return unit_.ProgressEdit != nullptr; }
  void ProgressLine(const std::string& text) override { ShowStatusText(text, unit_.ProgressEdit); }

  void PrepareSource97() override { unit_.LoadLHCFromOvr(); }
  void PrepareSource98(bool clearCtiZdrojovaData) override {
    // Every 1998 export asks for its data directory through a new module.
    if (clearCtiZdrojovaData) CtiZdrojovaData = false;
    NeptatSeNaData = false;
    // The module held goes first: it holds the names the new one registers.
    unit_.SetOvr98(nullptr);
    auto ovr = std::make_unique<TOvr98>();
    ovr->FormCreate();
    // The unit takes ownership of the module here, before LoadLHCFromOvr98, which gets no argument
    // and so depends on what the unit holds.
    unit_.SetOvr98(std::move(ovr));
    unit_.JakBylNacten = "Silvarex98-Paradox";
    unit_.LoadLHCFromOvr98();
  }
  bool HoldsSource98() override { return unit_.HasOvr98(); }

  void FirstDivision(TExportSource source) override { Table(source).First(); }
  bool DivisionsAtEnd(TExportSource source) override { return Table(source).Eof(); }
  // The two sources advance differently: for Paradox97 the cursor is moved here, for Paradox98
  // this method calls no Next and leaves the table to the registered reader.
  TOddeleni* ReadDivision(TExportSource source) override {
    if (source == TExportSource::Paradox97) {
      TOddeleni* division = unit_.GetOvr()->NactiOddeleni(unit_.ProgressEdit);
      // Moves on after the read, since NactiOddeleni gets no division number and works from the
      // current row; the other order would pass over the first division.
      unit_.GetOvr()->OddeleniTable().Next();
      return division;
    }
    const TParadox98DivisionIO& io = Paradox98DivisionIO();
    // The 1998 reader is reached through a function pointer; while none is set, the export stops
    // with this exception instead of calling through null.
    if (!io.NactiOddeleni) throw Exception("Silvarex98: oddělení nelze načíst ani uložit.");
    return io.NactiOddeleni(*unit_.GetOvr98(), unit_.BezBarev, unit_.ProgressEdit);
  }
  std::vector<std::pair<std::string, int64_t>> ColouredRows(TExportSource source) override {
    // Coloured rows come from the 1998 module alone; another source, or a unit without that
    // module, gives an empty list.
    if (source != TExportSource::Paradox98 || !unit_.HasOvr98()) return {};
    return unit_.GetOvr98()->ColouredRows();
  }

 private:
  // Everything other than Paradox97 lands on TB_ODD of the 1998 module, which is dereferenced
  // here, so the unit must hold one before the cursor methods are called.
  db::TTable& Table(TExportSource source) {
    return source == TExportSource::Paradox97 ? unit_.GetOvr()->OddeleniTable() : unit_.GetOvr98()->TB_ODD;
  }
  // Not owned: the unit must outlive the adapter, which holds for the local adapters below.
  TLesniCelek& unit_;
};

}  // namespace

bool TLesniCelek::ExportFstFrom97() {
  TLesniCelekExportUnit unit(*this);
  // The leading :: is needed: inside the member the bare name would find the member itself, which
  // takes no argument. The same goes for the wrappers that follow.
  return ::ExportFstFrom97(unit);
}

bool TLesniCelek::ExportFst98() {
  TLesniCelekExportUnit unit(*this);
  return ::ExportFst98(unit);
}

bool TLesniCelek::ExportFst2000() {
  TLesniCelekExportUnit unit(*this);
  return ::ExportFst2000(unit);
}

bool TLesniCelek::ExportFst98From97() {
  TLesniCelekExportUnit unit(*this);
  return ::ExportFst98From97(unit);
}

int32_t TLesniCelek::CountPPRows() {
  TLesniCelekExportUnit unit(*this);
  return ::CountPPRows(unit);
}

int32_t TLesniCelek::CountBZLRows() {
  TLesniCelekExportUnit unit(*this);
  return ::CountBZLRows(unit);
}

int32_t TLesniCelek::CountJPRows() {
  TLesniCelekExportUnit unit(*this);
  return ::CountJPRows(unit);
}

int32_t TLesniCelek::CountOSTRows() {
  TLesniCelekExportUnit unit(*this);
  return ::CountOSTRows(unit);
}

int32_t TLesniCelek::CountCPPRows() {
  TLesniCelekExportUnit unit(*this);
  return ::CountCPPRows(unit);
}

int32_t TLesniCelek::CountCPBRows() {
  TLesniCelekExportUnit unit(*this);
  return ::CountCPBRows(unit);
}

int32_t TLesniCelek::CountCPJRows() {
  TLesniCelekExportUnit unit(*this);
  return ::CountCPJRows(unit);
}

int32_t TLesniCelek::CountMajRows() {
  TLesniCelekExportUnit unit(*this);
  return ::CountMajRows(unit);
}

TEntity* TLesniCelek::GetKatDleMaj() {
  TLesniCelekExportUnit unit(*this);
  return ::GetKatDleMaj(unit);
}

void TLesniCelek::BuildKatDleMaj() {
  TLesniCelekExportUnit unit(*this);
  ::BuildKatDleMaj(unit);
}

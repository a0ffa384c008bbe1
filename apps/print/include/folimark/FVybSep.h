#pragma once
// The owners' separates of a forest management outline: the owners and their
// stands (TBMajPor.DB, rebuilt by every refresh), one record per owner
// (TBSepMaj.DB, kept across runs, filled by the office), and for each owner
// its area tables and its handover protocol, on the printer or the screen.
#include <cstdint>
#include <memory>
#include <string>

#include "folimark/HandoverProtocol.h"
#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TDBGrid;
class TEdit;
class TLabel;
class TLesniCelek;
class TMajitel;
class TElement;
namespace db {
class TDataSource;
class TQuery;
class TTable;
}  // namespace db

class TFVybSep : public TForm {
  SX_CLASS(TFVybSep)
 public:
  explicit TFVybSep(TComponent* owner = nullptr);
  ~TFVybSep() override;

  // Handed over by the main window: the program's unit, whose 1998 data
  // module the dialog's own unit borrows while it is shown.
  TLesniCelek* ProgramUnit = nullptr;
  // The print jobs; nullptr: the program's printer object.
  TSeparatePrintJobs* PrintJobs = nullptr;
  // The page-side rule (0..4) of the area tables: the area-table dialog's
  // print mode, handed over with the dialog.
  int32_t AreaTablePrintMode = 0;

  db::TTable* TbMajPor = nullptr;
  db::TTable* TbSepMaj = nullptr;
  db::TQuery* Q_SepMajOdd = nullptr;
  db::TDataSource *DTZ_MajPor = nullptr, *DTZ_SepMaj = nullptr, *DTZ_QSepMajOdd = nullptr;
  TDBGrid *DB_MajPor = nullptr, *DB_SEPMAj = nullptr, *DB_Q_SepMajODD = nullptr;
  TCheckBox *chTiskPor = nullptr, *ChZavazVychov = nullptr, *ChRamcSmer = nullptr;
  TEdit* EditProcMax = nullptr;
  TLabel* Label1 = nullptr;
  TButton* ButZobrazuj = nullptr;

  // The dialog's own unit (made when shown) and the current owner.
  TLesniCelek* Unit() { return unit_.get(); }
  TMajitel* CurrentOwner();
  // The owner record of the current owner: the unit's code-list owner with
  // the TBSepMaj row over it; nullptr before a selection.
  Tmajetky* OwnerRecord() { return record_.get(); }

  // The commands, as the buttons run them.
  void Prepare();  // what showing does
  void Release();  // the borrowed data module back to the program's unit
  void RefreshOwnerTables();
  void SelectOwner();
  void PrintAreaTables();
  void PrintProtocol();
  void ShowProtocol();
  void PrintProtocolAndTables();
  void PrintAllSeparates();
  void ShowByCadastre();
  void PrintCadastresAndSummary();
  void ComputeAllSeparates();
  void LoadFromCodeList();
  void LoadFromReturns();
  void ComputeMaxFellings();

 private:
  std::string TableFolder();
  void BindAll();
  void UnbindAll();
  void OpenTables();
  void SetPresentation();
  void CreateMajPor();
  void CreateSepMaj();
  void FillFromConnection(bool codeList);
  void WriteOwnerToRow();
  TSeparatePrintJobs& Jobs() { return PrintJobs ? *PrintJobs : BookPrintJobs(); }
  THandoverOwner HandoverOwner();

  std::unique_ptr<TLesniCelek> unit_;
  std::unique_ptr<Tmajetky> record_;
  std::unique_ptr<db::TTable> majPor_, sepMaj_;
  std::unique_ptr<db::TQuery> query_;
  std::unique_ptr<db::TDataSource> majPorSource_, sepMajSource_, querySource_;
};

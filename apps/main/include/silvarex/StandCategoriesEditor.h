#pragma once
// "Kategorie porostů": the management set's table KATEGPOR.DB, which gives
// stands (a division, a compartment or a single stand) their forest
// category, special status and nature-protection designation, and the
// conversion of its categories into the separate category table PorKtg.db.
// Typed changes of the special status, the kind of protection or the
// protected area's code keep the other columns of the row in step; the
// code-list boxes write code, name and kind themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"
#include "db/Value.h"
#include "ui/Forms.h"

class TButton;
class TComboBoxCiselnikProTabulku;
class TDBGrid;
class TLabel;
class TPanel;
class tciselnik;

class TFSP_KatPor : public TForm {
  SX_CLASS(TFSP_KatPor)
 public:
  // `cisSchuPath` is the management set's table of contract-protected
  // areas (the SCHU list), `phsFolder` the management-set folder.
  explicit TFSP_KatPor(TComponent* owner = nullptr, const std::string& cisSchuPath = {},
                       const std::string& phsFolder = {});
  ~TFSP_KatPor() override;

  TPanel *Panel1 = nullptr, *Panel2 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TButton *ButAbec = nullptr, *ButDleCisla = nullptr, *ButDopln = nullptr, *Button1 = nullptr,
          *ButKopPorost = nullptr, *ButPripoj = nullptr, *ButKategPorDoPorKTG = nullptr;
  TLabel *LabCis = nullptr, *LNepouz1 = nullptr, *LNepouz2 = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  std::vector<TComboBoxCiselnikProTabulku*> Combos;  // CobEVLKat ... CobSCHUKat

  db::TTable Table1;        // KATEGPOR.DB
  db::TTable Table2;        // a second cursor on it, for copies
  db::TTable Table3;        // PorKtg.db
  db::TTable TabProPripoj;  // another KATEGPOR table to append
  db::TQuery Query1, Query2;
  db::TDataSource DataSource1{&Table1};
  tciselnik* Ciselnik = nullptr;

  // The red labels say that the separate tables are in use instead.
  void SetSeparateTablesInUse(bool inUse);

  // The consistency rules for the focused column of the current row, when
  // its value was typed (not while a code-list box writes the row) and
  // differs from the one remembered on entering it; `post` stores the row.
  void ApplyTypedChange(bool post);
  // "Hromadně vyplnit …": kind, zone and name of every row from its special
  // status and protected area.
  void FillAllRows();
  // "Kopíruj řádek tabulky": false when even ID 99 is refused.
  bool CopyCurrentRow();
  // "Kopiruj řádky téhož ozn.": the rows of the current row's designation
  // copied once more; the number of rows that could not be stored.
  int CopyRowsOfDesignation();
  // "Připoj další kategpor": the rows of another KATEGPOR table appended.
  void AppendOtherTable();
  // "Prevede kategorie do samostatných tabulek".
  void ConvertToPorKtg();

 private:
  void RememberCell();
  std::string FocusedField() const;
  void BeforePost(db::TDataSet& table);
  void FillRowFromStatus(bool withName);
  bool StoreCopy();

  std::string cisSchuPath_, phsFolder_;
  db::Value remembered_;
  std::string rememberedField_;
  bool posting_ = false;  // the post handler stores the row itself
};

// The designation the editor opens at (the current division, compartment and stand).
struct TStandKey {
  int32_t Odd = 0;
  std::string Dil, Por;
};

// "Seznam kategorií porostů": opens KATEGPOR.DB of `phsFolder` (read-only
// when blocked), adds its missing columns, goes to `key` and shows the
// editor; a pending edit is stored and the table closed afterwards.
void ShowStandCategories(const std::string& phsFolder, const std::string& cisSchuPath, tciselnik* ciselnik,
                         bool blocked, bool separateTablesInUse, const TStandKey& key);

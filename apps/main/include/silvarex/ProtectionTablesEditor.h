#pragma once
// "FSpKtgZvlOchr": the management set's separate tables of stand categories,
// special status and protected areas, one page each, over the data module's
// own tables. Posting a row of a protected-area table writes the area's name
// from the code tables into NAZEV and gives the row the first free ID.
#include <functional>
#include <string>
#include <vector>

#include "ui/Forms.h"

class TButton;
class TComboBoxCiselnikProTabulku;
class TDBGrid;
class TLabel;
class TOvr98;
class TPageControl;
class TPanel;
class TTabSheet;
class tciselnik;
namespace db {
class TDataSet;
class TDataSource;
}  // namespace db

// One page: caption, sheet, grid, the data module's table, its code column and the
// code-list box writing into it (none for categories and special status).
struct TProtectionPageSpec {
  const char* Caption;
  const char* Sheet;
  const char* Grid;
  const char* Table;
  const char* CodeColumn;
  const char* Combo;
};
const std::vector<TProtectionPageSpec>& ProtectionPageSpecs();

class TFSpKtgZvlOchr : public TForm {
  SX_CLASS(TFSpKtgZvlOchr)
 public:
  explicit TFSpKtgZvlOchr(TComponent* owner = nullptr, const std::string& cisSchuPath = {});
  ~TFSpKtgZvlOchr() override;

  TPanel* Panel1 = nullptr;
  TPageControl* PageControl1 = nullptr;
  std::vector<TTabSheet*> Pages;  // in the order of ProtectionPageSpecs
  std::vector<TDBGrid*> Grids;    // DBG_PorKTG ...
  std::vector<TComboBoxCiselnikProTabulku*> Combos;  // CobEVLKat ... CobSCHUKat
  TButton *ButAbec = nullptr, *ButDleCisla = nullptr;
  TLabel *LabCis = nullptr, *LNepouz1 = nullptr, *LNepouz2 = nullptr;
  tciselnik* Ciselnik = nullptr;

  // The red labels say that KATEGPOR.DB is in use instead (separate tables not in use).
  void SetSeparateTablesInUse(bool inUse);
  // Binds each page's grid and box to its data source (in the order of the
  // pages) and hooks the post handler to its data set; Unbind restores the
  // data sets' own handlers.
  void Bind(const std::vector<db::TDataSource*>& sources);
  void Unbind();
  // Posts the pending edits of the pages' tables (NPP, categories, NPR,
  // special status, PP, PR, PO, EVL, NP, CHKO, SCHU), failures ignored.
  void PostPending();

 private:
  void BeforePost(db::TDataSet& table);
  std::vector<db::TDataSet*> bound_;
  std::vector<std::function<void(db::TDataSet&)>> saved_;
  bool posting_ = false;  // the post handler stores the row itself
};

// "Ktg, zvlst a ochr. prir.": the dialog over the data module's tables,
// "Kategorie" shown first.
void ShowProtectionTables(TOvr98& module, const std::string& cisSchuPath, tciselnik* ciselnik,
                          bool separateTablesInUse);

/*
 * Edits the separate tables of categories, special status and protected areas, one tab page with a
 * grid for each. ShowProtectionTables creates the form, binds it to the data sources of the data
 * module, runs it modally and unbinds it. While bound, the form's own BeforePost handler replaces
 * the one of each table, fills in the area name and looks for a free ID; Unbind puts the earlier
 * handlers back. Pages, grids, sources and the posting order share one page index, so they have to
 * change together.
 */
#include "silvarex/ProtectionTablesEditor.h"

#include <exception>

#include "db/DataSource.h"
#include "db/Table.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"
#include "silvarex/ProtectionCombos.h"
#include "silvarex/RowIds.h"
#include "store/Ovr98.h"
#include "ui/ComCtrls.h"
#include "ui/DBGrids.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"

const TClassInfo& TFSpKtgZvlOchr::StaticClass() {
  return rtl::PlainClassInfo<TFSpKtgZvlOchr>("TFSpKtgZvlOchr", TForm::StaticClass(), "FSpKtgZvlOchr");
}

// The position in this list is the page index: Bind pairs entry k with source k, and kPostOrder
// refers to entries by number. A page without a combo name has no code-list box to connect.
const std::vector<TProtectionPageSpec>& ProtectionPageSpecs() {
  static const std::vector<TProtectionPageSpec> pages = {
      {"Kategorie", "TSKtg", "DBG_PorKTG", "TB_PorKtg", "KTG", nullptr},
      {"Zvláštní statut", "TSZvl", "DBG_PorZvl", "Tb_PorZvl", "ZVL_KOD", nullptr},
      {"Ptačí oblast", "TSPO", "DBG_PorPO", "Tb_PorPO", "PO_KOD", "CobPOKat"},
      {"Evropsky významná lokalita", "TSEVL", "DBG_PorEVL", "Tb_PorEVL", "EVL_KOD", "CobEVLKat"},
      {"Národní park", "TSNP", "DBG_PorNP", "Tb_PorNP", "NP_KOD", "CobNPKat"},
      {"CHKO", "TSCHKO", "DBG_PorCHKO", "Tb_PorCHKO", "CHKO_KOD", "CobCHKOKat"},
      {"Národní přírodní památka", "TSNPP", "DBG_PorNPP", "Tb_PorNPP", "NPP_KOD", "CobNPPKat"},
      {"Národní přírodní rezervace", "TSNPR", "DBG_PorNPR", "Tb_PorNPR", "NPR_KOD", "CobNPRKat"},
      {"Přírodní památka", "TSPP", "DBG_PorPP", "Tb_PorPP", "PP_KOD", "CobPPKat"},
      {"Přírodní rezervace", "TSPR", "DBG_PorPR", "Tb_PorPR", "PR_KOD", "CobPRKat"},
      {"Smluvně chráněná území", "TSSCHU", "DBG_PorSCHU", "Tb_PorSCHU", "SCHU_KOD", "CobSCHUKat"},
  };
  return pages;
}

namespace {

// The tables whose NAZEV is the area's name from a code table, and that table.
const std::pair<const char*, const char*> kNamedTables[] = {
    {"Tb_PorNP", "NP"}, {"Tb_PorCHKO", "CHKO"}, {"Tb_PorEVL", "EVL"}, {"Tb_PorPP", "PP"},
    {"Tb_PorPR", "PR"}, {"Tb_PorNPP", "NPP"},   {"Tb_PorNPR", "NPR"}, {"Tb_PorPO", "PO"},
};

// Page indexes in the order in which pending edits are posted on closing.
const int kPostOrder[] = {6, 0, 7, 1, 8, 9, 2, 3, 4, 5, 10};

}  // namespace

TFSpKtgZvlOchr::TFSpKtgZvlOchr(TComponent* owner, const std::string& cisSchuPath) : TForm(owner) {
  SetName("FSpKtgZvlOchr");
  SetCaption("FSpKtgZvlOchr");
  SetClientWidth(960);
  SetClientHeight(600);
  SetPosition(TPosition::poScreenCenter);
  std::vector<TControlRow> rows = {
      {&TPanel::StaticClass, "Panel1", "", 0, 0, 960, 150, "", TAlign::alTop},
      {&TPageControl::StaticClass, "PageControl1", "", 0, 150, 960, 450, nullptr, TAlign::alClient},
      {&TLabel::StaticClass, "LNepouz2", "Panel1", 8, 112, 940, 16,
       "Formuláře samostaných tabulek  Ktg, zvlst a ochr. prir.  se nepoužívají. Místo nich se používá Kategpor. "},
      {&TLabel::StaticClass, "LNepouz1", "Panel1", 8, 130, 940, 16,
       "Pokud chcete používat tyto  formuláře, zrušte zaškrtnutí v hlavičce a nastavení."},
  };
  for (const TControlRow& r : ProtectionComboRows("Panel1")) rows.push_back(r);
  for (const TProtectionPageSpec& p : ProtectionPageSpecs()) {
    rows.push_back({&TTabSheet::StaticClass, p.Sheet, "PageControl1", 4, 24, 952, 422, p.Caption});
    rows.push_back({&TDBGrid::StaticClass, p.Grid, p.Sheet, 0, 0, 952, 422, nullptr, TAlign::alClient});
  }
  // The rows list each parent before its children. The controls must exist before the lookups
  // below and before BuildProtectionCombos, which searches for the labels by name.
  BuildControls(*this, rows);
  Panel1 = &ControlByName<TPanel>(*this, "Panel1");
  PageControl1 = &ControlByName<TPageControl>(*this, "PageControl1");
  ButAbec = &ControlByName<TButton>(*this, "ButAbec");
  ButDleCisla = &ControlByName<TButton>(*this, "ButDleCisla");
  LabCis = &ControlByName<TLabel>(*this, "LabCis");
  LNepouz1 = &ControlByName<TLabel>(*this, "LNepouz1");
  LNepouz2 = &ControlByName<TLabel>(*this, "LNepouz2");
  ShowAsWarning(LNepouz1);
  ShowAsWarning(LNepouz2);
  for (const TProtectionPageSpec& p : ProtectionPageSpecs()) {
    Pages.push_back(&ControlByName<TTabSheet>(*this, p.Sheet));
    Grids.push_back(&ControlByName<TDBGrid>(*this, p.Grid));
  }
  Combos = BuildProtectionCombos(*this, cisSchuPath);
  // The name column is the same in all of these tables, so it is set once here; the code column
  // differs from page to page and is set in Bind.
  for (TComboBoxCiselnikProTabulku* box : Combos) box->sloupecTabulkyProCelyNaz = "NAZEV";
  // Closing the form posts what is still being edited. This happens inside ShowModal, while the
  // tables are still bound and BeforePost can still complete the rows.
  OnClose = [this](TObject*, TCloseAction&) { PostPending(); };
}

TFSpKtgZvlOchr::~TFSpKtgZvlOchr() { Unbind(); }

// The warnings say that these tables are not in use, so they show when the flag is false. The
// stand categories editor does the opposite with the same flag.
void TFSpKtgZvlOchr::SetSeparateTablesInUse(bool inUse) {
  LNepouz1->SetVisible(!inUse);
  LNepouz2->SetVisible(!inUse);
}

// Connects each page's grid, box and table. An earlier binding is undone first, since otherwise
// this form's own handler would be saved as the one to restore. Surplus sources are ignored, and
// pages without a source stay unconnected.
void TFSpKtgZvlOchr::Bind(const std::vector<db::TDataSource*>& sources) {
  Unbind();
  for (size_t k = 0; k < ProtectionPageSpecs().size() && k < sources.size(); ++k) {
    const TProtectionPageSpec& page = ProtectionPageSpecs()[k];
    db::TDataSet* table = sources[k]->DataSet();
    Grids[k]->SetDataSource(sources[k]);
    if (page.Combo) {
      auto& box = dynamic_cast<TComboBoxCiselnikProTabulku&>(*RequireControl(*this, page.Combo));
      box.DataSet = table;
      box.sloupecTabulkyProVkl = page.CodeColumn;
    }
    // A null table is recorded too, so that bound_ keeps the page index, while saved_ holds
    // handlers for real tables only. With tables on pages 0 and 2 and null on page 1, bound_ has
    // three entries and saved_ two, and saved_[1] belongs to page 2.
    bound_.push_back(table);
    if (!table) continue;
    saved_.push_back(table->BeforePost);
    table->BeforePost = [this](db::TDataSet& t) { BeforePost(t); };
  }
}

// The tables outlive the form, so a handler left on them would call a destroyed object. The
// counter moves on only for real tables, matching how Bind filled saved_. A second call finds both
// vectors empty, which lets the destructor call it again.
void TFSpKtgZvlOchr::Unbind() {
  size_t s = 0;
  for (db::TDataSet* table : bound_)
    if (table) table->BeforePost = saved_[s++];
  bound_.clear();
  saved_.clear();
  for (TDBGrid* grid : Grids) grid->SetDataSource(nullptr);
  for (TComboBoxCiselnikProTabulku* box : Combos) box->DataSet = nullptr;
}

void TFSpKtgZvlOchr::PostPending() {
  // Page 6 is posted first, then page 0, then page 7. Pages that were not bound, or have no table,
  // are passed over.
  for (int k : kPostOrder) {
    if (static_cast<size_t>(k) >= bound_.size() || !bound_[static_cast<size_t>(k)]) continue;
    db::TDataSet& t = *bound_[static_cast<size_t>(k)];
    try {
      if (t.State() == db::dsEdit || t.State() == db::dsInsert) t.Post();
    } catch (const std::exception&) {
      t.Cancel();  // a row that cannot be stored is not left half-edited in the data module
    }
  }
}

// Before a row is stored: the protected area's name into NAZEV (the code
// table's POPIS, or the lookup's marker with the code), then the first free
// ID of the designation up to 99. The handler is off while it posts itself.
void TFSpKtgZvlOchr::BeforePost(db::TDataSet& table) {
  // PostWithFreeIdOrRaise below posts the same table, which fires this handler again; the flag
  // makes that inner call return at once. Off clears the flag also when an exception leaves the
  // method.
  if (posting_) return;
  posting_ = true;
  struct Off {
    bool& flag;
    ~Off() { flag = false; }
  } off{posting_};
  if (table.State() != db::dsEdit && table.State() != db::dsInsert) table.Edit();
  const std::string name = rtl::UpperCase(table.Name);
  // For Tb_PorNP the code is read from NP_KOD and looked up as kind NP. Tables not listed, such as
  // those of categories and contractual areas, keep their NAZEV and just get an ID.
  for (const auto& [component, kind] : kNamedTables) {
    if (name != rtl::UpperCase(component)) continue;
    std::string code;
    for (const TProtectionPageSpec& page : ProtectionPageSpecs())
      if (rtl::UpperCase(page.Table) == name) code = table.FieldByName(page.CodeColumn).AsString();
    if (db::TField* nazev = table.FindField("NAZEV")) nazev->SetAsString(ProtectedAreaName(Ciselnik, kind, code));
  }
  // When no ID up to 99 is accepted, the exception leaves through the Post that fired this
  // handler. On closing, PostPending catches it and cancels the row.
  PostWithFreeIdOrRaise(table, "ID", 99);
}

void ShowProtectionTables(TOvr98& module, const std::string& cisSchuPath, tciselnik* ciselnik,
                          bool separateTablesInUse) {
  TFSpKtgZvlOchr dialog(nullptr, cisSchuPath);
  dialog.SetSeparateTablesInUse(separateTablesInUse);
  dialog.Ciselnik = ciselnik;
  // The order must be that of ProtectionPageSpecs, because Bind matches sources to pages by
  // position alone.
  dialog.Bind({&module.DTZ_PorKtg, &module.DTZ_PorZvl, &module.DTZ_PorPO, &module.DTZ_PorEVL, &module.DTZ_PorNP,
               &module.DTZ_PorCHKO, &module.DTZ_PorNPP, &module.DTZ_PorNPR, &module.DTZ_PorPP, &module.DTZ_PorPR,
               &module.DTZ_PorSCHU});
  dialog.PageControl1->SetActivePageIndex(0);
  dialog.ShowModal();
  dialog.Unbind();
}

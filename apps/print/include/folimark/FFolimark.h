#pragma once
// The dataset view form: fifteen grids showing the tables of a 1997 data
// module made on every show, and a button showing the preview form.
#include <memory>

#include "ui/Forms.h"

class TDBGrid;
class TButton;
class TOvr;

class TFFolimark : public TForm {
  SX_CLASS(TFFolimark)
 public:
  explicit TFFolimark(TComponent* owner = nullptr);
  ~TFFolimark() override;

  TDBGrid *DBODD = nullptr, *DBDIL = nullptr, *DBPorost = nullptr, *DBPSK = nullptr, *DBEtaz = nullptr,
          *DBDrev = nullptr, *DBPror = nullptr, *DBNavrh = nullptr, *DBTezOb = nullptr, *DBZal = nullptr,
          *DBPosk = nullptr, *DBPrekryv = nullptr, *DBPorPozn = nullptr, *DBPS_POZN = nullptr, *DBOrgUr1 = nullptr;
  TButton* Button1 = nullptr;

  // A new data module, its data sources bound to the grids in order.
  void FormShow();
  // Shows the preview form (created on first use).
  void Button1Click();
  // The module of the last show.
  TOvr* Module() const { return module_.get(); }

 private:
  void Unbind();
  std::unique_ptr<TOvr> module_;
};

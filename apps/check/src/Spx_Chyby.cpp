/*
 * Shows the error table of the check form in a grid that fills a centred window. The constructor
 * builds the grid without data, and each showing opens the table.
 */
#include "probava/Spx_Chyby.h"

#include "probava/SPX_Kont.h"
#include "ui/DBGrids.h"
#include "ui/FormTable.h"

const TClassInfo& TSpx_Chyby::StaticClass() {
  return rtl::PlainClassInfo<TSpx_Chyby>("TSpx_Chyby", TForm::StaticClass(), "Spx_Chyby");
}

TSpx_Chyby::TSpx_Chyby(TSPX_Kont& kont, TComponent* owner) : TForm(owner), kont_(kont) {
  SetName("Spx_Chyby");
  SetCaption("Seznam chyb");
  SetClientWidth(760);
  SetClientHeight(420);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, {{&TDBGrid::StaticClass, "DBGrid1", "", 0, 0, 760, 420, nullptr, TAlign::alClient}});
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  OnShow = [this](TObject*) { FormShow(); };
}

void TSpx_Chyby::FormShow() {
  try {
    kont_.Tb_Chyb.Open();
    // Reached only when Open succeeded, so a failed first opening leaves the grid without a
    // source.
    DBGrid1->SetDataSource(&kont_.DTZ_Chyb);
  } catch (const std::exception&) {
    // No table yet (no run was made): the grid stays empty.
  }
}

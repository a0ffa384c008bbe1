/*
 * Builds a centred window with a label on a top panel and a data grid filling the space below,
 * then keeps direct pointers to the label and the grid.
 */
#include "unit/TabulkaForm.h"

#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"

const TClassInfo& TTabulkaForm::StaticClass() {
  return rtl::PlainClassInfo<TTabulkaForm>("TTabulkaForm", TForm::StaticClass(), "Tabulka");
}

const std::vector<TControlRow>& TabulkaFormControls() {
  static const std::vector<TControlRow> rows = {
      {&TPanel::StaticClass, "Panel1", "", 0, 0, 632, 25, "", TAlign::alTop},
      {&TLabel::StaticClass, "Label1", "Panel1", 8, 5, 600, 16, ""},
      {&TDBGrid::StaticClass, "DBGrid1", "", 0, 25, 632, 374, nullptr, TAlign::alClient},
  };
  return rows;
}

TTabulkaForm::TTabulkaForm(TComponent* owner) : TForm(owner) {
  SetName("Tabulka");
  SetCaption("Tabulka");
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(632);
  SetClientHeight(399);
  // The controls must exist before the lookups by name that follow.
  BuildControls(*this, TabulkaFormControls());
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
}

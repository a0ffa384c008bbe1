#pragma once
// The plain table window "Tabulka": a label over a data grid; its opener sets
// both and shows it modally.
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TDBGrid;
class TLabel;

class TTabulkaForm : public TForm {
  SX_CLASS(TTabulkaForm)
 public:
  explicit TTabulkaForm(TComponent* owner = nullptr);
  TLabel* Label1 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
};

const std::vector<TControlRow>& TabulkaFormControls();

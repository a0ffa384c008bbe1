#pragma once
// The error list "Seznam chyb": a grid over the error table of the last run,
// filling the form. A table that cannot be opened leaves the grid empty.
#include "ui/Forms.h"

class TDBGrid;
class TSPX_Kont;

class TSpx_Chyby : public TForm {
  SX_CLASS(TSpx_Chyby)
 public:
  TSpx_Chyby(TSPX_Kont& kont, TComponent* owner = nullptr);
  TDBGrid* DBGrid1 = nullptr;
  void FormShow();

 private:
  TSPX_Kont& kont_;
};

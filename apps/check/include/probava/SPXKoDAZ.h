#pragma once
// The form of the checks for the state forest enterprise's data "SPXKoDAZ"
// ("Kontroly LČR" of the main form): eleven check boxes in three columns.
// Its creation numbers them, loads the check settings file that rdz.ini
// names into the boxes of both forms and makes entering a box mark the
// settings as changed.
#include "ui/Forms.h"

class TSPX_Kont;

class TSPXKoDAZ : public TForm {
  SX_CLASS(TSPXKoDAZ)
 public:
  TSPXKoDAZ(TSPX_Kont& kont, TComponent* owner = nullptr);
  void FormCreate();

 private:
  TSPX_Kont& kont_;
};

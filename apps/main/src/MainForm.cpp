#include "silvarex/MainForm.h"

const TClassInfo& TMainForm::StaticClass() {
  return rtl::PlainClassInfo<TMainForm>("TMainForm", TForm::StaticClass(), "Main");
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner) { SetBounds(0, 0, 800, 600); }

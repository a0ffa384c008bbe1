#include "folimark/FCanv97.h"

#include "print/Bitmap.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"

const TClassInfo& TFCanv97::StaticClass() {
  return rtl::PlainClassInfo<TFCanv97>("TFCanv97", TForm::StaticClass(), "FCanv97");
}

TFCanv97::TFCanv97(TComponent* owner) : TForm(owner) {
  SetCaption("FCanv97");
  SetWidth(1500);
  SetHeight(1500);
  SetColor(clWindow);
  SetWindowState(TWindowState::wsMinimized);
  BuildControls(*this, {
      {&TImage::StaticClass, "Image1", "", 0, 0, 1500, 1500, nullptr, TAlign::alNone},
  });
  Image1 = &ControlByName<TImage>(*this, "Image1");
  Image1->Picture()->Bitmap()->SetSize(1500, 1500);
}

TFCanv97& Canv97Form() {
  static TFCanv97* form = nullptr;
  if (!form) form = ui::CreateForm<TFCanv97>();
  return *form;
}

/*
 * Builds a bare preview window whose single image, Image1, carries a 1500 by 1500 bitmap that
 * other code can draw on.
 */
#include "folimark/FPTCanvas.h"

#include "print/Bitmap.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"

const TClassInfo& TFPTCanvas::StaticClass() {
  return rtl::PlainClassInfo<TFPTCanvas>("TFPTCanvas", TForm::StaticClass(), "F_PTCanvas");
}

TFPTCanvas::TFPTCanvas(TComponent* owner) : TForm(owner) {
  SetCaption("Náhled plošné tabulky");
  SetWidth(640);
  SetHeight(444);
  SetColor(clWindow);
  BuildControls(*this, {
      {&TImage::StaticClass, "Image1", "", 0, 0, 1500, 1500, nullptr, TAlign::alNone, {{"Stretch", "True"}}},
  });
  Image1 = &ControlByName<TImage>(*this, "Image1");
  // Equal to the control's own size, so Stretch shows it unscaled.
  Image1->Picture()->Bitmap()->SetSize(1500, 1500);
}

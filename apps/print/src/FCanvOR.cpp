/*
 * Provides a window with a scrollable picture; PreparePage resizes and whitens its bitmap and
 * hands back the canvas for the caller to draw on.
 */
#include "folimark/FCanvOR.h"

#include "print/Bitmap.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"

const TClassInfo& TFCanvOR::StaticClass() {
  return rtl::PlainClassInfo<TFCanvOR>("TFCanvOR", TForm::StaticClass(), "F_CanvOR");
}

TFCanvOR::TFCanvOR(TComponent* owner) : TForm(owner) {
  SetCaption("FCanvOR");
  SetWidth(902);
  SetHeight(568);
  SetColor(clWindow);
  BuildControls(*this, {
      {&TScrollBox::StaticClass, "ScrollBox1", "", 0, 0, 894, 541, nullptr, TAlign::alClient},
      {&TImage::StaticClass, "Image1", "ScrollBox1", 0, 0, 1500, 1500, nullptr, TAlign::alNone, {{"AutoSize", "True"}}},
  });
  ScrollBox1 = &ControlByName<TScrollBox>(*this, "ScrollBox1");
  Image1 = &ControlByName<TImage>(*this, "Image1");
  Image1->Picture()->Bitmap()->SetSize(1500, 1500);
}

TCanvas& TFCanvOR::PreparePage(int width, int height) {
  TBitmap& bitmap = *Image1->Picture()->Bitmap();
  // Zero or negative sizes become 1, so PreparePage(0, 700) still gives a 1 by 700 bitmap to fill.
  bitmap.SetSize(width > 0 ? width : 1, height > 0 ? height : 1);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
  Image1->Repaint();
  // Belongs to Image1's bitmap and lasts only as long as it does.
  return canvas;
}

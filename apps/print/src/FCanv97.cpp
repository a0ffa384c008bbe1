#include "folimark/FCanv97.h"

#include <algorithm>

#include "print/Bitmap.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"

const TClassInfo& TFCanv97::StaticClass() {
  return rtl::PlainClassInfo<TFCanv97>("TFCanv97", TForm::StaticClass(), "FCanv97");
}

TFCanv97::TFCanv97(TComponent* owner) : TForm(owner) {
  SetCaption("Náhled hospodářské knihy");
  // The window holds the whole image when the screen allows, never more than
  // the screen; the scroll box shows the rest.
  SetWidth(std::min(1500, std::max(200, ui::ScreenWidth() - 80)));
  SetHeight(std::min(1500, std::max(200, ui::ScreenHeight() - 120)));
  SetColor(clWindow);
  SetWindowState(TWindowState::wsMinimized);
  BuildControls(*this, {
      {&TScrollBox::StaticClass, "ScrollBox1", "", 0, 0, Width(), Height(), nullptr, TAlign::alClient},
      {&TImage::StaticClass, "Image1", "ScrollBox1", 0, 0, 1500, 1500, nullptr, TAlign::alNone},
  });
  Image1 = &ControlByName<TImage>(*this, "Image1");
  Image1->Picture()->Bitmap()->SetSize(1500, 1500);
}

TFCanv97& Canv97Form() {
  static TFCanv97* form = nullptr;
  if (!form) form = ui::CreateForm<TFCanv97>();
  return *form;
}

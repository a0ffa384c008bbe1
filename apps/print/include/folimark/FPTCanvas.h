#pragma once
// The preview of the area tables: one picture of 1500 x 1500 pixels,
// stretched over the window, on which the screen variants draw. Callers
// fill it with white first and show the window modally afterwards.
#include "ui/Forms.h"

class TImage;

class TFPTCanvas : public TForm {
  SX_CLASS(TFPTCanvas)
 public:
  explicit TFPTCanvas(TComponent* owner = nullptr);

  TImage* Image1 = nullptr;
};

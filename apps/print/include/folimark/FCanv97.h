#pragma once
// The preview form of the database-driven book: one 1500 x 1500 image in a
// scroll box, the window no larger than the screen, minimised, whose canvas the preview's pages are drawn on one under the
// other. The program's start-up does not create it: Canv97Form() creates it
// when it is first used.
#include "ui/Forms.h"

class TImage;

class TFCanv97 : public TForm {
  SX_CLASS(TFCanv97)
 public:
  explicit TFCanv97(TComponent* owner = nullptr);

  TImage* Image1 = nullptr;
};

// The program's preview form, created on first use.
TFCanv97& Canv97Form();

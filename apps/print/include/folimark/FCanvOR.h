#pragma once
// The screen preview of a book page: one image whose bitmap the page is
// drawn on, in a scroll box filling the window, so a page larger than the
// window can be scrolled through.
#include "ui/Forms.h"

class TImage;
class TScrollBox;

class TFCanvOR : public TForm {
  SX_CLASS(TFCanvOR)
 public:
  explicit TFCanvOR(TComponent* owner = nullptr);

  TScrollBox* ScrollBox1 = nullptr;
  TImage* Image1 = nullptr;

  // Makes the drawing surface the page's size, white, so that nothing of the
  // page is cut off, and gives its canvas to draw on.
  TCanvas& PreparePage(int width, int height);
};

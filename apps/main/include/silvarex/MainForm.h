#pragma once
// The main data-entry window. Its frame and fields come with the layout; until
// then it is an empty window that the main tool creates and shows.
#include "ui/Forms.h"

class TMainForm : public TForm {
  SX_CLASS(TMainForm)
 public:
  explicit TMainForm(TComponent* owner = nullptr);
};

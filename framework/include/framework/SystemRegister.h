#pragma once
// The system register of the world: the images and cursor files of the main
// data program and the presentation models of the registered classes.
#include "framework/Element.h"

class TStringListElement;
class TRegisterClassModels;

class TSystemRegister : public TOwnerEntity {
  SX_CLASS(TSystemRegister)
 public:
  TStringListElement* GetImages();
  TStringListElement* GetCursors();
  TRegisterClassModels* GetClassModels();

 private:
  int32_t images_ = 0, cursors_ = 0, classModels_ = 0;  // reference numbers of the children
};

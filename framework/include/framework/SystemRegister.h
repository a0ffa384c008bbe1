#pragma once
// The system register of the world: the program's images, cursors, tools and
// class models, kept in named sub-containers.
#include "framework/Element.h"

class TSystemRegister : public TOwnerEntity {
  SX_CLASS(TSystemRegister)
};

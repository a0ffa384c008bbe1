#pragma once
// What the forest elements need of the code lists: the code-list object, found
// among an element's children or owners, and the program-wide one that the
// programs' windows set up before their work. The code-list subsystem fills
// the object with its tables.
#include "framework/Element.h"

class tciselnik : public TOwnerEntity {
  SX_CLASS(tciselnik)
};

// The program-wide code-list object (nullptr until a program sets one).
tciselnik* ProgramCiselnik();
void SetProgramCiselnik(tciselnik* ciselnik);

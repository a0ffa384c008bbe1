#pragma once
// The stocking conversion of a forest unit from the 2010 layout into the
// 2011 layout: the storeys whose real area differs from their group's area
// get their stocking and stocks related to that area (data entered under the
// earlier rules) or their share and total stock computed (data already
// entered under the 2011 rules). Both list the storeys concerned before the
// copy and the storeys to be looked at by hand after it.
class TLesniCelek;

void ConvertStocking2010(TLesniCelek& unit);
void ConvertStocking2010By2011Rules(TLesniCelek& unit);

// Button21 and Button22 of the main window.
void BindStocking2011Routines();

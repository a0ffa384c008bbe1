#pragma once
// The letter of a new stand in a compartment.
#include <string>

class TPorostMN;

// The first character from "a" upwards (in character-code order) that is not
// the POR (blanks removed) of any stand of the set; "" when every character up
// to the last code is taken.
void NextFreeStandLetter(TPorostMN* stands, std::string& letter);

#pragma once
// The checks of coded fields against the code lists (7, 9, 11 to 40, 105,
// 106; 25, 101, 102 and 123 by the names of the codes): registered with the
// walk of a division.
void RegistrujKontrolyCiselniku();

// Every family of rules built so far, registered with the walk.
void RegistrujKontrolyProbavy();

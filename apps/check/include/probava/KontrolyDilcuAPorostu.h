#pragma once
// The checks of compartments (1, 2, 5, 84) and stands (3, 4, 6, 8, 84, 97,
// 120, 124 to 128, 130): registered with the walk of a division.
void RegistrujKontrolyDilcuAPorostu();

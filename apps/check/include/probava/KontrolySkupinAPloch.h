#pragma once
// The checks of stand groups and of unstocked land, other land and other
// areas (68, 69, 98, 83, 96, 107, 111, 114, 117, 135): registered with the
// walk of a division.
void RegistrujKontrolySkupinAPloch();

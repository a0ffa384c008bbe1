#pragma once
// The checks of storeys: fellings and tending (50 to 54, 57, 62 to 64, 67,
// 89 to 91, 93, 104, 136, 138, 140), afforestation and target species (46 to
// 49, 59, 60, 92, 100, 112, 118); and of species rows and damage rows (58,
// 65, 66, 88, 94, 95, 109, 110, 113, 121, 133): registered with the walk.
void RegistrujKontrolyEtazi();
// Storeys: code, index, age, stocking, share and management set (41 to 45,
// 55, 56, 82, 85 to 87, 122, 129, 131, 137, 139).
void RegistrujKontrolyOznaceniEtazi();
void RegistrujKontrolyDrevin();

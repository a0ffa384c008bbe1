#pragma once
// The normal age structure of an evenly regenerated forest with a given
// rotation and regeneration period, as the code lists' regeneration-felling
// table gives it.
#include <cstdint>

// The percent of the area felled in the decade starting at DecadeStart.
int32_t NormalFellingPercent(int32_t decadeStart, int32_t obmyti, int32_t obnDoba);
// The percent of the initial area still standing at Age (100 up to 10 years).
double NormalAgeClassShare(int32_t age, int32_t obmyti, int32_t obnDoba);

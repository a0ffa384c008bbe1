#pragma once
// Values of a species row and of its damage rows that the SQL schema of the
// plan stores: the selection code as a number, the dead-wood volume, and one
// damage row per damage kind.
#include <cstdint>

class TDrevina;
class TPoskozeniMN;

// VYB_STR as a number: "V" gives 99, a text that is no number 0.
int32_t GetVYB_STRInt(TDrevina* row);
// The dead-wood volume: Round(DR_ZAS_CEL x PROC_SOUS / 100), halves to even.
int32_t GetOBJ_SOUS(TDrevina* row);
// Of several damage rows with the same POSKOZ_D only the first stays; the
// others are freed (scanned from the last row to the first).
void RemoveDuplicatePOSKOZ_D(TPoskozeniMN* set);

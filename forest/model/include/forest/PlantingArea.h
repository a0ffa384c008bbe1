#pragma once
// The planting area of a storey's planting rows, for callers that hold the
// set only by pointer: the set's PlochaZalesneni property (TZalesneniMN::
// GetPlochaZalesneni / SetPlochaZalesneni). Read, the sum of the rows' areas;
// written, the area apportioned to the rows by their shares.
class TZalesneniMN;

double GetPlochaZalesneni(TZalesneniMN* set);
// X rounded to hundredths; every row's ZAL_P := Round(X x ZAL_DR_P) / 100
// (a row whose area changes is marked edited); the row with the largest share
// (the first of equal ones) then takes the rest, so that the rows add up to X.
// Nothing happens without rows or without a set.
void SetPlochaZalesneni(TZalesneniMN* set, double area);

#pragma once
// The built-in tables of the planning rules and their lookups:
// - the share of a storey's stock taken by regeneration fellings in the plan
//   decade, by age towards the rotation period and regeneration period;
// - a stock per hectare by age and height (oak stands of the conversion);
// - the soil-improving and stabilising species (MZD) by forest type and
//   main species: the built-in 89 rows, or the loaded table of
//   codelists/AmeliorantTable.h once a file was loaded into it (record 1's
//   LT no longer "PRAZDNY");
// - the thinning percentages by thinning class, stocking and age decade.
#include <cstdint>
#include <string>

#include "codelists/AmeliorantTable.h"

// The percentage of the regeneration-felling table; 0 when Round(OBN_DOBA / 10)
// is not 1 .. 6.
int32_t CalcProcentoTODleObmObn(int32_t vek, int32_t obmyti, int32_t obnDoba);

// The stock table, linear between decades of age and between two height
// rows (Age 20 .. 80, Height 8 .. 22; other values are outside the table).
int32_t StockTableByAgeHeight(int32_t age, int32_t height);
// Age limited to 20 .. 80; 0 below the height 8; above 22 extended linearly
// from the heights 20 and 22.
int32_t StockTableByAgeHeightExt(int32_t age, int32_t height);

// Row Index (1 .. 89) of the table the lookups read (std::out_of_range otherwise).
void GetMZDRow(int32_t index, strlt_MZD& row);
// Row Index (1 .. 89) of the decree table built into the program, whatever is loaded.
void GetBuiltInMZDRow(int32_t index, strlt_MZD& row);
// The species list and percentage of the best row for a forest type and the
// main species; "" and -1 when no row names the forest type.
void FindMZDDleHS(const std::string& lt, const std::string& mainSpecies, std::string& druhy, int32_t& procento);
// Whether the species is in the list FindMZDDleHS gives.
bool IsMelioracniDrevina(const std::string& abbreviation, const std::string& lt, const std::string& mainSpecies);

// The thinning percentage (class 1 .. 5, stocking up to 10, decade from 1;
// decades above 9 read decade 9, a stocking below 7 gives 0, values outside
// the table give 0).
int32_t ProcentoTVTableValue(int32_t thinningClass, int32_t stocking, int32_t decade);

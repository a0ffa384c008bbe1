#pragma once
// Species groups, bark factors and site classes of a tree-species
// abbreviation (DR_ZKR, up to three letters). The species group 0..13 (14
// when the species is not in the table) selects the volume equations, the
// height curves, the site-class rows and the bark factor; the growth-table
// class selects the rows of the growth table. All tables are built in.
//
// The conifer test of a species is the forest model's `IsJehlicnaty`
// (forest/CodeListServices.h): the code-list service installed by
// `RegisterCodeListClasses` answers it with `IsConiferGroup(GetSpeciesGroup(..))`.
#include <cstdint>
#include <string>

// The group of a species that is not in the table.
constexpr int32_t kSpeciesGroupUnknown = 14;

// The canonical abbreviation of the alias table: ASCII letters upper-cased,
// blanks removed; empty when the text is no key of the table.
void NormalizeSpeciesAbbreviation(const std::string& abbreviation, std::string& result);
// The species group 0..14 (through the alias table; "BOB" gives 1, "SOU" 14).
int32_t GetSpeciesGroup(const std::string& abbreviation);
// A group below 4 or 12 is a group of conifers.
bool IsConiferGroup(int32_t group);
// The growth-table class 0..4 straight from the species table (no aliases).
int32_t GetGrowthClass(const std::string& abbreviation);
// Growth-table class -> species group: 0 -> 0, 1 -> 1, 2 -> 5, 3 -> 4, others -> 14.
int32_t GrowthClassToGroup(int32_t growthClass);
// The three-character code of a group ("SM ", "BO ", ..., "XXX" for 14 and others).
void SpeciesGroupCode(int32_t group, std::string& code);

// Bark conversion of volumes: factor 0.90909 for conifers, 0.86956 for
// broadleaves, in extended precision, rounded halves to even.
int32_t ToUnderBark(int32_t value, const std::string& abbreviation);
double ToUnderBarkReal(const std::string& abbreviation, double value);
int32_t FromUnderBark(int32_t value, const std::string& abbreviation);

// The relative site class of the site-class table by species group and age;
// 0 when BON_A lies outside 10 .. 41.
int32_t BonRFromBonA(const std::string& abbreviation, int32_t age, int32_t bonA);
// (H - BON_A) / 2 with the decree height H of the group, limited to 1 .. 9;
// 0 for groups outside 0..12, which have no decree height.
double BonRVyhlFromBonA(int32_t group, double bonA);
// H - 2 * BON_R for groups 0..12; 0 for the others.
double BonAFromBonRVyhl(int32_t group, double bonR);
// The target management set of a management-set code: (HS mod 1000) div 10,
// plus 1 when half of it is not above 0.
int32_t CalcCilHSzHS(int32_t hs);

// Rounding of the mensuration: to the nearest integer, halves to even, on
// the extended-precision value (clamped to the 32-bit range, NaN gives 0).
int32_t RoundMensuration(long double value);

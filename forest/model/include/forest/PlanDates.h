#pragma once
// Dates as the plan's data hold them.
#include <cstdint>
#include <string_view>

// The year of a date ("1.1.2021", "2021-01-01", a bare "2021"): its first run
// of exactly four digits; empty when it has none.
std::string_view YearOfDate(std::string_view date);
// The same as a number: 0 when the date holds no year.
int32_t YearNumberOfDate(std::string_view date);

/*
 * Finds the year in a date text as its first run of exactly four digits: "12.5.1998" gives 1998,
 * and a text without such a run gives 0.
 */
#include "forest/PlanDates.h"

std::string_view YearOfDate(std::string_view date) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < date.size();) {
    std::size_t k = i;
    while (k < date.size() && digit(date[k])) ++k;
    if (k - i == 4) return date.substr(i, 4);
    i = k > i ? k : i + 1;
  }
  return {};
}

int32_t YearNumberOfDate(std::string_view date) {
  int32_t year = 0;
  for (char c : YearOfDate(date)) year = year * 10 + (c - '0');
  return year;
}

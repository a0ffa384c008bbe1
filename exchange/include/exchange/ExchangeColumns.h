#pragma once
// The column dictionary of exchange-standard data files: the 119 column names
// the data reader knows under fixed numbers. The numbers belong to the
// interface: the record loops that drive the import fetch the key columns by
// number. Columns outside the dictionary are read all the same and reached by
// name.
#include <array>
#include <string>

// Key columns fetched by number.
enum : int {
  kSloupecODD = 7,
  kSloupecDIL = 8,
  kSloupecPOR = 9,
  kSloupecPSK = 22,
  kSloupecETAZ = 37,
  kSloupecDR_ZKR = 62,
  kSloupecBZL = 82,
  kSloupecJP = 87,
};

inline constexpr int kPocetSloupcuSlovniku = 119;

// The dictionary names, number k at index k.
const std::array<const char*, kPocetSloupcuSlovniku>& SlovnikSloupcu();
// The number of a dictionary name (upper case), -1 when it is none.
int CisloSloupceSlovniku(const std::string& name);

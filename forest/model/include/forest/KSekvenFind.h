#pragma once
// The sequential finder: finds a row of a data set by walking it row by row
// and comparing one column with a value, where no index fits the search.
#include <cstdint>
#include <string>

#include "rtl/Object.h"

namespace db {
class TDataSet;
class TDataSource;
}  // namespace db

class TKSekvenFind : public TObject {
  SX_CLASS(TKSekvenFind)
 public:
  TKSekvenFind() = default;

  db::TDataSource* DataSource = nullptr;  // its data set is searched
  std::string DataField;                  // the column compared
  // 1: from the first row; 2: from the next row, or from the current one when
  // the cursor stands at the beginning; anything else: from the current row.
  uint8_t FindStyle = 0;
  // Return to the row the cursor stood on before the call, found or not.
  bool ToBack = false;

  bool FindNumber(double value);
  // Unless caseSensitive both sides are compared in Czech upper case; no trimming.
  bool FindString(const std::string& value, bool caseSensitive);
  // Rows of the whole data set whose column text equals `value` exactly; the
  // cursor stays where it stood.
  int32_t CountEqual(const std::string& value);

 private:
  template <class Match>
  bool Find(Match match);
};

#pragma once
// Statements of the SQL schema of the plan, built column by column. Every
// value goes to the server as a bound parameter (":COLUMN"); the text form
// with the values written in, as our statements have always been written,
// is kept only for the error log (ChybyORA.TXT) and the log pane:
//   INSERT INTO POROST (LHC_KOD,LHC_KOD_ID,...)
//   VALUES      (512,0,...)
// Kinds: integers in digits; decimals with two places and a decimal point;
// numeric codes held as text ("," becomes ".", empty is null); texts between
// apostrophes (free texts with apostrophes doubled); day.month.year texts as
// dates (anything without two dots is null); null.
#include <cstdint>
#include <string>
#include <vector>

#include "db/Value.h"

namespace db {
class TQuery;
}

class TSqlStatement {
 public:
  explicit TSqlStatement(std::string table) : table_(std::move(table)) {}

  void Int(const std::string& column, int64_t value);
  // Null when `isNull`.
  void IntOrNull(const std::string& column, int64_t value, bool isNull);
  void Dec(const std::string& column, double value);
  // Three places.
  void Dec3(const std::string& column, double value);
  void Num(const std::string& column, const std::string& code);
  // `freeText`: the log doubles its apostrophes (the value is stored as it is).
  void Text(const std::string& column, const std::string& value, bool freeText = false);
  void Date(const std::string& column, const std::string& dayMonthYear);
  void Null(const std::string& column);

  // The INSERT: statement with parameters, parameters and log text set on
  // the (closed) query.
  void ToInsert(db::TQuery& query) const;
  // "select * from TABLE " / "where (C1=:C1)and(C2=:C2)..." with the values
  // given so far as the conditions; `tail` follows on a line of its own.
  void ToSelect(db::TQuery& query, const std::string& tail = {}) const;
  // The same condition after "Select count(*) from TABLE".
  void ToCount(db::TQuery& query) const;

  // The value as the log writes it.
  static std::string LogValue(const db::Value& value, bool freeText);

 private:
  struct Item {
    std::string column;
    db::Value value;
    std::string logText;
  };
  void Put(const std::string& column, db::Value value, std::string logText);
  void Bind(db::TQuery& query) const;
  std::string Where() const;
  std::string table_;
  std::vector<Item> items_;
};

// A decimal as the schema stores it: two places, halves away from zero.
double SqlDecimal(double value);
// A day.month.year text as a date (day count); false without two dots or for
// no valid date.
bool SqlDateOf(const std::string& text, double& days);
// A date column as the reader renders it: day.month.year, "" for null.
std::string SqlDateText(const db::Value& value);

/*
 * Collects column values for one table and turns the list into an INSERT, a SELECT or a count. The
 * typed methods each add an item with the column, the value to bind and its log text. The To
 * methods then write the SQL with named parameters and let Bind fill them from the same items. The
 * items are not used up, so one statement can look for a row and then insert it.
 */
#include "exchange/SqlStatement.h"

#include "db/Query.h"
#include "db/SqlNames.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

// Rounds by way of the text form, so the bound number agrees with the one logged: 3.14159 becomes
// 3.14. If the text cannot be read back, the value stays as it was.
double SqlDecimal(double value) {
  double parsed = 0;
  std::string text = FloatToStrFPoint(ffFixed, 6, 2, value);
  return rtl::TryStrToFloat(text, parsed, '.') ? parsed : value;
}

// Use days only when the result is true; it may already be set when the last check fails.
bool SqlDateOf(const std::string& held, double& days) {
  const std::string text = DayMonthYear(held);
  size_t d1 = text.find('.');
  size_t d2 = d1 == std::string::npos ? d1 : text.find('.', d1 + 1);
  if (d2 == std::string::npos) return false;
  int32_t day = 0, month = 0, year = 0;
  if (!rtl::TryStrToInt(RemoveSpaces(text.substr(0, d1)), day) ||
      !rtl::TryStrToInt(RemoveSpaces(text.substr(d1 + 1, d2 - d1 - 1)), month) ||
      !rtl::TryStrToInt(RemoveSpaces(text.substr(d2 + 1)), year))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) return false;
  days = db::EncodeDate(year, month, day);
  // The range check alone lets 31.4. through. Decoding the date again and comparing all three
  // parts makes sure that it names a real day.
  int y = 0, m = 0, d = 0;
  db::DecodeDate(days, y, m, d);
  return y == year && m == month && d == day;
}

std::string SqlDateText(const db::Value& value) {
  if (value.IsNull()) return {};
  if (value.kind() == db::Value::Kind::Text) {
    // An engine that gives dates as text gives them year first.
    std::string t = value.AsText();
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-')
    {
      // Going through integers drops leading zeros, and anything after the tenth character is
      // ignored: "2021-03-05 10:00" gives "5.3.2021".
      int32_t d = 0, m = 0;
      rtl::TryStrToInt(t.substr(8, 2), d);
      rtl::TryStrToInt(t.substr(5, 2), m);
      return std::to_string(d) + "." + std::to_string(m) + "." + t.substr(0, 4);
    }
    return t;
  }
  int y = 0, m = 0, d = 0;
  db::DecodeDate(value.AsDateTime(), y, m, d);
  return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

void TSqlStatement::Put(const std::string& column, db::Value value, std::string logText) {
  items_.push_back({column, std::move(value), std::move(logText)});
}

void TSqlStatement::Int(const std::string& column, int64_t value) {
  Put(column, db::Value::Int(value), std::to_string(value));
}

void TSqlStatement::IntOrNull(const std::string& column, int64_t value, bool isNull) {
  if (isNull) Null(column);
  else Int(column, value);
}

void TSqlStatement::Dec(const std::string& column, double value) {
  Put(column, db::Value::Float(SqlDecimal(value)), FloatToStrFPoint(ffFixed, 6, 2, value));
}

void TSqlStatement::Dec3(const std::string& column, double value) {
  std::string text = FloatToStrFPoint(ffFixed, 6, 3, value);
  double parsed = value;
  rtl::TryStrToFloat(text, parsed, '.');
  Put(column, db::Value::Float(parsed), text);
}

// The trimmed form serves only for parsing; the log keeps the text as converted. Text with a comma
// is not tried as a decimal and is bound as text.
void TSqlStatement::Num(const std::string& column, const std::string& code) {
  std::string text = ToSqlNumber(code);
  if (text == "null") return Null(column);
  double number = 0;
  int64_t whole = 0;
  std::string trimmed = rtl::Trim(text);
  if (rtl::TryStrToInt64(trimmed, whole)) Put(column, db::Value::Int(whole), text);
  else if (trimmed.find(',') == std::string::npos && rtl::TryStrToFloat(trimmed, number, '.')) Put(column, db::Value::Float(number), text);
  else Put(column, db::Value::Text(text), text);  // no number: the server decides
}

// freeText affects only how the log quotes the value; the bound value is the same either way.
void TSqlStatement::Text(const std::string& column, const std::string& value, bool freeText) {
  Put(column, db::Value::Text(value), freeText ? db::SqlLiteral(value) : "'" + value + "'");
}

// Text that is no valid date is stored as null and raises no error.
void TSqlStatement::Date(const std::string& column, const std::string& dayMonthYear) {
  double days = 0;
  if (!SqlDateOf(dayMonthYear, days)) return Null(column);
  Put(column, db::Value::Date(days), DateToSqlLiteral(dayMonthYear));
}

void TSqlStatement::Null(const std::string& column) { Put(column, db::Value(), "null"); }

std::string TSqlStatement::LogValue(const db::Value& value, bool freeText) {
  if (value.IsNull()) return "null";
  if (value.kind() == db::Value::Kind::Text) return freeText ? db::SqlLiteral(value.AsText()) : "'" + value.AsText() + "'";
  return value.AsText();
}

// Old parameters are cleared first, so none remain from a statement the query ran before.
void TSqlStatement::Bind(db::TQuery& query) const {
  query.Params.Clear();
  for (const Item& item : items_) query.ParamByName(item.column).Value = item.value;
}

void TSqlStatement::ToInsert(db::TQuery& query) const {
  std::string columns, markers, values;
  for (const Item& item : items_) {
    // Taken before columns grows, so all three lists get the same separator.
    const char* sep = columns.empty() ? "" : ",";
    columns += sep + item.column;
    markers += sep + (":" + item.column);
    values += sep + item.logText;
  }
  query.Close();
  query.SQL.Clear();
  query.SQL.Add("INSERT INTO " + table_ + " (" + columns + ")");
  query.SQL.Add("VALUES      (" + markers + ")");
  query.LogText.Clear();
  query.LogText.Add("INSERT INTO " + table_ + " (" + columns + ")");
  query.LogText.Add("VALUES      (" + values + ")");
  Bind(query);
}

// Columns A and B with B null give "where (A=:A)and(B is null)"; in SQL a comparison with null by
// "=" matches no row. Without items the result is empty and the query covers the whole table.
std::string TSqlStatement::Where() const {
  std::string where;
  for (const Item& item : items_)
    where += (where.empty() ? "where (" : ")and(") + item.column + (item.value.IsNull() ? std::string(" is null") : "=:" + item.column);
  return where.empty() ? where : where + ")";
}

// The tail follows the condition, so it suits clauses such as an ordering. The log text is cleared
// so that an earlier insert's text does not stay with this query.
void TSqlStatement::ToSelect(db::TQuery& query, const std::string& tail) const {
  query.Close();
  query.SQL.Clear();
  query.SQL.Add("select * from " + table_ + " ");
  query.SQL.Add(Where());
  if (!tail.empty()) query.SQL.Add(tail);
  query.LogText.Clear();
  Bind(query);
}

// Uses the same condition as ToSelect, so it counts the rows that one would return without a tail.
void TSqlStatement::ToCount(db::TQuery& query) const {
  query.Close();
  query.SQL.Clear();
  query.SQL.Add("Select count(*) from " + table_);
  query.SQL.Add(Where());
  query.LogText.Clear();
  Bind(query);
}

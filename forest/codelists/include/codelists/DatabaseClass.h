#pragma once
// A table or query seen as an entity of the element model: its count is the
// number of rows, its elements are the rows (handed out as TVirtualElement,
// which carries the row's key values as its address and reads the row's
// columns from its class on demand).
//
// The class opens its own data set on first use and keeps it; it moves only
// that data set's cursor. A failed opening beeps once per attempt and gives
// counts and sizes of 0, no elements, empty values and -1 indexes; the
// attempt is repeated on each call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "framework/Element.h"
#include "rtl/StringList.h"

namespace db {
class TDataSet;
class TMemTable;
class TQuery;
class TTable;
}  // namespace db

// The kind of data source.
enum TDSType : uint8_t {
  dstTable,   // a table opened with an index
  dstSQL,     // a query of SQL lines
  dstSQLdef,  // the same
  dstQBE,     // not supported: never opens
  dstText,    // a comma-separated text file read into memory
};

namespace rtl {
template <>
struct EnumNames<TDSType> {
  static const std::vector<std::string>& Names();
};
}  // namespace rtl

class TVirtualElement;

class TDatabaseClass : public TOwnerEntity {
  SX_CLASS(TDatabaseClass)
 public:
  TDatabaseClass();
  ~TDatabaseClass() override;

  std::string GetDataSourcePath() const { return dataSourcePath_; }
  void SetDataSourcePath(const std::string& value);
  std::string GetDataSource() const { return dataSource_; }
  void SetDataSource(const std::string& value);
  std::string AdressField;  // key columns joined by ";"
  TDSType DataSourceType = dstTable;
  std::string NameField;  // the column that names a row element
  TStringList SQL;        // the statement of the SQL kinds

  int32_t GetPropertyCount();
  int32_t GetRecordSize();

  int32_t GetWholeSize() override;
  bool IsEmpty() override;
  int32_t GetCount() override;
  // Moves to row `index` (0-based): 0 the first row, the current index + 1
  // the next one, any other index by the difference.
  TElement* GetElement(int index) override;
  // The number (from 1, counted from the current row on, no rewind) of the
  // row whose key values equal the element's address; -1 when none.
  int IndexOf(TElement* element) override;
  void FreeAll() override {}  // the rows are not children
  // The first row from the current one on whose key column equals `key`
  // (upper-cased both); nullptr when none.
  TElement* FindByName(const std::string& key) override;

  bool HasField(const std::string& name);
  int FieldIndex(const std::string& name);
  // The text of `fieldName` in the row whose key values are `address`
  // ("4;" or "1;A;"); empty when no row has them.
  void GetFieldValue(const std::string& fieldName, const std::string& address, std::string& value);

  // The data set the class reads (nullptr before it was opened).
  db::TDataSet* DataSet() const { return source_.DataSet(); }
  int32_t CurrentIndex() const { return currentIndex_; }

 protected:
  bool EnsureOpen();

 private:
  bool OpenTable();
  bool OpenQuery();
  bool OpenText();
  TVirtualElement* BuildRowElement();
  std::string RowAddress();
  int KeyColumnCount() const;

  std::unique_ptr<db::TTable> table_;
  std::unique_ptr<db::TQuery> query_;
  std::unique_ptr<db::TMemTable> text_;  // the rows of a dstText file
  db::TDataSource source_;
  std::string dataSourcePath_, dataSource_;
  std::string indexName_;  // empty: the primary index
  int32_t rowElement_ = 0;  // reference number of the current row element
  int32_t currentIndex_ = 0;
};

// One row of a TDatabaseClass.
class TVirtualElement : public TOwnerElement {
  SX_CLASS(TVirtualElement)
 public:
  std::string ElementAdress;  // the row's key values, each followed by ";"

  TDatabaseClass* Class() const;
  void SetClass(TDatabaseClass* cls);
  int32_t GetPropertyCount();
  int32_t GetSize() override;
  // A column of its class's data set by name, else the published property.
  std::string GetPropValue(const std::string& name) override;

 private:
  int32_t class_ = 0;  // reference number: the element may outlive its class
};

// The soil-improving species table of the management sets, with two texts
// made from the current row.
class TDatabaseMel_DrevClass : public TDatabaseClass {
  SX_CLASS(TDatabaseMel_DrevClass)
 public:
  // Mel_DR1, then "&" and each of Mel_DR2 .. Mel_DR10 that is not blank.
  std::string GetDR_ZKR();
  // LT trimmed without its last character, blanks shortened to one "&".
  std::string GetLT_SLT();
};

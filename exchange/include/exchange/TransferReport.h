#pragma once
// What a transfer of a unit (into the exchange files, into the SQL database
// or back from it) could not carry, told to the user where it stays
// readable: a heading and its lines, a column each with the number of rows
// that held a value in it. The program installs where a report goes (a
// protocol window); without that it is shown in a message box.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TClassInfo;
class TElement;
class TEtaz;
class TOddeleni;

// A column of a plan level that a transfer leaves behind, and the number of
// rows of the level that held a value in it.
struct TColumnLeft {
  std::string Level;  // the plan level, in words
  std::string Column;
  int32_t Values = 0;
  std::string Property;  // the plan's property behind the column
};

// Counts, over the rows given, the values of the columns a transfer leaves
// behind; only a stored column of its class counts (a computed value comes
// back by computing).
class TColumnsLeftCounter {
 public:
  // What a row that did not get the column's value holds in it: the stored
  // value of a new row, or what the property computes from the row's other
  // values when it holds none of its own (DR_CBP).
  enum class TWithout { NewRow, Computed };
  // The column of the class's rows, read through `property`; each class and
  // column once, in the order given.
  void Add(const TClassInfo& cls, const std::string& level, const std::string& column, const std::string& property,
           TWithout without = TWithout::NewRow);
  // A row counts where it holds another value than it would without its
  // own: a stored value other than a new row's, and for a computed column
  // one other than it computes (the stored value put aside while the
  // property is read, then put back). Without it a row counts where it
  // holds a value (HoldsTransferValue for a text).
  bool CountsChanges = false;
  // One row: each added column of its class (or a base class) holding a value.
  void Count(TElement* row);
  // Every row of a division below it: compartments, stands with their
  // unstocked land, other land and other areas, stand groups with their
  // parcel parts, storeys and species rows; `storey` is called for each
  // storey as well.
  void CountDivision(TOddeleni* division, const std::function<void(TEtaz*)>& storey = {});
  // The columns that held a value, in the order added.
  std::vector<TColumnLeft> Left() const;
  // Every column added, held value or not.
  std::vector<TColumnLeft> Added() const;

 private:
  struct TEntry;
  std::vector<TEntry> entries_;

 public:
  TColumnsLeftCounter();
  ~TColumnsLeftCounter();
  TColumnsLeftCounter(const TColumnsLeftCounter&);
  TColumnsLeftCounter& operator=(const TColumnsLeftCounter&);
};

// A value worth a line: not empty and not a zero.
bool HoldsTransferValue(const std::string& text);

// "<column> (<level>), řádků s hodnotou: <n>"
std::string ColumnLeftText(const TColumnLeft& column);

struct TTransferReport {
  std::string Heading;
  std::vector<std::string> Lines;
};
using TTransferReportSink = std::function<void(const TTransferReport&)>;
// Where reports go from now on (nothing: a message box); the previous sink.
TTransferReportSink SetTransferReportSink(TTransferReportSink sink);
// Hands a report on; a report without lines is not told.
void TellTransferReport(const TTransferReport& report);

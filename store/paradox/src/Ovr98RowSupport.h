#pragma once
// Shared pieces of the row readers and writers: a column and the published
// property it maps to, moved by the property's kind.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "db/DataSet.h"
#include "db/Table.h"
#include "rtl/Exception.h"
#include "rtl/Object.h"

namespace rowio {

// dynamic_cast<T*>(object): an object of class T itself is told without a
// search of the class tree.
template <class T, class B>
T* CastTo(B* object) {
  if (object && typeid(*object) == typeid(T)) return static_cast<T*>(object);
  return dynamic_cast<T*>(object);
}

// Writes the posted changes of the data set to disk now when it is a table
// (TTable::FlushBuffers); another kind of data set has nothing to flush.
inline void FlushIfTable(db::TDataSet& dataSet) {
  if (auto* t = CastTo<db::TTable>(&dataSet)) t->FlushBuffers();
}

enum : unsigned {
  kOptional = 1,   // only when the table has the column
  kRound6 = 2,     // a number read rounded to 6 decimals
  kReadOnly = 4,   // read, never written
  kWriteOnly = 8,  // written, never read
};

// The names are texts that stay as they are while the program runs (the
// places found for them are kept by the texts' addresses).
struct TValueColumn {
  const char* Column;
  const char* Property;
  unsigned Flags = 0;
};

// The published property; an exception names a property the class lacks.
const TPropInfo& Property(TObject& element, const char* name);
// The column's value into the property, converted to the property's kind
// (integer, number or text).
void ColumnToProperty(TObject& element, db::TField& field, const char* property, bool round6 = false);
// A text into the column; a number column the text does not fit as a number
// (a letter, a fraction in a whole-number column, a number out of range) is
// left empty.
void TextToColumn(db::TField& field, const std::string& text);
// A value the column could not take (a number beyond the column's range):
// the column's name and the value as text.
class EColumnNotStored : public Exception {
 public:
  EColumnNotStored(std::string column, std::string value)
      : Exception("Hodnotu \"" + value + "\" nelze uložit do sloupce " + column + "."),
        Column(std::move(column)),
        Value(std::move(value)) {}
  std::string Column;
  std::string Value;
};

// The property's value into the column (a text by TextToColumn); a value the
// column does not take raises EColumnNotStored.
void PropertyToColumn(TObject& element, const char* property, db::TField& field);

// The values a new thinning or final-cut proposal row starts with: VAZBA the
// current storey row's ID, the current species row's abbreviation, the kind
// and urgency given, no volume or area, one intervention, reason 0 (a final
// cut: ZpZadTV 1), and the next NAVRH ID from the counter table `ids`.
void SetNewProposalValues(db::TDataSet& view, db::TDataSet& storeys, db::TDataSet& species, db::TTable& ids,
                          const char* kind, const char* urgency, bool finalCut);

// The place among a data set's fields where a column stood when last asked
// for; one for each place in the code that asks (any data set).
struct TFieldPlace {
  int Field = -1;
  // The field last found for this data set and column text, and the data
  // sets' structure generation it was found at: while that stands, the
  // same ask finds the same field.
  const db::TDataSet* Table = nullptr;
  const char* Column = nullptr;
  size_t ColumnSize = 0;
  db::TField* Found = nullptr;  // nullptr: the data set lacked the column
  uint64_t FoundAt = 0;         // 0: nothing found yet
};
// FieldByName(column), taken from the kept place while the field there bears
// the column's name as FindField compares names, else found by name and its
// place kept. The column is named by a text that stays as it is while the
// program runs (the field found for it is kept by the text's address while
// no data set's fields change).
db::TField& KeptField(TFieldPlace& place, db::TDataSet& table, std::string_view column);
// FindField(column) as KeptField finds it: nullptr where the data set lacks
// the column.
db::TField* FindKeptField(TFieldPlace& place, db::TDataSet& table, std::string_view column);
// The places of one column in the data sets it is asked for in, for code
// that asks the same column of many: one kept place for each of a few dozen
// slots, a data set taking the slot its address picks (a data set meeting
// another in its slot finds the column by name again).
struct TFieldPlaces {
  static constexpr size_t kSlots = 64;
  std::array<const db::TDataSet*, kSlots> Tables{};
  std::array<TFieldPlace, kSlots> Places{};
};
// KeptField(place, table, column) with the place kept for `table`.
db::TField& KeptField(TFieldPlaces& places, db::TDataSet& table, std::string_view column);

void ReadValues(TObject& element, db::TDataSet& table, const std::vector<TValueColumn>& columns);
void WriteValues(TObject& element, db::TDataSet& table, const std::vector<TValueColumn>& columns);

// Before an afforestation row is posted (both data modules): kinds 1..5 keep
// the row unless its species abbreviation is unknown ("Chybně zales.dřevina"
// with the storey's designation); any other kind is refused. A refused row is
// cancelled and the table goes back to editing its current row.
void RefuseUnknownAfforestation(db::TDataSet& dataSet, db::TDataSet& division, db::TDataSet& compartment,
                                db::TDataSet& stand, db::TDataSet& storey);

// A species abbreviation as the proposal rows are matched to species rows by it.
std::string SpeciesKey(const std::string& text);
// Of a storey holding a species on several species rows, the n-th of them
// has the n-th thinning and final-cut row of it: moves `view` (a proposal
// view of the storey) to the n-th row of the species (n from 1).
bool GotoNthSpeciesProposal(db::TDataSet& view, const std::string& key, int n);

// A note longer than a note row holds is kept in pieces of at most
// kNotePiece characters. No piece but the last ends on a blank: a seam that
// would fall on blanks moves before them, and the next piece starts with
// them, so that a table which drops the trailing blanks of a column keeps
// every blank. JoinNotePieces gives the text back as it was cut: a piece
// follows the one before directly when that one is full or the piece starts
// with a blank, else after one blank (notes stored a line to a row, and
// pieces whose trailing blank a table dropped).
constexpr size_t kNotePiece = 255;
std::vector<std::string> NotePieces(const std::string& text);
std::string JoinNotePieces(const std::vector<std::string>& pieces);

}  // namespace rowio

class TDrevina;
// The immission code as the species tables store it: the code as the row
// shows it, with "0/1" kept as "01" (the column holds two characters).
std::string ImiseToStore(TDrevina& species);

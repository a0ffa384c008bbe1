#pragma once
// What every summary set of the statistics shares: the set (a forest set
// whose rows are keyed by codes of the plan and carry sums), its rows, the
// run flag, the division the next compute walks, the row lookup by name and
// the one table writer that every set declares its table for.
//
// A set is filled division by division (ComputeDivision once per division;
// nothing clears a row between two calls) and, after the last division,
// written into a Paradox table of the folder vypocty (WriteTable). A set
// whose run flag is false computes and writes nothing and leaves its file
// alone.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "forest/ForestElement.h"

class TOddeleni;
class TStatusControl;

namespace db {
class TTable;
}

// The base of every summary row: published fields only (32-bit integers,
// doubles, texts), declared by each row class in its card's order. A row is
// named by its set's prefix, a blank and its key.
class TSouhrnnyRadek : public TOwnerEntity {
  SX_CLASS(TSouhrnnyRadek)
};

// One field of a summary table: its name, its type ('A' alphanumeric of Size
// bytes, 'I' long integer, 'N' number) and the row's published property that
// gives its value.
struct TSummaryField {
  const char* Name;
  char Type;
  int Size;
  const char* Source;
};

// Whether the "Indexuju" line is shown.
enum class TIndexLine {
  WithIndex,     // shown when the table has an index
  Always,        // shown although no index is made
  Never,         // not shown
};

// The table of a set as its card gives it: the progress label, the fields in
// order, the primary index (its name and fields joined by ";"; no name: no
// index) and the variations some cards need.
struct TSummaryTableCard {
  std::string Label;
  std::vector<TSummaryField> Fields;
  std::string IndexName;
  std::string IndexFields;
  TIndexLine IndexLine = TIndexLine::WithIndex;
  // The index is added to the created and closed table, without a line.
  bool IndexAfterCreate = false;
  // A label of its own for a line ("Tvořím", "Indexuju", "Otvírám",
  // "Pred close", "Za close"); empty: the card's label.
  std::array<std::string, 5> LineLabels{};
};

// Writes the records of one table: each Record shows its "Vkládám" line,
// posts the pending record, starts a new one and fills the card's fields
// from the row.
class TSummaryRecordWriter {
 public:
  TSummaryRecordWriter(db::TTable& table, const TSummaryTableCard& card, TStatusControl* progress);
  // The line "Vkládám " + the row's name.
  void Record(TElement& row);
  // A record from `row` shown with the given insert line.
  void Record(TElement& row, const std::string& insertLine);
  // Posts the pending record (when one was started).
  void Finish();
  db::TTable& Table() { return table_; }

 private:
  void Fill(TElement& row);
  db::TTable& table_;
  const TSummaryTableCard& card_;
  TStatusControl* progress_;
  bool pending_ = false;
  const TClassInfo* rowClass_ = nullptr;
  std::vector<const TPropInfo*> sources_;
};

class TSouhrnnaMnozina : public TLesniMnozina {
  SX_CLASS(TSouhrnnaMnozina)
 public:
  TSouhrnnaMnozina() = default;

  // The run flag: false after creation; while false nothing is computed or written.
  bool ProvadetVypocet = false;

  // The division the next ComputeDivision walks; not owned (held by its
  // reference number, so a freed division is no division).
  TOddeleni* GetOddeleni() const;
  void SetOddeleni(TOddeleni* division);

  // Adds the figures of Oddeleni to the rows (when the flag is set and a
  // division is given). The sets with a progress line per storey or group
  // take the progress box (may be nil).
  virtual void ComputeDivision(TStatusControl* progressEdit);
  // Creates the table anew and writes the rows (when the flag is set). The
  // caller has named the table and owns it. Engine errors propagate.
  virtual void WriteTable(db::TTable& table, TStatusControl* progressEdit);
  // The normal areas of the age-class set from the rotation set; the other
  // sets have none.
  virtual void ComputeNormalAreas(TSouhrnnaMnozina* obmytObnDobaSet) {}

  // Row lookup by name (prefix, blank and key), without regard to case,
  // through the set's index of its children (TLesniMnozina).
  void SetJmenoAktualnihoPrvku(const std::string& designation) override;
  void SetNovyPrvek(const std::string& designation) override;
  void SetNovyNeboAktualniPrvek(const std::string& designation) override;
  // The row of that key, nullptr when none.
  TElement* FindRow(const std::string& designation);
  // SetNovyNeboAktualniPrvek and the current row.
  template <class R>
  R& Row(const std::string& designation) {
    SetNovyNeboAktualniPrvek(designation);
    return *static_cast<R*>(GetAktualniPrvek());
  }

 protected:
  // The card of the set's table.
  virtual const TSummaryTableCard& TableCard() const;
  // After the table was opened and before the first record (a sort).
  virtual void BeforeRecords() {}
  // One record per row in the set's order; sets that skip rows or write
  // several records per row override it.
  virtual void WriteRecords(TSummaryRecordWriter& out);
  void Progress(const std::string& text, TStatusControl* progressEdit);
  // The line of a storey or stand group: its full designation. The sets of
  // one division share each designation; without a box none is made.
  void Progress(class TEtaz& storey, TStatusControl* progressEdit);
  void Progress(class TPorostniSkupina& group, TStatusControl* progressEdit);

 private:
  int32_t oddeleni_ = 0;
};

// The elements of a plan set, in order, as their class.
template <class E>
std::vector<E*> ElementsOf(TLesniMnozina* set) {
  std::vector<E*> out;
  out.reserve(set->Items().size());
  for (TElement* e : set->Items())
    if (e && e->InheritsFrom(E::StaticClass())) out.push_back(static_cast<E*>(e));
  return out;
}

// Registers the set and row base classes.
void RegisterSummarySetBaseClasses();

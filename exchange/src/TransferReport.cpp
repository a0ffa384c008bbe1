/*
 * Counts, for a registered list of columns, the rows that hold a value in them, and delivers
 * finished reports to a replaceable sink or a message box. Columns have to be added before rows
 * are counted, because a row is checked only against the entries present at that moment. The
 * division walk feeds the rows of the plan tree to the same counting method, and the numbers add
 * up over calls until they are read out as a list. Reporting shares no state with the counter; its
 * sink is one per program.
 */
#include "exchange/TransferReport.h"

#include <memory>
#include <optional>
#include <utility>

#include "forest/PlanHierarchy.h"
#include "framework/StoredValues.h"
#include "rtl/Dialogs.h"
#include "rtl/Object.h"

// The class and property pointers are borrowed and must outlive the counter. A copied counter
// shares them but goes on with its own numbers and its own fresh values.
struct TColumnsLeftCounter::TEntry {
  const TClassInfo* cls;
  const TPropInfo* info;
  std::string level, column, property;
  TWithout without;
  int32_t values = 0;
  // The stored value a new row of the class holds (read on first use).
  std::optional<rtl::PropValue> fresh;
};

// These four are defined here because they need the complete entry type, which the lines above
// supply.
TColumnsLeftCounter::TColumnsLeftCounter() = default;
TColumnsLeftCounter::~TColumnsLeftCounter() = default;
TColumnsLeftCounter::TColumnsLeftCounter(const TColumnsLeftCounter&) = default;
TColumnsLeftCounter& TColumnsLeftCounter::operator=(const TColumnsLeftCounter&) = default;

void TColumnsLeftCounter::Add(const TClassInfo& cls, const std::string& level, const std::string& column,
                              const std::string& property, TWithout without) {
  // Counting may read the property, write it and compare its stored value, so a property that does
  // not allow this is left out silently.
  const TPropInfo* info = cls.FindProp(property);
  if (!info || !info->Readable() || !info->Writable() || info->StoredFlag != rtl::Stored::Always ||
      info->Kind == rtl::tkClass)
    return;
  // The first registration wins for a class and column, even if a later one names another level or
  // property. The same column may still be added for a different class.
  for (const TEntry& e : entries_)
    if (e.cls == &cls && e.column == column) return;
  entries_.push_back({&cls, info, level, column, property, without, 0, std::nullopt});
}

// Blank and zero-like texts count as no value: "", "0,00" and "-0.0" give false, while "0.5" gives
// true because of the 5.
bool HoldsTransferValue(const std::string& text) {
  for (char c : text)
    if (c != '0' && c != '.' && c != ',' && c != ' ' && c != '-' && c != '+') return true;
  return false;
}

namespace {

bool HoldsValue(const rtl::PropValue& value) {
  if (auto* i = std::get_if<int64_t>(&value)) return *i != 0;
  if (auto* d = std::get_if<double>(&value)) return *d != 0;
  if (auto* s = std::get_if<std::string>(&value)) return HoldsTransferValue(*s);
  return false;
}

bool SameValue(const rtl::PropValue& a, const rtl::PropValue& b) {
  // Different kinds are never equal, so an integer 0 differs from a double 0.0; the check also
  // keeps the std::get calls below from throwing.
  if (a.index() != b.index()) return false;
  if (auto* i = std::get_if<int64_t>(&a)) return *i == std::get<int64_t>(b);
  if (auto* d = std::get_if<double>(&a)) return *d == std::get<double>(b);
  return rtl::AsString(a) == rtl::AsString(b);
}

// The stored value of the property on a new object of the class; of the
// kind of `like` (an empty text, a 0) where the class makes none by name.
rtl::PropValue FreshValue(const TClassInfo& cls, const TPropInfo& info, const rtl::PropValue& like) {
  std::unique_ptr<TObject> fresh(cls.Create());
  if (fresh) {
    TStoredValuesScope storedValues;
    return info.Get(*fresh);
  }
  if (std::holds_alternative<int64_t>(like)) return int64_t(0);
  if (std::holds_alternative<double>(like)) return 0.0;
  return std::string();
}

}  // namespace

void TColumnsLeftCounter::Count(TElement* row) {
  if (!row) return;
  const TClassInfo& cls = row->ClassType();
  for (TEntry& e : entries_) {
    // An entry also covers rows of derived classes, so one row can raise several entries.
    if (!cls.InheritsFrom(*e.cls)) continue;
    // In this mode the value is judged as the getter gives it, and the row is not written to.
    if (!CountsChanges) {
      if (HoldsValue(e.info->Get(*row))) ++e.values;
      continue;
    }
    rtl::PropValue stored;
    {
      TStoredValuesScope storedValues;
      stored = e.info->Get(*row);
    }
    // Read once per entry, at the first row that gets here; if the class creates no object, that
    // row's kind of value decides the default.
    if (!e.fresh) e.fresh = FreshValue(*e.cls, *e.info, stored);
    if (SameValue(stored, *e.fresh)) continue;
    if (e.without == TWithout::NewRow) {
      ++e.values;
      continue;
    }
    // The row is tried with the fresh value and then restored. If 5 is stored, the fresh value is
    // 0 and the getter still gives 5 from other data, nothing is counted; if it then gives 0, the
    // row counts. Both compared reads stay outside the stored-values scope, so they see what the
    // getter normally returns.
    const rtl::PropValue held = e.info->Get(*row);
    {
      TStoredValuesScope storedValues;
      e.info->Set(*row, *e.fresh);
    }
    const rtl::PropValue without = e.info->Get(*row);
    {
      TStoredValuesScope storedValues;
      e.info->Set(*row, stored);
    }
    if (!SameValue(held, without)) ++e.values;
  }
}

// The division itself is not counted, only the rows below it. The hook runs after the storey and
// its own rows have been counted, and may be empty.
void TColumnsLeftCounter::CountDivision(TOddeleni* division, const std::function<void(TEtaz*)>& storeyHook) {
  auto withParts = [&](TLesniPlosnyNeporostniPrvek* land) {
    Count(land);
    for (TElement* part : land->GetCastParcelyMN()->Prvky()) Count(part);
  };
  for (TElement* d : division->GetDilecMN()->Prvky()) {
    Count(d);
    for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky()) {
      // The casts in this walk are unchecked and rely on each set holding only elements of its
      // class.
      auto* stand = static_cast<TPorost*>(p);
      Count(stand);
      for (TElement* e : stand->GetBezlesiMN()->Prvky()) withParts(static_cast<TLesniPlosnyNeporostniPrvek*>(e));
      for (TElement* e : stand->GetJinyPozemekMN()->Prvky()) withParts(static_cast<TLesniPlosnyNeporostniPrvek*>(e));
      for (TElement* e : stand->GetOstatniMN()->Prvky()) Count(e);
      for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky()) {
        Count(g);
        for (TElement* part : static_cast<TPorostniSkupina*>(g)->GetCastParcelyMN()->Prvky()) Count(part);
        for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Prvky()) {
          auto* storey = static_cast<TEtaz*>(e);
          Count(storey);
          for (TElement* r : storey->GetDrevinaMN()->Prvky()) Count(r);
          if (storeyHook) storeyHook(storey);
        }
      }
    }
  }
}

// Keeps the order of registration and leaves out columns with no counted row; Added gives those as
// well, with 0.
std::vector<TColumnLeft> TColumnsLeftCounter::Left() const {
  std::vector<TColumnLeft> out;
  for (const TEntry& e : entries_)
    if (e.values > 0) out.push_back({e.level, e.column, e.values, e.property});
  return out;
}

std::vector<TColumnLeft> TColumnsLeftCounter::Added() const {
  std::vector<TColumnLeft> out;
  for (const TEntry& e : entries_) out.push_back({e.level, e.column, e.values, e.property});
  return out;
}

std::string ColumnLeftText(const TColumnLeft& column) {
  return column.Column + " (" + column.Level + "), řádků s hodnotou: " + std::to_string(column.Values);
}

namespace {
TTransferReportSink& Sink() {
  // Built at the first call, so a sink can be set even while other static objects are being
  // initialized.
  static TTransferReportSink sink;
  return sink;
}
}  // namespace

// Returns the former sink so that a caller can put it back; an empty one brings back the message
// box.
TTransferReportSink SetTransferReportSink(TTransferReportSink sink) { return std::exchange(Sink(), std::move(sink)); }

void TellTransferReport(const TTransferReport& report) {
  // A report without lines reaches neither the sink nor the user, even if it has a heading.
  if (report.Lines.empty()) return;
  if (Sink()) {
    Sink()(report);
    return;
  }
  std::string text = report.Heading;
  for (const std::string& line : report.Lines) text += "\n" + line;
  rtl::ShowMessage(text);
}

// The summary set base: run flag, division reference, row lookup (through
// the forest set's index of its children's names), and the table writer.
#include "statistics/SummarySet.h"

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

// ---------------------------------------------------------------- rows

const TClassInfo& TSouhrnnyRadek::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSouhrnnyRadek>("TSouhrnnyRadek", &TOwnerEntity::StaticClass(), "Souhrny");
  return info;
}


// ---------------------------------------------------------------- the set

const TClassInfo& TSouhrnnaMnozina::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TSouhrnnaMnozina>("TSouhrnnaMnozina", &TLesniMnozina::StaticClass(), "Souhrny")
          .field("ProvadetVypocet", &TSouhrnnaMnozina::ProvadetVypocet);
  return info;
}

// Only the division's reference number is kept and it is looked up on each call; an object of
// another class under that number comes back as null.
TOddeleni* TSouhrnnaMnozina::GetOddeleni() const { return dynamic_cast<TOddeleni*>(TObject::FromRefNumber(oddeleni_)); }

void TSouhrnnaMnozina::SetOddeleni(TOddeleni* division) { oddeleni_ = division ? division->RefNumber() : 0; }

void TSouhrnnaMnozina::ComputeDivision(TStatusControl*) {}

void TSouhrnnaMnozina::Progress(const std::string& text, TStatusControl* progressEdit) {
  ShowStatusText(text, progressEdit);
}

namespace {

// The designations of the division the sets walk now, made once for all of
// them; the division's reference number tells when they are stale.
struct TDesignationCache {
  int32_t division = 0;
  std::unordered_map<const void*, std::string> texts;
};

// The static cache exists once per element type, so storeys and groups each have their own, and
// each is emptied on its own first call after the division changed. The returned text stays valid
// until then, since adding entries to an unordered_map does not move the stored ones.
template <class E>
const std::string& CachedDesignation(E& element, TOddeleni* division) {
  static TDesignationCache cache;
  const int32_t ref = division ? division->RefNumber() : 0;
  if (cache.division != ref) {
    cache.texts.clear();
    cache.division = ref;
  }
  auto it = cache.texts.find(&element);
  // The designation is built only on a miss: a storey shown three times under the same division
  // costs one GetCeleOznaceni call.
  if (it == cache.texts.end()) it = cache.texts.emplace(&element, element.GetCeleOznaceni()).first;
  return it->second;
}

}  // namespace

void TSouhrnnaMnozina::Progress(TEtaz& storey, TStatusControl* progressEdit) {
  // Without a box the line goes nowhere; the waiting messages still run.
  if (!progressEdit) return ShowStatusText(std::string(), nullptr);
  ShowStatusText(CachedDesignation(storey, GetOddeleni()), progressEdit);
}

void TSouhrnnaMnozina::Progress(TPorostniSkupina& group, TStatusControl* progressEdit) {
  if (!progressEdit) return ShowStatusText(std::string(), nullptr);
  ShowStatusText(CachedDesignation(group, GetOddeleni()), progressEdit);
}

// ---- the rows by name

TElement* TSouhrnnaMnozina::FindRow(const std::string& designation) { return FindDesignated(designation); }

void TSouhrnnaMnozina::SetJmenoAktualnihoPrvku(const std::string& designation) {
  SetAktualniPrvek(FindRow(designation));
}

void TSouhrnnaMnozina::SetNovyPrvek(const std::string& designation) {
  // A designation that already has a row gets no second one, and null goes to SetAktualniPrvek
  // instead of the row found; SetNovyNeboAktualniPrvek is the call that passes on the found row.
  if (FindRow(designation)) {
    SetAktualniPrvek(nullptr);
    return;
  }
  auto* row = dynamic_cast<TElement*>(ElementClass().Create());
  if (!row) return;
  row->SetName(PredponaName + " " + designation);
  SetNextElement(row);
}

void TSouhrnnaMnozina::SetNovyNeboAktualniPrvek(const std::string& designation) {
  TElement* row = FindRow(designation);
  if (row) SetAktualniPrvek(row);
  else SetNovyPrvek(designation);
}

// ---- the table

const TSummaryTableCard& TSouhrnnaMnozina::TableCard() const {
  static const TSummaryTableCard none;
  return none;
}

void TSouhrnnaMnozina::WriteRecords(TSummaryRecordWriter& out) {
  for (TElement* row : Prvky()) out.Record(*row);
}

void TSouhrnnaMnozina::WriteTable(db::TTable& table, TStatusControl* progressEdit) {
  // With the flag off the table is left as it stands, neither recreated nor emptied.
  if (!ProvadetVypocet) return;
  const TSummaryTableCard& card = TableCard();
  auto line = [&](int which, const char* word) {
    // A step without a line label of its own takes the card's common one; the five steps are
    // create, index, open, before close and after close.
    const std::string& label = card.LineLabels[which].empty() ? card.Label : card.LineLabels[which];
    ShowStatusText(std::string(word) + " " + label + " ", progressEdit);
  };
  const bool indexed = !card.IndexName.empty();

  line(0, "Tvořím");
  table.Close();
  table.Exclusive = true;
  table.FieldDefs.Clear();
  table.IndexDefs.Clear();
  // The columns are added in the order of card.Fields, and Fill later addresses them by that
  // position, so both must walk the same list.
  for (const TSummaryField& f : card.Fields) {
    switch (f.Type) {
      case 'A': table.FieldDefs.Add(f.Name, db::ftString, f.Size); break;
      case 'I': table.FieldDefs.Add(f.Name, db::ftInteger); break;
      default: table.FieldDefs.Add(f.Name, db::ftFloat); break;
    }
  }
  if (indexed && !card.IndexAfterCreate) table.IndexDefs.Add(card.IndexName, card.IndexFields, db::ixPrimary);
  table.CreateTable();
  // With WithIndex and IndexAfterCreate both set, the index below is added without a line; Always
  // shows the line even for a card that has no index.
  if (card.IndexLine == TIndexLine::Always || (indexed && !card.IndexAfterCreate && card.IndexLine == TIndexLine::WithIndex))
    line(1, "Indexuju");
  if (indexed && card.IndexAfterCreate) table.AddIndex(card.IndexName, card.IndexFields, db::ixPrimary);

  line(2, "Otvírám");
  table.Exclusive = false;
  table.Open();
  BeforeRecords();
  TSummaryRecordWriter out(table, card, progressEdit);
  WriteRecords(out);
  line(3, "Pred close");
  // Record posts only its predecessor, so the last record is still open here and must be posted
  // before Close.
  out.Finish();
  table.Close();
  line(4, "Za close");
}

// ---------------------------------------------------------------- records

TSummaryRecordWriter::TSummaryRecordWriter(db::TTable& table, const TSummaryTableCard& card, TStatusControl* progress)
    : table_(table), card_(card), progress_(progress) {}

void TSummaryRecordWriter::Record(TElement& row) { Record(row, "Vkládám " + row.GetName()); }

void TSummaryRecordWriter::Record(TElement& row, const std::string& insertLine) {
  ShowStatusText(insertLine, progress_);
  // Starting a record posts the one before it.
  if (pending_) table_.Post();
  table_.Insert();
  pending_ = true;
  Fill(row);
}

// For an empty set nothing is pending and nothing is posted; clearing the flag keeps a second call
// from posting again.
void TSummaryRecordWriter::Finish() {
  if (pending_) table_.Post();
  pending_ = false;
}

void TSummaryRecordWriter::Fill(TElement& row) {
  // The property lookups are kept for as long as the rows are of one class; a row of another class
  // resolves them anew.
  if (rowClass_ != &row.ClassType()) {
    rowClass_ = &row.ClassType();
    sources_.clear();
    // One entry per field is kept even where no property was found, so sources_[i] stays the
    // source of card_.Fields[i].
    for (const TSummaryField& f : card_.Fields) sources_.push_back(rowClass_->FindProp(f.Source));
  }
  for (size_t i = 0; i < card_.Fields.size(); ++i) {
    const TPropInfo* source = sources_[i];
    // A field without a readable source is left as Insert made it.
    if (!source || !source->Readable()) continue;
    const rtl::PropValue value = source->Get(row);
    db::TField& field = table_.Fields(static_cast<int>(i));
    switch (card_.Fields[i].Type) {
      case 'A': field.SetAsString(rtl::AsString(value)); break;
      case 'I': field.SetAsInteger(rtl::AsOrdinal(value)); break;
      default: field.SetAsFloat(rtl::AsFloat(value)); break;
    }
  }
}

void RegisterSummarySetBaseClasses() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call made from within them returns at once.
  done = true;
  RegisterForestBaseClasses();
  RegisterElementClass(TSouhrnnyRadek::StaticClass());
  RegisterElementClass(TSouhrnnaMnozina::StaticClass());
}

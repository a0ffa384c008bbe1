// The colour-twin rule, the column-to-property moves and the note rows shared
// by the row readers and writers of the 1998 layout.
#include "Ovr98RowSupport.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "codelists/SpeciesGroups.h"
#include "db/Table.h"
#include "framework/Utilities.h"
#include "forest/ForestElement.h"
#include "forest/PropertyDescriptors.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Ovr98RowIO.h"
#include "store/TableRoutines.h"

namespace rowio {

std::vector<std::string> NotePieces(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (text.size() - start > kNotePiece) {
    size_t end = start + kNotePiece;
    while (end > start && text[end - 1] == ' ') --end;
    if (end == start) end = start + kNotePiece;  // a piece of blanks only stays whole
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string JoinNotePieces(const std::vector<std::string>& pieces) {
  std::string text;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    if (i > 0 && pieces[i - 1].size() < kNotePiece && (piece.empty() || piece.front() != ' ')) text += ' ';
    text += piece;
  }
  return text;
}

const TPropInfo& Property(TObject& element, const char* name) {
  const TPropInfo* p = element.ClassType().FindProp(name);
  if (!p) throw Exception(element.ClassName() + " nemá vlastnost " + name);
  return *p;
}

namespace {

// How a property's value moves between it and a column.
enum class TMove { Number, Text, Whole };

TMove MoveOf(const TPropInfo& p) {
  switch (p.Kind) {
    case rtl::tkFloat:
      return TMove::Number;
    case rtl::tkString:
    case rtl::tkLString:
    case rtl::tkWString:
    case rtl::tkChar:
    case rtl::tkWChar:
      return TMove::Text;
    default:
      return TMove::Whole;
  }
}

// `row`: the values of the field's data set's row (RowValues), or nullptr.
void SetFromColumn(TObject& element, db::TField& field, const TPropInfo& p, const char* property, bool round6,
                   const db::Record* row = nullptr) {
  if (!p.Writable()) throw Exception(element.ClassName() + ": vlastnost " + property + " nelze zapsat");
  switch (MoveOf(p)) {
    case TMove::Number: {
      double v = field.AsFloatIn(row);
      p.Set(element, rtl::PropValue(round6 ? RoundTo6Decimals(v) : v));
      break;
    }
    case TMove::Text:
      p.Set(element, rtl::PropValue(field.AsStringIn(row)));
      break;
    case TMove::Whole:
      p.Set(element, rtl::PropValue(int64_t(field.AsIntegerIn(row))));
      break;
  }
}

// Where the columns of one list stand in one data set, and the properties of
// one class they fill: found once, checked again on every use (the same
// column and property names asked for, the same field object at the same
// place under the same name, the same property name at the same place of the
// class). Names asked for by the very texts asked for last are the same names
// (column lists name them by texts that stay as they are).
struct TColumnPlaces {
  // The place of an optional column the data set lacked when its fields were
  // last found: it lacks it still while no data set's fields changed since.
  static constexpr int kLacked = -2;
  struct Place {
    std::string Column, Property;  // as asked for
    const char* ColumnText = nullptr;
    const char* PropertyText = nullptr;
    int Field = -1;                // -1: not found yet; kLacked: an optional column the table lacks
    db::TField* FieldObject = nullptr;
    std::string FieldName;
    int Prop = -1;  // -1: not found yet
    std::string PropName;
    // A colour twin's: the descriptor layout last met, and where lists of it
    // hold the property's descriptor (TVlastnostiMN::PlaceOf).
    const TDescriptorLayout* Layout = nullptr;
    int LayoutPlace = TVlastnostiMN::kAskLookup;
  };
  std::vector<Place> Places;
  // WriteValues': the property table of the class (its first property and
  // their count) every property written was found in.
  const TPropInfo* WrittenProps = nullptr;
  size_t WrittenPropCount = 0;
  // Colour twins': the data sets' structure generation at which every
  // twin's field was found (FieldObject, nullptr for a missing column).
  uint64_t TwinFieldsAt = 0;
  // ReadValues': the structure generation at which the field of every
  // column read was found or checked at its place.
  uint64_t ValueFieldsAt = 0;
  // WriteValues': the same for every column written.
  uint64_t WrittenFieldsAt = 0;
};

// The places of each column list, data set and class asked for: kept by their
// addresses (a freed one taken again by another is caught by the checks on
// use), forgotten all at once when there are many.
TColumnPlaces& PlacesOf(const void* columns, size_t count, const db::TDataSet& table, const TClassInfo* cls) {
  struct Key {
    const void* columns;
    const void* table;
    const void* cls;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      const auto mix = [](const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); };
      return static_cast<size_t>((mix(k.columns) * 0x9E3779B97F4A7C15ULL) ^ (mix(k.table) * 0xC2B2AE3D27D4EB4FULL) ^
                                 (mix(k.cls) * 0x165667B19E3779F9ULL));
    }
  };
  thread_local std::unordered_map<Key, TColumnPlaces, KeyHash> kept;
  // The places last found for a key, by the key's hash: most asks find them
  // here without a search of the map (whose entries stay where they are
  // until it is cleared).
  struct Recent {
    Key key{};
    TColumnPlaces* places = nullptr;
  };
  thread_local std::array<Recent, 64> recent{};
  const Key key{columns, &table, cls};
  Recent& r = recent[(KeyHash()(key) >> 58) & 63];
  if (!r.places || !(r.key == key)) {
    auto found = kept.find(key);
    if (found == kept.end()) {
      if (kept.size() >= 4096) {
        kept.clear();
        recent.fill({});
      }
      found = kept.emplace(key, TColumnPlaces()).first;
    }
    r = {key, &found->second};
  }
  TColumnPlaces& m = *r.places;
  if (m.Places.size() != count) m.Places.assign(count, {});
  return m;
}

// The place asked for by these column and property texts: kept while it
// was asked for by the same names, made anew for other names.
void AskFor(TColumnPlaces::Place& place, const char* column, const char* property) {
  if (place.ColumnText == column && place.PropertyText == property) return;
  if (place.Column != column || place.Property != property) {
    place = TColumnPlaces::Place();
    place.Column = column;
    place.Property = property;
  }
  place.ColumnText = column;
  place.PropertyText = property;
}

// Whether the kept field still stands at its place under the name it had.
inline bool KeptFieldHolds(const TColumnPlaces::Place& place, const db::TDataSet& table, int fieldCount) {
  return place.Field >= 0 && place.Field < fieldCount && &table.Fields(place.Field) == place.FieldObject &&
         place.FieldObject->FieldName == place.FieldName;
}

// Whether the kept property still stands at its place of the class under its name.
inline bool KeptPropHolds(const TColumnPlaces::Place& place, const TClassInfo& cls) {
  return place.Prop >= 0 && static_cast<size_t>(place.Prop) < cls.Props.size() &&
         cls.Props[place.Prop].Name == place.PropName;
}

// The field of the column and the property it maps to, from the kept place
// when it still holds, else found by name and kept; nullptr (no property)
// for an optional column the table lacks. A missing column raises as
// FieldByName does, then a missing property names it.
db::TField* FieldAndProperty(TColumnPlaces::Place& place, const TValueColumn& c, TObject& element,
                             db::TDataSet& table, const TClassInfo& cls, const TPropInfo*& prop) {
  AskFor(place, c.Column, c.Property);
  db::TField* f = nullptr;
  if (KeptFieldHolds(place, table, table.FieldCount())) {
    f = place.FieldObject;
  } else {
    f = table.FindField(c.Column);
    // No field kept: a column missing now is looked for again on each use
    // after the fields changed.
    place.Field = -1;
    if (!f && (c.Flags & kOptional)) {
      place.Field = TColumnPlaces::kLacked;
      place.FieldObject = nullptr;
      return nullptr;
    }
    if (!f) f = &table.FieldByName(c.Column);
    for (int k = 0, n = table.FieldCount(); k < n; ++k)
      if (&table.Fields(k) == f) {
        place.Field = k;
        place.FieldObject = f;
        place.FieldName = f->FieldName;
        break;
      }
  }
  if (!KeptPropHolds(place, cls)) {
    place.Prop = cls.IndexOfProp(c.Property);
    if (place.Prop < 0) Property(element, c.Property);  // names the missing property
    place.PropName = cls.Props[place.Prop].Name;
  }
  prop = &cls.Props[place.Prop];
  return f;
}

// Whether the place kept for the column holds as FieldAndProperty checks it
// (asked for by the same texts, the same field object at the same place
// under the same name, the same property name at the same place of the
// class); the checks made in line, without finding anything again. While
// `fieldsStand` (no data set's fields changed since the field was found),
// a field found stands where it was; while `propsStand` (the class's
// property table is the one the property was found in), so does a property.
inline bool KeptPlaceHolds(const TColumnPlaces::Place& place, const TValueColumn& c, const db::TDataSet& table,
                           int fieldCount, const TClassInfo& cls, bool fieldsStand, bool propsStand) {
  return place.ColumnText == c.Column && place.PropertyText == c.Property &&
         (fieldsStand ? place.Field >= 0 && place.FieldObject : KeptFieldHolds(place, table, fieldCount)) &&
         (propsStand ? place.Prop >= 0 : KeptPropHolds(place, cls));
}

// The column's field and property (FieldAndProperty): those of the place
// kept for it where it holds (KeptPlaceHolds), found again where not;
// nullptr (no property) for an optional column the table lacked when the
// fields that stand were found.
inline db::TField* PlacedFieldAndProperty(TColumnPlaces::Place& place, const TValueColumn& c, TObject& element,
                                          db::TDataSet& table, int fieldCount, bool fieldsStand,
                                          const TClassInfo& cls, const TPropInfo*& prop, bool propsStand = false) {
  if (fieldsStand && place.Field == TColumnPlaces::kLacked && (c.Flags & kOptional) && place.ColumnText == c.Column &&
      place.PropertyText == c.Property)
    return nullptr;
  if (!KeptPlaceHolds(place, c, table, fieldCount, cls, fieldsStand, propsStand))
    return FieldAndProperty(place, c, element, table, cls, prop);
  prop = &cls.Props[place.Prop];
  return place.FieldObject;
}

// The whole numbers put into the columns of one row of a data set, set
// through one TIntegerSets while no value was set otherwise between them: a
// value set another way (which a handler may hear and change the data set
// in answer to) has the next whole number check the row afresh.
class TRowWholeNumbers {
 public:
  explicit TRowWholeNumbers(db::TDataSet& table) : table_(table) {}
  TRowWholeNumbers(const TRowWholeNumbers&) = delete;
  TRowWholeNumbers& operator=(const TRowWholeNumbers&) = delete;
  // As field.SetAsInteger(v), for a field of the data set.
  void Set(db::TField& field, int64_t v) {
    if (!sets_) sets_.emplace(table_);
    sets_->Set(field, v);
  }
  // A value was set into the row another way.
  void SetOtherwise() { sets_.reset(); }

 private:
  db::TDataSet& table_;
  std::optional<db::TDataSet::TIntegerSets> sets_;
};

// The property's value into the column (a text by TextToColumn); a whole
// number through `numbers` where given (the field is of its data set).
void ValueToColumn(TObject& element, const TPropInfo& p, db::TField& field, TRowWholeNumbers* numbers = nullptr) {
  rtl::PropValue v = p.Get(element);
  try {
    switch (MoveOf(p)) {
      case TMove::Number:
        if (numbers) numbers->SetOtherwise();
        field.SetAsFloat(rtl::AsFloat(v));
        break;
      case TMove::Text: {
        // The text the value holds, not a copy of it.
        static const std::string kNoText;
        const std::string* text = std::get_if<std::string>(&v);
        if (numbers) numbers->SetOtherwise();
        TextToColumn(field, text ? *text : kNoText);
        break;
      }
      case TMove::Whole:
        if (numbers) numbers->Set(field, rtl::AsOrdinal(v));
        else field.SetAsInteger(rtl::AsOrdinal(v));
        break;
    }
  } catch (const std::exception&) {
    const TMove move = MoveOf(p);
    const std::string text = move == TMove::Whole    ? std::to_string(rtl::AsOrdinal(v))
                             : move == TMove::Number ? rtl::FloatToStrGeneral(rtl::AsFloat(v))
                                                     : rtl::AsString(v);
    throw EColumnNotStored(field.FieldName, text);
  }
}

// The field of the column where it stood before, while the field there bears
// the column's name as FindField compares names; else found by name and its
// place kept (nullptr: no such column).
inline db::TField* FieldAtPlace(int& kept, db::TDataSet& table, std::string_view column) {
  if (kept >= 0 && kept < table.FieldCount()) {
    db::TField& at = table.Fields(kept);
    const std::string& name = at.FieldName;
    if (name.size() == column.size() &&
        (std::memcmp(name.data(), column.data(), name.size()) == 0 || rtl::AnsiSameText(name, column)))
      return &at;
  }
  db::TField* f = table.FindField(column);
  kept = f ? f->Index() : -1;
  return f;
}

}  // namespace

void ColumnToProperty(TObject& element, db::TField& field, const char* property, bool round6) {
  SetFromColumn(element, field, Property(element, property), property, round6);
}

static bool IsNumberField(const db::TField& field) {
  switch (field.DataType) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftAutoInc:
      return true;
    default:
      return false;
  }
}

// Whether a number column takes the text as the engine reads it: a whole
// number within the column's range for an integer column, any number else.
static bool NumberColumnTakes(const db::TField& field, const std::string& text) {
  const std::string t = rtl::Trim(text);
  switch (field.DataType) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftAutoInc: {
      int64_t i = 0;
      if (!rtl::TryStrToInt64(t, i)) return false;
      if (field.DataType == db::ftSmallint) return i >= INT16_MIN && i <= INT16_MAX;
      return i >= INT32_MIN && i <= INT32_MAX;
    }
    default: {
      double number = 0;
      return rtl::TryStrToFloat(t, number);
    }
  }
}

void TextToColumn(db::TField& field, const std::string& text) {
  // A code kept as text goes into a number column (the species quality of
  // the 1997 tables, the felling reason) only when the column can hold it;
  // anything else leaves the column empty instead of stopping the save.
  if (IsNumberField(field) && !NumberColumnTakes(field, text)) {
    field.Clear();
    return;
  }
  field.SetAsString(text);
}

void PropertyToColumn(TObject& element, const char* property, db::TField& field) {
  ValueToColumn(element, Property(element, property), field);
}

void SetNewProposalValues(db::TDataSet& view, db::TDataSet& storeys, db::TDataSet& species, db::TTable& ids,
                          const char* kind, const char* urgency, bool finalCut) {
  view.FieldByName("VAZBA").SetValue(storeys.FieldByName("ID").Value());
  view.FieldByName("N_ZKRATKA_DREVINY").SetAsString(species.FieldByName("DR_ZKR").AsString());
  view.FieldByName("N_Druh_Vykonu").SetAsString(kind);
  view.FieldByName("N_NALEHAVOST").SetAsString(urgency);
  view.FieldByName("N_OBJEM").SetAsString("0");
  view.FieldByName("N_PLOCHA").SetAsString("0");
  view.FieldByName("POCET_ZASAHU").SetAsString("1");
  view.FieldByName("DUVOD").SetAsString("0");
  if (finalCut) view.FieldByName("ZpZadTV").SetAsString("1");
  AssignNextID(ids, view, "NAVRH");
}

db::TField* FindKeptField(TFieldPlace& place, db::TDataSet& table, std::string_view column) {
  const uint64_t structure = db::TDataSet::StructureGeneration();
  if (place.FoundAt == structure && place.Table == &table && place.Column == column.data() &&
      place.ColumnSize == column.size())
    return place.Found;
  place.FoundAt = 0;
  db::TField* f = FieldAtPlace(place.Field, table, column);
  place.Table = &table;
  place.Column = column.data();
  place.ColumnSize = column.size();
  place.Found = f;
  place.FoundAt = structure;
  return f;
}

db::TField& KeptField(TFieldPlace& place, db::TDataSet& table, std::string_view column) {
  if (db::TField* f = FindKeptField(place, table, column)) return *f;
  return table.FieldByName(column);  // raises for the missing column
}

db::TField& KeptField(TFieldPlaces& places, db::TDataSet& table, std::string_view column) {
  const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&table));
  const size_t slot = static_cast<size_t>((address * 0x9E3779B97F4A7C15ULL) >> 58);  // 0 .. 63
  static_assert(TFieldPlaces::kSlots == 64);
  if (places.Tables[slot] != &table) {
    places.Tables[slot] = &table;
    places.Places[slot] = TFieldPlace();
  }
  return KeptField(places.Places[slot], table, column);
}

void ReadValues(TObject& element, db::TDataSet& table, const std::vector<TValueColumn>& columns) {
  const TClassInfo& cls = element.ClassType();
  TColumnPlaces& places = PlacesOf(&columns, columns.size(), table, &cls);
  // The row's values are looked up once: setting a property moves no table.
  const db::Record* row = table.RowValues();
  const int fieldCount = table.FieldCount();
  // While no data set's fields changed since every field was found, a field
  // kept for the same texts stands where it was found.
  const uint64_t structure = db::TDataSet::StructureGeneration();
  const bool fieldsStand = places.ValueFieldsAt == structure;
  places.ValueFieldsAt = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    const TValueColumn& c = columns[i];
    if (c.Flags & kWriteOnly) continue;
    TColumnPlaces::Place& place = places.Places[i];
    const TPropInfo* p = nullptr;
    db::TField* f = PlacedFieldAndProperty(place, c, element, table, fieldCount, fieldsStand, cls, p);
    if (f) SetFromColumn(element, *f, *p, c.Property, (c.Flags & kRound6) != 0, row);
  }
  places.ValueFieldsAt = structure;
}

void WriteValues(TObject& element, db::TDataSet& table, const std::vector<TValueColumn>& columns) {
  const TClassInfo& cls = element.ClassType();
  TColumnPlaces& places = PlacesOf(&columns, columns.size(), table, &cls);
  // While no data set's fields changed since every field was found, a field
  // kept for the same texts stands where it was found. A value put into a
  // column changes no data set's fields; should one all the same, the
  // columns after it are found again.
  const uint64_t structure = db::TDataSet::StructureGeneration();
  const bool found = places.WrittenFieldsAt == structure;
  // A class's property table stays as it was built while the program runs:
  // a property found in it stands at its place under its name as long as
  // the table is the one every property written was found in.
  const bool propsStand = places.WrittenProps == cls.Props.data() && places.WrittenPropCount == cls.Props.size();
  places.WrittenFieldsAt = 0;
  TRowWholeNumbers numbers(table);
  for (size_t i = 0; i < columns.size(); ++i) {
    const TValueColumn& c = columns[i];
    if (c.Flags & kReadOnly) continue;
    TColumnPlaces::Place& place = places.Places[i];
    const bool fieldsStand = found && db::TDataSet::StructureGeneration() == structure;
    const TPropInfo* p = nullptr;
    db::TField* f = PlacedFieldAndProperty(place, c, element, table, fieldsStand ? 0 : table.FieldCount(),
                                           fieldsStand, cls, p, propsStand);
    if (f) ValueToColumn(element, *p, *f, &numbers);
  }
  places.WrittenProps = cls.Props.data();
  places.WrittenPropCount = cls.Props.size();
  if (db::TDataSet::StructureGeneration() == structure) places.WrittenFieldsAt = structure;
}

void RefuseUnknownAfforestation(db::TDataSet& dataSet, db::TDataSet& division, db::TDataSet& compartment,
                                db::TDataSet& stand, db::TDataSet& storey) {
  int kind = dataSet.FieldByName("N_Druh_Vykonu").AsInteger();
  bool keep = true;
  if (kind >= 1 && kind <= 5) {
    std::string abbr = dataSet.FieldByName("N_Zkratka_dreviny").AsString();
    if (!abbr.empty() && GetSpeciesGroup(abbr) == kSpeciesGroupUnknown) {
      rtl::ShowMessage("Chybně zales.dřevina " + division.FieldByName("ODD").AsString() +
                       compartment.FieldByName("DIL").AsString() + stand.FieldByName("POR").AsString() + " " +
                       storey.FieldByName("ETAZ").AsString() + " \"" + abbr + "\"");
      keep = false;
    }
  } else {
    keep = false;
  }
  if (!keep) {
    dataSet.Cancel();
    if (!dataSet.IsEmpty()) dataSet.Edit();
  }
}

}  // namespace rowio

// ---- Colour twins

void ReadColourTwin(TObecnyLesniPrvek& Element, db::TDataSet& Table, const TColourTwin& Twin) {
  db::TField* f = Table.FindField(Twin.Column);
  if (!f) {
    if (Twin.Optional) return;
    f = &Table.FieldByName(Twin.Column);
  }
  ReadColour(Element, Twin.Property, BarvaCisToColor(f->AsInteger()));
}

void ReadColour(TObecnyLesniPrvek& Element, const std::string& Property, TColor Colour) {
  if (Colour == kColourDefault && !Element.HoldsColours()) {
    Element.VlastnostiWhenAskedFor();
    return;
  }
  Element.EnsureColours();
  Element.SetUklBarva(Property, Colour);
}

void WriteColourTwin(TObecnyLesniPrvek& Element, db::TDataSet& Table, const TColourTwin& Twin) {
  db::TField* f = Table.FindField(Twin.Column);
  if (!f) {
    if (Twin.Optional) return;
    f = &Table.FieldByName(Twin.Column);
  }
  f->SetAsInteger(ColorToBarvaCis(Element.GetUklBarva(Twin.Property)));
}

namespace {

// The descriptor lookups of one row's twins in one element's colours: the
// descriptor the last one found is made current once, when the row is done
// (also when a twin raises), as one Descriptor call per twin would leave it.
class TTwinLookups {
 public:
  explicit TTwinLookups(TObecnyLesniPrvek* element = nullptr) { SetElement(element); }
  ~TTwinLookups() {
    if (!looked_) return;
    if (layout_ && (lastPlace_ >= 0 || !last_)) element_->MakeColourCurrentAt(*layout_, lastPlace_);
    else if (TVlastnostiMN* list = element_->GetVlastnosti()) list->MakeCurrent(last_);
  }
  TTwinLookups(const TTwinLookups&) = delete;
  TTwinLookups& operator=(const TTwinLookups&) = delete;
  // The element's colours: those it holds, or its list's (none: nullptr).
  void SetElement(TObecnyLesniPrvek* element) {
    element_ = element && element->HoldsColours() ? element : nullptr;
    layout_ = element_ ? element_->ColourLayout() : nullptr;
    // A list made is where the element reads every colour from, as long as
    // nothing but reads follows (reading colours neither adds nor removes it).
    readList_ = element_ && element_->VlastnostiMade() ? element_->GetVlastnosti() : nullptr;
  }
  bool HasColours() const { return element_ != nullptr; }
  // The colour of the descriptor of the twin's property, read or set (false:
  // there is none), found by the place the property takes in lists of the
  // colours' layout (worked out once per layout met, kept with the twin's
  // place), else by its name. Setting colours changes no list's layout.
  bool Read(const std::string& property, rowio::TColumnPlaces::Place& place, TColor& colour) {
    return Reach(
        property, place,
        [&](int at) {
          return readList_ ? readList_->ReadColourAt(*layout_, at, colour)
                           : element_->ReadColourAt(*layout_, at, colour);
        },
        [&](TVlastnosti& d) { colour = d.UklBarva; });
  }
  bool Set(const std::string& property, rowio::TColumnPlaces::Place& place, TColor colour) {
    return Reach(
        property, place, [&](int at) { return element_->SetColourAt(*layout_, at, colour); },
        [&](TVlastnosti& d) { d.UklBarva = colour; });
  }

 private:
  // `atPlace(place)` for the descriptor at its place in the layout (false:
  // the place is no longer the layout's own), else `atDescriptor` for the
  // one found by name; false when there is none.
  template <class AtPlace, class AtDescriptor>
  bool Reach(const std::string& property, rowio::TColumnPlaces::Place& place, AtPlace&& atPlace,
             AtDescriptor&& atDescriptor) {
    const int at = LayoutPlace(property, place);
    if (at >= 0 && atPlace(at)) return FoundAt(at);
    if (at == TVlastnostiMN::kNoDescriptor) return FoundNone();
    TVlastnosti* d = ByName(property);
    if (d) atDescriptor(*d);
    return d != nullptr;
  }
  int LayoutPlace(const std::string& property, rowio::TColumnPlaces::Place& place) {
    if (!layout_) return TVlastnostiMN::kAskLookup;
    if (place.Layout != layout_) {
      place.LayoutPlace = TVlastnostiMN::PlaceOf(*layout_, property);
      place.Layout = layout_;
    }
    return place.LayoutPlace;
  }
  bool FoundAt(int at) {
    lastPlace_ = at;
    looked_ = true;
    return true;
  }
  bool FoundNone() {
    last_ = nullptr;
    lastPlace_ = -1;
    looked_ = true;
    return false;
  }
  // By name, in the element's list (made now when only held).
  TVlastnosti* ByName(const std::string& property) {
    TVlastnostiMN* list = element_->GetVlastnosti();
    last_ = list ? list->Lookup(property) : nullptr;
    lastPlace_ = -1;
    looked_ = list != nullptr;
    return TVlastnostiMN::AsDescriptor(last_);
  }

  TObecnyLesniPrvek* element_ = nullptr;
  const TDescriptorLayout* layout_ = nullptr;
  TVlastnostiMN* readList_ = nullptr;  // the list made when the element was set (Read only)
  TElement* last_ = nullptr;
  int lastPlace_ = -1;  // the last one found by its place, while >= 0
  bool looked_ = false;
};

// `visit(field, place)` for each twin's column, taken where it stood
// before (the names measured once for the texts that give them); a missing
// optional column is skipped, a missing other one raises as FieldByName does.
// The fields found stand while no data set's fields changed since.
template <class Visit>
void ForEachTwinColumn(db::TDataSet& Table, const std::vector<TColourTwin>& Twins, Visit&& visit) {
  rowio::TColumnPlaces& places = rowio::PlacesOf(&Twins, Twins.size(), Table, nullptr);
  const uint64_t structure = db::TDataSet::StructureGeneration();
  const bool found = places.TwinFieldsAt == structure;
  for (size_t i = 0; i < Twins.size(); ++i) {
    const TColourTwin& t = Twins[i];
    rowio::TColumnPlaces::Place& place = places.Places[i];
    db::TField* f = nullptr;
    if (found && place.ColumnText == t.Column && place.PropertyText == t.Property) {
      f = place.FieldObject;
    } else {
      if (place.ColumnText != t.Column || place.PropertyText != t.Property) rowio::AskFor(place, t.Column, t.Property);
      f = place.FieldObject = rowio::FieldAtPlace(place.Field, Table, place.Column);
    }
    if (!f) {
      if (t.Optional) continue;
      f = &Table.FieldByName(t.Column);
    }
    visit(*f, place);
  }
  places.TwinFieldsAt = structure;
}

}  // namespace

void ReadColourTwins(TObecnyLesniPrvek& Element, db::TDataSet& Table, const std::vector<TColourTwin>& Twins) {
  // ReadColourTwin for each, the descriptor list found once (setting colours
  // neither adds nor removes it); an element without one gets it at the first
  // colour that is not the default, else when it is first asked for.
  const db::Record* row = Table.RowValues();
  bool ensured = false;
  TTwinLookups lookups;
  ForEachTwinColumn(Table, Twins, [&](db::TField& f, rowio::TColumnPlaces::Place& place) {
    const TColor colour = BarvaCisToColor(f.AsIntegerIn(row));
    if (!ensured) {
      if (colour == kColourDefault && !Element.HoldsColours()) {
        Element.VlastnostiWhenAskedFor();
        return;
      }
      Element.EnsureColours();
      lookups.SetElement(&Element);
      ensured = true;
    }
    if (!lookups.HasColours()) return;
    lookups.Set(place.Property, place, colour);
  });
}

void WriteColourTwins(TObecnyLesniPrvek& Element, db::TDataSet& Table, const std::vector<TColourTwin>& Twins) {
  // WriteColourTwin for each, the element's colours found once (reading
  // colours neither adds nor removes a list). An element whose list is due
  // and holds no colours yet is read as its list would read.
  // The row's columns are set with the checks that hold for the whole row
  // made once.
  if (Element.HasVlastnosti()) Element.EnsureColours();
  TTwinLookups lookups(&Element);
  db::TDataSet::TIntegerSets sets(Table);
  // An element without colours gives every twin the number of no colour.
  const int32_t none = ColorToBarvaCis(kColourNoDescriptor);
  ForEachTwinColumn(Table, Twins, [&](db::TField& f, rowio::TColumnPlaces::Place& place) {
    TColor colour = kColourNoDescriptor;
    if (!lookups.HasColours() || !lookups.Read(place.Property, place, colour)) return sets.Set(f, none);
    sets.Set(f, ColorToBarvaCis(colour));
  });
}

void PostFlushEdit(db::TDataSet& Table) {
  Table.Post();
  rowio::FlushIfTable(Table);
  Table.Edit();
}

void ReadRowKeys(TObecnyLesniPrvek& Element, db::TDataSet& Table) {
  // Named as the tables spell them: a name of the same letters is found
  // without comparing it letter by letter regardless of case.
  thread_local rowio::TFieldPlaces id, link;
  Element.RId = rowio::KeptField(id, Table, "ID").AsInteger();
  Element.Vazba = rowio::KeptField(link, Table, "VAZBA").AsInteger();
}

void WriteNoteRows(db::TDataSet& Notes, const std::string& Text, int ColourNumber, bool BezBarev,
                   const std::function<void()>& Append) {
  if (!Notes.Active()) Notes.Open();
  if (Notes.State() == db::dsEdit || Notes.State() == db::dsInsert) Notes.Post();
  const std::vector<std::string> texts = rowio::NotePieces(Text);
  const size_t pieces = texts.size();
  // The columns of each note table, found where they stood before.
  thread_local rowio::TFieldPlaces note, id, colour;
  Notes.First();
  for (size_t i = 0; i < pieces; ++i) {
    if (Notes.Eof())
      Append();
    else
      Notes.Edit();
    rowio::KeptField(note, Notes, "POZNAMKA").SetAsString(texts[i]);
    rowio::KeptField(id, Notes, "ID").SetAsInteger(int64_t(i));
    if (!BezBarev) rowio::KeptField(colour, Notes, "Poznamka_br").SetAsInteger(ColourNumber);
    Notes.Post();
    rowio::FlushIfTable(Notes);
    Notes.Next();
  }
  // Rows left over from a longer text.
  for (Notes.First(); !Notes.Eof();) {
    if (rowio::KeptField(id, Notes, "ID").AsInteger() >= int32_t(pieces))
      Notes.Delete();
    else
      Notes.Next();
  }
  rowio::FlushIfTable(Notes);
  Notes.First();
  if (!Notes.IsEmpty()) Notes.Edit();
}

// The colour-twin rule, the column-to-property moves and the note rows shared
// by the row readers and writers of the 1998 layout.
#include "Ovr98RowSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

namespace rowio {

namespace {

// Remembered places of columns and properties: small tables indexed by the
// owner's (data set's, class's) and the name's addresses; a clash only costs
// a search.
struct TPlace {
  const void* Owner = nullptr;
  const char* Name = nullptr;
  int Index = -1;
};
constexpr size_t kPlaces = 4096;
static_assert(kPlaces == size_t(1) << 12, "the place is the hash's top 12 bits");
thread_local TPlace columnPlaces[kPlaces];
thread_local TPlace propertyPlaces[kPlaces];

TPlace& PlaceOf(TPlace* places, const void* owner, const char* name) {
  const auto t = reinterpret_cast<uintptr_t>(owner), n = reinterpret_cast<uintptr_t>(name);
  const uintptr_t h = (t >> 4) * 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
  return places[h >> 52];
}

// The field's name is the one asked for, as the data set compares names
// (letters of either case).
bool BearsName(const std::string& held, std::string_view name) {
  if (held.size() != name.size()) return false;
  if (std::memcmp(held.data(), name.data(), name.size()) == 0) return true;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto x = static_cast<unsigned char>(held[i]), y = static_cast<unsigned char>(name[i]);
    if (x == y) continue;
    if (x >= 0x80 || y >= 0x80) return rtl::AnsiSameText(held, name);
    const unsigned char lx = x | 0x20;
    if (lx != (y | 0x20) || lx < 'a' || lx > 'z') return false;
  }
  return true;
}

}  // namespace

db::TField* FindColumn(const db::TDataSet& table, std::string_view name) {
  TPlace& place = PlaceOf(columnPlaces, &table, name.data());
  if (place.Owner == &table && place.Name == name.data() && place.Index < table.FieldCount()) {
    db::TField& f = table.Fields(place.Index);
    if (BearsName(f.FieldName, name)) return &f;
  }
  db::TField* f = table.FindField(name);
  if (f) place = {&table, name.data(), f->Index()};
  return f;
}

db::TField& Field(const db::TDataSet& table, std::string_view name) {
  if (db::TField* f = FindColumn(table, name)) return *f;
  return table.FieldByName(name);  // the data set's own error
}

const TPropInfo& Property(TObject& element, const char* name) {
  // A remembered place is taken while the property there bears the name
  // byte for byte.
  const TClassInfo& cls = element.ClassType();
  TPlace& place = PlaceOf(propertyPlaces, &cls, name);
  if (place.Owner == &cls && place.Name == name && size_t(place.Index) < cls.Props.size()) {
    const std::string& held = cls.Props[size_t(place.Index)].Name;
    if (held.size() == std::strlen(name) && std::memcmp(held.data(), name, held.size()) == 0)
      return cls.Props[size_t(place.Index)];
  }
  const TPropInfo* p = cls.FindProp(name);
  if (!p) throw Exception(element.ClassName() + " nemá vlastnost " + name);
  place = {&cls, name, int(p - cls.Props.data())};
  return *p;
}

void ColumnToProperty(TObject& element, db::TField& field, const char* property, bool round6) {
  const TPropInfo& p = Property(element, property);
  if (!p.Writable()) throw Exception(element.ClassName() + ": vlastnost " + property + " nelze zapsat");
  switch (p.Kind) {
    case rtl::tkFloat: {
      double v = field.AsFloat();
      p.Set(element, rtl::PropValue(round6 ? RoundTo6Decimals(v) : v));
      break;
    }
    case rtl::tkString:
    case rtl::tkLString:
    case rtl::tkWString:
    case rtl::tkChar:
    case rtl::tkWChar:
      p.Set(element, rtl::PropValue(field.AsString()));
      break;
    default:
      p.Set(element, rtl::PropValue(int64_t(field.AsInteger())));
      break;
  }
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
  const TPropInfo& p = Property(element, property);
  rtl::PropValue v = p.Get(element);
  switch (p.Kind) {
    case rtl::tkFloat:
      field.SetAsFloat(rtl::AsFloat(v));
      break;
    case rtl::tkString:
    case rtl::tkLString:
    case rtl::tkWString:
    case rtl::tkChar:
    case rtl::tkWChar:
      TextToColumn(field, rtl::AsString(v));
      break;
    default:
      field.SetAsInteger(rtl::AsOrdinal(v));
      break;
  }
}

void ReadValues(TObject& element, db::TDataSet& table, const std::vector<TValueColumn>& columns) {
  for (const TValueColumn& c : columns) {
    if (c.Flags & kWriteOnly) continue;
    db::TField* f = FindColumn(table, c.Column);
    if (!f && (c.Flags & kOptional)) continue;
    ColumnToProperty(element, f ? *f : Field(table, c.Column), c.Property, (c.Flags & kRound6) != 0);
  }
}

void WriteValues(TObject& element, db::TDataSet& table, const std::vector<TValueColumn>& columns) {
  for (const TValueColumn& c : columns) {
    if (c.Flags & kReadOnly) continue;
    db::TField* f = FindColumn(table, c.Column);
    if (!f && (c.Flags & kOptional)) continue;
    PropertyToColumn(element, c.Property, f ? *f : Field(table, c.Column));
  }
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
  db::TField* f = rowio::FindColumn(Table, Twin.Column);
  if (!f) {
    if (Twin.Optional) return;
    f = &rowio::Field(Table, Twin.Column);
  }
  Element.EnsureVlastnosti();
  Element.SetUklBarva(Twin.Property, BarvaCisToColor(f->AsInteger()));
}

void WriteColourTwin(TObecnyLesniPrvek& Element, db::TDataSet& Table, const TColourTwin& Twin) {
  db::TField* f = rowio::FindColumn(Table, Twin.Column);
  if (!f) {
    if (Twin.Optional) return;
    f = &rowio::Field(Table, Twin.Column);
  }
  f->SetAsInteger(ColorToBarvaCis(Element.GetUklBarva(Twin.Property)));
}

void ReadColourTwins(TObecnyLesniPrvek& Element, db::TDataSet& Table, const std::vector<TColourTwin>& Twins) {
  for (const TColourTwin& t : Twins) ReadColourTwin(Element, Table, t);
}

void WriteColourTwins(TObecnyLesniPrvek& Element, db::TDataSet& Table, const std::vector<TColourTwin>& Twins) {
  for (const TColourTwin& t : Twins) WriteColourTwin(Element, Table, t);
}

void PostFlushEdit(db::TDataSet& Table) {
  Table.Post();
  if (auto* t = dynamic_cast<db::TTable*>(&Table)) t->FlushBuffers();
  Table.Edit();
}

void ReadRowKeys(TObecnyLesniPrvek& Element, db::TDataSet& Table) {
  Element.RId = rowio::Field(Table, "Id").AsInteger();
  Element.Vazba = rowio::Field(Table, "Vazba").AsInteger();
}

void WriteNoteRows(db::TDataSet& Notes, const std::string& Text, int ColourNumber, bool BezBarev,
                   const std::function<void()>& Append) {
  constexpr size_t kPiece = 255;
  if (!Notes.Active()) Notes.Open();
  if (Notes.State() == db::dsEdit || Notes.State() == db::dsInsert) Notes.Post();
  size_t pieces = Text.empty() ? 1 : (Text.size() + kPiece - 1) / kPiece;
  Notes.First();
  for (size_t i = 0; i < pieces; ++i) {
    if (Notes.Eof())
      Append();
    else
      Notes.Edit();
    rowio::Field(Notes, "POZNAMKA").SetAsString(Text.substr(std::min(i * kPiece, Text.size()), kPiece));
    rowio::Field(Notes, "ID").SetAsInteger(int64_t(i));
    if (!BezBarev) rowio::Field(Notes, "Poznamka_br").SetAsInteger(ColourNumber);
    Notes.Post();
    if (auto* t = dynamic_cast<db::TTable*>(&Notes)) t->FlushBuffers();
    Notes.Next();
  }
  // Rows left over from a longer text.
  for (Notes.First(); !Notes.Eof();) {
    if (rowio::Field(Notes, "ID").AsInteger() >= int32_t(pieces))
      Notes.Delete();
    else
      Notes.Next();
  }
  if (auto* t = dynamic_cast<db::TTable*>(&Notes)) t->FlushBuffers();
  Notes.First();
  if (!Notes.IsEmpty()) Notes.Edit();
}

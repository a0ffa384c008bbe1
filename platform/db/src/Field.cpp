// Fields: conversion between the column types and the field's text, number
// and date forms.
#include <cmath>
#include <cstdio>

#include "FieldValues.h"
#include "db/DataSet.h"
#include "rtl/CodePage.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"

namespace db {

// Carries field values between what a table column stores, what callers get and set through
// TField, and text. The getters and setters work on the value held by the attached data set:
// without one, reads give a default-constructed value and writes throw. ToColumnInto converts
// towards a column and Render towards text, and both decide by the declared type before the kind
// of value they are given. MatchesForLocate uses the same conversion, so that a searched value is
// compared in the column's own type. The type mappings and the definition lists describe the
// columns and indexes themselves.
const TClassInfo& TField::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TField>("TField", &TObject::StaticClass(), "Db")
      .field("FieldName", &TField::FieldName)
      .field("Size", &TField::Size)
      .field("ReadOnly", &TField::ReadOnly)
      .field("DisplayLabel", &TField::DisplayLabel)
      .field("DisplayWidth", &TField::DisplayWidth);
  return info;
}

// Not a full inverse of FieldDefOf, which folds several field types into one column type: ftWord
// becomes Long and comes back as ftInteger, ftVarBytes comes back as ftBytes, ftTypedBinary as
// ftBlob and ftDBaseOle as ftParadoxOle.
TFieldType FieldTypeOf(const FieldDef& def) {
  switch (def.type) {
    case FieldType::Alpha: return ftString;
    case FieldType::Date: return ftDate;
    case FieldType::Short: return ftSmallint;
    case FieldType::Long: return ftInteger;
    case FieldType::Currency: return ftCurrency;
    case FieldType::Number: return ftFloat;
    case FieldType::Logical: return ftBoolean;
    case FieldType::Memo: return ftMemo;
    case FieldType::Blob: return ftBlob;
    case FieldType::FmtMemo: return ftFmtMemo;
    case FieldType::Ole: return ftParadoxOle;
    case FieldType::Graphic: return ftGraphic;
    case FieldType::Time: return ftTime;
    case FieldType::Timestamp: return ftDateTime;
    case FieldType::AutoInc: return ftAutoInc;
    case FieldType::BCD: return ftBCD;
    case FieldType::Bytes: return ftBytes;
  }
  return ftUnknown;
}

FieldDef FieldDefOf(const std::string& name, TFieldType type, int size) {
  FieldDef d;
  d.name = name;
  switch (type) {
    // A text column needs a length, so a size of zero or less becomes 20.
    case ftString: d.type = FieldType::Alpha; d.size = size > 0 ? size : 20; break;
    case ftSmallint: d.type = FieldType::Short; break;
    case ftInteger: case ftWord: d.type = FieldType::Long; break;
    case ftBoolean: d.type = FieldType::Logical; break;
    case ftFloat: d.type = FieldType::Number; break;
    case ftCurrency: d.type = FieldType::Currency; break;
    // For BCD the `size` argument is the number of decimals; the column's own size is fixed. A
    // size of 4 gives d.size 17 and d.decimals 4.
    case ftBCD: d.type = FieldType::BCD; d.size = 17; d.decimals = size; break;
    case ftDate: d.type = FieldType::Date; break;
    case ftTime: d.type = FieldType::Time; break;
    case ftDateTime: d.type = FieldType::Timestamp; break;
    case ftBytes: case ftVarBytes: d.type = FieldType::Bytes; d.size = size > 0 ? size : 1; break;
    case ftAutoInc: d.type = FieldType::AutoInc; break;
    // Blob, graphic and OLE columns take the size as given, zero included, while bytes and memos
    // are raised to at least 1.
    case ftBlob: case ftTypedBinary: d.type = FieldType::Blob; d.size = size; break;
    case ftMemo: d.type = FieldType::Memo; d.size = size > 0 ? size : 1; break;
    case ftGraphic: d.type = FieldType::Graphic; d.size = size; break;
    case ftFmtMemo: d.type = FieldType::FmtMemo; d.size = size > 0 ? size : 1; break;
    case ftParadoxOle: case ftDBaseOle: d.type = FieldType::Ole; d.size = size; break;
    case ftUnknown: throw EDatabaseError("Field '" + name + "' is of an unknown type", DbError::InvalidOperation);
  }
  return d;
}

namespace detail {

namespace {

// The separators are tried in turn, the default one first, then '.' and then ','. The first
// reading that succeeds wins, so the order matters for a text that more than one of them accepts.
bool ReadFloat(const std::string& text, double& v) {
  return rtl::TryStrToFloat(text, v) || rtl::TryStrToFloat(text, v, '.') || rtl::TryStrToFloat(text, v, ',');
}

// d.m.yyyy [h:nn[:ss]] or yyyy-mm-dd [hh:nn[:ss]].
bool ReadDateTime(const std::string& text, double& v) {
  std::string t = rtl::Trim(text);
  int a = 0, b = 0, c = 0, h = 0, n = 0, s = 0, used = 0;
  int year, month, day;
  // %n is not counted in sscanf's result, so 3 means that all three numbers were read, and `used`
  // is then where the time part starts. A text such as 2024-05-06 stops at the first '-' with one
  // number read and goes on to the second form, which sets a, b and c again.
  if (std::sscanf(t.c_str(), "%d.%d.%d%n", &a, &b, &c, &used) == 3) {
    // Two-digit years pivot at 50: 49 is read as 2049 and 50 as 1950. The form with dashes does no
    // such widening, so its year is taken as written.
    day = a, month = b, year = c < 100 ? (c < 50 ? 2000 + c : 1900 + c) : c;
  } else if (std::sscanf(t.c_str(), "%d-%d-%d%n", &a, &b, &c, &used) == 3) {
    year = a, month = b, day = c;
  } else {
    return false;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  std::string rest = rtl::Trim(t.substr(size_t(used)));
  if (!rest.empty()) {
    // Hours and minutes are required once anything follows the date; missing seconds stay 0.
    int k = std::sscanf(rest.c_str(), "%d:%d:%d", &h, &n, &s);
    if (k < 2 || h > 23 || n > 59 || s > 59) return false;
  }
  // The range check above lets day 31 pass for every month, so the date is encoded and decoded
  // again: a day that comes back changed does not exist in that month.
  double d = EncodeDate(year, month, day);
  int y2, m2, d2;
  DecodeDate(d, y2, m2, d2);
  if (d2 != day) return false;  // 31.2. and the like
  // The time is added as a fraction of a day: 18:00 is 64800 / 86400 = 0.75. `v` is set only here,
  // so a text that is refused leaves the caller's value alone.
  v = d + (h * 3600 + n * 60 + s) / 86400.0;
  return true;
}

// Day and month are written without leading zeros, as in 5.3.2024, a form ReadDateTime reads back.
std::string DateText(double days) {
  int y, m, d;
  DecodeDate(days, y, m, d);
  return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

std::string TimeText(double dayFraction) {
  // floor, not truncation, keeps the fraction from 0 up to 1 for days below zero too: -1.25 gives
  // 0.75.
  double f = dayFraction - std::floor(dayFraction);
  // Rounding to whole seconds can reach a full day: 0.999999 gives 86400, which the remainder
  // turns into 0:00:00 where 24:00:00 would be printed otherwise.
  int secs = int(std::llround(f * 86400.0)) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", secs / 3600, secs / 60 % 60, secs % 60);
  return buf;
}

}  // namespace

// Each case handles two sources: a text is parsed here by the column's rules, and any other kind
// is converted by the value's own As... methods. An empty result is stored as null, so a column
// written through here does not hold an empty text.
void ToColumnInto(const FieldDef& def, const Value& v, const std::string& fieldName, Value& out) {
  // Everything is read from `v` before `out` is set (the two may be one
  // value), and `out` is set only once the value converts.
  if (v.IsNull()) return out.SetNull();
  bool text = v.kind() == Value::Kind::Text;
  static const std::string kNoText;
  const std::string& s = text ? *v.Chars() : kNoText;  // the value's own text, not a copy
  switch (def.type) {
    case FieldType::Alpha: {
      if (text) {
        std::string_view t = s;
        // A text that is too long is cut without an error: "abcdef" for size 4 is stored as
        // "abcd". A size of 0 sets no limit. The view avoids a copy, and when `out` is `v` it
        // points into the very text that SetText replaces.
        if (def.size > 0 && t.size() > size_t(def.size)) t = t.substr(0, size_t(def.size));
        return t.empty() ? out.SetNull() : out.SetText(t);
      }
      std::string t = v.AsText();
      if (def.size > 0 && t.size() > size_t(def.size)) t.resize(size_t(def.size));
      return t.empty() ? out.SetNull() : out.SetText(t);
    }
    case FieldType::Memo:
    case FieldType::FmtMemo: {
      // Memos are stored whole; def.size is not applied to them.
      if (text) return s.empty() ? out.SetNull() : out.SetText(s);
      std::string t = v.AsText();
      return t.empty() ? out.SetNull() : out.SetText(t);
    }
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
    case FieldType::Bytes: {
      std::string t = v.AsText();
      // Only Bytes columns are cut to their size; for the blob types the size does not limit the
      // content.
      if (def.type == FieldType::Bytes && def.size > 0 && t.size() > size_t(def.size)) t.resize(size_t(def.size));
      return t.empty() ? out.SetNull() : out.SetBytes(t);
    }
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: {
      int64_t i;
      if (text) {
        // A text of blanks alone clears the field and is no conversion error; the number, logical
        // and date cases do the same.
        if (rtl::Trim(s).empty()) return out.SetNull();
        if (!rtl::TryStrToInt64(rtl::Trim(s), i)) throw EConvertError(rtl::NotAnIntegerText(s));
      } else {
        i = v.AsInteger();
      }
      const auto [lo, hi] = IntegerRange(def.type);
      // The check is made on 64 bits, before anything is narrowed: 40000 is refused for a Short
      // column, whose top is 32767, and accepted for a Long one. The literals of the message are
      // converted to code page 1250, while the field name is joined as it stands.
      if (i < lo || i > hi)
        throw EDatabaseError(std::to_string(i) + rtl::Utf8ToCp1250(" není platná hodnota pole '") + fieldName +
                             rtl::Utf8ToCp1250("', povolený rozsah je ") + std::to_string(lo) + rtl::Utf8ToCp1250(" až ") +
                             std::to_string(hi) + ".");
      return out.SetInt(i);
    }
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::BCD: {
      if (!text) return out.SetFloat(v.AsFloat());
      if (rtl::Trim(s).empty()) return out.SetNull();
      double d;
      if (!ReadFloat(s, d)) throw EConvertError(rtl::NotAFloatText(s));
      return out.SetFloat(d);
    }
    case FieldType::Logical: {
      if (!text) return out.SetBool(v.AsBoolean());
      std::string t = rtl::Trim(s);
      if (t.empty()) return out.SetNull();
      // A text must be matched here or on the next line; whatever fits neither list raises an
      // error naming the field, so no unknown word is taken as false.
      if (rtl::StartsText(t, "True") || rtl::SameText(t, "T") || rtl::SameText(t, "Y") || t == "1") return out.SetBool(true);
      if (rtl::StartsText(t, "False") || rtl::SameText(t, "F") || rtl::SameText(t, "N") || t == "0") return out.SetBool(false);
      throw EConvertError("'" + s + rtl::Utf8ToCp1250("' není platná logická hodnota pole '") + fieldName + "'.");
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp: {
      double d;
      if (text) {
        if (rtl::Trim(s).empty()) return out.SetNull();
        // A time alone has no date for ReadDateTime to find, so it is parsed here. Seconds may be
        // missing: 13:30 gives 48600 / 86400 = 0.5625.
        if (def.type == FieldType::Time) {
          int h = 0, n = 0, sec = 0;
          if (std::sscanf(s.c_str(), "%d:%d:%d", &h, &n, &sec) < 2) throw EConvertError("'" + s + rtl::Utf8ToCp1250("' není platný čas."));
          return out.SetTime((h * 3600 + n * 60 + sec) / 86400.0);
        }
        if (!ReadDateTime(s, d)) throw EConvertError("'" + s + rtl::Utf8ToCp1250("' není platné datum."));
      } else {
        d = v.AsDateTime();
      }
      // A date column drops the time and a time column drops the day: 45000.75 is stored as 45000
      // in the first and as 0.75 in the second. Only a timestamp keeps both.
      if (def.type == FieldType::Date) return out.SetDate(std::floor(d));
      if (def.type == FieldType::Time) return out.SetTime(d - std::floor(d));
      return out.SetDateTime(d);
    }
  }
  // Reached only for a column type that no case above names, since each case returns or throws;
  // the value is then stored unconverted.
  if (&out != &v) out = v;
}

Value ToColumn(const FieldDef& def, const Value& v, const std::string& fieldName) {
  Value out;
  ToColumnInto(def, v, fieldName, out);
  return out;
}

// The field's type picks the form, not the kind of value held, so an integer value in a float
// field is written by FloatToStr.
std::string Render(TFieldType type, const Value& v) {
  if (v.IsNull()) return {};
  switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc:
      return std::to_string(v.AsInteger());
    case ftFloat: case ftCurrency: case ftBCD:
      return rtl::FloatToStr(v.AsFloat());
    case ftBoolean:
      return v.AsBoolean() ? "True" : "False";
    case ftDate:
      return DateText(v.AsDateTime());
    case ftTime:
      return TimeText(v.AsDateTime());
    case ftDateTime: {
      double d = v.AsDateTime();
      std::string s = DateText(d);
      // At midnight exactly the time is left out: 45000.0 shows a date only, 45000.25 the same
      // date followed by 6:00:00.
      if (d != std::floor(d)) s += " " + TimeText(d);
      return s;
    }
    default:
      // Text fields come here along with the types not listed. A number or date held by one is
      // written in the same form as in a number or date field.
      if (v.kind() == Value::Kind::Float) return rtl::FloatToStr(v.AsFloat());
      if (v.kind() == Value::Kind::Date) return DateText(v.AsDateTime());
      return v.AsText();
  }
}

bool MatchesForLocate(TFieldType type, const TableFile& file, int column, const Value& stored, const Value& wanted,
                      unsigned options) {
  // An empty search finds null and empty text alike. This has to come before the text branch,
  // where an empty text with loPartialKey would be a prefix of every stored value.
  if (wanted.IsNull() || (wanted.kind() == Value::Kind::Text && wanted.AsText().empty()))
    return stored.IsNull() || (stored.kind() == Value::Kind::Text && stored.AsText().empty());
  if (IsTextType(type)) {
    std::string a = stored.AsText(), b = wanted.AsText();
    if (options & loCaseInsensitive) {
      a = rtl::AnsiUpperCase(a);
      b = rtl::AnsiUpperCase(b);
    }
    // Only the start of the stored text is compared: searching "Nov" finds "Novak", but searching
    // "Novak" does not find "Nov".
    if (options & loPartialKey) return a.compare(0, b.size(), b) == 0;
    return a == b;
  }
  // The searched value is brought to the column's type first, so the text "5" matches a stored
  // number 5. A text that does not convert throws EConvertError instead of counting as no match.
  // The case and partial options have no effect from here on.
  Value w = ToColumn(file.Fields()[size_t(column)], wanted, file.Fields()[size_t(column)].name);
  return file.CompareField(column, stored, w) == 0;
}

}  // namespace detail

int TField::DataSize() const {
  switch (DataType) {
    case ftString: return Size + 1;
    case ftSmallint: case ftWord: return 2;
    case ftInteger: case ftAutoInc: return 4;
    case ftBoolean: return 2;
    case ftFloat: case ftCurrency: case ftDateTime: return 8;
    case ftBCD: return 34;
    case ftDate: case ftTime: return 4;
    case ftBytes: case ftVarBytes: return Size;
    // Memo, blob, graphic, OLE and unknown fields report 0, having no fixed size.
    default: return 0;
  }
}

// Returns a copy that later changes of the data set do not touch; ValueRead gives a reference for
// reading on the spot.
db::Value TField::Value() const {
  if (!dataSet_) return {};
  return dataSet_->FieldValue(*this);
}

void TField::SetValue(const db::Value& v) {
  if (!dataSet_) throw EDatabaseError("Field '" + FieldName + "' has no data set", DbError::InvalidOperation);
  dataSet_->SetFieldValue(*this, v);
}

// The conversions read the value in place.
const db::Value& TField::ValueRead() const {
  // Static because a reference to it is returned and must outlive the call.
  static const db::Value kNone;
  return dataSet_ ? dataSet_->FieldValue(*this) : kNone;
}

const db::Value& TField::ValueIn(const Record* row) const {
  static const db::Value kNone;
  // A calculated field, or one without a column, has no place in the row, so its value comes from
  // the data set even when a row is given.
  if (!row || FieldKind == fkCalculated || column_ < 0) return ValueRead();
  // A row shorter than the field's column reads as the default value, not past its end.
  return size_t(column_) < row->size() ? (*row)[size_t(column_)] : kNone;
}
std::string TField::AsStringIn(const Record* row) const { return detail::Render(DataType, ValueIn(row)); }
int32_t TField::AsIntegerIn(const Record* row) const { return int32_t(ValueIn(row).AsInteger()); }
double TField::AsFloatIn(const Record* row) const { return ValueIn(row).AsFloat(); }

std::string TField::AsString() const { return detail::Render(DataType, ValueRead()); }
int32_t TField::AsInteger() const { return int32_t(ValueRead().AsInteger()); }
double TField::AsFloat() const { return ValueRead().AsFloat(); }
bool TField::AsBoolean() const { return ValueRead().AsBoolean(); }
double TField::AsDateTime() const { return ValueRead().AsDateTime(); }

void TField::SetAsString(const std::string& v) {
  // Without a data set the call goes to SetValue only to raise its error, so that all setters fail
  // alike.
  if (!dataSet_) return SetValue(db::Value::Text(v));
  dataSet_->SetFieldText(*this, v);
}
namespace {
// The general ways of setting a number (a text field, a value checked as
// SetValue checks it), kept out of the line of the plain one.
[[gnu::noinline]] void SetIntegerValue(TField& field, int64_t v) {
  if (detail::IsTextType(field.DataType)) return field.SetValue(db::Value::Text(std::to_string(v)));
  field.SetValue(db::Value::Int(v));
}
[[gnu::noinline]] void SetFloatValue(TField& field, double v) {
  if (detail::IsTextType(field.DataType)) return field.SetValue(db::Value::Text(rtl::FloatToStr(v)));
  field.SetValue(db::Value::Float(v));
}
bool IsIntegerField(TFieldType t) { return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc; }
}  // namespace

void TField::SetAsInteger(int64_t v) {
  // The short way: SetFieldNumber returns true when it has set the number. Otherwise
  // SetIntegerValue does it through SetValue, which also raises the error for a field without a
  // data set.
  if (!detail::IsTextType(DataType) && dataSet_ && dataSet_->SetFieldNumber(*this, v)) return;
  SetIntegerValue(*this, v);
}
void TField::SetAsFloat(double v) {
  if (IsIntegerField(DataType)) {
    // Rounded once, before either way is tried, so both set the same whole number into an integer
    // field.
    const int64_t i = rtl::RoundHalfAway(v);
    if (dataSet_ && dataSet_->SetFieldNumber(*this, i)) return;
    return SetIntegerValue(*this, i);
  }
  if (!detail::IsTextType(DataType) && dataSet_ && dataSet_->SetFieldNumber(*this, v)) return;
  SetFloatValue(*this, v);
}
void TField::SetAsBoolean(bool v) {
  // The same words Render gives for a boolean field, which ToColumnInto also reads back.
  if (detail::IsTextType(DataType)) return SetValue(db::Value::Text(v ? "True" : "False"));
  SetValue(db::Value::Bool(v));
}
void TField::SetAsDateTime(double v) {
  // The text is the one a date and time field would show, so midnight is set as a date alone.
  if (detail::IsTextType(DataType)) return SetValue(db::Value::Text(detail::Render(ftDateTime, db::Value::DateTime(v))));
  SetValue(db::Value::DateTime(v));
}

void TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required) {
  // Checked before the item is added, so a refused name leaves the list as it was. The comparison
  // is IndexOf's, by AnsiSameText, so names differing only in letter case are duplicates.
  if (IndexOf(name) >= 0) throw EDatabaseError("Duplicate field name '" + name + "'", DbError::DuplicateField);
  items_.push_back({name, type, size, required});
}

int TFieldDefs::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (rtl::AnsiSameText(items_[i].Name, name)) return int(i);
  return -1;
}

// The pointer leads into the list itself, so it should not be kept across a later Add; an unknown
// name gives null.
const TFieldDef* TFieldDefs::Find(std::string_view name) const {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &items_[size_t(i)];
}

// Names are not compared on adding; of two indexes with the same name, IndexOf finds the one added
// first.
void TIndexDefs::Add(const std::string& name, const std::string& fields, unsigned options) {
  items_.push_back({name, fields, options});
}

int TIndexDefs::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (rtl::AnsiSameText(items_[i].Name, name)) return int(i);
  return -1;
}

}  // namespace db

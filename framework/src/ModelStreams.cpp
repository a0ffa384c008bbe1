#include "framework/ModelStreams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "framework/StoredValues.h"
#include "framework/TextFunctions.h"
#include "rtl/Application.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"

namespace {

constexpr const char* kInvalidValue = "Chybná hodnota vlastnosti";
constexpr const char* kReadError = "Soubor končí předčasně nebo je poškozený";
// Lists nested deeper than this (references written in place inside
// references ...) are taken for a damaged file.
constexpr int kMaxNesting = 200;

bool IsTextKind(int kind) { return kind == rtl::tkString || kind == rtl::tkLString; }

bool IsOwnerAware(TElement* e) { return e->Is<TOwnerElement>() || e->Is<TOwnerEntity>(); }

// Refuses a file naming a registered class outside its list.
void CheckFileClass(const TModelFileClasses& classes, const std::string& file, const TClassInfo& cls) {
  if (classes.empty() || std::find(classes.begin(), classes.end(), cls.Name) != classes.end()) return;
  throw EModelFileRefused("Soubor \"" + rtl::ShownPath(file) + "\" obsahuje třídu " + cls.Name +
                          ", která do něj nepatří; soubor nebyl načten.");
}

[[noreturn]] void RefuseTooDeep(const std::string& file) {
  throw EModelFileRefused("Soubor \"" + rtl::ShownPath(file) + "\" je poškozený: prvky v něm jsou vnořeny hlouběji než " +
                          std::to_string(kMaxNesting) + " úrovní; soubor nebyl načten.");
}

// A file loaded with a class list holds each element under one parent: an
// element listed twice would be walked once per path by every walk over
// the tree (the saver's, the forest's), and a lattice of them has more
// paths than any walk can finish.
[[noreturn]] void RefuseSecondParent(const std::string& file) {
  throw EModelFileRefused("Soubor \"" + rtl::ShownPath(file) +
                          "\" je poškozený: prvek je v něm uveden pod dvěma rodiči; soubor nebyl načten.");
}

// Refuses a file loaded with a class list once it holds more elements than
// the bound (`count` records read so far). The files of a data folder hold
// a few thousand elements at most.
void CheckElementCount(const TModelFileClasses& classes, const std::string& file, size_t count) {
  if (classes.empty() || count <= static_cast<size_t>(kMaxDataFolderElements)) return;
  throw EModelFileRefused("Soubor \"" + rtl::ShownPath(file) + "\" je poškozený: obsahuje více než " +
                          std::to_string(kMaxDataFolderElements) + " prvků; soubor nebyl načten.");
}

// Reads a model file whole: one refused (a link, a special file, a file
// too large) raises its refusal, one that cannot be read that it is missing.
void ReadModelFile(const std::string& name, std::string& bytes) {
  std::string refusal;
  if (rtl::FileExists(name) && rtl::ReadFileBytes(name, bytes, rtl::kWholeFileBound, &refusal)) return;
  if (!refusal.empty()) throw EModelFileRefused(refusal);
  throw EBadStream("Soubor " + rtl::ShownPath(name) + " neexistuje!");
}

// What the streams say of a file (a class the registry does not know, a
// property the class no longer has, a value that does not fit, a reference
// that cannot be followed) concerns the file and the program's classes, not
// the planner's data: it goes to the error output with the file's name,
// never into the protocol window.
void StreamMessage(const std::string& file, const std::string& text) {
  std::string line = text;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::fprintf(stderr, "%s: %s\n", rtl::Cp1250ToUtf8(rtl::ShownPath(file)).c_str(), rtl::Cp1250ToUtf8(line).c_str());
}

// Frees elements read from a stream that is given up: those that no entity
// among them holds; each frees what it holds.
void FreeLoose(std::span<TElement* const> elements) {
  std::unordered_set<TElement*> held;
  for (TElement* e : elements)
    if (auto* ent = dynamic_cast<TEntity*>(e))
      for (TElement* c : ent->Items()) held.insert(c);
  for (TElement* e : elements)
    if (e && !held.count(e)) delete e;
}

// The elements read so far, as element-written records see them: a child
// number outside the list is an error, and an element that keeps no owner
// list goes to one container only (two would both free it).
class TLoadedElements : public TQuickEntity {
 public:
  // `file` is named when the file is held to one parent per element (it is
  // loaded with a class list): a second request for an element refuses it.
  explicit TLoadedElements(std::string oneParentFile = {}) : oneParentFile_(std::move(oneParentFile)) {}
  TElement* GetElement(int index) override {
    if (index < 0 || index >= GetCount()) throw EListError(rtl::ListIndexText(index));
    TElement* e = Items()[index];
    if (!oneParentFile_.empty() && handed_.count(e)) RefuseSecondParent(oneParentFile_);
    if (!IsOwnerAware(e) && !given_.insert(e).second)
      throw EReadError(e->GetName() + " je již v jiném kontejneru");
    handed_.insert(e);
    return e;
  }
  // Elements some other element asked for (as a child or a property value).
  bool Handed(TElement* e) const { return handed_.count(e) != 0; }

 private:
  std::string oneParentFile_;
  std::unordered_set<TElement*> given_;
  std::unordered_set<TElement*> handed_;
};

void SetHourGlass(bool on) { Application().SetCursor(on ? crHourGlass : crDefault); }

uint64_t ShiftRoundEven(uint64_t m, int s) {
  if (s <= 0) return m;
  if (s > 64) return 0;
  uint64_t kept = s == 64 ? 0 : m >> s;
  uint64_t rest = s == 64 ? m : m & ((uint64_t{1} << s) - 1);
  uint64_t half = uint64_t{1} << (s - 1);
  if (rest > half || (rest == half && (kept & 1))) ++kept;
  return kept;
}

}  // namespace

// ---------------------------------------------------------------- 80-bit floats

std::array<uint8_t, 10> DoubleToExtended(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint16_t sign = (bits >> 63) ? 0x8000 : 0;
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  uint64_t mant = 0;
  uint16_t e15 = 0;
  if (exp == 0x7FF) {
    e15 = 0x7FFF;
    mant = (uint64_t{1} << 63) | (frac << 11);
  } else if (exp == 0) {
    if (frac != 0) {
      int e = 1 - 1023;
      while (!(frac & (uint64_t{1} << 52))) {
        frac <<= 1;
        --e;
      }
      mant = frac << 11;
      e15 = static_cast<uint16_t>(e + 16383);
    }
  } else {
    mant = (uint64_t{1} << 63) | (frac << 11);
    e15 = static_cast<uint16_t>(exp - 1023 + 16383);
  }
  std::array<uint8_t, 10> out{};
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(mant >> (8 * i));
  uint16_t se = sign | e15;
  out[8] = static_cast<uint8_t>(se);
  out[9] = static_cast<uint8_t>(se >> 8);
  return out;
}

double ExtendedToDouble(const std::array<uint8_t, 10>& b) {
  uint64_t mant = 0;
  for (int i = 0; i < 8; ++i) mant |= uint64_t{b[i]} << (8 * i);
  uint16_t se = static_cast<uint16_t>(b[8] | (b[9] << 8));
  uint64_t sign = (se & 0x8000) ? uint64_t{1} << 63 : 0;
  int e15 = se & 0x7FFF;
  uint64_t bits;
  if (e15 == 0x7FFF) {
    uint64_t frac = (mant << 1) >> 12;  // the fraction without the integer bit
    if ((mant << 1) == 0) bits = sign | (uint64_t{0x7FF} << 52);
    else bits = sign | (uint64_t{0x7FF} << 52) | (frac ? frac : uint64_t{1} << 51);
  } else if (mant == 0) {
    bits = sign;
  } else {
    // value = mant * 2^(e - 63) with mant normalised to its top bit
    int e = (e15 == 0 ? 1 : e15) - 16383;
    while (!(mant & (uint64_t{1} << 63))) {
      mant <<= 1;
      --e;
    }
    if (e > 1023) {
      bits = sign | (uint64_t{0x7FF} << 52);
    } else if (e >= -1022) {
      uint64_t m = ShiftRoundEven(mant, 11);
      if (m >> 53) {
        m >>= 1;
        ++e;
      }
      if (e > 1023) bits = sign | (uint64_t{0x7FF} << 52);
      else bits = sign | (uint64_t(e + 1023) << 52) | (m & ((uint64_t{1} << 52) - 1));
    } else {
      // subnormal: the value in units of 2^-1074
      bits = sign | ShiftRoundEven(mant, -1011 - e);
    }
  }
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

std::string TypeKindName(int kind) {
  static const char* const names[] = {"tkUnknown", "tkInteger", "tkChar", "tkEnumeration", "tkFloat", "tkString",
                                      "tkSet", "tkClass", "tkMethod", "tkWChar", "tkLString", "tkWString",
                                      "tkVariant", "tkArray", "tkRecord", "tkInterface", "tkInt64", "tkDynArray"};
  return kind >= 0 && kind <= 17 ? names[kind] : std::to_string(kind);
}

// ---------------------------------------------------------------- TWriter

void TWriter::WriteInteger(int32_t value) {
  if (value >= -128 && value <= 127) {
    WriteValue(vaInt8);
    int8_t v = static_cast<int8_t>(value);
    Raw(&v, 1);
  } else if (value >= -32768 && value <= 32767) {
    WriteValue(vaInt16);
    uint16_t v = static_cast<uint16_t>(value);
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    Raw(b, 2);
  } else {
    WriteValue(vaInt32);
    uint32_t v = static_cast<uint32_t>(value);
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    Raw(b, 4);
  }
}

void TWriter::WriteFloat(double value) {
  WriteValue(vaExtended);
  auto ext = DoubleToExtended(value);
  Raw(ext.data(), ext.size());
}

void TWriter::WriteString(const std::string& text) {
  auto length = [this](size_t n) {
    uint32_t v = static_cast<uint32_t>(n);
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    Raw(b, 4);
  };
  bool plain = true;
  for (unsigned char c : text)
    if (c > 127) {
      plain = false;
      break;
    }
  if (!plain) {
    std::string utf8 = rtl::Cp1250ToUtf8(text);
    WriteValue(vaUTF8String);
    length(utf8.size());
    Raw(utf8.data(), utf8.size());
  } else if (text.size() < 256) {
    WriteValue(vaString);
    uint8_t n = static_cast<uint8_t>(text.size());
    Raw(&n, 1);
    Raw(text.data(), text.size());
  } else {
    WriteValue(vaLString);
    length(text.size());
    Raw(text.data(), text.size());
  }
}

// ---------------------------------------------------------------- TReader

void TReader::Need(size_t n) {
  if (n > size_ - pos_) throw EStreamStructureError(kReadError);
}

void TReader::ReadBuffer(void* data, size_t size) {
  Need(size);
  std::memcpy(data, data_ + pos_, size);
  pos_ += size;
}

int32_t TReader::ReadRawInt32() {
  unsigned char bytes[4];
  ReadBuffer(bytes, sizeof bytes);
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

double TReader::ReadRawDouble() {
  unsigned char bytes[8];
  ReadBuffer(bytes, sizeof bytes);
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void TWriter::WriteRawInt32(int32_t value) {
  auto bits = static_cast<uint32_t>(value);
  unsigned char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  Raw(bytes, sizeof bytes);
}

void TWriter::WriteRawDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  Raw(bytes, sizeof bytes);
}

template <class T>
T TReader::Raw() {
  Need(sizeof(T));
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i)
    v |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i));
  pos_ += sizeof(T);
  return v;
}

TValueType TReader::NextValue() {
  Need(1);
  auto t = static_cast<uint8_t>(data_[pos_]);
  switch (t) {
    case vaNull: case vaList: case vaInt8: case vaInt16: case vaInt32: case vaExtended:
    case vaString: case vaLString: case vaWString: case vaUTF8String:
      return static_cast<TValueType>(t);
    default:
      throw EStreamStructureError(kInvalidValue);
  }
}

void TReader::ReadSignature(char (&magic)[5]) {
  Need(4);
  std::memcpy(magic, data_ + pos_, 4);
  magic[4] = '\0';
  pos_ += 4;
}

void TReader::ReadListBegin() {
  if (NextValue() != vaList) throw EReadError(kInvalidValue);
  ++pos_;
}

void TReader::ReadListEnd() {
  if (NextValue() != vaNull) throw EReadError(kInvalidValue);
  ++pos_;
}

int32_t TReader::ReadInteger() {
  switch (NextValue()) {
    case vaInt8: ++pos_; return static_cast<int8_t>(Raw<uint8_t>());
    case vaInt16: ++pos_; return static_cast<int16_t>(Raw<uint16_t>());
    case vaInt32: ++pos_; return static_cast<int32_t>(Raw<uint32_t>());
    default: throw EReadError(kInvalidValue);
  }
}

double TReader::ReadFloat() {
  if (NextValue() != vaExtended) return ReadInteger();
  Need(11);
  ++pos_;
  std::array<uint8_t, 10> b;
  std::memcpy(b.data(), data_ + pos_, 10);
  pos_ += 10;
  return ExtendedToDouble(b);
}

std::string TReader::ReadString() {
  TValueType t = NextValue();
  size_t start = pos_;
  auto count = [this] {
    int32_t n = static_cast<int32_t>(Raw<uint32_t>());
    if (n < 0) throw EStreamStructureError(kReadError);
    return static_cast<size_t>(n);
  };
  auto bytes = [this](size_t n) {
    Need(n);
    std::string s(data_ + pos_, n);
    pos_ += n;
    return s;
  };
  try {
    switch (t) {
      case vaString: {
        ++pos_;
        size_t n = Raw<uint8_t>();
        return bytes(n);
      }
      case vaLString:
        ++pos_;
        return bytes(count());
      case vaUTF8String:
        ++pos_;
        return rtl::Utf8ToCp1250(bytes(count()));
      case vaWString: {
        ++pos_;
        size_t n = count();
        if (n > (size_ - pos_) / 2) throw EStreamStructureError(kReadError);
        std::u16string w(n, u'\0');
        for (size_t i = 0; i < n; ++i) w[i] = static_cast<char16_t>(Raw<uint16_t>());
        return rtl::Utf16ToCp1250(w);
      }
      default:
        throw EReadError(kInvalidValue);
    }
  } catch (EStreamStructureError&) {
    pos_ = start;
    throw;
  }
}

char TReader::ReadChar() {
  std::string s = ReadString();
  return s.empty() ? '\0' : s[0];
}

void TReader::SkipValue() {
  int depth = 0;
  do {
    TValueType t = NextValue();
    switch (t) {
      case vaList: ++pos_; ++depth; break;
      case vaNull: ++pos_; --depth; break;
      case vaInt8: case vaInt16: case vaInt32: ReadInteger(); break;
      case vaExtended: ReadFloat(); break;
      case vaString: case vaLString: case vaUTF8String: case vaWString: {
        ++pos_;
        size_t n = t == vaString ? Raw<uint8_t>() : Raw<uint32_t>();
        if (t == vaWString) n *= 2;
        Need(n);
        pos_ += n;
        break;
      }
    }
  } while (depth > 0);
}

// ---------------------------------------------------------------- element records of "TPF0"

void TElement::SaveToWriter(TWriter& writer) {
  writer.WriteString(ClassName());
  writer.WriteInteger(ID);
}

void TElement::LoadFromReader(TReader& reader, TEntity* loaded) { ID = reader.ReadInteger(); }

void TNameElement::SaveToWriter(TWriter& writer) {
  TElement::SaveToWriter(writer);
  writer.WriteString(GetName());
}

void TNameElement::LoadFromReader(TReader& reader, TEntity* loaded) {
  TElement::LoadFromReader(reader, loaded);
  SetName(reader.ReadString());
}

void TEntity::SaveToWriter(TWriter& writer) {
  TElement::SaveToWriter(writer);
  writer.WriteListBegin();
  for (TElement* child : Items()) writer.WriteInteger(child ? child->ID : -1);
  writer.WriteListEnd();
}

void TEntity::LoadFromReader(TReader& reader, TEntity* loaded) {
  TElement::LoadFromReader(reader, loaded);
  reader.ReadListBegin();
  while (!reader.EndOfList()) SetNextElement(loaded->GetElement(reader.ReadInteger()));
  reader.ReadListEnd();
}

void TNameEntity::SaveToWriter(TWriter& writer) {
  TEntity::SaveToWriter(writer);
  writer.WriteString(GetName());
}

void TNameEntity::LoadFromReader(TReader& reader, TEntity* loaded) {
  TEntity::LoadFromReader(reader, loaded);
  SetName(reader.ReadString());
}

// ---------------------------------------------------------------- TNerionSaver

const TClassInfo& TNerionSaver::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNerionSaver>("TNerionSaver", &TRecursor::StaticClass(), "NerionStream")
      .field("FileName", &TNerionSaver::FileName);
  return info;
}

TNerionSaver::TNerionSaver() = default;

TNerionSaver::~TNerionSaver() {
  delete classTable_;
  delete instance_;
}

void TNerionSaver::PrepareClassTable() { CreateEmptyClassTable(); }

void TNerionSaver::CreateEmptyClassTable() {
  delete classTable_;
  classTable_ = new TNerionClasses;
  records_.clear();
  lastRecord_ = nullptr;
}

void TNerionSaver::Execute() {
  delete instance_;
  instance_ = new TNerionInstance;
  written_.clear();
  walking_.clear();
  inPlace_.clear();
  counter_ = 0;
  TElement* input = GetInput();
  if (!input) {
    // An empty element list: a file that reads back as no tree.
    PrepareClassTable();
    WriteHeader();
    return;
  }
  SetHourGlass(true);
  int32_t n = 500;
  if (auto* entity = dynamic_cast<TEntity*>(input)) n = entity->GetWholeCount();
  if (n > 500)
    BeginProgress("Ukládání modelu do souboru " + FileName + " -celkem " + std::to_string(n) + " Elementů", 0, n);
  try {
    input->MarkTree();
    mark_ = CurrentVisitMark();
    PrepareClassTable();
    WriteHeader();
    // The root closes the outer list: a reference to it from below, made
    // before its record, cannot be written in place.
    inPlace_.insert(input);
    TRecursor::Execute();
  } catch (...) {
    SetHourGlass(false);
    EndProgress();
    throw;
  }
  SetHourGlass(false);
  EndProgress();
}

bool TNerionSaver::GoInside(TElement* element) {
  // An element already written is not gone into again: what it holds was
  // written with it, and an element held by several would otherwise be
  // walked once per path to it.
  return element && element->Is<TEntity>() && !walking_.count(element) && !IsWritten(element);
}

void TNerionSaver::WalkEntity(TElement* element) {
  // An entity that holds itself, directly or deeper, is walked once.
  walking_.insert(element);
  try {
    TRecursor::WalkEntity(element);
  } catch (...) {
    walking_.erase(element);
    throw;
  }
  walking_.erase(element);
}

bool TNerionSaver::IsWritten(TElement* element) {
  auto it = written_.find(element);
  return it != written_.end() && it->second == element->ID;
}

void TNerionSaver::ProcessElement(TElement* element) {
  if (!element || element->ID > mark_ || IsWritten(element)) return;
  element->ID = counter_++;
  written_[element] = element->ID;
  if (counter_ % 500 == 0) {
    Progress(counter_);
    ProgressText("Uloženo " + std::to_string(counter_) + " elementů");
    Application().ProcessMessages();
  }
  current_ = element;
  instance_->SetObject(element);
  EnsureClassDescriptor(element);
  WriteElementHeader(lastRecord_->ID, element->ID);
  WriteProperties(element);
  WriteChildren(element);
}

void TNerionSaver::PostPropertyMessage(TNerionClass* record, int index, const std::string& ending) {
  StreamMessage(FileName, record->GetName() + " property \"" + record->GetPropName(index) + "\"" + ending);
}

void TNerionSaver::EnsureClassDescriptor(TElement* element) {
  const TClassInfo* cls = &element->ClassType();
  if (lastRecord_ && lastRecord_->ElementClass() == cls) return;
  if (auto it = records_.find(cls); it != records_.end()) {
    lastRecord_ = it->second;
    return;
  }
  if (!GlobalClassRegistry().FindClassRecord(cls->Name)) {
    StreamMessage(FileName, cls->Name + " - Unknown class !");
    RegisterElementClass(*cls);
  }
  auto* record = new TNerionClass(*cls);
  classTable_->AddClassRecord(record);  // numbers it: the next class number of this stream
  records_[cls] = record;
  lastRecord_ = record;
  WriteClassDescriptor(record);
  // A property without a getter or a setter is named by the descriptor but
  // no value of it is ever written (WriteProperties passes it over): the
  // loader tells of such a value when a file holds one.
  for (int i = 0; i < record->GetPropCount(); ++i) {
    if (!instance_->IsPropStored(i)) continue;
    const TPropInfo* p = record->PropInfo(i);
    if (p->Kind == rtl::tkClass && p->PropClass() && !p->PropClass()->InheritsFrom(TElement::StaticClass()))
      PostPropertyMessage(record, i, " is not Element!");
  }
}

void TNerionSaver::WriteProperties(TElement* element) {
  TStoredValuesScope storedValues;
  TNerionInstance& inst = *instance_;
  for (int i = 0; i < inst.GetPropCount(); ++i) {
    if (!inst.IsPropStored(i) || inst.IsReadOrWriteOnly(i)) continue;
    const TPropInfo* p = inst.PropInfo(i);
    propIndex_ = i;
    switch (p->Kind) {
      case rtl::tkInteger: case rtl::tkEnumeration: case rtl::tkSet: {
        auto v = static_cast<int32_t>(rtl::AsOrdinal(p->Get(*element)));
        if (v != 0) WriteOrdinal(i, v);
        break;
      }
      case rtl::tkChar:
        WriteCharValue(i, static_cast<char>(rtl::AsOrdinal(p->Get(*element))));
        break;
      case rtl::tkFloat: {
        double v = rtl::AsFloat(p->Get(*element));
        if (v != 0) WriteFloatValue(i, v);
        break;
      }
      case rtl::tkString: case rtl::tkLString: {
        std::string v = rtl::AsString(p->Get(*element));
        if (!v.empty()) WriteTextValue(i, v);
        break;
      }
      case rtl::tkClass: {
        TObject* obj = nullptr;
        try {
          obj = rtl::AsObject(p->Get(*element));
        } catch (const std::exception&) {
          WriteOrdinal(i, -1);
          break;
        }
        if (auto* target = dynamic_cast<TElement*>(obj)) WriteElementRef(i, target);
        break;
      }
      default:
        break;
    }
    // A reference written in place has bound the instance to other elements.
    if (inst.Object() != element) inst.SetObject(element);
  }
}

void TNerionSaver::WriteInPlace(TElement* element) {
  TElement* savedCurrent = current_;
  int savedIndex = propIndex_;
  int32_t savedId = element->ID;
  bool ofTree = savedId == mark_;
  std::unordered_set<TElement*> savedWalking;
  savedWalking.swap(walking_);
  inPlace_.insert(element);
  if (!ofTree) {
    // Mark the element and what it holds that has no record in this stream yet.
    std::vector<TElement*> todo{element};
    while (!todo.empty()) {
      TElement* e = todo.back();
      todo.pop_back();
      if (e->ID == mark_ || IsWritten(e) || (e != element && inPlace_.count(e))) continue;
      e->ID = mark_;
      if (auto* ent = dynamic_cast<TEntity*>(e))
        for (TElement* c : ent->Items())
          if (c) todo.push_back(c);
    }
  }
  auto restore = [&] {
    inPlace_.erase(element);
    walking_.swap(savedWalking);
    if (!ofTree) {
      // An element outside the saved tree goes back to its own ID and is
      // written in place again by its next reference.
      element->ID = savedId;
      written_.erase(element);
    }
    current_ = savedCurrent;
    propIndex_ = savedIndex;
    instance_->SetObject(savedCurrent);
  };
  try {
    if (GoInside(element)) WalkEntity(element);
    ProcessElement(element);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// ---------------------------------------------------------------- TStreamSaver

const TClassInfo& TStreamSaver::StaticClass() {
  return rtl::PlainClassInfo<TStreamSaver>("TStreamSaver", TNerionSaver::StaticClass(), "NerionStream");
}

void TStreamSaver::Execute() {
  TWriter writer;
  writer_ = &writer;
  try {
    TNerionSaver::Execute();
  } catch (...) {
    writer_ = nullptr;
    throw;
  }
  writer_ = nullptr;
  writer.WriteListEnd();
  // Written beside the old file and renamed over it: a save that breaks off
  // leaves the previous file as it was.
  if (!rtl::WriteFileBytes(FileName, writer.Bytes())) throw Exception(rtl::FileNotWrittenText(FileName));
}

void TStreamSaver::WriteHeader() {
  writer_->WriteSignature("QAV0");
  writer_->WriteString("MOVENTA9");
  writer_->WriteString("2000.01 ");
  writer_->WriteString(Comment);
  writer_->WriteListBegin();
}

void TStreamSaver::WriteClassDescriptor(TNerionClass* record) {
  writer_->WriteInteger(-1);
  writer_->WriteString(record->GetName());
  writer_->WriteInteger(record->ID);
  writer_->WriteListBegin();
  for (int i = 0; i < record->GetPropCount(); ++i) {
    writer_->WriteString(record->GetPropName(i));
    writer_->WriteInteger(record->GetPropertyKind(i));
  }
  writer_->WriteListEnd();
}

void TStreamSaver::WriteElementHeader(int32_t classNumber, int32_t elementNumber) {
  writer_->WriteInteger(classNumber);
  writer_->WriteInteger(elementNumber);
}

void TStreamSaver::WriteProperties(TElement* element) {
  writer_->WriteListBegin();
  TNerionSaver::WriteProperties(element);
  writer_->WriteListEnd();
}

void TStreamSaver::WriteChildren(TElement* element) {
  auto* entity = dynamic_cast<TEntity*>(element);
  if (!entity || entity->GetCount() == 0) {
    writer_->WriteInteger(0);
    return;
  }
  writer_->WriteInteger(1);
  writer_->WriteListBegin();
  for (TElement* child : entity->Items()) {
    int32_t id = child ? child->ID : -1;
    writer_->WriteInteger(id);
    if (id < 0) StreamMessage(FileName, (child ? child->GetName() : std::string("nil")) + ": " + std::to_string(id));
  }
  writer_->WriteListEnd();
}

void TStreamSaver::WriteOrdinal(int index, int32_t value) {
  writer_->WriteInteger(index);
  writer_->WriteInteger(value);
}

void TStreamSaver::WriteCharValue(int index, char value) {
  writer_->WriteInteger(index);
  writer_->WriteChar(value);
}

void TStreamSaver::WriteFloatValue(int index, double value) {
  writer_->WriteInteger(index);
  writer_->WriteFloat(value);
}

void TStreamSaver::WriteTextValue(int index, const std::string& value) {
  writer_->WriteInteger(index);
  writer_->WriteString(value);
}

void TStreamSaver::WriteElementRef(int index, TElement* element) {
  if (!element) return;
  if (IsWritten(element)) {
    writer_->WriteInteger(index);
    writer_->WriteInteger(element->ID);
    return;
  }
  if (inPlace_.count(element)) {
    // Its record is being written around this one and has no number yet:
    // the file cannot name it here.
    StreamMessage(FileName, lastRecord_->GetName() + " property \"" + instance_->GetPropName(index) +
                                "\" refers to " + element->GetName() + ", which holds it");
    return;
  }
  writer_->WriteInteger(index);
  writer_->WriteInteger(-2);
  writer_->WriteListBegin();
  WriteInPlace(element);
  writer_->WriteListEnd();
}

const TClassInfo& TSave::StaticClass() {
  return rtl::PlainClassInfo<TSave>("TSave", TStreamSaver::StaticClass(), "NerionStream");
}

// ---------------------------------------------------------------- TNerionLoader

const TClassInfo& TNerionLoader::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNerionLoader>("TNerionLoader", &TTool::StaticClass(), "NerionStream")
      .field("FileName", &TNerionLoader::FileName)
      .read("_Container", &TNerionLoader::GetContainer).stored(false);
  return info;
}

TNerionLoader::TNerionLoader() = default;

TNerionLoader::~TNerionLoader() {
  delete container_;
  delete instance_;
  delete classTable_;
}

void TNerionLoader::BeginLoad() {
  SetHourGlass(true);
  BeginProgress("Načítání modelu ze souboru " + FileName, 0, GetStreamSize());
}

void TNerionLoader::EndLoad() {
  SetHourGlass(false);
  EndProgress();
}

void TNerionLoader::CreateContainers() {
  delete container_;
  container_ = new TQuickEntity;
  delete instance_;
  instance_ = new TNerionInstance;
  CreateClassTable();
  elements_.clear();
  elementRefs_.clear();
  adopted_.clear();
  refs_.clear();
  toldUnsettable_.clear();
  descriptor_ = nullptr;
  current_ = nullptr;
  currentSlot_ = -1;
  lastNumber_ = -1;
  height_.clear();
  firstParentLink_.clear();
  parentLinks_.clear();
}

void TNerionLoader::FreeContainer() {
  delete container_;  // holds without owning: the elements stay
  container_ = nullptr;
}

void TNerionLoader::CreateClassTable() {
  delete classTable_;
  classTable_ = new TNerionClasses;
}

TElement* TNerionLoader::LiveElement(int32_t n) {
  if (n < 0 || n >= static_cast<int32_t>(elements_.size()) || !elements_[n]) return nullptr;
  if (n < static_cast<int32_t>(elementRefs_.size()) && TObject::FromRefNumber(elementRefs_[n]) == elements_[n])
    return elements_[n];
  elements_[n] = nullptr;
  return nullptr;
}

void TNerionLoader::ForgetFreedElements() {
  for (int32_t n = 0; n < static_cast<int32_t>(elements_.size()); ++n) LiveElement(n);
}

void TNerionLoader::FreeElementsRead() {
  ForgetFreedElements();
  FreeLoose(elements_);
  elements_.clear();
  if (container_) container_->Clear();
}

void TNerionLoader::FreeUnreached(TElement* output) {
  std::unordered_set<TElement*> live;
  for (TElement* e : elements_)
    if (e) live.insert(e);
  std::unordered_set<TElement*> reached;
  std::vector<TElement*> stack{output};
  while (!stack.empty()) {
    TElement* e = stack.back();
    stack.pop_back();
    if (!e || !reached.insert(e).second) continue;
    if (auto* entity = dynamic_cast<TEntity*>(e))
      for (TElement* c : entity->Items()) stack.push_back(c);
    auto [from, to] = refs_.equal_range(e);
    for (auto it = from; it != to; ++it)
      if (live.count(it->second)) stack.push_back(it->second);
  }
  // A loose element (no entity holds it) that nothing reaches may hold, below
  // it, an element that keeps owner links and that a reached entity holds
  // too (a damaged stream lists it as a child of both): the unreached holders
  // let go of it first, so freeing them leaves it to the output. Otherwise
  // the holder would have to stay, and with the owner link back to it
  // neither would ever be freed.
  auto heldByReached = [&](TElement* c) {
    if (!IsOwnerAware(c)) return false;
    for (int i = 0; i < c->GetOwnersCount(); ++i)
      if (reached.count(c->GetOwner(i))) return true;
    return false;
  };
  for (TElement* top : elements_) {
    if (!top || adopted_.count(top) || reached.count(top)) continue;
    std::unordered_set<TElement*> seen;
    std::vector<TElement*> below{top};
    while (!below.empty()) {
      TElement* e = below.back();
      below.pop_back();
      auto* entity = dynamic_cast<TEntity*>(e);
      if (!entity || reached.count(e) || !seen.insert(e).second) continue;
      const TElementList items = entity->Items();
      for (TElement* c : items) {
        if (!c) continue;
        if (!reached.count(c)) below.push_back(c);
        else if (heldByReached(c))
          while (std::find(entity->Items().begin(), entity->Items().end(), c) != entity->Items().end())
            entity->SetElementToRemove(c);
      }
    }
  }
  // Loose elements that nothing reaches: freeing one frees what it holds, so
  // one still holding anything reached stays.
  auto holdsReached = [&](TElement* top) {
    std::unordered_set<TElement*> seen;
    std::vector<TElement*> below{top};
    while (!below.empty()) {
      TElement* e = below.back();
      below.pop_back();
      if (!e || !seen.insert(e).second) continue;
      if (reached.count(e)) return true;
      if (auto* entity = dynamic_cast<TEntity*>(e))
        for (TElement* c : entity->Items()) below.push_back(c);
    }
    return false;
  };
  std::vector<TElement*> doomed;
  for (TElement* e : elements_)
    if (e && !adopted_.count(e) && !reached.count(e) && !holdsReached(e)) doomed.push_back(e);
  if (doomed.empty()) return;
  std::unordered_set<TElement*> gone(doomed.begin(), doomed.end());
  for (TElement*& e : elements_)
    if (gone.count(e)) e = nullptr;
  if (container_) container_->Clear();
  for (TElement* e : doomed) delete e;
}

void TNerionLoader::Execute() {
  TTool::Execute();
  BeginLoad();
  try {
    CreateContainers();
    ReadHeader();
    ReadClassTable();
    ReadElementList();
  } catch (...) {
    FreeElementsRead();
    FreeContainer();
    EndLoad();
    throw;
  }
  ForgetFreedElements();
  TElement* output = lastNumber_ >= 0 ? elements_[lastNumber_] : nullptr;
  if (!output) FreeElementsRead();  // nothing to hand over
  else FreeUnreached(output);
  refs_.clear();
  SetOutput(output);
  elements_.clear();
  FreeContainer();
  EndLoad();
}

void TNerionLoader::AddClassDescriptor(const std::string& name) {
  const TClassInfo* cls = FindElementClass(name);
  if (cls) CheckFileClass(Classes, FileName, *cls);
  auto* record = new TNerionClass;
  if (cls) {
    record->SetElementClass(cls);
  } else {
    StreamMessage(FileName, name + " - Unknown class !");
    record->SetElementClass(&TOwnerEntity::StaticClass());
    record->SetName(name + " ?");
  }
  classTable_->SetNextElement(record);  // descriptor n of the stream at index n
  descriptor_ = record;
}

void TNerionLoader::PostPropertyMessage(TNerionClassProperty* prop, const std::string& ending) {
  StreamMessage(FileName, descriptor_->GetName() + " property \"" + prop->GetName() + "\"" + ending);
}

void TNerionLoader::AddPropertyDescriptor(const std::string& name, int32_t storedKind) {
  auto* prop = new TNerionClassProperty;
  prop->SetName(name);
  prop->LostTypeKind = static_cast<uint8_t>(storedKind);
  prop->OfClass = descriptor_->ElementClass();
  descriptor_->SetNextElement(prop);
  int index = descriptor_->IndexOfProp(name);
  if (index < 0) {
    prop->LostProperty = true;
    prop->PropIndex = -1;
    StreamMessage(FileName, descriptor_->GetName() + " lost property: " + name);
    return;
  }
  prop->PropIndex = index;
  const TPropInfo* p = descriptor_->PropInfo(index);
  int current = p->Kind;
  bool accept, convert = false;
  if (current == storedKind || (IsTextKind(current) && IsTextKind(storedKind))) accept = true;
  else if (IsTextKind(current)) accept = convert = storedKind != rtl::tkClass;
  else accept = convert = IsTextKind(storedKind) && current != rtl::tkClass;
  if (!accept) {
    prop->PropIndex = -1;
    PostPropertyMessage(prop, " type error: " + std::to_string(storedKind));
    return;
  }
  if (convert) {
    prop->TypeMishmash = true;
    PostPropertyMessage(prop, " type conv.: " + TypeKindName(storedKind) + " to " + TypeKindName(current));
  }
  if (p->StoredFlag != rtl::Stored::Never && storedKind == rtl::tkClass && p->PropClass() &&
      !p->PropClass()->InheritsFrom(TElement::StaticClass()))
    PostPropertyMessage(prop, " is not Element!");
}

TNerionClassProperty* TNerionLoader::PropertyDescriptor(int index) {
  if (!descriptor_ || index < 0 || index >= descriptor_->GetCount())
    throw EReadError("Chybné číslo vlastnosti " + std::to_string(index));
  return static_cast<TNerionClassProperty*>(descriptor_->Items()[index]);
}

void TNerionLoader::CreateElement(int32_t classNumber) {
  CheckElementCount(Classes, FileName, elements_.size());
  if (classNumber < 0 || classNumber >= classTable_->GetCount())
    throw EReadError("Chybné číslo třídy " + std::to_string(classNumber));
  descriptor_ = static_cast<TNerionClass*>(classTable_->Items()[classNumber]);
  TObject* obj = descriptor_->ElementClass()->Create();
  auto* element = dynamic_cast<TElement*>(obj);
  if (!element) {
    delete obj;
    throw EReadError(descriptor_->GetName() + " nelze vytvořit");
  }
  instance_->SetObject(element);
  current_ = element;
  currentSlot_ = static_cast<int32_t>(elements_.size()) - 1;
  elements_.back() = element;
  elementRefs_.resize(elements_.size(), 0);
  elementRefs_.back() = element->RefNumber();
  container_->SetNextElement(element);
}

void TNerionLoader::SetPropertyValue(int index, int32_t kind, const rtl::PropValue& value) {
  TNerionClassProperty* prop = PropertyDescriptor(index);
  const TPropInfo* p = prop->PropIndex < 0 ? nullptr : descriptor_->PropInfo(prop->PropIndex);
  if (!p) return;
  // Short and long texts are one kind here: a file written while a property
  // was a short text still fills it as a long one.
  // Every descriptor names the class's read-only and write-only properties
  // too, but only a file written elsewhere holds a value for one: that is
  // told, once per property and file, and the value dropped.
  if (!p->Readable() || !p->Writable()) {
    if (toldUnsettable_.insert(descriptor_->GetName() + "." + prop->GetName()).second)
      PostPropertyMessage(prop, " is Read or Write Only!");
    return;
  }
  if (kind != p->Kind && !(IsTextKind(kind) && IsTextKind(p->Kind))) return;
  // What the class never stores no file of ours holds: such a setter acts
  // (on the disk, on locks) rather than keeps a value.
  if (p->StoredFlag == rtl::Stored::Never) return;
  try {
    TStoredValuesScope storedValues;
    instance_->SetPropValue(prop->PropIndex, value);
  } catch (const std::exception&) {
    StreamMessage(FileName, "Loader Property Set Error: " + descriptor_->GetName() + " " + prop->GetName());
  }
}

void TNerionLoader::AddChild(int32_t number) {
  auto* parent = dynamic_cast<TEntity*>(current_);
  // A child is a record read before its parent's own record (the saver
  // writes children first): no element can come to hold itself.
  if (!parent || number < 0 || number >= currentSlot_) return;
  TElement* child = LiveElement(number);
  if (!child) return;
  if (!Classes.empty() && adopted_.count(child)) RefuseSecondParent(FileName);
  // One that keeps no owner list goes to one container only (two would both free it).
  if (!IsOwnerAware(child) && adopted_.count(child)) return;
  if (height_.size() < elements_.size()) {
    height_.resize(elements_.size(), 0);
    firstParentLink_.resize(elements_.size(), -1);
  }
  // A parent may refuse a child (a set takes its own rows only): what it
  // did not take stays loose, to be freed if nothing reaches it.
  const size_t before = parent->Items().size();
  try {
    parent->SetNextElement(child);
  } catch (const std::exception&) {
    return;
  }
  if (!LiveElement(number)) return;
  const bool taken = IsOwnerAware(child) ? child->HasOwner(parent)
                                         : parent->Items().size() > before ||
                                               (!parent->Items().empty() && parent->Items().back() == child);
  if (!taken) return;
  adopted_.insert(child);
  parentLinks_.emplace_back(currentSlot_, firstParentLink_[number]);
  firstParentLink_[number] = static_cast<int32_t>(parentLinks_.size()) - 1;
  RaiseHeight(currentSlot_, height_[number] + 1);
}

void TNerionLoader::RaiseHeight(int32_t slot, int32_t levels) {
  // A record still open may have been taken by an element read in place
  // inside it; what it gains later reaches those holders through the links.
  std::vector<std::pair<int32_t, int32_t>> todo{{slot, levels}};
  while (!todo.empty()) {
    auto [at, h] = todo.back();
    todo.pop_back();
    if (h <= height_[at]) continue;
    if (h > kMaxNesting) RefuseTooDeep(FileName);
    height_[at] = h;
    for (int32_t link = firstParentLink_[at]; link >= 0; link = parentLinks_[link].second)
      todo.emplace_back(parentLinks_[link].first, h + 1);
  }
}

// ---------------------------------------------------------------- TStreamLoader

const TClassInfo& TStreamLoader::StaticClass() {
  return rtl::PlainClassInfo<TStreamLoader>("TStreamLoader", TNerionLoader::StaticClass(), "NerionStream");
}

void TStreamLoader::Execute() {
  if (FileName.empty()) throw EBadStreamName("Chybné jméno souboru : " + FileName + " !");
  ReadModelFile(FileName, bytes_);
  lastReported_ = 0;
  std::string magic = bytes_.substr(0, 4);
  if (magic == "TPF0") {
    bytes_.clear();
    LoadElementStream();
    return;
  }
  if (magic != "QAV0") {
    bytes_.clear();
    throw EBadStream(FileName + " ... neznámý typ souboru");
  }
  TReader reader(bytes_.data(), bytes_.size());
  char sig[5];
  reader.ReadSignature(sig);
  reader_ = &reader;
  depth_ = 0;
  try {
    TNerionLoader::Execute();
  } catch (const EReadError& e) {
    reader_ = nullptr;
    bytes_.clear();
    throw EBadStream(FileName + " ... " + e.Message());
  } catch (...) {
    reader_ = nullptr;
    bytes_.clear();
    throw;
  }
  reader_ = nullptr;
  bytes_.clear();
}

void TStreamLoader::LoadElementStream() {
  TLoader loader;
  loader.SetName(FileName);
  loader.Classes = Classes;
  loader.Execute();
  SetOutput(loader.GetOutput());
}

int32_t TStreamLoader::GetStreamSize() { return static_cast<int32_t>(bytes_.size()); }

void TStreamLoader::ElementRead() {
  size_t pos = reader_->Position();
  if (pos / 200 <= lastReported_ / 200) return;
  lastReported_ = pos;
  Progress(static_cast<int32_t>(pos));
  ProgressText(std::to_string(pos) + " bytů z celkových " + std::to_string(bytes_.size()));
  Application().ProcessMessages();
}

void TStreamLoader::ReadHeader() {
  for (int i = 0; i < 3; ++i) reader_->ReadString();
}

void TStreamLoader::ReadClassDescriptor() {
  // A descriptor that does not read leaves the class numbers of the stream
  // unknown: the file cannot be followed further.
  try {
    std::string name = reader_->ReadString();
    reader_->ReadInteger();  // descriptors are numbered by their order
    AddClassDescriptor(name);
    reader_->ReadListBegin();
    while (!reader_->EndOfList()) {
      std::string prop = reader_->ReadString();
      int32_t kind = reader_->ReadInteger();
      AddPropertyDescriptor(prop, kind);
    }
    reader_->ReadListEnd();
  } catch (const EStreamStructureError&) {
    throw;
  } catch (const EReadError& e) {
    throw EStreamStructureError(e.Message());
  }
}

void TStreamLoader::ReadElementList() {
  if (++depth_ > kMaxNesting) throw EStreamStructureError(kInvalidValue);
  try {
    reader_->ReadListBegin();
    while (!reader_->EndOfList()) {
      int32_t entry = reader_->ReadInteger();
      if (entry == -1) ReadClassDescriptor();
      else ReadRecord(entry);
      ElementRead();
    }
    reader_->ReadListEnd();
  } catch (const EStreamStructureError&) {
    throw;
  } catch (const EReadError& e) {
    // Where an entry or a list should begin, something else stands.
    throw EStreamStructureError(e.Message());
  }
  --depth_;
}

void TStreamLoader::ReadRecord(int32_t classNumber) {
  auto slot = static_cast<int32_t>(elements_.size());
  elements_.push_back(nullptr);
  int stage = 0;
  try {
    CreateElement(classNumber);
    stage = 1;
    reader_->ReadInteger();  // the element number: its place in the stream says the same
    stage = 2;
    ReadProperties();
    stage = 3;
    ReadChildren();
  } catch (const EStreamStructureError&) {
    throw;
  } catch (const EModelFileRefused&) {
    throw;
  } catch (const Exception& e) {
    // The record is passed over by its list structure; the rest of the file
    // reads on.
    std::string name = descriptor_ && stage > 0 ? descriptor_->GetName() : std::string();
    StreamMessage(FileName, "Loader Error: " + name + " " + e.Message());
    SkipRestOfRecord(stage);
  }
  lastNumber_ = slot;
}

void TStreamLoader::SkipRestOfRecord(int stage) {
  try {
    if (stage <= 1) reader_->SkipValue();  // the element number
    if (stage <= 2) reader_->SkipValue();  // the property list
    if (stage <= 3) {
      int32_t children = reader_->ReadInteger();
      if ((children & 0xFF) != 0) reader_->SkipValue();
    }
  } catch (const EStreamStructureError&) {
    throw;
  } catch (const EReadError& e) {
    throw EStreamStructureError(e.Message());
  }
}

void TStreamLoader::ReadProperties() {
  try {
    reader_->ReadListBegin();
  } catch (const EStreamStructureError&) {
    throw;
  } catch (const EReadError& e) {
    throw EStreamStructureError(e.Message());
  }
  while (!reader_->EndOfList()) {
    try {
      int index = reader_->ReadInteger();
      TNerionClassProperty* prop = PropertyDescriptor(index);
      // An element read in place for this property that the property does not
      // take (another kind, read-only, refused) is freed once it is settled.
      int32_t inPlace = -1;
      struct DropIfUntaken {
        TStreamLoader* loader;
        TNerionClassProperty* prop;
        const int32_t& slot;
        ~DropIfUntaken() {
          if (slot >= 0) loader->DropUntaken(slot, prop);
        }
      } drop{this, prop, inPlace};
      int stored = prop->LostTypeKind;
      rtl::PropValue value;
      switch (stored) {
        case rtl::tkInteger: case rtl::tkEnumeration: case rtl::tkSet:
          value = int64_t{reader_->ReadInteger()};
          break;
        case rtl::tkChar:
          value = int64_t{static_cast<unsigned char>(reader_->ReadChar())};
          break;
        case rtl::tkFloat:
          value = reader_->ReadFloat();
          break;
        case rtl::tkString: case rtl::tkLString:
          value = reader_->ReadString();
          break;
        case rtl::tkClass:
          value = static_cast<TObject*>(ReadElementRef(prop, &inPlace));
          break;
        default:
          throw EReadError(kInvalidValue);
      }
      if (!prop->TypeMishmash) {
        SetPropertyValue(index, stored, value);
        continue;
      }
      int current = prop->GetTypeKind();
      if (IsTextKind(current)) {
        std::string text;
        if (stored == rtl::tkFloat) text = rtl::FloatToStrGeneral(std::get<double>(value), 15);
        else if (stored == rtl::tkChar) text = std::string(1, static_cast<char>(std::get<int64_t>(value)));
        else if (std::holds_alternative<int64_t>(value)) text = std::to_string(std::get<int64_t>(value));
        else continue;
        SetPropertyValue(index, current, text);
      } else if (std::holds_alternative<std::string>(value)) {
        const std::string& text = std::get<std::string>(value);
        switch (current) {
          case rtl::tkInteger: case rtl::tkEnumeration: case rtl::tkSet: {
            int32_t n = 0;
            if (!rtl::TryStrToInt(text, n)) n = 0;
            SetPropertyValue(index, current, int64_t{n});
            break;
          }
          case rtl::tkChar:
            SetPropertyValue(index, current, int64_t{static_cast<unsigned char>(text.empty() ? '-' : text[0])});
            break;
          case rtl::tkFloat:
            SetPropertyValue(index, current, StrToFloatLenient(text));
            break;
          default:
            break;  // no text form for this kind
        }
      }
    } catch (const EStreamStructureError&) {
      throw;
    } catch (const EModelFileRefused&) {
      throw;
    } catch (const Exception& e) {
      StreamMessage(FileName, "Loader Error: " + descriptor_->GetName() + " " + e.Message());
      while (!reader_->EndOfList()) reader_->SkipValue();
      break;
    }
  }
  reader_->ReadListEnd();
}

void TStreamLoader::DropUntaken(int32_t slot, TNerionClassProperty* prop) noexcept {
  if (slot < 0 || slot >= static_cast<int32_t>(elements_.size())) return;
  TElement* e = elements_[slot];
  if (!e || adopted_.count(e)) return;
  try {
    TStoredValuesScope storedValues;
    rtl::PropValue now;
    if (prop->PropIndex >= 0 && instance_->Object() && instance_->GetPropValue(prop->PropIndex, now) &&
        std::holds_alternative<TObject*>(now) && std::get<TObject*>(now) == e)
      return;
  } catch (...) {
    return;  // not known whether it was taken: kept rather than freed twice
  }
  elements_[slot] = nullptr;
  if (container_) container_->Clear();  // holds without owning; rebuilt below
  for (TElement* other : elements_)
    if (other) container_->SetNextElement(other);
  delete e;
}

TElement* TStreamLoader::ReadElementRef(TNerionClassProperty* prop, int32_t* inPlaceSlot) {
  int32_t n = reader_->ReadInteger();
  if (n == -1) return nullptr;
  if (n == -2) {
    TNerionClass* savedDescriptor = descriptor_;
    TElement* savedCurrent = current_;
    int32_t savedSlot = currentSlot_;
    int32_t savedLast = lastNumber_;
    lastNumber_ = -1;
    ReadElementList();
    TElement* target = LiveElement(lastNumber_);
    if (target) target->ID = -1;
    if (target && inPlaceSlot) *inPlaceSlot = lastNumber_;
    if (target) refs_.emplace(savedCurrent, target);
    lastNumber_ = savedLast;
    descriptor_ = savedDescriptor;
    current_ = savedCurrent;
    currentSlot_ = savedSlot;
    instance_->SetObject(savedCurrent);
    return target;
  }
  if (TElement* target = LiveElement(n)) {
    refs_.emplace(current_, target);
    return target;
  }
  StreamMessage(FileName, "Loader Error: " + descriptor_->GetName() + " ClassProperty " + prop->GetName());
  return nullptr;
}

void TStreamLoader::ReadChildren() {
  int32_t flag;
  try {
    flag = reader_->ReadInteger();
    if ((flag & 0xFF) == 0) return;
    reader_->ReadListBegin();
  } catch (const EStreamStructureError&) {
    throw;
  } catch (const EReadError& e) {
    throw EStreamStructureError(e.Message());
  }
  while (!reader_->EndOfList()) {
    if (reader_->NextValue() >= vaInt8 && reader_->NextValue() <= vaInt32) AddChild(reader_->ReadInteger());
    else reader_->SkipValue();
  }
  reader_->ReadListEnd();
}

const TClassInfo& TLoad::StaticClass() {
  return rtl::PlainClassInfo<TLoad>("TLoad", TStreamLoader::StaticClass(), "NerionStream");
}

// ---------------------------------------------------------------- TSaver, TLoader

const TClassInfo& TSaver::StaticClass() {
  return rtl::PlainClassInfo<TSaver>("TSaver", TRecursor::StaticClass(), "NerionStream");
}

TSaver::TSaver() { SetName("NERION.QAV"); }

void TSaver::Execute() {
  SetHourGlass(true);
  TWriter writer;
  writer_ = &writer;
  counter_ = 0;
  entered_.clear();
  try {
    if (TElement* input = GetInput()) {
      input->MarkTree();
      mark_ = CurrentVisitMark();
    }
    writer.WriteSignature("TPF0");
    writer.WriteListBegin();
    TRecursor::Execute();
    writer.WriteListEnd();
  } catch (...) {
    writer_ = nullptr;
    entered_.clear();
    SetHourGlass(false);
    throw;
  }
  writer_ = nullptr;
  entered_.clear();
  SetHourGlass(false);
  if (!rtl::WriteFileBytes(GetName(), writer.Bytes())) throw Exception(rtl::FileNotWrittenText(GetName()));
}

bool TSaver::GoInside(TElement* element) { return TRecursor::GoInside(element) && !entered_.count(element); }

void TSaver::WalkEntity(TElement* element) {
  // Each entity is gone into once per save: what it holds is written the
  // first time, and an element held by several is not walked once per path.
  entered_.insert(element);
  TRecursor::WalkEntity(element);
}

void TSaver::ProcessElement(TElement* element) {
  if (!element || element->ID > mark_) return;
  element->ID = counter_++;
  element->SaveToWriter(*writer_);
}

const TClassInfo& TLoader::StaticClass() {
  return rtl::PlainClassInfo<TLoader>("TLoader", TTool::StaticClass(), "NerionStream");
}

TLoader::TLoader() { SetName("NERION.QAV"); }

void TLoader::Execute() {
  TTool::Execute();
  std::string name = GetName();
  if (name.empty()) throw EBadStreamName("Chybné jméno streamu : " + name + " !");
  std::string bytes;
  ReadModelFile(name, bytes);
  SetHourGlass(true);
  TReader reader(bytes.data(), bytes.size());
  TLoadedElements loaded(Classes.empty() ? std::string() : name);
  // Levels below each entity read: children are earlier records, complete.
  std::unordered_map<TElement*, int32_t> levels;
  std::string className;
  bool failed = false;
  char sig[5] = {};
  if (bytes.size() >= 4) reader.ReadSignature(sig);
  if (std::string(sig) != "TPF0") {
    SetHourGlass(false);
    throw EReadError("Soubor nemá formát uloženého modelu");
  }
  try {
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
      className.clear();
      className = reader.ReadString();
      const TClassInfo* cls = FindElementClass(className);
      if (!cls) {
        rtl::MessageDlg("Neregistrovaný element: " + className, rtl::MsgDlgType::Error, rtl::mbOK);
        failed = true;
        break;
      }
      CheckFileClass(Classes, name, *cls);
      CheckElementCount(Classes, name, static_cast<size_t>(loaded.GetCount()) + 1);
      auto* element = dynamic_cast<TElement*>(cls->Create());
      if (!element) throw EReadError(className);
      // Appended before it reads itself: a failure halfway leaves it where
      // the clean-up finds it with what it holds.
      try {
        element->LoadFromReader(reader, &loaded);
      } catch (...) {
        loaded.SetNextElement(element);
        throw;
      }
      loaded.SetNextElement(element);
      if (auto* entity = dynamic_cast<TEntity*>(element)) {
        int32_t below = 0;
        for (TElement* c : entity->Items()) {
          if (!c) continue;
          auto it = levels.find(c);
          below = std::max(below, (it == levels.end() ? 0 : it->second) + 1);
        }
        if (below > kMaxNesting) RefuseTooDeep(name);
        levels[element] = below;
      }
    }
    if (!failed) reader.ReadListEnd();
  } catch (const EModelFileRefused&) {
    FreeLoose(loaded.Items());
    loaded.Clear();
    SetHourGlass(false);
    throw;
  } catch (const Exception&) {
    rtl::MessageDlg("Chyba při čtení elementu: " + className, rtl::MsgDlgType::Error, rtl::mbOK);
    failed = true;
  }
  if (failed) {
    // Reading broke off: a part of a tree is no tree to hand over.
    FreeLoose(loaded.Items());
    SetOutput(nullptr);
  } else {
    TElement* output = loaded.GetCount() > 0 ? loaded.Items().back() : nullptr;
    // Elements read besides the one handed over that no other element asked
    // for and that hold nothing: nobody could ever free them.
    std::vector<TElement*> loose;
    for (TElement* e : loaded.Items()) {
      auto* entity = dynamic_cast<TEntity*>(e);
      if (e && e != output && !loaded.Handed(e) && (!entity || entity->Items().empty())) loose.push_back(e);
    }
    loaded.Clear();
    for (TElement* e : loose) delete e;
    SetOutput(output);
  }
  loaded.Clear();
  SetHourGlass(false);
}

void RegisterModelStreamClasses() {
  for (const TClassInfo* c :
       {&TLoad::StaticClass(), &TSave::StaticClass(), &TLoader::StaticClass(), &TSaver::StaticClass()})
    RegisterElementClass(*c);
}

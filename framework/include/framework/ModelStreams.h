#pragma once
// Model files (*.QAV). Two stream formats share one typed-value encoding:
//   "QAV0"  property-driven: class descriptors name each class's published
//           properties once; each element is written as its non-zero stored
//           properties, its references and the numbers of its children
//           (TSave writes it, TLoad reads it);
//   "TPF0"  element-written: each element writes and reads its own fields
//           (TSaver writes it; TLoader and TLoad read it).
// Element numbers are the sequence numbers of the element records in stream
// order, from 0; references inside a file are such numbers, never addresses.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/Element.h"
#include "framework/NerionClasses.h"
#include "framework/Recursor.h"
#include "framework/Tools.h"
#include "rtl/Exception.h"

// A file name that cannot name a model file.
class EBadStreamName : public Exception {
 public:
  using Exception::Exception;
};

// A file that is missing, of an unknown type, or whose structure cannot be followed.
class EBadStream : public Exception {
 public:
  using Exception::Exception;
};

// A model file refused whole: it holds a class that does not belong in it, or
// elements nested deeper than the loader follows, or it is too large to be
// read, a link or a special file. Nothing of it was kept; the message names
// the file.
class EModelFileRefused : public EBadStream {
 public:
  using EBadStream::EBadStream;
};

// The classes a model file may hold, by name; an empty list admits every
// registered class (a class the registry does not know reads as before).
using TModelFileClasses = std::vector<std::string>;

// The most elements a file loaded with a class list may hold (the files of
// a data folder hold a few thousand); one of more is refused whole. Each of
// its elements is held by one parent at most.
constexpr int32_t kMaxDataFolderElements = 250000;

// A value that does not read as asked ("Chybná hodnota vlastnosti", "Soubor
// nemá formát uloženého modelu"). The reader stays at the start of the offending value.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// The stream ends inside a value, or holds a byte that starts no value: the
// structure cannot be followed any further.
class EStreamStructureError : public EReadError {
 public:
  using EReadError::EReadError;
};

// Value markers of the typed-value encoding.
enum TValueType : uint8_t {
  vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5,
  vaString = 6, vaLString = 12, vaWString = 18, vaUTF8String = 20
};

// 80-bit extended precision (64-bit mantissa with explicit integer bit, 15-bit
// exponent, sign), little-endian. Every double converts exactly; on the way
// back the mantissa is rounded to nearest, ties to even.
std::array<uint8_t, 10> DoubleToExtended(double value);
double ExtendedToDouble(const std::array<uint8_t, 10>& bytes);

// Name of a type kind as the loader's messages print it ("tkInteger" ...).
std::string TypeKindName(int kind);

// Writes typed values into a byte buffer.
class TWriter {
 public:
  const std::string& Bytes() const { return bytes_; }
  void WriteSignature(const char (&magic)[5]) { bytes_.append(magic, 4); }
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteInteger(int32_t value);
  void WriteFloat(double value);
  // Texts are code-page-1250 bytes; a text with a byte above 127 goes out as UTF-8.
  void WriteString(const std::string& text);
  void WriteChar(char c) { WriteString(std::string(1, c)); }
  void WriteValue(TValueType type) { bytes_.push_back(static_cast<char>(type)); }
  // Bytes as they are, without a value marker.
  void WriteBuffer(const void* data, size_t size) { Raw(data, size); }
  // Fields of raw blocks: little-endian whatever the machine.
  void WriteRawInt32(int32_t value);
  void WriteRawDouble(double value);

 private:
  void Raw(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
  std::string bytes_;
};

// Reads typed values from bytes held in memory (not owned). A value of the
// wrong type raises EReadError and leaves the position at that value; an
// unknown marker or a value running past the end raises EStreamStructureError.
class TReader {
 public:
  TReader(const char* data, size_t size) : data_(data), size_(size) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  bool AtEnd() const { return pos_ >= size_; }

  // The marker of the next value, not consumed.
  TValueType NextValue();
  bool EndOfList() { return NextValue() == vaNull; }
  void ReadSignature(char (&magic)[5]);
  void ReadListBegin();
  void ReadListEnd();
  int32_t ReadInteger();
  double ReadFloat();
  std::string ReadString();
  char ReadChar();
  // Passes over one value, a whole list with everything nested in it included.
  void SkipValue();
  // Bytes as they are, without a value marker.
  void ReadBuffer(void* data, size_t size);
  int32_t ReadRawInt32();
  double ReadRawDouble();

 private:
  void Need(size_t n);
  template <class T>
  T Raw();
  size_t pos_ = 0;
  const char* data_;
  size_t size_;
};

// ---------------------------------------------------------------- property-driven stream "QAV0"

// Writes the tree below Input; the writing itself is left to a subclass.
class TNerionSaver : public TRecursor {
  SX_CLASS(TNerionSaver)
 public:
  TNerionSaver();
  ~TNerionSaver() override;

  std::string FileName;
  std::string Comment = "No comment";

  virtual void PrepareClassTable();
  virtual void CreateEmptyClassTable();
  virtual void WriteHeader() {}
  virtual void EnsureClassDescriptor(TElement* element);
  virtual void WriteClassDescriptor(TNerionClass* record) {}
  virtual void WriteElementHeader(int32_t classNumber, int32_t elementNumber) {}
  virtual void WriteProperties(TElement* element);
  virtual void WriteChildren(TElement* element) {}
  virtual void WriteOrdinal(int index, int32_t value) {}
  virtual void WriteCharValue(int index, char value) {}
  virtual void WriteFloatValue(int index, double value) {}
  virtual void WriteTextValue(int index, const std::string& value) {}
  virtual void WriteElementRef(int index, TElement* element) {}

  void Execute() override;
  std::string GetParamName(int index) override { return "FileName"; }
  bool GoInside(TElement* element) override;
  void WalkEntity(TElement* element) override;
  bool VisitAfter(TElement* element) override { return true; }
  void ProcessElement(TElement* element) override;

  TNerionClasses* ClassTable() { return classTable_; }
  int32_t ElementCounter() const { return counter_; }

 protected:
  // Writes one element and its unwritten children in place, as the value of a reference.
  void WriteInPlace(TElement* element);
  // Has the element a record in this stream (its ID is its number)?
  bool IsWritten(TElement* element);
  void PostPropertyMessage(TNerionClass* record, int index, const std::string& ending);

  TElement* current_ = nullptr;
  int propIndex_ = -1;
  TNerionClasses* classTable_ = nullptr;
  TNerionInstance* instance_ = nullptr;
  int32_t counter_ = 0;
  int32_t mark_ = 0;
  TNerionClass* lastRecord_ = nullptr;
  std::unordered_map<const TClassInfo*, TNerionClass*> records_;
  std::unordered_map<TElement*, int32_t> written_;
  std::unordered_set<TElement*> walking_;  // entities on the path of the walk
  std::unordered_set<TElement*> inPlace_;  // elements being written in place
};

// Writes the "QAV0" format into a file.
class TStreamSaver : public TNerionSaver {
  SX_CLASS(TStreamSaver)
 public:
  void Execute() override;
  void WriteHeader() override;
  void WriteClassDescriptor(TNerionClass* record) override;
  void WriteElementHeader(int32_t classNumber, int32_t elementNumber) override;
  void WriteProperties(TElement* element) override;
  void WriteChildren(TElement* element) override;
  void WriteOrdinal(int index, int32_t value) override;
  void WriteCharValue(int index, char value) override;
  void WriteFloatValue(int index, double value) override;
  void WriteTextValue(int index, const std::string& value) override;
  void WriteElementRef(int index, TElement* element) override;

 protected:
  TWriter* writer_ = nullptr;
};

// The saver that callers create: FileName, Input, Execute.
class TSave : public TStreamSaver {
  SX_CLASS(TSave)
 public:
  TSave() = default;
  explicit TSave(const std::string& fileName) { FileName = fileName; }
};

// Reads a tree; the reading itself is left to a subclass.
class TNerionLoader : public TTool {
  SX_CLASS(TNerionLoader)
 public:
  TNerionLoader();
  ~TNerionLoader() override;

  std::string FileName;
  // The classes the file may hold; a descriptor of any other refuses the file,
  // and so does, with a list, an element listed under a second parent or an
  // element beyond kMaxDataFolderElements.
  TModelFileClasses Classes;
  TQuickEntity* GetContainer() { return container_; }

  virtual void BeginLoad();
  virtual void EndLoad();
  virtual void ElementRead() {}
  virtual int32_t GetStreamSize() { return 0; }
  virtual void CreateContainers();
  virtual void FreeContainer();
  virtual void CreateClassTable();
  virtual void ReadHeader() {}
  virtual void ReadClassTable() {}
  virtual void ReadClassDescriptor() {}
  virtual void AddClassDescriptor(const std::string& name);
  virtual void AddPropertyDescriptor(const std::string& name, int32_t storedKind);
  virtual void ReadElementList() {}
  virtual void CreateElement(int32_t classNumber);
  virtual void ReadProperties() {}
  virtual void SetPropertyValue(int index, int32_t kind, const rtl::PropValue& value);
  virtual void ReadChildren() {}
  virtual void AddChild(int32_t number);

  void Execute() override;
  std::string GetParamName(int index) override { return "FileName"; }

 protected:
  TNerionClassProperty* PropertyDescriptor(int index);
  void PostPropertyMessage(TNerionClassProperty* prop, const std::string& ending);
  // Frees what was read when reading has to be given up.
  void FreeElementsRead();

  TQuickEntity* container_ = nullptr;
  TNerionClass* descriptor_ = nullptr;
  TElement* current_ = nullptr;
  int32_t currentSlot_ = -1;  // the number of current_ in the stream
  TNerionInstance* instance_ = nullptr;
  TNerionClasses* classTable_ = nullptr;
  int32_t lastNumber_ = -1;
  // Element n of the stream, nullptr where its record was abandoned.
  std::vector<TElement*> elements_;
  // The reference numbers of elements_: a set that keeps one element only
  // frees the one it held when it takes the next.
  std::vector<int32_t> elementRefs_;
  // Element n, nullptr (and its slot cleared) once something freed it.
  TElement* LiveElement(int32_t n);
  // Clears the slots of the elements freed during the load.
  void ForgetFreedElements();
  // Elements whose records are complete, and those held by an entity of this stream.
  std::unordered_set<TElement*> adopted_;
  // Element properties read: the element whose property it is, the element it names.
  std::unordered_multimap<TElement*, TElement*> refs_;
  // The properties (class and property name) whose values this file holds
  // although they cannot be set: each is told once.
  std::unordered_set<std::string> toldUnsettable_;
  // Levels of elements below element n through the child links of this load,
  // and those links from the child's side (a list of parents per element:
  // the first link's index, then each link's next), so that an element
  // taken while its own record is still open passes its depth on upwards.
  std::vector<int32_t> height_;
  std::vector<int32_t> firstParentLink_;
  std::vector<std::pair<int32_t, int32_t>> parentLinks_;  // parent, next link
  // The element at `slot` has `levels` levels below it: raised along the
  // parent links; a tree deeper than the bound refuses the file.
  void RaiseHeight(int32_t slot, int32_t levels);
  // After a load that gave `output`: frees every element read that neither
  // the output reaches (through children and element properties) nor an
  // entity holds, unless something below it is reached.
  void FreeUnreached(TElement* output);
};

// Reads the "QAV0" format from a file; hands a "TPF0" file to a TLoader.
class TStreamLoader : public TNerionLoader {
  SX_CLASS(TStreamLoader)
 public:
  void Execute() override;
  virtual void LoadElementStream();

  void ElementRead() override;
  int32_t GetStreamSize() override;
  void ReadHeader() override;
  void ReadClassDescriptor() override;
  void ReadElementList() override;
  void ReadProperties() override;
  void ReadChildren() override;

 protected:
  // An element by number, or read in place (its slot in `inPlaceSlot`).
  TElement* ReadElementRef(TNerionClassProperty* prop, int32_t* inPlaceSlot = nullptr);
  // Frees an element read in place for property `prop` that the property did
  // not take and no entity holds: nothing else would ever free it.
  void DropUntaken(int32_t slot, TNerionClassProperty* prop) noexcept;
  void ReadRecord(int32_t classNumber);
  void SkipRestOfRecord(int stage);

  std::string bytes_;
  TReader* reader_ = nullptr;
  size_t lastReported_ = 0;
  int depth_ = 0;
};

// The loader that callers create: FileName, Execute, take Output.
class TLoad : public TStreamLoader {
  SX_CLASS(TLoad)
 public:
  TLoad() = default;
  explicit TLoad(const std::string& fileName) { FileName = fileName; }
};

// ---------------------------------------------------------------- element-written stream "TPF0"

// Writes the tree below Input into the file named by its Name.
class TSaver : public TRecursor {
  SX_CLASS(TSaver)
 public:
  TSaver();
  void Execute() override;
  bool GoInside(TElement* element) override;
  void WalkEntity(TElement* element) override;
  bool VisitAfter(TElement* element) override { return true; }
  void ProcessElement(TElement* element) override;

 private:
  std::unordered_set<TElement*> entered_;  // entities gone into by this save
  TWriter* writer_ = nullptr;
  int32_t counter_ = 0;
  int32_t mark_ = 0;
};

// Reads the file named by its Name; Output := the last element read.
class TLoader : public TTool {
  SX_CLASS(TLoader)
 public:
  TLoader();
  // The classes the file may hold; a record of any other refuses the file,
  // and so does, with a list, an element listed under a second parent or an
  // element beyond kMaxDataFolderElements.
  TModelFileClasses Classes;
  void Execute() override;
};

void RegisterModelStreamClasses();

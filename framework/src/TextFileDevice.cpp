/*
 * Writes text to a file that is created or emptied when its name is set. Close keeps the name, so
 * Open can reopen the file and append. Outside a batch each write is flushed; within one, flushing
 * waits for the last EndBatch. With no file open, writes do nothing.
 */
#include "framework/TextFileDevice.h"

#include "framework/NerionClasses.h"
#include "framework/StoredValues.h"
#include "rtl/Files.h"

const TClassInfo& TTextFileDevice::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTextFileDevice>("TTextFileDevice", &TDevice::StaticClass(), "StdTxt")
                                     .prop("FileName", &TTextFileDevice::GetFileName, &TTextFileDevice::SetFileName);
  return info;
}

TTextFileDevice::~TTextFileDevice() {
  if (file_) std::fclose(file_);
}

// While stored values are read or written the name is only given and taken:
// the file is created when the name is set again.
std::string TTextFileDevice::GetFileName() const { return file_ || ReadingStoredValues() ? name_ : std::string(); }

void TTextFileDevice::SetFileName(const std::string& name) {
  if (ReadingStoredValues()) {
    if (!file_) name_ = name;
    return;
  }
  Close();
  // Cleared only after Close, whose error text needs the old name. If creation then fails, Open
  // finds no name and cannot append to the previous file.
  name_.clear();
  std::FILE* f = std::fopen(rtl::LocalPath(name).c_str(), "wb");
  if (!f) throw EInOutError("Nelze vytvořit soubor " + name);
  file_ = f;
  name_ = name;
}

void TTextFileDevice::Write(const std::string& bytes) {
  if (!file_) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || (batch_ == 0 && std::fflush(file_) != 0))
    throw EInOutError("Chyba zápisu do souboru " + name_);
}

void TTextFileDevice::EndBatch() {
  // With batch_ at 2, the first call only lowers it to 1; the second reaches 0 and flushes.
  if (batch_ > 0 && --batch_ == 0 && file_ && std::fflush(file_) != 0) throw EInOutError("Chyba zápisu do souboru " + name_);
}

void TTextFileDevice::WriteText(const std::string& text) { Write(text); }

void TTextFileDevice::WriteLine(const std::string& text) {
  if (!file_) return;
  // Not flushed here: the Write of the line end flushes both together.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) throw EInOutError("Chyba zápisu do souboru " + name_);
  Write("\r\n");
}

void TTextFileDevice::Open() {
  if (file_ || name_.empty()) return;
  std::FILE* f = std::fopen(rtl::LocalPath(name_).c_str(), "ab");
  if (!f) throw EInOutError("Nelze otevřít soubor " + name_);
  file_ = f;
}

void TTextFileDevice::Close() {
  if (!file_) return;
  std::FILE* f = file_;
  // Cleared before fclose, which ends the stream even when it fails; the destructor would
  // otherwise close it twice.
  file_ = nullptr;
  if (std::fclose(f) != 0) throw EInOutError("Chyba zápisu do souboru " + name_);
}

void RegisterTextDeviceClasses() { RegisterElementClass(TTextFileDevice::StaticClass()); }

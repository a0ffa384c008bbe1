#pragma once
// A device that writes text into a file instead of drawing: the exchange
// exporters write their files through it, line by line with CR LF. Texts are
// written as the code-page-1250 bytes they are.
#include <cstdio>
#include <string>

#include "framework/Device.h"
#include "rtl/Exception.h"

// A file the device could not create, write or close.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

class TTextFileDevice : public TDevice {
  SX_CLASS(TTextFileDevice)
 public:
  ~TTextFileDevice() override;

  // The name while the file is open for writing, else "".
  std::string GetFileName() const;
  // Closes the file that is open, then creates (or empties) the named one
  // and opens it for writing; raises EInOutError when it cannot.
  void SetFileName(const std::string& name);
  bool IsOpen() const { return file_ != nullptr; }

  int64_t GetHandle() override { return 0; }
  void SetVisible(bool visible) override {}
  void Clear() override {}
  // Written and flushed at once (at the end of a batch while one runs);
  // nothing happens while no file is open.
  void WriteText(const std::string& text) override;
  // The text and CR LF.
  void WriteLine(const std::string& text) override;
  // A file open for writing stays as it is; a file closed by Close is opened
  // again for appending, so that nothing written later is lost.
  void Open() override;
  void Close() override;
  void ReservedOperation() override {}
  void UpdatePage() override {}

  // While batched, writes stay in the file buffer instead of being flushed
  // one by one; ending the batch flushes them (EInOutError when it cannot).
  // A writer of many lines batches its run, so the file holds every line at
  // its end as it would have.
  void BeginBatch() { ++batch_; }
  void EndBatch();

 private:
  void Write(const std::string& bytes);
  std::FILE* file_ = nullptr;
  int batch_ = 0;
  std::string name_;  // the file last opened; kept after Close for Open
};

void RegisterTextDeviceClasses();

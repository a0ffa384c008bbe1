#pragma once
// Old plan files of fixed 160-character records, one record per species row
// of a storey (or the same 65 fields as a dBase table), with the companion
// description file of 801-byte records (nine texts of a stand description).
//
// Calling order: set FileName, Open; while not Eof: read D1 ... D65, Next.
// Eof turns true on the Next after the last record, which leaves that record
// current. Damaged files end in messages and Eof, never in a hang.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/Element.h"
#include "rtl/Exception.h"

namespace db {
class TTable;
}
class TOwPopisTextMN;
class TStatusControl;

// Bytes of one description record: nine texts, each a length byte and 88 bytes.
inline constexpr int kTlhLineBytes = 89;
inline constexpr int kTlhRecordBytes = 9 * kTlhLineBytes;
using TTlhRecord = std::array<std::string, 9>;
// The nine texts of a record (a length above 88 reads as 88).
TTlhRecord DecodeTlhRecord(const char* bytes);

// The description file of a record file: in its folder, the file name up to
// its first "." followed by the first two characters of the extension and
// ".tlh" (LHP0123.160 gives LHP012316.tlh). Only the file name is looked at,
// so a dot in a folder name changes nothing.
std::string TlhFileNameOf(const std::string& recordFile);

class TUnivStareLHP : public TOwnerEntity {
  SX_CLASS(TUnivStareLHP)
 public:
  static constexpr int kFieldCount = 65;
  static constexpr int kRecordLength = 160;

  TUnivStareLHP();
  ~TUnivStareLHP() override;

  std::string FileName;
  // Whether Open looks for the description file (a reader of the fields only
  // leaves it alone).
  bool ReadDescriptions = true;

  // Opens FileName: a name holding ".DBF" (upper-cased) as a dBase table with
  // the columns D1 ... D65, otherwise as a record file with its description
  // file when one stands at its name; reads the first record. Both files are
  // read only where they are regular files: a record file that is not, or
  // cannot be opened, is told and gives no records (IsOpen false); a
  // description file that is not is told once per name and reader, and the
  // records are read without descriptions.
  void Open();
  bool IsOpen() const { return zaznamy_ != nullptr || table_ != nullptr; }
  void First();
  void Next();
  bool GetEof();
  bool Eof() { return GetEof(); }

  // Field n (1 ... 65) of the current record: its characters in the record
  // (fewer or none at the end of a short line), or its column's text.
  std::string D(int n);
  // 1-based position and length of field n in a record.
  static int FieldPosition(int n);
  static int FieldLength(int n);

  bool HasDescriptionFile() const { return popisy_ != nullptr; }
  // The current description record: empty texts before the first one read
  // and after a record that could not be read.
  const TTlhRecord& Description() const { return popis_; }
  bool HasDescription() const { return maPopis_; }
  std::string DescriptionFileName() const { return popisyJmeno_; }
  // Counts the records made current since opening (also by First): a step of
  // a reading loop that moved nothing can tell.
  int64_t RecordCount() const { return pocet_; }
  bool IsDBase() const { return table_ != nullptr; }

 private:
  void CloseFiles();
  bool OpenRecordFile();
  void OpenDescriptionFile();
  // The next line of the record file; false at its end (a Ctrl-Z ends the
  // file). A line longer than kMaxOldPlanLine raises ELineTooLong naming the
  // file (a record line holds a few hundred bytes).
  class ELineTooLong : public Exception {
   public:
    using Exception::Exception;
  };
  static constexpr size_t kMaxOldPlanLine = size_t(1) << 20;
  bool ReadLine(std::string& line);
  void NextStep();

  std::unique_ptr<db::TTable> table_;
  std::FILE* zaznamy_ = nullptr;
  std::FILE* popisy_ = nullptr;
  std::string popisyJmeno_;
  std::vector<std::string> toldRefused_;  // description files told as refused
  std::string veta_;
  TTlhRecord popis_;
  bool maPopis_ = false;
  int32_t posledniKlic_ = -1;
  bool konec_ = true;
  bool zastaveno_ = false;  // a failure to move ended the reading
  int64_t pocet_ = 0;
};

// Asks for description files (rdz.ini [DATABASE] Popisy_TLH): their full
// names, or none when the window was cancelled.
std::vector<std::string> VyberPopisyTLH();
// A new set of one text record per 801-byte record of every file chosen; the
// caller owns it. Nil when no file was read (the window cancelled, nothing
// chosen, every file refused).
TOwPopisTextMN* NactiPopisyTLH(TStatusControl* progress);
// The text records of one description file appended to `texts` (a partial
// last record is left out); false when the file cannot be read (told: a
// name that stands for anything but a regular file is refused).
bool AppendTlhFile(const std::string& file, TOwPopisTextMN* texts, TStatusControl* progress);

// Registers TUnivStareLHP, which the forest-unit object creates by class name.
void RegisterOldPlanFileClasses();

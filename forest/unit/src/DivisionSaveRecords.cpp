#include "DivisionSaveRecords.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "framework/FileElements.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "rtl/UserName.h"

namespace {

constexpr const char* kSaveRecordSection = "UlozeniOddeleni";
// Generations run from 1 to this and start again at 1.
constexpr uint32_t kMaxSaveGeneration = 999999999;
// What a record may show of its time and its user.
constexpr size_t kMaxSaveRecordShown = 60;

struct TSaveRecord {
  uint32_t Generation = 0;  // 0: none
  std::string Time, User;
};

std::string SaveRecordFile(const std::string& dataDirectory) {
  return rtl::IncludeTrailingPathDelimiter(dataDirectory) + "Sdileni.ini";
}

// Whether the file holds more records than a data directory has divisions:
// then the records are not used (told once per file), and a save goes on as
// without a record.
bool TooManySaveRecords(const std::string& file) {
  if (rtl::DataFolderIniFile(file).ReadSection(kSaveRecordSection).size() <= kMaxDivisionSaveRecords) return false;
  static std::mutex mutex;
  static std::set<std::string> told;
  bool tell = false;
  {
    std::lock_guard lock(mutex);
    tell = told.insert(file).second;
  }
  if (tell)
    rtl::ShowMessage("Záznamy o uložení oddělení v souboru \"" + rtl::ShownPath(file) +
                     "\" nebyly použity: je jich více než " + std::to_string(kMaxDivisionSaveRecords) +
                     ". Oddělení se ukládají bez nich.");
  return true;
}

// A text of the file as a message may show it: one line, of a bounded length.
std::string ShownRecordText(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  text = rtl::Trim(text);
  if (text.size() > kMaxSaveRecordShown) text.resize(kMaxSaveRecordShown);
  return text;
}

// "<generation>;<time>;<user>" with a generation of 1 to 9 digits, not 0;
// anything else is no record.
TSaveRecord ParseSaveRecord(const std::string& value) {
  TSaveRecord r;
  const size_t first = value.find(';');
  const size_t second = first == std::string::npos ? std::string::npos : value.find(';', first + 1);
  if (second == std::string::npos || first == 0 || first > 9) return r;
  uint32_t generation = 0;
  for (size_t i = 0; i < first; ++i) {
    const char c = value[i];
    if (c < '0' || c > '9') return r;
    generation = generation * 10 + static_cast<uint32_t>(c - '0');
  }
  r.Generation = generation;
  r.Time = ShownRecordText(value.substr(first + 1, second - first - 1));
  r.User = ShownRecordText(value.substr(second + 1));
  return r;
}

bool AskOverwriteSave(int32_t division, const TSaveRecord& found) {
  rtl::DialogRequest question = rtl::YesNoRequest(
      "Dotaz na uložení.", "Oddělení " + std::to_string(division) + " mezitím uložil(a) " +
                               (found.User.empty() ? std::string("Neuvedeno") : found.User) + " v " + found.Time +
                               ". Přepsat jeho změny?");
  // Keeping the other save is the answer of a closed question and of a run without a user.
  question.DefaultResult = rtl::mrNo;
  return rtl::UserInteraction().Ask(question) == rtl::mrYes;
}

}  // namespace

std::map<int32_t, uint32_t> ReadDivisionSaveGenerations(const std::string& dataDirectory) {
  std::map<int32_t, uint32_t> generations;
  const std::string file = SaveRecordFile(dataDirectory);
  if (TooManySaveRecords(file)) return generations;
  for (const std::string& line : rtl::DataFolderIniFile(file).ReadSectionValues(kSaveRecordSection)) {
    const size_t eq = line.find('=');
    int32_t division = 0;
    if (!rtl::TryStrToInt(line.substr(0, eq), division)) continue;
    const TSaveRecord r = ParseSaveRecord(line.substr(eq + 1));
    if (r.Generation != 0) generations[division] = r.Generation;
  }
  return generations;
}

TDivisionSaveCheck::TDivisionSaveCheck(const std::string& dataDirectory, int32_t division, uint32_t noted,
                                       const std::string& user)
    : file_(SaveRecordFile(dataDirectory)),
      key_(std::to_string(division)),
      user_(ShownRecordText(user.empty() ? rtl::UserName() : user)),
      division_(division),
      noted_(noted),
      generation_(noted) {
  if (user_.empty()) user_ = "Neuvedeno";
}

bool TDivisionSaveCheck::MayOverwrite() {
  if (TooManySaveRecords(file_)) return true;
  const TSaveRecord found = ParseSaveRecord(rtl::DataFolderIniFile(file_).ReadString(kSaveRecordSection, key_, ""));
  generation_ = found.Generation;
  if (found.Generation == 0 || found.Generation == noted_ || found.Generation == agreed_) return true;
  if (!AskOverwriteSave(division_, found)) return false;
  agreed_ = found.Generation;
  return true;
}

void TDivisionSaveCheck::Advance() {
  if (TooManySaveRecords(file_)) return;
  rtl::TIniFile ini = rtl::DataFolderIniFile(file_);
  previous_ = ini.ReadString(kSaveRecordSection, key_, "");
  const uint32_t last = std::max({ParseSaveRecord(previous_).Generation, noted_, agreed_});
  const uint32_t next = last >= kMaxSaveGeneration ? 1 : last + 1;
  const std::string record = std::to_string(next) + ";" + DateTimeToText(rtl::Now()) + ";" + user_;
  try {
    ini.WriteString(kSaveRecordSection, key_, record);
  } catch (const std::exception& e) {
    rtl::ShowMessage(rtl::ErrorMessage(e));
    return;
  }
  written_ = record;
  generation_ = next;
}

void TDivisionSaveCheck::PutBack() {
  if (written_.empty()) return;
  try {
    rtl::TIniFile ini = rtl::DataFolderIniFile(file_);
    if (ini.ReadString(kSaveRecordSection, key_, "") == written_) ini.WriteString(kSaveRecordSection, key_, previous_);
  } catch (const std::exception&) {
    // The record then tells of a save that did not happen: another session asks once more than it needs to.
  }
  generation_ = ParseSaveRecord(previous_).Generation;
  written_.clear();
}

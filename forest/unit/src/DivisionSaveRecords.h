#pragma once
// The record of each division's last save, kept in the shared-use file
// Sdileni.ini of the data directory beside its [Sdileno] marker: section
// [UlozeniOddeleni], one key per division number, the value
// "<generation>;<time>;<user>". A session notes the generation when it loads
// a division; a save finds whether another session saved the division since,
// asks before overwriting that save, and leaves the next generation. The file
// is anybody's to change: a value that is not a record counts as none.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class TOddeleni;

// More records than this are not used: a data directory holds at most
// a few hundred divisions.
constexpr size_t kMaxDivisionSaveRecords = 10000;

// The generations of every division's record as the file holds them now
// (divisions without a readable record left out).
std::map<int32_t, uint32_t> ReadDivisionSaveGenerations(const std::string& dataDirectory);

// One save's dealings with its division's record.
class TDivisionSaveCheck {
 public:
  // `noted`: the generation this session last saw (0: none); `user`: the
  // name the record is to give (empty: the system's user name).
  TDivisionSaveCheck(const std::string& dataDirectory, int32_t division, uint32_t noted, const std::string& user);

  // Whether the save may go on: the record is this session's, none, or one
  // the user has agreed to overwrite ("Ano"); false when the user says "Ne".
  // Called before the save and again inside the save journal's lock, where
  // it asks only when the record moved on since the first call.
  bool MayOverwrite();
  // Leaves this save's record, the next generation. A file that cannot be
  // written is told to the user; the save goes on.
  void Advance();
  // The save failed after Advance: the record goes back to what it was, when
  // it still is this save's.
  void PutBack();
  // The generation the file holds after this save, as far as it knows.
  uint32_t Generation() const { return generation_; }

 private:
  std::string file_, key_, user_;
  int32_t division_;
  uint32_t noted_, agreed_ = 0, generation_ = 0;
  std::string previous_, written_;
};

#pragma once
// What a load refuses (a row of a designation met before, an unstocked land
// numbered 0, a row that cannot be read, a value a row does not take, a file
// of another unit) is told in one message per load, not in a box per row: a
// received file holds as many rows as it likes, and the user clicks once.
//
// While a TRefusedRows lives, TellRefused gathers the texts; when the
// outermost one ends (or Finish is called on it), they are shown in one
// message: a single text as it stands, several one to a line, a screenful at
// most and the rest counted. Scopes nest: a load that runs inside another
// load tells its refusals with the outer one, so a task over a whole unit
// (a check run, a print, a conversion, a copy) tells once at its end. A
// scope may name the division whose rows it reads: a message that cannot
// show every text then names every division with refused rows. Without a
// scope, TellRefused shows its text at once, as any message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TRefusedRows {
 public:
  TRefusedRows();
  // A scope over the rows of one division, `division` its number as the
  // user reads it.
  explicit TRefusedRows(const std::string& division);
  // The outermost scope shows what was gathered.
  ~TRefusedRows();
  TRefusedRows(const TRefusedRows&) = delete;
  TRefusedRows& operator=(const TRefusedRows&) = delete;

  // Shows what was gathered so far (the outermost scope; an inner one does
  // nothing); what is refused later is gathered again.
  void Finish();

 private:
  bool outermost_;
};

// The text of one refused row; `beep`: with the warning beeps of BeepMessage.
void TellRefused(const std::string& text, bool beep = false);

// The task over the unit running now, or the last one that ended: each
// outermost scope begins the next (1 the first, 0 before any). What a task
// tells once, it tells again in the next task.
uint64_t CurrentTaskNumber();

// A warning line for the program's protocol (a code-8 framework text
// message): where a message hook delivers framework messages (the main data
// program's world) it goes to the protocol; the programs without one would
// drop it, so there it is told as TellRefused tells: with the running task's
// refused rows, or at once.
void TellProtocolLine(const std::string& text);

// The most texts one message lists; the others are counted.
constexpr size_t kRefusedShown = 20;
// The most divisions one message names; the others are counted.
constexpr size_t kRefusedDivisionsNamed = 200;
// The one message of `total` refused rows whose first texts are `shown`;
// when not all are shown, it names `divisions` (of `divisionCount`).
std::string RefusedMessage(const std::vector<std::string>& shown, size_t total,
                           const std::vector<std::string>& divisions = {}, size_t divisionCount = 0);

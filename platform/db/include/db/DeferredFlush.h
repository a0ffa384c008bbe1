#pragma once
// Holds back the flushes a writer asks for row by row: while a
// TDeferredFlushes lives, TTable::FlushBuffers only marks the table, and the
// end of the outermost one writes each marked table once. The files end up
// with the same bytes; a writer posting thousands of rows in one go writes
// each table once instead of after every row. In a save the writes of all
// the marked tables keep their before-images in the save journal first, which
// then reaches the disk once, before any of them is made; in a division of a
// routine the journal keeps what they write as well, and the hold that ends
// the division's save (TSaveJournal::Commit) carries its commit record.
namespace db {

class TDeferredFlushes {
 public:
  TDeferredFlushes();
  // Writes the marked tables when Finish() was not reached (an exception on
  // the way); errors are dropped there, as a destructor cannot report them.
  ~TDeferredFlushes();
  TDeferredFlushes(const TDeferredFlushes&) = delete;
  TDeferredFlushes& operator=(const TDeferredFlushes&) = delete;

  // Ends the hold; the outermost hold writes the marked tables (the first
  // error raised after all of them are tried).
  void Finish();

  // True while a hold lives on this thread.
  static bool Active();

 private:
  bool finished_ = false;
};

}  // namespace db

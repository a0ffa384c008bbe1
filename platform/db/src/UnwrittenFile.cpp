/*
 * Keeps writes to a file in memory as chunks with lists of written stretches, and lays them over
 * the disk's bytes when the file is read. Write and Cut change this state, while Size, Read and
 * WriteTo derive the resulting file from it and from the length on the disk, which the caller
 * passes in. Clear forgets the state once it is no longer needed; WriteTo does not do so itself.
 * Emptied chunks go to a pool of the current thread, from which Write takes them again.
 */
#include "UnwrittenFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "FileIO.h"

namespace db::detail {

namespace {

using Stretch = std::pair<uint32_t, uint32_t>;

// [begin, end) added to the stretches of a chunk, joined with those it
// meets or touches.
void AddStretch(std::vector<Stretch>& stretches, uint32_t begin, uint32_t end) {
  // Finds the first stretch that ends at or after `begin`, so one that merely touches counts.
  // Adding [10, 20) to [0, 10) and [20, 30) takes in both and leaves [0, 30).
  auto first = std::lower_bound(stretches.begin(), stretches.end(), begin,
                                [](const Stretch& s, uint32_t at) { return s.second < at; });
  auto last = first;
  for (; last != stretches.end() && last->first <= end; ++last) {
    begin = std::min(begin, last->first);
    end = std::max(end, last->second);
  }
  if (first == last) {
    stretches.insert(first, {begin, end});
    return;
  }
  *first = {begin, end};
  stretches.erase(first + 1, last);
}

// The chunks of writes dropped, taken again before any is allocated.
std::vector<std::unique_ptr<char[]>>& FreeChunks() {
  // One pool per thread, so no lock is needed; a chunk goes to the pool of the thread that drops
  // it.
  static thread_local std::vector<std::unique_ptr<char[]>> free;
  return free;
}

}  // namespace

// Relies on every chunk in the map having at least one stretch: Write adds one as soon as it makes
// a chunk, and Cut erases a chunk that loses its last.
uint64_t UnwrittenFile::End() const {
  if (chunks_.empty()) return 0;
  const auto& [number, chunk] = *chunks_.rbegin();
  return number * kChunk + chunk.written.back().second;
}

// Splits the parts at chunk borders: 10 bytes at offset 16380 put 4 into chunk 0 and 6 into chunk
// 1. Later bytes overwrite earlier ones in place, so the order of the calls is kept without a list
// of writes.
void UnwrittenFile::Write(uint64_t offset, std::span<const std::string_view> parts) {
  uint64_t at = offset;
  auto hint = chunks_.end();
  for (std::string_view part : parts) {
    const char* data = part.data();
    size_t left = part.size();
    while (left > 0) {
      const uint64_t number = at / kChunk;
      const uint32_t in = uint32_t(at % kChunk);
      const uint32_t take = uint32_t(std::min<uint64_t>(left, kChunk - in));
      // The last chunk is kept as a hint, so small parts that follow one another need no new
      // search of the map.
      if (hint == chunks_.end() || hint->first != number) hint = chunks_.try_emplace(hint, number);
      Chunk& chunk = hint->second;
      if (!chunk.bytes) {
        std::vector<std::unique_ptr<char[]>>& free = FreeChunks();
        if (free.empty()) {
          chunk.bytes.reset(new char[kChunk]);
        } else {
          // A reused chunk still holds old bytes. Only the ranges in `written` are valid, and no
          // reader may go outside them.
          chunk.bytes = std::move(free.back());
          free.pop_back();
        }
      }
      std::memcpy(chunk.bytes.get() + in, data, take);
      AddStretch(chunk.written, in, in + take);
      at += take;
      data += take;
      left -= take;
    }
  }
}

// Drops or shortens what lies past the new end. A cut to 20000 falls in chunk 1 with limit 3616:
// stretches from there on go, one that crosses it is shortened, and later chunks go whole.
void UnwrittenFile::Cut(uint64_t size) {
  // The bytes past the new end go.
  auto it = chunks_.lower_bound(size / kChunk);
  if (it != chunks_.end() && it->first == size / kChunk) {
    const uint32_t limit = uint32_t(size % kChunk);
    std::vector<Stretch>& w = it->second.written;
    while (!w.empty() && w.back().first >= limit) w.pop_back();
    if (!w.empty()) w.back().second = std::min(w.back().second, limit);
    if (w.empty()) {
      FreeChunks().push_back(std::move(it->second.bytes));
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto r = it; r != chunks_.end(); ++r) FreeChunks().push_back(std::move(r->second.bytes));
  chunks_.erase(it, chunks_.end());
  // Both lengths are needed: after cuts to 100 and then 500 the file is 500 long, but the disk's
  // bytes count only up to 100 and the rest reads as zeros.
  shortest_ = cut_ ? std::min(shortest_, size) : size;
  lastCut_ = size;
  cut_ = true;
}

// Cut removes the writes past its length, so an End() beyond lastCut_ can only come from writes
// made after the last cut.
uint64_t UnwrittenFile::Size(uint64_t diskSize) const { return std::max(cut_ ? lastCut_ : diskSize, End()); }

int64_t UnwrittenFile::Read(int fd, uint64_t diskSize, uint64_t offset, char* out, size_t size) const {
  const uint64_t length = Size(diskSize);
  if (offset >= length) return 0;
  size = size_t(std::min<uint64_t>(size, length - offset));
  // The disk's bytes stand where no cut has taken them.
  const uint64_t onDisk = cut_ ? std::min(diskSize, shortest_) : diskSize;
  // [from, to) of the file from the disk, zeros past what it holds there.
  auto fromDisk = [&](uint64_t from, uint64_t to) {
    char* into = out + (from - offset);
    // Never less than `from`: when the range starts past the disk's bytes, nothing is read and all
    // of it is zeroed. With onDisk at 100, the range 50 to 200 reads 50 bytes and zeros 100.
    const uint64_t disk = std::min(to, std::max(from, onDisk));
    size_t done = 0;
    const size_t want = size_t(disk - from);
    while (done < want) {
      const ssize_t n = ::pread(fd, into + done, want - done, off_t(from + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      done += size_t(n);
    }
    std::memset(into + done, 0, size_t(to - from) - done);
    return true;
  };
  const uint64_t end = offset + size;
  // Everything before `at` is already filled in `out`. Each stretch first has the gap before it
  // read from the disk, then is copied itself; this works because chunks and stretches come in
  // rising order.
  uint64_t at = offset;
  for (auto it = chunks_.lower_bound(offset / kChunk); it != chunks_.end() && it->first * kChunk < end; ++it) {
    const uint64_t base = it->first * kChunk;
    for (const auto& [b, e] : it->second.written) {
      const uint64_t from = std::max(base + b, at), to = std::min(base + e, end);
      if (from >= to) continue;
      if (from > at && !fromDisk(at, from)) return -1;
      std::memcpy(out + (from - offset), it->second.bytes.get() + (from - base), size_t(to - from));
      at = to;
    }
  }
  if (at < end && !fromDisk(at, end)) return -1;
  return int64_t(size);
}

// The order keeps old bytes from coming back: the file is cut to its shortest length before
// anything makes it longer, so what lies between reads as zeros. `now` follows the length of the
// file on the disk through these steps.
bool UnwrittenFile::WriteTo(int fd, uint64_t diskSize, const std::function<bool()>& mayWrite) const {
  uint64_t now = diskSize;
  if (cut_ && shortest_ < diskSize) {
    if (!mayWrite() || ::ftruncate(fd, off_t(shortest_)) != 0) return false;
    now = shortest_;
  }
  // The stretches that meet, across chunks, one write each.
  std::vector<std::string_view> parts;
  uint64_t from = 0, to = 0;
  auto flush = [&] {
    if (parts.empty()) return true;
    const bool ok = mayWrite() && WritePartsAt(fd, from, parts);
    parts.clear();
    now = std::max(now, to);
    return ok;
  };
  for (const auto& [number, chunk] : chunks_)
    for (const auto& [b, e] : chunk.written) {
      const uint64_t begin = number * kChunk + b;
      // A stretch that starts where the last one ended joins the same write, also over a chunk
      // border; any other start first writes out what was gathered.
      if (begin != to && !flush()) return false;
      if (parts.empty()) from = begin;
      parts.emplace_back(chunk.bytes.get() + b, e - b);
      to = number * kChunk + e;
    }
  if (!flush()) return false;
  const uint64_t size = Size(diskSize);
  // At this point the file can only be too short, as when the last cut lies past the last write;
  // the call then extends it with zeros.
  if (size != now && (!mayWrite() || ::ftruncate(fd, off_t(size)) != 0)) return false;
  return true;
}

void UnwrittenFile::Clear() {
  for (auto& [number, chunk] : chunks_)
    if (chunk.bytes) FreeChunks().push_back(std::move(chunk.bytes));
  chunks_.clear();
  cut_ = false;
  shortest_ = lastCut_ = 0;
}

// Frees only the pool of the calling thread; chunks still in use by an UnwrittenFile are not
// touched.
void UnwrittenFile::ReleaseMemory() {
  FreeChunks().clear();
  FreeChunks().shrink_to_fit();
}

}  // namespace db::detail

#pragma once
// A file of a folder found by its name without regard to letter case, as
// the tables and their companions (memo, indexes) of a data directory are
// found: the exact name first, then the names of one listing of the folder.
// A data directory may come from elsewhere holding any number of entries:
// a listing reads at most kMostFolderEntries of them, a folder holding more
// is told once in a run, and its files past the bound are found by their
// exact names only. Within a TFolderListings (one table open) a folder is
// listed at most once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

inline constexpr size_t kMostFolderEntries = 100000;

// While one lives on a thread, each folder is listed once and its listing
// shared by every look-up below (they nest: the outermost one keeps them).
class TFolderListings {
 public:
  TFolderListings();
  ~TFolderListings();
  TFolderListings(const TFolderListings&) = delete;
  TFolderListings& operator=(const TFolderListings&) = delete;

 private:
  bool owner_ = false;
};

// The name of the entry of `nativeFolder` called `name` in any letter case:
// `name` itself when an entry of exactly that name stands there (a link
// included, not followed), else the first of the listing that matches; ""
// when none does.
std::string EntryNamedNoCase(const std::string& nativeFolder, std::string_view name);
// The same for the first of `names` (tried in order, each by its exact name
// first) that stands in the folder.
std::string EntryNamedNoCase(const std::string& nativeFolder, const std::vector<std::string>& names);
// The entries of `nativeFolder` whose names (in the code page of the data)
// begin with `prefix` without regard to case, in the order of their names;
// `whole` tells whether the listing held every entry of the folder.
std::vector<std::string> EntriesStartingWith(const std::string& nativeFolder, std::string_view prefix,
                                             bool* whole = nullptr);
// Listings of folders made so far in the process (for tests).
uint64_t FolderListingsMade();
// The words a user is told of a folder holding more entries than a listing reads.
std::string FolderTooLargeText(std::string_view folder);

}  // namespace rtl

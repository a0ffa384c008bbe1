/*
 * Finds folder entries without regard to letter case, by name or by prefix. A name lookup first
 * asks the file system for the exact spellings and reads a listing only when none stands; a prefix
 * lookup goes straight to the listing. While a TFolderListings lives, its thread keeps the
 * listings it has made and answers from them, otherwise a lookup that needs one reads the folder
 * again.
 */
#include "rtl/FolderNames.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace rtl {
namespace {

std::atomic<uint64_t> g_listings{0};

// The names of a folder's entries in the order listed, each with its
// upper-case form in the code page of the data (looked up by a pass over
// them: a table open looks up a few names, and a pass costs less than a
// map built of every name); `whole` when the folder held no more than a
// listing reads.
struct Listing {
  // The folded form comes first, then the name as it stands on disk.
  std::vector<std::pair<std::string, std::string>> names;
  bool whole = true;
};

// Held listings are not refreshed: an entry created while the scope lives is missed in them,
// though its exact spelling is still found on disk.
struct Scope {
  int depth = 0;
  std::map<std::string, std::shared_ptr<const Listing>> folders;
};

Scope& ThreadScope() {
  static thread_local Scope scope;
  return scope;
}

// Plain ASCII skips the code page conversion.
std::string Folded(std::string_view utf8) {
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) return AnsiUpperCase(Utf8ToCp1250(utf8));
  std::string up(utf8);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return up;
}

void TellTooLarge(const std::string& nativeFolder) {
  static std::mutex mutex;
  static std::set<std::string> told;
  {
    // The lock ends before the message is shown, so an open message does not hold up other
    // threads.
    std::lock_guard<std::mutex> lock(mutex);
    if (!told.insert(nativeFolder).second) return;
  }
  ShowMessage(FolderTooLargeText(ShownPath(Utf8ToCp1250(nativeFolder))));
}

std::shared_ptr<const Listing> ListFolder(const std::string& nativeFolder) {
  ++g_listings;
  auto listing = std::make_shared<Listing>();
  size_t seen = 0;
  bool over = false;
  ForEachEntryName(nativeFolder, [&](std::string_view name) {
    // With a limit of 3, the entries seen at counts 0 to 2 are kept and a fourth sets `over`; a
    // folder of exactly 3 is still whole.
    if (seen++ == kMostFolderEntries) {
      over = true;
      return false;
    }
    listing->names.emplace_back(Folded(name), std::string(name));
    return true;
  });
  listing->whole = !over;
  if (over) TellTooLarge(nativeFolder);
  return listing;
}

// The folder's listing: the one the scope holds, else made now.
std::shared_ptr<const Listing> ListingOf(const std::string& nativeFolder) {
  Scope& scope = ThreadScope();
  if (scope.depth == 0) return ListFolder(nativeFolder);
  auto it = scope.folders.find(nativeFolder);
  if (it == scope.folders.end()) it = scope.folders.emplace(nativeFolder, ListFolder(nativeFolder)).first;
  return it->second;
}

std::string FolderOrHere(const std::string& nativeFolder) { return nativeFolder.empty() ? "." : nativeFolder; }

// lstat does not follow links, so a link with a missing target counts as standing.
bool Stands(const std::string& nativeFolder, std::string_view name) {
  std::string path = nativeFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// Only the outermost object on a thread finds depth 0 and becomes the owner; ending a nested one
// leaves the listings in place.
TFolderListings::TFolderListings() { owner_ = ThreadScope().depth++ == 0; }

TFolderListings::~TFolderListings() {
  Scope& scope = ThreadScope();
  --scope.depth;
  if (owner_) scope.folders.clear();
}

std::string EntryNamedNoCase(const std::string& nativeFolder, std::string_view name) {
  return EntryNamedNoCase(nativeFolder, std::vector<std::string>{std::string(name)});
}

// An exact spelling of a later name wins over a case variant of an earlier one: for {"A.DB",
// "b.db"} in a folder holding a.db and b.db the result is b.db. Without a match it is empty.
std::string EntryNamedNoCase(const std::string& nativeFolder, const std::vector<std::string>& names) {
  const std::string folder = FolderOrHere(nativeFolder);
  for (const std::string& name : names)
    if (!name.empty() && Stands(folder, name)) return name;
  std::shared_ptr<const Listing> listing;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    if (!listing) listing = ListingOf(folder);
    const std::string want = Folded(name);
    for (const auto& [folded, native] : listing->names)
      if (folded == want) return native;
  }
  return {};
}

std::vector<std::string> EntriesStartingWith(const std::string& nativeFolder, std::string_view prefix, bool* whole) {
  std::shared_ptr<const Listing> listing = ListingOf(FolderOrHere(nativeFolder));
  // The prefix is not converted from UTF-8, so it must already be in the code page.
  const std::string want = AnsiUpperCase(prefix);
  std::vector<std::pair<std::string, std::string>> matching;
  for (const auto& entry : listing->names)
    if (entry.first.starts_with(want)) matching.push_back(entry);
  // Names that differ only in case keep their listed order.
  std::stable_sort(matching.begin(), matching.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> found;
  for (auto& entry : matching) found.push_back(std::move(entry.second));
  if (whole) *whole = listing->whole;
  return found;
}

uint64_t FolderListingsMade() { return g_listings.load(); }

// `folder` is joined unconverted, so it must be in the code page.
std::string FolderTooLargeText(std::string_view folder) {
  return Utf8ToCp1250("Adresář \"") + std::string(folder) + Utf8ToCp1250("\" obsahuje více než ") +
         std::to_string(kMostFolderEntries) +
         Utf8ToCp1250(" položek; soubory v něm se dále hledají jen pod svými přesnými jmény.");
}

}  // namespace rtl

/*
 * Resolves a table path to a format driver and hands the opening, creating, restructuring or
 * deleting of the table to it. A path goes through WithExtension for the name shown in messages
 * and rtl::LocalPath for the name used on the disk; the driver is then chosen by extension alone
 * or by extension and content together. Whole families of files are copied here, through new files
 * and renames that can be rolled back. The TableFile part also looks up fields and indexes, orders
 * values and keeps a bounded journal of row changes. Passwords and the fixed creation time are
 * state of the whole process.
 */
#include "db/TableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "Drivers.h"
#include "FileIO.h"
#include "UnwrittenFile.h"
#include "db/Errors.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/FolderNames.h"
#include "rtl/Text.h"

namespace db {

namespace {

// Gives a path without an extension the Paradox one, so "orders" becomes "orders.DB" while
// "orders.dbf" stays as it is. The entry points that take a path apply it first, so that their
// existence checks, driver choice and messages agree on one name.
std::string WithExtension(std::string_view path) {
  std::string p(path);
  if (rtl::ExtractFileExt(p).empty()) p += ".DB";
  return p;
}

// Guards the list in Passwords(), which takes no lock itself: a caller must hold this mutex for as
// long as it uses the reference.
std::mutex g_pwMutex;
std::vector<std::string>& Passwords() {
  static std::vector<std::string> list;
  return list;
}

}  // namespace

namespace detail {

// The order counts: the front entry is the fallback for names no driver claims, and DriverForFile
// asks the drivers to identify a file in this order. A new driver therefore belongs after Paradox
// unless the default is to change.
const std::vector<TableDriver>& TableDrivers() {
  static const std::vector<TableDriver> drivers = {
      {"Paradox", TableFormat::Paradox, {".DB"}, IdentifyParadox, paradox::Open, paradox::Create,
       paradox::Restructure, paradox::Delete},
      {"dBase", TableFormat::DBase, {".DBF"}, IdentifyDbase, dbase::Open, dbase::Create, dbase::Restructure,
       dbase::Delete},
  };
  return drivers;
}

namespace {

// Compares without regard to case and returns null when no driver lists the extension, which
// leaves the choice of a fallback to the caller. The pointer stays valid, as the driver list is
// static and const.
const TableDriver* DriverWithExtension(std::string_view path) {
  std::string ext = rtl::ExtractFileExt(std::string(path));
  for (const auto& d : TableDrivers())
    for (const auto& e : d.extensions)
      if (rtl::SameText(ext, e)) return &d;
  return nullptr;
}

}  // namespace

// Goes by the name alone and never reads the file, so it also serves a table that does not exist
// yet.
const TableDriver& DriverByName(std::string_view path) {
  const TableDriver* d = DriverWithExtension(path);
  return d ? *d : TableDrivers().front();
}

// Tells whether a name belongs to a table's family, also while the file carries one of the working
// suffixes. "orders.db.~old" is uppercased, loses its last 5 characters and is judged as
// "ORDERS.DB", by ".DB". Only one suffix is taken off, and a name that merely starts with its only
// dot is refused.
bool IsTableFileName(const std::string& name) {
  std::string upper = rtl::UpperCase(name);
  for (const char* aside : {".~TMP", ".~NEW", ".~OLD"})
    if (upper.size() > 5 && upper.ends_with(aside)) {
      // Each suffix in the list is 5 characters long; one of another length would need this count
      // and the size check changed with it.
      upper.resize(upper.size() - 5);
      break;
    }
  const size_t dot = upper.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string ext = upper.substr(dot);
  return paradox::IsFamilyExtension(ext) || dbase::IsFamilyExtension(ext);
}

// Weighs the extension against the first bytes of the file. With a claimed extension only a
// definite No from the driver is an error; an uncertain answer is accepted. Without one, a driver
// has to answer Yes to be chosen. `shown` supplies the extension and the message, `native` is the
// file that is read.
const TableDriver& DriverForFile(const std::string& shown, const std::string& native) {
  std::string head;
  uint64_t size = 0;
  // A link or a special file is refused when the table is opened.
  int fd = rtl::OpenRegularFile(native, O_RDONLY);
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) size = uint64_t(st.st_size);
    // The file as the writes a routine keeps of it leave it.
    const UnwrittenFile* unwritten = UnwrittenOf(native);
    // The length on the disk is kept apart from the length with pending writes, because
    // UnwrittenFile::Read needs the former to know where the disk's bytes end.
    const uint64_t disk = size;
    if (unwritten) size = unwritten->Size(disk);
    head.resize(size_t(std::min<uint64_t>(size, kIdentifyBytes)));
    const ssize_t n = unwritten ? ssize_t(unwritten->Read(fd, disk, 0, head.data(), head.size()))
                                : ::pread(fd, head.data(), head.size(), 0);
    // A failed read leaves the head empty rather than full of zero bytes, so the drivers judge
    // only bytes that were really read.
    head.resize(n > 0 ? size_t(n) : 0);
    ::close(fd);
  }
  const TableDriver* named = DriverWithExtension(shown);
  if (!named) {
    // A name no driver claims: the first driver that knows the file, else Paradox.
    for (const auto& d : TableDrivers())
      if (d.identify(head, size) == Identity::Yes) return d;
    return TableDrivers().front();
  }
  // A file that could not be opened here still gets its named driver, so the driver's own open
  // reports the failure instead of a misleading "Not a ... table".
  if (fd < 0 || named->identify(head, size) != Identity::No) return *named;
  throw EDatabaseError(std::string("Not a ") + named->name + " table.\nTable: " + shown, DbError::NotATable);
}

}  // namespace detail

TableFormat TableFile::FormatOf(std::string_view path) { return detail::DriverByName(path).format; }

// The enumerator's value is the index into the letters, so the string must follow the order of
// FieldType, and the copy in ParadoxTypeFromLetter must match it. The value is not range checked.
char ParadoxTypeLetter(FieldType t) {
  static const char letters[] = "ADSI$NLMBFOGT@+#Y";
  return letters[static_cast<int>(t)];
}

// Takes either case: 'i' becomes 'I', found at index 3, and gives the FieldType of value 3. `type`
// is left untouched when the letter is unknown.
bool ParadoxTypeFromLetter(char letter, FieldType& type) {
  static const char letters[] = "ADSI$NLMBFOGT@+#Y";
  char up = char(std::toupper(static_cast<unsigned char>(letter)));
  for (int i = 0; letters[i]; ++i)
    if (letters[i] == up) {
      type = static_cast<FieldType>(i);
      return true;
    }
  return false;
}

std::unique_ptr<TableFile> TableFile::Open(std::string_view path, OpenMode mode) {
  // The table and its companions are found with one listing of the folder at most.
  rtl::TFolderListings listings;
  std::string shown = WithExtension(path);
  std::string native = rtl::LocalPath(shown);
  if (!rtl::FileExists(shown)) throw EDatabaseError("Table does not exist.\nTable: " + shown, DbError::TableNotFound);
  return detail::DriverForFile(shown, native).open(shown, native, mode);
}

// The fields are checked before the driver is called, so a bad definition leaves the disk alone.
// The driver comes from the name, as a new table has no content to identify.
std::unique_ptr<TableFile> TableFile::Create(std::string_view path, const std::vector<FieldDef>& fields,
                                             const CreateOptions& options) {
  std::string shown = WithExtension(path);
  std::string native = rtl::LocalPath(shown);
  if (fields.empty()) throw EDatabaseError("A table needs at least one field.\nTable: " + shown);
  // Each name is compared with the ones before it, without regard to case, so "Name" and "NAME"
  // clash and the later one is reported.
  for (size_t i = 0; i < fields.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (rtl::AnsiSameText(fields[i].name, fields[j].name))
        throw EDatabaseError("Duplicate field name: " + fields[i].name + ".\nTable: " + shown, DbError::DuplicateField);
  rtl::NoteEntriesChanged();
  return detail::DriverByName(shown).create(shown, native, fields, options);
}

// `sources` runs parallel to `fields`, one entry for each new field, hence the check of the sizes.
// Unlike Create, the driver is chosen with a look at the content, so a file that is clearly of
// another format is refused before it is rewritten.
void TableFile::Restructure(std::string_view path, const std::vector<FieldDef>& fields,
                            const std::vector<std::string>& sources) {
  std::string shown = WithExtension(path);
  std::string native = rtl::LocalPath(shown);
  if (!rtl::FileExists(shown)) throw EDatabaseError("Table does not exist.\nTable: " + shown, DbError::TableNotFound);
  if (fields.size() != sources.size()) throw EDatabaseError("Restructure: a source is needed for every field.\nTable: " + shown);
  for (size_t i = 0; i < fields.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (rtl::AnsiSameText(fields[i].name, fields[j].name))
        throw EDatabaseError("Duplicate field name: " + fields[i].name + ".\nTable: " + shown, DbError::DuplicateField);
  rtl::NoteEntriesChanged();
  detail::DriverForFile(shown, native).restructure(shown, native, fields, sources);
}

// A missing table is reported by false, not by an exception. The driver comes from the name, so
// content that no driver would recognise does not prevent the deletion.
bool TableFile::DeleteTable(std::string_view path) {
  std::string shown = WithExtension(path);
  std::string native = rtl::LocalPath(shown);
  if (!rtl::FileExists(shown)) return false;
  rtl::NoteEntriesChanged();
  return detail::DriverByName(shown).remove(native);
}

// An empty result means the table itself does not exist; CopyFamily relies on this to tell a
// missing source from a present one.
std::vector<std::string> TableFile::FamilyFiles(std::string_view path) {
  std::string shown = WithExtension(path);
  std::string native = rtl::LocalPath(shown);
  if (!rtl::FileExists(shown)) return {};
  return FormatOf(shown) == TableFormat::DBase ? dbase::Family(native) : paradox::Family(native);
}

// Works in three stages: every source file is copied to a ".~new" file beside its target, the old
// family is renamed to ".~old", then the new files take their final names. Until the second stage
// the old family is untouched, so a failed copy only has to remove the new files.
void TableFile::CopyFamily(std::string_view from, std::string_view to) {
  namespace fs = std::filesystem;
  std::string fromShown = WithExtension(from);
  std::string toShown = WithExtension(to);
  std::vector<std::string> source = FamilyFiles(fromShown);
  if (source.empty()) throw EDatabaseError("Table does not exist.\nTable: " + fromShown, DbError::TableNotFound);
  // Empty when the target does not exist yet; then nothing steps aside. Old files whose extension
  // the source lacks are in this list too, so they go as well and no stale companion remains
  // beside the new table.
  std::vector<std::string> old = FamilyFiles(toShown);
  fs::path toNative(rtl::LocalPath(toShown));
  std::string toStem = toNative.stem().string();
  auto upperExt = [](const std::string& p) { return rtl::AnsiUpperCase(fs::path(p).extension().string()); };
  // The target of each source file: the file of `to` with that extension, or
  // a new one named after `to`.
  struct Step { std::string src, target, fresh; };
  std::vector<Step> steps;
  for (const std::string& src : source) {
    std::string ext = fs::path(src).extension().string();
    std::string target = (toNative.parent_path() / (toStem + ext)).string();
    // An old file with the same extension in another case lends its exact name: with "b.px"
    // present, a source "a.PX" goes to "b.px" rather than to a second file "b.PX".
    for (const std::string& o : old)
      if (upperExt(o) == rtl::AnsiUpperCase(ext)) target = o;
    steps.push_back({src, target, target + ".~new"});
  }
  auto removeFresh = [&] {
    for (const Step& st : steps) detail::RemoveNative(st.fresh);
  };
  // Each file copied a chunk at a time, its holes kept.
  for (const Step& st : steps) {
    // The content is not used; this call only lets an unreadable source be reported as such,
    // before CopyNew fails with the message about the target.
    std::string opened;
    if (!detail::ReadStart(st.src, 0, opened)) {
      removeFresh();
      throw EDatabaseError("Cannot read table file " + st.src + ".\nTable: " + fromShown);
    }
    if (!detail::CopyNew(st.src, st.fresh)) {
      removeFresh();
      throw EDatabaseError("Cannot write table.\nTable: " + toShown);
    }
  }
  // Every new file is written: the old family steps aside, the new one takes
  // its names; a failed rename puts the old family back.
  rtl::NoteEntriesChanged();
  std::error_code ec;
  std::vector<std::string> aside, placed;
  // The order matters: a placed file may hold the name of an old one, so the placed files go first
  // and the old ones are renamed back after that. It uses an error code of its own and goes on
  // past failures, to restore as much as it can.
  auto rollBack = [&] {
    std::error_code e;
    for (const std::string& p : placed) fs::remove(p, e);
    for (const std::string& p : aside) fs::rename(p + ".~old", p, e);
    removeFresh();
  };
  // The journal hears of each rename before it is made. A file joins `aside` only once its rename
  // has succeeded, so rollBack never tries to restore one that did not move.
  for (const std::string& o : old) {
    detail::JournalBeforeRename(o, o + ".~old");
    fs::rename(o, o + ".~old", ec);
    if (ec) {
      rollBack();
      throw EDatabaseError("Cannot write table.\nTable: " + toShown);
    }
    aside.push_back(o);
  }
  for (const Step& st : steps) {
    detail::JournalBeforeRename(st.fresh, st.target);
    if (!detail::PutInPlace(st.fresh, st.target)) {
      rollBack();
      throw EDatabaseError("Cannot write table.\nTable: " + toShown);
    }
    placed.push_back(st.target);
  }
  // The old files go only when every new one is in place. The error code is ignored, as the copy
  // has succeeded by then even if an old file stays behind.
  for (const std::string& o : aside) fs::remove(o + ".~old", ec);
}

void FailTableWritesAfter(int64_t writes, WriteFailure how) { detail::FailWritesAfter(writes, how); }
int64_t WritesMade() { return detail::WritesCounted(); }
int64_t SyncsMade() { return rtl::SyncsMade(); }
void FailFirstWriteOf(const std::string& fileName, WriteFailure how) { detail::FailWritesOf(fileName, how); }

TableFile::~TableFile() = default;

// The first serial is 1, which leaves 0 free to mean none; the atomic increment keeps two threads
// from getting the same number.
uint64_t TableFile::NextSerial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

int TableFile::FindField(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (rtl::AnsiSameText(fields_[i].name, name)) return int(i);
  return -1;
}

// Resizing lets a caller reuse one Record for many rows, whatever number of fields it held before.
void TableFile::ReadInto(int64_t pos, Record& row) const {
  row.resize(fields_.size());
  for (int i = 0; i < FieldCount(); ++i) row[size_t(i)] = Get(pos, i);
}

// Tries the text as an index name first, then as a list of fields parted by semicolons. An empty
// text finds only a primary index without a name; failing that, its single empty part ends the
// search with -1.
int TableFile::FindIndex(std::string_view nameOrFields) const {
  for (size_t i = 0; i < indexes_.size(); ++i)
    if (rtl::AnsiSameText(indexes_[i].name, nameOrFields) && (!nameOrFields.empty() || indexes_[i].primary))
      return int(i);
  // A field list: the index whose fields are exactly these, in this order.
  std::vector<int> wanted;
  std::string s(nameOrFields);
  size_t start = 0;
  // The bound is <= so that an empty last part is seen: "A;B;" has size 4, start reaches 4 and the
  // empty part gives -1, while "A;B" ends with start at 4 past its size of 3.
  while (start <= s.size()) {
    size_t end = s.find(';', start);
    if (end == std::string::npos) end = s.size();
    std::string part = rtl::Trim(s.substr(start, end - start));
    if (part.empty()) return -1;
    int f = FindField(part);
    if (f < 0) return -1;
    wanted.push_back(f);
    start = end + 1;
  }
  for (size_t i = 0; i < indexes_.size(); ++i)
    if (indexes_[i].fields == wanted) return int(i);
  return -1;
}

void TableFile::CheckWritable() const {
  if (mode_ == OpenMode::ReadOnly) throw EDatabaseError("Table is read only.\nTable: " + path_, DbError::ReadOnly);
}

// Returns -1, 0 or 1 by the type of the field, not by the kinds of the values. Pairs that the
// type's own case cannot order are compared as numbers, and as text when one does not convert.
int TableFile::CompareField(int field, const Value& a, const Value& b, bool caseInsensitive) const {
  // Equal values of one kind are equal in every order (rows compared whole
  // mostly hold the same values).
  if (a.kind() == b.kind() && a == b) return 0;
  static const Value emptyText = Value::Text({}), emptyBytes = Value::Bytes({});
  // Null, empty text and empty bytes count as one blank value: equal to each other and before
  // everything else.
  auto blank = [](const Value& v) {
    return v.IsNull() || (v.kind() == Value::Kind::Text && v == emptyText) || (v.kind() == Value::Kind::Bytes && v == emptyBytes);
  };
  bool na = blank(a), nb = blank(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  FieldType t = fields_[size_t(field)].type;
  auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
  switch (t) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FmtMemo: {
      std::string x = a.AsText(), y = b.AsText();
      if (caseInsensitive) return czechCollation_ ? rtl::AnsiCompareText(x, y) : sign(rtl::AnsiUpperCase(x), rtl::AnsiUpperCase(y));
      if (czechCollation_) return rtl::AnsiCompareStr(x, y);
      return sign(x, y);
    }
    case FieldType::Bytes:
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
      return sign(a.AsText(), b.AsText());
    case FieldType::Logical:
      return sign(a.AsBoolean(), b.AsBoolean());
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
      if (a.kind() == Value::Kind::Text || b.kind() == Value::Kind::Text) break;
      return CompareNumbers(a.AsDateTime(), b.AsDateTime());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
      // Two integers are compared as such, without the rounding a conversion to floating point can
      // bring to large values; any other pair falls through to the comparison as numbers.
      if (a.kind() == Value::Kind::Integer && b.kind() == Value::Kind::Integer) return sign(a.AsInteger(), b.AsInteger());
      [[fallthrough]];
    default:
      break;
  }
  try {
    return CompareNumbers(a.AsFloat(), b.AsFloat());
  } catch (const EConvertError&) {
    return sign(a.AsText(), b.AsText());
  }
}

// A password already in the list is not added again, so a single RemovePassword takes it out
// however often it was added. The comparison is exact, case included.
void AddPassword(std::string_view password) {
  std::lock_guard<std::mutex> lock(g_pwMutex);
  auto& list = Passwords();
  if (std::find(list.begin(), list.end(), password) == list.end()) list.emplace_back(password);
}

void RemovePassword(std::string_view password) {
  std::lock_guard<std::mutex> lock(g_pwMutex);
  auto& list = Passwords();
  list.erase(std::remove(list.begin(), list.end(), std::string(password)), list.end());
}

// Returns a copy, so the caller can go through it without the lock while other threads change the
// list.
std::vector<std::string> RegisteredPasswords() {
  std::lock_guard<std::mutex> lock(g_pwMutex);
  return Passwords();
}

// Stamps the entry with the current changes_, so the counter must be raised before the call:
// ChangesSince wants the last entry to carry the present count. Several rows may share one number.
// The oldest entries are dropped beyond 4096.
void TableFile::NoteRowChange(int64_t pos, bool inserted) {
  journal_.push_back({changes_, pos, inserted});
  while (journal_.size() > 4096) journal_.pop_front();
}

// Collects the entries after `since` and checks that their numbers run on without a gap. With
// since 5 and entries 6, 6, 7 it returns true if changes_ is 7; if the first entry left is 8, it
// returns false. A false result may leave part of the changes in `out`, which the caller must not
// use as the whole.
bool TableFile::ChangesSince(uint64_t since, std::vector<RowChange>& out) const {
  out.clear();
  uint64_t last = since;
  // The journal is in change order: the changes after `since` are its end,
  // mostly a few entries.
  auto first = journal_.end();
  while (first != journal_.begin() && std::prev(first)->change > since) --first;
  for (auto it = first; it != journal_.end(); ++it) {
    const RowChange& c = *it;
    if (c.change != last && c.change != last + 1) return false;
    last = c.change;
    out.push_back(c);
  }
  // Also catches a change that was counted without a row noted for it at the end of the journal.
  return last == changes_;
}

namespace {
// 0 means not fixed: TableCreationTime then takes the clock, and setting 0 goes back to it.
uint32_t g_fixedCreationTime = 0;
}  // namespace

void SetFixedCreationTime(uint32_t secondsSince1970) { g_fixedCreationTime = secondsSince1970; }

uint32_t TableCreationTime() {
  return g_fixedCreationTime ? g_fixedCreationTime : static_cast<uint32_t>(std::time(nullptr));
}

}  // namespace db

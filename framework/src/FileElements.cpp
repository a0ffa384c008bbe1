/*
 * Presents files, folders, drives and the computer as a tree of named elements whose properties
 * read and change the disk. Setting a folder's name lists it through FindFiles and makes a child
 * element for the entries found; a child folder lists itself the same way when it gets its own
 * name, and a drive starts this when it is activated. An element keeps a TSearchRec as a snapshot
 * of size, time and attributes, which ReadInfo refreshes. While stored values are read or written,
 * setters such as the name, time and attribute ones record values without touching the disk. The
 * date helpers convert between TDateTime, local file times and text.
 */
#include "framework/FileElements.h"

#include <sys/stat.h>
#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "framework/NerionClasses.h"
#include "framework/StoredValues.h"
#include "framework/TextFunctions.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------- dates

namespace {

constexpr int64_t kUnixEpochDays = 25569;  // 1970-01-01 counted from 1899-12-30

// Counts the days from 1970-01-01 in the Gregorian calendar, with negative results before it. The
// year is taken to start in March, so the leap day falls at its end and the month lengths follow
// one formula. For 1970-01-01 the shifted year is 1969, era 4, yoe 369, doy 306 and doe 135080; 4
// * 146097 + 135080 - 719468 gives 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is first moved down by 399 to round to the
  // era below. That keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year. Day 0 becomes 719468, era 4 and
// doe 135080, then yoe 369, doy 306 and mp 10, which is January; the last line adds the year back
// for January and February, giving 1970-01-01.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 does not run ahead at the end
  // of a 4, 100 or 400 year cycle.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The defaults are day zero of TDateTime at midnight. TextToDateTime relies on the zero time when
// a text holds a date alone.
struct DateParts {
  int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0;
};

// Splits a value into calendar parts, rounded to the nearest second. The time of day counts
// forward from the floor of the value, so -1.25 is day -2 plus 0.75, that is 28 December 1899 at
// 18:00.
DateParts Decode(TDateTime value) {
  DateParts p;
  int64_t days = static_cast<int64_t>(std::floor(value));
  int64_t secs = static_cast<int64_t>(std::llround((value - static_cast<double>(days)) * 86400.0));
  // Rounding can reach a full day: 0.999999 gives 86399.91 seconds, rounded to 86400. Without the
  // carry the hour would come out as 24.
  if (secs >= 86400) {
    ++days;
    secs -= 86400;
  }
  CivilFromDays(days - kUnixEpochDays, p.Year, p.Month, p.Day);
  p.Hour = static_cast<int>(secs / 3600);
  p.Minute = static_cast<int>(secs / 60 % 60);
  p.Second = static_cast<int>(secs % 60);
  return p;
}

// Joins the parts without checking them, so callers pass a valid date. Noon adds 43200 / 86400.0 =
// 0.5 to the day number; the division must stay a floating-point one, or the time would be lost.
TDateTime Encode(const DateParts& p) {
  int64_t days = DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) + kUnixEpochDays;
  return static_cast<double>(days) + (p.Hour * 3600 + p.Minute * 60 + p.Second) / 86400.0;
}

// Accepts the years 1 to 9999. The month is checked before it indexes the table. A year divisible
// by 100 is leap only when divisible by 400, so 29 February passes for 2000 and fails for 1900.
bool ValidDate(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= len[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Reads a number of digits starting at pos; false when there is none.
bool Digits(const std::string& s, size_t& pos, int& value) {
  // Stops after five digits, which keeps the value at 99999 or less and clear of overflow. A sixth
  // digit stays unread, and the caller then fails on it where it expects a separator or the end.
  size_t start = pos;
  value = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 5) value = value * 10 + (s[pos++] - '0');
  return pos > start;
}

// File times are kept in the local time zone, so the fields of localtime_r go straight into Encode
// after shifting its year base of 1900 and its zero-based month.
TDateTime FromLocalTime(time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return Encode({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

// Turns a local TDateTime into the system's count of seconds; FromLocalTime goes the other way.
time_t ToLocalTime(TDateTime value) {
  DateParts p = Decode(value);
  std::tm tm{};
  tm.tm_year = p.Year - 1900;
  tm.tm_mon = p.Month - 1;
  tm.tm_mday = p.Day;
  tm.tm_hour = p.Hour;
  tm.tm_min = p.Minute;
  tm.tm_sec = p.Second;
  // A negative value makes mktime decide whether summer time applies on that date. Zero would
  // claim standard time and shift summer dates by the summer time offset.
  tm.tm_isdst = -1;
  return mktime(&tm);
}

}  // namespace

// Writes day, month and year without leading zeros, and the time only when it is not midnight:
// "5.3.2024" or "5.3.2024 7:05:09". TextToDateTime reads both forms back.
std::string DateTimeToText(TDateTime value) {
  DateParts p = Decode(value);
  std::string s = std::to_string(p.Day) + "." + std::to_string(p.Month) + "." + std::to_string(p.Year);
  if (p.Hour || p.Minute || p.Second) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " %d:%02d:%02d", p.Hour, p.Minute, p.Second);
    s += buf;
  }
  return s;
}

bool TextToDateTime(const std::string& text, TDateTime& value) {
  std::string s = rtl::Trim(text);
  size_t pos = 0;
  DateParts p;
  if (!Digits(s, pos, p.Day) || pos >= s.size() || s[pos++] != '.') return false;
  if (!Digits(s, pos, p.Month) || pos >= s.size() || s[pos++] != '.') return false;
  if (!Digits(s, pos, p.Year) || !ValidDate(p.Year, p.Month, p.Day)) return false;
  if (pos < s.size()) {
    if (s[pos++] != ' ') return false;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (!Digits(s, pos, p.Hour) || pos >= s.size() || s[pos++] != ':' || !Digits(s, pos, p.Minute)) return false;
    if (pos < s.size() && (s[pos++] != ':' || !Digits(s, pos, p.Second))) return false;
    // Anything left after the time makes the whole text invalid, as does a part out of range such
    // as 24:00.
    if (pos != s.size() || p.Hour > 23 || p.Minute > 59 || p.Second > 59) return false;
  }
  value = Encode(p);
  return true;
}

// ---------------------------------------------------------------- file search

namespace {

// "*" and "?" over upper-cased code-page-1250 texts.
bool Matches(const std::string& name, const std::string& pattern) {
  // On a mismatch the search returns to the last "*" and lets it swallow one more character. With
  // name "AAB" and pattern "*AB", the first A matches, the second A fails against B, mark moves to
  // 1, and "AB" then matches. Going back to the last star is enough, as an earlier one cannot find
  // a match that the last one misses.
  size_t n = 0, p = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Fills rec from the disk, or returns false and leaves it alone. The path is the system's own
// form, while name is the text kept for display and comparison.
bool StatRec(const std::string& nativePath, const std::string& name, TSearchRec& rec) {
  struct stat st{};
  // stat follows links: a link to a folder counts as a folder, and a link whose target is gone
  // fails here.
  if (stat(nativePath.c_str(), &st) != 0) return false;
  rec.Name = name;
  rec.Size = static_cast<int32_t>(static_cast<uint32_t>(st.st_size));
  rec.Time = FromLocalTime(st.st_mtime);
  rec.Attr = 0;
  if (S_ISDIR(st.st_mode)) rec.Attr |= faDirectory;
  // Read-only mirrors the owner's write bit, the same bit that SetAttributes gives back when the
  // attribute is cleared.
  if (!(st.st_mode & S_IWUSR)) rec.Attr |= faReadOnly;
  if (!name.empty() && name[0] == '.') rec.Attr |= faHidden;
  return true;
}

}  // namespace

// Lists the entries of the mask's folder that fit its last part, regardless of case, sorted by
// upper-cased name. A folder that cannot be opened gives an empty list, and an error midway ends
// the list with what was found so far.
std::vector<TSearchRec> FindFiles(const std::string& mask, bool dirsOnly) {
  std::vector<TSearchRec> out;
  std::string folder = rtl::ExtractFilePath(mask);
  std::string pattern = rtl::AnsiUpperCase(rtl::ExtractFileName(mask));
  // "*.*" stands for every name here. Matches would demand a dot in it and so miss a name such as
  // "Makefile".
  bool all = pattern == "*.*" || pattern == "*";
  std::string native = rtl::LocalPath(folder.empty() ? std::string(".") : folder);
  std::error_code ec;
  for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = rtl::Utf8ToCp1250(it->path().filename().string());
    if (!all && !Matches(rtl::AnsiUpperCase(name), pattern)) continue;
    TSearchRec rec;
    // The entry may have vanished since it was listed, or be a link to nothing; it is then left
    // out and the listing goes on.
    if (!StatRec(it->path().string(), name, rec)) continue;
    if (dirsOnly && !(rec.Attr & faDirectory)) continue;
    out.push_back(rec);
  }
  // The directory iterator promises no order, so the sort makes listings repeatable. Names that
  // differ in case alone stay in the order they were read.
  std::stable_sort(out.begin(), out.end(), [](const TSearchRec& a, const TSearchRec& b) {
    return rtl::AnsiUpperCase(a.Name) < rtl::AnsiUpperCase(b.Name);
  });
  return out;
}

bool ReadSearchRec(const std::string& fileName, TSearchRec& rec) {
  // The closing separator goes first, because the file name part of "C:\Data\" would otherwise be
  // empty.
  std::string native = rtl::LocalPath(rtl::ExcludeTrailingPathDelimiter(fileName));
  return StatRec(native, rtl::ExtractFileName(rtl::ExcludeTrailingPathDelimiter(fileName)), rec);
}

// ---------------------------------------------------------------- drives

namespace {

// Every drive path lives in the home folder: drive C is the fixed disk there.
class TLinuxDrives : public TDriveProvider {
 public:
  // Bit 0 stands for A, so bit 2 reports drive C alone.
  uint32_t LogicalDrives() override { return 1u << 2; }
  int32_t DriveType(char letter) override {
    if ((letter == 'C' || letter == 'c') && rtl::DirectoryExists(rtl::HomeFolder())) return 3;
    return 1;
  }
};

TDriveProvider* g_drives = nullptr;

}  // namespace

// The pointer is stored and not deleted here, so the provider must outlive its use. Null brings
// the built-in drives back.
void SetDriveProvider(TDriveProvider* provider) { g_drives = provider; }

TDriveProvider& DriveProvider() {
  static TLinuxDrives linuxDrives;
  return g_drives ? *g_drives : linuxDrives;
}

// ---------------------------------------------------------------- TFileElement

const TClassInfo& TFileElement::StaticClass() {
  // Built on the first call and shared from then on. FileName is the one property of this class
  // without stored(false); the others derive from it or from rec_, or act as a command, as
  // ReadInfo does.
  static const TClassInfo info = rtl::ClassBuilder<TFileElement>("TFileElement", &TOwnerEntity::StaticClass(), "E_Files")
      .read("Exists", &TFileElement::GetExists).stored(false)
      .read("UpperName", &TFileElement::GetUpperName).stored(false)
      .read("UpperExt", &TFileElement::GetUpperExt).stored(false)
      .prop("FileName", &TFileElement::GetFileName, &TFileElement::SetFileName)
      .read("FilePath", &TFileElement::GetFilePath).stored(false)
      .prop("FileExt", &TFileElement::GetFileExt, &TFileElement::SetFileExt).stored(false)
      .read("FileSize", &TFileElement::GetFileSize).stored(false)
      .prop("FileTime", &TFileElement::GetFileTime, &TFileElement::SetFileTime).stored(false)
      .prop("FileTimeString", &TFileElement::GetFileTimeString, &TFileElement::SetFileTimeString).stored(false)
      .prop("Attributes", &TFileElement::GetAttributes, &TFileElement::SetAttributes).stored(false)
      .propT<bool>("AttrReadOnly", [](TFileElement& f) { return f.GetAttr(faReadOnly); },
                   [](TFileElement& f, bool v) { f.SetAttr(faReadOnly, v); }).stored(false)
      .propT<bool>("AttrHidden", [](TFileElement& f) { return f.GetAttr(faHidden); },
                   [](TFileElement& f, bool v) { f.SetAttr(faHidden, v); }).stored(false)
      .propT<bool>("AttrSysFile", [](TFileElement& f) { return f.GetAttr(faSysFile); },
                   [](TFileElement& f, bool v) { f.SetAttr(faSysFile, v); }).stored(false)
      .readT<bool>("AttrVolumeID", [](TFileElement& f) { return f.GetAttr(faVolumeID); }).stored(false)
      .readT<bool>("AttrDirectory", [](TFileElement& f) { return f.GetAttr(faDirectory); }).stored(false)
      .propT<bool>("AttrArchive", [](TFileElement& f) { return f.GetAttr(faArchive); },
                   [](TFileElement& f, bool v) { f.SetAttr(faArchive, v); }).stored(false)
      .write("ReadInfo", &TFileElement::SetReadInfo).stored(false);
  return info;
}

bool TFileElement::GetExists() { return !fileName_.empty() && rtl::FileExists(fileName_); }

std::string TFileElement::GetUpperName() { return rtl::AnsiUpperCase(GetName()); }

std::string TFileElement::GetUpperExt() { return rtl::AnsiUpperCase(GetFileExt()); }

// Changes the name alone. The snapshot in rec_ still describes the former file until ReadInfo or a
// new search record replaces it.
void TFileElement::SetFileName(const std::string& name) { fileName_ = name; }

std::string TFileElement::GetFilePath() {
  std::string path = rtl::ExtractFilePath(fileName_);
  return AddTrailingBackslash(path);
}

// Gives the extension without its dot, "txt" for "a.txt", and SetFileExt takes it with or without
// one. Unlike SetName, SetFileExt changes the element's name and leaves the file on the disk as it
// is called.
std::string TFileElement::GetFileExt() {
  std::string ext = rtl::ExtractFileExt(fileName_);
  return ext.empty() ? ext : ext.substr(1);
}

void TFileElement::SetFileExt(const std::string& ext) {
  // An empty extension removes it rather than leaving a bare dot.
  std::string e = ext.empty() || ext[0] == '.' ? ext : "." + ext;
  fileName_ = rtl::ChangeFileExt(fileName_, e);
}

// While stored values are read or written (a load, a save, a copy) the
// accessors that reach the disk keep to the element: nothing is renamed,
// listed, read or changed on the disk.

void TFileElement::SetFileTime(TDateTime time) {
  rec_.Time = time;
  if (fileName_.empty() || ReadingStoredValues()) return;
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Tells utimensat to leave the access time alone; only the second entry, the modification time,
  // is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = ToLocalTime(time);
  times[1].tv_nsec = 0;
  std::string native = rtl::LocalPath(rtl::ExcludeTrailingPathDelimiter(fileName_));
  utimensat(AT_FDCWD, native.c_str(), times, 0);  // a refusal leaves the disk as it is
}

std::string TFileElement::GetFileTimeString() { return DateTimeToText(rec_.Time); }

// A text that is no valid date changes neither the element nor the file.
void TFileElement::SetFileTimeString(const std::string& text) {
  TDateTime t;
  if (TextToDateTime(text, t)) SetFileTime(t);
}

// Keeps all the given bits in the element, then carries read-only over to the file's mode.
void TFileElement::SetAttributes(uint8_t attr) {
  rec_.Attr = attr;
  if (fileName_.empty() || ReadingStoredValues()) return;
  // Of the attribute bits only read-only has a counterpart on the disk.
  std::string native = rtl::LocalPath(rtl::ExcludeTrailingPathDelimiter(fileName_));
  struct stat st{};
  if (stat(native.c_str(), &st) != 0) return;
  // Drops the file type bits, leaving the permission bits that chmod takes.
  mode_t mode = st.st_mode & 07777;
  // Setting read-only removes write access for owner, group and others, but clearing it returns
  // the owner's alone: 0664 becomes 0444 and then 0644.
  mode_t wanted = (attr & faReadOnly) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (wanted != mode) chmod(native.c_str(), wanted);
}

// Changes one bit in the element's snapshot and passes the whole set on, so the disk follows
// through SetAttributes.
void TFileElement::SetAttr(uint8_t bit, bool on) {
  uint8_t attr = on ? (rec_.Attr | bit) : (rec_.Attr & ~bit);
  SetAttributes(attr);
}

// A write-only property used as a command: true reads the snapshot again, false does nothing. When
// the file cannot be read, the old snapshot stays.
void TFileElement::SetReadInfo(bool read) {
  if (!read) return;
  TSearchRec rec;
  if (ReadSearchRec(fileName_, rec)) rec_ = rec;
}

std::string TFileElement::GetName() { return rtl::ExtractFileName(fileName_); }

void TFileElement::SetName(const std::string& name) {
  // The name is a part of FileName, which the element stores.
  if (fileName_.empty() || name.empty() || ReadingStoredValues()) return;
  // The new name applies within the same folder. The disk is renamed first and the element follows
  // only on success, so both keep agreeing on the name.
  std::string target = rtl::ExtractFilePath(fileName_) + name;
  if (!rtl::RenameFile(fileName_, target)) return;  // refused: the element stays as it was
  rec_.Name = name;
  fileName_ = target;
}

// ---------------------------------------------------------------- TDirectoryElement

const TClassInfo& TDirectoryElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TDirectoryElement>("TDirectoryElement", &TFileElement::StaticClass(), "E_Files")
      .field("DirOnly", &TDirectoryElement::DirOnly);
  return info;
}

bool TDirectoryElement::GetExists() { return !fileName_.empty() && rtl::DirectoryExists(fileName_); }

namespace {

// The folders being listed, outermost first: a link back into one of them
// would list the same tree without end.
std::vector<std::string>& FoldersBeingListed() {
  // One list serves all directory elements, because nested SetFileName calls run on different
  // objects and must see which folders their callers are still listing.
  static std::vector<std::string> folders;
  return folders;
}

}  // namespace

// Sets the folder and builds its contents at once, subfolders included. An element already owned
// by another directory ignores the call, since its name belongs to the owner's listing.
void TDirectoryElement::SetFileName(const std::string& name) {
  for (int i = 0; i < GetOwnersCount(); ++i) {
    TElement* owner = GetOwner(i);
    if (owner && owner != this && owner->Is<TDirectoryElement>()) return;
  }
  if (ReadingStoredValues()) {
    // A folder named in a stored file is listed when its name is set again.
    fileName_ = name;
    listed_ = false;
    return;
  }
  // Setting the same name again, in any case, keeps the existing children and does not refresh
  // them.
  if (listed_ && rtl::AnsiUpperCase(name) == rtl::AnsiUpperCase(fileName_)) return;
  fileName_ = name;
  listed_ = true;
  // The children of the former folder go before the new listing begins. An empty name ends here,
  // leaving an empty folder.
  FreeAll();
  if (name.empty()) return;

  std::error_code ec;
  // Links and ".." are resolved, so different spellings of one folder compare equal in the check
  // against loops.
  std::string canonical = fs::weakly_canonical(rtl::LocalPath(name), ec).string();
  auto& listing = FoldersBeingListed();
  if (ec || std::find(listing.begin(), listing.end(), canonical) != listing.end()) return;
  // Paired with the pop_back at the end. A return added in between would leave the folder marked,
  // and later listings of it would come out empty.
  listing.push_back(canonical);

  // A root such as "C:\" already ends in a separator and must not get a second one.
  std::string folder = rtl::IsPathSeparator(name.back()) ? name : name + "\\";
  for (const TSearchRec& rec : FindFiles(folder + "*.*", DirOnly)) {
    if (rec.Name == "." || rec.Name == ".." || (rec.Attr & faVolumeID)) continue;
    TFileElement* element = nullptr;
    if (rec.Attr & faDirectory) {
      auto* dir = new TDirectoryElement();
      // Must come before the child's SetFileName, which lists the subfolder at once and goes by
      // this flag.
      dir->DirOnly = DirOnly;
      element = dir;
    } else if (!DirOnly) {
      element = new TFileElement();
    } else {
      continue;
    }
    element->SetSearchRec(rec);
    // The child is named before it is attached: once a directory owns it, a directory element
    // would refuse the name and stay empty.
    element->SetFileName(folder + rec.Name);
    if (rtl::AnsiUpperCase(element->GetFileExt()) == "PAS") {
      auto* unit = new TPascalUnitElement();
      unit->SetFileName(element->GetFileName());
      delete element;
      element = unit;
    }
    SetNextElement(element);
  }
  listing.pop_back();
}

// ---------------------------------------------------------------- TLogicalDriveElement

const TClassInfo& TLogicalDriveElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TLogicalDriveElement>("TLogicalDriveElement", &TDirectoryElement::StaticClass(), "E_Files")
      .field("RootName", &TLogicalDriveElement::RootName)
      .prop("Active", &TLogicalDriveElement::GetActive, &TLogicalDriveElement::SetActive).stored(false)
      .read("DriveType", &TLogicalDriveElement::GetDriveType).stored(false)
      .read("DriveTypeString", &TLogicalDriveElement::GetDriveTypeString).stored(false);
  return info;
}

// Activating lists the whole drive from its root, "C:\" for RootName C, so it can take long.
// Setting the state it already has does nothing.
void TLogicalDriveElement::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active) {
    SetFileName(std::string(1, RootName) + ":\\");
  } else {
    FreeAll();
    // Forgetting the root lets the next activation list it again.
    fileName_.clear();
  }
}

int32_t TLogicalDriveElement::GetDriveType() { return DriveProvider().DriveType(RootName); }

// The numbers are those of the Windows GetDriveType call, which a TDriveProvider must return as
// well. Type 2 covers floppy and other removable disks, told apart here by the letters A and B.
std::string TLogicalDriveElement::GetDriveTypeString() {
  switch (GetDriveType()) {
    case 0: return "UnKnown";
    case 1: return "not found ";
    case 2: {
      // toupper is undefined for negative values other than EOF, hence the step through unsigned
      // char.
      char c = static_cast<char>(std::toupper(static_cast<unsigned char>(RootName)));
      return c == 'A' || c == 'B' ? "Floppy disk" : "Removable disk";
    }
    case 3: return "HD";
    case 4: return "REMOTE disk";
    case 5: return "CDROM";
    case 6: return "RAM Disk";
    default: return "";
  }
}

// ---------------------------------------------------------------- TLocalComputerElement

const TClassInfo& TLocalComputerElement::StaticClass() {
  return rtl::PlainClassInfo<TLocalComputerElement>("TLocalComputerElement", TOwnerEntity::StaticClass(), "E_Files");
}

// Makes one drive element for each bit set, bit 2 becoming 'C'. The provider is asked once, so
// SetDriveProvider has to come before construction. No folder is listed here; that waits for
// SetActive.
TLocalComputerElement::TLocalComputerElement() {
  uint32_t mask = DriveProvider().LogicalDrives();
  for (int bit = 0; bit < 32; ++bit) {
    if (!(mask & (1u << bit))) continue;
    auto* drive = new TLogicalDriveElement();
    // RootName comes first, because GetDriveTypeString on the next line asks the provider about
    // that letter.
    drive->RootName = static_cast<char>('A' + bit);
    drive->SetName(std::string(1, drive->RootName) + " " + drive->GetDriveTypeString());
    SetNextElement(drive);
  }
}

// ---------------------------------------------------------------- models and file-based entities

const TClassInfo& TFileModel::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFileModel>("TFileModel", &TOwnerEntity::StaticClass(), "E_Files")
      .prop("FileName", &TFileModel::GetFileName, &TFileModel::SetFileName)
      .prop("Path", &TFileModel::GetPath, &TFileModel::SetPath);
  return info;
}

std::string TFileModel::GetPath() { return rtl::ExtractFilePath(GetFileName()); }

// Swaps the folder and keeps the file name: "C:\A\x.txt" with the path "D:\B" becomes
// "D:\B\x.txt". The result goes through SetFileName, so whatever that does on a new name happens
// here too.
void TFileModel::SetPath(const std::string& path) {
  std::string folder = path;
  SetFileName(AddTrailingBackslash(folder) + rtl::ExtractFileName(GetFileName()));
}

const TClassInfo& TFilePathModel::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFilePathModel>("TFilePathModel", &TFileModel::StaticClass(), "E_Files")
      .field("Path1", &TFilePathModel::Path1);
  return info;
}

const TClassInfo& TFileBasedEntity::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFileBasedEntity>("TFileBasedEntity", &TOwnerEntity::StaticClass(), "E_Files")
      .prop("FileName", &TFileBasedEntity::GetFileName, &TFileBasedEntity::SetFileName)
      .field("Error", &TFileBasedEntity::Error);
  return info;
}

// Loads the file as soon as it is named and reports the outcome in Error. The same name set again
// loads again. LoadFromFile signals failure by a standard exception, which ends here as ErrLoad
// and does not reach the caller.
void TFileBasedEntity::SetFileName(const std::string& name) {
  fileName_ = name;
  if (ReadingStoredValues()) return;  // read from the file when the name is set again
  if (name.empty()) {
    Error = ErrNoName;
  } else if (!rtl::FileExists(name)) {
    Error = ErrNoFile;
  } else {
    try {
      LoadFromFile();
      Error = ErrNone;
    } catch (const std::exception&) {
      Error = ErrLoad;
    }
  }
}

const TClassInfo& TTextFileElement::StaticClass() {
  return rtl::PlainClassInfo<TTextFileElement>("TTextFileElement", TFileElement::StaticClass(), "E_Files");
}

// ---------------------------------------------------------------- source units

namespace {

// Makes a separate getter function for each key, so the property table can hold plain functions
// that already know their key.
template <const char* Key>
std::string UnitKey(TPascalUnitElement& u) { return u.DescriptionKey(Key); }

// Named arrays are needed because a string literal cannot be a template argument.
constexpr char kDescription[] = "Description";
constexpr char kVersion[] = "Version";
constexpr char kAdmin[] = "Admin";
constexpr char kTechTopic[] = "TechTopic";
constexpr char kTopic[] = "Topic";

// Serves as setter for properties whose text comes from the unit's file: an assigned value is
// dropped and the next read is unaffected.
void Ignore(TPascalUnitElement&, const std::string&) {}

}  // namespace

const TClassInfo& TPascalUnitElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPascalUnitElement>("TPascalUnitElement", &TFileElement::StaticClass(), "E_Files")
      .propT<std::string>("Description", UnitKey<kDescription>, Ignore)
      .propT<std::string>("Version", UnitKey<kVersion>, Ignore)
      .propT<std::string>("Admin", UnitKey<kAdmin>, Ignore).stored(false)
      .propT<std::string>("TechTopic", UnitKey<kTechTopic>, Ignore).stored(false)
      .propT<std::string>("Topic", UnitKey<kTopic>, Ignore).stored(false);
  return info;
}

// Reads the key from a [Unit_Description] section inside the source file itself, parsed as an INI
// file. Nothing is cached: each read opens the file again and sees its present content. The answer
// is empty without a file, without the key, or while stored values are read or written.
std::string TPascalUnitElement::DescriptionKey(const char* key) {
  if (fileName_.empty() || ReadingStoredValues() || !rtl::FileExists(fileName_)) return "";
  return rtl::TIniFile(fileName_).ReadString("Unit_Description", key, "");
}

const TClassInfo& TPascalUnits::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPascalUnits>("TPascalUnits", &TOwnerEntity::StaticClass(), "E_Files")
      .read("Admins", &TPascalUnits::GetAdmins)
      .read("TechTopics", &TPascalUnits::GetTechTopics)
      .read("Topics", &TPascalUnits::GetTopics)
      .read("Units", &TPascalUnits::GetUnits)
      .write("NextUnit", &TPascalUnits::SetNextUnit);
  return info;
}

// Finds the group of that name or makes it on first use, so later calls get the same one. An
// element of that name which is not a TOwnerEntity fails the cast, and a new group is added beside
// it.
TOwnerEntity* TPascalUnits::Part(const char* name) {
  if (auto* found = dynamic_cast<TOwnerEntity*>(FindByName(name))) return found;
  auto* part = new TOwnerEntity();
  part->SetName(name);
  SetNextElement(part);
  return part;
}

// An element class added to this unit needs an entry in this list too, or it stays unregistered.
void RegisterFileElementClasses() {
  for (const TClassInfo* c :
       {&TFileElement::StaticClass(), &TDirectoryElement::StaticClass(), &TLogicalDriveElement::StaticClass(),
        &TLocalComputerElement::StaticClass(), &TFileModel::StaticClass(), &TFilePathModel::StaticClass(),
        &TFileBasedEntity::StaticClass(), &TTextFileElement::StaticClass(), &TPascalUnitElement::StaticClass(),
        &TPascalUnits::StaticClass()})
    RegisterElementClass(*c);
}

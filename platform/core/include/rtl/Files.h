#pragma once
// Paths and files. Texts name files in code page 1250 with either separator;
// Windows paths of the system's settings ("C:\pqm\rdz.ini") are mapped into a
// settable home folder. A name is resolved inside its folder without regard to
// letter case (an exact match preferred); a new file keeps the name it is given.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// Full path of the running program, and its folder with a trailing separator.
std::string RunningProgramPath();
std::string ProgramFolder();
// Where "C:\..." paths and the program's settings live: the folder set with
// SetHomeFolder, else the one the environment variable SX_HOME names, else
// the program folder.
std::string HomeFolder();
void SetHomeFolder(std::string folder);
// The folder of system-wide settings files (such as TERLUVENA.INI):
// the home folder unless set.
std::string WindowsFolder();
void SetWindowsFolder(std::string folder);

bool IsPathSeparator(char c);
// The native (UTF-8, "/"-separated) path of a path text, resolved case-insensitively.
std::string LocalPath(std::string_view path);
// How often the process has made, removed or renamed an entry of a folder
// (files and folders, through the functions here and the table files'):
// a path resolved before the count last grew may resolve otherwise now.
// NoteEntriesChanged counts one such change.
uint64_t EntriesChanged();
void NoteEntriesChanged();
// A path as it is shown to the user and printed: the same text with every
// separator written "/" (a data path joins folder names with either).
std::string ShownPath(std::string_view path);

std::string ExtractFileName(std::string_view path);
// The folder part with its trailing separator ("" when there is none).
std::string ExtractFilePath(std::string_view path);
// The extension with its dot, "" when none.
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);

// Whether a file name matches a mask of "*" and "?" without regard to case;
// "*.*" matches every name, also one without an extension.
bool MatchesMask(std::string_view name, std::string_view mask);

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceDirectories(std::string_view path);
bool DeleteFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists = false);

// Text files: lines end in CR LF or LF; a last line without an end counts.
// SplitTextLines gives a text's lines so (a carriage return before a line
// feed dropped, nothing after the last line feed); JoinTextLines gives the
// bytes WriteTextLines writes (each line ended by CR LF).
void SplitTextLines(std::string_view bytes, std::vector<std::string>& lines);
std::string JoinTextLines(const std::vector<std::string>& lines);
//
// A file read whole is held to a bound, checked before a byte is read: a
// file found in a data folder never decides how much memory a program
// takes. The settings, scripts, code lists and model files read so hold far
// less than kWholeFileBound; a file the user chooses to open (a picture, a
// document) may be as large as kChosenFileBound. A read fails, reading
// nothing, when the file is missing, unreadable, larger than `bound`, or a
// link or special file; `refusal`, when given, is set to the words the user
// is told in the last two cases (TooLargeFileText, NotRegularFileText) and
// cleared otherwise.
inline constexpr int64_t kWholeFileBound = int64_t(64) << 20;
inline constexpr int64_t kChosenFileBound = int64_t(1) << 30;
bool ReadTextLines(std::string_view path, std::vector<std::string>& lines, int64_t bound = kWholeFileBound,
                   std::string* refusal = nullptr);
// Writes the lines with CR LF, replacing the file whole (a new file renamed over the old).
bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines);
bool ReadFileBytes(std::string_view path, std::string& bytes, int64_t bound = kWholeFileBound,
                   std::string* refusal = nullptr);
// The words a user is told of a file too large to be read whole.
std::string TooLargeFileText(std::string_view path, int64_t size);
// Whether a new file can be made at `path`: "" when its folder stands and
// the program may write into it, else the words the user is told, naming
// the folder: missing, or not a folder the program may write into.
std::string NewFileRefusal(std::string_view path);
// The words a user is told when the file at `path` could not be created or
// written: NewFileRefusal's, or that the file itself could not be made.
std::string FileNotWrittenText(std::string_view path);
// The words a user is told when the file at `path` could not be opened or
// read: that it does not exist, or that it cannot be opened.
std::string FileNotReadText(std::string_view path);
// Copies the bytes of an open regular file into a file just created (empty)
// a chunk at a time, keeping its holes: the ranges the source holds no
// blocks for, and blocks of zeros, are skipped, and the target is brought to
// the source's size at the end, so a sparse file stays sparse. False when a
// read or write fails.
bool CopyFileData(int fromFd, int toFd);
// The bytes a file takes on its disk (its blocks), and the bytes free for a
// program's files on the disk holding a path (-1 when unknown). The free
// space is asked through a query a test may replace (an empty one puts the
// system's back).
int64_t UsedBytesOf(const std::string& nativePath);
int64_t FreeBytesAt(const std::string& nativePath);
void SetFreeSpaceQuery(std::function<int64_t(const std::string& nativePath)> query);
bool WriteFileBytes(std::string_view path, std::string_view bytes);
// Puts a file written whole beside its target in the target's place, durably:
// the new file's bytes reach the disk before the rename, and the folder's
// entry after it, so that a power cut leaves the old file or the new one,
// never an empty one. Native paths; false (the new file left as it is) when
// a step fails.
bool SyncFile(const std::string& nativePath);
bool SyncFolderOf(const std::string& nativePath);
// Flushes an open file or folder to the disk (its data only with
// `dataOnly`). Every sync of the program's files goes through here and is
// counted; SyncsMade() gives the count so far in the process.
bool SyncDescriptor(int fd, bool dataOnly = false);
int64_t SyncsMade();
bool ReplaceFileSynced(const std::string& nativeNew, const std::string& nativeTarget);

}  // namespace rtl

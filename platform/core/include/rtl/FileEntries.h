#pragma once
// Files of a folder are read and written only where their own entry is a
// regular file: the last component of a path is never followed as a link,
// and a FIFO or a device is never opened in a way that waits or acts. The
// folders on the way may be links (a data directory kept on another disk).
// Every reader and writer of the program's files opens and creates its
// files through these (native paths).
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace rtl {

enum class EntryKind { None, Regular, Other };
// The bytes the regular files under a native folder take on their disk
// (UsedBytesOf), its subfolders included and links not followed: what a copy
// of the folder that keeps holes (CopyFileData) needs at most, a hole
// counting as nothing. An archive packs a hole's zeros: TZipWriter counts
// its files by their sizes.
int64_t UsedBytesUnder(const std::string& nativeFolder);
// What stands at a native path, its last component not followed: nothing, a
// regular file, or anything else (a link, a folder, a FIFO, a device).
EntryKind EntryKindAt(const std::string& nativePath);
// Opens the regular file at a native path for `access` (O_RDONLY, O_WRONLY or
// O_RDWR; never created or cut); -1 when it cannot, with `refused` set when
// the name stands for something other than a regular file.
int OpenRegularFile(const std::string& nativePath, int access, bool* refused = nullptr);
// The same for reading as a stream ("rb"); nullptr when it cannot.
std::FILE* OpenRegularStream(const std::string& nativePath, bool* refused = nullptr);
// Removes whatever non-folder entry stands at a native path (a link itself,
// never what it points to); true when nothing stands there afterwards.
bool ClearEntry(const std::string& nativePath);
// Creates a file anew at a native path for writing: what stands at the name
// (a file, a link, a FIFO; never a folder) is removed first, and the file is
// created exclusively without following a link. -1 when it cannot.
int CreateNewFile(const std::string& nativePath);
// A new file of these bytes at a native path, made as CreateNewFile makes
// it; false (no file left) when a step fails.
bool WriteNewFile(const std::string& nativePath, std::string_view bytes);
// A new file at `nativeTo` (made as CreateNewFile makes it) holding what the
// regular file at `nativeFrom` holds, copied a chunk at a time with its
// holes kept (CopyFileData); false, no file left, when a step fails.
bool CopyRegularFile(const std::string& nativeFrom, const std::string& nativeTo);
// The words a user is told when a name of a folder stands for a link or a
// special file, which is refused.
std::string NotRegularFileText(std::string_view path);

}  // namespace rtl

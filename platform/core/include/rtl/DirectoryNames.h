#pragma once
// The names in a folder, read without a path object per entry: the folders of
// tables are searched for a file without regard to case, and for the index
// files of a table, at every open.
#include <functional>
#include <string>
#include <string_view>

namespace rtl {

// Calls `visit` with the name of each entry of the folder (a native path), in
// the order the system lists them, "." and ".." left out, until it returns
// false; a folder that cannot be read has no entries.
void ForEachEntryName(const std::string& nativeFolder, const std::function<bool(std::string_view)>& visit);

// The name in code page 1250: a plain ASCII name as it is, others converted
// into `room`.
std::string_view EntryNameCp1250(std::string_view name, std::string& room);

}  // namespace rtl

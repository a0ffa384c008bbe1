#pragma once
// Whether the user may write in a folder: a data directory that may not be
// written is opened for reading only, and its saves are refused at their start.
#include <string_view>

namespace rtl {

// True when new files may be made in the folder and its files written. The
// superuser may write anywhere the permissions allow nobody to: for it a
// folder whose mode gives nobody write access counts as not writable, as it
// does for every other user. A folder that does not exist is not writable.
bool DirectoryWritable(std::string_view path);

}  // namespace rtl

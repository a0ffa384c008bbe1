#include "rtl/OutputFolders.h"

#include <cerrno>
#include <sys/stat.h>

#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"

namespace rtl {
namespace {

enum class Standing { Nothing, Folder, Other };

Standing StandingAt(const std::string& nativePath) {
  struct stat st {};
  if (::lstat(nativePath.c_str(), &st) != 0) return errno == ENOENT ? Standing::Nothing : Standing::Other;
  return S_ISDIR(st.st_mode) ? Standing::Folder : Standing::Other;
}

}  // namespace

std::string OutputFolderRefusedText(std::string_view folder) {
  return "\"" + ShownPath(folder) +
         Utf8ToCp1250("\" není adresář, do kterého lze zapisovat; nic se do něj nezapisuje.");
}

std::string OutputFolder(std::string_view dataDir, std::string_view name, OutputFolderUse use) {
  const std::string folder = ExcludeTrailingPathDelimiter(dataDir) + "\\" + std::string(name);
  // The entry of that name in any letter case; a link is found as itself.
  const std::string native = LocalPath(folder);
  Standing standing = StandingAt(native);
  if (standing == Standing::Nothing && use == OutputFolderUse::Read) return folder;
  if (standing == Standing::Nothing) {
    // A data directory not there yet is made with its parents (the folders
    // on the way may be links); the output folder itself only by mkdir,
    // never through a link: one put there since it was looked at makes
    // mkdir fail, and the look after it refuses it.
    ForceDirectories(ExcludeTrailingPathDelimiter(dataDir));
    NoteEntriesChanged();
    ::mkdir(native.c_str(), 0777);
    standing = StandingAt(native);
  }
  if (standing == Standing::Folder) return folder;
  ShowMessage(OutputFolderRefusedText(folder));
  return {};
}

}  // namespace rtl

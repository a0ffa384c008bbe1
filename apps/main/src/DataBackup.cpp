#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/ZipWriter.h"
#include "silvarex/ManagementSetEditors.h"
#include "unit/S_VyhlSoub1.h"

namespace {

constexpr const char* kNothingChosen = "NicSeNevybralo";

// Files that are packed already are stored as they are.
const std::vector<std::string>& StoreSuffixes() {
  static const std::vector<std::string> suffixes = {"GIF", "PNG", "Z",   "ZIP", "ZOO", "ARC", "LZH", "ARJ", "TAZ",
                                                    "TGZ", "LHA", "RAR", "ACE", "CAB", "GZ",  "GZIP", "JAR"};
  return suffixes;
}

// An archive of that name in the chosen folder may be the user's own (the
// folder is offered as the settings name it): it is replaced only when the
// user says so, and a closed question keeps it.
bool MayReplaceArchive(const std::string& folder, const std::string& archive) {
  if (rtl::EntryKindAt(rtl::LocalPath(archive)) == rtl::EntryKind::None) return true;
  rtl::DialogRequest question =
      rtl::YesNoRequest("Dotaz", "Ve složce \"" + rtl::ShownPath(folder) +
                                     "\" už archiv SilvarexData.zip je. Nahradit ho novou zálohou?");
  question.DefaultResult = rtl::mrNo;
  return rtl::UserInteraction().Ask(question) == rtl::mrYes;
}

// The unit's files fit beside the archive: they are counted by the space
// they take (a hole packs small), before anything is written.
bool ArchiveFits(const std::string& folder, const std::string& dataDir) {
  const int64_t used = rtl::UsedBytesUnder(rtl::LocalPath(rtl::ExcludeTrailingPathDelimiter(dataDir)));
  const int64_t free = rtl::FreeBytesAt(rtl::LocalPath(rtl::ExcludeTrailingPathDelimiter(folder)));
  if (free < 0 || free >= used) return true;
  rtl::ShowMessage("Na disku není místo pro zálohu: data zabírají " + std::to_string(used) + " bajtů, volných je " +
                   std::to_string(free) + ". Zálohování nebude provedeno.");
  return false;
}

}  // namespace

void BackupDataDirectory(const std::string& phsFolder, const std::string& dataDir, TForm* mainWindow) {
  rtl::TIniFile ini(rtl::IncludeTrailingPathDelimiter(phsFolder) + "PHS.INI", rtl::kDataFolderIniBound);
  const std::string last =
      ini.ReadString("DATABASE", "AdresarProZalohovani", rtl::ExcludeTrailingPathDelimiter(rtl::ProgramFolder()));
  std::string folder;
  ChooseDirectory(last, "Najdi adresář do kterého se bude zálohovat.", "*.zip", folder, true);
  if (folder.empty() || folder == kNothingChosen) {
    rtl::ShowMessage("Zálohování nebude provedeno.");
    return;
  }
  rtl::ShowMessage(folder);
  const std::string archive = rtl::IncludeTrailingPathDelimiter(folder) + "SilvarexData.zip";
  if (!MayReplaceArchive(folder, archive)) {
    rtl::ShowMessage("Zálohování nebude provedeno.");
    return;
  }
  rtl::ForceDirectories(folder);
  if (!ArchiveFits(folder, dataDir)) return;
  try {
    ini.WriteString("DATABASE", "AdresarProZalohovani", folder);
  } catch (const std::exception&) {
    // The backup does not depend on the remembered folder.
  }
  if (mainWindow) {
    mainWindow->SetLeft(308);
    mainWindow->SetTop(12);
  }
  rtl::TZipWriter zip;
  zip.CompressionLevel = 9;
  zip.StoreSuffixes = StoreSuffixes();
  zip.ZipFileName = archive;
  zip.RootDir = dataDir;
  zip.Add("*.*");
  if (zip.ErrCode() != 0)
    rtl::ShowMessage("Zálohování neproběhlo v pořádku. Chyba č." + std::to_string(zip.ErrCode()));
  else
    rtl::ShowMessage("Zálohování provedeno.");
}

#include <algorithm>

#include "rtl/CodePage.h"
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

// The words the user is told of an archive that might not fit its disk:
// what it may take, what is free, and the largest files, which take most
// of it (a hole in a file is packed as the zeros it reads as).
std::string NoRoomText(const rtl::TZipWriter& zip) {
  std::vector<rtl::TZipWriter::TMember> largest = zip.Members();
  const size_t shown = std::min<size_t>(largest.size(), 5);
  std::partial_sort(largest.begin(), largest.begin() + ptrdiff_t(shown), largest.end(),
                    [](const auto& a, const auto& b) { return a.Size > b.Size; });
  std::string files;
  for (size_t i = 0; i < shown; ++i)
    files += (i ? ", \"" : " Největší soubory: \"") + rtl::Utf8ToCp1250(largest[i].Name) + "\" (" +
             std::to_string(largest[i].Size) + " bajtů)";
  return "Na disku není místo pro zálohu: archiv může zabrat až " + std::to_string(zip.MostBytes()) +
         " bajtů, volných je " + std::to_string(zip.FreeBytes()) + "." + (shown ? files + "." : "") +
         " Zálohování nebude provedeno.";
}

}  // namespace

void BackupDataDirectory(const std::string& phsFolder, const std::string& dataDir, TForm* mainWindow) {
  rtl::TIniFile ini = rtl::DataFolderIniFile(rtl::IncludeTrailingPathDelimiter(phsFolder) + "PHS.INI");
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
  rtl::TZipWriter zip;
  zip.CompressionLevel = 9;
  zip.StoreSuffixes = StoreSuffixes();
  zip.ZipFileName = archive;
  zip.RootDir = dataDir;
  // The archive is weighed against the free space before anything is written.
  if (!zip.Check("*.*") && zip.ErrCode() == rtl::TZipWriter::zeNoRoom) {
    rtl::ShowMessage(NoRoomText(zip));
    return;
  }
  try {
    ini.WriteString("DATABASE", "AdresarProZalohovani", folder);
  } catch (const std::exception&) {
    // The backup does not depend on the remembered folder.
  }
  if (mainWindow) {
    mainWindow->SetLeft(308);
    mainWindow->SetTop(12);
  }
  zip.Add("*.*");
  if (zip.ErrCode() == rtl::TZipWriter::zeNoRoom)
    rtl::ShowMessage(NoRoomText(zip));
  else if (zip.ErrCode() != 0)
    rtl::ShowMessage("Zálohování neproběhlo v pořádku. Chyba č." + std::to_string(zip.ErrCode()));
  else
    rtl::ShowMessage("Zálohování provedeno.");
}

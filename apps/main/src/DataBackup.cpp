#include "rtl/Dialogs.h"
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

}  // namespace

void BackupDataDirectory(const std::string& phsFolder, const std::string& dataDir, TForm* mainWindow) {
  rtl::TIniFile ini(rtl::IncludeTrailingPathDelimiter(phsFolder) + "PHS.INI");
  const std::string last =
      ini.ReadString("DATABASE", "AdresarProZalohovani", rtl::ExcludeTrailingPathDelimiter(rtl::ProgramFolder()));
  std::string folder;
  ChooseDirectory(last, "Najdi adresář do kterého se bude zálohovat.", "*.zip", folder, true);
  if (folder.empty() || folder == kNothingChosen) {
    rtl::ShowMessage("Zálohování nebude provedeno.");
    return;
  }
  rtl::ShowMessage(folder);
  rtl::ForceDirectories(folder);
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
  zip.ZipFileName = rtl::IncludeTrailingPathDelimiter(folder) + "SilvarexData.zip";
  zip.RootDir = dataDir;
  zip.Add("*.*");
  if (zip.ErrCode() != 0)
    rtl::ShowMessage("Zálohování neproběhlo v pořádku. Chyba č." + std::to_string(zip.ErrCode()));
  else
    rtl::ShowMessage("Zálohování provedeno.");
}

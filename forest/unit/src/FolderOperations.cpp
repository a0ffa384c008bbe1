/*
 * Copies, empties and names data folders, and founds a new data source from the empty templates in
 * the program folder. CreateNewDataSource asks before overwriting, then makes sure a PHS folder
 * stands beside the source, and copies the template files last.
 */
#include "unit/FolderOperations.h"

#include "framework/FileElements.h"
#include "framework/QuestionWindow.h"
#include "framework/TextFunctions.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"

bool CopyFolderFiles(const std::string& source, const std::string& target) {
  const std::string from = rtl::IncludeTrailingPathDelimiter(source);
  const std::string to = rtl::IncludeTrailingPathDelimiter(target);
  bool all = true;
  for (const TSearchRec& rec : FindFiles(from + "*.*")) {
    // Subfolders are passed over, so the copy is one level deep.
    if (rec.Attr & faDirectory) continue;
    // One failed file does not end the loop; the rest are still copied and the result is false.
    if (!rtl::CopyFile(from + rec.Name, to + rec.Name, false)) all = false;
  }
  return all;
}

bool DeleteAllFilesInDir(const std::string& dir) {
  const std::string folder = rtl::IncludeTrailingPathDelimiter(dir);
  bool all = true;
  for (const TSearchRec& rec : FindFiles(folder + "*.*")) {
    if (rec.Attr & faDirectory) continue;
    if (!rtl::DeleteFile(folder + rec.Name)) all = false;
  }
  return all;
}

std::string MakeNumberedDirName(const std::string& base) {
  for (int64_t n = 1;; ++n) {
    // With "Data(1)" present, "Data" gives "Data(2)". The folder is not created here.
    std::string name = base + "(" + rtl::IntToStr(n) + ")";
    if (!rtl::DirectoryExists(name)) return name;
  }
}

void CreateNewDataSource(const std::string& dir) {
  // Without the trailing delimiter ExtractFilePath gives the parent: "D:/LHP/ZDROJ/" leads to
  // "D:/LHP/PHS".
  const std::string folder = rtl::ExcludeTrailingPathDelimiter(dir);
  if (rtl::FileExists(folder + "/oddeleni.db")) {
    TQuestionRequest question;
    question.Caption = "Dotaz na přepsání zdroje";
    question.Lines[0] = "Adresář " + folder + " už obsahuje .DB soubory.";
    question.Lines[1] = "Mám je přepsat ?";
    if (AskQuestionWindow(question) != TQuestionAnswer::Yes) return;
  }
  const std::string phs = rtl::ExtractFilePath(folder) + "PHS";
  if (!rtl::DirectoryExists(phs)) {
    rtl::DialogRequest request;
    request.kind = rtl::DialogRequest::Kind::SelectFolder;
    // The folder dialog shows its caption, not the text.
    request.Caption = request.Text = "U nově založeného zdroje chybí adresář PHS. Vyhledej PHS";
    request.Filter = "*.*";
    request.InitialDir = AppFolder() + "PRAZDDATA/PHS";
    rtl::DialogAnswer answer;
    // A cancelled choice leaves PHS out, but the source itself is still filled below.
    if (rtl::UserInteraction().AskFor(request, answer) == rtl::mrOk && !answer.Files.empty()) {
      rtl::ForceDirectories(phs);
      CopyFolderFiles(answer.Files.front(), phs);
    }
  }
  CopyFolderFiles(AppFolder() + "PRAZDDATA/ZDROJ", folder);
}

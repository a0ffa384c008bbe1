/*
 * Gives the store one replaceable place for its dialogs: callers reach them through
 * StoreDialogs(), which returns the object set by SetStoreDialogs or else the built-in default.
 * The default methods turn their arguments into an rtl::DialogRequest for rtl::UserInteraction,
 * except for questions, which go to AskQuestionWindow.
 */
#include "store/StoreDialogs.h"

#include "rtl/Dialogs.h"
#include "rtl/Files.h"

namespace {
TStoreDialogs g_default;
TStoreDialogs* g_dialogs = nullptr;
}  // namespace

// The pointer is kept without ownership, so the object must outlive its use here. Passing null
// brings the default back.
void SetStoreDialogs(TStoreDialogs* dialogs) { g_dialogs = dialogs; }
TStoreDialogs& StoreDialogs() { return g_dialogs ? *g_dialogs : g_default; }

std::string SelectDbTable(bool newFolderButton, const std::string& initialFolder, const std::string& title) {
  return StoreDialogs().SelectDbTable(newFolderButton, initialFolder, title);
}

std::string TStoreDialogs::SelectDbTable(bool newFolderButton, const std::string& initialFolder,
                                         const std::string& title) {
  rtl::DialogRequest request;
  request.kind = rtl::DialogRequest::Kind::SelectFolder;
  request.Caption = "Vyhledávání souboru";
  request.Text = title;
  request.Filter = "*.DB";
  request.InitialDir = initialFolder.empty() || !rtl::DirectoryExists(initialFolder) ? "C:\\" : initialFolder;
  rtl::DialogAnswer answer;
  // A cancelled dialog, an empty list and an empty first name all come back as NothingChosen, so
  // callers have one value to test.
  if (rtl::UserInteraction().AskFor(request, answer) != rtl::mrOk || answer.Files.empty() || answer.Files[0].empty())
    return NothingChosen;
  return answer.Files[0];
}

// The first chosen file wins; without one, the table name is joined to the directory, with the
// delimiter added if needed.
std::string SearchedTableFile(const TFileSearchResult& result, const std::string& table) {
  if (!result.Files.empty()) return result.Files.front();
  return rtl::IncludeTrailingPathDelimiter(result.Directory) + table;
}

TFileSearchResult TStoreDialogs::SearchFiles(const TFileSearchRequest& r) {
  rtl::DialogRequest request;
  request.kind = rtl::DialogRequest::Kind::OpenFile;
  request.Caption = r.Caption;
  request.Text = r.Caption;
  // The filter is a pair of description and pattern, so the mask stands for both: "*.DB" becomes
  // "*.DB|*.DB".
  request.Filter = r.Mask + "|" + r.Mask;
  request.InitialDir = r.Directory;
  request.MultiSelect = r.MultiSelect;
  rtl::DialogAnswer answer;
  TFileSearchResult result;
  if (rtl::UserInteraction().AskFor(request, answer) != rtl::mrOk) return result;
  result.Confirmed = true;
  result.Files = answer.Files;
  // The directory follows the first chosen file, which may lie outside the folder the search
  // started in.
  result.Directory = result.Files.empty() ? r.Directory : rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFilePath(result.Files[0]));
  return result;
}

void TStoreDialogs::ShowTableWindow(const std::string& label, db::TDataSource*) {
  rtl::DialogRequest request;
  request.Caption = "Tabulka";
  request.Text = label;
  request.Buttons = {rtl::mrOk};
  rtl::UserInteraction().Ask(request);
}

TQuestionAnswer TStoreDialogs::AskQuestion(const TQuestionRequest& q) { return AskQuestionWindow(q); }

#pragma once
// The windows the data store asks the forest-unit library for: the data
// directory chooser, the file-search window, the table window and the
// question window with a fourth button. The forest-unit library installs its
// forms; the default puts each request through the user-interaction service.
#include <string>
#include <vector>

#include "framework/QuestionWindow.h"

namespace db {
class TDataSource;
}

// The file-search window "Vyhledávání souboru" (TS_VyhlSoub1).
struct TFileSearchRequest {
  std::string Caption = "Vyhledávání souboru";
  std::string Mask = "*.*";
  std::string Directory;        // the folder it starts in
  bool MultiSelect = false;
  bool NewFolderButton = false;
};
struct TFileSearchResult {
  bool Confirmed = false;
  std::string Directory;            // the folder chosen
  std::vector<std::string> Files;   // the files selected in it (full paths)
};

// The table a file search names: the file chosen (or its path typed whole),
// else the table `table` (a file name such as "P0110.dbf") in the folder
// chosen.
std::string SearchedTableFile(const TFileSearchResult& result, const std::string& table);

class TStoreDialogs {
 public:
  virtual ~TStoreDialogs() = default;
  // The data-directory chooser: the folder chosen, or "NicSeNevybralo".
  virtual std::string SelectDbTable(bool newFolderButton, const std::string& initialFolder,
                                    const std::string& title);
  virtual TFileSearchResult SearchFiles(const TFileSearchRequest& request);
  // The modal table window "Tabulka": a label over a data grid of `source`.
  virtual void ShowTableWindow(const std::string& label, db::TDataSource* source);
  // The question window TdotazF1; the default asks the installed question
  // window (framework/QuestionWindow.h).
  virtual TQuestionAnswer AskQuestion(const TQuestionRequest& request);
};

// The answer of the chooser when nothing was chosen.
inline constexpr const char* NothingChosen = "NicSeNevybralo";

// The installed windows (not owned); nullptr restores the default.
void SetStoreDialogs(TStoreDialogs* dialogs);
TStoreDialogs& StoreDialogs();

// Shorthands through the installed windows.
std::string SelectDbTable(bool newFolderButton, const std::string& initialFolder, const std::string& title);

#pragma once
// What the forest-unit library lends the libraries below it: the question
// window, the table window of the data store and the thinning model. Every
// program calls InstallForestUnitServices once at its start.
#include <string>

#include "store/StoreDialogs.h"

// The question window of the framework's interface, shown as TdotazF1.
class TdotazF1Window : public TQuestionWindow {
 public:
  TQuestionAnswer Ask(const TQuestionRequest& request) override;
};

// The data store's windows: the table window is TTabulkaForm, the data
// directory and file choices go to TS_VyhlSoub1, questions go to the
// installed question window.
class TUnitStoreDialogs : public TStoreDialogs {
 public:
  std::string SelectDbTable(bool newFolderButton, const std::string& initialFolder, const std::string& title) override;
  TFileSearchResult SearchFiles(const TFileSearchRequest& request) override;
  void ShowTableWindow(const std::string& label, db::TDataSource* source) override;
};

// Installs the reporter of unfinished saves, the question window, the store's
// windows, the thinning model, the named-property view as the forest model's
// view of a unit, the progress box of the unit's writers, and the division
// readers and writers of the 1997 and 1998 layouts; registers the classes
// that scripts and model files create by name of every library the forest
// unit is built on: the forest unit's, the scripting languages' (the
// selectors, TCommandLine, the OIL run-time and compiler), the exchange
// formats' and the old plan files' reader.
void InstallForestUnitServices();

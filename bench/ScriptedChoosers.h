// The folder choosers and questions of the data stores answered by a
// script: the folders queued, one per chooser, the file search with the
// folder given, every question "yes".
#pragma once

#include <deque>
#include <string>

#include "store/StoreDialogs.h"

namespace bench {

class TScriptedChoosers : public TStoreDialogs {
 public:
  std::string SelectDbTable(bool, const std::string& initialFolder, const std::string&) override {
    if (Directories.empty()) return TakeOffered ? initialFolder : std::string(NothingChosen);
    std::string d = Directories.front();
    Directories.pop_front();
    return d;
  }
  TFileSearchResult SearchFiles(const TFileSearchRequest&) override { return {true, Search, {}}; }
  TQuestionAnswer AskQuestion(const TQuestionRequest&) override { return TQuestionAnswer::Yes; }
  std::deque<std::string> Directories;
  std::string Search;
  // Once the queue is empty, a chooser takes the folder it offers (else
  // nothing is chosen).
  bool TakeOffered = false;
};

}  // namespace bench

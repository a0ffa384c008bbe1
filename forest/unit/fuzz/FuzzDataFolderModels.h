#pragma once
// The body of the data-folder model-file fuzz target: the input is loaded as
// every model file of a management-set folder and of a unit-list entry's
// folders, each with its class list (a set read is then switched to writing
// with its sharing checked, as the management-set editor does), and as a
// model file of the home folder with every class; what loaded is saved back
// into the data folder, going into each of its entities once (else the
// target aborts). The scratch root around the data folder must stay as it
// was (see FuzzModelFiles.h).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../../framework/fuzz/FuzzModelFiles.h"
#include "codelists/CiselNerion.h"
#include "forest/ElementSetFiles.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "unit/LesniCelek.h"

namespace fuzz {

inline void LoadAsEveryModelFile(const std::string& bytes) {
  const ModelScratch& s = ModelFilesScratch();
  std::vector<TDataFolderFile> files = PhsFolderFiles();
  for (const TDataFolderFile& f : UnitEntryFolderFiles()) files.push_back(f);
  files.push_back({"NERION.QAV", {}});  // the home folder's kind: every class
  for (const TDataFolderFile& f : files) {
    const std::string path = s.data + "/" + f.Name;
    rtl::WriteFileBytes(path, bytes);
    std::unique_ptr<TOwnerEntity> root(LoadQavFile(path, false, f.Classes));
    if (!SavesEachElementOnce(root.get())) std::abort();
    if (auto* set = dynamic_cast<TLesniMnozina*>(root.get()); set && !f.Classes.empty()) {
      set->KontrolovatSdileni = true;
      set->SetPouzeCteni(false);
      set->SetPouzeCteni(true);
    }
    root.reset();
    rtl::DeleteFile(path);
    Application().DiscardPending();
  }
}

}  // namespace fuzz

#pragma once
// Element sets kept as model files (*.QAV): code-list caches, text
// selections, map-block lists. A save keeps numbered backups beside the
// file (1 the newest); a load prefers a newer replacement file
// base + "nn" + ext. The sharing record base + ".UZI" tells which computer
// has the set open for writing (TLesniMnozina::SetPouzeCteni).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ModelStreams.h"

class TElement;
class TOwnerEntity;

// A model file of a data folder (a management-set folder, a unit-list
// entry's folder) and the classes it may hold.
struct TDataFolderFile {
  std::string Name;
  TModelFileClasses Classes;
};

// The name of a file beside `path`: base + k + "." + ext, or path + k when
// the file name has no ".".
std::string QavSiblingName(const std::string& path, const std::string& k);
// The sharing record of a model file: base + ".UZI".
std::string QavSharingRecordName(const std::string& path);

// The element tree read from the model file (or from its newer replacement
// file), or nullptr after the message. A root named "BaUKL" is a wrapper:
// its first element is the result. The caller owns the result.
// `classes` are the classes the file may hold: a file of a data folder gives
// its list, and every set read from it keeps its sharing record beside
// `path` and checks sharing only when the program asks; a model file of the
// home folder gives the empty list (every class).
TOwnerEntity* LoadQavFile(const std::string& path, bool showMissing, const TModelFileClasses& classes);

// Writes the element with all its children to `path`, keeping `backups`
// numbered backups (0: none). The new file is written beside the old one
// first; only a complete file takes the old one's place, the old one
// becoming backup 1. A failure shows the message with the step reached and
// leaves the file and its backups as they were. True when written.
bool SaveQavFile(TElement* set, const std::string& path, int32_t backups);

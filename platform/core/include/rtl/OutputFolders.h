#pragma once
// The folders the programs make below a data directory for what they write
// out (vypocty, XLS, RTF, ISKVR). A data directory may come from elsewhere
// with anything standing at these names: outputs go only into a real folder
// there, never through a link into a folder of the user's and never in place
// of a file. The data directory itself and the folders above it may be links
// (a data directory kept on another disk), as the file layer allows
// (FileEntries.h).
#include <string>
#include <string_view>

namespace rtl {

enum class OutputFolderUse {
  Write,  // the folder is made when nothing stands at its name
  Read    // nothing is made: a missing folder is given as it is
};

// The folder `name` of the data directory `dataDir`, given as the programs
// name their output files (dataDir + "\" + name). The folder is made with
// mkdir when nothing stands at its name (for Write; a data directory not
// there yet is made with its parents first), and what stands there
// is looked at without following a link. When it is anything but a real
// folder (a link, a file, a special file), or cannot be made, the user is
// told OutputFolderRefusedText once and "" is given: the command ends there
// with nothing written.
std::string OutputFolder(std::string_view dataDir, std::string_view name,
                         OutputFolderUse use = OutputFolderUse::Write);
// The words of that refusal, naming the folder as paths are shown ("/").
std::string OutputFolderRefusedText(std::string_view folder);

}  // namespace rtl

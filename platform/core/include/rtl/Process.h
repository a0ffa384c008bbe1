#pragma once
// Starting other programs and loading plug-in libraries.
//
// A command line is one text, as the system writes it: blanks separate the
// arguments, double quotes group blanks into one, and the first word is the
// program as written. Texts are code page 1250.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exception.h"

namespace rtl {

// The arguments of a command line, the program's word first.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts a program without waiting for it. The program is looked up as given,
// relative to the current folder; a name ending in ".exe" that is not found is
// tried without that ending. The arguments after the first word of the command
// line go to the program; it inherits the standard streams and nothing else.
// Returns the process id, 0 when the program could not be started.
int64_t StartProcess(const std::string& program, const std::string& commandLine);

// Replaces what StartProcess does (tests record the call); an empty function
// puts the real starter back.
using TProcessStarter = std::function<int64_t(const std::string& program, const std::string& commandLine)>;
void SetProcessStarter(TProcessStarter starter);

// Opens a document (a file path, code page 1250) with the desktop's default
// application, shown normally. The UI layer installs the desktop opener;
// without one (tests, batch runs) the call is only recorded. Returns false
// when no application took the document.
bool OpenDocument(const std::string& path);
using TDocumentOpener = std::function<bool(const std::string& path)>;
// Installs the opener; an empty function puts the recorder back.
void SetDocumentOpener(TDocumentOpener opener);
// The paths handed to OpenDocument while no opener was installed.
std::vector<std::string>& RecordedDocuments();

// A plug-in library that cannot be loaded.
class EPackageError : public Exception {
 public:
  using Exception::Exception;
};

// Loads a plug-in library and runs its entry point
//   extern "C" void sx_plugin_register();
// through which it registers its classes and tools. The library stays loaded
// until the program ends. Raises EPackageError when the file is no loadable
// library or has no entry point.
void LoadPackage(const std::string& path);

}  // namespace rtl

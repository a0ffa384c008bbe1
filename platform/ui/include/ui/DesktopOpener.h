#pragma once
// The desktop's opener of documents, installed by UseQtDialogs.
#include <string>

namespace ui {

// Hands a document (a file path, code page 1250) to the desktop's program for
// its type; false when the desktop has no program for that type or none
// could be started.
bool OpenWithDesktop(const std::string& path);

}  // namespace ui

#pragma once
// A data directory the user may not write: the unit is opened for reading
// only. The user is told once, when the directory is opened; a save or a
// deletion of a division is then refused at its start with one message,
// instead of failing table by table.
#include <cstdint>
#include <string>

class TOvr98;

// Tells the user, the first time in the program's run that this directory is
// opened, that it cannot be written; true when it cannot.
bool TellIfDataReadOnly(const std::string& dataDirectory);

// False, the user told, when the module's data directory cannot be written
// and division `odd` is not to be saved (`deleting`: deleted).
bool DataWritableFor(const TOvr98& module, int32_t odd, bool deleting);

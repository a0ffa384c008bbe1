#pragma once
// Ordimar's two 1998 data modules: the source, whose databases are named
// "Bp_txV", "Bp_CisV", "Bp_PHSV", and the target with "Bp_txP", "Bp_CisP",
// "Bp_PHSP", so that both stand open side by side.
#include <memory>
#include <string>

class TOvr98;

// The source takes its directory from DataNacist, the target from DATA
// (its chooser offers a new folder); either asks unless MANAGER is "NE".
std::unique_ptr<TOvr98> CreateSourceModule();
std::unique_ptr<TOvr98> CreateTargetModule(bool askForDirectory = false);
// The data path of a module: the stand-table database's first parameter
// without its "PATH=".
std::string ModulePath(const TOvr98& module);
// Whether two data directories are one folder (compared as canonical paths).
bool SameDirectory(const std::string& a, const std::string& b);

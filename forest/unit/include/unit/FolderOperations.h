#pragma once
// Whole-folder file operations of the data directories.
#include <string>

// Copies every file (not the subfolders) of source into target, overwriting;
// true when every file was copied.
bool CopyFolderFiles(const std::string& source, const std::string& target);
// Deletes every file (not the subfolders) of dir; true when all are gone.
bool DeleteAllFilesInDir(const std::string& dir);
// The first of base "(1)", base "(2)", ... that is not an existing folder.
std::string MakeNumberedDirName(const std::string& base);
// Fills dir from the empty templates <program folder>PRAZDDATA/ZDROJ, after
// asking when dir already holds oddeleni.db; a missing management-set folder
// PHS beside dir is asked for and filled from the folder chosen.
void CreateNewDataSource(const std::string& dir);

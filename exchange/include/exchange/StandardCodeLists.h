#pragma once
// Before an exchange directory's record files are read: the choice of the
// directory, and the code lists (Cis_05x.FST) and owners (Maj.FST) read into
// the sets of the unit's code-set container. Loading adds elements; it never
// replaces what a set holds.
#include <string>

class TLesniMnozina;

// The folder chosen in the file-search window (started at rdz.ini [DATABASE]
// IS_KVR, "C:\" without one) and written back there. False when the user
// cancels: `directory` is then NothingChosen, rdz.ini unchanged.
bool ChooseStandardDirectory(std::string& directory);

// One new element per row of a code-list file, named by the set's prefix and
// the row number; every column that names a published property of the
// element is set (code page 852 to 1250). A file that cannot be opened adds
// nothing.
void LoadStandardCodeList(const std::string& fileName, TLesniMnozina& set);

// The same for the owners file (data-file layout): column X goes to the
// owner's property X + "_C".
void LoadStandardOwners(const std::string& fileName, TLesniMnozina& owners);

#pragma once
// The format drivers behind TableFile's static calls.
#include <memory>
#include <string>
#include <vector>

#include "db/TableFile.h"

namespace db::paradox {
std::unique_ptr<TableFile> Open(const std::string& shown, const std::string& native, OpenMode mode);
std::unique_ptr<TableFile> Create(const std::string& shown, const std::string& native,
                                  const std::vector<FieldDef>& fields, const CreateOptions& options);
void Restructure(const std::string& shown, const std::string& native, const std::vector<FieldDef>& fields,
                 const std::vector<std::string>& sources);
bool Delete(const std::string& native);
// The native paths of the table's files found on disk (any letter case).
std::vector<std::string> Family(const std::string& native);
}  // namespace db::paradox

namespace db::dbase {
std::unique_ptr<TableFile> Open(const std::string& shown, const std::string& native, OpenMode mode);
std::unique_ptr<TableFile> Create(const std::string& shown, const std::string& native,
                                  const std::vector<FieldDef>& fields, const CreateOptions& options);
void Restructure(const std::string& shown, const std::string& native, const std::vector<FieldDef>& fields,
                 const std::vector<std::string>& sources);
bool Delete(const std::string& native);
std::vector<std::string> Family(const std::string& native);
}  // namespace db::dbase

#pragma once
// The table-file drivers: one table of them, walked when a table is opened,
// created, restructured or deleted.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
// Whether a file of this extension (upper case, with the dot) belongs to a
// table: the table, its memo, its indexes and its other companions.
bool IsFamilyExtension(const std::string& upperExt);
}  // namespace db::paradox

namespace db::dbase {
std::unique_ptr<TableFile> Open(const std::string& shown, const std::string& native, OpenMode mode);
std::unique_ptr<TableFile> Create(const std::string& shown, const std::string& native,
                                  const std::vector<FieldDef>& fields, const CreateOptions& options);
void Restructure(const std::string& shown, const std::string& native, const std::vector<FieldDef>& fields,
                 const std::vector<std::string>& sources);
bool Delete(const std::string& native);
std::vector<std::string> Family(const std::string& native);
bool IsFamilyExtension(const std::string& upperExt);
}  // namespace db::dbase

namespace db::detail {

// What a driver makes of a file's first bytes.
enum class Identity {
  Yes,     // a table of this kind
  No,      // a file of another kind
  Unsure,  // too short or too damaged to tell: the driver's own reading decides
};

struct TableDriver {
  const char* name;  // "Paradox", "dBase": the kind named in messages
  TableFormat format;
  // Extensions of the table file (upper case, with the dot).
  std::vector<std::string> extensions;
  // Looks at up to kIdentifyBytes first bytes of a file of `fileSize` bytes.
  Identity (*identify)(std::string_view head, uint64_t fileSize);
  std::unique_ptr<TableFile> (*open)(const std::string& shown, const std::string& native, OpenMode mode);
  std::unique_ptr<TableFile> (*create)(const std::string& shown, const std::string& native,
                                       const std::vector<FieldDef>& fields, const CreateOptions& options);
  void (*restructure)(const std::string& shown, const std::string& native, const std::vector<FieldDef>& fields,
                      const std::vector<std::string>& sources);
  bool (*remove)(const std::string& native);
};

constexpr size_t kIdentifyBytes = 512;

const std::vector<TableDriver>& TableDrivers();
// The driver of a table file by its name: the one listing its extension,
// Paradox for any other.
const TableDriver& DriverByName(std::string_view path);
// The driver that opens an existing file: the one its name gives when the
// file's first bytes do not say otherwise. A file of another kind under a
// table's name raises EDatabaseError with DbError::NotATable.
const TableDriver& DriverForFile(const std::string& shown, const std::string& native);

// Whether a file of a folder, by its bare name, is one the file layer writes
// and a save journals: a file of a table (TableFile::FamilyFiles) or one of
// the names a table's file is written under before it takes its own
// (".~tmp", ".~new", ".~old" after it).
bool IsTableFileName(const std::string& name);

Identity IdentifyParadox(std::string_view head, uint64_t fileSize);
Identity IdentifyDbase(std::string_view head, uint64_t fileSize);

}  // namespace db::detail

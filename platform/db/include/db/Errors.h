#pragma once
// Errors of the database engine. Every message names the file or the data set
// it is about; the code lets callers tell the engine's errors apart.
#include "rtl/Exception.h"

namespace db {

enum class DbError {
  General,
  CorruptFile,       // a damaged or unreadable table, index or memo file
  NotATable,         // a file of another kind under a table's name
  KeyViolation,      // a posted row whose key is already in the table
  TableLocked,       // locked by another user, or a lock that cannot be placed
  TableNotFound,     // no table file under that name
  FieldNotFound,     // no field (or column) of that name
  DuplicateField,    // two fields of one name
  UnknownDatabase,   // a database name that names no database and no folder
  DuplicateDatabase, // a second connected database of the same name
  NotEditing,        // a field set while the data set is not in edit or insert state
  ReadOnly,          // a change of a read-only data set or table
  RecordNotFound,    // a bookmark whose row is gone
  NoIndex,           // a key operation without an active index, or an unknown index
  InvalidOperation,  // an operation the data set's state does not allow
};

// Any failure of the database engine (callers tell engine errors apart from others).
class EDatabaseError : public Exception {
 public:
  explicit EDatabaseError(std::string message, DbError code = DbError::General)
      : Exception(std::move(message)), code_(code) {}
  DbError ErrorCode() const noexcept { return code_; }

 private:
  DbError code_;
};

class ECorruptFile : public EDatabaseError {
 public:
  explicit ECorruptFile(std::string message) : EDatabaseError(std::move(message), DbError::CorruptFile) {}
};

class EKeyViolation : public EDatabaseError {
 public:
  explicit EKeyViolation(std::string message) : EDatabaseError(std::move(message), DbError::KeyViolation) {}
};

class ELockError : public EDatabaseError {
 public:
  explicit ELockError(std::string message) : EDatabaseError(std::move(message), DbError::TableLocked) {}
};

}  // namespace db

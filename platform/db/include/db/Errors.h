#pragma once
// Errors of the table files. Every message names the file it is about.
#include "rtl/Exception.h"

namespace db {

// Any failure of the database engine (callers tell engine errors apart from others).
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// A damaged or unreadable table, index or memo file.
class ECorruptFile : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// A posted row whose primary key is already in the table.
class EKeyViolation : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// A table locked by another user, or a lock that cannot be placed.
class ELockError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

}  // namespace db

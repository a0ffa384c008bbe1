#pragma once
// SQLite, loaded when a SQL database file or local SQL over table files is
// first opened: a program that only reads table files neither loads it nor
// binds its symbols at every start (as libpq in Postgres.cpp).
#include <sqlite3.h>

#include <string>

namespace db::detail {

// The library's functions called here, by the names they have there.
#define SX_SQLITE_FUNCTIONS(X)                                                                                     \
  X(sqlite3_bind_blob64) X(sqlite3_bind_double) X(sqlite3_bind_int) X(sqlite3_bind_int64) X(sqlite3_bind_null)     \
  X(sqlite3_bind_text64) X(sqlite3_busy_timeout) X(sqlite3_changes64) X(sqlite3_close) X(sqlite3_column_blob)      \
  X(sqlite3_column_bytes) X(sqlite3_column_count) X(sqlite3_column_decltype) X(sqlite3_column_double)              \
  X(sqlite3_column_int64) X(sqlite3_column_name) X(sqlite3_column_text) X(sqlite3_column_type)                     \
  X(sqlite3_create_collation) X(sqlite3_create_module) X(sqlite3_db_config) X(sqlite3_declare_vtab)               \
  X(sqlite3_errmsg) X(sqlite3_exec) X(sqlite3_finalize) X(sqlite3_free) X(sqlite3_get_autocommit)                  \
  X(sqlite3_libversion_number) X(sqlite3_limit) X(sqlite3_mprintf) X(sqlite3_open_v2) X(sqlite3_progress_handler)                  \
  X(sqlite3_prepare_v2) X(sqlite3_result_blob64) X(sqlite3_result_double) X(sqlite3_result_int)                    \
  X(sqlite3_result_int64) X(sqlite3_result_null) X(sqlite3_result_text64) X(sqlite3_step) X(sqlite3_value_blob)    \
  X(sqlite3_value_bytes) X(sqlite3_value_double) X(sqlite3_value_int64) X(sqlite3_value_text) X(sqlite3_value_type)

// Each function is called through a pointer of its own declared type, the
// variadic sqlite3_db_config included (int (*)(sqlite3*, int, ...)).
struct SqliteLibrary {
#define SX_SQLITE_MEMBER(f) decltype(&::f) f = nullptr;
  SX_SQLITE_FUNCTIONS(SX_SQLITE_MEMBER)
#undef SX_SQLITE_MEMBER
  std::string error;  // why it is not there; empty when every function is
};

// The library, loaded once on first use and kept to the end of the process;
// EDatabaseError when it cannot be loaded.
const SqliteLibrary& Sqlite3();

}  // namespace db::detail

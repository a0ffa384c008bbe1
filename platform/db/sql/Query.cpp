/*
 * Runs the SQL text of a query data set and keeps the rows it gives as a table in memory. ExecSQL
 * and OpenHandle both go through Execute, which turns the database name into an SQL connection or
 * a folder of table files and sends the text there with its parameters. An open query stays
 * attached to the database that gave its rows until CloseHandle. Two further data sets fill the
 * same kind of memory table straight from a table file. Helpers check and quote names for
 * statements, and ExecSQLWithLog appends failed statements to a log whose path is shared under a
 * mutex.
 */
#include "db/Query.h"
#include "db/SqlNames.h"

#include <cstdio>
#include <mutex>

#include "SqlEngine.h"
#include "SqlText.h"
#include "db/Aliases.h"
#include "db/Errors.h"
#include "db/Session.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace db {

namespace {

// A name as a message shows it: control characters as '?', a long name cut.
std::string ShownColumnName(std::string_view name) {
  std::string shown;
  // The cast matters where char is signed: a code page 1250 letter from 0x80 up would be negative
  // there, pass as less than 0x20 and be shown as '?'.
  for (char c : name.substr(0, 40)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  if (name.size() > 40) shown += "...";
  return shown;
}

}  // namespace

std::string SqlNameRefusedText(std::string_view table, std::string_view name) {
  return rtl::Utf8ToCp1250("Tabulka \"") + std::string(table) + rtl::Utf8ToCp1250("\" má sloupec \"") +
         ShownColumnName(name) +
         rtl::Utf8ToCp1250("\", jehož jméno je prázdné, obsahuje řídicí znak nebo je delší než ") +
         std::to_string(kMaxFieldNameLength) + rtl::Utf8ToCp1250(" znaků; tabulka nebyla zpracována.");
}

// Gives the name in double quotes, so blanks, accents and quotes in it are allowed: a"b becomes
// "a""b". An empty name, one longer than kMaxFieldNameLength bytes or one with a control character
// (a zero byte included) raises InvalidOperation with the table's name in the message.
std::string SqlIdentifier(std::string_view name, std::string_view table) {
  bool usable = !name.empty() && name.size() <= kMaxFieldNameLength;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) usable = false;
  if (!usable) throw EDatabaseError(SqlNameRefusedText(table, name), DbError::InvalidOperation);
  return detail::QuoteName(name);
}

// For a name that goes into a statement without quotes, so the rule is stricter than in
// SqlIdentifier: ASCII letters, digits and '_', no digit in front, at most 63 bytes. T_LHC comes
// back unchanged; 1A and "A B" are refused. The test for an empty name must stay first, since
// name[0] is read after it.
std::string SqlPlainName(std::string_view name, std::string_view table) {
  bool plain = !name.empty() && name.size() <= 63 && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) plain = false;
  if (!plain) throw EDatabaseError(SqlNameRefusedText(table, name), DbError::InvalidOperation);
  return std::string(name);
}

std::string SqlLiteral(std::string_view text) { return detail::Quoted(text, '\''); }

TParam* TParams::FindParam(std::string_view name) {
  for (TParam& p : items_)
    if (rtl::AnsiSameText(p.Name, name)) return &p;
  return nullptr;
}

TParam& TParams::ParamByName(std::string_view name) {
  if (TParam* p = FindParam(name)) return *p;
  // A name not yet present is added with a default Value, so asking for a parameter also creates
  // it. Names are compared without regard to case, which keeps "id" and "ID" one parameter.
  items_.push_back(TParam{std::string(name), Value()});
  return items_.back();
}

const TClassInfo& TQuery::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TQuery>("TQuery", &TDataSet::StaticClass(), "DBTables")
      .prop("DatabaseName", &TQuery::GetDatabaseName, &TQuery::SetDatabaseName);
  return info;
}

TQuery::TQuery(TSession* session) : session_(session ? session : &Session()) {}

TQuery::~TQuery() {
  // Close must run here, while the object is still a whole TQuery: in a base destructor virtual
  // calls no longer reach this class. An exception leaving a destructor would end the program.
  try {
    Close();
  } catch (...) {
    // A handler failing while the query goes away changes nothing.
  }
}

void TQuery::SetDatabaseName(const std::string& name) {
  if (Active()) throw EDatabaseError(Name + ": Cannot perform this operation on an open dataset", DbError::InvalidOperation);
  databaseName_ = name;
}

TDatabase* TQuery::Database() const {
  // While the query is open this is the database that gave the rows. Otherwise the name is looked
  // up anew at each call, and an empty name gives null.
  if (database_) return database_;
  if (databaseName_.empty()) return nullptr;
  return session_->FindDatabase(databaseName_);
}

// What one execution hands to its caller. The database stays null when the statement ran over a
// plain folder or without a database name, and then there is nothing to attach to.
struct TQuery::Run {
  TDatabase* database = nullptr;
  detail::SqlResult result;
};

TQuery::Run TQuery::Execute() {
  std::string text = SQL.GetText();
  if (rtl::Trim(text).empty()) throw EDatabaseError(Name + ": No SQL statement available", DbError::InvalidOperation);
  std::vector<detail::SqlParam> params;
  for (int i = 0; i < Params.Count(); ++i) params.push_back({Params[i].Name, Params[i].Value});

  Run run;
  std::string folder;
  // The name is tried in a fixed order: a database the session already knows, then an alias, then
  // an existing folder. An SQL alias becomes a session database, another alias gives its path. An
  // empty name leaves the folder empty, which is enough for a statement that names its tables by
  // quoted paths.
  if (!databaseName_.empty()) {
    run.database = session_->FindDatabase(databaseName_);
    if (!run.database) {
      AliasInfo alias;
      if (FindAlias(databaseName_, alias)) {
        if (alias.IsSql()) run.database = session_->AliasDatabase(databaseName_);
        else if (!alias.path.empty()) folder = alias.path;
        else throw EDatabaseError("Alias " + databaseName_ + " names no folder", DbError::UnknownDatabase);
      } else if (rtl::DirectoryExists(databaseName_)) {
        folder = databaseName_;
      } else {
        throw EDatabaseError("Unknown database: " + databaseName_, DbError::UnknownDatabase);
      }
    }
  }
  if (run.database) {
    if (!run.database->Connected()) run.database->Open();
    // A database without an SQL connection stands for a folder of table files, so the statement
    // falls through to local SQL over its directory. The database must be open before it is asked
    // for its connection.
    if (detail::SqlConnection* c = run.database->Connection()) {
      run.result = c->Execute(text, params);
      return run;
    }
    folder = run.database->Directory();
  }
  run.result = detail::RunLocalSql(text, folder, params);
  return run;
}

void TQuery::ExecSQL() {
  if (Active()) throw EDatabaseError(Name + ": Cannot perform this operation on an open dataset", DbError::InvalidOperation);
  Run run = Execute();
  rowsAffected_ = run.result.rowsAffected;
}

std::shared_ptr<TableHandle> TQuery::OpenHandle() {
  Run run = Execute();
  if (!run.result.hasRows)
    throw EDatabaseError(Name + ": The statement gives no rows; run it with ExecSQL", DbError::InvalidOperation);
  // The members are set after the check for rows, so a refused statement leaves the count and the
  // database as they were.
  rowsAffected_ = run.result.rowsAffected;
  auto h = std::make_shared<TableHandle>();
  // The move picks the overload that takes the rows instead of copying them; run.result must not
  // be read for its rows after this.
  h->file = detail::ResultTable(Name.empty() ? std::string("query") : Name, std::move(run.result));
  database_ = run.database;
  if (database_) database_->AttachDataSet(this);
  return h;
}

void TQuery::CloseHandle() {
  // Detaching needs the pointer, so it comes before the reset. With the pointer null a second call
  // detaches nothing, and Database() goes back to looking up the name.
  if (database_) database_->DetachDataSet(this);
  database_ = nullptr;
  handle_.reset();
}

TTableFileRows::~TTableFileRows() {
  try {
    Close();
  } catch (...) {
    // A handler failing while the data set goes away changes nothing.
  }
}

const TClassInfo& TSortedTableRows::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TSortedTableRows>("TSortedTableRows", &TDataSet::StaticClass(), "DBTables");
  return info;
}

std::shared_ptr<TableHandle> TSortedTableRows::OpenHandle() {
  auto h = std::make_shared<TableHandle>();
  // The rows are read and sorted once, at opening, and held in memory; a later change to the file
  // shows after the data set is opened again.
  h->file = detail::ResultTable(Name.empty() ? std::string("query") : Name, detail::SortedTableRows(TablePath, SortKeys));
  return h;
}

const TClassInfo& TDistinctTableValues::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TDistinctTableValues>("TDistinctTableValues", &TDataSet::StaticClass(), "DBTables");
  return info;
}

std::shared_ptr<TableHandle> TDistinctTableValues::OpenHandle() {
  auto h = std::make_shared<TableHandle>();
  h->file = detail::ResultTable(Name.empty() ? std::string("query") : Name, detail::DistinctTableValues(TablePath, Column));
  return h;
}

// ---- the error log ---------------------------------------------------------

namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

std::string& LogSetting() {
  static std::string file;
  return file;
}

bool FolderWritable(const std::string& folder) {
  // Trying to create a file shows whether writing works here. Append mode does not cut a file of
  // that name already there, but the probe is removed afterwards in any case.
  std::string probe = rtl::LocalPath(rtl::IncludeTrailingPathDelimiter(folder) + ".sx_write_probe");
  std::FILE* f = std::fopen(probe.c_str(), "ab");
  if (!f) return false;
  std::fclose(f);
  std::remove(probe.c_str());
  return true;
}

}  // namespace

std::string SqlErrorLogFile() {
  {
    // The lock covers the shared setting alone and is released before the folder probe touches the
    // disk. The returned string is copied while the lock is still held.
    std::lock_guard<std::mutex> lock(LogMutex());
    if (!LogSetting().empty()) return LogSetting();
  }
  std::string folder = rtl::ProgramFolder();
  if (!FolderWritable(folder)) folder = rtl::IncludeTrailingPathDelimiter(rtl::HomeFolder());
  return folder + "ChybyORA.TXT";
}

void SetSqlErrorLogFile(std::string path) {
  std::lock_guard<std::mutex> lock(LogMutex());
  // An empty path brings back the default choice: the program's folder, or the home folder when
  // the first cannot be written.
  LogSetting() = std::move(path);
}

// Reports failure by its result: an Exception raised by the statement ends here, and the log
// receives the statement's lines, not the error message. LogText is written in place of SQL when
// it has lines. If the log cannot be opened, the result is still false.
bool ExecSQLWithLog(TQuery& query) {
  try {
    query.ExecSQL();
    return true;
  } catch (const Exception&) {
    std::string block = "\r\n****\r\n";
    const TStringList& lines = query.LogText.Count() > 0 ? query.LogText : query.SQL;
    for (int i = 0; i < lines.Count(); ++i) block += lines[i] + "\r\n";
    std::string path = rtl::LocalPath(SqlErrorLogFile());
    // Binary append keeps the "\r\n" line ends as built, and the block goes out in one write after
    // the earlier entries.
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
      std::fwrite(block.data(), 1, block.size(), f);
      std::fclose(f);
    }
    return false;
  }
}

}  // namespace db

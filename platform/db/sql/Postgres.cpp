// PostgreSQL servers as SQL databases, through libpq. The connection's client
// encoding is WIN1250, so the server converts texts at its side; dates are
// exchanged in ISO form. The client library is loaded when the first
// connection is made: a program that only reads table files does not pay for
// loading it (and the libraries it needs) at every start.
#include <libpq-fe.h>

#include <cctype>
#include <charconv>
#include <cstring>

#include "SqlEngine.h"
#include "SqlText.h"
#include "db/Errors.h"
#include "rtl/Text.h"

namespace db::detail {

namespace {

// Type numbers of the server's catalogue.
enum : Oid {
  // Encode states some of these as parameter types, and Collect maps result columns by them. A
  // type without a case there, such as kName or kText, takes the default path and is read as text.
  kBool = 16, kBytea = 17, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700,
  kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114,
  kTimestampTz = 1184, kNumeric = 1700,
};

// The client library's functions this file calls, by the names they have there.
#define SX_PQ_FUNCTIONS(X)                                                                                         \
  X(PQclear) X(PQcmdTuples) X(PQconnectdbParams) X(PQerrorMessage) X(PQexec) X(PQexecParams) X(PQfinish)          \
  X(PQfmod) X(PQfname) X(PQfreemem) X(PQftype) X(PQgetisnull) X(PQgetlength) X(PQgetvalue) X(PQnfields)          \
  X(PQntuples) X(PQresultErrorMessage) X(PQresultStatus) X(PQsetNoticeProcessor) X(PQstatus)                     \
  X(PQtransactionStatus) X(PQunescapeBytea)

// One pointer per listed function, its type taken from the libpq header, so calls through it are
// checked like direct ones. A further function needs only a new entry in SX_PQ_FUNCTIONS.
struct PqLibrary {
#define SX_PQ_MEMBER(f) decltype(&::f) f = nullptr;
  SX_PQ_FUNCTIONS(SX_PQ_MEMBER)
#undef SX_PQ_MEMBER
  std::string error;  // why it is not there; empty when every function is
};

// The client library, loaded once on first use and kept to the end.
const PqLibrary& Pq() {
  // A function-local static is initialised once, even with several threads. The outcome is kept
  // either way: after a failed load, later connections find the same error and no new attempt is
  // made.
  static const PqLibrary lib = [] {
    PqLibrary l;
    const char* what = "the PostgreSQL client library (libpq)";
    // With a null handle the function pointers stay null; PgConnection's constructor tests error
    // before it calls through them.
    if (void* h = OpenClientLibrary({"libpq.so.5", "libpq.so"}, what, l.error)) {
#define SX_PQ_LOAD(f) l.f = reinterpret_cast<decltype(&::f)>(ClientFunction(h, #f, what, l.error));
      SX_PQ_FUNCTIONS(SX_PQ_LOAD)
#undef SX_PQ_LOAD
    }
    return l;
  }();
  return lib;
}

// Owns one PGresult and clears it on every way out, exceptions included. Copying is barred because
// two owners would clear it twice. Texts returned by libpq for a result live inside it, so they
// must be copied before this object goes.
struct Result {
  PGresult* r = nullptr;
  explicit Result(PGresult* p) : r(p) {}
  ~Result() { Pq().PQclear(r); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
};

std::string Trimmed(const char* s) { return rtl::TrimRight(s ? s : ""); }

// A session whose transaction opens with the first Execute and lasts until Commit or Rollback.
// Statements in between share it, each in its own savepoint.
class PgConnection final : public SqlConnection {
 public:
  PgConnection(const AliasInfo& alias, const std::string& user, const std::string& password)
      : name_(alias.name), schema_(alias.schema) {
    if (!Pq().error.empty())
      throw EDatabaseError("Cannot connect to the database " + alias.name + ": " + Pq().error, DbError::General);
    // Parallel arrays ended by a null in both. An empty setting is left out, so libpq applies its
    // own default. The arrays only borrow the characters: the strings given to add must live until
    // PQconnectdbParams returns.
    std::vector<const char*> keys, values;
    auto add = [&](const char* k, const std::string& v) {
      if (v.empty()) return;
      keys.push_back(k);
      values.push_back(v.c_str());
    };
    // Named variables, not literals passed to add: a literal would become a temporary string that
    // dies after the call and leaves a dangling pointer in values.
    std::string encoding = "WIN1250", options = "-c DateStyle=ISO,YMD";
    add("host", alias.host);
    add("port", alias.port);
    add("dbname", alias.database);
    add("user", user);
    add("password", password);
    add("client_encoding", encoding);
    add("options", options);
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 0 makes libpq take dbname literally instead of expanding it as a connection
    // string.
    conn_ = Pq().PQconnectdbParams(keys.data(), values.data(), 0);
    // A failed attempt still yields a connection object that must be finished; null means no
    // memory for one. The message is copied first, as it belongs to the connection. The destructor
    // does not run when a constructor throws, so the cleanup has to happen here.
    if (!conn_ || Pq().PQstatus(conn_) != CONNECTION_OK) {
      std::string msg = conn_ ? Trimmed(Pq().PQerrorMessage(conn_)) : "out of memory";
      Pq().PQfinish(conn_);
      conn_ = nullptr;
      throw EDatabaseError("Cannot connect to the database " + alias.name + ": " + msg, DbError::General);
    }
    // Server notices ("drop cascades to ...") are no concern of the programs.
    Pq().PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    if (!alias.schema.empty()) {
      const char* v[1] = {alias.schema.c_str()};
      // The schema travels as a bound value, so it needs no escaping as an SQL literal. The false
      // makes the setting last for the session, not just for the current transaction.
      Result r(Pq().PQexecParams(conn_, "SELECT set_config('search_path', $1, false)", 1, nullptr, v, nullptr, nullptr, 0));
      if (Pq().PQresultStatus(r.r) != PGRES_TUPLES_OK) {
        std::string msg = Trimmed(Pq().PQresultErrorMessage(r.r));
        Pq().PQfinish(conn_);
        conn_ = nullptr;
        throw EDatabaseError("Cannot use the schema " + alias.schema + ": " + msg, DbError::General);
      }
    }
  }

  ~PgConnection() override {
    // Work not committed is undone. The result goes unchecked because a destructor must not throw.
    if (conn_ && Pq().PQtransactionStatus(conn_) != PQTRANS_IDLE) Command("ROLLBACK", false);
    Pq().PQfinish(conn_);
  }

  SqlResult Execute(const std::string& sql, const std::vector<SqlParam>& params) override {
    std::string text = NormalizeDialect(schema_.empty() ? sql : ReplaceOwnerQualifier(sql, name_, QuotedName(schema_)));
    // PQexecParams accepts a single statement. Testing before BEGIN means a refused text opens no
    // transaction.
    if (!TrailingStatements(text).empty())
      throw EDatabaseError(StatementError("Only one statement can be run at a time", sql), DbError::InvalidOperation);
    std::vector<std::string> names;
    text = ReplaceParamMarkers(text, names, [](int k) { return "$" + std::to_string(k); });
    // Element k of these arrays supplies marker $k+1. texts gets its full size at once because
    // values points into its strings, and growing it could move them.
    std::vector<std::string> texts(names.size());
    std::vector<const char*> values(names.size());
    std::vector<int> lengths(names.size()), formats(names.size());
    std::vector<Oid> types(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
      // The search runs to the end, so of several matching parameters the last one counts;
      // parameters the statement does not mention are not sent. A missing value throws before the
      // transaction is touched.
      const SqlParam* p = nullptr;
      for (const SqlParam& q : params)
        if (rtl::AnsiSameText(q.name, names[k])) p = &q;
      if (!p) throw EDatabaseError(StatementError("No value for parameter '" + names[k] + "'", sql), DbError::InvalidOperation);
      values[k] = Encode(p->value, texts[k], types[k], formats[k]);
      // libpq uses the length for binary parameters only; text ones are read up to their
      // terminating zero.
      lengths[k] = int(texts[k].size());
    }
    if (Pq().PQtransactionStatus(conn_) == PQTRANS_IDLE) Command("BEGIN", true);
    // A failed statement must not spoil the transaction: it runs inside a
    // savepoint that is rolled back when it fails.
    Command("SAVEPOINT sx_statement", true);
    // The last 0 asks for all columns in text form, which Collect relies on when it parses them.
    Result r(Pq().PQexecParams(conn_, text.c_str(), int(names.size()), types.data(), values.data(), lengths.data(),
                          formats.data(), 0));
    ExecStatusType status = Pq().PQresultStatus(r.r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string msg = Trimmed(Pq().PQresultErrorMessage(r.r));
      // Without a result object, as after a lost connection, the result's message is empty and the
      // reason is found on the connection. It must be read before the next commands replace it.
      if (msg.empty()) msg = Trimmed(Pq().PQerrorMessage(conn_));
      // Rolling back to a savepoint leaves it in place, so it is released too. Neither command is
      // checked, so the statement's own error is the one reported.
      Command("ROLLBACK TO SAVEPOINT sx_statement", false);
      Command("RELEASE SAVEPOINT sx_statement", false);
      throw EDatabaseError(StatementError(msg, sql));
    }
    Command("RELEASE SAVEPOINT sx_statement", true);
    return Collect(r.r, status == PGRES_TUPLES_OK);
  }

  void Commit() override {
    if (Pq().PQtransactionStatus(conn_) != PQTRANS_IDLE) Command("COMMIT", true);
  }
  void Rollback() override {
    if (Pq().PQtransactionStatus(conn_) != PQTRANS_IDLE) Command("ROLLBACK", true);
  }

 private:
  void Command(const char* sql, bool check) {
    Result r(Pq().PQexec(conn_, sql));
    if (check && Pq().PQresultStatus(r.r) != PGRES_COMMAND_OK)
      throw EDatabaseError(std::string(sql) + ": " + Trimmed(Pq().PQresultErrorMessage(r.r)) + ".\nDatabase: " + name_);
  }

  // Returns a pointer into text, or null for an SQL NULL, so text must outlive the call that sends
  // it. Type 0 lets the server infer the type from the context: 42 goes out as "42" and can be
  // compared with a numeric column.
  static const char* Encode(const Value& v, std::string& text, Oid& type, int& format) {
    type = 0;
    format = 0;
    char buf[64];
    switch (v.kind()) {
      case Value::Kind::Null: return nullptr;
      case Value::Kind::Integer: text = std::to_string(v.AsInteger()); break;
      case Value::Kind::Boolean: text = v.AsBoolean() ? "true" : "false"; break;
      case Value::Kind::Float: {
        // Gives the shortest digits that read back as the same double, with a point whatever the
        // locale: 0.1 becomes "0.1". That takes at most 24 characters, so buf is ample.
        auto res = std::to_chars(buf, buf + sizeof buf, v.AsFloat());
        text.assign(buf, res.ptr);
        break;
      }
      case Value::Kind::Text: text = v.AsText(); break;
      // Binary format sends the bytes as they are, zeros included, with the length Execute takes
      // from text.
      case Value::Kind::Bytes: text = v.AsText(); type = kBytea; format = 1; break;
      case Value::Kind::Date: text = IsoDate(v.AsDateTime()); type = kDate; break;
      case Value::Kind::Time: text = IsoTime(v.AsDateTime()); type = kTime; break;
      case Value::Kind::DateTime: text = IsoDateTime(v.AsDateTime()); type = kTimestamp; break;
    }
    // An empty text yields a pointer to "", which the server receives as an empty string and not
    // as NULL.
    return text.c_str();
  }

  static SqlResult Collect(PGresult* r, bool tuples) {
    SqlResult result;
    result.hasRows = tuples;
    const char* affected = Pq().PQcmdTuples(r);
    // The count comes as text and is empty for commands that have none, such as CREATE TABLE; that
    // gives 0.
    result.rowsAffected = affected && *affected ? std::atoll(affected) : 0;
    if (!tuples) return result;
    int n = Pq().PQnfields(r), rows = Pq().PQntuples(r);
    // False marks a column whose server type gives no field definition; FitColumns receives these
    // flags with the rows, so it runs after all are read.
    std::vector<bool> declared(size_t(n), true);
    std::vector<Oid> types(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
      FieldDef def;
      def.name = Pq().PQfname(r, c);
      Oid t = types[size_t(c)] = Pq().PQftype(r, c);
      int mod = Pq().PQfmod(r, c);
      switch (t) {
        case kBool: def.type = FieldType::Logical; break;
        case kInt2: def.type = FieldType::Short; break;
        case kInt4: case kInt8: def.type = FieldType::Long; break;
        case kFloat4: case kFloat8: case kNumeric: def.type = FieldType::Number; break;
        case kDate: def.type = FieldType::Date; break;
        case kTime: def.type = FieldType::Time; break;
        case kTimestamp: case kTimestampTz: def.type = FieldType::Timestamp; break;
        case kBytea: def.type = FieldType::Blob; break;
        case kBpchar: case kVarchar:
          // The modifier of these types is the length plus 4: varchar(30) reports 34 and becomes
          // Alpha of size 30. Without a limit it is -1, and varchar(300) exceeds 255; both stay
          // undeclared.
          if (mod > 4 && mod - 4 <= 255) {
            def.type = FieldType::Alpha;
            def.size = mod - 4;
          } else {
            declared[size_t(c)] = false;
          }
          break;
        default: declared[size_t(c)] = false; break;
      }
      result.columns.push_back(def);
    }
    result.rows.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
      Record rec;
      for (int c = 0; c < n; ++c) {
        // Must come first: PQgetvalue returns an empty string for a NULL, which could not be told
        // from an empty text.
        if (Pq().PQgetisnull(r, i, c)) {
          rec.emplace_back();
          continue;
        }
        const char* s = Pq().PQgetvalue(r, i, c);
        size_t len = size_t(Pq().PQgetlength(r, i, c));
        switch (types[size_t(c)]) {
          case kInt2: case kInt4: case kInt8: {
            int64_t v = 0;
            std::from_chars(s, s + len, v);
            rec.push_back(Value::Int(v));
            break;
          }
          case kFloat4: case kFloat8: case kNumeric: {
            double v = 0;
            std::from_chars(s, s + len, v);
            rec.push_back(Value::Float(v));
            break;
          }
          case kBytea: {
            size_t out = 0;
            // In text form the bytes arrive escaped: \x4869 stands for the two bytes 48 and 69
            // hex. The buffer returned belongs to libpq's allocator, so it is copied and then
            // released with PQfreemem.
            unsigned char* b = Pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &out);
            rec.push_back(Value::Bytes(std::string(reinterpret_cast<char*>(b), out)));
            Pq().PQfreemem(b);
            break;
          }
          case kBpchar:
            // Fixed-width texts come padded with blanks; fields hold them without.
            rec.push_back(Value::Text(rtl::TrimRight(std::string_view(s, len))));
            break;
          // Booleans and dates come here too, as the server writes them ("t", "2024-03-01"),
          // although their column already has its own field type.
          default: rec.push_back(Value::Text(std::string(s, len))); break;
        }
      }
      result.rows.push_back(std::move(rec));
    }
    FitColumns(result.columns, declared, result.rows);
    NameColumns(result.columns);
    return result;
  }

  // The schema as a name in a statement: as it is when plain (folded to
  // lower case by the server, as in search_path), else quoted.
  static std::string QuotedName(const std::string& name) {
    bool plain = !name.empty();
    // The cast is needed because isalnum is undefined for negative char values, which letters
    // above 127 can be.
    for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (plain) return name;
    std::string quoted = "\"";
    // A quote inside the name is doubled: a"b becomes "a""b".
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  }
  std::string name_, schema_;
  // Owned by this object; the constructor either leaves it connected or throws.
  PGconn* conn_ = nullptr;
};

}  // namespace

// Connecting happens in the constructor, so a failure arrives as EDatabaseError and not as a null
// pointer.
std::unique_ptr<SqlConnection> OpenPostgres(const AliasInfo& alias, const std::string& user, const std::string& password) {
  return std::make_unique<PgConnection>(alias, user, password);
}

}  // namespace db::detail

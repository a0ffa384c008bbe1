#include <gtest/gtest.h>

#include <functional>

#include "TestTables.h"
#include "db/Errors.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"

using namespace db;
using dbtest::F;

TEST(DamagedFiles, GiveAnErrorNamingTheFile) {
  rtl::test::TempDir dir;
  {
    CreateOptions o;
    o.keyFieldCount = 1;
    auto t = TableFile::Create(dir.File("dobra.db"), {F("ID", FieldType::Long), F("M", FieldType::Memo, 1)}, o);
    for (int i = 0; i < 50; ++i) t->Insert({Value::Int(i), Value::Text(std::string(100, 'a'))});
    auto d = TableFile::Create(dir.File("dobra.dbf"), {F("A", FieldType::Alpha, 5)});
    d->Insert({Value::Text("x")});
  }
  std::string db = dir.Read("dobra.db");
  std::string dbf = dir.Read("dobra.dbf");
  struct Case {
    const char* name;
    std::string bytes;
  };
  auto patch = [](std::string s, size_t at, std::string with) { return s.replace(at, with.size(), with); };
  std::vector<Case> cases = {
      {"short.db", db.substr(0, 40)},
      {"fields.db", patch(db, 0x21, std::string("\xFF\x00", 2))},
      {"block.db", patch(db, 0x0E, std::string("\x40\x00", 2))},
      {"blocksize.db", patch(db, 0x05, std::string("\x00", 1))},
      {"recsize.db", patch(db, 0x00, std::string("\x07\x00", 2))},
      {"short.dbf", dbf.substr(0, 20)},
      {"fields.dbf", patch(dbf, 10, std::string("\x01\x00", 2))},
      {"header.dbf", patch(dbf, 8, std::string("\xFF\x7F", 2))},
  };
  for (const auto& c : cases) {
    dir.Write(c.name, c.bytes);
    try {
      auto t = TableFile::Open(dir.File(c.name), OpenMode::ReadOnly);
      for (int64_t i = 0; i < t->RecordCount(); ++i) t->Read(i);
      ADD_FAILURE() << c.name << " opened";
    } catch (const ECorruptFile& e) {
      EXPECT_NE(e.Message().find(c.name), std::string::npos) << e.Message();
    }
  }
  // A memo pointer that leads outside the memo file.
  std::string mb = dir.Read("dobra.mb");
  dir.Write("dobra.mb", mb.substr(0, 4096));
  auto t = TableFile::Open(dir.File("dobra.db"), OpenMode::ReadOnly);
  EXPECT_THROW(t->Read(0), ECorruptFile);
}

TEST(DamagedFiles, AFileOfAnotherKindIsNotATableRatherThanADamagedOne) {
  rtl::test::TempDir dir;
  {
    CreateOptions o;
    o.keyFieldCount = 1;
    auto t = TableFile::Create(dir.File("zdroj.db"), {F("ID", FieldType::Long), F("A", FieldType::Alpha, 5)}, o);
    t->Insert({Value::Int(1), Value::Text("x")});
    auto d = TableFile::Create(dir.File("zdroj.dbf"), {F("A", FieldType::Alpha, 5)});
    d->Insert({Value::Text("x")});
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"text.dbf", "Porost;Plocha\r\n1a;2,5\r\n" + std::string(200, ' ')},
      {"paradox.dbf", dir.Read("zdroj.db")},
      {"index.dbf", dir.Read("zdroj.px")},
      {"dbase.db", dir.Read("zdroj.dbf")},
      {"index.db", dir.Read("zdroj.px")},
      {"text.db", "<?xml version=\"1.0\"?>" + std::string(200, ' ')},
  };
  for (const auto& c : cases) {
    dir.Write(c.name, c.bytes);
    try {
      TableFile::Open(dir.File(c.name), OpenMode::ReadOnly);
      ADD_FAILURE() << c.name << " opened";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), DbError::NotATable) << c.name << ": " << e.Message();
      EXPECT_NE(e.Message().find(c.name), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(std::string_view(c.name).ends_with(".dbf") ? "Not a dBase table." : "Not a Paradox table."),
                std::string::npos)
          << e.Message();
    }
  }
  // The tables themselves still open under their own names.
  EXPECT_EQ(TableFile::Open(dir.File("zdroj.db"), OpenMode::ReadOnly)->RecordCount(), 1);
  EXPECT_EQ(TableFile::Open(dir.File("zdroj.dbf"), OpenMode::ReadOnly)->RecordCount(), 1);
}

// A header field that cannot be right (a block size the format does not have,
// a chain that starts in the middle or ends beyond the file's end, a dBase
// file shorter than its header counts) makes the table
// refused as damaged, by a reader and by a writer alike: read short, its rows
// would be written back short. The file stays as it was, and with the field
// put back every row is there. What a flush cut short between two writes
// leaves (more blocks or records than the header counts, free blocks missing
// at the end, a row count that differs from the rows) still opens.
TEST(DamagedFiles, AnImpossibleHeaderFieldRefusesTheTableAndLeavesTheFileAsItWas) {
  rtl::test::TempDir dir;
  const int kRows = 41;
  {
    // A stand-group table's shape: a key, long texts, a few numbers; 4 KB
    // blocks, several of them.
    auto t = TableFile::Create(dir.File("ps.db"), {F("ID", FieldType::Long), F("PSK", FieldType::Alpha, 12),
                                                   F("POZN", FieldType::Alpha, 250), F("PLOCHA", FieldType::Number)},
                               dbtest::Keyed(1));
    for (int i = 0; i < kRows; ++i)
      t->Insert({Value::Int(i + 1), Value::Text(std::to_string(i) + "a"), Value::Text(std::string(200, 'p')),
                 Value::Float(i * 0.25)});
    auto d = TableFile::Create(dir.File("chyby.dbf"), {F("ODD", FieldType::Alpha, 4), F("POZN", FieldType::Alpha, 40)});
    for (int i = 0; i < kRows; ++i) d->Insert({Value::Text(std::to_string(i)), Value::Text("nalez")});
  }
  const std::string db = dir.Read("ps.db"), px = dir.Read("ps.px"), dbf = dir.Read("chyby.dbf");
  const auto le16 = [](const std::string& b, size_t o) { return unsigned(uint8_t(b[o])) | (unsigned(uint8_t(b[o + 1])) << 8); };
  const unsigned blocks = le16(db, 0x0C);
  ASSERT_GE(blocks, 3u);
  const auto patch = [](std::string s, size_t at, std::string with) { return s.replace(at, with.size(), with); };
  const auto word = [](unsigned v) { return std::string{char(v & 0xff), char(v >> 8)}; };
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
  };
  const Case damaged[] = {
      {"block size 9 KB", "ps.db", patch(db, 0x05, "\x09")},
      {"block size 8 KB (the blocks then lie beyond the file)", "ps.db", patch(db, 0x05, "\x08")},
      {"first block past the file", "ps.db", patch(db, 0x0E, word(blocks + 5))},
      {"first block in the middle of the chain", "ps.db", patch(db, 0x0E, word(2))},
      {"last block past the file", "ps.db", patch(db, 0x10, word(blocks + 1))},
      {"dBase file shorter than its count", "chyby.dbf", dbf.substr(0, dbf.size() - 1 - 3 * 45)},
      {"dBase count above the records", "chyby.dbf", patch(dbf, 4, word(kRows + 1))},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.what);
    const std::string good = std::string_view(c.name).ends_with(".dbf") ? dbf : db;
    dir.Write(c.name, c.bytes);
    if (std::string_view(c.name) == "ps.db") dir.Write("ps.px", px);
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Shared, OpenMode::Exclusive}) {
      try {
        auto t = TableFile::Open(dir.File(c.name), mode);
        ADD_FAILURE() << "opened, " << t->RecordCount() << " rows";
      } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), DbError::CorruptFile) << e.Message();
        EXPECT_NE(e.Message().find(dir.File(c.name)), std::string::npos) << e.Message();
      }
    }
    EXPECT_EQ(dir.Read(c.name), c.bytes) << "the damaged file was written";
    dir.Write(c.name, good);
    auto t = TableFile::Open(dir.File(c.name), OpenMode::Shared);
    ASSERT_EQ(t->RecordCount(), kRows);
    EXPECT_EQ(t->Read(kRows - 1)[1].AsText(), std::string_view(c.name) == "ps.db" ? "40a" : "nalez");
  }
  // What a flush cut short leaves, and what other tools write, still opens.
  const Case tolerated[] = {
      {"row count below the rows", "ps.db", patch(db, 0x06, std::string("\x05\x00\x00\x00", 4))},
      {"free blocks counted but not yet written", "ps.db", patch(db, 0x0C, word(blocks + 2))},
      {"blocks written beyond those counted", "ps.db", db + std::string(4096, '\0')},
      {"dBase records beyond the count", "chyby.dbf", patch(dbf, 4, word(kRows - 2))},
      {"dBase bytes after the records", "chyby.dbf", dbf + std::string(100, 'x')},
  };
  for (const Case& c : tolerated) {
    SCOPED_TRACE(c.what);
    dir.Write(c.name, c.bytes);
    if (std::string_view(c.name) == "ps.db") dir.Write("ps.px", px);
    auto t = TableFile::Open(dir.File(c.name), OpenMode::ReadOnly);
    EXPECT_GE(t->RecordCount(), kRows - 2);
  }
  // A dBase table emptied (cut to its header) before its header was written anew reads as empty.
  dir.Write("chyby.dbf", dbf.substr(0, le16(dbf, 8)));
  EXPECT_EQ(TableFile::Open(dir.File("chyby.dbf"), OpenMode::ReadOnly)->RecordCount(), 0);
}

// The engine's errors that reach a user (through rtl::ErrorMessage, as every
// message box of the programs shows an error) say in Czech what is wrong with
// which table file; the engine's English stays in brackets. An error naming
// no file keeps its message.
TEST(DamagedFiles, ErrorsAUserSeesAreCzechAndNameTheTableFile) {
  rtl::test::TempDir dir;
  {
    auto t = TableFile::Create(dir.File("ps.db"), {F("ID", FieldType::Long)}, dbtest::Keyed(1));
    t->Insert({Value::Int(1)});
    auto p = TableFile::Create(dir.File("pror.db"), {F("ID", FieldType::Long)}, dbtest::Keyed(1));
    p->Insert({Value::Int(1)});
  }
  std::string damaged = dir.Read("ps.db");
  damaged[5] = 9;
  dir.Write("poskozena.db", damaged);
  dir.Write("text.db", "<?xml version=\"1.0\"?>" + std::string(200, ' '));
  const auto czech = [](const char* utf8) { return rtl::Utf8ToCp1250(utf8); };
  const auto shown = [](const std::function<void()>& action) {
    try {
      action();
    } catch (const std::exception& e) {
      return rtl::ErrorMessage(e);
    }
    return std::string("no error");
  };
  auto held = TableFile::Open(dir.File("ps.db"), OpenMode::Exclusive);
  struct Case {
    const char* what;
    std::function<void()> action;
    std::string text;
  };
  const Case cases[] = {
      {"damaged", [&] { TableFile::Open(dir.File("poskozena.db"), OpenMode::ReadOnly); },
       czech("Tabulka ") + dir.File("poskozena.db") + czech(" je poškozena (Corrupt table/index header: unknown block size).")},
      {"missing", [&] { TableFile::Open(dir.File("nic.db"), OpenMode::ReadOnly); },
       czech("Tabulka ") + dir.File("nic.db") + czech(" neexistuje.")},
      {"not a table", [&] { TableFile::Open(dir.File("text.db"), OpenMode::ReadOnly); },
       czech("Soubor ") + dir.File("text.db") + czech(" není tabulka, kterou lze číst (Not a Paradox table).")},
      {"locked", [&] { TableFile::Open(dir.File("ps.db"), OpenMode::Shared); },
       czech("Tabulka ") + dir.File("ps.db") + czech(" je uzamčena jiným uživatelem (Table is locked by another user).")},
      {"read only",
       [&] {
         TTable t;
         t.Name = "TB_Pror";
         t.SetTableName(dir.File("pror.db"));
         t.ReadOnly = true;
         t.Open();
         t.Edit();
       },
       czech("Tabulka ") + dir.File("pror.db") + czech(" je otevřena jen pro čtení, změnu nelze uložit.")},
      {"missing field",
       [&] {
         TTable t;
         t.Name = "TB_Pror";
         t.SetTableName(dir.File("pror.db"));
         t.Open();
         t.FieldByName("NIC");
       },
       czech("Pole NIC v tabulce TB_Pror chybí.")},
      // A field the program expects when the table opens: named with the file.
      {"missing field at the opening",
       [&] {
         TTable t;
         t.Name = "TB_SK";
         t.SetTableName(dir.File("pror.db"));
         t.AddField("MAJ_KOD", ftFloat);
         t.Open();
       },
       czech("Pole MAJ_KOD v tabulce ") + dir.File("pror.db") + czech(" chybí.")},
      {"missing folder",
       [&] { TableFile::Create(dir.File("chybi/novy.db"), {F("ID", FieldType::Long)}, dbtest::Keyed(1)); },
       czech("Adresář ") + dir.File("chybi") + czech(" neexistuje (tabulka ") + dir.File("chybi/novy.db") + ")."},
      {"missing table of a query",
       [&] {
         TQuery q;
         q.SetDatabaseName(dir.Path());
         q.SQL.Add("select count(*) from MAJETEK where MAJ_KOD=1");
         q.Open();
       },
       czech("Tabulka MAJETEK v databázi chybí.")},
      // The SQL database's form of it: the statement is not shown.
      {"missing table of the SQL database",
       [] {
         throw EDatabaseError("Table does not exist: MAJETEK\nStatement: Select count(*) from MAJETEK where X=1",
                              DbError::TableNotFound);
       },
       czech("Tabulka MAJETEK v databázi chybí.")},
      // Any other error of the engine: the general Czech words, the engine's
      // first line after them.
      {"an error of the engine without a file",
       [] { throw EDatabaseError("Record not found.\nDatabase: DB_TX98", DbError::RecordNotFound); },
       czech("Chyba při práci s databází (Record not found).")},
      {"a database name held by another",
       [&] {
         TDatabase first, second;
         first.SetDatabaseName("DB_TX98");
         first.Params.Add("PATH=" + dir.Path());
         second.SetDatabaseName("db_tx98");
         second.Params.Add("PATH=" + dir.Path());
         first.Open();
         second.Open();
       },
       czech("Chyba při práci s databází (Duplicate database name 'db_tx98').")},
      {"a message already in the user's words",
       [] { throw EDatabaseError(rtl::Utf8ToCp1250("napřed se připoj")); },
       rtl::Utf8ToCp1250("napřed se připoj")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shown(c.action), c.text);
  }
}

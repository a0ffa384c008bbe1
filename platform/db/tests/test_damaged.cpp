#include <gtest/gtest.h>

#include "TestTables.h"
#include "db/Errors.h"
#include "db/TableFile.h"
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

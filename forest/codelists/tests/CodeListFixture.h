#pragma once
// A program folder with a "ciselnik" folder for the code-list tests: tables
// are written through our own table code. The tables the code-list objects
// opened are freed when the fixture ends (declare it before the objects).
#include <filesystem>
#include <string>
#include <vector>

#include "codelists/Ciselnik.h"
#include "db/TableFile.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

namespace codelists::test {

inline db::FieldDef F(const char* name, db::FieldType type = db::FieldType::Alpha, int size = 10) {
  db::FieldDef f;
  f.name = name;
  f.type = type;
  f.size = type == db::FieldType::Alpha ? size : 0;
  return f;
}
inline db::Value I(int64_t v) { return db::Value::Int(v); }
inline db::Value T(const std::string& v) { return db::Value::Text(v); }
inline db::Value Null() { return db::Value(); }

// Creates a table whose first `keyFields` fields are its primary key.
inline void CreateTable(const std::string& path, const std::vector<db::FieldDef>& fields, int keyFields,
                        const std::vector<db::Record>& rows = {}) {
  db::CreateOptions options;
  options.keyFieldCount = keyFields;
  auto file = db::TableFile::Create(path, fields, options);
  for (const db::Record& r : rows) file->Insert(r);
  file->Flush();
}

class CodeListFolder {
 public:
  CodeListFolder() {
    Home = dir_.Path();
    Cis = Home + "ciselnik/";
    std::filesystem::create_directories(Cis);
    rtl::SetHomeFolder(Home);
    RegisterCodeListClasses();
  }
  ~CodeListFolder() {
    FreeCodeListTables();
    rtl::SetHomeFolder("");
  }
  CodeListFolder(const CodeListFolder&) = delete;
  CodeListFolder& operator=(const CodeListFolder&) = delete;

  // A code table KOD (alpha) / POPIS in the "ciselnik" folder.
  void CodeTable(const std::string& file, const std::vector<std::pair<std::string, std::string>>& rows = {}) const {
    std::vector<db::Record> records;
    for (const auto& [kod, popis] : rows) records.push_back({T(kod), T(popis)});
    CreateTable(Cis + file, {F("KOD"), F("POPIS", db::FieldType::Alpha, 30)}, 1, records);
  }

  std::string Home;  // the program folder, ending with "/"
  std::string Cis;   // Home + "ciselnik/"

 private:
  rtl::test::TempDir dir_;
};

}  // namespace codelists::test

// Writes seed inputs for the fuzz targets: small tables of every kind in the
// fuzz input layout (two bytes of table length / 8, the table, the memo file).
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

#include "FuzzJournal.h"
#include "FuzzTable.h"
#include "db/TableFile.h"

using namespace db;

namespace {

std::string ReadFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void Seed(const std::string& out, const std::string& table, const std::string& memo) {
  std::string t = ReadFile(table), m = ReadFile(memo);
  t.resize((t.size() + 7) / 8 * 8, '\0');
  size_t n = t.size() / 8;
  std::string s;
  s += char(n & 0xff);
  s += char(n >> 8);
  std::ofstream(out, std::ios::binary) << s << t << m;
}

FieldDef Fd(const char* n, FieldType t, int size = 0, int dec = 0) {
  FieldDef f;
  f.name = n;
  f.type = t;
  f.size = size;
  f.decimals = dec;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "make_seeds WORKDIR OUTDIR\n";
    return 2;
  }
  std::string work = std::string(argv[1]) + "/", out = std::string(argv[2]) + "/";
  AddPassword("71K8Q02");
  int n = 0;
  for (int version : {3, 5, 7})
    for (bool crypt : {false, true}) {
      CreateOptions o;
      o.keyFieldCount = 1;
      o.paradoxVersion = version;
      o.blockSizeKB = 1;
      if (crypt) o.password = "71K8Q02";
      std::string p = work + "s" + std::to_string(n) + ".db";
      {
        auto t = TableFile::Create(p, {Fd("ID", FieldType::Long), Fd("A", FieldType::Alpha, 12), Fd("N", FieldType::Number),
                                       Fd("D", FieldType::Date), Fd("M", FieldType::Memo, 4), Fd("B", FieldType::BCD, 17, 2),
                                       Fd("T", FieldType::Timestamp), Fd("L", FieldType::Logical)}, o);
        for (int i = 0; i < 40; ++i)
          t->Insert({Value::Int(i), Value::Text("r" + std::to_string(i)), Value::Float(i * 1.5), Value::Date(40000 + i),
                     Value::Text(std::string(size_t(i * 7), 'm')), Value::Float(i - 20.25), Value::DateTime(40000.5), Value::Bool(i & 1)});
      }
      Seed(out + "paradox" + std::to_string(n), p, work + "s" + std::to_string(n) + ".mb");
      ++n;
    }
  // Headers with one impossible field, each refused as a damaged table: a
  // block size the format does not have, a chain that starts in the middle
  // of itself or past the file, a last block past the file.
  {
    const std::string table = ReadFile(work + "s0.db");
    auto patched = [&](const char* name, size_t at, std::string bytes) {
      std::string t = table;
      t.replace(at, bytes.size(), bytes);
      std::ofstream(work + name, std::ios::binary) << t;
      Seed(out + "paradox-damaged-" + name, work + name, work + "s0.mb");
    };
    patched("blocksize.db", 0x05, "\x09");
    patched("firstpast.db", 0x0E, std::string("\xF0\x00", 2));
    patched("firstmiddle.db", 0x0E, std::string("\x02\x00", 2));
    patched("lastpast.db", 0x10, std::string("\xF0\x00", 2));
  }
  for (DbfVariant v : {DbfVariant::DBase3, DbfVariant::DBase4, DbfVariant::FoxPro}) {
    CreateOptions o;
    o.dbfVariant = v;
    std::string p = work + "d" + std::to_string(int(v)) + ".dbf";
    {
      auto t = TableFile::Create(p, {Fd("C", FieldType::Alpha, 10), Fd("N", FieldType::Number, 8, 2), Fd("D", FieldType::Date),
                                     Fd("L", FieldType::Logical), Fd("M", FieldType::Memo)}, o);
      for (int i = 0; i < 30; ++i)
        t->Insert({Value::Text("c" + std::to_string(i)), Value::Float(i / 3.0), Value::Date(40000 + i), Value::Bool(i & 1),
                   Value::Text(std::string(size_t(i * 13), 'x'))});
    }
    const std::string memo = work + "d" + std::to_string(int(v)) + (v == DbfVariant::FoxPro ? ".fpt" : ".dbt");
    Seed(out + "dbase" + std::to_string(int(v)), p, memo);
    // The same file cut short inside its records: shorter than its header declares.
    const std::string cut = work + "d" + std::to_string(int(v)) + "-cut.dbf";
    const std::string whole = ReadFile(p);
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() * 2 / 3);
    Seed(out + "dbase-damaged-cut" + std::to_string(int(v)), cut, memo);
  }
  // Binary fields our tables never write (I, F, B, T, Y) in a Visual FoxPro header.
  {
    const struct {
      const char* name;
      char type;
      int length;
    } fields[] = {{"C", 'C', 6}, {"I", 'I', 4}, {"F", 'F', 10}, {"B", 'B', 8}, {"T", 'T', 8}, {"Y", 'Y', 8}};
    int recLen = 1;
    for (const auto& f : fields) recLen += f.length;
    std::string h(32 + 32 * 6 + 1, '\0');
    h[0] = 0x30;
    h[4] = 3;
    h[8] = char(h.size() & 0xff);
    h[9] = char(h.size() >> 8);
    h[10] = char(recLen);
    for (int i = 0; i < 6; ++i) {
      std::string name = fields[i].name;
      std::copy(name.begin(), name.end(), h.begin() + 32 + 32 * i);
      h[size_t(32 + 32 * i + 11)] = fields[i].type;
      h[size_t(32 + 32 * i + 16)] = char(fields[i].length);
    }
    h.back() = '\x0D';
    for (int r = 0; r < 3; ++r) h += " abcdef" + std::string(size_t(recLen - 7), char(r * 40 + 1));
    h += '\x1A';
    std::ofstream(work + "binary.dbf", std::ios::binary) << h;
    std::ofstream(work + "binary.fpt", std::ios::binary);
    Seed(out + "dbase-binary", work + "binary.dbf", work + "binary.fpt");
  }
  // Index and memo files alone: the byte that picks the file, then the file.
  for (auto [kind, prefix] : {std::pair{fuzz::Companion::ParadoxIndex, "paradox-index-"},
                              std::pair{fuzz::Companion::ParadoxMemo, "paradox-memo-"},
                              std::pair{fuzz::Companion::DbaseMemo, "dbase-memo-"}}) {
    std::vector<std::string> done;
    for (int selector = 0; selector < 12; ++selector) {
      std::string table;
      std::filesystem::path chosen;
      std::vector<std::filesystem::path> files;
      if (!fuzz::PickCompanion(kind, uint8_t(selector), table, chosen, files)) continue;
      if (std::find(done.begin(), done.end(), chosen.string()) != done.end()) continue;
      done.push_back(chosen.string());
      std::ofstream(out + prefix + std::to_string(selector), std::ios::binary) << char(selector) << ReadFile(chosen.string());
    }
  }
  // The save journal's target: a sound journal and each kind recovery refuses.
  for (const auto& [name, bytes] : fuzz::JournalSeeds()) std::ofstream(out + name, std::ios::binary) << bytes;
  return 0;
}

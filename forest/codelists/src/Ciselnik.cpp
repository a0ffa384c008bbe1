#include "codelists/Ciselnik.h"

#include <memory>
#include <vector>

#include "codelists/CodeListLookups.h"
#include "codelists/DatabaseClass.h"
#include "db/Table.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"

namespace {

// The tables the code-list objects opened live until the program ends, as
// the tables of the main window did; the holder itself is never destroyed,
// so no table outlives the engine at exit.
std::vector<std::unique_ptr<db::TTable>>& OpenedTables() {
  static auto* tables = new std::vector<std::unique_ptr<db::TTable>>;
  return *tables;
}

const char* const kLazyNames[] = {
#define SX_NAME(name, file) #name,
    SX_CISELNIK_LAZY_TABLES(SX_NAME)
#undef SX_NAME
};
const char* const kLazyFiles[] = {
#define SX_FILE(name, file) file,
    SX_CISELNIK_LAZY_TABLES(SX_FILE)
#undef SX_FILE
};
const char* const kAssignedNames[] = {
#define SX_NAME(name) #name,
    SX_CISELNIK_ASSIGNED_TABLES(SX_NAME)
#undef SX_NAME
};

template <class C>
TDatabaseClass* CreateClass() {
  return new C;
}

// The table property of a class entry: a lazily opened table or an assigned one.
struct TableRef {
  TCiselnik::TLazyTable lazy = TCiselnik::LazyTableCount;
  TCiselnik::TAssignedTable assigned = TCiselnik::AssignedTableCount;
  TableRef(TCiselnik::TLazyTable t) : lazy(t) {}  // NOLINT(google-explicit-constructor)
  TableRef(TCiselnik::TAssignedTable t) : assigned(t) {}  // NOLINT(google-explicit-constructor)
};

struct TClassDef {
  const char* property;
  TableRef table;
  const char* adressField;
  const char* nameField;
  const char* elementName;
  TDatabaseClass* (*create)();
};

const TClassDef kClasses[] = {
#define SX_DEF(name, table, key, nameField, elementName, cls) \
  {#name, TCiselnik::table, key, nameField, elementName, &CreateClass<cls>},
    SX_CISELNIK_CLASSES(SX_DEF)
#undef SX_DEF
};

// The miss texts of LookupTableValue: "*zz1*", "*zz2*" or a step marker + "*zz3*".
bool IsLookupMiss(const std::string& text) {
  return text.compare(0, 3, "*zz") == 0 || (text.size() >= 5 && text.compare(2, 3, "*zz") == 0);
}

}  // namespace

const TClassInfo& TCiselnik::StaticClass() {
  static const TClassInfo info = [] {
    rtl::ClassBuilder<TCiselnik> b("tciselnik", &tciselnik::StaticClass(), "ciselnik");
    for (int i = 0; i < LazyTableCount; ++i) {
      auto t = static_cast<TLazyTable>(i);
      b.propT<db::TTable*>(
          kLazyNames[i], [t](TCiselnik& c) { return c.Table(t); },
          [t](TCiselnik& c, db::TTable* v) { c.SetTable(t, v); });
    }
    for (int i = 0; i < AssignedTableCount; ++i) {
      auto t = static_cast<TAssignedTable>(i);
      b.propT<db::TTable*>(
          kAssignedNames[i], [t](TCiselnik& c) { return c.Table(t); },
          [t](TCiselnik& c, db::TTable* v) { c.SetTable(t, v); });
    }
    for (int i = 0; i < TableClassCount; ++i) {
      auto k = static_cast<TTableClass>(i);
      b.readT<TDatabaseClass*>(kClasses[i].property, [k](TCiselnik& c) { return c.Class(k); });
    }
    return b.build();
  }();
  return info;
}

TCiselnik::TCiselnik() = default;
TCiselnik::~TCiselnik() = default;

const char* TCiselnik::FileOf(TLazyTable table) { return kLazyFiles[table]; }

db::TTable* TCiselnik::Table(TLazyTable table) {
  if (lazy_[table] || tried_[table]) return lazy_[table];
  tried_[table] = true;
  const std::string folder = AppFolder() + "ciselnik\\";
  std::string file = kLazyFiles[table];
  if (table == tb_ZVL_StatZkr && !rtl::FileExists(folder + file)) file = "ZVL_STAT.DB";
  auto created = std::make_unique<db::TTable>();
  created->SetTableName(folder + file);
  db::TTable* t = created.get();
  OpenedTables().push_back(std::move(created));
  try {
    t->Open();
    lazy_[table] = t;
  } catch (const std::exception&) {
    lazy_[table] = nullptr;  // missing, locked or damaged: none for good
  }
  return lazy_[table];
}

void TCiselnik::SetTable(TLazyTable table, db::TTable* value) { lazy_[table] = value; }

TDatabaseClass* TCiselnik::Class(TTableClass cls) {
  if (auto* existing = dynamic_cast<TDatabaseClass*>(TObject::FromRefNumber(classes_[cls]))) return existing;
  const TClassDef& def = kClasses[cls];
  // The class is built over the table its property holds now; the lazy
  // getter is not called.
  db::TTable* table = def.table.lazy != LazyTableCount ? lazy_[def.table.lazy] : assigned_[def.table.assigned];
  if (!table) return nullptr;
  TDatabaseClass* created = def.create();
  created->DataSourceType = dstTable;
  created->SetDataSourcePath(table->GetDatabaseName());
  created->SetDataSource(table->GetTableName());
  created->AdressField = def.adressField;
  created->NameField = def.nameField;
  if (*def.elementName) created->SetName(def.elementName);
  classes_[cls] = created->RefNumber();
  SetNextElement(created);
  return created;
}

db::TTable* TCiselnik::TableByName(const std::string& name) {
  auto [at, added] = tableProps_.try_emplace(name, nullptr);
  if (added) {
    const TPropInfo* p = ClassType().FindProp(name);
    if (p && p->Readable() && p->PropClass() == &db::TTable::StaticClass()) at->second = p;
  }
  const TPropInfo* p = at->second;
  if (!p) return nullptr;
  return dynamic_cast<db::TTable*>(rtl::AsObject(p->Get(*this)));
}

void TCiselnik::GetOrpOfKu(int32_t kuKod, int32_t& orp) {
  if (db::TTable* combined = Table(tb_KuOrpKraj)) {
    std::string text;
    LookupTableValue(combined, "KU_KOD", std::to_string(kuKod), text, false, "ORP");
    // A territory the table lacks gives 0, as on the route through KU.DB,
    // not the digits of the miss text.
    orp = IsLookupMiss(text) ? 0 : DigitsToInt(text) + 200000;
    return;
  }
  OrpFromKuTables(kuKod, Table(tb_KU6b), Table(tbObce6), orp);
}

void FreeCodeListTables() { OpenedTables().clear(); }

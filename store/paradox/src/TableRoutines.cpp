#include "store/TableRoutines.h"

#include "db/Table.h"
#include "framework/TextFunctions.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"

namespace {

void FlushIfTable(db::TDataSet& ds) {
  if (auto* t = dynamic_cast<db::TTable*>(&ds)) t->FlushBuffers();
}

// The copy of a table in the program folder, with the extension given.
std::string ExeDirCopy(const std::string& tablePath, const std::string& ext) {
  return AppFolder() + rtl::ChangeFileExt(rtl::ExtractFileName(tablePath), ext);
}

void CopyOrFail(const std::string& from, const std::string& to) {
  if (!rtl::CopyFile(from, to)) throw Exception("Nelze zkopírovat soubor " + from + " do " + to + ".");
}

}  // namespace

void AssignNextID(db::TTable& idTable, db::TDataSet& dataSet, const std::string& tableName) {
  if (!idTable.Active()) idTable.Open();
  PostIfEditing(idTable);
  std::string key = tableName.substr(0, 8);
  if (!idTable.Locate("Tabulka", {db::Value::Text(key)})) {
    idTable.Append();
    idTable.FieldByName("Tabulka").SetAsString(key);
    idTable.FieldByName("ID").SetAsInteger(0);
    idTable.Post();
  }
  double next = idTable.FieldByName("ID").AsFloat() + 1;
  if (dataSet.State() != db::dsEdit && dataSet.State() != db::dsInsert) dataSet.Edit();
  dataSet.FieldByName("ID").SetAsFloat(next);
  idTable.Edit();
  idTable.FieldByName("ID").SetAsFloat(next);
  idTable.Post();
  idTable.FlushBuffers();
  dataSet.Post();
  FlushIfTable(dataSet);
  if (dataSet.IsEmpty())
    rtl::ShowMessage("Po přidání ID nejsou v tabulce \"" + dataSet.Name + " žádné řádky.");
}

void PostIfEditing(db::TDataSet& dataSet) {
  if (dataSet.State() == db::dsEdit || dataSet.State() == db::dsInsert) dataSet.Post();
}

std::string CopyTableToExeDir(const std::string& tablePath) {
  std::string copy = ExeDirCopy(tablePath, ".db");
  CopyOrFail(rtl::ChangeFileExt(tablePath, ".db"), copy);
  std::string px = rtl::ChangeFileExt(tablePath, ".px");
  if (rtl::FileExists(px)) CopyOrFail(px, ExeDirCopy(tablePath, ".px"));
  return copy;
}

void CopyTableBackFromExeDir(const std::string& tablePath) {
  std::string copy = ExeDirCopy(tablePath, ".db");
  std::string pxCopy = ExeDirCopy(tablePath, ".px");
  CopyOrFail(copy, rtl::ChangeFileExt(tablePath, ".db"));
  if (rtl::FileExists(pxCopy)) CopyOrFail(pxCopy, rtl::ChangeFileExt(tablePath, ".px"));
  rtl::DeleteFile(copy);
  rtl::DeleteFile(pxCopy);
}

#include "silvarex/RowIds.h"

#include <exception>

#include "db/DataSet.h"

bool PostWithFreeId(db::TDataSet& table, const char* idField, int lastId) {
  db::TField& id = table.FieldByName(idField);
  if (id.IsNull()) id.SetAsInteger(0);
  while (true) {
    try {
      table.Post();
      return true;
    } catch (const std::exception&) {
      if (id.AsInteger() >= lastId) {
        table.Cancel();
        return false;
      }
      id.SetAsInteger(id.AsInteger() + 1);
    }
  }
}

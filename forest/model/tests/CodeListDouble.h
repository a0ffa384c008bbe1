#pragma once
// A code-list service for the tests: tables held in memory by name, a
// container's members by kind, and a fixed list of conifers. Installed for
// the lifetime of the object.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/MemTable.h"
#include "forest/CodeListServices.h"

class TCodeListDouble : public TCodeListServices {
 public:
  TCodeListDouble() { SetCodeListServices(this); }
  ~TCodeListDouble() override { SetCodeListServices(nullptr); }

  // A table with the columns "Kod" and "POPIS" and the given rows.
  db::TMemTable& AddKodPopis(const std::string& name, const std::vector<std::pair<std::string, std::string>>& rows) {
    auto table = std::make_unique<db::TMemTable>();
    table->FieldDefs.Add("Kod", db::ftString, 20);
    table->FieldDefs.Add("POPIS", db::ftString, 60);
    table->Open();
    for (const auto& [kod, popis] : rows) {
      table->Append();
      table->FieldByName("Kod").SetAsString(kod);
      table->FieldByName("POPIS").SetAsString(popis);
      table->Post();
    }
    db::TMemTable& ref = *table;
    tables_[name] = std::move(table);
    return ref;
  }

  db::TDataSet* Table(tciselnik&, const std::string& name) override {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
  }
  TElement* CiselNerionMember(TOwnerEntity&, TCiselNerionMember member) override {
    auto it = members_.find(member);
    return it == members_.end() ? nullptr : it->second;
  }
  bool IsJehlicnaty(const std::string& abbreviation) override { return conifers.count(abbreviation) > 0; }

  std::set<std::string> conifers{"SM", "BO", "JD", "MD"};
  std::map<TCiselNerionMember, TElement*> members_;

 private:
  std::map<std::string, std::unique_ptr<db::TMemTable>> tables_;
};

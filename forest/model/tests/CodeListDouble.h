/*
 * Answers code-list questions in tests from tables, maps and preset values that the test fills in
 * beforehand. Creating the object installs it as the service and destroying it resets the service
 * to null, so it has to outlive the code that asks, and of two overlapping objects the first to go
 * takes the service from the other. Tables are handed in under a name and fetched by that name,
 * while some of the site functions leave their arguments in asked for the test to compare.
 */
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
    // The reference is taken before the move, which leaves the pointer empty. The table itself
    // doesn't move, so the reference holds until another table is stored under the same name or
    // the double is destroyed.
    db::TMemTable& ref = *table;
    tables_[name] = std::move(table);
    return ref;
  }

  // A table with the given text columns and rows.
  db::TMemTable& AddTable(const std::string& name, const std::vector<std::string>& columns,
                          const std::vector<std::vector<std::string>>& rows) {
    auto table = std::make_unique<db::TMemTable>();
    for (const std::string& column : columns) table->FieldDefs.Add(column, db::ftString, 60);
    table->Open();
    for (const auto& row : rows) {
      table->Append();
      // A short row leaves its remaining columns unset, and values beyond the last column are
      // ignored.
      for (size_t i = 0; i < columns.size() && i < row.size(); ++i) table->FieldByName(columns[i]).SetAsString(row[i]);
      table->Post();
    }
    db::TMemTable& ref = *table;
    tables_[name] = std::move(table);
    return ref;
  }

  // A table built by the test, held under the name.
  db::TMemTable& AdoptTable(const std::string& name, std::unique_ptr<db::TMemTable> table) {
    db::TMemTable& ref = *table;
    tables_[name] = std::move(table);
    return ref;
  }

  // The double keeps ownership of the table. Names must match exactly, case included, and an
  // unknown one gives null.
  db::TDataSet* Table(tciselnik&, const std::string& name) override {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
  }
  TElement* CiselNerionMember(TOwnerEntity&, TCiselNerionMember member) override {
    auto it = members_.find(member);
    return it == members_.end() ? nullptr : it->second;
  }
  bool IsJehlicnaty(const std::string& abbreviation) override { return conifers.count(abbreviation) > 0; }
  int32_t GetOrpOfKu(tciselnik&, int32_t kuKod) override {
    auto it = orpOfKu.find(kuKod);
    return it == orpOfKu.end() ? 0 : it->second;
  }
  // The site functions answer fixed values and record what they were asked.
  std::string FindPLT(const std::string& lt, const std::string& plo, const std::string& plo2,
                      db::TDataSet* table) override {
    // For "3K", "41", an empty plo2 and a table, this records "3K|41||table".
    asked = lt + "|" + plo + "|" + plo2 + (table ? "|table" : "|none");
    return plt;
  }
  std::string FindPLTReduced(const std::string& lt, const std::string& plo, const std::string& plo2,
                             db::TDataSet* table) override {
    // Called just for the record it leaves in asked; its answer is dropped. The text doesn't tell
    // which of the three functions was used.
    FindPLT(lt, plo, plo2, table);
    return pltReduced;
  }
  int32_t FindCIHO(const std::string& lt, const std::string& plo, const std::string& plo2,
                   db::TDataSet* table) override {
    FindPLT(lt, plo, plo2, table);
    return ciho;
  }
  std::string FindKategorieVcetnePrekryvu(int32_t odd, const std::string& dil, const std::string& por,
                                          db::TDataSet*) override {
    asked = std::to_string(odd) + "|" + dil + "|" + por;
    return "ktg";
  }
  std::string FindZvlStVcetnePrekryvu(int32_t, const std::string&, const std::string&, db::TDataSet*) override {
    return "zvl";
  }
  std::string FindTextyZKategPor(int32_t, const std::string&, const std::string&, db::TDataSet*) override {
    return texty;
  }

  std::map<int32_t, int32_t> orpOfKu;
  std::string plt, pltReduced, asked;
  std::string texty = "texty";
  int32_t ciho = 0;

  // Matched exactly, so "sm" is no conifer; a test can change the set.
  std::set<std::string> conifers{"SM", "BO", "JD", "MD"};
  // The pointers are not owned, so the test must keep these elements alive while the double is in
  // use.
  std::map<TCiselNerionMember, TElement*> members_;

 private:
  std::map<std::string, std::unique_ptr<db::TMemTable>> tables_;
};

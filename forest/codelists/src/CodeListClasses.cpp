// Registration of the code-list library and its part of the forest model's
// code-list service.
#include "codelists/Ciselnik.h"
#include "codelists/CodeListLookups.h"
#include "codelists/DatabaseClass.h"
#include "codelists/StandLookups.h"
#include "db/Table.h"
#include "forest/ForestElement.h"
#include "framework/NerionClasses.h"

namespace {

// What the forest model reaches through its code-list service. The other
// code-list parts (species, code sets) override their functions here too:
// only one service is installed.
class TCodeListLibraryServices : public TCodeListServices {
 public:
  db::TDataSet* Table(tciselnik& ciselnik, const std::string& name) override {
    auto* full = dynamic_cast<TCiselnik*>(&ciselnik);
    return full ? full->TableByName(name) : nullptr;
  }
  void GetOrpOfKu(tciselnik& ciselnik, int32_t kuKod, int32_t& orp) override {
    orp = 0;
    if (auto* full = dynamic_cast<TCiselnik*>(&ciselnik)) full->GetOrpOfKu(kuKod, orp);
  }
  void FindPLT(const std::string& lt, const std::string& plo, const std::string& plo2, std::string& plt,
               db::TDataSet* table) override {
    ::FindPLT(lt, plo, plo2, plt, table);
  }
  void FindPLTReduced(const std::string& lt, const std::string& plo, const std::string& plo2, std::string& plt,
                      db::TDataSet* table) override {
    ::FindPLTReduced(lt, plo, plo2, plt, table);
  }
  int32_t FindCIHO(const std::string& lt, const std::string& plo, const std::string& plo2,
                   db::TDataSet* table) override {
    return ::FindCIHO(lt, plo, plo2, table);
  }
  void FindKategorieVcetnePrekryvu(const std::string& odd, const std::string& dil, const std::string& por,
                                   std::string& result, db::TDataSet* table) override {
    ::FindKategorieVcetnePrekryvu(odd, dil, por, result, table);
  }
  void FindTextyZKategPor(const std::string& odd, const std::string& dil, const std::string& por,
                          std::string& result, db::TDataSet* table) override {
    ::FindTextyZKategPor(odd, dil, por, result, table);
  }
  void FindZvlStVcetnePrekryvu(const std::string& odd, const std::string& dil, const std::string& por,
                               std::string& result, db::TDataSet* table) override {
    ::FindZvlStVcetnePrekryvu(odd, dil, por, result, table);
  }
};

}  // namespace

void RegisterCodeListClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForestBaseClasses();
  for (const TClassInfo* c : {&TCiselnik::StaticClass(), &TDatabaseClass::StaticClass(),
                              &TVirtualElement::StaticClass(), &TDatabaseMel_DrevClass::StaticClass()})
    RegisterElementClass(*c);
  static TCodeListLibraryServices services;
  SetCodeListServices(&services);
}

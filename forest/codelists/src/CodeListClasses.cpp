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
  int32_t GetOrpOfKu(tciselnik& ciselnik, int32_t kuKod) override {
    int32_t orp = 0;
    if (auto* full = dynamic_cast<TCiselnik*>(&ciselnik)) full->GetOrpOfKu(kuKod, orp);
    return orp;
  }
  std::string FindPLT(const std::string& lt, const std::string& plo, const std::string& plo2,
                      db::TDataSet* table) override {
    std::string plt;
    ::FindPLT(lt, plo, plo2, plt, table);
    return plt;
  }
  std::string FindPLTReduced(const std::string& lt, const std::string& plo, const std::string& plo2,
                             db::TDataSet* table) override {
    std::string plt;
    ::FindPLTReduced(lt, plo, plo2, plt, table);
    return plt;
  }
  int32_t FindCIHO(const std::string& lt, const std::string& plo, const std::string& plo2,
                   db::TDataSet* table) override {
    return ::FindCIHO(lt, plo, plo2, table);
  }
  std::string FindKategorieVcetnePrekryvu(int32_t odd, const std::string& dil, const std::string& por,
                                          db::TDataSet* table) override {
    std::string result;
    ::FindKategorieVcetnePrekryvu(std::to_string(odd), dil, por, result, table);
    return result;
  }
  std::string FindTextyZKategPor(int32_t odd, const std::string& dil, const std::string& por,
                                 db::TDataSet* table) override {
    std::string result;
    ::FindTextyZKategPor(std::to_string(odd), dil, por, result, table);
    return result;
  }
  std::string FindZvlStVcetnePrekryvu(int32_t odd, const std::string& dil, const std::string& por,
                                      db::TDataSet* table) override {
    std::string result;
    ::FindZvlStVcetnePrekryvu(std::to_string(odd), dil, por, result, table);
    return result;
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

// Registration of the code-list library and its part of the forest model's
// code-list service.
#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/CodeSetRows.h"
#include "codelists/CodeListLookups.h"
#include "codelists/DatabaseClass.h"
#include "codelists/HeightCurves.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "codelists/ParkDirective.h"
#include "codelists/PlanningTables.h"
#include "codelists/SpeciesGroups.h"
#include "codelists/StandLookups.h"
#include "codelists/TreeVolumes.h"
#include "db/Table.h"
#include "forest/ForestElement.h"
#include "framework/NerionClasses.h"

namespace {

// What the forest model reaches through its code-list service. The other
// code-list parts (species, code sets) override their functions here too:
// only one service is installed.
class TCodeListLibraryServices : public TCodeListServices {
 public:
  // Only a full TCiselnik can look a table up by name; any other tciselnik gives null. TableByName
  // reads the property of that name, and for a lazily opened table this read is also what opens
  // it. The caller gets a borrowed pointer, since the opened tables belong to the code-list
  // library.
  db::TDataSet* Table(tciselnik& ciselnik, const std::string& name) override {
    auto* full = dynamic_cast<TCiselnik*>(&ciselnik);
    return full ? full->TableByName(name) : nullptr;
  }
  // The forest model knows the owner only as a TOwnerEntity, so the cast decides whether there are
  // code sets to hand out. An object of another type gives null.
  TElement* CiselNerionMember(TOwnerEntity& ciselNerion, TCiselNerionMember member) override {
    auto* c = dynamic_cast<TCiselNerion*>(&ciselNerion);
    if (!c) return nullptr;
    // There is no default branch, so a member without a case leaves the switch and reaches the
    // null at the end. A new enumerator needs its own case here before the model can reach its
    // set.
    switch (member) {
      case TCiselNerionMember::EnterpriseDatabase: return c->GetEnterpriseDatabase();
      case TCiselNerionMember::Katastry: return c->GetKatastryMN();
      case TCiselNerionMember::Majetky: return c->GetMajetkyMN();
      case TCiselNerionMember::OLH: return c->GetOLHMN();
      case TCiselNerionMember::OrgUr1: return c->GetOrgUr1MN();
      case TCiselNerionMember::OrgUr2: return c->GetOrgUr2MN();
      case TCiselNerionMember::OrgUr3: return c->GetOrgUr3MN();
      case TCiselNerionMember::CisSCHU: return c->GetCisSCHUMN();
      case TCiselNerionMember::VornaRSH: return c->GetVornaRSHMN();
      // The names differ here: the member HospSoubory is served by the set that GetCisHsMN
      // returns.
      case TCiselNerionMember::HospSoubory: return c->GetCisHsMN();
      case TCiselNerionMember::LesTypPhs: return c->GetLesTypPhsMN();
      case TCiselNerionMember::DrKtgPhs: return c->GetDrKtgPhsMN();
      case TCiselNerionMember::HospSoubPhs: return c->GetHospSoubPhsMN();
    }
    return nullptr;
  }
  // The result starts at 0 and stays 0 when the object is not a full TCiselnik. Otherwise
  // TCiselnik::GetOrpOfKu tries the combined table first and the two separate tables after it, and
  // both routes add 200000 to the number found, so 1234 becomes 201234.
  int32_t GetOrpOfKu(tciselnik& ciselnik, int32_t kuKod) override {
    int32_t orp = 0;
    if (auto* full = dynamic_cast<TCiselnik*>(&ciselnik)) full->GetOrpOfKu(kuKod, orp);
    return orp;
  }
  // The library function delivers its text through an out-parameter, while the service returns it.
  // The local string starts empty, so a call that leaves it untouched returns an empty text.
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
    // The leading :: is essential. This method takes the same arguments as the library function,
    // so without the qualifier the call would find the method itself and recurse without end. The
    // same holds for the other forwarding methods whose signature equals that of their library
    // function.
    return ::FindCIHO(lt, plo, plo2, table);
  }
  // The library function takes the first part of the key as text, so the number is converted with
  // std::to_string, which adds no padding: 7 is passed as "7", not "007".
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

  // Species groups, site classes, height curves, volumes and planning tables.
  bool IsJehlicnaty(const std::string& abbreviation) override {
    // The conifer test works on a group number, so the abbreviation is first turned into its group
    // by the library function.
    return IsConiferGroup(::GetSpeciesGroup(abbreviation));
  }
  int32_t GetSpeciesGroup(const std::string& abbreviation) override { return ::GetSpeciesGroup(abbreviation); }
  int32_t ToUnderBark(int32_t value, const std::string& abbreviation) override {
    return ::ToUnderBark(value, abbreviation);
  }
  double ToUnderBarkReal(const std::string& abbreviation, double value) override {
    return ::ToUnderBarkReal(abbreviation, value);
  }
  int32_t FromUnderBark(int32_t value, const std::string& abbreviation) override {
    return ::FromUnderBark(value, abbreviation);
  }
  int32_t BonRFromBonA(const std::string& abbreviation, int32_t age, int32_t bonA) override {
    return ::BonRFromBonA(abbreviation, age, bonA);
  }
  double BonRVyhlFromBonA(int32_t group, double bonA) override { return ::BonRVyhlFromBonA(group, bonA); }
  double BonAFromBonRVyhl(int32_t group, double bonR) override { return ::BonAFromBonRVyhl(group, bonR); }
  // The optional is passed on unchanged, so a caller has to test it before use; diff is a second
  // result, filled through the reference.
  std::optional<int32_t> FindBonAForVekVyska(const std::string& abbreviation, int32_t age, int32_t height,
                                             double& diff) override {
    return ::FindBonAForVekVyska(abbreviation, age, height, diff);
  }
  int32_t CalcCilHSzHS(int32_t hs) override { return ::CalcCilHSzHS(hs); }
  int32_t CalcProcentoTODleObmObn(int32_t vek, int32_t obmyti, int32_t obnDoba) override {
    return ::CalcProcentoTODleObmObn(vek, obmyti, obnDoba);
  }
  // The four reference parameters are results that the library function writes, and the returned
  // value goes back unchanged beside them.
  TTreeVolumesKnown CalcTreeVolumes(const std::string& abbreviation, double& volUnderBark, double& volOverBark,
                                    double diameter, double height, double& stockUnderBark,
                                    double& stockOverBark) override {
    return ::CalcTreeVolumes(abbreviation, volUnderBark, volOverBark, diameter, height, stockUnderBark, stockOverBark);
  }
  std::optional<double> CalcTableBasalArea(const std::string& abbreviation, double diameter, double height) override {
    return ::CalcTableBasalArea(abbreviation, diameter, height);
  }
  void RustTabIncrements(db::TDataSet* table, const std::string& abbreviation, int32_t age, int32_t& cpp,
                         int32_t& pmp, int32_t& beznyPrir, bool underBark, int32_t rotation, int32_t bonA) override {
    // The library function takes the table by reference, so a null pointer must be stopped here.
    // All three results are set to 0 in that case, which keeps the caller from reading whatever
    // its variables held before.
    if (!table) {
      cpp = pmp = beznyPrir = 0;
      return;
    }
    ::RustTabIncrements(*table, abbreviation, age, cpp, pmp, beznyPrir, underBark, rotation, bonA);
  }
  void FindMZDDleHS(const std::string& lt, const std::string& mainSpecies, std::string& druhy,
                    int32_t& procento) override {
    ::FindMZDDleHS(lt, mainSpecies, druhy, procento);
  }
  bool IsMelioracniDrevina(const std::string& abbreviation, const std::string& lt,
                           const std::string& mainSpecies) override {
    return ::IsMelioracniDrevina(abbreviation, lt, mainSpecies);
  }
};

}  // namespace

// Makes the library's classes known and installs its service; it has to run before the forest
// model asks for code lists through the service. Repeated calls return at once, so several
// start-up paths may call it.
void RegisterCodeListClasses() {
  static bool done = false;
  if (done) return;
  // The flag is set before the work starts, so a call that comes back here during the registration
  // returns instead of registering the classes twice.
  done = true;
  // The forest base classes are registered ahead of the library's own, which derive from framework
  // and forest types.
  RegisterForestBaseClasses();
  for (const TClassInfo* c : {&TCiselnik::StaticClass(), &TDatabaseClass::StaticClass(),
                              &TVirtualElement::StaticClass(), &TDatabaseMel_DrevClass::StaticClass()})
    RegisterElementClass(*c);
  // The code sets read from model files, in the order the model streams know them.
  for (const TClassInfo* c :
       {&Tmajetky::StaticClass(), &TmajetkyMN::StaticClass(), &TMajPoPorostech::StaticClass(),
        &TMajPoPorostechMN::StaticClass(), &TTransforDleMajiteleMN::StaticClass(),
        &TTransforDleMajitele::StaticClass(), &THospSoubPhsMN::StaticClass(), &THospSoubPhs::StaticClass(),
        &TLesTypPhsMN::StaticClass(), &TLesTypPhs::StaticClass(), &TDrKtgPhsMN::StaticClass(),
        &TDrKtgPhs::StaticClass(), &TSpecPodHSPhsMN::StaticClass(), &TSpecPodHSPhs::StaticClass(),
        &TProbirkaPhsMN::StaticClass(), &TProbirkaPhs::StaticClass(), &TVornaRSHMN::StaticClass(),
        &TVornaRSH::StaticClass(), &TCisHsMN::StaticClass(), &TCisHs::StaticClass(), &TVybTextMN::StaticClass(),
        &TVybText::StaticClass(), &TPoznNmdDto::StaticClass(), &TOLH::StaticClass(), &TOLHMN::StaticClass()})
    RegisterElementClass(*c);
  // The service is installed last, when the class registration above is complete.
  SetCodeListServices(&CodeListLibraryServices());
}

// Hands out the one service object, created on the first call. It is a function-local static, so
// the address given to SetCodeListServices stays valid after the registering function has
// returned.
TCodeListServices& CodeListLibraryServices() {
  static TCodeListLibraryServices services;
  return services;
}

/*
 * Passes questions about code lists to one installed TCodeListServices object, or to a default one
 * that gives fixed answers until SetCodeListServices installs another. CodeListTable turns a code
 * list and a name into a data set; the lookup functions open a data set, search it from the top
 * and read or test the row found. During a pass, table pointers and looked-up names are kept, so a
 * repeated question skips both the service and the search.
 */
#include "forest/CodeListServices.h"

#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

#include "PlanElements.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/KSekvenFind.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {
int32_t g_programCiselnik = 0;  // held by reference number: the windows own the object
TCodeListServices g_noSource;   // the service while none is installed
TCodeListServices* g_services = nullptr;

// Searches the data set from its first row for the key with the sequential
// finder; leaves it on the row found. A missing key column raises.
bool FindFromTop(db::TDataSet& dataSet, const std::string& keyField, const std::string& key, bool caseSensitive) {
  // Called only for its check: the result is dropped, and a missing column raises before the
  // finder is set up.
  dataSet.FieldByName(keyField);
  // The finder holds a pointer to this local, so it is declared first and outlives the finder.
  db::TDataSource source(&dataSet);
  TKSekvenFind finder;
  finder.FindStyle = 1;
  finder.DataSource = &source;
  finder.DataField = keyField;
  return finder.FindString(key, caseSensitive);
}
}  // namespace

const TClassInfo& tciselnik::StaticClass() {
  return rtl::PlainClassInfo<tciselnik>("tciselnikZaklad", TOwnerEntity::StaticClass(), "ciselnik");
}

tciselnik* ProgramCiselnik() { return dynamic_cast<tciselnik*>(TObject::FromRefNumber(g_programCiselnik)); }

// Null stores 0, which stands for no code list.
void SetProgramCiselnik(tciselnik* ciselnik) { g_programCiselnik = ciselnik ? ciselnik->RefNumber() : 0; }

db::TDataSet* TCodeListServices::Table(tciselnik&, const std::string&) { return nullptr; }
TElement* TCodeListServices::CiselNerionMember(TOwnerEntity&, TCiselNerionMember) { return nullptr; }
bool TCodeListServices::IsJehlicnaty(const std::string&) { return false; }
int32_t TCodeListServices::GetOrpOfKu(tciselnik&, int32_t) { return 0; }
std::string TCodeListServices::FindPLT(const std::string&, const std::string&, const std::string&, db::TDataSet*) {
  return {};
}
std::string TCodeListServices::FindPLTReduced(const std::string&, const std::string&, const std::string&,
                                              db::TDataSet*) {
  return {};
}
int32_t TCodeListServices::FindCIHO(const std::string&, const std::string&, const std::string&, db::TDataSet*) {
  return 0;
}
std::string TCodeListServices::FindKategorieVcetnePrekryvu(int32_t, const std::string&, const std::string&,
                                                           db::TDataSet*) {
  return {};
}
std::string TCodeListServices::FindZvlStVcetnePrekryvu(int32_t, const std::string&, const std::string&,
                                                       db::TDataSet*) {
  return {};
}
std::string TCodeListServices::FindTextyZKategPor(int32_t, const std::string&, const std::string&, db::TDataSet*) {
  return {};
}
int32_t TCodeListServices::GetSpeciesGroup(const std::string&) { return 14; }
// Without a service the bark conversions hand the value back unchanged instead of zeroing it.
int32_t TCodeListServices::ToUnderBark(int32_t value, const std::string&) { return value; }
double TCodeListServices::ToUnderBarkReal(const std::string&, double value) { return value; }
int32_t TCodeListServices::FromUnderBark(int32_t value, const std::string&) { return value; }
int32_t TCodeListServices::BonRFromBonA(const std::string&, int32_t, int32_t) { return 0; }
double TCodeListServices::BonRVyhlFromBonA(int32_t, double) { return 0; }
double TCodeListServices::BonAFromBonRVyhl(int32_t, double) { return 0; }
std::optional<int32_t> TCodeListServices::FindBonAForVekVyska(const std::string&, int32_t, int32_t, double&) {
  return 0;
}
int32_t TCodeListServices::CalcCilHSzHS(int32_t) { return 0; }
int32_t TCodeListServices::CalcProcentoTODleObmObn(int32_t, int32_t, int32_t) { return 0; }
// All four outputs are zeroed, so a caller does not go on with values left from an earlier tree.
TTreeVolumesKnown TCodeListServices::CalcTreeVolumes(const std::string&, double& volUnderBark, double& volOverBark,
                                                     double, double, double& stockUnderBark, double& stockOverBark) {
  volUnderBark = volOverBark = stockUnderBark = stockOverBark = 0;
  return {};
}
std::optional<double> TCodeListServices::CalcTableBasalArea(const std::string&, double, double) { return 0.0; }
void TCodeListServices::RustTabIncrements(db::TDataSet*, const std::string&, int32_t, int32_t& cpp, int32_t& pmp,
                                          int32_t& beznyPrir, bool, int32_t, int32_t) {
  cpp = pmp = beznyPrir = 0;
}
void TCodeListServices::FindMZDDleHS(const std::string&, const std::string&, std::string& druhy, int32_t& procento) {
  druhy.clear();
  procento = -1;
}
bool TCodeListServices::IsMelioracniDrevina(const std::string&, const std::string&, const std::string&) {
  return false;
}

// Null comes back in three cases: no owner entity, no such member from the service, or a member of
// another class.
TEnterpriseLookups* EnterpriseLookups(TOwnerEntity* ciselNerion) {
  return dynamic_cast<TEnterpriseLookups*>(CiselNerionMember(ciselNerion, TCiselNerionMember::EnterpriseDatabase));
}

TParkDirectiveRows* ParkDirectiveRows(TOwnerEntity* ciselNerion) {
  return dynamic_cast<TParkDirectiveRows*>(CiselNerionMember(ciselNerion, TCiselNerionMember::VornaRSH));
}

// Only the pointer is kept, so the installed object must outlive its use here. Null brings the
// default service back.
void SetCodeListServices(TCodeListServices* services) { g_services = services; }
TCodeListServices& CodeListServices() { return g_services ? *g_services : g_noSource; }

namespace {
// A table asked for by a code list's name for it, with the service asked.
struct TTableAsked {
  // The service is part of the key, so a table got from one service is not returned after another
  // is installed within the same pass.
  const TCodeListServices* services;
  const tciselnik* ciselnik;
  std::string name;
  bool operator==(const TTableAsked&) const = default;
};
struct TTableAskedHash {
  size_t operator()(const TTableAsked& k) const {
    return std::hash<std::string>()(k.name) ^ (std::hash<const void*>()(k.ciselnik) * 31) ^
           std::hash<const void*>()(k.services);
  }
};
}  // namespace

db::TDataSet* CodeListTable(tciselnik* ciselnik, const std::string& name) {
  if (!ciselnik) return nullptr;
  // While a TCodeListsUnchanged lives the tables neither come nor go: each
  // name is asked for once in the pass.
  static TKeptForPass<std::unordered_map<TTableAsked, db::TDataSet*, TTableAskedHash>> kept;
  TCodeListServices& services = CodeListServices();
  // Null here means nothing may be kept, so the service is asked directly each time.
  auto* known = kept.Get();
  if (!known) return services.Table(*ciselnik, name);
  TTableAsked asked{&services, ciselnik, name};
  // A null table is kept as well: a name the service does not know is not asked for again in the
  // same pass.
  if (auto it = known->find(asked); it != known->end()) return it->second;
  db::TDataSet* table = services.Table(*ciselnik, name);
  known->emplace(std::move(asked), table);
  return table;
}

TElement* CiselNerionMember(TOwnerEntity* ciselNerion, TCiselNerionMember member) {
  return ciselNerion ? CodeListServices().CiselNerionMember(*ciselNerion, member) : nullptr;
}

bool IsJehlicnaty(const std::string& abbreviation) { return CodeListServices().IsJehlicnaty(abbreviation); }

// Failures are reported inside the result text, not by a return value. For key "SM", a null table
// gives "*zz1*SM", a key not found "*zz2*SM", and an exception while reading the result field
// "i2*zz3*SM", where the prefix tells the step reached. The key and result must be separate
// strings, because result is overwritten before the search uses the key.
void LookupTableValue(db::TDataSet* dataSet, const std::string& keyField, const std::string& key,
                      std::string& result, bool caseSensitive, const std::string& resultField) {
  if (!dataSet) {
    result = "*zz1*" + key;
    return;
  }
  // This provisional text is what the caller's string holds if Open raises, since Open stands
  // outside the try.
  result = "**" + key;
  dataSet->Open();  // an error here reaches the caller
  std::string marker = "i1";
  try {
    if (FindFromTop(*dataSet, keyField, key, caseSensitive)) {
      marker = "i2";
      result = dataSet->FieldByName(resultField).AsString();
      marker = "i3";
    } else {
      marker = "i4";
      result = "*zz2*" + key;
      marker = "i5";
    }
  } catch (const std::exception&) {
    result = marker + "*zz3*" + key;
  }
}

namespace plan {

std::string LookupTableName(db::TDataSet* table, const char* keyField, const std::string& key,
                            const char* resultField) {
  using TKey = std::tuple<db::TDataSet*, std::string, std::string, std::string>;
  static TKeptForPass<std::map<TKey, std::string>> kept;
  auto* known = kept.Get();
  std::string name;
  if (!known) {
    LookupTableValue(table, keyField, key, name, false, resultField);
    return name;
  }
  // The key is kept as written, so "sm" and "SM" take two entries although the search ignores
  // case.
  TKey k{table, keyField, key, resultField};
  if (auto it = known->find(k); it != known->end()) return it->second;
  LookupTableValue(table, keyField, key, name, false, resultField);
  // Failure texts are kept like found names. If Open raises, this line is not reached and the next
  // call tries again.
  known->emplace(std::move(k), name);
  return name;
}

}  // namespace plan

bool TableHasValue(db::TDataSet* table, const std::string& keyField, const std::string& value, bool defaultValue,
                   bool caseSensitive) {
  // Tested before the table, so an empty value gives defaultValue even when the table is null.
  if (value.empty()) return defaultValue;
  if (!table) return false;  // a table that cannot be opened holds no value
  table->Open();
  // Unlike in LookupTableValue, errors from opening or searching reach the caller.
  return FindFromTop(*table, keyField, value, caseSensitive);
}

// The first two characters count tens and a third one adds its place in the alphabet: "31a"
// becomes "31A" and gives 31 * 10 + (65 - 64) = 311, while "31" gives 310. Codes longer than three
// bytes get no letter part.
int32_t KategorieCodeToInt(const std::string& code) {
  const std::string upper = rtl::AnsiUpperCase(code);
  int32_t result = DigitsToInt(upper.substr(0, 2)) * 10;
  if (upper.size() == 3) result += static_cast<unsigned char>(upper[2]) - 64;
  return result;
}

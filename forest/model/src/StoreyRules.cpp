// Rules of the storey that decide what a plan must hold: the compulsory MZD
// share and what the MZD rule table prescribes, the management set from the
// categories and special statuses of the stand, and the questions about the
// storey designations of a stand that the checks ask.
#include <algorithm>
#include <exception>

#include "PlanElements.h"
#include "db/DataSet.h"
#include "forest/CodeListServices.h"
#include "forest/ManagementSetTables.h"
#include "forest/ModelSwitches.h"
#include "forest/MzdRuleTable.h"
#include "forest/PlanHierarchy.h"
#include "forest/StandStoreyCounts.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

using plan::Elements;

namespace {

constexpr int kMzdPasses = 3;
constexpr int32_t kMzdSpanLower = -10000, kMzdSpanUpper = 10000;
const char* const kZapisChybu = "ZAPIS CHYBU";

std::string StoreyForestType(TEtaz* storey) {
  TPorostniSkupina* group = storey->OwnerPorostniSkupina();
  return group ? group->LT : std::string();
}

TPorost* StoreyStand(TEtaz* storey) {
  TPorostniSkupina* group = storey->OwnerPorostniSkupina();
  return group ? group->OwnerPorost() : nullptr;
}

// A management set that could not be determined: the error is stored in the
// storey when it asks for that, otherwise shown.
void ReportHSFailure(TEtaz* storey, const std::string& error) {
  if (storey->ChybaHSDlePhs == kZapisChybu) storey->ChybaHSDlePhs = error;
  else rtl::ShowMessage(storey->GetCeleOznaceni() + " : " + error);
}

}  // namespace

// ---------------------------------------------------------------- MZD

bool TEtaz::GetMusiBytMZD() {
  TLHC* unit = OwnerLHC();
  const int rule = unit ? unit->ZpusobVyplneniPovinnehoMZD : 2;
  const bool renewal = POC_OBNOVY > 0 && POC_OBNOVY <= VEK;
  const bool bare = GetJeHolina() || rtl::Trim(GetZAL_DRUH()) == "6";
  if (rule == 0 || rule == 1)
    return VEK > 80 || TO_P > 0.004 || renewal || (rule == 1 && GetPROC_HS() > 0) || bare;
  if (rule != 2) return false;
  bool result = VEK > 80 || TO_P > 0.004 || (renewal && CheckHSInCiselnik());
  if (bare) result = ETAZ_PS >= 0.081 || !GetMZDs().empty();
  return result;
}

int32_t TEtaz::GetMZDDleHS() {
  const std::string lt = StoreyForestType(this);
  TMzdRuleRows rules(CodeListTable(GetCiselnik(), "TB_Mel_Drev"));
  if (rules.Empty(kMzdSpanLower, kMzdSpanUpper)) {
    std::string species;
    int32_t percentage = -1;
    CodeListServices().FindMZDDleHS(lt, GetDrevinaSMaxZast(), species, percentage);
    return percentage;
  }
  for (int pass = 1; pass <= kMzdPasses; ++pass) {
    int32_t answer = 0;
    const bool found = rules.Pass(pass, HS, lt, [&](db::TDataSet& row) {
      answer = row.FieldByName("MZD").AsInteger();
      return true;
    });
    if (found) return answer;
  }
  return 0;
}

std::string TEtaz::GetVsechnyMZDr() {
  const std::string lt = StoreyForestType(this);
  TMzdRuleRows rules(CodeListTable(GetCiselnik(), "TB_Mel_Drev"));
  std::string joined;
  for (int pass = 1; pass <= kMzdPasses; ++pass)
    rules.Pass(pass, HS, lt, [&](db::TDataSet& row) {
      for (const std::string& code : TMzdRuleRows::Species(row)) joined += (joined.empty() ? "" : ",") + code;
      return true;
    });
  return joined;
}

int32_t TEtaz::GetMZDzeZales() {
  TZalesneniMN* rows = GetZalesneniMN();
  if (rows->GetPocetPrvku() == 0) return 100;
  int32_t share = 0;
  for (TZalesneni* row : Elements<TZalesneni>(rows))
    if (row->GetZAL_DRjeMelioracni()) share += row->ZAL_DR_P;
  return share;
}

// ---------------------------------------------------------------- management set from the categories

int32_t TEtaz::GetHSdleRavlinNas() {
  if (ModelSwitches().triditKategoriePredHSdleRAVLIN)
    if (TPorost* stand = StoreyStand(this))
      if (TKategorie1MN* categories = FirstChildSet<TKategorie1MN>(stand)) categories->SortByProperty("KATEGORIE", true);
  if (ModelSwitches().PocitatHSdleRavlinPostaru) return GetHSdleRavlinNasStary();
  std::string error;
  const int32_t hs = UrciHSDleRavlinNas(this, error);
  if (hs <= 0) ReportHSFailure(this, error);
  return hs;
}

int32_t TEtaz::GetHSdleRavlinNasStary() {
  std::string error;
  int32_t hs = 0;
  try {
    hs = UrciHSPostaru(error);
  } catch (const Exception& e) {
    hs = 0;
    error = e.Message();
  } catch (const std::exception& e) {
    hs = 0;
    error = e.what();
  }
  if (hs <= 0) ReportHSFailure(this, error);
  return hs;
}

namespace {

// Gives `visit` the storey's category texts one after another, in the order
// the management set is looked for under them, until it answers true; each
// text is made only when its turn comes.
template <class F>
void ForEachKategoriePostaru(TEtaz* storey, F&& visit) {
  TPorost* stand = StoreyStand(storey);
  TKategorie1MN* categoryRows = stand ? FirstChildSet<TKategorie1MN>(stand) : nullptr;
  TZvlStMN* statusRows = stand ? FirstChildSet<TZvlStMN>(stand) : nullptr;
  const std::string k = categoryRows ? categoryRows->GetKategorieVcetnePrekryvu() : std::string();
  const std::string z = statusRows ? statusRows->GetZvlStVcetnePrekryvu() : std::string();
  std::vector<std::string> categories, statuses;
  for (TKategorie1* row : Elements<TKategorie1>(categoryRows)) categories.push_back(row->KATEGORIE);
  for (TZvlSt* row : Elements<TZvlSt>(statusRows)) statuses.push_back(row->ZVL_STATUT);

  if (visit(RemoveSpaces(z).empty() ? k : k + ":" + z)) return;
  for (const std::string& s : statuses)
    if (visit(k + ":" + s)) return;
  if (visit(k)) return;
  if (!categories.empty()) {
    for (const std::string& s : statuses)
      if (visit(categories[0] + ":" + s)) return;
    if (visit(categories[0])) return;
  }
  for (const std::string& c : categories)
    for (const std::string& s : statuses)
      if (visit(c + ":" + s)) return;
  for (const std::string& c : categories)
    if (visit(c)) return;
}

}  // namespace

std::vector<std::string> TEtaz::KategoriePostaru() {
  std::vector<std::string> texts;
  ForEachKategoriePostaru(this, [&](std::string text) {
    texts.push_back(std::move(text));
    return false;
  });
  return texts;
}

int32_t TEtaz::UrciHSPostaru(std::string& errorText) {
  TOwnerEntity* ciselNerion = GetciselNerionOwnEnt();
  if (!ciselNerion) return 0;
  // The category texts repeat; a text met before gives its answer again
  // (the search reads only), unless a missing table would show its message
  // again.
  const bool answersKept = RavlinTablesComplete(ciselNerion);
  std::vector<std::pair<std::string, int32_t>> answers;
  int32_t hs = 0;
  bool first = true;
  ForEachKategoriePostaru(this, [&](std::string category) {
    auto known = std::find_if(answers.begin(), answers.end(), [&](const auto& a) { return a.first == category; });
    if (answersKept && known != answers.end()) {
      hs = known->second;
    } else {
      std::string error;
      hs = HSDleKategorii(this, category, error);
      if (first) errorText = error;
      if (answersKept) answers.emplace_back(std::move(category), hs);
    }
    first = false;
    return hs >= 1;
  });
  return hs;
}

// ---------------------------------------------------------------- storey designations

int32_t CisloEtaze(const std::string& code) {
  // The usual designation: digits and blanks only, read where they stand.
  int32_t digits = 0;
  bool plain = true;
  for (size_t i = 0; i < code.size() && i < 2; ++i) {
    const char c = code[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') {
      plain = false;
      break;
    }
    digits = digits * 10 + (c - '0');
  }
  if (plain) return digits;
  const std::string pair = RemoveSpaces(code.substr(0, 2));
  if (pair.empty()) return 0;
  int32_t number = 0;
  return rtl::TryStrToInt(pair, number) ? number : -2;
}

namespace {

// Gives `visit` the stand's storeys in the order Etaze lists them, read
// from the sets' own lists, without a list of them.
template <class F>
void ForEachStoreyOf(TPorost* stand, F&& visit) {
  TPorostniSkupinaMN* groups = FirstChildSet<TPorostniSkupinaMN>(stand);
  if (!groups) return;
  groups->ForEachPrvek([&](TElement* group) {
    if (TEtazMN* set = FirstChildSet<TEtazMN>(static_cast<TPorostniSkupina*>(group)))
      set->ForEachPrvek([&](TElement* storey) { visit(static_cast<TEtaz*>(storey)); });
  });
}

}  // namespace

std::vector<TEtaz*> TPorost::Etaze() {
  std::vector<TEtaz*> storeys;
  ForEachStoreyOf(this, [&](TEtaz* storey) { storeys.push_back(storey); });
  return storeys;
}

// Each question reads the stand once; a check that asks about every storey
// of a stand counts the stand once itself (TStandStoreyCounts).
int32_t TPorost::PocetEtaziBezIndexu(const std::string& code) {
  const TStandStoreyCounts counts(*this);
  for (TEtaz* storey : counts.ShortCoded(code)) TellRefused(ShortStoreyCodeText(*storey));
  return counts.WithoutIndex(code);
}

int32_t TPorost::PocetEtaziSIndexem(const std::string& code) { return TStandStoreyCounts(*this).WithIndex(code); }

int32_t TPorost::PocetEtaziStejnychBezMezer(const std::string& code) {
  return TStandStoreyCounts(*this).SameWithoutBlanks(code);
}

bool TPorost::ExistujeMladsiEtazSVyssimIndexem(const std::string& code, int32_t age, std::string& designation) {
  TEtaz* younger = TStandStoreyCounts(*this).YoungerWithHigherIndex(code, age);
  if (younger) designation = younger->GetCeleOznaceni();
  return younger != nullptr;
}

bool TPorost::EtazNeniJedinecna(const std::string& code) { return TStandStoreyCounts(*this).NotUnique(code); }

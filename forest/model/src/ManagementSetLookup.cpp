// The management set of a storey from the unit's management-set tables: the
// lookups in the three tables, the matching of species-and-category rows
// against the stand, the species vote, and the small searches by code that
// the determination and the forest unit's actions use.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PlanElements.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/ManagementSetTables.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "scripting/CondCreator.h"

using plan::Elements;

// What a unit keeps for the rules while it lives: its named-property view,
// made once, and the special conditions compiled once per text.
struct TManagementSetRuleCache {
  std::unique_ptr<TElement> view;
  std::map<std::string, std::unique_ptr<TCondition>> conditions;
};

namespace {

// The text a forest type missing from the forest-type table gives.
std::string MissingForestTypeText(const std::string& lt) { return "Lesni typ \"" + lt + "\" neni v Ravlin."; }

TUnitViewFactory g_unitViewFactory;

void FreeManagementSetRuleCache(TManagementSetRuleCache* cache) { delete cache; }

constexpr int32_t kLastLesTypColumn = 35;
constexpr int32_t kLargestHS = 9999;

// Calls `visit` on each part of `text` between separators.
template <class F>
void ForEachPart(std::string_view text, char separator, F visit) {
  while (true) {
    const size_t at = text.find(separator);
    visit(text.substr(0, at));
    if (at == std::string_view::npos) return;
    text.remove_prefix(at + 1);
  }
}

// The part equals the item once its blanks are removed.
bool EqualsWithoutBlanks(std::string_view part, std::string_view item) {
  size_t i = 0;
  for (char c : part) {
    if (c == ' ') continue;
    if (i >= item.size() || item[i] != c) return false;
    ++i;
  }
  return i == item.size();
}

std::string RuleCodeKey(std::string_view text) { return rtl::AnsiUpperCase(rtl::Trim(text)); }

// The stand side of the matching, read once for a determination: the
// storey's code-list container and unit, the categories and special
// statuses of its stand (upper-cased, trimmed) and its stand group.
struct TStandFacts {
  TEtaz* storey = nullptr;
  TPorostniSkupina* group = nullptr;
  TOwnerEntity* ciselNerion = nullptr;
  TLHC* unit = nullptr;
  std::vector<std::string> categories, statuses;

  explicit TStandFacts(TEtaz* s)
      : storey(s),
        group(s ? s->OwnerPorostniSkupina() : nullptr),
        ciselNerion(s ? s->GetciselNerionOwnEnt() : nullptr),
        unit(s ? s->OwnerLHC() : nullptr) {
    TPorost* stand = group ? group->OwnerPorost() : nullptr;
    if (!stand) return;
    for (TKategorie1* row : Elements<TKategorie1>(FirstChildSet<TKategorie1MN>(stand)))
      categories.push_back(RuleCodeKey(row->KATEGORIE));
    for (TZvlSt* row : Elements<TZvlSt>(FirstChildSet<TZvlStMN>(stand))) statuses.push_back(RuleCodeKey(row->ZVL_STATUT));
  }
  static bool In(const std::vector<std::string>& list, std::string_view code) {
    const std::string wanted = RuleCodeKey(code);
    for (const std::string& item : list)
      if (item == wanted) return true;
    return false;
  }
  bool HasCategory(std::string_view code) const { return In(categories, code); }
  bool HasStatus(std::string_view code) const { return In(statuses, code); }

  // Every "/"-separated item of a list column is in the group's list of that
  // kind; "V" asks for a list that is not empty.
  bool CodeListFits(const std::string& column, const char* listName) const {
    auto* list = group ? dynamic_cast<TNasobny_LongIntMN*>(group->FindByName(listName)) : nullptr;
    bool fits = true;
    ForEachPart(RemoveSpaces(column), '/', [&](std::string_view item) {
      if (item.empty() || !fits) return;
      if (rtl::AnsiUpperCase(item) == "V") fits = list && list->GetPocetPrvku() > 0;
      else fits = list && list->HasCISLO(std::string(item));
    });
    return fits;
  }
  // A single-code column: empty asks nothing, "V" a code that is not 0,
  // anything else that very code.
  static bool CodeFits(const std::string& column, int32_t code) {
    const std::string value = RemoveSpaces(column);
    if (value.empty()) return true;
    if (rtl::AnsiUpperCase(value) == "V") return code != 0;
    return value == std::to_string(code);
  }
};

// The special condition of a row holds on the named-property view of the
// unit that holds the element. The view is made once per unit and each
// condition text compiled once; without a unit or a view it never holds.
bool SpecialConditionHolds(TLHC* unit, const std::string& condition) {
  if (RemoveSpaces(condition).empty()) return true;
  if (!unit) return false;
  TManagementSetRuleCache& cache = unit->ManagementSetRuleCache();
  if (!cache.view) cache.view = CreateUnitView(*unit);
  if (!cache.view) return false;
  auto it = cache.conditions.find(condition);
  if (it == cache.conditions.end())
    it = cache.conditions
             .emplace(condition, std::unique_ptr<TCondition>(CreateCondition(condition, TExpressionNames::ViewOnly)))
             .first;
  return TestCondition(cache.view.get(), it->second.get());
}

// A row fits with categories and statuses given together in Ktg_ZvlSt.
bool FitsTogether(const TDrKtgPhsFields& row, const TStandFacts& stand, const std::string& species, bool podpurna) {
  if (!row.HasDrevina(species, podpurna)) return false;
  bool anyCategory = false, allStatuses = true;
  ForEachPart(RemoveSpaces(row.Ktg_ZvlSt), ',', [&](std::string_view item) {
    const size_t colon = item.find(':');
    ForEachPart(item.substr(0, colon), '/', [&](std::string_view category) {
      if (!category.empty() && stand.HasCategory(category)) anyCategory = true;
    });
    if (colon == std::string_view::npos) return;
    ForEachPart(item.substr(colon + 1), '/', [&](std::string_view status) {
      if (!status.empty() && !stand.HasStatus(status)) allStatuses = false;
    });
  });
  return anyCategory && allStatuses && SpecialConditionHolds(stand.unit, row.SpecPodminka);
}

// A row fits with categories, statuses and nature protection given separately.
bool FitsSeparately(const TDrKtgPhsFields& row, const TStandFacts& stand, const std::string& species, bool podpurna) {
  if (!row.HasDrevina(species, podpurna)) return false;
  bool fits = true;
  ForEachPart(RemoveSpaces(row.KtgPhs), '/', [&](std::string_view c) { fits = fits && (c.empty() || stand.HasCategory(c)); });
  ForEachPart(RemoveSpaces(row.ZvlStPHS), '/', [&](std::string_view s) { fits = fits && (s.empty() || stand.HasStatus(s)); });
  if (!fits || !stand.CodeListFits(row.EVLphs, "EVL_KODmn") || !stand.CodeListFits(row.NPPphs, "NPP_KODmn") ||
      !stand.CodeListFits(row.NPRphs, "NPR_KODmn"))
    return false;
  TPorostniSkupina* g = stand.group;
  auto code = [g](int32_t TLesniPlosnyPrvek::*field) { return g ? g->*field : 0; };
  if (!TStandFacts::CodeFits(row.POphs, code(&TLesniPlosnyPrvek::PO_KOD)) ||
      !TStandFacts::CodeFits(row.CHKOphs, code(&TLesniPlosnyPrvek::CHKO_KOD)) ||
      !TStandFacts::CodeFits(row.NPphs, code(&TLesniPlosnyPrvek::NP_KOD)) ||
      !TStandFacts::CodeFits(row.PPphs, code(&TLesniPlosnyPrvek::PP_KOD)) ||
      !TStandFacts::CodeFits(row.PRphs, code(&TLesniPlosnyPrvek::PR_KOD)) ||
      !TStandFacts::CodeFits(row.SCHUphs, code(&TLesniPlosnyPrvek::SCHU_KOD)))
    return false;
  return SpecialConditionHolds(stand.unit, row.SpecPodminka);
}

// The management-set number in row `number` and column `column` of the
// management-set table; 0 with an error text when the row is missing,
// 9999 with one when the number is out of range.
int32_t NumberFromManagementSetTable(THospSoubPhsTable& sets, int32_t number, int32_t column, std::string& errorText) {
  const int32_t index = sets.IndexOfCisRad1(number);
  if (index < 0) {
    errorText = "V Ravlin neexistuje řádek číslo " + std::to_string(number);
    return 0;
  }
  const int32_t hs = DigitsToInt(sets.LastNonEmptyText(index, std::min(column, kLastLesTypColumn)));
  if (hs < 0 || hs > kLargestHS) {
    errorText = "  Hosp.soub=" + std::to_string(hs) + ". Příliš vysoké číslo.";
    return kLargestHS;
  }
  return hs;
}

// The number of one species by matching the stand against the rows from the
// last to the first.
template <class Fits>
int32_t HSForSpecies(const TStandFacts& stand, std::string& errorText, const std::string& species, bool podpurna,
                     Fits fits) {
  errorText.clear();
  TOwnerEntity* ciselNerion = stand.ciselNerion;
  const std::string bare = RemoveSpaces(species);
  int32_t number = -1;
  if (TDrKtgPhsTable* rows = DrKtgPhsTable(ciselNerion)) {
    for (int32_t i = rows->RowCount() - 1; i >= 0 && number == -1; --i) {
      const TDrKtgPhsFields& row = rows->Row(i);
      if (fits(row, stand, bare, podpurna)) number = row.CisRadku;
    }
  }
  if (number == -1) {
    errorText = "V RAVLIN jsem nenašel odpovídající řádek pro kategorii, zvl.st. a ochranu přírody.";
    return 0;
  }
  TLesTypPhsTable* types = LesTypPhsTable(ciselNerion);
  if (!types) {
    errorText = "Chybí údaje v RAVLIN(LesTypPhsMN).";
    return 0;
  }
  const std::string lt = stand.group ? stand.group->LT : std::string();
  const int32_t column = types->FindLesTypColumn(lt);
  if (column < 0) {
    errorText = MissingForestTypeText(lt);
    return 0;
  }
  THospSoubPhsTable* sets = HospSoubPhsTable(ciselNerion);
  if (!sets) {
    errorText = "Chybí údaje v RAVLIN(HospSoubPhsMN).";
    return 0;
  }
  return NumberFromManagementSetTable(*sets, number, column, errorText);
}

// The weights of one management-set number in the species vote.
struct TVoteEntry {
  int32_t number;
  int64_t main = 0, supporting = 0;
};

// Entries in the order their numbers were first met; grows as needed.
class TSpeciesVote {
 public:
  TVoteEntry& Entry(int32_t number) {
    for (TVoteEntry& entry : entries_)
      if (entry.number == number) return entry;
    entries_.push_back({number});
    return entries_.back();
  }
  // The largest main weight (the first on equal weights); below 50 the
  // largest sum, the larger main weight on an equal sum.
  const TVoteEntry* Winner() const {
    const TVoteEntry* best = nullptr;
    for (const TVoteEntry& entry : entries_)
      if (!best || entry.main > best->main) best = &entry;
    if (!best || best->main >= 50) return best;
    best = nullptr;
    for (const TVoteEntry& entry : entries_) {
      const int64_t sum = entry.main + entry.supporting;
      if (!best) best = &entry;
      else if (const int64_t bestSum = best->main + best->supporting;
               sum > bestSum || (sum == bestSum && entry.main > best->main))
        best = &entry;
    }
    return best;
  }

 private:
  std::vector<TVoteEntry> entries_;
};

// The species vote over the storey's species rows, else its planting rows.
// `answer(species, podpurna, errorText)` gives a species' management set.
// The voters of the storey, `visit(code, weight)` for each: its species
// rows, else its planting rows.
template <class F>
void ForEachVoter(TEtaz* storey, F&& visit) {
  bool any = false;
  if (TDrevinaMN* rows = FirstChildSet<TDrevinaMN>(storey))
    rows->ForEachPrvek([&](TElement* e) {
      auto* row = static_cast<TDrevina*>(e);
      any = true;
      visit(row->DR_ZKR, row->ZAST);
    });
  if (!any)
    if (TZalesneniMN* rows = FirstChildSet<TZalesneniMN>(storey))
      rows->ForEachPrvek([&](TElement* e) {
        auto* row = static_cast<TZalesneni*>(e);
        visit(row->ZAL_DR, row->ZAL_DR_P);
      });
}

template <class F>
int32_t VoteOfSpecies(TEtaz* storey, std::string& errorText, F&& answer) {
  // The voters (code and weight) as the rows stand before any answer is
  // asked for.
  std::vector<std::pair<std::string, int64_t>> voters;
  voters.reserve(4);
  ForEachVoter(storey, [&voters](const std::string& code, int64_t weight) { voters.emplace_back(code, weight); });
  if (voters.empty()) return 0;
  TSpeciesVote vote;
  std::string collected, error;
  for (const auto& [species, weight] : voters) {
    error.clear();
    int32_t number = answer(species, false, error);
    if (!error.empty()) {
      if (collected.empty()) collected.reserve((error.size() + 1) * voters.size());
      collected += error;
      collected += ' ';
      number = -1;
    }
    vote.Entry(number).main += weight;
    error.clear();
    const int32_t supporting = answer(species, true, error);
    if (error.empty()) vote.Entry(supporting).supporting += weight;
  }
  const TVoteEntry* winner = vote.Winner();
  if (winner->number == -1) {
    errorText = collected;
    return 0;
  }
  return winner->number;
}

}  // namespace

// ---------------------------------------------------------------- the tables

bool IsInCommaList(const std::string& list, const std::string& item) {
  bool found = false;
  ForEachPart(list, ',', [&](std::string_view part) { found = found || EqualsWithoutBlanks(part, item); });
  return found;
}

TLesTypPhsTable* LesTypPhsTable(TOwnerEntity* ciselNerion) {
  return dynamic_cast<TLesTypPhsTable*>(CiselNerionMember(ciselNerion, TCiselNerionMember::LesTypPhs));
}
TDrKtgPhsTable* DrKtgPhsTable(TOwnerEntity* ciselNerion) {
  return dynamic_cast<TDrKtgPhsTable*>(CiselNerionMember(ciselNerion, TCiselNerionMember::DrKtgPhs));
}
THospSoubPhsTable* HospSoubPhsTable(TOwnerEntity* ciselNerion) {
  return dynamic_cast<THospSoubPhsTable*>(CiselNerionMember(ciselNerion, TCiselNerionMember::HospSoubPhs));
}

void SetUnitViewFactory(TUnitViewFactory factory) { g_unitViewFactory = std::move(factory); }
std::unique_ptr<TElement> CreateUnitView(TLHC& unit) {
  return g_unitViewFactory ? g_unitViewFactory(unit) : std::unique_ptr<TElement>();
}

TManagementSetRuleCache& TLHC::ManagementSetRuleCache() {
  if (!ruleCache_) ruleCache_ = {new TManagementSetRuleCache, &FreeManagementSetRuleCache};
  return *ruleCache_;
}

int32_t FindDrKtgPhsRow(TDrKtgPhsTable* set, TLesniPrvek* element, const std::string& category, bool podpurna,
                        const std::string& species) {
  int32_t found = -1;
  if (!set) return found;
  TLHC* unit = nullptr;
  bool unitKnown = false;
  for (int32_t i = 0, n = set->RowCount(); i < n; ++i) {
    const TDrKtgPhsFields& row = set->Row(i);
    if (!row.HasKtgZvlSt(category) || !row.HasDrevina(species, podpurna)) continue;
    if (RemoveSpaces(row.SpecPodminka).empty()) {
      found = row.CisRadku;
      continue;
    }
    if (!unitKnown) {
      unit = element ? element->OwnerLHC() : nullptr;
      unitKnown = true;
    }
    if (SpecialConditionHolds(unit, row.SpecPodminka)) found = row.CisRadku;
  }
  return found;
}

namespace {

// The three management-set tables of a code-list container, found once for
// a determination that asks them for several species.
struct TRavlinTables {
  TLesTypPhsTable* types;
  TDrKtgPhsTable* rows;
  THospSoubPhsTable* sets;
  explicit TRavlinTables(TOwnerEntity* ciselNerion)
      : types(LesTypPhsTable(ciselNerion)), rows(DrKtgPhsTable(ciselNerion)), sets(HospSoubPhsTable(ciselNerion)) {}
};

// The tables of a container, found once per pass while a TCodeListsUnchanged
// lives (the container's tables neither come nor go then), else each time.
TRavlinTables RavlinTablesOf(TOwnerEntity* ciselNerion) {
  static TKeptForPass<std::unordered_map<TOwnerEntity*, TRavlinTables>> kept;
  auto* known = kept.Get();
  if (!known) return TRavlinTables(ciselNerion);
  auto it = known->find(ciselNerion);
  if (it == known->end()) it = known->emplace(ciselNerion, TRavlinTables(ciselNerion)).first;
  return it->second;
}

// `column`: the forest type's column when the caller found it already.
// `textWanted` false: the caller asks only whether there is an error, and a
// search that finds nothing leaves a short mark for its text.
int32_t HospSoubZTabulek(const TRavlinTables& tables, TLesniPrvek* element, const std::string& lt,
                         std::string& errorText, bool podpurna, const std::string& species,
                         const std::string& category, std::optional<int32_t> column = std::nullopt,
                         bool textWanted = true) {
  errorText.clear();
  if (!tables.types) {
    rtl::ShowMessage("Chybí údaje v RAVLIN(LesTypPhsMN).");
    return 0;
  }
  if (!column) column = tables.types->FindLesTypColumn(lt);
  if (*column < 0) {
    errorText = textWanted ? MissingForestTypeText(lt) : "-";
    return 0;
  }
  if (!tables.rows) {
    rtl::ShowMessage("Chybí údaje v RAVLIN(DrKtgPhsMN).");
    return 0;
  }
  const std::string bare = RemoveSpaces(species);
  const int32_t number = FindDrKtgPhsRow(tables.rows, element, category, podpurna, bare);
  if (number == -1) {
    // Written into the caller's text (empty here), whose room serves the
    // caller's next species too.
    if (textWanted)
      errorText.append("Pro drevinu \"")
          .append(bare)
          .append("\" a kategorii \"")
          .append(category)
          .append("\" jsem v Ravlin nenašel odpovídající řádek.");
    else
      errorText = "-";
    return 0;
  }
  if (!tables.sets) {
    rtl::ShowMessage("Chybí údaje v RAVLIN(HospSoubPhsMN).");
    return 0;
  }
  return NumberFromManagementSetTable(*tables.sets, number, *column, errorText);
}

}  // namespace

int32_t HospSoubZRavlinTabulek(TOwnerEntity* ciselNerion, TLesniPrvek* element, const std::string& lt,
                               std::string& errorText, bool podpurna, const std::string& species,
                               const std::string& category) {
  return HospSoubZTabulek(TRavlinTables(ciselNerion), element, lt, errorText, podpurna, species, category);
}

bool RavlinTablesComplete(TOwnerEntity* ciselNerion) {
  const TRavlinTables tables = RavlinTablesOf(ciselNerion);
  return tables.types && tables.rows && tables.sets;
}

// ---------------------------------------------------------------- determinations of a storey

int32_t TLesniPrvek::HSForSpeciesTogether(TEtaz* storey, std::string& errorText, const std::string& species,
                                          bool podpurna) {
  return HSForSpecies(TStandFacts(storey), errorText, species, podpurna, FitsTogether);
}

int32_t TLesniPrvek::HSForSpeciesSeparate(TEtaz* storey, std::string& errorText, const std::string& species,
                                          bool podpurna) {
  return HSForSpecies(TStandFacts(storey), errorText, species, podpurna, FitsSeparately);
}

int32_t TLesniPrvek::HSProDrevinu(TEtaz* storey, std::string& errorText, const std::string& species, bool podpurna) {
  TDrKtgPhsTable* rows = DrKtgPhsTable(storey ? storey->GetciselNerionOwnEnt() : nullptr);
  if (!rows || rows->GetKTGaZvlStDohromady()) return HSForSpeciesTogether(storey, errorText, species, podpurna);
  return HSForSpeciesSeparate(storey, errorText, species, podpurna);
}

int32_t TLesniPrvek::UrciHSDleRavlinNas(TEtaz* storey, std::string& errorText) {
  if (!storey) return 0;
  const TStandFacts stand(storey);
  if (!stand.ciselNerion) return 0;
  TDrKtgPhsTable* rows = DrKtgPhsTable(stand.ciselNerion);
  const bool together = !rows || rows->GetKTGaZvlStDohromady();
  return VoteOfSpecies(storey, errorText, [&](const std::string& species, bool podpurna, std::string& error) {
    return together ? HSForSpecies(stand, error, species, podpurna, FitsTogether)
                    : HSForSpecies(stand, error, species, podpurna, FitsSeparately);
  });
}

int32_t TLesniPrvek::HSDleKategorii(TEtaz* storey, const std::string& category, std::string& errorText) {
  if (!storey) return 0;
  const TRavlinTables tables = RavlinTablesOf(storey->GetciselNerionOwnEnt());
  TPorostniSkupina* group = storey->OwnerPorostniSkupina();
  const std::string lt = group ? group->LT : std::string();
  // The forest type's column, the same for every species.
  std::optional<int32_t> column;
  if (tables.types) column = tables.types->FindLesTypColumn(lt);
  if (column && *column < 0) {
    // A forest type the table lacks fails every species' answer with the
    // same text, the supporting ones too: no number gets a vote, and the
    // vote ends with that text once for each voter.
    size_t voters = 0;
    ForEachVoter(storey, [&voters](const std::string&, int64_t) { ++voters; });
    if (voters == 0) return 0;
    const std::string missing = MissingForestTypeText(lt) + " ";
    errorText.clear();
    errorText.reserve(missing.size() * voters);
    for (size_t i = 0; i < voters; ++i) errorText += missing;
    return 0;
  }
  // The vote asks the supporting species' answers only whether they failed.
  return VoteOfSpecies(storey, errorText, [&](const std::string& species, bool podpurna, std::string& error) {
    return HospSoubZTabulek(tables, storey, lt, error, podpurna, species, category, column, !podpurna);
  });
}

// ---------------------------------------------------------------- searches by code

bool TLesniPrvek::HasKATEGORIE(const std::string& text) {
  TKategorie1MN* categories = FirstChildSet<TKategorie1MN>(this);
  return categories && categories->HasPrvekPodleHodnotyProperty("KATEGORIE", text);
}

bool TNasobny_LongIntMN::HasCISLO(const std::string& text) {
  return HasPrvekPodleHodnotyProperty("CISLO_LongInt", text);
}

bool TDrevina::MaNejvetsiZastoupeni() {
  TEtaz* storey = OwnerEtaz();
  if (!storey) return true;
  for (TDrevina* other : Elements<TDrevina>(FirstChildSet<TDrevinaMN>(storey)))
    if (other != this && other->DR_ZKR != DR_ZKR && other->ZAST >= ZAST) return false;
  return true;
}

TDrevina* TEtaz::FindDrevina(const std::string& code) {
  const std::string wanted = rtl::AnsiUpperCase(RemoveSpaces(code));
  TDrevina* found = nullptr;
  for (TDrevina* row : Elements<TDrevina>(FirstChildSet<TDrevinaMN>(this)))
    if (rtl::AnsiUpperCase(RemoveSpaces(row->DR_ZKR)) == wanted) found = row;
  return found;
}

TZalesneni* TEtaz::FindZalesneni(const std::string& code) {
  const std::string wanted = rtl::AnsiUpperCase(RemoveSpaces(code));
  TZalesneni* found = nullptr;
  for (TZalesneni* row : Elements<TZalesneni>(FirstChildSet<TZalesneniMN>(this)))
    if (rtl::AnsiUpperCase(RemoveSpaces(row->ZAL_DR)) == wanted) found = row;
  return found;
}

void TEtaz::AddBlankSpeciesRow() {
  static const std::string kBlankCode = "   ";
  TDrevinaMN* rows = GetDrevinaMN();
  const int32_t before = rows->GetPocetPrvku();
  // A species row is named by its code without the padding blanks.
  rows->SetNovyNeboAktualniPrvek(std::string());
  TDrevina* row = rows->GetDrevina();
  if (rows->GetPocetPrvku() == before || !row) {
    BeepMessage("Prázdný dřevinný řádek existuje. Zobrazuji existujicí dřevinný řádek.");
    return;
  }
  row->SetPropValue("DR_ZKR", kBlankCode);
  row->Vazba = RId;
  if (!ModelSwitches().NabizetZast100) return;
  row->SetPropValue("ZAST", std::to_string(100 - GetZastoupeniDrevin()));
  row->CreateVlastnosti();
  row->SetUklBarva("ZAST", clAqua);
}

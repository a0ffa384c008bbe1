// The selection filters, the owners' areas and the MZD selection.
#include "steps/SelectionFilters.h"

#include <algorithm>
#include <functional>

#include "codelists/ParkDirective.h"
#include "forest/CodeListServices.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "steps/StepWalk.h"

// Drops every other character wherever it stands, so " 12-3a" becomes "123"; a text without digits
// gives an empty string.
std::string DigitsOnlyTrimmed(const std::string& text) {
  std::string digits;
  for (char c : rtl::Trim(text))
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

namespace {

// The common form for comparing texts: without blanks and in upper case. Both sides of a
// comparison have to go through it.
std::string Normal(const std::string& text) { return rtl::AnsiUpperCase(RemoveSpaces(text)); }

// Keeps the elements of one set that `keep` accepts: steps past a kept one
// and frees a removed one at the same index.
template <class E>
void KeepWhere(TLesniMnozina* set, const std::function<bool(E&)>& keep) {
  if (!set) return;
  int i = 0;
  while (i < set->GetCount()) {
    auto* e = dynamic_cast<E*>(set->Items()[static_cast<size_t>(i)]);
    // An element that is not an E is kept without asking `keep`, so a filter removes only what it
    // can judge.
    if (!e || keep(*e)) ++i;
    else set->FreeElementAt(i);
  }
}

// The four kinds of area elements of every stand.
void KeepAreaElements(TOddeleni& division, const std::function<bool(TLesniPlosnyPrvek&)>& keep) {
  steps::ForEachStand(division, [&](TPorost& stand) {
    KeepWhere<TLesniPlosnyPrvek>(stand.GetPorostniSkupinaMN(), keep);
    KeepWhere<TLesniPlosnyPrvek>(stand.GetBezlesiMN(), keep);
    KeepWhere<TLesniPlosnyPrvek>(stand.GetJinyPozemekMN(), keep);
    KeepWhere<TLesniPlosnyPrvek>(stand.GetOstatniMN(), keep);
  });
}

void KeepStands(TOddeleni& division, const std::function<bool(TPorost&)>& keep) {
  // The compartments themselves stay, even when their last stand goes; SmazPrazdne removes those.
  for (TDilec* compartment : steps::Items<TDilec>(division.GetDilecMN()))
    KeepWhere<TPorost>(compartment->GetPorostMN(), keep);
}

void KeepGroups(TOddeleni& division, const std::function<bool(TPorostniSkupina&)>& keep) {
  steps::ForEachStand(division, [&](TPorost& stand) { KeepWhere<TPorostniSkupina>(stand.GetPorostniSkupinaMN(), keep); });
}

// Unstocked land, other land and other areas of every stand emptied.
void EmptyOtherLand(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    stand.GetBezlesiMN()->VymazVse();
    stand.GetJinyPozemekMN()->VymazVse();
    stand.GetOstatniMN()->VymazVse();
  });
}

bool NoFilter(const std::string& text) {
  // Only "*" switches a filter off, with or without blanks around it. An empty text is compared
  // like any other value.
  const std::string n = Normal(text);
  return n == "*";
}

// Slightly above 3, so that a sum of areas that lands a hair over 3 through rounding still counts
// as not exceeding it.
constexpr double kOwnerLimit = 3.0001;

}  // namespace

void SectiPlochyMajitelu(TOddeleni& division, TKodPlochaMN& owners) {
  steps::ForEachStand(division, [&](TPorost& stand) {
    // Makes the owner's entry the current one, which the next line fetches. The two calls belong
    // together.
    owners.SetNovyNeboAktualniPrvek(stand.MAJ_KOD);
    auto* owner = dynamic_cast<TKodPlocha*>(owners.GetAktualniPrvek());
    if (!owner) return;
    owner->Kod = stand.MAJ_KOD;
    // Adds to whatever the entry already holds, so a second run over the same set counts the areas
    // twice. VyberDleVelikostiMajetku reads these sums, so they have to be complete before it
    // filters.
    owner->Plocha += stand.GetPlochaPUPFL();
  });
}

void VyberDleKUZTabulky(TOddeleni& division, db::TDataSet* table, const std::string& revir) {
  KeepAreaElements(division, [&](TLesniPlosnyPrvek& e) {
    // Fresh for each element, so that a value found for one cannot carry over to the next.
    std::string found;
    LookupTableValue(table, "KOD_KU", std::to_string(e.KU_KOD), found, false, "REVIR");
    return found == revir;
  });
}

void VyberDleORP(TOddeleni& division, int32_t orp) {
  KeepAreaElements(division, [&](TLesniPlosnyPrvek& e) { return e.GetLES_URAD() == orp; });
}

void VyberDleOdvozuTezby(TOddeleni& division, const std::string& kind) {
  std::string letter;
  if (kind == "induktivní") letter = "I";
  else if (kind == "deduktivní") letter = "D";
  else return;
  KeepGroups(division, [&](TPorostniSkupina& group) {
    std::vector<TEtaz*> storeys = steps::Items<TEtaz>(group.GetEtazMN());
    // The first storey alone decides for the group, and a group without storeys is kept.
    return storeys.empty() || storeys.front()->GetODVOZ_TEZ() == letter;
  });
}

void VyberDleKU(TOddeleni& division, int32_t ku) {
  KeepAreaElements(division, [&](TLesniPlosnyPrvek& e) { return e.KU_KOD == ku; });
}

void VyberDleVelikostiMajetku(TOddeleni& division, const std::string& kind, TKodPlochaMN& owners) {
  if (kind != "Nad3ha" && kind != "Pod3ha") return;
  KeepStands(division, [&](TPorost& stand) {
    owners.SetJmenoAktualnihoPrvku(stand.MAJ_KOD);
    auto* owner = dynamic_cast<TKodPlocha*>(owners.GetAktualniPrvek());
    if (!owner) {
      // Never decided on another owner's area: the stand stays.
      rtl::ShowMessage(stand.GetCeleOznaceni() + " nenalezen majitel");
      return true;
    }
    // The two kinds are exact complements: an area of 3.0001 itself belongs to "Pod3ha", and no
    // stand with a known owner falls between them.
    return kind == "Nad3ha" ? owner->Plocha > kOwnerLimit : owner->Plocha <= kOwnerLimit;
  });
}

void VyberDleMAJ_DRUH(TOddeleni& division, const std::string& text) {
  const int32_t kind = DigitsToInt(text);
  // A text that yields 0 means no filter, so stands whose MAJ_DRUH is 0 cannot be picked out here.
  if (kind == 0) return;
  KeepStands(division, [&](TPorost& stand) { return stand.MAJ_DRUH == kind; });
}

void VyberDleMAJ_KOD(TOddeleni& division, const std::string& text) {
  const std::string digits = DigitsOnlyTrimmed(text);
  if (digits.empty()) return;
  // The wanted text is reduced to digits, but the stand's code only loses its blanks; a code that
  // holds a letter therefore never matches.
  KeepStands(division, [&](TPorost& stand) { return RemoveSpaces(stand.MAJ_KOD) == digits; });
}

void VyberDleCislaTel(TOddeleni& division, const std::string& text) {
  const std::string wanted = RemoveSpaces(text);
  // Only "*" means no filter. An empty text keeps just the elements whose own number is empty.
  if (wanted == "*") return;
  KeepAreaElements(division, [&](TLesniPlosnyPrvek& e) { return RemoveSpaces(e.GetCISLO_TEL_Lom()) == wanted; });
}

void VyberDleORG_UROVEN(TOddeleni& division, const std::string& level1, const std::string& level2,
                        const std::string& level3) {
  KeepStands(division, [&](TPorost& stand) {
    // All three levels must agree, each "*" accepting anything. Levels are compared exactly, with
    // blanks and case counting.
    return (level1 == "*" || stand.GetORG_UROVEN1() == level1) && (level2 == "*" || stand.GetORG_UROVEN2() == level2) &&
           (level3 == "*" || stand.GetORG_UROVEN3() == level3);
  });
}

void VyberDleOLH(TOddeleni& division, const std::string& text) {
  if (NoFilter(text)) return;
  KeepStands(division, [&](TPorost& stand) { return Normal(stand.GetOLH_XML()) == Normal(text); });
}

void VyberDleKategorie(TOddeleni& division, const std::string& text) {
  if (NoFilter(text)) return;
  // Compares the whole text the stand's set returns, so a stand matching only in part of it is
  // removed.
  KeepStands(division,
             [&](TPorost& stand) { return Normal(stand.GetKategorie1MN()->GetKategorieVcetnePrekryvu()) == Normal(text); });
}

void VyberDleZvlSt(TOddeleni& division, const std::string& text) {
  if (NoFilter(text)) return;
  KeepStands(division, [&](TPorost& stand) { return Normal(stand.GetZvlStMN()->GetZvlStVcetnePrekryvu()) == Normal(text); });
}

void VyberDleZVL_STATUT(TOddeleni& division, const std::string& text) {
  if (NoFilter(text)) return;
  KeepStands(division, [&](TPorost& stand) {
    // One matching row is enough here, whereas VyberDleZvlSt compares the text of the whole set.
    for (TZvlSt* row : steps::Items<TZvlSt>(stand.GetZvlStMN()))
      if (Normal(row->ZVL_STATUT) == Normal(text)) return true;
    return false;
  });
}

void VyberDlePOT_VLAST(TOddeleni& division, const std::string& text) {
  const std::string n = Normal(text);
  // An empty text also means no filter here, which keeps it from reaching the number conversion
  // below.
  if (n == "*" || n.empty()) return;
  const int32_t kind = rtl::StrToInt(n);
  KeepAreaElements(division, [&](TLesniPlosnyPrvek& e) { return e.KAT_PAR_KOD == kind; });
}

void VyberDleOchrany(TOddeleni& division, const std::string& kind, const std::string& value) {
  const std::string k = Normal(kind);
  if (k == "*" || k.empty()) return;
  // Only the kind is normalized; the value is handed on as the caller gave it.
  KeepAreaElements(division, [&](TLesniPlosnyPrvek& e) { return e.HasProtection(k, value); });
}

void VyberDleZonyOchrany(TOddeleni& division, const std::string& kind, const std::string& value) {
  const std::string k = Normal(kind);
  if (k == "*" || k.empty()) return;
  KeepAreaElements(division, [&](TLesniPlosnyPrvek& e) { return e.ZoneMatches(k, value); });
}

void VyberObnovu(TOddeleni& division, int32_t years) {
  KeepGroups(division, [&](TPorostniSkupina& group) {
    if (!group.JeNatura()) return false;
    // Taken before any storey is freed, so the limit stays put during the inner filter. The small
    // deduction lets exactly half pass despite rounding: an area of 1.00 gives 0.499, and a storey
    // of 0.50 qualifies.
    const double half = group.GetPlocha() / 2 - 0.001;
    // This removes storeys inside a group that may itself stay, so a kept group holds only the
    // storeys that qualified.
    KeepWhere<TEtaz>(group.GetEtazMN(), [&](TEtaz& storey) {
      const int32_t kind = storey.HS % 10;
      // The last digit of HS decides: 455 gives 5 and passes, 451 gives 1 and does not.
      const bool regeneration = kind == 2 || (kind >= 5 && kind <= 9);
      // The age is looked at `years` ahead: with VEK 95 and 10 years, a POC_OBNOVY of 101 is
      // reached, one of 111 is not.
      return regeneration && storey.ETAZ_PP >= half && storey.VEK + years >= storey.POC_OBNOVY;
    });
    // A group that lost all its storeys goes as well.
    return group.GetEtazMN()->GetCount() > 0;
  });
  EmptyOtherLand(division);
}

void SmazPrazdne(TOddeleni& division) {
  KeepStands(division, [](TPorost& stand) { return stand.GetPocetSkupinBezlaJPaOst() != 0; });
  // Runs after the stands are filtered, because a compartment may have become empty only through
  // that step.
  KeepWhere<TDilec>(division.GetDilecMN(), [](TDilec& compartment) { return compartment.GetPorostMN()->GetCount() > 0; });
}

// ---------------------------------------------------------------- MZD

int32_t MzdSkupinaHS(int32_t hs) {
  // Takes the tens and hundreds digits and raises an even result to the next odd number: 451 gives
  // 45, 446 gives 44 and then 45, and 1451 also gives 45. An HS of 0 ends up in group 1.
  int32_t group = (hs % 1000) / 10;
  if (group % 2 == 0) ++group;
  return group;
}

int32_t MZDProcentoDleSkupinyHS(int32_t group) {
  switch (group) {
    // Not a percentage but a marker: the group has no fixed share, and PozadovaneMZD asks the
    // storey instead. Code that calls this function directly must handle it before calculating.
    case 1: return -1;
    case 13: case 19: case 71: case 73: case 75: return 15;
    case 21: case 31: case 41: case 51: return 30;
    case 23: case 43: case 45: case 47: case 53: case 55: case 57: return 25;
    case 25: case 27: case 59: return 20;
    case 29: case 35: return 70;
    case 39: case 77: return 10;
    case 79: return 5;
    // Groups not listed require nothing, so their whole MZD share counts as surplus.
    default: return 0;
  }
}

namespace {

// The MZD species of each group, in the order the regulation lists them.
struct TMzdSpecies {
  // Groups sharing one species list stand in the same row. JeDrevinaMZD stops at the first row
  // that holds a group, so a group entered in two rows would use only the first.
  std::vector<int32_t> Groups;
  std::vector<const char*> Species;
};

const std::vector<TMzdSpecies>& MzdSpeciesTable() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::vector<TMzdSpecies> table = {
      {{1}, {"BK", "DB", "DBZ", "LP", "HB", "JV", "KL", "JS", "JL", "JD", "BRK", "MK", "BB", "TS", "JR", "OL", "OLS", "KOS"}},
      {{2}, {"BK", "JR", "JV", "KL"}},
      {{3}, {"JR"}},
      {{13}, {"BK", "DB", "DBZ", "JR", "JD", "HB", "LP"}},
      {{19}, {"LP", "JV", "KL", "HB", "BB", "BRK", "DB", "DBZ", "BK", "JL", "JLH", "JLV", "OL", "VR", "OS", "JD"}},
      {{21}, {"BK", "DB", "DBZ", "LP", "HB", "JS", "JL", "JLH", "JLV", "JD", "JV", "KL", "BRK", "BB", "TS"}},
      {{23}, {"BK", "DB", "DBZ", "LP", "HB", "JD"}},
      {{25}, {"BK", "LP", "HB", "JV", "KL", "JS", "JL", "JLH", "JLV", "JD", "TR", "BRK", "BB", "DB", "DBZ"}},
      {{27}, {"BK", "DB", "DBZ", "JD", "OS"}},
      {{29}, {"DB", "OL", "VR", "JV", "KL"}},
      {{31, 35}, {"BK", "DB", "DBZ", "LP", "JD", "HB", "JV", "KL", "BRK", "TR", "JS", "JL", "JLH", "JLV"}},
      {{39}, {"DB", "JD", "OS"}},
      {{41}, {"BK", "JD", "LP", "DB", "DBZ", "JV", "KL", "JS", "JL", "JLH", "JLV"}},
      {{43}, {"BK", "JD", "LP", "DB", "DBZ", "HB"}},
      {{45}, {"BK", "JD", "LP", "JV", "KL", "JS", "JL", "JLH", "JLV", "DB", "DBZ", "HB", "TR"}},
      {{47}, {"BK", "JD", "DB", "DBZ", "LP", "JV", "KL", "JS", "JL", "JLH", "JLV", "HB"}},
      {{51}, {"BK", "JD", "JV", "KL", "LP", "JS", "JL", "JLH", "JLV"}},
      {{53}, {"BK", "JD", "LP"}},
      {{55}, {"BK", "JD", "JV", "KL", "JL", "JLH", "JLV", "LP", "JS", "TR"}},
      {{57}, {"BK", "JD", "JV", "KL", "JS", "JL", "JLH", "JLV", "LP", "OS"}},
      {{59}, {"BK", "JD", "DB", "DBZ", "JV", "KL", "LP", "OL", "OS"}},
      {{71, 75, 77}, {"BK", "JD", "JV", "KL", "JR"}},
      {{73}, {"BK", "JD", "JR"}},
      {{79}, {"JD", "JR"}},
  };
  return table;
}

}  // namespace

bool JeDrevinaMZD(int32_t group, const std::string& species) {
  const std::string wanted = Normal(species);
  for (const TMzdSpecies& row : MzdSpeciesTable())
    if (std::find(row.Groups.begin(), row.Groups.end(), group) != row.Groups.end())
      return std::any_of(row.Species.begin(), row.Species.end(), [&](const char* s) { return wanted == s; });
  return false;
}

int32_t PozadovaneMZD(TEtaz& storey) {
  const int32_t share = MZDProcentoDleSkupinyHS(MzdSkupinaHS(storey.HS));
  // HS 451 falls in group 45 and requires 25; HS 11 falls in group 1, whose -1 hands the decision
  // to GetMZDDleHS.
  return share == -1 ? storey.GetMZDDleHS() : share;
}

int32_t PrebytekMZD(TEtaz& storey) {
  const int32_t required = PozadovaneMZD(storey);
  const int32_t group = MzdSkupinaHS(storey.HS);
  int32_t sum = 0;
  for (TDrevina* row : steps::Items<TDrevina>(storey.GetDrevinaMN())) {
    if (!JeDrevinaMZD(group, row->DR_ZKR)) continue;
    // A species with the largest share counts for at most 10 above the requirement, so one
    // dominant species cannot make up the surplus alone. With 25 required, BK at 60 as the largest
    // counts as 35; with JD at 10 the sum is 45 and the surplus 20.
    sum += row->MaNejvetsiZastoupeni() && row->ZAST > required + 10 ? required + 10 : row->ZAST;
  }
  // Negative when the storey falls short of the requirement.
  return sum - required;
}

void VyberDleMZD(TOddeleni& division, int32_t kind, int32_t years) {
  // The bands join without gaps for whole numbers. A surplus below 5 is in none of them, and a
  // kind outside 1 to 4 accepts nothing, so every group is then removed.
  auto inBand = [kind](int32_t surplus) {
    switch (kind) {
      case 1: return surplus >= 5 && surplus <= 15;
      case 2: return surplus >= 16 && surplus <= 25;
      case 3: return surplus >= 26 && surplus <= 35;
      case 4: return surplus > 35;
      default: return false;
    }
  };
  KeepGroups(division, [&](TPorostniSkupina& group) {
    for (TEtaz* storey : steps::Items<TEtaz>(group.GetEtazMN())) {
      const int32_t age = years + storey->VEK;
      // One storey aged 6 to 30 after `years` with a surplus in the band keeps the group with all
      // its storeys, unlike VyberObnovu, which also thins out the storeys. The cheaper tests stand
      // first, so the species are summed only where needed.
      if (age >= 6 && age <= 30 && group.GetCelZakmZEtazi() > 6 && inBand(PrebytekMZD(*storey))) return true;
    }
    return false;
  });
  EmptyOtherLand(division);
}

void VyberDleJehlicnatych(TOddeleni& division, int32_t kind) {
  KeepGroups(division, [&](TPorostniSkupina& group) {
    for (TEtaz* storey : steps::Items<TEtaz>(group.GetEtazMN())) {
      int32_t conifers = 0;
      // DBC and AK are added to the conifer share although they are named separately from the
      // GetJehlicnaty test.
      for (TDrevina* row : steps::Items<TDrevina>(storey->GetDrevinaMN()))
        if (row->GetJehlicnaty() || row->DR_ZKR == "DBC" || RemoveSpaces(row->DR_ZKR) == "AK") conifers += row->ZAST;
      // Kind 1 wants a storey with at most 9 of conifers, kind 2 one with more than 50. Any other
      // kind accepts the first storey, so only groups without storeys are removed.
      if (kind == 1 ? conifers <= 9 : kind == 2 ? conifers > 50 : true) return true;
    }
    return false;
  });
  EmptyOtherLand(division);
}

// Cadastre, pollution-damage and site steps.
#include <string>

#include "codelists/Owners.h"
#include "db/Table.h"
#include "forest/PlanOperations.h"
#include "framework/Utilities.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"

using steps::Items;

namespace {

// The area elements of every stand: groups, unstocked land, other land and other areas.
template <class F>
void ForEachLandElement(TOddeleni& division, F&& visit) {
  steps::ForEachStand(division, [&](TPorost& stand) { steps::ForEachAreaElement(stand, true, visit); });
}

// ---------------------------------------------------------------- pollution damage

bool IsOneOf(const std::string& code, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (code == c) return true;
  return false;
}

// The lower limit is outside and the upper one inside, so bands can share a limit: 80 belongs to
// the band 50 to 80 and not to 80 to 120.
bool InBand(int32_t v, int32_t low, int32_t high) { return low < v && v <= high; }

// The degree of the first park rule set (zones C and B).
std::string ImiseVorna0(const std::string& zone, const std::string& species, int32_t v) {
  struct Limits {
    int32_t zero, zeroOne, one;
  };
  // Each limit is the highest age that still gets its degree. A zone or species without limits
  // leaves early with an empty degree.
  Limits l{};
  const bool oak = IsOneOf(species, {"DB", "DBP", "DBZ"});
  if (zone == "C") {
    if (species == "SM") l = {20, 80, 120};
    else if (species == "BO") l = {20, 70, 120};
    else if (oak) l = {40, 100, 130};
    else return "";
  } else if (zone == "B") {
    if (species == "SM") l = {20, 60, 120};
    else if (species == "BO") l = {20, 60, 110};
    else if (oak) l = {40, 90, 120};
    else return "";
  } else {
    return "";
  }
  // Tested upwards, so the first limit not exceeded decides. For SM in zone C, 80 gives "0/1", 81
  // gives "1" and 121 gives "2".
  if (v <= l.zero) return "0";
  if (v <= l.zeroOne) return "0/1";
  if (v <= l.one) return "1";
  return "2";
}

// The degree of the second rule set; later rules override earlier ones.
std::string ImiseVorna1(const std::string& zone, const std::string& species, int32_t v) {
  const bool conifer = IsOneOf(species, {"JD", "BO", "SM"});
  const bool broadleaf = IsOneOf(species, {"DB", "BK", "JV", "OL", "BR"});
  // Stays empty when no rule below applies.
  std::string n;
  if (zone == "D") {
    if (conifer && InBand(v, 60, 100)) n = "0/1";
    if (v > 100) {
      if (conifer) n = "1";
      else if (broadleaf) n = "0/1";
    }
  }
  if (zone == "C") {
    // The general rule for any species, which the conifer and broadleaf bands then refine: a JD
    // aged 75 gets "0/1" here and "1" below. Moving it after them would undo their result.
    if (v > 50) n = "0/1";
    if (conifer) {
      if (InBand(v, 20, 70)) n = "0/1";
      else if (InBand(v, 70, 120)) n = "1";
      else if (v > 120) n = "2";
    }
    if (broadleaf) {
      if (InBand(v, 40, 100)) n = "0/1";
      else if (InBand(v, 100, 130)) n = "1";
      else if (v > 130) n = "2";
    }
  }
  if (zone == "A" || zone == "B") {
    // In these two zones any species of any age starts at "0/1"; only the two species lists can
    // change that, by age.
    n = "0/1";
    if (conifer) {
      if (InBand(v, 50, 80)) n = "1";
      else if (InBand(v, 80, 120)) n = "2";
      else if (InBand(v, 120, 140)) n = "3a";
      else if (v > 140) n = "3b";
    }
    if (broadleaf) {
      if (InBand(v, 60, 100)) n = "1";
      else if (v > 100) n = "2";
    }
  }
  // Stands last because it replaces whatever the zones gave, and it applies in zones without rules
  // too.
  if (species == "KOS") n = v > 30 ? "1" : "0/1";
  return n;
}

// The degree of the third (`late` false) and fourth (`late` true) rule sets.
std::string ImiseVorna23(bool late, const std::string& zone, const std::string& species, int32_t v) {
  const bool conifer = IsOneOf(species, {"BO", "BKS", "BOC", "SM", "VJ", "JD"});
  const bool oak = IsOneOf(species, {"DB", "DBZ"});
  if (zone == "C") {
    if (conifer) {
      // Unlike InBand, this band includes its lower limit. The later set shifts the ages: a
      // conifer of 75 in zone C gets "1" in the third set but still "0/1" in the fourth.
      const int32_t from = late ? 60 : 40, to = late ? 90 : 60;
      if (from <= v && v <= to) return "0/1";
      if (v > to) return "1";
    }
    if (oak) {
      const int32_t from = late ? 60 : 50, to = late ? 90 : 70, two = late ? 140 : 120;
      if (from <= v && v <= to) return "0/1";
      // The age `to` itself was answered one line above, so the open lower limit leaves no gap. An
      // oak of 130 gets "2" in the third set and "1" in the fourth.
      if (InBand(v, to, two)) return "1";
      if (v > two) return "2";
    }
  }
  if (zone == "D") {
    // In zone D the two rule sets do not differ.
    if (conifer && v > 60) return "0/1";
    if (oak && v > 70) return "0/1";
  }
  return "";
}

// The stored degree without blanks ("01" is how "0/1" is kept).
std::string StoredImise(const TDrevina& row) {
  const std::string code = RemoveSpaces(row.IMISE);
  return code == "01" ? std::string("0/1") : code;
}

// Rule sets whose degree only ever rises.
template <class Rule>
void RaiseImise(TOddeleni& division, Rule rule) {
  steps::ForEachStand(division, [&](TPorost& stand) {
    const std::string zone = stand.GetPAS_OHR();
    for (TPorostniSkupina* group : Items<TPorostniSkupina>(stand.GetPorostniSkupinaMN()))
      for (TEtaz* storey : Items<TEtaz>(group->GetEtazMN()))
        for (TDrevina* row : Items<TDrevina>(storey->GetDrevinaMN())) {
          const std::string n = rule(zone, RemoveSpaces(row->DR_ZKR), storey->VEK);
          // StoredImise brings the stored code into the form the rules return, so that "01" and
          // "0/1" compare as the same degree. Rows that are not worse keep their stored text
          // untouched.
          if (ImiseJeHorsi(n, StoredImise(*row))) row->SetIMISE(n);
        }
  });
}

// Rule sets that fill only rows without damage.
void FillImise(TOddeleni& division, bool late) {
  steps::ForEachStand(division, [&](TPorost& stand) {
    const std::string zone = stand.GetPAS_OHR();
    for (TPorostniSkupina* group : Items<TPorostniSkupina>(stand.GetPorostniSkupinaMN()))
      for (TEtaz* storey : Items<TEtaz>(group->GetEtazMN()))
        for (TDrevina* row : Items<TDrevina>(storey->GetDrevinaMN())) {
          const std::string old = RemoveSpaces(row->IMISE);
          // Only a blank or "0" counts as no damage; any other stored degree is left, even where
          // the rule would give a worse one.
          if (!old.empty() && old != "0") continue;
          // Where no rule applies, the empty degree goes to SetIMISE as well, including for rows
          // that held "0".
          row->SetIMISE(ImiseVorna23(late, zone, RemoveSpaces(row->DR_ZKR), storey->VEK));
        }
  });
}

// ---------------------------------------------------------------- site fields

// The cell of a field: unstocked land, other land and other areas keep
// their cells under the field's name with their kind's suffix.
std::string CellOf(TLesniPlosnyPrvek& e, const char* field) {
  // For the field "LVS", unstocked land gives "LVS_BZL", while a group falls through to the plain
  // "LVS".
  if (dynamic_cast<TBezlesi*>(&e)) return std::string(field) + "_BZL";
  if (dynamic_cast<TJinyPozemek*>(&e)) return std::string(field) + "_JP";
  if (dynamic_cast<TOstatni*>(&e)) return std::string(field) + "_OST";
  return field;
}

bool Treated(TLesniPlosnyPrvek& e, const char* field, bool includeBlue) {
  // With `includeBlue` the colour is not looked at; without it, cells in the entered colour are
  // left alone.
  return includeBlue || e.GetUklBarva(CellOf(e, field)) != steps::kColourEntered;
}

// The unstocked land and other land of every stand.
template <class F>
void ForEachOpenLand(TOddeleni& division, F&& visit) {
  steps::ForEachStand(division, [&](TPorost& stand) {
    for (TBezlesi* e : Items<TBezlesi>(stand.GetBezlesiMN())) visit(stand, static_cast<TLesniPlosnyPrvek&>(*e));
    for (TJinyPozemek* e : Items<TJinyPozemek>(stand.GetJinyPozemekMN()))
      visit(stand, static_cast<TLesniPlosnyPrvek&>(*e));
  });
}

// Takes the leading character only, so "5K1" gives the digit 5. On an empty text substr(0, 1)
// returns an empty string and does not throw.
int32_t DigitOf(const std::string& text) { return DigitsToInt(text.substr(0, 1)); }

}  // namespace

// ---------------------------------------------------------------- ORP and cadastre

void DoplnORPzKU(TOddeleni& division) {
  // Takes the value from the element's own OrpOfKu, whereas DoplnORP passes KU_KOD to the
  // element's setter.
  ForEachLandElement(division, [](TLesniPlosnyPrvek& e) { e.SetLES_URAD(e.OrpOfKu()); });
}

void DoplnORP(TOddeleni& division) {
  ForEachLandElement(division, [](TLesniPlosnyPrvek& e) { e.SetNactiORPzKU6(e.KU_KOD); });
}

void ZmenKU9MistDle2001(TOddeleni& division, db::TTable& table) {
  ForEachLandElement(division, [&](TLesniPlosnyPrvek& e) {
    const int32_t code = KatuzOfNKatuz(e.KU_KOD, table);
    // A code the table does not know is kept.
    if (code != -1) e.KU_KOD = code;
  });
}

void DoplnKU6aORP(TOddeleni& division, db::TTable& table, db::TDataSet* dataSet, bool& allFound) {
  // Set before the walk and only ever lowered in it, so a single miss is remembered however many
  // codes are found afterwards.
  allFound = true;
  ForEachLandElement(division, [&](TLesniPlosnyPrvek& e) {
    int32_t code6 = 0, orp = 0;
    bool found = false;
    FindCadastralArea(e.KU_KOD, table, dataSet, code6, orp, found);
    if (!found) {
      // The element keeps both its KU_KOD and its LES_URAD, and the walk continues with the
      // others.
      allFound = false;
      return;
    }
    e.SetLES_URAD(orp);
    // Only codes above 1000000 are exchanged. A lower one stays, though its LES_URAD has still
    // been set, and the lookup above had to use the code before this change.
    if (e.KU_KOD > 1000000) e.KU_KOD = code6;
  });
}

std::string ZpravaNevsechnyKatastry(int32_t odd) {
  return "V oddělení " + std::to_string(odd) + " nebyly prevedneny všechny katastry.";
}

// ---------------------------------------------------------------- pollution damage

void DoplnImisVorna(TOddeleni& division) { RaiseImise(division, ImiseVorna0); }
void DoplnImisVorna1(TOddeleni& division) { RaiseImise(division, ImiseVorna1); }
void DoplnImisVorna2(TOddeleni& division) { FillImise(division, false); }
void DoplnImisVorna3(TOddeleni& division) { FillImise(division, true); }

// ---------------------------------------------------------------- terrain

void DoplnTerTypDleLT(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) {
    if (group.LT.size() < 2) {
      // Too short an LT clears the terrain type, whereas an unusable second character below leaves
      // the old one in place.
      group.TER_TYP.clear();
      return;
    }
    const char c = group.LT[1];
    if (c < 'A' || c > 'Z' || c == 'E' || c == 'N') return;
    // The second character of LT decides: "5A1" gives "31", "3L1" gives "21", and "5K1" falls to
    // the remaining letters and gives "11".
    if (std::string("AJXYZ").find(c) != std::string::npos) group.TER_TYP = "31";
    else if (std::string("GLRTUV").find(c) != std::string::npos) group.TER_TYP = "21";
    else group.TER_TYP = "11";
  });
}

void DoplnTerenniSkupinu(TOddeleni& division, bool editionFlag) {
  steps::ForEachGroup(division, [&](TPorost&, TPorostniSkupina& group) {
    // Without a terrain type, the group keeps the Terenni_skupina it has.
    if (group.TER_TYP.empty()) return;
    const int32_t t = DigitsToInt(group.TER_TYP);
    // The flag chooses between two separate classifications that reuse the same letters: type 31
    // is "E" without it and "F" with it.
    if (!editionFlag) {
      if (t >= 11 && t <= 13) group.Terenni_skupina = "A";
      else if (t == 14) group.Terenni_skupina = "B";
      else if (t == 15) group.Terenni_skupina = "C";
      else if (t >= 21 && t <= 25) group.Terenni_skupina = "D";
      else if (t >= 31 && t <= 35) group.Terenni_skupina = "E";
      else group.Terenni_skupina.clear();
      return;
    }
    switch (t) {
      case 11: case 21: group.Terenni_skupina = "U"; break;
      case 12: case 22: case 32: group.Terenni_skupina = "S"; break;
      case 13: case 23: case 31: case 33: group.Terenni_skupina = "F"; break;
      case 15: case 16: case 25: case 26: case 35: case 36: case 45: case 46: group.Terenni_skupina = "L"; break;
      case 29: case 39: case 49: case 59: case 69: group.Terenni_skupina = "E"; break;
      case 41: case 42: case 43: group.Terenni_skupina = "K"; break;
      // A type not listed keeps the old value here, while the other classification clears it.
      default: break;
    }
  });
}

// ---------------------------------------------------------------- site fields

void DoplnLVS(TOddeleni& division, bool includeBlue) {
  auto fill = [&](TPorost& stand, TLesniPlosnyPrvek& e) {
    if (!Treated(e, "LVS", includeBlue)) return;
    // LT has precedence and SLT is asked only when LT is empty. If both are empty, the stored LVS
    // stays and the fallbacks below act only if it is 0.
    if (!e.LT.empty()) e.LVS = DigitOf(e.LT);
    else if (const std::string slt = e.GetSLT(); !slt.empty()) e.LVS = DigitOf(slt);
    // The stand's dominant value is tried before the division's, so the nearer surroundings win;
    // if both give 0, the field stays 0.
    if (e.LVS == 0) e.LVS = DominantLVSOfStand(&stand);
    if (e.LVS == 0) e.LVS = DominantLVSOfDivision(&division);
  };
  steps::ForEachStand(division, [&](TPorost& stand) {
    steps::ForEachAreaElement(stand, false, [&](TLesniPlosnyPrvek& e) { fill(stand, e); });
  });
}

void DoplnSLTDoBzlJp(TOddeleni& division, bool includeBlue) {
  ForEachOpenLand(division, [&](TPorost& stand, TLesniPlosnyPrvek& e) {
    if (!Treated(e, "SLT", includeBlue)) return;
    // SLT reads the first two characters of LT when nothing is stored, so
    // an element whose LT has them always gets them stored.
    if (!e.GetSLT().empty() && e.LT.size() >= 2) e.SLT = e.LT.substr(0, 2);
    // Reached with an empty SLT only when neither a stored value nor LT supplied one; the stand is
    // then asked before the division.
    if (e.GetSLT().empty()) e.SLT = DominantSLTOfStand(&stand);
    if (e.GetSLT().empty()) e.SLT = DominantSLTOfDivision(&division);
  });
}

void DoplnLTDoBzlJp(TOddeleni& division, bool includeBlue) {
  ForEachOpenLand(division, [&](TPorost& stand, TLesniPlosnyPrvek& e) {
    if (!Treated(e, "LT", includeBlue)) return;
    // Only an empty LT is filled. The second test looks again, so the division is asked only if
    // the stand had no dominant LT to give.
    if (e.LT.empty()) e.SetLT(DominantLTOfStand(&stand));
    if (e.LT.empty()) e.SetLT(DominantLTOfDivision(&division));
  });
}

void DoplnPLTzLT(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) { stand.SpoctiPLT_DoPorostu(); });
}

void DoplnPLTzLTPolmar(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    // Covers groups and unstocked land only, storing each element's own result; other land and
    // other areas keep their PLT.
    for (TPorostniSkupina* e : Items<TPorostniSkupina>(stand.GetPorostniSkupinaMN())) e->PLT = e->SpoctiPLTSlouceny();
    for (TBezlesi* e : Items<TBezlesi>(stand.GetBezlesiMN())) e->PLT = e->SpoctiPLTSlouceny();
  });
}

void DoplnCIL_HSzLT(TOddeleni& division) {
  // Replaces any CIL_HS already stored, without looking at its colour.
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) { group.CIL_HS = group.SpoctiCIL_HS(); });
}

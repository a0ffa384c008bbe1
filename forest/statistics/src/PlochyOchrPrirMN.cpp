// The nature-protection summaries: areas by protected area and zone, for the
// unit and by organisation levels and division.
#include "statistics/PlochyOchrPrirMN.h"

#include <unordered_map>

#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"

// ---------------------------------------------------------------- rows

const TClassInfo& TPlochyOchrPrir::StaticClass() {
  using R = TPlochyOchrPrir;
  // The last entry is a computed property without storage. BeforeRecords and SelectKind name it as
  // the sort key in text form, so the compiler does not notice if the name is changed here only.
  static const TClassInfo info = rtl::ClassBuilder<R>("TPlochyOchrPrir", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("OchrPrir", &R::OchrPrir)
                                     .field("SpecOchr", &R::SpecOchr)
                                     .field("OchrJmeno", &R::OchrJmeno)
                                     .field("Zona", &R::Zona)
                                     .field("porPuda", &R::porPuda)
                                     .field("Bzl_Pl", &R::Bzl_Pl)
                                     .field("Jine_Pl", &R::Jine_Pl)
                                     .field("Ost_PL", &R::Ost_PL)
                                     .read("OchrPrir_SpecOchr_Zona", &R::GetOchrPrir_SpecOchr_Zona);
  return info;
}

namespace {

// Kind and code are padded so that codes of different length line up; the zone follows as it is.
// Kind "CHKO", code 7 and zone 2 give "-CHKO", "---------7" and "2", joined as "-CHKO---------72".
// Both row classes start their sort key with this text.
std::string AreaKey(const std::string& kind, int32_t code, int32_t zone) {
  return PadLeft(kind, 5, '-') + PadLeft(std::to_string(code), 10, '-') + std::to_string(zone);
}

}  // namespace

std::string TPlochyOchrPrir::GetOchrPrir_SpecOchr_Zona() const { return AreaKey(OchrPrir, SpecOchr, Zona); }

const TClassInfo& TDilPorPSK::StaticClass() {
  using R = TDilPorPSK;
  static const TClassInfo info = rtl::ClassBuilder<R>("TDilPorPSK", &TOwnerEntity::StaticClass(), "Souhrny")
                                     .field("Dil", &R::Dil)
                                     .field("Por", &R::Por)
                                     .read("DilPor", &R::GetDilPor)
                                     .field("Psk", &R::Psk);
  return info;
}

const TClassInfo& TDilPorPskMN::StaticClass() {
  return rtl::PlainClassInfo<TDilPorPskMN>("TDilPorPskMN", TLesniMnozina::StaticClass(), "Souhrny");
}

TDilPorPskMN::TDilPorPskMN() {
  SetElementClass(TDilPorPSK::StaticClass());
  PredponaName = "DilPorPSK";
}

const TClassInfo& TSkupinyOchrPrir::StaticClass() {
  using R = TSkupinyOchrPrir;
  static const TClassInfo info =
      rtl::ClassBuilder<R>("TSkupinyOchrPrir", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("OchrPrir", &R::OchrPrir)
          .field("SpecOchr", &R::SpecOchr)
          .field("OchrJmeno", &R::OchrJmeno)
          .field("Zona", &R::Zona)
          .field("OrgUR1Och", &R::OrgUR1Och)
          .field("OrgUR2Och", &R::OrgUR2Och)
          .field("OrgUR3Och", &R::OrgUR3Och)
          .field("OrgUR1OchNazev", &R::OrgUR1OchNazev)
          .field("OrgUR2OchNazev", &R::OrgUR2OchNazev)
          .field("OrgUR3OchNazev", &R::OrgUR3OchNazev)
          .read("OrgUROchNazvy", &R::GetOrgUROchNazvy)
          .field("OddOch", &R::OddOch)
          .field("ZkrDilPorPSK", &R::ZkrDilPorPSK)
          .field("porPuda", &R::porPuda)
          .field("Bzl_Pl", &R::Bzl_Pl)
          .field("Jine_Pl", &R::Jine_Pl)
          .field("Ost_PL", &R::Ost_PL)
          .read("OchrPrir_SpecOchr_Zona_Orgur_ODD", &R::GetOchrPrir_SpecOchr_Zona_Orgur_ODD);
  return info;
}

TSkupinyOchrPrir::TSkupinyOchrPrir() : dilPorPskMN_(new TDilPorPskMN) { SetNextElement(dilPorPskMN_); }

std::string TSkupinyOchrPrir::GetOrgUROchNazvy() const {
  std::string text;
  for (const std::string* name : {&OrgUR1OchNazev, &OrgUR2OchNazev, &OrgUR3OchNazev}) {
    // A name that is empty or begins with an asterisk is left out along with its comma: "North",
    // "*x" and "East" give "North,East", and no usable name gives an empty text.
    if (name->empty() || (*name)[0] == '*') continue;
    if (!text.empty()) text += ",";
    text += *name;
  }
  return text;
}

// The area key comes first and the levels and the division after it, so that sorting brings the
// rows of one area, then of one zone, then of one level group together; NewArea, NewZone and
// NewOrgGroup depend on that. Levels "1", "2" and none with division 7 add "----1", "----2",
// "-----" and "---7".
std::string TSkupinyOchrPrir::GetOchrPrir_SpecOchr_Zona_Orgur_ODD() const {
  return AreaKey(OchrPrir, SpecOchr, Zona) + PadLeft(OrgUR1Och, 5, '-') + PadLeft(OrgUR2Och, 5, '-') +
         PadLeft(OrgUR3Och, 5, '-') + PadLeft(std::to_string(OddOch), 4, '-');
}

// ---------------------------------------------------------------- the walk

namespace {

// The protection codes of an element in the order they are counted: every
// entry of the EVL, NPP and NPR lists, then PO, CHKO with its zone, NP with
// its zone, PP, PR and SCHU when above 0.
template <class F>
void ForEachProtectionCode(TLesniPlosnyPrvek& e, F take) {
  struct TList {
    const char* Kind;
    const char* Name;
    std::string (TLesniPlosnyPrvek::*NameOf)(int);
  };
  static const TList kLists[] = {{"EVL", "EVL_KODmn", &TLesniPlosnyPrvek::EvlName},
                                 {"NPP", "NPP_KODmn", &TLesniPlosnyPrvek::NppName},
                                 {"NPR", "NPR_KODmn", &TLesniPlosnyPrvek::NprName}};
  for (const TList& list : kLists) {
    // Read without creating the list.
    auto* codes = dynamic_cast<TNasobny_LongIntMN*>(e.FindByName(list.Name));
    if (!codes) continue;
    // The name is asked for by position, so the index has to advance with every code, and the
    // codes must be walked in list order. Unlike the single codes below, list entries are passed
    // on without a test for above 0, and with zone 0.
    int index = 0;
    for (TNasobny_LongInt* code : ElementsOf<TNasobny_LongInt>(codes))
      take(list.Kind, code->CISLO_LongInt, 0, (e.*list.NameOf)(index++));
  }
  // The tests come before the name getters, so a name is looked up only for a code that is
  // present. Only CHKO and NP carry a zone; the others pass 0, which becomes part of their key.
  if (e.PO_KOD > 0) take("PO", e.PO_KOD, 0, e.GetPO_Nazev());
  if (e.CHKO_KOD > 0) take("CHKO", e.CHKO_KOD, e.CHKO_Z_KOD, e.GetCHKO_Nazev());
  if (e.NP_KOD > 0) take("NP", e.NP_KOD, e.NP_Z_KOD, e.GetNP_Nazev());
  if (e.PP_KOD > 0) take("PP", e.PP_KOD, 0, e.GetPP_Nazev());
  if (e.PR_KOD > 0) take("PR", e.PR_KOD, 0, e.GetPR_Nazev());
  if (e.SCHU_KOD > 0) take("SCHU", e.SCHU_KOD, 0, e.GetSCHU_Nazev());
}

// The element's area into the column of its class.
template <class R>
void AddArea(R& row, TLesniPlosnyPrvek& e) {
  // The area is taken once and goes to one column at most. InheritsFrom also accepts derived
  // classes; an element of none of the four classes changes nothing. The row type needs only the
  // four area members, which is why both sets can use this.
  const double area = e.GetPlocha();
  if (e.InheritsFrom(TPorostniSkupina::StaticClass())) AccumulateArea(row.porPuda, area);
  else if (e.InheritsFrom(TBezlesi::StaticClass())) AccumulateArea(row.Bzl_Pl, area);
  else if (e.InheritsFrom(TJinyPozemek::StaticClass())) AccumulateArea(row.Jine_Pl, area);
  else if (e.InheritsFrom(TOstatni::StaticClass())) AccumulateArea(row.Ost_PL, area);
}

// Every area element of the division: per stand its stand groups, unstocked
// land, other land and other areas.
template <class F>
void ForEachAreaElement(TOddeleni& division, F add) {
  for (TDilec* dil : ElementsOf<TDilec>(division.GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      for (TPorostniSkupina* e : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) add(*e);
      for (TBezlesi* e : ElementsOf<TBezlesi>(por->GetBezlesiMN())) add(*e);
      for (TJinyPozemek* e : ElementsOf<TJinyPozemek>(por->GetJinyPozemekMN())) add(*e);
      for (TOstatni* e : ElementsOf<TOstatni>(por->GetOstatniMN())) add(*e);
    }
}

void ReportSearchFailure(int step) {
  rtl::ShowMessage("najdiNeboVytvorPrvekOchr chyba č.:" + std::to_string(step));
}

// The key and name of a new row of either set, the step numbers kept.
template <class R>
void FillAreaKey(R& row, int& step, const std::string& kind, int32_t code, const std::string& name, int32_t zone) {
  // The step is passed by reference so that the handler in FindOrCreateRow sees how far the
  // filling came. Each number is set before the assignment it stands for: entered at 12, a failure
  // while storing the name is reported as 12, one while storing the kind as 13.
  row.OchrJmeno = name;
  step = 13;
  row.OchrPrir = kind;
  step = 14;
  row.SpecOchr = code;
  step = 15;
  row.Zona = zone;
}

// The find-or-create routine of both sets over the rows from `from` on:
// the last row that `matches` is the result; without one a new row is
// added, `fill` gives it its key and name, and its areas start at 0. The
// step reached is kept for the message of a failure, after which the row
// found or made so far (nil when none) is returned.
template <class R, class Matches, class Fill>
R* FindOrCreateRow(TSouhrnnaMnozina& set, int from, Matches matches, Fill fill) {
  int step = 1;
  R* result = nullptr;
  try {
    step = 2;
    const TElementList& items = set.Items();
    // A negative start counts as 0, and a start at or past the end skips the search and leads
    // straight to a new row. There is no break after a match, so a later match replaces an earlier
    // one; the cost grows with the rows from the start onward.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < items.size(); ++i) {
      step = 3;
      auto* row = dynamic_cast<R*>(items[i]);
      step = 4;
      if (row && matches(*row)) {
        step = 5;
        result = row;
        step = 6;
      }
      step = 8;
    }
    step = 9;
    if (!result) {
      step = 10;
      auto* row = new R;
      step = 11;
      set.SetNextElement(row);
      // Set only once the row is in the set: if attaching fails, the caller gets nil, and if a
      // later step fails, it gets the row the set already holds.
      result = row;
      step = 12;
      fill(*row, step);  // steps 12 to 15: name, kind, code, zone
      step = 16;
      row->porPuda = 0;
      step = 17;
      row->Bzl_Pl = 0;
      step = 18;
      row->Jine_Pl = 0;
      step = 19;
      row->Ost_PL = 0;
      step = 20;
    }
    step = 21;
  } catch (const std::exception&) {
    ReportSearchFailure(step);
  }
  return result;
}

bool SameKind(const std::string& rowKind, const std::string& wanted) {
  // Looser than the row search, which compares kinds exactly: case and spaces do not count, so "
  // np" selects "NP", but "NPP" remains a different kind.
  return rtl::AnsiUpperCase(RemoveSpaces(rowKind)) == rtl::AnsiUpperCase(RemoveSpaces(wanted));
}

// A new set of the class of `full` holding its rows of one kind, shared.
template <class S, class R>
std::unique_ptr<S> SelectRows(S& full, const std::string& kind, const char* key) {
  // The cast below is unchecked, so the full set may hold only rows of type R. With no row of the
  // kind the result is an empty set, not nil. Sorting reorders the selection and leaves the order
  // of the full set alone.
  auto selection = std::make_unique<S>();
  for (TElement* e : full.Prvky())
    if (SameKind(static_cast<R*>(e)->OchrPrir, kind)) selection->SetNextElement(e);
  selection->SortByProperty(key, true);
  return selection;
}

}  // namespace

// ---------------------------------------------------------------- the unit's areas

const TClassInfo& TPlochyOchrPrirMN::StaticClass() {
  using S = TPlochyOchrPrirMN;
  static const TClassInfo info = rtl::ClassBuilder<S>("TPlochyOchrPrirMN", &TSouhrnnaMnozina::StaticClass(), "Souhrny")
                                     .field("plochaLHC", &S::plochaLHC);
  return info;
}

TPlochyOchrPrirMN::TPlochyOchrPrirMN() {
  SetElementClass(TPlochyOchrPrir::StaticClass());
  PredponaName = "PlOchrPrir";
}

void TPlochyOchrPrirMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  // The total is built from the division's own two figures and not from the rows. An element under
  // several codes would be counted several times there and one without a code not at all.
  AccumulateArea(plochaLHC, odd->GetPlochaPUPFL());
  AccumulateArea(plochaLHC, odd->GetPlochaOstatnich());
  ForEachAreaElement(*odd, [this](TLesniPlosnyPrvek& e) { AddElement(e); });
}

void TPlochyOchrPrirMN::AddElement(TLesniPlosnyPrvek& element) {
  // An element adds its full area to a row for every code it has. With 1.5 under one EVL code and
  // under CHKO zone 2, both rows grow by 1.5, so rows of different kinds must not be added up to a
  // land total.
  ForEachProtectionCode(element, [&](const char* kind, int32_t code, int32_t zone, const std::string& name) {
    // A failed search leaves this code uncounted.
    if (TPlochyOchrPrir* row = najdiNeboVytvorPrvekOchr(kind, code, name, zone)) AddArea(*row, element);
  });
}

TPlochyOchrPrir* TPlochyOchrPrirMN::najdiNeboVytvorPrvekOchr(const std::string& kind, int32_t code,
                                                             const std::string& name, int32_t zone) {
  // The search starts at 0, because rows are shared by all divisions computed into this set. The
  // name is not compared: the row keeps the one it was created with.
  return FindOrCreateRow<TPlochyOchrPrir>(
      *this, 0, [&](TPlochyOchrPrir& row) { return row.OchrPrir == kind && row.SpecOchr == code && row.Zona == zone; },
      [&](TPlochyOchrPrir& row, int& step) { FillAreaKey(row, step, kind, code, name, zone); });
}

std::unique_ptr<TPlochyOchrPrirMN> TPlochyOchrPrirMN::SelectKind(const std::string& kind) {
  return SelectRows<TPlochyOchrPrirMN, TPlochyOchrPrir>(*this, kind, "OchrPrir_SpecOchr_Zona");
}

const TSummaryTableCard& TPlochyOchrPrirMN::TableCard() const {
  static const TSummaryTableCard card{"PlOchrPrir.db",
                                      {{"OchrPrir", 'A', 6, "OchrPrir"},
                                       {"SpecOchr", 'I', 0, "SpecOchr"},
                                       {"OchrJmeno", 'A', 255, "OchrJmeno"},
                                       {"Zona", 'I', 0, "Zona"},
                                       {"porPuda", 'N', 0, "porPuda"},
                                       {"Bzl_Pl", 'N', 0, "Bzl_Pl"},
                                       {"Jine_Pl", 'N', 0, "Jine_Pl"},
                                       {"Ost_PL", 'N', 0, "Ost_PL"}},
                                      "",
                                      "",
                                      TIndexLine::Never};
  return card;
}

void TPlochyOchrPrirMN::BeforeRecords() { SortByProperty("OchrPrir_SpecOchr_Zona", false); }

// ---------------------------------------------------------------- groups by levels and division

const TClassInfo& TSkupinyOchrPrirMN::StaticClass() {
  return rtl::PlainClassInfo<TSkupinyOchrPrirMN>("TSkupinyOchrPrirMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TSkupinyOchrPrirMN::TSkupinyOchrPrirMN() {
  SetElementClass(TSkupinyOchrPrir::StaticClass());
  PredponaName = "SkOchrPrir";
}

void TSkupinyOchrPrirMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  // The search and AbbreviateParts both start at this mark, which spares them the rows added
  // earlier. The set must not be sorted or shortened before AbbreviateParts has run, as the mark
  // is a mere position.
  DivisionFirstRow = GetCount();
  ForEachAreaElement(*odd, [this](TLesniPlosnyPrvek& e) { AddElement(e); });
  // Comes after the walk, because a row's text depends on its complete list of parts.
  AbbreviateParts(*odd);
}

void TSkupinyOchrPrirMN::AddElement(TLesniPlosnyPrvek& element) {
  // Each owner is looked up only if the one below it exists. A missing owner does not stop the
  // counting: compartment and stand become empty texts and the division becomes 0.
  TPorost* stand = element.OwnerPorost();
  TDilec* compartment = stand ? stand->OwnerDilec() : nullptr;
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  // The levels and their names are read once, for the first code.
  bool levelsRead = false;
  std::string levels[3], names[3];
  ForEachProtectionCode(element, [&](const char* kind, int32_t code, int32_t zone, const std::string& name) {
    // Placed inside the callback so that an element without protection codes costs no level
    // lookup. Without a stand the levels and names stay empty.
    if (!levelsRead && stand) {
      levels[0] = stand->GetORG_UROVEN1();
      levels[1] = stand->GetORG_UROVEN2();
      levels[2] = stand->GetORG_UROVEN3();
      // A level the stand lacks has no name to look up.
      if (!levels[0].empty()) names[0] = stand->GetORG_UROVEN1_nazev();
      if (!levels[1].empty()) names[1] = stand->GetORG_UROVEN2_nazev();
      if (!levels[2].empty()) names[2] = stand->GetORG_UROVEN3_nazev();
    }
    levelsRead = true;
    TSkupinyOchrPrir* row = najdiNeboVytvorPrvekOchr(kind, code, name, zone, levels[0], levels[1], levels[2],
                                                     division ? division->ODD : 0, names[0], names[1], names[2]);
    // A failed search leaves this code uncounted.
    if (!row) return;
    AddArea(*row, element);
    // One part is added per counted code, so the length of the list is the number AbbreviateParts
    // compares with the parts of the whole division.
    auto* part = new TDilPorPSK;
    part->Dil = compartment ? compartment->DIL : std::string();
    part->Por = stand ? stand->POR : std::string();
    if (auto* group = dynamic_cast<TPorostniSkupina*>(&element)) part->Psk = group->PSK;
    else if (auto* land = dynamic_cast<TLesniPlosnyNeporostniPrvek*>(&element)) part->Psk = land->GetOzn();
    row->DilPorPskMN()->SetNextElement(part);
  });
}

TSkupinyOchrPrir* TSkupinyOchrPrirMN::najdiNeboVytvorPrvekOchr(const std::string& kind, int32_t code,
                                                               const std::string& name, int32_t zone,
                                                               const std::string& level1, const std::string& level2,
                                                               const std::string& level3, int32_t division,
                                                               const std::string& name1, const std::string& name2,
                                                               const std::string& name3) {
  // All seven values must agree, so one protected area has a separate row for each zone, level
  // combination and division. The names are left out of the match.
  return FindOrCreateRow<TSkupinyOchrPrir>(
      *this, DivisionFirstRow,
      [&](TSkupinyOchrPrir& row) {
        return row.OchrPrir == kind && row.SpecOchr == code && row.Zona == zone && row.OrgUR1Och == level1 &&
               row.OrgUR2Och == level2 && row.OrgUR3Och == level3 && row.OddOch == division;
      },
      [&](TSkupinyOchrPrir& row, int& step) {
        FillAreaKey(row, step, kind, code, name, zone);
        row.OrgUR1Och = level1;
        row.OrgUR2Och = level2;
        row.OrgUR3Och = level3;
        row.OddOch = division;
        row.OrgUR1OchNazev = name1;
        row.OrgUR2OchNazev = name2;
        row.OrgUR3OchNazev = name3;
      });
}

void TSkupinyOchrPrirMN::AbbreviateParts(TOddeleni& division) {
  const std::vector<TDilec*> compartments = ElementsOf<TDilec>(division.GetDilecMN());
  const int32_t divisionParts = CountDivisionParts(&division);
  // The parts counted by compartment and by stand, the values compared
  // upper-cased and trimmed.
  auto normal = [](const std::string& text) { return rtl::AnsiUpperCase(rtl::Trim(text)); };
  const TElementList& items = Items();
  for (size_t i = static_cast<size_t>(std::max(DivisionFirstRow, 0)); i < items.size(); ++i) {
    auto* row = dynamic_cast<TSkupinyOchrPrir*>(items[i]);
    if (!row) continue;
    const std::vector<TDilPorPSK*> parts = ElementsOf<TDilPorPSK>(row->DilPorPskMN());
    std::string text;
    // A row that holds as many parts as the whole division needs no list: for division 12 the text
    // is "Celé odd.12".
    if (static_cast<int32_t>(parts.size()) == divisionParts) {
      row->ZkrDilPorPSK = "Celé odd." + std::to_string(division.ODD);
      continue;
    }
    std::unordered_map<std::string, int32_t> byCompartment, byStand;
    for (TDilPorPSK* part : parts) {
      ++byCompartment[normal(part->Dil)];
      // Looked up below as DIL joined with POR, so GetDilPor has to give the two in that same
      // form.
      ++byStand[normal(part->GetDilPor())];
    }
    auto count = [](const std::unordered_map<std::string, int32_t>& counts, const std::string& key) {
      auto it = counts.find(key);
      return it == counts.end() ? 0 : it->second;
    };
    // Works from whole to part. Say all of compartment A is in the row, and in B all of stand a
    // but only group 1 of stand b: A gives "A,", the stands give "Ba," and "Bb(1),", and the text
    // ends as "A,Ba,Bb(1)". The order is that of the division, not that in which parts were added.
    for (TDilec* dil : compartments) {
      const int32_t inCompartment = count(byCompartment, normal(dil->DIL));
      if (inCompartment > 0 && inCompartment == CountCompartmentParts(dil)) {
        text += dil->DIL + ",";
        continue;
      }
      // Reached for a compartment covered in part or not at all; in the second case its stands
      // count 0 and add nothing.
      for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
        const std::string k = dil->DIL + por->POR;
        const int32_t inStand = count(byStand, normal(k));
        if (inStand > 0 && inStand == CountStandParts(por)) {
          text += k + ",";
        } else if (inStand > 0) {
          text += k + "(";
          for (TDilPorPSK* part : parts)
            if (part->GetDilPor() == k) text += RemoveSpaces(part->Psk) + ",";
          // Takes off the comma after the last group before the bracket is closed: "Bb(1,2,"
          // becomes "Bb(1,2".
          text.pop_back();
          text += "),";
        }
      }
    }
    if (!text.empty() && text.back() == ',') text.pop_back();
    row->ZkrDilPorPSK = text;
  }
}

std::unique_ptr<TSkupinyOchrPrirMN> TSkupinyOchrPrirMN::SelectKind(const std::string& kind) {
  return SelectRows<TSkupinyOchrPrirMN, TSkupinyOchrPrir>(*this, kind, "OchrPrir_SpecOchr_Zona_Orgur_ODD");
}

TSkupinyOchrPrir* TSkupinyOchrPrirMN::RowAt(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return dynamic_cast<TSkupinyOchrPrir*>(Items()[static_cast<size_t>(index)]);
}

bool TSkupinyOchrPrirMN::NewArea(int index) {
  TSkupinyOchrPrir* row = RowAt(index);
  TSkupinyOchrPrir* before = RowAt(index - 1);
  // Only the code is compared and not the kind, which is enough where all rows are of one kind, as
  // in a set from SelectKind. The first row and a missing one count as a start.
  return index == 0 || !row || !before || row->SpecOchr != before->SpecOchr;
}

bool TSkupinyOchrPrirMN::NewZone(int index) {
  if (NewArea(index)) return true;
  // NewArea has returned false, which means that both rows exist, so neither is tested again.
  return RowAt(index)->Zona != RowAt(index - 1)->Zona;
}

// The three tests nest: a new area is also a new zone and a new level group. From area 5 zone 1 to
// area 5 zone 2 NewArea is false while NewZone and NewOrgGroup are true. A change of division
// alone starts no group.
bool TSkupinyOchrPrirMN::NewOrgGroup(int index) {
  if (NewZone(index)) return true;
  TSkupinyOchrPrir* row = RowAt(index);
  TSkupinyOchrPrir* before = RowAt(index - 1);
  return row->OrgUR1Och != before->OrgUR1Och || row->OrgUR2Och != before->OrgUR2Och ||
         row->OrgUR3Och != before->OrgUR3Och;
}

const TSummaryTableCard& TSkupinyOchrPrirMN::TableCard() const {
  static const TSummaryTableCard card{"SkOchrPrir.db",
                                      {{"OchrPrir", 'A', 6, "OchrPrir"},
                                       {"SpecOchr", 'I', 0, "SpecOchr"},
                                       {"OchrJmeno", 'A', 255, "OchrJmeno"},
                                       {"Zona", 'I', 0, "Zona"},
                                       {"OrgUr1", 'A', 4, "OrgUR1Och"},
                                       {"OrgUr2", 'A', 4, "OrgUR2Och"},
                                       {"OrgUr3", 'A', 4, "OrgUR3Och"},
                                       {"OrU1Naz", 'A', 50, "OrgUR1OchNazev"},
                                       {"OrU2Naz", 'A', 50, "OrgUR2OchNazev"},
                                       {"OrU3Naz", 'A', 50, "OrgUR3OchNazev"},
                                       {"ODD", 'I', 0, "OddOch"},
                                       {"DilPorPsk", 'A', 255, "ZkrDilPorPSK"},
                                       {"porPuda", 'N', 0, "porPuda"},
                                       {"Bzl_Pl", 'N', 0, "Bzl_Pl"},
                                       {"Jine_Pl", 'N', 0, "Jine_Pl"},
                                       {"Ost_PL", 'N', 0, "Ost_PL"}},
                                      "",
                                      "",
                                      TIndexLine::Never};
  return card;
}

// The sort makes DivisionFirstRow meaningless until ComputeDivision sets it again, since it is a
// position among the rows.
void TSkupinyOchrPrirMN::BeforeRecords() { SortByProperty("OchrPrir_SpecOchr_Zona_Orgur_ODD", false); }

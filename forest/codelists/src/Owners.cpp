// The owners of a forest unit and their stand lists.
#include "codelists/Owners.h"

#include <cmath>

#include "db/Table.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"

namespace {

constexpr const char* kOwnersUnit = "CiselNerion";
constexpr size_t kNameHalf = 254;  // MAJ_NAZ_C1 holds this much of a long name
// Stand lists of up to 100 rows are written out; from 101 on GetNamePorostu gives a short text
// instead.
constexpr int32_t kTooManyStands = 101;

// n must be 1 to 3, as it indexes the array unchecked; OLHList and OLHListCreate test it before
// they call this.
const char* OLHListName(int n) {
  static const char* const names[] = {"MajPoPorostechOLH1MN", "MajPoPorostechOLH2MN", "MajPoPorostechOLH3MN"};
  return names[n - 1];
}

// Letter case is ignored, in step with the comparison in OLHList. The two must agree, or a manager
// list could be taken for the owner's own list.
bool IsOLHListName(const std::string& name) {
  const std::string upper = UpperCaseAscii(name);
  for (int n = 1; n <= 3; ++n)
    if (upper == UpperCaseAscii(OLHListName(n))) return true;
  return false;
}

// Scales, rounds to a whole number and scales back: 1.23456 becomes 12345.6, then 12346, then
// 1.2346. Under the default rounding mode an exact half goes to the even neighbour.
double RoundTo4Decimals(double value) { return std::nearbyint(value * 10000) / 10000; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Whether some item of the old list is no longer in the new one.
bool HasLostStandToken(const std::string& oldText, const std::string& newText) {
  const std::string old = rtl::Trim(oldText);
  // The added blank closes the last item too, so that "12A1 " is not found in a new list holding
  // only "12A12".
  const std::string now = rtl::Trim(newText) + " ";
  size_t start = 0;
  while (start < old.size()) {
    size_t end = old.find(' ', start);
    if (end == std::string::npos) end = old.size();
    // Two blanks in a row give an empty item, which is passed over instead of being counted as
    // lost.
    if (end > start && now.find(old.substr(start, end - start) + " ") == std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

// The next item of a blank-separated list; the rest is trimmed.
std::string NextStandItem(std::string& rest) {
  // Without a blank, substr takes all the text and the rest becomes empty, which ends the callers'
  // loops. Trimming the rest also swallows repeated blanks: "1Aa  2Bb" gives "1Aa" and leaves
  // "2Bb". The caller passes trimmed text, since a leading blank would give an empty item.
  size_t blank = rest.find(' ');
  std::string item = rest.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : rtl::Trim(rest.substr(blank));
  return item;
}

bool IsSmallAsciiLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------- stand rows

const TClassInfo& TMajPoPorostech::StaticClass() {
  using T = TMajPoPorostech;
  // PSK is written through SetPSK, so a value set by property name loses its blanks, while the
  // plain fields are stored as given. The two joined names are computed from the fields and have
  // no setter.
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TMajPoPorostech", &TObecnyLesniPrvek::StaticClass(), kOwnersUnit)
          .field("MAJ_DRUH", &T::MAJ_DRUH)
          .field("MAJ_KOD", &T::MAJ_KOD)
          .field("ODD", &T::ODD)
          .field("DIL", &T::DIL)
          .field("POR", &T::POR)
          .propT<std::string>(
              "PSK", [](T& row) { return row.PSK; }, [](T& row, const std::string& v) { row.SetPSK(v); })
          .field("JP", &T::JP)
          .field("KU_KOD", &T::KU_KOD)
          .read("ODD_DIL_POR", &T::GetODD_DIL_POR).stored(false)
          .read("ODD_DIL_PORtr", &T::GetODD_DIL_PORtr).stored(false)
          .field("OLH", &T::OLH);
  return info;
}

void TMajPoPorostech::SetPSK(const std::string& value) { PSK = RemoveSpaces(value); }

// Joins the parts without separators, which suits blank-separated lists because PSK set through
// SetPSK has no blanks. ODD 12, DIL "A" and POR "b" give "12Ab"; a JP other than 0 is added at the
// end, and JP 0 leaves no trace.
std::string TMajPoPorostech::GetODD_DIL_POR() const {
  return std::to_string(ODD) + DIL + POR + PSK + (JP != 0 ? std::to_string(JP) : std::string());
}

// Padding the number to four digits makes text order follow number order: 12 gives "0012Ab", which
// sorts before "0100Ab". PSK and JP are left out, so rows that differ only in them share this
// text.
std::string TMajPoPorostech::GetODD_DIL_PORtr() const { return PadLeft(std::to_string(ODD), 4, '0') + DIL + POR; }

const TClassInfo& TMajPoPorostechMN::StaticClass() {
  return rtl::PlainClassInfo<TMajPoPorostechMN>("TMajPoPorostechMN", TLesniMnozina::StaticClass(), kOwnersUnit);
}

TMajPoPorostechMN::TMajPoPorostechMN() {
  SetElementClass(TMajPoPorostech::StaticClass());
  PredponaName = "MajPoPor";
}

// A null list simply finds nothing, which lets callers pass the result of OLHList straight in. PSK
// is compared without blanks on both sides, the other parts exactly. The loop runs to the end, so
// with duplicates the last row wins.
TMajPoPorostech* TMajPoPorostechMN::FindStandRow(int32_t odd, const std::string& dil, const std::string& por,
                                                 const std::string& psk, TMajPoPorostechMN* list) {
  if (!list) return nullptr;
  const std::string wanted = RemoveSpaces(psk);
  TMajPoPorostech* found = nullptr;
  for (TElement* e : list->Prvky())
    if (auto* row = dynamic_cast<TMajPoPorostech*>(e);
        row && row->ODD == odd && row->DIL == dil && row->POR == por && RemoveSpaces(row->PSK) == wanted)
      found = row;
  return found;
}

// Passing -1 for jp or kuKod leaves that key out of the comparison; the other keys must match
// exactly. With several matches the last row is returned, so a search with -1 picks the last of
// the rows that differ only there.
TMajPoPorostech* TMajPoPorostechMN::FindByKeys(int32_t majDruh, const std::string& majKod, int32_t odd,
                                               const std::string& dil, const std::string& por, int32_t jp,
                                               int32_t kuKod) {
  TMajPoPorostech* found = nullptr;
  for (TElement* e : Prvky())
    if (auto* row = dynamic_cast<TMajPoPorostech*>(e);
        row && row->MAJ_DRUH == majDruh && row->MAJ_KOD == majKod && row->ODD == odd && row->DIL == dil &&
        row->POR == por && (jp == -1 || row->JP == jp) && (kuKod == -1 || row->KU_KOD == kuKod))
      found = row;
  return found;
}

// ---------------------------------------------------------------- owners

const TClassInfo& Tmajetky::StaticClass() {
  using T = Tmajetky;
  // Built once, by a lambda because the three numbered stand lists are registered in a loop that a
  // single chained expression could not hold.
  static const TClassInfo info = [] {
    // Some names do more than reach a field. Writing MAJ_KOD_C0 only parks the text in
    // majKodC0Ignored_, as the value read is derived from MAJ_KOD_C. OLH_C and ODB_SPR_C are two
    // names for one member, with OLH_C marked as not stored. LesniPoz_C and JinePoz_C are rounded
    // when read but written as given.
    rtl::ClassBuilder<T> b("Tmajetky", &TObecnyLesniPrvek::StaticClass(), kOwnersUnit);
    b.propT<std::string>(
         "MAJ_KOD_C", [](T& o) { return o.MAJ_KOD_C.str(); }, [](T& o, const std::string& v) { o.MAJ_KOD_C = v; })
        .propT<std::string>(
            "MAJ_KOD_C0", [](T& o) { return o.GetMAJ_KOD_C0(); },
            [](T& o, const std::string& v) { o.majKodC0Ignored_ = v; })
        .field("KU_KOD_C", &T::KU_KOD_C)
        .field("MAJ_NAZ_C", &T::MAJ_NAZ_C)
        .prop("MAJ_NAZ_C1", &T::GetMAJ_NAZ_C1, &T::SetMAJ_NAZ_C1)
        .prop("MAJ_NAZ_C2", &T::GetMAJ_NAZ_C2, &T::SetMAJ_NAZ_C2)
        .propT<std::string>(
            "MAJ_NAZ_C_DBF", [](T& o) { return o.MAJ_NAZ_C; },
            [](T& o, const std::string& v) { o.SetMAJ_NAZ_C_DBF(v); })
        .stored(false)
        .field("MAJ_DRUH_C", &T::MAJ_DRUH_C)
        .field("OLH_C", &T::ODB_SPR_C).stored(false)
        .field("LV_C", &T::LV_C)
        .field("PARCIS_C", &T::PARCIS_C)
        .field("PARPOD_C", &T::PARPOD_C)
        .field("PARDIL_C", &T::PARDIL_C)
        .field("PARVYM_C", &T::PARVYM_C)
        .field("DRUH_POZ_C", &T::DRUH_POZ_C)
        .field("PUPFL_C", &T::PUPFL_C)
        .field("TEZB_VYP_C", &T::TEZB_VYP_C)
        .field("TEZB_MAX_C", &T::TEZB_MAX_C)
        .propT<double>(
            "LesniPoz_C", [](T& o) { return o.GetLesniPoz_C(); }, [](T& o, double v) { o.LesniPoz_C = v; })
        .propT<double>(
            "JinePoz_C", [](T& o) { return o.GetJinePoz_C(); }, [](T& o, double v) { o.JinePoz_C = v; })
        .field("RodneCis_C", &T::RodneCis_C)
        .field("JmePrijm_C", &T::JmePrijm_C)
        .field("ICO_C", &T::ICO_C)
        .field("ObchodJm_C", &T::ObchodJm_C)
        .field("Zastupce_C", &T::Zastupce_C)
        .field("PSC_C", &T::PSC_C)
        .field("AdrObec_C", &T::AdrObec_C)
        .field("AdrUlice_C", &T::AdrUlice_C)
        .field("AdrCDomu_C", &T::AdrCDomu_C)
        .field("Obec_C", &T::Obec_C)
        .field("OSTATNI_C", &T::OSTATNI_C)
        .field("KOD_C", &T::KOD_C)
        .field("DOPLKOD_C", &T::DOPLKOD_C)
        .field("CISJEDN_C", &T::CISJEDN_C)
        .field("DATVYDANI_C", &T::DATVYDANI_C)
        .field("UZIVATEL_C", &T::UZIVATEL_C)
        .field("ZADATEL_C", &T::ZADATEL_C)
        .field("CISORG_C", &T::CISORG_C)
        .field("ODB_SPR_C", &T::ODB_SPR_C)
        .field("NAJDATE_C", &T::NAJDATE_C)
        .field("NAJPLAT_C", &T::NAJPLAT_C)
        .field("CJ_ROZHOD_C", &T::CJ_ROZHOD_C)
        .field("NAHRADA_C", &T::NAHRADA_C)
        .field("POZN_C", &T::POZN_C)
        .field("UZIV_C", &T::UZIV_C)
        .field("DOHODA_C", &T::DOHODA_C)
        .field("CjOU_C", &T::CjOU_C)
        .field("LES_URAD_nazev_C1", &T::LES_URAD_nazev_C1)
        .field("JmePrijmZpln_C", &T::JmePrijmZpln_C)
        .field("PSCZpln_C", &T::PSCZpln_C)
        .field("EMailZpln_C", &T::EMailZpln_C)
        .field("ObecZpln_C", &T::ObecZpln_C)
        .field("TelefonZpln_C", &T::TelefonZpln_C)
        .field("UliceZpln_C", &T::UliceZpln_C)
        .field("CDomuZpln_C", &T::CDomuZpln_C)
        .field("FaxZpln_C", &T::FaxZpln_C)
        .field("VPred_C", &T::VPred_C)
        .field("DnePred_C", &T::DnePred_C)
        .field("PrilohyPred_C", &T::PrilohyPred_C)
        .field("ZastOU_C", &T::ZastOU_C)
        .field("TEZB_VYCH_C", &T::TEZB_VYCH_C)
        .field("ZAS_CEL_C", &T::ZAS_CEL_C)
        .prop("PSC_txt_C", &T::GetPSC_txt_C, &T::SetPSC_txt_C)
        .field("PoznamkaDoMapy_C", &T::PoznamkaDoMapy_C)
        .read("NamePorostu", &T::GetNamePorostu).stored(false)
        .field("OLH1_C", &T::OLH1_C);
    // Registration order is kept as OLH1_C, NamePorostuOLH1, OLH2_C, NamePorostuOLH2 and so on,
    // which is why the second and third fields are added inside the loop.
    for (int n = 1; n <= 3; ++n) {
      if (n == 2) b.field("OLH2_C", &T::OLH2_C);
      if (n == 3) b.field("OLH3_C", &T::OLH3_C);
      static const char* const names[] = {"NamePorostuOLH1", "NamePorostuOLH2", "NamePorostuOLH3"};
      // n is captured by value because the accessors are called long after the loop has ended.
      b.propT<std::string>(
           names[n - 1], [n](T& o) { return o.GetNamePorostuOLH(n); },
           [n](T& o, const std::string& v) { o.SetNamePorostuOLH(n, v); })
          .stored(false);
    }
    return TClassInfo(b);
  }();
  return info;
}

Tmajetky::Tmajetky() { MAJ_KOD_C = "99999"; }

// Pads the code with zeros to 15 characters, so codes of different length compare in number order
// as text. The code a new owner starts with, "99999", gives "000000000099999".
std::string Tmajetky::GetMAJ_KOD_C0() const { return PadLeft(MAJ_KOD_C, 15, '0'); }

// Together with GetMAJ_NAZ_C2 this splits one stored name without loss: 300 characters come out as
// 254 here and 46 there. Both halves must use the same limit, or characters would be dropped or
// doubled.
std::string Tmajetky::GetMAJ_NAZ_C1() const {
  return MAJ_NAZ_C.size() > kNameHalf ? MAJ_NAZ_C.substr(0, kNameHalf) : MAJ_NAZ_C;
}

std::string Tmajetky::GetMAJ_NAZ_C2() const {
  return MAJ_NAZ_C.size() > kNameHalf ? MAJ_NAZ_C.substr(kNameHalf) : std::string();
}

// Converts on the way in only; reading the MAJ_NAZ_C_DBF property gives MAJ_NAZ_C as it is stored.
void Tmajetky::SetMAJ_NAZ_C_DBF(const std::string& value) { MAJ_NAZ_C = LetterTableToWin1250(value); }

// Rounds what is read and leaves the member with its full value, so code that uses the member
// directly may see more decimals than code that goes through the getter.
double Tmajetky::GetLesniPoz_C() const { return RoundTo4Decimals(LesniPoz_C); }
double Tmajetky::GetJinePoz_C() const { return RoundTo4Decimals(JinePoz_C); }

// The text last set wins over the number, which keeps its spacing and anything after '@'. PSC_C
// serves only while that text is empty. A result of "0", blanks aside, reads as empty, so an unset
// number does not show up as a zero.
std::string Tmajetky::GetPSC_txt_C() const {
  std::string text = pscText_.empty() ? std::to_string(PSC_C) : pscText_;
  return RemoveSpaces(text) == "0" ? std::string() : text;
}

// The text is kept whole, but the number comes only from the part before '@'. Without an '@' find
// gives npos and substr takes the entire text.
void Tmajetky::SetPSC_txt_C(const std::string& value) {
  pscText_ = value;
  PSC_C = DigitsToInt(value.substr(0, value.find('@')));
}

// Does not return null: an owner without an own list gets an empty one, so even a plain read can
// add an element to the owner.
TMajPoPorostechMN* Tmajetky::GetMajPoPorostech() {
  // The list is remembered by reference number rather than by pointer. IndexOf then confirms that
  // the object found still belongs to this owner; if not, the search below starts afresh.
  if (auto* own = dynamic_cast<TMajPoPorostechMN*>(TObject::FromRefNumber(ownList_)); own && IndexOf(own) >= 0)
    return own;
  // The own list is the first one that is no manager list (those carry names).
  for (TElement* e : Items())
    if (auto* list = dynamic_cast<TMajPoPorostechMN*>(e); list && !IsOLHListName(list->GetName())) {
      ownList_ = list->RefNumber();
      return list;
    }
  auto* list = new TMajPoPorostechMN();
  SetNextElement(list);
  ownList_ = list->RefNumber();
  return list;
}

// The range test comes first because OLHListName indexes its array with n. Null means a wrong n or
// a list that has not been created yet.
TMajPoPorostechMN* Tmajetky::OLHList(int n) {
  if (n < 1 || n > 3) return nullptr;
  const std::string wanted = UpperCaseAscii(OLHListName(n));
  for (TElement* e : Items())
    if (auto* list = dynamic_cast<TMajPoPorostechMN*>(e); list && UpperCaseAscii(list->GetName()) == wanted)
      return list;
  return nullptr;
}

// An existing list is returned as it is, so repeated calls add nothing. A wrong n gives null
// before any element is created.
TMajPoPorostechMN* Tmajetky::OLHListCreate(int n) {
  if (TMajPoPorostechMN* list = OLHList(n)) return list;
  if (n < 1 || n > 3) return nullptr;
  GetMajPoPorostech();  // the own list stays the first
  auto* list = new TMajPoPorostechMN();
  list->SetName(OLHListName(n));
  SetNextElement(list);
  return list;
}

// The leading blank is part of the value, and GetNamePorostuOLH builds its text the same way. An
// own list without rows therefore gives a single blank, not an empty text.
std::string Tmajetky::GetNamePorostu() {
  TMajPoPorostechMN* own = GetMajPoPorostech();
  if (own->GetPocetPrvku() >= kTooManyStands) return "příliš mnoho";
  return " " + own->JoinPropertyValues("ODD_DIL_POR", " ");
}

// A manager list that does not exist reads as an empty text and is not created by reading.
std::string Tmajetky::GetNamePorostuOLH(int n) {
  TMajPoPorostechMN* list = OLHList(n);
  return list ? " " + list->JoinPropertyValues("ODD_DIL_POR", " ") : std::string();
}

// Stands can be added to list n but not dropped from it: to take a stand away, it is written to
// another manager, and that call removes it here. The text is checked in full in a first pass and
// applied in a second, so a name that cannot be parsed leaves the lists unchanged.
void Tmajetky::SetNamePorostuOLH(int n, const std::string& value) {
  const std::string current = GetNamePorostuOLH(n);
  // Writing back exactly what was read ends here, with no message and no list created.
  if (value == current) return;
  const std::string wanted = rtl::Trim(value);
  if (HasLostStandToken(current, wanted)) {
    rtl::ShowMessage("V porostech OLH nelze mazat, pokud chcete ubrat porost, zapište jej k novému OLH. Oddělujte mezerou.");
    return;
  }
  TMajPoPorostechMN* own = GetMajPoPorostech();
  // First pass: every name must parse before anything moves.
  for (std::string rest = wanted; !rest.empty();) {
    const std::string item = NextStandItem(rest);
    std::string odd, dil, por, psk, error;
    ParseStandName(item, odd, dil, por, psk, error);
    if (!error.empty()) {
      rtl::ShowMessage("Chyba při vkládání porostu u OLH" + std::to_string(n) + ":" + Quoted(error));
      return;
    }
    // A stand the owner does not have is only reported, without a return. The second pass finds no
    // row for it and skips it, while the remaining stands are still moved.
    if (!TMajPoPorostechMN::FindStandRow(DigitsToInt(odd), dil, por, psk, own))
      rtl::ShowMessage(" Porost " + Quoted(item) + " nepatří majiteli.");
  }
  // Second pass: the owner's stands move into list n.
  for (std::string rest = wanted; !rest.empty();) {
    const std::string item = NextStandItem(rest);
    std::string odd, dil, por, psk, error;
    ParseStandName(item, odd, dil, por, psk, error);
    const int32_t oddNumber = DigitsToInt(odd);
    // Created inside the loop, so an empty text does not leave an empty manager list behind.
    TMajPoPorostechMN* list = OLHListCreate(n);
    // The text holds the stands already in the list along with the new ones, so those present are
    // passed over and not entered twice.
    if (TMajPoPorostechMN::FindStandRow(oddNumber, dil, por, psk, list)) continue;
    TMajPoPorostech* row = TMajPoPorostechMN::FindStandRow(oddNumber, dil, por, psk, own);
    if (!row) continue;
    list->SetNextElement(row);
    // Taking the row out of the other two manager lists keeps a stand under one manager. Otherwise
    // OLHOfStand would find it in two lists and settle on the one with the higher number.
    for (int other = 1; other <= 3; ++other)
      if (other != n)
        if (TMajPoPorostechMN* otherList = OLHList(other); otherList && otherList->IndexOf(row) >= 0)
          otherList->SetElementToRemove(row);
  }
}

const TClassInfo& TmajetkyMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TmajetkyMN>("TmajetkyMN", &TLesniMnozina::StaticClass(), kOwnersUnit)
          .field("TridenoPodle", &TmajetkyMN::TridenoPodle);
  return info;
}

TmajetkyMN::TmajetkyMN() {
  SetElementClass(Tmajetky::StaticClass());
  PredponaName = "CiMaj";
}

// Kind and code are compared as text without outer blanks, so "1 " equals "1" but "01" does not.
// If several owners match, the last one is returned.
Tmajetky* TmajetkyMN::FindMajetek(const std::string& majDruh, const std::string& majKod) {
  const std::string druh = rtl::Trim(majDruh), kod = rtl::Trim(majKod);
  Tmajetky* found = nullptr;
  for (TElement* e : Prvky())
    if (auto* owner = dynamic_cast<Tmajetky*>(e);
        owner && rtl::Trim(owner->MAJ_DRUH_C) == druh && rtl::Trim(owner->MAJ_KOD_C) == kod)
      found = owner;
  return found;
}

void TmajetkyMN::OLHOfStand(const std::string& majDruh, const std::string& majKod, int32_t odd,
                            const std::string& dil, const std::string& por, const std::string& psk, std::string& olh) {
  Tmajetky* owner = FindMajetek(majDruh, majKod);
  if (!owner) {
    olh.clear();
    return;
  }
  // The owner's general manager is the default, and a numbered list that holds the stand overrides
  // it. Lists are tried from 1 to 3 without stopping, so the highest one that matches decides.
  olh = owner->ODB_SPR_C;
  // The order of this array must match the list numbers: entry n - 1 is the manager for list n.
  const std::string* managers[] = {&owner->OLH1_C, &owner->OLH2_C, &owner->OLH3_C};
  for (int n = 1; n <= 3; ++n)
    if (TMajPoPorostechMN::FindStandRow(odd, dil, por, psk, owner->OLHList(n))) olh = *managers[n - 1];
}

// An owner not yet present is put into this set. For one already present only the manager text is
// combined; stands and other fields of the argument are not taken over, and the argument itself is
// neither kept nor deleted here.
void TmajetkyMN::MergeOwner(Tmajetky* owner) {
  if (!owner) return;
  Tmajetky* present = FindMajetek(owner->MAJ_DRUH_C, owner->MAJ_KOD_C);
  if (!present) {
    SetNextElement(owner);
    return;
  }
  // Blanks are ignored only for the comparison; the text that gets stored keeps them.
  const std::string mine = RemoveSpaces(present->ODB_SPR_C), theirs = RemoveSpaces(owner->ODB_SPR_C);
  if (mine == theirs) return;
  // An empty manager gives way to a filled one, and two different ones become the common text.
  // Merging "A" with "" leaves "A", while "A" with "B" gives "Více OLH", which then stays through
  // further merges.
  if (mine.empty()) present->ODB_SPR_C = owner->ODB_SPR_C;
  else if (!theirs.empty()) present->ODB_SPR_C = "Více OLH";
}

TMajPoPorostech* FindOwnerStandRow(TmajetkyMN* owners, int32_t odd, const std::string& dil, const std::string& por,
                                   const std::string& psk, Tmajetky*& owner) {
  // Cleared before the null test, so the caller gets a null owner whenever no row is returned.
  owner = nullptr;
  TMajPoPorostech* found = nullptr;
  if (!owners) return nullptr;
  const std::string wanted = RemoveSpaces(psk);
  for (TElement* e : owners->Prvky()) {
    auto* candidate = dynamic_cast<Tmajetky*>(e);
    if (!candidate) continue;
    // GetMajPoPorostech adds an empty own list to an owner that lacks one, so this search may
    // change the owners it passes through. Row and owner are set together and always belong to
    // each other; the last match wins.
    for (TElement* r : candidate->GetMajPoPorostech()->Prvky())
      if (auto* row = dynamic_cast<TMajPoPorostech*>(r);
          row && row->ODD == odd && row->DIL == dil && row->POR == por && RemoveSpaces(row->PSK) == wanted) {
        found = row;
        owner = candidate;
      }
  }
  return found;
}

// ---------------------------------------------------------------- stand names

void SplitStandName(const std::string& name, std::string& odd, std::string& dil, std::string& por,
                    std::string& psk) {
  // Outputs are emptied first, so a name that ends early leaves the later parts empty instead of
  // stale. For the same reason name must not be one of the output strings.
  odd.clear();
  dil.clear();
  por.clear();
  psk.clear();
  size_t i = 0;
  while (i < name.size() && IsAsciiDigit(name[i])) ++i;
  odd = name.substr(0, i);
  if (i >= name.size()) return;
  dil = name.substr(i, 1);
  if (++i >= name.size()) return;
  // What follows the one-character DIL decides the rest. A digit means there is no POR and
  // everything left is PSK, so "12A3b" gives 12, "A", "" and "3b". Another character is POR, so
  // "12Ab" gives 12, "A" and "b", and "12Ab1" also puts "1" into PSK.
  if (IsAsciiDigit(name[i])) {
    psk = name.substr(i);
    return;
  }
  por = name.substr(i, 1);
  psk = name.substr(i + 1);
}

void ParseStandName(const std::string& name, std::string& odd, std::string& dil, std::string& por,
                    std::string& psk, std::string& error) {
  // Splits first and judges the parts afterwards, so the outputs are filled even when error is
  // set. Callers must test error: empty means the name is good. Tests run from left to right and
  // the first that fails gives the message; dil is known to be non-empty before its first
  // character is read. A name such as "12Ab1", with both POR and PSK, is refused.
  SplitStandName(name, odd, dil, por, psk);
  error.clear();
  const std::string start = "Jmeno porostu nebo porostni skupiny " + Quoted(name);
  if (odd.empty()) {
    error = start + " musí obsahovat císlo oddělení.";
  } else if (dil.empty()) {
    error = start + " musí obsahovat označení dílce.";
  } else if (IsSmallAsciiLetter(dil[0])) {
    error = start + " musí být označení dílce velkým písmenem.";
  } else if (por.empty() && psk.empty()) {
    error = "V " + Quoted(name) + " musí být jméno porostu nebo porostni skupiny.";
  } else if (!por.empty() && !psk.empty()) {
    error = "V " + Quoted(name) + " je jméno porostu " + Quoted(por) +
            " a zaroveň jméno por.skupiny \"\" Může být uvedeno buď jedno nebo druhé.";
  } else if (!psk.empty()) {
    // The normalized text is checked by position: blank or digit, digit, then blank or small
    // letter. The length test stands first because it guards the three index reads. Only a good
    // value replaces psk, so the message still quotes what was typed.
    const std::string normal = NormalizePsk(psk);
    const bool good = normal.size() >= 3 && (normal[0] == ' ' || IsAsciiDigit(normal[0])) &&
                      IsAsciiDigit(normal[1]) && (normal[2] == ' ' || IsSmallAsciiLetter(normal[2]));
    if (good) psk = normal;
    else error = "V " + Quoted(name) + " je jméno porostní skupiny  " + Quoted(psk) + " uvedeno chybně. ";
  }
}

// ---------------------------------------------------------------- changes by owner

const TClassInfo& TTransforDleMajitele::StaticClass() {
  using T = TTransforDleMajitele;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TTransforDleMajitele", &TObecnyLesniPrvek::StaticClass(), kOwnersUnit)
          .field("ODD", &T::ODD)
          .field("DIL", &T::DIL)
          .field("POR", &T::POR)
          .field("MAJ_DRUH", &T::MAJ_DRUH)
          .field("MAJ_KOD", &T::MAJ_KOD)
          .prop("Zmena_nazev", &T::GetZmena_nazev, &T::SetZmena_nazev)
          .read("celeOzn", &T::GetceleOzn).stored(false)
          .read("OddDilPor", &T::GetOddDilPor).stored(false);
  return info;
}

// Only TypZmeny is held; the text is translated on each read and write, so the two cannot drift
// apart.
std::string TTransforDleMajitele::GetZmena_nazev() const { return TypZmenyToStr(TypZmeny); }
void TTransforDleMajitele::SetZmena_nazev(const std::string& value) { TypZmeny = StrToTypZmeny(value); }

std::string TTransforDleMajitele::GetceleOzn() const {
  return "MAJDR:" + std::to_string(MAJ_DRUH) + "MAJKOD:" + MAJ_KOD + " por:" +
         Quoted(std::to_string(ODD) + DIL + POR) + " Zmena: " + GetZmena_nazev();
}

// Adding 10000 gives every ODD from 0 to 9999 five digits, so text order follows number order: 12
// gives "10012Ab" and 100 gives "10100Ab".
std::string TTransforDleMajitele::GetOddDilPor() const { return std::to_string(ODD + 10000) + DIL + POR; }

const TClassInfo& TTransforDleMajiteleMN::StaticClass() {
  return rtl::PlainClassInfo<TTransforDleMajiteleMN>("TTransforDleMajiteleMN", TLesniMnozina::StaticClass(),
                                                     kOwnersUnit);
}

TTransforDleMajiteleMN::TTransforDleMajiteleMN() {
  SetElementClass(TTransforDleMajitele::StaticClass());
  PredponaName = "Transf";
}

// ---------------------------------------------------------------- cadastral lookups

void FindCadastralArea(int32_t code, db::TTable& table, db::TDataSet* second, int32_t& identCis, int32_t& cisOrp,
                       bool& found) {
  table.SetKey();
  table.FieldByName("KATUZ").SetAsInteger(code);
  table.GotoNearest();
  // GotoNearest may stop on a neighbouring record or at the end of the table, so the key is
  // compared again before it counts as found.
  found = !table.Eof() && table.FieldByName("KATUZ").AsInteger() == code;
  // Read whether or not the code was found, so the caller must look at found before using
  // identCis.
  identCis = table.FieldByName("IDENTCIS").AsInteger();
  // Taken from the record the second data set currently stands on, since nothing here positions
  // it; a CISORP of 1234 gives 201234. Without a second data set the result is 0.
  cisOrp = second ? second->FieldByName("CISORP").AsInteger() + 200000 : 0;
}

// Returns -1 when no record has exactly this number; as above, the nearest record alone is not
// proof of a match.
int32_t KatuzOfNKatuz(int32_t nKatUz, db::TTable& table) {
  table.SetKey();
  table.FieldByName("N_KATUZ").SetAsInteger(nKatUz);
  table.GotoNearest();
  if (!table.Eof() && table.FieldByName("N_KATUZ").AsInteger() == nKatUz) return table.FieldByName("KATUZ").AsInteger();
  return -1;
}

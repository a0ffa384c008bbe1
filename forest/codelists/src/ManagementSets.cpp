// The management sets, the MZD rows and the proposed interventions.
#include "codelists/ManagementSets.h"

#include "codelists/PlanningTables.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"

namespace {

constexpr const char* kManagementSetUnit = "CiselNerion";

// The items of a "$" list; an empty text is one empty item.
std::vector<std::string> DollarItems(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    size_t at = text.find('$', start);
    // Empty items are kept: "A$B$" gives "A", "B" and an empty third item.
    items.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return items;
    start = at + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------- TCisHs

const TClassInfo& TCisHs::StaticClass() {
  using T = TCisHs;
  // JdeDoSestavDTO is written through its setter, so a value assigned by property is reduced to
  // "A" or "N". POC_OBNOVY is calculated on reading and therefore not stored.
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TCisHs", &TObecnyLesniPrvek::StaticClass(), kManagementSetUnit)
          .read("LHC_KOD", &TObecnyLesniPrvek::GetLHC_KODOwnEnt).stored(false)
          .propT<int32_t>(
              "CISLO_HS", [](T& r) { return int32_t(r.CISLO_HS); }, [](T& r, int32_t v) { r.CISLO_HS = v; })
          .field("NAZEV_HS", &T::NAZEV_HS)
          .field("HOSP_ZP", &T::HOSP_ZP)
          .field("OBMYTI", &T::OBMYTI)
          .field("OBN_DOBA", &T::OBN_DOBA)
          .read("POC_OBNOVY", &T::GetPOC_OBNOVY).stored(false)
          .field("PovolenaTezbaPod80DleObmyti", &T::PovolenaTezbaPod80DleObmyti)
          .propT<std::string>(
              "JdeDoSestavDTO", [](T& row) { return row.JdeDoSestavDTO; },
              [](T& row, const std::string& value) { row.SetJdeDoSestavDTO(value); })
          .field("MZD", &T::MZD)
          .field("POC_PROR", &T::POC_PROR)
          .field("POC_PROB", &T::POC_PROB)
          .field("POC_MYTKLID", &T::POC_MYTKLID)
          .field("ODVOZ_TEZ", &T::ODVOZ_TEZ);
  return info;
}

// The first text of each pair matches a property name registered in TCisHs::StaticClass, so a
// renamed property must be changed here too. The read-only LHC_KOD and POC_OBNOVY have no caption.
const std::vector<std::pair<const char*, const char*>>& CisHsCaptions() {
  static const std::vector<std::pair<const char*, const char*>> captions = {
      {"CISLO_HS", "Číslo@$&HS"},
      {"NAZEV_HS", "Název@$&hosp.souboru"},
      {"HOSP_ZP", "Hosp.@$&způs."},
      {"OBMYTI", "Obmýtí"},
      {"OBN_DOBA", "Obnovní@$&doba"},
      {"PovolenaTezbaPod80DleObmyti", "Povol.tezba@$& pod 80@$&dle obmýtí"},
      {"JdeDoSestavDTO", "Jde do@$&sestav DTO"},
      {"MZD", "MZD@$&%"},
      {"POC_PROR", "Počátek@$&prořez."},
      {"POC_PROB", "Počátek@$&probír."},
      {"POC_MYTKLID", "Počátek@$&mýtního@$&klidu"},
      {"ODVOZ_TEZ", "Odvození@$&těžeb"},
  };
  return captions;
}

// Goes back half of OBN_DOBA from OBMYTI and takes the first year of the decade: 110 and 30 give
// 110 - 15 = 95, then 90 + 1 = 91. All divisions drop the remainder.
int32_t TCisHs::GetPOC_OBNOVY() const { return (OBMYTI - OBN_DOBA / 2) / 10 * 10 + 1; }

void TCisHs::SetJdeDoSestavDTO(const std::string& value) {
  const std::string v = UpperCaseAscii(RemoveSpaces(value));
  // Only a text starting with N, in either case and after spaces are removed, means "N";
  // everything else, empty text included, becomes "A".
  JdeDoSestavDTO = !v.empty() && v[0] == 'N' ? "N" : "A";
}

// The first rule that applies wins, so the order matters: a felling percentage of at least 1 comes
// before all the age limits. With no felling, POC_MYTKLID = 0, POC_PROB = 30 and POC_PROR = 10,
// age 43 gives "v10" and age 13 gives "p1". A limit below 1 switches its rule off.
void TCisHs::ZasahDlePHS(int32_t age, std::string& zasah) const {
  const int32_t percent = CalcProcentoTODleObmObn(age, OBMYTI, OBN_DOBA);
  if (percent >= 1) zasah = "t" + std::to_string(percent);
  else if (POC_MYTKLID >= 1 && age >= POC_MYTKLID) zasah = "o";
  else if (POC_PROB >= 1 && age >= POC_PROB) zasah = "v10";
  else if (POC_PROR >= 1 && age >= POC_PROR) zasah = "p1";
  else zasah = "o";
}

const TClassInfo& TCisHsMN::StaticClass() {
  using T = TCisHsMN;
  static const TClassInfo info = rtl::ClassBuilder<T>("TCisHsMN", &TLesniMnozina::StaticClass(), kManagementSetUnit)
                                     .read("HScoNejdouDoSestavDTO", &T::GetHScoNejdouDoSestavDTO)
                                     .stored(false);
  return info;
}

TCisHsMN::TCisHsMN() {
  SetElementClass(TCisHs::StaticClass());
  PredponaName = "CiHS";
}

// Joins the numbers of the rows marked "N" with commas, in the order of Prvky(); the text is empty
// when there are none.
std::string TCisHsMN::GetHScoNejdouDoSestavDTO() {
  std::string out;
  for (TElement* e : Prvky())
    if (auto* row = dynamic_cast<TCisHs*>(e); row && row->JdeDoSestavDTO == "N")
      out += (out.empty() ? "" : ",") + std::to_string(row->CISLO_HS);
  return out;
}

// ---------------------------------------------------------------- MZD rows

const TClassInfo& TMZDHospSoub::StaticClass() {
  using T = TMZDHospSoub;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TMZDHospSoub", &TObecnyLesniPrvek::StaticClass(), kManagementSetUnit)
          .read("LHC_KOD", &TObecnyLesniPrvek::GetLHC_KODOwnEnt).stored(false)
          .field("CISLO_HS", &T::CISLO_HS)
          .field("MZD", &T::MZD)
          .field("DR_ZKR", &T::DR_ZKR)
          .field("LT_SLT", &T::LT_SLT)
          .read("CISLOHS_LTSLT", &T::GetCISLOHS_LTSLT);
  return info;
}

// Pads both parts so that the keys line up: number 45 with "2K" gives "00045" followed by "2K" and
// one blank.
std::string TMZDHospSoub::GetCISLOHS_LTSLT() const {
  return PadLeft(std::to_string(CISLO_HS), 5, '0') + PadRight(LT_SLT, 3, ' ');
}

const TClassInfo& TMZDHospSoubMN::StaticClass() {
  return rtl::PlainClassInfo<TMZDHospSoubMN>("TMZDHospSoubMN", TLesniMnozina::StaticClass(), kManagementSetUnit);
}

TMZDHospSoubMN::TMZDHospSoubMN() {
  SetElementClass(TMZDHospSoub::StaticClass());
  PredponaName = "MzdHS";
}

// Replaces each row by one row for every pair of species and type: "SM$BK" with "3K$4K$5S" makes 2
// * 3 = 6 rows. A row without any "$" is replaced as well, by a single row with a longer name.
void TMZDHospSoubMN::ExpandLists() {
  // A copy of the pointers, so adding and freeing elements does not disturb the loop.
  const std::vector<TElement*> rows = Prvky();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    auto* row = dynamic_cast<TMZDHospSoub*>(*it);
    if (!row) continue;
    const std::string name = row->GetName();
    for (const std::string& species : DollarItems(row->DR_ZKR))
      for (const std::string& type : DollarItems(row->LT_SLT)) {
        auto* added = new TMZDHospSoub();
        added->CISLO_HS = row->CISLO_HS;
        added->MZD = row->MZD;
        added->DR_ZKR = species;
        added->LT_SLT = type;
        added->SetName(name + "_" + species + "_" + type);
        SetNextElement(added);
        // Lets waiting messages be handled during a long run. Their handlers must not free
        // elements of this set, because rows still holds plain pointers to them.
        Application().ProcessMessages();
      }
    Application().ProcessMessages();
    // Freed only after both loops, which still read the fields of the old row.
    FreeElement(row);
    Application().ProcessMessages();
  }
}

// Multiplies what is left after each finished decade, taking the percentages at ages 1, 11, 21 and
// so on up to age - 10. Age 30 uses ages 1 and 11; fellings of 20 and 50 percent there would leave
// 0.8 * 0.5, or 40 percent. Below age 11 the loop does not run and the result is 100.
double RemainingStockPercent(int32_t age, int32_t obmyti, int32_t obnDoba) {
  double left = 1;
  for (int32_t v = 1; v <= age - 10; v += 10) left *= 1 - CalcProcentoTODleObmObn(v, obmyti, obnDoba) / 100.0;
  return left * 100;
}

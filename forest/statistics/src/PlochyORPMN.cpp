// The summaries by forest office municipality (ORP).
#include "statistics/PlochyORPMN.h"

#include <unordered_map>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

// The class record is built once, on the first call, and lives until the program ends. The text
// given with each member is the name by which it is reached at run time: TableCard below names the
// same members as the source of its columns, so a member renamed here must be renamed there too.
const TClassInfo& TPlochyORP_FenKlas::StaticClass() {
  using R = TPlochyORP_FenKlas;
  static const TClassInfo info = rtl::ClassBuilder<R>("TPlochyORP_FenKlas", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nORP", &R::nORP)
                                     .field("nORP_Nazev", &R::nORP_Nazev)
                                     .field("nLES_OBL", &R::nLES_OBL)
                                     .field("nLES_OBL_Nazev", &R::nLES_OBL_Nazev)
                                     .field("nDR_ZKR", &R::nDR_ZKR)
                                     .field("nPlochaA", &R::nPlochaA)
                                     .field("nPlochaB", &R::nPlochaB)
                                     .read("ORP_LES_OBL", &R::GetORP_LES_OBL);
  return info;
}

// Joins the two codes at fixed widths with leading zeros: municipality 1234 and region "10" give
// "00001234" and "0010", so "000012340010".
std::string TPlochyORP_FenKlas::GetORP_LES_OBL() const {
  return PadLeft(std::to_string(nORP), 8, '0') + PadLeft(nLES_OBL, 4, '0');
}

const TClassInfo& TPlochyORP_KatParKod::StaticClass() {
  using R = TPlochyORP_KatParKod;
  static const TClassInfo info = rtl::ClassBuilder<R>("TPlochyORP_KatParKod", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nORP", &R::nORP)
                                     .field("nORP_Nazev", &R::nORP_Nazev)
                                     .field("nPlocha11", &R::nPlocha11)
                                     .field("nPlocha12", &R::nPlocha12)
                                     .field("nPlocha13", &R::nPlocha13)
                                     .field("nPlocha14", &R::nPlocha14)
                                     .field("nPlochaJC", &R::nPlochaJC);
  return info;
}

const TClassInfo& TPlochyORP_SK_BzlJpOst::StaticClass() {
  using R = TPlochyORP_SK_BzlJpOst;
  static const TClassInfo info = rtl::ClassBuilder<R>("TPlochyORP_SK_BzlJpOst", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nORP", &R::nORP)
                                     .field("nORP_Nazev", &R::nORP_Nazev)
                                     .field("nPlochaSkup", &R::nPlochaSkup)
                                     .field("nPlochaBzl", &R::nPlochaBzl)
                                     .field("nPlochaJP", &R::nPlochaJP)
                                     .field("nPlochaOst", &R::nPlochaOst);
  return info;
}

const TClassInfo& TPlochyORP_FenKlasMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyORP_FenKlasMN>("TPlochyORP_FenKlasMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}
const TClassInfo& TPlochyORP_KatParKodMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyORP_KatParKodMN>("TPlochyORP_KatParKodMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}
const TClassInfo& TPlochyORP_SK_BzlJpOstMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyORP_SK_BzlJpOstMN>("TPlochyORP_SK_BzlJpOstMN", TSouhrnnaMnozina::StaticClass(),
                                                      "Souhrny");
}

// The ORP names of one division come from the same code lists: each code is
// looked up once.
class TOrpNameCache {
 public:
  // Calls the name lookup only for a code not yet held, so the first element with a code supplies
  // the name for all later ones. The reference points into the map; an unordered_map keeps its
  // entries in place as it grows, so it stays valid for as long as the cache does.
  const std::string& Of(TLesniPlosnyPrvek& element) {
    const int32_t orp = element.GetLES_URAD();
    auto it = names_.find(orp);
    if (it == names_.end()) it = names_.emplace(orp, element.GetLES_URAD_NazevBezCisla()).first;
    return it->second;
  }

 private:
  std::unordered_map<int32_t, std::string> names_;
};

// ---------------------------------------------------------------- phenotype classes

TPlochyORP_FenKlasMN::TPlochyORP_FenKlasMN() {
  SetElementClass(TPlochyORP_FenKlas::StaticClass());
  PredponaName = "ORP_FenKlas";
}

void TPlochyORP_FenKlasMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  TOrpNameCache names;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      // The region is read once for the stand, whereas the municipality is read for each stand
      // group below. Groups of one stand can therefore go to different rows.
      const std::string region = por->GetLES_OBL();
      std::string regionName;
      // A flag rather than an empty name marks the lookup as done, since the name found may itself
      // be empty. A stand without species in class A or B never triggers the lookup.
      bool regionNamed = false;
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        const int32_t orp = psk->GetLES_URAD();
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          // Has to run before the loop below, which reads PLOCHA_DREVINY of each species.
          et->GetDrevinaMN()->ComputePLOCHA_DREVINY();
          for (TDrevina* dr : ElementsOf<TDrevina>(et->GetDrevinaMN())) {
            const std::string kind = dr->GetGEN_KLAS();
            // The comparison is exact: any other class, an empty one included, is skipped before a
            // row is asked for, so it leaves neither area nor an empty row.
            if (kind != "A" && kind != "B") continue;
            if (!regionNamed) {
              regionName = por->GetLES_OBL_nazev();
              regionNamed = true;
            }
            const std::string species = dr->GetDR_ZKR();
            // One row per municipality, species and region. Municipality 123, species "SM" and
            // region "10" give "-------123SM --10"; the fixed widths keep the three parts from
            // running into each other.
            auto& row = Row<TPlochyORP_FenKlas>(PadLeft(std::to_string(orp), 10, '-') + PadRight(species, 3, ' ') +
                                                PadLeft(region, 4, '-'));
            row.nORP = orp;
            row.nORP_Nazev = names.Of(*psk);
            row.nDR_ZKR = species;
            row.nLES_OBL = region;
            row.nLES_OBL_Nazev = regionName;
            // The condition picks the column itself, not its value, so AccumulateArea changes the
            // member of the row. An area of 0.4 in class "B" goes to nPlochaB and leaves nPlochaA
            // as it was.
            AccumulateArea(kind == "A" ? row.nPlochaA : row.nPlochaB, dr->PLOCHA_DREVINY);
          }
        }
      }
    }
}

const TSummaryTableCard& TPlochyORP_FenKlasMN::TableCard() const {
  // Built by a lambda because LineLabels is changed after the braces have filled the card, while
  // the finished card is const. It is made once and callers get a reference to it.
  static const TSummaryTableCard card = [] {
    TSummaryTableCard c{"OrpGenKl.db",
                        {{"ORP", 'I', 0, "nORP"},
                         {"DR_ZKR", 'A', 3, "nDR_ZKR"},
                         {"LES_OBL", 'A', 3, "nLES_OBL"},
                         {"PLOCHAA", 'N', 0, "nPlochaA"},
                         {"PLOCHAB", 'N', 0, "nPlochaB"}},
                        "AAA",
                        "ORP;DR_ZKR;LES_OBL",
                        TIndexLine::WithIndex};
    c.LineLabels[0] = "OrpFenKl.db";
    return c;
  }();
  return card;
}

// ---------------------------------------------------------------- parcel kinds

TPlochyORP_KatParKodMN::TPlochyORP_KatParKodMN() {
  SetElementClass(TPlochyORP_KatParKod::StaticClass());
  PredponaName = "ORP_KatParKod";
}

// Takes stand groups, unstocked land and other land alike, as it needs only what their common base
// class offers. The municipality alone makes the key, so the three kinds share one row.
void TPlochyORP_KatParKodMN::Add(TLesniPlosnyPrvek& element, TOrpNameCache& names) {
  const int32_t orp = element.GetLES_URAD();
  auto& row = Row<TPlochyORP_KatParKod>(PadLeft(std::to_string(orp), 10, '-'));
  row.nORP = orp;
  row.nORP_Nazev = names.Of(element);
  const double area = element.GetPlocha();
  // Codes 11 to 14 have a column each and every other code, 0 included, goes to nPlochaJC. Each
  // element thus adds to exactly one column, and a new code with its own column needs a case here,
  // a registered member and an entry in TableCard.
  switch (element.KAT_PAR_KOD) {
    case 11: AccumulateArea(row.nPlocha11, area); break;
    case 12: AccumulateArea(row.nPlocha12, area); break;
    case 13: AccumulateArea(row.nPlocha13, area); break;
    case 14: AccumulateArea(row.nPlocha14, area); break;
    default: AccumulateArea(row.nPlochaJC, area); break;
  }
}

void TPlochyORP_KatParKodMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  TOrpNameCache names;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      // TOstatni elements are not walked here, so the five columns can cover less land than the
      // four of the set below, which includes them.
      for (TPorostniSkupina* e : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) Add(*e, names);
      for (TBezlesi* e : ElementsOf<TBezlesi>(por->GetBezlesiMN())) Add(*e, names);
      for (TJinyPozemek* e : ElementsOf<TJinyPozemek>(por->GetJinyPozemekMN())) Add(*e, names);
    }
}

const TSummaryTableCard& TPlochyORP_KatParKodMN::TableCard() const {
  static const TSummaryTableCard card{"ORPKatPar.db",
                                      {{"ORP", 'I', 0, "nORP"},
                                       {"PLOCHA11", 'N', 0, "nPlocha11"},
                                       {"PLOCHA12", 'N', 0, "nPlocha12"},
                                       {"PLOCHA13", 'N', 0, "nPlocha13"},
                                       {"PLOCHA14", 'N', 0, "nPlocha14"},
                                       {"PLOCHAJC", 'N', 0, "nPlochaJC"}},
                                      "AAA",
                                      "ORP",
                                      TIndexLine::WithIndex};
  return card;
}

// ---------------------------------------------------------------- kinds of land

TPlochyORP_SK_BzlJpOstMN::TPlochyORP_SK_BzlJpOstMN() {
  SetElementClass(TPlochyORP_SK_BzlJpOst::StaticClass());
  PredponaName = "ORP_SK_BzlJpOst";
}

// The key is the bare number, such as "123", without the dashes the two sets above use. All four
// loops of ComputeDivision get their row here, so they cannot drift apart in how they form it.
TPlochyORP_SK_BzlJpOst& TPlochyORP_SK_BzlJpOstMN::RowOf(TLesniPlosnyPrvek& element) {
  const int32_t orp = element.GetLES_URAD();
  auto& row = Row<TPlochyORP_SK_BzlJpOst>(std::to_string(orp));
  row.nORP = orp;
  return row;
}

void TPlochyORP_SK_BzlJpOstMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  TOrpNameCache names;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      for (TPorostniSkupina* e : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        auto& row = RowOf(*e);
        row.nORP_Nazev = names.Of(*e);
        AccumulateArea(row.nPlochaSkup, e->GetPlocha());
      }
      for (TBezlesi* e : ElementsOf<TBezlesi>(por->GetBezlesiMN())) AccumulateArea(RowOf(*e).nPlochaBzl, e->GetPlocha());
      for (TJinyPozemek* e : ElementsOf<TJinyPozemek>(por->GetJinyPozemekMN())) AccumulateArea(RowOf(*e).nPlochaJP, e->GetPlocha());
      for (TOstatni* e : ElementsOf<TOstatni>(por->GetOstatniMN())) AccumulateArea(RowOf(*e).nPlochaOst, e->GetPlocha());
    }
}

const TSummaryTableCard& TPlochyORP_SK_BzlJpOstMN::TableCard() const {
  // Each column names a member registered in TPlochyORP_SK_BzlJpOst::StaticClass; nORP_Nazev is
  // not among them, so the table holds the municipality by code only.
  static const TSummaryTableCard card{"OrpPlo.db",
                                      {{"ORP", 'I', 0, "nORP"},
                                       {"PLOCHSKU", 'N', 0, "nPlochaSkup"},
                                       {"PLOCHBZL", 'N', 0, "nPlochaBzl"},
                                       {"PLOCHJP", 'N', 0, "nPlochaJP"},
                                       {"PLOCHOST", 'N', 0, "nPlochaOst"}},
                                      "",
                                      "",
                                      TIndexLine::WithIndex};
  return card;
}

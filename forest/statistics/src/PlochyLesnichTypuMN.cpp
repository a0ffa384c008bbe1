// The forest-type and trophic-series summaries.
#include "statistics/PlochyLesnichTypuMN.h"

#include "db/DataSet.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"

// Takes the tens and hundreds digits of the number: 1453 % 1000 is 453, and 453 / 10 gives "45".
// Leading zeros are lost, so 1013 gives "1".
std::string HsToChs(int32_t hs) { return std::to_string((hs % 1000) / 10); }

// Entries made with read are computed when asked for and are not stored; CHS_LT is put together
// from nCHS and nLT.
const TClassInfo& TPlochyLesnichTypu::StaticClass() {
  using R = TPlochyLesnichTypu;
  static const TClassInfo info = rtl::ClassBuilder<R>("TPlochyLesnichTypu", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nLT", &R::nLT)
                                     .field("nCHS", &R::nCHS)
                                     .field("nPlocha", &R::nPlocha)
                                     .read("nSLT", &R::GetnSLT)
                                     .read("CHS_LT", &R::GetCHS_LT);
  return info;
}

// Has the same form as the row key in ComputeDivision: nCHS 45 with nLT "3K1" gives "-453K1".
// Change both together.
std::string TPlochyLesnichTypu::GetCHS_LT() const { return PadLeft(std::to_string(nCHS), 3, '-') + nLT; }

const TClassInfo& TPlochyLesnichTypuHolvek::StaticClass() {
  using R = TPlochyLesnichTypuHolvek;
  static const TClassInfo info =
      rtl::ClassBuilder<R>("TPlochyLesnichTypuHolvek", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("nLT", &R::nLT)
          .field("nNazevLT", &R::nNazevLT)
          .field("nEkologickaRada", &R::nEkologickaRada)
          .field("nPlocha", &R::nPlocha);
  return info;
}

const TClassInfo& TPlochyTrofickychRad::StaticClass() {
  using R = TPlochyTrofickychRad;
  static const TClassInfo info = rtl::ClassBuilder<R>("TPlochyTrofickychRad", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nTrofickaRada", &R::nTrofickaRada)
                                     .field("nPlocha", &R::nPlocha);
  return info;
}

const TClassInfo& TPlochyLesnichTypuMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyLesnichTypuMN>("TPlochyLesnichTypuMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}
const TClassInfo& TPlochyLesnichTypuHolvekMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPlochyLesnichTypuHolvekMN>("TPlochyLesnichTypuHolvekMN", &TSouhrnnaMnozina::StaticClass(),
                                                    "Souhrny")
          .field("SumaPlochy", &TPlochyLesnichTypuHolvekMN::SumaPlochy);
  return info;
}
const TClassInfo& TPlochyTrofickychRadMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyTrofickychRadMN>("TPlochyTrofickychRadMN", TSouhrnnaMnozina::StaticClass(),
                                                    "Souhrny");
}

// ---------------------------------------------------------------- management-set group and forest type

TPlochyLesnichTypuMN::TPlochyLesnichTypuMN() {
  SetElementClass(TPlochyLesnichTypu::StaticClass());
  PredponaName = "CHS_LT";
}

// Sums the group areas by management-set group and forest type. A group of stands without storeys
// cannot be placed, because the management set is stored in the storey; it is reported and left
// out of the totals.
void TPlochyLesnichTypuMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  TRefusedRows refused;  // the groups without a storey, told once
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        const std::vector<TEtaz*> storeys = ElementsOf<TEtaz>(psk->GetEtazMN());
        if (storeys.empty()) {
          TellRefused(psk->GetCeleOznaceni() + "neobsahuje žádnou etáž");
          continue;
        }
        // The first storey decides for the whole group, and the check above guarantees that there
        // is one. The area is thus counted once, whatever the other storeys hold.
        const std::string chs = HsToChs(storeys.front()->HS);
        auto& row = Row<TPlochyLesnichTypu>(PadLeft(chs, 3, '-') + psk->LT);
        row.nLT = psk->LT;
        // Cannot fail, since the text was produced from a number by HsToChs.
        row.nCHS = std::stoi(chs);
        AccumulateArea(row.nPlocha, psk->GetPlocha());
      }
}

// The index uses the number CHS and the text LT as separate columns; the joined key of the rows is
// not written.
const TSummaryTableCard& TPlochyLesnichTypuMN::TableCard() const {
  static const TSummaryTableCard card{"CHS_LT.db",
                                      {{"CHS", 'I', 0, "nCHS"}, {"LT", 'A', 3, "nLT"}, {"PLOCHA", 'N', 0, "nPlocha"}},
                                      "AAA",
                                      "CHS;LT",
                                      TIndexLine::WithIndex};
  return card;
}

// ---------------------------------------------------------------- the list of forest types

namespace {

// The series text is copied into each row as nEkologickaRada and is later compared letter for
// letter in SumaPlochyRady.
struct TForestTypeSeries {
  const char* Series;
  std::vector<const char*> Codes;
};

// The 227 forest types of the national typology by ecological series.
const std::vector<TForestTypeSeries>& ForestTypeSeries() {
  // Two-character codes cover a whole set, and three-character codes are exceptions to it: "0K" is
  // in the acid series, but "0K9" in the exposed one. Each code must occur only once, because it
  // is the row key and a repeat would overwrite the series.
  static const std::vector<TForestTypeSeries> series = {
      {"EXTRÉMNÍ", {"0X", "1X", "2X", "3X", "4X", "0Z", "1Z", "2Z", "3Z", "4Z", "5Z", "6Z", "7Z", "8Z",
                    "9Z", "0Y", "2Y", "3Y", "4Y", "5Y", "6Y", "7Y", "8Y", "1J", "3J", "5J", "6J"}},
      {"EXPONOVANÁ", {"0N",  "1N",  "2N",  "3N",  "4N",  "5N",  "6N",  "7N",  "8N",  "3F",  "4F",  "5F",
                      "6F",  "7F",  "8F",  "1A",  "2A",  "3A",  "4A",  "5A",  "6A",  "8A",  "0C",  "1C",
                      "2C",  "3C",  "4C",  "5C",  "0K9", "1K9", "2K9", "3K9", "4K9", "5K9", "6K9", "7K9",
                      "8K9", "9K9", "2S9", "3S9", "4S9", "5S9", "6S9", "7S9", "8S9", "0M9", "1M9", "2M9",
                      "3M9", "4M9", "5M9", "6M9", "7M9", "8M9", "1B9", "2B9", "3B9", "4B9", "5B9", "6B9",
                      "7B9", "1D9", "2D9", "3D9", "4D9", "5D9", "6D9", "5U"}},
      {"KYSELÁ", {"0M", "1M", "2M", "3M", "4M", "5M", "6M", "7M", "8M", "0K", "1K", "2K", "3K",
                  "4K", "5K", "6K", "7K", "8K", "9K", "1I", "2I", "3I", "4I", "5I", "6I"}},
      {"ŽIVNÁ", {"1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1B", "2B", "3B", "4B", "5B", "6B", "7B", "1H",
                 "2H", "3H", "4H", "5H", "6H", "1D", "2D", "3D", "4D", "5D", "6D", "1W", "2W", "3W", "4W", "5W"}},
      {"OGLEJENÁ", {"1V", "2V", "3V", "4V", "5V", "6V", "7V", "8V", "0O", "1O", "2O", "3O",
                    "4O", "5O", "6O", "7O", "8O", "0P", "1P", "2P", "3P", "4P", "5P", "6P",
                    "7P", "8P", "0Q", "1Q", "2Q", "3Q", "4Q", "5Q", "6Q", "7Q", "8Q"}},
      {"PODMÁČENÁ", {"0T", "1T", "2T", "3T", "5T", "6T", "7T", "8T", "0G", "1G", "2G", "3G", "4G",
                     "5G", "6G", "7G", "8G", "1V9", "2V9", "3V9", "4V9", "5V9", "6V9", "7V9", "8V9"}},
      {"RAŠELINNÁ", {"0R", "3R", "4R", "5R", "6R", "7R", "8R", "9R"}},
      {"LUŽNÍ", {"1L", "2L", "3L", "5L", "6L", "1U", "3U"}},
  };
  return series;
}

// The names built in; the others come from the unit's code lists.
const char* BuiltInForestTypeName(const std::string& code) {
  if (code == "0X") return "Dealpinský bor";
  if (code == "0N") return "Smrkový bor";
  if (code == "0M") return "Chudý (dubový) bor";
  if (code == "1S") return "(Habrová) doubrava na píscích";
  return "";
}

}  // namespace

// Creates all rows in advance, in the order of the list. ComputeDivision only searches among them,
// so a type missing from the list is reported and gets no row of its own. Most names are still
// blank at this point, because reading the code lists takes an element of the unit.
TPlochyLesnichTypuHolvekMN::TPlochyLesnichTypuHolvekMN() {
  SetElementClass(TPlochyLesnichTypuHolvek::StaticClass());
  PredponaName = "LT";
  for (const TForestTypeSeries& s : ForestTypeSeries())
    for (const char* code : s.Codes) {
      auto& row = Row<TPlochyLesnichTypuHolvek>(code);
      row.nLT = code;
      row.nNazevLT = BuiltInForestTypeName(code);
      row.nEkologickaRada = s.Series;
    }
}

namespace {

// The POPIS of a code in a code-list table; empty when the table or the code
// is missing.
std::string CodeListName(db::TDataSet* table, const char* keyField, const std::string& code) {
  if (!table) return {};
  std::string name;
  // The search also returns text on a miss, so the result cannot be used before the markers are
  // ruled out. A genuine name beginning with an asterisk would be dropped as well.
  LookupTableValue(table, keyField, code, name, false, "POPIS");
  // A miss leaves a marker ("**", "*zz1*", "*zz2*" or a step and "*zz3*").
  if (name.rfind('*', 0) == 0 || name.find("*zz3*") != std::string::npos) return {};
  return name;
}

}  // namespace

// Fills in the names that are not built in, using the code lists reached through the given
// element. The forest-type list is asked first and the list of sets second; a code found in
// neither stays without a name.
void TPlochyLesnichTypuHolvekMN::NameFromCodeLists(TObecnyLesniPrvek& element) {
  // Set before the search, so the code lists are read once even if a table is missing or names
  // remain blank.
  named_ = true;
  tciselnik* ciselnik = element.GetCiselnik();
  db::TDataSet* types = CodeListTable(ciselnik, "Tb_LT");
  db::TDataSet* typeSets = CodeListTable(ciselnik, "Tb_SLT");
  for (TPlochyLesnichTypuHolvek* row : ElementsOf<TPlochyLesnichTypuHolvek>(this)) {
    // Built-in names take precedence over those in the code lists.
    if (!row->nNazevLT.empty()) continue;
    row->nNazevLT = CodeListName(types, "Kod", row->nLT);
    // Most codes of the list are forest-type sets of two characters, which
    // the forest-type list (keyed by whole forest types) rarely holds.
    if (row->nNazevLT.empty()) row->nNazevLT = CodeListName(typeSets, "KOD", row->nLT);
  }
}

// Adds each group's area to the row of its forest type and to the grand total. Both keep growing
// from division to division, since nothing is reset here.
void TPlochyLesnichTypuHolvekMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  TRefusedRows refused;  // the groups of a forest type the table lacks, told once
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        // The first group met supplies the access to the code lists. If no division has any group,
        // the names are not looked up at all.
        if (!named_) NameFromCodeLists(*psk);
        Progress(*psk, progressEdit);
        // The whole type is tried before its set, so that exceptions win: "0K9" finds its own row
        // in the exposed series, whereas "0K1" has none and falls back to "0K". With the order
        // reversed, the three-character rows would stay empty.
        TElement* found = FindRow(psk->LT);
        if (!found) found = FindRow(psk->GetSLT());
        if (!found) {
          // The group is reported with its type and full designation, and its area enters neither
          // a row nor SumaPlochy.
          TellRefused("\"" + psk->LT + "\"" + " nebyl v tabulce nalezen.  :" + psk->GetCeleOznaceni());
          continue;
        }
        const double area = psk->GetPlocha();
        AccumulateArea(static_cast<TPlochyLesnichTypuHolvek*>(found)->nPlocha, area);
        // Kept beside the rows, so the total covers the same groups as the rows do.
        AccumulateArea(SumaPlochy, area);
      }
}

// Adds up the rows of one ecological series. The argument must be spelled as in the list, for
// example "KYSELÁ" in capitals with the accent; any other text gives 0.
double TPlochyLesnichTypuHolvekMN::SumaPlochyRady(const std::string& rada) {
  double sum = 0;
  for (TPlochyLesnichTypuHolvek* row : ElementsOf<TPlochyLesnichTypuHolvek>(this))
    if (row->nEkologickaRada == rada) AccumulateArea(sum, row->nPlocha);
  return sum;
}

// The constructor creates rows for the whole typology, so only those with an area above 0.0001 are
// written; otherwise the table would be filled with unused types.
void TPlochyLesnichTypuHolvekMN::WriteRecords(TSummaryRecordWriter& out) {
  for (TPlochyLesnichTypuHolvek* row : ElementsOf<TPlochyLesnichTypuHolvek>(this))
    if (row->nPlocha > 0.0001) out.Record(*row);
}

// Two labels are changed after construction, which is why the card is built in a function that
// runs once, on the first call.
const TSummaryTableCard& TPlochyLesnichTypuHolvekMN::TableCard() const {
  static const TSummaryTableCard card = [] {
    TSummaryTableCard c{"LT_LT.db",
                        {{"LT", 'A', 5, "nLT"},
                         {"NazevLT", 'A', 60, "nNazevLT"},
                         {"EkolRada", 'A', 20, "nEkologickaRada"},
                         {"PLOCHA", 'N', 0, "nPlocha"}},
                        "",
                        "",
                        TIndexLine::Never};
    c.LineLabels[3] = "LT.db";
    c.LineLabels[4] = "LT.db";
    return c;
  }();
  return card;
}

// ---------------------------------------------------------------- trophic series

namespace {

// Letters holds the type letters that belong to the series, Key identifies the row, and Caption is
// the text written to the table.
struct TTrophicSeries {
  const char* Key;
  const char* Caption;
  const char* Letters;
};

// No letter occurs in two series, so the order of the entries does not affect the result. The
// grouping differs from the ecological series above: N belongs to the acid series here and to the
// exposed one there.
const TTrophicSeries kTrophicSeries[] = {
    {"Extremni", "Extrémní řada  (X,Z,Y)", "XZY"},
    {"Kysela", "Kyselá řada  (M,K,N,I)", "MKNI"},
    {"Zivna", "Živná řada  (S,F,C,B,W,H)", "SFCBWH"},
    {"ObohHumus", "Řada obohacená humusem /javorová/(D,A,J)", "DAJ"},
    {"ObohVodou", "Řada obohacená vodou /jasanová/(L,U,V)", "LUV"},
    {"Oglejena", "Oglejená řada  (O,P,Q)", "OPQ"},
    {"Podmacena", "Podmáčená řada  (T,G)", "TG"},
    {"Raselina", "Rašelinná řada  (R)", "R"},
};

}  // namespace

TPlochyTrofickychRadMN::TPlochyTrofickychRadMN() {
  SetElementClass(TPlochyTrofickychRad::StaticClass());
  PredponaName = "Trof";
}

// Gives each series a row and its caption, so series without area appear too, in the order of the
// list. Areas are not reset.
void TPlochyTrofickychRadMN::FillSeries() {
  for (const TTrophicSeries& s : kTrophicSeries) Row<TPlochyTrofickychRad>(s.Key).nTrofickaRada = s.Caption;
}

// Places each group by the letter of its forest type alone. The digit after it is ignored, so
// "3K1" and "3K9" both go to the series "Kysela", although the ecological series keep them apart.
void TPlochyTrofickychRadMN::ComputeDivision(TStatusControl* progressEdit) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        Progress(*psk, progressEdit);
        // The letter is the second character; a shorter or blank type has none, and the group is
        // passed over without a report.
        if (psk->LT.size() < 2) continue;
        const char letter = psk->LT[1];
        // A letter of no series has no row: its area stays in the forest-type sets.
        for (const TTrophicSeries& s : kTrophicSeries) {
          // The comparison distinguishes capitals, so a small "k" matches no series.
          if (std::string(s.Letters).find(letter) == std::string::npos) continue;
          auto& row = Row<TPlochyTrofickychRad>(s.Key);
          // Set here as well, so the row has its caption even if FillSeries has not run before.
          row.nTrofickaRada = s.Caption;
          AccumulateArea(row.nPlocha, psk->GetPlocha());
          break;
        }
      }
}

// Only the caption and the area are written; the short key serves to find the row and has no
// column.
const TSummaryTableCard& TPlochyTrofickychRadMN::TableCard() const {
  static const TSummaryTableCard card = [] {
    TSummaryTableCard c{"TROF.db", {{"TROF_RAD", 'A', 45, "nTrofickaRada"}, {"PLOCHA", 'N', 0, "nPlocha"}}, "", "",
                        TIndexLine::Never};
    c.LineLabels[0] = "Trof.db";
    return c;
  }();
  return card;
}

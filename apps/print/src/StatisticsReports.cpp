/*
 * Builds the statistical print reports from a table of declarative layouts. Layouts() gives each
 * report class its title, columns, groups and totals, and the TFolimarkReport constructor looks up
 * the layout for its class name, turns it into bands and controls and binds them to Table1.
 * TFolimarkReportForm owns one such report, and LivingFolimarkReport finds it again among the open
 * forms. The Set functions and ShiftHolarOnFirstUse then rewrite captions on a finished report.
 * They find the controls by the names the constructor composes, so a changed name or column field
 * must be changed on both sides.
 */
#include "folimark/StatisticsReports.h"

#include <algorithm>

#include "forest/PlanDates.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "unit/LesniCelek.h"

namespace {

constexpr TAlignment L = TAlignment::taLeftJustify, R = TAlignment::taRightJustify, C = TAlignment::taCenter;

// A column: the data text of the field in the detail band under its heading
// of up to three lines.
struct TCol {
  // Also the key of the column: it names the controls (QRDB and QRLabH_ plus the field) and is
  // what Under refers to, so it must be unique within a layout.
  const char* Field;
  const char* Head;
  const char* Head2 = nullptr;
  int Width = 50;
  TAlignment Align = R;
  // When null, area fields get kArea and other fields no mask.
  const char* Mask = nullptr;
  const char* Head3 = nullptr;
  // A number printed in whole units, halves to even (mean ages in years).
  bool Whole = false;
};

// A data text whose number prints rounded to a whole number, halves to even,
// as the workbooks of the same data round it.
class TQRWholeNumber : public TQRDBText {
 public:
  // Works on the text the base class has already produced, so a text that does not parse as a
  // number passes through unchanged. With halves to even, 42.5 prints as 42 and 43.5 as 44.
  std::string PrintText(const print::report::Row& row) override {
    std::string text = TQRDBText::PrintText(row);
    double value = 0;
    if (!rtl::TryStrToFloat(text, value)) return text;
    return rtl::IntToStr(rtl::RoundHalfEven(value));
  }
};

// A control of a group header or footer, the summary or the page footer, or
// a heading above several columns: a label (Text), else an expression. It
// stands under the column of Under (spanning Span columns), else at Left.
struct TItem {
  // Wins over Expr when both are set; when it is null, Expr must be given.
  const char* Text = nullptr;
  const char* Expr = nullptr;
  const char* Under = nullptr;
  // Ignored when Under is set, as is Width; the column then decides both. A Width of 0 without
  // Under means 60.
  int Left = 0;
  int Width = 0;
  const char* Name = nullptr;
  // Counts columns from Under to the right, the gaps between them included; it has an effect only
  // together with Under. A label with a span above 1 is centred.
  int Span = 1;
  const char* Mask = nullptr;
};

// One level of grouping. The constructor opens a new band for Footer, named Name plus "Footer",
// and ties it to the group. A Height of 0 gives a group whose header takes no room and which
// serves for its footer totals.
struct TGroupSpec {
  const char* Name;
  const char* Expression;
  int Height;
  std::vector<TItem> Header;
  std::vector<TItem> Footer;
};

// Everything that tells one report from another. The layouts fill the members by position, so a
// new member belongs at the end, with a default; one put in the middle would shift the values of
// the existing entries.
struct TLayoutSpec {
  const char* Class;
  const char* Title;
  bool Landscape = false;
  std::vector<TCol> Columns;
  // Outermost group first; the footers are created in the reverse order.
  std::vector<TGroupSpec> Groups = {};
  std::vector<TItem> Summary = {};
  std::vector<TItem> PageFooter = {};
  // Headings above several columns (first line of a three-line heading).
  std::vector<TItem> HeaderExtras = {};
  // Ten headings for single years at the right edge. The constructor makes only the headings, with
  // no data texts below them.
  bool YearColumns = false;
  // A second detail line: "Odůvod:" and the field.
  const char* ReasonField = nullptr;
  // Adds the line "Neuvedené HS:" to the title band, which grows from 66 to 84 to hold it.
  bool NotStatedSets = false;
  // Room kept free on the right for the shift of the first preview.
  int ShiftRoom = 0;
};

constexpr const char* kArea = "0.00";
constexpr const char* kPercent = "00.0";

// The leading columns shared by many layouts. Like kRevirGroups and kPageSums this is a
// namespace-level object that Layouts() copies on its first call, so that call must not come from
// the static initialisation of another source file, where these vectors might still be
// unconstructed.
const std::vector<TCol> kStand = {
    {"ODD", "Odd.", nullptr, 40}, {"DIL", "Díl", nullptr, 30, C}, {"POR", "Por.", nullptr, 30, C},
    {"PSK", "Por.sk.", nullptr, 50, C}, {"ETAZ", "Etáž", nullptr, 34, C}};

std::vector<TCol> Stand(std::vector<TCol> more) {
  std::vector<TCol> cols = kStand;
  cols.insert(cols.end(), more.begin(), more.end());
  return cols;
}

// Columns of the three task lists. PLOCHA_TEZ and OBJEM_TEZ must stay in every variant, because
// kRevirGroups and kPageSums place their sums under them and the constructor throws when such a
// column is missing. The widest variant, with nasobnost and zasah, has 12 columns of 526 units in
// total and ends at 570 with its gaps, left of the year headings that take the last 420 units of
// the width.
std::vector<TCol> TaskColumns(bool procHS, bool nasobnost, bool zasah) {
  std::vector<TCol> cols = {{"ODD", "Odd.", nullptr, 40}, {"DIL", "Díl", nullptr, 30, C}, {"POR", "Por.", nullptr, 30, C},
                            {"ETAZ", "Etáž", nullptr, 34, C}, {"VEK", "Věk", nullptr, 34},
                            {"PSK_P", "Plocha", "psk", 50}};
  if (procHS) cols.push_back({"PROC_HS", "Těž.", "%", 34});
  cols.push_back({"OBJEM_TEZ", "Objem", "těžby", 54});
  cols.push_back({"PLOCHA_TEZ", "Plocha", "těžby", 50});
  cols.push_back({"NALEHAVOST", "Nalé-", "havost", 40});
  if (nasobnost) cols.push_back({"NASOBNOST", "Náso-", "bnost", 40});
  // The kind of intervention ("Prořezavka", "Těž.vych.") from the left edge
  // of a column of its own, wide enough for it, beside the right-aligned
  // multiplicity.
  if (zasah) cols.push_back({"ZASAH", "Zásah", nullptr, 70, L});
  cols.push_back({"ZAS_CEL", "Zásoba", nullptr, 54});
  return cols;
}

// The key joins both numbers so that equal REVIR numbers under different SPRAVA stay apart: SPRAVA
// 2 with REVIR 5 gives 2005, SPRAVA 3 with REVIR 5 gives 3005. This holds while REVIR stays below
// 1000.
const std::vector<TGroupSpec> kRevirGroups = {
    {"QRGroupRevir", "SPRAVA*1000+REVIR", 20,
     {{"Správa :", nullptr, nullptr, 0, 50}, {nullptr, "SPRAVA", nullptr, 52, 40},
      {"Revír :", nullptr, nullptr, 110, 50}, {nullptr, "REVIR", nullptr, 162, 40}},
     {{"Celkem za revír :", nullptr, nullptr, 0, 150},
      {nullptr, "sum(PLOCHA_TEZ)", "PLOCHA_TEZ", 0, 0, nullptr, 1, kArea},
      {nullptr, "sum(OBJEM_TEZ)", "OBJEM_TEZ"}}}};
// Printed in the page footer, where each sum is reset after printing, so a page shows just its own
// rows.
const std::vector<TItem> kPageSums = {{"Celkem za stránku:", nullptr, nullptr, 0, 150},
                                      {nullptr, "sum(PLOCHA_TEZ)", "PLOCHA_TEZ", 0, 0, nullptr, 1, kArea},
                                      {nullptr, "sum(OBJEM_TEZ)", "OBJEM_TEZ"}};

// Three reports with one and the same layout; they differ in class name and title alone. Each has
// the second detail line from DUVTXT and the title line for sets not stated.
std::vector<TLayoutSpec> Permits() {
  const char* titles[][2] = {
      {"TQRFDuvTez", "Mýtní těžby vyžadující povolení orgánu státní správy lesů podle lesního zákona"},
      {"TQRFDuvTezPod80",
       "Mýtní těžby mladší 80-ti let vyžadující povolení orgánu státní správy lesů podle lesního zákona"},
      {"TQRFDuvTez1Ha", "Mýtní těžby větší než 1 ha vyžadující povolení orgánu státní správy lesů podle lesního zákona"}};
  std::vector<TLayoutSpec> specs;
  for (const auto& [cls, title] : titles)
    specs.push_back({cls, title, false,
                     Stand({{"DUVOD", "Důvod", nullptr, 44, C}, {"VEK", "Věk", nullptr, 34},
                            {"OBJ_TEZBY", "Objem", "těžby", 60}, {"PL_TEZBY", "Plocha", "těžby", 54},
                            {"HS", "HS", nullptr, 34}}),
                     {}, {}, {}, {}, false, "DUVTXT", true});
  return specs;
}

// Built once, on the first call, and unchanged afterwards, so the references SpecOf returns stay
// valid until the program ends.
const std::vector<TLayoutSpec>& Layouts() {
  static const std::vector<TLayoutSpec> specs = [] {
    // The total percentages in TQRF_MZD are weighted by area: summed hectares over summed
    // PloTezProc, times 100. Rows with 1 of 4 ha and 2 of 16 ha give 3 / 20 * 100 = 15, while the
    // plain mean of 25 and 12.5 would be 18.75.
    std::vector<TLayoutSpec> s = {
        {"TQRFKtgPor", "Kategorie porostů včetně překryvů", false,
         {{"ODD", "Odd.", nullptr, 40}, {"DIL", "díl.", nullptr, 30, C}, {"POR", "por.", nullptr, 30, C},
          {"Org_uroven2", "Org.úroveň", nullptr, 80}, {"KATEGORIE", "Kategorie", nullptr, 80, C}}},
        {"TQRF_MZDHS", "Procenta melioračních a zpevňujících dřevin dle hospodářských souborů a lesních typů", false,
         {{"Cislo_HS", "Hosp.", "soubor", 44}, {"MZD", "Min. %", nullptr, 44},
          {"Mel_dr1", "", nullptr, 40, C}, {"Mel_dr2", "", nullptr, 40, C}, {"Mel_dr3", "", nullptr, 40, C},
          {"Mel_dr4", "", nullptr, 40, C}, {"Mel_dr5", "", nullptr, 40, C}, {"Mel_dr6", "", nullptr, 40, C},
          {"Mel_dr7", "", nullptr, 40, C}, {"Mel_dr8", "", nullptr, 40, C}, {"Mel_dr9", "", nullptr, 40, C},
          {"Mel_dr10", "", nullptr, 40, C}, {"LT", "Lesní typ", nullptr, 60, C}},
         {}, {}, {},
         {{"Zkratka povolené mel. dřev.", nullptr, "Mel_dr1", 0, 0, "QRLabMelDr", 10}}},
        {"TQRF_MZD", "Přehledová tabulka průměrného % MZD po hospodářských souborech", false,
         {{"HS", "Hospodářský", "soubor", 80, C},
          {"PrcVyhl", "", "%", 95, R, kPercent},
          {"SumPrcVyhl", "", "ha", 95, R, kArea},
          {"PrcLHP", "", "%", 70, R, kPercent},
          {"SumPrcLHP", "", "ha", 70, R, kArea},
          {"PloTezProc", "Plocha těžby ", "dle těžebních %", 110, R, kArea, "hosp.souboru"},
          {"SumPlocha", "Celková plocha ", nullptr, 100, R, kArea}},
         {},
         {{"Celkem:", nullptr, nullptr, 0, 80},
          {nullptr, "SUM(SumPrcVyhl)/sum(PloTezProc)*100", "PrcVyhl", 0, 0, "QRExprPrcVyhl", 1, kPercent},
          {nullptr, "SUM(SumPrcVyhl)", "SumPrcVyhl", 0, 0, nullptr, 1, kArea},
          {nullptr, "SUM(SumPrcLHP)/sum(PloTezProc)*100", "PrcLHP", 0, 0, "QRExprPrcLHP", 1, kPercent},
          {nullptr, "SUM(SumPrcLHP)", "SumPrcLHP", 0, 0, nullptr, 1, kArea},
          {nullptr, "SUM(PloTezProc)", "PloTezProc", 0, 0, nullptr, 1, kArea},
          {nullptr, "SUM(SumPlocha)", "SumPlocha", 0, 0, nullptr, 1, kArea}},
         {},
         {{"Podíl MZD stanovený vyhláškou", nullptr, "PrcVyhl", 0, 0, "QRLabVyhl", 2},
          {"Podíl MZD v LHP", nullptr, "PrcLHP", 0, 0, "QRLabLHP", 2}}},
        {"TQRFOddOrU", "Oddělení po revírech", false,
         {{"Org_ur2", "Revír", nullptr, 60}, {"ODD", "Odd.", nullptr, 50}, {"PLOCHA", "Plocha", nullptr, 80}},
         {{"QRGroupSprava", "Org_Ur1", 0, {}, {{"Celkem za správu:", nullptr, nullptr, 0, 120},
                                               {nullptr, "SUM(Plocha)", "PLOCHA", 0, 0, nullptr, 1, kArea}}},
          {"QRGroupRevir", "Org_Ur1*100+Org_ur2", 0, {},
           {{"Revír :", nullptr, nullptr, 0, 50}, {nullptr, "Org_ur2", nullptr, 52, 60},
            {nullptr, "SUM(Plocha)", "PLOCHA", 0, 0, nullptr, 1, kArea}}}},
         {{"Celkem za LHC:", nullptr, nullptr, 0, 120}, {nullptr, "SUM(Plocha)", "PLOCHA", 0, 0, nullptr, 1, kArea}}},
        {"TQRFPorKtg", "Porosty po kategoriích", false,
         {{"Kateg", "Kategorie", nullptr, 70, C}, {"ODD", "Odd.", nullptr, 40}, {"DIL", "Díl", nullptr, 30, C},
          {"POR", "Por.", nullptr, 30, C}, {"Plocha", "Plocha", nullptr, 70}, {"Prekryv", "Překryv", nullptr, 70}},
         {{"QRGroupKateg", "Kateg", 0, {},
           {{"Celkem za kategorii :", nullptr, nullptr, 0, 160},
            {nullptr, "Sum(Plocha)", "Plocha", 0, 0, nullptr, 1, kArea},
            {nullptr, "Sum(Prekryv)", "Prekryv", 0, 0, nullptr, 1, kArea}}}}},
        {"TQRFProbEt", "Prob. v etaz. ", false,
         Stand({{"PloPROB", "Pl.probírky", nullptr, 80}, {"PloPSK", "Pl.psk", nullptr, 70}}), {},
         {{"Celkem :", nullptr, nullptr, 0, 80}, {nullptr, "Sum(PloProb)", "PloPROB", 0, 0, nullptr, 1, kArea},
          {nullptr, "Sum(PloPSK)", "PloPSK", 0, 0, nullptr, 1, kArea}}},
        {"TQRF_EtSt1", "První věkový stupeň v etáži", false,
         Stand({{"ETAZ_PS", "Podíl", "etáže", 50}, {"PSK_P", "Plocha", "psk", 60}, {"STARE_OZN", "Staré", "označení", 80, C}}),
         {},
         {{" Celkem : ", nullptr, nullptr, 0, 80}, {nullptr, "SUM(ETAZ_PS)", "ETAZ_PS"},
          {nullptr, "SUM(PSK_P)", "PSK_P", 0, 0, nullptr, 1, kArea}}},
        {"TQRFZpZZas", "Průměrkované a relaskopované por.skupiny ", false,
         Stand({{"PSK_P", "Plocha", "psk", 60}, {"M_Z_ZASOBY", "Způsob", "zjištění", 60, C}}),
         {{"QRGroupZpusob", "M_Z_ZASOBY", 0, {},
           {{"Za způsob", nullptr, nullptr, 0, 70}, {"zjištění zásob :", nullptr, nullptr, 72, 110},
            {nullptr, "SUM(PSK_P)", "PSK_P", 0, 0, nullptr, 1, kArea}}}}},
        {"TQRFHol_xy", "Holiny s indexem v,x,y,z", false, Stand({{"ETAZ_PP", "Plocha", "etáže", 60}})},
        {"TQRF_Zakm6", "Por.skupiny a etáže mýtního věku se zakmeněním menší než 6 včetně", false,
         Stand({{"PSK_P", "Plocha", "psk", 50}, {"HS", "HS", nullptr, 34}, {"ZAKM", "Zakm.", nullptr, 36},
                {"ZAS_CELK", "Zásoba", nullptr, 54}, {"OBJ_TEZBY", "Objem", "těžby", 54},
                {"PL_TEZBY", "Plocha", "těžby", 50}})},
        {"TQRFVelTez", "Por.skupiny a etáže nad 4 ha s těžebním procentem nad 50%  nebo mýtní těžbou nad 2 ha", false,
         Stand({{"PL_PROC", "Plocha", "psk", 50}, {"VEK", "Věk", nullptr, 34}, {"OBJ_TEZBY", "Objem", "těžby", 60},
                {"PL_TEZBY", "Plocha", "těžby", 54}, {"PROC_TEZ", "Těž.", "%", 40}})},
        {"TQRF_ktgHS", "Por.skupiny a etáže po hospodářských souborech a kategoriích", false,
         Stand({{"ETAZ_PP", "Plocha", "etáže", 60}}),
         {{"v", "KTG+str(HS)", 20, {},
           {{"Za kategorii:", nullptr, nullptr, 0, 80}, {nullptr, "Ktg", nullptr, 82, 30, "QRExprKtg"},
            {"hosp.soub.", nullptr, nullptr, 120, 64}, {nullptr, "HS", nullptr, 186, 30, "QRExprHS"},
            {nullptr, "SUM(ETAZ_PP)", "ETAZ_PP", 0, 0, nullptr, 1, kArea}}}}},
        {"TQRF_Prirust", "Přírůsty", false,
         {{"KATEGORIE", "Kategorie", nullptr, 60, C}, {"HS", "HS", nullptr, 40}, {"CPP", "CPP", nullptr, 80},
          {"PMP", "PMP", nullptr, 80}, {"CBP", "Běžný přírůst", nullptr, 100}, {"ZVL_STAT", "Statut", nullptr, 50, C},
          {"PrumVek", "Prům.", "věk", 50, R, nullptr, nullptr, true}},
         {{"QRGroupKtg", "KATEGORIE+' '+ZVL_STAT", 0, {},
           {{"Celkem za kategorii:", nullptr, nullptr, 0, 110}, {nullptr, "KATEGORIE", nullptr, 470, 30},
            {"statut :", nullptr, nullptr, 504, 44}, {nullptr, "ZVL_STAT", nullptr, 550, 20},
            {nullptr, "SUM(CPP)", "CPP"}, {nullptr, "SUM(PMP)", "PMP"}, {nullptr, "SUM(CBP)", "CBP"}}}},
         {{"Celkem za LHC:", nullptr, nullptr, 0, 110}, {nullptr, "SUM(CPP)", "CPP"}, {nullptr, "SUM(PMP)", "PMP"},
          {nullptr, "SUM(CBP)", "CBP"}}},
        {"TQRFUkoTez", "Výpis úkolů LHP - obnovní těžba", true, TaskColumns(true, false, false), kRevirGroups, {},
         kPageSums, {}, true},
        {"TQRFUkoVych", "Výpis úkolů LHP - výchova", true, TaskColumns(false, true, false), kRevirGroups, {}, kPageSums,
         {}, true},
        {"TQRFUkVyHlr", "Výpis úkolů LHP - výchova Holar", true, TaskColumns(false, true, true), kRevirGroups, {},
         kPageSums, {}, true, nullptr, false, 50},
        {"TQRFZasDrVek", "Těžby dle drevin a věkových stupňů", false,
         {{"DREV", "Dřevina", nullptr, 60, C}, {"VEK_ST", "Věkový", "stupeň", 60}, {"TezSkut", "Těžba", nullptr, 80},
          {"PrumTlou", "Prům.", "tloušťka", 70}, {"TezProc", "Těžba", "%", 60}, {"PrumTlVyp", "Prům. tl.", "výpočet", 70}},
         {},
         {{"Celkem :", nullptr, nullptr, 0, 80}, {nullptr, "SUM(TezSkut)", "TezSkut"}}},
        {"TQRF_HS", "Nastavení hospodářských souborů dle základního rozhodnutí", false,
         {{"CISLO_HS", "Hospod.", "soubor", 50}, {"NAZEV_HS", "Popis", "hospodářského souboru ", 250, L},
          {"OBMYTI", "Obmýtí", nullptr, 50}, {"OBN_DOBA", "Obnovní", "doba", 50}, {"POC_OBNOVY", "Počátek", "obnovy", 55},
          {"POC_PROR", "Počátek", "prořez.", 55}, {"POC_MYTKLID", "Počátek", "mýt.klidu", 60}}},
    };
    for (TLayoutSpec& p : Permits()) s.push_back(std::move(p));
    return s;
  }();
  return specs;
}

// The comparison is exact and case-sensitive. A class without a layout throws, which also ends the
// construction of a report for it.
const TLayoutSpec& SpecOf(const std::string& cls) {
  for (const TLayoutSpec& s : Layouts())
    if (cls == s.Class) return s;
  throw Exception("Neznámá sestava " + cls);
}

// Free space after each column, in layout units of 1/96 inch, the unit into which the constructor
// converts the margins.
constexpr int kGap = 4;

// A heading as a title: "Prořezávky celkem :" names "Prořezávky celkem".
std::string TitleOfHeading(const std::string& heading) {
  // The loop takes off repeated colons together with the blanks before them, so "Celkem : :"
  // becomes "Celkem". A heading of nothing but colons and blanks gives an empty title.
  std::string title = rtl::Trim(heading);
  while (!title.empty() && title.back() == ':') title = rtl::TrimRight(title.substr(0, title.size() - 1));
  return title;
}

// Areas in ha print with two decimals.
bool IsAreaField(const char* field) {
  // The whole name is compared without regard to case: "PLOCHA" covers "Plocha" too, but not
  // "SumPlocha", which sets its own mask in the layout.
  for (const char* area : {"PLOCHA", "Prekryv", "PloPROB", "PloPSK", "ETAZ_PP", "PSK_P", "PL_PROC", "PL_TEZBY",
                           "PLOCHA_TEZ"})
    if (rtl::SameText(field, area)) return true;
  return false;
}

}  // namespace

// Keeps the form rows whose class name starts with TQRF, in their order, and computes the list
// once. The names come from FolimarkFormRows() and not from Layouts(), so a report class added
// there needs a layout here as well, or building its report throws.
const std::vector<std::string>& FolimarkReportClasses() {
  static const std::vector<std::string> classes = [] {
    std::vector<std::string> out;
    for (const TFolimarkFormRow& row : FolimarkFormRows()) {
      const std::string cls = row.ClassName;
      if (cls.rfind("TQRF", 0) == 0) out.push_back(cls);
    }
    return out;
  }();
  return classes;
}

// Bands are added in a fixed order: title, column header, groups, detail, group footers, summary,
// page footer. The column positions are worked out first, since nearly every band places controls
// by them, and the data set is bound last.
TFolimarkReport::TFolimarkReport(const std::string& layoutClass) : LayoutClass(layoutClass) {
  const TLayoutSpec& spec = SpecOf(layoutClass);
  // Drops the leading T: "TQRF_MZD" becomes "QRF_MZD".
  Name = layoutClass.substr(1);
  ReportTitle = TitleOfHeading(spec.Title);
  Orientation = spec.Landscape ? poLandscape : poPortrait;
  // The printable width between the margins, in layout units.
  const int width = PageWidth() - int((LeftMargin + RightMargin) * 96 / 25.4) - spec.ShiftRoom;

  // Column positions, left to right.
  std::vector<int> lefts;
  // Each column starts one gap after the end of the previous one. For the columns of kStand the
  // left edges are 0, 44, 78, 112 and 166, and the first added column starts at 204.
  int x = 0;
  for (const TCol& c : spec.Columns) {
    lefts.push_back(x);
    x += c.Width + kGap;
  }
  // Ignores case. Throwing on an unknown field makes a mistyped Under show as soon as the report
  // is built, instead of as a control in the wrong place.
  auto columnIndex = [&](const char* field) {
    for (size_t i = 0; i < spec.Columns.size(); ++i)
      if (rtl::SameText(spec.Columns[i].Field, field)) return i;
    throw Exception("Sestava " + layoutClass + " nemá sloupec " + field);
  };
  // Sets the position shared by labels and expressions; with Under the values from Left and Width
  // are replaced by those of the columns.
  auto place = [&](TQRControl& c, const TItem& item, int top) {
    c.Top = top;
    c.Left = item.Left;
    c.Width = item.Width ? item.Width : 60;
    if (item.Under) {
      const size_t first = columnIndex(item.Under), last = first + size_t(item.Span - 1);
      c.Left = lefts[first];
      // From the left edge of the first column to the right edge of the last. In TQRF_MZD the
      // heading over PrcVyhl spans 2 columns: the edges are 84 and 183, both columns are 95 wide,
      // so its width is 183 + 95 - 84 = 194.
      c.Width = lefts.at(last) + spec.Columns[last].Width - lefts[first];
    }
  };
  // Runs on through all bands of the report and advances only for items without a Name. In the
  // summary of TQRF_MZD "Celkem:" becomes SummaryBand1_1, QRExprPrcVyhl keeps its own name, and
  // the next sum is SummaryBand1_2.
  int counter = 0;
  auto addItems = [&](TQRBand& band, const std::vector<TItem>& items, int top) {
    for (const TItem& item : items) {
      const std::string name = item.Name ? item.Name : band.Name + "_" + std::to_string(++counter);
      if (item.Text) {
        TQRLabel& l = band.Add<TQRLabel>(name);
        l.Caption = item.Text;
        place(l, item, top);
        if (item.Span > 1) l.Alignment = C;
      } else {
        TQRExpr& e = band.Add<TQRExpr>(name);
        e.Expression = item.Expr;
        e.Mask = item.Mask ? item.Mask : "";
        // A value under a column lines up on the right with the numbers above it; a free-standing
        // one follows its label, from the left.
        e.Alignment = item.Under ? R : L;
        // Group and page totals start again from zero after each print; without this, the second
        // group would include the first. Summary expressions are not reset and run over the whole
        // report.
        e.ResetAfterPrint = band.BandType == rbGroupFooter || band.BandType == rbPageFooter;
        place(e, item, top);
      }
    }
  };

  TQRBand& title = AddBand(rbTitle, "TitleBand1");
  title.Height = spec.NotStatedSets ? 84 : 66;
  // This label and QRLabel_plat are kept as members because SetReportHeader writes to them
  // directly; the captions set here are placeholders until then.
  QRLabel_LHC = &title.Add<TQRLabel>("QRLabel_LHC");
  QRLabel_LHC->Caption = "LHC";
  QRLabel_LHC->Width = 300;
  QRLabel_plat = &title.Add<TQRLabel>("QRLabel_plat");
  QRLabel_plat->Caption = "Platnost:";
  QRLabel_plat->Left = width - 260;
  QRLabel_plat->Width = 260;
  QRLabel_plat->Alignment = R;
  // SetReportHeading and ShiftHolarOnFirstUse look this label up by its name.
  TQRLabel& name = title.Add<TQRLabel>("QRLabNaz");
  name.Caption = spec.Title;
  name.Top = 26;
  name.Height = 22;
  name.Width = width;
  name.Alignment = C;
  name.Font.SetSize(12);
  name.Font.SetStyle(fsBold);
  if (spec.NotStatedSets) {
    TQRLabel& neuv = title.Add<TQRLabel>("QRLabel_NeuvHS");
    neuv.Caption = "Neuvedené HS:";
    neuv.Top = 60;
    neuv.Width = width;
  }

  const bool threeLines = std::any_of(spec.Columns.begin(), spec.Columns.end(), [](const TCol& c) { return c.Head3; }) ||
                          !spec.HeaderExtras.empty();
  // Two-line headings move down by one line of 17 when the band also holds a three-line heading or
  // a heading over several columns, so that the last lines agree. In TQRF_MZD the lines of
  // PloTezProc stand at 2, 19 and 36, those of HS at 19 and 36.
  const int headTop = threeLines ? 17 : 0;
  TQRBand& header = AddBand(rbColumnHeader, "ColumnHeaderBand1");
  header.Height = headTop + 38;
  addItems(header, spec.HeaderExtras, 0);
  std::vector<TQRDBText*> texts;
  for (size_t i = 0; i < spec.Columns.size(); ++i) {
    const TCol& c = spec.Columns[i];
    const char* lines[] = {c.Head, c.Head2, c.Head3};
    for (int k = 0; k < 3; ++k) {
      // Only null skips a line. An empty string, as for Mel_dr1, still creates a label with an
      // empty caption that can be filled later by name.
      if (!lines[k]) continue;
      // The first line carries no number: QRLabH_CPP, then QRLabH2_ and QRLabH3_ with the field.
      // SetBarkLabels depends on the form of the first.
      TQRLabel& l = header.Add<TQRLabel>(std::string("QRLabH") + (k ? std::to_string(k + 1) : "") + "_" + c.Field);
      l.Caption = lines[k];
      l.Left = lefts[i];
      l.Width = c.Width;
      // A three-line heading starts on the first line.
      l.Top = (c.Head3 ? 0 : headTop) + 17 * k + 2;
      // Headings of right-aligned number columns are centred; only left-aligned columns keep their
      // heading at the left.
      l.Alignment = c.Align == L ? L : C;
    }
  }
  if (spec.YearColumns) {
    // Ten columns at a pitch of 42, set flush with the right edge of the printable width; each
    // label is 40 wide, which leaves 2 units between years.
    const int left = width - 10 * 42;
    TQRLabel& over = header.Add<TQRLabel>("QRLabProvedeno");
    over.Caption = "Provedeno v roce";
    over.Left = left;
    over.Width = 10 * 42;
    over.Top = 2;
    over.Alignment = C;
    for (int k = 0; k < 10; ++k) {
      TQRLabel& year = header.Add<TQRLabel>("QRLabRok" + std::to_string(k + 1));
      // The digits 0 to 9 stand in until SetYearColumns writes the real years into QRLabRok1 to
      // QRLabRok10.
      year.Caption = std::to_string(k);
      year.Left = left + 42 * k;
      year.Width = 40;
      year.Top = 19;
      year.Alignment = C;
    }
  }

  for (const TGroupSpec& g : spec.Groups) {
    TQRGroup& group = AddGroup(g.Name);
    group.Expression = g.Expression;
    group.Height = g.Height;
    addItems(group, g.Header, 1);
  }
  TQRBand& detail = AddBand(rbDetail, "DetailBand1");
  // One text line takes 18 units; the reason line needs a second.
  detail.Height = spec.ReasonField ? 36 : 18;
  for (size_t i = 0; i < spec.Columns.size(); ++i) {
    const TCol& c = spec.Columns[i];
    const std::string name = std::string("QRDB") + c.Field;
    // Both branches are handled as TQRDBText from here on; the rounding still applies because
    // PrintText is virtual.
    TQRDBText& t = c.Whole ? detail.Add<TQRWholeNumber>(name) : detail.Add<TQRDBText>(name);
    t.DataField = c.Field;
    t.Left = lefts[i];
    t.Width = c.Width;
    t.Top = 1;
    t.Alignment = c.Align;
    // The mask of the layout comes first, then the two decimals for areas, then none.
    t.Mask = c.Mask ? c.Mask : IsAreaField(c.Field) ? kArea : "";
  }
  if (spec.ReasonField) {
    TQRLabel& l = detail.Add<TQRLabel>("QRLabOduvod");
    l.Caption = "Odůvod:";
    l.Left = 40;
    l.Top = 18;
    TQRDBText& t = detail.Add<TQRDBText>(std::string("QRDB") + spec.ReasonField);
    t.DataField = spec.ReasonField;
    t.Left = 110;
    // The text begins right of its label and fills the rest of the printable width.
    t.Width = width - 110;
    t.Top = 18;
  }
  // The footers of the groups, the innermost first.
  for (auto it = spec.Groups.rbegin(); it != spec.Groups.rend(); ++it) {
    TQRBand& footer = AddBand(rbGroupFooter, std::string(it->Name) + "Footer");
    footer.Height = 22;
    addItems(footer, it->Footer, 2);
    // The name was given to AddGroup above, so the band found is a TQRGroup and the cast holds.
    // The link tells the group which footer belongs to it.
    static_cast<TQRGroup*>(FindBand(it->Name))->FooterBand = &footer;
  }
  if (!spec.Summary.empty()) {
    TQRBand& summary = AddBand(rbSummary, "SummaryBand1");
    summary.Height = 24;
    addItems(summary, spec.Summary, 4);
  }
  if (!spec.PageFooter.empty()) {
    TQRBand& foot = AddBand(rbPageFooter, "PageFooterBand1");
    foot.Height = 22;
    addItems(foot, spec.PageFooter, 2);
  }
  // Must stay after the last data text is added: Bind reaches only the controls that exist when it
  // runs.
  Bind(Table1);
}

// Throws when the name is missing or belongs to a control that is not a label, so callers use the
// result without a check. It also means that a Set function applied to a report whose layout lacks
// the label ends in an exception.
TQRLabel& TFolimarkReport::Label(std::string_view name) const {
  if (auto* l = dynamic_cast<TQRLabel*>(FindControl(name))) return *l;
  throw Exception("Sestava " + LayoutClass + " nemá popis " + std::string(name));
}

// Same contract as Label: a reference or an exception, no null.
TQRBand& TFolimarkReport::Band(std::string_view name) const {
  if (TQRBand* b = FindBand(name)) return *b;
  throw Exception("Sestava " + LayoutClass + " nemá pás " + std::string(name));
}

// Points the report and its data texts, those with rounded numbers included, at the given set.
// Only the address is kept, so the set must outlive its use by the report. It can be called again
// to switch to another set.
void TFolimarkReport::Bind(db::TDataSet& dataSet) {
  DataSet = &dataSet;
  for (TQRControl* c : Controls())
    if (auto* t = dynamic_cast<TQRDBText*>(c)) t->DataSet = &dataSet;
}

const TClassInfo& TFolimarkReportForm::StaticClass() {
  return rtl::PlainClassInfo<TFolimarkReportForm>("TFolimarkReportForm", TFolimarkEmptyForm::StaticClass(),
                                                  "StatisticsReports");
}

// Form and report get the same class name, which is what LivingFolimarkReport compares. A class
// without a layout throws out of the report's constructor, so no form comes into being.
TFolimarkReportForm::TFolimarkReportForm(const std::string& layoutClass, const std::string& caption)
    : TFolimarkEmptyForm(layoutClass, caption), Report(std::make_unique<TFolimarkReport>(layoutClass)) {}

// Returns the first match, or null when no open form has that class. The form keeps ownership, so
// the pointer is good only as long as the form lives.
TFolimarkReport* LivingFolimarkReport(std::string_view layoutClass) {
  for (TForm* form : ui::Forms())
    if (auto* f = dynamic_cast<TFolimarkReportForm*>(form))
      if (f->FormClass == layoutClass) return f->Report.get();
  return nullptr;
}

// The unit must have an LHC, since the result of GetLHC() is dereferenced at once.
void SetReportHeader(TFolimarkReport& report, TLesniCelek& unit) {
  report.PrinterSettings.OutputBin = 0;
  const TLHC& lhc = *unit.GetLHC();
  report.QRLabel_LHC->Caption = "LHC " + std::to_string(lhc.LHC_KOD) + " " + lhc.LHC_NAZ;
  report.QRLabel_plat->Caption = "Platnost: " + lhc.LHP_OD + " - " + lhc.LHP_DO;
}

// The printed heading keeps its text exactly, colon and blanks included; only ReportTitle gets the
// shortened form.
void SetReportHeading(TFolimarkReport& report, const std::string& heading) {
  report.Label("QRLabNaz").Caption = heading;
  report.ReportTitle = TitleOfHeading(heading);
}

// Needs a layout with YearColumns, otherwise Label throws. A plan starting in 2015 labels the
// columns 2015 to 2024.
void SetYearColumns(TFolimarkReport& report, const std::string& lhpOd) {
  const int32_t year = YearNumberOfDate(lhpOd);
  for (int k = 0; k < 10; ++k) report.Label("QRLabRok" + std::to_string(k + 1)).Caption = std::to_string(year + k);
}

// Serves the layout with the columns CBP, PMP and CPP. The suffix comes from the current row of
// Table1, even if Bind has chosen another set: "ANO" gives " b.k.", another value " s k.", and
// without the field there is no suffix. The captions are rebuilt from fixed texts, so repeated
// calls do not pile up suffixes.
void SetBarkLabels(TFolimarkReport& report) {
  std::string suffix;
  if (db::TField* f = report.Table1.FindField("Bez_Kury")) suffix = f->AsString() == "ANO" ? " b.k." : " s k.";
  report.Label("QRLabH_CBP").Caption = "Běžný přírůst" + suffix;
  report.Label("QRLabH_PMP").Caption = "PMP" + suffix;
  report.Label("QRLabH_CPP").Caption = "CPP" + suffix;
}

// The heading itself records whether the shift was done. The layout starts with "... výchova
// Holar"; the first call replaces it and moves the controls by 50, the room kept by ShiftRoom. A
// later call finds the heading unchanged and returns. Setting another heading in between would
// bring a second shift, and the trailing blank in the text counts in the comparison.
void ShiftHolarOnFirstUse(TFolimarkReport& report) {
  const std::string before = report.Label("QRLabNaz").Caption;
  SetReportHeading(report, "Výpis úkolů LHP - výchova ");
  if (before == report.Label("QRLabNaz").Caption) return;
  for (TQRControl* c : report.Controls()) c->Left += 50;
}

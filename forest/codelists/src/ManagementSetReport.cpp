/*
 * Composes a text report of three framed tables and writes it to PHS.POM.
 * ComposeManagementSetReport first clears one shared set of buffers; then each table function
 * copies its source rows into them and draws its lines from those copies. The finished lines are
 * also kept in the buffers, so the last report stays readable until the next reset. A null source
 * yields a table with its title and frame but no data rows.
 */
#include "codelists/ManagementSetReport.h"

#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"

namespace {

// Code page 852 box characters.
constexpr char kH = '\xC4', kV = '\xB3';
// The end and crossing characters of one horizontal rule, so that FrameLine can draw the top,
// middle and bottom rules alike.
struct TFrameChars {
  char Left, Joint, Right;
};
constexpr TFrameChars kTop{'\xDA', '\xC2', '\xBF'};
constexpr TFrameChars kMid{'\xC3', '\xC5', '\xB4'};
constexpr TFrameChars kBottom{'\xC0', '\xC1', '\xD9'};

// Widths 2 and 3 give a line of 8 characters: left end, 2 dashes, joint, 3 dashes, right end.
std::string FrameLine(const TFrameChars& f, const std::vector<int>& widths) {
  std::string line(1, f.Left);
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) line += f.Joint;
    line.append(size_t(widths[i]), kH);
  }
  return line + f.Right;
}

// Widths({5, 7}, 4, 3) gives 5, 7, 4, 4, 4.
std::vector<int> Widths(std::initializer_list<int> head, int repeated, int count) {
  std::vector<int> w(head);
  w.insert(w.end(), size_t(count), repeated);
  return w;
}

// Texts longer than their cell are written whole.
std::string Right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string Left(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Each caption is 9 characters long, which spans two 4-character cells and the divider between
// them. A caption of another length would shift the header against the columns below.
constexpr const char* kDecades[21] = {"    1    ", "    2    ", "    3    ", "    4    ", "    5    ", "    6    ",
                                      "    7    ", "    8    ", "    9    ", "    10   ", "    11   ", "    12   ",
                                      "    13   ", "   14    ", "   15    ", "   16    ", "   17    ", "    18   ",
                                      "   19    ", "   20    ", "   21    "};

// Fills b.vv and b.seznhs from the sets, then draws the table from b.vv alone. Elements that are
// not TCisHs are skipped.
void InterventionsTable(std::vector<std::string>& out, TCisHsMN* sets, TManagementSetReportBuffers& b) {
  if (sets)
    for (TElement* e : sets->Prvky()) {
      auto* hs = dynamic_cast<TCisHs*>(e);
      if (!hs) continue;
      typ_vv row;
      row.CisloHs = std::to_string(hs->CISLO_HS);
      row.HospZp = std::to_string(hs->HOSP_ZP);
      // Asks for the intervention at ages 3, 8, 13 and so on, the middle year of each five-year
      // class; j starts at 1 while the cells start at 0.
      for (int j = 1; j <= kPomAgeColumns; ++j) hs->ZasahDlePHS(5 * j - 2, row.Zasah[size_t(j - 1)]);
      b.vv.push_back(std::move(row));
      b.seznhs.CisloHs.push_back(hs->CISLO_HS);
    }
  out.push_back("           Pestebni a tezebni zasahy na jednotlivych hospodarskych souborech");
  out.emplace_back();
  out.push_back(FrameLine(kTop, Widths({5, 7}, 9, 21)));
  // Starts from a std::string because adding a char to a literal would be pointer arithmetic.
  std::string h1 = std::string(1, kV) + "hosp." + kV + " forma " + kV;
  for (const char* d : kDecades) h1 += std::string(d) + kV;
  out.push_back(h1);
  std::string h2 = std::string(1, kV) + "soub." + kV + "hosp.zp" + kV;
  for (int j = 0; j < kPomAgeColumns; ++j) h2 += std::string("    ") + kV;
  out.push_back(h2);
  const std::vector<int> cells = Widths({5, 7}, 4, kPomAgeColumns);
  for (const typ_vv& row : b.vv) {
    out.push_back(FrameLine(kMid, cells));
    // Four characters and three blanks fill the second cell, which is 7 wide.
    std::string line = kV + Right(row.CisloHs, 5) + kV + Right(row.HospZp, 4) + "   ";
    for (const std::string& z : row.Zasah) line += kV + Right(z, 4);
    out.push_back(line + kV);
  }
  out.push_back(FrameLine(kBottom, cells));
  out.emplace_back();
}

// The separator that splits the seven site-series groups into 21 columns.
std::string OverviewSplitLine() {
  // The groups add up to 21 columns and match the top frame: 2 cells take 4 + 1 + 4 = 9
  // characters, 3 take 14 and 4 take 19.
  static constexpr int kGroups[] = {2, 4, 4, 4, 3, 2, 2};
  std::string line = std::string(1, kMid.Left) + std::string(11, kH);
  // The first column of a group continues a divider from the header above, so it gets a full
  // cross; the others begin here and get a joint that opens downwards only.
  for (int g : kGroups)
    for (int c = 0; c < g; ++c) line += (c == 0 ? kMid.Joint : kTop.Joint) + std::string(4, kH);
  return line + kMid.Right;
}

void OverviewTable(std::vector<std::string>& out, TLesTypPhsMN* lesTypy, THospSoubPhsMN* prehled,
                   TManagementSetReportBuffers& b) {
  if (lesTypy)
    for (TElement* e : lesTypy->Prvky())
      if (auto* row = dynamic_cast<TLesTypPhs*>(e)) {
        std::array<std::string, kPomOverviewColumns> cells;
        for (int i = 0; i < kPomOverviewColumns; ++i) cells[size_t(i)] = row->SlLesTyp[i];
        b.polsloup.Radky.push_back(cells);
      }
  if (prehled)
    for (TElement* e : prehled->Prvky())
      if (auto* row = dynamic_cast<THospSoubPhs*>(e)) {
        std::array<std::string, kPomOverviewColumns> cells;
        for (int i = 0; i < kPomOverviewColumns; ++i) cells[size_t(i)] = row->SlHospSoub[i];
        b.polCisHS.Radky.push_back(cells);
        // Pushed together with the cells, because the drawing loop reads both lists with the same
        // index.
        b.polcisRad.CisRad.push_back(row->CisRad1);
      }
  out.push_back("                            Prehled hospodarskych souboru");
  out.push_back(FrameLine(kTop, {11, 9, 19, 19, 19, 14, 9, 9}));
  auto headerLine = [](std::initializer_list<const char*> cells) {
    std::string line(1, kV);
    for (const char* c : cells) line += std::string(c) + kV;
    return line;
  };
  out.push_back(headerLine({"Stanovistni", "extremni ", "    exponovana     ", "      kysela       ",
                            "       zivna       ", "   oglejena   ", "podmacena", "  luzni  "}));
  out.push_back(headerLine({"   rada    ", " J,X,Y,Z ", "    C/W/,N,A,F     ", "      M,K,I        ",
                            "       S,B,H,D     ", "    V,O,P,Q   ", "  T,G,R  ", "   L,U   "}));
  out.push_back(OverviewSplitLine());
  // These rows belong to the header: their first cell is blank and no rule is drawn between them.
  for (const auto& cells : b.polsloup.Radky) {
    std::string line = kV + std::string(11, ' ');
    for (const std::string& c : cells) line += kV + Right(c, 4);
    out.push_back(line + kV);
  }
  const std::vector<int> widths = Widths({11}, 4, kPomOverviewColumns);
  for (size_t r = 0; r < b.polCisHS.Radky.size(); ++r) {
    out.push_back(FrameLine(kMid, widths));
    // Six characters and five blanks fill the first cell, which is 11 wide.
    std::string line = kV + Right(std::to_string(b.polcisRad.CisRad[r]), 6) + "     ";
    for (const std::string& c : b.polCisHS.Radky[r]) line += kV + Right(c, 4);
    out.push_back(line + kV);
  }
  out.push_back(FrameLine(kBottom, widths));
  out.emplace_back();
}

// Cuts the two long texts of each row into pieces that fit their columns and prints the pieces
// side by side, one pair to a line.
void SpeciesTable(std::vector<std::string>& out, TDrKtgPhsMN* drKtg, TManagementSetReportBuffers& b) {
  if (drKtg)
    for (TElement* e : drKtg->Prvky())
      if (auto* row = dynamic_cast<TDrKtgPhs*>(e))
        b.vt.push_back({std::to_string(row->CisRadku), CutAtCommas(row->Ktg_ZvlSt, kPomKtgWidth),
                        CutAtCommas(row->ZkrDrev, kPomDrevWidth)});
  out.push_back("       Dreviny  a  kategorie  pro jednotlive kolonky  prehledu hosp. souboru");
  const std::vector<int> widths{2, kPomKtgWidth, kPomDrevWidth};
  out.push_back(FrameLine(kTop, widths));
  for (size_t r = 0; r < b.vt.size(); ++r) {
    if (r > 0) out.push_back(FrameLine(kMid, widths));
    const typ_vt& row = b.vt[r];
    // At least one line, so a row with both texts empty still shows its number. With 3 and 5
    // pieces the row takes 5 lines, and the shorter column is blank on the last two.
    const size_t lines = std::max<size_t>({1, row.Ktg.size(), row.Drev.size()});
    for (size_t k = 0; k < lines; ++k) {
      const std::string ktg = k < row.Ktg.size() ? row.Ktg[k] : std::string();
      const std::string drev = k < row.Drev.size() ? row.Drev[k] : std::string();
      out.push_back(kV + (k == 0 ? Right(row.CisRadku, 2) : std::string(2, ' ')) + kV + Right(ktg, kPomKtgWidth) +
                    kV + Left(drev, kPomDrevWidth) + kV);
    }
  }
  out.push_back(FrameLine(kBottom, widths));
}

}  // namespace

// Created on the first call and shared by all callers. A reset assigns new contents to the same
// object, so references to the buffers stay valid but references to items inside them do not.
TManagementSetReportBuffers& ManagementSetReportBuffers() {
  static TManagementSetReportBuffers buffers;
  return buffers;
}

void ResetManagementSetReportBuffers() { ManagementSetReportBuffers() = TManagementSetReportBuffers{}; }

// Splits at the last comma within width and drops that comma. With width 5, "AB,CDE,F" becomes
// "AB" and "CDE,F"; the second piece keeps its comma because it already fits. Empty text gives no
// pieces. The width must be at least 2, or a cut without a comma would remove nothing and the loop
// would not end.
std::vector<std::string> CutAtCommas(const std::string& text, size_t width) {
  std::vector<std::string> pieces;
  std::string rest = text;
  while (!rest.empty()) {
    if (rest.size() <= width) {
      pieces.push_back(rest);
      break;
    }
    const size_t comma = rest.substr(0, width).rfind(',');
    if (comma == std::string::npos) {
      // Without a comma the cut takes width - 1 characters: "ABCDEF" with width 4 becomes "ABC"
      // and "DEF".
      pieces.push_back(rest.substr(0, width - 1));
      rest.erase(0, width - 1);
    } else {
      pieces.push_back(rest.substr(0, comma));
      rest.erase(0, comma + 1);
    }
  }
  return pieces;
}

std::vector<std::string> ComposeManagementSetReport(TCisHsMN* sets, TLesTypPhsMN* lesTypy, THospSoubPhsMN* prehled,
                                                    TDrKtgPhsMN* drKtg) {
  // Needed because the table functions only append; without it the rows of the previous report
  // would be printed again.
  ResetManagementSetReportBuffers();
  TManagementSetReportBuffers& b = ManagementSetReportBuffers();
  std::vector<std::string> out;
  InterventionsTable(out, sets, b);
  OverviewTable(out, lesTypy, prehled, b);
  SpeciesTable(out, drKtg, b);
  b.hstext.Radky = out;
  return out;
}

// Returns false, after showing a message, when the lines could not be written. The buffers hold
// the new report in either case.
bool WriteManagementSetReport(const std::string& folder, TCisHsMN* sets, TLesTypPhsMN* lesTypy,
                              THospSoubPhsMN* prehled, TDrKtgPhsMN* drKtg) {
  const std::vector<std::string> lines = ComposeManagementSetReport(sets, lesTypy, prehled, drKtg);
  if (rtl::WriteTextLines(rtl::IncludeTrailingPathDelimiter(folder) + "PHS.POM", lines)) return true;
  rtl::ShowMessage(" PHS.POM ponechán původní.");
  return false;
}

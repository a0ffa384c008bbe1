#pragma once
// PHS.POM: the text report of the management set that other tools read byte
// for byte. Three tables: the interventions of every management set by age,
// the overview of management sets by site series, and the species and
// categories of the overview's columns. Frames are code page 852 box
// characters, titles plain ASCII, data texts written as held; lines end in
// CR LF.
//
// The writer keeps its intermediate tables in process-wide work buffers, one
// of each class; ResetManagementSetReportBuffers empties them (the 1998 data
// module does it when it is created).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TCisHsMN;
class THospSoubPhsMN;
class TLesTypPhsMN;
class TDrKtgPhsMN;

constexpr int kPomAgeColumns = 42;       // intervention cells: ages 3, 8, .. 208
constexpr int kPomOverviewColumns = 21;  // overview cells SlHospSoub0 .. SlHospSoub20
constexpr int kPomKtgWidth = 29;         // Ktg_ZvlSt cell
constexpr int kPomDrevWidth = 134;       // ZkrDrev cell

// One management set's line of the interventions table.
struct typ_vv {
  std::string CisloHs, HospZp;
  std::array<std::string, kPomAgeColumns> Zasah;
};
// One species-and-category row cut into the lines of its cells.
struct typ_vt {
  std::string CisRadku;
  std::vector<std::string> Ktg, Drev;
};
// The management sets in set order.
struct Tseznhs {
  std::vector<int32_t> CisloHs;
};
// The forest-type lines of the overview.
struct typ_polsloup {
  std::vector<std::array<std::string, kPomOverviewColumns>> Radky;
};
// The HS cells of the overview's rows.
struct typ_polCisHS {
  std::vector<std::array<std::string, kPomOverviewColumns>> Radky;
};
// The row numbers of the overview's rows.
struct typ_polcisRad {
  std::vector<int32_t> CisRad;
};
// The finished lines of the report, without their line ends.
struct typ_hstext {
  std::vector<std::string> Radky;
};

struct TManagementSetReportBuffers {
  std::vector<typ_vv> vv;
  std::vector<typ_vt> vt;
  Tseznhs seznhs;
  typ_polsloup polsloup;
  typ_polCisHS polCisHS;
  typ_polcisRad polcisRad;
  typ_hstext hstext;
};

// The work buffers of the process.
TManagementSetReportBuffers& ManagementSetReportBuffers();
void ResetManagementSetReportBuffers();

// Cuts a text into pieces for a cell of `width`: a text that fits is one
// piece; a longer one ends before its last "," among the first `width`
// characters (the comma dropped), or without one after `width` - 1
// characters, and the rest is cut by the same rule. An empty text gives no piece.
std::vector<std::string> CutAtCommas(const std::string& text, size_t width);

// The report's lines (bytes as written, without line ends) from the sets;
// a missing set gives a table without rows. Fills the work buffers.
std::vector<std::string> ComposeManagementSetReport(TCisHsMN* sets, TLesTypPhsMN* lesTypy, THospSoubPhsMN* prehled,
                                                    TDrKtgPhsMN* drKtg);

// Writes PHS.POM into `folder` (the whole file replaced only once written);
// false with " PHS.POM ponechán původní." shown when it cannot be written,
// and the old file stays.
bool WriteManagementSetReport(const std::string& folder, TCisHsMN* sets, TLesTypPhsMN* lesTypy,
                              THospSoubPhsMN* prehled, TDrKtgPhsMN* drKtg);

#pragma once
// The area tables as data: the Paradox tables ploTab.db (three variants)
// and PoKatast.db, created anew without a key, and the rows the drawing
// passes append to them, one per table line. Fields are found without regard
// to case; a text longer than its field is cut; a field the table lacks is
// not written.
#include <array>
#include <memory>
#include <string>

class TKatastr;
class TPorost;
class TOddeleni;
class TSumarLHC;
class TLesniPlosnyNeporostniPrvek;
class TOstatni;
namespace db {
class TDataSet;
class TTable;
}

// A: per division (MAJIT A80 with the owner column, else OST_PUD N);
// B: unit summary (OST_PUD N last); C: per division with DIL and KU A40.
enum class TPloTabVariant { A, B, C };

// ploTab.db (or PoKatast.db) in the folder (an output folder of the data
// directory, rtl::OutputFolder), created anew and opened.
std::unique_ptr<db::TTable> CreatePloTab(const std::string& folder, TPloTabVariant variant, bool ownerColumn);
std::unique_ptr<db::TTable> CreatePoKatast(const std::string& folder);

// Rows of ploTab.db by line kind of the table by stands.
void AppendPloTabCadastreLine(db::TDataSet& table, TPorost* stand, bool firstLine, const std::string& name,
                              double area, bool ownerColumn);
void AppendPloTabLandLine(db::TDataSet& table, TPorost* stand, TLesniPlosnyNeporostniPrvek* land, int32_t number,
                          bool ownerColumn);
void AppendPloTabOtherAreaLine(db::TDataSet& table, TOstatni* other);
void AppendPloTabStandTotal(db::TDataSet& table, TPorost* stand, const std::array<double, 17>& kinds,
                            bool ownerColumn);
void AppendPloTabDivisionTotal(db::TDataSet& table, TOddeleni* division, const std::array<double, 17>& kinds,
                               bool ownerColumn);
void AppendPloTabUnitTotal(db::TDataSet& table, TSumarLHC& summary, bool ownerColumn);

// A row of PoKatast.db: the ORP's and cadastral area's labels and the areas of `k`.
void AppendCadastreRow(db::TDataSet& table, const std::string& lesUrad, const std::string& katastr, TKatastr* k);

#pragma once
// A forest unit of the 1998 layout written as one tree-shaped text. One line
// per element, indented by two blanks a level; the line names the element's
// table and then gives column=value pairs; "#" starts a comment line:
//
//   # Zdroj: invented (required, at least once)
//   LHC LHC_KOD=990101 LHC_NAZ="Lesy Pod Skalou"     the unit header (once, first)
//   ODDELENI ODD=1                                   level 0: a division
//     DILEC DIL=a
//       POROST POR=1 KATEGORIE=10 ODD_br=...
//         POR_POZN POZNAMKA="Porost u cesty."        notes, categories (PREKRYV),
//         PREKRYV Ktg_Str=10                         special statuses (ZvlSt),
//         PS PSK=1a PSK_P=2.35                       land (BEZLESI, JINE_POZ, OST_POZ)
//           PS_POZN Poznamka="..."                   and stand groups under a stand
//           ETAZ ETAZ=01 VEK=85
//             DREVINA DR_ZKR=SM ZAST=70
//               POSKOZ Druh_poskozeni=1 Stupen_poskozeni=2
//             NAVRH N_Druh_vykonu=11 N_Plocha=1.2
//
// A value with blanks is quoted ("" for a quote inside); values are read as
// the column's type, texts as UTF-8 and stored in code page 1250. A colour
// twin is given as a column of its own (ZAST_br=...). The tool gives every
// element its ID (counted per table as ID.DB counts them) and its VAZBA (the
// ID of the element above, the header's for a division), and writes ID.DB
// with the last ID of each table. The tables are created empty with every
// column of the current layout first (CreateDataTables98).
#include <map>
#include <string>
#include <vector>

namespace unittxt {

// Writes the unit into `dataDirectory` (which must exist); std::runtime_error
// "line N: ..." for a malformed source. Returns the number of rows written
// per table.
std::map<std::string, int> WriteUnit(const std::vector<std::string>& lines, const std::string& dataDirectory);

}  // namespace unittxt

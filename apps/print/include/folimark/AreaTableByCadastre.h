#pragma once
// The two whole-unit tables by cadastral area: by ORP, cadastral area and
// kind of land, and by ORP, cadastral area and parcel category. One row per
// cadastral area, a total row after each ORP and a grand total, drawn from
// the unit's area summary on a printer canvas or the preview's picture. The
// table by kind of land also writes rich-text paragraphs and output-table
// rows when it is given a control or a table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "folimark/AreaTable.h"

class TSumarLHC;
class TKatastr;

// Orders the summary's cadastral areas by ORP, then code (Okres × 10^9 +
// OznKatastr); areas whose key reaches 999999999999999 stay in front.
void SortCadastresByOrp(TSumarLHC& summary);

// One drawing of either table: the page state, the column edges in pixels
// (C0 ... C8 by kind of land, C0 ... C7 by parcel category) and the summary.
class TCadastreTableDrawing {
 public:
  TCadastreTableDrawing(TAreaTableArgs& args, bool byParcelCategory);
  ~TCadastreTableDrawing();

  TAreaTableDrawing D;
  const bool ByParcelCategory;
  std::vector<int32_t> C;
  int32_t T = 0, HB = 0, R = 0;
  std::unique_ptr<TSumarLHC> Summary;

  int32_t Last() const { return C.back(); }
  void Layout();
};

void DrawCadastreTableHeader(TCadastreTableDrawing& t);
void DrawParcelCategoryHeader(TCadastreTableDrawing& t);
void DrawCadastreRows(TCadastreTableDrawing& t);
void DrawParcelCategoryRows(TCadastreTableDrawing& t);
void DrawCadastreRow(TCadastreTableDrawing& t, TKatastr* k);
void DrawParcelCategoryRow(TCadastreTableDrawing& t, TKatastr* k);
// The total of ORP `orp`, or with -1 of the whole unit.
void DrawCadastreTotalRow(TCadastreTableDrawing& t, int32_t orp);
void DrawParcelCategoryTotalRow(TCadastreTableDrawing& t, int32_t orp);

// The table by kind of land; language 0 Czech, 2 English. Neither opens nor
// ends a print job; ends with a page end.
void OutputAreaTableByCadastre(TLesniMnozina* divisions, TCanvas* canvas, TRichEdit* richText,
                               db::TDataSet* outputTable, int32_t pageWidth, int32_t pageHeight, bool printer,
                               TColor totalColour, const std::string& fontName, uint8_t language,
                               db::TDataSet* divisionList, TBookPrintSurface* printerSurface = nullptr,
                               TOvr98* ovr98 = nullptr);
// The table by parcel category, Czech only.
void OutputAreaTableByParcelCategory(TLesniMnozina* divisions, TCanvas* canvas, int32_t pageWidth,
                                     int32_t pageHeight, bool printer, TColor totalColour,
                                     const std::string& fontName, db::TDataSet* divisionList,
                                     TBookPrintSurface* printerSurface = nullptr, TOvr98* ovr98 = nullptr);

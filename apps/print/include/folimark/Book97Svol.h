#pragma once
// The owners' association book over the 1997 data module: the current
// stand of the module, loaded into the forest model with its division, on
// portrait left pages (the stand's description and its stand table) and
// right pages (fellings, tending and afforestation of the same storeys).
// Stand groups go on a page while they fit; one taller than an empty page is
// drawn anyway and continued on the next pages. No page number is printed.
#include <cstdint>
#include <memory>

#include "folimark/Book97.h"

class TOddeleni;
class TPorost;

// The arguments of one call, as the association's dialog gives them; the
// options it reads are KrenekPrinter, CompartmentAndStand and
// StandInsteadOfCompartment.
struct TBook97SvolArgs {
  int32_t* PageNumber = nullptr;  // in/out: + the pages started
  int32_t OnlyPage = 0;
  TBook97Options Options;
  bool KrenekPrinter = false;
  int PageHeight = 0;
  int PageWidth = 0;
  TCanvas* Canvas = nullptr;
  int PrintMode = 0;  // 0 left pages only, 1 right pages only, 2 both
  bool MunicipalRecords = false;
  bool EnterpriseRecords = false;
  bool ToPrinter = true;
  // The printer whose sheets the pages end (ToPrinter).
  TBookPrintSurface* Printer = nullptr;
};

// The page geometry of one call.
struct TBook97SvolStops {
  int Pad = 0, Left0 = 0, h = 0, TextOffset = 0;
  int L[5] = {};   // L0 .. L4
  int T[16] = {};  // T1 .. T15 (T[0] unused)
  int LEnd = 0;
  int R[21] = {};  // R0 .. R20
  int REnd = 0, RHead = 0;
};
TBook97SvolStops Book97SvolStops(int pageWidth, int pageHeight, bool krenekPrinter);

// The module's current division loaded into a new division of the model,
// its compartment and stand (the module's current DIL and POR) current.
struct TSvolStand97 {
  std::unique_ptr<TOddeleni> Division;
  TPorost* Stand = nullptr;  // nullptr when the division lacks it
};
TSvolStand97 LoadStandSvol97(TOvr& ovr);

// The rows a stand group takes on either page: over its storeys
// max(species rows, 6) + 1.
int SvolGroupRows97(class TPorostniSkupina* group);

// Prints the current stand of the module.
void PrintStandSvol97(TOvr& ovr, const TBook97SvolArgs& args);
// Prints a stand already loaded.
void DrawStandSvol97(TPorost* stand, const TBook97SvolArgs& args);

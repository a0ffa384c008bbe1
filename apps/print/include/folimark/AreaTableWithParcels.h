#pragma once
// The area table including parcels: the area table of the forest unit with
// the land-register parcels each stand lies on, read from the parcel-overlay
// table (P0333.DBF) that the user locates, written into the workbook
// PlochTab in the vypocty folder from the template sablonyKnih\PlochTab.
#include <string>

class TLesniCelek;
class TStatusControl;
class TParcelyDlePorSkupinMN;

// The whole item: the overlay located, its rows loaded, sorted and merged,
// and the workbook written. Nothing is written for a missing overlay or one
// without parcel rows.
void AreaTableWithParcels(TLesniCelek& unit, TStatusControl* progress);
// The workbook from merged parcel rows (sorted as the report needs) of the
// unit's 1998 data module.
void WriteAreaTableWithParcels(TLesniCelek& unit, TParcelyDlePorSkupinMN& parcels);

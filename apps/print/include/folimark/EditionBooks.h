#pragma once
// The management book in Excel for the park and regional editions: the
// national park's book (with its forest records on pages filled to their
// end, or two-sided without them), the park's cards, the Vendovy book and
// the Dolbeny and Marsice inventory books. Each layout copies blocks of its
// own template (data/sablonyKnih) below the template rows and fills their
// cells; the management set of the stand colours a legend through the
// workbook's palette.
#include <cstdint>
#include <string>
#include <utility>

class TEdit;
class TPorost;
struct TEditionStandWriters;

// ---------------------------------------------------------------- shared tables

// A stand-type segment: the storey designation without blanks and its text.
struct tTP_STP_7 {
  const char* Code;
  const char* Text;
};
// A management set (HS mod 1000) and its name.
struct tTVL_7 {
  int32_t Code;
  const char* Text;
};
// A management set and the palette entry its legend is filled with.
struct TSiteTypeColour {
  int32_t Code;
  int ColourIndex;
  uint8_t Red, Green, Blue;
};

// The park's tables.
const tTP_STP_7* StandTypeSegments(int* count);
const tTVL_7* SiteTypeNames(int* count);
const TSiteTypeColour* SiteTypeColours(int* count);

// Lookups; an unknown code gives an empty text or nullptr. The management
// set is read modulo 1000.
std::string StandTypeSegmentText(const std::string& storeyDesignation);
// The cards' segments: the park's, with "03" added and 21 with one blank.
std::string StandTypeSegment2008Text(const std::string& storeyDesignation);
std::string SiteTypeName(int32_t managementSet);
const TSiteTypeColour* SiteTypeColour(int32_t managementSet);
std::string DolbenyStandType(const std::string& storeyDesignation);
std::string DolbenySiteTypeName(int32_t managementSet);
const TSiteTypeColour* DolbenySiteTypeColour(int32_t managementSet);
// Marsice: the stand type by the digits of the storey designation.
std::string MarsiceStandType(const std::string& storeyDesignation);
std::string MarsiceSiteTypeName(int32_t managementSet);
const TSiteTypeColour* MarsiceSiteTypeColour(int32_t managementSet);

// The side of a page of the two-sided books: (Suppressed, Alternate) for
// the page number, OnlyPage (0: every page) and the dialog's PageSide.
std::pair<bool, bool> ExcelBookPageSide(int32_t PageNumber, int32_t OnlyPage, int32_t PageSide);

// ---------------------------------------------------------------- park book

// The row at which the next block is copied: 39 (HK_NVT) or 69 (HK_NVTo).
extern int32_t TelvavaBookRow;
// With the park's records: one template set, every stand ends its page,
// pages filled with filler rows. PageNumber is neither printed nor advanced.
void TelvavaBookWriteStand(TPorost* Stand, int32_t& PageNumber, double PageHeight);
// Two-sided, without records: stands follow each other; PageNumber is
// printed in each stand header and advanced at each page break; a
// suppressed page is counted and measured but not written.
void TelvavaSidedBookWriteStand(TPorost* Stand, int32_t& PageNumber, int32_t OnlyPage, double PageHeight,
                                int32_t PageSide);
void TelvavaBookFinish();
void TelvavaSidedBookFinish();

// ---------------------------------------------------------------- park cards

// The run state of the cards and its start (first free row 69 of either
// template: the alternate template set lies in rows 35-55).
extern int32_t Telvava2008BookRow;
extern int32_t Telvava2008BookSlot;          // 1-4: the next card's place
extern bool Telvava2008BookCopy;             // the next card copies its template rows
extern int32_t Telvava2008BookColumnOffset;  // 0, 15 or 10
extern int32_t Telvava2008BookTemplateOffset;  // 0 or 34
void Telvava2008BookStart();
// One card per stand group; PageNumber counts cards.
void Telvava2008BookWriteStand(TPorost* Stand, int32_t& PageNumber, int32_t OnlyPage, bool WithRecords,
                               TEdit* ProgressEdit, int32_t PageSide);
void Telvava2008BookFinish();
// The dialog's closing step: without records a last card in a left half
// first loses the empty right half of its rows.
void Telvava2008BookClose(bool WithRecords);

// ---------------------------------------------------------------- Vendovy

extern int32_t VendovyBookRow;
extern bool VendovyBookRightPage;
// Row 55 and the right-page flag by PageSide.
void VendovyBookStart(int32_t PageSide);
// A page per stand group; PageNumber advances by one per group.
void VendovyBookWriteStand(TPorost* Stand, int32_t& PageNumber, int32_t PageSide, TEdit* ProgressEdit);
void VendovyBookFinish();

// ---------------------------------------------------------------- Dolbeny and Marsice

extern int32_t DolbenyBookRow;
extern int32_t MarsiceBookRow;
void DolbenyBookWriteStand(TPorost* Stand, int32_t& PageNumber, double PageHeight);
// Also sets the stand's ZONACE from its statuses and takes the protection
// statuses out of the loaded stand.
void MarsiceBookWriteStand(TPorost* Stand, int32_t& PageNumber, double PageHeight);
void DolbenyBookFinish();
void MarsiceBookFinish();

// ---------------------------------------------------------------- the dialog's table

// The book dialog's edition layouts: start, stands and closing of each.
TEditionStandWriters EditionBookWriters();

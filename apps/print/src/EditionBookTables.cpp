// The fixed tables of the edition books: the park's stand-type segments and
// management sets with their legend colours, the Dolbeny and Marsice
// variants, and the side of a page in the two-sided books.
#include <iterator>

#include "folimark/EditionBooks.h"
#include "framework/Utilities.h"

namespace {

// The blank inside "porosty s<nbsp>usměrňujícím" of 22 and 32 is a no-break space.
const tTP_STP_7 kSegments[] = {
    {"00", "Holina jako cílový stav"},
    {"01", "Holina se sledovanou sukcesí"},
    {"02", "Holina k zalesnění"},
    {"18", "Cílové porosty s trvalým managementem"},
    {"19", "Cílové porosty ponechané samovolnému vývoji"},
    {"21", "Přechodné mladé porosty  s usměrňujícím zásahem bez hroubí"},
    {"22", "Přechodné mladé porosty s\xA0usměrňujícím zásahem s hroubím"},
    {"23", "Přechodné mladé porosty bez zásahu"},
    {"24", "Přechodné porosty středního věku vyžadující zásah"},
    {"25", "Přechodné porosty středního bez zásahu"},
    {"26", "Přechodné dospělé porosty s účelovým výběrem"},
    {"27", "Přechodné dospělé porosty bez zásahu"},
    {"28", "Přechodné vrstevnaté porosty bez zásahu"},
    {"29", "Přechodné vrstevnaté porosty se zásahem"},
    {"31", "Vzdálené mladé porosty s usměrňujícím zásahem bez hroubí"},
    {"32", "Vzdálené mladé porosty s\xA0usměrňujícím zásahem s hroubím"},
    {"33", "Vzdálené mladé porosty bez zásahu"},
    {"34", "Vzdálené porosty středního věku vyžadující zásah"},
    {"35", "Vzdálené porosty středního věku bez zásahu"},
    {"36", "Vzdálené dospělé porosty s účelovým výběrem"},
    {"37", "Vzdálené dospělé porosty bez zásahu"},
    {"38", "Vzdálené vrstevnaté porosty bez zásahu"},
    {"39", "Vzdálené vrstevnaté porosty se zásahem"},
};

// The cards' segments: these rows in place of or beside the park's.
const tTP_STP_7 kSegments2008[] = {
    {"03", "Plocha s ponechanými polomy"},
    {"21", "Přechodné mladé porosty s usměrňujícím zásahem bez hroubí"},
};

// The codes are management sets without their thousands, as SiteTypeName takes the remainder by
// 1000 before it searches. kSiteColours has a row for the same fourteen codes, so a set added here
// needs one there to get a colour.
const tTVL_7 kSiteNames[] = {
    {11, "suťové jilmové javořiny a skeletové a zakrslé smrkové bučiny a bukové smrčiny"},
    {12, "Vrchovištní smrčiny"},
    {13, "Rašelinný blatkový bor, borová březina a vrchovištní kleč"},
    {14, "Luh olše šedé a montánní jasanová olšina"},
    {20, "Zonální smrčiny"},
    {521, "Kyselé a chudé smrkové bučiny"},
    {526, "Jedlové bučiny"},
    {546, "Smrkové bučiny na svěžích a hlinitých stanovištích"},
    {547, "Obohacené a bohaté smrkové bučiny s javory na skeletovitých svazích"},
    {560, "Vlhké a podmáčené smrkové bučiny a smrkové jedliny"},
    {720, "Chudé, kyselé a kamenité  bukové smrčiny"},
    {740, "Svěží a svahové bukové smrčiny"},
    {760, "Smrčiny na oglejených stanovištích horských poloh"},
    {780, "Podmáčené a rašelinné smrčiny"},
};

// Each row holds the code, the palette index and the red, green and blue parts. Every row has a
// palette index of its own, 33 to 46, so that setting one colour does not change another set's
// cells.
const TSiteTypeColour kSiteColours[] = {
    {11, 33, 0, 128, 0},      {12, 34, 170, 255, 57},  {13, 35, 168, 168, 105}, {14, 36, 21, 231, 126},
    {20, 37, 255, 255, 20},   {521, 38, 210, 126, 21}, {526, 39, 255, 84, 42},  {546, 40, 126, 189, 210},
    {547, 41, 42, 105, 231},  {560, 42, 231, 126, 210}, {720, 43, 147, 63, 42}, {740, 44, 84, 21, 147},
    {760, 45, 168, 0, 210},   {780, 46, 105, 105, 105},
};

// One-digit codes, while the codes in kSegments have two digits. No code is in both tables, so
// DolbenyStandType can search them one after the other without one hiding the other.
const tTP_STP_7 kDolbenyTypes[] = {
    {"0", "Holina"}, {"1", "Mladé porosty"}, {"2", "Porosty středního věku"}, {"3", "Zralé porosty"}};
const tTVL_7 kDolbenyNames[] = {
    {30, "Bučiny na vápenci exponované"}, {34, "Bučiny na vápenci (dubové, jedlové)"}, {44, "Bučiny a dubové bučiny bohaté"}};
// The palette indexes 48 to 50 lie outside the park's 33 to 46, because DolbenySiteTypeColour
// draws on both tables and one book can hold colours from each.
const TSiteTypeColour kDolbenyColours[] = {{30, 48, 255, 128, 0}, {34, 49, 147, 63, 42}, {44, 50, 42, 105, 231}};

// Keyed by number and not by text: MarsiceStandType turns the designation into an integer first.
const tTVL_7 kMarsiceTypes[] = {{1, "Cílový"}, {2, "Přechodný"}, {3, "Jehličnatý"}, {4, "Akátový"}, {5, "Výmladkový"}};
const tTVL_7 kMarsiceNames[] = {
    {13, "RELIKTNÍ BORY"},
    {15, "SMÍŠENÉ LESY EXTRÉMNÍCH STANOVIŠŤ S PŘEVAHOU DUBU"},
    {16, "HABRO-LIPOVÉ JAVOŘINY"},
    {20, "KAMENITÉ A VYSÝCHAVÉ HABROVÉ DOUBRAVY S BUKEM"},
    {22, "KYSELÉ HABROVÉ DOUBRAVY S BUKEM"},
    {24, "BOHATÉ BUKOVÉ DOUBRAVY S HABREM"},
    {28, "PODMÁČENÉ OLŠINY A LUŽNÍ SPOLEČENSTVA"},
    {40, "LIPO-DUBOVÉ BUČINY S HABREM"},
    {44, "BOHATÉ DUBOVÉ BUČINY S HABREM"},
    {46, "HUMUSEM OBOHACENÉ A OGLEJENÉ DUBOVÉ BUČINY"},
};
// The palette indexes 33 to 42 are also the park's, with other colours. That works as
// MarsiceSiteTypeColour searches this table alone.
const TSiteTypeColour kMarsiceColours[] = {
    {13, 33, 255, 255, 0},   {15, 34, 255, 0, 0},    {16, 35, 0, 255, 0},    {20, 36, 240, 120, 0},
    {22, 37, 128, 64, 0},    {24, 38, 0, 255, 255},  {28, 39, 128, 128, 128}, {40, 40, 128, 128, 0},
    {44, 41, 35, 145, 209},  {46, 42, 0, 128, 0},
};

// The row count comes from the array's type, so a table can grow without a constant to update. A
// null count is allowed for callers that don't need it.
template <class Row, size_t N>
const Row* Table(const Row (&rows)[N], int* count) {
  if (count) *count = static_cast<int>(N);
  return rows;
}

// Compares the whole text, so the caller removes blanks first. Null for an unknown code lets the
// caller go on to another table, which an empty text could not tell apart from a found one.
template <size_t N>
const char* FindText(const tTP_STP_7 (&rows)[N], const std::string& code) {
  for (const tTP_STP_7& row : rows)
    if (code == row.Code) return row.Text;
  return nullptr;
}
template <size_t N>
const char* FindText(const tTVL_7 (&rows)[N], int32_t code) {
  for (const tTVL_7& row : rows)
    if (row.Code == code) return row.Text;
  return nullptr;
}
// The result points into a table that lives as long as the program, so the caller keeps it without
// owning it. Null means that the set has no legend colour.
template <size_t N>
const TSiteTypeColour* FindColour(const TSiteTypeColour (&rows)[N], int32_t code) {
  for (const TSiteTypeColour& row : rows)
    if (row.Code == code) return &row;
  return nullptr;
}

// A std::string must not be built from a null pointer, so a failed search becomes an empty text
// here.
std::string OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

const tTP_STP_7* StandTypeSegments(int* count) { return Table(kSegments, count); }
const tTVL_7* SiteTypeNames(int* count) { return Table(kSiteNames, count); }
const TSiteTypeColour* SiteTypeColours(int* count) { return Table(kSiteColours, count); }

// Blanks in the designation don't matter: "2 1" and "21" both find segment 21. An unknown segment
// gives an empty text.
std::string StandTypeSegmentText(const std::string& storeyDesignation) {
  return OrEmpty(FindText(kSegments, RemoveSpaces(storeyDesignation)));
}
// The cards' rows are searched first because "21" is in both tables and must take the cards'
// wording. "03" is found only here, and a code such as "22" falls through to the park's table.
std::string StandTypeSegment2008Text(const std::string& storeyDesignation) {
  if (const char* text = FindText(kSegments2008, RemoveSpaces(storeyDesignation))) return text;
  return StandTypeSegmentText(storeyDesignation);
}
// The thousands are dropped: 1521 and 521 both give the name of 521. A negative set keeps its sign
// in the remainder and finds nothing.
std::string SiteTypeName(int32_t managementSet) { return OrEmpty(FindText(kSiteNames, managementSet % 1000)); }
const TSiteTypeColour* SiteTypeColour(int32_t managementSet) { return FindColour(kSiteColours, managementSet % 1000); }

std::string DolbenyStandType(const std::string& storeyDesignation) {
  const std::string code = RemoveSpaces(storeyDesignation);
  if (const char* text = FindText(kDolbenyTypes, code)) return text;
  return OrEmpty(FindText(kSegments, code));
}
std::string DolbenySiteTypeName(int32_t managementSet) {
  if (const char* text = FindText(kDolbenyNames, managementSet % 1000)) return text;
  return SiteTypeName(managementSet);
}
// The park's table goes first here, unlike in DolbenySiteTypeName. The order makes no difference
// while the two tables have no code in common: 30, 34 and 44 are missing from the park's.
const TSiteTypeColour* DolbenySiteTypeColour(int32_t managementSet) {
  if (const TSiteTypeColour* c = SiteTypeColour(managementSet)) return c;
  return FindColour(kDolbenyColours, managementSet % 1000);
}

std::string MarsiceStandType(const std::string& storeyDesignation) {
  return OrEmpty(FindText(kMarsiceTypes, DigitsToInt(storeyDesignation)));
}
// There is no fall back to the park's names, since the same code means something else there: 13
// and 20 are in both tables with different names. A set unknown here gives an empty text.
std::string MarsiceSiteTypeName(int32_t managementSet) {
  return OrEmpty(FindText(kMarsiceNames, managementSet % 1000));
}
const TSiteTypeColour* MarsiceSiteTypeColour(int32_t managementSet) {
  return FindColour(kMarsiceColours, managementSet % 1000);
}

// Returns whether the page is left out and whether it takes the alternate side. Sides 1 and 2 keep
// the even and the odd pages, 3 and 4 keep all of them, and 5 and 6 split each run of eight pages
// between them, so that a page is kept by exactly one of the two. Other values keep the page on
// the normal side.
std::pair<bool, bool> ExcelBookPageSide(int32_t PageNumber, int32_t OnlyPage, int32_t PageSide) {
  const bool odd = PageNumber % 2 != 0;
  // The added 8 keeps the remainder in 0 to 7 for a negative number too: -3 gives 5.
  const int32_t r = ((PageNumber % 8) + 8) % 8;
  bool suppressed = false, alternate = false;
  switch (PageSide) {
    case 1: suppressed = odd; break;
    case 2: suppressed = !odd; alternate = true; break;
    case 3: alternate = odd; break;
    case 4: alternate = true; break;
    // Page 12 has the remainder 4, so side 5 keeps it as alternate; page 13 has 5 and is kept as
    // normal; page 14 has 6 and is left to side 6, which takes it as alternate.
    case 5:
      suppressed = !(r == 0 || r == 1 || r == 4 || r == 5);
      alternate = r == 0 || r == 4;
      break;
    case 6:
      suppressed = !(r == 2 || r == 3 || r == 6 || r == 7);
      alternate = r == 2 || r == 6;
      break;
    default: break;
  }
  // A chosen page replaces the side's own rule for leaving pages out but not the alternate flag.
  // With side 1 and page 7 chosen, page 7 is kept although it is odd, and the others are left out.
  if (OnlyPage > 0) suppressed = PageNumber != OnlyPage;
  return {suppressed, alternate};
}

/*
 * Writes stands into a two-sided book on a worksheet whose top rows hold the block templates. For
 * each stand ExcelBookWriteStand adapts the header captions, picks the page side and writes the
 * header; then it measures each group before writing it, to decide on a page break. Measuring and
 * writing run through the same TBookWriter code, so both come to the same height. ExcelBookRow and
 * ExcelBookLeftPage are shared by all stands of a book and carry the position from one call to the
 * next. ExcelBookFinish comes after the last stand.
 */
#include "folimark/ExcelBook.h"

#include <algorithm>
#include <string>
#include <vector>

#include "PlanProps.h"
#include "folimark/BookOptions.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "statistics/ExcelHelper.h"
#include "ui/StdCtrls.h"

// The next row to write. It starts below the template blocks, the last of which is row 26.
int32_t ExcelBookRow = 28;
bool ExcelBookLeftPage = false;

// Must wait for the last stand, because each block is copied from the template rows at the top.
void ExcelBookFinish() { ExcelDeleteRows(1, 28, ExcelBookRow); }

namespace {

constexpr double kLineHeight = 12.75;

// Template rows of the blocks: right page, left page, rows.
struct TBlock {
  int Right, Left, Rows;
};
// The blocks lie one after another: the right page has the header in rows 2 to 6, the group in 7
// and 8, the storey in 9 to 12 and the table row in 13. The left page repeats this 13 rows lower.
// A row inserted in the template shifts all the numbers behind it.
constexpr TBlock kHeaderBlock{2, 15, 5};
constexpr TBlock kGroupBlock{7, 20, 2};
constexpr TBlock kStoreyBlock{9, 22, 4};
constexpr TBlock kTableRowBlock{13, 26, 1};

// A column of the right page and of the left page.
struct TCol {
  int Right, Left;
};

// One pass over a stand part: writing, or measuring (heights only: nothing
// is copied or written and ExcelBookRow stays).
class TBookWriter {
 public:
  // The height is the caller's running sum, so short-lived writers can add to the same page.
  TBookWriter(bool write, const TBookOptions& options, double& height)
      : write_(write), o_(options), height_(height) {}

  void StandHeader(TPorost* stand, int32_t pageNumber);
  void Group(TPorostniSkupina* group);

 private:
  // Copies the block of the current side to ExcelBookRow; its first row.
  int Copy(const TBlock& block) {
    const int first = ExcelBookLeftPage ? block.Left : block.Right;
    const int at = ExcelBookRow;
    ExcelCopyRows(first, first + block.Rows - 1, at, write_, height_);
    // While measuring the row stays, so consecutive blocks return the same number. That does no
    // harm, as the cell writes are skipped then.
    if (write_) ExcelBookRow += block.Rows;
    return at;
  }
  int Col(TCol c) const { return ExcelBookLeftPage ? c.Left : c.Right; }
  void Text(int row, TCol c, const std::string& text) {
    if (write_) ExcelSetText(row, Col(c), text);
  }
  void Int(int row, TCol c, int64_t value) { Text(row, c, std::to_string(value)); }
  void IntBlank(int row, TCol c, int64_t value) { Text(row, c, value == 0 ? std::string() : std::to_string(value)); }
  void Number(int row, TCol c, double value, bool skipZero) {
    if (write_) ExcelSetNumber(row, Col(c), skipZero, value);
  }
  // A text in one cell whose row grows by a 12.75-point line per started
  // 100 characters.
  void TextRow(int row, TCol c, const std::string& text) {
    Text(row, c, text);
    // An empty text or 99 characters take one line, 100 already take two, and 250 take three,
    // which is 38.25 points. The length is counted in bytes.
    const double height = static_cast<double>(text.size() / 100 + 1) * kLineHeight;
    // Called in both modes, since the growth of the row has to count in the measured height.
    ExcelSetRowHeight(row, write_, height_, ExcelNewHeight{height}, ExcelOldHeight{kLineHeight});
  }
  void Storey(TEtaz* storey, bool single, int32_t potential);
  void Species(int row, TDrevina* species);
  void Afforestation(int row, TZalesneni* planting, bool first);
  void StoreyTotal(int row, TEtaz* storey, bool single);
  void GroupTotal(int row, TPorostniSkupina* group);

  bool write_;
  const TBookOptions& o_;
  double& height_;
};

// Cuts the decimals off and does not round: 12.7 becomes 12.
int64_t PropInt(TElement* e, const char* name) { return static_cast<int64_t>(PropNumber(e, name)); }

void TBookWriter::StandHeader(TPorost* stand, int32_t pageNumber) {
  const int r = Copy(kHeaderBlock);
  // The header's values stand in the second and third row of the block, the same rows whose
  // captions AdjustHeaderTemplates changes in the templates.
  const int b = r + 1, c = r + 2;
  TDilec* compartment = stand->OwnerDilec();
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  TLHC* unit = stand->OwnerLHC();
  const std::string dil = compartment ? compartment->DIL : std::string();

  if (division) Int(b, {72, 6}, division->ODD);
  // Shows compartment and stand, the stand alone or the compartment alone. AdjustHeaderTemplates
  // clears the captions by the same two options, so the two must be changed together.
  if (o_.I_Dilec_I_Porost) {
    Text(c, {69, 3}, dil);
    Text(c, {72, 6}, stand->POR);
  } else if (o_.Misto_Dilce_Porost) {
    Text(c, {72, 6}, stand->POR);
  } else {
    Text(c, {69, 3}, dil);
  }
  // The right page shows the stand whatever the options say.
  if (!ExcelBookLeftPage) Text(c, {72, 6}, stand->POR);
  if (o_.Tisk_Majitele) {
    std::string owner = stand->MAJ_KOD;
    if (o_.Tisk_Druh_maj) owner = std::to_string(stand->MAJ_DRUH) + "/" + owner;
    Text(b, {10, 17}, owner);
  }
  Text(b, {18, 27}, stand->GetLES_OBL());
  Text(b, {20, 29}, stand->GetLES_OBL_nazev());
  if (unit) {
    Int(b, {34, 41}, unit->LHC_KOD);
    Text(b, {42, 49}, unit->LHP_OD + "-" + unit->LHP_DO);
  }
  if (o_.Tisk_Useku) Text(b, {53, 60}, stand->GetORG_UROVEN3_nazev());
  Int(b, {60, 67}, pageNumber);

  // The area and the measured area, read under the area-element switch.
  double area = 0, measured = 0;
  // The switch changes what GetPOR_P returns, so each reading has to follow its own setting. Both
  // branches leave it off for whoever reads the stand next.
  if (o_.Tisk_Vymera) {
    SetUseAreaAsMeasure(stand, false);
    area = stand->GetPOR_P();
    SetUseAreaAsMeasure(stand, true);
    measured = stand->GetPOR_P();
    SetUseAreaAsMeasure(stand, false);
  } else {
    area = stand->GetPOR_P();
    SetUseAreaAsMeasure(stand, true);
    SetUseAreaAsMeasure(stand, false);
  }
  Number(b, {65, 11}, area, false);
  if (o_.Tisk_Vymera) Number(c, {65, 11}, measured, false);

  Text(c, {11, 18}, stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu());
  std::string statuses;
  for (TElement* e : stand->GetZvlStMN()->Prvky())
    statuses += (statuses.empty() ? "" : ", ") + static_cast<TZvlSt*>(e)->GetZVL_STATUT_nazev();
  Text(c, {19, 28}, statuses);
  Text(c, {37, 44}, stand->GetPAS_OHR());
  Text(c, {42, 49}, stand->GetORG_UROVEN1_nazev());
  Text(c, {54, 61}, o_.Tisk_OLH ? stand->GetOLH_nazev() : stand->GetORG_UROVEN2_nazev());
  TextRow(r + 3, {11, 6}, stand->GetPOR_TEXT_Vse());
}

// A group without storeys consists of its two header rows alone.
void TBookWriter::Group(TPorostniSkupina* group) {
  const int r = Copy(kGroupBlock);
  Text(r, {11, 6}, Prop(group, "PSK"));
  Number(r, {24, 17}, PropNumber(group, "Plocha"), false);
  Text(r, {30, 25}, Prop(group, "LT"));
  Text(r, {36, 31}, Prop(group, "LES_URAD_Nazev"));
  Int(r, {48, 43}, PropInt(group, "KU_KOD"));
  Text(r, {60, 55}, Prop(group, "NazevKatastru"));
  TextRow(r + 1, {14, 7}, Prop(group, "PSK_TEXT"));

  std::vector<TElement*> storeys = group->GetEtazMN()->Prvky();
  const int32_t potential = static_cast<int32_t>(PropInt(group, "POT_VLAST"));
  // With one storey, the storey's total serves as the group's and takes its caption. From two
  // storeys on, each has its own total and the group gets one more row.
  for (TElement* e : storeys) Storey(static_cast<TEtaz*>(e), storeys.size() < 2, potential);
  if (storeys.size() > 1) GroupTotal(Copy(kTableRowBlock), group);
}

void TBookWriter::Storey(TEtaz* storey, bool single, int32_t potential) {
  const int r = Copy(kStoreyBlock);
  // A single storey needs no designation or share, so the captions copied from the template are
  // emptied in place of filling in the values.
  if (single) {
    Text(r, {9, 4}, "");
    Text(r, {15, 10}, "");
    Text(r, {26, 21}, "");
  } else {
    Text(r, {11, 6}, Prop(storey, "ETAZ"));
    Number(r, {21, 16}, PropNumber(storey, "ETAZ_PP"), false);
    Number(r, {30, 26}, PropNumber(storey, "ETAZ_PS"), false);
  }
  Int(r, {44, 39}, potential);
  if (PropNumber(storey, "PROC_HS") > 0 && Prop(storey, "ODVOZ_TEZ") == "D")
    Text(r, {52, 47}, Prop(storey, "PROC_HS") + "%");
  Text(r, {60, 55}, Prop(storey, "OBMYTI") + "/" + Prop(storey, "OBN_DOBA"));
  std::string mzd;
  // Blanks are dropped only to see whether there is a value at all. The printed text keeps them.
  for (char ch : storey->GetMZDs())
    if (ch != ' ') mzd += ch;
  if (!mzd.empty()) Text(r, {71, 66}, storey->GetMZDs() + "%");

  std::vector<TElement*> species = storey->GetDrevinaMN()->Prvky();
  // These go into the last row of the block, which is also the first table row. Species start
  // further right, so both fit.
  Int(r + 3, {9, 4}, PropInt(storey, "HS"));
  Int(r + 3, {11, 6}, PropInt(storey, "VEK"));
  if (!species.empty()) Int(r + 3, {13, 8}, PropInt(storey, "ZAKM"));

  // The table rows of the storey, the first being the block's last row.
  std::vector<int> rows{r + 3};
  // Each new row is a copied block, so its height counts while measuring too, when the row numbers
  // in the list repeat.
  auto newRow = [&] {
    rows.push_back(Copy(kTableRowBlock));
    return rows.back();
  };
  // Adds rows until the wanted one exists. Species, damages and planting can thus ask for rows by
  // index without knowing who made them.
  auto rowAt = [&](size_t i) {
    while (rows.size() <= i) newRow();
    return rows[i];
  };
  size_t next = 0;
  for (TElement* e : species) {
    auto* s = static_cast<TDrevina*>(e);
    const int row = rowAt(next++);
    Species(row, s);
    std::vector<TElement*> damages = s->GetPoskozeniMN()->Prvky();
    for (size_t k = 0; k < damages.size(); ++k) {
      // The first damage shares the species' row and each further one takes a row of its own. A
      // species with three damages fills rows 0 to 2, and the next species starts in row 3.
      const int at = k == 0 ? row : rowAt(next++);
      Int(at, {34, 29}, PropInt(damages[k], "POSKOZ_D"));
      Int(at, {36, 31}, PropInt(damages[k], "POSKOZ_R"));
    }
  }
  std::vector<TElement*> planting = storey->GetZalesneniMN()->Prvky();
  // A negative count must become 0 before the cast, or it would turn into a huge unsigned number
  // and every planting row would count as shared.
  const size_t shared = static_cast<size_t>(std::max<int32_t>(0, storey->GetPocetRadkuDrevVcetnePoskozeni()));
  for (size_t i = 0; i < planting.size(); ++i) {
    // Planting stands beside the species as far as their rows reach, then continues below. With
    // two shared rows and four plantings, the first two use rows 0 and 1 and the others get new
    // rows. The first uses row 0 even without species, since the block has that row anyway.
    const int row = i == 0 || i < shared ? rowAt(i) : newRow();
    Afforestation(row, static_cast<TZalesneni*>(planting[i]), i == 0);
  }
  newRow();  // the empty row
  StoreyTotal(newRow(), storey, single);
}

void TBookWriter::Species(int row, TDrevina* s) {
  Text(row, {15, 10}, Prop(s, "DR_ZKR"));
  Int(row, {17, 12}, PropInt(s, "ZAST"));
  Int(row, {19, 14}, PropInt(s, "TLOUSTKA"));
  Int(row, {21, 16}, PropInt(s, "VYSKA"));
  Number(row, {23, 18}, PropNumber(s, "HMOT"), true);
  Int(row, {26, 21}, PropInt(s, "BON_A"));
  Int(row, {28, 23}, PropInt(s, "BON_R"));
  Text(row, {32, 27}, Prop(s, "GEN_KLAS"));
  const int64_t imission = PropInt(s, "IMISE");
  // Zero is shown as "0" or left blank, as the option says; other values are always shown.
  Text(row, {38, 33}, imission != 0 ? std::to_string(imission) : o_.Tisk_0_v_Imisich ? "0" : "");
  IntBlank(row, {40, 35}, PropInt(s, "DR_ZAS_HA"));
  // One column serves three purposes, and quality wins if both options are set. GroupTotal leaves
  // its sum out under the same options, because it adds up only the third kind.
  if (o_.Tisk_Kvality_Dreviny_Misto_Sousi)
    Text(row, {42, 37}, Prop(s, "DR_KVAL"));
  else if (o_.mistoSousiRedPlDreviny)
    Number(row, {42, 37}, PropNumber(s, "RedukovanaPlocha"), true);
  else
    IntBlank(row, {42, 37}, PropInt(s, "OBJ_SOUS"));
  IntBlank(row, {45, 40}, PropInt(s, "DR_ZAS_CEL"));
  IntBlank(row, {53, 48}, PropInt(s, "DR_TV"));
  IntBlank(row, {58, 53}, PropInt(s, "DR_TO"));
}

void TBookWriter::Afforestation(int row, TZalesneni* planting, bool first) {
  // The kind is written once, beside the first planting row.
  if (first) Text(row, {65, 60}, Prop(planting, "ZAL_DRUH"));
  Text(row, {67, 62}, Prop(planting, "ZAL_DR"));
  Int(row, {69, 64}, PropInt(planting, "ZAL_DR_P"));
  Number(row, {71, 66}, PropNumber(planting, "ZAL_P"), false);
}

void TBookWriter::StoreyTotal(int row, TEtaz* storey, bool single) {
  Text(row, {9, 4}, single ? "Por.sk.celkem:" : "Etáž celkem:");
  IntBlank(row, {17, 12}, storey->GetZastoupeniDrevin());
  IntBlank(row, {40, 35}, storey->GetEtaz_ZAS_HA());
  IntBlank(row, {42, 37}, storey->GetEtaz_OBJ_SOUS());
  IntBlank(row, {45, 40}, storey->GetEtaz_ZAS_CELK());
  // An urgency, with the number of repetitions when asked.
  auto urgency = [&](const std::string& code, int32_t count) {
    return o_.Tisk_Nasobnost ? code + " " + std::to_string(count) : code;
  };
  // An area times its repetitions, with the area's two decimals.
  auto area = [&](double value, int32_t count) {
    // With repetitions on, 1.25 done three times gives 3.75. Rounding removes the binary remainder
    // of the product.
    return o_.Tisk_Nasobnost_Zasahu ? RoundTo2Decimals(value * count) : value;
  };
  // Areas up to 0.001 count as none, so a remainder from a calculation does not bring up an
  // urgency and a zero area.
  if (storey->TV_P > 0.001) {
    Text(row, {48, 43}, urgency(storey->TV_NAL, storey->TV_POC));
    Number(row, {50, 45}, area(storey->TV_P, storey->TV_POC), true);
    IntBlank(row, {53, 48}, storey->GetEtaz_TV());
  }
  if (storey->PRO_P > 0.001) {
    Text(row, {60, 55}, urgency(storey->PRO_NAL, storey->PRO_POC));
    Number(row, {62, 57}, area(storey->PRO_P, storey->PRO_POC), true);
  }
  if (storey->TO_P > 0.001) Number(row, {55, 50}, storey->TO_P, true);
  if (storey->GetEtaz_TO() > 0) Int(row, {58, 53}, storey->GetEtaz_TO());
  std::vector<TElement*> planting = storey->GetZalesneniMN()->Prvky();
  if (!planting.empty()) {
    Text(row, {65, 60}, Prop(planting.front(), "ZAL_DRUH"));
    Int(row, {69, 64}, storey->GetZalesneniMN()->GetProcentoZalesneni());
    Number(row, {71, 66}, storey->GetZalesneniMN()->GetPlochaZalesneni(), true);
  }
}

void TBookWriter::GroupTotal(int row, TPorostniSkupina* group) {
  Text(row, {9, 4}, "Por.sk.celkem:");
  if (!o_.Tisk_Kvality_Dreviny_Misto_Sousi && !o_.mistoSousiRedPlDreviny)
    IntBlank(row, {42, 37}, group->GetSouseCelkem());
  IntBlank(row, {40, 35}, group->GetHektarovaZasobaCelkem());
  IntBlank(row, {45, 40}, group->GetZasobaCelkem());
}

// The captions of the two header templates that the options clear or set.
void AdjustHeaderTemplates(const TBookOptions& o) {
  if (!o.I_Dilec_I_Porost) {
    if (o.Misto_Dilce_Porost) {
      ExcelSetText(17, 1, "");
      ExcelSetText(4, 68, "");
    } else {
      ExcelSetText(17, 5, "");
      ExcelSetText(4, 70, "");
    }
  }
  if (!o.Tisk_Majitele) {
    ExcelSetText(16, 14, "");
    ExcelSetText(3, 7, "");
  }
  // OLH goes before the other two labels, as StandHeader then writes the OLH name into that cell.
  const char* label = o.Tisk_OLH ? "OLH:" : o.misto_Rev_polesi ? "Polesí:" : "Revír:";
  ExcelSetText(4, 51, label);
  ExcelSetText(17, 58, label);
}

void NextPage(int32_t& pageNumber) {
  ExcelAddPageBreak(ExcelBookRow + 1, 6);
  ++pageNumber;
}

}  // namespace

void ExcelBookWriteStand(TEdit* Progress, TPorost* Stand, int32_t& PageNumber, int32_t PageSide, double PageHeight,
                         const TBookOptions& Options) {
  AdjustHeaderTemplates(Options);
  // Sides 1 to 3 follow the page number, with even pages on the left. Side 0 is left throughout
  // and side 4 right; any other value keeps the side of the stand before.
  const bool bySide = PageSide >= 1 && PageSide <= 3;
  if (bySide)
    ExcelBookLeftPage = PageNumber % 2 == 0;
  else if (PageSide == 0)
    ExcelBookLeftPage = true;
  else if (PageSide == 4)
    ExcelBookLeftPage = false;

  double height = 0;
  TBookWriter(true, Options, height).StandHeader(Stand, PageNumber);
  int groupsOnPage = 0;
  for (TElement* e : Stand->GetPorostniSkupinaMN()->Prvky()) {
    auto* group = static_cast<TPorostniSkupina*>(e);
    if (Progress) Progress->SetText(group->GetCeleOznaceni());
    // Starts from the height already used, so the result is the page's height with this group
    // included.
    double measured = height;
    TBookWriter(false, Options, measured).Group(group);
    ++groupsOnPage;
    // A group that comes first on its page stays there even if it is too high, or a page would
    // hold only a header. With a limit of 700, a used height of 400 and a group of 320, the sum of
    // 720 moves the second group on.
    if (measured > PageHeight && groupsOnPage >= 2) {
      // Comes before the header is written, because the writer picks its blocks and columns by
      // this side. It keeps step with the page number, which grows by one.
      if (bySide) ExcelBookLeftPage = !ExcelBookLeftPage;
      NextPage(PageNumber);
      height = 0;
      TBookWriter(true, Options, height).StandHeader(Stand, PageNumber);
      // Counts the group that is about to be written on the new page.
      groupsOnPage = 1;
    }
    TBookWriter(true, Options, height).Group(group);
  }
  // The next stand starts on a new page, and the caller gets back the number of that page.
  NextPage(PageNumber);
}

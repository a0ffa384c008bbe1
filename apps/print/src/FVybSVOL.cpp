// The owners' association book dialog, its unit form and the owners' list form.
#include "folimark/FVybSVOL.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "db/DataSource.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/Table.h"
#include "folimark/BookOptions.h"
#include "folimark/BookPrinter.h"
#include "folimark/FCanvOR.h"
#include "folimark/FVybTisk.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/StoreDialogs.h"
#include "ui/CommonDialogs.h"
#include "ui/DBGrids.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/Grids.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

// The renderer table is built on the first call and shared from then on. DrawSvolStand tests each
// entry before calling it, so an entry that was not filled draws nothing.
TSvolRenderers& SvolRenderers() {
  static TSvolRenderers renderers;
  return renderers;
}

// ---------------------------------------------------------------- the unit filter

std::vector<int32_t> P0444Units(const std::vector<std::string>& cells) {
  // Digits are collected from the whole cell and other characters are dropped, so "12 345" and
  // "12-345" both give 12345. A cell without digits is skipped, and an empty result means "no
  // filter" to ReadOverlay.
  std::vector<int32_t> units;
  for (const std::string& cell : cells) {
    const std::string text = rtl::Trim(cell);
    std::string digits;
    for (char ch : text)
      if (ch >= '0' && ch <= '9') digits += ch;
    if (digits.empty()) continue;
    int32_t n = 0;
    // A digit string too large for 32 bits becomes 0 and is still added. The list then stays
    // non-empty, so a mistyped number narrows the listing and does not switch the filter off.
    if (!rtl::TryStrToInt(digits, n)) n = 0;
    units.push_back(n);
  }
  return units;
}

// ---------------------------------------------------------------- TFSpsLhcP0444

namespace {

std::vector<TControlRow> SpsLhcP0444Controls() {
  return {
      {&TLabel::StaticClass, "Label1", "", 8, 8, 380, 16, "Zadejte čísla LHC z P0444, ze kterých se bude vypisovat. "},
      {&TLabel::StaticClass, "Label2", "", 8, 28, 380, 16,
       "Je-li tabulka ponechána prázdná, bude se vypisovat ze všech LHC. "},
      {&TStringGrid::StaticClass, "StringGrid1", "", 8, 52, 200, 180, ""},
      {&TButton::StaticClass, "Button1", "", 224, 52, 90, 25, "Provést"},
      {&TButton::StaticClass, "Button2", "", 224, 84, 90, 25, "Storno"},
  };
}

}  // namespace

const TClassInfo& TFSpsLhcP0444::StaticClass() {
  return rtl::PlainClassInfo<TFSpsLhcP0444>("TFSpsLhcP0444", TForm::StaticClass(), "FSpsLhcP0444");
}

TFSpsLhcP0444::TFSpsLhcP0444(TComponent* owner) : TForm(owner) {
  SetName("FSpsLhcP0444");
  SetCaption("FSpsLhcP0444");
  SetWidth(400);
  SetHeight(280);
  BuildControls(*this, SpsLhcP0444Controls());
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  StringGrid1 = &ControlByName<TStringGrid>(*this, "StringGrid1");
  StringGrid1->SetColCount(1);
  StringGrid1->SetRowCount(10);
  // With no fixed row or column all ten cells are input cells, and Cols(0), which Button4Click
  // reads, holds just what was typed.
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(0);
  StringGrid1->SetOptions(StringGrid1->Options() | goEditing);
  // The only column as wide as the grid leaves beside its scroll bar.
  StringGrid1->SetColWidths(0, StringGrid1->Width() - 25);
  Button1 = &ControlByName<TButton>(*this, "Button1");
  Button2 = &ControlByName<TButton>(*this, "Button2");
  // Confirmed is set before Close ends the modal run, because Button4Click reads it right after
  // ShowModal returns.
  Button1->OnClick = [this](TObject*) {
    Confirmed = true;
    Close();
  };
  Button2->OnClick = [this](TObject*) {
    Confirmed = false;
    Close();
  };
  // Each showing starts as not confirmed, so closing the window by its frame counts the same as
  // Button2.
  OnShow = [this](TObject*) { Confirmed = false; };
}

// ---------------------------------------------------------------- TFVySepOr

const TClassInfo& TFVySepOr::StaticClass() {
  return rtl::PlainClassInfo<TFVySepOr>("TFVySepOr", TForm::StaticClass(), "FVySepOr");
}

TFVySepOr::TFVySepOr(TComponent* owner) : TForm(owner) {
  SetName("FVySepOr");
  SetCaption("FVySepOr");
  SetWidth(200);
  SetHeight(90);
  BuildControls(*this, {{&TButton::StaticClass, "Button1", "", 16, 16, 150, 25, "Button1"}});
  Button1 = &ControlByName<TButton>(*this, "Button1");
  Button1->OnClick = [this](TObject*) {
    if (ForestUnit) ForestUnit->BuildOwnersStandsList();
  };
}

// ---------------------------------------------------------------- TFVybSVOL

namespace {

// The order is the value: the combo box index goes unchanged into SvolPageSide and on to the
// renderer, so 0 is left pages, 1 right pages and 2 both sides. Reordering the texts would change
// what is printed.
const char* const kSvolSides[] = {"Jen levé stránky", "Jen pravé stránky", "Oboustranně"};
const char* const kSvolSpecies[] = {"SM", "BO", "BK", "DB"};
constexpr const char* kSvolSection = "Hosp_Kniha_SVOL";

// The constructor looks the controls up by these names. The preset texts of Edit1 and Edit4 match
// the start values it gives SvolStartPage (0) and SvolMinRows (6).
std::vector<TControlRow> SvolControls() {
  using P = std::vector<std::pair<const char*, std::string>>;
  return {
      // The selection.
      {&TButton::StaticClass, "ButOdd", "", 8, 8, 90, 25, "Oddělení"},
      {&TButton::StaticClass, "ButDl", "", 102, 8, 90, 25, "Dílce"},
      {&TButton::StaticClass, "ButPor", "", 196, 8, 90, 25, "Porosty"},
      {&TButton::StaticClass, "Button1", "", 290, 8, 110, 25, "Výběr tabulky"},
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 40, 392, 250, ""},
      {&TLabel::StaticClass, "Label3", "", 8, 300, 80, 16, "Počet řádků"},
      {&TEdit::StaticClass, "Edit3", "", 96, 297, 60, 21, "0", TAlign::alNone,
       P{{"Hint", "Počet řádků, 0 až do konce"}}},
      {&TEdit::StaticClass, "Edinfo", "", 170, 297, 230, 21, ""},
      // The book pages.
      {&TButton::StaticClass, "ButRadTisk", "", 8, 328, 190, 25, "Tisk dle řádku SVOL"},
      {&TButton::StaticClass, "Button3", "", 210, 328, 190, 25, "Od řádku dle SVOL"},
      {&TButton::StaticClass, "ButCelTab", "", 8, 357, 190, 25, "Celou tabulku"},
      {&TButton::StaticClass, "ButVse", "", 210, 357, 190, 25, "Všechna data"},
      {&TButton::StaticClass, "Button2", "", 8, 386, 392, 25, "Zobr. porostu dle řádku do SVOL"},
      // The listing.
      {&TButton::StaticClass, "ButRadTiskVypis", "", 8, 424, 190, 25, "Tisk dle řádku výpis"},
      {&TButton::StaticClass, "ButZapi", "", 210, 424, 190, 25, "Od řádku výpis"},
      {&TButton::StaticClass, "ButZobrVyp", "", 8, 453, 190, 25, "Zobr. por. dle ř. do výpisu"},
      {&TButton::StaticClass, "Button4", "", 210, 453, 190, 25, "Výpis dle P0444"},
      {&TButton::StaticClass, "ButPrazdStr", "", 8, 491, 190, 25, "Prázdná stránka"},
      // The print state and options.
      {&TLabel::StaticClass, "Label1", "", 412, 12, 210, 16, "Číslovat od stránky :"},
      {&TEdit::StaticClass, "Edit1", "", 624, 9, 50, 21, "0"},
      {&TLabel::StaticClass, "Label4", "", 412, 40, 210, 16, "Minimální počet řádků ve skupině :"},
      {&TEdit::StaticClass, "Edit4", "", 624, 37, 50, 21, "6", TAlign::alNone, P{{"MaxLength", "2"}}},
      {&TLabel::StaticClass, "Label2", "", 412, 80, 100, 16, "Způsob tisku  :"},
      {&TComboBox::StaticClass, "ComboBox1", "", 514, 77, 160, 21, ""},
      {&TCheckBox::StaticClass, "ChPorost", "", 412, 110, 262, 17, "Tisknout místo dílce porost"},
      {&TCheckBox::StaticClass, "ChiDiliPor", "", 412, 130, 262, 17, "Tisknout i dílec i porost"},
      {&TCheckBox::StaticClass, "CHKrenek", "", 412, 150, 262, 17, "Krenkova tiskárna  :"},
      {&TCheckBox::StaticClass, "Ch_Plan", "", 412, 170, 262, 17, "Tisknout plán hospodaření u skup.:"},
      {&TLabel::StaticClass, "Label5", "", 412, 200, 150, 16, "Dřeviny v evidenci"},
      {&TStringGrid::StaticClass, "StrGrDrev", "", 412, 218, 90, 108, ""},
  };
}

// An absent column yields the marker, while a column that is present but empty yields an empty
// text. FindRow needs that difference to tell a list of whole divisions from a row with a blank
// compartment.
std::string SvolFieldText(db::TDataSet& query, const char* name, const char* missing) {
  db::TField* f = query.FindField(name);
  return f ? f->AsString() : missing;
}

}  // namespace

const TClassInfo& TFVybSVOL::StaticClass() {
  return rtl::PlainClassInfo<TFVybSVOL>("TFVybSVOL", TForm::StaticClass(), "FVybSVOL");
}

TFVybSVOL::TFVybSVOL(TComponent* owner)
    : TForm(owner), query_(std::make_unique<db::TQuery>()), source_(std::make_unique<db::TDataSource>()) {
  SetName("FVybSVOL");
  SetCaption("Výběr tisku hospodářské  knihy  pro SVOL");
  SetWidth(690);
  SetHeight(560);
  query_->Name = "Query1";
  source_->SetDataSet(query_.get());
  BuildControls(*this, SvolControls());
  auto edit = [this](const char* n) { return &ControlByName<TEdit>(*this, n); };
  auto button = [this](const char* n) { return &ControlByName<TButton>(*this, n); };
  auto check = [this](const char* n) { return &ControlByName<TCheckBox>(*this, n); };
  Edit1 = edit("Edit1");
  Edit3 = edit("Edit3");
  Edit4 = edit("Edit4");
  Edinfo = edit("Edinfo");
  ComboBox1 = &ControlByName<TComboBox>(*this, "ComboBox1");
  ComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  for (const char* side : kSvolSides) ComboBox1->Items().Add(side);
  ChPorost = check("ChPorost");
  ChiDiliPor = check("ChiDiliPor");
  CHKrenek = check("CHKrenek");
  Ch_Plan = check("Ch_Plan");
  StrGrDrev = &ControlByName<TStringGrid>(*this, "StrGrDrev");
  StrGrDrev->SetColCount(1);
  StrGrDrev->SetRowCount(4);
  StrGrDrev->SetFixedCols(0);
  StrGrDrev->SetFixedRows(0);
  StrGrDrev->SetOptions(StrGrDrev->Options() | goEditing);
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetDataSource(source_.get());
  ButOdd = button("ButOdd");
  ButDl = button("ButDl");
  ButPor = button("ButPor");
  Button1 = button("Button1");
  ButRadTisk = button("ButRadTisk");
  Button3 = button("Button3");
  ButCelTab = button("ButCelTab");
  ButVse = button("ButVse");
  Button2 = button("Button2");
  ButRadTiskVypis = button("ButRadTiskVypis");
  ButZapi = button("ButZapi");
  ButZobrVyp = button("ButZobrVyp");
  Button4 = button("Button4");
  ButPrazdStr = button("ButPrazdStr");
  // FormCreate.
  SvolMinRows = 6;
  SvolStartPage = 0;
  SvolPageSide = 1;
  // Has to agree with the SvolPageSide set above: the handler that copies the index is attached
  // last, so this call does not pass the value on.
  ComboBox1->SetItemIndex(1);
  ChPorost->SetChecked(true);
  for (int i = 0; i < 4; ++i) StrGrDrev->SetCells(0, i, kSvolSpecies[i]);
  WireHandlers();
}

TFVybSVOL::~TFVybSVOL() {
  // The members source_ and query_ are destroyed before the base form, so the grid is parted from
  // the source, and the source from its data set, while all of them still exist.
  DBGrid1->SetDataSource(nullptr);
  source_->SetDataSet(nullptr);
}

db::TQuery& TFVybSVOL::Query1() { return *query_; }
db::TDataSet* TFVybSVOL::Selection() { return source_->DataSet(); }
void TFVybSVOL::SetSelection(db::TDataSet* dataSet) { source_->SetDataSet(dataSet); }

void TFVybSVOL::WireHandlers() {
  Edit1->OnChange = [this](TObject*) {
    PageEditChanged(Edit1, SvolStartPage, 1, "Stranu lze zadavat pouze arabskými číslicemi.");
  };
  Edit4->OnChange = [this](TObject*) {
    PageEditChanged(Edit4, SvolMinRows, 6, "Stranu lze zadávat pouze arabskými číslicemi.");
  };
  ComboBox1->OnChange = [this](TObject*) { SvolPageSide = ComboBox1->ItemIndex(); };
  auto command = [this](TButton* b, void (TFVybSVOL::*handler)()) {
    b->OnClick = [this, handler](TObject*) { RunCommand([this, handler] { (this->*handler)(); }); };
  };
  command(ButOdd, &TFVybSVOL::ButOddClick);
  command(ButDl, &TFVybSVOL::ButDlClick);
  command(ButPor, &TFVybSVOL::ButPorClick);
  command(Button1, &TFVybSVOL::Button1Click);
  command(ButRadTisk, &TFVybSVOL::ButRadTiskClick);
  command(Button3, &TFVybSVOL::Button3Click);
  command(ButCelTab, &TFVybSVOL::ButCelTabClick);
  command(ButVse, &TFVybSVOL::ButVseClick);
  command(Button2, &TFVybSVOL::Button2Click);
  command(ButRadTiskVypis, &TFVybSVOL::ButRadTiskVypisClick);
  command(ButZapi, &TFVybSVOL::ButZapiClick);
  command(ButZobrVyp, &TFVybSVOL::ButZobrVypClick);
  command(Button4, &TFVybSVOL::Button4Click);
  command(ButPrazdStr, &TFVybSVOL::ButPrazdStrClick);
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  // Waiting messages are processed while a command runs, so the user could close the form under a
  // page being drawn. The close is refused as long as running_ is set.
  OnCloseQuery = [this](TObject*, bool& canClose) {
    if (running_) canClose = false;
  };
}

// A command runs alone (pages let waiting messages run).
void TFVybSVOL::RunCommand(const std::function<void()>& command) {
  RunDialogCommand(running_, [this](bool enabled) { SetCommandsEnabled(enabled); }, command);
}

void TFVybSVOL::SetCommandsEnabled(bool enabled) {
  // These are the same fourteen buttons that WireHandlers attaches. A new command button has to be
  // entered in both lists, or it stays clickable while another command runs.
  for (TButton* b : {ButOdd, ButDl, ButPor, Button1, ButRadTisk, Button3, ButCelTab, ButVse, Button2, ButRadTiskVypis,
                     ButZapi, ButZobrVyp, Button4, ButPrazdStr})
    b->SetEnabled(enabled);
}

// ---------------------------------------------------------------- lifecycle

TLesniCelek& TFVybSVOL::Unit() {
  // A unit assigned from outside is used as it is. Otherwise the form makes one, keeps it alive in
  // ownUnit_ and loads it, so the first call here reads the database.
  if (!ForestUnit) {
    ownUnit_ = std::make_unique<TLesniCelek>();
    ownUnit_->DataSourceKind = 2;
    ForestUnit = ownUnit_.get();
    ForestUnit->LoadLHCFromOvr98();
  }
  return *ForestUnit;
}

TBookDivisionSource& TFVybSVOL::Divisions() {
  if (!DivisionSource) DivisionSource = MakeOvr98DivisionSource(Unit());
  return *DivisionSource;
}

std::string TFVybSVOL::OptionsFile() {
  if (OptionsFileName.empty()) return BookOptionsFileName(Unit().GetOvr98()->DB_ph98);
  return OptionsFileName;
}

// An assigned PrintSurface takes the place of the book printer. The job methods below test the
// same pointer and then leave the printer alone.
TBookPrintSurface& TFVybSVOL::Surface() { return PrintSurface ? *PrintSurface : BookPrinter(); }

void TFVybSVOL::ReadSpecies() {
  rtl::TIniFile ini = rtl::DataFolderIniFile(OptionsFile());
  for (int i = 0; i < 4; ++i)
    StrGrDrev->SetCells(0, i, ini.ReadString(kSvolSection, "DrevEvid" + std::to_string(i + 1), kSvolSpecies[i]));
}

void TFVybSVOL::WriteSpecies() {
  rtl::TIniFile ini = rtl::DataFolderIniFile(OptionsFile());
  for (int i = 0; i < 4; ++i) ini.WriteString(kSvolSection, "DrevEvid" + std::to_string(i + 1), StrGrDrev->Cells(0, i));
}

std::array<std::string, 4> TFVybSVOL::Species() {
  std::array<std::string, 4> codes;
  for (int i = 0; i < 4; ++i) codes[static_cast<size_t>(i)] = RemoveSpaces(StrGrDrev->Cells(0, i));
  return codes;
}

void TFVybSVOL::FormShow() {
  ReadSpecies();
  ButPorClick();
}

void TFVybSVOL::FormClose() { WriteSpecies(); }

// ---------------------------------------------------------------- selection lists

void TFVybSVOL::OpenSelectionList(const std::vector<std::string>& sql) {
  query_->Close();
  query_->SetDatabaseName("DB_tx98");
  query_->SQL.Clear();
  for (const std::string& line : sql) query_->SQL.Add(line);
  SetSelection(query_.get());
  // Freed after SetSelection has moved the source to the query; the other way round the source
  // would still point at a destroyed table.
  chosenTable_.reset();
  query_->Open();
}

// The argument picks the depth of the list: 0 divisions, 1 compartments, 2 stands. Which of the
// columns ODD, DIL and POR the current list carries decides how much PrintRow prints for one row.
void TFVybSVOL::ButOddClick() { OpenSelectionList(BookSelectionListSql(0)); }
void TFVybSVOL::ButDlClick() { OpenSelectionList(BookSelectionListSql(1)); }
void TFVybSVOL::ButPorClick() { OpenSelectionList(BookSelectionListSql(2)); }

void TFVybSVOL::Button1Click() {
  TFileSearchRequest request;
  TFileSearchResult chosen = StoreDialogs().SearchFiles(request);
  if (!chosen.Confirmed || chosen.Files.empty()) return;
  // Opened as a table: any file name works.
  std::unique_ptr<db::TTable> table = OpenSelectionTable(chosen.Files.front());
  // The source moves to the new table before the assignment below destroys the one chosen earlier.
  // If opening throws above, the old selection is still in place.
  SetSelection(table.get());
  query_->Close();
  chosenTable_ = std::move(table);
}

// ---------------------------------------------------------------- rows

TPorost* TFVybSVOL::FindRow(db::TDataSet& query, int32_t& result, bool preview, TOddeleni*& division,
                            TDilec*& compartment, std::string& dil, std::string& por) {
  // The result tells how the search ended: 0 no error, 1 a column is missing, 2 the division, 3
  // the compartment or 4 the stand is unknown. A null return with result 0 is no failure: the row
  // names a whole division or compartment, and the out parameters carry it.
  result = 0;
  division = nullptr;
  compartment = nullptr;
  // A preview shows one stand, so it needs all three columns. Printing needs ODD alone and takes a
  // missing DIL or POR as "all of them".
  if (preview) {
    for (const char* column : {"ODD", "DIL", "POR"})
      if (!query.FindField(column)) {
        result = 1;
        rtl::ShowMessage(std::string("V tabulce \"Výběr\" chybí políčko \"") + column + "\"");
        return nullptr;
      }
  } else if (!query.FindField("ODD")) {
    result = 1;
    rtl::ShowMessage("Z tabulky nelze tisknout, chybí sloupec ODD ");
    return nullptr;
  }
  const std::string odd = query.FieldByName("ODD").AsString();
  // Markers for absent columns: "@" in dil stands for the whole division, "`" in por for the whole
  // compartment. PrintRow tests the same characters, so they have to change together.
  dil = SvolFieldText(query, "DIL", "@");
  por = SvolFieldText(query, "POR", "`");
  division = Divisions().FindDivision(odd);
  if (!division) {
    TellRefused((preview ? "Oddělní " : "Oddělení ") + odd + " není v databázi.");
    result = 2;
    return nullptr;
  }
  Unit().GetLHC()->GetOddeleniMN()->SetNextElement(division);
  if (dil == "@") return nullptr;
  TDilecMN* compartments = division->GetDilecMN();
  compartments->SetJmenoAktualnihoPrvku(dil);
  compartment = compartments->Current();
  if (!compartment) {
    TellRefused("Dílec " + odd + dil + " není v databázi.");
    result = 3;
    return nullptr;
  }
  if (por == "`") return nullptr;
  TPorostMN* stands = compartment->GetPorostMN();
  stands->SetJmenoAktualnihoPrvku(por);
  TPorost* stand = stands->Current();
  if (!stand) {
    TellRefused("Porost  " + odd + dil + por + " není v databázi.");
    result = 4;
  }
  return stand;
}

// Prints what one row names and carries the page number on. The print methods work on a copy of
// SvolStartPage through a reference, and the copy is stored when they return; an error in FindRow
// leaves the number untouched.
void TFVybSVOL::PrintRow(db::TDataSet& query, int32_t& result, TEdit* info) {
  int32_t page = SvolStartPage;
  TOddeleni* division = nullptr;
  TDilec* compartment = nullptr;
  std::string dil, por;
  TPorost* stand = FindRow(query, result, false, division, compartment, dil, por);
  if (result != 0) return;
  // dil is tested first, because without a DIL column the compartment is null whatever por holds.
  if (dil == "@") PrintSvolDivision(division, page, info);
  else if (por == "`") PrintSvolCompartment(compartment, page, info);
  else PrintSvolStand(stand, page, info);
  SvolStartPage = page;
  Edit1->SetText(std::to_string(page));
}

void TFVybSVOL::PreviewRow(db::TDataSet& query, int32_t& result, TEdit* info) {
  TOddeleni* division = nullptr;
  TDilec* compartment = nullptr;
  std::string dil, por;
  TPorost* stand = FindRow(query, result, true, division, compartment, dil, por);
  if (result != 0 || !stand) return;
  int32_t page = SvolStartPage;  // a copy: the preview counts no pages
  PreviewSvolStand(stand, page, info);
}

void TFVybSVOL::PrintSvolCompartment(TDilec* compartment, int32_t& page, TEdit* info) {
  for (TElement* e : compartment->GetPorostMN()->Prvky()) PrintSvolStand(static_cast<TPorost*>(e), page, info);
}

// The page number goes by reference through division, compartment and stand, so the numbering runs
// on across them. An empty list prints nothing.
void TFVybSVOL::PrintSvolDivision(TOddeleni* division, int32_t& page, TEdit* info) {
  for (TElement* e : division->GetDilecMN()->Prvky()) PrintSvolCompartment(static_cast<TDilec*>(e), page, info);
}

void TFVybSVOL::PrintSvolAll(TEdit* info) {
  int32_t page = SvolStartPage;  // not written back
  TBookDivisionSource& source = Divisions();
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  // The loop head has no step, because ReadNext both returns a division and moves on; a null one
  // was refused and is passed over.
  for (source.First(); !source.Eof();) {
    TOddeleni* division = source.ReadNext();
    if (!division) continue;
    Unit().GetLHC()->GetOddeleniMN()->SetNextElement(division);
    PrintSvolDivision(division, page, info);
  }
}

// Common end of printing and preview: a printer means paper, null means the preview canvas.
// SvolListing chooses between the listing and the book pages, so a command has to set it before
// the first row is drawn.
void TFVybSVOL::DrawSvolStand(TPorost* stand, int32_t& page, TEdit* info, TCanvas& canvas, int32_t dimY, int32_t dimX,
                              TBookPrintSurface* printer) {
  const bool toPrinter = printer != nullptr;
  if (SvolListing) {
    TSvolListingArgs args;
    args.Stand = stand;
    args.Page = &page;
    args.Canvas = &canvas;
    args.Info = info;
    args.Overlay = SvolOverlay;
    args.First = SvolListingFirst;
    args.ToPrinter = toPrinter;
    args.DimY = dimY;
    args.DimX = dimX;
    args.Printer = printer;
    // Lets the listing renderer end the current job while it is drawing and go on in a fresh one;
    // JobsBegun counts such changes.
    args.NewJob = [this] {
      EndJob();
      BeginPortraitJob();
      ++JobsBegun;
    };
    if (SvolRenderers().Listing) SvolRenderers().Listing(args);
    // State moves only when paper was printed: SvolListingFirst goes off, so the next stand
    // continues the listing, and SvolListingPrinted tells ListOverlay that the job has content. A
    // preview leaves both alone.
    if (toPrinter && args.Printed) {
      SvolListingPrinted = true;
      SvolListingFirst = false;
    }
    return;
  }
  TSvolBookPagesArgs args;
  args.Stand = stand;
  args.Page = &page;
  args.Species = Species();
  args.MinRows = SvolMinRows;
  args.PrintPlan = Ch_Plan->Checked();
  args.WideMargin = CHKrenek->Checked();
  args.BothLines = ChiDiliPor->Checked();
  args.StandLine = ChPorost->Checked();
  args.DimY = dimY;
  args.DimX = dimX;
  args.Canvas = &canvas;
  args.Side = SvolPageSide;
  args.ToPrinter = toPrinter;
  args.Printer = printer;
  if (SvolRenderers().BookPages) SvolRenderers().BookPages(args);
  if (toPrinter) SvolListingFirst = false;
}

void TFVybSVOL::PrintSvolStand(TPorost* stand, int32_t& page, TEdit* info) {
  // The renderers lay out across from the second dimension and down from the
  // first: on the portrait page the long side scales the horizontal units.
  TBookPrintSurface& surface = Surface();
  // A page 2000 wide and 3000 high gives dimY 2300 (2000 times 1.15) and dimX 3000.
  DrawSvolStand(stand, page, info, surface.Canvas(), static_cast<int32_t>(std::lround(surface.PageWidth() * 1.15)),
                surface.PageHeight(), &surface);
}

void TFVybSVOL::PreviewSvolStand(TPorost* stand, int32_t& page, TEdit* info) {
  // The previous preview form is destroyed before the new one is made, so at most one exists. The
  // last one is kept until the next preview or the end of the dialog.
  preview_.reset();
  preview_ = std::make_unique<TFCanvOR>();
  preview_->SetWindowState(TWindowState::wsMaximized);
  // The preview page is one and a half screens each way: a screen of 1920 by 1080 gives dimX 2880
  // and dimY 1620.
  const int32_t dimY = static_cast<int32_t>(std::lround(ui::ScreenHeight() * 1.5));
  const int32_t dimX = static_cast<int32_t>(std::lround(ui::ScreenWidth() * 1.5));
  // PreparePage takes the width first, DrawSvolStand the height first. The null printer marks the
  // run as a preview.
  DrawSvolStand(stand, page, info, preview_->PreparePage(dimX, dimY), dimY, dimX, nullptr);
  preview_->Image1->Repaint();
  preview_->ShowModal();
}

// Prints from the current row down. With count 3 and the cursor on row 5 it handles rows 5, 6 and
// 7 and stops on row 8; count 0 runs to the end. The return value tells EndPrinterCommand whether
// the run was completed.
bool TFVybSVOL::ProcessRows(int32_t count) {
  db::TDataSet* table = Selection();
  if (!table || !table->Active()) return true;
  if (!SelectionRowsLeft(table)) return false;
  TRefusedRows refused;  // the rows the data lack, told once after the last
  for (int32_t done = 0; !table->Eof() && (count == 0 || done < count); ++done) {
    int32_t result = 0;
    PrintRow(*table, result, Edinfo);
    // A missing column would fail on the next row too, so the run stops. Results 2 to 4 concern a
    // single row and the loop goes on; such a row still counts towards the total.
    if (result == 1) return false;
    table->Next();
  }
  return true;
}

// ---------------------------------------------------------------- commands

bool TFVybSVOL::PrinterSetUp(bool& began) {
  // began tells the caller whether this command opened the job itself. A false return means the
  // set-up was not confirmed, and the callers then print nothing.
  began = false;
  if (PrintSurface) return true;  // a test printer needs no set-up
  TBookPrinter& printer = BookPrinter();
  // The set-up dialog on every command, a job open or not.
  if (!printer.SetUp()) return false;
  // A job left open by an earlier command is continued, and began stays false so that
  // EndPrinterCommand does not take it for an empty one of this command.
  if (printer.Printing()) return true;
  BeginPortraitJob();
  began = true;
  return true;
}

// Closes a job that this command opened but printed nothing into. Other jobs stay open for the
// next command to add pages, unless EndJobAfterCommand is set and the run was completed. EndJob
// tests for an open job, so both lines may apply in one call.
void TFVybSVOL::EndPrinterCommand(bool began, bool completed) {
  if (PrintSurface) return;
  if (began && !BookPrinter().PrintedAnything()) EndJob();
  if (completed && EndJobAfterCommand) EndJob();
}

void TFVybSVOL::BeginPortraitJob() {
  if (PrintSurface) return;
  BookPrinter().SetOrientation(poPortrait);
  BookPrinter().Title = kBookJobTitle;
  BookPrinter().BeginDoc();
}

void TFVybSVOL::EndJob() {
  if (PrintSurface) return;
  if (BookPrinter().Printing()) BookPrinter().EndDoc();
}

void TFVybSVOL::ButRadTiskClick() {
  SvolListing = false;
  bool began = false;
  if (!PrinterSetUp(began)) return;
  if (db::TDataSet* table = Selection(); table && table->Active()) {
    int32_t result = 0;
    PrintRow(*table, result, Edinfo);
  }
  EndPrinterCommand(began);
}

void TFVybSVOL::Button3Click() {
  SvolListing = false;
  const int32_t count = rtl::StrToInt(rtl::Trim(Edit3->Text()));
  // Asked before the set-up dialog, so the user does not go through it when no rows are left.
  // ProcessRows asks again for the callers that do not.
  if (!SelectionRowsLeft(Selection())) return EndPrinterCommand(false);
  bool began = false;
  if (!PrinterSetUp(began)) return;
  EndPrinterCommand(began, ProcessRows(count));
}

void TFVybSVOL::ButCelTabClick() {
  SvolListing = false;
  bool began = false;
  if (!PrinterSetUp(began)) return;
  // ProcessRows starts at the current row, so the cursor goes back to the first one; the count in
  // Edit3 plays no part here.
  if (db::TDataSet* table = Selection(); table && table->Active()) table->First();
  EndPrinterCommand(began, ProcessRows(0));
}

void TFVybSVOL::ButVseClick() {
  SvolListing = false;
  bool began = false;
  if (!PrinterSetUp(began)) return;
  PrintSvolAll(Edinfo);
  EndPrinterCommand(began);
}

void TFVybSVOL::Button2Click() {
  SvolListing = false;
  if (db::TDataSet* table = Selection(); table && table->Active()) {
    int32_t result = 0;
    PreviewRow(*table, result, Edinfo);
  }
}

void TFVybSVOL::ButRadTiskVypisClick() {
  SvolOverlay = nullptr;
  SvolListing = true;
  SvolListingFirst = true;
  bool began = false;
  if (!PrinterSetUp(began)) return;
  if (db::TDataSet* table = Selection(); table && table->Active()) {
    int32_t result = 0;
    PrintRow(*table, result, Edinfo);
  }
  EndPrinterCommand(began);
}

void TFVybSVOL::ButZapiClick() {
  SvolListing = true;
  SvolListingFirst = true;
  const int32_t count = rtl::StrToInt(rtl::Trim(Edit3->Text()));
  if (!SelectionRowsLeft(Selection())) return EndPrinterCommand(false);
  bool began = false;
  if (!PrinterSetUp(began)) return;
  EndPrinterCommand(began, ProcessRows(count));
}

void TFVybSVOL::ButZobrVypClick() {
  SvolOverlay = nullptr;
  SvolListingFirst = true;
  SvolListing = true;
  if (db::TDataSet* table = Selection(); table && table->Active()) {
    int32_t result = 0;
    PreviewRow(*table, result, Edinfo);
  }
}

void TFVybSVOL::ButPrazdStrClick() {
  bool began = false;
  if (!PrinterSetUp(began)) return;
  Surface().BlankPage();
}

// ---------------------------------------------------------------- the batch

void TFVybSVOL::Button4Click() {
  std::vector<std::string> cells;
  if (AskUnits) {
    if (!AskUnits(cells)) return;
  } else {
    TFSpsLhcP0444 form;
    form.ShowModal();
    if (!form.Confirmed) return;
    cells = form.StringGrid1->Cols(0);
  }
  TFileSearchRequest request;
  request.Caption = "Vyber soubor prekryvu P0444.DBF";
  request.Mask = "*.dbf";
  request.NewFolderButton = false;
  TFileSearchResult chosen = StoreDialogs().SearchFiles(request);
  if (!chosen.Confirmed || chosen.Files.empty()) return;
  // ListOverlay looks the old divisions up in the current selection, so the list of divisions is
  // opened first. It is done after both questions, so a cancelled command leaves the selection as
  // it was.
  ButOddClick();
  ListOverlay(chosen.Files.front(), P0444Units(cells));
}

namespace {

// One row of the overlay of old and new designations.
struct TOverlayRow {
  // Names beginning with N hold the new designation, the others the old one. The order of the
  // members matters, because ReadOverlay fills a row by position.
  std::string NOddeleni, Oddeleni, Dilec, Porost, Skupina, Ndilec, Nporost;
};

// Orders division numbers as numbers when both are, else as texts.
bool DivisionBefore(const std::string& a, const std::string& b) {
  // As numbers "9" comes before "10", where texts would put "10" first. Spellings of one value,
  // such as "7" and "07", compare equal, so the maps in ListOverlay gather them under the spelling
  // met first.
  int32_t x = 0, y = 0;
  if (rtl::TryStrToInt(rtl::Trim(a), x) && rtl::TryStrToInt(rtl::Trim(b), y)) return x < y;
  return a < b;
}

// The overlay rows of the units asked for (all when none), read from the
// table itself: the file's name goes into no statement.
std::vector<TOverlayRow> ReadOverlay(const std::string& path, const std::vector<int32_t>& units) {
  db::TTable table;
  table.SetTableName(path);
  table.Open();
  std::vector<TOverlayRow> rows;
  auto text = [&](const char* name) { return table.FieldByName(name).AsString(); };
  for (table.First(); !table.Eof(); table.Next()) {
    // An empty list of units lets all rows through; otherwise the number in the LHC column has to
    // be among them.
    if (!units.empty()) {
      const int32_t lhc = DigitsToInt(text("LHC"));
      if (std::find(units.begin(), units.end(), lhc) == units.end()) continue;
    }
    rows.push_back({text("NOddeleni"), text("Oddeleni"), text("Dilec"), text("Porost"), text("Skupina"), text("Ndilec"),
                    text("Nporost")});
  }
  table.Close();
  return rows;
}

// The overlay rows of one new and old division, in the order of their old
// designation, as the listing reads them.
void FillOverlayTable(db::TMemTable& table, std::vector<TOverlayRow> rows) {
  // The sort is stable, so rows with the same old designation keep their order from the file. The
  // rows were passed by value, so the caller's group is not reordered.
  std::stable_sort(rows.begin(), rows.end(), [](const TOverlayRow& a, const TOverlayRow& b) {
    return std::tie(a.Dilec, a.Porost, a.Skupina) < std::tie(b.Dilec, b.Porost, b.Skupina);
  });
  // One memory table is refilled for each old division. Without clearing the definitions the seven
  // columns would be added again on the second call.
  table.Close();
  table.FieldDefs.Clear();
  for (const char* name : {"NOddeleni", "Oddeleni", "Dilec", "Porost", "Skupina", "Ndilec", "Nporost"})
    table.FieldDefs.Add(name, db::ftString, 20);
  table.CreateTable();
  table.Open();
  for (const TOverlayRow& r : rows) {
    table.Append();
    table.FieldByName("NOddeleni").SetAsString(r.NOddeleni);
    table.FieldByName("Oddeleni").SetAsString(r.Oddeleni);
    table.FieldByName("Dilec").SetAsString(r.Dilec);
    table.FieldByName("Porost").SetAsString(r.Porost);
    table.FieldByName("Skupina").SetAsString(r.Skupina);
    table.FieldByName("Ndilec").SetAsString(r.Ndilec);
    table.FieldByName("Nporost").SetAsString(r.Nporost);
    table.Post();
  }
  table.First();
}

// Positions the selection list on the row of that division number.
bool FindDivisionRow(db::TDataSet& list, int32_t odd) {
  db::TField* field = list.FindField("ODD");
  if (!field) return false;
  // On success the cursor stays on the row found, and ListOverlay relies on that, since PrintRow
  // prints the current row. With no match the list is left at its end.
  for (list.First(); !list.Eof(); list.Next())
    if (DigitsToInt(field->AsString()) == odd) return true;
  return false;
}

}  // namespace

void TFVybSVOL::ListOverlay(const std::string& overlayPath, const std::vector<int32_t>& units) {
  const std::vector<TOverlayRow> rows = ReadOverlay(overlayPath, units);
  // The new divisions, and the old ones of each, grouped and ordered.
  std::map<std::string, std::map<std::string, std::vector<TOverlayRow>, decltype(&DivisionBefore)>,
           decltype(&DivisionBefore)>
      byNew(&DivisionBefore);
  // try_emplace builds the inner map with its comparator. The comparator type is a plain function
  // pointer, so byNew[...] would make a map holding a null one, and the first comparison would
  // call it.
  for (const TOverlayRow& r : rows)
    byNew.try_emplace(r.NOddeleni, &DivisionBefore).first->second[r.Oddeleni].push_back(r);

  SvolListing = true;
  SvolListingFirst = true;
  SvolListingPrinted = false;
  bool began = false;
  if (!PrinterSetUp(began)) return;
  db::TMemTable overlay;
  // The overlay lives in this call, so SvolOverlay has to be null again before returning.
  // DrawSvolStand hands the pointer to the listing renderer.
  SvolOverlay = &overlay;
  db::TDataSet* list = Selection();
  int32_t k = 0;
  for (auto it = byNew.begin(); it != byNew.end(); ++it) {
    ++k;
    const std::string& fresh = it->first;
    const int32_t freshNumber = DigitsToInt(fresh);
    if (freshNumber > 0) {
      for (auto& [old, oldRows] : it->second) {
        const int32_t oldNumber = DigitsToInt(old);
        // An old division without a number, or not in the list, is passed over without a message.
        // A found one leaves the list on its row.
        if (oldNumber <= 0 || !list || !list->Active() || !FindDivisionRow(*list, oldNumber)) continue;
        FillOverlayTable(overlay, oldRows);
        Edinfo->SetText(std::to_string(k) + " , " + fresh + " , " + old);
        int32_t result = 0;
        PrintRow(*list, result, Edinfo);
      }
    }
    // Every new division gets a print job of its own.
    if (std::next(it) != byNew.end() && freshNumber > 0 && SvolListingPrinted) {
      // Reached when something was printed and another new division follows, so no job is opened
      // for nothing. With divisions 1, 2 and 3 where 2 prints nothing, the change comes after 1
      // and division 3 prints into that second job.
      SvolListingPrinted = false;
      EndJob();
      BeginPortraitJob();
      ++JobsBegun;
      SvolListing = true;
      SvolListingFirst = true;
    }
  }
  EndJob();
  SvolOverlay = nullptr;
  rtl::ShowMessage(" hotovo ");
}

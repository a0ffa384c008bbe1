/*
 * Prints, previews and exports the area table by stands, for the whole unit, by cadastral area and
 * by parcel category. A button's handler points the code lists at the data, loads a division where
 * it needs one and passes the dialog's options to the shared output functions. Screen, RTF and
 * table outputs draw on the preview's bitmap, while prints draw on the printer between
 * BeginPrintJob and EndPrintJob. The divisions come from DivisionList, which is the query over
 * oddeleni or a table the user chose; only "Tiskni vše" walks the database table TB_ODD instead.
 * The division in work is held in AktualniOddeleni and freed by FreeDivision.
 */
#include "folimark/FVybPT.h"
#include "folimark/FolimarkForms.h"

#include <cmath>
#include <map>

#include "codelists/Ciselnik.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"
#include "folimark/AreaTable.h"
#include "folimark/AreaTableByCadastre.h"
#include "folimark/AreaTableRichText.h"
#include "folimark/AreaTableRows.h"
#include "folimark/AreaTableWorkbooks.h"
#include "folimark/BookPrinter.h"
#include "folimark/FPTCanvas.h"
#include "folimark/FVybTisk.h"
#include "folimark/FormDoXLS.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "office/Workbook.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/OutputFolders.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98Division.h"
#include "store/StoreDialogs.h"
#include "ui/CommonDialogs.h"
#include "ui/DBGrids.h"
#include "ui/ExtCtrls.h"
#include "ui/F1Book.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/BookPrintOptions.h"
#include "unit/LesniCelek.h"

// Owns the division in work. The handlers load one at a time and free it through FreeDivision
// before loading the next, since overwriting the pointer would lose the object.
TOddeleni* AktualniOddeleni = nullptr;
bool VysokaHlavicka = false;
// An index into kPrintModes; 4 is the last entry, "Jednostr-jako prave".
int32_t ZpusobTisku = 4;

const TClassInfo& TFVybPT::StaticClass() {
  return rtl::PlainClassInfo<TFVybPT>("TFVybPT", TForm::StaticClass(), "FVybPT");
}

namespace {

// The order is part of the meaning: the combo box is filled in this order and its item index goes
// straight into ZpusobTisku. A new mode belongs at the end.
const char* const kPrintModes[] = {"Jednostr-jako leve", "Jen levé stránky", "Jen pravé stránky", "Oboustranně",
                                   "Jednostr-jako prave"};

// The constructor looks the controls up by these names, and the print handlers read their options
// from the edits and check boxes listed here.
std::vector<TControlRow> VybPTControls() {
  return {
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 8, 180, 286, ""},
      {&TButton::StaticClass, "Button3", "", 8, 300, 180, 25, "Výběr tabulky"},
      // The table by stands.
      {&TButton::StaticClass, "ButZobrOdd", "", 200, 8, 180, 25, "Zobraz oddělení dle řádku"},
      {&TButton::StaticClass, "BuTiskOdd", "", 200, 36, 180, 25, "Tiskni oddělení dle řádku"},
      {&TButton::StaticClass, "ButRTFOddel", "", 386, 8, 50, 25, "RTF"},
      {&TButton::StaticClass, "ButXLS", "", 386, 36, 50, 25, "XLS"},
      {&TButton::StaticClass, "ButXlsSest", "", 440, 36, 84, 25, "XLS-sestava"},
      {&TButton::StaticClass, "ButTiskVse", "", 200, 64, 180, 25, "Tiskni vše"},
      {&TButton::StaticClass, "ButTiskOdRad", "", 200, 92, 180, 25, "Tiskni od řádku"},
      {&TLabel::StaticClass, "Label5", "", 386, 96, 76, 13, "Počet řádků :"},
      {&TEdit::StaticClass, "EdPocRadkuPlochov", "", 466, 92, 58, 21, "1"},
      // The unit summary.
      {&TButton::StaticClass, "ButSouc", "", 200, 132, 180, 25, "Zobraz součet za celek"},
      {&TButton::StaticClass, "ButTiskSouc", "", 200, 160, 180, 25, "Tiskni součet za celek"},
      {&TButton::StaticClass, "ButRtfSoucCel", "", 386, 132, 50, 25, "RTF"},
      {&TButton::StaticClass, "ButXLSsouc", "", 386, 160, 50, 25, "XLS"},
      {&TButton::StaticClass, "ButXLSSoucSest", "", 440, 160, 84, 25, "XLS-sestava"},
      // The table by cadastral area.
      {&TButton::StaticClass, "ButKatas", "", 200, 200, 180, 25, "Zobraz po katastrech"},
      {&TButton::StaticClass, "ButTiskKatas", "", 200, 228, 180, 25, "Tiskni po katastrech"},
      {&TButton::StaticClass, "ButRtfKatas", "", 386, 200, 50, 25, "RTF"},
      {&TButton::StaticClass, "ButKUdoXLS", "", 386, 228, 50, 25, "XLS"},
      {&TButton::StaticClass, "ButKUDoXlsSest", "", 440, 228, 84, 25, "XLS-sestava"},
      // The table by parcel category.
      {&TButton::StaticClass, "ButPotVlast", "", 200, 268, 324, 25, "Zobraz podle kategorií parcel"},
      {&TButton::StaticClass, "ButTiskPotVlast", "", 200, 296, 324, 25, "Tiskni podle kategorií parcel"},
      // Options.
      {&TCheckBox::StaticClass, "ChTiskPor", "", 540, 8, 280, 17, "Tisknout porost"},
      {&TCheckBox::StaticClass, "ChTiskMajit", "", 540, 30, 280, 17, "Tisknout majitele"},
      {&TCheckBox::StaticClass, "ChTiskMajVRad", "", 540, 52, 280, 17, "Tisknout majitele v každém řádku"},
      {&TLabel::StaticClass, "Label1", "", 540, 82, 96, 13, "Způsob tisku  :"},
      {&TComboBox::StaticClass, "ComboBox1", "", 640, 78, 180, 21, ""},
      {&TLabel::StaticClass, "Label2", "", 540, 112, 160, 13, "Koeficient na tiskárnu"},
      {&TLabel::StaticClass, "Label3", "", 540, 136, 40, 13, "Šířka"},
      {&TEdit::StaticClass, "EdSirka", "", 584, 132, 60, 21, "1"},
      {&TLabel::StaticClass, "Label4", "", 660, 136, 40, 13, "Výška"},
      {&TEdit::StaticClass, "EdVyska", "", 704, 132, 60, 21, "1"},
      {&TLabel::StaticClass, "Label6", "", 540, 168, 130, 13, "Číslovat od stránky :"},
      {&TEdit::StaticClass, "Edit1", "", 680, 164, 60, 21, "1"},
      {&TEdit::StaticClass, "Edit2", "", 540, 196, 280, 21, nullptr},
  };
}

// The number of a division in the list's current row.
std::string ListOdd(db::TDataSet& list) {
  // A table chosen by the user need not have the column ODD. The result is then an empty text,
  // which is searched for like a number and reported if it is not found.
  db::TField* f = list.FindField("ODD");
  return f ? rtl::Trim(f->AsString()) : std::string();
}

// The digits of a text as a whole number (none: 0).
int32_t DigitsOf(const std::string& text) {
  // Everything but digits is dropped, a minus sign too: "12 ks" gives 12 and "-3" gives 3. A
  // number too large for 32 bits gives 0, like a text without digits, and ButTiskOdRadClick takes
  // 0 as no limit.
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  int32_t n = 0;
  return digits.empty() || !rtl::TryStrToInt(digits, n) ? 0 : n;
}

}  // namespace

TFVybPT::TFVybPT(TComponent* owner)
    : TForm(owner), query_(std::make_unique<db::TQuery>()), source_(std::make_unique<db::TDataSource>()) {
  SetName("FVybPT");
  SetCaption("Výběr tisku plochové tabulky");
  SetWidth(837);
  SetHeight(374);
  query_->Name = "Query1";
  // The grid and DivisionList both go through source_, so giving it another data set switches both
  // at once.
  source_->SetDataSet(query_.get());
  BuildControls(*this, VybPTControls());
  auto button = [this](const char* n) { return &ControlByName<TButton>(*this, n); };
  auto edit = [this](const char* n) { return &ControlByName<TEdit>(*this, n); };
  auto check = [this](const char* n) { return &ControlByName<TCheckBox>(*this, n); };
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetDataSource(source_.get());
  ButZobrOdd = button("ButZobrOdd");
  BuTiskOdd = button("BuTiskOdd");
  ButRTFOddel = button("ButRTFOddel");
  ButXLS = button("ButXLS");
  ButXlsSest = button("ButXlsSest");
  ButTiskVse = button("ButTiskVse");
  ButTiskOdRad = button("ButTiskOdRad");
  ButSouc = button("ButSouc");
  ButTiskSouc = button("ButTiskSouc");
  ButRtfSoucCel = button("ButRtfSoucCel");
  ButXLSsouc = button("ButXLSsouc");
  ButXLSSoucSest = button("ButXLSSoucSest");
  ButKatas = button("ButKatas");
  ButTiskKatas = button("ButTiskKatas");
  ButRtfKatas = button("ButRtfKatas");
  ButKUdoXLS = button("ButKUdoXLS");
  ButKUDoXlsSest = button("ButKUDoXlsSest");
  ButPotVlast = button("ButPotVlast");
  ButTiskPotVlast = button("ButTiskPotVlast");
  Button3 = button("Button3");
  EdPocRadkuPlochov = edit("EdPocRadkuPlochov");
  EdSirka = edit("EdSirka");
  EdVyska = edit("EdVyska");
  Edit1 = edit("Edit1");
  Edit2 = edit("Edit2");
  ChTiskPor = check("ChTiskPor");
  ChTiskMajit = check("ChTiskMajit");
  ChTiskMajVRad = check("ChTiskMajVRad");
  ComboBox1 = &ControlByName<TComboBox>(*this, "ComboBox1");
  for (const char* mode : kPrintModes) ComboBox1->Items().Add(mode);
  // The same index as the starting value of ZpusobTisku, so the box shows the mode that will be
  // used.
  ComboBox1->SetItemIndex(4);
  WireHandlers();
}

TFVybPT::~TFVybPT() {
  // The earlier code lists are put back only if the program still uses this dialog's object; a
  // later replacement is left in place.
  if (ciselnik_ && ProgramCiselnik() == ciselnik_.get()) SetProgramCiselnik(previousCiselnik_);
  // The grid and the source are detached here because the members they point to are destroyed
  // after this body.
  DBGrid1->SetDataSource(nullptr);
  source_->SetDataSet(nullptr);
}

void TFVybPT::WireHandlers() {
  ComboBox1->OnChange = [this](TObject*) { ZpusobTisku = ComboBox1->ItemIndex(); };
  // Wraps a handler for a button. Handlers can return early or throw, so the division is freed by
  // a destructor; a handler that has already called FreeDivision leaves a null pointer, and the
  // second call then does nothing.
  auto command = [this](TButton* b, void (TFVybPT::*handler)()) {
    b->OnClick = [this, handler](TObject*) {
      RunDialogCommand(running_, [this](bool enabled) { SetCommandsEnabled(enabled); }, [this, handler] {
        // The division of an action is freed however the action ends.
        struct FreeOnExit {
          TFVybPT& d;
          ~FreeOnExit() { d.FreeDivision(); }
        } freeOnExit{*this};
        (this->*handler)();
      });
    };
  };
  command(ButZobrOdd, &TFVybPT::ButZobrOddClick);
  command(BuTiskOdd, &TFVybPT::BuTiskOddClick);
  command(ButRTFOddel, &TFVybPT::ButRTFOddelClick);
  command(ButXLS, &TFVybPT::ButXLSClick);
  command(ButXlsSest, &TFVybPT::ButXlsSestClick);
  command(ButTiskVse, &TFVybPT::ButTiskVseClick);
  command(ButTiskOdRad, &TFVybPT::ButTiskOdRadClick);
  command(ButSouc, &TFVybPT::ButSoucClick);
  command(ButTiskSouc, &TFVybPT::ButTiskSoucClick);
  command(ButRtfSoucCel, &TFVybPT::ButRtfSoucCelClick);
  command(ButXLSsouc, &TFVybPT::ButXLSsoucClick);
  command(ButXLSSoucSest, &TFVybPT::ButXLSSoucSestClick);
  command(ButKatas, &TFVybPT::ButKatasClick);
  command(ButTiskKatas, &TFVybPT::ButTiskKatasClick);
  command(ButRtfKatas, &TFVybPT::ButRtfKatasClick);
  command(ButKUdoXLS, &TFVybPT::ButKUdoXLSClick);
  command(ButKUDoXlsSest, &TFVybPT::ButKUDoXlsSestClick);
  command(ButPotVlast, &TFVybPT::ButPotVlastClick);
  command(ButTiskPotVlast, &TFVybPT::ButTiskPotVlastClick);
  command(Button3, &TFVybPT::Button3Click);
  OnShow = [this](TObject*) { FormShow(); };
  // A running command still uses the dialog and its data, so the dialog refuses to close until it
  // ends.
  OnCloseQuery = [this](TObject*, bool& canClose) {
    if (running_) canClose = false;
  };
}

void TFVybPT::SetCommandsEnabled(bool enabled) {
  // Each button wired with a command above must be listed here too, otherwise it stays clickable
  // while another command runs.
  for (TButton* b : {ButZobrOdd, BuTiskOdd, ButRTFOddel, ButXLS, ButXlsSest, ButTiskVse, ButTiskOdRad, ButSouc,
                     ButTiskSouc, ButRtfSoucCel, ButXLSsouc, ButXLSSoucSest, ButKatas, ButTiskKatas, ButRtfKatas,
                     ButKUdoXLS, ButKUDoXlsSest, ButPotVlast, ButTiskPotVlast, Button3})
    b->SetEnabled(enabled);
}

// ---------------------------------------------------------------- data

db::TQuery& TFVybPT::Query1() { return *query_; }
db::TDataSource& TFVybPT::DataSource1() { return *source_; }
// The current list of divisions: the query after FormShow, the chosen table after SelectTableFile.
// Callers test for null and for an open set before they use it.
db::TDataSet* TFVybPT::DivisionList() { return source_->DataSet(); }

TLesniCelek& TFVybPT::Unit() {
  // The caller's unit is used when ForestUnit is set and is not owned by the dialog. Otherwise the
  // dialog makes its own on the first call and keeps it in ownUnit_.
  if (!ForestUnit) {
    ownUnit_ = std::make_unique<TLesniCelek>();
    ownUnit_->DataSourceKind = 2;
    ForestUnit = ownUnit_.get();
  }
  return *ForestUnit;
}

TOvr98& TFVybPT::Ovr98() { return *Unit().GetOvr98(); }

std::string TFVybPT::DataDirectory() { return Ovr98().DataDirectory(); }
// An empty result means there is no folder to write to; the export handlers then stop before they
// load or draw anything.
std::string TFVybPT::RtfFolder() { return rtl::OutputFolder(DataDirectory(), "RTF"); }
std::string TFVybPT::XlsFolder() { return rtl::OutputFolder(DataDirectory(), "XLS"); }

// Each show starts afresh: the language is read from PHS.ini, the header height and print mode
// return to their defaults, and the list is again the full query, even if a table was chosen
// during an earlier show.
void TFVybPT::FormShow() {
  Unit().LoadLHCFromOvr98();
  TObsahPhsIni options;
  options.Read(rtl::IncludeTrailingPathDelimiter(Unit().GetPHSNazev()) + "PHS.ini");
  Jazyk = options.Jazyk;
  VysokaHlavicka = false;
  ZpusobTisku = 4;
  // The database name and the statement can only be changed while the query is closed.
  query_->Close();
  query_->SetDatabaseName("DB_tx98");
  query_->SQL.Clear();
  query_->SQL.Add("select odd from oddeleni");
  // The source must return to the query before the chosen table is freed on the next line, or it
  // would point to a destroyed data set.
  source_->SetDataSet(query_.get());
  chosenTable_.reset();
  query_->Open();
}

// The chosen file is opened as a table by its path, so a name with blanks or
// apostrophes needs no statement around it.
void TFVybPT::SelectTableFile(const std::string& path) {
  // Opened before anything is switched: if the file cannot be opened and this throws, the former
  // list stays in use.
  std::unique_ptr<db::TTable> table = OpenSelectionTable(path);
  // The source moves to the new table first, because the assignment to chosenTable_ below frees
  // the table chosen before.
  source_->SetDataSet(table.get());
  query_->Close();
  chosenTable_ = std::move(table);
}

void TFVybPT::Button3Click() {
  TFileSearchRequest request;
  TFileSearchResult chosen = StoreDialogs().SearchFiles(request);
  // Only the first of the files found is used; a cancelled or empty search leaves the list as it
  // is.
  if (chosen.Confirmed && !chosen.Files.empty()) SelectTableFile(chosen.Files.front());
}

// A fresh object reads the code lists anew; the dialog holds it and gives
// the program its earlier one back when it goes.
void TFVybPT::PointCodeLists(bool fresh) {
  // Without fresh, an object the program already has is kept and only its tables are pointed to
  // the data again; a new one is made when there is none.
  if (fresh || !ProgramCiselnik()) {
    // Remembered only before the dialog's first own object. On a later fresh call the program's
    // object may be this dialog's, which must not become the one to restore.
    if (!ciselnik_) previousCiselnik_ = ProgramCiselnik();
    auto lists = std::make_unique<TCiselnik>();
    // The program gets the new object before the assignment below destroys the old one, so it
    // never holds a freed pointer.
    SetProgramCiselnik(lists.get());
    ciselnik_ = std::move(lists);
  }
  NastavTabulkyCiselniku_DB98(*ProgramCiselnik(), Ovr98());
}

TOddeleni* TFVybPT::SelectedDivision(const char* label) {
  db::TDataSet* list = DivisionList();
  // No open list ends the command silently, unlike a division that is listed but not found, which
  // is reported with its number.
  if (!list || !list->Active()) return nullptr;
  const std::string odd = ListOdd(*list);
  // The code lists are set up before the division is read. After PointCodeLists(true) in the
  // caller this call keeps the fresh object.
  PointCodeLists(false);
  TOddeleni* division = nullptr;
  NajdiANactiOddeleni_DB98(odd, division, Ovr98(), true);
  if (!division) {
    rtl::ShowMessage(label + odd + " není v databázi.");
    return nullptr;
  }
  // From here the global owns the division; the returned pointer is valid only until FreeDivision.
  AktualniOddeleni = division;
  return division;
}

void TFVybPT::FreeDivision() {
  // Deleting null is allowed, and setting the pointer to null makes a repeated call harmless. Any
  // local copy of the pointer is invalid afterwards.
  delete AktualniOddeleni;
  AktualniOddeleni = nullptr;
}

double TFVybPT::Coefficient(TEdit* edit) { return StrToFloatLenient(edit->Text()); }

// ---------------------------------------------------------------- print job

bool TFVybPT::BeginPrintJob(const char* title) {
  TBookPrinter& printer = BookPrinter();
  // A job left open by an earlier command is continued: the setup is not shown again, and the
  // title and orientation stay as they were.
  if (printer.Printing()) return true;
  // A false result means that the setup was not confirmed; no job exists then, and the callers
  // return without EndPrintJob.
  if (!printer.SetUp()) return false;
  // The orientation has to be chosen before BeginDoc, since it cannot change within a running
  // document.
  printer.SetOrientation(poLandscape);
  printer.Title = title;
  printer.BeginDoc();
  return true;
}

void TFVybPT::EndPrintJob(bool printed) {
  TBookPrinter& printer = BookPrinter();
  // Read before EndDoc, which may itself tell the user about a written file. "Vytištěno" follows
  // only if the count has not changed, so the user does not get two messages for one job.
  const int told = printer.FilesTold();
  // With UkoncovatTisk off the job stays open, and the next BeginPrintJob adds to it.
  if (printer.Printing() && UkoncovatTisk) printer.EndDoc();
  if (printed && printer.FilesTold() == told) rtl::ShowMessage("Vytištěno");
}

// ---------------------------------------------------------------- preview

TFPTCanvas& TFVybPT::Preview() {
  // The form held by the application comes first. Otherwise the dialog creates its own on first
  // use and keeps it, so repeated calls return the same window; RichEd and DoXLS work alike.
  if (TFPTCanvas* form = ApplicationForm<TFPTCanvas>()) return *form;
  if (!ownPreview_) ownPreview_ = std::make_unique<TFPTCanvas>();
  return *ownPreview_;
}

TFRichEd& TFVybPT::RichEd() {
  if (TFRichEd* form = ApplicationForm<TFRichEd>()) return *form;
  if (!ownRichEd_) ownRichEd_ = std::make_unique<TFRichEd>();
  return *ownRichEd_;
}

TformDoXLS& TFVybPT::DoXLS() {
  if (TformDoXLS* form = ApplicationForm<TformDoXLS>()) return *form;
  if (!ownDoXLS_) ownDoXLS_ = std::make_unique<TformDoXLS>();
  return *ownDoXLS_;
}

void TFVybPT::ClearPreview() {
  // The preview form is reused, so the drawing of the previous table would otherwise remain under
  // the new one.
  TBitmap& picture = *Preview().Image1->Picture()->Bitmap();
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, picture.Width(), picture.Height()});
}

void TFVybPT::ShowPreview() {
  // The table was drawn into the bitmap and not on the window, so the image is repainted before
  // the window opens.
  Preview().Image1->Repaint();
  Preview().ShowModal();
}

namespace {

// The arguments of the table by stands as the dialog hands them over.
TAreaTableArgs DialogArgs(TFVybPT& d, TOddeleni* division, int32_t pageCounter) {
  // Collects what screen, table and summary outputs have in common. The canvas, the page size and
  // the target are still unset and must be filled in by PreviewPage or by the printing method.
  TAreaTableArgs a;
  a.Division = division;
  a.PageCounter = pageCounter;
  a.OnlyPage = 0;
  a.DivisionList = d.DivisionList();
  a.Language = d.Jazyk;
  a.PrintMode = ZpusobTisku;
  a.OwnerColumn = d.ChTiskMajVRad->Checked();
  a.FontName = d.FontTisku;
  a.TallHeader = VysokaHlavicka;
  a.OwnerLine = d.ChTiskMajit->Checked();
  a.StandColumn = d.ChTiskPor->Checked();
  a.TotalColour = clYellow;
  return a;
}

int32_t ScreenPage(int screen) { return static_cast<int32_t>(std::lround(1.5 * screen)); }

}  // namespace

// The preview's picture as the page: 1.5 screens wide and high, cleared white.
void TFVybPT::PreviewPage(TAreaTableArgs& a) {
  // The table outputs come through here as well: they too are laid out on this canvas, although
  // their preview is not opened.
  ClearPreview();
  a.Canvas = &Preview().Image1->Picture()->Bitmap()->Canvas();
  a.PageWidth = ScreenPage(ui::ScreenWidth());
  a.PageHeight = ScreenPage(ui::ScreenHeight());
  a.Ovr98 = &Ovr98();
}

// The counter goes in through the arguments and comes back from them, so a caller can number
// several divisions in sequence. With a null rich only the preview is produced.
void TFVybPT::ShowAreaTableOfOddeleniWithRtf(TOddeleni* division, int32_t& pageCounter, TRichEdit* rich) {
  TAreaTableArgs a = DialogArgs(*this, division, pageCounter);
  PreviewPage(a);
  a.RichText = rich;
  OutputAreaTableOfOddeleni(a);
  pageCounter = a.PageCounter;
  ShowPreview();
}

void TFVybPT::ShowAreaTableOfOddeleni(TOddeleni* division, int32_t& pageCounter) {
  ShowAreaTableOfOddeleniWithRtf(division, pageCounter, nullptr);
}

// Same drawing as the preview, but the rows go to table and no window opens, so it can run for
// many divisions in a row.
void TFVybPT::WriteAreaTableOfOddeleni(TOddeleni* division, int32_t& pageCounter, db::TDataSet* table) {
  TAreaTableArgs a = DialogArgs(*this, division, pageCounter);
  PreviewPage(a);
  a.OutputTable = table;
  OutputAreaTableOfOddeleni(a);
  pageCounter = a.PageCounter;
}

namespace {

// The unit summary: no division, neither owner column nor stand column, the
// division list from its first row.
TAreaTableArgs SummaryArgs(TFVybPT& d) {
  // Starts from the dialog's options and overrides those that make no sense without a single
  // division. Going to the first row also moves the selection in the grid, which shows the same
  // list.
  TAreaTableArgs a = DialogArgs(d, nullptr, 0);
  a.WholeUnit = true;
  a.OwnerColumn = false;
  a.StandColumn = false;
  if (db::TDataSet* list = d.DivisionList(); list && list->Active()) list->First();
  return a;
}

}  // namespace

void TFVybPT::ShowAreaTableSummary(TRichEdit* rich) {
  TAreaTableArgs a = SummaryArgs(*this);
  PreviewPage(a);
  a.RichText = rich;
  OutputAreaTableOfOddeleni(a);
  ShowPreview();
}

void TFVybPT::WriteAreaTableSummary(db::TDataSet* table) {
  TAreaTableArgs a = SummaryArgs(*this);
  PreviewPage(a);
  a.OutputTable = table;
  OutputAreaTableOfOddeleni(a);
}

void TFVybPT::PrintAreaTableSummary() {
  // Needs a job started by BeginPrintJob, because the canvas and the page size are taken from the
  // printer.
  TBookPrinter& printer = BookPrinter();
  TAreaTableArgs a = SummaryArgs(*this);
  a.Canvas = &printer.Canvas();
  a.Printer = &printer;
  a.OnPrinter = true;
  a.PageWidth = printer.PageWidth();
  a.PageHeight = printer.PageHeight();
  a.Ovr98 = &Ovr98();
  OutputAreaTableOfOddeleni(a);
}

void TFVybPT::ShowAreaTableByCadastre(TRichEdit* rich) {
  ClearPreview();
  // The list is rewound so that the table covers every division and not just those from the
  // selected row on.
  if (db::TDataSet* list = DivisionList(); list && list->Active()) list->First();
  OutputAreaTableByCadastre(nullptr, &Preview().Image1->Picture()->Bitmap()->Canvas(), rich, nullptr,
                            ScreenPage(ui::ScreenWidth()), ScreenPage(ui::ScreenHeight()), false, clYellow, FontTisku,
                            Jazyk, DivisionList(), nullptr, &Ovr98());
  ShowPreview();
}

// Draws on the preview's bitmap like the method above, with the table in place of the rich text,
// and leaves the window closed.
void TFVybPT::WriteAreaTableByCadastre(db::TDataSet* table) {
  ClearPreview();
  if (db::TDataSet* list = DivisionList(); list && list->Active()) list->First();
  OutputAreaTableByCadastre(nullptr, &Preview().Image1->Picture()->Bitmap()->Canvas(), nullptr, table,
                            ScreenPage(ui::ScreenWidth()), ScreenPage(ui::ScreenHeight()), false, clYellow, FontTisku,
                            Jazyk, DivisionList(), nullptr, &Ovr98());
}

void TFVybPT::PrintAreaTableByCadastre() {
  TBookPrinter& printer = BookPrinter();
  if (db::TDataSet* list = DivisionList(); list && list->Active()) list->First();
  // The true marks output to the printer; the screen variants pass false there and null for the
  // printer.
  OutputAreaTableByCadastre(nullptr, &printer.Canvas(), nullptr, nullptr, printer.PageWidth(), printer.PageHeight(),
                            true, clYellow, FontTisku, Jazyk, DivisionList(), &printer, &Ovr98());
}

void TFVybPT::ShowAreaTableByParcelCategory() {
  ClearPreview();
  if (db::TDataSet* list = DivisionList(); list && list->Active()) list->First();
  // This table is given neither a rich text nor an output table, so it is only shown or printed.
  OutputAreaTableByParcelCategory(nullptr, &Preview().Image1->Picture()->Bitmap()->Canvas(),
                                  ScreenPage(ui::ScreenWidth()), ScreenPage(ui::ScreenHeight()), false, clYellow,
                                  FontTisku, DivisionList(), nullptr, &Ovr98());
  ShowPreview();
}

void TFVybPT::PrintAreaTableByParcelCategory() {
  TBookPrinter& printer = BookPrinter();
  if (db::TDataSet* list = DivisionList(); list && list->Active()) list->First();
  OutputAreaTableByParcelCategory(nullptr, &printer.Canvas(), printer.PageWidth(), printer.PageHeight(), true,
                                  clYellow, FontTisku, DivisionList(), &printer, &Ovr98());
}

// ---------------------------------------------------------------- the table by stands

void TFVybPT::ButZobrOddClick() {
  TOddeleni* division = SelectedDivision("Oddělní ");
  if (!division) return;
  // The page count starts at 0; its final value is not needed for a single division.
  int32_t page = 0;
  ShowAreaTableOfOddeleni(division, page);
  FreeDivision();
}

void TFVybPT::BuTiskOddClick() {
  // Prints read the code lists anew, whereas this table's preview keeps the lists already loaded.
  PointCodeLists(true);
  TOddeleni* division = SelectedDivision("Oddělení ");
  if (!division) return;
  // The division is already loaded at this point, so it is released when the setup is not
  // confirmed.
  if (!BeginPrintJob(kAreaTableJobTitle)) return FreeDivision();
  int32_t page = 0;
  PrintAreaTableOfOddeleni(division, page, 0, DivisionList(), Jazyk, Coefficient(EdVyska), Coefficient(EdSirka),
                           ZpusobTisku, ChTiskMajVRad->Checked(), FontTisku, VysokaHlavicka, ChTiskMajit->Checked(),
                           ChTiskPor->Checked());
  FreeDivision();
  EndPrintJob();
}

void TFVybPT::ButRTFOddelClick() {
  const std::string folder = RtfFolder();
  if (folder.empty()) return;
  TOddeleni* division = SelectedDivision("Oddělní ");
  if (!division) return;
  // Part of the file name: division 12 is saved as Odd12.rtf in the RTF folder.
  const std::string odd = std::to_string(division->ODD);
  TFRichEd& window = RichEd();
  window.Show();
  int32_t page = 0;
  // Fills the rich text and then shows the preview modally, so the file below is saved only after
  // the preview is closed.
  ShowAreaTableOfOddeleniWithRtf(division, page, window.RichEdit1);
  SaveRichEditLines(*window.RichEdit1, folder + "\\Odd" + odd + ".rtf");
  FreeDivision();
}

void TFVybPT::ButTiskVseClick() {
  PointCodeLists(true);
  if (!BeginPrintJob(kAreaTableJobTitle)) return;
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  // Walks the database table itself, so a table chosen with Button3 has no influence on what is
  // printed here.
  TOvr98& ovr = Ovr98();
  if (!ovr.TB_ODD.Active()) ovr.TB_ODD.Open();
  ovr.TB_ODD.First();
  // Kept outside the loop so that the page numbers run on from one division to the next.
  int32_t page = 0;
  while (!ovr.TB_ODD.Eof()) {
    TOddeleni* division = nullptr;
    // The loop has no Next of its own. It relies on this call to move TB_ODD past the division it
    // read, a refused one included; without that it would not end.
    NactiOddeleni_DB98(division, ovr, true);
    if (!division) continue;  // refused, and told: the table goes on with the next one
    AktualniOddeleni = division;
    PrintAreaTableOfOddeleni(division, page, 0, DivisionList(), Jazyk, Coefficient(EdVyska), Coefficient(EdSirka),
                             ZpusobTisku, ChTiskMajVRad->Checked(), FontTisku, VysokaHlavicka,
                             ChTiskMajit->Checked(), ChTiskPor->Checked());
    FreeDivision();
    // Tested after the reading has moved on, so the last division is not followed by an empty
    // page.
    if (!ovr.TB_ODD.Eof()) BookPrinter().NewPage();
  }
  refused.Finish();  // before the job's end
  EndPrintJob(true);
}

void TFVybPT::ButTiskOdRadClick() {
  PointCodeLists(true);
  if (!BeginPrintJob(kAreaTableJobTitle)) return;
  // The number of list rows to go through, counted from the selected one; 0 means up to the end.
  // With 3 and the fifth row selected, rows 5, 6 and 7 are taken with two page breaks between
  // them.
  const int32_t count = DigitsOf(EdPocRadkuPlochov->Text());
  db::TDataSet* list = DivisionList();
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  int32_t printed = 0;
  int32_t page = 0;
  // The selected row is printed even when it is the last one (the list then
  // stands at its end already).
  bool selectedRow = list && list->Active() && !list->IsEmpty();
  while (list && list->Active() && (selectedRow || !list->Eof()) && (count == 0 || printed < count)) {
    selectedRow = false;
    const std::string odd = ListOdd(*list);
    TOddeleni* division = nullptr;
    NajdiANactiOddeleni_DB98(odd, division, Ovr98(), true);
    if (division) {
      AktualniOddeleni = division;
      PrintAreaTableOfOddeleni(division, page, 0, list, Jazyk, Coefficient(EdVyska), Coefficient(EdSirka),
                               ZpusobTisku, ChTiskMajVRad->Checked(), FontTisku, VysokaHlavicka,
                               ChTiskMajit->Checked(), ChTiskPor->Checked());
      FreeDivision();
    } else {
      TellRefused("Oddělení " + odd + " není v databázi.");
    }
    // Counts rows and not printed divisions: with a limit of 3 and one number not in the database,
    // two divisions are printed.
    ++printed;
    list->Next();
    // Repeats the loop's own conditions after the move, so a page is started only when another row
    // will follow.
    if (!list->Eof() && (count == 0 || printed < count)) BookPrinter().NewPage();
  }
  refused.Finish();  // before the job's end
  EndPrintJob(true);
}

void TFVybPT::WriteAllDivisions(db::TDataSet* table) {
  // Goes through the whole list into one table, from the first row whatever is selected. A
  // division that is not found is noted for the closing message and skipped, so the others are
  // still written.
  PointCodeLists(false);
  db::TDataSet* list = DivisionList();
  if (!list || !list->Active()) return;
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  for (list->First(); !list->Eof(); list->Next()) {
    const std::string odd = ListOdd(*list);
    Edit2->SetText(odd);
    // The loop keeps the window busy, so the division number is drawn at once to show progress.
    Edit2->Repaint();
    TOddeleni* division = nullptr;
    NajdiANactiOddeleni_DB98(odd, division, Ovr98(), true);
    if (!division) {
      TellRefused("Oddělení " + odd + " není v databázi.");
      continue;
    }
    AktualniOddeleni = division;
    // Starts again at 0 for each division, unlike the printed tables, whose numbering runs on.
    int32_t page = 0;
    WriteAreaTableOfOddeleni(division, page, table);
    FreeDivision();
  }
}

void TFVybPT::ShowInSpreadsheet(db::TDataSet& table, const std::string& file) {
  TformDoXLS& window = DoXLS();
  CopyTableToF1Book(table, *window.F1Book1);
  // Modal: the widths are set and the file is written only after the window is closed, so what the
  // user changed there is saved too.
  window.ShowModal();
  // Each column as wide as its longest text on one line; the table's
  // columns across one landscape page, its rows on as many as they need.
  office::Worksheet& sheet = window.F1Book1->Book().Worksheets(1);
  std::map<int, double> widths;
  for (const auto& [row, info] : sheet.RowMap())
    for (const auto& [col, cell] : info.cells) {
      // Numbers and other values do not count; a column without any text keeps its width.
      if (cell.value.type != office::CellType::Text) continue;
      const office::Font& font = sheet.Parent().StyleAt(cell.style).font;
      // The first text of a column starts from the column's present width, later ones from the
      // widest so far, so widths only grow. A column of width 10 whose longest text needs 23 ends
      // at 23. Growth stops once 80 is reached, and longer texts stay wrapped.
      double& width = widths.try_emplace(col, sheet.ColumnWidth(col)).first->second;
      while (width < 80 && office::WrappedLineCount(cell.value.text, width, font) > 1) width += 1;
    }
  for (const auto& [col, width] : widths) sheet.SetColumnWidth(col, width);
  office::PageSetup& page = sheet.GetPageSetup();
  page.orientation = office::Orientation::Landscape;
  page.fitToPage = true;
  page.fitToWidth = 1;
  page.fitToHeight = 0;
  window.F1Book1->Write(file, 2);
}

void TFVybPT::ButXLSClick() {
  const std::string folder = XlsFolder();
  if (folder.empty()) return;
  // The owner column is laid out in the table from the same check box that DialogArgs reads, so
  // the table and the rows written into it agree.
  std::unique_ptr<db::TTable> table = CreatePloTab(folder, TPloTabVariant::A, ChTiskMajVRad->Checked());
  WriteAllDivisions(table.get());
  ShowInSpreadsheet(*table, folder + "\\plotab.XLS");
  table->Close();
}

// Fills the table just as ButXLSClick does, but in variant C, and passes it to ExportPlotabS
// instead of showing it in the spreadsheet window.
void TFVybPT::ButXlsSestClick() {
  const std::string folder = XlsFolder();
  if (folder.empty()) return;
  std::unique_ptr<db::TTable> table = CreatePloTab(folder, TPloTabVariant::C, ChTiskMajVRad->Checked());
  WriteAllDivisions(table.get());
  ExportPlotabS(*table, folder);
  table->Close();
}

// ---------------------------------------------------------------- the unit summary

void TFVybPT::ButSoucClick() {
  // The summary loads no single division here, so the code lists must be set up explicitly; the
  // other routes get this from SelectedDivision or WriteAllDivisions.
  PointCodeLists(true);
  ShowAreaTableSummary();
}

void TFVybPT::ButTiskSoucClick() {
  PointCodeLists(true);
  // Nothing needs freeing when the setup is not confirmed, because no division has been loaded.
  if (!BeginPrintJob(kAreaTableSummaryJobTitle)) return;
  PrintAreaTableSummary();
  EndPrintJob();
}

void TFVybPT::ButRtfSoucCelClick() {
  const std::string folder = RtfFolder();
  if (folder.empty()) return;
  PointCodeLists(true);
  TFRichEd& window = RichEd();
  window.Show();
  // Returns after the modal preview is closed; the rich text is complete then and can be saved.
  ShowAreaTableSummary(window.RichEdit1);
  SaveRichEditLines(*window.RichEdit1, folder + "\\Soucet.rtf");
  window.Close();
}

void TFVybPT::ButXLSsoucClick() {
  const std::string folder = XlsFolder();
  if (folder.empty()) return;
  PointCodeLists(true);
  // The false leaves out the owner column, as SummaryArgs does for the rows.
  std::unique_ptr<db::TTable> table = CreatePloTab(folder, TPloTabVariant::B, false);
  WriteAreaTableSummary(table.get());
  ShowInSpreadsheet(*table, folder + "\\sumpltab.XLS");
  table->Close();
}

void TFVybPT::ButXLSSoucSestClick() {
  const std::string folder = XlsFolder();
  if (folder.empty()) return;
  PointCodeLists(true);
  std::unique_ptr<db::TTable> table = CreatePloTab(folder, TPloTabVariant::B, false);
  // The table has to be filled before the export reads it, and it stays open until the export is
  // done.
  WriteAreaTableSummary(table.get());
  ExportPlochovka(*table, folder);
  table->Close();
}

// ---------------------------------------------------------------- by cadastral area and parcel category

void TFVybPT::ButKatasClick() {
  // The view keeps code lists already loaded, while the print below reads them anew.
  PointCodeLists(false);
  ShowAreaTableByCadastre();
}

void TFVybPT::ButTiskKatasClick() {
  PointCodeLists(true);
  // The job must be open before the printing method asks the printer for its canvas and page size.
  if (!BeginPrintJob(kAreaTableCadastreJobTitle)) return;
  PrintAreaTableByCadastre();
  EndPrintJob();
}

void TFVybPT::ButRtfKatasClick() {
  const std::string folder = RtfFolder();
  if (folder.empty()) return;
  // Set up before the window opens, since the output below needs the lists pointed at the current
  // data.
  PointCodeLists(false);
  TFRichEd& window = RichEd();
  window.Show();
  ShowAreaTableByCadastre(window.RichEdit1);
  SaveRichEditLines(*window.RichEdit1, folder + "\\PoKatastrech.rtf");
}

void TFVybPT::ButKUdoXLSClick() {
  const std::string folder = XlsFolder();
  if (folder.empty()) return;
  PointCodeLists(false);
  // This table takes no variant and no owner option, so the check boxes do not change its layout.
  std::unique_ptr<db::TTable> table = CreatePoKatast(folder);
  WriteAreaTableByCadastre(table.get());
  ShowInSpreadsheet(*table, folder + "\\PoKatast.XLS");
  table->Close();
}

void TFVybPT::ButKUDoXlsSestClick() {
  const std::string folder = XlsFolder();
  if (folder.empty()) return;
  PointCodeLists(false);
  std::unique_ptr<db::TTable> table = CreatePoKatast(folder);
  WriteAreaTableByCadastre(table.get());
  // Uses the same filled table as ButKUdoXLSClick, but builds the report directly without opening
  // the spreadsheet window.
  ExportPoKatastS(*table, folder);
  table->Close();
}

void TFVybPT::ButPotVlastClick() {
  PointCodeLists(false);
  ShowAreaTableByParcelCategory();
}

void TFVybPT::ButTiskPotVlastClick() {
  PointCodeLists(true);
  // If a job is still open from an earlier command, this table is added to it under that job's
  // title.
  if (!BeginPrintJob(kAreaTableParcelJobTitle)) return;
  PrintAreaTableByParcelCategory();
  EndPrintJob();
}

/*
 * Runs a dialog that draws forest area tables, either for one division or summed over the listed
 * ones, to a preview picture or to the printer. A button handler opens a print job if needed,
 * loads divisions from the data module and fills one argument struct, whose canvas and page size
 * come from OnPrinter or OnPreview before a shared output routine draws. Single-division work
 * passes through division_, while the summaries build a local set from the query behind the grid.
 * Two small picture forms at the end each carry one large bitmap.
 */
#include "folimark/FVybPT97.h"

#include <cmath>

#include "codelists/Ciselnik.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"
#include "folimark/AreaTable.h"
#include "folimark/AreaTableByCadastre.h"
#include "folimark/BookPrinter.h"
#include "folimark/FPTCanvas.h"
#include "folimark/FVybBook97.h"
#include "folimark/FolimarkForms.h"
#include "forest/CodeListServices.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "print/Bitmap.h"
#include "rtl/System.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "ui/DBGrids.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFVybPT97::StaticClass() {
  return rtl::PlainClassInfo<TFVybPT97>("TFVybPT97", TForm::StaticClass(), "FVybPT97");
}

TFVybPT97::TFVybPT97(TComponent* owner)
    : TForm(owner), query_(std::make_unique<db::TQuery>()), source_(std::make_unique<db::TDataSource>()) {
  SetName("FVybPT97");
  SetCaption("Výběr tisku plochové tabulky");
  SetWidth(560);
  SetHeight(330);
  query_->Name = "Query1";
  source_->SetDataSet(query_.get());
  using P = std::vector<std::pair<const char*, std::string>>;
  // Buttons given this property are created invisible, yet they still get their fields and, except
  // for ButZobr, their click handlers.
  const P hidden{{"Visible", "False"}};
  BuildControls(*this, {
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 8, 200, 280, ""},
      {&TCheckBox::StaticClass, "ChTiskPor", "", 220, 8, 200, 17, "Tisknout porost"},
      {&TButton::StaticClass, "ButZobrOdd", "", 220, 32, 200, 25, "Zobraz oddělení dle řádku"},
      {&TButton::StaticClass, "BuTiskOdd", "", 220, 60, 200, 25, "Tiskni oddělení dle řádku"},
      {&TButton::StaticClass, "ButTiskVse", "", 220, 88, 200, 25, "Tiskni vše"},
      {&TButton::StaticClass, "ButSouc", "", 220, 124, 200, 25, "Zobraz součet za celek"},
      {&TButton::StaticClass, "ButKatas", "", 220, 152, 200, 25, "Zobraz po katastrech"},
      {&TButton::StaticClass, "ButPotVlast", "", 220, 180, 200, 25, "Zobraz podle kategorií parcel"},
      {&TButton::StaticClass, "ButTiskSouc", "", 220, 208, 200, 25, "Tiskni součet za celek"},
      {&TButton::StaticClass, "ButTiskKatas", "", 220, 236, 200, 25, "Tiskni po katastrech"},
      {&TButton::StaticClass, "ButTiskPotVlast", "", 220, 264, 200, 25, "Tiskni podle kategorií parcel"},
      {&TButton::StaticClass, "ButFR", "", 440, 32, 90, 25, "ButFR", TAlign::alNone, hidden},
      {&TButton::StaticClass, "ButRec", "", 440, 60, 90, 25, "ButRec", TAlign::alNone, hidden},
      {&TButton::StaticClass, "ButNacti", "", 440, 88, 90, 25, "ButNacti", TAlign::alNone, hidden},
      {&TButton::StaticClass, "ButZobr", "", 440, 116, 90, 25, "ButZobr", TAlign::alNone, hidden},
  });
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetDataSource(source_.get());
  ChTiskPor = &ControlByName<TCheckBox>(*this, "ChTiskPor");
  // Ties a control name to the member that will point at the control and to the method its click
  // runs. A null handler leaves OnClick unset.
  struct Binding {
    const char* name;
    TButton** field;
    void (TFVybPT97::*handler)();
  };
  const Binding bindings[] = {
      {"ButZobrOdd", &ButZobrOdd, &TFVybPT97::ButZobrOddClick},
      {"BuTiskOdd", &BuTiskOdd, &TFVybPT97::BuTiskOddClick},
      {"ButTiskVse", &ButTiskVse, &TFVybPT97::ButTiskVseClick},
      {"ButSouc", &ButSouc, &TFVybPT97::ButSoucClick},
      {"ButKatas", &ButKatas, &TFVybPT97::ButKatasClick},
      {"ButPotVlast", &ButPotVlast, &TFVybPT97::ButPotVlastClick},
      {"ButTiskSouc", &ButTiskSouc, &TFVybPT97::ButTiskSoucClick},
      {"ButTiskKatas", &ButTiskKatas, &TFVybPT97::ButTiskKatasClick},
      {"ButTiskPotVlast", &ButTiskPotVlast, &TFVybPT97::ButTiskPotVlastClick},
      {"ButFR", &ButFR, &TFVybPT97::ButFRClick},
      {"ButRec", &ButRec, &TFVybPT97::ButRecClick},
      {"ButNacti", &ButNacti, &TFVybPT97::ButNactiClick},
      {"ButZobr", &ButZobr, nullptr},
  };
  for (const Binding& b : bindings) {
    *b.field = &ControlByName<TButton>(*this, b.name);
    // The handler is copied into the lambda because the bindings array is gone once the
    // constructor returns, long before a click arrives.
    if (auto handler = b.handler) (*b.field)->OnClick = [this, handler](TObject*) { (this->*handler)(); };
  }
  OnShow = [this](TObject*) { FormShow(); };
}

// The grid refers to source_ and source_ to query_, and as members both die before the TForm base
// does. Unhooking from the grid downwards keeps either link from pointing at a destroyed object.
TFVybPT97::~TFVybPT97() {
  DBGrid1->SetDataSource(nullptr);
  source_->SetDataSet(nullptr);
  // The program-wide code lists are put back only if they are still this dialog's own. If other
  // code has installed a different set meanwhile, that set stays.
  if (codeLists_ && ProgramCiselnik() == codeLists_.get()) SetProgramCiselnik(previousCodeLists_);
}

db::TQuery& TFVybPT97::Query1() { return *query_; }

TOvr& TFVybPT97::Ovr() { return DialogModule97(Module, ownModule_); }

// A surface set in PrintSurface takes precedence over the program's book printer, so output can be
// directed elsewhere without touching the handlers.
TBookPrintSurface& TFVybPT97::Surface() { return PrintSurface ? *PrintSurface : BookPrinter(); }

// The application's own preview form is preferred; otherwise a private one is created at first
// need and kept for later calls. OnPreview and ShowPreview each ask here separately, so both must
// get the same form for the drawn picture to be the one shown.
TFPTCanvas& TFVybPT97::Preview() {
  if (TFPTCanvas* form = ApplicationForm<TFPTCanvas>()) return *form;
  if (!ownPreview_) ownPreview_ = std::make_unique<TFPTCanvas>();
  return *ownPreview_;
}

void TFVybPT97::FormShow() {
  // The query is closed before its database name and SQL change, so showing the dialog again
  // rereads the list.
  query_->Close();
  query_->SetDatabaseName("DB_tx");
  query_->SQL.Clear();
  query_->SQL.Add("select odd from oddeleni");
  Ovr();  // the module names the data directory
  query_->Open();
}

// Starts a job only on the book printer and only when none is running. During a running job the
// new table joins it, and the title passed here is ignored. Orientation and title are set before
// BeginDoc, since they belong to the job being started.
void TFVybPT97::OpenJob(const char* title) {
  TBookPrintSurface& surface = Surface();
  if (surface.Printing() || &surface != &BookPrinter()) return;
  BookPrinter().SetOrientation(poLandscape);
  BookPrinter().Title = title;
  BookPrinter().BeginDoc();
}

// Suppose the program uses list A. The first call remembers A and installs B; the second finds B
// installed, keeps A as the one to restore, and installs C. Without the test, B would be
// remembered and then freed.
void TFVybPT97::NewCodeLists() {
  auto lists = std::make_unique<TCiselnik>();
  NastavTabulkyCiselniku_db(lists.get(), Ovr());
  if (!codeLists_ || ProgramCiselnik() != codeLists_.get()) previousCodeLists_ = ProgramCiselnik();
  // The new list is installed before the move frees the old one, so the program pointer never
  // refers to a deleted object.
  SetProgramCiselnik(lists.get());
  codeLists_ = std::move(lists);
}

bool TFVybPT97::LoadRowDivision() {
  TOvr& ovr = Ovr();
  const std::string odd = query_->FieldByName("ODD").AsString();
  // The search may stop on a neighbouring row when the key is absent, hence the end check and the
  // comparison of ODD afterwards. The loader below receives no division number and depends on the
  // cursor left here.
  ovr.TB_ODD.FindNearest({ovr.Tb_LHC.FieldByName("ID").Value(), query_->FieldByName("ODD").Value()});
  if (ovr.TB_ODD.Eof() || ovr.TB_ODD.FieldByName("ODD").AsString() != odd) {
    rtl::ShowMessage("Oddělní " + odd + " není v databázi.");
    return false;
  }
  // The previous division is released before the next is loaded. The loader hands back a raw
  // pointer, which division_ then owns; a null result makes the method return false.
  division_.reset();
  TOddeleni* loaded = nullptr;
  NactiOddeleni_db(loaded, ovr, nullptr);
  division_.reset(loaded);
  return division_ != nullptr;
}

namespace {

// Scales a screen dimension by one and a half and rounds it: 1080 gives 1620. Under the default
// rounding mode halves go to the even number, so 1365 gives 2047.5 and then 2048.
int ScreenPage97(int screen) { return static_cast<int>(std::nearbyint(1.5 * screen)); }

// The fixed arguments of the dialog's area tables.
TAreaTableArgs AreaTableArgs97(TOddeleni* division, bool standColumn) {
  TAreaTableArgs a;
  a.Division = division;
  // DrawDivision replaces this with its own argument; the summary methods keep zero.
  a.PageCounter = 0;
  a.OnlyPage = 0;
  a.StandColumn = standColumn;
  a.OwnerLine = false;
  a.TallHeader = false;
  a.TotalColour = clYellow;
  a.FontName = "Arial";
  a.OwnerColumn = false;
  a.PrintMode = 0;
  a.WidthCoefficient = a.HeightCoefficient = 1.0;
  a.Language = 0;
  return a;
}

}  // namespace

void TFVybPT97::OnPrinter(TAreaTableArgs& a) {
  TBookPrintSurface& surface = Surface();
  a.Canvas = &surface.Canvas();
  a.PageWidth = surface.PageWidth();
  a.PageHeight = surface.PageHeight();
  a.OnPrinter = true;
  a.Printer = &surface;
}

// The bitmap takes the size of the image control, but the page size handed to the table comes from
// the screen, so the two can differ. The white fill removes whatever an earlier preview left in
// the shared picture.
void TFVybPT97::OnPreview(TAreaTableArgs& a) {
  TImage* image = Preview().Image1;
  TBitmap& picture = *image->Picture()->Bitmap();
  picture.SetSize(image->Width(), image->Height());
  picture.Canvas().Brush().SetColor(clWhite);
  picture.Canvas().FillRect(TRect{0, 0, picture.Width(), picture.Height()});
  a.Canvas = &picture.Canvas();
  a.PageWidth = ScreenPage97(ui::ScreenWidth());
  a.PageHeight = ScreenPage97(ui::ScreenHeight());
  a.OnPrinter = false;
}

void TFVybPT97::ShowPreview() {
  Preview().Image1->Repaint();
  Preview().ShowModal();
}

// The target must be chosen before the output call, because the canvas and page size are filled in
// there.
void TFVybPT97::DrawDivision(bool printer, int32_t pageCounter) {
  TAreaTableArgs a = AreaTableArgs97(division_.get(), ChTiskPor->Checked());
  a.PageCounter = pageCounter;
  printer ? OnPrinter(a) : OnPreview(a);
  OutputAreaTableOfOddeleni(a);
  if (!printer) ShowPreview();
}

void TFVybPT97::ButZobrOddClick() {
  if (!LoadRowDivision()) return;
  DrawDivision(false, 0);
  // The division can be released here because the modal preview has already been closed by the
  // time DrawDivision returns.
  division_.reset();
}

void TFVybPT97::BuTiskOddClick() {
  OpenJob(kAreaTableJobTitle);
  NewCodeLists();
  if (!LoadRowDivision()) return;
  DrawDivision(true, 0);
  division_.reset();
}

void TFVybPT97::ButTiskVseClick() {
  OpenJob(kAreaTableJobTitle);
  NewCodeLists();
  // This walks the module's division table itself, not the grid's query. The loader works from the
  // current row, so nothing inside the loop may move this cursor.
  db::TTable& divisions = Ovr().TB_ODD;
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  for (divisions.First(); !divisions.Eof(); divisions.Next()) {
    TOddeleni* loaded = nullptr;
    NactiOddeleni_db(loaded, Ovr(), nullptr);
    division_.reset(loaded);
    DrawDivision(true, 0);
    division_.reset();
    // The next division's table begins on a sheet of its own, not over this one.
    if (divisions.RecNo() < divisions.RecordCount()) Surface().NewPage();
  }
}

// Loads every division the grid lists into a new set that the caller owns. A closed query gives an
// empty set, and a division that fails to load is left out.
std::unique_ptr<TOddeleniMN> TFVybPT97::ListedDivisions() {
  auto set = std::make_unique<TOddeleniMN>();
  if (!query_->Active()) return set;
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  for (query_->First(); !query_->Eof(); query_->Next()) {
    TOddeleni* loaded = nullptr;
    LoadDivisionFromOvr97(query_->FieldByName("ODD").AsString(), loaded, Ovr());
    if (loaded) set->SetNextElement(loaded);
  }
  // The walk uses the same query as the grid, so the user's selected row is not kept: the cursor
  // ends on the first one.
  query_->First();
  return set;
}

void TFVybPT97::Summary(bool printer) {
  std::unique_ptr<TOddeleniMN> divisions = ListedDivisions();
  TAreaTableArgs a = AreaTableArgs97(nullptr, false);
  // No single division is passed; this flag and the set tell the table to cover the whole unit.
  // The set is a local that must outlive the drawing call.
  a.WholeUnit = true;
  a.Divisions = divisions.get();
  printer ? OnPrinter(a) : OnPreview(a);
  OutputAreaTableOfOddeleni(a);
  if (!printer) ShowPreview();
}

void TFVybPT97::ByCadastre(bool printer) {
  std::unique_ptr<TOddeleniMN> divisions = ListedDivisions();
  // Here the struct only carries the canvas, page size and printer from the target methods to a
  // routine with separate parameters.
  TAreaTableArgs a = AreaTableArgs97(nullptr, false);
  printer ? OnPrinter(a) : OnPreview(a);
  OutputAreaTableByCadastre(divisions.get(), a.Canvas, nullptr, nullptr, a.PageWidth, a.PageHeight, printer,
                            clYellow, "Arial", 0, nullptr, a.Printer);
  if (!printer) ShowPreview();
}

void TFVybPT97::ByParcelCategory(bool printer) {
  std::unique_ptr<TOddeleniMN> divisions = ListedDivisions();
  TAreaTableArgs a = AreaTableArgs97(nullptr, false);
  printer ? OnPrinter(a) : OnPreview(a);
  OutputAreaTableByParcelCategory(divisions.get(), a.Canvas, a.PageWidth, a.PageHeight, printer, clYellow, "Arial",
                                  nullptr, a.Printer);
  if (!printer) ShowPreview();
}

void TFVybPT97::ButSoucClick() {
  NewCodeLists();
  Summary(false);
}
void TFVybPT97::ButKatasClick() { ByCadastre(false); }
void TFVybPT97::ButPotVlastClick() { ByParcelCategory(false); }
void TFVybPT97::ButTiskSoucClick() {
  OpenJob(kAreaTableSummaryJobTitle);
  NewCodeLists();
  Summary(true);
}
void TFVybPT97::ButTiskKatasClick() {
  OpenJob(kAreaTableCadastreJobTitle);
  ByCadastre(true);
}
void TFVybPT97::ButTiskPotVlastClick() {
  OpenJob(kAreaTableParcelJobTitle);
  ByParcelCategory(true);
}

void TFVybPT97::ButFRClick() { division_.reset(); }

void TFVybPT97::ButRecClick() {
  // Only elements of class TFPole are removed; the loaded division itself stays in division_. With
  // nothing loaded the click does nothing.
  if (division_) DeleteElementsOfClass(division_.get(), TFPole::StaticClass());
}

// Loads from wherever the module's division cursor stands, without consulting the grid row, and
// keeps the result in division_ until another handler replaces or releases it.
void TFVybPT97::ButNactiClick() {
  NewCodeLists();
  division_.reset();
  TOddeleni* loaded = nullptr;
  NactiOddeleni_db(loaded, Ovr(), nullptr);
  division_.reset(loaded);
}

// ---------------------------------------------------------------- picture forms

namespace {

// Control and bitmap get the same size, so drawing coordinates match at first. With Stretch on,
// the picture scales if the control is later resized; otherwise it keeps its own pixel size.
TImage* PictureOf97(TForm& form, bool stretch) {
  std::vector<std::pair<const char*, std::string>> props;
  if (stretch) props.push_back({"Stretch", "True"});
  BuildControls(form, {{&TImage::StaticClass, "Image1", "", 0, 0, 1500, 4000, nullptr, TAlign::alNone, props}});
  TImage* image = &ControlByName<TImage>(form, "Image1");
  image->Picture()->Bitmap()->SetSize(1500, 4000);
  return image;
}

}  // namespace

const TClassInfo& TFPTCanv97::StaticClass() {
  return rtl::PlainClassInfo<TFPTCanv97>("TFPTCanv97", TForm::StaticClass(), "FPTCanv97");
}

TFPTCanv97::TFPTCanv97(TComponent* owner) : TForm(owner) {
  SetName("FPTCanv97");
  SetCaption("FPTCanv97");
  SetWidth(640);
  SetHeight(444);
  Image1 = PictureOf97(*this, true);
}

const TClassInfo& TFSeCanv97::StaticClass() {
  return rtl::PlainClassInfo<TFSeCanv97>("TFSeCanv97", TForm::StaticClass(), "FSeCanv97");
}

TFSeCanv97::TFSeCanv97(TComponent* owner) : TForm(owner) {
  SetName("FSeCanv97");
  SetCaption("Protokol o předání");
  SetWidth(640);
  SetHeight(444);
  Image1 = PictureOf97(*this, false);
}

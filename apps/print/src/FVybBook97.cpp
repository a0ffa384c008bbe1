/*
 * Lets the user pick divisions, compartments and stands and prints or previews their book pages.
 * The shared base fills the grid from a query or a chosen table file, finds the picked row in the
 * TOvr module with Locate, and walks down to single stands. Two derived dialogs supply
 * PrintOneStand and PreviewOneStand, which pack the options and the target canvas into arguments
 * for the page drawing. The walk depends on the module's current rows, so drawing a stand must
 * leave them in place. The running page number is passed down by reference.
 */
#include "folimark/FVybBook97.h"

#include <cmath>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"
#include "folimark/Book97.h"
#include "folimark/Book97Blocks.h"
#include "folimark/Book97Svol.h"
#include "folimark/BookPrinter.h"
#include "folimark/FCanv97.h"
#include "folimark/FVybTisk.h"
#include "framework/RefusedRows.h"
#include "print/Bitmap.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "store/LinkedRowIds.h"
#include "store/Ovr97.h"
#include "store/StoreDialogs.h"
#include "ui/DBGrids.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace {

// Halves go to the even neighbour under the default rounding mode: a screen 1083 high gives 1083 *
// 1.5 = 1624.5 and so 1624, while 1085 gives 1627.5 and so 1628.
int RoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

// The controls both dialogs have; each adds its own option check boxes.
std::vector<TControlRow> Book97Controls(const std::vector<TControlRow>& own) {
  using P = std::vector<std::pair<const char*, std::string>>;
  // The names are the keys by which the constructor fetches the controls, so both must change
  // together. The strip at left 412 between tops 276 and 330 is left for the derived dialogs' own
  // boxes.
  std::vector<TControlRow> rows = {
      {&TButton::StaticClass, "ButOdd", "", 8, 8, 90, 25, "Oddělení"},
      {&TButton::StaticClass, "ButDl", "", 102, 8, 90, 25, "Dílce"},
      {&TButton::StaticClass, "ButPor", "", 196, 8, 90, 25, "Porosty"},
      {&TButton::StaticClass, "Button1", "", 290, 8, 110, 25, "Výběr tabulky"},
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 40, 392, 250, ""},
      {&TButton::StaticClass, "ButRadTisk", "", 8, 300, 190, 25, "Tisk dle řádku"},
      {&TButton::StaticClass, "ButCelTab", "", 210, 300, 190, 25, "Celou tabulku"},
      {&TButton::StaticClass, "Button3", "", 8, 330, 120, 25, "Od řádku"},
      {&TEdit::StaticClass, "Edit3", "", 134, 332, 64, 21, "0", TAlign::alNone,
       P{{"Hint", "Počet řádků, 0 až do konce"}}},
      {&TButton::StaticClass, "ButVse", "", 210, 330, 190, 25, "Všechna data"},
      {&TButton::StaticClass, "Button2", "", 8, 360, 392, 25, "Zobrazení porostu dle řádku"},
      {&TLabel::StaticClass, "Label1", "", 412, 12, 200, 16, "Číslovat od stránky :"},
      {&TEdit::StaticClass, "Edit1", "", 614, 9, 60, 21, "1"},
      {&TLabel::StaticClass, "Label2", "", 412, 40, 200, 16, "Tisknout jen stránku :"},
      {&TEdit::StaticClass, "Edit2", "", 614, 37, 60, 21, "0"},
      {&TLabel::StaticClass, "Label3", "", 412, 68, 100, 16, "Způsob tisku  :"},
      {&TComboBox::StaticClass, "ComboBox1", "", 514, 65, 160, 21, ""},
      {&TCheckBox::StaticClass, "ChPorost", "", 412, 96, 262, 17, "Tisknout místo dílce porost       :"},
      {&TCheckBox::StaticClass, "ChNasobnost", "", 412, 116, 262, 17, "Tisknout násobnost                   :"},
      {&TCheckBox::StaticClass, "ChiDiliPor", "", 412, 136, 262, 17, "Tisknout i dílec i porost             :"},
      {&TCheckBox::StaticClass, "ChMajitel", "", 412, 156, 262, 17, "Tisknout  majitele                      :"},
      {&TCheckBox::StaticClass, "ChDruh_Maj", "", 412, 176, 262, 17, "Tisknout druh majetku:"},
      {&TCheckBox::StaticClass, "Ch_olh", "", 412, 196, 262, 17, "Tisknout  OLH              :"},
      {&TCheckBox::StaticClass, "ChPlDrZal", "", 412, 216, 262, 17, "Tisknout plochu  k drev. zalesnění :"},
      {&TCheckBox::StaticClass, "Ch_Zhustene", "", 412, 236, 262, 17, "Tisknout  zhuštěně      :"},
      {&TCheckBox::StaticClass, "ChRelBon", "", 412, 256, 262, 17, "Relativní bonita dle standardu  : "},
      {&TRadioButton::StaticClass, "RBLheDleDAZ", "", 412, 330, 80, 17, "LČR"},
      {&TRadioButton::StaticClass, "RBLheDleObce", "", 500, 330, 80, 17, "Obce"},
      {&TRadioButton::StaticClass, "RBlheNic", "", 588, 330, 80, 17, "nic"},
  };
  rows.insert(rows.end(), own.begin(), own.end());
  return rows;
}

// The text of the row's column, or `missing` when it has none.
std::string RowText(db::TDataSet& row, const char* name, const char* missing) {
  db::TField* f = row.FindField(name);
  // `missing` stands only for an absent column; a column that is there but empty hands on its own
  // text.
  return f ? f->AsString() : missing;
}

}  // namespace

// ---------------------------------------------------------------- shared

const TClassInfo& TFVybBook97::StaticClass() {
  return rtl::PlainClassInfo<TFVybBook97>("TFVybBook97", TForm::StaticClass(), "FVybBook97");
}

TFVybBook97::TFVybBook97(TComponent* owner, const char* caption, const char* const* modes, int modeCount,
                         bool landscape, const std::vector<TControlRow>& ownControls)
    : TForm(owner),
      landscape_(landscape),
      query_(std::make_unique<db::TQuery>()),
      source_(std::make_unique<db::TDataSource>()) {
  SetCaption(caption);
  SetWidth(690);
  SetHeight(430);
  query_->Name = "Query1";
  source_->SetDataSet(query_.get());
  BuildControls(*this, Book97Controls(ownControls));
  auto edit = [this](const char* n) { return &ControlByName<TEdit>(*this, n); };
  auto button = [this](const char* n) { return &ControlByName<TButton>(*this, n); };
  auto check = [this](const char* n) { return &ControlByName<TCheckBox>(*this, n); };
  auto radio = [this](const char* n) { return &ControlByName<TRadioButton>(*this, n); };
  Edit1 = edit("Edit1");
  Edit2 = edit("Edit2");
  Edit3 = edit("Edit3");
  ComboBox1 = &ControlByName<TComboBox>(*this, "ComboBox1");
  ComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  for (int i = 0; i < modeCount; ++i) ComboBox1->Items().Add(modes[i]);
  ChPorost = check("ChPorost");
  ChNasobnost = check("ChNasobnost");
  ChiDiliPor = check("ChiDiliPor");
  ChMajitel = check("ChMajitel");
  ChDruh_Maj = check("ChDruh_Maj");
  Ch_olh = check("Ch_olh");
  ChPlDrZal = check("ChPlDrZal");
  Ch_Zhustene = check("Ch_Zhustene");
  ChRelBon = check("ChRelBon");
  RBLheDleDAZ = radio("RBLheDleDAZ");
  RBLheDleObce = radio("RBLheDleObce");
  RBlheNic = radio("RBlheNic");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetDataSource(source_.get());
  ButOdd = button("ButOdd");
  ButDl = button("ButDl");
  ButPor = button("ButPor");
  Button1 = button("Button1");
  ButRadTisk = button("ButRadTisk");
  ButCelTab = button("ButCelTab");
  Button3 = button("Button3");
  ButVse = button("ButVse");
  Button2 = button("Button2");
  // Needs the combo box filled, as it selects an entry by index, and runs before the handlers are
  // attached, so setting the starting values calls none of them.
  FormCreate();
  Edit1->OnChange = [this](TObject*) { Edit1Change(); };
  Edit2->OnChange = [this](TObject*) { Edit2Change(); };
  ComboBox1->OnChange = [this](TObject*) { ComboBox1Change(); };
  auto bind = [this](TButton* b, void (TFVybBook97::*handler)()) {
    b->OnClick = [this, handler](TObject*) { (this->*handler)(); };
  };
  bind(ButOdd, &TFVybBook97::ButOddClick);
  bind(ButDl, &TFVybBook97::ButDlClick);
  bind(ButPor, &TFVybBook97::ButPorClick);
  bind(Button1, &TFVybBook97::Button1Click);
  bind(ButRadTisk, &TFVybBook97::ButRadTiskClick);
  bind(ButCelTab, &TFVybBook97::ButCelTabClick);
  bind(Button3, &TFVybBook97::Button3Click);
  bind(ButVse, &TFVybBook97::ButVseClick);
  bind(Button2, &TFVybBook97::Button2Click);
}

// query_ and source_ are members and so die before the TForm base with its grid; the grid and the
// source are cut loose first, lest they keep pointers to freed objects.
TFVybBook97::~TFVybBook97() {
  DBGrid1->SetDataSource(nullptr);
  source_->SetDataSet(nullptr);
}

// The numbers match the texts that Edit1 and Edit2 are built with. Mode 1 is the second entry of
// the combo box, which is "Jen levé stránky" in the LČR dialog but "Jen pravé stránky" in the SVOL
// one.
void TFVybBook97::FormCreate() {
  PageCounter = 1;
  OnlyPage = 0;
  PrintMode = 1;
  ComboBox1->SetItemIndex(1);
  RBlheNic->SetChecked(true);
}

db::TQuery& TFVybBook97::Query1() { return *query_; }
db::TDataSet* TFVybBook97::Selection() { return source_->DataSet(); }
void TFVybBook97::SetSelection(db::TDataSet* dataSet) { source_->SetDataSet(dataSet); }

// Hands out the caller's module when there is one and otherwise makes a private one on first need,
// which later calls reuse. `own` is filled only after FormCreate has succeeded, so if that throws,
// the next call starts afresh instead of using a half-prepared module.
TOvr& DialogModule97(TOvr* given, std::unique_ptr<TOvr>& own) {
  if (given) return *given;
  if (!own) {
    auto module = std::make_unique<TOvr>();
    module->FormCreate();
    own = std::move(module);
  }
  return *own;
}

TOvr& TFVybBook97::Ovr() { return DialogModule97(Module, ownModule_); }

TBookPrintSurface& TFVybBook97::Surface() { return PrintSurface ? *PrintSurface : BookPrinter(); }

// Covers only the boxes that both dialogs share; the LČR dialog adds PrintArea and
// MultiplyInterventionArea in Book97DialogArgs.
TBook97Options TFVybBook97::Options() const {
  TBook97Options o;
  o.PrintOwner = ChMajitel->Checked();
  o.RelativeSiteIndexByStandard = ChRelBon->Checked();
  o.Compressed = Ch_Zhustene->Checked();
  o.AfforestationArea = ChPlDrZal->Checked();
  o.PrintManager = Ch_olh->Checked();
  o.PrintOwnershipKind = ChDruh_Maj->Checked();
  o.CompartmentAndStand = ChiDiliPor->Checked();
  o.StandInsteadOfCompartment = ChPorost->Checked();
  o.UrgencyWithCount = ChNasobnost->Checked();
  return o;
}

void TFVybBook97::Edit1Change() {
  PageEditChanged(Edit1, PageCounter, 1, "Stranu lze zadavat pouze arabskými číslicemi.");
}
void TFVybBook97::Edit2Change() {
  PageEditChanged(Edit2, OnlyPage, 0, "Stranu lze zadavat pouze arabskými číslicemi.");
}
void TFVybBook97::ComboBox1Change() { PrintMode = ComboBox1->ItemIndex(); }

// ---------------------------------------------------------------- lists

void TFVybBook97::OpenList(const std::string& first, const std::string& second) {
  query_->Close();
  query_->SetDatabaseName("DB_tx");
  query_->SQL.Clear();
  query_->SQL.Add(first);
  if (!second.empty()) query_->SQL.Add(second);
  // The source leaves the chosen table before that table is freed on the next line.
  source_->SetDataSet(query_.get());
  chosenTable_.reset();
  Ovr();  // the module names the data directory
  query_->Open();
}

void TFVybBook97::ButOddClick() { OpenList("select odd from oddeleni", ""); }
// vazba holds the ID of the row one level up, so the join yields each compartment together with
// its division number.
void TFVybBook97::ButDlClick() { OpenList("select O.odd,D.dil from oddeleni O,dilec D ", "where O.ID=D.vazba"); }
void TFVybBook97::ButPorClick() {
  OpenList("select O.odd,D.dil,P.por from oddeleni O,dilec D,porost P ", "where (O.ID=D.vazba)and(D.ID=P.vazba)");
}

void TFVybBook97::Button1Click() {
  TFileSearchRequest request;
  TFileSearchResult chosen = StoreDialogs().SearchFiles(request);
  if (chosen.Confirmed && !chosen.Files.empty()) SelectTableFile(chosen.Files.front());
}

void TFVybBook97::SelectTableFile(const std::string& path) {
  std::unique_ptr<db::TTable> table = OpenSelectionTable(path);
  // By now the new table is open, so an exception while opening would have left the old selection
  // standing. The source moves over first, because the assignment to chosenTable_ frees the
  // previous table.
  source_->SetDataSet(table.get());
  query_->Close();
  chosenTable_ = std::move(table);
}

// ---------------------------------------------------------------- rows

void TFVybBook97::OpenJob() {
  TBookPrintSurface& surface = Surface();
  // A running job is kept, so successive presses add their pages to it.
  if (surface.Printing()) return;
  if (&surface != &BookPrinter()) return;  // a test's printer is always printing
  // Fixed before BeginDoc opens the document; the LČR dialog asks for landscape, the SVOL one for
  // portrait.
  BookPrinter().SetOrientation(landscape_ ? poLandscape : poPortrait);
  BookPrinter().Title = kBookJobTitle;
  BookPrinter().BeginDoc();
}

void TFVybBook97::Locate(const std::string& odd, const std::string& dil, const std::string& por, bool preview,
                         int32_t& result) {
  // `result` is written only on refusal, so the caller sets it to 0 first: 2 means no such
  // division, 3 no such compartment, 4 no such stand and 6 a division whose rows share an ID. On 0
  // the module's tables stand on the rows asked for, which the printing then relies on.
  TOvr& ovr = Ovr();
  ovr.LocateDivisionChain(rtl::StrToInt(odd), dil, por);
  auto differs = [](db::TTable& table, const char* field, const std::string& value) {
    return table.Eof() || table.FieldByName(field).AsString() != value;
  };
  // Going through the number drops leading zeros: "012" is looked for as 12 and compared as "12".
  if (differs(ovr.TB_ODD, "ODD", std::to_string(rtl::StrToInt(odd)))) {
    TellRefused((preview ? "Oddělní " : "Oddělení ") + odd + " není v databázi.");
    result = 2;
    return;
  }
  // The book follows the division's links: a division whose rows share an ID is refused.
  if (!DivisionRowsHaveOwnIds(ovr)) {
    result = 6;
    return;
  }
  // "@" stands for a row without a compartment and "`" below for one without a stand; the deeper
  // checks are then left out, so a stand is not looked at when the compartment is absent.
  if (dil == "@") return;
  if (differs(ovr.TB_DL, "DIL", dil)) {
    TellRefused("Dílec " + odd + dil + " není v databázi.");
    result = 3;
    return;
  }
  if (por == "`") return;
  if (differs(ovr.TB_Porost, "POR", por)) {
    TellRefused("Porost  " + odd + dil + por + " není v databázi.");
    result = 4;
  }
}

// Prints the stands of the current compartment. PrintOneStand must leave TB_Porost on its row, or
// Next would go on from the wrong place. The 0 goes in place of OnlyPage, so that setting acts
// only on stands printed singly.
void TFVybBook97::PrintCompartment(int32_t& counter) {
  db::TTable& stands = Ovr().TB_Porost;
  for (stands.First(); !stands.Eof(); stands.Next()) PrintOneStand(counter, 0);
}

// The columns decide how much is printed: ODD alone gives the whole division, ODD with DIL one
// compartment, all three one stand. A refused row returns before the counter is stored, so it uses
// up no page numbers.
void TFVybBook97::PrintRow(db::TDataSet& row, int32_t& result) {
  result = 0;
  int32_t counter = PageCounter;
  if (!row.FindField("ODD")) {
    result = 1;
    rtl::ShowMessage("Z tabulky nelze tisknout, chybí sloupec ODD ");
    return;
  }
  const std::string odd = row.FieldByName("ODD").AsString();
  const std::string dil = RowText(row, "DIL", "@");
  const std::string por = RowText(row, "POR", "`");
  Locate(odd, dil, por, false, result);
  if (result != 0) return;
  TOvr& ovr = Ovr();
  if (dil != "@" && por != "`") {
    PrintOneStand(counter, OnlyPage);
  } else if (dil != "@") {
    PrintCompartment(counter);
  } else {
    for (ovr.TB_DL.First(); !ovr.TB_DL.Eof(); ovr.TB_DL.Next()) PrintCompartment(counter);
  }
  PageCounter = counter;
  Edit1->SetText(std::to_string(counter));
}

void TFVybBook97::PreviewRow(db::TDataSet& row, int32_t& result) {
  result = 0;
  // A preview shows a single stand, so unlike PrintRow it needs all three columns.
  for (const char* column : {"ODD", "DIL", "POR"})
    if (!row.FindField(column)) {
      result = 1;
      rtl::ShowMessage(std::string("V tabulce \"Výběr\" chybí políčko \"") + column + "\"");
      return;
    }
  Locate(row.FieldByName("ODD").AsString(), row.FieldByName("DIL").AsString(), row.FieldByName("POR").AsString(),
         true, result);
  if (result != 0) return;
  int32_t counter = PageCounter;  // the preview counts no pages
  PreviewOneStand(counter, OnlyPage);
}

void TFVybBook97::ButRadTiskClick() {
  OpenJob();
  int32_t result = 0;
  if (db::TDataSet* rows = Selection(); rows && rows->Active()) PrintRow(*rows, result);
}

void TFVybBook97::ButCelTabClick() {
  OpenJob();
  db::TDataSet* rows = Selection();
  if (!rows || !rows->Active()) return;
  TRefusedRows refused;  // the rows the data lack, told once after the last
  int32_t result = 0;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    PrintRow(*rows, result);
    // Code 1 means a missing column, which would recur on every row, so the loop ends; the other
    // codes concern one row, and the next is still tried.
    if (result == 1) return;
  }
}

void TFVybBook97::Button3Click() {
  OpenJob();
  const int32_t count = rtl::StrToInt(Edit3->Text());
  db::TDataSet* rows = Selection();
  if (!rows || !rows->Active()) return;
  TRefusedRows refused;  // the rows the data lack, told once after the last
  int32_t result = 0;
  // Starts from the selection's current row, not the first. With 3 it handles that row and the
  // next two, refused rows counted as well; with 0 it runs to the end, and a negative number
  // handles none.
  for (int32_t done = 0; !rows->Eof() && (count == 0 || done < count); ++done) {
    PrintRow(*rows, result);
    if (result == 1) return;
    rows->Next();
  }
}

// Works from the module's own tables and ignores the selection in the grid; a division whose rows
// share an ID is passed over and the others still print.
void TFVybBook97::ButVseClick() {
  OpenJob();
  TOvr& ovr = Ovr();
  int32_t counter = PageCounter;
  TRefusedRows refused;  // the divisions refused, told once after the last
  for (ovr.TB_ODD.First(); !ovr.TB_ODD.Eof(); ovr.TB_ODD.Next()) {
    if (!DivisionRowsHaveOwnIds(ovr)) continue;
    for (ovr.TB_DL.First(); !ovr.TB_DL.Eof(); ovr.TB_DL.Next()) PrintCompartment(counter);
  }
}

void TFVybBook97::Button2Click() {
  int32_t result = 0;
  if (db::TDataSet* rows = Selection(); rows && rows->Active()) PreviewRow(*rows, result);
}

// ---------------------------------------------------------------- the two books

namespace {

// PrintMode is the index into the dialog's own list, so its meaning depends on the dialog: 0 is
// "Jednostr-jako leve" here and "Jen levé stránky" in kSvolModes97. The counts 5 and 3 given to
// the base constructor must follow the lengths of these lists.
const char* const kBookModes97[] = {"Jednostr-jako leve", "Jen levé stránky", "Jen pravé stránky", "Oboustranně",
                                    "Jednostr-jako prave"};
const char* const kSvolModes97[] = {"Jen levé stránky", "Jen pravé stránky", "Oboustranně"};

// The preview's picture cleared white; the pages are 1.5 screens wide and high.
TCanvas& ClearedPreview() {
  TBitmap& picture = *Canv97Form().Image1->Picture()->Bitmap();
  picture.SetSize(Canv97Form().Image1->Width(), Canv97Form().Image1->Height());
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, picture.Width(), picture.Height()});
  return canvas;
}

void ShowPreview() {
  Canv97Form().Image1->Repaint();
  // ShowModal holds the caller until the window closes, so the drawing has to be finished before.
  Canv97Form().ShowModal();
}

}  // namespace

const TClassInfo& TFVybTi97::StaticClass() {
  return rtl::PlainClassInfo<TFVybTi97>("TFVybTi97", TFVybBook97::StaticClass(), "FVybBook97");
}

TFVybTi97::TFVybTi97(TComponent* owner)
    : TFVybBook97(owner, "Výběr tisku hospodářské  knihy  pro  LČR", kBookModes97, 5, true,
                  {
                      {&TCheckBox::StaticClass, "Ch_Vymeru", "", 412, 276, 262, 17, " Tisknout  výměru      :"},
                      {&TCheckBox::StaticClass, "CH_NasobZasah", "", 412, 296, 262, 17,
                       "Tisknout násobné plochy zásahů"},
                  }) {
  SetName("FVybTi97");
  Ch_Vymeru = &ControlByName<TCheckBox>(*this, "Ch_Vymeru");
  CH_NasobZasah = &ControlByName<TCheckBox>(*this, "CH_NasobZasah");
}

namespace {

TBook97Args Book97DialogArgs(TFVybTi97& d, int32_t& counter, int32_t onlyPage) {
  TBook97Args a;
  a.PageNumber = &counter;
  a.OnlyPage = onlyPage;
  // Options() returns a whole structure, so the LČR boxes are added after it; set earlier, they
  // would be overwritten.
  a.Options = d.Options();
  a.Options.PrintArea = d.Ch_Vymeru->Checked();
  a.Options.MultiplyInterventionArea = d.CH_NasobZasah->Checked();
  a.PrintMode = d.PrintMode;
  a.MunicipalRecords = d.RBLheDleObce->Checked();
  a.EnterpriseRecords = d.RBLheDleDAZ->Checked();
  return a;
}

}  // namespace

void TFVybTi97::PrintOneStand(int32_t& counter, int32_t onlyPage) {
  TBookPrintSurface& surface = Surface();
  TBook97Blocks blocks = Book97BlocksOf(Ovr());
  auto groups = Book97GroupsOf(Ovr());
  TBook97Args a = Book97DialogArgs(*this, counter, onlyPage);
  a.PageHeight = surface.PageHeight();
  a.PageWidth = RoundEven(surface.PageWidth() * 1.15);
  a.Canvas = &surface.Canvas();
  a.ToPrinter = true;
  a.Printer = &surface;
  // `a` only borrows `groups` and `blocks`, so both locals have to live until PrintStand97 has
  // returned.
  a.Groups = groups.get();
  a.Blocks = &blocks;
  PrintStand97(a);
}

void TFVybTi97::PreviewOneStand(int32_t& counter, int32_t onlyPage) {
  TBook97Blocks blocks = Book97BlocksOf(Ovr());
  auto groups = Book97GroupsOf(Ovr());
  TBook97Args a = Book97DialogArgs(*this, counter, onlyPage);
  a.PageHeight = RoundEven(ui::ScreenHeight() * 1.5);
  a.PageWidth = RoundEven(ui::ScreenWidth() * 1.5);
  // Cleared before the drawing, as the shared bitmap still holds the page of the previous preview.
  a.Canvas = &ClearedPreview();
  a.ToPrinter = false;
  a.ScreenHeight = ui::ScreenHeight();
  a.Groups = groups.get();
  a.Blocks = &blocks;
  PrintStand97(a);
  ShowPreview();
}

const TClassInfo& TFVybSV97::StaticClass() {
  return rtl::PlainClassInfo<TFVybSV97>("TFVybSV97", TFVybBook97::StaticClass(), "FVybBook97");
}

TFVybSV97::TFVybSV97(TComponent* owner)
    : TFVybBook97(owner, "Výběr tisku hospodářské  knihy  pro SVOL", kSvolModes97, 3, false,
                  {
                      {&TCheckBox::StaticClass, "CHKrenek", "", 412, 276, 262, 17, "Krenekova tiskárna  :"},
                  }) {
  SetName("FVybSV97");
  CHKrenek = &ControlByName<TCheckBox>(*this, "CHKrenek");
}

TBook97SvolArgs TFVybSV97::Args(int32_t& counter, int32_t onlyPage) const {
  TBook97SvolArgs a;
  a.PageNumber = &counter;
  a.OnlyPage = onlyPage;
  a.Options = Options();
  a.KrenekPrinter = CHKrenek->Checked();
  a.PrintMode = PrintMode;
  a.MunicipalRecords = RBLheDleObce->Checked();
  a.EnterpriseRecords = RBLheDleDAZ->Checked();
  return a;
}

namespace {

// Keeps the compartment and stand rows of the module current across a stand.
struct TSvolPositions97 {
  // The references come before the bookmarks because members are set in the order of declaration,
  // and the bookmarks are read through them.
  db::TTable& compartments;
  db::TTable& stands;
  db::TBookmark compartment, stand;
  explicit TSvolPositions97(TOvr& ovr)
      : compartments(ovr.TB_DL), stands(ovr.TB_Porost),
        compartment(compartments.GetBookmark()), stand(stands.GetBookmark()) {}
  ~TSvolPositions97() {
    // The compartment goes back first, because stands hang on compartments and moving that row can
    // move the stand row with it. An empty or no longer valid bookmark is left alone.
    if (compartment && compartments.BookmarkValid(compartment)) compartments.GotoBookmark(compartment);
    if (stand && stands.BookmarkValid(stand)) stands.GotoBookmark(stand);
  }
};

}  // namespace

void TFVybSV97::PrintOneStand(int32_t& counter, int32_t onlyPage) {
  TBookPrintSurface& surface = Surface();
  // Declared before the drawing, so its destructor puts both rows back on leaving, even by an
  // exception; the loop in PrintCompartment then steps on from the right stand.
  TSvolPositions97 keep(Ovr());
  TBook97SvolArgs a = Args(counter, onlyPage);
  a.PageHeight = surface.PageHeight();
  a.PageWidth = RoundEven(surface.PageWidth() * 1.15);
  a.Canvas = &surface.Canvas();
  a.ToPrinter = true;
  a.Printer = &surface;
  PrintStandSvol97(Ovr(), a);
}

void TFVybSV97::PreviewOneStand(int32_t& counter, int32_t onlyPage) {
  // The rows return to their places only when `keep` goes, which is after the preview window has
  // been closed.
  TSvolPositions97 keep(Ovr());
  TBook97SvolArgs a = Args(counter, onlyPage);
  a.PageHeight = RoundEven(ui::ScreenHeight() * 1.5);
  a.PageWidth = RoundEven(ui::ScreenWidth() * 1.5);
  a.Canvas = &ClearedPreview();
  a.ToPrinter = false;
  PrintStandSvol97(Ovr(), a);
  ShowPreview();
}

/*
 * Lets the user edit the management sets of the current LesniCelek in a grid and stores them when
 * the window closes. Showing the window binds the grid to the set collection and arranges its
 * columns. The buttons copy, add and delete rows and leave marks behind: BylEditovan on an
 * element, RadekSmazan on the window. Closing reads these marks, asks whether to save, and on yes
 * hands over to StoreManagementSets. Deleting a row also takes its number out of the overview
 * collection, whose cells refer to the sets by number.
 */
#include <algorithm>

#include "codelists/CiselNerion.h"
#include "codelists/ManagementSetReport.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "silvarex/ManagementSetEditors.h"
#include "store/Ovr98.h"
#include "store/TabHsRewrite.h"
#include "ui/StdCtrls.h"
#include "unit/DotazF1.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"

const TClassInfo& TFSPCisHS::StaticClass() {
  return rtl::PlainClassInfo<TFSPCisHS>("TFSPCisHS", TForm::StaticClass(), "FSPCisHS");
}

namespace {

// The grid's columns in their order: property, width, title.
struct TCisHsColumn {
  const char* Prop;
  int Width;
  const char* Title;
};
// Naplnit looks the columns up by Prop and hides those not listed. The widths add up to 966, which
// leaves 30 of the grid's 996 for lines and a scroll bar.
constexpr TCisHsColumn kColumns[] = {
    {"CISLO_HS", 49, "Číslo@$&HS"},
    {"NAZEV_HS", 280, "Název@$&hosp.souboru"},
    {"JdeDoSestavDTO", 70, "Jde do@$&sestav DTO"},
    {"HOSP_ZP", 49, "Hosp.@$&způs."},
    {"MZD", 63, "MZD@$&%"},
    {"OBMYTI", 63, "Obmýtí"},
    {"OBN_DOBA", 63, "Obnovní@$&doba"},
    {"POC_PROR", 63, "Počátek@$&prořez."},
    {"POC_PROB", 63, "Počátek@$&probír."},
    {"POC_MYTKLID", 63, "Počátek@$&mýtního@$&klidu"},
    {"ODVOZ_TEZ", 63, "Odvození@$&těžeb"},
    {"PovolenaTezbaPod80DleObmyti", 77, "Povol.tezba@$& pod 80@$&dle obmýtí"},
};

}  // namespace

// The rows are built on the first call and shared afterwards. A parent stands before the controls
// that name it, here the group box before its grid.
const std::vector<TControlRow>& FSPCisHSControls() {
  static const std::vector<TControlRow> rows = {
      {&TGroupBox::StaticClass, "GroupHSZasahPhs", "", 8, 8, 1000, 430,
       "Pěstební a těžěbní zásahy v hospodářských souborech"},
      {&TStringGridMuj::StaticClass, "StGrmHSZasahPhs", "GroupHSZasahPhs", 2, 15, 996, 413, nullptr,
       TAlign::alClient},
      {&TButton::StaticClass, "ButZkopHSZasah", "", 8, 448, 120, 25, "Zkopíruj řádek"},
      {&TButton::StaticClass, "ButPridHSZasah", "", 136, 448, 120, 25, "Přidej řádek"},
      {&TButton::StaticClass, "ButUbHSZasah", "", 264, 448, 120, 25, "Uber řádek"},
  };
  return rows;
}

TFSPCisHS::TFSPCisHS(TComponent* owner) : TForm(owner) {
  SetName("FSPCisHS");
  SetCaption("Číselník hospodářských zásahů");
  SetClientWidth(1016);
  SetClientHeight(482);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, FSPCisHSControls());
  GroupHSZasahPhs = &ControlByName<TGroupBox>(*this, "GroupHSZasahPhs");
  StGrmHSZasahPhs = &ControlByName<TStringGridMuj>(*this, "StGrmHSZasahPhs");
  ButZkopHSZasah = &ControlByName<TButton>(*this, "ButZkopHSZasah");
  ButPridHSZasah = &ControlByName<TButton>(*this, "ButPridHSZasah");
  ButUbHSZasah = &ControlByName<TButton>(*this, "ButUbHSZasah");
  StGrmHSZasahPhs->SetDefaultLook();
  StGrmHSZasahPhs->PrvniRadaHeigth = 45;  // three title lines
  // With no fixed column the first one, CISLO_HS, can be edited like the rest.
  StGrmHSZasahPhs->SetFixedCols(0);
  StGrmHSZasahPhs->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                              goEditing);
  ButZkopHSZasah->OnClick = [this](TObject*) { ButZkopHSZasahClick(); };
  ButPridHSZasah->OnClick = [this](TObject*) { ButPridHSZasahClick(); };
  ButUbHSZasah->OnClick = [this](TObject*) { ButUbHSZasahClick(); };
  // Filling waits for the show, so the grid takes the LesniCelek that is current then, not the one
  // at construction.
  OnShow = [this](TObject*) { Naplnit(); };
  OnCloseQuery = [this](TObject*, bool& canClose) {
    FormCloseQuery();
    canClose = true;
  };
}

// The set collection belongs to the code lists, so the grid lets go of it before it is destroyed
// with the form's components.
TFSPCisHS::~TFSPCisHS() { StGrmHSZasahPhs->SetObLesMN(nullptr); }

void TFSPCisHS::Naplnit() {
  TCisHsMN* sets = LesniCelek ? LesniCelek->GetCiselNerion()->GetCisHsMN() : nullptr;
  StGrmHSZasahPhs->SetObLesMN(sets);
  StGrmHSZasahPhs->CreateColumns();
  if (TVlastnostiSloupcuMN* columns = StGrmHSZasahPhs->Sloupce) {
    // Everything is hidden first; the loop below turns on just the columns it finds.
    for (TElement* e : columns->Prvky()) static_cast<TVlastnostiSloupcu*>(e)->Visible = false;
    int position = 0;
    for (const TCisHsColumn& col : kColumns) {
      for (TElement* e : columns->Prvky()) {
        auto* c = static_cast<TVlastnostiSloupcu*>(e);
        if (c->PropertyName != col.Prop) continue;
        c->Visible = true;
        c->Width = col.Width;
        c->Caption = col.Title;
        const int index = columns->IndexOf(c);
        // Columns already placed fill 0 to position - 1, so index is never below position.
        // Inserting at position pushes the old entry one further, hence index + 1: a column found
        // at 5 and wanted at 2 is inserted at 2, and its old entry is then deleted at 6.
        if (index != position) {
          columns->InsertElement(position, c);
          columns->DeleteElement(index + 1);
        }
        // A property the grid does not have leaves position alone, so the columns stay without a
        // gap. The break is needed because the collection being walked may just have been changed.
        ++position;
        break;
      }
    }
    StGrmHSZasahPhs->SetupColumns();
  }
  StGrmHSZasahPhs->Reload();
}

void TFSPCisHS::ButZkopHSZasahClick() {
  StGrmHSZasahPhs->DuplicateCurrentRow();
  // The mark makes FormCloseQuery see the new row as a change.
  if (auto* e = StGrmHSZasahPhs->RowElement(StGrmHSZasahPhs->Row())) e->BylEditovan = true;
}

void TFSPCisHS::ButPridHSZasahClick() {
  StGrmHSZasahPhs->AddRow();
  if (auto* e = StGrmHSZasahPhs->RowElement(StGrmHSZasahPhs->Row())) e->BylEditovan = true;
}

namespace {

// Whether an overview cell names management set `cisloHs`: the overview's
// cells are read by the number their digits make ("01", "25a" and "2 5" name
// 1, 25 and 25), and a cell without a digit names none.
bool CellNamesHs(const std::string& cell, int32_t cisloHs) {
  const bool hasDigit = std::any_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; });
  return hasDigit && DigitsToInt(cell) == cisloHs;
}

}  // namespace

// Clears the number from each overview row, then keeps the first cell filled: with 12 removed,
// "12", "5", "7" becomes "", "5", "7" and then "5", "5", "7", the source cell keeping its value. A
// row left without any number is reported by its position, counted from 1 over the THospSoubPhs
// elements.
void RemoveHsFromOverview(THospSoubPhsMN& prehled, int32_t cisloHs) {
  int32_t rowNumber = 0;
  for (TElement* e : prehled.Prvky()) {
    auto* row = dynamic_cast<THospSoubPhs*>(e);
    if (!row) continue;
    ++rowNumber;
    for (int i = 0; i < kPomOverviewColumns; ++i)
      if (CellNamesHs(row->SlHospSoub[i], cisloHs)) row->SlHospSoub[i].clear();
    if (!row->SlHospSoub[0].empty()) continue;
    for (int i = 1; i < kPomOverviewColumns && row->SlHospSoub[0].empty(); ++i)
      if (!row->SlHospSoub[i].empty()) row->SlHospSoub[0] = row->SlHospSoub[i];
    if (row->SlHospSoub[0].empty())
      rtl::ShowMessage("V tabulce HS na řádku " + std::to_string(rowNumber) + " není  vyplněn žádný HS.");
  }
}

void TFSPCisHS::ButUbHSZasahClick() {
  auto* hs = dynamic_cast<TCisHs*>(StGrmHSZasahPhs->RowElement(StGrmHSZasahPhs->Row()));
  if (!hs) return;
  // The overview is updated before the row is deleted, because the number is read from the element
  // that the deletion removes.
  if (LesniCelek)
    if (THospSoubPhsMN* prehled = LesniCelek->GetCiselNerion()->GetHospSoubPhsMN())
      RemoveHsFromOverview(*prehled, hs->CISLO_HS);
  StGrmHSZasahPhs->DeleteCurrentRow();
  // A deleted element can no longer carry a mark of its own, so the window remembers the deletion.
  RadekSmazan = true;
}

void StoreManagementSets(TCiselNerion& container, const std::string& phsFolder, TOvr98* modul) {
  container.SavePhsCaches(phsFolder);
  WriteManagementSetReport(phsFolder, container.GetCisHsMN(), container.GetLesTypPhsMN(),
                           container.GetHospSoubPhsMN(), container.GetDrKtgPhsMN());
  // Without a modul the caches and the report are still written; just the TB_HS table is left out.
  if (modul && container.GetCisHsMN()) RewriteTabHs(*modul, *container.GetCisHsMN(), &modul->TB_HS);
}

void TFSPCisHS::FormCloseQuery() {
  // The grid is stored to the set first, so that the marks tested below include its last edits.
  StGrmHSZasahPhs->StoreToSet();
  bool changed = RadekSmazan;
  if (TLesniMnozina* sets = StGrmHSZasahPhs->ObLesMN())
    for (TElement* e : sets->Prvky())
      if (auto* hs = dynamic_cast<TCisHs*>(e); hs && (hs->GetBylEditovan() || hs->GetBylNoveVytvoren()))
        changed = true;
  if (!changed || !LesniCelek) return;
  const int answer = AskDotazF1("Dotaz na uložení.", "V číselníku hospodářských zásahů byly provedeny změny.",
                                "Mají se změny uložit ?", "", false);
  // Any answer but yes is noted in OdmitnutoUlozeni and leaves the marks standing; the window
  // closes all the same.
  if (answer != rtl::mrYes) {
    OdmitnutoUlozeni = true;
    return;
  }
  StoreManagementSets(*LesniCelek->GetCiselNerion(), LesniCelek->GetPHSNazev(), Modul);
  // Marks are cleared after the storing, so an exception from it leaves the changes marked as
  // unsaved.
  if (TLesniMnozina* sets = StGrmHSZasahPhs->ObLesMN()) sets->ClearEditedDeep();
  RadekSmazan = false;
}

/*
 * Builds two small fixed-size dialogs: one asks a yes/no question together with a region, a
 * species and a phenotype group, the other asks for a number. Each constructor has BuildControls
 * create the controls from a static table and then fetches them by name, so a name changed in the
 * table must change in the lookup too. The buttons of the first dialog leave their answer in
 * Odpoved and ProVsechny before they close it; the second dialog answers through its modal result.
 */
#include "folimark/QuestionDialogs.h"

#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFdotazComb::StaticClass() {
  return rtl::PlainClassInfo<TFdotazComb>("TFdotazComb", TForm::StaticClass(), "QuestionDialogs");
}
const TClassInfo& TFdotazNaCislo::StaticClass() {
  return rtl::PlainClassInfo<TFdotazNaCislo>("TFdotazNaCislo", TForm::StaticClass(), "QuestionDialogs");
}

// The number before the dash is part of the entry. The numbers have gaps, so an entry's place in
// the list is not its number: 32-Plzeňský stands at index 4.
const std::vector<const char*>& FdotazCombRegions() {
  static const std::vector<const char*> regions = {
      "0-Nerozlišovat",  "11-PRAHA hlavní město ČR", "21-Středočeský ",    "31-Jihočeský ", "32-Plzeňský",
      "41-Karlovarský",  "42-Ústecký",               "51-Liberecký",       "52-Královehradecký",
      "53-Pardubický",   "61-Vysočina",              "62-Jihomoravský",    "71-Olomoucký",  "72-Zlínský",
      "81-Moravskoslezský"};
  return regions;
}

// The third field names the parent. The radio buttons name GroupBox1, so their positions count
// from the group box and its row comes before theirs. The two buttons that answer for all start
// hidden.
const std::vector<TControlRow>& FdotazCombControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label1", "", 16, 8, 360, 16, "Label1"},
      {&TLabel::StaticClass, "Label2", "", 16, 26, 360, 16, "Label2"},
      {&TLabel::StaticClass, "Label3", "", 16, 44, 360, 16, "Label3"},
      {&TLabel::StaticClass, "Label4", "", 16, 68, 60, 16, "Kraj :"},
      {&TComboBox::StaticClass, "ComboBox1", "", 16, 86, 220, 24, nullptr},
      {&TLabel::StaticClass, "Label5", "", 252, 68, 80, 16, "Dřevina :"},
      {&TEdit::StaticClass, "EdDrev", "", 252, 86, 80, 24, nullptr, TAlign::alNone,
       {{"Hint", "*=pro všechny dřeviny"}}},
      {&TGroupBox::StaticClass, "GroupBox1", "", 16, 118, 316, 48, "Výpis pro fenotypovou klasifikaci"},
      {&TRadioButton::StaticClass, "RadButAB", "GroupBox1", 16, 20, 80, 17, "A,B"},
      {&TRadioButton::StaticClass, "RadButC", "GroupBox1", 120, 20, 80, 17, "C"},
      {&TButton::StaticClass, "ButAno", "", 16, 178, 75, 25, "Ano"},
      {&TButton::StaticClass, "ButNe", "", 100, 178, 75, 25, "Ne"},
      {&TButton::StaticClass, "ButAnoVsem", "", 184, 178, 75, 25, "Ano všem", TAlign::alNone, {{"Visible", "False"}}},
      {&TButton::StaticClass, "ButNeVsem", "", 268, 178, 75, 25, "Ne všem", TAlign::alNone, {{"Visible", "False"}}},
  };
  return rows;
}

TFdotazComb::TFdotazComb(TComponent* owner) : TForm(owner) {
  SetName("FdotazComb");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(392);
  SetClientHeight(214);
  BuildControls(*this, FdotazCombControls());
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  Label3 = &ControlByName<TLabel>(*this, "Label3");
  ComboBox1 = &ControlByName<TComboBox>(*this, "ComboBox1");
  EdDrev = &ControlByName<TEdit>(*this, "EdDrev");
  GroupBox1 = &ControlByName<TGroupBox>(*this, "GroupBox1");
  RadButAB = &ControlByName<TRadioButton>(*this, "RadButAB");
  RadButC = &ControlByName<TRadioButton>(*this, "RadButC");
  ButAno = &ControlByName<TButton>(*this, "ButAno");
  ButNe = &ControlByName<TButton>(*this, "ButNe");
  ButAnoVsem = &ControlByName<TButton>(*this, "ButAnoVsem");
  ButNeVsem = &ControlByName<TButton>(*this, "ButNeVsem");
  for (const char* region : FdotazCombRegions()) ComboBox1->Items().Add(region);
  // This repeats the first entry of FdotazCombRegions letter for letter; a change to one needs the
  // same change to the other.
  ComboBox1->SetText("0-Nerozlišovat");
  EdDrev->SetText("*");
  RadButAB->SetChecked(true);
  // The answer is reset at each show, so a dialog closed without a button reads as no, for this
  // question only, and a dialog shown again does not keep its last answer.
  OnShow = [this](TObject*) {
    Odpoved = false;
    ProVsechny = false;
  };
  // Each button closes the dialog with its answer.
  const std::pair<TButton*, std::pair<bool, bool>> answers[] = {
      {ButAno, {true, false}}, {ButNe, {false, false}}, {ButAnoVsem, {true, true}}, {ButNeVsem, {false, true}}};
  // Each handler keeps its own copy of the answer pair, because the array is gone once the
  // constructor returns.
  for (const auto& [button, answer] : answers)
    button->OnClick = [this, answer = answer](TObject*) {
      Odpoved = answer.first;
      ProVsechny = answer.second;
      Close();
    };
  // Closing lets the queued messages run.
  OnClose = [](TObject*, TCloseAction&) { Application().ProcessMessages(); };
}

const std::vector<TControlRow>& FdotazNaCisloControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label1", "", 16, 12, 320, 16, "Label1"},
      {&TEdit::StaticClass, "EdCislo", "", 16, 34, 80, 24, nullptr},
      {&TButton::StaticClass, "OKBtn", "", 261, 34, 75, 25, "OK", TAlign::alNone,
       {{"Default", "True"}, {"ModalResult", "1"}}},
  };
  return rows;
}

TFdotazNaCislo::TFdotazNaCislo(TComponent* owner) : TForm(owner) {
  SetName("FdotazNaCislo");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(352);
  SetClientHeight(72);
  BuildControls(*this, FdotazNaCisloControls());
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  EdCislo = &ControlByName<TEdit>(*this, "EdCislo");
  OKBtn = &ControlByName<TButton>(*this, "OKBtn");
  EdCislo->SetText("0");
  // Whoever shows the form modally can tell OK by this result from a form closed in another way.
  OKBtn->OnClick = [this](TObject*) { SetModalResult(rtl::mrOk); };
}

/*
 * Asks what to do with incoming data and leaves the answer as a short code in Vysledek. Three
 * buttons store their code and close the dialog at once, while "D" first opens an entry field and
 * closes on Enter. ShowModal sets the starting answer, so that is what the caller reads if the
 * dialog is closed without a choice.
 */
#include "ordimar/Nahraj.h"

#include "rtl/Dialogs.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFNahraj::StaticClass() {
  return rtl::PlainClassInfo<TFNahraj>("TFNahraj", TForm::StaticClass(), "FNahraj");
}

const std::vector<TControlRow>& FNahrajControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label1", "", 16, 12, 440, 16, ""},
      {&TLabel::StaticClass, "Label2", "", 16, 32, 440, 16, ""},
      {&TLabel::StaticClass, "Label3", "", 16, 52, 440, 16, ""},
      {&TLabel::StaticClass, "LabelOzn", "", 16, 80, 150, 16, "Označení přihrávaného", TAlign::alNone,
       {{"Visible", "False"}}},
      {&TEdit::StaticClass, "EditOzn", "", 172, 76, 60, 22, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TButton::StaticClass, "Button3", "", 16, 110, 210, 25, "Nenahrávat, ponechat starý"},
      {&TButton::StaticClass, "ButPrehrat", "", 240, 110, 210, 25, "Smazat původní a nahrát nový"},
      {&TButton::StaticClass, "Button1", "", 16, 142, 210, 25, "Nahrát nový jako další"},
      {&TButton::StaticClass, "ButtonS", "", 240, 142, 210, 25, "Sehrát oba  dohromady"},
  };
  return rows;
}

TFNahraj::TFNahraj(TComponent* owner) : TForm(owner) {
  SetName("FNahraj");
  SetCaption("Přihrávání dat");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(466);
  SetClientHeight(180);
  BuildControls(*this, FNahrajControls());
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  Label3 = &ControlByName<TLabel>(*this, "Label3");
  LabelOzn = &ControlByName<TLabel>(*this, "LabelOzn");
  EditOzn = &ControlByName<TEdit>(*this, "EditOzn");
  Button3 = &ControlByName<TButton>(*this, "Button3");
  ButPrehrat = &ControlByName<TButton>(*this, "ButPrehrat");
  Button1 = &ControlByName<TButton>(*this, "Button1");
  ButtonS = &ControlByName<TButton>(*this, "ButtonS");
  // An ampersand in these texts is shown as it stands instead of underlining the next letter.
  for (TLabel* l : {Label1, Label2, Label3}) l->ShowAccelChar = false;
  Button3->OnClick = [this](TObject*) { Choose("N"); };
  ButPrehrat->OnClick = [this](TObject*) { Choose("P"); };
  ButtonS->OnClick = [this](TObject*) { Choose("S"); };
  // Does not close the dialog: the label and field, hidden at first, appear so that text can be
  // typed. They are made visible before the focus moves, because a hidden control cannot take it.
  Button1->OnClick = [this](TObject*) {
    Vysledek = "D";
    LabelOzn->SetVisible(true);
    EditOzn->SetVisible(true);
    SetActiveControl(EditOzn);
  };
  EditOzn->OnEnter = [this](TObject*) { Vysledek = "D"; };
  EditOzn->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    Vysledek = "D";
    if (key == 13) Choose("D");
  };
}

// The result is stored even when the form is not modal; only the closing depends on that.
void TFNahraj::Choose(const char* result) {
  Vysledek = result;
  if (Modal()) SetModalResult(rtl::mrOk);
}

int TFNahraj::ShowModal() {
  // The caller may put "ZD" into Vysledek beforehand to make "D" the starting answer; whatever
  // else it holds, including the answer of an earlier showing, becomes "Z".
  Vysledek = Vysledek == "ZD" ? "D" : "Z";
  return TForm::ShowModal();
}

TFNahraj& NahrajDialog() {
  if (!FNahraj) FNahraj = new TFNahraj();  // freed by whoever ends the program
  return *FNahraj;
}

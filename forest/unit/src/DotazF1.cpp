/*
 * Asks a yes/no question of up to three lines, with optional "to all" answers. The form holds
 * texts, visibility, focus and position; ShowModal turns them into a dialog request, hands it to
 * the user-interaction service and translates the answer back into Odpoved, Vsem and the modal
 * result. AskDotazF1 is the short way: it builds a temporary dialog, fills it and returns the
 * result.
 */
#include "unit/DotazF1.h"

#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "ui/StdCtrls.h"

namespace {
// The outer width the window is designed with; a caller may widen it.
constexpr int kDotazF1Width = 505;
}  // namespace

const TClassInfo& TdotazF1::StaticClass() {
  return rtl::PlainClassInfo<TdotazF1>("TdotazF1", TForm::StaticClass(), "dotazF1");
}

const std::vector<TControlRow>& dotazF1Controls() {
  static const std::vector<TControlRow> rows = {
      {&TPanel::StaticClass, "Bevel1", "", 4, 2, 491, 56, ""},
      {&TLabel::StaticClass, "Label1", "Bevel1", 6, 2, 478, 16, ""},
      {&TLabel::StaticClass, "Label2", "Bevel1", 6, 20, 478, 16, ""},
      {&TLabel::StaticClass, "Label3", "Bevel1", 6, 38, 478, 16, "                    "},
      {&TButton::StaticClass, "OKBtn", "", 8, 62, 90, 25, "Ano", TAlign::alNone, {{"ModalResult", "1"}, {"Default", "True"}}},
      {&TButton::StaticClass, "CancelBtn", "", 106, 62, 90, 25, "Ne", TAlign::alNone, {{"ModalResult", "2"}, {"Cancel", "True"}}},
      {&TButton::StaticClass, "ButAnoVsem", "", 204, 62, 90, 25, "Ano všem", TAlign::alNone, {{"Visible", "False"}}},
      {&TButton::StaticClass, "ButNeVsem", "", 302, 62, 90, 25, "Ne všem", TAlign::alNone, {{"Visible", "False"}}},
  };
  return rows;
}

TdotazF1::TdotazF1(TComponent* owner) : TForm(owner) {
  SetName("dotazF1");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  Font().SetStyle(fsBold);
  SetClientWidth(499);
  SetClientHeight(91);
  BuildControls(*this, dotazF1Controls());
  Bevel1 = &ControlByName<TPanel>(*this, "Bevel1");
  Bevel1->SetBevelOuter(TBevelCut::bvLowered);
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  Label3 = &ControlByName<TLabel>(*this, "Label3");
  OKBtn = &ControlByName<TButton>(*this, "OKBtn");
  CancelBtn = &ControlByName<TButton>(*this, "CancelBtn");
  ButAnoVsem = &ControlByName<TButton>(*this, "ButAnoVsem");
  ButNeVsem = &ControlByName<TButton>(*this, "ButNeVsem");
  // An ampersand in a caller's text is then shown as it stands and does not underline the next
  // letter.
  for (TLabel* l : {Label1, Label2, Label3}) l->ShowAccelChar = false;
  // "Ne" is the default answer until the caller moves the focus, as AskDotazF1 does when focusNo
  // is false.
  SetActiveControl(CancelBtn);
}

int TdotazF1::ShowModal() {
  // Both answers are cleared first, so a dialog shown twice does not carry over the earlier
  // choice.
  Odpoved = false;
  Vsem = false;
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::Question3;
  r.Caption = Caption();
  r.Lines[0] = Label1->Caption();
  r.Lines[1] = Label2->Caption();
  r.Lines[2] = Label3->Caption();
  r.Text = r.Lines[0] + "\r\n" + r.Lines[1] + "\r\n" + r.Lines[2];
  r.Icon = rtl::DialogIcon::Question;
  r.HideLine3 = !Label3->Visible();
  struct Offer { TButton* button; int result; };
  const Offer offers[] = {{OKBtn, rtl::mrYes}, {CancelBtn, rtl::mrNo}, {ButAnoVsem, rtl::mrYesToAll},
                          {ButNeVsem, rtl::mrNoToAll}};
  // The default stays "Ne" unless the focused button is also offered below. With the two "to all"
  // buttons hidden, the request holds mrYes and mrNo, and focus on OKBtn makes mrYes the default.
  r.DefaultResult = rtl::mrNo;
  for (const Offer& o : offers) {
    if (!o.button->Visible()) continue;
    r.Buttons.push_back(o.result);
    r.ButtonCaptions.push_back(o.button->Caption());
    if (ActiveControl() == o.button) r.DefaultResult = o.result;
  }
  // Passed on only when the caller widened the window: 600 is sent, the designed 505 is not.
  if (Width() > kDotazF1Width) r.Width = Width();
  if (Position() != TPosition::poScreenCenter) {
    r.Left = Left();
    r.Top = Top();
  }
  int result = rtl::UserInteraction().Ask(r);
  // Odpoved tells yes from no and Vsem tells whether it holds for the rest: mrNoToAll leaves
  // Odpoved false and sets Vsem.
  switch (result) {
    case rtl::mrYes: Odpoved = true; break;
    case rtl::mrYesToAll: Odpoved = Vsem = true; break;
    case rtl::mrNoToAll: Vsem = true; break;
    case rtl::mrNo: break;
    // Closed without a choice: "Ne" unless the caller tells it apart.
    default: result = RozlisitZavreni ? rtl::mrCancel : rtl::mrNo; break;
  }
  SetModalResult(result);
  Application().ProcessMessages();
  return result;
}

int AskDotazF1(const std::string& caption, const std::string& line1, const std::string& line2,
               const std::string& line3, bool focusNo) {
  TdotazF1 dialog;
  dialog.SetCaption(caption);
  dialog.Label1->SetCaption(line1);
  dialog.Label2->SetCaption(line2);
  dialog.Label3->SetCaption(line3);
  dialog.SetActiveControl(focusNo ? dialog.CancelBtn : dialog.OKBtn);
  return dialog.ShowModal();
}

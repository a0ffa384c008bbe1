/*
 * Dialog that copies the current stand, or one stand group of it, to another place in the plan.
 * Fill() must run before the dialog is shown: it writes source and target and picks the mode,
 * which from then on is carried by the visibility of the group field. The change handlers keep the
 * target designations in their allowed form, and the confirming button builds the copies, switches
 * division if needed, finds or creates the levels above and hangs the copy in. The caller learns
 * the outcome from Zkopirovano.
 */
#include "silvarex/DilPorPskForm.h"

#include <memory>

#include "CurrentElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/LesniCelek.h"

namespace {

// Upper-cased, every blank removed: how the source and target are compared.
std::string Compared(const std::string& text) { return rtl::UpperCase(RemoveSpaces(text)); }
// Upper-cased and trimmed: how a designation is matched in its set.
std::string Matched(const std::string& text) { return rtl::UpperCase(rtl::Trim(text)); }

// The copy must not pass for its source: it gives up the source's RId, which children refer to
// through Vazba, and carries the marker of a new element.
void MarkCopied(TObecnyLesniPrvek* e) {
  e->RId = -1;
  e->Puvodni_oznaceni = kNovyPrvekMarker;
}

}  // namespace

const TClassInfo& TFDilPorPsk::StaticClass() {
  return rtl::PlainClassInfo<TFDilPorPsk>("TFDilPorPsk", TForm::StaticClass(), "DilPorPsk");
}

// The constructor looks the controls up by these names, so a name changed here must change there
// too. The target compartment and stand take one character, which is why their change handlers
// test just the first.
const std::vector<TControlRow>& FDilPorPskControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label9", "", 16, 8, 45, 13, "Odkud :"},
      {&TLabel::StaticClass, "Label4", "", 16, 33, 42, 13, "Oddělení"},
      {&TLabel::StaticClass, "Label1", "", 80, 33, 27, 13, "Dílec"},
      {&TLabel::StaticClass, "Label2", "", 144, 33, 34, 13, "Porost"},
      {&TLabel::StaticClass, "Label3", "", 208, 33, 83, 13, "Porostní skupina"},
      {&TEdit::StaticClass, "EdOdd", "", 16, 50, 49, 21},
      {&TEdit::StaticClass, "EdDil", "", 80, 50, 49, 21},
      {&TEdit::StaticClass, "EdPor", "", 144, 50, 49, 21},
      {&TEdit::StaticClass, "EdPSK", "", 208, 50, 153, 21},
      {&TLabel::StaticClass, "Label10", "", 16, 88, 34, 13, "Kam :"},
      {&TLabel::StaticClass, "Label5", "", 16, 108, 42, 13, "Oddělení"},
      {&TLabel::StaticClass, "Label6", "", 80, 108, 27, 13, "Dílec"},
      {&TLabel::StaticClass, "Label7", "", 144, 108, 34, 13, "Porost"},
      {&TLabel::StaticClass, "Label8", "", 208, 108, 83, 13, "Porostní skupina"},
      {&TEdit::StaticClass, "EdOddKam", "", 16, 125, 49, 21},
      {&TEdit::StaticClass, "EdDilKam", "", 80, 125, 49, 21, nullptr, TAlign::alNone, {{"MaxLength", "1"}}},
      {&TEdit::StaticClass, "EdPorKam", "", 144, 125, 49, 21, nullptr, TAlign::alNone, {{"MaxLength", "1"}}},
      {&TEdit::StaticClass, "EdPSKKam", "", 208, 125, 153, 21},
      {&TButton::StaticClass, "ButOK", "", 16, 160, 75, 25, "Zkopírovat"},
      {&TButton::StaticClass, "ButCancel", "", 224, 160, 75, 25, "Zruš akci"},
  };
  return rows;
}

TFDilPorPsk::TFDilPorPsk(TComponent* owner) : TForm(owner) {
  SetName("FDilPorPsk");
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetBounds(101, 140, 383, 227);
  SetCaption("Kopirování porostní skupiny");
  BuildControls(*this, FDilPorPskControls());
  auto label = [this](const char* n) { return &ControlByName<TLabel>(*this, n); };
  auto edit = [this](const char* n) { return &ControlByName<TEdit>(*this, n); };
  Label9 = label("Label9");
  Label4 = label("Label4");
  Label1 = label("Label1");
  Label2 = label("Label2");
  Label3 = label("Label3");
  Label10 = label("Label10");
  Label5 = label("Label5");
  Label6 = label("Label6");
  Label7 = label("Label7");
  Label8 = label("Label8");
  EdOdd = edit("EdOdd");
  EdDil = edit("EdDil");
  EdPor = edit("EdPor");
  EdPSK = edit("EdPSK");
  EdOddKam = edit("EdOddKam");
  EdDilKam = edit("EdDilKam");
  EdPorKam = edit("EdPorKam");
  EdPSKKam = edit("EdPSKKam");
  ButOK = &ControlByName<TButton>(*this, "ButOK");
  ButCancel = &ControlByName<TButton>(*this, "ButCancel");
  for (TLabel* l : {Label9, Label10}) l->Font().SetStyle(fsBold);
  OnShow = [this](TObject* s) { FormShow(s); };
  ButOK->OnClick = [this](TObject* s) { ButOKClick(s); };
  ButCancel->OnClick = [this](TObject* s) { ButCancelClick(s); };
  EdDilKam->OnChange = [this](TObject* s) { EdDilKamChange(s); };
  EdPorKam->OnChange = [this](TObject* s) { EdPorKamChange(s); };
  EdPSKKam->OnChange = [this](TObject* s) { EdPSKKamChange(s); };
  EdDilKam->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { EdDilKamKeyDown(s, k, sh); };
  EdPorKam->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { EdPorKamKeyDown(s, k, sh); };
  EdPSKKam->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { EdPSKKamKeyDown(s, k, sh); };
}

// The first three elements must not be null. A null psk switches the dialog to copying a whole
// stand: the group fields are hidden, and ButOKClick() and the key handlers read the mode from
// that. The target starts equal to the source, so confirming without a change is refused.
void TFDilPorPsk::Fill(TOddeleni* odd, TDilec* dil, TPorost* por, TPorostniSkupina* psk) {
  EdOdd->SetText(std::to_string(odd->ODD));
  EdDil->SetText(dil->DIL);
  EdPor->SetText(por->POR);
  EdPSK->SetText(psk ? psk->PSK : std::string());
  for (TEdit* e : {EdOdd, EdDil, EdPor, EdPSK}) e->SetReadOnly(true);
  EdOddKam->SetText(EdOdd->Text());
  EdDilKam->SetText(EdDil->Text());
  EdPorKam->SetText(EdPor->Text());
  EdPSKKam->SetText(EdPSK->Text());
  if (!psk) {
    SetCaption("Kopírování porostu");
    for (TControl* c : std::initializer_list<TControl*>{EdPSK, EdPSKKam, Label3, Label8}) c->SetVisible(false);
  }
  SetActiveControl(EdDilKam);
}

// Cleared at each showing, so that a dialog shown again does not report the copy of an earlier
// run.
void TFDilPorPsk::FormShow(TObject*) { Zkopirovano = false; }

void TFDilPorPsk::ButCancelClick(TObject*) {
  Zkopirovano = false;
  Close();
}

// A field rewritten by its change handler runs the handler once more; the
// second run leaves it as it is.
void TFDilPorPsk::EdDilKamChange(TObject*) {
  if (changing_) return;
  changing_ = true;
  std::string text = rtl::UpperCase(EdDilKam->Text());
  // Codes 65 to 90, A to Z, pass. A typed "b" has become "B" and stays, while "5" (53) or an
  // accented letter (above 127) empties the field.
  if (!text.empty() && (static_cast<unsigned char>(text[0]) > 90 || static_cast<unsigned char>(text[0]) <= 64))
    text.clear();
  if (text != EdDilKam->Text()) EdDilKam->SetText(text);
  changing_ = false;
}

void TFDilPorPsk::EdPorKamChange(TObject*) {
  if (changing_) return;
  changing_ = true;
  std::string text = rtl::LowerCase(EdPorKam->Text());
  // The stand is a small letter, codes 97 to 122: "C" turns into "c", and "7" empties the field.
  if (!text.empty() && (static_cast<unsigned char>(text[0]) > 122 || static_cast<unsigned char>(text[0]) <= 96))
    text.clear();
  if (text != EdPorKam->Text()) EdPorKam->SetText(text);
  changing_ = false;
}

void TFDilPorPsk::EdPSKKamChange(TObject*) {
  if (changing_) return;
  changing_ = true;
  std::string text = RemoveSpaces(NormalizePsk(EdPSKKam->Text()));
  // The text is written back only when it differs, and the caret then goes to the end so that
  // typing can go on there.
  if (text != EdPSKKam->Text()) {
    EdPSKKam->SetText(text);
    EdPSKKam->SetSelStart(static_cast<int>(text.size()));
  }
  changing_ = false;
}

void TFDilPorPsk::EdDilKamKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) SetActiveControl(EdPorKam);
}

// Return walks through the target fields; in stand mode the group field is hidden and the focus
// goes straight to the button.
void TFDilPorPsk::EdPorKamKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key != VK_RETURN) return;
  if (EdPSKKam->Visible()) SetActiveControl(EdPSKKam);
  else SetActiveControl(ButOK);
}

void TFDilPorPsk::EdPSKKamKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) SetActiveControl(ButOK);
}

// Works in three steps: check the input, make the copies while the source is still current, then
// find the target and add them. A return before Close() leaves the dialog open with Zkopirovano
// unset, so the user can correct the target.
void TFDilPorPsk::ButOKClick(TObject*) {
  const bool group = EdPSKKam->Visible();
  const bool sameStand = Compared(EdOdd->Text()) == Compared(EdOddKam->Text()) &&
                         Compared(EdDil->Text()) == Compared(EdDilKam->Text()) &&
                         Compared(EdPor->Text()) == Compared(EdPorKam->Text());
  // Within the same stand a group may be copied under another designation; only a full match of
  // all four parts is refused.
  if (group && sameStand && Compared(EdPSK->Text()) == Compared(EdPSKKam->Text())) {
    rtl::ShowMessage("Zdrojová porostní skupina(odkud) nesmí být totožná s cílovou(kam) porostní skupinou.");
    return;
  }
  if (!group && sameStand) {
    rtl::ShowMessage("Zdrojový porost(odkud) nesmí být totožný s cílovým(kam) porostem.");
    return;
  }
  if (!LesniCelek) return;
  TLesniMnozina* divisions = LesniCelek->GetLHC()->GetOddeleniMN();
  // The source is the current element of each level, not what the source fields say; a missing
  // level makes the ones below it null too.
  auto* odd = CurrentOf<TOddeleni>(divisions);
  auto* dil = odd ? CurrentOf<TDilec>(odd->GetDilecMN()) : nullptr;
  auto* por = dil ? CurrentOf<TPorost>(dil->GetPorostMN()) : nullptr;
  auto* psk = por ? CurrentOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()) : nullptr;
  if (!por || (group && !psk)) return;
  const std::string dilKam = EdDilKam->Text(), porKam = EdPorKam->Text(), pskKam = EdPSKKam->Text();
  const std::string oddKam = EdOddKam->Text();

  // The copies; whichever is not added to the tree is released here.
  std::unique_ptr<TDilec> dilCopy(dynamic_cast<TDilec*>(dil->CreateCopy()));
  if (!dilCopy) return;
  dilCopy->SetDIL(dilKam);
  MarkCopied(dilCopy.get());
  std::unique_ptr<TPorost> porCopy;
  std::unique_ptr<TPorostniSkupina> pskCopy;
  if (group) {
    // In group mode the stand copy is a reserve, used only if the target stand does not exist; the
    // group copy is what the user asked for.
    porCopy.reset(dynamic_cast<TPorost*>(TLesniPrvek::CopyWithKategorieAndZvlSt(por)));
    pskCopy.reset(TPorostniSkupina::CopyDeep(psk));
    if (!porCopy || !pskCopy) return;
    pskCopy->SetPSK(pskKam);
    // A single storey takes over the new designation of its group; where there are more, they keep
    // their own.
    if (pskCopy->GetEtazMN()->GetPocetPrvku() == 1) pskCopy->GetEtazMN()->At(0)->SetETAZ(pskKam);
    MarkCopied(pskCopy.get());
  } else {
    // In stand mode the stand itself is the goal, so the deep copy is used.
    porCopy.reset(TPorost::CopyDeep(por));
    if (!porCopy) return;
  }
  porCopy->SetPOR(porKam);
  MarkCopied(porCopy.get());

  // Compared as text without blanks: division 12 and an entered " 12 " are the same and need no
  // switch. The copies above had to be made first, because the switch changes the current
  // division.
  if (std::to_string(odd->ODD) != RemoveSpaces(oddKam)) {
    // A division that could not be left, or that is not there, takes no copy.
    if (!SwitchDivision(this, LesniCelek, oddKam, true)) return;
    // The division is read again and its number checked, so that nothing is added to the wrong
    // one.
    odd = CurrentOf<TOddeleni>(divisions);
    if (!odd || std::to_string(odd->ODD) != RemoveSpaces(oddKam)) return;
  }

  TDilecMN* compartments = odd->GetDilecMN();
  TDilec* target = nullptr;
  // The designation decides, without regard to case or outer blanks; if several match, the last
  // one is taken.
  for (TElement* e : compartments->Prvky())
    if (auto* d = dynamic_cast<TDilec*>(e); d && Matched(d->DIL) == Matched(dilKam)) target = d;
  if (!target) {
    rtl::ShowMessage("Dílec " + oddKam + " " + dilKam + " neexistuje, vytvořím nový.");
    // Vazba ties the new compartment to its division by RId. From release() on, the tree holds the
    // copy and this method must not free it.
    dilCopy->Vazba = odd->RId;
    target = dilCopy.release();
    compartments->SetNextElement(target);
    target->SetDIL(dilKam);
  }
  // The target path is made current level by level, so the plan ends up standing on the copy.
  compartments->SetAktualniPrvek(target);
  TPorostMN* stands = target->GetPorostMN();
  TPorost* existing = nullptr;
  for (TElement* e : stands->Prvky())
    if (auto* s = dynamic_cast<TPorost*>(e); s && Matched(s->POR) == Matched(RemoveSpaces(porKam))) existing = s;

  if (!group) {
    // An existing stand is not overwritten or merged.
    if (existing) {
      rtl::ShowMessage("Porost " + oddKam + " " + dilKam + " " + porKam + " již existuje.");
      return;
    }
    porCopy->Vazba = target->RId;
    TPorost* added = porCopy.release();
    stands->SetNextElement(added);
    added->SetPOR(porKam);
    stands->SetAktualniPrvek(added);
    Zkopirovano = true;
    Close();
    return;
  }
  // A group needs a stand to hang in, so a missing one is made from the reserve copy.
  if (!existing) {
    rtl::ShowMessage("Porost " + oddKam + " " + dilKam + " " + porKam + " neexistuje, vytvořím nový.");
    porCopy->Vazba = target->RId;
    existing = porCopy.release();
    stands->SetNextElement(existing);
    existing->SetPOR(porKam);
  }
  stands->SetAktualniPrvek(existing);
  // Normalized like the text in the field, so that both sides of the comparison have the same
  // form.
  const std::string designation = NormalizePsk(pskKam);
  TPorostniSkupinaMN* groups = existing->GetPorostniSkupinaMN();
  for (TElement* e : groups->Prvky())
    if (auto* g = dynamic_cast<TPorostniSkupina*>(e); g && Matched(g->PSK) == Matched(designation)) {
      rtl::ShowMessage("Porostní skupina " + oddKam + " " + dilKam + " " + porKam + " " + pskKam + " již existuje.");
      return;
    }
  pskCopy->Vazba = existing->RId;
  TPorostniSkupina* added = pskCopy.release();
  groups->SetNextElement(added);
  // The name is the set's prefix, a blank and the designation, so it can be built only after
  // SetPSK() has run.
  added->SetName(groups->PredponaName + " " + added->PSK);
  groups->SetAktualniPrvek(added);
  // Set before Close(), so that the caller finds it when the dialog returns.
  Zkopirovano = true;
  Close();
}

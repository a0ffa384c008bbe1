#include "framework/MemoFormDevice.h"

#include "framework/NerionClasses.h"
#include "framework/StdtxtForm.h"
#include "rtl/Application.h"

const TClassInfo& TMemoFormDevice::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TMemoFormDevice>("TMemoFormDevice", &TDevice::StaticClass(), "StdTxt")
                                     .prop("Left", &TMemoFormDevice::GetLeft, &TMemoFormDevice::SetLeft)
                                     .prop("Top", &TMemoFormDevice::GetTop, &TMemoFormDevice::SetTop)
                                     .prop("Width", &TMemoFormDevice::GetWidth, &TMemoFormDevice::SetWidth)
                                     .prop("Height", &TMemoFormDevice::GetHeight, &TMemoFormDevice::SetHeight)
                                     .prop("Caption", &TMemoFormDevice::GetCaption, &TMemoFormDevice::SetCaption);
  return info;
}

TMemoFormDevice::TMemoFormDevice() {
  // Its window stays on top of the program's main window (Forms), captioned
  // "Protokol" unless a script or a stream names it otherwise.
  form_ = new TStdtxtForm(nullptr);
  form_->SetFormStyle(TFormStyle::fsStayOnTop);
  form_->SetDevice(this);
}

TMemoFormDevice::~TMemoFormDevice() {
  if (form_ && !form_->Closing()) form_->SetDevice(nullptr);
  form_ = nullptr;
  PostToOwners(3, nullptr);
  Application().ProcessMessages();
}

int32_t TMemoFormDevice::GetLeft() const { return form_ ? form_->Left() : -1; }
int32_t TMemoFormDevice::GetTop() const { return form_ ? form_->Top() : -1; }
int32_t TMemoFormDevice::GetWidth() const { return form_ ? form_->Width() : -1; }
int32_t TMemoFormDevice::GetHeight() const { return form_ ? form_->Height() : -1; }

// Failures while placing the window are of no consequence to the output.
#define SX_TRY_FORM(call) \
  try {                   \
    if (form_) call;      \
  } catch (...) {         \
  }
void TMemoFormDevice::SetLeft(int32_t v) {
  placeSet_ = true;
  SX_TRY_FORM(form_->SetLeft(v))
}
void TMemoFormDevice::SetTop(int32_t v) {
  placeSet_ = true;
  SX_TRY_FORM(form_->SetTop(v))
}
void TMemoFormDevice::SetWidth(int32_t v) {
  sizeSet_ = true;
  SX_TRY_FORM(form_->SetWidth(v))
}
void TMemoFormDevice::SetHeight(int32_t v) {
  sizeSet_ = true;
  SX_TRY_FORM(form_->SetHeight(v))
}
#undef SX_TRY_FORM

std::string TMemoFormDevice::GetCaption() const { return form_ ? form_->Caption() : std::string(); }

void TMemoFormDevice::SetCaption(const std::string& text) {
  if (form_) form_->SetCaption(text);
}

void TMemoFormDevice::SetVisible(bool visible) {
  if (!form_) return;
  if (!visible) {
    form_->SetVisible(false);
    return;
  }
  // The window opens while the user works: it takes neither the keyboard
  // nor the focus, and covers none of the main window where the screen
  // leaves room (unless a script or a stream placed it).
  if (!shownOnce_ && !placeSet_) form_->PlaceBesideMainWindow(!sizeSet_);
  shownOnce_ = true;
  form_->ShowInactive();
}

TColor TMemoFormDevice::GetTextColor() { return form_ ? form_->TextColor : 0; }

void TMemoFormDevice::SetTextColor(TColor color) {
  if (!form_ || color == form_->TextColor) return;
  form_->TextColor = color;
  TRichEdit& editor = form_->Editor();
  TMemoLines& lines = editor.Lines();
  std::string last;
  bool rewrite = lines.Count() > 0;
  // The last line is taken out and written again in the new colour.
  if (rewrite) {
    last = lines.Strings(lines.Count() - 1);
    lines.Delete(lines.Count() - 1);
  }
  editor.SetSelStart(editor.GetTextLen());
  editor.SetSelColor(color);
  if (rewrite) lines.Add(last);
}

void TMemoFormDevice::Clear() {
  if (!form_) return;
  form_->Editor().Lines().Clear();
  form_->LineBuffer.clear();
}

void TMemoFormDevice::WriteText(const std::string& text) {
  if (!form_) return;
  form_->LineBuffer += text;
  TRichEdit& editor = form_->Editor();
  TMemoLines& lines = editor.Lines();
  editor.SetSelColor(form_->TextColor);
  if (lines.Count() == 0) lines.Add(form_->LineBuffer);
  else lines.SetStrings(lines.Count() - 1, form_->LineBuffer);
  editor.SetModified(true);
}

void TMemoFormDevice::WriteLine(const std::string& text) {
  WriteText(text);
  if (!form_) return;
  TRichEdit& editor = form_->Editor();
  editor.SetSelStart(editor.GetTextLen());
  editor.SetSelColor(form_->TextColor);
  // A new last line of one blank, which the next WriteText replaces.
  editor.Lines().Add(" ");
  form_->LineBuffer.clear();
  editor.SetSelStart(editor.GetTextLen());
  editor.ScrollToCaret();
}

void TMemoFormDevice::Open() {
  if (form_) form_->Busy = true;
  Application().ProcessMessages();
}

void TMemoFormDevice::Close() {
  if (form_) form_->Busy = false;
}

void RegisterFrameworkUiClasses() {
  RegisterFrameworkClasses();
  RegisterElementClass(TMemoFormDevice::StaticClass());
}

/*
 * Builds the protocol window and carries out its commands. The constructor creates the controls
 * from a table and ties buttons, popup menu and dialogs to the command methods, while the text
 * itself comes from the TMemoFormDevice through Editor() and LineBuffer. Window and device point
 * at each other, and whichever goes first clears the other's pointer. Busy, set by the device's
 * Open and cleared by its Close, blocks closing in between. The editor's modified flag decides
 * whether closing or opening a file first asks to save.
 */
#include "framework/StdtxtForm.h"

#include <algorithm>

#include "framework/CodePages.h"
#include "framework/MemoFormDevice.h"
#include "framework/Tools.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "ui/FormTable.h"

namespace {

const char* const kAskSave = "Obsah souboru byl změněn ... uložit?";

// The window made smaller to the room beside the main window stays at
// least this large (then it may cover a part of the main window).
constexpr int kLeastWidth = 240;
constexpr int kLeastHeight = 120;

// The test for an empty rectangle keeps one with two negative sides from yielding a positive area.
int Area(const TRect& r) { return r.IsEmpty() ? 0 : r.Width() * r.Height(); }

// A place on the screen for a window of w x h beside `avoid`: the first of
// the sides right, below, left and above where the whole window fits, next
// to `avoid` and level with its top or left edge as far as the screen
// allows; else the side that holds the largest part of it, the window cut
// to that room.
TRect PlaceBeside(const TRect& avoid, const TRect& screen, int w, int h) {
  // A window larger than the screen is cut to it first; otherwise no side could ever count as a
  // full fit.
  w = std::min(w, screen.Width());
  h = std::min(h, screen.Height());
  // The order right, below, left, above is the order of preference, and the side numbers tested in
  // the loop depend on it. A room may come out with a negative width or height when `avoid`
  // reaches past the screen; the clamp to 0 below deals with that.
  const TRect rooms[] = {
      {std::max(avoid.Right, screen.Left), screen.Top, screen.Right, screen.Bottom},
      {screen.Left, std::max(avoid.Bottom, screen.Top), screen.Right, screen.Bottom},
      {screen.Left, screen.Top, std::min(avoid.Left, screen.Right), screen.Bottom},
      {screen.Left, screen.Top, screen.Right, std::min(avoid.Top, screen.Bottom)},
  };
  TRect best{};
  for (int side = 0; side < 4; ++side) {
    const TRect& room = rooms[side];
    // Example with a 640 x 420 window on a 1920 x 1080 screen: beside a main window from 0,0 to
    // 1200,800 the right room is 720 wide, so the place is 1200,0 to 1840,420. If the main window
    // reaches 1600,900, the right side holds 320 x 420 and the one below 640 x 180; the right one
    // is larger and wins.
    const int rw = std::clamp(room.Width(), 0, w), rh = std::clamp(room.Height(), 0, h);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    int x = std::clamp(avoid.Left, room.Left, std::max(room.Left, room.Right - rw));
    int y = std::clamp(avoid.Top, room.Top, std::max(room.Top, room.Bottom - rh));
    // The side facing `avoid` is fixed here, so the window touches it; the other coordinate keeps
    // the level computed above.
    if (side == 0) x = room.Left;
    if (side == 1) y = room.Top;
    if (side == 2) x = room.Right - rw;
    if (side == 3) y = room.Bottom - rh;
    const TRect place{x, y, x + rw, y + rh};
    if (rw == w && rh == h) return place;
    // On equal areas the earlier side stays. If no side has any room, as beside a maximized
    // window, the result is the empty rectangle.
    if (Area(place) > Area(best)) best = place;
  }
  return best;
}

// The commands of the window, as its popup menu lists them.
struct StdtxtCommand {
  const char* caption;
  const char* hint;
  // Null stands for closing the window, which is no method of TStdtxtForm itself.
  void (TStdtxtForm::*run)();
};
const StdtxtCommand kStdtxtCommands[] = {
    {"Otevřít", "Otevření souboru", &TStdtxtForm::OpenFile},
    {"Uložit", "Uložení do souboru", &TStdtxtForm::SaveFile},
    {"Najít text", "Vyhledání textu", &TStdtxtForm::FindText},
    {"Změna písma", "Nastavení písma", &TStdtxtForm::ChangeFont},
    {"Přerušit", "Přerušení výpisu", &TStdtxtForm::BreakOutput},
    {"Zavřít", "Zavření formuláře", nullptr},
};

}  // namespace

const TClassInfo& TStdtxtForm::StaticClass() {
  return rtl::PlainClassInfo<TStdtxtForm>("TStdtxtForm", TForm::StaticClass(), "StdTxt");
}

TStdtxtForm::TStdtxtForm(TComponent* owner) : TForm(owner) {
  SetCaption("Protokol");
  SetBounds(100, 100, 640, 420);
  // Each row names its parent in the third column, so a panel comes before the controls on it. The
  // handlers below find controls by these names.
  BuildControls(*this, {
      {&TPanel::StaticClass, "pnlNastroje", "", 0, 0, 632, 29, "", TAlign::alTop},
      {&TSpeedButton::StaticClass, "sbOtevrit", "pnlNastroje", 2, 2, 70, 25, "Otevřít", TAlign::alNone, {{"Hint", "Otevření souboru"}}},
      {&TSpeedButton::StaticClass, "sbUlozit", "pnlNastroje", 74, 2, 70, 25, "Uložit", TAlign::alNone, {{"Hint", "Uložení do souboru"}}},
      {&TSpeedButton::StaticClass, "sbNajit", "pnlNastroje", 146, 2, 70, 25, "Najít text", TAlign::alNone, {{"Hint", "Vyhledání textu"}}},
      {&TSpeedButton::StaticClass, "sbPismo", "pnlNastroje", 218, 2, 80, 25, "Změna písma", TAlign::alNone, {{"Hint", "Nastavení písma"}}},
      {&TSpeedButton::StaticClass, "sbPrerusit", "pnlNastroje", 300, 2, 70, 25, "Přerušit", TAlign::alNone, {{"Hint", "Přerušit výpis"}}},
      {&TSpeedButton::StaticClass, "sbZavrit", "pnlNastroje", 372, 2, 70, 25, "Zavřít", TAlign::alNone, {{"Hint", "Zavření formuláře"}}},
      {&TSpeedButton::StaticClass, "sbKodovani", "pnlNastroje", 444, 2, 25, 25, "..."},
      {&TCheckBox::StaticClass, "cbZalamovat", "pnlNastroje", 476, 6, 130, 17, "Zalamovat řádky"},
      {&TPanel::StaticClass, "pnlKodovani", "", 0, 29, 632, 29, "", TAlign::alTop, {{"Visible", "False"}}},
      {&TEdit::StaticClass, "edKodovani", "pnlKodovani", 2, 4, 121, 21},
      {&TButton::StaticClass, "btnCP", "pnlKodovani", 126, 3, 40, 23, "CP"},
      {&TCheckBox::StaticClass, "cbVyber", "pnlKodovani", 170, 6, 60, 17, "výběr"},
      {&TButton::StaticClass, "btnCesky", "pnlKodovani", 234, 3, 60, 23, "česky"},
      {&TStatusBar::StaticClass, "sbStav", "", 0, 370, 632, 19, "", TAlign::alBottom},
      {&TRichEdit::StaticClass, "reText", "", 0, 58, 632, 312, "", TAlign::alClient},
  });
  editor_ = &ControlByName<TRichEdit>(*this, "reText");
  status_ = &ControlByName<TStatusBar>(*this, "sbStav");
  editor_->SetWordWrap(false);
  editor_->SetScrollBars(TScrollStyle::ssBoth);

  commands_ = new TPopupMenu(this);
  for (const StdtxtCommand& c : kStdtxtCommands) {
    auto* item = new TMenuItem(commands_);
    item->SetCaption(c.caption);
    item->Hint = c.hint;
    auto run = c.run;
    item->OnClick = [this, run](TObject*) {
      if (run) (this->*run)();
      else TForm::Close();
    };
    commands_->Items().Add(item);
  }
  editor_->SetPopupMenu(commands_);

  ControlByName<TSpeedButton>(*this, "sbOtevrit").OnClick = [this](TObject*) { OpenFile(); };
  ControlByName<TSpeedButton>(*this, "sbUlozit").OnClick = [this](TObject*) { SaveFile(); };
  ControlByName<TSpeedButton>(*this, "sbNajit").OnClick = [this](TObject*) { FindText(); };
  ControlByName<TSpeedButton>(*this, "sbPismo").OnClick = [this](TObject*) { ChangeFont(); };
  ControlByName<TSpeedButton>(*this, "sbPrerusit").OnClick = [this](TObject*) { BreakOutput(); };
  ControlByName<TSpeedButton>(*this, "sbZavrit").OnClick = [this](TObject*) { TForm::Close(); };
  // Shows or hides the code page panel, which starts hidden.
  ControlByName<TSpeedButton>(*this, "sbKodovani").OnClick = [this](TObject*) {
    TPanel& tools = ControlByName<TPanel>(*this, "pnlKodovani");
    tools.SetVisible(!tools.Visible());
  };
  ControlByName<TCheckBox>(*this, "cbZalamovat").OnClick = [this](TObject*) {
    editor_->SetWordWrap(ControlByName<TCheckBox>(*this, "cbZalamovat").Checked());
  };
  ControlByName<TButton>(*this, "btnCP").OnClick = [this](TObject*) { DetectCodePageCommand(); };
  ControlByName<TButton>(*this, "btnCesky").OnClick = [this](TObject*) { ConvertSelectionCommand(); };
  // Three events are needed: a click or an arrow key moves the caret without changing the text.
  editor_->OnChange = [this](TObject*) { UpdateStatus(); };
  editor_->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateStatus(); };
  editor_->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateStatus(); };

  open_.Filter = "Text, RTF|*.txt;*.rtf";
  save_.Title = "Uložení protokolu do souboru";
  save_.Filter = "textový soubor (*.TXT)|*.txt|RTF soubor (RTF)|*.rtf";
  save_.DefaultExt = "TXT";
  save_.Options |= ofOverwritePrompt;
  // The filter index counts from 1, so 2 is the RTF entry. The default extension has to follow it,
  // because SaveFile picks the format by the extension of the file name.
  save_.OnTypeChange = [this](TObject*) { save_.DefaultExt = save_.FilterIndex == 2 ? "RTF" : "TXT"; };
  find_.OnFind = [this](TObject* sender) { Find(sender); };

  // The window stops staying on top before the question appears. Busy is read after the pending
  // messages have run, so output that ends among them no longer blocks the close.
  OnCloseQuery = [this](TObject*, bool& canClose) {
    SetFormStyle(TFormStyle::fsNormal);
    Application().ProcessMessages();
    if (Busy) {
      canClose = false;
      return;
    }
    if (editor_->Modified() && rtl::AskYesNo(kAskSave)) SaveFile();
  };
  OnClose = [this](TObject*, TCloseAction& action) {
    // Runs once the close is allowed. device_ is cleared before the delete so that the destructor
    // does not reach for a freed device, and FormGone makes the device forget the window, so its
    // own destructor leaves the window alone. An exception from the device must not stop the
    // window from closing.
    closing_ = true;
    action = TCloseAction::caFree;
    TMemoFormDevice* device = device_;
    device_ = nullptr;
    if (device) {
      device->FormGone();
      try {
        delete device;
      } catch (...) {
      }
    }
  };
}

// Matters when the window is deleted without going through OnClose: the device lives on, and its
// methods do nothing to a window once form_ is null.
TStdtxtForm::~TStdtxtForm() {
  if (device_) device_->FormGone();
}

// The device calls this before the first showing, unless Left or Top was set, and forbids
// shrinking if a size was set. Without a visible program window the bounds stay as they are.
void TStdtxtForm::PlaceBesideMainWindow(bool mayShrink) {
  TForm* main = ui::ProgramWindow();
  if (!main || main == this || !main->Visible()) return;
  const TRect screen{0, 0, ui::ScreenWidth(), ui::ScreenHeight()};
  TRect place = PlaceBeside(main->ScreenBounds(), screen, Width(), Height());
  if (place.Width() < Width() || place.Height() < Height()) {
    // No whole room beside the main window: the field being typed in stays
    // uncovered at least.
    if (TWinControl* field = main->ActiveControl(); field && field->Showing()) {
      const TPoint at = field->ClientToScreen({0, 0});
      const TRect beside =
          PlaceBeside({at.X, at.Y, at.X + field->Width(), at.Y + field->Height()}, screen, Width(), Height());
      // The place beside the field is taken only if it holds more of the window than the one
      // beside the main window, so it may cover other parts of the main window.
      if (Area(beside) > Area(place)) place = beside;
    }
  }
  // The least size never enlarges a window that was already smaller: one 200 wide stays at most
  // 200. Without shrinking the full size is kept and may cover part of the main window.
  int w = mayShrink ? std::max(place.Width(), std::min(kLeastWidth, Width())) : Width();
  int h = mayShrink ? std::max(place.Height(), std::min(kLeastHeight, Height())) : Height();
  // A window wider than its room is pushed back onto the screen: with 120 free at 1800 on a screen
  // 1920 wide, it becomes 240 wide and moves to 1680.
  const int x = std::clamp(place.Left, screen.Left, std::max(screen.Left, screen.Right - w));
  const int y = std::clamp(place.Top, screen.Top, std::max(screen.Top, screen.Bottom - h));
  SetBounds(x, y, w, h);
}

void TStdtxtForm::OpenFile() {
  if (editor_->Modified() && rtl::AskYesNo(kAskSave)) SaveFile();
  if (!open_.Execute()) return;
  editor_->LoadFromFile(open_.FileName);
  // Both dialogs pass on their folder, so the next save starts where the last file was opened, and
  // the other way round.
  save_.InitialDir = open_.InitialDir;
  // Comes after loading, so that a freshly opened file does not raise the save question.
  editor_->SetModified(false);
}

void TStdtxtForm::SaveFile() {
  if (!save_.Execute()) return;
  const std::string& name = save_.FileName;
  // Only the extension .txt, in upper or lower case, gives plain text; any other name is written
  // as rich text with its colours.
  editor_->PlainText = rtl::UpperCase(rtl::ExtractFileExt(name)) == ".TXT";
  editor_->SaveToFile(name);
  editor_->PlainText = false;
  open_.InitialDir = save_.InitialDir;
  editor_->SetModified(false);
}

void TStdtxtForm::FindText() { find_.Execute(); }

void TStdtxtForm::Find(TObject*) {
  // Starts one past the selection, so that repeating the search moves on: a hit at 10 leaves the
  // selection start at 10, and the next search begins at 11.
  int from = editor_->SelStart() + 1;
  int at = editor_->FindText(find_.FindText, from, -1, (find_.Options & frMatchCase) != 0);
  if (at < 0) {
    rtl::ShowMessage("Text " + find_.FindText + " Nenalezen !");
    return;
  }
  editor_->SetSelStart(at);
  editor_->SetSelLength(static_cast<int>(find_.FindText.size()));
  editor_->ScrollToCaret();
  if (editor_->CanFocus()) editor_->SetFocus();
}

void TStdtxtForm::ChangeFont() {
  font_.Font().Assign(editor_->Font());
  if (font_.Execute()) editor_->Font().Assign(font_.Font());
}

// Asks the tools that own the device to stop; it stops nothing itself. Busy stays set until the
// device's Close, so the window cannot be closed right after a break. The notice goes through
// WriteLine and so lands behind whatever the unfinished line already holds.
void TStdtxtForm::BreakOutput() {
  if (!device_) return;
  try {
    for (int i = 0; i < device_->GetOwnersCount(); ++i)
      if (auto* tool = dynamic_cast<TTool*>(device_->GetOwner(i))) tool->SetBreakWork(true);
    device_->WriteLine("***** Přerušeno uživatelem !!!!!! *****");
    device_->WriteLine("  ");
  } catch (...) {
  }
}

void TStdtxtForm::DetectCodePageCommand() {
  bool selection = ControlByName<TCheckBox>(*this, "cbVyber").Checked();
  int cp = DetectCodePage(selection ? editor_->SelText() : editor_->Text());
  const char* name = "unknown";
  // 852 and 1250 are code page numbers; 1 to 3 are the detector's own results, 3 meaning that
  // several pages fit.
  switch (cp) {
    case 1: name = "Kameníci"; break;
    case 2: name = "IBM"; break;
    case 3: name = "několik"; break;
    case 852: name = "Latin 2"; break;
    case 1250: name = "Windows"; break;
    default: break;
  }
  ControlByName<TEdit>(*this, "edKodovani").SetText(name);
}

void TStdtxtForm::ConvertSelectionCommand() {
  std::string text = editor_->SelText();
  int cp = DetectCodePage(text);
  // An ambiguous result, 3, is converted only if the text also passes as code page 852; otherwise
  // the selection stays as it is. The check box for the selection plays no part here, as this
  // command works on the selection alone.
  if (cp == 852 || (cp == 3 && IsCp852Text(text))) editor_->SetSelText(StdTxtCp852ToWin1250(text));
}

void TStdtxtForm::UpdateStatus() {
  TPoint caret = editor_->CaretPos();
  status_->SetSimpleText(std::to_string(caret.Y) + "/" + std::to_string(caret.X) + " - " +
                         std::to_string(editor_->SelStart()) + "/" + std::to_string(editor_->GetTextLen()));
}

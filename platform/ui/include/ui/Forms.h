#pragma once
// Forms (windows) and the program's start: the Qt application behind the
// core application object, the screen and the clipboard.
#include <string>
#include <vector>

#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "ui/Controls.h"

class TButton;
class TMainMenu;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = uint8_t;
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poScreenCenter, poMainFormCenter };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TCanResizeEvent = std::function<void(TObject* sender, int& newWidth, int& newHeight, bool& resize)>;

// The least and the largest outer size of a window (0: no limit).
struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
};

// A window. Width and Height are the outer size, as the system sets them: the
// client area is smaller by the frame, the caption and the main menu.
class TForm : public TWinControl {
  SX_CLASS(TForm)
 public:
  explicit TForm(TComponent* owner = nullptr);
  ~TForm() override;

  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int v) override;
  void SetClientHeight(int v) override;
  void SetBounds(int left, int top, int width, int height) override;
  // Scales every control of the window and the window's font by m/d; the
  // window keeps its own size.
  void ScaleBy(int m, int d) override;
  // Lays every control of the window and the window's font out at m/d of
  // their design layout (TControl::ScaleFromDesign); the window keeps its
  // own size.
  void ScaleFromDesign(int m, int d) override;

  // The window's size stays within them, however it is sized: by the
  // program, or by the user, whose window system is told them.
  const TSizeConstraints& Constraints() const { return constraints_; }
  void SetConstraints(const TSizeConstraints& constraints);

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);
  // Forms are designed at 96 pixels per inch; scaling by the screen stays off.
  bool Scaled = false;
  bool KeyPreview = false;
  // Tab goes through the controls in reading order, as they lie at the time
  // (GetReadingOrderList), instead of their Tab order.
  bool TabInReadingOrder = false;

  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

  // The control that has (or gets, when the window is shown) the focus.
  TWinControl* ActiveControl() const { return active_; }
  void SetActiveControl(TWinControl* control);
  // The default button (Enter) and the cancel button (Escape).
  TButton* DefaultButton() const;
  TButton* CancelButton() const;

  void SetVisible(bool visible) override;
  void Show();
  // Shows the window without taking the keyboard: the active window and the
  // widget that has the focus stay those before (a window that opens while
  // the user types takes none of the keys). A window that stays on top
  // never stands above a modal window while one is shown.
  void ShowInactive();
  // A modal window was shown or hidden: windows that stay on top give way
  // to a modal one while it is shown.
  static void ModalWindowsChanged();
  // Shows the window modally and returns its ModalResult when it closes.
  int ShowModal();
  bool Modal() const { return modalLoop_ != nullptr; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  // Asks the close handlers, then hides (or frees) the window; a modal
  // window ends with mrCancel. Closing the main form ends the program.
  void Close();
  // Hides the window without asking the close handlers.
  void CloseWithoutHandlers();
  bool CloseQuery();
  // Frees the window once the events of the moment are handled.
  void Release();

  void BringToFront();
  bool Active() const;

  // The owned component or the control on the form of that name, without regard to case.
  TComponent* FindControl(std::string_view name) const;

  // Moves the focus to the next (or previous) control in the Tab order (or
  // reading order) that is a Tab stop and can take the focus; the control is
  // entered as by Tab (an edit line selects its whole text).
  void SelectNext(TWinControl* current, bool forward);
  // Records a focus move inside the window, firing OnExit and OnEnter.
  void FocusMoved(TWinControl* control);
  // Set while the window is being freed: focus moves are no longer reported.
  bool Destroying() const { return destroying_; }

  TNotifyEvent OnCreate;  // run by CreateForm after the constructor
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TCanResizeEvent OnCanResize;
  TNotifyEvent OnPaint;

  // Files dropped on the window from the shell reach OnDropFiles, in the
  // order they were dropped, while the window accepts files.
  bool AcceptFiles() const { return acceptFiles_; }
  void SetAcceptFiles(bool v);
  std::function<void(TObject* sender, const std::vector<std::string>& paths)> OnDropFiles;

  // Where the window lies on the screen with its frame, as the window system
  // shows it now (the user may have moved it).
  TRect ScreenBounds() const;

  // The outer frame that Width and Height include: left + right, top + bottom.
  int FrameWidth() const;
  int FrameHeight() const;

 protected:
  std::string GetText() const override;
  void ApplyText(const std::string& text) override;
  QWidget* ChildHost() const override { return client_; }
  void ApplyBounds() override;
  void ApplyColor() override;
  void Notification(TComponent* component) override;
  bool WidgetEvent(QEvent* event) override;

 private:
  friend struct FormAccess;
  void ApplyWindowFlags();
  void ApplyOnTopParent();
  void PlaceClient();
  // Takes the place the window has on the screen and the outer size given,
  // as the window system set them: nothing goes back to the window.
  void TakeWindowGeometry(int width, int height);
  // `activate`: the window takes the activation (Show), or not (ShowInactive).
  void DoShow(bool activate = true);
  void DoHide();
  int MenuHeight() const;
  // SetActiveControl; `byTab`: the control is entered as by Tab.
  void ActivateControl(TWinControl* control, bool byTab);

  QWidget* client_ = nullptr;
  TMainMenu* menu_ = nullptr;
  TWinControl* active_ = nullptr;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  TPosition position_ = TPosition::poDesigned;
  TSizeConstraints constraints_;
  class QEventLoop* modalLoop_ = nullptr;
  int modalResult_ = 0;
  bool shownOnce_ = false;
  bool releasing_ = false;
  bool destroying_ = false;
  bool acceptFiles_ = false;
  // The window was made transient for another as one that stays on top.
  bool onTopParentSet_ = false;
  // OnCanResize is running.
  bool inCanResize_ = false;
  // The size of the window system's last resize whose answer from
  // OnCanResize differed (-1 when none is pending).
  int refusedWidth_ = -1, refusedHeight_ = -1;
  // TakeWindowGeometry is running.
  bool takingWindowGeometry_ = false;
};

namespace ui {

// Creates the Qt application behind Application(): the plain style, the
// fonts at 96 pixels per inch, and the pump that runs the framework queue from
// Qt's loop in posting order. Safe to call more than once.
void InitApplication(int& argc, char** argv);
// Installs the real dialogs as the user-interaction service, and has a
// print job to a PDF file that no print dialog named ask for the file
// through it (TPrinter::AskForFileNames).
void UseQtDialogs();
// The real dialogs, for tests that drive them with simulated input.
rtl::TUserInteraction& QtDialogs();
// The width a window needs for the window system to show its title whole:
// the title in the application's font, bold as title bars write it, and the
// room of the bar's icon and buttons. The dialogs of the user-interaction
// service are at least this wide; the caption test measures every window.
int TitleBarWidth(const std::string& caption);
// What the application does whenever it is idle: the update handlers of the
// actions of shown forms, then Application().OnIdle.
void Idle();
// Runs the callback once, inside the modal loop of the next form shown
// modally (test drivers fill nested dialogs this way).
void RunWhenModal(std::function<void(TForm*)> callback);
// Frees the forms created by CreateForm and the Qt application.
void DoneApplication();
bool ApplicationReady();

// Creates a form owned by the application (freed by DoneApplication) and runs
// its OnCreate; the first form created becomes the main form.
template <class T>
T* CreateForm() {
  T* form = new T(nullptr);
  void RegisterApplicationForm(TForm*);
  RegisterApplicationForm(form);
  if (form->OnCreate) form->OnCreate(form);
  return form;
}
void RegisterApplicationForm(TForm* form);
TForm* MainForm();
// The window of the program that windows staying on top keep above, and
// beside which they open: the main form, or without one the window the user
// last worked in (neither modal nor on top); nullptr when there is none.
TForm* ProgramWindow();

// Every living form, in order of creation.
const std::vector<TForm*>& Forms();

// The screen.
int ScreenWidth();
int ScreenHeight();
TWinControl* ScreenActiveControl();
TForm* ScreenActiveForm();

// Reads a cursor file (.cur and .ico with their hot spot, any other picture
// with the hot spot at its centre) and installs it as screen cursor `number`,
// which Application().SetCursor(number) then shows. False when the file
// cannot be read.
bool LoadCursorFromFile(int number, const std::string& path);
// The number of the screen cursor the application shows (for tests).
bool HasScreenCursor(int number);

// The clipboard: text goes in and out as Unicode, converted from and to code page 1250.
std::string ClipboardText();
void SetClipboardText(const std::string& text);
bool ClipboardHasText();

// Runs a handler of the system: an error it throws goes to the application's
// exception handler (the window stays usable) instead of through Qt.
template <class F>
void Guarded(TObject* sender, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Application().HandleException(sender, e);
  }
}

}  // namespace ui

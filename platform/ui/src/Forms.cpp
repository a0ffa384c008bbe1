#include "ui/Forms.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <limits>

#include "QtBridge.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "ui/ActnList.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

using namespace ui::detail;

namespace {

std::vector<TForm*> g_forms;     // every living form
std::vector<TForm*> g_appForms;  // forms owned by the application
QApplication* g_app = nullptr;
QObject* g_pump = nullptr;
int g_pumpEventType = 0;
// While ProcessMessages runs Qt's events, pump events for messages posted
// after its start wait for the next turn.
uint64_t g_pumpLimit = std::numeric_limits<uint64_t>::max();

constexpr int kMenuBarHeight = 20;

class PumpEvent : public QEvent {
 public:
  explicit PumpEvent(uint64_t serial) : QEvent(static_cast<QEvent::Type>(g_pumpEventType)), serial(serial) {}
  uint64_t serial;
};

// Runs the framework messages from Qt's loop: one pump event per posted
// message, so that ours and Qt's events run in the order they were posted.
class Pump : public QObject {
 protected:
  bool event(QEvent* e) override {
    if (e->type() != g_pumpEventType) return QObject::event(e);
    uint64_t serial = static_cast<PumpEvent*>(e)->serial;
    if (serial > g_pumpLimit)
      QCoreApplication::postEvent(this, new PumpEvent(serial));
    else
      Application().DispatchThrough(serial);
    return true;
  }
};

template <class T, class P>
T* FindInTree(const TWinControl* root, P pred) {
  for (int i = 0; i < root->ControlCount(); ++i) {
    TControl* c = root->Controls(i);
    if (auto* t = dynamic_cast<T*>(c); t && pred(t)) return t;
    if (auto* wc = dynamic_cast<TWinControl*>(c))
      if (T* found = FindInTree<T>(wc, pred)) return found;
  }
  return nullptr;
}

// Is a modal window shown?
bool ModalWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowModality() != Qt::NonModal) return true;
  return false;
}

// Set while a modal window is shown: windows that stay on top give way to it.
bool g_underModal = false;
// How many times a modal window was shown.
uint64_t g_modalShows = 0;
// The widget a mouse press gave the focus to through a modal window, until
// the press reaches it.
QPointer<QWidget> g_pressThroughModal;
// The last window the user worked in that is neither modal nor on top (the
// one a closed question hands the keyboard back to).
QPointer<QWidget> g_workWindow;

// Runs the window system's events of the moment (an activation among them),
// leaving the keys and clicks the user made for later, and the framework
// messages posted meanwhile for their turn.
void SettleWindowEvents() {
  uint64_t old = g_pumpLimit;
  g_pumpLimit = Application().PostedCount();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  g_pumpLimit = old;
}

// Gives the activation and the focus back to the window and the widget that
// had them before the window `shown` was shown without asking for them
// (some platforms activate every window they show). While a modal window is
// shown, they belong to it (its own activation may still be on its way).
// The shown window keeps them when it had them before and `mayKeep`;
// otherwise, without another window active before, the keyboard goes back
// to the last window worked in.
void HandBackKeyboard(const QWidget* shown, QPointer<QWidget> active, QPointer<QWidget> focused, bool mayKeep) {
  SettleWindowEvents();
  if (active == shown && !mayKeep) active = focused = nullptr;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && active != modal) {
    active = modal;
    if (!focused || focused->window() != modal) focused = modal->focusWidget();
  } else if (!active && g_workWindow && g_workWindow->isVisible()) {
    active = g_workWindow.data();
    focused = g_workWindow->focusWidget();
  }
  if (active && active->isVisible() && QApplication::activeWindow() != active) {
    active->activateWindow();
    SettleWindowEvents();
  }
  if (focused && focused->isVisible() && focused->isEnabled() && QApplication::focusWidget() != focused)
    focused->setFocus(Qt::ActiveWindowFocusReason);
}

// Whether the window system decides the window's size: a maximized or
// full-screen window, or one whose frame spans the free area of its screen
// in width or height (maximized in one direction, or maximized before the
// window system tells the state, which may come after the size).
bool SizedByWindowSystem(const QWidget* w) {
  if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return true;
  const QScreen* screen = w->screen();
  if (!screen) return false;
  const QSize frame = w->frameGeometry().size(), free = screen->availableGeometry().size();
  return frame.width() == free.width() || frame.height() == free.height();
}

}  // namespace

struct FormAccess {
  static void Forget(TForm* form, TControl* control) {
    if (form->active_ == control) form->active_ = nullptr;
  }
};

namespace ui::detail {
void FormForget(TForm* form, TControl* control) { FormAccess::Forget(form, control); }

bool PressWentThroughModalWindow(const QWidget* widget) {
  if (!g_pressThroughModal || g_pressThroughModal != widget) return false;
  g_pressThroughModal = nullptr;
  return true;
}
}  // namespace ui::detail

// ---------------------------------------------------------------------------
// TForm

const TClassInfo& TForm::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TForm>("TForm", &TWinControl::StaticClass(), "Forms")
                                     .prop("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
                                     .prop("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
                                     .field("KeyPreview", &TForm::KeyPreview);
  return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  TControl::SetVisible(false);
  auto* w = new Host<QWidget>(this, nullptr, Qt::Window);
  client_ = new QWidget(w);
  AttachWidget(w);
  SetTabStop(false);
  ApplyWindowFlags();
  g_forms.push_back(this);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  destroying_ = true;
  if (auto* h = dynamic_cast<HostBase*>(Widget())) h->control_ = nullptr;
  if (OnDestroy) ui::Guarded(this, [&] { OnDestroy(this); });
  if (modalLoop_) modalLoop_->exit();
  if (menu_ && menu_->Bar()) menu_->Bar()->setParent(nullptr);
  DestroyComponents();
  g_forms.erase(std::remove(g_forms.begin(), g_forms.end(), this), g_forms.end());
  g_appForms.erase(std::remove(g_appForms.begin(), g_appForms.end(), this), g_appForms.end());
  if (Application().MainForm == this) Application().MainForm = nullptr;
}

int TForm::FrameWidth() const {
  switch (borderStyle_) {
    case TFormBorderStyle::bsNone: return 0;
    case TFormBorderStyle::bsSizeable:
    case TFormBorderStyle::bsSizeToolWin: return 8;
    default: return 6;
  }
}

int TForm::FrameHeight() const {
  switch (borderStyle_) {
    case TFormBorderStyle::bsNone: return 0;
    case TFormBorderStyle::bsSizeable: return 27;
    case TFormBorderStyle::bsSizeToolWin: return 23;
    case TFormBorderStyle::bsToolWindow: return 21;
    default: return 25;
  }
}

TRect TForm::ScreenBounds() const {
  const QWidget* w = Widget();
  if (!w || !w->isVisible()) return BoundsRect();
  const QRect frame = w->frameGeometry();
  return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

int TForm::MenuHeight() const { return menu_ ? kMenuBarHeight * menu_->Lines() : 0; }

int TForm::ClientWidth() const { return std::max(0, Width() - FrameWidth()); }
int TForm::ClientHeight() const { return std::max(0, Height() - FrameHeight() - MenuHeight()); }
void TForm::SetClientWidth(int v) { SetWidth(v + FrameWidth()); }
void TForm::SetClientHeight(int v) { SetHeight(v + FrameHeight() + MenuHeight()); }

void TForm::SetBounds(int left, int top, int width, int height) {
  int w = width, h = height;
  // A size set from inside the handler is taken as it is.
  if (OnCanResize && !inCanResize_ && (width != Width() || height != Height())) {
    bool resize = true;
    inCanResize_ = true;
    ui::Guarded(this, [&] { OnCanResize(this, w, h, resize); });
    inCanResize_ = false;
    if (!resize) w = Width(), h = Height();
  }
  const TSizeConstraints& c = constraints_;
  if (c.MaxWidth > 0) w = std::min(w, c.MaxWidth);
  if (c.MaxHeight > 0) h = std::min(h, c.MaxHeight);
  w = std::max(w, c.MinWidth);
  h = std::max(h, c.MinHeight);
  TWinControl::SetBounds(left, top, w, h);
}

void TForm::TakeWindowGeometry(int width, int height) {
  const QWidget* w = Widget();
  if (w->x() == Left() && w->y() == Top() && width == Width() && height == Height()) return;
  takingWindowGeometry_ = true;
  TWinControl::SetBounds(w->x(), w->y(), width, height);
  takingWindowGeometry_ = false;
}

void TForm::SetConstraints(const TSizeConstraints& constraints) {
  constraints_ = constraints;
  SetBounds(Left(), Top(), Width(), Height());
  ApplyBounds();
}

void TForm::ApplyBounds() {
  QWidget* w = Widget();
  if (!w) return;
  if (takingWindowGeometry_) {
    PlaceClient();
    return;
  }
  w->move(Left(), Top());
  int cw = std::max(1, Width() - FrameWidth()), ch = std::max(1, Height() - FrameHeight());
  // The fixed border styles keep their size; the others may be resized by the user.
  bool fixed = borderStyle_ != TFormBorderStyle::bsSizeable && borderStyle_ != TFormBorderStyle::bsSizeToolWin;
  if (fixed) w->setFixedSize(cw, ch);
  else {
    // The window system keeps the user's resizing within the constraints.
    const TSizeConstraints& c = constraints_;
    auto inner = [](int outer, int frame, int none) { return outer > 0 ? std::max(1, outer - frame) : none; };
    w->setMinimumSize(inner(c.MinWidth, FrameWidth(), 0), inner(c.MinHeight, FrameHeight(), 0));
    w->setMaximumSize(inner(c.MaxWidth, FrameWidth(), QWIDGETSIZE_MAX), inner(c.MaxHeight, FrameHeight(), QWIDGETSIZE_MAX));
    w->resize(cw, ch);
  }
  PlaceClient();
}

void TForm::PlaceClient() {
  QWidget* w = Widget();
  int mh = MenuHeight();
  if (menu_ && menu_->Bar()) menu_->Bar()->setGeometry(0, 0, w->width(), mh);
  client_->setGeometry(0, mh, w->width(), std::max(0, w->height() - mh));
}

bool TForm::WidgetEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::Close: {
      if (releasing_ || !Visible()) return false;
      e->ignore();
      Close();
      return true;
    }
    case QEvent::Resize: {
      QWidget* w = Widget();
      const QSize size = static_cast<QResizeEvent*>(e)->size();
      const int nw = size.width() + FrameWidth(), nh = size.height() + FrameHeight();
      PlaceClient();
      if (nw == Width() && nh == Height()) return false;  // the size the program set
      if (!OnCanResize || inCanResize_) {
        TakeWindowGeometry(nw, nh);
        return false;
      }
      // A maximized or full-screen window has the size the window system
      // gives it. The handler lays the window out for the size it answers
      // (within that one), but the answer does not go back to the window:
      // it would take the window out of its state, and the window would
      // keep the place it had when the resize came, which the window system
      // may not have told yet. Restored, the window gets its size and place
      // before back from the window system.
      if (SizedByWindowSystem(w)) {
        refusedWidth_ = refusedHeight_ = -1;
        int aw = nw, ah = nh;
        bool resize = true;
        inCanResize_ = true;
        ui::Guarded(this, [&] { OnCanResize(this, aw, ah, resize); });
        inCanResize_ = false;
        TakeWindowGeometry(nw, nh);
        return false;
      }
      // The user (or the window system) resized the window: the size goes
      // through OnCanResize as one the program sets, and the window takes
      // the size the handler answers, at the place the window system has
      // it. When the window system gives again the very size the handler
      // was asked about, it does not allow the answer (a tiled window):
      // that size is kept as it is.
      if (!(nw == refusedWidth_ && nh == refusedHeight_)) {
        refusedWidth_ = nw, refusedHeight_ = nh;
        SetBounds(w->x(), w->y(), nw, nh);
        if (Width() == nw && Height() == nh) refusedWidth_ = refusedHeight_ = -1;
      } else {
        refusedWidth_ = refusedHeight_ = -1;
        TakeWindowGeometry(nw, nh);
      }
      return false;
    }
    case QEvent::WindowActivate:
      if (active_ && active_->CanFocus() && active_->Widget() && !active_->Widget()->hasFocus())
        active_->Widget()->setFocus(Qt::ActiveWindowFocusReason);
      if (OnActivate) ui::Guarded(this, [&] { OnActivate(this); });
      return false;
    case QEvent::WindowDeactivate:
      if (OnDeactivate) ui::Guarded(this, [&] { OnDeactivate(this); });
      return false;
    case QEvent::Paint:
      if (OnPaint) ui::Guarded(this, [&] { OnPaint(this); });
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* de = static_cast<QDropEvent*>(e);
      if (!acceptFiles_ || !de->mimeData() || !de->mimeData()->hasUrls()) return false;
      de->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* de = static_cast<QDropEvent*>(e);
      if (!acceptFiles_ || !de->mimeData() || !de->mimeData()->hasUrls()) return false;
      std::vector<std::string> paths;
      for (const QUrl& url : de->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(FromQ(url.toLocalFile()));
      de->acceptProposedAction();
      if (!paths.empty() && OnDropFiles) ui::Guarded(this, [&] { OnDropFiles(this, paths); });
      return true;
    }
    default:
      return false;
  }
}

void TForm::SetAcceptFiles(bool v) {
  acceptFiles_ = v;
  Widget()->setAcceptDrops(v);
}

std::string TForm::GetText() const { return text_; }

void TForm::ApplyText(const std::string& text) { Widget()->setWindowTitle(ToQ(text)); }

void TForm::ApplyColor() {
  QPalette pal = Widget()->palette();
  pal.setColor(QPalette::Window, ToQColor(Color()));
  Widget()->setPalette(pal);
  Widget()->setAutoFillBackground(true);
}

void TForm::Notification(TComponent* component) {
  if (component == active_) active_ = nullptr;
  if (component == menu_) {
    menu_ = nullptr;
    ApplyBounds();
  }
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  ApplyWindowFlags();
  ApplyBounds();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  borderIcons_ = icons;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  ApplyWindowFlags();
  if (Widget()->isVisible()) ApplyOnTopParent();
}

void TForm::ApplyWindowFlags() {
  QWidget* w = Widget();
  bool wasVisible = w->isVisible();
  // A window that stays on top is of a kind the window system keeps above
  // the window it is transient for (a dialog), whatever its border: a plain
  // window carries no such link (see ApplyOnTopParent).
  const bool onTop = formStyle_ == TFormStyle::fsStayOnTop;
  Qt::WindowFlags f = onTop ? Qt::Dialog : Qt::Window;
  switch (borderStyle_) {
    case TFormBorderStyle::bsNone: f |= Qt::FramelessWindowHint; break;
    case TFormBorderStyle::bsDialog: f = Qt::Dialog; break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin: f = Qt::Tool; break;
    default: break;
  }
  if (borderStyle_ != TFormBorderStyle::bsNone) {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_ & biSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((borderIcons_ & biMinimize) && borderStyle_ != TFormBorderStyle::bsDialog) f |= Qt::WindowMinimizeButtonHint;
    if ((borderIcons_ & biMaximize) && borderStyle_ != TFormBorderStyle::bsDialog) f |= Qt::WindowMaximizeButtonHint;
  }
  if (w->windowFlags() == f) return;
  if (!wasVisible) {
    w->setWindowFlags(f);
    return;
  }
  // Shown again with its new flags, the window takes neither the activation
  // nor the focus.
  QPointer<QWidget> active = QApplication::activeWindow();
  QPointer<QWidget> focused = QApplication::focusWidget();
  const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
  w->setWindowFlags(f);
  ApplyOnTopParent();
  w->setAttribute(Qt::WA_ShowWithoutActivating, true);
  w->show();
  w->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
  // Active only because the platform activated it again (a modal window
  // closed), it hands the keyboard on.
  HandBackKeyboard(w, active, focused, false);
}

// A window that stays on top stays above the program's windows, not above
// other applications' windows: the window system keeps a window above the
// one it is transient for (ProgramWindow). It is set as the window is
// shown, and again when the window is made anew with other flags.
void TForm::ApplyOnTopParent() {
  QWidget* w = Widget();
  QWidget* parent = nullptr;
  if (formStyle_ == TFormStyle::fsStayOnTop)
    if (TForm* program = ui::ProgramWindow(); program && program != this) parent = program->Widget();
  QWindow* window = w->windowHandle();
  if (!parent) {
    if (window && onTopParentSet_) window->setTransientParent(nullptr);
    onTopParentSet_ = false;
    return;
  }
  w->winId();  // the window's handle, to be shown with its parent named
  parent->winId();
  window = w->windowHandle();
  if (window && parent->windowHandle() && window->transientParent() != parent->windowHandle())
    window->setTransientParent(parent->windowHandle());
  onTopParentSet_ = true;
}

void TForm::ModalWindowsChanged() {
  const bool under = ModalWindowShown();
  if (under == g_underModal) return;
  g_underModal = under;
  if (under) return;
  // The modal window closed: the keyboard goes back to the window the user
  // worked in, not to a window that stays on top (which the platform may
  // have activated in its place).
  for (TForm* form : std::vector<TForm*>(g_forms))
    if (form->formStyle_ == TFormStyle::fsStayOnTop && !form->destroying_ && form->Widget()->isVisible()) {
      HandBackKeyboard(form->Widget(), QApplication::activeWindow(), QApplication::focusWidget(), false);
      return;
    }
}

TWindowState TForm::WindowState() const {
  if (Widget()->isMinimized()) return TWindowState::wsMinimized;
  if (Widget()->isMaximized()) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
  Qt::WindowStates s = Qt::WindowNoState;
  if (state == TWindowState::wsMinimized) s = Qt::WindowMinimized;
  if (state == TWindowState::wsMaximized) s = Qt::WindowMaximized;
  Widget()->setWindowState(s);
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu_ && menu_->Bar()) menu_->Bar()->hide();
  menu_ = menu;
  if (menu_ && menu_->Bar()) {
    menu_->Bar()->setParent(Widget());
    menu_->Bar()->show();
  }
  ApplyBounds();
  Realign();
}

void TForm::ScaleBy(int m, int d) {
  Font().SetHeight(static_cast<int>(std::lround(static_cast<double>(Font().Height()) * m / d)));
  for (int i = ControlCount() - 1; i >= 0; --i) Controls(i)->ScaleBy(m, d);
}

void TForm::ScaleFromDesign(int m, int d) {
  if (m <= 0 || d <= 0) return;
  TScaledLength& font = Design().font;
  Font().SetHeight(font.Scale(Font().Height(), m, d));
  font.Took(Font().Height());
  for (int i = ControlCount() - 1; i >= 0; --i) Controls(i)->ScaleFromDesign(m, d);
}

void TForm::SetActiveControl(TWinControl* control) { ActivateControl(control, false); }

void TForm::ActivateControl(TWinControl* control, bool byTab) {
  const Qt::FocusReason reason = byTab ? Qt::TabFocusReason : Qt::OtherFocusReason;
  if (control == active_) {
    if (control && Showing() && control->Widget() && !control->Widget()->hasFocus())
      control->Widget()->setFocus(reason);
    return;
  }
  if (!Showing()) {
    active_ = control;
    return;
  }
  if (control && !control->CanFocus())
    throw Exception(rtl::Utf8ToCp1250("Zakázaný nebo skrytý prvek okna nelze aktivovat."));
  FocusMoved(control);
  if (active_ != control) return;  // an exit handler moved the focus elsewhere
  if (control) control->Widget()->setFocus(reason);
  else Widget()->setFocus(reason);
}

void TForm::FocusMoved(TWinControl* control) {
  if (control == active_ || destroying_) return;
  TWinControl* old = active_;
  active_ = control;
  if (old) ui::Guarded(old, [&] { old->DoExit(); });
  if (control && active_ == control) ui::Guarded(control, [&] { control->DoEnter(); });
}

void TForm::SelectNext(TWinControl* current, bool forward) {
  // Tops this close count as one row in reading order.
  constexpr int kRowTolerance = 4;
  std::vector<TWinControl*> list;
  if (TabInReadingOrder) GetReadingOrderList(list, kRowTolerance);
  else GetTabOrderList(list);
  int n = static_cast<int>(list.size());
  if (n == 0) return;
  int idx = -1;
  for (int i = 0; i < n; ++i)
    if (list[i] == current) idx = i;
  for (int step = 1; step <= n; ++step) {
    int j = idx < 0 ? (forward ? step - 1 : n - step) : forward ? (idx + step) % n : (idx - step + n) % n;
    TWinControl* c = list[j];
    if (c->TabStop() && c->CanFocus()) {
      // Entered as by Tab: an edit line (a code-list box's too) selects its
      // whole text, so that the first key typed replaces it.
      if (GetParentForm(c) == this) ActivateControl(c, true);
      else c->SetFocus();
      return;
    }
  }
}

TButton* TForm::DefaultButton() const {
  return FindInTree<TButton>(this, [](TButton* b) { return b->Default && b->Showing() && b->Enabled(); });
}

TButton* TForm::CancelButton() const {
  return FindInTree<TButton>(this, [](TButton* b) { return b->Cancel && b->Showing() && b->Enabled(); });
}

TComponent* TForm::FindControl(std::string_view name) const {
  if (TComponent* c = FindComponent(name)) return c;
  return FindInTree<TControl>(this, [&](TControl* c) { return rtl::SameText(c->Name(), name); });
}

void TForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  TControl::SetVisible(visible);
  if (visible) DoShow();
  else DoHide();
}

void TForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TForm::ShowInactive() {
  QPointer<QWidget> active = QApplication::activeWindow();
  QPointer<QWidget> focused = QApplication::focusWidget();
  QWidget* w = Widget();
  const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
  w->setAttribute(Qt::WA_ShowWithoutActivating, true);
  if (!Visible()) {
    TControl::SetVisible(true);
    DoShow(false);
  }
  // Over the other windows, but never over a modal one.
  if (!g_underModal && !ModalWindowShown()) w->raise();
  w->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
  // The user reading in it keeps it.
  HandBackKeyboard(w, active, focused, true);
}

void TForm::DoShow(bool activate) {
  if (!shownOnce_) {
    shownOnce_ = true;
    if (position_ == TPosition::poScreenCenter || position_ == TPosition::poMainFormCenter) {
      int cx = (ui::ScreenWidth() - Width()) / 2, cy = (ui::ScreenHeight() - Height()) / 2;
      TForm* main = ui::MainForm();
      if (position_ == TPosition::poMainFormCenter && main && main != this) {
        cx = main->Left() + (main->Width() - Width()) / 2;
        cy = main->Top() + (main->Height() - Height()) / 2;
      }
      SetBounds(std::max(0, cx), std::max(0, cy), Width(), Height());
    }
  }
  if (OnShow) ui::Guarded(this, [&] { OnShow(this); });
  ApplyOnTopParent();
  Widget()->show();
  if (activate) {
    Widget()->raise();
    Widget()->activateWindow();
  }
  TWinControl* first = active_;
  if (!first || !first->CanFocus()) {
    active_ = nullptr;
    SelectNext(nullptr, true);
  } else {
    active_ = nullptr;
    SetActiveControl(first);
  }
}

void TForm::DoHide() {
  if (OnHide) ui::Guarded(this, [&] { OnHide(this); });
  Widget()->hide();
}

void TForm::BringToFront() {
  Widget()->raise();
  Widget()->activateWindow();
}

bool TForm::Active() const { return Widget()->isActiveWindow(); }

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (result != 0 && modalLoop_) modalLoop_->exit();
}

namespace {
std::vector<std::function<void(TForm*)>>& WhenModalQueue() {
  static std::vector<std::function<void(TForm*)>> queue;
  return queue;
}
}  // namespace

int ui::TitleBarWidth(const std::string& caption) {
  // The window's icon, its minimise, maximise and close buttons and the
  // bar's margins, as the usual window managers draw them.
  constexpr int kTitleBarRoom = 120;
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(ToQ(caption)) + kTitleBarRoom;
}

void ui::RunWhenModal(std::function<void(TForm*)> callback) { WhenModalQueue().push_back(std::move(callback)); }

int TForm::ShowModal() {
  if (modalLoop_ || Visible()) throw Exception(rtl::Utf8ToCp1250("Okno, které je už zobrazeno, nelze zobrazit modálně."));
  modalResult_ = 0;
  Widget()->setWindowModality(Qt::ApplicationModal);
  SetVisible(true);
  QEventLoop loop;
  modalLoop_ = &loop;
  if (!WhenModalQueue().empty()) {
    auto callback = std::move(WhenModalQueue().front());
    WhenModalQueue().erase(WhenModalQueue().begin());
    QMetaObject::invokeMethod(&loop, [this, callback] { ui::Guarded(this, [&] { callback(this); }); },
                              Qt::QueuedConnection);
  }
  TCloseAction action = TCloseAction::caHide;
  for (;;) {
    if (modalResult_ == 0 && !Application().Terminated()) loop.exec();
    if (Application().Terminated()) {
      if (modalResult_ == 0) modalResult_ = rtl::mrCancel;
      break;
    }
    if (modalResult_ == 0) continue;
    if (!CloseQuery()) {
      modalResult_ = 0;
      continue;
    }
    action = TCloseAction::caHide;
    if (OnClose) ui::Guarded(this, [&] { OnClose(this, action); });
    if (action == TCloseAction::caNone) {
      modalResult_ = 0;
      continue;
    }
    break;
  }
  modalLoop_ = nullptr;
  SetVisible(false);
  Widget()->setWindowModality(Qt::NonModal);
  int result = modalResult_;
  if (action == TCloseAction::caFree) Release();
  return result;
}

bool TForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) {
    bool ok = false;
    ui::Guarded(this, [&] { OnCloseQuery(this, can); ok = true; });
    if (!ok) can = false;
  }
  return can;
}

void TForm::Close() {
  if (modalLoop_) {
    SetModalResult(rtl::mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) ui::Guarded(this, [&] { OnClose(this, action); });
  if (action == TCloseAction::caNone) return;
  bool isMain = ui::MainForm() == this;
  if (action == TCloseAction::caMinimize && !isMain) SetWindowState(TWindowState::wsMinimized);
  else SetVisible(false);
  if (isMain) Application().Terminate();
  else if (action == TCloseAction::caFree) Release();
}

void TForm::CloseWithoutHandlers() {
  if (modalLoop_) {
    modalResult_ = modalResult_ ? modalResult_ : rtl::mrCancel;
    modalLoop_->exit();
    return;
  }
  SetVisible(false);
}

void TForm::Release() {
  if (releasing_) return;
  releasing_ = true;
  Widget()->hide();
  QPointer<QWidget> guard(Widget());
  QTimer::singleShot(0, [guard] {
    if (guard) delete ControlOf(guard.data());
  });
}

// ---------------------------------------------------------------------------
// The application

namespace ui {

bool ApplicationReady() { return g_app != nullptr; }

namespace {

// Qt's own dialogs (files, fonts) speak Czech whatever the system's locale;
// without Qt's Czech translation installed they stay untranslated.
void LoadQtCzech() {
  auto* translator = new QTranslator(g_app);
  if (translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

}  // namespace

void RegisterApplicationForm(TForm* form) {
  g_appForms.push_back(form);
  if (!Application().MainForm) Application().MainForm = form;
}

TForm* MainForm() { return dynamic_cast<TForm*>(Application().MainForm); }

TForm* ProgramWindow() {
  if (TForm* main = MainForm(); main && !main->Destroying() && main->Widget()) return main;
  auto* work = g_workWindow ? dynamic_cast<TForm*>(ControlOf(g_workWindow.data())) : nullptr;
  return work && !work->Destroying() ? work : nullptr;
}

const std::vector<TForm*>& Forms() { return g_forms; }

void InitApplication(int& argc, char** argv) {
  if (g_app) return;
  if (QApplication::instance()) {
    g_app = qobject_cast<QApplication*>(QApplication::instance());
  } else {
    g_app = new QApplication(argc, argv);
  }
  LoadQtCzech();
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
  QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
  TFont defaultFont;
  QApplication::setFont(ToQFont(defaultFont));
  QPalette pal = QApplication::palette();
  auto set = [&](QPalette::ColorRole role, TColor c) { pal.setColor(role, ToQColor(c)); };
  set(QPalette::Window, clBtnFace);
  set(QPalette::Button, clBtnFace);
  set(QPalette::Base, clWindow);
  set(QPalette::AlternateBase, clBtnFace);
  set(QPalette::WindowText, clWindowText);
  set(QPalette::Text, clWindowText);
  set(QPalette::ButtonText, clBtnText);
  set(QPalette::Highlight, clHighlight);
  set(QPalette::HighlightedText, clHighlightText);
  set(QPalette::ToolTipBase, clInfoBk);
  set(QPalette::ToolTipText, clInfoText);
  QApplication::setPalette(pal);

  g_pumpEventType = QEvent::registerEventType();
  g_pump = new Pump;

  TApplication::Toolkit tk;
  tk.processEvents = [] {
    uint64_t old = g_pumpLimit;
    g_pumpLimit = Application().PostedCount();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    g_pumpLimit = old;
  };
  tk.wake = [] { QCoreApplication::postEvent(g_pump, new PumpEvent(Application().PostedCount())); };
  tk.run = [] {
    if (TForm* main = MainForm(); main && !main->Visible()) main->Show();
    if (!Application().Terminated()) QApplication::exec();
  };
  // Only a running loop is ended: quitting with none running would make every
  // later loop (a modal window's) return at once.
  tk.quit = [] {
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
  };
  tk.setCursor = [](int cursor) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (const QCursor* own = ScreenCursor(cursor)) QApplication::setOverrideCursor(*own);
    else if (cursor == crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (cursor != crDefault) QApplication::setOverrideCursor(Qt::ArrowCursor);
  };
  tk.beep = [] { QApplication::beep(); };
  Application().AttachToolkit(std::move(tk));
  if (Application().PendingCount() > 0)
    QCoreApplication::postEvent(g_pump, new PumpEvent(Application().PostedCount()));

  // Windows that stay on top give way while a modal window is shown, and
  // come back on top when it goes.
  static struct ModalWatch : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
      if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        // Looked at once the window's change is complete.
        if (w->isWindow() && w->windowModality() != Qt::NonModal) {
          if (e->type() == QEvent::Show) ++g_modalShows;
          QTimer::singleShot(0, g_pump, [] { TForm::ModalWindowsChanged(); });
        }
      }
      return false;
    }
  } modalWatch;
  g_app->installEventFilter(&modalWatch);
  QObject::connect(g_app, &QApplication::focusChanged, g_pump, [](QWidget*, QWidget* now) {
    if (QWidget* window = now ? now->window() : nullptr; window && window->windowModality() == Qt::NonModal) {
      auto* form = dynamic_cast<TForm*>(ControlOf(window));
      if (!form || form->FormStyle() != TFormStyle::fsStayOnTop) g_workWindow = window;
    }
    auto* wc = dynamic_cast<TWinControl*>(ControlOf(now));
    if (!wc) return;
    TForm* form = GetParentForm(wc);
    if (!form || form == wc) return;
    const uint64_t modalShows = g_modalShows;
    form->FocusMoved(wc);
    // A modal window shown while the focus moved here, which kept it: when
    // a mouse press moved it, the press reaches the control next (its
    // release came meanwhile and went nowhere). Forgotten once the events
    // of the moment are handled.
    if (g_modalShows != modalShows && form->ActiveControl() == wc) {
      g_pressThroughModal = wc->Widget();
      QTimer::singleShot(0, g_pump, [] { g_pressThroughModal = nullptr; });
    }
  });
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, g_pump, [] { Idle(); });
}

void Idle() {
  UpdateShownActions();
  if (Application().OnIdle) Guarded(&Application(), [] { Application().OnIdle(); });
}

void DoneApplication() {
  while (!g_appForms.empty()) delete g_appForms.back();
  Application().AttachToolkit({});
  delete g_pump;
  g_pump = nullptr;
  if (g_app) {
    delete g_app;
    g_app = nullptr;
  }
}

int ScreenWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 800;
}

int ScreenHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 600;
}

TForm* ScreenActiveForm() {
  QWidget* w = QApplication::activeWindow();
  return dynamic_cast<TForm*>(ControlOf(w));
}

TWinControl* ScreenActiveControl() {
  TForm* f = ScreenActiveForm();
  return f ? f->ActiveControl() : nullptr;
}

std::string ClipboardText() { return FromQ(QGuiApplication::clipboard()->text()); }

void SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(ToQ(text)); }

bool ClipboardHasText() { return !QGuiApplication::clipboard()->text().isEmpty(); }

}  // namespace ui

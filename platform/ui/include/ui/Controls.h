#pragma once
// Components and controls: the owner tree, the parent tree, absolute geometry,
// fonts, colours, focus and keys. Each control stands on one Qt widget, which
// only this layer's sources see; everything above speaks these classes.
//
// Texts are code-page-1250 bytes, as everywhere in the system.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "print/Canvas.h"
#include "rtl/Object.h"

class QWidget;
class QEvent;

class TComponent;
class TControl;
class TWinControl;
class TForm;
class TPopupMenu;
class TAction;

// Colours (rtl/Colors.h), points and rectangles (print/Types.h) and fonts
// (print/Canvas.h) are the drawing layer's: a control's font is the same kind
// of object a canvas draws with.

// ---------------------------------------------------------------------------
// Layouts scaled as a whole (a window whose controls follow its size).

// How a scaled length is rounded: halves away from zero, or halves to the
// even number.
enum class TScaleRounding { HalfAwayFromZero, HalfToEven };

// A length of such a layout. It keeps the length of the design layout, so
// that every scale is taken from there: rounding does not build up over many
// steps, and the design scale gives the design length back. A length that
// the program changed since it was last scaled is taken as laid out at the
// scale of that time.
class TScaledLength {
 public:
  // The length at m/d of the design layout; `current` is the length now.
  int Scale(int current, int m, int d, TScaleRounding rounding = TScaleRounding::HalfAwayFromZero);
  // The length the owner really took for the one Scale gave (a control may
  // keep a size of its own); a later Scale takes it as unchanged.
  void Took(int length) { shown_ = length; }

 private:
  double design_ = 0;
  int m_ = 1, d_ = 1;  // the scale of the length shown last
  int shown_ = 0;
  bool known_ = false;
};

// ---------------------------------------------------------------------------
// Keys: Windows virtual-key codes, as the handlers of the system compare them.
enum : uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
  VK_PAUSE = 19, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35,
  VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45,
  VK_DELETE = 46, VK_F1 = 112, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9,
  VK_F10, VK_F11, VK_F12
};

// Shift state of key and mouse events.
enum : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = uint8_t;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Event types. Handlers are plain function objects: assign one, or nullptr to detach it.
using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// ---------------------------------------------------------------------------
// Components own the components created with them as owner and free them with
// themselves. Names are found without regard to case.
class TComponent : public TObject {
  SX_CLASS(TComponent)
 public:
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name);
  int32_t Tag = 0;

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // The owned component of that name, compared without regard to case.
  TComponent* FindComponent(std::string_view name) const;

  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);
  // Frees every owned component, the last created first.
  void DestroyComponents();

 protected:
  // Told when a component this one may refer to is about to be freed.
  virtual void Notification(TComponent* component) {}

 private:
  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
};

// ---------------------------------------------------------------------------
// A control: a rectangle on its parent, with visibility, font, colour, hint
// and mouse events. Non-windowed controls (labels) cannot take the focus.
class TControl : public TComponent {
  SX_CLASS(TControl)
 public:
  explicit TControl(TComponent* owner = nullptr);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  virtual void SetClientWidth(int v) { SetWidth(v); }
  virtual void SetClientHeight(int v) { SetHeight(v); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible together with every parent.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  // The control's text: a caption or an edit's contents.
  std::string Caption() const { return GetText(); }
  void SetCaption(const std::string& text) { SetText(text); }
  std::string Text() const { return GetText(); }
  void SetText(const std::string& text);

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);

  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

  // Client coordinates to screen coordinates and back.
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  virtual void Repaint();
  void Refresh() { Repaint(); }
  void Invalidate();
  void Update();
  void BringToFront();
  void SendToBack();

  // Scales position, size and font by m/d.
  virtual void ScaleBy(int m, int d);
  // Lays the control (a windowed one with its controls) out at m/d of its
  // design layout: the position, size and font it had when it was first laid
  // out so, with what the program changed since taken at the scale of that
  // time. Unlike ScaleBy, the result depends on m/d alone, not on the scales
  // before, and m = d gives the design layout back.
  virtual void ScaleFromDesign(int m, int d);
  // A further length of the control (a column width, a width kept for it)
  // at m/d of its design, as ScaleFromDesign takes the geometry; the slot
  // numbers are the caller's.
  int ScaleDesignLength(size_t slot, int current, int m, int d,
                        TScaleRounding rounding = TScaleRounding::HalfAwayFromZero);
  // Sets the geometry as the layout at the scale of the last ScaleFromDesign
  // has it (a size that follows the font of that scale): unlike a change by
  // SetBounds, it leaves the design layout as it is, and the next scale is
  // taken from there.
  void SetLaidOutBounds(int left, int top, int width, int height);

  // Runs OnClick as a click of the user would (the linked action's OnExecute
  // when the control has no click handler of its own).
  virtual void Click();

  // The action whose caption, enabled state, hint and visibility the control
  // shows and which its click runs; nullptr for none.
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);
  // The linked action changed: the control takes its state.
  virtual void ActionChanged();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;

  // The Qt widget standing for the control (for this layer and its extensions).
  QWidget* Widget() const { return widget_; }
  // The control whose widget this is (or contains it), nullptr for others.
  static TControl* FromWidget(QWidget* widget);

 protected:
  // Called by a subclass constructor with the widget it made; the control owns it.
  void AttachWidget(QWidget* widget);
  virtual std::string GetText() const { return text_; }
  virtual void ApplyText(const std::string& text) {}
  virtual void ApplyFont();
  virtual void ApplyColor();
  // The widget that child controls of this one are placed on.
  virtual QWidget* ChildHost() const { return widget_; }
  virtual void ApplyBounds();
  void NotifyResize();
  // A Qt event of the control's widget before the usual routing; true consumes it.
  virtual bool WidgetEvent(QEvent* event) { return false; }
  // Whether a left-button release on the control counts as a click (buttons
  // report their clicks themselves).
  virtual bool ClickOnMouseUp() const { return true; }
  // Scales position, size and (own) font, without the children.
  void ChangeScale(int m, int d);

  friend class TWinControl;
  friend class TForm;
  friend struct ControlAccess;

  std::string text_;

 private:
  void ParentFontChanged();
  void ParentColorChanged();

  QWidget* widget_ = nullptr;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool enabled_ = true;
  TFont font_;
  bool parentFont_ = true;
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  std::string hint_;
  bool showHint_ = false;
  TPopupMenu* popupMenu_ = nullptr;
  TAction* action_ = nullptr;
  // The design layout, kept from the first ScaleFromDesign or ScaleDesignLength on.
  struct TDesignLayout {
    TScaledLength left, top, width, height, font;
    std::vector<TScaledLength> more;
  };
  std::unique_ptr<TDesignLayout> design_;
  TDesignLayout& Design();
};

// A control without a window of its own (labels, bevels, speed buttons).
class TGraphicControl : public TControl {
  SX_CLASS(TGraphicControl)
 public:
  using TControl::TControl;
};

// ---------------------------------------------------------------------------
// A windowed control: it can hold child controls and take the focus.
class TWinControl : public TControl {
  SX_CLASS(TWinControl)
 public:
  explicit TWinControl(TComponent* owner = nullptr);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }

  // Position among the parent's windowed controls in the Tab order.
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }

  // Whether the control can take the focus now (shown and enabled with its parents).
  virtual bool CanFocus() const;
  virtual void SetFocus();
  bool Focused() const;

  // Runs the exit handler as a focus move away would (the system calls it
  // so that a value being typed is stored before a window saves or closes).
  // Data-aware controls store their typed value here first.
  virtual void DoExit();
  virtual void DoEnter();

  // Lays out the aligned child controls again.
  void Realign();
  void ScaleBy(int m, int d) override;
  void ScaleFromDesign(int m, int d) override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnChange;

  // The windowed controls inside this one (depth first, in Tab order).
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // The same in reading order: each parent's controls top to bottom, and left
  // to right within a row (tops at most `rowTolerance` pixels below the row's
  // first top); of two at one Left the upper first.
  void GetReadingOrderList(std::vector<TWinControl*>& list, int rowTolerance) const;

  // Key handling before the platform sees the key. Subclasses may change the
  // key (0 consumes it); the defaults run OnKeyDown and OnKeyPress.
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  // Whether the control keeps Enter, Tab or arrow keys for itself.
  virtual bool WantsReturn() const { return false; }
  virtual bool WantsTab() const { return false; }

 protected:
  // The client rectangle that aligned children fill.
  virtual TRect AlignRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  void ApplyBounds() override;

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  bool tabStop_ = true;
  bool aligning_ = false;
};

// The form a control is on, nullptr when it is on none.
TForm* GetParentForm(const TControl* control);

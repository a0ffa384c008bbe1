/*
 * Keeps a scrolled area just large enough for the controls placed on it. The content widget sees
 * its children come, go, move, resize, show and hide, and calls back into the box, which measures
 * its visible controls and resizes the content; QScrollArea derives its scroll bars from that
 * size. Asking for the range or the bar's visibility and setting the position measure again first,
 * so these calls work on the current size.
 */
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <functional>

#include "QtBridge.h"
#include "ui/ExtCtrls.h"

using namespace ui::detail;

namespace {

// The scrolled content: follows the geometry of the controls put on it.
class ScrollBoxContent : public QWidget {
 public:
  explicit ScrollBoxContent(std::function<void()> changed) : changed_(std::move(changed)) {}
  // The box is going: its controls leave without telling it.
  void Detach() { changed_ = nullptr; }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(e)->child();
      // Moves and resizes are delivered to the child itself, not to its parent, so each child
      // widget is filtered from its arrival on.
      if (child->isWidgetType()) child->installEventFilter(this);
      Changed();
    } else if (e->type() == QEvent::ChildRemoved) {
      Changed();
    }
    return QWidget::event(e);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        Changed();
        break;
      default:
        break;
    }
    return QWidget::eventFilter(watched, e);
  }

 private:
  void Changed() {
    if (changed_) changed_();
  }
  std::function<void()> changed_;
};

}  // namespace

const TClassInfo& TScrollBox::StaticClass() {
  return rtl::PlainClassInfo<TScrollBox>("TScrollBox", TWinControl::StaticClass(), "Forms");
}

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
  auto* area = new Host<QScrollArea>(this);
  // A resizable area would stretch the content to the viewport and undo the size set by
  // UpdateExtent.
  area->setWidgetResizable(false);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setFocusPolicy(Qt::NoFocus);
  content_ = new ScrollBoxContent([this] { UpdateExtent(); });
  content_->resize(0, 0);
  area->setWidget(content_);
  AttachWidget(area);
  SetTabStop(false);
  SetBounds(0, 0, 185, 41);
}

// The callback holds this; a child leaving during the rest of the destruction would otherwise call
// UpdateExtent on a box half gone.
TScrollBox::~TScrollBox() { static_cast<ScrollBoxContent*>(content_)->Detach(); }

QWidget* TScrollBox::ChildHost() const { return content_; }

// Uses the viewport and not the content: the content's size comes from the controls, so aligning
// them to it would make each depend on the other.
TRect TScrollBox::AlignRect() const {
  QWidget* viewport = static_cast<QScrollArea*>(Widget())->viewport();
  return {0, 0, viewport->width(), viewport->height()};
}

void TScrollBox::UpdateExtent() const {
  // Starts at 0, so an empty box has no extent and controls at negative places add none. Controls
  // at 10 with width 100 and at 50 with width 80 give a right edge of 130.
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  if (content_->width() != right || content_->height() != bottom) content_->resize(right, bottom);
}

int TControlScrollBar::Range() const {
  box_.UpdateExtent();
  return horizontal_ ? box_.content_->width() : box_.content_->height();
}

static QScrollBar* ScrollBarOf(const TScrollBox& box, bool horizontal) {
  auto* area = static_cast<QScrollArea*>(box.Widget());
  return horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
}

int TControlScrollBar::Position() const { return ScrollBarOf(box_, horizontal_)->value(); }

void TControlScrollBar::SetPosition(int position) {
  // setValue clamps to the bar's current range, so a content size out of date could cut the
  // position.
  box_.UpdateExtent();
  ScrollBarOf(box_, horizontal_)->setValue(position);
}

bool TControlScrollBar::IsScrollBarVisible() const {
  box_.UpdateExtent();
  return ScrollBarOf(box_, horizontal_)->maximum() > 0;
}

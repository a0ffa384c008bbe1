#pragma once
// Item views get their mouse and context-menu events on their viewport: these
// go through the control's routing as the view's own events do.
#include <QAbstractScrollArea>

#include "QtBridge.h"

namespace ui::detail {

template <class W>
class ViewportHost : public Host<W> {
 public:
  using Host<W>::Host;

 protected:
  bool viewportEvent(QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::ContextMenu:
        if (this->control_ && RouteEvent(this->control_, this, e)) return true;
        break;
      default:
        break;
    }
    return W::viewportEvent(e);
  }
};

}  // namespace ui::detail

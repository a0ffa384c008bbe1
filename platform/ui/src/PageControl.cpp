// Page controls: a tab bar over the area where the active sheet shows.
#include <QPainter>
#include <QTabBar>

#include <algorithm>

#include "QtBridge.h"
#include "ui/ComCtrls.h"

using namespace ui::detail;

namespace {

constexpr int kSheetMargin = 4;

// The tab bar, and a frame round the area of the sheets below it.
class PageWidget : public QWidget {
 public:
  QTabBar* bar = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The frame starts on the bar's last pixel row, so the two touch. The outline drawn by
    // drawRect reaches one pixel past the size given, hence the - 1: a width of 289 puts the right
    // edge at x 288.
    int top = bar ? bar->height() - 1 : 0;
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(0, top, width() - 1, height() - top - 1);
  }
};

// The cast holds because the constructor of TPageControl attaches a Host<PageWidget>.
PageWidget* PagesOf(const TPageControl* pc) { return static_cast<PageWidget*>(pc->Widget()); }

}  // namespace

// ---------------------------------------------------------------------------
// TTabSheet

const TClassInfo& TTabSheet::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TTabSheet>("TTabSheet", &TWinControl::StaticClass(), "ComCtrls")
          .prop("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption)
          .prop("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl)
          .prop("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible);
  return info;
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QWidget>(this);
  w->setAutoFillBackground(true);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  SetTabStop(false);
}

TTabSheet::~TTabSheet() {
  if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pc) { SetParent(pc); }

void TTabSheet::SetParent(TWinControl* parent) {
  // The old page control lets go before the parent changes and the new one takes the sheet after,
  // so the sheet is not listed in both. Setting the same parent again leaves the tab order alone;
  // a parent of another kind leaves the sheet without a page control.
  if (pageControl_ && pageControl_ != parent) pageControl_->RemovePage(this);
  TWinControl::SetParent(parent);
  if (auto* pc = dynamic_cast<TPageControl*>(parent); pc && pc != pageControl_) pc->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  auto& pages = pageControl_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Gives the place in the Qt tab bar, which has no tab for a hidden page: of pages A, B, C with B
// hidden, C has page index 2 but tab index 1, and B has -1.
int TTabSheet::TabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  int index = 0;
  for (TTabSheet* p : pageControl_->pages_) {
    if (p == this) return index;
    if (p->tabVisible_) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool v) {
  if (tabVisible_ == v) return;
  tabVisible_ = v;
  if (pageControl_) pageControl_->SyncTabs();
}

void TTabSheet::ApplyText(const std::string&) {
  if (pageControl_) pageControl_->SyncTabs();
}

// ---------------------------------------------------------------------------
// TPageControl

const TClassInfo& TPageControl::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPageControl>("TPageControl", &TWinControl::StaticClass(), "ComCtrls")
          .prop("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
  return info;
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<PageWidget>(this);
  w->bar = new QTabBar(w);
  w->bar->setDrawBase(true);
  w->bar->setExpanding(false);
  w->bar->setFocusPolicy(Qt::TabFocus);
  QObject::connect(w->bar, &QTabBar::currentChanged, w, [this](int tab) {
    // The bar also signals changes made by SyncTabs and SetActivePage. Those stop here, so
    // OnChange is not called for a switch made by code.
    if (syncing_) return;
    int index = 0;
    for (TTabSheet* p : pages_) {
      if (!p->tabVisible_) continue;
      // Counts the visible pages up to the tab's number, the reverse of TabIndex.
      if (index++ != tab) continue;
      if (p == active_) return;
      SetActivePage(p);
      if (OnChange) ui::Guarded(this, [&] { OnChange(this); });
      return;
    }
  });
  AttachWidget(w);
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  // A sheet may outlive this object, and its destructor must not call RemovePage on it then.
  for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
}

QWidget* TPageControl::ChildHost() const { return Widget(); }

TRect TPageControl::AlignRect() const {
  int top = PagesOf(this)->bar->sizeHint().height();
  // A control of 289 by 193 with a bar 24 high gives 4, 28, 285, 189. The max turns a control
  // smaller than the margins into an empty area instead of a negative one.
  return {kSheetMargin, top + kSheetMargin, std::max(kSheetMargin, Width() - kSheetMargin),
          std::max(top + kSheetMargin, Height() - kSheetMargin)};
}

void TPageControl::ApplyBounds() {
  TWinControl::ApplyBounds();
  PagesOf(this)->bar->setGeometry(0, 0, Width(), PagesOf(this)->bar->sizeHint().height());
  PlaceSheets();
}

void TPageControl::PlaceSheets() {
  TRect r = AlignRect();
  for (TTabSheet* p : pages_) p->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TPageControl::InsertPage(TTabSheet* page) {
  page->pageControl_ = this;
  pages_.push_back(page);
  TRect r = AlignRect();
  page->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  // The first page becomes the active one; later ones are added hidden, at the end.
  if (!active_) active_ = page;
  page->SetVisible(page == active_);
  SyncTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
  pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
  page->pageControl_ = nullptr;
  // The first page with a visible tab, not the neighbour, takes over from a removed active page,
  // and OnChange is not called. With none left, active_ stays nullptr.
  if (active_ == page) {
    active_ = nullptr;
    for (TTabSheet* p : pages_)
      if (p->tabVisible_) {
        active_ = p;
        break;
      }
    if (active_) active_->SetVisible(true);
  }
  SyncTabs();
}

void TPageControl::SyncTabs() {
  QTabBar* bar = PagesOf(this)->bar;
  // Removing and adding tabs moves the bar's current index and signals it; the flag keeps those
  // signals from switching pages.
  syncing_ = true;
  while (bar->count() > 0) bar->removeTab(bar->count() - 1);
  for (TTabSheet* p : pages_)
    if (p->tabVisible_) bar->addTab(ToQ(p->Caption()));
  if (active_ && active_->TabIndex() >= 0) bar->setCurrentIndex(active_->TabIndex());
  syncing_ = false;
  bar->setGeometry(0, 0, Width(), bar->sizeHint().height());
}

TTabSheet* TPageControl::ActivePage() const { return active_; }

void TPageControl::SetActivePage(TTabSheet* page) {
  // A sheet of another page control is ignored, while nullptr leaves no sheet active;
  // SetActivePageIndex passes nullptr for an index out of range.
  if (page && page->pageControl_ != this) return;
  if (page == active_) return;
  if (active_) active_->SetVisible(false);
  active_ = page;
  if (active_) {
    active_->SetVisible(true);
    active_->Widget()->raise();
  }
  syncing_ = true;
  if (active_ && active_->TabIndex() >= 0) PagesOf(this)->bar->setCurrentIndex(active_->TabIndex());
  syncing_ = false;
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  SetActivePage(index >= 0 && index < PageCount() ? pages_[index] : nullptr);
}

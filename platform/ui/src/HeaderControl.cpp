// Header controls on a Qt header view of their own model.
#include <QHeaderView>
#include <QStandardItemModel>

#include "QtBridge.h"
#include "ui/ComCtrls.h"

using namespace ui::detail;

namespace {
QHeaderView* HeaderOf(const THeaderControl* h) { return static_cast<QHeaderView*>(h->Widget()); }
}  // namespace

const TClassInfo& THeaderControl::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<THeaderControl>("THeaderControl", &TWinControl::StaticClass(), "ComCtrls");
  return info;
}

THeaderControl::THeaderControl(TComponent* owner) : TWinControl(owner) {
  auto* w = new Host<QHeaderView>(this, Qt::Horizontal);
  // Parented to the header, since setModel takes no ownership; the model is deleted along with it.
  auto* model = new QStandardItemModel(0, 0, w);
  w->setModel(model);
  w->setSectionResizeMode(QHeaderView::Interactive);
  w->setStretchLastSection(false);
  w->setFocusPolicy(Qt::NoFocus);
  // resizeSection emits this signal just as a user's drag does, so rebuilding_ keeps Rebuild from
  // reporting its own changes. The new width is stored before OnSectionResize runs, so a handler
  // already sees it.
  QObject::connect(w, &QHeaderView::sectionResized, w, [this](int index, int, int size) {
    if (rebuilding_ || index < 0 || index >= SectionCount()) return;
    sections_[index].Width = size;
    if (OnSectionResize) ui::Guarded(this, [&] { OnSectionResize(this, index); });
  });
  AttachWidget(w);
  SetTabStop(false);
  SetBounds(0, 0, 185, 17);
}

void THeaderControl::AddSection(const std::string& text, int width) {
  sections_.push_back({text, width});
  Rebuild();
}

void THeaderControl::SetSectionText(int index, const std::string& text) {
  sections_.at(index).Text = text;
  Rebuild();
}

void THeaderControl::SetSectionWidth(int index, int width) {
  sections_.at(index).Width = width;
  Rebuild();
}

void THeaderControl::ClearSections() {
  sections_.clear();
  Rebuild();
}

// Pushes sections_, which holds the texts and widths, into the Qt model and header. The column
// count has to come first, because header data and sizes can be set only for existing columns.
// After AddSection("Name", 50) on an empty control there is one column, titled "Name" and 50 wide.
void THeaderControl::Rebuild() {
  rebuilding_ = true;
  auto* model = static_cast<QStandardItemModel*>(HeaderOf(this)->model());
  model->setColumnCount(SectionCount());
  for (int i = 0; i < SectionCount(); ++i) {
    model->setHeaderData(i, Qt::Horizontal, ToQ(sections_[i].Text));
    HeaderOf(this)->resizeSection(i, sections_[i].Width);
  }
  rebuilding_ = false;
}

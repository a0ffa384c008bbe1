/*
 * Ties edit and combo boxes to one field of a data set. TFieldDataLink subscribes to the data
 * source and calls changed_ with true when the field's value must be shown again, or with false
 * when the data set has merely gone into edit state. In the other direction, typing calls Edit to
 * open the row and sets Modified; deUpdateRecord then raises OnUpdateData, and UpdateRecord writes
 * the text to the field. The writing_ flag keeps the link from reacting to events it causes
 * itself.
 */
#include "ui/DBCtrls.h"

#include <QComboBox>
#include <QLineEdit>

#include "QtBridge.h"

using namespace ui::detail;

// ---------------------------------------------------------------------------
// TFieldDataLink

void TFieldDataLink::SetDataSource(db::TDataSource* source) {
  if (source == source_) return;
  if (source_ && listener_) source_->Unsubscribe(listener_);
  source_ = source;
  listener_ = 0;
  Modified = false;
  // The handler captures this, so the subscription must not outlive the link.
  if (source_) listener_ = source_->Subscribe([this](db::TDataEvent e, db::TField* f) { Event(e, f); });
  if (changed_) changed_(true);
}

void TFieldDataLink::SetFieldName(const std::string& name) {
  fieldName_ = name;
  Modified = false;
  if (changed_) changed_(true);
}

// Looked up afresh on each call, and null without a source, an active data set or a field name, so
// callers must test the result.
db::TField* TFieldDataLink::Field() const {
  db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
  if (!ds || !ds->Active() || fieldName_.empty()) return nullptr;
  return ds->FindField(fieldName_);
}

bool TFieldDataLink::CanModify() const {
  db::TField* f = Field();
  return f && !f->ReadOnly && !f->Calculated() && f->DataSet()->CanModify();
}

bool TFieldDataLink::Edit() {
  if (!CanModify()) return false;
  db::TDataSet* ds = Field()->DataSet();
  if (ds->State() == db::dsBrowse) {
    // The control already holds the new text here; an event reaching changed_(true) would put the
    // old field value over it.
    writing_ = true;
    try {
      ds->Edit();
    } catch (...) {
      writing_ = false;
      throw;
    }
    writing_ = false;
  }
  return ds->State() == db::dsEdit || ds->State() == db::dsInsert;
}

void TFieldDataLink::UpdateRecord(const std::string& text) {
  if (!Modified) return;
  db::TField* f = Field();
  if (!f) {
    // With no field to write to, the pending text is dropped.
    Modified = false;
    return;
  }
  writing_ = true;
  try {
    f->SetAsString(text);
  } catch (...) {
    // Modified stays set on this path, so a rejected text still counts as pending.
    writing_ = false;
    throw;
  }
  writing_ = false;
  Modified = false;
}

void TFieldDataLink::Event(db::TDataEvent event, db::TField* field) {
  if (event == db::deUpdateRecord) {
    if (!writing_ && Modified && OnUpdateData) OnUpdateData();
    return;
  }
  if (writing_ || !changed_) return;
  switch (event) {
    case db::deFieldChange:
      // A null field passes this test and counts as a change to the linked one.
      if (field && field != Field()) return;
      break;
    case db::deUpdateState:
      // Into edit state: the row's values are those shown.
      if (source_->State() == db::dsEdit) {
        changed_(false);
        return;
      }
      break;
    default:
      break;
  }
  // The field's value is about to be shown again, so text not yet written is given up.
  Modified = false;
  changed_(true);
}

// ---------------------------------------------------------------------------
// TDBEdit

const TClassInfo& TDBEdit::StaticClass() {
  return rtl::PlainClassInfo<TDBEdit>("TDBEdit", TEdit::StaticClass(), "DBCtrls");
}
const TClassInfo& TKDBEdit::StaticClass() {
  return rtl::PlainClassInfo<TKDBEdit>("TKDBEdit", TDBEdit::StaticClass(), "DBCtrls");
}

TDBEdit::TDBEdit(TComponent* owner) : TFieldControl<TEdit>(owner) {
  auto* w = static_cast<QLineEdit*>(Widget());
  // Typing: the row goes into edit state, or the field's value comes back.
  QObject::connect(w, &QLineEdit::textEdited, w, [this] {
    ui::Guarded(this, [this] {
      if (reading_) return;
      if (link_.Edit()) link_.Modified = true;
      else DataChanged(true);
    });
  });
  DataChanged(true);
}

void TDBEdit::DataChanged(bool value) {
  if (!Widget()) return;
  if (value) ShowFieldValue();
  static_cast<QLineEdit*>(Widget())->setReadOnly(ReadOnly() || !link_.CanModify());
}

void TDBEdit::KeyDown(uint16_t& key, TShiftState shift) {
  TEdit::KeyDown(key, shift);
  EscapeRestores(key);
}

void TKDBEdit::KeyDown(uint16_t& key, TShiftState shift) {
  // Swapped before the base call, so the inherited handling sees Tab and Return moves on like it.
  if (key == VK_RETURN) key = VK_TAB;
  TDBEdit::KeyDown(key, shift);
}

// ---------------------------------------------------------------------------
// TDBComboBox

const TClassInfo& TDBComboBox::StaticClass() {
  return rtl::PlainClassInfo<TDBComboBox>("TDBComboBox", TComboBox::StaticClass(), "DBCtrls");
}
const TClassInfo& TKDBComboBox::StaticClass() {
  return rtl::PlainClassInfo<TKDBComboBox>("TKDBComboBox", TDBComboBox::StaticClass(), "DBCtrls");
}

TDBComboBox::TDBComboBox(TComponent* owner) : TFieldControl<TComboBox>(owner) { DataChanged(true); }

void TDBComboBox::DataChanged(bool value) {
  if (!Widget()) return;
  if (value) ShowFieldValue();
  // lineEdit() is null for a combo box that is not editable.
  if (QLineEdit* e = static_cast<QComboBox*>(Widget())->lineEdit()) e->setReadOnly(!link_.CanModify());
}

void TDBComboBox::Change() {
  // While reading_ is set the change does not come from the user and must not open the row. A
  // refused change returns early, so the inherited Change does not run for it.
  if (!reading_) {
    // A pick or typing changes the row, or the field's value comes back.
    if (!link_.Edit()) {
      DataChanged(true);
      return;
    }
    link_.Modified = true;
  }
  TComboBox::Change();
}

void TDBComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  TComboBox::KeyDown(key, shift);
  // Escape on a dropped list closes the list only.
  if (!DroppedDown()) EscapeRestores(key);
}

void TKDBComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN) key = VK_TAB;
  TDBComboBox::KeyDown(key, shift);
}

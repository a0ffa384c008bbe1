#pragma once
// Data-aware edits and combo boxes: each shows one field of the current row
// of a data source's data set. Typing puts the data set into edit state; the
// value typed is written into the field when the control is left (or by
// UpdateRecord); Escape brings back the field's value. A control is read-only
// while the data set is closed or cannot be changed, or the field is read-only.
#include <functional>
#include <string>

#include "db/DataSource.h"
#include "ui/StdCtrls.h"

// The link of a control to one field of a data source.
class TFieldDataLink {
 public:
  // `changed` runs when the field's value, the row or the data set's state
  // changed; `value` is false when only the state changed (the row went into
  // edit state) and a value being typed must stay.
  explicit TFieldDataLink(std::function<void(bool value)> changed, std::function<void()> updateData = nullptr)
      : OnUpdateData(std::move(updateData)), changed_(std::move(changed)) {}
  ~TFieldDataLink() { SetDataSource(nullptr); }
  TFieldDataLink(const TFieldDataLink&) = delete;
  TFieldDataLink& operator=(const TFieldDataLink&) = delete;

  db::TDataSource* DataSource() const { return source_; }
  void SetDataSource(db::TDataSource* source);
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& name);
  // The field in the open data set; nullptr without one.
  db::TField* Field() const;
  bool CanModify() const;
  // Puts the data set into edit state for a change of the field; false when
  // the field cannot be changed.
  bool Edit();
  // Whether the control has a typed value not yet written.
  bool Modified = false;
  // Called when the data set is about to post: the control writes what is typed.
  std::function<void()> OnUpdateData;
  // Writes the text into the field when it was modified (raises as the field's
  // conversion does; the value then stays modified).
  void UpdateRecord(const std::string& text);

 private:
  void Event(db::TDataEvent event, db::TField* field);
  std::function<void(bool value)> changed_;
  db::TDataSource* source_ = nullptr;
  int listener_ = 0;
  std::string fieldName_;
  bool writing_ = false;
};

// What the data controls share: the link to one field, showing its value,
// and writing what is typed when the control is left or the row is posted.
template <class Base>
class TFieldControl : public Base {
 public:
  explicit TFieldControl(TComponent* owner) : Base(owner) {}
  db::TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
  const std::string& DataField() const { return link_.FieldName(); }
  void SetDataField(const std::string& name) { link_.SetFieldName(name); }
  db::TField* Field() const { return link_.Field(); }
  // Writes a typed value into the field.
  void UpdateRecord() { link_.UpdateRecord(this->Text()); }
  void DoExit() override {
    UpdateRecord();
    Base::DoExit();
  }

 protected:
  // Shows the field's value (when `value`) and whether it can be changed;
  // nothing while the control itself is being built or torn down.
  virtual void DataChanged(bool value) {}
  void ShowFieldValue() {
    db::TField* f = link_.Field();
    reading_ = true;
    this->SetText(f ? f->AsString() : std::string());
    reading_ = false;
  }
  // Escape with a typed value brings the field's value back.
  void EscapeRestores(uint16_t& key) {
    if (key != VK_ESCAPE || !link_.Modified) return;
    link_.Modified = false;
    DataChanged(true);
    this->SelectAll();
    key = 0;
  }

  TFieldDataLink link_{[this](bool value) { DataChanged(value); }, [this] { UpdateRecord(); }};
  bool reading_ = false;
};

class TDBEdit : public TFieldControl<TEdit> {
  SX_CLASS(TDBEdit)
 public:
  explicit TDBEdit(TComponent* owner = nullptr);
  void KeyDown(uint16_t& key, TShiftState shift) override;

 protected:
  void DataChanged(bool value) override;
};

// A data edit in which Enter moves on like Tab.
class TKDBEdit : public TDBEdit {
  SX_CLASS(TKDBEdit)
 public:
  using TDBEdit::TDBEdit;
  void KeyDown(uint16_t& key, TShiftState shift) override;
};

// A combo box whose text is the field's value; the entries are the values offered.
class TDBComboBox : public TFieldControl<TComboBox> {
  SX_CLASS(TDBComboBox)
 public:
  explicit TDBComboBox(TComponent* owner = nullptr);
  void Change() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;

 protected:
  void DataChanged(bool value) override;
};

// A data combo box in which Enter moves on like Tab.
class TKDBComboBox : public TDBComboBox {
  SX_CLASS(TKDBComboBox)
 public:
  using TDBComboBox::TDBComboBox;
  void KeyDown(uint16_t& key, TShiftState shift) override;
};

#include "db/DataSource.h"

#include <algorithm>

#include "FieldValues.h"
#include "rtl/Text.h"

namespace db {

const TClassInfo& TDataSource::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TDataSource>("TDataSource", &TObject::StaticClass(), "Db")
      .field("Enabled", &TDataSource::Enabled);
  return info;
}

TDataSource::~TDataSource() {
  SetDataSet(nullptr);
  detail::LinksChanged();
  for (TDataSet* d : details_) d->masterSource_ = nullptr;
}

namespace detail {
std::atomic<uint64_t> gLinkGeneration{1};
}  // namespace detail

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  detail::LinksChanged();
  if (dataSet_) {
    auto& s = dataSet_->sources_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
  }
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->sources_.push_back(this);
  // Details follow their new master (or none).
  std::vector<TDataSet*> details = details_;
  for (TDataSet* d : details) d->MasterChanged();
  Notify(deDataSetChange, nullptr, !dataSet_ || !dataSet_->ControlsDisabled());
}

int TDataSource::Subscribe(Listener listener) {
  int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void TDataSource::Unsubscribe(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

void TDataSource::Notify(TDataEvent event, TField* field, bool controls) {
  // Details follow their master whether controls are disabled or not.
  if (DetailsFollow(event)) {
    // A changed field concerns only the details linked on it: mostly none.
    bool follow = !details_.empty();
    if (follow && event == deFieldChange) {
      follow = false;
      if (field && field->DataSet() == dataSet_) {
        follow = dataSet_->DetailLinksOn(*field);
      } else if (field) {
        for (const TDataSet* d : details_) follow = follow || d->LinksOn(field->FieldName);
      }
    }
    if (follow && details_.size() == 1) {
      // One detail: nothing to copy against a list its call may change.
      TDataSet* d = details_.front();
      if (event != deFieldChange || (field && d->LinksOn(field->FieldName))) d->MasterChanged();
    } else if (follow) {
      // Several: out of line, each in a copy of the list its calls may change.
      [&]() __attribute__((noinline)) {
        for (TDataSet* d : detail::TListCopy<TDataSet*>(details_)) {
          if (std::find(details_.begin(), details_.end(), d) == details_.end()) continue;
          if (event == deFieldChange && !(field && d->LinksOn(field->FieldName))) continue;
          d->MasterChanged();
        }
      }();
    }
  }
  if (event != deUpdateRecord && (!controls || !Enabled)) return;
  // Subscribers and handlers, where there are any, are called out of line.
  if (!listeners_.empty()) {
    [&]() __attribute__((noinline)) {
      std::vector<int> ids;
      ids.reserve(listeners_.size());
      for (const auto& l : listeners_) ids.push_back(l.first);
      for (int id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
        if (it == listeners_.end()) continue;
        Listener call = it->second;
        call(event, field);
      }
    }();
  }
  // Copies: the handler may clear or replace the event it runs in.
  if (event == deUpdateState) {
    if (OnStateChange) {
      [&]() __attribute__((noinline)) {
        auto h = OnStateChange;
        h(*this);
      }();
    }
  } else if (event != deLayoutChange && OnDataChange) {
    [&]() __attribute__((noinline)) {
      auto h = OnDataChange;
      h(*this, event == deFieldChange ? field : nullptr);
    }();
  }
}

}  // namespace db

#pragma once
// The link between a data set and what follows it: the data-aware controls
// subscribe to its change notification, detail data sets follow it as their
// master source.
#include <functional>
#include <vector>

#include "db/DataSet.h"

namespace db {

class TDataSource : public TObject {
  SX_CLASS(TDataSource)
 public:
  TDataSource() = default;
  explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
  ~TDataSource() override;

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  // A disabled source tells its subscribers nothing (details still follow).
  bool Enabled = true;
  TDataSetState State() const { return dataSet_ ? dataSet_->State() : dsInactive; }

  // The change notification for controls: every event of the data set, with
  // the changed field for deFieldChange. Subscribe returns the number that
  // Unsubscribe takes; a subscriber may unsubscribe from inside its call.
  using Listener = std::function<void(TDataEvent event, TField* field)>;
  int Subscribe(Listener listener);
  void Unsubscribe(int id);

  // Called on a changed row or field (nullptr for the whole row), and on a state change.
  std::function<void(TDataSource&, TField*)> OnDataChange;
  std::function<void(TDataSource&)> OnStateChange;

 private:
  friend class TDataSet;
  void Notify(TDataEvent event, TField* field, bool controls);
  // The events details follow: changes of the data and moves.
  static bool DetailsFollow(TDataEvent event) {
    return event == deDataSetChange || event == deDataSetScroll || event == deRecordChange || event == deFieldChange;
  }
  // Whether Notify has anyone to tell of the event: a detail that follows
  // it, a subscriber or a handler.
  bool Hears(TDataEvent event) const {
    return (!details_.empty() && DetailsFollow(event)) || !listeners_.empty() || bool(OnDataChange) ||
           bool(OnStateChange);
  }
  // Whether a change of the data reaches anyone here besides the details:
  // a subscriber or the data-change handler.
  bool DataChangeHeard() const { return !listeners_.empty() || bool(OnDataChange); }
  TDataSet* dataSet_ = nullptr;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
  std::vector<TDataSet*> details_;
};

}  // namespace db

#pragma once
// Stored values of published properties. A few published reads give a view
// of the stored value (a volume under bark, a substituted species code); the
// model streams and the copying of elements must carry the stored value
// itself. While a TStoredValuesScope is alive, such accessors give and take
// the stored value. Scopes nest.
class TStoredValuesScope {
 public:
  TStoredValuesScope();
  ~TStoredValuesScope();
  TStoredValuesScope(const TStoredValuesScope&) = delete;
  TStoredValuesScope& operator=(const TStoredValuesScope&) = delete;
};

// True while a TStoredValuesScope is alive.
bool ReadingStoredValues();

#pragma once
// The groupper files its Input into a tree of groups under its Output, chosen
// by the values of the Input's criterion properties: equal values share a group,
// which is created the first time they occur. Run once per element, it groups
// a whole set.
#include <string>
#include <utility>
#include <vector>

#include "framework/Tools.h"
#include "framework/TypeElements.h"

// A criterion level that also names the class of its groups and a socket: a
// child group created inside each group of the level, which takes the elements.
class TPropsAndClass : public TPropertyList {
  SX_CLASS(TPropsAndClass)
 public:
  std::string OwnerClassName;
  std::string SocketName;
  std::string SocketClassName;
};

class TGroupper : public TTool {
  SX_CLASS(TGroupper)
 public:
  // One property list, or an entity whose property-list children are the levels.
  TEntity* GetCriterion() const { return criterion_; }
  void SetCriterion(TEntity* criterion);
  std::string GetOwnerClass() const;
  void SetOwnerClass(const std::string& className);
  // "group property=element property", appended to the assignments.
  void SetNextAssigment(const std::string& text);
  bool DoItEmpty = false;

  void Execute() override;

 protected:
  virtual TElement* FindOrAddGroup(TEntity* parent, TPropertyList* level);
  // Grows a group that is a placed entity by the element filed in it, and so
  // each of its owners that is a placed entity, up the tree.
  virtual void GrowRectangles(TElement* group, TElement* element);

 private:
  TEntity* criterion_ = nullptr;  // a child of the tool
  const TClassInfo* ownerClass_ = nullptr;
  std::vector<std::pair<std::string, std::string>> assignments_;
};

void RegisterGroupperClasses();

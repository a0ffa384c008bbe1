#pragma once
// A recursor walks the element tree below its Input and visits every element
// through a fixed set of hooks; subclasses decide what a visit does.
#include "framework/Tools.h"

class TRecursor : public TTechnology {
  SX_CLASS(TRecursor)
 public:
  bool NotInside = false;
  int32_t Level = 0;

  void Execute() override;
  virtual void WalkEntity(TElement* element);
  virtual bool GoInside(TElement* element);
  virtual bool VisitBefore(TElement* element) { return false; }
  virtual bool VisitAfter(TElement* element) { return false; }
  virtual void ProcessElement(TElement* element) {}
  virtual void BeginWalk() {}
};

// A recursor whose hooks are three tools given by a script.
class TRecursorWithTools : public TRecursor {
  SX_CLASS(TRecursorWithTools)
 public:
  TTool* GetBeforeTool() { return Tool(before_); }
  void SetBeforeTool(TTool* t) { before_ = t ? t->RefNumber() : 0; }
  TTool* GetAfterTool() { return Tool(after_); }
  void SetAfterTool(TTool* t) { after_ = t ? t->RefNumber() : 0; }
  TTool* GetQGoInsideTool() { return Tool(goInside_); }
  void SetQGoInsideTool(TTool* t) { goInside_ = t ? t->RefNumber() : 0; }

  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  bool VisitAfter(TElement* element) override;

 private:
  static TTool* Tool(int32_t ref) { return dynamic_cast<TTool*>(TObject::FromRefNumber(ref)); }
  int32_t before_ = 0, after_ = 0, goInside_ = 0;
};

void RegisterRecursorClasses();

#pragma once
// Tools do the work: they take an Input, may hold named parameters, work in
// Execute and leave the result in Output. A technology is a tool made of an
// ordered list of tools. Tools report progress and errors by posting
// framework messages and can be built from a tool model.
#include <string>

#include "framework/Element.h"
#include "framework/Message.h"
#include "framework/Models.h"

class TParameters : public TOwnerEntity {
  SX_CLASS(TParameters)
};

class TToolProperties : public TOwnerElement {
  SX_CLASS(TToolProperties)
};

// Carries a process's name and range (code 10) or position (code 11).
class TProgressMessage : public TNerionMessage {
  SX_CLASS(TProgressMessage)
 public:
  using TNerionMessage::TNerionMessage;
  std::string ProcessName;
  int32_t MinProgress = 0;
  int32_t MaxProgress = 0;
  int32_t Progress = 0;
};

class TTool : public TOwnerEntity {
  SX_CLASS(TTool)
 public:
  ~TTool() override;

  // State flags.
  bool Running = false;
  bool Busy = false;
  bool Idle = false;
  bool ZeroActivity = false;
  bool InProgress = false;
  bool NoProgress = false;
  bool Client = false;
  bool DynamicTool = false;
  int32_t Error = 0;

  TElement* GetInput() { return Live(input_); }
  // Virtual: tools that hand out results of their own (the expression
  // operators) keep them without reference numbers.
  virtual TElement* GetOutput() { return Live(output_); }
  virtual void SetInput(TElement* element);
  virtual void SetOutput(TElement* element);
  virtual TParameters* GetParameters();
  virtual void SetParameters(TParameters* parameters);
  virtual TElement* GetParameter(const std::string& name);
  virtual void SetParameter(const std::string& name, TElement* element);
  bool GetBreakWork() { return breakWork_; }
  virtual void SetBreakWork(bool flag);
  virtual void Execute();
  virtual bool CanFinish();
  virtual bool IdleCheck();
  virtual void ActivityStarted();
  virtual void ApplyModel();
  virtual void AfterApplyModel() {}
  virtual void BeforeStoreModel() {}
  virtual void StoreToModel();
  virtual void HandleMessage0(TNerionMessage& message, bool& handled) {}
  virtual void Finish(TNerionMessage& message, bool& handled);
  virtual void HandleToolDone(TNerionMessage& message, bool& handled) {}
  virtual void HandleMessage3(TNerionMessage& message, bool& handled) {}
  // Name of the property that takes the Index-th positional argument of a script command.
  virtual std::string GetParamName(int index) { return ""; }

  void HandleMessage(TNerionMessage& message, bool& handled) override;

  bool GetHighActivity() { return highActivity_; }
  void SetHighActivity(bool value);
  TToolModel* GetSelfModel();
  void SetSelfModel(TToolModel* model);
  void SetNextParameter(TElement* element);
  void AddParameter(TElement* element);
  void FreeParameter(TElement* element);

  // The progress protocol.
  void BeginProgress(const std::string& processName, int32_t min, int32_t max);
  void Progress(int32_t value);
  void ProgressText(const std::string& text);
  void EndProgress();

 protected:
  static TElement* Live(int32_t ref);

 private:
  void EndProgressWithoutPump();

  int32_t input_ = 0, output_ = 0;  // reference numbers: not owned
  bool breakWork_ = false;
  bool highActivity_ = false;
  TElement* parameters_ = nullptr;
  TElement* selfModel_ = nullptr;
};

// Sets the property that takes the Index-th positional argument, when the tool has one.
void SetToolParamByIndex(TTool* tool, int index, const std::string& text);

// The tool list of a technology; a message reaching it is handled by the technology.
class TTools : public TEnvelopeEntity {
  SX_CLASS(TTools)
};

class TTechnology : public TTool {
  SX_CLASS(TTechnology)
 public:
  TTools* GetTools();
  TTool* GetTool(int index);
  int ToolCount();

  virtual TTool* GetActiveTool();
  virtual int GetActiveIndex() { return activeIndex_; }
  virtual void SetActiveTool(TTool* tool);
  virtual void SetActiveIndex(int index);
  virtual void SetToolToAdd(TTool* tool) { AddTool(tool); }
  virtual TTool* AddTool(TTool* tool);
  virtual TTool* NewToolByModel(TToolModel* model);
  virtual TTool* AddToolByClassName(const std::string& className, const std::string& name);
  virtual TTool* InsertTool(int index, TTool* tool);
  virtual void SetToolToRemove(TTool* tool);
  virtual void FreeTool(TTool* tool);

  bool CanFinish() override;
  bool IdleCheck() override;
  void ActivityStarted() override;
  void ApplyModel() override;
  void AfterApplyModel() override;
  void BeforeStoreModel() override;
  void StoreToModel() override;
  void HandleToolDone(TNerionMessage& message, bool& handled) override;

 protected:
  TTools* ToolsIfAny();
  int activeIndex_ = -1;
};

class TSeqTechnology : public TTechnology {
  SX_CLASS(TSeqTechnology)
 public:
  void Execute() override;
};

class TSelectTechnology : public TTechnology {
  SX_CLASS(TSelectTechnology)
 public:
  int32_t SelIndex = 0;
  TTool* GetElseTool();
  void SetElseTool(TTool* tool);
  void Execute() override;

 private:
  int32_t elseTool_ = 0;
};

class TResultTool : public TTool {
  SX_CLASS(TResultTool)
 public:
  std::string Result;
};

class TBooleanTool : public TTool {
  SX_CLASS(TBooleanTool)
 public:
  bool Result = false;
};

void RegisterToolClasses();

/*
 * Units of work that take an input element, run Execute and leave an output element, together with
 * technologies, which are tools that own and run other tools. Parameters, models and child tools
 * are kept as owned elements, while input and output are held by reference number. A tool can be
 * built from a model, which supplies property values, links and, for a technology, its child
 * tools; StoreToModel writes the values back. Completion and progress travel as messages: a tool
 * that finishes posts message 1 to its owners, and a technology answers it by freeing the sender.
 */
#include "framework/Tools.h"

#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "rtl/Application.h"
#include "rtl/System.h"

// ---------------------------------------------------------------- small classes

const TClassInfo& TParameters::StaticClass() {
  return rtl::PlainClassInfo<TParameters>("TParameters", TOwnerEntity::StaticClass(), "T_Tool");
}

const TClassInfo& TToolProperties::StaticClass() {
  return rtl::PlainClassInfo<TToolProperties>("TToolProperties", TOwnerElement::StaticClass(), "T_Tool");
}

const TClassInfo& TProgressMessage::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TProgressMessage>("TProgressMessage", &TNerionMessage::StaticClass(), "T_Tool")
      .field("ProcessName", &TProgressMessage::ProcessName)
      .field("MinProgress", &TProgressMessage::MinProgress)
      .field("MaxProgress", &TProgressMessage::MaxProgress)
      .field("Progress", &TProgressMessage::Progress);
  return info;
}

const TClassInfo& TResultTool::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TResultTool>("TResultTool", &TTool::StaticClass(), "T_Tool")
      .field("Result", &TResultTool::Result).stored(false);
  return info;
}

const TClassInfo& TBooleanTool::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TBooleanTool>("TBooleanTool", &TTool::StaticClass(), "T_Tool")
      .field("Result", &TBooleanTool::Result).stored(false);
  return info;
}

// ---------------------------------------------------------------- TTool

const TClassInfo& TTool::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTool>("TTool", &TOwnerEntity::StaticClass(), "T_Tool")
      .prop("Input", &TTool::GetInput, &TTool::SetInput).stored(false)
      .prop("Output", &TTool::GetOutput, &TTool::SetOutput).stored(false)
      .field("Busy", &TTool::Busy).stored(false)
      .field("Idle", &TTool::Idle).stored(false)
      .field("ZeroActivity", &TTool::ZeroActivity)
      .prop("HighActivity", &TTool::GetHighActivity, &TTool::SetHighActivity)
      .field("InProgress", &TTool::InProgress).stored(false)
      .prop("BreakWork", &TTool::GetBreakWork, &TTool::SetBreakWork).stored(false)
      .field("DynamicTool", &TTool::DynamicTool)
      .prop("SelfModel", &TTool::GetSelfModel, &TTool::SetSelfModel).stored(false)
      .field("Error", &TTool::Error).stored(false)
      .write("NextParameter", &TTool::SetNextParameter)
      .field("NoProgress", &TTool::NoProgress)
      .field("Client", &TTool::Client);
  return info;
}

// A progress still open is closed here, so its receivers get the end message.
TTool::~TTool() {
  if (InProgress) EndProgressWithoutPump();
}

// Input, output and similar references go through this lookup instead of stored pointers. The
// result may be null and has to be tested.
TElement* TTool::Live(int32_t ref) {
  // A living element is told by its class, without a run-time cast.
  TObject* object = TObject::FromRefNumber(ref);
  if (object && object->Is<TElement>()) return static_cast<TElement*>(object);
  return dynamic_cast<TElement*>(object);
}

// Just the number is kept: the tool does not take ownership of its input or output.
void TTool::SetInput(TElement* element) { input_ = element ? element->RefNumber() : 0; }
void TTool::SetOutput(TElement* element) { output_ = element ? element->RefNumber() : 0; }

// Does not return null. The stored pointer counts only while it is still in the element list;
// otherwise a new set of parameters is created and owned by the tool.
TParameters* TTool::GetParameters() {
  if (!parameters_ || IndexOf(parameters_) < 0) {
    auto* p = new TParameters;
    parameters_ = p;
    SetNextElement(p);
  }
  return static_cast<TParameters*>(parameters_);
}

// Takes the new set into the tool's own elements and frees the old one, unless that has already
// left the list. The early return keeps a set from being freed when it is assigned to itself.
void TTool::SetParameters(TParameters* parameters) {
  if (parameters == parameters_) return;
  if (parameters_ && IndexOf(parameters_) >= 0) FreeElement(parameters_);
  parameters_ = parameters;
  if (parameters) SetNextElement(parameters);
}

TElement* TTool::GetParameter(const std::string& name) { return FindAliasedElement(GetParameters(), name); }

void TTool::SetParameter(const std::string& name, TElement* element) {
  SetAliasedElement(GetParameters(), name, element);
}

// The element's own name serves as the parameter name.
void TTool::SetNextParameter(TElement* element) {
  if (element) SetParameter(element->GetName(), element);
}

void TTool::AddParameter(TElement* element) { GetParameters()->SetNextElement(element); }
void TTool::FreeParameter(TElement* element) { GetParameters()->FreeElement(element); }

void TTool::SetBreakWork(bool flag) { breakWork_ = flag; }

// The base version just marks the tool as running; derived tools supply the work.
void TTool::Execute() { Running = true; }

bool TTool::CanFinish() { return true; }

// Records that the application has gone idle and answers whether this tool is idle too.
// ZeroActivity stays set until ActivityStarted, and SetHighActivity relies on it.
bool TTool::IdleCheck() {
  ZeroActivity = true;
  return !highActivity_;
}

void TTool::ActivityStarted() { ZeroActivity = false; }

void TTool::SetHighActivity(bool value) {
  highActivity_ = value;
  // If IdleCheck was answered with false because of this tool, the end of its work is announced
  // now with message 30.
  if (!value && ZeroActivity) PostMessageTo(30, nullptr, nullptr);
}

TToolModel* TTool::GetSelfModel() {
  // A model removed from the element list is forgotten here, so the pointer returned is one the
  // tool still owns.
  if (selfModel_ && IndexOf(selfModel_) < 0) selfModel_ = nullptr;
  return static_cast<TToolModel*>(selfModel_);
}

void TTool::SetSelfModel(TToolModel* model) {
  // Going through the getter also clears a stale pointer, so the FreeElement call below gets just
  // a model still in the list.
  if (model == GetSelfModel()) return;
  if (selfModel_) FreeElement(selfModel_);
  selfModel_ = model;
  if (model) SetNextElement(model);
}

// Sets up the tool from its model: first the listed properties, each value followed by that
// property's links, and then the links of the model itself. A property marked LinkOnly gets no
// value, but its links are still applied. Without a model a message is posted and nothing changes.
void TTool::ApplyModel() {
  TToolModel* model = GetSelfModel();
  if (!model) {
    PostTextMessage(8, "Tool: " + GetName() + " class: " + ClassName() + " Has no model!", nullptr);
    return;
  }
  // Set first, because TTechnology::ApplyModel reads it afterwards to decide whether child tools
  // are built.
  DynamicTool = model->DynamicTool;
  if (!model->GetNoModelProperties()) {
    TModelProperties* props = model->GetModelProperties();
    // The loop walks a copy, since setting a property may run code that changes the list.
    for (TElement* e : std::vector<TElement*>(props->Items())) {
      auto* pm = dynamic_cast<TPropertyModel*>(e);
      if (!pm) continue;
      if (!pm->LinkOnly) SetPropValue(pm->GetName(), pm->Value);
      if (!pm->GetNoLinks())
        for (TElement* l : std::vector<TElement*>(pm->GetLinks()->Items())) ApplyModelLink(dynamic_cast<TModelLink*>(l));
    }
  }
  if (!model->GetNoLinks())
    for (TElement* l : std::vector<TElement*>(model->GetLinks()->Items())) ApplyModelLink(dynamic_cast<TModelLink*>(l));
}

// Saves values just for properties the model already lists. It adds no entries and leaves the
// links alone.
void TTool::StoreToModel() {
  TToolModel* model = GetSelfModel();
  if (!model || model->GetNoModelProperties()) return;
  for (TElement* e : model->GetModelProperties()->Items())
    if (auto* pm = dynamic_cast<TPropertyModel*>(e)) pm->Value = GetPropValue(pm->GetName());
}

// If CanFinish refuses, Running stays set and nothing is posted, so the request has to be sent
// again later. The tool does not free itself; its owner does that on receiving message 1.
void TTool::Finish(TNerionMessage&, bool&) {
  if (!CanFinish()) return;
  Running = false;
  PostToOwners(1, nullptr);
}

void TTool::HandleMessage(TNerionMessage& message, bool& handled) {
  handled = false;
  // The base class sees the message first, and the tool's own handlers run just when it was left
  // unhandled.
  TOwnerEntity::HandleMessage(message, handled);
  if (handled) return;
  switch (message.Message) {
    case 0: HandleMessage0(message, handled); break;
    case 1: HandleToolDone(message, handled); break;
    case 2: Finish(message, handled); break;
    case 3: HandleMessage3(message, handled); break;
    default: break;
  }
}

// Opens a progress with message 10, from the main thread and unless NoProgress is set. Otherwise
// InProgress is not raised here, and the later progress calls return without posting, so callers
// need no checks of their own.
void TTool::BeginProgress(const std::string& processName, int32_t min, int32_t max) {
  if (NoProgress || !rtl::IsMainThread()) return;
  auto* m = new TProgressMessage(10, this, nullptr, nullptr);
  m->ProcessName = processName;
  m->MinProgress = min;
  m->MaxProgress = max;
  m->Post();
  // Set before the queue is pumped, so handlers running there already see the progress as open.
  InProgress = true;
  Application().ProcessMessages();
}

// Posts the value without pumping the queue, unlike BeginProgress and EndProgress.
void TTool::Progress(int32_t value) {
  if (!InProgress) return;
  auto* m = new TProgressMessage(11, this, nullptr, nullptr);
  m->Progress = value;
  m->Post();
}

void TTool::ProgressText(const std::string& text) {
  if (InProgress) PostTextMessage(14, text, nullptr);
}

// A second call does nothing, because InProgress is cleared by the first.
void TTool::EndProgress() {
  if (!InProgress) return;
  EndProgressWithoutPump();
  Application().ProcessMessages();
}

// While the tool is being destroyed the queue is not pumped: its handlers
// could reach the half-destroyed tool.
void TTool::EndProgressWithoutPump() {
  PostMessageTo(13, nullptr, nullptr);
  InProgress = false;
}

void SetToolParamByIndex(TTool* tool, int index, const std::string& text) {
  if (!tool) return;
  // An empty name means there is no parameter at that index, and the text is dropped.
  std::string name = tool->GetParamName(index);
  if (!name.empty()) tool->SetPropValue(name, text);
}

// ---------------------------------------------------------------- TTechnology

const TClassInfo& TTools::StaticClass() {
  return rtl::PlainClassInfo<TTools>("TTools", TEnvelopeEntity::StaticClass(), "T_Tool");
}

const TClassInfo& TTechnology::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTechnology>("TTechnology", &TTool::StaticClass(), "T_Tool")
      .prop("ActiveTool", &TTechnology::GetActiveTool, &TTechnology::SetActiveTool).stored(false)
      .write("ToolToAdd", &TTechnology::SetToolToAdd)
      .writeT<TToolModel*>("NewToolByModel", [](TTechnology& t, TToolModel* m) { t.NewToolByModel(m); })
      .write("ToolToFree", &TTechnology::FreeTool)
      .write("ToolToRemove", &TTechnology::SetToolToRemove);
  return info;
}

// Queries use this form, so that merely counting or reading tools does not create the container;
// GetTools creates it when a tool is to be added.
TTools* TTechnology::ToolsIfAny() { return FindByClass<TTools>(); }

TTools* TTechnology::GetTools() {
  if (TTools* t = ToolsIfAny()) return t;
  auto* t = new TTools;
  SetNextElement(t);
  return t;
}

int TTechnology::ToolCount() {
  TTools* t = ToolsIfAny();
  return t ? t->GetCount() : 0;
}

// Returns null for an index out of range and also for an entry that is not a tool, so loops over
// ToolCount have to test the result.
TTool* TTechnology::GetTool(int index) {
  TTools* t = ToolsIfAny();
  if (!t || index < 0 || index >= t->GetCount()) return nullptr;
  return dynamic_cast<TTool*>(t->Items()[index]);
}

// The active tool is kept as a position, not a reference, so the range is checked again at each
// read.
TTool* TTechnology::GetActiveTool() {
  if (activeIndex_ < 0 || activeIndex_ >= ToolCount()) return nullptr;
  return GetTool(activeIndex_);
}

// Null, or a tool that is not in the container, leaves no tool active.
void TTechnology::SetActiveTool(TTool* tool) {
  TTools* t = ToolsIfAny();
  activeIndex_ = t && tool ? t->IndexOf(tool) : -1;
}

void TTechnology::SetActiveIndex(int index) { activeIndex_ = index >= 0 && index < ToolCount() ? index : -1; }

// The container becomes the owner; the same pointer is returned for further use.
TTool* TTechnology::AddTool(TTool* tool) {
  if (tool) GetTools()->SetNextElement(tool);
  return tool;
}

TTool* TTechnology::AddToolByClassName(const std::string& className, const std::string& name) {
  TElement* e = GetTools()->AddNewElement(className, name);
  return dynamic_cast<TTool*>(e);
}

TTool* TTechnology::InsertTool(int index, TTool* tool) {
  if (tool) GetTools()->InsertElement(index, tool);
  return tool;
}

void TTechnology::SetToolToRemove(TTool* tool) {
  if (TTools* t = ToolsIfAny()) t->SetElementToRemove(tool);
}

void TTechnology::FreeTool(TTool* tool) {
  if (TTools* t = ToolsIfAny()) t->FreeElement(tool);
}

// Builds a tool of the class named in the model. The class is checked before anything is created,
// so a wrong name leaves the technology unchanged. ApplyModel comes last because it needs the
// model already attached by SetSelfModel.
TTool* TTechnology::NewToolByModel(TToolModel* model) {
  if (!model || model->ElementClassName.empty()) return nullptr;
  const TClassInfo* cls = FindElementClass(model->ElementClassName);
  if (!cls) {
    PostTextMessage(8, "Unknown class: " + model->ElementClassName, nullptr);
    return nullptr;
  }
  if (!cls->InheritsFrom(TTool::StaticClass())) {
    PostTextMessage(8, "Class: " + model->ElementClassName + " is not a Tool", nullptr);
    return nullptr;
  }
  auto* tool = dynamic_cast<TTool*>(cls->Create());
  if (!tool) return nullptr;
  tool->SetName(model->GetName());
  AddTool(tool);
  // The named property belongs to this technology, not to the new tool, and receives the tool's
  // reference number.
  if (!model->AttachToPropertyName.empty()) SetPropInteger(model->AttachToPropertyName, tool->RefNumber());
  tool->SetSelfModel(model);
  tool->ApplyModel();
  return tool;
}

// One child that refuses holds back the whole technology; with no children it may finish.
bool TTechnology::CanFinish() {
  for (int i = 0; i < ToolCount(); ++i)
    if (TTool* t = GetTool(i); t && !t->CanFinish()) return false;
  return true;
}

bool TTechnology::IdleCheck() {
  bool idle = TTool::IdleCheck();
  // The child is called before idle is tested. In the reverse order, short-circuiting would skip
  // the remaining children once one is busy, and their ZeroActivity would not be set.
  for (int i = 0; i < ToolCount(); ++i)
    if (TTool* t = GetTool(i)) idle = t->IdleCheck() && idle;
  return idle;
}

void TTechnology::ActivityStarted() {
  TTool::ActivityStarted();
  for (int i = 0; i < ToolCount(); ++i)
    if (TTool* t = GetTool(i)) t->ActivityStarted();
}

// Child tools are built after the technology's own properties are in place, and not for a dynamic
// tool.
void TTechnology::ApplyModel() {
  TTool::ApplyModel();
  if (GetSelfModel() && !DynamicTool) AfterApplyModel();
}

// Creates a child for each tool model listed. A child that is itself a technology does the same in
// its own ApplyModel, so a whole tree is built from the top. The list is copied because
// SetSelfModel hands the models to the new tools, which could alter it.
void TTechnology::AfterApplyModel() {
  TToolModel* model = GetSelfModel();
  if (!model || model->GetNoModelTools()) return;
  for (TElement* e : std::vector<TElement*>(model->GetModelTools()->Items()))
    if (auto* tm = dynamic_cast<TToolModel*>(e)) NewToolByModel(tm);
}

// Saves the technology first and then its children, which repeat this for their own.
void TTechnology::StoreToModel() {
  TTool::StoreToModel();
  for (int i = 0; i < ToolCount(); ++i)
    if (TTool* t = GetTool(i)) t->StoreToModel();
}

// Values have to be written to the models before the tools are freed, since they are read from the
// living tools.
void TTechnology::BeforeStoreModel() {
  StoreToModel();
  if (TTools* t = ToolsIfAny()) t->FreeAll();
}

// Reached through message 1, which a child posts from Finish. The child is freed here, in its
// owner's handler, and not inside its own method.
void TTechnology::HandleToolDone(TNerionMessage& message, bool& handled) {
  FreeTool(dynamic_cast<TTool*>(message.Sender));
  handled = true;
}

// ---------------------------------------------------------------- sequences and selections

const TClassInfo& TSeqTechnology::StaticClass() {
  return rtl::PlainClassInfo<TSeqTechnology>("TSeqTechnology", TTechnology::StaticClass(), "T_Tool");
}

// Runs the tools as a chain: the output of one becomes the input of the next. With tools A and B,
// input x goes to A, and what A puts out goes to B. Afterwards both Input and Output of the
// sequence hold the last tool's result.
void TSeqTechnology::Execute() {
  Running = true;
  if (GetCount() == 0) return;
  // The count is taken once, so tools added during the run are not executed, and an index that no
  // longer has a tool is skipped.
  int count = ToolCount();
  for (int i = 0; i < count; ++i) {
    TTool* tool = GetTool(i);
    if (!tool) continue;
    // Marks the tool being run as active; after the loop the last one run stays active.
    activeIndex_ = i;
    tool->SetParameters(GetParameters());
    tool->SetInput(GetInput());
    tool->Execute();
    SetOutput(tool->GetOutput());
    SetInput(GetOutput());
  }
}

const TClassInfo& TSelectTechnology::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSelectTechnology>("TSelectTechnology", &TTechnology::StaticClass(), "T_Tool")
      .field("SelIndex", &TSelectTechnology::SelIndex)
      .prop("ElseTool", &TSelectTechnology::GetElseTool, &TSelectTechnology::SetElseTool);
  return info;
}

TTool* TSelectTechnology::GetElseTool() { return dynamic_cast<TTool*>(Live(elseTool_)); }

// Null is ignored, so an else tool once set can be replaced but not cleared. A new one is added to
// the technology itself rather than to the tools container, so it is not counted by ToolCount or
// reached by SelIndex.
void TSelectTechnology::SetElseTool(TTool* tool) {
  if (!tool) return;
  elseTool_ = tool->RefNumber();
  if (IndexOf(tool) < 0) SetNextElement(tool);
}

// Runs one tool: the one at SelIndex, or the else tool if that index is out of range or holds no
// tool. With 3 tools, SelIndex 3 picks the else tool. If there is none either, Output keeps its
// former value.
void TSelectTechnology::Execute() {
  TTool* chosen = nullptr;
  if (ToolCount() > 0 && SelIndex >= 0 && SelIndex < ToolCount()) chosen = GetTool(SelIndex);
  if (!chosen) chosen = GetElseTool();
  if (!chosen) return;
  chosen->SetInput(GetInput());
  chosen->Execute();
  SetOutput(chosen->GetOutput());
}

void RegisterToolClasses() {
  for (const TClassInfo* c :
       {&TProgressMessage::StaticClass(), &TToolProperties::StaticClass(), &TTool::StaticClass(),
        &TResultTool::StaticClass(), &TBooleanTool::StaticClass(), &TTechnology::StaticClass(),
        &TSeqTechnology::StaticClass(), &TSelectTechnology::StaticClass(), &TParameters::StaticClass(),
        &TTools::StaticClass()})
    RegisterElementClass(*c);
}

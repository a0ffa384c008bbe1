/*
 * Walks a tree of elements and draws each one on a device with the interpreter chosen for it. A
 * run begins in Execute or with a run message; TUniversalInterpret repeats the walk for each
 * script pass and, when tiled, for each tile. ProcessElement draws with the script's choice, or
 * with the layer's own interpreter while VisitBefore has switched InterpretByLayer on and
 * VisitAfter has not yet switched it off. Drawing interpreters must be opened with the device
 * before they draw, which BeforeRun and VisitBefore do. A break is a flag that ProcessElement
 * turns into an exception, and TInterpret::Execute catches it.
 */
#include "framework/Interpret.h"

#include <algorithm>

#include "framework/Device.h"
#include "framework/InterpretScript.h"
#include "framework/NerionClasses.h"
#include "framework/TileDevice.h"
#include "framework/TimeElements.h"
#include "rtl/Application.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

constexpr uint32_t kInterpretTick = 200;  // milliseconds between two looks at the queue

// An element we hold by reference number, when it still lives and is a C.
template <class C>
C* LiveAs(int32_t ref) {
  // Zero stands for no reference and skips the lookup. The checked cast also gives nullptr for a
  // live element of another class, so callers need a single null test.
  return ref ? dynamic_cast<C*>(TObject::FromRefNumber(ref)) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- TInterpret

const TClassInfo& TInterpret::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TInterpret>("TInterpret", &TRecursor::StaticClass(), "Interpret")
      .prop("Device", &TInterpret::GetDevice, &TInterpret::SetDevice)
      .write("NextSubInterpret", &TInterpret::SetNextSubInterpret)
      .field("NoRect", &TInterpret::NoRect)
      .field("NoResetReviewByELement", &TInterpret::NoResetReviewByELement);
  return info;
}

TInterpret::TInterpret() { Init(); }

// Read the device through here and not from device_. The pointer is compared with the element list
// first, so a device that was removed reads as nullptr instead of as a stale address.
TDevice* TInterpret::GetDevice() {
  if (device_ && IndexOf(device_) < 0) device_ = nullptr;  // taken away meanwhile
  return device_;
}

// The old device is detached, not freed. ExecuteTiled depends on this: it swaps the target for the
// tile device and puts the same target back at the end.
void TInterpret::SetDevice(TDevice* device) {
  TDevice* old = GetDevice();
  if (old == device) return;
  if (old) SetElementToRemove(old);
  device_ = device;
  if (device) SetNextElement(device);
}

void TInterpret::SetNextSubInterpret(TInterpret* interpret) {
  if (interpret) AddTool(interpret);
}

// Returns a snapshot of the tools that are interpreters, in tool order, so the loops over it do
// not depend on the tool list staying unchanged while a sub-interpreter works.
std::vector<TInterpret*> TInterpret::SubInterprets() {
  std::vector<TInterpret*> subs;
  for (int i = 0, n = ToolCount(); i < n; ++i)
    if (auto* sub = dynamic_cast<TInterpret*>(GetTool(i))) subs.push_back(sub);
  return subs;
}

void TInterpret::FreeSubInterprets() {
  if (TTools* tools = ToolsIfAny()) tools->FreeAll();
}

// Clears the break flag and Busy before the device is set, so an interpreter that was stopped
// earlier can run again. The same device goes to the whole tree of sub-interpreters.
void TInterpret::Open(TDevice* device) {
  SetBreakWork(false);
  Busy = false;
  SetDevice(device);
  for (TInterpret* sub : SubInterprets()) sub->Open(device);
}

void TInterpret::Close() {
  SetDevice(nullptr);
  for (TInterpret* sub : SubInterprets()) sub->Close();
}

// Busy keeps a second run from starting inside the first, which could otherwise happen when
// messages are handled in mid-run. AfterRun is reached when the walk ends without an exception.
// The break flag is cleared last, so a stop request ends this run and does not carry over to the
// next.
void TInterpret::Execute() {
  if (Busy) return;
  Busy = true;
  try {
    BeforeRun();
    TRecursor::Execute();
    AfterRun();
  } catch (...) {
    // A stopped or failed run ends here; what was drawn stays drawn.
  }
  Busy = false;
  SetBreakWork(false);
}

void TInterpret::SetBreakWork(bool flag) {
  TRecursor::SetBreakWork(flag);
  for (TInterpret* sub : SubInterprets()) sub->SetBreakWork(flag);
}

// More than one sub-interpreter can take the same element. They run in tool order, and the output
// of each is collected before the next one starts.
void TInterpret::ProcessElement(TElement* element) {
  for (TInterpret* sub : SubInterprets()) {
    if (!sub->Accepts(element)) continue;
    sub->SetInput(element);
    sub->Execute();
    TakeOutput(sub->GetOutput());
  }
}

// The base class gets the message first; codes 34 (run) and 35 (review) are looked at here if it
// left the message unhandled.
void TInterpret::HandleMessage(TNerionMessage& message, bool& handled) {
  TRecursor::HandleMessage(message, handled);
  if (handled) return;
  if (message.Message == 34) HandleRunMessage(message, handled);
  else if (message.Message == 35) HandleReviewMessage(message, handled);
}

void TInterpret::HandleRunMessage(TNerionMessage& message, bool& handled) {
  // Set before the Busy test, so a request that arrives during a run counts as handled and is
  // dropped, not passed on.
  handled = true;
  if (Busy) return;
  if (!message.Data) {
    Execute();
    return;
  }
  // The input is remembered by number and not by pointer, because the run may free that element.
  // If it is gone afterwards, LiveAs gives nullptr and the input is simply empty.
  int32_t saved = GetInput() ? GetInput()->RefNumber() : 0;
  SetInput(message.Data);
  Execute();
  SetInput(LiveAs<TElement>(saved));
}

// ---------------------------------------------------------------- TInterpretLayer

const TClassInfo& TInterpretLayer::StaticClass() {
  // Interpret is marked as not stored. InterpretName stands in for it: it reads as the class name,
  // and its setter builds a new object from a name.
  static const TClassInfo info = rtl::ClassBuilder<TInterpretLayer>("TInterpretLayer", &TRectEntity::StaticClass(), "Interpret")
      .prop("LayerClassName", &TInterpretLayer::GetLayerClassName, &TInterpretLayer::SetLayerClassName)
      .field("LayerType", &TInterpretLayer::LayerType)
      .field("Path", &TInterpretLayer::Path)
      .prop("Color", &TInterpretLayer::GetColor, &TInterpretLayer::SetColor)
      .prop("UseColor", &TInterpretLayer::GetUseColor, &TInterpretLayer::SetUseColor)
      .prop("Symbol", &TInterpretLayer::GetSymbol, &TInterpretLayer::SetSymbol)
      .prop("UseSymbol", &TInterpretLayer::GetUseSymbol, &TInterpretLayer::SetUseSymbol)
      .field("SwitchedOff", &TInterpretLayer::SwitchedOff)
      .prop("Interpret", &TInterpretLayer::GetInterpret, &TInterpretLayer::SetInterpret).stored(false)
      .prop("InterpretName", &TInterpretLayer::GetInterpretName, &TInterpretLayer::SetInterpretName)
      .field("MinScaleNumber", &TInterpretLayer::MinScaleNumber)
      .field("MaxScaleNumber", &TInterpretLayer::MaxScaleNumber)
      .field("VirtualScale", &TInterpretLayer::VirtualScale)
      .field("BackVirtualScale", &TInterpretLayer::BackVirtualScale)
      .prop("AsText", &TInterpretLayer::GetAsText, &TInterpretLayer::SetAsText)
      .field("Transparency", &TInterpretLayer::Transparency);
  return info;
}

// Goes through SetInterpret so that the interpreter is deleted when nobody else owns it and left
// alone otherwise.
TInterpretLayer::~TInterpretLayer() { SetInterpret(nullptr); }

std::string TInterpretLayer::GetLayerClassName() { return layerClass_ ? layerClass_->Name : std::string(); }

void TInterpretLayer::SetLayerClassName(const std::string& name) { layerClass_ = FindElementClass(name); }

// The value is kept here as well as passed on, so it can be set before there is an interpreter;
// SetInterpret hands it over later. The other three drawing settings work the same way.
void TInterpretLayer::SetColor(int32_t value) {
  color_ = value;
  if (interpret_) interpret_->SetPropInteger("COLOR", value);
}

void TInterpretLayer::SetUseColor(bool value) {
  useColor_ = value;
  if (interpret_) interpret_->SetPropBoolean("USECOLOR", value);
}

void TInterpretLayer::SetSymbol(int32_t value) {
  symbol_ = value;
  if (interpret_) interpret_->SetPropInteger("SYMBOL", value);
}

void TInterpretLayer::SetUseSymbol(bool value) {
  useSymbol_ = value;
  if (interpret_) interpret_->SetPropBoolean("USESYMBOL", value);
}

std::string TInterpretLayer::GetInterpretName() { return interpret_ ? interpret_->ClassName() : std::string(); }

void TInterpretLayer::SetInterpretName(const std::string& name) {
  if (interpret_ && rtl::SameText(name, interpret_->GetName())) return;
  TElement* made = CreateElementByName(name);
  auto* interpret = dynamic_cast<TInterpret*>(made);
  // The name may belong to an element that is no interpreter. Nothing holds that object yet, so it
  // is deleted here, and the layer ends up with no interpreter.
  if (made && !interpret) delete made;
  SetInterpret(interpret);
}

// Setting the same interpreter again changes nothing. Otherwise interpret_ is switched before the
// old object is deleted, so the member does not point at a dying object.
void TInterpretLayer::SetInterpret(TInterpret* interpret) {
  if (interpret == interpret_) return;
  TInterpret* old = interpret_;
  interpret_ = interpret;
  // An interpreter that others hold as well stays theirs.
  if (old && old->GetOwnersCount() == 0) delete old;
  if (!interpret_) return;
  // The layer's settings replace whatever the new interpreter came with.
  interpret_->SetPropInteger("COLOR", color_);
  interpret_->SetPropInteger("SYMBOL", symbol_);
  interpret_->SetPropBoolean("USECOLOR", useColor_);
  interpret_->SetPropBoolean("USESYMBOL", useSymbol_);
}

// Both limits are exclusive and 0 means no limit. With a minimum of 1000 and a maximum of 5000,
// scale 1000 is hidden, 1001 is shown and 5000 is hidden again. A transparency of 100 hides the
// layer at every scale.
bool TInterpretLayer::IsVisibleAt(double scale) {
  if (SwitchedOff || Transparency == 100) return false;
  if (MinScaleNumber != 0 && !(scale > MinScaleNumber)) return false;
  if (MaxScaleNumber != 0 && !(scale < MaxScaleNumber)) return false;
  return true;
}

// ---------------------------------------------------------------- TInterpretContainer

const TClassInfo& TInterpretContainer::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TInterpretContainer>("TInterpretContainer", &TRectEntity::StaticClass(), "Interpret");
  return info;
}

// Growth is limited to elements with a rectangle; others, and nullptr, go to the base class
// without touching the container's extent.
void TInterpretContainer::SetNextElement(TElement* element) {
  TRectEntity::SetNextElement(element);
  if (element && element->Is<TRectEntity>()) GrowBy(element);
}

// ---------------------------------------------------------------- TUniversalInterpret

const TClassInfo& TUniversalInterpret::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TUniversalInterpret>("TUniversalInterpret", &TInterpret::StaticClass(), "Interpret")
      .read("Timer", &TUniversalInterpret::GetTimer).stored(false)
      .prop("Script", &TUniversalInterpret::GetScript, &TUniversalInterpret::SetScript)
      .field("CanGoInside", &TUniversalInterpret::CanGoInside)
      .field("Counter", &TUniversalInterpret::Counter).def(0)
      .prop("Interpret", &TUniversalInterpret::GetInterpret, &TUniversalInterpret::SetInterpret).stored(false)
      .field("Tile", &TUniversalInterpret::Tile)
      .field("TilePart", &TUniversalInterpret::TilePart)
      .prop("TileDevice", &TUniversalInterpret::GetTileDevice, &TUniversalInterpret::SetTileDevice).stored(false)
      .field("InterpretByLayer", &TUniversalInterpret::InterpretByLayer)
      .write("FrameElement", &TUniversalInterpret::SetFrameElement);
  return info;
}

// Created on first use and again if the old timer was removed, so the result is not null. The
// number finds the live object and IndexOf confirms that it is still ours.
TTickElement* TUniversalInterpret::GetTimer() {
  if (auto* timer = LiveAs<TTickElement>(timerRef_); timer && IndexOf(timer) >= 0) return timer;
  auto* timer = new TTickElement;
  timer->Interval = kInterpretTick;
  SetNextElement(timer);
  timerRef_ = timer->RefNumber();
  return timer;
}

TInterpretScript* TUniversalInterpret::GetScript() {
  auto* script = LiveAs<TInterpretScript>(scriptRef_);
  return script && IndexOf(script) >= 0 ? script : nullptr;
}

// Unlike a replaced device, the old script is freed, so pointers to it or its items must not be
// kept across this call.
void TUniversalInterpret::SetScript(TInterpretScript* script) {
  TInterpretScript* old = GetScript();
  if (old == script) return;
  if (old) FreeElement(old);
  scriptRef_ = script ? script->RefNumber() : 0;
  if (script) SetNextElement(script);
}

TInterpret* TUniversalInterpret::GetInterpret() { return LiveAs<TInterpret>(interpretRef_); }

// Held by number without ownership: the current interpreter belongs to the script or to a layer,
// and Draw changes it for each element drawn.
void TUniversalInterpret::SetInterpret(TInterpret* interpret) { interpretRef_ = interpret ? interpret->RefNumber() : 0; }

// The default is the transparent kind, which SetFrameElement needs. With another kind set through
// SetTileDevice, a frame element is ignored.
TTileDevice* TUniversalInterpret::GetTileDevice() {
  if (auto* tile = LiveAs<TTileDevice>(tileRef_); tile && IndexOf(tile) >= 0) return tile;
  auto* tile = new TTransparentTileDevice;
  SetNextElement(tile);
  tileRef_ = tile->RefNumber();
  return tile;
}

void TUniversalInterpret::SetTileDevice(TTileDevice* device) {
  auto* old = LiveAs<TTileDevice>(tileRef_);
  if (old == device) return;
  if (old && IndexOf(old) >= 0) FreeElement(old);
  tileRef_ = device ? device->RefNumber() : 0;
  if (device) SetNextElement(device);
}

void TUniversalInterpret::SetFrameElement(TElement* element) {
  if (auto* tile = dynamic_cast<TTransparentTileDevice*>(GetTileDevice())) tile->SetFrame(element);
}

void TUniversalInterpret::Execute() {
  if (Busy) return;
  if (Tile) ExecuteTiled();
  else RunPasses();
}

// Walks the whole input once for each pass. SetPass selects the list of rules in use, and an error
// from it ends the run before that pass is drawn.
void TUniversalInterpret::RunPasses() {
  TInterpretScript* script = GetScript();
  if (!script) return;
  for (int32_t pass = 0; pass < script->GetPassesCount(); ++pass) {
    script->SetPass(pass);
    if (script->GetIsError()) break;
    // The qualified call matters: a virtual Execute would come back to this class and start the
    // passes over again.
    TInterpret::Execute();
  }
}

void TUniversalInterpret::ExecuteTiled() {
  TDevice* target = GetDevice();
  TTileDevice* tile = GetTileDevice();
  try {
    // Prepare needs the real target, so it runs before the devices are swapped. From SetDevice on,
    // BeforeRun opens the interpreters with the tile device.
    tile->Prepare(target);
    SetDevice(tile);
    const int32_t count = tile->TileCount;
    if (count > 1) {
      BeginProgress("Interpretace Bitmapových Dlaždic", 0, count);
      ProgressText("Inicializace....");
    }
    // Done ends the loop; n serves the progress text, which reads 1 of 4, 2 of 4 and so on when
    // there are four tiles.
    for (int32_t n = 1; !tile->Done; ++n) {
      if (count > 1) ProgressText("Interpretace " + rtl::IntToStr(n) + ". dlaždice z " + rtl::IntToStr(count));
      tile->Open();
      RunPasses();
      tile->Close();
      tile->NextTile();
    }
  } catch (...) {
    // As any failed run: it ends here, and the target is the device again.
  }
  SetDevice(target);
  EndProgress();
}

// Runs at the start of each pass, so Counter starts from zero again and the first look at the
// queue comes one full interval after the pass begins.
void TUniversalInterpret::BeforeRun() {
  if (TInterpretScript* script = GetScript()) script->OpenItem(GetDevice());
  GetTimer()->Restart();
  Counter = 0;
}

void TUniversalInterpret::AfterRun() {
  if (TInterpretScript* script = GetScript()) script->CloseItem();
  // Posted for each pass that finishes: two passes over three tiles give every owner six messages.
  PostToOwners(3, nullptr);
}

void TUniversalInterpret::SetBreakWork(bool flag) {
  TInterpret::SetBreakWork(flag);
  try {
    // The interpreter now drawing comes from the script or a layer, so the base call, which covers
    // the tools, may not reach it. The test against this prevents endless recursion.
    if (TInterpret* current = GetInterpret(); current && current != this) current->SetBreakWork(flag);
  } catch (...) {
  }
}

void TUniversalInterpret::HandleRunMessage(TNerionMessage& message, bool& handled) {
  Application().ProcessMessages();
  TDevice* device = GetDevice();
  // A run over the whole input opens the device first; a run for a single element leaves out that
  // step and goes straight to drawing.
  if (!message.Data && device) device->Open();
  TInterpret::HandleRunMessage(message, handled);
  // The run may have replaced or removed the device, so the saved pointer is compared with the
  // current one before it is used.
  if (device && device == GetDevice()) device->Close();
}

// Redraws the part of the page around one element. The clip box is the overlap of the element's
// inflated box and the current clip: X from 10 to 50 against a clip from 30 to 100 leaves 30 to
// 50. Without a rectangle element or a device the message stays unhandled.
void TUniversalInterpret::HandleReviewMessage(TNerionMessage& message, bool& handled) {
  Application().ProcessMessages();
  auto* placed = dynamic_cast<TRectEntity*>(message.Data);
  TDevice* device = GetDevice();
  if (!placed || !device) return;
  handled = true;
  TPageProjection* projection = device->GetProjection();
  T_Page* page = device->GetPage();
  TBoxRecord box = placed->GetRectangle()->GetInflatedBox();
  TBoxRecord clip;
  projection->GetModelClipRect(clip);
  box.MinX = std::max(box.MinX, clip.MinX);
  box.MinY = std::max(box.MinY, clip.MinY);
  box.MaxX = std::min(box.MaxX, clip.MaxX);
  box.MaxY = std::min(box.MaxY, clip.MaxY);
  projection->SetClipBox(box);
  page->UseClip = true;
  if (!NoResetReviewByELement) device->Open();
  // With the data cleared, the run handler walks the whole input, so neighbours that reach into
  // the box are drawn too, not just the placed element.
  message.Data = nullptr;
  TInterpret::HandleRunMessage(message, handled);
  // The clip is taken back to the full page, or later runs would still be cut to this box.
  page->UseClip = false;
  page->ClipRect = page->PageRect;
  device->Close();
}

// Without a device the scale counts as 0, so a layer with a positive minimum is hidden, while one
// with just a positive maximum is shown.
bool TUniversalInterpret::LayerVisible(TInterpretLayer* layer) {
  TDevice* device = GetDevice();
  return layer->IsVisibleAt(device ? device->GetProjection()->GetScale() : 0);
}

// Layers are entered by their own visibility. For other entities the answer is CanGoInside, which
// ProcessElement sets to true and Draw may replace with the interpreter's GetOrder result.
bool TUniversalInterpret::GoInside(TElement* element) {
  if (auto* layer = dynamic_cast<TInterpretLayer*>(element)) return LayerVisible(layer);
  return CanGoInside && element && element->Is<TEntity>();
}

bool TUniversalInterpret::VisitBefore(TElement* element) {
  auto* layer = dynamic_cast<TInterpretLayer*>(element);
  if (!layer) return true;
  // Leaves before BeginLayer. VisitAfter makes the same test, so a hidden layer gets neither
  // BeginLayer nor EndLayer.
  if (!LayerVisible(layer)) return false;
  TDevice* device = GetDevice();
  if (device) {
    device->BeginLayer(layer->Transparency);
    if (layer->VirtualScale > 0) {
      TPageProjection* projection = device->GetProjection();
      // The previous scale is kept in the layer itself, so nested layers each restore their own
      // value.
      layer->BackVirtualScale = projection->GetVirtualScale();
      projection->SetVirtualScale(layer->VirtualScale);
    }
  }
  if (TInterpret* own = layer->GetInterpret(); own && layer->LayerClass()) {
    SetInterpret(own);
    // The script's OpenItem does not reach a layer's interpreter, so it is opened here and closed
    // in VisitAfter.
    own->Open(device);
    layerClass_ = layer->LayerClass();
    InterpretByLayer = true;
  }
  return true;
}

bool TUniversalInterpret::VisitAfter(TElement* element) {
  auto* layer = dynamic_cast<TInterpretLayer*>(element);
  if (!layer || !LayerVisible(layer)) return false;
  if (InterpretByLayer)
    if (TInterpret* own = layer->GetInterpret()) own->Close();
  TDevice* device = GetDevice();
  if (device && layer->VirtualScale > 0) device->GetProjection()->SetVirtualScale(layer->BackVirtualScale);
  InterpretByLayer = false;
  layerClass_ = nullptr;
  if (device) device->EndLayer();
  return false;
}

// The interpreter is made current before it runs, so that SetBreakWork can find it and stop it.
void TUniversalInterpret::Draw(TInterpret* interpret, TElement* element) {
  SetInterpret(interpret);
  interpret->SetInput(element);
  interpret->Execute();
  CanGoInside = interpret->GetOrder(element);
}

void TUniversalInterpret::ProcessElement(TElement* element) {
  // An element for which no interpreter is found can still be entered, so its children get their
  // turn.
  CanGoInside = true;
  if (!InterpretByLayer) {
    TInterpretScript* script = GetScript();
    if (script && script->MatchesElement(element))
      if (TInterpret* interpret = script->FindInterpret(element)) Draw(interpret, element);
  } else if (layerClass_ && element->InheritsFrom(*layerClass_)) {
    if (TInterpret* own = GetInterpret()) Draw(own, element);
  }
  TTickElement* timer = GetTimer();
  if (timer->GetAlarm()) {
    // The timer rests while messages are handled, and the next interval is counted from the end of
    // that work.
    timer->Pause = true;
    if (Tile && TilePart) GetTileDevice()->ShowTile();
    PostToOwners(52, nullptr);
    Application().ProcessMessages();
    timer->Restart();
  }
  // Tested after the messages, since handling them is what can set the flag. The exception leaves
  // the walk at whatever depth it has reached.
  if (GetBreakWork()) throw EBreakInterpret("Konec intepretace");
}

// Layers and script nodes find classes by name, so registration has to come before such names are
// resolved.
void RegisterInterpretClasses() {
  RegisterElementClass(TInterpret::StaticClass());
  RegisterElementClass(TInterpretLayer::StaticClass());
  RegisterElementClass(TInterpretContainer::StaticClass());
  RegisterElementClass(TUniversalInterpret::StaticClass());
}

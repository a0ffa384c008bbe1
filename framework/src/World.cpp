/*
 * Builds the world object that holds the class registry, main tool, system register and object
 * model, routes posted framework messages to their receivers, and keeps one shared colour palette.
 * The constructor makes the new world the current one, but message and exception handling start
 * only after InstallApplicationHooks. Worlds and test elements are remembered by reference number
 * and looked up on demand, while the hook owner and the palette are raw pointers cleared by
 * destructors. Constructing a TWCSWorld retires the previous shared palette and installs a fresh
 * one.
 */
#include "framework/World.h"

#include "framework/TextFunctions.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"

namespace {

// The world captured by the installed application handlers; a later installation overwrites it.
TWorld* g_hookWorld = nullptr;
int32_t g_currentWorldRef = 0;
int32_t g_testElementRef = 0;
TColorPalette* g_palette = nullptr;

}  // namespace

// ---------------------------------------------------------------- TObjectModel, TSystemRegister

const TClassInfo& TObjectModel::StaticClass() {
  return rtl::PlainClassInfo<TObjectModel>("TObjectModel", TOwnerEntity::StaticClass(), "E_World");
}

// ---------------------------------------------------------------- TWorld

const TClassInfo& TWorld::StaticClass() {
  // Reading a property can change the world: SystemRegister and ObjectModel create their object
  // when the slot is empty.
  static const TClassInfo info = rtl::ClassBuilder<TWorld>("TWorld", &TEntity::StaticClass(), "E_World")
      .prop("MainTool", &TWorld::GetMainTool, &TWorld::SetMainTool)
      .prop("SystemRegister", &TWorld::GetSystemRegister, &TWorld::SetSystemRegister)
      .prop("ObjectClasses", &TWorld::GetObjectClasses, &TWorld::SetObjectClasses)
      .prop("ObjectModel", &TWorld::GetObjectModel, &TWorld::SetObjectModel)
      .read("Application", &TWorld::GetApplication)
      .read("ApplicExeName", &TWorld::GetApplicExeName)
      .read("ApplicDir", &TWorld::GetApplicDir)
      .prop("ApplicHelpFile", &TWorld::GetApplicHelpFile, &TWorld::SetApplicHelpFile)
      .prop("ApplicHint", &TWorld::GetApplicHint, &TWorld::SetApplicHint)
      .prop("ApplicShowHint", &TWorld::GetApplicShowHint, &TWorld::SetApplicShowHint)
      .prop("ApplicHintColor", &TWorld::GetApplicHintColor, &TWorld::SetApplicHintColor)
      .prop("ApplicHintPause", &TWorld::GetApplicHintPause, &TWorld::SetApplicHintPause)
      .read("ApplicMainForm", &TWorld::GetApplicMainForm)
      .prop("ApplicTitle", &TWorld::GetApplicTitle, &TWorld::SetApplicTitle)
      .write("TestElement", &TWorld::SetTestElement);
  return info;
}

TWorld::TWorld() {
  RegisterFrameworkClasses();
  classes_ = &GlobalClassRegistry();
  SetNextElement(classes_);
  // The newest world takes over as current; nothing restores an earlier one when it is destroyed.
  g_currentWorldRef = RefNumber();
}

TWorld* TWorld::Current() { return dynamic_cast<TWorld*>(TObject::FromRefNumber(g_currentWorldRef)); }

TWorld::~TWorld() {
  // The handlers capture this world by raw pointer, so they must go before it does. The comparison
  // keeps an older world from removing handlers that a newer one installed.
  if (g_hookWorld == this) {
    Application().OnMessage = nullptr;
    Application().OnException = nullptr;
    g_hookWorld = nullptr;
  }
}

void TWorld::Replace(TElement*& slot, TElement* element) {
  if (slot) {
    TElement* old = slot;
    // The slot is emptied before the free, so code reached through FreeElement finds null here
    // instead of the element being freed.
    slot = nullptr;
    FreeElement(old);
  }
  slot = element;
  SetNextElement(element);
}

TElement* TWorld::GetMainTool() {
  // mainTool_ is read again after EmptyHook, so a tool set during the hook is returned by this
  // same call; otherwise the result is null.
  if (!mainTool_) EmptyHook();
  return mainTool_;
}

void TWorld::SetMainTool(TElement* tool) { Replace(mainTool_, tool); }

TSystemRegister* TWorld::GetSystemRegister() {
  if (!register_) {
    auto* reg = new TSystemRegister;
    reg->SetName("System register");
    register_ = reg;
    SetNextElement(reg);
  }
  // The cast relies on the slot holding nothing but a TSystemRegister, which both the creation
  // above and SetSystemRegister respect.
  return static_cast<TSystemRegister*>(register_);
}

void TWorld::SetSystemRegister(TSystemRegister* reg) { Replace(register_, reg); }

TObjectModel* TWorld::GetObjectModel() {
  if (!model_) {
    auto* model = new TObjectModel;
    model->SetName("Object model");
    model_ = model;
    SetNextElement(model);
  }
  return static_cast<TObjectModel*>(model_);
}

void TWorld::SetObjectModel(TObjectModel* model) { Replace(model_, model); }

std::string TWorld::GetApplicExeName() { return Application().ExeName(); }

std::string TWorld::GetApplicDir() {
  std::string dir = rtl::ExtractFilePath(Application().ExeName());
  return rtl::IncludeTrailingPathDelimiter(dir);
}

// Null resets the number to 0.
void TWorld::SetTestElement(TElement* e) { g_testElementRef = e ? e->RefNumber() : 0; }

TElement* TWorld::TestElement() { return dynamic_cast<TElement*>(TObject::FromRefNumber(g_testElementRef)); }

void TWorld::AppMessageHook(TMsg& msg, bool& handled) {
  if (msg.Message != kFrameworkMessage || msg.WParam != kFrameworkWParam) return;
  // Set before any other work because from here on this method deletes the object, whether or not
  // it can be delivered.
  msg.ObjectTaken = true;
  auto* m = dynamic_cast<TNerionMessage*>(msg.Object);
  if (!m) {
    delete msg.Object;
    return;
  }
  // Exceptions from a handler stop here, so the message is still deleted below and ShowWorldError
  // does not see them.
  try {
    if (m->Receiver) {
      // A receiver freed since the message was posted gets nothing.
      if (TObject::FromRefNumber(m->receiverRef_) == m->Receiver) m->Receiver->HandleMessage(*m, handled);
    } else if (TElement* tool = mainTool_) {
      // A message without a receiver goes to the main tool. The field is read directly, so
      // EmptyHook does not run, and with no tool set the message is dropped.
      m->Receiver = tool;
      tool->HandleMessage(*m, handled);
    }
  } catch (...) {
  }
  try {
    delete m;
  } catch (...) {
  }
}

void TWorld::ShowWorldError(TObject*, const std::exception& e) {
  rtl::ShowMessage("World Level Error :" + rtl::ErrorMessage(e));
}

void TWorld::InstallApplicationHooks() {
  g_hookWorld = this;
  Application().OnMessage = [this](TMsg& msg, bool& handled) { AppMessageHook(msg, handled); };
  Application().OnException = [this](TObject* sender, const std::exception& e) { ShowWorldError(sender, e); };
}

// ---------------------------------------------------------------- colours

const TClassInfo& TRGB_Color::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRGB_Color>("TRGB_Color", &TIntegerElement::StaticClass(), "E_World")
      .prop("R", &TRGB_Color::GetR, &TRGB_Color::SetR)
      .prop("G", &TRGB_Color::GetG, &TRGB_Color::SetG)
      .prop("B", &TRGB_Color::GetB, &TRGB_Color::SetB)
      .field("Comment", &TRGB_Color::Comment);
  return info;
}

const TClassInfo& TColorPalette::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TColorPalette>("TColorPalette", &TOwnerEntity::StaticClass(), "E_World")
      .write("NextRGBColor", &TColorPalette::SetNextRGBColor)
      .write("NextColor", &TColorPalette::SetNextColor);
  return info;
}

TColorPalette::~TColorPalette() {
  // A retired palette must not clear the pointer once a newer palette has taken its place.
  if (g_palette == this) g_palette = nullptr;
}

// Parses "r,g,b,name". For "255, 128, 0, Orange" the parts are 255, 128 and 0, the value is 255 +
// 128 * 256 = 33023, and the name is "Orange". Missing or blank numbers count as 0, so "10,20"
// gives blue 0 and the name "Color". Text after the third comma is the name, including further
// commas.
void TColorPalette::SetNextRGBColor(const std::string& text) {
  std::string rest = text;
  int32_t parts[3] = {0, 0, 0};
  bool more = true;
  for (int i = 0; i < 3; ++i) {
    std::string part, after;
    if (more) {
      auto p = rest.find(',');
      part = rest.substr(0, p);
      after = p == std::string::npos ? std::string() : rest.substr(p + 1);
      more = p != std::string::npos;
    }
    part = TrimBlanks(part);
    parts[i] = part.empty() ? 0 : rtl::StrToInt(part);
    rest = after;
  }
  std::string name = more ? TrimBlanks(rest) : std::string();
  auto* c = new TRGB_Color;
  c->SetName(name.empty() ? "Color" : name);
  // Red sits in the lowest byte. The masks keep each part from spilling into its neighbour, so 300
  // is stored as 44.
  c->SetValue((parts[0] & 0xFF) | ((parts[1] & 0xFF) << 8) | ((parts[2] & 0xFF) << 16));
  SetNextElement(c);
}

void TColorPalette::SetNextColor(int32_t color) {
  auto* c = new TRGB_Color;
  // The count is taken before the new colour is attached. The value is stored unmasked, unlike in
  // SetNextRGBColor.
  c->SetName("Color " + std::to_string(GetCount()));
  c->SetValue(color);
  SetNextElement(c);
}

// Null until a TWCSWorld has been constructed, and again once the shared palette is destroyed.
TColorPalette* DefaultColorPalette() { return g_palette; }

const TClassInfo& TWCSWorld::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TWCSWorld>("TWCSWorld", &TWorld::StaticClass(), "E_World")
      .prop("ColorPalette", &TWCSWorld::GetColorPalette, &TWCSWorld::SetColorPalette);
  return info;
}

TWCSWorld::TWCSWorld() {
  if (g_palette) {
    // The previous palette goes: its holders let go of it.
    TColorPalette* old = g_palette;
    g_palette = nullptr;
    try {
      // Runs from the last owner down, so that an owner dropping out of the list does not shift
      // the indexes still to be visited.
      for (int i = old->GetOwnersCount() - 1; i >= 0; --i)
        if (auto* owner = dynamic_cast<TEntity*>(old->GetOwner(i))) {
          // Another world's own pointer is cleared before its FreeElement call, so it does not
          // keep the old palette's address.
          if (auto* w = dynamic_cast<TWCSWorld*>(owner)) w->palette_ = nullptr;
          owner->FreeElement(old);
        }
    } catch (...) {
    }
  }
  static const int rgb[16][3] = {{255, 255, 255}, {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                 {128, 0, 0},     {128, 0, 128}, {128, 64, 64}, {128, 128, 128},
                                 {0, 0, 255},     {0, 255, 0},   {0, 255, 255}, {255, 0, 0},
                                 {255, 0, 255},   {0, 0, 0},     {255, 255, 0}, {192, 192, 192}};
  auto* palette = new TColorPalette;
  // Packs each row with red lowest: {128, 64, 64} becomes 128 + 16384 + 4194304 = 4210816. Row
  // order also decides the generated names.
  for (const auto& c : rgb) palette->SetNextColor(c[0] | (c[1] << 8) | (c[2] << 16));
  g_palette = palette;
  SetColorPalette(palette);
}

// Unlike the setters built on Replace, this frees no earlier palette, and it leaves g_palette as
// it was.
void TWCSWorld::SetColorPalette(TColorPalette* palette) {
  palette_ = palette;
  SetNextElement(palette);
}

// ---------------------------------------------------------------- TMemoryElement

const TClassInfo& TMemoryElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TMemoryElement>("TMemoryElement", &TOwnerElement::StaticClass(), "E_Memory")
      .read("AlocatedMemory", &TMemoryElement::GetAlocatedMemory)
      .read("AvailMemory", &TMemoryElement::GetAvailMemory)
      .read("MemoryLoad", &TMemoryElement::GetMemoryLoad)
      .read("TotalPhys", &TMemoryElement::GetTotalPhys)
      .read("AvailPhys", &TMemoryElement::GetAvailPhys)
      .read("TotalPageFile", &TMemoryElement::GetTotalPageFile)
      .read("AvailPageFile", &TMemoryElement::GetAvailPageFile)
      .read("TotalVirtual", &TMemoryElement::GetTotalVirtual)
      .read("AvailVirtual", &TMemoryElement::GetAvailVirtual);
  return info;
}

TMemoryElement::TMemoryElement() {
  SetName("Memory status");
  // Taken at construction, so the figures start as a snapshot of that moment.
  status_ = rtl::GetMemoryStatus();
}

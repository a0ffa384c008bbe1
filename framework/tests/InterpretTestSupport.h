#pragma once
// Shared by the interpreter and interpret-script tests: an interpreter that
// records what it is asked to draw (and draws it on its device), a failing
// one, and small scene builders.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Device.h"
#include "framework/Geometry.h"
#include "framework/Interpret.h"
#include "framework/NerionClasses.h"

namespace interpret_test {

// Pixels per metre at 96 pixels per inch.
constexpr double kScreenPixelsPerMetre = 96 * 1000 / 25.4;

// Every element drawn, as "<interpreter name>:<element name>", in order.
inline std::vector<std::string>& DrawLog() {
  static std::vector<std::string> log;
  return log;
}

// Draws areas as polygons, lines as polylines and texts as texts, and writes
// each element into the draw log.
class TRecordInterpret : public TInterpret {
  SX_CLASS(TRecordInterpret)
 public:
  int32_t Color = 0;
  bool UseColor = false;
  int32_t Symbol = 0;
  bool UseSymbol = false;
  bool GoesInside = false;       // GetOrder's answer
  int32_t Opened = 0;            // times Open was called
  TTool* StopAt = nullptr;       // asked to stop when this interpreter draws StopOn
  std::string StopOn;
  double SeenVirtualScale = 0;   // the device's virtual scale at the last drawing

  void Open(TDevice* device) override {
    ++Opened;
    TInterpret::Open(device);
  }
  void Execute() override {
    TElement* e = GetInput();
    if (!e) return;
    DrawLog().push_back(GetName() + ":" + e->GetName());
    if (StopAt && e->GetName() == StopOn) StopAt->SetBreakWork(true);
    TDevice* device = GetDevice();
    if (!device) return;
    SeenVirtualScale = device->GetProjection()->GetVirtualScale();
    if (UseColor) {
      TBrush brush;
      brush.SetColor(Color);
      device->SetBrush(&brush);
    }
    if (e->Is<TAreaElement>()) device->Polygon(e);
    else if (e->Is<TPolyLineElement>()) device->Polyline(e);
    else if (auto* text = e->As<TTextElement>()) device->TextOut(text->Text, text->GetMinX(), text->GetMinY());
  }
  bool GetOrder(TElement*) override { return GoesInside; }
};

inline const TClassInfo& TRecordInterpret::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRecordInterpret>("TRecordInterpret", &TInterpret::StaticClass(), "Tests")
      .field("COLOR", &TRecordInterpret::Color)
      .field("USECOLOR", &TRecordInterpret::UseColor)
      .field("SYMBOL", &TRecordInterpret::Symbol)
      .field("USESYMBOL", &TRecordInterpret::UseSymbol);
  return info;
}

// An interpreter that cannot be opened.
class TFailingInterpret : public TInterpret {
  SX_CLASS(TFailingInterpret)
 public:
  void Open(TDevice*) override { throw Exception("Tiskárna symbolů není připravena."); }
};

inline const TClassInfo& TFailingInterpret::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFailingInterpret>("TFailingInterpret", &TInterpret::StaticClass(), "Tests");
  return info;
}

inline void RegisterInterpretTestClasses() {
  static bool done = false;
  if (done) return;
  RegisterFrameworkClasses();
  RegisterElementClass(TRecordInterpret::StaticClass());
  RegisterElementClass(TFailingInterpret::StaticClass());
  done = true;
}

inline TRecordInterpret* NewRecorder(const std::string& name) {
  auto* r = new TRecordInterpret;
  r->SetName(name);
  return r;
}

template <class T>
T* NewShape(const std::string& name, const std::vector<std::pair<double, double>>& coords) {
  auto* shape = new T;
  shape->SetName(name);
  for (auto [x, y] : coords) shape->AddAndGrow(new T2DCoordinate(x, y));
  return shape;
}

// A square area of the given side with its lower-left corner at (x, y).
inline TAreaElement* NewSquare(const std::string& name, double x, double y, double side) {
  return NewShape<TAreaElement>(name, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

}  // namespace interpret_test

// A map sheet through the universal interpreter: 10,000 areas of 50 vertices
// (every tenth with a hole) and 10,000 labels, a script of two passes (areas,
// then labels), drawn in tiles of a transparent tile device onto a page of
// 3000 x 4000 pixels in two tiles, with a tenth of the areas in a layer at
// 50 %.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "framework/Geometry.h"
#include "framework/InterpretScript.h"
#include "framework/SystemRegister.h"
#include "framework/TileDevice.h"
#include "framework/TypeElements.h"
#include "framework/World.h"
#include "print/Bitmap.h"
#include "rtl/Application.h"

namespace {

constexpr int kAreas = 10000;
constexpr int kVertices = 50;
constexpr double kPixelsPerMetre = 96 * 1000 / 25.4;

// Areas as polygons (with their holes), in the colour given.
class TBenchAreaInterpret : public TInterpret {
  SX_CLASS(TBenchAreaInterpret)
 public:
  TColor Color = clGreen;
  void Execute() override {
    auto* area = GetInput() ? GetInput()->As<TAreaElement>() : nullptr;
    TDevice* device = GetDevice();
    if (!area || !device) return;
    TBrush brush;
    brush.SetColor(Color);
    device->SetBrush(&brush);
    if (area->GetHoles() && area->GetHoles()->GetCount() > 0) device->PolyPolygon(area);
    else device->Polygon(area);
  }
};

const TClassInfo& TBenchAreaInterpret::StaticClass() {
  return rtl::PlainClassInfo<TBenchAreaInterpret>("TBenchAreaInterpret", TInterpret::StaticClass(), "Bench");
}

class TBenchLabelInterpret : public TInterpret {
  SX_CLASS(TBenchLabelInterpret)
 public:
  void Execute() override {
    auto* label = GetInput() ? GetInput()->As<TTextElement>() : nullptr;
    if (label && GetDevice()) GetDevice()->TextOut(label->Text, label->GetMinX(), label->GetMinY());
  }
};

const TClassInfo& TBenchLabelInterpret::StaticClass() {
  return rtl::PlainClassInfo<TBenchLabelInterpret>("TBenchLabelInterpret", TInterpret::StaticClass(), "Bench");
}

// Counts the ticks of the interpreter it holds.
class TBenchTickCounter : public TOwnerEntity {
 public:
  int ticks = 0;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    ticks += m.Message == 52;
    handled = true;
  }
};

TAreaElement* Ring(double cx, double cy, double radius) {
  auto* area = new TAreaElement;
  for (int i = 0; i < kVertices; ++i) {
    double a = 2 * std::numbers::pi * i / kVertices;
    area->AddAndGrow(new T2DCoordinate(cx + radius * std::cos(a), cy + radius * std::sin(a)));
  }
  return area;
}

struct MapSheet {
  std::unique_ptr<TWorld> world{new TWorld};
  TBenchTickCounter owner;
  TEntity keeper;
  TBitmapDevice* target = new TBitmapDevice;
  TUniversalInterpret* universal = new TUniversalInterpret;
  std::unique_ptr<TInterpretContainer> scene{new TInterpretContainer};

  MapSheet() {
    world->InstallApplicationHooks();
    // Room for two bitmaps of 3000 x 2000: the page is drawn in two tiles.
    auto* raster = new TStringListElement;
    raster->SetName("RASTER");
    raster->SetValueOfName("MEMORY_TILE", "40000000");
    world->GetSystemRegister()->SetNextElement(raster);
    keeper.SetNextElement(target);
    owner.SetNextElement(universal);
    target->OwnsBitmap = true;
    target->SetBitmap(new TBitmap(3000, 4000));
    target->GetPage()->Color = clWhite;
    target->GetProjection()->SetCenter(1500, 2000);
    target->GetProjection()->SetScale(kPixelsPerMetre);  // one metre per pixel

    auto* script = new TInterpretScript;
    script->SetPassesCount(2);
    script->SetPass(0);
    script->SetNewClassName("TAreaElement");
    script->SetActualInterpret(new TBenchAreaInterpret);
    script->SetPass(1);
    script->SetNewClassName("TTextElement");
    script->SetActualInterpret(new TBenchLabelInterpret);
    universal->SetScript(script);

    auto* layer = new TInterpretLayer;
    layer->Transparency = 50;
    for (int i = 0; i < kAreas; ++i) {
      double x = 20 + (i % 100) * 29.6, y = 20 + (i / 100) * 39.6;
      TAreaElement* area = Ring(x, y, 12);
      if (i % 10 == 0) area->AddHole(Ring(x, y, 4));
      if (i % 10 == 5) layer->SetNextElement(area);
      else scene->SetNextElement(area);
      auto* label = new TTextElement;
      label->Text = "Porost " + std::to_string(i);
      label->SetMinX(x - 10);
      label->SetMinY(y + 14);
      scene->SetNextElement(label);
    }
    scene->SetNextElement(layer);
    universal->SetInput(scene.get());
    universal->SetDevice(target);
    universal->Tile = true;
  }
};

void BM_TiledMapSheet(benchmark::State& state) {
  MapSheet sheet;
  for (auto _ : state) {
    sheet.universal->Execute();
    Application().ProcessMessages();
  }
  TTileDevice* tiles = sheet.universal->GetTileDevice();
  state.counters["tiles"] = tiles->TileCount;
  // Ticks per run: the timer starts again with every pass, so it fires in
  // the passes that take longer than 200 ms.
  state.counters["ticks"] = benchmark::Counter(sheet.owner.ticks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TiledMapSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

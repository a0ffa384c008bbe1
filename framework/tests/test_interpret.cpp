#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "InterpretTestSupport.h"
#include "framework/InterpretScript.h"
#include "framework/TileDevice.h"
#include "framework/TimeElements.h"
#include "framework/World.h"
#include "print/Bitmap.h"
#include "print/RecordingCanvas.h"
#include "rtl/Application.h"
#include "rtl/System.h"
#include "ui/TestDriver.h"

using namespace interpret_test;

namespace {

using LogLines = std::vector<std::string>;

// Keeps the codes of the framework messages that reach it.
class TInterpretOwnerLog : public TOwnerEntity {
 public:
  std::vector<int32_t> codes;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    codes.push_back(m.Message);
    handled = true;
  }
  int Count(int32_t code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
};

// Stands for the main tool: the texts (by kind) and progress codes posted to it.
class TInterpretMainStub : public TTechnology {
 public:
  std::vector<std::pair<int32_t, std::string>> texts;
  std::vector<std::string> processes;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    if (auto* t = dynamic_cast<TNerionTextMessage*>(&m)) texts.emplace_back(m.Message, t->Text);
    if (auto* p = dynamic_cast<TProgressMessage*>(&m); p && m.Message == 10) processes.push_back(p->ProcessName);
    handled = true;
  }
  LogLines Texts(int32_t kind) const {
    LogLines out;
    for (auto& [k, text] : texts)
      if (k == kind) out.push_back(text);
    return out;
  }
};

// A device on a recording canvas that also writes its layer calls into the draw log.
class TLayerLogDevice : public TCanvasDevice {
 public:
  void BeginLayer(int32_t transparency) override { DrawLog().push_back("BeginLayer " + std::to_string(transparency)); }
  void EndLayer() override { DrawLog().push_back("EndLayer"); }
};

// A clock that moves on by a step every time the ticks are read.
struct SteppingTimerClock : TTimerClock {
  uint32_t tick = 0;
  uint32_t step = 0;
  uint32_t TickCount() override { return tick += step; }
  int64_t Milliseconds() override { return tick; }
};

// The scene: areas A1..A3 in a container, the universal interpreter with a
// script, and a device on a recording canvas of 200 x 200 pixels, one metre
// per pixel around (100, 100). The keeper holds the device as a program would.
struct Interprets : ::testing::Test {
  std::unique_ptr<TWorld> world{new TWorld};
  TInterpretMainStub* main = new TInterpretMainStub;
  TRecordingCanvas canvas{200, 200, 96};
  TEntity keeper;
  TLayerLogDevice* device = new TLayerLogDevice;
  TInterpretOwnerLog owner;
  TUniversalInterpret* universal = new TUniversalInterpret;
  std::unique_ptr<TInterpretContainer> scene{new TInterpretContainer};
  TInterpretScript* script = new TInterpretScript;

  void SetUp() override {
    RegisterInterpretTestClasses();
    world->SetMainTool(main);
    world->InstallApplicationHooks();
    DrawLog().clear();
    keeper.SetNextElement(device);
    device->SetCanvas(&canvas);
    device->GetProjection()->SetCenter(100, 100);
    device->GetProjection()->SetScale(kScreenPixelsPerMetre);
    owner.SetNextElement(universal);
    universal->SetScript(script);
    universal->SetDevice(device);
    scene->SetName("scene");
    for (int i = 1; i <= 3; ++i) scene->SetNextElement(NewSquare("A" + std::to_string(i), 40.0 * i, 40, 20));
    universal->SetInput(scene.get());
  }
  void TearDown() override {
    Application().ProcessMessages();
    TBitmap::SetPixelLimit(-1);
  }
  // Pass p draws areas with the recorder "p<p>".
  std::vector<TRecordInterpret*> AreaPasses(int count) {
    std::vector<TRecordInterpret*> recorders;
    script->SetPassesCount(count);
    for (int p = 0; p < count; ++p) {
      script->SetPass(p);
      script->SetNewClassName("TAreaElement");
      recorders.push_back(NewRecorder("p" + std::to_string(p)));
      script->SetActualInterpret(recorders.back());
    }
    return recorders;
  }
  static LogLines Repeat(const std::string& who, const LogLines& names) {
    LogLines out;
    for (auto& n : names) out.push_back(who + ":" + n);
    return out;
  }
  static LogLines Join(std::initializer_list<LogLines> parts) {
    LogLines out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  int CanvasCalls(const std::string& op) {
    int n = 0;
    for (auto& line : canvas.Lines()) n += line.rfind(op + "(", 0) == 0;
    return n;
  }
};

}  // namespace

TEST_F(Interprets, PassesRunInOrderAndAStopEndsOnlyItsPass) {
  std::vector<TRecordInterpret*> passes = AreaPasses(3);
  const LogLines all = {"A1", "A2", "A3"};
  universal->Execute();
  EXPECT_EQ(DrawLog(), Join({Repeat("p0", all), Repeat("p1", all), Repeat("p2", all)}));
  EXPECT_EQ(passes[1]->GetDevice(), nullptr);  // closed after its pass
  Application().ProcessMessages();
  EXPECT_EQ(owner.Count(3), 3);  // one run ended per pass

  // Asked to stop while the second pass draws A1: the rest of that pass is skipped.
  DrawLog().clear();
  passes[1]->StopAt = universal;
  passes[1]->StopOn = "A1";
  universal->Execute();
  EXPECT_EQ(DrawLog(), Join({Repeat("p0", all), {"p1:A1"}, Repeat("p2", all)}));
  EXPECT_FALSE(universal->GetBreakWork());
  EXPECT_FALSE(universal->Busy);

  // A run while one runs does nothing.
  DrawLog().clear();
  universal->Busy = true;
  universal->Execute();
  EXPECT_TRUE(DrawLog().empty());
  universal->Busy = false;

  // Without passes nothing is drawn and no pass is made.
  script->SetPassesCount(0);
  universal->Execute();
  EXPECT_TRUE(DrawLog().empty());
  EXPECT_EQ(script->GetPassesCount(), 0);
}

TEST_F(Interprets, SubInterpretersDrawEveryElementTheyAccept) {
  TInterpret plain;
  TRecordInterpret* a = NewRecorder("a");
  plain.SetNextSubInterpret(a);
  plain.SetNextSubInterpret(NewRecorder("b"));
  plain.SetInput(scene.get());
  plain.Open(device);
  EXPECT_EQ(a->GetDevice(), device);
  plain.Execute();
  // Every element, the corners of the areas as well.
  LogLines expected = {"a:scene", "b:scene"};
  for (const char* area : {"A1", "A2", "A3"}) {
    expected.insert(expected.end(), {std::string("a:") + area, std::string("b:") + area});
    for (int corner = 0; corner < 4; ++corner) expected.insert(expected.end(), {"a:T2DCoordinate", "b:T2DCoordinate"});
  }
  EXPECT_EQ(DrawLog(), expected);
  plain.SetBreakWork(true);
  EXPECT_TRUE(a->GetBreakWork());
  plain.SetBreakWork(false);
  EXPECT_FALSE(a->GetBreakWork());
  plain.Close();
  EXPECT_EQ(a->GetDevice(), nullptr);
  EXPECT_EQ(plain.GetDevice(), nullptr);
  plain.FreeSubInterprets();
  EXPECT_EQ(plain.ToolCount(), 0);
}

TEST_F(Interprets, LayersAreShownByScaleAndTransparency) {
  AreaPasses(1);
  auto* layer = new TInterpretLayer;
  layer->SetName("L");
  layer->SetNextElement(NewSquare("LA", 10, 10, 5));
  scene->SetNextElement(layer);
  struct Case {
    double minScale, maxScale;
    bool switchedOff;
    int transparency;
    double scale;
    bool walked;
  };
  const Case cases[] = {
      {1000, 0, false, 0, 1000, false}, {1000, 0, false, 0, 1001, true},  {0, 1000, false, 0, 999, true},
      {0, 1000, false, 0, 1000, false}, {0, 0, true, 0, 1000, false},     {0, 0, false, 100, 1000, false},
      {0, 0, false, 50, 1000, true},
  };
  for (const Case& c : cases) {
    layer->MinScaleNumber = c.minScale;
    layer->MaxScaleNumber = c.maxScale;
    layer->SwitchedOff = c.switchedOff;
    layer->Transparency = c.transparency;
    device->GetProjection()->SetScale(c.scale);
    DrawLog().clear();
    universal->Execute();
    LogLines expected = Repeat("p0", {"A1", "A2", "A3"});
    if (c.walked)
      expected.insert(expected.end(), {"BeginLayer " + std::to_string(c.transparency), "p0:LA", "EndLayer"});
    EXPECT_EQ(DrawLog(), expected) << "min " << c.minScale << " max " << c.maxScale << " scale " << c.scale;
  }
}

TEST_F(Interprets, ALayerDrawsItsClassWithItsOwnInterpreter) {
  AreaPasses(1);
  auto* layer = new TInterpretLayer;
  layer->SetName("L");
  layer->SetNextElement(NewSquare("LA", 10, 10, 5));
  auto* label = new TTextElement;
  label->SetName("T");
  layer->SetNextElement(label);
  layer->VirtualScale = 2500;
  scene->SetNextElement(layer);

  layer->SetPropValue("Color", "255");
  layer->SetPropValue("UseColor", "TRUE");
  layer->SetPropValue("LayerClassName", "TAreaElement");
  layer->SetPropValue("InterpretName", "TRecordInterpret");
  auto* own = dynamic_cast<TRecordInterpret*>(layer->GetInterpret());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(layer->GetInterpretName(), "TRecordInterpret");
  layer->SetInterpretName("trecordinterpret");  // its own name: kept as it is
  EXPECT_EQ(layer->GetInterpret(), own);
  EXPECT_EQ(own->Color, 255);  // handed over with the interpreter
  EXPECT_TRUE(own->UseColor);
  layer->SetSymbol(7);
  layer->SetColor(0x00FF00);  // and on every change
  EXPECT_EQ(own->Symbol, 7);
  EXPECT_EQ(own->Color, 0x00FF00);
  layer->SetLayerClassName("TNeznamaTrida");
  EXPECT_EQ(layer->GetLayerClassName(), "");
  layer->SetLayerClassName("TAreaElement");

  universal->Execute();
  EXPECT_EQ(DrawLog(), (LogLines{"p0:A1", "p0:A2", "p0:A3", "BeginLayer 0", "TRecordInterpret:LA", "EndLayer"}));
  EXPECT_DOUBLE_EQ(own->SeenVirtualScale, 2500);
  EXPECT_DOUBLE_EQ(device->GetProjection()->GetVirtualScale(), 5000);  // given back
  EXPECT_DOUBLE_EQ(layer->BackVirtualScale, 5000);
  EXPECT_FALSE(universal->InterpretByLayer);
  EXPECT_EQ(own->GetDevice(), nullptr);
  EXPECT_EQ(universal->GetInterpret(), own);

  // An unknown class leaves the layer without an interpreter.
  layer->SetInterpretName("TNeznamaTrida");
  EXPECT_EQ(layer->GetInterpret(), nullptr);
  EXPECT_EQ(layer->GetInterpretName(), "");
}

TEST_F(Interprets, RunAndReviewMessages) {
  AreaPasses(1);
  TElement* a2 = scene->GetElement(1);
  bool handled = false;
  TNerionMessage run(34, nullptr, universal, a2);
  universal->HandleMessage(run, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(DrawLog(), LogLines{"p0:A2"});
  EXPECT_EQ(universal->GetInput(), scene.get());  // for one run only
  EXPECT_EQ(CanvasCalls("FillRect"), 0);         // not cleared for one element

  DrawLog().clear();
  canvas.Clear();
  TNerionMessage whole(34, nullptr, universal, nullptr);
  universal->HandleMessage(whole, handled);
  EXPECT_EQ(DrawLog(), Repeat("p0", {"A1", "A2", "A3"}));
  EXPECT_EQ(CanvasCalls("FillRect"), 1);
  EXPECT_EQ(CanvasCalls("Polygon"), 3);

  // A review redraws the whole input clipped to the box around the element.
  canvas.Clear();
  TNerionMessage review(35, nullptr, universal, a2);
  handled = false;
  universal->HandleMessage(review, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(review.Data, nullptr);
  EXPECT_EQ(canvas.Lines().front(), "FillRect(70,130,110,170)");  // A2 at 80..100, 10 around it
  EXPECT_EQ(CanvasCalls("Polygon"), 1);
  T_Page* page = device->GetPage();
  EXPECT_FALSE(page->UseClip);
  EXPECT_EQ(page->ClipRect, page->PageRect);

  // Outside the clip box the box turns inside out and nothing is drawn.
  std::unique_ptr<TAreaElement> far(NewSquare("daleko", 5000, 5000, 10));
  canvas.Clear();
  TNerionMessage outside(35, nullptr, universal, far.get());
  universal->NoResetReviewByELement = true;
  universal->HandleMessage(outside, handled);
  EXPECT_EQ(CanvasCalls("FillRect"), 0);
  EXPECT_EQ(CanvasCalls("Polygon"), 0);
  EXPECT_EQ(CanvasCalls("Polyline"), 0);

  // Data that is no placed entity is no review.
  TStringElement text("x", "");
  TNerionMessage stranger(35, nullptr, universal, &text);
  handled = false;
  universal->HandleMessage(stranger, handled);
  EXPECT_FALSE(handled);
}

TEST_F(Interprets, TheTimerKeepsTheProgramResponsive) {
  AreaPasses(1);
  for (int i = 4; i <= 40; ++i) scene->SetNextElement(NewSquare("A" + std::to_string(i), 2.0 * i, 120, 1));
  SteppingTimerClock clock;
  SetTimerClock(&clock);
  clock.step = 30;  // every read 30 ms later: an alarm every seventh element or so
  universal->Execute();
  SetTimerClock(nullptr);
  Application().ProcessMessages();
  EXPECT_GT(owner.Count(52), 3);
  EXPECT_EQ(universal->GetTimer()->Interval, 200u);
  EXPECT_EQ(universal->GetTimer()->GetOwner(0), universal);
}

TEST_F(Interprets, TiledRunReportsProgressAndCopiesEachTile) {
  AreaPasses(1);
  // A page of 100 x 5 pixels in bitmaps of at most 200: three bands.
  TRecordingCanvas small(100, 5, 96);
  device->SetCanvas(&small);
  universal->SetTileDevice(new TTileDevice);
  universal->Tile = true;
  TBitmap::SetPixelLimit(200);
  universal->Execute();
  Application().ProcessMessages();
  EXPECT_EQ(main->processes, LogLines{"Interpretace Bitmapových Dlaždic"});
  EXPECT_EQ(main->Texts(14), (LogLines{"Inicializace....", "Interpretace 1. dlaždice z 3",
                                       "Interpretace 2. dlaždice z 3", "Interpretace 3. dlaždice z 3"}));
  EXPECT_EQ(main->Texts(47), LogLines{"TILE... Počet dlaždic 3"});
  EXPECT_EQ(small.Lines(), (LogLines{"Draw(0,0,100x2)", "Draw(0,2,100x2)", "Draw(0,4,100x1)"}));
  EXPECT_EQ(DrawLog().size(), 9u);  // every tile draws the whole input
  EXPECT_EQ(universal->GetDevice(), device);
  EXPECT_FALSE(universal->InProgress);

  // Without any bitmap: the text, no pass, and the target is the device again.
  DrawLog().clear();
  main->texts.clear();
  small.Clear();
  TBitmap::SetPixelLimit(0);
  universal->Execute();
  Application().ProcessMessages();
  EXPECT_EQ(main->Texts(8), LogLines{"TILE... Nedostatek paměti pro bitmapu dlaždice ... kreslení se neprovede!"});
  EXPECT_TRUE(DrawLog().empty());
  EXPECT_TRUE(small.Calls().empty());
  EXPECT_EQ(universal->GetDevice(), device);
  device->SetCanvas(&canvas);
}

namespace {

// A forest stand (green), an intervention in a layer at 50 % (red, by the
// layer's own interpreter), a line and a label, on a white page of 300 x 200
// pixels, one metre per pixel: model (x, y) is pixel (x, 200 - y).
struct TiledPicture {
  TEntity keeper;
  TBitmapDevice* target = new TBitmapDevice;
  TUniversalInterpret* universal = new TUniversalInterpret;
  std::unique_ptr<TInterpretContainer> scene{new TInterpretContainer};
  TInterpretLayer* layer = new TInterpretLayer;

  explicit TiledPicture(int transparency) {
    keeper.SetNextElement(target);
    keeper.SetNextElement(universal);
    target->OwnsBitmap = true;
    target->SetBitmap(new TBitmap(300, 200));
    target->GetPage()->Color = clWhite;
    target->GetProjection()->SetCenter(150, 100);
    target->GetProjection()->SetScale(kScreenPixelsPerMetre);
    auto* script = new TInterpretScript;
    script->SetPassesCount(1);
    for (auto [cls, name, color] : {std::tuple{"TAreaElement", "les", clGreen},
                                    std::tuple{"TPolyLineElement", "cara", clBlack},
                                    std::tuple{"TTextElement", "popis", clBlack}}) {
      script->SetNewClassName(cls);
      TRecordInterpret* r = NewRecorder(name);
      r->Color = color;
      r->UseColor = true;
      script->SetActualInterpret(r);
    }
    universal->SetScript(script);
    scene->SetNextElement(NewSquare("Porost", 20, 20, 160));
    layer->Transparency = transparency;
    layer->SetColor(clRed);
    layer->SetUseColor(true);
    layer->SetLayerClassName("TAreaElement");
    layer->SetInterpret(NewRecorder("zasah"));
    layer->SetNextElement(NewShape<TAreaElement>("Zasah", {{100, 50}, {250, 50}, {250, 150}, {100, 150}}));
    scene->SetNextElement(layer);
    scene->SetNextElement(NewShape<TPolyLineElement>("Cesta", {{10, 10}, {290, 190}}));
    auto* label = new TTextElement;
    label->SetName("Popis");
    label->Text = "Porost 12a";
    label->SetMinX(30);
    label->SetMinY(175);
    scene->SetNextElement(label);
    universal->SetInput(scene.get());
    universal->SetDevice(target);
  }
  // Red, green, blue of a pixel.
  std::array<int, 3> Rgb(int x, int y) {
    const uint8_t* p = target->GetBitmap()->ScanLine(y) + x * 3;
    return {p[2], p[1], p[0]};
  }
  void Draw(bool tiled) {
    target->Open();
    universal->Tile = tiled;
    universal->Execute();
  }
};

}  // namespace

TEST(InterpretTiles, TilesJoinWithoutSeamsAndLayersBlend) {
  RegisterInterpretTestClasses();
  // Without transparency the tiles give the picture drawn at once.
  TiledPicture direct(0), tiled(0), blended(50);
  direct.Draw(false);
  TBitmap::SetPixelLimit(6000);  // 16 tiles of 75 x 50
  tiled.Draw(true);
  ASSERT_EQ(dynamic_cast<TTransparentTileDevice*>(tiled.universal->GetTileDevice())->TileCount, 16);
  // Lines cut at the tile borders may be drawn a pixel aside, and text cut
  // there may antialias a little differently; nothing else may differ.
  auto near = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 16) return false;
    return true;
  };
  int misplaced = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      std::array<int, 3> got = tiled.Rgb(x, y);
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          int nx = x + dx, ny = y + dy;
          found = nx >= 0 && ny >= 0 && nx < 300 && ny < 200 && near(direct.Rgb(nx, ny), got);
        }
      misplaced += !found;
    }
  EXPECT_EQ(misplaced, 0);

  // At 50 % the intervention is blended half and half with the stand below.
  blended.Draw(true);
  TBitmap::SetPixelLimit(-1);
  EXPECT_EQ(blended.Rgb(130, 80), (std::array<int, 3>{127, 64, 0}));     // over the stand
  EXPECT_EQ(blended.Rgb(220, 100), (std::array<int, 3>{255, 127, 127}));  // over the white page
  EXPECT_EQ(blended.Rgb(50, 100), (std::array<int, 3>{0, 128, 0}));      // the stand alone
  EXPECT_TRUE(ui::test::CheckImage(*blended.target->GetBitmap(), "interpret_tiles"));
}

TEST(InterpretClasses, RegisteredWithTheirProperties) {
  RegisterInterpretTestClasses();
  auto own = [](const TClassInfo& cls, const TClassInfo& base) {
    LogLines names;
    for (size_t i = base.Props.size(); i < cls.Props.size(); ++i) names.push_back(cls.Props[i].Name);
    return names;
  };
  EXPECT_EQ(own(TInterpret::StaticClass(), TRecursor::StaticClass()),
            (LogLines{"Device", "NextSubInterpret", "NoRect", "NoResetReviewByELement"}));
  EXPECT_EQ(own(TInterpretLayer::StaticClass(), TRectEntity::StaticClass()),
            (LogLines{"LayerClassName", "LayerType", "Path", "Color", "UseColor", "Symbol", "UseSymbol",
                      "SwitchedOff", "Interpret", "InterpretName", "MinScaleNumber", "MaxScaleNumber",
                      "VirtualScale", "BackVirtualScale", "AsText", "Transparency"}));
  EXPECT_EQ(own(TUniversalInterpret::StaticClass(), TInterpret::StaticClass()),
            (LogLines{"Timer", "Script", "CanGoInside", "Counter", "Interpret", "Tile", "TilePart", "TileDevice",
                      "InterpretByLayer", "FrameElement"}));
  for (const char* name : {"TInterpret", "TInterpretLayer", "TInterpretContainer", "TUniversalInterpret"}) {
    std::unique_ptr<TElement> made(CreateElementByName(name));
    EXPECT_NE(made, nullptr) << name;
  }
  // The tile device is made on first use, as a transparent one.
  TUniversalInterpret u;
  EXPECT_NE(u.GetTileDevice()->As<TTransparentTileDevice>(), nullptr);
  EXPECT_EQ(u.GetTileDevice(), u.GetTileDevice());

  // The container grows with every placed entity.
  TInterpretContainer box;
  box.SetNextElement(NewSquare("a", 0, 0, 10));
  box.SetNextElement(NewSquare("b", 20, 30, 10));
  EXPECT_DOUBLE_EQ(box.GetMaxX(), 30);
  EXPECT_DOUBLE_EQ(box.GetMaxY(), 40);
}

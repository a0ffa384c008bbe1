#pragma once
// Drawing interpreters: recursors that walk the element tree given as Input
// and have each element drawn on an output device.
//
// TInterpret hands every element to its sub-interpreters. TUniversalInterpret
// picks the interpreter of each element from an interpret script, pass by
// pass, honours layers (visibility by scale, transparency, an interpreter of
// their own, a temporary virtual scale), can draw in tiles through a tiled
// raster device, lets queued messages run every 200 ms and stops a pass when
// asked to. Concrete interpreters are subclasses that draw their Input in
// Execute.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Recursor.h"
#include "framework/RectEntity.h"
#include "rtl/Exception.h"

class TDevice;
class TTickElement;
class TTileDevice;
class TInterpretScript;

// Raised to stop a running interpretation.
class EBreakInterpret : public Exception {
 public:
  using Exception::Exception;
};

class TInterpret : public TRecursor {
  SX_CLASS(TInterpret)
 public:
  // Calls Init (subclasses initialise in their own constructors as well).
  TInterpret();

  bool NoRect = false;                  // for concrete interpreters
  bool NoResetReviewByELement = false;  // a review does not clear the area first

  // The device drawn on, held as a child.
  TDevice* GetDevice();
  void SetDevice(TDevice* device);
  void SetNextSubInterpret(TInterpret* interpret);

  virtual void TakeOutput(TElement* element) {}
  virtual bool Accepts(TElement* element) { return element != nullptr; }
  virtual void Init() {}
  virtual void FreeSubInterprets();
  // Clears BreakWork and Busy, takes the device and opens the sub-interpreters on it.
  virtual void Open(TDevice* device);
  virtual void Close();
  virtual void BeforeRun() {}
  virtual void AfterRun() {}
  // Whether the universal interpreter goes on into the element's children
  // after this interpreter has drawn it.
  virtual bool GetOrder(TElement* element) { return false; }
  virtual void HandleRunMessage(TNerionMessage& message, bool& handled);
  virtual void HandleReviewMessage(TNerionMessage& message, bool& handled) {}

  // Nothing while Busy. An error ends the run silently (AfterRun is then not
  // called); Busy and BreakWork are cleared in every case.
  void Execute() override;
  // Reaches the sub-interpreters as well.
  void SetBreakWork(bool flag) override;
  bool VisitBefore(TElement* element) override { return true; }
  void ProcessElement(TElement* element) override;
  void HandleMessage(TNerionMessage& message, bool& handled) override;

 protected:
  // The sub-interpreters, in the tool list's order.
  std::vector<TInterpret*> SubInterprets();

 private:
  TDevice* device_ = nullptr;  // a child while set
};

// A layer of the drawing: which class its interpreter draws, when it is shown
// and how transparent it is.
class TInterpretLayer : public TRectEntity {
  SX_CLASS(TInterpretLayer)
 public:
  ~TInterpretLayer() override;

  std::string LayerType;
  std::string Path;
  bool SwitchedOff = false;
  double MinScaleNumber = 0;
  double MaxScaleNumber = 0;
  double VirtualScale = 0;
  double BackVirtualScale = 0;
  bool AsText = false;
  int32_t Transparency = 0;  // percent

  std::string GetLayerClassName();
  // An unknown class leaves the layer without one.
  void SetLayerClassName(const std::string& name);
  const TClassInfo* LayerClass() const { return layerClass_; }
  int32_t GetColor() const { return color_; }
  void SetColor(int32_t value);
  bool GetUseColor() const { return useColor_; }
  void SetUseColor(bool value);
  int32_t GetSymbol() const { return symbol_; }
  void SetSymbol(int32_t value);
  bool GetUseSymbol() const { return useSymbol_; }
  void SetUseSymbol(bool value);
  TInterpret* GetInterpret() { return interpret_; }
  // The interpreter's class name; empty without one.
  std::string GetInterpretName();
  // A registered interpreter class makes a new interpreter; a text equal to
  // the interpreter's Name changes nothing; anything else leaves none.
  void SetInterpretName(const std::string& name);
  bool GetAsText() const { return AsText; }

  // Frees the interpreter held before and hands the new one the layer's
  // colour and symbol.
  virtual void SetInterpret(TInterpret* interpret);
  virtual void SetAsText(bool value) { AsText = value; }

  // Shown at this scale: not switched off, not wholly transparent, within
  // the scale range.
  bool IsVisibleAt(double scale);

 private:
  const TClassInfo* layerClass_ = nullptr;
  int32_t color_ = 0;
  bool useColor_ = false;
  int32_t symbol_ = 0;
  bool useSymbol_ = false;
  TInterpret* interpret_ = nullptr;  // owned, not a child
};

// Layers and elements; its box grows with every placed entity appended.
class TInterpretContainer : public TRectEntity {
  SX_CLASS(TInterpretContainer)
 public:
  void SetNextElement(TElement* element) override;
};

class TUniversalInterpret : public TInterpret {
  SX_CLASS(TUniversalInterpret)
 public:
  bool CanGoInside = false;
  uint16_t Counter = 0;  // reset at the start of every run
  bool Tile = false;     // draw in tiles
  bool TilePart = false; // show each tile on the target while it is drawn
  bool InterpretByLayer = false;

  // A tick element of 200 ms, made on first use.
  TTickElement* GetTimer();
  TInterpretScript* GetScript();
  void SetScript(TInterpretScript* script);
  // The interpreter in use.
  TInterpret* GetInterpret();
  void SetInterpret(TInterpret* interpret);
  // Made on first use as a transparent tile device.
  TTileDevice* GetTileDevice();
  void SetTileDevice(TTileDevice* device);
  // Gives the tile device its frame.
  void SetFrameElement(TElement* element);

  // The passes of the script, or with Tile the passes tile by tile.
  void Execute() override;
  void BeforeRun() override;
  void AfterRun() override;
  void SetBreakWork(bool flag) override;
  void HandleRunMessage(TNerionMessage& message, bool& handled) override;
  // Redraws the area around the placed entity in Data.
  void HandleReviewMessage(TNerionMessage& message, bool& handled) override;
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  bool VisitAfter(TElement* element) override;
  void ProcessElement(TElement* element) override;

 private:
  void RunPasses();
  void ExecuteTiled();
  bool LayerVisible(TInterpretLayer* layer);
  // Input := the element, Execute, and the children follow when it says so.
  void Draw(TInterpret* interpret, TElement* element);

  int32_t timerRef_ = 0, scriptRef_ = 0, tileRef_ = 0;  // children
  int32_t interpretRef_ = 0;                           // not owned
  const TClassInfo* layerClass_ = nullptr;             // of the layer being walked
};

void RegisterInterpretClasses();

#pragma once
// The world: root of every program's object tree. It holds the main tool, the
// system register, the class registry and the object model, mirrors settings
// of the application object, and in the main data program is the
// application's message hook and handler of unhandled errors.
#include <exception>
#include <string>

#include "framework/Element.h"
#include "framework/Message.h"
#include "framework/NerionClasses.h"
#include "framework/SystemRegister.h"
#include "framework/TypeElements.h"
#include "rtl/Application.h"

// The named container of program-level objects ("TLesniCelek", "PohybKurzoru", "PROGRAM").
class TObjectModel : public TOwnerEntity {
  SX_CLASS(TObjectModel)
};

class TWorld : public TEntity {
  SX_CLASS(TWorld)
 public:
  TWorld();
  ~TWorld() override;

  // The program-wide world: the one created last; nil once it is gone.
  static TWorld* Current();

  TElement* GetMainTool();
  void SetMainTool(TElement* tool);
  TSystemRegister* GetSystemRegister();
  void SetSystemRegister(TSystemRegister* reg);
  TNerionClasses* GetObjectClasses() { return classes_; }
  void SetObjectClasses(TNerionClasses*) {}
  TObjectModel* GetObjectModel();
  void SetObjectModel(TObjectModel* model);

  TApplication* GetApplication() { return &Application(); }
  std::string GetApplicExeName();
  std::string GetApplicDir();
  std::string GetApplicHelpFile() { return Application().HelpFile; }
  void SetApplicHelpFile(const std::string& v) { Application().HelpFile = v; }
  std::string GetApplicHint() { return Application().Hint; }
  void SetApplicHint(const std::string& v) { Application().Hint = v; }
  bool GetApplicShowHint() { return Application().ShowHint; }
  void SetApplicShowHint(bool v) { Application().ShowHint = v; }
  int32_t GetApplicHintColor() { return Application().HintColor; }
  void SetApplicHintColor(int32_t v) { Application().HintColor = v; }
  int32_t GetApplicHintPause() { return Application().HintPause; }
  void SetApplicHintPause(int32_t v) { Application().HintPause = v; }
  TObject* GetApplicMainForm() { return Application().MainForm; }
  std::string GetApplicTitle() { return Application().Title; }
  void SetApplicTitle(const std::string& v) { Application().Title = v; }
  void SetTestElement(TElement* e);
  static TElement* TestElement();

  virtual void EmptyHook() {}
  virtual void AppMessageHook(TMsg& msg, bool& handled);
  virtual void ShowWorldError(TObject* sender, const std::exception& e);

  // Makes this world the application's message hook and error handler (the
  // main data program's main tool does it); the other programs leave them unset.
  void InstallApplicationHooks();

 private:
  void Replace(TElement*& slot, TElement* element);

  TElement* mainTool_ = nullptr;
  TElement* register_ = nullptr;
  TElement* model_ = nullptr;
  TNerionClasses* classes_ = nullptr;
};

class TRGB_Color : public TIntegerElement {
  SX_CLASS(TRGB_Color)
 public:
  std::string Comment;
  int32_t GetR() { return GetValue() & 0xFF; }
  int32_t GetG() { return (GetValue() >> 8) & 0xFF; }
  int32_t GetB() { return (GetValue() >> 16) & 0xFF; }
  void SetR(int32_t v) { SetValue((GetValue() & ~0xFF) | (v & 0xFF)); }
  void SetG(int32_t v) { SetValue((GetValue() & ~0xFF00) | ((v & 0xFF) << 8)); }
  void SetB(int32_t v) { SetValue((GetValue() & ~0xFF0000) | ((v & 0xFF) << 16)); }
};

class TColorPalette : public TOwnerEntity {
  SX_CLASS(TColorPalette)
 public:
  ~TColorPalette() override;
  void SetNextRGBColor(const std::string& text);
  void SetNextColor(int32_t color);
};

// The main data program's world, with the colour palette.
class TWCSWorld : public TWorld {
  SX_CLASS(TWCSWorld)
 public:
  TWCSWorld();
  TColorPalette* GetColorPalette() { return palette_; }
  void SetColorPalette(TColorPalette* palette);

 private:
  TColorPalette* palette_ = nullptr;
};

// The process-wide default palette (the last one a main data program's world built).
TColorPalette* DefaultColorPalette();

// Memory status: one snapshot taken when the element is created.
class TMemoryElement : public TOwnerElement {
  SX_CLASS(TMemoryElement)
 public:
  TMemoryElement();
  uint32_t GetAlocatedMemory() { return status_.TotalVirtual - status_.AvailVirtual; }
  uint32_t GetAvailMemory() { return status_.AvailVirtual; }
  uint32_t GetMemoryLoad() { return status_.MemoryLoad; }
  uint32_t GetTotalPhys() { return status_.TotalPhys; }
  uint32_t GetAvailPhys() { return status_.AvailPhys; }
  uint32_t GetTotalPageFile() { return status_.TotalPageFile; }
  uint32_t GetAvailPageFile() { return status_.AvailPageFile; }
  uint32_t GetTotalVirtual() { return status_.TotalVirtual; }
  uint32_t GetAvailVirtual() { return status_.AvailVirtual; }

 private:
  rtl::MemoryStatus status_;
};

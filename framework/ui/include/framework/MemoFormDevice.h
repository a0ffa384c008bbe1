#pragma once
// A device that writes text into a protocol window (TStdtxtForm) that stays on
// top of the program. The window outlives the device.
#include <string>

#include "framework/Device.h"

class TStdtxtForm;

class TMemoFormDevice : public TDevice {
  SX_CLASS(TMemoFormDevice)
 public:
  // Creates its window, on top of the program.
  TMemoFormDevice();
  // Leaves the window to the user unless it is closing; posts code 3.
  ~TMemoFormDevice() override;

  TStdtxtForm* Form() const { return form_; }
  void FormGone() { form_ = nullptr; }

  // The window's geometry; -1 without a window.
  int32_t GetLeft() const;
  int32_t GetTop() const;
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  void SetLeft(int32_t v);
  void SetTop(int32_t v);
  void SetWidth(int32_t v);
  void SetHeight(int32_t v);
  std::string GetCaption() const;

  void SetVisible(bool visible) override;
  void SetCaption(const std::string& text) override;
  TColor GetTextColor() override;
  void SetTextColor(TColor color) override;
  void Clear() override;
  void WriteText(const std::string& text) override;
  void WriteLine(const std::string& text) override;
  void Open() override;
  void Close() override;
  void ReservedOperation() override {}
  void UpdatePage() override {}

 private:
  TStdtxtForm* form_ = nullptr;
  // A script or a stream set the window's place (Left, Top) or its size.
  bool placeSet_ = false;
  bool sizeSet_ = false;
  // The window was shown once: the user may have moved it since.
  bool shownOnce_ = false;
};

// Registers the classes of the framework's windows.
void RegisterFrameworkUiClasses();

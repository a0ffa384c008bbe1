#pragma once
// The device of the process printer: a job of its own, or one the caller runs.
#include "framework/Device.h"

class TPrintDevice : public TCanvasDevice {
  SX_CLASS(TPrintDevice)
 public:
  // "PRINTER": titles the printer "NERION MAPPER", begins the job, white page.
  TPrintDevice();
  // "extPRINTER": draws into the job that the caller has begun and will end.
  static TPrintDevice* CreateForJob();
  // Ends a job of its own that still runs.
  ~TPrintDevice() override;

  bool ExternalJob = false;  // the job belongs to the caller

  void SetCaption(const std::string& text) override;
  void Open() override {}
  void Close() override {}
  void LineToPixel(int32_t x, int32_t y) override;
  void MoveToPixel(int32_t x, int32_t y) override;
  // Pictures are copied into a bitmap and stretched onto the printer canvas;
  // a source rectangle of all 0 takes the whole picture.
  void StretchDraw(int32_t xSrc, int32_t ySrc, double x, double y, double w, double h, int32_t srcW,
                   int32_t srcH, const TGraphic* graphic) override;
  void StretchDrawPixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t xSrc, int32_t ySrc, int32_t srcW,
                        int32_t srcH, const TGraphic* graphic) override;

 private:
  struct ForJob {};
  explicit TPrintDevice(ForJob);
  void StretchBitmap(const TRect& dest, int32_t xSrc, int32_t ySrc, int32_t srcW, int32_t srcH,
                     const TGraphic* graphic);
};

/*
 * Draws to the system printer through the canvas device. The default constructor opens a print job
 * and the destructor ends it, while a device made by CreateForJob only borrows the canvas of a job
 * run elsewhere. Both picture calls end in StretchBitmap, which cuts out the wanted part and
 * scales it.
 */
#include "framework/PrintDevice.h"

#include <memory>

#include "print/Bitmap.h"
#include "print/Printer.h"

const TClassInfo& TPrintDevice::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPrintDevice>("TPrintDevice", &TCanvasDevice::StaticClass(), "Device")
      .noConstructor();
  return info;
}

TPrintDevice::TPrintDevice() {
  SetName("PRINTER");
  TPrinter& printer = Printer();
  printer.Title = "NERION MAPPER";
  // The title is set before the job begins, and the canvas is taken only once the job is open.
  printer.BeginDoc();
  GetPage()->SetColor(clWhite);
  SetCanvas(&printer.Canvas());
}

TPrintDevice::TPrintDevice(ForJob) {
  SetName("extPRINTER");
  GetPage()->SetColor(clWhite);
  SetCanvas(&Printer().Canvas());
  ExternalJob = true;
}

TPrintDevice* TPrintDevice::CreateForJob() { return new TPrintDevice(ForJob{}); }

TPrintDevice::~TPrintDevice() {
  // A borrowed job must be left for its owner to end. Exceptions are caught below because one
  // leaving a destructor would terminate the program.
  if (ExternalJob || !Printer().Printing()) return;
  try {
    Printer().EndDoc();
  } catch (const Exception&) {
    // The job could not be finished; nothing is left open.
  }
}

void TPrintDevice::SetCaption(const std::string& text) { Printer().Title = text; }

void TPrintDevice::LineToPixel(int32_t x, int32_t y) {
  CurX = x;
  CurY = y;
  TCanvasDevice::LineToPixel(x, y);
}

void TPrintDevice::MoveToPixel(int32_t x, int32_t y) {
  CurX = x;
  CurY = y;
  TCanvasDevice::MoveToPixel(x, y);
}

void TPrintDevice::StretchDraw(int32_t xSrc, int32_t ySrc, double x, double y, double w, double h, int32_t srcW,
                               int32_t srcH, const TGraphic* graphic) {
  StretchBitmap(StretchRect(x, y, w, h), xSrc, ySrc, srcW, srcH, graphic);
}

void TPrintDevice::StretchDrawPixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t xSrc, int32_t ySrc,
                                    int32_t srcW, int32_t srcH, const TGraphic* graphic) {
  StretchBitmap({x, y, x + w, y + h}, xSrc, ySrc, srcW, srcH, graphic);
}

void TPrintDevice::StretchBitmap(const TRect& dest, int32_t xSrc, int32_t ySrc, int32_t srcW, int32_t srcH,
                                 const TGraphic* graphic) {
  TCanvas* canvas = GetCanvas();
  if (!canvas || !graphic || graphic->Empty()) return;
  // Any picture is printed as a bitmap of its own pixels.
  std::unique_ptr<TBitmap> copy;
  const auto* bitmap = dynamic_cast<const TBitmap*>(graphic);
  if (!bitmap) {
    copy = std::make_unique<TBitmap>();
    copy->Assign(*graphic);
    bitmap = copy.get();
  }
  // Four zeros stand for the whole picture.
  if (xSrc == 0 && ySrc == 0 && srcW == 0 && srcH == 0) {
    canvas->StretchDraw(dest, *bitmap);
    return;
  }
  if (srcW <= 0 || srcH <= 0) return;
  TBitmap part;
  if (!part.TrySetSize(srcW, srcH)) return;
  // The negative offset brings the wanted corner to 0,0: with xSrc 10, source column 10 lands in
  // column 0 and the bitmap's edges cut off the rest.
  part.Canvas().Draw(-xSrc, -ySrc, *bitmap);
  canvas->StretchDraw(dest, part);
}

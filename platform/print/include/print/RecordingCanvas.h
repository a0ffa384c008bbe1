#pragma once
// A canvas that keeps every drawing call with its arguments and the pen, brush
// and font it was made with, so that tests can read what was drawn and replay
// it onto another canvas. It measures text like a real surface of the size and
// resolution it is given.
#include <memory>
#include <string>
#include <vector>

#include "print/Bitmap.h"
#include "print/Canvas.h"

struct TCanvasCall {
  enum class Op {
    MoveTo, LineTo, Rectangle, FillRect, FrameRect, Ellipse, Polyline, Polygon,
    PolyPolygon, TextOut, TextRect, Draw, StretchDraw, SetPixel, SetClipRect, RemoveClip
  };
  Op Kind = Op::MoveTo;
  TRect R;                    // MoveTo, LineTo, SetPixel, TextOut and Draw: the point in Left, Top
  TPoint At;                  // TextRect: the text position
  std::string Text;           // code page 1250
  std::vector<TPoint> Points;
  std::vector<int> Counts;
  TColor Color = clNone;      // SetPixel
  std::shared_ptr<TBitmap> Picture;  // Draw and StretchDraw: a copy of the picture
  TPen Pen;
  TBrush Brush;
  TFont Font;

  // "TextOut(10,20,Ahoj)", "LineTo(5,6)" ...: the call as one line (code page 1250).
  std::string ToString() const;
};

class TRecordingCanvas : public TCanvas {
 public:
  // A surface of width x height pixels at the given resolution.
  explicit TRecordingCanvas(int width = 800, int height = 600, int pixelsPerInch = 96);

  const std::vector<TCanvasCall>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  // Every call as ToString(), one per element.
  std::vector<std::string> Lines() const;
  // Draws the calls onto the target in order, each with its pen, brush and font.
  void Replay(TCanvas& target) const;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& r) override;
  void FrameRect(const TRect& r) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polyline(const std::vector<TPoint>& points) override;
  void Polygon(const std::vector<TPoint>& points) override;
  bool PolyPolygon(const std::vector<TPoint>& points, const std::vector<int>& counts) override;
  void TextOut(int x, int y, const std::string& text) override;
  void TextRect(const TRect& r, int x, int y, const std::string& text) override;
  void Draw(int x, int y, const TGraphic& graphic) override;
  void StretchDraw(const TRect& r, const TGraphic& graphic) override;
  void SetPixel(int x, int y, TColor color) override;
  void SetClipRect(const TRect& r) override;
  void RemoveClip() override;

 private:
  TCanvasCall& Add(TCanvasCall::Op op);
  std::vector<TCanvasCall> calls_;
};

/*
 * Records drawing calls instead of painting them, so that they can be listed as text or played
 * onto another canvas. Each drawing method goes through Add, which appends an entry with the
 * current pen, brush and font, and then fills in the arguments. Some methods also pass the call to
 * TCanvas after recording it. ToString and Replay read the entries back, and both depend on which
 * fields each kind of call fills.
 */
#include "print/RecordingCanvas.h"

#include <sstream>

namespace {

// The switch has no default; a value outside the enumeration falls through to "?". A new operation
// needs a case here and in Replay, and in ToString unless its arguments are just the rectangle R.
const char* OpName(TCanvasCall::Op op) {
  using Op = TCanvasCall::Op;
  switch (op) {
    case Op::MoveTo: return "MoveTo";
    case Op::LineTo: return "LineTo";
    case Op::Rectangle: return "Rectangle";
    case Op::FillRect: return "FillRect";
    case Op::FrameRect: return "FrameRect";
    case Op::Ellipse: return "Ellipse";
    case Op::Polyline: return "Polyline";
    case Op::Polygon: return "Polygon";
    case Op::PolyPolygon: return "PolyPolygon";
    case Op::TextOut: return "TextOut";
    case Op::TextRect: return "TextRect";
    case Op::Draw: return "Draw";
    case Op::StretchDraw: return "StretchDraw";
    case Op::SetPixel: return "SetPixel";
    case Op::SetClipRect: return "SetClipRect";
    case Op::RemoveClip: return "RemoveClip";
  }
  return "?";
}

}  // namespace

// Gives one call as its name and arguments. Pen, brush and font are left out, so calls that differ
// only in these give the same text.
std::string TCanvasCall::ToString() const {
  std::ostringstream s;
  s << OpName(Kind) << '(';
  auto rect = [&] { s << R.Left << ',' << R.Top << ',' << R.Right << ',' << R.Bottom; };
  auto points = [&] {
    for (size_t i = 0; i < Points.size(); ++i) s << (i ? " " : "") << Points[i].X << ',' << Points[i].Y;
  };
  switch (Kind) {
    case Op::MoveTo:
    // Calls with a single point keep it in Left and Top of R: MoveTo to 5, 7 gives "MoveTo(5,7)".
    case Op::LineTo: s << R.Left << ',' << R.Top; break;
    case Op::TextOut: s << R.Left << ',' << R.Top << ',' << Text; break;
    case Op::TextRect: rect(); s << ',' << At.X << ',' << At.Y << ',' << Text; break;
    // The picture appears only by its size: one of 10 by 20 at 2, 3 gives "Draw(2,3,10x20)".
    // Without a picture the size is 0x0.
    case Op::Draw: s << R.Left << ',' << R.Top << ',' << (Picture ? Picture->Width() : 0) << 'x'
                     << (Picture ? Picture->Height() : 0); break;
    case Op::StretchDraw: rect(); s << ',' << (Picture ? Picture->Width() : 0) << 'x'
                            << (Picture ? Picture->Height() : 0); break;
    // The colour is in hexadecimal, and the stream is set back to decimal after it.
    case Op::SetPixel: s << R.Left << ',' << R.Top << ",$" << std::hex << Color << std::dec; break;
    case Op::Polyline:
    case Op::Polygon: points(); break;
    // All points come first, then the number of points in each polygon: one triangle gives
    // "PolyPolygon(0,0 4,0 4,4;3)".
    case Op::PolyPolygon:
      points();
      s << ';';
      for (size_t i = 0; i < Counts.size(); ++i) s << (i ? "," : "") << Counts[i];
      break;
    case Op::RemoveClip: break;
    // Rectangle, FillRect, FrameRect, Ellipse and SetClipRect come here, as their arguments are
    // the four edges.
    default: rect(); break;
  }
  s << ')';
  return s.str();
}

TRecordingCanvas::TRecordingCanvas(int width, int height, int pixelsPerInch) {
  SetMetrics(width, height, pixelsPerInch);
}

std::vector<std::string> TRecordingCanvas::Lines() const {
  std::vector<std::string> lines;
  for (const auto& c : calls_) lines.push_back(c.ToString());
  return lines;
}

// Pen, brush and font are copied at the time of the call, so later changes to them do not alter
// earlier entries. The caller fills in the rest through the returned reference before anything
// else is added.
TCanvasCall& TRecordingCanvas::Add(TCanvasCall::Op op) {
  TCanvasCall& c = calls_.emplace_back();
  c.Kind = op;
  c.Pen = Pen();
  c.Brush = Brush();
  c.Font = Font();
  return c;
}

void TRecordingCanvas::MoveTo(int x, int y) {
  // The point is stored as an empty rectangle with both corners on it; readers take Left and Top.
  Add(TCanvasCall::Op::MoveTo).R = {x, y, x, y};
  TCanvas::MoveTo(x, y);
}

void TRecordingCanvas::LineTo(int x, int y) {
  Add(TCanvasCall::Op::LineTo).R = {x, y, x, y};
  TCanvas::LineTo(x, y);
}

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Add(TCanvasCall::Op::Rectangle).R = {x1, y1, x2, y2};
}

void TRecordingCanvas::FillRect(const TRect& r) { Add(TCanvasCall::Op::FillRect).R = r; }

void TRecordingCanvas::FrameRect(const TRect& r) { Add(TCanvasCall::Op::FrameRect).R = r; }

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Add(TCanvasCall::Op::Ellipse).R = {x1, y1, x2, y2};
}

void TRecordingCanvas::Polyline(const std::vector<TPoint>& points) {
  Add(TCanvasCall::Op::Polyline).Points = points;
}

void TRecordingCanvas::Polygon(const std::vector<TPoint>& points) {
  Add(TCanvasCall::Op::Polygon).Points = points;
}

// The result is that of TCanvas; the call stays recorded whatever it returns.
bool TRecordingCanvas::PolyPolygon(const std::vector<TPoint>& points, const std::vector<int>& counts) {
  TCanvasCall& c = Add(TCanvasCall::Op::PolyPolygon);
  c.Points = points;
  c.Counts = counts;
  return TCanvas::PolyPolygon(points, counts);
}

void TRecordingCanvas::TextOut(int x, int y, const std::string& text) {
  TCanvasCall& c = Add(TCanvasCall::Op::TextOut);
  c.R = {x, y, x, y};
  c.Text = text;
  TCanvas::TextOut(x, y, text);
}

void TRecordingCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  TCanvasCall& c = Add(TCanvasCall::Op::TextRect);
  c.R = r;
  c.At = {x, y};
  c.Text = text;
}

void TRecordingCanvas::Draw(int x, int y, const TGraphic& graphic) {
  TCanvasCall& c = Add(TCanvasCall::Op::Draw);
  // Right and Bottom follow from the picture's size; ToString and Replay use only the corner and
  // the picture.
  c.R = {x, y, x + graphic.Width(), y + graphic.Height()};
  c.Picture = std::make_shared<TBitmap>();
  // The entry holds a bitmap of its own, assigned from the graphic, so that Replay does not need
  // the caller's object.
  c.Picture->Assign(graphic);
}

void TRecordingCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
  TCanvasCall& c = Add(TCanvasCall::Op::StretchDraw);
  c.R = r;
  c.Picture = std::make_shared<TBitmap>();
  c.Picture->Assign(graphic);
}

void TRecordingCanvas::SetPixel(int x, int y, TColor color) {
  TCanvasCall& c = Add(TCanvasCall::Op::SetPixel);
  c.R = {x, y, x, y};
  c.Color = color;
}

void TRecordingCanvas::SetClipRect(const TRect& r) {
  Add(TCanvasCall::Op::SetClipRect).R = r;
  TCanvas::SetClipRect(r);
}

void TRecordingCanvas::RemoveClip() {
  Add(TCanvasCall::Op::RemoveClip);
  TCanvas::RemoveClip();
}

// Repeats the calls in the order they were recorded and leaves the recording unchanged, so it can
// be played more than once. The target's pen, brush and font are not restored: they end as those
// of the last call.
void TRecordingCanvas::Replay(TCanvas& target) const {
  using Op = TCanvasCall::Op;
  for (const TCanvasCall& c : calls_) {
    // Set before every call, because each entry carries its own state and changes of pen, brush or
    // font are not recorded as calls.
    target.Pen().Assign(c.Pen);
    target.Brush().Assign(c.Brush);
    target.Font().Assign(c.Font);
    switch (c.Kind) {
      case Op::MoveTo: target.MoveTo(c.R.Left, c.R.Top); break;
      case Op::LineTo: target.LineTo(c.R.Left, c.R.Top); break;
      case Op::Rectangle: target.Rectangle(c.R.Left, c.R.Top, c.R.Right, c.R.Bottom); break;
      case Op::FillRect: target.FillRect(c.R); break;
      case Op::FrameRect: target.FrameRect(c.R); break;
      case Op::Ellipse: target.Ellipse(c.R.Left, c.R.Top, c.R.Right, c.R.Bottom); break;
      case Op::Polyline: target.Polyline(c.Points); break;
      case Op::Polygon: target.Polygon(c.Points); break;
      case Op::PolyPolygon: target.PolyPolygon(c.Points, c.Counts); break;
      case Op::TextOut: target.TextOut(c.R.Left, c.R.Top, c.Text); break;
      case Op::TextRect: target.TextRect(c.R, c.At.X, c.At.Y, c.Text); break;
      case Op::Draw: if (c.Picture) target.Draw(c.R.Left, c.R.Top, *c.Picture); break;
      case Op::StretchDraw: if (c.Picture) target.StretchDraw(c.R, *c.Picture); break;
      case Op::SetPixel: target.SetPixel(c.R.Left, c.R.Top, c.Color); break;
      case Op::SetClipRect: target.SetClipRect(c.R); break;
      case Op::RemoveClip: target.RemoveClip(); break;
    }
  }
}

#pragma once
// Helpers of the drawing layer's tests: Czech literals, PDF tools, pixels.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "print/Bitmap.h"
#include "rtl/CodePage.h"

#include <ostream>

inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << "," << p.Y << ")"; }

namespace print::test {

// A UTF-8 literal as the system's code-page-1250 text.
inline std::string Cz(const char* utf8) { return rtl::Utf8ToCp1250(utf8); }

// Standard output of a shell command.
inline std::string Run(const std::string& command) {
  std::string out;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

// The text of a PDF page range (1-based), UTF-8.
inline std::string PdfText(const std::string& pdf, int first = 0, int last = 0) {
  std::string range = first > 0 ? " -f " + std::to_string(first) + " -l " + std::to_string(last) : "";
  return Run("pdftotext" + range + " '" + pdf + "' - 2>&1");
}

// The text lines of a PDF page (1-based), sorted: the pieces of text drawn,
// whatever order the extraction finds them in.
std::vector<std::string> PdfTextLines(const std::string& pdf, int page);

inline std::string PdfInfo(const std::string& pdf) { return Run("pdfinfo '" + pdf + "' 2>&1"); }

// A field of pdfinfo's answer ("Pages", "Page size", "Title"), "" when missing.
inline std::string PdfInfoField(const std::string& pdf, const std::string& field) {
  std::string info = PdfInfo(pdf);
  size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) at = info.rfind(field + ":", 0) == 0 ? 0 : std::string::npos;
  if (at == std::string::npos) return "";
  at = info.find(':', at) + 1;
  size_t end = info.find('\n', at);
  std::string value = info.substr(at, end - at);
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

// A page of a PDF rendered at `dpi` into a bitmap (through pdftoppm's PNG).
inline bool RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& pngBase,
                          TBitmap& into) {
  std::string p = std::to_string(page);
  Run("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " '" + pdf +
      "' '" + pngBase + "' 2>&1");
  try {
    into.LoadFromFile(pngBase + ".png");
    return true;
  } catch (...) {
    return false;
  }
}

// The colour of a pixel as 0xBBGGRR read from the bitmap's row.
inline uint32_t PixelAt(const TBitmap& b, int x, int y) {
  const uint8_t* px = b.ScanLine(y) + x * 3;
  return px[0] << 16 | px[1] << 8 | px[2];
}

// The box of the pixels that are not white.
inline TRect InkBox(const TBitmap& b) {
  TRect box{b.Width(), b.Height(), -1, -1};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (PixelAt(b, x, y) != 0xFFFFFF) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

inline std::vector<std::string> PdfTextLines(const std::string& pdf, int page) {
  std::string text = PdfText(pdf, page, page);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    line.erase(0, line.find_first_not_of(" \f"));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
    at = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The lines sorted, to compare with PdfTextLines.
inline std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace print::test

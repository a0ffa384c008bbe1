#pragma once
// Conversions between the drawing layer's values and Qt's (private to the layer).
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtCore/QString>

#include <string>

#include "print/Canvas.h"
#include "rtl/CodePage.h"

namespace print {

inline QColor ToQColor(TColor color) {
  uint32_t rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

inline QString ToQString(const std::string& cp1250) {
  std::u16string u = rtl::Cp1250ToUtf16(cp1250);
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

inline std::string FromQString(const QString& s) {
  return rtl::Utf16ToCp1250(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                                static_cast<size_t>(s.size())));
}

// A file path of the system as Qt takes it.
QString ToQPath(const std::string& path);

// The Qt font of a font at its own resolution.
QFont ToQFont(const TFont& font);

}  // namespace print

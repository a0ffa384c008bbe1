#pragma once
// GIF pictures through giflib (private to the drawing layer).
#include <QtGui/QImage>

#include <string>

namespace print {

// The first picture of a GIF file on its logical screen, transparent pixels
// white, as a 24-bit image; a null image with `error` set when the data is
// not a readable GIF.
QImage DecodeGif(const std::string& bytes, std::string& error);
// The image as a GIF file: its own colours when it has at most 256, else a
// palette of 256 chosen by giflib's quantizer. "" with `error` on failure.
std::string EncodeGif(const QImage& image, std::string& error);

}  // namespace print

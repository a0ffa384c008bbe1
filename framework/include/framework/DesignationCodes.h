#pragma once
// Further forms of the stand-group codes (see NormalizePsk in Utilities.h).
#include <string>

// NormalizePsk, except that the trailing blank of every normalised part but
// the last is removed before the parts are joined with "/".
std::string NormalizePskTrimmed(const std::string& text);

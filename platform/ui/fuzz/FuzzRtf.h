#pragma once
// The body of the RTF fuzz target, also run by the ordinary tests: any input
// reads into a document, and the document written and read again keeps its
// paragraphs and their texts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/RichText.h"

namespace fuzz {

inline void ReadRtfOnce(const std::string& bytes) {
  ui::rtf::CharFormat defaults;
  defaults.font = "Arial";
  ui::rtf::Document first = ui::rtf::ReadRtf(bytes, defaults);
  if (first.paragraphs.empty()) std::abort();
  ui::rtf::Document again = ui::rtf::ReadRtf(ui::rtf::WriteRtf(first), defaults);
  if (again.paragraphs.size() != first.paragraphs.size()) std::abort();
  for (size_t i = 0; i < first.paragraphs.size(); ++i)
    if (again.paragraphs[i].Text() != first.paragraphs[i].Text() ||
        again.paragraphs[i].format != first.paragraphs[i].format)
      std::abort();
}

}  // namespace fuzz

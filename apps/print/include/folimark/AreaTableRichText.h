#pragma once
// The area tables as rich text: every table line also becomes one paragraph
// of tab-separated fields in a rich-text control (Arial, Central European,
// 4 pt, separators 2 pt), with tab stops that reproduce the columns; the
// control's document is then saved as an RTF file.
#include <string>
#include <vector>

#include "ui/Forms.h"

class TRichEdit;

// Starts a new document: the control holds the paragraphs of one output only.
void RichTextStart(TRichEdit& rich);
// The three header paragraphs of the table by stands (27 tab stops), after a
// repaint of the control with queued messages run.
void RichTextStandTableHeader(TRichEdit& rich);
// The three header paragraphs of the table by cadastral areas (9 tab stops).
void RichTextCadastreHeader(TRichEdit& rich);
// One paragraph of fields joined by tabs, 4 pt bold or regular.
void RichTextLine(TRichEdit& rich, const std::vector<std::string>& fields, bool bold);
// The separator after a stand total: 693 hyphens at 2 pt.
void RichTextSeparator(TRichEdit& rich);
// The control repainted and the queued messages run.
void RichTextRefresh(TRichEdit& rich);

// Saves the control's document as rich text into its folder (the name
// before its last separator, an output folder of the data directory made by
// rtl::OutputFolder); when that folder is not there, "Není vytvořen adresář "
// + folder is shown and nothing is written.
void SaveRichEditLines(TRichEdit& rich, const std::string& fileName);

// The window in which the rich text fills while an RTF file is built.
class TFRichEd : public TForm {
  SX_CLASS(TFRichEd)
 public:
  explicit TFRichEd(TComponent* owner = nullptr);
  TRichEdit* RichEdit1 = nullptr;
};

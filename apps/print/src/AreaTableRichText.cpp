/*
 * Writes the area tables as tab-separated lines into a rich edit control and saves them as an RTF
 * file. RichTextStart empties the control, a header function then sets the tab stops and adds the
 * column names, and RichTextLine and RichTextSeparator add the lines below. The state shared
 * between these calls is the control itself, with its selection attributes and paragraph format,
 * so a header has to come before its lines. SaveRichEditLines takes the finished content and gives
 * it a landscape page.
 */
#include "folimark/AreaTableRichText.h"

#include <algorithm>

#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "ui/FormTable.h"
#include "ui/RichText.h"
#include "ui/StdCtrls.h"

namespace {

constexpr uint8_t kCentralEuropean = 238;

// Works on the current selection, so it is called before a line is added and not after.
void Attributes(TRichEdit& rich, int size, bool bold) {
  rich.SelAttributes().SetName("Arial");
  rich.SelAttributes().SetCharset(kCentralEuropean);
  rich.SelAttributes().SetSize(size);
  rich.SelAttributes().SetStyle(bold ? fsBold : 0);
}

// A4 landscape, as the printed table: half-inch margins leave 770 points of
// line, which hold the last tab stop (480) and the field after it.
ui::rtf::PageFormat LandscapeA4() {
  ui::rtf::PageFormat page;
  page.width = 842;
  page.height = 595;
  page.landscape = true;
  page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 36;
  return page;
}

void TabStops(TRichEdit& rich, const std::vector<int>& stops) {
  TParaAttributes& p = rich.Paragraph();
  p.SetFirstIndent(0);
  p.SetLeftIndent(0);
  p.SetTabCount(static_cast<int>(stops.size()));
  for (size_t i = 0; i < stops.size(); ++i) p.SetTab(static_cast<int>(i), stops[i]);
}

// The first field starts at the margin and each stop places the next one: RP stands at 140, the
// other 16 kinds at 155 to 380 in steps of 15, then PUPFL at 395, KTG at 415 and the last field at
// 455. A changed column in the header needs a changed stop here.
const std::vector<int>& StandTableStops() {
  static const std::vector<int> stops = [] {
    std::vector<int> s{15, 30, 45, 65, 80, 120, 140};
    for (int at = 155; at <= 380; at += 15) s.push_back(at);
    for (int at : {395, 415, 455, 470}) s.push_back(at);
    return s;
  }();
  return stops;
}

}  // namespace

void RichTextStart(TRichEdit& rich) { rich.Lines().Clear(); }

void RichTextRefresh(TRichEdit& rich) {
  rich.Repaint();
  // Lets the window repaint during a long output. Other pending events are handled here too, so
  // their handlers can run in the middle of a table.
  Application().ProcessMessages();
}

void RichTextStandTableHeader(TRichEdit& rich) {
  RichTextRefresh(rich);
  TabStops(rich, StandTableStops());
  Attributes(rich, 4, true);
  rich.Lines().Add("   ");
  rich.Lines().Add("   ");
  rich.Lines().Add(
      "Odd\tDil\tPor\tBzl,JP\tOst\tK.U.\tPor.P.\tRP\tNC\tSK\tLS\tSP\tPE\tOP\tSS\tMA\tKA\tDB\tZC\tVP\tHP\tZP\tNP\tDJ\t"
      "PUPFL\tKTG\tOst");
}

void RichTextCadastreHeader(TRichEdit& rich) {
  RichTextRefresh(rich);
  TabStops(rich, {80, 160, 240, 280, 320, 360, 400, 440, 480});
  Attributes(rich, 4, true);
  rich.Lines().Add(" ORP    \tKatastr\tPorostní\tBezlesí\tLesní\tJiné\tCelkem\tOstatní");
  // Second line of the column names. The empty fields keep the words under their columns, such as
  // "půda" under "Porostní" at 160.
  rich.Lines().Add("\t\tpůda\t\tpozemky\tpozemky\tPUPFL\tpozemky");
  rich.Lines().Add("   ");
}

void RichTextLine(TRichEdit& rich, const std::vector<std::string>& fields, bool bold) {
  std::string line;
  // An empty field still gets its tab, so the later ones keep their columns: "a", "" and "b"
  // become a, two tabs and b.
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  Attributes(rich, 4, bold);
  rich.Lines().Add(line);
}

void RichTextSeparator(TRichEdit& rich) {
  Attributes(rich, 2, false);
  rich.Lines().Add(std::string(693, '-'));
}

void SaveRichEditLines(TRichEdit& rich, const std::string& fileName) {
  const size_t cut = fileName.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? fileName : fileName.substr(0, cut);
  // A missing folder is told to the user and ends the call normally, whereas a failed write below
  // throws; the caller cannot tell the first case from success.
  if (!rtl::DirectoryExists(folder)) {
    rtl::ShowMessage("Není vytvořen adresář " + rtl::ShownPath(folder));
    return;
  }
  // The tables name their paper, so that a word processor lays each line
  // of the table on one line.
  ui::rtf::Document document = rich.RichDocument();
  document.page = LandscapeA4();
  if (!rtl::WriteFileBytes(fileName, ui::rtf::WriteRtf(document)))
    throw Exception(rtl::FileNotWrittenText(fileName));
}

const TClassInfo& TFRichEd::StaticClass() {
  return rtl::PlainClassInfo<TFRichEd>("TFRichEd", TForm::StaticClass(), "F_RichEd");
}

TFRichEd::TFRichEd(TComponent* owner) : TForm(owner) {
  SetCaption("Plošná tabulka v textu RTF");
  SetWidth(899);
  SetHeight(119);
  BuildControls(*this, {
      {&TRichEdit::StaticClass, "RichEdit1", "", 0, 0, 891, 92, nullptr, TAlign::alClient},
  });
  // The control is looked up by name, so it has to be built above under the same name.
  RichEdit1 = &ControlByName<TRichEdit>(*this, "RichEdit1");
  RichEdit1->Lines().SetText("RichEdit1");
}

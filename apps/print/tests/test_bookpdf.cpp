/*
 * Prints stands to real PDF files and checks the result with the command line tools pdftotext,
 * pdfinfo and pdftoppm, which must be installed. The tests add groups and code lists to the
 * fixture's stand, print into a temporary folder, convert the extracted text from UTF-8 to CP1250
 * and search it for captions and values; two of them also compare a rendered first page with a
 * reference picture. The helpers at file scope can be linked from other test files, those in the
 * unnamed namespace cannot.
 */
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "BookTestSupport.h"
#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/Numbers.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "ui/TestDriver.h"

// Two stands printed as a job on the PDF printer: the text comes out in
// order, and the first page looks as its reference picture.
TEST_F(BookStandTest, TwoStandsOnThePdfPrinter) {
  rtl::test::TempDir dir;
  Group("1", 3);
  auto* second = Add<TPorost>(dil->GetPorostMN(), "b");
  second->POR = "b";
  Add<TPorostniSkupina>(second->GetPorostniSkupinaMN(), "1");
  lhc->SetNextElement(new tciselnik);
  lists.AddKodPopis("tb_LeOb98", {{"21", "21-Krkonoše"}});
  lists.AddKodPopis("Tb_OrgUr1", {{"1", "LS Jih"}});
  lists.AddKodPopis("Tb_OrgUr2", {{"2", "Bor"}});
  for (TPorost* stand : {por, second}) {
    stand->SetORG_UROVEN1("1");
    stand->SetORG_UROVEN2("2");
  }
  por->LES_OBL = second->LES_OBL = "21";
  por->MAJ_KOD = second->MAJ_KOD = "101";

  TBookPrinter book;
  book.FileName = dir.File("kniha.pdf");
  book.Title = "Hospodářská kniha";
  book.SetOrientation(poLandscape);
  book.BeginDoc();
  args.Printer = &book;
  args.Canvas = &book.Canvas();
  args.PageWidth = static_cast<int32_t>(rtl::RoundHalfEven(1.15 * book.PageWidth()));
  args.PageHeight = book.PageHeight();
  args.PrintOwner = true;
  args.CompartmentAndStand = true;
  // Starting at 5 puts the two stands on pages 5 and 6, so the numbers searched for below must
  // come from the counter.
  args.PageCounter = 5;
  for (TPorost* stand : {por, second}) {
    args.Stand = stand;
    PrintStand();
  }
  // The message of the finished print has to be expected before EndDoc, which shows it.
  rtl::test::Responder().Expect(rtl::mrOk, PrintedText(dir.File("kniha.pdf")));
  book.EndDoc();
  ASSERT_TRUE(std::filesystem::exists(dir.File("kniha.pdf")));

  const std::string text =
      rtl::Utf8ToCp1250(rtl::test::RunCapture("pdftotext -raw '" + dir.File("kniha.pdf") + "' -"));
  // The search goes on just past the last hit, so the order is checked too: the second Oddělení:
  // must come after the first page's footer.
  size_t at = 0;
  for (const char* piece : {"Oddělení:", "Krkonoše", "LS Jih", "Bor", "Strana: 5", "Kestrova 13", "Oddělení:", "Strana: 6", "Kestrova 13"}) {
    size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
    at = found + 1;
  }
  EXPECT_NE(text.find("Por. :"), std::string::npos);
  // One page per stand: the break after the last stand leaves no empty page.
  EXPECT_EQ(PdfPageCount(dir.File("kniha.pdf")), 2);

  TBitmap page;
  ASSERT_TRUE(RenderPdfPageForTest(dir.File("kniha.pdf"), 1, 60, dir.File("strana1"), page));
  EXPECT_TRUE(ui::test::CheckImage(page, "book_stand_page"));
}

namespace {

// The stand "1a" printed alone on the PDF printer with the test's arguments.
void PrintStandToPdf(TStandPrintArgs& args, const std::string& file) {
  // The book lives only for this call, but args keeps pointing to it and its canvas, so nothing
  // may print with args afterwards until both are set anew.
  TBookPrinter book;
  book.FileName = file;
  book.SetOrientation(poLandscape);
  book.BeginDoc();
  args.Printer = &book;
  args.Canvas = &book.Canvas();
  args.PageWidth = static_cast<int32_t>(rtl::RoundHalfEven(1.15 * book.PageWidth()));
  args.PageHeight = book.PageHeight();
  // The page counter and the line position carry over between prints; set back here, a further
  // book begins at the top of page 1 and not below the previous stand.
  args.PageCounter = 1;
  args.LinePos = 0;
  PrintStandPages(args);
  rtl::test::Responder().Expect(rtl::mrOk, PrintedText(file));
  book.EndDoc();
}

// Words separated by single blanks: pdftotext breaks rotated lines into
// their words.
std::string Words(const std::string& text) {
  // A run of blanks gives one blank, a leading run none because out is still empty, and Trim takes
  // off a trailing one. "Bestandes-", a line feed, a blank, "schicht" and a form feed become
  // "Bestandes- schicht".
  std::string out;
  for (char ch : text) {
    const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\f';
    if (!blank)
      out += ch;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  return rtl::Trim(out);
}

// Captions are reduced in the same way as the extracted text, so " a stand" or "Per " lose their
// outer blank and still match at a line break.
std::vector<std::string> Words(std::initializer_list<const char*> captions) {
  std::vector<std::string> out;
  for (const char* c : captions) out.push_back(Words(std::string(c)));
  return out;
}

}  // namespace

// A German and an English book of the same stand carry every caption of the
// group strip, the storey strip, the species table and the totals; with the
// options that change captions, their variants. The first page of each
// language's book is compared with its reference picture.
TEST_F(BookStandTest, GermanAndEnglishCaptionsInThePdf) {
  rtl::test::TempDir dir;
  TPorostniSkupina* single = Group("1", 1);
  auto* species = static_cast<TDrevina*>(single->GetEtazMN()->At(0)->GetDrevinaMN()->At(0));
  species->SetPropValue("DR_ZKR", "SM");
  Add<TPoskozeni>(species->GetPoskozeniMN(), "1")->SetPropValue("POSKOZ_D", "31");
  Add<TZalesneni>(single->GetEtazMN()->At(0)->GetZalesneniMN(), "1")->SetPropValue("ZAL_DR", "BK");
  // Group 2 gets a second storey, so the book shows a group with one storey and a group with two.
  TPorostniSkupina* two = Group("2", 1);
  Add<TDrevina>(Add<TEtaz>(two->GetEtazMN(), "2")->GetDrevinaMN(), "BK");

  struct Case {
    int32_t language;
    bool variants;  // PrintRotation, PrintTerrainType, QualityInsteadOfSnags, PrintMultiplicity, Condensed
    std::vector<std::string> captions;
    const char* reference;
  };
  const Case cases[] = {
      {1, false,
       Words({"Bestan-", "desgruppe", "Bestandes-", "gruppefläche", "Standorttyp:", "Forstamt:", "KG Code:",
              "KG Name:", "Bestandesschicht:", "wirkliche Bestandes-", "schichtfläche", "Eigentumscode:",
              "Modellenutzungs%:", "MFB-Anteil:", "Betriebs-", "form", "Alter", "Bestockung", "Baumart", "Anteil",
              "Durch-", "messer", "cm", "Baum-", "höhe", "Mittels-", "baum-", "umfang", "m3", "Bonität", "absolute",
              "Schwappach", "Genet.", "klasifikation", "Beschä-", "digung", "Art", "%", "Imission",
              "Vorrat in m3 o.R.", "pro 1", "Ha", "Dürrholz", "pro 1 Ha", "Ins-", "gesamt", "Vornutzung", "Dring-",
              "lichk.", "Fläche", "Umfang", "Erneuerungs-", "nutzung", "Durchrei-", "serungen", "Aufforstung",
              "in %", "Bestandesschicht", "insgesamt", "Bestandesgruppe"}),
       "book_stand_page_de"},
      {1, true, Words({"Qualität", "Schlüssel", "Dring.", "Anzahl", "Bestock-", "ung"}), nullptr},
      {2, false,
       Words({"Part of", " a stand", "Part", " area", "Forest type:", "Competent state", "forest authority",
              "Cadastral", "area code:", "area name:", "Stand part description", "Storey:", "real storey", "area:",
              "Property code:", "Model cutting %:", "% soil improv.spec.:", "Manage-", "ment set", "of stands", "Age",
              "Density", "Species", "Composi-", "tion in %", "Breast h.", "diameter", "cm", "Height", "m", "Mean",
              "tree", "volume", "m3", "Yield class", "absolute", "Schwappach", "Genetics", "Damage", "Code", "%",
              "Degree of", "damage by", "air pollution", "Stock in m3 i.b.", "Per ", "1Ha", "Dead", "trees",
              "per 1ha", "total", "Thinning", "Ur-", "gency", "Area ", "(ha)", "Volume", "m3 i.b.", "Cutting",
              "Cleaning", "Reforestation", "Tree ", "species", "Compo-", "sition", "in %", "Storey total:",
              "Part of a stand total:"}),
       "book_stand_page_en"},
      {2, true,
       Words({"Rotation/regeneration", "period:", "Terrain", "type:", "Group of", "terrain types:", "Quality",
              "of wood", "Urgency", "Multipl."}),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "language " << c.language << (c.variants ? " with variants" : ""));
    args.Language = c.language;
    // The options are assigned in each case, not just switched on, so the German variants do not
    // stay on in the plain English book.
    args.PrintRotation = args.PrintTerrainType = args.QualityInsteadOfSnags = args.PrintMultiplicity =
        args.Condensed = c.variants;
    const std::string pdf = dir.File("kniha" + std::to_string(c.language) + (c.variants ? "v" : "") + ".pdf");
    PrintStandToPdf(args, pdf);
    const std::string text = Words(rtl::Utf8ToCp1250(rtl::test::RunCapture("pdftotext -raw '" + pdf + "' -")));
    for (const std::string& caption : c.captions)
      EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
    // The Czech unit of the mean stem volume is not left in either book.
    EXPECT_EQ(text.find("b.k."), std::string::npos);
    if (!c.reference) continue;
    TBitmap page;
    ASSERT_TRUE(RenderPdfPageForTest(pdf, 1, 60, dir.File(c.reference), page));
    EXPECT_TRUE(ui::test::CheckImage(page, c.reference));
  }
}

// Renders one page, counted from 1. With -singlefile the tool adds no page number to the name, so
// the picture is pngBase plus .png, as loaded below. The paths stand in single quotes in the
// command and must not contain one.
bool RenderPdfPageForTest(const std::string& pdf, int page, int dpi, const std::string& pngBase, TBitmap& into) {
  const std::string p = std::to_string(page);
  rtl::test::RunCapture("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " '" +
                        pdf + "' '" + pngBase + "'");
  // The tool's success is judged by its picture: if that cannot be loaded, the result is false and
  // the caller's assertion reports it.
  try {
    into.LoadFromFile(pngBase + ".png");
    return true;
  } catch (...) {
    return false;
  }
}

// Reads the number from the Pages: line of pdfinfo; 6 is the length of that label, and atoi skips
// the blanks after it. Without such a line the result is -1.
int PdfPageCount(const std::string& pdf) {
  const std::string info = rtl::test::RunCapture("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::atoi(info.c_str() + at + 6);
}

std::string PdfTitle(const std::string& pdf) {
  const std::string info = rtl::test::RunCapture("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Title:");
  if (at == std::string::npos) return {};
  const size_t end = info.find('\n', at);
  // For "Title: Kniha" and a line feed at the start of the output, at is 0 and end is 12, so the 6
  // characters " Kniha" are taken and trimmed. Without a line feed the rest of the output is
  // taken.
  return rtl::Trim(rtl::Utf8ToCp1250(info.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6)));
}

// Returns the words in the order of the tool's output, with their page and box. It goes line by
// line and takes at most one word from a line; a last line without a line feed is still read.
std::vector<TPdfWord> PdfWords(const std::string& pdf) {
  std::vector<TPdfWord> words;
  const std::string boxes = rtl::test::RunCapture("pdftotext -bbox '" + pdf + "' -");
  const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  int page = 0;
  for (size_t at = 0; at < boxes.size();) {
    const size_t next = boxes.find('\n', at);
    const std::string line = boxes.substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next == std::string::npos ? boxes.size() : next + 1;
    // The opening tag of a page comes before its words, so the first page's words get number 1.
    if (line.find("<page ") != std::string::npos) ++page;
    // The matches hold iterators into line, which therefore has to be a named string that outlives
    // their use.
    std::smatch m;
    if (std::regex_search(line, m, word))
      words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                       rtl::Utf8ToCp1250(m[5].str())});
  }
  return words;
}

// The group strip's values keep clear of their captions: a forest type and a
// state forest authority too long to stand beside their captions go below
// them, and captions and values come out of the PDF whole.
TEST_F(BookStandTest, GroupStripCaptionsStayWhole) {
  rtl::test::TempDir dir;
  TPorostniSkupina* group = Group("1", 1);
  lhc->SetNextElement(new tciselnik);
  lists.AddKodPopis("tb_ORP", {{"200123", "Lesní úřad Horní Bukovina a Dolní Bukovina"}});
  // ORP 123 finds its name under the key 200123. The assertion below checks this lookup before
  // printing, so a name missing from the PDF points to the layout.
  group->SetORP(123);
  group->SetPropValue("LT", "5S1");
  group->SetPropValue("LVS", "5");
  ASSERT_EQ(group->GetLES_URAD_Nazev(), "Lesní úřad Horní Bukovina a Dolní Bukovina");
  PrintStandToPdf(args, dir.File("skupina.pdf"));
  const std::string text =
      Words(rtl::Utf8ToCp1250(rtl::test::RunCapture("pdftotext -raw '" + dir.File("skupina.pdf") + "' -")));
  for (const char* caption : {"Les.typ:", "ORP :", "LVS:", "Plocha por.skup.:"})
    EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
  for (const char* value : {"5S1", "Lesní úřad Horní Bukovina a Dolní Bukovina"})
    EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
  // The extraction would give this text if 5S1 were printed over the end of "Les.typ:", beginning
  // where the p stands.
  EXPECT_EQ(text.find("Les.ty5"), std::string::npos) << text;
}

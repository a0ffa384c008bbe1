// The preview window of report layouts, driven by simulated clicks.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <string>

#include "UiTestSupport.h"
#include "db/MemTable.h"
#include "print/Report.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "ui/ReportPreview.h"
#include "ui/StdCtrls.h"

namespace {

// The pixels of the page area that are neither the grey ground nor white paper.
int InkPixels(QWidget* w) {
  QImage img = w->grab().toImage();
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb c = img.pixel(x, y);
      if (qGray(c) < 100) ++n;
    }
  return n;
}

// The preview window on the screen, if one is.
TQRPreviewForm* ShownPreview() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<TQRPreviewForm*>(TControl::FromWidget(w)); f && w->isVisible()) return f;
  return nullptr;
}

// A layout of a title and one detail line per row of a table of the
// divisions 1 .. rows.
void DivisionLayout(TQuickRep& r, db::TMemTable& t, int rows) {
  t.FieldDefs.Add("ODD", db::ftInteger);
  t.Open();
  for (int i = 1; i <= rows; ++i) {
    t.Append();
    t.FieldByName("ODD").SetAsInteger(i);
    t.Post();
  }
  r.DataSet = &t;
  r.AddBand(rbTitle, "Title").Add<TQRLabel>("Nadpis").Caption = rtl::Utf8ToCp1250("Oddělení");
  r.AddBand(rbDetail, "Detail").Add<TQRDBText>("ODD").DataField = "ODD";
}

}  // namespace

TEST(ReportPreview, TurnsPagesPrintsAndCloses) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  rtl::SetHomeFolder(dir.Path());
  db::TMemTable t;
  TQuickRep r;
  DivisionLayout(r, t, 80);
  r.ReportTitle = "Seznam";

  TQRPreviewRecorder outer;  // restores the handler after the test
  ui::UseReportPreviewWindow();
  std::vector<std::string> labels;
  int ink = 0;
  // A file named for another printout: "Tisk" writes the summary's own file.
  TPrinter& printer = Printer();
  printer.FileName = dir.File("kniha.pdf");
  QTimer::singleShot(0, [&] {
    TQRPreviewForm* form = ShownPreview();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), rtl::Utf8ToCp1250("Náhled tisku - Seznam"));
    labels.push_back(form->LabPage->Caption());
    EXPECT_FALSE(form->ButPrior->Enabled());
    ink = InkPixels(form->Page->Widget());
    QTest::mouseClick(form->ButNext->Widget(), Qt::LeftButton);
    labels.push_back(form->LabPage->Caption());
    QTest::mouseClick(form->ButNext->Widget(), Qt::LeftButton);  // stays on the last page
    labels.push_back(form->LabPage->Caption());
    EXPECT_FALSE(form->ButNext->Enabled());
    QTest::mouseClick(form->ButFirst->Widget(), Qt::LeftButton);
    labels.push_back(form->LabPage->Caption());
    QTest::mouseClick(form->ButPrint->Widget(), Qt::LeftButton);
    QTest::mouseClick(form->ButClose->Widget(), Qt::LeftButton);
  });
  r.Preview();
  EXPECT_EQ(printer.FileName, dir.File("kniha.pdf"));
  printer.FileName.clear();
  EXPECT_EQ(labels, (std::vector<std::string>{"Strana 1 z 2", "Strana 2 z 2", "Strana 2 z 2", "Strana 1 z 2"}));
  EXPECT_GT(ink, 100);  // the texts of the first page are drawn
  EXPECT_EQ(TPrinter::DefaultFileName("Seznam"), dir.File("Seznam.pdf"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("Seznam.pdf")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("kniha.pdf")));
  EXPECT_TRUE(outer.Previews.empty());
}

// A layout over an empty table has no page: no window opens, the user is
// told the summary is empty, and printing it writes no file. A layout that
// prints when empty keeps its page with title and headings.
TEST(ReportPreview, AnEmptySummaryIsSaidAndWritesNoFile) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  rtl::SetHomeFolder(dir.Path());
  db::TMemTable t;
  TQuickRep r;
  DivisionLayout(r, t, 0);
  r.ReportTitle = rtl::Utf8ToCp1250("Zakmenění");
  const std::string said =
      rtl::Utf8ToCp1250("Sestava \"Zakmenění\" je prázdná: její tabulka nemá žádný řádek, není co zobrazit ani tisknout.");
  EXPECT_EQ(EmptyReportMessage(r), said);

  TQRPreviewRecorder outer;
  ui::UseReportPreviewWindow();
  rtl::TScriptedResponder responder;
  rtl::SetUserInteraction(&responder);
  responder.Expect(rtl::mrOk, said);
  responder.Expect(rtl::mrOk, said);
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (TQRPreviewForm* f = ShownPreview()) {
      opened = true;
      f->Close();
    }
  });
  r.Preview();
  Printer().FileName = dir.File("prazdna.pdf");
  r.Print();
  Printer().FileName.clear();
  QApplication::processEvents();  // a window that had opened is seen now
  rtl::SetUserInteraction(&rtl::test::Responder());
  EXPECT_FALSE(opened);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(rtl::FileExists(dir.File("prazdna.pdf")));

  // Printed also when empty: one page, the window opens, nothing is said.
  r.PrintIfEmpty = true;
  rtl::TScriptedResponder quiet;
  std::vector<std::string> shown;
  quiet.OnUnexpected = [&](const std::string& text) { shown.push_back(text); };
  rtl::SetUserInteraction(&quiet);
  QTimer::singleShot(0, [&] {
    if (TQRPreviewForm* f = ShownPreview()) {
      opened = true;
      EXPECT_TRUE(f->ButPrint->Enabled());
      QTest::mouseClick(f->ButClose->Widget(), Qt::LeftButton);
    }
  });
  r.Preview();
  rtl::SetUserInteraction(&rtl::test::Responder());
  EXPECT_TRUE(opened);
  EXPECT_TRUE(shown.empty());
}

// The preview window of report layouts, driven by simulated clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <string>

#include "UiTestSupport.h"
#include "db/MemTable.h"
#include "print/Report.h"
#include "rtl/CodePage.h"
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

}  // namespace

TEST(ReportPreview, TurnsPagesPrintsAndCloses) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  rtl::SetHomeFolder(dir.Path());
  db::TMemTable t;
  t.FieldDefs.Add("ODD", db::ftInteger);
  t.Open();
  for (int i = 1; i <= 80; ++i) {
    t.Append();
    t.FieldByName("ODD").SetAsInteger(i);
    t.Post();
  }
  TQuickRep r;
  r.DataSet = &t;
  r.ReportTitle = "Seznam";
  r.AddBand(rbTitle, "Title").Add<TQRLabel>("Nadpis").Caption = rtl::Utf8ToCp1250("Oddělení");
  r.AddBand(rbDetail, "Detail").Add<TQRDBText>("ODD").DataField = "ODD";

  TQRPreviewRecorder outer;  // restores the handler after the test
  ui::UseReportPreviewWindow();
  std::vector<std::string> labels;
  int ink = 0;
  TPrinter& printer = Printer();
  printer.FileName = dir.File("seznam.pdf");
  QTimer::singleShot(0, [&] {
    TQRPreviewForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TQRPreviewForm*>(TControl::FromWidget(w)); f && w->isVisible()) form = f;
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
  printer.FileName.clear();
  EXPECT_EQ(labels, (std::vector<std::string>{"Strana 1 z 2", "Strana 2 z 2", "Strana 2 z 2", "Strana 1 z 2"}));
  EXPECT_GT(ink, 100);  // the texts of the first page are drawn
  EXPECT_TRUE(rtl::FileExists(dir.File("seznam.pdf")));
  EXPECT_TRUE(outer.Previews.empty());
}

// The forms of the program: the numbered check boxes and their layout, the
// caption of the main form, the pictures of both forms, the error list and
// the error report.
#include <gtest/gtest.h>

#include "ProbavaTestSupport.h"
#include "../../../forest/unit/tests/ProgramStartChecks.h"
#include "forest/ModelSwitches.h"
#include "db/Table.h"
#include "print/Bitmap.h"
#include "print/Printer.h"
#include "print/Report.h"
#include "rtl/Files.h"
#include "ui/ReportPreview.h"
#include "probava/Katalog.h"
#include "probava/KontrolniBoxy.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "probava/SesKont.h"
#include "probava/Spx_Chyby.h"
#include "probava/TabulkaChyb.h"
#include "rtl/CodePage.h"
#include "rtl/Numbers.h"
#include "rtl/TestSupport.h"
#include "ui/DBGrids.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace probava::test;

// The program's start and its forms over a unit whose management set turns
// switches of the forest model on: the classes scripts and model files create
// by name are registered, and the switches reach the model as the data
// module opens the unit.
TEST(Formulare, TheStartRegistersTheClassesAndTheManagementSetsSwitchesReachTheModel) {
  TProbavaData data(0);
  data.fx.SetPhs("VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt", "ANO");
  data.fx.SetPhs("ODVOZ_TEZzHS", "ano");
  rtl::TScriptedResponder responder;
  responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
  rtl::SetUserInteraction(&responder);
  {
    TFormyProbavy forms;
    forms.Vytvor();
    programstart::test::ExpectRegistered({});
    EXPECT_TRUE(ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt);
    EXPECT_TRUE(ModelSwitches().ODVOZ_TEZzHS);
  }
  rtl::SetUserInteraction(nullptr);
}

TEST(Formulare, BoxesAreNumberedAndLaidOutByTheirNumbers) {
  TProbava p(0);
  EXPECT_EQ(ControlByName<TCheckBox>(*p.kont, "ChKontNadrazKateg").Caption(), "120.Nadřazení a samost. kateg.");
  EXPECT_EQ(ControlByName<TCheckBox>(*p.kodaz, "ChKontMZD999a").Caption(), "112.MZD % 999");
  EXPECT_EQ(ControlByName<TCheckBox>(*p.kodaz, "ChKontProrProb").Caption(), "93.Prořezávka i probírka");
  EXPECT_EQ(BoxyFormulare(*p.kont).size(), 127u);
  EXPECT_EQ(BoxyFormulare(*p.kodaz).size(), 11u);
  for (const TKontrolaKatalogu& k : KatalogKontrol()) {
    TForm& form = k.Formular == TFormularKontroly::Hlavni ? static_cast<TForm&>(*p.kont) : *p.kodaz;
    TCheckBox& box = ControlByName<TCheckBox>(form, k.Komponenta);
    EXPECT_EQ(box.Caption(), rtl::IntToStr(k.Cislo) + "." + k.Popis);
    EXPECT_TRUE(box.Visible()) << k.Komponenta;
  }
  struct Place {
    int number;
    int left, top, width, height;
  } places[] = {
      {1, 8, 102, 225, 17},    {5, 8, 122, 225, 17},   {8, 698, 122, 225, 17},
      {140, 698, 796, 225, 17}, {84, 8, 41, 201, 17},  {112, 214, 224, 201, 17},  // row 11, column 1
      {93, 8, 102, 201, 17},
  };
  for (const Place& pl : places) {
    const TKontrolaKatalogu* k = KontrolaCislo(pl.number);
    TForm& form = k->Formular == TFormularKontroly::Hlavni ? static_cast<TForm&>(*p.kont) : *p.kodaz;
    TCheckBox& box = ControlByName<TCheckBox>(form, k->Komponenta);
    EXPECT_EQ((std::vector<int>{box.Left(), box.Top(), box.Width(), box.Height()}),
              (std::vector<int>{pl.left, pl.top, pl.width, pl.height}))
        << pl.number;
  }
  // A box that has no number is hidden at the next layout.
  auto* extra = new TCheckBox(p.kont.get());
  extra->SetName("ChKontNavic");
  extra->SetParent(p.kont.get());
  extra->SetCaption("Bez čísla");
  p.kont->NactiNastaveni(p.kont->SouborNastaveni());
  EXPECT_FALSE(extra->Visible());
}

TEST(Formulare, CaptionAndPicturesOfTheForms) {
  TProbava p(0);
  const std::string caption = p.kont->Caption();
  EXPECT_EQ(caption.rfind("Probava 20", 0), 0u);
  EXPECT_EQ(caption.substr(12), " " + p.kont->LesniCelek()->GetZdrojNazev());
  EXPECT_EQ(p.kont->Label1->Caption(), "Soubor kontrol :");
  EXPECT_EQ(p.kodaz->Caption(), "SPXKoDAZ");
  EXPECT_EQ(p.chyby->Caption(), "Seznam chyb");
  // The picture shows a fixed caption: the data directory is a temporary one.
  p.kont->SetCaption("Probava 2099 LHP/U1");
  p.kont->EdAdrKont->SetText("C:\\PQM\\probava.vbk");
  struct Shot {
    TForm* form;
    const char* name;
  } shots[] = {{p.kont.get(), "probava_kontroly"}, {p.kodaz.get(), "probava_spxkodaz"}};
  for (const Shot& s : shots) {
    s.form->Show();
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(s.form, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, s.name)) << s.name;
    s.form->Hide();
  }
}

TEST(Formulare, ErrorListShowsTheTableOrStaysEmpty) {
  TProbava p(0);
  // No table yet: the grid stays empty and nothing is reported.
  ui::test::WhenModal([](TForm* form) { form->Close(); });
  p.kont->ButChybClick();
  EXPECT_EQ(p.chyby->DBGrid1->DataSource(), nullptr);
  {
    auto t = NovaTabulkaChyb(p.data.fx.DataDir);
    ZapisRadekChyby(*t, "7", 116, "Oddeleni je v P0110 ale chybí v silvarexu");
  }
  ui::test::WhenModal([](TForm* form) { form->Close(); });
  p.kont->ButChybClick();
  EXPECT_EQ(p.chyby->DBGrid1->DataSource(), &p.kont->DTZ_Chyb);
  EXPECT_EQ(p.kont->Tb_Chyb.RecordCount(), 1);
}

TEST(Formulare, ErrorReportPrintsAPageWhenEmptyAndOneLinePerRow) {
  TProbava p(0);
  TQRPreviewRecorder recorder;
  auto t = NovaTabulkaChyb(p.data.fx.DataDir);
  t->Close();
  p.kont->ButSestClick();
  ASSERT_EQ(recorder.Previews.size(), 1u);
  ASSERT_EQ(recorder.Previews[0].size(), 1u);
  const TQRPage& empty = recorder.Previews[0][0];
  ASSERT_EQ(empty.BandsOf(rbTitle).size(), 1u);
  EXPECT_EQ(empty.BandsOf(rbTitle)[0]->Text("QRLabel1"), "Seznam chyb ");
  ASSERT_EQ(empty.BandsOf(rbColumnHeader).size(), 1u);
  EXPECT_EQ(empty.BandsOf(rbColumnHeader)[0]->Texts(),
            (std::vector<std::string>{"Odd.", "Díl.", "Por.", "Por.skupina", "Etáž", "Číslo chyby", "Poznámka :"}));
  EXPECT_TRUE(empty.BandsOf(rbDetail).empty());

  t->Open();
  ZapisRadekChyby(*t, "12", 116, "Oddeleni je v P0110 ale chybí v silvarexu");
  t->Append();
  for (auto [field, value] : {std::pair{"Odd", "3"}, {"Dil", "A"}, {"Por", "1"}, {"Skup", "1a"}, {"Etaz", "1"},
                              {"CisKont", "103"}, {"Poznamka", "V P0135 je těžba 1,200 ha , ale v zápisníku je 1,000 ha."}})
    t->FieldByName(field).SetAsString(value);
  t->Post();
  t->Close();
  p.kont->ButSestClick();
  ASSERT_EQ(recorder.Previews.size(), 2u);
  const TQRPage& page = recorder.Previews[1][0];
  std::vector<const TQRPrintedBand*> rows = page.BandsOf(rbDetail);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Texts(), (std::vector<std::string>{"12", "", "", "", "", "116", "Oddeleni je v P0110 ale chybí v silvarexu"}));
  EXPECT_EQ(rows[1]->Text("DBT_Skup"), "1a");
  EXPECT_EQ(rows[1]->Text("DBT_CisKont"), "103");

  TBitmap sheet(794, 1123);
  p.sestava->DrawPage(sheet.Canvas(), 0);
  EXPECT_TRUE(ui::test::CheckImage(sheet, "probava_seznam_chyb"));
}

// "Tisk" in the preview window of the error list with no printer set up:
// the printer asks once for the PDF file, proposing the report's title in
// the home folder, and writes the pages there.
TEST(Formulare, PrintingTheErrorListWithoutAPrinterAsksForTheFileOnce) {
  TProbava p(0);
  NovaTabulkaChyb(p.data.fx.DataDir)->Close();
  rtl::SetHomeFolder(p.data.fx.Home);
  const TQRPreviewHandler saved = ReportPreview();
  ui::UseReportPreviewWindow();
  TPrinter::AskForFileNames();
  const std::string chosen = p.data.fx.Home + "chyby/seznam";
  rtl::ForceDirectories(p.data.fx.Home + "chyby");
  rtl::DialogAnswer answer;
  answer.Files = {chosen};
  p.responder.Expect(rtl::mrOk, "Uložit tisk do souboru PDF", answer);
  ui::test::WhenModal([&](TForm* form) {
    auto* preview = dynamic_cast<TQRPreviewForm*>(form);
    ASSERT_NE(preview, nullptr);
    preview->ButPrint->Click();
    form->Close();
  });
  p.kont->ButSestClick();
  TPrinter::SetFileChooser(nullptr);
  SetReportPreview(saved);
  rtl::SetHomeFolder("");
  EXPECT_TRUE(p.responder.AllAnswered());
  ASSERT_EQ(p.responder.Requests.size(), 1u);
  EXPECT_EQ(p.responder.Requests[0].kind, rtl::DialogRequest::Kind::SaveFile);
  EXPECT_EQ(p.responder.Requests[0].FileName, p.data.fx.Home + "Seznam chyb.pdf");
  EXPECT_TRUE(rtl::FileExists(chosen + ".pdf"));
  EXPECT_FALSE(rtl::FileExists(p.data.fx.Home + "Seznam chyb.pdf"));
}

// A finding longer than the page is wide goes on in further lines of the
// "Poznámka" column: the printed list holds it whole, its last word too, and
// the row below starts under the finding's last line.
TEST(Formulare, ALongFindingIsPrintedWholeWithinItsColumn) {
  TProbava p(0);
  // Within the 250 characters of the column "Poznamka", longer than the page is wide.
  const std::string finding =
      "Součet zastoupení dřevin v etáži není 100 %, zastoupení smrku je zadáno 45 %, buku 30 %, modřínu 10 % a "
      "jedle 5 %, takže chybí 10 % do celku; oprav zastoupení nebo doplň další dřevinu, koncovka";
  {
    auto t = NovaTabulkaChyb(p.data.fx.DataDir);
    ZapisRadekChyby(*t, "4", 95, finding);
    ZapisRadekChyby(*t, "5", 103, "Krátký nález");
    t->Close();
  }
  TQRPreviewRecorder recorder;
  const std::string pdf = p.data.fx.Home + "seznam.pdf";
  recorder.OnPreview = [&](TQuickRep& report) {
    Printer().FileName = pdf;
    report.Print();
  };
  p.kont->ButSestClick();
  ASSERT_EQ(recorder.Previews.size(), 1u);
  std::vector<const TQRPrintedBand*> rows = recorder.Previews[0][0].BandsOf(rbDetail);
  ASSERT_EQ(rows.size(), 2u);
  const TQRPrintedControl* note = nullptr;
  for (const TQRPrintedControl& c : rows[0]->Controls)
    if (c.Name == "DBT_poznamka") note = &c;
  ASSERT_NE(note, nullptr);
  EXPECT_GE(note->Lines.size(), 3u);
  EXPECT_EQ(rows[1]->Top, rows[0]->Top + rows[0]->Height);
  EXPECT_GE(rows[0]->Height, note->Top - rows[0]->Top + note->Height);

  // The printed words, blanks and line ends made single blanks.
  std::string text, printed = rtl::Utf8ToCp1250(rtl::test::RunCapture("pdftotext -raw '" + pdf + "' -"));
  for (char ch : printed) {
    const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\f';
    if (!blank) text += ch;
    else if (!text.empty() && text.back() != ' ') text += ' ';
  }
  EXPECT_NE(text.find(finding), std::string::npos) << text;
  EXPECT_NE(text.find("koncovka"), std::string::npos);
}

// The captions whose boxes no readable face fits, with the reason.
const std::vector<ui::test::TCaptionException> kCaptionExceptions = {
};

TEST(Formulare, EveryWindowsCaptionsFitTheirBoxes) {
  TProbava p(0);
  for (TForm* form : std::initializer_list<TForm*>{p.kont.get(), p.chyby.get(), p.kodaz.get()}) {
    SCOPED_TRACE(form->ClassName());
    ui::test::ExpectCaptionsFit(*form, kCaptionExceptions);
  }
  p.kont->Show();
  ui::test::SaveScreenshot(p.kont.get(), "probava_main");  // the picture, to be looked at
}

// Each shared window against its control table, and pictures of the windows
// (the real three-line question and yes/no question among them) compared
// with their reference images.
#include <gtest/gtest.h>

#include <utility>

#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "ui/CommonDialogs.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/AnoNeDialog.h"
#include "unit/DotazF1.h"
#include "unit/F_gaugeForm.h"
#include "unit/FVybBase.h"
#include "unit/FdotazZad.h"
#include "unit/LowerLimits.h"
#include "unit/S_OznBZ.h"
#include "unit/TabulkaForm.h"

namespace {

// The windows are constructed but never shown. Each control is found by the name in its table row
// and compared with that row, then sizes and captions the tables do not cover are checked one by
// one.
TEST(DialogWindows, EachWindowShowsItsControlTable) {
  ui::test::EnsureApplication();
  TAnoNeDialog anoNe;
  TdotazF1 dotaz;
  TFdotazZad zad;
  TF_gaugeForm gauge;
  TFVybBase base;
  TTabulkaForm tabulka;
  TS_OznBZ limits;
  const std::pair<TForm*, const std::vector<TControlRow>*> windows[] = {
      {&anoNe, &ui::YesNoDialogControls()}, {&dotaz, &dotazF1Controls()},   {&zad, &FdotazZadControls()},
      {&gauge, &F_gaugeFormControls()},     {&base, &ui::LoginDialogControls()}, {&tabulka, &TabulkaFormControls()},
      {&limits, &S_OznBZControls()}};
  for (const auto& [form, rows] : windows) {
    for (const TControlRow& line : *rows) {
      // A missing component and one that is not a control both come out of the cast as null. The
      // assertion has to end the test there, because the lines below dereference the pointer.
      auto* control = dynamic_cast<TControl*>(form->FindComponent(line.Name));
      ASSERT_NE(control, nullptr) << form->Name() << " " << line.Name;
      EXPECT_TRUE(control->InheritsFrom(line.Class())) << line.Name;
      // An aligned control gets its place and size from its parent, so the numbers of its row are
      // compared only for alNone.
      if (line.Align == TAlign::alNone) {
        EXPECT_EQ(control->Left(), line.Left) << form->Name() << " " << line.Name;
        EXPECT_EQ(control->Top(), line.Top) << form->Name() << " " << line.Name;
        // Labels size themselves to their text.
        if (!dynamic_cast<TLabel*>(control)) {
          EXPECT_EQ(control->Width(), line.Width) << form->Name() << " " << line.Name;
          EXPECT_EQ(control->Height(), line.Height) << form->Name() << " " << line.Name;
        }
      }
      // A row with a null caption leaves the control's caption unchecked.
      if (line.Caption) {
        EXPECT_EQ(control->Caption(), line.Caption) << form->Name() << " " << line.Name;
      }
    }
  }
  // These four windows are measured by their client area, without frame and title bar, while the
  // base window below is measured by its outer size.
  const std::pair<TForm*, std::pair<int, int>> clientSizes[] = {
      {&anoNe, {310, 175}}, {&dotaz, {499, 91}}, {&zad, {505, 183}}, {&gauge, {461, 19}}};
  for (const auto& [form, size] : clientSizes) {
    EXPECT_EQ(form->ClientWidth(), size.first) << form->Name();
    EXPECT_EQ(form->ClientHeight(), size.second) << form->Name();
  }
  EXPECT_EQ(base.Width(), 544);
  EXPECT_EQ(base.Height(), 184);
  EXPECT_EQ(base.Caption(), "Vyběr database LHP :");
  EXPECT_EQ(limits.Caption(), "Nejnižší možná čísla pro označení");
  EXPECT_EQ(tabulka.Caption(), "Tabulka");
  EXPECT_EQ(anoNe.BitBtn1->Caption(), "&Ano");
  EXPECT_EQ(anoNe.BitBtn2->Caption(), "&Ne");
  // The two "to all" buttons start hidden, and a caller that wants four buttons shows them itself,
  // as the picture test below does.
  EXPECT_FALSE(dotaz.ButAnoVsem->Visible());
  EXPECT_FALSE(dotaz.ButNeVsem->Visible());
  // The bar is 8 pixels narrower than the 461-pixel client area checked above.
  EXPECT_EQ(gauge.ProgressBar1->Width(), 453);
  for (TForm* f : std::initializer_list<TForm*>{&dotaz, &zad, &limits})
    EXPECT_EQ(f->BorderStyle(), TFormBorderStyle::bsDialog) << f->Name();
}

// Runs the real dialogs while a test takes their pictures.
struct RealDialogPictures : ::testing::Test {
  // With the Qt dialogs installed a question opens a real window instead of being answered from a
  // script, so there is something to photograph.
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetUserInteraction(&ui::QtDialogs());
  }
  // The scripted responder goes back in, because the setting is global and a later test would
  // otherwise wait at a real window.
  void TearDown() override { rtl::SetUserInteraction(&rtl::test::Responder()); }
};

TEST_F(RealDialogPictures, DotazF1WithThreeLinesAndFourButtons) {
  TdotazF1 dotaz(nullptr);
  dotaz.SetCaption("Dotaz na uložení.");
  dotaz.Label1->SetCaption("V oddělení 12 byly provedeny změny.");
  dotaz.Label2->SetCaption("Mají se změny uložit do databáze?");
  dotaz.Label3->SetCaption("(Ano všem: ukládat bez dalších dotazů)");
  dotaz.ButAnoVsem->SetVisible(true);
  dotaz.ButNeVsem->SetVisible(true);
  TBitmap picture;
  // The callback is registered before ShowModal, which does not return until the window gets a
  // modal result. It runs while the window is open and so has to end it itself.
  ui::test::WhenModal([&](TForm* form) {
    // Pending layout and paint events are handled first, so that the grabbed picture shows the
    // finished window.
    ui::test::ProcessEvents();
    ui::test::GrabWindow(form, picture);
    ui::test::SaveScreenshot(form, "unit_dotazf1");
    form->SetModalResult(rtl::mrYesToAll);
  });
  EXPECT_EQ(dotaz.ShowModal(), rtl::mrYesToAll);
  // One result sets two answers: mrYesToAll means yes (Odpoved) and for all further questions
  // (Vsem).
  EXPECT_TRUE(dotaz.Odpoved);
  EXPECT_TRUE(dotaz.Vsem);
  EXPECT_TRUE(ui::test::CheckImage(picture, "unit_dotazf1"));
}

TEST_F(RealDialogPictures, YesNoQuestion) {
  TBitmap picture;
  ui::test::WhenModal([&](TForm* form) {
    ui::test::ProcessEvents();
    ui::test::GrabWindow(form, picture);
    ui::test::SaveScreenshot(form, "unit_anone");
    // The window is closed without pressing either button, and AskYesNo must take that as a "no".
    form->Close();
  });
  EXPECT_FALSE(AskYesNo("Opravdu smazat oddělení 12 se všemi dílci a porosty?"));
  EXPECT_TRUE(ui::test::CheckImage(picture, "unit_anone"));
}

TEST_F(RealDialogPictures, LimitsDialogAndTwoTextDialog) {
  rtl::test::TempDir dir;
  // The Windows folder is an empty temporary one while the dialogs run, so nothing kept in the
  // real one can change the pictures.
  rtl::SetWindowsFolder(dir.Path());
  // The pictures are declared outside the blocks because each form is destroyed at the end of its
  // own block and the comparison comes last.
  TBitmap limitsPicture, zadPicture;
  {
    TS_OznBZ limits(nullptr);
    ui::test::WhenModal([&](TForm* form) {
      ui::test::ProcessEvents();
      ui::test::GrabWindow(form, limitsPicture);
      ui::test::SaveScreenshot(form, "unit_s_oznbz");
      form->Close();
    });
    limits.ShowModal();
  }
  {
    TFdotazZad zad(nullptr);
    zad.SetCaption("Nový zdroj dat");
    zad.Label1->SetCaption("Název nového adresáře:");
    zad.Label2->SetCaption("(bude vytvořen v adresáři dat)");
    zad.Label3->SetCaption("Popis:");
    zad.Label4->SetCaption("");
    zad.Edit1->SetText("zdroj(3)");
    ui::test::WhenModal([&](TForm* form) {
      ui::test::ProcessEvents();
      ui::test::GrabWindow(form, zadPicture);
      form->Close();
    });
    zad.ShowModal();
  }
  // The setting is cleared before the temporary directory it names is deleted at the end of the
  // test.
  rtl::SetWindowsFolder({});
  EXPECT_TRUE(ui::test::CheckImage(limitsPicture, "unit_s_oznbz"));
  EXPECT_TRUE(ui::test::CheckImage(zadPicture, "unit_fdotazzad"));
}

}  // namespace

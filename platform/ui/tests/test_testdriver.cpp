// The test driver as domain tests use it (no Qt here): nested modal dialogs,
// dropped files, cursors from files, and glyph buttons in a picture.
#include <gtest/gtest.h>

#include "print/Bitmap.h"
#include "rtl/Application.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "UiTestSupport.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

namespace {


// WhenModal has to be called before the click: OnClick stays inside ShowModal until the dialog
// closes, so Click(open) cannot return until the callback has filled in the dialog and pressed its
// button.
TEST(TestDriver, ModalDialogIsFilledFromTheCallback) {
  ui::test::EnsureApplication();
  TForm main(nullptr);
  main.SetBounds(0, 0, 300, 200);
  auto* open = new TButton(&main);
  open->SetParent(&main);
  open->SetBounds(10, 10, 100, 25);
  open->SetCaption("Dialog");
  int result = 0;
  std::string typed;
  open->OnClick = [&](TObject*) {
    TForm dialog(nullptr);
    dialog.SetBounds(0, 0, 250, 120);
    auto* edit = new TEdit(&dialog);
    edit->SetParent(&dialog);
    edit->SetName("Jmeno");
    edit->SetBounds(10, 10, 200, 21);
    auto* ok = new TButton(&dialog);
    ok->SetParent(&dialog);
    ok->SetName("Ok");
    ok->SetBounds(10, 50, 75, 25);
    ok->SetCaption("OK");
    ok->ModalResult = rtl::mrOk;
    result = dialog.ShowModal();
    // Read here because the edit belongs to the dialog, which is destroyed when this handler ends;
    // result and typed live outside it.
    typed = edit->Text();
  };
  ui::test::WhenModal([](TForm* dialog) {
    // The names were set as "Jmeno" and "Ok", so these lookups also require FindControl to ignore
    // case.
    auto* edit = static_cast<TEdit*>(dialog->FindControl("jmeno"));
    ui::test::TypeText(edit, W("Dvůr Králové"));
    ui::test::Click(static_cast<TButton*>(dialog->FindControl("OK")));
  });
  main.Show();
  ui::test::Click(open);
  EXPECT_EQ(result, rtl::mrOk);
  EXPECT_EQ(typed, W("Dvůr Králové"));
}

TEST(TestDriver, DroppedFilesArriveInOrder) {
  ui::test::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  std::vector<std::string> got;
  form.OnDropFiles = [&](TObject*, const std::vector<std::string>& paths) { got = paths; };
  form.Show();
  ui::test::DropFiles(&form, {"/tmp/a.txt", W("/tmp/lesní hospodář.lhc")});
  EXPECT_TRUE(got.empty());  // the window does not accept files yet
  form.SetAcceptFiles(true);
  ui::test::DropFiles(&form, {"/tmp/a.txt", W("/tmp/lesní hospodář.lhc")});
  // DropFiles turns the code page 1250 paths into Unicode URLs, so equality here also requires the
  // form to turn them back.
  EXPECT_EQ(got, (std::vector<std::string>{"/tmp/a.txt", W("/tmp/lesní hospodář.lhc")}));
}

// A 32 x 32 cursor file of one picture, hot spot (3, 5), 1 bit per pixel.
std::string CursorFile() {
  // Low byte first, as the format needs: u16(40) gives 28 00 in hex, and u32 writes the low word
  // before the high one.
  auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
  auto u32 = [&](int v) { return u16(v & 0xFFFF) + u16((v >> 16) & 0xFFFF); };
  // The height is 64 for a 32-row cursor because the colour rows and the mask rows are counted
  // together.
  std::string dib = u32(40) + u32(32) + u32(64) + u16(1) + u16(1) + u32(0) + u32(0) + u32(0) + u32(0) + u32(2) + u32(0);
  dib += u32(0x000000) + u32(0xFFFFFF);                 // palette: black, white
  // A row of 32 pixels at 1 bit takes 4 bytes, which is already the multiple of 4 that rows must
  // fill.
  dib += std::string(32 * 4, '\xFF');                   // colours: white
  // Rows are stored bottom up, so the first 16 are the lower half; a 0 bit in the mask shows the
  // colour and a 1 bit lets the screen through.
  dib += std::string(16 * 4, '\0') + std::string(16 * 4, '\xFF');  // mask: lower half shows
  std::string file = u16(0) + u16(2) + u16(1);
  // The picture starts at byte 22, after the 6-byte header and this one 16-byte entry. Its size is
  // 40 + 8 + 128 + 128 = 304 bytes.
  file += std::string{32, 32, 2, 0} + u16(3) + u16(5) + u32(static_cast<int>(dib.size())) + u32(22);
  return file + dib;
}

TEST(TestDriver, CursorFileBecomesAScreenCursor) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  dir.Write("ruka.cur", CursorFile());
  dir.Write("vadny.cur", "no cursor");
  EXPECT_TRUE(ui::LoadCursorFromFile(1, dir.File("ruka.cur")));
  EXPECT_TRUE(ui::HasScreenCursor(1));
  Application().SetCursor(1);
  EXPECT_EQ(Application().Cursor(), 1);
  // The application is shared by the tests of a run, so the cursor is put back for those that
  // follow.
  Application().SetCursor(crDefault);
  // Both a file with the wrong content and a missing one must give false rather than raise, and a
  // failed load must leave its number unregistered.
  EXPECT_FALSE(ui::LoadCursorFromFile(2, dir.File("vadny.cur")));
  EXPECT_FALSE(ui::LoadCursorFromFile(3, dir.File("chybi.cur")));
  EXPECT_FALSE(ui::HasScreenCursor(2));
}

TEST(TestDriver, GlyphButtonsInADialog) {
  ui::test::EnsureApplication();
  TForm dialog(nullptr);
  dialog.SetBounds(0, 0, 310, 175);
  dialog.SetBorderStyle(TFormBorderStyle::bsDialog);
  dialog.SetCaption(W("Potvrzení"));
  auto* label = new TLabel(&dialog);
  label->SetParent(&dialog);
  label->SetBounds(16, 24, 260, 13);
  label->SetCaption(W("Uložit změny v porostní mapě?"));
  auto* yes = new TBitBtn(&dialog);
  yes->SetParent(&dialog);
  yes->SetBounds(56, 96, 89, 25);
  yes->SetKind(TBitBtnKind::bkYes);
  yes->SetCaption("&Ano");
  auto* no = new TBitBtn(&dialog);
  no->SetParent(&dialog);
  no->SetBounds(160, 96, 89, 25);
  no->SetKind(TBitBtnKind::bkNo);
  no->SetCaption("&Ne");
  EXPECT_TRUE(yes->HasGlyphShown());
  EXPECT_TRUE(no->HasGlyphShown());
  // The test never assigns ModalResult, so the value must come from SetKind.
  EXPECT_EQ(yes->ModalResult, rtl::mrYes);
  auto* plain = new TBitBtn(&dialog);
  EXPECT_FALSE(plain->HasGlyphShown());
  TBitmap glyph(16, 16);
  glyph.Canvas().Brush().SetColor(clOlive);  // the corner's colour is transparent
  glyph.Canvas().FillRect({0, 0, 16, 16});
  glyph.Canvas().Brush().SetColor(clGreen);
  // The right and bottom edges are exclusive, so 3 to 13 leaves an olive border of three pixels on
  // each side of the 16-pixel glyph, the corners included.
  glyph.Canvas().FillRect({3, 3, 13, 13});
  plain->SetGlyph(glyph);
  EXPECT_TRUE(plain->HasGlyphShown());
  EXPECT_EQ(plain->Glyph().Width(), 16);
  dialog.Show();
  TBitmap shot;
  ui::test::GrabWindow(&dialog, shot);
  ui::test::SaveScreenshot(&dialog, "ui_glyph_dialog");
  EXPECT_TRUE(ui::test::CheckImage(shot, "ui_glyph_dialog"));
}

}  // namespace

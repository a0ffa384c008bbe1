// The user-interface and drawing layers in one program: every header of both
// in one translation unit (a second definition of a type fails to compile
// here) and both libraries linked (a second definition of a function fails to
// link), with the values the layers share passed between them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "UiTestSupport.h"
#include "print/Bitmap.h"
#include "print/Canvas.h"
#include "print/GuiApplication.h"
#include "print/Printer.h"
#include "print/RecordingCanvas.h"
#include "print/Types.h"
#include "rtl/Colors.h"
#include "ui/CommonDialogs.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace {

TEST(LayersTest, SystemColoursFollowOneSchemeAndPlainColoursPassThrough) {
  struct Case {
    TColor color;
    TColor rgb;
  } cases[] = {
      {clBtnFace, 0xF0F0F0},           {clWindow, 0xFFFFFF},        {clWindowText, 0x000000},
      {clHighlight, RGB(51, 153, 255)}, {clInfoBk, RGB(255, 255, 225)}, {clBtnShadow, 0xA0A0A0},
      {clRed, 0x0000FF},               {RGB(1, 2, 3), RGB(1, 2, 3)}, {clNone, 0xFFFFFF},
      {clSystemColor | 200, 0x000000},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

TEST(LayersTest, AControlFontDrawsOnACanvasAndCopiesLeaveTheControlAlone) {
  ui::test::EnsureApplication();
  auto* form = new TForm(nullptr);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->Font().SetName("Arial CE");
  edit->Font().SetSize(10);
  edit->Font().SetStyle(fsBold);
  edit->Font().SetColor(clRed);
  EXPECT_EQ(edit->Widget()->font().pixelSize(), 13);
  EXPECT_FALSE(edit->ParentFont());

  // The control's font goes to a canvas as it is: the same point size at the
  // canvas's resolution.
  TBitmap bitmap(60, 20);
  bitmap.Canvas().Font().SetPixelsPerInch(192);
  bitmap.Canvas().Font().Assign(edit->Font());
  EXPECT_EQ(bitmap.Canvas().Font().Name(), "Arial CE");
  EXPECT_EQ(bitmap.Canvas().Font().Size(), 10);
  EXPECT_EQ(bitmap.Canvas().Font().Height(), -27);
  EXPECT_EQ(bitmap.Canvas().Font().Color(), clRed);

  // A copy of the font does not take the control's handler with it: changing
  // the copy after the control is gone is safe and leaves the widget alone.
  TFont copy = edit->Font();
  copy.SetSize(20);
  EXPECT_EQ(edit->Widget()->font().pixelSize(), 13);
  delete form;
  copy.SetName("Courier New");
  EXPECT_EQ(copy.Name(), "Courier New");
}

}  // namespace

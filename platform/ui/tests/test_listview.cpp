// List views: items with sub-items and data through every view style.
#include <gtest/gtest.h>

#include "print/Bitmap.h"
#include "rtl/CodePage.h"
#include "UiTestSupport.h"
#include "ui/ComCtrls.h"
#include "ui/ImgList.h"
#include "ui/TestDriver.h"

namespace {


// Checks that a list view's items keep their order, sub-items, data pointers and selection while
// the view style changes. The one test fills the list between BeginUpdate and EndUpdate, selects
// the middle item, walks the styles, then measures icon cells and finally deletes items. The steps
// build on each other: the selection made before the walk is counted again near the end. Thing
// objects are compared by address only, so the type needs no content.
struct Thing : TObject {};

TEST(ListView, ItemsKeepOrderAndDataThroughTheStyles) {
  ui::test::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* lv = new TListView(&form);
  lv->SetParent(&form);
  lv->SetBounds(0, 0, 380, 260);
  auto* images = new TImageList(&form);
  images->SetWidth(20);
  images->SetHeight(20);
  TBitmap picture(20, 20);
  images->Add(picture);
  lv->SetLargeImages(images);
  lv->SetSmallImages(images);
  lv->AddColumn(W("Vlastnost"), 120);
  lv->AddColumn("Hodnota", -2);
  EXPECT_GE(lv->HeaderTextWidth(1), 40);

  Thing data[3];
  const std::string names[] = {"Plocha", "Zakmeneni", W("Věk")};
  std::string ages[] = {"12,5", "0,8", "45"};
  lv->BeginUpdate();
  for (int i = 0; i < 3; ++i) {
    TListItem* item = lv->Items().Add();
    item->SetCaption(names[i]);
    item->AddSubItem(ages[i]);
    item->SetImageIndex(0);
    item->Data = &data[i];
  }
  lv->EndUpdate();
  form.Show();
  lv->Items().Item(1)->SetSelected(true);

  // Icon view stands at both ends, so coming back to it from the report is checked too; the cell
  // widths measured below rely on ending there.
  for (TViewStyle style : {TViewStyle::vsIcon, TViewStyle::vsList, TViewStyle::vsReport, TViewStyle::vsIcon}) {
    lv->SetViewStyle(style);
    ui::test::ProcessEvents();
    ASSERT_EQ(lv->Items().Count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lv->Items().Item(i)->Data, &data[i]);
      EXPECT_EQ(lv->Items().Item(i)->SubItem(0), ages[i]);
      EXPECT_EQ(lv->Items().Item(i)->Index(), i);
    }
    EXPECT_EQ(lv->Items().Item(2)->Caption(), W("Věk"));
    EXPECT_EQ(lv->Selected(), lv->Items().Item(1));
  }
  EXPECT_EQ(lv->ColumnCount(), 2);
  EXPECT_EQ(lv->Column(0).Caption, W("Vlastnost"));

  // A caption of one long word is not cut in the icon view: its cell widens,
  // whether the caption comes before or after the style.
  const int shortCell = lv->IconCellWidth();
  lv->Items().Item(0)->SetCaption("ObjectClassesAndTheirProperties");
  EXPECT_GT(lv->IconCellWidth(), shortCell + 60);
  const int longCell = lv->IconCellWidth();
  lv->SetViewStyle(TViewStyle::vsReport);
  lv->SetViewStyle(TViewStyle::vsIcon);
  EXPECT_EQ(lv->IconCellWidth(), longCell);
  lv->Items().Item(0)->SetCaption(names[0]);

  lv->SetMultiSelect(true);
  lv->Items().Item(2)->SetSelected(true);
  // Item 1 is still selected from before the style walk, so item 2 makes two.
  EXPECT_EQ(lv->SelCount(), 2);
  lv->Items().Delete(0);
  // The rest move up by one and take their data along: the old item 1 is now item 0.
  EXPECT_EQ(lv->Items().Item(0)->Data, &data[1]);
  lv->Items().Clear();
  EXPECT_EQ(lv->Selected(), nullptr);
}

}  // namespace

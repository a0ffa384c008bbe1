// The plain code-table windows: the data module's table shown in a grid and
// edited there; the table stays open with its owner.
#include <gtest/gtest.h>

#include "db/Table.h"
#include "rtl/TestSupport.h"
#include "silvarex/CodeTableWindows.h"
#include "ui/DBGrids.h"
#include "print/Bitmap.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

namespace {

// Builds a two-row table file in the given folder and leaves it closed, so a later Active() result
// comes from the code under test.
void CreateSchuTable(db::TTable& t, const std::string& folder) {
  t.SetDatabaseName(folder);
  t.SetTableName("CisSCHU.db");
  t.FieldDefs.Clear();
  t.FieldDefs.Add("KOD", db::ftString, 10);
  t.FieldDefs.Add("POPIS", db::ftString, 40);
  t.CreateTable();
  t.Open();
  for (auto [kod, popis] : {std::pair{"S1", "Pod Hájem"}, std::pair{"S2", "Na Skále"}}) {
    t.Append();
    t.FieldByName("KOD").SetAsString(kod);
    t.FieldByName("POPIS").SetAsString(popis);
    t.Post();
  }
  t.Close();
}

}  // namespace

TEST(CodeTableWindows, LayoutCaptionsAndTheTableShownAndEdited) {
  ui::test::EnsureApplication();
  rtl::test::TempDir dir;
  db::TTable schu;
  CreateSchuTable(schu, dir.Path());

  TFPLT_LT plt;
  EXPECT_EQ(plt.Caption(), "FPLT_LT");
  TFSmlChrUz w;
  EXPECT_EQ(w.Caption(), "Smluvně chráněná území");
  EXPECT_EQ(w.ClientWidth(), 696);
  EXPECT_EQ(w.ClientHeight(), 480);
  EXPECT_EQ(w.Panel2->Height(), 77);
  EXPECT_EQ(w.DBGrid1->DataSource(), &w.DataSource1);

  // The handler is set before ShowTable because that call is modal: it returns only once
  // form->Close() in here ends the window.
  ui::test::WhenModal([&](TForm* form) {
    EXPECT_EQ(form, &w);
    EXPECT_EQ(w.DataSource1.DataSet(), &schu);
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(&w, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "smluvne_chranena_uzemi"));
    // Last() lands on the second row, S2, so "Na Skále" is the text replaced.
    schu.Last();
    schu.Edit();
    schu.FieldByName("POPIS").SetAsString("Na Skalce");
    schu.Post();
    form->Close();
  });
  w.ShowTable(schu);
  // The table was closed on entry, so ShowTable opened it and left it open; only the data source
  // link is dropped.
  EXPECT_TRUE(schu.Active());
  EXPECT_EQ(w.DataSource1.DataSet(), nullptr);
  // Reopening makes the check read the stored row again, not the edited record in memory.
  schu.Close();
  schu.Open();
  schu.Last();
  EXPECT_EQ(schu.FieldByName("POPIS").AsString(), "Na Skalce");
}

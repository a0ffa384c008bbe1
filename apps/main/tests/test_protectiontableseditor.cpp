// The editor of the separate category, special-status and protection
// tables over the data module's own tables: its pages, the red note, the
// names written on posting, the free IDs, the SCHU names and the pending
// edits stored on closing. The management-set folder's path holds an apostrophe.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ManagementSetFixture.h"
#include "db/Table.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "silvarex/ProtectionTablesEditor.h"
#include "store/Ovr98.h"
#include "ui/ComCtrls.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/ComboBoxMuj.h"

namespace {

// Gives each test a data module whose eleven designation tables are newly created in the
// management-set folder. The module is made after the base SetUp, which supplies the folder, and
// released before the base TearDown.
class ProtectionTablesTest : public ManagementSetTest {
 protected:
  void SetUp() override {
    ManagementSetTest::SetUp();
    module = std::make_unique<TOvr98>();
    TOvr98& m = *module;
    // The folder is set on the tables before they are created, so that the files are made there
    // and not elsewhere.
    for (db::TTable* t : {&m.TB_PorKtg, &m.Tb_PorZvl, &m.Tb_PorPO, &m.Tb_PorEVL, &m.Tb_PorNP, &m.Tb_PorCHKO,
                          &m.Tb_PorNPP, &m.Tb_PorNPR, &m.Tb_PorPP, &m.Tb_PorPR, &m.Tb_PorSCHU})
      t->SetDatabaseName(phs);
    // Pointers to the create methods, called one by one on the module below; a table added to the
    // list above needs its create method here too.
    for (auto create : {&TOvr98::CreatePorKtgTable, &TOvr98::CreatePorZvlTable, &TOvr98::CreatePorPOTable,
                        &TOvr98::CreatePorEVLTable, &TOvr98::CreatePorNPTable, &TOvr98::CreatePorCHKOTable,
                        &TOvr98::CreatePorNPPTable, &TOvr98::CreatePorNPRTable, &TOvr98::CreatePorPPTable,
                        &TOvr98::CreatePorPRTable, &TOvr98::CreatePorSCHUTable})
      (m.*create)();
  }
  void TearDown() override {
    module.reset();
    ManagementSetTest::TearDown();
  }

  // A new row of stand 7a1 in `table`.
  static void NewRow(db::TTable& table) {
    // The row is left unposted: the caller fills in the code and posts, or leaves the row pending
    // on purpose.
    table.Append();
    table.FieldByName("ODDELENI").SetAsInteger(7);
    table.FieldByName("DILEC").SetAsString("a");
    table.FieldByName("POROST").SetAsString("1");
  }
  static void Choose(TComboBoxCiselnikProTabulku* box, const std::string& item) {
    // IndexOf gives -1 for a missing item, which the next line reports. That assertion leaves this
    // helper but not the test that called it.
    box->SetItemIndex(box->Items().IndexOf(item));
    ASSERT_GE(box->ItemIndex(), 0) << item;
    // Called by hand so that the choice reaches the row, where the tests look for the code and the
    // name.
    box->Change();
  }

  std::unique_ptr<TOvr98> module;
};

// The cast to a reference throws when the control is of another class, so callers need no null
// check.
TComboBoxCiselnikProTabulku* Combo(TFSpKtgZvlOchr& d, const char* name) {
  return &dynamic_cast<TComboBoxCiselnikProTabulku&>(*RequireControl(d, name));
}

}  // namespace

TEST_F(ProtectionTablesTest, PagesOverTheModuleTablesAndTheRedNoteInverse) {
  // Stays false until Tb_PorNP posts with this handler in place. Both windows have closed by then,
  // so a handler of the window left on the table would keep it false.
  bool ownHandlerRan = false;
  module->Tb_PorNP.BeforePost = [&](db::TDataSet&) { ownHandlerRan = true; };
  for (bool separate : {false, true}) {
    SCOPED_TRACE(separate);
    // Registered before the window is shown, because showing it does not return until the callback
    // has closed it.
    ui::test::WhenModal([&](TForm* form) {
      auto& d = dynamic_cast<TFSpKtgZvlOchr&>(*form);
      EXPECT_EQ(d.Caption(), "FSpKtgZvlOchr");
      // Fatal, since the pages are then read up to index 10.
      ASSERT_EQ(d.PageControl1->PageCount(), 11);
      EXPECT_EQ(d.PageControl1->ActivePageIndex(), 0);
      EXPECT_EQ(d.PageControl1->Pages(0)->Caption(), "Kategorie");
      EXPECT_EQ(d.PageControl1->Pages(10)->Caption(), "Smluvně chráněná území");
      EXPECT_EQ(d.Grids[0]->DataSource(), &module->DTZ_PorKtg);
      EXPECT_EQ(d.Grids[4]->DataSource(), &module->DTZ_PorNP);
      EXPECT_EQ(Combo(d, "CobNPKat")->DataSet, &module->Tb_PorNP);
      EXPECT_EQ(Combo(d, "CobNPKat")->sloupecTabulkyProVkl, "NP_KOD");
      EXPECT_EQ(Combo(d, "CobSCHUKat")->DataSet, &module->Tb_PorSCHU);
      // The notes are the inverse of the flag: visible for false, hidden for true.
      EXPECT_EQ(d.LNepouz1->Visible(), !separate);
      EXPECT_EQ(d.LNepouz2->Visible(), !separate);
      // The picture is taken in the round in which the notes are visible.
      if (!separate) {
        ui::test::ProcessEvents();
        TBitmap picture;
        ui::test::GrabWindow(form, picture);
        EXPECT_TRUE(ui::test::CheckImage(picture, "fspktgzvlochr"));
      }
      form->Close();
    });
    ShowProtectionTables(*module, CisSchu(), ciselnik.get(), separate);
  }
  // The data module's tables keep their own handlers afterwards.
  NewRow(module->Tb_PorNP);
  module->Tb_PorNP.Post();
  EXPECT_TRUE(ownHandlerRan);
}

TEST_F(ProtectionTablesTest, PostingWritesTheAreaNameAndTheFirstFreeId) {
  // The window is built but not shown, so the test drives its boxes and tables directly and has to
  // bind and unbind the tables itself.
  TFSpKtgZvlOchr d(nullptr, CisSchu());
  d.Ciselnik = ciselnik.get();
  TOvr98& m = *module;
  // The sources are given in page order, category first and contract-protected areas last; the
  // grid at index 4 belongs to the national parks.
  d.Bind({&m.DTZ_PorKtg, &m.DTZ_PorZvl, &m.DTZ_PorPO, &m.DTZ_PorEVL, &m.DTZ_PorNP, &m.DTZ_PorCHKO, &m.DTZ_PorNPP,
          &m.DTZ_PorNPR, &m.DTZ_PorPP, &m.DTZ_PorPR, &m.DTZ_PorSCHU});
  // A park chosen: its code and name; typed over with another code, posting renames it.
  NewRow(m.Tb_PorNP);
  Choose(Combo(d, "CobNPKat"), "Krkonošský národní park");
  EXPECT_EQ(m.Tb_PorNP.FieldByName("NP_KOD").AsString(), "1");
  EXPECT_EQ(m.Tb_PorNP.FieldByName("NAZEV").AsString(), "Krkonošský národní park");
  m.Tb_PorNP.Edit();
  // The code changes from 1 to 2 while the name still says the first park; posting must look the
  // name up again from the code.
  m.Tb_PorNP.FieldByName("NP_KOD").SetAsInteger(2);
  m.Tb_PorNP.Post();
  EXPECT_EQ(m.Tb_PorNP.FieldByName("NAZEV").AsString(), "Národní park Šumava");
  // A second row of the same stand takes the next ID.
  NewRow(m.Tb_PorNP);
  m.Tb_PorNP.FieldByName("NP_KOD").SetAsInteger(1);
  m.Tb_PorNP.Post();
  // The stand's first row took 0, so 1 is the first free ID.
  EXPECT_EQ(m.Tb_PorNP.FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(m.Tb_PorNP.RecordCount(), 2);
  struct Case { db::TTable* table; const char* code; int value; const char* name; };
  // Each table is empty before its case, so the ID expected below is 0 in both.
  const Case cases[] = {
      {&m.Tb_PorPR, "PR_KOD", 999, "*zz2*999"},              // a code without a row: the marker and the code
      {&m.Tb_PorCHKO, "CHKO_KOD", 1, "CHKO Beskydy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    NewRow(*c.table);
    c.table->FieldByName(c.code).SetAsInteger(c.value);
    c.table->Post();
    EXPECT_EQ(c.table->FieldByName("NAZEV").AsString(), c.name);
    EXPECT_EQ(c.table->FieldByName("ID").AsInteger(), 0);
  }
  // The contract-protected areas keep the chosen name.
  NewRow(m.Tb_PorSCHU);
  Choose(Combo(d, "CobSCHUKat"), "Soustava Jedle");
  EXPECT_EQ(m.Tb_PorSCHU.FieldByName("SCHU_KOD").AsString(), "3");
  EXPECT_EQ(m.Tb_PorSCHU.FieldByName("NAZEV").AsString(), "Soustava Jedle");
  // No Post was called for this row: choosing the item stored it.
  EXPECT_EQ(m.Tb_PorSCHU.State(), db::dsBrowse);
  // Unbound while both the window and the module's tables still exist.
  d.Unbind();
}

TEST_F(ProtectionTablesTest, ClosingStoresThePendingEdits) {
  TOvr98& m = *module;
  ui::test::WhenModal([&](TForm* form) {
    // Both rows are still being inserted when the window closes, on two different pages, so
    // storing just the visible page's row would fail.
    NewRow(m.TB_PorKtg);
    m.TB_PorKtg.FieldByName("KTG").SetAsString("21a");
    NewRow(m.Tb_PorNPR);
    m.Tb_PorNPR.FieldByName("NPR_KOD").SetAsString("7");
    form->Close();
  });
  ShowProtectionTables(m, CisSchu(), ciselnik.get(), true);
  EXPECT_EQ(m.TB_PorKtg.State(), db::dsBrowse);
  EXPECT_EQ(m.TB_PorKtg.RecordCount(), 1);
  EXPECT_EQ(m.Tb_PorNPR.RecordCount(), 1);
  // The row stored on closing gets its name as an ordinary post does: code 7 has no entry, so the
  // marker and the code are written.
  EXPECT_EQ(m.Tb_PorNPR.FieldByName("NAZEV").AsString(), "*zz2*7");
}

// Data edits and data combo boxes over a Paradox table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "UiTestSupport.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"
#include "ui/DBCtrls.h"
#include "ui/Forms.h"

namespace {

using namespace db;


struct DBCtrlsTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    table.SetTableName(dir.File("drevina.db"));
    table.TableType = ttParadox;
    table.FieldDefs.Add("KOD", ftInteger);
    table.FieldDefs.Add("NAZEV", ftString, 20);
    table.FieldDefs.Add("DRUH", ftString, 12);
    table.CreateTable();
    table.Open();
    for (auto [kod, nazev, druh] : {std::tuple{1, u"Smrk", u"jehličnatý"}, {2, u"Buk", u"listnatý"}}) {
      table.Append();
      table.FieldByName("KOD").SetAsInteger(kod);
      table.FieldByName("NAZEV").SetAsString(Cz(nazev));
      table.FieldByName("DRUH").SetAsString(Cz(druh));
      table.Post();
    }
    table.First();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 200);
    kod = new TKDBEdit(form);
    kod->SetParent(form);
    kod->SetBounds(8, 8, 100, 21);
    kod->SetDataSource(&source);
    kod->SetDataField("KOD");
    nazev = new TKDBEdit(form);
    nazev->SetParent(form);
    nazev->SetBounds(8, 36, 100, 21);
    nazev->SetDataSource(&source);
    nazev->SetDataField("NAZEV");
    druh = new TKDBComboBox(form);
    druh->SetParent(form);
    druh->SetBounds(8, 64, 120, 21);
    druh->SetStyle(TComboBoxStyle::csDropDownList);
    druh->Items().Add(Cz(u"jehličnatý"));
    druh->Items().Add(Cz(u"listnatý"));
    druh->SetDataSource(&source);
    druh->SetDataField("DRUH");
    last = new TEdit(form);
    last->SetParent(form);
    last->SetBounds(8, 92, 100, 21);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  }
  void TearDown() override {
    delete form;
    QApplication::processEvents();
  }
  QWidget* Focus() { return QApplication::focusWidget(); }
  void Type(const char* keys) {
    for (; *keys; ++keys) QTest::keyClicks(Focus(), QString(QChar(*keys)));
  }
  void Key(Qt::Key key) { QTest::keyClick(Focus(), key); }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    TTable check;
    check.SetTableName(dir.File("drevina.db"));
    check.Open();
    for (check.First(); !check.Eof(); check.Next())
      out.push_back(check.FieldByName("KOD").AsString() + " " + check.FieldByName("NAZEV").AsString() + " " +
                    check.FieldByName("DRUH").AsString());
    return out;
  }
  rtl::test::TempDir dir;
  TTable table;
  TDataSource source{&table};
  TForm* form = nullptr;
  TKDBEdit* kod = nullptr;
  TKDBEdit* nazev = nullptr;
  TKDBComboBox* druh = nullptr;
  TEdit* last = nullptr;
};

TEST_F(DBCtrlsTest, ControlsShowTheCurrentRowAndWriteWhatIsTypedWhenLeft) {
  EXPECT_EQ(nazev->Text(), "Smrk");
  EXPECT_EQ(druh->Text(), Cz(u"jehličnatý"));
  EXPECT_EQ(druh->ItemIndex(), 0);
  table.Next();
  EXPECT_EQ(kod->Text(), "2");
  EXPECT_EQ(nazev->Text(), "Buk");
  EXPECT_EQ(druh->ItemIndex(), 1);

  // Typing edits the row; the field takes the text when Enter moves on.
  nazev->SetFocus();
  nazev->SelectAll();
  Type("Jedle");
  EXPECT_EQ(table.State(), dsEdit);
  EXPECT_EQ(nazev->Text(), "Jedle");
  EXPECT_EQ(table.FieldByName("NAZEV").AsString(), "Buk");
  Key(Qt::Key_Return);
  EXPECT_TRUE(druh->Focused());
  EXPECT_EQ(table.FieldByName("NAZEV").AsString(), "Jedle");
  // A pick in the combo box; leaving it writes the field.
  Key(Qt::Key_Up);
  EXPECT_EQ(druh->Text(), Cz(u"jehličnatý"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(last->Focused());
  EXPECT_EQ(table.FieldByName("DRUH").AsString(), Cz(u"jehličnatý"));
  table.Post();
  EXPECT_EQ(Rows(), (std::vector<std::string>{Cz(u"1 Smrk jehličnatý"), Cz(u"2 Jedle jehličnatý")}));

  // Escape brings back the field's value; the row stays in edit state until cancelled.
  nazev->SetFocus();
  nazev->SelectAll();
  Type("Dub");
  Key(Qt::Key_Escape);
  EXPECT_EQ(nazev->Text(), "Jedle");
  table.Cancel();
  last->SetFocus();
  EXPECT_EQ(table.FieldByName("NAZEV").AsString(), "Jedle");

  // A new row shows empty controls; what is typed goes into it.
  table.Append();
  EXPECT_EQ(nazev->Text(), "");
  kod->SetFocus();
  Type("3");
  Key(Qt::Key_Return);
  Type("Lipa");
  Key(Qt::Key_Return);
  table.Post();
  EXPECT_EQ(Rows().back(), "3 Lipa ");
}

TEST_F(DBCtrlsTest, APostFromCodeTakesWhatIsBeingTyped) {
  nazev->SetFocus();
  nazev->SelectAll();
  Type("Modrin");
  EXPECT_EQ(table.State(), dsEdit);
  table.Post();  // the focus never left the edit
  EXPECT_EQ(table.FieldByName("NAZEV").AsString(), "Modrin");
  EXPECT_EQ(Rows().front(), Cz(u"1 Modrin jehličnatý"));
}

TEST_F(DBCtrlsTest, ControlsAreReadOnlyWithoutAnEditableField) {
  // A text that is no number stays typed; writing it raises.
  kod->SetFocus();
  kod->SelectAll();
  Type("x");
  EXPECT_THROW(kod->UpdateRecord(), EConvertError);
  EXPECT_EQ(kod->Text(), "x");
  table.Cancel();
  EXPECT_EQ(kod->Text(), "1");

  // A read-only field refuses typing.
  table.FieldByName("NAZEV").ReadOnly = true;
  table.Next();
  nazev->SetFocus();
  Type("z");
  EXPECT_EQ(nazev->Text(), "Buk");
  EXPECT_EQ(table.State(), dsBrowse);

  // A closed data set, or no such field: empty.
  table.Close();
  EXPECT_EQ(nazev->Text(), "");
  EXPECT_EQ(druh->Text(), "");
  table.Open();
  EXPECT_EQ(nazev->Text(), "Smrk");
  nazev->SetDataField("NENI");
  EXPECT_EQ(nazev->Text(), "");
  EXPECT_EQ(nazev->Field(), nullptr);
  // Detached from the source: the table's events no longer reach it.
  kod->SetDataSource(nullptr);
  table.Next();
  EXPECT_EQ(kod->Text(), "");
}

}  // namespace

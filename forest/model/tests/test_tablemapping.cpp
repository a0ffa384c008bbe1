/*
 * Checks how the lines of a field mapping are read, turned into a table index and used to fill or
 * verify an element, and beside that file counting, fitted text drawing and recursive grouping.
 * The table tests run on FakeTable, which keeps its rows in memory and logs opening, closing,
 * index and SetKey calls as text, so their order can be compared. Mapping() and Returns() give
 * lines and rows that fit together, new for each caller. Message boxes are answered by Responder,
 * and an expected text has to be queued before the call that shows it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "ForestFixtures.h"
#include "forest/ForestRecursors.h"
#include "forest/TableMapping.h"
#include "framework/Groupper.h"
#include "framework/NerionClasses.h"
#include "print/RecordingCanvas.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"

using rtl::test::Responder;

namespace {

// A table of text rows with one index, recording what is done to it.
class FakeTable : public TMappedTable {
 public:
  std::string Name = "NAVRATY.DB";
  std::vector<std::string> Fields;
  std::vector<std::map<std::string, std::string>> Rows;
  // Make AddIndex or Open throw after the call was logged, so a test can see how far the caller
  // got.
  bool FailAddIndex = false, FailOpen = false;
  std::vector<std::string> Calls;
  // Row found by the last successful GotoKey; a search without a hit leaves it as it was. The
  // starting -1 is out of range for at() in FieldText, so reading before a search throws.
  int Current = -1;

  std::string TableName() override { return Name; }
  void Open() override {
    Calls.push_back("Open");
    if (FailOpen) throw std::runtime_error("locked");
  }
  void Close() override { Calls.push_back("Close"); }
  void AddIndex(const std::string& name, const std::string& fields) override {
    Calls.push_back("AddIndex " + name + " " + fields);
    if (FailAddIndex) throw std::runtime_error("no such field");
    indexFields_ = fields;
  }
  // Logs first and then throws, so a caller that goes on to AddIndex must have caught the error
  // itself.
  void DeleteIndex(const std::string& name) override {
    Calls.push_back("DeleteIndex " + name);
    throw std::runtime_error("no index");  // a table without the index yet
  }
  void SetIndexName(const std::string& name) override { Calls.push_back("SetIndexName " + name); }
  void SetKey() override {
    Calls.push_back("SetKey");
    key_.clear();
  }
  // Stops at the first row whose fields equal all the values set since SetKey. With no values set,
  // the first row matches.
  bool GotoKey() override {
    for (size_t i = 0; i < Rows.size(); ++i) {
      bool all = true;
      for (auto& [f, v] : key_) all = all && Rows[i][f] == v;
      if (all) {
        Current = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }
  bool HasField(const std::string& field) override {
    for (auto& f : Fields)
      if (rtl::SameText(f, field)) return true;
    return false;
  }
  std::string FieldText(const std::string& field) override { return Rows.at(Current).at(field); }
  // Stores a search value for GotoKey and leaves the rows alone. SetKey has to come first, or
  // values of an earlier search would still take part.
  void SetFieldText(const std::string& field, const std::string& text) override {
    if (!HasField(field)) throw std::runtime_error("Field '" + field + "' not found");
    key_[field] = text;
  }

 private:
  std::string indexFields_;
  std::map<std::string, std::string> key_;
};

// The two marked lines form the key in list order, which gives the index ODD;VEK. The caller owns
// the list.
TStringListElement* Mapping() {
  return new TStringListElement({"index: Kod=ODD", "INDEX:vek=VEK", "Popis=POPIS", "Name=NAZEV"});
}

// Both rows have ODD 12 and differ in VEK, so a search by the first key field alone would stop at
// the wrong row, the one with 40.
FakeTable Returns() {
  FakeTable t;
  t.Fields = {"ODD", "VEK", "POPIS", "NAZEV"};
  t.Rows = {{{"ODD", "12"}, {"VEK", "40"}, {"POPIS", "smrk"}, {"NAZEV", "ODD 12"}},
            {{"ODD", "12"}, {"VEK", "41"}, {"POPIS", "buk"}, {"NAZEV", "ODD 12b"}}};
  return t;
}

}  // namespace

TEST(TableMapping, KeyLinesAreMarkedByIndex) {
  // The marker counts whatever its case and the blanks around it, and both names are trimmed. In
  // the last line it stands in the middle: the text before it is dropped and X is still a key.
  std::unique_ptr<TStringListElement> map(
      new TStringListElement({"index: ODD=ODD", " iNdEx : DIL = DIL ", "VLASTNIK=VLAST", "ODDindex:X=Y"}));
  std::vector<TMappingLine> lines = ReadMapping(map.get());
  ASSERT_EQ(lines.size(), 4u);
  struct Want {
    const char* property;
    const char* field;
    bool key;
  };
  Want want[] = {{"ODD", "ODD", true}, {"DIL", "DIL", true}, {"VLASTNIK", "VLAST", false}, {"X", "Y", true}};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].Property, want[i].property) << i;
    EXPECT_EQ(lines[i].Field, want[i].field) << i;
    EXPECT_EQ(lines[i].IsKey, want[i].key) << i;
  }
}

TEST(TableMapping, SettingsSectionIntoAHolder) {
  RegisterFrameworkClasses();
  rtl::test::TempDir dir;
  dir.Write("phs.ini", "[PolozkyStandardu_ExportDoStandardu]\r\nODD=ANO\r\nDIL=NE\r\n");
  TLesniStringListElement* holder = nullptr;
  // The loader sets the null pointer to a new holder, which the test then owns.
  LoadLesniStringListFromIni(holder, dir.File("phs.ini"), "PolozkyStandardu_ExportDoStandardu");
  std::unique_ptr<TLesniStringListElement> own(holder);
  ASSERT_TRUE(holder && holder->GetStringListElement());
  EXPECT_EQ(holder->GetStringListElement()->GetCount(), 2);
  // The lookup ignores case, so odd finds ODD=ANO. The entry for dil exists but says NE, so the
  // two questions get different answers.
  holder->AktualniPolozka = "odd";
  EXPECT_TRUE(holder->GetAktualniJeVSeznamuAMaAno());
  holder->AktualniPolozka = "dil";
  EXPECT_TRUE(holder->GetAktualniJeVSeznamu());
  EXPECT_FALSE(holder->GetAktualniJeVSeznamuAMaAno());

  // First a section missing from an existing file, then a missing file. Both give the same kind of
  // message, and the holder still comes back with an empty list, not a null one.
  for (auto [file, section] : {std::pair{dir.File("phs.ini"), std::string("Chybi")},
                               {dir.File("nic.ini"), std::string("PolozkyStandardu_ExportDoStandardu")}}) {
    Responder().Expect(rtl::mrOk, "Chybí soubor \"" + file + "\" nebo v něm sekce \"" + section + "\".");
    TLesniStringListElement* missing = nullptr;
    LoadLesniStringListFromIni(missing, file, section);
    std::unique_ptr<TLesniStringListElement> ownMissing(missing);
    ASSERT_TRUE(missing->GetStringListElement());
    EXPECT_EQ(missing->GetStringListElement()->GetCount(), 0);
  }
}

TEST(TableMapping, OpenTableWithIndexRebuildsTheIndexOrReports) {
  std::unique_ptr<TStringListElement> map(Mapping());
  FakeTable ok = Returns();
  EXPECT_TRUE(OpenTableWithIndex(ok, map.get(), "NavVlast"));
  // The old index is dropped and a new one built before the table is opened. The error thrown by
  // DeleteIndex does not stop the run.
  EXPECT_EQ(ok.Calls, (std::vector<std::string>{"Close", "DeleteIndex NavVlast", "AddIndex NavVlast ODD;VEK",
                                                "SetIndexName NavVlast", "Open"}));

  FakeTable noIndex = Returns();
  noIndex.FailAddIndex = true;
  Responder().Expect(rtl::mrOk, "V tabulce NAVRATY.DB nelze vytvořit index \"ODD;VEK\"");
  EXPECT_FALSE(OpenTableWithIndex(noIndex, map.get(), "NavVlast"));
  // Nothing is logged after the failed AddIndex, so neither SetIndexName nor Open was reached.
  EXPECT_EQ(noIndex.Calls.back(), "AddIndex NavVlast ODD;VEK");

  FakeTable locked = Returns();
  locked.FailOpen = true;
  Responder().Expect(rtl::mrOk, "Tabulku NAVRATY.DB s indexem \"ODD;VEK\" nelze otevřít.");
  EXPECT_FALSE(OpenTableWithIndex(locked, map.get(), "NavVlast"));
}

TEST(TableMapping, ReadElementFromTableFillsTheElementByItsKey) {
  RegisterTestForestClasses();
  std::unique_ptr<TStringListElement> map(Mapping());
  FakeTable table = Returns();
  std::unique_ptr<TTestPrvek> p(Prvek("", "12", 41));
  // The key values come from the element: 12 and 41 select the second row, and the fields of the
  // unmarked lines are then copied from it.
  EXPECT_TRUE(ReadElementFromTable(table, p.get(), map.get()));
  EXPECT_EQ(p->Popis, "buk");
  EXPECT_EQ(p->GetName(), "ODD 12b");
  // No Open or Close is logged, so having the table open is up to the caller.
  EXPECT_EQ(table.Calls, std::vector<std::string>{"SetKey"});

  std::unique_ptr<TTestPrvek> none(Prvek("x", "13", 41));
  // Code 13 is in no row, so the element keeps its name and its empty Popis.
  EXPECT_FALSE(ReadElementFromTable(table, none.get(), map.get()));
  EXPECT_EQ(none->Popis, "");
  EXPECT_EQ(none->GetName(), "x");

  // A key field the table lacks is an error, not a search by half a key.
  std::unique_ptr<TStringListElement> badKey(new TStringListElement({"index:Kod=CHYBI", "Popis=POPIS"}));
  EXPECT_THROW(ReadElementFromTable(table, p.get(), badKey.get()), std::runtime_error);
}

TEST(TableMapping, CheckMappingReportsEveryMissingFieldAndProperty) {
  RegisterTestForestClasses();
  std::unique_ptr<TTestPrvek> p(Prvek("a"));
  FakeTable table = Returns();
  std::unique_ptr<TStringListElement> good(Mapping());
  EXPECT_TRUE(CheckMappingAgainstTable(table, p.get(), good.get()));

  // Vlastnik=VLAST fails on both sides and Popis=POZN on the table side alone, hence three
  // messages. They follow the order of the lines, the field before the property, and the check
  // goes on after the first miss.
  std::unique_ptr<TStringListElement> bad(new TStringListElement({"index:Kod=ODD", "Vlastnik=VLAST", "Popis=POZN"}));
  Responder().Expect(rtl::mrOk, "\"VLAST\" není v tabulce NAVRATY.DB");
  Responder().Expect(rtl::mrOk, "\"VLASTNIK\" neni v načítaném nerionovkém prvku.");
  Responder().Expect(rtl::mrOk, "\"POZN\" není v tabulce NAVRATY.DB");
  EXPECT_FALSE(CheckMappingAgainstTable(table, p.get(), bad.get()));
  EXPECT_TRUE(Responder().AllAnswered());
}

TEST(TableMapping, CountFilesAndNamedElements) {
  rtl::test::TempDir dir;
  for (const char* f : {"a.db", "B.DB", "c.txt", "db"}) dir.Write(f, "");
  std::filesystem::create_directory(dir.File("sub.db"));
  // Case is ignored and a folder counts like a file, so a.db, B.DB and sub.db make 3.
  EXPECT_EQ(CountFiles(dir.File("*.db")), 3);
  // The question mark stands for one character, which rules out sub.db.
  EXPECT_EQ(CountFiles(dir.File("?.DB")), 2);
  // The name db has no dot and still matches, giving four files and one folder.
  EXPECT_EQ(CountFiles(dir.File("*.*")), 5);
  EXPECT_EQ(CountFiles(dir.File("nic/*.*")), 0);

  TOwnerEntity entity;
  for (const char* n : {"ODD", "DIL", "POR"}) {
    auto* e = new TOwnerEntity();
    e->SetName(n);
    entity.SetNextElement(e);
  }
  TStringListElement names({"ODD=ANO", "X=ANO", "dil=NE"});
  // ODD and dil are found, X is not. The value after the equals sign plays no part, since dil=NE
  // counts too.
  EXPECT_EQ(CountNamedElements(&names, &entity, false), 2);
  // With the last argument true, each name is reported with its position from 0, and a hit adds a
  // second message with the running count: 1 for ODD, 2 for dil.
  for (const char* text : {"Cislo elementu 0 ODD", "Element JE TAM 1ODD", "Cislo elementu 1 X", "Cislo elementu 2 dil",
                           "Element JE TAM 2dil"})
    Responder().Expect(rtl::mrOk, text);
  EXPECT_EQ(CountNamedElements(&names, &entity, true), 2);
  EXPECT_TRUE(Responder().AllAnswered());
}

TEST(TableMapping, DrawFittedTextCutsAtBlanksAndShrinksTheFont) {
  TRecordingCanvas canvas(800, 600, 96);
  canvas.Font().SetSize(10);
  const int height = canvas.Font().Height();
  // Copies the text output recorded so far, so it has to be called again after each Clear and new
  // drawing.
  auto texts = [&] {
    std::vector<TCanvasCall> out;
    for (auto& c : canvas.Calls())
      if (c.Kind == TCanvasCall::Op::TextOut) out.push_back(c);
    return out;
  };

  // Fits on one line: written once, centred in the box.
  DrawFittedText(canvas, 10, 100, "Porost", 140, 400);
  ASSERT_EQ(texts().size(), 1u);
  int th = canvas.TextHeight("Porost");
  EXPECT_EQ(texts()[0].R.Left, 10);
  // The box runs from 100 to 140, so its middle is 120 and the text starts half its height above
  // that.
  EXPECT_EQ(texts()[0].R.Top, 100 + 20 - th / 2);

  // Too wide: cut at blanks into lines each within the box.
  canvas.Clear();
  const std::string text = "Lesní hospodářský plán pro celek";
  // Room for the first two words and 2 to spare, so the whole text cannot fit on one line. The
  // last argument of the call is the right edge, not a width, hence 10 + width.
  const int width = canvas.TextWidth("Lesní hospodářský") + 2;
  DrawFittedText(canvas, 10, 0, text, 400, 10 + width);
  auto lines = texts();
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (auto& c : lines) {
    EXPECT_LE(canvas.TextWidth(c.Text), width) << c.Text;
    joined += (joined.empty() ? "" : " ") + c.Text;
    EXPECT_EQ(c.Font.Height(), height);  // room enough: the font kept its size
  }
  EXPECT_EQ(joined, text);
  EXPECT_EQ(canvas.Font().Height(), height);

  // Too low for the lines: the font gets smaller, and is restored afterwards.
  canvas.Clear();
  // The text needs at least two lines and the box is 2 short of two line heights, so the starting
  // font size cannot fit.
  DrawFittedText(canvas, 10, 0, text, 2 * th - 2, 10 + width);
  lines = texts();
  ASSERT_FALSE(lines.empty());
  EXPECT_GT(lines[0].Font.Height(), height);  // heights are negative: smaller font
  EXPECT_EQ(canvas.Font().Height(), height);

  // A word wider than the box, and a box of no height, still end.
  for (auto [t, bottom, right] : {std::tuple{std::string("Nejdelšíslovonasvětě a dost"), 400, 12},
                                  {std::string("Nejdelšíslovonasvětě"), 0, 12}, {std::string(""), 0, 0}}) {
    canvas.Clear();
    DrawFittedText(canvas, 10, 0, t, bottom, right);
    EXPECT_FALSE(texts().empty()) << t;
    EXPECT_EQ(canvas.Font().Height(), height);
  }
}

TEST(RecurursivniGroupper, GroupsEveryVisitedEntity) {
  RegisterFrameworkClasses();
  TOwnerEntity tree;  // holds the walked tree whatever the groups do
  auto* root = new TOwnerEntity();
  root->SetName("koren");
  tree.SetNextElement(root);
  for (const char* n : {"ODD 1", "ODD 1", "ODD 2"}) {
    auto* e = new TOwnerEntity();
    e->SetName(n);
    root->SetNextElement(e);
  }
  // Has the name of a group without being an entity, so it must not raise the count of ODD 1 above
  // 2.
  root->SetNextElement(new TStringElement("ODD 1", "not an entity"));

  TOwnerEntity output;
  auto* groupper = new TGroupper();
  auto* level = new TPropertyList();
  level->SetNextName("Name");
  groupper->SetCriterion(level);
  groupper->SetOutput(&output);
  TRecurursivniGroupper walk;
  walk.SetGroupper(groupper);
  walk.SetInput(root);
  walk.Execute();
  // Groups come in the order their names are first met: the root itself, then ODD 1 with two
  // members, then ODD 2 with one.
  ASSERT_EQ(output.GetCount(), 3);
  EXPECT_EQ(output.GetElement(0)->GetName(), "koren");
  auto* one = output.GetElement(1)->As<TEntity>();
  EXPECT_EQ(one->GetName(), "ODD 1");
  EXPECT_EQ(one->GetCount(), 2);
  EXPECT_EQ(output.GetElement(2)->As<TEntity>()->GetCount(), 1);
  output.FreeAll();
}

// Row copy between tables of different ages, with the repair of missing
// columns after the question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "db/Errors.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "db/Table.h"
#include "Ovr98Fixture.h"
#include "rtl/Dialogs.h"
#include "store/RowCopy.h"

using namespace store::test;

namespace {

constexpr auto RcA = db::FieldType::Alpha;
constexpr auto RcN = db::FieldType::Number;

// Source and target get separate folders because both tables usually carry the same name, PS.
// Path() is joined to the folder name as it is, while callers add the slash before a file name. A
// test declares this before its tables, so the tables are destroyed before the temporary
// directory.
struct RowCopyDirs {
  rtl::test::TempDir dir;
  std::string Src() const { return dir.Path() + "src"; }
  std::string Dst() const { return dir.Path() + "dst"; }
  RowCopyDirs() {
    std::filesystem::create_directories(Src());
    std::filesystem::create_directories(Dst());
  }
};

// The component name becomes "Tb_" plus the table name, and the expected messages quote both, as
// in "Tb_PS = PS". Database and table name have to be set before Open.
void RowCopyOpen(db::TTable& t, const std::string& folder, const char* name) {
  t.SetDatabaseName(folder);
  t.SetTableName(name);
  t.Name = std::string("Tb_") + name;
  t.Open();
}

// Names are listed in field order, so a comparison checks the position of an added column as well
// as its presence.
std::vector<std::string> RowCopyFieldNames(db::TTable& t) {
  std::vector<std::string> names;
  for (int i = 0; i < t.FieldCount(); ++i) names.push_back(t.Fields(i).FieldName);
  return names;
}

}  // namespace

TEST(RowCopy, TypeTextsOfAddedColumns) {
  struct Case { db::TFieldType type; int size; const char* text; };
  // Only ftString carries its size into the text. ftSmallint and ftWord give "INTEGER" in
  // capitals, ftInteger gives "Integer", and ftAutoInc stands for a type without a text of its
  // own, which yields "Neznámý".
  const Case cases[] = {
      {db::ftString, 11, "CHAR(11)"}, {db::ftSmallint, 2, "INTEGER"}, {db::ftWord, 2, "INTEGER"},
      {db::ftInteger, 4, "Integer"},  {db::ftBoolean, 2, "Boolean"},  {db::ftFloat, 8, "Float"},
      {db::ftCurrency, 8, "Currency"}, {db::ftBCD, 34, "BCD"},       {db::ftDate, 4, "Date"},
      {db::ftTime, 4, "Time"},        {db::ftDateTime, 8, "DateTime"}, {db::ftBytes, 4, "Bytes"},
      {db::ftVarBytes, 4, "VarBytes"}, {db::ftBlob, 0, "Blob"},      {db::ftMemo, 0, "Memo"},
      {db::ftGraphic, 0, "Graphic"},  {db::ftAutoInc, 4, "Neznámý"},
  };
  for (const Case& c : cases) EXPECT_EQ(NazevTypuPole(c.type, c.size), c.text) << c.text;
}

TEST(RowCopy, CopiesByPositionElseByName) {
  RowCopyDirs d;
  // PSK is second in both tables, but VAZBA and ID have changed places. Both are numbers, so a
  // copy by position alone would swap 3 and 9 without any conversion error.
  Ovr98Fixture::Create(d.Src() + "/PS.DB", {F("VAZBA", RcN), F("PSK", RcA, 3), F("ID", RcN)}, 0,
                       {{N(3), T("1a"), N(9)}});
  Ovr98Fixture::Create(d.Dst() + "/PS.DB", {F("ID", RcN), F("PSK", RcA, 3), F("VAZBA", RcN), F("NAVIC", RcA, 5)}, 0);
  db::TTable src, dst;
  RowCopyOpen(src, d.Src(), "PS");
  RowCopyOpen(dst, d.Dst(), "PS");
  ASSERT_TRUE(KopirujRadek(src, dst));
  // The copy fills a new row but does not store it; posting is left to the caller.
  EXPECT_EQ(dst.State(), db::dsInsert);
  dst.Post();
  dst.First();
  EXPECT_EQ(dst.FieldByName("VAZBA").AsInteger(), 3);
  EXPECT_EQ(dst.FieldByName("PSK").AsString(), "1a");
  EXPECT_EQ(dst.FieldByName("ID").AsInteger(), 9);
  // A column known only to the target is no obstacle and stays null.
  EXPECT_TRUE(dst.FieldByName("NAVIC").IsNull());
}

TEST(RowCopy, MissingColumnsAreAddedAfterYesLaterColumnFirst) {
  RowCopyDirs d;
  // X lies in the middle of the source and Y at its end, so the order of the messages and the
  // order of adding can be told apart.
  Ovr98Fixture::Create(d.Src() + "/PS.DB",
                       {F("VAZBA", RcN), F("PSK", RcA, 3), F("X", RcA, 10), F("ID", RcN), F("Y", RcN)}, 0,
                       {{N(3), T("1a"), T("abc"), N(9), N(2.5)}});
  Ovr98Fixture::Create(d.Dst() + "/PS.DB", {F("VAZBA", RcN), F("PSK", RcA, 3), F("ID", RcN)}, 0);
  db::TTable src, dst;
  RowCopyOpen(src, d.Src(), "PS");
  RowCopyOpen(dst, d.Dst(), "PS");
  auto& r = rtl::test::Responder();
  r.Clear();
  // The missing columns are reported in source order, X before Y, and the single question follows
  // once both are known.
  r.Expect(rtl::mrOk, "V tabulce Tb_PS = PS chybí sloupec X");
  r.Expect(rtl::mrOk, "V tabulce Tb_PS = PS chybí sloupec Y");
  r.Expect(rtl::mrYes, "Mám doplnit chybějící sloupečky do tabulky PS?");
  // After the yes the same call adds the columns and copies the row again, so the caller gets true
  // and a row ready to post.
  ASSERT_TRUE(KopirujRadek(src, dst));
  EXPECT_TRUE(r.AllAnswered());
  dst.Post();
  // Y was added first, then X with the width of the source plus one.
  EXPECT_EQ(RowCopyFieldNames(dst), (std::vector<std::string>{"VAZBA", "PSK", "ID", "Y", "X"}));
  EXPECT_EQ(dst.FieldByName("X").Size, 11);
  dst.First();
  // One row in total shows that the attempt made before the repair left no row behind.
  EXPECT_EQ(dst.RecordCount(), 1);
  EXPECT_EQ(dst.FieldByName("X").AsString(), "abc");
  EXPECT_DOUBLE_EQ(dst.FieldByName("Y").AsFloat(), 2.5);
}

TEST(RowCopy, NoToTheRepairLeavesTargetUnchanged) {
  RowCopyDirs d;
  Ovr98Fixture::Create(d.Src() + "/PS.DB", {F("VAZBA", RcN), F("X", RcA, 10)}, 0, {{N(3), T("abc")}});
  // The target starts with one row of its own, so the count below can show that nothing was added
  // or lost.
  Ovr98Fixture::Create(d.Dst() + "/PS.DB", {F("VAZBA", RcN)}, 0, {{N(1)}});
  db::TTable src, dst;
  RowCopyOpen(src, d.Src(), "PS");
  RowCopyOpen(dst, d.Dst(), "PS");
  auto& r = rtl::test::Responder();
  r.Clear();
  // Part of a message is enough for an expectation; the full text also names the table.
  r.Expect(rtl::mrOk, "chybí sloupec X");
  r.Expect(rtl::mrNo, "Mám doplnit");
  EXPECT_FALSE(KopirujRadek(src, dst));
  // The insert begun for the copy must be cancelled on a refusal, or a later Post would store a
  // half-filled row.
  EXPECT_EQ(dst.State(), db::dsBrowse);
  EXPECT_EQ(dst.RecordCount(), 1);
  EXPECT_EQ(RowCopyFieldNames(dst), std::vector<std::string>{"VAZBA"});
}

TEST(RowCopy, WithAColumnMissingEveryFailingFieldIsReportedInFieldOrder) {
  // A conversion error before the missing column is reported as well as one after it.
  RowCopyDirs d;
  // PSK holds "xyz" and Q holds "q", and both go into number columns; X has no counterpart in the
  // target. Of the four fields only VAZBA can be copied.
  Ovr98Fixture::Create(d.Src() + "/PS.DB", {F("PSK", RcA, 3), F("X", RcA, 10), F("Q", RcA, 3), F("VAZBA", RcN)}, 0,
                       {{T("xyz"), T("abc"), T("q"), N(3)}});
  Ovr98Fixture::Create(d.Dst() + "/PS.DB", {F("PSK", RcN), F("Q", RcN), F("VAZBA", RcN)}, 0);
  db::TTable src, dst;
  RowCopyOpen(src, d.Src(), "PS");
  RowCopyOpen(dst, d.Dst(), "PS");
  auto& r = rtl::test::Responder();
  r.Clear();
  r.Expect(rtl::mrOk, "Chyba při kopírování řádku tabulky PS ve sloupciPSK");
  r.Expect(rtl::mrOk, "V tabulce Tb_PS = PS chybí sloupec X");
  r.Expect(rtl::mrOk, "Chyba při kopírování řádku tabulky PS ve sloupciQ");
  r.Expect(rtl::mrNo, "Mám doplnit chybějící sloupečky do tabulky PS?");
  EXPECT_FALSE(KopirujRadek(src, dst));
  EXPECT_TRUE(r.AllAnswered());
  // Three messages and one question make four dialogs, so the good field VAZBA caused none.
  EXPECT_EQ(r.Requests.size(), 4u);
  EXPECT_EQ(dst.RecordCount(), 0);
}

TEST(RowCopy, ValueThatDoesNotConvertEndsTheCopyWithoutTheQuestion) {
  RowCopyDirs d;
  // Both columns exist in the target, so the only trouble is "xyz" going into a number. Without a
  // missing column the error is thrown to the caller, where the test above gets it as a message.
  Ovr98Fixture::Create(d.Src() + "/PS.DB", {F("VAZBA", RcN), F("PSK", RcA, 3)}, 0, {{N(3), T("xyz")}});
  Ovr98Fixture::Create(d.Dst() + "/PS.DB", {F("VAZBA", RcN), F("PSK", RcN)}, 0);
  db::TTable src, dst;
  RowCopyOpen(src, d.Src(), "PS");
  RowCopyOpen(dst, d.Dst(), "PS");
  auto& r = rtl::test::Responder();
  r.Clear();
  try {
    KopirujRadek(src, dst);
    ADD_FAILURE() << "no error";
  } catch (const ERowCopyError& e) {
    EXPECT_EQ(e.Message(), "Chyba při kopírování řádku tabulky PS ve sloupciPSK");
  }
  EXPECT_TRUE(r.Requests.empty());
  // The started insert is already cancelled when the exception reaches the caller.
  EXPECT_EQ(dst.State(), db::dsBrowse);
  EXPECT_EQ(dst.RecordCount(), 0);
}

TEST(RowCopy, SqlNameOfATableWithASecondPoint) {
  RowCopyDirs d;
  Ovr98Fixture::Create(d.Dst() + "/PS.DB", {F("VAZBA", RcN)}, 0);
  Ovr98Fixture::Create(d.Dst() + "/PS.old.DB", {F("VAZBA", RcN)}, 0);
  db::TTable plain, dotted;
  plain.SetDatabaseName(d.Dst());
  plain.SetTableName("PS.DB");
  dotted.SetDatabaseName(d.Dst());
  dotted.SetTableName("PS.old.DB");
  // A name with only its extension is written bare. With a second point the statement needs the
  // whole path in apostrophes.
  EXPECT_EQ(SqlTableName(plain), "PS");
  EXPECT_EQ(SqlTableName(dotted), "'" + dotted.TablePath() + "'");
  db::TTable src;
  Ovr98Fixture::Create(d.Src() + "/PS.DB", {F("VAZBA", RcN), F("Z", RcN)}, 0);
  RowCopyOpen(src, d.Src(), "PS");
  dotted.Open();
  // Both tables lie in one folder, so a name cut at its first point would make this repair alter
  // PS.DB. That is why PS.DB is opened afterwards and checked for the absence of Z.
  DoplnSloupce(src, dotted);
  EXPECT_TRUE(dotted.FindField("Z"));
  plain.Open();
  EXPECT_FALSE(plain.FindField("Z"));
}

// Appending a whole table: an empty source, a repair agreed once for all
// rows, and a refusal that stops the append and leaves the target as it was.
TEST(RowCopy, CopyAllRows) {
  // mrNone means that no dialog is expected. targetRows includes the row the target already has,
  // so three copied rows give 1 + 3 = 4.
  struct Case { const char* name; int sourceRows; rtl::ModalResult answer; bool result; int targetRows; };
  const Case cases[] = {
      {"empty source", 0, rtl::mrNone, true, 1},
      {"repair agreed", 3, rtl::mrYes, true, 4},
      {"repair refused", 3, rtl::mrNo, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowCopyDirs d;
    std::vector<std::vector<db::Value>> rows;
    for (int i = 0; i < c.sourceRows; ++i) rows.push_back({N(10 + i), T("r" + std::to_string(i))});
    Ovr98Fixture::Create(d.Src() + "/PS.DB", {F("VAZBA", RcN), F("X", RcA, 10)}, 0, rows);
    Ovr98Fixture::Create(d.Dst() + "/PS.DB", {F("VAZBA", RcN)}, 0, {{N(1)}});
    db::TTable src, dst;
    // The tables are only named here, not opened; CopyAllRows has to open both and leave them
    // open.
    src.SetDatabaseName(d.Src());
    src.SetTableName("PS");
    dst.SetDatabaseName(d.Dst());
    dst.SetTableName("PS");
    dst.Name = "Tb_PS";
    auto& r = rtl::test::Responder();
    r.Clear();
    if (c.answer != rtl::mrNone) {
      // One message and one question are queued even for three source rows, because the columns
      // exist once the first row has been repaired.
      r.Expect(rtl::mrOk, "chybí sloupec X");
      r.Expect(c.answer, "Mám doplnit");
      if (!c.result) r.Expect(rtl::mrOk, "Chybějící sloupečky nebyly doplněny. Kopírování řádků bylo přerušeno.");
    }
    EXPECT_EQ(CopyAllRows(src, dst), c.result);
    EXPECT_TRUE(r.AllAnswered());
    EXPECT_TRUE(src.Active());
    EXPECT_TRUE(dst.Active());
    EXPECT_EQ(dst.State(), db::dsBrowse);
    EXPECT_EQ(dst.RecordCount(), c.targetRows);
    if (c.answer == rtl::mrYes) {
      // The last source row has i = 2, which gives "r2" and 10 + 2 = 12, so the rows arrive in
      // source order.
      dst.Last();
      EXPECT_EQ(dst.FieldByName("X").AsString(), "r2");
      EXPECT_EQ(dst.FieldByName("VAZBA").AsInteger(), 12);
    }
  }
}

// A column name read from a source table is data: a name that an SQL parser
// would read as clauses is added as one column of that very name, and a name
// no table can hold refuses the repair before anything changes. The
// target's columns and rows stay in every case.
TEST(RowCopy, HostileColumnNamesOfTheSourceAreNamesOrRefused) {
  struct Case { const char* what; std::string name; bool added; };
  // The accepted name with clauses has 24 characters and fits a column name, so it can be quoted
  // as one identifier. The refused names are too long or contain a control character.
  const Case cases[] = {
      {"semicolon", "A;B", true},
      {"comma", "A,B", true},
      {"double quote", "A\"B", true},
      {"apostrophe", "A'B", true},
      {"keyword", "DROP POZNAMKA", true},
      {"clauses within the length", "X CHAR(1), DROP POZNAMKA", true},
      {"clauses of a received table", "X CHAR(1), DROP POZNAMKA, ADD POZNAMKA CHAR(255), ADD Y", false},
      {"line break", "A\nDROP POZNAMKA", false},
      {"300 bytes", std::string(300, 'N'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RowCopyDirs d;
    Ovr98Fixture::Create(d.Src() + "/POR_POZN.DB", {F("VAZBA", RcN), F("ID", RcN), F("POZNAMKA", RcA, 40), F("Q", RcA, 10)},
                         0, {{N(5), N(50), T("received"), T("value")}});
    std::vector<std::vector<db::Value>> own;
    for (int i = 1; i <= 4; ++i) own.push_back({N(i), N(10 + i), T("stand " + std::to_string(i)), T("br")});
    Ovr98Fixture::Create(d.Dst() + "/POR_POZN.DB",
                         {F("VAZBA", RcN), F("ID", RcN), F("POZNAMKA", RcA, 40), F("Poznamka_br", RcA, 10)}, 0, own);
    db::TTable src, dst;
    RowCopyOpen(src, d.Src(), "POR_POZN.DB");
    // The source's last column named as the received file names it.
    src.Fields(3).FieldName = c.name;
    dst.SetDatabaseName(d.Dst());
    dst.SetTableName("POR_POZN.DB");
    dst.Name = "Tb_POR_POZN";
    auto& r = rtl::test::Responder();
    r.Clear();
    // Both dialogs are expected for the refused names too: the name is rejected only after the
    // user has agreed to the repair.
    r.Expect(rtl::mrOk, "chybí sloupec");
    r.Expect(rtl::mrYes, "Mám doplnit chybějící sloupečky do tabulky POR_POZN.DB?");
    if (c.added) {
      EXPECT_TRUE(CopyAllRows(src, dst));
      EXPECT_EQ(RowCopyFieldNames(dst),
                (std::vector<std::string>{"VAZBA", "ID", "POZNAMKA", "Poznamka_br", c.name}));
      dst.Last();
      EXPECT_EQ(dst.FieldByName(c.name).AsString(), "value");
    } else {
      try {
        CopyAllRows(src, dst);
        ADD_FAILURE() << "not refused";
      } catch (const db::EDatabaseError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("POR_POZN.DB"), std::string::npos) << text;
        // Ten characters are compared, so the message may shorten a long name. For the line break
        // case the text looked for is "A?DROP POZ".
        std::string shown = c.name.substr(0, 10);  // a control character shown as '?'
        std::replace(shown.begin(), shown.end(), '\n', '?');
        EXPECT_NE(text.find(shown), std::string::npos) << text;
      }
      // The refusal may leave the target closed, and its fields can be read only when it is open.
      if (!dst.Active()) dst.Open();
      EXPECT_EQ(RowCopyFieldNames(dst), (std::vector<std::string>{"VAZBA", "ID", "POZNAMKA", "Poznamka_br"}));
    }
    EXPECT_TRUE(r.AllAnswered());
    dst.First();
    // The target's own rows still come first with their texts. Had DROP POZNAMKA been run as a
    // clause, these texts would be gone.
    for (int i = 1; i <= 4; ++i, dst.Next())
      EXPECT_EQ(dst.FieldByName("POZNAMKA").AsString(), "stand " + std::to_string(i));
  }
}

// The identifier and literal of a statement, as every caller gets them.
TEST(RowCopy, IdentifiersAndLiteralsOfStatements) {
  EXPECT_EQ(db::SqlIdentifier("Poznamka_br", "T.DB"), "\"Poznamka_br\"");
  // A double quote inside an identifier is doubled, which keeps it from ending the name early.
  EXPECT_EQ(db::SqlIdentifier("A\"B C", "T.DB"), "\"A\"\"B C\"");
  // In a literal the apostrophe is the character to double; backslashes stay as they are.
  EXPECT_EQ(db::SqlLiteral("C:\\GIS'24\\P.DBF"), "'C:\\GIS''24\\P.DBF'");
  // An identifier is refused when it is empty, holds a control character such as a tab, or has 26
  // characters.
  for (const std::string& bad : {std::string(), std::string("A\tB"), std::string(26, 'x')})
    EXPECT_THROW(db::SqlIdentifier(bad, "T.DB"), db::EDatabaseError);
  // A plain name is returned without quotes, so whatever would need them is refused: a space, a
  // semicolon, a leading digit, a quote or an empty name.
  EXPECT_EQ(db::SqlPlainName("LHC_KOD", "T"), "LHC_KOD");
  for (const char* bad : {"A B", "A;B", "1A", "A\"", ""}) EXPECT_THROW(db::SqlPlainName(bad, "T"), db::EDatabaseError);
}

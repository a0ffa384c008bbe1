// Local SQL over Paradox and dBase tables: the statement shapes the programs
// run (selects with joins, DISTINCT, GROUP BY, quoted file paths; updates and
// deletes written through the table files; ALTER TABLE restructures).
#include <gtest/gtest.h>

#include <algorithm>

#include "TestTables.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

using namespace db;
using dbtest::F;
using dbtest::Keyed;

namespace {

// A small data directory: divisions, compartments and stands linked by
// VAZBA, stand groups, storeys, unstocked land, the owner table of a print
// and the area table of the GIS (dBase, in a subfolder).
struct SqlDir {
  // Members are built in declaration order and before the constructor body, so the temporary
  // folder exists and the home folder is already "/" when the tables are created. On destruction
  // the home folder is put back first and the temporary folder goes after it.
  rtl::test::TempDir dir;
  SqlDir() {
    // VAZBA holds the ID of the parent row. It is a Long here but a Number in DILEC and POROST, so
    // a join on O.ID=D.vazba compares an integer column with a floating one.
    auto odd = TableFile::Create(dir.File("ODDELENI.DB"), {F("ID", FieldType::Long), F("VAZBA", FieldType::Long), F("ODD", FieldType::Short)}, Keyed(1));
    auto dil = TableFile::Create(dir.File("DILEC.DB"), {F("ID", FieldType::Long), F("VAZBA", FieldType::Number), F("DIL", FieldType::Alpha, 1)}, Keyed(1));
    auto por = TableFile::Create(dir.File("POROST.DB"), {F("ID", FieldType::Long), F("VAZBA", FieldType::Number), F("POR", FieldType::Alpha, 1)}, Keyed(1));
    // The lower ID has the higher ODD, so a result ordered by odd (3, 12) differs from key order
    // and cannot come out right without sorting.
    odd->Insert({Value::Int(1), Value::Int(0), Value::Int(12)});
    odd->Insert({Value::Int(2), Value::Int(0), Value::Int(3)});
    // Under division 1 the compartment B precedes A in key order, again so that ORDER BY has
    // something to do.
    dil->Insert({Value::Int(10), Value::Float(1), Value::Text("B")});
    dil->Insert({Value::Int(11), Value::Float(1), Value::Text("A")});
    dil->Insert({Value::Int(12), Value::Float(2), Value::Text("A")});
    // Stand IDs run from 100 to 103. Compartment 11 owns two of them, 101 and 102, which the
    // aggregate, DISTINCT and DELETE statements rely on.
    por->Insert({Value::Int(100), Value::Float(10), Value::Text("1")});
    por->Insert({Value::Int(101), Value::Float(11), Value::Text("2")});
    por->Insert({Value::Int(102), Value::Float(11), Value::Text("1")});
    por->Insert({Value::Int(103), Value::Float(12), Value::Text("1")});

    // The key is the first three columns, VAZBA, BZL and ID, so ID alone is not the key although
    // its values are unique here.
    auto bzl = TableFile::Create(dir.File("BEZLESI.DB"), {F("VAZBA", FieldType::Number), F("BZL", FieldType::Short), F("ID", FieldType::Number),
                                                          F("BZL_VYUZ", FieldType::Alpha, 60), F("EKOL_HOD", FieldType::Alpha, 3)}, Keyed(3));
    bzl->Insert({Value::Float(100), Value::Int(1), Value::Float(1), Value::Text(std::string(60, 'x')), Value::Text("A1")});
    bzl->Insert({Value::Float(100), Value::Int(2), Value::Float(2), Value::Text(dbtest::Czech()), Value::Text("B2")});
    // The nulls in the last two columns let the tests follow a null through reading, bookmarks,
    // column copies and ALTER TABLE.
    bzl->Insert({Value::Float(101), Value::Int(1), Value::Float(3), Value(), Value()});

    // Created without key options, unlike the tables above, so rows that agree in the grouped
    // columns can coexist.
    auto maj = TableFile::Create(dir.File("TBMajPor.DB"), {F("MAJ_DRUH", FieldType::Short), F("MAJ_KOD", FieldType::Long), F("ODD", FieldType::Short),
                                                           F("POR", FieldType::Alpha, 1)});
    // Rows 0 to 3 get MAJ_KOD 5 and rows 4 and 5 get 6, while ODD alternates 3, 7. With MAJ_KOD=5
    // that leaves two rows for each ODD, which GROUP BY has to fold into 1|5|3 and 1|5|7.
    for (int i = 0; i < 6; ++i) maj->Insert({Value::Int(1), Value::Int(i < 4 ? 5 : 6), Value::Int(i % 2 ? 7 : 3), Value::Text(std::string(1, char('a' + i)))});

    rtl::ForceDirectories(dir.File("DET.BLK"));
    auto area = TableFile::Create(dir.File("DET.BLK/P0110.DBF"), {F("ODDELENI", FieldType::Number, 4), F("DILEC", FieldType::Alpha, 1),
                                                                  F("POROST", FieldType::Alpha, 1), F("SKUPINA", FieldType::Alpha, 4),
                                                                  F("PLOCHA", FieldType::Number, 10, 2)});
    struct Row { int odd; const char* dil; const char* por; const char* psk; double area; };
    // The 2b row comes before the 1a rows, so ordering by SKUPINA must move it. The 1a rows tie on
    // that key and are expected in the order given here.
    for (Row r : {Row{7, "A", "1", "2b", 1.5}, Row{7, "A", "1", "1a", 2.25}, Row{7, "B", "1", "1a", 4}, Row{8, "A", "1", "1a", 0.5},
                  Row{7, "A", "2", "1a", 3}})
      area->Insert({Value::Float(r.odd), Value::Text(r.dil), Value::Text(r.por), Value::Text(r.psk), Value::Float(r.area)});
  }
  // The folder as the programs write it: a drive and backslashes. Drive
  // paths live in the home folder, which is the root of this machine here.
  std::string Windows(const std::string& name) const {
    // For example /tmp/t/POROST.DB becomes C:\tmp\t\POROST.DB. It names the same file only while
    // the home folder is "/", which the home member guarantees for the life of this object.
    std::string p = dir.File(name);
    std::replace(p.begin(), p.end(), '/', '\\');
    return "C:" + p;
  }
  // Saves the home folder as it was and restores it on destruction. Two SqlDir objects may be
  // alive at once: the inner one saves "/" and puts "/" back, which is correct as long as they are
  // destroyed in reverse order of creation.
  struct HomeAtRoot {
    // Initialised before the constructor body runs, so it holds the old folder and not the "/" set
    // there.
    std::string previous = rtl::HomeFolder();
    HomeAtRoot() { rtl::SetHomeFolder("/"); }
    ~HomeAtRoot() { rtl::SetHomeFolder(previous); }
  } home;
};

// Gives each row as its field texts joined with "|", for example 3|A|1. A null shows as empty
// text, so this helper cannot tell the two apart. It starts from First whatever the current
// position and leaves the query at Eof.
std::vector<std::string> Rows(TQuery& q) {
  std::vector<std::string> out;
  for (q.First(); !q.Eof(); q.Next()) {
    std::string line;
    // Numbers with "." whatever the process's decimal separator.
    for (int i = 0; i < q.FieldCount(); ++i) line += (i ? "|" : "") + q.Fields(i).Value().AsText();
    out.push_back(line);
  }
  return out;
}

// Replaces the statement of a query that may still be open from the previous one, closing it
// before the text changes. Each string becomes one SQL line, and an empty list leaves an empty
// statement to be filled by the caller.
void SetSql(TQuery& q, std::initializer_list<std::string> lines) {
  q.Close();
  q.SQL.Clear();
  for (const auto& l : lines) q.SQL.Add(l);
}

// Gives the column names in table order, spelled as stored. The table handle is local and is gone
// on return, so it does not stand in the way of a later ALTER TABLE.
std::vector<std::string> Names(const std::string& path) {
  auto f = TableFile::Open(path, OpenMode::ReadOnly);
  std::vector<std::string> out;
  for (const auto& d : f->Fields()) out.push_back(d.name);
  return out;
}

// Tables are named without folder or extension and found through the PATH of the named database.
// The test never opens that database itself: naming it in the query is enough.
TEST(LocalSql, SelectShapesOverAliasTables) {
  SqlDir d;
  TDatabase db;
  db.SetDatabaseName("DB_tx98");
  db.Params.Add("PATH=" + d.dir.Path());
  struct Case {
    std::vector<std::string> sql;
    std::vector<std::string> rows;
  };
  // Worked values: stand 103 belongs to compartment 12 (A), which belongs to division 2 (ODD 3),
  // giving 3|A|1. Stands 101 and 102 have VAZBA 11, giving count 2 and sum 203. ODD sorts as a
  // number, since as text "12" would come before "3".
  const Case cases[] = {
      {{"select odd from oddeleni", "order by odd "}, {"3", "12"}},
      {{"select O.odd,D.dil from oddeleni O,dilec D ", "where O.ID=D.vazba", "order by O.odd,D.dil "}, {"3|A", "12|A", "12|B"}},
      {{"select O.odd,D.dil,P.por from oddeleni O,dilec D,porost P ", "where (O.ID=D.vazba)and(D.ID=P.vazba)", "order BY Odd,dil,por"},
       {"3|A|1", "12|A|1", "12|A|2", "12|B|1"}},
      {{"select MAJ_DRUH,MAJ_KOD,ODD ", "from TBMajPor", "where ((MAJ_DRUH=1)and(MAJ_KOD=5))", "group by  MAJ_DRUH,MAJ_KOD,ODD "},
       {"1|5|3", "1|5|7"}},
      {{"select distinct VAZBA from POROST", "where (VAZBA>10)and(POR='1')", "order by VAZBA"}, {"11", "12"}},
      {{"select count(*), sum(ID) from POROST where VAZBA=11"}, {"2|203"}},
      {{"select * from DILEC where DIL='A' order by ID"}, {"11|1|A", "12|2|A"}},
  };
  for (const Case& c : cases) {
    // A new query for each case, so no field list or cursor is carried from one statement to the
    // next.
    TQuery q;
    q.SetDatabaseName("DB_TX98");  // database names are compared without regard to case
    for (const auto& l : c.sql) q.SQL.Add(l);
    q.Open();
    EXPECT_EQ(Rows(q), c.rows) << c.sql[0];
  }
}

TEST(LocalSql, ResultReadsLikeATable) {
  SqlDir d;
  TQuery q;
  q.SetDatabaseName(d.dir.Path());  // a folder as the database
  q.SQL.Add("select * from BEZLESI order by ID");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 3);
  // Fields are found in any letter case. The types follow the table's: Alpha reads as ftString
  // with its width, Short as ftSmallint and Number as ftFloat, even when the column holds whole
  // numbers as ID does.
  EXPECT_EQ(q.FieldByName("bzl_vyuz").DataType, ftString);
  EXPECT_EQ(q.FieldByName("BZL_VYUZ").Size, 60);
  EXPECT_EQ(q.FieldByName("BZL").DataType, ftSmallint);
  EXPECT_EQ(q.FieldByName("ID").DataType, ftFloat);
  EXPECT_EQ(q.FindField("nothing"), nullptr);
  q.Next();
  EXPECT_EQ(q.FieldByName("BZL_VYUZ").AsString(), dbtest::Czech());  // code page 1250 both ways
  // Taken on the second row. Last then moves to the third, whose BZL_VYUZ is null, and going back
  // to the mark must land on BZL 2 again.
  TBookmark mark = q.GetBookmark();
  q.Last();
  EXPECT_TRUE(q.FieldByName("BZL_VYUZ").IsNull());
  q.GotoBookmark(mark);
  EXPECT_EQ(q.FieldByName("BZL").AsInteger(), 2);
  // The cursor stands on the second row and the match is the first, so Locate has to search the
  // whole result and not only the rows ahead.
  EXPECT_TRUE(q.Locate("EKOL_HOD", {Value::Text("A1")}));
  EXPECT_EQ(q.FieldByName("ID").AsInteger(), 1);
  EXPECT_THROW(q.Edit(), EDatabaseError);  // query rows are read only

  // A Czech text as a condition.
  SetSql(q, {"select ID from BEZLESI where BZL_VYUZ = '" + dbtest::Czech() + "'"});
  q.Open();
  EXPECT_EQ(Rows(q), std::vector<std::string>{"2"});
}

TEST(LocalSql, SelectOverAQuotedDbfPath) {
  SqlDir d;
  // The table was created as P0110.DBF and is asked for with a lower case extension, so the file
  // must be found without regard to case. No database name is set in this test, as the path is
  // complete by itself.
  std::string path = d.Windows("DET.BLK/P0110.dbf");  // any case, backslashes
  struct Case {
    std::vector<std::string> sql;
    std::vector<std::string> rows;
  };
  // In "7and" the number runs straight into the keyword, and the scanner must split them. A
  // closing semicolon is accepted. In the last case desc applies to PLOCHA alone, and the four
  // ascending keys before it already decide the order.
  const Case cases[] = {
      {{"select * from '" + path + "'", "where ODDELENI=7and POROST='1'", "order by SKUPINA"}, {"7|A|1|1a|2.25", "7|B|1|1a|4", "7|A|1|2b|1.5"}},
      {{"select * from '" + path + "'", "where ODDELENI=7and DILEC='A'", "order by SKUPINA"}, {"7|A|1|1a|2.25", "7|A|2|1a|3", "7|A|1|2b|1.5"}},
      {{"Select * from ", "'" + path + "'", "where ((ODDELENI=7)and(DILEC='A')and(POROST='1')and(SKUPINA='1a'))",
        "ORDER BY DILEC,POROST,SKUPINA ;"},
       {"7|A|1|1a|2.25"}},
      {{"select distinct ODDELENI  from '" + path + "'"}, {"7", "8"}},
      {{"select ODDELENI from '" + path + "'", "where ((ODDELENI='7')and(DILEC='B'))"}, {"7"}},  // a quoted number
      {{"SELECT distinct ODDELENI,DILEC,POROST,SKUPINA", "from '" + path + "'", "where ODDELENI=8"}, {"8|A|1|1a"}},
      {{"select * from '" + path + "'", "where (ODDELENI=7)", "order by ODDELENI,DILEC,POROST,SKUPINA,PLOCHA desc"},
       {"7|A|1|1a|2.25", "7|A|1|2b|1.5", "7|A|2|1a|3", "7|B|1|1a|4"}},
  };
  for (const Case& c : cases) {
    // The path can stand on a line of its own, since the SQL lines form a single statement.
    TQuery q;
    for (const auto& l : c.sql) q.SQL.Add(l);
    q.Open();
    EXPECT_EQ(Rows(q), c.rows) << c.sql[1];
  }
}

TEST(LocalSql, ChangesWriteThroughTheTables) {
  SqlDir d;
  // Stays open while the query changes the same table, so DELETE and INSERT have to work beside
  // another reader. ALTER TABLE does not allow this, as AlterRefusesATableInUse shows.
  TTable stands;
  stands.SetTableName(d.dir.File("POROST.DB"));
  stands.Open();
  ASSERT_EQ(stands.RecordCount(), 4);

  TQuery q;
  q.SetDatabaseName(d.dir.Path());
  // Stands 101 and 102 match, leaving 100 and 103.
  SetSql(q, {"delete POROST where VAZBA=11"});  // DELETE without FROM
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 2);
  stands.Refresh();
  EXPECT_EQ(stands.RecordCount(), 2);  // an open table sees the change

  SetSql(q, {"insert into POROST (ID, VAZBA, POR) values (:id, :vazba, :por)"});
  // Parameters are matched without regard to case: "ID" here fills :id in the statement.
  q.ParamByName("ID").SetAsInteger(50);
  q.ParamByName("vazba").SetAsFloat(12);
  q.ParamByName("por").SetAsString("9");
  q.ExecSQL();
  // 50 is lower than the remaining keys 100 and 103, so the inserted row is now the first one.
  stands.First();
  EXPECT_EQ(stands.FieldByName("ID").AsInteger(), 50);  // in key order
  EXPECT_EQ(stands.FieldByName("POR").AsString(), "9");

  // A duplicate key is the table's key violation; the table keeps its rows.
  EXPECT_THROW(q.ExecSQL(), EKeyViolation);
  // Two rows left by the delete plus one inserted make three. The failed second insert reused the
  // same parameter values and must add nothing.
  stands.Refresh();
  EXPECT_EQ(stands.RecordCount(), 3);

  // Only IDs 100 and 103 qualify, the inserted 50 does not. Their VAZBA goes from 10 to 11 and
  // from 12 to 13, computed from each row's own old value.
  SetSql(q, {"update POROST set POR = 'X', VAZBA = VAZBA + 1 where ID >= 100"});
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 2);
  stands.Close();

  // Read through the file layer and not through a query, which proves the changes reached the
  // table file.
  auto f = TableFile::Open(d.dir.File("POROST.DB"), OpenMode::ReadOnly);
  ASSERT_EQ(f->RecordCount(), 3);
  // Get takes the row and then the column, both from zero. Row 0 is ID 50, so rows 1 and 2 are the
  // updated IDs 100 and 103.
  EXPECT_EQ(f->Get(1, 2).AsText(), "X");
  EXPECT_EQ(f->Get(1, 1).AsFloat(), 11);
  EXPECT_EQ(f->Get(2, 1).AsFloat(), 13);
}

// An update that walked the table in key order while changing the key could meet a moved row
// again: 100 becomes 900, lands behind 103, and a second visit would turn it back into 100. The
// count of four and the final IDs rule that out.
TEST(LocalSql, UpdateMovesRowsInKeyOrderWithoutLosingAny) {
  SqlDir d;
  TQuery q;
  q.SetDatabaseName(d.dir.Path());
  // Every key changes and every row moves: each is still written exactly once.
  q.SQL.Add("update POROST set ID = 1000 - ID");
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 4);
  // There is no ORDER BY: the rows come in key order, now the reverse of the original since 103
  // became 897 and 100 became 900.
  SetSql(q, {"select ID from POROST"});
  q.Open();
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"897", "898", "899", "900"}));
}

TEST(LocalSql, ParameterValuesStayData) {
  SqlDir d;
  TQuery q;
  q.SetDatabaseName(d.dir.Path());
  // Holds a quote, a semicolon and a comment mark, each of which would change the statement if the
  // value were pasted into its text. At 30 characters it fits the 60 of BZL_VYUZ and must come
  // back whole.
  const std::string nasty = "O'Brien; drop table BEZLESI --";
  q.SQL.Add("update BEZLESI set BZL_VYUZ = :text where ID = :id");
  q.ParamByName("text").SetAsString(nasty);
  q.ParamByName("id").SetAsInteger(3);
  q.ExecSQL();
  // The value of :text is not set again. It carries over from the update because the new statement
  // has a parameter of the same name.
  SetSql(q, {"select BZL_VYUZ from BEZLESI where BZL_VYUZ = :text"});
  q.Open();
  EXPECT_EQ(Rows(q), std::vector<std::string>{nasty});

  // A parameter that was never given a value is an error when the statement is opened, not a null
  // that quietly matches nothing.
  SetSql(q, {"select * from BEZLESI where ID = :missing"});
  EXPECT_THROW(q.Open(), EDatabaseError);
}

TEST(LocalSql, ErrorsAreEngineErrors) {
  SqlDir d;
  TQuery q;
  q.SetDatabaseName(d.dir.Path());
  struct Case {
    std::string sql;
    DbError code;
  };
  // The code depends on the kind of statement as well as on the fault: an unknown column is
  // General in a SELECT but FieldNotFound in DROP COLUMN. ID cannot be dropped because it is the
  // key, CHAR(300) is wider than an Alpha column can be, and two statements in one text are
  // refused.
  const Case cases[] = {
      {"select * from NOSUCH", DbError::TableNotFound},
      {"select * from '" + d.dir.File("none.dbf") + "'", DbError::TableNotFound},
      {"select nosuch from POROST", DbError::General},
      {"select * from POROST; delete from POROST", DbError::InvalidOperation},
      {"ALTER TABLE PS ADD X INTEGER", DbError::TableNotFound},
      {"ALTER TABLE POROST ADD POR CHAR(2)", DbError::DuplicateField},
      {"ALTER TABLE POROST ADD X CHARACTERS", DbError::InvalidOperation},
      {"ALTER TABLE POROST ADD X CHAR(300)", DbError::InvalidOperation},
      {"ALTER TABLE POROST DROP COLUMN NOSUCH", DbError::FieldNotFound},
      {"ALTER TABLE POROST DROP ID", DbError::InvalidOperation},
      {"ALTER TABLE POROST RENAME TO X", DbError::InvalidOperation},
  };
  for (const Case& c : cases) {
    SetSql(q, {c.sql});
    // Caught by hand and not with EXPECT_THROW because the error code inside the exception is what
    // is compared.
    try {
      q.ExecSQL();
      // Reached only when the statement went through. It records a failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "no error: " << c.sql;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code) << c.sql << ": " << e.what();
    }
  }
  // Nothing was changed by the failed statements.
  EXPECT_EQ(Names(d.dir.File("POROST.DB")), (std::vector<std::string>{"ID", "VAZBA", "POR"}));
  // Four rows also show that the DELETE behind the semicolon did not run.
  EXPECT_EQ(TableFile::Open(d.dir.File("POROST.DB"), OpenMode::ReadOnly)->RecordCount(), 4);

  // A valid statement, but Open needs a result set and an UPDATE has none. ExecSQL is the call for
  // it.
  SetSql(q, {"update POROST set POR = 'Z'"});
  EXPECT_THROW(q.Open(), EDatabaseError);  // gives no rows
}

// The column additions of the structure upgrades, by alias table name and on
// a quoted path, with the dialect's type names in any case.
TEST(LocalSql, AlterTableAddsAndDropsColumnsKeepingRows) {
  SqlDir d;
  TDatabase db;
  db.SetDatabaseName("QueryDataDotaz");
  db.Params.Add("PATH=" + d.dir.Path());
  struct Case {
    std::vector<std::string> sql;
    std::vector<std::string> added;  // after ID, VAZBA, POR
  };
  // Serves as a marker in the cases below: each run replaces it with the path of its own fresh
  // copy, so the table in d is never altered.
  const std::string copy = d.Windows("POROST.DB");
  // Statements may break at any line, carry stray blanks and list several actions separated by
  // commas. The added names must come back exactly as written, such as Vyuziti or GEN_PUVOD_br,
  // because Names compares with regard to case.
  const Case cases[] = {
      {{"ALTER TABLE POROST ADD CISLO_TEL CHAR(80)"}, {"CISLO_TEL"}},
      {{"ALTER TABLE POROST ADD TXTNEPIS CHAR(255) "}, {"TXTNEPIS"}},
      {{"ALTER TABLE POROST", "ADD PROC_HS INTEGER"}, {"PROC_HS"}},
      {{"ALTER TABLE POROST  ADD Vyuziti CHAR(2)"}, {"Vyuziti"}},
      {{"ALTER TABLE '" + copy + "'", "ADD FACE CHAR(1), ADD BOTANLOK CHAR(10), ADD ZOOLLOK CHAR(10), ADD StupPrir CHAR(3), ADD TYPMANAG char(12)"},
       {"FACE", "BOTANLOK", "ZOOLLOK", "StupPrir", "TYPMANAG"}},
      {{"ALTER TABLE '" + copy + "'", " ADD GEN_PUVOD INTEGER , ADD GEN_PUVOD_OBLAST CHAR(10) , ADD RS_KLON INTEGER , ",
        " ADD GEN_PUVOD_br INTEGER , ADD GEN_PUVOD_OBLAST_br INTEGER , ADD RS_KLON_br INTEGER "},
       {"GEN_PUVOD", "GEN_PUVOD_OBLAST", "RS_KLON", "GEN_PUVOD_br", "GEN_PUVOD_OBLAST_br", "RS_KLON_br"}},
      {{"ALTER TABLE '" + copy + "'", "ADD ZONACE CHAR(3),", "ADD CISLO_ZONY INTEGER"}, {"ZONACE", "CISLO_ZONY"}},
      {{"ALTER TABLE '" + copy + "'", "ADD LHC_KOD_ID INTEGER, ADD KU_DATUM DATE, ADD LHC_IND_TV INTEGER, ADD LHC_IND_TO INTEGER"},
       {"LHC_KOD_ID", "KU_DATUM", "LHC_IND_TV", "LHC_IND_TO"}},
      {{"ALTER TABLE '" + copy + "'", "ADD TBH_P FLOAT"}, {"TBH_P"}},
      {{"ALTER TABLE POROST ADD IZVL_STAT integer, DROP COLUMN POR, ADD COLUMN POR char(5)"}, {"IZVL_STAT", "POR"}},
  };
  for (const Case& c : cases) {
    // Each case gets untouched tables, so columns added by one statement cannot collide with those
    // of the next.
    SqlDir fresh;
    // The database is closed before its PATH changes, so the next query by that name works in the
    // new folder and not in the previous one.
    db.Close();
    db.Params.Clear();
    db.Params.Add("PATH=" + fresh.dir.Path());
    TQuery q;
    // A quote in the first line means the table is given by path, and the query then has no
    // database. Otherwise the plain table name needs the named one.
    q.SetDatabaseName(c.sql[0].find('\'') == std::string::npos ? "QueryDataDotaz" : "");
    for (const auto& l : c.sql) {
      std::string line = l;
      if (auto at = line.find(copy); at != std::string::npos) line.replace(at, copy.size(), fresh.Windows("POROST.DB"));
      q.SQL.Add(line);
    }
    q.ExecSQL();
    std::vector<std::string> want = {"ID", "VAZBA", "POR"};
    // Only the last case lists POR: it drops the column and adds it again, so it leaves its old
    // place and returns at the end, giving ID, VAZBA, IZVL_STAT, POR.
    if (std::find(c.added.begin(), c.added.end(), "POR") != c.added.end()) want = {"ID", "VAZBA"};
    want.insert(want.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(Names(fresh.dir.File("POROST.DB")), want) << c.sql.back();
    auto f = TableFile::Open(fresh.dir.File("POROST.DB"), OpenMode::ReadOnly);
    // A restructure rewrites the columns but must keep the rows, their order (ID 100 first) and
    // the primary key.
    EXPECT_EQ(f->RecordCount(), 4);
    EXPECT_EQ(f->Get(0, 0).AsInteger(), 100);
    EXPECT_EQ(f->KeyFieldCount(), 1);
  }

  // Types as the table stores them.
  SqlDir typed;
  TQuery q;
  // The path is given here in its native form, without drive or backslashes, which a quoted name
  // accepts as well. The new columns follow ID, VAZBA and POR, so they are fields 3 to 6.
  q.SQL.Add("ALTER TABLE '" + typed.dir.File("POROST.DB") + "' ADD A INTEGER, ADD B FLOAT, ADD C char(12), ADD D date");
  q.ExecSQL();
  auto f = TableFile::Open(typed.dir.File("POROST.DB"), OpenMode::ReadOnly);
  EXPECT_EQ(f->Fields()[3].type, FieldType::Long);
  EXPECT_EQ(f->Fields()[4].type, FieldType::Number);
  EXPECT_EQ(f->Fields()[5].type, FieldType::Alpha);
  EXPECT_EQ(f->Fields()[5].size, 12);
  EXPECT_EQ(f->Fields()[6].type, FieldType::Date);

  // The type names the row copy's column repair writes, in any letter case;
  // "Neznámý" (a type it cannot name) stays an error.
  f.reset();
  TQuery repair;
  repair.SQL.Add("ALTER TABLE '" + typed.dir.File("POROST.DB") +
                 "' ADD E Integer, ADD F Boolean, ADD G Float, ADD H Currency, ADD I Date, ADD J Time, ADD K DateTime, "
                 "ADD L datetime, ADD M CHAR(7)");
  repair.ExecSQL();
  auto r = TableFile::Open(typed.dir.File("POROST.DB"), OpenMode::ReadOnly);
  std::vector<FieldType> added;
  // Three original columns and the four added above take places 0 to 6, so the nine added by this
  // statement start at 7.
  for (size_t k = 7; k < r->Fields().size(); ++k) added.push_back(r->Fields()[k].type);
  EXPECT_EQ(added, (std::vector<FieldType>{FieldType::Long, FieldType::Logical, FieldType::Number, FieldType::Currency,
                                           FieldType::Date, FieldType::Time, FieldType::Timestamp, FieldType::Timestamp,
                                           FieldType::Alpha}));
  // An open table makes ALTER TABLE throw by itself, so it is released first to leave the unknown
  // type name as the reason for the error below.
  r.reset();
  TQuery unknown;
  unknown.SQL.Add("ALTER TABLE '" + typed.dir.File("POROST.DB") + "' ADD N Neznámý");
  EXPECT_THROW(unknown.ExecSQL(), EDatabaseError);

  // A dBase table takes integers as N fields.
  TQuery dbf;
  // The area table has five columns, so the new ones are fields 5 and 6. The dBase Number made for
  // INTEGER must have no decimals, and the five rows keep their values.
  dbf.SQL.Add("ALTER TABLE '" + typed.Windows("DET.BLK/P0110.DBF") + "' ADD SpecOchr INTEGER, ADD PskBzlJp CHAR(12)");
  dbf.ExecSQL();
  auto g = TableFile::Open(typed.dir.File("DET.BLK/P0110.DBF"), OpenMode::ReadOnly);
  ASSERT_EQ(g->FieldCount(), 7);
  EXPECT_EQ(g->Fields()[5].type, FieldType::Number);
  EXPECT_EQ(g->Fields()[5].decimals, 0);
  EXPECT_EQ(g->Fields()[6].size, 12);
  EXPECT_EQ(g->RecordCount(), 5);
  EXPECT_EQ(g->Get(1, 3).AsText(), "1a");
  g.reset();
  TQuery dbfRepair;
  // Seven columns before this statement, so the three new ones are fields 7 to 9. Boolean and Date
  // have dBase types of their own, while integer again becomes Number.
  dbfRepair.SQL.Add("ALTER TABLE '" + typed.Windows("DET.BLK/P0110.DBF") + "' ADD Q integer, ADD R Boolean, ADD S Date");
  dbfRepair.ExecSQL();
  auto h = TableFile::Open(typed.dir.File("DET.BLK/P0110.DBF"), OpenMode::ReadOnly);
  ASSERT_EQ(h->FieldCount(), 10);
  EXPECT_EQ(h->Fields()[7].type, FieldType::Number);
  EXPECT_EQ(h->Fields()[8].type, FieldType::Logical);
  EXPECT_EQ(h->Fields()[9].type, FieldType::Date);
}

// The widening of BZL_VYUZ from 60 to 70 characters: six statements on one
// table, and the values are kept.
TEST(LocalSql, SixStatementWideningKeepsValues) {
  SqlDir d;
  std::string copy = d.Windows("BEZLESI.DB");
  TQuery q;
  // The order protects the data: values go to the helper column before the narrow one is dropped,
  // and back into the new wide one before the helper goes. Both "add" and "add column" are
  // accepted.
  for (const std::string& sql : std::vector<std::string>{"add BZL_VYUZ_pom char(70)", "UPDATE '" + copy + "' SET BZL_VYUZ_pom = BZL_VYUZ",
                                 "drop column BZL_VYUZ", "add column BZL_VYUZ char(70)",
                                 "UPDATE '" + copy + "' SET BZL_VYUZ = BZL_VYUZ_pom", "drop column BZL_VYUZ_pom"}) {
    SetSql(q, {});
    // True when the text starts with UPDATE. Those statements already name their table, while the
    // others are only the action and get the ALTER TABLE line in front.
    if (sql.rfind("UPDATE", 0) == 0) q.SQL.Add(sql);
    else {
      q.SQL.Add("ALTER TABLE '" + copy + "'");
      q.SQL.Add(sql);
    }
    q.ExecSQL();
  }
  TTable t;
  t.SetTableName(d.dir.File("BEZLESI.DB"));
  t.Open();
  EXPECT_EQ(t.FieldByName("BZL_VYUZ").Size, 70);
  // Dropping the old column moves EKOL_HOD to 3 and the helper to 4, the new BZL_VYUZ is appended
  // as 5, and dropping the helper brings it to 4. The widened column thus ends up last, no longer
  // in front of EKOL_HOD.
  EXPECT_EQ(t.FieldByName("BZL_VYUZ").Index(), 4);
  EXPECT_EQ(t.FindField("BZL_VYUZ_pom"), nullptr);
  ASSERT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.FieldByName("BZL_VYUZ").AsString(), std::string(60, 'x'));
  t.Next();
  EXPECT_EQ(t.FieldByName("BZL_VYUZ").AsString(), dbtest::Czech());
  EXPECT_EQ(t.FieldByName("EKOL_HOD").AsString(), "B2");
  t.Next();
  // The null went through both copies and must still be null, not an empty text.
  EXPECT_TRUE(t.FieldByName("BZL_VYUZ").IsNull());
  // Closed before the next ALTER TABLE, which would be refused while the table is open.
  t.Close();

  // The national-park step: a new column filled from another one.
  SetSql(q, {"ALTER TABLE '" + copy + "'", "ADD STR_VRS char(3)"});
  q.ExecSQL();
  SetSql(q, {"update '" + copy + "'", "set STR_VRS=EKOL_HOD"});
  q.ExecSQL();
  SetSql(q, {"select STR_VRS from '" + copy + "' order by ID"});
  q.Open();
  // The third row's EKOL_HOD is null, so its copy prints as empty text.
  EXPECT_EQ(Rows(q), (std::vector<std::string>{"A1", "B2", ""}));
}

TEST(LocalSql, AlterRefusesATableInUse) {
  SqlDir d;
  TTable t;
  t.SetTableName(d.dir.File("POROST.DB"));
  t.Open();
  TQuery q;
  q.SQL.Add("ALTER TABLE '" + d.dir.File("POROST.DB") + "' ADD X INTEGER");
  EXPECT_THROW(q.ExecSQL(), ELockError);
  t.Close();
  // The same query runs again unchanged once the table is closed, so the refusal left neither the
  // query nor the table in a bad state. Three columns plus one make the four checked next.
  q.ExecSQL();
  EXPECT_EQ(Names(d.dir.File("POROST.DB")).size(), 4u);
}

// Numbers below n, the same sequence for the same seed.
class TRepeatable {
 public:
  explicit TRepeatable(uint32_t seed) : seed_(seed) {}
  // Gives a value from 0 to n - 1. n must not be zero, as it is a divisor.
  uint32_t operator()(uint32_t n) {
    // The unsigned multiplication wraps modulo 2^32, which is well defined and the same on each
    // platform. The result is taken from the upper 16 bits, since the low bits of such a generator
    // repeat after short periods.
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % n;
  }

 private:
  uint32_t seed_;
};

// A field read without the engine is the one the engine gives.
void ExpectSameField(TField& mine, TField& engine) {
  EXPECT_EQ(mine.FieldName, engine.FieldName);
  EXPECT_EQ(mine.DataType, engine.DataType) << engine.FieldName;
  EXPECT_EQ(mine.Size, engine.Size) << engine.FieldName;
}

}  // namespace

// A whole table sorted without the engine gives what the engine gives for
// the same statement: columns, values and order, rows equal on every key in
// the table's order. Texts with and without the Czech collation, numbers of
// both kinds, nulls, dates and logicals, many rows tied on every key.
TEST(LocalSql, WholeTableSortedWithoutTheEngine) {
  rtl::test::TempDir dir;
  // Some literals are written in two parts because a hex escape takes in each hex digit that
  // follows, so an "a" right after \xE8 would become part of the number. The list mixes letter
  // case, "ch", digits and a trailing blank, where collation differs from byte order.
  const std::vector<std::string> texts = {"", "a", "A", "b", "c", "\xE8" "ap", "ch", "d", "Ch", "h", "\x8E" "a", "z", "10", "9",
                                         "010", "1", "100", "0", "99", "1a", "1 "};
  for (const char* file : {"T.DBF", "T.DB"}) {
    const bool dbf = std::string(file) == "T.DBF";
    auto t = TableFile::Create(dir.File(file), {F("TEXT", FieldType::Alpha, 6), F("CISLO", FieldType::Number, 8, 2),
                                                F("CELE", dbf ? FieldType::Number : FieldType::Long, 6), F("DATUM", FieldType::Date),
                                                F("ANO", FieldType::Logical), F("N", dbf ? FieldType::Number : FieldType::Long, 6)});
    TRepeatable next(7);
    for (int i = 0; i < 300; ++i) {
      // Turns about one value in six into a null. The value is drawn before the draw for the null,
      // and a braced list is evaluated from left to right, so both files get the same rows.
      auto pick = [&](Value v) { return next(6) == 0 ? Value() : v; };
      // Few distinct values per column produce many ties: CISLO has seven, from -1.5 to 1.5 in
      // steps of 0.5. N holds the insertion number and is never null or a sort key, so it reveals
      // any change in the order of tied rows.
      t->Insert({pick(Value::Text(texts[next(uint32_t(texts.size()))])), pick(Value::Float(double(int(next(7)) - 3) / 2)),
                 pick(Value::Int(int(next(4)) - 1)), pick(Value::Date(40000 + next(3))), pick(Value::Bool(next(2) == 1)),
                 Value::Int(i)});
    }
    // Releases the created table before the two readers open the file.
    t.reset();
    for (const std::vector<std::string>& keys : std::vector<std::vector<std::string>>{
             {"TEXT"}, {"CISLO", "CELE"}, {"cele", "TEXT", "CISLO"}, {"DATUM", "ANO"}, {"ANO", "TEXT", "DATUM", "CISLO"}}) {
      TQuery q;
      std::string order;
      // The same key list goes to the engine as ORDER BY text and to the sorted reader as names,
      // including "cele" in lower case, so both must match columns in any letter case.
      for (const std::string& k : keys) order += (order.empty() ? "" : ",") + k;
      q.SQL.Add("Select * from '" + dir.File(file) + "' ORDER BY " + order + " ;");
      q.Open();
      TSortedTableRows s;
      s.TablePath = dir.File(file);
      s.SortKeys = keys;
      s.Open();
      // These stop the test on a mismatch, because the loops below index both results by the
      // engine's field and row counts.
      ASSERT_EQ(s.FieldCount(), q.FieldCount());
      for (int i = 0; i < q.FieldCount(); ++i) ExpectSameField(s.Fields(i), q.Fields(i));
      ASSERT_EQ(s.RecordCount(), 300);
      ASSERT_EQ(q.RecordCount(), 300);
      int row = 0;
      for (q.First(), s.First(); !q.Eof(); q.Next(), s.Next(), ++row)
        for (int i = 0; i < q.FieldCount(); ++i) {
          // The kinds are compared as well as the values, so a null in place of an empty text, or
          // an integer in place of an equal float, counts as a difference.
          const Value a = q.Fields(i).Value(), b = s.Fields(i).Value();
          ASSERT_TRUE(a.kind() == b.kind() && a == b) << file << " " << order << ": row " << row << ", " << q.Fields(i).FieldName;
        }
    }
  }
  TSortedTableRows s;
  s.TablePath = dir.File("T.DBF");
  // One unknown key is enough to fail, even after a valid one. The second attempt below has a
  // valid key but no such file.
  s.SortKeys = {"TEXT", "NENI"};
  EXPECT_THROW(s.Open(), EDatabaseError);
  s.TablePath = dir.File("NENI.DBF");
  s.SortKeys = {"TEXT"};
  EXPECT_THROW(s.Open(), EDatabaseError);
}

// A column's distinct values read without the engine are what the engine
// gives for SELECT DISTINCT: the same field, each value once in the order
// of its first row, texts equal by the Czech collation taken for one.
TEST(LocalSql, DistinctValuesOfAColumnWithoutTheEngine) {
  rtl::test::TempDir dir;
  const std::vector<std::string> texts = {"", "a", "A", "b", "\xE8" "ap", "ch", "Ch", "\x8E" "a", "10", "9", "010", "1", "1 ", " 1"};
  for (const char* file : {"T.DBF", "T.DB"}) {
    const bool dbf = std::string(file) == "T.DBF";
    auto t = TableFile::Create(dir.File(file), {F("TEXT", FieldType::Alpha, 6), F("CISLO", FieldType::Number, 8, 2),
                                                F("CELE", dbf ? FieldType::Number : FieldType::Long, 6), F("DATUM", FieldType::Date),
                                                F("ANO", FieldType::Logical)});
    TRepeatable next(11);
    for (int i = 0; i < 200; ++i) {
      auto pick = [&](Value v) { return next(8) == 0 ? Value() : v; };
      // CISLO takes nine values from -1 to 1 in quarters, which two decimals hold exactly. With
      // 200 rows over so few values, each column has many repeats to remove.
      t->Insert({pick(Value::Text(texts[next(uint32_t(texts.size()))])), pick(Value::Float(double(int(next(9)) - 4) / 4)),
                 pick(Value::Int(int(next(5)) - 1)), pick(Value::Date(40000 + next(4))), pick(Value::Bool(next(2) == 1))});
    }
    t.reset();
    for (const std::string column : {"TEXT", "cislo", "CELE", "DATUM", "ANO"}) {
      TQuery q;
      q.SQL.Add("select distinct " + column + "  from '" + dir.File(file) + "'");
      q.Open();
      TDistinctTableValues d;
      d.TablePath = dir.File(file);
      d.Column = column;
      d.Open();
      ASSERT_EQ(d.FieldCount(), 1);
      ASSERT_EQ(q.FieldCount(), 1);
      ExpectSameField(d.Fields(0), q.Fields(0));
      // Checked before the loop, which stops at the engine's Eof and would not notice extra rows
      // in the other result.
      ASSERT_EQ(d.RecordCount(), q.RecordCount()) << file << " " << column;
      // Guards against a trivial comparison. Even ANO has three distinct values: true, false and
      // null.
      EXPECT_GE(q.RecordCount(), 3) << column;
      int row = 0;
      for (q.First(), d.First(); !q.Eof(); q.Next(), d.Next(), ++row) {
        const Value a = q.Fields(0).Value(), b = d.Fields(0).Value();
        ASSERT_TRUE(a.kind() == b.kind() && a == b) << file << " " << column << ": row " << row;
      }
    }
  }
  TDistinctTableValues d;
  d.TablePath = dir.File("T.DBF");
  d.Column = "NENI";
  EXPECT_THROW(d.Open(), EDatabaseError);
  d.TablePath = dir.File("NENI.DBF");
  d.Column = "TEXT";
  EXPECT_THROW(d.Open(), EDatabaseError);
}

// A statement that only reads keeps only the columns it reads, and reads a
// whole row only when asked for it: its rows are those the same statement
// gives when every row is read whole beforehand (a WITH before it makes it
// do so), the 64th column and those after it included.
TEST(LocalSql, ASelectReadingSomeColumnsGivesWhatTheWholeRowsGive) {
  SqlDir d;
  std::vector<FieldDef> sirokeSloupce;
  // Even columns are numbers and odd ones texts, so C64, C66 and C68 are numeric while C63, C65,
  // C67 and C69 hold letters.
  for (int c = 0; c < 70; ++c) {
    const std::string jmeno = "C" + std::to_string(c);
    sirokeSloupce.push_back(F(jmeno.c_str(), c % 2 ? FieldType::Alpha : FieldType::Number, 6));
  }
  auto siroka = TableFile::Create(d.dir.File("SIROKA.DBF"), sirokeSloupce);
  for (int r = 0; r < 5; ++r) {
    Record row;
    // Examples: C2 is 2 in rows 1 and 3, whose C67 is "c" and "b", so ordering by C67 swaps them.
    // C68 and C0 are 0 in each row, so the self join pairs every row with every other, and C63='a'
    // keeps rows 0 and 3 on the A side.
    for (int c = 0; c < 70; ++c) row.push_back(c % 2 ? Value::Text(std::string(1, char('a' + (r + c) % 3))) : Value::Int((r * c) % 4));
    siroka->Insert(row);
  }
  siroka.reset();
  const std::vector<std::string> selects = {
      "select distinct ODDELENI from 'DET.BLK/P0110.DBF'",
      "select DILEC, PLOCHA from 'DET.BLK/P0110.DBF' where ODDELENI=7 order by SKUPINA, PLOCHA",
      "select count(*), sum(PLOCHA) from 'DET.BLK/P0110.DBF' where POROST='1'",
      "select O.odd, D.dil from oddeleni O, dilec D where O.ID=D.vazba order by O.odd, D.dil",
      "select A.C65, B.C2 from SIROKA A, SIROKA B where A.C68=B.C0 and A.C63='a' order by 1, 2",
      "select C1, C66 from SIROKA where C64=2 or C69='c' order by C67, C1",
      "select C65, C1 from SIROKA where C2=2 order by C67, C65",
      // Whole rows, each read when first asked for: by a lookup, a test of
      // one column, a join of the table with itself.
      "select * from 'DET.BLK/P0110.DBF' where ODDELENI=7 order by SKUPINA, PLOCHA",
      "select * from 'DET.BLK/P0110.DBF' where ODDELENI='7' and POROST='1'",
      "select * from 'DET.BLK/P0110.DBF' where PLOCHA > 1 order by DILEC",
      "select * from SIROKA A, SIROKA B where A.C68=B.C0 and A.C63='a' order by A.C1, B.C1",
  };
  // Unlike Rows above, each value is preceded by the number of its kind, so a null and an empty
  // text give different lines. The folder is the database, and the quoted relative paths are
  // resolved inside it.
  auto rows = [&](const std::string& sql) {
    TQuery q;
    q.SetDatabaseName(d.dir.Path());
    q.SQL.Add(sql);
    q.Open();
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) {
      std::string line;
      for (int i = 0; i < q.FieldCount(); ++i)
        line += std::to_string(int(q.Fields(i).Value().kind())) + ":" + q.Fields(i).Value().AsText() + "|";
      out.push_back(line);
    }
    return out;
  };
  for (const std::string& sql : selects) {
    const std::vector<std::string> some = rows(sql), whole = rows("with nic as (select 1) " + sql);
    // Two empty results would be equal too, so each statement must return at least one row for the
    // comparison to mean anything.
    EXPECT_FALSE(some.empty()) << sql;
    EXPECT_EQ(some, whole) << sql;
  }
}

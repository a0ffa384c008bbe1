// The text form of tables and of a forest unit: what they write and how they
// refuse a malformed source.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableSource.h"
#include "UnitSource.h"
#include "db/TableFile.h"
#include "rtl/TestSupport.h"

namespace {

// Splits at each newline as the tools see a source read from a file. The loop also runs once with
// from equal to the size, so "a\n" gives "a" and an empty last line, and an empty text gives one
// empty line. The parsers have to accept that trailing empty line.
std::vector<std::string> SourceLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= text.size()) {
    size_t nl = text.find('\n', from);
    // The last piece has no newline: it ends at the end of the text. Left at npos, nl + 1 would
    // wrap to 0 and the loop would start over without end.
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(from, nl - from));
    from = nl + 1;
  }
  return lines;
}

// Gives the message of the exception the parser throws, or an empty text when the source is
// accepted. An expected fragment is not found in an empty text, so a malformed source that parses
// makes the check fail. Only the parsing runs here, no table is written: an error that appears
// only in WriteTable has to be tested in another way.
std::string ParseError(const std::string& text, bool dbase = false) {
  try {
    dbtxt::ParseTableSource(SourceLines(text), dbase);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// A malformed source and the part of the error it must give.
struct MalformedCase {
  const char* text;
  // Looked for anywhere in the message, so it may be just the telling part, with or without the
  // line number.
  const char* error;
};

// Three fields, the first of them the key. It ends in a newline, so a test can append "rows" and
// rows of three values directly.
const char kHeader[] =
    "# Zdroj: test\n"
    "field KOD A 3\n"
    "field POPIS A 10\n"
    "field N S\n"
    "key 1\n";

}  // namespace

// Goes through the file: the source is parsed, written, opened again and compared value by value,
// so parser and writer are checked together.
TEST(TableText, WritesFieldsKeyIndexesAndRowsInCodePage1250) {
  rtl::test::TempDir dir;
  // The second row shows the escapes: "\|" is a bar that does not separate values and "\\" is one
  // backslash. Its three empty places keep F in the sixth column, ANO.
  const auto source = dbtxt::ParseTableSource(SourceLines("# Zdroj: test\n"
                                                          "field KOD A 3\n"
                                                          "field POPIS A 10\n"
                                                          "field N S\n"
                                                          "field CENA N\n"
                                                          "field OD D\n"
                                                          "field ANO L\n"
                                                          "key 1\n"
                                                          "index POPIS\n"
                                                          "index N;CENA\n"
                                                          "rows\n"
                                                          "# a comment between rows\n"
                                                          "BK | buk lesní | 5 | 1.25 | 2021-01-31 | T\n"
                                                          "SM |  smrk \\| \\\\ | | | | F\n"));
  EXPECT_EQ(source.Source, "test");
  dbtxt::WriteTable(source, dir.File("T.DB"));
  auto file = db::TableFile::Open(dir.File("T.DB"), db::OpenMode::ReadOnly);
  ASSERT_EQ(file->FieldCount(), 6);
  EXPECT_EQ(file->KeyFieldCount(), 1);
  EXPECT_GE(file->FindIndex("POPIS"), 1);
  EXPECT_GE(file->FindIndex("N;CENA"), 1);
  // Neither the comment after "rows" nor the empty last line counts as a row. It is an ASSERT
  // because the reads below need both rows.
  ASSERT_EQ(file->RecordCount(), 2);
  EXPECT_EQ(file->Get(0, 1).AsText(), "buk lesn\xED");  // í in code page 1250
  EXPECT_EQ(file->Get(0, 2).AsInteger(), 5);
  EXPECT_DOUBLE_EQ(file->Get(0, 3).AsFloat(), 1.25);
  EXPECT_DOUBLE_EQ(file->Get(0, 4).AsDateTime(), db::EncodeDate(2021, 1, 31));
  EXPECT_TRUE(file->Get(0, 5).AsBoolean());
  EXPECT_EQ(file->Get(1, 1).AsText(), "smrk | \\");
  // Nothing between two bars is stored as null, not as the number 0.
  EXPECT_TRUE(file->Get(1, 2).IsNull());
}

TEST(TableText, AMalformedSourceIsRefusedWithItsLine) {
  const MalformedCase cases[] = {
      {"field KOD A 3\nrows\nSM\n", "does not name where its content comes from"},
      {"# Zdroj: x\nfield KOD A\n", "line 2: an A field needs a size"},
      {"# Zdroj: x\nfield KOD A 300\n", "line 2: an A field needs a size"},
      {"# Zdroj: x\nfield KOD Q 3\n", "line 2: unknown field type"},
      {"# Zdroj: x\nfield KOD M 10\n", "line 2: the type \"M\" cannot be written from text"},
      {"# Zdroj: x\nfield KOD S 2\n", "line 2: a S field takes no size"},
      {"# Zdroj: x\nfield A A 1\nfield A A 1\n", "line 3: the field A is named twice"},
      {"# Zdroj: x\nfield A A 1\nkey 2\n", "line 3: expected: key N"},
      {"# Zdroj: x\nfield A A 1\nindex B\n", "line 3: the index names an unknown field \"B\""},
      {"# Zdroj: x\nfield A A 1\ntabulka\n", "line 3: unknown statement"},
      {"# Zdroj: x\nfield A A 1\n", "has no \"rows\" line"},
      {"# Zdroj: x\nfield A A 2\nrows\nabc\n", "line 4: field A: \"abc\" is longer than 2"},
      {"# Zdroj: x\nfield A A 2\nrows\na | b\n", "line 4: the row has 2 values, the table 1 fields"},
      {"# Zdroj: x\nfield A S\nrows\n1.5\n", "line 4: field A: \"1.5\" is not a whole number"},
      {"# Zdroj: x\nfield A S\nrows\n40000\n", "line 4: field A: 40000 is out of range"},
      {"# Zdroj: x\nfield A N\nrows\n1,5\n", "line 4: field A: \"1,5\" is not a number"},
      {"# Zdroj: x\nfield A D\nrows\n2021-13-01\n", "line 4: field A: \"2021-13-01\" is not a date"},
      {"# Zdroj: x\nfield A L\nrows\nano\n", "line 4: field A: \"ano\" is not T or F"},
      {"# Zdroj: x\nfield A A 9\nrows\n\xE2\x82\xAC\xE2\x98\x83\n", "line 4: field A: "},  // ☃ is not in 1250
      {"# Zdroj: x\nfield A A 9\nrows\n\xC3\n", "is not UTF-8"},
      {"# Zdroj: x\nfield A A 9\nrows\na\\b\n", "line 4: a \"\\\" must be followed"},
  };
  // EXPECT, not ASSERT, so one failing case does not hide the ones after it. The second call of
  // ParseError runs only when a case fails, to show the message it got.
  for (const MalformedCase& c : cases)
    EXPECT_NE(ParseError(c.text).find(c.error), std::string::npos) << c.text << " -> " << ParseError(c.text);
}

// A dBase table (the GIS tables of the sample): text and number columns of
// their widths, the rows as given; no key, no index, no Paradox type.
TEST(TableText, WritesADBaseTableOfTextAndNumberColumns) {
  rtl::test::TempDir dir;
  // The ending alone decides the format, in either letter case; ".DB" must not be taken for the
  // start of ".dbf".
  EXPECT_TRUE(dbtxt::IsDBaseTarget(dir.File("P0110.dbf")));
  EXPECT_TRUE(dbtxt::IsDBaseTarget("P0110.DBF"));
  EXPECT_FALSE(dbtxt::IsDBaseTarget("P0110.DB"));
  // The last argument selects the dBase rules. Here N takes a width and a number of decimals,
  // while in a Paradox source the same letter stands without a size.
  const auto source = dbtxt::ParseTableSource(SourceLines("# Zdroj: test\n"
                                                          "field ODDELENI C 4\n"
                                                          "field PLOCHA N 10 4\n"
                                                          "field CISLO N 8 0\n"
                                                          "rows\n"
                                                          "12 | 1.2345 | 1\n"
                                                          "háj | | 2\n"),
                                              true);
  dbtxt::WriteTable(source, dir.File("P0110.dbf"));
  auto file = db::TableFile::Open(dir.File("P0110.dbf"), db::OpenMode::ReadOnly);
  EXPECT_EQ(file->Format(), db::TableFormat::DBase);
  ASSERT_EQ(file->FieldCount(), 3);
  EXPECT_EQ(file->Fields()[0].size, 4);
  EXPECT_EQ(file->Fields()[1].size, 10);
  EXPECT_EQ(file->Fields()[1].decimals, 4);
  ASSERT_EQ(file->RecordCount(), 2);
  EXPECT_EQ(file->Get(0, 0).AsText(), "12");
  EXPECT_DOUBLE_EQ(file->Get(0, 1).AsFloat(), 1.2345);
  EXPECT_EQ(file->Get(1, 0).AsText(), "h\xE1j");
  // The empty PLOCHA of this row still holds its place, so the 2 lands in CISLO.
  EXPECT_DOUBLE_EQ(file->Get(1, 2).AsFloat(), 2);

  // In "N 4 3" the point and three decimals already fill the width of 4 and leave no digit before
  // them. SKUPINA_PSK has 11 characters, one over the limit.
  const MalformedCase cases[] = {
      {"# Zdroj: x\nfield A A 3\n", "line 2: a dBase field is of the type C or N"},
      {"# Zdroj: x\nfield A C\n", "line 2: a C field needs a size"},
      {"# Zdroj: x\nfield A N 10\n", "line 2: an N field needs a width"},
      {"# Zdroj: x\nfield A N 4 3\n", "line 2: an N field needs a width"},
      {"# Zdroj: x\nfield SKUPINA_PSK C 3\n", "line 2: the dBase field name SKUPINA_PSK is longer than 10"},
      {"# Zdroj: x\nfield A C 3\nkey 1\n", "line 3: a dBase table has neither key nor indexes"},
      {"# Zdroj: x\nfield A C 3\nindex A\n", "line 3: a dBase table has neither key nor indexes"},
  };
  for (const MalformedCase& c : cases)
    EXPECT_NE(ParseError(c.text, true).find(c.error), std::string::npos) << c.text << " -> " << ParseError(c.text, true);
}

TEST(TableText, ADuplicateKeyNamesTheRow) {
  rtl::test::TempDir dir;
  // Parsing is outside the try: the parser lets the repeated key SM pass, and it is the writing
  // that refuses it.
  const auto source = dbtxt::ParseTableSource(SourceLines(std::string(kHeader) + "rows\nSM | a | 1\nSM | b | 2\n"));
  try {
    dbtxt::WriteTable(source, dir.File("T.DB"));
    FAIL() << "a duplicate key was written";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("row 2: ", 0), 0u) << e.what();
  }
}

// Writes a small unit from its indented text and reads the tables back, to check that each element
// got its ID, the link to its parent and an entry in ID.DB.
TEST(UnitText, GivesIdsAndLinksAndFillsIdTable) {
  rtl::test::TempDir dir;
  // Two blanks more make an element the child of the one above; the divisions belong to LHC
  // without being indented. Inside a quoted value a doubled quote stands for one, so the name
  // reads Les "U dubu".
  const auto counts = unittxt::WriteUnit(SourceLines("# Zdroj: test\n"
                                                     "LHC LHC_KOD=7 LHC_NAZ=\"Les \"\"U dubu\"\"\"\n"
                                                     "ODDELENI ODD=1\n"
                                                     "  DILEC DIL=a\n"
                                                     "    POROST POR=1 MAJ_KOD_br=2\n"
                                                     "      PS PSK=1a PSK_P=1.5\n"
                                                     "        ETAZ ETAZ=01\n"
                                                     "          DREVINA DR_ZKR=SM\n"
                                                     "            POSKOZ Druh_poskozeni=1\n"
                                                     "      PS PSK=2a\n"
                                                     "ODDELENI ODD=2\n"),
                                         dir.Path());
  // The counts are kept by table file name. at() throws for a table that is not there, so a
  // missing name fails the test too.
  EXPECT_EQ(counts.at("ODDELENI.DB"), 2);
  EXPECT_EQ(counts.at("PS.DB"), 2);
  auto lhc = db::TableFile::Open(dir.File("LHC.DB"), db::OpenMode::ReadOnly);
  EXPECT_EQ(lhc->Get(0, lhc->FindField("LHC_NAZ")).AsText(), "Les \"U dubu\"");
  EXPECT_EQ(lhc->Get(0, lhc->FindField("LHC_KOD")).AsInteger(), 7);
  auto ps = db::TableFile::Open(dir.File("PS.DB"), db::OpenMode::ReadOnly);
  // The second group hangs on the same stand and takes the next ID.
  for (int64_t i = 0; i < 2; ++i) EXPECT_EQ(ps->Get(i, ps->FindField("VAZBA")).AsInteger(), 1);
  EXPECT_EQ(ps->Get(1, ps->FindField("ID")).AsInteger(), 2);
  auto por = db::TableFile::Open(dir.File("POROST.DB"), db::OpenMode::ReadOnly);
  EXPECT_EQ(por->Get(0, por->FindField("MAJ_KOD_br")).AsInteger(), 2);
  auto damage = db::TableFile::Open(dir.File("POSKOZ.DB"), db::OpenMode::ReadOnly);
  // Damage rows get no ID of their own, which is why ID.DB has no entry for POSKOZ below.
  EXPECT_TRUE(damage->Get(0, damage->FindField("ID")).IsNull());
  auto ids = db::TableFile::Open(dir.File("ID.DB"), db::OpenMode::ReadOnly);
  std::map<std::string, int64_t> last;
  // Column 0 of ID.DB is the name of the table and column 1 the last ID given in it: two divisions
  // leave 2 for ODDELENI.
  for (int64_t i = 0; i < ids->RecordCount(); ++i) last[ids->Get(i, 0).AsText()] = ids->Get(i, 1).AsInteger();
  EXPECT_EQ(last["ODDELENI"], 2);
  EXPECT_EQ(last["PS"], 2);
  EXPECT_EQ(last["DREVINA"], 1);
  // count() and not [], which would insert the missing name with 0 and hide whether ID.DB holds
  // it.
  EXPECT_EQ(last.count("POSKOZ"), 0u);
}

TEST(UnitText, AMalformedSourceIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Four blanks under an unindented ODDELENI skip a level and are too deep, while a single blank
  // is no level at all. The last case repeats a designation under the same parent, and the error
  // is given at the second one.
  const Case cases[] = {
      {"LHC\n", "does not name where its content comes from"},
      {"# Zdroj: x\nODDELENI ODD=1\n", "line 2: the unit header LHC must come first"},
      {"# Zdroj: x\nLHC\nLHC\n", "line 3: the unit header LHC comes once"},
      {"# Zdroj: x\nLHC\nDILEC DIL=a\n", "line 3: DILEC cannot stand under LHC"},
      {"# Zdroj: x\nLHC\nODDELENI ODD=1\n    DILEC DIL=a\n", "line 4: the element is indented too deep"},
      {"# Zdroj: x\nLHC\nODDELENI ODD=1\n DILEC DIL=a\n", "line 4: indent by two blanks"},
      {"# Zdroj: x\nLHC\nLES X=1\n", "line 3: unknown element \"LES\""},
      {"# Zdroj: x\nLHC\nODDELENI ODD\n", "line 3: expected COLUMN=VALUE"},
      {"# Zdroj: x\nLHC\nODDELENI ODD=1 NIC=2\n", "line 3: the table"},
      {"# Zdroj: x\nLHC\nODDELENI ODD=x\n", "line 3: field ODD: \"x\" is not a whole number"},
      {"# Zdroj: x\nLHC\nODDELENI ID=4\n", "line 3: ID and VAZBA are given by the tool"},
      {"# Zdroj: x\nLHC LHC_NAZ=\"open\n", "line 2: the text of LHC_NAZ has no closing quote"},
      {"# Zdroj: x\nLHC\nODDELENI ODD=1\nODDELENI ODD=1\n", "line 4: ODDELENI ODD=1 is given twice"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so tables left by one cannot change the outcome of the next.
    rtl::test::TempDir dir;
    std::string error;
    try {
      unittxt::WriteUnit(SourceLines(c.text), dir.Path());
    } catch (const std::exception& e) {
      error = e.what();
    }
    // If WriteUnit throws nothing, error is still empty and the fragment is not found, so an
    // accepted source fails here.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

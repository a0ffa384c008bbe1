// The GIS area tables of a division (P0110.DBF found, checked and opened
// through local SQL) and their import into the plan elements by the settings
// file: the search's codes and questions, the remembered folder, the checks of
// the settings, the sums into the stand groups, the creation of unstocked land
// and the group copy by "také::" lists.
#include <gtest/gtest.h>

#include <cmath>

#include "PlanTestSupport.h"
#include "db/Query.h"
#include "db/TableFile.h"
#include "forest/TableMapping.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "ui/TestDriver.h"
#include "unit/DotazF1.h"
#include "unit/LesniCelek.h"
#include "unit/LowerLimits.h"
#include "unit/LuvenaNacti.h"
#include "unit/TabulkuDoOdd.h"

namespace {

using FT = db::FieldType;
db::Value N(double v) { return db::Value::Float(v); }
db::Value T(const std::string& v) { return db::Value::Text(v); }

// One row of an area table: division, compartment, stand, the group designation stored in SKUPINA,
// the area and the number of the area.
struct TRow {
  int odd;
  std::string dil, por, psk;
  double area;
  int cislo;
};

// Which columns an area table has.
struct TColumns {
  bool dilec = true;
  bool cislo = true;
  const char* area = "PLOCHA";  // nullptr: no area column
};

// Writes a table over whatever the file held, which lets a test replace the one from SetUp. Values
// are inserted by position, so the field list and the value list must test the same column
// switches in the same order; otherwise the values would land in the wrong columns.
void WriteAreaTable(const std::string& file, const std::vector<TRow>& rows, TColumns columns = {}) {
  std::vector<db::FieldDef> fields = {{"ODDELENI", FT::Number, 4, 0}};
  if (columns.dilec) fields.push_back({"DILEC", FT::Alpha, 2, 0});
  fields.push_back({"POROST", FT::Alpha, 2, 0});
  fields.push_back({"SKUPINA", FT::Alpha, 12, 0});
  if (columns.area) fields.push_back({columns.area, FT::Number, 10, 2});
  if (columns.cislo) fields.push_back({"CISLO", FT::Number, 6, 0});
  auto table = db::TableFile::Create(file, fields);
  for (const TRow& r : rows) {
    std::vector<db::Value> values = {N(r.odd)};
    if (columns.dilec) values.push_back(T(r.dil));
    values.push_back(T(r.por));
    values.push_back(T(r.psk));
    if (columns.area) values.push_back(N(r.area));
    if (columns.cislo) values.push_back(N(r.cislo));
    table->Insert(values);
  }
}

// Division 7: stand group 1 twice (1.5 and 2.25), unstocked land 105, a
// group 2 the plan lacks and a number 99 below every lower limit.
const std::vector<TRow> kDivision7 = {{7, "1", "a", "1", 1.5, 11},   {7, "1", "a", "1", 2.25, 12},
                                      {7, "1", "a", "105", 0.5, 13}, {7, "1", "a", "2", 0.75, 14},
                                      {7, "1", "a", "99", 0.1, 15},  {8, "1", "a", "1", 9, 16}};

// The sections form a chain. Vyber names the property that identifies an element of a level, and
// Podminky names the table column compared with it: POROSTNISKUPINA=PSK and PSK=SKUPINA match a
// stand group by the SKUPINA column. Plnene names the properties to fill, and Naplneni gives each
// a kind and a source, as in SUM:PLOCHA. Line n of Podminky must start with the property that ends
// line n of Vyber.
const char* const kSettings =
    "[KopirovatSkupinyPodleTabulky]\r\nKopirovatSkupiny=NE\r\n"
    "[Vyber]\r\n1=ODDELENI=ODD\r\n2=DILEC=DIL\r\n3=POROST=POR\r\n4=POROSTNISKUPINA=PSK\r\n5=BEZLESI=BZL\r\n"
    "[Podminky]\r\n1=ODD=ODDELENI\r\n2=DIL=DILEC\r\n3=POR=POROST\r\n4=PSK=SKUPINA\r\n5=BZL=SKUPINA\r\n"
    "[Plnene]\r\n1=POROSTNISKUPINA=PlochaDleP0110\r\n2=POROSTNISKUPINA=PridejCislo_TEL\r\n"
    "[Naplneni]\r\n1=PlochaDleP0110=SUM:PLOCHA\r\n2=PridejCislo_TEL=SUM:CISLO\r\n";

// A plan tree whose division 7 has one stand group "1", next to a home folder holding the settings
// file and a GIS folder with the area table. Tests change the table, the settings or the
// remembered path and then search or import.
struct GisAreas : PlanTreeTest {
  rtl::test::TempDir home;
  std::string savedHome = rtl::HomeFolder();
  // The path becomes part of a query's text, where an apostrophe would end a quoted name unless it
  // is handled.
  std::string gis;  // the GIS folder, with an apostrophe in its name
  TPorostniSkupina* psk = nullptr;
  // The global limits are copied while the fixture is constructed, before SetUp changes them, so
  // TearDown can restore them.
  int32_t limits[3] = {SpodniMezBezlesi, SpodniMezJine, SpodniMezOstatni};

  void SetUp() override {
    // The base comes first, since it builds the division, compartment and stand used below.
    PlanTreeTest::SetUp();
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    rtl::SetHomeFolder(home.Path());
    odd->ODD = 7;
    psk = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
    psk->PSK = "1";
    gis = home.Path() + "GIS o'Brien";
    rtl::ForceDirectories(gis);
    WriteAreaTable(gis + "/P0110.DBF", kDivision7);
    Remember(gis);
    home.Write("P0110NAC.INI", kSettings);
    // With these limits a number from 100 up to 499 is unstocked land: 105 and 120 in the tests
    // fall in that range and 99 lies below every limit.
    SpodniMezBezlesi = 100;
    SpodniMezJine = 500;
    SpodniMezOstatni = 900;
  }
  void TearDown() override {
    SpodniMezBezlesi = limits[0];
    SpodniMezJine = limits[1];
    SpodniMezOstatni = limits[2];
    rtl::SetHomeFolder(savedHome);
    PlanTreeTest::TearDown();
  }

  // The path is written with a backslash and an upper-case extension, while a search that opens
  // the table writes it back as "/P0110.dbf". The difference shows whether the key was rewritten.
  void Remember(const std::string& folder) {
    rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "LUVENA", folder + "\\P0110.DBF");
  }
  std::string Remembered() { return rtl::TIniFile(LuvenaSettingsFile()).ReadString("DATABASE", "LUVENA", ""); }

  // The import object over the open area table.
  // Section names: "Vyber" ... of the test files, or the program's with the suffix.
  std::unique_ptr<TTabulkuDoOdd> Import(tLuvenaNacti& luvena, const std::string& suffix = "") {
    // The search must have succeeded before, because the import works on the query owned by
    // luvena, which therefore has to outlive it. The section names are set before ReadSettings,
    // which looks the sections up by them.
    auto import = std::make_unique<TTabulkuDoOdd>();
    import->TabHodnot = luvena.GetQ_P0110();
    import->LOdd = odd;
    import->cestaNaIniFile = home.File("P0110NAC.INI");
    import->cestaNaTabulku = luvena.AdresarLuveny;
    // Without a suffix the short section names of kSettings are used; with "_P0110_skupina" the
    // first one becomes "PolozkyVyberu_P0110_skupina".
    const bool program = !suffix.empty();
    import->PolozkyVyberuSection = program ? "PolozkyVyberu" + suffix : "Vyber";
    import->podminkypolozekVyberuSection = program ? "podminkypolozekVyberu" + suffix : "Podminky";
    import->plnenePolozkyVObjektechSection = program ? "plnenePolozkyVObjektech" + suffix : "Plnene";
    import->naplneniPolozekSection = program ? "naplneniPolozek" + suffix : "Naplneni";
    import->ReadSettings();
    return import;
  }

  // Search, check, create, reset and load, as the area import runs them.
  void RunImport(uint8_t scope, const std::string& skupina = "") {
    tLuvenaNacti luvena;
    ASSERT_TRUE(luvena.VyhledejP0110(7, "1", "a", skupina, false, scope));
    auto import = Import(luvena);
    ASSERT_TRUE(import->CheckFillSection());
    ASSERT_TRUE(import->CheckSelectionItems());
    import->CreateElementsFromTable(scope);
    // Creating the elements works through the rows, so the table is searched again and the loading
    // starts from a fresh result.
    ASSERT_TRUE(luvena.VyhledejP0110(7, "1", "a", skupina, false, scope));
    import->ImportRow(1, scope, skupina, "a", "1");
    import->ImportAllRows();
  }
};

TEST_F(GisAreas, ImportSumsTheRowsAndCreatesUnstockedLandInRange) {
  psk->PlochaDleP0110 = 40;  // the reset zeroes it before the rows are added
  RunImport(0);
  // 1.5 + 2.25 = 3.75, written with a decimal comma. Had the old 40 not been reset, the result
  // would be 43,75; the 9 of division 8 does not count.
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "3,75");
  // The settings say SUM for this property too, but the numbers are collected in a list: 11 and 12
  // give "11, 12", not 23.
  EXPECT_EQ(psk->GetCisla_Tel(), "11, 12");
  // 105 is unstocked land of the stand; 2 and 99 create nothing.
  ASSERT_EQ(por->GetBezlesiMN()->Prvky().size(), 1u);
  auto* bzl = static_cast<TBezlesi*>(por->GetBezlesiMN()->Prvky()[0]);
  EXPECT_EQ(bzl->BZL, 105);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->Prvky().size(), 1u);
  // Both counts are added so that one comparison proves that neither other land nor the remaining
  // kind got an element.
  EXPECT_EQ(por->GetJinyPozemekMN()->Prvky().size() + por->GetOstatniMN()->Prvky().size(), 0u);
  // The key now has the form the search writes, not the one Remember stored in SetUp.
  EXPECT_EQ(Remembered(), gis + "/P0110.dbf");
}

// The settings file from the sample data, with its own section names, must pass both checks and
// give the same sum as kSettings. No elements are created here, so switched-on group copying has
// no part in the result.
TEST_F(GisAreas, TheShippedSettingsFileSumsTheGroupAreas) {
  std::string shipped;
  ASSERT_TRUE(rtl::ReadFileBytes(SX_SAMPLE_DATA_DIR "/P0110NAC.INI", shipped));
  home.Write("P0110NAC.INI", shipped);
  tLuvenaNacti luvena;
  ASSERT_TRUE(luvena.VyhledejP0110(7, "", "", "", false, 0));
  auto import = Import(luvena, "_P0110_skupina");
  EXPECT_TRUE(import->KopirovatSkupiny);
  ASSERT_TRUE(import->CheckFillSection());
  ASSERT_TRUE(import->CheckSelectionItems());
  import->ImportRow(1, 0, "", "", "");
  import->ImportAllRows();
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "3,75");
}

// Scope 3 limits the import to one stand group, so row 105 creates no unstocked land. The group is
// given as " 1 ", and the search inside RunImport fails the test unless the blanks are ignored.
TEST_F(GisAreas, StandGroupScopeCreatesNothingAndMatchesADesignationWithBlanks) {
  RunImport(3, " 1 ");
  EXPECT_EQ(por->GetBezlesiMN()->Prvky().size(), 0u);
  EXPECT_EQ(dil->GetPorostMN()->Prvky().size(), 1u);
  EXPECT_EQ(odd->GetDilecMN()->Prvky().size(), 1u);
}

TEST_F(GisAreas, MissingCompartmentAndStandAreCreatedWithTheirKeys) {
  // Compartment 3 and stand "b" are not in the plan, and 120 makes the row unstocked land.
  // RunImport passes compartment 1 and stand "a", but scope 0 covers the whole division, so this
  // row is seen as well.
  WriteAreaTable(gis + "/P0110.DBF", {{7, "3", "b", "120", 1, 1}, {7, "1", "a", "1", 2, 2}});
  RunImport(0);
  TDilec* made = nullptr;
  for (TElement* e : odd->GetDilecMN()->Prvky())
    if (static_cast<TDilec*>(e)->DIL == "3") made = static_cast<TDilec*>(e);
  // A missing compartment would make the lines below follow a null pointer, so the test ends here.
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->GetPorostMN()->Prvky().size(), 1u);
  auto* stand = static_cast<TPorost*>(made->GetPorostMN()->Prvky()[0]);
  EXPECT_EQ(stand->POR, "b");
  ASSERT_EQ(stand->GetBezlesiMN()->Prvky().size(), 1u);
  EXPECT_EQ(static_cast<TBezlesi*>(stand->GetBezlesiMN()->Prvky()[0])->BZL, 120);
}

TEST_F(GisAreas, GroupCopyFollowsTheAlsoListAndRemovesTheMark) {
  // Copying is switched on by replacing the three characters "=NE", whose first occurrence in the
  // settings is the KopirovatSkupiny line.
  home.Write("P0110NAC.INI", std::string(kSettings).replace(std::string(kSettings).find("=NE"), 3, "=ANO"));
  // Group 1 says that it also stands for 5 and 6. The table has a row for 5, so a copy of group 1
  // named 5 is expected to take that row.
  psk->PSK_TEXT = "Porost. také:: 5,6; konec";
  WriteAreaTable(gis + "/P0110.DBF", {{7, "1", "a", "1", 1, 1}, {7, "1", "a", "5", 2.5, 2}});
  RunImport(0);
  TPorostniSkupina* copy = nullptr;
  for (TElement* e : por->GetPorostniSkupinaMN()->Prvky())
    if (static_cast<TPorostniSkupina*>(e)->PSK == "5") copy = static_cast<TPorostniSkupina*>(e);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), por->GetPorostniSkupinaMN()->PredponaName + " 5");
  // The copy sums only its own row, not what group 1 loaded before it.
  EXPECT_EQ(copy->GetPropValue("PlochaDleP0110"), "2,5");
  EXPECT_EQ(copy->GetCisla_Tel(), "2");
  EXPECT_EQ(psk->GetPropValue("PlochaDleP0110"), "1");
  // The mark is cut out from "také::" through the semicolon. The blanks before and after it both
  // remain, hence two of them before "konec".
  EXPECT_EQ(psk->PSK_TEXT, "Porost.  konec");
}

// The semicolon ends the list, so without one there is no telling where the mark stops and the
// text is left whole. Stripping needs just the division, neither table nor settings.
TEST_F(GisAreas, AMarkWithoutSemicolonStays) {
  TTabulkuDoOdd import;
  import.LOdd = odd;
  psk->PSK_TEXT = "take:: 5,6";
  import.StripAlsoMarks();
  EXPECT_EQ(psk->PSK_TEXT, "take:: 5,6");
}

TEST_F(GisAreas, RememberedTableOpensWithoutDialog) {
  tLuvenaNacti luvena;
  ASSERT_TRUE(luvena.VyhledejP0110(7, "", "", "", false, 0));
  EXPECT_EQ(luvena.ErrorCode(), 0);
  // Of the six rows of kDivision7 five belong to division 7.
  EXPECT_EQ(luvena.GetQ_P0110()->RecordCount(), 5);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());
  // The lower-case file name is found as well.
  rtl::DeleteFile(gis + "/P0110.DBF");
  // The upper-case file was deleted first, so on a case-sensitive file system the lower-case name
  // is the one that can be found. Scope 2 asks for a single stand, which here holds the same five
  // rows.
  WriteAreaTable(gis + "/p0110.dbf", kDivision7);
  ASSERT_TRUE(luvena.VyhledejP0110(7, "1", "a", "", false, 2));
  EXPECT_EQ(luvena.GetQ_P0110()->RecordCount(), 5);
}

// One table that the search refuses: the code, the question's first line, and
// the query left as the attempt left it when the answer is "Ne".
TEST_F(GisAreas, RefusedTablesAskAndGiveUpOnNo) {
  // A refusal is described by its error code, the text its question must contain and whether the
  // query is still open afterwards.
  struct TCase {
    const char* name;
    std::vector<TRow> rows;
    TColumns columns;
    int code;
    const char* firstLine;
    bool open;
  };
  // The second case lacks both the division and the CISLO column and expects code 3, which fixes
  // the order of the checks: rows before CISLO. In the last case the query sorts by a column that
  // does not exist, so it cannot open at all.
  const TCase cases[] = {
      {"no CISLO", kDivision7, {true, false, "PLOCHA"}, 4, "chybí kolonka číslo plochy. ", true},
      {"no rows, no CISLO", {{8, "1", "a", "1", 1, 1}}, {true, false, "PLOCHA"}, 3, "není oddělení 7 .", true},
      {"no area", kDivision7, {true, true, nullptr}, 2, "chybí plocha.", true},
      {"no DILEC to order by", kDivision7, {false, true, "PLOCHA"}, 1, "nelze otevřít.", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAreaTable(gis + "/P0110.DBF", c.rows, c.columns);
    // The previous round rewrote the key, and the last case expects to find it exactly as stored
    // here.
    Remember(gis);
    auto& r = rtl::test::Responder();
    // Requests of the previous round are dropped, so that the count of one below refers to this
    // round.
    r.Clear();
    r.Expect(rtl::mrNo, c.firstLine);
    tLuvenaNacti luvena;
    EXPECT_FALSE(luvena.VyhledejP0110(7, "", "", "", false, 0));
    EXPECT_EQ(luvena.ErrorCode(), c.code);
    EXPECT_EQ(luvena.GetQ_P0110()->Active(), c.open);
    ASSERT_EQ(r.Requests.size(), 1u);
    const rtl::DialogRequest& q = r.Requests[0];
    // Searching backwards from position 0 tests whether the line starts with the text. A table
    // that could not be opened has a different opening phrase from one that was opened and
    // refused.
    EXPECT_EQ(q.Lines[0].rfind(c.code == 1 ? "Z tabulku výměr z Luveny \"" : "V tabulce výměr z Luveny \"", 0), 0u);
    EXPECT_EQ(q.Lines[1], "Vyhledat jinou tabulku výměr?");
    EXPECT_EQ(q.DefaultResult, rtl::mrYes);
    TdotazF1 plain(nullptr);
    // The question is 1.4 times as wide as a plain DotazF1 window, rounded to whole pixels.
    EXPECT_EQ(q.Width, int(std::lround(plain.Width() * 1.4)));
    // The key is rewritten on every open, also of a refused table.
    EXPECT_EQ(Remembered(), c.code == 1 ? gis + "\\P0110.DBF" : gis + "/P0110.dbf");
  }
}

// The area column may be called VYMERA instead of PLOCHA; any other table lacking PLOCHA is
// refused with code 2 above.
TEST_F(GisAreas, AreaColumnVymeraIsAccepted) {
  WriteAreaTable(gis + "/P0110.DBF", kDivision7, {true, true, "VYMERA"});
  tLuvenaNacti luvena;
  EXPECT_TRUE(luvena.VyhledejP0110(7, "", "", "", false, 0));
}

// The remembered table has only division 8, so the search asks, is told yes, shows the file
// chooser and tries the chosen table, which succeeds within the same call.
TEST_F(GisAreas, AnsweringYesShowsTheChooserAndAnotherFolderIsTaken) {
  WriteAreaTable(gis + "/P0110.DBF", {{8, "1", "a", "1", 1, 1}});
  const std::string other = home.Path() + "jinde";
  rtl::ForceDirectories(other);
  WriteAreaTable(other + "/P0110.DBF", kDivision7);
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrYes, "není oddělení 7 .");
  rtl::DialogAnswer answer;
  answer.Files = {other + "/P0110.DBF"};
  r.Expect(rtl::mrOk, "Vyhledej P0110.DBF ve které je oddělení 7 .", answer);
  tLuvenaNacti luvena;
  ASSERT_TRUE(luvena.VyhledejP0110(7, "", "", "", false, 0));
  // Request 0 is the question and request 1 the chooser, which offers just files of this name.
  EXPECT_EQ(r.Requests[1].Filter, "P0110.DBF|P0110.DBF");
  EXPECT_EQ(luvena.AdresarLuveny, other + "/P0110.DBF");  // the file as chosen
  // A chooser left without a choice gives up at once.
  r.Expect(rtl::mrCancel, "Vyhledej P0110.DBF");
  // The fifth argument brings up the chooser although the table remembered by now would do.
  // Cancelling it returns false without a further question.
  EXPECT_FALSE(luvena.VyhledejP0110(7, "", "", "", true, 0));
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(GisAreas, DivisionListAndOneGroupQueries) {
  tLuvenaNacti luvena;
  // Both queries take the table from this path, so no search has to come first.
  luvena.AdresarLuveny = gis + "\\P0110.DBF";
  luvena.vyhledejQ_P0110ODD();
  // The rows belong to divisions 7 and 8, and each is listed once.
  EXPECT_EQ(luvena.GetQ_P0110ODD()->RecordCount(), 2);
  luvena.VyhledejQ_P0110BzlJineOstPoKatastrech("7", "1", "a", "1");
  // Two rows carry exactly group 1 of stand 7/1/a, those with 1.5 and 2.25.
  EXPECT_EQ(luvena.GetQ_P0110BzlJineOstPoKatastrech()->RecordCount(), 2);
  // With a file that does not exist each query reports its own message, and the division list
  // stays closed.
  luvena.AdresarLuveny = gis + "\\chybi.DBF";
  rtl::test::Responder().Expect(rtl::mrOk, "Nemohu otevřít tabulku P0110ODD");
  luvena.vyhledejQ_P0110ODD();
  EXPECT_FALSE(luvena.GetQ_P0110ODD()->Active());
  rtl::test::Responder().Expect(rtl::mrOk, "Nemohu otevřít tabulku \"");
  luvena.VyhledejQ_P0110BzlJineOstPoKatastrech("7", "1", "a", "1");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

// Names and sources are normalised by dropping blanks and changing to upper case: "porostni
// skupina" becomes POROSTNISKUPINA, and "const:a b" splits into CONST and AB. A source without a
// colon is a plain table column, kind TAB_FIELD. SOUCET is no known kind, so the third line fails
// the check, yet the lines before it are already split and can be read.
TEST_F(GisAreas, FillSourcesSplitIntoKindAndSource) {
  home.Write("P0110NAC.INI",
             "[Vyber]\r\n1=POROSTNISKUPINA=PSK\r\n[Podminky]\r\n1=PSK=SKUPINA\r\n"
             "[Plnene]\r\n1=porostni skupina=KVAL_P\r\n2=POROSTNISKUPINA=PlochaDleP0110\r\n3=ETAZ=ETAZ\r\n"
             "[Naplneni]\r\n1=KVAL_P=const:a b\r\n2=PlochaDleP0110=plocha\r\n3=ETAZ=SOUCET:PLOCHA\r\n");
  tLuvenaNacti luvena;
  ASSERT_TRUE(luvena.VyhledejP0110(7, "", "", "", false, 0));
  auto import = Import(luvena);
  rtl::test::Responder().Expect(rtl::mrOk, "je u položky \"ETAZ\" před dvojtečkou nesmyslný údaj \"SOUCET\"");
  EXPECT_FALSE(import->CheckFillSection());
  EXPECT_EQ(import->FilledItems()->GetNames(0), "POROSTNISKUPINA");
  EXPECT_EQ(import->FillSources()->ValueOfName("KVAL_P"), "AB");
  EXPECT_EQ(import->FillKinds()->ValueOfName("KVAL_P"), "CONST");
  EXPECT_EQ(import->FillSources()->ValueOfName("PlochaDleP0110"), "PLOCHA");
  EXPECT_EQ(import->FillKinds()->ValueOfName("PlochaDleP0110"), "TAB_FIELD");
  // A level without selection lines matches every element of it.
  TEtaz* etaz = Add<TEtaz>(psk->GetEtazMN(), "1");
  EXPECT_TRUE(import->Matches(0, etaz, "ETAZ"));
  // The level leads through its property PSK to the column SKUPINA, with blanks and case in the
  // level name ignored. DILEC has no selection line and therefore no key column.
  EXPECT_EQ(import->KeyColumnsOfLevel(" porostniskupina "), "SKUPINA");
  EXPECT_EQ(import->KeyColumnsOfLevel("DILEC"), "");
}

// Two properties are to be filled but one source is given. The message names index 1, the second
// item counted from zero, as the one left without a source. This check reads just the settings, so
// no table is attached.
TEST_F(GisAreas, FewerFillSourcesThanFilledItemsStopTheCheck) {
  home.Write("P0110NAC.INI",
             "[Vyber]\r\n1=POROSTNISKUPINA=PSK\r\n[Podminky]\r\n1=PSK=SKUPINA\r\n"
             "[Plnene]\r\n1=POROSTNISKUPINA=PlochaDleP0110\r\n2=POROSTNISKUPINA=KVAL_P\r\n"
             "[Naplneni]\r\n1=PlochaDleP0110=SUM:PLOCHA\r\n");
  TTabulkuDoOdd import;
  import.cestaNaIniFile = home.File("P0110NAC.INI");
  import.PolozkyVyberuSection = "Vyber";
  import.podminkypolozekVyberuSection = "Podminky";
  import.plnenePolozkyVObjektechSection = "Plnene";
  import.naplneniPolozekSection = "Naplneni";
  import.ReadSettings();
  rtl::test::Responder().Expect(rtl::mrOk, "Chyba v P0110nac.iniI=1Names=POROSTNISKUPINA");
  EXPECT_FALSE(import.CheckFillSection());
}

// Each case breaks one link between the sections and names the message expected for it. In the
// last case CHYBI is a constant and not a column, so it is accepted and no message is expected.
TEST_F(GisAreas, SelectionChecksReportTheFirstFault) {
  struct TCase {
    const char* selection;
    const char* conditions;
    const char* filled;
    const char* sources;
    const char* message;
  };
  const TCase cases[] = {
      {"1=SKUPINA=PSK", "1=PSK=SKUPINA", "", "", "sekci Vyber je na řádku 1 chybně levá strana \"SKUPINA\""},
      {"1=POROSTNISKUPINA=NENI", "1=NENI=SKUPINA", "", "",
       "je polozka \"NENI\", která není žádnou lesnicku vlastostí prvku POROSTNISKUPINA."},
      {"1=POROSTNISKUPINA=PSK", "1=POR=SKUPINA", "", "",
       "na řádku 1 není levá strana sekce Podminky rovna pravé straně sekce Vyber"},
      {"1=POROSTNISKUPINA=PSK", "1=PSK=CHYBI", "", "", "sekce Podminky je polozka CHYBI, která není v tabulce "},
      {"1=POROSTNISKUPINA=PSK", "1=PSK=SKUPINA", "1=POROSTNISKUPINA=PlochaDleP0110", "1=PlochaDleP0110=SUM:CHYBI",
       "sekce Naplneni je polozka CHYBI, která není v tabulce "},
      {"1=POROSTNISKUPINA=PSK", "1=PSK=SKUPINA", "1=POROSTNISKUPINA=KVAL_P", "1=KVAL_P=CONST:CHYBI", nullptr},
  };
  tLuvenaNacti luvena;
  // One search serves all the cases, since they change the settings file and not the table.
  ASSERT_TRUE(luvena.VyhledejP0110(7, "", "", "", false, 0));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.selection + std::string(" ") + c.sources);
    // An empty entry is replaced by a valid line, so the fault of a case lies in the sections it
    // spells out.
    const std::string filled = *c.filled ? c.filled : "1=POROSTNISKUPINA=PlochaDleP0110";
    const std::string sources = *c.sources ? c.sources : "1=PlochaDleP0110=SUM:PLOCHA";
    home.Write("P0110NAC.INI", std::string("[Vyber]\r\n") + c.selection + "\r\n[Podminky]\r\n" + c.conditions +
                                   "\r\n[Plnene]\r\n" + filled + "\r\n[Naplneni]\r\n" + sources + "\r\n");
    auto& r = rtl::test::Responder();
    r.Clear();
    auto import = Import(luvena);
    // The fill check has to pass in every case, which leaves the fault to be found by the
    // selection check.
    ASSERT_TRUE(import->CheckFillSection());
    if (c.message) r.Expect(rtl::mrOk, c.message);
    EXPECT_EQ(import->CheckSelectionItems(), c.message == nullptr);
    EXPECT_TRUE(r.AllAnswered());
  }
}

// Blanks and case do not count, so " 1 a" equals "1A" and an empty text equals two blanks. The
// whole text must still agree: "1" does not match "12".
TEST(GisAreaText, SameTextNoBlanksAndLevels) {
  EXPECT_TRUE(SameTextNoBlanks(" 1 a", "1A"));
  EXPECT_TRUE(SameTextNoBlanks("", "  "));
  EXPECT_FALSE(SameTextNoBlanks("1a", "1b"));
  EXPECT_FALSE(SameTextNoBlanks("1", "12"));
  // The classes are registered first, because the classification looks up whether a level's class
  // has the named property.
  RegisterForestUnitClasses();
  bool isLevel = false, hasProperty = false;
  ClassifyImportItem("PridejCislo_TEL", "porostni skupina", isLevel, hasProperty);
  EXPECT_TRUE(isLevel && hasProperty);
  // ZALESNENI is a level but has no property BZL. The flag was true after the call before, so this
  // also shows that each call sets both flags anew.
  ClassifyImportItem("BZL", "ZALESNENI", isLevel, hasProperty);
  EXPECT_TRUE(isLevel);
  EXPECT_FALSE(hasProperty);
  // SKUPINA is a column of the table and not the name of a level, so the property is not found
  // either.
  ClassifyImportItem("PSK", "SKUPINA", isLevel, hasProperty);
  EXPECT_FALSE(isLevel || hasProperty);
}

}  // namespace

/*
 * Drives the TOvr98 data module against a Paradox folder that Ovr98Fixture builds afresh in each
 * test. Tests first change the ini files or delete tables, then construct a module and call
 * FormCreate, which binds the databases, reads the options and opens the tables; later changes to
 * the ini files reach only a module created afterwards. Dialogs are answered from a queue that
 * must be filled before the call that asks, and AllAnswered then shows that the questions came.
 * Results are read from the module's tables, from the files on disk and from process-wide state
 * such as the model switches and the terminated flag, which several tests reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "db/Errors.h"
#include "Ovr98Fixture.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "store/Ovr98.h"

using namespace store::test;

namespace {

// The forest model's switches, which every module sets from its PHS.INI, as
// the program starts before and after.
struct ModelSwitchesReset {
  // Resetting on entry matters too: other tests in this process also run FormCreate, and the
  // values it set in the forest model would otherwise be taken for defaults here.
  ModelSwitchesReset() { ResetModelSwitches(); }
  ~ModelSwitchesReset() { ResetModelSwitches(); }
};

// The module switches are process-wide: every test leaves them as the program starts.
struct SwitchesReset {
  // The reset sits in a destructor so that it also runs when an ASSERT leaves the test early or an
  // exception unwinds it.
  ~SwitchesReset() {
    CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
    Application().ResetTerminated();
  }
};

// Builds the scripted answer of a folder dialog: the chosen folder travels as the single entry of
// Files.
rtl::DialogAnswer Folder(const std::string& folder) {
  rtl::DialogAnswer a;
  a.Files = {folder};
  return a;
}

// Opens rdz.ini anew on each call, so the result is what the module has written to disk; a missing
// key reads as an empty string.
std::string Rdz(const Ovr98Fixture& fx, const char* key) {
  return rtl::TIniFile(fx.Home + "rdz.ini").ReadString("DATABASE", key, "");
}

}  // namespace

TEST(Ovr98, BindsTheDataDirectoryItsPhsFolderAndTheCodeLists) {
  Ovr98Fixture fx;
  // With a trailing separator the management-set folder lies inside the data directory.
  std::filesystem::copy(fx.PhsDir, fx.DataDir + "/PHS");
  struct Case { std::string stored, data, phs; };
  // The PHS folder takes the place of whatever follows the last separator. A stored directory
  // without a trailing separator therefore loses its last component and gets its sibling PHS,
  // while a trailing separator leaves nothing to replace, so PHS lands inside the data directory
  // itself. The stored text is kept as written, separator included.
  const Case cases[] = {
      {"PATH=" + fx.DataDir, fx.DataDir, fx.Home + "LHP/PHS"},
      {"PATH=" + fx.DataDir + "/", fx.DataDir + "/", fx.DataDir + "/PHS"},
  };
  for (const Case& c : cases) {
    fx.SetRdz("DATA", c.stored);
    TOvr98 module;
    module.FormCreate();
    EXPECT_EQ(module.DB_zr98.GetDatabaseName(), "DB_TX98");
    EXPECT_EQ(module.DB_zr98.Directory(), c.data);
    EXPECT_EQ(module.DB_ph98.Directory(), c.phs);
    EXPECT_EQ(module.Db_cisel98.Directory(), fx.Home + "CISELNIK");
    EXPECT_EQ(module.DataDirectory(), c.data);
    EXPECT_EQ(module.ManagementSetFolder(), c.phs);
    EXPECT_TRUE(module.TB_ODD.Active());
    EXPECT_TRUE(module.TB_HS.Active());
    EXPECT_TRUE(module.Tb_DrevCis.Active());
  }
  // A folder named without a separator lies in the home folder, its PHS too.
  EXPECT_EQ(ManagementSetFolderOf("U1"), fx.Home + "PHS");
  // Both table passwords are registered once.
  auto pw = db::RegisteredPasswords();
  // Two modules have run FormCreate by now, so a count of exactly 1 shows that a repeated
  // registration adds no second entry.
  EXPECT_EQ(std::count(pw.begin(), pw.end(), "qx"), 1);
  EXPECT_EQ(std::count(pw.begin(), pw.end(), "71K8Q02"), 1);
}

TEST(Ovr98, AsksForTheDirectoryUnlessManagerIsExactlyNE) {
  Ovr98Fixture fx;
  SwitchesReset reset;
  // The comparison is case-sensitive: lower-case "ne" does not count as the refusal, so the folder
  // question still comes.
  fx.SetRdz("MANAGER", "ne");
  // The stored directory is deliberately not the one chosen below. This separates its two roles:
  // it is where the dialog starts (InitialDir), and it is what the answer replaces under DATA.
  fx.SetRdz("DATA", "PATH=" + fx.Home);
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Vyhledej adresář dat silvarexu.", Folder(fx.DataDir));
  {
    TOvr98 module;
    module.FormCreate();
    EXPECT_EQ(module.DataDirectory(), fx.DataDir);
  }
  EXPECT_TRUE(r.AllAnswered());
  ASSERT_EQ(r.Requests.size(), 1u);
  EXPECT_EQ(r.Requests[0].kind, rtl::DialogRequest::Kind::SelectFolder);
  EXPECT_EQ(r.Requests[0].InitialDir, fx.Home);
  EXPECT_EQ(Rdz(fx, "DATA"), "PATH=" + fx.DataDir);

  // A source module keeps its directory under DataNacist.
  CtiZdrojovaData = true;
  // Reading from a source changes two things at once, the wording of the question and the ini key
  // that receives the answer, so both are checked with the same folder.
  r.Expect(rtl::mrOk, "Vyhledej adresář dat silvarexu ze kterého budeš načítat.", Folder(fx.DataDir));
  {
    TOvr98 module;
    module.FormCreate();
  }
  EXPECT_EQ(Rdz(fx, "DataNacist"), "PATH=" + fx.DataDir);
  // NeptatSeNaData suppresses the question.
  CtiZdrojovaData = false;
  // MANAGER still holds "ne", which led to a question in the first two rounds. No further answer
  // is queued, so the flag alone has to keep the dialog away.
  NeptatSeNaData = true;
  TOvr98 module;
  module.FormCreate();
  EXPECT_TRUE(r.AllAnswered());
}

TEST(Ovr98, ACancelledChoiceStopsCreationWithoutTouchingTheStoredDirectory) {
  Ovr98Fixture fx;
  SwitchesReset reset;
  fx.SetRdz("MANAGER", "ANO");
  std::string lhc, rdz;
  // Both files are captured byte for byte before the module exists; comparing them again at the
  // end catches a rewrite that leaves the logical contents equal.
  ASSERT_TRUE(rtl::ReadFileBytes(fx.Data("LHC.DB"), lhc));
  ASSERT_TRUE(rtl::ReadFileBytes(fx.Home + "rdz.ini", rdz));
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrCancel, "Vyhledej adresář dat silvarexu.");
  // The cancelled dialog is followed by a second one reporting the failure, so two answers must be
  // queued, in this order.
  r.Expect(rtl::mrOk, "Neúspěšné otevření souboru s údaji.");
  // The module is declared outside the throwing expression so that it outlives the exception and
  // its tables and connection can still be examined.
  TOvr98 module;
  EXPECT_THROW(module.FormCreate(), EOvr98NoDataDirectory);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_TRUE(Application().Terminated());
  for (db::TTable* t : module.Tables()) EXPECT_FALSE(t->Active()) << t->Name;
  EXPECT_FALSE(module.DB_zr98.Connected());
  std::string after;
  ASSERT_TRUE(rtl::ReadFileBytes(fx.Data("LHC.DB"), after));
  EXPECT_EQ(after, lhc);
  ASSERT_TRUE(rtl::ReadFileBytes(fx.Home + "rdz.ini", after));
  EXPECT_EQ(after, rdz);
}

TEST(Ovr98, ReadsTheEditionSwitchesAndOptionsOfPhsIni) {
  Ovr98Fixture fx;
  ModelSwitchesReset reset;
  const TModelSwitches& model = ModelSwitches();
  {
    // Without [ObecneParametry]: the defaults.
    TOvr98 module;
    module.FormCreate();
    // The editions are independent flags, so the default state is that none of the four is set.
    EXPECT_FALSE(module.VerzeProNarodniPark || module.VerzeProSRZDolbeny || module.VerzeProVORNA ||
                 module.VerzeProLomavsko);
    // A missing key and an unknown text differ: without the key the rule is 2, whereas an
    // unrecognised value such as "jinak" below gives 0.
    EXPECT_EQ(module.ZpusobVyplneniPovinnehoMZD, 2);
    EXPECT_FALSE(module.EtazBezPodilu);
    EXPECT_TRUE(module.PovolitEtazBezPodilu);
    EXPECT_EQ(model.Katastr6mist9Mist, "dleDat");
    EXPECT_TRUE(model.PocitatHSdleRavlinPostaru);
    EXPECT_TRUE(model.DoplnovatKtgZvlOchrZeSamostTabulek);
    EXPECT_FALSE(model.triditKategoriePredHSdleRAVLIN);
    EXPECT_FALSE(model.CiselnikZvlStBezOchrPrir);  // no ZVL_STBzOchr.DB
    EXPECT_EQ(module.Tb_Zvl_Stat.GetTableName(), "ZVL_STAT.DB");
    EXPECT_EQ(module.Tb_tety1.GetTableName(), "CIS_TETY.DB");
  }
  struct Case { const char* key; const char* value; bool TOvr98::*flag; bool expected; };
  // The value is trimmed and upper-cased, then compared as a whole: " ano " becomes ANO and
  // matches, while "ANO1" does not, although it begins with the right letters.
  const Case flags[] = {
      {"VerzeProNarodniPark", " ano ", &TOvr98::VerzeProNarodniPark, true},
      {"VerzeProNarodniPark", "ANO1", &TOvr98::VerzeProNarodniPark, false},
      {"VerzeProVORNA", "Ano", &TOvr98::VerzeProVORNA, true},
      {"VerzeProLomavsko", "NE", &TOvr98::VerzeProLomavsko, false},
      {"VerzeProSRZDolbeny", "ANO", &TOvr98::VerzeProSRZDolbeny, true},
  };
  for (const Case& c : flags) {
    fx.SetPhs(c.key, c.value);
    TOvr98 module;
    module.FormCreate();
    EXPECT_EQ(module.*c.flag, c.expected) << c.key << "=" << c.value;
    // The key is blanked after its module has been checked, so that one edition does not carry
    // over into the next case.
    fx.SetPhs(c.key, "");
  }
  fx.SetPhs("VerzeProSRZDolbeny", "ANO");
  {
    TOvr98 module;
    module.FormCreate();
    // This edition takes the code list from another file: without it the same table component is
    // bound to CIS_TETY.DB. The Active check that follows shows that the replacement file was
    // really opened.
    EXPECT_EQ(module.Tb_tety1.GetTableName(), "TechnTyp.db");
    EXPECT_TRUE(module.Tb_tety1.Active());
  }
  fx.SetPhs("VerzeProSRZDolbeny", "NE");

  // Unlike the ANO switches, these words are matched with their exact case: "dleBorvany" gives 1,
  // but "DLEBORVANY" falls through to 0 like any unknown word.
  const std::pair<const char*, int> mzd[] = {{"normalne", 0}, {"dleBorvany", 1}, {"DLEBORVANY", 0},
                                             {"dleKremlaky2011", 2}, {"jinak", 0}};
  for (const auto& [value, expected] : mzd) {
    fx.SetPhs("ZpusobVyplneniPovinnehoMZD", value);
    TOvr98 module;
    module.FormCreate();
    EXPECT_EQ(module.ZpusobVyplneniPovinnehoMZD, expected) << value;
    // A unit header read from the module takes the rule.
    TLHC unit;
    // The rule is held by the module and handed on to the unit by this call, so a unit that never
    // passes through it would not follow the ini file.
    ApplyForestModelOptions(module, unit);
    EXPECT_EQ(unit.ZpusobVyplneniPovinnehoMZD, expected) << value;
  }
  fx.SetPhs("ZpusobVyplneniPovinnehoMZD", "");

  // Each switch of the forest model from its key: "ANO" upper-cased and
  // without blanks turns it on, anything else off.
  struct Switch { const char* key; bool TModelSwitches::*flag; };
  const Switch switches[] = {
      {"ODVOZ_TEZzHS", &TModelSwitches::ODVOZ_TEZzHS},
      {"VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt", &TModelSwitches::VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt},
      {"ZasetrovatHodnotnePrimesy", &TModelSwitches::ZasetrovatHodnotnePrimesy},
      {"probirky_Z_Tabulky", &TModelSwitches::probirky_Z_Tabulky},
      {"PocitatHSdleRavlinPostaru", &TModelSwitches::PocitatHSdleRavlinPostaru},
      {"triditKategoriePredHSdleRAVLIN", &TModelSwitches::triditKategoriePredHSdleRAVLIN},
      {"DoplnovatKtgZvlOchrZeSamostTabulek", &TModelSwitches::DoplnovatKtgZvlOchrZeSamostTabulek},
  };
  for (const Switch& c : switches)
    for (const auto& [value, on] : {std::pair{" a no ", true}, {"NE", false}, {"ANO", true}, {"ANOO", false}}) {
      // Blanks are removed inside the word as well, so " a no " reads as ANO. "ANOO" stays off
      // because the whole text must match. The NE case matters most for the switches that default
      // to on, such as PocitatHSdleRavlinPostaru.
      fx.SetPhs(c.key, value);
      TOvr98 module;
      module.FormCreate();
      // The model reference was taken once, before any module existed. It still shows the new
      // value because FormCreate writes into the shared switches rather than into a copy per
      // module.
      EXPECT_EQ(model.*c.flag, on) << c.key << "=" << value;
      fx.SetPhs(c.key, "");
    }

  // The code list without nature protection serves when it exists; the
  // second module's options are those the forest model keeps.
  Ovr98Fixture::Create(fx.Cis("ZVL_STBzOchr.DB"), {F("Kod", db::FieldType::Short), F("POPIS", db::FieldType::Alpha, 40)}, 1);
  // These two values are given to the first module only to be contradicted for the second, which
  // shows that FormCreate overwrites switches left by an earlier module.
  fx.SetPhs("Katastr6mist9Mist", "6mist");
  fx.SetPhs("probirky_Z_Tabulky", "ano");
  {
    TOvr98 module;
    module.FormCreate();
    EXPECT_TRUE(model.CiselnikZvlStBezOchrPrir);
    EXPECT_EQ(module.Tb_Zvl_Stat.GetTableName(), "ZVL_STBzOchr.DB");
    EXPECT_TRUE(module.Tb_Zvl_Stat.Active());
  }
  fx.SetPhs("Katastr6mist9Mist", "9mist");
  fx.SetPhs("probirky_Z_Tabulky", "NE");
  // The file ZVL_STBzOchr.DB still exists at this point, so an explicit NE must win over the
  // default that its presence would give.
  fx.SetPhs("CiselnikZvlStBezOchrPrir", "NE");
  TOvr98 second;
  second.FormCreate();
  EXPECT_EQ(model.Katastr6mist9Mist, "9mist");
  EXPECT_FALSE(model.probirky_Z_Tabulky);
  EXPECT_FALSE(model.CiselnikZvlStBezOchrPrir);
}

TEST(Ovr98, MissingOrganisationLevelsAreCreatedAndOfferedForEntry) {
  Ovr98Fixture fx;
  // The table has to be gone before FormCreate runs, because creating it and offering it for entry
  // are both part of opening the module.
  db::TableFile::DeleteTable(fx.Phs("ORGUR1.DB"));
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Zapiš čiselník správ( lesních závodů ).");
  TOvr98 module;
  module.FormCreate();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(r.Requests.at(0).Caption, "Tabulka");
  EXPECT_TRUE(module.TB_OrgUr1.Active());
  // The structure is read from the file on disk instead of through the module's table, so it is
  // the created file that is checked and not the component's own field list.
  auto file = db::TableFile::Open(fx.Phs("ORGUR1.DB"), db::OpenMode::ReadOnly);
  // This is an ASSERT because the lines below index the field list at 0 and 1.
  ASSERT_EQ(file->FieldCount(), 2);
  EXPECT_EQ(file->Fields()[0].name, "KOD");
  EXPECT_EQ(file->Fields()[0].type, db::FieldType::Long);
  EXPECT_EQ(file->Fields()[1].name, "POPIS");
  EXPECT_EQ(file->Fields()[1].type, db::FieldType::Alpha);
  EXPECT_EQ(file->Fields()[1].size, 20);
}

TEST(Ovr98, AMissingOlhIsReportedAndAMissingCodeTableEndsCreation) {
  Ovr98Fixture fx;
  db::TableFile::DeleteTable(fx.Phs("OLH.DB"));
  // Three missing tables get three different treatments in this test: OLH.DB is reported and left
  // closed, PorKtg.DB is created without a message, and CIS_LT.DB, deleted further down, makes
  // FormCreate throw.
  db::TableFile::DeleteTable(fx.Phs("PorKtg.DB"));
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Nelze otevřít tabulku OLH");
  {
    TOvr98 module;
    module.FormCreate();
    EXPECT_TRUE(r.AllAnswered());
    EXPECT_FALSE(module.TB_OLH.Active());
    EXPECT_TRUE(module.TB_PorKtg.Active());  // created when missing
    EXPECT_TRUE(module.TB_HS.Active());
    EXPECT_TRUE(module.TB_ODD.Active());
  }
  // The first module has gone out of scope here, so its tables no longer hold the file when it is
  // deleted.
  db::TableFile::DeleteTable(fx.Cis("CIS_LT.DB"));
  TOvr98 module;
  try {
    module.FormCreate();
    FAIL() << "no error";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), db::DbError::TableNotFound);
  }
  // A failed FormCreate does not roll back: tables opened before the failing step stay open until
  // the module is destroyed.
  EXPECT_TRUE(module.TB_ZJZ.Active());  // the steps before it were done
}

TEST(Ovr98, LeavesTheDataTablesOnTheirFirstRowsWithTheStoreyViewsRanged) {
  Ovr98Fixture fx;
  // The second argument is the base for the record IDs of the chain. With base 10 the subdivision
  // gets ID 12 and the storey ID 15; with base 20 the division gets 21 and the storey 25. The
  // numbers below rely on this.
  fx.AddDivisionChain(1, 10);
  fx.AddDivisionChain(2, 20);
  // Each pair is a kind of work and a row ID. Kind 12 goes to TB_Pror, 10 to TB_TEZOB, 11 to
  // TB_NAVRH, and 3 and 5 to TB_ZAL. The row with ID 900001 is of kind 11 but stays outside
  // TB_NAVRH, which is why that view counts one row.
  const int kinds[][2] = {{10, 100}, {11, 101}, {11, 900001}, {12, 102}, {3, 103}, {5, 104}};
  for (const auto& k : kinds) Ovr98Fixture::Insert(fx.Data("NAVRH.DB"), {N(15), I(k[0]), N(k[1]), T("BK")});
  Ovr98Fixture::Insert(fx.Data("NAVRH.DB"), {N(25), I(11), N(200), T("SM")});
  Ovr98Fixture::Insert(fx.Data("DREVINA.DB"), {N(15), N(300), T("BK")});
  TOvr98 module;
  module.FormCreate();
  EXPECT_EQ(module.TB_ODD.RecordCount(), 2);
  EXPECT_EQ(module.TB_ODD.FieldByName("ODD").AsInteger(), 1);
  EXPECT_EQ(module.TB_DL.RecordCount(), 1);
  EXPECT_EQ(module.TB_DL.FieldByName("ID").AsInteger(), 12);
  EXPECT_EQ(module.TB_ETAZ.FieldByName("ID").AsInteger(), 15);
  EXPECT_EQ(module.TB_DR.FieldByName("DR_ZKR").AsString(), "BK");
  EXPECT_EQ(module.TB_NAVRH.RecordCount(), 1);
  EXPECT_EQ(module.TB_NAVRH.FieldByName("ID").AsInteger(), 101);
  EXPECT_EQ(module.TB_TEZOB.RecordCount(), 1);
  EXPECT_EQ(module.TB_Pror.RecordCount(), 1);
  EXPECT_EQ(module.TB_ZAL.RecordCount(), 2);
  // This table follows the storey without a range on the kind, so it counts all six rows of storey
  // 15, including 900001, but not the row of storey 25.
  EXPECT_EQ(module.Tb_navrh1.RecordCount(), 6);
  // The finders stand ready on their tables.
  ASSERT_TRUE(module.FindOdd);
  EXPECT_TRUE(module.FindOdd->FindNumber(2));
  EXPECT_EQ(module.TB_ODD.FieldByName("ID").AsInteger(), 21);
  // Moving to the other division follows down to its storey; the hook ranges the views again.
  EXPECT_EQ(module.TB_ETAZ.FieldByName("ID").AsInteger(), 25);
  module.StoreyHook();
  EXPECT_EQ(module.TB_NAVRH.RecordCount(), 1);
  EXPECT_EQ(module.TB_NAVRH.FieldByName("N_Zkratka_Dreviny").AsString(), "SM");
  EXPECT_EQ(module.TB_TEZOB.RecordCount(), 0);
}

namespace {

// What the proposal views (thinning proposals, final cuts, thinnings,
// afforestation) show: the ID of the row each stands on, then the IDs of
// their rows. Reading them scrolls the views, as a window's grid does.
std::vector<std::vector<int>> ProposalViews(TOvr98& m) {
  std::vector<std::vector<int>> shown;
  // The order of this list fixes the order of the inner vectors in the expected values: thinning
  // proposals, final cuts, thinnings, afforestation.
  for (db::TTable* view : {&m.TB_Pror, &m.TB_TEZOB, &m.TB_NAVRH, &m.TB_ZAL}) {
    // The current row is noted before First moves the view, since afterwards it would be lost. An
    // empty view gives a lone -1; a view standing on 101 with rows 101 and 105 gives 101, 101,
    // 105.
    std::vector<int> ids{view->IsEmpty() ? -1 : view->FieldByName("ID").AsInteger()};
    for (view->First(); !view->Eof(); view->Next()) ids.push_back(view->FieldByName("ID").AsInteger());
    shown.push_back(ids);
  }
  return shown;
}

using Views = std::vector<std::vector<int>>;

}  // namespace

TEST(Ovr98, TheProposalViewsShowTheCurrentStoreysRowsThroughEditsPostsInsertsCancelsAndScrolls) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(1, 10);
  fx.AddDivisionChain(2, 20);
  // This adds a second storey, ID 16, beside storey 15 under the same parent 14, so that storeys
  // can be scrolled without leaving the division.
  Ovr98Fixture::Insert(fx.Data("ETAZ.DB"), {N(14), T("02"), N(16), I(50), T("")});
  // Each row holds the storey ID, the kind of work and the row ID. IDs are unique across storeys,
  // so a row shown under the wrong storey is recognised at once.
  const int rows[][3] = {{15, 10, 100}, {15, 11, 101}, {15, 11, 105}, {15, 12, 102}, {15, 3, 103},
                         {16, 11, 161}, {16, 5, 162},   {16, 7, 163},   {25, 11, 200}};
  for (const auto& r : rows) Ovr98Fixture::Insert(fx.Data("NAVRH.DB"), {N(r[0]), I(r[1]), N(r[2]), T("BK")});
  // Traced from the rows above: storey 15 has kind 12 in row 102, kind 10 in 100, kind 11 in 101
  // and 105, and kind 3 in 103. The first number of each list is the row the view stands on, so it
  // repeats the first row.
  const Views storey15 = {{102, 102}, {100, 100}, {101, 101, 105}, {103, 103}};
  const Views storey16 = {{-1}, {-1}, {161, 161}, {162, 162, 163}};
  const Views storey25 = {{-1}, {-1}, {200, 200}, {-1}};

  TOvr98 module;
  module.FormCreate();
  TOvr98& m = module;
  ASSERT_EQ(m.TB_ETAZ.FieldByName("ID").AsInteger(), 15);
  EXPECT_EQ(ProposalViews(m), storey15);
  m.StoreyHook();
  EXPECT_EQ(ProposalViews(m), storey15);

  // Scrolling the storeys; the views are ranged by the hook the windows call.
  m.TB_ETAZ.Next();
  m.StoreyHook();
  EXPECT_EQ(ProposalViews(m), storey16);
  m.TB_ETAZ.Prior();
  m.StoreyHook();
  // Calling the hook a second time on an unchanged storey must change nothing, because windows may
  // call it more often than the storey moves.
  m.StoreyHook();
  EXPECT_EQ(ProposalViews(m), storey15);

  // A storey edited and posted: its events range the views again.
  m.TB_ETAZ.Edit();
  // Reading the views here scrolls them while the storey is in edit state, and the edit has to
  // survive that for the Post below to work.
  EXPECT_EQ(ProposalViews(m), storey15);
  m.TB_ETAZ.FieldByName("VEK").SetAsInteger(60);
  m.TB_ETAZ.Post();
  EXPECT_EQ(ProposalViews(m), storey15);
  // Edited and cancelled: the master link shows the whole storey until the hook.
  m.TB_ETAZ.Edit();
  m.TB_ETAZ.Cancel();
  m.StoreyHook();
  EXPECT_EQ(ProposalViews(m), storey15);

  // A view scrolled, then the hook: back on its first row.
  m.StoreyHook();
  m.TB_NAVRH.Last();
  m.StoreyHook();
  EXPECT_EQ(m.TB_NAVRH.FieldByName("ID").AsInteger(), 101);

  // A row posted into the file through another view comes first in its view.
  m.Tb_navrh1.Append();
  // Vazba holds the ID of the storey a row belongs to. Storey 15 with kind 11 puts the new row
  // into the range of TB_NAVRH, and ID 99 sorts it ahead of 101.
  m.Tb_navrh1.FieldByName("Vazba").SetAsFloat(15);
  m.Tb_navrh1.FieldByName("N_Druh_vykonu").SetAsInteger(11);
  m.Tb_navrh1.FieldByName("ID").SetAsInteger(99);
  m.Tb_navrh1.Post();
  m.StoreyHook();
  const Views withNew = {{102, 102}, {100, 100}, {99, 99, 101, 105}, {103, 103}};
  EXPECT_EQ(ProposalViews(m), withNew);

  // A pending edit of a view is posted when the views are ranged again.
  m.StoreyHook();
  m.TB_NAVRH.Edit();
  m.TB_NAVRH.FieldByName("N_Zkratka_Dreviny").SetAsString("DB");
  // Ranging moves the view, so the open edit has to be settled first. It is posted and not
  // discarded, as the new species value two lines below shows.
  m.StoreyHook();
  EXPECT_EQ(m.TB_NAVRH.State(), db::dsBrowse);
  EXPECT_EQ(m.TB_NAVRH.FieldByName("N_Zkratka_Dreviny").AsString(), "DB");

  // A view reopened without its own event, and one whose scroll handler a
  // window replaced: both are ranged again, the window's handler still runs.
  m.StoreyHook();
  m.TB_ZAL.AfterOpen = nullptr;
  m.TB_ZAL.Close();
  m.TB_ZAL.Open();
  int scrolls = 0;
  m.TB_TEZOB.BeforeScroll = [&scrolls](db::TDataSet&) { ++scrolls; };
  // Dropping the range by hand leaves the view showing more than its kind while the storey is
  // unchanged, so the hook cannot rely on the storey ID alone to decide whether work is needed.
  m.TB_TEZOB.CancelRange();
  m.StoreyHook();
  EXPECT_EQ(ProposalViews(m), withNew);
  EXPECT_GT(scrolls, 0);

  // Another stand group's storey through the masters above the storey.
  m.StoreyHook();
  m.TB_ODD.Next();
  ASSERT_EQ(m.TB_ETAZ.FieldByName("ID").AsInteger(), 25);
  m.StoreyHook();
  EXPECT_EQ(ProposalViews(m), storey25);
  m.TB_ODD.First();
  m.StoreyHook();
  EXPECT_EQ(ProposalViews(m), withNew);
}

TEST(Ovr98, TwoModulesStandOpenUnderTheirOwnDatabaseNames) {
  Ovr98Fixture fx;
  TOvr98 source;
  source.FormCreate();
  // The source module gives up the names bound by FormCreate before the target's FormCreate takes
  // the same ones. Keep this order: each module must own its database names while both stand open.
  source.RebindDatabase(source.DB_zr98, "Bp_txV");
  source.RebindDatabase(source.Db_cisel98, "Bp_CisV");
  source.RebindDatabase(source.DB_ph98, "Bp_PHSV");
  TOvr98 target;
  target.FormCreate();
  target.RebindDatabase(target.DB_zr98, "Bp_txP");
  target.RebindDatabase(target.Db_cisel98, "Bp_CisP");
  target.RebindDatabase(target.DB_ph98, "Bp_PHSP");
  for (TOvr98* m : {&source, &target}) {
    EXPECT_TRUE(m->DB_zr98.Connected());
    EXPECT_TRUE(m->TB_ODD.Active());
    EXPECT_TRUE(m->TB_HS.Active());
    EXPECT_TRUE(m->Tb_DrevCis.Active());
    EXPECT_TRUE(m->Table2.Active());          // its file exists: opened with the move
    EXPECT_FALSE(m->Tb_VornaRSH.Active());    // no file: left closed
    EXPECT_FALSE(m->Tb_PLT_LT.Active());
  }
  EXPECT_EQ(source.TB_ODD.GetDatabaseName(), "Bp_txV");
  EXPECT_EQ(source.TB_HS.GetDatabaseName(), "Bp_PHSV");
  EXPECT_EQ(target.Tb_DrevCis.GetDatabaseName(), "Bp_CisP");
  EXPECT_EQ(target.DataDirectory(), fx.DataDir);
  // Opening every moved table leaves those without a file closed all the same.
  target.RebindDatabaseOpenAll(target.DB_ph98, "Bp_PHS2");
  EXPECT_EQ(target.Tb_VornaRSH.GetDatabaseName(), "Bp_PHS2");
  EXPECT_FALSE(target.Tb_VornaRSH.Active());
  EXPECT_TRUE(target.TB_HS.Active());
}

TEST(Ovr98, RebindingLeavesBrowsedTablesWhereTheyStandAndReopensEditedOnes) {
  Ovr98Fixture fx;
  // Three divisions are needed so that the table can stand on the middle one: a rebind that went
  // back to the first row would show 3 instead of 4.
  for (int odd : {3, 4, 5}) Ovr98Fixture::Insert(fx.Data("ODDELENI.DB"), {N(0), I(odd), N(odd)});
  TOvr98 module;
  module.FormCreate();
  module.TB_ODD.First();
  module.TB_ODD.Next();
  ASSERT_EQ(module.TB_ODD.FieldByName("ODD").AsInteger(), 4);
  // Edit state is what makes the difference for this table: it cannot be moved in place like a
  // browsed one, so it is closed and reopened, and comes back in browse state.
  module.TB_LHC.Edit();
  module.RebindDatabase(module.DB_ph98, "Bp_PHSV");
  module.RebindDatabase(module.DB_zr98, "Bp_txV");
  EXPECT_TRUE(module.TB_HS.Active());
  EXPECT_EQ(module.TB_HS.GetDatabaseName(), "Bp_PHSV");
  EXPECT_EQ(module.TB_ODD.GetDatabaseName(), "Bp_txV");
  EXPECT_EQ(module.TB_ODD.FieldByName("ODD").AsInteger(), 4);  // the row it stood on
  EXPECT_TRUE(module.TB_LHC.Active());
  EXPECT_EQ(module.TB_LHC.GetDatabaseName(), "Bp_txV");
  EXPECT_EQ(module.TB_LHC.State(), db::dsBrowse);  // closed and opened again
  EXPECT_TRUE(module.Table2.Active());
  EXPECT_FALSE(module.Tb_VornaRSH.Active());
  EXPECT_EQ(module.DataDirectory(), fx.DataDir);
}

TEST(Ovr98, EmptyDataTablesAsksOnlyWhenThereIsMoreThanAnEmptyDivision) {
  Ovr98Fixture fx;
  Application().ResetTerminated();
  // Counts the rows in the file itself, so data still pending in a module's table is not seen.
  // Post and close the tables first.
  auto rows = [&](const char* file) { return db::TableFile::Open(fx.Data(file), db::OpenMode::ReadOnly)->RecordCount(); };
  {
    // A single division numbered 0 counts as an empty one, so the call answers Empty without a
    // dialog, even though the file does hold a record.
    Ovr98Fixture::Insert(fx.Data("ODDELENI.DB"), {N(1), I(0), N(2)});
    TOvr98 module;
    module.FormCreate();
    EXPECT_EQ(module.AskEmptyDataTables(true), TOvr98::TEmptyAnswer::Empty);  // no question
    module.EmptyDataTables();
    EXPECT_TRUE(module.TB_ODD.Active());
  }
  EXPECT_EQ(rows("ODDELENI.DB"), 0);
  EXPECT_EQ(rows("LHC.DB"), 0);
  // ID.DB is spared by the emptying: its one row remains here and again after the full run below.
  EXPECT_EQ(rows("ID.DB"), 1);

  fx.AddDivisionChain(1, 10);
  fx.AddDivisionChain(2, 20);
  fx.AddDivisionChain(3, 30);
  auto& r = rtl::test::Responder();
  using A = TOvr98::TEmptyAnswer;
  struct Case { int answer; int64_t left; bool terminated; A result; };
  // The order matters: the two refusals leave the three divisions for the next case, and the
  // consent that deletes them comes last. The "no to all" answer keeps the data as well, but also
  // ends the program.
  const Case cases[] = {{rtl::mrNo, 3, false, A::Keep}, {rtl::mrNoToAll, 3, true, A::End}, {rtl::mrYes, 0, false, A::Empty}};
  for (const Case& c : cases) {
    Application().ResetTerminated();
    r.Expect(c.answer, "Data obsahují 3 různých oddělení.");
    TOvr98 module;
    module.FormCreate();
    // Asking does not delete anything; it only returns the decision, and the caller has to run
    // EmptyDataTables when the answer is Empty.
    const A answer = module.AskEmptyDataTables(true);
    EXPECT_EQ(answer, c.result) << c.answer;
    if (answer == A::Empty) module.EmptyDataTables();
    EXPECT_TRUE(r.AllAnswered());
    const rtl::DialogRequest& q = r.Requests.back();
    EXPECT_EQ(q.Caption, "Dotaz na úplné vymazání zdroje");
    EXPECT_EQ(q.Lines[0], "Vymazat všechna data ze zdroje ?");
    EXPECT_EQ(q.Lines[2], fx.DataDir);
    EXPECT_EQ(q.ButtonCaptions.back(), "ukončit");
    EXPECT_EQ(q.DefaultResult, rtl::mrYes);
    // Must come before the counts below, which read the files and not the module's tables.
    module.PostAndCloseDataTables();
    EXPECT_EQ(rows("ODDELENI.DB"), c.left) << c.answer;
    EXPECT_EQ(rows("ETAZ.DB"), c.left) << c.answer;
    EXPECT_EQ(Application().Terminated(), c.terminated) << c.answer;
  }
  EXPECT_EQ(rows("ID.DB"), 1);
  Application().ResetTerminated();
}

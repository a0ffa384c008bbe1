/*
 * Runs the table upgrades of TOvr98 against real files on disk and checks the columns, keys,
 * indexes and rows they leave. A test builds an Ovr98Fixture, reshapes some of its tables with
 * Create, and then constructs the module, whose FormCreate already performs part of the upgrades.
 * Results are read through separate db::TableFile handles, so module tables are closed, or the
 * module destroyed, where files are about to be replaced or compared. Messages go to a responder
 * shared by the tests, and an expected text has to be registered before the call that shows it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "db/Errors.h"
#include "Ovr98Fixture.h"
#include "Ovr98StructureSupport.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "rtl/Files.h"
#include "store/Ovr98.h"

using namespace store::test;
using db::FieldType;

namespace {

// Walks the columns of the earlier snapshot only, so columns an upgrade added are ignored, while a
// lost one makes at() throw. Equal row counts plus every old ID being found mean that no row was
// added or dropped. The ASSERTs leave just this helper; the calling test carries on.
void ExpectSameRows(const TableRows& before, const std::string& path) {
  TableRows after = ReadTableRows(path);
  ASSERT_EQ(after.size(), before.size()) << path;
  for (const auto& [id, row] : before) {
    auto it = after.find(id);
    ASSERT_NE(it, after.end()) << path << " ID " << id;
    for (const auto& [column, value] : row) EXPECT_EQ(it->second.at(column), value) << path << " " << column;
  }
}

// An old data directory: PS, ETAZ and BEZLESI without the later columns,
// with rows and a secondary index, and no ZvlSt.db.
void WriteOldLayout(const Ovr98Fixture& fx) {
  fx.AddDivisionChain(12, 10);
  fx.AddDivisionChain(13, 20);
  // The 60-character text fills BZL_VYUZ to its old width, so a cut during widening would show.
  // The last row has no value there, which checks that an empty field survives the copy too.
  Ovr98Fixture::Create(fx.Data("BEZLESI.DB"),
                       {F("VAZBA", FieldType::Number), F("BZL", FieldType::Alpha, 3), F("ID", FieldType::Number),
                        F("BZL_VYUZ", FieldType::Alpha, 60)},
                       3,
                       {{N(13), T("1"), N(31), T(std::string(60, 'x'))},
                        {N(13), T("2"), N(32), T("louka u potoka")},
                        {N(23), T("1"), N(33), db::Value()}});
  // The handle is exclusive, so it is released below before the snapshots and the module open PS
  // again.
  auto ps = db::TableFile::Open(fx.Data("PS.DB"), db::OpenMode::Exclusive);
  db::IndexDef byPsk;
  byPsk.name = "PSK";
  byPsk.fields = {1};
  ps->AddIndex(byPsk);
  ps->Flush();
  ps.reset();
  db::TableFile::DeleteTable(fx.Data("ZvlSt.DB"));
}

// FormCreate comes first because the other steps work on the module it has set up. It does not add
// every column itself: StareOzn, for one, is still missing after it and comes from
// AddColumnsStareOzn.
void RunEveryUpgrade(TOvr98& module) {
  module.FormCreate();
  module.UpgradeBrColumns();
  module.AddColumnsStareOzn();
  module.AddColumnsCilHS();
  module.UpgradePsTable();
  module.UpgradeEtazTable();
}

}  // namespace

TEST(Ovr98Structure, AnOldLayoutIsBroughtUpToDateKeepingEveryRowAndASecondRunChangesNothing) {
  Ovr98Fixture fx;
  WriteOldLayout(fx);
  std::map<std::string, TableRows> before;
  for (const char* t : {"PS.DB", "ETAZ.DB", "BEZLESI.DB", "POROST.DB", "DREVINA.DB", "NAVRH.DB"})
    before[t] = ReadTableRows(fx.Data(t));
  {
    // The module lives in its own block so that its tables are let go before the files are read
    // back.
    TOvr98 module;
    RunEveryUpgrade(module);
  }
  for (const auto& [t, rows] : before) ExpectSameRows(rows, fx.Data(t));

  auto bzl = db::TableFile::Open(fx.Data("BEZLESI.DB"), db::OpenMode::ReadOnly);
  const db::FieldDef& vyuz = bzl->Fields().at(size_t(bzl->FindField("BZL_VYUZ")));
  // Grown from the 60 characters of WriteOldLayout. The next check relies on FindField giving a
  // negative index for a column that is absent.
  EXPECT_EQ(vyuz.size, 70);
  EXPECT_LT(bzl->FindField("BZL_VYUZ_pom"), 0);
  auto ps = db::TableFile::Open(fx.Data("PS.DB"), db::OpenMode::ReadOnly);
  for (const char* c : {"StareOzn", "StareOzn_br", "CIL_HS", "LVS", "LVS_BR", "PLT", "SCHU_KOD_BR", "PSK_br", "TXTNEPIS",
                        "PocCasti", "CISLO_TEL"})
    EXPECT_GE(ps->FindField(c), 0) << c;
  EXPECT_GE(ps->FindIndex("PSK"), 0);  // the secondary index came back with the table
  auto etaz = db::TableFile::Open(fx.Data("ETAZ.DB"), db::OpenMode::ReadOnly);
  for (const char* c : {"KVAL_HS", "KVAL_HS_BR", "EtVedle", "EtVedle_BR", "TBH_P", "ProcentoTBH_br", "ETAZ_br"})
    EXPECT_GE(etaz->FindField(c), 0) << c;
  EXPECT_LT(etaz->FindField("STR_VRS"), 0);  // not the park edition

  auto zvl = db::TableFile::Open(fx.Data("ZvlSt.DB"), db::OpenMode::ReadOnly);
  std::vector<std::string> names;
  for (const auto& f : zvl->Fields()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"VAZBA", "ID", "ZVL_STATUT", "ZVL_STATUT_BR", "IZVL_STAT"}));
  EXPECT_EQ(zvl->KeyFieldCount(), 2);
  // Released before the second run, which opens the same tables again and whose files are compared
  // byte for byte.
  bzl.reset();
  ps.reset();
  etaz.reset();
  zvl.reset();

  // No working copy is left in the program folder.
  for (const auto& e : std::filesystem::directory_iterator(fx.Home))
    EXPECT_FALSE(e.is_regular_file() && e.path().extension() != ".ini") << e.path();

  // Comparing bytes is stricter than comparing rows: a table rewritten with the same content, or a
  // file added to the folder, would also show. CestaKopie is emptied because the first run may
  // have left a path in it.
  std::map<std::string, std::string> files = FolderBytes(fx.DataDir);
  CestaKopie.clear();
  {
    TOvr98 module;
    RunEveryUpgrade(module);
  }
  EXPECT_EQ(CestaKopie, "");  // no copy step ran
  EXPECT_EQ(FolderBytes(fx.DataDir), files);
}

// FormCreate runs while the tables are still intact, so the damage is met by UpgradeTables alone.
// DREVINA is cut back as a marker: GEN_PUVOD still missing at the end shows that the upgrade
// stopped before reaching that table.
TEST(Ovr98Structure, AnEtazThatCannotBeOpenedNorRepairedEndsTheUpgradeAtBB5) {
  Ovr98Fixture fx;
  TOvr98 module;
  module.FormCreate();
  module.PostAndCloseDataTables();
  // DREVINA loses its later columns, then ETAZ is damaged.
  Ovr98Fixture::Create(fx.Data("DREVINA.DB"),
                       {F("VAZBA", FieldType::Number), F("ID", FieldType::Number), F("DR_ZKR", FieldType::Alpha, 3)}, 2);
  std::string damaged = "not a table at all";
  {
    // The block closes the stream, so the text is on disk before UpgradeTables tries to open the
    // file.
    std::ofstream f(rtl::LocalPath(fx.Data("ETAZ.DB")), std::ios::binary | std::ios::trunc);
    f << damaged;
  }
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Nemohu otevřít tabulku ETAZ.DB. Chyba na BB5");
  module.UpgradeTables();
  EXPECT_TRUE(r.AllAnswered());
  ASSERT_EQ(r.Shown.size(), 1u);
  EXPECT_EQ(r.Shown[0], "Nemohu otevřít tabulku ETAZ.DB. Chyba na BB5");
  EXPECT_EQ(FolderBytes(fx.DataDir).at("ETAZ.DB"), damaged);
  EXPECT_LT(db::TableFile::Open(fx.Data("DREVINA.DB"), db::OpenMode::ReadOnly)->FindField("GEN_PUVOD"), 0);
}

TEST(Ovr98Structure, FaceOnAStandGroupTableWithTypmanagRaisesTheDuplicateColumnError) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  Ovr98Fixture::Create(fx.Data("PS.DB"),
                       {F("VAZBA", FieldType::Number), F("PSK", FieldType::Alpha, 3), F("ID", FieldType::Number),
                        F("TYPMANAG", FieldType::Alpha, 12)},
                       3, {{N(13), T("1a"), N(14), T("typ")}});
  TOvr98 module;
  module.FormCreate();
  // Taken after FormCreate, so the comparison covers just what AddColumnsFace does.
  TableRows before = ReadTableRows(fx.Data("PS.DB"));
  try {
    module.AddColumnsFace();
    ADD_FAILURE() << "no error";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), db::DbError::DuplicateField);
  }
  EXPECT_TRUE(module.TB_SK.Active());
  // The failed call must leave TB_SK open and without FACE: one duplicate column rejects the whole
  // addition. On a module table FindField returns a null pointer for a missing column, not a
  // negative index.
  EXPECT_EQ(module.TB_SK.FindField("FACE"), nullptr);
  module.TB_SK.Close();
  ExpectSameRows(before, fx.Data("PS.DB"));
}

TEST(Ovr98Structure, TheParkEditionFillsStrVrsFromEkolHodAndAddsTheZones) {
  for (bool park : {false, true}) {
    Ovr98Fixture fx;
    // Set before the module is constructed, since FormCreate decides by it whether to add the park
    // columns.
    fx.SetPhs("VerzeProNarodniPark", park ? "ANO" : "NE");
    fx.AddDivisionChain(12, 10);
    fx.AddDivisionChain(13, 20);
    {
      auto etaz = db::TableFile::Open(fx.Data("ETAZ.DB"));
      for (int64_t i = 0; i < etaz->RecordCount(); ++i) {
        db::Record row = etaz->Read(i);
        // The two storeys get different texts, so a fill that copied one row's value to all rows
        // would fail the comparison at the end.
        row[4] = T(i == 0 ? "A1" : "B2");
        etaz->Update(i, row);
      }
      etaz->Flush();
    }
    {
      TOvr98 module;
      module.FormCreate();
    }
    auto etaz = db::TableFile::Open(fx.Data("ETAZ.DB"), db::OpenMode::ReadOnly);
    auto porost = db::TableFile::Open(fx.Data("POROST.DB"), db::OpenMode::ReadOnly);
    int strVrs = etaz->FindField("STR_VRS");
    // Comparing with park covers both passes: the column must be there for true and absent for
    // false.
    EXPECT_EQ(strVrs >= 0, park);
    EXPECT_EQ(porost->FindField("ZONACE") >= 0, park);
    EXPECT_EQ(porost->FindField("CISLO_ZONY") >= 0, park);
    if (park && strVrs >= 0) {
      ASSERT_EQ(etaz->RecordCount(), 2);
      for (int64_t i = 0; i < 2; ++i) EXPECT_EQ(etaz->Get(i, strVrs).AsText(), etaz->Get(i, 4).AsText());
    }
  }
}

// Raises the point of failure one write at a time: n = 0, 1, 2 and so on, until AddColumnsStareOzn
// gets through. After each pass the old rows must be intact, and StareOzn may be present only in
// the pass that succeeded. The limit of 200 ends the loop if the call never succeeds.
TEST(Ovr98Structure, AFailedWriteAtAnyPointLeavesTheTableAsItWasOrWhollyUpgraded) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  fx.AddDivisionChain(13, 20);
  TOvr98 module;
  module.FormCreate();
  module.TB_SK.Close();
  TableRows before = ReadTableRows(fx.Data("PS.DB"));
  // A failed copy-back is reported; the messages are collected here.
  rtl::TScriptedResponder reports;
  std::vector<std::string> shown;
  reports.OnUnexpected = [&](const std::string& text) { shown.push_back(text); };
  // Replaces the shared responder, which would not expect these messages. The object is local, so
  // the shared one is put back after the loop.
  rtl::SetUserInteraction(&reports);
  bool done = false;
  int failures = 0;
  for (int n = 0; !done && n < 200; ++n) {
    db::FailTableWritesAfter(n);
    try {
      module.AddColumnsStareOzn();
      done = true;
    } catch (const std::exception&) {
      ++failures;
    }
    // Switched off before the checks, so the injected failure cannot hit Close or spill into the
    // next pass.
    db::FailTableWritesAfter(-1);
    module.TB_SK.Close();
    ExpectSameRows(before, fx.Data("PS.DB"));
    auto ps = db::TableFile::Open(fx.Data("PS.DB"), db::OpenMode::ReadOnly);
    EXPECT_EQ(ps->FindField("StareOzn") >= 0, done) << n;
  }
  rtl::SetUserInteraction(&rtl::test::Responder());
  EXPECT_TRUE(done);
  EXPECT_GE(failures, 3);  // the copy out, the restructure and the copy back each failed once
  ASSERT_FALSE(shown.empty());
  for (const std::string& text : shown) EXPECT_NE(text.find("Kopie zůstala zachována."), std::string::npos) << text;
}

TEST(Ovr98Structure, MissingTablesAreCreatedAndAnExistingOneIsNeverReplaced) {
  Ovr98Fixture fx;
  db::TableFile::DeleteTable(fx.Phs("PorCHKO.DB"));
  {
    TOvr98 module;
    module.FormCreate();
    EXPECT_TRUE(module.Tb_PorCHKO.Active());
  }
  auto chko = db::TableFile::Open(fx.Phs("PorCHKO.DB"), db::OpenMode::ReadOnly);
  std::vector<std::string> names;
  for (const auto& f : chko->Fields()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ODDELENI", "DILEC", "POROST", "PSKBzlJP", "ID", "CHKO_KOD", "CHKO_Z_KOD",
                                             "NAZEV", "TEXT"}));
  EXPECT_EQ(chko->KeyFieldCount(), 5);
  chko.reset();

  // The row is the evidence: had CreateZvlStTable replaced the file, the record count at the end
  // would be 0 instead of 1.
  Ovr98Fixture::Insert(fx.Data("ZvlSt.DB"), {N(3), N(40), T("A")});
  TOvr98 module;
  module.FormCreate();
  module.Tb_ZvlSt.Close();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "nemuzu vytvorit tabulku \"ZvlSt.DB\"");
  module.CreateZvlStTable();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(db::TableFile::Open(fx.Data("ZvlSt.DB"), db::OpenMode::ReadOnly)->RecordCount(), 1);
}

TEST(Ovr98Structure, ATargetWithoutPodilEtIsRefused) {
  Ovr98Fixture fx;
  TOvr98 module;
  module.FormCreate();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Data do kterých by se mělo ukládat nejsou kompatibilní s silvarex2011. Převod se neprovede.");
  // Starts as true, so the false checked below can only come from the call.
  bool ok = true;
  module.CheckTargetHasPodilEt(ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(Application().Terminated());
  // The application object outlives this test, and a flag left set would carry over to later ones.
  Application().ResetTerminated();
}

TEST(Ovr98Structure, ManagementSetTablesGetTheirLaterColumnsKeepingTheirRows) {
  Ovr98Fixture fx;
  Ovr98Fixture::Create(fx.Phs("KATASTRY.DB"), {F("KU_KOD", FieldType::Long), F("NAZEV", FieldType::Alpha, 40)}, 1,
                       {{I(600001), T("Lhota")}});
  Ovr98Fixture::Create(fx.Phs("TAB_HS.DB"),
                       {F("CISLO_HS", FieldType::Short), F("NAZEV_HS", FieldType::Alpha, 30), F("OBMYTI", FieldType::Number),
                        F("OBN_DOBA", FieldType::Number), F("POC_OBNOVY", FieldType::Number)},
                       1, {{I(1), T("HS 1"), N(100), N(20), N(2)}});
  {
    TOvr98 module;
    module.FormCreate();
  }
  auto ku = db::TableFile::Open(fx.Phs("KATASTRY.DB"), db::OpenMode::ReadOnly);
  EXPECT_GE(ku->FindField("ORP"), 0);
  ASSERT_EQ(ku->RecordCount(), 1);
  EXPECT_EQ(ku->Get(0, 1).AsText(), "Lhota");
  auto hs = db::TableFile::Open(fx.Phs("TAB_HS.DB"), db::OpenMode::ReadOnly);
  // TAB_HS was created with five columns at positions 0 to 4, so the new ones must follow at 5 and
  // 6, leaving the old positions unchanged.
  EXPECT_EQ(hs->FindField("ODVOZ_TEZ"), 5);
  EXPECT_EQ(hs->FindField("SEST_DTO"), 6);
  ASSERT_EQ(hs->RecordCount(), 1);
  EXPECT_EQ(hs->Get(0, 1).AsText(), "HS 1");
}

TEST(Ovr98Structure, ProcHsIsAddedOnTheCurrentStoreyRowAndASecondAdditionIsReported) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  TOvr98 module;
  module.FormCreate();
  // Notes the current row, because adding the column must come back to the same storey, ID 15, and
  // leave it in edit state.
  ASSERT_EQ(module.TB_ETAZ.FieldByName("ID").AsString(), "15");
  module.AddColumnProcHs();
  EXPECT_NE(module.TB_ETAZ.FindField("PROC_HS"), nullptr);
  EXPECT_EQ(module.TB_ETAZ.State(), db::dsEdit);
  EXPECT_EQ(module.TB_ETAZ.FieldByName("ID").AsString(), "15");
  // Ends the edit that AddColumnProcHs left open, so the snapshot is taken from a stored row.
  module.TB_ETAZ.Post();
  TableRows before = ReadTableRows(fx.Data("ETAZ.DB"));
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Do tabulky etaz nelze přidat kolonku PROC_HS.");
  // PROC_HS exists by now. Unlike AddColumnsFace, which throws on a duplicate, this call reports
  // it with a message and leaves the table open with its rows unchanged.
  module.AddColumnProcHs();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_TRUE(module.TB_ETAZ.Active());
  ExpectSameRows(before, fx.Data("ETAZ.DB"));
}

// pxlib reads the tables that the structure upgrades rewrote.
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include "Ovr98Fixture.h"
#include "rtl/Files.h"
#include "store/Ovr98.h"

using namespace store::test;

TEST(Ovr98Oracle, PxlibReadsEveryUpgradedTable) {
  Ovr98Fixture fx;
  fx.AddDivisionChain(12, 10);
  fx.AddDivisionChain(13, 20);
  Ovr98Fixture::Create(fx.Data("BEZLESI.DB"),
                       {F("VAZBA", db::FieldType::Number), F("BZL", db::FieldType::Alpha, 3),
                        F("ID", db::FieldType::Number), F("BZL_VYUZ", db::FieldType::Alpha, 60)},
                       3, {{N(13), T("1"), N(31), T("louka")}, {N(23), T("2"), N(32), T("pastvina")}});
  // ZvlSt.DB is removed on purpose. The loop below opens it again, so one of the module's steps
  // has to create it anew.
  db::TableFile::DeleteTable(fx.Data("ZvlSt.DB"));
  {
    // The module lives in its own block, so it is destroyed before pxlib opens the same files.
    TOvr98 module;
    module.FormCreate();
    module.UpgradeBrColumns();
    module.AddColumnsStareOzn();
    module.AddColumnsCilHS();
    module.UpgradePsTable();
    module.UpgradeEtazTable();
  }
  PX_boot();
  for (const char* name : {"PS.DB", "ETAZ.DB", "BEZLESI.DB", "ZvlSt.DB", "POROST.DB", "DREVINA.DB", "NAVRH.DB"}) {
    auto ours = db::TableFile::Open(fx.Data(name), db::OpenMode::ReadOnly);
    std::string path = rtl::LocalPath(fx.Data(name));
    pxdoc_t* px = PX_new();
    ASSERT_EQ(PX_open_file(px, path.c_str()), 0) << name;
    EXPECT_EQ(PX_get_num_fields(px), ours->FieldCount()) << name;
    int count = PX_get_num_records(px);
    EXPECT_EQ(count, ours->RecordCount()) << name;
    int vazba = ours->FindField("VAZBA");
    for (int i = 0; i < count; ++i) {
      pxval_t** rec = PX_retrieve_record(px, i);
      ASSERT_NE(rec, nullptr) << name << " " << i;
      // The index found through our own reader also addresses the pxlib record, because both
      // number the fields by position. It is negative for a table without VAZBA, and then no value
      // is compared.
      if (vazba >= 0 && rec[vazba]->type == pxfNumber) {
        EXPECT_DOUBLE_EQ(rec[vazba]->value.dval, ours->Get(i, vazba).AsFloat()) << name;
      }
      for (int f = 0; f < ours->FieldCount(); ++f) {
        // The caller owns the record array, its fields and their alpha strings. A string is freed
        // before its field, since the field holds the pointer to it.
        if ((rec[f]->type == pxfAlpha) && rec[f]->value.str.val) px->free(px, rec[f]->value.str.val);
        px->free(px, rec[f]);
      }
      px->free(px, rec);
    }
    PX_close(px);
    PX_delete(px);
  }
  PX_shutdown();
}

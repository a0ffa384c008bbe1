// The forest-unit object's export operations over a 1998 directory, with a
// reader double that gives every division one stand with one species row.
#include <gtest/gtest.h>

#include <memory>

#include "Ovr98Fixture.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "store/Ovr98.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace {

// The hook it installs is process-wide and its lambda captures this, so the double must stay alive
// and in place while divisions are read. The number of divisions handed out is kept in reads.
struct ExportReaderDouble {
  int reads = 0;
  ExportReaderDouble() {
    TParadox98DivisionIO io;
    io.NactiOddeleni = [this](TOvr98& ovr, bool, TStatusControl*) {
      ++reads;
      auto* division = new TOddeleni;
      // The number is taken from the current record of TB_ODD before Next moves on; one call
      // therefore yields one division and leaves the cursor on the following record.
      division->ODD = ovr.TB_ODD.FieldByName("ODD").AsInteger();
      division->GetDilecMN()->SetNovyPrvek("1");
      auto* dil = static_cast<TDilec*>(division->GetDilecMN()->GetAktualniPrvek());
      dil->GetPorostMN()->SetNovyPrvek("a");
      auto* por = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
      por->MAJ_KOD = "5";
      por->GetPorostniSkupinaMN()->SetNovyPrvek("1");
      auto* psk = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->GetAktualniPrvek());
      psk->KU_KOD = 600001;
      psk->GetEtazMN()->SetNovyPrvek("1");
      static_cast<TEtaz*>(psk->GetEtazMN()->GetAktualniPrvek())->GetDrevinaMN()->SetNextElement(new TDrevina);
      ovr.TB_ODD.Next();
      return division;
    };
    SetParadox98DivisionIO(io);
  }
  // An empty set of functions replaces the lambda, which would otherwise keep a dangling pointer
  // into later tests.
  ~ExportReaderDouble() { SetParadox98DivisionIO({}); }
};

}  // namespace

TEST(LesniCelekExport, CountsAndGroupsWalkTheHeldModule) {
  ui::test::EnsureApplication();
  store::test::Ovr98Fixture fx;
  fx.AddDivisionChain(7, 10);
  fx.AddDivisionChain(12, 20);
  ExportReaderDouble io;
  auto unit = std::make_unique<TLesniCelek>();
  unit->DataSourceKind = 2;
  unit->GetOvr98();
  // Two divisions with one species row each give 2, and the next check shows that counting them
  // took one read per division.
  EXPECT_EQ(unit->CountPPRows(), 2);
  EXPECT_EQ(io.reads, 2);
  EXPECT_EQ(unit->CountBZLRows(), 0);
  EXPECT_EQ(unit->CountCPPRows(), 2);  // one completed parcel part per stand group
  EXPECT_EQ(unit->CountMajRows(), 1);  // owner 5, kind 0, cadastral area 600001 in both divisions
  TEntity* groups = unit->GetKatDleMaj();
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(unit->FindByName("KatDleMaj"), groups);
  // Kept as a baseline, because the counts and the grouping above have already raised the counter.
  // Two more reads then mean one fresh pass over both divisions.
  const int reads = io.reads;
  unit->BuildKatDleMaj();  // built anew
  EXPECT_EQ(io.reads, reads + 2);
  EXPECT_NE(unit->GetKatDleMaj(), nullptr);
  // The divisions walked through for the counts do not remain in the unit's own division set.
  EXPECT_EQ(unit->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 0);
}

TEST(LesniCelekExport, AttachingA1997ModuleRecordsTheLoadingKind) {
  struct Ovr97Stub : TOvr97Module {
    db::TTable table;
    db::TTable& OddeleniTable() override { return table; }
    std::string StandDataParam() override { return "PATH=/data"; }
    std::string ManagementSetParam() override { return "PATH=/phs"; }
    TOddeleni* NactiOddeleni(TStatusControl*) override { return nullptr; }
    TOddeleni* LoadDivision(int32_t) override { return nullptr; }
    void NactiLHC(TLHC&) override {}
    void NastavTabulkyCiselniku(tciselnik&) override {}
  };
  TLesniCelek unit;
  // Starts from the 1998 text so that the change to the 1997 one can only come from attaching the
  // module.
  unit.JakBylNacten = "Silvarex98-Paradox";
  unit.SetOvr97(std::make_unique<Ovr97Stub>());
  EXPECT_EQ(unit.JakBylNacten, "Silvarex97-Paradox");
  EXPECT_TRUE(unit.HasOvr97());
}

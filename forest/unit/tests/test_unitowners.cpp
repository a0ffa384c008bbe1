// The owners of a forest unit: the owners set built by walking the divisions
// of a 1998 directory (reader doubles), the owners' separate table, the
// divisions of one owner, and the sources that give no owners list.
#include <gtest/gtest.h>

#include <memory>

#include "codelists/CiselNerion.h"
#include "codelists/Owners.h"
#include "db/MemTable.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "forest/TableMapping.h"
#include "framework/Utilities.h"
#include "Ovr98Fixture.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"
#include "unit/PripojeniMajitele.h"
#include "unit/UnitList.h"

using namespace store::test;

namespace {

// The new element is read back as the set's current one, so this works only while SetNovyPrvek
// leaves its element current. The cast is unchecked: E must be the class the set really creates.
template <class E, class S>
E* AddPlanPart(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// Every division holds compartment 1 with stand A of owner 2/17 and stand B
// of owner 1/4, and compartment 2 with stand C of owner 1/4.
TOddeleni* OwnersDivisionOfRow(db::TTable& odd) {
  // The row the table stands on gives just the division number, once as a number and once as text;
  // the stands are the same for all rows. The caller receives a bare pointer and takes over the
  // object.
  auto* division = new TOddeleni;
  division->ODD = odd.FieldByName("ODD").AsInteger();
  division->Puvodni_oznaceni = odd.FieldByName("ODD").AsString();
  auto stand = [](TDilec* compartment, const char* por, int32_t kind, const char* code) {
    auto* p = AddPlanPart<TPorost>(compartment->GetPorostMN(), por);
    p->POR = por;
    p->MAJ_DRUH = kind;
    p->MAJ_KOD = code;
  };
  auto* first = AddPlanPart<TDilec>(division->GetDilecMN(), "1");
  first->DIL = "1";
  stand(first, "A", 2, "17");
  stand(first, "B", 1, "4");
  auto* second = AddPlanPart<TDilec>(division->GetDilecMN(), "2");
  second->DIL = "2";
  stand(second, "C", 1, "4");
  return division;
}

// The reader doubles capture this fixture and log into `read`, so a test can compare which rows
// were visited and in what order. They are installed before the unit is made and replaced after it
// is gone.
struct UnitOwners : ::testing::Test {
  Ovr98Fixture fx;
  std::vector<int32_t> read;  // the divisions the reader gave, in order
  std::unique_ptr<TLesniCelek> unit;

  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    // The division numbers have gaps, so a number such as 99 finds no row.
    fx.AddDivisionChain(3, 10);
    fx.AddDivisionChain(5, 20);
    fx.AddDivisionChain(7, 30);
    TParadox98DivisionIO io;
    // Sequential reading: the division is built from the current row before the table moves on.
    // Without the Next call the walk would meet the same row again.
    io.NactiOddeleni = [this](TOvr98& ovr, bool, TStatusControl*) {
      TOddeleni* division = OwnersDivisionOfRow(ovr.TB_ODD);
      read.push_back(division->ODD);
      ovr.TB_ODD.Next();
      return division;
    };
    // Lookup by number scans from the first row, wherever the table stood before, and leaves the
    // table on the row it found. An unknown number runs to the end, gives nullptr and is not
    // logged in `read`.
    io.NajdiANactiOddeleni = [this](TOvr98& ovr, int32_t odd, bool) -> TOddeleni* {
      for (ovr.TB_ODD.First(); !ovr.TB_ODD.Eof(); ovr.TB_ODD.Next())
        if (ovr.TB_ODD.FieldByName("ODD").AsInteger() == odd) {
          read.push_back(odd);
          return OwnersDivisionOfRow(ovr.TB_ODD);
        }
      return nullptr;
    };
    SetParadox98DivisionIO(io);
    unit = std::make_unique<TLesniCelek>();
    unit->DataSourceKind = 2;
  }
  void TearDown() override {
    // The unit goes first, while the doubles it may call are still in place; then they are
    // cleared, because they hold a pointer to this fixture.
    unit.reset();
    SetParadox98DivisionIO({});
  }
  // The code-list sets; this program folder has no document table.
  TmajetkyMN* Owners() {
    // The answer is queued before the getter runs, since the message comes up during that call.
    rtl::test::Responder().Expect(rtl::mrOk, "Problémy v tabulce");
    return unit->GetCiselNerion()->GetMajetkyMN();
  }
  static Tmajetky* AddOwner(TmajetkyMN* owners, const char* kind, const char* code, const char* manager) {
    auto* owner = new Tmajetky;
    owner->MAJ_DRUH_C = kind;
    owner->MAJ_KOD_C = code;
    owner->ODB_SPR_C = manager;
    owners->SetNextElement(owner);
    return owner;
  }
  // Writes division, compartment and stand without separators, so stand A in compartment 1 of
  // division 3 becomes "31A;". The order of the rows is kept, and comparing the text checks it
  // too.
  static std::string Stands(Tmajetky* owner) {
    std::string out;
    for (TElement* e : owner->GetMajPoPorostech()->Prvky()) {
      auto* row = static_cast<TMajPoPorostech*>(e);
      out += std::to_string(row->ODD) + row->DIL + row->POR + ";";
    }
    return out;
  }
};

TEST_F(UnitOwners, TheOwnersListWalksEveryDivisionOnce) {
  TmajetkyMN* before = Owners();
  ASSERT_NE(before, nullptr);
  // The same owner twice with different managers.
  AddOwner(before, "2", "17", "Novák");
  // Owner 1/4 is left out on purpose of the starting set: it can enter the list only through the
  // stands met in the walk.
  AddOwner(before, "2", "17", "Dvořák");
  // The owners' separate table of the directory.
  using FT = db::FieldType;
  auto field = [](const char* name, FT type, int size = 0) {
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
  };
  // The keys here are numbers while the owners hold theirs as text, so 1 and 4 must match "1" and
  // "4". Row 9/9 belongs to no stand and must not add an owner.
  Ovr98Fixture::Create(fx.Data("TBSepMaj.DB"),
                       {field("MAJ_DRUH", FT::Long), field("MAJ_KOD", FT::Long), field("MAJ_NAZ", FT::Alpha, 40),
                        field("PSC", FT::Long), field("JINY", FT::Alpha, 10)},
                       2,
                       {{db::Value::Int(1), db::Value::Int(4), db::Value::Text("Obec Lhota"), db::Value::Int(37001),
                         db::Value::Text("x")},
                        {db::Value::Int(9), db::Value::Int(9), db::Value::Text("Nikdo"), db::Value::Int(0),
                         db::Value::Text("y")}});

  unit->BuildOwnersStandsList();
  // A division read twice or skipped would change this vector, as would another order.
  EXPECT_EQ(read, (std::vector<int32_t>{3, 5, 7}));
  EXPECT_EQ(Application().Cursor(), crDefault);  // the progress window is gone

  // The set is fetched again because the build replaced it; `before` must not be dereferenced from
  // here on.
  TmajetkyMN* owners = unit->GetCiselNerion()->GetMajetkyMN();
  ASSERT_NE(owners, nullptr);
  EXPECT_NE(owners, before);  // a new set; the old one is freed
  EXPECT_EQ(owners->TridenoPodle, "MAJ_KOD");
  // As text "17" sorts before "4", so 2/17 comes first although 4 is the smaller number. An empty
  // manager leaves the blank at the end of "1/4 ".
  std::vector<std::string> listed;
  for (TElement* e : owners->Prvky()) {
    auto* owner = static_cast<Tmajetky*>(e);
    listed.push_back(owner->MAJ_DRUH_C + "/" + owner->MAJ_KOD_C + " " + owner->ODB_SPR_C);
  }
  // Sorted by code as text; the two records of 2/17 are one.
  EXPECT_EQ(listed, (std::vector<std::string>{"2/17 Více OLH", "1/4 "}));
  EXPECT_EQ(Stands(owners->FindMajetek("2", "17")), "31A;51A;71A;");
  Tmajetky* lhota = owners->FindMajetek("1", "4");
  EXPECT_EQ(Stands(lhota), "31B;32C;51B;52C;71B;72C;");
  // Kind 2 has the separate table: the columns it holds are copied.
  EXPECT_EQ(lhota->MAJ_NAZ_C, "Obec Lhota");
  EXPECT_EQ(lhota->PSC_C, 37001);
  // The separate table has no row for 2/17, so its name stays empty.
  EXPECT_EQ(owners->FindMajetek("2", "17")->MAJ_NAZ_C, "");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(UnitOwners, SourcesWithoutASequenceOfDivisionsGiveNoList) {
  for (uint8_t kind : {6, 7}) {
    // A fresh unit in each round loads its code lists anew, which is why the table message is
    // expected again for both kinds.
    TLesniCelek other;
    other.DataSourceKind = kind;
    rtl::test::Responder().Expect(rtl::mrOk, "Problémy v tabulce");
    TmajetkyMN* owners = other.GetCiselNerion()->GetMajetkyMN();
    rtl::test::Responder().Expect(rtl::mrOk,
                                  "Seznam majitelů a jejich porostů nelze z tohoto zdroje dat vytvořit.");
    other.BuildOwnersStandsList();
    // The same pointer shows that a refused build leaves the existing set in place. The kind is
    // cast to int because a uint8_t would be printed as a character.
    EXPECT_EQ(other.GetCiselNerion()->GetMajetkyMN(), owners) << int(kind);
  }
  // Only the Paradox layouts and their export have a separate table.
  for (uint8_t kind : {0, 3, 4, 5, 8, 9}) {
    TLesniCelek other;
    other.DataSourceKind = kind;
    EXPECT_EQ(other.GetAdresarTabulky_TBSepMaj(), "") << int(kind);
  }
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(UnitOwners, TheDivisionsOfOneOwnerKeepOnlyItsStands) {
  // The plan is loaded first; the owner is looked up in its owners set below.
  unit->LoadLHCFromOvr98();
  db::TMemTable query;
  query.FieldDefs.Add("MAJ_DRUH", db::ftInteger, 0);
  query.FieldDefs.Add("MAJ_KOD", db::ftString, 10);
  query.FieldDefs.Add("ODD", db::ftInteger, 0);
  query.Open();
  // The missing division stands between two good ones, so the result also shows that a failed row
  // does not stop the rows after it.
  for (int32_t odd : {3, 99, 5}) {
    query.Append();
    query.FieldByName("MAJ_DRUH").SetAsInteger(2);
    // The leading blank must not matter: the code still has to match stands whose code is "17".
    query.FieldByName("MAJ_KOD").SetAsString(" 17");
    query.FieldByName("ODD").SetAsInteger(odd);
    query.Post();
  }
  rtl::test::Responder().Expect(rtl::mrOk,
                                "Nemohu načíst oddělení \"99\". Po dokončení výpočtu stiskni tlačítko "
                                "\"Obnov seznam majitelů\" a zopakuj výpočet.");
  unit->LoadOwnerDivisions(query);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  TMajitel* owner = unit->GetLHC()->GetMajitelMN()->GetMajitel();
  ASSERT_NE(owner, nullptr);
  // The designation is kind 2 followed by code 17 filled with zeros to five places.
  EXPECT_EQ(unit->GetLHC()->GetMajitelMN()->GetJmenoAktualnihoPrvku(), "200017");
  // Stand B and compartment 2's stand C belong to 1/4, so just "1A" remains of each division. A
  // compartment left without stands would add no text, so this check does not tell whether it was
  // removed.
  std::vector<std::string> kept;
  for (TElement* e : owner->GetOddeleniMN()->Prvky()) {
    auto* division = static_cast<TOddeleni*>(e);
    std::string text = std::to_string(division->ODD) + ":";
    for (TElement* c : division->GetDilecMN()->Prvky())
      for (TElement* s : static_cast<TDilec*>(c)->GetPorostMN()->Prvky())
        text += static_cast<TDilec*>(c)->DIL + static_cast<TPorost*>(s)->POR;
    kept.push_back(text);
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"3:1A", "5:1A"}));
}

}  // namespace

namespace {

// The returns table is located by the user; one that does not open is asked
// for again, and giving up drops the attachment.
TEST(UnitReturns, TheReturnsTableIsAttachedWithItsMappings) {
  rtl::test::TempDir dir;
  // The home folder is shared by the whole process, so the old value is kept and put back at the
  // end.
  const std::string savedHome = rtl::HomeFolder();
  rtl::SetHomeFolder(dir.Path());
  rtl::ForceDirectories(dir.File("vracene"));
  // The table is created as navrat.DBF but picked below as Navrat.DBF, so both spellings must
  // reach the same file.
  db::TableFile::Create(dir.File("vracene/navrat.DBF"),
                        {store::test::F("VLAST", db::FieldType::Alpha, 10), store::test::F("NAZEV", db::FieldType::Alpha, 30)})
      ->Insert({store::test::T("17"), store::test::T("Obec Lhota")});
  // The "index:" entry names the key: an owner's MAJ_KOD_C is looked up in VLAST, and MAJ_NAZ_C is
  // then filled from NAZEV. The two sections hold two entries and one, the counts checked below.
  dir.Write("PHS.ini",
            "[Pripojeni_Navratu]\nindex:MAJ_KOD_C=VLAST\nMAJ_NAZ_C=NAZEV\n"
            "[Pripojeni_CiselnikuMajitele]\nMAJ_KOD_C=KOD\n");
  // Declared before the unit, which keeps a pointer to it, so that it is destroyed after the unit.
  TpolozkaSeznamuCelku entry;
  entry.AdresarPomDat_SC = dir.Path();
  TLesniCelek unit;
  unit.PolozkaSeznamuCelku = &entry;
  auto& r = rtl::test::Responder();

  r.Expect(rtl::mrCancel, "Vyhledej databázi návraty .");
  unit.AttachReturns();
  EXPECT_EQ(unit.GetPripojeniMajitele(), nullptr);

  // One AttachReturns call must use up three answers in this order: a file in a folder that does
  // not exist, the message that it cannot be opened, and the good file when asked again.
  rtl::DialogAnswer missing, present;
  missing.Files = {dir.File("chybi/Navrat.DBF")};
  present.Files = {dir.File("vracene/Navrat.DBF")};
  r.Expect(rtl::mrOk, "návraty", missing);
  r.Expect(rtl::mrOk, "Nelze otevřít tabulku " + dir.File("chybi") + "\\navrat.DBF");
  r.Expect(rtl::mrOk, "návraty", present);
  unit.AttachReturns();
  EXPECT_TRUE(r.AllAnswered());
  TPripojeniMajitele* attachment = unit.GetPripojeniMajitele();
  ASSERT_NE(attachment, nullptr);
  ASSERT_NE(attachment->TabulkaNavratu, nullptr);
  EXPECT_EQ(attachment->TabulkaNavratu->Name, "Tb_Navrat");
  EXPECT_TRUE(attachment->TabulkaNavratu->Active());
  EXPECT_EQ(attachment->SloupceNavratu->GetStringListElement()->GetCount(), 2);
  EXPECT_EQ(attachment->SloupceCiselniku->GetStringListElement()->GetCount(), 1);
  // The mapping reads an owner's values from the row of its key.
  Tmajetky owner;
  // Just the key is set, so the name checked below can come only from the table row with VLAST
  // "17".
  owner.MAJ_KOD_C = "17";
  TDbMappedTable mapped(*attachment->TabulkaNavratu);
  EXPECT_TRUE(ReadElementFromTable(mapped, &owner, attachment->SloupceNavratu->GetStringListElement()));
  EXPECT_EQ(owner.MAJ_NAZ_C, "Obec Lhota");
  rtl::SetHomeFolder(savedHome);
}

}  // namespace

/*
 * Checks how a division passes between the tables and the plan tree in both directions, together
 * with the unit header, the code lists and the management sets. Rows are put straight into the
 * table files, TOvr opens them, LoadDivisionFromOvr97 or NactiOddeleni_db builds the tree, and
 * UlozOddeleni_db writes it back once DeleteAllDivisions has cleared the old rows. A tree that was
 * read belongs to the caller. Results are checked in the stored rows and by reading the division
 * again, partly as a text dump.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <set>

#include "Ovr97Fixture.h"
#include "Ovr98StructureSupport.h"
#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/CodeSetRows.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "forest/PlanHierarchy.h"
#include "rtl/StringList.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "framework/Utilities.h"

using namespace store::test;

namespace {

// Division 1 of a directory: compartment a with stand 1 (text, a category,
// three unstocked lands numbered 3, one stand group 1a with storeys 01 and
// 02) and stand 2 without anything; other land and other area under the division.
struct Ovr97Division {
  // AddDivisionChain supplies one row per level with consecutive IDs: division 11, compartment 12,
  // stand 13, stand group 14, storey 15. The rows added here hang on these through VAZBA, so
  // another starting number would break every link below.
  Ovr97Division() {
    fx.AddDivisionChain(1, 10);
    auto add = Ovr97Fixture::InsertNamed;
    // Stand 2 gets ID 17 and no rows of its own, which covers a stand without text, land or
    // groups.
    add(fx.Data("POROST.DB"), {{"VAZBA", N(12)}, {"POR", T("2")}, {"ID", N(17)}});
    add(fx.Data("POR_POZN.DB"), {{"VAZBA", N(13)}, {"ID", N(1)}, {"POZNAMKA", T("první řádek")}});
    add(fx.Data("POR_POZN.DB"), {{"VAZBA", N(13)}, {"ID", N(2)}, {"POZNAMKA", T("druhý")}});
    add(fx.Data("PREKRYV.DB"), {{"VAZBA", N(13)}, {"ID", N(1)}, {"Ktg_str", T("32a")}});
    // All three have the number 3 and differ only in their areas of 0.1, 0.2 and 0.3, so the
    // reader has to find distinct names for them.
    for (int i = 1; i <= 3; ++i)
      add(fx.Data("BEZLESI.DB"), {{"VAZBA", N(13)}, {"ID", N(i)}, {"BZL", N(3)}, {"BZL_P", N(0.1 * i)},
                                  {"Vyuziti", T("B")}});
    add(fx.Data("PS_POZN.DB"), {{"VAZBA", N(14)}, {"ID", N(1)}, {"Poznamka", T("text skupiny")}});
    add(fx.Data("ETAZ.DB"), {{"VAZBA", N(14)}, {"ID", N(16)}, {"ETAZ", T("02")}, {"VEK", I(20)}});
    // The species with PROC_SOUS 100 stands first in storey 15 and last in storey 16, so the
    // naming of two SM rows is tried in both orders. ZAST repeats the ID, which shows later which
    // row an element came from.
    struct Sp { int storey, id; const char* zkr; int proc; };
    const Sp species[] = {{15, 21, "SM", 100}, {15, 22, "SM", 40}, {15, 23, "BK", 0}, {16, 24, "SM", 50},
                          {16, 25, "SM", 100}};
    for (const Sp& s : species)
      add(fx.Data("DREVINA.DB"), {{"VAZBA", N(s.storey)}, {"ID", N(s.id)}, {"DR_ZKR", T(s.zkr)},
                                  {"PROC_SOUS", I(s.proc)}, {"ZAST", I(s.id)}});
    // Linked to species row 23, the BK of storey 01.
    add(fx.Data("POSKOZ.DB"), {{"VAZBA", N(23)}, {"Druh_poskozeni", I(2)}, {"Stupen_poskozeni", I(30)}});
    // Thinning of SM and BK, cleaning and afforestation of storey 01.
    add(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(11)}, {"ID", N(31)}, {"N_Zkratka_dreviny", T("SM")},
                              {"N_Plocha", N(2.5)}, {"N_Nalehavost", I(1)}, {"Pocet_Zasahu", I(2)}, {"N_Objem", N(40)},
                              {"N_Procento", N(10)}, {"ZpZadTV", T("1")}});
    // The second thinning row has area 0, since the storey's area stands on the first row alone.
    add(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(11)}, {"ID", N(32)}, {"N_Zkratka_dreviny", T("BK")},
                              {"N_Plocha", N(0)}, {"N_Nalehavost", I(1)}, {"Pocet_Zasahu", I(2)}, {"N_Objem", N(7)}});
    // A cleaning row is for the whole storey and carries 000 in place of a species.
    add(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(12)}, {"ID", N(33)},
                              {"N_Zkratka_dreviny", T("000")}, {"N_Plocha", N(1.5)}, {"N_Nalehavost", I(3)},
                              {"Pocet_Zasahu", I(1)}});
    // Kind 3 is read as a planting, not as a felling: its kind becomes ZAL_DRUH and its area
    // ZAL_P.
    add(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(3)}, {"ID", N(34)}, {"N_Zkratka_dreviny", T("BK")},
                              {"N_Plocha", N(0.4)}, {"N_Procento", N(100)}, {"ZpZadTV", T("2")}});
    // These rows are linked to the division's ID 11 and name no stand; the reader puts them under
    // the first stand.
    add(fx.Data("JINE_POZ.DB"), {{"VAZBA", N(11)}, {"ID", N(1)}, {"JP", N(4)}, {"JP_P", N(0.7)},
                                 {"DRUH_POZ", N(1)}, {"Kategorie", T("10a/21b")}});
    add(fx.Data("OST_POZ.DB"), {{"VAZBA", N(11)}, {"ID", N(1)}, {"OST", N(9)}, {"OST_P", N(0.3)}, {"Vyuziti", T("X")}});
  }
  // The loader hands the new tree out through the pointer, and it is owned from here on. The
  // result is null when the division is refused.
  std::unique_ptr<TOddeleni> Read(TOvr& m) {
    TOddeleni* d = nullptr;
    LoadDivisionFromOvr97("1", d, m);
    return std::unique_ptr<TOddeleni>(d);
  }
  // The directory has to outlive each module opened on it, so tests declare this object before
  // their TOvr.
  Ovr97Fixture fx;
};

// Names in the order of the set, so that suffixes given to repeated elements can be checked by
// position.
std::vector<std::string> Ovr97Names(TLesniMnozina* set) {
  std::vector<std::string> names;
  for (TElement* e : set->Prvky()) names.push_back(e->GetName());
  return names;
}

// The division as text: designations and values, without row IDs.
std::string Ovr97Dump(TOddeleni& d) {
  // The dump has to be the same before and after a save. IDs are left out because a save deletes
  // the rows and inserts them again. A property that is not listed here is not compared.
  std::string out = "ODD " + std::to_string(d.ODD) + "\n";
  // One line per element: its name, then each property as the text GetPropValue gives. The name is
  // included because the reader also makes it up, with suffixes for repeats.
  auto props = [](TObecnyLesniPrvek* e, std::initializer_list<const char*> names) {
    std::string s = e->GetName() + ":";
    for (const char* n : names) s += std::string(" ") + n + "=" + e->GetPropValue(n);
    return s + "\n";
  };
  for (TElement* ce : d.GetDilecMN()->Prvky()) {
    auto* c = static_cast<TDilec*>(ce);
    out += props(c, {"DIL"});
    for (TElement* se : c->GetPorostMN()->Prvky()) {
      auto* s = static_cast<TPorost*>(se);
      out += props(s, {"POR", "MAJ_KOD", "ZVL_STATUT"});
      // The number of lines stands before the text, so that no text and one empty line give
      // different dumps.
      out += " text " + std::to_string(s->GetPOR_TEXT()->Count()) + " " + s->GetPOR_TEXT_Vse() + "\n";
      out += " ktg " + s->GetKategorie1MN()->GetKategorieVcetnePrekryvu() + "\n";
      for (TElement* e : s->GetBezlesiMN()->Prvky())
        out += props(static_cast<TObecnyLesniPrvek*>(e), {"BZL", "Plocha", "VYUZITI"});
      for (TElement* e : s->GetJinyPozemekMN()->Prvky()) {
        auto* j = static_cast<TJinyPozemek*>(e);
        out += props(j, {"JP", "Plocha", "DRUH_POZ"}) + " ktg " + j->GetKategorie1MN()->GetKategorieVcetnePrekryvu() + "\n";
      }
      for (TElement* e : s->GetOstatniMN()->Prvky())
        out += props(static_cast<TObecnyLesniPrvek*>(e), {"OST", "Plocha", "VYUZITI"});
      for (TElement* ge : s->GetPorostniSkupinaMN()->Prvky()) {
        auto* g = static_cast<TPorostniSkupina*>(ge);
        out += props(g, {"PSK", "PSK_P", "PSK_TEXT"});
        for (TElement* ee : g->GetEtazMN()->Prvky()) {
          auto* e = static_cast<TEtaz*>(ee);
          out += props(e, {"ETAZ", "VEK", "PRO_P", "PRO_NAL", "PRO_POC", "TV_P", "TV_NAL", "TV_POC", "TO_P"});
          for (TElement* de : e->GetDrevinaMN()->Prvky()) {
            auto* sp = static_cast<TDrevina*>(de);
            out += props(sp, {"DR_ZKR", "ZAST", "PROC_SOUS", "DR_TV", "N_ProcentoTV", "ZpZadTV", "DR_TO"});
            for (TElement* pe : sp->GetPoskozeniMN()->Prvky())
              out += props(static_cast<TObecnyLesniPrvek*>(pe), {"POSKOZ_D", "POSKOZ_R"});
          }
          for (TElement* ze : e->GetZalesneniMN()->Prvky())
            out += props(static_cast<TObecnyLesniPrvek*>(ze), {"ZAL_DRUH", "ZAL_P", "ZAL_DR", "ZAL_DR_P", "ZpZadZal"});
        }
      }
    }
  }
  return out;
}

// Division `odd` of the directory, read through the module.
std::unique_ptr<TOddeleni> Ovr97Read(TOvr& m, const char* odd = "1") {
  // Starts as null, so a loader that made nothing leaves the result null.
  TOddeleni* d = nullptr;
  LoadDivisionFromOvr97(odd, d, m);
  return std::unique_ptr<TOddeleni>(d);
}

// The first storey of the first stand group of the division's first stand.
TEtaz* FirstStorey(TOddeleni& d) {
  // Takes position 0 on each level without checking it, so it is only for divisions that have a
  // full chain down to a storey.
  return d.GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
}

}  // namespace

// An empty Puv_Dat and a "0" both give the label Silvarex 97; other text is kept as it is.
TEST(Ovr97Division, TheUnitHeaderNamesItsSource) {
  struct Case { const char* puvDat; const char* expected; };
  const Case cases[] = {{"", "Silvarex 97"}, {"0", "Silvarex 97"}, {"LHPO 2001", "LHPO 2001"}};
  for (const Case& c : cases) {
    Ovr97Fixture fx;
    // Replaces the fixture's unit table by one that has all the felling limits and the case's
    // Puv_Dat.
    Ovr98Fixture::Create(fx.Data("LHC.DB"),
                         Ovr97FieldList("ID N|VAZBA N|LHC_KOD I|LHC_NAZ A30|LHP_OD A10|LHP_DO A10|ETAT_TO N|ETAT_TV N|"
                                        "ETAT N|Puv_Dat A20"),
                         0, {{N(1), N(0), I(100), T("Les"), T("1997"), T("2006"), N(10), N(20), N(30), T(c.puvDat)}});
    TOvr m;
    m.FormCreate();
    TLHC lhc;
    NactiLHC_db(&lhc, m);
    EXPECT_EQ(lhc.PUVOD_DAT, c.expected);
    EXPECT_EQ(lhc.LHC_KOD, 100);
    EXPECT_EQ(lhc.LHP_DO, "2006");
    EXPECT_EQ(lhc.ETAT_TV, 20);
    EXPECT_EQ(lhc.ETAT, 30);
  }
  // Without the felling limits both read -1.
  Ovr97Fixture fx;
  // ETAT_TV and ETAT are missing from this table. ETAT_TO then reads -1 as well, even though its
  // column exists and holds 10.
  Ovr98Fixture::Create(fx.Data("LHC.DB"), Ovr97FieldList("ID N|VAZBA N|LHC_KOD I|LHC_NAZ A30|LHP_OD A10|LHP_DO A10|"
                                                         "ETAT_TO N|Puv_Dat A20"),
                       0, {{N(1), N(0), I(100), T("Les"), T("1997"), T("2006"), N(10), T("")}});
  TOvr m;
  m.FormCreate();
  TLHC lhc;
  NactiLHC_db(&lhc, m);
  EXPECT_EQ(lhc.ETAT_TO, -1);
  EXPECT_EQ(lhc.ETAT_TV, -1);
  // Writing keeps Puv_Dat and takes the label from it.
  lhc.LHC_NAZ = "Jiný les";
  UlozLHC_db(&lhc, m);
  // The row's Puv_Dat is still empty after the write, so the label is derived from it anew.
  EXPECT_EQ(lhc.PUVOD_DAT, "Silvarex 97");
  EXPECT_EQ(m.Tb_LHC.FieldByName("LHC_NAZ").AsString(), "Jiný les");
}

// Goes through the tree from the division to the damage and compares each level with the rows of
// Ovr97Division. The names matter as much as the values, since elements of one set are told apart
// by them.
TEST(Ovr97Division, ADivisionIsReadWithTheLayoutsNamingRules) {
  Ovr97Division s;
  TOvr m;
  m.FormCreate();
  auto d = s.Read(m);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ODD, 1);
  EXPECT_EQ(d->RId, 11);
  TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
  ASSERT_TRUE(stand);
  EXPECT_EQ(stand->POR, "1");
  ASSERT_EQ(stand->GetPOR_TEXT()->Count(), 2);
  EXPECT_EQ((*stand->GetPOR_TEXT())[0], "první řádek");
  EXPECT_EQ(stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "32a");
  // Three unstocked lands numbered 3.
  auto bzl = Ovr97Names(stand->GetBezlesiMN());
  ASSERT_EQ(bzl.size(), 3u);
  // Repeats get a letter: the second takes "a", the third "b". Only the name changes; the number
  // stays 3, as the check on BZL shows.
  EXPECT_EQ(bzl[1], bzl[0] + "a");
  EXPECT_EQ(bzl[2], bzl[0] + "b");
  EXPECT_EQ(stand->GetBezlesiMN()->At(2)->BZL, 3);
  // Other land and other areas under the first stand of the first compartment.
  ASSERT_EQ(stand->GetJinyPozemekMN()->GetPocetPrvku(), 1);
  TJinyPozemek* jp = stand->GetJinyPozemekMN()->At(0);
  EXPECT_EQ(jp->JP, 4);
  EXPECT_EQ(jp->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "10a/21b");
  ASSERT_EQ(stand->GetOstatniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(stand->GetOstatniMN()->At(0)->VYUZITI, "X");

  TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->At(0);
  EXPECT_EQ(group->PSK_TEXT, "text skupiny");
  TEtaz* first = group->GetEtazMN()->At(0);
  TEtaz* second = group->GetEtazMN()->At(1);
  ASSERT_TRUE(first && second);
  // Species of one abbreviation: the whole-storey row gets its own name.
  auto names1 = Ovr97Names(first->GetDrevinaMN());
  auto names2 = Ovr97Names(second->GetDrevinaMN());
  ASSERT_EQ(names1.size(), 3u);
  ASSERT_EQ(names2.size(), 2u);
  std::string prefix = first->GetDrevinaMN()->PredponaName + " ";
  // The row with PROC_SOUS 100 gets an "s". Where it comes first it is also marked DREV, and the
  // plain SM follows; in storey 02 the plain SM comes first and "SMs" is enough.
  EXPECT_EQ(names1[0], prefix + "SMs DREV");
  EXPECT_EQ(names1[1], prefix + "SM");
  EXPECT_EQ(names2[0], prefix + "SM");
  EXPECT_EQ(names2[1], prefix + "SMs");
  // The second element is still row 22, so the naming neither reordered nor replaced the species.
  EXPECT_EQ(first->GetDrevinaMN()->At(1)->ZAST, 22);
  // Storey values from the proposal views, species values from their rows.
  EXPECT_DOUBLE_EQ(first->PRO_P, 1.5);
  EXPECT_EQ(first->PRO_NAL, "3");
  EXPECT_DOUBLE_EQ(first->TV_P, 2.5);
  EXPECT_EQ(first->TV_POC, 2);
  // Storey 02 has no proposal rows, and its area must not be taken over from storey 01.
  EXPECT_DOUBLE_EQ(second->TV_P, 0);
  TDrevina* bk = first->GetDrevinaMN()->At(2);
  // BK takes the volume of its own thinning row, 7, and the first SM takes the 40 of the SM row.
  // The volumes are matched by species, not by the order of the rows.
  EXPECT_EQ(bk->DR_TV, 7);
  EXPECT_EQ(first->GetDrevinaMN()->At(0)->DR_TV, 40);
  EXPECT_EQ(first->GetDrevinaMN()->At(0)->ZpZadTV, "1");
  ASSERT_EQ(bk->GetPoskozeniMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(bk->GetPoskozeniMN()->At(0)->POSKOZ_R, 30);
  ASSERT_EQ(first->GetZalesneniMN()->GetPocetPrvku(), 1);
  TZalesneni* z = first->GetZalesneniMN()->At(0);
  EXPECT_EQ(z->ZAL_DRUH, "3");
  EXPECT_DOUBLE_EQ(z->ZAL_P, 0.4);
  // The value stands in the ZpZadTV column of the planting's row and is read into ZpZadZal.
  EXPECT_EQ(z->ZpZadZal, 2);

  // A division that is not there.
  TOddeleni* none = reinterpret_cast<TOddeleni*>(1);
  // The pointer goes in with a value that is not null, so the null afterwards must have been set
  // by the loader.
  LoadDivisionFromOvr97("7", none, m);
  EXPECT_EQ(none, nullptr);
}

// The final-cut rows hold BO but no SM. The storey does have a final cut, so the missing SM is
// reported and its volume stays 0, while BO still gets its 55.
TEST(Ovr97Division, ASpeciesMissingFromANonEmptyFinalCutViewIsReported) {
  Ovr97Fixture fx;
  fx.AddDivisionChain(1, 10);
  Ovr97Fixture::InsertNamed(fx.Data("DREVINA.DB"), {{"VAZBA", N(15)}, {"ID", N(21)}, {"DR_ZKR", T("SM")}});
  Ovr97Fixture::InsertNamed(fx.Data("DREVINA.DB"), {{"VAZBA", N(15)}, {"ID", N(22)}, {"DR_ZKR", T("BO")}});
  Ovr97Fixture::InsertNamed(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(10)}, {"ID", N(31)},
                                                  {"N_Zkratka_dreviny", T("BO")}, {"N_Objem", N(55)},
                                                  {"ZpZadTV", T("2")}});
  TOvr m;
  m.FormCreate();
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "chybí v TO dřevina . Zruš TO a navrhni jej znovu.");
  TOddeleni* d = nullptr;
  LoadDivisionFromOvr97("1", d, m);
  std::unique_ptr<TOddeleni> owned(d);
  EXPECT_TRUE(r.AllAnswered());
  TEtaz* storey = FirstStorey(*d);
  EXPECT_EQ(storey->GetDrevinaMN()->At(0)->DR_TO, 0);
  EXPECT_EQ(storey->GetDrevinaMN()->At(1)->DR_TO, 55);
  // The one ZpZadTV column also serves the final cut, where it is read into ZpZadTO.
  EXPECT_EQ(storey->GetDrevinaMN()->At(1)->ZpZadTO, "2");
}

// The other area has to hang on a stand, but the division has neither compartment nor stand. The
// reader makes one of each, both called "-", and puts the area there.
TEST(Ovr97Division, ADivisionWithoutCompartmentsGetsPlaceholders) {
  Ovr97Fixture fx;
  Ovr97Fixture::InsertNamed(fx.Data("ODDELENI.DB"), {{"VAZBA", N(1)}, {"ODD", I(5)}, {"ID", N(11)}});
  Ovr97Fixture::InsertNamed(fx.Data("OST_POZ.DB"), {{"VAZBA", N(11)}, {"ID", N(1)}, {"OST", N(2)}});
  TOvr m;
  m.FormCreate();
  TOddeleni* d = nullptr;
  LoadDivisionFromOvr97("5", d, m);
  std::unique_ptr<TOddeleni> owned(d);
  ASSERT_TRUE(d);
  TDilec* c = d->GetDilecMN()->At(0);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->DIL, "-");
  ASSERT_TRUE(c->GetPorostMN()->At(0));
  EXPECT_EQ(c->GetPorostMN()->At(0)->POR, "-");
  EXPECT_EQ(c->GetPorostMN()->At(0)->GetOstatniMN()->GetPocetPrvku(), 1);
}

// Reads the division, clears the tables and stores the tree. Then it checks the module's cursors
// and the raw rows, and reads the division with a second module to compare the dumps.
TEST(Ovr97Division, ADivisionWrittenAndReadBackIsTheSame) {
  Ovr97Division s;
  std::string before, after;
  {
    TOvr m;
    m.FormCreate();
    auto d = s.Read(m);
    before = Ovr97Dump(*d);
    // The old rows have to go first, so that the row counts below are those of the stored tree
    // alone.
    m.DeleteAllDivisions();
    UlozOddeleni_db(d.get(), m);
    // The tables below the division follow their masters again, each on the
    // row written last under its master's current row.
    for (db::TTable* t : {&m.TB_DL, &m.TB_Porost, &m.TB_SK, &m.TB_ETAZ, &m.TB_DR, &m.Tb_navrh1, &m.TB_NAVRH}) {
      ASSERT_NE(t->MasterSource(), nullptr) << t->Name;
      if (t->IsEmpty()) continue;
      // Taken before the loop moves the cursor; the highest ID then shows that the cursor stood on
      // the row written last.
      const double current = t->FieldByName("ID").AsFloat();
      double last = 0;
      int rows = 0;
      for (t->First(); !t->Eof(); t->Next(), ++rows) last = std::max(last, t->FieldByName("ID").AsFloat());
      EXPECT_EQ(current, last) << t->Name << " of " << rows << " rows";
      // After the loop the table stands on its last row, whose link must lead to the master's
      // current row.
      EXPECT_EQ(t->FieldByName("VAZBA").AsFloat(), t->MasterSource()->DataSet()->FieldByName("ID").AsFloat()) << t->Name;
    }
  }
  // The rows as stored: three thinning rows with the area on the first only,
  // one note row per stand (empty without text), one per stand group, no
  // cleaning row for storey 02, other land linked to the division.
  auto navrh = ReadTableRows(s.fx.Data("NAVRH.DB"));
  std::vector<double> thinningAreas;
  double thinningVolume = 0;
  int cleaning = 0;
  for (const auto& [id, row] : navrh) {
    if (row.at("N_Druh_vykonu") == "11") {
      thinningAreas.push_back(std::stod(row.at("N_Plocha")));
      thinningVolume += std::stod(row.at("N_Objem"));
    }
    if (row.at("N_Druh_vykonu") == "12") ++cleaning;
  }
  EXPECT_EQ(thinningAreas, (std::vector<double>{2.5, 0, 0}));
  EXPECT_DOUBLE_EQ(thinningVolume, 47);  // SM 40 once (two SM rows, one thinning row), BK 7
  EXPECT_EQ(cleaning, 1);
  auto notes = ReadTableRows(s.fx.Data("POR_POZN.DB"));
  EXPECT_EQ(notes.size(), 3u);
  int empty = 0;
  // Null and an empty string both count as a row without text.
  for (const auto& [id, row] : notes) empty += row.at("POZNAMKA") == "<null>" || row.at("POZNAMKA").empty();
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(ReadTableRows(s.fx.Data("PS_POZN.DB")).size(), 1u);
  auto divisions = ReadTableRows(s.fx.Data("ODDELENI.DB"));
  ASSERT_EQ(divisions.size(), 1u);
  auto jine = ReadTableRows(s.fx.Data("JINE_POZ.DB"));
  ASSERT_EQ(jine.size(), 1u);
  // The division gets its ID at the save, so the link is compared with the stored row's key and
  // not with the 11 it had before.
  EXPECT_EQ(jine.begin()->second.at("VAZBA"), divisions.begin()->first);
  EXPECT_EQ(jine.begin()->second.at("Kategorie"), "10a/21b");

  TOvr m;
  m.FormCreate();
  auto again = s.Read(m);
  ASSERT_TRUE(again);
  after = Ovr97Dump(*again);
  EXPECT_EQ(after, before);
  // Stand 2 had no text and has none after its empty note row is read.
  EXPECT_EQ(again->GetDilecMN()->At(0)->GetPorostMN()->At(1)->GetPOR_TEXT()->Count(), 0);
}

// Proposal rows are handed out in order among species rows of one abbreviation. The first SM takes
// 40 and the second 15. The only final-cut row of SM goes to the first, so the second has 0.
TEST(Ovr97Division, SpeciesRowsOfOneAbbreviationTakeTheirOwnProposalRows) {
  Ovr97Fixture fx;
  fx.AddDivisionChain(1, 10);
  auto add = Ovr97Fixture::InsertNamed;
  struct Sp { int id; const char* zkr; int proc; };
  for (const Sp& sp : {Sp{21, "SM", 100}, Sp{22, "SM", 40}, Sp{23, "BK", 0}})
    add(fx.Data("DREVINA.DB"), {{"VAZBA", N(15)}, {"ID", N(sp.id)}, {"DR_ZKR", T(sp.zkr)}, {"PROC_SOUS", I(sp.proc)}});
  // Two thinning rows of SM, one final-cut row of SM: the second SM row has none.
  struct Row { int id, kind; const char* zkr; double volume; };
  // Rows 31 and 34 are the first of their kinds and carry the area. BK stands between the two SM
  // rows, so taking rows by position alone would give a wrong result.
  const Row rows[] = {{31, 11, "SM", 40}, {32, 11, "BK", 7}, {33, 11, "SM", 15}, {34, 10, "SM", 60}, {35, 10, "BK", 9}};
  for (const Row& r : rows)
    add(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(r.kind)}, {"ID", N(r.id)},
                              {"N_Zkratka_dreviny", T(r.zkr)}, {"N_Plocha", N(r.id == 31 || r.id == 34 ? 1 : 0)},
                              {"N_Nalehavost", I(1)}, {"Pocet_Zasahu", I(1)}, {"N_Objem", N(r.volume)}});
  // One entry per species in the order of the set, thinning before final cut, as in "SM 40/60;".
  auto volumes = [](TOddeleni& d) {
    std::string out;
    TEtaz* storey = FirstStorey(d);
    for (TElement* e : storey->GetDrevinaMN()->Prvky()) {
      auto* sp = static_cast<TDrevina*>(e);
      out += sp->DR_ZKR + " " + std::to_string(sp->DR_TV) + "/" + std::to_string(sp->DR_TO) + ";";
    }
    return out;
  };
  const std::string expected = "SM 40/60;SM 15/0;BK 7/9;";
  {
    TOvr m;
    m.FormCreate();
    TOddeleni* read = nullptr;
    LoadDivisionFromOvr97("1", read, m);  // no message: SM has a final-cut row
    std::unique_ptr<TOddeleni> d(read);
    ASSERT_TRUE(d);
    EXPECT_EQ(volumes(*d), expected);
    m.DeleteAllDivisions();
    UlozOddeleni_db(d.get(), m);
  }
  // Every volume is stored once.
  std::map<std::string, double> stored;
  for (const auto& [id, row] : ReadTableRows(fx.Data("NAVRH.DB")))
    stored[row.at("N_Druh_vykonu")] += std::stod(row.at("N_Objem"));
  // Thinning is 40 + 7 + 15 = 62 and the final cut 60 + 9 = 69. A volume given to both SM rows
  // would raise these sums.
  EXPECT_DOUBLE_EQ(stored["11"], 62);
  EXPECT_DOUBLE_EQ(stored["10"], 69);
  TOvr m;
  m.FormCreate();
  TOddeleni* again = nullptr;
  LoadDivisionFromOvr97("1", again, m);
  std::unique_ptr<TOddeleni> owned(again);
  ASSERT_TRUE(again);
  EXPECT_EQ(volumes(*again), expected);
}

// A single empty row means no text, because a save writes such a row for a stand without any. As
// soon as there are two rows, each counts as a line, even if both are empty.
TEST(Ovr97Division, AStandsOnlyEmptyNoteRowIsNoText) {
  struct Case { std::vector<const char*> rows; int lines; };
  const Case cases[] = {{{}, 0}, {{""}, 0}, {{"text"}, 1}, {{"", ""}, 2}, {{"", "druhý"}, 2}};
  for (const Case& c : cases) {
    Ovr97Fixture fx;
    fx.AddDivisionChain(1, 10);
    for (size_t i = 0; i < c.rows.size(); ++i)
      Ovr97Fixture::InsertNamed(fx.Data("POR_POZN.DB"),
                                {{"VAZBA", N(13)}, {"ID", N(double(i + 1))}, {"POZNAMKA", T(c.rows[i])}});
    TOvr m;
    m.FormCreate();
    TOddeleni* read = nullptr;
    LoadDivisionFromOvr97("1", read, m);
    std::unique_ptr<TOddeleni> d(read);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPOR_TEXT()->Count(), c.lines) << c.rows.size();
  }
}

// Two species under one storey give two rows of each kind. The storey's area stands on the first
// and 0 on the second, so that adding up the rows gives the area once.
TEST(Ovr97Division, ThinningAndFinalCutRowsCarryTheStoreyAreaOnceEach) {
  Ovr97Fixture fx;
  fx.AddDivisionChain(1, 10);
  TOvr m;
  m.FormCreate();
  TOddeleni* read = nullptr;
  LoadDivisionFromOvr97("1", read, m);
  std::unique_ptr<TOddeleni> d(read);
  TEtaz* storey = FirstStorey(*d);
  // The chain has no proposal rows, so both areas are set in the tree by hand.
  storey->TV_P = 3;
  storey->TO_P = 1.25;
  for (const char* zkr : {"SM", "BO"}) {
    // The new species becomes the set's current element, which GetDrevina returns on the next
    // line; the abbreviation has to be filled in separately.
    storey->GetDrevinaMN()->SetNovyPrvek(zkr);
    storey->GetDrevinaMN()->GetDrevina()->DR_ZKR = zkr;
  }
  m.DeleteAllDivisions();
  UlozOddeleni_db(d.get(), m);
  // Ends the work with the tables before their rows are read straight from the file.
  m.FormDestroy();
  std::map<std::string, std::vector<double>> areas;
  for (const auto& [id, row] : ReadTableRows(fx.Data("NAVRH.DB")))
    areas[row.at("N_Druh_vykonu")].push_back(std::stod(row.at("N_Plocha")));
  EXPECT_EQ(areas["11"], (std::vector<double>{3, 0}));
  EXPECT_EQ(areas["10"], (std::vector<double>{1.25, 0}));
}

// The outputs are set as far as the parsing gets: "1234.xV" fails but leaves first at 1234, while
// "12a.5V" leaves both at -1. What follows the second number is ignored, so "7.12X" gives 7 and
// 12.
TEST(Ovr97Division, ParseDottedPairReadsTheNumbersOfAVersionName) {
  struct Case { const char* text; bool ok; int first, second; };
  const Case cases[] = {
      {"1234.5V", true, 1234, 5}, {"7.12X", true, 7, 12}, {"12a.5V", false, -1, -1},
      {"1234.xV", false, 1234, -1}, {"1234", false, 1234, -1},
  };
  for (const Case& c : cases) {
    int first = -1, second = -1;
    EXPECT_EQ(ParseDottedPair(c.text, first, second), c.ok) << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(second, c.second) << c.text;
  }
}

// The tables are compared by address, since the code-list object is to use the module's own ones.
// Several properties may share a table: tb_LeOb98 and tb_LeOb99 both get Tb_leob.
TEST(Ovr97Division, TheCodeListObjectReadsTheModulesTables) {
  Ovr97Fixture fx;
  TOvr m;
  m.FormCreate();
  TCiselnik ciselnik;
  // Kept from before the call, to show that a property the module has no table for is left as it
  // was.
  db::TTable* untouched = ciselnik.TableByName("tb_Biotop");
  NastavTabulkyCiselniku_db(&ciselnik, m);
  struct Case { const char* property; db::TTable* table; };
  const Case cases[] = {
      {"Tb_HS", &m.TB_HS},         {"Tb_LT", &m.Tb_LT},           {"Tb_PorKtg1", &m.TB_porKTG},
      {"tb_LeOb98", &m.Tb_leob},   {"tb_LeOb99", &m.Tb_leob},     {"tb_imise99", &m.Tb_imise},
      {"tb_Majetky", &m.TB_Majetky}, {"TB_Mel_Drev", &m.TB_MEL_DREV}, {"TB_Zp_TEZBY", &m.Tb_ZP_TEZBY},
  };
  for (const Case& c : cases) EXPECT_EQ(ciselnik.TableByName(c.property), c.table) << c.property;
  EXPECT_EQ(ciselnik.TableByName("tb_Biotop"), untouched);
}

// A save replaces the code lists and does not add to them, so after writing "a" and then "b" only
// the entries of "b" may be left.
TEST(Ovr97Division, CodeSetsWrittenTwiceLeaveOnlyTheSecond) {
  Ovr97Fixture fx;
  RegisterCodeListClasses();
  TOvr m;
  m.FormCreate();
  // Fills one entry per list under codes that depend on the tag, so the two containers have no
  // code in common and a leftover row would be seen.
  auto fill = [](TCiselNerion& c, const std::string& tag) {
    c.GetCisHsMN()->SetNovyPrvek(tag);
    auto* hs = static_cast<TCisHs*>(c.GetCisHsMN()->GetAktualniPrvek());
    hs->CISLO_HS = tag == "a" ? 1 : 2;
    hs->NAZEV_HS = tag;
    hs->MZD = 4;
    c.GetOrgUr2MN()->SetNovyPrvek(tag);
    static_cast<TOrgUr*>(c.GetOrgUr2MN()->GetAktualniPrvek())->Kod = tag == "a" ? "1" : "2";
    c.GetKatastryMN()->SetNovyPrvek(tag);
    static_cast<TKodPopis*>(c.GetKatastryMN()->GetAktualniPrvek())->Kod = tag == "a" ? "10" : "20";
    c.GetOLHMN()->SetNovyPrvek(tag);
    static_cast<TOLH*>(c.GetOLHMN()->GetAktualniPrvek())->JMENO = tag;
    // Two owners with different names but one code; SetNovyPrvekVzdy gets a name of its own for
    // each of them.
    for (const char* name : {"1", "2"}) {
      c.GetMajetkyMN()->SetNovyPrvekVzdy(tag + name);
      auto* owner = static_cast<Tmajetky*>(c.GetMajetkyMN()->GetAktualniPrvek());
      owner->MAJ_KOD_C = tag == "a" ? "5" : "6";
      owner->MAJ_NAZ_C = tag + name;
    }
  };
  TCiselNerion first, second;
  fill(first, "a");
  fill(second, "b");
  UlozCiselniky_db(first, m);
  UlozCiselniky_db(second, m);
  auto rows = [](db::TTable& t, const char* column) {
    std::string out;
    for (t.First(); !t.Eof(); t.Next()) out += t.FieldByName(column).AsString() + ";";
    return out;
  };
  EXPECT_EQ(rows(m.TB_HS, "NAZEV_HS"), "b;");
  // The value 4 set as MZD is stored in the column POD_MEL_DR.
  EXPECT_EQ(rows(m.TB_HS, "POD_MEL_DR"), "4;");
  // Neither container has an entry of the first level, so its table is emptied as well.
  EXPECT_EQ(rows(m.TB_OrgUr1, "KOD"), "");
  EXPECT_EQ(rows(m.TB_OrgUr2, "KOD"), "2;");
  EXPECT_EQ(rows(m.Tb_katastry, "Kod"), "20;");
  EXPECT_EQ(rows(m.TB_OLH, "POPIS"), "b;");
  EXPECT_EQ(rows(m.TB_Majetky, "MAJ_NAZ"), "b1;");  // two owners, one code: the first
  EXPECT_TRUE(m.TB_Majetky.Exclusive);
}

// Loads the code lists twice into one container. The first pass checks how rows become elements,
// the second which lists recognise an entry they already have. The sets and the organisation
// levels come from the fixture's own rows.
TEST(Ovr97Division, TheContainerIsFilledFromTheManagementSetTables) {
  Ovr97Fixture fx;
  auto add = Ovr97Fixture::InsertNamed;
  add(fx.Phs("OLH.DB"), {{"Kod", T("7")}, {"POPIS", T("Novák")}, {"CIS_LIC", T("L1")}});
  add(fx.Phs("KATASTRY.DB"), {{"Kod", N(10)}, {"POPIS", T("Ves")}});
  // One row with two species yields two elements, one for each of Mel_dr1 and Mel_dr2, with the
  // same set, share and type in their names.
  add(fx.Phs("MEL_DREV.DB"), {{"Cislo_HS", N(13)}, {"Mel_dr1", T("SM")}, {"Mel_dr2", T("JD")}, {"MZD", I(20)},
                              {"LT", T("1A")}});
  RegisterCodeListClasses();
  TOvr m;
  m.FormCreate();
  TCiselNerion c;
  LoadHospSouboryFromOvr97(c, m);

  using Names = std::vector<std::string>;
  EXPECT_EQ(Ovr97Names(c.GetOLHMN()), (Names{"CiOLH 7"}));
  auto* manager = static_cast<TOLH*>(c.GetOLHMN()->Prvky()[0]);
  EXPECT_EQ(manager->KOD + "|" + manager->JMENO + "|" + manager->CIS_LIC, "7|Novák|L1");
  EXPECT_TRUE(m.TB_OLH.Active());  // the code-list object still looks into it
  ASSERT_EQ(c.GetCisHsMN()->GetPocetPrvku(), 2);
  auto* set = static_cast<TCisHs*>(c.GetCisHsMN()->Prvky()[1]);
  EXPECT_EQ(set->CISLO_HS, 21);
  EXPECT_EQ(set->OBMYTI, 110);
  EXPECT_EQ(set->MZD, 7);
  // The table has no column for this, so the value A is supplied while reading; the file itself
  // gets no new column, as the next check shows.
  EXPECT_EQ(set->JdeDoSestavDTO, "A");
  EXPECT_EQ(ReadTableRows(fx.Phs("TAB_HS.DB")).begin()->second.count("SEST_DTO"), 0u);  // not altered
  EXPECT_EQ(Ovr97Names(c.GetMZDHospSoubMN()), (Names{"MzdHS 13 - 20_SM_1A", "MzdHS 13 - 20_JD_1A"}));
  EXPECT_EQ(Ovr97Names(c.GetOrgUr1MN()), (Names{"OrgUr 1 - Správa 1"}));
  EXPECT_EQ(Ovr97Names(c.GetOrgUr2MN()), (Names{"OrgUr 1 - Revír 1"}));
  ASSERT_EQ(c.GetKatastryMN()->GetPocetPrvku(), 1);
  auto* area = static_cast<TKodPopis*>(c.GetKatastryMN()->Prvky()[0]);
  EXPECT_EQ(area->Kod + "|" + area->Popis, "10|Ves");

  // Again: managers, sets and cadastral areas once, the others appended.
  LoadHospSouboryFromOvr97(c, m);
  EXPECT_EQ(c.GetOLHMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(c.GetCisHsMN()->GetPocetPrvku(), 2);
  EXPECT_EQ(c.GetKatastryMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(c.GetMZDHospSoubMN()->GetPocetPrvku(), 4);
  EXPECT_EQ(c.GetOrgUr1MN()->GetPocetPrvku(), 2);
}

namespace {

// Division 1 read, to be edited and stored over itself.
struct Ovr97ReadDivision {
  // The order of these members matters: they are destroyed from the last to the first, so the tree
  // goes before the module and the module before the directory.
  Ovr97Division s;
  TOvr m;
  std::unique_ptr<TOddeleni> d;
  // The module must be open before the division can be read. A refused division leaves d null,
  // which the tests check before they edit the tree.
  Ovr97ReadDivision() {
    m.FormCreate();
    d = s.Read(m);
  }
  // Clears the tables and writes the edited tree. A value that does not fit its column must not
  // surface as an exception, so the write itself is checked here.
  void Store() {
    m.DeleteAllDivisions();
    EXPECT_NO_THROW(UlozOddeleni_db(d.get(), m));
  }
};

}  // namespace

// The quality is text in the tree but a number in this table. "3" can be stored as it is, while
// "A" has to leave the column empty without stopping the save.
TEST(Ovr97Division, ALetterQualityLeavesTheNumberColumnOfTheOlderLayoutEmpty) {
  Ovr97ReadDivision r;
  ASSERT_TRUE(r.d);
  TEtaz* storey = FirstStorey(*r.d);
  ASSERT_GE(storey->GetDrevinaMN()->GetPocetPrvku(), 2);
  storey->GetDrevinaMN()->At(0)->DR_KVAL = "A";
  storey->GetDrevinaMN()->At(1)->DR_KVAL = "3";
  r.Store();
  // The rows have new IDs after the save, so the qualities are searched for by value and not by
  // row.
  std::vector<std::string> qualities;
  for (const auto& [id, row] : ReadTableRows(r.s.fx.Data("DREVINA.DB"))) qualities.push_back(row.at("DR_KVAL"));
  EXPECT_NE(std::find(qualities.begin(), qualities.end(), "3"), qualities.end());
  EXPECT_TRUE(std::any_of(qualities.begin(), qualities.end(),
                          [](const std::string& q) { return q == "<null>" || q.empty(); }));
}

// A value is stored only if it is a whole number that fits the column. "Z" and "A" are no numbers,
// "2.5" is not whole, and "99999" is too large.
TEST(Ovr97Division, AFellingReasonOrUrgencyTheNumberColumnsCannotHoldIsLeftEmpty) {
  struct Case {
    const char* reason;
    const char* urgency;
    const char* storedReason;
    const char* storedUrgency;
  };
  const Case cases[] = {{"4", "2", "4", "2"}, {"Z", "A", "", ""}, {"2.5", "99999", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reason) + " " + c.urgency);
    Ovr97ReadDivision r;
    ASSERT_TRUE(r.d);
    TEtaz* storey = FirstStorey(*r.d);
    ASSERT_GE(storey->GetDrevinaMN()->GetPocetPrvku(), 1);
    // Division 1 has no final cut in the fixture; without an area set here there would be none to
    // store.
    storey->TO_P = 1.5;
    storey->TO_DUVOD = c.reason;
    storey->TO_NAL = c.urgency;
    r.Store();
    int finalCuts = 0;
    for (const auto& [id, row] : ReadTableRows(r.s.fx.Data("NAVRH.DB"))) {
      if (row.at("N_Druh_vykonu") != "10") continue;
      ++finalCuts;
      // A null and an empty string are treated alike, so either counts as left empty.
      auto value = [](const std::string& v) { return v == "<null>" ? std::string() : v; };
      EXPECT_EQ(value(row.at("Duvod")), c.storedReason);
      EXPECT_EQ(value(row.at("N_Nalehavost")), c.storedUrgency);
    }
    // There is one final-cut row for each species. The count also keeps the loop above from
    // passing when it met no such row.
    EXPECT_EQ(finalCuts, storey->GetDrevinaMN()->GetPocetPrvku());
  }
}

// Two JD rows of a storey merge into one species row; the thinning row of JD
// goes to it, read, stored and read again.
TEST(Ovr97Division, MergedSpeciesRowsKeepTheirThinningVolume) {
  Ovr97Fixture fx;
  fx.AddDivisionChain(1, 10);
  auto add = Ovr97Fixture::InsertNamed;
  for (int id : {21, 22})
    add(fx.Data("DREVINA.DB"), {{"VAZBA", N(15)}, {"ID", N(id)}, {"DR_ZKR", T("JD")}, {"ZAST", I(id)}});
  add(fx.Data("NAVRH.DB"), {{"Vazba", N(15)}, {"N_Druh_vykonu", I(11)}, {"ID", N(31)}, {"N_Zkratka_dreviny", T("JD")},
                            {"N_Plocha", N(1)}, {"N_Nalehavost", I(1)}, {"Pocet_Zasahu", I(1)}, {"N_Objem", N(8)}});
  {
    TOvr m;
    m.FormCreate();
    std::unique_ptr<TOddeleni> d = Ovr97Read(m);
    ASSERT_TRUE(d);
    TDrevinaMN* species = FirstStorey(*d)->GetDrevinaMN();
    ASSERT_EQ(species->GetPocetPrvku(), 1);
    // The second row wins: its ZAST of 22 stands in the merged species, not the 21 of the first.
    EXPECT_EQ(species->At(0)->ZAST, 22);
    EXPECT_EQ(species->At(0)->DR_TV, 8);
    m.DeleteAllDivisions();
    UlozOddeleni_db(d.get(), m);
  }
  double stored = 0;
  for (const auto& [id, row] : ReadTableRows(fx.Data("NAVRH.DB")))
    if (row.at("N_Druh_vykonu") == "11") stored += std::stod(row.at("N_Objem"));
  // The volume is written once for the merged species; 16 here would mean that it was stored for
  // both original rows.
  EXPECT_DOUBLE_EQ(stored, 8);
  TOvr m;
  m.FormCreate();
  std::unique_ptr<TOddeleni> again = Ovr97Read(m);
  ASSERT_TRUE(again);
  EXPECT_EQ(FirstStorey(*again)->GetDrevinaMN()->At(0)->DR_TV, 8);
}

// Other areas of one number within a division are all kept; the storeys'
// shares come from their areas, a single storey's is 100.
TEST(Ovr97Division, RepeatedOtherAreasAndStoreySharesFromAreas) {
  // A progress display that keeps each text it is given, so that the messages of the reading can
  // be searched afterwards.
  struct Kept : TStatusControl {
    void SetText(const std::string& text) override { Lines.push_back(text); }
    bool Showing() override { return false; }
    void Repaint() override {}
    std::vector<std::string> Lines;
  };
  // The group's area, the area of storey 02 and the shares expected for the storeys. A negative
  // storeyArea means that there is no storey 02.
  struct Case { double area, storeyArea; std::vector<int> shares; bool said; };
  // In the first case storey 01 gets 3 * 0.5 = 1.5 of the 2.0 and storey 02 the other 0.5, hence
  // 75 and 25. In the second there is only storey 01, with -3 as its area, and its share is still
  // 100.
  for (const Case& c : {Case{2.0, 0.5, {75, 25}, false}, Case{2.0, -1, {100}, false}}) {
    Ovr97Fixture fx;
    auto add = Ovr97Fixture::InsertNamed;
    add(fx.Data("ODDELENI.DB"), {{"VAZBA", N(1)}, {"ODD", I(1)}, {"ID", N(11)}});
    add(fx.Data("DILEC.DB"), {{"VAZBA", N(11)}, {"DIL", T("a")}, {"ID", N(12)}});
    add(fx.Data("POROST.DB"), {{"VAZBA", N(12)}, {"POR", T("1")}, {"ID", N(13)}});
    add(fx.Data("PS.DB"), {{"VAZBA", N(13)}, {"ID", N(14)}, {"PSK", T("1a")}, {"PSK_P", N(c.area)}});
    add(fx.Data("ETAZ.DB"), {{"VAZBA", N(14)}, {"ID", N(15)}, {"ETAZ", T("01")}, {"ETAZ_PS", N(3 * c.storeyArea)}});
    if (c.storeyArea >= 0)
      add(fx.Data("ETAZ.DB"), {{"VAZBA", N(14)}, {"ID", N(16)}, {"ETAZ", T("02")}, {"ETAZ_PS", N(c.storeyArea)}});
    // The first two areas share the number 9. Each area equals its ID, so the list 1, 2, 3 below
    // proves that none was merged and the order was kept.
    for (int id : {1, 2, 3})
      add(fx.Data("OST_POZ.DB"), {{"VAZBA", N(11)}, {"ID", N(id)}, {"OST", N(id == 3 ? 4 : 9)}, {"OST_P", N(id)}});
    TOvr m;
    m.FormCreate();
    // NactiOddeleni_db gets no designation; it reads the division on which TB_ODD stands.
    m.TB_ODD.First();
    Kept progress;
    TOddeleni* read = nullptr;
    NactiOddeleni_db(read, m, &progress);
    std::unique_ptr<TOddeleni> d(read);
    ASSERT_TRUE(d);
    TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
    std::vector<double> areas;
    for (TElement* e : stand->GetOstatniMN()->Prvky()) areas.push_back(static_cast<TOstatni*>(e)->Plocha);
    EXPECT_EQ(areas, (std::vector<double>{1, 2, 3}));
    std::vector<int> shares;
    for (TElement* e : stand->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->Prvky())
      shares.push_back(static_cast<TEtaz*>(e)->PODIL_ET);
    EXPECT_EQ(shares, c.shares);
    bool said = false;
    // Neither case may bring the message that the shares stay at 100, not even the single storey,
    // for which 100 is right.
    for (const std::string& line : progress.Lines) said |= line.find("podíly etáží zůstávají 100 %") != std::string::npos;
    EXPECT_EQ(said, c.said);
  }
}

// The immission code goes in as the 1998 layout stores it ("0/1" as "01",
// an empty code as "0") and reads back as the 1998 layout gives it; a note
// longer than a row keeps its whole text through any number of saves.
TEST(Ovr97Division, ImmissionCodesAndLongNotesComeBack) {
  Ovr97Division s;
  std::string note;
  // Every seventh word is followed by two blanks, so a join of rows that drops or merges blanks
  // would change the text.
  for (int i = 0; note.size() < 600; ++i) note += "slovo" + std::to_string(i) + (i % 7 == 6 ? "  " : " ");
  note.resize(600);
  // The cut at 600 characters may fall on a blank; a letter at the end makes sure that the note
  // does not end in one.
  note.back() = 'z';
  const char* codes[] = {"01", "1", ""};
  // The first round sets the values, and each later one checks what the round before it stored. A
  // loss that grows with every save would show up by the fifth.
  for (int save = 1; save <= 5; ++save) {
    TOvr m;
    m.FormCreate();
    auto d = s.Read(m);
    ASSERT_TRUE(d);
    TPorost* stand = d->GetDilecMN()->At(0)->GetPorostMN()->At(0);
    TEtaz* storey = FirstStorey(*d);
    std::vector<TElement*> species = storey->GetDrevinaMN()->Prvky();
    ASSERT_EQ(species.size(), 3u);
    if (save == 1) {
      stand->SetPOR_TEXT_Vse(note);
      for (size_t i = 0; i < 3; ++i) static_cast<TDrevina*>(species[i])->SetIMISE(codes[i]);
    } else {
      EXPECT_EQ(stand->GetPOR_TEXT_Vse(), note) << "save " << save;
      std::vector<std::string> read;
      for (TElement* e : species) read.push_back(static_cast<TDrevina*>(e)->GetIMISE());
      // "01" comes back as "0/1" and the empty code as "0". Both forms must then stay the same
      // through the later saves.
      EXPECT_EQ(read, (std::vector<std::string>{"0/1", "1", "0"})) << "save " << save;
    }
    m.DeleteAllDivisions();
    UlozOddeleni_db(d.get(), m);
  }
  // Compared without regard to order, since the IDs of the rows change with every save.
  std::multiset<std::string> stored;
  for (const auto& [id, row] : ReadTableRows(s.fx.Data("DREVINA.DB"))) stored.insert(row.at("IMISE"));
  // The storey's third row and the two rows of storey 02 had no code.
  EXPECT_EQ(stored, (std::multiset<std::string>{"01", "1", "0", "0", "0"}));
}

// The older layout's reader follows the same links: a stand group of stand 2
// with the ID of stand 1's group would take its storeys, and the division is
// refused, told once (its note, land and unstocked rows repeat their IDs and
// refuse nothing).
TEST(Ovr97Division, ADivisionWhoseStandGroupsShareAnIdIsRefused) {
  // Two stand groups of one ID; a storey whose VAZBA is a NaN (the Number
  // field's bytes), which links to no row and may be any division's.
  struct Case {
    const char* table;
    // Added to the otherwise complete division, so that it alone is the cause of the refusal.
    std::vector<std::pair<std::string, db::Value>> row;
    const char* refusal;  // a part of it
  };
  // ID 14 already belongs to the group of stand 1, while VAZBA 17 puts the new group under stand
  // 2. In the second case the link is no number at all, and the message names the storey by its ID
  // 99.
  const Case cases[] = {
      {"PS.DB",
       {{"VAZBA", N(17)}, {"ID", N(14)}, {"PSK", T("1a")}},
       "Tabulka PS.DB obsahuje více řádků se stejným ID 14 (oddělení 1); data nelze převzít."},
      {"ETAZ.DB",
       {{"VAZBA", N(std::numeric_limits<double>::quiet_NaN())}, {"ID", N(99)}, {"ETAZ", T("09")}},
       "(ID 99, VAZBA NAN), jehož VAZBA není konečné číslo (oddělení 1); data nelze převzít."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Ovr97Division data;
    Ovr97Fixture::InsertNamed(data.fx.Data(c.table), c.row);
    TOvr m;
    m.FormCreate();
    auto& r = rtl::test::Responder();
    // The messages shown are counted below, so those of the case before must not be left over.
    r.Clear();
    r.Expect(rtl::mrOk, c.refusal);
    EXPECT_FALSE(data.Read(m));
    EXPECT_TRUE(r.AllAnswered());
    ASSERT_EQ(r.Shown.size(), 1u);
    // Position 0 means that the message starts with the table's name; the check set up above
    // covers only a part of it.
    EXPECT_EQ(r.Shown[0].rfind(std::string("Tabulka ") + c.table, 0), 0u) << r.Shown[0];
  }
}

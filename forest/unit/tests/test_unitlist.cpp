// The unit-list entries, raster folders, rectangles and decision rows: their
// text forms, computed designations and what they find through their owners.
#include <gtest/gtest.h>

#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "forest/ForestRecursors.h"
#include "framework/NerionClasses.h"
#include "framework/RectEntity.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "unit/LesniCelek.h"
#include "unit/UnitList.h"

namespace {

// The entry keeps a colour value and three-way decisions, and the text properties translate them
// in both directions. A colour without a name, such as red, reads as "neznam", while an unknown
// name gives white.
TEST(UnitList, EntryColourAndDecisionTexts) {
  TpolozkaSeznamuCelku entry;
  EXPECT_EQ(entry.GetPropValue("ColorStr_SC"), "bílá");
  for (const char* name : {"zelená", "žlutá", "šedá", "bílá"}) {
    entry.SetPropValue("ColorStr_SC", name);
    EXPECT_EQ(entry.GetPropValue("ColorStr_SC"), name);
  }
  entry.SetPropValue("ColorStr_SC", "zelena");  // not one of the names
  EXPECT_EQ(entry.Barva, clWhite);
  EXPECT_EQ(entry.GetPropValue("ColorStr_SC"), "bílá");
  entry.Barva = clRed;
  EXPECT_EQ(entry.GetPropValue("ColorStr_SC"), "neznam");

  // Upper and lower case do not matter when writing, and the text reads back in lower case. A text
  // that is neither of the two printing words, even "ano", means deciding by the data.
  struct Case {
    const char* Text;
    TAnoNeRozhodniSeSam Value;
    const char* ReadsBack;
  } const cases[] = {{"TISKNOUT", Ano, "tisknout"},
                     {"Netisknout", Ne, "netisknout"},
                     {"podle dat", RozhodniSeSam, "podle dat"},
                     {"ano", RozhodniSeSam, "podle dat"}};
  for (const Case& c : cases) {
    entry.SetPropValue("VychDo40Str_SC", c.Text);
    EXPECT_EQ(entry.VychDo40_SC, c.Value) << c.Text;
    EXPECT_EQ(entry.GetPropValue("VychDo40Str_SC"), c.ReadsBack);
  }
  entry.SetPropValue("RamcSmerStr_SC", "netisknout");
  EXPECT_EQ(entry.RamcSmern_SC, Ne);
  // Two properties show the same field: one speaks in printing words, the other reads the bare
  // "Ne".
  EXPECT_EQ(entry.GetPropValue("RamcSmern_SC"), "Ne");

  entry.LHC_KOD_Sc = 209401;
  EXPECT_EQ(entry.GetPropValue("LHC_KOD_nebo_P0110_KOD_SC"), "209401");
  // Once the P0110 code is set it takes precedence over the LHC code, which was shown as long as
  // the other was unset.
  entry.LHC_KOD_P0110_SC = 209402;
  EXPECT_EQ(entry.GetPropValue("LHC_KOD_nebo_P0110_KOD_SC"), "209402");
}

TEST(UnitList, SetsAndTheirPrefixes) {
  // Has to come before the lookups, which find the classes by their names.
  RegisterForestUnitClasses();
  struct Case {
    const char* Set;
    const char* Prefix;
    const char* Element;
  } const cases[] = {{"TpolozkaSeznamuCelkuMN", "POL_LHC", "TpolozkaSeznamuCelku"},
                     {"TAdresarRastruMN", "AdrRastr", "TAdresarRastru"},
                     {"TObdelnikyMN", "OBDEL", "TObdelniky"},
                     {"TRadekRozhodnutiMN", "R_ROZHOD", "TRadekRozhodnuti"}};
  for (const Case& c : cases) {
    const TClassInfo* cls = FindElementClass(c.Set);
    ASSERT_NE(cls, nullptr) << c.Set;
    // The unique_ptr owns the constructed object; the set pointer taken from it below is just a
    // view and must not be deleted.
    std::unique_ptr<TObject> object(cls->Construct());
    auto* set = dynamic_cast<TLesniMnozina*>(object.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->PredponaName, c.Prefix);
    EXPECT_EQ(set->ElementClass().Name, c.Element);
  }
}

TEST(UnitList, SearchedDrivesComeFromRdzIni) {
  rtl::test::TempDir dir;
  const std::string savedHome = rtl::HomeFolder();
  // The home folder is shared by the whole program and is where Rdz.ini is looked for, so the old
  // one is put back at the end, after the inner block has destroyed the set.
  rtl::SetHomeFolder(dir.Path());
  dir.Write("Rdz.ini", "[ProhledavaneDisky]\nC=ANO\nD=NE\n");
  {
    TpolozkaSeznamuCelkuMN units;
    TLesniStringListElement* drives = units.GetProhledavaneDisky();
    ASSERT_NE(drives, nullptr);
    EXPECT_EQ(units.GetProhledavaneDisky(), drives);  // read once
    // The question is asked in two steps: first the current item is set, then the list tells
    // whether that item is present with the value ANO. C=ANO gives true; D=NE is present but gives
    // false.
    drives->AktualniPolozka = "C";
    EXPECT_TRUE(drives->GetAktualniJeVSeznamuAMaAno());
    drives->AktualniPolozka = "D";
    EXPECT_FALSE(drives->GetAktualniJeVSeznamuAMaAno());
    // A missing section is reported and reads as an empty list.
    rtl::test::Responder().Expect(rtl::mrOk, "NacitaneFormaty");
    // The ini file has no section for the formats, so the expected message must be registered
    // before this call. The result is still a list of its own, not null.
    TLesniStringListElement* formats = units.GetNacitaneFormaty();
    ASSERT_NE(formats, nullptr);
    EXPECT_NE(formats, drives);
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  }
  rtl::SetHomeFolder(savedHome);
}

TEST(UnitList, RasterColourAndRectangle) {
  TAdresarRastru raster;
  // A colour written without the leading "$" gets one, a colour that has it is kept as it is, and
  // an empty text stays empty instead of becoming a lone "$".
  raster.SetPropValue("BarvaRastru", "FF0000");
  EXPECT_EQ(raster.GetPropValue("BarvaRastru"), "$FF0000");
  EXPECT_EQ(raster.GetBarvaRastru(), "$FF0000");
  raster.SetPropValue("BarvaRastru", "$00FF00");
  EXPECT_EQ(raster.GetPropValue("BarvaRastru"), "$00FF00");
  raster.SetPropValue("BarvaRastru", "");
  EXPECT_EQ(raster.GetPropValue("BarvaRastru"), "");

  TObdelniky rectangles;
  // The first call creates the rectangle and puts it among the elements; a later call returns that
  // same one, so the count stays at 1.
  TRectEntity* rect = rectangles.GetRecEnti();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rectangles.IndexOf(rect), 0);
  EXPECT_EQ(rectangles.GetRecEnti(), rect);
  EXPECT_EQ(rectangles.GetCount(), 1);
}

TEST(UnitList, DecisionRowDesignationsAndTypeName) {
  TObecnyLesniPrvek root;
  auto* row = new TRadekRozhodnuti;
  // The row and, later, the code lists are hung under one root, because the row reaches the lists
  // through its owner.
  root.SetNextElement(row);
  row->ODD = 7;
  row->DIL = "A";
  row->POR = "1";
  row->PSK = "2";
  row->TypRozh = 12;
  // The kind was not set above, so "S" is the default; the unique type is this letter followed by
  // the number, here "S" and 12.
  EXPECT_EQ(row->GetPropValue("DruhRozh"), "S");
  EXPECT_EQ(row->GetPropValue("JedinecnyTyp"), "S12");
  // The division is padded on the left to four places, 7 becoming "   7", and the other three
  // parts follow directly. The Minus form pads with "-" instead.
  EXPECT_EQ(row->GetPropValue("OddDilPorPsk"), "   7A12");
  EXPECT_EQ(row->GetPropValue("OddDilPorPskMinus"), "---7A12");
  EXPECT_EQ(row->GetPropValue("TypRozh_nazev"), "nil");  // no code-list sets

  auto* sets = new TCiselNerion;
  sets->SetName("CiselNerion");
  root.SetNextElement(sets);
  auto* type = new TTypRozhodnuti;
  type->Typ_Dokum = "S";
  // The code is stored as text with a leading blank, yet it must match the row's number 12.
  type->Kod = " 12";
  type->Popis = "Povolení kácení";
  sets->GetTypRozhodnutiMN()->SetNextElement(type);
  EXPECT_EQ(row->GetPropValue("TypRozh_nazev"), "Povolení kácení");
  row->SetPropValue("DruhRozh", "R");
  EXPECT_EQ(row->GetPropValue("JedinecnyTyp"), "R12");
  // Kind and number must both match, so "R12" finds nothing among the types. The name is then
  // empty, unlike the "nil" given when there are no code lists.
  EXPECT_EQ(row->GetPropValue("TypRozh_nazev"), "");
}

}  // namespace

/*
 * Builds small plan trees with known areas and codes, so that a test can predict what an area
 * table shows. SetUp fills the code lists and registers the code-list object for the whole
 * program, and TearDown withdraws it. The builders add groups, bare land, other land and outside
 * land to a stand, and all of them set the cadastral area, ORP, area and category through Place.
 * PrinterArgs then points the table at the recording printer.
 */
#pragma once
// What the tests of the area tables share: division 12 with compartment "1"
// and stand "a", the code lists of cadastral areas, ORPs and owners as the
// program's code-list object, and builders of land in a cadastral area.
#include <string>

#include "BookTestSupport.h"
#include "folimark/AreaTable.h"
#include "forest/CodeListServices.h"

struct AreaTableTest : BookStandTest {
  tciselnik* ciselnik = nullptr;

  // The base set-up comes first, because the code below already uses its lhc, lists and por.
  void SetUp() override {
    BookStandTest::SetUp();
    ciselnik = new tciselnik;
    lhc->SetNextElement(ciselnik);
    SetProgramCiselnik(ciselnik);
    lists.AddKodPopis("tb_KU6a", {{"100", "Lhota"}, {"200", "Ves"}, {"300", "Horní Dlouhá Lhota u Zelené Hory"}});
    lists.AddKodPopis("tb_Katastry", {{"10000002", "Velký katastr"}});
    lists.AddKodPopis("tb_ORP", {{"200005", "Jilemnice"}, {"200007", "Semily"}});
    lists.AddKodPopis("tb_LDU", {{"9", "LDU Devět"}});
    lists.AddTable("tb_Majetky", {"MAJ_KOD", "MAJ_NAZ"}, {{"7", "Obec Lhota"}});
    por->MAJ_KOD = "7";
  }
  // The program-wide pointer is cleared before the base takes its fixture down, so nothing later
  // reaches this test's code lists through it.
  void TearDown() override {
    SetProgramCiselnik(nullptr);
    BookStandTest::TearDown();
  }

  // The area sits between integer arguments and numbers convert silently, so a swapped order still
  // compiles.
  static void Place(TLesniPlosnyPrvek* land, int32_t ku, int32_t orp, double area, int32_t category) {
    land->KU_KOD = ku;
    land->SetORP(orp);
    land->Plocha = area;
    land->KAT_PAR_KOD = category;
  }
  // To give a category, the ORP before it must be given too.
  TPorostniSkupina* GroupIn(TPorost* stand, const std::string& designation, int32_t ku, double area,
                            int32_t orp = 5, int32_t category = 11) {
    auto* group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), designation);
    Place(group, ku, orp, area, category);
    return group;
  }
  // Unstocked or other land of the kind, numbered by its number property.
  template <class E>
  E* LandIn(TLesniMnozina* set, const char* numberProperty, int32_t number, const std::string& kind, double area,
            int32_t ku, int32_t category) {
    // The number serves both as the element's designation and as the property named by the caller,
    // "BZL" or "JP".
    auto* land = Add<E>(set, std::to_string(number));
    land->SetPropValue(numberProperty, std::to_string(number));
    land->VYUZITI = kind;
    Place(land, ku, 5, area, category);
    return land;
  }
  TBezlesi* BareIn(TPorost* stand, int32_t number, const std::string& kind, double area, int32_t ku = 100,
                   int32_t category = 11) {
    return LandIn<TBezlesi>(stand->GetBezlesiMN(), "BZL", number, kind, area, ku, category);
  }
  TJinyPozemek* OtherLandIn(TPorost* stand, int32_t number, const std::string& kind, double area, int32_t ku = 100,
                            int32_t category = 11) {
    return LandIn<TJinyPozemek>(stand->GetJinyPozemekMN(), "JP", number, kind, area, ku, category);
  }
  TOstatni* OutsideIn(TPorost* stand, int32_t number, double area, int32_t ku = 100, int32_t category = 11) {
    auto* land = Add<TOstatni>(stand->GetOstatniMN(), std::to_string(number));
    land->SetOP(number);
    Place(land, ku, 5, area, category);
    return land;
  }
  // The table of division 12 on the recording printer's page of 3300 x 2550.
  TAreaTableArgs PrinterArgs() {
    // Takes the page's real width, not the widened 3795 of the stand arguments. The pointers lead
    // to fixture members, so the result is valid only during the test.
    TAreaTableArgs a;
    a.Division = odd;
    a.Canvas = &printer.canvas;
    a.Printer = &printer;
    a.OnPrinter = true;
    a.PageWidth = 3300;
    a.PageHeight = 2550;
    return a;
  }
  TPorost* Stand(const std::string& designation) {
    auto* stand = Add<TPorost>(dil->GetPorostMN(), designation);
    stand->POR = designation;
    stand->MAJ_KOD = "7";
    return stand;
  }
};

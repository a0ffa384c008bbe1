/*
 * Resolves dotted text paths from an element, one step at a time, and checks the value, element or
 * list they lead to, as well as the exact messages that broken paths raise. Every test gets a
 * fresh world whose object model holds one unit with three named children. GetPathValue has to end
 * in a property, FindElementByPath ends in an element, and GetPathList spreads over the children
 * at its ELEMENT step. The last test leaves paths aside and reads and writes properties by name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/World.h"
#include "rtl/Exception.h"

namespace {

struct Paths : ::testing::Test {
  std::unique_ptr<TWorld> world{new TWorld};
  TOwnerEntity* unit = nullptr;
  void SetUp() override {
    unit = new TOwnerEntity;
    unit->SetName("TLesniCelek");
    world->GetObjectModel()->SetNextElement(unit);
    for (const char* n : {"ODD 1", "ODD 2", "ODD 3"}) {
      auto* e = new TStringEntity;
      e->SetName(n);
      e->Value = "-12x";
      unit->SetNextElement(e);
    }
  }
  // Returning "(no error)" keeps a missing exception apart from an empty message. Exceptions of
  // other types pass through and fail the test.
  std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "(no error)";
  }
};

}  // namespace

TEST_F(Paths, FunctionStepsLeadToTheForestUnit) {
  EXPECT_EQ(world->GetPathValue("FINDELEMENTBYNAME(Object model).FINDELEMENTBYNAME(TLesniCelek).Name"), "TLesniCelek");
  // Function names, and the element name in the parentheses, match without regard to case.
  EXPECT_EQ(world->GetPathValue("ObjectModel.findelementbyname(tlesnicelek).Count"), "3");
  EXPECT_EQ(world->GetPathValue(" ObjectModel . FindElementByClass(TOwnerEntity) . Name "), "TLesniCelek");
  EXPECT_EQ(world->GetPathValue("Name"), "TWorld");
  EXPECT_EQ(world->GetPathValue(""), "");
  EXPECT_EQ(world->FindElementByPath("ObjectModel"), world->GetObjectModel());
  EXPECT_EQ(world->FindElementByPath("ObjectModel.FINDELEMENTBYNAME(TLesniCelek)"), unit);
  // An unknown name gives null here, not an exception.
  EXPECT_EQ(world->FindElementByPath("NoSuch"), nullptr);
}

TEST_F(Paths, Errors) {
  // Positions count from 1: 11 + 1 + 17 + 1 + 11 + 1 = 42 is the closing parenthesis, after which
  // a property is still required.
  EXPECT_EQ(ErrorOf([&] { world->GetPathValue("ObjectModel.FINDELEMENTBYNAME(TLesniCelek)"); }),
            "Chyba syntaxe. .. na pozici 42 očekávám \".\"");
  // 17 + 1 + 12 = 30 characters come before the dot, so the missing parenthesis is reported at 31.
  EXPECT_EQ(ErrorOf([&] { world->GetPathValue("FINDELEMENTBYNAME(Object model.Name"); }),
            "Chyba syntaxe. .. na pozici 31 očekávám \")\"");
  EXPECT_EQ(ErrorOf([&] { world->GetPathValue("FINDELEMENTBYNAME(nic).Name"); }), "Chyba ... nenalezl jsem objekt nic");
  EXPECT_EQ(ErrorOf([&] { world->GetPathValue("MainTool.Name"); }), "Chyba ... nenalezl jsem objekt ");
  // 11 + 1 + 17 = 29 is the end of the function name.
  EXPECT_EQ(ErrorOf([&] { world->GetPathValue("Application.FINDELEMENTBYNAME(x).Name"); }),
            "Objekt na pozici 29 není Entita ... nelze prohledávat");
  EXPECT_THROW(world->GetPathValue("FINDELEMENTBYCLASS(TNoSuch).Name"), Exception);
}

TEST_F(Paths, ListsOfAChildPropertyAndOneValue) {
  auto lines = world->GetPathList("ObjectModel.FINDELEMENTBYNAME(TLesniCelek).ELEMENT.Name");
  EXPECT_EQ(lines, (std::vector<std::string>{"ODD 1", "ODD 2", "ODD 3"}));
  EXPECT_EQ(world->GetPathList("ObjectModel.Name"), std::vector<std::string>{"Object model"});
  EXPECT_EQ(ErrorOf([&] { world->GetPathList("ObjectModel.FINDELEMENTBYNAME(TLesniCelek).ELEMENT.Name.X"); }),
            "Chybné zakončení příkazu: .");
  TMemoryElement mem;
  EXPECT_EQ(ErrorOf([&] { mem.GetPathList("ELEMENT.Name"); }), "Poslední objekt není Entita - nelze vytvořit seznam !");
  EXPECT_EQ(ErrorOf([&] { world->GetPathList("Application.ELEMENT.Name"); }),
            "Poslední objekt není ani Element, natož Entita !");
}

TEST_F(Paths, PropertyAccessByName) {
  TElement* odd = unit->GetElement(0);
  // The text "-12x" reads as 12, without its sign, while the well-formed "-3" below keeps it.
  EXPECT_EQ(odd->GetPropInteger("Value"), 12);
  EXPECT_TRUE(odd->HasProperty("value"));
  EXPECT_FALSE(odd->HasProperty("nothing"));
  odd->SetPropInteger("Value", -3);
  EXPECT_EQ(odd->GetPropValue("Value"), "-3");
  EXPECT_EQ(odd->GetPropInteger("Value"), -3);
  // Writing an unknown property does nothing, and reading it gives an empty text.
  odd->SetPropValue("Nothing", "x");
  EXPECT_EQ(odd->GetPropValue("Nothing"), "");
}

/*
 * Checks the property elements that reach values by name at run time. One kind keeps its own named
 * values as typed children; the other is pointed at an object and reads or writes that object's
 * published fields through its class information. The sample class below supplies an integer and a
 * reference for this. The selection tests run as one sequence on one object, so each expectation
 * depends on the property selected and the values written before it. The last test covers a mouse
 * event's arguments and the order of its published properties.
 */
#include <gtest/gtest.h>

#include "framework/TypeElements.h"
#include "silvarex/InstanceProperties.h"
#include "silvarex/NerionEvents.h"

namespace {

class TInstanceSample : public TOwnerEntity {
  SX_CLASS(TInstanceSample)
 public:
  int32_t Pocet = 7;
  TElement* Target = nullptr;
};

}  // namespace

// Built once, on the first call. Passing the parent's class information is what makes inherited
// properties, such as Name, selectable on the sample beside its own two.
const TClassInfo& TInstanceSample::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TInstanceSample>("TInstanceSample", &TOwnerEntity::StaticClass(), "Tests")
          .field("Pocet", &TInstanceSample::Pocet)
          .field("Target", &TInstanceSample::Target);
  return info;
}

TEST(DynamicProperties, NamedValuesAreKeptAsChildren) {
  TDynamicProperties d;
  d.SetPropInteger("Pocet", 12);
  // Lookup by name ignores case, so a value stored as "Pocet" answers to "POCET" and "pocet".
  EXPECT_EQ(d.GetPropInteger("POCET"), 12);
  EXPECT_TRUE(d.HasProperty("pocet"));
  d.SetPropInteger("Pocet", 13);  // the same child again
  EXPECT_EQ(d.GetCount(), 1);
  EXPECT_EQ(d.GetPropValue("Pocet"), "13");
  d.SetPropValue("Nazev", "Lesy");
  d.SetPropBoolean("Hotovo", true);
  EXPECT_EQ(d.GetPropValue("Nazev"), "Lesy");
  EXPECT_TRUE(d.GetPropBoolean("Hotovo"));
  EXPECT_TRUE(d.FindByName("Nazev")->Is<TStringElement>());
  EXPECT_TRUE(d.FindByName("Pocet")->Is<TIntegerElement>());
  EXPECT_TRUE(d.FindByName("Hotovo")->Is<TBooleanElement>());
  // Never written: nothing.
  EXPECT_FALSE(d.HasProperty("Jine"));
  EXPECT_EQ(d.GetPropInteger("Jine"), 0);
  EXPECT_FALSE(d.GetPropBoolean("Jine"));
  EXPECT_EQ(d.GetPropValue("Jine"), "");
}

TEST(InstanceProperties, SelectsReadsAndWritesTheObjectsProperties) {
  TInstanceSample sample;
  sample.SetName("vzorek");
  TInstanceProperties p;
  EXPECT_EQ(p.GetInstClassName(), "Unknown class");
  EXPECT_EQ(p.GetPropIndex(), -1);
  p.SetInstance(&sample);
  EXPECT_EQ(p.GetName(), "TInstanceSample_Instance");
  EXPECT_EQ(p.GetInstClassName(), "TInstanceSample");
  EXPECT_EQ(p.GetPropCount(), static_cast<int32_t>(TInstanceSample::StaticClass().Props.size()));

  p.SetPropName("pocet");
  EXPECT_EQ(p.GetPropName(), "Pocet");
  EXPECT_EQ(p.GetPropIndex(), TInstanceSample::StaticClass().IndexOfProp("Pocet"));
  EXPECT_EQ(p.GetPropString(), "7");
  EXPECT_EQ(p.GetPropKind(), rtl::tkInteger);
  EXPECT_EQ(p.GetActualProperty()->GetPropLongInt(), 7);
  p.SetPropString("abc");  // not a number: 0
  EXPECT_EQ(sample.Pocet, 0);

  // A name the class lacks keeps the current property.
  p.SetPropName("Neni");
  EXPECT_EQ(p.GetPropName(), "Pocet");
  // An index of -1, which a failed lookup returns, leaves the selection alone too.
  p.SetPropIndex(-1);
  EXPECT_EQ(p.GetPropName(), "Pocet");

  // By name: the element's own properties first, then the object's.
  EXPECT_EQ(p.GetPropValue("InstClassName"), "TInstanceSample");
  EXPECT_EQ(p.GetPropValue("Name"), "TInstanceSample_Instance");  // its own Name
  EXPECT_EQ(p.GetPropValue("ID"), "-1");
  EXPECT_EQ(p.GetPropName(), "Pocet");  // ID and Name are its own too: the current one stays
  // Selecting by name searches the object only, so this is the sample's Name, "vzorek", and not
  // the element's own, which GetPropValue returned above.
  p.SetPropName("Name");
  EXPECT_EQ(p.GetPropString(), "vzorek");
  p.SetPropValue("Pocet", "42");
  EXPECT_EQ(sample.Pocet, 42);
  // A name of neither: an empty text, and nothing written anywhere.
  EXPECT_EQ(p.GetPropValue("Neni"), "");
  p.SetPropValue("Neni", "5");
  EXPECT_EQ(sample.Pocet, 42);
  EXPECT_EQ(sample.GetName(), "vzorek");

  // As a list the element holds one name and value entry per property of the object; switching the
  // list off empties it again.
  p.SetIsList(true);
  EXPECT_EQ(p.GetCount(), p.GetPropCount());
  EXPECT_EQ(p.ValueOfName("Pocet"), "42");
  p.SetIsList(false);
  EXPECT_EQ(p.GetCount(), 0);

  // Without an object nothing more is selected.
  p.SetInstance(nullptr);
  EXPECT_EQ(p.GetPropCount(), 0);
  EXPECT_EQ(p.FindPropIndex("Pocet"), -1);
}

TEST(InstanceProperties, PropertyOfAClassType) {
  TInstanceSample sample, other;
  TProperty prop(&sample, TInstanceSample::StaticClass().IndexOfProp("Target"));
  EXPECT_EQ(prop.GetName(), "Target");
  EXPECT_EQ(prop.GetTypeKind(), rtl::tkClass);
  // A class-typed property reads as a number: 0 for a null reference, otherwise the target's
  // RefNumber.
  EXPECT_EQ(prop.GetPropLongInt(), 0);
  sample.Target = &other;
  EXPECT_EQ(prop.GetPropLongInt(), other.RefNumber());
  // A property bound to no object answers with neutral values and does not fail.
  TProperty none;
  EXPECT_FALSE(none.GetIsStored());
  EXPECT_EQ(none.GetTypeKind(), 0);
  EXPECT_EQ(none.GetPropString(), "");
}

TEST(NerionEvents, MouseEventCarriesItsCell) {
  TElement a, b;
  TNerionMouseEvent e(76, &a, &b, 2, 1, 3, 4, 1);
  EXPECT_EQ(e.Message, 76);
  EXPECT_EQ(e.Sender, &a);
  EXPECT_EQ(e.Receiver, &b);
  EXPECT_EQ(e.Data, nullptr);
  EXPECT_EQ((std::vector<int>{e.Shift, e.Button, e.X, e.Y, e.Flag}), (std::vector<int>{2, 1, 3, 4, 1}));
  std::vector<std::string> names;
  for (const TPropInfo& p : TNerionMouseEvent::StaticClass().Props) names.push_back(p.Name);
  // Inherited properties come first, so the event's own five are the tail, in the order they were
  // registered.
  std::vector<std::string> tail(names.end() - 5, names.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Shift", "Button", "X", "Y", "Flag"}));
}

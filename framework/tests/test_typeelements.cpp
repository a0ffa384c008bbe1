/*
 * Checks the typed value elements: their conversions, their text form as name and value, and the
 * lists built from them. Reading a value that has no counterpart gives a neutral one such as 0 or
 * false, while writing one that does not fit usually keeps the old value; the exceptions are
 * pinned here too. Values are reached both through typed getters and through properties addressed
 * by name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/NerionClasses.h"
#include "framework/TypeElements.h"
#include "rtl/StringList.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

namespace {

template <class T>
std::unique_ptr<T> Make() {
  return std::make_unique<T>();
}

}  // namespace

TEST(TypeElements, KindsAndNames) {
  // A path counts as a string, kind 4, and the plain base class answers 7 with an empty name. The
  // elements are made in the table and deleted one by one in the loop.
  struct { TTypeElement* e; int typ; const char* name; } cases[] = {
      {new TBooleanElement, 0, "boolean"}, {new TCharElement, 1, "char"},    {new TByteElement, 2, "byte"},
      {new TFloatElement, 3, "float"},     {new TStringElement, 4, "string"}, {new TIntegerElement, 5, "integer"},
      {new TPointerElement, 6, "pointer"}, {new TTypeElement, 7, ""},         {new TPathElement, 4, "string"}};
  for (auto& c : cases) {
    EXPECT_EQ(c.e->GetTyp(), c.typ);
    EXPECT_EQ(c.e->GetPropValue("TypeAsString"), c.name);
    delete c.e;
  }
}

TEST(TypeElements, ConversionMatrix) {
  // Reading.
  TIntegerElement i300(300);
  // 300 is out of range for a byte and reads as 0; it is not cut to its low eight bits.
  EXPECT_EQ(i300.GetAsByte(), 0);
  EXPECT_TRUE(i300.GetAsBoolean());
  EXPECT_EQ(i300.GetAsString(), "300");
  EXPECT_EQ(i300.GetAsChar(), '\0');
  TBooleanElement yes(true);
  EXPECT_EQ(yes.GetAsString(), "true");
  EXPECT_EQ(yes.GetAsByte(), 1);
  // The integer form of true is 0 although its byte form is 1.
  EXPECT_EQ(yes.GetAsInteger(), 0);
  // Fractions are cut toward zero, and 1e10 is beyond 32 bits, so it reads as 0.
  struct { double v; int32_t i; } floats[] = {{2.7, 2}, {-2.7, -2}, {1e10, 0}};
  for (auto f : floats) EXPECT_EQ(TFloatElement(f.v).GetAsInteger(), f.i) << f.v;
  // The text is 23 characters wide: a sign or blank, one digit, the point, 14 decimals, E, the
  // exponent's sign and four digits.
  EXPECT_EQ(TFloatElement(1.5).GetAsString(), " 1.50000000000000E+0000");
  EXPECT_EQ(TFloatElement(-0.00125).GetAsString(), "-1.25000000000000E-0003");
  EXPECT_EQ(TFloatElement(0).GetAsString().size(), 23u);
  // Besides ano and true, a number other than zero counts as true, with either decimal sign. The
  // English yes does not.
  struct { const char* text; bool value; } bools[] = {{"ano", true}, {"0,0", false}, {"0.0", false}, {"yes", false},
                                                      {"TRUE", true}, {"2", true},   {"", false}};
  for (auto b : bools) EXPECT_EQ(TStringElement(b.text).GetAsBoolean(), b.value) << b.text;
  EXPECT_EQ(TStringElement("12x").GetAsInteger(), 0);
  EXPECT_EQ(TStringElement("$10").GetAsInteger(), 16);
  EXPECT_DOUBLE_EQ(TStringElement("2,5").GetAsFloat(), 2.5);
  EXPECT_EQ(TCharElement('A').GetAsInteger(), 65);
  EXPECT_EQ(TByteElement(200).GetAsChar(), '\xC8');

  // Writing: what does not fit is ignored.
  TByteElement b(7);
  b.SetAsInteger(300);
  EXPECT_EQ(b.GetValue(), 7);
  // Text takes another way than an integer: 300 is stored as 300 - 256 = 44, while
  // SetAsInteger(300) above changed nothing.
  b.SetAsString("300");
  EXPECT_EQ(b.GetValue(), 44);
  b.SetAsString("x");
  EXPECT_EQ(b.GetValue(), 44);
  // The fraction is dropped before the range matters, so 255.9 still fits as 255.
  b.SetAsFloat(255.9);
  EXPECT_EQ(b.GetValue(), 255);
  b.SetAsFloat(-1);
  EXPECT_EQ(b.GetValue(), 255);
  TCharElement c('x');
  c.SetAsInteger(0);
  EXPECT_EQ(c.GetValue(), 'x');
  c.SetAsString("");
  EXPECT_EQ(c.GetValue(), 'x');
  TBooleanElement flag(true);
  flag.SetAsString("nonsense");
  EXPECT_TRUE(flag.GetValue());
  flag.SetAsString("false");
  EXPECT_FALSE(flag.GetValue());
  TStringElement s;
  s.SetAsBoolean(true);
  EXPECT_EQ(s.GetValue(), "TRUE");
  rtl::SetDecimalSeparator(',');
  s.SetAsFloat(0.5);
  EXPECT_EQ(s.GetValue(), "0,5");
  TIntegerElement i(1);
  i.SetAsString("oops");
  EXPECT_EQ(i.GetValue(), 1);
  // 1e12 exceeds the 32-bit range and is ignored, whereas -3.9 is cut to -3.
  i.SetAsFloat(1e12);
  EXPECT_EQ(i.GetValue(), 1);
  i.SetAsFloat(-3.9);
  EXPECT_EQ(i.GetValue(), -3);
  TFloatElement f;
  f.SetAsString("1,25");
  EXPECT_DOUBLE_EQ(f.GetValue(), 1.25);
  // Unreadable text sets a float to 0, unlike the integer above, which keeps its value.
  f.SetAsString("abc");
  EXPECT_EQ(f.GetValue(), 0);
}

TEST(TypeElements, NameIsValue) {
  TStringElement s("old", "v");
  s.SetNameIsValue("  key  =  some value ");
  EXPECT_EQ(s.GetName(), "key");
  EXPECT_EQ(s.GetValue(), "some value");
  // With nothing after the equals sign the left part is taken as the value, and the name stays as
  // it was.
  s.SetNameIsValue("lonely=");
  EXPECT_EQ(s.GetName(), "key");
  EXPECT_EQ(s.GetValue(), "lonely");
  s.SetNameIsValue("");
  EXPECT_EQ(s.GetValue(), "lonely");
  EXPECT_EQ(s.GetNameIsValue(), "key=lonely");
}

TEST(TypeElements, PointersHoldLivingElementsOnly) {
  auto target = std::make_unique<TOwnerEntity>();
  TPointerElement p(target.get());
  // The text of a pointer is the reference number of its element, so another pointer element can
  // find the same one from it.
  std::string text = p.GetAsString();
  EXPECT_EQ(text, std::to_string(target->RefNumber()));
  TPointerElement q;
  q.SetAsString(text);
  EXPECT_EQ(q.GetElement(), target.get());
  q.SetAsString("123456789");
  EXPECT_EQ(q.GetElement(), nullptr);
  q.SetAsInteger(target->RefNumber());
  EXPECT_EQ(q.GetElement(), target.get());
  // Destroying the element empties the pointer that refers to it, so q gives null instead of a
  // dead address.
  target.reset();
  EXPECT_EQ(q.GetElement(), nullptr);
  EXPECT_EQ(q.GetAsString(), "0");
}

TEST(TypeElements, ClonesKeepValueAndName) {
  TStringElement s("n", "v");
  std::unique_ptr<TTypeElement> c(s.Clone());
  EXPECT_EQ(c->GetName(), "n");
  EXPECT_EQ(c->GetAsString(), "v");
  // The copy has no owner, so the caller has to delete it.
  EXPECT_EQ(c->GetOwnersCount(), 0);
  TPathElement path("p");
  std::unique_ptr<TTypeElement> cp(path.Clone());
  EXPECT_EQ(cp->ClassName(), "TPathElement");
  TFloatElement unnamed(2.5);
  std::unique_ptr<TTypeElement> cf(unnamed.Clone());
  // A copy of an unnamed element stays unnamed; no name is filled in on the way.
  EXPECT_FALSE(cf->IsNameStored());
  EXPECT_DOUBLE_EQ(cf->GetAsFloat(), 2.5);
}

TEST(TypeElements, IntegerListTakesOnlyIntegers) {
  TIntegerListElement list;
  // The x and the empty piece after the last comma are skipped, leaving 1 and 3.
  list.SetPropValue("ValuesString", "1,x,3,");
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(list.Contains(3));
  EXPECT_FALSE(list.Contains(2));
}

TEST(TypeElements, StringListItemsAreProperties) {
  TStringListElement list;
  list.SetNextNameIsValue("Barva = modrá");
  list.SetNextName("Prazdny");
  list.SetNextValue("hodnota");
  list.SetNextNameIsValue("bez rovnítka");
  ASSERT_EQ(list.GetCount(), 3);
  // An item without a name of its own answers with its class name.
  EXPECT_EQ(list.GetNames(2), "TStringElement");
  EXPECT_EQ(list.GetPropValue("BARVA"), "modrá");
  EXPECT_EQ(list.GetPropValue("Count"), "3");
  // An unknown property name adds an item, while a declared one such as Simple below is set as
  // usual and leaves the count at 4.
  list.SetPropValue("Novy", "1");
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.IntegerOfName("novy"), 1);
  list.SetPropValue("Simple", "True");
  EXPECT_TRUE(list.Simple);
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetNamesString(), "Barva,Prazdny,TStringElement,Novy");
  TStringList lines{"a=1", "", "b"};
  list.SetNextStringList(&lines);
  EXPECT_EQ(list.ValueOfName("a"), "1");
  EXPECT_NE(list.FindItem("B"), nullptr);
}

TEST(TypeElements, StringListFilesRoundTrip) {
  rtl::test::TempDir dir;
  TStringListElement list;
  list.SetNamesString("x, y");
  list.SetValueOfName("x", "10");
  // Assigning the file name does the saving. An item without a value still keeps its equals sign,
  // so it is read back as a name.
  list.SetSaveToFile(dir.File("list.txt"));
  EXPECT_EQ(dir.Read("list.txt"), "x=10\r\ny=\r\n");
  list.Simple = true;
  list.SetSaveToFile(dir.File("simple.txt"));
  EXPECT_EQ(dir.Read("simple.txt"), "x\r\ny\r\n");
  TStringListElement back;
  back.SetLoadFromFile(dir.File("list.txt"));
  EXPECT_EQ(back.ValueOfName("X"), "10");
  // A missing file raises no error and does not clear the list: the two items loaded before
  // remain.
  back.SetLoadFromFile(dir.File("missing.txt"));
  EXPECT_EQ(back.GetCount(), 2);
}

TEST(TypeElements, PropertyListReadsAndNegates) {
  TStringElement source("Porost", "-5");
  TPropertyList list;
  list.SetNextName("Name");
  // The leading minus asks for the negated value: -5 comes out as 5, and 7 as -7.
  list.SetNextName("-Value");
  list.Delimiter = ";";
  list.SetElement(&source);
  EXPECT_EQ(list.GetStrings(0), "Porost");
  EXPECT_EQ(list.GetStrings(1), "5");
  EXPECT_EQ(list.GetCatenation(), "Porost;5");
  source.SetValue("7");
  list.SetElement(&source);
  EXPECT_EQ(list.GetStrings(1), "-7");
  TPropertyList empty;
  EXPECT_EQ(empty.GetCatenation(), "");
}

TEST(TypeElements, RegisteredInOrder) {
  RegisterFrameworkClasses();
  EXPECT_NE(FindElementClass("TPathElement"), nullptr);
  EXPECT_NE(FindElementClass("TPropertyList"), nullptr);
  std::unique_ptr<TElement> e(CreateElementByName("tfloatelement"));
  ASSERT_TRUE(e);
  // The comma is accepted as the decimal sign, and 3.5 read as an integer is cut to 3.
  e->SetPropValue("AsString", "3,5");
  EXPECT_EQ(e->GetPropValue("AsInteger"), "3");
  EXPECT_EQ(e->GetPropValue("UpperName"), "TFLOATELEMENT");
}

/*
 * Checks the run-time class descriptions and reference numbers of TObject, and then TStringList.
 * Two small classes describe their properties through ClassBuilder, and the tests read and set
 * them through the TClassInfo that StaticClass returns. The reference number tests create and free
 * objects and look them up again by number. The list tests turn lists into text and back.
 */
#include <gtest/gtest.h>

#include "rtl/Object.h"

namespace {

enum class Shade { Light, Dark };

}  // namespace

// The specialization has to stand before the code that first uses it for Shade, the Tone field
// registered in Derived::StaticClass.
template <>
struct rtl::EnumNames<Shade> {
  static const std::vector<std::string>& Names() {
    // The position of a name is the enumerator's value, so the order must follow the enum: Light
    // is 0, Dark is 1.
    static const std::vector<std::string> n{"Light", "Dark"};
    return n;
  }
};

namespace {

class Base : public TObject {
  SX_CLASS(Base)
 public:
  int32_t Count = 0;
  std::string Label;
  std::string GetLabel() const { return Label; }
  void SetLabel(const std::string& s) { Label = s; }
};

class Derived : public Base {
  SX_CLASS(Derived)
 public:
  Base* Link = nullptr;
  Shade Tone = Shade::Light;
  bool Flag = false;
};

}  // namespace

// The description is built on the first call and the same object is returned from then on, which
// lets the tests compare addresses of class infos.
const TClassInfo& Base::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<Base>("Base", &TObject::StaticClass())
      .field("Count", &Base::Count).def(0)
      .prop("Label", &Base::GetLabel, &Base::SetLabel);
  return info;
}

const TClassInfo& Derived::StaticClass() {
  // stored applies to the property named just before it. Count is selected again rather than
  // added, and whether it is stored now depends on the Flag of the object asked.
  static const TClassInfo info = rtl::ClassBuilder<Derived>("Derived", &Base::StaticClass())
      .field("Link", &Derived::Link)
      .field("Tone", &Derived::Tone)
      .field("Flag", &Derived::Flag).stored(false)
      .again("Count").stored(&Derived::Flag);
  return info;
}

TEST(Object, PropertiesListTheBaseFirstWithKindsAndClasses) {
  const TClassInfo& c = Derived::StaticClass();
  // Two properties from Base and three from Derived; the repeated Count adds none.
  ASSERT_EQ(c.Props.size(), 5u);
  EXPECT_EQ(c.Props[0].Name, "Count");
  EXPECT_EQ(c.Props[0].Kind, rtl::tkInteger);
  EXPECT_EQ(c.Props[1].Kind, rtl::tkLString);
  EXPECT_EQ(c.Props[2].Kind, rtl::tkClass);
  EXPECT_EQ(c.Props[2].PropClass(), &Base::StaticClass());
  EXPECT_EQ(c.Props[3].Kind, rtl::tkEnumeration);
  EXPECT_EQ((*c.Props[3].EnumValues)[1], "Dark");
  EXPECT_EQ((*c.Props[4].EnumValues)[1], "True");
  EXPECT_EQ(c.IndexOfProp("label"), 1);
  EXPECT_TRUE(c.InheritsFrom(Base::StaticClass()));
  EXPECT_FALSE(Base::StaticClass().InheritsFrom(c));
  // A property selected again keeps its place and takes the new stored flag.
  Derived d;
  EXPECT_FALSE(c.Props[0].IsStoredFor(d));
  d.Flag = true;
  EXPECT_TRUE(c.Props[0].IsStoredFor(d));
  // Flag is true by now, but its own stored setting is the constant false.
  EXPECT_FALSE(c.Props[4].IsStoredFor(d));
}

TEST(Object, RawValuesGoThroughGettersSettersAndFields) {
  // The caller owns the object Create returns.
  std::unique_ptr<TObject> o(Derived::StaticClass().Create());
  auto& d = static_cast<Derived&>(*o);
  const TClassInfo& c = Derived::StaticClass();
  c.Props[1].Set(d, std::string("abc"));
  EXPECT_EQ(d.Label, "abc");
  EXPECT_EQ(rtl::AsString(c.Props[1].Get(d)), "abc");
  Base other;
  c.Props[2].Set(d, &other);
  EXPECT_EQ(d.Link, &other);
  // An object of another class is no value for a class-typed property.
  Derived* asDerived = &d;
  // The pointer is passed as a plain TObject, so the setter has to find the real class itself; a
  // Derived is accepted where a Base is wanted.
  c.Props[2].Set(d, static_cast<TObject*>(asDerived));
  EXPECT_EQ(d.Link, asDerived);
  TObject plain;
  c.Props[2].Set(d, &plain);
  // The refused object clears the link instead of leaving the earlier one in place.
  EXPECT_EQ(d.Link, nullptr);
  c.Props[3].Set(d, int64_t(1));
  EXPECT_EQ(d.Tone, Shade::Dark);
}

// A number stays with its object for life, and after the delete it finds nothing, even once a new
// object has been numbered. Zero, negative and over-large numbers find nothing either.
TEST(Object, ReferenceNumbersAreNeverReused) {
  auto* a = new Base;
  int32_t na = a->RefNumber();
  EXPECT_GT(na, 0);
  EXPECT_EQ(a->RefNumber(), na);
  EXPECT_EQ(TObject::FromRefNumber(na), a);
  delete a;
  EXPECT_EQ(TObject::FromRefNumber(na), nullptr);
  Base b;
  EXPECT_NE(b.RefNumber(), na);
  EXPECT_EQ(TObject::FromRefNumber(0), nullptr);
  EXPECT_EQ(TObject::FromRefNumber(-5), nullptr);
  EXPECT_EQ(TObject::FromRefNumber(int64_t(1) << 40), nullptr);
}

TEST(Object, ReferenceNumbersOfManyObjectsFindTheLivingOnesOnly) {
  // Thousands of numbers, most of their objects freed again: every living
  // object is still found, every freed one and every number not yet handed
  // out finds nothing, also after further numbers were handed out.
  std::vector<std::unique_ptr<Base>> objects;
  // Kept apart from the objects, since a freed one can no longer be asked for its number.
  std::vector<int32_t> numbers;
  for (int i = 0; i < 5000; ++i) {
    objects.push_back(std::make_unique<Base>());
    numbers.push_back(objects.back()->RefNumber());
  }
  for (size_t i = 0; i < objects.size(); ++i)
    if (i % 997 != 0) objects[i].reset();
  Base later;
  const int32_t last = later.RefNumber();
  // get() is null for a freed object, so one comparison covers the living and the freed. Indexes
  // 0, 997, 1994 and so on up to 4985 are the living ones.
  for (size_t i = 0; i < objects.size(); ++i)
    EXPECT_EQ(TObject::FromRefNumber(numbers[i]), objects[i].get()) << i;
  EXPECT_EQ(TObject::FromRefNumber(last), &later);
  EXPECT_EQ(TObject::FromRefNumber(last + 1), nullptr);
  EXPECT_EQ(TObject::FromRefNumber(last + 100000), nullptr);
}

#include "rtl/StringList.h"

// Outside quotes a blank separates like a comma, so d e gives two items, and a doubled quote
// inside quotes stands for one. The two commas at the end give two empty items. Writing quotes
// only the items that need it, so the text reads back to the same list.
TEST(StringList, CommaTextSplitsAtCommasAndBlanksAndKeepsQuotes) {
  TStringList s;
  s.SetCommaText("a, \"b c\",d e,\"x\"\"y\",,");
  EXPECT_EQ(s.Lines, (std::vector<std::string>{"a", "b c", "d", "e", "x\"y", "", ""}));
  TStringList t{"a", "b c", "", "q\"r"};
  EXPECT_EQ(t.GetCommaText(), "a,\"b c\",,\"q\"\"r\"");
  TStringList u;
  u.SetCommaText(t.GetCommaText());
  EXPECT_EQ(u.Lines, t.Lines);
}

// Either line end splits the text, and GetText ends each line with CR LF. The line c has no equals
// sign and so no name, which is why setting c adds a line. Setting an empty value removes the
// line.
TEST(StringList, TextAndNameValues) {
  TStringList s;
  s.SetText("A=1\r\nb=2\nc");
  EXPECT_EQ(s.Count(), 3);
  EXPECT_EQ(s.Values("B"), "2");
  EXPECT_EQ(s.Name(2), "");
  s.SetValues("c", "3");
  EXPECT_EQ(s.GetText(), "A=1\r\nb=2\r\nc\r\nc=3\r\n");
  s.SetValues("A", "");
  EXPECT_EQ(s.IndexOfName("a"), -1);
  TStringList sorted;
  sorted.Sorted = true;
  for (const char* x : {"b", "C", "a"}) sorted.Add(x);
  EXPECT_EQ(sorted.Lines, (std::vector<std::string>{"a", "b", "C"}));
}

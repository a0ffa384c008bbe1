#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/World.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "rtl/TestSupport.h"

namespace {

class TSample : public TOwnerEntity {
  SX_CLASS(TSample)
 public:
  bool Flag = false;
  int32_t Number = 0;
  double Amount = 0;
  char Letter = 'a';
  TElement* Link = nullptr;
  std::string Fragile;
  int32_t ReadOnly() { return 42; }
  void SetFragile(const std::string& s) {
    if (s == "bad") throw Exception("refused");
    Fragile = s;
  }
  std::string GetFragile() { return Fragile; }
};

const TClassInfo& TSample::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSample>("TSample", &TOwnerEntity::StaticClass(), "Tests")
      .field("Flag", &TSample::Flag)
      .field("Number", &TSample::Number)
      .field("Amount", &TSample::Amount)
      .field("Letter", &TSample::Letter)
      .field("Link", &TSample::Link)
      .prop("Fragile", &TSample::GetFragile, &TSample::SetFragile)
      .read("Answer", &TSample::ReadOnly);
  return info;
}

struct Registry : ::testing::Test {
  void SetUp() override {
    RegisterFrameworkClasses();
    static bool once = false;
    if (!once) {
      RegisterElementClass(TSample::StaticClass());
      once = true;
    }
  }
};

}  // namespace

TEST_F(Registry, BooleansReadAsNamesAndTakeNamesOrOrdinals) {
  TSample s;
  s.Flag = true;
  EXPECT_EQ(GetPropByName(&s, "Flag"), "True");
  struct { const char* text; bool value; } cases[] = {{"false", false}, {"true", true}, {"0", false},
                                                      {"TRUE", true},   {"0", false},   {"1", true}};
  for (const auto& c : cases) {
    EXPECT_TRUE(SetPropByName(&s, "flag", c.text));
    EXPECT_EQ(s.Flag, c.value) << c.text;
  }
  EXPECT_TRUE(s.GetPropBoolean("Flag"));
}

TEST_F(Registry, NumbersFromText) {
  TSample s;
  struct { const char* text; int32_t value; } ints[] = {{"$1F", 31}, {"12ab", 0}, {"-7", -7}, {"0x10", 16}, {"", 0}};
  for (const auto& c : ints) {
    SetPropByName(&s, "Number", c.text);
    EXPECT_EQ(s.Number, c.value) << c.text;
  }
  for (char sep : {',', '.'}) {
    rtl::SetDecimalSeparator(sep);
    for (const char* t : {"1.5", "1,5"}) {
      s.Amount = 0;
      SetPropByName(&s, "Amount", t);
      EXPECT_DOUBLE_EQ(s.Amount, 1.5) << t << " under " << sep;
    }
  }
  rtl::SetDecimalSeparator(',');
  EXPECT_EQ(GetPropByName(&s, "Amount"), "1,5");
  SetPropByName(&s, "Letter", "");
  EXPECT_EQ(s.Letter, '\0');
  SetPropByName(&s, "Letter", "xyz");
  EXPECT_EQ(GetPropByName(&s, "Letter"), "x");
  EXPECT_EQ(GetPropByName(&s, "Answer"), "42");
  EXPECT_FALSE(SetPropByName(&s, "NoSuch", "1"));
  EXPECT_EQ(GetPropByName(&s, "NoSuch"), "");
  EXPECT_EQ(GetPropByName(&s, ""), "");
}

// The number of a property read without its text is the number of its text.
TEST_F(Registry, NumbersReadAsTheirTextsReadThem) {
  TSample s;
  auto same = [&](const char* prop, const std::string& label) {
    const TPropInfo* info = FindPropInfo(&s, prop);
    ASSERT_NE(info, nullptr);
    const double viaText = StrToFloatLenient(GetPropValueText(&s, info));
    const double direct = GetPropValueNumber(&s, info);
    if (std::isnan(viaText)) {
      EXPECT_TRUE(std::isnan(direct)) << label;
      return;
    }
    EXPECT_EQ(direct, viaText) << label;
    EXPECT_EQ(std::signbit(direct), std::signbit(viaText)) << label;
  };
  for (int32_t n : {0, -7, 42, 2147483647, -2147483647 - 1}) {
    s.Number = n;
    same("Number", std::to_string(n));
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (char sep : {',', '.'}) {
    rtl::SetDecimalSeparator(sep);
    for (double x : {0.0, -0.0, 3.0, -3.0, 1.5, 0.1 + 0.2, 1.0 / 3, 123456789012345.0, 999999999999999.0, 1e15,
                     -1e15, 1e20, 1e-7, 2.5e-300, inf, -inf, std::nan("")}) {
      s.Amount = x;
      same("Amount", std::to_string(x) + sep);
    }
    for (const char* text : {"", "12,5", "12.5", " 3", "abc", "1e3", "-0", "0,1.2"}) {
      s.Fragile = text;
      same("Fragile", std::string(text) + sep);
    }
  }
  // Fractions over the whole range, read as their 15-digit texts read.
  std::mt19937_64 random(7);
  for (char sep : {',', '.'}) {
    rtl::SetDecimalSeparator(sep);
    for (int i = 0; i < 20000; ++i) {
      const double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
      const int exponent = std::uniform_int_distribution<int>(-300, 300)(random);
      s.Amount = i % 2 ? std::ldexp(mantissa, exponent / 10) : mantissa * std::pow(10.0, exponent);
      same("Amount", std::to_string(i));
    }
    // Areas and shares as sums and products of short decimals.
    for (int i = 1; i < 3000; ++i) {
      s.Amount = i * 0.01 + 0.1 * (i % 7) - i / 3.0 * 0.07;
      same("Amount", "area " + std::to_string(i));
    }
    // Stocks over table stocks, halves next to 10^14 and 10^15 (ties of
    // the 15th digit), and the neighbours of the powers of ten.
    for (int i = 1; i < 3000; ++i) {
      s.Amount = static_cast<double>(i * 7919 % 100003) / (1 + i % 997);
      same("Amount", "ratio " + std::to_string(i));
      s.Amount = (99999999999000.0 + i * 333337.0) + (i % 2 ? 0.5 : -0.5);
      same("Amount", "half " + std::to_string(i));
    }
    for (int e = -10; e <= 16; ++e) {
      double x = std::pow(10.0, e), below = x, above = x;
      for (int step = 0; step < 4; ++step) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, inf);
        for (double v : {x, below, above, -below}) {
          s.Amount = v;
          same("Amount", "near 1e" + std::to_string(e));
        }
      }
    }
  }
  rtl::SetDecimalSeparator(',');
  s.Letter = '7';
  same("Letter", "letter");
  s.Flag = true;
  same("Flag", "flag");
  same("Answer", "read only");
  EXPECT_EQ(GetPropValueNumber(&s, nullptr), 0);
}

TEST_F(Registry, ObjectsTravelAsReferenceNumbers) {
  TSample s;
  auto target = std::make_unique<TOwnerEntity>();
  s.Link = target.get();
  std::string text = GetPropByName(&s, "Link");
  EXPECT_EQ(text, std::to_string(target->RefNumber()));
  s.Link = nullptr;
  EXPECT_EQ(GetPropByName(&s, "Link"), "0");
  SetPropByName(&s, "Link", text);
  EXPECT_EQ(s.Link, target.get());
  SetPropByName(&s, "Link", "0");
  EXPECT_EQ(s.Link, nullptr);
  s.Link = target.get();
  SetPropByName(&s, "Link", "987654321");
  EXPECT_EQ(s.Link, nullptr);
  // A freed object's number names nothing.
  auto* gone = new TOwnerEntity;
  std::string goneText = std::to_string(gone->RefNumber());
  delete gone;
  SetPropByName(&s, "Link", goneText);
  EXPECT_EQ(s.Link, nullptr);
  EXPECT_TRUE(SetObjectPropByName(&s, "link", target.get()));
  EXPECT_EQ(GetObjectPropByName(&s, "LINK"), target.get());
  EXPECT_FALSE(SetObjectPropByName(&s, "Number", target.get()));
}

TEST_F(Registry, AFailingSetterIsReportedAndTheRestKept) {
  TSample s;
  s.Number = 5;
  rtl::test::Responder().Expect(rtl::mrOk, "Error filling property Fragile by string bad");
  SetPropByName(&s, "Fragile", "bad");
  EXPECT_EQ(s.Number, 5);
}

TEST_F(Registry, IndexesNamesAndTheOrderOfTheBaseFirst) {
  TOwnerEntity e;
  EXPECT_EQ(IndexOfProp(&e, "lastindex"), 12);
  EXPECT_EQ(GetPropName(&e, 0), "ID");
  int count = GetPropCount(&e);
  EXPECT_EQ(GetPropName(&e, count), "");
  EXPECT_EQ(GetPropValueByIndex(&e, 0), "-1");
  EXPECT_EQ(GetPropValueByIndex(&e, -1), "");
}

TEST_F(Registry, ClassesAreFoundWithoutRegardToCase) {
  TNerionClasses& reg = GlobalClassRegistry();
  EXPECT_EQ(&reg.GetClass("telement"), &TElement::StaticClass());
  EXPECT_EQ(FindElementClass("tsample"), &TSample::StaticClass());
  EXPECT_EQ(FindElementClass("TNoSuch"), nullptr);
  try {
    RequireElementClass("TNoSuch");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Nerion nenašel třídu TNoSuch");
  }
  TNerionClass* rec = reg.FindClassRecord("TEntity");
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->GetPropValue("AncestorClassName"), "TElement");
  EXPECT_EQ(rec->GetPropCount(), 13);
  EXPECT_EQ(rec->GetCount(), 13);  // the registry lists properties
  EXPECT_EQ(rec->IndexOfProp("wholecount"), 10);
  EXPECT_TRUE(rec->IsReadOrWriteOnly(5));
  EXPECT_FALSE(rec->IsPropStored(0));
  EXPECT_EQ(rec->GetPropClass(8), &TEntity::StaticClass());
  auto* prop = static_cast<TNerionClassProperty*>(rec->GetElement(11));
  EXPECT_EQ(prop->GetName(), "Count");
  EXPECT_EQ(prop->GetTypeKind(), rtl::tkInteger);
  // Records stay sorted by name.
  for (int i = 1; i < reg.GetCount(); ++i)
    EXPECT_LE(rtl::AnsiCompareText(reg.GetElement(i - 1)->GetName(), reg.GetElement(i)->GetName()), 0);
}

TEST_F(Registry, CloneCopiesStoredReadWritePropertiesOnly) {
  TSample s;
  s.SetName("Original");
  s.ID = 77;
  s.Number = 3;
  s.Flag = true;
  s.SetNextElement(new TOwnerElement);
  std::unique_ptr<TElement> c(CloneElement(&s));
  auto* copy = dynamic_cast<TSample*>(c.get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetName(), "Original");
  EXPECT_EQ(copy->Number, 3);
  EXPECT_TRUE(copy->Flag);
  EXPECT_EQ(copy->ID, -1);
  EXPECT_EQ(copy->GetCount(), 0);
  EXPECT_EQ(copy->GetOwnersCount(), 0);
  TSample unnamed;
  std::unique_ptr<TElement> c2(CloneElement(&unnamed));
  EXPECT_FALSE(c2->IsNameStored());
}

TEST_F(Registry, InstanceReadsRawValuesAndStoredFlags) {
  TSample s;
  s.SetName("x");
  TNerionInstance inst;
  inst.SetObject(&s);
  EXPECT_TRUE(inst.IsPropStored(1));  // Name, stored while a name is set
  EXPECT_FALSE(inst.IsPropStored(0));
  rtl::PropValue v;
  ASSERT_TRUE(inst.GetPropValue(inst.IndexOfProp("Number"), v));
  inst.SetPropValue(inst.IndexOfProp("Number"), int64_t(9));
  EXPECT_EQ(s.Number, 9);
  TNerionInstance unbound;
  EXPECT_EQ(unbound.CreateCopy(), nullptr);
  EXPECT_FALSE(unbound.IsPropStored(0));
}

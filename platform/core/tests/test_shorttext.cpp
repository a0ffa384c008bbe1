/*
 * Checks that the compact text types behave as the std::string they stand in for, whether a text
 * fits inside the object or not. The typed suite runs the same texts through both kinds, and the
 * later tests cover overlapping assignment, the string operators and publishing as a class
 * property.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Object.h"
#include "rtl/ShortText.h"

using rtl::TShortText;

namespace {

// Texts on both sides of the room held in place (six bytes, and fourteen
// for names), and the empty one.
const std::vector<std::string> kTexts = {"",          "S", "SM", "ab cd", "123456", "1234567", "PSK 12a1b",
                                         "SKUP 12a01b4", "ETAZ 12345678", "ETAZ 123456789", "DREV 1234567890",
                                         std::string(300, 'x'), std::string("a\0b", 3)};

template <class T>
class ShortTexts : public testing::Test {};
using TextKinds = testing::Types<TShortText, rtl::TNameText>;
TYPED_TEST_SUITE(ShortTexts, TextKinds);

TYPED_TEST(ShortTexts, HoldAnyTextInTheirRoom) {
  using TShortText = TypeParam;
  // Inside this body TShortText means the kind under test, so both types are named with rtl::. On
  // a 64-bit platform the sizes are 8 and 16 bytes.
  static_assert(sizeof(rtl::TShortText) == sizeof(void*));
  static_assert(sizeof(rtl::TNameText) == 2 * sizeof(void*));
  for (const std::string& text : kTexts) {
    // The length identifies the case better than the text, which may be 300 letters or hold a zero
    // byte.
    SCOPED_TRACE(text.size());
    TShortText t(text);
    EXPECT_EQ(t.view(), text);
    EXPECT_EQ(t.str(), text);
    EXPECT_EQ(t.size(), text.size());
    EXPECT_EQ(t.empty(), text.empty());
    // The text is terminated as std::string's c_str is.
    EXPECT_EQ(t.c_str()[text.size()], '\0');
    EXPECT_EQ(std::string(t.c_str(), t.size()), text);
    EXPECT_TRUE(t == text);
    EXPECT_TRUE(t == TShortText(text));

    TShortText copy(t);
    EXPECT_EQ(copy.view(), text);
    TShortText moved(std::move(copy));
    EXPECT_EQ(moved.view(), text);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty

    // Assigned over every other text, long over short and short over long.
    for (const std::string& other : kTexts) {
      TShortText over(other);
      over = t;
      EXPECT_EQ(over.view(), text);
      // Assigning a string_view takes its length as given, so the text with a zero inside keeps
      // all three bytes.
      over = std::string_view(other);
      EXPECT_EQ(over.view(), other);
    }
  }
}

// The source of each assignment here lies in the target's own storage, so it must not be
// overwritten or released before it is copied.
TEST(ShortText, TakesAPartOfItsOwnTextAndItselfAgain) {
  for (const std::string& text : {std::string("123456"), std::string("a longer text held apart")}) {
    TShortText t(text);
    const TShortText& same = t;
    t = same;
    EXPECT_EQ(t.view(), text);
    t = t.view().substr(1);
    EXPECT_EQ(t.view(), text.substr(1));
    // For the first text, 23456 becomes 2345623456: ten bytes outgrow the six held in place while
    // the source still lies there.
    t += t.view();
    EXPECT_EQ(t.view(), text.substr(1) + text.substr(1));
  }
}

TEST(ShortText, ReadsAsTheStdStringItHolds) {
  TShortText code("SM");
  const std::string s = code;  // a copy where a std::string is asked for
  EXPECT_EQ(s, "SM");
  EXPECT_EQ("DRE " + code, "DRE SM");
  EXPECT_EQ(code + " " + std::string("x"), "SM x");
  EXPECT_EQ(code + '!', "SM!");
  // A text that is the beginning of another sorts before it.
  EXPECT_TRUE(code < TShortText("SMR"));
  EXPECT_TRUE(code != "SMR");
  EXPECT_EQ(code.find('M'), 1u);
  EXPECT_EQ(code.substr(1), "M");
  // Position 3 lies past the end of a two-letter text, and throws as std::string does.
  EXPECT_THROW((void)code.substr(3), std::out_of_range);
  EXPECT_EQ(code.back(), 'M');
  code.clear();
  EXPECT_TRUE(code.empty());
  EXPECT_STREQ(code.c_str(), "");
}

class Holder : public TObject {
  SX_CLASS(Holder)
 public:
  TShortText Code;
};

}  // namespace

const TClassInfo& Holder::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<Holder>("Holder", &TObject::StaticClass()).field("Code", &Holder::Code);
  return info;
}

namespace {

TEST(ShortText, IsPublishedAsAText) {
  // The last entry is Code, the field that Holder adds.
  const TPropInfo& p = Holder::StaticClass().Props.back();
  EXPECT_EQ(p.Kind, rtl::tkLString);
  EXPECT_STREQ(p.TypeName, "string");
  Holder h;
  for (const std::string& text : kTexts) {
    // The same object takes each text in turn, so every Set after the first also replaces an
    // earlier value.
    p.Set(h, text);
    EXPECT_EQ(h.Code.view(), text);
    EXPECT_EQ(rtl::AsString(p.Get(h)), text);
  }
}

}  // namespace

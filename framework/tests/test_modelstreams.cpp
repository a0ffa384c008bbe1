#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "../fuzz/FuzzModelFiles.h"
#include "framework/FileElements.h"
#include "framework/IniFileTool.h"
#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/TypeElements.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"

namespace {

// Stands for the main tool: keeps the protocol lines (code 8).
class TStubMainTool : public TTechnology {
 public:
  std::vector<std::string> lines;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    if (auto* t = dynamic_cast<TNerionTextMessage*>(&m); t && m.Message == 8) lines.push_back(t->Text);
    handled = true;
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
};

// A named element with one value of each kind the streams write.
class TLeaf : public TOwnerElement {
  SX_CLASS(TLeaf)
 public:
  int32_t Int = 0;
  double Num = 0;
  std::string Text;
  char Letter = 'x';
  bool Flag = false;
  TElement* Ref = nullptr;
  TElement* Ref2 = nullptr;
  std::string Short;
  int32_t Fragile = 0;
};

const TClassInfo& TLeaf::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo i = rtl::ClassBuilder<TLeaf>("TLeaf", &TOwnerElement::StaticClass(), "Tests")
        .field("Int", &TLeaf::Int)
        .field("Num", &TLeaf::Num)
        .field("Text", &TLeaf::Text)
        .field("Letter", &TLeaf::Letter)
        .field("Flag", &TLeaf::Flag)
        .field("Ref", &TLeaf::Ref)
        .field("Ref2", &TLeaf::Ref2)
        .field("Short", &TLeaf::Short)
        .propT<int32_t>("Fragile",
                        [](TLeaf& l) {
                          if (l.Fragile == 666) throw Exception("disk");
                          return l.Fragile;
                        },
                        [](TLeaf& l, int32_t v) {
                          if (v == 13) throw Exception("unlucky");
                          l.Fragile = v;
                        });
    i.Props[i.IndexOfProp("Short")].Kind = rtl::tkString;  // a short text
    return i;
  }();
  return info;
}

// The smallest element: the base properties and one integer.
class TCell : public TNameElement {
  SX_CLASS(TCell)
 public:
  int32_t Value = 0;
};

const TClassInfo& TCell::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TCell>("TCell", &TNameElement::StaticClass(), "Tests")
      .field("Value", &TCell::Value);
  return info;
}

class TBox : public TOwnerEntity {
  SX_CLASS(TBox)
 public:
  TElement* Ref = nullptr;
};

const TClassInfo& TBox::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TBox>("TBox", &TOwnerEntity::StaticClass(), "Tests")
      .field("Ref", &TBox::Ref);
  return info;
}

// Hand-made stream bytes.
struct Bytes {
  std::string s;
  Bytes& raw(const std::string& b) { s += b; return *this; }
  Bytes& i(int32_t v) {
    if (v >= -128 && v <= 127) {
      s += '\x02';
      s += static_cast<char>(v);
    } else {
      s += '\x04';
      for (int k = 0; k < 4; ++k) s += static_cast<char>(static_cast<uint32_t>(v) >> (8 * k));
    }
    return *this;
  }
  Bytes& t(const std::string& text) {
    s += '\x06';
    s += static_cast<char>(text.size());
    s += text;
    return *this;
  }
  Bytes& lb() { s += '\x01'; return *this; }
  Bytes& le() { s += '\x00'; return *this; }
  Bytes& header() { return raw("QAV0").t("MOVENTA9").t("2000.01 ").t("No comment").lb(); }
  Bytes& descriptor(const std::string& name, int number, std::vector<std::pair<std::string, int>> props) {
    i(-1).t(name).i(number).lb();
    for (auto& [n, k] : props) t(n).i(k);
    return le();
  }
};

const std::vector<std::pair<std::string, int>> kCellProps = {
    {"ID", 1}, {"Name", 10}, {"OwnersCount", 1}, {"Size", 1}, {"WholeSize", 1}, {"Value", 1}};
const std::vector<std::pair<std::string, int>> kBoxProps = {
    {"ID", 1}, {"Name", 10}, {"OwnersCount", 1}, {"Size", 1}, {"WholeSize", 1}, {"NextElement", 7},
    {"ElementToFree", 7}, {"ElementToRemove", 7}, {"AddAllFrom", 7}, {"AddAllFromRev", 7},
    {"WholeCount", 1}, {"Count", 1}, {"LastIndex", 1}, {"Ref", 7}};

struct ModelStreams : ::testing::Test {
  std::unique_ptr<TWorld> world{new TWorld};
  TStubMainTool* main = new TStubMainTool;
  rtl::test::TempDir dir;

  void SetUp() override {
    static bool once = false;
    if (!once) {
      for (auto* c : {&TLeaf::StaticClass(), &TCell::StaticClass(), &TBox::StaticClass()}) RegisterElementClass(*c);
      once = true;
    }
    world->SetMainTool(main);
    world->InstallApplicationHooks();
    ::testing::internal::CaptureStderr();
  }

  void TearDown() override { ::testing::internal::GetCapturedStderr(); }

  // How many lines of the error output so far hold `part`.
  int Said(const std::string& part) {
    said_ += ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    int n = 0;
    for (size_t at = said_.find(part); at != std::string::npos; at = said_.find(part, at + part.size())) ++n;
    return n;
  }
  std::string said_;

  std::string File(const char* name = "model.qav") { return dir.File(name); }

  void Save(TElement* root, const std::string& file) {
    TSave save(file);
    save.SetInput(root);
    save.Execute();
    Application().ProcessMessages();
  }

  // Loads the file; the caller owns the tree.
  TElement* Load(const std::string& file) {
    TLoad load(file);
    load.Execute();
    Application().ProcessMessages();
    return load.GetOutput();
  }

  std::unique_ptr<TElement> RoundTrip(TElement* root) {
    Save(root, File());
    return std::unique_ptr<TElement>(Load(File()));
  }

  TElement* LoadBytes(const std::string& bytes) {
    dir.Write("hand.qav", bytes);
    return Load(File("hand.qav"));
  }
};

TBox* Box(const char* name, std::initializer_list<TElement*> children) {
  auto* b = new TBox;
  b->SetName(name);
  for (TElement* c : children) b->SetNextElement(c);
  return b;
}

TCell* Cell(const char* name, int32_t value = 0) {
  auto* c = new TCell;
  c->SetName(name);
  c->Value = value;
  return c;
}

TLeaf* Leaf(const char* name) {
  auto* l = new TLeaf;
  l->SetName(name);
  return l;
}

}  // namespace

TEST_F(ModelStreams, AnEntityOfTwoElementsIsWrittenByteForByte) {
  std::unique_ptr<TBox> e(Box("E", {Cell("A", 7), Cell("B")}));
  Save(e.get(), File());

  Bytes want;
  want.header()
      .descriptor("TCell", 0, kCellProps)
      .i(0).i(0).lb().i(1).t("A").i(5).i(7).le().i(0)
      .i(0).i(1).lb().i(1).t("B").le().i(0)
      .descriptor("TBox", 1, kBoxProps)
      .i(1).i(2).lb().i(1).t("E").le().i(1).lb().i(0).i(1).le()
      .le();
  EXPECT_EQ(dir.Read("model.qav"), want.s);
  EXPECT_EQ(e->GetElement(0)->ID, 0);
  EXPECT_EQ(e->GetElement(1)->ID, 1);
  EXPECT_EQ(e->ID, 2);
  // The descriptors name the read-only properties, but no value of theirs
  // is written: saving and loading our own file says nothing.
  EXPECT_EQ(Said(File()), 0);
  EXPECT_TRUE(main->lines.empty());

  std::unique_ptr<TElement> back(Load(File()));
  EXPECT_EQ(Said(File()), 0);
  auto* box = dynamic_cast<TBox*>(back.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetName(), "E");
  ASSERT_EQ(box->GetCount(), 2);
  EXPECT_EQ(box->GetElement(0)->GetName(), "A");
  EXPECT_EQ(dynamic_cast<TCell*>(box->GetElement(0))->Value, 7);
  EXPECT_EQ(box->GetElement(1)->GetName(), "B");
  EXPECT_EQ(box->GetElement(0)->GetOwnersCount(), 0);  // a TCell keeps no owner list
}

TEST_F(ModelStreams, ZeroEmptyAndNilValuesStayOutOfTheRecord) {
  std::unique_ptr<TCell> c(new TCell);  // no name, value 0
  Save(c.get(), File());
  Bytes want;
  want.header().descriptor("TCell", 0, kCellProps).i(0).i(0).lb().le().i(0).le();
  EXPECT_EQ(dir.Read("model.qav"), want.s);

  // Absent values leave what the constructor gave.
  std::unique_ptr<TLeaf> leaf(new TLeaf);
  leaf->Letter = 'q';
  auto back = RoundTrip(leaf.get());
  auto* l = dynamic_cast<TLeaf*>(back.get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Int, 0);
  EXPECT_EQ(l->Num, 0);
  EXPECT_EQ(l->Text, "");
  EXPECT_EQ(l->Ref, nullptr);
  EXPECT_EQ(l->Letter, 'q');  // a character is always written
}

TEST_F(ModelStreams, ValuesSurviveARoundTrip) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double inf = std::numeric_limits<double>::infinity();
  struct { int32_t i; double f; std::string text; char letter; } cases[] = {
      {1, 1.5, "a", 'a'},
      {-1, -0.1, "Žluťoučký kůň úpěl ďábelské ódy", '\x9A'},  // š
      {127, 1e300, std::string(255, 'x'), ' '},
      {128, -1e-300, std::string(256, 'y'), '\0'},
      {-129, tiny, std::string(300, '\xE8'), '\xFF'},
      {40000, inf, "\x81\x83\x88\x90\x98", 'Z'},  // bytes the code page leaves undefined
      {std::numeric_limits<int32_t>::min(), -inf, "x", 'x'},
      {std::numeric_limits<int32_t>::max(), 3.141592653589793, "y", 'y'},
  };
  for (auto& c : cases) {
    std::unique_ptr<TLeaf> leaf(Leaf("L"));
    leaf->Int = c.i;
    leaf->Num = c.f;
    leaf->Text = c.text;
    leaf->Letter = c.letter;
    leaf->Flag = true;
    auto back = RoundTrip(leaf.get());
    auto* l = dynamic_cast<TLeaf*>(back.get());
    ASSERT_NE(l, nullptr) << c.i;
    EXPECT_EQ(l->Int, c.i);
    EXPECT_EQ(std::memcmp(&l->Num, &c.f, sizeof(double)), 0) << c.f;
    EXPECT_EQ(l->Text, c.text);
    EXPECT_EQ(l->Letter, c.letter);
    EXPECT_TRUE(l->Flag);
  }
}

TEST_F(ModelStreams, CzechTextGoesOutAsUtf8) {
  std::unique_ptr<TLeaf> leaf(Leaf("L"));
  leaf->Text = "Lesní hospodářský celek";
  Save(leaf.get(), File());
  std::string bytes = dir.Read("model.qav");
  std::string utf8 = "Lesn\xC3\xAD hospod\xC3\xA1\xC5\x99sk\xC3\xBD celek";
  std::string marked = std::string("\x14") + static_cast<char>(utf8.size()) + std::string(3, '\0') + utf8;
  EXPECT_NE(bytes.find(marked), std::string::npos);
  std::unique_ptr<TElement> back(Load(File()));
  EXPECT_EQ(dynamic_cast<TLeaf*>(back.get())->Text, "Lesní hospodářský celek");
}

TEST_F(ModelStreams, ExtendedFloatsAreEncodedBitExactly) {
  auto hex = [](const std::array<uint8_t, 10>& b) {
    std::string s;
    char buf[3];
    for (int i = 9; i >= 0; --i) {
      std::snprintf(buf, sizeof buf, "%02X", b[i]);
      s += buf;
    }
    return s;
  };
  EXPECT_EQ(hex(DoubleToExtended(1.5)), "3FFFC000000000000000");
  EXPECT_EQ(hex(DoubleToExtended(-0.1)), "BFFBCCCCCCCCCCCCD000");
  EXPECT_EQ(hex(DoubleToExtended(0.0)), "00000000000000000000");
  EXPECT_EQ(hex(DoubleToExtended(-std::numeric_limits<double>::infinity())), "FFFF8000000000000000");
  // An extended value with more precision than a double rounds to nearest, ties to even.
  std::array<uint8_t, 10> oneAndHalfUlp = {0x00, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};  // 1 + 2^-53
  EXPECT_EQ(ExtendedToDouble(oneAndHalfUlp), 1.0);
  std::array<uint8_t, 10> above = {0x01, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(ExtendedToDouble(above), std::nextafter(1.0, 2.0));
  std::array<uint8_t, 10> huge = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F - 1};  // 2^16128
  EXPECT_EQ(ExtendedToDouble(huge), std::numeric_limits<double>::infinity());
#if defined(__x86_64__) || defined(__i386__)
  // The x87 format of the machine agrees, value by value.
  for (double d : {1.5, -0.1, 1e300, 5e-324, 2.2250738585072014e-308, -123456.789, 1e-310}) {
    long double ld = d;
    std::array<uint8_t, 10> native;
    std::memcpy(native.data(), &ld, 10);
    EXPECT_EQ(hex(DoubleToExtended(d)), hex(native)) << d;
  }
  for (long double ld : {1e-4940L, 1e4000L, 0.1L, 1e-320L}) {
    std::array<uint8_t, 10> b;
    std::memcpy(b.data(), &ld, 10);
    EXPECT_EQ(ExtendedToDouble(b), static_cast<double>(ld)) << static_cast<double>(ld);
  }
#endif
}

TEST_F(ModelStreams, AnOutsideElementReferencedTwiceIsWrittenInPlaceTwice) {
  std::unique_ptr<TCell> outside(Cell("venku", 3));
  std::unique_ptr<TLeaf> leaf(Leaf("L"));
  leaf->Ref = outside.get();
  leaf->Ref2 = outside.get();
  auto back = RoundTrip(leaf.get());
  EXPECT_EQ(outside->ID, -1);
  auto* l = dynamic_cast<TLeaf*>(back.get());
  ASSERT_NE(l, nullptr);
  ASSERT_NE(l->Ref, nullptr);
  ASSERT_NE(l->Ref2, nullptr);
  EXPECT_NE(l->Ref, l->Ref2);
  for (TElement* r : {l->Ref, l->Ref2}) {
    EXPECT_EQ(r->GetName(), "venku");
    EXPECT_EQ(dynamic_cast<TCell*>(r)->Value, 3);
    EXPECT_EQ(r->ID, -1);
  }
  delete l->Ref;
  delete l->Ref2;
}

TEST_F(ModelStreams, ReferencesInsideTheTreeSurvive) {
  // A refers to B, written after it; B refers back to A; the group G refers
  // to its own child; C inside H refers to H, its container.
  auto* a = Leaf("A");
  auto* b = Leaf("B");
  auto* c = Leaf("C");
  auto* h = Box("H", {c});
  auto* g = Box("G", {a, b, h});
  std::unique_ptr<TBox> root(Box("R", {g}));
  a->Ref = b;
  b->Ref = a;
  g->Ref = a;
  c->Ref = h;
  auto back = RoundTrip(root.get());
  auto* r = dynamic_cast<TBox*>(back.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetName(), "R");
  ASSERT_EQ(r->GetCount(), 1);
  auto* g2 = dynamic_cast<TBox*>(r->GetElement(0));
  ASSERT_NE(g2, nullptr);
  ASSERT_EQ(g2->GetCount(), 3);
  auto* a2 = dynamic_cast<TLeaf*>(g2->GetElement(0));
  auto* b2 = dynamic_cast<TLeaf*>(g2->GetElement(1));
  auto* h2 = dynamic_cast<TBox*>(g2->GetElement(2));
  ASSERT_TRUE(a2 && b2 && h2);
  EXPECT_EQ(a2->Ref, b2);
  EXPECT_EQ(b2->Ref, a2);
  EXPECT_EQ(g2->Ref, a2);
  ASSERT_EQ(h2->GetCount(), 1);
  EXPECT_EQ(dynamic_cast<TLeaf*>(h2->GetElement(0))->Ref, h2);
  EXPECT_EQ(Said("Loader Error"), 0);
}

TEST_F(ModelStreams, TheRootStaysTheOutputWhenItHoldsAReferenceWrittenInPlace) {
  std::unique_ptr<TCell> outside(Cell("venku"));
  std::unique_ptr<TBox> root(Box("R", {Cell("A")}));
  root->Ref = outside.get();
  auto back = RoundTrip(root.get());
  auto* r = dynamic_cast<TBox*>(back.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetName(), "R");
  ASSERT_NE(r->Ref, nullptr);
  EXPECT_EQ(r->Ref->GetName(), "venku");
  delete r->Ref;
}

TEST_F(ModelStreams, ASaveWithoutInputReadsBackAsNoTree) {
  TSave save(File());
  save.Execute();
  EXPECT_EQ(dir.Read("model.qav"), Bytes().header().le().s);
  EXPECT_EQ(Load(File()), nullptr);
}

TEST_F(ModelStreams, AnUnregisteredClassIsReadAsAnOwnerEntity) {
  Bytes b;
  b.header()
      .descriptor("TNeznamy", 0, {{"Name", 10}, {"Hloubka", 1}})
      .i(0).i(0).lb().i(0).t("dite").i(1).i(5).le().i(0)
      .i(0).i(1).lb().i(0).t("rodic").le().i(1).lb().i(0).le()
      .le();
  std::unique_ptr<TElement> back(LoadBytes(b.s));
  auto* e = dynamic_cast<TOwnerEntity*>(back.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ClassName(), "TOwnerEntity");
  EXPECT_EQ(e->GetName(), "rodic");
  ASSERT_EQ(e->GetCount(), 1);
  EXPECT_EQ(e->GetElement(0)->GetName(), "dite");
  EXPECT_EQ(Said("TNeznamy - Unknown class !"), 1);
  EXPECT_EQ(Said("TNeznamy ? lost property: Hloubka"), 1);
}

// A file written elsewhere with values for properties that cannot be set
// (TCell's Size is read-only, TBox's NextElement write-only): each is told
// once per file on the error output, under the path shown with "/", and
// the values are dropped; the settable ones around them are read.
TEST_F(ModelStreams, AValueForAPropertyThatCannotBeSetIsToldOncePerFile) {
  Bytes b;
  b.header()
      .descriptor("TCell", 0, kCellProps)
      .i(0).i(0).lb().i(1).t("A").i(3).i(40).i(5).i(7).le().i(0)
      .i(0).i(1).lb().i(3).i(41).i(1).t("B").le().i(0)
      .descriptor("TBox", 1, kBoxProps)
      .i(1).i(2).lb().i(1).t("E").i(5).i(0).le().i(1).lb().i(0).i(1).le()
      .le();
  dir.Write("hand.qav", b.s);
  const std::string shown = File("hand.qav");
  std::string typed = shown;
  typed[typed.rfind('/')] = '\\';  // a data path joined with the other separator
  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<TElement> back(Load(typed));
    auto* box = dynamic_cast<TBox*>(back.get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 2);
    EXPECT_EQ(box->GetElement(0)->GetName(), "A");
    EXPECT_EQ(dynamic_cast<TCell*>(box->GetElement(0))->Value, 7);
    EXPECT_EQ(box->GetElement(1)->GetName(), "B");
    EXPECT_EQ(Said(shown + ": TCell property \"Size\" is Read or Write Only!"), pass + 1);
    EXPECT_EQ(Said(shown + ": TBox property \"NextElement\" is Read or Write Only!"), pass + 1);
    EXPECT_EQ(Said("Read or Write Only"), 2 * (pass + 1)) << said_;
    EXPECT_EQ(Said("\\"), 0) << said_;
  }
  EXPECT_TRUE(main->lines.empty());
}

TEST_F(ModelStreams, PropertiesOfAnOlderClassAreMatchedByNameAndKind) {
  // A file written when TLeaf had other properties: "gone" no longer exists,
  // Int was a text, Text an integer, Num a text, Short a long text, Flag a
  // float and Letter a text.
  const std::vector<std::pair<std::string, int>> old = {
      {"gone", 1}, {"INT", 5}, {"Text", 1}, {"Num", 10}, {"Short", 10}, {"Letter", 5}, {"Flag", 4}};
  Bytes none;
  none.header().descriptor("TLeaf", 0, old).i(0).i(0).lb().i(0).i(9).i(1).t("nic").i(6).i(1).le().i(0).le();
  std::unique_ptr<TElement> back(LoadBytes(none.s));
  auto* l = dynamic_cast<TLeaf*>(back.get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Int, 0);  // "nic" is no number
  EXPECT_FALSE(l->Flag);
  EXPECT_EQ(Said("TLeaf lost property: gone"), 1);
  EXPECT_EQ(Said("TLeaf property \"INT\" type conv.: tkString to tkInteger"), 1);
  EXPECT_EQ(Said("TLeaf property \"Text\" type conv.: tkInteger to tkLString"), 1);
  EXPECT_EQ(Said("TLeaf property \"Flag\" type error: 4"), 1);
  EXPECT_EQ(Said("TLeaf property \"Short\" type"), 0);  // two text kinds pass as they are

  // The values converted.
  Bytes one;
  one.header()
      .descriptor("TLeaf", 0, old)
      .i(0).i(0).lb().i(0).i(9).i(1).t("42").i(2).i(-7).i(3).t("2,5").i(4).t("dlouhy").i(5).t("").le().i(0)
      .le();
  std::unique_ptr<TElement> first(LoadBytes(one.s));
  auto* f = dynamic_cast<TLeaf*>(first.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Int, 42);
  EXPECT_EQ(f->Text, "-7");
  EXPECT_EQ(f->Num, 2.5);
  EXPECT_EQ(f->Short, "dlouhy");  // a long text fills a short one
  EXPECT_EQ(f->Letter, '-');      // an empty text as a character
}

// Stored names are matched to properties as the Czech collation without case
// matches them; plain names (letters, digits, '_') take a shorter way that
// must give the same answers, "ch" (a letter of its own) and digits included.
TEST(PropertyNames, PlainNamesMatchAsTheCollationMatchesThem) {
  const char* names[] = {"",       "a",       "A",      "ch",      "CH",     "Ch",     "cH",    "c",
                         "h",      "chA",     "cha",    "Hrana",   "hrana",  "CHRANA", "CHrana", "Chrana",
                         "x_1",    "X_1",     "x1",     "x_",      "_",      "__",     "PROC_HS", "proc_hs",
                         "w",      "v",       "W",      "i",       "y",      "Y",      "I",     "0",
                         "00",     "1",       "Etaz",   "ETAZ",    "Etaze",  "\x8A",   "\x9A",  "s",
                         "Lesn\xED", "LESN\xCD",   "Lesni",  "x 1",     "x-1",    "x\x01",  "\xE9",     "e"};
  for (const char* a : names)
    for (const char* b : names)
      EXPECT_EQ(SamePropName(a, b), rtl::AnsiCompareText(a, b) == 0) << '"' << a << "\" vs \"" << b << '"';

  TNerionClass descriptor(TLeaf::StaticClass());
  EXPECT_EQ(descriptor.IndexOfProp("int"), descriptor.IndexOfProp("Int"));
  EXPECT_GE(descriptor.IndexOfProp("SHORT"), 0);
  EXPECT_EQ(descriptor.GetPropName(descriptor.IndexOfProp("SHORT")), "Short");
  EXPECT_EQ(descriptor.IndexOfProp("Shor"), -1);
  EXPECT_EQ(descriptor.IndexOfProp("Shorts"), -1);
  EXPECT_EQ(descriptor.IndexOfProp(""), -1);
}

TEST_F(ModelStreams, BadFilesRaiseTheirErrors) {
  try {
    TLoad("").Execute();
    FAIL();
  } catch (const EBadStreamName& e) {
    EXPECT_EQ(e.Message(), "Chybné jméno souboru :  !");
  }
  try {
    TLoad(File("chybi.qav")).Execute();
    FAIL();
  } catch (const EBadStream& e) {
    EXPECT_EQ(e.Message(), "Soubor " + File("chybi.qav") + " neexistuje!");
  }
  for (std::string bytes : {std::string("QAV1xxxx"), std::string("QA"), std::string()}) {
    dir.Write("bad.qav", bytes);
    try {
      TLoad(File("bad.qav")).Execute();
      FAIL() << bytes;
    } catch (const EBadStream& e) {
      EXPECT_EQ(e.Message(), File("bad.qav") + " ... neznámý typ souboru");
    }
  }
}

TEST_F(ModelStreams, ABrokenRecordIsPassedOverAndTheNumbersStayInStep) {
  // Record 0 names class 5, which was never described; record 1 sets a
  // property that refuses the value; record 2 refers to record 1 and holds it.
  Bytes b;
  b.header()
      .descriptor("TLeaf", 0, {{"Name", 10}, {"Fragile", 1}, {"Ref", 7}, {"Int", 1}, {"Ref2", 7}})
      .i(5).i(0).lb().i(0).t("ztraceny").i(2).lb().i(-1).t("TCell").i(1).lb().le().le().le().i(1).lb().i(0).le()
      .i(0).i(1).lb().i(0).t("jedna").i(1).i(13).i(3).i(8).le().i(0)
      .i(0).i(2).lb().i(0).t("dva").i(99).i(1).i(3).i(4).le().i(0)
      .i(0).i(3).lb().i(0).t("tri").i(2).i(1).i(4).i(2).i(3).t("text").i(3).i(9).le().i(0)
      .le();
  std::unique_ptr<TElement> back(LoadBytes(b.s));
  auto* l = dynamic_cast<TLeaf*>(back.get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetName(), "tri");
  ASSERT_NE(l->Ref, nullptr);
  EXPECT_EQ(l->Ref->GetName(), "jedna");
  EXPECT_EQ(dynamic_cast<TLeaf*>(l->Ref)->Int, 8);  // the failed setter cost only its value
  EXPECT_EQ(l->Int, 0);                              // the rest of a broken property list is passed over
  EXPECT_EQ(Said("Loader Error: "), 3);
  EXPECT_EQ(Said("Loader Property Set Error: TLeaf Fragile"), 1);
  ASSERT_NE(l->Ref2, nullptr);
  EXPECT_EQ(l->Ref2->GetName(), "dva");
  delete l->Ref;  // referred to, held by nothing
  delete l->Ref2;
}

TEST_F(ModelStreams, AStreamWhoseStructureBreaksGivesNoTree) {
  std::unique_ptr<TBox> e(Box("E", {Cell("A", 7), Leaf("B")}));
  Save(e.get(), File());
  std::string whole = dir.Read("model.qav");
  for (size_t cut : {whole.size() - 1, whole.size() / 2, size_t{30}, size_t{5}}) {
    dir.Write("cut.qav", whole.substr(0, cut));
    try {
      TLoad load(File("cut.qav"));
      load.Execute();
      FAIL() << cut;
    } catch (const EBadStream& err) {
      EXPECT_EQ(err.Message().rfind(File("cut.qav") + " ... ", 0), 0u) << err.Message();
    }
  }
  // A byte that starts no value.
  std::string bad = whole;
  bad[bad.size() - 4] = '\x33';
  dir.Write("cut.qav", bad);
  EXPECT_THROW(TLoad(File("cut.qav")).Execute(), EBadStream);
}

TEST_F(ModelStreams, ASaveThatFailsLeavesThePreviousFile) {
  std::unique_ptr<TCell> good(Cell("dobry"));
  Save(good.get(), File());
  std::string before = dir.Read("model.qav");

  // A value that cannot be read breaks the save off halfway.
  auto* bad = Leaf("L");
  bad->Fragile = 666;
  std::unique_ptr<TBox> root(Box("R", {Cell("A"), bad}));
  EXPECT_THROW(Save(root.get(), File()), Exception);
  EXPECT_EQ(dir.Read("model.qav"), before);
}

TEST_F(ModelStreams, ElementWrittenStreamRoundTrip) {
  std::unique_ptr<TBox> e(Box("E", {Cell("A"), Leaf("B"), Box("C", {Cell("D")})}));
  TSaver saver;
  EXPECT_EQ(saver.GetName(), "NERION.QAV");
  saver.SetName(File("tpf.qav"));
  saver.SetInput(e.get());
  saver.Execute();
  std::string bytes = dir.Read("tpf.qav");
  EXPECT_EQ(bytes.substr(0, 5), std::string("TPF0\x01"));
  // A's record: class name, ID, name.
  EXPECT_EQ(bytes.substr(5, 12), Bytes().t("TCell").i(0).t("A").s);

  for (bool throughLoad : {true, false}) {
    std::unique_ptr<TElement> back;
    if (throughLoad) {
      back.reset(Load(File("tpf.qav")));
    } else {
      TLoader loader;
      loader.SetName(File("tpf.qav"));
      loader.Execute();
      back.reset(loader.GetOutput());
    }
    auto* box = dynamic_cast<TBox*>(back.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), "E");
    ASSERT_EQ(box->GetCount(), 3);
    EXPECT_EQ(box->GetElement(1)->ClassName(), "TLeaf");
    auto* c = dynamic_cast<TBox*>(box->GetElement(2));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetCount(), 1);
    EXPECT_EQ(c->GetElement(0)->GetName(), "D");
    EXPECT_EQ(c->GetElement(0)->ID, 2);  // numbered children first
  }
}

TEST_F(ModelStreams, ElementWrittenStreamErrorsShowABoxAndGiveNoTree) {
  struct { std::string bytes; const char* box; } cases[] = {
      {Bytes().raw("TPF0").lb().t("TCell").i(0).t("A").t("TNikdo").i(1).le().s, "Neregistrovaný element: TNikdo"},
      {Bytes().raw("TPF0").lb().t("TCell").i(0).t("A").t("TBox").i(1).lb().i(7).le().t("B").le().s,
       "Chyba při čtení elementu: TBox"},
      // Two containers may not both hold an element that keeps no owner list.
      {Bytes().raw("TPF0").lb().t("TCell").i(0).t("A").t("TEntity").i(1).lb().i(0).le()
           .t("TEntity").i(2).lb().i(0).le().le().s,
       "Chyba při čtení elementu: TEntity"},
      {Bytes().raw("TPF0").lb().t("TCell").i(0).s, "Chyba při čtení elementu: TCell"},
  };
  for (auto& c : cases) {
    rtl::test::Responder().Expect(rtl::mrOk, c.box);
    dir.Write("tpf.qav", c.bytes);
    TLoader loader;
    loader.SetName(File("tpf.qav"));
    loader.Execute();
    EXPECT_EQ(loader.GetOutput(), nullptr) << c.box;
    EXPECT_TRUE(rtl::test::Responder().AllAnswered()) << c.box;
  }
  dir.Write("tpf.qav", "QAV0");
  TLoader loader;
  loader.SetName(File("tpf.qav"));
  EXPECT_THROW(loader.Execute(), EReadError);
}

TEST_F(ModelStreams, StreamToolsAreRegisteredAndTakeTheFileNameFirst) {
  for (const char* name : {"TLoad", "TSave", "TLoader", "TSaver"}) {
    std::unique_ptr<TElement> e(CreateElementByName(name));
    ASSERT_NE(e, nullptr) << name;
  }
  EXPECT_EQ(TLoad().GetParamName(0), "FileName");
  EXPECT_EQ(TSave().GetParamName(0), "FileName");
}

TEST_F(ModelStreams, ReferencesNestedTooDeepAreTakenForADamagedFile) {
  auto chain = [](int levels) {
    Bytes b;
    b.header().descriptor("TLeaf", 0, {{"Ref", 7}});
    for (int k = 0; k < levels; ++k) b.i(0).i(k).lb().i(0).i(-2).lb();
    b.i(0).i(levels).lb().le().i(0);
    for (int k = 0; k < levels; ++k) b.le().le().i(0);
    return b.le().s;
  };
  std::unique_ptr<TElement> back(LoadBytes(chain(50)));
  int depth = 0;
  for (auto* l = dynamic_cast<TLeaf*>(back.get()); l && l->Ref; l = dynamic_cast<TLeaf*>(l->Ref)) ++depth;
  EXPECT_EQ(depth, 50);
  std::vector<TElement*> refs;
  for (auto* l = dynamic_cast<TLeaf*>(back.get()); l && l->Ref; l = dynamic_cast<TLeaf*>(l->Ref)) refs.push_back(l->Ref);
  for (TElement* r : refs) delete r;

  dir.Write("deep.qav", chain(5000));
  EXPECT_THROW(TLoad(File("deep.qav")).Execute(), EBadStream);
}

// Damaged streams that once left elements nobody could free (an element read
// in place for a property that does not take it; a record nothing holds, in
// both formats):
// under the leak checker, loading them must free all but the tree handed over.
TEST_F(ModelStreams, ElementsThatNothingHoldsAreFreedAfterALoad) {
  RegisterFrameworkClasses();
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(SX_FRAMEWORK_FUZZ_REGRESSIONS)) {
    SCOPED_TRACE(e.path().filename().string());
    try {
      TLoad load(e.path().string());
      load.Execute();
      delete load.GetOutput();
    } catch (const Exception&) {
    }
    Application().ProcessMessages();
    ++count;
  }
  EXPECT_GE(count, 3);
}

TEST_F(ModelStreams, AStringListReadsBackWithItsItemsOnly) {
  TStringListElement list;
  list.SetNextName("jedna");
  list.AddNameValue("dva", "2");
  list.SetNextValue("tri");
  auto back = RoundTrip(&list);
  auto* read = dynamic_cast<TStringListElement*>(back.get());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetCount(), 3) << read->GetNamesString();
  EXPECT_EQ(read->GetNames(0), "jedna");
  EXPECT_EQ(read->GetNames(1), "dva");
  EXPECT_EQ(read->ValueOfName("dva"), "2");
  EXPECT_EQ(read->GetStrings(2), "tri");
  EXPECT_EQ(dir.Read("model.qav").find("jedna,dva"), std::string::npos);

  // A file that holds the names as well (as lists were written before) reads
  // back with its items only.
  Bytes older;
  older.header()
      .descriptor("TStringElement", 0, {{"Name", 10}, {"Value", 10}})
      .i(0).i(0).lb().i(0).t("jedna").le().i(0)
      .i(0).i(1).lb().i(0).t("dva").i(1).t("2").le().i(0)
      .descriptor("TStringListElement", 1, {{"NamesString", 10}})
      .i(1).i(2).lb().i(0).t("jedna,dva").le().i(1).lb().i(0).i(1).le()
      .le();
  std::unique_ptr<TElement> old(LoadBytes(older.s));
  auto* oldList = dynamic_cast<TStringListElement*>(old.get());
  ASSERT_NE(oldList, nullptr);
  EXPECT_EQ(oldList->GetNamesString(), "jedna,dva");
  EXPECT_EQ(oldList->ValueOfName("dva"), "2");

  // A copy takes no children, and no empty items in their place.
  std::unique_ptr<TElement> copy(CloneElement(&list));
  EXPECT_EQ(dynamic_cast<TStringListElement*>(copy.get())->GetCount(), 0);
}

TEST_F(ModelStreams, TextItemsKeepTheirBlanksAndNames) {
  // Padded division numbers and a named item with blanks in its value.
  TStringListElement list;
  list.SetNextValue("  7");
  list.SetNextValue(" 12 ");
  list.AddNameValue("odd", "  7 blok");
  auto back = RoundTrip(&list);
  auto* read = dynamic_cast<TStringListElement*>(back.get());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetCount(), 3);
  auto value = [&](int i) { return dynamic_cast<TStringElement*>(read->Items()[i])->GetValue(); };
  EXPECT_EQ(value(0), "  7");
  EXPECT_EQ(value(1), " 12 ");
  EXPECT_EQ(read->ValueOfName("odd"), "  7 blok");
  EXPECT_EQ(dynamic_cast<TStringElement*>(read->Items()[0])->GetNameIsValue(),
            read->Items()[0]->GetName() + "=  7");

  // A file that holds "name=value" as well (as items were written before):
  // the stored value and name hold, whichever comes last.
  Bytes older;
  older.header()
      .descriptor("TStringElement", 0, {{"Value", 10}, {"NameIsValue", 10}})
      .i(0).i(0).lb().i(0).t("  7").i(1).t("TStringElement=  7").le().i(0)
      .descriptor("TStringListElement", 1, {})
      .i(1).i(1).lb().le().i(1).lb().i(0).le()
      .le();
  std::unique_ptr<TElement> old(LoadBytes(older.s));
  auto* oldList = dynamic_cast<TStringListElement*>(old.get());
  ASSERT_NE(oldList, nullptr);
  ASSERT_EQ(oldList->GetCount(), 1);
  EXPECT_EQ(dynamic_cast<TStringElement*>(oldList->Items()[0])->GetValue(), "  7");

  // Outside the streams "name=value" is still read and written.
  TStringElement item;
  item.SetNameIsValue("klic=hodnota");
  EXPECT_EQ(item.GetName(), "klic");
  EXPECT_EQ(item.GetNameIsValue(), "klic=hodnota");
}

// ---------------------------------------------------------------- received model files

namespace {

const TModelFileClasses kStringFile{"TOwnerEntity", "TStringElement"};

// Loads `bytes` as a file of the scratch data folder with `classes`; the
// refusal's message, empty when the file loaded.
std::string LoadInDataFolder(const std::string& bytes, const TModelFileClasses& classes,
                             std::unique_ptr<TElement>* tree = nullptr) {
  const std::string file = fuzz::ModelFilesScratch().data + "/HsPhs.QAV";
  rtl::WriteFileBytes(file, bytes);
  TLoad load(file);
  load.Classes = classes;
  try {
    load.Execute();
  } catch (const EModelFileRefused& e) {
    return e.Message();
  }
  Application().ProcessMessages();
  std::unique_ptr<TElement> out(load.GetOutput());
  if (tree) *tree = std::move(out);
  return {};
}

// A "TPF0" chain of `levels` owner entities, each holding the one before.
std::string ElementWrittenChain(int levels) {
  TWriter w;
  w.WriteSignature("TPF0");
  w.WriteListBegin();
  for (int k = 0; k < levels; ++k) {
    w.WriteString("TOwnerEntity");
    w.WriteInteger(k);
    w.WriteListBegin();
    if (k > 0) w.WriteInteger(k - 1);
    w.WriteListEnd();
    w.WriteString("E");
  }
  w.WriteListEnd();
  return w.Bytes();
}

int Depth(TElement* e) {
  int depth = 0;
  while (auto* entity = dynamic_cast<TEntity*>(e)) {
    if (entity->Items().empty()) break;
    e = entity->Items().front();
    ++depth;
  }
  return depth;
}

}  // namespace

TEST_F(ModelStreams, AFileHoldingAClassOutsideItsListIsRefusedWhole) {
  RegisterFrameworkClasses();
  const std::string file = fuzz::ModelFilesScratch().data + "/HsPhs.QAV";
  // The class as a descriptor of the file, as one read in place inside a
  // property, and as a record of an element-written file.
  for (const std::string& bytes : {fuzz::DiskTouchingFile("TOwnerEntity", "TStringElement"),
                                   fuzz::NestedForeignClassFile("TOwnerEntity"),
                                   fuzz::ElementWrittenForeignClassFile()}) {
    std::string message;
    EXPECT_TRUE(fuzz::TouchesOnlyTheDataFolder([&] { message = LoadInDataFolder(bytes, kStringFile); }));
    EXPECT_EQ(message, "Soubor \"" + file + "\" obsahuje třídu TTextFileDevice, která do něj nepatří; soubor nebyl "
                       "načten.");
  }
  // What the list holds loads; a class the registry does not know reads as
  // an owner entity, as before.
  std::unique_ptr<TElement> tree;
  EXPECT_EQ(LoadInDataFolder(fuzz::WideFile("TOwnerEntity", "TStringElement", 3), kStringFile, &tree), "");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(dynamic_cast<TEntity*>(tree.get())->GetCount(), 3);
  EXPECT_EQ(LoadInDataFolder(fuzz::WideFile("TNeznamaTrida", "TStringElement", 2), kStringFile, &tree), "");
  ASSERT_NE(dynamic_cast<TOwnerEntity*>(tree.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TEntity*>(tree.get())->GetCount(), 2);
}

// Files, folders and INI files named in a model file are the elements'
// names, not orders: a load of any model file (the home folder's included)
// truncates, creates, renames, changes, lists and writes nothing.
TEST_F(ModelStreams, ElementsReadFromAFileTouchNoFile) {
  RegisterFrameworkClasses();
  std::unique_ptr<TElement> tree;
  ASSERT_TRUE(fuzz::TouchesOnlyTheDataFolder(
      [&] { EXPECT_EQ(LoadInDataFolder(fuzz::DiskTouchingFile("TOwnerEntity", "TStringElement"), {}, &tree), ""); }));
  auto* set = dynamic_cast<TEntity*>(tree.get());
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetCount(), 9);
  auto* folder = dynamic_cast<TDirectoryElement*>(set->GetElement(6));
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->GetFileName(), fuzz::ModelFilesScratch().root);
  EXPECT_EQ(folder->GetCount(), 0);  // listed when its name is set again
  folder->SetFileName(fuzz::ModelFilesScratch().root);
  EXPECT_GT(folder->GetCount(), 0);
  auto* renamed = dynamic_cast<TFileElement*>(set->GetElement(2));
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->GetFileName(), fuzz::ModelFilesScratch().sibling + "/dokument.txt");
}

// A save gives what the elements store, not what their files hold: the INI
// file's values and a source unit's description stay out of the model file.
TEST_F(ModelStreams, ASaveReadsNoFileThroughItsElements) {
  RegisterFrameworkClasses();
  dir.Write("tajne.ini", "[Tajne]\r\nHeslo=tajne-heslo\r\n");
  dir.Write("jednotka.pas", "[Unit_Description]\r\nDescription=popis-jednotky\r\n");
  TOwnerEntity root;
  auto* ini = new TIniFileTool;
  ini->SetFileName(dir.File("tajne.ini"));
  ini->Section = "Tajne";
  ini->Ident = "Heslo";
  root.SetNextElement(ini);
  auto* unit = new TPascalUnitElement;
  unit->SetFileName(dir.File("jednotka.pas"));
  root.SetNextElement(unit);
  ASSERT_EQ(ini->GetValue(), "tajne-heslo");
  Save(&root, File());
  const std::string saved = dir.Read("model.qav");
  EXPECT_EQ(saved.find("tajne-heslo"), std::string::npos);
  EXPECT_EQ(saved.find("popis-jednotky"), std::string::npos);
  EXPECT_NE(saved.find("tajne.ini"), std::string::npos);
  EXPECT_EQ(root.GetCount(), 2);  // no list of values was made for the save
}

TEST_F(ModelStreams, TreesLoadToTheNestingBoundAndDeeperOnesAreRefused) {
  const std::string file = fuzz::ModelFilesScratch().data + "/HsPhs.QAV";
  const std::string refusal =
      "Soubor \"" + file + "\" je poškozený: prvky v něm jsou vnořeny hlouběji než 200 úrovní; soubor nebyl načten.";
  fuzz::BuildModelScratch();
  std::unique_ptr<TElement> tree;
  for (const std::string& bytes : {fuzz::NestedFile("TOwnerEntity", 201), ElementWrittenChain(201)}) {
    EXPECT_EQ(LoadInDataFolder(bytes, {}, &tree), "");
    EXPECT_EQ(Depth(tree.get()), 200);
  }
  for (int levels : {202, 5000, 100000}) {
    SCOPED_TRACE(levels);
    EXPECT_EQ(LoadInDataFolder(fuzz::NestedFile("TOwnerEntity", levels), {}), refusal);
    EXPECT_EQ(LoadInDataFolder(ElementWrittenChain(levels), {}), refusal);
  }
}

// A child is a record read before its parent's own: a record naming itself
// or a later one holds nothing more. The saver writes a child first even
// when an element written in place inside one of the child's properties
// holds it: such a child is taken, and what it gains afterwards counts
// towards the depth of its holders.
TEST_F(ModelStreams, AChildIsARecordReadBeforeItsParent) {
  Bytes loop;
  loop.header().descriptor("TBox", 0, {{"Name", 10}});
  loop.i(0).i(0).lb().le().i(1).lb().i(0).i(1).le();  // 0 holds itself and 1
  loop.i(0).i(1).lb().le().i(1).lb().i(0).le();       // 1 holds 0
  loop.le();
  std::unique_ptr<TElement> back(LoadBytes(loop.s));
  auto* top = dynamic_cast<TBox*>(back.get());
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->GetCount(), 1);
  EXPECT_EQ(dynamic_cast<TBox*>(top->GetElement(0))->GetCount(), 0);

  std::unique_ptr<TBox> root(Box("R", {}));
  TBox* set = Box("X", {});
  TBox* row = Box("P", {Cell("C", 4)});
  set->SetNextElement(row);
  row->Ref = set;
  root->SetNextElement(set);
  auto loaded = RoundTrip(root.get());
  auto* r = dynamic_cast<TBox*>(loaded.get());
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->GetCount(), 1);
  auto* x = dynamic_cast<TBox*>(r->GetElement(0));
  ASSERT_NE(x, nullptr);
  ASSERT_EQ(x->GetCount(), 1);
  auto* p = dynamic_cast<TBox*>(x->GetElement(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Ref, x);
  ASSERT_EQ(p->GetCount(), 1);
  EXPECT_EQ(dynamic_cast<TCell*>(p->GetElement(0))->Value, 4);
}

// The starting inputs of the model-file fuzz target, loaded with every class
// of the framework, touch nothing outside the data folder.
TEST_F(ModelStreams, TheFuzzSeedsTouchNothingOutsideTheDataFolder) {
  RegisterFrameworkClasses();
  rtl::TScriptedResponder quiet;  // damaged files show their boxes
  rtl::SetUserInteraction(&quiet);
  for (const auto& [name, bytes] : fuzz::ModelFileSeeds("TOwnerEntity", "TStringElement")) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fuzz::TouchesOnlyTheDataFolder([&] {
      try {
        std::unique_ptr<TElement> tree;
        LoadInDataFolder(bytes, {}, &tree);
      } catch (const Exception&) {
      }
    }));
  }
  rtl::SetUserInteraction(&rtl::test::Responder());
}

// ---------------------------------------------------------------- shared elements

namespace {

// `levels` levels of two boxes, both boxes of a level holding both of the
// level below (owner entities keep several owners); the top box holds the
// last level. Few elements, two to the power of `levels` paths.
TBox* Lattice(int levels, int* elements) {
  TBox* a = Box("a", {});
  TBox* b = Box("b", {});
  for (int k = 1; k < levels; ++k) {
    TBox* a2 = Box("a", {a, b});
    b = Box("b", {a, b});
    a = a2;
  }
  *elements = 2 * levels + 1;
  return Box("top", {a, b});
}

// The element-written saver, counting the entities it goes into.
class TCountingSaver : public TSaver {
 public:
  void WalkEntity(TElement* element) override {
    ++visits;
    TSaver::WalkEntity(element);
  }
  int visits = 0;
};

}  // namespace

// An element held by several entities is gone into once per save, by both
// savers; the file names it under each holder, and it reads back shared.
TEST_F(ModelStreams, ASaveGoesIntoAnElementHeldBySeveralOnce) {
  int elements = 0;
  std::unique_ptr<TBox> top(Lattice(60, &elements));
  {
    fuzz::TCountingSave save(File(), top.get());
    save.Execute();
    EXPECT_EQ(save.Held(), static_cast<size_t>(elements));
    EXPECT_EQ(save.Visits(), static_cast<size_t>(elements));
    EXPECT_EQ(save.ElementCounter(), elements);
  }
  TCountingSaver saver;
  saver.SetName(File("tpf.qav"));
  saver.SetInput(top.get());
  saver.Execute();
  EXPECT_EQ(saver.visits, elements);

  // A file of the home folder holding the lattice loads as before, shared
  // elements and all, and saves again going into each element once.
  for (const char* name : {"model.qav", "tpf.qav"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TElement> back(Load(File(name)));
    auto* t = dynamic_cast<TBox*>(back.get());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetCount(), 2);
    auto* a = dynamic_cast<TBox*>(t->GetElement(0));
    auto* b = dynamic_cast<TBox*>(t->GetElement(1));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetCount(), 2);
    EXPECT_EQ(a->GetElement(0), b->GetElement(0));
    EXPECT_EQ(a->GetElement(0)->GetOwnersCount(), 2);
    EXPECT_TRUE(fuzz::SavesEachElementOnce(back.get()));
  }
  EXPECT_EQ(Said("Loader Error"), 0);
}

// A file loaded with a class list holds each element under one parent: a
// second listing refuses the whole file, in both formats, whether the
// element keeps owner links or not and whether the second parent is another
// one or the same.
TEST_F(ModelStreams, AFileWithAListHoldsEachElementUnderOneParent) {
  RegisterFrameworkClasses();
  const std::string refusal = "Soubor \"" + fuzz::ModelFilesScratch().data +
                              "/HsPhs.QAV\" je poškozený: prvek je v něm uveden pod dvěma rodiči; soubor nebyl načten.";
  auto sharedRow = [](bool sameParent) {
    fuzz::TQavBytes q;
    const int32_t row = q.Class("TStringElement", {});
    const int32_t set = q.Class("TOwnerEntity", {});
    const int32_t r = q.Record(row, {}, {});
    if (sameParent) {
      q.Record(set, {}, {r, r});
    } else {
      const int32_t a = q.Record(set, {}, {r});
      q.Record(set, {}, {a, q.Record(set, {}, {r})});
    }
    return q.Bytes();
  };
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"lattice", fuzz::LatticeFile("TOwnerEntity", 60)},
      {"element-written lattice", fuzz::ElementWrittenLatticeFile(60)},
      {"a row under two sets", sharedRow(false)},
      {"a row twice under one set", sharedRow(true)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    EXPECT_TRUE(fuzz::TouchesOnlyTheDataFolder([&] { message = LoadInDataFolder(c.bytes, kStringFile); }));
    EXPECT_EQ(message, refusal);
    // Without a list (a file of the home folder) the same file loads.
    std::unique_ptr<TElement> tree;
    EXPECT_EQ(LoadInDataFolder(c.bytes, {}, &tree), "");
    EXPECT_NE(tree, nullptr);
  }
}

// A file loaded with a class list holds at most kMaxDataFolderElements
// elements (the data folder's test loads the seeds' wide file of 100,001).
TEST_F(ModelStreams, AFileWithAListHoldsABoundedNumberOfElements) {
  RegisterFrameworkClasses();
  fuzz::BuildModelScratch();
  const std::string refusal = "Soubor \"" + fuzz::ModelFilesScratch().data +
                              "/HsPhs.QAV\" je poškozený: obsahuje více než 250000 prvků; soubor nebyl načten.";
  TWriter tpf;
  tpf.WriteSignature("TPF0");
  tpf.WriteListBegin();
  for (int k = 0; k <= kMaxDataFolderElements; ++k) {
    tpf.WriteString("TOwnerEntity");
    tpf.WriteInteger(k);
    tpf.WriteListBegin();
    tpf.WriteListEnd();
    tpf.WriteString("E");
  }
  tpf.WriteListEnd();
  for (const std::string& bytes :
       {fuzz::WideFile("TOwnerEntity", "TStringElement", kMaxDataFolderElements), tpf.Bytes()})
    EXPECT_EQ(LoadInDataFolder(bytes, kStringFile), refusal);
}

// A model file of 2 GiB or 64 GiB holding no blocks (a received file
// grown to a huge apparent size) is refused before it is read, by both
// loaders, naming it and its size; run in a child whose allocations are
// capped, so that a read that is not bounded fails instead of taking memory.
TEST_F(ModelStreams, AHugeSparseModelFileIsRefusedBeforeItIsRead) {
  SX_RUN_IN_CAPPED_CHILD(256);
  for (int64_t size : {int64_t(2) << 30, int64_t(64) << 30}) {
    SCOPED_TRACE(size);
    dir.Write("HsPhs.QAV", "QAV0");
    std::filesystem::resize_file(File("HsPhs.QAV"), uint64_t(size));
    try {
      TLoad(File("HsPhs.QAV")).Execute();
      ADD_FAILURE() << "loaded";
    } catch (const EModelFileRefused& e) {
      EXPECT_EQ(e.Message(), rtl::TooLargeFileText(File("HsPhs.QAV"), size));
    }
    TLoader loader;
    loader.SetName(File("HsPhs.QAV"));
    try {
      loader.Execute();
      ADD_FAILURE() << "loaded";
    } catch (const EModelFileRefused& e) {
      EXPECT_EQ(e.Message(), rtl::TooLargeFileText(File("HsPhs.QAV"), size));
    }
  }
}

// The reader of old fixed-record plan files, their description files and the
// reading of whole description files into text records.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "OldPlanFuzzBody.h"
#include "OldPlanRecords.h"
#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/UnivStareLHP.h"

using rtl::test::Responder;
using namespace oldplan;

namespace {

// The compartment of each record as the reader gives it, with the tag of the
// description current at that record ("-" for none).
std::vector<std::string> ReadAll(TUnivStareLHP& r) {
  std::vector<std::string> out;
  for (r.Open(); !r.Eof(); r.Next())
    out.push_back(r.D(7) + r.D(8) + ":" + (r.HasDescription() ? r.Description()[1].substr(0, 2) : "-"));
  return out;
}

Fields Compartment(const char* odd, const char* dil) { return {{7, odd}, {8, dil}, {23, "SM "}}; }

}  // namespace

TEST(UnivStareLHP, FieldsSitAtTheirPositionsAndAreReadOnly) {
  EXPECT_EQ(TUnivStareLHP::FieldPosition(1), 1);
  EXPECT_EQ(TUnivStareLHP::FieldPosition(16), 34);
  EXPECT_EQ(TUnivStareLHP::FieldLength(16), 3);
  EXPECT_EQ(TUnivStareLHP::FieldPosition(42), 109);
  EXPECT_EQ(TUnivStareLHP::FieldPosition(65), 160);

  rtl::test::TempDir dir;
  Fields all;
  for (int n = 1; n <= 65; ++n) all[n] = std::string(static_cast<size_t>(TUnivStareLHP::FieldLength(n)), static_cast<char>('0' + n % 10));
  std::string full = Record(all);
  dir.Write("LHP0001.160", Lines({full, full.substr(0, 35)}));
  TUnivStareLHP r;
  r.FileName = dir.File("LHP0001.160");
  r.Open();
  // The published properties D1 ... D65, in order, after the entity's own.
  const TClassInfo& cls = TUnivStareLHP::StaticClass();
  int first = cls.IndexOfProp("D1");
  ASSERT_GE(first, 0);
  for (int n = 1; n <= 65; ++n) {
    EXPECT_EQ(cls.IndexOfProp("D" + std::to_string(n)), first + n - 1);
    EXPECT_EQ(r.GetPropValue("D" + std::to_string(n)), all[n]) << n;
  }
  r.SetPropValue("D7", "999");
  EXPECT_EQ(r.D(7), all[7]);
  // A short line gives a shorter field and empty ones after it.
  r.Next();
  EXPECT_EQ(r.D(16), "66");
  EXPECT_EQ(r.D(17), "");
  EXPECT_EQ(r.D(0), "");
  EXPECT_EQ(r.D(66), "");
}

TEST(UnivStareLHP, LineEndsAndTheEndOfTheFile) {
  rtl::test::TempDir dir;
  const std::string a = Record(Compartment("001", "A")), b = Record(Compartment("002", "B"));
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"CR LF after each", Lines({a, b}), {"001A:-", "002B:-"}},
      {"no end after the last", Lines({a, b}, false), {"001A:-", "002B:-"}},
      {"LF only", a + "\n" + b + "\n", {"001A:-", "002B:-"}},
      {"a Ctrl-Z ends the file", Lines({a}) + "\x1A" + Lines({b}), {"001A:-"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    dir.Write("LHP0001.160", c.bytes);
    TUnivStareLHP r;
    r.FileName = dir.File("LHP0001.160");
    EXPECT_EQ(ReadAll(r), c.records) << c.name;
    // The Next after the last record keeps it current.
    if (!c.records.empty()) {
      EXPECT_EQ(r.D(7) + r.D(8) + ":-", c.records.back()) << c.name;
    }
  }
  // First rewinds.
  dir.Write("LHP0001.160", Lines({a, b}));
  TUnivStareLHP r;
  r.FileName = dir.File("LHP0001.160");
  r.Open();
  r.Next();
  r.First();
  EXPECT_EQ(r.D(7), "001");
  EXPECT_FALSE(r.Eof());

  // A record file that cannot be opened: the message, and no records.
  Responder().Expect(rtl::mrOk, "Nemohu otevřít soubor LHP160 \"" + dir.File("chybi.160") + "\"");
  TUnivStareLHP missing;
  missing.FileName = dir.File("chybi.160");
  missing.Open();
  EXPECT_TRUE(missing.Eof());
  EXPECT_TRUE(Responder().AllAnswered());
}

// Files that are links are never read: a record file gives no records
// (told with the file layer's message); a description file is told once per
// reader, however often the reader opens its plan again, and the records come
// without descriptions. A reader of the fields only does not look for it.
TEST(UnivStareLHP, FilesThatAreLinksAreNotRead) {
  namespace fs = std::filesystem;
  rtl::test::TempDir dir;
  const std::string records = Lines({Record(Compartment("012", "A")), Record(Compartment("013", "A"))});
  dir.Write("users.160", records);
  dir.Write("users.tlh", TlhRecord(12, 'A', "P1") + TlhRecord(13, 'A', "P2"));
  fs::create_symlink(dir.File("users.160"), dir.File("ODKAZ.160"));
  Responder().Expect(rtl::mrOk, rtl::NotRegularFileText(dir.File("ODKAZ.160")));
  TUnivStareLHP link;
  link.FileName = dir.File("ODKAZ.160");
  EXPECT_TRUE(ReadAll(link).empty());
  EXPECT_FALSE(link.IsOpen());
  EXPECT_TRUE(Responder().AllAnswered());

  dir.Write("LHP0123.160", records);
  fs::create_symlink(dir.File("users.tlh"), dir.File("LHP012316.tlh"));
  Responder().Expect(rtl::mrOk, rtl::NotRegularFileText(dir.File("LHP012316.tlh")) +
                                    " Starý LHP se načte bez popisů porostů.");
  TUnivStareLHP r;
  r.FileName = dir.File("LHP0123.160");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ReadAll(r), (std::vector<std::string>{"012A:-", "013A:-"}));
  EXPECT_TRUE(r.IsOpen());
  EXPECT_FALSE(r.HasDescriptionFile());
  EXPECT_TRUE(Responder().AllAnswered());
  TUnivStareLHP fields;
  fields.FileName = dir.File("LHP0123.160");
  fields.ReadDescriptions = false;
  EXPECT_EQ(ReadAll(fields), (std::vector<std::string>{"012A:-", "013A:-"}));
}

TEST(UnivStareLHP, TheDescriptionFileIsNamedFromTheFileNameOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"LHP0123.160", "LHP012316.tlh"},
      {"/data/LHP.1/LHP0123.160", "/data/LHP.1/LHP012316.tlh"},
      {"C:\\DATA.1\\LHP.160", "C:\\DATA.1\\LHP16.tlh"},
      {"/data/A.B.160", "/data/A16.tlh"},
      {"/data/LHP", "/data/LHP.tlh"},
  };
  for (const auto& [file, tlh] : cases) EXPECT_EQ(TlhFileNameOf(file), tlh) << file;
}

TEST(UnivStareLHP, EachChangeOfCompartmentAdvancesOneDescription) {
  rtl::test::TempDir dir;
  rtl::ForceDirectories(dir.File("LHP.1"));
  const std::string records = Lines({Record(Compartment("012", "A")), Record(Compartment("012", "A")),
                                     Record(Compartment("012", "B")), Record(Compartment("013", "A"))});
  const std::string three = TlhRecord(12, 'A', "P1") + TlhRecord(12, 'B', "P2") + TlhRecord(13, 'A', "P3");
  dir.Write("LHP.1/LHP0123.160", records);
  dir.Write("LHP.1/LHP012316.tlh", three);
  TUnivStareLHP r;
  r.FileName = dir.File("LHP.1/LHP0123.160");
  EXPECT_EQ(ReadAll(r), (std::vector<std::string>{"012A:P1", "012A:P1", "012B:P2", "013A:P3"}));
  EXPECT_EQ(r.Description()[0], "        013A");
  // First starts the descriptions again.
  r.First();
  EXPECT_EQ(r.Description()[1], "P1 line 2");

  // Without a description file: no descriptions.
  rtl::DeleteFile(dir.File("LHP.1/LHP012316.tlh"));
  EXPECT_EQ(ReadAll(r), (std::vector<std::string>{"012A:-", "012A:-", "012B:-", "013A:-"}));

  // A short description file: one message per further compartment, and no
  // description (never the previous compartment's).
  dir.Write("LHP.1/LHP012316.tlh", TlhRecord(12, 'A', "P1") + TlhRecord(12, 'B', "P2").substr(0, 500));
  Responder().Expect(rtl::mrOk, "Nešel načíst popis file");
  Responder().Expect(rtl::mrOk, "Nešel načíst popis file");
  EXPECT_EQ(ReadAll(r), (std::vector<std::string>{"012A:P1", "012A:P1", "012B:-", "013A:-"}));
  EXPECT_TRUE(Responder().AllAnswered());

  // A record cut before its compartment letter gives no key: reported,
  // nothing read past the text.
  dir.Write("LHP.1/LHP0123.160", Lines({Record(Compartment("012", "A")), Record(Compartment("012", "")).substr(0, 16)}));
  dir.Write("LHP.1/LHP012316.tlh", three);
  Responder().Expect(rtl::mrOk, "chyba TUnivStareLHP.Next 3");
  EXPECT_EQ(ReadAll(r), (std::vector<std::string>{"012A:P1", "012:P1"}));
  EXPECT_TRUE(Responder().AllAnswered());
}

TEST(UnivStareLHP, TheDBaseVariantReadsTheColumns) {
  rtl::test::TempDir dir;
  WriteDbf(dir.File("LHP0001.DBF"), {Compartment("012", "A"), With(Compartment("013", "B"), {{16, " 2"}})});
  TUnivStareLHP r;
  r.FileName = dir.File("LHP0001.dbf");
  r.Open();
  EXPECT_TRUE(r.IsDBase());
  EXPECT_FALSE(r.HasDescriptionFile());
  EXPECT_EQ(r.D(7), "012");
  EXPECT_EQ(r.GetPropValue("D23"), "SM");  // the table gives its text without trailing blanks
  r.Next();
  EXPECT_EQ(r.D(16), " 2");
  r.Next();
  EXPECT_TRUE(r.Eof());
  r.First();
  EXPECT_EQ(r.D(8), "A");

  // A damaged table: the opening message and no records.
  dir.Write("ZLE.DBF", "\x03garbage");
  Responder().Expect(rtl::mrOk, "Nemohu otevřít soubor LHP160");
  TUnivStareLHP bad;
  bad.FileName = dir.File("ZLE.DBF");
  bad.Open();
  EXPECT_TRUE(bad.Eof());
  EXPECT_EQ(bad.D(7), "");
}

TEST(UnivStareLHP, DescriptionFilesAreChosenAndReadIntoTextRecords) {
  rtl::test::TempDir dir;
  rtl::SetHomeFolder(dir.Path());
  rtl::ForceDirectories(dir.File("tlh"));
  dir.Write("tlh/A.tlh", TlhRecord(12, 'A', "P1") + TlhRecord(12, 'B', "P2") + "partial");
  dir.Write("tlh/B.tlh", TlhRecord(7, 'C', "P3"));
  rtl::TIniFile(dir.File("rdz.ini")).WriteString("DATABASE", "Popisy_TLH", dir.File("tlh"));

  rtl::DialogAnswer answer;
  answer.Files = {dir.File("tlh/A.tlh"), dir.File("tlh/B.tlh")};
  Responder().Expect(rtl::mrOk, "Vyhledej a označ(vymodři) soubory textů v popisu porostů - TLH .", answer);
  std::unique_ptr<TOwPopisTextMN> texts(NactiPopisyTLH(nullptr));
  const rtl::DialogRequest& request = Responder().Requests[0];
  EXPECT_EQ(request.InitialDir, dir.File("tlh"));
  EXPECT_TRUE(request.MultiSelect);
  EXPECT_NE(request.Filter.find("*.tlh"), std::string::npos);
  ASSERT_EQ(texts->GetPocetPrvku(), 3);
  EXPECT_EQ(texts->At(1)->GetODD(), 12);
  EXPECT_EQ(texts->At(1)->GetPORDIL(), "B");
  EXPECT_EQ(texts->At(2)->Lines[1], "P3 line 2");
  EXPECT_EQ(rtl::TIniFile(dir.File("rdz.ini")).ReadString("DATABASE", "Popisy_TLH", ""), dir.File("tlh"));

  // Cancelled: no files; a folder that is gone starts at "C:\".
  rtl::TIniFile(dir.File("rdz.ini")).WriteString("DATABASE", "Popisy_TLH", dir.File("pryc"));
  Responder().Expect(rtl::mrCancel, "TLH");
  EXPECT_TRUE(VyberPopisyTLH().empty());
  EXPECT_EQ(Responder().Requests[1].InitialDir, "C:\\");
  EXPECT_EQ(rtl::TIniFile(dir.File("rdz.ini")).ReadString("DATABASE", "Popisy_TLH", ""), dir.File("pryc"));
  rtl::SetHomeFolder("");
}

TEST(UnivStareLHP, RegisteredByClassName) {
  RegisterOldPlanFileClasses();
  std::unique_ptr<TElement> o(CreateElementByName("TUnivStareLHP"));
  EXPECT_NE(dynamic_cast<TUnivStareLHP*>(o.get()), nullptr);
}

namespace {
class TQuietOldPlan : public rtl::TUserInteraction {
 public:
  int Ask(const rtl::DialogRequest& request) override { return request.DefaultResult; }
};
}  // namespace

// The fuzz body on fixed damaged input: every file ends, nothing crashes.
TEST(OldPlanFuzzBody, DamagedFilesEnd) {
  rtl::test::TempDir dir;
  TQuietOldPlan quiet;
  rtl::SetUserInteraction(&quiet);
  const std::string good = Record({{7, "001"}, {8, "A"}, {10, "205"}, {16, "  1"}, {18, "050"}, {23, "SM "}});
  const std::string cases[] = {
      "",
      "\x1A",
      "\r\r\n\n\r",
      std::string(5000, 'x'),
      std::string("\0\xFF\x01\x02", 4) + "\r\n" + std::string(300, '\xFF'),
      Lines({good, good, good}),                                    // duplicate groups in one stand
      Lines({good, Record({{7, "001"}}).substr(0, 16), good}),     // no compartment letter
      Lines({good, Record({{7, "002"}, {8, "A"}}), good, good}),   // a compartment repeated
      Lines({Record({{7, "001"}, {8, "A"}, {16, "  1"}, {18, "000"}, {48, "19"}, {47, "9999"}}), good}),
      Lines({std::string(160, '9'), std::string(160, ' '), std::string(159, '0')}, false),
      std::string(kTlhRecordBytes * 3, '\xFF'),
  };
  for (const std::string& bytes : cases) {
    const int limit = 1000;
    EXPECT_LT(ReadOldPlanBytes(dir.Path(), bytes, limit), limit) << bytes.substr(0, 40);
  }
  rtl::SetUserInteraction(&Responder());
}

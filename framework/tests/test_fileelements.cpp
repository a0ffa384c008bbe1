/*
 * Exercises the file, folder, drive and INI elements against temporary folders on the real disk,
 * mostly through property names given as text, the way a model would set them. Setting a file name
 * is what triggers the work: a folder lists itself, a file-based entity loads, an INI tool looks
 * for its file. So the tests set options first, then the name, then look at children or error
 * codes. Drives, the home folder and the Windows folder are replaced through global setters, and
 * the tests put these back before they end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "framework/FileElements.h"
#include "framework/IniFileTool.h"
#include "framework/NerionClasses.h"
#include "framework/TypeElements.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "rtl/TestSupport.h"

namespace {

// Drives as a test sets them up.
class FakeDrives : public TDriveProvider {
 public:
  // Keyed by capital letter. LogicalDrives shifts by the distance from 'A', so a small letter
  // would land on a wrong bit or beyond the mask.
  std::map<char, int32_t> Types;
  uint32_t LogicalDrives() override {
    uint32_t mask = 0;
    // Bit 0 stands for A, bit 1 for B and so on: drives A and C give 1 | 4 = 5.
    for (auto [letter, type] : Types) mask |= 1u << (letter - 'A');
    return mask;
  }
  int32_t DriveType(char letter) override {
    auto it = Types.find(letter);
    // A letter the test did not set up answers 1, not 0 and not an exception.
    return it == Types.end() ? 1 : it->second;
  }
};

// Installs the fake drives for one test. The destructor body runs before the member is destroyed,
// so the provider pointer is cleared while drives still exists. Declare it before the elements
// that ask for drives.
struct DriveScope {
  FakeDrives drives;
  DriveScope() { SetDriveProvider(&drives); }
  ~DriveScope() { SetDriveProvider(nullptr); }
};

// Keeps the order of the children, so the comparisons below check sorting as well as content.
std::vector<std::string> ChildNames(TEntity& e) {
  std::vector<std::string> out;
  for (TElement* c : e.Items()) out.push_back(c->GetName());
  return out;
}

}  // namespace

TEST(FileElement, ExtensionIsReadAndWrittenOnTheNameOnly) {
  struct Case {
    const char* name;
    const char* ext;
    const char* write;
    const char* after;
  };
  // The rows cover a name without extension, a written value with and without its dot, and folders
  // that have a dot themselves: in C:\A.x\B the ".x" belongs to the folder, so the extension is
  // empty and "pas" is appended. Writing an empty extension also removes the dot.
  for (const Case& c : {Case{"C:\\A\\B", "", "doc", "C:\\A\\B.doc"}, Case{"C:\\A\\B.txt", "txt", ".doc", "C:\\A\\B.doc"},
                        Case{"C:/A.x/B.txt", "txt", "doc", "C:/A.x/B.doc"}, Case{"C:\\A.x\\B", "", "pas", "C:\\A.x\\B.pas"},
                        Case{"C:\\A\\B.txt", "txt", "", "C:\\A\\B"}}) {
    SCOPED_TRACE(c.name);
    TFileElement f;
    f.SetPropValue("FileName", c.name);
    EXPECT_EQ(f.GetPropValue("FileExt"), c.ext);
    EXPECT_EQ(f.GetPropValue("UpperExt"), rtl::AnsiUpperCase(c.ext));
    f.SetPropValue("FileExt", c.write);
    EXPECT_EQ(f.GetFileName(), c.after);
  }
  TFileElement f;
  f.SetFileName("C:\\Data\\phs.ini");
  EXPECT_EQ(f.GetName(), "phs.ini");
  EXPECT_EQ(f.GetPropValue("UpperName"), "PHS.INI");
  EXPECT_EQ(f.GetPropValue("FilePath"), "C:\\Data\\");
  EXPECT_FALSE(f.GetExists());  // writing the name does not touch the disk
}

TEST(FileElement, ReadInfoTimeAttributesAndRename) {
  RegisterFrameworkClasses();
  rtl::test::TempDir dir;
  dir.Write("a.txt", "hello");
  dir.Write("taken.txt", "x");
  TFileElement f;
  f.SetFileName(dir.File("a.txt"));
  EXPECT_TRUE(f.GetExists());
  EXPECT_EQ(f.GetFileSize(), 0);  // the search record is read only on request
  // Setting the property does the reading: the size goes from 0 to 5, the length of "hello".
  f.SetPropBoolean("ReadInfo", true);
  EXPECT_EQ(f.GetFileSize(), 5);
  EXPECT_FALSE(f.GetAttr(faReadOnly));
  EXPECT_FALSE(f.GetAttr(faDirectory));

  f.SetPropValue("FileTimeString", "5.3.2004 14:05:00");
  EXPECT_EQ(f.GetPropValue("FileTimeString"), "5.3.2004 14:05:00");
  f.SetPropValue("FileTimeString", "no date");  // ignored
  EXPECT_EQ(f.GetFileTimeString(), "5.3.2004 14:05:00");
  // A second element has no memory of the first, so the time it reports can only come from the
  // file.
  TFileElement again;
  again.SetFileName(dir.File("a.txt"));
  again.SetReadInfo(true);
  EXPECT_EQ(again.GetFileTimeString(), "5.3.2004 14:05:00");  // the stamp went to the disk

  f.SetPropBoolean("AttrReadOnly", true);
  struct stat st{};
  ASSERT_EQ(stat(dir.File("a.txt").c_str(), &st), 0);
  // Read-only is mapped to the owner's write permission: setting the attribute clears S_IWUSR, and
  // taking it away further down restores it.
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  f.SetPropBoolean("AttrArchive", true);  // kept in the element
  EXPECT_EQ(f.GetAttributes(), faReadOnly | faArchive);
  f.SetAttr(faReadOnly, false);
  ASSERT_EQ(stat(dir.File("a.txt").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);

  // SetName renames the file on disk. The target exists already, so neither the element nor the
  // content "x" of the other file may change.
  f.SetName("taken.txt");  // refused: the element is unchanged
  EXPECT_EQ(f.GetFileName(), dir.File("a.txt"));
  EXPECT_EQ(dir.Read("taken.txt"), "x");
  f.SetPropValue("Name", "b.txt");
  EXPECT_EQ(f.GetFileName(), dir.File("b.txt"));
  EXPECT_EQ(dir.Read("b.txt"), "hello");
  EXPECT_FALSE(rtl::FileExists(dir.File("a.txt")));
}

TEST(DirectoryElement, ListsTheTreeOnceAndTurnsUnitsIntoUnitElements) {
  RegisterFrameworkClasses();
  rtl::test::TempDir dir;
  std::filesystem::create_directories(dir.File("Sub/Deep"));
  dir.Write("b.txt", "1");
  // The unit's properties come from an INI-like block inside the leading Pascal comment; a key
  // that is not there, such as Admin below, reads as empty.
  dir.Write("A.pas", "{\r\n[Unit_Description]\r\nDescription=Čtení tabulek\r\nVersion=3\r\n}\r\n");
  dir.Write("Sub/c.db", "2");
  // A link back up must not list the same tree without end.
  std::filesystem::create_directory_symlink(dir.Path(), dir.File("Sub/Deep/up"));

  TDirectoryElement d;
  EXPECT_FALSE(d.GetExists());
  d.SetPropValue("FileName", dir.Path());
  EXPECT_TRUE(d.GetExists());
  // Plain byte order would put "Sub" before "b.txt", as capitals come first there; the expected
  // order does not.
  EXPECT_EQ(ChildNames(d), (std::vector<std::string>{"A.pas", "b.txt", "Sub"}));
  auto* unit = d.GetElement(0)->As<TPascalUnitElement>();
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->GetPropValue("Description"), "Čtení tabulek");
  EXPECT_EQ(unit->GetPropValue("Version"), "3");
  EXPECT_EQ(unit->GetPropValue("Admin"), "");
  EXPECT_EQ(d.GetElement(1)->ClassName(), "TFileElement");
  EXPECT_EQ(d.GetElement(1)->As<TFileElement>()->GetFileSize(), 1);  // the listing's search record
  auto* sub = d.GetElement(2)->As<TDirectoryElement>();
  ASSERT_TRUE(sub);
  EXPECT_TRUE(sub->GetAttr(faDirectory));
  EXPECT_EQ(ChildNames(*sub), (std::vector<std::string>{"c.db", "Deep"}));

  // The same folder in other letter case is not listed again.
  dir.Write("new.txt", "");
  std::string upper = rtl::AnsiUpperCase(dir.Path());
  // new.txt now exists, so a fresh listing would count 4; the 3 shows that the old children were
  // kept.
  d.SetFileName(upper);
  EXPECT_EQ(d.GetCount(), 3);
  // A folder held by another folder does not list itself.
  sub->SetFileName(dir.Path());
  // Still c.db and Deep: taking the parent's path did not replace the children.
  EXPECT_EQ(sub->GetCount(), 2);

  TDirectoryElement only;
  // Set before the file name, because the listing made there already depends on it. The
  // sub-folders inherit the flag.
  only.DirOnly = true;
  only.SetFileName(dir.Path());
  EXPECT_EQ(ChildNames(only), (std::vector<std::string>{"Sub"}));
  EXPECT_TRUE(only.GetElement(0)->As<TDirectoryElement>()->DirOnly);
}

TEST(LogicalDrives, NamesTypesAndActivation) {
  RegisterFrameworkClasses();
  DriveScope scope;
  // Type 2 is named by its letter too: A is a floppy disk, E a removable one. Type 9 has no
  // description, which leaves "G" with its trailing space.
  scope.drives.Types = {{'A', 2}, {'C', 3}, {'E', 2}, {'F', 5}, {'G', 9}};
  TLocalComputerElement computer;
  EXPECT_EQ(ChildNames(computer),
            (std::vector<std::string>{"A Floppy disk", "C HD", "E Removable disk", "F CDROM", "G "}));
  auto* c = computer.GetElement(1)->As<TLogicalDriveElement>();
  EXPECT_EQ(c->GetPropValue("RootName"), "C");
  EXPECT_EQ(c->GetPropInteger("DriveType"), 3);
  EXPECT_EQ(c->GetCount(), 0);  // not listed until activated

  rtl::test::TempDir home;
  home.Write("rdz.ini", "");
  // The listing of drive C is taken from the home folder, so the test needs no real drive. The
  // setting outlives the test unless it is cleared at the end.
  rtl::SetHomeFolder(home.Path());
  c->SetPropBoolean("Active", true);
  EXPECT_EQ(ChildNames(*c), (std::vector<std::string>{"rdz.ini"}));
  EXPECT_EQ(c->GetName(), "C HD");  // its own name, apart from the file name
  c->SetActive(false);
  EXPECT_EQ(c->GetCount(), 0);
  c->SetActive(true);  // activated again, the root is listed again
  EXPECT_EQ(c->GetCount(), 1);
  rtl::SetHomeFolder("");
}

TEST(FileModels, PathAndFileBasedErrors) {
  RegisterFrameworkClasses();
  TFilePathModel m;
  m.SetPropValue("FileName", "C:\\Data\\phs.ini");
  EXPECT_EQ(m.GetPropValue("Path"), "C:\\Data\\");
  m.SetPropValue("Path", "D:\\Jinde");
  // The path was given without a closing backslash; one is added before the file name.
  EXPECT_EQ(m.GetFileName(), "D:\\Jinde\\phs.ini");

  // Stands in for a loader that can be made to throw, so the error code for damaged content can be
  // reached without a damaged file.
  struct Failing : TFileBasedEntity {
    bool fail = false;
    void LoadFromFile() override {
      if (fail) throw std::runtime_error("damaged");
    }
  };
  rtl::test::TempDir dir;
  dir.Write("x.qav", "");
  Failing e;
  // Error is 11 for an empty name, 12 for a file that does not exist, 13 when loading throws and 0
  // on success. One element runs through all rows, so the 0 after 12 also shows that a success
  // clears the earlier error.
  for (auto [name, fail, error] : {std::tuple{std::string(), false, 11}, {dir.File("none.qav"), false, 12},
                                   {dir.File("x.qav"), false, 0}, {dir.File("x.qav"), true, 13}}) {
    // Must precede SetFileName, which calls LoadFromFile itself.
    e.fail = fail;
    e.SetFileName(name);
    EXPECT_EQ(e.Error, error) << name;
  }
  TFileBasedEntity plain;
  plain.SetPropValue("FileName", "");
  EXPECT_EQ(plain.GetPropInteger("Error"), 11);

  TPascalUnits units;
  TOwnerEntity* admins = units.GetAdmins();
  // A second request returns the same entity; together with the topics that makes two children,
  // not three.
  EXPECT_EQ(units.GetAdmins(), admins);
  EXPECT_EQ(units.GetTechTopics()->GetName(), "Tech topics");
  EXPECT_EQ(units.GetCount(), 2);
}

TEST(IniFileTool, ValuesSectionsAndTheWindowsFolder) {
  RegisterFrameworkClasses();
  rtl::test::TempDir dir, windows;
  windows.Write("TERLUVENA.INI", "[Sekce]\r\nKlic=Hodnota\r\nDruhy = 2\r\n");
  rtl::SetWindowsFolder(windows.Path());
  TIniFileTool t;
  t.SetPropValue("FileName", "TERLUVENA.INI");  // missing here, found in the Windows folder
  EXPECT_EQ(t.GetFileName(), windows.Path() + "TERLUVENA.INI");
  // Section and key are found regardless of letter case: the file has [Sekce] and Klic.
  t.Section = "sekce";
  t.Ident = "klic";
  EXPECT_EQ(t.GetPropValue("Value"), "Hodnota");
  t.Ident = "Chybi";
  t.DefaultValue = "vychozi";
  EXPECT_EQ(t.GetValue(), "vychozi");
  t.SetPropValue("Value", "nova");
  // Read back through a separate TIniFile, so the value must have reached the file and not just
  // the tool.
  EXPECT_EQ(rtl::TIniFile(t.GetFileName()).ReadString("Sekce", "Chybi", ""), "nova");

  TStringListElement* idents = t.GetIdentsElement();
  ASSERT_TRUE(idents);
  // The blanks around "=" in "Druhy = 2" do not become part of the name or value, and the key
  // written above is listed last.
  EXPECT_EQ(idents->GetNamesString(), TStringListElement({"Klic=Hodnota", "Druhy=2", "Chybi=nova"}).GetNamesString());
  EXPECT_EQ(idents->ValueOfName("druhy"), "2");
  TStringListElement* values = t.GetValuesElement();
  ASSERT_TRUE(values && values != idents);
  EXPECT_EQ(values->GetCount(), 3);
  EXPECT_EQ(values->ValueOfName("Klic"), "Hodnota");

  TStringListElement preset({"Prvni=1"});
  t.SetPreSetStringListElement(&preset);
  EXPECT_EQ(t.GetValuesElement(), &preset);
  // One line of its own plus the three of the section: a preset list is added to, not emptied
  // first.
  EXPECT_EQ(preset.GetCount(), 4);
  // preset is declared after t and so is destroyed before it; detaching it keeps t from holding a
  // dead pointer.
  t.SetPreSetStringListElement(nullptr);

  t.Section = "Prazdna";
  // A section that is not there gives null rather than an empty list, so callers must test the
  // pointer.
  EXPECT_EQ(t.GetIdentsElement(), nullptr);
  EXPECT_EQ(t.GetValuesElement(), nullptr);

  // A missing file: empty answers, and a value is not written into it.
  TIniFileTool m;
  m.SetFileName(dir.File("chybi.ini"));
  m.Section = "S";
  m.Ident = "K";
  m.DefaultValue = "d";
  // Not even DefaultValue is used when the file itself is missing; compare "vychozi" above, where
  // only the key was.
  EXPECT_EQ(m.GetValue(), "");
  m.SetValue("x");
  EXPECT_FALSE(rtl::FileExists(dir.File("chybi.ini")));
  EXPECT_EQ(m.GetIdentsElement(), nullptr);
  // A whole list is written, creating the file.
  TStringListElement list({"ODD=ANO", "DIL=NE"});
  m.SetValuesElement(&list);
  EXPECT_EQ(rtl::TIniFile(dir.File("chybi.ini")).ReadSectionValues("S"),
            (std::vector<std::string>{"ODD=ANO", "DIL=NE"}));
  rtl::SetWindowsFolder("");
}

TEST(IniFileTool, OptionsFileIsNamedAfterTheProgram) {
  std::string name = OptionsFileName();
  // Tied to the name of the test executable; renaming that target breaks this line.
  EXPECT_EQ(rtl::ExtractFileName(name), "sx_framework_tests.INI");
  EXPECT_EQ(rtl::ExtractFilePath(name), rtl::ExtractFilePath(rtl::RunningProgramPath()));
}

TEST(FileElements, DatesAsText) {
  struct Case {
    const char* text;
    bool ok;
    const char* back;
  };
  // Seconds may be left out and come back as :00, while a date without a time stays without one.
  // 29 February passes for the leap year 2004 and fails for 2003; month 13, hour 25 and other
  // separators are refused.
  for (const Case& c : {Case{"5.3.2004", true, "5.3.2004"}, Case{"29.2.2004 7:05", true, "29.2.2004 7:05:00"},
                        Case{"31.12.1999 23:59:59", true, "31.12.1999 23:59:59"}, Case{"29.2.2003", false, ""},
                        Case{"5.13.2004", false, ""}, Case{"5-3-2004", false, ""}, Case{"5.3.2004 25:00", false, ""},
                        Case{"", false, ""}}) {
    TDateTime t = 0;
    EXPECT_EQ(TextToDateTime(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(DateTimeToText(t), c.back);
    }
  }
  // Zero is the first day of the TDateTime count, and midnight is printed without a time.
  EXPECT_EQ(DateTimeToText(0), "30.12.1899");
}

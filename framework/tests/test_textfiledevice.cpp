#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/NerionClasses.h"
#include "framework/TextFileDevice.h"
#include "rtl/TestSupport.h"

TEST(TextFileDevice, WithoutANameWritesNothingAndReadsNoName) {
  TTextFileDevice device;
  device.WriteText("a");
  device.WriteLine("b");
  device.Open();
  device.Close();
  EXPECT_EQ(device.GetFileName(), "");
  EXPECT_EQ(device.GetHandle(), 0);
  // The operations a text file has no use for do nothing (none is abstract).
  device.SetVisible(true);
  device.Clear();
  device.ReservedOperation();
  device.UpdatePage();
}

TEST(TextFileDevice, WritesLinesWithCrLfAsTheBytesTheyAre) {
  rtl::test::TempDir dir;
  {
    TTextFileDevice device;
    device.SetPropValue("FileName", dir.File("PP.FST"));
    EXPECT_EQ(device.GetPropValue("FileName"), dir.File("PP.FST"));
    device.WriteText("ODD");
    device.WriteLine("|Žluťoučký");
    // Each text reaches the file at once.
    EXPECT_EQ(dir.Read("PP.FST"), "ODD|Žluťoučký\r\n");
    device.WriteLine("");
  }  // destruction closes the file
  EXPECT_EQ(dir.Read("PP.FST"), "ODD|Žluťoučký\r\n\r\n");
}

TEST(TextFileDevice, ABatchReachesTheFileWhenItsOutermostEnds) {
  rtl::test::TempDir dir;
  TTextFileDevice device;
  device.SetFileName(dir.File("PP.FST"));
  device.BeginBatch();
  device.BeginBatch();
  device.WriteLine("a");
  device.EndBatch();
  device.WriteLine("b");
  device.EndBatch();
  EXPECT_EQ(dir.Read("PP.FST"), "a\r\nb\r\n");
  device.EndBatch();  // without a batch: nothing
  device.WriteLine("c");
  EXPECT_EQ(dir.Read("PP.FST"), "a\r\nb\r\nc\r\n");  // flushed at once again
}

TEST(TextFileDevice, SecondNameClosesTheFirstAndEmptiesTheSecond) {
  rtl::test::TempDir dir;
  dir.Write("b.txt", "old contents");
  TTextFileDevice device;
  device.SetFileName(dir.File("a.txt"));
  device.WriteLine("first");
  device.SetFileName(dir.File("b.txt"));
  EXPECT_EQ(dir.Read("b.txt"), "");
  device.WriteText("second");
  EXPECT_EQ(dir.Read("a.txt"), "first\r\n");
  EXPECT_EQ(dir.Read("b.txt"), "second");
}

TEST(TextFileDevice, OpenKeepsWritingToTheSameFile) {
  rtl::test::TempDir dir;
  TTextFileDevice device;
  device.SetFileName(dir.File("out.txt"));
  device.WriteLine("1");
  device.Open();
  device.WriteLine("2");
  // After Close the name reads empty and writes are ignored; Open appends.
  device.Close();
  EXPECT_EQ(device.GetFileName(), "");
  device.WriteLine("lost");
  device.Open();
  EXPECT_EQ(device.GetFileName(), dir.File("out.txt"));
  device.WriteLine("3");
  device.Close();
  EXPECT_EQ(dir.Read("out.txt"), "1\r\n2\r\n3\r\n");
}

TEST(TextFileDevice, AFileThatCannotBeCreatedRaises) {
  rtl::test::TempDir dir;
  TTextFileDevice device;
  device.SetFileName(dir.File("a.txt"));
  EXPECT_THROW(device.SetFileName(dir.File("missing/folder/b.txt")), EInOutError);
  // The first file was closed; nothing is open now.
  EXPECT_EQ(device.GetFileName(), "");
  device.WriteText("x");
  EXPECT_EQ(dir.Read("a.txt"), "");
}

TEST(TextFileDevice, IsRegisteredWithItsFileName) {
  RegisterFrameworkClasses();
  std::unique_ptr<TElement> e(CreateElementByName("TTextFileDevice"));
  ASSERT_NE(e, nullptr);
  const TPropInfo* p = e->ClassType().FindProp("FileName");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsStoredFor(*e));
}

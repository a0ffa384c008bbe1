/*
 * Checks the store's dialogs against a scripted responder, which is given an answer first and
 * afterwards shows the request that was made. The folder chooser, the file search and the question
 * window are each driven with a confirming and a cancelling answer. The last test swaps the
 * implementation behind the free function SelectDbTable and puts the default back.
 */
#include <gtest/gtest.h>

#include "rtl/TestSupport.h"
#include "store/StoreDialogs.h"

using rtl::test::Responder;

TEST(StoreDialogs, TheChooserAnswersTheFolderOrNicSeNevybralo) {
  rtl::test::TempDir dir;
  rtl::DialogAnswer a;
  a.Files = {dir.Path() + "U1"};
  Responder().Expect(rtl::mrOk, "Vyhledej adresář", a);
  EXPECT_EQ(SelectDbTable(true, dir.Path(), "Vyhledej adresář dat silvarexu."), dir.Path() + "U1");
  EXPECT_EQ(Responder().Requests[0].InitialDir, dir.Path());
  // A start folder that does not exist gives "C:\".
  Responder().Expect(rtl::mrCancel, "Vyhledej");
  EXPECT_EQ(SelectDbTable(false, dir.Path() + "nic", "Vyhledej"), "NicSeNevybralo");
  EXPECT_EQ(Responder().Requests[1].InitialDir, "C:\\");
}

TEST(StoreDialogs, TheFileSearchGivesTheFolderAndTheFilesChosen) {
  TFileSearchRequest request;
  request.Caption = "Vyhledej databázi návraty .";
  request.Mask = "Navrat.DBF";
  request.Directory = "/data";
  request.MultiSelect = true;
  rtl::DialogAnswer a;
  a.Files = {"/data/x/Navrat.DBF", "/data/x/navrat2.dbf"};
  Responder().Expect(rtl::mrOk, "návraty", a);
  TFileSearchResult r = StoreDialogs().SearchFiles(request);
  EXPECT_TRUE(r.Confirmed);
  // The result's folder comes from the chosen files, not from the start folder "/data" of the
  // request.
  EXPECT_EQ(r.Directory, "/data/x");
  EXPECT_EQ(r.Files.size(), 2u);
  EXPECT_TRUE(Responder().Requests[0].MultiSelect);
  Responder().Expect(rtl::mrCancel, "návraty");
  r = StoreDialogs().SearchFiles(request);
  EXPECT_FALSE(r.Confirmed);
  // A cancelled search returns an empty list, not the files of the earlier call.
  EXPECT_TRUE(r.Files.empty());
}

TEST(StoreDialogs, TheQuestionWindowCarriesItsCaptionsAndAnswers) {
  TQuestionRequest q;
  q.Caption = "Dotaz";
  q.Lines[0] = "Mám jej smazat ?";
  q.NoToAllCaption = "ukončit";
  q.NoToAllVisible = true;
  // Cancel counts as No, so closing the window never agrees to a deletion.
  const std::pair<int, TQuestionAnswer> answers[] = {{rtl::mrYes, TQuestionAnswer::Yes},
                                                     {rtl::mrNo, TQuestionAnswer::No},
                                                     {rtl::mrNoToAll, TQuestionAnswer::NoToAll},
                                                     {rtl::mrCancel, TQuestionAnswer::No}};
  for (const auto& [result, expected] : answers) {
    Responder().Expect(result, "smazat");
    EXPECT_EQ(StoreDialogs().AskQuestion(q), expected) << result;
  }
  const rtl::DialogRequest& r = Responder().Requests[0];
  EXPECT_EQ(r.kind, rtl::DialogRequest::Kind::Question3);
  EXPECT_EQ(r.ButtonCaptions, (std::vector<std::string>{"Ano", "Ne", "ukončit"}));
  EXPECT_EQ(r.Buttons, (std::vector<int>{rtl::mrYes, rtl::mrNo, rtl::mrNoToAll}));
}

TEST(StoreDialogs, AnInstalledImplementationReplacesTheDefault) {
  struct Forms : TStoreDialogs {
    std::string SelectDbTable(bool, const std::string&, const std::string&) override { return "/x"; }
  } forms;
  SetStoreDialogs(&forms);
  EXPECT_EQ(SelectDbTable(false, "", "t"), "/x");
  // The installed object is local to this test, so the default must be restored before it goes out
  // of scope.
  SetStoreDialogs(nullptr);
}

#pragma once
// Folimark's forms as the program makes them at its start, for the tests and
// the output driver that drive the program.
#include <cstddef>
#include <string>
#include <vector>

#include "folimark/FolimarkForms.h"
#include "folimark/Program.h"
#include "framework/QuestionWindow.h"
#include "rtl/Dialogs.h"
#include "store/StoreDialogs.h"
#include "ui/Forms.h"
#include "ui/TestDriver.h"

// Folimark's start (its workbook templates in the home folder the caller
// has set), with the data-directory chooser and the questions of the data
// store put through the test's responder in place of their windows.
inline void StartFolimarkServices() {
  InstallFolimarkServices();
  SetStoreDialogs(nullptr);
  SetQuestionWindow(nullptr);
}

// The program's forms made as at its start (no form created before, so the
// first becomes the main form), freed again at the end; `start` makes them
// (StartFolimarkForms: with the hand-overs, as the program starts).
struct ProgramForms {
  explicit ProgramForms(void (*start)() = CreateFolimarkForms) {
    ui::test::EnsureApplication();
    savedMain = Application().MainForm;
    Application().MainForm = nullptr;
    const size_t before = ui::Forms().size();
    start();
    made.assign(ui::Forms().begin() + static_cast<long>(before), ui::Forms().end());
  }
  ~ProgramForms() {
    for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
    Application().MainForm = savedMain;
  }
  TObject* savedMain = nullptr;
  std::vector<TForm*> made;
};

// The responder of the tests that start the program: a folder chooser (the
// data directory's) is answered with the folder it offers, the rest as
// TScriptedResponder answers.
struct TOfferedFolderResponder : rtl::TScriptedResponder {
  int AskFor(const rtl::DialogRequest& request, rtl::DialogAnswer& answer) override {
    if (request.kind != rtl::DialogRequest::Kind::SelectFolder) return TScriptedResponder::AskFor(request, answer);
    Shown.push_back(request.Text);
    answer.Files = {request.InitialDir};
    return rtl::mrOk;
  }
};

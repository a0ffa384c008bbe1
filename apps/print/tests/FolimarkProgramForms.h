#pragma once
// Folimark's forms as the program makes them at its start, for the tests and
// the output driver that drive the program.
#include <cstddef>
#include <string>
#include <vector>

#include "folimark/FolimarkForms.h"
#include "forest/ModelSwitches.h"
#include "rtl/Dialogs.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/StatisticsServices.h"
#include "ui/Forms.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

// The classes and services Folimark installs at its start, its workbook
// templates in the home folder `home`.
inline void InstallFolimarkServices(const std::string& home) {
  RegisterForestUnitClasses();
  RegisterStatisticsClasses();
  InstallStatisticsServices();
  SetParadox98DivisionIO(DataStoreParadox98IO());
  ResetModelSwitches();
  ModelSwitches().HlasitChybneVyuziti = true;
  SetExcelProgramFolder(home);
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

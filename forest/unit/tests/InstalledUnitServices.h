#pragma once
// The unit services every program installs at its start, installed for one
// test and taken away again at its end, so that the tests after it meet the
// doubles they install themselves and no window of the program.
#include "db/SaveJournal.h"
#include "forest/Mensuration.h"
#include "framework/QuestionWindow.h"
#include "store/StoreDialogs.h"
#include "unit/UnitServices.h"

struct TInstalledUnitServices {
  TInstalledUnitServices() { InstallForestUnitServices(); }
  ~TInstalledUnitServices() {
    SetQuestionWindow(nullptr);
    SetStoreDialogs(nullptr);
    SetThinningModel(nullptr);
    db::SetUnfinishedSaveReporter(nullptr);
  }
  TInstalledUnitServices(const TInstalledUnitServices&) = delete;
  TInstalledUnitServices& operator=(const TInstalledUnitServices&) = delete;
};

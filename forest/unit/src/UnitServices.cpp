#include "unit/UnitServices.h"

#include "exchange/ExchangeClasses.h"
#include "exchange/SqlUnitWriter.h"
#include "forest/PlanHierarchy.h"
#include "codelists/ManagementSetReport.h"
#include "db/SaveJournal.h"
#include "print/Canvas.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "scripting/Scripting.h"
#include "store/Ovr98Hooks.h"
#include "store/SaveAllOrNothing.h"
#include "store/UnivStareLHP.h"
#include "ui/DBGrids.h"
#include "ui/FileCtrl.h"
#include "ui/StdCtrls.h"
#include "unit/DivisionSources.h"
#include "unit/DotazF1.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/SpeciesLookups.h"
#include "unit/TabulkaForm.h"

TQuestionAnswer TdotazF1Window::Ask(const TQuestionRequest& q) {
  TdotazF1 dotaz(nullptr);
  dotaz.SetCaption(q.Caption);
  dotaz.Label1->SetCaption(q.Lines[0]);
  dotaz.Label2->SetCaption(q.Lines[1]);
  dotaz.Label3->SetCaption(q.Lines[2]);
  dotaz.OKBtn->SetCaption(q.YesCaption);
  dotaz.CancelBtn->SetCaption(q.NoCaption);
  dotaz.ButAnoVsem->SetCaption(q.YesToAllCaption);
  dotaz.ButNeVsem->SetCaption(q.NoToAllCaption);
  dotaz.ButAnoVsem->SetVisible(q.YesToAllVisible);
  dotaz.ButNeVsem->SetVisible(q.NoToAllVisible);
  if (q.YesFocused) dotaz.SetActiveControl(dotaz.OKBtn);
  dotaz.ShowModal();
  if (dotaz.Vsem) return dotaz.Odpoved ? TQuestionAnswer::YesToAll : TQuestionAnswer::NoToAll;
  return dotaz.Odpoved ? TQuestionAnswer::Yes : TQuestionAnswer::No;
}

std::string TUnitStoreDialogs::SelectDbTable(bool newFolderButton, const std::string& initialFolder,
                                             const std::string& title) {
  std::string result;
  ::SelectDbTable(newFolderButton, initialFolder, title, result, false);
  return result;
}

TFileSearchResult TUnitStoreDialogs::SearchFiles(const TFileSearchRequest& request) {
  TS_VyhlSoub1 dialog;
  dialog.SetCaption(request.Caption);
  dialog.SetNarrow(true);
  // The caption says what to look for ("Vyhledej P0135.DBF ve které je
  // oddělení 1 ."): the window is wide enough for the title bar to show it
  // whole, measured in a bold face larger than the window's own, with room
  // for the bar's icon and buttons.
  {
    TCanvas measure;
    measure.Font().Assign(dialog.Font());
    measure.Font().SetSize(10);
    measure.Font().SetStyle(fsBold);
    const int titleWidth = measure.TextWidth(request.Caption) + 140;
    if (dialog.ClientWidth() < titleWidth) dialog.SetClientWidth(titleWidth);
  }
  dialog.FileListBox1->SetMask(request.Mask);
  dialog.FileListBox1->SetMultiSelect(request.MultiSelect);
  dialog.ButNovAdr->SetVisible(request.NewFolderButton);
  dialog.AliasBtn->SetVisible(false);
  dialog.SetStartFolder(request.Directory);
  dialog.ShowModal();
  TFileSearchResult result;
  if (!dialog.Potvrzeno) return result;
  result.Confirmed = true;
  result.Directory = dialog.DirectoryListBox1->Directory();
  result.Files = dialog.FileListBox1->SelectedFileNames();
  // A file's path typed whole into the edit (a file picked in the list shows
  // there as well) is the file chosen, wherever the lists stand.
  const std::string typed = rtl::Trim(dialog.Edit1->Text());
  if (!request.MultiSelect && !typed.empty() && rtl::FileExists(typed) && !rtl::DirectoryExists(typed)) {
    result.Files = {typed};
    result.Directory = rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFilePath(typed));
  }
  return result;
}

void TUnitStoreDialogs::ShowTableWindow(const std::string& label, db::TDataSource* source) {
  TTabulkaForm tabulka(nullptr);
  tabulka.Label1->SetCaption(label);
  tabulka.DBGrid1->SetDataSource(source);
  tabulka.ShowModal();
}

namespace {

TStatusControl* OwningUnitProgressBox(TElement* element) {
  for (TElement* e = element; e;) {
    if (auto* unit = dynamic_cast<TLesniCelek*>(e)) return unit->ProgressEdit;
    e = e->GetOwnersCount() > 0 ? e->GetOwner(0) : nullptr;
  }
  return nullptr;
}

}  // namespace

void InstallForestUnitServices() {
  static TdotazF1Window questionWindow;
  static TUnitStoreDialogs storeDialogs;
  // Whatever opens a data directory first (the chooser, the data-source
  // detection, a data module) puts back a save left unfinished there, and
  // the user is told.
  db::SetUnfinishedSaveReporter(ReportUnfinishedSave);
  SetQuestionWindow(&questionWindow);
  SetStoreDialogs(&storeDialogs);
  InstallUnitThinningModel();
  RegisterForestUnitClasses();
  RegisterScriptingClasses();
  RegisterExchangeClasses();
  RegisterOldPlanFileClasses();
  InitPrezCeleSwitches();
  InstallPrezCeleFactory();
  SetParadox98DivisionIO(DataStoreParadox98IO());
  SetOvr97Factory([] { return std::make_unique<TOvr97DataModule>(); });
  // The division writers write their progress into the box of the unit that
  // owns the division.
  SetUnitProgressBoxFinder([](TObecnyLesniPrvek* element) { return OwningUnitProgressBox(element); });
  SetDivisionProgressBox([](TOddeleni& division) { return OwningUnitProgressBox(&division); });
  SetManagementSetReportReset(ResetManagementSetReportBuffers);
}

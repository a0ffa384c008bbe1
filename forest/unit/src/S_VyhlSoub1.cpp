/*
 * Offers a dialog for choosing a folder, a file or a data source, together with a list of recently
 * used sources. The drive, directory and file lists feed Edit1, and a click in the recent list
 * moves the directory list. Confirming moves the lists to a typed folder, records it in Zdroje and
 * may save that set to a file. The free functions at the end each run the dialog once through
 * RunChooser and differ in the buttons shown and in which control supplies the result.
 */
#include "unit/S_VyhlSoub1.h"

#include <algorithm>

#include "db/Table.h"
#include "forest/ColumnFormat.h"
#include "forest/ElementSetFiles.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "store/StoreDialogs.h"
#include "ui/FileCtrl.h"
#include "ui/StdCtrls.h"
#include "unit/FdotazZad.h"
#include "unit/FolderOperations.h"
#include "unit/StringGridMuj.h"
#include "unit/Zdroje.h"

namespace {

constexpr int kNarrowWidth = 360;
constexpr int kWideWidth = 665;

// The columns of the recent list.
const std::vector<TShownColumn>& RecentColumns() {
  static const std::vector<TShownColumn> columns = {
      {"LHC_KOD", "LHC_KOD", 46, uprostred},
      {"LHC_NAZ", "LHC_NAZ", 140, uprostred},
      {"ZDROJ_ADR", "Adresář zdroje dat LHC", 511, naLevo},
      {"SDateTime", "Poslední přihlášení", 140, uprostred},
  };
  return columns;
}

// The folder itself when it exists, else "C:\" (the home folder's stand-in).
std::string StartFolder(const std::string& dir) {
  return !dir.empty() && rtl::DirectoryExists(dir) ? dir : std::string("C:\\");
}

}  // namespace

const TClassInfo& TS_VyhlSoub1::StaticClass() {
  return rtl::PlainClassInfo<TS_VyhlSoub1>("TS_VyhlSoub1", TForm::StaticClass(), "S_VyhlSoub1");
}

const std::vector<TControlRow>& S_VyhlSoub1Controls() {
  static const std::vector<TControlRow> rows = {
      {&TEdit::StaticClass, "Edit1", "", 8, 8, 344, 24, nullptr},
      {&TDirectoryListBox::StaticClass, "DirectoryListBox1", "", 8, 40, 168, 240, nullptr},
      {&TFileListBox::StaticClass, "FileListBox1", "", 184, 40, 168, 240, nullptr, TAlign::alNone, {{"Mask", "*.db"}}},
      {&TPanel::StaticClass, "PanelStrGrm", "", 360, 8, 297, 344, ""},
      {&TDriveComboBox::StaticClass, "DriveComboBox1", "", 8, 288, 344, 24, nullptr},
      {&TButton::StaticClass, "OKBtn", "", 8, 322, 80, 27, "Vybrat", TAlign::alNone, {{"Default", "True"}}},
      {&TButton::StaticClass, "CancelBtn", "", 96, 322, 80, 27, "Opustit", TAlign::alNone, {{"Cancel", "True"}}},
      {&TButton::StaticClass, "AliasBtn", "", 184, 322, 80, 27, "ALIAS", TAlign::alNone, {{"Visible", "False"}}},
      {&TButton::StaticClass, "ButNovAdr", "", 8, 358, 168, 27, "Vytvoř nový adresář"},
      {&TButton::StaticClass, "UberRadekBtn", "", 360, 358, 100, 27, "Uber řádek"},
  };
  return rows;
}

TS_VyhlSoub1::TS_VyhlSoub1(TComponent* owner) : TForm(owner) {
  // Comes first, so that the classes are registered when the recent list is loaded below.
  RegisterZdrojeClasses();
  SetName("S_VyhlSoub1");
  SetCaption("Vyhledávání souboru");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(kNarrowWidth);
  SetClientHeight(396);
  BuildControls(*this, S_VyhlSoub1Controls());
  Edit1 = &ControlByName<TEdit>(*this, "Edit1");
  DirectoryListBox1 = &ControlByName<TDirectoryListBox>(*this, "DirectoryListBox1");
  FileListBox1 = &ControlByName<TFileListBox>(*this, "FileListBox1");
  PanelStrGrm = &ControlByName<TPanel>(*this, "PanelStrGrm");
  DriveComboBox1 = &ControlByName<TDriveComboBox>(*this, "DriveComboBox1");
  OKBtn = &ControlByName<TButton>(*this, "OKBtn");
  CancelBtn = &ControlByName<TButton>(*this, "CancelBtn");
  AliasBtn = &ControlByName<TButton>(*this, "AliasBtn");
  ButNovAdr = &ControlByName<TButton>(*this, "ButNovAdr");
  UberRadekBtn = &ControlByName<TButton>(*this, "UberRadekBtn");
  // Chains the lists: a new drive changes the directory list, and a new directory changes the file
  // list.
  DirectoryListBox1->SetFileList(FileListBox1);
  DriveComboBox1->SetDirList(DirectoryListBox1);

  // The recent list, from ZdrojeAdr.QAV when there is one.
  std::string file = ZdrojeAdrFile();
  if (rtl::FileExists(file)) {
    TOwnerEntity* loaded = LoadQavFile(file, false, {});  // the home folder's file: every class
    Zdroje = dynamic_cast<TZdrojeMN*>(loaded);
    // A file whose root is of another class is not usable here; the loaded object is freed and an
    // empty set takes its place.
    if (!Zdroje) delete loaded;
  }
  if (!Zdroje) Zdroje = new TZdrojeMN;

  StGrmZdroje = new TStringGridMuj(this);
  StGrmZdroje->SetParent(PanelStrGrm);
  StGrmZdroje->SetName("StGrmZdroje");
  StGrmZdroje->SetAlign(TAlign::alClient);
  StGrmZdroje->SetDefaultLook();
  StGrmZdroje->SetFixedCols(0);
  StGrmZdroje->SetObLesMN(Zdroje);
  // The columns are created after the set is attached, and only then is the choice narrowed to
  // those of RecentColumns.
  StGrmZdroje->CreateColumns();
  StGrmZdroje->ShowOnlyColumns(RecentColumns());
  StGrmZdroje->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goEditing);

  OnShow = [this](TObject*) {
    // Clears the outcome of an earlier showing, so closing the window without a button counts as
    // nothing chosen.
    Potvrzeno = VybranAlias = VytvorenNovyAdresar = false;
    StGrmZdroje->Reload();
  };
  StGrmZdroje->OnClick = [this](TObject*) { GridClick(); };
  DirectoryListBox1->OnChange = [this](TObject*) { Edit1->SetText(DirectoryListBox1->Directory()); };
  FileListBox1->OnChange = [this](TObject*) {
    // With no file selected the path is empty, and the folder already in Edit1 stays.
    std::string path = GetFilePath();
    if (!path.empty()) Edit1->SetText(path);
  };
  OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
  CancelBtn->OnClick = [this](TObject*) {
    Potvrzeno = false;
    SetModalResult(rtl::mrCancel);
  };
  // Ends the dialog without touching the recent list; the choice is carried by VybranAlias alone.
  AliasBtn->OnClick = [this](TObject*) {
    Potvrzeno = VybranAlias = true;
    SetModalResult(rtl::mrOk);
  };
  ButNovAdr->OnClick = [this](TObject*) { NewFolderClick(); };
  UberRadekBtn->OnClick = [this](TObject*) { RemoveRowClick(); };
  // The form starts wide; RunChooser sets the width again for its caller.
  SetNarrow(false);
}

// The form owns the grid and would otherwise destroy it only after this body, when the set it
// refers to is already gone.
TS_VyhlSoub1::~TS_VyhlSoub1() {
  // The grid goes first: it refers to the set.
  delete StGrmZdroje;
  StGrmZdroje = nullptr;
  delete Zdroje;
}

// The narrow form hides the recent list and its remove button, but Zdroje stays loaded and
// RememberEntry still works on it.
void TS_VyhlSoub1::SetNarrow(bool narrow) {
  SetClientWidth(narrow ? kNarrowWidth : kWideWidth);
  PanelStrGrm->SetVisible(!narrow);
  UberRadekBtn->SetVisible(!narrow);
}

void TS_VyhlSoub1::SetStartFolder(const std::string& dir) {
  try {
    DirectoryListBox1->SetDirectory(StartFolder(dir));
  } catch (const EFolderNotFound&) {
    // Neither the folder nor the home folder's stand-in: the lists stay where they are.
  }
}

std::string TS_VyhlSoub1::GetFilePath() { return FileListBox1->FileName(); }

void TS_VyhlSoub1::GridClick() {
  // Events that arrive while another control has the focus are ignored, so they cannot overwrite
  // what the user typed in Edit1.
  if (ActiveControl() != StGrmZdroje) return;
  auto* entry = dynamic_cast<TZdroje*>(StGrmZdroje->RowElement(StGrmZdroje->Row()));
  if (!entry) return;
  Edit1->SetText(entry->ZDROJ_ADR);
  try {
    DirectoryListBox1->SetDirectory(entry->ZDROJ_ADR);
  } catch (const EFolderNotFound&) {
    // A directory that has gone since stays in Edit1 only.
  }
  // Moving the directory list fires its OnChange, which puts the list's spelling of the folder
  // into Edit1; this restores the stored one.
  Edit1->SetText(entry->ZDROJ_ADR);
}

// The grid has to be reloaded straight after, because it still shows the freed element. The
// removal is in memory only until OKBtnClick next saves the set.
void TS_VyhlSoub1::RemoveRowClick() {
  if (auto* entry = StGrmZdroje->RowElement(StGrmZdroje->Row())) Zdroje->FreeElement(entry);
  StGrmZdroje->Reload();
}

// Reuses the general question form with its second edit and its check box hidden. The new folder
// goes under the one PointedFolder names, and missing folders on the way are created too.
void TS_VyhlSoub1::NewFolderClick() {
  TFdotazZad ask(this);
  ask.SetCaption("Vyhledání řetězce");
  ask.Label1->SetCaption("Zadej název nového adresáře:");
  ask.Label2->SetCaption("");
  ask.Label3->SetCaption("");
  ask.Label4->SetCaption("");
  ask.Edit2->SetVisible(false);
  ask.CheckBox1->SetVisible(false);
  ask.Edit1->SetText("zdroj");
  ask.SetActiveControl(ask.Edit1);
  ask.ShowModal();
  if (!ask.Potvrzeno) return;
  std::string folder = rtl::ExcludeTrailingPathDelimiter(PointedFolder()) + "/" + rtl::Trim(ask.Edit1->Text());
  rtl::ForceDirectories(folder);
  // If the folder could not be created, the dialog simply stays as it was.
  if (!rtl::DirectoryExists(folder)) return;
  // Makes OKBtnClick create a new data source in the chosen folder.
  VytvorenNovyAdresar = true;
  DirectoryListBox1->SetDirectory(folder);
}

// Finds or makes the recent entry for the folder in Edit1. The comparison is exact, so another
// spelling of the same folder counts as a new one; of several equal entries the last is used. The
// result can be null, which OKBtnClick tests for.
TZdroje* TS_VyhlSoub1::RememberEntry() {
  std::string dir = Edit1->Text();
  TZdroje* entry = nullptr;
  for (TElement* e : Zdroje->Prvky())
    if (auto* z = dynamic_cast<TZdroje*>(e); z && z->ZDROJ_ADR == dir) entry = z;
  if (!entry) {
    if (Zdroje->GetPocetPrvku() < TZdrojeMN::kMaxZdroju) {
      Zdroje->SetNovyPrvekVzdy(std::to_string(Zdroje->GetPocetPrvku()));
      entry = dynamic_cast<TZdroje*>(Zdroje->GetAktualniPrvek());
    } else {
      // A full list does not grow: the entry with the largest DateTimeJakoMinusFloat is reused and
      // its folder overwritten below.
      entry = dynamic_cast<TZdroje*>(Zdroje->PrvekSMaxHodnotouProperty("DateTimeJakoMinusFloat"));
    }
  }
  if (entry) entry->ZDROJ_ADR = dir;
  return entry;
}

// A folder typed into the edit box is where the lists go first: the folder
// a caller reads from the list is then the one the user typed, and the recent
// list records the same folder.
void TS_VyhlSoub1::FollowTypedFolder() {
  const std::string typed = Edit1->Text();
  // A typed text that is not an existing folder, such as a file's path, leaves the lists alone.
  if (typed.empty() || !rtl::DirectoryExists(typed)) return;
  try {
    DirectoryListBox1->SetDirectory(typed);
  } catch (const EFolderNotFound&) {
    // Gone since it was typed: the lists stay where they are.
  }
}

// Decides which folder the user means, in this order: an existing typed folder that differs from
// the listed one, the highlighted item of the directory list, the listed folder. With the list
// open at C:\data and its subfolder old highlighted but not opened, the answer is C:\data\old.
std::string TS_VyhlSoub1::PointedFolder() const {
  const std::string listed = DirectoryListBox1->Directory();
  const std::string typed = rtl::Trim(Edit1->Text());
  if (!typed.empty() && !rtl::SameText(rtl::ExcludeTrailingPathDelimiter(typed), listed) &&
      rtl::DirectoryExists(typed))
    return rtl::ExcludeTrailingPathDelimiter(typed);
  const int chosen = DirectoryListBox1->ItemIndex();
  if (chosen >= 0 && chosen < DirectoryListBox1->Count()) {
    const std::string entry = DirectoryListBox1->GetItemPath(chosen);
    // The highlight on the open folder itself says nothing new, so it falls through to the listed
    // folder.
    if (rtl::ExcludeTrailingPathDelimiter(entry) != rtl::ExcludeTrailingPathDelimiter(listed)) return entry;
  }
  return listed;
}

// Confirms like OKBtnClick, but creates no data source, reads no LHC.DB and does not save the
// recent list.
void TS_VyhlSoub1::OKBtnClickBezKopirovani() {
  FollowTypedFolder();
  Potvrzeno = true;
  RememberEntry();
  SetModalResult(rtl::mrOk);
}

// Confirms the choice. The lists follow the typed text first, because the callers read the folder
// from the directory list.
void TS_VyhlSoub1::OKBtnClick() {
  FollowTypedFolder();
  // Has to come before the test for LHC.DB below, so that a table created here can be read at
  // once.
  if (VytvorenNovyAdresar) CreateNewDataSource(Edit1->Text());
  Potvrzeno = true;
  TZdroje* entry = RememberEntry();
  std::string lhc = rtl::IncludeTrailingPathDelimiter(Edit1->Text()) + "LHC.DB";
  // Without LHC.DB the choice is still accepted, but the entry gets no code, name or time and the
  // list is not saved.
  if (entry && rtl::FileExists(lhc)) {
    db::TTable table;
    table.SetDatabaseName(Edit1->Text());
    table.SetTableName("LHC.DB");
    table.Open();
    entry->LHC_KOD = table.FieldByName("LHC_KOD").AsInteger();
    entry->LHC_NAZ = table.FieldByName("LHC_NAZ").AsString();
    entry->MDateTime = rtl::Now();
    table.Close();
    SaveQavFile(Zdroje, ZdrojeAdrFile(), 0);
  }
  SetModalResult(rtl::mrOk);
}

// ---- the dialog functions ----

namespace {

// Shows a chooser set up by `setup`; accepted, it gives `accepted(dialog)`.
template <class Setup, class Result>
void RunChooser(const std::string& caption, bool narrow, const std::string& mask, Setup setup, Result accepted,
                std::string& result) {
  // The dialog lives only in this function, so `accepted` has to read the controls before it
  // returns. Potvrzeno decides about the result, not the value of ShowModal; anything unconfirmed
  // gives NothingChosen.
  TS_VyhlSoub1 dialog;
  dialog.SetCaption(caption);
  dialog.SetNarrow(narrow);
  dialog.FileListBox1->SetMask(mask);
  setup(dialog);
  dialog.ShowModal();
  result = dialog.Potvrzeno ? accepted(dialog) : std::string(NothingChosen);
}

// Neither the alias nor the new-folder button; the lists at the folder.
auto PlainStart(const std::string& initialDir) {
  // The folder is captured by value, since the returned function is used after the parameter's
  // reference may have ended.
  return [initialDir](TS_VyhlSoub1& d) {
    d.ButNovAdr->SetVisible(false);
    d.AliasBtn->SetVisible(false);
    d.SetStartFolder(initialDir);
  };
}

}  // namespace

// The result is either the listed folder or the text "ALIAS" when that button was used, so callers
// have to tell the two apart.
void SelectSourceOrAlias(bool showNewFolder, const std::string& initialDir, const std::string& caption,
                         std::string& result, bool narrow, bool showAlias, const std::string& mask) {
  RunChooser(
      caption, narrow, mask,
      [&](TS_VyhlSoub1& d) {
        d.ButNovAdr->SetVisible(showNewFolder);
        d.AliasBtn->SetVisible(showAlias);
        d.SetStartFolder(initialDir);
      },
      [](TS_VyhlSoub1& d) { return d.VybranAlias ? std::string("ALIAS") : d.DirectoryListBox1->Directory(); }, result);
}

void SelectDbTable(bool showNewFolder, const std::string& initialDir, const std::string& caption,
                   std::string& result, bool narrow) {
  SelectSourceOrAlias(showNewFolder, initialDir, caption, result, narrow, false, "*.DB");
}

// The result is the text of Edit1, so a typed path is returned as it stands, whether or not such a
// file exists.
void SelectFile(const std::string& initialPath, const std::string& caption, const std::string& mask,
                std::string& result, bool narrow) {
  RunChooser(
      caption, narrow, mask,
      [&](TS_VyhlSoub1& d) {
        d.ButNovAdr->SetVisible(false);
        d.AliasBtn->SetVisible(false);
        if (!initialPath.empty() && rtl::FileExists(initialPath) && !rtl::DirectoryExists(initialPath)) {
          d.SetStartFolder(rtl::ExtractFilePath(initialPath));
          d.FileListBox1->SetFileName(rtl::ExtractFileName(initialPath));
          // Set last, because moving the lists writes their own folder or file into Edit1.
          d.Edit1->SetText(initialPath);
        } else {
          d.SetStartFolder(initialPath);
        }
      },
      [](TS_VyhlSoub1& d) { return d.Edit1->Text(); }, result);
}

// Returns the folder the directory list stands at, even if Edit1 holds a file's path.
void SelectFolder(const std::string& initialDir, const std::string& caption, const std::string& mask,
                  std::string& result, bool narrow) {
  RunChooser(caption, narrow, mask, PlainStart(initialDir), [](TS_VyhlSoub1& d) { return d.DirectoryListBox1->Directory(); },
             result);
}

// Differs from SelectFolder only in its source: the text of Edit1, which can also be a selected
// file or a typed folder that does not exist.
void ChooseDirectory(const std::string& initialDir, const std::string& caption, const std::string& mask,
                     std::string& result, bool narrow) {
  RunChooser(caption, narrow, mask, PlainStart(initialDir), [](TS_VyhlSoub1& d) { return d.Edit1->Text(); }, result);
}

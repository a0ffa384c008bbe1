#pragma once
// "Vyhledávání souboru": every program's file and folder chooser and the
// confirmation of the data directory, with the nine most recently confirmed
// data directories (ZdrojeAdr.QAV) and the creation of a new data directory
// from the templates. Narrow (360 pixels) it shows the folder and file lists
// only; wide (665) also the recent list and "Uber řádek".
//
// The dialog functions below create it, show it modally and free it; a
// cancelled dialog gives NothingChosen ("NicSeNevybralo").
#include <memory>
#include <string>
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TDirectoryListBox;
class TDriveComboBox;
class TEdit;
class TFileListBox;
class TPanel;
class TStringGridMuj;
class TZdroje;
class TZdrojeMN;

class TS_VyhlSoub1 : public TForm {
  SX_CLASS(TS_VyhlSoub1)
 public:
  explicit TS_VyhlSoub1(TComponent* owner = nullptr);
  ~TS_VyhlSoub1() override;

  TEdit* Edit1 = nullptr;
  TDirectoryListBox* DirectoryListBox1 = nullptr;
  TFileListBox* FileListBox1 = nullptr;
  TPanel* PanelStrGrm = nullptr;
  TStringGridMuj* StGrmZdroje = nullptr;
  TDriveComboBox* DriveComboBox1 = nullptr;
  TButton* OKBtn = nullptr;         // "Vybrat"
  TButton* CancelBtn = nullptr;     // "Opustit"
  TButton* AliasBtn = nullptr;      // "ALIAS"
  TButton* ButNovAdr = nullptr;     // "Vytvoř nový adresář"
  TButton* UberRadekBtn = nullptr;  // "Uber řádek"
  TZdrojeMN* Zdroje = nullptr;      // the recent list; owned

  bool Potvrzeno = false;            // closed by "Vybrat" or "ALIAS"
  bool VybranAlias = false;          // closed by "ALIAS"
  bool VytvorenNovyAdresar = false;  // "Vytvoř nový adresář" made a folder

  // 360 pixels wide without the recent list and "Uber řádek", else 665 with them.
  void SetNarrow(bool narrow);
  // The folder lists start in `dir` when it exists, else in "C:\" (the home folder).
  void SetStartFolder(const std::string& dir);
  // The chosen file of the file list, "" when none.
  std::string GetFilePath();
  // "Vybrat" without creating a new data directory and without reading LHC.DB.
  void OKBtnClickBezKopirovani();

 private:
  void OKBtnClick();
  void NewFolderClick();
  void RemoveRowClick();
  void GridClick();
  // Moves the lists to the folder the edit box names, when it is an existing one.
  void FollowTypedFolder();
  // The folder the user points at: an existing folder typed into the edit
  // box (other than the list's folder), else the entry chosen in the folder
  // list (a click chooses an entry, a double click opens it), else the
  // list's folder.
  std::string PointedFolder() const;
  // The entry of Edit1's folder: found, appended while there are fewer than
  // nine, else the oldest one reused.
  TZdroje* RememberEntry();
};

const std::vector<TControlRow>& S_VyhlSoub1Controls();

// Each function shows the dialog modally; a cancelled dialog gives NothingChosen.
// The folder chosen, or "ALIAS" after the alias button.
void SelectSourceOrAlias(bool showNewFolder, const std::string& initialDir, const std::string& caption,
                         std::string& result, bool narrow, bool showAlias, const std::string& mask);
// The folder chosen (mask "*.DB", no alias button).
void SelectDbTable(bool showNewFolder, const std::string& initialDir, const std::string& caption,
                   std::string& result, bool narrow);
// The text of Edit1; an existing InitialPath file is shown there at the start.
void SelectFile(const std::string& initialPath, const std::string& caption, const std::string& mask,
                std::string& result, bool narrow);
// The folder chosen.
void SelectFolder(const std::string& initialDir, const std::string& caption, const std::string& mask,
                  std::string& result, bool narrow);
// The text of Edit1.
void ChooseDirectory(const std::string& initialDir, const std::string& caption, const std::string& mask,
                     std::string& result, bool narrow);

#pragma once
// The area table over the 1997 data module: the dialog lists the module's
// divisions and draws the chosen division's area table, the unit summary or
// the tables by cadastral area and by parcel category with the area-table
// renderers, on the program's printer object or in the area tables'
// preview. Beside it two forms of its generation that only hold a picture.
#include <cstdint>
#include <memory>

#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TCiselnik;
class TDBGrid;
class TImage;
class TOddeleni;
class TOddeleniMN;
class TOvr;
class TBookPrintSurface;
class TFPTCanvas;
class tciselnik;
struct TAreaTableArgs;
namespace db {
class TDataSource;
class TQuery;
}  // namespace db

class TFVybPT97 : public TForm {
  SX_CLASS(TFVybPT97)
 public:
  explicit TFVybPT97(TComponent* owner = nullptr);
  ~TFVybPT97() override;

  // The 1997 data module; nullptr: the dialog's own, made on first use.
  TOvr* Module = nullptr;
  // The printer; nullptr: the program's printer object.
  TBookPrintSurface* PrintSurface = nullptr;

  TDBGrid* DBGrid1 = nullptr;
  TCheckBox* ChTiskPor = nullptr;
  TButton *ButZobrOdd = nullptr, *BuTiskOdd = nullptr, *ButTiskVse = nullptr, *ButSouc = nullptr,
          *ButKatas = nullptr, *ButPotVlast = nullptr, *ButTiskSouc = nullptr, *ButTiskKatas = nullptr,
          *ButTiskPotVlast = nullptr, *ButFR = nullptr, *ButRec = nullptr, *ButNacti = nullptr, *ButZobr = nullptr;

  db::TQuery& Query1();
  // The loaded division (none until loaded).
  TOddeleni* Division() const { return division_.get(); }
  // The code-list object the dialog made last (none before).
  TCiselnik* CodeLists() const { return codeLists_.get(); }

  void FormShow();
  void ButZobrOddClick();
  void BuTiskOddClick();
  void ButTiskVseClick();
  void ButSoucClick();
  void ButKatasClick();
  void ButPotVlastClick();
  void ButTiskSoucClick();
  void ButTiskKatasClick();
  void ButTiskPotVlastClick();
  void ButFRClick();
  void ButRecClick();
  void ButNactiClick();

  TOvr& Ovr();
  TBookPrintSurface& Surface();
  TFPTCanvas& Preview();

 private:
  // Opens the job of the printout titled so on the program's printer.
  void OpenJob(const char* title);
  // A new code-list object, the program's current one, on the module's code tables.
  void NewCodeLists();
  // Locates the grid row's division in the module and loads it; false with
  // the message when the module lacks it.
  bool LoadRowDivision();
  void DrawDivision(bool printer, int32_t pageCounter);
  // The whole unit: every division of the list, from its first row.
  std::unique_ptr<TOddeleniMN> ListedDivisions();
  void OnPrinter(TAreaTableArgs& a);
  void OnPreview(TAreaTableArgs& a);
  void ShowPreview();
  void Summary(bool printer);
  void ByCadastre(bool printer);
  void ByParcelCategory(bool printer);

  std::unique_ptr<db::TQuery> query_;
  std::unique_ptr<db::TDataSource> source_;
  std::unique_ptr<TOvr> ownModule_;
  std::unique_ptr<TOddeleni> division_;
  std::unique_ptr<TCiselnik> codeLists_;
  tciselnik* previousCodeLists_ = nullptr;
  std::unique_ptr<TFPTCanvas> ownPreview_;
};

// "FPTCanv97": one stretched picture of 1500 x 4000 pixels.
class TFPTCanv97 : public TForm {
  SX_CLASS(TFPTCanv97)
 public:
  explicit TFPTCanv97(TComponent* owner = nullptr);
  TImage* Image1 = nullptr;
};

// "Protokol o předání": one picture of 1500 x 4000 pixels.
class TFSeCanv97 : public TForm {
  SX_CLASS(TFSeCanv97)
 public:
  explicit TFSeCanv97(TComponent* owner = nullptr);
  TImage* Image1 = nullptr;
};

#pragma once
// The selection dialogs of the two books printed from the 1997 data module:
// TFVybTi97 prints the database-driven management book (landscape),
// TFVybSV97 the owners' association book (portrait). Each lists divisions,
// compartments or stands (or any chosen table) in a grid and prints the
// stand, compartment or division of the current row, the whole list, a
// number of rows from the current one or all data, on the program's printer
// object, or previews one stand. Neither dialog ends the print job.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TEdit;
class TRadioButton;
class TOvr;
class TBookPrintSurface;
struct TBook97Options;
struct TBook97SvolArgs;
namespace db {
class TDataSet;
class TDataSource;
class TQuery;
class TTable;
}  // namespace db

// The dialog's 1997 module: the one given, else one made (and kept in
// `own`) on first use.
TOvr& DialogModule97(TOvr* given, std::unique_ptr<TOvr>& own);

// What both dialogs share: the state, the controls, the lists and the walk
// of rows; each prints and previews one stand with its own renderer.
class TFVybBook97 : public TForm {
  SX_CLASS(TFVybBook97)
 public:
  ~TFVybBook97() override;

  // The 1997 data module; nullptr: the dialog's own, made on first use.
  TOvr* Module = nullptr;
  // The printer; nullptr: the program's printer object.
  TBookPrintSurface* PrintSurface = nullptr;

  // The state: the next page, the only page drawn (0 all) and the combo's item.
  int32_t PageCounter = 1;
  int32_t OnlyPage = 0;
  int32_t PrintMode = 1;

  TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TCheckBox *ChPorost = nullptr, *ChNasobnost = nullptr, *ChiDiliPor = nullptr, *ChMajitel = nullptr,
            *ChDruh_Maj = nullptr, *Ch_olh = nullptr, *ChPlDrZal = nullptr, *Ch_Zhustene = nullptr,
            *ChRelBon = nullptr;
  TRadioButton *RBLheDleDAZ = nullptr, *RBLheDleObce = nullptr, *RBlheNic = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TButton *ButOdd = nullptr, *ButDl = nullptr, *ButPor = nullptr, *Button1 = nullptr, *ButRadTisk = nullptr,
          *ButCelTab = nullptr, *Button3 = nullptr, *ButVse = nullptr, *Button2 = nullptr;

  db::TQuery& Query1();
  // The data set the grid shows: Query1 or the chosen table.
  db::TDataSet* Selection();
  void SetSelection(db::TDataSet* dataSet);

  void FormCreate();
  void Edit1Change();
  void Edit2Change();
  void ComboBox1Change();
  void ButOddClick();
  void ButDlClick();
  void ButPorClick();
  void Button1Click();
  // The chosen table opened by its path (any file name works).
  void SelectTableFile(const std::string& path);
  void ButRadTiskClick();
  void ButCelTabClick();
  void Button3Click();
  void ButVseClick();
  void Button2Click();

  // The options of the check boxes, as the renderers read them.
  TBook97Options Options() const;
  TOvr& Ovr();
  TBookPrintSurface& Surface();

 protected:
  TFVybBook97(TComponent* owner, const char* caption, const char* const* modes, int modeCount, bool landscape,
              const std::vector<TControlRow>& ownControls);
  // Prints the stand the module's tables stand on; the counter moves on.
  virtual void PrintOneStand(int32_t& counter, int32_t onlyPage) = 0;
  // Draws that stand on the preview and shows it.
  virtual void PreviewOneStand(int32_t& counter, int32_t onlyPage) = 0;
  // Row printing and preview (Result 0 printed, 1 a column missing, 2 no
  // such division, 3 no such compartment, 4 no such stand).
  void PrintRow(db::TDataSet& row, int32_t& result);
  void PreviewRow(db::TDataSet& row, int32_t& result);
  // Every stand of the module's current compartment.
  void PrintCompartment(int32_t& counter);

 private:
  void OpenJob();
  void OpenList(const std::string& first, const std::string& second);
  // Nearest-key positioning on the row's designation and the checks;
  // result 0 when what the row names is there, 6 when its division's rows
  // share an ID (refused, and told).
  void Locate(const std::string& odd, const std::string& dil, const std::string& por, bool preview,
              int32_t& result);

  bool landscape_;
  std::unique_ptr<db::TQuery> query_;
  std::unique_ptr<db::TTable> chosenTable_;
  std::unique_ptr<db::TDataSource> source_;
  std::unique_ptr<TOvr> ownModule_;
};

// "Výběr tisku hospodářské  knihy  pro  LČR": the database-driven book.
class TFVybTi97 : public TFVybBook97 {
  SX_CLASS(TFVybTi97)
 public:
  explicit TFVybTi97(TComponent* owner = nullptr);
  TCheckBox *Ch_Vymeru = nullptr, *CH_NasobZasah = nullptr;

  void PrintStandRow97(db::TDataSet& row, int32_t& result) { PrintRow(row, result); }
  void PreviewStandRow97(db::TDataSet& row, int32_t& result) { PreviewRow(row, result); }

 protected:
  void PrintOneStand(int32_t& counter, int32_t onlyPage) override;
  void PreviewOneStand(int32_t& counter, int32_t onlyPage) override;
};

// "Výběr tisku hospodářské  knihy  pro SVOL": the owners' association book.
class TFVybSV97 : public TFVybBook97 {
  SX_CLASS(TFVybSV97)
 public:
  explicit TFVybSV97(TComponent* owner = nullptr);
  TCheckBox* CHKrenek = nullptr;

  void PrintSvolRow97(db::TDataSet& row, int32_t& result) { PrintRow(row, result); }
  void PreviewSvolRow97(db::TDataSet& row, int32_t& result) { PreviewRow(row, result); }

 protected:
  // The compartment and stand positions are kept around each stand (loading
  // the division moves them).
  void PrintOneStand(int32_t& counter, int32_t onlyPage) override;
  void PreviewOneStand(int32_t& counter, int32_t onlyPage) override;

 private:
  TBook97SvolArgs Args(int32_t& counter, int32_t onlyPage) const;
};

#pragma once
// Ordimar's main window: the source view on the left, the target view on
// the right at the level the user chooses, the load and delete buttons.
#include <memory>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TDBGrid;
class TKSekvenFind;
class TLabel;
class TOvr98;
class TWorld;

class TFVyber : public TForm {
  SX_CLASS(TFVyber)
 public:
  explicit TFVyber(TComponent* owner = nullptr);
  ~TFVyber() override;

  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  TLabel *LFileVersion = nullptr, *LPopisVerze = nullptr;
  TDBGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
  TButton *ButOdd = nullptr, *ButDl = nullptr, *ButPor = nullptr, *ButSkup = nullptr, *Button1 = nullptr;
  TButton *ButRadek = nullptr, *ButCelTab = nullptr, *ButVse = nullptr, *ButObnov = nullptr, *ButSmaz = nullptr;
  db::TQuery Query1, Query2;
  db::TDataSource DataSource1, DataSource2;

  // The two data modules and the finder over the target view (after FormShow).
  std::unique_ptr<TOvr98> Zdroj, Cil;
  std::unique_ptr<TKSekvenFind> FindCil;

  // Creates the world and the modules, refuses one directory for both,
  // sets the path labels and the finder; false when the program ends.
  bool FormShow();
  // The target view follows the source view's current row.
  void SrovnejCil();
  // Deletes in the target the part the row names (after the question).
  void SmazRadek(db::TDataSet& Row);

  void ButOddClick();
  void ButDlClick();
  void ButPorClick();
  void ButSkupClick();
  void Button1Click();
  void ButRadekClick();
  void ButCelTabClick();
  void ButVseClick();
  void ButObnovClick();
  void ButSmazClick();

 private:
  void ShowViews(const std::vector<std::string>& sql);
  void FollowSource(bool on);
  template <class Body>
  void Guarded(Body body);
  TWorld* world_ = nullptr;
  bool ownWorld_ = false;
};

const std::vector<TControlRow>& FVyberControls();

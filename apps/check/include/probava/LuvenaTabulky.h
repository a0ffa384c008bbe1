#pragma once
// The GIS area tables of a check run: P0110.DBF (areas of the plan's
// elements) and P0135.DBF (planned final fellings) of the Luvena GIS. The run
// makes one reader per division and a separate one for the divisions of
// P0110 after the loop. The finder of the main data program (the GIS table
// finder with its file dialog and its question "Vyhledat jinou tabulku
// výměr?") plugs in through SetLuvenaFactory; until it is installed the run
// uses TLuvenaDleRdz, which opens the tables in the folder that rdz.ini
// [DATABASE] LUVENA names and never asks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace db {
class TDataSet;
class TQuery;
}  // namespace db

class TLuvenaTabulky {
 public:
  virtual ~TLuvenaTabulky() = default;
  // The rows of the division in P0110 (ordered by DILEC, POROST, SKUPINA)
  // into Q_P0110; true when there are some. With `zobrazitDialog` the user
  // is asked for the table first.
  virtual bool VyhledejP0110(int32_t odd, bool zobrazitDialog) = 0;
  virtual db::TDataSet* GetQ_P0110() = 0;
  // The same for P0135 into Q_P0135.
  virtual bool VyhledejP0135(int32_t odd, bool zobrazitDialog) = 0;
  virtual db::TDataSet* GetQ_P0135() = 0;
  // Closes the query of a lookup once its rows have been read.
  virtual void UvolniP0110() {}
  virtual void UvolniP0135() {}
  // The distinct ODDELENI values of the table at CestaP0110ODD into
  // Q_P0110ODD; false (after the message "Nemohu otevřít tabulku P0110ODD")
  // when it cannot be opened.
  virtual bool vyhledejQ_P0110ODD() = 0;
  virtual db::TDataSet* GetQ_P0110ODD() = 0;

  std::string CestaP0110ODD;  // the table whose divisions vyhledejQ_P0110ODD reads
};

using TLuvenaFactory = std::function<std::unique_ptr<TLuvenaTabulky>()>;
// Installs the reader the run creates (an empty function restores TLuvenaDleRdz).
void SetLuvenaFactory(TLuvenaFactory factory);
std::unique_ptr<TLuvenaTabulky> VytvorLuvenaNacti();

// The path rdz.ini [DATABASE] LUVENA keeps (the table the last successful
// lookup opened); "C:\" when the key is missing.
std::string CestaLuveny();

// The reader over the folder of CestaLuveny(): P0110.dbf and P0135.dbf there,
// opened by local SQL; a missing table or a table without rows of the
// division counts as not found. A successful lookup stores the table's path
// under LUVENA.
class TLuvenaDleRdz : public TLuvenaTabulky {
 public:
  TLuvenaDleRdz();
  ~TLuvenaDleRdz() override;
  bool VyhledejP0110(int32_t odd, bool zobrazitDialog) override;
  db::TDataSet* GetQ_P0110() override;
  bool VyhledejP0135(int32_t odd, bool zobrazitDialog) override;
  db::TDataSet* GetQ_P0135() override;
  void UvolniP0110() override;
  void UvolniP0135() override;
  bool vyhledejQ_P0110ODD() override;
  db::TDataSet* GetQ_P0110ODD() override;

 private:
  bool Vyhledej(db::TQuery& query, const char* soubor, int32_t odd);
  std::unique_ptr<db::TQuery> p0110_, p0135_, p0110odd_;
};

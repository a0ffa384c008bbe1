#pragma once
// The GIS area tables of a check run: P0110.DBF (areas of the plan's
// elements) and P0135.DBF (planned final fellings) of the Luvena GIS. The run
// makes one reader per division and a separate one for the divisions of
// P0110 after the loop: by default over the GIS table finder tLuvenaNacti;
// tests install their own through SetLuvenaFactory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace db {
class TDataSet;
class TDistinctTableValues;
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
// Installs the reader the run creates (an empty function restores TLuvenaNactiTabulky).
void SetLuvenaFactory(TLuvenaFactory factory);
std::unique_ptr<TLuvenaTabulky> VytvorLuvenaNacti();

// The path rdz.ini [DATABASE] LUVENA keeps (the table the last successful
// lookup opened); "C:\" when the key is missing.
std::string CestaLuveny();

// Forgets the rows of P0110 and P0135 a run keeps in memory (the run calls it at its start).
void ZapomenTabulkyGisBehu();

// The run's reader over the GIS table finder tLuvenaNacti, with its file
// dialog and its question "Vyhledat jinou tabulku výměr?". The table of
// P0110 (of P0135) the finder tries is read whole into memory once a run
// and the finder takes a division's rows from there; later lookups without
// the dialog take them there straight while the folder rdz.ini names still
// holds that table, and go to the finder (with its questions) for a
// division the table lacks.
class tLuvenaNacti;
class TLuvenaNactiTabulky : public TLuvenaTabulky {
 public:
  TLuvenaNactiTabulky();
  ~TLuvenaNactiTabulky() override;
  bool VyhledejP0110(int32_t odd, bool zobrazitDialog) override;
  db::TDataSet* GetQ_P0110() override;
  bool VyhledejP0135(int32_t odd, bool zobrazitDialog) override;
  db::TDataSet* GetQ_P0135() override;
  void UvolniP0110() override;
  void UvolniP0135() override;
  bool vyhledejQ_P0110ODD() override;
  db::TDataSet* GetQ_P0110ODD() override;

 private:
  std::unique_ptr<tLuvenaNacti> luvena_;
  // Where the division's rows are: the finder's query or the run's copy.
  db::TDataSet* p0110_ = nullptr;
  db::TDataSet* p0135_ = nullptr;
  // The divisions of CestaP0110ODD read from the file itself (open when read so).
  std::unique_ptr<db::TDistinctTableValues> p0110odd_;
};

#pragma once
// The division readers and writers of the Paradox layouts as the forest-unit
// object calls them. The programs install the data store's (at start-up,
// InstallForestUnitServices); tests may install doubles. An operation that
// is not installed is reported instead of reading or writing nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TLHC;
class TOddeleni;
class TOvr;
class TOvr98;
class TStatusControl;
class tciselnik;

namespace db {
class TTable;
}

// The 1998 layout (on a module whose tables are open).
struct TParadox98DivisionIO {
  // Reads the division of ODDELENI's current row and moves the table on.
  std::function<TOddeleni*(TOvr98& ovr, bool bezBarev, TStatusControl* progress)> NactiOddeleni;
  // Finds the division row of that number and reads it; nullptr when none.
  std::function<TOddeleni*(TOvr98& ovr, int32_t odd, bool bezBarev)> NajdiANactiOddeleni;
  // Writes the division's edited and new elements; false on a failure it reported.
  std::function<bool(TOvr98& ovr, TOddeleni& division, bool bezBarev)> UlozZmenyOddeleni;
  std::function<void(TOvr98& ovr, TLHC& lhc)> NactiLHC;
  std::function<void(TOvr98& ovr, TLHC& lhc)> UlozLHC;
};
void SetParadox98DivisionIO(const TParadox98DivisionIO& io);
const TParadox98DivisionIO& Paradox98DivisionIO();
// The reader and writer of the data store, which the programs install.
TParadox98DivisionIO DataStoreParadox98IO();

// The data module of the 1997 layout, with its reader.
class TOvr97Module {
 public:
  virtual ~TOvr97Module() = default;
  virtual db::TTable& OddeleniTable() = 0;
  // The first parameter lines ("PATH=...") of the stand-data and the
  // management-set databases.
  virtual std::string StandDataParam() = 0;
  virtual std::string ManagementSetParam() = 0;
  // The division of ODDELENI's current row (the table does not move).
  virtual TOddeleni* NactiOddeleni(TStatusControl* progress) = 0;
  // The division of that number below the unit's row; nullptr when none.
  virtual TOddeleni* LoadDivision(int32_t odd) = 0;
  virtual void NactiLHC(TLHC& lhc) = 0;
  virtual void NastavTabulkyCiselniku(tciselnik& ciselnik) = 0;
};
// The 1997 module over the data store's data module, which is created and
// opened (it may ask for the data folder) with this object.
class TOvr97DataModule : public TOvr97Module {
 public:
  TOvr97DataModule();
  ~TOvr97DataModule() override;
  TOvr& Ovr() { return *ovr_; }
  db::TTable& OddeleniTable() override;
  std::string StandDataParam() override;
  std::string ManagementSetParam() override;
  TOddeleni* NactiOddeleni(TStatusControl* progress) override;
  TOddeleni* LoadDivision(int32_t odd) override;
  void NactiLHC(TLHC& lhc) override;
  void NastavTabulkyCiselniku(tciselnik& ciselnik) override;

 private:
  std::unique_ptr<TOvr> ovr_;
};

// Creates the 1997 module of the program (it is opened on creation); the
// programs install TOvr97DataModule, tests their doubles. Without a factory
// the 1997 layout cannot be read.
using TOvr97Factory = std::function<std::unique_ptr<TOvr97Module>()>;
void SetOvr97Factory(TOvr97Factory factory);
std::unique_ptr<TOvr97Module> CreateOvr97Module();

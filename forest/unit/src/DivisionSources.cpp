/*
 * Puts loading and saving of divisions behind two replaceable back ends. The 98 side is a set of
 * functions held in one global, which DataStoreParadox98IO can supply from the store routines. The
 * 97 side is a factory, installed before CreateOvr97Module is called, whose module wraps one TOvr
 * and passes every request on to it.
 */
#include "unit/DivisionSources.h"

#include "codelists/Ciselnik.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Exception.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"

namespace {
TParadox98DivisionIO g_paradox98;
TOvr97Factory g_ovr97Factory;
}  // namespace

void SetParadox98DivisionIO(const TParadox98DivisionIO& io) { g_paradox98 = io; }
const TParadox98DivisionIO& Paradox98DivisionIO() { return g_paradox98; }

TParadox98DivisionIO DataStoreParadox98IO() {
  TParadox98DivisionIO io;
  // The progress control is accepted to fit the common signature, but the 98 loader is not given
  // it.
  io.NactiOddeleni = [](TOvr98& ovr, bool bezBarev, TStatusControl*) {
    TOddeleni* division = nullptr;
    NactiOddeleni_DB98(division, ovr, bezBarev);
    return division;
  };
  io.NajdiANactiOddeleni = [](TOvr98& ovr, int32_t odd, bool bezBarev) {
    // Starts null, so a loader that sets nothing gives the caller nullptr.
    TOddeleni* division = nullptr;
    NajdiANactiOddeleni_DB98(std::to_string(odd), division, ovr, bezBarev);
    return division;
  };
  io.UlozZmenyOddeleni = [](TOvr98& ovr, TOddeleni& division, bool bezBarev) {
    return UlozZmenyOddeleni_DB98(&division, ovr, bezBarev);
  };
  io.NactiLHC = [](TOvr98& ovr, TLHC& lhc) { NactiLHC_DB98(&lhc, ovr); };
  io.UlozLHC = [](TOvr98& ovr, TLHC& lhc) { UlozLHC_DB98(&lhc, ovr); };
  return io;
}

void SetOvr97Factory(TOvr97Factory factory) { g_ovr97Factory = std::move(factory); }
std::unique_ptr<TOvr97Module> CreateOvr97Module() {
  // Without an installed factory the user gets a readable message instead of a call through an
  // empty factory.
  if (!g_ovr97Factory) throw Exception("Silvarex97 nelze otevřít.");
  return g_ovr97Factory();
}

namespace {
// The first parameter line of a database, empty without one.
std::string FirstParamLine(db::TDatabase& database) {
  return database.Params.Count() > 0 ? database.Params[0] : std::string();
}
}  // namespace

// FormCreate runs straight after construction, before the other methods can reach the module's
// tables.
TOvr97DataModule::TOvr97DataModule() : ovr_(std::make_unique<TOvr>()) { ovr_->FormCreate(); }
TOvr97DataModule::~TOvr97DataModule() = default;

db::TTable& TOvr97DataModule::OddeleniTable() { return ovr_->TB_ODD; }
std::string TOvr97DataModule::StandDataParam() { return FirstParamLine(ovr_->DB_zr); }
std::string TOvr97DataModule::ManagementSetParam() { return FirstParamLine(ovr_->DB_ph); }

TOddeleni* TOvr97DataModule::NactiOddeleni(TStatusControl* progress) {
  TOddeleni* division = nullptr;
  NactiOddeleni_db(division, *ovr_, progress);
  return division;
}

TOddeleni* TOvr97DataModule::LoadDivision(int32_t odd) {
  TOddeleni* division = nullptr;
  LoadDivisionFromOvr97(std::to_string(odd), division, *ovr_);
  return division;
}

void TOvr97DataModule::NactiLHC(TLHC& lhc) { NactiLHC_db(&lhc, *ovr_); }

void TOvr97DataModule::NastavTabulkyCiselniku(tciselnik& ciselnik) {
  // A codelist that is not a TCiselnik makes the cast null and is left as it was, without an
  // error.
  if (auto* tables = dynamic_cast<TCiselnik*>(&ciselnik)) NastavTabulkyCiselniku_db(tables, *ovr_);
}

/*
 * Builds the source and target data modules for a transfer and tells whether two paths mean the
 * same directory. Shared flags steer FormCreate, and afterwards the three databases of a module
 * are bound to names that differ between source and target.
 */
#include "ordimar/Moduly.h"

#include <filesystem>
#include <system_error>

#include "store/Ovr98.h"

namespace {

std::unique_ptr<TOvr98> CreateModule(bool source, bool ask, const char* tx, const char* cis, const char* phs) {
  CtiZdrojovaData = source;
  VolbaNovehoAdresare = !source;
  if (ask) NeptatSeNaData = false;
  auto module = std::make_unique<TOvr98>();
  // The flags are globals that outlive this call, so they are cleared on failure as well as on
  // success; otherwise the next module created would start with them.
  try {
    module->FormCreate();
  } catch (...) {
    CtiZdrojovaData = false;
    VolbaNovehoAdresare = false;
    throw;
  }
  CtiZdrojovaData = false;
  VolbaNovehoAdresare = false;
  module->RebindDatabase(module->DB_zr98, tx);
  module->RebindDatabase(module->Db_cisel98, cis);
  module->RebindDatabase(module->DB_ph98, phs);
  return module;
}

}  // namespace

std::unique_ptr<TOvr98> CreateSourceModule() { return CreateModule(true, false, "Bp_txV", "Bp_CisV", "Bp_PHSV"); }

std::unique_ptr<TOvr98> CreateTargetModule(bool askForDirectory) {
  return CreateModule(false, askForDirectory, "Bp_txP", "Bp_CisP", "Bp_PHSP");
}

std::string ModulePath(const TOvr98& module) {
  if (module.DB_zr98.Params.Count() == 0) return {};
  const std::string& p = module.DB_zr98.Params[0];
  // Drops the first five characters, so "PATH=/data" gives "/data"; a text of five characters or
  // fewer gives an empty path.
  return p.size() > 5 ? p.substr(5) : std::string();
}

bool SameDirectory(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  std::filesystem::path ca = std::filesystem::weakly_canonical(a, ea);
  std::filesystem::path cb = std::filesystem::weakly_canonical(b, eb);
  // If either path cannot be resolved, the texts are compared as they were given.
  if (ea || eb) return a == b;
  std::string sa = ca.string(), sb = cb.string();
  while (sa.size() > 1 && sa.back() == '/') sa.pop_back();
  while (sb.size() > 1 && sb.back() == '/') sb.pop_back();
  return sa == sb;
}

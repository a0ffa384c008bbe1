/*
 * Tells the user when the data directory cannot be written, once per directory in the general
 * check and each time a division's save or deletion is refused.
 */
#include "store/ReadOnlyData.h"

#include <mutex>
#include <set>

#include "rtl/Dialogs.h"
#include "rtl/DirectoryWritable.h"
#include "rtl/Files.h"
#include "store/Ovr98.h"

bool TellIfDataReadOnly(const std::string& dataDirectory) {
  if (!rtl::DirectoryExists(dataDirectory) || rtl::DirectoryWritable(dataDirectory)) return false;
  static std::mutex guard;
  static std::set<std::string> told;
  bool first;
  {
    std::lock_guard<std::mutex> lock(guard);
    // True only for the first insertion of this directory. The lock ends before the message, so an
    // open dialog does not block other threads.
    first = told.insert(dataDirectory).second;
  }
  if (first)
    rtl::ShowMessage("Do adresáře dat \"" + dataDirectory +
                     "\" nelze zapisovat. Lesní celek je otevřen jen pro čtení, změny v něm nebude možné uložit.");
  return true;
}

bool DataWritableFor(const TOvr98& module, int32_t odd, bool deleting) {
  const std::string directory = module.DataDirectory();
  // An unknown or missing directory does not count as read-only.
  if (directory.empty() || !rtl::DirectoryExists(directory) || rtl::DirectoryWritable(directory)) return true;
  rtl::ShowMessage("Lesní celek je otevřen jen pro čtení (do adresáře dat \"" + directory + "\" nelze zapisovat), oddělení " +
                   std::to_string(odd) + (deleting ? " nelze smazat." : " nelze uložit."));
  return false;
}

// The bodies of the fuzz targets over every input that once broke a reader
// (fuzz/regressions): each must end in an engine error or a clean read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../fuzz/FuzzJournal.h"
#include "../fuzz/FuzzTable.h"

TEST(FuzzRegressions, EveryKnownBadInputEndsInAnError) {
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(SX_FUZZ_REGRESSIONS)) {
    std::ifstream f(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::string name = e.path().filename().string();
    SCOPED_TRACE(name);
    if (name.starts_with("journal")) {
      EXPECT_TRUE(fuzz::RecoverJournal(data, bytes.size()));
      continue;
    }
    if (name.starts_with("paradox-index")) fuzz::ReadWithCompanion(data, bytes.size(), fuzz::Companion::ParadoxIndex);
    else if (name.starts_with("paradox-memo")) fuzz::ReadWithCompanion(data, bytes.size(), fuzz::Companion::ParadoxMemo);
    else if (name.starts_with("dbase-memo")) fuzz::ReadWithCompanion(data, bytes.size(), fuzz::Companion::DbaseMemo);
    else if (name.starts_with("dbase")) fuzz::ReadTable(data, bytes.size(), ".dbf", ".dbt", ".fpt");
    else fuzz::ReadTable(data, bytes.size(), ".db", ".mb");
    ++count;
  }
  EXPECT_GT(count, 0);
  std::filesystem::remove_all(fuzz::Folder());
}

// The save journal's fuzz target over its seeds: a sound journal is put back,
// every other one is refused, and nothing outside the scratch directory
// changes either way.
TEST(FuzzRegressions, EveryJournalSeedLeavesEverythingOutsideItsDirectoryAlone) {
  for (const auto& [name, bytes] : fuzz::JournalSeeds()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fuzz::RecoverJournal(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    const bool sound = name == "journal-sound" || name == "journal-first-format-inside" || name == "journal-routine-sound" ||
                       name == "journal-routine-lanes" || name == "journal-routine-parts";
    EXPECT_EQ(std::filesystem::exists(fuzz::Scratch().unit + "/" + db::kSaveJournalName), !sound);
  }
  std::filesystem::remove_all(fuzz::Scratch().root);
}

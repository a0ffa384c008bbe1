/*
 * Picks the first single character from 'a' up to code 255 that is not already a stand's
 * blank-free designation; a null set gives "a", and when all are taken the letter stays empty.
 */
#include "forest/StandLetter.h"

#include <array>

#include "PlanElements.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

void NextFreeStandLetter(TPorostMN* stands, std::string& letter) {
  std::array<bool, 256> taken{};
  if (stands)
    for (TPorost* stand : plan::Elements<TPorost>(stands)) {
      std::string por = RemoveSpaces(stand->POR);
      if (por.size() == 1) taken[static_cast<unsigned char>(por[0])] = true;
    }
  letter.clear();
  for (int c = 'a'; c < 256; ++c)
    if (!taken[c]) {
      letter = std::string(1, static_cast<char>(c));
      return;
    }
}

/*
 * Keeps the registered check rules apart by level and, within a level, in the fixed order set by
 * the tables below. Registering finds the number's place in its level's table, drops an earlier
 * rule with that number and inserts the new one, so rules stand in table order whatever the order
 * of the calls. The lookups read the same registry.
 */
#include "probava/Pravidla.h"

#include <algorithm>
#include <array>
#include <string>

#include "rtl/Exception.h"

namespace {

constexpr int kDilec[] = {1, 2, 5, 84};
constexpr int kPorost[] = {3,  4,  6,  84,  8,   120, 7,   18,  19,  11,  20,  21,  22,  30, 32,
                           39, 40, 97, 101, 102, 123, 117, 124, 126, 127, 128, 125, 130, 131};
constexpr int kOstatni[] = {72, 70, 71, 68, 117};
constexpr int kJinyPozemek[] = {72, 70, 71, 68, 99, 117};
constexpr int kBezlesi[] = {72, 70, 71, 68, 117};
constexpr int kKategorie[] = {7};
constexpr int kSkupina[] = {83, 111, 135, 114, 23, 24, 25, 105, 106, 107, 108,
                            26, 29,  31,  16,  72, 70, 71, 68,  117, 96};
constexpr int kEtaz[] = {10, 9,  27, 12, 13,  62, 63,  64,  14,  15,  17, 41, 42,  43,  44,  45, 46, 100,
                         133, 47, 49, 136, 138, 50, 51, 52, 53, 54, 56, 57, 59, 60, 58, 55, 129, 67,
                         82, 104, 140, 85, 122, 137, 86, 87, 89, 91, 90, 93, 92, 112, 118, 139};
constexpr int kDrevina[] = {33, 34, 35, 36, 110, 109, 113, 121};
constexpr int kDrevinaChranena[] = {65, 66, 94, 95};
constexpr int kPoskozeni[] = {37, 88};
constexpr int kZalesneni[] = {28, 38, 48};

// Indexed by the numeric value of TUrovenPravidla, so the rows must stand in the order of its
// enumerators.
constexpr std::array<std::span<const int>, kPocetUrovniPravidel> kPoradi = {
    kDilec, kPorost, kOstatni, kJinyPozemek, kBezlesi, kKategorie, kSkupina, kEtaz,
    kDrevina, kDrevinaChranena, kPoskozeni, kZalesneni};

// The registered rules of each level, kept in the walk's order.
std::array<std::vector<TPravidlo>, kPocetUrovniPravidel>& Registr() {
  // Being a local static, the registry is built on first use, so it exists even for a registration
  // made during start-up.
  static std::array<std::vector<TPravidlo>, kPocetUrovniPravidel> registr;
  return registr;
}

size_t Index(TUrovenPravidla uroven) { return static_cast<size_t>(uroven); }

// The place of a number in the level's order; -1 when it has none.
int Misto(TUrovenPravidla uroven, int cislo) {
  std::span<const int> poradi = kPoradi[Index(uroven)];
  auto it = std::find(poradi.begin(), poradi.end(), cislo);
  return it == poradi.end() ? -1 : static_cast<int>(it - poradi.begin());
}

}  // namespace

std::span<const int> PoradiPravidel(TUrovenPravidla uroven) { return kPoradi[Index(uroven)]; }

void RegistrujPravidlo(TUrovenPravidla uroven, int cislo, TTeloPravidla telo, std::vector<int> cisla) {
  const int misto = Misto(uroven, cislo);
  if (misto < 0)
    throw Exception("Kontrola " + std::to_string(cislo) + " na této úrovni neprobíhá.");
  std::vector<TPravidlo>& pravidla = Registr()[Index(uroven)];
  // The old rule goes before telo is tested, so registering an empty telo removes the rule.
  std::erase_if(pravidla, [cislo](const TPravidlo& p) { return p.Cislo == cislo; });
  if (!telo) return;
  if (cisla.empty()) cisla.push_back(cislo);
  // Finds the first rule with a later place: at kDrevina with 33 and 35 registered, 34 has place 1
  // and goes in before 35, which has place 2.
  auto pred = std::find_if(pravidla.begin(), pravidla.end(),
                           [&](const TPravidlo& p) { return Misto(uroven, p.Cislo) > misto; });
  pravidla.insert(pred, TPravidlo{cislo, std::move(cisla), std::move(telo)});
}

const std::vector<TPravidlo>& PravidlaUrovne(TUrovenPravidla uroven) { return Registr()[Index(uroven)]; }

// The pointer leads into the level's vector, so a later registration at that level can leave it
// dangling.
const TPravidlo* NajdiPravidlo(TUrovenPravidla uroven, int cislo) {
  for (const TPravidlo& p : Registr()[Index(uroven)])
    if (p.Cislo == cislo) return &p;
  return nullptr;
}

#pragma once
// The named-property view of a forest unit: the current position in one
// forest management unit shown as a flat list of published properties named
// by the plan's field codes (ODD, DIL, PSK, ETAZ, DR_ZKR, ZAST, HS ...), by
// derived values, by checks and by actions. Reading a property takes the
// current element of its level and returns one of its values; writing a
// read-write property stores into that element; writing a write-only
// property runs an action.
//
// A view holds no plan data. It is created for one use, given its unit in
// LHC, used by name (or directly) and freed; it frees nothing of the plan.
// The vocabulary is one table in LHCPrezCele.cpp; the computed values and the
// actions are small routines beside it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forest/ForestElement.h"

class TLHC;
class TUznanePorostyMN;

// How an obligatory MZD is filled in a unit.
enum TZpusobVyplneniPovinnehoMZD : uint8_t { normalne, dleBorvany, dleKremlaky2011 };

template <>
struct rtl::EnumNames<TZpusobVyplneniPovinnehoMZD> {
  static const std::vector<std::string>& Names();
};

class TLHCPrezCele : public TObecnyLesniPrvek {
  SX_CLASS(TLHCPrezCele)
 public:
  TLHCPrezCele() = default;

  TLHC* LHC = nullptr;                          // the unit shown; not owned
  TUznanePorostyMN* UznanePorosty = nullptr;    // the recognised-stand list of its report; not owned

  // Walks the current division of the unit, making each deepest element
  // (stand, stand group, storey, species row or damage row without rows
  // below, then the stand's unstocked land, other land and other areas)
  // current in turn, and sets the view's property `vlastnost` from the text
  // `hodnota` wherever `podminka` holds (a name that is not a property is
  // ignored). A condition that does not compile raises its error before
  // anything is visited.
  void NastavDlePodminky(const std::string& podminka, const std::string& vlastnost, const std::string& hodnota);
};

// The switches of the view, one set per program, kept for the life of the
// program (NabizetZast100 is the forest model's switch of that name).
struct TPrezCeleSwitches {
  int32_t ProvadetDrevinaExit = 1;
  int32_t ZobrazovatPoskozeni = 0;
  bool NezobrazovatNMD_DTO = true;
  // The year of the bark-beetle balance; nothing in the programs changes it.
  int32_t RokBilanceKurovce = 0;
};
TPrezCeleSwitches& PrezCeleSwitches();
// The start of a program: the switches at their first values and the forest
// model's DoplnujTextyZKategPor off.
void InitPrezCeleSwitches();

// A new view of the unit (with the recognised-stand list of the report).
std::unique_ptr<TLHCPrezCele> CreatePrezCele(TLHC* unit, TUznanePorostyMN* uznanePorosty = nullptr);

// The species of the recognised stands of a list, each once, joined by commas
// (the list's ZkrUznanychDrevin); the library that keeps the list installs
// the reader at the program's start. Without a reader a list gives no species.
using TUznanePorostyDreviny = std::function<std::string(TUznanePorostyMN& list)>;
void SetUznanePorostyDreviny(TUznanePorostyDreviny reader);

// Makes the view the forest model's view of a unit (conditions of the
// management-set tables); part of InstallForestUnitServices.
void InstallPrezCeleFactory();

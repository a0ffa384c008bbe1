#pragma once
// Import of exchange-standard records into the plan tree of a forest unit.
//
// One importer serves one file ("PP.FST", "PSK.FST", "BZL.FST", "JP.FST",
// "OST.FST" or "LHC.FST"). The caller passes every record of a data reader
// through it twice: with Nastavuj on (the setup pass finds or creates the
// elements that the record's key columns name and makes them current), then
// with Nastavuj off (the load pass writes the other columns into the current
// elements).
// Execute walks the reader, its value carrier and the carrier's items in the
// file's column order, so the rules apply in that order. The importer keeps no
// record state: the current elements of the plan tree's sets are the position.
// A load pass finds each element it writes into once (its columns only write
// values and fill the elements' own child sets, so the position stays put).
//
// Conversion errors (a whole-number column that is no whole number) are not
// caught: the pass stops there and the error reaches the caller.
#include <array>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "forest/PlanPosition.h"
#include "framework/Recursor.h"

class TLHC;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;

class TImportStandardPP_FST : public TRecursor {
  SX_CLASS(TImportStandardPP_FST)
 public:
  TImportStandardPP_FST();
  ~TImportStandardPP_FST() override;
  std::string Oddelovac;  // the separator of repeated values (the reader's)
  // The unit whose plan tree receives the records; held by reference number, not owned.
  TLHC* GetLesniCelek();
  void SetLesniCelek(TLHC* lhc);
  std::string JmenoTextFile;  // the file's name without folder, compared exactly
  std::string PUVOD_DAT_PP;   // the origin mark given to the unit with LHC_KOD
  bool Nastavuj = false;      // on: setup pass; off: load pass
  bool NevytvaretNoveOddeleni = false;  // the caller has set up the division
  // The file's stocks and volumes (DR_ZAS_TAB, DR_ZAS_HA, DR_ZAS_CEL, DR_TV,
  // DR_TO) are under bark, as the 2000 layout writes them: each is converted
  // to over bark by the bark factor of its species row.
  bool ObjemyPodKurou = false;
  // The columns of the file that no rule reads (their values stay in the
  // file), each once, in the order met.
  std::vector<std::string> NenactenaSloupce;
  // Whether the file's records met so far hold the column (upper case).
  bool NeseSloupec(const std::string& column) const;

  void Execute() override;
  // The hooks are fixed here: the walk below relies on them.
  void WalkEntity(TElement* element) final;
  bool GoInside(TElement* element) final;
  bool VisitBefore(TElement* element) final { return true; }
  bool VisitAfter(TElement* element) final { return false; }
  void ProcessElement(TElement* element) final;

 private:
  struct TSloupec;
  // The column's plan, made on the first record that names it.
  TSloupec& Sloupec(const std::string& name);
  void ProcessItem(TTypeElement* item);
  void Nastav(TLHC* lhc, TSloupec& sloupec, const std::string& value);
  void Nacti(TLHC* lhc, TSloupec& sloupec, const std::string& value);
  void NactiZvlast(TLHC* lhc, TSloupec& sloupec, const std::string& value);
  void Zalesneni(TLHC* lhc, const std::string& column, const std::string& value);
  void Poskozeni(TLHC* lhc, const std::string& column, const std::string& value);

  // The elements of the running load pass, found on first use.
  struct TCile;
  TCile& Cile(TLHC* lhc);

  int32_t lesniCelek_ = 0;
  TLHC* lhc_ = nullptr;  // the unit while Execute runs
  enum class Soubor { PP, PSK, BZL, JP, OST, Jiny };
  Soubor soubor_ = Soubor::Jiny;  // JmenoTextFile while Execute runs
  Soubor UrciSoubor() const;
  const std::type_info* polozkaTyp_ = nullptr;  // the class last seen as a carrier's item
  // The classes last seen that are no value items (the reader and its carrier).
  std::array<const std::type_info*, 4> nepolozkyTypy_{};
  size_t dalsiNepolozka_ = 0;
  // The elements a setup pass has made current so far, level by level (none
  // known: the unit's lookups answer); a level set forgets the levels below.
  TPozice pozice_;
  std::unique_ptr<TCile> cile_;
  // The record's stocks and volumes read under bark: property and value.
  std::vector<std::pair<const char*, int32_t>> objemy_;
  void NactiObjemyPodKurou(TDrevina* drevina);
  std::unordered_map<std::string, std::unique_ptr<TSloupec>> sloupce_;  // by the name as read
  struct Polozka {
    std::string name;
    TSloupec* sloupec = nullptr;
  };
  std::unordered_map<int32_t, Polozka> polozky_;  // by the carrier's reference number
  // The plans in the order the last walks met the items (a walk meets the
  // same items in the same order record after record): the item's reference
  // number and its plan in polozky_; krok_ counts the items of this walk.
  struct Krok {
    int32_t ref = 0;
    Polozka* polozka = nullptr;
  };
  std::vector<Krok> kroky_;
  size_t krok_ = 0;

  // A data reader's record passed by column index: the reader's own carrier
  // as it was when the plans were made (the items, their names and plans),
  // and the indexes of the columns each pass acts on. False: the reader's
  // tree is not the plain one, and the walk goes as above.
  bool ProjdiCtecku(TElement* input);
  struct TPlanCtecky {
    const TElement* nosic = nullptr;
    std::vector<TElement*> polozky;
    std::vector<std::string> jmena;
    std::vector<TSloupec*> sloupce;
    std::vector<int32_t> nastaveni, nacteni;
  };
  TPlanCtecky planCtecky_;
};

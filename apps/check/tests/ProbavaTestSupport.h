#pragma once
// Shared pieces of Probava's tests: a data directory of the 1998 layout with
// generated divisions written by our own table code, the program's forms made
// in the program's order over it, the answers of its file dialog,
// the rows of the error table, the GIS tables P0110 and P0135 as dBase
// files, and a small division in memory.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Ovr98Fixture.h"
#include "ProbavaJednotka.h"
#include "forest/CodeListServices.h"
#include "forest/PlanHierarchy.h"
#include "probava/LuvenaTabulky.h"
#include "rtl/Dialogs.h"

namespace db {
class TDataSet;
class TQuery;
class TTable;
}  // namespace db

class TSPX_Kont;
class TSpx_Chyby;
class TSPXKoDAZ;
class TQuickReport1;

namespace probava::test {


// The GIS tables without the finder's dialogs: P0110.dbf and P0135.dbf in
// the folder of rdz.ini LUVENA, opened by local SQL; a missing table or one
// without rows of the division counts as not found.
class TLuvenaBezDialogu : public TLuvenaTabulky {
 public:
  TLuvenaBezDialogu();
  ~TLuvenaBezDialogu() override;
  bool VyhledejP0110(int32_t odd, bool zobrazitDialog) override;
  db::TDataSet* GetQ_P0110() override;
  bool VyhledejP0135(int32_t odd, bool zobrazitDialog) override;
  db::TDataSet* GetQ_P0135() override;
  void UvolniP0110() override;
  void UvolniP0135() override;
  bool vyhledejQ_P0110ODD() override;
  db::TDataSet* GetQ_P0110ODD() override;

 private:
  bool Vyhledej(db::TQuery& query, const char* soubor, int32_t odd);
  std::unique_ptr<db::TQuery> p0110_, p0135_, p0110odd_;
};
// Installs it as the run's reader while it lives.
struct TLuvenaProTesty {
  TLuvenaProTesty();
  ~TLuvenaProTesty();
};

// The home folder with the data directory LHP/U1 holding `divisions`
// generated divisions (none: the empty layout).
struct TProbavaData {
  explicit TProbavaData(int divisions = 3);
  ~TProbavaData();
  store::test::Ovr98Fixture fx;
  std::vector<int> Divisions;
};

// The program's forms over the fixture, made in the program's order, with a
// scripted responder for the dialogs and the file-search double installed.
struct TProbava : TFormyProbavy {
  explicit TProbava(int divisions = 3);
  ~TProbava();
  TProbavaData data;
  TLuvenaProTesty luvena;
  rtl::TScriptedResponder responder;
  // The next file dialog (TS_VyhlSoub1) answers with the path ("" cancels);
  // its caption is kept in Titulky.
  void Soubor(const std::string& path);
  std::vector<std::string> Titulky;
  // The rows of TB_CHyby.DBF, each "Odd|Dil|Por|Skup|Etaz|CisKont|Poznamka".
  std::vector<std::string> Chyby() const;
};

// The rows of an error table file, as TProbava::Chyby gives them.
std::vector<std::string> RadkyTabulky(const std::string& path);

// P0110.dbf (ODDELENI, DILEC, POROST, SKUPINA, PLOCHA, VYMERA, CISLO) and
// P0135.dbf (the same with KOD_SRF and PROCENTO) in a folder, and rdz.ini
// LUVENA pointing at the folder.
struct TRadekGis {
  std::string Oddeleni, Dilec, Porost, Skupina;
  double Plocha = 0;
  int KodSrf = 0;
  double Procento = 100;
  int Cislo = 0;
};
void ZapisP0110(const std::string& folder, const std::vector<TRadekGis>& rows);
void ZapisP0135(const std::string& folder, const std::vector<TRadekGis>& rows, bool sProcentem = true);
void NastavLuvenu(const store::test::Ovr98Fixture& fx, const std::string& folder);
// Confirms every file search of the GIS finder as it stands (OK); the
// captions of the searches shown, in order.
std::shared_ptr<std::vector<std::string>> PotvrzujHledaniTabulek();


// Plants a fault of each check of the P0110 rows into the table: a column
// fault on each of the group rows S[2] to S[10] and on the unstocked land b,
// the areas of S[0] raised by 0.01 ha, the row S[1] left out (last, so the
// other indices hold). Returns the rows the run must give for them.
std::vector<std::string> VysadChybyP0110(TP0110Jednotky& t, const std::vector<size_t>& S, size_t b);

// A bare code-list object as the program's while it lives.
struct TProgramovyCiselnik {
  TProgramovyCiselnik() : previous(ProgramCiselnik()) { SetProgramCiselnik(&ciselnik); }
  ~TProgramovyCiselnik() { SetProgramCiselnik(previous); }
  tciselnik ciselnik;
  tciselnik* previous;
};

// A new element of the set's class with the designation, made current.
template <class E, class S>
E* Novy(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// A unit with division 12: compartment "A", stand "1", stand group "1a" and
// storey "1", each current.
struct TMalyCelek {
  TMalyCelek();
  std::unique_ptr<TLHC> lhc;
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* psk = nullptr;
  TEtaz* etaz = nullptr;
};


// The rows the walk writes into the emptied table for the division with
// only these checks enabled.
std::vector<std::string> Zkontroluj(TOddeleni& odd, db::TTable& tabulka, std::initializer_list<int> cisla);

// An error table made by ZalozTabulkuChyb in the folder, open.
std::unique_ptr<db::TTable> NovaTabulkaChyb(const std::string& folder);
// The rows of an open error table.
std::vector<std::string> Radky(db::TDataSet& tabulka);

}  // namespace probava::test

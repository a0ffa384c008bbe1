// The check run of the main form: the forest-unit object made anew, the unit
// header and the code lists read, the error table made empty, then one
// division at a time read, walked, its findings written to the table's file,
// and freed, and check 116 after the loop.
#include <chrono>
#include <functional>
#include <string>

#include "codelists/Ciselnik.h"
#include "forest/CodeListLookupScope.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/LuvenaTabulky.h"
#include "probava/SPX_Kont.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Application.h"
#include "rtl/Numbers.h"
#include "store/LinkedRowIds.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

namespace {

// Marks the run and disables what must not start during it ("Kontrolovat",
// the settings buttons, the error views); every way out of the run enables
// them again and, when the break was asked for, clears it.
class TBehScope {
 public:
  TBehScope(bool& running, std::function<void()> konec) : running_(running), konec_(std::move(konec)) {
    running_ = true;
  }
  ~TBehScope() {
    running_ = false;
    konec_();
  }
  TBehScope(const TBehScope&) = delete;
  TBehScope& operator=(const TBehScope&) = delete;

 private:
  bool& running_;
  std::function<void()> konec_;
};

}  // namespace

void TSPX_Kont::PovolOvladani(bool enabled) {
  for (TButton* b : {ButVse, ButUlNast, ButNactKont, ButChyb, ButSest}) b->SetEnabled(enabled);
}

void TSPX_Kont::PoBehu() {
  PovolOvladani(true);
  TStavKontrol& stav = StavKontrol();
  if (stav.PrerusitKontroly) {
    stav.PrerusitKontroly = false;
    ButPrer->SetCaption("Přerušení kontrol");
  }
  stav.ZpracujZpravy = nullptr;
  if (zavritPoBehu_) {
    zavritPoBehu_ = false;
    Close();
  }
}

void TSPX_Kont::ButVseClick() {
  // A click let through by a progress line while a run is active starts nothing.
  if (running_) return;
  PovolOvladani(false);
  TBehScope scope(running_, [this] { PoBehu(); });
  Beh();
}

void TSPX_Kont::Beh() {
  TStavKontrol& stav = StavKontrol();
  // What the divisions' reads and the checks refuse is told in one message
  // when the run ends, naming the divisions.
  TRefusedRows odmitnute;
  // The lines of each division ("Nact xx", "Kont xx", an empty one) come by
  // the thousand: one is shown at most every 20 ms, and one held back is
  // shown at the next turn, unless another has replaced it by then.
  struct TRadekPrubehu {
    std::string Text;
    bool Ceka = false;
    std::chrono::steady_clock::time_point Ukazan{};
  } radek;
  auto prubehOddeleni = [this, &radek](std::string text) {
    const auto ted = std::chrono::steady_clock::now();
    if (ted - radek.Ukazan < std::chrono::milliseconds(20)) {
      radek.Text = std::move(text);
      radek.Ceka = true;
      return;
    }
    radek.Ukazan = ted;
    radek.Ceka = false;
    Progress(text);
  };
  // Shows the line held back, if any (Progress lets a turn of messages
  // through as well); whether there was one.
  auto ukazCekajici = [this, &radek](std::chrono::steady_clock::time_point ted) {
    if (!radek.Ceka) return false;
    radek.Ceka = false;
    radek.Ukazan = ted;
    Progress(radek.Text);
    return true;
  };
  // The walk asks for a turn of messages at every stand group, and the loop
  // after each division's read and walk; one turn in 20 ms keeps "Přerušit"
  // and the window answering without a turn of the event loop for each of
  // thousands of groups. The turn shows this run's lines: it is the run's
  // only for as long as the run lasts, however it ends.
  struct TTahBehu {
    std::function<void()>& tah;
    std::function<void()> predchozi;
    ~TTahBehu() { tah = std::move(predchozi); }
  } tahBehu{stav.ZpracujZpravy, std::move(stav.ZpracujZpravy)};
  stav.ZpracujZpravy = [ukazCekajici, posledni = std::chrono::steady_clock::time_point{}]() mutable {
    const auto ted = std::chrono::steady_clock::now();
    if (ted - posledni < std::chrono::milliseconds(20)) return;
    posledni = ted;
    if (!ukazCekajici(ted)) Application().ProcessMessages();
  };
  NovyLesniCelek();
  Progress("připravuji kontroly");
  stav.PrvniHledaniP0110 = true;
  ZapomenTabulkyGisBehu();
  stav.BezCiselniku = TNastaveniKontrol();
  stav.ZapomenKody();
  if (NastaveniZmeneno) UlozNastaveni(SestavNastaveni(), SouborNastaveni(), true);

  Progress("připravuji lhc");
  TLesniCelek& unit = *LesniCelek();
  unit.JakBylNacten = "Silvarex98-Paradox";
  if (!unit.HasOvr98()) unit.SetOvr98(std::move(ovr98_));
  TOvr98& ovr = *unit.GetOvr98();
  NactiLHC_DB98(unit.GetLHC(), ovr);
  Progress("načítám číselníky");
  NastavTabulkyCiselniku_DB98(*unit.GetCiselnik(), ovr);
  Progress("načítám PHS");
  unit.GetCiselNerion()->LoadSetsFromDir(unit.GetPHSNazev(), true);
  NactiCiselnikyPHS_DB98(*unit.GetCiselNerion(), ovr);

  Tb_Chyb.Close();
  Tb_Chyb.SetDatabaseName("DB_TX98");
  ZalozTabulkuChyb(Tb_Chyb);
  ApplyForestModelOptions(ovr, *unit.GetLHC());

  // The run reads the code lists and changes none of them.
  TCodeListsUnchanged ciselnikyBehu;
  // The forms' boxes stay for the run; their ticks are read for each division.
  const std::vector<TCislovanyBox> boxy = BoxyObouFormularu();
  TOddeleniMN* divisions = unit.GetLHC()->GetOddeleniMN();
  db::TField& odd = ovr.TB_ODD.FieldByName("ODD");
  ovr.TB_ODD.First();
  stav.PrvniHledaniP0135 = true;
  while (!ovr.TB_ODD.Eof() && !stav.PrerusitKontroly) {
    prubehOddeleni("Nact xx " + odd.AsString());
    // A division whose rows share an ID is not read (its refusal told with
    // the run's): the error table says it was not checked.
    if (const std::string odmitnuti = RepeatedIdRefusal(ovr); !odmitnuti.empty()) {
      ZapisRadekChyby(Tb_Chyb, odd.AsString(), 999, "Oddělení nebylo zkontrolováno. " + odmitnuti);
      Tb_Chyb.FlushBuffers();
    }
    TOddeleni* division = nullptr;
    NactiOddeleni_DB98(division, ovr, true);
    stav.ZpracujZpravy();
    if (!division) continue;
    divisions->SetNextElement(division);
    prubehOddeleni("Kont xx " + rtl::IntToStr(division->ODD));
    {
      // The checks neither add nor move code lists in the division.
      TCodeListLookupScope ciselnikyOddeleni;
      KontrolujOddeleni(*division, Tb_Chyb, SestavNastaveni(boxy));
    }
    // The division's findings go to the file now: a run that ends early
    // keeps them, and another program reading the table sees them.
    Tb_Chyb.FlushBuffers();
    stav.ZpracujZpravy();
    stav.PrvniHledaniP0135 = false;
    prubehOddeleni("");
    divisions->FreeElement(division);
  }
  ukazCekajici(std::chrono::steady_clock::now());
  if (SestavNastaveni(boxy).Obsahuje(116) && !stav.PrerusitKontroly) {
    KontrolaOddeleniP0110(Tb_Chyb, ovr.TB_ODD);
    Tb_Chyb.FlushBuffers();
  }
  if (stav.PrerusitKontroly) {
    stav.PrerusitKontroly = false;
    Progress("Kontroly přerušeny");
    ButPrer->SetCaption("Přerušení kontrol");
  } else {
    Progress("Kontroly provedeny");
  }
}

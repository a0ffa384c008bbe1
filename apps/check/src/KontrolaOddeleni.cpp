#include "probava/KontrolaOddeleni.h"

#include <array>
#include <cassert>
#include <cmath>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "AktualniPrvky.h"
#include "db/DataSet.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "probava/LuvenaTabulky.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"

TStavKontrol& StavKontrol() {
  static TStavKontrol stav;
  return stav;
}

namespace {

TOvladacP0110& OvladacP0110() {
  static TOvladacP0110 ovladac;
  return ovladac;
}

// The elements of a set in collection order, without a copy of the list.
template <class E, class F>
void ProKazdy(TPlanMnozina<E>* mn, F&& f) {
  if (!mn) return;
  const TElementList& items = mn->Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (E* e = ExactOrDynamicCast<E>(items[i])) f(*e);
}

// The current elements the walk has read down to the element of a level:
// the division's current compartment, and below it those that `Znamo` counts
// (1: the stand, 2: with the group, 3: with the storey, 4: with the storey's
// species set whose rows the walk goes through).
struct TZnamePrvky {
  TDilec* Dilec = nullptr;
  TPorost* Porost = nullptr;
  TPorostniSkupina* Skupina = nullptr;
  TEtaz* Etaz = nullptr;
  int Znamo = 0;
  TDrevinaMN* Dreviny = nullptr;
  // The storeys of the stand counted (from 1 on).
  TEtazePorostu* Etaze = nullptr;
};

// The current elements for the rules of one level, the ones the walk knows
// taken as they are and those below read; the earlier ones again after them
// (however the rules end).
class TPrvkyBehemUrovne {
 public:
  TPrvkyBehemUrovne(TOddeleni& o, const TZnamePrvky& z) : predchozi_(PrvkyUrovne()) {
    TPrvkyUrovne& u = PrvkyUrovne();
    u.Oddeleni = nullptr;  // read through the model
    u.Dilec = z.Dilec;
    TAktualniPrvky& a = u.Prvky;
    a.Porost = z.Znamo >= 1 ? z.Porost : z.Dilec ? z.Dilec->GetPorost() : nullptr;
    a.Skupina = z.Znamo >= 2 ? z.Skupina : a.Porost ? a.Porost->GetPorostniSkupina() : nullptr;
    a.Etaz = z.Znamo >= 3 ? z.Etaz : a.Skupina ? a.Skupina->GetEtaz() : nullptr;
    a.Drevina = nullptr;  // read at each use
    u.Dreviny = z.Znamo >= 4 ? z.Dreviny : nullptr;
    u.Etaze = z.Znamo >= 1 ? z.Etaze : nullptr;
#ifndef NDEBUG
    // The builds with checks prove that the walk knows them right.
    const TAktualniPrvky cteno = CtiAktualniPrvky(o);
    assert(u.Dilec == o.GetDilec() && a.Porost == cteno.Porost && a.Skupina == cteno.Skupina && a.Etaz == cteno.Etaz);
    assert(!u.Dreviny || u.Dreviny == a.Etaz->GetDrevinaMN());
#endif
    u.PocitaneZakmeneni.reset();
    u.MusiBytMZD.reset();
    u.Oddeleni = &o;
  }
  ~TPrvkyBehemUrovne() { PrvkyUrovne() = predchozi_; }
  TPrvkyBehemUrovne(const TPrvkyBehemUrovne&) = delete;
  TPrvkyBehemUrovne& operator=(const TPrvkyBehemUrovne&) = delete;

 private:
  TPrvkyUrovne predchozi_;
};

class TPruchod {
 public:
  // The rules the settings switch on are picked once for the walk (the
  // settings and the registered rules stay as they are while it runs).
  TPruchod(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni)
      : odd_(oddeleni), tab_(tabulka), set_(nastaveni) {
    size_t pocet = 0;
    for (int i = 0; i < kPocetUrovniPravidel; ++i) pocet += PravidlaUrovne(static_cast<TUrovenPravidla>(i)).size();
    zapnute_.reserve(pocet);
    for (int i = 0; i < kPocetUrovniPravidel; ++i) {
      od_[size_t(i)] = zapnute_.size();
      for (const TPravidlo& p : PravidlaUrovne(static_cast<TUrovenPravidla>(i)))
        if (p.Zapnuto(set_)) zapnute_.push_back(&p);
    }
    od_[kPocetUrovniPravidel] = zapnute_.size();
    std::span<const int> chranene = PoradiPravidel(TUrovenPravidla::DrevinaChranena);
    chranene_.reserve(chranene.size());
    for (int cislo : chranene) {
      const TPravidlo* p = NajdiPravidlo(TUrovenPravidla::DrevinaChranena, cislo);
      chranene_.push_back(p && p->Zapnuto(set_) ? p : nullptr);
    }
    const TPravidlo* p94 = NajdiPravidlo(TUrovenPravidla::DrevinaChranena, 94);
    p94_ = p94 && p94->Zapnuto(set_) ? p94 : nullptr;
  }

  // The rules of a level, with the current elements the walk knows.
  void Uroven(TUrovenPravidla uroven, const TZnamePrvky& znamo) {
    TPrvkyBehemUrovne prvky(odd_, znamo);
    const size_t u = static_cast<size_t>(uroven);
    for (size_t i = od_[u]; i < od_[u + 1]; ++i) zapnute_[i]->Telo(odd_, tab_, set_);
  }
  void Chyba999(const std::string& text, int uroven) { ZapisChybu(&odd_, tab_, 999, text, uroven); }
  void Zpravy() {
    if (StavKontrol().ZpracujZpravy) StavKontrol().ZpracujZpravy();
  }

  void Dilce();

 private:
  void Porosty(TDilec& dilec);
  void PlochyPorostu(const TZnamePrvky& znamo);
  void Skupiny(const TZnamePrvky& znamo);
  void Etaze(const TZnamePrvky& znamo);
  void Dreviny(const TZnamePrvky& znamo);
  void ChranenyBlok(TEtaz& etaz, const TZnamePrvky& znamo);
  void Zalesneni(const TZnamePrvky& znamo);

  TOddeleni& odd_;
  db::TDataSet& tab_;
  const TNastaveniKontrol& set_;
  // The rules switched on, level after level in the walk's order; those of
  // level i from od_[i] up to od_[i + 1].
  std::vector<const TPravidlo*> zapnute_;
  std::array<size_t, kPocetUrovniPravidel + 1> od_{};
  // The protected rules in their order, null where one is missing or off;
  // rule 94 for its second run.
  std::vector<const TPravidlo*> chranene_;
  const TPravidlo* p94_ = nullptr;
};

void TPruchod::Dilce() {
  TDilecMN* mn = odd_.GetDilecMN();
  ProKazdy(mn, [&](TDilec& dilec) {
    mn->SetJmenoAktualnihoPrvku(dilec.DIL);
    TDilec* aktualni = odd_.GetDilec();
    if (!aktualni) return Chyba999(" Dilec=nil.", uOddeleni);
    Uroven(TUrovenPravidla::Dilec, TZnamePrvky{aktualni});
    Porosty(*odd_.GetDilec());
  });
}

void TPruchod::Porosty(TDilec& dilec) {
  TPorostMN* mn = dilec.GetPorostMN();
  ProKazdy(mn, [&](TPorost& porost) {
    mn->SetJmenoAktualnihoPrvku(porost.POR);
    TPorost* aktualni = dilec.GetPorost();
    if (!aktualni) return Chyba999(" Porost=nil.", uDilec);
    // The stand's storeys counted once for the rules that ask about all of
    // them at each storey.
    TEtazePorostu etaze(*aktualni);
    const TZnamePrvky znamo{&dilec, aktualni, nullptr, nullptr, 1, nullptr, &etaze};
    Uroven(TUrovenPravidla::Porost, znamo);
    PlochyPorostu(znamo);
    Skupiny(znamo);
    // The builds with checks prove that no rule changed what was counted.
    assert(TStandStoreyCounts(*aktualni) == etaze.Pocty);
  });
}

void TPruchod::PlochyPorostu(const TZnamePrvky& znamo) {
  TPorost& porost = *znamo.Porost;
  TOstatniMN* ost = porost.GetOstatniMN();
  ProKazdy(ost, [&](TOstatni& o) {
    ost->SetJmenoAktualnihoPrvku(rtl::IntToStr(o.OP));
    if (!porost.GetOstatni()) return Chyba999(" Ostatni pozemek=nil.", uPorost);
    Uroven(TUrovenPravidla::Ostatni, znamo);
  });
  TJinyPozemekMN* jine = porost.GetJinyPozemekMN();
  ProKazdy(jine, [&](TJinyPozemek& j) {
    jine->SetAktualniPrvek(&j);
    if (!porost.GetJinyPozemek()) return Chyba999("Jiný pozemek=nil.", uPorost);
    Uroven(TUrovenPravidla::JinyPozemek, znamo);
  });
  TBezlesiMN* bzl = porost.GetBezlesiMN();
  ProKazdy(bzl, [&](TBezlesi& b) {
    bzl->SetAktualniPrvek(&b);
    if (!porost.GetBezlesi()) return Chyba999(" Bezlesi=nil.", uPorost);
    Uroven(TUrovenPravidla::Bezlesi, znamo);
  });
  TKategorie1MN* ktg = porost.GetKategorie1MN();
  ProKazdy(ktg, [&](TKategorie1& k) {
    ktg->SetJmenoAktualnihoPrvku(k.KATEGORIE);
    if (!ktg->GetKategorie1()) return Chyba999(" Kategorie=nil.", uPorost);
    Uroven(TUrovenPravidla::Kategorie, znamo);
  });
}

void TPruchod::Skupiny(const TZnamePrvky& znamo) {
  TPorost& porost = *znamo.Porost;
  TPorostniSkupinaMN* mn = porost.GetPorostniSkupinaMN();
  ProKazdy(mn, [&](TPorostniSkupina& s) {
    mn->SetJmenoAktualnihoPrvku(s.PSK);
    TPorostniSkupina* skupina = porost.GetPorostniSkupina();
    if (!skupina) return Chyba999(" PorostniSkupina=nil.", uPorost);
    Zpravy();
    const TZnamePrvky prvky{znamo.Dilec, znamo.Porost, skupina, nullptr, 2, nullptr, znamo.Etaze};
    Uroven(TUrovenPravidla::Skupina, prvky);
    Etaze(prvky);
  });
}

void TPruchod::Etaze(const TZnamePrvky& znamo) {
  TPorostniSkupina& skupina = *znamo.Skupina;
  TEtazMN* mn = skupina.GetEtazMN();
  ProKazdy(mn, [&](TEtaz& e) {
    mn->SetJmenoAktualnihoPrvku(e.ETAZ);
    TEtaz* etaz = skupina.GetEtaz();
    if (!etaz) return Chyba999(" Etáž=nil.", uSkupina);
    const TZnamePrvky prvky{znamo.Dilec, znamo.Porost, znamo.Skupina, etaz, 3, nullptr, znamo.Etaze};
    Uroven(TUrovenPravidla::Etaz, prvky);
    Dreviny(prvky);
    Zalesneni(prvky);
  });
}

void TPruchod::Dreviny(const TZnamePrvky& znamo) {
  TEtaz& etaz = *znamo.Etaz;
  TDrevinaMN* mn = etaz.GetDrevinaMN();
  const TZnamePrvky sDrevinami{znamo.Dilec, znamo.Porost, znamo.Skupina, znamo.Etaz, 4, mn, znamo.Etaze};
  ProKazdy(mn, [&](TDrevina& d) {
    // The rows are named by the normalised code without its padding.
    std::string zkratka = d.DR_ZKR;
    NormalizeDrZkr(zkratka);
    mn->SetJmenoAktualnihoPrvku(rtl::Trim(zkratka));
    TDrevina* drevina = mn->GetDrevina();
    if (!drevina) return Chyba999(" Dřevina=nil.\"" + d.DR_ZKR + "\"" + d.GetName() + "\"", uEtaz);
    Uroven(TUrovenPravidla::Drevina, sDrevinami);
    ChranenyBlok(etaz, sDrevinami);
    TPoskozeniMN* posk = drevina->GetPoskozeniMN();
    ProKazdy(posk, [&](TPoskozeni& p) {
      posk->SetJmenoAktualnihoPrvku(rtl::IntToStr(p.POSKOZ_D));
      if (!posk->GetPoskozeni()) return Chyba999(" Poskozeni=nil.", uEtaz);
      Uroven(TUrovenPravidla::Poskozeni, sDrevinami);
    });
  });
}

// Rules 65, 66, 94 and 95 under protection: a failure is shown with the step
// it happened in, rule 94 runs once more without protection and the walk
// goes on.
void TPruchod::ChranenyBlok(TEtaz& etaz, const TZnamePrvky& znamo) {
  // The rules read the current elements the walk knows, as a level's do.
  TPrvkyBehemUrovne prvky(odd_, znamo);
  int krok = 0;
  try {
    for (const TPravidlo* p : chranene_) {
      ++krok;
      if (p) p->Telo(odd_, tab_, set_);
    }
    krok = 5;
  } catch (const std::exception&) {
    TellRefused("Chyba " + rtl::IntToStr(krok) + " ve skupině " + etaz.GetCeleOznaceni());
    if (p94_) p94_->Telo(odd_, tab_, set_);
  }
}

void TPruchod::Zalesneni(const TZnamePrvky& znamo) {
  TZalesneniMN* mn = znamo.Etaz->GetZalesneniMN();
  ProKazdy(mn, [&](TZalesneni& z) {
    std::string druh = z.ZAL_DR;
    NormalizeDrZkr(druh);
    mn->SetJmenoAktualnihoPrvku(druh);
    if (!mn->GetZalesneni()) return Chyba999(" Zalesneni=nil.", uEtaz);
    Uroven(TUrovenPravidla::Zalesneni, znamo);
  });
}

std::string Plocha3(double value) { return rtl::FloatToStrF(value, 6, 3, rtl::DecimalSeparator()); }

// Releases the division's GIS reader however the walk ends.
class TLuvenaDivize {
 public:
  TLuvenaDivize() : luvena_(VytvorLuvenaNacti()) { StavKontrol().LuvenaNacti = luvena_.get(); }
  ~TLuvenaDivize() { StavKontrol().LuvenaNacti = nullptr; }
  TLuvenaDivize(const TLuvenaDivize&) = delete;
  TLuvenaDivize& operator=(const TLuvenaDivize&) = delete;
  TLuvenaTabulky& operator*() { return *luvena_; }
  TLuvenaTabulky* operator->() { return luvena_.get(); }

 private:
  std::unique_ptr<TLuvenaTabulky> luvena_;
};

}  // namespace

void SetOvladacP0110(TOvladacP0110 ovladac) { OvladacP0110() = std::move(ovladac); }

void KontrolujOddeleni(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni) {
  TStavKontrol& stav = StavKontrol();
  TLuvenaDivize luvena;
  const std::string odd = rtl::IntToStr(oddeleni.ODD);
  if (nastaveni.Obsahuje(72)) {
    if (luvena->VyhledejP0110(oddeleni.ODD, stav.PrvniHledaniP0110)) {
      stav.PrvniHledaniP0110 = false;
      if (OvladacP0110()) OvladacP0110()(oddeleni, tabulka, nastaveni, *luvena);
    } else {
      ZapisChybu(&oddeleni, tabulka, 72, "Oddělení \"" + odd + "\" neni v P0110.", uOddeleni);
    }
    luvena->UvolniP0110();
  }
  if (nastaveni.Obsahuje(103)) {
    if (luvena->VyhledejP0135(oddeleni.ODD, stav.PrvniHledaniP0135)) {
      stav.PrvniHledaniP0135 = false;
      if (db::TDataSet* q = luvena->GetQ_P0135()) NactiP0135DoSkupin(oddeleni, tabulka, *q);
    }
    KontrolaTezbyP0135(oddeleni, tabulka);
    luvena->UvolniP0135();
  }
  TPruchod(oddeleni, tabulka, nastaveni).Dilce();
}

void NactiP0135DoSkupin(TOddeleni& oddeleni, db::TDataSet& tabulka, db::TDataSet& q) {
  oddeleni.ClearTO_P_P0135();
  db::TField& fDilec = q.FieldByName("DILEC");
  db::TField& fPorost = q.FieldByName("POROST");
  db::TField& fSkupina = q.FieldByName("SKUPINA");
  db::TField& fPlocha = q.FieldByName("PLOCHA");
  db::TField& fSrafa = q.FieldByName("KOD_SRF");
  db::TField* fProcento = q.FindField("PROCENTO");
  db::TField* fCislo = q.FindField("CISLO");
  TDilecMN* dilce = oddeleni.GetDilecMN();
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string dil = fDilec.AsString(), por = fPorost.AsString(), psk = fSkupina.AsString();
    const double plocha = fPlocha.AsFloat();
    const int32_t srafa = static_cast<int32_t>(fSrafa.AsInteger());
    const double procento = fProcento ? fProcento->AsFloat() : 100;
    int chybi = -1;
    TPorostniSkupina* skupina = nullptr;
    dilce->SetJmenoAktualnihoPrvku(dil);
    if (TDilec* dilec = oddeleni.GetDilec()) {
      dilec->GetPorostMN()->SetJmenoAktualnihoPrvku(por);
      if (TPorost* porost = dilec->GetPorost()) {
        porost->GetPorostniSkupinaMN()->SetJmenoAktualnihoPrvku(psk);
        skupina = porost->GetPorostniSkupina();
        if (!skupina) chybi = uPorost;
      } else {
        chybi = uDilec;
      }
    } else {
      chybi = uOddeleni;
    }
    if (skupina) {
      skupina->SRAFA = srafa;
      skupina->ProcTO_P0135 = procento;
      skupina->SetPl_Zasahu_P0135(skupina->GetPl_Zasahu_P0135() + plocha);
    } else {
      ZapisChybu(&oddeleni, tabulka, 103,
                 "Skupina \"" + rtl::IntToStr(oddeleni.ODD) + dil + por + psk +
                     "\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je " +
                     (fCislo ? fCislo->AsString() : std::string()),
                 chybi);
    }
  }
}

void KontrolaTezbyP0135(TOddeleni& oddeleni, db::TDataSet& tabulka) {
  TDilecMN* dilce = oddeleni.GetDilecMN();
  ProKazdy(dilce, [&](TDilec& dilec) {
    dilce->SetAktualniPrvek(&dilec);
    TPorostMN* porosty = dilec.GetPorostMN();
    ProKazdy(porosty, [&](TPorost& porost) {
      porosty->SetAktualniPrvek(&porost);
      TPorostniSkupinaMN* skupiny = porost.GetPorostniSkupinaMN();
      ProKazdy(skupiny, [&](TPorostniSkupina& skupina) {
        skupiny->SetAktualniPrvek(&skupina);
        if (skupina.Proc_P0135 < 0.001) skupina.Proc_P0135 = 100;
        const double P = static_cast<double>(rtl::RoundHalfEven(skupina.PlochyZasahu[0] * skupina.Proc_P0135)) / 100;
        const double T = skupina.GetSkup_TO_P();
        if (SameFloat(3, T, P)) return;
        std::string zprava;
        if (T < 0.001)
          zprava = "V P0135 je těžba " + Plocha3(P) + " , ale v zápisníku chybí.";
        else if (P < 0.001)
          zprava = "V zápisníku je těžba " + Plocha3(T) + ", ale v P0135 chybí.";
        else if (std::fabs(P - T) > 0.03 && std::fabs(1 - P / T) > 0.15)
          zprava = "V P0135 je těžba " + Plocha3(P) + " ha , ale v zápisníku je " + Plocha3(T) + " ha.";
        if (!zprava.empty()) ZapisChybu(&oddeleni, tabulka, 103, zprava, uSkupina);
      });
    });
  });
}

void KontrolaOddeleniP0110(db::TDataSet& tabulka, db::TDataSet& oddeleni) {
  std::unique_ptr<TLuvenaTabulky> luvena = VytvorLuvenaNacti();
  luvena->CestaP0110ODD = rtl::ExtractFilePath(CestaLuveny()) + "P0110.dbf";
  db::TDataSet* q = luvena->vyhledejQ_P0110ODD() ? luvena->GetQ_P0110ODD() : nullptr;
  if (!q || !q->Active()) {
    ZapisRadekChyby(tabulka, "", 116, "Tabulku P0110 nelze otevřít, kontrola 116 neproběhla.");
    return;
  }
  // The plan's divisions read once: moving the division table moves every
  // table of its rows with it.
  std::unordered_set<std::string> vPlanu;
  db::TField& fOdd = oddeleni.FieldByName("ODD");
  for (oddeleni.First(); !oddeleni.Eof(); oddeleni.Next()) vPlanu.insert(RemoveSpaces(fOdd.AsString()));
  db::TField& fOddeleni = q->FieldByName("ODDELENI");
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string v = RemoveSpaces(fOddeleni.AsString());
    if (!vPlanu.count(v)) ZapisRadekChyby(tabulka, v, 116, "Oddeleni je v P0110 ale chybí v silvarexu");
  }
}

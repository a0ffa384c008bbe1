#include "probava/TabulkaChyb.h"

#include "AktualniPrvky.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Numbers.h"

void ZalozTabulkuChyb(db::TTable& tabulka) {
  tabulka.Close();
  tabulka.SetTableName(kTabulkaChyb);
  tabulka.TableType = db::ttDBase;
  tabulka.Exclusive = true;
  tabulka.FieldDefs.Clear();
  struct Sloupec {
    const char* jmeno;
    int delka;
  };
  for (const Sloupec& s : {Sloupec{"Odd", 4}, Sloupec{"Dil", 1}, Sloupec{"Por", 1}, Sloupec{"Skup", 12},
                           Sloupec{"Etaz", 3}, Sloupec{"CisKont", 4}, Sloupec{"Poznamka", 250}})
    tabulka.FieldDefs.Add(s.jmeno, db::ftString, s.delka);
  tabulka.CreateTable();
  tabulka.Exclusive = false;
  tabulka.Open();
}

namespace {

void Nastav(db::TDataSet& tabulka, const char* sloupec, const std::string& hodnota) {
  tabulka.FieldByName(sloupec).SetAsString(hodnota);
}

void Uzavri(db::TDataSet& tabulka, int cislo, const std::string& poznamka) {
  Nastav(tabulka, "CisKont", rtl::IntToStr(cislo));
  Nastav(tabulka, "Poznamka", poznamka);
  tabulka.Post();
}

}  // namespace

void ZapisChybu(TOddeleni* oddeleni, db::TDataSet& tabulka, int cisloKontroly, const std::string& zprava,
                int uroven) {
  tabulka.Append();
  if (!oddeleni) return Uzavri(tabulka, cisloKontroly, "Oddeleni=NIL");
  Nastav(tabulka, "Odd", rtl::IntToStr(oddeleni->ODD));
  // The current elements as the walk of the division read them for the
  // level's rules (read through the model outside the walk).
  if (uroven >= uDilec) {
    TDilec* dilec = AktualniDilec(*oddeleni);
    if (!dilec) return Uzavri(tabulka, cisloKontroly, "Dilec=NIL");
    Nastav(tabulka, "Dil", dilec->DIL);
    if (uroven >= uPorost) {
      TPorost* porost = AktualniPorost(*oddeleni);
      if (!porost) return Uzavri(tabulka, cisloKontroly, "Porost=NIL");
      Nastav(tabulka, "Por", porost->POR);
      if (uroven >= uSkupina) {
        TPorostniSkupina* skupina = AktualniSkupina(*oddeleni);
        if (!skupina) return Uzavri(tabulka, cisloKontroly, "porostniSkupina=NIL");
        Nastav(tabulka, "Skup", skupina->PSK);
        if (uroven >= uEtaz) {
          TEtaz* etaz = AktualniEtaz(*oddeleni);
          if (!etaz) return Uzavri(tabulka, cisloKontroly, "Etaz =NIL");
          Nastav(tabulka, "Etaz", etaz->ETAZ);
        }
      }
    }
  }
  Uzavri(tabulka, cisloKontroly, zprava);
}

void ZapisRadekChyby(db::TDataSet& tabulka, const std::string& odd, int cisloKontroly, const std::string& zprava) {
  tabulka.Append();
  Nastav(tabulka, "Odd", odd);
  Uzavri(tabulka, cisloKontroly, zprava);
}

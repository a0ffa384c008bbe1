#include "probava/TabulkaChyb.h"

#include <string_view>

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

// The columns of the table a finding is written to.
enum TSloupec { sOdd, sDil, sPor, sSkup, sEtaz, sCisKont, sPoznamka };

// A column found by its name once, then known by its place for as long as
// the field there is still the one found (a table opened again, or another
// table, is searched anew).
db::TField& Sloupec(db::TDataSet& tabulka, TSloupec sloupec) {
  struct TMisto {
    const char* Jmeno;
    int Poradi = -1;
    db::TField* Pole = nullptr;
    std::string Nazev;  // the name of the field found, as the table spells it
  };
  static TMisto mista[] = {{"Odd", -1, nullptr, {}},  {"Dil", -1, nullptr, {}},     {"Por", -1, nullptr, {}},
                           {"Skup", -1, nullptr, {}}, {"Etaz", -1, nullptr, {}},    {"CisKont", -1, nullptr, {}},
                           {"Poznamka", -1, nullptr, {}}};
  TMisto& m = mista[sloupec];
  if (m.Poradi >= 0 && m.Poradi < tabulka.FieldCount() && &tabulka.Fields(m.Poradi) == m.Pole &&
      m.Pole->FieldName == m.Nazev)
    return *m.Pole;
  db::TField& pole = tabulka.FieldByName(m.Jmeno);
  for (int i = 0; i < tabulka.FieldCount(); ++i)
    if (&tabulka.Fields(i) == &pole) {
      m.Poradi = i;
      m.Pole = &pole;
      m.Nazev = pole.FieldName;
    }
  return pole;
}

// The row of a finding, put together field by field and appended whole.
db::Record& NovyRadek(db::TDataSet& tabulka) {
  static thread_local db::Record radek;
  radek.resize(size_t(tabulka.FieldCount()));
  for (db::Value& v : radek) v.SetNull();
  return radek;
}

// The value without the spaces at its end: the table stores the same bytes
// (its fields are padded with spaces) and reads the value back without them,
// so the appended row is known as written and not read again.
void Nastav(db::Record& radek, db::TDataSet& tabulka, TSloupec sloupec, std::string_view hodnota) {
  while (!hodnota.empty() && hodnota.back() == ' ') hodnota.remove_suffix(1);
  db::Value& v = radek[size_t(Sloupec(tabulka, sloupec).Index())];
  if (hodnota.empty()) v.SetNull();
  else v.SetText(hodnota);
}

// A number in its decimal digits (as IntToStr writes it), made in place.
void NastavCislo(db::Record& radek, db::TDataSet& tabulka, TSloupec sloupec, int64_t cislo) {
  Nastav(radek, tabulka, sloupec, rtl::IntDigits(cislo).View());
}

void Uzavri(db::Record& radek, db::TDataSet& tabulka, int cislo, const std::string& poznamka) {
  NastavCislo(radek, tabulka, sCisKont, cislo);
  Nastav(radek, tabulka, sPoznamka, poznamka);
  tabulka.AppendRecord(radek);
}

}  // namespace

void ZapisChybu(TOddeleni* oddeleni, db::TDataSet& tabulka, int cisloKontroly, const std::string& zprava,
                int uroven) {
  db::Record& radek = NovyRadek(tabulka);
  if (!oddeleni) return Uzavri(radek, tabulka, cisloKontroly, "Oddeleni=NIL");
  NastavCislo(radek, tabulka, sOdd, oddeleni->ODD);
  // The current elements as the walk of the division read them for the
  // level's rules (read through the model outside the walk).
  if (uroven >= uDilec) {
    TDilec* dilec = AktualniDilec(*oddeleni);
    if (!dilec) return Uzavri(radek, tabulka, cisloKontroly, "Dilec=NIL");
    Nastav(radek, tabulka, sDil, dilec->DIL);
    if (uroven >= uPorost) {
      TPorost* porost = AktualniPorost(*oddeleni);
      if (!porost) return Uzavri(radek, tabulka, cisloKontroly, "Porost=NIL");
      Nastav(radek, tabulka, sPor, porost->POR);
      if (uroven >= uSkupina) {
        TPorostniSkupina* skupina = AktualniSkupina(*oddeleni);
        if (!skupina) return Uzavri(radek, tabulka, cisloKontroly, "porostniSkupina=NIL");
        Nastav(radek, tabulka, sSkup, skupina->PSK);
        if (uroven >= uEtaz) {
          TEtaz* etaz = AktualniEtaz(*oddeleni);
          if (!etaz) return Uzavri(radek, tabulka, cisloKontroly, "Etaz =NIL");
          Nastav(radek, tabulka, sEtaz, etaz->ETAZ);
        }
      }
    }
  }
  Uzavri(radek, tabulka, cisloKontroly, zprava);
}

void ZapisRadekChyby(db::TDataSet& tabulka, const std::string& odd, int cisloKontroly, const std::string& zprava) {
  db::Record& radek = NovyRadek(tabulka);
  Nastav(radek, tabulka, sOdd, odd);
  Uzavri(radek, tabulka, cisloKontroly, zprava);
}

#include "probava/LuvenaTabulky.h"

#include <map>
#include <vector>

#include "db/MemTable.h"
#include "db/Query.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "unit/LuvenaNacti.h"

namespace {

TLuvenaFactory& Factory() {
  static TLuvenaFactory factory;
  return factory;
}

// A GIS table of a run in memory: the file's columns after two leading ones
// (the division and the row's place in the finder's order) that make the
// key, so that a range gives a division's rows in the order the finder gives them.
struct TTabulkaBehu {
  std::string Cesta;  // the table read; empty: nothing kept
  db::TMemTable Radky;
  // Whether the finder would open the kept table without its dialog (the
  // folder of rdz.ini LUVENA), asked once for the table kept; by its name.
  std::map<std::string, bool, std::less<>> Otevrela;

  static constexpr const char* kOdd = "SX_ODDELENI";
  static constexpr const char* kPoradi = "SX_PORADI";

  void Zapomen() {
    Cesta.clear();
    Otevrela.clear();
    Radky.Close();
  }
  // Reads the table at `cesta`; false (nothing kept) when it cannot be read.
  bool Nacti(const std::string& cesta) {
    Zapomen();
    // The rows of "Select * from '<cesta>' ORDER BY ODDELENI,DILEC,POROST,SKUPINA".
    db::TSortedTableRows q;
    q.TablePath = cesta;
    q.SortKeys = {"ODDELENI", "DILEC", "POROST", "SKUPINA"};
    try {
      q.Open();
    } catch (const std::exception&) {
      return false;
    }
    db::TField* odd = q.FindField("ODDELENI");
    if (!odd) return false;
    Radky.FieldDefs.Clear();
    Radky.IndexDefs.Clear();
    Radky.FieldDefs.Add(kOdd, db::ftInteger);
    Radky.FieldDefs.Add(kPoradi, db::ftInteger);
    for (int i = 0; i < q.FieldCount(); ++i)
      Radky.FieldDefs.Add(q.Fields(i).FieldName, q.Fields(i).DataType, q.Fields(i).Size);
    Radky.IndexDefs.Add("", std::string(kOdd) + ";" + kPoradi, db::ixPrimary);
    Radky.CreateTable();
    // The rows in the query's order, after the two key columns, added at once.
    std::vector<db::TField*> pole;
    for (int i = 0; i < q.FieldCount(); ++i) pole.push_back(&q.Fields(i));
    std::vector<db::Record> radky;
    int poradi = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      db::Record r;
      r.reserve(pole.size() + 2);
      r.push_back(db::Value::Int(odd->AsInteger()));
      r.push_back(db::Value::Int(++poradi));
      for (db::TField* f : pole) r.push_back(f->Value());
      radky.push_back(std::move(r));
    }
    Radky.AddRows(radky);
    Radky.Open();
    Cesta = cesta;
    Otevrela.clear();
    return true;
  }
  // The rows of the division when the finder would open the kept table
  // without its dialog (the folder of rdz.ini LUVENA); false when it would
  // open another table or the division has no rows.
  bool Vyber(int32_t odd, const std::string& tabulka) {
    if (Cesta.empty()) return false;
    auto otevrela = Otevrela.find(tabulka);
    if (otevrela == Otevrela.end()) {
      const std::string luvena = CestaLuveny();
      const size_t at = luvena.find_last_of("\\/");
      const std::string slozka = at == std::string::npos ? luvena : luvena.substr(0, at);
      otevrela = Otevrela
                     .emplace(tabulka, !slozka.empty() && rtl::DirectoryExists(slozka) &&
                                           rtl::ExcludeTrailingPathDelimiter(slozka) + "\\" + tabulka + ".dbf" == Cesta)
                     .first;
    }
    if (!otevrela->second) return false;
    Radky.SetRange({db::Value::Int(odd)}, {db::Value::Int(odd)});
    Radky.First();
    return !Radky.Eof();
  }
  // After the finder found the division in the table at `cesta`: that table
  // kept for the run's later divisions.
  void Nalezena(const std::string& cesta) {
    if (Cesta != cesta && !Nacti(cesta)) Zapomen();
  }
};

TTabulkaBehu& P0110Behu() {
  static TTabulkaBehu behu;
  return behu;
}
TTabulkaBehu& P0135Behu() {
  static TTabulkaBehu behu;
  return behu;
}

}  // namespace

void ZapomenTabulkyGisBehu() {
  P0110Behu().Zapomen();
  P0135Behu().Zapomen();
}

void SetLuvenaFactory(TLuvenaFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TLuvenaTabulky> VytvorLuvenaNacti() {
  if (Factory()) return Factory()();
  return std::make_unique<TLuvenaNactiTabulky>();
}

std::string CestaLuveny() { return rtl::TIniFile(LuvenaSettingsFile()).ReadString("DATABASE", "LUVENA", "C:\\"); }

TLuvenaNactiTabulky::TLuvenaNactiTabulky() : luvena_(std::make_unique<tLuvenaNacti>()) {}
TLuvenaNactiTabulky::~TLuvenaNactiTabulky() = default;

bool TLuvenaNactiTabulky::VyhledejP0110(int32_t odd, bool zobrazitDialog) {
  TTabulkaBehu& behu = P0110Behu();
  if (!zobrazitDialog && behu.Vyber(odd, "P0110")) {
    p0110_ = &behu.Radky;
    return true;
  }
  p0110_ = luvena_->GetQ_P0110();
  if (!luvena_->VyhledejP0110(odd, "", "", "", zobrazitDialog, 0)) return false;
  behu.Nalezena(luvena_->AdresarLuveny);  // this division keeps the finder's own query
  return true;
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0110() { return p0110_ ? p0110_ : luvena_->GetQ_P0110(); }
bool TLuvenaNactiTabulky::VyhledejP0135(int32_t odd, bool zobrazitDialog) {
  TTabulkaBehu& behu = P0135Behu();
  if (!zobrazitDialog && behu.Vyber(odd, "P0135")) {
    p0135_ = &behu.Radky;
    return true;
  }
  p0135_ = luvena_->GetQ_P0135();
  if (!luvena_->VyhledejP0135(odd, zobrazitDialog)) return false;
  behu.Nalezena(luvena_->AdresarLuveny);
  return true;
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0135() { return p0135_ ? p0135_ : luvena_->GetQ_P0135(); }
void TLuvenaNactiTabulky::UvolniP0110() {
  luvena_->GetQ_P0110()->Close();
  p0110_ = nullptr;
}
void TLuvenaNactiTabulky::UvolniP0135() {
  luvena_->GetQ_P0135()->Close();
  p0135_ = nullptr;
}

bool TLuvenaNactiTabulky::vyhledejQ_P0110ODD() {
  luvena_->AdresarLuveny = CestaP0110ODD;
  luvena_->vyhledejQ_P0110ODD();
  return luvena_->GetQ_P0110ODD()->Active();
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0110ODD() { return luvena_->GetQ_P0110ODD(); }

#include "probava/LuvenaTabulky.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "db/Errors.h"
#include "db/Query.h"
#include "db/TableFile.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "unit/LuvenaNacti.h"

namespace {

TLuvenaFactory& Factory() {
  static TLuvenaFactory factory;
  return factory;
}

// The division whose rows the finder's filter "ODDELENI=<number>" takes a
// row for: a text written as the number is, a number of that whole value;
// false for a row no such filter takes (null, other texts, a fraction).
bool CisloOddeleni(const db::Value& v, int32_t& odd) {
  switch (v.kind()) {
    case db::Value::Kind::Integer: case db::Value::Kind::Boolean: {
      const int64_t i = v.AsInteger();
      if (i < INT32_MIN || i > INT32_MAX) return false;
      odd = static_cast<int32_t>(i);
      return true;
    }
    case db::Value::Kind::Float: {
      const double d = v.AsFloat();
      if (!(d >= INT32_MIN && d <= INT32_MAX) || d != std::floor(d)) return false;
      odd = static_cast<int32_t>(d);
      return true;
    }
    case db::Value::Kind::Text: {
      const std::string& text = *v.Chars();
      int32_t n = 0;
      const auto [end, chyba] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (chyba != std::errc() || end != text.data() + text.size() || std::to_string(n) != text) return false;
      odd = n;
      return true;
    }
    default: return false;
  }
}

// The rows of one division of a table a run keeps: a read-only table file
// whose row i is row Mista[i] of the kept table, read there in place.
class TRadkyOddeleniSouboru : public db::TableFile {
 public:
  TRadkyOddeleniSouboru(const db::TableFile& zdroj, const std::vector<int64_t>& mista)
      : TableFile(zdroj.Path(), db::OpenMode::ReadOnly), zdroj_(zdroj), mista_(&mista) {
    fields_ = zdroj.Fields();
  }
  const db::TableFile& Zdroj() const { return zdroj_; }
  // From now on the rows `mista` of the same table (a change of the file for
  // the data sets over it).
  void Ukaz(const std::vector<int64_t>& mista) {
    mista_ = &mista;
    ++changes_;
  }
  db::TableFormat Format() const override { return db::TableFormat::Memory; }
  int64_t RecordCount() const override { return int64_t(mista_->size()); }
  db::Value Get(int64_t pos, int field) const override { return zdroj_.Get(Misto(pos), field); }
  void ReadInto(int64_t pos, db::Record& row) const override { zdroj_.ReadInto(Misto(pos), row); }
  int64_t Insert(const db::Record&) override { return Odmitni(); }
  int64_t Update(int64_t, const db::Record&) override { return Odmitni(); }
  void Delete(int64_t) override { Odmitni(); }
  void Empty() override { Odmitni(); }
  void Flush() override {}
  void AddIndex(const db::IndexDef&) override { Odmitni(); }
  void DeleteIndex(std::string_view) override { Odmitni(); }

 private:
  int64_t Misto(int64_t pos) const { return mista_->at(size_t(pos)); }
  int64_t Odmitni() const {
    CheckWritable();
    throw db::EDatabaseError("Table is read only.\nTable: " + path_, db::DbError::ReadOnly);
  }
  const db::TableFile& zdroj_;
  const std::vector<int64_t>* mista_;
};

// A data set over the rows of one division of a kept table.
class TRadkyOddeleni : public db::TDataSet {
 public:
  // Shows the rows `mista` of the table file `zdroj` (both outlive the data
  // set's being open); open over the same table, the data set stays open
  // with its fields and goes over the new rows from its next move (First).
  void Ukaz(const db::TableFile& zdroj, const std::vector<int64_t>& mista) {
    if (Active() && soubor_ && &soubor_->Zdroj() == &zdroj) return soubor_->Ukaz(mista);
    Close();
    handle_ = std::make_shared<db::TableHandle>();
    auto soubor = std::make_unique<TRadkyOddeleniSouboru>(zdroj, mista);
    soubor_ = soubor.get();
    handle_->file = std::move(soubor);
    Open();
  }

 protected:
  std::shared_ptr<db::TableHandle> OpenHandle() override { return handle_; }
  void CloseHandle() override { soubor_ = nullptr; }
  bool ReadOnlyView() const override { return true; }

 private:
  TRadkyOddeleniSouboru* soubor_ = nullptr;  // the file of handle_ while open
};

// A GIS table of a run in memory: the rows of "Select * from '<cesta>'
// ORDER BY ODDELENI,DILEC,POROST,SKUPINA" kept open, with the places of each
// division's rows in that order, so that a division's rows come in the
// order the finder gives them.
struct TTabulkaBehu {
  std::string Cesta;  // the table read; empty: nothing kept
  db::TSortedTableRows Zdroj;
  std::unordered_map<int32_t, std::vector<int64_t>> Mista;  // by division
  TRadkyOddeleni Radky;
  // Whether the finder would open the kept table without its dialog (the
  // folder of rdz.ini LUVENA), asked once for the table kept; by its name.
  std::map<std::string, bool, std::less<>> Otevrela;

  void Zapomen() {
    Cesta.clear();
    Otevrela.clear();
    Radky.Close();
    Mista.clear();
    Zdroj.Close();
  }
  // Reads the table at `cesta`; false (nothing kept) when it cannot be read.
  bool Nacti(const std::string& cesta) {
    Zapomen();
    Zdroj.TablePath = cesta;
    Zdroj.SortKeys = {"ODDELENI", "DILEC", "POROST", "SKUPINA"};
    try {
      Zdroj.Open();
    } catch (const std::exception&) {
      return false;
    }
    db::TField* odd = Zdroj.FindField("ODDELENI");
    if (!odd) {
      Zdroj.Close();
      return false;
    }
    // Without an index or a range the data set's rows are the file's rows:
    // each division read from the file's rows (the rows of one division
    // follow each other, their values told once).
    const db::TableFile& soubor = *Zdroj.File();
    const int sloupec = odd->FieldNo() - 1;
    db::Value predchozi;
    bool platne = false;
    int32_t cislo = 0;
    auto pridej = [&](int64_t misto, const db::Value& hodnota) {
      if (misto == 0 || hodnota != predchozi) {
        platne = CisloOddeleni(hodnota, cislo);
        predchozi = hodnota;
      }
      if (platne) Mista[cislo].push_back(misto);
    };
    if (sloupec >= 0) {
      for (int64_t misto = 0, pocet = soubor.RecordCount(); misto < pocet; ++misto) pridej(misto, soubor.Get(misto, sloupec));
    } else {
      int64_t misto = 0;
      for (Zdroj.First(); !Zdroj.Eof(); Zdroj.Next()) pridej(misto++, odd->Value());
    }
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
    // The same file, however its path is written ("/" or "\\", letter case).
    if (otevrela == Otevrela.end())
      otevrela = Otevrela.emplace(tabulka, rtl::LocalPath(LuvenaTableTried(tabulka)) == rtl::LocalPath(Cesta)).first;
    if (!otevrela->second) return false;
    auto mista = Mista.find(odd);
    if (mista == Mista.end()) return false;
    Radky.Ukaz(*Zdroj.File(), mista->second);
    Radky.First();
    return !Radky.Eof();
  }
  // The rows of the division in the table at `cesta` (none when it lacks
  // the division), that table read and kept in place of the one kept
  // before; null (nothing kept) when it cannot be read.
  db::TDataSet* Oddeleni(const std::string& cesta, int32_t odd) {
    static const std::vector<int64_t> kZadne;
    if (Cesta != cesta && !Nacti(cesta)) return nullptr;
    auto mista = Mista.find(odd);
    Radky.Ukaz(*Zdroj.File(), mista == Mista.end() ? kZadne : mista->second);
    return &Radky;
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

namespace {
// The finder's search `hledej`, the tables it tries taken from the run's
// copy `behu`; `kde` gets where the division's rows are: the copy's, or the
// finder's query (`dotaz`) where the copy could not give them.
template <class Hledej, class Dotaz>
bool HledejZKopie(tLuvenaNacti& luvena, TTabulkaBehu& behu, db::TDataSet*& kde, Hledej hledej, Dotaz dotaz) {
  db::TDataSet* radky = nullptr;
  luvena.RadkyOddeleni = [&](const std::string& cesta, int32_t o) { return radky = behu.Oddeleni(cesta, o); };
  // The finder keeps no hook into this frame, however the search ends.
  struct TOdpoj {
    tLuvenaNacti& l;
    ~TOdpoj() { l.RadkyOddeleni = nullptr; }
  } odpoj{luvena};
  const bool nalezena = hledej();
  kde = nalezena && radky ? radky : dotaz();
  if (nalezena) behu.Nalezena(luvena.AdresarLuveny);
  return nalezena;
}
}  // namespace

bool TLuvenaNactiTabulky::VyhledejP0110(int32_t odd, bool zobrazitDialog) {
  TTabulkaBehu& behu = P0110Behu();
  if (!zobrazitDialog && behu.Vyber(odd, "P0110")) {
    p0110_ = &behu.Radky;
    return true;
  }
  return HledejZKopie(
      *luvena_, behu, p0110_, [&] { return luvena_->VyhledejP0110(odd, "", "", "", zobrazitDialog, 0); },
      [&] { return luvena_->GetQ_P0110(); });
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0110() { return p0110_ ? p0110_ : luvena_->GetQ_P0110(); }
bool TLuvenaNactiTabulky::VyhledejP0135(int32_t odd, bool zobrazitDialog) {
  TTabulkaBehu& behu = P0135Behu();
  if (!zobrazitDialog && behu.Vyber(odd, "P0135")) {
    p0135_ = &behu.Radky;
    return true;
  }
  return HledejZKopie(
      *luvena_, behu, p0135_, [&] { return luvena_->VyhledejP0135(odd, zobrazitDialog); },
      [&] { return luvena_->GetQ_P0135(); });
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
  // The divisions read from the table file; the finder's query (with its
  // message) where the file cannot be read so.
  if (!p0110odd_) p0110odd_ = std::make_unique<db::TDistinctTableValues>();
  p0110odd_->Close();
  p0110odd_->TablePath = CestaP0110ODD;
  p0110odd_->Column = "ODDELENI";
  try {
    p0110odd_->Open();
    return true;
  } catch (const std::exception&) {
    p0110odd_->Close();
  }
  luvena_->AdresarLuveny = CestaP0110ODD;
  luvena_->vyhledejQ_P0110ODD();
  return luvena_->GetQ_P0110ODD()->Active();
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0110ODD() {
  return p0110odd_ && p0110odd_->Active() ? static_cast<db::TDataSet*>(p0110odd_.get()) : luvena_->GetQ_P0110ODD();
}

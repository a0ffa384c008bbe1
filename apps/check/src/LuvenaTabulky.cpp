#include "probava/LuvenaTabulky.h"

#include <vector>

#include "db/MemTable.h"
#include "db/Query.h"
#include "framework/Utilities.h"
#include "rtl/IniFiles.h"
#include "unit/LuvenaNacti.h"

namespace {

TLuvenaFactory& Factory() {
  static TLuvenaFactory factory;
  return factory;
}

// The whole P0110 of a run in memory: the file's columns after two leading
// ones (the division and the row's place in the finder's order) that make the
// key, so that a range gives a division's rows in the order the finder gives them.
struct TP0110Behu {
  std::string Cesta;  // the table read; empty: nothing kept
  db::TMemTable Radky;

  static constexpr const char* kOdd = "SX_ODDELENI";
  static constexpr const char* kPoradi = "SX_PORADI";

  void Zapomen() {
    Cesta.clear();
    Radky.Close();
  }
  // Reads the table at `cesta`; false (nothing kept) when it cannot be read.
  bool Nacti(const std::string& cesta) {
    Zapomen();
    db::TQuery q;
    q.SQL.Add("Select * from ");
    q.SQL.Add("'" + DoubleApostrophes(cesta) + "'");
    q.SQL.Add("ORDER BY ODDELENI,DILEC,POROST,SKUPINA ;");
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
    Radky.Open();
    std::vector<db::TField*> cil;
    for (int i = 0; i < q.FieldCount(); ++i) cil.push_back(&Radky.Fields(i + 2));
    int poradi = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      Radky.Append();
      Radky.Fields(0).SetAsInteger(odd->AsInteger());
      Radky.Fields(1).SetAsInteger(++poradi);
      for (int i = 0; i < q.FieldCount(); ++i) cil[size_t(i)]->SetValue(q.Fields(i).Value());
      Radky.Post();
    }
    Cesta = cesta;
    return true;
  }
  // The rows of the division as the view of Radky; false when it has none.
  bool Vyber(int32_t odd) {
    Radky.SetRange({db::Value::Int(odd)}, {db::Value::Int(odd)});
    Radky.First();
    return !Radky.Eof();
  }
};

TP0110Behu& P0110Behu() {
  static TP0110Behu behu;
  return behu;
}

}  // namespace

void ZapomenP0110Behu() { P0110Behu().Zapomen(); }

void SetLuvenaFactory(TLuvenaFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TLuvenaTabulky> VytvorLuvenaNacti() {
  if (Factory()) return Factory()();
  return std::make_unique<TLuvenaNactiTabulky>();
}

std::string CestaLuveny() { return rtl::TIniFile(LuvenaSettingsFile()).ReadString("DATABASE", "LUVENA", "C:\\"); }

TLuvenaNactiTabulky::TLuvenaNactiTabulky() : luvena_(std::make_unique<tLuvenaNacti>()) {}
TLuvenaNactiTabulky::~TLuvenaNactiTabulky() = default;

bool TLuvenaNactiTabulky::VyhledejP0110(int32_t odd, bool zobrazitDialog) {
  TP0110Behu& behu = P0110Behu();
  // Without the dialog the finder opens the table rdz.ini names.
  if (!zobrazitDialog && !behu.Cesta.empty() && behu.Cesta == CestaLuveny() && behu.Vyber(odd)) {
    p0110_ = &behu.Radky;
    return true;
  }
  p0110_ = luvena_->GetQ_P0110();
  if (!luvena_->VyhledejP0110(odd, "", "", "", zobrazitDialog, 0)) return false;
  if (behu.Cesta != luvena_->AdresarLuveny) {
    // A table read once serves the run's later divisions; the finder's own
    // query (already open) serves this one.
    if (!behu.Nacti(luvena_->AdresarLuveny)) behu.Zapomen();
  }
  return true;
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0110() { return p0110_ ? p0110_ : luvena_->GetQ_P0110(); }
bool TLuvenaNactiTabulky::VyhledejP0135(int32_t odd, bool zobrazitDialog) {
  return luvena_->VyhledejP0135(odd, zobrazitDialog);
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0135() { return luvena_->GetQ_P0135(); }
void TLuvenaNactiTabulky::UvolniP0110() {
  luvena_->GetQ_P0110()->Close();
  p0110_ = nullptr;
}
void TLuvenaNactiTabulky::UvolniP0135() { luvena_->GetQ_P0135()->Close(); }

bool TLuvenaNactiTabulky::vyhledejQ_P0110ODD() {
  luvena_->AdresarLuveny = CestaP0110ODD;
  luvena_->vyhledejQ_P0110ODD();
  return luvena_->GetQ_P0110ODD()->Active();
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0110ODD() { return luvena_->GetQ_P0110ODD(); }

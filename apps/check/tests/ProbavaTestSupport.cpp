#include "ProbavaTestSupport.h"

#include <gtest/gtest.h>

#include "codelists/CiselNerion.h"
#include "db/Query.h"
#include "db/Table.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "unit/LuvenaNacti.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/LuvenaTabulky.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "probava/SesKont.h"
#include "probava/Spx_Chyby.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/UnitServices.h"

namespace probava::test {

void TProbava::Soubor(const std::string& path) {
  ui::test::WhenModal([this, path](TForm* form) {
    auto* dialog = dynamic_cast<TS_VyhlSoub1*>(form);
    ASSERT_NE(dialog, nullptr);
    Titulky.push_back(dialog->Caption());
    if (path.empty()) {
      ui::test::Click(dialog->CancelBtn);
      return;
    }
    dialog->Edit1->SetText(path);
    ui::test::Click(dialog->OKBtn);
  });
}

TProbavaData::TProbavaData(int divisions) {
  ui::test::EnsureApplication();
  InstallForestUnitServices();
  ResetModelSwitches();
  CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
  PripravAdresar(fx);
  if (divisions <= 0) return;
  TGeneratedUnit unit = GenerateUnit(11, divisions * 30);
  Divisions = UlozJednotku(unit, divisions);
  EXPECT_EQ(Divisions.size(), std::min<size_t>(divisions, unit.Divisions.size()));
}

TProbavaData::~TProbavaData() { ResetModelSwitches(); }

TProbava::TProbava(int divisions) : data(divisions) {
  rtl::SetUserInteraction(&responder);
  responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
  StavKontrol() = TStavKontrol{};
  Vytvor();
}

TProbava::~TProbava() {
  Uvolni();
  rtl::SetUserInteraction(nullptr);
  StavKontrol() = TStavKontrol{};
}

std::vector<std::string> Radky(db::TDataSet& tabulka) {
  std::vector<std::string> out;
  for (tabulka.First(); !tabulka.Eof(); tabulka.Next()) {
    std::string row;
    for (const char* c : {"Odd", "Dil", "Por", "Skup", "Etaz", "CisKont", "Poznamka"})
      row += (row.empty() && c[0] == 'O' ? "" : "|") + tabulka.FieldByName(c).AsString();
    out.push_back(row);
  }
  return out;
}

std::vector<std::string> RadkyTabulky(const std::string& path) {
  db::TTable t;
  t.SetTableName(path);
  t.TableType = db::ttDBase;
  t.Open();
  return Radky(t);
}

std::vector<std::string> TProbava::Chyby() const { return RadkyTabulky(data.fx.Data(kTabulkaChyb)); }

namespace {

void ZapisGis(const std::string& path, const std::vector<TRadekGis>& rows, bool p0135, bool sProcentem) {
  using db::FieldType;
  auto f = [](const char* name, FieldType type, int size, int decimals = 0) {
    db::FieldDef d = store::test::F(name, type, size);
    d.decimals = decimals;
    return d;
  };
  std::vector<db::FieldDef> fields = {f("ODDELENI", FieldType::Alpha, 4), f("DILEC", FieldType::Alpha, 1),
                                      f("POROST", FieldType::Alpha, 1),   f("SKUPINA", FieldType::Alpha, 4),
                                      f("PLOCHA", FieldType::Number, 10, 4), f("VYMERA", FieldType::Number, 10, 4),
                                      f("CISLO", FieldType::Number, 8)};
  if (p0135) fields.push_back(f("KOD_SRF", FieldType::Number, 6));
  if (p0135 && sProcentem) fields.push_back(f("PROCENTO", FieldType::Number, 6, 2));
  auto file = db::TableFile::Create(path, fields, db::CreateOptions{});
  for (const TRadekGis& r : rows) {
    db::Record rec = {db::Value::Text(r.Oddeleni), db::Value::Text(r.Dilec), db::Value::Text(r.Porost),
                      db::Value::Text(r.Skupina), db::Value::Float(r.Plocha), db::Value::Float(r.Plocha),
                      db::Value::Float(r.Cislo)};
    if (p0135) rec.push_back(db::Value::Float(r.KodSrf));
    if (p0135 && sProcentem) rec.push_back(db::Value::Float(r.Procento));
    file->Insert(rec);
  }
  file->Flush();
}

}  // namespace

void ZapisP0110(const std::string& folder, const std::vector<TRadekGis>& rows) {
  rtl::ForceDirectories(folder);
  ZapisGis(rtl::IncludeTrailingPathDelimiter(folder) + "P0110.dbf", rows, false, false);
}

void ZapisP0135(const std::string& folder, const std::vector<TRadekGis>& rows, bool sProcentem) {
  rtl::ForceDirectories(folder);
  ZapisGis(rtl::IncludeTrailingPathDelimiter(folder) + "P0135.dbf", rows, true, sProcentem);
}

void NastavLuvenu(const store::test::Ovr98Fixture& fx, const std::string& folder) {
  fx.SetRdz("LUVENA", rtl::IncludeTrailingPathDelimiter(folder) + "P0110.dbf");
}

TMalyCelek::TMalyCelek() : lhc(new TLHC) {
  RegisterForestBaseClasses();
  RegisterPlanClasses();
  odd = Novy<TOddeleni>(lhc->GetOddeleniMN(), "12");
  odd->ODD = 12;
  dil = Novy<TDilec>(odd->GetDilecMN(), "A");
  dil->DIL = "A";
  por = Novy<TPorost>(dil->GetPorostMN(), "1");
  por->POR = "1";
  psk = Novy<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1a");
  psk->SetPSK("1a");
  etaz = Novy<TEtaz>(psk->GetEtazMN(), "1");
  etaz->ETAZ = "1";
}

std::vector<std::string> Zkontroluj(TOddeleni& odd, db::TTable& tabulka, std::initializer_list<int> cisla) {
  TNastaveniKontrol set;
  for (int n : cisla) set.Pridej(n);
  tabulka.EmptyTable();
  StavKontrol().KodyVCiselniku.clear();  // each walk is a run of its own
  KontrolujOddeleni(odd, tabulka, set);
  return Radky(tabulka);
}

std::unique_ptr<db::TTable> NovaTabulkaChyb(const std::string& folder) {
  auto t = std::make_unique<db::TTable>();
  t->SetDatabaseName(folder);
  ZalozTabulkuChyb(*t);
  return t;
}

TLuvenaBezDialogu::TLuvenaBezDialogu()
    : p0110_(std::make_unique<db::TQuery>()),
      p0135_(std::make_unique<db::TQuery>()),
      p0110odd_(std::make_unique<db::TQuery>()) {}

TLuvenaBezDialogu::~TLuvenaBezDialogu() = default;

bool TLuvenaBezDialogu::Vyhledej(db::TQuery& query, const char* soubor, int32_t odd) {
  query.Close();
  const std::string path = rtl::ExtractFilePath(CestaLuveny()) + soubor;
  if (!rtl::FileExists(path)) return false;
  query.SQL.Clear();
  query.SQL.Add("Select * from '" + path + "' where (ODDELENI=" + rtl::IntToStr(odd) + ")");
  query.SQL.Add("ORDER BY DILEC,POROST,SKUPINA ;");
  try {
    query.Open();
  } catch (const std::exception&) {
    query.Close();
    return false;
  }
  if (query.IsEmpty()) {
    query.Close();
    return false;
  }
  rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "LUVENA", path);
  return true;
}

bool TLuvenaBezDialogu::VyhledejP0110(int32_t odd, bool) { return Vyhledej(*p0110_, "P0110.dbf", odd); }
db::TDataSet* TLuvenaBezDialogu::GetQ_P0110() { return p0110_.get(); }
bool TLuvenaBezDialogu::VyhledejP0135(int32_t odd, bool) { return Vyhledej(*p0135_, "P0135.dbf", odd); }
db::TDataSet* TLuvenaBezDialogu::GetQ_P0135() { return p0135_.get(); }
void TLuvenaBezDialogu::UvolniP0110() { p0110_->Close(); }
void TLuvenaBezDialogu::UvolniP0135() { p0135_->Close(); }

bool TLuvenaBezDialogu::vyhledejQ_P0110ODD() {
  p0110odd_->Close();
  p0110odd_->SQL.Clear();
  p0110odd_->SQL.Add("select distinct ODDELENI  from '" + CestaP0110ODD + "'");
  try {
    p0110odd_->Open();
    return true;
  } catch (const std::exception&) {
    p0110odd_->Close();
    rtl::ShowMessage("Nemohu otevřít tabulku P0110ODD");
    return false;
  }
}

db::TDataSet* TLuvenaBezDialogu::GetQ_P0110ODD() { return p0110odd_.get(); }

std::shared_ptr<std::vector<std::string>> PotvrzujHledaniTabulek() {
  auto asked = std::make_shared<std::vector<std::string>>();
  ui::test::WhenModal([asked](TForm* form) {
    asked->push_back(form->Caption());
    auto* dialog = dynamic_cast<TS_VyhlSoub1*>(form);
    ASSERT_NE(dialog, nullptr);
    ui::test::Click(dialog->OKBtn);
  });
  return asked;
}

TLuvenaProTesty::TLuvenaProTesty() {
  SetLuvenaFactory([] { return std::make_unique<TLuvenaBezDialogu>(); });
}
TLuvenaProTesty::~TLuvenaProTesty() { SetLuvenaFactory(nullptr); }

}  // namespace probava::test

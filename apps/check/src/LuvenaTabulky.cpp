#include "probava/LuvenaTabulky.h"

#include "db/Query.h"
#include "framework/TextFunctions.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"

namespace {

TLuvenaFactory& Factory() {
  static TLuvenaFactory factory;
  return factory;
}

std::string RdzPath() { return AppFolder() + "rdz.ini"; }

}  // namespace

void SetLuvenaFactory(TLuvenaFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TLuvenaTabulky> VytvorLuvenaNacti() {
  if (Factory()) return Factory()();
  return std::make_unique<TLuvenaDleRdz>();
}

std::string CestaLuveny() { return rtl::TIniFile(RdzPath()).ReadString("DATABASE", "LUVENA", "C:\\"); }

TLuvenaDleRdz::TLuvenaDleRdz()
    : p0110_(std::make_unique<db::TQuery>()),
      p0135_(std::make_unique<db::TQuery>()),
      p0110odd_(std::make_unique<db::TQuery>()) {}

TLuvenaDleRdz::~TLuvenaDleRdz() = default;

bool TLuvenaDleRdz::Vyhledej(db::TQuery& query, const char* soubor, int32_t odd) {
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
  rtl::TIniFile(RdzPath()).WriteString("DATABASE", "LUVENA", path);
  return true;
}

bool TLuvenaDleRdz::VyhledejP0110(int32_t odd, bool) { return Vyhledej(*p0110_, "P0110.dbf", odd); }
db::TDataSet* TLuvenaDleRdz::GetQ_P0110() { return p0110_.get(); }
bool TLuvenaDleRdz::VyhledejP0135(int32_t odd, bool) { return Vyhledej(*p0135_, "P0135.dbf", odd); }
db::TDataSet* TLuvenaDleRdz::GetQ_P0135() { return p0135_.get(); }
void TLuvenaDleRdz::UvolniP0110() { p0110_->Close(); }
void TLuvenaDleRdz::UvolniP0135() { p0135_->Close(); }

bool TLuvenaDleRdz::vyhledejQ_P0110ODD() {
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

db::TDataSet* TLuvenaDleRdz::GetQ_P0110ODD() { return p0110odd_.get(); }

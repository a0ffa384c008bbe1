#include "probava/LuvenaTabulky.h"

#include "db/Query.h"
#include "rtl/IniFiles.h"
#include "unit/LuvenaNacti.h"

namespace {

TLuvenaFactory& Factory() {
  static TLuvenaFactory factory;
  return factory;
}

}  // namespace

void SetLuvenaFactory(TLuvenaFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TLuvenaTabulky> VytvorLuvenaNacti() {
  if (Factory()) return Factory()();
  return std::make_unique<TLuvenaNactiTabulky>();
}

std::string CestaLuveny() { return rtl::TIniFile(LuvenaSettingsFile()).ReadString("DATABASE", "LUVENA", "C:\\"); }

TLuvenaNactiTabulky::TLuvenaNactiTabulky() : luvena_(std::make_unique<tLuvenaNacti>()) {}
TLuvenaNactiTabulky::~TLuvenaNactiTabulky() = default;

bool TLuvenaNactiTabulky::VyhledejP0110(int32_t odd, bool zobrazitDialog) {
  return luvena_->VyhledejP0110(odd, "", "", "", zobrazitDialog, 0);
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0110() { return luvena_->GetQ_P0110(); }
bool TLuvenaNactiTabulky::VyhledejP0135(int32_t odd, bool zobrazitDialog) {
  return luvena_->VyhledejP0135(odd, zobrazitDialog);
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0135() { return luvena_->GetQ_P0135(); }
void TLuvenaNactiTabulky::UvolniP0110() { luvena_->GetQ_P0110()->Close(); }
void TLuvenaNactiTabulky::UvolniP0135() { luvena_->GetQ_P0135()->Close(); }

bool TLuvenaNactiTabulky::vyhledejQ_P0110ODD() {
  luvena_->AdresarLuveny = CestaP0110ODD;
  luvena_->vyhledejQ_P0110ODD();
  return luvena_->GetQ_P0110ODD()->Active();
}
db::TDataSet* TLuvenaNactiTabulky::GetQ_P0110ODD() { return luvena_->GetQ_P0110ODD(); }

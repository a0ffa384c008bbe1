/*
 * Builds the form with the LCR check boxes, makes itself known to the main form and has that form
 * load the settings file named in the ini file into the boxes of both.
 */
#include "probava/SPXKoDAZ.h"

#include "probava/KontrolniBoxy.h"
#include "probava/SPX_Kont.h"
#include "rtl/IniFiles.h"
#include "ui/StdCtrls.h"

const TClassInfo& TSPXKoDAZ::StaticClass() {
  return rtl::PlainClassInfo<TSPXKoDAZ>("TSPXKoDAZ", TForm::StaticClass(), "SPXKoDAZ");
}

TSPXKoDAZ::TSPXKoDAZ(TSPX_Kont& kont, TComponent* owner) : TForm(owner), kont_(kont) {
  SetName("SPXKoDAZ");
  SetCaption("SPXKoDAZ");
  BuildControls(*this, RadkyBoxu(TFormularKontroly::LCR));
  SetClientWidth(3 * 206 + 16);
  // Integer arithmetic: 12 * 17 * 6 / 5 is 1224 / 5, cut to 244, and the height comes to 277.
  SetClientHeight(12 * 17 * 6 / 5 + 17 + 16);
  OnCreate = [this](TObject*) { FormCreate(); };
}

void TSPXKoDAZ::FormCreate() {
  OcislujBoxy(*this, TFormularKontroly::LCR);
  // Must come before NactiNastaveni, which sets this form's boxes only when the main form already
  // knows it.
  kont_.SetKoDAZ(this);
  const std::string path = rtl::TIniFile(RdzProbavy())
                               .ReadString("DATABASE", "Soubor_Nastaveni_Kontrol", VychoziSouborNastaveni());
  kont_.NastavSouborNastaveni(path);
  kont_.NactiNastaveni(path);
  for (TCheckBox* box : BoxyFormulare(*this)) box->OnEnter = [this](TObject*) { kont_.NastaveniZmeneno = true; };
}

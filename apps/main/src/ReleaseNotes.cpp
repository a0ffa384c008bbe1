/*
 * Shows the release notes in a window with one read-only memo that fills it; the text is a
 * constant compiled into the program.
 */
#include "silvarex/ManagementSetEditors.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFSpCoJeNov::StaticClass() {
  return rtl::PlainClassInfo<TFSpCoJeNov>("TFSpCoJeNov", TForm::StaticClass(), "FSpCoJeNov");
}

namespace {

// One literal for the whole memo, with a line break written out at the end of each line. A note
// that runs over two lines indents the second by two spaces to align it under the first.
constexpr const char* kReleaseNotes =
    "Silvarex 2005\r\n"
    "\r\n"
    "- Číselník hospodářských zásahů ukládá soubory PHS, tabulku PHS.POM a tabulku TAB_HS;\r\n"
    "  tabulka TAB_HS se přepíše až po úspěšném zápisu všech řádků.\r\n"
    "- Tabulky MZD dle hospodářských souborů a lesních typů: vytvoření a smazání dolní tabulky.\r\n"
    "- Probírky: čtyři připravené varianty dle vyhlášek 13/1978 a 84/1996.\r\n"
    "- Zálohování celého datového adresáře do souboru SilvarexData.zip.\r\n"
    "- Tlačítko Barva přepíná barvu naposledy opuštěného políčka.\r\n";

}  // namespace

TFSpCoJeNov::TFSpCoJeNov(TComponent* owner) : TForm(owner) {
  SetName("FSpCoJeNov");
  SetCaption("Co je nového ?");
  SetClientWidth(560);
  SetClientHeight(380);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, {{&TMemo::StaticClass, "Memo1", "", 0, 0, 560, 380, nullptr, TAlign::alClient}});
  Memo1 = &ControlByName<TMemo>(*this, "Memo1");
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(TScrollStyle::ssVertical);
  Memo1->Lines().SetText(kReleaseNotes);
}

#pragma once
// The check boxes of the two forms, built from the catalogue: one box per
// check of the form, ticked as designed, captioned with the design caption;
// the form's creation puts the number and a point in front. Every loading of
// the settings lays the boxes out by the number their caption begins with
// and ticks them from the set; a box without a number is hidden.
#include <vector>

#include "probava/Katalog.h"
#include "probava/NastaveniKontrol.h"
#include "ui/FormTable.h"

class TCheckBox;
class TForm;

// The table rows of the boxes of a form, in the form's component order.
std::vector<TControlRow> RadkyBoxu(TFormularKontroly formular);
// Puts "<number>." before the caption of each catalogue box of the form.
void OcislujBoxy(TForm& form, TFormularKontroly formular);
// Every check box of the form, in component order.
std::vector<TCheckBox*> BoxyFormulare(TForm& form);
// Lays out every check box of the form by the number of its caption (main
// form: four columns from row 5; enterprise form: three columns from row 2,
// numbers from 84) and ticks it from the set; a box numbered 0 is hidden.
void RozmistiBoxy(TForm& form, TFormularKontroly formular, const TNastaveniKontrol& nastaveni);
// Adds the numbers of the ticked boxes of the form to the set.
void PridejZaskrtnute(TForm& form, TNastaveniKontrol& nastaveni);
// A check box of a form with the number its caption begins with (above 0).
struct TCislovanyBox {
  TCheckBox* Box;
  int Cislo;
};
// The numbered check boxes of the form, in component order.
std::vector<TCislovanyBox> CislovaneBoxy(TForm& form);
// Adds the numbers of the ticked boxes among `boxy` to the set.
void PridejZaskrtnute(const std::vector<TCislovanyBox>& boxy, TNastaveniKontrol& nastaveni);

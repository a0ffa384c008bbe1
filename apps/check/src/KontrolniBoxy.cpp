/*
 * Builds, numbers and places the check boxes of two forms, and reads the ticked ones back into the
 * settings. The number in a box's caption links the steps: OcislujBoxy writes it, and RozmistiBoxy
 * and CislovaneBoxy read it back from there. The numbering therefore has to come before both.
 */
#include "probava/KontrolniBoxy.h"

#include <cmath>

#include "rtl/Numbers.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace {

constexpr int kVyskaBoxu = 17;
constexpr int kSirkaBoxu = 225;     // main form
constexpr int kSirkaBoxuLCR = 201;  // enterprise form, as designed

struct TMistoBoxu {
  int Left, Top, Width, Height;
};

// Where the box of number n stands (n > 0).
TMistoBoxu Misto(TFormularKontroly formular, int n, int width, int height) {
  int radek, sloupec;
  if (formular == TFormularKontroly::Hlavni) {
    radek = (n - 1) / 4 + 5;
    sloupec = (n - 1) % 4;
  } else {
    // Places on this form count from number 84 in three columns: with width 201 and height 17,
    // number 88 gets row 3 and column 1, so left 214 and top 61.
    radek = (n - 84) / 3 + 2;
    sloupec = (n - 84) % 3;
  }
  const int top = static_cast<int>(rtl::RoundHalfEven(radek * height * 1.2));
  return {sloupec * (width + 5) + 8, top, width, height};
}

TControlRow Radek(const TKontrolaKatalogu& k) {
  const bool hlavni = k.Formular == TFormularKontroly::Hlavni;
  const TMistoBoxu m = Misto(k.Formular, k.Cislo, hlavni ? kSirkaBoxu : kSirkaBoxuLCR, kVyskaBoxu);
  return {&TCheckBox::StaticClass, k.Komponenta, "", m.Left, m.Top, m.Width, m.Height, k.Popis, TAlign::alNone,
          {{"Checked", "True"}}};
}

}  // namespace

std::vector<TControlRow> RadkyBoxu(TFormularKontroly formular) {
  std::vector<TControlRow> rows;
  if (formular == TFormularKontroly::Hlavni) {
    for (const TKontrolaKatalogu& k : KatalogKontrol())
      if (k.Formular == formular) rows.push_back(Radek(k));
  } else {
    // The list fixes the order of the rows, and each of its numbers must be in the catalogue,
    // since the result is dereferenced unchecked.
    for (int n : PoradiBoxuLCR()) rows.push_back(Radek(*KontrolaCislo(n)));
  }
  return rows;
}

void OcislujBoxy(TForm& form, TFormularKontroly formular) {
  for (const TKontrolaKatalogu& k : KatalogKontrol()) {
    if (k.Formular != formular) continue;
    TCheckBox& box = ControlByName<TCheckBox>(form, k.Komponenta);
    // Run this once per form; a second run would put the number in front again.
    box.SetCaption(rtl::IntToStr(k.Cislo) + "." + box.Caption());
  }
}

std::vector<TCheckBox*> BoxyFormulare(TForm& form) {
  std::vector<TCheckBox*> out;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* box = dynamic_cast<TCheckBox*>(form.Components(i))) out.push_back(box);
  return out;
}

void RozmistiBoxy(TForm& form, TFormularKontroly formular, const TNastaveniKontrol& nastaveni) {
  for (TCheckBox* box : BoxyFormulare(form)) {
    const int n = CisloKontroly(box->Caption());
    if (n > 0) {
      const bool hlavni = formular == TFormularKontroly::Hlavni;
      // The main form forces one size, while the other keeps each box's own, which also sets its
      // grid step.
      const int width = hlavni ? kSirkaBoxu : box->Width();
      const int height = hlavni ? kVyskaBoxu : box->Height();
      const TMistoBoxu m = Misto(formular, n, width, height);
      box->SetBounds(m.Left, m.Top, m.Width, m.Height);
    } else {
      box->SetVisible(false);
    }
    // Hidden boxes get their tick here too, though CislovaneBoxy leaves them out.
    box->SetChecked(nastaveni.Obsahuje(PrvekNastaveni(n)));
  }
}

// The pointers are borrowed from the form, so the list must not outlive its boxes.
std::vector<TCislovanyBox> CislovaneBoxy(TForm& form) {
  std::vector<TCislovanyBox> out;
  for (TCheckBox* box : BoxyFormulare(form))
    if (const int n = CisloKontroly(box->Caption()); n > 0) out.push_back({box, n});
  return out;
}

// Only adds numbers: an unticked box does not remove one already in the settings.
void PridejZaskrtnute(const std::vector<TCislovanyBox>& boxy, TNastaveniKontrol& nastaveni) {
  for (const TCislovanyBox& b : boxy)
    if (b.Box->Checked()) nastaveni.Pridej(b.Cislo);
}

void PridejZaskrtnute(TForm& form, TNastaveniKontrol& nastaveni) { PridejZaskrtnute(CislovaneBoxy(form), nastaveni); }

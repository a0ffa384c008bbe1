// The checks of compartments and stands as a whole: the form and series of
// their one-letter designations, the stand's categories, special statuses and
// nature protection against the category tables, the PLT of its parts, its
// forest manager, and whether it holds anything at all.
#include "probava/KontrolyDilcuAPorostu.h"

#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "AktualniPrvky.h"
#include "probava/Pravidla.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

using TTelo = void (*)(TOddeleni&, db::TDataSet&, const TNastaveniKontrol&);


// The one-character text before the first character of a designation.
std::string Predchozi(const std::string& oznaceni) {
  // Steps the first byte back by one and drops the rest, so "C" gives "B". The byte is read as
  // unsigned so that values above 127 step back as plain numbers too. The text must not be empty;
  // checks 2 and 4 see to that by calling this only for designations greater than "A" or "a".
  return std::string(1, static_cast<char>(static_cast<unsigned char>(oznaceni[0]) - 1));
}

// Tests only the first character, with both bounds included; the caller picks the case by the
// range it passes. An empty text gives false, so a missing designation counts as wrongly cased.
bool MaleNeboVelke(const std::string& s, char od, char po) { return !s.empty() && s[0] >= od && s[0] <= po; }

// ---------------------------------------------------------------- compartment

void Kontrola1(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  // Each body tests its own number in the settings first and then looks for its current element;
  // when either is absent it leaves without writing a row.
  if (!s.Obsahuje(1)) return;
  TDilec* d = AktualniDilec(o);
  if (!d) return;
  // The length and case tests are independent, so one designation can get two rows: "ab" and an
  // empty one fail both, "AB" fails only the length, "a" only the case.
  if (d->DIL.size() != 1)
    ZapisChybu(&o, t, 1, "Chybné označení dílce - počet znaků různý od jedné", uDilec);
  if (!MaleNeboVelke(d->DIL, 'A', 'Z'))
    ZapisChybu(&o, t, 1, "Chybné označení dílce - Dílec musí být označen velkým písmenem.", uDilec);
}

// Looks for the compartment one letter earlier in the same department: "C" needs a "B". It looks
// back only one step, so with "A" and "D" present just the missing "C" is named.
void Kontrola2(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(2)) return;
  TDilec* d = AktualniDilec(o);
  // "A" has no predecessor to look for. An empty designation is not greater than "A" either, which
  // keeps Predchozi from reading the first character of an empty text.
  if (!d || !(d->DIL > "A")) return;
  const std::string p = Predchozi(d->DIL);
  if (!o.DilecJmenem(p)) ZapisChybu(&o, t, 2, "Chybí předcházející dílec \"" + p + "\"", uDilec);
}

// Any count but one is reported, so a compartment without stands gets the row just as one with two
// does.
void Kontrola5(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(5)) return;
  TDilec* d = AktualniDilec(o);
  if (d && d->GetPorostMN()->GetPocetPrvku() != 1) ZapisChybu(&o, t, 5, "V dilci není jen jeden porost", uDilec);
}

// Shares number 84 with Kontrola84Porostu: one entry in the settings turns both on or off, while
// each is registered for its own level.
void Kontrola84Dilce(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(84)) return;
  TDilec* d = AktualniDilec(o);
  if (!d) return;
  // An empty designation is told through TellRefused and gets no row under 84. This has to come
  // before the test below, which reads the first character.
  if (d->DIL.empty()) {
    TellRefused(" V oddělení " + rtl::IntToStr(o.ODD) + " chybí dílce");
    return;
  }
  // Only the first character is compared. The two-letter CH named in the message is not looked for
  // here; its length of two is what check 1 reports.
  if (d->DIL[0] == 'I' || d->DIL[0] == 'Q')
    ZapisChybu(&o, t, 84, "Chybné označení dílce - nesmí být použito I,CH,Q.", uDilec);
}

// ---------------------------------------------------------------- stand

void Kontrola3(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(3)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  // As in check 1, length and case are judged separately, so an empty designation gets two rows
  // and "ab" only the one for its length.
  if (p->POR.size() != 1) ZapisChybu(&o, t, 3, "Chybné označení porostu - počet znaků různý od jedné", uPorost);
  if (!MaleNeboVelke(p->POR, 'a', 'z'))
    ZapisChybu(&o, t, 3, "Chybné označení porostu - Porost musí být označen malým písmenem.", uPorost);
}

// The counterpart of check 2 one level down: the earlier letter is sought among the stands of the
// current compartment, not of the whole department, so "b" needs an "a" beside it.
void Kontrola4(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(4)) return;
  TDilec* d = AktualniDilec(o);
  TPorost* p = AktualniPorost(o);
  // Passes over "a", which has no predecessor, and also an empty designation, for which Predchozi
  // must not be called.
  if (!p || !(p->POR > "a")) return;
  const std::string pred = Predchozi(p->POR);
  if (!d->PorostJmenem(pred)) ZapisChybu(&o, t, 4, "Chybí předcházející porost \"" + pred + "\"", uPorost);
}

// The whole designations are compared after raising the stand's to upper case: "a" belongs in "A",
// while "b" in "A" is reported.
void Kontrola6(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(6)) return;
  TDilec* d = AktualniDilec(o);
  TPorost* p = AktualniPorost(o);
  if (p && rtl::UpperCase(p->POR) != d->DIL) ZapisChybu(&o, t, 6, "Porost je jiný než dílec", uPorost);
}

void Kontrola84Porostu(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(84)) return;
  TDilec* d = AktualniDilec(o);
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  // Handled as for compartments: the empty designation is told through TellRefused without a row,
  // and the first character is read only after this test.
  if (p->POR.empty()) {
    TellRefused(" V dílci " + d->GetCeleOznaceni() + " chybí porosty.");
    return;
  }
  if (p->POR[0] == 'i' || p->POR[0] == 'q')
    ZapisChybu(&o, t, 84, "Chybné označení porostu - nesmí být použito i,ch,q.", uPorost);
}

// Compares the categories held by the stand's own rows with one of two sources. The model switch
// chooses the source, so the same stand can pass under one setting and be reported under the
// other.
void Kontrola8(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(8)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  const std::string a = p->GetKategorie1MN()->GetKategorieVcetnePrekryvu();
  if (ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek) {
    const std::string b = p->GetKategorieZTb_PorKtg();
    if (a != b)
      ZapisChybu(&o, t, 8,
                 "Kategorie z tabulky PorKTG.DB (silvarex\\číselníky PHS\\ktg zvlst. a ochr prir\\kategorie):\"" + b +
                     "\" se liší od kategorie v porostu \"" + a + "\"",
                 uPorost);
  } else {
    const std::string b = p->GetKategorieVcetnePrekryvu_zTabulkyPorostu();
    if (a != b)
      ZapisChybu(&o, t, 8,
                 "Kategorie v tabulce  Kategorie porostů :\"" + b + "\" se liší od kategorie v porostu \"" + a + "\"",
                 uPorost);
  }
}

void Kontrola120(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(120)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  // Holds pointers to the texts inside the category rows, not copies, so the rows must stay in
  // place until the function ends. The order of the collection is kept, because the last test
  // depends on it.
  std::vector<const rtl::TShortText*> kategorie;
  for (TElement* e : p->GetKategorie1MN()->Items())
    if (auto* k = ExactOrDynamicCast<TKategorie1>(e)) kategorie.push_back(&k->KATEGORIE);
  // No category row at all is a finding of its own; it ends the check because there is nothing
  // further to compare.
  if (kategorie.empty()) {
    ZapisChybu(&o, t, 120, "Není vyplněna kategorie", uPorost);
    return;
  }
  // The remaining tests are about overlaps, which need at least two rows. A lone "10" therefore
  // passes, while "10" beside another category is reported.
  if (kategorie.size() == 1) return;
  for (const rtl::TShortText* k : kategorie) {
    if (*k == "10") ZapisChybu(&o, t, 120, "Kategorie 10 nesmí mít žádný překryv.", uPorost);
    if (k->empty()) ZapisChybu(&o, t, 120, "Kategorie obsahují nevyplněný řádek", uPorost);
  }
  // Compares neighbours as text, and equal neighbours pass. With rows "21", "32", "31" only the
  // last pair is reported. Writing the bound as i + 1 < size avoids subtracting from an unsigned
  // size.
  for (size_t i = 0; i + 1 < kategorie.size(); ++i)
    if (*kategorie[i] > *kategorie[i + 1])
      ZapisChybu(&o, t, 120, "Kategorie " + *kategorie[i] + " nesmí být nadřazená katgorii" + *kategorie[i + 1],
                 uPorost);
}

void Kontrola97(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(97)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  const std::string& olh = p->OLH_98n;
  const std::string dleMajitele = p->GetOlH_DleTb_Majetky();
  // Blanks at either end do not count as a difference, but the message quotes both values
  // untrimmed, as they are stored.
  if (rtl::Trim(olh) != rtl::Trim(dleMajitele))
    ZapisChybu(&o, t, 97,
               "V porostu je  OLH=\"" + olh + "\" ,ale v tabulce majitelů je \"" + dleMajitele + "\".", uPorost);
}

// The stand's groups, then its unstocked land, other land and other areas;
// `f` gets each with what makes the text that names it in a message (made
// only for a message).
template <class E, class MN, class F>
void ProPlochyMnoziny(MN* mn, F&& f) {
  // The cast is unchecked, so E must be the type that the collection really holds. ProPlochy keeps
  // each pairing of collection and type in one place.
  mn->ForEachPrvek([&](TElement* e) { f(*static_cast<E*>(e)); });
}
// With vsechny false only groups and unstocked land are visited, as checks 125 and 127 ask; check
// 124 passes true. The flag is read at run time, so f must compile for all four element types in
// either case, which the checks achieve by taking the element as TLesniPlosnyPrvek.
template <class F>
void ProPlochy(TPorost& p, bool vsechny, F&& f) {
  ProPlochyMnoziny<TPorostniSkupina>(p.GetPorostniSkupinaMN(), [&](TPorostniSkupina& e) {
    // The inner lambda refers to the element rather than copying it, so f has to call it before
    // returning and must not store it.
    f(e, [&e] { return "U por.sk. " + e.PSK; });
  });
  ProPlochyMnoziny<TBezlesi>(p.GetBezlesiMN(), [&](TBezlesi& e) {
    f(e, [&e] { return "U bezlesi " + e.GetPropValue("BZL"); });
  });
  if (!vsechny) return;
  ProPlochyMnoziny<TJinyPozemek>(p.GetJinyPozemekMN(), [&](TJinyPozemek& e) {
    f(e, [&e] { return "U jiného p. " + e.GetPropValue("JP"); });
  });
  ProPlochyMnoziny<TOstatni>(p.GetOstatniMN(), [&](TOstatni& e) {
    f(e, [&e] { return "U ostat.p. " + e.GetPropValue("OP"); });
  });
}

void Kontrola124(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(124)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  ProPlochy(*p, true, [&](TLesniPlosnyPrvek& e, auto&& kdo) {
    // The element judges itself and answers with a text; an empty one means there is nothing to
    // report. The name of the element is put together only when a row is written.
    const std::string n = e.GetChybaVOchrPrir();
    if (!n.empty()) ZapisChybu(&o, t, 124, kdo() + " " + n, uPorost);
  });
}

void Kontrola125(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(125)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  ProPlochy(*p, false, [&](TLesniPlosnyPrvek& e, auto&& kdo) {
    // The stored PLT is set against the one SpoctiPLT gives, and any difference is reported with
    // both values.
    const std::string c = e.SpoctiPLT();
    if (e.PLT != c)
      ZapisChybu(&o, t, 125, kdo() + "  je PLT= \"" + e.PLT + "\" různý od PLT dle tabulky= " + c + ".", uPorost);
  });
}

void Kontrola126(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(126)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  const std::string a = p->GetZVL_STATUTLom();
  // The same switch as in check 8 selects the table to compare with, so turning it changes the
  // outcome of both checks together.
  if (ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek) {
    const std::string b = p->GetZvlStZTb_PorZvl();
    if (a != b)
      ZapisChybu(&o, t, 126,
                 "Zvl.statut z tabulky PorZVLst.DB (silvarex\\číselníky PHS\\ktg zvlst. a ochr prir\\zvláštní statut):\"" +
                     b + "\" se liší od zvl.statutu v porostu \"" + a + "\"",
                 uPorost);
  } else {
    const std::string b = p->GetZvlStVcetnePrekryvu_zTabulkyPorostu();
    if (a != b)
      ZapisChybu(&o, t, 126, "Zvláštní statut \"" + a + "\" je různý od Zvl.St. dle tabulky KategPor= \"" + b + "\".",
                 uPorost);
  }
}

// The protection codes completed from the category tables for the time of
// the comparison; the element keeps its own codes.
void Kontrola127(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(127)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  ProPlochy(*p, false, [&](TLesniPlosnyPrvek& e, auto&& kdo) {
    // A copy has to be taken before the next call, which changes the element itself. The copy
    // serves both for the comparison and for putting the codes back.
    const std::string puvodni = e.GetOCHR_PRIR();
    e.DoplnOchrPrirDleKategPor(false);
    const std::string nova = e.GetOCHR_PRIR();
    // Equal texts mean the completion changed nothing, so there is nothing to put back.
    if (puvodni == nova) return;
    ZapisChybu(&o, t, 127,
               kdo() + " je ochrana prirody " + puvodni + " je různý od ochrany prirody dle tabulky KategPor= " + nova +
                   ".",
               uPorost);
    // Without this the check would leave the completed codes in the element, and whatever reads it
    // later would see them in place of its own.
    e.SetOCHR_PRIR(puvodni);
  });
}

void Kontrola128(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(128)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  // Walks by index until GetBezlesiAt gives null, so a stand without unstocked land gets no row.
  for (int i = 0; TBezlesi* b = p->GetBezlesiAt(i); ++i) {
    const std::string kdo = "U bezlesi " + b->GetPropValue("BZL");
    // Only the lengths are judged, three characters for LT and two for SLT; the content is not
    // looked at. An element with both empty gets two rows.
    if (b->LT.size() != 3) ZapisChybu(&o, t, 128, kdo + "  je chybně nebo chybí LT.", uPorost);
    if (b->SLT.size() != 2) ZapisChybu(&o, t, 128, kdo + "  je chybně nebo chybí SLT.", uPorost);
  }
}

void Kontrola130(TOddeleni& o, db::TDataSet& t, const TNastaveniKontrol& s) {
  if (!s.Obsahuje(130)) return;
  TPorost* p = AktualniPorost(o);
  if (!p) return;
  // Asking each collection for its first element is enough to learn whether it is empty; one
  // element of any of the four kinds clears the stand.
  if (p->GetPorostniSkupinaAt(0) || p->GetBezlesiAt(0) || p->GetJinyPozemekAt(0) || p->GetOstatniAt(0)) return;
  ZapisChybu(&o, t, 130, " Porost nemá žádný prvek, tj. ani skupinu, ani bezlesí, ani jiný, ani ostatní.", uPorost);
}

}  // namespace

// Hands each body to the rule registry under its level and number. Until this has been called,
// none of the checks above is registered.
void RegistrujKontrolyDilcuAPorostu() {
  // The rows below fill these fields by position, so their order must stay level, number, body.
  struct Pravidlo {
    TUrovenPravidla uroven;
    int cislo;
    TTelo telo;
  };
  // The first row names its type so that the compiler can deduce the list; the others can then be
  // bare braces. The number here must match the one the body tests in the settings. Number 84
  // appears twice, once for each level.
  for (const Pravidlo& p : {Pravidlo{TUrovenPravidla::Dilec, 1, Kontrola1}, {TUrovenPravidla::Dilec, 2, Kontrola2},
                            {TUrovenPravidla::Dilec, 5, Kontrola5}, {TUrovenPravidla::Dilec, 84, Kontrola84Dilce},
                            {TUrovenPravidla::Porost, 3, Kontrola3}, {TUrovenPravidla::Porost, 4, Kontrola4},
                            {TUrovenPravidla::Porost, 6, Kontrola6}, {TUrovenPravidla::Porost, 84, Kontrola84Porostu},
                            {TUrovenPravidla::Porost, 8, Kontrola8}, {TUrovenPravidla::Porost, 120, Kontrola120},
                            {TUrovenPravidla::Porost, 97, Kontrola97}, {TUrovenPravidla::Porost, 124, Kontrola124},
                            {TUrovenPravidla::Porost, 125, Kontrola125}, {TUrovenPravidla::Porost, 126, Kontrola126},
                            {TUrovenPravidla::Porost, 127, Kontrola127}, {TUrovenPravidla::Porost, 128, Kontrola128},
                            {TUrovenPravidla::Porost, 130, Kontrola130}})
    RegistrujPravidlo(p.uroven, p.cislo, p.telo);
}

// The selections of parts of a forest unit.
#include "moventa/Selections.h"

#include "codelists/ParkDirective.h"
#include "db/DataSet.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "moventa/ConversionFrame.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "steps/SelectionFilters.h"
#include "unit/LesniCelek.h"

namespace {

// Tells whether a criterion restricts anything: " * " shrinks to "*" and gives false, "12 " gives
// true.
bool Used(const std::string& text) {
  const std::string t = RemoveSpaces(text);
  return !t.empty() && t != "*";
}

// The frame of the three selections: source with the unit header and code
// tables, a target that must differ from it, the divisions with at least one
// compartment left stored.
void PrepareFrame(TConversionFrame& frame) {
  frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
  frame.ShowSaveProgress = true;
  frame.StoreDivision = [](TOddeleni& division) { return division.GetDilecMN()->GetCount() > 0; };
}

}  // namespace

// Filters the divisions of a source into a target. When owners are selected by size, the source is
// read twice: first to add up the owners' areas over the whole source, then to filter, because one
// division alone cannot tell how much an owner holds elsewhere.
void RunSelections(TLesniCelek& unit, const TSelectionCriteria& c, db::TDataSet* kuRevirTable) {
  const std::string orgUr1 = RemoveSpaces(c.OrgUr1), orgUr2 = RemoveSpaces(c.OrgUr2), orgUr3 = RemoveSpaces(c.OrgUr3);
  const std::string lesUrad = RemoveSpaces(c.LesUrad), kuKod = RemoveSpaces(c.KuKod);
  const std::string ochrPrir = RemoveSpaces(c.OchrPrir), specOchr = RemoveSpaces(c.SpecOchr), zona = RemoveSpaces(c.Zona);
  const std::string indDedukt = RemoveSpaces(c.IndDedukt), majitele3ha = RemoveSpaces(c.Majitele3ha);
  // A KAT_PAR_KOD that is no whole number is refused before anything is emptied.
  const std::string katParKod = rtl::AnsiUpperCase(RemoveSpaces(c.KatParKod));
  if (!katParKod.empty() && katParKod != "*") {
    int32_t number = 0;
    if (!rtl::TryStrToInt(katParKod, number)) {
      rtl::ShowMessage("KAT_PAR_KOD \"" + c.KatParKod + "\" není celé číslo.");
      return;
    }
  }
  const bool revirUsed = Used(c.KuRevir);
  // Opened once, ahead of the division loop. A table the caller has already opened is used as it
  // is.
  if (revirUsed && kuRevirTable && !kuRevirTable->Active()) kuRevirTable->Open();

  TConversionFrame frame(unit);
  PrepareFrame(frame);
  frame.OpenSource();
  TKodPlochaMN owners;
  // The sums must be complete before the first division is filtered below.
  if (Used(majitele3ha))
    frame.ForEachSourceDivision([&](TOddeleni& division) {
      ShowStatusText("Výpočet ploch majitelů. Oddělení: " + std::to_string(division.ODD), unit.ProgressEdit);
      SectiPlochyMajitelu(division, owners);
    });
  if (!frame.OpenTarget()) return;
  // The filters work one after another on the same division, so a part has to pass all the
  // criteria in use to be kept. Some are called under a test with Used; the others receive their
  // text even when it is "*".
  frame.ProcessDivision = [&](TOddeleni& d) {
    if (revirUsed) VyberDleKUZTabulky(d, kuRevirTable, c.KuRevir);
    if (Used(lesUrad)) VyberDleORP(d, DigitsToInt(lesUrad));
    if (Used(indDedukt)) VyberDleOdvozuTezby(d, indDedukt);
    if (Used(kuKod)) VyberDleKU(d, DigitsToInt(kuKod));
    VyberDleVelikostiMajetku(d, majitele3ha, owners);
    VyberDleMAJ_DRUH(d, c.MajDruh);
    VyberDleMAJ_KOD(d, c.MajKod);
    VyberDleCislaTel(d, c.CisloTel);
    VyberDleORG_UROVEN(d, orgUr1, orgUr2, orgUr3);
    VyberDleOLH(d, c.Olh);
    VyberDleKategorie(d, c.Kategorie);
    VyberDleZvlSt(d, c.ZvlStatut);
    VyberDleZVL_STATUT(d, c.ZvlStatutBezPrekryvu);
    VyberDlePOT_VLAST(d, c.KatParKod);
    VyberDleOchrany(d, ochrPrir, specOchr);
    VyberDleZonyOchrany(d, ochrPrir, zona);
    if (c.VybiratEvlPo) VyberObnovu(d, 0);
    // Comes after the filters, so that StoreDivision counts the compartments left at the end.
    SmazPrazdne(d);
  };
  frame.RunDivisionLoop();
  frame.Finish();
}

// The variant, 1 to 4 from the dialog, goes unchanged to VyberDleMZD.
void SelectForMzdRegulation(TLesniCelek& unit, int variant) {
  TConversionFrame frame(unit);
  PrepareFrame(frame);
  frame.ProcessDivision = [variant](TOddeleni& d) {
    VyberDleMZD(d, variant, 0);
    SmazPrazdne(d);
  };
  frame.Run();
}

// The dialog offers variants 1 and 2 here.
void SelectBySpeciesShare(TLesniCelek& unit, int variant) {
  TConversionFrame frame(unit);
  PrepareFrame(frame);
  frame.ProcessDivision = [variant](TOddeleni& d) {
    VyberDleJehlicnatych(d, variant);
    SmazPrazdne(d);
  };
  frame.Run();
}

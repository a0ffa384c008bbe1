// Checks (1 in order, 0 not), colour numbers of grid cells and the message
// properties of the named-property view. Unless a check says otherwise its
// element is taken always, so a check on a missing level creates it.
#include "PrezCeleParts.h"

#include <vector>

#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"

namespace {

// The checks and colour routines reach the unit through this function, directly or by way of
// Stand, Group and Storey, so a view without a unit ends in std::logic_error and not in a null
// dereference.
TLHC& CheckUnit(TLHCPrezCele& v) {
  if (!v.LHC) throw std::logic_error("TLHCPrezCele: the view has no unit (LHC)");
  return *v.LHC;
}

// A code-list name: empty 0 (1 when emptyInOrder), "*..." (a code the list
// does not know) 0, any other 1.
int32_t NameCheck(const std::string& name, bool emptyInOrder = false) {
  // Decided before the asterisk test because name[0] of an empty string is the terminating null
  // character, which would pass below as a known code.
  if (name.empty()) return emptyInOrder ? 1 : 0;
  return name[0] == '*' ? 0 : 1;
}

// Callers dereference the results of Stand, Group and Storey without a null test, so a getter put
// in here must yield an element even where the level was missing.
TPorost* Stand(TLHCPrezCele& v) { return CheckUnit(v).GetAktualniPorostVzdy(); }
TPorostniSkupina* Group(TLHCPrezCele& v) { return CheckUnit(v).GetAktualniPorostniSkupinaVzdy(); }
TEtaz* Storey(TLHCPrezCele& v) { return CheckUnit(v).GetAktualniEtazVzdy(); }

// Asked before EditedSpecies wherever a storey without species has an answer of its own, so that
// the question does not take a species row.
bool HasSpeciesRows(TEtaz* storey) { return storey->GetDrevinaMN()->GetPocetPrvku() > 0; }

// Aqua is the hand-entry colour, so this tells whether the user typed the value of the cell.
bool IsAqua(TObecnyLesniPrvek* element, const char* prop) { return IsModraBarva(element->GetUklBarva(prop)); }

// In this numbering 5 goes with aqua: AlesponJednoZAL_P_st_BAR returns 5 for an aqua cell and
// SediBarvaZasob_a_M_Z_ZASOBY compares with 5.
int32_t ColourNumber(TObecnyLesniPrvek* element, const char* prop) {
  return ColorToBarvaCis(element->GetUklBarva(prop));
}

// Keeps the order of the set, on which PredchZadZasob relies, and leaves out elements that are not
// TDrevina. The result may therefore be shorter than the count HasSpeciesRows looks at.
std::vector<TDrevina*> StoreySpecies(TEtaz* storey) {
  std::vector<TDrevina*> rows;
  for (TElement* e : storey->GetDrevinaMN()->Prvky())
    if (auto* row = dynamic_cast<TDrevina*>(e)) rows.push_back(row);
  return rows;
}

// The species row being edited: the current one, the first one, or one
// named "... Vzdy".
TDrevina* EditedSpecies(TLHCPrezCele& v) { return CheckUnit(v).AktualniDrevinaVzdyN(); }

}  // namespace

namespace prezcele {

// ---------------------------------------------------------------- code lists

int32_t CisMAJ_KODvPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetMAJ_NAZ()); }
int32_t CisMAJ_DRUHvPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetMAJ_DR_NAZ()); }
int32_t CisPAS_OHRvPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetPAS_OHR_nazev()); }
int32_t CisOLHvPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetOLH_nazev()); }
int32_t CisLES_OBLvPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetLES_OBL_nazev()); }
int32_t CisSDR_PORvPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetSDR_POR_nazev()); }
int32_t CisDRUH_POZvPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetDRUH_POZ_nazev()); }
int32_t CisORG_UROVEN1vPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetORG_UROVEN1_nazev()); }
int32_t CisORG_UROVEN2vPoradku(TLHCPrezCele& v) { return NameCheck(Stand(v)->GetORG_UROVEN2_nazev()); }
int32_t CisLES_URADvPoradku(TLHCPrezCele& v) { return NameCheck(Group(v)->GetLES_URAD_Nazev()); }
int32_t CisKU_KODvPoradku(TLHCPrezCele& v) { return NameCheck(Group(v)->GetNazevKatastru()); }
int32_t CisKVAL_PvPoradku(TLHCPrezCele& v) { return NameCheck(Group(v)->GetKVAL_P_nazev()); }
int32_t CisTER_TYPvPoradku(TLHCPrezCele& v) { return NameCheck(Group(v)->GetTER_TYP_Nazev()); }
int32_t CisPLT_PSKvPoradku(TLHCPrezCele& v) { return NameCheck(Group(v)->GetPLT_nazev()); }
int32_t CisHOSP_ZPvPoradku(TLHCPrezCele& v) { return NameCheck(Group(v)->GetHOSP_ZP_Nazev()); }
int32_t CisDANvPoradku(TLHCPrezCele& v) { return NameCheck(Group(v)->GetDAN_Nazev()); }
int32_t CisPOT_VLASTvPoradku(TLHCPrezCele& v) { return NameCheck(Group(v)->GetPOT_VLAST_Nazev()); }
int32_t CisPLT_BZLvPoradku(TLHCPrezCele& v) { return NameCheck(CheckUnit(v).GetAktualniBezlesiVzdy()->GetPLT_nazev()); }
// Passes true for emptyInOrder, so a storey whose management set has no name is in order here,
// while an empty name fails the neighbouring checks.
int32_t CisHSvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetHS_nazev(), true); }
int32_t CisM_Z_ZASOBYvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetM_Z_ZASOBY_nazev()); }
int32_t CisPRO_NALvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetPRO_NAL_nazev()); }
int32_t CisTV_NALvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetTV_NAL_nazev()); }
int32_t CisTO_NALvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetTO_NAL_nazev()); }
int32_t CisZAL_DRUHvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetZAL_DRUH_nazev()); }
int32_t CisTO_ZPUSOBvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetTO_ZPUSOB_nazev()); }
int32_t CisTO_DUVOD_nazevvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetTO_DUVOD_nazev()); }
int32_t CisHOSP_TVvPoradku(TLHCPrezCele& v) { return NameCheck(Storey(v)->GetHOSP_TV_nazev()); }

int32_t CisIMISEvPoradku(TLHCPrezCele& v) {
  TDrevina* species = CheckUnit(v).GetAktualniDrevinaVzdy();
  // A blank code means nothing was filled in and passes. Without this line an empty name for it
  // would make NameCheck return 0.
  if (RemoveSpaces(species->IMISE).empty()) return 1;
  return NameCheck(species->GetIMISE_nazev());
}

int32_t CisZVL_STATUTvPoradku(TLHCPrezCele& v) {
  // The rows are counted before the current one is taken, because taking it in an empty set would
  // add a row just to check it.
  if (Stand(v)->GetZvlStMN()->GetPocetPrvku() == 0) return 1;
  TZvlSt* status = CheckUnit(v).GetAktualniZvlStVzdy();
  if (RemoveSpaces(status->ZVL_STATUT).empty()) return 1;
  return NameCheck(status->GetZVL_STATUT_nazev());
}

int32_t CisPOSKOZ_DvPoradku(TLHCPrezCele& v) {
  TDrevina* species = CheckUnit(v).GetAktualniDrevinaVzdy();
  // Same precaution as in CisZVL_STATUTvPoradku: no damage rows means in order, and none is
  // created. The species row above is still taken always.
  if (species->GetPoskozeniMN()->GetPocetPrvku() == 0) return 1;
  TPoskozeni* damage = CheckUnit(v).AktualniPoskozeniVzdy();
  // POSKOZ_D is a number, so zero plays the part that a blank text plays in the other checks.
  if (damage->POSKOZ_D == 0) return 1;
  return NameCheck(damage->GetPOSKOZ_D_nazev());
}

// This check and the next two leave the verdict to the element's own GetDRUHVPoradku and do not go
// by a code-list name.
int32_t CisBZL_DRUHvPoradku(TLHCPrezCele& v) { return CheckUnit(v).GetAktualniBezlesiVzdy()->GetDRUHVPoradku() ? 1 : 0; }
int32_t CisJP_DRUHvPoradku(TLHCPrezCele& v) { return CheckUnit(v).GetAktualniJinyPozemekVzdy()->GetDRUHVPoradku() ? 1 : 0; }
int32_t CisOP_DRUHvPoradku(TLHCPrezCele& v) { return CheckUnit(v).AktualniOstatniVzdy()->GetDRUHVPoradku() ? 1 : 0; }

// ---------------------------------------------------------------- form and consistency

int32_t OznSkupinyvPoradku(TLHCPrezCele& v) { return AreSlashCodesValid(Group(v)->PSK) ? 1 : 0; }
int32_t OznEtazevPoradku(TLHCPrezCele& v) { return IsThreeCharCode(Storey(v)->ETAZ) ? 1 : 0; }

// Once RemoveSpaces has run, the code must be exactly a digit, a capital letter A to Z and a
// digit. "1K3" gives 1, while "1k3", "K13" and "1K" give 0; the size test comes first and keeps
// the index accesses within the text.
int32_t LTvPoradku(TLHCPrezCele& v) {
  const std::string lt = RemoveSpaces(Group(v)->LT);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return lt.size() == 3 && digit(lt[0]) && lt[1] >= 'A' && lt[1] <= 'Z' && digit(lt[2]) ? 1 : 0;
}

int32_t HolinaAVek0vPoradku(TLHCPrezCele& v) {
  TEtaz* storey = Storey(v);
  // Bare land is recognised by the first two characters of the storey code, a space and a zero.
  // Such a storey needs age 0 and any other needs an age above 0: " 0" with age 20 gives 0, and so
  // does a storey "11" with age 0.
  const bool bareLand = storey->ETAZ.view().substr(0, 2) == " 0";
  return bareLand ? (storey->VEK == 0 ? 1 : 0) : (storey->VEK > 0 ? 1 : 0);
}

int32_t Vek0aZakmvPoradku(TLHCPrezCele& v) {
  TEtaz* storey = Storey(v);
  // Age and stocking must be zero together. ZAKM 0 with VEK 0 gives 1, ZAKM 8 with VEK 40 gives 1,
  // but ZAKM 0 with VEK 40 and ZAKM 8 with VEK 0 both give 0.
  return storey->ZAKM == 0 ? (storey->VEK == 0 ? 1 : 0) : (storey->VEK > 0 ? 1 : 0);
}

int32_t BON_AvPoradku(TLHCPrezCele& v) { return CheckUnit(v).GetAktualniDrevinaVzdy()->GetBON_AvPoradku() ? 1 : 0; }

int32_t DR_ZKRvPoradku(TLHCPrezCele& v) {
  TEtaz* storey = Storey(v);
  TDrevinaMN* rows = storey->GetDrevinaMN();
  const int32_t count = rows->GetPocetPrvku();
  if (count == 0) return 1;
  // A single row with a blank abbreviation counts as a storey not yet filled in. With two or more
  // rows a blank one gets no such pardon and goes to the row's own check.
  if (count == 1 && RemoveSpaces(rows->At(0)->DR_ZKR).empty()) return 1;
  return EditedSpecies(v)->GetDR_ZKRvPoradku() ? 1 : 0;
}

int32_t ZAL_DRvPoradku(TLHCPrezCele& v) {
  TEtaz* storey = Storey(v);
  TZalesneniMN* rows = storey->GetZalesneniMN();
  const int32_t count = rows->GetPocetPrvku();
  if (count == 0) return 1;
  // The same two exemptions as in DR_ZKRvPoradku, applied to the afforestation rows: an empty set
  // passes, and so does one lone row without an abbreviation.
  if (count == 1 && RemoveSpaces(rows->At(0)->ZAL_DR).empty()) return 1;
  return CheckUnit(v).GetAktualniZalesneniVzdyN()->GetZAL_DRvPoradku() ? 1 : 0;
}

int32_t VyskaAVekVPoradku(TLHCPrezCele& v) {
  if (!HasSpeciesRows(Storey(v))) return 1;
  return EditedSpecies(v)->GetVyskaAVekVPoradku() ? 1 : 0;
}

// ---------------------------------------------------------------- colours

int32_t MAJ_KOD_BAR(TLHCPrezCele& v) { return ColourNumber(Stand(v), "MAJ_KOD"); }
int32_t HOSP_ZP_BAR(TLHCPrezCele& v) { return ColourNumber(Group(v), "HOSP_ZP"); }
int32_t ETAZ_PS_BAR(TLHCPrezCele& v) { return ColourNumber(Storey(v), "ETAZ_PS"); }
int32_t MZDs_BAR(TLHCPrezCele& v) { return ColourNumber(Storey(v), "MZDs"); }
int32_t ZAST_BAR(TLHCPrezCele& v) { return ColourNumber(CheckUnit(v).GetAktualniDrevinaVzdy(), "ZAST"); }
int32_t BON_A_BAR(TLHCPrezCele& v) { return ColourNumber(CheckUnit(v).GetAktualniDrevinaVzdy(), "BON_A"); }
int32_t DR_ZAS_HA_BAR(TLHCPrezCele& v) { return ColourNumber(CheckUnit(v).GetAktualniDrevinaVzdy(), "DR_ZAS_HA"); }
int32_t DR_ZAS_CEL_BAR(TLHCPrezCele& v) { return ColourNumber(CheckUnit(v).GetAktualniDrevinaVzdy(), "DR_ZAS_CEL"); }
int32_t POCET_KMENU_BAR(TLHCPrezCele& v) {
  return ColourNumber(CheckUnit(v).GetAktualniDrevinaVzdy(), "POCET_KMENU");
}
int32_t VYCETNI_ZAKLADNA_BAR(TLHCPrezCele& v) {
  return ColourNumber(CheckUnit(v).GetAktualniDrevinaVzdy(), "VYCETNI_ZAKLADNA");
}

// Uses the getter that may return null, so asking for this colour adds no afforestation row; -1
// says that there is no row to take a colour from.
int32_t ZAL_P_st_BAR(TLHCPrezCele& v) {
  TZalesneni* row = CheckUnit(v).AktualniZalesneniKdyzJe();
  return row ? ColourNumber(row, "ZAL_P_st") : -1;
}

// Answers for the whole storey: 5 as soon as one afforestation row has an aqua ZAL_P_st cell, else
// 0, whatever other colours the rows have.
int32_t AlesponJednoZAL_P_st_BAR(TLHCPrezCele& v) {
  for (TElement* e : Storey(v)->GetZalesneniMN()->Prvky())
    if (auto* row = dynamic_cast<TZalesneni*>(e); row && IsAqua(row, "ZAL_P_st")) return 5;
  return 0;
}

// Looks for a second hand-entered stock cell in the edited row. If the stock was entered as a
// whole (mode 2) and the ZAST cell is aqua as well, the result is 1.
int32_t KonfliktBarevVZasobach(TLHCPrezCele& v) {
  if (!HasSpeciesRows(Storey(v))) return 0;
  TDrevina* row = EditedSpecies(v);
  // The check writes to the row: ZPZADZAS is emptied before GetZpZadZasT is asked for the way of
  // entry, and it is not put back here.
  row->ZPZADZAS.clear();
  // Indexed by the numeric value of GetZpZadZasT, so the order of the lists must follow that type.
  // Each list leaves out the one cell that may be aqua in its mode; modes 0 and 5 both leave out
  // ZAST.
  static const std::vector<const char*> kOthers[] = {
      {"DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"},  // 0 by share
      {"ZAST", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"},       // 1 per hectare
      {"ZAST", "DR_ZAS_HA", "POCET_KMENU", "VYCETNI_ZAKLADNA"},        // 2 whole stock
      {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "VYCETNI_ZAKLADNA"},         // 3 by stems
      {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU"},              // 4 by basal area
      {"DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"},  // 5 by share, freely
  };
  const int mode = static_cast<int>(row->GetZpZadZasT());
  // Keeps the index inside kOthers; a way of entry outside 0 to 5 counts as no conflict.
  if (mode < 0 || mode > 5) return 0;
  for (const char* cell : kOthers[mode])
    if (IsAqua(row, cell)) return 1;
  return 0;
}

// M_Z_ZASOBY names the cell by which the stock should have been entered, and that cell must be
// aqua in all species rows. With code 4 and two rows, one aqua ZAST cell and one of another colour
// give 0.
int32_t SediBarvaZasob_a_M_Z_ZASOBY(TLHCPrezCele& v) {
  TEtaz* storey = Storey(v);
  if (!HasSpeciesRows(storey)) return 1;
  const char* cell = nullptr;
  switch (storey->M_Z_ZASOBY) {
    case 1: cell = "DR_ZAS_CEL"; break;
    case 2:
    case 6: cell = "DR_ZAS_HA"; break;
    case 3: cell = "VYCETNI_ZAKLADNA"; break;
    case 4: cell = "ZAST"; break;
    case 5: cell = "POCET_KMENU"; break;
    // A code without a cell of its own leaves nothing to compare, so it passes.
    default: return 1;
  }
  for (TDrevina* row : StoreySpecies(storey))
    if (ColourNumber(row, cell) != 5) return 0;
  return 1;
}

// Tells how the stock of the row before the edited one was entered, in the numbering of the first
// five lists in KonfliktBarevVZasobach. 0 is also the answer when there is no earlier row or none
// of its stock cells is aqua.
int32_t PredchZadZasob(TLHCPrezCele& v) {
  TEtaz* storey = Storey(v);
  if (!HasSpeciesRows(storey)) return 0;
  TDrevina* edited = EditedSpecies(v);
  const std::vector<TDrevina*> rows = StoreySpecies(storey);
  TDrevina* previous = nullptr;
  // For rows A, B, C with C edited the loop stops with previous at B. With A edited it stops at
  // once, previous stays null and the result is 0.
  for (TDrevina* row : rows) {
    if (row == edited) break;
    previous = row;
  }
  if (!previous || previous == edited) return 0;
  // The order decides when several cells are aqua: ZAST wins over DR_ZAS_HA, which wins over the
  // rest.
  if (IsAqua(previous, "ZAST")) return 0;
  if (IsAqua(previous, "DR_ZAS_HA")) return 1;
  if (IsAqua(previous, "DR_ZAS_CEL")) return 2;
  if (IsAqua(previous, "POCET_KMENU")) return 3;
  if (IsAqua(previous, "VYCETNI_ZAKLADNA")) return 4;
  return 0;
}

// ---------------------------------------------------------------- messages

void OzviSeNaCiselnik(TLHCPrezCele&) { BeepMessage("Hodnota není v číselníku!"); }
void OzviSeNaOznSkupiny(TLHCPrezCele&) { BeepMessage("Označení porostní skupiny není správné!"); }
void OzviSeNaOznEtaze(TLHCPrezCele&) { BeepMessage("Označení etáže není správné!"); }
void OzviSeNaLT(TLHCPrezCele&) { BeepMessage("Lesní typ není vyplněn správně!"); }
void OzviSeHolinaAVek0(TLHCPrezCele&) {
  BeepMessage(
      "Věk je roven 0 a etáž neni označena jako holina, nebo věk není roven 0 a etáž je označena jako holina.");
}
void OzviSeZakmAVek0(TLHCPrezCele&) { BeepMessage("Pokud je věk je roven 0 a musí být zakmenění rovno 0, a naopak."); }
void OzviSeZakmVetsi(TLHCPrezCele&) { BeepMessage("Zakmenění příliš vysoké."); }
void OzviSeNaDR_ZKR(TLHCPrezCele&) { BeepMessage("Zkratka dřeviny je chybně."); }
void OzviSeNaZnovuDR_ZKR(TLHCPrezCele&) { BeepMessage("Zkratka dřeviny je chybně. Zadej ji znovu."); }
void OzviSeNaProcentaZalesneni(TLHCPrezCele&) {
  BeepMessage("Plocha zalesnění není rovna součtu plochy dřevin zalesnění.");
}
void OzviSeNaStihlKoef(TLHCPrezCele&) { BeepMessage("Výška neodpovídá tloušťce."); }
void OzviSeNaVyskaAVek(TLHCPrezCele&) { BeepMessage("Výška neodpovídá věku."); }
void OzviSeEtazVyplnena(TLHCPrezCele&) { BeepMessage("Etáž vyplněna."); }
void OzviSeMZDNesmiByt(TLHCPrezCele&) { BeepMessage("MZD nesmí být vyplněno."); }
void OzviSeNaMZDzeZales(TLHCPrezCele&) { BeepMessage("Navržené dřeviny k zalesnění nedosahují procenta MZD."); }

// Makes its own check, so it can be called unconditionally and stays silent when the site class is
// in order.
void OzviSeNaBON_AvPoradku(TLHCPrezCele& v) {
  if (!CheckUnit(v).GetAktualniDrevinaVzdy()->GetBON_AvPoradku()) BeepMessage("Absolutni bonita je chybně.");
}

// Reports without testing for a conflict. It names the current species row, so that row must still
// be the one for which KonfliktBarevVZasobach gave 1.
void OzviSeNaKonfliktBarev(TLHCPrezCele& v) {
  BeepMessage("Zásoba u dřeviny " + CheckUnit(v).GetAktualniDrevinaVzdy()->DR_ZKR +
              " je zadána dvěma konfliktními způsoby. Změn tlačítkem $ modrou barvu jednoho z políček.");
}

void OzviSeNaStejnouDR_ZKR(TLHCPrezCele& v) {
  TEtaz* storey = Storey(v);
  if (!HasSpeciesRows(storey)) return;
  const std::string zkr = EditedSpecies(v)->DR_ZKR;
  int count = 0;
  for (TDrevina* row : StoreySpecies(storey))
    if (row->DR_ZKR == zkr) ++count;
  // The edited row is among those counted, so a count of 1 is the row itself and only 2 or more
  // means a repeated species.
  if (count > 1) BeepMessage("Etáž obsahuje dvakrát dřevinu \"" + zkr + "\".");
}

}  // namespace prezcele

// The main window as data: the frame's control table, the fields in creation
// order (division, compartment and stand rows; stand-group area; storey area
// and row grids) and the columns of the row grids.
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "silvarex/MainForm.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

namespace {

// One value of its own, shown in a single-cell field. Most rows below are of this kind; many also
// name a box, and those whose box lists codes give the code table and its column as well.
constexpr auto S = TMainFieldKind::Single;
// The long texts, which are POR_TEXT_Vse, OCHR_PRIR, PSK_TEXT and TxtNepis. Their cells are 22
// high instead of the usual 19 and they have no box.
constexpr auto T = TMainFieldKind::Text;
// The designation of a compartment, stand, group or storey. Its box, CobMunDIL and the like, lists
// the sister elements and so has no code table. In MainFormElements.cpp the box's text is handed
// to ZmenaUrovne before a new element is added or one is copied.
constexpr auto L = TMainFieldKind::Level;
// Used by StGrm1ODD alone. The division is apart from the other levels because its box, CobODD, is
// filled from the unit's list of divisions, and a changed number is handled on leaving the field.
constexpr auto D = TMainFieldKind::Division;
// A grid with one row for each element of a set. Such a field names no property; what it shows is
// given by the rows for it in MainFormColumns, and its set is made by the NewSet function at the
// end of its row.
constexpr auto R = TMainFieldKind::RowGrid;
// A box laid over the cells of a row grid. It has no place, width or caption of its own, and names
// its grid as the last value. Its property has to be one of that grid's columns: GEN_KLAS and
// IMISE in stGrmDrevina, POSKOZ_D in stGrmPoskozeni, ZVL_STATUT in stGrmZvlSt.
constexpr auto P = TMainFieldKind::InPlace;

// Gives the creation of any set class the same function type, so the table can store a plain
// function pointer per grid. The class must derive from TLesniMnozina and have a default
// constructor.
template <class Set>
TLesniMnozina* NewSet() {
  // A new set on each call, handed over as a bare pointer, so whoever calls it takes over the
  // ownership. The table itself holds no set, only the way to make one.
  return new Set;
}

}  // namespace

// A row gives the class, name, parent, left, top, width, height and caption, then optionally the
// alignment and starting properties. An empty parent name stands for the window itself. The class
// is given by the address of its StaticClass function, so no control is created by building the
// table.
const std::vector<TControlRow>& MainFormFrameControls() {
  // Panel1 has to come before the rows that name it as parent. Its top of 26 leaves room for the
  // buttons above, which are 25 high. The four buttons at its right edge are 16 high and stand at
  // 0, 16, 32 and 48 without a gap; with left 645 and width 69 they end at 714, inside the panel's
  // 717. A further one would belong at 64.
  static const std::vector<TControlRow> rows = {
      {&TButton::StaticClass, "ButUlOdd", "", 0, 0, 73, 25, "Ulož oddělení"},
      {&TButton::StaticClass, "ButAkce", "", 75, 0, 41, 25, "Akce"},
      {&TButton::StaticClass, "ButZaloh", "", 117, 0, 41, 25, "Zálohuj"},
      {&TButton::StaticClass, "ButPror", "", 166, 0, 33, 25, "Pror"},
      {&TButton::StaticClass, "ButTV", "", 207, 0, 33, 25, "TV"},
      {&TButton::StaticClass, "ButTO", "", 248, 0, 33, 25, "TO"},
      {&TButton::StaticClass, "ButZales", "", 289, 0, 33, 25, "Zales"},
      {&TButton::StaticClass, "ButNacPlochy", "", 330, 0, 73, 25, "Načtení ploch"},
      {&TButton::StaticClass, "Button9", "", 413, 0, 28, 25, "POK"},
      {&TButton::StaticClass, "Button8", "", 444, 0, 38, 25, "Barva"},
      {&TButton::StaticClass, "ButNerion", "", 486, 0, 41, 25, "Nerion-les"},
      {&TButton::StaticClass, "ButSvet", "", 531, 0, 33, 25, "Svět"},
      {&TLabel::StaticClass, "LFileVersion", "", 571, 0, 100, 13, "Verze:"},
      {&TLabel::StaticClass, "LPopisVerze", "", 571, 12, 100, 13, ""},
      {&TLabel::StaticClass, "LTest", "", 691, 0, 20, 13, ""},
      {&TPanel::StaticClass, "Panel1", "", 0, 26, 717, 455, ""},
      {&TButton::StaticClass, "ButHlavLHC", "Panel1", 645, 0, 69, 16, "Hlavička LHC"},
      {&TButton::StaticClass, "ButBezl", "Panel1", 645, 16, 69, 16, "Bezlesí,jiné,ost"},
      {&TButton::StaticClass, "ButCisPHS", "Panel1", 645, 32, 69, 16, "Číselníky PHS"},
      {&TButton::StaticClass, "ButCoJeNov", "Panel1", 645, 48, 69, 16, "Co je nového"},
      {&TMemo::StaticClass, "Memo1", "Panel1", 300, 300, 185, 89, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TEdit::StaticClass, "Edit1", "Panel1", 300, 400, 121, 21, nullptr, TAlign::alNone, {{"Visible", "False"}}},
      {&TLabel::StaticClass, "L_Odkor", "Panel1", 0, 0, 75, 16, "Odkorněno", TAlign::alNone, {{"Visible", "False"}}},
      {&TLabel::StaticClass, "LZadnaSkupina", "Panel1", 0, 0, 220, 13, "Porost neobsahuje žádnou skupinu. ",
       TAlign::alNone, {{"Visible", "False"}}},
  };
  // Memo1, Edit1, L_Odkor and LZadnaSkupina start with Visible set to False, so they stay hidden
  // until they are shown on purpose. The table is built at the first call and lasts until the
  // program ends, so a caller may keep the reference. Since it is const and shared, whatever
  // changes at run time has to be changed on the controls and not here.
  return rows;
}

// Name, caption, label Top, property, Left, width, length, type, decimals,
// format, box, code table, code column, mode, maximum width, drop-down count,
// start-up, cell height, no LimitComboLeft, box width, row height, no title,
// set, grid.
const std::vector<TMainField>& MainFormFields() {
  // Rows are filled by position, so a value left out in the middle shifts all those after it;
  // values left out at the end take the defaults. For StGrm1ODD the numbers read: label at 1, left
  // 6, width 35, length 4, type 'I', no decimals, format 0, then the box CobODD with 25 lines,
  // cell height 19 and box width 51. The names are looked up as text elsewhere, for instance by
  // Field("StGrm1ETAZ"), and a name not found there makes the command do nothing, so a renaming
  // must be carried through.
  static const std::vector<TMainField> fields = {
      // Division, compartment and stand: row at label Top 1.
      {D, "StGrm1ODD", "Oddělení", 1, "ODD", 6, 35, 4, 'I', 0, 0, "CobODD", nullptr, nullptr, 0, 0, 25, false, 19, false, 51},
      {L, "stGrm1DIL", "Dílec", 1, "DIL", 58, 20, 1, 'A', 0, 0, "CobMunDIL", nullptr, nullptr, 0, 0, 25, false, 19, false, 35},
      {L, "StGrm1POR", "Porost", 1, "POR", 94, 20, 1, 'A', 0, 0, "CobMunPOR", nullptr, nullptr, 0, 0, 25, false, 19, false, 36},
      {S, "StGrm1POR_P", "Pl. por.", 1, "POR_P", 145, 59, 0, 0, 0, 6},
      {S, "StGrm1ORG_UROVEN2", "Revír", 1, "ORG_UROVEN2", 593, 19, 3, 'I'},
      {S, "StGrm1ORG_UROVEN1", "Správa", 1, "ORG_UROVEN1", 560, 25, 3, 'I'},
      {S, "StGrm1PAS_OHR", "Pás.ohr.", 1, "PAS_OHR", 525, 20, 1, 'A', 0, 0, "CobPAS_OHR", "Cis_PAOH.DB", "KOD", 3, 160},
      {S, "stGrm1KAT_SPEC", "Sp.Ktg", 1, "KAT_SPEC", 435, 19, 2, 'I'},
      {R, "stGrmKategorie1", "Překryv kateg.", 1, nullptr, 365, 60, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false,
       52, false, 0, 20, true, &NewSet<TKategorie1MN>},
      {R, "stGrmZvlSt", "Zvl.stat.", 1, nullptr, 460, 50, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false, 52, false,
       0, 0, true, &NewSet<TZvlStMN>},
      {P, "CobZVL_STATUT", nullptr, 0, "ZVL_STATUT", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, 3, 0, 8, true, 19, false,
       0, 0, false, nullptr, "stGrmZvlSt"},
      {S, "StGrm1MAJ_DRUH", "Dr.vl.", 1, "MAJ_DRUH", 300, 16, 1, 'I', 0, 0, "CobMAJ_DRUH", "Druh_VLA.DB", "KOD", 0, 200, 25},
      {S, "StGrm1MAJ_KOD", "Čís.maj.", 1, "MAJ_KOD", 219, 59, 8, 'I', 0, 0, "CobMAJ_KOD", nullptr, nullptr, 3, 230, 25, true},
      {S, "StGrm1Vyb_Les", "Vyb. les", 1, "Vyb_Les", 623, 19, 1},
      // Row at label Top 32.
      {S, "StGrm1POR_V", "Vym.por.", 32, "POR_V", 145, 40, 0, 0, 0, 6},
      {S, "StGrm1ORG_UROVEN3", "Les.ús.", 32, "ORG_UROVEN3", 593, 19, 3, 'I'},
      {S, "StGrm1BezPrir", "B.přir.", 32, "BezPrir", 623, 19, 3, 'I'},
      {S, "StGrm1DRUH_POZ", "Dr.poz.", 32, "DRUH_POZ", 550, 23, 2, 'I', 0, 0, "CobDRUH_POZ", "Druh_Poz.DB", "KOD", 0, 130, 12},
      {S, "StGrm1SDR_POR", "Sdr.por", 32, "SDR_POR", 518, 12, 1, 'A', 0, 0, "CobSDR_POR", "SDR_POR.DB", "KOD", 0, 130, 8,
       false, 19, true},
      {S, "StGrm1KATEGORIE_ST", "Ktg.", 32, "CisHlKATEG", 432, 25},
      {S, "StGrm1OLH", "Odb.hosp.", 32, "OLH_98", 275, 67, 9, 'I', 0, 0, "CobOLH", nullptr, nullptr, 4, 200, 18, true},
      {S, "StGrm1LES_PODOBL", "Podobl.", 32, "LES_PODOBL", 227, 26, 3, 0, 0, 0, "CobLES_PODOBL", "Cis_PODOB.DB", "KOD", 0, 230, 18},
      {S, "StGrm1LES_OBL", "Les.obl", 32, "LES_OBL", 190, 18, 2, 0, 0, 0, "CobLES_OBL", "Cis_LEOB.DB", "KOD", 0, 230, 18},
      {T, "StGrm1POR_TEXT", nullptr, 0, "POR_TEXT_Vse", 6, 708, 1024, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false, 22},
      // Stand group: row at label Top 87.
      {L, "StGrm1PSK", "Skupina", 87, "PSK", 6, 104, 15, 0, 0, 0, "CobMunPSK", nullptr, nullptr, 0, 0, 12, false, 19, false, 120},
      {S, "StGrm1PSK_P", "Pl.skup.", 87, "PSK_P_TAX", 137, 45, 6, 'F', 2, 6},
      {S, "StGrm1KU_KOD", "K.ú.", 87, "KU_KOD", 553, 67, 9, 'I', 0, 0, "CobKU_KOD", nullptr, nullptr, 4, 200, 12, true},
      {R, "stGrmCISLO_TEL", "Čís.tel.", 87, nullptr, 643, 47, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false, 52, false,
       0, 0, true, &NewSet<TNasobny_VlastnikMN>},
      {S, "StGrm1KVAL_P", "Kv.p.", 87, "KVAL_P", 511, 16, 1, 'I', 0, 0, "CobKVAL_P", "KVAL_P.DB", "KOD", 0, 200, 12},
      {S, "StGrm1SKUPPARC", "Sk.parc", 87, "SKUPPARC", 453, 51},
      {S, "StGrm1STR_VRS", "Str. vrst.", 87, "STR_VRS", 663, 21},
      {S, "StGrm1LES_URAD", "ORP", 87, "LES_URAD", 377, 55, 6, 'I', 0, 0, "CobLES_URAD", nullptr, nullptr, 0, 200, 12, true},
      {S, "StGrm1HOSP_ZP", "H.způsob", 87, "HOSP_ZP", 341, 16, 1, 'I', 0, 0, "CobHOSP_ZP", "ZPUSOB.DB", "KOD", 0, 130, 12},
      {S, "StGrm1TER_TYP", "Ter.typ.", 87, "TER_TYP", 300, 20, 2, 'I', 0, 0, "CobTER_TYP", "CIS_TETY.DB", "KOD", 0, 170, 12},
      {S, "StGrm1LVS", "LVS", 87, "LVS", 245, 20, 2, 'I', 0, 0, "CobLVS", "CIS_LVS.DB", "KOD", 3, 170, 12},
      {S, "StGrm1LT", "Les.typ.", 87, "LT", 197, 43, 4},
      // Row at label Top 118.
      {S, "StGrm1ZONACE", "Zonace", 118, "ZONACE", 66, 21},
      {S, "StGrm1CISLO_ZONY", "Č. Zóny", 118, "CISLO_ZONY", 103, 21},
      {S, "StGrm1TypManag", "Typ.manag.", 118, "TypManag", 60, 45, 12, 'I', 0, 0, "CobTypManag", "CISMANAG.DB", "KOD", 0, 220, 12},
      {S, "stGrm1Cil_HS", "Cíl HS", 119, "Cil_HS", 615, 19, 3, 'I'},
      {S, "StGrm1PSK_V", "Vým.skup.", 118, "PSK_V", 137, 45, 8, 'F', 4, 6},
      {S, "StGrm1PRIB_VZD", "Př.vzdál.", 118, "PRIB_VZD", 495, 25, 2, 'I'},
      {S, "StGrm1StareOzn", "Staré označení ", 118, "StareOzn", 522, 80, 24},
      {S, "StGrm1MNG_REZIM", "Mng.rež.", 118, "MNG_REZIM", 605, 35, 4},
      {S, "StGrm1DAN", "Osv.od daně", 118, "DAN", 445, 16, 1, 'A', 0, 0, "CobDAN", "Cis_Dan.DB", "KOD", 0, 140, 12},
      {S, "StGrm1POT_VLAST", "Potenc.vl.", 118, "POT_VLAST", 394, 19, 2, 'I', 0, 0, "CobPOT_VLAST", "POT_VLA.DB", "KOD", 0, 200, 10},
      {S, "StGrm1Uzivatel", "Uživatel", 118, "Uzivatel", 326, 50, 2, 'I'},
      {S, "StGrm1Terenni_skupina", "T.sk.", 118, "Terenni_skupina", 300, 18, 1, 'A'},
      {S, "StGrm1SLT", "SLT", 118, "SLT", 198, 23, 2},
      {S, "StGrm1PLT", "Pods. LT", 118, "PLT", 230, 40, 4, 0, 0, 0, "CobPLT", "Cis_PLT.DB", "KOD", 3, 170, 12, false, 22},
      {S, "stGrm1Face", "Face", 118, "Face", 60, 11, 1},
      {S, "stGrm1BotanLok", "Bot.lokal.", 118, "BotanLok", 73, 68, 10},
      {S, "stGrm1StupPrir", "Stup.prir.", 118, "StupPrir", 143, 14, 3},
      {S, "stGrm1ZoologLok", "Zoolog.lokal.", 118, "ZoolLok", 159, 68, 10},
      // The group's texts.
      {T, "StGrm1OCHR_PRIR", "Ochrana přírody:", 146, "OCHR_PRIR", 6, 660, 255, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false, 22},
      {T, "StGrm1PSK_TEXT", "Text psk", 178, "PSK_TEXT", 6, 708, 1023, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false, 22},
      {T, "StGrm1TxtNepis", "Interní poznámka ( nejde do XML, netiskne se do knihy )", 211, "TxtNepis", 6, 708, 255, 0, 0, 0,
       nullptr, nullptr, nullptr, 0, 0, 8, false, 22},
      // The park row (labels at 438).
      {S, "stGrm1KodPrirStan", "Přir. stanoviště", 438, "KodPrirStan", 40, 50, 6},
      {S, "stGrm1Biotop", "Biotop", 438, "Biotop", 130, 50, 6},
      {S, "stGrm1RSO", "RSO", 438, "RSO", 210, 50, 6},
      {S, "stGrm1Revize", "Revize", 438, "Revize", 300, 50, 6},
      {S, "stGrm1Prioritni", "Prioritní", 438, "Prioritni", 380, 24, 3},
      {S, "stGrm1Rok_Sum", "Rok", 438, "Rok_Sum", 460, 40, 4},
      {S, "stGrm1StupPriroz", "Stupeň přirozenosti", 438, "StupPriroz", 540, 30, 3},
      {S, "stGrm1KodLokDruh", "Kód lok./druh", 438, "KodLokDruh", 620, 30, 3},
      // Storey: row at label Top 244.
      {L, "StGrm1ETAZ", "Etáž", 244, "ETAZ", 6, 36, 3, 0, 0, 0, "CobMunETAZ", nullptr, nullptr, 0, 0, 10, false, 19, false, 52},
      {S, "StGrm1ETAZ_PS", "Pl.skut.", 244, "ETAZ_PS", 90, 40, 6, 'F', 2, 6},
      {S, "StGrm1PODIL_ET", "Podíl et.", 244, "PODIL_ET", 60, 28, 3, 'I'},
      {S, "StGrm1MZD", "Mel.dr.", 244, "MZDs", 662, 21, 3, 'I'},
      {S, "StGrm1ZAL_DRUH", "Dr.zal.", 244, "ZAL_DRUH", 610, 16, 1, 0, 0, 0, "CobZAL_DRUH", "DRUH_ZAL.DB", "KOD", 0, 120, 12},
      {S, "StGrm1TO_DUVOD", "Dův.TO", 244, "TO_DUVOD", 527, 16, 1, 'I', 0, 0, "CobTO_DUVOD", "DUV_TEZB.DB", "KOD", 0, 210, 12},
      {S, "StGrm1TO_ZPUSOB", "Způs.TO", 244, "TO_ZPUSOB", 487, 16, 1, 'I', 0, 0, "CobTO_ZPUSOB", "Zp_TEZBY.DB", "KOD", 0, 190, 12},
      {S, "StGrm1TO_NAL", "Nal.TO", 244, "TO_NAL", 448, 16, 1, 'I', 0, 0, "CobTO_NAL", "Cis_NaleKomb.DB", "KOD", 0, 200, 12},
      {S, "StGrm1TV_NAL", "Nal.TV", 244, "TV_NAL", 409, 16, 1, 'I', 0, 0, "CobTV_NAL", "Cis_NaleKomb.DB", "KOD", 0, 420, 12},
      {S, "StGrm1TV_POC", "Nás.TV", 244, "TV_POC", 380, 21, 1, 'I'},
      {S, "StGrm1PRO_NAL", "Nal.pror.", 244, "PRO_NAL", 338, 16, 1, 'I', 0, 0, "CobPRO_NAL", "CIS_NALEKomb.DB", "KOD", 0, 420, 12},
      {S, "StGrm1PRO_POC", "Nás.pr.", 244, "PRO_POC", 308, 21, 1, 'I'},
      {.Kind = S, .Name = "StGrm1Rok_zjisteni_zasoby", .Caption = "Rok", .LabelTop = 244, .Prop = "Rok_zjisteni_zasoby", .Left = 281, .Width = 21, .Length = 4, .Type = 'I', .ZeroEmpty = true},
      {S, "StGrm1M_Z_ZASOBY", "Zp.zj.zás.", 244, "M_Z_ZASOBY", 245, 16, 1, 'I', 0, 0, "CobM_Z_ZASOBY", "CIS_ZJZ.DB", "KOD", 0, 85, 12},
      {S, "StGrm1ZAKM", "Zakm.", 244, "ZAKM", 215, 21, 2, 'I'},
      {S, "StGrm1VEK", "Věk", 244, "VEK", 186, 26, 3, 'I'},
      {S, "StGrm1HS", "HS", 244, "HS", 131, 36, 4, 'I', 0, 0, "CobHS", nullptr, nullptr, 2, 60, 12, true},
      // Row at label Top 275.
      {S, "StGrm1KVAL_HS", "Kv.HS", 275, "KVAL_HS", 278, 16, 2, 'I'},
      {S, "StGrm1ETAZ_PP", "Pl.parc.", 275, "ETAZ_PP", 90, 40, 0, 'F', 2, 6},
      {S, "StGrm1OBMYTI", "Obmýtí", 275, "OBMYTI", 130, 26},
      {S, "StGrm1OBN_DOBA", "Obn.d.", 275, "OBN_DOBA", 161, 26},
      {S, "StGrm1Etaz_ZAS_HA", "Vs/ha", 275, "Etaz_ZAS_HA", 194, 32},
      {S, "StGrm1Etaz_ZAS_CELK", "VS", 275, "Etaz_ZAS_CELK", 234, 40},
      {S, "StGrm1PRO_P", "Pl.pror.", 275, "PRO_P", 297, 40, 6, 'F', 2, 6},
      {S, "StGrm1TV_P", "Pl.TV", 275, "TV_P_TAX", 346, 40, 6, 'F', 2, 6},
      {S, "StGrm1TO_P", "Pl.TO", 275, "TO_P_TAX", 464, 47, 6, 'F', 2, 6},
      {S, "StGrm1TBH_P", "Pl.TBH", 275, "TBH_P_TAX", 592, 47, 6, 'F', 2, 6},
      {S, "stGrm1ProcentoTBH", "% TBH", 275, "ProcentoTBH", 565, 22, 3, 'I'},
      {S, "StGrm1EtazN_ObjemHaTV", "TV/ha", 275, "EtazN_ObjemHaTV", 387, 24},
      {S, "StGrm1Etaz_TV", "TV", 275, "Etaz_TV", 413, 32},
      {S, "StGrm1Etaz_TO", "Obj.TO", 275, "Etaz_TO", 515, 40},
      {S, "StGrm1ZAL_P", "Pl.zal.", 275, "ZAL_P_TAX", 643, 40, 6, 'F', 2, 6},
      {S, "StGrm1EtVedle", "Vedle", 275, "EtVedle", 66, 16, 1, 'A'},
      {S, "StGrm1HOSP_TV", "H.tvar", 275, "HOSP_TV", 33, 16, 1, 'A', 0, 0, "CobHOSP_TV", "TVAR.DB", "KOD", 0, 100, 12},
      // Row grids below the storey rows, and their in-place boxes.
      {R, "stGrmDrevina", nullptr, 0, nullptr, 0, 604, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false, 133, false, 0, 0,
       false, &NewSet<TDrevinaMN>},
      {R, "stGrmZalesneni", nullptr, 0, nullptr, 602, 99, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false, 133, false, 0,
       0, false, &NewSet<TZalesneniMN>},
      {R, "stGrmPoskozeni", nullptr, 0, nullptr, -105, 104, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 8, false, 133, false, 0,
       0, false, &NewSet<TPoskozeniMN>},
      {P, "CobGEN_KLAS", nullptr, 0, "GEN_KLAS", 0, 0, 0, 0, 0, 0, nullptr, "Gen_Klas.DB", "KOD", 3, 0, 8, false, 19, false, 0, 0,
       false, nullptr, "stGrmDrevina"},
      {P, "CobIMISE", nullptr, 0, "IMISE", 0, 0, 0, 0, 0, 0, nullptr, "Imise.DB", "KOD_ST", 3, 0, 8, false, 19, false, 0, 0, false,
       nullptr, "stGrmDrevina"},
      {P, "cobPOSKOZ_D", nullptr, 0, "POSKOZ_D", 0, 0, 0, 0, 0, 0, nullptr, "CIS_POSK.DB", "KOD", 3, 0, 8, false, 19, false, 0, 0,
       false, nullptr, "stGrmPoskozeni"},
  };
  // Some rules run through the rows. The property need not match the name: StGrm1TV_P shows
  // TV_P_TAX and StGrm1OLH shows OLH_98. Type 'F' comes with its decimals. Boxes without a code
  // table, apart from those of the levels and the division, have the start-up flag set. The damage
  // grid begins at -105 with width 104, so it ends at -1, left of the visible area.
  // Rok_zjisteni_zasoby uses named members to reach ZeroEmpty, and C++ wants these in the order of
  // their declaration.
  return fields;
}

// Ties properties to the row grids by the grid's name, so the first value must be spelled as in
// MainFormFields. A row then gives the property, the heading, a flag, the width, the alignment,
// the length and the type, with decimals added where the type is 'F'.
const std::vector<TMainColumn>& MainFormColumns() {
  // The rows of one grid stand together. A property that also has an in-place box in
  // MainFormFields, such as GEN_KLAS or POSKOZ_D, occurs in both tables under the same name, so a
  // change of name has to be made in both. Length 0 is given for columns whose text is put
  // together elsewhere, like Poskozeni_Ciselne_Prelamane, as well as for KATEGORIE.
  static const std::vector<TMainColumn> columns = {
      {"stGrmKategorie1", "KATEGORIE", "Překryv", true, 35, uprostred, 0, 0},
      {"stGrmZvlSt", "ZVL_STATUT", "Zvl.Stat.", true, 25, uprostred, 2, 'I'},
      {"stGrmCISLO_TEL", "CISLO_TEL", "Čís.tel.", true, 25, uprostred, 5, 'I'},
      {"stGrmDrevina", "DR_ZKR", "Dřev.", true, 30, uprostred, 3, 'A'},
      {"stGrmDrevina", "ZAST", "Zast.", true, 23, naPravo, 3, 'I'},
      {"stGrmDrevina", "TLOUSTKA", "D", true, 17, uprostred, 2, 'I'},
      {"stGrmDrevina", "VYSKA", "H", true, 17, uprostred, 2, 'I'},
      {"stGrmDrevina", "BON_A", "Bon", true, 20, naPravo, 2, 'I'},
      {"stGrmDrevina", "ZAS_TAB_HA", "Vtab", true, 28, naPravo, 4, 'I'},
      {"stGrmDrevina", "DR_ZAS_HA", "Vs/ha", true, 28, naPravo, 4, 'I'},
      {"stGrmDrevina", "DR_ZAS_CEL", " Vs ", true, 40, naPravo, 5, 'I'},
      {"stGrmDrevina", "POCET_KMENU", " N ", true, 32, naPravo, 6, 'I'},
      {"stGrmDrevina", "VYCETNI_ZAKLADNA", "G", true, 19, naPravo, 3, 'I'},
      {"stGrmDrevina", "GEN_KLAS", "Gn.", true, 17, uprostred, 1, 'A'},
      {"stGrmDrevina", "DR_PUVOD", "P", true, 10, uprostred, 1, 'I'},
      {"stGrmDrevina", "IMISE", "Exh.", true, 19, uprostred, 3, 0},
      {"stGrmDrevina", "PROC_SOUS", "%S", true, 23, naPravo, 3, 'I'},
      {"stGrmDrevina", "POC_JEHL", "jehlnevi", false, 12, naPravo, 3, 'I'},
      {"stGrmDrevina", "DR_KVAL", "Kv.", true, 17, uprostred, 2, 'I'},
      {"stGrmDrevina", "TVYB", "TVyb", false, 40, uprostred, 5, 'I'},
      {"stGrmDrevina", "TL8_16", "8-16cm", false, 40, uprostred, 5, 'I'},
      {"stGrmDrevina", "TL16_24", "16-24cm", false, 40, uprostred, 5, 'I'},
      {"stGrmDrevina", "TL24_36", "24-36cm", false, 40, uprostred, 5, 'I'},
      {"stGrmDrevina", "TL36_52", "36-52cm", false, 40, uprostred, 5, 'I'},
      {"stGrmDrevina", "TL52_72", "52-72cm", false, 40, uprostred, 5, 'I'},
      {"stGrmDrevina", "TL72_plus", "72cm +", false, 40, uprostred, 5, 'I'},
      {"stGrmDrevina", "N_ProcentoTV", "%", true, 23, naPravo, 3, 'I'},
      {"stGrmDrevina", "N_ObjemHaTV", "TV/Ha", true, 28, naPravo, 3, 'I'},
      {"stGrmDrevina", "DR_TV", "TV", true, 32, naPravo, 4, 'I'},
      {"stGrmDrevina", "DR_TO", "TO", true, 40, naPravo, 5, 'I'},
      {"stGrmDrevina", "Poskozeni_Ciselne_Prelamane", "Pošk.", true, 35, naLevo, 0, 0},
      {"stGrmDrevina", "GEN_PUVOD", "GP", true, 16, naPravo, 1, 'I'},
      {"stGrmDrevina", "GEN_PUVOD_OBLAST", "GPO", true, 40, naPravo, 30, 0},
      {"stGrmDrevina", "RS_KLON", "RS", true, 19, naPravo, 3, 'I'},
      {"stGrmZalesneni", "ZAL_DR", "Dř.zal.", true, 30, uprostred, 3, 'A'},
      {"stGrmZalesneni", "ZAL_DR_P", "% zal.", true, 23, naPravo, 3, 'I'},
      {"stGrmZalesneni", "ZAL_P_st", "pl.", true, 37, naPravo, 0, 'F', 2},
      {"stGrmPoskozeni", "POSKOZ_D", "Posk.", true, 30, uprostred, 2, 'I'},
      {"stGrmPoskozeni", "POSKOZ_R", "%", true, 23, naPravo, 3, 'I'},
  };
  // Widths have to be balanced against the grid. The stGrmDrevina columns flagged true add up to
  // 573 of the grid's 604, which leaves 31 for lines and border, so widening one soon means
  // narrowing another. The eight flagged false would need 292 more. In stGrmZalesneni the three
  // columns take 30 + 23 + 37 = 90 of 99.
  return columns;
}

// Rows of stand groups (with their notes), storeys (with the storey-level
// proposal, thinning and final-cut values kept in NAVRH) and afforestation
// rows in the 1998 layout.
#include "Ovr98RowSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"
#include "store/TableRoutines.h"

using rowio::kOptional;
using rowio::kReadOnly;
using rowio::kRound6;
using rowio::kWriteOnly;
using rowio::TValueColumn;

namespace {

// ---- stand group

const std::vector<TValueColumn> kGroupHead = {
    {"LES_URAD", "LLES_URAD"},
    {"KU_KOD", "KU_KOD"},
    {"PRIB_VZD", "PRIB_VZD"},
    {"CIL_HS", "CIL_HS", kOptional},
    {"HOSP_TVAR", "HOSP_TVAR"},
};
// PSK_P is listed twice because it is read into PSK_P but written from Plocha. PSK_P0 is read-only
// in this list because UlozRadekSkupiny_DB98 writes it itself from the rounded Plocha0.
const std::vector<TValueColumn> kGroupMiddle = {
    {"Terenni_skupina", "Terenni_skupina"},
    {"Uzivatel", "Uzivatel"},
    {"HOSP_ZP", "HOSP_ZP"},
    {"PSK_P", "PSK_P", kRound6 | kReadOnly},
    {"PSK_P", "Plocha", kWriteOnly},
    {"PSK_P0", "PSK_P0", kRound6 | kReadOnly},
    {"PSK_V", "PSK_V", kRound6},
    {"KVAL_P", "KVAL_P"},
    {"POT_VLAST", "POT_VLAST"},
    {"SKUPPARC", "SKUPPARC"},
    {"DAN", "DAN"},
    {"TXTNEPIS", "TxtNepis"},
    {"PocCasti", "PocetCasti"},
    {"StareOzn", "StareOzn", kOptional},
    {"CISLO_TEL", "CISLO_TEL_XML", kOptional},
};
const std::vector<TValueColumn> kGroupVorna = {
    {"Face", "Face", kOptional},         {"BotanLok", "BotanLok", kOptional}, {"ZoolLok", "ZoolLok", kOptional},
    {"StupPrir", "StupPrir", kOptional}, {"TypManag", "TypManag", kOptional},
};
const std::vector<TValueColumn> kGroupLomavsko = {{"TypManag", "TypManag", kOptional}};
const std::vector<TValueColumn> kGroupPark = {
    {"PrirStan", "KodPrirStan", kOptional}, {"Biotop", "Biotop", kOptional},       {"RSO", "RSO", kOptional},
    {"Revize", "Revize", kOptional},        {"Prioritni", "Prioritni", kOptional}, {"StupPriroz", "StupPriroz", kOptional},
    {"KodLokDruh", "KodLokDruh", kOptional}, {"Rok_Sum", "Rok_Sum", kOptional},
};

// PSK_P_br is left out on purpose: reading gives its colour to both PSK_P and PSK_P_TAX, while
// saving takes it from PSK_P_TAX. Both functions handle it after this list.
const std::vector<TColourTwin> kGroupTwins = {
    {"StareOzn_br", "StareOzn", true},
    {"PSK_br", "PSK"},
    {"LES_URAD_br", "LES_URAD"},
    {"KU_KOD_br", "KU_KOD"},
    {"LT_br", "LT"},
    {"SLT_br", "SLT"},
    {"PRIB_VZD_br", "PRIB_VZD"},
    {"CIL_HS_br", "CIL_HS", true},
    {"HOSP_TVAR_br", "HOSP_TVAR"},
    {"TER_TYP_br", "TER_TYP"},
    {"Terenni_skupina_br", "Terenni_skupina"},
    {"Uzivatel_br", "Uzivatel"},
    {"HOSP_ZP_br", "HOSP_ZP"},
    {"PSK_P0_br", "PSK_P0"},
    {"PSK_V_br", "PSK_V"},
    {"KVAL_P_br", "KVAL_P"},
    {"POT_VLAST_br", "POT_VLAST"},
    {"SKUPPARC_br", "SKUPPARC"},
    {"DAN_br", "DAN"},
    {"TXTNEPIS_br", "TxtNepis"},
};

// The same lists serve load and save, so a column added to one of them is covered in both
// directions.
void GroupValues(TPorostniSkupina& g, TOvr98& m, bool reading, const std::vector<TValueColumn>& columns) {
  if (reading)
    rowio::ReadValues(g, m.TB_SK, columns);
  else
    rowio::WriteValues(g, m.TB_SK, columns);
}

// The editions do not exclude each other; each flag that is set adds its own columns.
void GroupEditionValues(TPorostniSkupina& g, TOvr98& m, bool reading) {
  if (m.VerzeProVORNA) GroupValues(g, m, reading, kGroupVorna);
  if (m.VerzeProLomavsko) GroupValues(g, m, reading, kGroupLomavsko);
  if (m.VerzeProNarodniPark) GroupValues(g, m, reading, kGroupPark);
}

// ---- storey

const std::vector<TValueColumn> kStoreyHead = {
    {"HS", "HS"},
    {"ETAZ_PP", "ETAZ_PP", kRound6},
    {"ETAZ_PS", "ETAZ_PS", kRound6},
};
const std::vector<TValueColumn> kStoreyAges = {
    {"OBMYTI", "OBMYTI"}, {"OBN_DOBA", "OBN_DOBA"}, {"POC_OBNOVY", "POC_OBNOVY"}, {"VEK", "VEK"}};
const std::vector<TValueColumn> kStoreyMiddle = {
    {"Metoda_zjisteni_zasoby", "M_Z_ZASOBY"},
    {"KVAL_HS", "KVAL_HS"},
};
const std::vector<TValueColumn> kStoreyTexts = {{"MZD", "MZDs"}, {"HOSP_TV", "HOSP_TV"}};
// Written where the table has them; the park edition's structure always.
const std::vector<TValueColumn> kStoreyShare = {{"PODIL_ET", "PODIL_ET", kOptional}};
// Kept apart from the tail list because the reader skips EtVedle for old data, while the writer
// stores it where the table has the column.
const std::vector<TValueColumn> kStoreyBeside = {{"EtVedle", "EtVedle", kOptional}};
const std::vector<TValueColumn> kStoreyParkStructure = {{"STR_VRS", "STR_VRS"}};
const std::vector<TValueColumn> kStoreyTail = {
    {"TO_ZPUSOB", "TO_ZPUSOB"},
    {"TBH_P", "TBH_P", kOptional},
    {"ProcentoTBH", "ProcentoTBH", kOptional},
};

// The storey twins are split into head, middle, tail and last lists because the reader puts twins
// between them that depend on whether the data is old: PODIL_ET_br, one of ZAKM_br and ZAKM_ET_br,
// and EtVedle_br.
const std::vector<TColourTwin> kStoreyTwinsHead = {
    {"ETAZ_br", "ETAZ"}, {"HS_br", "HS"}, {"ETAZ_PP_br", "ETAZ_PP"}, {"ETAZ_PS_br", "ETAZ_PS"}};
const std::vector<TColourTwin> kStoreyTwinsMiddle = {
    {"OBMYTI_br", "OBMYTI"},
    {"OBN_DOBA_br", "OBN_DOBA"},
    {"POC_OBNOVY_br", "POC_OBNOVY"},
    {"VEK_br", "VEK"},
};
const std::vector<TColourTwin> kStoreyTwinsTail = {
    {"Metoda_zjisteni_zasoby_br", "M_Z_ZASOBY"},
    {"KVAL_HS_br", "KVAL_HS"},
    {"Rok_zjisteni_zasoby_br", "Rok_zjisteni_zasoby"},
    {"MZD_br", "MZDs"},
    {"HOSP_TV_br", "HOSP_TV"},
};
// The storey-level proposal row's twins (NAVRH, kind 12).
const std::vector<TColourTwin> kStoreyProposalTwins = {
    {"N_Plocha_br", "PRO_P"}, {"N_Nalehavost_br", "PRO_NAL"}, {"Pocet_Zasahu_br", "PRO_POC"}};
const std::vector<TColourTwin> kStoreyTwinsLast = {
    {"TO_ZPUSOB_br", "TO_ZPUSOB"},
    {"EKOL_HOD_br", "EKOL_HOD", true},
    {"ZAL_P_TAX_br", "ZAL_P_TAX", true},
    {"TBH_P_br", "TBH_P_TAX", true},
    {"ProcentoTBH_br", "ProcentoTBH", true},
};
// The twins of a storey row as they are written, in this order: the head,
// middle, tail and last lists with the columns only some tables have
// between them.
const std::vector<TColourTwin>& StoreyTwinsWritten() {
  // Built once, on the first call. ZAKM_ET_br and ZAKM_br both take the colour of ZAKM, just as
  // the value itself goes into both columns where the table has them.
  static const std::vector<TColourTwin> twins = [] {
    std::vector<TColourTwin> all = kStoreyTwinsHead;
    all.push_back({"PODIL_ET_br", "PODIL_ET", true});
    all.insert(all.end(), kStoreyTwinsMiddle.begin(), kStoreyTwinsMiddle.end());
    all.push_back({"PROC_HS_br", "PROC_HS", true});
    all.push_back({"ZAKM_ET_br", "ZAKM", true});
    all.push_back({"ZAKM_br", "ZAKM", true});
    all.insert(all.end(), kStoreyTwinsTail.begin(), kStoreyTwinsTail.end());
    all.push_back({"EtVedle_br", "EtVedle", true});
    all.insert(all.end(), kStoreyTwinsLast.begin(), kStoreyTwinsLast.end());
    return all;
  }();
  return twins;
}

// A storey-level value of one view of NAVRH.
struct TStoreyIntervention {
  // A pointer to member, applied to the module as Ovr98.*v.View, so one constant table serves any
  // TOvr98 object.
  db::TTable TOvr98::*View;
  const char* Area;      // N_Plocha
  const char* Urgency;   // N_Nalehavost
  const char* Third;     // column of the third value
  const char* ThirdProperty;
  // Chooses the value that clears ThirdProperty when the view is empty: an empty text or the
  // number 0.
  bool ThirdIsText;
  // The property that carries the colour of N_Plocha. It differs from Area for thinning and final
  // cut, which use TV_P_TAX and TO_P_TAX.
  const char* AreaColour;
  const char* ThirdColour;
};

// InterventionLists builds its lists in this order and is asked by the same index, so an entry's
// position ties its values to its colours.
const TStoreyIntervention kInterventions[] = {
    {&TOvr98::TB_Pror, "PRO_P", "PRO_NAL", "Pocet_Zasahu", "PRO_POC", false, "PRO_P", "PRO_POC"},
    {&TOvr98::TB_NAVRH, "TV_P", "TV_NAL", "Pocet_Zasahu", "TV_POC", false, "TV_P_TAX", "TV_POC"},
    {&TOvr98::TB_TEZOB, "TO_P", "TO_NAL", "Duvod", "TO_DUVOD", true, "TO_P_TAX", "TO_POC"},
};

// What is read of each intervention's first view row: its columns and its
// colour twins, as fixed lists (their places among the view's fields kept).
struct TInterventionLists {
  std::vector<TValueColumn> Columns;
  std::vector<TColourTwin> Twins;
};
// Built once from kInterventions; i must be a valid index into that array, as it is not checked.
const TInterventionLists& InterventionLists(size_t i) {
  static const std::vector<TInterventionLists> lists = [] {
    std::vector<TInterventionLists> all;
    for (const TStoreyIntervention& v : kInterventions) {
      // The third colour is tied to Pocet_Zasahu_br in every entry, also for the final cut, whose
      // third value is read from Duvod. TO_POC therefore gets its colour from Pocet_Zasahu_br, and
      // TO_DUVOD gets its own from Duvod_br below.
      all.push_back({{{"N_Plocha", v.Area, rowio::kRound6}, {"N_Nalehavost", v.Urgency}, {v.Third, v.ThirdProperty}},
                     {{"N_Plocha_br", v.AreaColour}, {"N_Nalehavost_br", v.Urgency}, {"Pocet_Zasahu_br", v.ThirdColour}}});
      // The final cut's reason keeps its colour in Duvod_br, where the species
      // writer stores it: read back when the table has the column, so that a
      // save after a load does not lose it.
      if (v.View == &TOvr98::TB_TEZOB) all.back().Twins.push_back({"Duvod_br", "TO_DUVOD", true});
    }
    return all;
  }();
  return lists[i];
}

const char* const kOldDataMessage = "Data nejsou kompatibilní s silvarex2011. Je třeba provést konverzi.";

// The throw is what leaves the load: Terminate is followed by it, so callers can rely on not
// getting control back. Handlers on the way have to pass EOvr98Terminated on.
[[noreturn]] void StopForOldData() {
  rtl::ShowMessage(kOldDataMessage);
  Application().Terminate();
  throw EOvr98Terminated(kOldDataMessage);
}

// Every row of a view of the current storey, from the last one backwards.
void DeleteViewRows(TOvr98& m, db::TTable& view) {
  // Ranges the views to the current storey first. The loop below deletes whatever the view shows,
  // so with a wrong range it would take rows of other storeys.
  if (m.StoreyHook) m.StoreyHook();
  if (!view.Active()) return;
  PostIfEditing(view);
  while (!view.IsEmpty()) {
    view.Last();
    view.Delete();
  }
}

}  // namespace

// ---- Rules shared with the other area elements

void ApplyForestOfficeRule(TLesniPlosnyPrvek& Element) {
  // Needs LLES_URAD and KU_KOD already read. The office is looked up again just for values from
  // 100000 to 199999 together with a cadastral code of six digits; with an office of 1234, for
  // example, nothing changes.
  if (Element.LLES_URAD < 100000 || Element.LLES_URAD > 199999) return;
  if (Element.KU_KOD < 100000 || Element.KU_KOD > 999999) return;
  try {
    tciselnik* ciselnik = Element.GetCiselnik();
    if (!ciselnik) return;
    int32_t office = CodeListServices().GetOrpOfKu(*ciselnik, Element.KU_KOD);
    // A cadastral area the code lists do not know leaves the office as read.
    if (office > 0) Element.LLES_URAD = office;
  } catch (const std::exception&) {
    // The office stays as read.
  }
}

int32_t StockYearFromTable(int32_t stored) {
  // The column may hold a short or a full year: 11 becomes 2011, 98 becomes 1998, and 2011 stays
  // as it is. The split is at 50, so 49 is 2049 and 50 is 1950.
  if (stored < 50) return stored + 2000;
  if (stored <= 99) return stored + 1900;
  return stored;
}

bool StockYearToTable(int32_t year, int32_t& stored) {
  // Zero or a negative year means unknown; stored is then left untouched and the caller decides
  // what to write. Otherwise 2011 gives 11 and 1998 gives 98, and years from 1950 to 2049 come
  // back unchanged through StockYearFromTable.
  if (year <= 0) return false;
  if (year > 1999)
    stored = year - 2000;
  else if (year > 1000)
    stored = year - 1900;
  else
    stored = year;
  return true;
}

int32_t StockYearFromColumn(const db::TField& field) {
  // A null column means unknown and gives 0, whereas a stored 0 is the year 2000.
  return field.IsNull() ? 0 : StockYearFromTable(field.AsInteger());
}

void StockYearToColumn(int32_t year, db::TField& field) {
  int32_t stored = 0;
  // An unknown year clears the column instead of storing 0, which would be read back as 2000.
  if (StockYearToTable(year, stored)) field.SetAsInteger(stored);
  else field.Clear();
}

// ---- Stand group

void NactiRadekSkupiny_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev) {
  TPorostniSkupina& g = *Element;
  db::TTable& t = Ovr98.TB_SK;
  ReadRowKeys(g, t);
  const std::string psk = t.FieldByName("PSK").AsString();
  g.SetPSK(psk);
  g.Puvodni_oznaceni = psk;
  GroupValues(g, Ovr98, true, kGroupHead);
  // Must follow the head list, which fills LLES_URAD and KU_KOD.
  ApplyForestOfficeRule(g);
  std::string terTyp = t.FieldByName("TER_TYP").AsString();
  // A stored "0" stands for no terrain type and becomes an empty text; the save turns an empty one
  // back into "0". Other values keep their spaces.
  g.TER_TYP = RemoveSpaces(terTyp) == "0" ? std::string() : terTyp;
  GroupValues(g, Ovr98, true, kGroupMiddle);
  GroupEditionValues(g, Ovr98, true);
  if (!BezBarev) g.VlastnostiWhenAskedFor();
  NactiOchranuPrirody_DB98(&g, t, BezBarev);
  if (!BezBarev) {
    ReadColourTwins(g, t, kGroupTwins);
    // One column holds the colour of two properties, so it is read once and given to both.
    const TColor area = BarvaCisToColor(t.FieldByName("PSK_P_br").AsInteger());
    ReadColour(g, "PSK_P", area);
    ReadColour(g, "PSK_P_TAX", area);
  }

  // The notes, joined back as they were cut; their colour from the last row.
  db::TTable& notes = Ovr98.TB_PS_POZN;
  if (!notes.Active()) notes.Open();
  std::vector<std::string> pieces;
  int32_t colour = 0;
  // Pieces are joined in row order. The colour is overwritten on each row, so the last one counts,
  // and a group without notes gets the colour of 0.
  for (notes.First(); !notes.Eof(); notes.Next()) {
    pieces.push_back(notes.FieldByName("POZNAMKA").AsString());
    if (!BezBarev) colour = notes.FieldByName("Poznamka_br").AsInteger();
  }
  g.PSK_TEXT = rowio::JoinNotePieces(pieces);
  if (!BezBarev) ReadColour(g, "PSK_TEXT", BarvaCisToColor(colour));
}

std::string StoredGroupDesignation(const std::string& PSK, const db::TField& Column) {
  // A column without a positive size counts as unlimited.
  auto fits = [&](const std::string& text) { return Column.Size <= 0 || text.size() <= size_t(Column.Size); };
  if (fits(PSK)) return PSK;
  // Spaces are given up just when the text does not fit: "12 a" in a column of three characters is
  // stored as "12a". If even that is too long, the full text is returned and the column has to
  // deal with it.
  const std::string compact = RemoveSpaces(PSK);
  return fits(compact) ? compact : PSK;
}

void UlozRadekSkupiny_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev) {
  TPorostniSkupina& g = *Element;
  db::TTable& t = Ovr98.TB_SK;
  const std::string stored = StoredGroupDesignation(g.PSK, t.FieldByName("PSK"));
  t.FieldByName("PSK").SetAsString(stored);
  // The row is found again under the designation as stored.
  g.Puvodni_oznaceni = stored;
  GroupValues(g, Ovr98, false, kGroupHead);
  const std::string digits = DigitsOnly(g.TER_TYP);
  // The column gets the digits alone, or "0" when there are none, which NactiRadekSkupiny_DB98
  // reads back as empty.
  t.FieldByName("TER_TYP").SetAsString(digits.empty() ? std::string("0") : digits);
  GroupValues(g, Ovr98, false, kGroupMiddle);
  t.FieldByName("PSK_P0").SetAsFloat(RoundToPower(-2, g.Plocha0));
  GroupEditionValues(g, Ovr98, false);
  UlozOchranuPrirody_DB98(&g, t, BezBarev);
  if (!BezBarev) {
    WriteColourTwins(g, t, kGroupTwins);
    // Takes the colour from PSK_P_TAX, one of the two properties that the load fills from this
    // column.
    WriteColourTwin(g, t, {"PSK_P_br", "PSK_P_TAX"});
  }
  WriteNoteRows(Ovr98.TB_PS_POZN, g.PSK_TEXT, ColorToBarvaCis(g.GetUklBarva("PSK_TEXT")), BezBarev,
                [&] { Ovr98.AppendStandGroupNoteRow(); });
  PostFlushEdit(t);
}

// ---- Storey

void NactiRadekEtaze_DB98(TEtaz* Element, TOvr98& Ovr98, bool BezBarev) {
  if (!Element) {
    rtl::ShowMessage("Pozor Etaz=nil");
    return;
  }
  TEtaz& e = *Element;
  db::TTable& t = Ovr98.TB_ETAZ;
  ReadRowKeys(e, t);
  const std::string code = t.FieldByName("ETAZ").AsString();
  e.SetETAZ(code);
  e.Puvodni_oznaceni = code;
  rowio::ReadValues(e, t, kStoreyHead);

  // Storeys without a share are old data.
  if (!Ovr98.EtazBezPodilu) {
    // A missing column and a value that cannot be read are treated alike: both mean old data. The
    // first such row either stops the program or sets EtazBezPodilu for the module, and later rows
    // then skip this test.
    bool read = false;
    if (db::TField* f = t.FindField("PODIL_ET")) {
      try {
        e.PODIL_ET = f->AsInteger();
        read = true;
      } catch (const std::exception&) {
      }
    }
    if (!read) {
      if (!Ovr98.PovolitEtazBezPodilu) StopForOldData();
      Ovr98.EtazBezPodilu = true;
    }
  }
  // Taken after the check above, because that check may just have set the flag. It decides below
  // which of ZAKM and ZAKM_ET is read and whether EtVedle and its colour are.
  const bool oldData = Ovr98.EtazBezPodilu;

  rowio::ReadValues(e, t, kStoreyAges);
  if (oldData) {
    e.ZAKM = t.FieldByName("ZAKM").AsInteger();
  } else {
    try {
      // Current data must have a readable ZAKM_ET; a table with a share but without this column
      // stops the load as old data.
      e.ZAKM = t.FieldByName("ZAKM_ET").AsInteger();
    } catch (const std::exception&) {
      StopForOldData();
    }
  }
  rowio::ReadValues(e, t, kStoreyMiddle);
  e.Rok_zjisteni_zasoby = StockYearFromColumn(t.FieldByName("Rok_zjisteni_zasoby"));
  rowio::ReadValues(e, t, kStoreyTexts);
  if (!oldData) rowio::ColumnToProperty(e, t.FieldByName("EtVedle"), "EtVedle");
  rowio::ReadValues(e, t, kStoreyTail);
  if (Ovr98.VerzeProNarodniPark) rowio::ReadValues(e, t, kStoreyParkStructure);

  if (!BezBarev) {
    e.VlastnostiWhenAskedFor();
    ReadColourTwins(e, t, kStoreyTwinsHead);
    if (!oldData) ReadColourTwin(e, t, {"PODIL_ET_br", "PODIL_ET"});
    ReadColourTwins(e, t, kStoreyTwinsMiddle);
    // The colour is read from the twin of the column that supplied the value.
    ReadColourTwin(e, t, {oldData ? "ZAKM_br" : "ZAKM_ET_br", "ZAKM"});
    ReadColourTwins(e, t, kStoreyTwinsTail);
    if (!oldData) ReadColourTwin(e, t, {"EtVedle_br", "EtVedle"});
    ReadColourTwins(e, t, kStoreyTwinsLast);
  }

  // The storey's proposal, thinning and final cut from the first row of each view.
  for (size_t i = 0; i < std::size(kInterventions); ++i) {
    const TStoreyIntervention& v = kInterventions[i];
    db::TTable& view = Ovr98.*v.View;
    if (!view.Active() || view.IsEmpty()) {
      // An empty or closed view clears the three values, so an element that is loaded again does
      // not keep earlier ones. Colours are left alone.
      rowio::Property(e, v.Area).Set(e, rtl::PropValue(0.0));
      rowio::Property(e, v.Urgency).Set(e, rtl::PropValue(std::string()));
      rowio::Property(e, v.ThirdProperty).Set(e, v.ThirdIsText ? rtl::PropValue(std::string()) : rtl::PropValue(int64_t(0)));
      continue;
    }
    // The storey-level values are taken from the first row alone; the other rows of the view are
    // not looked at here.
    view.First();
    const TInterventionLists& lists = InterventionLists(i);
    rowio::ReadValues(e, view, lists.Columns);
    if (!BezBarev) ReadColourTwins(e, view, lists.Twins);
  }
}

void UlozRadekEtaze_DB98(TEtaz* Element, TOvr98& Ovr98, bool BezBarev) {
  TEtaz& e = *Element;
  db::TTable& t = Ovr98.TB_ETAZ;
  // Shown as "ic=" in the error message to tell how far the save came: 2 values, 3 colours and
  // posting, 4 proposal (41 to 43 its branches), 5 thinning, 6 final cut.
  int step = 1;
  try {
    // Older tables got PROC_HS and the later storey columns before the save
    // started (TOvr98::UpgradeBeforeSave).
    t.Edit();

    step = 2;
    rowio::PropertyToColumn(e, "ETAZ", t.FieldByName("ETAZ"));
    e.Puvodni_oznaceni = e.ETAZ;
    rowio::WriteValues(e, t, kStoreyHead);
    rowio::WriteValues(e, t, kStoreyShare);
    rowio::WriteValues(e, t, kStoreyAges);
    // A PROC_HS that could not be added (reported by the upgrade) does not
    // keep the storey's own values from being saved.
    thread_local rowio::TFieldPlace procHs, zakmEtPlace, zakmPlace;
    // The places are thread_local and outlive the call, so they serve the following rows too.
    if (db::TField* f = rowio::FindKeptField(procHs, t, "PROC_HS")) f->SetAsInteger(e.GetPROC_HS());
    // Into whichever of ZAKM_ET and ZAKM the table has.
    db::TField* zakmEt = rowio::FindKeptField(zakmEtPlace, t, "ZAKM_ET");
    db::TField* zakm = rowio::FindKeptField(zakmPlace, t, "ZAKM");
    // With both columns the value goes into both; with ZAKM alone it goes there. With neither,
    // ZAKM_ET is still asked for by name, so the lack is not passed over in silence.
    if (zakmEt || !zakm) t.FieldByName("ZAKM_ET").SetAsInteger(e.ZAKM);
    if (zakm) zakm->SetAsInteger(e.ZAKM);
    rowio::WriteValues(e, t, kStoreyMiddle);
    StockYearToColumn(e.Rok_zjisteni_zasoby, t.FieldByName("Rok_zjisteni_zasoby"));
    rowio::WriteValues(e, t, kStoreyTexts);
    rowio::WriteValues(e, t, kStoreyBeside);
    rowio::WriteValues(e, t, kStoreyTail);
    if (Ovr98.VerzeProNarodniPark) rowio::WriteValues(e, t, kStoreyParkStructure);

    step = 3;
    if (!BezBarev) WriteColourTwins(e, t, StoreyTwinsWritten());
    // The storey row is posted before the NAVRH rows are touched, so a failure in the later steps
    // comes after its own values were handed over.
    PostFlushEdit(t);

    step = 4;
    // The proposal has no columns in ETAZ. It is kept as one NAVRH row with species "000" and kind
    // 12, and exists as long as one of its three values is set.
    const bool proposal = !SameFloat(3, e.PRO_P, 0) || !e.PRO_NAL.empty() || e.PRO_POC != 0;
    if (proposal) {
      db::TTable& plain = Ovr98.Tb_navrh1;
      bool found = false;
      // Rows are searched just when the proposal view shows some; otherwise found stays false and
      // a new row is appended.
      if (Ovr98.TB_Pror.Active() && !Ovr98.TB_Pror.IsEmpty()) {
        PostIfEditing(plain);
        for (plain.First(); !found && !plain.Eof();) {
          found = rtl::Trim(plain.FieldByName("N_Zkratka_Dreviny").AsString()) == "000" &&
                  plain.FieldByName("N_Druh_Vykonu").AsInteger() == 12;
          // The cursor moves on just while nothing is found, so it stays on the matching row for
          // the Edit below.
          if (!found) plain.Next();
        }
      }
      step = 41;
      if (!found) Ovr98.AppendNavrhRow();
      step = 42;
      plain.Edit();
      plain.FieldByName("N_Zkratka_Dreviny").SetAsString("000");
      plain.FieldByName("N_Druh_Vykonu").SetAsInteger(12);
      plain.FieldByName("N_Plocha").SetAsFloat(e.PRO_P);
      plain.FieldByName("N_Nalehavost").SetAsString(rtl::Trim(e.PRO_NAL));
      plain.FieldByName("Pocet_Zasahu").SetAsInteger(e.PRO_POC);
      if (!BezBarev)
        WriteColourTwins(e, plain, kStoreyProposalTwins);
      PostFlushEdit(plain);
    } else if (Ovr98.TB_Pror.Active() && !Ovr98.TB_Pror.IsEmpty()) {
      step = 43;
      // All three proposal values are empty, so the rows left from an earlier save are removed.
      DeleteViewRows(Ovr98, Ovr98.TB_Pror);
    }

    step = 5;
    // Thinning values are not written here. This step just removes the rows of the view once area,
    // urgency and count are all empty.
    if (SameFloat(3, e.TV_P, 0) && e.TV_NAL.empty() && e.TV_POC == 0 && Ovr98.TB_NAVRH.Active() &&
        !Ovr98.TB_NAVRH.IsEmpty())
      DeleteViewRows(Ovr98, Ovr98.TB_NAVRH);

    step = 6;
    // TO_ZPUSOB is stored in the storey row, yet it counts here: while a method is given, the
    // final-cut rows stay even if the other values are empty.
    if (SameFloat(3, e.TO_P, 0) && e.GetTO_NAL().empty() && RemoveSpaces(e.GetTO_DUVOD()).empty() &&
        RemoveSpaces(e.GetTO_ZPUSOB()).empty() && Ovr98.TB_TEZOB.Active() && !Ovr98.TB_TEZOB.IsEmpty())
      DeleteViewRows(Ovr98, Ovr98.TB_TEZOB);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception& error) {
    // A new row that was not posted gets its views ranged as its post would
    // have ranged them.
    if (t.State() == db::dsInsert && Ovr98.StoreyHook) Ovr98.StoreyHook();
    // The error is counted and shown but not thrown on, so the caller can go on with other rows
    // and has to look at RowWriteErrors to learn of the failure.
    ++Ovr98.RowWriteErrors;
    std::string message = "Nemohu uložit etáž \"" + e.GetCeleOznaceni() + "\" do tabulky DB ic=" + std::to_string(step);
    // The column and the value it did not take, when that was the failure.
    if (dynamic_cast<const rowio::EColumnNotStored*>(&error)) message += "\n" + std::string(error.what());
    rtl::ShowMessage(message);
  }
}

// ---- Afforestation

void NactiRadekZalesneni_DB98(TZalesneni* Element, TOvr98& Ovr98, bool BezBarev) {
  TZalesneni& z = *Element;
  db::TTable& t = Ovr98.TB_ZAL;
  // Names the last step begun; the handler reports it together with the designation.
  std::string step = "a1";
  try {
    ReadRowKeys(z, t);
    step = "a2";
    z.ZAL_DRUH = t.FieldByName("N_Druh_Vykonu").AsString();
    z.Puvodni_oznaceni = z.ZAL_DRUH;
    step = "a3";
    z.SetZAL_P(RoundTo6Decimals(t.FieldByName("N_Plocha").AsFloat()));
    step = "a4";
    // Keeps the species code as stored, apart from ZAL_DR, which may be changed later.
    z.ZAL_DR_Puvodni = t.FieldByName("N_Zkratka_dreviny").AsString();
    z.SetZAL_DR(z.ZAL_DR_Puvodni);
    step = "a5";
    z.ZAL_DR_P = t.FieldByName("N_Procento").AsInteger();
    step = "a6";
    z.ZpZadZal = DigitsToInt(t.FieldByName("ZpZadTV").AsString());
    if (!BezBarev) {
      step = "a7";
      z.VlastnostiWhenAskedFor();
      step = "a8";
      ReadColourTwin(z, t, {"N_Plocha_br", "ZAL_P"});
      step = "a9";
      ReadColourTwin(z, t, {"N_Zkratka_dreviny_br", "ZAL_DR"});
      step = "a10";
      ReadColourTwin(z, t, {"N_Procento_br", "ZAL_DR_P"});
      step = "a11";
      if (TEtaz* storey = z.OwnerEtaz()) {
        step = "a12";
        // The colour of the kind belongs to the storey, not to this row. With several
        // afforestation rows each one sets it again, so the last one read decides.
        ReadColourTwin(*storey, t, {"N_Druh_Vykonu_br", "ZAL_DRUH"});
      }
    }
  } catch (const std::exception&) {
    TellRefused("Chyba při načítání zalesnění : " + step);
    TellRefused("Chyba při načítání zalesnění : " + z.GetCeleOznaceni());
  }
}

void UlozRadekZalesneni_DB98(TZalesneni* Element, TOvr98& Ovr98, bool BezBarev) {
  if (!Element) {
    ++Ovr98.RowWriteErrors;
    rtl::ShowMessage("Pozor zalesnění=nil");
    return;
  }
  TZalesneni& z = *Element;
  // Loading goes through TB_ZAL, but saving goes through Tb_navrh1, which must already stand on
  // the row to be written.
  db::TTable& t = Ovr98.Tb_navrh1;
  try {
    t.Edit();
    t.FieldByName("N_Druh_Vykonu").SetAsString(DigitsOnly(z.ZAL_DRUH));
    t.FieldByName("N_Plocha").SetAsFloat(z.ZAL_P);
    t.FieldByName("N_Zkratka_dreviny").SetAsString(z.GetZAL_DR());
    z.Puvodni_oznaceni = z.ZAL_DRUH;
    // Read back from the column, so it holds the code as the table took it.
    z.ZAL_DR_Puvodni = t.FieldByName("N_Zkratka_dreviny").AsString();
    t.FieldByName("N_Procento").SetAsInteger(z.ZAL_DR_P);
    t.FieldByName("ZpZadTV").SetAsInteger(z.ZpZadZal);
    if (!BezBarev) {
      // Colours have their own handler: a failure here is counted and shown, but the row is still
      // posted below with its values.
      std::string step = "b10";
      try {
        WriteColourTwin(z, t, {"N_Plocha_br", "ZAL_P"});
        step = "b11";
        WriteColourTwin(z, t, {"N_Zkratka_dreviny_br", "ZAL_DR"});
        step = "b12";
        WriteColourTwin(z, t, {"N_Procento_br", "ZAL_DR_P"});
        step = "b13";
        TEtaz* storey = z.OwnerEtaz();
        step = "b14";
        db::TField& kind = t.FieldByName("N_Druh_Vykonu_br");
        // The colour comes from the owning storey, matching the load; without a storey -1 is
        // written.
        kind.SetAsInteger(storey ? ColorToBarvaCis(storey->GetUklBarva("ZAL_DRUH")) : -1);
      } catch (const std::exception&) {
        ++Ovr98.RowWriteErrors;
        rtl::ShowMessage("Chyba při uložení barev zalesneni " + step);
        rtl::ShowMessage("Chyba při uložení zalesneni " + z.GetCeleOznaceni());
      }
    }
    PostFlushEdit(t);
  } catch (const std::exception&) {
    ++Ovr98.RowWriteErrors;
    rtl::ShowMessage("Chyba při ukládání zalesnění :" + z.GetCeleOznaceni());
  }
}

// Rows of divisions, compartments, stands with their notes, forest
// categories and special statuses, and the nature-protection columns that
// the area elements share, in the 1998 layout.
#include "Ovr98RowSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"

using rowio::kOptional;
using rowio::TValueColumn;

namespace {

// Each entry names a colour column and the property whose colour it holds. The reader and the
// writer of the stand share the list, so an entry added here takes effect in both directions.
const std::vector<TColourTwin> kStandTwins = {
    {"POR_br", "POR"},
    {"KATEGORIE_br", "KATEGORIE"},
    {"PAS_OHR_br", "PAS_OHR"},
    {"LES_OBL_br", "LES_OBL"},
    {"LES_PODOBL_br", "LES_PODOBL"},
    {"KAT_SPEC_br", "KAT_SPEC"},
    {"ZVL_STATUT_br", "ZVL_STATUT"},
    {"MAJ_KOD_br", "MAJ_KOD"},
    {"OLH_br", "OLH"},
    {"MAJ_DRUH_br", "MAJ_DRUH"},
    {"KTG_STR_br", "KTG_STR"},
    {"ORG_UROVEN1_br", "ORG_UROVEN1"},
    {"ORG_UROVEN2_br", "ORG_UROVEN2"},
    {"ORG_UROVEN3_br", "ORG_UROVEN3"},
    {"SDR_POR_br", "SDR_POR"},
    {"DRUH_POZ_br", "DRUH_POZ"},
};

// The stand's value columns read and written as they are.
const std::vector<TValueColumn> kStandHead = {
    {"MAJ_KOD", "MAJ_KOD"}, {"MAJ_DRUH", "MAJ_DRUH"}, {"POR", "POR"},         {"PAS_OHR", "PAS_OHR"},
    {"LES_OBL", "LES_OBL"}, {"LES_PODOBL", "LES_PODOBL"}, {"KAT_SPEC", "KAT_SPEC"},
};
// Touched only when VerzeProSRZDolbeny is set, in reading and writing alike.
const std::vector<TValueColumn> kStandDolbeny = {{"Vyb_Les", "Vyb_Les"}, {"BezPrir", "BezPrir"}};
const std::vector<TValueColumn> kStandTail = {{"SDR_POR", "SDR_POR"}, {"DRUH_POZ", "DRUH_POZ"}};
const std::vector<TValueColumn> kStandPark = {{"ZONACE", "ZONACE"}, {"CISLO_ZONY", "CISLO_ZONY"}};

// The index is the level less one: the writer puts element 0 of the stand's levels into
// ORG_UROVEN1, element 1 into ORG_UROVEN2 and element 2 into ORG_UROVEN3.
const char* const kOrgLevelColumns[] = {"ORG_UROVEN1", "ORG_UROVEN2", "ORG_UROVEN3"};

// A new organisational level of the stand with that code.
void AddOrgLevel(TPorost& stand, int32_t code) {
  TOrg_UrovenMN* levels = stand.GetOrg_UrovenMN();
  // The new element is made from the code's text and then fetched back through GetOrg_Uroven to be
  // filled; if that returns null, nothing more is set. Code 5 gives ORG_UROVEN 5 and
  // Puvodni_oznaceni "5".
  levels->SetNovyPrvek(std::to_string(code));
  if (TOrg_Uroven* level = levels->GetOrg_Uroven()) {
    level->ORG_UROVEN = code;
    level->Puvodni_oznaceni = std::to_string(code);
  }
}

// ---- nature protection

const char* const kProtectionIntegers[] = {"PO_KOD", "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD",
                                           "NP_Z_KOD", "PP_KOD", "PR_KOD", "SCHU_KOD"};
const char* const kProtectionTexts[] = {"EVL_KOD", "NPP_KOD", "NPR_KOD"};
const std::vector<TColourTwin> kProtectionTwins = {
    {"EVL_KOD_br", "EVL_KOD"}, {"PO_KOD_br", "PO_KOD"},   {"CHKO_KOD_br", "CHKO_KOD"}, {"CHKO_Z_KOD_br", "CHKO_Z_KOD"},
    {"NP_KOD_br", "NP_KOD"},   {"NP_Z_KOD_br", "NP_Z_KOD"}, {"NPP_KOD_br", "NPP_KOD"}, {"NPR_KOD_br", "NPR_KOD"},
    {"PP_KOD_br", "PP_KOD"},   {"PR_KOD_br", "PR_KOD"},   {"SCHU_KOD_br", "SCHU_KOD"}, {"MNG_REZIM_br", "MNG_REZIM", true},
};

// The site twins and the properties whose colour they carry, by element kind.
const std::vector<TColourTwin> kSiteTwins = {
    {"LVS_br", "LVS", true}, {"LT_br", "LT", true}, {"PLT_br", "PLT", true}, {"SLT_br", "SLT", true}};
// Same colour columns as in kSiteTwins, but other properties. Reading an unstocked area fills both
// LVS and LVS_BZL from LVS_br; writing it runs this list second, so the colour of LVS_BZL is the
// one that stays in the column.
const std::vector<TColourTwin> kSiteTwinsBzl = {
    {"LVS_br", "LVS_BZL", true}, {"LT_br", "LT_BZL", true}, {"PLT_br", "PLT_BZL", true}, {"SLT_br", "SLT_BZL", true}};
// There is no SLT entry for other land, so on writing, SLT_br keeps the colour that kSiteTwins has
// just put there.
const std::vector<TColourTwin> kSiteTwinsJp = {
    {"LVS_br", "LVS_JP", true}, {"LT_br", "LT_JP", true}, {"PLT_br", "PLT_JP", true}};
// The site twins read for a stand group or an unstocked area (LVS, LT, PLT).
const std::vector<TColourTwin> kSiteTwinsRead = {kSiteTwins[0], kSiteTwins[1], kSiteTwins[2]};
// LVS and LT are missing here because NactiOchranuPrirody_DB98 reads them itself, LT through
// SetLT.
const std::vector<TValueColumn> kSiteColumns = {{"SLT", "SLT", kOptional}, {"PLT", "PLT", kOptional}};
// The site columns as they are written, where the table has them.
const std::vector<TValueColumn> kSiteWrittenColumns = {
    {"LT", "LT", kOptional}, {"LVS", "LVS", kOptional}, {"PLT", "PLT", kOptional}, {"SLT", "SLT", kOptional}};

// The protection columns as they are read and written: the texts, the whole
// numbers (each a column the table must have), then MNG_REZIM where the table
// has it.
const std::vector<TValueColumn>& ProtectionColumns() {
  // Built by the lambda on the first call and kept for the rest of the run, so the returned
  // reference stays valid. It holds 3 texts, 8 whole numbers and MNG_REZIM, 12 entries in all.
  static const std::vector<TValueColumn> columns = [] {
    std::vector<TValueColumn> c;
    for (const char* name : kProtectionTexts) c.push_back({name, name});
    for (const char* name : kProtectionIntegers) c.push_back({name, name});
    c.push_back({"MNG_REZIM", "MNG_REZIM", kOptional});
    return c;
  }();
  return columns;
}

}  // namespace

// ---- Division

void NactiRadekOddeleni_DB98(TOddeleni* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.TB_ODD;
  ReadRowKeys(*Element, t);
  const std::string odd = t.FieldByName("ODD").AsString();
  // The name, the ODD property and Puvodni_oznaceni all come from the same column, so after
  // loading they agree with the stored row.
  Element->SetName(odd);
  rowio::ColumnToProperty(*Element, t.FieldByName("ODD"), "ODD");
  Element->Puvodni_oznaceni = odd;
  if (!BezBarev) ReadColourTwin(*Element, t, {"ODD_br", "ODD"});
}

// Nothing here calls Edit, so the caller must hand over the table with the row already being
// inserted or edited.
void UlozRadekOddeleni_DB98(TOddeleni* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.TB_ODD;
  rowio::PropertyToColumn(*Element, "ODD", t.FieldByName("ODD"));
  // Taken back from the column and not from the property, so that it matches what the row holds
  // after conversion.
  Element->Puvodni_oznaceni = t.FieldByName("ODD").AsString();
  PostFlushEdit(t);
  // The twin reaches the table with the row's next post.
  if (!BezBarev) WriteColourTwin(*Element, t, {"ODD_br", "ODD"});
}

// ---- Compartment

void NactiRadekDilce_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.TB_DL;
  ReadRowKeys(*Element, t);
  rowio::ColumnToProperty(*Element, t.FieldByName("DIL"), "DIL");
  Element->Puvodni_oznaceni = Element->DIL;
  if (!BezBarev) ReadColourTwin(*Element, t, {"DIL_br", "DIL"});
}

void UlozRadekDilce_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.TB_DL;
  rowio::PropertyToColumn(*Element, "DIL", t.FieldByName("DIL"));
  PostFlushEdit(t);
  // Changed only after the post: if that throws, the element keeps its previous designation.
  Element->Puvodni_oznaceni = Element->DIL;
  if (!BezBarev) WriteColourTwin(*Element, t, {"DIL_br", "DIL"});
}

// ---- Stand

void NactiRadekPorostu_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.TB_Porost;
  TPorost& stand = *Element;
  ReadRowKeys(stand, t);
  rowio::ReadValues(stand, t, kStandHead);
  stand.Puvodni_oznaceni = t.FieldByName("POR").AsString();
  // The names differ here: column ZVL_STATUS, property ZVL_STATUT. It is read before the check of
  // the statuses below, which looks at those the stand has by then.
  rowio::ColumnToProperty(stand, t.FieldByName("ZVL_STATUS"), "ZVL_STATUT");
  if (Ovr98.VerzeProSRZDolbeny) rowio::ReadValues(stand, t, kStandDolbeny);

  // A single status is marked as belonging to the stand. With more than one it is not clear which
  // to mark, so none is and the user is told; a stand without statuses passes silently.
  if (TZvlStMN* statuses = stand.ExistingZvlStMN()) {
    if (statuses->GetPocetPrvku() == 1)
      statuses->At(0)->Z_Porostu = true;
    else if (statuses->GetPocetPrvku() > 1)
      TellRefused(" V porostu " + stand.GetCeleOznaceni() + " už jsou zvláštní statuty.");
  }

  // Level 1 gets an element (possibly 0) whenever level 2 is given.
  int32_t level[3];
  for (int i = 0; i < 3; ++i) level[i] = t.FieldByName(kOrgLevelColumns[i]).AsInteger();
  // Levels 0, 5, 7 give three elements, the first with code 0; levels 0, 5, 0 give two. The
  // placeholder keeps 5 at index 1, from where the writer returns it to ORG_UROVEN2.
  if (level[0] > 0 || level[1] > 0) AddOrgLevel(stand, level[0]);
  if (level[1] > 0) AddOrgLevel(stand, level[1]);
  if (level[2] > 0) AddOrgLevel(stand, level[2]);

  rowio::ReadValues(stand, t, kStandTail);
  rowio::ColumnToProperty(stand, t.FieldByName("OLH"), "OLH_98n");
  if (Ovr98.VerzeProNarodniPark) rowio::ReadValues(stand, t, kStandPark);
  // Read last, when the values and the organisational levels that the colours belong to are
  // already in place.
  if (!BezBarev) ReadColourTwins(stand, t, kStandTwins);
}

// Writes the stand row completely, colours included, before posting it, and then its notes into
// their own table. The table must already be in an insert or edit state.
void UlozRadekPorostu_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.TB_Porost;
  TPorost& stand = *Element;
  rowio::WriteValues(stand, t, kStandHead);
  stand.Puvodni_oznaceni = stand.POR;
  // Asks for the existing set only, so saving does not create one; a stand without categories gets
  // 0.
  TKategorie1MN* categories = stand.ExistingKategorie1MN();
  t.FieldByName("KATEGORIE").SetAsInteger(categories ? categories->GetKATEGORIEint() : 0);
  t.FieldByName("ZVL_STATUS").SetAsString(RemoveSpaces(stand.GetZVL_STATUT()));
  if (Ovr98.VerzeProSRZDolbeny) rowio::WriteValues(stand, t, kStandDolbeny);
  if (TOrg_UrovenMN* levels = stand.ExistingOrg_UrovenMN())
    for (int i = 0; i < 3; ++i)
      if (TOrg_Uroven* level = levels->At(i))
        if (db::TField* f = t.FindField(kOrgLevelColumns[i])) f->SetAsInteger(level->ORG_UROVEN);
  rowio::WriteValues(stand, t, kStandTail);
  // The column is a whole number while OLH_98 is taken as text, hence the conversion. Reading goes
  // through another property, OLH_98n.
  t.FieldByName("OLH").SetAsInteger(DigitsToInt(rtl::AsString(rowio::Property(stand, "OLH_98").Get(stand))));
  if (Ovr98.VerzeProNarodniPark) rowio::WriteValues(stand, t, kStandPark);
  if (!BezBarev) WriteColourTwins(stand, t, kStandTwins);
  // The stand goes first: if its post throws, the note rows are not touched.
  PostFlushEdit(t);

  // The notes.
  WriteNoteRows(Ovr98.TB_POR_POZN, stand.GetPOR_TEXT_Vse(), ColorToBarvaCis(stand.GetUklBarva("POR_TEXT_Vse")), BezBarev,
                [&] { Ovr98.AppendStandNoteRow(); });
}

// ---- Forest category

void NactiRadekKategorie_DB98(TKategorie1* Element, TOvr98& Ovr98, bool) {
  db::TTable& t = Ovr98.TB_PREKRYV1;
  // A bad row is reported and the exception stops here, so the caller can go on with the next
  // category. The element may then be only partly filled.
  try {
    ReadRowKeys(*Element, t);
    Element->KATEGORIE = t.FieldByName("KTG_STR").AsString();
    Element->Puvodni_oznaceni = Element->KATEGORIE;
  } catch (const std::exception&) {
    TellRefused("Chyba při načítání kategorie : " + Element->GetCeleOznaceni());
  }
}

void UlozRadekKategorie_DB98(TKategorie1* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.TB_PREKRYV1;
  try {
    rowio::PropertyToColumn(*Element, "KATEGORIE", t.FieldByName("KTG_STR"));
    // As the row holds it: the next save finds the row by it.
    Element->Puvodni_oznaceni = t.FieldByName("KTG_STR").AsString();
    if (!BezBarev) WriteColourTwin(*Element, t, {"KTG_STR_br", "KATEGORIE"});
    PostFlushEdit(t);
  } catch (const std::exception&) {
    // The exception is not passed on; apart from the message, this counter is the only trace of
    // the failed row for the caller.
    ++Ovr98.RowWriteErrors;
    rtl::ShowMessage("Chyba při ukládání kategorie : " + Element->GetCeleOznaceni());
  }
}

// ---- Special status

void NactiRadekZvlSt_DB98(TZvlSt* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.Tb_ZvlSt;
  try {
    ReadRowKeys(*Element, t);
    rowio::ColumnToProperty(*Element, t.FieldByName("ZVL_STATUT"), "ZVL_STATUT");
    Element->Puvodni_oznaceni = t.FieldByName("ZVL_STATUT").AsString();
  } catch (const std::exception&) {
    TellRefused("Chyba při načítání ZvlSt : " + Element->GetCeleOznaceni());
  }
  // Colours have a try of their own, so a failure there leaves the status code that was read above
  // intact.
  if (BezBarev) return;
  try {
    ReadColourTwin(*Element, t, {"ZVL_STATUT_br", "ZVL_STATUT"});
  } catch (const std::exception&) {
    TellRefused("Chyba při načítání barva ZvlSt : " + Element->GetCeleOznaceni());
  }
}

void UlozRadekZvlSt_DB98(TZvlSt* Element, TOvr98& Ovr98, bool BezBarev) {
  db::TTable& t = Ovr98.Tb_ZvlSt;
  // Number of the step being tried, shown in the error message. A failed table creation reports
  // "1", a failed Open "2", a failed Edit "3" and a failed post "8".
  std::string step = "1";
  try {
    // The table of statuses is opened on demand and created first when it does not exist yet.
    if (!t.Active()) {
      if (!t.Exists()) Ovr98.CreateZvlStTable();
      step = "2";
      t.Open();
    }
    step = "3";
    t.Edit();
    step = "4";
    t.FieldByName("ZVL_STATUT").SetAsString(Element->ZVL_STATUT);
    step = "5";
    // The same code as a number, only for tables that have this column.
    if (db::TField* f = t.FindField("IZVL_STAT")) f->SetAsInteger(DigitsToInt(Element->ZVL_STATUT));
    step = "6";
    Element->Puvodni_oznaceni = t.FieldByName("ZVL_STATUT").AsString();
    step = "7";
    if (!BezBarev) WriteColourTwin(*Element, t, {"ZVL_STATUT_br", "ZVL_STATUT"});
    step = "8";
    PostFlushEdit(t);
  } catch (const std::exception&) {
    ++Ovr98.RowWriteErrors;
    rtl::ShowMessage("Chyba \"" + step + "\" při ukládání ZvlSt : " + Element->GetCeleOznaceni());
  }
}

// ---- Nature protection

void NactiOchranuPrirody_DB98(TLesniPlosnyPrvek* Element, db::TDataSet& Table, bool BezBarev) {
  TLesniPlosnyPrvek& e = *Element;
  // LVS is read for every kind of element, before the kinds part ways.
  if (db::TField* f = Table.FindField("LVS")) e.LVS = f->AsInteger();
  const bool unstocked = e.Is<TBezlesi>();
  if (e.Is<TPorostniSkupina>() || unstocked) {
    if (db::TField* f = Table.FindField("LT")) e.SetLT(f->AsString());
    rowio::ReadValues(e, Table, kSiteColumns);
    if (!BezBarev) {
      ReadColourTwins(e, Table, kSiteTwinsRead);
      // A second pass over the same colour columns, this time into the BZL properties.
      if (unstocked) ReadColourTwins(e, Table, kSiteTwinsBzl);
    }
  } else if (e.Is<TJinyPozemek>()) {
    // The writer puts LT, SLT and PLT back for other land, so they are read
    // too: a stored site code must not be blanked by saving the row.
    if (db::TField* f = Table.FindField("LT")) e.SetLT(f->AsString());
    rowio::ReadValues(e, Table, kSiteColumns);
    if (!BezBarev) ReadColourTwins(e, Table, kSiteTwinsJp);
  }
  // EVL_KOD stands for the whole protection group. Without it the table is taken to have none of
  // these columns, and the required ones in ProtectionColumns must not be asked for.
  if (!Table.FindField("EVL_KOD")) return;
  rowio::ReadValues(e, Table, ProtectionColumns());
  if (!BezBarev && Table.FindField("EVL_KOD_br")) ReadColourTwins(e, Table, kProtectionTwins);
}

// Only sets columns of the current row; editing and posting are left to the caller, since several
// kinds of area rows share this code.
void UlozOchranuPrirody_DB98(TLesniPlosnyPrvek* Element, db::TDataSet& Table, bool BezBarev) {
  TLesniPlosnyPrvek& e = *Element;
  const bool unstocked = e.Is<TBezlesi>(), otherLand = e.Is<TJinyPozemek>();
  if (e.Is<TPorostniSkupina>() || unstocked || otherLand) {
    rowio::WriteValues(e, Table, kSiteWrittenColumns);
    if (!BezBarev) {
      WriteColourTwins(e, Table, kSiteTwins);
      // Must follow kSiteTwins: both lists write the same columns and the later colour wins.
      if (unstocked) WriteColourTwins(e, Table, kSiteTwinsBzl);
      if (otherLand) WriteColourTwins(e, Table, kSiteTwinsJp);
    }
  }
  if (!Table.FindField("EVL_KOD")) return;
  rowio::WriteValues(e, Table, ProtectionColumns());
  // The colour columns are tested separately, as a table may have the codes without their colours.
  if (!BezBarev && Table.FindField("EVL_KOD_br")) WriteColourTwins(e, Table, kProtectionTwins);
}

// Rows of unstocked land (BEZLESI), other land (JINE_POZ) and other areas
// (OST_POZ) in the 1998 layout: one pattern of columns, with the kind's own
// column names, twins and differences.
#include <deque>

#include "Ovr98RowSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"

using rowio::kOptional;
using rowio::kReadOnly;
using rowio::kRound6;
using rowio::kWriteOnly;
using rowio::TValueColumn;

namespace {

// The pattern of one kind: its table, its number column and property, the
// columns after the cadastral area, and the twins.
struct TLandRowKind {
  // A pointer to member, so one static kind serves every module: m.*kind.Table picks the table of
  // the module passed in.
  db::TTable TOvr98::*Table;
  const char* Number;  // BZL, JP or OST: column and property
  // ReadValues and WriteValues remember field places by the address of this list and of its texts,
  // so both should stay as built.
  std::vector<TValueColumn> Columns;
  std::vector<TColourTwin> Twins;
  const char* ReadError;
  const char* WriteError;
};

// Column and property names made from the kind's prefix; they live as long
// as the static tables that point at them (a deque never moves its items).
const char* LandKeptName(const std::string& name) {
  // Each call adds an entry, even for a repeated name. That stays bounded because the names are
  // made only while the static kinds are built.
  static std::deque<std::string> names;
  names.push_back(name);
  return names.back().c_str();
}

// Pairs columns with properties for both reading and writing. For "JP" the prefix gives the
// columns JP_P0, JP_P and JP_V, while the properties Plocha0, Plocha and Vymera are the same for
// all kinds. The rounding flag acts only on reading.
std::vector<TValueColumn> LandColumns(const std::string& x, const char* druhPoz, const char* use, const char* kindColumn) {
  auto keep = LandKeptName;
  std::vector<TValueColumn> c = {
      {keep(x + "_P0"), "Plocha0", kRound6},
      {keep(x + "_P"), "Plocha", kRound6},
      {keep(x + "_V"), "Vymera", kRound6},
      {"KVAL_P", "KVAL_P"},
  };
  // A null druhPoz leaves the column out, as for unstocked land.
  if (druhPoz) c.push_back({"DRUH_POZ", druhPoz});
  c.push_back({keep(x + "_VYUZ"), use});
  c.push_back({"POT_VLAST", "POT_VLAST"});
  c.push_back({"SKUPPARC", "SKUPPARC"});
  // The same property VYUZITI goes to a column named differently by kind: BZL_DRUH, JP_DRUH or
  // VYUZITI.
  c.push_back({kindColumn, "VYUZITI"});
  c.push_back({"INV_CIS", "INV_CIS"});
  // Optional, so a table without this column is read and written without an error.
  c.push_back({"CISLO_TEL", "CISLO_TEL_Lom", kOptional});
  return c;
}

// Pairs each colour column with the property whose colour it holds. These property names carry the
// kind's suffix and differ from those in LandColumns: for "JP" the column JP_P_br belongs to
// JP_P_st, not to Plocha.
std::vector<TColourTwin> LandTwins(const std::string& x, const std::string& suffix, const char* druhPoz,
                                   const char* kindTwin, const char* kindProperty) {
  auto keep = LandKeptName;
  std::vector<TColourTwin> t = {
      {keep(x + "_br"), keep(x)},
      {"MAJ_KOD_br", keep("MAJ_KOD_" + suffix)},
      {"MAJ_DRUH_br", keep("MAJ_DRUH_" + suffix)},
      {"KU_KOD_br", keep("KU_KOD_" + suffix)},
      {"LES_URAD_br", keep("LES_URAD_" + suffix)},
      {keep(x + "_P0_br"), keep(x + "_P0")},
      {keep(x + "_P_br"), keep(x + "_P_st")},
      {keep(x + "_V_br"), keep(x + "_V_st")},
      {"KVAL_P_br", keep("KVAL_P_" + suffix)},
  };
  if (druhPoz) t.push_back({"DRUH_POZ_br", druhPoz});
  t.push_back({keep(x + "_VYUZ_br"), keep(x + "_VYUZ")});
  t.push_back({"POT_VLAST_br", keep("POT_VLAST_" + suffix)});
  t.push_back({"SKUPPARC_br", keep("SKUPPARC_" + suffix)});
  t.push_back({kindTwin, kindProperty});
  t.push_back({"INV_CIS_BR", keep("INV_CIS_" + suffix)});
  return t;
}

const TLandRowKind& UnstockedKind() {
  // Built on first use and kept, so the lists have the same address on every row.
  static const TLandRowKind kind = {&TOvr98::Tb_BZL,
                                    "BZL",
                                    LandColumns("BZL", nullptr, "BZL_VYUZ", "BZL_DRUH"),
                                    LandTwins("BZL", "BZL", nullptr, "BZL_DRUH_br", "BZL_DRUH"),
                                    "Chyba při načítání bezlesí : ",
                                    "Chyba při ukládání bezlesí : "};
  return kind;
}

const TLandRowKind& OtherLandKind() {
  static const TLandRowKind kind = [] {
    TLandRowKind k = {&TOvr98::Tb_jine,
                      "JP",
                      LandColumns("JP", "DRUH_POZ", "JP_VYUZ", "JP_DRUH"),
                      LandTwins("JP", "JP", "DRUH_POZ_JP", "JP_DRUH_br", "JP_DRUH"),
                      "Chyba při načítání jiného pozemku : ",
                      "Chyba při ukládání jiného pozemku : "};
    // Only other land has this twin; it goes in second, straight after the number's twin. The
    // value of JP_PUPFL is moved separately by the row reader and writer.
    k.Twins.insert(k.Twins.begin() + 1, {"JP_PUPFL_br", "JP_PUPFL"});
    return k;
  }();
  return kind;
}

const TLandRowKind& OtherAreaKind() {
  static const TLandRowKind kind = {&TOvr98::Tb_OST,
                                    "OST",
                                    LandColumns("OST", "DRUH_POZ", "OST_VYUZ", "VYUZITI"),
                                    LandTwins("OST", "OST", "DRUH_POZ_OST", "VYUZITI_br", "OP_DRUH"),
                                    "Chyba při načítání ostatní plochy : ",
                                    "Chyba při ukládání ostatní plochy : "};
  return kind;
}

// Fills the element from the table's current row. A failure part way is reported and not passed
// on, so the element keeps the values set before it.
void ReadLandRow(TLesniPlosnyNeporostniPrvek& e, TOvr98& m, bool BezBarev, const TLandRowKind& kind) {
  db::TTable& t = m.*kind.Table;
  try {
    ReadRowKeys(e, t);
    db::TField& number = t.FieldByName(kind.Number);
    rowio::ColumnToProperty(e, number, kind.Number);
    // Taken from the column as a whole number, so it matches the stored row even if the number
    // property is changed later.
    e.Puvodni_oznaceni = std::to_string(number.AsInteger());
    if (e.Is<TJinyPozemek>()) rowio::ColumnToProperty(e, t.FieldByName("JP_PUPFL"), "JP_PUPFL");
    rowio::ReadValues(e, t, {{"KU_KOD", "KU_KOD"}, {"LES_URAD", "LLES_URAD"}});
    // Runs only for unstocked land, and after KU_KOD and LES_URAD have been read into the element.
    if (e.Is<TBezlesi>()) ApplyForestOfficeRule(e);
    rowio::ReadValues(e, t, kind.Columns);
    // With BezBarev set, neither this nor the colour twins are touched, only values are read.
    if (!BezBarev) e.VlastnostiWhenAskedFor();
    NactiOchranuPrirody_DB98(&e, t, BezBarev);
    if (!BezBarev) ReadColourTwins(e, t, kind.Twins);
  } catch (const EOvr98Terminated&) {
    // Termination goes on to the caller instead of being reported as a refused row.
    throw;
  } catch (const std::exception&) {
    TellRefused(kind.ReadError + e.GetCeleOznaceni());
  }
}

// Writes the element into the table's current row, the counterpart of ReadLandRow. ID and VAZBA,
// which the reader takes through ReadRowKeys, are not set here.
void WriteLandRow(TLesniPlosnyNeporostniPrvek& e, TOvr98& m, bool BezBarev, const TLandRowKind& kind) {
  db::TTable& t = m.*kind.Table;
  try {
    db::TField& number = t.FieldByName(kind.Number);
    rowio::PropertyToColumn(e, kind.Number, number);
    e.Puvodni_oznaceni = rtl::AsString(rowio::Property(e, kind.Number).Get(e));
    if (e.Is<TJinyPozemek>()) rowio::PropertyToColumn(e, "JP_PUPFL", t.FieldByName("JP_PUPFL"));
    // MAJ_KOD and MAJ_DRUH are written here although ReadLandRow does not read them back.
    std::vector<TValueColumn> head = {
        {"MAJ_KOD", "MAJ_KOD"}, {"MAJ_DRUH", "MAJ_DRUH"}, {"KU_KOD", "KU_KOD"}, {"LES_URAD", "LLES_URAD"}};
    rowio::WriteValues(e, t, head);
    // For other land this puts the full DRUH_POZ text into its column, and the step below replaces
    // it, so that step has to stay after this one.
    rowio::WriteValues(e, t, kind.Columns);
    // Other land keeps only the digits of its plot kind ("1a" -> "1").
    if (auto* jp = dynamic_cast<TJinyPozemek*>(&e)) t.FieldByName("DRUH_POZ").SetAsString(DigitsOnly(jp->DRUH_POZ));
    UlozOchranuPrirody_DB98(&e, t, BezBarev);
    if (!BezBarev) WriteColourTwins(e, t, kind.Twins);
    // Posts only after values, nature protection and colours are all in, then opens the row for
    // editing again, so the caller gets it back in edit state.
    PostFlushEdit(t);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception&) {
    // The count lets the caller learn of failed rows, since the exception ends here.
    ++m.RowWriteErrors;
    rtl::ShowMessage(kind.WriteError + e.GetCeleOznaceni());
  }
}

}  // namespace

// Like the other entry points below, this dereferences Element unchecked, so it must not be null.
void NactiRadekBezlesi_DB98(TBezlesi* Element, TOvr98& Ovr98, bool BezBarev) {
  ReadLandRow(*Element, Ovr98, BezBarev, UnstockedKind());
}
void UlozRadekBezlesi_DB98(TBezlesi* Element, TOvr98& Ovr98, bool BezBarev) {
  WriteLandRow(*Element, Ovr98, BezBarev, UnstockedKind());
}
void NactiRadekJinehoPozemku_DB98(TJinyPozemek* Element, TOvr98& Ovr98, bool BezBarev) {
  ReadLandRow(*Element, Ovr98, BezBarev, OtherLandKind());
}
void UlozRadekJinehoPozemku_DB98(TJinyPozemek* Element, TOvr98& Ovr98, bool BezBarev) {
  WriteLandRow(*Element, Ovr98, BezBarev, OtherLandKind());
}
void NactiRadekOstatni_DB98(TOstatni* Element, TOvr98& Ovr98, bool BezBarev) {
  ReadLandRow(*Element, Ovr98, BezBarev, OtherAreaKind());
}
void UlozRadekOstatni_DB98(TOstatni* Element, TOvr98& Ovr98, bool BezBarev) {
  WriteLandRow(*Element, Ovr98, BezBarev, OtherAreaKind());
}

/*
 * Creates the two export tables of the area overview and fills them row by row. CreatePloTab and
 * CreatePoKatast define the fields and return an open table owned by the caller; each Append
 * function then adds one row, sets its fields by name and posts it. A field the table lacks is
 * passed over silently, which lets the same functions serve table variants with different columns.
 * The ownerColumn flag should be the same at creation and in the rows, as it decides between the
 * owner's code and the area of other land.
 */
#include "folimark/AreaTableRows.h"

#include "db/DataSet.h"
#include "db/Table.h"
#include "folimark/AreaTable.h"
#include "folimark/SumarLHC.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace {

// Cuts the text to the size of the field, so a name of 25 bytes keeps its first 20 in a field of
// size 20. Size 0 means no limit.
void SetText(db::TDataSet& table, const std::string& name, const std::string& text) {
  db::TField* field = table.FindField(name);
  if (!field) return;
  field->SetAsString(field->Size > 0 && static_cast<int>(text.size()) > field->Size ? text.substr(0, field->Size)
                                                                                       : text);
}

void SetNumber(db::TDataSet& table, const std::string& name, double value) {
  if (db::TField* field = table.FindField(name)) field->SetAsFloat(value);
}

void SetInteger(db::TDataSet& table, const std::string& name, int32_t value) {
  if (db::TField* field = table.FindField(name)) field->SetAsInteger(value);
}

// The array counts from 0 and the kinds from 1, and both follow the column order of the printed
// table.
void SetKinds(db::TDataSet& table, const std::array<double, 17>& kinds) {
  for (int k = 1; k <= 17; ++k) SetNumber(table, AreaTableKindCode(k), kinds[k - 1]);
}

// Compartment and stand share one field, divided by a blank: "A" and "1" give "A 1". Without a
// compartment the text begins with the blank.
std::string DilPor(TPorost* stand) {
  TDilec* compartment = stand->OwnerDilec();
  return (compartment ? compartment->DIL : std::string()) + " " + stand->POR;
}

// Searches upwards through the owners; 0 stands for a stand that has no division above it.
int32_t OddOf(TPorost* stand) {
  auto* division = static_cast<TOddeleni*>(stand->FindNearestOwnerOfClass(TOddeleni::StaticClass()));
  return division ? division->ODD : 0;
}

// The table is exclusive while it is created, and its old definitions are cleared so that it gets
// just the fields added by the caller.
std::unique_ptr<db::TTable> NewTable(const std::string& file) {
  auto table = std::make_unique<db::TTable>();
  table->TableType = db::ttParadox;
  table->SetTableName(file);
  table->Exclusive = true;
  table->FieldDefs.Clear();
  table->IndexDefs.Clear();
  return table;
}

void Open(db::TTable& table) {
  table.CreateTable();
  // Released between creating and opening, because the mode can be changed only while the table is
  // closed; others can then open the table too.
  table.Exclusive = false;
  table.Open();
}

}  // namespace

std::unique_ptr<db::TTable> CreatePloTab(const std::string& folder, TPloTabVariant variant, bool ownerColumn) {
  auto table = NewTable(folder + "\\ploTab.db");
  db::TFieldDefs& f = table->FieldDefs;
  // Variant C has a separate DIL field and room for 40 characters of the cadastre name instead of
  // 20.
  const bool c = variant == TPloTabVariant::C;
  f.Add("ODD", db::ftInteger);
  if (c) f.Add("DIL", db::ftString, 6);
  f.Add("por", db::ftString, 6);
  f.Add("bzl,jp", db::ftString, 4);
  f.Add("ost", db::ftString, 4);
  f.Add("KU", db::ftString, c ? 40 : 20);
  f.Add("POR_PUD", db::ftFloat);
  for (int k = 1; k <= 17; ++k) f.Add(AreaTableKindCode(k), db::ftFloat);
  f.Add("PUPFL", db::ftFloat);
  f.Add("Ktg", db::ftString, 20);
  // The last column is either the owner or the area of other land, never both. The owner is stored
  // only in variant A, whatever the flag says for the others.
  if (variant == TPloTabVariant::A && ownerColumn)
    f.Add("MAJIT", db::ftString, 80);
  else
    f.Add("OST_PUD", db::ftFloat);
  Open(*table);
  return table;
}

std::unique_ptr<db::TTable> CreatePoKatast(const std::string& folder) {
  auto table = NewTable(folder + "\\PoKatast.db");
  db::TFieldDefs& f = table->FieldDefs;
  f.Add("Les_URAD", db::ftString, 20);
  f.Add("KATASTR", db::ftString, 20);
  for (const char* name : {"POR_PUD", "Bezlesi", "les_Poz", "Jin_Poz", "PUPFL", "Ostat"}) f.Add(name, db::ftFloat);
  Open(*table);
  return table;
}

void AppendPloTabCadastreLine(db::TDataSet& table, TPorost* stand, bool firstLine, const std::string& name,
                              double area, bool ownerColumn) {
  table.Append();
  // Division and stand are written on the first cadastre line alone; the following lines of the
  // stand leave them empty.
  if (firstLine) {
    SetInteger(table, "ODD", OddOf(stand));
    SetText(table, "por", DilPor(stand));
  }
  SetText(table, "KU", name);
  // The line holds wooded land only, so its area is at the same time its PUPFL total.
  SetNumber(table, "por_pud", area);
  SetNumber(table, "PUPFL", area);
  if (ownerColumn) SetText(table, "MAJIT", stand->MAJ_KOD);
  SetText(table, "KTG", AreaTableCategories(stand));
  table.Post();
}

void AppendPloTabLandLine(db::TDataSet& table, TPorost* stand, TLesniPlosnyNeporostniPrvek* land, int32_t number,
                          bool ownerColumn) {
  table.Append();
  SetText(table, "bzl,jp", std::to_string(number));
  SetText(table, "KU", land->GetNazevKatastru());
  const double area = land->GetPlocha();
  // The use code of the land is the name of its column, in upper case as the kinds are. A code
  // without a column leaves the area in PUPFL alone.
  SetNumber(table, rtl::UpperCase(land->VYUZITI), area);
  SetNumber(table, "PUPFL", area);
  SetText(table, "KTG", AreaTableCategories(stand));
  if (ownerColumn) SetText(table, "MAJIT", land->GetMAJ_KOD());
  table.Post();
}

void AppendPloTabOtherAreaLine(db::TDataSet& table, TOstatni* other) {
  table.Append();
  SetText(table, "ost", std::to_string(other->OP));
  SetText(table, "KU", other->GetNazevKatastru());
  // This area goes into OST_PUD and not into PUPFL. The categories stay empty when the land has no
  // owning stand.
  SetNumber(table, "OST_PUD", other->GetPlocha());
  if (TPorost* stand = other->OwnerPorost()) SetText(table, "KTG", AreaTableCategories(stand));
  table.Post();
}

// The areas are read from the stand itself, except those by kind, which the caller has to sum up
// beforehand.
void AppendPloTabStandTotal(db::TDataSet& table, TPorost* stand, const std::array<double, 17>& kinds,
                            bool ownerColumn) {
  table.Append();
  SetInteger(table, "ODD", OddOf(stand));
  SetText(table, "por", DilPor(stand));
  SetNumber(table, "por_pud", stand->GetPOR_P());
  SetKinds(table, kinds);
  SetNumber(table, "PUPFL", stand->GetPlochaPUPFL());
  SetText(table, "KTG", AreaTableCategories(stand));
  if (ownerColumn)
    SetText(table, "MAJIT", stand->MAJ_KOD);
  else
    SetNumber(table, "OST_PUD", stand->GetPlochaOstatnich());
  table.Post();
}

void AppendPloTabDivisionTotal(db::TDataSet& table, TOddeleni* division, const std::array<double, 17>& kinds,
                               bool ownerColumn) {
  table.Append();
  SetInteger(table, "ODD", division->ODD);
  // The word takes the place of the stand and fills the six characters of the field exactly.
  SetText(table, "por", "celkem");
  SetNumber(table, "por_pud", GetPOR_P(division));
  SetKinds(table, kinds);
  SetNumber(table, "PUPFL", division->GetPlochaPUPFL());
  SetText(table, "KTG", "");
  if (!ownerColumn) SetNumber(table, "OST_PUD", division->GetPlochaOstatnich());
  table.Post();
}

void AppendPloTabUnitTotal(db::TDataSet& table, TSumarLHC& summary, bool ownerColumn) {
  table.Append();
  SetText(table, "por", "LHC:");
  SetNumber(table, "por_pud", summary.PorostniPuda);
  for (int k = 1; k <= 17; ++k) {
    // The summary returns the area of the kind set here, so the number has to be set before each
    // reading. After the loop it stays at 17.
    summary.PoradiAktualnihoVyuziti = k;
    SetNumber(table, AreaTableKindCode(k), summary.GetPlochaVyuziti());
  }
  SetNumber(table, "PUPFL", summary.PlochaPUPFL);
  if (!ownerColumn) SetNumber(table, "OST_PUD", summary.Plochaostatni);
  table.Post();
}

void AppendCadastreRow(db::TDataSet& table, const std::string& lesUrad, const std::string& katastr, TKatastr* k) {
  // Sums of areas, as they hold them with two decimals.
  const double forest = RoundTo2Decimals(k->Bezlesi + k->porostniPuda);
  table.Append();
  SetText(table, "Les_URAD", lesUrad);
  SetText(table, "KATASTR", katastr);
  SetNumber(table, "POR_PUD", k->porostniPuda);
  SetNumber(table, "Bezlesi", k->Bezlesi);
  SetNumber(table, "les_Poz", forest);
  SetNumber(table, "Jin_Poz", k->jinePozemky);
  SetNumber(table, "PUPFL", RoundTo2Decimals(forest + k->jinePozemky));
  SetNumber(table, "Ostat", k->OstatniPozemky);
  table.Post();
}

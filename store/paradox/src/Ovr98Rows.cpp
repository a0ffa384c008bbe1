// Row operations of the 1998 data module: finding the row of a plan element,
// appending a linked row with a new ID, and deleting a row with everything
// stored below it.
#include <cmath>

#include "Ovr98RowSupport.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"
#include "store/TableRoutines.h"

namespace {

// A key value compared with a column: texts exactly (or both trimmed),
// numbers as numbers; a text that is no number matches no numeric column.
bool ColumnEquals(const db::TField& field, const db::Value& value, bool trimmed) {
  if (field.DataType == db::ftString) {
    std::string a = field.AsString(), b = value.AsText();
    return trimmed ? rtl::Trim(a) == rtl::Trim(b) : a == b;
  }
  try {
    if (value.IsNull() || field.IsNull()) return value.IsNull() && field.IsNull();
    return field.AsFloat() == value.AsFloat();
  } catch (const std::exception&) {
    return false;
  }
}

db::Value DigitsValue(const std::string& text) { return db::Value::Int(std::stoll(DigitsOnly(text))); }

db::Value Num(int32_t v) { return db::Value::Int(v); }

// How the user knows a removed element: its full designation.
std::string Designation(TObecnyLesniPrvek& e) { return e.GetPropValue("CeleOznaceni"); }

// The elements of a set, as forest elements.
template <class F>
void ForEachIn(TEntity* set, F f) {
  if (!set) return;
  for (int i = 0; i < set->GetCount(); ++i)
    if (auto* e = dynamic_cast<TObecnyLesniPrvek*>(set->GetElement(i))) f(*e);
}

}  // namespace

// ---- Finding rows ----

bool TOvr98::GotoKeyRow(db::TTable& table, const std::vector<std::pair<const char*, db::Value>>& key,
                        const std::vector<const char*>& trimmed) {
  if (!table.Active()) return false;
  std::vector<db::TField*> fields;
  std::vector<bool> trim;
  for (const auto& [name, value] : key) {
    fields.push_back(&table.FieldByName(name));
    bool t = false;
    for (const char* n : trimmed) t = t || rtl::SameText(n, name);
    trim.push_back(t);
  }
  for (table.First(); !table.Eof(); table.Next()) {
    bool all = true;
    for (size_t i = 0; all && i < key.size(); ++i) all = ColumnEquals(*fields[i], key[i].second, trim[i]);
    if (all) return true;
  }
  return false;
}

bool TOvr98::LocateDivisionRow(const std::string& Designation) {
  std::string digits;
  for (char c : Designation)
    if (c != ' ') digits += c;
  int32_t odd = 0;
  if (!rtl::TryStrToInt(digits, odd)) return false;
  db::Value unit = TB_LHC.FieldByName("ID").Value();
  for (TB_ODD.First(); !TB_ODD.Eof(); TB_ODD.Next())
    if (ColumnEquals(TB_ODD.FieldByName("VAZBA"), unit, false) && TB_ODD.FieldByName("ODD").AsInteger() == odd)
      return true;
  return false;
}

bool TOvr98::GotoDivisionRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(TB_ODD, {{"VAZBA", Num(e.Vazba)}, {"ODD", db::Value::Text(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}}, {});
}
bool TOvr98::GotoCompartmentRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(TB_DL, {{"VAZBA", Num(e.Vazba)}, {"DIL", db::Value::Text(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}}, {});
}
bool TOvr98::GotoStandRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(TB_Porost, {{"VAZBA", Num(e.Vazba)}, {"POR", db::Value::Text(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}}, {});
}
bool TOvr98::GotoStandGroupRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(TB_SK, {{"VAZBA", Num(e.Vazba)}, {"PSK", db::Value::Text(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}},
                    {"PSK"});
}
bool TOvr98::GotoStoreyRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(TB_ETAZ, {{"VAZBA", Num(e.Vazba)}, {"ETAZ", db::Value::Text(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}},
                    {"ETAZ"});
}
bool TOvr98::GotoSpeciesRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(TB_DR, {{"VAZBA", Num(e.Vazba)}, {"ID", Num(e.RId)}}, {});
}
bool TOvr98::GotoDamageRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(Tb_Poskoz, {{"VAZBA", Num(e.Vazba)}, {"DRUH_POSKOZENI", DigitsValue(e.Puvodni_oznaceni)}}, {});
}
bool TOvr98::GotoUnstockedRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(Tb_BZL, {{"VAZBA", Num(e.Vazba)}, {"BZL", DigitsValue(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}}, {});
}
bool TOvr98::GotoOtherLandRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(Tb_jine, {{"VAZBA", Num(e.Vazba)}, {"JP", DigitsValue(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}}, {});
}
bool TOvr98::GotoOtherAreaRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(Tb_OST, {{"VAZBA", Num(e.Vazba)}, {"OST", DigitsValue(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}}, {});
}
// Categories, special statuses and afforestation rows of one stand or storey
// may share an ID: each is found by what it held when it was read (or last
// written) too, which the reader lets no two of them share.
bool TOvr98::GotoCategoryRow(TObecnyLesniPrvek& e) {
  return GotoKeyRow(TB_PREKRYV1,
                    {{"VAZBA", Num(e.Vazba)}, {"KTG_STR", db::Value::Text(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}}, {});
}
bool TOvr98::GotoSpecialStatusRow(TObecnyLesniPrvek& e) {
  if (!Tb_ZvlSt.Active()) return false;
  return GotoKeyRow(Tb_ZvlSt,
                    {{"VAZBA", Num(e.Vazba)}, {"ZVL_STATUT", db::Value::Text(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}},
                    {});
}
bool TOvr98::GotoAfforestationRow(TObecnyLesniPrvek& e) {
  std::vector<std::pair<const char*, db::Value>> key = {
      {"VAZBA", Num(e.Vazba)}, {"N_DRUH_VYKONU", DigitsValue(e.Puvodni_oznaceni)}, {"ID", Num(e.RId)}};
  // The rows of one storey mostly share their kind: the species tells them apart.
  if (auto* z = dynamic_cast<TZalesneni*>(&e)) key.emplace_back("N_Zkratka_Dreviny", db::Value::Text(z->ZAL_DR_Puvodni));
  return GotoKeyRow(Tb_navrh1, key, {});
}

namespace {

// The text without the blanks and control characters at either end, as
// rtl::Trim cuts them.
std::string_view Trimmed(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

bool FindProposalOfSpecies(db::TTable& view, const std::string& abbreviation, const char* kind) {
  if (!view.Active()) return false;
  const std::string_view wanted = Trimmed(abbreviation);
  // The columns named as NAVRH spells them: found without comparing the
  // names letter by letter regardless of case.
  thread_local rowio::TFieldPlace species, kindPlace;
  for (view.First(); !view.Eof(); view.Next()) {
    if (Trimmed(rowio::KeptField(species, view, "N_Zkratka_Dreviny").AsString()) != wanted) continue;
    if (Trimmed(rowio::KeptField(kindPlace, view, "N_Druh_vykonu").AsString()) == kind) return true;
  }
  return false;
}

}  // namespace

bool TOvr98::FindThinningRowOfSpecies(TDrevina& Species) { return FindProposalOfSpecies(TB_NAVRH, Species.DR_ZKR, "11"); }
bool TOvr98::FindFinalCutRowOfSpecies(TDrevina& Species) { return FindProposalOfSpecies(TB_TEZOB, Species.DR_ZKR, "10"); }

void TOvr98::ReadRowIds(TObecnyLesniPrvek& Element, db::TDataSet& Table) {
  try {
    ReadRowKeys(Element, Table);
  } catch (const std::exception&) {
    // A row without these columns leaves the element as it was.
  }
}

void TOvr98::GotoStandChain(int Odd, const std::string& Dil, const std::string& Por) {
  if (!GotoKeyRow(TB_ODD, {{"VAZBA", TB_LHC.FieldByName("ID").Value()}, {"ODD", Num(Odd)}}, {})) return;
  if (!GotoKeyRow(TB_DL, {{"VAZBA", TB_ODD.FieldByName("ID").Value()}, {"DIL", db::Value::Text(Dil)}}, {})) return;
  GotoKeyRow(TB_Porost, {{"VAZBA", TB_DL.FieldByName("ID").Value()}, {"POR", db::Value::Text(Por)}}, {});
}

// ---- Appending rows ----

void TOvr98::AppendRow(db::TDataSet& table, db::TDataSet* parent, const char* idKey, int druhVykonu,
                       bool filledFirst) {
  table.Append();
  // The table's own events may have posted the new row already.
  if (table.State() != db::dsInsert && table.State() != db::dsEdit) table.Edit();
  // The columns of the many tables appended to, found where they stood before.
  thread_local rowio::TFieldPlaces linkPlaces, parentIdPlaces, kindPlaces;
  if (parent) {
    db::TField& link = rowio::KeptField(linkPlaces, table, "VAZBA");
    const db::TField& id = rowio::KeptField(parentIdPlaces, *parent, "ID");
    // Number to number the value goes over as it stands; other columns take
    // its text.
    if (link.DataType == db::ftFloat && id.DataType == db::ftFloat)
      link.SetValue(id.Value());
    else
      link.SetAsString(id.AsString());
  }
  if (druhVykonu >= 0) rowio::KeptField(kindPlaces, table, "N_Druh_vykonu").SetAsInteger(druhVykonu);
  // The writers fill the new row and post it: where its place does not
  // depend on what they fill, it is posted once, then.
  if (idKey && GiveNextIDUnposted(TB_ID, table, idKey, filledFirst)) return;
  if (idKey)
    AssignNextID(TB_ID, table, idKey);
  else
    table.Post();
  if (table.State() != db::dsInsert && table.State() != db::dsEdit) table.Edit();
}

// The division, compartment, stand, stand group, storey and land rows are
// filled and posted by their writers before any other row of their table is
// added (a stand group's notes go into their own table before it is posted).
void TOvr98::AppendDivisionRow() { AppendRow(TB_ODD, &TB_LHC, "ODDELENI", -1, true); }
void TOvr98::AppendCompartmentRow() { AppendRow(TB_DL, &TB_ODD, "DILEC", -1, true); }
void TOvr98::AppendStandRow() { AppendRow(TB_Porost, &TB_DL, "POROST", -1, true); }
void TOvr98::AppendStandNoteRow() { AppendRow(TB_POR_POZN, &TB_Porost, "POR_POZN"); }
void TOvr98::AppendStandGroupRow() { AppendRow(TB_SK, &TB_Porost, "PS", -1, true); }
void TOvr98::AppendStandGroupNoteRow() { AppendRow(TB_PS_POZN, &TB_SK, "PS_POZN"); }
void TOvr98::AppendStoreyRow() { AppendRow(TB_ETAZ, &TB_SK, "ETAZ", -1, true); }
void TOvr98::AppendSpeciesRow() { AppendRow(TB_DR, &TB_ETAZ, "DREVINA"); }
void TOvr98::AppendNavrhRow() { AppendRow(Tb_navrh1, &TB_ETAZ, "NAVRH"); }
// The species writer fills a thinning or final-cut row (keeping its link and
// kind) and posts it before anything else is added.
void TOvr98::AppendThinningRow() { AppendRow(TB_NAVRH, &TB_ETAZ, "NAVRH", 11, true); }
void TOvr98::AppendFinalCutRow() { AppendRow(TB_TEZOB, &TB_ETAZ, "NAVRH", 10, true); }
void TOvr98::AppendCategoryRow() { AppendRow(TB_PREKRYV1, &TB_Porost, "PREKRYV"); }
void TOvr98::AppendSpecialStatusRow() {
  if (!Tb_ZvlSt.Active()) {
    if (!Tb_ZvlSt.Exists()) CreateZvlStTable();
    Tb_ZvlSt.Open();
  }
  AppendRow(Tb_ZvlSt, &TB_Porost, "ZVL_STATUT");
}
void TOvr98::AppendOtherLandRow() { AppendRow(Tb_jine, &TB_Porost, "JINE_POZ", -1, true); }
void TOvr98::AppendOtherAreaRow() { AppendRow(Tb_OST, &TB_Porost, "OST_POZ", -1, true); }
void TOvr98::AppendUnstockedRow() { AppendRow(Tb_BZL, &TB_Porost, "BEZLESI", -1, true); }
void TOvr98::AppendDamageRow() { AppendRow(Tb_Poskoz, &TB_DR, nullptr); }

// ---- Deleting rows ----

void DeleteAllRows(db::TDataSet& DataSet) {
  if (!DataSet.Active()) DataSet.Open();
  PostIfEditing(DataSet);
  while (!DataSet.IsEmpty()) {
    DataSet.Last();
    DataSet.Delete();
  }
}

void TOvr98::DeleteDivisionRow() {
  if (!TB_DL.Active()) TB_DL.Open();
  PostIfEditing(TB_DL);
  while (!TB_DL.IsEmpty()) {
    TB_DL.Last();
    DeleteCompartmentRow();
  }
  TB_ODD.Delete();
}

bool TOvr98::LocateAndDeleteDivision(TObecnyLesniPrvek& Division) {
  if (!GotoDivisionRow(Division)) return false;
  DeleteDivisionRow();
  return true;
}

void TOvr98::DeleteCompartmentRow() {
  if (!TB_Porost.Active()) TB_Porost.Open();
  PostIfEditing(TB_Porost);
  while (!TB_Porost.IsEmpty()) {
    TB_Porost.Last();
    DeleteStandRow();
  }
  TB_DL.Delete();
}

void TOvr98::DeleteStandRow() {
  if (!TB_SK.Active()) TB_SK.Open();
  PostIfEditing(TB_SK);
  while (!TB_SK.IsEmpty()) {
    TB_SK.Last();
    DeleteStandGroupRow();
  }
  for (db::TTable* t : {&Tb_jine, &Tb_OST, &Tb_BZL, &TB_POR_POZN}) DeleteAllRows(*t);
  TB_Porost.Delete();
}

void TOvr98::DeleteStandGroupRow() {
  if (!TB_ETAZ.Active()) TB_ETAZ.Open();
  PostIfEditing(TB_ETAZ);
  while (!TB_ETAZ.IsEmpty()) {
    TB_ETAZ.Last();
    DeleteStoreyRow();
  }
  DeleteAllRows(TB_PS_POZN);
  TB_SK.Delete();
}

void TOvr98::DeleteStoreyRow() {
  if (TB_ETAZ.IsEmpty()) return;
  for (db::TTable* view : {&TB_NAVRH, &TB_TEZOB, &TB_Pror, &TB_ZAL}) {
    if (StoreyHook) StoreyHook();
    DeleteAllRows(*view);
  }
  if (!TB_DR.Active()) TB_DR.Open();
  for (TB_DR.First(); !TB_DR.Eof(); TB_DR.Next()) DeleteAllRows(Tb_Poskoz);
  DeleteAllRows(TB_DR);
  TB_ETAZ.Delete();
}

void TOvr98::DeleteSpeciesByAbbreviation(const std::string& Abbreviation) {
  // A storey may hold a species on two rows (living and dead trees): the row
  // the species table stands on (found by its ID) is the one deleted, with
  // the proposal rows of its own order, as the reader gave them to it.
  const std::string key = rowio::SpeciesKey(Abbreviation);
  const bool onIt = TB_DR.Active() && !TB_DR.Eof() && rowio::SpeciesKey(TB_DR.FieldByName("DR_ZKR").AsString()) == key;
  const db::Value id = onIt ? TB_DR.FieldByName("ID").Value() : db::Value();
  int order = 0, rows = 0;
  if (onIt)
    for (TB_DR.First(); !TB_DR.Eof(); TB_DR.Next())
      if (rowio::SpeciesKey(TB_DR.FieldByName("DR_ZKR").AsString()) == key) {
        ++rows;
        if (TB_DR.FieldByName("ID").Value() == id) order = rows;
      }
  for (TB_DR.First(); !TB_DR.Eof(); TB_DR.Next())
    if (onIt ? TB_DR.FieldByName("ID").Value() == id : TB_DR.FieldByName("DR_ZKR").AsString() == Abbreviation) {
      DeleteAllRows(Tb_Poskoz);
      TB_DR.Delete();
      break;
    }
  for (db::TTable* view : {&TB_NAVRH, &TB_TEZOB}) {
    if (!view->Active()) continue;
    if (rows > 1) {
      if (rowio::GotoNthSpeciesProposal(*view, key, order)) view->Delete();
      continue;
    }
    for (view->First(); !view->Eof(); view->Next())
      if (view->FieldByName("N_ZKRATKA_DREVINY").AsString() == Abbreviation) {
        view->Delete();
        break;
      }
  }
}

void TOvr98::DeleteNavrhRow() { Tb_navrh1.Delete(); }
void TOvr98::DeleteDamageRow() { Tb_Poskoz.Delete(); }

void TOvr98::RelinkDivisionsToUnit() {
  if (TB_LHC.FieldByName("ID").IsNull()) {
    TB_LHC.Edit();
    TB_LHC.FieldByName("ID").SetAsInteger(0);
    TB_LHC.Post();
  }
  db::Value unit = TB_LHC.FieldByName("ID").Value();
  // VAZBA leads the key: a changed row moves, so the rows are visited by ID.
  std::vector<db::Value> ids;
  for (TB_ODD.First(); !TB_ODD.Eof(); TB_ODD.Next()) ids.push_back(TB_ODD.FieldByName("ID").Value());
  for (const db::Value& id : ids) {
    if (!TB_ODD.Locate("ID", {id})) continue;
    TB_ODD.Edit();
    TB_ODD.FieldByName("VAZBA").SetValue(unit);
    TB_ODD.Post();
  }
}

// ---- Rows of removed elements ----

void TRemovedRows::Forget() {
  for (TEntity* set : Worked) set->FreeAll();
  Worked.clear();
}

bool TOvr98::DeleteRemovedRows(TOddeleni& Division, TRemovedRows& Done) {
  if (!Division.GetMaSmazanyRekurz()) return true;
  if (!GotoDivisionRow(Division)) return false;
  // The row of each removed element is deleted. One not stored yet has none;
  // one whose row another save has deleted already is deleted all the same
  // (its designation noted), a damage or afforestation row silently. The
  // set keeps its elements until the save is on the disk (Forget).
  auto removeEach = [&](TEntity* set, bool (TOvr98::*go)(TObecnyLesniPrvek&),
                        const std::function<void(TObecnyLesniPrvek&)>& del, bool noteGone,
                        const std::function<void(TObecnyLesniPrvek&)>& before = nullptr) {
    if (!set) return;
    ForEachIn(set, [&](TObecnyLesniPrvek& e) {
      if (before) before(e);
      if ((this->*go)(e))
        del(e);
      else if (e.RId != -1 && noteGone)
        Done.Gone.push_back(Designation(e));
    });
    Done.Worked.push_back(set);
  };
  auto rowOnly = [](db::TTable& table) { return [&table](TObecnyLesniPrvek&) { table.Delete(); }; };

  removeEach(Division.GetSmazanyDilecMN(), &TOvr98::GotoCompartmentRow,
             [&](TObecnyLesniPrvek&) { DeleteCompartmentRow(); }, true);
  ForEachIn(Division.GetDilecMN(), [&](TObecnyLesniPrvek& ce) {
    if (!ce.GetMaSmazanyRekurz()) return;
    auto& compartment = static_cast<TDilec&>(ce);
    if (!GotoCompartmentRow(compartment)) {
      rtl::ShowMessage("Nemužu nastavit dilec " + compartment.GetCeleOznaceni());
      return;
    }
    removeEach(compartment.GetSmazanyPorostMN(), &TOvr98::GotoStandRow,
               [&](TObecnyLesniPrvek&) { DeleteStandRow(); }, true);
    ForEachIn(compartment.GetPorostMN(), [&](TObecnyLesniPrvek& se) {
      if (!se.GetMaSmazanyRekurz()) return;
      auto& stand = static_cast<TPorost&>(se);
      if (!GotoStandRow(stand)) {
        rtl::ShowMessage("Nemužu nastavit porost " + stand.GetCeleOznaceni());
        return;
      }
      removeEach(stand.GetSmazanyBezlesiMN(), &TOvr98::GotoUnstockedRow, rowOnly(Tb_BZL), true);
      removeEach(stand.GetSmazanyJinyPozemekMN(), &TOvr98::GotoOtherLandRow, rowOnly(Tb_jine), true);
      removeEach(stand.GetSmazanyOstatniMN(), &TOvr98::GotoOtherAreaRow, rowOnly(Tb_OST), true);
      removeEach(stand.GetSmazanyKategorie1MN(), &TOvr98::GotoCategoryRow, rowOnly(TB_PREKRYV1), true);
      removeEach(stand.GetSmazanyZvlStMN(), &TOvr98::GotoSpecialStatusRow, rowOnly(Tb_ZvlSt), true,
                 [&](TObecnyLesniPrvek&) { stand.SetBylEditovan(true); });
      removeEach(stand.GetSmazanyPorostniSkupinaMN(), &TOvr98::GotoStandGroupRow,
                 [&](TObecnyLesniPrvek&) { DeleteStandGroupRow(); }, true);
      ForEachIn(stand.GetPorostniSkupinaMN(), [&](TObecnyLesniPrvek& ge) {
        if (!ge.GetMaSmazanyRekurz()) return;
        auto& group = static_cast<TPorostniSkupina&>(ge);
        if (!GotoStandGroupRow(group)) {
          rtl::ShowMessage("Nemužu nastavit porostní skupinu " + group.GetCeleOznaceni());
          return;
        }
        removeEach(group.GetSmazanyEtazMN(), &TOvr98::GotoStoreyRow,
                   [&](TObecnyLesniPrvek&) { DeleteStoreyRow(); }, true);
        ForEachIn(group.GetEtazMN(), [&](TObecnyLesniPrvek& ee) {
          if (!ee.GetMaSmazanyRekurz() || !GotoStoreyRow(ee)) return;
          auto& storey = static_cast<TEtaz&>(ee);
          if (StoreyHook) StoreyHook();
          removeEach(storey.GetSmazanyDrevinaMN(), &TOvr98::GotoSpeciesRow,
                     [&](TObecnyLesniPrvek& sp) { DeleteSpeciesByAbbreviation(sp.Puvodni_oznaceni); }, true);
          ForEachIn(storey.GetDrevinaMN(), [&](TObecnyLesniPrvek& de) {
            if (!de.GetMaSmazanyRekurz() || !GotoSpeciesRow(de)) return;
            removeEach(static_cast<TDrevina&>(de).GetSmazanyPoskozeniMN(), &TOvr98::GotoDamageRow,
                       [&](TObecnyLesniPrvek&) { DeleteDamageRow(); }, false);
          });
          removeEach(storey.GetSmazanyZalesneniMN(), &TOvr98::GotoAfforestationRow,
                     [&](TObecnyLesniPrvek&) { DeleteNavrhRow(); }, false);
        });
      });
    });
  });
  return true;
}

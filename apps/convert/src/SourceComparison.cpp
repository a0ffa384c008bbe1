/*
 * Compares two 1998 data sources, writing the differences as rows of a Paradox table, and copies
 * stand texts from one source into a copy of another. Both routines keep source B in a second
 * forest-unit object and step through the divisions with a cursor that holds one at a time, which
 * requires both sources to deliver them in ascending number. Within a pair of divisions, elements
 * are matched by name under their parent, level by level. A comparison reports elements that one
 * side lacks and property values that differ.
 */
#include "moventa/SourceComparison.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "MoventaModules.h"
#include "forest/PlanHierarchy.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "exchange/SqlTransferDialogs.h"
#include "unit/LesniCelek.h"
#include "unit/LowerLimits.h"

namespace fs = std::filesystem;
using moventa::Progress;

namespace {

const char* const kSameSource = "Zdrojový adresář musí být různý od adresáře se kterým se porovnává.";

// ---------------------------------------------------------------- rows

void AppendDifferenceRow(db::TTable& table, const TDifferenceKeys& k, const std::string& note,
                         const std::string& property = {}, const std::string& value1 = {},
                         const std::string& value2 = {}) {
  table.Append();
  // Empty texts leave their field unset, so a row shows just the keys of its own level. Odd is a
  // number and is written without this test.
  auto set = [&](const char* field, const std::string& text) {
    if (!text.empty()) table.FieldByName(field).SetAsString(text);
  };
  set("Poznamka", note);
  table.FieldByName("Odd").SetAsInteger(k.Odd);
  set("Dil", k.Dil);
  set("Por", k.Por);
  set("Ktg", k.Ktg);
  set("ZvlSt", k.ZvlSt);
  set("Skup", k.Skup);
  set("Etaz", k.Etaz);
  set("drev", k.drev);
  set("Posk", k.Posk);
  set("Zales", k.Zales);
  set("Bzl", k.Bzl);
  set("Jine", k.Jine);
  set("Ost", k.Ost);
  set("Vlastnost", property);
  set("Hodnota1", value1);
  set("Hodnota2", value2);
  table.Post();
}

// Prefers the element's full designation and falls back to its name where that property gives no
// text.
std::string Designation(TElement* element) {
  std::string text = GetPropByName(element, "CeleOznaceni");
  return text.empty() ? element->GetName() : text;
}

// ---------------------------------------------------------------- the walk of two sets

// Elements of one set matched by name within their parent.
std::vector<TElement*> Members(TLesniMnozina* set) { return set ? set->Prvky() : std::vector<TElement*>{}; }

// Searches from the start and takes the first element of that name, or gives null when there is
// none or the other set does not exist. Two elements of the same name in one set are therefore
// both paired with the same element of the other.
TElement* Counterpart(TLesniMnozina* other, TElement* element) {
  if (!other) return nullptr;
  for (TElement* e : other->Prvky())
    if (e->GetName() == element->GetName()) return e;
  return nullptr;
}

// The descent through one pair of divisions. It holds references to the table, the two directory
// names and the property lists, so it must not outlive the call that builds it. A is the first
// source throughout, and its values go into Hodnota1, B's into Hodnota2.
struct TComparison {
  db::TTable& table;
  const std::string& nameA;
  const std::string& nameB;
  const TComparedLists& lists;

  // `otherDir` is the directory of the source that lacks the element, not of the one where it was
  // found.
  void Missing(TElement* element, const TDifferenceKeys& keys, const std::string& otherDir,
               const char* link = " ve zdroji ") {
    AppendDifferenceRow(table, keys, Designation(element) + link + otherDir + " chybí.");
  }
  // A level without a property list compares no values, but its missing elements are still
  // reported.
  void Values(TElement* a, TElement* b, TComparedLevel level, const TDifferenceKeys& keys) {
    ComparePropertyValues(a, b, lists[level], table, keys);
  }
  // B's elements that A lacks, reported with their own keys.
  void MissingInA(TLesniMnozina* setA, TLesniMnozina* setB,
                  const std::function<TDifferenceKeys(TElement*)>& keysOf) {
    for (TElement* eb : Members(setB))
      if (!Counterpart(setA, eb)) Missing(eb, keysOf(eb), nameA);
  }
  void MissingInB(TLesniMnozina* setA, TLesniMnozina* setB,
                  const std::function<TDifferenceKeys(TElement*)>& keysOf, const char* link = " ve zdroji ") {
    for (TElement* ea : Members(setA))
      if (!Counterpart(setB, ea)) Missing(ea, keysOf(ea), nameB, link);
  }
  // B's missing in A, then each of A compared or reported missing in B.
  void Leaves(TLesniMnozina* setA, TLesniMnozina* setB, TComparedLevel level,
              const std::function<TDifferenceKeys(TElement*, bool difference)>& keysOf) {
    // The flag given to keysOf tells which kind of row is meant: false for a missing element, true
    // for differing values. Stand uses it to choose the key column.
    MissingInA(setA, setB, [&](TElement* e) { return keysOf(e, false); });
    for (TElement* ea : Members(setA)) {
      if (TElement* eb = Counterpart(setB, ea))
        Values(ea, eb, level, keysOf(ea, true));
      else
        Missing(ea, keysOf(ea, false), nameB);
    }
  }

  // The keys come in by value at each level, so a level can add its own column without changing
  // the keys its caller goes on using for the neighbours.
  void Storey(TEtaz& a, TEtaz& b, TDifferenceKeys keys) {
    keys.Etaz = a.ETAZ;
    Values(&a, &b, clEtaz, keys);
    auto speciesKeys = [&](TElement* e) {
      TDifferenceKeys k = keys;
      k.drev = static_cast<TDrevina*>(e)->DR_ZKR;
      return k;
    };
    MissingInA(a.GetDrevinaMN(), b.GetDrevinaMN(), speciesKeys);
    // Species are not handled by Leaves because a matched pair has a further level, the damages,
    // below it.
    for (TElement* ea : Members(a.GetDrevinaMN())) {
      auto* eb = static_cast<TDrevina*>(Counterpart(b.GetDrevinaMN(), ea));
      // A species without a counterpart is passed over here and reported by MissingInB after the
      // loop.
      if (!eb) continue;
      auto* species = static_cast<TDrevina*>(ea);
      TDifferenceKeys k = speciesKeys(ea);
      Values(species, eb, clDrevina, k);
      // The keys of the damages start from the species' keys, so their rows name the species as
      // well.
      Leaves(species->GetPoskozeniMN(), eb->GetPoskozeniMN(), clPoskozeni, [&](TElement* d, bool) {
        TDifferenceKeys dk = k;
        dk.Posk = rtl::IntToStr(static_cast<TPoskozeni*>(d)->POSKOZ_D);
        return dk;
      });
    }
    MissingInB(a.GetDrevinaMN(), b.GetDrevinaMN(), speciesKeys);
    Leaves(a.GetZalesneniMN(), b.GetZalesneniMN(), clZalesneni, [&](TElement* z, bool) {
      TDifferenceKeys k = keys;
      k.Zales = static_cast<TZalesneni*>(z)->ZAL_DR;
      return k;
    });
  }

  // Rows come in the order: the group's own values, storeys that A lacks, the matched storeys,
  // storeys that B lacks.
  void Group(TPorostniSkupina& a, TPorostniSkupina& b, TDifferenceKeys keys) {
    keys.Skup = a.PSK;
    Values(&a, &b, clPorostniSkupina, keys);
    auto storeyKeys = [&](TElement* e) {
      TDifferenceKeys k = keys;
      k.Etaz = static_cast<TEtaz*>(e)->ETAZ;
      return k;
    };
    MissingInA(a.GetEtazMN(), b.GetEtazMN(), storeyKeys);
    // Storey fills in the Etaz key itself, so the group's keys are passed on here.
    for (TElement* ea : Members(a.GetEtazMN()))
      if (auto* eb = static_cast<TEtaz*>(Counterpart(b.GetEtazMN(), ea))) Storey(*static_cast<TEtaz*>(ea), *eb, keys);
    MissingInB(a.GetEtazMN(), b.GetEtazMN(), storeyKeys);
  }

  void Stand(TPorost& a, TPorost& b, TDifferenceKeys keys) {
    Values(&a, &b, clPorost, keys);
    // Missing rows carry the element's code or number in Skup, difference
    // rows in the level's own column.
    auto areaKeys = [&](std::string TDifferenceKeys::*column, auto code) {
      // Makes the key function for one kind of area. The stand's keys are captured by reference,
      // which holds because Leaves uses the function before Stand returns.
      return [&keys, column, code](TElement* e, bool difference) {
        // For a TBezlesi with BZL 5, a missing element gives Skup "5", while a differing value
        // gives Bzl "5" and leaves Skup as it came in.
        TDifferenceKeys k = keys;
        (difference ? k.*column : k.Skup) = code(e);
        return k;
      };
    };
    Leaves(a.GetKategorie1MN(), b.GetKategorie1MN(), clKategorie,
           areaKeys(&TDifferenceKeys::Ktg, [](TElement* e) { return static_cast<TKategorie1*>(e)->KATEGORIE; }));
    Leaves(a.GetZvlStMN(), b.GetZvlStMN(), clZvlSt,
           areaKeys(&TDifferenceKeys::ZvlSt, [](TElement* e) { return static_cast<TZvlSt*>(e)->ZVL_STATUT; }));
    // BZL, like JP and OP below, is a number and is turned into text because the key columns hold
    // strings.
    Leaves(a.GetBezlesiMN(), b.GetBezlesiMN(), clBezlesi, areaKeys(&TDifferenceKeys::Bzl, [](TElement* e) {
             return rtl::IntToStr(static_cast<TBezlesi*>(e)->BZL);
           }));
    Leaves(a.GetJinyPozemekMN(), b.GetJinyPozemekMN(), clJinyPozemek, areaKeys(&TDifferenceKeys::Jine, [](TElement* e) {
             return rtl::IntToStr(static_cast<TJinyPozemek*>(e)->JP);
           }));
    Leaves(a.GetOstatniMN(), b.GetOstatniMN(), clOstatni, areaKeys(&TDifferenceKeys::Ost, [](TElement* e) {
             return rtl::IntToStr(static_cast<TOstatni*>(e)->OP);
           }));
    auto groupKeys = [&](TElement* e) {
      TDifferenceKeys k = keys;
      k.Skup = static_cast<TPorostniSkupina*>(e)->PSK;
      return k;
    };
    MissingInA(a.GetPorostniSkupinaMN(), b.GetPorostniSkupinaMN(), groupKeys);
    for (TElement* ga : Members(a.GetPorostniSkupinaMN()))
      if (auto* gb = static_cast<TPorostniSkupina*>(Counterpart(b.GetPorostniSkupinaMN(), ga)))
        Group(*static_cast<TPorostniSkupina*>(ga), *gb, keys);
    MissingInB(a.GetPorostniSkupinaMN(), b.GetPorostniSkupinaMN(), groupKeys);
  }

  void Compartment(TDilec& a, TDilec& b, TDifferenceKeys keys) {
    keys.Dil = a.DIL;
    Values(&a, &b, clDilec, keys);
    auto standKeys = [&](TElement* e) {
      TDifferenceKeys k = keys;
      k.Por = static_cast<TPorost*>(e)->POR;
      return k;
    };
    MissingInA(a.GetPorostMN(), b.GetPorostMN(), standKeys);
    // Stand does not set the Por key itself, unlike the levels above and below it, so the keys
    // passed here must already contain it.
    for (TElement* pa : Members(a.GetPorostMN()))
      if (auto* pb = static_cast<TPorost*>(Counterpart(b.GetPorostMN(), pa)))
        Stand(*static_cast<TPorost*>(pa), *pb, standKeys(pa));
    MissingInB(a.GetPorostMN(), b.GetPorostMN(), standKeys, " kkk1 ve zdroji ");
  }

  // The top of the descent: it compares the division's own values, then its compartments.
  // Divisions that one source lacks entirely do not come here; the walk of the two sources reports
  // them.
  void Division(TOddeleni& a, TOddeleni& b) {
    TDifferenceKeys keys;
    keys.Odd = a.ODD;
    Values(&a, &b, clOddeleni, keys);
    // Compartments have their own wording with the short full designation, so they do not go
    // through Missing.
    auto compartmentNote = [&](TElement* e, const std::string& dir) {
      auto* d = static_cast<TDilec*>(e);
      TDifferenceKeys k = keys;
      k.Dil = d->DIL;
      AppendDifferenceRow(table, k, "Dílec " + d->GetCeleOznaceniKratce() + " ve zdroji " + dir + " chybí.");
    };
    for (TElement* db : Members(b.GetDilecMN()))
      if (!Counterpart(a.GetDilecMN(), db)) compartmentNote(db, nameA);
    for (TElement* da : Members(a.GetDilecMN()))
      if (auto* dbb = static_cast<TDilec*>(Counterpart(b.GetDilecMN(), da)))
        Compartment(*static_cast<TDilec*>(da), *dbb, keys);
    for (TElement* da : Members(a.GetDilecMN()))
      if (!Counterpart(b.GetDilecMN(), da)) compartmentNote(da, nameB);
  }
};

// ---------------------------------------------------------------- one source's divisions in turn

// The divisions of a module loaded one at a time into the unit; at its end
// when the module has no further division (also from the start).
class TDivisionCursor {
 public:
  // Goes to the first division row and loads it at once, so a new cursor already stands on a
  // division or is at its end.
  TDivisionCursor(TLesniCelek& unit, TOvr98& module) : unit_(unit), module_(module) {
    module_.TB_ODD.First();
    Next();
  }
  bool End() const { return current_ == nullptr; }
  // Valid until the next call of Next, which puts another division in its place in the unit.
  TOddeleni* Current() const { return current_; }
  // Gives 0 at the end, so callers ask End before they compare numbers.
  int32_t Number() const { return current_ ? current_->ODD : 0; }
  // Rows that yield no division are passed over until one is loaded or the table ends. The loop
  // relies on the loading call to move TB_ODD forward. After the last division the pointer stays
  // null, and that is what End tests.
  void Next() {
    current_ = nullptr;
    while (!current_ && !module_.TB_ODD.Eof()) NactiOddeleni_DB98(current_, module_, unit_.BezBarev);
    if (!current_) return;
    Progress(unit_, "Z silvarexu 98 načteno oddělení " + rtl::IntToStr(current_->ODD));
    // The unit keeps one division: the previous one is released here.
    unit_.GetLHC()->GetOddeleniMN()->SetNextElement(current_);
  }

 private:
  TLesniCelek& unit_;
  TOvr98& module_;
  TOddeleni* current_ = nullptr;
};

// The five checks of one step of the walk of two sources: the equal pair,
// or the division that one source lacks.
void WalkTwoSources(TDivisionCursor& a, TDivisionCursor& b, const std::function<void(TOddeleni&, TOddeleni&)>& both,
                    const std::function<void(int32_t odd, bool missingInA)>& missing) {
  // A merge of two ascending lists. With A holding 1 and 3 and B holding 1, 2 and 3, it calls both
  // for 1, missing(2, true), then both for 3. Once one side has ended, the remaining divisions of
  // the other are reported as missing one by one.
  while (!a.End() || !b.End()) {
    if (!a.End() && !b.End() && a.Number() == b.Number()) {
      both(*a.Current(), *b.Current());
      a.Next();
      b.Next();
    } else if (a.End() || (!b.End() && b.Number() < a.Number())) {
      // A has either ended or already passed this number, so it cannot turn up in A later. Only B
      // moves on, and A's division waits for its partner.
      missing(b.Number(), true);
      b.Next();
    } else {
      missing(a.Number(), false);
      a.Next();
    }
  }
}

// Source B: a module of the second unit asking for another directory.
TOvr98& OpenSecondSource(TLesniCelek& unit, bool asSource) {
  // The switches are set before the module is created. `asSource` sets the first and the third of
  // them to opposite values: comparing passes false, copying texts passes true.
  SetOvr98Switches(asSource, false, !asSource);
  unit.JakBylNacten = "Silvarex98-Paradox";
  unit.SetOvr98(CreateModule98());
  TOvr98& module = *unit.GetOvr98();
  module.TB_LHC.Edit();
  return module;
}

// The second forest-unit object of a comparison, in the object model while it lives.
struct TSecondUnit {
  TLesniCelek* unit = new TLesniCelek;
  explicit TSecondUnit(TStatusControl* progress) {
    // Who frees the unit is decided here: the world's object model when there is a world,
    // otherwise owned_.
    unit->ProgressEdit = progress;
    if (TWorld* world = TWorld::Current()) world->GetObjectModel()->SetNextElement(unit);
    else owned_.reset(unit);
  }
  // With owned_ set, the smart pointer frees the unit after this body. Otherwise it is taken out
  // of the object model, which frees it, so the world of the constructor must still be there.
  ~TSecondUnit() {
    if (owned_) return;
    if (TWorld* world = TWorld::Current()) world->GetObjectModel()->FreeElement(unit);
  }

 private:
  std::unique_ptr<TLesniCelek> owned_;
};

}  // namespace

// ---------------------------------------------------------------- tables

std::string DifferencesTablePath() { return AppFolder() + "Rozdily.DB"; }

// Sets up the table object from scratch and leaves it open, ready for Append. It is closed first
// because name and type can be set just on a closed table, and the old field definitions are
// cleared so that a reused object does not get them twice.
void CreateDifferencesTable(db::TTable& table, const std::string& path) {
  table.Close();
  table.SetDatabaseName("");
  table.SetTableName(path);
  table.TableType = db::ttParadox;
  table.FieldDefs.Clear();
  // The lengths limit what a row can hold: 250 characters for a note or a value, 20 for a property
  // name. Skup is wider than the other keys and also takes the codes of missing areas.
  table.FieldDefs.Add("Poznamka", db::ftString, 250);
  table.FieldDefs.Add("Odd", db::ftInteger);
  for (const char* field : {"Dil", "Por"}) table.FieldDefs.Add(field, db::ftString, 1);
  for (const char* field : {"Ktg", "ZvlSt"}) table.FieldDefs.Add(field, db::ftString, 3);
  table.FieldDefs.Add("Skup", db::ftString, 16);
  for (const char* field : {"Etaz", "drev", "Posk", "Zales", "Bzl", "Jine", "Ost"})
    table.FieldDefs.Add(field, db::ftString, 3);
  table.FieldDefs.Add("Vlastnost", db::ftString, 20);
  table.FieldDefs.Add("Hodnota1", db::ftString, 250);
  table.FieldDefs.Add("Hodnota2", db::ftString, 250);
  table.IndexDefs.Clear();
  table.CreateTable();
  table.Open();
}

// Compares the values as texts, property by property, and writes a row for each that differs. If A
// gives "" and B gives "5", the row has Hodnota1 unset and Hodnota2 "5". Without a list nothing is
// compared.
void ComparePropertyValues(TElement* a, TElement* b, TPorovnavanaPropertaMN* list, db::TTable& table,
                           const TDifferenceKeys& keys) {
  if (!list) return;
  for (TPorovnavanaProperta* p : list->Properties()) {
    // A property can stay in the list while being switched off for the comparison.
    if (!p->GetPorovnavat()) continue;
    const std::string name = p->GetPorProperta();
    const std::string va = GetPropByName(a, name), vb = GetPropByName(b, name);
    if (va != vb) AppendDifferenceRow(table, keys, "", name, va, vb);
  }
}

// Looks for field names in both directions, so a field that either table lacks is noted once.
// Types and lengths of fields present in both are not compared.
void CompareFieldSets(db::TTable& a, db::TTable& b, db::TTable* notes) {
  if (!notes) return;
  auto lacking = [&](db::TTable& from, db::TTable& other) {
    for (int i = 0; i < from.FieldCount(); ++i) {
      const std::string& field = from.Fields(i).FieldName;
      if (!other.FindField(field))
        AppendDifferenceRow(*notes, {}, "V tabulce " + other.GetTableName() + " chybí pole " + field);
    }
  };
  lacking(a, b);
  lacking(b, a);
}

namespace {

// The *.DB files of a folder (any attributes), as the folder names them.
std::vector<std::string> DbFilesOf(const std::string& dir) {
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(rtl::LocalPath(dir)), ec)) {
    const std::string name = rtl::Utf8ToCp1250(entry.path().filename().string());
    if (rtl::MatchesMask(name, "*.DB")) names.push_back(name);
  }
  // The file system promises no order; sorting gives the notes the same order on each run.
  std::sort(names.begin(), names.end());
  return names;
}

// The name serves as a mask, because mask matching ignores case: "odd.db" is found for "ODD.DB".
bool HasFile(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
    return rtl::MatchesMask(n, name);  // without regard to case
  });
}

}  // namespace

// Goes through A's tables first: those that B has too are opened in pairs for their field names,
// the others are noted as missing in B. A second pass over B's names finds what A lacks.
void CompareTableLists(const std::string& dirA, const std::string& dirB, db::TTable* notes) {
  const std::vector<std::string> inA = DbFilesOf(dirA), inB = DbFilesOf(dirB);
  for (const std::string& name : inA) {
    if (HasFile(inB, name)) {
      // A fresh pair of table objects for each file, closed again at the end of the turn.
      db::TTable a, b;
      a.SetDatabaseName(rtl::ExcludeTrailingPathDelimiter(dirA));
      a.SetTableName(name);
      b.SetDatabaseName(rtl::ExcludeTrailingPathDelimiter(dirB));
      b.SetTableName(name);
      a.Open();
      b.Open();
      CompareFieldSets(a, b, notes);
    } else if (notes) {
      AppendDifferenceRow(*notes, {}, "Tabulka \"" + name + "\" chybí v adresáři " + dirB);
    }
  }
  if (!notes) return;
  for (const std::string& name : inB)
    if (!HasFile(inA, name)) AppendDifferenceRow(*notes, {}, "Tabulka \"" + name + "\" chybí v adresáři " + dirA);
}

// Mind the order of the names: B's directory comes before A's in this parameter list, while
// TComparison takes A's first. Swapped names would put the wrong source into the "missing" notes.
void CompareDivisions(TOddeleni& a, TOddeleni& b, db::TTable& table, const std::string& nameB,
                      const std::string& nameA, const TComparedLists& lists) {
  TComparison{table, nameA, nameB, lists}.Division(a, b);
}

// Opens source A through a conversion frame that never opens a target, then source B as a module
// of the second unit. The table must already be open. Gives false, after a message, when both
// directories are the same; true means that the walk went through both sources.
bool CompareSources(TLesniCelek& a, TLesniCelek& b, db::TTable& table, const TComparedLists& lists,
                    std::string& dirB, std::string& dirA) {
  TConversionFrame frame(a);
  frame.ReadLowerLimits = true;
  frame.OpenSource();
  dirA = frame.SourceDirectory();
  // Takes the module off B's unit on each way out, including an exception. It stands before
  // OpenSecondSource, so it also covers a failure while B is being opened, and it is destroyed
  // after the cursors that use the module.
  struct TFreeB {
    TLesniCelek& unit;
    ~TFreeB() { unit.SetOvr98(nullptr); }
  } freeB{b};
  TOvr98& moduleB = OpenSecondSource(b, false);
  dirB = moduleB.DataDirectory();
  // The values that elements take from their unit (its code) come from
  // B's own header, not from an empty one.
  b.LoadLHCFromOvr98();
  if (SameDataDirectory(dirA, dirB)) {
    rtl::ShowMessage(kSameSource);
    return false;
  }
  // The table and field notes come first in the result, ahead of the rows for divisions.
  CompareTableLists(dirA, dirB, &table);
  // Gives B's module and its parts names of their own, different from A's, before both are read
  // side by side.
  RenameModule98(moduleB, "Ovr98B", "Bp_txV", "Bp_CisV", "Bp_PHSV");
  TDivisionCursor cursorA(a, *frame.Source()), cursorB(b, moduleB);
  WalkTwoSources(
      cursorA, cursorB,
      [&](TOddeleni& da, TOddeleni& dbb) { CompareDivisions(da, dbb, table, dirB, dirA, lists); },
      [&](int32_t odd, bool missingInA) {
        // A whole missing division gets a single row with its number; nothing below it is listed.
        TDifferenceKeys keys;
        keys.Odd = odd;
        AppendDifferenceRow(table, keys,
                            "Oddělení " + rtl::IntToStr(odd) + " ve zdroji " + (missingInA ? dirA : dirB) +
                                " zcela chybí.");
      });
  table.Close();
  return true;
}

// Changes A's stands in memory and leaves B's as they are. A stand that B lacks keeps its text;
// for a matched stand B's text is handed over without a test, even when it is empty.
void CopyStandTexts(TOddeleni& a, TOddeleni& b) {
  for (TElement* da : Members(a.GetDilecMN())) {
    auto* db = static_cast<TDilec*>(Counterpart(b.GetDilecMN(), da));
    if (!db) continue;
    for (TElement* pa : Members(static_cast<TDilec*>(da)->GetPorostMN()))
      if (auto* pb = static_cast<TPorost*>(Counterpart(db->GetPorostMN(), pa)))
        static_cast<TPorost*>(pa)->SetPOR_TEXT_Vse(pb->GetPOR_TEXT_Vse());
  }
}

// Three directories take part: A is the source, C the target that receives the copy, and B
// supplies the texts. Gives false when the target is not opened, which includes the case that B
// turns out to be the same directory as A or C.
bool CopyTextsFromSource(TLesniCelek& a, TLesniCelek& b, std::string& dirA, std::string& dirB) {
  // The copy keeps the colour marks of the stands; the unit's own setting
  // comes back afterwards.
  struct TColours {
    TLesniCelek& unit;
    bool kept;
    ~TColours() { unit.BezBarev = kept; }
  } colours{a, a.BezBarev};
  // Declared ahead of the frame and the cursor, so at the end those two are destroyed first and
  // B's module is still there for them.
  struct TFreeB {
    TLesniCelek& unit;
    ~TFreeB() { unit.SetOvr98(nullptr); }
  } freeB{b};

  TConversionFrame frame(a);
  frame.ReadLowerLimits = true;
  frame.RunUpgradeTables = false;
  frame.TargetNames = {"Ovr98C", "Bp_txC", "Bp_CisC", "Bp_PHSC"};
  std::unique_ptr<TDivisionCursor> cursorB;
  // Source B is chosen and told apart from A and C before C is emptied.
  frame.BeforeEmptying = [&](TOvr98& target) {
    // The target gets its own names before the next module is created. The same names are in
    // TargetNames above, so both places have to be changed together.
    RenameModule98(target, "Ovr98C", "Bp_txC", "Bp_CisC", "Bp_PHSC");
    TOvr98& moduleB = OpenSecondSource(b, true);
    dirB = moduleB.DataDirectory();
    // B must differ from both A and C. dirA is captured by reference and gets its value after
    // OpenSource, before OpenTarget can lead here.
    if (SameDataDirectory(dirB, dirA) || SameDataDirectory(dirB, target.DataDirectory())) {
      rtl::ShowMessage(kSameSource);
      return false;
    }
    RenameModule98(moduleB, "Ovr98B", "Bp_txV", "Bp_CisV", "Bp_PHSV");
    return true;
  };
  frame.OpenSource();
  dirA = frame.SourceDirectory();
  // Set before the divisions of A are loaded, so that their colour marks are read along with them.
  a.BezBarev = false;
  if (!frame.OpenTarget()) return false;
  // B's module is created while the target is being opened, so the cursor cannot be made any
  // earlier.
  cursorB = std::make_unique<TDivisionCursor>(b, *b.GetOvr98());
  // A's divisions in turn; B's cursor catches up with each. A division that
  // B lacks is not written into the copy.
  frame.ProcessDivision = [&](TOddeleni& division) {
    while (!cursorB->End() && cursorB->Number() < division.ODD) cursorB->Next();
    // With A holding 2 and 4 and B holding 1, 2 and 3, the cursor moves from 1 to 2 for A's first
    // division and the texts are copied. For 4 it runs past 3 to its end, and nothing is copied.
    if (!cursorB->End() && cursorB->Number() == division.ODD) CopyStandTexts(division, *cursorB->Current());
  };
  // Relies on the cursor position that ProcessDivision left for this same division, so the step
  // must run before this question is asked.
  frame.StoreDivision = [&](TOddeleni& division) {
    return !cursorB->End() && cursorB->Number() == division.ODD;
  };
  frame.RunDivisionLoop();
  frame.Finish();
  return true;
}

void BindSourceComparisonRoutines() {
  BindMoventaRoutine("ButSrovDat", [](TFPrev_hl& w) {
    TLesniCelek& unit = *w.Unit();
    // Freed when the handler ends, on the early return as well. It is declared before the table
    // and the lists, so it outlives them.
    TSecondUnit second(unit.ProgressEdit);
    db::TTable table;
    CreateDifferencesTable(table, DifferencesTablePath());
    // These own the property lists. The plain pointers made from them below are valid while this
    // array lives, which covers the whole comparison.
    std::array<std::unique_ptr<TPorovnavanaPropertaMN>, clCount> lists;
    std::string dirA, dirB;
    bool compared = false;
    // If the choice of properties is cancelled, `compared` stays false and the routine ends with
    // the same message as for a refused source.
    if (ChooseComparedProperties(lists)) {
      TComparedLists pointers{};
      for (int i = 0; i < clCount; ++i) pointers[size_t(i)] = lists[size_t(i)].get();
      // CompareSources takes the two directory strings as B, then A, and fills them;
      // ShowComparisonTable below takes A first.
      compared = CompareSources(unit, *second.unit, table, pointers, dirB, dirA);
    }
    if (!compared) {
      Progress(unit, "Kontrola rozdílů předčasně ukončena");
      return;
    }
    Progress(unit, "Kontrola rozdílů provedena");
    ShowComparisonTable(table, dirA, dirB);
  });
  BindMoventaRoutine("ButNactext", [](TFPrev_hl& w) {
    TLesniCelek& unit = *w.Unit();
    TSecondUnit second(unit.ProgressEdit);
    std::string dirA, dirB;
    CopyTextsFromSource(unit, *second.unit, dirA, dirB);
  });
}

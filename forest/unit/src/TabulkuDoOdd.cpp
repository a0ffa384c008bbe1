// Loading a table's rows into the elements of a division; see the header.
#include "unit/TabulkuDoOdd.h"

#include <iterator>
#include <memory>
#include <string_view>

#include "db/DataSet.h"
#include "db/Errors.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanLookups.h"
#include "forest/TableMapping.h"
#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "unit/LowerLimits.h"

namespace {

const char* const kTabulkuUnit = "TabulkuDoOdd";

// The order must match kLevelNames and LevelClass; the values also index keysOfLevel_ and
// fillsOfLevel_. kLevelCount stays last because it sizes the name table and bounds LevelIndex.
enum Level { ODDELENI, DILEC, POROST, POROSTNISKUPINA, BEZLESI, JINYPOZEMEK, OSTATNI, ETAZ, ZALESNENI, DREVINA,
             POSKOZENI, kLevelCount };
const char* const kLevelNames[kLevelCount] = {"ODDELENI", "DILEC",   "POROST",  "POROSTNISKUPINA",
                                              "BEZLESI",  "JINYPOZEMEK", "OSTATNI", "ETAZ",
                                              "ZALESNENI", "DREVINA", "POSKOZENI"};

// The default branch serves POSKOZENI, so a negative level would get that class as well; callers
// test the level first.
const TClassInfo& LevelClass(int level) {
  switch (level) {
    case ODDELENI: return TOddeleni::StaticClass();
    case DILEC: return TDilec::StaticClass();
    case POROST: return TPorost::StaticClass();
    case POROSTNISKUPINA: return TPorostniSkupina::StaticClass();
    case BEZLESI: return TBezlesi::StaticClass();
    case JINYPOZEMEK: return TJinyPozemek::StaticClass();
    case OSTATNI: return TOstatni::StaticClass();
    case ETAZ: return TEtaz::StaticClass();
    case ZALESNENI: return TZalesneni::StaticClass();
    case DREVINA: return TDrevina::StaticClass();
    default: return TPoskozeni::StaticClass();
  }
}

// Letters outside a to z, accented ones included, stay as they are, so accented texts match only
// in the same case.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Upper-cased (a to z) and freed of every blank.
std::string Normalised(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += UpperAscii(c);
  return out;
}

// The level of a name; -1 for none. The name is compared normalised.
int LevelIndex(const std::string& name) {
  // Case and blanks do not matter: "Porostni Skupina" gives 3.
  for (int i = 0; i < kLevelCount; ++i)
    if (SameTextNoBlanks(name, kLevelNames[i])) return i;
  return -1;
}

// A null list gives an empty result. Entries of other classes are left out, so the positions used
// to pair sections count string elements alone.
std::vector<TStringElement*> ItemsOf(TStringListElement* list) {
  std::vector<TStringElement*> out;
  if (!list)
    return out;
  for (TElement* e : list->Items())
    if (auto* item = dynamic_cast<TStringElement*>(e)) out.push_back(item);
  return out;
}

// The elements of a set of class E, walked without copying the set.
template <class E, class F>
void ForEach(TLesniMnozina* set, F&& f) {
  // The set is walked in place, so f must not add to it or remove from it. ImportRow adds a copied
  // group before its walk over the groups starts.
  for (TElement* e : set->Items())
    if (auto* element = dynamic_cast<E*>(e)) f(element);
}

// A section read as key=NAME=VALUE lines: each item renamed to its NAME and
// given the VALUE ("key=NAME" alone: the item NAME with an empty VALUE).
std::unique_ptr<TLesniStringListElement> ReadSection(const std::string& file, const std::string& section) {
  TLesniStringListElement* holder = nullptr;
  LoadLesniStringListFromIni(holder, file, section);
  // Takes ownership of what the loader put into holder, so it is freed however this function ends.
  std::unique_ptr<TLesniStringListElement> owned(holder);
  for (TStringElement* item : ItemsOf(owned->GetStringListElement())) {
    const std::string text = item->GetValue();
    // Split at the first '=': the line "1=DILEC=DIL" arrives here as "DILEC=DIL" and becomes the
    // item DILEC with the value DIL. Further '=' signs stay in the value.
    const size_t eq = text.find('=');
    item->SetName(eq == std::string::npos ? text : text.substr(0, eq));
    item->SetValue(eq == std::string::npos ? std::string() : text.substr(eq + 1));
  }
  return owned;
}

TStringElement* ItemAt(const std::vector<TStringElement*>& items, size_t i) {
  // Paired sections may differ in length; a null tells the caller that the partner line is
  // missing.
  return i < items.size() ? items[i] : nullptr;
}

}  // namespace

// Walks both texts with two positions and skips blanks on either side, so no copies are made. Tabs
// and other white space are compared like ordinary characters.
bool SameTextNoBlanks(const std::string& A, const std::string& B) {
  size_t i = 0, j = 0;
  for (;;) {
    while (i < A.size() && A[i] == ' ') ++i;
    while (j < B.size() && B[j] == ' ') ++j;
    // Reached after the blanks are skipped, so "12 " equals "12", and a text of blanks equals an
    // empty one. If just one text has ended, they differ.
    if (i == A.size() || j == B.size()) return i == A.size() && j == B.size();
    if (UpperAscii(A[i]) != UpperAscii(B[j])) return false;
    ++i;
    ++j;
  }
}

void ClassifyImportItem(const std::string& Value, const std::string& LevelName, bool& IsLevel, bool& HasProperty) {
  const int level = LevelIndex(LevelName);
  IsLevel = level >= 0;
  HasProperty = false;
  if (!IsLevel) return;
  // The property question needs a live object, so a temporary element of the level's class is made
  // and freed on return.
  std::unique_ptr<TObject> made(LevelClass(level).Create());
  if (auto* element = dynamic_cast<TElement*>(made.get())) HasProperty = element->HasProperty(Value);
}

const TClassInfo& TTabulkuDoOdd::StaticClass() {
  using T = TTabulkuDoOdd;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TTabulkuDoOdd", &TOwnerEntity::StaticClass(), kTabulkuUnit)
          .prop("TabHodnot", &T::GetTabHodnot, &T::SetTabHodnot)
          .prop("LOdd", &T::GetLOdd, &T::SetLOdd)
          .field("cestaNaIniFile", &T::cestaNaIniFile)
          .field("cestaNaTabulku", &T::cestaNaTabulku)
          .field("PolozkyVyberuSection", &T::PolozkyVyberuSection)
          .field("podminkypolozekVyberuSection", &T::podminkypolozekVyberuSection)
          .field("plnenePolozkyVObjektechSection", &T::plnenePolozkyVObjektechSection)
          .field("naplneniPolozekSection", &T::naplneniPolozekSection);
  return info;
}

TTabulkuDoOdd::TTabulkuDoOdd() = default;
TTabulkuDoOdd::~TTabulkuDoOdd() = default;

namespace {
// Null until ReadSettings has loaded the section; ItemsOf turns that into an empty list.
TStringListElement* ListOf(const std::unique_ptr<TLesniStringListElement>& holder) {
  return holder ? holder->GetStringListElement() : nullptr;
}
}  // namespace

TStringListElement* TTabulkuDoOdd::SelectionItems() const { return ListOf(selection_); }
TStringListElement* TTabulkuDoOdd::SelectionConditions() const { return ListOf(conditions_); }
TStringListElement* TTabulkuDoOdd::FilledItems() const { return ListOf(filled_); }
TStringListElement* TTabulkuDoOdd::FillSources() const { return ListOf(sources_); }
TStringListElement* TTabulkuDoOdd::FillKinds() const { return ListOf(kinds_); }

// ---------------------------------------------------------------- settings

void TTabulkuDoOdd::ReadSettings() {
  // Call this after the path and the section names are set. A missing entry reads as "NE", which
  // leaves the copying of groups off.
  KopirovatSkupiny =
      TextIsYes(rtl::TIniFile(cestaNaIniFile).ReadString("KopirovatSkupinyPodleTabulky", "KopirovatSkupiny", "NE"));
  selection_ = ReadSection(cestaNaIniFile, PolozkyVyberuSection);
  conditions_ = ReadSection(cestaNaIniFile, podminkypolozekVyberuSection);
  filled_ = ReadSection(cestaNaIniFile, plnenePolozkyVObjektechSection);
  sources_ = ReadSection(cestaNaIniFile, naplneniPolozekSection);
  // The fill section is loaded twice on purpose: CheckFillSection later keeps the column or
  // constant in one list and the kind in the other.
  kinds_ = ReadSection(cestaNaIniFile, naplneniPolozekSection);
  prepared_ = false;
}

// Besides checking, this rewrites the lists in place, and the import depends on the result. Run it
// once after each ReadSettings: the prefix is cut from the source, so a second run would take a
// SUM line for TAB_FIELD.
bool TTabulkuDoOdd::CheckFillSection() {
  prepared_ = false;
  const auto filled = ItemsOf(FilledItems());
  const auto sources = ItemsOf(FillSources());
  const auto kinds = ItemsOf(FillKinds());
  bool ok = true;
  for (size_t i = 0; i < filled.size(); ++i) {
    std::string diagnostic = "I=" + std::to_string(i);
    const std::string name = Normalised(filled[i]->GetName());
    filled[i]->SetName(name);
    diagnostic += "Names=" + name;
    TStringElement* source = ItemAt(sources, i);
    TStringElement* kind = ItemAt(kinds, i);
    if (!source || !kind) {
      // The fill-source section has fewer lines than the filled items.
      rtl::ShowMessage("Chyba v P0110nac.ini" + diagnostic);
      return false;
    }
    const std::string value = Normalised(source->GetValue());
    diagnostic += " S=" + value;
    // "sum: plocha" is normalised to "SUM:PLOCHA" and gives the kind SUM with the source PLOCHA;
    // "plocha" without a colon gives TAB_FIELD. A constant is normalised as well, so it loses its
    // blanks and lower case.
    const size_t colon = value.find(':');
    const std::string kindText = colon == std::string::npos ? "TAB_FIELD" : value.substr(0, colon);
    const std::string sourceText = colon == std::string::npos ? value : value.substr(colon + 1);
    source->SetValue(sourceText);
    kind->SetValue(kindText);
    if (kindText != "TAB_FIELD" && kindText != "CONST" && kindText != "SUM") {
      rtl::ShowMessage("V souboru " + cestaNaIniFile + ", na pravé straně sekce " + naplneniPolozekSection +
                       " je u položky \"" + source->GetName() + "\" před dvojtečkou nesmyslný údaj \"" + kindText +
                       "\". Může být jen TAB_FIELD,CONST,SUM.");
      // The loop goes on, so every wrong kind up to a missing line is reported, whereas a missing
      // line ends the check at once.
      ok = false;
    }
  }
  return ok;
}

bool TTabulkuDoOdd::CheckSelectionItems() {
  // One pass of the four tests over a pair of parallel sections.
  auto check = [&](TStringListElement* items, const std::string& itemsSection, TStringListElement* pairs,
                   const std::string& pairsSection, TStringListElement* kinds) {
    // The two sections and the kinds are paired by position, and the first line that fails ends
    // the check with one message.
    const auto lines = ItemsOf(items);
    const auto paired = ItemsOf(pairs);
    const auto kindLines = ItemsOf(kinds);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string name = lines[i]->GetName();
      const std::string value = lines[i]->GetValue();
      bool isLevel = false, hasProperty = false;
      ClassifyImportItem(value, name, isLevel, hasProperty);
      // Counted from 1 for the message, while the lists count from 0.
      const std::string line = std::to_string(i + 1);
      if (!isLevel) {
        rtl::ShowMessage("V souboru " + cestaNaIniFile + " sekci " + itemsSection + " je na řádku " + line +
                         " chybně levá strana \"" + name +
                         "\". Může být jen ODDELENI,DILEC,POROST,POROSTNISKUPINA,BEZLESI,JINYPOZEMEK,OSTATNI,ETAZ,"
                         "ZALESNENI,DREVINA,POSKOZENI.");
        return false;
      }
      if (!hasProperty) {
        rtl::ShowMessage("V souboru " + cestaNaIniFile + ", na pravé straně sekce " + itemsSection +
                         " je polozka \"" + value + "\", která není žádnou lesnicku vlastostí prvku " + name + ".");
        return false;
      }
      TStringElement* pair = ItemAt(paired, i);
      // The right side of one section must reappear as the left side of the other: "1=DILEC=DIL"
      // needs a first line such as "1=DIL=column" in the paired section. Otherwise a property
      // would be read from another line's column.
      if (!pair || Normalised(pair->GetName()) != Normalised(value)) {
        rtl::ShowMessage("V souboru " + cestaNaIniFile + " na řádku " + line + " není levá strana sekce " +
                         pairsSection + " rovna pravé straně sekce " + itemsSection);
        return false;
      }
      // Selection lines come without kinds, so each must name a table column. Of the filled lines,
      // CONST has no column and skips that test.
      if (kinds) {
        TStringElement* kind = ItemAt(kindLines, i);
        const std::string k = kind ? kind->GetValue() : std::string();
        if (k != "TAB_FIELD" && k != "SUM") continue;
      }
      const std::string column = pair->GetValue();
      // A missing table is reported in the same way as a missing column.
      if (!TabHodnot || !TabHodnot->FindField(column)) {
        rtl::ShowMessage("V souboru " + cestaNaIniFile + ", na pravé straně sekce " + pairsSection +
                         " je polozka " + column + ", která není v tabulce " + cestaNaTabulku + ".");
        return false;
      }
    }
    return true;
  };
  // The filled items are checked after the selection has passed, so at most one message appears.
  // The kinds must already be split off by CheckFillSection.
  return check(SelectionItems(), PolozkyVyberuSection, SelectionConditions(), podminkypolozekVyberuSection,
               nullptr) &&
         check(FilledItems(), plnenePolozkyVObjektechSection, FillSources(), naplneniPolozekSection, FillKinds());
}

// Sorts the paired lines by level once, so that Matches and FillItems need not search the sections
// for every element and row. ReadSettings and CheckFillSection clear prepared_; a change made to
// the lists by other means is not noticed here.
void TTabulkuDoOdd::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  for (auto& lines : keysOfLevel_) lines.clear();
  for (auto& lines : fillsOfLevel_) lines.clear();
  const auto selection = ItemsOf(SelectionItems());
  const auto conditions = ItemsOf(SelectionConditions());
  for (size_t i = 0; i < selection.size(); ++i) {
    const int level = LevelIndex(selection[i]->GetName());
    TStringElement* condition = ItemAt(conditions, i);
    // Lines with an unknown level or without a partner are left out silently; telling the user is
    // the work of the checks.
    if (level < 0 || !condition) continue;
    keysOfLevel_[size_t(level)].push_back({selection[i]->GetValue(), condition->GetValue(), {}});
  }
  const auto filled = ItemsOf(FilledItems());
  const auto sources = ItemsOf(FillSources());
  const auto kinds = ItemsOf(FillKinds());
  for (size_t i = 0; i < filled.size(); ++i) {
    const int level = LevelIndex(filled[i]->GetName());
    TStringElement* source = ItemAt(sources, i);
    TStringElement* kind = ItemAt(kinds, i);
    if (level < 0 || !source || !kind) continue;
    // Column and kind are copied as they stand now, so CheckFillSection must have split them
    // before the first Prepare.
    fillsOfLevel_[size_t(level)].push_back({filled[i]->GetValue(), source->GetValue(), kind->GetValue()});
  }
}

// ---------------------------------------------------------------- matching and filling

bool TTabulkuDoOdd::Matches(uint8_t Mode, TElement* Element, const std::string& LevelName) {
  // A reset is not tied to a row, so in this mode each element passes.
  if (Mode == 1) return true;
  Prepare();
  const int level = LevelIndex(LevelName);
  // An unknown level sets no condition, and neither does a known level without key lines: both
  // match.
  if (level < 0) return true;
  // All key columns of the level must agree. Values are compared as text without blanks or case,
  // so "12 A" matches "12a" but "01" does not match "1".
  for (const TLine& line : keysOfLevel_[size_t(level)])
    if (!SameTextNoBlanks(TabHodnot->FieldByName(line.Column).AsString(), Element->GetPropValue(line.Property)))
      return false;
  return true;
}

TElement* TTabulkuDoOdd::FindLastMatching(TLesniMnozina* Set, const std::string& LevelName) {
  // The walk does not stop at a match, so of several matching elements the last is returned; null
  // means none.
  TElement* found = nullptr;
  for (TElement* e : Set->Items())
    if (e && e->InheritsFrom(Set->ElementClass()) && Matches(2, e, LevelName)) found = e;
  return found;
}

namespace {

// One filled item of an element: Mode 0 loads the row, Mode 1 resets.
void FillOne(uint8_t mode, TElement* element, const std::string& property, const std::string& kind,
             const std::string& source, db::TDataSet* table) {
  if (mode == 0) {
    // CONST has no branch here: constants are set by the reset in Mode 1, and loading a row leaves
    // them alone.
    if (kind == "TAB_FIELD") {
      element->SetPropValue(property, table->FieldByName(source).AsString());
    } else if (kind == "SUM") {
      const std::string rowValue = table->FieldByName(source).AsString();
      // This property is handed the row's value as it is, without the addition done for other SUM
      // items; its reset value differs too.
      if (property == "PridejCislo_TEL") {
        element->SetPropValue(property, rowValue);
      } else {
        // Adds to what the element already holds: 10 with a row value of 5 becomes 15. Without a
        // Mode 1 pass beforehand, a repeated import would add to the old total.
        const double sum = StrToFloatLenient(rowValue) + StrToFloatLenient(element->GetPropValue(property));
        element->SetPropValue(property, rtl::FloatToStrGeneral(sum, 15));
      }
    }
  } else if (mode == 1) {
    // TAB_FIELD items are untouched by the reset and keep their value until a matching row
    // replaces it.
    if (kind == "CONST") element->SetPropValue(property, source);
    else if (kind == "SUM") element->SetPropValue(property, property == "PridejCislo_TEL" ? "VymazVse" : "0");
  } else {
    // Other modes copy the column whatever the kind; FindOrCreateRowElements uses Mode 2 this way
    // with no kinds at all.
    element->SetPropValue(property, table->FieldByName(source).AsString());
  }
}

}  // namespace

void TTabulkuDoOdd::FillItems(uint8_t Mode, TElement* Element, const std::string& LevelName) {
  Prepare();
  const int level = LevelIndex(LevelName);
  // An unknown level fills nothing, while Matches lets it pass.
  if (level < 0) return;
  for (const TLine& line : fillsOfLevel_[size_t(level)])
    FillOne(Mode, Element, line.Property, line.Kind, line.Column, TabHodnot);
}

void TTabulkuDoOdd::FillItemsFromLists(uint8_t Mode, TElement* Element, const std::string& LevelName,
                                       TStringListElement* items, TStringListElement* sources,
                                       TStringListElement* kinds) {
  // Works on the lists it is given and not on the prepared lines, so that the selection sections
  // can be used as a source of values too.
  const auto itemLines = ItemsOf(items);
  const auto sourceLines = ItemsOf(sources);
  const auto kindLines = ItemsOf(kinds);
  for (size_t i = 0; i < itemLines.size(); ++i) {
    if (!SameTextNoBlanks(itemLines[i]->GetName(), LevelName)) continue;
    TStringElement* source = ItemAt(sourceLines, i);
    TStringElement* kind = ItemAt(kindLines, i);
    // Mode 2 does not look at the kind, so it alone may go without one.
    if (!source || (Mode != 2 && !kind)) continue;
    FillOne(Mode, Element, itemLines[i]->GetValue(), kind ? kind->GetValue() : std::string(), source->GetValue(),
            TabHodnot);
  }
}

// Joins the level's key columns with commas in the order of the settings; two columns A and B give
// "A,B". An empty result means that the level has no key.
std::string TTabulkuDoOdd::KeyColumnsOfLevel(const std::string& LevelName) {
  const auto selection = ItemsOf(SelectionItems());
  const auto conditions = ItemsOf(SelectionConditions());
  // Blanks inside the name count here, unlike in LevelIndex, since just the ends are trimmed.
  const std::string wanted = rtl::UpperCase(rtl::Trim(LevelName));
  std::string out;
  for (size_t i = 0; i < selection.size(); ++i) {
    if (rtl::UpperCase(rtl::Trim(selection[i]->GetName())) != wanted) continue;
    TStringElement* condition = ItemAt(conditions, i);
    if (!condition) continue;
    if (!out.empty()) out += ",";
    out += condition->GetValue();
  }
  return out;
}

// ---------------------------------------------------------------- the walk

void TTabulkuDoOdd::ImportRow(uint8_t Mode, uint8_t Scope, const std::string& Skupina, const std::string& Porost,
                              const std::string& Dilec) {
  // Scope narrows the walk: 0 takes the whole division, 1 one Dilec, 2 also one Porost, 3 also one
  // Skupina. Mode 0 loads the current row and Mode 1 resets the same range.
  if (!LOdd || !TabHodnot) return;
  Prepare();
  std::string pskColumn;
  if (KopirovatSkupiny) {
    pskColumn = SelectionConditions() ? SelectionConditions()->ValueOfName("PSK") : std::string();
    // Without a usable PSK column the copying is switched off in the object itself, for the
    // following rows too, until ReadSettings turns it on again.
    if (pskColumn.empty() || !TabHodnot->FindField(pskColumn)) KopirovatSkupiny = false;
  }
  // A row of another division ends here, before the walk goes down.
  if (!Matches(Mode, LOdd, "ODDELENI")) return;
  FillItems(Mode, LOdd, "ODDELENI");
  const auto groupInScope = [&](TPorostniSkupina* g) { return Scope != 3 || g->PSK == Skupina; };
  ForEach<TDilec>(LOdd->GetDilecMN(), [&](TDilec* dil) {
    // Returning from the lambda skips this one element and the walk goes on with the next.
    if (Scope >= 1 && dil->DIL != Dilec) return;
    if (!Matches(Mode, dil, "DILEC")) return;
    FillItems(Mode, dil, "DILEC");
    ForEach<TPorost>(dil->GetPorostMN(), [&](TPorost* por) {
      if (Scope >= 2 && por->POR != Porost) return;
      if (!Matches(Mode, por, "POROST")) return;
      FillItems(Mode, por, "POROST");
      if (KopirovatSkupiny) {
        // Tells whether the stand already has something for this row. A matching group or a match
        // in one of the three other sets is enough, and then no group is copied.
        bool held = false;
        for (TElement* e : por->GetPorostniSkupinaMN()->Items()) {
          auto* g = dynamic_cast<TPorostniSkupina*>(e);
          if (g && groupInScope(g) && Matches(Mode, g, "POROSTNISKUPINA")) {
            held = true;
            break;
          }
        }
        const auto anyMatching = [&](TLesniMnozina* set, const char* level) {
          for (TElement* e : set->Items())
            if (e && e->InheritsFrom(set->ElementClass()) && Matches(Mode, e, level)) return true;
          return false;
        };
        // Stops at the first set with a match, so the later sets are searched just when needed.
        held = held || anyMatching(por->GetBezlesiMN(), "BEZLESI") ||
               anyMatching(por->GetJinyPozemekMN(), "JINYPOZEMEK") || anyMatching(por->GetOstatniMN(), "OSTATNI");
        if (!held) {
          const std::string designation = TabHodnot->FieldByName(pskColumn).AsString();
          // The two flags are filled by the search but not used afterwards; a null result is what
          // prevents the copy.
          bool unique = true, error = false;
          // The search covers the stands of the whole Dilec, so the group to copy may lie in
          // another stand. An empty designation is not searched for.
          TPorostniSkupina* listed =
              designation.empty() ? nullptr : NajdiSkupinuDleTake(dil->GetPorostMN(), designation, unique, error);
          if (TPorostniSkupina* copy = listed ? TPorostniSkupina::CopyDeep(listed) : nullptr) {
            // The copy takes the row's designation in place of that of its source, so that a key
            // on PSK matches this row and later ones.
            copy->SetName(designation);
            copy->PSK = designation;
            // Added before the walk below, which therefore finds the copy and loads the current
            // row into it.
            por->GetPorostniSkupinaMN()->SetNextElement(copy);
            // The copy carries the values the source group has loaded so
            // far; the reset that the rest of the scope had is given to it,
            // so that it sums only its own rows.
            FillItems(1, copy, "POROSTNISKUPINA");
            ForEach<TEtaz>(copy->GetEtazMN(), [&](TEtaz* etaz) {
              FillItems(1, etaz, "ETAZ");
              ForEach<TDrevina>(etaz->GetDrevinaMN(), [&](TDrevina* drevina) {
                FillItems(1, drevina, "DREVINA");
                ForEach<TPoskozeni>(drevina->GetPoskozeniMN(),
                                    [&](TPoskozeni* poskozeni) { FillItems(1, poskozeni, "POSKOZENI"); });
              });
            });
          }
        }
      }
      ForEach<TPorostniSkupina>(por->GetPorostniSkupinaMN(), [&](TPorostniSkupina* g) {
        // There is no stop at the first match: a row fills each matching group, and below it each
        // matching ETAZ, DREVINA and POSKOZENI.
        if (!groupInScope(g) || !Matches(Mode, g, "POROSTNISKUPINA")) return;
        FillItems(Mode, g, "POROSTNISKUPINA");
        ForEach<TEtaz>(g->GetEtazMN(), [&](TEtaz* etaz) {
          // A level that does not match closes the branch, so the elements below it are not
          // visited for this row.
          if (!Matches(Mode, etaz, "ETAZ")) return;
          FillItems(Mode, etaz, "ETAZ");
          ForEach<TDrevina>(etaz->GetDrevinaMN(), [&](TDrevina* drevina) {
            if (!Matches(Mode, drevina, "DREVINA")) return;
            FillItems(Mode, drevina, "DREVINA");
            ForEach<TPoskozeni>(drevina->GetPoskozeniMN(), [&](TPoskozeni* poskozeni) {
              if (Matches(Mode, poskozeni, "POSKOZENI")) FillItems(Mode, poskozeni, "POSKOZENI");
            });
          });
        });
      });
      // These three sets hang on the stand and not on a group, so Skupina does not narrow them:
      // with Scope 3 they are handled as with Scope 2.
      ForEach<TBezlesi>(por->GetBezlesiMN(), [&](TBezlesi* b) {
        if (Matches(Mode, b, "BEZLESI")) FillItems(Mode, b, "BEZLESI");
      });
      ForEach<TJinyPozemek>(por->GetJinyPozemekMN(), [&](TJinyPozemek* j) {
        if (Matches(Mode, j, "JINYPOZEMEK")) FillItems(Mode, j, "JINYPOZEMEK");
      });
      ForEach<TOstatni>(por->GetOstatniMN(), [&](TOstatni* o) {
        if (Matches(Mode, o, "OSTATNI")) FillItems(Mode, o, "OSTATNI");
      });
    });
  });
}

void TTabulkuDoOdd::ImportAllRows() {
  // Loads without resetting, so SUM items add to what is there; ImportRow with Mode 1 has to come
  // first for fresh totals. TabHodnot must be set and open.
  for (TabHodnot->First(); !TabHodnot->Eof(); TabHodnot->Next()) ImportRow(0, 0, "", "", "");
  // Tested after the loop, because ImportRow may have switched the copying off for want of a PSK
  // column.
  if (KopirovatSkupiny) StripAlsoMarks();
}

// Removes one mark from the PSK_TEXT of each group in the division, from the mark up to and
// including the next semicolon.
void TTabulkuDoOdd::StripAlsoMarks() {
  if (!LOdd) return;
  ForEach<TDilec>(LOdd->GetDilecMN(), [&](TDilec* dil) {
    ForEach<TPorost>(dil->GetPorostMN(), [&](TPorost* por) {
      ForEach<TPorostniSkupina>(por->GetPorostniSkupinaMN(), [&](TPorostniSkupina* g) {
        // Lower-cased just for the search. The position found is used on the original text, so
        // both must have the same length up to the mark.
        const std::string lowered = rtl::LowerCase(g->PSK_TEXT);
        size_t at = lowered.find("také::");
        if (at == std::string::npos) at = lowered.find("take::");
        if (at == std::string::npos) return;
        const size_t semicolon = g->PSK_TEXT.find(';', at);
        // A mark with no semicolon after it has no known end, so the text is left whole.
        if (semicolon == std::string::npos) return;
        // "abc take::12;def" becomes "abc def": the part before the mark and the part after the
        // semicolon are joined.
        g->PSK_TEXT = g->PSK_TEXT.substr(0, at) + g->PSK_TEXT.substr(semicolon + 1);
      });
    });
  });
}

// ---------------------------------------------------------------- creating missing elements

void TTabulkuDoOdd::FindOrCreateRowElements(int32_t Level) {
  // The division itself is not created: a row that belongs to another one is passed over.
  if (!LOdd || !Matches(0, LOdd, "ODDELENI")) return;
  // The designation of a new element of the level: the row's value of the
  // level's first key column, "-" when the table lacks it.
  const auto designationOf = [&](const char* level) {
    // With the key columns "A,B" the designation comes from A alone; the other key values are
    // filled in further down.
    const std::string column = CopyBefore(KeyColumnsOfLevel(level), ',');
    db::TField* field = column.empty() ? nullptr : TabHodnot->FindField(column);
    return field ? field->AsString() : std::string("-");
  };
  const auto findOrCreate = [&](TLesniMnozina* set, const char* level) -> TElement* {
    if (TElement* found = FindLastMatching(set, level)) {
      // Makes the found element current, as a newly made one is, so the set's current element
      // follows the rows.
      set->SetAktualniPrvek(found);
      return found;
    }
    const std::string designation = designationOf(level);
    set->SetNovyPrvekVzdy(designation);
    // Fetches the new element through the set, which relies on the call above having made it
    // current.
    TElement* made = set->GetAktualniPrvek();
    if (auto* dil = dynamic_cast<TDilec*>(made)) dil->DIL = designation;
    if (auto* por = dynamic_cast<TPorost*>(made)) por->POR = designation;
    // Copies the row's key values into the new element, so that a later row with the same keys
    // finds it instead of making another.
    if (made) FillItemsFromLists(2, made, level, SelectionItems(), SelectionConditions(), nullptr);
    return made;
  };
  // Works from the top down, since each set belongs to the element found or made one step above;
  // without that element the rest cannot go on.
  auto* dil = dynamic_cast<TDilec*>(findOrCreate(LOdd->GetDilecMN(), "DILEC"));
  if (!dil) return;
  auto* por = dynamic_cast<TPorost*>(findOrCreate(dil->GetPorostMN(), "POROST"));
  if (!por) return;
  // The numbers are those of the passes in CreateElementsFromTable. Another number stops after the
  // Dilec and the Porost.
  switch (Level) {
    case 12: findOrCreate(por->GetBezlesiMN(), "BEZLESI"); break;
    case 10: findOrCreate(por->GetJinyPozemekMN(), "JINYPOZEMEK"); break;
    case 11: findOrCreate(por->GetOstatniMN(), "OSTATNI"); break;
    default: break;
  }
}

void TTabulkuDoOdd::CreateElementsFromTable(uint8_t Scope) {
  // TabHodnot must be a query, because its statement is replaced here. After the passes it is
  // closed and holds the last statement, so the caller has to set it up again before loading rows.
  auto* query = dynamic_cast<db::TQuery*>(TabHodnot);
  // Scope 3 names a single group, and groups are not created by these passes.
  if (Scope == 3 || !query || !LOdd) return;
  // One run of the query for each kind of element; InRange decides from the SKUPINA value which
  // rows belong to it.
  struct TPass {
    int32_t Level;
    const char* Name;
    bool (*InRange)(const std::string&);
  };
  const TPass passes[] = {{12, "BEZLESI", IsBezlesiNumber},
                          {10, "JINYPOZEMEK", IsJinyPozemekNumber},
                          {11, "OSTATNI", IsOstatniNumber}};
  // The column names come from the settings and the table: each enters the
  // statement as one quoted name. A level without key columns has no pass
  // (as a statement without them could not run); a name that cannot be a
  // column is told and nothing is created.
  const std::string tableName = rtl::ExtractFileName(cestaNaTabulku);
  const auto quotedColumns = [&](const std::string& level) {
    std::string out;
    const std::string columns = KeyColumnsOfLevel(level);
    size_t from = 0;
    // For "A,B" the pieces start at 0 and 2; the end of the text serves as the last comma, and the
    // next start, 4, ends the loop. An empty list does not enter it.
    while (from <= columns.size() && !columns.empty()) {
      size_t comma = columns.find(',', from);
      if (comma == std::string::npos) comma = columns.size();
      out += (out.empty() ? "" : ",") + db::SqlIdentifier(rtl::Trim(columns.substr(from, comma - from)), tableName);
      from = comma + 1;
    }
    return out;
  };
  const auto firstColumn = [&](const std::string& level) {
    const std::string column = rtl::Trim(CopyBefore(KeyColumnsOfLevel(level), ','));
    return column.empty() ? column : db::SqlIdentifier(column, tableName);
  };
  std::string oddColumn, dilColumn, porColumn, upToStands;
  std::vector<std::string> passColumns;
  // Names are resolved before the query is touched, so a bad one leaves the table as it was.
  try {
    oddColumn = firstColumn("ODDELENI");
    dilColumn = firstColumn("DILEC");
    porColumn = firstColumn("POROST");
    // The three upper levels are needed to place an element, so without a key column for one of
    // them nothing is created.
    if (oddColumn.empty() || dilColumn.empty() || porColumn.empty()) return;
    upToStands = quotedColumns("ODDELENI") + "," + quotedColumns("DILEC") + "," + quotedColumns("POROST");
    // Kept parallel to passes by position; an empty entry marks a pass to skip.
    for (const TPass& pass : passes) passColumns.push_back(KeyColumnsOfLevel(pass.Name).empty() ? "" : quotedColumns(pass.Name));
  } catch (const db::EDatabaseError& e) {
    rtl::ShowMessage(e.what());
    return;
  }
  // The division number goes into the statement as digits, while the designations DIL and POR are
  // text and are passed as parameters.
  const std::string odd = std::to_string(LOdd->ODD);
  for (size_t p = 0; p < std::size(passes); ++p) {
    const TPass& pass = passes[p];
    if (passColumns[p].empty()) continue;
    try {
      query->Close();
      // Statement and parameters are emptied together, as the next pass may need other parameters
      // than the last one.
      query->SQL.Clear();
      query->Params.Clear();
      // DISTINCT gives one row for each combination of keys, so the same element is not looked up
      // again for each of its table rows.
      query->SQL.Add("SELECT DISTINCT " + upToStands + "," + passColumns[p] + " FROM " +
                     db::SqlLiteral(cestaNaTabulku));
      // Scopes 1 and 2 work on the current Dilec and Porost, so the caller selects them first;
      // without them the pass is skipped.
      TDilec* dil = LOdd->GetDilecMN()->Current();
      TPorost* por = dil ? dil->GetPorostMN()->Current() : nullptr;
      if (Scope == 0) {
        query->SQL.Add("where " + oddColumn + "=" + odd);
      } else if (Scope == 1) {
        if (!dil) continue;
        query->SQL.Add("where ((" + oddColumn + "=" + odd + ")and(" + dilColumn + "=:DIL))");
        query->ParamByName("DIL").SetAsString(dil->DIL);
      } else {
        if (!por) continue;
        query->SQL.Add("where ((" + oddColumn + "=" + odd + ")and(" + dilColumn + "=:DIL)and(" + porColumn +
                       "=:POR))");
        query->ParamByName("DIL").SetAsString(dil->DIL);
        query->ParamByName("POR").SetAsString(por->POR);
      }
      query->Open();
      // The query is TabHodnot itself, so its current row is the one that Matches and the filling
      // read inside the call.
      for (query->First(); !query->Eof(); query->Next())
        if (pass.InRange(query->FieldByName("SKUPINA").AsString())) FindOrCreateRowElements(pass.Level);
      query->Close();
    } catch (const std::exception&) {
      // A pass that cannot run (a level without key columns, no column
      // SKUPINA) ends without a message; the next one runs.
      query->Close();
    }
  }
}

void RegisterTabulkuDoOddClasses() { RegisterElementClass(TTabulkuDoOdd::StaticClass()); }

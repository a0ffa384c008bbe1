/*
 * Redistributes a unit's divisions by a table the user picks, which pairs old places with new
 * ones. For every source division the conversion frame hands over, the matching rows are read in
 * order, and a row that passes the filters can copy a stand, a stand group or an area from the
 * source tree into the one target division in hand. That division is loaded or created on demand,
 * collects several rows, and is written when a row names another number or the source division's
 * rows end. A row that names something the source lacks is reported and passed over.
 */
#include "moventa/DivisionChange.h"

#include <memory>
#include <vector>

#include "MoventaModules.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "store/Ovr98Division.h"
#include "unit/LesniCelek.h"
#include "unit/LuvenaNacti.h"

namespace {

// Groups takes one stand group or area per row and keeps the compartment and stand designations.
// Stands takes a whole stand to NDILEC and NPOROST, and refuses a row that has SKUPINA filled in.
enum class TChangeBy { Groups, Stands };

// Elements of another type drop out at the cast, and a null set gives an empty list, so the
// searches below need no null test. The pointers are the set's own elements, not copies.
template <class E>
std::vector<E*> Members(TLesniMnozina* set) {
  std::vector<E*> members;
  if (set)
    for (TElement* e : set->Prvky())
      if (auto* m = dynamic_cast<E*>(e)) members.push_back(m);
  return members;
}

// RemoveSpaces is applied to both sides, so padding in a table column does not prevent a match.
// The first match wins, and nullptr means none.
template <class E>
E* ByDesignation(TLesniMnozina* set, const std::string& designation, rtl::TShortText E::*field) {
  const std::string wanted = RemoveSpaces(designation);
  for (E* e : Members<E>(set))
    if (RemoveSpaces(e->*field) == wanted) return e;
  return nullptr;
}

template <class E>
E* ByNumber(TLesniMnozina* set, int32_t number, int32_t E::*field) {
  for (E* e : Members<E>(set))
    if (e->*field == number) return e;
  return nullptr;
}

// The number a stand-group column gives: its digits, commas and minus signs
// (a full stop counting as a comma) read as a whole number; false when they
// form none.
bool GroupNumber(const std::string& text, int32_t& number) {
  // Letters and other signs are dropped, so "101a" gives 101.
  std::string kept;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '-' || c == ',') kept += c;
    else if (c == '.') kept += ',';
  }
  return rtl::TryStrToInt(kept, number);
}

// An element with its own values into `set`.
template <class E>
void AddPlainCopy(TLesniMnozina* set, E* element) {
  if (TObecnyLesniPrvek* copy = element->CreateCopy()) set->SetNextElement(copy);
}

// Holds at most one unsaved target division at a time. The unit and the frame are kept by
// reference and must outlive the object.
class TDivisionChange {
 public:
  TDivisionChange(TLesniCelek& unit, TConversionFrame& frame, std::string table, TChangeBy by)
      : unit_(unit), frame_(frame), table_(std::move(table)), by_(by) {}

  // The rows of one source division; the target division in hand stored
  // whenever the rows turn to another one, and after the last row.
  void Division(TOddeleni& source) {
    db::TQuery query;
    query.SQL.Add("select * from " + db::SqlLiteral(table_));
    query.SQL.Add("where (ODDELENI=:odd)");
    // Descending PLOCHA puts the largest share of a source key first. With 3.2 going to division
    // 12 and 1.1 to division 14, the whole piece goes to 12 and the key test below skips the
    // second row.
    query.SQL.Add("order by ODDELENI,DILEC,POROST,SKUPINA,PLOCHA desc");
    query.ParamByName("odd").SetAsInteger(source.ODD);
    query.Open();
    std::string lastKey;
    bool anyTaken = false;
    for (query.First(); !query.Eof(); query.Next()) {
      row_ = &query;
      const std::string key = Text("ODDELENI") + Text("DILEC") + Text("POROST") + Text("SKUPINA");
      if (anyTaken && key == lastKey) continue;
      // A missing PLOCHA column reads as 0, so such a table moves nothing. A row dropped for a
      // zero new number leaves lastKey alone, so the next smaller row of the same key can still be
      // taken.
      if (Number("PLOCHA") < 0.001) continue;
      const int32_t newNumber = DigitsToInt(Text("NOddeleni"));
      if (newNumber == 0) continue;
      lastKey = key;
      anyTaken = true;
      Row(source, newNumber);
    }
    // The query is local to this call, so the pointer must not outlast it.
    row_ = nullptr;
    query.Close();
    // Stored even if the next source division continues with the same number; TargetDivision then
    // reads it back from the target.
    StoreTarget();
  }

 private:
  // A column the table does not have reads as empty text, not as an error.
  std::string Text(const char* column) const {
    db::TField* f = row_->FindField(column);
    return f ? f->AsString() : std::string();
  }
  double Number(const char* column) const {
    db::TField* f = row_->FindField(column);
    return f ? f->AsFloat() : 0.0;
  }
  void Report(const std::string& what) const {
    TellRefused("V tabulce " + table_ + " na řádku č." + Text("CISLO") + " je " + what);
  }

  // A division that cannot be stored fails the routine's save: the frame
  // stops its loop and puts the target back.
  void StoreTarget() {
    // With no target in hand this does nothing, so it can be called freely.
    if (target_) UlozZmenyOddeleni_DB98(target_.get(), *frame_.Target(), unit_.BezBarev);
    target_.reset();
  }

  // Rows are ordered by source, so a target number can return: 5, 7, 5 stores 5, loads or creates
  // 7, stores 7 and loads 5 again. The store has to come before the load, or the rows already
  // applied would be lost.
  TOddeleni& TargetDivision(int32_t number) {
    if (target_ && target_->ODD == number) return *target_;
    StoreTarget();
    TOddeleni* loaded = nullptr;
    NajdiANactiOddeleni_DB98(rtl::IntToStr(number), loaded, *frame_.Target(), unit_.BezBarev);
    target_.reset(loaded);
    if (!target_) {
      target_ = std::make_unique<TOddeleni>();
      target_->ODD = number;
      target_->SetName("ODD " + rtl::IntToStr(number));
    }
    return *target_;
  }

  // Goes down from division to compartment to stand, and adds the target compartment if it is not
  // there yet. The source compartment is looked up first, so an unknown DILEC adds no compartment
  // to the target.
  void Row(TOddeleni& source, int32_t newNumber) {
    TOddeleni& target = TargetDivision(newNumber);
    const std::string dil = Text("DILEC");
    TDilec* sourceCompartment = ByDesignation<TDilec>(source.GetDilecMN(), dil, &TDilec::DIL);
    if (!sourceCompartment) {
      Report("DILEC " + dil + " který není ve zdroji.");
      return;
    }
    const std::string targetDil = by_ == TChangeBy::Groups ? dil : Text("NDILEC");
    TDilec* compartment = ByDesignation<TDilec>(target.GetDilecMN(), targetDil, &TDilec::DIL);
    if (!compartment) {
      compartment = dynamic_cast<TDilec*>(sourceCompartment->CreateCopy());
      if (!compartment) return;
      target.GetDilecMN()->SetNextElement(compartment);
      if (by_ == TChangeBy::Stands) compartment->SetDIL(RemoveSpaces(targetDil));
      else compartment->SetDIL(compartment->DIL);
    }
    const std::string por = Text("POROST");
    TPorost* sourceStand = ByDesignation<TPorost>(sourceCompartment->GetPorostMN(), por, &TPorost::POR);
    if (!sourceStand) {
      Report("POROST " + por + " který není ve zdroji .");
      return;
    }
    if (by_ == TChangeBy::Stands) MoveStand(*compartment, *sourceStand);
    else MoveGroupOrArea(*compartment, *sourceStand);
  }

  // The stand is copied deep and then renamed to NPOROST. A name already present in the target
  // compartment is refused, never merged.
  void MoveStand(TDilec& compartment, TPorost& sourceStand) {
    if (!RemoveSpaces(Text("SKUPINA")).empty()) {
      TellRefused("Rozdělovat dle skupin zatím neumím.");
      return;
    }
    const std::string newStand = Text("NPOROST");
    if (TPorost* existing = ByDesignation<TPorost>(compartment.GetPorostMN(), newStand, &TPorost::POR)) {
      TellRefused("Porost " + existing->GetCeleOznaceni() + " je již vytvořen. Pravděpodobně je v tabulce " + table_ +
                  " uveden vícekrát v nových.");
      return;
    }
    TPorost* copy = TPorost::CopyDeep(&sourceStand);
    if (!copy) return;
    compartment.GetPorostMN()->SetNextElement(copy);
    copy->SetPOR(newStand);
  }

  // The target stand is made by the first row that needs it and reused by later rows with the same
  // designation. Each row then adds just the group or area it names.
  void MoveGroupOrArea(TDilec& compartment, TPorost& sourceStand) {
    const std::string skupina = Text("SKUPINA");
    if (RemoveSpaces(skupina).empty()) {
      TellRefused("Bez vyplněné skupiny to zatím neumím.");
      return;
    }
    TPorost* stand = ByDesignation<TPorost>(compartment.GetPorostMN(), sourceStand.POR, &TPorost::POR);
    if (!stand) {
      stand = dynamic_cast<TPorost*>(TLesniPrvek::CopyWithKategorieAndZvlSt(&sourceStand));
      if (!stand) return;
      compartment.GetPorostMN()->SetNextElement(stand);
      stand->SetPOR(stand->POR);
    }
    int32_t number = 0;
    if (!GroupNumber(skupina, number)) {
      // A designation that gives no number names nothing in the source.
      Report("SKUPINA " + skupina + " která není ve zdroji.");
      return;
    }
    // "12/3" reduces to 123 and would pass for an area number; the slash in the raw text keeps it
    // a stand group.
    const bool slash = skupina.find('/') != std::string::npos || skupina.find('\\') != std::string::npos;
    if (number > 99 && !slash) {
      MoveArea(*stand, sourceStand, number, skupina);
      return;
    }
    TPorostniSkupina* group = sourceStand.FindPorostniSkupina(NormalizePsk(skupina));
    if (!group) {
      Report("SKUPINA " + skupina + " která není ve zdroji.");
      return;
    }
    TPorostniSkupina* copy = TPorostniSkupina::CopyDeep(group);
    if (!copy) return;
    // Groups from different source divisions can meet in one target stand. A designation already
    // taken is advanced until a free one is found, and the copy joins the set only afterwards, so
    // it cannot clash with itself.
    std::string psk = copy->PSK;
    while (stand->FindPorostniSkupina(psk)) psk = NextDesignationLetter(psk);
    copy->SetPSK(psk);
    stand->GetPorostniSkupinaMN()->SetNextElement(copy);
  }

  // 100 to 499 unstocked land, 500 to 899 other land, 900 and above other area.
  void MoveArea(TPorost& stand, TPorost& sourceStand, int32_t number, const std::string& skupina) {
    // The number alone decides which set is searched: 499 is sought only among TBezlesi, 500 only
    // among TJinyPozemek and 900 only among TOstatni.
    bool copied = false;
    if (number < 500) {
      if (TBezlesi* e = ByNumber<TBezlesi>(sourceStand.GetBezlesiMN(), number, &TBezlesi::BZL)) {
        AddPlainCopy(stand.GetBezlesiMN(), e);
        copied = true;
      }
    } else if (number < 900) {
      if (TJinyPozemek* e = ByNumber<TJinyPozemek>(sourceStand.GetJinyPozemekMN(), number, &TJinyPozemek::JP)) {
        AddPlainCopy(stand.GetJinyPozemekMN(), e);
        copied = true;
      }
    } else if (TOstatni* e = ByNumber<TOstatni>(sourceStand.GetOstatniMN(), number, &TOstatni::OP)) {
      AddPlainCopy(stand.GetOstatniMN(), e);
      copied = true;
    }
    if (!copied)
      Report("SKUPINA " + skupina + (number < 900 ? " která není ve zdroji ani jako bezlesi." : " která není ve zdroji ani jako Ostatni."));
  }

  TLesniCelek& unit_;
  TConversionFrame& frame_;
  std::string table_;
  TChangeBy by_;
  // Borrowed from the query in Division and null outside its row loop, so Text, Number and Report
  // may be called only from within that loop.
  db::TDataSet* row_ = nullptr;
  // Owned here and not yet written; releasing it without StoreTarget loses the rows applied to it.
  std::unique_ptr<TOddeleni> target_;
};

// One TDivisionChange serves the whole run. The callbacks capture locals by reference, so they are
// valid only while this function runs, and `change` is declared after `frame` so that it is
// destroyed first.
void ChangeDivision(TLesniCelek& unit, TChangeBy by) {
  const std::string table = ChooseDivisionChangeTable();
  if (table.empty()) return;
  TConversionFrame frame(unit);
  frame.ReadLowerLimits = true;
  std::unique_ptr<TDivisionChange> change;
  frame.ProcessDivision = [&](TOddeleni& division) {
    if (!change) change = std::make_unique<TDivisionChange>(unit, frame, table, by);
    change->Division(division);
  };
  // Stores nothing, because the changed divisions are written by StoreTarget.
  frame.StoreDivision = [](TOddeleni&) { return false; };
  // The change updates divisions the target holds, by design.
  frame.CheckHeldDivisions = false;
  frame.Run();
}

}  // namespace

// An empty result means nothing was chosen; the settings entry then keeps its earlier value.
std::string ChooseDivisionChangeTable() {
  const std::string path = moventa::ChooseTableFile("Vyhledej DBF nebo DB soubor podle kterého se má změnit rozdělení .",
                                                    "*.DBF;*.DB", "SouborRozdeleniNoveStare");
  if (!path.empty()) rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "SouborRozdeleniNoveStare", path);
  return path;
}

void ChangeDivisionByGroups(TLesniCelek& unit) { ChangeDivision(unit, TChangeBy::Groups); }
void ChangeDivisionByStands(TLesniCelek& unit) { ChangeDivision(unit, TChangeBy::Stands); }

void BindDivisionChange() {
  BindMoventaRoutine("Button11", [](TFPrev_hl& w) { ChangeDivisionByGroups(*w.Unit()); });
  BindMoventaRoutine("Button10", [](TFPrev_hl& w) { ChangeDivisionByStands(*w.Unit()); });
}

// The level copies, the creation of missing parents, one row of a list and
// all data, from the source data module into the target one.
#include <functional>
#include <string>

#include "db/Table.h"
#include "framework/DesignationCodes.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "ordimar/Nahraj.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "store/LinkedRowIds.h"
#include "store/RowCopy.h"
#include "store/SaveAllOrNothing.h"
#include "store/TableRoutines.h"
#include "ui/StdCtrls.h"

namespace {

using TableOf = db::TTable TOvr98::*;
using FinderOf = std::unique_ptr<TKSekvenFind> TOvr98::*;

// One level of the plan as the copies treat it.
struct TUroven {
  TableOf table;
  const char* field;        // the designation
  FinderOf finder;
  const char* counter;      // the ID counter
  TableOf parent;           // the table whose current row is the parent
  size_t minLen, maxLen;    // the length a new designation must have
  bool merge;               // merging offered
  const char* lengthText;
  const char* existsText;
  void (TOvr98::*remove)(); // nullptr: a plain delete of the row
};

const TUroven kOddeleni = {&TOvr98::TB_ODD, "ODD", &TOvr98::FindOdd, "ODDELENI", &TOvr98::TB_LHC, 1, 3, true,
                           "Oddělení se označuje maximáně třemi znaky.", "Oddělení s tímto označením již existuje.",
                           &TOvr98::DeleteDivisionRow};
const TUroven kDilec = {&TOvr98::TB_DL, "DIL", &TOvr98::FindDil, "DILEC", &TOvr98::TB_ODD, 1, 1, true,
                        "Dílec se označuje jedním znakem.", "Dilec s tímto označením již existuje.",
                        &TOvr98::DeleteCompartmentRow};
const TUroven kPorost = {&TOvr98::TB_Porost, "POR", &TOvr98::FindPorost, "POROST", &TOvr98::TB_DL, 1, 1, true,
                         "Porost se označuje jedním znakem.", "Porost s tímto označením již existuje.",
                         &TOvr98::DeleteStandRow};
const TUroven kSkupina = {&TOvr98::TB_SK, "PSK", &TOvr98::FindPsk, "PS", &TOvr98::TB_Porost, 1, 3, false,
                          "Skupina se označuje jedním až třemi znaky.", "Skupina s tímto označením již existuje.",
                          &TOvr98::DeleteStandGroupRow};
const TUroven kBezlesi = {&TOvr98::Tb_BZL, "BZL", &TOvr98::FindBzl, "BEZLESI", &TOvr98::TB_Porost, 1, 3, false,
                          "Bezlesi se označuje jedním až třemi znaky.", "Bezlesi s tímto označením již existuje.",
                          nullptr};
const TUroven kJinyPozemek = {&TOvr98::Tb_jine, "JP", &TOvr98::FindJp, "JINE_POZ", &TOvr98::TB_Porost, 1, 3,
                              false, "Jiný pozemek se označuje jedním až třemi znaky.",
                              "Pozemek s tímto označením již existuje.", nullptr};
const TUroven kOstatni = {&TOvr98::Tb_OST, "OST", &TOvr98::FindOst, "OST_POZ", &TOvr98::TB_Porost, 1, 3, false,
                          "Ostatni půda se označuje jedním až třemi znaky.",
                          "Ostatni půda s tímto označením již existuje.", nullptr};

// KopirujOddeleni with Ask false: a division the target has is merged.
bool gMergeDivisionsWithoutAsking = false;

std::string Text(db::TTable& table, const char* field) { return table.FieldByName(field).AsString(); }

// The clash text of a level, from the source's current rows.
std::string ClashText(TOvr98& s, const TUroven& u) {
  std::string opening, parts;
  std::string odd = Text(s.TB_ODD, "ODD");
  if (&u == &kOddeleni) opening = " Oddelení ", parts = odd;
  else if (&u == &kDilec) opening = " Dílec ", parts = odd + Text(s.TB_DL, "DIL");
  else if (&u == &kPorost) opening = " Porost ", parts = odd + Text(s.TB_DL, "DIL") + Text(s.TB_Porost, "POR");
  else if (&u == &kSkupina)
    opening = " Skupina ", parts = odd + Text(s.TB_DL, "DIL") + Text(s.TB_Porost, "POR") + "  " + Text(s.TB_SK, "PSK");
  else if (&u == &kBezlesi)
    opening = " Bezlesi ", parts = odd + Text(s.TB_DL, "DIL") + Text(s.TB_Porost, "POR") + "  " + Text(s.Tb_BZL, "BZL");
  else if (&u == &kOstatni) opening = " Ostatní ", parts = odd + Text(s.Tb_OST, "OST");
  else opening = " Jiný pozemek ", parts = "  " + Text(s.Tb_jine, "JP");
  return opening + "\"" + parts + "\" již existuje.";
}

// Searches the target's level (within its current parent) for a designation.
bool FindInTarget(TOvr98& t, const TUroven& u, const std::string& designation) {
  TKSekvenFind& finder = *(t.*u.finder);
  if (&u == &kOddeleni) {
    double number = 0;
    if (!rtl::TryStrToFloat(designation, number, '.')) return false;
    return finder.FindNumber(number);
  }
  return finder.FindString(designation, true);
}

// Copies the source's current row of `table` into the target's, linked to
// `parentId`; numbered from `counter` unless it is null, and posted.
void CopyRow(TOvr98& s, TOvr98& t, TableOf table, const db::Value& parentId, const char* counter,
             const std::string& designationField = {}, const std::string& designation = {}) {
  db::TTable& target = t.*table;
  if (!KopirujRadek(s.*table, target, &s.Querydotaz)) {
    Application().Terminate();
    throw EOrdimarEnd("");
  }
  target.FieldByName("VAZBA").SetValue(parentId);
  if (!designationField.empty()) target.FieldByName(designationField).SetAsString(designation);
  if (counter) AssignNextID(t.TB_ID, target, counter);
  else target.Post();
}

db::Value IdOf(db::TTable& table) { return table.FieldByName("ID").Value(); }

// Every row of the source table (within its master) through `each`.
template <class Each>
void ForEachRow(db::TTable& table, Each each) {
  if (!table.Active()) table.Open();
  for (table.First(); !table.Eof(); table.Next()) each();
}

void CopyChildren(TOvr98& s, TOvr98& t, const TUroven& u, bool merging);

// The level copy of the current source row of `u`.
void KopirujUroven(TOvr98& s, TOvr98& t, const TUroven& u, bool check) {
  TFNahraj& dialog = NahrajDialog();
  bool merging = false;
  bool newDesignation = false;
  std::string source = Text(s.*u.table, u.field);
  if (check && FindInTarget(t, u, source)) {
    if (&u == &kOddeleni && gMergeDivisionsWithoutAsking) {
      merging = true;  // all data: divisions merge without a question
    } else {
      dialog.Vysledek = "Z";
      do {
        dialog.Label1->SetCaption(ClashText(s, u));
        dialog.Label2->SetCaption("");
        dialog.Label3->SetCaption("");
        dialog.ButtonS->SetVisible(u.merge);
        dialog.ShowModal();
        const std::string& r = dialog.Vysledek;
        if (r == "N") return;
        if (r == "P") {
          if (u.remove) (t.*u.remove)();
          else (t.*u.table).Delete();
        } else if (r == "D") {
          std::string text = dialog.EditOzn->Text();
          if (text.size() < u.minLen || text.size() > u.maxLen) {
            rtl::ShowMessage(u.lengthText);
            dialog.Vysledek = "ZD";
          }
          if (FindInTarget(t, u, text)) {
            rtl::ShowMessage(u.existsText);
            dialog.Vysledek = "ZD";
          }
          if (dialog.Vysledek == "D") newDesignation = true;
        } else if (r == "S") {
          merging = true;
        }
      } while (dialog.Vysledek.rfind('Z', 0) == 0);
    }
  }
  if (!merging) {
    db::Value parent = IdOf(t.*u.parent);
    if (newDesignation) {
      CopyRow(s, t, u.table, parent, u.counter, u.field, dialog.EditOzn->Text());
      dialog.Vysledek = "Z";
    } else {
      CopyRow(s, t, u.table, parent, u.counter);
    }
  }
  CopyChildren(s, t, u, merging);
}

// The proposals of the source's current storey, through the plain views,
// with the target's four filtered views closed meanwhile.
void CopyProposals(TOvr98& s, TOvr98& t) {
  db::TTable* views[] = {&t.TB_TEZOB, &t.TB_NAVRH, &t.TB_Pror, &t.TB_ZAL};
  bool open[4];
  for (int i = 0; i < 4; ++i) {
    open[i] = views[i]->Active();
    views[i]->Close();
  }
  if (!t.Tb_navrh1.Active()) t.Tb_navrh1.Open();
  db::Value storey = IdOf(t.TB_ETAZ);
  ForEachRow(s.Tb_navrh1, [&] { CopyRow(s, t, &TOvr98::Tb_navrh1, storey, "NAVRH"); });
  for (int i = 0; i < 4; ++i)
    if (open[i]) views[i]->Open();
}

void CopyStandGroupChildren(TOvr98& s, TOvr98& t) {
  db::Value group = IdOf(t.TB_SK);
  ForEachRow(s.TB_PS_POZN, [&] { CopyRow(s, t, &TOvr98::TB_PS_POZN, group, "PS_POZN"); });
  ForEachRow(s.TB_ETAZ, [&] {
    CopyRow(s, t, &TOvr98::TB_ETAZ, group, "ETAZ");
    db::Value storey = IdOf(t.TB_ETAZ);
    ForEachRow(s.TB_DR, [&] {
      CopyRow(s, t, &TOvr98::TB_DR, storey, "DREVINA");
      db::Value species = IdOf(t.TB_DR);
      ForEachRow(s.Tb_Poskoz, [&] { CopyRow(s, t, &TOvr98::Tb_Poskoz, species, nullptr); });
    });
    CopyProposals(s, t);
  });
}

// The overlaps, special statuses and notes of the source stand, each table
// only when the target stand has none of its rows.
void CopyStandExtras(TOvr98& s, TOvr98& t) {
  struct Extra { TableOf table; void (*copy)(TOvr98&, TOvr98&); };
  const Extra extras[] = {{&TOvr98::TB_PREKRYV1, &KopirujPrekryv},
                          {&TOvr98::Tb_ZvlSt, &KopirujZvlSt},
                          {&TOvr98::TB_POR_POZN, &KopirujPorPozn}};
  for (const Extra& e : extras) {
    db::TTable& target = t.*e.table;
    if (!target.Active()) target.Open();
    if (!target.IsEmpty()) continue;
    ForEachRow(s.*e.table, [&] { e.copy(s, t); });
  }
}

void CopyChildren(TOvr98& s, TOvr98& t, const TUroven& u, bool merging) {
  if (&u == &kOddeleni) {
    ForEachRow(s.TB_DL, [&] { KopirujDilec(s, t, merging); });
  } else if (&u == &kDilec) {
    ForEachRow(s.TB_Porost, [&] { KopirujPorost(s, t, merging); });
  } else if (&u == &kPorost) {
    ForEachRow(s.TB_SK, [&] { KopirujSkupinu(s, t, merging); });
    ForEachRow(s.Tb_BZL, [&] { KopirujBezlesi(s, t, merging); });
    ForEachRow(s.Tb_jine, [&] { KopirujJinyPozemek(s, t, merging); });
    ForEachRow(s.Tb_OST, [&] { KopirujOstatni(s, t, merging); });
    CopyStandExtras(s, t);
  } else if (&u == &kSkupina) {
    CopyStandGroupChildren(s, t);
  }
}

// Makes sure the target has the source's current row of `u` under its
// current parent, without children, and stands on it.
void Zajisti(TOvr98& s, TOvr98& t, const TUroven& u) {
  if (FindInTarget(t, u, Text(s.*u.table, u.field))) return;
  CopyRow(s, t, u.table, IdOf(t.*u.parent), u.counter);
}

}  // namespace

void KopirujOddeleni(TOvr98& Source, TOvr98& Target, bool Ask) {
  bool before = gMergeDivisionsWithoutAsking;
  gMergeDivisionsWithoutAsking = !Ask;
  try {
    KopirujUroven(Source, Target, kOddeleni, true);
  } catch (...) {
    gMergeDivisionsWithoutAsking = before;
    throw;
  }
  gMergeDivisionsWithoutAsking = before;
}
void KopirujDilec(TOvr98& Source, TOvr98& Target, bool Check) { KopirujUroven(Source, Target, kDilec, Check); }
void KopirujPorost(TOvr98& Source, TOvr98& Target, bool Check) { KopirujUroven(Source, Target, kPorost, Check); }
void KopirujSkupinu(TOvr98& Source, TOvr98& Target, bool Check) { KopirujUroven(Source, Target, kSkupina, Check); }
void KopirujBezlesi(TOvr98& Source, TOvr98& Target, bool Check) { KopirujUroven(Source, Target, kBezlesi, Check); }
void KopirujJinyPozemek(TOvr98& Source, TOvr98& Target, bool Check) {
  KopirujUroven(Source, Target, kJinyPozemek, Check);
}
void KopirujOstatni(TOvr98& Source, TOvr98& Target, bool Check) { KopirujUroven(Source, Target, kOstatni, Check); }

void KopirujPrekryv(TOvr98& Source, TOvr98& Target) {
  CopyRow(Source, Target, &TOvr98::TB_PREKRYV1, IdOf(Target.TB_Porost), "PREKRYV");
}
void KopirujZvlSt(TOvr98& Source, TOvr98& Target) {
  CopyRow(Source, Target, &TOvr98::Tb_ZvlSt, IdOf(Target.TB_Porost), "ZVL_STATUT");
}
void KopirujPorPozn(TOvr98& Source, TOvr98& Target) {
  CopyRow(Source, Target, &TOvr98::TB_POR_POZN, IdOf(Target.TB_Porost), "POR_POZN");
}

void ZajistiOddeleni(TOvr98& Source, TOvr98& Target) { Zajisti(Source, Target, kOddeleni); }
void ZajistiDilec(TOvr98& Source, TOvr98& Target) {
  ZajistiOddeleni(Source, Target);
  Zajisti(Source, Target, kDilec);
}
void ZajistiPorost(TOvr98& Source, TOvr98& Target) {
  ZajistiDilec(Source, Target);
  if (FindInTarget(Target, kPorost, Text(Source.TB_Porost, "POR"))) return;
  CopyRow(Source, Target, &TOvr98::TB_Porost, IdOf(Target.TB_DL), "POROST");
  if (!Source.TB_POR_POZN.Active()) Source.TB_POR_POZN.Open();
  if (!Source.TB_POR_POZN.IsEmpty()) KopirujPorPozn(Source, Target);
  struct Extra { TableOf table; void (*copy)(TOvr98&, TOvr98&); };
  for (const Extra& e : {Extra{&TOvr98::TB_PREKRYV1, &KopirujPrekryv}, Extra{&TOvr98::Tb_ZvlSt, &KopirujZvlSt}}) {
    db::TTable& target = Target.*e.table;
    if (!target.Active()) target.Open();
    if (!target.IsEmpty()) continue;
    ForEachRow(Source.*e.table, [&] { e.copy(Source, Target); });
  }
}

namespace {

void NahrajRadekDoCile(TOvr98& Source, TOvr98& Target, db::TDataSet& Row, int& Result, bool Ask) {
  Result = 0;
  db::TField* odd = Row.FindField("ODD");
  if (!odd) {
    Result = 1;
    rtl::ShowMessage("Z tabulky nelze načítat, chybí sloupec ODD ");
    return;
  }
  std::string oddText = odd->AsString();
  if (!Source.FindOdd->FindNumber(odd->AsFloat())) {
    TellRefused("Oddělní " + oddText + " není v načítané databázi.");
    Result = 2;
    return;
  }
  db::TField* dil = Row.FindField("DIL");
  if (!dil) {
    KopirujOddeleni(Source, Target, true);
    return;
  }
  std::string dilText = dil->AsString();
  if (!Source.FindDil->FindString(dilText, true)) {
    TellRefused("Dílec " + oddText + dilText + " není v načítané databázi.");
    Result = 3;
    return;
  }
  db::TField* por = Row.FindField("POR");
  if (!por) {
    ZajistiOddeleni(Source, Target);
    KopirujDilec(Source, Target, Ask);
    return;
  }
  std::string porText = por->AsString();
  if (!Source.FindPorost->FindString(porText, true)) {
    TellRefused("Porost  " + oddText + dilText + porText + " není v načítané databázi.");
    Result = 4;
    return;
  }
  db::TField* psk = Row.FindField("PSK");
  if (!psk) {
    ZajistiDilec(Source, Target);
    KopirujPorost(Source, Target, Ask);
    return;
  }
  std::string pskText = psk->AsString();
  std::string normalized = NormalizePsk(pskText);
  std::string withoutBlank = normalized;
  if (!withoutBlank.empty() && withoutBlank.back() == ' ') withoutBlank.pop_back();
  for (const std::string& candidate : {pskText, withoutBlank, normalized, NormalizePskTrimmed(pskText)}) {
    if (Source.FindPsk->FindString(candidate, true)) {
      ZajistiPorost(Source, Target);
      KopirujSkupinu(Source, Target, Ask);
      return;
    }
  }
  struct Land { FinderOf finder; void (*copy)(TOvr98&, TOvr98&, bool); };
  const Land lands[] = {{&TOvr98::FindBzl, &KopirujBezlesi},
                        {&TOvr98::FindOst, &KopirujOstatni},
                        {&TOvr98::FindJp, &KopirujJinyPozemek}};
  for (const Land& l : lands) {
    if ((Source.*l.finder)->FindString(pskText, true)) {
      ZajistiPorost(Source, Target);
      l.copy(Source, Target, Ask);
      return;
    }
  }
  Result = 5;
  TellRefused("Skupina  " + oddText + dilText + porText + pskText + " není v načítané databázi.");
}

// The words a list row's copy is saved under: "kopie 12 a 1 1a".
std::string RowCopyWords(db::TDataSet& Row) {
  std::string out;
  for (const char* column : {"ODD", "DIL", "POR", "PSK"})
    if (db::TField* f = Row.FindField(column)) out += (out.empty() ? "" : " ") + f->AsString();
  return "kopie " + out;
}

// The words a division's copy of all data is saved under.
std::string DivisionCopyWords(const std::string& odd) { return "kopie oddělení " + odd; }

// Why the source division a list row names is refused (its rows share an
// ID): "" when it is not, or the row names none. The copy follows the
// source's links, so a refused division is refused before its save starts.
std::string RowRefusal(TOvr98& Source, db::TDataSet& Row) {
  db::TField* odd = Row.FindField("ODD");
  return odd && Source.FindOdd->FindNumber(odd->AsFloat()) ? RepeatedIdRefusal(Source) : std::string();
}

// A part of a routine's copy, refused when its division is.
db::TRoutinePart PlannedPart(const std::string& words, const std::string& refusal) {
  return {words, refusal.empty() ? db::TPartState::Pending : db::TPartState::Refused};
}

}  // namespace

namespace {

// Runs a copy as one save; columns the target lacks are added outside it:
// the save is put back, the user asked, the columns added, and the copy
// starts again. Refusing them ends the program, as a refusal inside a copy does.
bool WithMissingColumnsRepaired(const std::function<bool()>& copy) {
  for (;;) {
    try {
      return copy();
    } catch (const EMissingColumns& missing) {
      if (!DoplnChybejiciSloupce(missing)) {
        Application().Terminate();
        throw EOrdimarEnd("");
      }
    }
  }
}

}  // namespace

// Each row of the list is copied all or nothing: a copy cut short leaves the
// target as before that row (the rows before it stay).
void NahrajRadek(TOvr98& Source, TOvr98& Target, db::TDataSet& Row, int& Result, bool Ask) {
  if (const std::string refusal = RowRefusal(Source, Row); !refusal.empty()) {
    TellRefused(refusal);
    Result = 6;
    return;
  }
  WithMissingColumnsRepaired([&] {
    Result = 0;
    return Target.SaveAllOrNothing(RowCopyWords(Row), [&] {
      NahrajRadekDoCile(Source, Target, Row, Result, Ask);
      return true;
    });
  });
}

// Each division is copied all or nothing; the divisions copied before a
// failed one stay, and the run stops there.
void KopirujVse(TOvr98& Source, TOvr98& Target, const std::function<void(const std::string& odd)>& kopiruji) {
  bool ok = true;
  // What the copies refuse is told in one message once the last division
  // is copied (or the copy stops), naming the divisions.
  TRefusedRows refused;
  // The divisions the copy means to write, in the source's order, those
  // refused marked: a copy cut short is told division by division.
  std::vector<db::TRoutinePart> parts;
  ForEachRow(Source.TB_ODD, [&] {
    const std::string odd = Source.TB_ODD.FieldByName("ODD").AsString();
    parts.push_back(PlannedPart(DivisionCopyWords(odd), RepeatedIdRefusal(Source)));
  });
  // One routine: each division is saved once its commit reaches the
  // routine's journal, and the tables reach the disk once, at the end.
  TRoutineSave routine(Target.DataDirectory(), "kopie všech dat", parts);
  if (!routine.Started()) return;
  ForEachRow(Source.TB_ODD, [&] {
    if (!ok) return;
    // The copy follows the source's links: a division whose rows share an
    // ID is refused before its save starts.
    if (!DivisionRowsHaveOwnIds(Source)) return;
    const std::string odd = Source.TB_ODD.FieldByName("ODD").AsString();
    if (kopiruji) kopiruji(odd);
    ok = WithMissingColumnsRepaired([&] {
      return Target.SaveAllOrNothing(DivisionCopyWords(odd), [&] {
        KopirujOddeleni(Source, Target, false);
        return true;
      });
    });
  });
  routine.End();
}

std::vector<db::TRoutinePart> CastiSeznamu(TOvr98& Source, db::TDataSet& List) {
  std::vector<db::TRoutinePart> parts;
  for (List.First(); !List.Eof(); List.Next())
    parts.push_back(PlannedPart(RowCopyWords(List), RowRefusal(Source, List)));
  return parts;
}

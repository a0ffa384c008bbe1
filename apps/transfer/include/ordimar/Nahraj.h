#pragma once
// Ordimar's copy of plan parts from a source 1998 data module into a target
// one, and the clash dialog that asks what to do with a part the target
// already has. Every copied row gets a fresh ID from the target's counters
// and points at its new parent; the source is only read.
#include <functional>
#include <string>
#include <vector>

#include "db/SaveJournal.h"
#include "store/Ovr98.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TEdit;
class TLabel;

namespace db {
class TDataSet;
}

// The clash dialog. Its result Vysledek is "Z" while undecided, "N" keep the
// old part, "P" replace it, "D" load the new one under the designation of
// EditOzn, "S" merge both, "ZD" a new designation that was refused.
class TFNahraj : public TForm {
  SX_CLASS(TFNahraj)
 public:
  explicit TFNahraj(TComponent* owner = nullptr);
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *LabelOzn = nullptr;
  TEdit* EditOzn = nullptr;
  TButton* Button3 = nullptr;     // "Nenahrávat, ponechat starý"
  TButton* ButPrehrat = nullptr;  // "Smazat původní a nahrát nový"
  TButton* Button1 = nullptr;     // "Nahrát nový jako další"
  TButton* ButtonS = nullptr;     // "Sehrát oba  dohromady"
  std::string Vysledek = "Z";
  // "ZD" becomes "D", anything else "Z"; then the dialog is shown modally.
  int ShowModal();

 private:
  void Choose(const char* result);
};

const std::vector<TControlRow>& FNahrajControls();

// The dialog the copies ask through (created on first use when none is set;
// the program block creates it at start).
inline TFNahraj* FNahraj = nullptr;
TFNahraj& NahrajDialog();

// The user refused to repair a target table: the application was asked to
// terminate, nothing more is copied.
class EOrdimarEnd : public EOvr98Terminated {
 public:
  using EOvr98Terminated::EOvr98Terminated;
};

// Level copies: the source's current row of the level with everything below
// it, into the target's current parent. Check: look for a clash first.
void KopirujOddeleni(TOvr98& Source, TOvr98& Target, bool Ask);
void KopirujDilec(TOvr98& Source, TOvr98& Target, bool Check);
void KopirujPorost(TOvr98& Source, TOvr98& Target, bool Check);
void KopirujSkupinu(TOvr98& Source, TOvr98& Target, bool Check);
void KopirujBezlesi(TOvr98& Source, TOvr98& Target, bool Check);
void KopirujJinyPozemek(TOvr98& Source, TOvr98& Target, bool Check);
void KopirujOstatni(TOvr98& Source, TOvr98& Target, bool Check);
// The source's current row under the target's current stand, no questions.
void KopirujPrekryv(TOvr98& Source, TOvr98& Target);
void KopirujZvlSt(TOvr98& Source, TOvr98& Target);
void KopirujPorPozn(TOvr98& Source, TOvr98& Target);

// The target gets the source's current division (compartment, stand) when
// it lacks it, and stands on it.
void ZajistiOddeleni(TOvr98& Source, TOvr98& Target);
void ZajistiDilec(TOvr98& Source, TOvr98& Target);
void ZajistiPorost(TOvr98& Source, TOvr98& Target);

// Loads the part the current row of Row names (columns ODD, DIL, POR, PSK).
// Result: 0 loaded (or kept), 1 no ODD column, 2 to 5 the division,
// compartment, stand or stand group is not in the source, 6 the source
// division's rows share an ID (store/LinkedRowIds.h): refused, told, nothing
// written.
void NahrajRadek(TOvr98& Source, TOvr98& Target, db::TDataSet& Row, int& Result, bool Ask);
// Every division of the source; existing ones are merged. `kopiruji`, when
// given, is told each division's designation before it is copied. A division
// whose rows share an ID is refused and told, nothing of it written; the
// others are copied.
void KopirujVse(TOvr98& Source, TOvr98& Target, const std::function<void(const std::string& odd)>& kopiruji = {});
// The parts a copy of every row of List (NahrajRadek, row after row) means to
// write, in the list's order, for its routine's journal: each row's copy by
// the words its save is named by ("kopie 12 a 1 1a"), a row naming a
// division whose rows share an ID refused. Walks the list from its first row.
std::vector<db::TRoutinePart> CastiSeznamu(TOvr98& Source, db::TDataSet& List);

#pragma once
// The row rules of a detail grid bound to a set of the current position:
// entering the grid when its set is empty adds a row, the Down key on the
// last row adds one, Ctrl+Delete asks and removes the current row, and
// leaving the grid drops the rows that are still empty. Before a key command
// the grid's exit handling runs once, so that a value being typed is written
// back; the rules' own enter and exit handling is detached while a command
// runs and attached again afterwards, on every way out. After a change the
// window is refreshed.
//
//   rows = std::make_unique<TDetailGridRows>(grid, TDetailGridRules{...});
//   // the grid's OnEnter, OnExit and OnKeyDown now run the rules
#include <cstdint>
#include <functional>
#include <string>

#include "ui/Controls.h"

class TObecnyLesniPrvek;
class TStringGridMuj;

struct TDetailGridRules {
  // Adds the empty row (or selects it when it exists), with its messages.
  std::function<void()> AddRow;
  // A row still empty: dropped when the grid is left.
  std::function<bool(TObecnyLesniPrvek& row)> IsEmpty;
  // Removes a row from its set (dropped on leaving or deleted on Ctrl+Delete).
  std::function<void(TObecnyLesniPrvek& row)> Remove;
  // The Ctrl+Delete question (caption "Ověření příkazu").
  std::string DeleteQuestion;
  // The window's display refresh after a change.
  std::function<void()> Refresh;

  // Optional: leaving drops rows only while this holds.
  std::function<bool()> MayDrop;
  // Optional: run around the Ctrl+Delete question (after it whatever the answer).
  std::function<void()> BeforeQuestion, AfterQuestion;
  // Optional: after a row was removed on Ctrl+Delete, with the set it left.
  std::function<void()> AfterDelete;
  // Optional: after leaving dropped the empty rows.
  std::function<void()> AfterDrop;
  // Optional: after the Down key added a row; after entering the empty grid added one.
  std::function<void()> AfterAddOnDown, AfterAddOnEnter;
};

class TDetailGridRows {
 public:
  // Binds the grid's OnEnter, OnExit and OnKeyDown to the rules.
  TDetailGridRows(TStringGridMuj* grid, TDetailGridRules rules);
  TDetailGridRows(const TDetailGridRows&) = delete;
  TDetailGridRows& operator=(const TDetailGridRows&) = delete;

  TStringGridMuj* Grid() const { return grid_; }
  void Enter();
  void Exit();
  void KeyDown(uint16_t& key, TShiftState shift);

 private:
  // The exit handling of the grid once, then the command, with the rules'
  // enter and exit handling detached meanwhile.
  template <class F>
  void Command(F&& command);
  bool SetIsEmpty();
  bool OnLastRow();

  TStringGridMuj* grid_;
  TDetailGridRules rules_;
  bool detached_ = false;
};


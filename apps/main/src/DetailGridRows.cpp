/*
 * Keeps a detail grid's rows in step with the set it shows: entering an empty set adds a first
 * row, leaving drops the rows the rules call empty, and keys add or delete rows. What adding,
 * testing and removing mean comes from the rules. The handlers share detached_, raised while one
 * of them works, so that focus changes it causes do not start another.
 */
#include "silvarex/DetailGridRows.h"

#include <utility>
#include <vector>

#include "forest/ForestElement.h"
#include "rtl/Dialogs.h"
#include "unit/StringGridMuj.h"

TDetailGridRows::TDetailGridRows(TStringGridMuj* grid, TDetailGridRules rules)
    : grid_(grid), rules_(std::move(rules)) {
  if (!grid_) return;
  grid_->OnEnter = [this](TObject*) { Enter(); };
  grid_->OnExit = [this](TObject*) { Exit(); };
  grid_->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { KeyDown(key, shift); };
}

template <class F>
void TDetailGridRows::Command(F&& command) {
  // The old value comes back even when the command throws.
  struct Attach {
    bool& flag;
    bool old;
    ~Attach() { flag = old; }
  } attach{detached_, detached_};
  // Raised before DoExit(), so that an Exit() it fires returns at once and drops no rows.
  detached_ = true;
  grid_->DoExit();
  command();
}

bool TDetailGridRows::SetIsEmpty() {
  TLesniMnozina* set = grid_->ObLesMN();
  return set && set->GetPocetPrvku() == 0;
}

// Elements are taken to start at row 1: with 3 of them, row 3 is the last and row 2 is not.
bool TDetailGridRows::OnLastRow() {
  TLesniMnozina* set = grid_->ObLesMN();
  return set && grid_->Row() >= set->GetPocetPrvku();
}

void TDetailGridRows::Enter() {
  if (detached_ || !grid_->ObLesMN() || !SetIsEmpty()) return;
  struct Attach {
    bool& flag;
    ~Attach() { flag = false; }
  } attach{detached_};
  detached_ = true;
  rules_.AddRow();
  if (rules_.Refresh) rules_.Refresh();
  if (rules_.AfterAddOnEnter) rules_.AfterAddOnEnter();
}

void TDetailGridRows::Exit() {
  TLesniMnozina* set = grid_->ObLesMN();
  if (detached_ || !set) return;
  if (rules_.MayDrop && !rules_.MayDrop()) return;
  struct Attach {
    bool& flag;
    ~Attach() { flag = false; }
  } attach{detached_};
  detached_ = true;
  // Collected first, so that Remove() cannot disturb the walk over the set.
  std::vector<TObecnyLesniPrvek*> empty;
  for (TElement* e : set->Prvky())
    if (auto* row = dynamic_cast<TObecnyLesniPrvek*>(e); row && rules_.IsEmpty(*row)) empty.push_back(row);
  for (TObecnyLesniPrvek* row : empty) rules_.Remove(*row);
  if (rules_.AfterDrop) rules_.AfterDrop();
  if (!empty.empty() && rules_.Refresh) rules_.Refresh();
}

void TDetailGridRows::KeyDown(uint16_t& key, TShiftState shift) {
  if (detached_ || !grid_->ObLesMN()) return;
  if (key == VK_DOWN && !(shift & (ssShift | ssCtrl | ssAlt))) {
    if (!OnLastRow()) return;
    Command([this] {
      rules_.AddRow();
      if (rules_.Refresh) rules_.Refresh();
      if (rules_.AfterAddOnDown) rules_.AfterAddOnDown();
    });
    return;
  }
  if (key != VK_DELETE || !(shift & ssCtrl)) return;
  // Zeroed so that the grid does not act on the key as well.
  key = 0;
  Command([this] {
    TLesniMnozina* set = grid_->ObLesMN();
    // Fetched before the question, so that the answer applies to the row the user was on.
    auto* row = set ? dynamic_cast<TObecnyLesniPrvek*>(grid_->RowElement(grid_->Row())) : nullptr;
    if (rules_.BeforeQuestion) rules_.BeforeQuestion();
    bool yes = rtl::UserInteraction().Ask(rtl::YesNoRequest("Ověření příkazu", rules_.DeleteQuestion)) == rtl::mrYes;
    if (rules_.AfterQuestion) rules_.AfterQuestion();
    if (!yes || !row) return;
    rules_.Remove(*row);
    if (rules_.AfterDelete) rules_.AfterDelete();
    if (rules_.Refresh) rules_.Refresh();
  });
}

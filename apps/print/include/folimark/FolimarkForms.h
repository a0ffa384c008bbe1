#pragma once
// The forms Folimark creates at its start, in their order, living for the
// whole run; the first, TFVybHkPt, is the main form. A form whose window is
// not built yet stands in the table as an empty form with its name and
// caption, and takes its place when it is built.
#include <functional>
#include <string>
#include <vector>

#include "ui/Forms.h"

// An empty form that holds the place of a form of the program.
class TFolimarkEmptyForm : public TForm {
  SX_CLASS(TFolimarkEmptyForm)
 public:
  TFolimarkEmptyForm(const std::string& className, const std::string& caption);
  // The class the form stands for ("TFVybSV97").
  const std::string FormClass;
};

struct TFolimarkFormRow {
  const char* ClassName;
  const char* Caption;
  // Creates the form as an application form; nullptr: an empty form.
  TForm* (*Create)();
};
// The 37 forms in their order of creation.
const std::vector<TFolimarkFormRow>& FolimarkFormRows();
// The program's living form of class T; nullptr when it created none.
template <class T>
T* ApplicationForm() {
  for (TForm* form : ui::Forms())
    if (auto* typed = dynamic_cast<T*>(form)) return typed;
  return nullptr;
}
// The class a created form stands for.
std::string FolimarkFormClass(const TForm& form);
// Creates the forms of the table in order (the first becomes the main form
// when no form was created before).
void CreateFolimarkForms();
// Installs the main window's hand-overs to the dialogs and writers the
// program has: the owners' association book, the owners' list and the
// summary workbooks.
void InstallFolimarkHandovers();
// The program's forms as it starts: the hand-overs first, then the forms,
// whose menus enable the items of the hand-overs installed.
void StartFolimarkForms();

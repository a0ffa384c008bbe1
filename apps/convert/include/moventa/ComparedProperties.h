#pragma once
// Which published properties the comparison of two sources compares, level
// by level of the plan hierarchy, kept in Porovnavat.ini beside the program
// (one section per level, "ANO" or "NE" per property; a property missing from
// the file is compared), and the dialog TFPorovnOdd that ticks them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "forest/ForestElement.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

class TCheckBoxPorovn;
class TButton;
class TLabel;

// One property of a level: its name (also the element's name) and whether it is compared.
class TPorovnavanaProperta : public TNameElement {
  SX_CLASS(TPorovnavanaProperta)
 public:
  std::string GetPorProperta() const { return porProperta_; }
  void SetPorProperta(const std::string& name) {
    porProperta_ = name;
    SetName(name);
  }
  bool GetPorovnavat() const { return porovnavat_; }
  // Also shows the state in the linked check box when it shows another.
  void SetPorovnavat(bool value);
  TCheckBoxPorovn* CheckBox = nullptr;

 private:
  std::string porProperta_;
  bool porovnavat_ = true;
};

// The properties of one level; NazevProIni is its section in Porovnavat.ini.
class TPorovnavanaPropertaMN : public TLesniMnozina {
  SX_CLASS(TPorovnavanaPropertaMN)
 public:
  TPorovnavanaPropertaMN();
  std::string NazevProIni;
  std::vector<TPorovnavanaProperta*> Properties();
};

// A check box linked to one property: leaving it copies its state into the property.
class TCheckBoxPorovn : public TCheckBox {
  SX_CLASS(TCheckBoxPorovn)
 public:
  explicit TCheckBoxPorovn(TComponent* owner = nullptr);
  TPorovnavanaProperta* Properta = nullptr;
  void CopyStateToProperty();
};

// The levels in the order of the dialog and of Porovnavat.ini.
enum TComparedLevel : int {
  clLHC, clOddeleni, clDilec, clPorost, clPorostniSkupina, clEtaz, clDrevina, clPoskozeni, clZalesneni,
  clKategorie, clZvlSt, clJinyPozemek, clBezlesi, clOstatni, clCount
};
struct TComparedLevelInfo {
  const char* ClassName;
  const char* Section;
  const char* Label;     // the column label of the dialog
  const char* Prefix;    // the caption prefix of its boxes
  const char* Missing;   // the message when the class is not registered
  int Left;              // the column of the dialog
  int BoxWidth;
};
const std::array<TComparedLevelInfo, clCount>& ComparedLevels();

// The stored properties of a registered class from its second property on,
// without the properties that every element or area element carries.
void BuildPropertyList(const TClassInfo& cls, TPorovnavanaPropertaMN& list);

// One list per level (nullptr for a class that is not registered).
using TComparedLists = std::array<TPorovnavanaPropertaMN*, clCount>;

// Porovnavat.ini beside the program.
std::string ComparedPropertiesIniPath();
void LoadComparedProperties(const TComparedLists& lists);
void SaveComparedProperties(const TComparedLists& lists);

class TFPorovnOdd : public TForm {
  SX_CLASS(TFPorovnOdd)
 public:
  explicit TFPorovnOdd(TComponent* owner = nullptr);
  ~TFPorovnOdd() override;
  TButton* ButUloz = nullptr;
  TButton* ButNacti = nullptr;
  TButton* Button1 = nullptr;
  TButton* ButPorovn = nullptr;
  TButton* ButZapVse = nullptr;
  TButton* ButVypVse = nullptr;
  std::array<std::unique_ptr<TPorovnavanaPropertaMN>, clCount> Lists;
  TComparedLists ListPointers() const;
  bool Porovnat = false;  // the result: compare or not
  // The level lists from the class registry (a message per missing class)
  // and a label and its boxes per level.
  void BuildLists();
  void SetAll(bool value);
  std::vector<TCheckBoxPorovn*> Boxes;
  std::vector<TLabel*> Labels;
};
const std::vector<TControlRow>& FPorovnOddControls();

// The dialog shown modally; true when the user chose "Porovnej". The lists
// of the levels go to `lists` (owned by the caller afterwards).
bool ChooseComparedProperties(std::array<std::unique_ptr<TPorovnavanaPropertaMN>, clCount>& lists);

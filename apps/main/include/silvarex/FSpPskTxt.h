#pragma once
// The stand-group note window "Poznámka u porostní skupiny": the free note,
// the reason for not keeping the amelioration share (NMD) and the reason for
// the regeneration felling (DTO), each in an editable box with a pick list of
// texts used before. The pick lists are the unit's text selections, saved
// into the management-set folder after every change made here.
#include <string>

#include "ui/Forms.h"

class TButton;
class TComboBox;
class TLabel;
class TLesniCelek;
class TVybTextMN;

// The group's text from its three parts: the note; " NMD:" and the NMD text
// after the text so far (trimmed) when the NMD text holds a non-blank; the
// same with " DTO:" for the DTO text.
std::string SpojPoznamkuSkupiny(const std::string& poznamka, const std::string& nmd, const std::string& dto);

// The three texts together may hold at most this many characters.
constexpr int kMaxDelkaTextuPoznamky = 1019;

class TFSpPskTxt : public TForm {
  SX_CLASS(TFSpPskTxt)
 public:
  explicit TFSpPskTxt(TComponent* owner = nullptr);

  TLesniCelek* LesniCelek = nullptr;  // set by the opener; not owned
  bool Ulozit = false;                // the result: true when "Ulož" closed the window

  TLabel *LabPozn = nullptr, *LabNMD = nullptr, *LabDTO = nullptr;
  TComboBox *CombPozn = nullptr, *CombNMD = nullptr, *CombDTO = nullptr;
  TButton *ButVlozPozn = nullptr, *ButVymazPozn = nullptr, *ButVlozNMD = nullptr, *ButVymazNMD = nullptr,
          *ButVlozDTO = nullptr, *ButVymazDTO = nullptr, *ButUloz = nullptr, *ButNeukl = nullptr;

  void FormShow(TObject* sender);
  void ButUlozClick(TObject* sender);
  void ButNeuklClick(TObject* sender);
  void ButVlozPoznClick(TObject* sender) { Vloz(CombPozn); }
  void ButVymazPoznClick(TObject* sender) { Vymaz(CombPozn); }
  void ButVlozNMDClick(TObject* sender) { Vloz(CombNMD); }
  void ButVymazNMDClick(TObject* sender) { Vymaz(CombNMD); }
  void ButVlozDTOClick(TObject* sender) { Vloz(CombDTO); }
  void ButVymazDTOClick(TObject* sender) { Vymaz(CombDTO); }
  // Enter moves on: note -> NMD -> DTO -> "Ulož".
  void CombKeyDown(TObject* sender, uint16_t& key, TShiftState shift);

  // Marks a required reason: " Nutno doplnit!" after the label, 10 points, bold, red.
  static void OznacPovinny(TLabel* label);

 private:
  void Vloz(TComboBox* combo);
  void Vymaz(TComboBox* combo);
  // Rebuilds the box's set from its list and saves the three pick lists.
  void UlozVyber(TComboBox* combo);
  TVybTextMN* SetOf(TComboBox* combo);
};

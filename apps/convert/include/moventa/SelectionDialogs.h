#pragma once
// The dialogs of the selections and condition edits and the main window's
// handlers that show them: TS_UrOkr (the criteria of the selections),
// TFSPTesnarVyb (the MZD class or the conifer share), TFSP_PodmUpr (the
// condition edit or the text replacement).
#include <string>

#include "moventa/Selections.h"
#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TRadioButton;

class TS_UrOkr : public TForm {
  SX_CLASS(TS_UrOkr)
 public:
  explicit TS_UrOkr(TComponent* owner = nullptr);
  TEdit *Ed_LES_URAD, *Ed_ORG_UR1, *Ed_ORG_UR2, *Ed_org_UR3, *Ed_KU_KOD, *Ed_KU_REVIR, *Ed_OLH, *Ed_KAT_PAR_KOD,
      *Ed_Kategorie, *Ed_ZVL_STATUT, *Ed_ZVL_STATUTbezprekryvu, *Ed_SpecOchr, *Ed_Zona, *Ed_MAJ_KOD, *Ed_cislo_tel;
  TComboBox *CombOchrPrir, *CombVybIndDedukt, *CombMajitele3ha, *CombVybMaj_Druh;
  TCheckBox* ChVybiratEVL_PO_Zvlst55_56;
  TButton *OKBtn, *CancelBtn;
  // Set by "Vybrat", cleared on show and by "Opustit".
  bool Result = false;
  // The texts of the fields as the selection takes them.
  TSelectionCriteria Criteria() const;
};

class TFSPTesnarVyb : public TForm {
  SX_CLASS(TFSPTesnarVyb)
 public:
  explicit TFSPTesnarVyb(TComponent* owner = nullptr);
  TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  // The selection by species: two choices of the conifer share.
  void ForSpeciesShare();
  // The number of the checked button (a later one wins); 0 when none.
  int Variant() const;
};

class TFSP_PodmUpr : public TForm {
  SX_CLASS(TFSP_PodmUpr)
 public:
  explicit TFSP_PodmUpr(TComponent* owner = nullptr);
  TEdit *EdPodm, *EdProperty, *EdHodnot, *EdNahrazovany, *EdCimNahradit;
  TButton *ButOK, *ButStor;
  // Set by "Provést změny", cleared on show.
  bool Result = false;
};

// Binds the main window's buttons Button18, Button13, Button6 and Button20 to
// their dialogs and routines.
void BindSelectionRoutines();

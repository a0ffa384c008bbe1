#include "folimark/FolimarkForms.h"

#include <memory>

#include "folimark/FCanvOR.h"
#include "folimark/FFolimark.h"
#include "folimark/FPTCanvas.h"
#include "folimark/FVybHkPt.h"
#include "folimark/FVybSVOL.h"
#include "folimark/FVybSep.h"
#include "folimark/FVybBook97.h"
#include "folimark/FVybPT97.h"
#include "folimark/HandoverProtocol.h"
#include "folimark/FVybPT.h"
#include "folimark/AreaTableWithParcels.h"
#include "exchange/EditStatusBox.h"
#include "folimark/AreaTableRichText.h"
#include "folimark/FormDoXLS.h"
#include "folimark/MzdProc.h"
#include "folimark/StatisticsReports.h"
#include "folimark/FVybTisk.h"
#include "statistics/CarePlans.h"
#include "statistics/RecognisedStandReports.h"
#include "statistics/SubsidyWorkbooks.h"
#include "statistics/SummaryWorkbooks.h"
#include "unit/TabulkaForm.h"

const TClassInfo& TFolimarkEmptyForm::StaticClass() {
  return rtl::PlainClassInfo<TFolimarkEmptyForm>("TFolimarkEmptyForm", TForm::StaticClass(), "FolimarkForms");
}

// className must not be empty, because substr(1) throws on an empty string.
TFolimarkEmptyForm::TFolimarkEmptyForm(const std::string& className, const std::string& caption)
    : TForm(nullptr), FormClass(className) {
  // Drops the leading T to get the component name: "TQRF_MZD" becomes "QRF_MZD".
  SetName(className.substr(1));
  SetCaption(caption);
}

namespace {

// Gives every form type a factory with the same plain signature, so its address fits in a table
// row.
template <class T>
TForm* Make() {
  return ui::CreateForm<T>();
}

}  // namespace

const std::vector<TFolimarkFormRow>& FolimarkFormRows() {
  // The legacy layouts (2, 3, 4, 6, 7, 8) are created but no menu shows
  // them; TF_MZD only holds the MZD tables and is never shown.
  static const std::vector<TFolimarkFormRow> rows = {
      {"TFVybHkPt", "Tisky hospodářských knih a plochových tabulek", &Make<TFVybHkPt>},
      {"TFVybSV97", "Výběr tisku hospodářské  knihy  pro SVOL", &Make<TFVybSV97>},
      {"TFVybPT97", "Výběr tisku plochové tabulky", &Make<TFVybPT97>},
      {"TFPTCanv97", "FPTCanv97", &Make<TFPTCanv97>},
      {"TF_MZD", "F_MZD", &Make<TF_MZD>},
      {"TFSeCanv97", "Protokol o předání", &Make<TFSeCanv97>},
      {"TFVybTi97", "Výběr tisku hospodářské  knihy  pro  LČR", &Make<TFVybTi97>},
      {"TFFolimark", "FFolimark", &Make<TFFolimark>},
      {"TTabulkaForm", "Tabulka", &Make<TTabulkaForm>},
      {"TQRFKtgPor", "QRFKtgPor", nullptr},
      {"TQRF_MZDHS", "QRF_MZDHS", nullptr},
      {"TQRF_MZD", "QRF_MZD", nullptr},
      {"TQRFOddOrU", "QRFOddOrU", nullptr},
      {"TQRFPorKtg", "QRFPorKtg", nullptr},
      {"TQRFProbEt", "QRFProbEt", nullptr},
      {"TQRF_EtSt1", "QRF_EtSt1", nullptr},
      {"TQRFZpZZas", "QRFZpZZas", nullptr},
      {"TQRFHol_xy", "QRFHol_xy", nullptr},
      {"TQRF_Zakm6", "QRF_Zakm6", nullptr},
      {"TQRFVelTez", "QRFVelTez", nullptr},
      {"TQRF_ktgHS", "QRF_ktgHS", nullptr},
      {"TFVybTisk", "Výběr tisku hospodářské  knihy  pro  LČR", &Make<TFVybTisk>},
      {"TFVybPT", "Výběr tisku plochové tabulky", &Make<TFVybPT>},
      {"TFSeCanvas", "Protokol o předání", &Make<TFSeCanvas>},
      {"TFVybSVOL", "Výběr tisku hospodářské  knihy  pro SVOL", &Make<TFVybSVOL>},
      {"TQRF_Prirust", "QRF_Prirust", nullptr},
      {"TQRFUkoTez", "QRFUkoTez", nullptr},
      {"TQRFUkoVych", "QRFUkoVych", nullptr},
      {"TQRFUkVyHlr", "QRFUkVyHlr", nullptr},
      {"TFRichEd", "FRichEd", &Make<TFRichEd>},
      {"TFPTCanvas", "FPTCanvas", &Make<TFPTCanvas>},
      {"TFCanvOR", "FCanvOR", &Make<TFCanvOR>},
      {"TformDoXLS", "formDoXLS", &Make<TformDoXLS>},
      {"TQRFZasDrVek", "QRFZasDrVek", nullptr},
      {"TQRFDuvTezPod80", "QRFDuvTezPod80", nullptr},
      {"TQRFDuvTez", "QRFDuvTez", nullptr},
      {"TQRFDuvTez1Ha", "QRFDuvTez1Ha", nullptr},
  };
  return rows;
}

std::string FolimarkFormClass(const TForm& form) {
  if (auto* empty = dynamic_cast<const TFolimarkEmptyForm*>(&form)) return empty->FormClass;
  return form.ClassType().Name;
}

void CreateFolimarkForms() {
  for (const TFolimarkFormRow& row : FolimarkFormRows()) {
    if (row.Create) {
      row.Create();
      continue;
    }
    const std::string cls = row.ClassName;
    TFolimarkEmptyForm* form = nullptr;
    // rfind with position 0 can match only at the start, which makes this a prefix test:
    // "TQRFVelTez" gives 0 and becomes a report form.
    if (cls.rfind("TQRF", 0) == 0)
      form = new TFolimarkReportForm(cls, row.Caption);
    else
      form = new TFolimarkEmptyForm(cls, row.Caption);
    ui::RegisterApplicationForm(form);
  }
}

void StartFolimarkForms() {
  InstallFolimarkHandovers();
  CreateFolimarkForms();
}

void InstallFolimarkHandovers() {
  // h refers to the shared object, so these assignments take effect for all its users, and running
  // this again just replaces the callbacks.
  TFolimarkHandovers& h = FolimarkHandovers();
  // Prefers the application's registered dialog. If there is none, own holds a temporary one that
  // is destroyed when the callback returns; otherwise own stays null and the registered form is
  // left alive.
  h.ShowAssociationBookDialog = [](TFVybHkPt& window) {
    TFVybSVOL* dialog = ApplicationForm<TFVybSVOL>();
    std::unique_ptr<TFVybSVOL> own;
    if (!dialog) {
      own = std::make_unique<TFVybSVOL>();
      dialog = own.get();
    }
    // Set on every opening, before ShowModal, since a reused dialog would otherwise still hold the
    // unit and the end-job choice from last time.
    dialog->ForestUnit = window.Unit();
    dialog->EndJobAfterCommand = window.Ch_UkonTisk->Checked();
    dialog->ShowModal();
  };
  // Uses a new local form each time, so nothing entered carries over to the next opening.
  h.ShowSeparationForm = [](TFVybHkPt& window) {
    TFVySepOr form;
    form.ForestUnit = window.Unit();
    form.ShowModal();
  };
  h.ShowSeparatesDialog = [](TFVybHkPt& window) {
    TFVybSep dialog;
    dialog.ProgramUnit = window.Unit();
    dialog.ShowModal();
  };
  h.WriteSummariesToExcel = [](TLesniCelek& unit) { WriteSummariesToExcel(unit); };
  h.WriteCarePlanVyh11 = [](TLesniCelek& unit) { return ::WriteCarePlanVyh11(unit); };
  h.WriteCarePlan = [](TLesniCelek& unit) { return ::WriteCarePlan(unit); };
  h.WriteCarePlan2 = [](TLesniCelek& unit) { return ::WriteCarePlan2(unit); };
  h.WriteCarePlanVyhl = [](TLesniCelek& unit) { return ::WriteCarePlanVyhl(unit); };
  h.RunRecognisedStands = [](TLesniCelek& unit, const TRecognisedStandQuery& query, TRecognisedStandDecree decree,
                             TStatusControl* progress) {
    return RunRecognisedStandReport(unit, query, decree, progress);
  };
  h.WriteSubsidyWorkbooks = [](TLesniCelek& unit, int years) { return ::WriteSubsidyWorkbooks(unit, years); };
  // Same lookup and fallback as the association book dialog, but the print font is handed over as
  // well.
  h.ShowAreaTableDialog = [](TFVybHkPt& window) {
    TFVybPT* dialog = ApplicationForm<TFVybPT>();
    std::unique_ptr<TFVybPT> own;
    if (!dialog) {
      own = std::make_unique<TFVybPT>();
      dialog = own.get();
    }
    dialog->FontTisku = window.FontTisku;
    dialog->UkoncovatTisk = window.Ch_UkonTisk->Checked();
    dialog->ForestUnit = window.Unit();
    dialog->ShowModal();
  };
  // The unit is dereferenced here, so the window must have one before this is called. The progress
  // box wraps the window's Edit1 and exists only for the duration of the call, so its address must
  // not be kept.
  h.AreaTableWithParcels = [](TFVybHkPt& window) {
    TEditStatusBox progress(window.Edit1);
    AreaTableWithParcels(*window.Unit(), &progress);
  };
}
